/*
 * Routes every message box through one replaceable handler. info, exclamation, critical and
 * question each wrap their text and title in a Shown and dispatch it to the installed handler.
 * When no handler is installed, a static QMessageBox-backed one is used instead. setHandler swaps
 * the handler and returns the old one. Recorder installs itself when built and puts its
 * predecessor back when destroyed, so recorders must be destroyed in reverse order of
 * construction. Recorder keeps every message and answers questions from a queue of prepared
 * answers.
 */
#include "app/dialogs.h"
#include <QApplication>
#include <QMessageBox>

namespace Dialogs {
namespace {

class MessageBoxHandler : public Handler {
public:
    bool show(const Shown &m) override
    {
        QWidget *parent = QApplication::activeWindow();
        switch (m.kind) {
        case Kind::Information:
            QMessageBox::information(parent, m.title, m.text);
            return false;
        case Kind::Exclamation:
            QMessageBox::warning(parent, m.title, m.text);
            return false;
        case Kind::Critical:
            QMessageBox::critical(parent, m.title, m.text);
            return false;
        case Kind::Question:
            // No is the default button, and only a Yes click yields true; any other result counts
            // as no.
            return QMessageBox::question(parent, m.title, m.text, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No)
                == QMessageBox::Yes;
        }
        return false;
    }
};

MessageBoxHandler &realHandler()
{
    static MessageBoxHandler h;
    return h;
}

Handler *&current()
{
    static Handler *h = nullptr;
    return h;
}

bool dispatch(Kind kind, const QString &text, const QString &title)
{
    // A null current handler means nothing is installed, so the real message boxes are shown.
    Handler *h = current() ? current() : &realHandler();
    return h->show(Shown{kind, title, text});
}

}

void info(const QString &text, const QString &title) { dispatch(Kind::Information, text, title); }
void exclamation(const QString &text, const QString &title) { dispatch(Kind::Exclamation, text, title); }
void critical(const QString &text, const QString &title) { dispatch(Kind::Critical, text, title); }
bool question(const QString &text, const QString &title) { return dispatch(Kind::Question, text, title); }

Handler *setHandler(Handler *handler)
{
    Handler *old = current();
    current() = handler;
    return old;
}

Recorder::Recorder() { previous = setHandler(this); }
Recorder::~Recorder() { setHandler(previous); }

bool Recorder::show(const Shown &message)
{
    shown.append(message);
    if (onShow)
        onShow(message);
    if (message.kind != Kind::Question)
        return false;
    // A question with no prepared answer is recorded, warned about and answered no, so a test can
    // check unexpectedQuestions instead of blocking on a dialog.
    if (answers.isEmpty()) {
        unexpectedQuestions.append(message.text);
        qWarning("Unexpected question: %s", qPrintable(message.text));
        return false;
    }
    return answers.takeFirst();
}

QStringList Recorder::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        out << s.text;
    return out;
}

}

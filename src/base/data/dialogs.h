#pragma once
#include <QList>
#include <QString>
#include <functional>

// The one way the program shows a message box or asks a Yes/No question.
// Tests install a Recorder: it answers queued questions and keeps every message shown.
namespace Dialogs {

enum class Kind { Information, Exclamation, Critical, Question };

struct Shown {
    Kind kind;
    QString title;
    QString text;
};

void info(const QString &text, const QString &title = QStringLiteral("Velmora"));
void exclamation(const QString &text, const QString &title = QStringLiteral("Velmora"));
void critical(const QString &text, const QString &title = QStringLiteral("Velmora"));
// true for Yes
bool question(const QString &text, const QString &title = QStringLiteral("Velmora"));

// The server was found gone during the current action: after passes more messages, the rest of
// this action's messages (not its questions) are held back, so that one click that runs many
// statements tells the clerk once. Ends when control returns to the event loop.
void quietForThisAction(int passes);

// Start-up is one action even though a message box runs events while it is open (which ends the
// quiet spell above): while a Once lives, a message already shown in it is not shown again. With
// hold, messages wait until release() or the end of the outermost Once, so that they appear
// over the window rather than on an empty screen. Questions are never held.
class Once {
public:
    explicit Once(bool hold = false);
    ~Once();
    void release();
    Once(const Once &) = delete;
    Once &operator=(const Once &) = delete;

private:
    bool released = false;
    bool holds = false;
};

class Handler {
public:
    virtual ~Handler() = default;
    // Returns the answer for questions (true = Yes); ignored for the other kinds.
    virtual bool show(const Shown &message) = 0;
};

// Replaces the handler; returns the previous one. nullptr restores the fallback.
Handler *setHandler(Handler *handler);
// The handler used when none is set: the program's message boxes once the main window installs
// them (app/messageboxes.h); until then the standard error stream. This layer holds no widget.
void setFallback(Handler *handler);

// Test handler: records messages, answers questions from a queue. A question with no queued
// answer is recorded as unexpected and answered No, so a test never blocks on it.
class Recorder : public Handler {
public:
    Recorder();
    ~Recorder() override;
    bool show(const Shown &message) override;

    void answer(bool yes) { answers.append(yes); }
    void clear() { shown.clear(); answers.clear(); unexpectedQuestions.clear(); }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QStringList texts() const;
    bool contains(const QString &text) const { return texts().contains(text); }

    QList<Shown> shown;
    QList<bool> answers;
    QStringList unexpectedQuestions;
    // Called while the message is "open", before show() returns.
    std::function<void(const Shown &)> onShow;

private:
    Handler *previous = nullptr;
};

}

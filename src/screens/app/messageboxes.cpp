/*
 * Routes Dialogs messages to Qt message boxes by installing one static handler as the Dialogs
 * fallback. Each kind maps to its standard box over the active window. Only a question can return
 * true, when the clerk picks Yes; No is its default button.
 */
#include "app/messageboxes.h"
#include "data/dialogs.h"
#include <QApplication>
#include <QMessageBox>

namespace MessageBoxes {
namespace {

class MessageBoxHandler : public Dialogs::Handler {
public:
    bool show(const Dialogs::Shown &m) override
    {
        using Dialogs::Kind;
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
            return QMessageBox::question(parent, m.title, m.text, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No)
                == QMessageBox::Yes;
        }
        // Reached only for a kind outside the four cases.
        return false;
    }
};

}

void install()
{
    // Static, because Dialogs keeps the pointer after install returns.
    static MessageBoxHandler handler;
    Dialogs::setFallback(&handler);
}

}

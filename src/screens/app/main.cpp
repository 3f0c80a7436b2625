#include "app/messagelog.h"
#include "app/messageboxes.h"
#include "app/style.h"
#include "app/singleinstance.h"
#include "app/velmora.h"
#include "data/dialogs.h"
#include "data/instanceguard.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything of Qt speaks: a missing sound device or browser is told once, plainly,
    // and the technical detail of every failure goes to the log file.
    MessageLog::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // A second copy of this user ends here, before any window is made, with a message box
    // saying so (the open copy comes forward).
    MessageBoxes::install();
    enforceSingleInstance();
    Style::apply(app);
    // The screens' loads reach for the database; what they have to tell (a server that can not
    // be reached) waits until the window is on screen, and is told once.
    Dialogs::Once startUp(true);
    Velmora w;
    InstanceGuard::setComeForward([&w] {
        w.setWindowState((w.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        w.raise();
        w.activateWindow();
    });
    w.showMaximized();
    startUp.release();
    return app.exec();
}

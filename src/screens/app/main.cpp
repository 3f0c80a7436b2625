#include "app/messagelog.h"
#include "app/style.h"
#include "app/velmora.h"
#include "data/connection.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything of Qt speaks: a missing sound device or browser is told once, plainly.
    MessageLog::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    Connection::setSingleInstanceGuardEnabled(true);
    // A second copy ends here, silently, before any window is made.
    Connection::EnsureSingleInstance();
    Style::apply(app);
    Velmora w;
    w.showMaximized();
    return app.exec();
}

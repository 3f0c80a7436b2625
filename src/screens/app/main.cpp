#include "app/messagelog.h"
#include "app/style.h"
#include "app/singleinstance.h"
#include "app/velmora.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything of Qt speaks: a missing sound device or browser is told once, plainly.
    MessageLog::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // A second copy ends here, silently, before any window is made.
    enforceSingleInstance();
    Style::apply(app);
    Velmora w;
    w.showMaximized();
    return app.exec();
}

// Time from start to the login screen on a database (the demo hotel by default).
//   bench_startup [program-folder-with-My.ini] [runs]
// The folder defaults to the build folder, where scripts/run.sh writes My.ini for the demo.
#include "data/dialogs.h"
#include "app/style.h"
#include "app/velmora.h"
#include "data/connection.h"
#include "data/programfolder.h"
#include "signin/vl_login.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + "/..";
    const int runs = argc > 2 ? atoi(argv[2]) : 10;
    ProgramFolder::setPath(folder);
    Dialogs::Recorder dialogs;   // a failed connection must not block the measurement
    Style::apply(app);

    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        auto *w = new Velmora;
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) {
            std::fprintf(stderr, "window not exposed\n");
            return 1;
        }
        QCoreApplication::processEvents();
        const bool loginInFront = w->vlLogin->isVisible();
        ms << t.nsecsElapsed() / 1e6;
        if (i == 0)
            std::printf("first start (process start to login screen): %.1f ms, login shown: %s, messages: %lld\n",
                        sinceStart.nsecsElapsed() / 1e6, loginInFront ? "yes" : "no", (long long)dialogs.shown.size());
        for (const Dialogs::Shown &s : dialogs.shown)
            std::printf("  message: %s\n", qPrintable(s.text));
        delete w;
        Connection::closeAll();   // every run pays for its own connections
    }
    std::sort(ms.begin(), ms.end());
    std::printf("main window to login screen over %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n", runs,
                ms.first(), ms[ms.size() / 2], ms.last());
    return 0;
}

// One program per desk and user, with real copies of the program: a second start of the same
// user ends with a message and brings the first forward; another user (another session's runtime
// folder) starts beside it; the lock of a killed copy does not block.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject {
    Q_OBJECT
    QTemporaryDir folder;
    QString exe;

    // A desk user's session: its own runtime folder and log folder.
    struct Session {
        QTemporaryDir runtime;
        QTemporaryDir state;
        QProcessEnvironment env() const
        {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            e.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
            return e;
        }
        QString lock() const { return runtime.filePath(QStringLiteral("velmora.lock")); }
    };

    // Starts a copy and waits until it holds its place (its lock is there) or has ended.
    bool start(QProcess &p, const Session &s)
    {
        p.setProcessEnvironment(s.env());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(exe, {});
        if (!p.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && p.state() == QProcess::Running && !QFile::exists(s.lock()))
            QTest::qWait(50);
        return true;
    }

    static void stop(QProcess &p)
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

    // The copy stays up (it shows its window and the connection message) for this long.
    static bool staysUp(QProcess &p, int ms = 1500)
    {
        return !p.waitForFinished(ms) && p.state() == QProcess::Running;
    }

private slots:
    void initTestCase()
    {
        const QString binary = QString::fromLocal8Bit(qgetenv("VELMORA_BINARY"));
        QVERIFY2(QFile::exists(binary), "VELMORA_BINARY must name the built program");
        exe = folder.filePath(QStringLiteral("velmora"));
        QVERIFY(QFile::copy(binary, exe));
        // Settings that point nowhere: each copy stays up showing its connection message.
        QFile ini(folder.filePath(QStringLiteral("My.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Konfig]\r\nSERVER=127.0.0.1\r\nPORT=1\r\nPASSWORD=not-for-the-log\r\n");
        ini.close();
    }

    void secondStartOfTheSameUserIsToldAndGoesNoFurther()
    {
        Session desk;
        QProcess first;
        QVERIFY(start(first, desk));
        QVERIFY2(staysUp(first), first.readAll().constData());
        QVERIFY(QFile::exists(desk.lock()));

        QFile log(desk.state.filePath(QStringLiteral("velmora/velmora.log")));
        auto logged = [&log] {
            log.close();
            return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        };
        const qsizetype attemptsBefore = logged().count(QStringLiteral("could not be made"));
        QVERIFY(attemptsBefore > 0);

        QProcess second;
        QVERIFY(start(second, desk));
        // Not silent: the second copy shows its message (the log keeps every message a clerk is
        // shown) and waits for the clerk to read it; it ends when it is closed.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && !logged().contains(QStringLiteral("Velmora is already open for this user on this desk")))
            QTest::qWait(100);
        const QString text = logged();
        QVERIFY2(text.contains(QStringLiteral("Velmora is already open for this user on this desk")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("not-for-the-log")));
        // ... the open copy was asked to bring its window forward ...
        QVERIFY2(text.contains(QStringLiteral("a second start asked this window to come forward")), qPrintable(text));
        // ... and the second copy went no further: no screen of it reached for the database.
        QTest::qWait(1500);
        QCOMPARE(logged().count(QStringLiteral("could not be made")), attemptsBefore);
        stop(second);
        // The first one is untouched and still holds its place.
        QVERIFY(staysUp(first, 200));
        QVERIFY(QFile::exists(desk.lock()));
        stop(first);
    }

    // Two accounts on one desk have two sessions: each runs its own copy.
    void anotherUserStartsBesideIt()
    {
        Session ayu, budi;
        QProcess first, second;
        QVERIFY(start(first, ayu));
        QVERIFY(start(second, budi));
        QVERIFY(staysUp(first));
        QVERIFY(staysUp(second, 200));
        QVERIFY(QFile::exists(ayu.lock()));
        QVERIFY(QFile::exists(budi.lock()));
        stop(first);
        stop(second);
    }

    // A copy killed outright leaves its lock file; the next start finds its process gone and
    // takes the place, at once.
    void lockOfAKilledCopyDoesNotBlock()
    {
        Session desk;
        QProcess first;
        QVERIFY(start(first, desk));
        QVERIFY(staysUp(first));
        stop(first);
        QVERIFY(QFile::exists(desk.lock()));

        QProcess next;
        QVERIFY(start(next, desk));
        QVERIFY2(staysUp(next), next.readAll().constData());
        stop(next);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"

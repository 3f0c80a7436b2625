// A second copy of the program ends silently while the first one runs.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondCopyEndsSilently()
    {
        const QString binary = QString::fromLocal8Bit(qgetenv("VELMORA_BINARY"));
        QVERIFY2(QFile::exists(binary), "VELMORA_BINARY must name the built program");
        // A copy of its own, so that no other running copy of the build shares its lock.
        QTemporaryDir folder;
        const QString exe = folder.filePath(QStringLiteral("velmora"));
        QVERIFY(QFile::copy(binary, exe));
        // Settings that point nowhere: the first copy stays up showing its connection message.
        QFile ini(folder.filePath(QStringLiteral("My.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Konfig]\r\nSERVER=127.0.0.1\r\nPORT=1\r\n");
        ini.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(exe, {});
        QVERIFY(first.waitForStarted());
        // Give the first copy time to take its place.
        QTest::qWait(1500);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        second.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        second.start(exe, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(t.elapsed() < 10000);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        first.waitForFinished(5000);

        // With the first copy gone, a new one starts normally (the lock of a dead copy is stale).
        QProcess third;
        third.setProcessEnvironment(env);
        third.start(exe, {});
        QVERIFY(third.waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(third.state(), QProcess::Running);
        third.kill();
        third.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"

// A desk that can not reach its server: at start the clerk reads one message, over the window,
// that names the server and port it tried and the settings file it read (never the password),
// however many screens reach for the database while the window loads; the next action tells
// it again, once.
#include "data/connection.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "signin/vl_login.h"
#include "support/encodersim.h"
#include "support/screens.h"
#include "support/testdb.h"
#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTest>

class TestUnreachableServer : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;
    FakeDeviceInventory *inventory = nullptr;
    QString deadPort;

    // A message box runs the event loop while it is open; the recorder does the same, so that
    // what happens to a clerk (timers, queued resets) happens here too.
    static void likeAMessageBox(Dialogs::Recorder &dialogs)
    {
        dialogs.onShow = [](const Dialogs::Shown &) { QCoreApplication::processEvents(); };
    }

    void verifyTheMessage(const Dialogs::Shown &s)
    {
        QVERIFY2(s.text.startsWith(QStringLiteral("Tidak ada koneksi ke database..! ")), qPrintable(s.text));
        QVERIFY2(s.text.contains(QStringLiteral("127.0.0.1:") + deadPort), qPrintable(s.text));
        QVERIFY2(s.text.contains(QDir::toNativeSeparators(Connection::settingsPath())), qPrintable(s.text));
        QVERIFY(!s.text.contains(TestDatabase::deskPassword()));
        QCOMPARE(s.title, QStringLiteral("Informasi"));
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("unreachable"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
        inventory = new FakeDeviceInventory;
        // A port nobody listens on: take a free one and close it again.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        deadPort = QString::number(probe.serverPort());
        probe.close();
    }
    void cleanupTestCase()
    {
        delete inventory;
        delete programs;
        delete db;
    }
    void init()
    {
        db->writeSettings(QStringLiteral("127.0.0.1"), deadPort, db->name());
        // What the last test's actions learnt about the server ends with them, as it does when a
        // clerk's click returns to the event loop.
        QTest::qWait(10);
    }
    void cleanup() { db->writeSettings(); }

    void startUpTellsOnceNamingServerAndSettings()
    {
        Dialogs::Recorder dialogs;
        likeAMessageBox(dialogs);
        {
            Velmora w;
            QCOMPARE(dialogs.shown.size(), 1);
            verifyTheMessage(dialogs.shown.first());
        }
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // As the program starts: the message waits until the window is on screen.
    void startUpMessageWaitsForTheWindow()
    {
        Dialogs::Recorder dialogs;
        likeAMessageBox(dialogs);
        Dialogs::Once startUp(true);
        Velmora w;
        QVERIFY(dialogs.shown.isEmpty());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        dialogs.onShow = [&w](const Dialogs::Shown &) { QVERIFY(w.isVisible()); };
        startUp.release();
        QCOMPARE(dialogs.shown.size(), 1);
        verifyTheMessage(dialogs.shown.first());

        // The next action (a sign-in) tries again and tells it again, once.
        likeAMessageBox(dialogs);
        dialogs.clear();
        QTest::qWait(50);
        w.vlLogin->T_Email->setText(QStringLiteral("desk@velmora.test"));
        w.vlLogin->T_Pass->setText(QStringLiteral("desk123"));
        TestScreens::click(w.vlLogin->B_Login);
        QCOMPARE(dialogs.shown.size(), 1);
        verifyTheMessage(dialogs.shown.first());
    }
};

QTEST_MAIN(TestUnreachableServer)
#include "test_unreachable_server.moc"

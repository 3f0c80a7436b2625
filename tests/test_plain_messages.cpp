// A read that fails on the screens (a list, the room board, the pending bills, the sign-in) tells
// the clerk one plain sentence: what could not be done and what to do, with no statement, table,
// driver or server words; those are in the log.
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/messagelog.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "signin/vl_login.h"
#include "support/desk.h"
#include "support/hotelseed.h"
#include "support/screens.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Breaks one table at a time, triggers a read from the dashboard, the booking list, the room
// board, the pending bills or the sign-in, and puts the table back. It then checks that each
// dialog shown is Critical, starts with the expected plain sentence, ends with the same advice and
// holds none of the technical words. The technical detail is instead checked in velmora.log, which
// MessageLog writes into logFolder.
class TestPlainMessages : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;
    // Receives velmora.log, which the test reads back after each failed read.
    QTemporaryDir logFolder;

private slots:
    void initTestCase()
    {
        Style::apply(*qApp);
        db = new TestDatabase(QStringLiteral("plainmessages"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(HotelSeed::seed(*db, {.standardTimes = false, .roomTypes = {{1, QStringLiteral("Deluxe"), 2, 300}},
                                      .users = {HotelSeed::administrator()}}));
        programs = new ExternalProgramsRecorder;
        MessageLog::setFolder(logFolder.path());
        // Installed with a handler that does nothing; the test reads the log file, not this
        // handler.
        MessageLog::install([](QtMsgType, const QMessageLogContext &, const QString &) {});
    }
    void cleanupTestCase()
    {
        MessageLog::uninstall();
        MessageLog::setFolder(QString());
        delete programs;
        delete db;
    }

    void failedReadsArePlain_data()
    {
        // Each row renames this table to <name>_away for the single action, then restores it.
        QTest::addColumn<QString>("table");    // renamed away for the action
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("said");     // how the message begins
        QTest::newRow("dashboard") << "booked_info" << "dashboard" << "The dashboard counters could not be read: ";
        QTest::newRow("booking list") << "booked_info" << "booking list" << "The list could not be loaded: ";
        // Only this prefix is checked for the room board.
        QTest::newRow("room board") << "tbl_roomnofloorassign" << "room board" << "The room";
        QTest::newRow("pending bills") << "booked_info" << "pending" << "The pending bills could not be counted: ";
        QTest::newRow("sign-in") << "user" << "sign-in" << "The sign-in could not be checked, so nobody was signed in: ";
    }
    void failedReadsArePlain()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        QFETCH(QString, said);
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        // Signing in must succeed cleanly before the table is broken, so every dialog caught later
        // comes from the failed read.
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(" | ")));
        if (action == QLatin1String("sign-in"))
            w.vlHeader->hide(), w.bringToFront(w.vlLogin);
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(table)));
        if (action == QLatin1String("dashboard"))
            w.vlHeader->B_Dash_Click();
        else if (action == QLatin1String("booking list"))
            w.vlHeader->B_Booking_Click();
        else if (action == QLatin1String("room board"))
            w.vlHeader->B_Status_Click();
        else if (action == QLatin1String("pending"))
            w.vlHeader->B_Pendingan_Click();
        else
            Desk::signInAsAdministrator(w);
        // Restored before any check, since a failing check ends the row at once and would leave
        // the table renamed for the next rows.
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(table)));

        QVERIFY(!dialogs.shown.isEmpty());
        QVERIFY2(dialogs.shown.first().text.startsWith(said), qPrintable(dialogs.texts().join(" | ")));
        for (const Dialogs::Shown &s : dialogs.shown) {
            QCOMPARE(s.kind, Dialogs::Kind::Critical);
            // Forbidden in what the clerk sees: the renamed table, the SQL keyword, the driver and
            // server names, error code 1146 and "exist".
            for (const QString &word : {table + QStringLiteral("_away"), QStringLiteral("SELECT"), QStringLiteral("ODBC"),
                                        QStringLiteral("MariaDB"), QStringLiteral("1146"), QStringLiteral("exist")})
                QVERIFY2(!s.text.contains(word, Qt::CaseInsensitive), qPrintable(s.text));
            QVERIFY2(s.text.endsWith(QStringLiteral("please try again, and call for help if it happens again.")),
                     qPrintable(s.text));
        }
        // The detail is in the log: the table the statement named and the server's code.
        QFile log(QDir(logFolder.path()).filePath(QStringLiteral("velmora.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        // The log does keep the detail: the server's error code and the table's name.
        QVERIFY(logged.contains(QStringLiteral("(code 1146)")));
        QVERIFY(logged.contains(table));
        // The administrator's password used to sign in must never reach the log.
        QVERIFY(!logged.contains(QString::fromLatin1(Desk::administratorPassword)));
    }
};

QTEST_MAIN(TestPlainMessages)
#include "test_plain_messages.moc"

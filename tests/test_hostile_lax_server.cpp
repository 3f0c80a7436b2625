// The program's texts against a server that is not strict and takes backslashes literally (a
// hotel's server may be set up so): such a server stores a text too long for its column cut, with
// only a warning. The program must not rely on the server refusing: it refuses the text itself
// with the field's name, its own sessions are strict whatever the server's setting (a value that
// slipped past the checks is refused, never cut), and its searches still find a backslash as typed.
#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "masterdata/breakfaststore.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/staychanges.h"
#include "stay/staysaves.h"
#include "support/privateserver.h"
#include "support/testdb.h"
#include <QCoreApplication>
#include <QTest>

class TestHostileLaxServer : public QObject {
    Q_OBJECT
    PrivateServer *server = nullptr;
    TestDatabase *db = nullptr;

private slots:
    void initTestCase()
    {
        qputenv("VELMORA_DB_OPTIONS", "--sql-mode=NO_BACKSLASH_ESCAPES");
        server = new PrivateServer(QStringLiteral("lax_%1").arg(QCoreApplication::applicationPid()), false);
        qunsetenv("VELMORA_DB_OPTIONS");
        QVERIFY2(server->ok(), qPrintable(server->error()));
        server->useHere();
        db = new TestDatabase(QStringLiteral("lax"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(db->reset(true));
    }
    void cleanupTestCase()
    {
        Connection::closeAll();
        delete db;
        delete server;
    }

    // The server really is lax: a text one beyond its column is stored cut, silently.
    void theServerCutsSilently()
    {
        QCOMPARE(db->text(QStringLiteral("SELECT @@GLOBAL.sql_mode")), QStringLiteral("NO_BACKSLASH_ESCAPES"));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_details(bookedid, advance_remarks) VALUES (999, ?)"),
                         {QString(256, QLatin1Char('n'))}));
        QCOMPARE(db->number(QStringLiteral("SELECT CHAR_LENGTH(advance_remarks) FROM booked_details WHERE bookedid = 999")),
                 qint64(255));
    }

    // The program's own sessions refuse what does not fit, and a save says which field is too long
    // before the server is asked at all.
    void theProgramRefusesInstead()
    {
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase conn = Connection::db2();
        const QString mode = Sql::scalar(conn, QStringLiteral("SELECT @@SESSION.sql_mode")).toString();
        QVERIFY2(mode.contains(QLatin1String("STRICT_TRANS_TABLES")) && !mode.contains(QLatin1String("NO_BACKSLASH_ESCAPES")),
                 qPrintable(mode));
        const Sql::Result direct = Sql::exec(conn, QStringLiteral("INSERT INTO booked_details(bookedid, advance_remarks) VALUES (998, ?)"),
                                             {QString(256, QLatin1Char('n'))});
        QVERIFY(!direct.ok);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booked_details WHERE bookedid = 998")), qint64(0));

        // A walk-in whose service remarks are one beyond their column: refused by name, nothing stored.
        Clock::setNow(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        const QString bookNo = BookingNumbers::next(conn);
        CartLine line;
        line.bookNo = bookNo;
        line.raid = QStringLiteral("2");
        line.checkin = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
        line.checkout = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
        line.roomId = QStringLiteral("1");
        line.idBreak = QStringLiteral("0");
        line.roomNo = QStringLiteral("102");
        line.adults = QStringLiteral("2");
        line.children = QStringLiteral("0");
        line.priceRoom = line.totalPrice = QStringLiteral("450000");
        QCOMPARE(CartStore(conn).addLine(line, CartStore::Hold::EveryCartRoom).outcome, CartStore::Added::Ok);
        StayForm form;
        form.bookNo = bookNo;
        form.customerId = QStringLiteral("7");
        form.guestName = QStringLiteral("Ms Dewi Anggraini");
        form.arrival = line.checkin;
        form.departure = line.checkout;
        form.total = form.paid = QStringLiteral("450000");
        form.discount = QStringLiteral("0");
        form.paymentType = QStringLiteral("Cash Payment");
        form.userName = QStringLiteral("Ayu");
        form.now = line.checkin;
        struct Case {
            const char *name;
            QString note;
            QString remarks;
            QString told;
        };
        const QList<Case> cases = {
            {"service remarks one beyond", QString(256, QLatin1Char('n')), QString(),
             QStringLiteral("Service Remarks Can't be longer than 255 characters")},
            {"remarks beyond the bytes", QString(), QString(21846, QChar(0x6771)),
             QStringLiteral("Remarks Can't be longer than 21845 characters")},
        };
        for (const Case &c : cases) {
            form.note = c.note;
            form.remarks = c.remarks;
            const SaveOutcome out = StaySaves(conn).saveDirectCheckIn(form);
            QVERIFY2(out.kind == SaveOutcome::Kind::TextRefused, c.name);
            QCOMPARE(out.error, c.told);
            QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?"), {bookNo}), qint64(0));
        }
        // Check-out writes the service remarks elsewhere; refused there alike.
        form.note = QString(256, QLatin1Char('n'));
        form.remarks.clear();
        const SaveOutcome out = StayChanges(conn).checkOut(form);
        QVERIFY(out.kind == SaveOutcome::Kind::TextRefused);
        QCOMPARE(out.error, QStringLiteral("Service Remarks Can't be longer than 255 characters"));
        // Within the limits the same stay is stored whole.
        form.note = QString(255, QLatin1Char('n'));
        form.remarks = QString(21845, QChar(0x6771));
        QVERIFY(StaySaves(conn).saveDirectCheckIn(form).saved());
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT(CHAR_LENGTH(D.advance_remarks), '|', CHAR_LENGTH(D.remarks)) FROM "
                                         "booked_details D JOIN booked_info I ON I.bookedid = D.bookedid "
                                         "WHERE I.booking_number = ?"), {bookNo}),
                 QStringLiteral("255|21845"));
    }

    // A backslash is searched for as typed, though the server's own setting takes it literally.
    void backslashIsSearchedAsTyped()
    {
        QVERIFY(Connection::OpenConnection2());
        BreakfastStore store(Connection::db2());
        QVERIFY(store.add(QStringLiteral("C:\\temp\\ends\\"), QStringLiteral("1000")).ok);
        for (const QString &text : {QStringLiteral("C:\\temp\\"), QStringLiteral("ends\\"), QStringLiteral("\\")}) {
            const SqlRows found = store.search(text);
            QVERIFY2(found.ok, qPrintable(found.error));
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.text(QStringLiteral("namapaket")), QStringLiteral("C:\\temp\\ends\\"));
        }
    }
};

QTEST_MAIN(TestHostileLaxServer)
#include "test_hostile_lax_server.moc"

// The invariant checker against the real server: the demo hotel and a day of real work keep every
// invariant, and each kind of damage a torn save or a lost race would leave is found and named.
#include "data/connection.h"
#include "data/sql.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/invariants.h"
#include "stay/staychanges.h"
#include "stay/staysaves.h"
#include "support/testdb.h"
#include <QSet>
#include <QTest>

class TestInvariants : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    // Reduces the violations to their distinct kind names, sorted, so an expectation lists each
    // kind once whatever number of rows the check reports for it and in whatever order. Counts are
    // checked separately where they matter, as in numbersDoubledInTheHistoryAreNotNew.
    static QStringList kinds(const QVector<Invariants::Violation> &found)
    {
        QSet<QString> set;
        for (const Invariants::Violation &v : found)
            set.insert(v.kind);
        // QSet has no defined order, so the list is sorted here and each data row's expected list
        // is written in that same sorted order.
        QStringList list(set.begin(), set.end());
        list.sort();
        return list;
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("invariants"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase() { delete db; }
    void init()
    {
        // Every test function and every data row starts from a fresh reset, because a row's
        // damage, such as a dropped unique index or the dropped ledger_posting table, would
        // otherwise carry into the next row.
        QVERIFY(db->reset(true));
        // The program's connection is opened after the reset, so Connection::db2() works on the
        // database just rebuilt.
        QVERIFY(Connection::OpenConnection2());
    }

    // The demo hotel, then a walk-in checked out with postings to an account and a guest, holds
    // every invariant against the baseline taken at the start.
    void realWorkKeepsEveryInvariant()
    {
        bool ok = false;
        // The baseline is taken before any work, so the check below can compare balances and known
        // duplicates against this moment; ok stays false if the snapshot could not be read.
        const Invariants::Baseline baseline = Invariants::snapshot(Connection::db2(), &ok);
        QVERIFY(ok);
        // describe() of no violations must be an empty string; any violation's text then shows up
        // in the failure message.
        QCOMPARE(Invariants::describe(Invariants::check(Connection::db2(), baseline)), QString());

        QSqlDatabase c = Connection::db2();
        const QString bookNo = BookingNumbers::next(c);
        CartLine l;
        l.bookNo = bookNo;
        l.raid = "2";
        l.roomId = "1";
        l.idBreak = "0";
        l.roomNo = "102";
        l.totalPrice = "450000";
        l.checkin = QDateTime(QDate(2026, 12, 12), QTime(11, 0));
        l.checkout = l.checkin.addDays(1);
        // A single one-night cart line for room 102 (checkin plus one day), held the way the desk
        // holds every cart room.
        QCOMPARE(CartStore(c).addLine(l, CartStore::Hold::EveryCartRoom).outcome, CartStore::Added::Ok);
        // A cart being filled holds its room.
        QCOMPARE(Invariants::describe(Invariants::check(c, baseline)), QString());
        StayForm f;
        f.bookNo = bookNo;
        f.customerId = "3";
        f.guestName = "Ms Clara Hutapea";
        f.arrival = l.checkin;
        f.departure = l.checkout;
        f.total = f.paid = "450000";
        f.discount = "0";
        f.paymentType = "Cash Payment";
        f.headCode = "1020101";
        f.charge = "0";
        f.days = "1";
        f.seen = "0";
        f.userName = "Budi";
        f.now = l.checkin;
        // headCode 1020101 is the account the stay's money is posted to, the same account
        // balancesNeedTheirBaseline expects to see named.
        QVERIFY(StaySaves(c).saveDirectCheckIn(f).saved());
        QCOMPARE(Invariants::describe(Invariants::check(c, baseline)), QString());
        // The one room line saved by the check-in is copied back into the cart before check-out,
        // which the count 1 confirms.
        QCOMPARE(CartStore(c).copyStoredLines(bookNo), 1);
        QVERIFY(StayChanges(c).checkOut(f).saved());
        // Postings must really exist here, so the balance checks below reconcile actual ledger
        // rows and do not pass on an empty ledger.
        QVERIFY(db->number("SELECT COUNT(*) FROM ledger_posting") > 0);
        QCOMPARE(Invariants::describe(Invariants::check(c, baseline)), QString());
    }

    // Each fixture damages the demo hotel the way one fault would, after the baseline is taken.
    // Demo hotel: 201 (id 9) is lived in by 00000002; 208 (id 16) is reserved by 00000006; 102 (id 2)
    // is ready; 00000009 is checked out (room 104, id 4, in cleaning).
    void eachViolationIsFound_data()
    {
        // damage may hold several SQL statements separated by ';', all run by runSql; expected
        // lists the kinds in the sorted order kinds() returns.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a lived-in room also in another cart")
            << "INSERT INTO booked_temp (booktempid, bookedid, raid, room_no) VALUES (90, '00000090', '9', '201')"
            << QStringList{"room held twice"};
        QTest::newRow("a reserved room also in another stay's lines")
            << "INSERT INTO booked_room (bookedid, raid, room_no) VALUES ('00000002', '16', '208')"
            << QStringList{"room held twice", "room state"};
        QTest::newRow("a lived-in room sent to cleaning") << "UPDATE tbl_roomnofloorassign SET status = '3' WHERE roomassignid = 9"
                                                          << QStringList{"room state"};
        QTest::newRow("a reserved room made ready") << "UPDATE tbl_roomnofloorassign SET status = '1' WHERE roomassignid = 16"
                                                    << QStringList{"room state"};
        QTest::newRow("a booked room nobody holds") << "UPDATE tbl_roomnofloorassign SET status = '2' WHERE roomassignid = 2"
                                                    << QStringList{"room state"};
        QTest::newRow("an occupied room nobody holds") << "UPDATE tbl_roomnofloorassign SET status = '4' WHERE roomassignid = 4"
                                                       << QStringList{"room state"};
        QTest::newRow("a cart line on a ready room")
            << "INSERT INTO booked_temp (booktempid, bookedid, raid, room_no) VALUES (90, '00000090', '2', '102')"
            << QStringList{"room state"};
        // The hold's renewed_at lies an hour back, which makes its desk expired. Room 102 is set
        // to status 2, the state the "a booked room nobody holds" row gives a held room, so the
        // cart line does not also raise a room-state violation.
        QTest::newRow("a cart held by a desk that stopped answering")
            << "INSERT INTO booked_temp (booktempid, bookedid, raid, roomid, room_no) VALUES (9100, '90000001', '2', '1', '102');"
               "UPDATE tbl_roomnofloorassign SET status = '2' WHERE roomassignid = 2;"
               "INSERT INTO stay_hold (booking_number, desk, workstation, clerk, taken_at, renewed_at) "
               "VALUES ('90000001', 'gone', 'FRONT-9', 'Dewi', NOW() - INTERVAL 1 HOUR, NOW() - INTERVAL 1 HOUR)"
            << QStringList{"room held by an expired desk"};
        // The unique index has to be dropped for the copy to be stored at all. The copy has no
        // booked_details row, so "booking without details" is reported too.
        QTest::newRow("a booking number twice")
            << "ALTER TABLE booked_info DROP INDEX uq_booking_number; "
               "INSERT INTO booked_info (booking_number, bookingstatus) VALUES ('00000009', '5')"
            << QStringList{"booking without details", "duplicate booking number"};
        QTest::newRow("an invoice number twice")
            << "ALTER TABLE tbl_guestpayments DROP INDEX uq_invoice; "
               "INSERT INTO tbl_guestpayments (bookedid, invoice) VALUES (9, '000001')"
            << QStringList{"duplicate invoice number"};
        QTest::newRow("a guest number twice")
            << "ALTER TABLE customerinfo DROP INDEX uq_customer_number; "
               "INSERT INTO customerinfo (customernumber, firstname) VALUES ('0003', 'Copy')"
            << QStringList{"duplicate guest number"};
        // Both lines belong to 00000002, which already lives in 201, so only the doubling within
        // the one cart is reported and no other stay holds the room.
        QTest::newRow("a room twice in one cart")
            << "INSERT INTO booked_temp (booktempid, bookedid, raid, room_no) VALUES (90, '00000002', '9', '201'), "
               "(91, '00000002', '9', '201')"
            << QStringList{"room twice in one cart"};
        QTest::newRow("a booking without its details") << "DELETE FROM booked_details WHERE bookedid = 6"
                                                       << QStringList{"booking without details"};
        QTest::newRow("details twice") << "INSERT INTO booked_details (bookedid) VALUES (6)"
                                       << QStringList{"duplicate booking details"};
        QTest::newRow("a booking without its room lines") << "DELETE FROM booked_room WHERE bookedid = '00000009'"
                                                          << QStringList{"booking without room lines"};
        QTest::newRow("a stay in the house without its payment") << "DELETE FROM tbl_guestpayments WHERE bookedid = 2"
                                                                 << QStringList{"stay without payment"};
        QTest::newRow("a room line without its booking")
            << "INSERT INTO booked_room (bookedid, raid, room_no) VALUES ('00000077', '4', '104')"
            << QStringList{"room line without booking"};
        QTest::newRow("details without their booking") << "INSERT INTO booked_details (bookedid) VALUES (77)"
                                                       << QStringList{"details without booking"};
        QTest::newRow("a payment without its booking")
            << "INSERT INTO tbl_guestpayments (bookedid, invoice) VALUES (77, '000077')"
            << QStringList{"payment without booking"};
        // Five is added to the balance with no ledger row, so the account's balance no longer
        // equals its baseline plus its postings.
        QTest::newRow("an account moved without a posting")
            << "UPDATE tbl_openingbalance SET current_balance = current_balance + 5 WHERE headcode = '30301'"
            << QStringList{"account balance"};
        QTest::newRow("a posting whose account never moved")
            << "INSERT INTO ledger_posting (posted_at, headcode, amount) VALUES (NOW(), '1020101', 100)"
            << QStringList{"account balance"};
        QTest::newRow("a guest balance moved without a posting")
            << "UPDATE customerinfo SET balance = balance + 1 WHERE customerid = 3" << QStringList{"guest balance"};
        // The balance moves by 70 while the posting records only 7, so the guest is out by 63.
        QTest::newRow("a guest posting lost")
            << "UPDATE customerinfo SET balance = balance + 70 WHERE customerid = 4; "
               "INSERT INTO ledger_posting (posted_at, customerid, amount) VALUES (NOW(), 4, 7)"
            << QStringList{"guest balance"};
        // An unreadable table is reported as a "check failed" violation, so a check that could not
        // run never reads as a clean hotel.
        QTest::newRow("a table the check can not read") << "DROP TABLE ledger_posting" << QStringList{"check failed"};
    }
    void eachViolationIsFound()
    {
        QFETCH(QString, damage);
        QFETCH(QStringList, expected);
        bool ok = false;
        // The baseline comes after the reset but before the damage, so the damage is the only
        // difference the check can find.
        const Invariants::Baseline baseline = Invariants::snapshot(Connection::db2(), &ok);
        QVERIFY(ok);
        QVERIFY(db->runSql(damage));
        const QVector<Invariants::Violation> found = Invariants::check(Connection::db2(), baseline);
        QVERIFY2(kinds(found) == expected, qPrintable(Invariants::describe(found)));
        // Every violation must carry a readable text as well as its kind.
        for (const Invariants::Violation &v : found)
            QVERIFY(!v.text.isEmpty());
    }

    // A hotel's history may hold a number twice: known when the check began, it is no violation;
    // a number doubled since, or the old one doubled again, is.
    void numbersDoubledInTheHistoryAreNotNew()
    {
        // A hotel's older database, which has no unique key on its numbers.
        QVERIFY(db->resetLegacy(true));
        // resetLegacy builds the older schema without the unique keys, and the demo data is then
        // loaded from its file.
        QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/db/demo.sql")));
        QVERIFY(Connection::OpenConnection2());
        // Two payments share invoice 000700 before the baseline, so this doubling is part of the
        // known history.
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO tbl_guestpayments (bookedid, invoice) VALUES (1, '000700'), (2, '000700');")));
        bool ok = false;
        const Invariants::Baseline baseline = Invariants::snapshot(Connection::db2(), &ok);
        QVERIFY(ok);
        // The known doubling alone is no violation.
        QCOMPARE(Invariants::describe(Invariants::check(Connection::db2(), baseline)), QString());
        // 000700 is doubled a third time and 000701 is doubled for the first time, both after the
        // baseline.
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO tbl_guestpayments (bookedid, invoice) VALUES (3, '000700'), (4, '000701'), (5, '000701');")));
        const QVector<Invariants::Violation> found = Invariants::check(Connection::db2(), baseline);
        QCOMPARE(kinds(found), QStringList{"duplicate invoice number"});
        // Two violations of the one kind: one for 000700 doubled again and one for the new 000701.
        QCOMPARE(found.size(), 2);
        QVERIFY(db->runSql(QStringLiteral("DELETE FROM tbl_guestpayments WHERE invoice IN ('000700', '000701');")));
    }

    // Without a baseline the accounts' opening balances are not postings: the check says so rather
    // than passing a hotel it can not prove.
    void balancesNeedTheirBaseline()
    {
        // An empty baseline has no opening balances, so the balances can not be proven and the
        // check reports "account balance" and does not pass.
        const QVector<Invariants::Violation> found = Invariants::check(Connection::db2(), {});
        QCOMPARE(kinds(found), QStringList{"account balance"});
        QVERIFY(Invariants::describe(found).contains("account 1020101"));
    }
};

QTEST_MAIN(TestInvariants)
#include "test_invariants.moc"

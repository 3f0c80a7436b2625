// Changing stored stays against the real server: a reservation's changed lines, its save and its
// cancellation; a stay's room move, extension and check-out; the reconciliation of stored lines
// with the cart; faults at the last statement; two desks racing; and the same workflows through
// the real stay screen.
#include "app/captions.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "cards/vl_print.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "data/sql.h"
#include "lists/vl_bookinglist.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/dropdown.h"
#include "stay/ledger.h"
#include "stay/staychanges.h"
#include "stay/staysaves.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <latch>
#include <thread>

namespace {

// Tables whose MySQL CHECKSUM TABLE values are compared before and after a refused or failed
// operation. If any row in any of them changed, the joined checksum string differs, so a matching
// string shows the operation wrote nothing to these tables.
const QString kAllTables = QStringLiteral(
    "booked_info, booked_details, booked_room, booked_temp, tbl_guestpayments, tbl_roomnofloorassign, "
    "tbl_openingbalance, customerinfo, ledger_posting, tbl_postedbills");

// Demo hotel: 00000002 is in the house in room 201 (raid 9, line 2); 00000003 in 206 (raid 14,
// line 3) and 302 (raid 18, line 4); 00000006 is a reservation of 208 (raid 16, line 7).
// Ready rooms used as targets: 102 (raid 2), 105 (raid 5), 202 (raid 10).

LineChange lineTo(const QString &bookNo, qint64 key, int raid, const QString &roomNo)
{
    // Builds a line change that points stored line `key` of `bookNo` at the room `raid`/`roomNo`,
    // with fixed values: 2 adults, room price 600000, total 1200000, 14 Dec 14:00 to 16 Dec 12:00.
    // The reservation save test expects exactly these in booked_room, and callers override only
    // the fields they vary (total, checkout).
    LineChange c;
    c.bookNo = bookNo;
    c.key = key;
    c.raid = QString::number(raid);
    c.roomNo = roomNo;
    c.roomId = QStringLiteral("2");
    c.idBreak = QStringLiteral("0");
    c.adults = QStringLiteral("2");
    c.children = QStringLiteral("0");
    c.priceRoom = QStringLiteral("600000");
    c.priceBreak = QString();
    c.total = QStringLiteral("1200000");
    c.checkin = QDateTime(QDate(2026, 12, 14), QTime(14, 0));
    c.checkout = QDateTime(QDate(2026, 12, 16), QTime(12, 0));
    return c;
}

StayForm formFor(const QString &bookNo)
{
    // A filled finishing form with fixed values. The check-out test reads them back: guestName,
    // note, discount, days, total and charge land in tbl_postedbills, and paid 900 moves head
    // 1020202. `now` equals the clock that init fixes, so stored dates match either source.
    StayForm f;
    f.bookNo = bookNo;
    f.customerId = QStringLiteral("2");
    f.guestName = QStringLiteral("Mrs Sari Lestari");
    f.arrival = QDateTime(QDate(2026, 12, 11), QTime(14, 0));
    f.departure = QDateTime(QDate(2026, 12, 15), QTime(12, 0));
    f.total = QStringLiteral("900");
    f.paid = QStringLiteral("900");
    f.discount = QStringLiteral("50");
    f.paymentType = QStringLiteral("Bank Transfer");
    f.bankName = QStringLiteral("Bank Mandiri");
    f.headCode = QStringLiteral("1020202");
    f.note = QStringLiteral("Laundry");
    f.charge = QStringLiteral("25");
    f.days = QStringLiteral("3");
    f.seen = QStringLiteral("0");
    f.userName = QStringLiteral("Budi");
    f.now = QDateTime(QDate(2026, 12, 12), QTime(11, 0));
    return f;
}

}

// Each test runs against a database reset in init. Work goes through Connection::db2, the
// connection that openStay and changes() use, while assertions read through db's admin connection.
// Thread tests open their own named connections per desk.
class TestChanges : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;

    // Joins "table=checksum;" pairs in the order the server returns them. Two calls compare equal
    // only if every listed table is unchanged.
    QString allChecksums()
    {
        QSqlQuery q(db->admin());
        q.exec(QStringLiteral("CHECKSUM TABLE ") + kAllTables);
        QString s;
        while (q.next())
            s += q.value(0).toString() + '=' + q.value(1).toString() + ';';
        return s;
    }
    // Room status as text, keyed by roomassignid, which is the raid the tests pass around.
    QString status(int raid)
    {
        return db->text(QStringLiteral("SELECT status FROM tbl_roomnofloorassign WHERE roomassignid = ?"), {raid});
    }
    // Concatenates the statuses in the order given. For example, rooms({5, 16}) == "21" means raid
    // 5 reads "2" and raid 16 reads "1", so argument order must match the expected string.
    QString rooms(std::initializer_list<int> raids)
    {
        QString s;
        for (int r : raids)
            s += status(r);
        return s;
    }
    qint64 balance(const QString &head)
    {
        return db->number("SELECT current_balance FROM tbl_openingbalance WHERE headcode = ?", {head});
    }
    // Copies the booking's stored lines into the cart on db2 and returns how many were copied. The
    // tests expect one per room, and 0 for a cancelled or checked-out stay.
    static int openStay(const QString &bookNo) { return CartStore(Connection::db2()).copyStoredLines(bookNo); }
    static StayChanges changes() { return StayChanges(Connection::db2()); }
    // Any DELETE from booked_temp now raises SQLSTATE 45000 with the quoted text. Every save under
    // test ends with the cart emptied, so the save fails there, and the test can check that its
    // earlier writes were undone as a whole.
    void failLastStatement()
    {
        QVERIFY(db->exec(QStringLiteral(
            "CREATE TRIGGER cart_clear_fails BEFORE DELETE ON booked_temp FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'the cart can not be emptied'")));
    }
    // IF EXISTS lets the drop succeed whether or not the trigger is present.
    void restoreLastStatement() { QVERIFY(db->exec(QStringLiteral("DROP TRIGGER IF EXISTS cart_clear_fails"))); }

    // Runs one desk on its own thread and connection. All desks block on the latch until each has
    // opened, so their work starts together.
    template <typename Work>
    static void onDesk(const QString &name, std::latch &ready, Work work)
    {
        {
            // Kept in an inner block so that this handle, and the copy passed to work, are gone
            // before removeDatabase. Qt warns when a connection is removed while a QSqlDatabase
            // copy of it is still alive.
            QSqlDatabase c = Connection::openSeparate(name);
            ready.arrive_and_wait();
            work(c);
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // ---- the real screen -------------------------------------------------------------------
    static void openStored(VL_Booking *b, const QString &bookNo, bool reservation)
    {
        // Clears the screen first so nothing from an earlier booking is left. The booking number
        // is then loaded through the list that matches its state: the booking list for a
        // reservation, the check-in list for a stay in the house.
        b->Run_Kosong();
        b->L_BookNo->setText(bookNo);
        if (reservation)
            b->Run_BookingList();
        else
            b->Run_CheckinList();
    }
    // The grid holds the stored line's key in column 5. Returns -1 when no row carries the key.
    static int gridRowOfKey(VL_Booking *b, qint64 key)
    {
        for (int r = 0; r < b->Db_Room->rowCount(); ++r) {
            if (QTableWidgetItem *i = b->Db_Room->item(r, 5); i && i->text() == QString::number(key))
                return r;
        }
        return -1;
    }
    // Sets the room in both T_NoR and L_RoomAssignId, so whichever one the screen reads gives the
    // same raid.
    static void chooseRoom(VL_Booking *b, int raid, const QString &roomNo)
    {
        b->T_NoR->setOnly(roomNo, raid);
        b->L_RoomAssignId->setText(QString::number(raid));
    }

private slots:
    // QVERIFY2 reports the database's own error when setup fails, so a failed connection or reset
    // shows its cause.
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("changes"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
    }
    // Hands Clock a null QDateTime in place of the fixed moment that init sets before every test.
    void cleanupTestCase()
    {
        Clock::setNow(QDateTime());
        delete programs;
        delete db;
    }
    void init()
    {
        // Each test starts at 12 Dec 2026 11:00 on a freshly reset database, so tests do not
        // depend on each other's order. This moment is the paydate and checkoutdate the tests
        // expect. db2 is reopened after the reset.
        Clock::setNow(QDateTime(QDate(2026, 12, 12), QTime(11, 0)));
        QVERIFY(db->reset(true));
        QVERIFY(Connection::OpenConnection2());
    }

    // ---- reconciling stored lines with the cart -------------------------------------------------

    // One stored line of the reservation 00000006 (key 7, room 208 / raid 16); the cart is
    // changed as the row says, then reconciled in either mode.
    void reconcile_data()
    {
        // Mode 0 reconciles as a reservation change (ReservationChange), mode 1 as an extension
        // (Extension).
        QTest::addColumn<int>("mode");          // 0 reservation change, 1 extension
        QTest::addColumn<QString>("cartChange"); // "same", "values", "moved", "added"
        // Lines are listed in booktempid order. 7 is the original line, K the line added to the
        // cart, N any other new line.
        QTest::addColumn<QString>("storedAfter"); // key:room:total of every stored line
        // How many stored lines reconcileStoredLines reported as inserted, rewritten and
        // unchanged, in that order.
        QTest::addColumn<QString>("counts");      // inserted/rewritten/unchanged
        QTest::addColumn<QString>("leftRoom");    // status of room 208 after
        QTest::newRow("change, nothing changed") << 0 << "same" << "7:208:1200000" << "0/0/1" << "2";
        QTest::newRow("change, same room other values: left alone") << 0 << "values" << "7:208:1200000" << "0/0/1" << "2";
        // The cart line was moved to raid 10 / room 202 with total 999. A change rewrites key 7 in
        // place (0/1/0), and room 208 drops from "2" to "1".
        QTest::newRow("change, moved: stored line follows, old room freed") << 0 << "moved" << "7:202:999" << "0/1/0" << "1";
        QTest::newRow("change, added line stored under its key") << 0 << "added" << "7:208:1200000,K:105:500" << "1/0/1" << "2";
        // Same room with only the total changed: an extension copies 999 into the stored line and
        // counts it as rewritten. The change row above leaves 1200000 and counts it as unchanged.
        QTest::newRow("extension, same room takes the cart's values") << 1 << "values" << "7:208:999" << "0/1/0" << "2";
        // The same move as the change row, but an extension keeps key 7 on 208 and inserts a new
        // line for 202 (1/0/0). Room 208 stays "2".
        QTest::newRow("extension, other room stored beside the first") << 1 << "moved" << "7:208:1200000,N:202:999"
                                                                       << "1/0/0" << "2";
        // With an added line, an extension rewrites key 7 as well as inserting K (1/1/0). The
        // change row leaves key 7 unchanged (1/0/1).
        QTest::newRow("extension, added line stored under its key") << 1 << "added" << "7:208:1200000,K:105:500"
                                                                    << "1/1/0" << "2";
    }
    // Opens the reservation into the cart, alters the cart as the row says, then reconciles inside
    // one Sql::transaction on db2. It checks the counts, the stored lines and the status of room
    // 208.
    void reconcile()
    {
        QFETCH(int, mode);
        QFETCH(QString, cartChange);
        QFETCH(QString, storedAfter);
        QFETCH(QString, counts);
        QFETCH(QString, leftRoom);
        QCOMPARE(openStay("00000006"), 1);
        // Stays 0 unless a line is added, so any key other than 7 is named N.
        qint64 addedKey = 0;
        if (cartChange == "values") {
            // Changes only the cart's total for key 7. The room stays 208.
            QVERIFY(db->exec("UPDATE booked_temp SET total_price = '999' WHERE booktempid = 7"));
        } else if (cartChange == "moved") {
            LineChange c = lineTo("00000006", 7, 10, "202");
            c.total = "999";
            QCOMPARE(changes().changeReservationLine(c).kind, LineOutcome::Kind::Done);
        } else if (cartChange == "added") {
            CartLine l;
            l.bookNo = "00000006";
            l.raid = "5";
            l.roomId = "1";
            l.idBreak = "0";
            l.roomNo = "105";
            l.adults = "1";
            l.children = "0";
            l.priceRoom = "500";
            l.totalPrice = "500";
            // Adds room 105 to the cart with hold AddedRoomOnly. Its new key is kept so the stored
            // copy can be recognised as K.
            const CartStore::AddResult r = CartStore(Connection::db2()).addLine(l, CartStore::Hold::AddedRoomOnly);
            QCOMPARE(r.outcome, CartStore::Added::Ok);
            addedKey = r.key;
        }
        StayChanges::Reconciled n;
        QVERIFY(Sql::transaction(Connection::db2(), [&] {
            return changes().reconcileStoredLines("00000006", mode == 0 ? StayChanges::Reconcile::ReservationChange
                                                                        : StayChanges::Reconcile::Extension, &n);
        }));
        QCOMPARE(QStringLiteral("%1/%2/%3").arg(n.inserted).arg(n.rewritten).arg(n.unchanged), counts);
        QSqlQuery q(db->admin());
        q.exec("SELECT booktempid, room_no, total_price, raid FROM booked_room WHERE bookedid = '00000006' ORDER BY booktempid");
        QStringList stored;
        while (q.next()) {
            const qint64 key = q.value(0).toLongLong();
            const QString name = key == 7 ? "7" : key == addedKey ? "K" : "N";
            stored << name + ':' + q.value(1).toString() + ':' + q.value(2).toString();
        }
        QCOMPARE(stored.join(','), storedAfter);
        QCOMPARE(status(16), leftRoom);
    }

    // ---- reservation ----------------------------------------------------------------------

    void reservationLineMovedAndSaved()
    {
        QCOMPARE(openStay("00000006"), 1);
        QCOMPARE(changes().changeReservationLine(lineTo("00000006", 7, 5, "105")).kind, LineOutcome::Kind::Done);
        // The new room is held at once; the old one only goes at the save.
        QCOMPARE(rooms({5, 16}), QStringLiteral("22"));
        StayForm f = formFor("00000006");
        f.arrival = QDateTime(QDate(2026, 12, 14), QTime(14, 0));
        f.departure = QDateTime(QDate(2026, 12, 16), QTime(12, 0));
        f.total = "1200000";
        // `admin` is set for this save. The other form fields are aligned with the moved line:
        // arrival, departure and total 1200000.
        f.admin = true;
        const SaveOutcome out = changes().saveReservationUpdate(f);
        QVERIFY2(out.saved(), qPrintable(out.error));
        // After the save, the target keeps its hold ("2") and the old room 208 drops to "1".
        QCOMPARE(rooms({5, 16}), QStringLiteral("21"));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', booktempid, raid, room_no, roomid, total_price, checkin) FROM booked_room "
                          "WHERE bookedid = '00000006'"), QStringLiteral("7|5|105|2|1200000|2026-12-14 14:00:00"));
        // The stored paid_amount reads 0 even though the form carries paid 900. Status stays 0 and
        // the comment names the clerk.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', bookingstatus, room_no, total_price, paid_amount, coments, checkindate, "
                          "checkoutdate) FROM booked_info WHERE bookedid = 6"),
                 QStringLiteral("0|105|1200000|0|Update Booked From Budi|2026-12-14 14:00:00|2026-12-16 12:00:00"));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', extracheckin, extracheckout, booked_from) FROM booked_details "
                          "WHERE bookedid = 6"), QStringLiteral("2026-12-14 14:00:00|2026-12-16 12:00:00|0"));
        // The save empties the cart.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp"), qint64(0));
    }

    // Moving a line twice before saving gives back the room taken the first time.
    void lineMovedTwiceGivesBackTheFirstTarget()
    {
        // After the first move, raid 5 reads "2". The second move hands raid 5 back to "1" and
        // holds raid 10. Raid 16 stays held, because it is only released at the save.
        QCOMPARE(openStay("00000006"), 1);
        QCOMPARE(changes().changeReservationLine(lineTo("00000006", 7, 5, "105")).kind, LineOutcome::Kind::Done);
        QCOMPARE(changes().changeReservationLine(lineTo("00000006", 7, 10, "202")).kind, LineOutcome::Kind::Done);
        QCOMPARE(rooms({5, 10, 16}), QStringLiteral("122"));
    }

    void lineChangeRefusals_data()
    {
        QTest::addColumn<int>("raid");
        QTest::addColumn<QString>("roomNo");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<int>("expected");
        // Raid 14 (room 206) is in the house under 00000003, so it is not ready, and the move is
        // refused with RoomNotReady.
        QTest::newRow("room no longer ready") << 14 << "206" << qint64(7) << int(LineOutcome::Kind::RoomNotReady);
        // Key 999 is not a stored line of 00000006, so the change is refused with NoStoredLine.
        QTest::newRow("line added during the change") << 5 << "105" << qint64(999) << int(LineOutcome::Kind::NoStoredLine);
    }
    void lineChangeRefusals()
    {
        QFETCH(int, raid);
        QFETCH(QString, roomNo);
        QFETCH(qint64, key);
        QFETCH(int, expected);
        // Each refusal must leave every checksummed table as it was.
        QCOMPARE(openStay("00000006"), 1);
        const QString before = allChecksums();
        QCOMPARE(int(changes().changeReservationLine(lineTo("00000006", key, raid, roomNo)).kind), expected);
        QCOMPARE(allChecksums(), before);
    }

    void cancellation()
    {
        QCOMPARE(openStay("00000006"), 1);
        // A room of the reservation that was meanwhile sold to somebody else is not freed.
        QVERIFY(db->exec("INSERT INTO booked_temp(booktempid,bookedid,raid,room_no) VALUES (500,'00000006','14','206')"));
        // Cancels with the extra row at raid 14 still in the cart.
        const SaveOutcome out = changes().cancelReservation("00000006", "Budi");
        QVERIFY2(out.saved(), qPrintable(out.error));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', bookingstatus, coments) FROM booked_info WHERE bookedid = 6"),
                 QStringLiteral("2|Canceled From Budi"));
        // Raid 16 is freed to "1", but raid 14, which is in the house for 00000003, keeps "4" even
        // though this cart listed it.
        QCOMPARE(rooms({16, 14}), QStringLiteral("14"));
        // All of the booking's cart rows are gone, including the extra row 500.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp WHERE bookedid = '00000006'"), qint64(0));
        // The stored line is kept, not deleted.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_room WHERE bookedid = '00000006'"), qint64(1));
        // Cancelled once: a second cancellation changes nothing.
        const QString after = allChecksums();
        // Status "2" is no longer a reservation, so a second cancellation is refused with
        // NotReserved.
        QCOMPARE(changes().cancelReservation("00000006", "Budi").kind, SaveOutcome::Kind::NotReserved);
        QCOMPARE(allChecksums(), after);
    }

    // ---- in the house ------------------------------------------------------------------------

    void moveOfTheOnlyRoom()
    {
        // Booking 00000002 is in the house in room 201 (raid 9).
        QCOMPARE(openStay("00000002"), 1);
        QCOMPARE(changes().moveStayLine(lineTo("00000002", 2, 5, "105")).kind, LineOutcome::Kind::Done);
        // Until the save, the old room stays in use ("4") and the target is only held ("2").
        QCOMPARE(rooms({9, 5}), QStringLiteral("42"));
        const SaveOutcome out = changes().saveMove("00000002");
        QVERIFY2(out.saved(), qPrintable(out.error));
        // The save turns the old room to "3" and the new one to "4". The stored line and
        // booked_info both now point at 105.
        QCOMPARE(rooms({9, 5}), QStringLiteral("34"));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', raid, room_no, roomid, total_price) FROM booked_room WHERE bookedid = '00000002'"),
                 QStringLiteral("5|105|2|1200000"));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', room_no, roomid, bookingstatus) FROM booked_info WHERE bookedid = 2"),
                 QStringLiteral("105|2|4"));
        // The cart is emptied, which is why the repeated save below finds nothing to store.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp"), qint64(0));
        // Nothing in the cart: nothing to store.
        QCOMPARE(changes().saveMove("00000002").kind, SaveOutcome::Kind::EmptyCart);
    }

    // Two rooms, one moved: the other stays occupied.
    void moveOfOneOfTwoRooms()
    {
        // 00000003 has two lines: key 3 in 206 (raid 14) and key 4 in 302 (raid 18). Only key 4
        // moves, to 202 (raid 10).
        QCOMPARE(openStay("00000003"), 2);
        QCOMPARE(changes().moveStayLine(lineTo("00000003", 4, 10, "202")).kind, LineOutcome::Kind::Done);
        QVERIFY(changes().saveMove("00000003").saved());
        // Raid 14 stays "4", the vacated raid 18 becomes "3", and raid 10 becomes "4".
        QCOMPARE(rooms({14, 18, 10}), QStringLiteral("434"));
        // booked_info lists the rooms comma-joined, with the moved line's new room in place of
        // 302.
        QCOMPARE(db->text("SELECT room_no FROM booked_info WHERE bookedid = 3"), QStringLiteral("206,202"));
    }

    void extensionInTheSameRoom()
    {
        // Extends the one stay line in its own room (raid 9): checkout moves from 16 Dec to 15 Dec
        // at 12:00, and the total doubles to 2400000.
        QCOMPARE(openStay("00000002"), 1);
        LineChange c = lineTo("00000002", 2, 9, "201");
        c.total = "2400000";
        c.checkout = QDateTime(QDate(2026, 12, 15), QTime(12, 0));
        QCOMPARE(changes().extendLine(c).kind, LineOutcome::Kind::Done);
        StayForm f = formFor("00000002");
        f.total = "2400000";
        f.paid = "2400000";
        f.paymentType = "Cash Payment";
        f.departure = c.checkout;
        // The form carries the new total, a matching cash payment and the new departure.
        const SaveOutcome out = changes().saveExtension(f);
        QVERIFY2(out.saved(), qPrintable(out.error));
        QCOMPARE(out.invoice, QStringLiteral("000002"));   // the stay's own invoice, kept
        QCOMPARE(db->text("SELECT CONCAT_WS('|', raid, checkout, total_price) FROM booked_room WHERE bookedid = '00000002'"),
                 QStringLiteral("9|2026-12-15 12:00:00|2400000"));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', checkoutdate, total_price, paid_amount, bookingstatus, coments) "
                          "FROM booked_info WHERE bookedid = 2"),
                 QStringLiteral("2026-12-15 12:00:00|2400000|2400000|4|Update Booked From Budi"));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', extracheckout, advance_amount) FROM booked_details WHERE bookedid = 2"),
                 QStringLiteral("2026-12-15 12:00:00|2400000"));
        // A cash payment is stored with details "Cash" and the clock's moment as paydate.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', invoice, paymenttype, paymentamount, details, paydate) FROM tbl_guestpayments "
                          "WHERE bookedid = 2"), QStringLiteral("000002|Cash Payment|2400000|Cash|2026-12-12 11:00:00"));
        // The room stays in use ("4").
        QCOMPARE(status(9), QStringLiteral("4"));
    }

    void extensionIntoAnAddedRoom()
    {
        QCOMPARE(openStay("00000002"), 1);
        CartLine l;
        l.bookNo = "00000002";
        l.raid = "10";
        l.roomId = "2";
        l.idBreak = "0";
        l.roomNo = "202";
        l.adults = "2";
        l.children = "0";
        l.priceRoom = "600000";
        l.totalPrice = "1200000";
        l.checkout = QDateTime(QDate(2026, 12, 15), QTime(12, 0));
        QCOMPARE(CartStore(Connection::db2()).addLine(l, CartStore::Hold::AddedRoomOnly).outcome, CartStore::Added::Ok);
        // Until the save, the added room is only held ("2"), while 201 stays "4".
        QCOMPARE(rooms({9, 10}), QStringLiteral("42"));
        StayForm f = formFor("00000002");
        f.departure = l.checkout;
        // Saving the extension stores the added room as a second line.
        QVERIFY(changes().saveExtension(f).saved());
        QCOMPARE(db->text("SELECT GROUP_CONCAT(room_no ORDER BY booktempid) FROM booked_room WHERE bookedid = '00000002'"),
                 QStringLiteral("201,202"));
        QCOMPARE(db->text("SELECT room_no FROM booked_info WHERE bookedid = 2"), QStringLiteral("201,202"));
        // The added room is lived in now.
        QCOMPARE(rooms({9, 10}), QStringLiteral("44"));
    }

    // The check-out of a paid stay and of a Corporate stay left pending.
    void checkOut_data()
    {
        // Each row gives the payment type, paid amount, isSeen flag, ledger head and bank/details
        // text that the form is given and that the stored rows must echo.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("details");
        QTest::newRow("paid by bank") << "Bank Transfer" << "900" << "0" << "1020202" << "Bank Mandiri";
        // Corporate pays 0 with no head and no details. Both balance checks then expect no
        // movement, and isSeen is stored as 1.
        QTest::newRow("Corporate, pending") << "Corporate" << "0" << "1" << "" << "";
    }
    void checkOut()
    {
        QFETCH(QString, mode);
        QFETCH(QString, paid);
        QFETCH(QString, seen);
        QFETCH(QString, head);
        QFETCH(QString, details);
        QCOMPARE(openStay("00000002"), 1);
        const qint64 bankBefore = balance("1020202");
        const qint64 revenueBefore = balance("30301");
        StayForm f = formFor("00000002");
        f.paymentType = mode;
        f.bankName = details;
        f.paid = paid;
        f.seen = seen;
        f.headCode = head;
        // The StayChanges object is kept, so the same object can repeat the check-out at the end.
        StayChanges c = changes();
        const SaveOutcome out = c.checkOut(f);
        QVERIFY2(out.saved(), qPrintable(out.error));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', bookingstatus, total_price, paid_amount, coments, isSeen) FROM booked_info "
                          "WHERE bookedid = 2"), QStringLiteral("5|900|%1|Check Out From Budi|%2").arg(paid, seen));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', discountamount, payment_method, advance_amount, booked_from) FROM "
                          "booked_details WHERE bookedid = 2"), QStringLiteral("50|%1|%2|1").arg(mode, paid));
        QCOMPARE(db->text("SELECT CONCAT_WS('|', invoice, paymenttype, paymentamount, details) FROM tbl_guestpayments "
                          "WHERE bookedid = 2"), QStringLiteral("000002|%1|%2|%3").arg(mode, paid, details));
        // The posted bill takes its checkoutdate from the form's `now`, not from its departure (15
        // Dec).
        QCOMPARE(db->text("SELECT CONCAT_WS('|', taskname, scharge, special_discount, checkoutdate, days, amount, charge) "
                          "FROM tbl_postedbills WHERE bookedid = 2"),
                 QStringLiteral("Mrs Sari Lestari|Laundry|50|2026-12-12 11:00:00|3|900|25"));
        // Paying 900 by bank raises head 1020202 by 900 and lowers head 30301 by the same 900.
        QCOMPARE(balance("1020202"), bankBefore + paid.toLongLong());
        QCOMPARE(balance("30301"), revenueBefore - paid.toLongLong());
        // The customer's balance is checked against the paid amount: 900 for the bank row, 0 for
        // Corporate.
        QCOMPARE(db->number("SELECT balance FROM customerinfo WHERE customerid = 2"), paid.toLongLong());
        // The vacated room reads "3" and the cart is left empty.
        QCOMPARE(status(9), QStringLiteral("3"));
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp"), qint64(0));

        // Checked out once: again (a second click, another desk) posts nothing more; a closed
        // stay is not opened into the cart again either.
        QCOMPARE(openStay("00000002"), 0);
        const QString after = allChecksums();
        // The same object and form are used for the second attempt. It is refused, and the
        // checksums show that nothing more was written or posted.
        QVERIFY(!c.checkOut(f).saved());
        QCOMPARE(allChecksums(), after);
    }

    // ---- all or nothing ------------------------------------------------------------------------

    void faultAtLastStatementLeavesNoTrace_data()
    {
        // One row for each of the five finishing operations.
        QTest::addColumn<QString>("change");
        for (const char *c : {"reservation update", "cancellation", "move", "extension", "check-out"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void faultAtLastStatementLeavesNoTrace()
    {
        QFETCH(QString, change);
        // Cancellation and reservation update run on reservation 00000006; the rest run on the
        // stay 00000002.
        const bool reservation = change == "reservation update" || change == "cancellation";
        const QString bookNo = reservation ? "00000006" : "00000002";
        QCOMPARE(openStay(bookNo), 1);
        // For the reservation update and the move, a line is changed first, so the save has a real
        // change to store. Extension, check-out and cancellation run on the cart as it was copied.
        if (change == "reservation update")
            QCOMPARE(changes().changeReservationLine(lineTo(bookNo, 7, 5, "105")).kind, LineOutcome::Kind::Done);
        else if (change == "move")
            QCOMPARE(changes().moveStayLine(lineTo(bookNo, 2, 5, "105")).kind, LineOutcome::Kind::Done);
        failLastStatement();
        const QString before = allChecksums();
        // The first return fixes the lambda's type as SaveOutcome, and every branch returns one.
        // This lets the same call run again once the trigger is gone.
        auto run = [&] {
            StayForm f = formFor(bookNo);
            if (change == "reservation update")
                return changes().saveReservationUpdate(f);
            if (change == "cancellation")
                return changes().cancelReservation(bookNo, "Budi");
            if (change == "move")
                return changes().saveMove(bookNo);
            if (change == "extension")
                return changes().saveExtension(f);
            return changes().checkOut(f);
        };
        const SaveOutcome failed = run();
        QCOMPARE(failed.kind, SaveOutcome::Kind::Failed);
        // The server's own error text is passed through in the outcome.
        QVERIFY2(failed.error.contains("the cart can not be emptied"), qPrintable(failed.error));
        // The checksums must match, proving that every statement before the failing delete was
        // rolled back with it.
        QCOMPARE(allChecksums(), before);
        restoreLastStatement();
        // The retry succeeds, so the failed attempt left the cart and the stay in a state that can
        // still be saved.
        QVERIFY(run().saved());
    }

    // ---- two desks at once ----------------------------------------------------------------------

    // One desk moves a guest into room 105 while the other adds 105 to a new stay: one wins.
    void moveAndNewStayRaceForOneRoom()
    {
        // Three rounds, each starting from a reset database, because a round's winner keeps room
        // 105.
        for (int round = 0; round < 3; ++round) {
            QVERIFY(db->reset(true));
            QVERIFY(Connection::OpenConnection2());
            QCOMPARE(openStay("00000002"), 1);
            std::atomic<int> moved{0}, added{0};
            std::latch ready(2);
            std::thread a([&] {
                onDesk("moveDesk", ready, [&](QSqlDatabase c) {
                    if (StayChanges(c).moveStayLine(lineTo("00000002", 2, 5, "105")).kind == LineOutcome::Kind::Done)
                        ++moved;
                });
            });
            // This desk adds raid 5 to the cart of a new booking, 00000090, with hold
            // EveryCartRoom.
            std::thread b([&] {
                onDesk("sellDesk", ready, [&](QSqlDatabase c) {
                    CartLine l;
                    l.bookNo = "00000090";
                    l.raid = "5";
                    l.roomId = "1";
                    l.idBreak = "0";
                    l.roomNo = "105";
                    l.totalPrice = "1";
                    if (CartStore(c).addLine(l, CartStore::Hold::EveryCartRoom).outcome == CartStore::Added::Ok)
                        ++added;
                });
            });
            a.join();
            b.join();
            // Exactly one of the two desks succeeds.
            QCOMPARE(moved + added, 1);
            // Whichever desk won, raid 5 is held ("2") by a single cart row, since neither the
            // move nor the new stay has been saved yet.
            QCOMPARE(status(5), QStringLiteral("2"));
            QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp WHERE raid = '5'"), qint64(1));
        }
    }

    // Two desks check out the same stay at the same moment: it is closed and posted once.
    void twoCheckOutsOfOneStay()
    {
        // The cart is opened once on db2. Each desk then runs the check-out on its own connection,
        // so both read the same cart.
        QCOMPARE(openStay("00000002"), 1);
        const qint64 bankBefore = balance("1020202");
        std::atomic<int> done{0}, refused{0};
        std::latch ready(2);
        std::vector<std::thread> desks;
        for (int d = 0; d < 2; ++d) {
            desks.emplace_back([&, d] {
                onDesk(QStringLiteral("checkout%1").arg(d), ready, [&](QSqlDatabase c) {
                    // A desk that loses the race is refused with either NotInHouse or EmptyCart.
                    // Anything else, including a save, leaves `refused` at 1 short and fails the
                    // test.
                    const SaveOutcome out = StayChanges(c).checkOut(formFor("00000002"));
                    if (out.saved())
                        ++done;
                    else if (out.kind == SaveOutcome::Kind::NotInHouse || out.kind == SaveOutcome::Kind::EmptyCart)
                        ++refused;
                });
            });
        }
        for (std::thread &t : desks)
            t.join();
        QCOMPARE(done.load(), 1);
        QCOMPARE(refused.load(), 1);
        // The stay's 900 reaches the bank head once.
        QCOMPARE(balance("1020202"), bankBefore + 900);
        QCOMPARE(db->number("SELECT COUNT(*) FROM tbl_postedbills WHERE bookedid = 2"), qint64(1));
        // The bill and ledger counts match what one check-out leaves, so a doubled posting would
        // raise them.
        QCOMPARE(db->number("SELECT COUNT(*) FROM ledger_posting WHERE bookedid = 2"), qint64(3));
    }

    // Desks checking guests in and out at once: every account ends at its opening balance plus
    // what was posted to it, and every guest's balance at what was posted for the guest.
    void ledgerHoldsUnderMixedWork()
    {
        const qint64 cashBefore = balance("1020101");
        const qint64 revenueBefore = balance("30301");
        QSqlQuery q(db->admin());
        // Six desks run two stays each. Every desk takes its own pair of the twelve raids (d * 2 +
        // t), so desks never compete for a room, only for numbers, accounts and customers.
        constexpr int kDesks = 6;
        std::atomic<int> failures{0}, checkedOut{0};
        std::latch ready(kDesks);
        std::vector<std::thread> desks;
        const int raids[] = {2, 3, 5, 7, 8, 10, 11, 13, 15, 17, 19, 21};
        QHash<int, QString> roomNos;
        // Room numbers are read once on the main thread, before any desk starts.
        for (int raid : raids)
            roomNos[raid] = db->text("SELECT roomno FROM tbl_roomnofloorassign WHERE roomassignid = ?", {raid});
        for (int d = 0; d < kDesks; ++d) {
            desks.emplace_back([&, d] {
                onDesk(QStringLiteral("mixed%1").arg(d), ready, [&](QSqlDatabase c) {
                    for (int t = 0; t < 2; ++t) {
                        const int raid = raids[d * 2 + t];
                        // Each stay takes its booking number on the desk's own connection.
                        // Concurrent desks must therefore get distinct numbers, or the adds and
                        // check-ins collide and are counted as failures.
                        const QString bookNo = BookingNumbers::next(c);
                        CartLine l;
                        l.bookNo = bookNo;
                        l.raid = QString::number(raid);
                        l.roomId = "1";
                        l.idBreak = "0";
                        l.roomNo = roomNos.value(raid);
                        l.totalPrice = "100";
                        if (CartStore(c).addLine(l, CartStore::Hold::EveryCartRoom).outcome != CartStore::Added::Ok) {
                            ++failures;
                            continue;
                        }
                        StayForm f = formFor(bookNo);
                        // Customers 1 to 3 are shared, two desks each, so the guest balances see
                        // concurrent updates.
                        f.customerId = QString::number(1 + d % 3);
                        f.paymentType = "Cash Payment";
                        f.headCode = "1020101";
                        // Amounts are distinct per stay: desk 2's second stay pays 121, and the
                        // twelve amounts run from 100 to 151.
                        f.paid = QString::number(100 + d * 10 + t);
                        if (!StaySaves(c).saveDirectCheckIn(f).saved()) {
                            ++failures;
                            continue;
                        }
                        // Each checked-in stay must reopen as exactly one line before it is
                        // checked out with the same form.
                        if (CartStore(c).copyStoredLines(bookNo) != 1 || !StayChanges(c).checkOut(f).saved()) {
                            ++failures;
                            continue;
                        }
                        ++checkedOut;
                    }
                });
            });
        }
        for (std::thread &t : desks)
            t.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(checkedOut.load(), kDesks * 2);
        // Everything posted to the cash head must equal the cash paid by the closed stays at the
        // fixed clock moment.
        const qint64 postedCash = db->number("SELECT SUM(amount) FROM ledger_posting WHERE headcode = '1020101'");
        QCOMPARE(postedCash, db->number("SELECT SUM(paymentamount) FROM tbl_guestpayments P JOIN booked_info I "
                                        "ON I.bookedid = P.bookedid WHERE I.bookingstatus = '5' AND I.date_time IS NOT NULL "
                                        "AND P.paydate = '2026-12-12 11:00:00'"));
        QCOMPARE(balance("1020101"), cashBefore + postedCash);
        QCOMPARE(balance("30301"), revenueBefore - postedCash);
        // The LEFT JOIN and COALESCE give 0 for a customer with no postings. Every customer's
        // balance must then equal the sum of its ledger rows.
        q.exec("SELECT C.customerid, C.balance, COALESCE(SUM(L.amount), 0) FROM customerinfo C LEFT JOIN ledger_posting L "
               "ON L.customerid = C.customerid GROUP BY C.customerid, C.balance");
        while (q.next())
            QCOMPARE(q.value(1).toLongLong(), q.value(2).toLongLong());
    }

    // A desk that opens a reservation from a list read before another desk cancelled it or
    // checked it in: the stale stay copies nothing, deletes none of its lines and releases no
    // room that is somebody else's by now.
    void staleOpenOfAStayTouchesNothing_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("cancelled meanwhile, its room sold again") << true;
        QTest::newRow("checked in meanwhile") << false;
    }
    void staleOpenOfAStayTouchesNothing()
    {
        QFETCH(bool, cancelled);
        // A second desk with its own named connection, opened on the main thread.
        QSqlDatabase other = Connection::openSeparate(QStringLiteral("otherDesk"));
        QVERIFY(other.isOpen());
        CartLine l;
        l.roomId = "2";
        l.idBreak = "0";
        l.adults = "2";
        l.children = "0";
        l.totalPrice = "1200000";
        if (cancelled) {
            QCOMPARE(openStay("00000006"), 1);
            QVERIFY(StayChanges(other).cancelReservation("00000006", "Ayu").saved());
            // The other desk's cancellation frees room 208 ("1").
            QCOMPARE(status(16), QStringLiteral("1"));
            // Room 208 goes to a new stay on the other desk.
            l.bookNo = BookingNumbers::next(other);
            l.raid = "16";
            l.roomNo = "208";
            // The other desk then sells room 208 again, so raid 16 is held by that new booking.
            QCOMPARE(CartStore(other).addLine(l, CartStore::Hold::EveryCartRoom).outcome, CartStore::Added::Ok);
            // A re-open of the cancelled booking copies nothing.
            QCOMPARE(openStay("00000006"), 0);   // nothing of the cancelled stay comes back
        } else {
            // Opens the reservation and adds room 202 to this desk's cart.
            QCOMPARE(openStay("00000006"), 1);
            l.bookNo = "00000006";
            l.raid = "10";
            l.roomNo = "202";
            QCOMPARE(CartStore(Connection::db2()).addLine(l, CartStore::Hold::EveryCartRoom).outcome, CartStore::Added::Ok);
            // Flips the booking and its room 208 to "4" directly, as if another desk had checked
            // the guest in.
            QVERIFY(db->exec("UPDATE booked_info SET bookingstatus = '4' WHERE bookedid = 6"));
            QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status = '4' WHERE roomassignid = 16"));
        }
        const CartStore::RemoveResult removed = CartStore(Connection::db2()).removeBookingLine("00000006", 7);
        QCOMPARE(removed.outcome, CartStore::Removed::NoSuchLine);
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_room WHERE bookedid = '00000006'"), qint64(1));
        // Room 208 keeps the state the other desk gave it: held by the new sale, or in use by the
        // check-in.
        QCOMPARE(status(16), cancelled ? QStringLiteral("2") : QStringLiteral("4"));
        other.close();
    }

    // ---- through the real screen ----------------------------------------------------------------

    // What each finishing button does in each workflow it can be reached in, when the clerk
    // declines or there is nothing to store: messages shown, nothing stored, where the screen is.
    void buttonDispatch_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("button");
        // Answers are queued into the dialog recorder in order, one for each question the click is
        // expected to ask.
        QTest::addColumn<QList<bool>>("answers");
        // Every message and question shown during the click, in order.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("modeAfter");
        // Only the move row stores anything: saving a move with nothing moved still reports
        // success and returns to the in-house view. Its checksums are therefore not compared.
        QTest::addColumn<bool>("stores");
        const QList<bool> no{false};
        QTest::newRow("walk-in, empty cart") << Caption::DirectCheckIn << "B_CheckIn" << QList<bool>() << QStringList()
                                             << Caption::DirectCheckIn << false;
        QTest::newRow("check-in button in the in-house view") << Caption::ViewCheckin << "B_CheckIn" << QList<bool>()
                                                              << QStringList() << Caption::ViewCheckin << false;
        QTest::newRow("save button in the arrival view") << Caption::BookedCheckIn << "B_Save" << QList<bool>()
                                                         << QStringList() << Caption::BookedCheckIn << false;
        QTest::newRow("reservation change declined") << Caption::BookedUpdate << "B_Save" << no
                                                     << QStringList{"Are Update Booking Data ?"} << Caption::BookedUpdate
                                                     << false;
        QTest::newRow("cancellation declined") << Caption::BookedCheckIn << "B_Cancel" << no
                                               << QStringList{"are you sure Booking Number 00000006 to Cancel Booked?"}
                                               << Caption::BookedCheckIn << false;
        QTest::newRow("extension declined") << Caption::ExtendRooms << "B_CheckIn" << no
                                            << QStringList{"Are Ekstend Room ?"} << Caption::ExtendRooms << false;
        QTest::newRow("move saved with nothing moved") << Caption::MoveRooms << "B_Save" << QList<bool>()
                                                       << QStringList{"Move Room Success"} << Caption::ViewCheckin << true;
        QTest::newRow("print from the in-house view") << Caption::ViewCheckin << "B_Cetak" << QList<bool>()
                                                      << QStringList() << Caption::RegistrationCard << false;
    }
    void buttonDispatch()
    {
        QFETCH(QString, mode);
        QFETCH(QString, button);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, texts);
        QFETCH(QString, modeAfter);
        QFETCH(bool, stores);
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        // A walk-in starts from an empty screen. The other modes open a stored booking and then
        // click through to the workflow.
        if (mode == Caption::DirectCheckIn) {
            w.setMode(Caption::DirectCheckIn);
            b->Run_Checkin();
        } else {
            const bool reservation = mode == Caption::BookedCheckIn || mode == Caption::BookedUpdate;
            openStored(b, reservation ? "00000006" : "00000002", reservation);
            // B_Update leads to BookedUpdate for a reservation and to MoveRooms for a stay in the
            // house.
            if (mode == Caption::BookedUpdate || mode == Caption::MoveRooms)
                TestScreens::click(b->B_Update);
            else if (mode == Caption::ExtendRooms)
                TestScreens::click(b->B_Ekstend);
        }
        QVERIFY(w.isMode(mode));
        auto *target = TestScreens::child<QPushButton>(b, qPrintable(button));
        QVERIFY(target);
        // The button's frame as a recalculation or the workflow would offer it.
        if (QWidget *frame = target->parentWidget())
            frame->show();
        const QString before = allChecksums();
        dialogs.clear();
        for (bool a : answers)
            dialogs.answer(a);
        TestScreens::click(target);
        // A question for which no answer was queued is recorded as unexpected.
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
        QCOMPARE(dialogs.texts(), texts);
        QVERIFY(w.isMode(modeAfter));
        // For printing, the check is only that the booking's cart is left empty; the checksums are
        // not compared.
        if (button == "B_Cetak")
            QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp WHERE bookedid = '00000002'"), qint64(0));
        else if (!stores)
            QCOMPARE(allChecksums(), before);
    }

    void checkOutThroughTheScreen()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        // Opens the in-house stay 00000002 and goes to check-out through B_Payment.
        openStored(b, "00000002", false);
        TestScreens::click(b->B_Payment);
        QVERIFY(w.isMode(Caption::CheckOut));
        // Paying the full Rp 1,200,000.00 in cash reveals the check-out frame.
        Desk::pay(b, "Cash Payment", "Rp 1,200,000.00");
        QVERIFY(b->Fr_BCheckout->isVisible());
        dialogs.clear();
        dialogs.answer(true);
        // One confirmation is queued. The full payment asks nothing more, and check-out ends on
        // the registration card with the print screen shown.
        TestScreens::click(b->B_Checkout);
        QCOMPARE(dialogs.texts(), (QStringList{"Are you sure Check Out Room", "Check Out Sucess"}));
        QVERIFY(w.isMode(Caption::RegistrationCard));
        QVERIFY(w.vlPrint->isVisible());
        QCOMPARE(db->text("SELECT CONCAT_WS('|', bookingstatus, isSeen, paid_amount) FROM booked_info WHERE bookedid = 2"),
                 QStringLiteral("5|0|1200000"));
        // The screen stores charge 0, and days as whatever L_Hari shows.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', charge, days) FROM tbl_postedbills WHERE bookedid = 2"),
                 QStringLiteral("0|") + b->L_Hari->text());
        // The cash payment lands on head 1020101, not on the bank head used in the form-level
        // tests.
        QCOMPARE(balance("1020101"), 25000000 + 1200000);
        QCOMPARE(status(9), QStringLiteral("3"));
    }

    void pendingCheckOutAsksAndStoresNothing_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void pendingCheckOutAsksAndStoresNothing()
    {
        QFETCH(bool, yes);
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        openStored(b, "00000002", false);
        TestScreens::click(b->B_Payment);
        // Pays Rp 100.00, less than the total, which makes the check-out ask whether to leave the
        // payment pending.
        Desk::pay(b, "Cash Payment", "Rp 100.00");
        // The frame is shown directly, so B_Checkout can be clicked after the partial payment.
        b->Fr_BCheckout->show();
        const QString before = allChecksums();
        dialogs.clear();
        dialogs.answer(true);
        dialogs.answer(yes);
        // Whichever answer is given to the pending question, nothing is stored.
        TestScreens::click(b->B_Checkout);
        QCOMPARE(dialogs.texts(), (QStringList{"Are you sure Check Out Room", "Are you sure Payment Status Pending"}));
        QCOMPARE(allChecksums(), before);
        // On "Yes" the frame stays visible. On "No" it is hidden, and focus returns to the payment
        // field T_Bayar.
        QCOMPARE(b->Fr_BCheckout->isVisible(), yes);
        if (!yes)
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b->T_Bayar));
    }

    void moveThroughTheScreen()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        openStored(b, "00000002", false);
        TestScreens::click(b->B_Update);
        QVERIFY(w.isMode(Caption::MoveRooms));
        b->Db_Room_DblClick(gridRowOfKey(b, 2));
        chooseRoom(b, 5, "105");
        dialogs.clear();
        dialogs.answer(true);
        // Confirming the move changes the cart line and reveals the save frame. The save itself
        // asks nothing.
        TestScreens::click(b->B_RefRoom);
        QCOMPARE(dialogs.texts(), (QStringList{"Are You Sure Room No. 201 Move to 105 ?", "Room Successfully Move to New Room"}));
        QVERIFY(b->Fr_BSave->isVisible());
        dialogs.clear();
        TestScreens::click(b->B_Save);
        QCOMPARE(dialogs.texts(), QStringList{"Move Room Success"});
        QVERIFY(w.isMode(Caption::ViewCheckin));
        // As at the form level: 201 becomes "3" and 105 becomes "4".
        QCOMPARE(rooms({9, 5}), QStringLiteral("34"));
        QCOMPARE(db->text("SELECT room_no FROM booked_info WHERE bookedid = 2"), QStringLiteral("105"));
    }

    void reservationChangeAndCancelThroughTheScreen()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        openStored(b, "00000006", true);
        TestScreens::click(b->B_Update);
        QVERIFY(w.isMode(Caption::BookedUpdate));
        b->Db_Room_DblClick(gridRowOfKey(b, 7));
        QVERIFY(w.isMode(Caption::BookedUpdateEditRoom));
        chooseRoom(b, 10, "202");
        // Empties the breakfast choice, so the screen first asks whether to go without breakfast.
        // The answers are queued in the order the questions come.
        b->T_Service->empty();
        dialogs.clear();
        dialogs.answer(true);   // without breakfast
        dialogs.answer(true);   // move 208 to 202
        TestScreens::click(b->B_RefRoom);
        QCOMPARE(dialogs.texts(), (QStringList{"Are you Sure Customer Check In without Breakfast??",
                                               "Are You Sure Room No. 208 Move to 202 ?",
                                               "Room Successfully Update Booking List"}));
        QVERIFY(w.isMode(Caption::BookedUpdate));
        QVERIFY(b->Fr_BSave->isVisible());
        dialogs.clear();
        dialogs.answer(true);
        TestScreens::click(b->B_Save);
        QCOMPARE(dialogs.texts(), (QStringList{"Are Update Booking Data ?", "Update Booking Success"}));
        // After the save, the screen is back in BookedCheckIn with B_Close enabled.
        QVERIFY(w.isMode(Caption::BookedCheckIn));
        QVERIFY(b->B_Close->isEnabled());
        // The old room 208 is freed ("1") and 202 is held ("2").
        QCOMPARE(rooms({16, 10}), QStringLiteral("12"));
        QCOMPARE(db->text("SELECT room_no FROM booked_room WHERE bookedid = '00000006'"), QStringLiteral("202"));

        dialogs.clear();
        dialogs.answer(true);
        // The cancel frame is shown so its button can be clicked.
        b->Fr_BCancel->show();
        TestScreens::click(b->B_Cancel);
        QCOMPARE(dialogs.texts(), (QStringList{"are you sure Booking Number 00000006 to Cancel Booked?",
                                               "Booking Number : 00000006 Canceled Booked"}));
        QVERIFY(w.vlBookingList->isVisible());
        QCOMPARE(db->text("SELECT bookingstatus FROM booked_info WHERE bookedid = 6"), QStringLiteral("2"));
        // The cancellation frees room 202, the room the change moved the reservation into.
        QCOMPARE(status(10), QStringLiteral("1"));
    }

    void extensionThroughTheScreen()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        openStored(b, "00000002", false);
        TestScreens::click(b->B_Ekstend);
        QVERIFY(w.isMode(Caption::ExtendRooms));
        // Fills T_Day, picks the "Days" unit, sets 2 and recalculates. B_Ref must then produce an
        // extended departure in L_CheckOutEks.
        b->T_Day_DropDown();
        b->T_Day->setCurrentIndex(b->T_Day->findText("Days"));
        b->T_Day_Click();
        b->Sel_Eks->setValue(2);
        TestScreens::click(b->B_Ref);
        QVERIFY2(!b->L_CheckOutEks->text().isEmpty(), "no extended departure worked out");
        b->Db_Room_DblClick(gridRowOfKey(b, 2));
        dialogs.clear();
        dialogs.answer(true);
        TestScreens::click(b->B_RefRoom);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
        QCOMPARE(dialogs.texts().value(0), QStringLiteral("Are You Sure Room No. 201 Ekstend Room 2Days ?"));
        QCOMPARE(dialogs.texts().value(1), QStringLiteral("Room Ekstend Successfully to 2Days"));
        // The departure is captured before paying, so it can be compared with the stored
        // checkoutdate in the label's dd-mm-yyyy format.
        const QString extended = b->L_CheckOutEks->text();
        // Pays exactly the total the screen shows, which reveals the check-in frame used to finish
        // the extension.
        Desk::pay(b, "Cash Payment", b->T_TotNom->text());
        QVERIFY(b->Fr_BCheckin->isVisible());
        dialogs.clear();
        dialogs.answer(true);
        TestScreens::click(b->B_CheckIn);
        QCOMPARE(dialogs.texts(), (QStringList{"Are Ekstend Room ?", "ekstend Room Success"}));
        QVERIFY(w.isMode(Caption::ViewCheckin));
        QCOMPARE(db->text("SELECT DATE_FORMAT(checkoutdate, '%d-%m-%Y %H:%i:%s') FROM booked_info WHERE bookedid = 2"),
                 extended);
        // The extension keeps the stay's own invoice number.
        QCOMPARE(db->text("SELECT invoice FROM tbl_guestpayments WHERE bookedid = 2"), QStringLiteral("000002"));
    }
};

// With Qt Widgets linked, QTEST_MAIN creates a QApplication, which the screen tests need for their
// widgets and focus checks.
QTEST_MAIN(TestChanges)
#include "test_changes.moc"

// Storing stays against the real server: the reservation, the walk-in check-in and the arrival of
// a reservation, widget-free and through the real stay screen; their payment rows and invoice
// numbers; a save that fails at its last statement; refusals; and several workstations saving
// over the same few rooms at once.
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
#include "stay/staysaves.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

namespace {

// Tables checksummed together by allChecksums; when none of their checksums changes between two
// calls, the code in between stored nothing in any of them.
const QString kAllTables = QStringLiteral(
    "booked_info, booked_details, booked_room, booked_temp, tbl_guestpayments, tbl_roomnofloorassign, "
    "tbl_openingbalance, customerinfo, ledger_posting");

// Ready rooms of the demo hotel: raid -> room number.
struct Room {
    // Key of the room in tbl_roomnofloorassign: status() looks a room up by roomassignid equal to
    // this value, and the cart line carries it as raid.
    int raid;
    const char *no;
    // Kind of room, 1, 2 or 3: addRoom shows it as Standard, Superior or Deluxe, and cartLine
    // stores it as the line's roomId.
    int type;
};
// Twelve rooms: workstationsSavingAtOnce expects exactly this many stays to be saved, so a room
// added here changes that count. kRooms[0] and kRooms[1], rooms 102 and 103, make up the two-line
// cart.
const Room kRooms[] = {{2, "102", 1}, {3, "103", 1}, {5, "105", 1}, {7, "107", 1}, {8, "108", 1},
                       {10, "202", 2}, {11, "203", 2}, {13, "205", 2}, {15, "207", 2}, {17, "301", 3},
                       {19, "303", 3}, {21, "305", 3}};

// Builds one cart line for a room over the same fixed stay for every test; priceRoom and
// totalPrice both take the given total, and idBreak is always "0".
CartLine cartLine(const QString &bookNo, const Room &room, const QString &adults, const QString &children,
                  const QString &total)
{
    CartLine l;
    l.bookNo = bookNo;
    l.raid = QString::number(room.raid);
    l.checkin = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    l.checkout = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
    l.roomId = QString::number(room.type);
    l.idBreak = QStringLiteral("0");
    l.roomNo = QString::fromLatin1(room.no);
    l.adults = adults;
    l.children = children;
    l.priceRoom = total;
    l.totalPrice = total;
    return l;
}

// A stay form for the given booking number, all other fields fixed. The guest name holds single
// quotes, so the stored full_guest_name shows they survive the writes; total and paid are 850, the
// sum of the two-line cart's 500 and 350; now is the stamp later read back as date_time and
// paydate.
StayForm form(const QString &bookNo)
{
    StayForm f;
    f.bookNo = bookNo;
    f.customerId = QStringLiteral("7");
    f.guestName = QStringLiteral("Ms Dewi 'Anggraini'");
    f.arrival = QDateTime(QDate(2026, 12, 12), QTime(14, 0));
    f.departure = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
    f.total = QStringLiteral("850");
    f.paid = QStringLiteral("850");
    f.discount = QStringLiteral("0");
    f.paymentType = QStringLiteral("Cash Payment");
    f.bankName = QStringLiteral("Bank Mandiri");
    f.note = QStringLiteral("late arrival");
    f.remarks = QStringLiteral("quiet room");
    f.userName = QStringLiteral("Ayu");
    f.now = QDateTime(QDate(2026, 12, 12), QTime(10, 5, 7));
    return f;
}

}

// Every test starts from init: database reset, clock fixed, second connection open. The helpers
// below fill carts, break and restore the cart-emptying statement, and drive the stay screen.
class TestSaves : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;

    // Runs CHECKSUM TABLE over every listed table on the admin connection and joins the rows as
    // name=checksum; pairs of these strings are compared to prove a refused or failed save changed
    // nothing.
    QString allChecksums()
    {
        QSqlQuery q(db->admin());
        q.exec(QStringLiteral("CHECKSUM TABLE ") + kAllTables);
        QString s;
        while (q.next())
            s += q.value(0).toString() + '=' + q.value(1).toString() + ';';
        return s;
    }
    // Room state as stored: tests expect "4" after a check-in and "2" while a reservation holds
    // the room.
    QString status(int raid)
    {
        return db->text(QStringLiteral("SELECT status FROM tbl_roomnofloorassign WHERE roomassignid = ?"), {raid});
    }
    // A two-line cart: 2 adults and 1 child for 500, then 1 adult for 350.
    QString twoLineCart()
    {
        // Draws a fresh booking number on the second connection; both cart lines share it.
        const QString bookNo = BookingNumbers::next(Connection::db2());
        CartStore cart(Connection::db2());
        // Room 102 for 2 adults and 1 child at 500, room 103 for 1 adult at 350; together they
        // match the form's 850.
        for (const CartLine &l : {cartLine(bookNo, kRooms[0], "2", "1", "500"), cartLine(bookNo, kRooms[1], "1", "0", "350")}) {
            const CartStore::AddResult r = cart.addLine(l, CartStore::Hold::EveryCartRoom);
            // A refused line only warns, so the test then sees a cart with fewer lines and fails
            // at its own checks.
            if (r.outcome != CartStore::Added::Ok)
                qWarning("cart line refused: %s", qPrintable(r.error));
        }
        return bookNo;
    }
    void failLastStatement()
    {
        // A trigger that raises SQLSTATE 45000 before any delete from booked_temp, so the
        // statement that empties the cart, the last of each save, fails with this message until
        // restoreLastStatement drops it.
        QVERIFY(db->exec(QStringLiteral(
            "CREATE TRIGGER cart_clear_fails BEFORE DELETE ON booked_temp FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'the cart can not be emptied'")));
    }
    // IF EXISTS lets this run even when the trigger was never made or is already gone.
    void restoreLastStatement() { QVERIFY(db->exec(QStringLiteral("DROP TRIGGER IF EXISTS cart_clear_fails"))); }

    // ---- the real screen -------------------------------------------------------------------
    static void signIn(Velmora &w, bool admin)
    {
        // The role decides booked_from on the stored stay: "0" for an administrator, "1" for a
        // clerk, as the checks below expect.
        Desk::openStayScreenAs(w, QStringLiteral("Ayu"), admin ? Desk::Role::Administrator : Desk::Role::Clerk);
    }
    // Adds a ready room through the room inputs and the add button (its question answered Yes).
    static void addRoom(Dialogs::Recorder &dialogs, VL_Booking *b, const Room &room, int total)
    {
        // Type 1 shows as Standard, 2 as Superior, anything else as Deluxe, each with its type
        // number.
        b->T_TypeR->setOnly(room.type == 1 ? "Standard" : room.type == 2 ? "Superior" : "Deluxe", room.type);
        b->L_RoomId->setText(QString::number(room.type));
        b->T_NoR->setOnly(QString::fromLatin1(room.no), room.raid);
        b->L_RoomAssignId->setText(QString::number(room.raid));
        b->T_Adul->setText("2");
        b->T_Chil->setText("0");
        // Price and total go in as currency text, the way the screen shows money.
        b->T_HargaR->setText(FormatCurrencyIDR(total));
        b->L_Idbreak->setText("0");
        b->T_BreakPrice->clear();
        b->T_TotalR->setText(FormatCurrencyIDR(total));
        // The button is shown before it is clicked, as the frames are below, so the click reaches
        // it.
        b->B_AddRoom->show();
        // The answer is queued before the click so the add question gets Yes without a real
        // dialog.
        dialogs.answer(true);
        TestScreens::click(b->B_AddRoom);
    }

private slots:
    void initTestCase()
    {
        // One test database for the whole case; a failure to create it stops the case with the
        // database's own error.
        db = new TestDatabase(QStringLiteral("saves"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
    }
    void cleanupTestCase()
    {
        // Hands the clock a null QDateTime once all tests that ran on a fixed time are done.
        Clock::setNow(QDateTime());
        delete programs;
        delete db;
    }
    void init()
    {
        // Fixed clock on the day the form's stay begins, set before the reset so every test sees
        // the same time.
        Clock::setNow(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // Reset before each test, so numbers such as booking 00000006 and invoice 000006 come out
        // the same in every test.
        QVERIFY(db->reset(true));
        // StaySaves, CartStore and the screen all work through this second connection.
        QVERIFY(Connection::OpenConnection2());
    }

    // ---- numbers and texts ---------------------------------------------------------------

    void invoiceNumbers_data()
    {
        // The largest invoice already stored, as text, and the invoice expected to follow it.
        QTest::addColumn<QString>("largest");
        QTest::addColumn<QString>("next");
        // No invoice yet: the series starts at 000001.
        QTest::newRow("first ever") << "" << "000001";
        QTest::newRow("continues") << "000041" << "000042";
        // Only the last six characters count: INV000041 reads as 41, so the next is 000042.
        QTest::newRow("reads the last six of a longer text") << "INV000041" << "000042";
        // Six characters that are no number read as nothing, so the series starts again at 000001.
        QTest::newRow("unreadable reads as nothing") << "ABCDEF" << "000001";
        // Past six digits the series goes on instead of drawing a 000000 taken again and again.
        QTest::newRow("after 999999") << "999999" << "1000000";
        // Seven digits are read whole: 1000000 plus one is 1000001, no padding needed.
        QTest::newRow("seven digits") << "1000000" << "1000001";
    }
    void invoiceNumbers()
    {
        QFETCH(QString, largest);
        QFETCH(QString, next);
        // Checks the program's own rule against each row above.
        QCOMPARE(Ledger::followingInvoice(largest), next);
    }

    // The saves draw the number on the server, in the batch that writes the payment: the same
    // number as followingInvoice, for the payment and its claim.
    void invoiceNumbersDrawnOnTheServer_data() { invoiceNumbers_data(); }
    void invoiceNumbersDrawnOnTheServer()
    {
        QFETCH(QString, largest);
        QFETCH(QString, next);
        // Empties payments and invoice claims, so the single row seeded below is the largest
        // invoice the draw can see.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_guestpayments")));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM invoice_claim")));
        // The "first ever" row seeds nothing and leaves both tables empty.
        if (!largest.isEmpty())
            QVERIFY(db->exec(QStringLiteral("INSERT INTO tbl_guestpayments(bookedid,invoice) VALUES (901,?)"), {largest}));
        // Reopens the second connection after the deletes above, so the batch below runs on it
        // through Connection::db2().
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        // The payment below is built with an empty booked id and is then looked up under 902, so
        // within the batch the statements take the id from this session variable, which must be
        // set first.
        QList<Sql::Statement> writes{{QStringLiteral("SET @velmora_bookedid = 902"), {}}};
        writes += Ledger::guestPaymentStatements({QString(), QStringLiteral("Cash Payment"), QStringLiteral("1000"),
                                                  QStringLiteral("Cash"), QDateTime::currentDateTime()},
                                                 QStringLiteral("1"));
        // The variable and the payment statements run as one batch inside one transaction; the
        // transaction commits only when the batch reports ok.
        QVERIFY(Sql::transaction(c, [&] { return Sql::batch(c, writes).ok; }));
        // The payment row carries the drawn number.
        QCOMPARE(db->text(QStringLiteral("SELECT invoice FROM tbl_guestpayments WHERE bookedid = 902")), next);
        // invoice_claim holds exactly one claim, with that same number.
        QCOMPARE(db->text(QStringLiteral("SELECT GROUP_CONCAT(invoice) FROM invoice_claim")), next);
    }

    // As text 999999 sorts after 1000000: the draw also reads the newest payment's invoice.
    void invoiceDrawGoesPastSixDigits()
    {
        // Two payments whose invoices are 999998 and 999999; the first draw must give 1000000.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_guestpayments")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO tbl_guestpayments(bookedid,invoice) VALUES (901,'999998'), (902,'999999')")));
        // Reopens the second connection after the seeding, so both saves below run on it.
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        QStringList drawn;
        // Two separate saves, each in its own transaction, so the second must read the 1000000 the
        // first stored, although 999999 sorts after it as text.
        for (const char *bookedId : {"903", "904"}) {
            Ledger::PaymentOutcome paid;
            QVERIFY(Sql::transaction(c, [&] {
                paid = Ledger::saveGuestPayment(c, {QString::fromLatin1(bookedId), QStringLiteral("Cash Payment"),
                                                    QStringLiteral("1000"), QStringLiteral("Cash"), QDateTime::currentDateTime()});
                return paid.ok;
            }));
            drawn << paid.invoice;
        }
        // 1000000 and then 1000001; reading only the text maximum would draw 1000000 both times.
        QCOMPARE(drawn, (QStringList{"1000000", "1000001"}));
    }

    // ---- new stays ------------------------------------------------------------------------

    // The reservation and the walk-in store the same header from the same cart and differ in
    // status, details, payment and room states.
    void newStayIsStoredWhole_data()
    {
        // checkIn picks the walk-in save over the reservation; admin decides booked_from.
        QTest::addColumn<bool>("checkIn");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("paymentType");
        // What the payment row's details column must hold: "Cash" for cash, the bank name for a
        // transfer, nothing for a reservation, which writes no payment.
        QTest::addColumn<QString>("details");
        QTest::newRow("reservation by a clerk") << false << false << "Cash Payment" << "";
        QTest::newRow("walk-in by an administrator, cash") << true << true << "Cash Payment" << "Cash";
        QTest::newRow("walk-in by a clerk, bank") << true << false << "Bank Transfer" << "Bank Mandiri";
    }
    void newStayIsStoredWhole()
    {
        QFETCH(bool, checkIn);
        QFETCH(bool, admin);
        QFETCH(QString, paymentType);
        QFETCH(QString, details);
        const QString bookNo = twoLineCart();
        // The cart keys are read before the save because the save deletes the cart rows;
        // booked_room must end up with the same keys.
        const QString keys = db->text("SELECT GROUP_CONCAT(booktempid ORDER BY booktempid) FROM booked_temp WHERE bookedid = ?",
                                      {bookNo});
        StayForm f = form(bookNo);
        f.admin = admin;
        f.paymentType = paymentType;
        StaySaves saves(Connection::db2());
        // Both saves take the same form and the same cart; only the kind of stay differs.
        const SaveOutcome out = checkIn ? saves.saveDirectCheckIn(f) : saves.saveReservation(f);
        QVERIFY2(out.saved(), qPrintable(out.error));

        // The returned booked id is the row stored under the form's booking number.
        QCOMPARE(out.bookedId, db->text("SELECT bookedid FROM booked_info WHERE booking_number = ?", {bookNo}));
        // Per-room values are joined with commas in cart order, 102,103 with 2,1 adults and rates
        // 500,350; status is 4 for a walk-in and 0 for a reservation; coments is the kind of stay
        // plus "From" and the user name. Check-in and check-out times come from the form, not the
        // cart, so arrival reads 14:00 rather than the cart's 10:00.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', room_no, nuofpeople, children, total_room, roomrate, roomid, bookingstatus, "
                          "isSeen, full_guest_name, coments, checkindate, checkoutdate, cutomerid, total_price, paid_amount, "
                          "date_time) FROM booked_info WHERE bookedid = ?", {out.bookedId}),
                 QStringLiteral("102,103|2,1|1,0|2|500,350|1,1|%1|1|Ms Dewi 'Anggraini'|%2 From Ayu|2026-12-12 14:00:00|"
                                "2026-12-14 12:00:00|7|850|850|2026-12-12 10:05:07")
                     .arg(checkIn ? "4" : "0", checkIn ? "Check In" : "Booking"));
        // A reservation leaves the amounts to the table's own default: '0' in a table this program
        // made, empty (NULL) in a hotel's older one.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', payment_method, COALESCE(advance_amount, '0'), COALESCE(discountamount, '0'), "
                          "advance_remarks, remarks, booked_from) FROM booked_details WHERE bookedid = ?", {out.bookedId}),
                 QStringLiteral("%1|%2|0|late arrival|quiet room|%3")
                     .arg(paymentType, checkIn ? "850" : "0", admin ? "0" : "1"));
        // The stored lines keep their cart keys; the cart is gone.
        QCOMPARE(db->text("SELECT GROUP_CONCAT(booktempid ORDER BY booktempid) FROM booked_room WHERE bookedid = ?", {bookNo}),
                 keys);
        // No cart rows are left under the booking number.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp WHERE bookedid = ?", {bookNo}), qint64(0));
        // Both rooms change together: "4" after a walk-in, "2" while a reservation holds them.
        const QString held = checkIn ? "4" : "2";
        QCOMPARE(status(kRooms[0].raid) + status(kRooms[1].raid), held + held);
        if (checkIn) {
            // With the reset demo data the draw gives 000006; arrivalOfReservation expects the
            // same number for its own first payment.
            QCOMPARE(out.invoice, QStringLiteral("000006"));
            // book_type is 0, and paydate is the form's now, the same stamp as date_time.
            QCOMPARE(db->text("SELECT CONCAT_WS('|', invoice, paymenttype, paymentamount, details, book_type, paydate) "
                              "FROM tbl_guestpayments WHERE bookedid = ?", {out.bookedId}),
                     QStringLiteral("000006|%1|850|%2|0|2026-12-12 10:05:07").arg(paymentType, details));
        } else {
            // A reservation returns no invoice and writes no payment row.
            QVERIFY(out.invoice.isEmpty());
            QCOMPARE(db->number("SELECT COUNT(*) FROM tbl_guestpayments WHERE bookedid = ?", {out.bookedId}), qint64(0));
        }

        // The stay screen opens the stored stay from its list and reads back what was saved; the
        // same number is no stay of the other kind.
        const StoredStay back = checkIn ? StayStore::stayInHouse(bookNo) : StayStore::reservation(bookNo);
        // ok means the read ran; found means a stay of that kind exists under the number.
        QVERIFY2(back.ok, qPrintable(back.error));
        QVERIFY(back.found);
        QCOMPARE(back.bookedId, out.bookedId);
        // Arrival and departure read back exactly as the form gave them.
        QCOMPARE(back.checkIn, f.arrival);
        QCOMPARE(back.checkOut, f.departure);
        // Name and phone are read from customerinfo for customer 7, not taken from the form's
        // guest name.
        QCOMPARE(QStringList({back.remarks, back.note, back.customerId, back.guestName, back.guestPhone}),
                 QStringList({"quiet room", "late arrival", "7",
                              db->text("SELECT firstname FROM customerinfo WHERE customerid = 7"),
                              db->text("SELECT cust_phone FROM customerinfo WHERE customerid = 7")}));
        // Amounts come back as numbers: 850 total and 850 paid.
        QCOMPARE(back.total, 850.0);
        QCOMPARE(back.paid, 850.0);
        // Discount and payment fields are only compared for a walk-in, the only kind that writes a
        // payment.
        if (checkIn) {
            QCOMPARE(back.discount, 0.0);
            QCOMPARE(back.paymentType, paymentType);
            // The payment mode id is the payment_method row whose name equals the stored payment
            // type.
            QCOMPARE(back.paymentModeId,
                     db->text("SELECT payment_method_id FROM payment_method WHERE payment_method = ?", {paymentType}));
            QCOMPARE(back.bankName, details);
        }
        // A reservation is not found as a stay in house under the same number, and a walk-in is
        // not found as a reservation.
        const StoredStay other = checkIn ? StayStore::reservation(bookNo) : StayStore::stayInHouse(bookNo);
        QVERIFY2(other.ok, qPrintable(other.error));
        QVERIFY(!other.found);
        const Guest guest = StayStore::guest(QStringLiteral("7"));
        // hasOpenBooking only means something when openBookingRead says the open booking was
        // actually read.
        QVERIFY2(guest.ok && guest.openBookingRead, qPrintable(guest.error));
        QVERIFY(guest.found);
        // After either save, customer 7 has an open booking.
        QVERIFY(guest.hasOpenBooking);
    }

    // No cart lines are stored under 00000077: both saves report EmptyCart, and no checksummed
    // table changes.
    void emptyCartStoresNothing()
    {
        const QString before = allChecksums();
        StaySaves saves(Connection::db2());
        QCOMPARE(saves.saveReservation(form("00000077")).kind, SaveOutcome::Kind::EmptyCart);
        QCOMPARE(saves.saveDirectCheckIn(form("00000077")).kind, SaveOutcome::Kind::EmptyCart);
        QCOMPARE(allChecksums(), before);
    }

    // Another program stored a booking under the drawn number: the stay takes the next number,
    // cart lines and all, instead of failing on the unique key for ever.
    void numberTakenMeanwhileMovesToTheNext()
    {
        // Draws the number and fills the cart under it.
        const QString bookNo = twoLineCart();
        // Another row now holds the drawn number, stored with status 5.
        QVERIFY(db->exec("INSERT INTO booked_info(booking_number, bookingstatus) VALUES (?, '5')", {bookNo}));
        const SaveOutcome out = StaySaves(Connection::db2()).saveReservation(form(bookNo));
        QVERIFY2(out.saved(), qPrintable(out.error));
        // The stay is stored under a different number than the one drawn.
        QVERIFY(out.bookNo != bookNo);
        // Both cart lines moved with it to booked_room under the new number.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_room WHERE bookedid = ?", {out.bookNo}), qint64(2));
        // The stay under the new number is an ordinary reservation with status 0.
        QCOMPARE(db->text("SELECT bookingstatus FROM booked_info WHERE booking_number = ?", {out.bookNo}), QString("0"));
    }

    // ---- arrival of a reservation ------------------------------------------------------------

    void arrivalOfReservation()
    {
        // 00000006 holds room 208 (raid 16) for guest 6.
        QCOMPARE(CartStore(Connection::db2()).copyStoredLines("00000006"), 1);
        // Dates as reserved, kept to prove the arrival leaves them alone.
        const QString reservedDates = db->text("SELECT CONCAT_WS('|', checkindate, checkoutdate) FROM booked_info WHERE bookedid = 6");
        StayForm f = form("00000006");
        // Corporate, no bank, total 1200000, nothing paid and a discount of 100, unlike the cash
        // form of the walk-in tests.
        f.paymentType = QStringLiteral("Corporate");
        f.bankName.clear();
        f.total = "1200000";
        f.paid = "0";
        f.discount = "100";
        StaySaves saves(Connection::db2());
        // The arrival works on the existing reservation row, so it returns booked id 6 rather than
        // a new one.
        const SaveOutcome out = saves.saveBookedCheckIn(f);
        QVERIFY2(out.saved(), qPrintable(out.error));
        QCOMPARE(out.bookedId, QStringLiteral("6"));
        // Status moves to 4; total and paid come from the form; coments is "Check In From" and the
        // user name; the room stays 208.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', bookingstatus, total_price, paid_amount, coments, room_no) "
                          "FROM booked_info WHERE bookedid = 6"), QStringLiteral("4|1200000|0|Check In From Ayu|208"));
        // The reserved dates stay as they were booked.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', checkindate, checkoutdate) FROM booked_info WHERE bookedid = 6"),
                 reservedDates);
        // The discount of 100 is stored, the advance is 0 because nothing was paid, and
        // booked_from is 1 as in the clerk rows of newStayIsStoredWhole.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', payment_method, advance_amount, discountamount, booked_from) "
                          "FROM booked_details WHERE bookedid = 6"), QStringLiteral("Corporate|0|100|1"));
        // A payment row is written even for 0 paid; its details are empty because the form has no
        // bank.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', invoice, paymenttype, paymentamount, details) FROM tbl_guestpayments "
                          "WHERE bookedid = 6"), QStringLiteral("000006|Corporate|0|"));
        // Room 208, raid 16, is now checked in.
        QCOMPARE(status(16), QString("4"));
        // The one cart line copied from the reservation is stored as one booked_room line, and the
        // cart is empty.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_room WHERE bookedid = '00000006'"), qint64(1));
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp WHERE bookedid = '00000006'"), qint64(0));

        // A second workstation, or a second click, finds it checked in: nothing changes.
        const QString after = allChecksums();
        // The stay is no longer a reservation, so a repeated arrival is refused as NotReserved and
        // every checksum stays the same.
        QCOMPARE(saves.saveBookedCheckIn(f).kind, SaveOutcome::Kind::NotReserved);
        QCOMPARE(allChecksums(), after);
    }

    // A room held for the stay was given to somebody else meanwhile: the stay is not stored, and
    // the room is not taken from the other guest.
    void roomNoLongerHeldIsRefused_data()
    {
        // true for the arrival of reservation 00000006 in room 208; false for a walk-in of the
        // two-line cart.
        QTest::addColumn<bool>("arrival");
        QTest::newRow("walk-in") << false;
        QTest::newRow("arrival of a reservation") << true;
    }
    void roomNoLongerHeldIsRefused()
    {
        QFETCH(bool, arrival);
        QString bookNo = QStringLiteral("00000006");
        int raid = 16;
        // The arrival copies its stored line into the cart; the walk-in builds the two-line cart
        // and takes its second room, 103 with raid 3.
        if (arrival) {
            QCOMPARE(CartStore(Connection::db2()).copyStoredLines(bookNo), 1);
        } else {
            bookNo = twoLineCart();
            raid = kRooms[1].raid;
        }
        // The room is marked checked in, as if another stay had taken it since the cart was
        // filled.
        QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status = '4' WHERE roomassignid = ?", {raid}));
        // Checksums taken after the room was marked, so only the save's own changes would show.
        const QString before = allChecksums();
        StaySaves saves(Connection::db2());
        const SaveOutcome out = arrival ? saves.saveBookedCheckIn(form(bookNo)) : saves.saveDirectCheckIn(form(bookNo));
        // The refusal names the room that is no longer held: 103 for the walk-in, although 102,
        // the first line, is still free.
        QCOMPARE(out.kind, SaveOutcome::Kind::RoomNotHeld);
        QCOMPARE(out.room, arrival ? QStringLiteral("208") : QStringLiteral("103"));
        // The refused save writes nothing, including to the other guest's room.
        QCOMPARE(allChecksums(), before);
    }

    // ---- all or nothing ------------------------------------------------------------------------

    // The last statement of every save empties the cart; making it fail must leave no trace of
    // the rest, and the same save goes through once the fault is gone.
    void failureAtLastStatementLeavesNoTrace_data()
    {
        QTest::addColumn<int>("which");   // 0 reservation, 1 walk-in, 2 arrival
        QTest::newRow("reservation") << 0;
        QTest::newRow("walk-in") << 1;
        QTest::newRow("arrival of a reservation") << 2;
    }
    void failureAtLastStatementLeavesNoTrace()
    {
        QFETCH(int, which);
        // The arrival case uses reservation 00000006 with its line copied into the cart; the other
        // two fill a fresh two-line cart.
        const QString bookNo = which == 2 ? QStringLiteral("00000006") : twoLineCart();
        if (which == 2)
            QCOMPARE(CartStore(Connection::db2()).copyStoredLines(bookNo), 1);
        // The trigger goes in after the cart is filled, so only the save's final delete meets it.
        failLastStatement();
        const QString before = allChecksums();
        StaySaves saves(Connection::db2());
        // The same save with the same form, run once while the trigger fails and once after it is
        // dropped.
        auto save = [&] {
            return which == 0 ? saves.saveReservation(form(bookNo))
                : which == 1  ? saves.saveDirectCheckIn(form(bookNo))
                              : saves.saveBookedCheckIn(form(bookNo));
        };
        const SaveOutcome failed = save();
        // The save reports Failed with the trigger's own message and no booked id.
        QCOMPARE(failed.kind, SaveOutcome::Kind::Failed);
        QVERIFY2(failed.error.contains("the cart can not be emptied"), qPrintable(failed.error));
        QVERIFY(failed.bookedId.isEmpty());
        // Nothing done before the last statement remains: every table checksums as before.
        QCOMPARE(allChecksums(), before);
        restoreLastStatement();
        // With the trigger gone the same save goes through, so the failed try left nothing in its
        // way.
        QVERIFY(save().saved());
    }

    // ---- several workstations --------------------------------------------------------------

    // Eight desks keep selling the same twelve rooms, half as walk-ins, half as reservations, and
    // post payments to the accounts between their saves: every room ends in one stay only, no
    // number is handed out twice, and the accounts move by exactly what was posted.
    void workstationsSavingAtOnce()
    {
        // 8 desks with 12 tries each make 96 attempts at 12 rooms, so most attempts must be
        // refused.
        constexpr int kDesks = 8;
        constexpr int kTries = 12;
        // Balances of the two accounts before the run; the end checks expect 1020101 to rise and
        // 30301 to fall by exactly what was posted.
        const qint64 cashBefore = db->number("SELECT current_balance FROM tbl_openingbalance WHERE headcode = '1020101'");
        const qint64 revenueBefore = db->number("SELECT current_balance FROM tbl_openingbalance WHERE headcode = '30301'");
        // Atomic counters, since every desk thread updates them.
        std::atomic<int> saved{0}, walkIns{0}, refusedRooms{0}, failures{0};
        std::atomic<qint64> posted{0};
        // The error list is a plain QStringList, so each append is made under this mutex.
        std::mutex errorsLock;
        QStringList errors;
        // Each desk opens its connection, then waits here until all eight are ready, so the saves
        // really do overlap.
        std::latch ready(kDesks);
        std::vector<std::thread> desks;
        for (int d = 0; d < kDesks; ++d) {
            // Each thread gets its own connection named after its desk, since a Qt database
            // connection is used only from the thread that made it.
            desks.emplace_back([&, d] {
                const QString name = QStringLiteral("desk%1").arg(d);
                {
                    QSqlDatabase c = Connection::openSeparate(name);
                    ready.arrive_and_wait();
                    // A fixed seed per desk makes each desk's choice of rooms and amounts repeat
                    // from run to run.
                    QRandomGenerator rng(1000 + d);
                    // A desk whose connection did not open makes no tries.
                    for (int t = 0; t < kTries && c.isOpen(); ++t) {
                        const QString bookNo = BookingNumbers::next(c);
                        // A room picked at random from the twelve; another desk may already hold
                        // it.
                        const Room &room = kRooms[rng.bounded(int(std::size(kRooms)))];
                        const CartStore::AddResult added = CartStore(c).addLine(
                            cartLine(bookNo, room, "2", "0", "500"), CartStore::Hold::EveryCartRoom);
                        // A room already taken is counted as a refusal, not a failure, and the
                        // desk tries again with a new number.
                        if (added.outcome == CartStore::Added::RoomNotReady) {
                            ++refusedRooms;
                            continue;
                        }
                        // Any other refusal is counted as a failure.
                        if (added.outcome != CartStore::Added::Ok) {
                            ++failures;
                            continue;
                        }
                        // Walk-in or reservation alternates with d + t, so each desk does both
                        // kinds.
                        const bool walkIn = (d + t) % 2 == 0;
                        StayForm f = form(bookNo);
                        const SaveOutcome out = walkIn ? StaySaves(c).saveDirectCheckIn(f) : StaySaves(c).saveReservation(f);
                        // A failed save adds its error to the list shown if the test fails.
                        if (!out.saved()) {
                            ++failures;
                            std::lock_guard<std::mutex> g(errorsLock);
                            errors << out.error;
                            continue;
                        }
                        ++saved;
                        if (walkIn)
                            ++walkIns;
                        // bounded(9000) gives 0 to 8999, so each posting is between 1000 and 9999.
                        const qint64 amount = 1000 + rng.bounded(9000);
                        // Each posting runs in its own transaction and counts toward posted only
                        // once it commits.
                        if (Sql::transaction(c, [&] {
                                return Ledger::postToAccounts(c, "1020101", amount, out.bookedId, "test", f.now);
                            }))
                            posted += amount;
                        else
                            ++failures;
                    }
                    // The connection is closed and its QSqlDatabase released at the end of this
                    // block, before removeDatabase, which Qt expects to be called with no copy of
                    // the connection still in use.
                    c.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
        }
        // Every desk has finished before anything is checked.
        for (std::thread &t : desks)
            t.join();
        // Failures are checked first, with the collected errors as the message.
        QVERIFY2(failures == 0, qPrintable(errors.join("; ")));
        // Every room was sold exactly once across all desks, so saved equals the twelve rooms.
        QCOMPARE(saved.load(), int(std::size(kRooms)));   // every room sold exactly once
        // At least one add was refused because another desk held the room.
        QVERIFY(refusedRooms > 0);                       // the desks really did compete
        // No room held by two stays, and each room in the state its stay gives it.
        QCOMPARE(db->number("SELECT COUNT(*) FROM (SELECT raid FROM booked_room R JOIN booked_info I "
                            "ON I.booking_number = R.bookedid WHERE I.bookingstatus IN ('0','4') "
                            "GROUP BY raid HAVING COUNT(*) > 1) X"), qint64(0));
        // Only stays stamped with the form's time, that is this run's, are compared; each room
        // must be 4 under a walk-in and 2 under a reservation.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_room R JOIN booked_info I ON I.booking_number = R.bookedid "
                            "JOIN tbl_roomnofloorassign T ON T.roomassignid = R.raid WHERE I.date_time = '2026-12-12 10:05:07' "
                            "AND T.status <> IF(I.bookingstatus = '4', '4', '2')"), qint64(0));
        // Each payment row has its own invoice number.
        QCOMPARE(db->number("SELECT COUNT(DISTINCT invoice) FROM tbl_guestpayments"),
                 db->number("SELECT COUNT(*) FROM tbl_guestpayments"));
        // Only walk-ins write payments, so this run's payment rows equal the walk-in count.
        QCOMPARE(db->number("SELECT COUNT(*) FROM tbl_guestpayments P JOIN booked_info I ON I.bookedid = P.bookedid "
                            "WHERE I.date_time = '2026-12-12 10:05:07'"), qint64(walkIns.load()));
        // Every cart was emptied by its save.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp"), qint64(0));
        // Account 1020101 rose by the sum of committed postings.
        QCOMPARE(db->number("SELECT current_balance FROM tbl_openingbalance WHERE headcode = '1020101'"),
                 cashBefore + posted.load());
        // Account 30301 fell by the same sum.
        QCOMPARE(db->number("SELECT current_balance FROM tbl_openingbalance WHERE headcode = '30301'"),
                 revenueBefore - posted.load());
        // The posting rows for 1020101 add up to exactly what the desks counted.
        QCOMPARE(db->number("SELECT COALESCE(SUM(amount), 0) FROM ledger_posting WHERE headcode = '1020101'"), posted.load());
    }

    // ---- through the real screen ----------------------------------------------------------------

    void walkInThroughTheScreen()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        signIn(w, false);
        VL_Booking *b = w.vlBooking;
        // Direct check-in mode; Run_Checkin prepares the screen, and the booking number is read
        // from it afterwards.
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        const QString bookNo = b->L_BookNo->text();
        b->L_CustId->setText("7");
        b->T_Name->setText("Ms Dewi Anggraini");
        // Two rooms at 450000 each, 900000 in all.
        addRoom(dialogs, b, kRooms[0], 450000);
        addRoom(dialogs, b, kRooms[1], 450000);
        // Paid in full by bank transfer, so the check-in frame is shown.
        Desk::pay(b, "Bank Transfer", "Rp 900,000.00", "Bank Central Asia");
        QVERIFY(b->Fr_BCheckin->isVisible());

        // The first try fails at its last statement: the clerk is told, and everything stays.
        failLastStatement();
        const QString before = allChecksums();
        dialogs.clear();
        TestScreens::click(b->B_CheckIn);
        // Exactly one dialog, a critical one, saying the check in could not be saved.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Critical);
        QVERIFY2(dialogs.lastText().startsWith("The check in could not be saved"), qPrintable(dialogs.lastText()));
        QCOMPARE(allChecksums(), before);
        // The screen, the mode and the paid amount stay as they were, so the clerk can click
        // again.
        QVERIFY(b->isVisible());
        QVERIFY(w.isMode(Caption::DirectCheckIn));
        QCOMPARE(b->T_Bayar->text(), QStringLiteral("Rp 900,000.00"));

        // With the trigger dropped, the same click saves.
        restoreLastStatement();
        dialogs.clear();
        TestScreens::click(b->B_CheckIn);
        // The success message text is compared exactly as the screen shows it.
        QCOMPARE(dialogs.texts(), QStringList{"Direct Check In Sucess"});
        // The registration card screen replaces the stay screen.
        QVERIFY(w.isMode(Caption::RegistrationCard));
        QVERIFY(!b->isVisible());
        QVERIFY(w.vlPrint->isVisible());
        // The registration card screen takes the stay over.
        VL_Print *print = w.vlPrint;
        // The card shows the stay's number, the name typed, the screen's total and its check-in
        // date and time.
        QCOMPARE(print->L_Book->text(), bookNo);
        QCOMPARE(print->L_Name->text(), QStringLiteral("Ms Dewi Anggraini"));
        QCOMPARE(print->L_Total->text(), b->T_TotNom->text());
        QCOMPARE(print->L_Checkin->text(), DateText::printDate(b->T_TglIn->dateTime()) + ' ' + DateText::time(b->T_TimeIn->dateTime()));
        QCOMPARE(print->L_Judul->text(), QStringLiteral("Registration Card Room and Export Invoice"));
        // Print and search are offered on the card; card and delete are not.
        QVERIFY(print->B_Cetak->isVisible() && print->B_Search->isVisible());
        QVERIFY(!print->B_Card->isVisible() && !print->B_Delete->isVisible());
        QVERIFY(print->FR_Details->isVisible() && print->Fr_RoomCheckin->isVisible());
        // After the save the stay screen shows the stored booked id.
        const QString bookedId = db->text("SELECT bookedid FROM booked_info WHERE booking_number = ?", {bookNo});
        QCOMPARE(b->L_Bookid->text(), bookedId);
        // Stored checked in for rooms 102 and 103; the screen's Rp 900,000.00 is stored as 900000.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', bookingstatus, room_no, total_price, paid_amount) FROM booked_info "
                          "WHERE bookedid = ?", {bookedId}), QStringLiteral("4|102,103|900000|900000"));
        // The payment carries the transfer, its amount and the bank name typed.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', paymenttype, paymentamount, details) FROM tbl_guestpayments "
                          "WHERE bookedid = ?", {bookedId}), QStringLiteral("Bank Transfer|900000|Bank Central Asia"));
        // Both rooms checked in.
        QCOMPARE(status(kRooms[0].raid) + status(kRooms[1].raid), QStringLiteral("44"));
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp"), qint64(0));
        // No question came up that the test had not queued an answer for.
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    void reservationThroughTheScreen()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        // Signed in as administrator, so booked_from is expected to be 0.
        signIn(w, true);
        VL_Booking *b = w.vlBooking;
        // Reservation mode; the cart gets room 108 with raid 8.
        b->Run_Booked();
        const QString bookNo = b->L_BookNo->text();
        b->L_CustId->setText("3");
        b->T_Name->setText("Ms Clara Hutapea");
        addRoom(dialogs, b, kRooms[4], 450000);
        QVERIFY(b->Fr_BBooking->isVisible());
        dialogs.clear();
        TestScreens::click(b->B_Booking);
        // The success message text is compared exactly as the screen shows it.
        QCOMPARE(dialogs.texts(), QStringList{"Booked Room Sucsess"});
        // After saving, the booking list replaces the stay screen.
        QVERIFY(!b->isVisible());
        QVERIFY(w.vlBookingList->isVisible());
        QVERIFY(w.isMode(Caption::BookingList));
        // Stored as a reservation with status 0, room 108, "Booking From" and the user name, for
        // customer 3.
        QCOMPARE(db->text("SELECT CONCAT_WS('|', bookingstatus, room_no, coments, cutomerid) FROM booked_info "
                          "WHERE booking_number = ?", {bookNo}), QStringLiteral("0|108|Booking From Ayu|3"));
        QCOMPARE(db->text("SELECT booked_from FROM booked_details D JOIN booked_info I ON I.bookedid = D.bookedid "
                          "WHERE I.booking_number = ?", {bookNo}), QStringLiteral("0"));
        // Room 108 is held by the reservation.
        QCOMPARE(status(kRooms[4].raid), QStringLiteral("2"));
    }

    // The arrival of a reservation and the answers to its pending-payment question.
    void arrivalThroughTheScreen_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("answer");         // -1 no question expected, 0 No, 1 Yes
        QTest::addColumn<QString>("message");    // "" none
        QTest::addColumn<QString>("storedStatus");
        // 1,200,000 paid against the reservation's total: no question, check-in stored.
        QTest::newRow("paid in full") << "Cash Payment" << "Rp 1,200,000.00" << -1 << "Check In Sucess" << "4";
        // Nothing paid, but on Corporate there is no question and the check-in is stored.
        QTest::newRow("pending on Corporate goes through") << "Corporate" << "Rp 0.00" << -1 << "Check In Sucess" << "4";
        // 100 paid on cash is pending: the question comes up, and neither answer stores the
        // check-in, so the status stays 0.
        QTest::newRow("pending, clerk says No") << "Cash Payment" << "Rp 100.00" << 0 << "" << "0";
        QTest::newRow("pending, clerk says Yes") << "Cash Payment" << "Rp 100.00" << 1 << "" << "0";
    }
    void arrivalThroughTheScreen()
    {
        QFETCH(QString, mode);
        QFETCH(QString, paid);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QString, storedStatus);
        Dialogs::Recorder dialogs;
        Velmora w;
        signIn(w, false);
        VL_Booking *b = w.vlBooking;
        // Clears the screen, then loads reservation 00000006 as if chosen from the booking list,
        // which puts the screen in arrival mode.
        b->Run_Kosong();
        b->L_BookNo->setText("00000006");
        b->Run_BookingList();
        QVERIFY(w.isMode(Caption::BookedCheckIn));
        // Pays with the row's mode and amount.
        Desk::pay(b, mode, paid);
        if (answer < 0) {
            QVERIFY(b->Fr_BCheckin->isVisible());
        } else {
            // A pending payment offers no button; the click arrives only if the frame is shown.
            QVERIFY(!b->Fr_BCheckin->isVisible());
            b->Fr_BCheckin->show();
        }
        dialogs.clear();
        // An answer is queued only in rows where the pending question is expected.
        if (answer >= 0)
            dialogs.answer(answer == 1);
        TestScreens::click(b->B_CheckIn);
        // Any question without a queued answer shows up here.
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
        if (answer >= 0) {
            QCOMPARE(dialogs.shown.size(), 1);
            // The only dialog is the pending-payment question.
            QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Question);
            QCOMPARE(dialogs.shown[0].text, QStringLiteral("Are you sure Payment Status Pending"));
            // Yes shows the check-in button again and No hides it; in both cases the mode is
            // unchanged and nothing is stored.
            QCOMPARE(b->Fr_BCheckin->isVisible(), answer == 1);
            QVERIFY(w.isMode(Caption::BookedCheckIn));
        } else {
            QCOMPARE(dialogs.texts(), QStringList{message});
            QVERIFY(w.isMode(Caption::RegistrationCard));
            // After a stored arrival the screen shows booked id 6.
            QCOMPARE(b->L_Bookid->text(), QStringLiteral("6"));
        }
        // Reservation status 0, or 4 after a stored check-in; room 208 goes from 2 to 4 with it.
        QCOMPARE(db->text("SELECT bookingstatus FROM booked_info WHERE bookedid = 6"), storedStatus);
        QCOMPARE(status(16), storedStatus == "4" ? QStringLiteral("4") : QStringLiteral("2"));
    }

    // Another desk holds the stay's cart rows (a long transaction of its own): the save gives up
    // after about a second and says so, instead of freezing the window, and stores nothing.
    void saveBlockedByAnotherDeskGivesUpQuickly()
    {
        const QString bookNo = twoLineCart();
        // The admin connection acts as the other desk, apart from the second connection the save
        // uses.
        QSqlDatabase other = db->admin();
        QVERIFY(other.transaction());
        QSqlQuery hold(other);
        // FOR UPDATE inside the open transaction locks the stay's cart rows until the rollback.
        QVERIFY(hold.exec(QStringLiteral("SELECT * FROM booked_temp WHERE bookedid = '%1' FOR UPDATE").arg(bookNo)));
        QElapsedTimer clock;
        clock.start();
        // The save blocks on the locked rows until the server stops its wait.
        const SaveOutcome out = StaySaves(Connection::db2()).saveReservation(form(bookNo));
        const qint64 waited = clock.elapsed();
        // Rolling back releases the lock only after the save has returned.
        other.rollback();
        QCOMPARE(out.kind, SaveOutcome::Kind::Failed);
        // The server stops the wait itself (the window's statements may run under a second).
        QVERIFY2(out.error.contains("Lock wait timeout", Qt::CaseInsensitive)
                     || out.error.contains("max_statement_time exceeded", Qt::CaseInsensitive),
                 qPrintable(out.error));
        // Under two seconds in all.
        QVERIFY2(waited < 2000, qPrintable(QString::number(waited)));
        // No booking row was stored under the number.
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?", {bookNo}), qint64(0));
    }

    // The same through the screen: the clerk is told plainly that another desk is busy with it.
    void busyDeskIsSaidPlainly()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        signIn(w, false);
        VL_Booking *b = w.vlBooking;
        b->Run_Booked();
        // Room 105 in the cart under the screen's booking number.
        addRoom(dialogs, b, kRooms[2], 450000);
        QSqlDatabase other = db->admin();
        QVERIFY(other.transaction());
        QSqlQuery hold(other);
        // Locks that booking number's cart rows from the admin connection.
        QVERIFY(hold.exec(QStringLiteral("SELECT * FROM booked_temp WHERE bookedid = '%1' FOR UPDATE")
                              .arg(b->L_BookNo->text())));
        dialogs.clear();
        // The click returns while the lock is still held; only then is it released.
        TestScreens::click(b->B_Booking);
        other.rollback();
        // One critical dialog in plain words.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Critical);
        QVERIFY2(dialogs.lastText().contains("another workstation is working on the same stay or rooms"),
                 qPrintable(dialogs.lastText()));
        // The screen stays in reservation mode, and its one cart line is still there.
        QVERIFY(w.isMode(Caption::BookingRoom));
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp WHERE bookedid = ?", {b->L_BookNo->text()}), qint64(1));
    }

    // Buttons that store nothing: an empty reservation, and a check-out the clerk does not
    // confirm.
    void buttonsThatStoreNothing()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        signIn(w, false);
        VL_Booking *b = w.vlBooking;
        // Reservation mode with an empty cart.
        b->Run_Booked();
        const QString before = allChecksums();
        // The frame is shown so the click reaches the button.
        b->Fr_BBooking->show();
        dialogs.clear();
        TestScreens::click(b->B_Booking);
        // An empty reservation shows no dialog, keeps the mode and changes no table.
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(w.isMode(Caption::BookingRoom));
        QCOMPARE(allChecksums(), before);

        b->Run_Kosong();
        // Loads stay 00000002 from the in-house list; it is stored checked in, status 4.
        b->L_BookNo->setText("00000002");
        b->Run_CheckinList();
        // Payment is opened before the check-out frame is shown.
        TestScreens::click(b->B_Payment);
        b->Fr_BCheckout->show();
        dialogs.clear();
        // No is queued for the check-out question.
        dialogs.answer(false);
        TestScreens::click(b->B_Checkout);
        QCOMPARE(dialogs.texts(), QStringList{"Are you sure Check Out Room"});
        // After No the check-out frame is hidden and focus moves to the note field.
        QVERIFY(!b->Fr_BCheckout->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b->T_Note));
        // The stay is still checked in.
        QCOMPARE(db->text("SELECT bookingstatus FROM booked_info WHERE booking_number = '00000002'"), QString("4"));
    }
};

// QTEST_MAIN supplies main, which creates the application object the screen tests need and runs
// every private slot of TestSaves.
QTEST_MAIN(TestSaves)
#include "test_saves.moc"

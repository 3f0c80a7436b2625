// The reservation list through the real screens against the real server: counters, the list of
// reservations only, paging and search from its own buttons, the way into a new reservation,
// opening a reservation by double-click, and closing back to the dashboard.
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "common/pagedlist.h"
#include "lists/vl_bookinglist.h"
#include "lists/vl_dashboard.h"
#include "masterdata/vl_customer.h"
#include "stay/vl_booking.h"
#include "support/hotelseed.h"
#include "support/testdb.h"
#include <QApplication>
#include <QTest>

// Each test resets the database in init, adds its own stays with addStay and builds a fresh
// Velmora window, so no list, page or search state carries from one test to the next.
class TestBookingList : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    // Lives from initTestCase to cleanupTestCase, across every test of the class.
    ExternalProgramsRecorder *programs = nullptr;

    // One stay: booking number n as eight digits, guest "Mr Guest n", room 100+n.
    void addStay(int n, const QString &status, const QString &checkIn = QStringLiteral("2025-03-25 14:00:00"),
                 const QString &guest = QString())
    {
        // An empty guest argument gives the default "Mr Guest n", so one test can plant a
        // distinctive name (stay 4 as "Mrs Sample Guest") while every other stay keeps the
        // default.
        const QString name = guest.isEmpty() ? QStringLiteral("Mr Guest %1").arg(n) : guest;
        // The customer id is n itself, the customer number is n padded to four digits (7 gives
        // "0007") and the phone is "0812" followed by n; booked_info's cutomerid below points back
        // at this row.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo(customerid,customernumber,firstname,cust_phone) VALUES (?,?,?,?)"),
                         {n, QString::number(n).rightJustified(4, '0'), name, QStringLiteral("0812%1").arg(n)}));
        // The header row of the stay: check-in is used for date_time and checkindate, check-out is
        // two days later, the room number is 100+n as text and the status is passed in ("0"
        // reservation, "4" in the house, "5" checked out, as the tests use them).
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO booked_info(bookedid,booking_number,date_time,roomid,nuofpeople,children,total_room,room_no,"
            "roomrate,total_price,paid_amount,full_guest_name,coments,checkindate,checkoutdate,cutomerid,bookingstatus) "
            "VALUES (?,?,?,'1','2','0','1',?,'300000','600000','0',?,'',?,DATE_ADD(?, INTERVAL 2 DAY),?,?)"),
            {n, number(n), checkIn, QString::number(100 + n), name, checkIn, checkIn, QString::number(n), status}));
        // booked_details repeats the same two-day window as extracheckin and extracheckout, keyed
        // by the numeric bookedid.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_details(bookedid,extracheckin,extracheckout,payment_method,"
                                        "advance_remarks) VALUES (?,?,DATE_ADD(?, INTERVAL 2 DAY),'','')"),
                         {n, checkIn, checkIn}));
        // booked_room keys bookedid by the eight-digit number rather than n, and its roomid '1' is
        // the Deluxe type init seeds, which is why the list's type column reads "Deluxe".
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_room(bookedid,raid,checkin,checkout,roomid,idbreak,room_no,"
                                        "nuofpeople,Child,price_room,price_break,total_price,booking_number) "
                                        "VALUES (?,?,?,DATE_ADD(?, INTERVAL 2 DAY),'1','0',?,'2','0','300000','0','600000',?)"),
                         {number(n), n, checkIn, checkIn, QString::number(100 + n), number(n)}));
    }
    // Zero-padded to eight digits, so 3 gives "00000003"; list cells and stay-screen labels are
    // compared against it.
    static QString number(int n) { return QString::number(n).rightJustified(8, '0'); }

    // A missing item reads as empty text instead of dereferencing null, so checks against the
    // empty list's blank row fail by comparison rather than crash.
    QString cell(VL_BookingList *l, int row, int col)
    {
        QTableWidgetItem *i = l->Db_Checkin->item(row, col);
        return i ? i->text() : QString();
    }

    // The navigation bar's booking-list button, as the clerk uses it.
    VL_BookingList *open(Velmora &w)
    {
        // B_Booking_Click is called directly, so the header is shown and enabled first, matching
        // the dashboard state from which a clerk presses it.
        w.vlHeader->show();
        w.vlHeader->setEnabled(true);
        w.vlHeader->B_Booking_Click();
        VL_BookingList *l = w.vlBookingList;
        // QVERIFY and QCOMPARE return from the enclosing function on failure, which must return
        // void; the lambda gives them one, the failure is still recorded, and open still returns
        // the list.
        [&] {
            QVERIFY2(l->isVisibleTo(&w), "the booking list did not open");
            QVERIFY(!w.vlHeader->isEnabled());
            QCOMPARE(w.caption(), Caption::of(Caption::BookingList));
        }();
        return l;
    }

    void doubleClickRow(VL_BookingList *l, int row)
    {
        // Aims at column 1, the booking number, and falls back to column 0 when column 1 has no
        // item.
        const QRect r = l->Db_Checkin->visualItemRect(l->Db_Checkin->item(row, 1) ? l->Db_Checkin->item(row, 1)
                                                                                 : l->Db_Checkin->item(row, 0));
        // visualItemRect of a null item is an invalid rectangle, so a row without items is hit 60
        // px in and 5 px below the row's top in the viewport.
        QPoint at = r.isValid() ? r.center() : QPoint(60, l->Db_Checkin->rowViewportPosition(row) + 5);
        // The single click before the double-click makes the row current first, as a real mouse
        // does.
        QTest::mouseClick(l->Db_Checkin->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->Db_Checkin->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    // Fixes "now" at 25 March 2025 09:30, so a check-in on the 25th counts as today and one on the
    // 26th as tomorrow whatever the real date.
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("bookinglist"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
        Clock::setNow(QDateTime(QDate(2025, 3, 25), QTime(9, 30)));
    }
    void cleanupTestCase()
    {
        delete programs;
        delete db;
    }
    void init()
    {
        // Every test then gets room type 1, Deluxe at 300000, which addStay's roomid '1' relies
        // on.
        QVERIFY(db->reset(false));
        QVERIFY(HotelSeed::seed(*db, {.roomTypes = {{1, QStringLiteral("Deluxe"), 2, 300000}}}));
    }

    void countersAndListShowReservationsOnly()
    {
        addStay(1, "0");                                   // arrives today
        addStay(2, "0", "2025-03-25 23:59:59");            // today, late
        addStay(3, "0", "2025-03-26 14:00:00");            // tomorrow
        addStay(4, "4");                                   // in the house since today
        addStay(5, "5", "2025-03-25 08:00:00");            // checked out
        Dialogs::Recorder dialogs;
        Velmora w;
        VL_BookingList *l = open(w);
        // Today's counter is 2 because stays 1 and 2 arrive on the 25th, 23:59:59 included; the
        // total is 3 with stay 3; stays 4 and 5 are in neither counter nor list.
        QCOMPARE(l->L_Booking->text(), QStringLiteral("2"));
        QCOMPARE(l->L_TBooking->text(), QStringLiteral("3"));
        QCOMPARE(l->L_TotalPage->text(), QStringLiteral("Page 1 of 1"));
        QCOMPARE(l->Db_Checkin->rowCount(), 3);
        QCOMPARE(cell(l, 0, 1), number(3));                 // newest first
        QCOMPARE(cell(l, 2, 1), number(1));
        QCOMPARE(cell(l, 0, 2), QStringLiteral("Deluxe"));
        QCOMPARE(cell(l, 0, 4), QStringLiteral("Mr Guest 3"));
        // The check-in is shown day first, "26-03-2025 14:00:00" for stay 3's "2025-03-26
        // 14:00:00".
        QCOMPARE(cell(l, 0, 6), QStringLiteral("26-03-2025 14:00:00"));
        QCOMPARE(cell(l, 0, 10), QStringLiteral("Booked"));
        QCOMPARE(cell(l, 0, 11), QStringLiteral("Pending"));
        // A reservation is never painted as overdue, even one whose check-out has passed.
        addStay(6, "0", "2025-03-01 14:00:00");
        // Stay 6's check-out, 3 March, lies before the fixed clock; being the oldest bookedid it
        // lands last, in row 3.
        l->B_Ref->click();
        QCOMPARE(l->Db_Checkin->rowCount(), 4);
        QCOMPARE(l->Db_Checkin->item(3, 0)->background().color() == PagedList::overdue, false);
        QVERIFY(dialogs.shown.isEmpty());

        // Checked in meanwhile: gone at the next load and from the counters.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET bookingstatus='4' WHERE bookedid=1")));
        // Closing and reopening reloads the list: stay 1 is now in the house, so today drops from
        // 2 to 1 and the total of 3 is stays 2, 3 and 6.
        l->B_Close->click();
        open(w);
        QCOMPARE(l->L_Booking->text(), QStringLiteral("1"));
        QCOMPARE(l->L_TBooking->text(), QStringLiteral("3"));
        QCOMPARE(l->Db_Checkin->rowCount(), 3);
        for (int r = 0; r < 3; ++r)
            QVERIFY(cell(l, r, 1) != number(1));
    }

    void pagingAndSearchFromTheScreen()
    {
        // Eleven reservations at ten rows a page give two pages; stay 12 is in the house and
        // counted nowhere.
        for (int n = 1; n <= 11; ++n)
            addStay(n, "0", "2025-03-25 14:00:00", n == 4 ? QStringLiteral("Mrs Sample Guest") : QString());
        addStay(12, "4", "2025-03-25 14:00:00", QStringLiteral("Mr Sample Inhouse"));
        Dialogs::Recorder dialogs;
        Velmora w;
        VL_BookingList *l = open(w);
        QCOMPARE(l->L_TotalPage->text(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(l->Db_Checkin->rowCount(), 10);
        // Column 0 is a running number per page: the tenth row shows "10" and page two starts
        // again at "1", holding stay 1, the oldest.
        QCOMPARE(cell(l, 9, 0), QStringLiteral("10"));
        // Prev on the first page and Next on the last only report; the page label stays as it was.
        l->B_Prev->click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("This is the first page!"));
        l->B_Next->click();
        QCOMPARE(l->L_TotalPage->text(), QStringLiteral("Page 2 of 2"));
        QCOMPARE(l->Db_Checkin->rowCount(), 1);
        QCOMPARE(cell(l, 0, 0), QStringLiteral("1"));
        QCOMPARE(cell(l, 0, 1), number(1));
        l->B_Next->click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("This is the last page!"));
        l->B_Prev->click();
        QCOMPARE(l->L_TotalPage->text(), QStringLiteral("Page 1 of 2"));

        // Search by name without its title, by Enter in the box: the guest in the house is not a reservation.
        dialogs.clear();
        // "Sample" matches stay 4 and stay 12, but only stay 4 is a reservation, so one row and
        // one page remain.
        l->T_Cari->setText(QStringLiteral("Sample"));
        QTest::keyClick(l->T_Cari, Qt::Key_Return);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(l->Db_Checkin->rowCount(), 1);
        QCOMPARE(cell(l, 0, 1), number(4));
        QCOMPARE(cell(l, 0, 10), QStringLiteral("Booked"));
        QCOMPARE(l->L_TotalPage->text(), QStringLiteral("Page 1 of 1"));

        // By room number with the search button; the title is not part of the name searched.
        l->T_Cari->setText(QStringLiteral("107"));
        l->B_Check->click();
        QCOMPARE(cell(l, 0, 1), number(7));
        // The guest is stored as "Mrs Sample Guest", yet "Mrs Sample" finds nothing because the
        // title is not part of the searched name.
        l->T_Cari->setText(QStringLiteral("Mrs Sample"));
        l->B_Check->click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Check In Search By Mrs Sample Not Found"));
        // Room 112 belongs to stay 12, which is in the house, so this search too reports not
        // found.
        l->T_Cari->setText(QStringLiteral("112"));
        l->B_Check->click();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Check In Search By 112 Not Found"));

        // Refresh: the whole list again and an empty search box.
        l->B_Ref->click();
        QCOMPARE(l->T_Cari->text(), QString());
        QCOMPARE(l->Db_Checkin->rowCount(), 10);
        QCOMPARE(l->L_TotalPage->text(), QStringLiteral("Page 1 of 2"));
    }

    void newReservationOpensTheStayScreen()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        VL_BookingList *l = open(w);
        QTest::mouseClick(l->B_AddCust, Qt::LeftButton);
        // B_AddCust opens the stay screen as a new reservation under the disabled header, filling
        // the area below it at the scaled size.
        QCOMPARE(w.caption(), Caption::of(Caption::BookingRoom));
        QVERIFY(w.vlBooking->isVisibleTo(&w));
        QVERIFY(!l->isVisibleTo(&w));
        QVERIFY(!w.vlDashboard->isVisibleTo(&w));
        QVERIFY(!w.vlCustomer->isVisibleTo(&w));
        QVERIFY(w.vlHeader->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isEnabled());
        QCOMPARE(w.vlBooking->geometry(), QRect(0, w.headerHeight(), w.scaleWidth(), w.scaleHeight()));
        // A new reservation gets a fresh eight-character booking number and starts with payment
        // status Pending.
        QCOMPARE(w.vlBooking->L_BookNo->text().size(), 8);
        QCOMPARE(w.vlBooking->L_StatusBayar->text(), QStringLiteral("Pending"));
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    void doubleClickOpensTheReservation()
    {
        addStay(1, "0");
        addStay(2, "0", "2025-03-27 14:00:00");
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        VL_BookingList *l = open(w);
        // Stay 2 is newer and sorts first, so row 1 holds stay 1.
        QCOMPARE(cell(l, 1, 1), number(1));
        doubleClickRow(l, 1);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        // A double-click opens the reservation in BookedCheckIn mode, with its number, id and
        // guest loaded from the database.
        QCOMPARE(w.caption(), Caption::of(Caption::BookedCheckIn));
        QVERIFY(w.vlBooking->isVisibleTo(&w));
        QVERIFY(!l->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isEnabled());
        QCOMPARE(w.vlBooking->L_BookNo->text(), number(1));
        QCOMPARE(w.vlBooking->L_Bookid->text(), QStringLiteral("1"));
        QCOMPARE(w.vlBooking->T_Name->text(), QStringLiteral("Mr Guest 1"));
    }

    void doubleClickWithoutAReservation()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        VL_BookingList *l = open(w);
        // An empty list: the blank row.
        QCOMPARE(l->Db_Checkin->rowCount(), 1);
        doubleClickRow(l, 0);
        QCOMPARE(dialogs.texts(), QStringList{"Not Data Selection"});
        QVERIFY(l->isVisibleTo(&w));
        QCOMPARE(w.caption(), Caption::of(Caption::BookingList));

        // Checked in by another desk after the list was loaded: the stay screen reports it and
        // hands over to the dashboard with the bar enabled; the list does not come back.
        addStay(3, "0");
        // After the refresh row 0 is stay 3; its status is then changed behind the list's back, so
        // the double-click meets a stay that is no longer a reservation.
        l->B_Ref->click();
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET bookingstatus='4' WHERE bookedid=3")));
        dialogs.clear();
        doubleClickRow(l, 0);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Check In Data Problem"));
        QVERIFY(w.vlDashboard->isVisibleTo(&w));
        QVERIFY(!l->isVisibleTo(&w));
        QVERIFY(!w.vlBooking->isVisibleTo(&w));
        QVERIFY(w.vlHeader->isEnabled());
    }

    void closeReturnsToTheDashboard()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        VL_BookingList *l = open(w);
        QTest::mouseClick(l->B_Close, Qt::LeftButton);
        QVERIFY(w.vlHeader->isEnabled());
        QVERIFY(w.vlDashboard->isVisibleTo(&w));
        QVERIFY(!l->isVisibleTo(&w));
        // The Dashboard caption is compared against its full literal text, version included.
        QCOMPARE(w.caption(), QStringLiteral("Velmora Hotel Management System Ver. 1.00.01 - Dashboard"));
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }
};

// Creates the QApplication and runs every private slot, with init before each test function and
// initTestCase/cleanupTestCase once around them all.
QTEST_MAIN(TestBookingList)
#include "test_bookinglist.moc"

// The inputs of the stay screen through the real screen: nights from the four pickers, the guest
// look-up as you type, room type / room / breakfast lists, the price of a room line in each
// workflow, the extension inputs and their price, the room status board and guest registration
// hand-overs.
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "lists/vl_statusroom.h"
#include "masterdata/vl_customer.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/hotelseed.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QTest>

// Unlike the close tests, init resets the database without the demo data and seeds a small hotel
// of its own, with the clock fixed for every test. The header is left enabled.
class TestStayInputs : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    static void show(Velmora &w)
    {
        Desk::showExposed(w);
        w.vlHeader->show();
        w.bringToFront(w.vlBooking);
    }
    // The date and time pickers of each end are set from the same moment, because the screen reads
    // the nights from all four pickers.
    static void setStay(VL_Booking *b, const QDateTime &in, const QDateTime &out)
    {
        b->T_TglIn->setDateTime(in);
        b->T_TimeIn->setDateTime(in);
        b->T_TglOut->setDateTime(out);
        b->T_TimeOut->setDateTime(out);
    }
    // Returns every item text of the combo box in list order.
    static QStringList items(const QComboBox *c)
    {
        QStringList s;
        for (int i = 0; i < c->count(); ++i)
            s << c->itemText(i);
        return s;
    }
    static int indexOf(const QComboBox *c, const QString &text) { return c->findText(text); }

    // Chooses type, room and breakfast through the lists as a clerk does ("" = no breakfast).
    static void chooseRoom(VL_Booking *b, const QString &type, const QString &room, const QString &breakfast)
    {
        b->T_TypeR_DropDown();
        b->T_TypeR->setCurrentIndex(indexOf(b->T_TypeR, type));
        b->T_TypeR_Click();
        b->T_NoR_DropDown();
        b->T_NoR->setCurrentIndex(indexOf(b->T_NoR, room));
        b->T_NoR_Click();
        b->T_Service_DropDown();
        if (!breakfast.isEmpty()) {
            b->T_Service->setCurrentIndex(indexOf(b->T_Service, breakfast));
            b->T_Service_Click();
        }
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("stay_inputs"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase()
    {
        // The fixed clock is cleared once the whole run is done.
        Clock::setNow(QDateTime());
        delete db;
    }
    void init()
    {
        // Every test starts from the same fixed clock and a reset database without the demo stays.
        Clock::setNow(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        QVERIFY(db->reset(false));
        // Room types carry capacity and rate: Standard holds 2 at 300, Deluxe holds 3 at 150.
        // Rooms are listed as key, type, number and status, and only 101, 103 and 201 have status
        // "1" (ready). The breakfasts cost 30 and 50.
        QVERIFY(HotelSeed::seed(*db, {.roomTypes = {{1, QStringLiteral("Standard"), 2, 300}, {2, QStringLiteral("Deluxe"), 3, 150}},
                                      .rooms = {{1, 1, QStringLiteral("101"), QStringLiteral("1")},
                                                {2, 1, QStringLiteral("102"), QStringLiteral("2")},
                                                {3, 1, QStringLiteral("103"), QStringLiteral("1")},
                                                {4, 1, QStringLiteral("104"), QStringLiteral("4")},
                                                {5, 2, QStringLiteral("201"), QStringLiteral("1")},
                                                {6, 2, QStringLiteral("202"), QStringLiteral("4")}},
                                      .breakfasts = {{1, QStringLiteral("Continental"), QStringLiteral("30")},
                                                     {2, QStringLiteral("Buffet"), QStringLiteral("50")}}}));
        // Guest 1 has a booking with status "0" and guest 4 one with status "4", which the guest
        // pick announces. Guest 3's booking has status "5", which draws no notice.
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO customerinfo (customerid, customernumber, firstname, cust_phone) VALUES"
            "  (1, '0001', 'Mr Zaki', '081208001'), (2, '0002', 'Mrs Ani', '0899120812'),"
            "  (3, '0003', 'Ms Maya', '0811000123'), (4, '0004', 'Mr Budi', '0856081700');"
            "INSERT INTO booked_info (bookedid, booking_number, cutomerid, bookingstatus) VALUES"
            "  (1, '00000001', '1', '0'), (2, '00000002', '4', '4'), (3, '00000003', '3', '5');")));
    }

    // Nights: minutes between the two moments, rounded up to whole days of 1440 minutes.
    void nightsFromTheDates_data()
    {
        QTest::addColumn<QDateTime>("in");
        QTest::addColumn<QDateTime>("out");
        QTest::addColumn<QString>("nights");
        // Nights are the whole minutes between the moments, rounded up to days: 14:00 to next noon
        // is 1320 minutes (1 night), a day and a minute is 1441 (2), two days and a minute is 2881
        // (3).
        const QDateTime in(QDate(2025, 3, 1), QTime(14, 0));
        QTest::newRow("14:00 to next noon") << in << QDateTime(QDate(2025, 3, 2), QTime(12, 0)) << "1";
        QTest::newRow("one minute") << in << in.addSecs(60) << "1";
        QTest::newRow("exactly a day") << in << in.addDays(1) << "1";
        QTest::newRow("a day and a minute") << in << in.addDays(1).addSecs(60) << "2";
        QTest::newRow("two days and a minute") << in << QDateTime(QDate(2025, 3, 3), QTime(14, 1)) << "3";
        // Only minutes are compared: 14:00:59 to 14:01:00 is one minute apart and gives 1 night.
        QTest::newRow("seconds do not count") << QDateTime(QDate(2025, 3, 1), QTime(14, 0, 59))
                                              << QDateTime(QDate(2025, 3, 1), QTime(14, 1, 0)) << "1";
        // Zero or negative minutes leave the nights empty and raise one exclamation dialog.
        QTest::newRow("equal moments") << in << in << "";
        QTest::newRow("check-out before check-in") << in << in.addSecs(-3600) << "";
    }
    void nightsFromTheDates()
    {
        QFETCH(QDateTime, in);
        QFETCH(QDateTime, out);
        QFETCH(QString, nights);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        QVERIFY(b->Fr_Cust->isHidden());
        // The nights are preset to "9" to check that B_Ref clears them on invalid dates rather
        // than keeping an old value.
        b->L_Hari->setText(QStringLiteral("9"));
        setStay(b, in, out);
        TestScreens::click(b->B_Ref);
        QCOMPARE(b->L_Hari->text(), nights);
        // The guest frame opens only for a valid stay and stays hidden when the dates are refused.
        if (nights.isEmpty()) {
            QCOMPARE(dialogs.shown.size(), 1);
            QCOMPARE(dialogs.shown[0].text, QStringLiteral("Date Check Out not Valid!"));
            QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Exclamation);
            QCOMPARE(dialogs.shown[0].title, QStringLiteral("Velmora"));
            QVERIFY(b->Fr_Cust->isHidden());
        } else {
            QVERIFY(dialogs.shown.isEmpty());
            QVERIFY(!b->Fr_Cust->isHidden());
        }
    }

    // Typing part of a number lists every guest whose number contains it, by name; no match or
    // an empty box hides the list; letters never reach the box.
    void guestSearchAsYouType()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        b->Fr_Cust->show();
        // The box drops letters and the quote, leaving "08". All four numbers contain "08", and
        // the list is ordered by name.
        QTest::keyClicks(b->T_Hp, QStringLiteral("0x8'"));
        QCOMPARE(b->T_Hp->text(), QStringLiteral("08"));
        QVERIFY(!b->Ls_CariNo->isHidden());
        QStringList shown;
        for (int i = 0; i < b->Ls_CariNo->count(); ++i)
            shown << b->Ls_CariNo->item(i)->text();
        QCOMPARE(shown, (QStringList{"Mr Budi - 0856081700", "Mr Zaki - 081208001", "Mrs Ani - 0899120812",
                                     "Ms Maya - 0811000123"}));
        // Each list item keeps the guest's customerid under Qt::UserRole; the first item is guest
        // 4.
        QCOMPARE(b->Ls_CariNo->item(0)->data(Qt::UserRole).toInt(), 4);

        QTest::keyClicks(b->T_Hp, QStringLiteral("12"));
        // "0812" matches only 081208001 and 0899120812.
        QCOMPARE(b->Ls_CariNo->count(), 2);   // 081208001 and 0899120812 contain "0812"
        QTest::keyClicks(b->T_Hp, QStringLiteral("9"));
        // "08129" matches nobody, so the list hides; clearing the box keeps it hidden.
        QVERIFY(b->Ls_CariNo->isHidden());
        b->T_Hp->clear();
        QVERIFY(b->Ls_CariNo->isHidden());

        // Enter on an empty box.
        b->T_Hp->setFocus();
        // Enter on an empty box shows a message instead of searching.
        QTest::keyClick(b->T_Hp, Qt::Key_Return);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Mobile No. Can't be Empty")});
        // A number typed but nobody picked.
        dialogs.clear();
        QTest::keyClicks(b->T_Hp, QStringLiteral("0811"));
        TestScreens::click(b->B_Cari);
        // A number typed without a guest picked gives "Select Customer" and leaves no customer id.
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Select Customer")});
        QVERIFY(b->L_CustId->text().isEmpty());
    }

    // Picking a guest loads it and opens the room frame; a guest with an open reservation or in
    // the house is announced and loaded all the same.
    void pickingAGuest_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        // Each typed prefix matches exactly one seeded guest, and the notice depends on that
        // guest's booking status.
        QTest::newRow("no open booking") << "0811000" << "Ms Maya" << QString();
        QTest::newRow("open reservation") << "08120800" << "Mr Zaki" << "Customer Ready to Booking List";
        QTest::newRow("in the house") << "08560817" << "Mr Budi" << "Customer Ready to Check In";
    }
    void pickingAGuest()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, notice);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        b->Fr_Cust->show();
        QTest::keyClicks(b->T_Hp, typed);
        QCOMPARE(b->Ls_CariNo->count(), 1);
        QTest::mouseClick(b->Ls_CariNo->viewport(), Qt::LeftButton, {},
                          b->Ls_CariNo->visualItemRect(b->Ls_CariNo->item(0)).center());
        QVERIFY(!b->L_CustId->text().isEmpty());
        // Another guest whose number contains the picked one: the pick loads the guest by key and
        // does not search the number again, so the hidden list holds the picked guest alone.
        const QString phone = b->Ls_CariNo->item(0)->text().section(QStringLiteral(" - "), 1);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo (customerid, customernumber, firstname, cust_phone) "
                                        "VALUES (9, '0009', 'Mr Eko', '9") + phone + QStringLiteral("')")));
        TestScreens::click(b->B_Cari);
        QCOMPARE(dialogs.texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(b->T_Name->text(), name);
        QCOMPARE(b->T_Hp->text(), phone);
        QVERIFY(b->T_Hp->text().startsWith(typed));
        // After the pick the list is hidden but still holds only the picked guest, keyed by the
        // loaded customer id, and no search is waiting on the pause timer.
        QVERIFY(b->Ls_CariNo->isHidden());
        QVERIFY(!b->Fr_Room->isHidden());
        QCOMPARE(b->Ls_CariNo->count(), 1);
        QCOMPARE(b->Ls_CariNo->item(0)->text(), name + QStringLiteral(" - ") + phone);
        QCOMPARE(b->Ls_CariNo->item(0)->data(Qt::UserRole).toString(), b->L_CustId->text());
        QVERIFY(!b->guestSearchPause->isActive());
        // Enter afterwards picks nobody by mistake.
        dialogs.clear();
        // Enter after the pick shows no dialog and does not bring the list back.
        QTest::keyClick(b->T_Hp, Qt::Key_Return);
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(b->Ls_CariNo->isHidden());
        QVERIFY(db->exec(QStringLiteral("DELETE FROM customerinfo WHERE customerid = 9")));
    }

    void guestNoLongerStored()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        b->Fr_Cust->show();
        QTest::keyClicks(b->T_Hp, QStringLiteral("0811000"));
        // A row is picked before its guest is deleted, so the double-click loads a key that no
        // longer exists.
        b->Ls_CariNo->setCurrentRow(0);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM customerinfo WHERE customerid = 3")));
        b->Ls_CariNo_DblClick();
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Data Customers Problem")});
        // The failed load keeps the list open and leaves the name empty.
        QVERIFY(!b->Ls_CariNo->isHidden());
        QVERIFY(b->T_Name->text().isEmpty());
    }

    // Only ready rooms are offered; a new type empties the room list; a room brings its
    // capacity and rate; a room move keeps the chosen breakfast.
    void roomAndBreakfastLists()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        b->T_TypeR_DropDown();
        QCOMPARE(items(b->T_TypeR), (QStringList{"Standard", "Deluxe"}));
        // Dropping the type list fills it but selects nothing.
        QVERIFY(b->T_TypeR->currentText().isEmpty());
        b->T_TypeR->setCurrentIndex(0);
        b->T_TypeR_Click();
        QCOMPARE(b->L_RoomId->text(), QStringLiteral("1"));
        b->T_NoR_DropDown();
        // Only the ready Standard rooms, 101 and 103, are offered; 102 and 104 are not.
        QCOMPARE(items(b->T_NoR), (QStringList{"101", "103"}));
        b->T_NoR->setCurrentIndex(1);
        b->T_NoR_Click();
        QCOMPARE(b->L_RoomAssignId->text(), QStringLiteral("3"));
        // Picking 103 (key 3) brings Standard's capacity 2, fills the adults to 2 and the children
        // to 0, and shows the rate as "Rp 300.00".
        QCOMPARE(b->T_Cap->text(), QStringLiteral("2"));
        QCOMPARE(b->T_Adul->text(), QStringLiteral("2"));
        QCOMPARE(b->T_Chil->text(), QStringLiteral("0"));
        QCOMPARE(b->T_HargaR->text(), QStringLiteral("Rp 300.00"));
        b->T_Service_DropDown();
        QCOMPARE(items(b->T_Service), (QStringList{"Continental", "Buffet"}));
        b->T_Service->setCurrentIndex(1);
        b->T_Service_Click();
        QCOMPARE(b->L_Idbreak->text(), QStringLiteral("2"));
        QCOMPARE(b->T_BreakPrice->text(), QStringLiteral("Rp 50.00"));

        // Opening the room list again empties the breakfast, except in a room move.
        b->T_NoR_DropDown();
        QVERIFY(b->T_Service->currentText().isEmpty());
        QVERIFY(b->L_Idbreak->text().isEmpty());
        b->T_Service_DropDown();
        b->T_Service->setCurrentIndex(0);
        b->T_Service_Click();
        w.setMode(Caption::MoveRooms);
        b->T_NoR_DropDown();
        QCOMPARE(b->T_Service->currentText(), QStringLiteral("Continental"));
        QCOMPARE(b->L_Idbreak->text(), QStringLiteral("1"));

        // Another type empties the room list.
        b->T_TypeR_DropDown();
        b->T_TypeR->setCurrentIndex(1);
        b->T_TypeR_Click();
        QCOMPARE(b->T_NoR->count(), 0);
        QVERIFY(b->T_NoR->currentText().isEmpty());
        b->T_NoR_DropDown();
        QCOMPARE(items(b->T_NoR), QStringList{"201"});

        // The adult and children boxes take digits only.
        b->T_Adul->clear();
        // Non-digits are dropped without any dialog.
        QTest::keyClicks(b->T_Adul, QStringLiteral("3a-"));
        QCOMPARE(b->T_Adul->text(), QStringLiteral("3"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The drop-down lists fill themselves when they open.
    void listsFillWhenTheyDropDown()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        // The type list is empty until its popup opens, and the extension unit list fills with
        // Days and Hours in the same way.
        QCOMPARE(b->T_TypeR->count(), 0);
        b->T_TypeR->showPopup();
        QCOMPARE(items(b->T_TypeR), (QStringList{"Standard", "Deluxe"}));
        b->T_TypeR->hidePopup();
        b->T_Day->showPopup();
        QCOMPARE(items(b->T_Day), (QStringList{"Days", "Hours"}));
        b->T_Day->hidePopup();
    }

    // The price of a new line: nights x (rate + breakfast); without breakfast only after a Yes.
    void pricingANewLine_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("breakfast");
        QTest::addColumn<int>("answer");   // -1 no question expected, 0 No, 1 Yes
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("idbreak");
        QTest::addColumn<bool>("addOffered");
        // Each of the three workflows is checked with breakfast, without breakfast answered Yes,
        // and without breakfast answered No.
        for (const QString &mode : {Caption::DirectCheckIn, Caption::BookingRoom, Caption::BookedUpdate}) {
            const QByteArray m = mode.toUtf8();
            // With 3 nights: 3 × (300 + 30) = 990 with Continental and 3 × 300 = 900 without. A No
            // leaves the total and breakfast key empty and offers no add.
            QTest::newRow(m + ", with breakfast") << mode << "Continental" << -1 << "Rp 990.00" << "1" << true;
            QTest::newRow(m + ", no breakfast, Yes") << mode << "" << 1 << "Rp 900.00" << "0" << true;
            QTest::newRow(m + ", no breakfast, No") << mode << "" << 0 << "" << "" << false;
        }
    }
    void pricingANewLine()
    {
        QFETCH(QString, mode);
        QFETCH(QString, breakfast);
        QFETCH(int, answer);
        QFETCH(QString, total);
        QFETCH(QString, idbreak);
        QFETCH(bool, addOffered);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        // The nights are computed under the walk-in. The mode is switched afterwards, so every
        // workflow prices with the same 3 nights.
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        // 14:00 to 12:00 three days later is 4200 minutes, which rounds up to 3 nights.
        setStay(b, QDateTime(QDate(2025, 3, 1), QTime(14, 0)), QDateTime(QDate(2025, 3, 4), QTime(12, 0)));
        TestScreens::click(b->B_Ref);
        QCOMPARE(b->L_Hari->text(), QStringLiteral("3"));
        w.setMode(mode);
        chooseRoom(b, QStringLiteral("Standard"), QStringLiteral("101"), breakfast);
        b->T_Adul->setText(QStringLiteral("1"));   // guests do not enter the price
        // A queued answer is needed only for the no-breakfast rows, where a question is expected.
        if (answer >= 0)
            dialogs.answer(answer == 1);
        TestScreens::click(b->B_RefRoom);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
        if (answer >= 0) {
            QCOMPARE(dialogs.shown.size(), 1);
            QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Question);
            QCOMPARE(dialogs.shown[0].text, QStringLiteral("Are you Sure Customer Check In without Breakfast??"));
        } else {
            QVERIFY(dialogs.shown.isEmpty());
        }
        QCOMPARE(b->T_TotalR->text(), total);
        QCOMPARE(b->L_Idbreak->text(), idbreak);
        QCOMPARE(!b->B_AddRoom->isHidden(), addOffered);
        // A Yes prices without breakfast and leaves the breakfast price empty.
        if (answer == 1)
            QVERIFY(b->T_BreakPrice->text().isEmpty());
    }

    void pricingNeedsTypeAndRoom()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        // The add button is shown by hand so the test can see the failed pricing hide it.
        b->B_AddRoom->show();
        TestScreens::click(b->B_RefRoom);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Room Type Can't be Empty")});
        QVERIFY(b->B_AddRoom->isHidden());
        b->T_TypeR_DropDown();
        b->T_TypeR->setCurrentIndex(0);
        b->T_TypeR_Click();
        b->B_AddRoom->show();
        TestScreens::click(b->B_RefRoom);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Room Number Can't be Empty"));
        QVERIFY(b->B_AddRoom->isHidden());
        // The room status board needs a type too.
        dialogs.clear();
        // With the type emptied, the board refuses to open and the booking screen stays up.
        b->T_TypeR->empty();
        TestScreens::click(b->B_RoomStatus);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Choose Room Type First")});
        QVERIFY(b->isVisible());
    }

    // The new check-out of an extension: days keep the stored time of day, hours add to it.
    void extensionCheckOut_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("checkOut");
        QTest::addColumn<bool>("roomInputs");
        // The stored check-out is 12:00 four days after check-in. Two days move it two days later
        // at the same 12:00; three hours move it to 15:00 on the same day.
        QTest::newRow("2 days") << "Days" << 2 << "07-03-2025 12:00:00" << true;
        QTest::newRow("3 hours") << "Hours" << 3 << "05-03-2025 15:00:00" << false;
    }
    void extensionCheckOut()
    {
        QFETCH(QString, unit);
        QFETCH(int, qty);
        QFETCH(QString, checkOut);
        QFETCH(bool, roomInputs);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        setStay(b, QDateTime(QDate(2025, 3, 1), QTime(14, 0)), QDateTime(QDate(2025, 3, 5), QTime(12, 0)));
        b->Run_EkstendRoom();
        QCOMPARE(w.caption(), Caption::of(Caption::ExtendRooms));
        // Pricing the extension before a unit is chosen gives one message; it is the single dialog
        // counted at the end.
        TestScreens::click(b->B_Ref);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Select Addition Ekstend First")});
        b->T_Day_DropDown();
        b->T_Day->setCurrentIndex(b->T_Day->findText(unit));
        b->T_Day_Click();
        // Choosing a unit copies it to L_SatuanEks and starts the quantity at 1; the spin box then
        // sets L_Qty.
        QCOMPARE(b->L_SatuanEks->text(), unit);
        QCOMPARE(b->L_Qty->text(), QStringLiteral("1"));
        b->Sel_Eks->setValue(qty);
        QCOMPARE(b->L_Qty->text(), QString::number(qty));
        b->T_TypeR->setOnly(QStringLiteral("Standard"), 1);
        TestScreens::click(b->B_Ref);
        QCOMPARE(b->L_CheckOutEks->text(), checkOut);
        // A day extension leaves the room inputs enabled and an hour extension disables them. In
        // both, the room type is cleared even though Standard was set before.
        QCOMPARE(b->Fr_Room->isEnabled(), roomInputs);
        QVERIFY(b->Fr_RoomCheckin->isEnabled());
        QVERIFY(!b->Fr_Checkindetail->isEnabled());
        QVERIFY(b->T_TypeR->currentText().isEmpty());   // the room inputs start empty
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // The price of an extension: hours at 50000 each on top of the line; days at rate plus
    // breakfast on top of the line; a room new to the stay priced on its own.
    void pricingAnExtension_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("qty");
        // The line for 101 has a rate of 100 and a total of 400 over its 4 nights, with breakfast
        // key "0".
        QTest::addColumn<QString>("room");   // 101 has a cart line of 400 without breakfast, 103 none
        QTest::addColumn<QString>("breakfast");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("addOffered");
        // Hours: 2 × 50000 + 400 = 100400. Days with Buffet: 2 × (150 + 50) + 400 = 800. Days
        // without breakfast on a line that had none: 2 × 150 + 400 = 700, with no question.
        QTest::newRow("2 hours on a line") << "Hours" << 2 << "101" << "Buffet" << -1 << "Rp 100,400.00" << false;
        QTest::newRow("2 days with breakfast on a line") << "Days" << 2 << "101" << "Buffet" << -1 << "Rp 800.00" << false;
        QTest::newRow("2 days, line had no breakfast") << "Days" << 2 << "101" << "" << -1 << "Rp 700.00" << false;
        // Room 103 has no line, so it is priced alone: 2 × (150 + 50) = 400, or 2 × 150 = 300
        // after a Yes. Only a room new to the stay offers the add.
        QTest::newRow("2 days, new room with breakfast") << "Days" << 2 << "103" << "Buffet" << -1 << "Rp 400.00" << true;
        QTest::newRow("2 days, new room without, Yes") << "Days" << 2 << "103" << "" << 1 << "Rp 300.00" << true;
        QTest::newRow("2 days, new room without, No") << "Days" << 2 << "103" << "" << 0 << "" << false;
    }
    void pricingAnExtension()
    {
        QFETCH(QString, unit);
        QFETCH(int, qty);
        QFETCH(QString, room);
        QFETCH(QString, breakfast);
        QFETCH(int, answer);
        QFETCH(QString, total);
        QFETCH(bool, addOffered);
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO booked_temp (booktempid, bookedid, raid, checkin, checkout, roomid, idbreak, room_no, nuofpeople, "
            "Child, price_room, price_break, total_price) VALUES (1, '00000042', '1', '2025-03-01 14:00:00', "
            "'2025-03-05 12:00:00', '2', '0', '101', '2', '0', '100', '', '400')")));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        b->L_BookNo->setText(QStringLiteral("00000042"));
        b->Run_EkstendRoom();
        // The room inputs are enabled directly, in the state a picked line or a day extension
        // leaves them.
        b->Fr_Room->setEnabled(true);   // as picking a cart line or a day extension leaves it
        b->L_SatuanEks->setText(unit);
        b->L_Qty->setText(QString::number(qty));
        // Type Deluxe (rate 150) on the chosen room.
        b->T_TypeR->setOnly(QStringLiteral("Deluxe"), 2);
        b->L_RoomId->setText(QStringLiteral("2"));
        // The room keys 1 and 3 are the seeded keys of 101 and 103.
        b->T_NoR->setOnly(room, room == QLatin1String("101") ? 1 : 3);
        b->T_NoR_Click();
        // The rate follows the chosen type, Deluxe at 150, even though 101 is seeded as a Standard
        // room.
        QCOMPARE(b->T_HargaR->text(), QStringLiteral("Rp 150.00"));
        if (!breakfast.isEmpty()) {
            b->T_Service_DropDown();
            b->T_Service->setCurrentIndex(b->T_Service->findText(breakfast));
            b->T_Service_Click();
        }
        if (answer >= 0)
            dialogs.answer(answer == 1);
        b->B_AddRoom->show();
        TestScreens::click(b->B_RefRoom);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
        QCOMPARE(dialogs.shown.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0)
            QCOMPARE(dialogs.shown[0].text, QStringLiteral("Are you Sure Customer Ekstend without Breakfast??"));
        QCOMPARE(b->T_TotalR->text(), total);
        QCOMPARE(!b->B_AddRoom->isHidden(), addOffered);
        // Pricing without breakfast, when not refused, sets the breakfast key to "0".
        if (breakfast.isEmpty() && answer != 0)
            QCOMPARE(b->L_Idbreak->text(), QStringLiteral("0"));
    }

    // A read that fails in the database is said as such and leaves the inputs as they were: it
    // is never taken for "nothing found" (an empty list, a stay without its line).
    void aFailedReadIsSaidAndChangesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("action");
        QTest::newRow("room types") << "roomdetails" << "types";
        QTest::newRow("ready rooms") << "tbl_roomnofloorassign" << "rooms";
        QTest::newRow("breakfast packages") << "break_price" << "breakfasts";
        QTest::newRow("guest search") << "customerinfo" << "guests";
        QTest::newRow("extension price") << "booked_temp" << "extension";
        QTest::newRow("room move") << "setting" << "move";
    }
    void aFailedReadIsSaidAndChangesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, action);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        // The guest search and the room, breakfast and total inputs are filled first, so that the
        // test can check nothing is changed after the read fails.
        QTest::keyClicks(b->T_Hp, QStringLiteral("0812"));
        QStringList guests;
        for (int i = 0; i < b->Ls_CariNo->count(); ++i)
            guests << b->Ls_CariNo->item(i)->text();
        QCOMPARE(guests.size(), 2);
        chooseRoom(b, QStringLiteral("Standard"), QStringLiteral("101"), QStringLiteral("Continental"));
        b->T_TotalR->setText(QStringLiteral("Rp 990.00"));
        QVERIFY(dialogs.shown.isEmpty());

        // Renaming the table away makes the next read of it fail in the database.
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE %1 TO gone").arg(table)));
        if (action == QLatin1String("types")) {
            b->T_TypeR_DropDown();
        } else if (action == QLatin1String("rooms")) {
            b->T_NoR_DropDown();
        } else if (action == QLatin1String("breakfasts")) {
            b->T_Service_DropDown();
        } else if (action == QLatin1String("guests")) {
            // One more digit ("08120") starts a new guest search.
            QTest::keyClicks(b->T_Hp, QStringLiteral("0"));
        } else if (action == QLatin1String("extension")) {
            w.setMode(Caption::ExtendRooms);
            b->L_SatuanEks->setText(QStringLiteral("Days"));
            b->L_Qty->setText(QStringLiteral("2"));
            b->B_AddRoom->show();
            TestScreens::click(b->B_RefRoom);
            QVERIFY(b->B_AddRoom->isHidden());
        } else {
            w.setMode(Caption::ViewCheckin);
            // The room move's check reads the setting table; on failure the caption stays
            // ViewCheckin.
            b->Run_UpdateCheckIn();
            QCOMPARE(w.caption(), Caption::of(Caption::ViewCheckin));
        }
        // Every row must show exactly one critical dialog whose text contains " could not be read:
        // ". Every input and the visible guest list must stay as they were.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Critical);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral(" could not be read: ")), qPrintable(dialogs.lastText()));
        QCOMPARE(b->T_TypeR->currentText(), QStringLiteral("Standard"));
        QCOMPARE(b->T_NoR->currentText(), QStringLiteral("101"));
        QCOMPARE(b->T_Service->currentText(), QStringLiteral("Continental"));
        QCOMPARE(b->L_Idbreak->text(), QStringLiteral("1"));
        QCOMPARE(b->T_TotalR->text(), QStringLiteral("Rp 990.00"));
        QStringList after;
        for (int i = 0; i < b->Ls_CariNo->count(); ++i)
            after << b->Ls_CariNo->item(i)->text();
        QCOMPARE(after, guests);
        QVERIFY(!b->Ls_CariNo->isHidden());
    }

    // The room status board opens under the caption of the workflow it serves.
    void roomStatusBoardCaption_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("boardMode");
        QTest::newRow("walk-in") << Caption::DirectCheckIn << Caption::DirectCheckInRoomStatus;
        QTest::newRow("reservation") << Caption::BookingRoom << Caption::BookingRoomRoomStatus;
        QTest::newRow("reservation change") << Caption::BookedUpdate << Caption::BookedUpdateRoomStatus;
        QTest::newRow("line edit") << Caption::BookedUpdateEditRoom << Caption::BookedUpdateEditRoomRoomStatus;
        QTest::newRow("room move") << Caption::MoveRooms << Caption::MoveRoomsRoomStatus;
        QTest::newRow("extension") << Caption::ExtendRooms << Caption::ExtendRoomsRoomStatus;
    }
    void roomStatusBoardCaption()
    {
        QFETCH(QString, mode);
        QFETCH(QString, boardMode);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(mode);
        // The board needs a room type, which is set directly here.
        b->T_TypeR->setOnly(QStringLiteral("Deluxe"), 2);
        b->L_RoomId->setText(QStringLiteral("2"));
        TestScreens::click(b->B_RoomStatus);
        QCOMPARE(w.caption(), Caption::of(boardMode));
        QVERIFY(!b->isVisible());
        QVERIFY(w.vlStatusRoom->isVisible());
        // The board is placed right below the header.
        QCOMPARE(w.vlStatusRoom->y(), w.headerHeight());

        // The board hands a ready room back through the stay screen's own fields.
        w.bringToFront(b);
        // The board hands back room 201 (key 5) through the booking screen's own fields.
        // Cari_Kapasitas then fills Deluxe's capacity 3 and rate 150.
        b->T_NoR->setOnly(QStringLiteral("201"), 5);
        b->L_RoomAssignId->setText(QStringLiteral("5"));
        b->Cari_Kapasitas();
        QCOMPARE(b->T_Cap->text(), QStringLiteral("3"));
        QCOMPARE(b->T_HargaR->text(), QStringLiteral("Rp 150.00"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A new guest is registered on the guest screen, under the caption of the workflow.
    void registeringANewGuest_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("registration");
        QTest::newRow("walk-in") << Caption::DirectCheckIn << Caption::DirectCheckInNewCustomer;
        QTest::newRow("reservation") << Caption::BookingRoom << Caption::BookingRoomNewCustomer;
        // Outside a walk-in or reservation, the add-guest button leaves both the caption and the
        // screen as they were.
        QTest::newRow("elsewhere nothing") << Caption::ViewCheckin << QString();
    }
    void registeringANewGuest()
    {
        QFETCH(QString, mode);
        QFETCH(QString, registration);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        w.setMode(mode);
        b->Fr_Cust->show();
        b->Fr_Cust->setEnabled(true);
        // The frame is shown and enabled by hand, because no guest step was run before the click.
        TestScreens::click(b->B_AddCust);
        if (registration.isEmpty()) {
            QCOMPARE(w.caption(), Caption::of(mode));
            QVERIFY(b->isVisible());
            return;
        }
        QCOMPARE(w.caption(), Caption::of(registration));
        QVERIFY(!b->isVisible());
        QVERIFY(w.vlCustomer->isVisible());
        QCOMPARE(w.vlCustomer->geometry().top(), 1380 / 15);
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestStayInputs)
#include "test_stay_inputs.moc"

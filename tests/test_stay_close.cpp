// The stay screen's close button: leaving a workflow gives back what it held in the cart and in
// the room states; inside a workflow it steps back.
#include "app/captions.h"
#include "data/clock.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "lists/vl_bookinglist.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_statusroom.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QTest>

// Each test builds a fresh Velmora window over a database that init resets. It drives the booking
// screen through its slots and buttons, then checks the caption, widget state and the rows of
// tbl_roomnofloorassign and booked_temp.
class TestStayClose : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    // Created in initTestCase and deleted in cleanupTestCase, so one recorder spans every test
    // function of the run.
    ExternalProgramsRecorder *programs = nullptr;

    // Returns the room's status as text, so two rooms can be checked in one comparison: held rooms
    // 102 and 103 give "2" + "2" = "22".
    QString status(const QString &roomNo)
    {
        return db->text(QStringLiteral("SELECT status FROM tbl_roomnofloorassign WHERE roomno = ?"), {roomNo});
    }
    // Counts the booked_temp rows whose bookedid is the booking number, that is the lines the stay
    // holds in its cart.
    qint64 cartLines(const QString &bookNo)
    {
        return db->number(QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE bookedid = ?"), {bookNo});
    }
    // Disabling the header is done last, as an open stay leaves it. After a close, an enabled
    // header tells that the window went back to the dashboard.
    static void show(Velmora &w)
    {
        Desk::showExposed(w);
        w.vlHeader->show();
        w.bringToFront(w.vlBooking);
        w.vlHeader->setEnabled(false);
    }
    // A new walk-in or reservation, opened the way the bar and the booking list open it.
    static void openNewStay(Velmora &w, const QString &mode)
    {
        // Only a walk-in sets the mode before its opener runs; a reservation goes through
        // Run_Booked alone.
        if (mode == Caption::DirectCheckIn) {
            w.setMode(mode);
            w.vlBooking->Run_Checkin();
        } else {
            w.vlBooking->Run_Booked();
        }
    }
    // A stored stay (status 4) or reservation (status 0) of the demo hotel, opened from its list.
    void openStoredStay(Velmora &w, const QString &bookingNumber)
    {
        // Run_Kosong runs before L_BookNo is filled, so the number is in place when the list
        // opener is called.
        VL_Booking *b = w.vlBooking;
        b->Run_Kosong();
        b->L_BookNo->setText(bookingNumber);
        // Only bookingstatus "0" opens as a reservation. Any other status, and a booking number
        // with no row (empty text), opens through the check-in list.
        const bool reservation = db->text(QStringLiteral("SELECT bookingstatus FROM booked_info WHERE booking_number = ?"),
                                          {bookingNumber}) == QLatin1String("0");
        if (reservation)
            b->Run_BookingList();
        else
            b->Run_CheckinList();
    }
    // A ready Standard room of the demo hotel, priced and ready to be added.
    void addRoom(Dialogs::Recorder &rec, VL_Booking *b, const QString &roomNo)
    {
        // The roomassignid is read from the database so that the room box and L_RoomAssignId carry
        // the room's real key; a room that is not found gives 0 from toInt.
        const QString raid = db->text(QStringLiteral("SELECT roomassignid FROM tbl_roomnofloorassign WHERE roomno = ?"), {roomNo});
        // The inputs are filled directly instead of through the drop-downs. Type key 1 and
        // L_RoomId "1" both name Standard.
        b->T_TypeR->setOnly(QStringLiteral("Standard"), 1);
        b->L_RoomId->setText(QStringLiteral("1"));
        b->T_NoR->setOnly(roomNo, raid.toInt());
        b->L_RoomAssignId->setText(raid);
        b->T_Adul->setText(QStringLiteral("2"));
        b->T_Chil->setText(QStringLiteral("0"));
        b->T_HargaR->setText(FormatCurrencyIDR(450000));
        // Breakfast key "0" with an empty breakfast price makes the line's total equal its rate of
        // 450000.
        b->L_Idbreak->setText(QStringLiteral("0"));
        b->T_BreakPrice->clear();
        b->T_TotalR->setText(FormatCurrencyIDR(450000));
        // The add button is shown before the click because it is otherwise only offered after
        // pricing. The queued Yes answers any question the add asks.
        b->B_AddRoom->show();
        rec.answer(true);
        TestScreens::click(b->B_AddRoom);
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("stay_close"));
        // QVERIFY2 stops the whole run with the database's own error text when it cannot be
        // opened.
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
    }
    void cleanupTestCase()
    {
        delete programs;
        delete db;
    }
    void init()
    {
        // A null clock at the start of each test undoes the fixed times that some tests set, and
        // reset reloads the demo stays 00000003 and 00000006.
        Clock::setNow(QDateTime());
        QVERIFY(db->reset(true));
    }

    // Each row pairs a new-stay workflow with the caption the close must land on.
    void leavingANewStayGivesItsRoomsBack_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("returnsTo");
        QTest::newRow("walk-in") << Caption::DirectCheckIn << Caption::Dashboard;
        QTest::newRow("new reservation") << Caption::BookingRoom << Caption::BookingList;
    }
    void leavingANewStayGivesItsRoomsBack()
    {
        QFETCH(QString, mode);
        QFETCH(QString, returnsTo);
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        openNewStay(w, mode);
        // The booking number is read right after opening, before any add, because cartLines looks
        // the cart up by it.
        const QString stay = b->L_BookNo->text();
        addRoom(rec, b, QStringLiteral("102"));
        addRoom(rec, b, QStringLiteral("103"));
        // Both added rooms are now held ("2" each, "22") and the cart has one line per room.
        QCOMPARE(status(QStringLiteral("102")) + status(QStringLiteral("103")), QStringLiteral("22"));
        QCOMPARE(cartLines(stay), qint64(2));

        // Closing a new stay deletes its cart lines and sets the held rooms back to "1", so the
        // pair reads "11".
        TestScreens::click(b->B_Close);
        QCOMPARE(status(QStringLiteral("102")) + status(QStringLiteral("103")), QStringLiteral("11"));
        QCOMPARE(cartLines(stay), qint64(0));
        QVERIFY(!b->isVisibleTo(&w));
        QCOMPARE(w.caption(), Caption::of(returnsTo));
        // Back on the dashboard the bar works again; the booking list keeps it disabled.
        QCOMPARE(w.vlHeader->isEnabled(), returnsTo == Caption::Dashboard);
        // Recorder::unexpectedQuestions is empty only if every question asked was matched by a
        // queued answer.
        QVERIFY(rec.unexpectedQuestions.isEmpty());
    }

    void noBookingNumberMeansNoNewStay()
    {
        // A database the claim table was never added to: no number can be drawn.
        QVERIFY(db->exec(QStringLiteral("DROP TABLE booking_number_claim")));
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        openNewStay(w, Caption::DirectCheckIn);
        // Exactly one critical dialog is shown. The booking screen never comes up, and the window
        // stays on the dashboard with the header enabled.
        QCOMPARE(rec.shown.size(), 1);
        QCOMPARE(rec.shown.first().kind, Dialogs::Kind::Critical);
        QVERIFY(rec.lastText().startsWith(QStringLiteral("No booking number could be drawn: ")));
        QVERIFY(!w.vlBooking->isVisibleTo(&w));
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
        QVERIFY(w.vlHeader->isEnabled());
    }

    void walkInStepsBackFromAPickedLine()
    {
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        openNewStay(w, Caption::DirectCheckIn);
        VL_Booking *b = w.vlBooking;
        addRoom(rec, b, QStringLiteral("105"));
        // A line picked for deletion disables the room inputs; closing only steps back.
        b->Db_Room_DblClick(0);
        QVERIFY(!b->Fr_Room->isEnabled());
        QVERIFY(!b->B_Hapus->isHidden());
        QVERIFY(b->Fr_Payment->isHidden());
        TestScreens::click(b->B_Close);
        // The close gave the room inputs back and hid the delete button without leaving the
        // screen.
        QVERIFY(b->Fr_Room->isEnabled());
        QVERIFY(b->B_Hapus->isHidden());
        QVERIFY(b->isVisibleTo(&w));
        // Room 105 is still held, because stepping back touches neither the room states nor the
        // cart.
        QCOMPARE(status(QStringLiteral("105")), QStringLiteral("2"));
        QCOMPARE(w.caption(), Caption::of(Caption::DirectCheckIn));
    }

    void pickedLinesAreDeletedThroughTheScreen()
    {
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        openNewStay(w, Caption::DirectCheckIn);
        VL_Booking *b = w.vlBooking;
        const QString stay = b->L_BookNo->text();
        addRoom(rec, b, QStringLiteral("102"));
        addRoom(rec, b, QStringLiteral("103"));
        // The cart table's row order is not assumed. Column 2 holds the room number, so the row
        // showing 103 is looked up (row 0 if it is there, else row 1).
        const int row103 = b->Db_Room->item(0, 2)->text() == QLatin1String("103") ? 0 : 1;
        b->Db_Room_DblClick(row103);
        QCOMPARE(b->T_NoR->currentText(), QStringLiteral("103"));
        rec.answer(true);
        TestScreens::click(b->B_Hapus);
        // Deleting through the screen gives 103 back ("1"), keeps 102 held ("2") and leaves one
        // cart line.
        QCOMPARE(status(QStringLiteral("103")), QStringLiteral("1"));
        QCOMPARE(status(QStringLiteral("102")), QStringLiteral("2"));
        QCOMPARE(cartLines(stay), qint64(1));
        QVERIFY(b->Fr_Room->isEnabled());
        // The last line stays.
        b->Db_Room_DblClick(0);
        rec.answer(true);
        TestScreens::click(b->B_Hapus);
        QCOMPARE(rec.lastText(), QStringLiteral("Room can't be Deleted from Check In List, Add Room First"));
        QCOMPARE(cartLines(stay), qint64(1));
        QVERIFY(rec.unexpectedQuestions.isEmpty());
    }

    void pickingALineOfAReservationChangeEditsIt()
    {
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        // Stay 00000006 is a stored reservation whose single line is room 208.
        openStoredStay(w, QStringLiteral("00000006"));
        // B_Update moves to BookedUpdate. A double-click then edits the picked line: room inputs
        // on, delete and re-price offered, add hidden.
        TestScreens::click(b->B_Update);
        b->Db_Room_DblClick(0);
        QCOMPARE(w.caption(), Caption::of(Caption::BookedUpdateEditRoom));
        QCOMPARE(b->T_NoR->currentText(), QStringLiteral("208"));
        QVERIFY(b->Fr_Room->isEnabled());
        QVERIFY(!b->B_Hapus->isHidden());
        QVERIFY(!b->B_RefRoom->isHidden());
        QVERIFY(b->B_AddRoom->isHidden());
        // Closing steps back to the reservation change.
        TestScreens::click(b->B_Close);
        QCOMPARE(w.caption(), Caption::of(Caption::BookedUpdate));
        QVERIFY(b->B_Hapus->isHidden());
    }

    void aRefusedStepBackStillLetsTheDeskLeaveAMove()
    {
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        // Stay 00000003 is in the house, so B_Update opens the room move.
        openStoredStay(w, QStringLiteral("00000003"));
        TestScreens::click(b->B_Update);
        QCOMPARE(w.caption(), Caption::of(Caption::MoveRooms));
        b->Db_Room_DblClick(0);
        QVERIFY(b->Fr_Room->isEnabled());
        // Half an hour before the stay's check-out a move is refused; closing still steps back.
        const QDateTime checkOut(QDate::currentDate().addDays(1), QTime(12, 0));
        Clock::setNow(checkOut.addSecs(-1800));
        // The first close is refused with a message and still steps back (room inputs off); the
        // second close leaves the move for ViewCheckin.
        TestScreens::click(b->B_Close);
        QVERIFY(rec.lastText().endsWith(QStringLiteral(" can't Update, Select Ekstend Or Check Out")));
        QVERIFY(!b->Fr_Room->isEnabled());
        TestScreens::click(b->B_Close);
        QCOMPARE(w.caption(), Caption::of(Caption::ViewCheckin));
        // The clock is reset here as well as in init, so the fixed time ends with this test.
        Clock::setNow(QDateTime());
    }

    void closingTheRoomBoardReturnsToTheWorkflow_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("walk-in") << Caption::DirectCheckIn;
        QTest::newRow("new reservation") << Caption::BookingRoom;
    }
    void closingTheRoomBoardReturnsToTheWorkflow()
    {
        QFETCH(QString, mode);
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        openNewStay(w, mode);
        // The room status board needs a room type, so Standard is set first.
        b->T_TypeR->setOnly(QStringLiteral("Standard"), 1);
        b->L_RoomId->setText(QStringLiteral("1"));
        TestScreens::click(b->B_RoomStatus);
        // The board's caption is the workflow's caption followed by " - Room Status".
        QCOMPARE(w.caption(), Caption::of(mode + QStringLiteral(" - Room Status")));
        QVERIFY(w.vlStatusRoom->isVisibleTo(&w));
        QVERIFY(!b->isVisibleTo(&w));

        // Closing the board brings the booking screen back under the workflow's caption, and the
        // header stays disabled.
        TestScreens::click(w.vlStatusRoom->B_Close);
        QCOMPARE(w.caption(), Caption::of(mode));
        QVERIFY(b->isVisibleTo(&w));
        QVERIFY(!w.vlStatusRoom->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isEnabled());
    }

    void leavingAStayInTheHouseKeepsItsRooms()
    {
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        openStoredStay(w, QStringLiteral("00000003"));
        QCOMPARE(w.caption(), Caption::of(Caption::ViewCheckin));
        // On opening, stay 00000003 holds two cart lines, one for each of its rooms 206 and 302.
        QCOMPARE(cartLines(QStringLiteral("00000003")), qint64(2));

        // From the check-out back to the stay, with the same cart.
        TestScreens::click(b->B_Payment);
        QCOMPARE(w.caption(), Caption::of(Caption::CheckOut));
        TestScreens::click(b->B_Close);
        QCOMPARE(w.caption(), Caption::of(Caption::ViewCheckin));
        QCOMPARE(cartLines(QStringLiteral("00000003")), qint64(2));

        // Leaving the stay empties the cart; the rooms stay occupied.
        TestScreens::click(b->B_Close);
        QCOMPARE(cartLines(QStringLiteral("00000003")), qint64(0));
        QCOMPARE(status(QStringLiteral("206")) + status(QStringLiteral("302")), QStringLiteral("44"));
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
        QVERIFY(w.vlHeader->isEnabled());
    }

    // Leaving a room move or an extension gives back only the rooms the workflow was holding
    // ("2"); the stay's own rooms stay occupied and the stay is shown again as stored. With a
    // line picked (room inputs enabled) the close only steps back.
    void leavingAMoveOrExtension_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("linePicked");
        QTest::newRow("room move") << Caption::MoveRooms << false;
        QTest::newRow("extension") << Caption::ExtendRooms << false;
        QTest::newRow("extension, line picked") << Caption::ExtendRooms << true;
    }
    void leavingAMoveOrExtension()
    {
        QFETCH(QString, mode);
        QFETCH(bool, linePicked);
        // Well before the stay's check-out (tomorrow at the standard time), so a move is allowed.
        Clock::setNow(QDateTime(QDate::currentDate(), QTime(9, 0)));
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        openStoredStay(w, QStringLiteral("00000003"));
        if (mode == Caption::MoveRooms)
            TestScreens::click(b->B_Update);
        else
            TestScreens::click(b->B_Ekstend);
        QCOMPARE(w.caption(), Caption::of(mode));
        // A room the workflow holds for the stay.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO booked_temp (booktempid, bookedid, raid, roomid, room_no, total_price) "
            "VALUES (900, '00000003', '7', '1', '107', '450000')")));
        QVERIFY(db->exec(QStringLiteral("UPDATE tbl_roomnofloorassign SET status = '2' WHERE roomno = '107'")));
        // Enabling Fr_Room directly has the same effect as picking a line.
        b->Fr_Room->setEnabled(linePicked);

        TestScreens::click(b->B_Close);
        // No dialog may appear; any shown texts are joined into the failure message.
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.texts().join(" | ")));
        if (linePicked) {
            QCOMPARE(w.caption(), Caption::of(mode));
            QVERIFY(!b->Fr_Room->isEnabled());
            QCOMPARE(status(QStringLiteral("107")), QStringLiteral("2"));
            // With a line picked, the close only steps back: 107 stays held and the cart keeps all
            // three lines.
            QCOMPARE(cartLines(QStringLiteral("00000003")), qint64(3));
            return;
        }
        QCOMPARE(w.caption(), Caption::of(Caption::ViewCheckin));
        // Without a picked line, only 107 goes back to "1" and its line is removed. The stay's own
        // two lines and occupied rooms remain.
        QCOMPARE(status(QStringLiteral("107")), QStringLiteral("1"));
        QCOMPARE(status(QStringLiteral("206")) + status(QStringLiteral("302")), QStringLiteral("44"));
        QCOMPARE(cartLines(QStringLiteral("00000003")), qint64(2));
        QVERIFY(b->isVisibleTo(&w));
    }

    void leavingAReservationChangeReleasesOnlyTheAddedRoom()
    {
        Dialogs::Recorder rec;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        openStoredStay(w, QStringLiteral("00000006"));
        QCOMPARE(w.caption(), Caption::of(Caption::BookedCheckIn));
        TestScreens::click(b->B_Update);
        QCOMPARE(w.caption(), Caption::of(Caption::BookedUpdate));
        // Adding room 107 to the reservation change holds it ("2") next to the reservation's own
        // room 208.
        addRoom(rec, b, QStringLiteral("107"));
        QCOMPARE(status(QStringLiteral("107")), QStringLiteral("2"));

        TestScreens::click(b->B_Close);
        // Closing releases only 107. Room 208 stays held, the caption goes back to BookedCheckIn
        // and the cart keeps the reservation's one line.
        QCOMPARE(status(QStringLiteral("107")), QStringLiteral("1"));
        QCOMPARE(status(QStringLiteral("208")), QStringLiteral("2"));   // the reservation's own room
        QCOMPARE(w.caption(), Caption::of(Caption::BookedCheckIn));
        QCOMPARE(cartLines(QStringLiteral("00000006")), qint64(1));
    }
};

QTEST_MAIN(TestStayClose)
#include "test_stay_close.moc"

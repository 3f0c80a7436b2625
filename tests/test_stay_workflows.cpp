// The stay screen's workflows through the real screens: the frames and buttons each opening
// sets, default times and booking numbers, stays that cannot be loaded, the refused room move,
// copying a stored stay into the cart once, and the look at 1366x768.
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/sql.h"
#include "lists/vl_dashboard.h"
#include "stay/bookingnumbers.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <set>

// Qt Test suite that drives the real Velmora main window and its VL_Booking stay screen against a
// test database that is reset before every test. Each test builds a fresh window, raises the stay
// screen with show(), then reaches a workflow through open(), which calls the same Run_ entry
// points and buttons the program uses. A Dialogs::Recorder catches every message box, so tests
// check its texts and supply answers instead of blocking. Clock::setNow pins the current moment
// for the tests that need fixed times, and init and cleanupTestCase reset it so no fixed time
// carries into the next test. The booking-number tests call BookingNumbers directly on their own
// connections.
class TestStayWorkflows : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    // Packs the booleans into one string of '1' and '0' in list order, so a whole row of states
    // compares in a single QCOMPARE; for example {true, false, true} gives "101".
    static QString flags(const QList<bool> &values)
    {
        QString s;
        for (bool v : values)
            s += v ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // Reads WA_ForceDisabled instead of isEnabled(), so a widget counts as on unless
    // setEnabled(false) was called on that widget itself. A disabled parent does not turn it off
    // here.
    static bool explicitlyOn(const QWidget *w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

    // The screen in front under the bar, as the callers of the stay screen leave it.
    static void show(Velmora &w)
    {
        Desk::showExposed(w);
        w.vlHeader->show();
        w.bringToFront(w.vlBooking);
        // The bar is left disabled, as the stay screen's callers leave it; a failed load is
        // expected to enable it again.
        w.vlHeader->setEnabled(false);
    }

    // Opens a workflow the way the program reaches it.
    static void open(Velmora &w, const QString &mode, const QString &bookingNumber)
    {
        VL_Booking *b = w.vlBooking;
        // A walk-in sets its mode itself before Run_Checkin; the other branches leave the mode to
        // the stay screen.
        if (mode == Caption::DirectCheckIn) {
            w.setMode(Caption::DirectCheckIn);
            b->Run_Checkin();
            return;
        }
        if (mode == Caption::BookingRoom) {
            b->Run_Booked();
            return;
        }
        // Only BookedCheckIn and BookedUpdate load through the reservation list; every other
        // stored mode loads through the check-in list.
        const bool reservation = mode == Caption::BookedCheckIn || mode == Caption::BookedUpdate;
        // Run_Kosong runs first, and only then is the booking number written into L_BookNo, so the
        // list loader sees the number of the stay to open.
        b->Run_Kosong();
        b->L_BookNo->setText(bookingNumber);
        if (reservation)
            b->Run_BookingList();
        else
            b->Run_CheckinList();
        // The follow-up button picks the sub-workflow; ViewCheckin and BookedCheckIn stop after
        // the load.
        if (mode == Caption::MoveRooms || mode == Caption::BookedUpdate)
            TestScreens::click(b->B_Update);
        else if (mode == Caption::ExtendRooms)
            TestScreens::click(b->B_Ekstend);
        else if (mode == Caption::CheckOut)
            TestScreens::click(b->B_Payment);
    }

private slots:
    void initTestCase()
    {
        // The style is applied once, before any window exists, so the layout test measures styled
        // sizes.
        Style::apply(*qApp);
        db = new TestDatabase(QStringLiteral("stay_workflows"));
        // If the database cannot be prepared, the whole run stops here with its error text.
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase()
    {
        Clock::setNow(QDateTime());
        delete db;
    }
    void init()
    {
        Clock::setNow(QDateTime());
        // Every test starts from the reset demo data, which is why literal numbers such as
        // 00000010 for the next booking can be expected.
        QVERIFY(db->reset(true));
    }

    // Each workflow: frames shown, frames enabled, the four pickers' own setting and the
    // finishing button frames offered. Frame order: Checkindetail, Cust, Room, RoomCheckin,
    // Payment, Ekstend; pickers: TglIn, TimeIn, TglOut, TimeOut.
    void workflowOpensWithItsFrames_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("booking");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("pickers");
        QTest::addColumn<QStringList>("buttons");
        // Demo hotel: 00000002 is in the house until tomorrow noon, 00000006 a reservation.
        QTest::newRow("Direct Check In") << Caption::DirectCheckIn << QString() << "100000" << "111111" << "0110"
                                         << QStringList();
        QTest::newRow("Booking Room") << Caption::BookingRoom << QString() << "100000" << "111111" << "1010"
                                      << QStringList();
        // Reading this row: every frame but Ekstend is shown, none is enabled, and four finishing
        // frames are offered.
        QTest::newRow("View Checkin") << Caption::ViewCheckin << "00000002" << "111110" << "000000" << "0110"
                                      << QStringList{"Fr_BPrint", "Fr_BUpdate", "Fr_BEkstend", "Fr_BPayment"};
        QTest::newRow("Booked Check In") << Caption::BookedCheckIn << "00000006" << "111110" << "000010" << "0110"
                                         << QStringList{"Fr_BUpdate", "Fr_BCancel"};
        QTest::newRow("View Check In - Move Rooms") << Caption::MoveRooms << "00000002" << "111110" << "000100"
                                                    << "0110" << QStringList();
        QTest::newRow("Booked Update") << Caption::BookedUpdate << "00000006" << "111110" << "101100" << "0110"
                                       << QStringList();
        // The extension shows Fr_Ekstend in place of Fr_Payment ("111101") and enables the detail,
        // Payment and Ekstend frames.
        QTest::newRow("View Checkin - Ekstend Rooms") << Caption::ExtendRooms << "00000002" << "111101" << "100011"
                                                      << "0110" << QStringList();
        QTest::newRow("View Check In - Check Out") << Caption::CheckOut << "00000002" << "111110" << "000010"
                                                   << "0110" << QStringList();
    }
    void workflowOpensWithItsFrames()
    {
        QFETCH(QString, mode);
        QFETCH(QString, booking);
        QFETCH(QString, shown);
        QFETCH(QString, enabled);
        QFETCH(QString, pickers);
        QFETCH(QStringList, buttons);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        // Leftovers of an earlier workflow must not leak into the new one.
        b->B_AddRoom->show();
        b->B_Hapus->show();
        b->Fr_BSave->show();
        b->Fr_BCheckout->show();

        open(w, mode, booking);
        // Any dialog fails the row, and the recorded texts are joined into the failure message.
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(" | ")));
        QCOMPARE(w.caption(), Caption::of(mode));
        QVERIFY(b->isVisible());

        const QList<QWidget *> frames = {b->Fr_Checkindetail, b->Fr_Cust, b->Fr_Room, b->Fr_RoomCheckin,
                                         b->Fr_Payment, b->Fr_Ekstend};
        QList<bool> isShown, isEnabled, pickerOn;
        for (QWidget *f : frames) {
            // isHidden reports the widget's own hide flag, so the result does not depend on
            // whether its parents are visible.
            isShown << !f->isHidden();
            isEnabled << explicitlyOn(f);
        }
        for (QWidget *p : {b->T_TglIn, b->T_TimeIn, b->T_TglOut, b->T_TimeOut})
            pickerOn << explicitlyOn(p);
        QCOMPARE(flags(isShown), shown);
        QCOMPARE(flags(isEnabled), enabled);
        QCOMPARE(flags(pickerOn), pickers);

        QStringList offered;
        // Collects every frame whose name starts with Fr_B and is not hidden. Both lists are
        // sorted so the order of findChildren does not matter.
        for (QFrame *f : b->findChildren<QFrame *>()) {
            if (f->objectName().startsWith(QLatin1String("Fr_B")) && !f->isHidden())
                offered << f->objectName();
        }
        offered.sort();
        buttons.sort();
        QCOMPARE(offered, buttons);
        QVERIFY(b->B_AddRoom->isHidden());
        QVERIFY(b->B_Hapus->isHidden());
    }

    // Walk-in and reservation start with the next booking number and the hotel's default times;
    // a walk-in checks in now.
    void newStayGetsNumberAndDefaultTimes()
    {
        const QDateTime now(QDate(2025, 3, 23), QTime(10, 15, 30));
        Clock::setNow(now);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;

        open(w, Caption::DirectCheckIn, {});
        // The demo stores bookings 1 to 9, so the first number drawn is 00000010.
        QCOMPARE(b->L_BookNo->text(), QStringLiteral("00000010"));
        // A walk-in takes the pinned moment exactly, date and time, for its check-in.
        QCOMPARE(b->T_TglIn->dateTime(), now);
        QCOMPARE(b->T_TimeIn->dateTime(), now);
        QCOMPARE(b->T_TglOut->date(), now.date());
        // Check-out defaults to 12:00 on the same day as the check-in.
        QCOMPARE(b->T_TimeOut->time(), QTime(12, 0));
        QVERIFY(b->L_StatusBayar->text().isEmpty());

        // Leaving the walk-in unsaved and starting a reservation hands the same number out again.
        open(w, Caption::BookingRoom, {});
        QCOMPARE(b->L_BookNo->text(), QStringLiteral("00000010"));
        // A reservation uses a 14:00 check-in time instead of the current time, and marks itself
        // "Pending".
        QCOMPARE(b->T_TimeIn->time(), QTime(14, 0));
        QCOMPARE(b->T_TimeOut->time(), QTime(12, 0));
        QCOMPARE(b->T_TglIn->date(), now.date());
        QCOMPARE(b->L_StatusBayar->text(), QStringLiteral("Pending"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Without a setting row both moments are "now", so the date check refuses them.
    void withoutSettingRowTheDatesMustBeChosen()
    {
        const QDateTime now(QDate(2025, 3, 23), QTime(10, 15, 30));
        Clock::setNow(now);
        // With no setting row the default check-out time cannot be read.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM setting")));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        open(w, Caption::DirectCheckIn, {});
        // Check-out falls back to the pinned moment, equal to check-in. B_Ref then refuses it: the
        // customer frame stays hidden and no night count appears in L_Hari.
        QCOMPARE(b->T_TimeOut->dateTime(), now);
        TestScreens::click(b->B_Ref);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Date Check Out not Valid!")});
        QVERIFY(b->Fr_Cust->isHidden());
        QVERIFY(b->L_Hari->text().isEmpty());
    }

    // A stay or reservation that cannot be read: the message, the dashboard, the bar enabled,
    // and the stay screen neither filled nor captioned.
    void storedStayThatCannotBeLoaded_data()
    {
        QTest::addColumn<bool>("reservation");
        QTest::addColumn<QString>("booking");
        QTest::addColumn<QString>("arrange");
        QTest::newRow("unknown booking number") << false << "99999999" << QString();
        // The reservation 00000006 fails when read through the check-in list, and the stay
        // 00000002 fails when read through the reservation list.
        QTest::newRow("reservation opened as a stay") << false << "00000006" << QString();
        QTest::newRow("stay opened as a reservation") << true << "00000002" << QString();
        // Removes the payment row that stay 2 needs in order to load.
        QTest::newRow("stay without a payment row") << false << "00000002"
                                                    << "DELETE FROM tbl_guestpayments WHERE bookedid = 2";
        // Changes the stored name of payment method 1, which is the case this row names "payment
        // mode renamed since".
        QTest::newRow("payment mode renamed since") << false << "00000002"
                                                    << "UPDATE payment_method SET payment_method = 'Cash' WHERE payment_method_id = 1";
    }
    void storedStayThatCannotBeLoaded()
    {
        QFETCH(bool, reservation);
        QFETCH(QString, booking);
        QFETCH(QString, arrange);
        if (!arrange.isEmpty())
            QVERIFY(db->exec(arrange));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        // The caption must still read Dashboard afterwards, which shows the failed load did not
        // caption the stay screen.
        w.setMode(Caption::Dashboard);
        VL_Booking *b = w.vlBooking;
        // The load is called directly rather than through open(), so no follow-up button is
        // clicked after the failure.
        b->Run_Kosong();
        b->L_BookNo->setText(booking);
        if (reservation)
            b->Run_BookingList();
        else
            b->Run_CheckinList();

        // Only the first dialog is checked; later dialogs, if any, are not examined.
        QVERIFY(!dialogs.shown.isEmpty());
        QCOMPARE(dialogs.shown.first().text, QStringLiteral("Check In Data Problem"));
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Velmora"));
        QCOMPARE(dialogs.shown.first().kind, Dialogs::Kind::Information);
        QVERIFY(!b->isVisible());
        QVERIFY(w.vlDashboard->isVisible());
        QVERIFY(w.vlHeader->isEnabled());
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
        // An empty booking id and total prove that nothing from the stored rows reached the
        // screen.
        QVERIFY(b->L_Bookid->text().isEmpty());
        QVERIFY(b->T_TotNom->text().isEmpty());
    }

    // A stored stay fills the screen from its rows; a reservation shows no discount and no mode.
    void storedStayFillsTheScreen()
    {
        // Both the stay (3) and the reservation (6) get a 50000 discount and remarks, so the two
        // loads can be compared.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_details SET discountamount = '50000', advance_remarks = 'Late "
                                        "dinner', remarks = 'Quiet room' WHERE bookedid IN (3, 6)")));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;

        open(w, Caption::ViewCheckin, QStringLiteral("00000003"));
        QCOMPARE(b->L_Bookid->text(), QStringLiteral("3"));
        QCOMPARE(b->L_CustId->text(), QStringLiteral("4"));
        QCOMPARE(b->T_Name->text(), QStringLiteral("Dr Rahmat"));
        QCOMPARE(b->T_Hp->text(), QStringLiteral("081211110004"));
        QVERIFY(b->Ls_CariNo->isHidden());
        QCOMPARE(b->T_Remaks->text(), QStringLiteral("Quiet room"));
        QCOMPARE(b->T_Note->text(), QStringLiteral("Late dinner"));
        // The stored stay runs for two nights.
        QCOMPARE(b->L_Hari->text(), QStringLiteral("2"));
        QCOMPARE(b->T_TimeIn->time(), QTime(14, 0));
        QCOMPARE(b->T_TglOut->time(), QTime(12, 0));   // the stored moment, time of day kept
        QCOMPARE(b->T_Payment->currentText(), QStringLiteral("Bank Transfer"));
        QCOMPARE(b->L_IDPayment->text(), QStringLiteral("2"));
        // A bank-transfer payment also fills the bank, its accounting head and the head code, and
        // shows Fr_Chose.
        QCOMPARE(b->T_Bank->currentText(), QStringLiteral("Bank Central Asia"));
        QCOMPARE(b->L_PHead->text(), QStringLiteral("Cash At Bank"));
        QCOMPARE(b->L_HCode->text(), QStringLiteral("1020201"));
        QVERIFY(!b->Fr_Chose->isHidden());
        // The stored service charge is not loaded, so a stored service remark asks for it.
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("Enter Charge Amount or Delete Contents in Service Remarks")});
        // Cleared so that only the dialogs raised by the second load are compared.
        dialogs.clear();

        open(w, Caption::BookedCheckIn, QStringLiteral("00000006"));
        // The reservation shows no discount although 50000 is stored, and its payment picker has
        // no entries.
        QCOMPARE(b->T_NomDisc->text(), QStringLiteral("Rp 0.00"));
        QCOMPARE(b->T_Payment->count(), 0);
        QVERIFY(b->T_Payment->currentText().isEmpty());
        QCOMPARE(b->T_Name->text(), QStringLiteral("Engineer Putu"));
        QCOMPARE(b->L_Hari->text(), QStringLiteral("2"));
        QCOMPARE(b->T_Note->text(), QStringLiteral("Late dinner"));
        QCOMPARE(dialogs.texts(),
                 QStringList{QStringLiteral("Enter Charge Amount or Delete Contents in Service Remarks")});
    }

    // A room move is refused when the stay was extended by hours (check-out time not the
    // standard one) or when its check-out is due within the hour.
    void roomMoveRefused_data()
    {
        QTest::addColumn<QString>("checkout");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("refused");
        const QDate day(2025, 3, 23);
        // Check-in is set to the 22nd at 14:00 for every row; only the check-out and the pinned
        // current moment vary.
        QTest::newRow("standard time, a day ahead") << "2025-03-24 12:00:00" << QDateTime(day, QTime(10, 0)) << false;
        QTest::newRow("extended by hours") << "2025-03-24 15:00:00" << QDateTime(day, QTime(10, 0)) << true;
        // At 11:30 the check-out is 30 minutes away, so the move is refused; at 10:59 it is 61
        // minutes away and the move is allowed.
        QTest::newRow("due within the hour") << "2025-03-23 12:00:00" << QDateTime(day, QTime(11, 30)) << true;
        QTest::newRow("two hour boundaries left") << "2025-03-23 12:00:00" << QDateTime(day, QTime(10, 59)) << false;
    }
    void roomMoveRefused()
    {
        QFETCH(QString, checkout);
        QFETCH(QDateTime, now);
        QFETCH(bool, refused);
        // The check-out text is bound to the placeholder from the list passed as the second
        // argument.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET checkindate = '2025-03-22 14:00:00', checkoutdate = ? "
                                        "WHERE bookedid = 2"), {checkout}));
        Clock::setNow(now);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        open(w, Caption::ViewCheckin, QStringLiteral("00000002"));
        // Loading alone raises no dialog, so any text that follows comes from B_Update.
        QVERIFY(dialogs.shown.isEmpty());
        TestScreens::click(b->B_Update);
        if (refused) {
            QCOMPARE(dialogs.texts(),
                     QStringList{QStringLiteral("Booking No. 00000002 can't Update, Select Ekstend Or Check Out")});
            QCOMPARE(w.caption(), Caption::of(Caption::ViewCheckin));
            // After a refusal the screen stays in View Checkin and still offers the update frame.
            QVERIFY(!b->Fr_BUpdate->isHidden());
        } else {
            QVERIFY(dialogs.shown.isEmpty());
            QCOMPARE(w.caption(), Caption::of(Caption::MoveRooms));
        }
    }

    // Opening the same stored stay twice while its cart still exists copies no line twice.
    void openingAStayTwiceCopiesNoLineTwice()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        open(w, Caption::ViewCheckin, QStringLiteral("00000003"));
        open(w, Caption::ViewCheckin, QStringLiteral("00000003"));
        // Stay 3 has two room lines. After two opens there are still two lines with two distinct
        // raid values, so the second open copied nothing.
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE bookedid = '00000003'")), qint64(2));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(DISTINCT raid) FROM booked_temp WHERE bookedid = '00000003'")),
                 qint64(2));
        // The room grid shows the two lines once.
        QCOMPARE(b->Db_Room->rowCount(), 2);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Two workstations drawing at the same moment never get the same booking number, and a
    // draw never hands out a number that is stored or still claimed.
    void bookingNumbersDrawnAtOnceDiffer()
    {
        // Four threads drawing 15 numbers each make 60 draws, and all 60 must differ.
        constexpr int kWorkstations = 4;
        constexpr int kDraws = 15;
        QList<QStringList> drawn(kWorkstations);
        QList<QThread *> threads;
        for (int i = 0; i < kWorkstations; ++i) {
            // Each thread opens its own named connection, because a Qt SQL connection is used only
            // in the thread that created it.
            threads << QThread::create([i, &drawn]() {
                const QString name = QStringLiteral("workstation-%1").arg(i);
                {
                    // The inner scope destroys conn before removeDatabase runs; Qt warns if a copy
                    // of the connection still exists at removal.
                    QSqlDatabase conn = Connection::openSeparate(name);
                    // If the connection failed to open, the loop ends early and the size check
                    // below fails for that thread.
                    for (int n = 0; n < kDraws && conn.isOpen(); ++n)
                        drawn[i] << BookingNumbers::next(conn);
                    conn.close();
                }
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            // Waits up to two minutes for each thread before deleting it.
            QVERIFY(t->wait(120000));
            delete t;
        }
        std::set<QString> all;
        for (const QStringList &list : drawn) {
            QCOMPARE(list.size(), kDraws);
            for (const QString &n : list) {
                QVERIFY2(n.size() == 8, qPrintable(n));
                // The text comparison is valid only because the size check above ensures eight
                // characters, so the comparison follows digit order.
                QVERIFY2(n > QStringLiteral("00000009"), qPrintable(n));   // the demo stores 1 to 9
                all.insert(n);
            }
        }
        // The set holds one entry per distinct number, so 60 entries mean no number was drawn
        // twice, in any thread.
        QCOMPARE(int(all.size()), kWorkstations * kDraws);
    }

    void bookingNumberArithmetic_data()
    {
        QTest::addColumn<QString>("largest");
        QTest::addColumn<QString>("next");
        // With nothing stored, the series starts at 00000001.
        QTest::newRow("none stored") << QString() << "00000001";
        QTest::newRow("plain") << "00000041" << "00000042";
        QTest::newRow("carry") << "00000999" << "00001000";
        // From "BK20250000123" only the last eight characters, "50000123", are counted on, giving
        // "50000124".
        QTest::newRow("longer text keeps its last eight") << "BK20250000123" << "50000124";
        // Pure digit texts do not wrap at eight digits; they grow to nine and then ten digits.
        QTest::newRow("after 99999999") << "99999999" << "100000000";
        QTest::newRow("nine digits go on") << "100000000" << "100000001";
        QTest::newRow("ten digits go on") << "1000000009" << "1000000010";
    }
    void bookingNumberArithmetic()
    {
        QFETCH(QString, largest);
        QFETCH(QString, next);
        QCOMPARE(BookingNumbers::following(largest), next);
    }

    // A number stored by another program meanwhile is skipped; a given-back claim is reused.
    void claimsAndStoredNumbers()
    {
        Dialogs::Recorder dialogs;
        // Uses the program's second connection, so claims are made the way the program makes them.
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase conn = Connection::db2();
        const QString first = BookingNumbers::next(conn);
        // Drawing twice gives 10 and then 11. Releasing 11 returns it to the pool, so the next
        // draw gives 11 again.
        QCOMPARE(first, QStringLiteral("00000010"));
        QCOMPARE(BookingNumbers::next(conn), QStringLiteral("00000011"));
        QVERIFY(BookingNumbers::release(conn, QStringLiteral("00000011")));
        QCOMPARE(BookingNumbers::next(conn), QStringLiteral("00000011"));
        // Another program stores 00000012 without claiming it.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_info(booking_number, cutomerid) VALUES ('00000012', '1')")));
        QVERIFY(BookingNumbers::isStored(conn, QStringLiteral("00000012")));
        QCOMPARE(BookingNumbers::next(conn), QStringLiteral("00000013"));
        // A cart left behind under a number keeps that number out of the draw.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_temp(booktempid, bookedid, raid, roomid) VALUES (900, '00000020', '2', '1')")));
        // The draw takes the largest number found among stored, claimed and cart numbers, plus
        // one: the cart's 00000020 gives 21, not 14.
        QCOMPARE(BookingNumbers::next(conn), QStringLiteral("00000021"));
        // Claims of stored numbers stay for a day (a lagging cluster node must still collide
        // with them); older ones are cleared by the next draw.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_info(booking_number, cutomerid) VALUES ('00000030', '1')")));
        // Ages the claim on 10 by two days. The next draw removes it, while the claim on 13, made
        // during this test, stays.
        QVERIFY(db->exec(QStringLiteral("UPDATE booking_number_claim SET claimed_at = NOW() - INTERVAL 2 DAY "
                                        "WHERE booking_number = '00000010'")));
        QCOMPARE(BookingNumbers::next(conn), QStringLiteral("00000031"));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booking_number_claim WHERE booking_number = '00000010'")),
                 qint64(0));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booking_number_claim WHERE booking_number = '00000013'")),
                 qint64(1));
        // Past eight digits the series goes on: as text "99999999" sorts after the numbers that
        // follow it, so each draw must still find the largest.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_info(booking_number, cutomerid) VALUES ('99999998', '1')")));
        // With 99999998 stored, the next number is 99999999.
        const QString nine = BookingNumbers::next(conn);
        QCOMPARE(nine, QStringLiteral("99999999"));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_info(booking_number, cutomerid) VALUES ('99999999', '1')")));
        // Once 99999999 is stored, the series continues with 100000000 and then 100000001, not
        // with a value that sorts below it as text.
        QCOMPARE(BookingNumbers::next(conn), QStringLiteral("100000000"));
        QCOMPARE(BookingNumbers::next(conn), QStringLiteral("100000001"));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_info(booking_number, cutomerid) VALUES ('100000001', '1')")));
        // With all claims removed, only stored numbers count, so the stored 100000001 gives
        // 100000002.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM booking_number_claim")));
        QCOMPARE(BookingNumbers::next(conn), QStringLiteral("100000002"));
    }

    // The look at 1366x768: every frame inside the window, nothing clipped.
    // VELMORA_SCREENSHOTS=<folder> also saves the pictures.
    void looksRightAt1366x768()
    {
        // An empty or unset variable means no pictures are saved.
        const QString folder = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS"));
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;

        // A walk-in with two rooms in the cart.
        const QDateTime now = QDateTime(QDate::currentDate(), QTime(13, 5));
        Clock::setNow(now);
        open(w, Caption::DirectCheckIn, {});
        // Check-out two days after check-in; B_Ref then shows two nights.
        b->T_TglOut->setDate(now.date().addDays(2));
        TestScreens::click(b->B_Ref);
        QCOMPARE(b->L_Hari->text(), QStringLiteral("2"));
        // Typing part of a phone number opens the search list; double-clicking the first match
        // picks that customer.
        QTest::keyClicks(b->T_Hp, QStringLiteral("0812111100"));
        QVERIFY(!b->Ls_CariNo->isHidden());
        b->Ls_CariNo->setCurrentRow(0);
        b->Ls_CariNo_DblClick();
        // Each drop-down is opened before its index is set, then confirmed. A breakfast index of
        // -1 leaves the service empty and prepares a yes for the question that follows.
        const auto addRoom = [&](int typeIndex, int roomIndex, int breakfastIndex) {
            b->T_TypeR_DropDown();
            b->T_TypeR->setCurrentIndex(typeIndex);
            b->T_TypeR_Click();
            b->T_NoR_DropDown();
            b->T_NoR->setCurrentIndex(roomIndex);
            b->T_NoR_Click();
            b->T_Service_DropDown();
            b->T_Service->setCurrentIndex(breakfastIndex);
            if (breakfastIndex >= 0)
                b->T_Service_Click();
            else
                dialogs.answer(true);
            TestScreens::click(b->B_RefRoom);
            QVERIFY(!b->B_AddRoom->isHidden());
            // Prepares the yes for the question raised when the room is added to the cart.
            dialogs.answer(true);
            TestScreens::click(b->B_AddRoom);
        };
        // A type-2 room with breakfast, then a type-0 room without it, gives the two cart lines
        // counted below.
        addRoom(2, 0, 1);
        addRoom(0, 1, -1);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE bookedid = ?"), {b->L_BookNo->text()}),
                 qint64(2));
        // An empty list shows that every question met a prepared answer.
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
        b->T_TypeR_DropDown();
        b->T_TypeR->setCurrentIndex(1);
        b->T_TypeR_Click();
        QApplication::processEvents();
        checkNothingClipped(w);
        if (!folder.isEmpty())
            QVERIFY(w.grab().save(folder + QStringLiteral("/stay-checkin.png")));

        // A stay in the house, read only.
        Clock::setNow(QDateTime());
        dialogs.clear();
        open(w, Caption::ViewCheckin, QStringLiteral("00000003"));
        QCOMPARE(w.caption(), Caption::of(Caption::ViewCheckin));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(" | ")));
        QApplication::processEvents();
        checkNothingClipped(w);
        if (!folder.isEmpty())
            QVERIFY(w.grab().save(folder + QStringLiteral("/stay-view.png")));

        // The extension inputs open inside the date frame without pushing anything off screen.
        TestScreens::click(b->B_Ekstend);
        b->T_Day_DropDown();
        b->T_Day->setCurrentIndex(0);
        b->T_Day_Click();
        b->Sel_Eks->setValue(2);
        TestScreens::click(b->B_Ref);
        QVERIFY(!b->L_CheckOutEks->text().isEmpty());
        QApplication::processEvents();
        checkNothingClipped(w);
        if (!folder.isEmpty())
            QVERIFY(w.grab().save(folder + QStringLiteral("/stay-extend.png")));
    }

private:
    // Checks every visible child of the main frame, except Ls_CariNo, against the window
    // rectangle. Unwrapped labels with text must fit it within one pixel, and the room grid must
    // show its rows without a vertical scroll bar.
    static void checkNothingClipped(Velmora &w)
    {
        VL_Booking *b = w.vlBooking;
        const QRect window(QPoint(0, 0), w.size());
        for (QWidget *child : b->mainFrame()->findChildren<QWidget *>()) {
            if (!child->isVisible() || child == b->Ls_CariNo)
                continue;
            // The child's rectangle is mapped into window coordinates so it can be compared with
            // the window's own rectangle.
            const QRect r(child->mapTo(&w, QPoint(0, 0)), child->size());
            QVERIFY2(window.contains(r), qPrintable(child->objectName() + QStringLiteral(" outside the window")));
            if (auto *l = qobject_cast<QLabel *>(child)) {
                if (!l->text().isEmpty() && !l->wordWrap())
                    QVERIFY2(l->sizeHint().width() <= l->width() + 1, qPrintable(l->text()));
            }
        }
        QVERIFY(!b->Db_Room->verticalScrollBar()->isVisible());
    }
};

// QTEST_MAIN creates the QApplication that initTestCase styles through qApp.
QTEST_MAIN(TestStayWorkflows)
#include "test_stay_workflows.moc"

// What the guest owes, through the stay screen's payment frame against a real cart: total,
// discount, service charge with its remark, paid amount, balance and payment status; the checks
// of the recalculate button; the payment mode and account lists; and when the finishing button
// is offered.
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "data/connection.h"
#include "stay/dropdown.h"
#include "stay/paymentcalc.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/testdb.h"
#include <QApplication>
#include <QTest>

// Drives the stay screen's payment frame inside a full Velmora window. Each test opens its own
// window, and the database is reset with the demo hotel before each test.
class TestPayment : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;

    // The stay screen in front, in "Direct Check In", with a cart of the given line totals.
    VL_Booking *open(Velmora &w, const QList<int> &lines)
    {
        // A fixed size, then shown; if the window is never exposed the test only warns and goes
        // on.
        w.resize(1366, 768);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the main window was not exposed");
        w.bringToFront(w.vlBooking);
        w.setMode(Caption::DirectCheckIn);
        VL_Booking *b = w.vlBooking;
        // Run against an empty cart first, because the cart rows below are keyed by the booking
        // number it leaves in L_BookNo.
        b->Run_Checkin();
        int key = 1;
        for (int total : lines) {
            // Line key 1, 2, … serves as booktempid and raid, with room 100 + key. A failed insert
            // only warns, so the test goes on with a shorter cart.
            if (!db->exec(QStringLiteral("INSERT INTO booked_temp(bookedid,booktempid,raid,roomid,room_no,total_price) "
                                         "VALUES (?,?,?,'1',?,?)"),
                          {b->L_BookNo->text(), key, key, QString::number(100 + key), QString::number(total)}))
                qWarning("cart line not stored");
            ++key;
        }
        b->Fr_Payment->show();
        return b;
    }
    // Emits dropDown first so the list is filled, then picks the item and emits activated as a
    // user's choice would. A missing item fails the test and stops this helper.
    static void choose(DropDown *list, const QString &text)
    {
        emit list->dropDown();
        const int i = list->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        list->setCurrentIndex(i);
        emit list->activated(i);
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("payment"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
        // A fixed clock for every test, cleared back to a null time in cleanupTestCase.
        Clock::setNow(QDateTime(QDate(2025, 3, 25), QTime(9, 30)));
    }
    void cleanupTestCase()
    {
        Clock::setNow(QDateTime());
        delete programs;
        delete db;
    }
    void init()
    {
        // The demo hotel brings the payment modes and the cash and bank accounts.
        QVERIFY(db->reset(true));
    }

    void recalculation_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("paid");
        // expected
        QTest::addColumn<QString>("chargeShown");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("paidShown");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        // Lines of 500 + 400 make 900, and a discount of 100 leaves a total of 800.
        const QList<int> cart{500, 400};
        // Balance is paid minus total: 0 - 800 = -800 is Pending, and 900 - 800 = 100 is Success.
        // Typed money such as "Rp 100.00" is read as input too, and the paid box keeps whatever
        // was typed.
        QTest::newRow("nothing paid") << cart << "100" << "" << "" << ""
            << "Rp 0.00" << "Rp 800.00" << "Rp 0.00" << "Rp -800.00" << "Pending" << "";
        QTest::newRow("paid in full") << cart << "100" << "" << "" << "800"
            << "Rp 0.00" << "Rp 800.00" << "800" << "Rp 0.00" << "Success" << "";
        QTest::newRow("paid more") << cart << "Rp 100.00" << "" << "" << "Rp 900.00"
            << "Rp 0.00" << "Rp 800.00" << "Rp 900.00" << "Rp 100.00" << "Success" << "";
        // 900 - 100 + 50 = 850. With a remark but no charge, or a charge of 0, the message is
        // shown and the expected boxes are only partly filled.
        QTest::newRow("remark with charge") << cart << "100" << "Laundry" << "50" << ""
            << "Rp 50.00" << "Rp 850.00" << "Rp 0.00" << "Rp -850.00" << "Pending" << "";
        QTest::newRow("remark without charge") << cart << "100" << "Laundry" << "" << ""
            << "" << "Rp 0.00" << "Rp 0.00" << "Rp 0.00" << "Pending"
            << "Enter Charge Amount or Delete Contents in Service Remarks";
        QTest::newRow("remark with charge 0") << cart << "100" << "Laundry" << "0" << "800"
            << "0" << "Rp 0.00" << "800" << "Rp 800.00" << "Pending"
            << "Enter Charge Amount or Delete Contents in Service Remarks";
        // With an empty cart, or a discount equal to the sum, the total reads "0" and paid and
        // balance stay empty. A discount of 1000 gives -100 and a balance of 100, which counts as
        // Success.
        QTest::newRow("empty cart") << QList<int>() << "100" << "" << "" << ""
            << "Rp 0.00" << "0" << "" << "" << "Pending" << "";
        QTest::newRow("discount equal to the sum") << cart << "900" << "" << "" << ""
            << "Rp 0.00" << "0" << "" << "" << "Pending" << "";
        QTest::newRow("discount above the sum") << cart << "1000" << "" << "" << ""
            << "Rp 0.00" << "Rp -100.00" << "Rp 0.00" << "Rp 100.00" << "Success" << "";
        // A paid text that is not a number stays in its box and counts as nothing paid.
        QTest::newRow("paid is no number") << cart << "100" << "" << "" << "abc"
            << "Rp 0.00" << "Rp 800.00" << "abc" << "Rp -800.00" << "Pending" << "";
    }
    void recalculation()
    {
        QFETCH(QList<int>, lines);
        QFETCH(QString, discount);
        QFETCH(QString, note);
        QFETCH(QString, charge);
        QFETCH(QString, paid);
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = open(w, lines);
        // Sets the cash mode with id 1 directly, without opening the drop-down.
        b->T_Payment->setOnly(QStringLiteral("Cash Payment"), 1);
        b->T_NomDisc->setText(discount);
        b->T_Note->setText(note);
        b->T_Charge->setText(charge);
        b->T_Bayar->setText(paid);
        // Cleared so that only dialogs raised by the button are compared.
        rec.clear();
        TestScreens::click(b->B_RefPayment);
        QTEST(b->T_Charge->text(), "chargeShown");
        QTEST(b->T_TotNom->text(), "total");
        QTEST(b->T_Bayar->text(), "paidShown");
        QTEST(b->T_Balance->text(), "balance");
        QTEST(b->L_StatusBayar->text(), "status");
        QTEST(rec.texts().join(" / "), "message");
        // In this mode, with cash, the finishing frame is shown exactly when the status is
        // Success.
        QCOMPARE(b->Fr_BCheckin->isHidden(), b->L_StatusBayar->text() != QLatin1String("Success"));
    }

    // The charge shows as money once counted; counting again keeps the same total.
    void recalculatingAgainKeepsTheCharge()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = open(w, {500, 400});
        b->T_NomDisc->setText("100");
        b->T_Note->setText("Laundry");
        b->T_Charge->setText("50");
        for (int round = 0; round < 2; ++round) {
            // Called directly, with no payment mode chosen, and no dialog comes of it, unlike the
            // button. The second round reads back the formatted "Rp 50.00" and still gets 850.
            b->Payment_Hitung();
            QCOMPARE(b->T_Charge->text(), QStringLiteral("Rp 50.00"));
            QCOMPARE(b->T_TotNom->text(), QStringLiteral("Rp 850.00"));
        }
        // Removing the remark drops the charge.
        b->T_Note->clear();
        b->Payment_Hitung();
        QCOMPARE(b->T_Charge->text(), QStringLiteral("Rp 0.00"));
        QCOMPARE(b->T_TotNom->text(), QStringLiteral("Rp 800.00"));
        QVERIFY(rec.shown.isEmpty());
    }

    void recalculateButtonChecks()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = open(w, {500, 400});
        // Shown first, so that the failed check is seen to hide it.
        b->Fr_BCheckin->show();
        rec.clear();
        TestScreens::click(b->B_RefPayment);
        QCOMPARE(rec.texts(), QStringList({"Payment Mode can't be Empty"}));
        QVERIFY(b->Fr_BCheckin->isHidden());
        // A failed check computes nothing: the total stays empty.
        QVERIFY(b->T_TotNom->text().isEmpty());

        // The bank mode needs its account.
        choose(b->T_Payment, QStringLiteral("Bank Transfer"));
        // Bank Transfer opens the bank frame and sets the account head; choosing a bank then fills
        // its account code, from three banks in the demo data.
        QVERIFY(!b->Fr_Chose->isHidden());
        QCOMPARE(b->L_PHead->text(), QStringLiteral("Cash At Bank"));
        rec.clear();
        TestScreens::click(b->B_RefPayment);
        QCOMPARE(rec.texts(), QStringList({"Bank can't be Empty"}));
        choose(b->T_Bank, QStringLiteral("Bank Mandiri"));
        QCOMPARE(b->L_HCode->text(), QStringLiteral("1020202"));
        QCOMPARE(b->T_Bank->count(), 3);

        // A percentage typed alone gives no discount, and the amount box stays empty.
        b->T_Disc->setText("10");
        // Percentage 10 with the amount box empty gives no discount: the total stays 900. Once the
        // percentage is cleared, the amount box is filled with "Rp 0.00".
        rec.clear();
        TestScreens::click(b->B_RefPayment);
        QVERIFY(rec.shown.isEmpty());
        QCOMPARE(b->T_NomDisc->text(), QString());
        QCOMPARE(b->T_TotNom->text(), QStringLiteral("Rp 900.00"));
        b->T_Disc->clear();
        TestScreens::click(b->B_RefPayment);
        QCOMPARE(b->T_NomDisc->text(), QStringLiteral("Rp 0.00"));
    }

    void paymentModes()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = open(w, {500});
        // The demo hotel has four modes, and none is chosen until the user picks one.
        emit b->T_Payment->dropDown();
        QCOMPARE(b->T_Payment->count(), 4);
        QCOMPARE(b->T_Payment->currentText(), QString());
        choose(b->T_Payment, QStringLiteral("Bank Transfer"));
        QCOMPARE(b->L_IDPayment->text(), QStringLiteral("2"));
        choose(b->T_Bank, QStringLiteral("Bank Negara Indonesia"));
        // Cash: the first cash account, no bank list.
        choose(b->T_Payment, QStringLiteral("Cash Payment"));
        QCOMPARE(b->L_IDPayment->text(), QStringLiteral("1"));
        QCOMPARE(b->L_PHead->text(), QStringLiteral("Cash & Cash Equivalent"));
        QCOMPARE(b->L_HCode->text(), QStringLiteral("1020101"));
        QVERIFY(b->Fr_Chose->isHidden());
        QCOMPARE(b->T_Bank->count(), 0);
        // A mode without account keeps the account code it had.
        choose(b->T_Payment, QStringLiteral("Corporate"));
        QCOMPARE(b->L_PHead->text(), QString());
        QCOMPARE(b->L_HCode->text(), QStringLiteral("1020101"));
        QVERIFY(rec.shown.isEmpty());
    }

    // The finishing button follows the status, or the "Corporate" mode, of the workflow's caption.
    void finishingButton_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("checkIn");
        QTest::addColumn<bool>("checkOut");
        // Cash shows the check-in button only once paid. Corporate shows it unpaid. In CheckOut
        // mode the check-out button shows instead, and a reservation shows neither.
        QTest::newRow("pending") << Caption::DirectCheckIn << "Cash Payment" << "" << false << false;
        QTest::newRow("paid") << Caption::DirectCheckIn << "Cash Payment" << "900" << true << false;
        QTest::newRow("corporate pending") << Caption::DirectCheckIn << "Corporate" << "" << true << false;
        QTest::newRow("check-out paid") << Caption::CheckOut << "Cash Payment" << "900" << false << true;
        QTest::newRow("check-out corporate") << Caption::CheckOut << "Corporate" << "" << false << true;
        QTest::newRow("reservation") << Caption::BookingRoom << "Cash Payment" << "900" << false << false;
    }
    void finishingButton()
    {
        QFETCH(QString, mode);
        QFETCH(QString, payment);
        QFETCH(QString, paid);
        QFETCH(bool, checkIn);
        QFETCH(bool, checkOut);
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = open(w, {500, 400});
        // Overrides the Direct Check In mode that open set.
        w.setMode(mode);
        choose(b->T_Payment, payment);
        b->T_Bayar->setText(paid);
        TestScreens::click(b->B_RefPayment);
        QCOMPARE(!b->Fr_BCheckin->isHidden(), checkIn);
        QCOMPARE(!b->Fr_BCheckout->isHidden(), checkOut);
    }

    // Going back into the remark, the charge or the paid amount withdraws the finishing button;
    // the paid amount is typed afresh.
    void enteringAPaymentBoxWithdrawsTheButton()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = open(w, {500, 400});
        // The window must be active for setFocus to move focus and reach the boxes.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (QLineEdit *box : {b->T_Note, b->T_Charge, b->T_Bayar}) {
            // The mode and paid amount are set again each round, because the round for T_Bayar
            // clears the paid text.
            b->T_Payment->setOnly(QStringLiteral("Cash Payment"), 1);
            b->T_Bayar->setText("900");
            // Focus rests on the button first, so that moving into the box is a real change of
            // focus.
            b->B_RefPayment->setFocus();
            TestScreens::click(b->B_RefPayment);
            QVERIFY(!b->Fr_BCheckin->isHidden());
            box->setFocus();
            // QTRY_VERIFY keeps processing events until the frame is hidden or the wait runs out.
            QTRY_VERIFY(b->Fr_BCheckin->isHidden());
            // Only entering the paid box empties it; the other boxes leave "900".
            QCOMPARE(b->T_Bayar->text(), box == b->T_Bayar ? QString() : QStringLiteral("900"));
        }
        // The charge takes digits only.
        b->T_Charge->clear();
        b->T_Charge->setFocus();
        // Letters and the minus sign are refused, so "5a0-" leaves "50".
        QTest::keyClicks(b->T_Charge, "5a0-");
        QCOMPARE(b->T_Charge->text(), QStringLiteral("50"));
    }
};

// Generates the main function that runs every private slot of TestPayment.
QTEST_MAIN(TestPayment)
#include "test_payment.moc"

// Settling corporate bills left pending at check-out, through the real screen and the real
// database: the counter and the list, the search, choosing a bill, the checks of the payment
// panel, settling by cash and by bank with the payment row and the postings it writes, the
// invoice it hands out, a refused confirmation, a settlement that fails half-way and leaves
// nothing behind, and two workstations settling the same bill at the same moment.
#include "app/captions.h"
#include "app/externalprograms.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "common/pagedlist.h"
#include "data/programfolder.h"
#include "lists/pendingstore.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_pending.h"
#include "stay/dropdown.h"
#include "support/screens.h"
#include "support/testdb.h"
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <atomic>
#include <latch>
#include <thread>

// Drives the pending-bill screen of a real main window against one shared test database, with the
// clock fixed and files the program opens recorded rather than launched. Each test adds its own
// corporate bills through addPendingBill and opens the screen from the header. It chooses a bill
// by double-clicking its row and fills the payment panel through pick and enterPaid. It then
// checks what the panel shows, which dialogs the Dialogs recorder caught, and which rows and
// balances the database holds. Most tests end by setting paid_amount to '1' on the bills they
// added, so those bills are not left pending for later tests. The two concurrency tests skip the
// screen and call PendingStore::settle on connections of their own.
class TestPending : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    // Collects the files the program asks to open; the settling tests clear it first, then expect
    // exactly the stay's invoice, or nothing when the bill was settled elsewhere.
    ExternalProgramsRecorder *programs = nullptr;
    // TMPDIR is pointed here in initTestCase, and the settling test expects the invoice as <this
    // folder>/<booking number>.xlsx.
    QTemporaryDir tmp;
    // Grows by one for each added bill, so every bill in the run gets its own bookedid, booking
    // number and room number.
    int nextId = 100;

    // A stay checked out on the corporate mode with nothing paid. Returns its booking number.
    QString addPendingBill(const QString &total, const QString &guestId = QStringLiteral("5"))
    {
        // Example: the first bill takes id 100, giving booking number P0000100 and room number
        // 2100.
        const int id = nextId++;
        // Pads the id to seven digits behind 'P'; looksRightAt1366x768 relies on that prefix to
        // mark every test bill paid with LIKE 'P%'.
        const QString number = QStringLiteral("P%1").arg(id, 7, 10, QLatin1Char('0'));
        // Booking row with status 5, nothing paid, and room rate and total both equal to the given
        // total; the guest id is bound last.
        db->exec(QStringLiteral(
            "INSERT INTO booked_info (bookedid, booking_number, date_time, roomid, nuofpeople, children, total_room, room_no, "
            "roomrate, total_price, paid_amount, full_guest_name, coments, checkindate, checkoutdate, cutomerid, "
            "bookingstatus, isSeen) VALUES (?, ?, '2026-12-08 10:00:00', '2', '2', '0', '1', ?, ?, ?, '0', 'Mr John Miller', "
            "'Check Out From Ayu', '2026-12-08 14:00:00', '2026-12-10 12:00:00', ?, '5', '1')"),
            {id, number, QStringLiteral("2%1").arg(id), total, total, guestId});
        // The details row carries the 'Corporate' method. The panel refuses to settle a bill again
        // in that same mode ("corporate again" row).
        db->exec(QStringLiteral(
            "INSERT INTO booked_details (bookedid, discountamount, payment_method, advance_amount) VALUES (?, '0', 'Corporate', '0')"),
            {id});
        db->exec(QStringLiteral(
            "INSERT INTO booked_room (bookedid, checkin, checkout, roomid, idbreak, room_no, nuofpeople, Child, total_price, booking_number) "
            "VALUES (?, '2026-12-08 14:00:00', '2026-12-10 12:00:00', '2', '0', ?, '2', '0', ?, ?)"),
            {number, QStringLiteral("2%1").arg(id), total, number});
        return number;
    }

    // Tests compare a head's balance before and after, never its absolute value, because earlier
    // tests move the same heads.
    qint64 balance(const QString &head)
    {
        return db->number(QStringLiteral("SELECT current_balance FROM tbl_openingbalance WHERE headcode = ?"), {head});
    }

    static void show(Velmora &w)
    {
        // The size the layout test checks against.
        w.resize(1366, 768);
        w.show();
        // Waiting for the window to become active lets the later hasFocus checks hold and lets
        // QTest clicks and key presses reach their widgets.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.vlHeader->show();
        // The settlement test expects this name in the booking's comment ("Update Payment From
        // Ayu").
        w.vlHeader->L_Nama->setText(QStringLiteral("Ayu"));
    }

    // Scans the rows the table shows and returns -1 when the bill is not among them; tests use -1
    // to prove a settled bill left the list.
    static int rowOf(VL_Pending *p, const QString &bookingNo)
    {
        for (int r = 0; r < p->Db_Checkin->rowCount(); ++r) {
            if (p->list->bookingNumberAt(r) == bookingNo)
                return r;
        }
        return -1;
    }

    static void choose(VL_Pending *p, const QString &bookingNo)
    {
        // A missing bill fails here with its booking number in the message. QVERIFY2 only returns
        // from this helper, so the caller carries on after the failure is recorded.
        const int row = rowOf(p, bookingNo);
        QVERIFY2(row >= 0, qPrintable(bookingNo));
        QTableWidget *g = p->Db_Checkin;
        // Targets the centre of column 1 of the bill's row; a double-click there opens the payment
        // panel, as the first test shows.
        const QRect r = g->visualRect(g->model()->index(row, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Picks an item of a drop-down the way the clerk does: open it (which fills it), choose.
    static void pick(DropDown *box, const QString &text)
    {
        box->showPopup();
        box->hidePopup();
        const int i = box->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        box->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt raises only on user choice, so it is
        // emitted by hand to run the screen's reaction to a choice.
        emit box->activated(i);
    }

    static void enterPaid(VL_Pending *p, const QString &amount)
    {
        // Focusing the amount field hides B_Pay again (see checkingTheEntry), so every new amount
        // needs a fresh check. Clearing removes the "Rp 0.00" shown, so the keys do not append to
        // it.
        p->T_Bayar->setFocus();
        p->T_Bayar->clear();
        QTest::keyClicks(p->T_Bayar, amount);
    }

private slots:
    void initTestCase()
    {
        Style::apply(*qApp);
        db = new TestDatabase(QStringLiteral("pending"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(db->reset(true));
        // Writes the settings for this database before any Velmora window is built.
        db->writeSettings();
        ProgramFolder::setPath(db->programFolder());
        // Creates Img under the program folder so the image file can be copied into it next.
        QDir(db->programFolder()).mkpath(QStringLiteral("Img"));
        QVERIFY(QFile::copy(TestDatabase::sourceDir() + QStringLiteral("/assets/Velmora.PNG"),
                            db->programFolder() + QStringLiteral("/Img/Velmora.PNG")));
        programs = new ExternalProgramsRecorder;
        // Invoices written to the system's temporary folder land in tmp, where the settling test
        // looks for them.
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        // Fixed clock: each payment row the screen writes carries paydate 16:00:00 on this day,
        // which the settling test compares exactly.
        Clock::setNow(QDateTime(QDate(2026, 12, 12), QTime(16, 0)));
    }
    void cleanupTestCase()
    {
        // A null date-time is passed back to Clock when the tests finish.
        Clock::setNow(QDateTime());
        delete programs;
        delete db;
    }

    void listSearchAndChoosingABill()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Pendingan);
        VL_Pending *p = w.vlPending;
        QVERIFY(p->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isEnabled());
        QVERIFY(w.windowTitle().endsWith(QStringLiteral(" - Payment Pending")));
        // The demo hotel has one pending corporate bill; a settled one is not listed.
        QCOMPARE(p->L_Cor->text(), QStringLiteral("1"));
        // 00000008 is the demo hotel's pending bill, loaded by the reset in initTestCase; reading
        // past the last row gives an empty string.
        QCOMPARE(p->list->bookingNumberAt(0), QStringLiteral("00000008"));
        QCOMPARE(p->list->bookingNumberAt(1), QString());
        QVERIFY(p->Fr_Payment->isHidden());

        const QString bill = addPendingBill(QStringLiteral("900"));
        // After a refresh the newly added bill comes first, ahead of the demo bill.
        TestScreens::click(p->B_Ref);
        QCOMPARE(p->list->bookingNumberAt(0), bill);
        // Only the demo bill matches this search, so the bill just added drops out of the list.
        p->T_Cari->setText(QStringLiteral("Rahmat"));
        TestScreens::click(p->B_Check);
        QCOMPARE(p->list->bookingNumberAt(0), QStringLiteral("00000008"));
        QCOMPARE(p->list->bookingNumberAt(1), QString());

        choose(p, QStringLiteral("00000008"));
        QVERIFY(p->Fr_Payment->isVisibleTo(p));
        QCOMPARE(p->L_BookNo->text(), QStringLiteral("00000008"));
        QCOMPARE(p->T_TotNom->text(), QStringLiteral("Rp 1,700,000.00"));
        QCOMPARE(p->T_Bayar->text(), QStringLiteral("Rp 0.00"));
        // Balance is paid minus total: 0 - 1,700,000 gives -1,700,000.
        QCOMPARE(p->T_Balance->text(), QStringLiteral("Rp -1,700,000.00"));
        QCOMPARE(p->L_StatusBayar->text(), QStringLiteral("Pending"));
        QVERIFY(!p->B_RefPayment->isHidden());
        QVERIFY(p->B_Pay->isHidden());
        // Opening a bill puts the cursor in the payment-mode drop-down, ready for the clerk's
        // first choice.
        QVERIFY(p->T_Payment->hasFocus());

        // Closing the panel stays on the screen; closing again goes back to the dashboard.
        TestScreens::click(p->B_Close);
        QVERIFY(p->Fr_Payment->isHidden());
        QVERIFY(p->isVisibleTo(&w));
        TestScreens::click(p->B_Close);
        QVERIFY(w.vlDashboard->isVisibleTo(&w));
        QVERIFY(w.vlHeader->isEnabled());
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET paid_amount = '1' WHERE booking_number = ?"), {bill}));
    }

    void checkingTheEntry_data()
    {
        QTest::addColumn<QString>("mode");      // "" = none chosen
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("paid");      // typed into T_Bayar; "-" leaves the "Rp 0.00" shown
        QTest::addColumn<QString>("message");   // "" = none
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("payOffered");
        // The rows follow the panel's checks in order. With no mode, the Corporate mode again, or
        // a bank mode without a bank, the balance stays -900 even though 900 was typed, so those
        // checks refuse before the balance is worked out. Empty paid is checked the same way.
        QTest::newRow("no mode") << QString() << QString() << QStringLiteral("900") << QStringLiteral("Payment Mode can't be Empty")
                                 << QStringLiteral("Rp -900.00") << QStringLiteral("Pending") << false;
        QTest::newRow("corporate again") << QStringLiteral("Corporate") << QString() << QStringLiteral("900")
                                         << QStringLiteral("Payment can't be Continued") << QStringLiteral("Rp -900.00")
                                         << QStringLiteral("Pending") << false;
        QTest::newRow("nothing paid") << QStringLiteral("Cash Payment") << QString() << QStringLiteral("-")
                                      << QStringLiteral("Paid Amount Can't be Empty") << QStringLiteral("Rp -900.00")
                                      << QStringLiteral("Pending") << false;
        QTest::newRow("bank mode without a bank") << QStringLiteral("Bank Transfer") << QString() << QStringLiteral("900")
                                                  << QStringLiteral("Bank can't be Empty") << QStringLiteral("Rp -900.00")
                                                  << QStringLiteral("Pending") << false;
        // Here the balance is worked out before refusing: 600 - 900 gives -300, and 1000 - 900
        // gives 100 below. Only exactly the bill passes.
        QTest::newRow("less than the bill") << QStringLiteral("Bank Transfer") << QStringLiteral("Bank Mandiri")
                                            << QStringLiteral("600") << QStringLiteral("Payment Can't be Continued")
                                            << QStringLiteral("Rp -300.00") << QStringLiteral("Pending") << false;
        QTest::newRow("more than the bill") << QStringLiteral("Cash Payment") << QString() << QStringLiteral("1000")
                                            << QStringLiteral("Payment Can't be Continued") << QStringLiteral("Rp 100.00")
                                            << QStringLiteral("Pending") << false;
        // The only row that passes: 900 - 900 gives 0, the status turns Success, and B_Pay
        // replaces B_RefPayment.
        QTest::newRow("the bill in full") << QStringLiteral("Bank Transfer") << QStringLiteral("Bank Mandiri")
                                          << QStringLiteral("900") << QString() << QStringLiteral("Rp 0.00")
                                          << QStringLiteral("Success") << true;
    }
    void checkingTheEntry()
    {
        QFETCH(QString, mode);
        QFETCH(QString, bank);
        QFETCH(QString, paid);
        QFETCH(QString, message);
        QFETCH(QString, balance);
        QFETCH(QString, status);
        QFETCH(bool, payOffered);
        // A fresh 900 bill for each row, so one row's state can not carry into the next.
        const QString bill = addPendingBill(QStringLiteral("900"));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Pendingan);
        VL_Pending *p = w.vlPending;
        choose(p, bill);
        if (!mode.isEmpty())
            pick(p->T_Payment, mode);
        if (!bank.isEmpty())
            pick(p->T_Bank, bank);
        // "-" skips typing, so the panel's own "Rp 0.00" is checked as the amount.
        if (paid != QLatin1String("-"))
            enterPaid(p, paid);
        TestScreens::click(p->B_RefPayment);
        // At most one dialog per row: the refusal text, or none when the check passes.
        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(p->T_Balance->text(), balance);
        QCOMPARE(p->L_StatusBayar->text(), status);
        QCOMPARE(!p->B_Pay->isHidden(), payOffered);
        QCOMPARE(p->B_RefPayment->isHidden(), payOffered);
        if (payOffered) {
            // After a passing check the amount is shown formatted, and the account head for Bank
            // Mandiri appears in L_HCode.
            QCOMPARE(p->T_Bayar->text(), QStringLiteral("Rp 900.00"));
            QCOMPARE(p->L_HCode->text(), QStringLiteral("1020202"));
            // Touching the amount again asks for a new check before anything can be saved.
            p->T_Bayar->setFocus();
            QVERIFY(p->B_Pay->isHidden());
            QVERIFY(!p->B_RefPayment->isHidden());
        }
        // The bill is marked paid whether or not this row settled it, so later tests do not find
        // it pending.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET paid_amount = '1' WHERE booking_number = ?"), {bill}));
    }

    void settling_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("details");
        // Each row maps a mode to the head that should receive the money and the details text of
        // the payment row: cash goes to 1020101, and the bank row to 1020202 with the bank named.
        QTest::newRow("cash") << QStringLiteral("Cash Payment") << QString() << QStringLiteral("1020101")
                              << QStringLiteral("Cash In Hand");
        QTest::newRow("bank") << QStringLiteral("Bank Transfer") << QStringLiteral("Bank Mandiri") << QStringLiteral("1020202")
                              << QStringLiteral("Card/Account Bank Name: Bank Mandiri");
    }
    void settling()
    {
        QFETCH(QString, mode);
        QFETCH(QString, bank);
        QFETCH(QString, account);
        QFETCH(QString, details);
        const QString bill = addPendingBill(QStringLiteral("1750000"));
        // A second bill proves that settling one bill removes only that bill from the list.
        const QString other = addPendingBill(QStringLiteral("500000"));
        const QString bookedId = db->text(QStringLiteral("SELECT bookedid FROM booked_info WHERE booking_number = ?"), {bill});
        const qint64 before = balance(account);
        const qint64 counterBefore = balance(QStringLiteral("30301"));
        // Read as text; the new payment's invoice is this value plus one, padded to six digits, so
        // "000041" would be followed by "000042".
        const QString largestInvoice = db->text(QStringLiteral("SELECT MAX(invoice) FROM tbl_guestpayments"));

        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Pendingan);
        VL_Pending *p = w.vlPending;
        // Read from the counter so the check below holds whatever earlier tests left pending.
        const int pendingBefore = p->L_Cor->text().toInt();
        choose(p, bill);
        pick(p->T_Payment, mode);
        if (!bank.isEmpty())
            pick(p->T_Bank, bank);
        enterPaid(p, QStringLiteral("1750000"));
        TestScreens::click(p->B_RefPayment);
        QVERIFY(!p->B_Pay->isHidden());
        programs->openedFiles.clear();
        // The recorder answers yes to the confirmation that B_Pay raises.
        dialogs.answer(true);
        TestScreens::click(p->B_Pay);
        // The confirmation, then the success message, with nothing in between.
        QCOMPARE(dialogs.texts(), (QStringList{"Are you sure the Payment Update is Correct?", "Update Payment Pendsing Success"}));
        QCOMPARE(p->L_Bookid->text(), bookedId);

        // The booking, its details, a payment row with the next invoice number, and both postings.
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT(paid_amount, '|', coments, '|', isSeen, '|', bookingstatus) "
                                         "FROM booked_info WHERE booking_number = ?"), {bill}),
                 QStringLiteral("1750000|Update Payment From Ayu|0|5"));
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT(payment_method, '|', advance_amount) FROM booked_details WHERE bookedid = ?"),
                          {bookedId}),
                 mode + QStringLiteral("|1750000"));
        // Example for the cash row with a largest invoice of 41: "000042|Cash Payment|1750000|Cash
        // In Hand|0|2026-12-12 16:00:00".
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT(invoice, '|', paymenttype, '|', paymentamount, '|', details, '|', book_type, '|', paydate) "
                                         "FROM tbl_guestpayments WHERE bookedid = ?"), {bookedId}),
                 QStringLiteral("%1|%2|1750000|%3|0|2026-12-12 16:00:00")
                     .arg(QStringLiteral("%1").arg(largestInvoice.toInt() + 1, 6, 10, QLatin1Char('0')), mode, details));
        // Double entry: the receiving head rises by the amount and head 30301 falls by it, written
        // as two ledger_posting rows.
        QCOMPARE(balance(account), before + 1750000);
        QCOMPARE(balance(QStringLiteral("30301")), counterBefore - 1750000);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM ledger_posting WHERE bookedid = ? AND source = 'pending payment'"),
                            {bookedId}), qint64(2));
        // The guest's running balance is not touched here.
        QCOMPARE(db->number(QStringLiteral("SELECT balance FROM customerinfo WHERE customerid = 5")), qint64(0));

        // The invoice of the stay, then the list without it and the panel closed.
        QCOMPARE(programs->openedFiles, QStringList{QDir(tmp.path()).filePath(bill + QStringLiteral(".xlsx"))});
        QCOMPARE(p->L_Cor->text().toInt(), pendingBefore - 1);
        QCOMPARE(rowOf(p, bill), -1);
        QVERIFY(rowOf(p, other) >= 0);
        QVERIFY(p->Fr_Payment->isHidden());
        // After settling, the search is cleared and focused, ready for the next bill.
        QCOMPARE(p->T_Cari->text(), QString());
        QVERIFY(p->T_Cari->hasFocus());
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET paid_amount = '1' WHERE booking_number = ?"), {other}));
    }

    // Two settlements in a row with different banks: each posts to the account of the bank it
    // names. A refilled list shows no choice until the clerk makes one, so a list merely opened
    // and closed can not show one bank while the previous settlement's account is posted to.
    void settlingTwiceWithDifferentBanks()
    {
        const QString first = addPendingBill(QStringLiteral("300000"));
        const QString second = addPendingBill(QStringLiteral("200000"));
        const qint64 mandiri = balance(QStringLiteral("1020202"));
        const qint64 bca = balance(QStringLiteral("1020201"));
        const qint64 revenue = balance(QStringLiteral("30301"));

        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Pendingan);
        VL_Pending *p = w.vlPending;
        struct Settle { QString bill; QString bank; QString amount; };
        for (const Settle &s : {Settle{first, QStringLiteral("Bank Mandiri"), QStringLiteral("300000")},
                                Settle{second, QStringLiteral("Bank Central Asia"), QStringLiteral("200000")}}) {
            // Each pass opens its bill afresh after the previous one was settled and its panel
            // closed.
            choose(p, s.bill);
            // Opened and closed without a choice: nothing is shown as chosen.
            p->T_Payment->showPopup();
            p->T_Payment->hidePopup();
            QCOMPARE(p->T_Payment->currentText(), QString());
            pick(p->T_Payment, QStringLiteral("Bank Transfer"));
            p->T_Bank->showPopup();
            p->T_Bank->hidePopup();
            QCOMPARE(p->T_Bank->currentText(), QString());
            enterPaid(p, s.amount);
            // Cleared so the refusal below is the only recorded dialog before the bank is chosen.
            dialogs.clear();
            TestScreens::click(p->B_RefPayment);
            // Even with an amount equal to the bill, a bank transfer with no bank chosen is
            // refused.
            QVERIFY2(p->B_Pay->isHidden(), "a settlement without a bank chosen must not be offered");
            pick(p->T_Bank, s.bank);
            TestScreens::click(p->B_RefPayment);
            QVERIFY(!p->B_Pay->isHidden());
            dialogs.clear();
            // Cleared again and set to accept, so lastText below is the success message of this
            // pass.
            dialogs.answer(true);
            TestScreens::click(p->B_Pay);
            QCOMPARE(dialogs.lastText(), QStringLiteral("Update Payment Pendsing Success"));
            QCOMPARE(db->text(QStringLiteral("SELECT P.details FROM tbl_guestpayments AS P JOIN booked_info AS I "
                                             "ON I.bookedid = P.bookedid WHERE I.booking_number = ?"), {s.bill}),
                     QStringLiteral("Card/Account Bank Name: ") + s.bank);
        }
        QCOMPARE(balance(QStringLiteral("1020202")), mandiri + 300000);
        QCOMPARE(balance(QStringLiteral("1020201")), bca + 200000);
        // Head 30301 falls by both amounts together: 300,000 + 200,000 = 500,000.
        QCOMPARE(balance(QStringLiteral("30301")), revenue - 500000);
    }

    void answeringNoSavesNothing()
    {
        const QString bill = addPendingBill(QStringLiteral("900"));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Pendingan);
        VL_Pending *p = w.vlPending;
        choose(p, bill);
        pick(p->T_Payment, QStringLiteral("Cash Payment"));
        enterPaid(p, QStringLiteral("900"));
        TestScreens::click(p->B_RefPayment);
        // The recorder answers no to the confirmation.
        dialogs.answer(false);
        TestScreens::click(p->B_Pay);
        QCOMPARE(dialogs.texts(), QStringList{"Are you sure the Payment Update is Correct?"});
        // A refused confirmation puts the panel back to needing a check, as if the amount had been
        // touched.
        QVERIFY(p->B_Pay->isHidden());
        QVERIFY(!p->B_RefPayment->isHidden());
        // The booking still reads "0" paid and no payment row exists, so nothing was written.
        QCOMPARE(db->text(QStringLiteral("SELECT paid_amount FROM booked_info WHERE booking_number = ?"), {bill}), QStringLiteral("0"));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_guestpayments g JOIN booked_info b ON b.bookedid = g.bookedid "
                                           "WHERE b.booking_number = ?"), {bill}), qint64(0));
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET paid_amount = '1' WHERE booking_number = ?"), {bill}));
    }

    void aFailureHalfWayLeavesNothing()
    {
        const QString bill = addPendingBill(QStringLiteral("900"));
        // Taken before the attempt so the check after the failure can prove the cash head did not
        // move.
        const qint64 cash = balance(QStringLiteral("1020101"));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Pendingan);
        VL_Pending *p = w.vlPending;
        choose(p, bill);
        pick(p->T_Payment, QStringLiteral("Cash Payment"));
        enterPaid(p, QStringLiteral("900"));
        TestScreens::click(p->B_RefPayment);
        // The postings' journal is gone: the last step of the settlement fails.
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE ledger_posting TO ledger_posting_away")));
        dialogs.answer(true);
        TestScreens::click(p->B_Pay);
        // Restored right after the click and before any check. A failing QCOMPARE ends the test at
        // once and would otherwise leave the table renamed for every later test.
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE ledger_posting_away TO ledger_posting")));
        // The confirmation, then a Critical dialog that names the bill.
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].kind, Dialogs::Kind::Critical);
        QVERIFY(dialogs.shown[1].text.contains(bill));
        // The booking still shows 0 paid and its details row still says Corporate, so the writes
        // made before the failure were undone too.
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT(paid_amount, '|', payment_method) FROM booked_info i "
                                         "JOIN booked_details d ON d.bookedid = i.bookedid WHERE booking_number = ?"), {bill}),
                 QStringLiteral("0|Corporate"));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_guestpayments g JOIN booked_info b ON b.bookedid = g.bookedid "
                                           "WHERE b.booking_number = ?"), {bill}), qint64(0));
        QCOMPARE(balance(QStringLiteral("1020101")), cash);
        // The bill is still pending and can be settled again.
        QVERIFY(p->Fr_Payment->isVisibleTo(p));
        // A new check is needed before B_Pay is offered again; the second attempt then settles
        // normally.
        TestScreens::click(p->B_RefPayment);
        dialogs.answer(true);
        TestScreens::click(p->B_Pay);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Update Payment Pendsing Success"));
        // The cash head rises only once, by the 900 of the successful attempt.
        QCOMPARE(balance(QStringLiteral("1020101")), cash + 900);
    }

    void twoWorkstationsSettleTheSameBill()
    {
        // Both start together on connections of their own; exactly one settlement goes through.
        for (int round = 0; round < 4; ++round) {
            const QString bill = addPendingBill(QStringLiteral("250000"));
            const QString bookedId = db->text(QStringLiteral("SELECT bookedid FROM booked_info WHERE booking_number = ?"), {bill});
            const qint64 bank = balance(QStringLiteral("1020201"));
            const qint64 counter = balance(QStringLiteral("30301"));
            // Both threads wait on the latch after opening their connections, so their settle
            // calls start together.
            std::latch start(2);
            // Each thread writes only its own slot, and the slots are read only after both joins.
            PendingStore::Result results[2];
            // One connection name per desk and round, since a Qt database connection is used only
            // from the thread that made it and a name can not be reused while still registered.
            auto desk = [&](int i) {
                const QString name = QStringLiteral("desk%1_%2").arg(i).arg(round);
                {
                    QSqlDatabase c = Connection::openSeparate(name);
                    PendingStore::Settlement s{bill, QStringLiteral("Bank Transfer"), QStringLiteral("Bank Central Asia"),
                                               QStringLiteral("250000"), QStringLiteral("1020201"),
                                               QStringLiteral("Desk %1").arg(i), QDateTime::currentDateTime()};
                    start.arrive_and_wait();
                    // A connection that failed to open counts as Failed, so the assertion below
                    // fails instead of settling on an invalid connection.
                    results[i] = c.isValid() ? PendingStore::settle(c, s).result : PendingStore::Result::Failed;
                    // The inner scope destroys c before removeDatabase, which Qt otherwise reports
                    // as removing a connection still in use.
                    c.close();
                }
                QSqlDatabase::removeDatabase(name);
            };
            std::thread a(desk, 0), b(desk, 1);
            a.join();
            b.join();
            // Either desk may win, but exactly one gets Settled and the other AlreadySettled.
            QVERIFY((results[0] == PendingStore::Result::Settled && results[1] == PendingStore::Result::AlreadySettled)
                    || (results[1] == PendingStore::Result::Settled && results[0] == PendingStore::Result::AlreadySettled));
            // One payment row, two postings and balances moved once: the losing desk wrote
            // nothing.
            QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_guestpayments WHERE bookedid = ?"), {bookedId}), qint64(1));
            QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM ledger_posting WHERE bookedid = ?"), {bookedId}), qint64(2));
            QCOMPARE(balance(QStringLiteral("1020201")), bank + 250000);
            QCOMPARE(balance(QStringLiteral("30301")), counter - 250000);
        }
    }

    void aBillSettledElsewhereIsNotPaidTwice()
    {
        const QString bill = addPendingBill(QStringLiteral("400000"));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Pendingan);
        VL_Pending *p = w.vlPending;
        choose(p, bill);
        pick(p->T_Payment, QStringLiteral("Cash Payment"));
        enterPaid(p, QStringLiteral("400000"));
        // The clerk's check passes here, before the other workstation settles the same bill.
        TestScreens::click(p->B_RefPayment);

        // Meanwhile the other workstation settles it.
        Connection::OpenConnection2();
        const PendingStore::Outcome there = PendingStore::settle(Connection::db2(),
            {bill, QStringLiteral("Cash Payment"), QString(), QStringLiteral("400000"), QStringLiteral("1020101"),
             QStringLiteral("Budi"), Clock::now()});
        QCOMPARE(there.result, PendingStore::Result::Settled);
        // Snapshots taken after the other settlement, so any change from here would be a second
        // payment.
        const qint64 cash = balance(QStringLiteral("1020101"));
        const qint64 postings = db->number(QStringLiteral("SELECT COUNT(*) FROM ledger_posting"));

        dialogs.answer(true);
        programs->openedFiles.clear();
        // The confirmation, then a message saying the bill was already settled and nothing more
        // was posted.
        TestScreens::click(p->B_Pay);
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(dialogs.shown[1].text.contains(QStringLiteral("already been settled")));
        QVERIFY(dialogs.shown[1].text.contains(QStringLiteral("nothing more was posted")));
        QCOMPARE(balance(QStringLiteral("1020101")), cash);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM ledger_posting")), postings);
        // The booking keeps the comment of the workstation that settled it, not this clerk's name.
        QCOMPARE(db->text(QStringLiteral("SELECT coments FROM booked_info WHERE booking_number = ?"), {bill}),
                 QStringLiteral("Update Payment From Budi"));
        QVERIFY(programs->openedFiles.isEmpty());
        // The bill has left the list and the panel is closed, even though this screen posted
        // nothing.
        QCOMPARE(rowOf(p, bill), -1);
        QVERIFY(p->Fr_Payment->isHidden());
    }

    // The look at 1366x768 with the payment panel open on a bank payment: everything inside the
    // window, nothing clipped. VELMORA_SCREENSHOTS=<folder> also saves the picture.
    void looksRightAt1366x768()
    {
        const QString folder = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS"));
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        // Ten extra bills of 1,250,000 up to 4,400,000 (i = 9 gives 1,250,000 + 9 × 350,000), so
        // the list holds more than a page.
        for (int i = 0; i < 10; ++i)
            addPendingBill(QStringLiteral("%1").arg(1250000 + i * 350000));
        // Guest 4 instead of the default 5, so the panel shows that guest's details.
        const QString bill = addPendingBill(QStringLiteral("2900000"), QStringLiteral("4"));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Pendingan);
        VL_Pending *p = w.vlPending;
        // A full page of ten bills fits without scrolling while the panel is closed.
        QApplication::processEvents();
        QCOMPARE(p->Db_Checkin->rowCount(), 10);
        QVERIFY(!p->Db_Checkin->verticalScrollBar()->isVisible());
        QVERIFY(!p->Db_Checkin->horizontalScrollBar()->isVisible());
        choose(p, bill);
        pick(p->T_Payment, QStringLiteral("Bank Transfer"));
        pick(p->T_Bank, QStringLiteral("Bank Central Asia"));
        enterPaid(p, QStringLiteral("2900000"));
        TestScreens::click(p->B_RefPayment);
        QVERIFY(!p->B_Pay->isHidden());
        QApplication::processEvents();
        const QRect window(QPoint(0, 0), w.size());
        // Every visible widget of the screen's main frame is mapped into window coordinates and
        // must lie inside the 1366x768 window.
        for (QWidget *child : p->mainFrame()->findChildren<QWidget *>()) {
            if (!child->isVisible())
                continue;
            const QRect r(child->mapTo(&w, QPoint(0, 0)), child->size());
            QVERIFY2(window.contains(r), qPrintable(child->objectName() + QStringLiteral(" outside the window")));
            if (auto *l = qobject_cast<QLabel *>(child)) {
                // A label that does not wrap must be wide enough for its text, allowing one pixel
                // for rounding.
                if (!l->text().isEmpty() && !l->wordWrap())
                    QVERIFY2(l->sizeHint().width() <= l->width() + 1, qPrintable(l->text()));
            }
        }
        if (!folder.isEmpty())
            QVERIFY(w.grab().save(folder + QStringLiteral("/pending-payment.png")));
        // Marks every bill these tests added as paid, all of them caught by the 'P' prefix.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET paid_amount = '1' WHERE booking_number LIKE 'P%'")));
    }
};

QTEST_MAIN(TestPending)
#include "test_pending.moc"

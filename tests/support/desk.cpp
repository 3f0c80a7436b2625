/*
 * Helpers the screen suites use to drive the main window: showing it, signing in through the login
 * screen's fields and button, opening the stay screen behind a prepared header bar, and paying on
 * it. They reach straight into the window's public child screens and their widgets. They fail the
 * running test through QVERIFY when the window never shows.
 */
#include "support/desk.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "signin/vl_login.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include <QApplication>
#include <QTest>

namespace Desk {

void showExposed(Velmora &w)
{
    w.resize(1366, 768);
    w.show();
    // On failure QVERIFY returns only from this helper, so a caller must check
    // QTest::currentTestFailed() before going on.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

void showActive(Velmora &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void signInWith(Velmora &w, const QString &email, const QString &password)
{
    w.vlLogin->T_Email->setText(email);
    w.vlLogin->T_Pass->setText(password);
    TestScreens::click(w.vlLogin->B_Login);
}

void signInAsAdministrator(Velmora &w)
{
    signInWith(w, QString::fromLatin1(administratorEmail), QString::fromLatin1(administratorPassword));
}

void openStayScreenAs(Velmora &w, const QString &name, Role role)
{
    showExposed(w);
    // Stops here after showExposed failed, because that helper's QVERIFY returned from it alone.
    if (QTest::currentTestFailed())
        return;
    w.vlHeader->show();
    w.vlHeader->L_Nama->setText(name);
    w.vlHeader->L_SUser->setText(role == Role::Administrator ? QStringLiteral("Admin") : QStringLiteral("User"));
    // A disabled header stands for the bar locked while a stay is open.
    w.vlHeader->setEnabled(false);
    w.bringToFront(w.vlBooking);
}

void pay(VL_Booking *b, const QString &mode, const QString &paid, const QString &bank)
{
    // Each control is opened, set and confirmed in the clerk's order so the screen's drop-down and
    // click handlers run; a mode or bank missing from the list makes findText give -1, which
    // clears the selection.
    b->T_Payment_DropDown();
    b->T_Payment->setCurrentIndex(b->T_Payment->findText(mode));
    b->T_Payment_Click();
    if (!bank.isEmpty()) {
        b->T_Bank_DropDown();
        b->T_Bank->setCurrentIndex(b->T_Bank->findText(bank));
        b->T_Bank_Click();
    }
    b->T_Charge->setText("0");
    b->T_Bayar->setText(paid);
    TestScreens::click(b->B_RefPayment);
}

}

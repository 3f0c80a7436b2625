// The payment frame of the stay screen: what the guest owes and has paid, the payment mode and
// the receiving account, and when the finishing button of the workflow is offered.
#include "app/captions.h"
#include "data/failure.h"
#include "data/dialogs.h"
#include "app/velmora.h"
#include "data/formatting.h"
#include "stay/cartstore.h"
#include "stay/dropdown.h"
#include "stay/paymentcalc.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"
#include <QCoreApplication>
#include <QEventLoop>

void VL_Booking::Payment_Hitung()
{
    StayStore::openWrites();
    const CartSum cart = StayStore::cartSum(L_BookNo->text());
    if (!cart.ok) {
        Dialogs::critical(QStringLiteral("The payment could not be calculated: ") + Failure::plain(cart.error));
        return;
    }
    PaymentCalc::Input in;
    in.cartEmpty = cart.empty;
    in.cartSum = cart.sum;
    in.discount = T_NomDisc->text();
    in.note = T_Note->text();
    in.charge = T_Charge->text();
    in.paid = T_Bayar->text();
    const PaymentCalc::Output out = PaymentCalc::calculate(in);
    if (out.chargeMissing) {
        Dialogs::info(PaymentCalc::ChargeMissingText);
        T_Charge->setFocus();
    }
    T_Charge->setText(out.charge);
    T_TotNom->setText(out.total);
    T_Bayar->setText(out.paid);
    T_Balance->setText(out.balance);
    L_StatusBayar->setText(out.status);
}

// Checks run in order: payment mode, then bank, then the discount default. A refusal hides the
// check-in frame and focuses the missing box, so no finishing button stays offered after a failed
// check.
void VL_Booking::B_RefPayment_Click()
{
    if (T_Payment->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Payment Mode can't be Empty"));
        Fr_BCheckin->hide();
        T_Payment->setFocus();
        return;
    }
    // The bank list counts only where the bank mode shows it.
    if (!Fr_Chose->isHidden() && T_Bank->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Bank can't be Empty"));
        Fr_BCheckin->hide();
        T_Bank->setFocus();
        return;
    }
    // When both discount boxes are empty, the nominal discount becomes a formatted 0. PaymentCalc
    // then gets a money text instead of nothing.
    if (T_NomDisc->text().isEmpty() && T_Disc->text().isEmpty())
        T_NomDisc->setText(FormatCurrencyIDR(0));
    Payment_Hitung();
    // Lets the window repaint the recalculated boxes before the finishing frame is decided. User
    // input is excluded, so no click can land in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Cek_StatusBayar(mw->caption());
}

// Offers finishing when the status text equals PaymentCalc::Success or the mode is Corporate. The
// three check-in captions use the check-in frame and CheckOut uses the check-out frame. setVisible
// also hides a frame when finishing is not offered. Any other caption leaves both frames as they
// were.
void VL_Booking::Cek_StatusBayar(const QString &caption)
{
    const bool offer = L_StatusBayar->text() == PaymentCalc::Success
        || T_Payment->currentText() == QLatin1String("Corporate");
    if (caption == Caption::of(Caption::DirectCheckIn) || caption == Caption::of(Caption::BookedCheckIn)
        || caption == Caption::of(Caption::ExtendRooms))
        Fr_BCheckin->setVisible(offer);
    else if (caption == Caption::of(Caption::CheckOut))
        Fr_BCheckout->setVisible(offer);
}

// ================================================================================================
// Payment mode and account
// ================================================================================================

void VL_Booking::T_Payment_DropDown()
{
    const Choices modes = StayStore::paymentModes();
    // On a failed read the list keeps its old items.
    if (!modes.ok) {
        Dialogs::critical(QStringLiteral("The payment modes could not be read: ") + Failure::plain(modes.error));
        return;
    }
    T_Payment->clear();
    // A refilled mode list means the mode may change, so the check-in frame is withdrawn.
    Fr_BCheckin->hide();
    for (const Choice &mode : modes.items)
        T_Payment->addItem(mode.text, mode.key);
    // Nothing is chosen, so currentText stays empty until the clerk picks a mode, and
    // B_RefPayment_Click refuses that.
    T_Payment->setCurrentIndex(-1);
}

void VL_Booking::T_Payment_Click()
{
    // The mode's key is kept in L_IDPayment. Keys "1", "2" and "3" pick the layout. Any other key
    // leaves the frame as it was.
    L_IDPayment->setText(T_Payment->currentData().toString());
    const QString mode = L_IDPayment->text();
    if (mode == QLatin1String("1")) {
        // Cash goes to the first account under cash.
        L_Chose->hide();
        Fr_Chose->hide();
        // The head must be set before Cari_COA, which looks up accounts under whatever head
        // L_PHead holds.
        L_PHead->setText(PaymentLists::CashHead);
        Cari_COA();
        T_Bank->empty();
        T_Bayar->setFocus();
    } else if (mode == QLatin1String("2")) {
        // With the bank list shown, the account code comes later from T_Bank_Click.
        L_Chose->show();
        Fr_Chose->show();
        L_PHead->setText(PaymentLists::BankHead);
        T_Bank->setFocus();
    } else if (mode == QLatin1String("3")) {
        L_Chose->hide();
        Fr_Chose->hide();
        T_Bank->empty();
        L_PHead->clear();
    }
}

// Takes the code of the first account under the head. An empty result leaves L_HCode unchanged.
void VL_Booking::Cari_COA()
{
    const Accounts accounts = StayStore::accounts(L_PHead->text());
    if (!accounts.ok) {
        Dialogs::critical(QStringLiteral("The accounts could not be read: ") + Failure::plain(accounts.error));
        return;
    }
    if (!accounts.items.isEmpty())
        L_HCode->setText(accounts.items.first().code);
}

void VL_Booking::T_Bank_DropDown()
{
    const Accounts accounts = StayStore::accounts(L_PHead->text());
    if (!accounts.ok) {
        Dialogs::critical(QStringLiteral("The accounts could not be read: ") + Failure::plain(accounts.error));
        return;
    }
    T_Bank->clear();
    for (const Account &account : accounts.items)
        T_Bank->addItem(account.name, account.code.toLongLong());
    T_Bank->setCurrentIndex(-1);
}

void VL_Booking::T_Bank_Click() { L_HCode->setText(T_Bank->currentData().toString()); }

// ================================================================================================
// Focus: a finishing button is offered only right after a recalculation
// ================================================================================================

void VL_Booking::T_Note_GotFocus()
{
    // Note, charge and paid all feed PaymentCalc. Editing any of them makes the shown status stale
    // until the next recalculation.
    Fr_BCheckin->hide();
    Fr_BCheckout->hide();
}

void VL_Booking::T_Charge_GotFocus()
{
    Fr_BCheckin->hide();
    Fr_BCheckout->hide();
}

void VL_Booking::T_Bayar_GotFocus()
{
    Fr_BCheckin->hide();
    Fr_BCheckout->hide();
    // The paid amount is typed afresh each time.
    T_Bayar->clear();
}

// The stay screen's holds: a stored stay opened to be changed, and the booking number of a new
// stay, are held for this desk (HoldStore); a stay another desk has open is shown to look at only,
// with the finishing buttons off and saying why. The hold is let go when the stay is saved or
// closed, or another one is opened.
#include "app/velmora.h"
#include "data/dialogs.h"
#include "data/failure.h"
#include "stay/deskholds.h"
#include "stay/dropdown.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"

void VL_Booking::letGoOfStay()
{
    if (heldNumber.isEmpty())
        return;
    // A hold that can not be let go now expires by itself: nobody renews it any more.
    mw->deskHolds->store().release(heldNumber);
    heldNumber.clear();
}

void VL_Booking::holdNewNumber(const QString &previous)
{
    lookOnly = false;
    lookOnlyReason.clear();
    const QString number = L_BookNo->text();
    if (number.isEmpty()) {
        if (!previous.isEmpty())
            mw->deskHolds->store().release(previous);
        return;
    }
    // Without the hold the cart works as before; only its rooms would not be freed should this
    // desk die before the stay is saved.
    if (mw->deskHolds->store().takeNew(number, nullptr, previous))
        heldNumber = number;
    applyHoldState();
}

void VL_Booking::holdStoredStay(bool tellClerk)
{
    const QString number = L_BookNo->text();
    if (!heldNumber.isEmpty() && heldNumber != number)
        letGoOfStay();
    StayStore::openWrites();
    const HoldStore::TakeResult taken = mw->deskHolds->store().take(number);
    switch (taken.outcome) {
    case HoldStore::Taken::Ours:
        heldNumber = number;
        lookOnly = false;
        lookOnlyReason.clear();
        break;
    case HoldStore::Taken::Elsewhere:
        lookOnly = true;
        lookOnlyReason = HoldStore::heldElsewhereSentence(number, taken.holder);
        if (tellClerk)
            Dialogs::info(lookOnlyReason);
        break;
    case HoldStore::Taken::Failed:
        // Whether another desk has it open can not be told: changing it could meet that desk's work.
        lookOnly = true;
        lookOnlyReason = QStringLiteral("Booking No. ") + number
            + QStringLiteral(" can be looked at but not changed: it could not be checked whether another workstation "
                             "has it open (") + Failure::plain(taken.error) + QStringLiteral(").");
        if (tellClerk)
            Dialogs::exclamation(lookOnlyReason);
        break;
    }
}

void VL_Booking::applyHoldState()
{
    const QList<QPushButton *> finishing = {B_CheckIn, B_Booking, B_Update, B_Save, B_Ekstend, B_Payment,
                                            B_Checkout, B_Cetak, B_Cancel, B_Hapus, B_AddRoom};
    for (QPushButton *b : finishing) {
        b->setEnabled(!lookOnly);
        b->setToolTip(lookOnly ? lookOnlyReason : QString());
    }
    if (lookOnly) {
        // Nothing that leads to a change: the room inputs and the payment stay as shown.
        Fr_Room->setEnabled(false);
        Fr_Payment->setEnabled(false);
    }
    L_Hold->setText(lookOnly ? lookOnlyReason : QString());
    L_Hold->setVisible(lookOnly);
}

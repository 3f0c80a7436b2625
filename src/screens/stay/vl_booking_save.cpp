// The finishing buttons of the stay screen: storing a reservation, a walk-in check-in and the
// arrival of a reservation, and the hand-over to the registration card screen. The statements
// live in StaySaves; this file gathers the screen's values, calls it and tells the clerk.
#include "app/captions.h"
#include "data/failure.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "stay/cartstore.h"
#include "stay/dropdown.h"
#include "stay/paymentcalc.h"
#include "stay/staysaves.h"
#include "stay/staystore.h"
#include "stay/vl_booking_parts.h"
#include "stay/vl_booking.h"

using BookingParts::letWindowRepaint;

StayForm VL_Booking::gatherForm() const
{
    StayForm f;
    f.bookNo = L_BookNo->text();
    f.customerId = L_CustId->text();
    f.guestName = T_Name->text();
    f.arrival = checkInMoment();
    f.departure = checkOutMoment();
    f.total = MoneyToNumberText(T_TotNom->text());
    f.paid = MoneyToNumberText(T_Bayar->text());
    f.discount = MoneyToNumberText(T_NomDisc->text());
    f.paymentType = T_Payment->currentText();
    f.bankName = T_Bank->currentText();
    f.note = T_Note->text();
    f.remarks = T_Remaks->text();
    f.admin = mw->vlHeader->L_SUser->text() == QLatin1String("Admin");
    f.userName = mw->vlHeader->L_Nama->text();
    f.now = Clock::now();
    return f;
}

bool VL_Booking::reportRefusal(const SaveOutcome &outcome, const QString &what)
{
    switch (outcome.kind) {
    case SaveOutcome::Kind::Saved:
    case SaveOutcome::Kind::EmptyCart:
        return false;
    case SaveOutcome::Kind::NotInHouse:
        Dialogs::exclamation(QStringLiteral("Booking No. ") + L_BookNo->text()
                             + QStringLiteral(" is no longer in the house: it was checked out on another workstation. "
                                              "Nothing was saved."));
        return true;
    case SaveOutcome::Kind::NotReserved:
        Dialogs::exclamation(QStringLiteral("Booking No. ") + L_BookNo->text()
                             + QStringLiteral(" is no longer a reservation waiting for its guest: it was checked in or "
                                              "cancelled on another workstation. Nothing was saved."));
        return true;
    case SaveOutcome::Kind::RoomNotHeld:
        Dialogs::exclamation(QStringLiteral("Room ") + outcome.room
                             + QStringLiteral(" is no longer held for this stay. Check Room Status. Nothing was saved."));
        return true;
    case SaveOutcome::Kind::TextRefused:
        Dialogs::info(outcome.error);
        // The box the clerk mends; the guest's name comes from the guest's record.
        if (outcome.field == QLatin1String("Remarks"))
            T_Remaks->setFocus();
        else if (outcome.field == QLatin1String("Service Remarks"))
            T_Note->setFocus();
        return true;
    case SaveOutcome::Kind::Failed:
        if (SaveErrors::unconfirmed(outcome.error)) {
            // The connection went at the very moment of storing: either all of it is there or
            // none of it, and only the list can tell which.
            Dialogs::critical(what + QStringLiteral(" may not have been saved: the connection to the database was lost "
                                                    "at the moment of storing it. Look for Booking No. ")
                              + L_BookNo->text() + QStringLiteral(" in the booking list before saving it again."));
            return true;
        }
        if (SaveErrors::busy(outcome.error)) {
            // Another desk held the same rows longer than the window may wait: say it plainly.
            Dialogs::critical(what + QStringLiteral(" could not be saved: another workstation is working on the same "
                                                    "stay or rooms right now. Nothing was stored; please try again "
                                                    "in a moment."));
            return true;
        }
        Dialogs::critical(what + QStringLiteral(" could not be saved; nothing was stored and the rooms are kept, "
                                                "so it can be saved again: ") + Failure::plain(outcome.error));
        return true;
    }
    return true;
}

void VL_Booking::ID_Booking(const QString &bookedId)
{
    // The key of the row the save itself inserted, never a re-read by number that another
    // workstation could have raced.
    if (!bookedId.isEmpty())
        L_Bookid->setText(bookedId);
}

std::optional<SaveOutcome> VL_Booking::runSave(const QString &what,
                                               const std::function<SaveOutcome()> &save)
{
    if (!StayStore::openWrites())
        return std::nullopt;
    letWindowRepaint();
    const SaveOutcome out = save();
    if (out.kind == SaveOutcome::Kind::EmptyCart || reportRefusal(out, what))
        return std::nullopt;
    L_BookNo->setText(out.bookNo);
    ID_Booking(out.bookedId);
    return out;
}

void VL_Booking::Simpan_Booked()
{
    const StayForm form = gatherForm();
    if (!runSave(QStringLiteral("The reservation"), [&] { return StayStore::saves().saveReservation(form); }))
        return;
    claimedNumber.clear();
    letGoOfStay();
    Dialogs::info(QStringLiteral("Booked Room Sucsess"));
    hide();
    mw->vlHeader->enableBar();
    mw->vlHeader->B_Booking_Click();
}

void VL_Booking::Simpan_DirectCheckIn()
{
    const StayForm form = gatherForm();
    if (!runSave(QStringLiteral("The check in"), [&] { return StayStore::saves().saveDirectCheckIn(form); }))
        return;
    claimedNumber.clear();
    Dialogs::info(QStringLiteral("Direct Check In Sucess"));
    Print_Payment();
}

void VL_Booking::Simpan_BookedCheckIn()
{
    // A pending payment holds up the arrival, except on the Corporate mode, whose bill is settled
    // later as at a walk-in or a check-out.
    if (L_StatusBayar->text() == PaymentCalc::Pending && T_Payment->currentText() != QLatin1String("Corporate")) {
        if (!Dialogs::question(QStringLiteral("Are you sure Payment Status Pending"))) {
            T_Bayar->setFocus();
            Fr_BCheckin->hide();
        }
        return;
    }
    const StayForm form = gatherForm();
    if (!runSave(QStringLiteral("The check in"), [&] { return StayStore::saves().saveBookedCheckIn(form); }))
        return;
    Dialogs::info(QStringLiteral("Check In Sucess"));
    Print_Payment();
}

void VL_Booking::Print_Payment()
{
    // The stay is stored and the desk moves on to its cards: the stay is free for other desks.
    letGoOfStay();
    emit registrationCardWanted(
        L_BookNo->text(), T_Name->text(),
        DateText::printDate(T_TglIn->dateTime()) + ' ' + DateText::time(T_TimeIn->dateTime()),
        DateText::printDate(T_TglOut->dateTime()) + ' ' + DateText::time(T_TimeOut->dateTime()), T_TotNom->text());
    mw->setMode(Caption::RegistrationCard);
    hide();
}

// ================================================================================================
// Button dispatch
// ================================================================================================

void VL_Booking::B_Booking_Click() { Simpan_Booked(); }

void VL_Booking::B_CheckIn_Click()
{
    if (isCaption(Caption::DirectCheckIn))
        Simpan_DirectCheckIn();
    else if (isCaption(Caption::BookedCheckIn))
        Simpan_BookedCheckIn();
    else if (isCaption(Caption::ExtendRooms))
        Simpan_Ekstend();
}

void VL_Booking::B_Save_Click()
{
    if (isCaption(Caption::MoveRooms)) {
        Simpan_MoveRoomCheckIn();
    } else if (isCaption(Caption::BookedUpdate)) {
        Simpan_BookedUpdate();
        B_Close->setEnabled(true);
    }
}

void VL_Booking::B_Cancel_Click() { Batal_Booking(); }

void VL_Booking::B_Checkout_Click()
{
    if (Dialogs::question(QStringLiteral("Are you sure Check Out Room"))) {
        Simpan_Checkout();
    } else {
        Fr_BCheckout->hide();
        T_Note->setFocus();
    }
}

void VL_Booking::B_Cetak_Click()
{
    Print_Payment();
    Hapus_BookedTemp();
}

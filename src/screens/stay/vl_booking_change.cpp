// Changes of a stored stay on the stay screen: a reservation's changed line, its save and its
// cancellation; a stay's room move, its extension and its check-out. The statements live in
// StayChanges; this file gathers the screen's values, asks the clerk, calls and tells the outcome.
#include "app/captions.h"
#include "data/failure.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "stay/dropdown.h"
#include "stay/paymentcalc.h"
#include "stay/staychanges.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"

// Copies the picked line's inputs into a LineChange. Prices pass through MoneyToNumberText, so the
// currency text shown in the inputs reaches StayChanges as plain number text. Check-in and
// check-out are taken whole from the date pickers.
LineChange VL_Booking::gatherLineChange() const
{
    LineChange c;
    c.bookNo = L_BookNo->text();
    // Label text that does not parse as a number becomes 0 here.
    c.key = L_roomtempid->text().toLongLong();
    c.raid = L_RoomAssignId->text();
    c.roomNo = T_NoR->currentText();
    c.roomId = L_RoomId->text();
    c.idBreak = L_Idbreak->text();
    c.adults = T_Adul->text();
    c.children = T_Chil->text();
    c.priceRoom = MoneyToNumberText(T_HargaR->text());
    c.priceBreak = MoneyToNumberText(T_BreakPrice->text());
    c.total = MoneyToNumberText(T_TotalR->text());
    c.checkin = T_TglIn->dateTime();
    c.checkout = T_TglOut->dateTime();
    return c;
}

// The stored line a change asks about; empty (after saying why when it could not be read) when
// there is none.
QString VL_Booking::storedRoomOfPickedLine()
{
    // If the connection cannot be opened, the result is empty and no dialog is shown here.
    if (!StayStore::openWrites())
        return QString();
    const StayStore::StoredRoom stored = StayStore::storedRoomOfLine(L_BookNo->text(), L_roomtempid->text().toLongLong());
    if (!stored.ok) {
        Dialogs::critical(QStringLiteral("The room line could not be read: ") + Failure::plain(stored.error));
        return QString();
    }
    // A line that has no stored row also gives empty without a dialog, so changePickedLine returns
    // false quietly.
    return stored.found ? stored.roomNo : QString();
}

// Returns true when the change did not happen, telling the clerk why where there is something to
// tell. Done is the only outcome that returns false. NoStoredLine counts as refused but shows
// nothing.
bool VL_Booking::reportLineRefusal(const LineOutcome &outcome, const QString &vanished)
{
    switch (outcome.kind) {
    case LineOutcome::Kind::Done:
        return false;
    case LineOutcome::Kind::NoStoredLine:
        return true;
    case LineOutcome::Kind::CartLineGone:
        Dialogs::info(vanished);
        return true;
    case LineOutcome::Kind::RoomNotReady:
    case LineOutcome::Kind::AlreadyInStay:
        // Taken meanwhile by another workstation, or one of this stay's rooms already.
        Dialogs::info(QStringLiteral("Check Room Status"));
        T_NoR->setFocus();
        return true;
    case LineOutcome::Kind::Failed:
        // An outcome that cannot be confirmed is not reported as "nothing was changed". The clerk
        // is sent to reopen the stay instead, because the line may already hold the new room.
        if (SaveErrors::unconfirmed(outcome.error)) {
            Dialogs::critical(QStringLiteral("The connection to the database was lost at the moment of changing the room "
                                             "line: it may or may not have been changed. Close the stay and open it again "
                                             "to see its rooms as stored."));
            return true;
        }
        Dialogs::critical(QStringLiteral("The room line could not be changed; nothing was changed: ") + Failure::plain(outcome.error));
        return true;
    }
    // Any outcome not handled above counts as refused.
    return true;
}

// ================================================================================================
// Reservation
// ================================================================================================

bool VL_Booking::changePickedLine(const QString &questionTail, const QString &vanished,
                                  const std::function<LineOutcome(StayChanges &)> &change)
{
    // The question names the room stored with the line, and questionTail names the new choice. For
    // example, stored 101 and picked 105 give "Are You Sure Room No. 101 Move to 105 ?".
    const QString storedRoom = storedRoomOfPickedLine();
    if (storedRoom.isEmpty())
        return false;
    if (!Dialogs::question(QStringLiteral("Are You Sure Room No. ") + storedRoom + questionTail))
        return false;
    StayChanges changes = StayStore::changes();
    // The negation turns the report's "refused" into this function's "changed".
    return !reportLineRefusal(change(changes), vanished);
}

void VL_Booking::Ref_BookingUpdateRun()
{
    // The inputs are gathered before the dialog, and the lambda reads this copy only after the
    // clerk agrees.
    const LineChange line = gatherLineChange();
    if (!changePickedLine(QStringLiteral(" Move to ") + T_NoR->currentText() + QStringLiteral(" ?"),
                          QStringLiteral("Room can't be Moved"),
                          [&](StayChanges &c) { return c.changeReservationLine(line); }))
        return;
    Dialogs::info(QStringLiteral("Room Successfully Update Booking List"));
    Fr_Room->setEnabled(true);
    EditRoom_Aktif();
    DataRoom_Kosong();
    Panggil_Room();
    Payment_Hitung();
    Fr_BSave->show();
    // The reservation goes back to BookedUpdate with its save frame shown, so the changed line is
    // kept through Simpan_BookedUpdate.
    mw->setMode(Caption::BookedUpdate);
}

void VL_Booking::Simpan_BookedUpdate()
{
    // Declining leaves the clerk on the payment field and hides the check-in frame.
    if (!Dialogs::question(QStringLiteral("Are Update Booking Data ?"))) {
        T_Bayar->setFocus();
        Fr_BCheckin->hide();
        return;
    }
    const StayForm form = gatherForm();
    // The booking list reloads and the room inputs empty only after runSave reports success.
    if (!runSave(QStringLiteral("The changed reservation"),
                 [&] { return StayStore::changes().saveReservationUpdate(form); }))
        return;
    Dialogs::info(QStringLiteral("Update Booking Success"));
    Run_BookingList();
    DataRoom_Kosong();
}

void VL_Booking::Batal_Booking()
{
    // The number is read once, so the question, the cancellation and the closing message after
    // letGoOfStay all name the same booking.
    const QString bookNo = L_BookNo->text();
    if (!Dialogs::question(QStringLiteral("are you sure Booking Number ") + bookNo + QStringLiteral(" to Cancel Booked?")))
        return;
    // The name shown in the header bar is passed as the user who cancels.
    const QString user = mw->vlHeader->L_Nama->text();
    // The stay is let go and the screen hidden only after the cancellation is saved.
    if (!runSave(QStringLiteral("The cancellation"),
                 [&] { return StayStore::changes().cancelReservation(bookNo, user); }))
        return;
    letGoOfStay();
    Dialogs::info(QStringLiteral("Booking Number : ") + bookNo + QStringLiteral(" Canceled Booked"));
    hide();
    mw->vlHeader->enableBar();
    mw->vlHeader->B_Booking_Click();
}

// ================================================================================================
// In the house
// ================================================================================================

void VL_Booking::RefMoveRoom_Checkin()
{
    const LineChange line = gatherLineChange();
    if (!changePickedLine(QStringLiteral(" Move to ") + T_NoR->currentText() + QStringLiteral(" ?"),
                          QStringLiteral("Room can't be Moved"), [&](StayChanges &c) { return c.moveStayLine(line); }))
        return;
    Dialogs::info(QStringLiteral("Room Successfully Move to New Room"));
    // Unlike a reservation change, the room inputs stay disabled after a move. Fr_BSave is shown
    // so that Simpan_MoveRoomCheckIn stores the move.
    Fr_Room->setEnabled(false);
    EditRoom_NonAktif();
    DataRoom_Kosong();
    Panggil_Room();
    Payment_Hitung();
    Fr_BSave->show();
}

void VL_Booking::Simpan_MoveRoomCheckIn()
{
    const QString bookNo = L_BookNo->text();
    bool empty = false;
    // The lambda records whether saveMove found the cart empty. That case gets its own "Move Room
    // Failed" message in addition to what runSave reports.
    const auto out = runSave(QStringLiteral("The room move"), [&] {
        const SaveOutcome o = StayStore::changes().saveMove(bookNo);
        empty = o.kind == SaveOutcome::Kind::EmptyCart;
        return o;
    });
    if (empty)
        Dialogs::info(QStringLiteral("Move Room Failed"));
    if (!out)
        return;
    Dialogs::info(QStringLiteral("Move Room Success"));
    Run_CheckinList();
    DataRoom_Kosong();
}

void VL_Booking::RefRoomEks_Update()
{
    // The quantity and unit labels are joined with no space between them. For example, 2 and Days
    // give "2Days", which appears in both the question and the success message.
    const QString amount = L_Qty->text() + L_SatuanEks->text();
    LineChange line = gatherLineChange();
    // The line's new check-out is the worked-out extension end, read in the dd-MM-yyyy HH:mm:ss
    // form that the screen writes to L_CheckOutEks.
    line.checkout = QDateTime::fromString(L_CheckOutEks->text(), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    if (!changePickedLine(QStringLiteral(" Ekstend Room ") + amount + QStringLiteral(" ?"),
                          QStringLiteral("Room can't be Ekstend"), [&](StayChanges &c) { return c.extendLine(line); }))
        return;
    Dialogs::info(QStringLiteral("Room Ekstend Successfully to ") + amount);
    Fr_Room->setEnabled(false);
    DataRoom_Kosong();
    Panggil_Room();
    Payment_Hitung();
    Fr_Payment->show();
}

void VL_Booking::Simpan_Ekstend()
{
    // Declining works as in Simpan_BookedUpdate: the payment field gets focus and the check-in
    // frame is hidden.
    if (!Dialogs::question(QStringLiteral("Are Ekstend Room ?"))) {
        T_Bayar->setFocus();
        Fr_BCheckin->hide();
        return;
    }
    StayForm form = gatherForm();
    const QDateTime extended = QDateTime::fromString(L_CheckOutEks->text(), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    if (!extended.isValid()) {
        // No extension worked out: the stay's departure would be stored empty.
        Dialogs::info(QStringLiteral("Select Addition Ekstend First"));
        T_Day->setFocus();
        return;
    }
    // The gathered departure is replaced by the extension end, so the stay's departure matches the
    // extended line.
    form.departure = extended;
    if (!runSave(QStringLiteral("The extension"), [&] { return StayStore::changes().saveExtension(form); }))
        return;
    Dialogs::info(QStringLiteral("ekstend Room Success"));
    Run_CheckinList();
    DataRoom_Kosong();
}

void VL_Booking::Simpan_Checkout()
{
    // A Pending payment status stops the check-out unless the payment type is Corporate. Both
    // answers to the question return here; declining also hides the check-out frame.
    if (L_StatusBayar->text() == PaymentCalc::Pending && T_Payment->currentText() != QLatin1String("Corporate")) {
        if (!Dialogs::question(QStringLiteral("Are you sure Payment Status Pending"))) {
            T_Bayar->setFocus();
            Fr_BCheckout->hide();
        }
        return;
    }
    // An empty charge is set to "0" before it is converted, so the stored charge is a number text.
    if (T_Charge->text().isEmpty())
        T_Charge->setText(QStringLiteral("0"));
    StayForm form = gatherForm();
    form.charge = MoneyToNumberText(T_Charge->text());
    form.days = L_Hari->text();
    form.headCode = L_HCode->text();
    // seen is "0" only when the payment status is Success; every other status stores "1".
    form.seen = L_StatusBayar->text() == PaymentCalc::Success ? QStringLiteral("0") : QStringLiteral("1");
    if (!runSave(QStringLiteral("The check out"), [&] { return StayStore::changes().checkOut(form); }))
        return;
    Dialogs::info(QStringLiteral("Check Out Sucess"));
    // The payment is printed only after the check-out has been saved.
    Print_Payment();
}

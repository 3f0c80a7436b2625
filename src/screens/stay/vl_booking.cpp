// The stay screen: the frames each workflow shows, clearing and opening it for a new stay or a
// stored one, loading a stored stay, and the dates with their nights and extension. Its layout,
// guest look-up, room inputs, cart, payment, saves, changes and closing live in the other
// vl_booking_*.cpp files; its reads are StayStore's.
#include "stay/vl_booking.h"
#include "data/failure.h"
#include "app/captions.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "stay/deskholds.h"
#include "stay/dropdown.h"
#include "stay/paymentcalc.h"
#include "stay/roomlinepricing.h"
#include "stay/staystore.h"
#include "stay/vl_booking_parts.h"

using BookingParts::letWindowRepaint;
using BookingParts::readOk;

VL_Booking::VL_Booking(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Booking"), QStringLiteral("Fr_Resev"), 1340, parent)
{
    // The widgets are built before the handlers are wired, so every handler has its widget.
    buildLayout();
    wireHandlers();
}

// ================================================================================================
// Frames of the workflows
// ================================================================================================

QList<QFrame *> VL_Booking::buttonFrames() const
{
    // The nine button-bar frames, kept in one list so applyFrames can show exactly those a mode
    // names and hide the rest.
    return {Fr_BCheckin, Fr_BPrint, Fr_BBooking, Fr_BSave, Fr_BUpdate, Fr_BCancel, Fr_BPayment, Fr_BEkstend,
            Fr_BCheckout};
}

void VL_Booking::hideButtonFrames()
{
    for (QFrame *f : buttonFrames())
        f->hide();
}

bool VL_Booking::isCaption(const QString &mode) const { return mw->isMode(mode); }

void VL_Booking::applyFrames(const QString &mode)
{
    // One row per mode. The six frame slots and four picker slots match the frames and pickers
    // lists below by position.
    struct Row {
        QString mode;
        // shown / hidden: -1 keep, 0 hide, 1 show; order: Checkindetail, Cust, Room, RoomCheckin,
        // Payment, Ekstend
        int shown[6];
        int enabled[6];
        // pickers T_TglIn, T_TimeIn, T_TglOut, T_TimeOut; -1 keep
        int pickers[4];
        QList<QFrame *> buttons;
    };
    // ViewCheckin, for example, shows the first five frames and hides Fr_Ekstend, and it disables
    // all six. It enables only T_TimeIn and T_TglOut, and leaves the Print, Update, Ekstend and
    // Payment button frames visible.
    const QList<Row> table = {
        {Caption::DirectCheckIn, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {0, 1, 1, 0}, {}},
        {Caption::BookingRoom, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {1, 0, 1, 0}, {}},
        {Caption::ViewCheckin, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0},
         {Fr_BPrint, Fr_BUpdate, Fr_BEkstend, Fr_BPayment}},
        {Caption::BookedCheckIn, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 1, 0}, {0, 1, 1, 0}, {Fr_BUpdate, Fr_BCancel}},
        {Caption::MoveRooms, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 1, 0, 0}, {-1, -1, -1, -1}, {}},
        {Caption::BookedUpdate, {1, 1, 1, 1, 1, 0}, {1, 0, 1, 1, 0, 0}, {-1, -1, -1, -1}, {}},
        {Caption::ExtendRooms, {-1, -1, -1, -1, 0, 1}, {1, 0, 0, 0, 1, 1}, {-1, -1, -1, -1}, {}},
    };
    const QList<QWidget *> frames = {Fr_Checkindetail, Fr_Cust, Fr_Room, Fr_RoomCheckin, Fr_Payment, Fr_Ekstend};
    const QList<QDateTimeEdit *> pickers = {T_TglIn, T_TimeIn, T_TglOut, T_TimeOut};
    for (const Row &r : table) {
        if (r.mode != mode)
            continue;
        for (int i = 0; i < 6; ++i) {
            if (r.shown[i] >= 0)
                frames[i]->setVisible(r.shown[i] == 1);
            // The enabled state has no keep value, so a matching row always sets all six frames.
            frames[i]->setEnabled(r.enabled[i] == 1);
        }
        for (int i = 0; i < 4; ++i) {
            if (r.pickers[i] >= 0)
                pickers[i]->setEnabled(r.pickers[i] == 1);
        }
        // A row with an empty button list hides the whole bar. A mode with no row changes no
        // frame, picker or bar.
        for (QFrame *f : buttonFrames())
            f->setVisible(r.buttons.contains(f));
        break;
    }
    // These two are hidden in every mode, whether or not it has a row.
    B_Hapus->hide();
    B_AddRoom->hide();
    // In the four opening modes the room inputs are enabled again, whatever an earlier mode
    // disabled.
    if (mode == Caption::DirectCheckIn || mode == Caption::BookingRoom || mode == Caption::ViewCheckin
        || mode == Caption::BookedCheckIn) {
        for (QWidget *w : {static_cast<QWidget *>(T_TypeR), static_cast<QWidget *>(T_NoR),
                           static_cast<QWidget *>(T_Service), static_cast<QWidget *>(T_Adul),
                           static_cast<QWidget *>(T_Chil), static_cast<QWidget *>(B_RoomStatus)})
            w->setEnabled(true);
        // The search list is drawn above the room frame.
        Fr_Room->lower();
        Ls_CariNo->raise();
    }
    // A new stay always starts able to price its first room, whatever the last stay left behind.
    if (mode == Caption::DirectCheckIn || mode == Caption::BookingRoom)
        B_RefRoom->show();
}

void VL_Booking::EditRoom_Aktif()
{
    T_TypeR->setEnabled(true);
    T_NoR->setEnabled(true);
    T_Adul->setEnabled(true);
    T_Chil->setEnabled(true);
    T_Service->setEnabled(true);
    B_RoomStatus->setEnabled(true);
}

void VL_Booking::EditRoom_NonAktif()
{
    // Locks the room line except the room number and the status button.
    T_TypeR->setEnabled(false);
    T_NoR->setEnabled(true);
    T_Adul->setEnabled(false);
    T_Chil->setEnabled(false);
    T_Service->setEnabled(false);
    B_RoomStatus->setEnabled(true);
}

// Extension editing enables the same inputs as room editing.
void VL_Booking::EkstendRoom_Aktif() { EditRoom_Aktif(); }

void VL_Booking::EkstendRoom_NonAktif()
{
    // Unlike EditRoom_NonAktif, this also locks the room number, leaving only the status button.
    T_TypeR->setEnabled(false);
    T_NoR->setEnabled(false);
    T_Adul->setEnabled(false);
    T_Chil->setEnabled(false);
    T_Service->setEnabled(false);
    B_RoomStatus->setEnabled(true);
}

// ================================================================================================
// Clearing and opening
// ================================================================================================

void VL_Booking::Run_Kosong()
{
    T_Day->empty();
    for (QLabel *l : {L_Qty, L_SatuanEks, L_CheckOutEks, L_Hari})
        l->clear();
    T_Remaks->clear();
    T_Name->clear();
    T_Hp->clear();
    T_TypeR->empty();
    T_NoR->empty();
    T_Service->empty();
    for (QLineEdit *e : {T_Cap, T_Adul, T_Chil, T_HargaR, T_BreakPrice, T_TotalR, T_Cari, T_Disc, T_NomDisc, T_Charge})
        e->clear();
    T_Payment->empty();
    T_Bank->empty();
    for (QLineEdit *e : {T_TotNom, T_Bayar, T_Note, T_Balance})
        e->clear();
    // Every hidden id and status label is emptied, so nothing from the last stay carries into the
    // next.
    for (QLabel *l : {L_BookNo, L_Bookid, L_CustId, L_RoomId, L_RoomAssignId, L_roomtempid, L_Idbreak, L_Hari,
                      L_Qty, L_SatuanEks, L_CheckOutEks, L_IDPayment, L_PHead, L_HCode, L_StatusBayar,
                      L_IdStatus, L_StatusRoom})
        l->clear();
    // The room grid keeps a single blank row, and SelectedRow points at it.
    Db_Room->clearContents();
    Db_Room->setRowCount(1);
    SelectedRow = 0;
    Aktif_AddRoom();
    // The bank choice and the search list stay hidden until something shows them again.
    L_Chose->hide();
    Fr_Chose->hide();
    Ls_CariNo->hide();
}

void VL_Booking::DataRoom_Kosong()
{
    // Only the room line is cleared; the guest, dates, grid and payment are kept.
    for (QLabel *l : {L_RoomId, L_RoomAssignId, L_roomtempid, L_IdStatus, L_StatusRoom, L_Idbreak})
        l->clear();
    T_TypeR->empty();
    T_NoR->empty();
    T_Service->empty();
    for (QLineEdit *e : {T_Cap, T_Adul, T_Chil, T_HargaR, T_BreakPrice, T_TotalR, T_Cari})
        e->clear();
}

bool VL_Booking::No_Booking()
{
    // A number this screen claimed for a stay that was left unsaved may be handed out again.
    const QString unsaved = claimedNumber;
    // Cleared before the draw, so a failed draw leaves nothing claimed. A successful draw becomes
    // the claim passed in next time.
    claimedNumber.clear();
    QString error;
    const QString number = StayStore::nextBookingNumber(unsaved, &error);
    // Callers take false to mean there is no stay to open.
    if (number.isEmpty()) {
        Dialogs::critical(QStringLiteral("No booking number could be drawn: ") + Failure::plain(error));
        return false;
    }
    claimedNumber = number;
    L_BookNo->setText(number);
    return true;
}

void VL_Booking::applyDefaultTimes(bool reservation)
{
    const QDateTime now = Clock::now();
    const StandardTimes standard = StayStore::standardTimes();
    // Without the standard times the stay still opens, at the current moment.
    readOk(standard, QStringLiteral("The standard check-in and check-out times"));
    // A stored time that is not valid falls back to the current moment.
    auto timeOf = [&](const QTime &t) { return t.isValid() ? QDateTime(now.date(), t) : now; };
    T_TimeOut->setDateTime(standard.found ? timeOf(standard.checkOut) : now);
    T_TimeIn->setDateTime(reservation && standard.found ? timeOf(standard.checkIn) : now);
    T_TglIn->setDateTime(now);
    T_TglOut->setDateTime(now);
}

void VL_Booking::Run_Checkin()
{
    StayStore::openWrites();
    // The previous stay's hold goes with the new number's, in one call (a new stay opens in
    // a few round trips); should no number be drawn, it goes on its own.
    const QString previous = heldNumber;
    heldNumber.clear();
    // Run_Kosong empties L_BookNo, so the number shown afterwards is the one No_Booking draws.
    Run_Kosong();
    if (!No_Booking()) {
        if (!previous.isEmpty())
            mw->deskHolds->store().release(previous);
        // Without a number the cart has no key: nothing can be added, so the desk goes back.
        returnToDashboard();
        return;
    }
    holdNewNumber(previous);
    applyDefaultTimes(false);
    applyFrames(Caption::DirectCheckIn);
    // Focus goes to the time because this mode keeps T_TglIn disabled.
    T_TimeIn->setFocus();
}

void VL_Booking::Run_Booked()
{
    StayStore::openWrites();
    // The previous stay's hold goes with the new number's, in one call (a new stay opens in
    // a few round trips); should no number be drawn, it goes on its own.
    const QString previous = heldNumber;
    heldNumber.clear();
    Run_Kosong();
    if (!No_Booking()) {
        if (!previous.isEmpty())
            mw->deskHolds->store().release(previous);
        // With no number the reservation is dropped and the header's booking screen opens instead.
        // A walk-in would go to the dashboard.
        hide();
        mw->vlHeader->enableBar();
        mw->vlHeader->B_Booking_Click();
        return;
    }
    holdNewNumber(previous);
    applyDefaultTimes(true);
    applyFrames(Caption::BookingRoom);
    // A new reservation starts as Pending.
    L_StatusBayar->setText(QStringLiteral("Pending"));
    mw->setMode(Caption::BookingRoom);
    T_TglIn->setFocus();
}

void VL_Booking::Run_CheckinList()
{
    // First the hold: a stay another desk has open is neither copied into the cart nor changed.
    holdStoredStay(true);
    // L_BookNo must already hold the stay's number, because Cari_CheckinList reads it. Each
    // letWindowRepaint between database steps lets the window redraw.
    applyFrames(Caption::ViewCheckin);
    letWindowRepaint();
    Tampil_RoomCheckinList();
    letWindowRepaint();
    // On failure stayDataProblem has already let go of the stay and sent the desk to the
    // dashboard, so no mode is set.
    if (!Cari_CheckinList())
        return;
    letWindowRepaint();
    Panggil_Room();
    Payment_Hitung();
    mw->setMode(Caption::ViewCheckin);
    applyHoldState();
}

// Same order as Run_CheckinList, but it reads a reservation instead of a stay in house.
void VL_Booking::Run_BookingList()
{
    holdStoredStay(true);
    applyFrames(Caption::BookedCheckIn);
    letWindowRepaint();
    Tampil_RoomCheckinList();
    letWindowRepaint();
    if (!Cari_BookingList())
        return;
    letWindowRepaint();
    Panggil_Room();
    Payment_Hitung();
    mw->setMode(Caption::BookedCheckIn);
    applyHoldState();
}

void VL_Booking::Run_UpdateCheckIn()
{
    StayStore::openWrites();
    const StandardTimes times = StayStore::standardTimes();
    // A failed or empty read of the standard times stops here and leaves the mode unchanged.
    if (!readOk(times, QStringLiteral("The standard check-out time")) || !times.found)
        return;
    const QTime standard = times.checkOut;
    const QDateTime scheduled = checkOutMoment();
    const QDateTime now = Clock::now();
    // An unreadable check-out counts as zero hours.
    const qint64 hours = scheduled.isValid() ? RoomLinePricing::hoursBetween(now, scheduled) : 0;
    const QString timeOut = T_TimeOut->time().toString(QStringLiteral("HH:mm:ss"));
    // Moving is allowed only while the check-out time is still the standard one and more than an
    // hour remains. With standard 12:00, check-out tomorrow at 12:00 and the clock at 14:00, 22
    // hours remain and the move proceeds; a 15:00 check-out is refused.
    if (timeOut != standard.toString(QStringLiteral("HH:mm:ss")) || hours <= 1) {
        Dialogs::info(QStringLiteral("Booking No. ") + L_BookNo->text()
                      + QStringLiteral(" can't Update, Select Ekstend Or Check Out"));
        return;
    }
    mw->setMode(Caption::MoveRooms);
    applyFrames(Caption::MoveRooms);
    EditRoom_Aktif();
}

void VL_Booking::Run_UpdateBooking()
{
    // No time check applies to editing a reservation.
    mw->setMode(Caption::BookedUpdate);
    applyFrames(Caption::BookedUpdate);
    EditRoom_Aktif();
}

void VL_Booking::Run_EkstendRoom()
{
    mw->setMode(Caption::ExtendRooms);
    applyFrames(Caption::ExtendRooms);
    // An earlier extension choice is wiped, so Ref_Ekstend needs a fresh unit and quantity.
    T_Day->empty();
    L_Qty->clear();
    L_SatuanEks->clear();
    L_CheckOutEks->clear();
    B_AddRoom->hide();
    B_Hapus->hide();
    B_RefRoom->show();
}

void VL_Booking::B_Payment_Click()
{
    mw->setMode(Caption::CheckOut);
    Fr_Payment->setEnabled(true);
    T_Note->setFocus();
    // Every button frame but Fr_BCheckout is hidden; that one is left as it was.
    for (QFrame *f : {Fr_BCheckin, Fr_BBooking, Fr_BPrint, Fr_BUpdate, Fr_BCancel, Fr_BSave, Fr_BPayment, Fr_BEkstend})
        f->hide();
}

void VL_Booking::B_Update_Click()
{
    // For a stay in house Update means moving rooms; for a reservation it means editing. Other
    // modes do nothing.
    if (isCaption(Caption::ViewCheckin))
        Run_UpdateCheckIn();
    else if (isCaption(Caption::BookedCheckIn))
        Run_UpdateBooking();
}

void VL_Booking::B_Ekstend_Click() { Run_EkstendRoom(); }

// ================================================================================================
// Loading a stored stay
// ================================================================================================

void VL_Booking::stayDataProblem(const QString &databaseError)
{
    // The stay is let go and look-only mode cleared before the message. An empty error means the
    // read worked but found no stay.
    letGoOfStay();
    lookOnly = false;
    applyHoldState();
    if (databaseError.isEmpty())
        Dialogs::info(QStringLiteral("Check In Data Problem"));
    else
        Dialogs::critical(QStringLiteral("The stay could not be read: ") + Failure::plain(databaseError));
    mw->vlHeader->enableBar();
    mw->vlHeader->B_Dash_Click();
}

void VL_Booking::loadStayHead(const StoredStay &stay)
{
    L_Bookid->setText(stay.bookedId);
    T_TglIn->setDateTime(stay.checkIn);
    // Both pickers of a pair get the same value; checkInMoment and checkOutMoment take only the
    // date of one and the time of the other.
    T_TimeIn->setDateTime(stay.checkIn);
    T_TglOut->setDateTime(stay.checkOut);
    T_TimeOut->setDateTime(stay.checkOut);
    // Nights come from the stored dates, which also shows Fr_Cust when they are valid.
    Hitung_Hari();
    T_Remaks->setText(stay.remarks);
    L_CustId->setText(stay.customerId);
    T_Name->setText(stay.guestName);
    showPickedGuest(L_CustId->text(), T_Name->text(), stay.guestPhone);
}

bool VL_Booking::Cari_CheckinList()
{
    const StoredStay stay = StayStore::stayInHouse(L_BookNo->text());
    if (!stay.found) {
        // ok with no found stay means the stay does not exist, and that gets the plain message.
        stayDataProblem(stay.ok ? QString() : stay.error);
        return false;
    }
    loadStayHead(stay);
    T_NomDisc->setText(FormatCurrencyIDR(stay.discount));
    T_TotNom->setText(FormatCurrencyIDR(stay.total));
    T_Bayar->setText(FormatCurrencyIDR(stay.paid));
    T_Note->setText(stay.note);
    T_Payment->setOnly(stay.paymentType);
    L_IDPayment->setText(stay.paymentModeId);
    const QString mode = L_IDPayment->text();
    // Mode 2 shows the stored bank and looks up its account code under the bank head. Mode 3 shows
    // no bank, and mode 1 sets the cash head and looks up through Cari_COA. Any other value
    // changes none of these.
    if (mode == QLatin1String("2")) {
        L_Chose->show();
        Fr_Chose->show();
        T_Bank->setOnly(stay.bankName);
        L_PHead->setText(PaymentLists::BankHead);
        const AccountCode head = StayStore::bankAccount(L_PHead->text(), T_Bank->currentText());
        if (readOk(head, QStringLiteral("The bank account")) && head.found)
            L_HCode->setText(head.code);
    } else if (mode == QLatin1String("3")) {
        T_Bank->empty();
        L_Chose->hide();
        Fr_Chose->hide();
    } else if (mode == QLatin1String("1")) {
        L_PHead->setText(PaymentLists::CashHead);
        T_Bank->empty();
        L_Chose->hide();
        Fr_Chose->hide();
        Cari_COA();
    }
    // The balance was cleared by the caller, so the stay reads "Pending" until recalculated.
    L_StatusBayar->setText(MoneyToNumberText(T_Balance->text()) < QLatin1String("0") ? QStringLiteral("Pending")
                                                                                      : QStringLiteral("Success"));
    return true;
}

bool VL_Booking::Cari_BookingList()
{
    const StoredStay stay = StayStore::reservation(L_BookNo->text());
    if (!stay.found) {
        stayDataProblem(stay.ok ? QString() : stay.error);
        return false;
    }
    loadStayHead(stay);
    // A reservation shows no discount, and its payment type list is emptied.
    T_NomDisc->setText(FormatCurrencyIDR(0));
    T_TotNom->setText(FormatCurrencyIDR(stay.total));
    T_Bayar->setText(FormatCurrencyIDR(stay.paid));
    T_Note->setText(stay.note);
    T_Payment->empty();
    L_StatusBayar->setText(MoneyToNumberText(T_Balance->text()) < QLatin1String("0") ? QStringLiteral("Pending")
                                                                                      : QStringLiteral("Success"));
    return true;
}

// ================================================================================================
// Dates and extension inputs
// ================================================================================================

QDateTime VL_Booking::checkInMoment() const
{
    // Joined as database date-time text and parsed back; Hitung_Hari treats an invalid result as a
    // bad format.
    return DateText::parseDb(DateText::dbDate(T_TglIn->date()) + QLatin1Char(' ')
                             + T_TimeIn->time().toString(QStringLiteral("HH:mm:ss")));
}

QDateTime VL_Booking::checkOutMoment() const
{
    return DateText::parseDb(DateText::dbDate(T_TglOut->date()) + QLatin1Char(' ')
                             + T_TimeOut->time().toString(QStringLiteral("HH:mm:ss")));
}

void VL_Booking::B_Ref_Click()
{
    // Refresh recounts nights while a new stay is entered, and computes the extended check-out in
    // extension mode.
    if (isCaption(Caption::DirectCheckIn) || isCaption(Caption::BookingRoom))
        Ref_Checkin();
    else if (isCaption(Caption::ExtendRooms))
        Ref_Ekstend();
}

void VL_Booking::Ref_Checkin() { Hitung_Hari(); }

void VL_Booking::Hitung_Hari()
{
    // Any invalid picker stops the count before the moments are built.
    for (const QDateTimeEdit *p : {T_TglIn, T_TimeIn, T_TglOut, T_TimeOut}) {
        if (!p->dateTime().isValid()) {
            Dialogs::exclamation(QStringLiteral("Silakan isi semua kolom tanggal dan waktu!"));
            return;
        }
    }
    const QDateTime in = checkInMoment();
    const QDateTime out = checkOutMoment();
    if (!in.isValid() || !out.isValid()) {
        Dialogs::exclamation(QStringLiteral("Format Date Time not Valid!"));
        return;
    }
    // With no night count, the nights are cleared and Fr_Cust is hidden, so the guest section
    // stays closed until the dates are fixed.
    if (const std::optional<qint64> nights = RoomLinePricing::nights(in, out)) {
        L_Hari->setText(QString::number(*nights));
        Fr_Cust->show();
        return;
    }
    Dialogs::exclamation(QStringLiteral("Date Check Out not Valid!"));
    L_Hari->clear();
    T_TglOut->setFocus();
    Fr_Cust->hide();
}

void VL_Booking::T_Day_DropDown()
{
    T_Day->clear();
    T_Day->addItem(QStringLiteral("Days"));
    T_Day->addItem(QStringLiteral("Hours"));
    // Nothing is chosen, so T_Day_Click runs only on a real pick.
    T_Day->setCurrentIndex(-1);
}

void VL_Booking::T_Day_Click()
{
    L_SatuanEks->setText(T_Day->currentText());
    // A new unit resets the quantity to 1, and the spinner is limited to 1 to 100.
    L_Qty->setText(QStringLiteral("1"));
    Sel_Eks->setRange(1, 100);
    Sel_Eks->setValue(1);
}

// Ref_Ekstend reads the quantity from L_Qty, not from the spinner.
void VL_Booking::Sel_Eks_Change() { L_Qty->setText(QString::number(Sel_Eks->value())); }

void VL_Booking::Ref_Ekstend()
{
    const QDateTime base = checkOutMoment();
    if (T_Day->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Select Addition Ekstend First"));
        T_Day->setFocus();
        return;
    }
    const int qty = L_Qty->text().toInt();
    // Any unit other than Hours counts as days.
    const bool byDays = T_Day->currentText() != QLatin1String("Hours");
    const QDateTime newCheckOut = RoomLinePricing::extendedCheckOut(
        byDays ? RoomLinePricing::ExtendBy::Days : RoomLinePricing::ExtendBy::Hours, qty, T_TglOut->dateTime(), base);
    // Extending by days opens the room frame with focus on the room type; extending by hours keeps
    // it disabled.
    if (byDays) {
        Fr_Room->setEnabled(true);
        T_TypeR->setFocus();
    } else {
        Fr_Room->setEnabled(false);
    }
    // The new check-out is only shown here; the pickers keep the old one.
    L_CheckOutEks->setText(DateText::gridDateTime(newCheckOut));
    Fr_RoomCheckin->setEnabled(true);
    Fr_Checkindetail->setEnabled(false);
    // The room inputs are emptied last, while the guest and dates stay.
    DataRoom_Kosong();
}

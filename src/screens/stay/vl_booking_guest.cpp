// Finding the guest of the stay on the stay screen: the list of guests whose mobile number holds
// the typed digits, picking one, and handing over to the guest registration screen for a new guest.
#include "app/captions.h"
#include "app/velmora.h"
#include "data/dialogs.h"
#include "data/status.h"
#include "stay/dropdown.h"
#include "stay/guestlookup.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"
#include "stay/vl_booking_parts.h"
#include <QSignalBlocker>
#include <QTimer>

using BookingParts::readOk;

// ================================================================================================
// Guest look-up
// ================================================================================================

void VL_Booking::placeGuestList()
{
    // Ls_CariNo is a child of the main frame and sits outside any layout, so the point just under
    // the mobile number box is mapped into main-frame coordinates. The 2-pixel gap keeps the list
    // clear of the box's border.
    const QPoint at = T_Hp->mapTo(mainFrame(), QPoint(0, T_Hp->height() + 2));
    // The list covers the number box, the search button and the 6 px between them, and is never
    // narrower than 300 px. For example, a 180 px box and a 28 px button give 214 px, so 300 is
    // used.
    const int width = qMax(T_Hp->width() + B_Cari->width() + 6, 300);
    Ls_CariNo->setGeometry(at.x(), at.y(), width, 170);
    Ls_CariNo->raise();
}

void VL_Booking::T_Hp_TextChanged()
{
    // isModified() tells the clerk's typing from a number the program put in (setText clears it).
    const int pause = GuestLookup::typingPause();
    // Only text the clerk typed waits for the pause. A number set by the program, a cleared box,
    // or a pause of zero or less searches at once.
    if (T_Hp->isModified() && pause > 0 && !T_Hp->text().isEmpty()) {
        // Each keystroke restarts the single-shot timer, so the search runs once, when typing
        // stops. Its timeout calls T_Hp_Change.
        guestSearchPause->start(pause);
        return;
    }
    // A pending timeout is stopped so that it does not search a second time after this search.
    guestSearchPause->stop();
    T_Hp_Change();
}

void VL_Booking::T_Hp_Change()
{
    // This method is also reached straight from Enter, the Down key and B_Cari_Click while the
    // timer may be running. Stopping it keeps the same text from being searched twice.
    guestSearchPause->stop();
    if (T_Hp->text().isEmpty()) {
        Ls_CariNo->hide();
        return;
    }
    const GuestMatches found = StayStore::guestsByPhone(T_Hp->text());
    // When the read fails, readOk reports it and the list keeps what it showed before.
    if (!readOk(found, QStringLiteral("The guests")))
        return;
    const QVector<GuestMatch> &rows = found.guests;
    if (rows.isEmpty()) {
        Ls_CariNo->clear();
        Ls_CariNo->hide();
        return;
    }
    // While the list is refilled, no repaint runs for each item, and clearing it fires no
    // itemSelectionChanged, which would run Ls_CariNo_Click on rows that are going away.
    Ls_CariNo->setUpdatesEnabled(false);
    Ls_CariNo->blockSignals(true);
    Ls_CariNo->clear();
    // With sorting on, each added item takes its place by its text, so guests are listed by name,
    // then by number.
    Ls_CariNo->setSortingEnabled(true);
    // At most GuestLookup::shown names are listed. If that were 20 and 35 guests matched, 20 names
    // would be listed and the note row added below them.
    const int listed = qMin(rows.size(), GuestLookup::shown);
    for (int r = 0; r < listed; ++r) {
        auto *item = new QListWidgetItem(rows[r].name + QStringLiteral(" - ") + rows[r].phone);
        // The customer id rides in UserRole. Ls_CariNo_Click reads it back as a long long into
        // L_CustId.
        item->setData(Qt::UserRole, rows[r].customerId);
        Ls_CariNo->addItem(item);
    }
    if (rows.size() > listed) {
        // Not a guest: it can not be picked, and it stays below the names.
        Ls_CariNo->setSortingEnabled(false);
        auto *more = new QListWidgetItem(QStringLiteral("\u2026 more guests match: type more digits"));
        // With no flags the row can be neither selected nor enabled, so clicking it never changes
        // L_CustId.
        more->setFlags(Qt::NoItemFlags);
        more->setForeground(QColor(110, 110, 110));
        Ls_CariNo->addItem(more);
    }
    Ls_CariNo->blockSignals(false);
    Ls_CariNo->setUpdatesEnabled(true);
    // The list is placed again on each search because the number box may have moved or changed
    // size since the last one.
    placeGuestList();
    Ls_CariNo->show();
}

void VL_Booking::showPickedGuest(const QString &customerId, const QString &name, const QString &phone)
{
    // A pending timeout would otherwise search the number below and replace this one-row list.
    guestSearchPause->stop();
    {
        // The guest is known by key: searching its number again would read the whole phone index
        // for a long number and end in the same hidden list.
        const QSignalBlocker quiet(T_Hp);
        T_Hp->setText(phone);
    }
    Ls_CariNo->blockSignals(true);
    Ls_CariNo->clear();
    auto *item = new QListWidgetItem(name + QStringLiteral(" - ") + phone);
    // The id arrives as text. toLongLong gives 0 for text that is not a number.
    item->setData(Qt::UserRole, customerId.toLongLong());
    Ls_CariNo->addItem(item);
    // No row is current, and signals are blocked, so L_CustId is not touched here. It is filled by
    // the caller.
    Ls_CariNo->setCurrentRow(-1);
    Ls_CariNo->blockSignals(false);
    Ls_CariNo->hide();
}

void VL_Booking::Ls_CariNo_Click()
{
    QListWidgetItem *item = Ls_CariNo->currentItem();
    // A change that leaves nothing selected keeps the id already in L_CustId. The note row can
    // never be the selected item.
    if (item && item->isSelected())
        L_CustId->setText(QString::number(item->data(Qt::UserRole).toLongLong()));
}

void VL_Booking::Ls_CariNo_DblClick()
{
    QListWidgetItem *item = Ls_CariNo->currentItem();
    if (!item || !item->isSelected())
        return;
    // Copying the id first means Cari_Customer reads the row that was double-clicked or chosen
    // with Enter.
    Ls_CariNo_Click();
    Cari_Customer();
}

void VL_Booking::B_Cari_Click()
{
    // Enter right after typing acts on the list of what was typed, as if the pause had passed.
    if (guestSearchPause->isActive())
        T_Hp_Change();
    if (T_Hp->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Mobile No. Can't be Empty"));
        T_Hp->setFocus();
        return;
    }
    if (!L_CustId->text().isEmpty()) {
        // This loads the guest only while the list has a selected current item. Otherwise
        // Ls_CariNo_DblClick returns without doing anything.
        Ls_CariNo_DblClick();
        return;
    }
    Dialogs::info(QStringLiteral("Select Customer"));
    Ls_CariNo->setFocus();
}

void VL_Booking::Cari_Customer()
{
    const Guest guest = StayStore::guest(L_CustId->text());
    // A failed read is reported through readOk. The name and the room frame stay as they were.
    if (!guest.ok) {
        readOk(guest, QStringLiteral("The guest"));
        return;
    }
    if (!guest.found) {
        Dialogs::info(QStringLiteral("Data Customers Problem"));
        // The list is shown again so that the clerk can pick another guest.
        Ls_CariNo->show();
        return;
    }
    if (!readOk(guest.openBookingRead, guest.error, QStringLiteral("The guest's bookings")))
        return;
    // An open booking is only announced; the guest is still loaded.
    if (guest.hasOpenBooking) {
        Dialogs::info(guest.openBookingStatus == BookingStatus::Reserved
                          ? QStringLiteral("Customer Ready to Booking List")
                          : QStringLiteral("Customer Ready to Check In"));
    }
    T_Name->setText(guest.name);
    // The one-row list holds the loaded guest, so a later Enter or search acts on this same id.
    showPickedGuest(guest.customerId, T_Name->text(), guest.phone);
    // Room type is the next input, so the room frame is shown and focused.
    Fr_Room->show();
    T_TypeR->setFocus();
}

void VL_Booking::B_AddCust_Click()
{
    // The screen's caption picks the kind of new guest wanted. Under any other caption the button
    // does nothing.
    if (isCaption(Caption::DirectCheckIn))
        AddCust_Checkin();
    else if (isCaption(Caption::BookingRoom))
        AddCust_Booking();
}

void VL_Booking::AddCust_Checkin()
{
    // The signal goes out before the screen hides and the main window switches to the registration
    // mode.
    emit newGuestWanted();
    hide();
    mw->setMode(Caption::DirectCheckInNewCustomer);
}

void VL_Booking::AddCust_Booking()
{
    emit newGuestWanted();
    hide();
    mw->setMode(Caption::BookingRoomNewCustomer);
}

// ================================================================================================
// Hand-overs from other screens
// ================================================================================================

void VL_Booking::openCheckin(const QString &bookingNo)
{
    mw->bringToFront(this);
    // The booking number is written after Run_Kosong. It reaches Run_CheckinList only through
    // L_BookNo.
    Run_Kosong();
    L_BookNo->setText(bookingNo);
    Run_CheckinList();
}

void VL_Booking::openBooking(const QString &bookingNo)
{
    mw->bringToFront(this);
    Run_Kosong();
    L_BookNo->setText(bookingNo);
    Run_BookingList();
}

void VL_Booking::startBooking()
{
    mw->bringToFront(this);
    Run_Booked();
}

// Takes over a guest just registered. The id is already known, so there is no read and no
// open-booking check, unlike Cari_Customer.
void VL_Booking::takeRegisteredGuest(const QString &customerId, const QString &name, const QString &phone)
{
    mw->bringToFront(this);
    L_CustId->setText(customerId);
    T_Name->setText(name);
    showPickedGuest(customerId, T_Name->text(), phone);
    Fr_Room->show();
    T_TypeR->setFocus();
}

void VL_Booking::resumeAfterRegistration()
{
    mw->bringToFront(this);
    // The screen is turned back on when registration ends, whether or not a guest came back.
    setEnabled(true);
}

void VL_Booking::takePickedRoom(const QString &roomNo, const QString &roomAssignId)
{
    mw->bringToFront(this);
    // Shows the room picked on the board and keeps its assignment id, then works out the capacity
    // for that room.
    T_NoR->setOnly(roomNo, roomAssignId);
    L_RoomAssignId->setText(roomAssignId);
    Cari_Kapasitas();
}

void VL_Booking::returnFromBoard() { mw->bringToFront(this); }

void VL_Booking::focusService() { T_Service->setFocus(); }

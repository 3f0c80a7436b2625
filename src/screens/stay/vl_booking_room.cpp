// The room inputs of the stay screen: room type, room, capacity and breakfast package, the room
// status board as a room picker, and the price of a room line in each workflow (the arithmetic is
// RoomLinePricing's).
#include "app/captions.h"
#include "app/velmora.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "stay/dropdown.h"
#include "stay/roomlinepricing.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"
#include "stay/vl_booking_parts.h"

using BookingParts::moneyValue;
using BookingParts::readOk;

// ================================================================================================
// Room type, room and breakfast
// ================================================================================================

// Refills a drop-down list: the shown text and the key of each item, nothing chosen.
static void fillList(QComboBox *list, const Choices &choices)
{
    list->clear();
    for (const Choice &c : choices.items)
        list->addItem(c.text, c.key);
    // With index -1, currentData is an invalid QVariant, so the Click handlers would read an empty
    // key.
    list->setCurrentIndex(-1);
}

void VL_Booking::T_TypeR_DropDown()
{
    const Choices types = StayStore::roomTypes();
    // On a failed read the type list keeps its old items.
    if (!readOk(types, QStringLiteral("The room types")))
        return;
    fillList(T_TypeR, types);
}

void VL_Booking::T_TypeR_Click()
{
    // The type's key in L_RoomId drives the room list, Cari_Kapasitas and the room status board.
    // Rooms of the previous type are cleared.
    L_RoomId->setText(T_TypeR->currentData().toString());
    T_NoR->empty();
}

void VL_Booking::T_NoR_DropDown()
{
    const Choices rooms = StayStore::readyRooms(L_RoomId->text());
    if (!readOk(rooms, QStringLiteral("The ready rooms")))
        return;
    // Outside MoveRooms, the breakfast choice is reset along with the room list. When moving
    // rooms, the line keeps its package.
    if (!isCaption(Caption::MoveRooms)) {
        T_Service->empty();
        L_Idbreak->clear();
    }
    fillList(T_NoR, rooms);
}

void VL_Booking::T_NoR_Click()
{
    // The chosen room's key goes to L_RoomAssignId, then the type's capacity and rate are filled
    // in.
    L_RoomAssignId->setText(T_NoR->currentData().toString());
    Cari_Kapasitas();
}

void VL_Booking::Cari_Kapasitas()
{
    const RoomTypeTerms terms = StayStore::roomTypeTerms(L_RoomId->text());
    // A failed read or an unknown type leaves the boxes as they were.
    if (!readOk(terms, QStringLiteral("The room type")) || !terms.found)
        return;
    T_Cap->setText(terms.capacity);
    // Adults start at full capacity and children at 0. For example, capacity "2" gives 2 adults
    // and 0 children.
    T_Adul->setText(terms.capacity);
    T_Chil->setText(QStringLiteral("0"));
    T_HargaR->setText(FormatCurrencyIDR(terms.rate));
}

void VL_Booking::B_RoomStatus_Click()
{
    // The status board is filtered by room type, so a type is needed first. The screen hides and
    // asks for a room pick with the type's text and key.
    if (T_TypeR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Choose Room Type First"));
        T_TypeR->setFocus();
        return;
    }
    hide();
    Buka_StatusRoom(mw->caption());
}

void VL_Booking::Buka_StatusRoom(const QString &caption)
{
    mw->setWindowTitle(Caption::roomStatusCaptionFor(caption));
    emit roomPickWanted(T_TypeR->currentText(), L_RoomId->text());
}

void VL_Booking::T_Service_DropDown()
{
    const Choices packages = StayStore::breakfastPackages();
    if (!readOk(packages, QStringLiteral("The breakfast packages")))
        return;
    fillList(T_Service, packages);
}

void VL_Booking::T_Service_Click()
{
    L_Idbreak->setText(T_Service->currentData().toString());
    const BreakfastPrice package = StayStore::breakfastPrice(L_Idbreak->text());
    // The price changes only when the package was read and found. Otherwise the previous price
    // stays.
    if (readOk(package, QStringLiteral("The breakfast package")) && package.found)
        T_BreakPrice->setText(FormatCurrencyIDR(package.price));
}

// ================================================================================================
// Pricing a room line
// ================================================================================================

void VL_Booking::B_RefRoom_Click()
{
    // DirectCheckIn and BookingRoom share the check-in pricing. Captions not listed here do
    // nothing.
    if (isCaption(Caption::DirectCheckIn) || isCaption(Caption::BookingRoom))
        RefRoom_Checkin();
    else if (isCaption(Caption::BookedUpdate))
        RefRoomUpdate_Booking();
    else if (isCaption(Caption::BookedUpdateEditRoom))
        RefMoveRoom_Booking();
    else if (isCaption(Caption::MoveRooms))
        RefMoveRoom_Checkin();
    else if (isCaption(Caption::ExtendRooms))
        RefRoom_Ekstend();
}

// Checks type, then room. A missing one withdraws the add button and focuses that list.
bool VL_Booking::roomInputsPresent()
{
    if (T_TypeR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Room Type Can't be Empty"));
        T_TypeR->setFocus();
        B_AddRoom->hide();
        return false;
    }
    if (T_NoR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Room Number Can't be Empty"));
        T_NoR->setFocus();
        B_AddRoom->hide();
        return false;
    }
    return true;
}

// Returns true only when T_TotalR got a new total. Without a package, the clerk must confirm.
// Declining withdraws the add button and returns to the package list.
bool VL_Booking::priceRoomLine()
{
    if (!roomInputsPresent())
        return false;
    // A night count that is no number reads as 0.
    const double nights = L_Hari->text().toDouble();
    const double rate = moneyValue(T_HargaR);
    if (!T_Service->currentText().isEmpty()) {
        const double breakfast = moneyValue(T_BreakPrice);
        T_TotalR->setText(FormatCurrencyIDR(RoomLinePricing::lineTotal(rate, nights, breakfast, true)));
        return true;
    }
    if (!Dialogs::question(QStringLiteral("Are you Sure Customer Check In without Breakfast??"))) {
        B_AddRoom->hide();
        T_Service->setFocus();
        return false;
    }
    // The package key "0" marks a line without breakfast. RefRoom_Ekstend reads the same marker
    // from the stored line.
    L_Idbreak->setText(QStringLiteral("0"));
    T_BreakPrice->clear();
    T_TotalR->setText(FormatCurrencyIDR(RoomLinePricing::lineTotal(rate, nights, 0, false)));
    return true;
}

void VL_Booking::RefRoom_Checkin()
{
    if (priceRoomLine())
        B_AddRoom->show();
}

void VL_Booking::RefRoomUpdate_Booking() { RefRoom_Checkin(); }

// In this workflow the priced line is passed to Ref_BookingUpdateRun instead of offering the add
// button.
void VL_Booking::RefMoveRoom_Booking()
{
    if (!priceRoomLine())
        return;
    B_AddRoom->hide();
    Ref_BookingUpdateRun();
}

// Reads the stored line for this booking and room, then prices the extension. Hours are updated
// directly. Days with breakfast update a stored line or offer adding a new one. Days without
// breakfast are updated without a question only when RoomLinePricing says none is needed;
// otherwise the clerk confirms first.
void VL_Booking::RefRoom_Ekstend()
{
    StayStore::openWrites();
    if (!roomInputsPresent())
        return;
    const CartLineOfRoom line = StayStore::cartLineOfRoom(L_BookNo->text(), L_RoomAssignId->text());
    // Unread, a stored line would be priced as a room new to the stay.
    if (!readOk(line, QStringLiteral("The room line"))) {
        B_AddRoom->hide();
        return;
    }
    RoomLinePricing::Extension e;
    e.stored = line.found;
    e.existing = line.found ? line.total : 0.0;
    // A stored line counts as without breakfast when its package key is "0".
    e.storedWithoutBreakfast = line.found && line.idBreak == QLatin1String("0");
    // Any unit text other than "Hours" counts as days.
    e.unit = L_SatuanEks->text() == QLatin1String("Hours") ? RoomLinePricing::ExtendBy::Hours
                                                           : RoomLinePricing::ExtendBy::Days;
    e.qty = L_Qty->text().toDouble();
    e.rate = moneyValue(T_HargaR);
    e.breakfast = moneyValue(T_BreakPrice);
    e.withBreakfast = !T_Service->currentText().isEmpty();
    // A stored line is extended in place through RefRoomEks_Update, not added again.
    if (e.stored)
        B_AddRoom->hide();

    // Hour extensions skip the breakfast question entirely.
    if (e.unit == RoomLinePricing::ExtendBy::Hours) {
        T_TotalR->setText(FormatCurrencyIDR(RoomLinePricing::extensionTotal(e)));
        RefRoomEks_Update();
        return;
    }
    if (e.withBreakfast) {
        T_TotalR->setText(FormatCurrencyIDR(RoomLinePricing::extensionTotal(e)));
        if (e.stored) {
            B_AddRoom->hide();
            RefRoomEks_Update();
        } else {
            B_AddRoom->show();
        }
        return;
    }
    // No question needed: the line is marked without breakfast and updated at once.
    if (!RoomLinePricing::needsNoBreakfastQuestion(e)) {
        L_Idbreak->setText(QStringLiteral("0"));
        T_BreakPrice->clear();
        T_TotalR->setText(FormatCurrencyIDR(RoomLinePricing::extensionTotal(e)));
        RefRoomEks_Update();
        B_AddRoom->hide();
        return;
    }
    if (!Dialogs::question(QStringLiteral("Are you Sure Customer Ekstend without Breakfast??"))) {
        B_AddRoom->hide();
        T_Service->setFocus();
        return;
    }
    L_Idbreak->setText(QStringLiteral("0"));
    T_BreakPrice->clear();
    T_TotalR->setText(FormatCurrencyIDR(RoomLinePricing::extensionTotal(e)));
    // After a confirmed no-breakfast extension, the add button is offered and RefRoomEks_Update is
    // not called.
    B_AddRoom->show();
}


// The room cart of the stay screen: adding a priced room in each workflow, deleting a line,
// copying the stored lines of a stay in, loading a line back into the room inputs, the cart grid
// with its paging and search, and the room states of the cart's rooms. The statements are
// CartStore's; this file reads and writes the screen.
#include "app/captions.h"
#include "data/failure.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "app/velmora.h"
#include "data/formatting.h"
#include "common/pagedgrid.h"
#include "data/status.h"
#include "stay/cartstore.h"
#include "stay/staystore.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include "stay/vl_booking_parts.h"
#include <QHeaderView>

namespace {

// The cart's paged grid drives Db_Room; made with the first use, a child of the grid it drives.
PagedGrid *cartGrid(QTableWidget *table, QLabel *pageLabel)
{
    if (auto *grid = table->findChild<PagedGrid *>(QString(), Qt::FindDirectChildrenOnly))
        return grid;
    PagedGrid::Look look;
    look.highlightText = Qt::black;
    look.shadedNumbers = false;
    look.followCurrentCell = false;
    look.clearOnFocusLoss = false;
    look.noPagesMessage = QStringLiteral("Tidak ada halaman untuk dinavigasi!");
    return new PagedGrid(table, pageLabel, look, table);
}

// A cart line whose key cannot be read names no line.
qint64 lineKey(const QLabel *label)
{
    bool ok = false;
    const qint64 key = label->text().trimmed().toLongLong(&ok);
    return ok ? key : 0;
}

// How a workflow shows the screen once its line is in.
struct AddForm {
    bool extension;          // the stay's occupied rooms are in the cart too
    bool showPayment;
    QFrame *buttonFrame;     // the one finishing frame offered, or none
};

}

// ================================================================================================
// Grid and paging
// ================================================================================================

void VL_Booking::Aktif_AddRoom()
{
    // The columns keep their proportions and fill the grid as wide as the screen lays it out.
    const int designed = twips(400 + 3000 + 1000 + 1500 + 2100);
    const int available = Db_Room->viewport()->width();
    const double scale = available > designed ? double(available) / designed : 1.0;
    auto width = [scale](int t) { return int(twips(t) * scale); };
    cartGrid(Db_Room, L_TotalPage)->setColumns({{QStringLiteral("No"), width(400)},
                                                {QStringLiteral("Description"), width(3000)},
                                                {QStringLiteral("Room No."), width(1000)},
                                                {QStringLiteral("Rent"), width(1500)},
                                                {QStringLiteral("Check Out"), width(2100)},
                                                {QString(), 0, Qt::AlignCenter, true}});
    Db_Room->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Db_Room->verticalHeader()->setDefaultSectionSize(twips(500));
}

void VL_Booking::Panggil_Room()
{
    if (PageSize < 1)
        PageSize = 6;
    if (PageNo < 1)
        PageNo = 1;
    // The grid reads connection 2 as it stands; the procedure that changed the cart opened it.
    CartStore store = StayStore::cart();
    const CartPage page = store.page(L_BookNo->text(), T_Cari->text(), PageNo, PageSize);
    if (!page.ok) {
        Dialogs::critical(QStringLiteral("The room list could not be read: ") + Failure::plain(page.error));
        return;
    }
    PageCount = page.pageCount;
    PageNo = page.pageNo;

    Db_Room->clearContents();
    Db_Room->setRowCount(0);
    SelectedRow = 0;
    if (page.rows.isEmpty()) {
        Dialogs::info(QStringLiteral("Room Not Found in Booking No. ") + L_BookNo->text());
        Db_Room->clearContents();
        Db_Room->setRowCount(1);
        Fr_Payment->hide();
    } else {
        Aktif_AddRoom();
        QVector<GridRow> rows;
        for (int i = 0; i < page.rows.size(); ++i) {
            const CartRow &line = page.rows[i];
            rows.append({{QString::number(i + 1), line.description(), line.roomNo,
                          FormatCurrencyIDR(line.totalPrice.toDouble()), DateText::gridDateTime(line.checkout),
                          QString::number(line.key)},
                         twips(500)});
        }
        cartGrid(Db_Room, L_TotalPage)->showRows(rows);
    }
    cartGrid(Db_Room, L_TotalPage)->showPage(PageNo, PageCount);
}

void VL_Booking::NextPage()
{
    if (cartGrid(Db_Room, L_TotalPage)->next(PageNo, PageCount))
        Panggil_Room();
}

void VL_Booking::PreviousPage()
{
    if (cartGrid(Db_Room, L_TotalPage)->previous(PageNo, PageCount))
        Panggil_Room();
}

void VL_Booking::T_Cari_Change()
{
    PageNo = 1;
    Panggil_Room();
}

void VL_Booking::B_Check_Click()
{
    if (T_Cari->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Search Room can't be Empty"));
        T_Cari->setFocus();
        return;
    }
    Panggil_Room();
}

void VL_Booking::B_RefCheckin_Click()
{
    Panggil_Room();
    T_Cari->setText(QString());
}

void VL_Booking::B_Prev_Click() { PreviousPage(); }

void VL_Booking::B_Next_Click() { NextPage(); }

void VL_Booking::Db_Room_Click(int row) { cartGrid(Db_Room, L_TotalPage)->highlight(row, SelectedRow); }

// ================================================================================================
// Adding a line
// ================================================================================================

void VL_Booking::B_AddRoom_Click()
{
    if (T_TypeR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Room Type Can't be Empty"));
        T_TypeR->setFocus();
        B_AddRoom->hide();
        return;
    }
    if (T_NoR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Room Number Can't be Empty"));
        T_NoR->setFocus();
        B_AddRoom->hide();
        return;
    }
    // A breakfast price left over from an earlier choice, with no package chosen now.
    if (!T_BreakPrice->text().isEmpty() && T_Service->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Breakfeast can't be Empty"));
        T_Service->setFocus();
        B_AddRoom->hide();
        return;
    }
    if (isCaption(Caption::DirectCheckIn))
        TambahRoom_CheckIn();
    else if (isCaption(Caption::BookingRoom))
        TambahRoom_Booked();
    else if (isCaption(Caption::BookedUpdate))
        TambahRoom_UpdateBooked();
    else if (isCaption(Caption::ExtendRooms))
        TambahRoom_Ekstend();
}

namespace {

// The four ways of adding differ only in the check-out of the line, how the cart's rooms are
// held and what the screen offers afterwards.
void addRoomLine(VL_Booking *s, const QDateTime &checkout, const AddForm &form)
{
    if (!Dialogs::question(QStringLiteral("are you sure Room No. ") + s->T_NoR->currentText()
                           + QStringLiteral(" to be Added?"))) {
        s->T_TypeR->setFocus();
        return;
    }
    StayStore::openWrites();
    CartLine line;
    line.bookNo = s->L_BookNo->text();
    line.raid = s->L_RoomAssignId->text();
    line.checkin = Clock::now();
    line.checkout = checkout;
    line.roomId = s->L_RoomId->text();
    line.idBreak = s->L_Idbreak->text();
    line.roomNo = s->T_NoR->currentText();
    line.adults = s->T_Adul->text();
    line.children = s->T_Chil->text();
    line.priceRoom = MoneyToNumberText(s->T_HargaR->text());
    line.priceBreak = MoneyToNumberText(s->T_BreakPrice->text());
    line.totalPrice = MoneyToNumberText(s->T_TotalR->text());

    CartStore store = StayStore::cart();
    const CartStore::AddResult added = store.addLine(
        line, form.extension ? CartStore::Hold::AddedRoomOnly : CartStore::Hold::EveryCartRoom);
    switch (added.outcome) {
    case CartStore::Added::Ok:
        break;
    case CartStore::Added::AlreadyInCart:
    case CartStore::Added::RoomNotReady:
        // In the cart already, or taken meanwhile by another workstation.
        Dialogs::info(QStringLiteral("Check Room Status"));
        s->T_NoR->setFocus();
        return;
    case CartStore::Added::Failed:
        Dialogs::critical(QStringLiteral("The room could not be added: ") + Failure::plain(added.error));
        return;
    }

    s->Fr_Payment->setVisible(form.showPayment);
    for (QFrame *f : {s->Fr_BCheckin, s->Fr_BPrint, s->Fr_BBooking, s->Fr_BSave, s->Fr_BUpdate, s->Fr_BCancel,
                      s->Fr_BPayment, s->Fr_BEkstend, s->Fr_BCheckout})
        f->setVisible(f == form.buttonFrame);
    Dialogs::info(QStringLiteral("Room Added Success"));
    s->B_AddRoom->hide();
    s->DataRoom_Kosong();
    s->Panggil_Room();
    s->Payment_Hitung();
    s->Fr_RoomCheckin->show();
}

// The stay's check-out: the date of one picker with the time of the other.
QDateTime stayCheckOut(const VL_Booking *s)
{
    return DateText::parseDb(DateText::dbDate(s->T_TglOut->date()) + QLatin1Char(' ')
                             + s->T_TimeOut->time().toString(QStringLiteral("HH:mm:ss")));
}

}

void VL_Booking::TambahRoom_CheckIn()
{
    addRoomLine(this, stayCheckOut(this), {false, true, nullptr});
}

void VL_Booking::TambahRoom_Booked()
{
    addRoomLine(this, stayCheckOut(this), {false, false, Fr_BBooking});
}

void VL_Booking::TambahRoom_UpdateBooked()
{
    addRoomLine(this, stayCheckOut(this), {false, false, Fr_BSave});
}

void VL_Booking::TambahRoom_Ekstend()
{
    const QDateTime checkout = QDateTime::fromString(L_CheckOutEks->text(), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    if (!checkout.isValid()) {
        // No extension computed yet: a line without its new check-out would be stored empty.
        Dialogs::info(QStringLiteral("Select Addition Ekstend First"));
        T_Day->setFocus();
        return;
    }
    addRoomLine(this, checkout, {true, true, nullptr});
}

// ================================================================================================
// Deleting
// ================================================================================================

// Says why a cart line was not deleted; true when it was.
static bool removalSucceeded(const CartStore::RemoveResult &r)
{
    switch (r.outcome) {
    case CartStore::Removed::Ok:
        return true;
    case CartStore::Removed::NoSuchLine:
        Dialogs::info(QStringLiteral("the Room failed to delete from Check In List"));
        return false;
    case CartStore::Removed::EmptyCart:
        return false;
    case CartStore::Removed::LastLine:
        Dialogs::info(QStringLiteral("Room can't be Deleted from Check In List, Add Room First"));
        return false;
    case CartStore::Removed::Failed:
        Dialogs::critical(QStringLiteral("The room could not be deleted: ") + Failure::plain(r.error));
        return false;
    }
    return false;
}

void VL_Booking::Hapus_CheckinList()
{
    if (!Dialogs::question(QStringLiteral("are You Sure Room No. ") + T_NoR->currentText()
                           + QStringLiteral(" to be Delete?")))
        return;
    StayStore::openWrites();
    const CartStore::RemoveResult r = StayStore::cart().removeCheckinLine(L_BookNo->text(), lineKey(L_roomtempid));
    if (!removalSucceeded(r))
        return;
    Dialogs::info(QStringLiteral("the Room has been Delete from Check In List"));
    Fr_Room->setEnabled(true);
    Fr_Payment->show();
    B_Hapus->hide();
    B_RefRoom->show();
    DataRoom_Kosong();
    Panggil_Room();
    Payment_Hitung();
}

void VL_Booking::Hapus_BookingList()
{
    if (!Dialogs::question(QStringLiteral("are You Sure Room No. ") + T_NoR->currentText()
                           + QStringLiteral(" to be Delete?")))
        return;
    StayStore::openWrites();
    const CartStore::RemoveResult r = StayStore::cart().removeBookingLine(L_BookNo->text(), lineKey(L_roomtempid));
    if (!removalSucceeded(r))
        return;
    Dialogs::info(QStringLiteral("the Room has been Delete from Booking List"));
    Fr_Room->setEnabled(true);
    Fr_Payment->hide();
    Fr_BSave->show();
    B_Hapus->hide();
    B_RefRoom->show();
    DataRoom_Kosong();
    Panggil_Room();
    Payment_Hitung();
    // The stored line is gone already: leaving without saving would leave the booking's lists
    // describing a room it no longer has.
    B_Close->setEnabled(false);
    mw->setMode(Caption::BookedUpdate);
}

void VL_Booking::Hapus_BookedTemp()
{
    StayStore::openWrites();
    QString error;
    if (!StayStore::cart().clear(L_BookNo->text(), &error))
        Dialogs::critical(QStringLiteral("The room list of the booking could not be emptied: ") + Failure::plain(error));
}

// ================================================================================================
// Copying stored lines in, loading a line
// ================================================================================================

void VL_Booking::Tampil_RoomCheckinList()
{
    StayStore::openWrites();
    // The cart of a stay another desk has open is that desk's: it is shown as it is.
    if (lookOnly)
        return;
    // A copy that fails leaves the cart as it was; the grid then shows what there is.
    StayStore::cart().copyStoredLines(L_BookNo->text());
}

void VL_Booking::Tampil_DataRoom()
{
    StayStore::openWrites();
    const CartLineView line = StayStore::cartLine(lineKey(L_roomtempid));
    if (!line.ok) {
        Dialogs::critical(QStringLiteral("The room line could not be read: ") + Failure::plain(line.error));
        return;
    }
    if (!line.found) {
        Dialogs::info(QStringLiteral("Room Data Error"));
        return;
    }
    T_TypeR->setOnly(line.roomType, line.roomId);
    T_NoR->setOnly(line.roomNo, line.raid);
    T_Cap->setText(line.capacity);
    T_Adul->setText(line.adults);
    T_Chil->setText(line.children);
    T_HargaR->setText(line.priceRoom);
    T_BreakPrice->setText(line.priceBreak);
    T_TotalR->setText(line.totalPrice);
    // Set last: the labels hold the line's values whatever the lists announced meanwhile.
    L_RoomId->setText(line.roomId);
    L_RoomAssignId->setText(line.raid);
    L_Idbreak->setText(line.idBreak);

    bool storedPrice = false;
    line.priceBreak.trimmed().toDouble(&storedPrice);
    if (line.hasPackage) {
        T_Service->setOnly(line.packageName, line.packageKey);
        L_Idbreak->setText(line.packageId);
        T_BreakPrice->setText(line.packagePrice);
    } else if (line.packageGone && storedPrice) {
        // The package was deleted after the line was sold: the guest keeps the breakfast at the
        // price stored with the line, so a move, a changed reservation line or further nights of
        // an extension go on charging it instead of dropping it or pricing it at nothing. The
        // clerk can still choose another package or none from the list.
        T_Service->setOnly(BookingParts::packageNoLongerOffered(), line.idBreak);
        L_Idbreak->setText(line.idBreak);
        T_BreakPrice->setText(line.priceBreak.trimmed());
    } else {
        // No package, or one whose price the line does not hold: pricing the line asks the
        // clerk whether it goes on without breakfast.
        T_Service->empty();
    }
    Fr_Room->lower();
}

// ================================================================================================
// Room states of the cart's rooms
// ================================================================================================

namespace {

void setCartRooms(const QString &bookNo, const QString &code, CartStore::Rooms rooms)
{
    StayStore::openWrites();
    QString error;
    if (StayStore::cart().setRoomStatus(bookNo, code, rooms, &error) < 0)
        Dialogs::critical(QStringLiteral("The room status could not be changed: ") + Failure::plain(error));
}

}

void VL_Booking::StatusRoom_Booking()
{
    setCartRooms(L_BookNo->text(), RoomStatus::Booked, CartStore::Rooms::All);
}

void VL_Booking::StatusRoom_Checkin()
{
    setCartRooms(L_BookNo->text(), RoomStatus::Occupied, CartStore::Rooms::All);
}

void VL_Booking::StatusRoom_Ready()
{
    setCartRooms(L_BookNo->text(), RoomStatus::Ready, CartStore::Rooms::All);
}

void VL_Booking::StatusRoom_Clean()
{
    setCartRooms(L_BookNo->text(), RoomStatus::Cleaning, CartStore::Rooms::All);
}

void VL_Booking::StatusRoom_BatalMove()
{
    setCartRooms(L_BookNo->text(), RoomStatus::Ready, CartStore::Rooms::Held);
}

void VL_Booking::StatusRoom_BatalUpdate()
{
    setCartRooms(L_BookNo->text(), RoomStatus::Ready, CartStore::Rooms::HeldWithoutStoredLine);
}

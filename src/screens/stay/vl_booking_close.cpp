// Picking a cart line, deleting it, and closing the stay screen: the close button either steps
// back inside the workflow or leaves the screen, first undoing what the workflow left in the cart
// and in the room states.
#include "app/captions.h"
#include "data/failure.h"
#include "data/dialogs.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/status.h"
#include "stay/cartstore.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"
#include <QTableWidget>

namespace {

// Gives the cart's rooms back (all of them, or only those the workflow was holding) and empties
// the cart, in one transaction: a failure leaves both as they were and says so.
bool releaseCart(const QString &bookNo, CartStore::Rooms rooms)
{
    StayStore::openWrites();
    QString error;
    const bool ok = StayStore::cart().releaseRooms(bookNo, rooms, &error);
    if (!ok)
        Dialogs::critical(QStringLiteral("The rooms of booking ") + bookNo
                          + QStringLiteral(" could not be released: ") + Failure::plain(error));
    return ok;
}

bool emptyCart(const QString &bookNo)
{
    StayStore::openWrites();
    QString error;
    if (StayStore::cart().clear(bookNo, &error))
        return true;
    Dialogs::critical(QStringLiteral("The room list of booking ") + bookNo + QStringLiteral(" could not be emptied: ") + Failure::plain(error));
    return false;
}

}

void VL_Booking::B_Close_Click()
{
    const QString bookNo = L_BookNo->text();
    VL_Header *bar = mw->vlHeader;

    if (lookOnly && (isCaption(Caption::ViewCheckin) || isCaption(Caption::BookedCheckIn))) {
        // Only looked at: the cart is the other desk's working copy and is left as it is.
        lookOnly = false;
        applyHoldState();
        if (isCaption(Caption::ViewCheckin)) {
            returnToDashboard();
        } else {
            hide();
            bar->enableBar();
            bar->B_Booking_Click();
        }
        return;
    }

    if (isCaption(Caption::DirectCheckIn)) {
        if (!Fr_Room->isEnabled()) {
            // A cart line was picked for deletion: back to adding rooms.
            Fr_Room->setEnabled(true);
            Fr_Payment->show();
            B_Hapus->hide();
            B_RefRoom->show();
            DataRoom_Kosong();
            return;
        }
        if (!releaseCart(bookNo, CartStore::Rooms::All))
            return;
        letGoOfStay();
        returnToDashboard();
    } else if (isCaption(Caption::ViewCheckin)) {
        if (!emptyCart(bookNo))
            return;
        letGoOfStay();
        returnToDashboard();
    } else if (isCaption(Caption::BookingRoom) || isCaption(Caption::BookedCheckIn)) {
        const bool ok = isCaption(Caption::BookingRoom) ? releaseCart(bookNo, CartStore::Rooms::All) : emptyCart(bookNo);
        if (!ok)
            return;
        letGoOfStay();
        hide();
        bar->enableBar();
        bar->B_Booking_Click();
    } else if (isCaption(Caption::MoveRooms) || isCaption(Caption::ExtendRooms)) {
        if (Fr_Room->isEnabled()) {
            // A line is picked but the move or extension is not confirmed: step back.
            if (isCaption(Caption::MoveRooms)) {
                Run_UpdateCheckIn();
                // Refused (the stay came within its last hour meanwhile): the move's own frames
                // come back all the same, so the picked line is let go and the desk can leave.
                if (Fr_Room->isEnabled())
                    applyFrames(Caption::MoveRooms);
            } else {
                Run_EkstendRoom();
            }
            DataRoom_Kosong();
            EditRoom_Aktif();
            return;
        }
        if (!releaseCart(bookNo, CartStore::Rooms::Held))
            return;
        Run_CheckinList();
        DataRoom_Kosong();
    } else if (isCaption(Caption::BookedUpdate)) {
        if (!releaseCart(bookNo, CartStore::Rooms::HeldWithoutStoredLine))
            return;
        Run_BookingList();
        DataRoom_Kosong();
    } else if (isCaption(Caption::BookedUpdateEditRoom)) {
        mw->setMode(Caption::BookedUpdate);
        B_Hapus->hide();
        DataRoom_Kosong();
        B_AddRoom->hide();
    } else if (isCaption(Caption::CheckOut)) {
        // Back to the stay as it is; the cart is kept and only missing lines are copied again.
        Run_CheckinList();
        DataRoom_Kosong();
    }
}

void VL_Booking::Db_Room_DblClick(int row)
{
    QTableWidgetItem *key = Db_Room->item(row, 5);
    L_roomtempid->setText(key ? key->text() : QString());
    const bool walkIn = isCaption(Caption::DirectCheckIn);
    const bool move = isCaption(Caption::MoveRooms);
    const bool update = isCaption(Caption::BookedUpdate);
    const bool extend = isCaption(Caption::ExtendRooms);
    if (!(walkIn || move || update || extend) || L_roomtempid->text().isEmpty())
        return;
    Tampil_DataRoom();
    if (move) {
        EditRoom_NonAktif();
    } else if (update) {
        EditRoom_Aktif();
        mw->setMode(Caption::BookedUpdateEditRoom);
    } else if (extend) {
        if (L_SatuanEks->text() == QLatin1String("Hours"))
            EkstendRoom_NonAktif();
        else
            EkstendRoom_Aktif();
    }
    B_RefRoom->setVisible(!walkIn);
    Fr_Room->setEnabled(!walkIn);
    B_Hapus->setVisible(walkIn || update);
    B_AddRoom->hide();
    Fr_Payment->hide();
}

void VL_Booking::B_Hapus_Click()
{
    if (isCaption(Caption::DirectCheckIn))
        Hapus_CheckinList();
    else if (isCaption(Caption::BookedUpdateEditRoom))
        Hapus_BookingList();
}

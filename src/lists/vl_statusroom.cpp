/*
 * Builds the room picker with a heading and a Close button; what Close does depends on the main
 * window's caption, read back through Caption.
 */
#include "lists/vl_statusroom.h"
#include "app/captions.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VL_StatusRoom::VL_StatusRoom(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_StatusRoom"), QStringLiteral("Fr_Dash"), 1340, parent)
{
    auto *v = titledLayout(QStringLiteral("Select Room For Update Status"), &B_Close);
    v->addStretch(1);
    connect(B_Close, &QPushButton::clicked, this, &VL_StatusRoom::B_Close_Click);
}

void VL_StatusRoom::B_Close_Click()
{
    // Room Status mode itself, or a caption without the suffix, means the board was not opened
    // over a workflow.
    if (mw->isMode(Caption::RoomStatus) || !mw->caption().endsWith(QStringLiteral(" - Room Status"))) {
        returnToDashboard();
        return;
    }
    // The workflow the board was opened over gets its caption back.
    const QString workflow = mw->caption().chopped(int(QStringLiteral(" - Room Status").size()));
    // E.g. Prefix + "Booked Update - Room Status" becomes Prefix + "Booked Update".
    mw->setWindowTitle(workflow);
    mw->bringToFront(mw->vlBooking);
    const QString mode = Caption::modeOf(workflow);
    // The move and extend workflows give no focus to T_Service.
    if (mode != Caption::MoveRooms && mode != Caption::ExtendRooms)
        mw->vlBooking->T_Service->setFocus();
}

// Changes of a stored stay: a reservation's update and cancellation, the check-out, a room move
// and an extension. These saves come next; until then each button says so plainly and writes
// nothing.
#include "data/dialogs.h"
#include "stay/vl_booking.h"

namespace {
void notAvailableYet(const QString &action)
{
    Dialogs::info(action + QStringLiteral(" is not available yet in this version; nothing was changed."));
}
}

void VL_Booking::Simpan_BookedUpdate() { notAvailableYet(QStringLiteral("Saving a changed reservation")); }
void VL_Booking::Batal_Booking() { notAvailableYet(QStringLiteral("Cancelling a reservation")); }
void VL_Booking::Simpan_Checkout() { notAvailableYet(QStringLiteral("Check out")); }
void VL_Booking::Simpan_MoveRoomCheckIn() { notAvailableYet(QStringLiteral("Moving a guest to another room")); }
void VL_Booking::Simpan_Ekstend() { notAvailableYet(QStringLiteral("Extending a stay")); }
// Pricing an extended line ends at the priced line; storing it is the extension's save.
void VL_Booking::RefRoomEks_Update() { }
void VL_Booking::Ref_BookingUpdateRun() { notAvailableYet(QStringLiteral("Changing a reserved room")); }
void VL_Booking::RefMoveRoom_Checkin() { notAvailableYet(QStringLiteral("Choosing the room to move to")); }

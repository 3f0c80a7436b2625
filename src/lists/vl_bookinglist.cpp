/*
 * An empty screen: only a ChildScreen with a 1340-wide Fr_Dash frame.
 */
#include "lists/vl_bookinglist.h"

VL_BookingList::VL_BookingList(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_BookingList"), QStringLiteral("Fr_Dash"), 1340, parent)
{
}

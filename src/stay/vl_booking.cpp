/*
 * Constructs VL_Booking by handing ChildScreen the main window, two fixed names and 1340.
 */
#include "stay/vl_booking.h"

VL_Booking::VL_Booking(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Booking"), QStringLiteral("Fr_Resev"), 1340, parent)
{
}

/*
 * An empty screen: only a ChildScreen with a 1340-wide Fr_Resev frame.
 */
#include "masterdata/vl_customer.h"

VL_Customer::VL_Customer(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Customer"), QStringLiteral("Fr_Resev"), 1340, parent)
{
}

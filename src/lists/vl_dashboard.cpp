/*
 * An empty screen: only a ChildScreen with a 1340-wide Fr_Dash frame.
 */
#include "lists/vl_dashboard.h"

VL_Dashboard::VL_Dashboard(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Dashboard"), QStringLiteral("Fr_Dash"), 1340, parent)
{
}

#include "lists/vl_pending.h"

VL_Pending::VL_Pending(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Pending"), QStringLiteral("Fr_Dash"), 1340, parent)
{
}

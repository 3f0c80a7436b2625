#include "lists/vl_statusroom.h"

VL_StatusRoom::VL_StatusRoom(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_StatusRoom"), QStringLiteral("Fr_Dash"), 1340, parent)
{
}

#include "cards/vl_print.h"

VL_Print::VL_Print(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Print"), QStringLiteral("Fr_Resev"), 1340, parent)
{
}

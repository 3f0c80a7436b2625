#include "masterdata/vl_add.h"

VL_Add::VL_Add(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Add"), QStringLiteral("Fr_Resev"), 1340, parent)
{
}

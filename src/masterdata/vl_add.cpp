/*
 * Builds the Breakfast Packages screen on an Fr_Resev frame, with only a heading and a Close
 * button that returns to the dashboard.
 */
#include "masterdata/vl_add.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VL_Add::VL_Add(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Add"), QStringLiteral("Fr_Resev"), 1340, parent)
{
    auto *v = titledLayout(QStringLiteral("Breakfast Packages"), &B_Close);
    v->addStretch(1);
    connect(B_Close, &QPushButton::clicked, this, &VL_Add::B_Close_Click);
}

void VL_Add::B_Close_Click()
{
    returnToDashboard();
}

/*
 * Builds the Payment Pending screen, which has a heading and a Close button; Close hides it and
 * brings the dashboard back.
 */
#include "lists/vl_pending.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VL_Pending::VL_Pending(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Pending"), QStringLiteral("Fr_Dash"), 1340, parent)
{
    // titledLayout fills B_Close, so the connect below must come after it.
    auto *v = titledLayout(QStringLiteral("Payment Pending"), &B_Close);
    v->addStretch(1);
    connect(B_Close, &QPushButton::clicked, this, &VL_Pending::B_Close_Click);
}

void VL_Pending::B_Close_Click()
{
    returnToDashboard();
}

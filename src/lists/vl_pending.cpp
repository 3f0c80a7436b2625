#include "lists/vl_pending.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VL_Pending::VL_Pending(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Pending"), QStringLiteral("Fr_Dash"), 1340, parent)
{
    auto *title = new QLabel(QStringLiteral("Payment Pending"), mainFrame());
    title->setProperty("heading", true);
    B_Close = new QPushButton(QIcon(QStringLiteral(":/icons/close.svg")), QStringLiteral("Close"), mainFrame());
    B_Close->setObjectName(QStringLiteral("B_Close"));
    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(B_Close);
    auto *v = new QVBoxLayout(mainFrame());
    v->setContentsMargins(24, 16, 24, 16);
    v->addLayout(top);
    v->addStretch(1);
    connect(B_Close, &QPushButton::clicked, this, &VL_Pending::B_Close_Click);
}

void VL_Pending::B_Close_Click()
{
    hide();
    mw->vlHeader->enableBar();
    mw->vlHeader->B_Dash_Click();
}

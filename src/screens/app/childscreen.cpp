/*
 * Builds the shared body of a working screen: a scaled background label with a fixed-width main
 * frame over it, kept centred and fitted on each resize. A screen calls titledLayout once to give
 * the frame its heading row and close button, and calls returnToDashboard to leave.
 */
#include "app/childscreen.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QResizeEvent>

ChildScreen::ChildScreen(Velmora *mainWindow, const QString &name, const QString &mainFrameName,
                         int frameWidth, QWidget *parent)
    : QWidget(parent), mw(mainWindow)
{
    setObjectName(name);
    setAutoFillBackground(true);
    Bg = new QLabel(this);
    Bg->setObjectName(QStringLiteral("Bg"));
    Bg->setScaledContents(true);
    Bg->setPixmap(QPixmap(QStringLiteral(":/img/background.png")));
    frame = new QFrame(this);
    frame->setObjectName(mainFrameName);
    frame->setProperty("mainFrame", true);
    frame->resize(frameWidth, 600);
    // The frame was created after Bg, so Bg is lowered to stay behind it.
    Bg->lower();
}

void ChildScreen::FitBackground()
{
    Bg->setGeometry(0, 0, width(), height());
    Bg->lower();
}

void ChildScreen::CenterMainFrame()
{
    // Centres against the main window's width, not this screen's; a frame wider than the window
    // (1340 in 1280 gives x = -30) is pinned to the left edge.
    const int outer = mw ? mw->width() : width();
    const int x = (outer - frame->width()) / 2;
    frame->move(x >= 0 ? x : 0, 0);
    // The screen reaches below the window by the bar's height; the frame keeps to the visible part.
    const int visible = height() - (mw ? mw->headerHeight() : 0);
    // E.g. height 800 with a 60-high bar gives a 740-high frame; a bar as tall as the screen
    // leaves the full height.
    frame->resize(frame->width(), visible > 0 ? visible : height());
}

void ChildScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The frame is placed first and the background second, both at the new size.
    CenterMainFrame();
    FitBackground();
}

QVBoxLayout *ChildScreen::titledLayout(const QString &title, QPushButton **closeButton, QLabel **headingLabel)
{
    auto *heading = new QLabel(title, frame);
    if (headingLabel)
        *headingLabel = heading;
    heading->setProperty("heading", true);
    auto *close = new QPushButton(QIcon(QStringLiteral(":/icons/close.svg")), QStringLiteral("Close"), frame);
    close->setObjectName(QStringLiteral("B_Close"));
    auto *top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch(1);
    top->addWidget(close);
    // Installs the layout on frame; a frame that already has a layout would not take it, so this
    // is called once per screen.
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(24, 16, 24, 16);
    v->addLayout(top);
    *closeButton = close;
    return v;
}

void ChildScreen::returnToDashboard()
{
    hide();
    mw->vlHeader->enableBar();
    mw->vlHeader->B_Dash_Click();
}

#include "app/velmora.h"
#include "app/captions.h"
#include "app/messageboxes.h"
#include "app/resources.h"
#include "app/vl_header.h"
#include "cards/vl_print.h"
#include "lists/vl_bookinglist.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_pending.h"
#include "lists/vl_statusroom.h"
#include "masterdata/vl_add.h"
#include "masterdata/vl_customer.h"
#include "signin/vl_login.h"
#include "stay/vl_booking.h"
#include <QCloseEvent>
#include <QIcon>
#include <QResizeEvent>

Velmora::Velmora(QWidget *parent) : QMainWindow(parent)
{
    MessageBoxes::install();
    initVelmoraResources();
    setObjectName(QStringLiteral("Velmora"));
    setWindowTitle(Caption::Initial);
    setWindowIcon(QIcon(QStringLiteral(":/img/velmora.svg")));
    workArea = new QWidget(this);
    workArea->setObjectName(QStringLiteral("workArea"));
    setCentralWidget(workArea);
    resize(1366, 768);

    // Screens are made once and live for the whole run, as they are loaded at start.
    vlLogin = new VL_Login(this, workArea);
    vlHeader = new VL_Header(this, workArea);
    vlDashboard = new VL_Dashboard(this, workArea);
    vlBookingList = new VL_BookingList(this, workArea);
    vlPending = new VL_Pending(this, workArea);
    vlBooking = new VL_Booking(this, workArea);
    vlStatusRoom = new VL_StatusRoom(this, workArea);
    vlPrint = new VL_Print(this, workArea);
    vlAdd = new VL_Add(this, workArea);
    vlCustomer = new VL_Customer(this, workArea);

    Form_Load();
}

Velmora::~Velmora() = default;

void Velmora::LockMainWindowButtons()
{
    Qt::WindowFlags f = windowFlags();
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
    f &= ~(Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowFlags(f);
}

void Velmora::Form_Load()
{
    LockMainWindowButtons();
    vlLogin->Kosong();
    vlLogin->show();
    vlLogin->raise();
    for (QWidget *w : workingScreens()) {
        if (w != vlLogin)
            w->hide();
    }
    vlHeader->hide();
    Form_Resize();
    vlLogin->focusEmail();
}

QList<QWidget *> Velmora::workingScreens() const
{
    return {vlBooking, vlCustomer, vlDashboard, vlPrint, vlBookingList, vlStatusRoom, vlPending, vlAdd, vlLogin};
}

int Velmora::scaleWidth() const { return workArea->width(); }
int Velmora::scaleHeight() const { return workArea->height(); }
int Velmora::headerHeight() const { return vlHeader ? vlHeader->height() : 0; }

void Velmora::Form_Resize()
{
    const int w = scaleWidth();
    const int h = scaleHeight();
    if (vlLogin && vlLogin->isVisibleTo(workArea))
        vlLogin->setGeometry(0, 0, w, h);
    if (vlHeader && vlHeader->isVisibleTo(workArea))
        vlHeader->fitToMainWindow();
    const int top = headerHeight();
    for (QWidget *s : QList<QWidget *>{vlDashboard, vlBooking, vlCustomer, vlPrint, vlBookingList, vlStatusRoom,
                                       vlPending, vlAdd}) {
        if (s && s->isVisibleTo(workArea))
            s->setGeometry(0, top, w, h);
    }
}

void Velmora::bringToFront(QWidget *screen)
{
    screen->setGeometry(0, headerHeight(), scaleWidth(), scaleHeight());
    screen->show();
    screen->raise();
    for (QWidget *w : workingScreens()) {
        if (w != screen)
            w->hide();
    }
    vlHeader->show();
    vlHeader->raise();
}

void Velmora::setMode(const QString &modeTitle) { setWindowTitle(Caption::of(modeTitle)); }

bool Velmora::isMode(const QString &modeTitle) const { return windowTitle() == Caption::of(modeTitle); }

void Velmora::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void Velmora::closeEvent(QCloseEvent *event)
{
    // The desk leaves the program through the login screen's close button only.
    if (vlLogin && vlLogin->closingAllowed())
        event->accept();
    else
        event->ignore();
}

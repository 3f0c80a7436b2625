#include "app/velmora.h"
#include "app/captions.h"
#include "app/messagelog.h"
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
#include "stay/deskholds.h"
#include "stay/vl_booking.h"
#include "data/dialogs.h"
#include <QCloseEvent>
#include <QIcon>
#include <QResizeEvent>

Velmora::Velmora(QWidget *parent) : QMainWindow(parent)
{
    // Loading the screens is one action: several of them reach for the database, and a server
    // that can not be reached is told once, not once per screen (a message box runs events
    // while it is open, which would otherwise end the action after the first).
    Dialogs::Once loading;
    MessageBoxes::install();
    initVelmoraResources();
    setObjectName(QStringLiteral("Velmora"));
    setWindowTitle(Caption::Initial);
    setWindowIcon(QIcon(QStringLiteral(":/img/velmora.svg")));
    workArea = new QWidget(this);
    workArea->setObjectName(QStringLiteral("workArea"));
    setCentralWidget(workArea);
    resize(1366, 768);

    // The desk is known to the others by its workstation and the clerk signed in.
    deskHolds = new DeskHolds([this] { return workstationName(); },
                              [this] { return vlHeader ? vlHeader->L_Nama->text() : QString(); }, this);

    // Screens are made once and live for the whole run, as they are loaded at start.
    vlLogin = new VL_Login(this, workArea);
    vlHeader = new VL_Header(this, workArea);
    vlDashboard = new VL_Dashboard(this, workArea);
    vlBookingList = new VL_BookingList(this, workArea);
    vlPending = new VL_Pending(this, workArea);
    vlBooking = new VL_Booking(this, workArea);
    vlStatusRoom = new VL_StatusRoom(this, workArea);
    vlPrint = new VL_Print(this, workArea);
    connectCardReader();
    // Made once at start-up: the encoder link is set up here and stays for the whole run.
    vlPrint->ConfigureSerialPort();
    vlAdd = new VL_Add(this, workArea);
    vlCustomer = new VL_Customer(this, workArea);
    connectHandOvers();

    Form_Load();
}

void Velmora::connectCardReader()
{
    connect(vlPrint, &VL_Print::readerStatusShown, vlLogin, &VL_Login::showReaderStatus);
    connect(vlPrint, &VL_Print::readerConfigured, vlLogin, &VL_Login::closeReaderPanel);
    connect(vlLogin, &VL_Login::readerSetupWanted, vlPrint, &VL_Print::ConfigureSerialPort);
}

void Velmora::connectHandOvers()
{
    // A booking number from a list opens the stay screen on it.
    connect(vlDashboard, &VL_Dashboard::checkinOpened, vlBooking, &VL_Booking::openCheckin);
    connect(vlBookingList, &VL_BookingList::bookingOpened, vlBooking, &VL_Booking::openBooking);
    connect(vlBookingList, &VL_BookingList::newBookingWanted, vlBooking, &VL_Booking::startBooking);
    // Guest registration, opened from the stay screen and handing the new guest back.
    connect(vlBooking, &VL_Booking::newGuestWanted, vlCustomer, &VL_Customer::startRegistration);
    connect(vlCustomer, &VL_Customer::guestRegistered, vlBooking, &VL_Booking::takeRegisteredGuest);
    connect(vlCustomer, &VL_Customer::registrationClosed, vlBooking, &VL_Booking::resumeAfterRegistration);
    // The room board, opened from the stay screen to pick a room of a type.
    connect(vlBooking, &VL_Booking::roomPickWanted, vlStatusRoom, &VL_StatusRoom::startPick);
    connect(vlStatusRoom, &VL_StatusRoom::roomPicked, vlBooking, &VL_Booking::takePickedRoom);
    connect(vlStatusRoom, &VL_StatusRoom::pickClosed, vlBooking, &VL_Booking::returnFromBoard);
    connect(vlStatusRoom, &VL_StatusRoom::serviceFocusWanted, vlBooking, &VL_Booking::focusService);
    // A stay just checked in goes on to its registration cards and invoice.
    connect(vlBooking, &VL_Booking::registrationCardWanted, vlPrint, &VL_Print::showStay);
}

QString Velmora::workstationName() const { return vlLogin ? vlLogin->L_IP->text() : QString(); }

QWidget *Velmora::stayScreen() const { return vlBooking; }

Velmora::~Velmora()
{
    // The program ends: the stays this desk had open are free for the other desks at once.
    deskHolds->releaseAll();
}

void Velmora::LockMainWindowButtons()
{
    Qt::WindowFlags f = windowFlags();
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
    f &= ~(Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setWindowFlags(f);
}

void Velmora::Form_Load()
{
    // Nobody is signed in from here on: the log's entries name no clerk until the next sign-in.
    MessageLog::setClerk(QString());
    // Signed out: nothing stays held for this desk.
    deskHolds->releaseAll();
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

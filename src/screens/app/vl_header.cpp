/*
 * Builds the navigation bar: a fixed-size frame centred in a strip as wide as the main window,
 * holding the screen buttons, the date and clerk panel, a copy of the reader status and sign-out.
 * The dashboard button brings its screen to the front directly. The other screen buttons go
 * through openScreen, which disables the bar, brings the screen forward, runs its loaders and sets
 * the caption. A 100 ms timer keeps the date and time current, and a one-minute timer plays the
 * check-out alarm while the dashboard is shown. signIn must run after each successful login,
 * because it fills L_Nama, which the desk holds read as the clerk's name.
 */
#include "app/vl_header.h"
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "data/formatting.h"
#include "data/programfolder.h"
#include "data/status.h"
#include "cards/vl_print.h"
#include "lists/vl_bookinglist.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_pending.h"
#include "lists/vl_statusroom.h"
#include "masterdata/vl_add.h"
#include "signin/vl_login.h"
#include "stay/vl_booking.h"
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

VL_Header::VL_Header(Velmora *mainWindow, QWidget *parent) : QWidget(parent), mw(mainWindow)
{
    setObjectName(QStringLiteral("VL_Header"));
    // A plain QWidget subclass ignores background rules in its style sheet unless this attribute
    // is set.
    setAttribute(Qt::WA_StyledBackground, true);
    // The navCaption rule matches the caption labels navButton makes, and the L_Waktu and
    // L_Tanggal rules match object names set below, so renaming those objects loses their fonts.
    setStyleSheet(QStringLiteral(
        "QLabel { background: transparent; }"
        "QLabel[navCaption=\"true\"] { font-size: 11px; }"
        "QLabel:disabled { color: #8ea2b6; }"
        "QLabel#L_Waktu { font-size: 17px; font-weight: bold; }"
        "QLabel#L_Tanggal { font-size: 13px; }"));
    Fr_Header = new QFrame(this);
    Fr_Header->setObjectName(QStringLiteral("Fr_Header"));
    // The frame keeps its designed size and is centred by CenterMainFrame rather than stretched
    // with the window.
    Fr_Header->resize(twips(18495), twips(1455));

    // The buttons' left edges step by 1320 twips (120, 1440, 2760, …) while each is 1200 wide,
    // leaving a 120-twip gap between neighbours.
    B_Dash = navButton("B_Dash", "dashboard", QStringLiteral("Dashboard"), QStringLiteral("Dashboard"), 120);
    B_Resev = navButton("B_Resev", "checkin", QStringLiteral("Check In"), QStringLiteral("Direct check in"), 1440);
    B_Booking = navButton("B_Booking", "booking", QStringLiteral("Bookings"), QStringLiteral("Booking list"), 2760);
    B_Status = navButton("B_Status", "rooms", QStringLiteral("Rooms"), QStringLiteral("Room status"), 4080);
    B_Pendingan = navButton("B_Pendingan", "pending", QStringLiteral("Pending"), QStringLiteral("Payment pending"), 5400);
    B_Meeting = navButton("B_Meeting", "meeting", QStringLiteral("Meeting"), QStringLiteral("Meeting"), 6720);
    B_Break = navButton("B_Break", "breakfast", QStringLiteral("Breakfast"), QStringLiteral("Breakfast packages"), 8040);
    B_ReadCard = navButton("B_ReadCard", "card", QStringLiteral("Card"), QStringLiteral("Card status"), 9360);
    B_Setting = navButton("B_Setting", "web", QStringLiteral("Web Office"), QStringLiteral("Web back office"), 10680);

    Fr_Date = new QFrame(Fr_Header);
    Fr_Date->setObjectName(QStringLiteral("Fr_Date"));
    L_Tanggal = new QLabel(Fr_Date);
    L_Tanggal->setObjectName(QStringLiteral("L_Tanggal"));
    L_Waktu = new QLabel(Fr_Date);
    L_Waktu->setObjectName(QStringLiteral("L_Waktu"));
    L_SUser = new QLabel(Fr_Date);
    L_SUser->setObjectName(QStringLiteral("L_SUser"));
    Label3 = new QLabel(QStringLiteral(":"), Fr_Date);
    Label3->setObjectName(QStringLiteral("Label3"));
    L_Nama = new QLabel(Fr_Date);
    L_Nama->setObjectName(QStringLiteral("L_Nama"));
    L_Id = new QLabel(Fr_Date);
    L_Id->setObjectName(QStringLiteral("L_Id"));
    // Holds the admin flag that signIn turns into the Admin or User caption; it is never shown.
    L_Id->hide();
    L_StatusReader = new QPushButton(Fr_Date);
    L_StatusReader->setObjectName(QStringLiteral("L_StatusReader"));
    L_StatusReader->setProperty("status", true);

    auto *line1 = new QHBoxLayout;
    line1->addWidget(L_Tanggal);
    line1->addWidget(L_Waktu);
    line1->addStretch(1);
    auto *line2 = new QHBoxLayout;
    line2->addWidget(L_SUser);
    line2->addWidget(Label3);
    line2->addWidget(L_Nama, 1);
    auto *v = new QVBoxLayout(Fr_Date);
    v->setContentsMargins(8, 4, 8, 4);
    v->setSpacing(2);
    v->addLayout(line1);
    v->addLayout(line2);
    v->addWidget(L_StatusReader);
    // Its right edge falls at twips(18495) - 56, and B_Close starts at twips(18495) - 48, so the
    // panel ends 8 px before the sign-out button.
    Fr_Date->setGeometry(twips(12000), 4, twips(18495) - twips(12000) - 56, twips(1380) - 8);

    B_Close = new QPushButton(Fr_Header);
    B_Close->setObjectName(QStringLiteral("B_Close"));
    B_Close->setIcon(QIcon(QStringLiteral(":/icons/logout-light.svg")));
    B_Close->setIconSize(QSize(22, 22));
    B_Close->setToolTip(QStringLiteral("Sign out"));
    B_Close->setProperty("nav", true);
    B_Close->setCursor(Qt::PointingHandCursor);
    B_Close->setGeometry(twips(18495) - 48, 8, 40, 40);

    T_Date = new QTimer(this);
    T_Date->setObjectName(QStringLiteral("T_Date"));
    // A tenth-of-a-second tick lets the shown time change within 100 ms of the clock's second.
    T_Date->setInterval(100);
    connect(T_Date, &QTimer::timeout, this, &VL_Header::T_Date_Timer);
    T_Date->start();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    // Built stopped; each alarm handled in Timer1_Timer starts it again.
    Timer1->stop();
    connect(Timer1, &QTimer::timeout, this, &VL_Header::Timer1_Timer);

    connect(B_Dash, &QPushButton::clicked, this, &VL_Header::B_Dash_Click);
    connect(B_Resev, &QPushButton::clicked, this, &VL_Header::B_Resev_Click);
    connect(B_Booking, &QPushButton::clicked, this, &VL_Header::B_Booking_Click);
    connect(B_Status, &QPushButton::clicked, this, &VL_Header::B_Status_Click);
    connect(B_Pendingan, &QPushButton::clicked, this, &VL_Header::B_Pendingan_Click);
    connect(B_Meeting, &QPushButton::clicked, this, &VL_Header::B_Meeting_Click);
    connect(B_Break, &QPushButton::clicked, this, &VL_Header::B_Break_Click);
    connect(B_ReadCard, &QPushButton::clicked, this, &VL_Header::B_ReadCard_Click);
    connect(B_Setting, &QPushButton::clicked, this, &VL_Header::B_Setting_Click);
    connect(B_Close, &QPushButton::clicked, this, &VL_Header::B_Close_Click);

    fitToMainWindow();
    // Fills the date and time now instead of leaving the labels empty until the first tick.
    T_Date_Timer();
}

QPushButton *VL_Header::navButton(const char *name, const char *icon, const QString &caption, const QString &tip,
                                  int leftTwips)
{
    // The button itself carries no text; its picture and a short caption sit inside it and let
    // clicks through, so hover and pressed colours stay the button's own.
    auto *b = new QPushButton(Fr_Header);
    b->setObjectName(QString::fromLatin1(name));
    b->setProperty("nav", true);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    // Each button is 12 px shorter than the bar's designed height and starts 6 px down, so it is
    // centred vertically.
    b->setGeometry(twips(leftTwips), 6, twips(1200), twips(1380) - 12);
    auto *picture = new QLabel(b);
    picture->setPixmap(QIcon(QStringLiteral(":/icons/%1-light.svg").arg(QString::fromLatin1(icon))).pixmap(28, 28));
    picture->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(caption, b);
    text->setProperty("navCaption", true);
    text->setAlignment(Qt::AlignCenter);
    for (QLabel *l : {picture, text}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Gives the inner labels names such as B_Dash_Picture and B_Dash_Caption, derived from the
        // button's name.
        l->setObjectName(QString::fromLatin1(name) + (l == picture ? QStringLiteral("_Picture") : QStringLiteral("_Caption")));
    }
    auto *v = new QVBoxLayout(b);
    v->setContentsMargins(2, 10, 2, 8);
    v->setSpacing(4);
    v->addWidget(picture, 1);
    v->addWidget(text);
    return b;
}

void VL_Header::fitToMainWindow()
{
    // Keeps the current position; the height is always kHeight and the width is the main window's,
    // or the bar's own width when there is no main window.
    setGeometry(x(), y(), mw ? mw->scaleWidth() : width(), kHeight);
    CenterMainFrame();
}

void VL_Header::CenterMainFrame()
{
    // With a 1000 px wide bar and a 1233 px frame, x would be -116, so it is clamped to 0: the
    // frame starts at the left edge and is cut off on the right instead.
    const int x = (width() - Fr_Header->width()) / 2;
    Fr_Header->move(x >= 0 ? x : 0, 0);
}

void VL_Header::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // setGeometry inside fitToMainWindow raises another resizeEvent, which passes this check and
    // centres the frame, so returning here avoids centring twice.
    if (height() != kHeight || (mw && width() != mw->scaleWidth())) {
        fitToMainWindow();
        return;
    }
    CenterMainFrame();
}

void VL_Header::signIn(const QString &isAdmin, const QString &firstName, const QString &readerCaption,
                       const QPalette &readerPalette)
{
    // Placed at the top-left before being shown, because bringToFront puts the screens below it at
    // headerHeight.
    move(0, 0);
    show();
    fitToMainWindow();
    raise();
    L_Id->setText(isAdmin);
    L_Nama->setText(firstName);
    L_StatusReader->setText(readerCaption);
    L_StatusReader->setPalette(readerPalette);
    // The bar's status button takes the login screen's style sheet so the two copies look alike;
    // this needs the login screen to exist.
    L_StatusReader->setStyleSheet(mw->vlLogin->L_StatusReader->styleSheet());
    // Only the exact text "1" counts as admin; any other value, empty included, shows User.
    L_SUser->setText(L_Id->text() == QLatin1String("1") ? QStringLiteral("Admin") : QStringLiteral("User"));
    B_Dash_Click();
}

void VL_Header::T_Date_Timer()
{
    // A single read of the clock keeps the date and time labels from disagreeing across midnight.
    const QDateTime now = Clock::now();
    L_Tanggal->setText(DateText::dbDate(now));
    L_Waktu->setText(DateText::time(now));
}

void VL_Header::openScreen(QWidget *screen, const QString &modeTitle, bool captionFirst,
                           const std::function<void()> &loaders)
{
    if (captionFirst)
        mw->setMode(modeTitle);
    // Disabled before the loaders run: a loader that gives up hands back to the dashboard,
    // which enables the bar again.
    setEnabled(false);
    // bringToFront hides every other working screen and shows the bar again, still disabled.
    mw->bringToFront(screen);
    loaders();
    // A loader that handed back hid its screen; the caption is then left as the dashboard set it.
    if (!screen->isVisibleTo(mw))
        return;
    if (!captionFirst)
        mw->setMode(modeTitle);
}

void VL_Header::B_Dash_Click()
{
    // The dashboard opens without touching the bar's enabled state; the working screens' close
    // buttons call enableBar before this.
    VL_Dashboard *d = mw->vlDashboard;
    mw->bringToFront(d);
    d->Cari_Counters();
    d->Panggil_CheckinAll();
    d->T_Cari->clear();
    d->T_Cari->setFocus();
    // The caption is set only after the counters and the check-in list have loaded.
    mw->setMode(Caption::Dashboard);
}

void VL_Header::B_Resev_Click()
{
    openScreen(mw->vlBooking, Caption::DirectCheckIn, true, [this] { mw->vlBooking->Run_Checkin(); });
}

void VL_Header::B_Booking_Click()
{
    openScreen(mw->vlBookingList, Caption::BookingList, true, [this] {
        VL_BookingList *b = mw->vlBookingList;
        b->Cari_Counters();
        b->Panggil_CheckinAll();
        b->T_Cari->clear();
        b->T_Cari->setFocus();
    });
}

void VL_Header::B_Status_Click()
{
    openScreen(mw->vlStatusRoom, Caption::RoomStatus, true, [this] {
        VL_StatusRoom *board = mw->vlStatusRoom;
        // The grid is configured before showRooms fills it.
        board->ConfigureListViewGrid();
        // The refresh lists every room (its type choice is "ALL"): reading them before it as
        // well would read the same thousand rooms twice in one click.
        board->showRooms();
        board->Fr_Change->show();
        board->T_TypeR->show();
        // A pick for the stay screen locks the type list to one type; housekeeping sorts by any.
        board->T_TypeR->setEnabled(true);
    });
}

void VL_Header::B_Pendingan_Click()
{
    openScreen(mw->vlPending, Caption::PaymentPending, false, [this] {
        VL_Pending *p = mw->vlPending;
        p->Cari_Pending();
        p->Panggil_CheckinAll();
        p->T_Cari->clear();
        p->T_Cari->setFocus();
    });
}

void VL_Header::B_Meeting_Click()
{
    // This button opens no screen; it only shows a notice.
    Dialogs::info(QStringLiteral("Waiting for Update System"), QStringLiteral("Velmora Front Office"));
}

void VL_Header::B_Break_Click()
{
    // With captionFirst false, the caption is set only if the screen is still shown after Tampil.
    openScreen(mw->vlAdd, Caption::AdditionalPrice, false, [this] { mw->vlAdd->Tampil(); });
}

void VL_Header::B_ReadCard_Click()
{
    openScreen(mw->vlPrint, Caption::CardStatus, true, [this] {
        // Reading a card only: writing, erasing and the invoice belong to a stay.
        VL_Print *p = mw->vlPrint;
        p->L_Judul->setText(QStringLiteral("Read Registered Card for Room"));
        p->B_Cetak->hide();
        p->B_Card->hide();
        p->B_Delete->hide();
        p->B_Search->show();
        p->FR_Details->show();
        p->Fr_RoomCheckin->hide();
        // Kosong also clears the port label.
        p->Kosong();
    });
}

void VL_Header::B_Setting_Click()
{
    // openWebPage reports false when it cannot start the browser, and only then is the message
    // shown.
    if (!ExternalPrograms::instance().openWebPage(BackOfficeUrl))
        Dialogs::exclamation(QStringLiteral("Google Chrome is not found in the default location."),
                             QStringLiteral("Error"));
}

void VL_Header::B_Close_Click()
{
    // The question names the signed-in clerk; Form_Load then signs out, releases this desk's holds
    // and shows the login screen.
    if (Dialogs::question(QStringLiteral("Are you sure Logout your Account ") + L_Nama->text() + QStringLiteral("?")))
        mw->Form_Load();
}

void VL_Header::Timer1_Timer()
{
    VL_Dashboard *d = mw->vlDashboard;
    // While the dashboard is hidden no alarm plays; the repeating timer keeps ticking until the
    // dashboard is shown again.
    if (!d->isVisibleTo(mw))
        return;
    // One alarm at a time: ticks while the message is open change nothing.
    if (alarmShowing)
        return;
    alarmShowing = true;
    ExternalPrograms &player = ExternalPrograms::instance();
    // The sound loops for as long as the modal message stays open and stops once it is dismissed.
    player.playLoop(ProgramFolder::file(QStringLiteral("checkout.mp3")));
    Dialogs::info(QStringLiteral("Number Color Blue Time is Check Out"), QStringLiteral("Check Out Room"));
    player.stopSound();
    alarmShowing = false;
    // The next alarm comes a full minute after this one was dismissed. The reload then decides
    // afresh; a reload that fails (no connection) leaves the alarm armed rather than lost.
    Timer1->start();
    d->Panggil_CheckinAll();
}

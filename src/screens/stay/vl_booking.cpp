#include "stay/vl_booking.h"
#include <QSignalBlocker>
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "data/sql.h"
#include "data/status.h"
#include "stay/bookingnumbers.h"
#include "stay/dropdown.h"
#include "stay/guestlookup.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace {

// Room-line price and extension constants of the front desk.
constexpr double kHourlyExtension = 50000.0;

const QString kBankHead = QStringLiteral("Cash At Bank");
const QString kCashHead = QStringLiteral("Cash & Cash Equivalent");

// "The value of" a money box: its digits as a number; text that is no number counts as 0.
double moneyValue(const QLineEdit *box) { return MoneyToNumberText(box->text()).toDouble(); }

void letWindowRepaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// A read that failed in the database is said, not mistaken for "nothing found": the caller then
// leaves the screen as it was.
bool readOk(const SqlRows &rows, const QString &what)
{
    if (rows.ok)
        return true;
    Dialogs::critical(what + QStringLiteral(" could not be read: ") + rows.error);
    return false;
}

// A moment cut down to the minute or hour, the way calendar differences count boundaries.
QDateTime truncated(const QDateTime &m, bool toHour)
{
    const QTime t = m.time();
    return QDateTime(m.date(), QTime(t.hour(), toHour ? 0 : t.minute()));
}

QLabel *hiddenLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setProperty("muted", true);
    return l;
}

QLineEdit *textBox(const char *name, QWidget *parent, bool money = false, bool locked = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (money)
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (locked) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setProperty("locked", true);
    }
    return e;
}

DropDown *dropDown(const char *name, QWidget *parent)
{
    auto *d = new DropDown(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setMinimumContentsLength(8);
    d->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return d;
}

QDateTimeEdit *picker(const char *name, const QString &format, bool calendar, QWidget *parent)
{
    auto *p = new QDateTimeEdit(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setDisplayFormat(format);
    p->setCalendarPopup(calendar);
    // Times are typed or stepped with the arrow keys; the tiny step buttons only crowd the box.
    if (!calendar)
        p->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return p;
}

QPushButton *button(const char *name, const QString &text, const char *icon, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (icon)
        b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    return b;
}

QGroupBox *groupBox(const char *name, const QString &title, QWidget *parent)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

}

VL_Booking::VL_Booking(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Booking"), QStringLiteral("Fr_Resev"), 1340, parent)
{
    buildLayout();
    wireHandlers();
}

// ================================================================================================
// Layout
// ================================================================================================

void VL_Booking::buildLayout()
{
    QFrame *main = mainFrame();
    // A dense data-entry screen: slightly tighter boxes than the application default so that all
    // six frames fit a 1366 x 768 display.
    setStyleSheet(QStringLiteral(
        "QLineEdit, QComboBox, QDateTimeEdit, QSpinBox { padding: 2px 6px; min-height: 20px; }"
        "QLineEdit[locked=\"true\"] { background: #f4f6f8; }"
        "QGroupBox { margin-top: 12px; padding-top: 6px; }"
        "QLabel#L_BookNo { font-size: 17px; font-weight: bold; color: #1f3b57; }"
        "QLabel#L_Hari { font-size: 15px; font-weight: bold; color: #1f3b57; }"
        "QLabel#L_StatusBayar { font-weight: bold; }"
        "QLineEdit#T_TotNom, QLineEdit#T_TotalR { font-weight: bold; }"
        "QFrame#Fr_Ekstend { background: #f3f7fb; border: 1px solid #d5dde6; border-radius: 6px; }"
        "QListWidget#Ls_CariNo { border: 1px solid #2f6ea5; }"
        "QSpinBox#Sel_Eks { padding-right: 22px; min-width: 44px; }"
        "QSpinBox#Sel_Eks::up-button, QSpinBox#Sel_Eks::down-button { width: 20px; border-left: 1px solid #c4ceda; }"
        "QSpinBox#Sel_Eks::up-arrow { image: url(:/icons/chevron-up.svg); width: 10px; height: 10px; }"
        "QSpinBox#Sel_Eks::down-arrow { image: url(:/icons/chevron-down.svg); width: 10px; height: 10px; }"));

    auto *grid = new QGridLayout(main);
    grid->setContentsMargins(10, 4, 10, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    // ---- check-in details --------------------------------------------------------------------
    Fr_Checkindetail = groupBox("Fr_Checkindetail", QStringLiteral(" Check In Date "), main);
    {
        auto *g = new QGridLayout(Fr_Checkindetail);
        g->setContentsMargins(10, 6, 10, 8);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(5);
        L_BookNo = new QLabel(Fr_Checkindetail);
        L_BookNo->setObjectName(QStringLiteral("L_BookNo"));
        L_BookNo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        L_Bookid = hiddenLabel("L_Bookid", Fr_Checkindetail);
        g->addWidget(caption(QStringLiteral("Booking No."), Fr_Checkindetail), 0, 0);
        g->addWidget(L_BookNo, 0, 1, 1, 2);

        T_TglIn = picker("T_TglIn", QStringLiteral("dd-MM-yyyy"), true, Fr_Checkindetail);
        T_TimeIn = picker("T_TimeIn", QStringLiteral("HH:mm"), false, Fr_Checkindetail);
        T_TglOut = picker("T_TglOut", QStringLiteral("dd-MM-yyyy"), true, Fr_Checkindetail);
        T_TimeOut = picker("T_TimeOut", QStringLiteral("HH:mm"), false, Fr_Checkindetail);
        g->addWidget(caption(QStringLiteral("Check In"), Fr_Checkindetail), 1, 0);
        g->addWidget(T_TglIn, 1, 1);
        g->addWidget(T_TimeIn, 1, 2);
        g->addWidget(caption(QStringLiteral("Check Out"), Fr_Checkindetail), 2, 0);
        g->addWidget(T_TglOut, 2, 1);
        g->addWidget(T_TimeOut, 2, 2);

        L_Hari = new QLabel(Fr_Checkindetail);
        L_Hari->setObjectName(QStringLiteral("L_Hari"));
        B_Ref = button("B_Ref", QStringLiteral("Refresh"), "refresh", Fr_Checkindetail);
        B_Ref->setToolTip(QStringLiteral("Check the dates and count the nights"));
        g->addWidget(caption(QStringLiteral("Nights"), Fr_Checkindetail), 3, 0);
        g->addWidget(L_Hari, 3, 1);
        g->addWidget(B_Ref, 3, 2);

        T_Remaks = textBox("T_Remaks", Fr_Checkindetail);
        T_Remaks->setPlaceholderText(QStringLiteral("Booking remarks"));
        g->addWidget(caption(QStringLiteral("Remarks"), Fr_Checkindetail), 4, 0);
        g->addWidget(T_Remaks, 4, 1, 1, 2);

        Fr_Ekstend = new QFrame(Fr_Checkindetail);
        Fr_Ekstend->setObjectName(QStringLiteral("Fr_Ekstend"));
        auto *e = new QGridLayout(Fr_Ekstend);
        e->setContentsMargins(8, 5, 8, 5);
        e->setHorizontalSpacing(6);
        e->setVerticalSpacing(3);
        T_Day = dropDown("T_Day", Fr_Ekstend);
        T_Day->setMinimumContentsLength(6);
        Sel_Eks = new QSpinBox(Fr_Ekstend);
        Sel_Eks->setObjectName(QStringLiteral("Sel_Eks"));
        Sel_Eks->setRange(1, 100);
        L_Qty = new QLabel(Fr_Ekstend);
        L_Qty->setObjectName(QStringLiteral("L_Qty"));
        L_SatuanEks = new QLabel(Fr_Ekstend);
        L_SatuanEks->setObjectName(QStringLiteral("L_SatuanEks"));
        L_CheckOutEks = new QLabel(Fr_Ekstend);
        L_CheckOutEks->setObjectName(QStringLiteral("L_CheckOutEks"));
        L_CheckOutEks->setStyleSheet(QStringLiteral("font-weight: bold;"));
        e->addWidget(caption(QStringLiteral("Extend by"), Fr_Ekstend), 0, 0);
        e->addWidget(T_Day, 0, 1);
        e->addWidget(Sel_Eks, 0, 2);
        auto *qty = new QHBoxLayout;
        qty->setSpacing(4);
        qty->addWidget(L_Qty);
        qty->addWidget(L_SatuanEks);
        qty->addStretch();
        e->addLayout(qty, 0, 3);
        e->addWidget(caption(QStringLiteral("New Check Out"), Fr_Ekstend), 1, 0);
        e->addWidget(L_CheckOutEks, 1, 1, 1, 3);
        g->addWidget(Fr_Ekstend, 5, 0, 1, 3);
        g->setColumnStretch(1, 3);
        g->setColumnStretch(2, 2);
    }

    // ---- guest --------------------------------------------------------------------------------
    Fr_Cust = groupBox("Fr_Cust", QStringLiteral(" Customer Details "), main);
    {
        auto *g = new QGridLayout(Fr_Cust);
        g->setContentsMargins(10, 6, 10, 8);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(5);
        T_Hp = textBox("T_Hp", Fr_Cust);
        T_Hp->setPlaceholderText(QStringLiteral("Type part of the mobile number"));
        B_Cari = button("B_Cari", QString(), "search", Fr_Cust);
        B_Cari->setToolTip(QStringLiteral("Load the guest picked in the list"));
        B_AddCust = button("B_AddCust", QStringLiteral("New Guest"), "add", Fr_Cust);
        T_Name = textBox("T_Name", Fr_Cust, false, true);
        T_Name->setEnabled(false);
        L_CustId = hiddenLabel("L_CustId", Fr_Cust);
        g->addWidget(caption(QStringLiteral("Mobile No."), Fr_Cust), 0, 0);
        g->addWidget(T_Hp, 0, 1);
        g->addWidget(B_Cari, 0, 2);
        g->addWidget(B_AddCust, 0, 3);
        g->addWidget(caption(QStringLiteral("Guest Name"), Fr_Cust), 1, 0);
        g->addWidget(T_Name, 1, 1, 1, 3);
        g->setColumnStretch(1, 1);
    }

    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(Fr_Checkindetail);
    left->addWidget(Fr_Cust);
    left->addStretch();

    // ---- room inputs --------------------------------------------------------------------------
    Fr_Room = groupBox("Fr_Room", QStringLiteral(" Room Details "), main);
    {
        auto *g = new QGridLayout(Fr_Room);
        g->setContentsMargins(10, 6, 10, 8);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(5);
        T_TypeR = dropDown("T_TypeR", Fr_Room);
        T_NoR = dropDown("T_NoR", Fr_Room);
        B_RoomStatus = button("B_RoomStatus", QStringLiteral("Room Board"), "rooms", Fr_Room);
        B_RoomStatus->setToolTip(QStringLiteral("Pick a ready room on the room status board"));
        T_Cap = textBox("T_Cap", Fr_Room, false, true);
        T_Adul = textBox("T_Adul", Fr_Room);
        T_Chil = textBox("T_Chil", Fr_Room);
        for (QLineEdit *n : {T_Cap, T_Adul, T_Chil})
            n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        T_HargaR = textBox("T_HargaR", Fr_Room, true, true);
        T_Service = dropDown("T_Service", Fr_Room);
        T_BreakPrice = textBox("T_BreakPrice", Fr_Room, true, true);
        T_TotalR = textBox("T_TotalR", Fr_Room, true, true);
        B_RefRoom = button("B_RefRoom", QStringLiteral("Price Room"), "refresh", Fr_Room);
        B_AddRoom = button("B_AddRoom", QStringLiteral("Add Room"), "add-light", Fr_Room);
        B_AddRoom->setProperty("primary", true);
        L_RoomId = hiddenLabel("L_RoomId", Fr_Room);
        L_RoomAssignId = hiddenLabel("L_RoomAssignId", Fr_Room);
        L_roomtempid = hiddenLabel("L_roomtempid", Fr_Room);
        L_Idbreak = hiddenLabel("L_Idbreak", Fr_Room);
        L_IdStatus = hiddenLabel("L_IdStatus", Fr_Room);
        L_StatusRoom = new QLabel(Fr_Room);
        L_StatusRoom->setObjectName(QStringLiteral("L_StatusRoom"));

        g->addWidget(caption(QStringLiteral("Room Type"), Fr_Room), 0, 0);
        g->addWidget(T_TypeR, 0, 1, 1, 3);
        g->addWidget(caption(QStringLiteral("Room No."), Fr_Room), 1, 0);
        g->addWidget(T_NoR, 1, 1);
        g->addWidget(B_RoomStatus, 1, 2, 1, 2);
        g->addWidget(caption(QStringLiteral("Capacity"), Fr_Room), 2, 0);
        g->addWidget(T_Cap, 2, 1);
        g->addWidget(L_StatusRoom, 2, 2, 1, 2);
        g->addWidget(caption(QStringLiteral("Adults"), Fr_Room), 3, 0);
        g->addWidget(T_Adul, 3, 1);
        g->addWidget(caption(QStringLiteral("Children"), Fr_Room), 3, 2);
        g->addWidget(T_Chil, 3, 3);
        g->addWidget(caption(QStringLiteral("Room Rate"), Fr_Room), 4, 0);
        g->addWidget(T_HargaR, 4, 1, 1, 3);
        g->addWidget(caption(QStringLiteral("Breakfast"), Fr_Room), 5, 0);
        g->addWidget(T_Service, 5, 1, 1, 3);
        g->addWidget(caption(QStringLiteral("Breakfast Price"), Fr_Room), 6, 0);
        g->addWidget(T_BreakPrice, 6, 1, 1, 3);
        g->addWidget(caption(QStringLiteral("Room Total"), Fr_Room), 7, 0);
        g->addWidget(T_TotalR, 7, 1, 1, 3);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(B_RefRoom);
        buttons->addWidget(B_AddRoom);
        g->addLayout(buttons, 8, 0, 1, 4);
        g->setColumnStretch(1, 2);
        g->setColumnStretch(3, 1);
        g->setRowStretch(9, 1);
    }

    // ---- payment ------------------------------------------------------------------------------
    Fr_Payment = groupBox("Fr_Payment", QStringLiteral(" Payment Details "), main);
    {
        auto *g = new QGridLayout(Fr_Payment);
        g->setContentsMargins(10, 6, 10, 8);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(5);
        T_Note = textBox("T_Note", Fr_Payment);
        T_Charge = textBox("T_Charge", Fr_Payment, true);
        T_Disc = textBox("T_Disc", Fr_Payment, true);
        T_NomDisc = textBox("T_NomDisc", Fr_Payment, true);
        T_TotNom = textBox("T_TotNom", Fr_Payment, true, true);
        T_Payment = dropDown("T_Payment", Fr_Payment);
        Fr_Chose = new QFrame(Fr_Payment);
        Fr_Chose->setObjectName(QStringLiteral("Fr_Chose"));
        auto *chose = new QHBoxLayout(Fr_Chose);
        chose->setContentsMargins(0, 0, 0, 0);
        chose->setSpacing(8);
        L_Chose = new QLabel(QStringLiteral("Choose Bank"), Fr_Chose);
        L_Chose->setObjectName(QStringLiteral("L_Chose"));
        L_Chose->setProperty("muted", true);
        T_Bank = dropDown("T_Bank", Fr_Chose);
        T_Bayar = textBox("T_Bayar", Fr_Payment, true);
        T_Balance = textBox("T_Balance", Fr_Payment, true, true);
        L_StatusBayar = new QLabel(Fr_Payment);
        L_StatusBayar->setObjectName(QStringLiteral("L_StatusBayar"));
        B_RefPayment = button("B_RefPayment", QStringLiteral("Calculate"), "payment", Fr_Payment);
        L_IDPayment = hiddenLabel("L_IDPayment", Fr_Payment);
        L_PHead = hiddenLabel("L_PHead", Fr_Payment);
        L_HCode = hiddenLabel("L_HCode", Fr_Payment);

        int row = 0;
        auto add = [&](const QString &text, QWidget *w) {
            auto *c = caption(text, Fr_Payment);
            c->setMinimumWidth(118);
            g->addWidget(c, row, 0);
            g->addWidget(w, row++, 1, 1, 2);
        };
        add(QStringLiteral("Service Remarks"), T_Note);
        add(QStringLiteral("Service Charge"), T_Charge);
        add(QStringLiteral("Disc (Max 1-100)"), T_Disc);
        add(QStringLiteral("Discount Amount"), T_NomDisc);
        add(QStringLiteral("Total Amount"), T_TotNom);
        add(QStringLiteral("Payment Mode"), T_Payment);
        L_Chose->setMinimumWidth(118);
        chose->addWidget(L_Chose);
        chose->addWidget(T_Bank, 1);
        g->addWidget(Fr_Chose, row++, 0, 1, 3);
        add(QStringLiteral("Paid Amount"), T_Bayar);
        add(QStringLiteral("Balance Amount"), T_Balance);
        g->addWidget(caption(QStringLiteral("Payment Status"), Fr_Payment), row, 0);
        g->addWidget(L_StatusBayar, row, 1);
        g->addWidget(B_RefPayment, row++, 2);
        g->setColumnStretch(1, 1);
        g->setRowStretch(row, 1);
    }

    // ---- room cart ----------------------------------------------------------------------------
    Fr_RoomCheckin = groupBox("Fr_RoomCheckin", QStringLiteral(" Room Check In List - Show 6 Entries "), main);
    {
        auto *v = new QVBoxLayout(Fr_RoomCheckin);
        v->setContentsMargins(10, 6, 10, 8);
        v->setSpacing(5);
        auto *bar = new QHBoxLayout;
        bar->setSpacing(6);
        T_Cari = textBox("T_Cari", Fr_RoomCheckin);
        T_Cari->setPlaceholderText(QStringLiteral("Search room type or number"));
        B_Check = button("B_Check", QString(), "search", Fr_RoomCheckin);
        B_Check->setToolTip(QStringLiteral("Search"));
        B_RefCheckin = button("B_RefCheckin", QString(), "refresh", Fr_RoomCheckin);
        B_RefCheckin->setToolTip(QStringLiteral("Show every room"));
        B_Prev = button("B_Prev", QString(), "prev", Fr_RoomCheckin);
        B_Prev->setToolTip(QStringLiteral("Previous page"));
        L_TotalPage = new QLabel(Fr_RoomCheckin);
        L_TotalPage->setObjectName(QStringLiteral("L_TotalPage"));
        L_TotalPage->setAlignment(Qt::AlignCenter);
        L_TotalPage->setMinimumWidth(90);
        B_Next = button("B_Next", QString(), "next", Fr_RoomCheckin);
        B_Next->setToolTip(QStringLiteral("Next page"));
        bar->addWidget(T_Cari, 1);
        bar->addWidget(B_Check);
        bar->addWidget(B_RefCheckin);
        bar->addSpacing(12);
        bar->addWidget(B_Prev);
        bar->addWidget(L_TotalPage);
        bar->addWidget(B_Next);
        v->addLayout(bar);

        Db_Room = new QTableWidget(1, 6, Fr_RoomCheckin);
        Db_Room->setObjectName(QStringLiteral("Db_Room"));
        Db_Room->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Description"),
                                            QStringLiteral("Room No."), QStringLiteral("Rent"),
                                            QStringLiteral("Check Out"), QString()});
        Db_Room->verticalHeader()->hide();
        Db_Room->verticalHeader()->setDefaultSectionSize(twips(500));
        Db_Room->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        Db_Room->horizontalHeader()->setStretchLastSection(false);
        const int widths[] = {400, 3000, 1000, 1500, 2100};
        for (int c = 0; c < 5; ++c)
            Db_Room->setColumnWidth(c, twips(widths[c]));
        Db_Room->setColumnHidden(5, true);
        Db_Room->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Db_Room->setSelectionBehavior(QAbstractItemView::SelectRows);
        Db_Room->setSelectionMode(QAbstractItemView::SingleSelection);
        Db_Room->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Db_Room->setMinimumHeight(twips(500) * 6 + 32);
        v->addWidget(Db_Room, 1);
    }

    // ---- finishing buttons --------------------------------------------------------------------
    auto *actions = new QVBoxLayout;
    actions->setSpacing(6);
    auto finishing = [&](const char *frameName, QFrame *&frame, const char *buttonName, QPushButton *&b,
                         const QString &text, const char *icon, bool danger = false) {
        frame = new QFrame(main);
        frame->setObjectName(QString::fromLatin1(frameName));
        auto *l = new QHBoxLayout(frame);
        l->setContentsMargins(0, 0, 0, 0);
        b = button(buttonName, text, icon, frame);
        b->setProperty(danger ? "danger" : "primary", true);
        b->setMinimumHeight(38);
        b->setIconSize(QSize(20, 20));
        l->addWidget(b);
        actions->addWidget(frame);
    };
    finishing("Fr_BCheckin", Fr_BCheckin, "B_CheckIn", B_CheckIn, QStringLiteral("Check In"), "checkin-light");
    finishing("Fr_BBooking", Fr_BBooking, "B_Booking", B_Booking, QStringLiteral("Save Booking"), "booking-light");
    finishing("Fr_BUpdate", Fr_BUpdate, "B_Update", B_Update, QStringLiteral("Update / Move Rooms"), "edit-light");
    finishing("Fr_BSave", Fr_BSave, "B_Save", B_Save, QStringLiteral("Save Changes"), "save-light");
    finishing("Fr_BEkstend", Fr_BEkstend, "B_Ekstend", B_Ekstend, QStringLiteral("Extend Stay"), "extend-light");
    finishing("Fr_BPayment", Fr_BPayment, "B_Payment", B_Payment, QStringLiteral("Payment / Check Out"), "payment-light");
    finishing("Fr_BCheckout", Fr_BCheckout, "B_Checkout", B_Checkout, QStringLiteral("Check Out"), "checkout-light");
    finishing("Fr_BPrint", Fr_BPrint, "B_Cetak", B_Cetak, QStringLiteral("Card && Invoice"), "print-light");
    finishing("Fr_BCancel", Fr_BCancel, "B_Cancel", B_Cancel, QStringLiteral("Cancel Booking"), "cancel-light", true);
    actions->addStretch();
    auto *closeRow = new QHBoxLayout;
    closeRow->setSpacing(6);
    B_Hapus = button("B_Hapus", QStringLiteral("Delete Room"), "delete-light", main);
    B_Hapus->setProperty("danger", true);
    B_Close = button("B_Close", QStringLiteral("Close"), "close", main);
    closeRow->addWidget(B_Hapus);
    closeRow->addStretch();
    closeRow->addWidget(B_Close);
    actions->addLayout(closeRow);

    // ---- place the columns --------------------------------------------------------------------
    grid->addLayout(left, 0, 0);
    grid->addWidget(Fr_Room, 0, 1);
    grid->addWidget(Fr_Payment, 0, 2);
    grid->addWidget(Fr_RoomCheckin, 1, 0, 1, 2);
    grid->addLayout(actions, 1, 2);
    grid->setColumnStretch(0, 31);
    grid->setColumnStretch(1, 33);
    grid->setColumnStretch(2, 36);
    grid->setRowStretch(1, 1);

    // The guest search list floats over the frames below the mobile number box.
    Ls_CariNo = new QListWidget(main);
    Ls_CariNo->setObjectName(QStringLiteral("Ls_CariNo"));
    Ls_CariNo->setSortingEnabled(true);
    Ls_CariNo->hide();

    for (QFrame *f : buttonFrames())
        f->hide();
    B_Hapus->hide();
    B_AddRoom->hide();
    L_Chose->hide();
    Fr_Chose->hide();

    // Number boxes take what a number is written with and nothing else, however it arrives: the key
    // filter stops typed letters, these stop pasted ones. A money box also takes back the money
    // text the screen shows in it ("Rp 1,250,000.00"). People in a room are at most three digits,
    // well inside the columns that keep them; a longer paste is refused whole, not cut.
    const QRegularExpression money(QStringLiteral("(Rp ?)?-?[0-9,]*(\\.[0-9]*)?"));
    for (QLineEdit *n : {T_Adul, T_Chil})
        n->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), n));
    for (QLineEdit *m : {T_Charge, T_Disc, T_NomDisc, T_Bayar})
        m->setValidator(new QRegularExpressionValidator(money, m));
    // The remarks boxes take a paste of any length (a line edit keeps 32767 characters unless told
    // otherwise, and would drop the rest without a word): what its column can not keep is refused
    // by the save, which names the field and its limit.
    for (QLineEdit *t : {T_Remaks, T_Note})
        t->setMaxLength(std::numeric_limits<int>::max());

    // Tab follows the screen: dates, guest, room, payment, cart, finishing buttons.
    const QList<QWidget *> order = {T_TglIn, T_TimeIn, T_TglOut, T_TimeOut, B_Ref, T_Remaks, T_Day, Sel_Eks,
                                    T_Hp, Ls_CariNo, B_Cari, B_AddCust, T_TypeR, T_NoR, B_RoomStatus, T_Adul,
                                    T_Chil, T_Service, B_RefRoom, B_AddRoom, T_Note, T_Charge, T_Disc, T_NomDisc,
                                    T_Payment, T_Bank, T_Bayar, B_RefPayment, T_Cari, B_Check, B_RefCheckin,
                                    B_Prev, B_Next, Db_Room, B_CheckIn, B_Booking, B_Update, B_Save, B_Ekstend,
                                    B_Payment, B_Checkout, B_Cetak, B_Cancel, B_Hapus, B_Close};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void VL_Booking::wireHandlers()
{
    for (QObject *o : {static_cast<QObject *>(T_Hp), static_cast<QObject *>(T_Adul), static_cast<QObject *>(T_Chil),
                       static_cast<QObject *>(T_Charge), static_cast<QObject *>(T_Note),
                       static_cast<QObject *>(T_Bayar), static_cast<QObject *>(Ls_CariNo)})
        o->installEventFilter(this);
    Db_Room->viewport()->installEventFilter(this);

    connect(B_Ref, &QPushButton::clicked, this, &VL_Booking::B_Ref_Click);
    connect(T_Day, &DropDown::dropDown, this, &VL_Booking::T_Day_DropDown);
    connect(T_Day, &QComboBox::activated, this, &VL_Booking::T_Day_Click);
    connect(Sel_Eks, &QSpinBox::valueChanged, this, &VL_Booking::Sel_Eks_Change);

    guestSearchPause = new QTimer(this);
    guestSearchPause->setObjectName(QStringLiteral("T_HpPause"));
    guestSearchPause->setSingleShot(true);
    connect(guestSearchPause, &QTimer::timeout, this, &VL_Booking::T_Hp_Change);
    connect(T_Hp, &QLineEdit::textChanged, this, &VL_Booking::T_Hp_TextChanged);
    connect(Ls_CariNo, &QListWidget::itemSelectionChanged, this, &VL_Booking::Ls_CariNo_Click);
    connect(Ls_CariNo, &QListWidget::itemDoubleClicked, this, &VL_Booking::Ls_CariNo_DblClick);
    connect(B_Cari, &QPushButton::clicked, this, &VL_Booking::B_Cari_Click);
    connect(B_AddCust, &QPushButton::clicked, this, &VL_Booking::B_AddCust_Click);

    connect(T_TypeR, &DropDown::dropDown, this, &VL_Booking::T_TypeR_DropDown);
    connect(T_TypeR, &QComboBox::activated, this, &VL_Booking::T_TypeR_Click);
    connect(T_NoR, &DropDown::dropDown, this, &VL_Booking::T_NoR_DropDown);
    connect(T_NoR, &QComboBox::activated, this, &VL_Booking::T_NoR_Click);
    connect(T_Service, &DropDown::dropDown, this, &VL_Booking::T_Service_DropDown);
    connect(T_Service, &QComboBox::activated, this, &VL_Booking::T_Service_Click);
    connect(B_RoomStatus, &QPushButton::clicked, this, &VL_Booking::B_RoomStatus_Click);
    connect(B_RefRoom, &QPushButton::clicked, this, &VL_Booking::B_RefRoom_Click);
    connect(B_AddRoom, &QPushButton::clicked, this, &VL_Booking::B_AddRoom_Click);

    connect(T_Cari, &QLineEdit::textChanged, this, &VL_Booking::T_Cari_Change);
    connect(B_Check, &QPushButton::clicked, this, &VL_Booking::B_Check_Click);
    connect(B_RefCheckin, &QPushButton::clicked, this, &VL_Booking::B_RefCheckin_Click);
    connect(B_Prev, &QPushButton::clicked, this, &VL_Booking::B_Prev_Click);
    connect(B_Next, &QPushButton::clicked, this, &VL_Booking::B_Next_Click);
    connect(Db_Room, &QTableWidget::cellClicked, this, [this](int row, int) { Db_Room_Click(row); });
    connect(Db_Room, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { Db_Room_DblClick(row); });
    connect(B_Hapus, &QPushButton::clicked, this, &VL_Booking::B_Hapus_Click);

    connect(B_RefPayment, &QPushButton::clicked, this, &VL_Booking::B_RefPayment_Click);
    connect(T_Payment, &DropDown::dropDown, this, &VL_Booking::T_Payment_DropDown);
    connect(T_Payment, &QComboBox::activated, this, &VL_Booking::T_Payment_Click);
    connect(T_Bank, &DropDown::dropDown, this, &VL_Booking::T_Bank_DropDown);
    connect(T_Bank, &QComboBox::activated, this, &VL_Booking::T_Bank_Click);

    connect(B_Update, &QPushButton::clicked, this, &VL_Booking::B_Update_Click);
    connect(B_Ekstend, &QPushButton::clicked, this, &VL_Booking::B_Ekstend_Click);
    connect(B_Payment, &QPushButton::clicked, this, &VL_Booking::B_Payment_Click);
    connect(B_Close, &QPushButton::clicked, this, &VL_Booking::B_Close_Click);
    connect(B_Booking, &QPushButton::clicked, this, &VL_Booking::B_Booking_Click);
    connect(B_CheckIn, &QPushButton::clicked, this, &VL_Booking::B_CheckIn_Click);
    connect(B_Save, &QPushButton::clicked, this, &VL_Booking::B_Save_Click);
    connect(B_Cancel, &QPushButton::clicked, this, &VL_Booking::B_Cancel_Click);
    connect(B_Checkout, &QPushButton::clicked, this, &VL_Booking::B_Checkout_Click);
    connect(B_Cetak, &QPushButton::clicked, this, &VL_Booking::B_Cetak_Click);
}

bool VL_Booking::isNumericKey(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return true;   // arrows, Tab, Delete: they type nothing
    const QChar c = text.at(0);
    if (c.isDigit() && c.unicode() < 128)
        return true;
    if (c == QChar(8) || c == QChar(13) || c == QChar(10))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    // Other control characters (Ctrl shortcuts) pass; a printable character is dropped.
    return !c.isPrint();
}

bool VL_Booking::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == Ls_CariNo && enter) {
            Ls_CariNo_DblClick();
            return true;
        }
        if ((watched == T_Hp || watched == T_Adul || watched == T_Chil || watched == T_Charge)
            && !isNumericKey(key))
            return true;
        if (watched == T_Hp && enter) {
            B_Cari_Click();
            return true;
        }
        if (watched == T_Hp && key->key() == Qt::Key_Down && guestSearchPause->isActive())
            T_Hp_Change();
        if (watched == T_Hp && key->key() == Qt::Key_Down && Ls_CariNo->isVisible()) {
            Ls_CariNo->setFocus();
            if (Ls_CariNo->currentRow() < 0 && Ls_CariNo->count() > 0)
                Ls_CariNo->setCurrentRow(0);
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == Db_Room->viewport()) {
        Aktif_AddRoom();   // the columns follow the grid's width
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == T_Note)
            T_Note_GotFocus();
        else if (watched == T_Charge)
            T_Charge_GotFocus();
        else if (watched == T_Bayar)
            T_Bayar_GotFocus();
    }
    return ChildScreen::eventFilter(watched, event);
}

// ================================================================================================
// Frames of the workflows
// ================================================================================================

QList<QFrame *> VL_Booking::buttonFrames() const
{
    return {Fr_BCheckin, Fr_BPrint, Fr_BBooking, Fr_BSave, Fr_BUpdate, Fr_BCancel, Fr_BPayment, Fr_BEkstend,
            Fr_BCheckout};
}

void VL_Booking::hideButtonFrames()
{
    for (QFrame *f : buttonFrames())
        f->hide();
}

bool VL_Booking::isCaption(const QString &mode) const { return mw->isMode(mode); }

void VL_Booking::applyFrames(const QString &mode)
{
    struct Row {
        QString mode;
        // shown / hidden: -1 keep, 0 hide, 1 show; order: Checkindetail, Cust, Room, RoomCheckin,
        // Payment, Ekstend
        int shown[6];
        int enabled[6];
        // pickers T_TglIn, T_TimeIn, T_TglOut, T_TimeOut; -1 keep
        int pickers[4];
        QList<QFrame *> buttons;
    };
    const QList<Row> table = {
        {Caption::DirectCheckIn, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {0, 1, 1, 0}, {}},
        {Caption::BookingRoom, {1, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {1, 0, 1, 0}, {}},
        {Caption::ViewCheckin, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0}, {0, 1, 1, 0},
         {Fr_BPrint, Fr_BUpdate, Fr_BEkstend, Fr_BPayment}},
        {Caption::BookedCheckIn, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 1, 0}, {0, 1, 1, 0}, {Fr_BUpdate, Fr_BCancel}},
        {Caption::MoveRooms, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 1, 0, 0}, {-1, -1, -1, -1}, {}},
        {Caption::BookedUpdate, {1, 1, 1, 1, 1, 0}, {1, 0, 1, 1, 0, 0}, {-1, -1, -1, -1}, {}},
        {Caption::ExtendRooms, {-1, -1, -1, -1, 0, 1}, {1, 0, 0, 0, 1, 1}, {-1, -1, -1, -1}, {}},
    };
    const QList<QWidget *> frames = {Fr_Checkindetail, Fr_Cust, Fr_Room, Fr_RoomCheckin, Fr_Payment, Fr_Ekstend};
    const QList<QDateTimeEdit *> pickers = {T_TglIn, T_TimeIn, T_TglOut, T_TimeOut};
    for (const Row &r : table) {
        if (r.mode != mode)
            continue;
        for (int i = 0; i < 6; ++i) {
            if (r.shown[i] >= 0)
                frames[i]->setVisible(r.shown[i] == 1);
            frames[i]->setEnabled(r.enabled[i] == 1);
        }
        for (int i = 0; i < 4; ++i) {
            if (r.pickers[i] >= 0)
                pickers[i]->setEnabled(r.pickers[i] == 1);
        }
        for (QFrame *f : buttonFrames())
            f->setVisible(r.buttons.contains(f));
        break;
    }
    B_Hapus->hide();
    B_AddRoom->hide();
    if (mode == Caption::DirectCheckIn || mode == Caption::BookingRoom || mode == Caption::ViewCheckin
        || mode == Caption::BookedCheckIn) {
        for (QWidget *w : {static_cast<QWidget *>(T_TypeR), static_cast<QWidget *>(T_NoR),
                           static_cast<QWidget *>(T_Service), static_cast<QWidget *>(T_Adul),
                           static_cast<QWidget *>(T_Chil), static_cast<QWidget *>(B_RoomStatus)})
            w->setEnabled(true);
        // The search list is drawn above the room frame.
        Fr_Room->lower();
        Ls_CariNo->raise();
    }
    // A new stay always starts able to price its first room, whatever the last stay left behind.
    if (mode == Caption::DirectCheckIn || mode == Caption::BookingRoom)
        B_RefRoom->show();
}

void VL_Booking::EditRoom_Aktif()
{
    T_TypeR->setEnabled(true);
    T_NoR->setEnabled(true);
    T_Adul->setEnabled(true);
    T_Chil->setEnabled(true);
    T_Service->setEnabled(true);
    B_RoomStatus->setEnabled(true);
}

void VL_Booking::EditRoom_NonAktif()
{
    T_TypeR->setEnabled(false);
    T_NoR->setEnabled(true);
    T_Adul->setEnabled(false);
    T_Chil->setEnabled(false);
    T_Service->setEnabled(false);
    B_RoomStatus->setEnabled(true);
}

void VL_Booking::EkstendRoom_Aktif() { EditRoom_Aktif(); }

void VL_Booking::EkstendRoom_NonAktif()
{
    T_TypeR->setEnabled(false);
    T_NoR->setEnabled(false);
    T_Adul->setEnabled(false);
    T_Chil->setEnabled(false);
    T_Service->setEnabled(false);
    B_RoomStatus->setEnabled(true);
}

// ================================================================================================
// Clearing and opening
// ================================================================================================

void VL_Booking::Run_Kosong()
{
    T_Day->empty();
    for (QLabel *l : {L_Qty, L_SatuanEks, L_CheckOutEks, L_Hari})
        l->clear();
    T_Remaks->clear();
    T_Name->clear();
    T_Hp->clear();
    T_TypeR->empty();
    T_NoR->empty();
    T_Service->empty();
    for (QLineEdit *e : {T_Cap, T_Adul, T_Chil, T_HargaR, T_BreakPrice, T_TotalR, T_Cari, T_Disc, T_NomDisc, T_Charge})
        e->clear();
    T_Payment->empty();
    T_Bank->empty();
    for (QLineEdit *e : {T_TotNom, T_Bayar, T_Note, T_Balance})
        e->clear();
    for (QLabel *l : {L_BookNo, L_Bookid, L_CustId, L_RoomId, L_RoomAssignId, L_roomtempid, L_Idbreak, L_Hari,
                      L_Qty, L_SatuanEks, L_CheckOutEks, L_IDPayment, L_PHead, L_HCode, L_StatusBayar,
                      L_IdStatus, L_StatusRoom})
        l->clear();
    Db_Room->clearContents();
    Db_Room->setRowCount(1);
    SelectedRow = 0;
    Aktif_AddRoom();
    L_Chose->hide();
    Fr_Chose->hide();
    Ls_CariNo->hide();
}

void VL_Booking::DataRoom_Kosong()
{
    for (QLabel *l : {L_RoomId, L_RoomAssignId, L_roomtempid, L_IdStatus, L_StatusRoom, L_Idbreak})
        l->clear();
    T_TypeR->empty();
    T_NoR->empty();
    T_Service->empty();
    for (QLineEdit *e : {T_Cap, T_Adul, T_Chil, T_HargaR, T_BreakPrice, T_TotalR, T_Cari})
        e->clear();
}

bool VL_Booking::No_Booking()
{
    QSqlDatabase db = Connection::db2();
    // A number this screen claimed for a stay that was left unsaved may be handed out again.
    if (!claimedNumber.isEmpty() && !BookingNumbers::isStored(db, claimedNumber))
        BookingNumbers::release(db, claimedNumber);
    claimedNumber.clear();
    QString error;
    const QString number = BookingNumbers::next(db, &error);
    if (number.isEmpty()) {
        Dialogs::critical(QStringLiteral("No booking number could be drawn: ") + error);
        return false;
    }
    claimedNumber = number;
    L_BookNo->setText(number);
    return true;
}

void VL_Booking::applyDefaultTimes(bool reservation)
{
    const QDateTime now = Clock::now();
    const SqlRows setting = Sql::select(Connection::db2(), QStringLiteral("SELECT * FROM setting "));
    // Without the standard times the stay still opens, at the current moment.
    readOk(setting, QStringLiteral("The standard check-in and check-out times"));
    auto timeOf = [&](const char *column) {
        const QTime t = QTime::fromString(setting.text(QString::fromLatin1(column)).trimmed(), QStringLiteral("HH:mm:ss"));
        return t.isValid() ? QDateTime(now.date(), t) : now;
    };
    const bool found = setting.ok && !setting.isEmpty();
    T_TimeOut->setDateTime(found ? timeOf("checkouttime") : now);
    T_TimeIn->setDateTime(reservation && found ? timeOf("checkintime") : now);
    T_TglIn->setDateTime(now);
    T_TglOut->setDateTime(now);
}

void VL_Booking::Run_Checkin()
{
    Connection::OpenConnection2();
    Run_Kosong();
    if (!No_Booking()) {
        // Without a number the cart has no key: nothing can be added, so the desk goes back.
        returnToDashboard();
        return;
    }
    applyDefaultTimes(false);
    applyFrames(Caption::DirectCheckIn);
    T_TimeIn->setFocus();
}

void VL_Booking::Run_Booked()
{
    Connection::OpenConnection2();
    Run_Kosong();
    if (!No_Booking()) {
        hide();
        mw->vlHeader->enableBar();
        mw->vlHeader->B_Booking_Click();
        return;
    }
    applyDefaultTimes(true);
    applyFrames(Caption::BookingRoom);
    L_StatusBayar->setText(QStringLiteral("Pending"));
    mw->setMode(Caption::BookingRoom);
    T_TglIn->setFocus();
}

void VL_Booking::Run_CheckinList()
{
    applyFrames(Caption::ViewCheckin);
    letWindowRepaint();
    Tampil_RoomCheckinList();
    letWindowRepaint();
    if (!Cari_CheckinList())
        return;
    letWindowRepaint();
    Panggil_Room();
    Payment_Hitung();
    mw->setMode(Caption::ViewCheckin);
}

void VL_Booking::Run_BookingList()
{
    applyFrames(Caption::BookedCheckIn);
    letWindowRepaint();
    Tampil_RoomCheckinList();
    letWindowRepaint();
    if (!Cari_BookingList())
        return;
    letWindowRepaint();
    Panggil_Room();
    Payment_Hitung();
    mw->setMode(Caption::BookedCheckIn);
}

void VL_Booking::Run_UpdateCheckIn()
{
    Connection::OpenConnection2();
    const SqlRows setting = Sql::select(Connection::db2(), QStringLiteral("SELECT * FROM setting "));
    if (!readOk(setting, QStringLiteral("The standard check-out time")) || setting.isEmpty())
        return;
    const QTime standard = QTime::fromString(setting.text(QStringLiteral("checkouttime")).trimmed(),
                                             QStringLiteral("HH:mm:ss"));
    const QDateTime scheduled = checkOutMoment();
    const QDateTime now = Clock::now();
    const qint64 hours = scheduled.isValid() ? truncated(now, true).secsTo(truncated(scheduled, true)) / 3600 : 0;
    const QString timeOut = T_TimeOut->time().toString(QStringLiteral("HH:mm:ss"));
    if (timeOut != standard.toString(QStringLiteral("HH:mm:ss")) || hours <= 1) {
        Dialogs::info(QStringLiteral("Booking No. ") + L_BookNo->text()
                      + QStringLiteral(" can't Update, Select Ekstend Or Check Out"));
        return;
    }
    mw->setMode(Caption::MoveRooms);
    applyFrames(Caption::MoveRooms);
    EditRoom_Aktif();
}

void VL_Booking::Run_UpdateBooking()
{
    mw->setMode(Caption::BookedUpdate);
    applyFrames(Caption::BookedUpdate);
    EditRoom_Aktif();
}

void VL_Booking::Run_EkstendRoom()
{
    mw->setMode(Caption::ExtendRooms);
    applyFrames(Caption::ExtendRooms);
    T_Day->empty();
    L_Qty->clear();
    L_SatuanEks->clear();
    L_CheckOutEks->clear();
    B_AddRoom->hide();
    B_Hapus->hide();
    B_RefRoom->show();
}

void VL_Booking::B_Payment_Click()
{
    mw->setMode(Caption::CheckOut);
    Fr_Payment->setEnabled(true);
    T_Note->setFocus();
    for (QFrame *f : {Fr_BCheckin, Fr_BBooking, Fr_BPrint, Fr_BUpdate, Fr_BCancel, Fr_BSave, Fr_BPayment, Fr_BEkstend})
        f->hide();
}

void VL_Booking::B_Update_Click()
{
    if (isCaption(Caption::ViewCheckin))
        Run_UpdateCheckIn();
    else if (isCaption(Caption::BookedCheckIn))
        Run_UpdateBooking();
}

void VL_Booking::B_Ekstend_Click() { Run_EkstendRoom(); }

// ================================================================================================
// Loading a stored stay
// ================================================================================================

void VL_Booking::stayDataProblem(const QString &databaseError)
{
    if (databaseError.isEmpty())
        Dialogs::info(QStringLiteral("Check In Data Problem"));
    else
        Dialogs::critical(QStringLiteral("The stay could not be read: ") + databaseError);
    mw->vlHeader->enableBar();
    mw->vlHeader->B_Dash_Click();
}

void VL_Booking::loadStayHead(const SqlRows &rows)
{
    L_Bookid->setText(rows.text(QStringLiteral("bookedid")));
    const QDateTime in = DateText::parseDb(rows.value(0, QStringLiteral("checkindate")));
    const QDateTime out = DateText::parseDb(rows.value(0, QStringLiteral("checkoutdate")));
    T_TglIn->setDateTime(in);
    T_TimeIn->setDateTime(in);
    T_TglOut->setDateTime(out);
    T_TimeOut->setDateTime(out);
    Hitung_Hari();
    T_Remaks->setText(rows.text(QStringLiteral("remarks")));
    L_CustId->setText(rows.text(QStringLiteral("cutomerid")));
    T_Name->setText(rows.text(QStringLiteral("firstname")));
    showPickedGuest(L_CustId->text(), T_Name->text(), rows.text(QStringLiteral("cust_phone")));
}

bool VL_Booking::Cari_CheckinList()
{
    Connection::OpenConnection1();
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT * FROM booked_info As A Join booked_details As B On B.bookedid = A.bookedid Join customerinfo As C On "
        " C.customerid = A.cutomerid Join tbl_guestpayments As D On D.bookedid = A.bookedid Join payment_method As E On "
        " E.payment_method = B.payment_method where A.booking_number = ? And A.bookingstatus ='4' "
        " ORDER BY A.bookedid ASC"), {L_BookNo->text()});
    if (!rows.ok || rows.isEmpty()) {
        stayDataProblem(rows.ok ? QString() : rows.error);
        return false;
    }
    loadStayHead(rows);
    T_NomDisc->setText(FormatCurrencyIDR(rows.text(QStringLiteral("discountamount")).toDouble()));
    T_TotNom->setText(FormatCurrencyIDR(rows.text(QStringLiteral("total_price")).toDouble()));
    T_Bayar->setText(FormatCurrencyIDR(rows.text(QStringLiteral("paid_amount")).toDouble()));
    T_Note->setText(rows.text(QStringLiteral("advance_remarks")));
    T_Payment->setOnly(rows.text(QStringLiteral("paymenttype")));
    L_IDPayment->setText(rows.text(QStringLiteral("payment_method_id")));
    const QString mode = L_IDPayment->text();
    if (mode == QLatin1String("2")) {
        L_Chose->show();
        Fr_Chose->show();
        T_Bank->setOnly(rows.text(QStringLiteral("details")));
        L_PHead->setText(kBankHead);
        const SqlRows head = Sql::select(Connection::db1(), QStringLiteral(
            "SELECT HeadCode FROM acc_coa where PHeadName = ? And HeadName = ? ORDER BY HeadCode ASC"),
            {L_PHead->text(), T_Bank->currentText()});
        if (readOk(head, QStringLiteral("The bank account")) && !head.isEmpty())
            L_HCode->setText(head.text(QStringLiteral("HeadCode")));
    } else if (mode == QLatin1String("3")) {
        T_Bank->empty();
        L_Chose->hide();
        Fr_Chose->hide();
    } else if (mode == QLatin1String("1")) {
        L_PHead->setText(kCashHead);
        T_Bank->empty();
        L_Chose->hide();
        Fr_Chose->hide();
        Cari_COA();
    }
    // The balance was cleared by the caller, so the stay reads "Pending" until recalculated.
    L_StatusBayar->setText(MoneyToNumberText(T_Balance->text()) < QLatin1String("0") ? QStringLiteral("Pending")
                                                                                      : QStringLiteral("Success"));
    return true;
}

bool VL_Booking::Cari_BookingList()
{
    Connection::OpenConnection1();
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT * FROM booked_info As A Join booked_details As B On B.bookedid = A.bookedid Join customerinfo As C On "
        " C.customerid = A.cutomerid where A.booking_number = ? And A.bookingstatus ='0' "
        "ORDER BY A.bookedid ASC"), {L_BookNo->text()});
    if (!rows.ok || rows.isEmpty()) {
        stayDataProblem(rows.ok ? QString() : rows.error);
        return false;
    }
    loadStayHead(rows);
    T_NomDisc->setText(FormatCurrencyIDR(0));
    T_TotNom->setText(FormatCurrencyIDR(rows.text(QStringLiteral("total_price")).toDouble()));
    T_Bayar->setText(FormatCurrencyIDR(rows.text(QStringLiteral("paid_amount")).toDouble()));
    T_Note->setText(rows.text(QStringLiteral("advance_remarks")));
    T_Payment->empty();
    L_StatusBayar->setText(MoneyToNumberText(T_Balance->text()) < QLatin1String("0") ? QStringLiteral("Pending")
                                                                                      : QStringLiteral("Success"));
    return true;
}

// ================================================================================================
// Guest look-up
// ================================================================================================

void VL_Booking::placeGuestList()
{
    const QPoint at = T_Hp->mapTo(mainFrame(), QPoint(0, T_Hp->height() + 2));
    const int width = qMax(T_Hp->width() + B_Cari->width() + 6, 300);
    Ls_CariNo->setGeometry(at.x(), at.y(), width, 170);
    Ls_CariNo->raise();
}

void VL_Booking::T_Hp_TextChanged()
{
    // isModified() tells the clerk's typing from a number the program put in (setText clears it).
    const int pause = GuestLookup::typingPause();
    if (T_Hp->isModified() && pause > 0 && !T_Hp->text().isEmpty()) {
        guestSearchPause->start(pause);
        return;
    }
    guestSearchPause->stop();
    T_Hp_Change();
}

void VL_Booking::T_Hp_Change()
{
    guestSearchPause->stop();
    if (T_Hp->text().isEmpty()) {
        Ls_CariNo->hide();
        return;
    }
    Connection::OpenConnection1();
    const SqlRows rows = GuestLookup::byPhone(Connection::db1(), T_Hp->text());
    if (!readOk(rows, QStringLiteral("The guests")))
        return;
    if (rows.isEmpty()) {
        Ls_CariNo->clear();
        Ls_CariNo->hide();
        return;
    }
    Ls_CariNo->setUpdatesEnabled(false);
    Ls_CariNo->blockSignals(true);
    Ls_CariNo->clear();
    Ls_CariNo->setSortingEnabled(true);
    const int listed = qMin(rows.size(), GuestLookup::shown);
    for (int r = 0; r < listed; ++r) {
        auto *item = new QListWidgetItem(rows.text(r, QStringLiteral("firstname")) + QStringLiteral(" - ")
                                         + rows.text(r, QStringLiteral("cust_phone")));
        item->setData(Qt::UserRole, rows.value(r, QStringLiteral("customerid")).toLongLong());
        Ls_CariNo->addItem(item);
    }
    if (rows.size() > listed) {
        // Not a guest: it can not be picked, and it stays below the names.
        Ls_CariNo->setSortingEnabled(false);
        auto *more = new QListWidgetItem(QStringLiteral("\u2026 more guests match: type more digits"));
        more->setFlags(Qt::NoItemFlags);
        more->setForeground(QColor(110, 110, 110));
        Ls_CariNo->addItem(more);
    }
    Ls_CariNo->blockSignals(false);
    Ls_CariNo->setUpdatesEnabled(true);
    placeGuestList();
    Ls_CariNo->show();
}

void VL_Booking::showPickedGuest(const QString &customerId, const QString &name, const QString &phone)
{
    guestSearchPause->stop();
    {
        // The guest is known by key: searching its number again would read the whole phone index
        // for a long number and end in the same hidden list.
        const QSignalBlocker quiet(T_Hp);
        T_Hp->setText(phone);
    }
    Ls_CariNo->blockSignals(true);
    Ls_CariNo->clear();
    auto *item = new QListWidgetItem(name + QStringLiteral(" - ") + phone);
    item->setData(Qt::UserRole, customerId.toLongLong());
    Ls_CariNo->addItem(item);
    Ls_CariNo->setCurrentRow(-1);
    Ls_CariNo->blockSignals(false);
    Ls_CariNo->hide();
}

void VL_Booking::Ls_CariNo_Click()
{
    QListWidgetItem *item = Ls_CariNo->currentItem();
    if (item && item->isSelected())
        L_CustId->setText(QString::number(item->data(Qt::UserRole).toLongLong()));
}

void VL_Booking::Ls_CariNo_DblClick()
{
    QListWidgetItem *item = Ls_CariNo->currentItem();
    if (!item || !item->isSelected())
        return;
    Ls_CariNo_Click();
    Cari_Customer();
}

void VL_Booking::B_Cari_Click()
{
    // Enter right after typing acts on the list of what was typed, as if the pause had passed.
    if (guestSearchPause->isActive())
        T_Hp_Change();
    if (T_Hp->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Mobile No. Can't be Empty"));
        T_Hp->setFocus();
        return;
    }
    if (!L_CustId->text().isEmpty()) {
        Ls_CariNo_DblClick();
        return;
    }
    Dialogs::info(QStringLiteral("Select Customer"));
    Ls_CariNo->setFocus();
}

void VL_Booking::Cari_Customer()
{
    Connection::OpenConnection1();
    QSqlDatabase db = Connection::db1();
    const SqlRows guest = Sql::select(db, QStringLiteral(
        "select * from customerinfo where customerid = ? ORDER BY customerid ASC"), {L_CustId->text()});
    if (!readOk(guest, QStringLiteral("The guest")))
        return;
    if (guest.isEmpty()) {
        Dialogs::info(QStringLiteral("Data Customers Problem"));
        Ls_CariNo->show();
        return;
    }
    const SqlRows open = Sql::select(db, QStringLiteral(
        "select * from booked_info where cutomerid = ? and (bookingstatus ='0' or bookingstatus ='4') "
        "ORDER BY cutomerid ASC"), {L_CustId->text()});
    if (!readOk(open, QStringLiteral("The guest's bookings")))
        return;
    if (!open.isEmpty()) {
        Dialogs::info(open.text(QStringLiteral("bookingstatus")) == BookingStatus::Reserved
                          ? QStringLiteral("Customer Ready to Booking List")
                          : QStringLiteral("Customer Ready to Check In"));
    }
    T_Name->setText(guest.text(QStringLiteral("firstname")));
    showPickedGuest(guest.text(QStringLiteral("customerid")), T_Name->text(), guest.text(QStringLiteral("cust_phone")));
    Fr_Room->show();
    T_TypeR->setFocus();
}

void VL_Booking::B_AddCust_Click()
{
    if (isCaption(Caption::DirectCheckIn))
        AddCust_Checkin();
    else if (isCaption(Caption::BookingRoom))
        AddCust_Booking();
}

void VL_Booking::AddCust_Checkin()
{
    emit newGuestWanted();
    hide();
    mw->setMode(Caption::DirectCheckInNewCustomer);
}

void VL_Booking::AddCust_Booking()
{
    emit newGuestWanted();
    hide();
    mw->setMode(Caption::BookingRoomNewCustomer);
}

// ================================================================================================
// Dates and extension inputs
// ================================================================================================

QDateTime VL_Booking::checkInMoment() const
{
    return DateText::parseDb(DateText::dbDate(T_TglIn->date()) + QLatin1Char(' ')
                             + T_TimeIn->time().toString(QStringLiteral("HH:mm:ss")));
}

QDateTime VL_Booking::checkOutMoment() const
{
    return DateText::parseDb(DateText::dbDate(T_TglOut->date()) + QLatin1Char(' ')
                             + T_TimeOut->time().toString(QStringLiteral("HH:mm:ss")));
}

void VL_Booking::B_Ref_Click()
{
    if (isCaption(Caption::DirectCheckIn) || isCaption(Caption::BookingRoom))
        Ref_Checkin();
    else if (isCaption(Caption::ExtendRooms))
        Ref_Ekstend();
}

void VL_Booking::Ref_Checkin() { Hitung_Hari(); }

void VL_Booking::Hitung_Hari()
{
    for (const QDateTimeEdit *p : {T_TglIn, T_TimeIn, T_TglOut, T_TimeOut}) {
        if (!p->dateTime().isValid()) {
            Dialogs::exclamation(QStringLiteral("Silakan isi semua kolom tanggal dan waktu!"));
            return;
        }
    }
    const QDateTime in = checkInMoment();
    const QDateTime out = checkOutMoment();
    if (!in.isValid() || !out.isValid()) {
        Dialogs::exclamation(QStringLiteral("Format Date Time not Valid!"));
        return;
    }
    const qint64 minutes = truncated(in, false).secsTo(truncated(out, false)) / 60;
    if (minutes > 0) {
        const qint64 nights = (minutes + 1439) / 1440;
        L_Hari->setText(QString::number(nights));
        Fr_Cust->show();
        return;
    }
    Dialogs::exclamation(QStringLiteral("Date Check Out not Valid!"));
    L_Hari->clear();
    T_TglOut->setFocus();
    Fr_Cust->hide();
}

void VL_Booking::T_Day_DropDown()
{
    T_Day->clear();
    T_Day->addItem(QStringLiteral("Days"));
    T_Day->addItem(QStringLiteral("Hours"));
    T_Day->setCurrentIndex(-1);
}

void VL_Booking::T_Day_Click()
{
    L_SatuanEks->setText(T_Day->currentText());
    L_Qty->setText(QStringLiteral("1"));
    Sel_Eks->setRange(1, 100);
    Sel_Eks->setValue(1);
}

void VL_Booking::Sel_Eks_Change() { L_Qty->setText(QString::number(Sel_Eks->value())); }

void VL_Booking::Ref_Ekstend()
{
    const QDateTime base = checkOutMoment();
    if (T_Day->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Select Addition Ekstend First"));
        T_Day->setFocus();
        return;
    }
    const int qty = L_Qty->text().toInt();
    QDateTime newCheckOut;
    if (T_Day->currentText() != QLatin1String("Hours")) {
        newCheckOut = T_TglOut->dateTime().addDays(qty);
        Fr_Room->setEnabled(true);
        T_TypeR->setFocus();
    } else {
        newCheckOut = base.addSecs(qint64(qty) * 3600);
        Fr_Room->setEnabled(false);
    }
    L_CheckOutEks->setText(DateText::gridDateTime(newCheckOut));
    Fr_RoomCheckin->setEnabled(true);
    Fr_Checkindetail->setEnabled(false);
    DataRoom_Kosong();
}

// ================================================================================================
// Room type, room and breakfast
// ================================================================================================

// Refills a drop-down list from rows: the shown text and the key of each item, nothing chosen.
static void fillList(QComboBox *list, const SqlRows &rows, const QString &textColumn, const QString &keyColumn)
{
    list->clear();
    for (int r = 0; r < rows.size(); ++r)
        list->addItem(rows.text(r, textColumn), rows.value(r, keyColumn));
    list->setCurrentIndex(-1);
}

void VL_Booking::T_TypeR_DropDown()
{
    Connection::OpenConnection1();
    const SqlRows rows = Sql::select(Connection::db1(),
                                     QStringLiteral("SELECT roomid, roomtype FROM roomdetails ORDER BY roomid ASC"));
    if (!readOk(rows, QStringLiteral("The room types")))
        return;
    fillList(T_TypeR, rows, QStringLiteral("roomtype"), QStringLiteral("roomid"));
}

void VL_Booking::T_TypeR_Click()
{
    L_RoomId->setText(T_TypeR->currentData().toString());
    T_NoR->empty();
}

void VL_Booking::T_NoR_DropDown()
{
    Connection::OpenConnection1();
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT roomassignid, roomno FROM tbl_roomnofloorassign where roomid = ? And status = '1' "
        "ORDER BY roomassignid ASC"), {L_RoomId->text()});
    if (!readOk(rows, QStringLiteral("The ready rooms")))
        return;
    if (!isCaption(Caption::MoveRooms)) {
        T_Service->empty();
        L_Idbreak->clear();
    }
    fillList(T_NoR, rows, QStringLiteral("roomno"), QStringLiteral("roomassignid"));
}

void VL_Booking::T_NoR_Click()
{
    L_RoomAssignId->setText(T_NoR->currentData().toString());
    Cari_Kapasitas();
}

void VL_Booking::Cari_Kapasitas()
{
    Connection::OpenConnection1();
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT capacity, rate As Rate FROM roomdetails where roomid = ? ORDER BY roomid ASC"), {L_RoomId->text()});
    if (!readOk(rows, QStringLiteral("The room type")) || rows.isEmpty())
        return;
    T_Cap->setText(rows.text(QStringLiteral("capacity")));
    T_Adul->setText(rows.text(QStringLiteral("capacity")));
    T_Chil->setText(QStringLiteral("0"));
    T_HargaR->setText(FormatCurrencyIDR(rows.text(QStringLiteral("Rate")).toDouble()));
}

void VL_Booking::B_RoomStatus_Click()
{
    if (T_TypeR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Choose Room Type First"));
        T_TypeR->setFocus();
        return;
    }
    hide();
    Buka_StatusRoom(mw->caption());
}

void VL_Booking::Buka_StatusRoom(const QString &caption)
{
    mw->setWindowTitle(Caption::roomStatusCaptionFor(caption));
    emit roomPickWanted(T_TypeR->currentText(), L_RoomId->text());
}

// ================================================================================================
// Hand-overs from other screens
// ================================================================================================

void VL_Booking::openCheckin(const QString &bookingNo)
{
    mw->bringToFront(this);
    Run_Kosong();
    L_BookNo->setText(bookingNo);
    Run_CheckinList();
}

void VL_Booking::openBooking(const QString &bookingNo)
{
    mw->bringToFront(this);
    Run_Kosong();
    L_BookNo->setText(bookingNo);
    Run_BookingList();
}

void VL_Booking::startBooking()
{
    mw->bringToFront(this);
    Run_Booked();
}

void VL_Booking::takeRegisteredGuest(const QString &customerId, const QString &name, const QString &phone)
{
    mw->bringToFront(this);
    L_CustId->setText(customerId);
    T_Name->setText(name);
    showPickedGuest(customerId, T_Name->text(), phone);
    Fr_Room->show();
    T_TypeR->setFocus();
}

void VL_Booking::resumeAfterRegistration()
{
    mw->bringToFront(this);
    setEnabled(true);
}

void VL_Booking::takePickedRoom(const QString &roomNo, const QString &roomAssignId)
{
    mw->bringToFront(this);
    T_NoR->setOnly(roomNo, roomAssignId);
    L_RoomAssignId->setText(roomAssignId);
    Cari_Kapasitas();
}

void VL_Booking::returnFromBoard() { mw->bringToFront(this); }

void VL_Booking::focusService() { T_Service->setFocus(); }

void VL_Booking::T_Service_DropDown()
{
    Connection::OpenConnection1();
    const SqlRows rows = Sql::select(Connection::db1(),
                                     QStringLiteral("SELECT idbreak , namapaket FROM break_price ORDER BY idbreak ASC"));
    if (!readOk(rows, QStringLiteral("The breakfast packages")))
        return;
    fillList(T_Service, rows, QStringLiteral("namapaket"), QStringLiteral("idbreak"));
}

void VL_Booking::T_Service_Click()
{
    L_Idbreak->setText(T_Service->currentData().toString());
    Connection::OpenConnection1();
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT * FROM break_price where idbreak = ? ORDER BY idbreak ASC"), {L_Idbreak->text()});
    if (readOk(rows, QStringLiteral("The breakfast package")) && !rows.isEmpty())
        T_BreakPrice->setText(FormatCurrencyIDR(rows.text(QStringLiteral("Harga")).toDouble()));
}

// ================================================================================================
// Pricing a room line
// ================================================================================================

void VL_Booking::B_RefRoom_Click()
{
    if (isCaption(Caption::DirectCheckIn) || isCaption(Caption::BookingRoom))
        RefRoom_Checkin();
    else if (isCaption(Caption::BookedUpdate))
        RefRoomUpdate_Booking();
    else if (isCaption(Caption::BookedUpdateEditRoom))
        RefMoveRoom_Booking();
    else if (isCaption(Caption::MoveRooms))
        RefMoveRoom_Checkin();
    else if (isCaption(Caption::ExtendRooms))
        RefRoom_Ekstend();
}

bool VL_Booking::roomInputsPresent()
{
    if (T_TypeR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Room Type Can't be Empty"));
        T_TypeR->setFocus();
        B_AddRoom->hide();
        return false;
    }
    if (T_NoR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Room Number Can't be Empty"));
        T_NoR->setFocus();
        B_AddRoom->hide();
        return false;
    }
    return true;
}

bool VL_Booking::priceRoomLine()
{
    if (!roomInputsPresent())
        return false;
    const double nights = L_Hari->text().toDouble();
    const double rate = moneyValue(T_HargaR);
    if (!T_Service->currentText().isEmpty()) {
        const double breakfast = moneyValue(T_BreakPrice);
        T_TotalR->setText(FormatCurrencyIDR(rate * nights + nights * breakfast));
        return true;
    }
    if (!Dialogs::question(QStringLiteral("Are you Sure Customer Check In without Breakfast??"))) {
        B_AddRoom->hide();
        T_Service->setFocus();
        return false;
    }
    L_Idbreak->setText(QStringLiteral("0"));
    T_BreakPrice->clear();
    T_TotalR->setText(FormatCurrencyIDR(nights * rate));
    return true;
}

void VL_Booking::RefRoom_Checkin()
{
    if (priceRoomLine())
        B_AddRoom->show();
}

void VL_Booking::RefRoomUpdate_Booking() { RefRoom_Checkin(); }

void VL_Booking::RefMoveRoom_Booking()
{
    if (!priceRoomLine())
        return;
    B_AddRoom->hide();
    Ref_BookingUpdateRun();
}

void VL_Booking::RefRoom_Ekstend()
{
    Connection::OpenConnection2();
    if (!roomInputsPresent())
        return;
    const double qty = L_Qty->text().toDouble();
    const double rate = moneyValue(T_HargaR);
    const double breakfast = moneyValue(T_BreakPrice);
    const SqlRows line = Sql::select(Connection::db2(), QStringLiteral(
        "select * from booked_temp where bookedid = ? And raid = ? ORDER BY booktempid ASC"),
        {L_BookNo->text(), L_RoomAssignId->text()});
    // Unread, a stored line would be priced as a room new to the stay.
    if (!readOk(line, QStringLiteral("The room line"))) {
        B_AddRoom->hide();
        return;
    }
    const bool stored = !line.isEmpty();
    const double existing = stored ? line.text(QStringLiteral("total_price")).toDouble() : 0.0;
    if (stored)
        B_AddRoom->hide();
    const bool byHours = L_SatuanEks->text() == QLatin1String("Hours");
    const bool withBreakfast = !T_Service->currentText().isEmpty();

    if (byHours) {
        T_TotalR->setText(FormatCurrencyIDR(existing + qty * kHourlyExtension));
        RefRoomEks_Update();
        return;
    }
    if (withBreakfast) {
        T_TotalR->setText(FormatCurrencyIDR(qty * breakfast + rate * qty + existing));
        if (stored) {
            B_AddRoom->hide();
            RefRoomEks_Update();
        } else {
            B_AddRoom->show();
        }
        return;
    }
    if (stored && line.text(QStringLiteral("idbreak")) == QLatin1String("0")) {
        L_Idbreak->setText(QStringLiteral("0"));
        T_BreakPrice->clear();
        T_TotalR->setText(FormatCurrencyIDR(existing + rate * qty));
        RefRoomEks_Update();
        B_AddRoom->hide();
        return;
    }
    if (!Dialogs::question(QStringLiteral("Are you Sure Customer Ekstend without Breakfast??"))) {
        B_AddRoom->hide();
        T_Service->setFocus();
        return;
    }
    L_Idbreak->setText(QStringLiteral("0"));
    T_BreakPrice->clear();
    T_TotalR->setText(FormatCurrencyIDR(rate * qty));
    B_AddRoom->show();
}

// The layout of the stay screen: its six frames, the cart grid, the finishing buttons, the
// validators and tab order, the wiring of every control to its handler, and the key filter of
// the number boxes.
#include "data/status.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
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

// Makes an invisible label that keeps a value the clerk never sees. L_CustId, for example, keeps
// the picked guest's id for B_Cari_Click and Cari_Customer. Its object name matches the member's
// name.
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
    // muted is a dynamic property a style sheet can select with [muted="true"]. The sheet set in
    // buildLayout has no rule for it.
    l->setProperty("muted", true);
    return l;
}

// money right-aligns the figures. locked makes the box read-only, drops it from focus and tabbing,
// and gives it the grey [locked="true"] background from buildLayout's sheet.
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
    // The box keeps room for at least 8 characters and does not grow to fit its longest item, so a
    // long room type cannot widen the frame.
    d->setMinimumContentsLength(8);
    d->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return d;
}

QDateTimeEdit *picker(const char *name, const QString &format, bool calendar, QWidget *parent)
{
    auto *p = new QDateTimeEdit(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setDisplayFormat(format);
    // Only date pickers get a calendar popup. Time pickers lose their step buttons below.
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
    // The icon name maps to the resource ":/icons/<name>.svg". A null name leaves the button
    // without an icon.
    if (icon)
        b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))));
    b->setCursor(Qt::PointingHandCursor);
    // Enter is handled by the event filter, so no button is made to react to it as an
    // auto-default.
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

// ================================================================================================
// Layout
// ================================================================================================

void VL_Booking::buildLayout()
{
    // Everything is built on the main frame. placeGuestList maps into the same frame to float the
    // guest list.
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

    // The outer grid has two rows and three columns. Row 0 holds the dates and guest stacked, then
    // the room frame, then payment. Row 1 holds the cart across the first two columns, with the
    // action buttons in the third.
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
        // The booking number can be selected with the mouse and copied, but not edited.
        L_BookNo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // L_Bookid never shows. It only keeps the stored booking's id next to the visible number.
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

        // The extend-stay strip sits inside the dates frame, on grid row 5 across all three
        // columns. Its own grid puts the unit and count on row 0 and the new check-out on row 1.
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
        // The extension count is never 0 and never more than 100, so a value read from Sel_Eks is
        // always at least 1.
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
        // The date column gets three parts of the spare width and the time column two.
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
        // The name is disabled as well as locked. It is filled only from a loaded guest, through
        // Cari_Customer or takeRegisteredGuest.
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
    // The stretch keeps the two frames at the top of the left column when row 0 is taller than
    // they are.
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
        // People counts are right-aligned like money but take no money text. Their validator is
        // set near the end of buildLayout.
        for (QLineEdit *n : {T_Cap, T_Adul, T_Chil})
            n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Rate, breakfast price and total are locked: the clerk does not type them.
        T_HargaR = textBox("T_HargaR", Fr_Room, true, true);
        T_Service = dropDown("T_Service", Fr_Room);
        T_BreakPrice = textBox("T_BreakPrice", Fr_Room, true, true);
        T_TotalR = textBox("T_TotalR", Fr_Room, true, true);
        B_RefRoom = button("B_RefRoom", QStringLiteral("Price Room"), "refresh", Fr_Room);
        B_AddRoom = button("B_AddRoom", QStringLiteral("Add Room"), "add-light", Fr_Room);
        B_AddRoom->setProperty("primary", true);
        // These five hidden labels keep the room, assignment, temporary room, breakfast and status
        // ids of the room being entered.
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
        // Row 9 is empty and takes any extra height, so the inputs stay packed at the top.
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
        // Each call puts a caption in column 0 and the widget across columns 1 and 2, then moves
        // to the next row. row is captured by reference, so the rows placed by hand in between
        // advance it too. The 118 px minimum lines the captions up.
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
        // The bank chooser takes a whole row with its own 118 px label, so it lines up with the
        // captions. It starts hidden.
        g->addWidget(Fr_Chose, row++, 0, 1, 3);
        add(QStringLiteral("Paid Amount"), T_Bayar);
        add(QStringLiteral("Balance Amount"), T_Balance);
        g->addWidget(caption(QStringLiteral("Payment Status"), Fr_Payment), row, 0);
        g->addWidget(L_StatusBayar, row, 1);
        g->addWidget(B_RefPayment, row++, 2);
        g->setColumnStretch(1, 1);
        // The row after the status line stretches, so the payment rows stay at the top.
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

        // The cart starts with one row and six columns. The sixth has no header and is hidden: its
        // cells are kept but never shown.
        Db_Room = new QTableWidget(1, 6, Fr_RoomCheckin);
        Db_Room->setObjectName(QStringLiteral("Db_Room"));
        Db_Room->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Description"),
                                            QStringLiteral("Room No."), QStringLiteral("Rent"),
                                            QStringLiteral("Check Out"), QString()});
        Db_Room->verticalHeader()->hide();
        // The row height and the five visible column widths all go through twips. The widths in
        // the array add up to 8000.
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
        // Room for six rows plus 32 px for the header, matching the "Show 6 Entries" title. If
        // twips(500) were 33 px, the minimum would be 6 × 33 + 32 = 230 px.
        Db_Room->setMinimumHeight(twips(500) * 6 + 32);
        v->addWidget(Db_Room, 1);
    }

    // ---- finishing buttons --------------------------------------------------------------------
    auto *actions = new QVBoxLayout;
    actions->setSpacing(6);
    // Each finishing button sits alone in its own frame, so showing or hiding the frame shows or
    // hides the button. The frame and button members are filled through the reference parameters.
    auto finishing = [&](const char *frameName, QFrame *&frame, const char *buttonName, QPushButton *&b,
                         const QString &text, const char *icon, bool danger = false) {
        frame = new QFrame(main);
        frame->setObjectName(QString::fromLatin1(frameName));
        auto *l = new QHBoxLayout(frame);
        l->setContentsMargins(0, 0, 0, 0);
        b = button(buttonName, text, icon, frame);
        // A button is styled either as dangerous or as primary, never both.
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
    // In button text "&&" shows a single "&", because a single "&" marks the next letter as the
    // button's shortcut.
    finishing("Fr_BPrint", Fr_BPrint, "B_Cetak", B_Cetak, QStringLiteral("Card && Invoice"), "print-light");
    finishing("Fr_BCancel", Fr_BCancel, "B_Cancel", B_Cancel, QStringLiteral("Cancel Booking"), "cancel-light", true);
    // Why the finishing buttons are off while another desk has the stay open.
    L_Hold = new QLabel(main);
    L_Hold->setObjectName(QStringLiteral("L_Hold"));
    L_Hold->setWordWrap(true);
    L_Hold->hide();
    actions->addWidget(L_Hold);
    actions->addStretch();
    auto *closeRow = new QHBoxLayout;
    closeRow->setSpacing(6);
    // Delete Room and Close sit outside the framed buttons, on a row of their own at the bottom of
    // the action column.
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
    // The column stretches add up to 100, so they work as percentages of the spare width: 31, 33
    // and 36.
    grid->setColumnStretch(0, 31);
    grid->setColumnStretch(1, 33);
    grid->setColumnStretch(2, 36);
    // Only the cart row stretches, so extra height goes to the grid of rooms.
    grid->setRowStretch(1, 1);

    // The guest search list floats over the frames below the mobile number box.
    Ls_CariNo = new QListWidget(main);
    Ls_CariNo->setObjectName(QStringLiteral("Ls_CariNo"));
    Ls_CariNo->setSortingEnabled(true);
    Ls_CariNo->hide();

    // Every frame buttonFrames returns is hidden here, along with Delete Room, Add Room and the
    // bank chooser. These stay hidden until something else shows them.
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
    // Up to three ASCII digits, or nothing. A paste of "12a" or "1234" is refused whole.
    for (QLineEdit *n : {T_Adul, T_Chil})
        n->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), n));
    // The money pattern lets a box take back text the screen wrote into it. "Rp 1,250,000.00"
    // matches as the prefix "Rp ", digits and commas, then ".00". "-5" and an empty box also
    // match.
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
    // Chaining each pair sets the whole order. Ls_CariNo falls between the number box and the
    // search button, so Tab reaches the guest list right after typing.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void VL_Booking::wireHandlers()
{
    // Key presses are filtered for T_Hp, T_Adul, T_Chil, T_Charge and the guest list. FocusIn is
    // used for T_Note, T_Charge and T_Bayar.
    for (QObject *o : {static_cast<QObject *>(T_Hp), static_cast<QObject *>(T_Adul), static_cast<QObject *>(T_Chil),
                       static_cast<QObject *>(T_Charge), static_cast<QObject *>(T_Note),
                       static_cast<QObject *>(T_Bayar), static_cast<QObject *>(Ls_CariNo)})
        o->installEventFilter(this);
    // The filter sits on the viewport, not the table, so it sees the Resize of the area the
    // columns must fill.
    Db_Room->viewport()->installEventFilter(this);

    connect(B_Ref, &QPushButton::clicked, this, &VL_Booking::B_Ref_Click);
    connect(T_Day, &DropDown::dropDown, this, &VL_Booking::T_Day_DropDown);
    // activated fires only when the clerk picks an item, not when the program sets the index. So
    // filling a box never runs its Click handler.
    connect(T_Day, &QComboBox::activated, this, &VL_Booking::T_Day_Click);
    connect(Sel_Eks, &QSpinBox::valueChanged, this, &VL_Booking::Sel_Eks_Change);

    // The pause timer is created before textChanged is connected. T_Hp_TextChanged always finds
    // it, because the box can reach that handler only after this point.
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
    // The column is dropped: the handlers need only the row.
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
    // isDigit also accepts digits from other scripts, such as Arabic-Indic ones. The check below
    // code 128 keeps only 0 to 9.
    if (c.isDigit() && c.unicode() < 128)
        return true;
    // Backspace, carriage return and line feed can arrive as text, and are let through as editing
    // keys.
    if (c == QChar(8) || c == QChar(13) || c == QChar(10))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return true;
    // Other control characters (Ctrl shortcuts) pass; a printable character is dropped.
    return !c.isPrint();
}

bool VL_Booking::eventFilter(QObject *watched, QEvent *event)
{
    // The order of checks matters. Enter in the list loads the guest first. Enter in T_Hp passes
    // the numeric check, because it is treated as a control key, and then runs the search button.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == Ls_CariNo && enter) {
            Ls_CariNo_DblClick();
            return true;
        }
        // Returning true swallows the key, so the box never sees it.
        if ((watched == T_Hp || watched == T_Adul || watched == T_Chil || watched == T_Charge)
            && !isNumericKey(key))
            return true;
        if (watched == T_Hp && enter) {
            B_Cari_Click();
            return true;
        }
        // Down while the pause is still running searches at once, so the list reflects the digits
        // just typed before focus moves into it.
        if (watched == T_Hp && key->key() == Qt::Key_Down && guestSearchPause->isActive())
            T_Hp_Change();
        if (watched == T_Hp && key->key() == Qt::Key_Down && Ls_CariNo->isVisible()) {
            Ls_CariNo->setFocus();
            // With the list's default single selection, making row 0 current also selects it.
            // Ls_CariNo_Click then puts the first guest's id in L_CustId.
            if (Ls_CariNo->currentRow() < 0 && Ls_CariNo->count() > 0)
                Ls_CariNo->setCurrentRow(0);
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == Db_Room->viewport()) {
        // Called on every resize of the cart's viewport, including the first show.
        Aktif_AddRoom();   // the columns follow the grid's width
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == T_Note)
            T_Note_GotFocus();
        else if (watched == T_Charge)
            T_Charge_GotFocus();
        else if (watched == T_Bayar)
            T_Bayar_GotFocus();
    }
    // Events not swallowed above go on to the base screen's filter.
    return ChildScreen::eventFilter(watched, event);
}

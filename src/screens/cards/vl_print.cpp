/*
 * Runs the key-card encoder screen: it owns the EncoderLink, sends it READ and WRITE: commands,
 * and handles each reply in MSComm1_OnComm. A reply is either one of the encoder's fixed messages
 * or a card code, which goes into T_CdCard; that box's change handler looks up the door the card
 * opens. A stay's rooms are listed page by page through a PagedGrid on Db_Room. Double-clicking a
 * room once a card has been read fills hidden working boxes with the lock template, the check-out
 * day code and the card code, and reveals Write and Erase. Writing builds the payload from those
 * boxes, checks it, sends it and stores the card code for the room. The screen is used in two
 * ways: from the bar to read a card (no room list), and from a stay through showStay.
 */
#include "cards/vl_print.h"
#include "data/failure.h"
#include "app/velmora.h"
#include "app/style.h"
#include "app/vl_header.h"
#include "cards/readerstore.h"
#include "cards/registrationcardstore.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "common/pagedgrid.h"
#include "lists/listqueries.h"
#include "data/programfolder.h"
#include "data/status.h"
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QVBoxLayout>

namespace {

// One column of the room list: its header text and its designed width in twips.
struct RoomColumn {
    const char *header;
    int twips;
};
// The seven columns, in the order of the cells Panggil_Room builds; the last one, with an empty
// header and zero width, carries the line key and is hidden by setupRoomGrid.
const RoomColumn kRoomColumns[7] = {
    {"No", 400}, {"Description", 3000}, {"Room No.", 1000}, {"Adult", 800},
    {"Children", 800}, {"Rent", 1900}, {"", 0},
};
// The designed widths, scaled to this screen's wider frame.
constexpr double kRoomWidthScale = 1.7;

// The paged grid that drives Db_Room, a child of the grid it drives.
PagedGrid *roomGrid(QTableWidget *table)
{
    // Finds the PagedGrid that buildRoomList creates with Db_Room as its parent; every caller
    // dereferences the result, so that grid must exist.
    return table->findChild<PagedGrid *>(QString(), Qt::FindDirectChildrenOnly);
}

// Lets the window repaint between the steps of a card write without taking a second click.
void letScreenCatchUp()
{
    // User input is excluded, so the window can repaint while a click made in the meantime is not
    // handled until later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}

VL_Print::VL_Print(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Print"), QStringLiteral("Fr_Resev"), 1340, parent)
{
    // The link is made and wired before the controls, so no reply can arrive at a screen without
    // its boxes.
    link = new EncoderLink(this);
    connect(link, &EncoderLink::received, this, &VL_Print::MSComm1_OnComm);
    buildControls();
    // The main window makes the bar before this screen, so the bar's status button exists here;
    // clicking it reconfigures the encoder port.
    if (mw && mw->vlHeader)
        connect(mw->vlHeader->L_StatusReader, &QPushButton::clicked, this, &VL_Print::ConfigureSerialPort);
    // The encoder link is set up once at start-up and stays for the whole run; the main window
    // does it right after making this screen, once the login screen hears of its status.
}

QWidget *VL_Print::buildDetails()
{
    auto label = [](const QString &text, QWidget *parent) {
        auto *l = new QLabel(text, parent);
        l->setProperty("muted", true);
        return l;
    };
    auto value = [](const char *name, QWidget *parent) {
        auto *l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Values stay selectable so a clerk can copy a booking number or name.
        l->setMinimumWidth(160);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // Each card button says what it does: these are rare, weighty actions a clerk must not
    // guess at from an icon.
    auto button = [](const char *name, const char *icon, const QString &text, const QString &tip, QWidget *parent) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))));
        b->setIconSize(QSize(22, 22));
        b->setToolTip(tip);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumSize(48, 40);
        return b;
    };

    FR_Details = new QFrame(mainFrame());
    FR_Details->setObjectName(QStringLiteral("FR_Details"));
    FR_Details->setProperty("card", true);

    L_Book = value("L_Book", FR_Details);
    L_Name = value("L_Name", FR_Details);
    L_Checkin = value("L_Checkin", FR_Details);
    L_Checkout = value("L_Checkout", FR_Details);
    L_Total = value("L_Total", FR_Details);
    L_IDCard = value("L_IDCard", FR_Details);
    L_NoRegisCard = value("L_NoRegisCard", FR_Details);
    T_NoR = new QLineEdit(FR_Details);
    T_NoR->setObjectName(QStringLiteral("T_NoR"));
    // Both card boxes are disabled so they cannot be typed into; they are filled by the encoder's
    // reply and by the room double-click.
    T_NoR->setEnabled(false);
    T_NoR->setPlaceholderText(QStringLiteral("room"));
    T_CdCard = new QLineEdit(FR_Details);
    T_CdCard->setObjectName(QStringLiteral("T_CdCard"));
    T_CdCard->setEnabled(false);
    T_CdCard->setPlaceholderText(QStringLiteral("card code"));
    L_ComPort = new QLabel(FR_Details);
    L_ComPort->setObjectName(QStringLiteral("L_ComPort"));
    L_ComPort->setProperty("muted", true);

    B_Search = button("B_Search", "search", QStringLiteral("Read Card"), QStringLiteral("Read the card on the encoder"), FR_Details);
    B_Card = button("B_Card", "card", QStringLiteral("Write Card"), QStringLiteral("Write the card for this room"), FR_Details);
    B_Card->setProperty("primary", true);
    B_Card->setIcon(QIcon(QStringLiteral(":/icons/card-light.svg")));
    B_Delete = button("B_Delete", "delete-light", QStringLiteral("Erase Card"), QStringLiteral("Erase the card of this room"), FR_Details);
    B_Delete->setProperty("danger", true);
    B_Cetak = button("B_Cetak", "print", QStringLiteral("Invoice"), QStringLiteral("Export the invoice workbook"), FR_Details);
    // Write and Erase stay hidden until a room has been chosen for a read card, or until the
    // encoder asks for the card to be put on again.
    B_Card->hide();
    B_Delete->hide();

    // Three label and value column pairs across three rows, with the button row spanning all six
    // columns underneath.
    auto *g = new QGridLayout(FR_Details);
    g->setContentsMargins(20, 14, 20, 14);
    g->setHorizontalSpacing(14);
    g->setVerticalSpacing(8);
    g->addWidget(label(QStringLiteral("Booking Number"), FR_Details), 0, 0);
    g->addWidget(L_Book, 0, 1);
    g->addWidget(label(QStringLiteral("Name"), FR_Details), 1, 0);
    g->addWidget(L_Name, 1, 1);
    g->addWidget(label(QStringLiteral("Total Amount"), FR_Details), 2, 0);
    g->addWidget(L_Total, 2, 1);
    g->addWidget(label(QStringLiteral("Check In"), FR_Details), 0, 2);
    g->addWidget(L_Checkin, 0, 3);
    g->addWidget(label(QStringLiteral("Check Out"), FR_Details), 1, 2);
    g->addWidget(L_Checkout, 1, 3);
    g->addWidget(label(QStringLiteral("ID Card"), FR_Details), 0, 4);
    g->addWidget(L_IDCard, 0, 5);
    g->addWidget(label(QStringLiteral("No. Registration"), FR_Details), 1, 4);
    g->addWidget(L_NoRegisCard, 1, 5);
    g->addWidget(label(QStringLiteral("Room Akses "), FR_Details), 2, 2);
    auto *card = new QHBoxLayout;
    card->addWidget(T_NoR, 1);
    card->addWidget(T_CdCard, 2);
    g->addLayout(card, 2, 3, 1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(B_Search);
    buttons->addWidget(B_Card);
    buttons->addWidget(B_Delete);
    buttons->addSpacing(16);
    buttons->addWidget(B_Cetak);
    buttons->addStretch(1);
    buttons->addWidget(label(QStringLiteral("Port"), FR_Details));
    buttons->addWidget(L_ComPort);
    g->addLayout(buttons, 3, 0, 1, 6);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 1);
    return FR_Details;
}

QWidget *VL_Print::buildRoomList()
{
    auto tool = [](const char *name, const char *icon, const QString &text, const QString &tip, QWidget *parent) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))));
        b->setIconSize(QSize(16, 16));
        b->setToolTip(tip);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    Fr_RoomCheckin = new QGroupBox(QStringLiteral(" Room Check In List - Show 6 Entries "), mainFrame());
    Fr_RoomCheckin->setObjectName(QStringLiteral("Fr_RoomCheckin"));
    auto *searchLabel = new QLabel(QStringLiteral("Search Room List"), Fr_RoomCheckin);
    T_Cari = new QLineEdit(Fr_RoomCheckin);
    T_Cari->setObjectName(QStringLiteral("T_Cari"));
    T_Cari->setPlaceholderText(QStringLiteral("Room type or number"));
    T_Cari->setFixedWidth(220);
    B_Check = tool("B_Check", "search-light", QStringLiteral("Search"), QStringLiteral("Search the rooms"), Fr_RoomCheckin);
    B_Check->setProperty("primary", true);
    B_RefCheckin = tool("B_RefCheckin", "refresh", QStringLiteral("Refresh"), QStringLiteral("Show every room"),
                        Fr_RoomCheckin);
    L_TotalPage = new QLabel(Fr_RoomCheckin);
    L_TotalPage->setObjectName(QStringLiteral("L_TotalPage"));
    L_TotalPage->setMinimumWidth(96);
    L_TotalPage->setAlignment(Qt::AlignCenter);
    B_Prev = tool("B_Prev", "prev", QString(), QStringLiteral("Previous page"), Fr_RoomCheckin);
    B_Next = tool("B_Next", "next", QString(), QStringLiteral("Next page"), Fr_RoomCheckin);

    auto *tools = new QHBoxLayout;
    tools->addWidget(searchLabel);
    tools->addWidget(T_Cari);
    tools->addWidget(B_Check);
    tools->addWidget(B_RefCheckin);
    tools->addStretch(1);
    tools->addWidget(B_Prev);
    tools->addWidget(L_TotalPage);
    tools->addWidget(B_Next);

    Db_Room = new QTableWidget(Fr_RoomCheckin);
    Db_Room->setObjectName(QStringLiteral("Db_Room"));
    // Selection is off; the clicked row is marked through the paged grid's highlight instead.
    Db_Room->setSelectionMode(QAbstractItemView::NoSelection);
    Db_Room->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Db_Room->verticalHeader()->setVisible(false);
    Db_Room->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Db_Room->horizontalHeader()->setHighlightSections(false);
    Db_Room->setFocusPolicy(Qt::StrongFocus);
    PagedGrid::Look look;
    look.noPagesMessage = QStringLiteral("Tidak ada halaman untuk dinavigasi!");
    // The paged grid is owned by the table and is found again through roomGrid; when the table
    // loses focus, the highlight is removed.
    connect(new PagedGrid(Db_Room, L_TotalPage, look, Db_Room), &PagedGrid::focusLost, this,
            &VL_Print::Db_Room_LostFocus);
    // Room for six rows of twips(500), the row height Panggil_Room uses and the six entries the
    // title promises, plus 40 px for the header.
    Db_Room->setMinimumHeight(twips(500) * 6 + 40);

    auto *v = new QVBoxLayout(Fr_RoomCheckin);
    v->setContentsMargins(14, 18, 14, 12);
    v->addLayout(tools);
    v->addWidget(Db_Room, 1);

    // Each edit of the search text reloads from page 1, so the list follows the typing; clearing
    // the box reloads without a filter.
    connect(T_Cari, &QLineEdit::textChanged, this, [this] {
        PageNo = 1;
        Panggil_Room();
    });
    connect(T_Cari, &QLineEdit::returnPressed, this, &VL_Print::B_Check_Click);
    connect(B_Check, &QPushButton::clicked, this, &VL_Print::B_Check_Click);
    connect(B_RefCheckin, &QPushButton::clicked, this, &VL_Print::B_RefCheckin_Click);
    connect(B_Prev, &QPushButton::clicked, this, &VL_Print::PreviousPage);
    connect(B_Next, &QPushButton::clicked, this, &VL_Print::NextPage);
    // A single click only highlights; a double-click chooses the room for the card.
    connect(Db_Room, &QTableWidget::cellClicked, this, [this](int row, int) { Db_Room_Click(row); });
    connect(Db_Room, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Db_Room_DblClick(); });
    return Fr_RoomCheckin;
}

void VL_Print::buildControls()
{
    auto *v = titledLayout(QStringLiteral("Registration Card Room and Print Invoice"), &B_Close, &L_Judul);
    L_Judul->setObjectName(QStringLiteral("L_Judul"));
    connect(B_Close, &QPushButton::clicked, this, &VL_Print::B_Close_Click);
    v->addWidget(buildDetails());
    v->addWidget(buildRoomList(), 1);
    v->addStretch(0);

    // Working values: real boxes, never shown.
    auto hidden = [this](const char *name) {
        auto *e = new QLineEdit(mainFrame());
        e->setObjectName(QString::fromLatin1(name));
        e->hide();
        return e;
    };
    T_IDCardR = hidden("T_IDCardR");
    T_ConvIDCardR = hidden("T_ConvIDCardR");
    T_HexCDCard = hidden("T_HexCDCard");
    T_HexCheckout = hidden("T_HexCheckout");
    T_Register = hidden("T_Register");

    setTabOrder(B_Search, B_Card);
    setTabOrder(B_Card, B_Delete);
    setTabOrder(B_Delete, B_Cetak);
    setTabOrder(B_Cetak, T_Cari);
    setTabOrder(T_Cari, B_Check);
    setTabOrder(B_Check, B_RefCheckin);
    setTabOrder(B_RefCheckin, B_Prev);
    setTabOrder(B_Prev, B_Next);
    setTabOrder(B_Next, Db_Room);
    connect(B_Search, &QPushButton::clicked, this, &VL_Print::B_Search_Click);
    connect(B_Card, &QPushButton::clicked, this, &VL_Print::B_Card_Click);
    connect(B_Delete, &QPushButton::clicked, this, &VL_Print::B_Delete_Click);
    connect(B_Cetak, &QPushButton::clicked, this, &VL_Print::B_Cetak_Click);
    // Any change to the card code, including one made by the encoder's reply, runs the door
    // look-up.
    connect(T_CdCard, &QLineEdit::textChanged, this, &VL_Print::T_CdCard_Change);
}

void VL_Print::Cari_Port()
{
    const QString workstation = mw ? mw->workstationName() : QString();
    // The port is keyed by the workstation name from the login screen.
    const ReaderStore::Stored stored = ReaderStore::lookUp(workstation);
    // A look-up that could not run tries port 1 like a workstation without a row; an unreachable
    // server was already reported by the connection itself.
    if (!stored.ok && stored.connected)
        Dialogs::critical(QStringLiteral("The card reader port of this workstation could not be read: ") + Failure::plain(stored.error));
    // Both a workstation without a row and a failed look-up fall back to port 1.
    L_ComPort->setText(stored.found ? stored.port : QStringLiteral("1"));
}

void VL_Print::ConfigureSerialPort()
{
    Cari_Port();
    // The port found just above is written to L_ComPort and then passed to configure, so Cari_Port
    // must come first.
    showReaderStatus(link->configure(L_ComPort->text()));
    // The login's port panel is left (setting button back, panel hidden, sign-in usable again).
    emit readerConfigured();
}

void VL_Print::showReaderStatus(EncoderLink::Status s)
{
    // The last status is kept on this screen as well as being passed on; the main window wires
    // readerStatusShown to the login screen.
    status = s;
    emit readerStatusShown(s);
    // The navigation bar shows a copy of the login screen's status.
    if (mw && mw->vlHeader)
        Style::paintReaderStatus(mw->vlHeader->L_StatusReader, s);
}

void VL_Print::B_Search_Click()
{
    // A closed link sends nothing and shows the notice instead.
    if (link->isOpen())
        link->send(QStringLiteral("READ"));
    else
        Dialogs::info(QStringLiteral("Card Reader Port is not detected. Please check the connection."));
}

void VL_Print::clearCardAndRoom()
{
    T_CdCard->clear();
    T_NoR->clear();
}

void VL_Print::MSComm1_OnComm(const QString &reply)
{
    // Compared exactly, letter case and line ends included; anything else is a card code.
    if (reply == QLatin1String("Tempel Kartu")) {
        Dialogs::info(QStringLiteral("Put the Card in the Reader"));
        clearCardAndRoom();
        B_Search->setFocus();
        B_Card->hide();
        B_Delete->hide();
    } else if (reply == QLatin1String("Tempel Kartu Ulang")) {
        Dialogs::info(QStringLiteral("Take and Put the Card in the Reader"));
        // This reply shows Write and Erase without clearing the card or room already chosen.
        B_Card->show();
        B_Delete->show();
    } else if (reply == QLatin1String("Otentikasi gagal!")) {
        Dialogs::info(QStringLiteral("Select the Room to be Read"));
        clearCardAndRoom();
        B_Search->setFocus();
    } else if (reply == QLatin1String("Penulisan berhasil!")) {
        Dialogs::info(QStringLiteral("Make to Card Success"));
        // Make_Sukses clears every working box, so a further card needs a new read and a new room
        // choice.
        Make_Sukses();
    } else if (reply == QLatin1String("Penulisan gagal")) {
        Dialogs::info(QStringLiteral("Make to Card Failed"));
        clearCardAndRoom();
        B_Card->hide();
        B_Delete->hide();
        B_Search->setFocus();
    } else if (reply == QLatin1String("tidak dikenali")) {
        Dialogs::info(QStringLiteral("ID Card Not Registered"));
        clearCardAndRoom();
        B_Card->hide();
        B_Delete->hide();
        B_Search->setFocus();
    } else {
        // Setting the text runs T_CdCard_Change, which looks up the door for this code.
        T_CdCard->setText(reply);
        B_Card->hide();
        B_Delete->hide();
        T_NoR->clear();
    }
}

void VL_Print::Make_Sukses()
{
    // Besides the card and room, it clears every hidden working box and the search text.
    clearCardAndRoom();
    T_Cari->clear();
    for (QLineEdit *e : {T_IDCardR, T_ConvIDCardR, T_HexCDCard, T_HexCheckout, T_Register})
        e->clear();
    B_Card->hide();
    B_Delete->hide();
    // Only a stay's screen has rooms to show; the card reading of the bar has none.
    if (!Fr_RoomCheckin->isHidden())
        Panggil_Room();
}

void VL_Print::ConvertCheckoutToHexDay()
{
    // The date is taken from the label's text; payloadRefusal refuses any day code that is not two
    // characters long.
    T_HexCheckout->setText(CardPayload::checkoutDayCode(CardPayload::checkoutDate(L_Checkout->text())));
}

void VL_Print::FillCardCodes(const QString &cardId)
{
    // cardId is the lock template of the chosen room, taken from lockForChoice.
    T_IDCardR->setText(cardId);
    T_ConvIDCardR->setText(CardPayload::compactTemplate(cardId));
    T_HexCDCard->setText(ConvertStringToHex4Digit(T_CdCard->text()));
    // A code beyond the 32-bit range: its first four characters stand in.
    if (T_HexCDCard->text().isEmpty())
        T_HexCDCard->setText(T_CdCard->text().left(4));
    // Runs last and uses L_Checkout, which Cari_DataRoom has just refreshed.
    ConvertCheckoutToHexDay();
}

void VL_Print::BuildCardPayload()
{
    // Depends on the three boxes FillCardCodes fills; called on a screen that has none of them
    // filled, it builds from empty text.
    T_Register->setText(CardPayload::build(T_ConvIDCardR->text(), T_HexCheckout->text(), T_HexCDCard->text()));
}

// The payload must already be in T_Register; B_Card_Click builds and checks it first.
void VL_Print::SendCardWrite() { link->send(QStringLiteral("WRITE:") + T_Register->text()); }

// Erasing writes the fixed payload from CardPayload::erase rather than removing anything.
void VL_Print::SendCardErase() { link->send(QStringLiteral("WRITE:") + CardPayload::erase()); }



void VL_Print::Kosong()
{
    // The port label is cleared as well; the encoder link stays open regardless.
    for (QLabel *l : {L_Book, L_Name, L_Checkin, L_Checkout, L_Total, L_IDCard, L_NoRegisCard, L_ComPort})
        l->clear();
    T_NoR->clear();
    T_CdCard->clear();
}

void VL_Print::showStay(const QString &bookingNo, const QString &name, const QString &checkin,
                        const QString &checkout, const QString &total)
{
    // Sized like every screen brought to the front: while hidden it missed the main window's
    // resizes, and its own height would leave it a sliver under the bar.
    setGeometry(0, mw->headerHeight(), mw->scaleWidth(), mw->scaleHeight());
    show();
    raise();
    // Cleared before the new stay's labels are filled, so nothing of a previous stay remains.
    Kosong();
    L_Book->setText(bookingNo);
    L_Name->setText(name);
    L_Checkin->setText(checkin);
    L_Checkout->setText(checkout);
    L_Total->setText(total);
    L_Judul->setText(QStringLiteral("Registration Card Room and Export Invoice"));
    // Runs after L_Book is set, because the room list is read for that booking number.
    Panggil_Room();
    B_Cetak->show();
    B_Search->show();
    B_Card->hide();
    B_Delete->hide();
    FR_Details->show();
    // Only this screen is shown and raised; unlike bringToFront, the other screens are not hidden
    // here.
    Fr_RoomCheckin->show();
}

void VL_Print::setupRoomGrid()
{
    QVector<GridColumn> columns;
    for (const RoomColumn &c : kRoomColumns)
        columns.append({QString::fromLatin1(c.header), int(twips(c.twips) * kRoomWidthScale)});
    // The line key rides along unseen.
    columns.last().hidden = true;
    roomGrid(Db_Room)->setColumns(columns);
    Db_Room->horizontalHeader()->setStretchLastSection(false);
    // The description takes the room the frame has beyond the designed widths.
    Db_Room->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void VL_Print::Panggil_Room()
{
    // A page size or page number below 1 falls back to 6 rows and page 1.
    if (PageSize < 1)
        PageSize = 6;
    if (PageNo < 1)
        PageNo = 1;
    // Nothing loads when the store cannot be opened for writing.
    if (!RegistrationCardStore::openWrites())
        return;
    const QString bookingNo = L_Book->text();
    const QString filter = T_Cari->text();
    const RegistrationCardStore::RoomCount count = RegistrationCardStore::countRooms(bookingNo, filter);
    const qint64 total = count.total;
    // A negative total means the count failed, and the page is not fetched.
    if (total < 0) {
        Dialogs::critical(QStringLiteral("The rooms of the stay could not be loaded: ") + Failure::plain(count.error));
        return;
    }
    // An empty result still counts as one page, so clampPage gets a valid range.
    PageCount = total < 1 ? 1 : Paging::pageCount(total, PageSize);
    // Checked against the new count before fetching, so a search that shrinks the list does not
    // ask for a page past its end.
    PageNo = Paging::clampPage(PageNo, PageCount);
    const RegistrationCardStore::RoomPage loaded = RegistrationCardStore::roomPage(bookingNo, filter, PageNo, PageSize);
    const QVector<RegistrationCardStore::Room> &rows = loaded.rooms;
    if (!loaded.ok) {
        Dialogs::critical(QStringLiteral("The rooms of the stay could not be loaded: ") + Failure::plain(loaded.error));
        return;
    }
    Db_Room->clearContents();
    // The previous highlight no longer belongs to any row once the contents are replaced.
    SelectedRow = 0;
    if (rows.isEmpty()) {
        // One blank row is left; its empty description makes Db_Room_DblClick refuse it. The
        // columns from the previous load stay as they were.
        Db_Room->setRowCount(1);
        Dialogs::info(QStringLiteral("Room not Found"));
    } else {
        setupRoomGrid();
        QVector<GridRow> page;
        for (int n = 0; n < rows.size(); ++n) {
            const RegistrationCardStore::Room &room = rows.at(n);
            const QStringList cells = {
                QString::number(n + 1),
                room.description,
                room.roomNo,
                room.adults,
                room.children,
                FormatCurrencyIDR(room.totalPrice),
                room.key,
            };
            page.append({cells, twips(500)});
        }
        roomGrid(Db_Room)->showRows(page);
    }
    // Runs for empty and filled pages alike, so the page label always matches PageCount.
    roomGrid(Db_Room)->showPage(PageNo, PageCount);
}

void VL_Print::NextPage()
{
    // A reload happens only when the paged grid reports a move.
    if (roomGrid(Db_Room)->next(PageNo, PageCount))
        Panggil_Room();
}

void VL_Print::PreviousPage()
{
    if (roomGrid(Db_Room)->previous(PageNo, PageCount))
        Panggil_Room();
}

void VL_Print::B_Check_Click()
{
    // An empty search is refused here; a full list comes from Refresh or from clearing the box.
    if (T_Cari->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Search Room can't be Empty"));
        T_Cari->setFocus();
        return;
    }
    Panggil_Room();
}

void VL_Print::B_RefCheckin_Click()
{
    Panggil_Room();
    // Clearing the search fires textChanged, whose handler reloads again from page 1 without the
    // filter.
    T_Cari->clear();
}

void VL_Print::Db_Room_Click(int row) { roomGrid(Db_Room)->highlight(row, SelectedRow); }

void VL_Print::Db_Room_LostFocus() { roomGrid(Db_Room)->unhighlight(SelectedRow); }

void VL_Print::T_CdCard_Change()
{
    const QString code = T_CdCard->text();
    // Matched case-insensitively and anywhere in the text, so an encoder message that differs in
    // case or line ends from the exact replies checked in MSComm1_OnComm is caught here rather
    // than looked up as a card code.
    if (code.contains(QLatin1String("Tempel Kartu"), Qt::CaseInsensitive)) {
        Dialogs::info(QStringLiteral("Take and Put the Card in the Reader"));
        T_CdCard->clear();
        T_NoR->clear();
        B_Card->hide();
        B_Delete->hide();
        return;
    }
    // The lookup connection is opened only when it is not already open; if opening fails, nothing
    // more happens.
    if (!RegistrationCardStore::lookupsOpen() && !RegistrationCardStore::openLookups())
        return;
    const RegistrationCardStore::Door door = RegistrationCardStore::doorOfCard(code);
    if (!door.ok) {
        Dialogs::critical(QStringLiteral("The card could not be looked up: ") + Failure::plain(door.error));
        return;
    }
    if (!door.found) {
        T_NoR->clear();
        Dialogs::info(QStringLiteral("Card Not Registered to any Door"));
    } else {
        // A found door puts its room number in the room box.
        T_NoR->setText(door.roomNo);
    }
}

void VL_Print::Db_Room_DblClick()
{
    if (!RegistrationCardStore::openLookups())
        return;
    const int row = Db_Room->currentRow();
    QTableWidgetItem *description = row >= 0 ? Db_Room->item(row, 1) : nullptr;
    // Refuses a click outside the rows and the blank row left by an empty list.
    if (!description || description->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Not Data Selection"));
        return;
    }
    // A card must be read before a room is chosen, since the payload is built from its code.
    if (T_CdCard->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Read the Card First"));
        B_Search->setFocus();
        return;
    }
    QTableWidgetItem *roomNo = Db_Room->item(row, 2);
    T_NoR->setText(roomNo ? roomNo->text() : QString());
    const RegistrationCardStore::Lock lock = RegistrationCardStore::lockForChoice(T_NoR->text());
    if (!lock.ok) {
        Dialogs::critical(QStringLiteral("The lock of room ") + T_NoR->text()
                          + QStringLiteral(" could not be looked up: ") + Failure::plain(lock.error));
        return;
    }
    if (!lock.found || T_CdCard->text().isEmpty()) {
        Dialogs::info(QStringLiteral("ID Card for Unregistered Access Door"));
        return;
    }
    // The check-out time is refreshed from the database before FillCardCodes derives the day code
    // from L_Checkout.
    Cari_DataRoom();
    FillCardCodes(lock.cardId);
    B_Card->show();
    // Write and Erase appear only once every check above has passed.
    B_Delete->show();
}

void VL_Print::Cari_DataRoom()
{
    RegistrationCardStore::openWrites();
    if (!RegistrationCardStore::lookupsOpen())
        return;
    const QDateTime checkout = RegistrationCardStore::roomCheckout(L_Book->text(), T_NoR->text());
    // An invalid time leaves the check-out label as showStay filled it.
    if (checkout.isValid())
        L_Checkout->setText(DateText::gridDateTime(checkout));
}

QString VL_Print::payloadRefusal() const
{
    // The checks run in order: the lock template, the check-out day code, then the whole payload.
    // The first one that fails is named; an empty result lets the write go ahead.
    const QString room = T_NoR->text();
    const QString notWritten = QStringLiteral("The key card for room ") + room + QStringLiteral(" was not written: ");
    if (!CardPayload::isWellFormed(T_ConvIDCardR->text()))
        return notWritten + QStringLiteral("the room's lock template \"") + T_IDCardR->text()
            + QStringLiteral("\" is not 32 hexadecimal digits. The lock template of this room must be settled "
                             "with the lock system before a card can be written.");
    if (T_HexCheckout->text().size() != 2) {
        const QDate checkout = CardPayload::checkoutDate(L_Checkout->text());
        const QString day = checkout.isValid() ? DateText::printDate(QDateTime(checkout, QTime(0, 0)))
                                               : L_Checkout->text();
        return notWritten + QStringLiteral("its check-out date ") + day
            + QStringLiteral(" lies outside the lock system's date window (")
            + DateText::printDate(QDateTime(CardPayload::firstWindowDay(), QTime(0, 0))) + QStringLiteral(" to ")
            + DateText::printDate(QDateTime(CardPayload::lastWindowDay(), QTime(0, 0)))
            + QStringLiteral("), where the locks' day code fits its two digits. The lock system's date window "
                             "must be settled before cards for this check-out can be written.");
    }
    if (!CardPayload::isWellFormed(T_Register->text()))
        return notWritten + QStringLiteral("the card data \"") + T_Register->text()
            + QStringLiteral("\" is not 32 hexadecimal digits (card code ") + T_CdCard->text()
            + QStringLiteral("). Read the card again.");
    return QString();
}

void VL_Print::B_Card_Click()
{
    // The result is not checked here; writesOpen below decides whether to go on.
    RegistrationCardStore::openWrites();
    if (T_NoR->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Room can't be Empty"));
        return;
    }
    // The payload is built before the lock is looked up, so payloadRefusal sees the codes of the
    // room chosen last.
    BuildCardPayload();
    // Repaints the screen between building the payload and the database calls that follow.
    letScreenCatchUp();
    if (!RegistrationCardStore::writesOpen())
        return;
    const QString room = T_NoR->text();
    const RegistrationCardStore::Lock lock = RegistrationCardStore::lockForWrite(room);
    if (!lock.ok) {
        Dialogs::critical(QStringLiteral("The lock of room ") + room + QStringLiteral(" could not be looked up: ")
                          + Failure::plain(lock.error));
        return;
    }
    // When the room has no lock row, only this message is shown: nothing is sent and nothing is
    // stored.
    if (!lock.found) {
        Dialogs::info(QStringLiteral("Card has been Created with room ") + room);
        return;
    }
    // A card written with anything but 32 hexadecimal digits would not open its door: nothing is
    // sent and nothing is stored.
    const QString refusal = payloadRefusal();
    if (!refusal.isEmpty()) {
        Dialogs::exclamation(refusal);
        return;
    }
    // The card is sent before the code is stored, so a failed store leaves a written card without
    // a stored code, which the message reports.
    SendCardWrite();
    QString error;
    if (!RegistrationCardStore::storeCardCode(room, T_CdCard->text(), &error))
        Dialogs::critical(QStringLiteral("The card was sent to the encoder, but its code could not be stored for room ")
                          + room + QStringLiteral(": ") + Failure::plain(error));
    letScreenCatchUp();
}

void VL_Print::B_Delete_Click()
{
    // As in B_Card_Click, the result is ignored and writesOpen decides.
    RegistrationCardStore::openWrites();
    if (T_NoR->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Room can't be Empty"));
        return;
    }
    if (!RegistrationCardStore::writesOpen())
        return;
    const QString room = T_NoR->text();
    const RegistrationCardStore::Lock lock = RegistrationCardStore::lockForWrite(room);
    if (!lock.ok) {
        Dialogs::critical(QStringLiteral("The lock of room ") + room + QStringLiteral(" could not be looked up: ")
                          + Failure::plain(lock.error));
        return;
    }
    if (!lock.found) {
        Dialogs::info(QStringLiteral("Card has been Delete with room ") + room);
        return;
    }
    // No payload check applies here, since the erase payload is fixed; the room's stored code is
    // then set to empty.
    SendCardErase();
    QString error;
    if (!RegistrationCardStore::storeCardCode(room, QString(), &error))
        Dialogs::critical(QStringLiteral("The card was erased, but the room's card could not be cleared for room ")
                          + room + QStringLiteral(": ") + Failure::plain(error));
    letScreenCatchUp();
}

void VL_Print::B_Cetak_Click() { ExportInvoiceWorkbook(); }

void VL_Print::ExportInvoiceWorkbook()
{
    // The front-desk name on the invoice is the signed-in clerk from the bar, or empty when there
    // is no bar.
    const QString frontDesk = (mw && mw->vlHeader) ? mw->vlHeader->L_Nama->text() : QString();
    RegistrationCardStore::exportInvoice(L_Book->text(), frontDesk);
}

void VL_Print::B_Close_Click()
{
    returnToDashboard();
}

/*
 * Runs the room board. Counter cards sum the rooms by status, and an icon grid fed through
 * RoomBoardModel lists the rooms. A detail panel sets the status of the room last double-clicked
 * to Ready, Clean or Repair. Whenever the main window is not in room-status mode, the board is in
 * pick mode instead: startPick limits it to one room type, and a double-click on a Ready room
 * emits roomPicked. All reads and writes go through RoomBoardStore. Between calls the code keeps
 * the room's tag in L_Id, the type key in L_RoomId, and the status as shown in shown; changeStatus
 * uses shown to detect edits made at another workstation.
 */
#include "lists/vl_statusroom.h"
#include "data/failure.h"
#include "app/captions.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/dialogs.h"
#include "data/status.h"
#include "stay/dropdown.h"
#include "stay/roomtypes.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The part of the window caption that marks a workflow borrowing the board. endPick strips it off
// again.
const QString kRoomStatusSuffix = QStringLiteral(" - Room Status");

QPushButton *toolButton(const char *name, const char *icon, const QString &text, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    // With auto-default off, Enter in the search box does not also press a button; returnPressed
    // handles it.
    b->setAutoDefault(false);
    return b;
}

// Turns a status code into a display name. A code not listed is shown as "Status " followed by the
// raw code.
QString statusName(const QString &status)
{
    if (status == RoomStatus::Ready)
        return QStringLiteral("Ready");
    if (status == RoomStatus::Booked)
        return QStringLiteral("Booked");
    if (status == RoomStatus::Cleaning)
        return QStringLiteral("Cleaning");
    if (status == RoomStatus::Occupied)
        return QStringLiteral("Checked in");
    if (status == RoomStatus::Repair)
        return QStringLiteral("Repair");
    return QStringLiteral("Status ") + status;
}

}

VL_StatusRoom::VL_StatusRoom(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_StatusRoom"), QStringLiteral("Fr_Dash"), 1340, parent)
{
    buildLayout();
}

// Builds one counter card. The figure label is returned through the reference, so the caller's
// member points at the label that Hitung_Room later updates.
QWidget *VL_StatusRoom::counterCard(QLabel *&figure, const char *name, const QString &caption,
                                    const QString &pictureKey)
{
    auto *card = new QFrame(mainFrame());
    card->setProperty("card", true);
    card->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Card"));
    auto *picture = new QLabel(card);
    picture->setPixmap(imgList.picture(pictureKey, 30));
    picture->setFixedSize(32, 32);
    picture->setAlignment(Qt::AlignCenter);
    figure = new QLabel(QStringLiteral("0"), card);
    figure->setObjectName(QString::fromLatin1(name));
    figure->setProperty("counter", true);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setMinimumWidth(56);
    auto *text = new QLabel(caption, card);
    text->setProperty("muted", true);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 4, 14, 4);
    h->setSpacing(10);
    h->addWidget(picture);
    h->addWidget(figure);
    h->addWidget(text, 1);
    return card;
}

void VL_StatusRoom::buildLayout()
{
    QFrame *f = mainFrame();
    auto *v = titledLayout(QStringLiteral("Select Room For Update Status"), &B_Close);
    B_Close->setToolTip(QStringLiteral("Close the board"));

    auto *counters = new QHBoxLayout;
    counters->setSpacing(10);
    counters->addWidget(counterCard(L_Checkin, "L_Checkin", QStringLiteral("Check In"), QStringLiteral("RoomIn")));
    counters->addWidget(counterCard(L_TBooking, "L_TBooking", QStringLiteral("Booking"), QStringLiteral("RoomBook")));
    counters->addWidget(counterCard(L_MT, "L_MT", QStringLiteral("Repair"), QStringLiteral("RoomMT")));
    counters->addWidget(counterCard(L_Clean, "L_Clean", QStringLiteral("Clean"), QStringLiteral("RoomX")));
    counters->addWidget(counterCard(L_Ready, "L_Ready", QStringLiteral("Ready"), QStringLiteral("RoomReady")));
    counters->addWidget(counterCard(L_Total, "L_Total", QStringLiteral("Total Room"), QStringLiteral("AllRoom")));

    // The room list with its tools above it.
    auto *panel = new QFrame(f);
    panel->setObjectName(QStringLiteral("Fr_List"));
    panel->setProperty("card", true);
    auto *sortLabel = new QLabel(QStringLiteral("Sort By"), panel);
    T_TypeR = new DropDown(panel);
    T_TypeR->setObjectName(QStringLiteral("T_TypeR"));
    T_TypeR->setMinimumWidth(190);
    sortLabel->setBuddy(T_TypeR);
    auto *searchLabel = new QLabel(QStringLiteral("Search"), panel);
    T_Cari = new QLineEdit(panel);
    T_Cari->setObjectName(QStringLiteral("T_Cari"));
    T_Cari->setPlaceholderText(QStringLiteral("*Search By Room Nomor"));
    T_Cari->setClearButtonEnabled(true);
    T_Cari->setFixedWidth(200);
    T_Cari->setMaxLength(20);
    searchLabel->setBuddy(T_Cari);
    B_Check = toolButton("B_Check", "search-light", QStringLiteral("Search"), QStringLiteral("Find the room number"), panel);
    B_Check->setProperty("primary", true);
    B_Ref = toolButton("B_Ref", "refresh", QStringLiteral("Refresh"), QStringLiteral("Show every room afresh"), panel);
    auto *hint = new QLabel(QStringLiteral("Double-click a room"), panel);
    hint->setProperty("muted", true);
    hint->setObjectName(QStringLiteral("L_Hint"));

    auto *tools = new QHBoxLayout;
    tools->setSpacing(8);
    tools->addWidget(sortLabel);
    tools->addWidget(T_TypeR);
    tools->addSpacing(16);
    tools->addWidget(searchLabel);
    tools->addWidget(T_Cari);
    tools->addWidget(B_Check);
    tools->addWidget(B_Ref);
    tools->addStretch(1);
    tools->addWidget(hint);

    // The model reads its pictures from imgList and is parented to the view, so the two are
    // destroyed together.
    lvwData = new QListView(panel);
    lvwData->setObjectName(QStringLiteral("lvwData"));
    model = new RoomBoardModel(&imgList, lvwData);
    lvwData->setModel(model);
    lvwData->setViewMode(QListView::IconMode);
    lvwData->setIconSize(QSize(RoomImageList::IconSize, RoomImageList::IconSize));
    // Equal cells: the view places a thousand rooms by arithmetic and paints only those in sight.
    lvwData->setUniformItemSizes(true);
    // Fixed 92 by 96 cells, left to right with wrapping, adjusted on resize. The grid reflows to
    // the width and cannot be dragged.
    lvwData->setGridSize(QSize(92, 96));
    lvwData->setResizeMode(QListView::Adjust);
    lvwData->setMovement(QListView::Static);
    lvwData->setFlow(QListView::LeftToRight);
    lvwData->setWrapping(true);
    lvwData->setWordWrap(false);
    lvwData->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwData->setDragEnabled(false);
    lvwData->setDragDropMode(QAbstractItemView::NoDragDrop);
    lvwData->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lvwData->verticalScrollBar()->setSingleStep(24);
    lvwData->setStyleSheet(QStringLiteral(
        "QListView#lvwData { background: #ffffff; border: 1px solid #d6dee6; border-radius: 6px; }"
        "QListView#lvwData::item { color: #1f3b57; font-weight: bold; border-radius: 8px; padding: 4px; }"
        "QListView#lvwData::item:hover { background: #eef4fa; }"
        "QListView#lvwData::item:selected { background: #d5e4f3; color: #1f3b57; }"));
    // The filter lets the Enter key open a room (see eventFilter).
    lvwData->installEventFilter(this);

    // The detail panel of the room last double-clicked.
    Fr_Change = new QFrame(f);
    Fr_Change->setObjectName(QStringLiteral("Fr_Change"));
    Fr_Change->setProperty("card", true);
    Fr_Change->setFixedWidth(250);
    auto *noCaption = new QLabel(QStringLiteral("Room No."), Fr_Change);
    noCaption->setProperty("muted", true);
    L_NoRoom = new QLabel(Fr_Change);
    L_NoRoom->setObjectName(QStringLiteral("L_NoRoom"));
    L_NoRoom->setProperty("counter", true);
    L_TypeRoom = new QLabel(Fr_Change);
    L_TypeRoom->setObjectName(QStringLiteral("L_TypeRoom"));
    L_TypeRoom->setWordWrap(true);
    I_Status = new QLabel(Fr_Change);
    I_Status->setObjectName(QStringLiteral("I_Status"));
    I_Status->setFixedSize(104, 104);
    I_Status->setAlignment(Qt::AlignCenter);
    L_StatusName = new QLabel(Fr_Change);
    L_StatusName->setObjectName(QStringLiteral("L_StatusName"));
    L_StatusName->setAlignment(Qt::AlignCenter);
    L_StatusName->setProperty("muted", true);
    B_Ready = toolButton("B_Ready", "check-light", QStringLiteral("Ready"), QStringLiteral("The room is ready to sell"), Fr_Change);
    B_Ready->setProperty("primary", true);
    B_Clean = toolButton("B_Clean", "refresh", QStringLiteral("Clean"), QStringLiteral("The room is being cleaned"), Fr_Change);
    B_MT = toolButton("B_MT", "settings", QStringLiteral("Repair"), QStringLiteral("The room is under repair"), Fr_Change);
    for (QPushButton *b : {B_Ready, B_Clean, B_MT})
        b->setMinimumHeight(36);
    auto *detail = new QVBoxLayout(Fr_Change);
    detail->setContentsMargins(16, 14, 16, 14);
    detail->setSpacing(8);
    detail->addWidget(noCaption);
    detail->addWidget(L_NoRoom);
    detail->addWidget(L_TypeRoom);
    detail->addSpacing(6);
    detail->addWidget(I_Status, 0, Qt::AlignHCenter);
    detail->addWidget(L_StatusName);
    L_Holder = new QLabel(Fr_Change);
    L_Holder->setObjectName(QStringLiteral("L_Holder"));
    L_Holder->setWordWrap(true);
    L_Holder->setAlignment(Qt::AlignCenter);
    L_Holder->hide();
    detail->addWidget(L_Holder);
    detail->addSpacing(6);
    detail->addWidget(B_Ready);
    detail->addWidget(B_Clean);
    detail->addWidget(B_MT);
    detail->addStretch(1);

    // L_Id holds the tag of the room last double-clicked, and L_RoomId holds the chosen type key.
    // Both are hidden and carry state between handlers.
    L_Id = new QLabel(f);
    L_Id->setObjectName(QStringLiteral("L_Id"));
    L_Id->hide();
    L_RoomId = new QLabel(f);
    L_RoomId->setObjectName(QStringLiteral("L_RoomId"));
    L_RoomId->hide();

    auto *listBox = new QVBoxLayout(panel);
    listBox->setContentsMargins(14, 12, 14, 12);
    listBox->setSpacing(10);
    listBox->addLayout(tools);
    listBox->addWidget(lvwData, 1);

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(panel, 1);
    body->addWidget(Fr_Change);

    v->addSpacing(6);
    v->addLayout(counters);
    v->addSpacing(6);
    v->addLayout(body, 1);

    // The detail panel starts disabled with the all-rooms picture, until a room is double-clicked.
    Fr_Change->setEnabled(false);
    I_Status->setPixmap(imgList.picture(QStringLiteral("AllRoom"), 96));

    setTabOrder(T_TypeR, T_Cari);
    setTabOrder(T_Cari, B_Check);
    setTabOrder(B_Check, B_Ref);
    setTabOrder(B_Ref, lvwData);
    setTabOrder(lvwData, B_Ready);
    setTabOrder(B_Ready, B_Clean);
    setTabOrder(B_Clean, B_MT);
    setTabOrder(B_MT, B_Close);

    connect(T_TypeR, &DropDown::dropDown, this, &VL_StatusRoom::T_TypeR_DropDown);
    connect(T_TypeR, &QComboBox::activated, this, &VL_StatusRoom::T_TypeR_Click);
    // Enter in the search box runs the same checks as the Search button.
    connect(T_Cari, &QLineEdit::returnPressed, this, &VL_StatusRoom::B_Check_Click);
    connect(B_Check, &QPushButton::clicked, this, &VL_StatusRoom::B_Check_Click);
    connect(B_Ref, &QPushButton::clicked, this, &VL_StatusRoom::B_Ref_Click);
    connect(lvwData, &QListView::doubleClicked, this, &VL_StatusRoom::lvwData_DblClick);
    connect(B_Ready, &QPushButton::clicked, this, &VL_StatusRoom::B_Ready_Click);
    connect(B_Clean, &QPushButton::clicked, this, &VL_StatusRoom::B_Clean_Click);
    connect(B_MT, &QPushButton::clicked, this, &VL_StatusRoom::B_MT_Click);
    connect(B_Close, &QPushButton::clicked, this, &VL_StatusRoom::B_Close_Click);
}

bool VL_StatusRoom::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a room does what a double-click does, so the board works from the keyboard.
    if (watched == lvwData && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lvwData->currentIndex().isValid()) {
            lvwData_DblClick();
            // Returning true consumes the key so the view does not also handle it.
            return true;
        }
    }
    return ChildScreen::eventFilter(watched, event);
}

// True whenever the main window is not in room-status mode. A double-click then picks a room
// instead of opening the detail panel, and Close ends the pick instead of leaving.
bool VL_StatusRoom::picking() const
{
    return !mw->isMode(Caption::RoomStatus);
}

// Reapplies the icon-grid settings before each fill. The grid, wrapping and sizes set in
// buildLayout are left alone.
void VL_StatusRoom::ConfigureListViewGrid()
{
    lvwData->setViewMode(QListView::IconMode);
    lvwData->setMovement(QListView::Static);
    lvwData->setDragEnabled(false);
    lvwData->setIconSize(QSize(RoomImageList::IconSize, RoomImageList::IconSize));
    // The rooms themselves are replaced as a whole when they have been read, so that a read
    // that fails leaves the board showing what it showed.
}

// Puts a read's rooms into the model and returns whether there were any. A failed read is reported
// and returns false with the model untouched. An empty result is shown as an empty board, and only
// a search also says the room was not found.
bool VL_StatusRoom::showRooms(const RoomBoardStore::Rooms &rooms, bool searching)
{
    if (!rooms.ok) {
        Dialogs::critical(QStringLiteral("The rooms could not be read: ") + Failure::plain(rooms.error));
        return false;
    }
    model->setRooms(rooms.rooms);
    if (rooms.rooms.isEmpty() && searching) {
        Dialogs::info(QStringLiteral("Room Nomor Not Found!!"));
        T_Cari->setFocus();
    }
    return !rooms.rooms.isEmpty();
}

// Each of these four loaders does nothing when no store is available. Otherwise they read every
// room, the rooms of the type in L_RoomId, rooms matching the number typed, or rooms of that type
// matching the number.
void VL_StatusRoom::LoadImagesToGrid()
{
    if (const auto board = RoomBoardStore::forRooms())
        showRooms(board->allRooms(), false);
}

void VL_StatusRoom::Sortir_Room()
{
    if (const auto board = RoomBoardStore::forRooms())
        showRooms(board->roomsOfType(L_RoomId->text()), false);
}

void VL_StatusRoom::Cari_AllRoom()
{
    if (const auto board = RoomBoardStore::forRooms())
        showRooms(board->byNumber(T_Cari->text()), true);
}

void VL_StatusRoom::Cari_RoomType()
{
    if (const auto board = RoomBoardStore::forRooms())
        showRooms(board->byNumberOfType(L_RoomId->text(), T_Cari->text()), true);
}

// Reads all six counts at once and writes each into its card. A negative count marks a failed
// read.
void VL_StatusRoom::Hitung_Room()
{
    const auto board = RoomBoardStore::forCounters();
    if (!board)
        return;
    const BoardCounters c = board->counters();
    // A count that could not be read leaves its figure as it was.
    const QList<QPair<QLabel *, qint64>> figures = {{L_Checkin, c.checkIn}, {L_Total, c.total}, {L_TBooking, c.booking},
                                                    {L_Clean, c.clean},     {L_MT, c.repair},   {L_Ready, c.ready}};
    for (const auto &[label, n] : figures) {
        if (n >= 0)
            label->setText(QString::number(n));
    }
}

void VL_StatusRoom::B_Ref_Click()
{
    // The clerk asked for the rooms as they are: carts of desks that stopped answering are let go
    // first (a few at a time), so the board shows their rooms ready. Opening the board leaves
    // that to the desks' heartbeat and to Ready, and reads the rooms alone.
    if (const auto board = RoomBoardStore::forRooms())
        board->releaseDeadDesks(5);
    // The refresh runs after the dead desks are released, so the rooms they held appear with their
    // new status.
    showRooms();
}

// Puts the board back to its default: the ALL choice, no search and no room shown. Then it reloads
// the grid and the counters.
void VL_StatusRoom::showRooms()
{
    clearChoice();
    // The type choice of "ALL" lists every room.
    T_TypeR_Click();
    Hitung_Room();
}

void VL_StatusRoom::clearChoice()
{
    // "ALL" is offered once; a refresh chooses it.
    int all = T_TypeR->findText(QStringLiteral("ALL"));
    if (all < 0) {
        T_TypeR->addItem(QStringLiteral("ALL"));
        all = T_TypeR->count() - 1;
    }
    T_TypeR->setCurrentIndex(all);
    T_Cari->clear();
    L_NoRoom->clear();
    L_TypeRoom->clear();
    L_StatusName->clear();
    L_RoomId->clear();
    I_Status->setPixmap(imgList.picture(QStringLiteral("AllRoom"), 96));
}

// Reloads the types on each drop-down with ALL first. A failed read keeps the old entries. An
// empty result leaves the list with no entries at all, not even ALL.
void VL_StatusRoom::T_TypeR_DropDown()
{
    bool connected = false;
    const Choices types = RoomTypes::forBoard(&connected);
    if (!connected)
        return;
    if (!types.ok) {
        Dialogs::critical(QStringLiteral("The room types could not be read: ") + Failure::plain(types.error));
        return;
    }
    const QString chosen = T_TypeR->currentText();
    T_TypeR->clear();
    if (types.items.isEmpty())
        return;
    T_TypeR->addItem(QStringLiteral("ALL"));
    for (const Choice &type : types.items)
        T_TypeR->addItem(type.text, type.key);
    // The choice in force stays shown until another is made.
    T_TypeR->setCurrentIndex(T_TypeR->findText(chosen));
}

void VL_StatusRoom::T_TypeR_Click()
{
    // With nothing chosen no rooms are loaded, but the detail panel is still reset below.
    if (T_TypeR->currentIndex() >= 0) {
        if (T_TypeR->currentText() == QLatin1String("ALL")) {
            ConfigureListViewGrid();
            LoadImagesToGrid();
        } else {
            // A type's key is kept in L_RoomId because Sortir_Room and Cari_RoomType read it from
            // there.
            L_RoomId->setText(T_TypeR->currentData().toString());
            ConfigureListViewGrid();
            Sortir_Room();
        }
    }
    // Any new list closes the detail panel and shows all three buttons again until a room is
    // double-clicked.
    Fr_Change->setEnabled(false);
    B_Ready->setVisible(true);
    B_Clean->setVisible(true);
    B_MT->setVisible(true);
}

// A search needs both a type choice and a room number. ALL searches every room, and any other
// choice searches only within that type.
void VL_StatusRoom::B_Check_Click()
{
    if (T_TypeR->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Choose Sort By First"));
        T_TypeR->setFocus();
        return;
    }
    if (T_Cari->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Room Number Can't Be Empty"));
        T_Cari->setFocus();
        return;
    }
    if (T_TypeR->currentText() == QLatin1String("ALL"))
        Cari_AllRoom();
    else
        Cari_RoomType();
}

void VL_StatusRoom::showDetail(const BoardRoom &room)
{
    // The status as shown is kept so changeStatus can tell whether the room changed elsewhere in
    // the meantime.
    shown = room.status;
    L_NoRoom->setText(room.roomNo);
    L_TypeRoom->setText(room.roomType);
    L_StatusName->setText(statusName(room.status));
    Fr_Change->setEnabled(true);
    I_Status->setPixmap(imgList.picture(RoomImageList::keyOf(room.status), 96));
    const bool ready = room.status == RoomStatus::Ready;
    const bool held = room.status == RoomStatus::Booked || room.status == RoomStatus::Cleaning
                      || room.status == RoomStatus::Occupied;
    // A Ready room offers Clean and Repair. A Booked, Cleaning or checked-in room offers only
    // Ready. A room under repair, or with any other status, offers Ready and Clean.
    B_Ready->setVisible(!ready);
    B_Clean->setVisible(!held);
    B_MT->setVisible(ready);
    // A room held by a stay being entered: which desk has it.
    L_Holder->clear();
    if (room.status == RoomStatus::Booked) {
        if (const auto board = RoomBoardStore::forRooms()) {
            const Holder h = board->holderOf(room.roomAssignId);
            // The holder line appears only when the lookup succeeded and the room is really held.
            // An expired hold says Ready frees it; a live hold shows the time it began as hours
            // and minutes.
            if (h.ok && h.held) {
                const QString who = QStringLiteral("workstation ") + h.workstation
                    + (h.clerk.isEmpty() ? QString() : QStringLiteral(" (") + h.clerk + QStringLiteral(")"));
                L_Holder->setText(h.expired
                    ? QStringLiteral("Held by ") + who + QStringLiteral(", which has stopped answering: Ready frees it.")
                    : QStringLiteral("Held by ") + who + QStringLiteral(" since ") + h.since.toString(QStringLiteral("HH:mm"))
                          + QStringLiteral("."));
            }
        }
    }
    L_Holder->setVisible(!L_Holder->text().isEmpty());
}

void VL_StatusRoom::lvwData_DblClick()
{
    const QModelIndex item = lvwData->currentIndex();
    // The current index may remain after the selection is cleared, so an unselected room is
    // ignored.
    if (!item.isValid() || !lvwData->selectionModel()->isSelected(item))
        return;
    const auto board = RoomBoardStore::forRooms();
    if (!board)
        return;
    L_Id->setText(item.data(RoomBoardModel::TagRole).toString());
    // The room is read afresh: the picture may be older than what another workstation did.
    const RoomBoardStore::Rooms rows = board->room(L_Id->text());
    if (!rows.ok) {
        Dialogs::critical(QStringLiteral("The room could not be read: ") + Failure::plain(rows.error));
        return;
    }
    // A room that no longer exists is ignored without a message.
    if (rows.rooms.isEmpty())
        return;
    const BoardRoom room = rows.rooms.first();

    // A pick accepts only a Ready room, checked on the fresh read. It announces the room number
    // and assignment id, then hands the window back.
    if (picking()) {
        if (room.status != RoomStatus::Ready) {
            Dialogs::info(QStringLiteral("Sorry, the Selected Room is not Ready to use"));
            return;
        }
        emit roomPicked(room.roomNo, room.roomAssignId);
        endPick();
        return;
    }
    showDetail(room);
}

// Asks the store to move the room in L_Id from the status shown to the target. On Changed the
// board is refreshed after the success message. Refused only shows the refusal text. Failed
// reports the store's error.
void VL_StatusRoom::changeStatus(int target, const QString &success, const QString &refusal)
{
    const auto board = RoomBoardStore::forRooms();
    if (!board)
        return;
    QString error;
    const RoomBoardStore::Outcome outcome =
        board->change(L_Id->text(), shown, RoomBoardStore::Target(target), &error);
    switch (outcome) {
    case RoomBoardStore::Outcome::Changed:
        Dialogs::info(success);
        B_Ref_Click();
        break;
    case RoomBoardStore::Outcome::Refused:
        Dialogs::info(refusal);
        break;
    case RoomBoardStore::Outcome::Moved: {
        // The board showed a status the room no longer has: show what it has now first.
        const QString roomNo = L_NoRoom->text();
        B_Ref_Click();
        Dialogs::info(QStringLiteral("Room ") + roomNo
                      + QStringLiteral(" was changed at another workstation meanwhile; nothing was changed here. "
                                       "The board now shows the rooms as they are."));
        break;
    }
    case RoomBoardStore::Outcome::Failed:
        Dialogs::critical(QStringLiteral("The room status could not be changed: ") + Failure::plain(error));
        break;
    }
}

// The three buttons differ only in the target and the two messages they pass.
void VL_StatusRoom::B_Ready_Click()
{
    changeStatus(int(RoomBoardStore::Target::Ready), QStringLiteral("Room Change Status Ready Successful"),
                 QStringLiteral("Room can't Change Status, Check Booking List or Check In List"));
}

void VL_StatusRoom::B_Clean_Click()
{
    changeStatus(int(RoomBoardStore::Target::Cleaning), QStringLiteral("Room Change Status Cleaning Successfully"),
                 QStringLiteral("Room can't Change Status"));
}

void VL_StatusRoom::B_MT_Click()
{
    changeStatus(int(RoomBoardStore::Target::Repair), QStringLiteral("Room Change Repair Status Successful"),
                 QStringLiteral("Room can't Change Status"));
}

// Hides the board and, when the caption ends in the room-status suffix, restores the workflow's
// own title. For example, "X - Room Status" becomes "X". That workflow then gets the service-focus
// signal unless it is moving or extending rooms. A caption without the suffix leaves the title as
// it is, and no signal is sent.
void VL_StatusRoom::endPick()
{
    hide();
    const QString caption = mw->caption();
    if (!caption.endsWith(kRoomStatusSuffix))
        return;
    const QString workflow = caption.chopped(int(kRoomStatusSuffix.size()));
    mw->setWindowTitle(workflow);
    const QString mode = Caption::modeOf(workflow);
    if (mode != Caption::MoveRooms && mode != Caption::ExtendRooms)
        emit serviceFocusWanted();
}

// In pick mode Close cancels the pick: the pick is reported as closed and the window is handed
// back.
void VL_StatusRoom::B_Close_Click()
{
    if (!picking()) {
        returnToDashboard();
        return;
    }
    emit pickClosed();
    endPick();
}

// Brings the board forward for a pick. clearChoice runs first, so the reset to ALL and the cleared
// search come before the type is locked. The type's key goes into L_RoomId so the load reads that
// type. The detail panel is hidden, because a pick never uses it.
void VL_StatusRoom::startPick(const QString &roomType, const QString &roomId)
{
    mw->bringToFront(this);
    ConfigureListViewGrid();
    clearChoice();
    // Only rooms of the type chosen there can be picked; the board shows them and nothing else,
    // read once (not every room first and then the type's).
    T_TypeR->setOnly(roomType, roomId);
    T_TypeR->setEnabled(false);
    L_RoomId->setText(roomId);
    T_TypeR_Click();
    Hitung_Room();
    Fr_Change->hide();
}

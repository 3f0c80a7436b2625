/*
 * Keeps the table of breakfast packages. Every package, or those matching the search, is read
 * through BreakfastStore into a four-column grid. A double-click or Enter on a row copies that
 * package into the form, and the save or delete button writes it back. The hidden L_Id is the
 * state these steps share: empty means the form adds a new package, filled means save updates that
 * package and delete is offered. Each handler opens the store itself and goes no further when it
 * cannot be opened. A successful save or delete opens the whole screen afresh through the header
 * instead of patching the grid.
 */
#include "masterdata/vl_add.h"
#include "data/failure.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/dialogs.h"
#include "data/failure.h"
#include "data/status.h"
#include "masterdata/breakfaststore.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Column order of the grid. The cells built in fill follow the same order, and ColumnCount is the
// number of columns, four.
enum Column { ColNo, ColId, ColName, ColPrice, ColumnCount };
}

// The grid gets its headings and widths here, so it has its columns before anything is read.
VL_Add::VL_Add(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Add"), QStringLiteral("Fr_Resev"), 1340, parent)
{
    buildLayout();
    Aktif_Tetap();
}

void VL_Add::buildLayout()
{
    QFrame *f = mainFrame();
    auto *v = titledLayout(QStringLiteral("Breakfast Packages"), &B_Close);
    B_Close->setToolTip(QStringLiteral("Back to the dashboard"));

    // The package being entered or changed.
    auto *form = new QFrame(f);
    form->setObjectName(QStringLiteral("Fr_Pack"));
    form->setProperty("card", true);
    form->setFixedWidth(400);
    auto *formTitle = new QLabel(QStringLiteral("Package"), form);
    formTitle->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3b57;"));
    auto *nameLabel = new QLabel(QStringLiteral("Pack Name"), form);
    T_Name = new QLineEdit(form);
    T_Name->setObjectName(QStringLiteral("T_Name"));
    T_Name->setMaxLength(150);
    nameLabel->setBuddy(T_Name);
    auto *priceLabel = new QLabel(QStringLiteral("Price"), form);
    T_Price = new QLineEdit(form);
    T_Price->setObjectName(QStringLiteral("T_Price"));
    T_Price->setMaxLength(18);
    T_Price->setPlaceholderText(QStringLiteral("whole rupiah"));
    // Digits only: typed and pasted letters alike never reach the box.
    T_Price->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), T_Price));
    priceLabel->setBuddy(T_Price);
    // L_Id is never shown. It only carries the chosen package's id from the double-click to save
    // or delete.
    L_Id = new QLabel(form);
    L_Id->setObjectName(QStringLiteral("L_Id"));
    L_Id->hide();
    B_AddRoom = new QPushButton(QIcon(QStringLiteral(":/icons/save-light.svg")), QStringLiteral("Save"), form);
    B_AddRoom->setObjectName(QStringLiteral("B_AddRoom"));
    B_AddRoom->setProperty("primary", true);
    B_AddRoom->setToolTip(QStringLiteral("Add the package, or save the changes to the chosen one"));
    B_AddRoom->setMinimumSize(120, 36);
    B_Hapus = new QPushButton(QIcon(QStringLiteral(":/icons/delete-light.svg")), QStringLiteral("Delete"), form);
    B_Hapus->setObjectName(QStringLiteral("B_Hapus"));
    B_Hapus->setProperty("danger", true);
    B_Hapus->setToolTip(QStringLiteral("Delete the chosen package"));
    B_Hapus->setMinimumSize(120, 36);
    // Delete stays hidden until a package is chosen, since it acts on the id in L_Id.
    B_Hapus->hide();
    auto *hint = new QLabel(QStringLiteral("Double-click a package in the list to change or delete it."), form);
    hint->setProperty("muted", true);
    hint->setWordWrap(true);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(T_Name, 0, 1);
    grid->addWidget(priceLabel, 1, 0);
    grid->addWidget(T_Price, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(B_Hapus);
    buttons->addStretch(1);
    buttons->addWidget(B_AddRoom);
    auto *formBox = new QVBoxLayout(form);
    formBox->setContentsMargins(20, 16, 20, 16);
    formBox->setSpacing(14);
    formBox->addWidget(formTitle);
    formBox->addLayout(grid);
    formBox->addLayout(buttons);
    formBox->addWidget(hint);
    formBox->addStretch(1);

    // The list of packages.
    auto *list = new QFrame(f);
    list->setObjectName(QStringLiteral("Fr_List"));
    list->setProperty("card", true);
    auto *searchLabel = new QLabel(QStringLiteral("Search"), list);
    T_Cari = new QLineEdit(list);
    T_Cari->setObjectName(QStringLiteral("T_Cari"));
    T_Cari->setPlaceholderText(QStringLiteral("Package name or price"));
    T_Cari->setClearButtonEnabled(true);
    T_Cari->setFixedWidth(240);
    searchLabel->setBuddy(T_Cari);
    Db_Checkin = new QTableWidget(list);
    Db_Checkin->setObjectName(QStringLiteral("Db_Checkin"));
    // Cells are read-only: changes go through the form, never through the grid.
    Db_Checkin->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Db_Checkin->setSelectionBehavior(QAbstractItemView::SelectRows);
    Db_Checkin->setSelectionMode(QAbstractItemView::SingleSelection);
    Db_Checkin->verticalHeader()->hide();
    Db_Checkin->setAlternatingRowColors(true);
    auto *tools = new QHBoxLayout;
    tools->addWidget(searchLabel);
    tools->addWidget(T_Cari);
    tools->addStretch(1);
    auto *listBox = new QVBoxLayout(list);
    listBox->setContentsMargins(16, 14, 16, 14);
    listBox->setSpacing(10);
    listBox->addLayout(tools);
    listBox->addWidget(Db_Checkin, 1);

    auto *body = new QHBoxLayout;
    body->setSpacing(14);
    body->addWidget(form, 0, Qt::AlignTop);
    body->addWidget(list, 1);
    v->addSpacing(8);
    v->addLayout(body, 1);

    // Tab runs through the form, the buttons, the search, the list and close, in that order.
    setTabOrder(T_Name, T_Price);
    setTabOrder(T_Price, B_AddRoom);
    setTabOrder(B_AddRoom, B_Hapus);
    setTabOrder(B_Hapus, T_Cari);
    setTabOrder(T_Cari, Db_Checkin);
    setTabOrder(Db_Checkin, B_Close);

    // Enter in the price only moves the focus to Save. A second Enter there saves through the
    // event filter, so a single Enter never writes a row.
    connect(T_Price, &QLineEdit::returnPressed, B_AddRoom, [this] { B_AddRoom->setFocus(); });
    // The search reads the store again on every change of the text.
    connect(T_Cari, &QLineEdit::textChanged, this, &VL_Add::Cari_Break);
    // The clicked row and column are dropped; the handler reads the current row instead.
    connect(Db_Checkin, &QTableWidget::cellDoubleClicked, this, [this] { Db_Checkin_DblClick(); });
    connect(B_AddRoom, &QPushButton::clicked, this, &VL_Add::B_AddRoom_Click);
    connect(B_Hapus, &QPushButton::clicked, this, &VL_Add::B_Hapus_Click);
    connect(B_Close, &QPushButton::clicked, this, &VL_Add::B_Close_Click);
    // Both filters act on Enter only; every other event goes on to ChildScreen.
    B_AddRoom->installEventFilter(this);
    Db_Checkin->installEventFilter(this);
}

bool VL_Add::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in the price lands on the save button; Enter there saves.
        if (enter && watched == B_AddRoom) {
            B_AddRoom_Click();
            return true;
        }
        // Enter on a package chooses it, as a double-click does.
        if (enter && watched == Db_Checkin) {
            Db_Checkin_DblClick();
            return true;
        }
    }
    return ChildScreen::eventFilter(watched, event);
}

// The fields are emptied before the list is read, so a failed read still leaves a blank form with
// delete hidden.
void VL_Add::Tampil()
{
    Kosong();
    Panggil_Break();
    B_Hapus->hide();
    T_Name->setFocus();
}

// Goes through the header's breakfast button rather than calling Tampil, so the screen comes back
// the way the navigation bar opens it.
void VL_Add::reopen()
{
    mw->vlHeader->B_Break_Click();
}

// Emptying L_Id as well puts the next save back into adding a new package.
void VL_Add::Kosong()
{
    L_Id->clear();
    T_Name->clear();
    T_Price->clear();
}

void VL_Add::Aktif_Tetap()
{
    // clear() removes the headings along with the items, so they are set again below.
    Db_Checkin->clear();
    Db_Checkin->setRowCount(0);
    Db_Checkin->setColumnCount(ColumnCount);
    Db_Checkin->setHorizontalHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("ID"), QStringLiteral("Pack Name"), QStringLiteral("Price")});
    QHeaderView *h = Db_Checkin->horizontalHeader();
    h->setDefaultAlignment(Qt::AlignCenter);
    h->setSectionsMovable(false);
    // Every column keeps a fixed width except the name, which is stretched below.
    h->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 0 lets the ID column take width 0; it is hidden as well.
    h->setMinimumSectionSize(0);
    Db_Checkin->setColumnWidth(ColNo, twips(400) + 20);
    Db_Checkin->setColumnWidth(ColId, 0);
    Db_Checkin->setColumnHidden(ColId, true);
    Db_Checkin->setColumnWidth(ColName, twips(2500));
    Db_Checkin->setColumnWidth(ColPrice, twips(1000) + 40);
    // The name takes whatever room the screen gives the list.
    h->setSectionResizeMode(ColName, QHeaderView::Stretch);
}

void VL_Add::fill(const BreakfastPackages &rows, const QString &what)
{
    // A failed read returns before the grid is touched, so the last list shown stays behind the
    // message.
    if (!rows.ok) {
        Dialogs::critical(what + QStringLiteral(" could not be read: ") + Failure::plain(rows.error));
        return;
    }
    Aktif_Tetap();
    if (rows.packages.isEmpty()) {
        // Headings and one empty row.
        Db_Checkin->setRowCount(1);
        return;
    }
    Db_Checkin->setRowCount(int(rows.packages.size()));
    for (int r = 0; r < rows.packages.size(); ++r) {
        const BreakfastPackage &p = rows.packages.at(r);
        // The No column counts from 1, so the third package read shows 3. The cells follow the
        // Column order.
        const QStringList cells = {QString::number(r + 1), p.id, p.name, p.price};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            Db_Checkin->setItem(r, c, item);
        }
    }
}

void VL_Add::Panggil_Break()
{
    // When the store cannot be opened, nothing is read and the grid stays as it was.
    const std::optional<BreakfastStore> store = BreakfastStore::open();
    if (!store)
        return;
    fill(store->allPackages(), QStringLiteral("The breakfast packages"));
}

void VL_Add::Cari_Break()
{
    const std::optional<BreakfastStore> store = BreakfastStore::open();
    if (!store)
        return;
    fill(store->searchPackages(T_Cari->text()), QStringLiteral("The breakfast packages"));
}

void VL_Add::Db_Checkin_DblClick()
{
    // currentRow is -1 when no row is current, and the check below turns that away.
    const int row = Db_Checkin->currentRow();
    // A missing item gives an empty text, which is how the lone empty row of an empty list looks:
    // row 0 has no item in ColId, so nothing is chosen.
    auto cell = [this, row](int c) {
        const QTableWidgetItem *item = Db_Checkin->item(row, c);
        return item ? item->text() : QString();
    };
    // The empty row of an empty list chooses nothing.
    if (row < 0 || cell(ColId).isEmpty())
        return;
    // Filling L_Id switches Save to updating this package, so delete is shown along with it.
    L_Id->setText(cell(ColId));
    T_Name->setText(cell(ColName));
    T_Price->setText(cell(ColPrice));
    B_Hapus->show();
    T_Name->setFocus();
}

void VL_Add::B_AddRoom_Click()
{
    // The store is opened before the checks, so with no store the checks never run.
    const std::optional<BreakfastStore> opened = BreakfastStore::open();
    if (!opened)
        return;
    const BreakfastStore &store = *opened;
    // A name of blanks only would show as an empty line in every list.
    if (T_Name->text().trimmed().isEmpty()) {
        Dialogs::critical(QStringLiteral("Pack Name Can't be Empty"));
        T_Name->setFocus();
        return;
    }
    // The validator lets only digits in, so any price that passes this check is digits only.
    if (T_Price->text().isEmpty()) {
        Dialogs::critical(QStringLiteral("Price Can't be Empty"));
        T_Price->setFocus();
        return;
    }
    // Asks the store whether it can keep both texts as typed; its message is shown as it comes.
    const QString refused = store.textRefusal(T_Name->text(), T_Price->text());
    if (!refused.isEmpty()) {
        Dialogs::critical(refused);
        T_Name->setFocus();
        return;
    }
    // A filled L_Id means a chosen package is being changed; an empty one means a new package.
    if (!L_Id->text().isEmpty()) {
        const auto r = store.update(L_Id->text(), T_Name->text(), T_Price->text());
        if (!r.ok) {
            Dialogs::critical(QStringLiteral("The breakfast package could not be saved: ") + Failure::plain(r.error));
            return;
        }
        if (r.rowsAffected == 0) {
            // Deleted at another workstation since it was chosen: nothing was saved.
            Dialogs::critical(QStringLiteral("The breakfast package ") + T_Name->text()
                              + QStringLiteral(" no longer exists; nothing was saved."));
            // Reopening reads the list again, without the vanished package.
            reopen();
            return;
        }
        Dialogs::info(QStringLiteral("Breakfast Sucess Update"));
    } else {
        const auto r = store.add(T_Name->text(), T_Price->text());
        // On a failed save the screen is not reopened, so what was typed stays for another try.
        if (!r.ok) {
            Dialogs::critical(QStringLiteral("The breakfast package could not be saved: ") + Failure::plain(r.error));
            return;
        }
        Dialogs::info(QStringLiteral("Breakfast Sucess adding"));
    }
    // Every successful save, whether an add or an update, opens the screen afresh.
    reopen();
}

void VL_Add::B_Hapus_Click()
{
    const std::optional<BreakfastStore> store = BreakfastStore::open();
    if (!store)
        return;
    // Declining leaves the form and the chosen package as they were.
    if (!Dialogs::question(QStringLiteral("Are you sure Delete Breakfast :  ") + T_Name->text() + QStringLiteral(" ?"))) {
        T_Name->setFocus();
        return;
    }
    QString error;
    // remove reports one of three outcomes. Only a real delete reopens the screen; the other two
    // keep the form filled and return the focus to the name.
    switch (store->remove(L_Id->text(), &error)) {
    case BreakfastStore::Removal::Deleted:
        Dialogs::info(QStringLiteral("Breakkfast Sucess Delete"));
        reopen();
        return;
    case BreakfastStore::Removal::NotFound:
        Dialogs::critical(QStringLiteral("Breakkfast Can't be Delete"));
        break;
    case BreakfastStore::Removal::Failed:
        Dialogs::critical(QStringLiteral("The breakfast package could not be deleted: ") + Failure::plain(error));
        break;
    }
    T_Name->setFocus();
}

// Whatever is typed in the form is left unsaved.
void VL_Add::B_Close_Click()
{
    returnToDashboard();
}

#include "common/pagedlist.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "data/sql.h"
#include "data/status.h"
#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace {

struct Column {
    const char *header;
    int twips;
};
const Column kColumns[12] = {
    {"No", 400},           {"Booking No.", 1000},  {"Room Type", 1500},     {"Room No.", 1000},
    {"Name", 2500},        {"Phone", 1500},        {"Check In", 1200},      {"Check Out", 1200},
    {"Total Amount", 1300}, {"Paid Amount", 1300}, {"Booking Status", 1200}, {"Payment Status", 1200},
};

// Grid widths keep the designed proportions, scaled so that dates and money are not clipped.
constexpr double kWidthScale = 1.28;

class FocusWatcher : public QObject {
public:
    FocusWatcher(PagedList *list, QObject *parent) : QObject(parent), list(list) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut)
            list->Db_Checkin_LostFocus();
        return false;
    }
    PagedList *list;
};

}

const QColor PagedList::highlight = QColor(128, 0, 0);
const QColor PagedList::overdue = QColor(0, 0, 255);
PagedList::PagedList(const PagedListSpec &s, QTableWidget *g, QLabel *t, QLineEdit *c, QObject *parent)
    : QObject(parent), spec(s), grid(g), totalPage(t), search(c)
{
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(true);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    // Two-word headers ("Booking Status") break onto a second line instead of being cut off.
    grid->horizontalHeader()->setMinimumHeight(2 * grid->fontMetrics().height() + 14);
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->installEventFilter(new FocusWatcher(this, this));
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int) { Db_Checkin_Click(row); });
    Aktif_Checkin();
}

void PagedList::wire(QAbstractButton *check, QAbstractButton *refresh, QAbstractButton *prev,
                     QAbstractButton *next)
{
    connect(check, &QAbstractButton::clicked, this, &PagedList::Panggil_CariCheckin);
    connect(refresh, &QAbstractButton::clicked, this, &PagedList::B_Ref_Click);
    connect(prev, &QAbstractButton::clicked, this, &PagedList::PreviousPage);
    connect(next, &QAbstractButton::clicked, this, &PagedList::NextPage);
    connect(search, &QLineEdit::returnPressed, this, &PagedList::Panggil_CariCheckin);
}

void PagedList::Aktif_Checkin()
{
    grid->setColumnCount(12);
    QStringList headers;
    for (int c = 0; c < 12; ++c) {
        headers << QString::fromLatin1(kColumns[c].header);
        grid->setColumnWidth(c, int(twips(kColumns[c].twips) * kWidthScale));
    }
    grid->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < 12; ++c) {
        if (QTableWidgetItem *h = grid->horizontalHeaderItem(c))
            h->setTextAlignment(Qt::AlignCenter | Qt::TextWordWrap);
    }
}

void PagedList::applyDefaults()
{
    if (PageNo == 0)
        PageNo = 1;
    if (PageSize == 0)
        PageSize = 10;
}

bool PagedList::fillRows(const SqlRows &rows, bool withOverdue)
{
    const QDateTime now = DateText::parseDb(DateText::dbDateTime(Clock::now()));
    bool anyOverdue = false;
    grid->setRowCount(rows.size());
    for (int n = 0; n < rows.size(); ++n) {
        const QString roomNo = rows.text(n, QStringLiteral("room_no"));
        const QDateTime checkIn = DateText::parseDb(rows.value(n, QStringLiteral("checkindate")));
        const QDateTime checkOut = DateText::parseDb(rows.value(n, QStringLiteral("checkoutdate")));
        const QString paid = rows.text(n, QStringLiteral("paid_amount"));
        const QStringList cells = {
            QString::number(n + 1),
            rows.text(n, QStringLiteral("booking_number")),
            rows.text(n, QStringLiteral("roomtype")),
            WrapText(roomNo, 8).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(),
            rows.text(n, QStringLiteral("firstname")),
            rows.text(n, QStringLiteral("cust_phone")),
            checkIn.isValid() ? DateText::gridDateTime(checkIn) : rows.text(n, QStringLiteral("checkindate")),
            checkOut.isValid() ? DateText::gridDateTime(checkOut) : rows.text(n, QStringLiteral("checkoutdate")),
            FormatCurrencyIDR(rows.text(n, QStringLiteral("total_price")).toDouble()),
            FormatCurrencyIDR(paid.toDouble()),
            spec.statusWord,
            paid == QLatin1String("0") ? QStringLiteral("Pending") : QStringLiteral("Success"),
        };
        for (int c = 0; c < 12; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(c == 0 ? grid->palette().button() : QBrush(Qt::white));
            item->setForeground(Qt::black);
            grid->setItem(n, c, item);
        }
        grid->setRowHeight(n, twips(roomNo.size() > 24 ? 1300 : 800));
        if (withOverdue) {
            const bool isOverdue = rows.text(n, QStringLiteral("bookingstatus")) == BookingStatus::CheckedIn
                && checkOut.isValid() && checkOut < now;
            if (isOverdue) {
                grid->item(n, 0)->setBackground(overdue);
                grid->item(n, 0)->setForeground(Qt::white);
                anyOverdue = true;
            }
        }
    }
    // The alarm follows the whole page: any overdue stay listed keeps it armed.
    if (withOverdue && rows.size() > 0 && setAlarm)
        setAlarm(anyOverdue);
    return true;
}

void PagedList::Panggil_CheckinAll()
{
    applyDefaults();
    if (!Connection::isOpen2()) {
        Dialogs::info(QStringLiteral("Koneksi database tidak aktif!"));
        return;
    }
    QSqlDatabase db = Connection::db2();
    const qint64 total = spec.count(db, false);
    if (total < 0) {
        Dialogs::critical(QStringLiteral("The list could not be loaded: ") + Sql::lastError().text().trimmed());
        return;
    }
    PageCount = Paging::pageCount(total, PageSize);
    const SqlRows rows = spec.fetchPage(db, false, PageNo, PageSize, total);
    if (!rows.ok) {
        Dialogs::critical(QStringLiteral("The list could not be loaded: ") + rows.error);
        return;
    }
    grid->clearContents();
    Aktif_Checkin();
    if (rows.isEmpty()) {
        grid->setRowCount(1);
    } else {
        fillRows(rows, spec.overdueTest);
    }
    totalPage->setText(Paging::pageLabel(PageNo, PageCount));
    if (afterFill)
        afterFill();
}

void PagedList::Panggil_CariCheckin()
{
    const QString text = search->text().trimmed();
    search->setText(text);
    if (text.isEmpty()) {
        Dialogs::exclamation(QStringLiteral("Masukkan kata kunci pencarian!"));
        return;
    }
    applyDefaults();
    QSqlDatabase db = Connection::db2();
    const QVariantList params = Paging::searchParams(text);
    const qint64 total = spec.count(db, true, params);
    if (total < 0) {
        Dialogs::critical(QStringLiteral("The search could not be run: ") + Sql::lastError().text().trimmed());
        return;
    }
    const QString notFound = QStringLiteral("Check In Search By ") + text + QStringLiteral(" Not Found");
    if (total == 0) {
        Dialogs::info(notFound, QStringLiteral("Velmora"));
        return;
    }
    PageCount = Paging::pageCount(total, PageSize);
    const SqlRows rows = spec.fetchPage(db, true, PageNo, PageSize, total, params);
    if (!rows.ok) {
        Dialogs::critical(QStringLiteral("The search could not be run: ") + rows.error);
        return;
    }
    Aktif_Checkin();
    if (rows.isEmpty()) {
        grid->setRowCount(1);
        Dialogs::info(notFound, QStringLiteral("Velmora"));
        return;
    }
    fillRows(rows, false);
    totalPage->setText(Paging::pageLabel(PageNo, PageCount));
    if (afterFill)
        afterFill();
}

void PagedList::NextPage()
{
    if (PageNo < PageCount) {
        ++PageNo;
        Panggil_CheckinAll();
    } else {
        Dialogs::info(QStringLiteral("This is the last page!"), QStringLiteral("Velmora"));
    }
}

void PagedList::PreviousPage()
{
    if (PageNo < 2) {
        Dialogs::info(QStringLiteral("This is the first page!"), QStringLiteral("Velmora"));
    } else {
        --PageNo;
        Panggil_CheckinAll();
    }
}

void PagedList::B_Ref_Click()
{
    Panggil_CheckinAll();
    search->clear();
}

void PagedList::Db_Checkin_Click(int row)
{
    const int n = row + 1;   // data rows count from 1, the header being row 0
    if (n < 1)
        return;
    auto paint = [this](int dataRow, const QColor &bg) {
        const int r = dataRow - 1;
        if (r < 0 || r >= grid->rowCount())
            return;
        for (int c = 1; c < grid->columnCount(); ++c) {
            QTableWidgetItem *item = grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(r, c, item);
            }
            item->setBackground(bg);
            item->setForeground(bg == highlight ? QColor(Qt::white) : QColor(Qt::black));
        }
    };
    if (SelectedRow > 0)
        paint(SelectedRow, Qt::white);
    paint(n, highlight);
    SelectedRow = n;
    grid->setCurrentCell(row, grid->currentColumn() < 0 ? 1 : grid->currentColumn());
}

void PagedList::Db_Checkin_LostFocus()
{
    if (SelectedRow <= 0)
        return;
    const int r = SelectedRow - 1;
    if (r >= grid->rowCount())
        return;
    for (int c = 1; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem *item = grid->item(r, c)) {
            item->setBackground(Qt::white);
            item->setForeground(Qt::black);
        }
    }
}

QString PagedList::bookingNumberAt(int row) const
{
    if (!grid || row < 0 || row >= grid->rowCount())
        return QString();
    QTableWidgetItem *item = grid->item(row, 1);
    return item ? item->text() : QString();
}

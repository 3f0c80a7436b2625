/*
 * Drives one screen's stay grid. It loads a page of stays, either the whole list or a search, from
 * the store, turns each stay into grid text and hands the rows to PagedGrid, which keeps the page
 * label and the row highlight. PageNo, PageSize and PageCount are shared by loading, searching and
 * the previous/next buttons. applyDefaults turns zeros into page 1 of ten rows, so any loader can
 * be the first call. Columns are set in the constructor and again before each fill; afterwards the
 * optional setAlarm and afterFill hooks let the owning screen react.
 */
#include "common/pagedlist.h"
#include "data/failure.h"
#include "common/pagedgrid.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "data/status.h"
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// One column's heading and design width; the width goes through twips() and then kWidthScale.
struct ColumnLook {
    const char *header;
    int twips;
};
// One entry per Column enum value, in the same order. Cells are later addressed by enum (for
// example grid->item(n, No)), so reordering this table without the enum moves those writes to
// another column.
const ColumnLook kColumns[12] = {
    {"No", 400},           {"Booking No.", 1000},  {"Room Type", 1500},     {"Room No.", 1000},
    {"Name", 2500},        {"Phone", 1500},        {"Check In", 1200},      {"Check Out", 1200},
    {"Total Amount", 1300}, {"Paid Amount", 1300}, {"Booking Status", 1200}, {"Payment Status", 1200},
};

// Grid widths keep the designed proportions, scaled so that dates and money are not clipped.
constexpr double kWidthScale = 1.28;

// A check-in or check-out that parsed to a valid moment is shown in the grid's date format.
// Otherwise the stay's own text is shown as it is, so a date that could not be parsed still
// appears.
QString shownMoment(const QDateTime &moment, const QString &stored)
{
    return moment.isValid() ? DateText::gridDateTime(moment) : stored;
}

}

const QColor PagedList::highlight = QColor(128, 0, 0);
const QColor PagedList::overdue = QColor(0, 0, 255);
// Sets up a read-only grid with fixed column widths, creates the PagedGrid that shows pages and
// colours the clicked row, and lays out the columns. No stays are loaded here; the screen calls
// Panggil_CheckinAll for that.
PagedList::PagedList(const PagedListSpec &s, QTableWidget *g, QLabel *t, QLineEdit *c, QObject *parent)
    : QObject(parent), spec(s), store(s), grid(g), totalPage(t), search(c)
{
    // With selection off, the clicked row is marked only by PagedGrid, using the highlight colour
    // passed in its look.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(true);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    // Two-word headers ("Booking Status") break onto a second line instead of being cut off.
    grid->horizontalHeader()->setMinimumHeight(2 * grid->fontMetrics().height() + 14);
    grid->setFocusPolicy(Qt::StrongFocus);
    PagedGrid::Look look;
    look.highlight = highlight;
    pagedGrid = new PagedGrid(grid, totalPage, look, this);
    connect(pagedGrid, &PagedGrid::focusLost, this, &PagedList::Db_Checkin_LostFocus);
    connect(pagedGrid, &PagedGrid::rowClicked, this, &PagedList::Db_Checkin_Click);
    Aktif_Checkin();
}

// The search button and Enter in the search box both run the same search. Refresh reloads the full
// list, and previous/next page through it.
void PagedList::wire(QAbstractButton *check, QAbstractButton *refresh, QAbstractButton *prev,
                     QAbstractButton *next)
{
    connect(check, &QAbstractButton::clicked, this, &PagedList::Panggil_CariCheckin);
    connect(refresh, &QAbstractButton::clicked, this, &PagedList::B_Ref_Click);
    connect(prev, &QAbstractButton::clicked, this, &PagedList::PreviousPage);
    connect(next, &QAbstractButton::clicked, this, &PagedList::NextPage);
    connect(search, &QLineEdit::returnPressed, this, &PagedList::Panggil_CariCheckin);
}

// Rebuilds all twelve columns from kColumns. Each width is twips(design width) times 1.28,
// truncated to an int, and every cell is centred and word-wrapped.
void PagedList::Aktif_Checkin()
{
    QVector<GridColumn> columns;
    for (const ColumnLook &c : kColumns)
        columns.append({QString::fromLatin1(c.header), int(twips(c.twips) * kWidthScale),
                        Qt::AlignCenter | Qt::TextWordWrap});
    pagedGrid->setColumns(columns);
}

// A zero page number or page size means "not set yet" and becomes page 1 with ten rows. Values
// already set are kept, so paging state survives reloads.
void PagedList::applyDefaults()
{
    if (PageNo == 0)
        PageNo = 1;
    if (PageSize == 0)
        PageSize = 10;
}

void PagedList::fillRows(const QVector<ListedStay> &stays, bool withOverdue)
{
    // Round-tripping the clock through the database text format gives now the same precision as
    // the check-out moments it is compared with below.
    const QDateTime now = DateText::parseDb(DateText::dbDateTime(Clock::now()));
    QVector<GridRow> rows;
    for (int n = 0; n < stays.size(); ++n) {
        const ListedStay &s = stays[n];
        // Room numbers are wrapped at 8 characters, CRLF breaks become LF for the cell, and
        // trimming drops a leading or trailing break.
        QString roomNo = WrapText(s.roomNumbers, 8).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
        // Payment shows "Pending" only when the paid amount text is exactly "0"; any other text
        // shows "Success". A stay with more than 24 characters of room numbers gets the taller row
        // height (1300 instead of 800).
        rows.append({{
                         QString::number(n + 1),
                         s.bookingNumber,
                         s.roomType,
                         roomNo,
                         s.name,
                         s.phone,
                         shownMoment(s.checkIn, s.checkInText),
                         shownMoment(s.checkOut, s.checkOutText),
                         FormatCurrencyIDR(s.totalPrice.toDouble()),
                         FormatCurrencyIDR(s.paidAmount.toDouble()),
                         spec.statusWord,
                         s.paidAmount == QLatin1String("0") ? QStringLiteral("Pending") : QStringLiteral("Success"),
                     },
                     twips(s.roomNumbers.size() > 24 ? 1300 : 800)});
    }
    // Row n of the grid is stay n, so the overdue pass below can address cells by the stay's index
    // once showRows has placed them.
    pagedGrid->showRows(rows);
    if (!withOverdue)
        return;
    bool anyOverdue = false;
    for (int n = 0; n < stays.size(); ++n) {
        const ListedStay &s = stays[n];
        // A stay is overdue when it is checked in, has a valid check-out and that check-out is
        // earlier than now. Only its No cell is recoloured, to blue with white text.
        if (s.status == BookingStatus::CheckedIn && s.checkOut.isValid() && s.checkOut < now) {
            grid->item(n, No)->setBackground(overdue);
            grid->item(n, No)->setForeground(Qt::white);
            anyOverdue = true;
        }
    }
    // The alarm follows the whole page: any overdue stay listed keeps it armed.
    if (!stays.isEmpty() && setAlarm)
        setAlarm(anyOverdue);
}

// Loads page PageNo of the full list. When not connected it shows a notice and changes nothing.
// The page count is taken whenever the store counted, even if loading the page then failed. On
// failure the grid keeps its old rows; otherwise it is cleared and refilled, and the page label
// and afterFill follow.
void PagedList::Panggil_CheckinAll()
{
    applyDefaults();
    const StayPage page = store.list(PageNo, PageSize);
    if (page.outcome == StayPage::Outcome::NotConnected) {
        Dialogs::info(QStringLiteral("Koneksi database tidak aktif!"));
        return;
    }
    if (page.counted)
        PageCount = page.pageCount;
    if (page.outcome == StayPage::Outcome::Failed) {
        Dialogs::critical(QStringLiteral("The list could not be loaded: ") + Failure::plain(page.error));
        return;
    }
    grid->clearContents();
    Aktif_Checkin();
    // An empty page leaves a single blank row. Its cells read as "" through cellAt, and fillRows
    // (and so setAlarm) does not run.
    if (page.stays.isEmpty())
        grid->setRowCount(1);
    else
        fillRows(page.stays, spec.overdueTest);
    pagedGrid->showPage(PageNo, PageCount);
    if (afterFill)
        afterFill();
}

// Searches with the trimmed text, which is also written back into the box, and shows the page in
// PageNo. A failed count, zero matches or an empty page all end with a message. In the first two
// cases the grid keeps its previous rows. Results are filled without the overdue test, so the
// alarm is not touched.
void PagedList::Panggil_CariCheckin()
{
    const QString text = search->text().trimmed();
    search->setText(text);
    if (text.isEmpty()) {
        Dialogs::exclamation(QStringLiteral("Masukkan kata kunci pencarian!"));
        return;
    }
    applyDefaults();
    const StayPage page = store.search(text, PageNo, PageSize);
    if (!page.counted) {
        Dialogs::critical(QStringLiteral("The search could not be run: ") + Failure::plain(page.error));
        return;
    }
    const QString notFound = QStringLiteral("Check In Search By ") + text + QStringLiteral(" Not Found");
    if (page.total == 0) {
        Dialogs::info(notFound, QStringLiteral("Velmora"));
        return;
    }
    PageCount = page.pageCount;
    if (page.outcome == StayPage::Outcome::Failed) {
        Dialogs::critical(QStringLiteral("The search could not be run: ") + Failure::plain(page.error));
        return;
    }
    Aktif_Checkin();
    if (page.stays.isEmpty()) {
        grid->setRowCount(1);
        Dialogs::info(notFound, QStringLiteral("Velmora"));
        return;
    }
    fillRows(page.stays, false);
    pagedGrid->showPage(PageNo, PageCount);
    if (afterFill)
        afterFill();
}

// When PagedGrid reports a move, the full list is reloaded for the new PageNo. Paging after a
// search therefore shows the full list again, not more search results.
void PagedList::NextPage()
{
    if (pagedGrid->next(PageNo, PageCount))
        Panggil_CheckinAll();
}

void PagedList::PreviousPage()
{
    if (pagedGrid->previous(PageNo, PageCount))
        Panggil_CheckinAll();
}

// Reloads first, then empties the search box, so the next search starts from a blank field.
void PagedList::B_Ref_Click()
{
    Panggil_CheckinAll();
    search->clear();
}

void PagedList::Db_Checkin_Click(int row) { pagedGrid->highlight(row, SelectedRow); }

void PagedList::Db_Checkin_LostFocus() { pagedGrid->unhighlight(SelectedRow); }

// Reads the booking number column of the given grid row through PagedGrid.
QString PagedList::bookingNumberAt(int row) const { return cellAt(row, BookingNo); }

QString PagedList::cellAt(int row, int column) const { return pagedGrid->text(row, column); }

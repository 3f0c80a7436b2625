/*
 * Drives a screen-owned QTableWidget as one page of a paged list: setColumns lays out the
 * headings, showRows or showNone fills the page, and showPage writes the page label through
 * Paging. previous and next move the caller's page number only when Paging gives a nonzero target;
 * otherwise they tell the clerk and leave it unchanged. Clicks, double-clicks and focus loss come
 * back as signals. highlight and unhighlight repaint rows from column 1 onward, while the caller
 * keeps the 1-based selected row between calls.
 */
#include "common/pagedgrid.h"
#include "data/dialogs.h"
#include "lists/listqueries.h"
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

PagedGrid::PagedGrid(QTableWidget *table, QLabel *label, const Look &l, QObject *parent)
    : QObject(parent), grid(table), pageLabel(label), look(l)
{
    // The filter sees the grid's focus leaving so focusLost can be raised; the cell signals are
    // forwarded without their column.
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int) { emit rowClicked(row); });
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit rowDoubleClicked(row); });
}

bool PagedGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid && event->type() == QEvent::FocusOut)
        emit focusLost();
    // Nothing is swallowed: the grid still handles its own focus events.
    return QObject::eventFilter(watched, event);
}

void PagedGrid::setColumns(const QVector<GridColumn> &cols)
{
    columns = cols;
    // The column count is set first because headings, widths and hiding only apply to columns that
    // exist.
    grid->setColumnCount(int(columns.size()));
    QStringList headers;
    for (const GridColumn &c : columns)
        headers << c.header;
    grid->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < columns.size(); ++c) {
        grid->setColumnWidth(c, columns[c].width);
        grid->setColumnHidden(c, columns[c].hidden);
        if (QTableWidgetItem *h = grid->horizontalHeaderItem(c))
            h->setTextAlignment(columns[c].headerAlignment);
    }
}

void PagedGrid::showRows(const QVector<GridRow> &rows)
{
    // Setting the row count to the page size drops the extra rows a longer earlier page left
    // behind.
    grid->setRowCount(int(rows.size()));
    for (int n = 0; n < rows.size(); ++n) {
        const QStringList &cells = rows[n].cells;
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            if (look.shadedNumbers) {
                // Column 0 holds the row number, so only it takes the palette's button colour.
                item->setBackground(c == 0 ? grid->palette().button() : QBrush(Qt::white));
                item->setForeground(Qt::black);
            }
            grid->setItem(n, c, item);
        }
        if (rows[n].height > 0)
            grid->setRowHeight(n, rows[n].height);
    }
}

void PagedGrid::showNone()
{
    // clearContents keeps the row count, so the count is then forced to one blank row.
    grid->clearContents();
    grid->setRowCount(1);
}

void PagedGrid::showPage(int pageNo, int pageCount)
{
    pageLabel->setText(Paging::pageLabel(pageNo, pageCount));
}

bool PagedGrid::previous(int &pageNo, int pageCount) const
{
    // With no pages and a message set, that message replaces the first-page or last-page one; with
    // an empty message the step goes on to Paging.
    if (pageCount <= 0 && !look.noPagesMessage.isEmpty()) {
        Dialogs::info(look.noPagesMessage);
        return false;
    }
    const int to = Paging::previousPage(pageNo);
    // A 0 from Paging means there is no page that way.
    if (to == 0) {
        Dialogs::info(QStringLiteral("This is the first page!"));
        return false;
    }
    pageNo = to;
    return true;
}

bool PagedGrid::next(int &pageNo, int pageCount) const
{
    if (pageCount <= 0 && !look.noPagesMessage.isEmpty()) {
        Dialogs::info(look.noPagesMessage);
        return false;
    }
    const int to = Paging::nextPage(pageNo, pageCount);
    if (to == 0) {
        Dialogs::info(QStringLiteral("This is the last page!"));
        return false;
    }
    pageNo = to;
    return true;
}

void PagedGrid::paint(int row, const QColor &background, const QColor &foreground)
{
    if (row < 0 || row >= grid->rowCount())
        return;
    // The row number keeps its own colour: the highlight runs from the first column of data.
    for (int c = 1; c < grid->columnCount(); ++c) {
        QTableWidgetItem *item = grid->item(row, c);
        // Cells may be missing, as in the blank row of showNone, so they are created to carry the
        // colour.
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(row, c, item);
        }
        item->setBackground(background);
        item->setForeground(foreground);
    }
}

void PagedGrid::highlight(int row, int &selectedRow)
{
    if (row < 0 || row >= grid->rowCount())
        return;
    // selectedRow is 1-based, so a value of 3 repaints grid row 2 in white; paint ignores a row
    // the page no longer has.
    if (selectedRow > 0)
        paint(selectedRow - 1, Qt::white, Qt::black);
    paint(row, look.highlight, look.highlightText);
    selectedRow = row + 1;
    if (look.followCurrentCell)
        grid->setCurrentCell(row, grid->currentColumn() < 0 ? 1 : grid->currentColumn());
}

void PagedGrid::unhighlight(int selectedRow)
{
    if (!look.clearOnFocusLoss || selectedRow <= 0)
        return;
    // Only the cells there are: a page reloaded meanwhile may hold fewer rows.
    const int r = selectedRow - 1;
    if (r >= grid->rowCount())
        return;
    for (int c = 1; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem *item = grid->item(r, c)) {
            item->setBackground(Qt::white);
            item->setForeground(Qt::black);
        }
    }
}

QString PagedGrid::text(int row, int column) const
{
    // grid is a QPointer and is null once the table has been destroyed.
    if (!grid || row < 0 || row >= grid->rowCount())
        return QString();
    QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

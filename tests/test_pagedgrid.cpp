// The paged grid every list uses, without a database: columns, a page of rows and its colours,
// "Page N of M", the steps to the previous and next page with their messages, the row highlight
// (in the stay lists' look and in the cart's) and its removal when the grid loses the focus.
// Also the page arithmetic behind the steps.
#include "common/pagedgrid.h"
#include "data/dialogs.h"
#include "lists/listqueries.h"
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

class TestPagedGrid : public QObject {
    Q_OBJECT
    QTableWidget *table = nullptr;
    QLabel *label = nullptr;

    PagedGrid *make(const PagedGrid::Look &look = {})
    {
        auto *grid = new PagedGrid(table, label, look, table);
        grid->setColumns({{QStringLiteral("No"), 30}, {QStringLiteral("Name"), 120},
                          {QStringLiteral("Room No."), 60}, {QStringLiteral("key"), 0, Qt::AlignCenter, true}});
        grid->showRows({{{"1", "Ann", "101", "7"}, 40}, {{"2", "Bob", "102", "8"}, 0}, {{"3", "Cy", "103", "9"}, 55}});
        return grid;
    }
    QColor background(int row, int column) const { return table->item(row, column)->background().color(); }
    QColor foreground(int row, int column) const { return table->item(row, column)->foreground().color(); }

private slots:
    void init()
    {
        table = new QTableWidget;
        label = new QLabel;
    }
    void cleanup()
    {
        delete table;
        delete label;
    }

    void pageArithmetic_data()
    {
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("clamped");
        QTest::newRow("first of three") << 1 << 3 << 2 << 0 << 1;
        QTest::newRow("middle") << 2 << 3 << 3 << 1 << 2;
        QTest::newRow("last") << 3 << 3 << 0 << 2 << 3;
        QTest::newRow("beyond the last") << 5 << 3 << 0 << 4 << 3;
        QTest::newRow("no pages") << 1 << 0 << 0 << 0 << 1;
        QTest::newRow("page zero") << 0 << 2 << 1 << 0 << 1;
    }
    void pageArithmetic()
    {
        QFETCH(int, pageNo);
        QFETCH(int, pageCount);
        QFETCH(int, next);
        QFETCH(int, previous);
        QFETCH(int, clamped);
        QCOMPARE(Paging::nextPage(pageNo, pageCount), next);
        QCOMPARE(Paging::previousPage(pageNo), previous);
        QCOMPARE(Paging::clampPage(pageNo, pageCount), clamped);
    }

    void steps_data()
    {
        QTest::addColumn<QString>("noPages");   // the grid's message for a list without pages
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("pageAfter");
        QTest::addColumn<QString>("message");
        const QString none = QStringLiteral("Tidak ada halaman untuk dinavigasi!");
        QTest::newRow("next within") << QString() << true << 1 << 2 << true << 2 << QString();
        QTest::newRow("next at the end") << QString() << true << 2 << 2 << false << 2 << "This is the last page!";
        QTest::newRow("previous within") << QString() << false << 2 << 2 << true << 1 << QString();
        QTest::newRow("previous at the start") << QString() << false << 1 << 2 << false << 1 << "This is the first page!";
        // The stay lists say "last page" for an empty list; the cart and card screens say there is none.
        QTest::newRow("list: next, no pages") << QString() << true << 1 << 0 << false << 1 << "This is the last page!";
        QTest::newRow("cart: next, no pages") << none << true << 1 << 0 << false << 1 << none;
        QTest::newRow("cart: previous, no pages") << none << false << 2 << 0 << false << 2 << none;
        QTest::newRow("cart: next within") << none << true << 1 << 3 << true << 2 << QString();
    }
    void steps()
    {
        QFETCH(QString, noPages);
        QFETCH(bool, forward);
        QFETCH(int, pageNo);
        QFETCH(int, pageCount);
        QFETCH(bool, moved);
        QFETCH(int, pageAfter);
        QFETCH(QString, message);
        PagedGrid::Look look;
        look.noPagesMessage = noPages;
        PagedGrid *grid = make(look);
        Dialogs::Recorder dialogs;
        QCOMPARE(forward ? grid->next(pageNo, pageCount) : grid->previous(pageNo, pageCount), moved);
        QCOMPARE(pageNo, pageAfter);
        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!dialogs.shown.isEmpty())
            QCOMPARE(dialogs.shown.first().title, QStringLiteral("Velmora"));
    }

    void columnsRowsAndPageLabel()
    {
        PagedGrid *grid = make();
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Name"));
        QCOMPARE(table->columnWidth(1), 120);
        QVERIFY(table->isColumnHidden(3));
        QVERIFY(!table->isColumnHidden(2));
        QCOMPARE(table->horizontalHeaderItem(0)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(grid->text(2, 1), QStringLiteral("Cy"));
        QCOMPARE(grid->text(2, 3), QStringLiteral("9"));   // hidden, still there
        QCOMPARE(grid->text(3, 1), QString());             // no such row
        QCOMPARE(table->rowHeight(0), 40);
        QCOMPARE(table->rowHeight(2), 55);
        QCOMPARE(table->item(1, 2)->textAlignment(), int(Qt::AlignCenter));
        // The row number is shaded, the data black on white.
        QCOMPARE(background(0, 0), table->palette().button().color());
        QCOMPARE(background(0, 1), QColor(Qt::white));
        QCOMPARE(foreground(0, 1), QColor(Qt::black));
        grid->showPage(2, 5);
        QCOMPARE(label->text(), QStringLiteral("Page 2 of 5"));
        // A page with nothing on it keeps one empty row.
        grid->showNone();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(grid->text(0, 1), QString());
        // A shorter page replaces a longer one.
        grid->showRows({{{"1", "Dee", "104", "10"}, 0}});
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(grid->text(0, 1), QStringLiteral("Dee"));
    }

    void highlight_data()
    {
        QTest::addColumn<bool>("cartLook");
        QTest::newRow("stay lists and card screen") << false;
        QTest::newRow("cart") << true;
    }
    void highlight()
    {
        QFETCH(bool, cartLook);
        PagedGrid::Look look;
        if (cartLook) {
            look.highlightText = Qt::black;
            look.shadedNumbers = false;
            look.followCurrentCell = false;
            look.clearOnFocusLoss = false;
        }
        PagedGrid *grid = make(look);
        const QColor mark(128, 0, 0);
        const QColor markText = cartLook ? QColor(Qt::black) : QColor(Qt::white);
        int selected = 0;
        grid->highlight(0, selected);
        QCOMPARE(selected, 1);
        QCOMPARE(background(0, 1), mark);
        QCOMPARE(foreground(0, 2), markText);
        QCOMPARE(table->currentRow(), cartLook ? -1 : 0);
        // The next click moves the mark; the row number is never painted.
        grid->highlight(2, selected);
        QCOMPARE(selected, 3);
        QCOMPARE(background(0, 1), QColor(Qt::white));
        QCOMPARE(foreground(0, 1), QColor(Qt::black));
        QCOMPARE(background(2, 3), mark);
        QVERIFY(background(2, 0) != mark);
        QCOMPARE(table->currentRow(), cartLook ? -1 : 2);
        // A row the grid does not hold changes nothing.
        grid->highlight(7, selected);
        grid->highlight(-1, selected);
        QCOMPARE(selected, 3);
        QCOMPARE(background(2, 1), mark);
        // Leaving the grid takes the mark off (the lists and the card screen) but keeps the row.
        QSignalSpy lost(grid, &PagedGrid::focusLost);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(table, &out);
        QCOMPARE(lost.size(), 1);
        grid->unhighlight(selected);
        QCOMPARE(background(2, 1), cartLook ? mark : QColor(Qt::white));
        QCOMPARE(selected, 3);
    }

    void clicksReachTheScreen()
    {
        PagedGrid *grid = make();
        QSignalSpy clicked(grid, &PagedGrid::rowClicked);
        QSignalSpy doubled(grid, &PagedGrid::rowDoubleClicked);
        emit table->cellClicked(1, 2);
        emit table->cellDoubleClicked(2, 1);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toInt(), 1);
        QCOMPARE(doubled.first().first().toInt(), 2);
    }
};

QTEST_MAIN(TestPagedGrid)
#include "test_pagedgrid.moc"

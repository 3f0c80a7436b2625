#pragma once
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QTableWidget;
class QLabel;

// A column of a paged grid: its heading, width in pixels and how the heading is aligned.
struct GridColumn {
    QString header;
    int width = 0;
    int headerAlignment = Qt::AlignCenter;   // Qt::Alignment, with Qt::TextWordWrap where it breaks
    bool hidden = false;     // a key that rides along unseen
};

// A row of a paged grid: its cells and its height in pixels (0 keeps the grid's default).
struct GridRow {
    QStringList cells;
    int height = 0;
};

// The grid of every paged list (the three stay lists, the stay screen's cart, the card screen's
// rooms): the columns, one page of rows, "Page N of M", the step to the previous or next page
// with its messages, and the highlight of the row last clicked. It drives a grid the screen
// owns, so the grid keeps its objectName and the screen its layout; the page state (page number,
// count, row last highlighted) stays the screen's, and the arithmetic is Paging's.
class PagedGrid : public QObject {
    Q_OBJECT
public:
    struct Look {
        QColor highlight = QColor(128, 0, 0);
        QColor highlightText = QColor(Qt::white);
        bool shadedNumbers = true;     // the row number in the button colour, the rest black on white
        bool followCurrentCell = true; // a click makes the clicked row the grid's current row
        bool clearOnFocusLoss = true;  // leaving the grid takes the highlight off
        QString noPagesMessage;        // shown by a step when there is no page at all ("" = none)
    };

    PagedGrid(QTableWidget *table, QLabel *pageLabel, const Look &look, QObject *parent);

    QTableWidget *table() const { return grid; }

    void setColumns(const QVector<GridColumn> &columns);
    // Fills the grid with one page; cells are centred.
    void showRows(const QVector<GridRow> &rows);
    // A page without rows: one empty row, as the lists have always shown it.
    void showNone();
    void showPage(int pageNo, int pageCount);

    // A step to the previous or next page: true with pageNo moved, or false after telling the
    // clerk there is none that way.
    bool previous(int &pageNo, int pageCount) const;
    bool next(int &pageNo, int pageCount) const;

    // Highlights a data row (0-based) and takes the highlight off the row highlighted before;
    // selectedRow is the screen's 1-based row last highlighted (0 = none).
    void highlight(int row, int &selectedRow);
    // Takes the highlight off without forgetting which row it was.
    void unhighlight(int selectedRow);

    // The text of a cell; "" where the grid has none.
    QString text(int row, int column) const;

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void focusLost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint(int row, const QColor &background, const QColor &foreground);

    QPointer<QTableWidget> grid;
    QPointer<QLabel> pageLabel;
    Look look;
    QVector<GridColumn> columns;
};

#pragma once
#include <QDateTime>
#include <QVariantList>
#include "lists/listqueries.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTableWidget;
class QLabel;
class QLineEdit;
class QAbstractButton;

// The paged grid of stays: count, one page with LIMIT/OFFSET, parameterised search, paging
// and the row highlight. The screen owns the widgets; this object drives them.
class PagedList : public QObject {
    Q_OBJECT
public:
    PagedList(const PagedListSpec &spec, QTableWidget *grid, QLabel *totalPage, QLineEdit *search,
              QObject *parent = nullptr);

    // Connects B_Check, B_Ref, B_Prev, B_Next, Enter in T_Cari and the grid's click / focus loss.
    void wire(QAbstractButton *check, QAbstractButton *refresh, QAbstractButton *prev,
              QAbstractButton *next);

    void Aktif_Checkin();
    void Panggil_CheckinAll();
    void Panggil_CariCheckin();
    void NextPage();
    void PreviousPage();
    void Db_Checkin_Click(int row);   // row as the grid counts it (0 = first data row)
    void Db_Checkin_LostFocus();
    void B_Ref_Click();

    int PageNo = 0;
    int PageSize = 0;
    int PageCount = 0;
    int SelectedRow = 0;              // 1-based data row last highlighted; 0 = none

    // Switches the navigation bar's check-out alarm timer; called after each fill.
    std::function<void(bool on)> setAlarm;
    // Runs after each successful fill (the pending screen hides its payment panel).
    std::function<void()> afterFill;

    // The booking number of a data row (0-based), "" when there is none.
    QString bookingNumberAt(int row) const;

    static const QColor highlight;
    static const QColor overdue;

private:
    bool fillRows(const class SqlRows &rows, bool withOverdue);
    void applyDefaults();

    PagedListSpec spec;
    QPointer<QTableWidget> grid;
    QPointer<QLabel> totalPage;
    QPointer<QLineEdit> search;
};

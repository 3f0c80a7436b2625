#pragma once
#include "lists/listqueries.h"
#include "lists/stayliststore.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTableWidget;
class QLabel;
class QLineEdit;
class QAbstractButton;
class PagedGrid;

// The paged list of stays (dashboard, booking list, pending): the list or its search, ten a
// page, in the screen's grid. StayListStore loads the page; PagedGrid shows it. The screen owns
// the widgets; this object drives them.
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
    // The text of a cell of a data row (0-based), "" when there is none.
    QString cellAt(int row, int column) const;

    // The columns of a listed stay, in grid order.
    enum Column { No, BookingNo, RoomType, RoomNo, Name, Phone, CheckIn, CheckOut, TotalAmount,
                  PaidAmount, BookingStatus, PaymentStatus };

    static const QColor highlight;
    static const QColor overdue;

private:
    void fillRows(const QVector<ListedStay> &stays, bool withOverdue);
    void applyDefaults();

    PagedListSpec spec;
    StayListStore store;
    PagedGrid *pagedGrid = nullptr;
    QPointer<QTableWidget> grid;
    QPointer<QLabel> totalPage;
    QPointer<QLineEdit> search;
};

#pragma once
#include "app/childscreen.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class PagedList;

// The reservations not yet checked in (booking status "0"), ten a page, with a search, the
// "Today Booking" and "Total Booking" counters and the way into a new reservation. A
// double-click opens the reservation on the stay screen for its check-in.
class VL_BookingList : public ChildScreen {
    Q_OBJECT
public:
    VL_BookingList(Velmora *mainWindow, QWidget *parent);

    QLabel *L_Booking = nullptr;      // "Today Booking"
    QLabel *L_TBooking = nullptr;     // "Total Booking"
    QLabel *L_AddHint = nullptr;      // "Click ( + ) for Add Booking"
    QPushButton *B_AddCust = nullptr;
    QPushButton *B_Close = nullptr;
    QTableWidget *Db_Checkin = nullptr;
    QLineEdit *T_Cari = nullptr;
    QPushButton *B_Check = nullptr;
    QPushButton *B_Ref = nullptr;
    QPushButton *B_Prev = nullptr;
    QPushButton *B_Next = nullptr;
    QLabel *L_TotalPage = nullptr;
    QLabel *Label6 = nullptr;         // "Show 10 Entries"
    QLabel *L_Hint = nullptr;         // what the search looks at

    // Page state (PageNo, PageSize, PageCount, SelectedRow) and the list procedures.
    PagedList *list = nullptr;

    // Counters, run by the navigation bar before the list is loaded.
    void Cari_Booking();
    void Cari_AllBooking();
    // Both counters at once (one statement), as the navigation bar opens the list.
    void Cari_Counters();
    void Panggil_CheckinAll();
    void Panggil_CariCheckin();

    void B_AddCust_Click();
    void Db_Checkin_DblClick();
    void B_Close_Click();

signals:
    // To the stay screen (the main window connects them): a reservation to check in, or a new one.
    void bookingOpened(const QString &bookingNo);
    void newBookingWanted();

private:
    void buildLayout();
};

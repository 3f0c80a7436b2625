#pragma once
#include "app/childscreen.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class PagedList;
struct StayCount;

// The home screen after sign-in: five counters of the day's work and the paged list of the
// stays in the house, which also arms the navigation bar's check-out alarm.
class VL_Dashboard : public ChildScreen {
    Q_OBJECT
public:
    VL_Dashboard(Velmora *mainWindow, QWidget *parent);

    // Counters, each a large figure with its caption beside it.
    QLabel *L_Cor = nullptr;        // "Corporate Pending"
    QLabel *L_Checkout = nullptr;   // "Total Check Out"
    QLabel *L_Booking = nullptr;    // "Today Booking"
    QLabel *L_Checkin = nullptr;    // "Total Checkin"
    QLabel *L_TBooking = nullptr;   // "Total Booking"

    QTableWidget *Db_Checkin = nullptr;
    QLineEdit *T_Cari = nullptr;
    QPushButton *B_Check = nullptr;
    QPushButton *B_Ref = nullptr;
    QPushButton *B_Prev = nullptr;
    QPushButton *B_Next = nullptr;
    QLabel *L_TotalPage = nullptr;
    QLabel *Label6 = nullptr;       // "Show 10 Entries"

    // Paging state (PageNo, PageSize, PageCount, SelectedRow) lives in the list.
    PagedList *list = nullptr;

    void Cari_Booking();
    void Cari_AllBooking();
    void Cari_Checkout();
    void Cari_Checkin();
    void Cari_Pending();
    // The five counters at once (one statement), as the navigation bar shows the dashboard.
    void Cari_Counters();
    void Panggil_CheckinAll();
    void Panggil_CariCheckin();
    // Opens the stay of the grid's current row on the stay screen ("View Checkin").
    void Db_Checkin_DblClick();

signals:
    // A checked-in stay to be viewed on the stay screen (the main window connects it).
    void checkinOpened(const QString &bookingNo);

private:
    void count(QLabel *counter, const StayCount &statement);
    QWidget *counterCard(QLabel *&figure, const char *name, const QString &caption, const char *icon);
    void buildControls();
};

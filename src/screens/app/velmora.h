#pragma once
#include <QMainWindow>

class VL_Login;
class VL_Header;
class VL_Dashboard;
class VL_BookingList;
class VL_Pending;
class VL_Booking;
class VL_StatusRoom;
class VL_Print;
class VL_Add;
class VL_Customer;
class DeskHolds;

// The main window: one caption naming the workflow in progress, the navigation bar on top and
// one working screen below it. Every screen lives for the whole run and is only shown or hidden.
class Velmora : public QMainWindow {
    Q_OBJECT
public:
    explicit Velmora(QWidget *parent = nullptr);
    ~Velmora() override;

    VL_Login *vlLogin = nullptr;
    VL_Header *vlHeader = nullptr;
    VL_Dashboard *vlDashboard = nullptr;
    VL_BookingList *vlBookingList = nullptr;
    VL_Pending *vlPending = nullptr;
    VL_Booking *vlBooking = nullptr;
    VL_StatusRoom *vlStatusRoom = nullptr;
    VL_Print *vlPrint = nullptr;
    VL_Add *vlAdd = nullptr;
    VL_Customer *vlCustomer = nullptr;
    // This desk's holds on stays and their heartbeat (see stay/deskholds.h).
    DeskHolds *deskHolds = nullptr;

    // Runs at start and at every logout: login screen in front, every other screen hidden.
    void Form_Load();
    // No close button and no maximise button; minimise stays.
    void LockMainWindowButtons();
    // Places every visible child as the main window's size asks.
    void Form_Resize();

    // Caption of a workflow mode ("Velmora Hotel Management System Ver. 1.00.01 - " + title).
    void setMode(const QString &modeTitle);
    QString caption() const { return windowTitle(); }
    bool isMode(const QString &modeTitle) const;

    // The inner area the screens live in (ScaleWidth x ScaleHeight).
    QWidget *area() const { return workArea; }
    int scaleWidth() const;
    int scaleHeight() const;
    int headerHeight() const;

    // Every screen but the navigation bar, in the order the load procedure hides them.
    QList<QWidget *> workingScreens() const;
    // Shows one working screen below the bar and hides every other one (bar kept).
    void bringToFront(QWidget *screen);

    // The name this workstation is known by (the login screen's L_IP): the key of its card reader
    // port.
    QString workstationName() const;
    // The stay screen, for a screen that handed over to it and asks whether it is still shown.
    QWidget *stayScreen() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Where one screen fills another: the sending screen emits what it picked, the receiving
    // screen's slot writes its own controls. Every such hand-over is wired here.
    void connectHandOvers();
    // The card screen holds the encoder link, the login screen shows its status.
    void connectCardReader();

    QWidget *workArea = nullptr;
};

#pragma once
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

class Velmora;

// The navigation bar across the top: date, time, signed-in user, reader status, the buttons
// that open the working screens, sign-out and the check-out alarm.
class VL_Header : public QWidget {
    Q_OBJECT
public:
    VL_Header(Velmora *mainWindow, QWidget *parent);

    QFrame *Fr_Header = nullptr;
    QPushButton *B_Dash = nullptr;
    QPushButton *B_Resev = nullptr;
    QPushButton *B_Booking = nullptr;
    QPushButton *B_Status = nullptr;
    QPushButton *B_Pendingan = nullptr;
    QPushButton *B_Meeting = nullptr;
    QPushButton *B_Break = nullptr;
    QPushButton *B_ReadCard = nullptr;
    QPushButton *B_Setting = nullptr;
    QPushButton *B_Close = nullptr;
    QFrame *Fr_Date = nullptr;
    QLabel *L_Tanggal = nullptr;
    QLabel *L_Waktu = nullptr;
    QLabel *L_SUser = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *L_Nama = nullptr;
    QLabel *L_Id = nullptr;
    QPushButton *L_StatusReader = nullptr;
    QTimer *T_Date = nullptr;
    QTimer *Timer1 = nullptr;

    static constexpr int kHeight = 1380 / 15;   // 1380 twips

    // Width of the main window, 1380 twips high, frame centred.
    void fitToMainWindow();
    void CenterMainFrame();

    // After a successful sign-in: fills the user labels and shows the dashboard.
    void signIn(const QString &isAdmin, const QString &firstName, const QString &readerCaption,
                const QPalette &readerPalette);

    void B_Dash_Click();
    void B_Resev_Click();
    void B_Booking_Click();
    void B_Status_Click();
    void B_Pendingan_Click();
    void B_Meeting_Click();
    void B_Break_Click();
    void B_ReadCard_Click();
    void B_Setting_Click();
    void B_Close_Click();
    void T_Date_Timer();
    void Timer1_Timer();

    // Re-enables the bar; the close buttons of the working screens call this before B_Dash_Click.
    void enableBar() { setEnabled(true); }

    // The hotel's web back office, opened by B_Setting.
    static inline const QString BackOfficeUrl = QStringLiteral("https://backoffice.velmora.example/login");

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows a working screen under the bar with the bar disabled; the caption is set before or
    // after the screen's loaders as each opener needs.
    void openScreen(QWidget *screen, const QString &modeTitle, bool captionFirst,
                    const std::function<void()> &loaders);
    QPushButton *navButton(const char *name, const char *icon, const QString &caption, const QString &tip,
                           int leftTwips);
    Velmora *mw;
    bool alarmShowing = false;
};

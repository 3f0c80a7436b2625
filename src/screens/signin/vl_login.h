#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include "cards/encoderlink.h"
#include "stay/dropdown.h"

class Velmora;

// The sign-in screen: e-mail and password, the workstation name, the version check and the
// card reader's port setting.
class VL_Login : public QWidget {
    Q_OBJECT
public:
    VL_Login(Velmora *mainWindow, QWidget *parent);

    QLabel *Image3 = nullptr;
    QLabel *Logo = nullptr;
    QFrame *Fr_Login = nullptr;
    QLineEdit *T_Email = nullptr;
    QLineEdit *T_Pass = nullptr;
    QCheckBox *C_Show = nullptr;
    QPushButton *B_Login = nullptr;
    QPushButton *B_Close = nullptr;
    QPushButton *B_Setting = nullptr;
    QPushButton *L_StatusReader = nullptr;
    QLabel *L_IP = nullptr;
    QLabel *L_Ver = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QFrame *Fr_SettReader = nullptr;
    DropDown *T_Port = nullptr;
    QLabel *L_Port = nullptr;
    QPushButton *B_Save = nullptr;
    QLabel *Label28 = nullptr;

    void Kosong();
    void FitBackground();
    void LayoutLoginPanel();
    void focusEmail();
    // The window may close only after the login screen's close button asked for it.
    bool closingAllowed() const { return closeRequested; }

    // Filled in by the sign-in work.
    void Proses_Login();
    void Cek_Versi();
    void Update_Sys();
    static QString GetWorkstationName();

    // Card reader port panel.
    void B_Setting_Click();
    // Refills T_Port with the ports of attached CH340 devices as the list drops down.
    void T_Port_DropDown();
    // An item chosen: L_Port = the port as tbl_reader stores it.
    void T_Port_Click();
    // Stores the chosen port for this workstation and configures the encoder link with it.
    void B_Save_Click();
    // Leaves the port panel: hidden, sign-in fields and Login enabled again, the setting button
    // back. Also run whenever the encoder link is configured, so that a status click made while
    // the panel is open never leaves the sign-in fields disabled behind a closed panel.
    void closeReaderPanel();
    // The card reader's status as the card screen found it, on L_StatusReader.
    void showReaderStatus(EncoderLink::Status status);

signals:
    // The encoder link is to be set up again (a status click, a port saved); the card screen
    // holds it and the main window connects the two.
    void readerSetupWanted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Velmora *mw;
    bool closeRequested = false;

private:
    void buildControls();
    void connectReaderPanel();
    void endProgram();
    // False (after telling the clerk) when the database lacks the upgrade this program needs;
    // askAgain asks the database anew, as the administrator may have run it meanwhile.
    bool databaseReady(bool askAgain);
    bool databaseChecked = false;
    bool databaseUpgraded = false;
};

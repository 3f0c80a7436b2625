#pragma once
#include "app/childscreen.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class DropDown;

// Guest registration, opened from the stay screen while a walk-in check-in or a reservation is
// being entered: draws the next guest number, checks the entries, refuses a mobile number that
// another guest has, stores the guest and can hand it straight back to the stay screen.
class VL_Customer : public ChildScreen {
    Q_OBJECT
public:
    VL_Customer(Velmora *mainWindow, QWidget *parent);

    QGroupBox *Fr_Guest = nullptr;   // " Guest Details "
    DropDown *T_Tittle = nullptr;
    QLineEdit *T_First = nullptr;
    QLineEdit *T_Last = nullptr;
    QLineEdit *T_Hp = nullptr;
    QLineEdit *T_Email = nullptr;
    QLineEdit *T_Type = nullptr;
    QLineEdit *T_Id = nullptr;
    QLabel *L_CustId = nullptr;      // hidden: the guest number of this registration
    QPushButton *B_Simpan = nullptr;
    QPushButton *B_Close = nullptr;

    // Empties every field, the title list and the guest number.
    void Kosong();
    // Draws the next guest number into L_CustId.
    void No_Customer();

    void T_Tittle_DropDown();
    void T_Tittle_Click();
    // The e-mail check: false (after its message) when the address has no at sign.
    bool Cek_Email();
    void B_Simpan_Click();
    void B_Close_Click();
    // From the stay screen: shown, emptied, with the next guest number drawn.
    void startRegistration();

signals:
    // The guest just stored goes to the stay screen (the main window connects it).
    void guestRegistered(const QString &customerId, const QString &name, const QString &phone);
    // Closed while a reservation is entered: back to the stay screen.
    void registrationClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    // Hands the stored guest to the stay screen and returns to its workflow.
    void copyToStayScreen(const struct RegisteredGuest &guest);
    bool refuse(const QString &message, QWidget *field);
};

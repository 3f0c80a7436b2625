#pragma once
#include "app/childscreen.h"
#include "cards/encoderlink.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The registration card and key card screen. It owns the serial link to the key-card encoder,
// which is configured when the screen is made at start-up and stays open for the whole run.
class VL_Print : public ChildScreen {
    Q_OBJECT
public:
    VL_Print(Velmora *mainWindow, QWidget *parent);

    // Key card controls.
    QFrame *Fr_Card = nullptr;
    QLabel *L_Checkout = nullptr;     // check-out date and time, read by the day code
    QLineEdit *T_NoR = nullptr;       // room the next write or erase is for
    QLineEdit *T_CdCard = nullptr;    // code of the card last read on the encoder
    QLabel *L_ComPort = nullptr;      // port in use, as tbl_reader stores it
    QPushButton *B_Search = nullptr;  // read the card on the encoder
    QPushButton *B_Card = nullptr;    // write the card for T_NoR
    QPushButton *B_Delete = nullptr;  // erase the card for T_NoR
    QPushButton *B_Close = nullptr;   // back to the dashboard
    // Enables the navigation bar again and returns to the dashboard.
    void B_Close_Click();
    // Working values of a card write, kept in hidden boxes.
    QLineEdit *T_IDCardR = nullptr;      // the room's lock template as stored
    QLineEdit *T_ConvIDCardR = nullptr;  // the template without blanks
    QLineEdit *T_HexCDCard = nullptr;    // card code, four hexadecimal digits
    QLineEdit *T_HexCheckout = nullptr;  // check-out day code
    QLineEdit *T_Register = nullptr;     // the 32-digit payload last built

    // The stored port of this workstation into L_ComPort ("1" when it has none).
    void Cari_Port();
    // Finds the encoder, opens its port and shows the outcome on both reader status buttons.
    void ConfigureSerialPort();
    static QString ConvertStringToHex4Digit(const QString &cardCode)
    {
        return CardPayload::ConvertStringToHex4Digit(cardCode);
    }
    // T_HexCheckout from L_Checkout.
    void ConvertCheckoutToHexDay();
    // One reply of the encoder.
    void MSComm1_OnComm(const QString &reply);
    // Sends "READ" when the port is open, otherwise tells the clerk.
    void B_Search_Click();
    // After the encoder reports a written card: card fields emptied, write and erase hidden.
    void Make_Sukses();

    // Once a room is chosen for the card just read: the room's template and the codes of the
    // card and the check-out day (T_IDCardR, T_ConvIDCardR, T_HexCDCard, T_HexCheckout).
    void FillCardCodes(const QString &cardId);
    // T_Register from the template, the day code and the card code.
    void BuildCardPayload();
    // "WRITE:" + T_Register, and the erase command.
    void SendCardWrite();
    void SendCardErase();

    EncoderLink *encoder() const { return link; }
    EncoderLink::Status readerStatus() const { return status; }

private:
    void buildCardControls();
    void showReaderStatus(EncoderLink::Status s);
    void clearCardAndRoom();

    EncoderLink *link = nullptr;
    EncoderLink::Status status = EncoderLink::Status::ChangePort;
};

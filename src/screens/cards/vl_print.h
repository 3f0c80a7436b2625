#pragma once
#include "app/childscreen.h"
#include "cards/encoderlink.h"
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// The registration card and key card screen. It owns the serial link to the key-card encoder,
// which is configured when the screen is made at start-up and stays open for the whole run.
// Two uses: after a check-in or check-out it shows the stay, its rooms and the invoice button;
// from the navigation bar it only reads a card and tells which door it opens.
class VL_Print : public ChildScreen {
    Q_OBJECT
public:
    VL_Print(Velmora *mainWindow, QWidget *parent);

    QLabel *L_Judul = nullptr;        // screen title

    // The stay (filled by whoever opens the screen).
    QFrame *FR_Details = nullptr;
    QLabel *L_Book = nullptr;         // booking number
    QLabel *L_Name = nullptr;         // guest name
    QLabel *L_Checkin = nullptr;      // "dd-mm-yyyy hh:mm:ss"
    QLabel *L_Checkout = nullptr;     // check-out; the chosen room's own once a room is chosen
    QLabel *L_Total = nullptr;        // total amount as a money text
    QLabel *L_IDCard = nullptr;
    QLabel *L_NoRegisCard = nullptr;

    // Key card controls.
    QLineEdit *T_NoR = nullptr;       // room the next write or erase is for
    QLineEdit *T_CdCard = nullptr;    // code of the card last read on the encoder
    QLabel *L_ComPort = nullptr;      // port in use, as tbl_reader stores it
    QPushButton *B_Search = nullptr;  // read the card on the encoder
    QPushButton *B_Card = nullptr;    // write the card for T_NoR
    QPushButton *B_Delete = nullptr;  // erase the card for T_NoR
    QPushButton *B_Cetak = nullptr;   // the invoice workbook of the stay
    QPushButton *B_Close = nullptr;   // back to the dashboard

    // The stay's rooms, six a page.
    QGroupBox *Fr_RoomCheckin = nullptr;
    QLineEdit *T_Cari = nullptr;
    QTableWidget *Db_Room = nullptr;
    QLabel *L_TotalPage = nullptr;
    QPushButton *B_Prev = nullptr;
    QPushButton *B_Next = nullptr;
    QPushButton *B_Check = nullptr;
    QPushButton *B_RefCheckin = nullptr;
    int PageNo = 0;
    int PageSize = 0;
    int PageCount = 0;
    int SelectedRow = 0;   // 1-based data row last highlighted; 0 = none

    // Working values of a card write, kept in hidden boxes.
    QLineEdit *T_IDCardR = nullptr;      // the room's lock template as stored
    QLineEdit *T_ConvIDCardR = nullptr;  // the template without blanks
    QLineEdit *T_HexCDCard = nullptr;    // card code, four hexadecimal digits
    QLineEdit *T_HexCheckout = nullptr;  // check-out day code
    QLineEdit *T_Register = nullptr;     // the 32-digit payload last built

    // Empties the stay's labels and the card fields.
    void Kosong();
    // Taken over from the stay screen after a check-in: this screen shown below the bar with the
    // stay's labels, its rooms listed, and reading the card and the invoice offered.
    void showStay(const QString &bookingNo, const QString &name, const QString &checkin, const QString &checkout,
                  const QString &total);
    // Loads the page PageNo of the stay's rooms (filtered by T_Cari).
    void Panggil_Room();
    void NextPage();
    void PreviousPage();
    void B_Check_Click();
    void B_RefCheckin_Click();
    void Db_Room_Click(int row);   // row as the grid counts it (0 = first data row)
    void Db_Room_LostFocus();
    // Chooses the room of the grid's current row for the card just read.
    void Db_Room_DblClick();
    // The chosen room's own check-out into L_Checkout.
    void Cari_DataRoom();
    // Which door the card in T_CdCard opens.
    void T_CdCard_Change();
    void B_Card_Click();
    void B_Delete_Click();
    void B_Cetak_Click();
    // The invoice of the stay in L_Book, opened in the spreadsheet program.
    void ExportInvoiceWorkbook();
    // Enables the navigation bar again and returns to the dashboard.
    void B_Close_Click();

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
    // After the encoder reports a written card: card fields emptied, write and erase hidden,
    // the room list reloaded.
    void Make_Sukses();

    // Once a room is chosen for the card just read: the room's template and the codes of the
    // card and the check-out day (T_IDCardR, T_ConvIDCardR, T_HexCDCard, T_HexCheckout).
    void FillCardCodes(const QString &cardId);
    // T_Register from the template, the day code and the card code.
    void BuildCardPayload();
    // Why the payload in T_Register must not be written, "" when it may. A card written with
    // anything but 32 hexadecimal digits would not open its door.
    QString payloadRefusal() const;
    // "WRITE:" + T_Register, and the erase command.
    void SendCardWrite();
    void SendCardErase();

    EncoderLink *encoder() const { return link; }
    EncoderLink::Status readerStatus() const { return status; }

signals:
    // The encoder's status as just found (the login screen shows it on its status button).
    void readerStatusShown(EncoderLink::Status status);
    // The encoder link was set up again: the login's port panel is done with.
    void readerConfigured();

private:
    void buildControls();
    QWidget *buildDetails();
    QWidget *buildRoomList();
    void setupRoomGrid();
    void showReaderStatus(EncoderLink::Status s);
    void clearCardAndRoom();

    EncoderLink *link = nullptr;
    EncoderLink::Status status = EncoderLink::Status::ChangePort;
};

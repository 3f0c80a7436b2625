/*
 * Drives the key-card screen through its serial link to the encoder. The constructor creates the
 * EncoderLink, routes every reply to MSComm1_OnComm and configures the port once;
 * ConfigureSerialPort looks up this workstation's stored port, opens the link on it and shows the
 * result on the login and navigation-bar reader buttons. B_Search_Click sends READ, and each reply
 * then either fills T_CdCard or shows a message and resets the card fields and the write and erase
 * buttons. A write is prepared in a fixed order: FillCardCodes fills the hidden working boxes,
 * BuildCardPayload joins them into T_Register, and SendCardWrite sends that.
 */
#include "cards/vl_print.h"
#include "data/dialogs.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "cards/readerstore.h"
#include "data/connection.h"
#include "signin/vl_login.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

VL_Print::VL_Print(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Print"), QStringLiteral("Fr_Resev"), 1340, parent)
{
    link = new EncoderLink(this);
    // Replies arrive asynchronously, so every outcome of a send is handled in MSComm1_OnComm and
    // not at the call that sent it.
    connect(link, &EncoderLink::received, this, &VL_Print::MSComm1_OnComm);
    buildCardControls();
    // The header's reader status button re-runs the whole port configuration, so the clerk can
    // retry after plugging in the encoder; both the main window and its header are checked first
    // because either may be missing.
    if (mw && mw->vlHeader)
        connect(mw->vlHeader->L_StatusReader, &QPushButton::clicked, this, &VL_Print::ConfigureSerialPort);
    // Made once at start-up: the encoder link is set up here and stays for the whole run.
    ConfigureSerialPort();
}

void VL_Print::buildCardControls()
{
    auto label = [this](const QString &text, QWidget *parent) {
        auto *l = new QLabel(text, parent);
        l->setProperty("muted", true);
        return l;
    };
    auto button = [](const char *name, const char *icon, const QString &tip, QWidget *parent) {
        auto *b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))));
        b->setIconSize(QSize(22, 22));
        b->setToolTip(tip);
        b->setCursor(Qt::PointingHandCursor);
        b->setMinimumSize(48, 40);
        return b;
    };

    Fr_Card = new QFrame(mainFrame());
    Fr_Card->setObjectName(QStringLiteral("Fr_Card"));
    Fr_Card->setProperty("card", true);

    L_Checkout = new QLabel(Fr_Card);
    L_Checkout->setObjectName(QStringLiteral("L_Checkout"));
    T_NoR = new QLineEdit(Fr_Card);
    T_NoR->setObjectName(QStringLiteral("T_NoR"));
    // Both boxes are disabled: code fills them (the encoder's reply and the chosen room), and the
    // clerk never types in them.
    T_NoR->setEnabled(false);
    T_CdCard = new QLineEdit(Fr_Card);
    T_CdCard->setObjectName(QStringLiteral("T_CdCard"));
    T_CdCard->setEnabled(false);
    L_ComPort = new QLabel(Fr_Card);
    L_ComPort->setObjectName(QStringLiteral("L_ComPort"));
    L_ComPort->setProperty("muted", true);

    B_Search = button("B_Search", "search", QStringLiteral("Read the card on the encoder"), Fr_Card);
    B_Card = button("B_Card", "card", QStringLiteral("Write the card for this room"), Fr_Card);
    B_Card->setProperty("primary", true);
    B_Card->setIcon(QIcon(QStringLiteral(":/icons/card-light.svg")));
    B_Delete = button("B_Delete", "delete-light", QStringLiteral("Erase the card of this room"), Fr_Card);
    B_Delete->setProperty("danger", true);
    // Write and erase stay hidden until the encoder asks for the card again, the one reply in
    // MSComm1_OnComm that shows them.
    B_Card->hide();
    B_Delete->hide();

    auto *g = new QGridLayout(Fr_Card);
    g->setContentsMargins(20, 16, 20, 16);
    g->setHorizontalSpacing(10);
    g->addWidget(label(QStringLiteral("Check Out"), Fr_Card), 0, 0);
    g->addWidget(L_Checkout, 0, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Room Akses "), Fr_Card), 1, 0);
    g->addWidget(T_NoR, 1, 1);
    g->addWidget(T_CdCard, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(B_Search);
    buttons->addWidget(B_Card);
    buttons->addWidget(B_Delete);
    buttons->addStretch(1);
    buttons->addWidget(label(QStringLiteral("Port"), Fr_Card));
    buttons->addWidget(L_ComPort);
    g->addLayout(buttons, 2, 0, 1, 3);
    // Stretches of 1 and 2 give the card code box twice the spare width of the room box.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 2);

    // Working values: real boxes, never shown.
    auto hidden = [this](const char *name) {
        // These boxes are parented to the main frame but hidden and never added to a layout, so
        // they live as long as the screen and only carry values between the card-write steps.
        auto *e = new QLineEdit(mainFrame());
        e->setObjectName(QString::fromLatin1(name));
        e->hide();
        return e;
    };
    T_IDCardR = hidden("T_IDCardR");
    T_ConvIDCardR = hidden("T_ConvIDCardR");
    T_HexCDCard = hidden("T_HexCDCard");
    T_HexCheckout = hidden("T_HexCheckout");
    T_Register = hidden("T_Register");

    // titledLayout hands back B_Close through the pointer, so the close button can only be
    // connected after this call.
    auto *v = titledLayout(QStringLiteral("Card Status"), &B_Close);
    connect(B_Close, &QPushButton::clicked, this, &VL_Print::B_Close_Click);
    v->addWidget(Fr_Card);
    v->addStretch(1);

    setTabOrder(B_Search, B_Card);
    setTabOrder(B_Card, B_Delete);
    connect(B_Search, &QPushButton::clicked, this, &VL_Print::B_Search_Click);
}

void VL_Print::Cari_Port()
{
    // The workstation is identified by the text of the login screen's L_IP label; without a login
    // screen the look-up gets an empty key.
    const QString workstation = (mw && mw->vlLogin) ? mw->vlLogin->L_IP->text() : QString();
    // Connection 1 is opened before the look-up because ReaderStore::find reads from db1.
    Connection::OpenConnection1();
    const ReaderStore::Stored stored = ReaderStore::find(Connection::db1(), workstation);
    // A look-up that could not run tries port 1 like a workstation without a row; an unreachable
    // server was already reported by the connection itself.
    if (!stored.ok && Connection::isOpen1())
        Dialogs::critical(QStringLiteral("The card reader port of this workstation could not be read.\n") + stored.error);
    // Example: no stored row, or a look-up that failed, leaves the port at "1".
    L_ComPort->setText(stored.found ? stored.port : QStringLiteral("1"));
}

void VL_Print::ConfigureSerialPort()
{
    Cari_Port();
    // The status from configure is kept in status (read back by readerStatus) as well as painted
    // on the buttons.
    showReaderStatus(link->configure(L_ComPort->text()));
    // The login's port panel is left (setting button back, panel hidden, sign-in usable again).
    if (mw && mw->vlLogin)
        mw->vlLogin->closeReaderPanel();
}

void VL_Print::showReaderStatus(EncoderLink::Status s)
{
    status = s;
    const QColor back = EncoderLink::colour(s);
    // Only Detected gets black text; every other status shows white text on its colour.
    const QColor text = s == EncoderLink::Status::Detected ? QColor(Qt::black) : QColor(Qt::white);
    // Border and pressed state use the status colour darkened by darker(130), hover uses
    // lighter(130), so each status keeps its own shades.
    const QString sheet = QStringLiteral(
        "QPushButton { background: %1; color: %2; border: 1px solid %3; }"
        "QPushButton:hover { background: %4; }"
        "QPushButton:pressed { background: %3; }")
        .arg(back.name(), text.name(), back.darker(130).name(), back.lighter(130).name());
    QList<QPushButton *> buttons;
    if (mw && mw->vlLogin)
        buttons << mw->vlLogin->L_StatusReader;
    // The navigation bar shows a copy of the login screen's status.
    if (mw && mw->vlHeader)
        buttons << mw->vlHeader->L_StatusReader;
    for (QPushButton *b : buttons) {
        b->setText(EncoderLink::caption(s));
        QPalette p = b->palette();
        p.setColor(QPalette::Button, back);
        p.setColor(QPalette::ButtonText, text);
        b->setPalette(p);
        b->setStyleSheet(sheet);
    }
}

void VL_Print::B_Search_Click()
{
    // Only the request is sent here; the card code or an error message comes back later through
    // MSComm1_OnComm.
    if (link->isOpen())
        link->send(QStringLiteral("READ"));
    else
        Dialogs::info(QStringLiteral("Card Reader Port is not detected. Please check the connection."));
}

void VL_Print::clearCardAndRoom()
{
    T_CdCard->clear();
    T_NoR->clear();
}

void VL_Print::MSComm1_OnComm(const QString &reply)
{
    // Compared exactly, letter case and line ends included; anything else is a card code.
    if (reply == QLatin1String("Tempel Kartu")) {
        Dialogs::info(QStringLiteral("Put the Card in the Reader"));
        clearCardAndRoom();
        B_Search->setFocus();
        B_Card->hide();
        B_Delete->hide();
    } else if (reply == QLatin1String("Tempel Kartu Ulang")) {
        Dialogs::info(QStringLiteral("Take and Put the Card in the Reader"));
        // This is the only reply that shows write and erase: the card is on the encoder and ready
        // to be written or erased.
        B_Card->show();
        B_Delete->show();
    } else if (reply == QLatin1String("Otentikasi gagal!")) {
        Dialogs::info(QStringLiteral("Select the Room to be Read"));
        clearCardAndRoom();
        B_Search->setFocus();
    } else if (reply == QLatin1String("Penulisan berhasil!")) {
        Dialogs::info(QStringLiteral("Make to Card Success"));
        // Make_Sukses also empties the hidden working boxes, not just the visible card fields.
        Make_Sukses();
    } else if (reply == QLatin1String("Penulisan gagal")) {
        Dialogs::info(QStringLiteral("Make to Card Failed"));
        clearCardAndRoom();
        B_Card->hide();
        B_Delete->hide();
        B_Search->setFocus();
    } else if (reply == QLatin1String("tidak dikenali")) {
        Dialogs::info(QStringLiteral("ID Card Not Registered"));
        clearCardAndRoom();
        B_Card->hide();
        B_Delete->hide();
        B_Search->setFocus();
    } else {
        // Any unrecognised reply is taken as the code of the card just read; the room is cleared
        // so a write needs a room chosen again for this card.
        T_CdCard->setText(reply);
        B_Card->hide();
        B_Delete->hide();
        T_NoR->clear();
    }
}

void VL_Print::Make_Sukses()
{
    clearCardAndRoom();
    // The working values are emptied too, so the next write cannot reuse this card's payload.
    for (QLineEdit *e : {T_IDCardR, T_ConvIDCardR, T_HexCDCard, T_HexCheckout, T_Register})
        e->clear();
    B_Card->hide();
    B_Delete->hide();
}

void VL_Print::ConvertCheckoutToHexDay()
{
    // The check-out date is parsed from L_Checkout's text, so that label must be filled before a
    // card write is prepared.
    T_HexCheckout->setText(CardPayload::checkoutDayCode(CardPayload::checkoutDate(L_Checkout->text())));
}

void VL_Print::FillCardCodes(const QString &cardId)
{
    T_IDCardR->setText(cardId);
    T_ConvIDCardR->setText(CardPayload::compactTemplate(cardId));
    // T_CdCard must already hold the code of the card read, since the hexadecimal card code is
    // taken from it here.
    T_HexCDCard->setText(ConvertStringToHex4Digit(T_CdCard->text()));
    // A code beyond the 32-bit range: its first four characters stand in.
    if (T_HexCDCard->text().isEmpty())
        T_HexCDCard->setText(T_CdCard->text().left(4));
    ConvertCheckoutToHexDay();
}

void VL_Print::BuildCardPayload()
{
    // Reads the three boxes FillCardCodes writes, so it must run after it; the order of arguments
    // is template, day code, card code.
    T_Register->setText(CardPayload::build(T_ConvIDCardR->text(), T_HexCheckout->text(), T_HexCDCard->text()));
}

// Sends whatever T_Register holds at the time, so BuildCardPayload must run first; Make_Sukses
// empties it after each written card.
void VL_Print::SendCardWrite() { link->send(QStringLiteral("WRITE:") + T_Register->text()); }

// Erasing uses the same WRITE command, with the erase payload in place of the built one.
void VL_Print::SendCardErase() { link->send(QStringLiteral("WRITE:") + CardPayload::erase()); }

void VL_Print::B_Close_Click()
{
    returnToDashboard();
}

/*
 * Shows the sign-in screen: a full-window background, a centred logo over a sign-in card, and a
 * hidden card-reader port panel that takes the card's place when opened. Construction reads the
 * workstation name, lays the screen out for the main window's scaled size and runs the database
 * and version check, which may start the updater and end the program. Proses_Login checks the
 * fields, the connection, the database upgrade, the address and then the password, and on success
 * hides the screen and hands the clerk to the header. While the port panel is open the sign-in
 * fields are disabled, and it saves the chosen port under the workstation name shown in L_IP.
 */
#include "signin/vl_login.h"
#include "data/failure.h"
#include "app/messagelog.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "cards/deviceinventory.h"
#include "cards/readerstore.h"
#include "data/programfolder.h"
#include "signin/signinstore.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QKeyEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

VL_Login::VL_Login(Velmora *mainWindow, QWidget *parent) : QWidget(parent), mw(mainWindow)
{
    setObjectName(QStringLiteral("VL_Login"));
    // Read before any control exists. It goes to the log before the version check and reaches L_IP
    // only at the end, and L_IP is the field B_Save_Click later uses as the workstation key.
    const QString workstation = GetWorkstationName();
    buildControls();
    FitBackground();
    // Without a main window the screen keeps its own size, and LayoutLoginPanel centres on that.
    if (mw)
        resize(mw->scaleWidth(), mw->scaleHeight());
    // Called directly so the logo and card are centred for the scaled size at once, not only after
    // a later resize event.
    LayoutLoginPanel();
    MessageLog::setWorkstation(workstation);
    Cek_Versi();
    L_IP->setText(workstation);
}

void VL_Login::buildControls()
{
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setScaledContents(true);
    // Scaled contents stretch the image to whatever geometry FitBackground gives it.
    Image3->setPixmap(QPixmap(QStringLiteral(":/img/login-background.png")));

    Logo = new QLabel(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setPixmap(QPixmap(QStringLiteral(":/img/logo.png")));
    Logo->setAlignment(Qt::AlignCenter);
    // This 360 by 96 size and the card's 420 by 420 are the sizes LayoutLoginPanel centres. The
    // pixmap itself is drawn unscaled and centred inside the label.
    Logo->resize(360, 96);
    Logo->setScaledContents(false);

    Fr_Login = new QFrame(this);
    Fr_Login->setObjectName(QStringLiteral("Fr_Login"));
    Fr_Login->setProperty("card", true);
    Fr_Login->resize(420, 420);

    Label2 = new QLabel(QStringLiteral("SIGN IN"), Fr_Login);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setProperty("heading", true);
    Label1 = new QLabel(QStringLiteral("Sign in Using Your Email Address"), Fr_Login);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("muted", true);
    Label3 = new QLabel(QStringLiteral("E-Mail"), Fr_Login);
    Label3->setObjectName(QStringLiteral("Label3"));
    T_Email = new QLineEdit(Fr_Login);
    T_Email->setObjectName(QStringLiteral("T_Email"));
    T_Email->setPlaceholderText(QStringLiteral("name@hotel.com"));
    Label4 = new QLabel(QStringLiteral("Password"), Fr_Login);
    Label4->setObjectName(QStringLiteral("Label4"));
    T_Pass = new QLineEdit(Fr_Login);
    T_Pass->setObjectName(QStringLiteral("T_Pass"));
    T_Pass->setEchoMode(QLineEdit::Password);
    // Masked with "*" whatever the platform's own mask character is.
    T_Pass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    C_Show = new QCheckBox(QStringLiteral("Show password"), Fr_Login);
    C_Show->setObjectName(QStringLiteral("C_Show"));
    B_Login = new QPushButton(QStringLiteral("Login"), Fr_Login);
    B_Login->setObjectName(QStringLiteral("B_Login"));
    B_Login->setProperty("primary", true);
    B_Login->setIcon(QIcon(QStringLiteral(":/icons/login-light.svg")));
    B_Login->setMinimumHeight(38);
    B_Close = new QPushButton(Fr_Login);
    B_Close->setObjectName(QStringLiteral("B_Close"));
    B_Close->setIcon(QIcon(QStringLiteral(":/icons/close.svg")));
    B_Close->setToolTip(QStringLiteral("Close"));
    B_Close->setFixedSize(32, 32);
    B_Setting = new QPushButton(Fr_Login);
    B_Setting->setObjectName(QStringLiteral("B_Setting"));
    B_Setting->setIcon(QIcon(QStringLiteral(":/icons/settings.svg")));
    B_Setting->setToolTip(QStringLiteral("Card reader port"));
    B_Setting->setFixedSize(32, 32);
    L_StatusReader = new QPushButton(Fr_Login);
    L_StatusReader->setObjectName(QStringLiteral("L_StatusReader"));
    L_StatusReader->setProperty("status", true);
    L_IP = new QLabel(Fr_Login);
    L_IP->setObjectName(QStringLiteral("L_IP"));
    L_IP->setProperty("muted", true);
    Label5 = new QLabel(QStringLiteral("Velmora System Management Hotel Ver. 1.00.01"), Fr_Login);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setProperty("muted", true);
    L_Ver = new QLabel(QStringLiteral("02"), Fr_Login);
    L_Ver->setObjectName(QStringLiteral("L_Ver"));
    L_Ver->setProperty("muted", true);

    // Heading and subheading sit on the left, with the setting and close buttons pinned to the
    // card's top right.
    auto *top = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->addWidget(Label2);
    titles->addWidget(Label1);
    top->addLayout(titles, 1);
    top->addWidget(B_Setting, 0, Qt::AlignTop);
    top->addWidget(B_Close, 0, Qt::AlignTop);

    auto *foot = new QHBoxLayout;
    foot->addWidget(Label5);
    foot->addWidget(L_Ver);
    foot->addStretch(1);

    auto *v = new QVBoxLayout(Fr_Login);
    v->setContentsMargins(28, 24, 28, 18);
    v->setSpacing(8);
    v->addLayout(top);
    v->addSpacing(10);
    v->addWidget(Label3);
    v->addWidget(T_Email);
    v->addWidget(Label4);
    v->addWidget(T_Pass);
    v->addWidget(C_Show);
    v->addSpacing(6);
    v->addWidget(B_Login);
    v->addWidget(L_StatusReader);
    v->addStretch(1);
    v->addWidget(L_IP);
    v->addLayout(foot);

    // Reader port panel, shown in place of the sign-in fields.
    Fr_SettReader = new QFrame(this);
    Fr_SettReader->setObjectName(QStringLiteral("Fr_SettReader"));
    Fr_SettReader->setProperty("card", true);
    Fr_SettReader->resize(420, 150);
    Label28 = new QLabel(QStringLiteral("Port Reader"), Fr_SettReader);
    Label28->setObjectName(QStringLiteral("Label28"));
    T_Port = new DropDown(Fr_SettReader);
    T_Port->setObjectName(QStringLiteral("T_Port"));
    T_Port->setToolTip(QStringLiteral("Tekan Enter"));
    L_Port = new QLabel(Fr_SettReader);
    L_Port->setObjectName(QStringLiteral("L_Port"));
    B_Save = new QPushButton(QStringLiteral("Save"), Fr_SettReader);
    B_Save->setObjectName(QStringLiteral("B_Save"));
    B_Save->setProperty("primary", true);
    B_Save->setIcon(QIcon(QStringLiteral(":/icons/save-light.svg")));
    // The port list, the stored port it maps to, and Save below spanning both.
    auto *g = new QGridLayout(Fr_SettReader);
    g->setContentsMargins(24, 18, 24, 18);
    g->addWidget(Label28, 0, 0);
    g->addWidget(T_Port, 0, 1);
    g->addWidget(L_Port, 0, 2);
    g->addWidget(B_Save, 1, 1, 1, 2);
    // Starts hidden. B_Setting_Click shows it and closeReaderPanel hides it again.
    Fr_SettReader->hide();

    // Keeps the background beneath every sibling created after it.
    Image3->lower();

    // Bound to clicked, not toggled, so Kosong's setChecked(false) does not fire it. That is why
    // Kosong restores the mask itself.
    connect(C_Show, &QCheckBox::clicked, this, [this](bool on) {
        T_Pass->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    // Enter walks the clerk from e-mail to password to the Login button, where the event filter
    // turns Enter into a sign-in.
    connect(T_Email, &QLineEdit::returnPressed, this, [this] { T_Pass->setFocus(); });
    connect(T_Pass, &QLineEdit::returnPressed, this, [this] { B_Login->setFocus(); });
    connect(B_Login, &QPushButton::clicked, this, &VL_Login::Proses_Login);
    B_Login->installEventFilter(this);
    B_Close->installEventFilter(this);
    // One button has two roles: while the port panel is open it only closes the panel, and
    // otherwise it ends the program.
    connect(B_Close, &QPushButton::clicked, this, [this] {
        if (Fr_SettReader->isVisible()) {
            closeReaderPanel();
        } else {
            endProgram();
        }
    });
    connectReaderPanel();
}

void VL_Login::endProgram()
{
    // The flag is set before the program is ended, so closingAllowed already answers true when the
    // window's close is handled.
    closeRequested = true;
    ExternalPrograms::instance().endProgram();
}

bool VL_Login::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter on Login or Close are consumed and act like a click. Every other key, and
    // every other watched object, goes to the base filter.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == B_Login) {
                Proses_Login();
                return true;
            }
            if (watched == B_Close) {
                endProgram();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VL_Login::Kosong()
{
    T_Email->clear();
    T_Pass->clear();
    C_Show->setChecked(false);
    // Needed because unchecking C_Show in code emits no clicked signal.
    T_Pass->setEchoMode(QLineEdit::Password);
}

void VL_Login::focusEmail() { T_Email->setFocus(); }

void VL_Login::FitBackground()
{
    // Must follow every resize. Lowering again keeps the logo and cards above the background.
    Image3->setGeometry(0, 0, width(), height());
    Image3->lower();
}

void VL_Login::LayoutLoginPanel()
{
    // Logo and card are centred as one block with a 20-pixel gap. On a 1366 by 768 screen the
    // block is 96+20+420=536 high, so the logo sits at (503, 116) and the card at (473, 232).
    const int gap = 20;
    const int w = width();
    const int h = height();
    Logo->move((w - Logo->width()) / 2, (h - (Logo->height() + gap + Fr_Login->height())) / 2);
    Fr_Login->move((w - Fr_Login->width()) / 2, Logo->y() + Logo->height() + gap);
}

void VL_Login::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The logo is placed first because the open port panel is positioned relative to it.
    LayoutLoginPanel();
    FitBackground();
    // The port panel sits straight under the logo, over the lowered sign-in card.
    if (Fr_SettReader->isVisible())
        Fr_SettReader->move((width() - Fr_SettReader->width()) / 2, Logo->y() + Logo->height());
}

QString VL_Login::GetWorkstationName()
{
    const QString name = QHostInfo::localHostName();
    // When the host name is empty, this message text becomes the workstation name that is shown,
    // logged and used as the reader-save key.
    return name.isEmpty() ? QStringLiteral("Gagal mendeteksi nama PC") : name;
}

void VL_Login::Cek_Versi()
{
    // The reconnect result is not checked here. A dead connection yields the Unknown schema state,
    // which databaseReady lets through.
    SignInStore::reconnect();
    // A database without the upgrade would fail on the first list, and would send the desk to
    // the updater (the upgrade is what lists this version): the clerk is told what to do instead.
    if (!databaseReady(false))
        return;
    // Only a version check that ran and found nothing sends the desk to the updater.
    if (SignInStore::checkVersion(L_Ver->text()) == SignInStore::Version::NotListed)
        Update_Sys();
}

bool VL_Login::databaseReady(bool askAgain)
{
    // The answer is cached after the first definite reply, and askAgain forces a fresh query.
    // Unknown is never cached, so the next call asks again.
    if (askAgain || !databaseChecked) {
        const SchemaLevel::State state = SignInStore::schemaState();
        if (state == SchemaLevel::State::Unknown)
            return true;   // no connection: the statements that follow say so in their own words
        databaseChecked = true;
        databaseUpgraded = state == SchemaLevel::State::Ready;
    }
    // The message repeats on every call while the upgrade is missing, cached answers included.
    if (!databaseUpgraded)
        Dialogs::critical(SchemaLevel::message());
    return databaseUpgraded;
}

void VL_Login::Update_Sys()
{
    // The updater is looked for in the program's own folder. A successful start ends this program,
    // and a failed start leaves the sign-in screen open.
    const QString path = ProgramFolder::file(QStringLiteral("Update.exe"));
    if (!QFileInfo::exists(path)) {
        Dialogs::info(QStringLiteral("Can't Find Update.exe") + path, QStringLiteral("Error"));
        return;
    }
    if (ExternalPrograms::instance().startDetached(path, {})) {
        endProgram();
        return;
    }
    Dialogs::info(QStringLiteral("Can't Open Update System") + QStringLiteral("0"), QStringLiteral("Error"));
}

void VL_Login::Proses_Login()
{
    // Reconnected first, but the result is acted on only after the field checks, so empty or
    // malformed fields are reported even with no connection.
    const bool connected = SignInStore::reconnect();
    if (T_Email->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Masukkan E-Mail anda untuk Login"));
        T_Email->setFocus();
        return;
    }
    // The only format check is the presence of an at sign.
    if (!T_Email->text().contains('@')) {
        Dialogs::info(QStringLiteral("Masukkan E-Mail yang valid"));
        T_Email->setFocus();
        return;
    }
    if (T_Pass->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Masukkan Password anda untuk Login"));
        T_Pass->setFocus();
        return;
    }
    // Without a connection the clerk has been told so; the look-ups would only fail again and
    // tell it a second time (the message box lets the action's quiet spell end).
    if (!connected)
        return;
    if (!databaseReady(true))
        return;
    QString failure;
    // A non-empty failure text, not the returned flag, shows that the look-up itself failed. The
    // text is still empty when signIn reuses it, because any failure returned above.
    const bool registered = SignInStore::emailRegistered(T_Email->text(), &failure);
    if (!failure.isEmpty()) {
        // The look-up failed: that says nothing about the address, so the clerk is not told it
        // is unknown.
        Dialogs::critical(QStringLiteral("The sign-in could not be checked, so nobody was signed in: ")
                          + Failure::plain(failure));
        return;
    }
    if (!registered) {
        Dialogs::info(QStringLiteral("Email yang anda masukkan tidak terdaftar"));
        T_Email->setFocus();
        return;
    }
    // The digest is computed by the server, so passwords stored by the web back office match.
    const std::optional<SignInStore::User> user = SignInStore::signIn(T_Email->text(), T_Pass->text(), &failure);
    if (!failure.isEmpty()) {
        Dialogs::critical(QStringLiteral("The sign-in could not be checked, so nobody was signed in: ")
                          + Failure::plain(failure));
        return;
    }
    // No user and no failure means the password did not match.
    if (!user) {
        Dialogs::info(QStringLiteral("Password yang anda masukkan Salah!!"));
        T_Pass->setFocus();
        return;
    }
    // The log names the clerk in each entry from here until the sign-out.
    MessageLog::setClerk(user->firstName + QStringLiteral(" <") + T_Email->text() + QLatin1Char('>'));
    hide();
    // The header receives the admin flag, the first name, and the reader status text with its
    // palette, so it shows the status as it was painted here.
    mw->vlHeader->signIn(user->isAdmin, user->firstName, L_StatusReader->text(), L_StatusReader->palette());
}

void VL_Login::connectReaderPanel()
{
    // DropDown::dropDown refills the port list just before its popup opens; activated is the
    // clerk's pick.
    connect(B_Setting, &QPushButton::clicked, this, &VL_Login::B_Setting_Click);
    connect(T_Port, &DropDown::dropDown, this, &VL_Login::T_Port_DropDown);
    connect(T_Port, &QComboBox::activated, this, &VL_Login::T_Port_Click);
    connect(B_Save, &QPushButton::clicked, this, &VL_Login::B_Save_Click);
    // The encoder link lives on the card screen, which is made after this one.
    connect(L_StatusReader, &QPushButton::clicked, this, &VL_Login::readerSetupWanted);
}

void VL_Login::B_Setting_Click()
{
    Fr_SettReader->show();
    // The sign-in fields are disabled and the setting button hidden until closeReaderPanel undoes
    // both.
    T_Email->setEnabled(false);
    T_Pass->setEnabled(false);
    B_Login->setEnabled(false);
    B_Setting->hide();
    // A port left from an earlier visit is cleared, so Save needs a fresh pick.
    L_Port->clear();
    // The sign-in panel goes behind the port panel, still in front of the background.
    Fr_Login->lower();
    Image3->lower();
    Fr_SettReader->raise();
    Fr_SettReader->move((width() - Fr_SettReader->width()) / 2, Logo->y() + Logo->height());
    T_Port->setFocus();
}

void VL_Login::T_Port_DropDown()
{
    // Each opening lists only the CH340 ports attached at that moment.
    T_Port->empty();
    T_Port->addItems(DeviceInventory::ch340Ports());
    // Nothing is chosen until the clerk picks a port.
    T_Port->setCurrentIndex(-1);
}

void VL_Login::T_Port_Click()
{
    // An empty result leaves L_Port empty, which B_Save_Click refuses.
    L_Port->setText(DeviceInventory::storedPort(T_Port->currentText()));
}

void VL_Login::B_Save_Click()
{
    // The reconnect result is not checked; a dead connection surfaces as ReaderStore::save's
    // error.
    ReaderStore::reconnect();
    if (T_Port->currentText().isEmpty() || L_Port->text().isEmpty()) {
        Dialogs::info(QStringLiteral("Select Port Reader"));
        T_Port->setFocus();
        return;
    }
    QString error;
    // The port is keyed by L_IP's text, the workstation name set in the constructor.
    if (!ReaderStore::save(L_IP->text(), L_Port->text(), &error)) {
        Dialogs::critical(QStringLiteral("The card reader port could not be saved: ") + Failure::plain(error));
        return;
    }
    Dialogs::info(QStringLiteral("Card Reader Connected"), QStringLiteral("Velmora Front Office"));
    // The setup request goes out before the panel closes, so the encoder link is set up again with
    // the port just stored.
    emit readerSetupWanted();
    closeReaderPanel();
    T_Email->setFocus();
    L_Port->clear();
}

// Proses_Login later copies this button's text and palette to the header.
void VL_Login::showReaderStatus(EncoderLink::Status status) { Style::paintReaderStatus(L_StatusReader, status); }

// Undoes B_Setting_Click's disabling and hiding. The stacking order is left as it is, and L_Port
// is left for B_Save_Click to clear.
void VL_Login::closeReaderPanel()
{
    Fr_SettReader->hide();
    T_Email->setEnabled(true);
    T_Pass->setEnabled(true);
    B_Login->setEnabled(true);
    B_Setting->show();
}

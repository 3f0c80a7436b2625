/*
 * Registers a new guest from a single form. The next guest number is read and shown, the typed
 * fields are checked in turn, the mobile number is checked against stored guests, and the row is
 * written through CustomerStore. The main window's mode caption ties the screen to the stay
 * screen: in the two new-customer modes a saved guest can be copied back with guestRegistered, and
 * closing returns to the walk-in or booking workflow. L_CustId holds the number shown, first a
 * preview from No_Customer and then the number the insert used. Opening goes through
 * startRegistration, which empties the form and draws the number.
 */
#include "masterdata/vl_customer.h"
#include "data/failure.h"
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "masterdata/customerstore.h"
#include "stay/dropdown.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The titles the title box offers; its list is refilled from these each time the drop-down opens.
const QStringList kTitles = {QStringLiteral("Mr"), QStringLiteral("Ms"), QStringLiteral("Mrs"), QStringLiteral("Dr"),
                             QStringLiteral("Engineer")};

// Builds a field caption. The text is HTML-escaped because the label shows rich text, and a
// required field gets a red asterisk after it.
QLabel *caption(const QString &text, bool required, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::RichText);
    l->setText(text.toHtmlEscaped()
               + (required ? QStringLiteral(" <span style=\"color:#a33a3a; font-weight:bold\">*</span>") : QString()));
    return l;
}
}

VL_Customer::VL_Customer(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Customer"), QStringLiteral("Fr_Resev"), 1340, parent)
{
    buildLayout();
    // Without a main window the screen keeps its default size.
    if (mw)
        resize(mw->scaleWidth(), mw->scaleHeight());
    FitBackground();
    CenterMainFrame();
}

void VL_Customer::buildLayout()
{
    QFrame *frame = mainFrame();
    Fr_Guest = new QGroupBox(QStringLiteral(" Guest Details "), frame);
    Fr_Guest->setObjectName(QStringLiteral("Fr_Guest"));

    // Every text box gets the guest frame as parent and a minimum width of 320.
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(Fr_Guest);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(320);
        return e;
    };
    T_Tittle = new DropDown(Fr_Guest);
    T_Tittle->setObjectName(QStringLiteral("T_Tittle"));
    T_Tittle->setMinimumWidth(160);
    T_First = edit("T_First");
    T_Last = edit("T_Last");
    T_Hp = edit("T_Hp");
    T_Email = edit("T_Email");
    T_Type = edit("T_Type");
    T_Id = edit("T_Id");
    // Digit boxes: typed and pasted letters alike never reach them.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    T_Hp->setValidator(new QRegularExpressionValidator(digits, T_Hp));
    T_Id->setValidator(new QRegularExpressionValidator(digits, T_Id));
    T_Hp->setMaxLength(30);
    T_Id->setMaxLength(100);
    T_First->setMaxLength(140);
    T_Last->setMaxLength(150);
    T_Type->setMaxLength(50);

    // Hidden: the guest number, read by the save and by its read-back.
    L_CustId = new QLabel(Fr_Guest);
    L_CustId->setObjectName(QStringLiteral("L_CustId"));
    L_CustId->hide();

    B_Simpan = new QPushButton(QStringLiteral("Save"), Fr_Guest);
    B_Simpan->setObjectName(QStringLiteral("B_Simpan"));
    B_Simpan->setProperty("primary", true);
    B_Simpan->setIcon(QIcon(QStringLiteral(":/icons/save-light.svg")));
    B_Simpan->setToolTip(QStringLiteral("Save the guest"));
    B_Simpan->setMinimumSize(130, 38);
    B_Close = new QPushButton(QStringLiteral("Close"), Fr_Guest);
    B_Close->setObjectName(QStringLiteral("B_Close"));
    B_Close->setIcon(QIcon(QStringLiteral(":/icons/close.svg")));
    B_Close->setToolTip(QStringLiteral("Back without saving"));
    B_Close->setMinimumSize(130, 38);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(16);
    form->setVerticalSpacing(10);
    // Each row pairs a caption with its box, and the caption becomes the box's buddy. Title, first
    // name, mobile and ID carry the asterisk.
    const QList<QPair<QLabel *, QWidget *>> rows = {
        {caption(QStringLiteral("Tittle"), true, Fr_Guest), T_Tittle},
        {caption(QStringLiteral("First Name"), true, Fr_Guest), T_First},
        {caption(QStringLiteral("Last Name"), false, Fr_Guest), T_Last},
        {caption(QStringLiteral("Mobile No"), true, Fr_Guest), T_Hp},
        {caption(QStringLiteral("E-Mail"), false, Fr_Guest), T_Email},
        {caption(QStringLiteral("Identity Type"), false, Fr_Guest), T_Type},
        {caption(QStringLiteral("ID #"), true, Fr_Guest), T_Id},
    };
    for (int r = 0; r < rows.size(); ++r) {
        rows[r].first->setBuddy(rows[r].second);
        form->addWidget(rows[r].first, r, 0);
        // Only the title row is aligned left, so the drop-down keeps its own width while the text
        // boxes fill the column.
        form->addWidget(rows[r].second, r, 1, r == 0 ? Qt::AlignLeft : Qt::Alignment());
    }
    form->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(B_Close);
    buttons->addWidget(B_Simpan);

    auto *card = new QVBoxLayout(Fr_Guest);
    card->setContentsMargins(28, 26, 28, 22);
    card->setSpacing(18);
    card->addLayout(form);
    card->addLayout(buttons);
    Fr_Guest->setFixedWidth(620);

    auto *outer = new QVBoxLayout(frame);
    outer->setContentsMargins(0, 40, 0, 20);
    outer->addWidget(Fr_Guest, 0, Qt::AlignHCenter | Qt::AlignTop);
    outer->addStretch(1);

    setTabOrder(T_Tittle, T_First);
    setTabOrder(T_First, T_Last);
    setTabOrder(T_Last, T_Hp);
    setTabOrder(T_Hp, T_Email);
    setTabOrder(T_Email, T_Type);
    setTabOrder(T_Type, T_Id);
    setTabOrder(T_Id, B_Close);
    setTabOrder(B_Close, B_Simpan);

    connect(T_Tittle, &DropDown::dropDown, this, &VL_Customer::T_Tittle_DropDown);
    connect(T_Tittle, &QComboBox::activated, this, &VL_Customer::T_Tittle_Click);
    // Enter walks the boxes in the same order as Tab.
    connect(T_First, &QLineEdit::returnPressed, T_Last, [this] { T_Last->setFocus(); });
    connect(T_Last, &QLineEdit::returnPressed, T_Hp, [this] { T_Hp->setFocus(); });
    connect(T_Hp, &QLineEdit::returnPressed, T_Email, [this] { T_Email->setFocus(); });
    // Enter in the e-mail box moves on only when the address passes Cek_Email; otherwise the focus
    // stays there for a correction.
    connect(T_Email, &QLineEdit::returnPressed, this, [this] {
        if (Cek_Email())
            T_Type->setFocus();
        else
            T_Email->setFocus();
    });
    connect(T_Type, &QLineEdit::returnPressed, T_Id, [this] { T_Id->setFocus(); });
    connect(T_Id, &QLineEdit::returnPressed, B_Simpan, [this] { B_Simpan->setFocus(); });
    connect(B_Simpan, &QPushButton::clicked, this, &VL_Customer::B_Simpan_Click);
    connect(B_Close, &QPushButton::clicked, this, &VL_Customer::B_Close_Click);
    // The filter watches for the e-mail box losing focus and for Enter on Save.
    T_Email->installEventFilter(this);
    B_Simpan->installEventFilter(this);
}

bool VL_Customer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == T_Email && event->type() == QEvent::FocusOut) {
        // A message box taking the focus is not the clerk leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Cek_Email's own message box takes the focus with ActiveWindowFocusReason. Without this
        // test, the same bad address would be reported again as the box loses focus. isVisible
        // keeps a hidden screen from checking.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            Cek_Email();
    } else if (watched == B_Simpan && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on Save saves, and the key goes no further.
            B_Simpan_Click();
            return true;
        }
    }
    return ChildScreen::eventFilter(watched, event);
}

// L_CustId is emptied too, so No_Customer must run after this for a number to show again.
void VL_Customer::Kosong()
{
    T_Tittle->empty();
    T_First->clear();
    T_Last->clear();
    T_Hp->clear();
    T_Email->clear();
    T_Type->clear();
    T_Id->clear();
    L_CustId->clear();
}

void VL_Customer::startRegistration()
{
    // The screen is brought forward, emptied and given a number, and then the title box takes the
    // focus.
    mw->bringToFront(this);
    Kosong();
    No_Customer();
    if (T_Tittle)
        T_Tittle->setFocus();
}

void VL_Customer::No_Customer()
{
    const std::optional<CustomerStore> store = CustomerStore::open();
    if (!store)
        return;
    QString error;
    // An empty number stands for failure; the label then stays as it was.
    const QString number = store->nextNumber(&error);
    if (number.isEmpty()) {
        Dialogs::critical(QStringLiteral("The next guest number could not be read: ") + Failure::plain(error));
        return;
    }
    // This number is only shown. The insert draws its own number and puts that one here.
    L_CustId->setText(number);
}

void VL_Customer::T_Tittle_DropDown()
{
    // Refilled on every opening; a title already chosen stays chosen.
    const QString chosen = T_Tittle->currentText();
    T_Tittle->clear();
    T_Tittle->addItems(kTitles);
    // indexOf gives -1 for a title not in the list, such as when none has been chosen yet, and
    // index -1 leaves nothing selected. A chosen "Dr" comes back at index 3.
    T_Tittle->setCurrentIndex(kTitles.indexOf(chosen));
}

// Choosing a title moves on to the first name.
void VL_Customer::T_Tittle_Click() { T_First->setFocus(); }

// Only an address without '@' is refused. An empty one passes, since the field is optional, and
// "a@b" passes too.
bool VL_Customer::Cek_Email()
{
    const QString email = T_Email->text();
    if (!email.isEmpty() && !email.contains(QLatin1Char('@'))) {
        Dialogs::info(QStringLiteral("Masukkan E-Mail yang valid"), QStringLiteral("Velmora"));
        return false;
    }
    return true;
}

// Shows the message, puts the focus on the box at fault and always returns false.
bool VL_Customer::refuse(const QString &message, QWidget *field)
{
    Dialogs::info(message, QStringLiteral("Velmora"));
    field->setFocus();
    return false;
}

void VL_Customer::B_Simpan_Click()
{
    // The store is opened first; when it cannot be, nothing is checked or saved.
    const std::optional<CustomerStore> opened = CustomerStore::open();
    if (!opened)
        return;
    const CustomerStore &store = *opened;
    // Required fields are checked in form order, so the first missing one gets the message and the
    // focus.
    if (T_Tittle->currentText().isEmpty()) {
        refuse(QStringLiteral("Title Can't be Empty"), T_Tittle);
        return;
    }
    // A name of blanks only would be stored as the bare title, so it counts as empty.
    if (T_First->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("First Name Can't be Empty"), T_First);
        return;
    }
    // The mobile and ID boxes accept digits only, so a non-empty one here holds digits.
    if (T_Hp->text().isEmpty()) {
        refuse(QStringLiteral("Mobile No. Can't be Empty"), T_Hp);
        return;
    }
    if (T_Id->text().isEmpty()) {
        refuse(QStringLiteral("ID # Can't be Empty"), T_Id);
        return;
    }
    {
        // A text the guest's row can not keep as typed is refused before anything is asked.
        NewGuest typed;
        typed.title = T_Tittle->currentText();
        // The first name is checked in the converted form that is applied again before the insert.
        typed.firstName = CustomerStore::properFirstName(T_First->text());
        typed.lastName = T_Last->text();
        typed.idType = T_Type->text();
        typed.idNumber = T_Id->text();
        typed.phone = T_Hp->text();
        const QString refused = store.textRefusal(typed);
        if (!refused.isEmpty()) {
            const QList<QPair<QString, QLineEdit *>> boxes = {{QStringLiteral("First Name"), T_First},
                {QStringLiteral("Last Name"), T_Last}, {QStringLiteral("Mobile No."), T_Hp},
                {QStringLiteral("Identity Type"), T_Type}, {QStringLiteral("ID #"), T_Id}};
            // The refusal's opening words name the box. A message starting "Last Name " focuses
            // the last name; one matching no box focuses the first name.
            QLineEdit *field = T_First;
            for (const auto &b : boxes) {
                if (refused.startsWith(b.first + QLatin1Char(' ')))
                    field = b.second;
            }
            refuse(refused, field);
            return;
        }
    }
    if (!Dialogs::question(QStringLiteral("Are you sure that the Customer Data with the Name ") + T_First->text()
                           + QStringLiteral(" is correct?")))
        return;

    QString error;
    // A non-empty error means the check itself failed, which is kept apart from a number that is
    // already in use.
    const bool inUse = store.phoneInUse(T_Hp->text(), &error);
    if (!error.isEmpty()) {
        Dialogs::critical(QStringLiteral("The mobile number could not be checked: ") + Failure::plain(error));
        return;
    }
    if (inUse) {
        refuse(QStringLiteral("Customer Phone Number is Already"), T_Hp);
        return;
    }

    // The box is rewritten with the converted first name, so the form shows what is stored.
    T_First->setText(CustomerStore::properFirstName(T_First->text()));
    NewGuest guest;
    guest.title = T_Tittle->currentText();
    guest.firstName = T_First->text();
    guest.lastName = T_Last->text();
    guest.idType = T_Type->text();
    guest.idNumber = T_Id->text();
    guest.phone = T_Hp->text();
    // The number is drawn again as the row is stored: another workstation may have taken the
    // one shown since the screen opened.
    const QString number = store.insert(guest, Clock::now().date(), &error);
    // An empty number means the insert failed, and the preview number stays in the label.
    if (number.isEmpty()) {
        Dialogs::critical(QStringLiteral("The guest could not be saved: ") + Failure::plain(error));
        return;
    }
    L_CustId->setText(number);
    // Lets the label repaint with the stored number before the modal question, without taking in
    // clicks or keys meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // Declining readies the form for the next guest: it is emptied and a fresh number is drawn.
    if (!Dialogs::question(QStringLiteral("Customer Successfully Saved, Copy to Direct Check In / Booking ?"))) {
        Kosong();
        No_Customer();
        T_Tittle->setFocus();
        return;
    }
    // The guest is read back by the number just stored, and the stay screen gets what was read.
    const RegisteredGuest saved = store.guest(L_CustId->text());
    if (!saved.ok) {
        Dialogs::critical(QStringLiteral("The saved guest could not be read back: ") + Failure::plain(saved.error));
        return;
    }
    // A guest not found on read-back ends the save with no message.
    if (!saved.found)
        return;
    copyToStayScreen(saved);
}

void VL_Customer::copyToStayScreen(const RegisteredGuest &guest)
{
    // The stay screen receives the id, name and phone. The screen is then hidden, and a
    // new-customer caption turns back into its workflow's caption; any other mode stays as it is.
    emit guestRegistered(guest.id, guest.name, guest.phone);
    hide();
    if (mw->isMode(Caption::DirectCheckInNewCustomer))
        mw->setMode(Caption::DirectCheckIn);
    else if (mw->isMode(Caption::BookingRoomNewCustomer))
        mw->setMode(Caption::BookingRoom);
}

void VL_Customer::B_Close_Click()
{
    // What closing does depends on the mode caption. Outside the two new-customer modes it only
    // hides the screen.
    if (mw->isMode(Caption::DirectCheckInNewCustomer)) {
        // The walk-in starts afresh: what was entered before is given up.
        mw->vlHeader->B_Resev_Click();
    } else if (mw->isMode(Caption::BookingRoomNewCustomer)) {
        // In booking mode the stay screen is told, the navigation header is disabled and the
        // booking caption comes back.
        emit registrationClosed();
        mw->vlHeader->setEnabled(false);
        mw->setMode(Caption::BookingRoom);
    }
    // The screen is hidden in every mode, after the mode's own step.
    hide();
}

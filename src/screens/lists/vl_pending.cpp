/*
 * Shows the corporate bills left pending and settles them one at a time. PagedList fills
 * Db_Checkin from the search box and the paging buttons. A double-click copies the row's booking
 * number, total and paid amount into the payment panel. The clerk then picks a payment mode (and a
 * bank where the mode enables one) and presses Check; Payment_Hitung shows Pay only when the paid
 * amount equals the total. Pay saves through PendingStore::settleOnDesk, exports the invoice and
 * refills both the list and the counter. Hidden labels carry keys from step to step, and focusing
 * the paid amount hides Pay again.
 */
#include "lists/vl_pending.h"
#include "data/failure.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "common/pagedlist.h"
#include "data/programfolder.h"
#include "lists/pendingstore.h"
#include "stay/paymentcalc.h"
#include "stay/dropdown.h"
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds a push button with a 16-pixel icon from the resource path ":/icons/<icon>.svg", a tooltip
// and a hand cursor. The object name is set so style sheets and lookups can find the button.
QPushButton *toolButton(const char *name, const char *icon, const QString &text, const QString &tip,
                        QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Makes an invisible label that is never laid out. Its text only carries a key from one step of
// the payment to the next.
QLabel *hiddenLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->hide();
    return l;
}

}

VL_Pending::VL_Pending(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Pending"), QStringLiteral("Fr_Dash"), 1340, parent)
{
    buildControls();
    // PagedList owns the filling, searching and paging of Db_Checkin. It writes the page figure
    // into L_TotalPage and reads its search text from T_Cari.
    list = new PagedList(PagedListSpec::pending(), Db_Checkin, L_TotalPage, T_Cari, this);
    // Hands the search, refresh, previous and next buttons to the list, which connects them to its
    // own handlers.
    list->wire(B_Check, B_Ref, B_Prev, B_Next);
    QFont headerFont = Db_Checkin->font();
    headerFont.setPixelSize(12);
    // Makes the header tall enough for two text lines plus 8 pixels of padding at the 12-pixel
    // header font. For example, a font height of 15 gives 2*15+8 = 38 pixels.
    Db_Checkin->horizontalHeader()->setMinimumHeight(2 * QFontMetrics(headerFont).height() + 8);
    // The list calls this to switch the header's Timer1 on or off. Without a main window or header
    // there is nothing to drive, so it returns. start() runs only when the timer is idle, so a
    // running alarm is not restarted.
    list->setAlarm = [this](bool on) {
        if (!mw || !mw->vlHeader)
            return;
        QTimer *alarm = mw->vlHeader->Timer1;
        if (!on)
            alarm->stop();
        else if (!alarm->isActive())
            alarm->start();
    };
    // Every fill of the list leaves the payment panel closed and empty.
    list->afterFill = [this] {
        Fr_Payment->hide();
        Payment_Kosong();
    };
    // A double-click opens the payment panel for the current row; the clicked cell's coordinates
    // are ignored.
    connect(Db_Checkin, &QTableWidget::cellDoubleClicked, this, [this] { Db_Checkin_DblClick(); });
}

// Builds the payment panel as a two-row grid: captions on row 0 and values on row 1. The panel
// starts hidden and opens only when a row is double-clicked.
QWidget *VL_Pending::buildPaymentPanel()
{
    Fr_Payment = new QFrame(mainFrame());
    Fr_Payment->setObjectName(QStringLiteral("Fr_Payment"));
    Fr_Payment->setProperty("card", true);
    // Caption factory. When required is true it appends a red asterisk through rich text.
    auto caption = [this](const QString &text, bool required = false) {
        auto *l = new QLabel(required ? text + QStringLiteral(" <span style='color:#d00'>*</span>") : text, Fr_Payment);
        l->setProperty("muted", true);
        return l;
    };

    L_BookNo = new QLabel(Fr_Payment);
    L_BookNo->setObjectName(QStringLiteral("L_BookNo"));
    QFont bold = L_BookNo->font();
    bold.setBold(true);
    // The booking number is shown bold and 15 percent larger than the default font.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    L_BookNo->setFont(bold);
    // These four hidden labels hold, in order: the booked id returned by a settlement, the chosen
    // payment-mode key, the account head used for the account lookup, and the account code that
    // the settlement posts to.
    L_Bookid = hiddenLabel("L_Bookid", Fr_Payment);
    L_IDPayment = hiddenLabel("L_IDPayment", Fr_Payment);
    L_PHead = hiddenLabel("L_PHead", Fr_Payment);
    L_HCode = hiddenLabel("L_HCode", Fr_Payment);

    auto *totalFrame = new QFrame(Fr_Payment);
    totalFrame->setObjectName(QStringLiteral("Fr_Total"));
    // Disabling the wrapper frame greys out the total box and takes it out of focus. The total is
    // also read-only, so it only ever changes in code.
    totalFrame->setEnabled(false);
    T_TotNom = new QLineEdit(totalFrame);
    T_TotNom->setObjectName(QStringLiteral("T_TotNom"));
    T_TotNom->setReadOnly(true);
    T_TotNom->setMinimumWidth(150);
    (new QHBoxLayout(totalFrame))->addWidget(T_TotNom);
    totalFrame->layout()->setContentsMargins(0, 0, 0, 0);

    T_Payment = new DropDown(Fr_Payment);
    T_Payment->setObjectName(QStringLiteral("T_Payment"));
    T_Payment->setMinimumWidth(170);

    Fr_Chose = new QFrame(Fr_Payment);
    Fr_Chose->setObjectName(QStringLiteral("Fr_Chose"));
    T_Bank = new DropDown(Fr_Chose);
    T_Bank->setObjectName(QStringLiteral("T_Bank"));
    T_Bank->setMinimumWidth(190);
    auto *chose = new QVBoxLayout(Fr_Chose);
    chose->setContentsMargins(0, 0, 0, 0);
    chose->setSpacing(2);
    chose->addWidget(caption(QStringLiteral("Choose Bank")));
    chose->addWidget(T_Bank);

    T_Bayar = new QLineEdit(Fr_Payment);
    T_Bayar->setObjectName(QStringLiteral("T_Bayar"));
    // The screen filters T_Bayar's events so that focusing it can hide Pay (see eventFilter).
    T_Bayar->installEventFilter(this);
    T_Bayar->setMinimumWidth(150);
    // A money box: digits, or the money text the screen shows in it; pasted letters never arrive.
    T_Bayar->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(Rp ?)?-?[0-9,]*(\\.[0-9]*)?")), T_Bayar));

    auto *balanceFrame = new QFrame(Fr_Payment);
    balanceFrame->setObjectName(QStringLiteral("Fr_Balance"));
    // Disabling this frame keeps T_Balance from being edited even though the box itself is not
    // read-only. Only Db_Checkin_DblClick and Payment_Hitung write to it.
    balanceFrame->setEnabled(false);
    T_Balance = new QLineEdit(balanceFrame);
    T_Balance->setObjectName(QStringLiteral("T_Balance"));
    T_Balance->setMinimumWidth(150);
    (new QHBoxLayout(balanceFrame))->addWidget(T_Balance);
    balanceFrame->layout()->setContentsMargins(0, 0, 0, 0);

    L_StatusBayar = new QLabel(Fr_Payment);
    L_StatusBayar->setObjectName(QStringLiteral("L_StatusBayar"));
    L_StatusBayar->setMinimumWidth(70);
    L_StatusBayar->setFont(bold);

    B_RefPayment = toolButton("B_RefPayment", "check-light", QStringLiteral("Check"),
                              QStringLiteral("Check the payment"), Fr_Payment);
    B_RefPayment->setProperty("primary", true);
    B_Pay = toolButton("B_Pay", "save-light", QStringLiteral("Pay"), QStringLiteral("Save the payment"), Fr_Payment);
    B_Pay->setProperty("primary", true);
    B_Pay->hide();

    auto *g = new QGridLayout(Fr_Payment);
    g->setContentsMargins(16, 4, 16, 4);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(0);
    // Column 8 is empty and takes all spare width, so the fields stay packed to the left.
    g->setColumnStretch(8, 1);
    g->addWidget(caption(QStringLiteral("Booking Number")), 0, 0);
    g->addWidget(L_BookNo, 1, 0);
    g->addWidget(caption(QStringLiteral("Total Amount")), 0, 1);
    g->addWidget(totalFrame, 1, 1);
    g->addWidget(caption(QStringLiteral("Payment Mode"), true), 0, 2);
    g->addWidget(T_Payment, 1, 2);
    // The bank chooser spans both rows and sits at the bottom of the cell, so its own caption
    // lines up with the other captions' row.
    g->addWidget(Fr_Chose, 0, 3, 2, 1, Qt::AlignBottom);
    g->addWidget(caption(QStringLiteral("Paid Amount")), 0, 4);
    g->addWidget(T_Bayar, 1, 4);
    g->addWidget(caption(QStringLiteral("Balance Amount")), 0, 5);
    g->addWidget(balanceFrame, 1, 5);
    g->addWidget(L_StatusBayar, 1, 6);
    g->addWidget(B_RefPayment, 1, 7);
    // Check and Pay share the same cell; the code keeps exactly one of the two visible at a time.
    g->addWidget(B_Pay, 1, 7);
    Fr_Payment->hide();

    // The mode and bank lists are reloaded from the store each time they drop down. A choice is
    // acted on only when the clerk activates an entry, not when the code changes the index.
    connect(T_Payment, &DropDown::dropDown, this, &VL_Pending::T_Payment_DropDown);
    connect(T_Payment, &QComboBox::activated, this, &VL_Pending::T_Payment_Click);
    connect(T_Bank, &DropDown::dropDown, this, &VL_Pending::T_Bank_DropDown);
    connect(T_Bank, &QComboBox::activated, this, &VL_Pending::T_Bank_Click);
    connect(B_RefPayment, &QPushButton::clicked, this, &VL_Pending::B_RefPayment_Click);
    connect(B_Pay, &QPushButton::clicked, this, &VL_Pending::B_Pay_Click);
    return Fr_Payment;
}

// Builds the heading with its close button and the corporate-pending counter. Under the heading it
// places the payment panel, then the list card with its search and paging tools. Finally it sets
// the tab order from the search box through the payment fields.
void VL_Pending::buildControls()
{
    QFrame *f = mainFrame();
    auto *v = titledLayout(QStringLiteral("Payment Pending"), &B_Close);
    connect(B_Close, &QPushButton::clicked, this, &VL_Pending::B_Close_Click);

    auto *counter = new QFrame(f);
    counter->setProperty("card", true);
    counter->setObjectName(QStringLiteral("L_Cor_Card"));
    L_Cor = new QLabel(QStringLiteral("0"), counter);
    L_Cor->setObjectName(QStringLiteral("L_Cor"));
    L_Cor->setProperty("counter", true);
    auto *picture = new QLabel(counter);
    picture->setPixmap(QIcon(QStringLiteral(":/icons/pending.svg")).pixmap(26, 26));
    auto *counterCaption = new QLabel(QStringLiteral("Corporate Pending"), counter);
    counterCaption->setProperty("muted", true);
    auto *ch = new QHBoxLayout(counter);
    ch->setContentsMargins(10, 0, 12, 0);
    ch->addWidget(picture);
    ch->addWidget(L_Cor);
    ch->addWidget(counterCaption);

    // The counter sits in the heading line; the payment panel opens above the list.
    if (auto *heading = qobject_cast<QHBoxLayout *>(v->itemAt(0)->layout()))
        heading->insertWidget(1, counter);
    v->setContentsMargins(0, 8, 0, 4);

    auto *panel = new QFrame(f);
    panel->setObjectName(QStringLiteral("Fr_List"));
    panel->setProperty("card", true);
    auto *searchLabel = new QLabel(QStringLiteral("Search"), panel);
    auto *colon = new QLabel(QStringLiteral(":"), panel);
    T_Cari = new QLineEdit(panel);
    T_Cari->setObjectName(QStringLiteral("T_Cari"));
    T_Cari->setPlaceholderText(QStringLiteral("Booking, room or name"));
    T_Cari->setClearButtonEnabled(true);
    T_Cari->setFixedWidth(200);
    B_Check = toolButton("B_Check", "search-light", QStringLiteral("Search"), QStringLiteral("Search"), panel);
    B_Check->setProperty("primary", true);
    B_Ref = toolButton("B_Ref", "refresh", QStringLiteral("Refresh"), QStringLiteral("Show all pending bills"), panel);
    auto *hint = new QLabel(QStringLiteral("*Search Payment Pending List By Booking Number, Room Number, Customer Name "),
                            panel);
    hint->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0); font-size: 12px;"));
    hint->setWordWrap(true);
    hint->setMinimumWidth(260);
    // This label is fixed text; the page size itself comes from the list spec.
    auto *entries = new QLabel(QStringLiteral("Show 10 Entries"), panel);
    entries->setProperty("muted", true);
    L_TotalPage = new QLabel(panel);
    L_TotalPage->setObjectName(QStringLiteral("L_TotalPage"));
    L_TotalPage->setMinimumWidth(96);
    L_TotalPage->setAlignment(Qt::AlignCenter);
    B_Prev = toolButton("B_Prev", "prev", QString(), QStringLiteral("Previous page"), panel);
    B_Next = toolButton("B_Next", "next", QString(), QStringLiteral("Next page"), panel);

    auto *tools = new QHBoxLayout;
    tools->setSpacing(8);
    tools->addWidget(searchLabel);
    tools->addWidget(colon);
    tools->addWidget(T_Cari);
    tools->addWidget(B_Check);
    tools->addWidget(B_Ref);
    tools->addSpacing(8);
    tools->addWidget(hint);
    tools->addStretch(1);
    tools->addWidget(entries);
    tools->addSpacing(8);
    tools->addWidget(B_Prev);
    tools->addWidget(L_TotalPage);
    tools->addWidget(B_Next);

    Db_Checkin = new QTableWidget(panel);
    Db_Checkin->setObjectName(QStringLiteral("Db_Checkin"));
    Db_Checkin->setStyleSheet(QStringLiteral(
        "QTableWidget { font-size: 12px; }"
        "QHeaderView::section { font-size: 12px; font-weight: normal; padding: 4px 2px; }"));
    Db_Checkin->horizontalHeader()->setStretchLastSection(true);

    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(8, 4, 8, 4);
    pv->setSpacing(6);
    pv->addLayout(tools);
    pv->addWidget(Db_Checkin, 1);

    v->setSpacing(6);
    // The payment panel is added before the list, so it opens above it. The list card takes all
    // the remaining height.
    v->addWidget(buildPaymentPanel());
    v->addWidget(panel, 1);

    // The tab order runs through the search tools, then the table, then the payment fields in
    // their on-screen order, ending at Pay.
    setTabOrder(T_Cari, B_Check);
    setTabOrder(B_Check, B_Ref);
    setTabOrder(B_Ref, B_Prev);
    setTabOrder(B_Prev, B_Next);
    setTabOrder(B_Next, Db_Checkin);
    setTabOrder(Db_Checkin, T_Payment);
    setTabOrder(T_Payment, T_Bank);
    setTabOrder(T_Bank, T_Bayar);
    setTabOrder(T_Bayar, B_RefPayment);
    setTabOrder(B_RefPayment, B_Pay);
}

bool VL_Pending::eventFilter(QObject *watched, QEvent *event)
{
    // Any edit of the paid amount has to be checked again before it can be saved.
    if (watched == T_Bayar && event->type() == QEvent::FocusIn)
        offerCheck();
    // The base filter still receives the event, so focus does arrive in T_Bayar after Pay has been
    // hidden.
    return ChildScreen::eventFilter(watched, event);
}

// Swaps Pay back to Check, so the current amount must pass Payment_Hitung again before it can be
// saved.
void VL_Pending::offerCheck()
{
    B_Pay->hide();
    B_RefPayment->show();
}

// Refreshes the corporate-pending counter. When the store reports no connection it returns with no
// message and leaves the figure as it was. A negative count marks a failed read, which is reported
// while the old figure stays.
void VL_Pending::Cari_Pending()
{
    const PendingStore::PendingCount n = PendingStore::countOnDesk();
    if (!n.connected)
        return;
    if (n.value < 0) {
        Dialogs::critical(QStringLiteral("The pending bills could not be counted: ") + Failure::plain(n.error));
        return;
    }
    L_Cor->setText(QString::number(n.value));
}

// Both methods forward to the list: the first reloads every pending bill, the second reloads by
// the search text.
void VL_Pending::Panggil_CheckinAll() { list->Panggil_CheckinAll(); }
void VL_Pending::Panggil_CariCheckin() { list->Panggil_CariCheckin(); }

// Empties every visible payment field, including both drop-downs, so no mode or bank from an
// earlier booking can carry over. The hidden key labels are left untouched.
void VL_Pending::Payment_Kosong()
{
    L_BookNo->clear();
    L_StatusBayar->clear();
    T_TotNom->clear();
    T_Bayar->clear();
    T_Balance->clear();
    T_Payment->empty();
    T_Bank->empty();
}

// Opens the payment panel for the current row. An empty booking number stops it with a message.
// Otherwise the panel is cleared first and then filled from the row, the balance is computed as
// paid minus total, and focus moves to the payment mode.
void VL_Pending::Db_Checkin_DblClick()
{
    const int row = Db_Checkin->currentRow();
    const QString bookingNo = list->bookingNumberAt(row);
    if (bookingNo.isEmpty()) {
        Dialogs::info(QStringLiteral("Not Data Selection"));
        return;
    }
    const QString total = list->cellAt(row, PagedList::TotalAmount);
    const QString paid = list->cellAt(row, PagedList::PaidAmount);
    Payment_Kosong();
    L_BookNo->setText(bookingNo);
    T_TotNom->setText(total);
    T_Bayar->setText(paid);
    // A partly paid bill shows a negative balance. For example, if the cells give a total of
    // 500000 and a paid amount of 200000, the balance is 200000 - 500000 = -300000, formatted as
    // money.
    T_Balance->setText(FormatCurrencyIDR(MoneyToNumberText(paid).toDouble() - MoneyToNumberText(total).toDouble()));
    L_StatusBayar->setText(list->cellAt(row, PagedList::PaymentStatus));
    Fr_Payment->show();
    // A fresh panel always starts with Check, never Pay.
    B_Pay->hide();
    B_RefPayment->show();
    T_Payment->setFocus();
}

// Refills the payment modes on each drop-down. If there is no connection it returns silently. If
// the load fails it reports the error and keeps the old entries, because clear() runs only after a
// successful load.
void VL_Pending::T_Payment_DropDown()
{
    const PendingStore::Choices modes = PendingStore::loadPaymentModes();
    if (!modes.connected)
        return;
    if (!modes.ok) {
        Dialogs::critical(QStringLiteral("The payment modes could not be loaded: ") + Failure::plain(modes.error));
        return;
    }
    T_Payment->clear();
    for (const PendingStore::Choice &mode : modes.items)
        T_Payment->addItem(mode.text, mode.key);
    // Nothing chosen until the clerk chooses: a refilled list would otherwise show its first mode
    // while the account of the previous settlement is still the one posted to.
    T_Payment->setCurrentIndex(-1);
}

// Acts on the activated mode's key and stores it in L_IDPayment. Key "1" disables the bank choice,
// uses the cash account head, looks up its account right away and moves focus to the paid amount.
// Key "2" enables the bank choice with the bank head, and the account code then comes from the
// bank picked. Key "3" disables the bank choice and clears the head. Any other key changes nothing
// but L_IDPayment.
void VL_Pending::T_Payment_Click()
{
    const QString key = T_Payment->currentData().toString();
    L_IDPayment->setText(key);
    if (key == QLatin1String("1")) {
        Fr_Chose->setEnabled(false);
        L_PHead->setText(PaymentLists::CashHead);
        Cari_COA();
        T_Bank->empty();
        T_Bayar->setFocus();
    } else if (key == QLatin1String("2")) {
        Fr_Chose->setEnabled(true);
        L_PHead->setText(PaymentLists::BankHead);
        T_Bank->setFocus();
    } else if (key == QLatin1String("3")) {
        Fr_Chose->setEnabled(false);
        T_Bank->empty();
        L_PHead->clear();
    }
}

// Looks up the accounts under the head in L_PHead and takes the first one's key as the account to
// post to. An empty result leaves L_HCode as it was.
void VL_Pending::Cari_COA()
{
    const PendingStore::Choices accounts = PendingStore::loadAccounts(L_PHead->text());
    if (!accounts.connected)
        return;
    if (!accounts.ok) {
        Dialogs::critical(QStringLiteral("The receiving account could not be looked up: ") + Failure::plain(accounts.error));
        return;
    }
    if (!accounts.items.isEmpty())
        L_HCode->setText(accounts.items.first().key);
}

// Loads the bank accounts under the head in L_PHead, which T_Payment_Click set to the bank head.
// So this list is only meaningful after a mode has been chosen.
void VL_Pending::T_Bank_DropDown()
{
    const PendingStore::Choices banks = PendingStore::loadAccounts(L_PHead->text());
    if (!banks.connected)
        return;
    if (!banks.ok) {
        Dialogs::critical(QStringLiteral("The bank accounts could not be loaded: ") + Failure::plain(banks.error));
        return;
    }
    T_Bank->clear();
    for (const PendingStore::Choice &bank : banks.items)
        T_Bank->addItem(bank.text, bank.key);
    // As above: the bank shown is always the bank whose account is posted to.
    T_Bank->setCurrentIndex(-1);
}

// The chosen bank's key becomes the account code the settlement posts to.
void VL_Pending::T_Bank_Click()
{
    L_HCode->setText(T_Bank->currentData().toString());
}

// Runs the checks in order, and the first failure shows its message and focuses the offending
// field. The checks are: mode chosen, mode not "Corporate", paid amount not the exact text "Rp
// 0.00", and bank chosen when the bank frame is enabled. Only when every check passes is the
// amount computed.
void VL_Pending::B_RefPayment_Click()
{
    if (T_Payment->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Payment Mode can't be Empty"));
        T_Payment->setFocus();
    } else if (T_Payment->currentText() == QLatin1String("Corporate")) {
        Dialogs::info(QStringLiteral("Payment can't be Continued"));
        T_Payment->setFocus();
    } else if (T_Bayar->text() == QLatin1String("Rp 0.00")) {
        Dialogs::info(QStringLiteral("Paid Amount Can't be Empty"));
        T_Bayar->setFocus();
    } else if (Fr_Chose->isEnabled() && T_Bank->currentText().isEmpty()) {
        Dialogs::info(QStringLiteral("Bank can't be Empty"));
        T_Bank->setFocus();
    } else {
        Payment_Hitung();
    }
}

// Reformats the paid amount as money and compares it with the total. Any nonzero difference keeps
// Check showing and the status Pending. Only an exact match swaps in Pay and shows Success. For
// example, a total of 500000 with 450000 paid gives -50000 and stays Pending.
void VL_Pending::Payment_Hitung()
{
    PendingStore::openForSettlement();
    const QString paid = MoneyToNumberText(T_Bayar->text());
    const double balance = paid.toDouble() - MoneyToNumberText(T_TotNom->text()).toDouble();
    // An empty paid box is shown as the formatted zero amount.
    T_Bayar->setText(FormatCurrencyIDR(T_Bayar->text().isEmpty() ? 0.0 : paid.toDouble()));
    if (balance != 0) {
        Dialogs::info(QStringLiteral("Payment Can't be Continued"));
        T_Balance->setText(FormatCurrencyIDR(balance));
        B_RefPayment->show();
        B_Pay->hide();
        T_Bayar->setFocus();
        L_StatusBayar->setText(QStringLiteral("Pending"));
    } else {
        T_Balance->setText(QStringLiteral("Rp 0.00"));
        B_RefPayment->hide();
        B_Pay->show();
        L_StatusBayar->setText(QStringLiteral("Success"));
    }
}

// Declining the confirmation goes back to Check, so the amount has to be checked again before
// another Pay.
void VL_Pending::B_Pay_Click()
{
    if (!Dialogs::question(QStringLiteral("Are you sure the Payment Update is Correct?"))) {
        offerCheck();
        T_Bayar->setFocus();
        return;
    }
    Simpan_PayPendingan();
}

// Collects the booking, mode, bank name, plain-number amount, account code, clerk name and current
// time into one settlement, then hands it to the store.
void VL_Pending::Simpan_PayPendingan()
{
    // A second click can not start a second settlement while this one runs.
    B_Pay->setEnabled(false);
    PendingStore::Settlement s;
    s.bookingNo = L_BookNo->text();
    s.paymentMode = T_Payment->currentText();
    s.bankName = T_Bank->currentText();
    s.amount = MoneyToNumberText(T_Bayar->text());
    s.headCode = L_HCode->text();
    s.userName = (mw && mw->vlHeader) ? mw->vlHeader->L_Nama->text() : QString();
    s.when = Clock::now();
    const std::optional<PendingStore::Outcome> settled = PendingStore::settleOnDesk(s);
    // Pay is enabled again whatever the outcome. An empty result returns without any message from
    // this screen.
    B_Pay->setEnabled(true);
    if (!settled)
        return;
    const PendingStore::Outcome &out = *settled;

    // NotFound and Failed keep the panel open and go back to Check. AlreadySettled records the
    // booked id and refreshes the counter and list. Only Settled goes on to the invoice.
    switch (out.result) {
    case PendingStore::Result::NotFound:
        L_Bookid->clear();
        Dialogs::info(QStringLiteral("Payment Failed, Try Againt"));
        offerCheck();
        return;
    case PendingStore::Result::Failed:
        if (Failure::unconfirmed(out.error)) {
            // The connection went at the very moment of storing: all of it is there or none.
            Dialogs::critical(QStringLiteral("The payment of booking ") + s.bookingNo
                              + QStringLiteral(" may not have been saved: the connection to the database was lost at the "
                                               "moment of storing it. Check the booking before paying again."));
        } else {
            Dialogs::critical(QStringLiteral("The payment of booking ") + s.bookingNo
                              + QStringLiteral(" could not be saved; nothing of it was kept: ") + Failure::plain(out.error));
        }
        offerCheck();
        return;
    case PendingStore::Result::AlreadySettled:
        L_Bookid->setText(out.bookedId);
        Dialogs::info(QStringLiteral("The bill of booking ") + s.bookingNo
                      + QStringLiteral(" has already been settled (on another workstation or by an earlier click); "
                                       "nothing more was posted."));
        Cari_Pending();
        Panggil_CheckinAll();
        return;
    case PendingStore::Result::Settled:
        break;
    }
    L_Bookid->setText(out.bookedId);
    Dialogs::info(QStringLiteral("Update Payment Pendsing Success"));
    // The export runs before the list refresh, while L_BookNo still holds the settled booking.
    ExportInvoiceWorkbook();
    Cari_Pending();
    Panggil_CheckinAll();
    T_Cari->clear();
    T_Cari->setFocus();
}

// Exports the invoice for the booking in L_BookNo and names the clerk from the header as the front
// desk. If there is no header, the name is empty.
void VL_Pending::ExportInvoiceWorkbook()
{
    const QString frontDesk = (mw && mw->vlHeader) ? mw->vlHeader->L_Nama->text() : QString();
    PendingStore::exportInvoice(L_BookNo->text(), frontDesk);
}

// The first press closes an open payment panel and refreshes the counter and list. Only a press
// with the panel already closed leaves for the dashboard.
void VL_Pending::B_Close_Click()
{
    if (!Fr_Payment->isHidden()) {
        Fr_Payment->hide();
        Cari_Pending();
        Panggil_CheckinAll();
        return;
    }
    returnToDashboard();
}

/*
 * Builds the booking-list screen: two counter cards, the add and close buttons, a search row, the
 * stay grid and a paging row. The grid, page label and search box go to a PagedList made from the
 * booking-list spec, which does the loading, searching and paging. The counters are filled
 * separately through StayListStore, one at a time or both in one call. A double-click emits
 * bookingOpened with the current row's booking number. The screen then hides and disables the
 * navigation bar only if the main window is in booked check-in mode afterwards.
 */
#include "lists/vl_bookinglist.h"
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/formatting.h"
#include "common/pagedlist.h"
#include "lists/stayliststore.h"
#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

namespace {

// Builds a card with an icon, a muted caption and the given figure label. The label is reparented
// into the card here, which is how the parentless counters made in buildLayout end up owned by the
// frame.
QFrame *counterCard(const QString &title, const QString &icon, QLabel *number, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    card->setMinimumWidth(230);
    auto *picture = new QLabel(card);
    picture->setPixmap(QIcon(icon).pixmap(34, 34));
    auto *caption = new QLabel(title, card);
    caption->setProperty("muted", true);
    number->setParent(card);
    number->setProperty("counter", true);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(caption);
    texts->addWidget(number);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 8, 18, 8);
    row->setSpacing(12);
    row->addWidget(picture);
    row->addLayout(texts, 1);
    return card;
}

// A counter that could not be read shows 0 (the store reports 0 then).
void showCount(QLabel *label, const StayCount &statement)
{
    // Only the value is used and the outcome is ignored, so no dialog appears, unlike the
    // dashboard's counters.
    label->setText(QString::number(StayListStore::count(statement).value));
}
}

// The layout must exist before the PagedList is made, because the list takes the grid, page label
// and search box at construction. The window is then sized from the main window's scale, when
// there is one, before the background is fitted and the frame centred.
VL_BookingList::VL_BookingList(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_BookingList"), QStringLiteral("Fr_Dash"), 1340, parent)
{
    buildLayout();
    list = new PagedList(PagedListSpec::bookingList(), Db_Checkin, L_TotalPage, T_Cari, this);
    list->wire(B_Check, B_Ref, B_Prev, B_Next);
    // The clicked row and column are dropped; the slot reads the grid's current row instead.
    connect(Db_Checkin, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Db_Checkin_DblClick(); });
    connect(B_AddCust, &QPushButton::clicked, this, &VL_BookingList::B_AddCust_Click);
    connect(B_Close, &QPushButton::clicked, this, &VL_BookingList::B_Close_Click);
    if (mw)
        resize(mw->scaleWidth(), mw->scaleHeight());
    FitBackground();
    CenterMainFrame();
}

// Creates every control inside the main frame and stacks the counter row, the search row, the
// hint, the grid and the paging row. The grid gets the only stretch, so it takes the spare height.
void VL_BookingList::buildLayout()
{
    QFrame *frame = mainFrame();
    auto named = [](QWidget *w, const char *name) { w->setObjectName(QString::fromLatin1(name)); };

    // Made without a parent; counterCard reparents both counters into their cards.
    L_Booking = new QLabel(QStringLiteral("0"));
    named(L_Booking, "L_Booking");
    L_TBooking = new QLabel(QStringLiteral("0"));
    named(L_TBooking, "L_TBooking");

    L_AddHint = new QLabel(QStringLiteral("Click ( + ) for Add Booking"), frame);
    named(L_AddHint, "L_AddHint");
    L_AddHint->setProperty("muted", true);
    B_AddCust = new QPushButton(frame);
    named(B_AddCust, "B_AddCust");
    B_AddCust->setProperty("primary", true);
    B_AddCust->setIcon(QIcon(QStringLiteral(":/icons/add-light.svg")));
    B_AddCust->setIconSize(QSize(26, 26));
    B_AddCust->setToolTip(QStringLiteral("New reservation"));
    B_AddCust->setFixedSize(52, 46);
    B_Close = new QPushButton(frame);
    named(B_Close, "B_Close");
    B_Close->setProperty("danger", true);
    B_Close->setIcon(QIcon(QStringLiteral(":/icons/close-light.svg")));
    B_Close->setIconSize(QSize(22, 22));
    B_Close->setToolTip(QStringLiteral("Close and return to the dashboard"));
    B_Close->setFixedSize(52, 46);

    Label6 = new QLabel(QStringLiteral("Show 10 Entries"), frame);
    named(Label6, "Label6");
    Label6->setProperty("muted", true);
    auto *searchCaption = new QLabel(QStringLiteral("Search"), frame);
    auto *colon = new QLabel(QStringLiteral(":"), frame);
    T_Cari = new QLineEdit(frame);
    named(T_Cari, "T_Cari");
    T_Cari->setMinimumWidth(260);
    // Search text is capped at 48 characters before it reaches the store.
    T_Cari->setMaxLength(48);
    T_Cari->setClearButtonEnabled(true);
    B_Check = new QPushButton(frame);
    named(B_Check, "B_Check");
    B_Check->setIcon(QIcon(QStringLiteral(":/icons/search.svg")));
    B_Check->setToolTip(QStringLiteral("Search"));
    B_Ref = new QPushButton(frame);
    named(B_Ref, "B_Ref");
    B_Ref->setIcon(QIcon(QStringLiteral(":/icons/refresh.svg")));
    B_Ref->setToolTip(QStringLiteral("Reload the list"));
    L_Hint = new QLabel(
        QStringLiteral("*Search Booking List By Booking Number, Room Number, Customer Name, Booking Date "), frame);
    named(L_Hint, "L_Hint");
    L_Hint->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));

    Db_Checkin = new QTableWidget(frame);
    named(Db_Checkin, "Db_Checkin");
    // Column widths are fixed, so a horizontal scroll bar appears when the twelve columns are
    // wider than the frame.
    Db_Checkin->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    B_Prev = new QPushButton(frame);
    named(B_Prev, "B_Prev");
    B_Prev->setIcon(QIcon(QStringLiteral(":/icons/prev.svg")));
    B_Prev->setToolTip(QStringLiteral("Previous page"));
    B_Prev->setFixedWidth(48);
    B_Next = new QPushButton(frame);
    named(B_Next, "B_Next");
    B_Next->setIcon(QIcon(QStringLiteral(":/icons/next.svg")));
    B_Next->setToolTip(QStringLiteral("Next page"));
    B_Next->setFixedWidth(48);
    L_TotalPage = new QLabel(frame);
    named(L_TotalPage, "L_TotalPage");
    L_TotalPage->setAlignment(Qt::AlignCenter);
    L_TotalPage->setMinimumWidth(130);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(counterCard(QStringLiteral("Today Booking"), QStringLiteral(":/icons/booking.svg"), L_Booking, frame));
    top->addWidget(counterCard(QStringLiteral("Total Booking"), QStringLiteral(":/icons/bed.svg"), L_TBooking, frame));
    top->addStretch(1);
    top->addWidget(L_AddHint);
    top->addWidget(B_AddCust);
    top->addSpacing(8);
    top->addWidget(B_Close);

    auto *search = new QHBoxLayout;
    search->setSpacing(8);
    search->addWidget(Label6);
    search->addStretch(1);
    search->addWidget(searchCaption);
    search->addWidget(colon);
    search->addWidget(T_Cari);
    search->addWidget(B_Check);
    search->addWidget(B_Ref);

    auto *hint = new QHBoxLayout;
    hint->addStretch(1);
    hint->addWidget(L_Hint);

    auto *pages = new QHBoxLayout;
    pages->addStretch(1);
    pages->addWidget(B_Prev);
    pages->addWidget(L_TotalPage);
    pages->addWidget(B_Next);

    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(8, 12, 8, 10);
    v->setSpacing(8);
    v->addLayout(top);
    v->addLayout(search);
    v->addLayout(hint);
    v->addWidget(Db_Checkin, 1);
    v->addLayout(pages);

    // Focus runs from the add and close buttons through the search controls to the grid, then to
    // the paging buttons.
    setTabOrder(B_AddCust, B_Close);
    setTabOrder(B_Close, T_Cari);
    setTabOrder(T_Cari, B_Check);
    setTabOrder(B_Check, B_Ref);
    setTabOrder(B_Ref, Db_Checkin);
    setTabOrder(Db_Checkin, B_Prev);
    setTabOrder(B_Prev, B_Next);
}

void VL_BookingList::Cari_Booking()
{
    // The same counters as the dashboard's of the same names.
    showCount(L_Booking, StayCounters::todayBooking(Clock::now().date()));
}

void VL_BookingList::Cari_AllBooking() { showCount(L_TBooking, StayCounters::allBooking()); }

// Both statements go to the store in one call. values[0] is today's bookings and values[1] all
// bookings, following the order of the list passed in. Any outcome other than Counted shows 0 on
// both cards.
void VL_BookingList::Cari_Counters()
{
    const CounterValues c = StayListStore::counts({StayCounters::todayBooking(Clock::now().date()),
                                                   StayCounters::allBooking()});
    const bool counted = c.outcome == CounterValue::Outcome::Counted;
    L_Booking->setText(QString::number(counted ? c.values[0] : 0));
    L_TBooking->setText(QString::number(counted ? c.values[1] : 0));
}

void VL_BookingList::Panggil_CheckinAll() { list->Panggil_CheckinAll(); }

void VL_BookingList::Panggil_CariCheckin() { list->Panggil_CariCheckin(); }

// Disables the navigation bar and asks for a new reservation; this screen stays shown.
void VL_BookingList::B_AddCust_Click()
{
    mw->vlHeader->setEnabled(false);
    emit newBookingWanted();
}

// With no current row or a blank row, the booking number is empty and only a notice appears.
// Otherwise the reservation is handed on through bookingOpened.
void VL_BookingList::Db_Checkin_DblClick()
{
    const QString bookingNumber = list->bookingNumberAt(Db_Checkin->currentRow());
    if (bookingNumber.isEmpty()) {
        Dialogs::info(QStringLiteral("Not Data Selection"), QStringLiteral("Velmora"));
        return;
    }
    emit bookingOpened(bookingNumber);
    // When the reservation could not be loaded the stay screen has already handed over to the
    // dashboard with the bar enabled; that state is left as it is.
    if (mw->isMode(Caption::BookedCheckIn)) {
        mw->vlHeader->setEnabled(false);
        hide();
    }
}

// Re-enables the navigation bar, runs its dashboard button, switches the main window to dashboard
// mode and hides this screen, in that order.
void VL_BookingList::B_Close_Click()
{
    mw->vlHeader->enableBar();
    mw->vlHeader->B_Dash_Click();
    mw->setMode(Caption::Dashboard);
    hide();
}

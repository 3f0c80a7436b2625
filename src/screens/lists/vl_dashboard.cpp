/*
 * The home screen: five counter cards above a panel holding the search, paging and stay grid,
 * which are handed to a PagedList made from the dashboard spec. The constructor also gives the
 * list two hooks into the navigation bar's Timer1. setAlarm starts or stops the timer after the
 * overdue check of a filled page, and afterFill stops it when the first row holds no booking
 * number. Counters come from StayListStore one at a time through count or all five in one call
 * through Cari_Counters. A lost connection leaves the figures as they are; a failure shows a
 * dialog.
 */
#include "lists/vl_dashboard.h"
#include "data/failure.h"
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/formatting.h"
#include "common/pagedlist.h"
#include "lists/stayliststore.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFontMetrics>
#include <QIcon>
#include <QVBoxLayout>

namespace {

// Makes a 16-pixel icon button whose icon is ":/icons/<icon>.svg". Empty text gives the icon-only
// previous and next buttons.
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

}

VL_Dashboard::VL_Dashboard(Velmora *mainWindow, QWidget *parent)
    : ChildScreen(mainWindow, QStringLiteral("VL_Dashboard"), QStringLiteral("Fr_Dash"), 1340, parent)
{
    buildControls();

    // Must follow buildControls, since the list takes the grid, page label and search box it
    // creates.
    list = new PagedList(PagedListSpec::dashboard(), Db_Checkin, L_TotalPage, T_Cari, this);
    list->wire(B_Check, B_Ref, B_Prev, B_Next);
    // Room for a two-line heading in the grid's compact type, so ten stays fit at 1366x768.
    QFont headerFont = Db_Checkin->font();
    // 12 pixels matches the grid's stylesheet, so the header is measured in the type it is drawn
    // in. This replaces the minimum height PagedList's constructor set from the grid's own font.
    headerFont.setPixelSize(12);
    Db_Checkin->horizontalHeader()->setMinimumHeight(2 * QFontMetrics(headerFont).height() + 8);
    // Timer1 is looked up through the main window on every call rather than captured once.
    list->setAlarm = [this](bool on) {
        QTimer *alarm = mw->vlHeader->Timer1;
        // Arming an armed alarm keeps its minute running, so reloads never postpone it.
        if (!on)
            alarm->stop();
        else if (!alarm->isActive())
            alarm->start();
    };
    // A page without any stay lists nothing overdue: the alarm has nothing to warn about.
    list->afterFill = [this] {
        // Panggil_CheckinAll skips fillRows, and so setAlarm, on an empty page. This check of the
        // first row's booking number is what stops the timer then; it also runs after search
        // results.
        if (list->bookingNumberAt(0).isEmpty())
            mw->vlHeader->Timer1->stop();
    };
    // The two cell arguments of the signal are not passed; the slot reads the current row.
    connect(Db_Checkin, &QTableWidget::cellDoubleClicked, this, [this] { Db_Checkin_DblClick(); });
}

// Creates the figure label through the caller's pointer reference, so the member is set as the
// card is built. Child object names are derived from name with _Card, _Picture and _Caption. The
// 36-pixel icon with an 18-pixel radius draws as a circle.
QWidget *VL_Dashboard::counterCard(QLabel *&figure, const char *name, const QString &caption, const char *icon)
{
    auto *card = new QFrame(mainFrame());
    card->setProperty("card", true);
    card->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Card"));
    auto *picture = new QLabel(card);
    picture->setPixmap(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon))).pixmap(26, 26));
    picture->setFixedSize(36, 36);
    picture->setAlignment(Qt::AlignCenter);
    picture->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Picture"));
    picture->setStyleSheet(QStringLiteral("background:#e8f0f8; border-radius:18px;"));
    figure = new QLabel(QStringLiteral("0"), card);
    figure->setObjectName(QString::fromLatin1(name));
    figure->setProperty("counter", true);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setMinimumWidth(44);
    auto *text = new QLabel(caption, card);
    text->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Caption"));
    text->setProperty("muted", true);
    text->setWordWrap(false);
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(12, 2, 14, 2);
    h->setSpacing(10);
    h->addWidget(picture);
    h->addWidget(figure);
    h->addWidget(text, 1);
    return card;
}

// Counter cards run Today Booking, Total Booking, Total Checkin, Total Check Out, Corporate
// Pending. Below them, a single tools row holds search on the left and paging on the right above
// the grid.
void VL_Dashboard::buildControls()
{
    QFrame *f = mainFrame();

    auto *counters = new QHBoxLayout;
    counters->setSpacing(12);
    counters->addWidget(counterCard(L_Booking, "L_Booking", QStringLiteral("Today Booking"), "booking"));
    counters->addWidget(counterCard(L_TBooking, "L_TBooking", QStringLiteral("Total Booking"), "bed"));
    counters->addWidget(counterCard(L_Checkin, "L_Checkin", QStringLiteral("Total Checkin"), "checkin"));
    counters->addWidget(counterCard(L_Checkout, "L_Checkout", QStringLiteral("Total Check Out"), "checkout"));
    counters->addWidget(counterCard(L_Cor, "L_Cor", QStringLiteral("Corporate Pending"), "pending"));

    // The list panel: search and paging above the grid.
    auto *panel = new QFrame(f);
    panel->setObjectName(QStringLiteral("Fr_List"));
    panel->setProperty("card", true);
    auto *searchLabel = new QLabel(QStringLiteral("Search"), panel);
    searchLabel->setObjectName(QStringLiteral("Label1"));
    auto *colon = new QLabel(QStringLiteral(":"), panel);
    colon->setObjectName(QStringLiteral("Label2"));
    T_Cari = new QLineEdit(panel);
    T_Cari->setObjectName(QStringLiteral("T_Cari"));
    T_Cari->setPlaceholderText(QStringLiteral("Booking, room or name"));
    T_Cari->setClearButtonEnabled(true);
    T_Cari->setFixedWidth(200);
    B_Check = toolButton("B_Check", "search-light", QStringLiteral("Search"), QStringLiteral("Search"), panel);
    B_Check->setProperty("primary", true);
    B_Ref = toolButton("B_Ref", "refresh", QStringLiteral("Refresh"), QStringLiteral("Show all stays"), panel);
    auto *hint = new QLabel(QStringLiteral("*Search Check In By Booking Number, Room Number, Customer Name "), panel);
    hint->setObjectName(QStringLiteral("Label5"));
    hint->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0); font-size: 12px;"));
    Label6 = new QLabel(QStringLiteral("Show 10 Entries"), panel);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setProperty("muted", true);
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
    tools->addWidget(Label6);
    tools->addSpacing(8);
    tools->addWidget(B_Prev);
    tools->addWidget(L_TotalPage);
    tools->addWidget(B_Next);

    Db_Checkin = new QTableWidget(panel);
    Db_Checkin->setObjectName(QStringLiteral("Db_Checkin"));
    // A compact type keeps ten stays, dates and amounts readable within the smallest screen.
    Db_Checkin->setStyleSheet(QStringLiteral(
        "QTableWidget { font-size: 12px; }"
        "QHeaderView::section { font-size: 12px; font-weight: normal; padding: 4px 2px; }"));
    // With fixed column widths, the last column absorbs any spare width of the panel.
    Db_Checkin->horizontalHeader()->setStretchLastSection(true);

    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(8, 4, 8, 4);
    pv->setSpacing(6);
    pv->addLayout(tools);
    pv->addWidget(Db_Checkin, 1);

    auto *v = new QVBoxLayout(f);
    v->setContentsMargins(0, 6, 0, 4);
    v->setSpacing(8);
    v->addLayout(counters);
    v->addWidget(panel, 1);

    setTabOrder(T_Cari, B_Check);
    setTabOrder(B_Check, B_Ref);
    setTabOrder(B_Ref, B_Prev);
    setTabOrder(B_Prev, B_Next);
    setTabOrder(B_Next, Db_Checkin);
}

// Fills one counter. A lost connection is silent and leaves the figure unchanged, and a failure
// shows a dialog; only a counted value is written.
void VL_Dashboard::count(QLabel *counter, const StayCount &statement)
{
    const CounterValue c = StayListStore::count(statement);
    if (c.outcome == CounterValue::Outcome::NotConnected)
        return;
    if (c.outcome == CounterValue::Outcome::Failed) {
        Dialogs::critical(QStringLiteral("The dashboard counters could not be read: ") + Failure::plain(c.error));
        return;
    }
    counter->setText(QString::number(c.value));
}

void VL_Dashboard::Cari_Booking()
{
    count(L_Booking, StayCounters::todayBooking(Clock::now().date()));
}

void VL_Dashboard::Cari_AllBooking() { count(L_TBooking, StayCounters::allBooking()); }
void VL_Dashboard::Cari_Checkout() { count(L_Checkout, StayCounters::checkout()); }
void VL_Dashboard::Cari_Checkin() { count(L_Checkin, StayCounters::checkin()); }
void VL_Dashboard::Cari_Pending() { count(L_Cor, StayCounters::pending()); }

// The labels array must list the counters in the same order as the statements. The loop is bounded
// by the number of values returned, so it writes at most one label per value.
void VL_Dashboard::Cari_Counters()
{
    QLabel *const labels[] = {L_Booking, L_TBooking, L_Checkout, L_Checkin, L_Cor};
    const CounterValues c = StayListStore::counts({StayCounters::todayBooking(Clock::now().date()),
                                                   StayCounters::allBooking(), StayCounters::checkout(),
                                                   StayCounters::checkin(), StayCounters::pending()});
    if (c.outcome == CounterValue::Outcome::NotConnected)
        return;
    if (c.outcome == CounterValue::Outcome::Failed) {
        Dialogs::critical(QStringLiteral("The dashboard counters could not be read: ") + Failure::plain(c.error));
        return;
    }
    for (int i = 0; i < c.values.size(); ++i)
        labels[i]->setText(QString::number(c.values[i]));
}

void VL_Dashboard::Panggil_CheckinAll() { list->Panggil_CheckinAll(); }
void VL_Dashboard::Panggil_CariCheckin() { list->Panggil_CariCheckin(); }

// With no usable row, only a notice appears. Otherwise checkinOpened is emitted, and whether the
// stay screen is now visible decides whether this screen disables the bar, enters view check-in
// mode and hides.
void VL_Dashboard::Db_Checkin_DblClick()
{
    const QString bookingNo = list->bookingNumberAt(Db_Checkin->currentRow());
    if (bookingNo.isEmpty()) {
        Dialogs::info(QStringLiteral("Not Data Selection"), QStringLiteral("Velmora"));
        return;
    }
    emit checkinOpened(bookingNo);
    // A stay that could not be loaded has already handed the desk back to the dashboard.
    if (!mw->stayScreen()->isVisibleTo(mw))
        return;
    mw->vlHeader->setEnabled(false);
    mw->setMode(Caption::ViewCheckin);
    hide();
}

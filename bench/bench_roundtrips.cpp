// The clerk's actions on the big hotel (bench/support/bighotel.h) through a relay on loopback that
// delays every answer of the server (tests/support/roundtripproxy.h), as a desk across the hotel's
// network meets them: 0, 1, 10 and 40 ms a round trip. For each action: the round trips the window
// waited for (counted by the relay) and the time (median of the runs), the screens drawn offscreen.
//
//   bench_roundtrips [--bookings=N] [--guests=N] [--rooms=N] [--runs=N] [--delays=0,1,10,40]
//                    [--port=P]
//
// Runs against the kept big hotel of bench_lists (database bench_<shape tag> on the benchmark
// server, scripts/bench.sh fills it; scripts/bench.sh PORT --bookings=300000 then stop the server,
// or leave it running and give its port here). The saves write a few dozen stays into it.
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "common/pagedlist.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/programfolder.h"
#include "data/sql.h"
#include "lists/vl_bookinglist.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_pending.h"
#include "lists/vl_statusroom.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/staychanges.h"
#include "stay/staysaves.h"
#include "stay/vl_booking.h"
#include "support/bighotel.h"
#include "support/roundtripproxy.h"
#include "support/testdb.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Holds the hotel shape, the measured runs per action and delay, the delays in milliseconds, and
// the port of the server behind the relay.
struct Options {
    BigHotelShape shape;
    int runs = 5;
    QList<int> delays = {0, 1, 10, 40};
    QString port = QStringLiteral("3310");   // the benchmark server of scripts/bench.sh
};

// The defaults of 300,000 bookings, 200,000 guests and 1,000 rooms give the shape tag that names
// the database to use. No --shape is read, so the kind keeps its default. Runs are at least 1.
Options parse(int argc, char *argv[])
{
    Options o;
    o.shape.bookings = 300000;
    o.shape.guests = 200000;
    o.shape.rooms = 1000;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString v = a.section(QLatin1Char('='), 1);
        if (a.startsWith(QLatin1String("--bookings=")))
            o.shape.bookings = v.toInt();
        else if (a.startsWith(QLatin1String("--guests=")))
            o.shape.guests = v.toInt();
        else if (a.startsWith(QLatin1String("--rooms=")))
            o.shape.rooms = v.toInt();
        else if (a.startsWith(QLatin1String("--runs=")))
            o.runs = qMax(1, v.toInt());
        else if (a.startsWith(QLatin1String("--port=")))
            o.port = v;
        else if (a.startsWith(QLatin1String("--delays="))) {
            o.delays.clear();
            // The list replaces the default delays and empty parts are skipped: "--delays=5,,20"
            // gives 5 and 20. Text that is not a number becomes a 0 ms delay.
            for (const QString &d : v.split(QLatin1Char(','), Qt::SkipEmptyParts))
                o.delays << d.toInt();
        }
    }
    return o;
}

// Returns 0 for no values and the mean of the two middle values for an even count; 4, 1, 3, 2
// gives 2.5.
double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Action {
    QString name;
    std::function<void()> prepare;   // not counted, not timed
    // Failed runs are still timed and kept. The table marks them with a count.
    std::function<bool()> run;       // the clerk's action; false when it did not do its work
};

// The results of one action at one delay. Trips are stored as doubles so the same median serves
// both lists.
struct Cell {
    QList<double> ms, trips;
    int failures = 0;
};

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Style::apply(app);
    const Options o = parse(argc, argv);
    Dialogs::Recorder dialogs;
    const QString database = QStringLiteral("bench_") + o.shape.tag();

    // Set-up and look-ups go straight to the server; only the program's own connections pass the relay.
    QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("bench_bare"));
    // This connection goes straight to the server port, so set-up and look-ups neither wait for
    // the relay's delay nor add to its round-trip count.
    bare.setDatabaseName(QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;PORT=%5;OPTION=3")
                             .arg(TestDatabase::host(), database, TestDatabase::user(), TestDatabase::password(), o.port));
    // Both the connection and the marker of a finished fill must be present before anything is
    // written into the database.
    if (!bare.open() || !Sql::scalar(bare, QStringLiteral("SELECT filled_on FROM bighotel_filled")).isValid()) {
        std::fprintf(stderr, "no filled big hotel %s on port %s: run scripts/bench.sh %s --bookings=%d first (%s)\n",
                     qPrintable(database), qPrintable(o.port), qPrintable(o.port), o.shape.bookings,
                     qPrintable(bare.lastError().text()));
        return 1;
    }
    // The relay forwards to the benchmark server. Only the program, through My.ini, is pointed at
    // the relay's own host and port.
    RoundTripProxy relay(TestDatabase::host(), o.port.toUShort());
    if (!relay.start()) {
        std::fprintf(stderr, "relay: %s\n", qPrintable(relay.error()));
        return 1;
    }
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/folder_roundtrips_") + database;
    QDir().mkpath(folder);
    {
        QFile ini(folder + QStringLiteral("/My.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The four-string arg fills %1 to %4; the following arg with the numeric relay port fills
        // %5.
        ini.write(QStringLiteral("[Konfig]\r\nSERVER=%1\r\nDATABASE=%2\r\nUSER=%3\r\nPASSWORD=%4\r\nPORT=%5\r\n")
                      .arg(relay.host(), database, TestDatabase::user(), TestDatabase::password())
                      .arg(relay.port())
                      .toUtf8());
    }
    ProgramFolder::setPath(folder);
    const QDate filledOn = QDate::fromString(Sql::scalar(bare, QStringLiteral("SELECT filled_on FROM bighotel_filled")).toString(), Qt::ISODate);
    Clock::setNow(QDateTime(filledOn, QTime(15, 0)));
    // now is captured once, so every cart line and form uses the same arrival time.
    const QDateTime now = Clock::now();

    auto *w = new Velmora;
    w->resize(1366, 768);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return 1;
    w->vlHeader->show();
    // The clerk's name shown in the bar matches the userName each form saves with.
    w->vlHeader->L_Nama->setText(QStringLiteral("Ayu"));
    w->vlHeader->L_SUser->setText(QStringLiteral("User"));
    // These connections are made from the My.ini above, so all of the program's statements pass
    // through the relay.
    Connection::OpenConnection1();
    Connection::OpenConnection2();
    VL_Dashboard *dash = w->vlDashboard;
    VL_Header *bar = w->vlHeader;

    // Rooms ready now, one per save that needs a room; a guest of the hotel.
    QStringList ready;
    {
        // Ready rooms (status '1') that no cart line holds, in id order. Every save takes the next
        // one, so no two saves compete for a room.
        const SqlRows r = Sql::select(bare, QStringLiteral(
            "SELECT R.roomassignid FROM tbl_roomnofloorassign R WHERE R.status = '1' "
            "AND NOT EXISTS (SELECT 1 FROM booked_temp T WHERE T.raid = R.roomassignid) ORDER BY R.roomassignid"));
        for (int i = 0; i < r.size(); ++i)
            ready << r.text(i, QStringLiteral("roomassignid"));
    }
    // The first guest by id becomes the guest of every saved stay.
    const SqlRows guest = Sql::select(bare, QStringLiteral(
        "SELECT customerid, firstname FROM customerinfo ORDER BY customerid LIMIT 1"));
    const QString customerId = guest.text(QStringLiteral("customerid"));
    const QString guestName = guest.text(QStringLiteral("firstname"));
    int nextRoom = 0;
    // Returns an empty id once every ready room has been used; the message at the end reports that
    // case.
    auto takeRoom = [&]() -> QString {
        return nextRoom < ready.size() ? ready[nextRoom++] : QString();
    };
    // Two nights from now, with checkout at 12:00 two days later. The total is twice the type's
    // rate: a rate of 450000 gives 900000.
    auto line = [&](const QString &bookNo, const QString &raid) {
        const SqlRows r = Sql::select(bare, QStringLiteral(
            "SELECT R.roomid, R.roomno, T.rate FROM tbl_roomnofloorassign R JOIN roomdetails T ON T.roomid = R.roomid "
            "WHERE R.roomassignid = ?"), {raid});
        CartLine l;
        l.bookNo = bookNo;
        l.raid = raid;
        l.checkin = now;
        l.checkout = QDateTime(now.date().addDays(2), QTime(12, 0));
        l.roomId = r.text(QStringLiteral("roomid"));
        l.idBreak = QStringLiteral("0");
        l.roomNo = r.text(QStringLiteral("roomno"));
        l.adults = QStringLiteral("2");
        l.children = QStringLiteral("0");
        l.priceRoom = r.text(QStringLiteral("rate"));
        l.totalPrice = QString::number(2 * r.text(QStringLiteral("rate")).toLongLong());
        return l;
    };
    // Paid equals total, so every stay is saved fully paid in cash. Days is 2, matching the two
    // nights of the cart line.
    auto form = [&](const QString &bookNo, const QString &total) {
        StayForm f;
        f.bookNo = bookNo;
        f.customerId = customerId;
        f.guestName = guestName;
        f.arrival = now;
        f.departure = QDateTime(now.date().addDays(2), QTime(12, 0));
        f.total = f.paid = total;
        f.discount = QStringLiteral("0");
        f.paymentType = QStringLiteral("Cash Payment");
        f.headCode = QStringLiteral("1020101");
        f.seen = QStringLiteral("0");
        f.days = QStringLiteral("2");
        f.userName = QStringLiteral("Ayu");
        f.now = now;
        return f;
    };
    // The stay each save works on, made ready (cart filled, earlier steps saved) by its prepare.
    QString walkIn, reservation, arriving, leaving, total;
    QSqlDatabase c2;
    // Each step that writes asks OpenConnection2 first and then uses db2. Every save and cart step
    // below works through it.
    auto db = [&] { Connection::OpenConnection2(); return Connection::db2(); };
    // Writes a new booking number into the caller's variable, puts the next ready room in the cart
    // under that number, and leaves its price in total for the form.
    auto cartFor = [&](QString &bookNo) {
        bookNo = BookingNumbers::next(db());
        const CartLine l = line(bookNo, takeRoom());
        total = l.totalPrice;
        CartStore(db()).addLine(l, CartStore::Hold::EveryCartRoom);
    };

    QList<Action> actions;
    // Treats a page count below zero as the dashboard not having listed.
    auto listed = [&] { return dash->list->PageCount >= 0; };
    // Each opening action re-enables the bar untimed before its button is clicked.
    actions << Action{QStringLiteral("dashboard open (counters and first page)"), [&] { bar->enableBar(); },
                      [&] { bar->B_Dash_Click(); dash->repaint(); return listed(); }};
    actions << Action{QStringLiteral("booking list open"), [&] { bar->enableBar(); },
                      [&] { bar->B_Booking_Click(); w->vlBookingList->repaint(); return w->vlBookingList->isVisibleTo(w); }};
    actions << Action{QStringLiteral("pending list open"), [&] { bar->enableBar(); },
                      [&] { bar->B_Pendingan_Click(); w->vlPending->repaint(); return w->vlPending->isVisibleTo(w); }};
    actions << Action{QStringLiteral("room board open"), [&] { bar->enableBar(); },
                      [&] { bar->B_Status_Click(); w->vlStatusRoom->repaint(); return w->vlStatusRoom->isVisibleTo(w); }};
    // The dashboard is opened and reset to page 1 untimed, so success means the timed step reached
    // page 2.
    actions << Action{QStringLiteral("dashboard: next page"),
                      [&] { bar->enableBar(); bar->B_Dash_Click(); dash->list->PageNo = 1; },
                      [&] { dash->list->NextPage(); dash->repaint(); return dash->list->PageNo == 2; }};
    // Always reports success; only the time and the trips of the search are measured.
    actions << Action{QStringLiteral("dashboard: search by name"),
                      [&] { bar->enableBar(); bar->B_Dash_Click(); dash->list->PageNo = 1; dash->T_Cari->setText(QStringLiteral("Sari")); },
                      [&] { dash->list->Panggil_CariCheckin(); dash->repaint(); return true; }};
    actions << Action{QStringLiteral("stay screen opened for a walk-in"),
                      [&] { bar->enableBar(); bar->B_Dash_Click(); bar->enableBar(); },
                      [&] { bar->B_Resev_Click(); w->vlBooking->repaint(); return w->vlBooking->isVisibleTo(w); }};
    // Each save takes a fresh room in its untimed prepare. With 5 runs plus the unmeasured one at
    // 4 delays, the four saves use 96 rooms.
    actions << Action{QStringLiteral("walk-in check-in saved (one room, cash)"),
                      [&] { bar->enableBar(); bar->B_Dash_Click(); cartFor(walkIn); },
                      [&] { return StaySaves(db()).saveDirectCheckIn(form(walkIn, total)).saved(); }};
    actions << Action{QStringLiteral("reservation saved"), [&] { cartFor(reservation); },
                      [&] { return StaySaves(db()).saveReservation(form(reservation, total)).saved(); }};
    // The reservation and the copy of its stored lines happen untimed, so only the booked check-in
    // is counted.
    actions << Action{QStringLiteral("arrival of a reservation"),
                      [&] {
                          cartFor(arriving);
                          StaySaves(db()).saveReservation(form(arriving, total));
                          CartStore(db()).copyStoredLines(arriving);
                      },
                      [&] { return StaySaves(db()).saveBookedCheckIn(form(arriving, total)).saved(); }};
    // A walk-in check-in is saved untimed first, so the timed step is the check-out alone.
    actions << Action{QStringLiteral("check-out"),
                      [&] {
                          cartFor(leaving);
                          StaySaves(db()).saveDirectCheckIn(form(leaving, total));
                          CartStore(db()).copyStoredLines(leaving);
                      },
                      [&] { return StayChanges(db()).checkOut(form(leaving, total)).saved(); }};

    // cells[action][delay]
    QList<QList<Cell>> cells(actions.size(), QList<Cell>(o.delays.size()));
    // Every action is measured at one delay before the relay moves to the next.
    for (int d = 0; d < o.delays.size(); ++d) {
        relay.setDelay(o.delays[d]);
        for (int i = 0; i < actions.size(); ++i) {
            // With runs = 5 this makes 6 passes, and pass 0 is dropped after running.
            for (int r = 0; r <= o.runs; ++r) {   // the first run unmeasured
                actions[i].prepare();
                QCoreApplication::processEvents();
                // Counts are cleared after prepare and its events, so the trips cover the timed
                // action only.
                relay.resetCounts();
                QElapsedTimer t;
                t.start();
                const bool ok = actions[i].run();
                const double ms = t.nsecsElapsed() / 1e6;
                // Trips and time are both read before pending events are handled, so later work is
                // left out of either.
                const qint64 trips = relay.roundTrips();
                QCoreApplication::processEvents();
                if (r == 0)
                    continue;
                cells[i][d].ms << ms;
                cells[i][d].trips << double(trips);
                if (!ok)
                    ++cells[i][d].failures;
            }
        }
    }

    std::printf("\n%s through a relay on loopback; %d measured runs per action and delay (medians)\n",
                qPrintable(database), o.runs);
    // Each delay adds two columns to the header: trips and time.
    QString head = QStringLiteral("| action |"), rule = QStringLiteral("|---|");
    for (int delay : o.delays) {
        head += QStringLiteral(" trips @%1 ms | time @%1 ms |").arg(delay);
        rule += QStringLiteral("---|---|");
    }
    std::printf("%s\n%s\n", qPrintable(head), qPrintable(rule));
    for (int i = 0; i < actions.size(); ++i) {
        QString row = QStringLiteral("| %1 |").arg(actions[i].name);
        for (int d = 0; d < o.delays.size(); ++d) {
            const Cell &c = cells[i][d];
            // Trips are shown without decimals and time with one. A failure count is appended only
            // when some runs failed.
            row += QStringLiteral(" %1 | %2 ms%3 |")
                       .arg(median(c.trips), 0, 'f', 0)
                       .arg(median(c.ms), 0, 'f', 1)
                       .arg(c.failures ? QStringLiteral(" (%1 failed)").arg(c.failures) : QString());
        }
        std::printf("%s\n", qPrintable(row));
    }
    QStringList seen;
    for (const Dialogs::Shown &s : dialogs.shown)
        if (!seen.contains(s.text))
            seen << s.text;
    for (const QString &m : seen)
        std::printf("message seen: %s\n", qPrintable(m));
    // When nextRoom reaches the end of the list, later saves got no room, and refilling the hotel
    // gives new ready rooms.
    if (nextRoom >= ready.size())
        std::printf("ran out of ready rooms (%lld): refill the hotel\n", qlonglong(ready.size()));
    delete w;
    return 0;
}

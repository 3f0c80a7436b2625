// Every clerk action that reads a list, a counter or a guest, timed through the program's own
// calls on a big hotel (bench/support/bighotel.h), the grid painted each time.
//
//   bench_lists [--bookings=N] [--guests=N] [--rooms=N] [--shape=real|worst] [--runs=N] [--cold=N]
//               [--server=NAME] [--port=P]
//
// Runs against a private server started with scripts/db.sh (scripts/bench.sh does all of it).
// The hotel is filled once into its own database (bench_<shape tag>) and kept for later runs.
// Warm: each action repeated --runs times after a few unmeasured runs. Cold: the server is
// restarted (its buffer pool starts empty) before each single measured run, --cold times.
// "bare" is the same statements sent alone on another connection, without the screen.
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/clock.h"
#include "common/pagedlist.h"
#include "data/programfolder.h"
#include "data/sql.h"
#include "lists/vl_bookinglist.h"
#include "lists/vl_dashboard.h"
#include "stay/guestlookup.h"
#include "stay/vl_booking.h"
#include "support/bighotel.h"
#include "support/testdb.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Holds the size and kind of the hotel, the warm repetitions per action, the number of cold
// rounds, the server name handed to scripts/db.sh when restarting, and the port used by both the
// ODBC connections and the mariadb client.
struct Options {
    BigHotelShape shape;
    int runs = 30;
    int cold = 3;
    QString server = QStringLiteral("bench");
    QString port = QStringLiteral("3310");
};

// Defaults to 1,000,000 bookings, 200,000 guests and 1,000 rooms. Each argument is matched by its
// prefix, and arguments that match none are skipped silently. A value that is not a number becomes
// 0 through toInt: "--runs=abc" gives 0 warm runs.
Options parse(int argc, char *argv[])
{
    Options o;
    o.shape.bookings = 1000000;
    o.shape.guests = 200000;
    o.shape.rooms = 1000;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        // Takes everything after the first '=', because the end index defaults to the last
        // section; "--server=a=b" gives "a=b".
        const QString v = a.section(QLatin1Char('='), 1);
        if (a.startsWith(QLatin1String("--bookings=")))
            o.shape.bookings = v.toInt();
        else if (a.startsWith(QLatin1String("--guests=")))
            o.shape.guests = v.toInt();
        else if (a.startsWith(QLatin1String("--rooms=")))
            o.shape.rooms = v.toInt();
        else if (a.startsWith(QLatin1String("--shape=")))
            o.shape.kind = v == QLatin1String("worst") ? BigHotelShape::Worst : BigHotelShape::Realistic;
        else if (a.startsWith(QLatin1String("--runs=")))
            o.runs = v.toInt();
        else if (a.startsWith(QLatin1String("--cold=")))
            o.cold = v.toInt();
        else if (a.startsWith(QLatin1String("--server=")))
            o.server = v;
        else if (a.startsWith(QLatin1String("--port=")))
            o.port = v;
    }
    return o;
}

// Builds the ODBC string for one database on the benchmark server. Host, user and password come
// from TestDatabase and the port comes from the options. Main passes "mysql" for the admin
// connection, since the bench database may not exist yet.
QString odbc(const Options &o, const QString &database)
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;PORT=%5;OPTION=3")
        .arg(TestDatabase::host(), database, TestDatabase::user(), TestDatabase::password(), o.port);
}

// Reuses a registered connection of that name without opening it, or else adds a QODBC one.
// Closing it first lets the new database name take effect on a connection that was already open.
// The handle is returned even when opening fails, so callers check isOpen.
QSqlDatabase open(const QString &name, const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    db.close();
    db.setDatabaseName(connection);
    if (!db.open())
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(db.lastError().text()));
    return db;
}

// Runs one statement and returns false on failure, printing the error and at most the first 200
// characters of the statement.
bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s\n  %s\n", qPrintable(q.lastError().text()), qPrintable(sql.left(200)));
        return false;
    }
    return true;
}

// Feeds db/schema.sql to the mariadb command-line client over TCP against the given database.
// --no-defaults keeps option files out of the run. Returns false without starting the client when
// the file cannot be read. Otherwise it returns true only on exit code 0, and prints the client's
// error output when that fails.
bool loadSchema(const Options &o, const QString &database)
{
    QFile f(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QProcess p;
    p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-h"), TestDatabase::host(),
                                        QStringLiteral("-P"), o.port, QStringLiteral("-u"), TestDatabase::user(),
                                        QStringLiteral("-p") + TestDatabase::password(),
                                        QStringLiteral("--protocol=tcp"), database});
    p.waitForStarted();
    p.write(f.readAll());
    p.closeWriteChannel();
    // A timeout of -1 waits for the client with no limit, so a long schema run is never cut off.
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "schema: %s\n", p.readAllStandardError().constData());
    return p.exitCode() == 0;
}

// QProcess::execute blocks until each script call ends. The cold loop relies on this, because the
// server must be up again before it reopens its connections.
void restartServer(const Options &o)
{
    const QString script = TestDatabase::sourceDir() + QStringLiteral("/scripts/db.sh");
    QProcess::execute(script, {QStringLiteral("stop"), o.server});
    QProcess::execute(script, {QStringLiteral("start"), o.server, o.port});
}

struct Figures {
    double median = 0, p95 = 0;
};

// Returns zeros for an empty list. The median averages the two middle values when the count is
// even.
Figures figures(QList<double> ms)
{
    Figures f;
    if (ms.isEmpty())
        return f;
    std::sort(ms.begin(), ms.end());
    f.median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    const int rank = qMax(1, int(std::ceil(0.95 * ms.size())));   // nearest rank
    // With 30 runs the rank is ceil(28.5) = 29, so p95 is the second slowest; with 3 runs it is
    // ceil(2.85) = 3, the slowest.
    f.p95 = ms[rank - 1];
    return f;
}

// Wall time of one call in milliseconds, taken from the nanosecond timer.
double timeOnce(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

// Only run and bare are timed, each on its own. The table's ratio column divides run's warm median
// by bare's median.
struct Action {
    QString name;
    std::function<void()> prepare;   // not timed (choose the page, the search text ...)
    std::function<void()> run;       // the clerk's action, painting included
    std::function<void()> bare;      // the same statements alone
};

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The style is applied before any widget exists, so every timed repaint draws styled widgets.
    Style::apply(app);
    const Options o = parse(argc, argv);
    // Collects every message the program would show; they are printed once each at the end.
    Dialogs::Recorder dialogs;
    // One database per shape tag, so hotels of different sizes and shapes stay side by side.
    const QString database = QStringLiteral("bench_") + o.shape.tag();

    // The hotel, filled once per shape and kept.
    {
        QSqlDatabase admin = open(QStringLiteral("bench_admin"), odbc(o, QStringLiteral("mysql")));
        if (!admin.isOpen())
            return 1;
        // The marker table is created only after BigHotel::fill succeeds. A database without it,
        // such as one from an interrupted fill, is dropped and filled again from the start.
        const qint64 done = Sql::count(admin, QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ? AND table_name = 'bighotel_filled'"),
            {database});
        if (done != 1) {
            std::printf("filling %s ...\n", qPrintable(database));
            // Line buffering makes progress lines appear while the long fill runs, even when
            // stdout is a pipe.
            std::setvbuf(stdout, nullptr, _IOLBF, 0);
            std::fflush(stdout);
            run(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(database));
            run(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(database));
            if (!loadSchema(o, database))
                return 1;
            QSqlDatabase fill = open(QStringLiteral("bench_fill"), odbc(o, database));
            QElapsedTimer t;
            t.start();
            QString error;
            // A failed fill ends the program without writing the marker, so the next start refills
            // the database.
            if (!BigHotel::fill(fill, o.shape, &error)) {
                std::fprintf(stderr, "fill failed: %s\n", qPrintable(error));
                return 1;
            }
            run(fill, QStringLiteral("CREATE TABLE bighotel_filled (filled_on DATE)"));
            // Stores the shape's day. It is read back below to set the program's clock, so
            // counters that depend on today match the data.
            run(fill, QStringLiteral("INSERT INTO bighotel_filled VALUES ('%1')").arg(o.shape.today.toString(Qt::ISODate)));
            std::printf("filled %d bookings, %d guests, %d rooms in %.1f s\n", o.shape.bookings, o.shape.guests,
                        o.shape.rooms, t.nsecsElapsed() / 1e9);
            fill.close();
        }
        admin.close();
        // Schema changes of later releases reach the kept database as they reach a hotel's.
        if (!loadSchema(o, database))
            return 1;
    }

    // The program's folder with My.ini for this database (bench_startup can use it too).
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/folder_") + database;
    // The folder sits next to the executable and is named per database. My.ini is truncated and
    // rewritten on every start, with CRLF line ends under [Konfig].
    QDir().mkpath(folder);
    {
        QFile ini(folder + QStringLiteral("/My.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(QStringLiteral("[Konfig]\r\nSERVER=%1\r\nDATABASE=%2\r\nUSER=%3\r\nPASSWORD=%4\r\nPORT=%5\r\n")
                      .arg(TestDatabase::host(), database, TestDatabase::user(), TestDatabase::password(), o.port)
                      .toUtf8());
    }
    // Set before the window is built and its connections opened, both of which come after it.
    ProgramFolder::setPath(folder);
    // The data set was made for the day it was filled on; the program sees that day.
    QSqlDatabase bare = open(QStringLiteral("bench_bare"), odbc(o, database));
    // Read through the separate bare connection, which also runs every bare statement and the
    // look-ups for search texts.
    const QDate filledOn = QDate::fromString(Sql::scalar(bare, QStringLiteral("SELECT filled_on FROM bighotel_filled")).toString(), Qt::ISODate);
    // Fixes the program's now at 15:00 on the fill day. The today used by the counters below comes
    // from it.
    Clock::setNow(QDateTime(filledOn, QTime(15, 0)));

    // The window lives on the heap and is deleted before returning. Waiting for exposure makes the
    // timed repaints draw to a real surface; if that never happens the run ends with 1.
    auto *w = new Velmora;
    w->resize(1366, 768);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return 1;
    // Both program connections are opened before any action runs. The cold loop closes and reopens
    // them around every restart.
    Connection::OpenConnection1();
    Connection::OpenConnection2();
    VL_Dashboard *dash = w->vlDashboard;
    VL_BookingList *bl = w->vlBookingList;
    VL_Booking *stay = w->vlBooking;

    // The pending list's grid (its screen shows it the same way).
    QTableWidget pendingGrid;
    QLabel pendingLabel;
    QLineEdit pendingSearch;
    pendingGrid.resize(1300, 480);
    pendingGrid.show();
    // The pending list is driven through a standalone grid, label and search field rather than a
    // screen, so its actions need no screen switch.
    PagedList pending(PagedListSpec::pending(), &pendingGrid, &pendingLabel, &pendingSearch);

    // The look-ups below pick real values from the filled data, so every search finds rows.
    auto text = [&](const QString &sql) { return Sql::scalar(bare, sql).toString(); };
    // Lowest booking number among stays in status '4', used for the search by booking number.
    const QString inHouseNo = text(QStringLiteral("SELECT MIN(booking_number) FROM booked_info WHERE bookingstatus = '4'"));
    // Highest guest id with a booking in status '0', so the guest pick finds a reservation.
    const QString guestWithStay = text(QStringLiteral("SELECT MAX(cutomerid) FROM booked_info WHERE bookingstatus = '0'"));
    const QString somePhone = text(QStringLiteral("SELECT cust_phone FROM customerinfo WHERE customerid = 4242"));
    // Skips the first four characters of the phone and takes the next seven.
    const QString fewDigits = somePhone.mid(4, 7);   // matches a guest or two: the whole index is read

    // The count's result is discarded; only the time matters.
    auto bareCount = [&](const StayCount &c) { Sql::count(bare, c.sql, c.params); };
    // Counts first and then fetches page pageNo of 10 rows without search, the same pair of
    // statements the screen sends.
    auto bareList = [&](const PagedListSpec &s, int pageNo) {
        s.fetchPage(bare, false, pageNo, 10, s.count(bare, false));
    };
    auto bareSearch = [&](const PagedListSpec &s, const QString &t) {
        // The search parameters are built once for the count and once for the page.
        s.fetchPage(bare, true, 1, 10, s.count(bare, true, Paging::searchParams(t)), Paging::searchParams(t));
    };
    const QDate today = Clock::now().date();
    const PagedListSpec dSpec = PagedListSpec::dashboard(), bSpec = PagedListSpec::bookingList(),
                        pSpec = PagedListSpec::pending();

    QList<Action> actions;
    auto showDash = [&] { w->bringToFront(dash); };
    actions << Action{QStringLiteral("Dashboard: open (5 counters + first page)"), showDash,
                      [&] { w->vlHeader->B_Dash_Click(); dash->repaint(); },
                      [&] {
                          bareCount(StayCounters::todayBooking(today));
                          bareCount(StayCounters::allBooking());
                          bareCount(StayCounters::checkout());
                          bareCount(StayCounters::checkin());
                          bareCount(StayCounters::pending());
                          bareList(dSpec, 1);
                      }};
    // Resetting to page 1 untimed makes every run a move from page 1 to page 2. Bare fetches page
    // 2 directly.
    actions << Action{QStringLiteral("Dashboard: next page"), [&] { showDash(); dash->list->PageNo = 1; },
                      [&] { dash->list->NextPage(); dash->repaint(); }, [&] { bareList(dSpec, 2); }};
    // The target page is the PageCount left by the list's earlier runs, at least 1. Bare reads the
    // same value when it runs.
    actions << Action{QStringLiteral("Dashboard: last page"),
                      [&] { showDash(); dash->list->PageNo = qMax(1, dash->list->PageCount); },
                      [&] { dash->list->Panggil_CheckinAll(); dash->repaint(); },
                      [&] { bareList(dSpec, qMax(1, dash->list->PageCount)); }};
    actions << Action{QStringLiteral("Dashboard: search by name"),
                      [&] { showDash(); dash->list->PageNo = 1; dash->T_Cari->setText(QStringLiteral("Sari")); },
                      [&] { dash->list->Panggil_CariCheckin(); dash->repaint(); },
                      [&] { bareSearch(dSpec, QStringLiteral("Sari")); }};
    actions << Action{QStringLiteral("Dashboard: search by booking number"),
                      [&] { showDash(); dash->list->PageNo = 1; dash->T_Cari->setText(inHouseNo); },
                      [&] { dash->list->Panggil_CariCheckin(); dash->repaint(); },
                      [&] { bareSearch(dSpec, inHouseNo); }};
    auto showBl = [&] { w->bringToFront(bl); };
    // Opening the booking list times both counters and the first page together; bare sends the
    // matching two counts and page 1.
    actions << Action{QStringLiteral("Booking list: open (2 counters + first page)"), [&] { showBl(); bl->list->PageNo = 1; },
                      [&] { bl->Cari_Booking(); bl->Cari_AllBooking(); bl->Panggil_CheckinAll(); bl->repaint(); },
                      [&] {
                          bareCount(StayCounters::todayBooking(today));
                          bareCount(StayCounters::allBooking());
                          bareList(bSpec, 1);
                      }};
    // Only the counter's label is repainted, since nothing else on the screen changes.
    actions << Action{QStringLiteral("Booking list: \"Today Booking\" counter"), showBl,
                      [&] { bl->Cari_Booking(); bl->L_Booking->repaint(); },
                      [&] { bareCount(StayCounters::todayBooking(today)); }};
    actions << Action{QStringLiteral("Booking list: last page"),
                      [&] { showBl(); bl->list->PageNo = qMax(1, bl->list->PageCount); },
                      [&] { bl->Panggil_CheckinAll(); bl->repaint(); },
                      [&] { bareList(bSpec, qMax(1, bl->list->PageCount)); }};
    actions << Action{QStringLiteral("Booking list: search by name"),
                      [&] { showBl(); bl->list->PageNo = 1; bl->T_Cari->setText(QStringLiteral("Sari")); },
                      [&] { bl->Panggil_CariCheckin(); bl->repaint(); },
                      [&] { bareSearch(bSpec, QStringLiteral("Sari")); }};
    // No screen is brought forward here, because the standalone grid is already shown.
    actions << Action{QStringLiteral("Pending list: count + first page"), [&] { pending.PageNo = 1; },
                      [&] { pending.Panggil_CheckinAll(); pendingGrid.repaint(); }, [&] { bareList(pSpec, 1); }};
    actions << Action{QStringLiteral("Pending list: search by name"),
                      [&] { pending.PageNo = 1; pendingSearch.setText(QStringLiteral("Sari")); },
                      [&] { pending.Panggil_CariCheckin(); pendingGrid.repaint(); },
                      [&] { bareSearch(pSpec, QStringLiteral("Sari")); }};
    // typed is captured by value because the parameter dies when guestSearch returns, while the
    // actions run later. The [&] captures refer to main's locals, which outlive the loops.
    auto guestSearch = [&](const QString &typed) {
        return Action{QStringLiteral("Guest search: \"%1\" typed").arg(typed),
                      [&, typed] {
                          w->bringToFront(stay);
                          stay->Fr_Cust->show();
                          stay->T_Hp->clear();
                      },
                      [&, typed] {
                          stay->T_Hp->setText(typed);   // runs the search as the pause would
                          stay->Ls_CariNo->repaint();
                      },
                      [&, typed] { GuestLookup::byPhone(bare, typed); }};
    };
    // Three inputs, from a single character to a seven-character fragment of a real phone, show
    // how the search time grows with the number of matches.
    actions << guestSearch(QStringLiteral("0")) << guestSearch(QStringLiteral("0812")) << guestSearch(fewDigits);
    // Setting the guest id untimed lets Cari_Customer load that guest and the guest's open stays.
    // Bare sends the same two selects.
    actions << Action{QStringLiteral("Guest pick (guest with a reservation)"),
                      [&] {
                          w->bringToFront(stay);
                          stay->Fr_Cust->show();
                          stay->T_Hp->clear();
                          stay->L_CustId->setText(guestWithStay);
                      },
                      [&] { stay->Cari_Customer(); stay->repaint(); },
                      [&] {
                          Sql::select(bare, QStringLiteral("select * from customerinfo where customerid = ? ORDER BY customerid ASC"),
                                      {guestWithStay});
                          Sql::select(bare, QStringLiteral("select * from booked_info where cutomerid = ? and (bookingstatus ='0' "
                                                           "or bookingstatus ='4') ORDER BY cutomerid ASC"),
                                      {guestWithStay});
                      }};

    struct Result {
        Figures warm, cold, bare;
    };
    QList<Result> results(actions.size());
    // Each action first gets min(3, runs) unmeasured runs. With the default 30 there are 33 runs
    // and the last 30 are kept. With --runs=0 nothing runs and the figures stay zero.
    for (int i = 0; i < actions.size(); ++i) {
        Action &a = actions[i];
        QList<double> warm, bareMs;
        const int unmeasured = qMin(3, o.runs);
        for (int r = 0; r < o.runs + unmeasured; ++r) {
            a.prepare();
            const double ms = timeOnce(a.run);
            // Pending events are handled outside the timer, so work they queue is not charged to
            // the next run's bare or run.
            QCoreApplication::processEvents();
            const double b = timeOnce(a.bare);
            if (r >= unmeasured) {
                warm << ms;
                bareMs << b;
            }
        }
        results[i].warm = figures(warm);
        results[i].bare = figures(bareMs);
    }
    // Each cold round restarts the server once per action. With 15 actions and the default 3
    // rounds, that is 45 restarts.
    QList<QList<double>> cold(actions.size());
    for (int c = 0; c < o.cold; ++c) {
        for (int i = 0; i < actions.size(); ++i) {
            // The program's connections and the bare connection are closed before the server stops
            // and reopened after it starts.
            Connection::closeAll();
            bare.close();
            restartServer(o);
            bare.open();
            Connection::OpenConnection1();
            Connection::OpenConnection2();
            // A trivial query on each connection completes the connecting before the timed action,
            // so only the action meets the empty buffer pool.
            Sql::scalar(Connection::db1(), QStringLiteral("SELECT 1"));
            Sql::scalar(Connection::db2(), QStringLiteral("SELECT 1"));
            actions[i].prepare();
            cold[i] << timeOnce(actions[i].run);
            QCoreApplication::processEvents();
        }
    }
    for (int i = 0; i < actions.size(); ++i)
        results[i].cold = figures(cold[i]);

    // Reports the size of the data and of each stay counter, using the counters' own statements
    // through the bare connection.
    const qint64 stays = Sql::count(bare, QStringLiteral("SELECT COUNT(*) FROM booked_info"));
    std::printf("\n%s: %lld bookings, %lld guests; in the house %lld, reservations %lld, pending %lld\n",
                qPrintable(database), (long long)stays,
                (long long)Sql::count(bare, QStringLiteral("SELECT COUNT(*) FROM customerinfo")),
                (long long)Sql::count(bare, StayCounters::checkin().sql),
                (long long)Sql::count(bare, StayCounters::allBooking().sql),
                (long long)Sql::count(bare, StayCounters::pending().sql));
    std::printf("warm: %d runs each; cold: %d runs each, server restarted before each\n", o.runs, o.cold);
    {
        // Read only where /proc/loadavg exists. It is printed as it stands, including its newline.
        QFile load(QStringLiteral("/proc/loadavg"));
        if (load.open(QIODevice::ReadOnly))
            std::printf("machine load (1, 5, 15 min) at the end: %s", load.readAll().constData());
    }
    // The "cold worst" column prints the cold p95. For up to 19 cold runs the nearest rank,
    // ceil(0.95 × n), equals n, so that value is the slowest run.
    std::printf("| action | warm median | warm p95 | cold median | cold worst | bare median | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (int i = 0; i < actions.size(); ++i) {
        const Result &r = results[i];
        // The ratio is warm median over bare median, printed as 0 when the bare median is 0.
        std::printf("| %s | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f |\n", qPrintable(actions[i].name),
                    r.warm.median, r.warm.p95, r.cold.median, r.cold.p95, r.bare.median,
                    r.bare.median > 0 ? r.warm.median / r.bare.median : 0.0);
    }
    // Each distinct message is printed once, in the order it was first shown.
    QStringList seen;
    for (const Dialogs::Shown &s : dialogs.shown)
        if (!seen.contains(s.text))
            seen << s.text;
    for (const QString &m : seen)
        std::printf("message seen: %s\n", qPrintable(m));
    std::printf("program folder with My.ini: %s\n", qPrintable(folder));
    // The window is deleted before the application object goes out of scope.
    delete w;
    return 0;
}

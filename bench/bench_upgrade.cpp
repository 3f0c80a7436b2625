// The upgrade of a hotel's own older database (db/schema.sql run on the tables of
// tests/fixtures/legacy_hotel.sql) on a big hotel, with desks working while it runs.
//
//   bench_upgrade [--bookings=N] [--guests=N] [--rooms=N] [--runs=N] [--interval=MS]
//                 [--server=NAME] [--port=P] [--variant=chunked]
//
// Runs against a private server of its own, started with scripts/db.sh; the upgrade is run
// through the server's socket as its administrator (root), the desks connect over TCP with the
// VELMORA_TEST_DB_* account. For example, on port 3427 with a buffer pool that holds the hotel:
//
//   VELMORA_DB_OPTIONS="--innodb-buffer-pool-size=8G" scripts/db.sh start ubench 3427
//   scripts/db.sh sql ubench -e "CREATE USER IF NOT EXISTS 'velmora_test'@'127.0.0.1' IDENTIFIED BY
//       'velmora-test'; GRANT ALL PRIVILEGES ON *.* TO 'velmora_test'@'127.0.0.1';"
//   VELMORA_TEST_DB_HOST=127.0.0.1 VELMORA_TEST_DB_PORT=3427 VELMORA_TEST_DB_USER=velmora_test \
//   VELMORA_TEST_DB_PASSWORD=velmora-test build/bench/bench_upgrade --server=ubench --port=3427
//   scripts/db.sh stop ubench
//
// The older hotel (the legacy tables filled with the big hotel of bench/support/bighotel.h, only
// the columns they share with today's tables) is made once per size into ubench_legacy_<tag> and
// kept. Each measured run copies it into ubench_run, then:
//   1. runs the upgrade once, timed as a whole and step by step (the server's process list is read
//      every 20 ms and each statement named by what it does);
//   2. meanwhile a saving desk (a guest, a booking, its details row and its payment in one
//      transaction, the columns every program of the hotel writes) and a reading desk (the
//      dashboard's count and first page, the program's own statements) each act every
//      --interval ms on connections of their own, and every wait is put down to the step the
//      upgrade was in;
//   3. runs the upgrade a second time and compares every table's definition, row count and
//      checksum, the triggers and the recorded level before and after it.
// --variant=chunked runs a variant of the upgrade instead (see chunkedVariant below), to compare.
#include "lists/listqueries.h"
#include "data/sql.h"
#include "support/bighotel.h"
#include "support/testdb.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_epoch = Clock::now();
double nowMs() { return std::chrono::duration<double, std::milli>(Clock::now() - g_epoch).count(); }

struct Options {
    BigHotelShape shape;
    int runs = 1;
    int intervalMs = 50;
    QString server = QStringLiteral("ubench");
    QString port = QStringLiteral("3427");
    bool chunked = false;
};

Options parse(int argc, char *argv[])
{
    Options o;
    o.shape.bookings = 1000000;
    o.shape.guests = -1;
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
            o.runs = qBound(1, v.toInt(), 10);
        else if (a.startsWith(QLatin1String("--interval=")))
            o.intervalMs = qBound(5, v.toInt(), 5000);
        else if (a.startsWith(QLatin1String("--server=")))
            o.server = v;
        else if (a.startsWith(QLatin1String("--port=")))
            o.port = v;
        else if (a == QLatin1String("--variant=chunked"))
            o.chunked = true;
    }
    // A guest for every five bookings unless told otherwise (200,000 for a million).
    if (o.shape.guests < 0)
        o.shape.guests = qMax(1000, o.shape.bookings / 5);
    return o;
}

QString odbc(const Options &o, const QString &database)
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;PORT=%5;OPTION=3")
        .arg(TestDatabase::host(), database, TestDatabase::user(), TestDatabase::password(), o.port);
}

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

bool run(QSqlDatabase db, const QString &sql, QString *error = nullptr)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        else
            std::fprintf(stderr, "%s\n  %s\n", qPrintable(q.lastError().text()), qPrintable(sql.left(300)));
        return false;
    }
    while (q.next()) {
    }
    return true;
}

QStringList column(QSqlDatabase db, const QString &sql, const QVariantList &params = {}, int col = 0)
{
    const SqlRows rows = Sql::select(db, sql, params);
    QStringList out;
    if (!rows.ok)
        std::fprintf(stderr, "%s\n  %s\n", qPrintable(rows.error), qPrintable(sql.left(300)));
    for (const QSqlRecord &r : rows.records)
        out << r.value(col).toString();
    return out;
}

// The command-line client as the server's administrator, over the server's own socket: the way
// a hotel's administrator runs the upgrade. -vvv makes the client print each statement with the
// time it took.
struct ClientRun {
    bool ok = false;
    double ms = 0;
    QByteArray out, err;
};

ClientRun client(const Options &o, const QString &database, const QString &file, bool verbose)
{
    ClientRun r;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        r.err = "cannot read " + file.toLocal8Bit();
        return r;
    }
    const QString socket = TestDatabase::sourceDir() + QStringLiteral("/var/") + o.server + QStringLiteral("/mysqld.sock");
    QStringList args = {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=socket"),
                        QStringLiteral("--socket=") + socket, QStringLiteral("-uroot")};
    if (verbose)
        args << QStringLiteral("-vvv");
    args << database;
    QProcess p;
    const double t0 = nowMs();
    p.start(QStringLiteral("mariadb"), args);
    if (!p.waitForStarted()) {
        r.err = "mariadb did not start";
        return r;
    }
    p.write(f.readAll());
    p.closeWriteChannel();
    // Bounded: an upgrade that has not finished in two hours is reported as failed.
    p.waitForFinished(2 * 3600 * 1000);
    r.ms = nowMs() - t0;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
        r.ok = false;
    }
    return r;
}

// Each statement of a -vvv run with its time, in order.
QList<QPair<QString, double>> statementTimes(const QByteArray &out)
{
    QList<QPair<QString, double>> list;
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
    static const QRegularExpression took(QStringLiteral("\\((?:(\\d+) hour )?(?:(\\d+) min )?([\\d.]+) sec\\)"));
    QString statement;
    bool inside = false;
    for (const QString &line : lines) {
        if (line == QLatin1String("--------------")) {
            if (inside)
                list.append({statement.simplified(), 0});
            else
                statement.clear();
            inside = !inside;
            continue;
        }
        if (inside) {
            statement += line + QLatin1Char(' ');
            continue;
        }
        const QRegularExpressionMatch m = took.match(line);
        if (m.hasMatch() && !list.isEmpty())
            list.last().second = (m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble()) * 1000;
    }
    return list;
}

// What a statement of the upgrade does, in a few words.
QString stepOf(const QString &raw)
{
    const QString s = raw.simplified();
    if (s.isEmpty())
        return QString();
    static const QRegularExpression alter(QStringLiteral("^ALTER TABLE `?(\\w+)`?"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = alter.match(s);
    if (m.hasMatch()) {
        if (s.contains(QLatin1String("ADD COLUMN id"), Qt::CaseInsensitive))
            return QStringLiteral("row key: ") + m.captured(1);
        if (s.contains(QLatin1String("ADD PRIMARY KEY"), Qt::CaseInsensitive))
            return QStringLiteral("primary key: ") + m.captured(1);
        if (s.contains(QLatin1String("ADD INDEX"), Qt::CaseInsensitive))
            return QStringLiteral("indexes: ") + m.captured(1);
        return QStringLiteral("alter: ") + m.captured(1);
    }
    if ((s.contains(QLatin1String("stay_listing_exception")) && s.contains(QLatin1String("@velmora_recount")))
        || s.startsWith(QLatin1String("INSERT INTO stay_listing_exception")) || s.startsWith(QLatin1String("DELETE FROM stay_listing_exception")))
        return QStringLiteral("listing recount");
    if (s.contains(QLatin1String("customer_phone_tail")))
        return QStringLiteral("phone tails");
    if (s.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
        return QStringLiteral("tables made when missing");
    if (s.contains(QLatin1String("TRIGGER"), Qt::CaseInsensitive))
        return QStringLiteral("triggers");
    if (s.contains(QLatin1String("booked_temp GROUP BY")))
        return QStringLiteral("cart key check");
    if (s.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive))
        return QStringLiteral("commit");
    if (s.contains(QLatin1String("information_schema"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("CALL velmora_want_index")))
        return QStringLiteral("catalogue look-ups");
    return QStringLiteral("other: ") + s.left(40);
}

// One action of a desk.
struct Action {
    double start = 0, ms = 0;
    bool ok = true;
    bool notYet = false;   // refused because the upgrade has not yet made what it reads
    QString error;
};

// The process list of the upgrade's connection, read every 20 ms.
struct Sample {
    double t;
    QString step;
    QString state;
};

struct Shared {
    std::atomic<bool> stop{false};
    std::mutex lock;
    QList<Sample> samples;
    QList<Action> saves, reads;
};

// A desk saving walk-ins: a new guest, the booking, its details row and its payment in one
// transaction, with only the columns every program of the hotel writes (an older desk program
// or the web back office may be the one working while the upgrade runs).
void savingDesk(const Options &o, const QString &database, Shared *shared, int seed)
{
    const QString name = QStringLiteral("desk_save");
    {
        QSqlDatabase db = open(name, odbc(o, database));
        // The server's defaults wait 50 s for a row and a day for a table; a desk here waits
        // long enough for any step to show its whole wait, and the loop stays bounded.
        run(db, QStringLiteral("SET SESSION lock_wait_timeout = 600, innodb_lock_wait_timeout = 600"));
        int n = 0;
        const double end = nowMs() + 3 * 3600 * 1000.0;
        while (!shared->stop && nowMs() < end && n < 1000000) {
            const double t0 = nowMs();
            Action a;
            a.start = t0;
            const QString no = QStringLiteral("U%1%2").arg(seed).arg(++n, 6, 10, QLatin1Char('0'));
            QString error;
            bool ok = db.transaction();
            auto exec = [&](const QString &sql, const QVariantList &params) {
                if (!ok)
                    return;
                const Sql::Result r = Sql::exec(db, sql, params);
                if (!r.ok) {
                    ok = false;
                    error = r.error;
                }
            };
            exec(QStringLiteral("INSERT INTO customerinfo (customernumber, firstname, lastname, pitype, pid, cust_phone, pass, "
                                "signupdate, balance) VALUES (?, 'Mr Walk', 'In', 'KTP', ?, ?, MD5(?), '2026-12-13', 0)"),
                 {no, no, QStringLiteral("0877") + no.mid(1), no});
            exec(QStringLiteral("INSERT INTO booked_info (booking_number, date_time, roomid, nuofpeople, children, total_room, "
                                "room_no, roomrate, total_price, paid_amount, full_guest_name, coments, checkindate, "
                                "checkoutdate, cutomerid, bookingstatus, isSeen) SELECT ?, NOW(), '1', '2', '0', '1', '101', "
                                "'450000', '450000', '450000', 'Mr Walk In', 'Check In From Ayu', NOW(), "
                                "NOW() + INTERVAL 1 DAY, LAST_INSERT_ID(), '4', '0'"),
                 {no});
            // The booking's key before the details row takes a number of its own (once the
            // upgrade has given that table a row key).
            QVariant booked;
            if (ok) {
                const SqlRows r = Sql::select(db, QStringLiteral("SELECT LAST_INSERT_ID() AS id"));
                if (r.ok && !r.isEmpty())
                    booked = r.value(0, QStringLiteral("id"));
                else {
                    ok = false;
                    error = r.error;
                }
            }
            exec(QStringLiteral("INSERT INTO booked_details (bookedid, extracheckin, extracheckout, discountamount, "
                                "payment_method, advance_amount, advance_remarks, remarks, booked_from) "
                                "VALUES (?, NOW(), NOW() + INTERVAL 1 DAY, '0', 'Cash Payment', '450000', '', '', '1')"),
                 {booked});
            exec(QStringLiteral("INSERT INTO tbl_guestpayments (bookedid, invoice, paydate, paymenttype, paymentamount, details, "
                                "book_type) VALUES (?, ?, NOW(), 'Cash Payment', '450000', 'Cash', '0')"),
                 {booked, no.right(6)});
            if (ok && !db.commit()) {
                ok = false;
                error = db.lastError().text();
            }
            if (!ok)
                db.rollback();
            a.ms = nowMs() - t0;
            a.ok = ok;
            a.error = error;
            {
                std::lock_guard<std::mutex> g(shared->lock);
                shared->saves << a;
            }
            const double rest = o.intervalMs - (nowMs() - t0);
            if (rest > 0)
                QThread::usleep(qint64(rest * 1000));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A desk reading the dashboard: its count and its first page, the program's own statements.
// Before the upgrade has made what they read (the row key of the details, the listing table)
// they are refused; those refusals are counted apart.
void readingDesk(const Options &o, const QString &database, Shared *shared)
{
    const QString name = QStringLiteral("desk_read");
    {
        QSqlDatabase db = open(name, odbc(o, database));
        run(db, QStringLiteral("SET SESSION lock_wait_timeout = 600, innodb_lock_wait_timeout = 600"));
        const PagedListSpec spec = PagedListSpec::dashboard();
        const QString page = PagedListSpec::page(spec.pageSql, 1, 10);
        int n = 0;
        const double end = nowMs() + 3 * 3600 * 1000.0;
        while (!shared->stop && nowMs() < end && n++ < 1000000) {
            const double t0 = nowMs();
            Action a;
            a.start = t0;
            SqlRows count = Sql::select(db, spec.countSql);
            SqlRows rows = count.ok ? Sql::select(db, page) : count;
            a.ms = nowMs() - t0;
            a.ok = count.ok && rows.ok;
            if (!a.ok) {
                a.error = rows.error;
                a.notYet = a.error.contains(QLatin1String("Unknown column")) || a.error.contains(QLatin1String("doesn't exist"));
            }
            {
                std::lock_guard<std::mutex> g(shared->lock);
                shared->reads << a;
            }
            const double rest = o.intervalMs - (nowMs() - t0);
            if (rest > 0)
                QThread::usleep(qint64(rest * 1000));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void watcher(const Options &o, const QString &database, Shared *shared)
{
    const QString name = QStringLiteral("watch");
    {
        QSqlDatabase db = open(name, odbc(o, database));
        const double end = nowMs() + 3 * 3600 * 1000.0;
        while (!shared->stop && nowMs() < end) {
            const SqlRows r = Sql::select(db, QStringLiteral("SELECT INFO, STATE FROM information_schema.PROCESSLIST "
                                                             "WHERE USER = 'root' AND DB = ? AND COMMAND = 'Query' "
                                                             "ORDER BY ID LIMIT 1"), {database});
            Sample s{nowMs(), QString(), QString()};
            if (r.ok && !r.isEmpty()) {
                s.step = stepOf(r.text(QStringLiteral("INFO")));
                s.state = r.text(QStringLiteral("STATE"));
            }
            {
                std::lock_guard<std::mutex> g(shared->lock);
                shared->samples << s;
            }
            QThread::usleep(20000);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The step the upgrade spent most of [from, to] in ("" when it ran none: before, after, or
// between statements).
QString stepDuring(const QList<Sample> &samples, double from, double to)
{
    std::map<QString, int> seen;
    QString before;
    for (const Sample &s : samples) {
        if (s.t < from)
            before = s.step;
        else if (s.t <= to && !s.step.isEmpty())
            ++seen[s.step];
    }
    if (seen.empty())
        return before;
    return std::max_element(seen.begin(), seen.end(), [](auto &a, auto &b) { return a.second < b.second; })->first;
}

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[qMin(v.size() - 1, int(p * (v.size() - 1) + 0.5))];
}

// Everything a second run could change: each table's definition, row count and checksum, the
// triggers and the procedures.
std::map<QString, QString> snapshot(QSqlDatabase db, const QString &database)
{
    std::map<QString, QString> snap;
    const QStringList tables = column(db, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                                                         "AND TABLE_TYPE = 'BASE TABLE' ORDER BY TABLE_NAME"),
                                      {database});
    for (const QString &t : tables) {
        snap[t + QStringLiteral(" definition")] = column(db, QStringLiteral("SHOW CREATE TABLE `%1`").arg(t), {}, 1).join(QString());
        snap[t + QStringLiteral(" rows")] = column(db, QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(t)).join(QString());
        snap[t + QStringLiteral(" checksum")] = column(db, QStringLiteral("CHECKSUM TABLE `%1` EXTENDED").arg(t), {}, 1).join(QString());
    }
    const QStringList triggers = column(db, QStringLiteral("SELECT CONCAT(TRIGGER_NAME, ' ', ACTION_TIMING, ' ', EVENT_MANIPULATION, "
                                                           "' ', EVENT_OBJECT_TABLE, ' ', MD5(ACTION_STATEMENT), ' ', SQL_MODE) "
                                                           "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = ? ORDER BY 1"),
                                        {database});
    snap[QStringLiteral("triggers")] = triggers.join(QLatin1Char('\n'));
    snap[QStringLiteral("procedures")] = column(db, QStringLiteral("SELECT ROUTINE_NAME FROM information_schema.ROUTINES "
                                                                   "WHERE ROUTINE_SCHEMA = ? ORDER BY 1"), {database}).join(QLatin1Char(' '));
    return snap;
}

QString gb(double ms) { return QString::number(ms / 1000.0, 'f', ms < 10000 ? 2 : 1) + QStringLiteral(" s"); }

bool fillLegacy(const Options &o, QSqlDatabase admin, const QString &legacy)
{
    const QString stage = QStringLiteral("ubench_stage");
    QElapsedTimer t;
    t.start();
    std::printf("filling %s: the big hotel into today's tables first ...\n", qPrintable(legacy));
    std::fflush(stdout);
    run(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(stage));
    run(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(stage));
    const ClientRun schema = client(o, stage, TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql"), false);
    if (!schema.ok) {
        std::fprintf(stderr, "schema: %s\n", schema.err.constData());
        return false;
    }
    {
        QSqlDatabase fill = open(QStringLiteral("fill"), odbc(o, stage));
        QString error;
        if (!BigHotel::fill(fill, o.shape, &error)) {
            std::fprintf(stderr, "fill failed: %s\n", qPrintable(error));
            return false;
        }
        fill.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    std::printf("  filled in %.1f s; now into the older tables, shared columns only ...\n", t.nsecsElapsed() / 1e9);
    std::fflush(stdout);

    // The older database: the tables as an older server made them, the database's default an
    // older one too.
    run(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(legacy));
    run(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb3 COLLATE utf8mb3_general_ci").arg(legacy));
    const ClientRun tables = client(o, legacy, TestDatabase::sourceDir() + QStringLiteral("/tests/fixtures/legacy_hotel.sql"), false);
    if (!tables.ok) {
        std::fprintf(stderr, "legacy tables: %s\n", tables.err.constData());
        return false;
    }
    // An older server kept no strict mode: a value longer than an older column is cut, as it
    // would have been when it was typed.
    run(admin, QStringLiteral("SET SESSION sql_mode = '', unique_checks = 0"));
    const QStringList names = column(admin, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                                                           "ORDER BY TABLE_NAME"), {legacy});
    for (const QString &table : names) {
        const QStringList shared = column(admin, QStringLiteral(
            "SELECT CONCAT('`', L.COLUMN_NAME, '`') FROM information_schema.COLUMNS AS L "
            "JOIN information_schema.COLUMNS AS N ON N.TABLE_SCHEMA = ? AND N.TABLE_NAME = L.TABLE_NAME "
            "  AND N.COLUMN_NAME = L.COLUMN_NAME "
            "WHERE L.TABLE_SCHEMA = ? AND L.TABLE_NAME = ? ORDER BY L.ORDINAL_POSITION"), {stage, legacy, table});
        if (shared.isEmpty())
            continue;
        const QString cols = shared.join(QStringLiteral(", "));
        if (!run(admin, QStringLiteral("INSERT INTO `%1`.`%2` (%3) SELECT %3 FROM `%4`.`%2`").arg(legacy, table, cols, stage)))
            return false;
    }
    run(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(stage));
    run(admin, QStringLiteral("CREATE TABLE `%1`.bighotel_filled (filled_on DATE)").arg(legacy));
    run(admin, QStringLiteral("INSERT INTO `%1`.bighotel_filled VALUES ('%2')").arg(legacy, o.shape.today.toString(Qt::ISODate)));
    std::printf("  the older hotel made in %.1f s\n", t.nsecsElapsed() / 1e9);
    return true;
}

// A variant of the upgrade, measured here only (db/schema.sql is not changed by this bench): the
// listing recount and the phone tails are worked out in short transactions of 10,000 stays or
// guests each, so a desk waits for one slice at most instead of the whole table; and the tails
// are filled when their table is new rather than when it is empty (a desk registering a guest
// while the upgrade runs makes it non-empty before the fill). Empty when schema.sql no longer
// has the statements replaced.
QString chunkedVariant(const QString &schema)
{
    QString s = schema;
    const QString recountFrom = QStringLiteral("START TRANSACTION;\nDELETE FROM stay_listing_exception WHERE @velmora_recount;");
    const int a = s.indexOf(recountFrom);
    const int b = a < 0 ? -1 : s.indexOf(QStringLiteral("\nCOMMIT;\n"), a);
    if (a < 0 || b < 0)
        return QString();
    const QString shown = QStringLiteral(
        "(SELECT COUNT(*) FROM booked_details AS B WHERE B.bookedid = A.bookedid)\n"
        "      * EXISTS (SELECT 1 FROM roomdetails AS C WHERE C.roomid = A.roomid)\n"
        "      * EXISTS (SELECT 1 FROM customerinfo AS D WHERE D.customerid = A.cutomerid)");
    s.replace(a, b + 9 - a, QStringLiteral(
        "DELIMITER //\n"
        "CREATE OR REPLACE PROCEDURE velmora_recount_listing()\n"
        "BEGIN\n"
        "  DECLARE lo INT DEFAULT 0;\n"
        "  DECLARE top INT;\n"
        "  DECLARE again INT DEFAULT 0;\n"
        "  DECLARE tries INT DEFAULT 0;\n"
        // A slice that meets a desk's save in a deadlock is rolled back and done again.
        "  DECLARE CONTINUE HANDLER FOR 1213, 1205 SET again = 1;\n"
        "  IF @velmora_recount THEN\n"
        "    SELECT COALESCE(MAX(bookedid), 0) INTO top FROM booked_info;\n"
        "    REPEAT\n"
        "      SET again = 0;\n"
        "      START TRANSACTION;\n"
        "      DELETE FROM stay_listing_exception WHERE bookedid > lo AND (bookedid <= lo + 10000 OR lo + 10000 >= top);\n"
        "      IF again = 0 THEN\n"
        "        INSERT INTO stay_listing_exception (bookedid, shown)\n"
        "          SELECT X.bookedid, X.shown FROM (SELECT A.bookedid, %1 AS shown\n"
        "          FROM booked_info AS A WHERE A.bookedid > lo AND (A.bookedid <= lo + 10000 OR lo + 10000 >= top)) AS X\n"
        "          WHERE X.shown <> 1;\n"
        "      END IF;\n"
        "      IF again = 0 THEN COMMIT; SET lo = lo + 10000; SET tries = 0;\n"
        "      ELSE ROLLBACK; SET tries = tries + 1; END IF;\n"
        "      IF tries > 50 THEN SIGNAL SQLSTATE '40001' SET MESSAGE_TEXT = 'listing recount: too many deadlocks'; END IF;\n"
        "    UNTIL lo >= top END REPEAT;\n"
        "  END IF;\n"
        "END//\n"
        "DELIMITER ;\n"
        "CALL velmora_recount_listing();\n"
        "DROP PROCEDURE velmora_recount_listing;\n").arg(shown));
    const int c = s.indexOf(QStringLiteral("SET @velmora_no_tails"));
    const int d = c < 0 ? -1 : s.indexOf(QStringLiteral("WHERE @velmora_no_tails;\n"), c);
    if (c < 0 || d < 0)
        return QString();
    s.replace(c, d + 25 - c, QStringLiteral(
        "DELIMITER //\n"
        "CREATE OR REPLACE PROCEDURE velmora_fill_tails()\n"
        "BEGIN\n"
        "  DECLARE lo INT DEFAULT 0;\n"
        "  DECLARE top INT;\n"
        "  DECLARE again INT DEFAULT 0;\n"
        "  DECLARE tries INT DEFAULT 0;\n"
        "  DECLARE CONTINUE HANDLER FOR 1213, 1205 SET again = 1;\n"
        "  IF @velmora_new_tails THEN\n"
        "    SELECT COALESCE(MAX(customerid), 0) INTO top FROM customerinfo;\n"
        "    REPEAT\n"
        "      SET again = 0;\n"
        "      INSERT IGNORE INTO customer_phone_tail (tail, customerid)\n"
        "        SELECT CAST(SUBSTRING(G.cust_phone, S.seq) AS BINARY), G.customerid\n"
        "        FROM customerinfo AS G JOIN seq_1_to_30 AS S ON S.seq <= CHAR_LENGTH(G.cust_phone) - 3\n"
        "        WHERE G.customerid > lo AND G.customerid <= lo + 10000;\n"
        "      IF again = 0 THEN SET lo = lo + 10000; SET tries = 0; ELSE SET tries = tries + 1; END IF;\n"
        "      IF tries > 50 THEN SIGNAL SQLSTATE '40001' SET MESSAGE_TEXT = 'phone tails: too many deadlocks'; END IF;\n"
        "    UNTIL lo >= top END REPEAT;\n"
        "  END IF;\n"
        "END//\n"
        "DELIMITER ;\n"
        "CALL velmora_fill_tails();\n"
        "DROP PROCEDURE velmora_fill_tails;\n"));
    const QString tailTable = QStringLiteral("CREATE TABLE IF NOT EXISTS customer_phone_tail (");
    const int e = s.indexOf(tailTable);
    if (e < 0)
        return QString();
    s.insert(e, QStringLiteral("SET @velmora_new_tails = NOT EXISTS (SELECT 1 FROM information_schema.TABLES\n"
                               "  WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'customer_phone_tail');\n"));
    return s;
}

struct DeskFigures {
    int count = 0, failed = 0, notYet = 0;
    double median = 0, p95 = 0, max = 0;
    QString maxStep;
    double maxAt = 0;
    QString firstError;
};

DeskFigures summarise(const QList<Action> &actions, const QList<Sample> &samples, double upgradeStart)
{
    DeskFigures f;
    QList<double> ms;
    for (const Action &a : actions) {
        ++f.count;
        if (a.notYet)
            ++f.notYet;
        else if (!a.ok) {
            ++f.failed;
            if (f.firstError.isEmpty())
                f.firstError = a.error + QStringLiteral(" [during: ") + stepDuring(samples, a.start, a.start + a.ms)
                    + QStringLiteral("]");
        }
        ms << a.ms;
        if (a.ms > f.max) {
            f.max = a.ms;
            f.maxStep = stepDuring(samples, a.start, a.start + a.ms);
            f.maxAt = a.start - upgradeStart;
        }
    }
    f.median = percentile(ms, 0.5);
    f.p95 = percentile(ms, 0.95);
    return f;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Options o = parse(argc, argv);
    const QString legacy = QStringLiteral("ubench_legacy_") + o.shape.tag();
    const QString runDb = QStringLiteral("ubench_run");

    QString schemaFile = TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql");
    if (o.chunked) {
        QFile in(schemaFile);
        in.open(QIODevice::ReadOnly);
        const QString variant = chunkedVariant(QString::fromUtf8(in.readAll()));
        if (variant.isEmpty()) {
            std::fprintf(stderr, "the chunked variant no longer fits db/schema.sql (which now works in slices itself)\n");
            return 1;
        }
        schemaFile = QCoreApplication::applicationDirPath() + QStringLiteral("/schema_chunked.sql");
        QFile out(schemaFile);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(variant.toUtf8());
        std::printf("upgrade: the chunked variant of db/schema.sql (%s)\n", qPrintable(schemaFile));
    }
    QSqlDatabase admin = open(QStringLiteral("admin"), odbc(o, QStringLiteral("mysql")));
    if (!admin.isOpen())
        return 1;
    const QString version = column(admin, QStringLiteral("SELECT VERSION()")).join(QString());
    const QString pool = column(admin, QStringLiteral("SELECT @@innodb_buffer_pool_size DIV 1048576")).join(QString());
    if (column(admin, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ? "
                                     "AND table_name = 'bighotel_filled'"), {legacy}).value(0) != QLatin1String("1")) {
        if (!fillLegacy(o, admin, legacy))
            return 1;
    }
    const QStringList tables = column(admin, QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
                                                            "AND TABLE_NAME <> 'bighotel_filled' ORDER BY TABLE_NAME"), {legacy});

    for (int r = 1; r <= o.runs; ++r) {
        std::printf("\n== run %d of %d: %s (%d bookings, %d guests, %d rooms), MariaDB %s, buffer pool %s MB\n", r, o.runs,
                    qPrintable(legacy), o.shape.bookings, o.shape.guests, o.shape.rooms, qPrintable(version), qPrintable(pool));
        // A fresh copy of the older hotel: the upgrade changes it.
        QElapsedTimer copy;
        copy.start();
        run(admin, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(runDb));
        run(admin, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb3 COLLATE utf8mb3_general_ci").arg(runDb));
        for (const QString &t : tables) {
            run(admin, QStringLiteral("CREATE TABLE `%1`.`%2` LIKE `%3`.`%2`").arg(runDb, t, legacy));
            run(admin, QStringLiteral("INSERT INTO `%1`.`%2` SELECT * FROM `%3`.`%2`").arg(runDb, t, legacy));
        }
        std::printf("fresh copy made in %.1f s\n", copy.nsecsElapsed() / 1e9);
        QSqlDatabase rundb = open(QStringLiteral("rundb"), odbc(o, runDb));
        const QString bookings = column(rundb, QStringLiteral("SELECT COUNT(*) FROM booked_info")).join(QString());

        // Why the row key step can not let writes through: asked for it, the server refuses.
        QString refusal;
        run(rundb, QStringLiteral("ALTER TABLE booked_details ADD COLUMN id INT NOT NULL AUTO_INCREMENT INVISIBLE, "
                                  "ADD PRIMARY KEY (id), ALGORITHM=INPLACE, LOCK=NONE"), &refusal);

        // The upgrade with the desks at work.
        Shared shared;
        std::thread watch(watcher, std::cref(o), runDb, &shared);
        std::thread saving(savingDesk, std::cref(o), runDb, &shared, r);
        std::thread reading(readingDesk, std::cref(o), runDb, &shared);
        QThread::msleep(1500);   // the desks before the upgrade
        const double upgradeStart = nowMs();
        const ClientRun first = client(o, runDb, schemaFile, true);
        const double upgradeEnd = nowMs();
        QThread::msleep(1500);   // and after it
        shared.stop = true;
        watch.join();
        saving.join();
        reading.join();
        if (!first.ok)
            std::fprintf(stderr, "upgrade failed: %s\n", first.err.constData());

        // What the first run worked out from the rows, checked against the rows as the desks left
        // them: every guest's number has its tails, and the stays listed other than once are
        // exactly those a fresh count finds.
        const QString guests = column(rundb, QStringLiteral("SELECT COUNT(*) FROM customerinfo WHERE CHAR_LENGTH(cust_phone) >= 4")).join(QString());
        const QString untailed = column(rundb, QStringLiteral(
            "SELECT COUNT(*) FROM customerinfo AS G WHERE CHAR_LENGTH(G.cust_phone) >= 4 AND NOT EXISTS "
            "(SELECT 1 FROM customer_phone_tail AS T WHERE T.customerid = G.customerid)")).join(QString());
        run(rundb, QStringLiteral("SET SESSION sql_mode = 'ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"));
        const QString listingWrong = column(rundb, QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT A.bookedid, (SELECT COUNT(*) FROM booked_details AS B WHERE B.bookedid = A.bookedid) "
            "* EXISTS (SELECT 1 FROM roomdetails AS C WHERE C.roomid = A.roomid) "
            "* EXISTS (SELECT 1 FROM customerinfo AS D WHERE D.customerid = A.cutomerid) AS shown FROM booked_info AS A) AS X "
            "LEFT JOIN stay_listing_exception AS E ON E.bookedid = X.bookedid "
            "WHERE NOT (COALESCE(E.shown, 1) <=> X.shown)")).join(QString());
        const QString listingKept = column(rundb, QStringLiteral("SELECT COUNT(*) FROM stay_listing_exception")).join(QString());

        // The second run, on the database as the first run and the desks left it.
        const auto before = snapshot(rundb, runDb);
        const ClientRun second = client(o, runDb, schemaFile, true);
        const auto after = snapshot(rundb, runDb);
        QStringList changed;
        for (const auto &[k, v] : after) {
            auto it = before.find(k);
            if (it == before.end() || it->second != v)
                changed << k;
        }
        for (const auto &[k, v] : before)
            if (!after.count(k))
                changed << k + QStringLiteral(" (gone)");
        if (!second.ok)
            std::fprintf(stderr, "second upgrade failed: %s\n", second.err.constData());

        // Steps: from the process list (what the server was doing at each moment), and the
        // client's own time of each statement.
        std::map<QString, double> stepMs;
        std::map<QString, double> stepFirst;
        QStringList order;
        const QList<Sample> &samples = shared.samples;
        for (int i = 0; i + 1 < samples.size(); ++i) {
            const Sample &s = samples[i];
            if (s.step.isEmpty() || s.t < upgradeStart || s.t > upgradeEnd)
                continue;
            if (!stepMs.count(s.step)) {
                order << s.step;
                stepFirst[s.step] = s.t - upgradeStart;
            }
            stepMs[s.step] += samples[i + 1].t - s.t;
        }
        std::map<QString, double> saveMax, readMax;
        std::map<QString, int> saveCount;
        for (const Action &a : shared.saves) {
            const QString st = stepDuring(samples, a.start, a.start + a.ms);
            saveMax[st] = qMax(saveMax[st], a.ms);
            ++saveCount[st];
        }
        for (const Action &a : shared.reads) {
            const QString st = stepDuring(samples, a.start, a.start + a.ms);
            readMax[st] = qMax(readMax[st], a.ms);
        }

        std::printf("\nupgrade of %s bookings (first run): %s in all%s\n", qPrintable(bookings), qPrintable(gb(first.ms)),
                    first.ok ? "" : "  FAILED");
        std::printf("\n%-30s %9s %10s %13s %13s\n", "step (from the process list)", "starts at", "takes", "longest save", "longest read");
        for (const QString &st : order) {
            if (stepMs[st] < 40)
                continue;
            std::printf("%-30s %9s %10s %13s %13s\n", qPrintable(st.left(30)), qPrintable(gb(stepFirst[st])), qPrintable(gb(stepMs[st])),
                        saveMax.count(st) ? qPrintable(gb(saveMax[st])) : "-", readMax.count(st) ? qPrintable(gb(readMax[st])) : "-");
        }
        std::printf("(steps under 40 ms not shown; a desk action is put down to the step the upgrade spent most of it in)\n");

        auto times = statementTimes(first.out);
        std::sort(times.begin(), times.end(), [](auto &a, auto &b) { return a.second > b.second; });
        std::printf("\nslowest statements of the first run (the client's own times):\n");
        for (int i = 0; i < qMin(8, int(times.size())); ++i)
            std::printf("  %10s  %s\n", qPrintable(gb(times[i].second)), qPrintable(times[i].first.left(110)));

        const DeskFigures sv = summarise(shared.saves, samples, upgradeStart);
        const DeskFigures rd = summarise(shared.reads, samples, upgradeStart);
        std::printf("\n%-22s %7s %7s %9s %10s %10s %10s  %s\n", "desk (every ~50 ms)", "actions", "failed", "not yet", "median",
                    "p95", "longest", "longest wait fell in");
        auto row = [&](const char *what, const DeskFigures &f) {
            std::printf("%-22s %7d %7d %9d %10s %10s %10s  %s (at +%s)\n", what, f.count, f.failed, f.notYet, qPrintable(gb(f.median)),
                        qPrintable(gb(f.p95)), qPrintable(gb(f.max)), qPrintable(f.maxStep.isEmpty() ? QStringLiteral("(no statement)") : f.maxStep),
                        qPrintable(gb(f.maxAt)));
            if (!f.firstError.isEmpty())
                std::printf("  first failure: %s\n", qPrintable(f.firstError.left(200)));
        };
        row("save (guest+booking+", sv);
        std::printf("  details+payment)\n");
        row("dashboard read", rd);
        std::printf("(\"not yet\": refused before the upgrade made the row key or the listing table the program reads)\n");
        // Saves held back for more than a second, by step.
        std::printf("\nsaves waiting over 1 s, by step:");
        std::map<QString, int> slow;
        for (const Action &a : shared.saves)
            if (a.ms > 1000)
                ++slow[stepDuring(samples, a.start, a.start + a.ms)];
        if (slow.empty())
            std::printf(" none");
        for (const auto &[st, n] : slow)
            std::printf("  %s: %d", qPrintable(st.isEmpty() ? QStringLiteral("(none)") : st), n);
        std::printf("\n\nLOCK=NONE for the row key, asked of the server: %s\n",
                    refusal.isEmpty() ? "accepted" : qPrintable(refusal.left(220)));

        std::printf("\nafter the first run: guests whose number has no tails: %s of %s; listing exceptions held %s, "
                    "wrong by a fresh count %s\n", qPrintable(untailed), qPrintable(guests), qPrintable(listingKept),
                    qPrintable(listingWrong));
        std::printf("\nsecond run: %s%s; %s\n", qPrintable(gb(second.ms)), second.ok ? "" : " FAILED",
                    changed.isEmpty() ? qPrintable(QStringLiteral("nothing changed (%1 tables: definition, rows and checksum; "
                                                                  "triggers; procedures)").arg(before.size() / 3))
                                      : qPrintable(QStringLiteral("CHANGED: ") + changed.join(QStringLiteral(", "))));
        auto times2 = statementTimes(second.out);
        std::sort(times2.begin(), times2.end(), [](auto &a, auto &b) { return a.second > b.second; });
        for (int i = 0; i < qMin(3, int(times2.size())); ++i)
            std::printf("  %10s  %s\n", qPrintable(gb(times2[i].second)), qPrintable(times2[i].first.left(110)));
        rundb.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rundb"));
    admin.close();
    return 0;
}

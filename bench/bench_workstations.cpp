// K front desks working on one hotel at once for T seconds: walk-ins, reservations, arrivals, rooms
// added and deleted, reservation changes and cancellations, moves, extensions, check-outs (paid and
// Corporate) and room board changes, in a seeded random mix, each desk a thread with its own
// connection. Prints the figures per kind of action and the invariant checker's verdict.
// Builds its own database on the test server (scripts/test.sh's, or VELMORA_TEST_DB_*); with
// --nodes the desks are spread over several servers of one cluster (ports on the same host), or,
// with --proxy, all connect through the cluster's proxy as a hotel's desks do; every node is
// checked at the end. With --kill-node the cluster loses that node at --kill-at seconds
// (scripts/cluster.sh kill) and starts it again at --start-at seconds, and the figures are also
// given per phase: before the loss, while the node is down, while it rejoins, and after.
//   bench_workstations [--desks K] [--seconds T] [--seed S] [--rooms N] [--nodes 3340,3341,3342]
//                      [--proxy 3343] [--kill-node N --kill-at S --start-at T [--full-transfer 1]]
// (--full-transfer 1: the node is started again with its state thrown away, so that it must be
// sent a full copy, as after a long absence.)
// Desks meet on the same stays (--same-stays P: P percent of the openings of a stored stay reach for
// the same few stays; the later desk is refused by the first one's hold), and --killed-desks N of
// the K desks are processes of their own (this program again, --child-desk) that are killed with
// SIGKILL in the middle of their work every --kill-every-ms (randomised around it) and started
// again at once, as a desk is after a power cut; holds expire after --hold-expiry seconds. The
// run then says how long the rooms of each killed desk stayed held before a live desk let them go.
// Exit status 0 when every node keeps every invariant after the run, the nodes agree and every
// stay a desk was told was stored is there.
#include "data/connection.h"
#include "data/sql.h"
#include "stay/holdstore.h"
#include "stay/invariants.h"
#include "support/testdb.h"
#include "support/workstations.h"
#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <numeric>
#include <random>
#include <thread>

namespace {

QString nodeString(const QString &database, const QString &port, bool desk = false)
{
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;PORT=%5;OPTION=3")
        .arg(TestDatabase::host(), database, desk ? TestDatabase::deskUser() : TestDatabase::user(),
             desk ? TestDatabase::deskPassword() : TestDatabase::password(), port);
}

// A node's connection for the checks: made anew when the node dropped it, and waiting until the
// node has applied everything committed anywhere before each read. Invalid when the node can not
// be reached, which is told apart from the node holding other data.
QSqlDatabase checker(int n, const QString &server)
{
    QSqlDatabase db;
    for (int attempt = 0; attempt < 20; ++attempt) {
        db = Connection::openSeparate(QStringLiteral("load_check_%1").arg(n), server);
        if (db.isValid() && db.isOpen() && Sql::exec(db, QStringLiteral("SET SESSION wsrep_sync_wait = 15")).ok)
            return db;
        QThread::msleep(500);
    }
    return QSqlDatabase();
}

// A desk that was killed: who it was in the holds, when it died, how many rooms its carts held
// then, and when the last of its holds (with its cart) was let go by a live desk.
struct KilledDesk {
    QString workstation;
    qint64 killedAt = 0;
    int rooms = 0;
    qint64 releasedAt = -1;
};

// The desks run as processes of their own, killed and started again. Each life of a slot is a new
// program run (a new desk in the holds: load_desk_<1000 + n>).
class KilledDesks {
public:
    KilledDesks(int deskCount, int everyMs, QStringList servers, QString program, quint32 seed)
        : deskCount(deskCount), everyMs(everyMs), servers(std::move(servers)), program(std::move(program)), rng(seed) {}
    // How long a killed desk's clerk may work on a stay between opening it and saving it, ms.
    int midWorkMs = 3000;

    // Runs until untilMs on the run's clock, then kills every desk still running.
    void run(const QElapsedTimer &clock, qint64 untilMs, QSqlDatabase watch)
    {
        runClock = clock;
        struct Life {
            QProcess *process = nullptr;
            QString workstation;
            qint64 dieAt = 0;
        };
        std::vector<Life> lives(deskCount);
        auto start = [&](int slot) {
            Life &l = lives[slot];
            const int n = 1000 + started++;
            l.workstation = QStringLiteral("load_desk_%1").arg(n);
            l.process = new QProcess;
            l.process->setProcessChannelMode(QProcess::ForwardedChannels);
            l.process->start(program, {QStringLiteral("--child-desk"), QString::number(n), QStringLiteral("--mid-work-ms"),
                                       QString::number(midWorkMs), QStringLiteral("--server"),
                                       servers[slot % servers.size()], QStringLiteral("--seconds"),
                                       QString::number(untilMs / 1000 + 30), QStringLiteral("--seed"), QString::number(rng())});
            l.process->waitForStarted(10000);
            l.dieAt = clock.elapsed() + std::uniform_int_distribution<int>(everyMs / 2, everyMs * 3 / 2)(rng);
        };
        auto kill = [&](int slot) {
            Life &l = lives[slot];
            ::kill(pid_t(l.process->processId()), SIGKILL);
            l.process->waitForFinished(10000);
            KilledDesk k;
            k.workstation = l.workstation;
            k.killedAt = clock.elapsed();
            k.rooms = int(Sql::count(watch, QStringLiteral(
                "SELECT COUNT(*) FROM booked_temp T JOIN stay_hold H ON H.booking_number = T.bookedid "
                "JOIN tbl_roomnofloorassign A ON A.roomassignid = T.raid WHERE H.workstation = ? AND A.status = '2' "
                "AND NOT EXISTS (SELECT 1 FROM booked_room R JOIN booked_info I ON I.booking_number = R.bookedid "
                "WHERE R.raid = T.raid AND I.bookingstatus IN ('0','4'))"),
                {k.workstation}));
            killed.push_back(k);
            delete l.process;
            l.process = nullptr;
        };
        auto watchReleases = [&] {
            for (KilledDesk &k : killed) {
                if (k.releasedAt >= 0)
                    continue;
                if (Sql::count(watch, QStringLiteral("SELECT COUNT(*) FROM stay_hold WHERE workstation = ?"), {k.workstation}) == 0)
                    k.releasedAt = clock.elapsed();
            }
        };
        for (int s = 0; s < deskCount; ++s)
            start(s);
        while (clock.elapsed() < untilMs) {
            for (int s = 0; s < deskCount; ++s) {
                if (clock.elapsed() >= lives[s].dieAt) {
                    kill(s);
                    start(s);
                }
            }
            watchReleases();
            QThread::msleep(200);
        }
        for (int s = 0; s < deskCount; ++s)
            kill(s);
        watchReleases();
    }

    // After the run the live desks have gone home: this one beats for them, as a desk left
    // running would, until the last killed desk's holds have expired and been let go (bounded:
    // the expiry and a little more).
    void finish(QSqlDatabase watch)
    {
        if (!watch.isOpen())
            return;
        HoldStore beat(watch, {HoldDesk::newToken(), QStringLiteral("load_watch"), QString()});
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < (HoldStore::expirySeconds() + 15) * 1000LL
               && std::any_of(killed.begin(), killed.end(), [](const KilledDesk &k) { return k.releasedAt < 0; })) {
            beat.releaseExpired(20);
            for (KilledDesk &k : killed) {
                if (k.releasedAt < 0
                    && Sql::count(watch, QStringLiteral("SELECT COUNT(*) FROM stay_hold WHERE workstation = ?"),
                                  {k.workstation}) == 0)
                    k.releasedAt = runClock.elapsed();
            }
            QThread::msleep(200);
        }
    }

    QString figures() const
    {
        QList<double> waits;
        int rooms = 0, holding = 0, never = 0;
        for (const KilledDesk &k : killed) {
            if (k.rooms == 0)
                continue;
            ++holding;
            rooms += k.rooms;
            if (k.releasedAt < 0)
                ++never;
            else
                waits << (k.releasedAt - k.killedAt) / 1000.0;
        }
        std::sort(waits.begin(), waits.end());
        const double mean = waits.isEmpty() ? 0 : std::accumulate(waits.begin(), waits.end(), 0.0) / waits.size();
        return QStringLiteral("desks killed: %1, %2 of them holding %3 rooms in their carts; rooms held by a dead desk "
                              "for %4 s on average, %5 s at most (hold expiry %6 s)%7\n")
            .arg(killed.size()).arg(holding).arg(rooms).arg(mean, 0, 'f', 1)
            .arg(waits.isEmpty() ? 0.0 : waits.last(), 0, 'f', 1).arg(HoldStore::expirySeconds())
            .arg(never ? QStringLiteral("; NEVER LET GO: %1").arg(never) : QString());
    }
    int neverReleased() const
    {
        return int(std::count_if(killed.begin(), killed.end(), [](const KilledDesk &k) { return k.releasedAt < 0; }));
    }

private:
    int deskCount, everyMs;
    QStringList servers;
    QString program;
    std::mt19937 rng;
    int started = 0;
    std::vector<KilledDesk> killed;
    QElapsedTimer runClock;
};

// What the node-loss schedule saw, in ms from the start of the run.
struct NodeLoss {
    int node = 0;
    qint64 killAt = -1, startAt = -1, syncedAt = -1;
    QString transfer, startOutput;
};

}

// One desk of its own (a killed desk's life): works until killed, or until its seconds are up.
int childDesk(const QStringList &args)
{
    Workstations::Options options;
    options.desks = 1;
    options.seconds = 60;
    options.sameStaysPercent = 30;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--child-desk")
            options.firstDeskIndex = args[i + 1].toInt();
        else if (args[i] == "--server")
            options.servers = {args[i + 1]};
        else if (args[i] == "--seconds")
            options.seconds = args[i + 1].toInt();
        else if (args[i] == "--seed")
            options.seed = args[i + 1].toUInt();
        else if (args[i] == "--mid-work-ms")
            options.midWorkMs = args[i + 1].toInt();
    }
    Workstations::run(options);
    return 0;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--child-desk"))
        return childDesk(app.arguments());
    Workstations::Options options;
    options.sameStaysPercent = 30;
    int killedDesks = 2, killEveryMs = 8000, midWorkMs = 3000;
    // Short enough that the desks killed during a run are let go within it.
    HoldStore::setExpirySeconds(10);
    options.desks = 8;
    options.seconds = 60;
    int rooms = 48;
    QStringList nodes;
    QString proxy;
    NodeLoss loss;
    int killAtS = 30, startAtS = 55;
    bool fullTransfer = false;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &k = args[i];
        const QString &v = args[i + 1];
        if (k == "--desks")
            options.desks = v.toInt();
        else if (k == "--seconds")
            options.seconds = v.toInt();
        else if (k == "--seed")
            options.seed = v.toUInt();
        else if (k == "--rooms")
            rooms = v.toInt();
        else if (k == "--nodes")
            nodes = v.split(',', Qt::SkipEmptyParts);
        else if (k == "--proxy")
            proxy = v;
        else if (k == "--kill-node")
            loss.node = v.toInt();
        else if (k == "--kill-at")
            killAtS = v.toInt();
        else if (k == "--start-at")
            startAtS = v.toInt();
        else if (k == "--full-transfer")
            fullTransfer = v.toInt() != 0;
        else if (k == "--same-stays")
            options.sameStaysPercent = v.toInt();
        else if (k == "--killed-desks")
            killedDesks = v.toInt();
        else if (k == "--kill-every-ms")
            killEveryMs = v.toInt();
        else if (k == "--mid-work-ms")
            midWorkMs = v.toInt();
        else if (k == "--hold-expiry")
            HoldStore::setExpirySeconds(v.toInt());
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(k));
            return 2;
        }
    }
    TestDatabase db(QStringLiteral("workstations"));
    if (!db.ok() || !db.reset(true)) {
        std::fprintf(stderr, "no test database: %s\n", qPrintable(db.error()));
        return 1;
    }
    if (loss.node > 0 && (nodes.size() < loss.node || killAtS >= startAtS || startAtS >= options.seconds)) {
        std::fprintf(stderr, "--kill-node needs --nodes naming it and 0 < --kill-at < --start-at < --seconds\n");
        return 2;
    }
    // On a hotel's older database (VELMORA_TEST_DATABASE=legacy) the history holds numbers drawn
    // twice, which the desks must draw past and the checker must take as they were.
    if (TestDatabase::legacy()
        && !db.runFile(TestDatabase::sourceDir() + QStringLiteral("/tests/fixtures/legacy_history.sql"))) {
        std::fprintf(stderr, "could not load the history: %s\n", qPrintable(db.error()));
        return 1;
    }
    QSqlDatabase check = db.admin();
    if (!Workstations::addRooms(check, rooms)) {
        std::fprintf(stderr, "could not add rooms\n");
        return 1;
    }
    QStringList nodeServers, deskServers;
    for (const QString &port : nodes) {
        nodeServers << nodeString(db.name(), port);
        deskServers << nodeString(db.name(), port, true);   // the desks work with a desk's rights
    }
    options.servers = proxy.isEmpty() ? deskServers : QStringList{nodeString(db.name(), proxy, true)};
    if (qEnvironmentVariableIsSet("VELMORA_LOAD_AUDIT")) {
        db.runSql(QStringLiteral(
            "CREATE TABLE audit (id BIGINT AUTO_INCREMENT PRIMARY KEY, at DATETIME(6), conn BIGINT, what VARCHAR(200));"
            "CREATE TRIGGER a1 AFTER UPDATE ON tbl_roomnofloorassign FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('room ', NEW.roomassignid, ' ', OLD.status, '->', NEW.status));"
            "CREATE TRIGGER a2 AFTER INSERT ON booked_temp FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('cart+ ', NEW.bookedid, ' key ', NEW.booktempid, ' room ', NEW.raid));"
            "CREATE TRIGGER a3 AFTER DELETE ON booked_temp FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('cart- ', OLD.bookedid, ' key ', OLD.booktempid, ' room ', OLD.raid));"
            "CREATE TRIGGER a4 AFTER UPDATE ON booked_temp FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('cart~ ', NEW.bookedid, ' key ', NEW.booktempid, ' room ', OLD.raid, '->', NEW.raid));"
            "CREATE TRIGGER a5 AFTER UPDATE ON booked_room FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('line~ ', NEW.bookedid, ' key ', NEW.booktempid, ' room ', OLD.raid, '->', NEW.raid));"
            "CREATE TRIGGER a6 AFTER INSERT ON booked_room FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('line+ ', NEW.bookedid, ' key ', NEW.booktempid, ' room ', NEW.raid));"
            "CREATE TRIGGER a7 AFTER DELETE ON booked_room FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('line- ', OLD.bookedid, ' key ', OLD.booktempid, ' room ', OLD.raid));"
            "CREATE TRIGGER a8 AFTER UPDATE ON booked_info FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('stay ', NEW.booking_number, ' ', OLD.bookingstatus, '->', NEW.bookingstatus, ' ', NEW.coments));"
            "CREATE TRIGGER a9 AFTER INSERT ON booked_info FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('stay+ ', NEW.booking_number, ' id ', NEW.bookedid));"
            "CREATE TRIGGER a10 AFTER DELETE ON booked_info FOR EACH ROW INSERT INTO audit (at, conn, what) "
            "VALUES (NOW(6), CONNECTION_ID(), CONCAT('stay- ', OLD.booking_number, ' id ', OLD.bookedid));"));
    }
    bool ok = false;
    const Invariants::Baseline baseline = Invariants::snapshot(check, &ok);
    if (!ok) {
        std::fprintf(stderr, "could not read the baseline\n");
        return 1;
    }
    std::printf("%d desks, %d s, seed %u, %d rooms, %s%s\n", options.desks, options.seconds, options.seed,
                32 + rooms, nodes.isEmpty() ? "one server" : qPrintable(QStringLiteral("nodes ") + nodes.join(',')),
                proxy.isEmpty() ? "" : qPrintable(QStringLiteral(", desks through the proxy on ") + proxy));
    if (loss.node > 0)
        std::printf("node %d (port %s) killed at %d s and started again at %d s\n", loss.node,
                    qPrintable(nodes[loss.node - 1]), killAtS, startAtS);
    std::fflush(stdout);
    // The schema was made on the first node; every node must have applied it before its desks start.
    for (int n = 0; n < nodeServers.size(); ++n) {
        QSqlDatabase node = checker(n, nodeServers[n]);
        Sql::count(node, QStringLiteral("SELECT COUNT(*) FROM booking_number_claim"));
    }
    if (loss.node > 0) {
        const QString script = TestDatabase::sourceDir() + QStringLiteral("/scripts/cluster.sh");
        options.beside = [&, script, fullTransfer](const QElapsedTimer &clock) {
            auto waitUntil = [&](qint64 ms) {
                while (clock.elapsed() < ms)
                    QThread::msleep(20);
            };
            waitUntil(qint64(killAtS) * 1000);
            loss.killAt = clock.elapsed();
            QProcess kill;
            kill.start(script, {QStringLiteral("kill"), QString::number(loss.node)});
            kill.waitForFinished(10000);
            waitUntil(qint64(startAtS) * 1000);
            loss.startAt = clock.elapsed();
            QProcess start;
            start.setProcessChannelMode(QProcess::MergedChannels);
            QStringList args = {QStringLiteral("start-node"), QString::number(loss.node)};
            if (fullTransfer)
                args << QStringLiteral("full");
            start.start(script, args);
            start.waitForFinished(300000);
            loss.syncedAt = clock.elapsed();
            loss.startOutput = QString::fromLocal8Bit(start.readAll()).trimmed();
            loss.transfer = loss.startOutput.section(QStringLiteral("transfer "), 1).section('\n', 0, 0).trimmed();
        };
    }
    // The killed desks: killedDesks of the K desks run as processes of their own.
    if (killedDesks < 0 || killedDesks >= options.desks) {
        std::fprintf(stderr, "--killed-desks must leave at least one desk that is not killed\n");
        return 2;
    }
    const QStringList childServers = !options.servers.isEmpty()
        ? options.servers : QStringList{nodeString(db.name(), TestDatabase::port(), true)};
    KilledDesks killedRun(killedDesks, killEveryMs, childServers, app.applicationFilePath(), options.seed * 31u + 7u);
    killedRun.midWorkMs = midWorkMs;
    if (killedDesks > 0) {
        options.desks -= killedDesks;
        // The killed desks' program runs take their expiry from here.
        qputenv("VELMORA_HOLD_EXPIRY_SECONDS", QByteArray::number(HoldStore::expirySeconds()));
        std::printf("%d of the desks killed (SIGKILL) and started again about every %.1f s; holds expire after %d s; "
                    "%d%% of the openings reach for the same stays\n", killedDesks, killEveryMs / 1000.0,
                    HoldStore::expirySeconds(), options.sameStaysPercent);
        std::fflush(stdout);
        const auto nodeLoss = options.beside;
        const qint64 untilMs = qint64(options.seconds) * 1000;
        const QString watchServer = childServers.first();
        options.beside = [&killedRun, nodeLoss, untilMs, watchServer](const QElapsedTimer &clock) {
            std::thread killer([&] {
                {
                    QSqlDatabase watch = Connection::openSeparate(QStringLiteral("load_killed_watch"), watchServer);
                    killedRun.run(clock, untilMs, watch);
                    watch.close();
                }
                QSqlDatabase::removeDatabase(QStringLiteral("load_killed_watch"));
            });
            if (nodeLoss)
                nodeLoss(clock);
            killer.join();
        };
    }
    const Workstations::Report report = Workstations::run(options);
    if (killedDesks > 0) {
        // A connection of its own, as a desk's (through the proxy on a cluster): the node the
        // checks use may be the one that was lost.
        {
            QSqlDatabase watch = Connection::openSeparate(QStringLiteral("load_killed_finish"), childServers.first());
            killedRun.finish(watch);
            watch.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("load_killed_finish"));
    }
    std::printf("%s", qPrintable(report.table()));
    std::printf("stored stays reached for while another desk had them open (refused by its hold): %d\n",
                report.heldElsewhere);
    if (killedDesks > 0)
        std::printf("%s", qPrintable(killedRun.figures()));
    const qint64 endMs = qint64(report.seconds * 1000);
    if (loss.node > 0) {
        std::printf("%s\n", qPrintable(loss.startOutput));
        const QVector<Workstations::Phase> phases = {
            {QStringLiteral("before the loss"), 0, loss.killAt},
            {QStringLiteral("node down"), loss.killAt, loss.startAt},
            {QStringLiteral("node rejoining"), loss.startAt, loss.syncedAt},
            {QStringLiteral("after it is back"), loss.syncedAt, endMs + 1}};
        std::printf("%s", qPrintable(report.phaseTable(phases)));
        qint64 at = 0;
        const qint64 before = report.longestStall(1000, loss.killAt);
        const qint64 stall = report.longestStall(loss.killAt, std::min(endMs, loss.killAt + 20000), &at);
        const qint64 rejoin = report.longestStall(loss.startAt, std::min(endMs, loss.syncedAt + 5000));
        std::printf("longest time without a completed action: %.1f s after the kill (from %.1f s), %.1f s around the "
                    "rejoin, %.1f s before the kill\n",
                    stall / 1000.0, at / 1000.0, rejoin / 1000.0, before / 1000.0);
        std::printf("node %d rejoined: synced %.1f s after its start, transfer %s\n", loss.node,
                    (loss.syncedAt - loss.startAt) / 1000.0, qPrintable(loss.transfer.isEmpty() ? QStringLiteral("unknown") : loss.transfer));
    }
    // Every node is checked: each must keep every invariant and hold the same data (the same row
    // count and checksum of every table the desks write). A node that can not be reached is told
    // as such, not as holding other data.
    QVector<Invariants::Violation> violations;
    bool nodesAgree = true;
    int unreachable = 0, missing = 0;
    QStringList servers = nodeServers;
    if (servers.isEmpty())
        servers << QString();
    const QStringList tables = {QStringLiteral("booked_info"), QStringLiteral("booked_details"),
                                QStringLiteral("booked_room"), QStringLiteral("booked_temp"),
                                QStringLiteral("tbl_roomnofloorassign"), QStringLiteral("tbl_guestpayments"),
                                QStringLiteral("ledger_posting"), QStringLiteral("tbl_openingbalance")};
    QStringList first;
    int failedStored = 0;
    for (int n = 0; n < servers.size(); ++n) {
        const QString label = nodes.isEmpty() ? QStringLiteral("server") : QStringLiteral("node ") + nodes[n];
        QSqlDatabase node = nodes.isEmpty() ? check : checker(n, servers[n]);
        if (!node.isValid() || !node.isOpen()) {
            std::printf("%s: UNREACHABLE\n", qPrintable(label));
            ++unreachable;
            continue;
        }
        const QVector<Invariants::Violation> found = Invariants::check(node, baseline);
        // The stays the desks were told were stored, and what became of those whose save failed.
        QSet<QString> stored;
        const SqlRows numbers = Sql::select(node, QStringLiteral("SELECT booking_number FROM booked_info"));
        for (int i = 0; i < numbers.size(); ++i)
            stored.insert(numbers.text(i, "booking_number"));
        int gone = 0;
        QStringList goneNumbers;
        for (const QString &bookNo : report.savedNewStays) {
            if (!stored.contains(bookNo)) {
                ++gone;
                goneNumbers << bookNo;
            }
        }
        if (!goneNumbers.isEmpty())
            std::printf("%s: told stored but not there: %s\n", qPrintable(label), qPrintable(goneNumbers.join(' ')));
        failedStored = 0;
        for (const QString &bookNo : report.failedNewStays)
            failedStored += stored.contains(bookNo) ? 1 : 0;
        missing += gone;
        QStringList sums;
        if (!nodes.isEmpty()) {
            for (const QString &t : tables)
                sums << Sql::scalar(node, QStringLiteral("SELECT COUNT(*) FROM ") + t).toString() + '/'
                            + Sql::select(node, QStringLiteral("CHECKSUM TABLE ") + t).text(QStringLiteral("Checksum"));
            if (first.isEmpty())
                first = sums;
            else if (sums != first)
                nodesAgree = false;
        }
        std::printf("%s: %d invariant violations, %d of %d stays told stored missing%s%s\n", qPrintable(label),
                    int(found.size()), gone, int(report.savedNewStays.size()), sums.isEmpty() ? "" : ", tables ",
                    qPrintable(sums.join(' ')));
        if (violations.isEmpty())
            violations = found;
    }
    if (!nodes.isEmpty())
        std::printf("the nodes %s\n", unreachable ? "COULD NOT ALL BE REACHED" : nodesAgree ? "agree" : "DISAGREE");
    std::printf("new stays whose save failed: %d (%d of them stored whole, the rest not at all)\n",
                int(report.failedNewStays.size()), failedStored);
    std::printf("stays closed at the end: %s; invariant violations: %d; stays told stored but missing: %d\n",
                report.cleanupsLeft == 0 ? "all" : qPrintable(QString::number(report.cleanupsLeft) + " left open"),
                int(violations.size()), missing);
    if (!violations.isEmpty())
        std::printf("%s\n", qPrintable(Invariants::describe(violations)));
    if (!nodes.isEmpty())
        check = checker(0, nodeServers[0]);
    if (qEnvironmentVariableIsSet("VELMORA_LOAD_HISTORY")) {
        for (const Invariants::Violation &v : violations) {
            if (v.text.startsWith(QLatin1String("room line without booking"))) {
                const QString bookNo = v.text.section(QStringLiteral("names booking "), 1).trimmed();
                const SqlRows audit = Sql::select(check, QStringLiteral(
                    "SELECT A.at, A.conn, A.what FROM audit A WHERE A.what LIKE CONCAT('%', ?, '%') ORDER BY A.id"), {bookNo});
                for (int i = 0; i < audit.size(); ++i)
                    std::printf("    %s c%s %s\n", qPrintable(audit.text(i, "at")), qPrintable(audit.text(i, "conn")),
                                qPrintable(audit.text(i, "what")));
                continue;
            }
            const QString raid = v.text.section(QStringLiteral("(id "), 1).section(')', 0, 0);
            const SqlRows rows = Sql::select(check, QStringLiteral(
                "SELECT R.bookedid, R.booktempid, I.bookingstatus, I.coments, I.total_room FROM booked_room R "
                "LEFT JOIN booked_info I ON I.booking_number = R.bookedid WHERE R.raid = ? ORDER BY R.booktempid"), {raid});
            const SqlRows audit = Sql::select(check, QStringLiteral(
                "SELECT A.at, A.conn, A.what FROM audit A WHERE A.what LIKE CONCAT('%room ', ?, ' %') OR A.what LIKE CONCAT('%room ', ?) "
                "OR A.what LIKE CONCAT('%->', ?) ORDER BY A.id DESC LIMIT 14"), {raid, raid, raid});
            for (int i = audit.size() - 1; i >= 0; --i)
                std::printf("    %s c%s %s\n", qPrintable(audit.text(i, "at")), qPrintable(audit.text(i, "conn")),
                            qPrintable(audit.text(i, "what")));
            for (int i = 0; i < rows.size(); ++i)
                std::printf("  id %s: line %s of %s status %s rooms %s (%s)\n", qPrintable(raid), qPrintable(rows.text(i, "booktempid")),
                            qPrintable(rows.text(i, "bookedid")), qPrintable(rows.text(i, "bookingstatus")),
                            qPrintable(rows.text(i, "total_room")), qPrintable(rows.text(i, "coments")));
        }
    }
    if (qEnvironmentVariableIsSet("VELMORA_LOAD_KEEP")) {
        std::printf("database %s kept for a look; press Enter to drop it\n", qPrintable(db.name()));
        std::fflush(stdout);
        std::getchar();
    }
    return violations.isEmpty() && report.cleanupsLeft == 0 && nodesAgree && unreachable == 0 && missing == 0
                   && killedRun.neverReleased() == 0
        ? 0 : 1;
}

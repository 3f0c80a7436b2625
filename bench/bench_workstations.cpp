// K front desks working on one hotel at once for T seconds: walk-ins, reservations, arrivals, rooms
// added and deleted, reservation changes and cancellations, moves, extensions, check-outs (paid and
// Corporate) and room board changes, in a seeded random mix, each desk a thread with its own
// connection. Prints the figures per kind of action and the invariant checker's verdict.
// Builds its own database on the test server (scripts/test.sh's, or VELMORA_TEST_DB_*); with
// --nodes the desks are spread over several servers of one cluster (ports on the same host).
//   bench_workstations [--desks K] [--seconds T] [--seed S] [--rooms N] [--nodes 3340,3341,3342]
// Exit status 0 when the database keeps every invariant after the run.
#include "data/connection.h"
#include "data/sql.h"
#include "stay/invariants.h"
#include "support/testdb.h"
#include "support/workstations.h"
#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Workstations::Options options;
    options.desks = 8;
    options.seconds = 60;
    int rooms = 48;
    QStringList nodes;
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
    for (const QString &port : nodes) {
        options.servers << QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;PORT=%5;OPTION=3")
                               .arg(TestDatabase::host(), db.name(), TestDatabase::user(), TestDatabase::password(), port);
    }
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
    std::printf("%d desks, %d s, seed %u, %d rooms, %s\n", options.desks, options.seconds, options.seed,
                32 + rooms, nodes.isEmpty() ? "one server" : qPrintable(QStringLiteral("nodes ") + nodes.join(',')));
    std::fflush(stdout);
    // The schema was made on the first node; every node must have applied it before its desks start.
    for (int n = 0; n < options.servers.size(); ++n) {
        QSqlDatabase node = Connection::openSeparate(QStringLiteral("load_node_%1").arg(n), options.servers[n]);
        Sql::exec(node, QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
        Sql::count(node, QStringLiteral("SELECT COUNT(*) FROM booking_number_claim"));
        node.close();
    }
    const Workstations::Report report = Workstations::run(options);
    std::printf("%s", qPrintable(report.table()));
    // On a cluster the check waits until its node has applied everything committed anywhere.
    if (!nodes.isEmpty())
        Sql::exec(check, QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
    const QVector<Invariants::Violation> violations = Invariants::check(check, baseline);
    // Every node must hold the same data: the same checksum of every table the desks write.
    bool nodesAgree = true;
    if (!nodes.isEmpty()) {
        const QStringList tables = {QStringLiteral("booked_info"), QStringLiteral("booked_details"),
                                    QStringLiteral("booked_room"), QStringLiteral("booked_temp"),
                                    QStringLiteral("tbl_roomnofloorassign"), QStringLiteral("tbl_guestpayments"),
                                    QStringLiteral("ledger_posting"), QStringLiteral("tbl_openingbalance")};
        QStringList first;
        for (int n = 0; n < options.servers.size(); ++n) {
            QSqlDatabase node = Connection::openSeparate(QStringLiteral("load_node_%1").arg(n), options.servers[n]);
            Sql::exec(node, QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
            QStringList sums;
            for (const QString &t : tables)
                sums << Sql::scalar(node, QStringLiteral("SELECT COUNT(*) FROM ") + t).toString() + '/'
                            + Sql::select(node, QStringLiteral("CHECKSUM TABLE ") + t).text(QStringLiteral("Checksum"));
            std::printf("node %s: %s\n", qPrintable(nodes[n]), qPrintable(sums.join(' ')));
            if (n == 0)
                first = sums;
            else if (sums != first)
                nodesAgree = false;
            node.close();
        }
        std::printf("the nodes %s\n", nodesAgree ? "agree" : "DISAGREE");
    }
    std::printf("stays closed at the end: %s; invariant violations: %d\n",
                report.cleanupsLeft == 0 ? "all" : qPrintable(QString::number(report.cleanupsLeft) + " left open"),
                int(violations.size()));
    if (!violations.isEmpty())
        std::printf("%s\n", qPrintable(Invariants::describe(violations)));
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
    if (qEnvironmentVariableIsSet("VELMORA_LOAD_KEEP") && !violations.isEmpty()) {
        std::printf("database %s kept for a look; press Enter to drop it\n", qPrintable(db.name()));
        std::fflush(stdout);
        std::getchar();
    }
    return violations.isEmpty() && report.cleanupsLeft == 0 && nodesAgree ? 0 : 1;
}

// Every save and change of a stay on a big hotel database: times each operation the stay screen
// calls (median and p95 over many runs) and counts the statements it sends to the server.
// Builds its own database on the test server (scripts/test.sh's, or VELMORA_TEST_DB_*).
//   bench_saves [bookings] [runs]
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/staychanges.h"
#include "stay/staysaves.h"
#include "support/bighotel.h"
#include "support/testdb.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// One entry per timed call. Each call appends to both lists, so index i of ms and of statements
// describe the same call.
struct Samples {
    QList<double> ms;
    QList<qint64> statements;
};

// Reads the server's per-session Questions counter, or 0 when no status row comes back. The
// difference between two reads counts the statements sent on this connection in between.
qint64 questions(QSqlDatabase db)
{
    const SqlRows r = Sql::select(db, QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
    return r.isEmpty() ? 0 : r.value(0, QStringLiteral("Value")).toLongLong();
}

// Nearest rank on a sorted copy: the index is p*(n-1) rounded, capped at n-1. With 40 samples,
// p=0.95 gives 0.95*39+0.5=37.55, so index 37, the 38th smallest. p=1.0 gives the largest, and an
// empty list gives 0.
double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[qMin(v.size() - 1, int(p * (v.size() - 1) + 0.5))];
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument reads as 0 through atoi.
    const int bookings = argc > 1 ? atoi(argv[1]) : 300000;
    const int runs = argc > 2 ? atoi(argv[2]) : 40;
    Dialogs::Recorder quiet;
    TestDatabase db(QStringLiteral("bench_saves"));
    if (!db.ok()) {
        std::fprintf(stderr, "no test database: %s\n", qPrintable(db.error()));
        return 1;
    }
    QElapsedTimer fill;
    fill.start();
    // 1,000 rooms, all ready; a history of checked-out stays with their details, lines and
    // payments (invoice numbers have six digits: the history leaves the last 100,000 free for the
    // runs, as a million stays would have used the whole series up); the ledger accounts.
    // Filled in bulk without the schema's triggers; the schema is run again afterwards.
    BigHotel::dropTriggers(db.admin());
    // The %1 in seq_1_to_%1 is replaced by the booking count. Each historic stay points at a room
    // number between 1001 and 2000 and a guest between 1 and 100,000, so every reference made here
    // exists.
    db.runSql(QStringLiteral(
        "INSERT INTO roomdetails(roomid,roomtype,capacity,rate) VALUES (1,'Standard',2,450000),(2,'Superior',2,600000),"
        "(3,'Deluxe',3,850000),(4,'Family Suite',4,1350000);"
        "INSERT INTO tbl_roomnofloorassign(roomassignid,roomid,roomno,status) SELECT seq, 1 + seq % 4, 1000 + seq, '1' "
        "  FROM seq_1_to_1000;"
        "INSERT INTO payment_method VALUES (1,'Cash Payment'),(2,'Bank Transfer'),(3,'Corporate');"
        "INSERT INTO acc_coa VALUES ('1020101','Cash In Hand','Cash & Cash Equivalent'),('30301','Room Revenue','Revenue');"
        "INSERT INTO tbl_openingbalance(headcode,current_balance) VALUES ('1020101',0),('30301',0);"
        "INSERT INTO customerinfo(customernumber,firstname,lastname,cust_phone,pass,signupdate) "
        "  SELECT LPAD(seq, 7, '0'), CONCAT('Guest', seq), 'Family', CONCAT('0812', LPAD(seq, 8, '0')), MD5(seq), "
        "         '2024-01-01' FROM seq_1_to_100000;"
        "INSERT INTO booked_info(booking_number,date_time,roomid,nuofpeople,children,total_room,room_no,roomrate,total_price,"
        "  paid_amount,full_guest_name,coments,checkindate,checkoutdate,cutomerid,bookingstatus,isSeen) "
        "  SELECT LPAD(seq, 8, '0'), '2025-01-01 10:00:00', 1 + seq % 4, '2', '0', '1', 1000 + 1 + seq % 1000, '900000', "
        "         '900000', '900000', CONCAT('Guest', seq % 100000), 'Check Out From Ayu', "
        "         '2025-01-01 14:00:00' + INTERVAL (seq % 700) DAY, '2025-01-03 12:00:00' + INTERVAL (seq % 700) DAY, "
        "         1 + seq % 100000, '5', '0' FROM seq_1_to_%1;"
        "INSERT INTO booked_details(bookedid,extracheckin,extracheckout,payment_method,advance_amount) "
        "  SELECT bookedid, checkindate, checkoutdate, 'Cash Payment', paid_amount FROM booked_info;"
        "INSERT INTO booked_room(booktempid,bookedid,raid,checkin,checkout,roomid,idbreak,room_no,nuofpeople,Child,price_room,"
        "  total_price) SELECT bookedid, booking_number, 1 + bookedid % 1000, checkindate, checkoutdate, roomid, '0', room_no, "
        "  '2', '0', '450000', total_price FROM booked_info;"
        "INSERT INTO tbl_guestpayments(bookedid,invoice,paydate,paymenttype,paymentamount,details) "
        "  SELECT bookedid, LPAD(bookedid, 6, '0'), checkoutdate, 'Cash Payment', '900000', 'Cash' FROM booked_info "
        "  WHERE bookedid < 900000;"
        "ANALYZE TABLE booked_info, booked_details, booked_room, customerinfo, tbl_guestpayments;").arg(bookings));
    // Runs after the bulk inserts, so the restored triggers do not fire on the history rows.
    db.runFile(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql"));
    std::printf("filled %d bookings, 100,000 guests and 1,000 rooms in %.1f s\n", bookings, fill.nsecsElapsed() / 1e9);

    // Every measured call goes through this second connection c, so the Questions counter sees
    // only the benchmark's own statements.
    if (!Connection::OpenConnection2())
        return 1;
    QSqlDatabase c = Connection::db2();
    std::map<std::string, Samples> samples;
    // The report's print order. Each name must match a label passed to timed exactly, or its row
    // stays empty and is skipped.
    const QStringList order = {"reservation", "walk-in check-in", "arrival of a reservation", "reservation: line changed",
                               "reservation update", "cancellation", "move: line moved", "move saved",
                               "extension: line extended", "extension saved", "check-out"};
    // Times one call and counts the statements it sent. A failed call is reported on stderr but
    // its time and count are still recorded, so failures take part in the percentiles.
    auto timed = [&](const QString &what, const std::function<bool()> &work) {
        const qint64 before = questions(c);
        QElapsedTimer t;
        t.start();
        const bool ok = work();
        const double ms = t.nsecsElapsed() / 1e6;
        // The status query itself is one question.
        const qint64 sent = questions(c) - before - 1;
        if (!ok)
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(what), qPrintable(Sql::lastError().text()));
        samples[what.toStdString()].ms << ms;
        samples[what.toStdString()].statements << sent;
    };
    // Each cart line and each moved or changed line takes a fresh room, so runs never collide on a
    // room. Each iteration uses five rooms, so nextRoom is 1+5i at the start of iteration i. The
    // loop therefore stops after at most 198 iterations, with room numbers up to 1990, inside the
    // 1001–2000 range filled above.
    int nextRoom = 1;
    // A two-night line from 12 to 14 December 2026 at 450,000 a night. The room id cycles 1 to 4
    // with the same formula as the fill, and the line is stored in the cart before it is returned.
    auto line = [&](const QString &bookNo) {
        CartLine l;
        const int raid = nextRoom++;
        l.bookNo = bookNo;
        l.raid = QString::number(raid);
        l.checkin = QDateTime(QDate(2026, 12, 12), QTime(14, 0));
        l.checkout = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
        l.roomId = QString::number(1 + raid % 4);
        l.idBreak = QStringLiteral("0");
        l.roomNo = QString::number(1000 + raid);
        l.adults = QStringLiteral("2");
        l.children = QStringLiteral("0");
        l.priceRoom = QStringLiteral("450000");
        l.totalPrice = QStringLiteral("900000");
        CartStore(c).addLine(l, CartStore::Hold::EveryCartRoom);
        return l;
    };
    // The form's total and paid equal the line's 900,000 (two nights at 450,000). Customer 77 is
    // one of the filled guests.
    auto form = [&](const QString &bookNo) {
        StayForm f;
        f.bookNo = bookNo;
        f.customerId = QStringLiteral("77");
        f.guestName = QStringLiteral("Guest77");
        f.arrival = QDateTime(QDate(2026, 12, 12), QTime(14, 0));
        f.departure = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
        f.total = f.paid = QStringLiteral("900000");
        f.discount = QStringLiteral("0");
        f.paymentType = QStringLiteral("Cash Payment");
        f.headCode = QStringLiteral("1020101");
        f.seen = QStringLiteral("0");
        f.days = QStringLiteral("2");
        f.userName = QStringLiteral("Ayu");
        f.now = QDateTime::currentDateTime();
        return f;
    };
    // The changed line keeps the arrival, moves departure to 15 December and totals 1,350,000 for
    // three nights. Its target row is chosen by key.
    auto change = [&](const QString &bookNo, qint64 key, int raid) {
        LineChange ch;
        ch.bookNo = bookNo;
        ch.key = key;
        ch.raid = QString::number(raid);
        ch.roomNo = QString::number(1000 + raid);
        ch.roomId = QString::number(1 + raid % 4);
        ch.idBreak = QStringLiteral("0");
        ch.adults = QStringLiteral("2");
        ch.children = QStringLiteral("0");
        ch.priceRoom = QStringLiteral("450000");
        ch.total = QStringLiteral("1350000");
        ch.checkin = QDateTime(QDate(2026, 12, 12), QTime(14, 0));
        ch.checkout = QDateTime(QDate(2026, 12, 15), QTime(12, 0));
        return ch;
    };
    // The lowest booktempid among the stay's booked_room rows is the line that moves, extensions
    // and changes act on. With no row, MIN is NULL and the key reads as 0.
    auto keyOf = [&](const QString &bookNo) {
        return Sql::scalar(c, QStringLiteral("SELECT MIN(booktempid) FROM booked_room WHERE bookedid = ?"), {bookNo})
            .toLongLong();
    };

    for (int i = 0; i < runs && nextRoom < 990; ++i) {
        // A reservation that arrives, moves, extends and leaves.
        const QString stay = BookingNumbers::next(c);
        line(stay);
        timed("reservation", [&] { return StaySaves(c).saveReservation(form(stay)).saved(); });
        // Calls between the timed steps run outside timed, so their time and statements are not
        // counted in any sample.
        CartStore(c).copyStoredLines(stay);
        timed("arrival of a reservation", [&] { return StaySaves(c).saveBookedCheckIn(form(stay)).saved(); });
        CartStore(c).copyStoredLines(stay);
        // Taken once and used by both the move and the extension, so the extension acts on the
        // line that was just moved.
        const int moveTo = nextRoom++;
        timed("move: line moved", [&] {
            return StayChanges(c).moveStayLine(change(stay, keyOf(stay), moveTo)).kind == LineOutcome::Kind::Done;
        });
        timed("move saved", [&] { return StayChanges(c).saveMove(stay).saved(); });
        CartStore(c).copyStoredLines(stay);
        timed("extension: line extended", [&] {
            return StayChanges(c).extendLine(change(stay, keyOf(stay), moveTo)).kind == LineOutcome::Kind::Done;
        });
        // The extension's form must carry the new departure of 15 December to match the extended
        // line.
        timed("extension saved", [&] {
            StayForm f = form(stay);
            f.departure = QDateTime(QDate(2026, 12, 15), QTime(12, 0));
            return StayChanges(c).saveExtension(f).saved();
        });
        CartStore(c).copyStoredLines(stay);
        timed("check-out", [&] { return StayChanges(c).checkOut(form(stay)).saved(); });

        // A walk-in.
        const QString walkIn = BookingNumbers::next(c);
        line(walkIn);
        timed("walk-in check-in", [&] { return StaySaves(c).saveDirectCheckIn(form(walkIn)).saved(); });

        // A reservation changed, then cancelled.
        const QString changed = BookingNumbers::next(c);
        line(changed);
        // An untimed setup save: only the change, update and cancellation of this reservation are
        // measured.
        StaySaves(c).saveReservation(form(changed));
        CartStore(c).copyStoredLines(changed);
        const int other = nextRoom++;
        timed("reservation: line changed", [&] {
            return StayChanges(c).changeReservationLine(change(changed, keyOf(changed), other)).kind
                == LineOutcome::Kind::Done;
        });
        timed("reservation update", [&] { return StayChanges(c).saveReservationUpdate(form(changed)).saved(); });
        timed("cancellation", [&] { return StayChanges(c).cancelReservation(changed, QStringLiteral("Ayu")).saved(); });
    }

    std::printf("\n%-28s %9s %9s %9s %11s\n", "operation", "median", "p95", "max", "statements");
    for (const QString &what : order) {
        const Samples &s = samples[what.toStdString()];
        if (s.ms.isEmpty())
            continue;
        // The statement count shown is the middle of a sorted copy. With 40 samples that is index
        // 20. The list is never empty here, because the ms check above skipped empty entries.
        QList<qint64> st = s.statements;
        std::sort(st.begin(), st.end());
        std::printf("%-28s %7.2f ms %6.2f ms %6.2f ms %11lld\n", qPrintable(what), percentile(s.ms, 0.5),
                    percentile(s.ms, 0.95), percentile(s.ms, 1.0), st[st.size() / 2]);
    }
    // The run count comes from the reservation samples. It can be lower than the runs asked for
    // when the rooms run out.
    std::printf("(%d runs each, %d bookings; statements counted by the server, BEGIN and COMMIT included)\n",
                int(samples["reservation"].ms.size()), bookings);
    return 0;
}

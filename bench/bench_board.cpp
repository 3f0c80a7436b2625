// The room status board on a big hotel: 1,000 rooms of eight types in every status, with a year of
// stays behind them. Builds its own database on the test server (scripts/test.sh's, or
// VELMORA_TEST_DB_*), drives the real board offscreen and prints:
//  - opening from the navigation bar and refreshing: median and 95th percentile, each including
//    a full repaint of the list;
//  - how many statements the server ran for one opening and one refresh (the count of rooms must
//    not show in it);
//  - scrolling the whole list a step at a time: paint time per step, median, p95 and worst;
//  - how many widgets the board holds (the rooms are items of one view, not widgets).
//   bench_board [rooms] [runs] [stays]
#include "app/captions.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_statusroom.h"
#include "stay/vl_booking.h"
#include "support/bighotel.h"
#include "support/testdb.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Figures {
    double median = 0, p95 = 0, worst = 0;
};

Figures figures(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Figures f;
    f.median = ms[ms.size() / 2];
    f.p95 = ms[std::min<qsizetype>(ms.size() - 1, qsizetype(ms.size() * 0.95))];
    f.worst = ms.last();
    return f;
}

QList<double> timed(int runs, const std::function<void()> &work)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
    }
    return ms;
}

// Statements the server has run so far (all sessions; the admin connection's own reading is
// taken off).
qint64 statements(TestDatabase &db)
{
    QSqlQuery q(db.admin());
    q.exec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'"));
    return q.next() ? q.value(1).toLongLong() : -1;
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rooms = argc > 1 ? atoi(argv[1]) : 1000;
    const int runs = argc > 2 ? atoi(argv[2]) : 40;
    const int stays = argc > 3 ? atoi(argv[3]) : 40000;
    Dialogs::Recorder dialogs;
    TestDatabase db(QStringLiteral("bench_board"));
    if (!db.ok()) {
        std::fprintf(stderr, "no test database: %s\n", qPrintable(db.error()));
        return 1;
    }
    QElapsedTimer fill;
    fill.start();
    // Eight types; rooms numbered by floor (10 floors of rooms/10); a mix of statuses as a full
    // hotel has them; past stays (40,000 unless told) with their room lines, the newest 1,000 of
    // them reservations and stays in the house.
    // Filled in bulk without the schema's triggers; the schema is run again afterwards.
    BigHotel::dropTriggers(db.admin());
    db.runSql(QStringLiteral(
        "INSERT INTO dekstopupdate (versi) VALUES ('02');"
        "INSERT INTO roomdetails(roomid,roomtype,capacity,rate) VALUES (1,'Standard',2,450000),(2,'Superior',2,600000),"
        "(3,'Deluxe',3,850000),(4,'Family Suite',4,1350000),(5,'Junior Suite',2,1500000),(6,'Executive',2,1800000),"
        "(7,'Presidential',4,5000000),(8,'Accessible',2,500000);"
        "INSERT INTO tbl_roomnofloorassign(roomid,roomno,status) "
        "  SELECT 1 + seq % 8, CONCAT(1 + (seq - 1) DIV %2, LPAD(1 + (seq - 1) MOD %2, 3, '0')), "
        "         ELT(1 + (seq * 7) % 10, '1','1','1','4','4','4','2','2','3','5') FROM seq_1_to_%1;"
        "INSERT INTO customerinfo(customernumber,firstname,cust_phone) SELECT LPAD(seq,7,'0'), CONCAT('Mr Guest', seq), "
        "  CONCAT('0812', LPAD(seq, 8, '0')) FROM seq_1_to_5000;"
        "INSERT INTO booked_info(booking_number,room_no,checkindate,checkoutdate,cutomerid,bookingstatus) "
        "  SELECT LPAD(seq, 8, '0'), CONCAT(1 + seq % 10, LPAD(1 + seq % 100, 3, '0')), "
        "         '2025-01-01 14:00:00' + INTERVAL (seq % 365) DAY, '2025-01-03 12:00:00' + INTERVAL (seq % 365) DAY, "
        "         1 + seq % 5000, IF(seq > %3 - 1000, IF(seq % 2 = 0, '0', '4'), '5') FROM seq_1_to_%3;"
        "INSERT INTO booked_room(bookedid,raid,roomid,idbreak,room_no,booking_number) "
        "  SELECT booking_number, 1 + bookedid % %1, '1', '0', room_no, booking_number FROM booked_info;"
        "ANALYZE TABLE tbl_roomnofloorassign, booked_info, booked_room;")
                  .arg(rooms).arg(std::max(1, rooms / 10)).arg(stays));
    db.runFile(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql"));
    std::printf("filled %d rooms and %d stays in %.1f s\n", rooms, stays, fill.nsecsElapsed() / 1e9);

    Velmora w;
    w.resize(1366, 768);
    w.show();
    w.vlHeader->show();
    w.vlHeader->setEnabled(true);
    w.bringToFront(w.vlDashboard);
    QApplication::processEvents();
    VL_StatusRoom *s = w.vlStatusRoom;

    auto openFromBar = [&] {
        w.vlHeader->enableBar();
        w.vlHeader->B_Status_Click();
        s->lvwData->viewport()->repaint();
    };
    openFromBar();   // connections made, caches warm
    const qint64 before = statements(db);
    openFromBar();
    const qint64 openStatements = statements(db) - before - 1;
    const qint64 beforeRefresh = statements(db);
    s->B_Ref_Click();
    s->lvwData->viewport()->repaint();
    const qint64 refreshStatements = statements(db) - beforeRefresh - 1;

    const Figures open = figures(timed(runs, openFromBar));
    const Figures refresh = figures(timed(runs, [&] {
        s->B_Ref_Click();
        s->lvwData->viewport()->repaint();
    }));
    std::printf("rooms listed: %d of %d (counters: total %s, ready %s, checked in %s)\n", s->model->rowCount(), rooms,
                qPrintable(s->L_Total->text()), qPrintable(s->L_Ready->text()), qPrintable(s->L_Checkin->text()));
    std::printf("open from the bar   median %7.2f ms   p95 %7.2f ms   (%lld statements)\n", open.median, open.p95,
                openStatements);
    std::printf("refresh             median %7.2f ms   p95 %7.2f ms   (%lld statements)\n", refresh.median, refresh.p95,
                refreshStatements);

    // Scrolling: the whole list, a wheel step at a time, each step painted.
    QScrollBar *bar = s->lvwData->verticalScrollBar();
    QList<double> steps;
    for (int pass = 0; pass < 3; ++pass) {
        bar->setValue(0);
        while (bar->value() < bar->maximum()) {
            QElapsedTimer t;
            t.start();
            bar->setValue(bar->value() + 3 * bar->singleStep());
            s->lvwData->viewport()->repaint();
            steps << t.nsecsElapsed() / 1e6;
        }
    }
    const Figures scroll = figures(steps);
    const auto slow = std::count_if(steps.begin(), steps.end(), [](double ms) { return ms > 16.7; });
    std::printf("scroll step paint   median %7.2f ms   p95 %7.2f ms   worst %7.2f ms   (%lld steps, %lld over 16.7 ms)\n",
                scroll.median, scroll.p95, scroll.worst, qlonglong(steps.size()), qlonglong(slow));

    // A room picked for the stay screen: the board opened over a walk-in, limited to one type.
    w.setMode(Caption::DirectCheckIn);
    const Figures pick = figures(timed(runs, [&] {
        w.setMode(Caption::DirectCheckIn);
        w.vlBooking->Buka_StatusRoom(w.caption());
        s->lvwData->viewport()->repaint();
    }));
    std::printf("open for a pick     median %7.2f ms   p95 %7.2f ms\n", pick.median, pick.p95);
    std::printf("widgets on the board: %lld (one list view; rooms are model rows)\n",
                qlonglong(s->findChildren<QWidget *>().size()));
    if (!dialogs.shown.isEmpty())
        std::printf("messages shown: %s\n", qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
    return 0;
}

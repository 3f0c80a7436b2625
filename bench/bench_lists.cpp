// The lists and look-ups on a big hotel database: 300,000 bookings, 100,000 guests.
// Builds its own database on the test server (scripts/test.sh's, or VELMORA_TEST_DB_*), fills
// it, then times each statement the screens run. Prints the median of several runs.
//   bench_lists [bookings] [guests]
#include "data/dialogs.h"
#include "app/velmora.h"
#include "data/connection.h"
#include "data/pagedlist.h"
#include "data/sql.h"
#include "lists/vl_dashboard.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "support/testdb.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <functional>

static double medianMs(int runs, const std::function<void()> &work)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int bookings = argc > 1 ? atoi(argv[1]) : 300000;
    const int guests = argc > 2 ? atoi(argv[2]) : 100000;
    Dialogs::Recorder dialogs;
    TestDatabase db(QStringLiteral("bench_lists"));
    if (!db.ok()) {
        std::fprintf(stderr, "no test database: %s\n", qPrintable(db.error()));
        return 1;
    }

    QElapsedTimer fill;
    fill.start();
    // Rooms: 4 types, 400 rooms. Guests and bookings from MariaDB's sequence tables.
    db.runSql(QStringLiteral(
        "INSERT INTO roomdetails(roomid,roomtype,capacity,rate) VALUES (1,'Standard',2,450000),(2,'Superior',2,600000),"
        "(3,'Deluxe',3,850000),(4,'Family Suite',4,1350000);"
        "INSERT INTO tbl_roomnofloorassign(roomid,roomno,status) SELECT 1 + seq % 4, 100 + seq, '1' FROM seq_1_to_400;"
        "INSERT INTO customerinfo(customernumber,firstname,lastname,cust_phone,pass,signupdate) "
        "  SELECT LPAD(seq, 7, '0') , CONCAT(ELT(1 + seq % 4, 'Mr ','Ms ','Mrs ','Dr '), 'Guest', seq), 'Family', "
        "         CONCAT('0812', LPAD(seq, 8, '0')), MD5(seq), '2024-01-01' FROM seq_1_to_%1;"
        "INSERT INTO booked_info(booking_number,date_time,roomid,nuofpeople,children,total_room,room_no,roomrate,total_price,"
        "  paid_amount,full_guest_name,coments,checkindate,checkoutdate,cutomerid,bookingstatus,isSeen) "
        "  SELECT LPAD(seq, 8, '0'), '2025-01-01 10:00:00', 1 + seq % 4, '2', '0', '1', 100 + seq % 400, '900000', '900000', "
        "         IF(seq % 97 = 0, '0', '900000'), CONCAT('Mr Guest', seq % %2), 'Check Out From Ayu', "
        "         '2025-01-01 14:00:00' + INTERVAL (seq % 700) DAY, '2025-01-03 12:00:00' + INTERVAL (seq % 700) DAY, "
        "         1 + seq % %2, CASE WHEN seq % 400 = 0 THEN '4' WHEN seq % 150 = 0 THEN '0' ELSE '5' END, '1' "
        "  FROM seq_1_to_%3;"
        "INSERT INTO booked_details(bookedid,extracheckin,extracheckout,payment_method,advance_amount) "
        "  SELECT bookedid, checkindate, checkoutdate, 'Cash Payment', paid_amount FROM booked_info;"
        "INSERT INTO booked_room(bookedid,raid,checkin,checkout,roomid,idbreak,room_no,nuofpeople,Child,price_room,total_price) "
        "  SELECT booking_number, 1 + bookedid % 400, checkindate, checkoutdate, roomid, '0', room_no, '2', '0', '450000', "
        "         total_price FROM booked_info;"
        "ANALYZE TABLE booked_info, booked_details, booked_room, customerinfo;")
                  .arg(guests).arg(guests).arg(bookings));
    std::printf("filled %d bookings and %d guests in %.1f s\n", bookings, guests, fill.nsecsElapsed() / 1e9);

    Connection::OpenConnection1();
    Connection::OpenConnection2();
    QSqlDatabase c2 = Connection::db2();
    QTableWidget grid;
    QLabel label;
    QLineEdit search;
    const int runs = 7;

    struct Row {
        const char *what;
        double ms;
    };
    QList<Row> rows;
    for (auto [name, spec] : {std::pair{"dashboard", PagedListSpec::dashboard()},
                              std::pair{"booking list", PagedListSpec::bookingList()},
                              std::pair{"pending payments", PagedListSpec::pending()}}) {
        PagedList list(spec, &grid, &label, &search);
        rows << Row{qstrdup(qPrintable(QStringLiteral("%1: count + first page").arg(name))),
                    medianMs(runs, [&] { list.PageNo = 1; list.Panggil_CheckinAll(); })};
        rows << Row{qstrdup(qPrintable(QStringLiteral("%1: last page").arg(name))),
                    medianMs(runs, [&] { list.PageNo = qMax(1, list.PageCount); list.Panggil_CheckinAll(); })};
        search.setText(QStringLiteral("Guest77"));
        rows << Row{qstrdup(qPrintable(QStringLiteral("%1: search by name").arg(name))),
                    medianMs(runs, [&] { list.PageNo = 1; list.Panggil_CariCheckin(); })};
        search.setText(QStringLiteral("00001200"));
        rows << Row{qstrdup(qPrintable(QStringLiteral("%1: search by booking number").arg(name))),
                    medianMs(runs, [&] { list.PageNo = 1; list.Panggil_CariCheckin(); })};
    }
    rows << Row{"dashboard: five counters", medianMs(runs, [&] {
                    for (const char *sql : {"SELECT COUNT(*) FROM booked_info WHERE bookingstatus ='0' AND checkindate >= '2025-06-01' AND checkindate < '2025-06-02'",
                                            "SELECT COUNT(*) FROM booked_info WHERE bookingstatus ='0'",
                                            "SELECT COUNT(*) FROM booked_info WHERE bookingstatus ='3'",
                                            "SELECT COUNT(*) FROM booked_info WHERE bookingstatus ='4'",
                                            "SELECT COUNT(*) FROM booked_info WHERE bookingstatus ='5' And paid_amount = '0' "})
                        Sql::count(c2, QString::fromLatin1(sql));
                })};
    rows << Row{"guest search as you type (phone contains)", medianMs(runs, [&] {
                    Sql::select(Connection::db1(), QStringLiteral("select customerid, firstname, cust_phone  from customerinfo "
                                                                 "where cust_phone like ? ORDER BY customerid ASC"),
                                {QStringLiteral("%77123%")});
                })};
    rows << Row{"guest by mobile number", medianMs(runs, [&] {
                    Sql::select(Connection::db1(), QStringLiteral("select * from customerinfo where cust_phone = ?"),
                                {QStringLiteral("081200077123")});
                })};
    rows << Row{"next booking number (claimed)", medianMs(runs, [&] { BookingNumbers::next(c2); })};
    rows << Row{"next cart line key", medianMs(runs, [&] { CartStore(c2).drawKey(QStringLiteral("99999999")); })};

    for (const Row &r : rows)
        std::printf("%-48s %8.2f ms\n", r.what, r.ms);
    for (const QString &m : dialogs.texts())
        std::printf("message: %s\n", qPrintable(m));
    return 0;
}

/*
 * Fills a MariaDB hotel database with a repeatable data set of a chosen size for benchmarks.
 * BigHotelShape turns a booking count into the sizes of the booking classes and into a tag that
 * names the shape. fillStatements turns a shape into an ordered list of INSERT ... SELECT
 * statements over the sequence engine, and fill runs them. fill first calls dropTriggers, then
 * strips the secondary indexes of the five large tables, runs the statements in order on one
 * connection, restores the indexes and analyzes the tables. Later inserts read rows written by
 * earlier ones, so the statement order matters.
 */
#include "support/bighotel.h"
#include <QSqlError>
#include <QSqlQuery>

// Every figure below is computed by the server from the row number (seq) of MariaDB's sequence
// engine, so the data is the same on every run and a million rows go in with one statement.

int BigHotelShape::reservations() const { return qMax(1, qMin(bookings / 10, 3 * rooms)); }
// In-house stays use at most 80 % of the rooms, because fillStatements puts in-house stay j in
// room j and marks rooms 1..nIn as taken. With 400 rooms the cap is 320.
int BigHotelShape::inHouse() const { return qMax(1, qMin(bookings / 10, rooms * 8 / 10)); }
// Pending bills are a hundredth of the bookings, at least 1 and capped at 300. With 1,000,000
// bookings this gives min(10000, 300) = 300.
int BigHotelShape::pending() const { return qMax(1, qMin(bookings / 100, 300)); }

// Integer division rounds the counts down to thousands. 1,000,000 bookings, 200,000 guests, 400
// rooms and Realistic give "1000k_200k_400_real". Worst with worstStatus "5" ends in "worst5".
QString BigHotelShape::tag() const
{
    return QStringLiteral("%1k_%2k_%3_%4")
        .arg(bookings / 1000)
        .arg(guests / 1000)
        .arg(rooms)
        .arg(kind == Realistic ? QStringLiteral("real") : QStringLiteral("worst") + worstStatus);
}

namespace {

// Quotes the date as a yyyy-MM-dd SQL string, which the statements combine with INTERVAL
// arithmetic and CONCAT.
QString dateLit(const QDate &d) { return QStringLiteral("'") + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'"); }

}

// Builds the statements for one shape. The first statement only sets session options, so they hold
// for the later inserts only while all of them run on the same connection.
QStringList BigHotel::fillStatements(const BigHotelShape &s)
{
    // R is at least 4 so each of the four room types gets a room. G is at least 1 because the
    // booking insert picks its guest modulo G.
    const int B = s.bookings, G = qMax(1, s.guests), R = qMax(4, s.rooms);
    const int nRes = s.reservations(), nIn = s.inHouse(), nPend = s.pending();
    // With 1,000,000 bookings and 400 rooms: nRes = 1200 and nIn = 320, so H = 998,480 history
    // rows are numbered 1..H. In-house rows follow them and reservations come last.
    const int H = qMax(0, B - nRes - nIn);                       // history: checked out or cancelled
    // 400 rooms give 150 arrivals a day. Stays last 1 + seq % 3 nights, two on average, so about
    // 300 rooms are filled.
    const int perDay = qMax(1, R * 3 / 8);                       // arrivals a day at ~75 % occupancy
    // The pending rows are the history rows i with (H - i) divisible by pendStep and fewer than
    // nPend steps back, which are the most recent ones. With H = 998,480 and nPend = 300, H /
    // nPend = 3328 is capped to 97, so i = H, H - 97, and so on.
    const int pendStep = qMax(1, qMin(97, H / qMax(1, nPend)));  // pending bills among recent history
    const QString today = dateLit(s.today);
    QStringList sql;
    sql << QStringLiteral("SET SESSION unique_checks = 0, foreign_key_checks = 0");

    sql << QStringLiteral(
        "INSERT INTO `user` (email, password, firstname, lastname, is_admin) VALUES "
        "('admin@velmora.test', MD5('admin123'), 'Ayu', 'Pratiwi', '1'), "
        "('desk@velmora.test', MD5('desk123'), 'Budi', 'Santoso', '0')");
    sql << QStringLiteral("INSERT INTO dekstopupdate (versi) VALUES ('01'), ('02')");
    sql << QStringLiteral("INSERT INTO setting (checkintime, checkouttime) VALUES ('14:00:00', '12:00:00')");
    // The room ids and rates here must stay in the same order as the ELT rate lists in the booking
    // insert, which price each room by its type.
    sql << QStringLiteral(
        "INSERT INTO roomdetails (roomid, roomtype, capacity, rate) VALUES (1, 'Standard', 2, 450000), "
        "(2, 'Superior', 2, 600000), (3, 'Deluxe', 3, 850000), (4, 'Family Suite', 4, 1350000)");
    sql << QStringLiteral(
        "INSERT INTO break_price (idbreak, namapaket, harga) VALUES (1, 'Continental Breakfast', '75000'), "
        "(2, 'Indonesian Breakfast', '90000'), (3, 'Full Buffet Breakfast', '150000')");
    sql << QStringLiteral(
        "INSERT INTO payment_method (payment_method_id, payment_method) VALUES (1, 'Cash Payment'), "
        "(2, 'Bank Transfer'), (3, 'Corporate'), (4, 'Credit Card')");
    sql << QStringLiteral(
        "INSERT INTO acc_coa (HeadCode, HeadName, PHeadName) VALUES "
        "('1020101', 'Cash In Hand', 'Cash & Cash Equivalent'), ('1020102', 'Petty Cash', 'Cash & Cash Equivalent'), "
        "('1020201', 'Bank Central Asia', 'Cash At Bank'), ('1020202', 'Bank Mandiri', 'Cash At Bank'), "
        "('1020203', 'Bank Negara Indonesia', 'Cash At Bank'), ('30301', 'Room Revenue', 'Revenue')");
    sql << QStringLiteral(
        "INSERT INTO tbl_openingbalance (headcode, current_balance) VALUES ('1020101', 25000000), "
        "('1020102', 2000000), ('1020201', 150000000), ('1020202', 90000000), ('1020203', 60000000), ('30301', 0)");

    // Rooms: fifty to a floor, the four types in turn; the first rooms hold the stays in the house.
    sql << QStringLiteral(
        "INSERT INTO tbl_roomnofloorassign (roomassignid, roomid, roomno, status) "
        "SELECT seq, 1 + (seq - 1) % 4, CONCAT(1 + (seq - 1) DIV 50, LPAD(1 + (seq - 1) % 50, 2, '0')), "
        "       CASE WHEN seq <= %2 THEN '4' WHEN seq % 101 = 0 THEN '5' WHEN seq % 17 = 0 THEN '3' "
        "            WHEN seq % 13 = 0 THEN '2' ELSE '1' END "
        "FROM seq_1_to_%1")
               .arg(R)
               .arg(s.kind == BigHotelShape::Realistic ? nIn : 0);
    // Reads back the rooms just inserted, giving one card per room number, so it must follow the
    // room insert.
    sql << QStringLiteral(
        "INSERT INTO card_checkin (roomno, card_id, code_card) SELECT roomno, UPPER(MD5(roomno)), '' "
        "FROM tbl_roomnofloorassign");

    // Guests: a title, one of a few hundred first names, a last name and a mobile number of
    // twelve digits that no other guest has (a permutation of the row number).
    sql << QStringLiteral(
        "INSERT INTO customerinfo (customerid, customernumber, firstname, lastname, pitype, pid, cust_phone, pass, "
        "                          signupdate, balance) "
        "SELECT seq, IF(seq < 10000, LPAD(seq, 4, '0'), seq), "
        "       CONCAT(ELT(1 + seq % 5, 'Mr', 'Ms', 'Mrs', 'Dr', 'Engineer'), ' ', "
        "              ELT(1 + (seq DIV 5) % 24, 'Andi', 'Sari', 'Clara', 'Rahmat', 'John', 'Putu', 'Dewi', 'Budi', "
        "                  'Citra', 'Eko', 'Fitri', 'Gita', 'Hendra', 'Indah', 'Joko', 'Kartika', 'Lina', 'Made', "
        "                  'Nina', 'Oscar', 'Prita', 'Rina', 'Tono', 'Wulan'), "
        "              ELT(1 + (seq DIV 120) % 8, '', 'a', 'i', 'o', 'ra', 'na', 'ti', 'wan')), "
        "       ELT(1 + (seq DIV 7) % 12, 'Wijaya', 'Lestari', 'Hutapea', 'Hidayat', 'Miller', 'Adnyana', 'Anggraini', "
        "           'Santoso', 'Kusuma', 'Siregar', 'Nugroho', 'Tan'), "
        "       IF(seq % 9 = 0, 'Passport', 'KTP'), LPAD(seq * 31, 16, '3171'), "
        "       @p := CONCAT('08', 1 + seq % 9, LPAD((seq * 7654321) % 1000000000, 9, '0')), MD5(@p), "
        "       DATE_FORMAT(%2 - INTERVAL ((%1 - seq) DIV 50) DAY, '%Y-%m-%d'), 0 "
        "FROM seq_1_to_%1")
               .arg(G)
               .arg(today);

    // Bookings, oldest first. cls: 0 history, 1 in the house, 2 reservation; j counts within the class.
    const QString status = s.kind == BigHotelShape::Worst
        ? QStringLiteral("'") + s.worstStatus + QStringLiteral("'")
        : QStringLiteral(
              "CASE WHEN cls = 2 THEN '0' WHEN cls = 1 THEN '4' WHEN pend THEN '5' "
              "WHEN i % 33 = 0 THEN '2' WHEN i % 211 = 0 THEN '3' ELSE '5' END");
    // Three derived tables nest here. The innermost splits seq 1..B into history, in-house and
    // reservation rows, with j counting within each class. The middle one picks room r and the
    // arrival time. The outer one adds the second room, r mod R + 1, and the rates and totals.
    // With perDay 150, the last history row i = H arrives 1 + nights days before today and leaves
    // yesterday at 12:00. Reservation j arrives (j - 1) * 60 DIV nRes days ahead, so 1200
    // reservations span days 0 to 59. STRAIGHT_JOIN keeps the derived rows as the driving table,
    // and each row takes guest 1 + (i * 48271) mod G.
    sql << QStringLiteral(
        "INSERT INTO booked_info (bookedid, booking_number, date_time, roomid, nuofpeople, children, total_room, room_no, "
        "                         roomrate, total_price, paid_amount, full_guest_name, coments, checkindate, checkoutdate, "
        "                         cutomerid, bookingstatus, isSeen) "
        "SELECT STRAIGHT_JOIN i, LPAD(i, 8, '0'), IF(cls = 2, cin - INTERVAL (i % 20) DAY, cin), "
        "       IF(two, CONCAT(t1, ',', t2), t1), IF(two, '2,2', '2'), IF(two, '0,0', IF(i % 7 = 0, '1', '0')), "
        "       IF(two, '2', '1'), IF(two, CONCAT(rn1, ',', rn2), rn1), "
        "       IF(two, CONCAT(p1 * nights, ',', p2 * nights), p1 * nights), "
        "       total, IF(cls = 2 OR pend OR (cls = 0 AND i % 33 = 0), '0', total), "
        "       CONCAT(c.firstname, ' ', c.lastname), "
        "       CASE WHEN cls = 2 THEN 'Booking From Budi' WHEN cls = 1 THEN 'Check In From Ayu' "
        "            WHEN i % 33 = 0 AND NOT pend THEN 'Canceled From Ayu' ELSE 'Check Out From Ayu' END, "
        "       cin, cout, c.customerid, %6, '1' "
        "FROM (SELECT i, cls, j, pend, r, two, nights, 1 + (r - 1) % 4 AS t1, 1 + r % %4 % 4 AS t2, "
        "             CONCAT(1 + (r - 1) DIV 50, LPAD(1 + (r - 1) % 50, 2, '0')) AS rn1, "
        "             CONCAT(1 + (r % %4) DIV 50, LPAD(1 + (r % %4) % 50, 2, '0')) AS rn2, "
        "             ELT(1 + (r - 1) % 4, 450000, 600000, 850000, 1350000) AS p1, "
        "             ELT(1 + r % %4 % 4, 450000, 600000, 850000, 1350000) AS p2, "
        "             (ELT(1 + (r - 1) % 4, 450000, 600000, 850000, 1350000) "
        "              + IF(two, ELT(1 + r % %4 % 4, 450000, 600000, 850000, 1350000), 0)) * nights AS total, "
        "             cin, "
        "             CASE WHEN cls = 1 AND j % 97 = 0 THEN CONCAT(%5, ' 00:00:00') - INTERVAL 1 MINUTE "
        "                  ELSE cin + INTERVAL nights DAY - INTERVAL 2 HOUR END AS cout "
        "      FROM (SELECT i, cls, j, pend, two, nights, "
        "                   IF(cls = 1, j, 1 + (i * 7) % %4) AS r, "
        "                   CASE WHEN cls = 0 THEN CONCAT(%5 - INTERVAL (1 + (%1 - i) DIV %2 + nights) DAY, ' 14:00:00') "
        "                        WHEN cls = 1 THEN CONCAT(%5 - INTERVAL (IF(j % 97 = 0, 2, j % 3)) DAY, ' 14:00:00') "
        "                        ELSE CONCAT(%5 + INTERVAL ((j - 1) * 60 DIV %3) DAY, ' 14:00:00') END AS cin "
        "            FROM (SELECT seq AS i, "
        "                         CASE WHEN seq > %1 + %7 THEN 2 WHEN seq > %1 THEN 1 ELSE 0 END AS cls, "
        "                         CASE WHEN seq > %1 + %7 THEN seq - %1 - %7 WHEN seq > %1 THEN seq - %1 ELSE seq END AS j, "
        "                         seq <= %1 AND (%1 - seq) % %8 = 0 AND (%1 - seq) DIV %8 < %9 AS pend, "
        "                         seq % 20 = 0 AS two, 1 + seq % 3 AS nights "
        "                  FROM seq_1_to_%10) a) b) x "
        "JOIN customerinfo AS c ON c.customerid = 1 + (i * 48271) % %11")
               .arg(H)            // %1
               .arg(perDay)       // %2
               .arg(nRes)         // %3
               .arg(R)            // %4
               .arg(today)        // %5
               .arg(status)       // %6
               .arg(nIn)          // %7
               .arg(pendStep)     // %8
               .arg(nPend)        // %9
               .arg(B)            // %10
               .arg(G);           // %11

    // Reads booked_info, so it runs after the booking insert. A booking with status '5' and
    // nothing paid, which under the Realistic status are the pending rows, is billed to Corporate.
    // Other bookings go by bookedid to Bank Transfer or Cash Payment.
    sql << QStringLiteral(
        "INSERT INTO booked_details (bookedid, extracheckin, extracheckout, discountamount, payment_method, "
        "                            advance_amount, advance_remarks, remarks, booked_from) "
        "SELECT bookedid, checkindate, checkoutdate, '0', "
        "       CASE WHEN paid_amount = '0' AND bookingstatus = '5' THEN 'Corporate' "
        "            WHEN bookedid % 3 = 0 THEN 'Bank Transfer' ELSE 'Cash Payment' END, "
        "       paid_amount, '', '', IF(bookedid % 4 = 0, '0', '1') "
        "FROM booked_info");
    // One room line per room of the booking: the first room, and the second of two-room bookings.
    for (int part = 1; part <= 2; ++part) {
        // The nested SUBSTRING_INDEX takes the part-th item of a comma list. For room_no
        // '101,102', part 1 gives '101' and part 2 gives '102'. A one-room booking yields its only
        // item in part 1, and the WHERE limits part 2 to two-room bookings. The room number joins
        // back to tbl_roomnofloorassign for its id and type, and the matching roomrate item
        // becomes the line total.
        sql << QStringLiteral(
            "INSERT INTO booked_room (bookedid, raid, checkin, checkout, roomid, idbreak, room_no, nuofpeople, Child, "
            "                         price_room, price_break, total_price, booking_number) "
            "SELECT A.booking_number, R.roomassignid, A.date_time, A.checkoutdate, R.roomid, '0', R.roomno, '2', '0', "
            "       T.rate, '', SUBSTRING_INDEX(SUBSTRING_INDEX(A.roomrate, ',', %1), ',', -1), A.booking_number "
            "FROM booked_info AS A "
            "JOIN tbl_roomnofloorassign AS R ON R.roomno = SUBSTRING_INDEX(SUBSTRING_INDEX(A.room_no, ',', %1), ',', -1) "
            "JOIN roomdetails AS T ON T.roomid = R.roomid "
            "%2")
                   .arg(part)
                   .arg(part == 1 ? QString() : QStringLiteral("WHERE A.total_room = '2'"));
    }
    // A payment for every paid booking (six-digit invoice numbers while they last).
    sql << QStringLiteral(
        "INSERT INTO tbl_guestpayments (bookedid, invoice, paydate, paymenttype, paymentamount, details, book_type) "
        "SELECT bookedid, LPAD(bookedid, 6, '0'), checkindate, 'Cash Payment', paid_amount, 'Cash', '0' "
        "FROM booked_info WHERE paid_amount <> '0' AND bookedid < 1000000");
    return sql;
}

namespace {
// Runs one statement. On failure it writes the driver's error text and the first 300 characters of
// the statement to error, when error is given.
bool exec(QSqlDatabase db, const QString &statement, QString *error)
{
    QSqlQuery q(db);
    // Only needed when the statement returns rows, as ANALYZE TABLE does. Forward-only lets the
    // driver drop each row once it has been read.
    q.setForwardOnly(true);
    if (!q.exec(statement)) {
        if (error)
            *error = q.lastError().text() + QStringLiteral("\n") + statement.left(300);
        return false;
    }
    // Reads every returned row, so no result is left pending on the connection before the next
    // statement.
    while (q.next()) {
    }
    return true;
}
}

// Removes every trigger in the current schema, then empties velmora_schema. It stops at the first
// failing statement and leaves that statement's error text in error.
bool BigHotel::dropTriggers(QSqlDatabase db, QString *error)
{
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SELECT trigger_name FROM information_schema.triggers WHERE trigger_schema = DATABASE()"))) {
        if (error)
            *error = names.lastError().text();
        return false;
    }
    // The trigger names are all read before the first DROP, so the names query is finished before
    // the connection runs other statements.
    QStringList all;
    while (names.next())
        all << names.value(0).toString();
    for (const QString &name : all) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("DROP TRIGGER IF EXISTS `") + name + QLatin1Char('`'))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    // Without the triggers the stays listed other than once go uncounted: the schema's next run
    // counts them again only on a database it takes for one not yet upgraded.
    QSqlQuery level(db);
    if (!level.exec(QStringLiteral("DELETE FROM velmora_schema"))) {
        if (error)
            *error = level.lastError().text();
        return false;
    }
    return true;
}

// Fills the database for the given shape. It returns false with error set at the first failing
// step, and any indexes already dropped by then stay dropped.
bool BigHotel::fill(QSqlDatabase db, const BigHotelShape &shape, QString *error)
{
    if (!dropTriggers(db, error))
        return false;
    // The big tables lose their secondary indexes while they fill and get them back afterwards:
    // one sorted build per index instead of a million scattered inserts into each.
    const QStringList big = {QStringLiteral("customerinfo"), QStringLiteral("booked_info"),
                             QStringLiteral("booked_details"), QStringLiteral("booked_room"),
                             QStringLiteral("tbl_guestpayments")};
    // Holds one list of index definitions per table, in the same order as big, so the loop at the
    // end can restore each table's own indexes by position.
    QList<QStringList> keys;
    for (const QString &table : big) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SHOW CREATE TABLE ") + table) || !q.next()) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
        QStringList definitions, drops;
        // Column 1 of SHOW CREATE TABLE is the CREATE statement, with one column or key per line.
        // The trailing comma is cut so the line can follow ADD as it stands later.
        for (QString line : q.value(1).toString().split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (line.endsWith(QLatin1Char(',')))
                line.chop(1);
            // Only secondary and unique keys are taken. Lines beginning with PRIMARY KEY do not
            // match, so primary keys stay in place while the table fills.
            if (line.startsWith(QLatin1String("KEY ")) || line.startsWith(QLatin1String("UNIQUE KEY "))) {
                definitions << line;
                // The index name is the text between the first two backticks. For "KEY `idx_a`
                // (`x`)" this builds DROP INDEX `idx_a`.
                drops << QStringLiteral("DROP INDEX ") + line.section(QLatin1Char('`'), 1, 1).prepend(QLatin1Char('`')) + QLatin1Char('`');
            }
        }
        keys << definitions;
        // All of a table's indexes go in one ALTER TABLE, and a table with no secondary keys needs
        // no ALTER at all.
        if (!drops.isEmpty() && !exec(db, QStringLiteral("ALTER TABLE ") + table + QLatin1Char(' ') + drops.join(QStringLiteral(", ")), error))
            return false;
    }
    // The statements run in list order because later inserts read tables that earlier ones fill.
    for (const QString &statement : fillStatements(shape)) {
        if (!exec(db, statement, error))
            return false;
    }
    // Each saved definition goes back as ADD <definition>, one ALTER TABLE per table, and tables
    // that had none are skipped.
    for (int i = 0; i < big.size(); ++i) {
        if (keys[i].isEmpty())
            continue;
        QStringList adds;
        for (const QString &k : keys[i])
            adds << QStringLiteral("ADD ") + k;
        if (!exec(db, QStringLiteral("ALTER TABLE ") + big[i] + QLatin1Char(' ') + adds.join(QStringLiteral(", ")), error))
            return false;
    }
    // Refreshes index statistics after the bulk load, so later queries are planned on the new row
    // counts. The exec helper reads the rows ANALYZE returns.
    return exec(db, QStringLiteral("ANALYZE TABLE booked_info, booked_details, booked_room, customerinfo, "
                                   "tbl_guestpayments, tbl_roomnofloorassign"), error);
}

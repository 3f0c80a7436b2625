// The statements behind the three stay lists and their counters against the statements they
// replaced: on a fixture with missing and doubled joined rows, two-room bookings, titles,
// wildcards and several pages, every count and every page (rows, columns, order) is the same.
// Also: the lists read only their own stays (not the hotel's history), and db/schema.sql brings
// an existing database up to date without touching its rows.
#include "data/connection.h"
#include "lists/listqueries.h"
#include "data/sql.h"
#include "support/testdb.h"
#include <QSqlRecord>
#include <QTest>

namespace Before {
// The statements as they were, kept here as the oracle.
const QString joins = QStringLiteral(
    "JOIN booked_details AS B ON B.bookedid = A.bookedid "
    "JOIN roomdetails AS C ON C.roomid = A.roomid "
    "JOIN customerinfo AS D ON D.customerid = A.cutomerid ");
// Counts joined rows, not stays: a stay with two booked_details rows counts twice, and a stay
// whose details row, guest or room type is missing counts zero times, because all three joins are
// inner joins.
const QString countHead = QStringLiteral("SELECT COUNT(*) AS TotalRecords FROM booked_info AS A ");
// Columns of the dashboard and pending pages; the booking list writes its own column list without
// bookingstatus.
const QString listHead = QStringLiteral(
    "SELECT A.booking_number, C.roomtype, A.room_no, D.firstname, D.cust_phone, "
    "A.checkindate, A.checkoutdate, A.bookingstatus , A.total_price, A.paid_amount "
    "FROM booked_info AS A ");
// Strips each title from every place in full_guest_name, not only the front, before the LIKE;
// 'Budi Mr Santoso' becomes 'Budi Santoso'. The trailing ") " closes the parenthesis opened by
// "WHERE (" in each search statement, so the three ? placeholders bind in order: booking number,
// room number, name pattern.
const QString titleless = QStringLiteral(
    "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(A.full_guest_name, 'Mr ', ''), 'Ms ', ''), 'Mrs ', ''), "
    "'Dr ', ''), 'Engineer ', '') LIKE ? ) ");

// The page statements carry no LIMIT; the tests append Paging::limitClause to choose a page.
struct Statements {
    QString count, page, searchCount, searchPage;
};

// Any name other than "dashboard" or "booking list" falls through to the pending list (status '5'
// with paid_amount '0'). Plain pages order by bookedid while search pages order by booking_number,
// and search pages select every column, so the two kinds are compared in different ways below.
Statements of(const QString &list)
{
    // Stays in the house: status '4'.
    if (list == QLatin1String("dashboard"))
        return {countHead + joins + "WHERE A.bookingstatus = '4'",
                listHead + joins + "WHERE A.bookingstatus = '4' ORDER BY A.bookedid Desc ",
                countHead + joins + "WHERE (A.booking_number = ? Or A.room_no = ? Or " + titleless + "And A.bookingstatus = '4'",
                "SELECT * FROM booked_info AS A " + joins + "WHERE (A.booking_number = ? Or A.room_no = ? Or " + titleless
                    + "And A.bookingstatus = '4' ORDER BY A.booking_number DESC "};
    // Reservations: status '0'; this count's search statement spells OR and AND in upper case,
    // which changes nothing in SQL.
    if (list == QLatin1String("booking list"))
        return {countHead + joins + "WHERE A.bookingstatus = '0'",
                "SELECT A.booking_number, C.roomtype, A.room_no, D.firstname, D.cust_phone, "
                "A.checkindate, A.checkoutdate, A.total_price, A.paid_amount FROM booked_info AS A "
                    + joins + "WHERE A.bookingstatus = '0' ORDER BY A.bookedid Desc ",
                countHead + joins + "WHERE (A.booking_number = ? OR A.room_no = ? OR " + titleless + "AND A.bookingstatus = '0'",
                "SELECT * FROM booked_info AS A " + joins + "WHERE (A.booking_number = ? Or A.room_no = ? Or " + titleless
                    + "And A.bookingstatus = '0' ORDER BY A.booking_number DESC "};
    // Pending bills: status '5' and nothing paid; paid_amount is compared as the string '0'.
    return {countHead + joins + "WHERE A.bookingstatus = '5' And A.paid_amount ='0'",
            listHead + joins + "WHERE A.bookingstatus = '5'  And A.paid_amount ='0' ORDER BY A.bookedid Desc ",
            countHead + joins + "WHERE (A.booking_number = ? Or A.room_no = ? Or " + titleless
                + "And A.bookingstatus = '5' And A.paid_amount = '0' ",
            "SELECT * FROM booked_info AS A " + joins + "WHERE (A.booking_number = ? Or A.room_no = ? Or " + titleless
                + "And A.bookingstatus = '5'  And A.paid_amount = '0' ORDER BY A.booking_number DESC "};
}
}

// Each test compares a statement from PagedListSpec or StayCounters with the matching Before
// statement on the same connection, so a difference in rows, columns or order shows as a failed
// QCOMPARE.
class TestListQueries : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    // Takes the same three names as Before::of, with the same fall-through to pending, so one data
    // row drives both sides.
    static PagedListSpec specOf(const QString &list)
    {
        if (list == QLatin1String("dashboard"))
            return PagedListSpec::dashboard();
        if (list == QLatin1String("booking list"))
            return PagedListSpec::bookingList();
        return PagedListSpec::pending();
    }

    // Every row as its column values joined, in the order the statement returned them.
    static QStringList rowsOf(const SqlRows &rows)
    {
        // Rows keep the order the statement returned them in, so comparing two of these lists also
        // checks the ORDER BY.
        QStringList out;
        for (const QSqlRecord &r : rows.records) {
            QStringList cells;
            for (int c = 0; c < r.count(); ++c)
                cells << (r.isNull(c) ? QStringLiteral("<null>") : r.value(c).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The rows of a page read with its count: the columns after the count, each row checked to
    // carry the count expected.
    static QStringList rowsAfterCount(const SqlRows &rows, qint64 total)
    {
        QStringList out;
        for (const QSqlRecord &r : rows.records) {
            // The first row whose first column is not named TotalRecords or does not hold the
            // expected total turns the whole result into one message line, which then fails the
            // comparison and shows the mismatch.
            if (r.fieldName(0) != QLatin1String("TotalRecords") || r.value(0).toLongLong() != total)
                return {QStringLiteral("count %1 in column %2, expected %3").arg(r.value(0).toString(), r.fieldName(0)).arg(total)};
            QStringList cells;
            // Starts at column 1 so the count column is left out and the rest lines up with the
            // old page's columns.
            for (int c = 1; c < r.count(); ++c)
                cells << (r.isNull(c) ? QStringLiteral("<null>") : r.value(c).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Despite its name this reads the column given by name, one text per row, in row order.
    static QStringList firstColumn(const SqlRows &rows, const QString &column)
    {
        QStringList out;
        for (int i = 0; i < rows.size(); ++i)
            out << rows.text(i, column);
        return out;
    }

private slots:
    void initTestCase()
    {
        // Creates the test database under the name list_queries; every test below runs on it in
        // declaration order, so changes made by one test are seen by the next.
        db = new TestDatabase(QStringLiteral("list_queries"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        // Four room types, 40 guests (titles in turn), and 130 bookings: 34 in the house, 27
        // reservations, 26 pending bills, the rest settled, cancelled or checked out elsewhere.
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO roomdetails (roomid, roomtype) VALUES (1,'Standard'),(2,'Superior'),(3,'Deluxe'),(4,'Suite');"
            "INSERT INTO customerinfo (customerid, customernumber, firstname, cust_phone) "
            "  SELECT seq, LPAD(seq, 4, '0'), CONCAT(ELT(1 + seq % 5, 'Mr ', 'Ms ', 'Mrs ', 'Dr ', 'Engineer '), "
            "         ELT(1 + seq % 4, 'Sample', 'Budi', 'Sari', 'Maya')), CONCAT('0812', LPAD(seq, 6, '0')) "
            "  FROM seq_1_to_40;"
            "INSERT INTO booked_info (bookedid, booking_number, roomid, room_no, total_price, paid_amount, "
            "                         full_guest_name, checkindate, checkoutdate, cutomerid, bookingstatus) "
            "  SELECT seq, LPAD(1000 - seq * 7, 8, '0'), IF(seq % 9 = 0, '2,3', 1 + seq % 4), "
            "         IF(seq % 9 = 0, CONCAT(100 + seq, ',', 200 + seq), 100 + seq % 30), 100000 * seq, "
            "         IF(seq % 5 = 2 OR seq % 7 = 0, '0', 100000 * seq), "
            "         CONCAT(ELT(1 + seq % 5, 'Mr ', 'Ms ', 'Mrs ', 'Dr ', 'Engineer '), "
            "                ELT(1 + seq % 6, 'Sample Guest', 'Budi Mr Santoso', 'Sari 50% Off', 'Maya_Lestari', 'Mrs Sample', 'Andi')), "
            "         '2025-03-20 14:00:00' + INTERVAL seq HOUR, '2025-03-22 12:00:00' + INTERVAL seq HOUR, "
            "         1 + seq % 40, ELT(1 + seq % 5, '4', '0', '5', '5', ELT(1 + seq % 3, '2', '3', '4')) "
            "  FROM seq_1_to_130;"
            "INSERT INTO booked_details (bookedid) SELECT bookedid FROM booked_info WHERE bookedid % 17 <> 0;"
            // A second details row lists a stay twice; a missing one, a missing guest or an
            // unknown room type hides it.
            "INSERT INTO booked_details (bookedid) SELECT bookedid FROM booked_info WHERE bookedid IN (6, 10, 13, 14, 21, 22);"
            "UPDATE booked_info SET cutomerid = '999' WHERE bookedid IN (12, 30);"
            "UPDATE booked_info SET roomid = '' WHERE bookedid IN (24, 27);"
            "UPDATE booked_info SET roomid = '9' WHERE bookedid = 33;")));
        // The program's second connection is opened once here and fetched again with
        // Connection::db2 in each test.
        QVERIFY(Connection::OpenConnection2());
    }
    void cleanupTestCase() { delete db; }

    // Each data row names one list; Before::of and specOf turn the name into the old and the new
    // statements.
    void sameCountsAndPages_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("dashboard") << "dashboard";
        QTest::newRow("booking list") << "booking list";
        QTest::newRow("pending") << "pending";
    }
    void sameCountsAndPages()
    {
        // Every page is compared field by field, so the new page must keep the old columns, their
        // order and the old row order.
        QFETCH(QString, list);
        const Before::Statements before = Before::of(list);
        const PagedListSpec now = specOf(list);
        QSqlDatabase c = Connection::db2();
        // The old count is the reference total for both the new count and the paging below.
        const qint64 total = Sql::count(c, before.count);
        QVERIFY(total > 20);   // the fixture gives every list at least three pages
        // The false argument asks for the unfiltered list rather than a search.
        QCOMPARE(now.count(c, false), total);
        // Two page sizes, so page edges fall on different rows.
        for (int size : {10, 7}) {
            const int pages = Paging::pageCount(total, size);
            // Runs one page past the last, where both sides must return no rows.
            for (int page = 1; page <= pages + 1; ++page) {
                const SqlRows old = Sql::select(c, before.page + Paging::limitClause(page, size));
                const SqlRows fresh = now.fetchPage(c, false, page, size, total);
                QVERIFY2(old.ok && fresh.ok, qPrintable(old.error + fresh.error));
                QCOMPARE(rowsOf(fresh), rowsOf(old));
                // For a total of 34 and size 7, the first four pages must hold 7 rows and the
                // fifth 34 − 28 = 6; the page after the last must be empty.
                QCOMPARE(fresh.size(), page <= pages ? qMin<qint64>(size, total - (page - 1) * size) : 0);
                // The same page with the count in one statement, from the start of the list.
                const SqlRows together = now.fetchPageWithCount(c, false, page, size);
                QVERIFY2(together.ok, qPrintable(together.error));
                QCOMPARE(rowsAfterCount(together, total), rowsOf(old));
            }
        }
    }

    // Every list is searched with every text, one data row each, named "list: text".
    void sameSearches_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        for (const char *list : {"dashboard", "booking list", "pending"}) {
            // The texts hit the fixture's edges: "%" and "_" are LIKE wildcards, "50%" and
            // "Maya_Lestari" contain them literally, "Mr Santoso" meets a title inside a name,
            // "00000867" is stay 19's number (1000 − 19·7 = 867, padded to 8), "115" is the room
            // of stays such as 15 (100 + 15 % 30), and "118,218" is the two-room stay 18 (18 % 9 =
            // 0).
            for (const char *text : {"Sample", "Mrs Sample", "Mr Santoso", "%", "_", "50%", "a", "00000867", "115",
                                     "118,218", "nobody"})
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(list, text))) << list << text;
        }
    }
    void sameSearches()
    {
        QFETCH(QString, list);
        QFETCH(QString, text);
        const Before::Statements before = Before::of(list);
        const PagedListSpec now = specOf(list);
        QSqlDatabase c = Connection::db2();
        // One parameter list from Paging::searchParams is bound to both the old and the new search
        // statements.
        const QVariantList params = Paging::searchParams(text);
        const qint64 total = Sql::count(c, before.searchCount, params);
        QVERIFY(total >= 0);
        QCOMPARE(now.count(c, true, params), total);
        // The same stays in the same order on every page, with the same columns; a stay listed
        // twice (two details rows) may bring its two rows in either order, as it always could.
        QStringList allOld, allFresh;
        // Size 3 spreads even small search results over several pages.
        for (int size : {10, 3}) {
            const int pages = Paging::pageCount(total, size);
            for (int page = 1; page <= pages + 1; ++page) {
                const SqlRows old = Sql::select(c, before.searchPage + Paging::limitClause(page, size), params);
                const SqlRows fresh = now.fetchPage(c, true, page, size, total, params);
                QVERIFY2(old.ok && fresh.ok, qPrintable(old.error + fresh.error));
                // Only the booking numbers are compared page by page, since a stay listed twice
                // may bring its two rows in either order.
                QCOMPARE(firstColumn(fresh, QStringLiteral("booking_number")),
                         firstColumn(old, QStringLiteral("booking_number")));
                // Guarded because an empty result has no first record; QList::value(0) would then
                // return an empty record.
                if (!old.isEmpty())
                    QCOMPARE(fresh.records.value(0).count(), old.records.value(0).count());
                const SqlRows together = now.fetchPageWithCount(c, true, page, size, params);
                QVERIFY2(together.ok, qPrintable(together.error));
                // The combined read is checked for the page's size and order here; the
                // TotalRecords check inside rowsAfterCount already fails the size on a wrong
                // count.
                QCOMPARE(rowsAfterCount(together, total).size(), old.size());
                QCOMPARE(firstColumn(together, QStringLiteral("booking_number")),
                         firstColumn(old, QStringLiteral("booking_number")));
                // Whole rows are collected over all pages and both sizes, then sorted, so full
                // contents are compared without caring how twin rows are ordered.
                allOld += rowsOf(old);
                allFresh += rowsOf(fresh);
            }
        }
        allOld.sort();
        allFresh.sort();
        QCOMPARE(allFresh, allOld);
    }

    // Every way the joined rows can change after a stay is stored, by this program or another:
    // after each change every list and a search count what the join counts, and show the same
    // pages. (The tests after this one compare with the old statements on what is left.)
    void countsFollowChangesToJoinedRows()
    {
        // The changes apply in order and add up: each is checked on top of all earlier ones, so an
        // entry may depend on a row an earlier one made, as "that guest added" does for guest 77.
        const struct {
            const char *what;
            const char *sql;
        } changes[] = {
            {"second details row", "INSERT INTO booked_details (bookedid) VALUES (1), (2), (3), (4), (5)"},
            {"details row moved to another stay", "UPDATE booked_details SET bookedid = 7 WHERE bookedid = 8"},
            {"only details row removed", "DELETE FROM booked_details WHERE bookedid IN (1, 9, 11)"},
            {"stay given an unknown guest", "UPDATE booked_info SET cutomerid = '77' WHERE bookedid IN (15, 16, 20)"},
            {"that guest added", "INSERT INTO customerinfo (customerid, customernumber, firstname) VALUES (77, '0077', 'Mr Late')"},
            {"guest written with a leading zero", "UPDATE booked_info SET cutomerid = '077' WHERE bookedid = 25"},
            {"guest removed", "DELETE FROM customerinfo WHERE customerid = 77"},
            {"guest renumbered", "UPDATE customerinfo SET customerid = 77 WHERE customerid = 3"},
            {"guest number given back", "UPDATE customerinfo SET customerid = 3 WHERE customerid = 77"},
            {"room type removed", "DELETE FROM roomdetails WHERE roomid = 2"},
            {"room type added back", "INSERT INTO roomdetails (roomid, roomtype) VALUES (2, 'Superior')"},
            {"room type renumbered", "UPDATE roomdetails SET roomid = 9 WHERE roomid = 4"},
            {"stay moved to another room type", "UPDATE booked_info SET roomid = '1' WHERE bookedid IN (33, 24)"},
            {"stay's status changed", "UPDATE booked_info SET bookingstatus = '4' WHERE bookedid IN (6, 12, 17)"},
            {"stay renumbered", "UPDATE booked_info SET bookedid = 900 WHERE bookedid = 10"},
            {"stay removed", "DELETE FROM booked_info WHERE bookedid IN (13, 900)"},
            {"new stay without details", "INSERT INTO booked_info (bookedid, booking_number, roomid, cutomerid, bookingstatus, "
                                         "paid_amount, full_guest_name) VALUES (901, '00000901', '1', '5', '4', '0', 'Mr Sample New')"},
            {"its details added", "INSERT INTO booked_details (bookedid) VALUES (901)"},
        };
        // A search for "a" matches most fixture names, so the search count follows nearly every
        // change.
        const QVariantList search = Paging::searchParams(QStringLiteral("a"));
        QSqlDatabase c = Connection::db2();
        for (const auto &change : changes) {
            // The change goes through the admin connection, as another program would make it, not
            // through the list's own code.
            QVERIFY2(db->exec(QString::fromLatin1(change.sql)), change.what);
            for (const char *list : {"dashboard", "booking list", "pending"}) {
                const Before::Statements before = Before::of(QString::fromLatin1(list));
                const PagedListSpec now = specOf(QString::fromLatin1(list));
                const qint64 total = Sql::count(c, before.count);
                // On failure the message names the change and the list with both counts.
                QVERIFY2(total >= 0 && now.count(c, false) == total,
                         qPrintable(QStringLiteral("%1, %2: %3 against %4").arg(change.what, list)
                                        .arg(now.count(c, false)).arg(total)));
                const qint64 found = Sql::count(c, before.searchCount, search);
                QVERIFY2(now.count(c, true, search) == found, qPrintable(QStringLiteral("%1, %2: search").arg(change.what, list)));
                // Only the first and the last page of ten are compared after each change.
                const int last = Paging::pageCount(total, 10);
                for (int page : {1, last}) {
                    const SqlRows old = Sql::select(c, before.page + Paging::limitClause(page, 10));
                    QCOMPARE(rowsOf(now.fetchPage(c, false, page, 10, total)), rowsOf(old));
                }
            }
        }
    }

    // The counters as index ranges give the numbers the old whole-row reads gave, also at the
    // edges of today.
    void countersAsBefore()
    {
        // Six stays around 2025-03-23: 501 and 502 are the first and last second of that day, 503
        // and 504 the seconds just outside it, 505 has another status and 506 no check-in date.
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO booked_info (bookedid, booking_number, checkindate, bookingstatus, paid_amount) VALUES "
            "(501, 'T1', '2025-03-23 00:00:00', '0', '0'), (502, 'T2', '2025-03-23 23:59:59', '0', '0'), "
            "(503, 'T3', '2025-03-24 00:00:00', '0', '0'), (504, 'T4', '2025-03-22 23:59:59', '0', '0'), "
            "(505, 'T5', '2025-03-23 12:00:00', '4', '0'), (506, 'T6', NULL, '0', '0')")));
        QSqlDatabase c = Connection::db2();
        // Counts the rows a SELECT * returns, the way the old counters counted.
        auto rowsRead = [&](const QString &sql) { return qint64(Sql::select(c, sql).size()); };
        // A fixed date, so the result does not depend on the day the test runs.
        const QDate today(2025, 3, 23);
        const StayCount t = StayCounters::todayBooking(today);
        // The new counter must equal the old DATE() filter; only 501 and 502 of the six added
        // stays match it.
        QCOMPARE(Sql::count(c, t.sql, t.params),
                 rowsRead("SELECT * FROM booked_info WHERE DATE(checkindate) = '2025-03-23' And bookingstatus ='0' "));
        // Holds from 501 and 502 alone, whatever fixture stays also fall on that day.
        QVERIFY(Sql::count(c, t.sql, t.params) >= 2);
        QCOMPARE(Sql::count(c, StayCounters::allBooking().sql), rowsRead("SELECT * FROM booked_info WHERE bookingstatus ='0' "));
        QCOMPARE(Sql::count(c, StayCounters::checkout().sql), rowsRead("SELECT * From booked_info WHERE bookingstatus ='3'"));
        QCOMPARE(Sql::count(c, StayCounters::checkin().sql), rowsRead("SELECT * FROM booked_info WHERE bookingstatus ='4' "));
        QCOMPARE(Sql::count(c, StayCounters::pending().sql),
                 rowsRead("SELECT * From booked_info WHERE bookingstatus ='5' And paid_amount = '0' "));
        // Removes the six stays so the tests after this one see the fixture as it was.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM booked_info WHERE bookedid > 500")));
    }

    // With a long history of settled stays, a list, its page, its search and its counter read
    // about as many rows as the list has, not the history.
    void listsReadOnlyTheirOwnStays()
    {
        // 6000 settled stays, bookedid 1001 to 7000, with status '5' but paid_amount '500', so
        // none belongs to any list; ANALYZE refreshes the table statistics so the query planner
        // can judge the indexes against this volume.
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO booked_info (bookedid, booking_number, roomid, room_no, total_price, paid_amount, "
            "                         full_guest_name, checkindate, checkoutdate, cutomerid, bookingstatus) "
            "  SELECT 1000 + seq, LPAD(100000 + seq, 8, '0'), '1', '101', '500', '500', 'Mr Sample Old', "
            "         '2024-01-01 14:00:00', '2024-01-02 12:00:00', '1', '5' FROM seq_1_to_6000;"
            "INSERT INTO booked_details (bookedid) SELECT bookedid FROM booked_info WHERE bookedid > 1000;"
            "ANALYZE TABLE booked_info, booked_details, customerinfo;")));
        // The admin connection runs both the measured statement and the status reads, so the
        // session counters belong to that connection.
        QSqlDatabase a = db->admin();
        // Rows the storage engine handed over for one statement (reading the figures costs
        // some reads of its own, measured first and taken off).
        auto handlerReads = [&] {
            // Adds up every Handler_read counter of the session into one figure of rows read by
            // the storage engine.
            const SqlRows s = Sql::select(a, QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_read%'"));
            qint64 n = 0;
            for (int i = 0; i < s.size(); ++i)
                n += s.records[i].value(1).toLongLong();
            return n;
        };
        auto rowsTouched = [&](const QString &sql, const QVariantList &params) {
            // FLUSH STATUS resets the session counters; the first pass measures what reading the
            // figures itself costs, the second resets again before the statement, and the first
            // cost is subtracted.
            Sql::exec(a, QStringLiteral("FLUSH STATUS"));
            const qint64 idle = handlerReads();
            Sql::exec(a, QStringLiteral("FLUSH STATUS"));
            const SqlRows r = Sql::select(a, sql, params);
            if (!r.ok)
                qWarning("%s", qPrintable(r.error));
            return handlerReads() - idle;
        };
        const QVariantList search = Paging::searchParams(QStringLiteral("Sample"));
        for (const PagedListSpec &s : {PagedListSpec::dashboard(), PagedListSpec::bookingList(), PagedListSpec::pending()}) {
            // Five reads per list: the count, page 2 of 10 from the start, page 1 of 10 from the
            // end, the search count with its own parameters, and the first search page.
            for (const auto &[sql, params] : {std::pair{s.countSql, QVariantList()},
                                              std::pair{PagedListSpec::page(s.pageSql, 2, 10), QVariantList()},
                                              std::pair{PagedListSpec::page(s.pageFromEndSql, 1, 10), QVariantList()},
                                              std::pair{s.searchCountSql, PagedListSpec::searchCountParams(search)},
                                              std::pair{PagedListSpec::page(s.searchPageSql, 1, 10), search}}) {
                const qint64 touched = rowsTouched(sql, params);
                // The upper bound of 1000 sits far below the 6000 history rows, and the lower
                // bound catches a read that touched nothing, such as a failed statement.
                QVERIFY2(touched > 0 && touched < 1000, qPrintable(QString::number(touched) + QStringLiteral(": ") + sql));
            }
        }
        const StayCount t = StayCounters::todayBooking(QDate(2025, 3, 23));
        // The checkout counter is not measured here.
        for (const StayCount &c : {t, StayCounters::allBooking(), StayCounters::checkin(), StayCounters::pending()})
            QVERIFY2(rowsTouched(c.sql, c.params) < 200, qPrintable(c.sql));
        // Both deletes restore the fixture for the last test.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM booked_details WHERE bookedid > 1000")));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM booked_info WHERE bookedid > 1000")));
    }

    // An existing database made before these indexes gains them when db/schema.sql runs again,
    // keeps its rows, and a further run changes nothing.
    void schemaBringsAnExistingDatabaseUpToDate()
    {
        // Returns the names of all booked_info indexes, sorted and joined by commas, so one string
        // compares the whole set.
        const QString indexes = QStringLiteral(
            "SELECT GROUP_CONCAT(DISTINCT index_name ORDER BY index_name) FROM information_schema.statistics "
            "WHERE table_schema = DATABASE() AND table_name = 'booked_info'");
        // The set schema.sql made when the database was created, used as the target after the
        // rerun.
        const QString full = db->text(indexes);
        for (const char *name : {"idx_booking_list", "idx_booking_pending_list", "idx_booking_search",
                                 "idx_booking_pending_search", "idx_booking_arrival"})
            QVERIFY2(full.contains(QLatin1String(name)), qPrintable(full));
        // Row count before the rerun, checked at the end to show no row was lost.
        const qint64 rows = db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info"));
        QVERIFY(db->exec(QStringLiteral(
            "ALTER TABLE booked_info DROP INDEX idx_booking_list, DROP INDEX idx_booking_pending_list, "
            "DROP INDEX idx_booking_search, DROP INDEX idx_booking_pending_search, DROP INDEX idx_booking_arrival")));
        // Only one of the five names is checked to be gone.
        QVERIFY(!db->text(indexes).contains(QLatin1String("idx_booking_list")));
        // So do the package look-up's index and the postings journal.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE booked_room DROP INDEX idx_room_line_break")));
        QVERIFY(db->exec(QStringLiteral("DROP TABLE ledger_posting")));
        // And the stays listed other than once, with the triggers that keep them: made and filled
        // from the rows already there, so the counts are exact at once.
        const QString triggers = QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.triggers WHERE trigger_schema = DATABASE() "
            "AND trigger_name LIKE 'stay\\_listing\\_%'");
        // The underscores are escaped because _ alone matches any one character in LIKE.
        QCOMPARE(db->number(triggers), qint64(12));
        for (const char *name : {"booking_added", "booking_changed", "booking_removed", "details_added", "details_changed",
                                 "details_removed", "guest_added", "guest_changed", "guest_removed", "room_type_added",
                                 "room_type_changed", "room_type_removed"})
            QVERIFY(db->exec(QStringLiteral("DROP TRIGGER stay_listing_") + QLatin1String(name)));
        QVERIFY(db->exec(QStringLiteral("DROP TABLE stay_listing_exception")));
        // The tails of the guests' numbers for the guest search, likewise.
        for (const char *name : {"added", "changed", "removed"})
            QVERIFY(db->exec(QStringLiteral("DROP TRIGGER guest_phone_tails_") + QLatin1String(name)));
        QVERIFY(db->exec(QStringLiteral("DROP TABLE customer_phone_tail")));
        // These two changes are made while the triggers are gone: two duplicate details rows and
        // two stays with an unknown guest, which the rebuilt table must include without any
        // trigger having seen them.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_details (bookedid) VALUES (2), (4)")));
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET cutomerid = '555' WHERE bookedid IN (5, 7)")));
        // The rerun has to recreate the dropped indexes, tables and triggers and fill the new
        // tables from the rows present.
        QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql")));
        QCOMPARE(db->number(triggers), qint64(12));
        const QString tails = QStringLiteral("SELECT COUNT(*) FROM customer_phone_tail");
        // One tail per starting point for a phone of at least four characters, so a phone of n
        // characters gives n − 3 tails; NULL phones add nothing to the SUM.
        const qint64 expectedTails = db->number(QStringLiteral(
            "SELECT SUM(GREATEST(CHAR_LENGTH(cust_phone) - 3, 0)) FROM customerinfo"));
        QVERIFY(expectedTails > 0);
        QCOMPARE(db->number(tails), expectedTails);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo (customerid, customernumber, cust_phone) "
                                        "VALUES (4000, '4000', '0812345')")));
        // '0812345' has 7 characters, so the insert trigger must add 7 − 3 = 4 tails.
        QCOMPARE(db->number(tails), expectedTails + 4);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM customerinfo WHERE customerid = 4000")));
        // Counts must match the join at once, including the stays altered while the triggers were
        // absent.
        for (const char *list : {"dashboard", "booking list", "pending"}) {
            QSqlDatabase c = Connection::db2();
            QCOMPARE(specOf(QString::fromLatin1(list)).count(c, false),
                     Sql::count(c, Before::of(QString::fromLatin1(list)).count));
        }
        // Every booked_info index is back under the same name.
        QCOMPARE(db->text(indexes), full);
        QCOMPARE(db->number(QStringLiteral(
            "SELECT COUNT(*) FROM information_schema.statistics WHERE table_schema = DATABASE() "
            "AND table_name = 'booked_room' AND index_name = 'idx_room_line_break'")), qint64(1));
        // The journal comes back as an empty table.
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM ledger_posting")), qint64(0));
        // A second run must leave the indexes and the row count as they were.
        QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql")));
        QCOMPARE(db->text(indexes), full);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info")), rows);
    }
};

// QTEST_MAIN supplies main(), which constructs the application object and runs every private slot
// in declaration order.
QTEST_MAIN(TestListQueries)
#include "test_list_queries.moc"

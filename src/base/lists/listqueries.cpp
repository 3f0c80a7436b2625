#include "lists/listqueries.h"
#include "data/formatting.h"
#include "data/sql.h"
#include <algorithm>

namespace {


// The lists show a stay only when its details, room type and guest are all there (an inner join
// of the four tables); a second details row shows it twice. Every statement below keeps exactly
// that meaning. STRAIGHT_JOIN makes the server walk the stays first, through the index that
// holds the list's status (and the order the list is shown in), and look the other three
// tables up by key for those stays only; so a list costs what its own stays cost, however long
// the hotel's history.
const QString kJoins = QStringLiteral(
    "JOIN booked_details AS B ON B.bookedid = A.bookedid "
    "JOIN roomdetails AS C ON C.roomid = A.roomid "
    "JOIN customerinfo AS D ON D.customerid = A.cutomerid ");

// A list's count is the count of that join: each stay once per details row, none without its
// details, room type or guest. The stays are counted from the list's own index alone, and the few
// stays listed other than once (stay_listing_exception, kept by the database's triggers) add
// their difference; so a count costs one index range, however many stays the list holds.
QString countOf(const QString &where)
{
    return QStringLiteral("SELECT CAST((SELECT COUNT(*) FROM booked_info AS A WHERE ") + where
        + QStringLiteral(") + (SELECT COALESCE(SUM(E.shown - 1), 0) FROM stay_listing_exception AS E "
                         "JOIN booked_info AS A ON A.bookedid = E.bookedid WHERE ") + where
        + QStringLiteral(") AS SIGNED) AS TotalRecords");
}
const QString kTitleless = QStringLiteral(
    "REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(A.full_guest_name, 'Mr ', ''), 'Ms ', ''), 'Mrs ', ''), "
    "'Dr ', ''), 'Engineer ', '') LIKE ? ) ");
const QString kSearchOpen = QStringLiteral("(A.booking_number = ? Or A.room_no = ? Or ");

// A page is found as keys first (the stay and its details row, read from indexes only), and
// only those ten stays are joined for their columns. The same statement in the opposite order
// serves the pages nearer the end of the list: they are counted from the end instead of walking
// every stay before them.
QString keysFirst(const QString &select, const QString &where, const QString &key, bool fromEnd)
{
    const QString order = key + (fromEnd ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return select + QStringLiteral(
               "FROM (SELECT STRAIGHT_JOIN A.bookedid AS k, B.id AS d FROM booked_info AS A ") + kJoins
        + QStringLiteral("WHERE ") + where + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" {page}) AS K "
        "JOIN booked_info AS A ON A.bookedid = K.k "
        "JOIN booked_details AS B ON B.id = K.d "
        "JOIN roomdetails AS C ON C.roomid = A.roomid "
        "JOIN customerinfo AS D ON D.customerid = A.cutomerid "
        "ORDER BY ") + order + (fromEnd ? QStringLiteral(", K.d DESC") : QStringLiteral(", K.d"));
}

PagedListSpec listSpec(const QString &filter, const QString &select)
{
    PagedListSpec s;
    s.countSql = countOf(filter);
    s.pageSql = keysFirst(select, filter, QStringLiteral("A.bookedid"), false);
    s.pageFromEndSql = keysFirst(select, filter, QStringLiteral("A.bookedid"), true);
    const QString search = kSearchOpen + kTitleless + QStringLiteral("And ") + filter;
    const QString all = QStringLiteral("SELECT A.*, B.*, C.*, D.* ");
    s.searchCountSql = countOf(search);
    s.searchPageSql = keysFirst(all, search, QStringLiteral("A.booking_number"), false);
    s.searchPageFromEndSql = keysFirst(all, search, QStringLiteral("A.booking_number"), true);
    return s;
}

const QString kListColumns = QStringLiteral(
    "SELECT A.booking_number, C.roomtype, A.room_no, D.firstname, D.cust_phone, "
    "A.checkindate, A.checkoutdate, A.bookingstatus , A.total_price, A.paid_amount ");

}

PagedListSpec PagedListSpec::dashboard()
{
    PagedListSpec s = listSpec(QStringLiteral("A.bookingstatus = '4'"), kListColumns);
    s.statusWord = QStringLiteral("Check In");
    s.overdueTest = true;
    return s;
}

PagedListSpec PagedListSpec::bookingList()
{
    PagedListSpec s = listSpec(QStringLiteral("A.bookingstatus = '0'"),
                               QStringLiteral("SELECT A.booking_number, C.roomtype, A.room_no, D.firstname, D.cust_phone, "
                                              "A.checkindate, A.checkoutdate, A.total_price, A.paid_amount "));
    s.statusWord = QStringLiteral("Booked");
    s.overdueTest = false;
    return s;
}

PagedListSpec PagedListSpec::pending()
{
    PagedListSpec s = listSpec(QStringLiteral("A.bookingstatus = '5' And A.paid_amount = '0'"), kListColumns);
    s.statusWord = QStringLiteral("Check Out");
    s.overdueTest = true;
    return s;
}

QString PagedListSpec::page(const QString &sql, int pageNo, int pageSize)
{
    QString text = sql;
    return text.replace(QStringLiteral("{page}"), Paging::limitClause(pageNo, pageSize));
}

QVariantList PagedListSpec::searchCountParams(const QVariantList &searchParams)
{
    return searchParams + searchParams;
}

qint64 PagedListSpec::count(QSqlDatabase db, bool search, const QVariantList &params) const
{
    return search ? Sql::count(db, searchCountSql, searchCountParams(params)) : Sql::count(db, countSql);
}

SqlRows PagedListSpec::fetchPage(QSqlDatabase db, bool search, int pageNo, int pageSize, qint64 total,
                                 const QVariantList &params) const
{
    const qint64 offset = qMax<qint64>(0, qint64(pageNo - 1) * pageSize);
    if (offset >= total) {
        // Beyond the last stay: nothing to show, and nothing to walk through to find that out.
        SqlRows none;
        none.ok = true;
        return none;
    }
    if (offset <= total / 2)
        return Sql::select(db, page(search ? searchPageSql : pageSql, pageNo, pageSize), params);
    // Nearer the end: the same rows counted from the other end, then put back in list order.
    const qint64 fromEnd = qMax<qint64>(0, total - offset - pageSize);
    const qint64 rows = total - offset - fromEnd;
    QString text = search ? searchPageFromEndSql : pageFromEndSql;
    text.replace(QStringLiteral("{page}"), QStringLiteral("LIMIT %1 OFFSET %2").arg(rows).arg(fromEnd));
    SqlRows result = Sql::select(db, text, params);
    std::reverse(result.records.begin(), result.records.end());
    return result;
}

SqlRows PagedListSpec::fetchPageWithCount(QSqlDatabase db, bool search, int pageNo, int pageSize,
                                          const QVariantList &params) const
{
    // The count is an uncorrelated subquery: the server runs it once for the statement.
    const QString pageText = page(search ? searchPageSql : pageSql, pageNo, pageSize);
    const QString text = QStringLiteral("SELECT (") + (search ? searchCountSql : countSql)
        + QStringLiteral(") AS TotalRecords, ") + pageText.mid(QStringLiteral("SELECT ").size());
    return Sql::select(db, text, (search ? searchCountParams(params) : QVariantList()) + params);
}

namespace StayCounters {
StayCount todayBooking(const QDate &today)
{
    // A range on the check-in moment within the reservations, instead of DATE() of every row.
    return {QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE bookingstatus ='0' And checkindate >= ? "
                           "And checkindate < ?"),
            {DateText::dbDate(today) + QStringLiteral(" 00:00:00"),
             DateText::dbDate(today.addDays(1)) + QStringLiteral(" 00:00:00")}};
}
StayCount allBooking() { return {QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE bookingstatus ='0' "), {}}; }
StayCount checkout() { return {QStringLiteral("SELECT COUNT(*) From booked_info WHERE bookingstatus ='3'"), {}}; }
StayCount checkin() { return {QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE bookingstatus ='4' "), {}}; }
StayCount pending()
{
    return {QStringLiteral("SELECT COUNT(*) From booked_info WHERE bookingstatus ='5' And paid_amount = '0' "), {}};
}
}

namespace Paging {
int pageCount(qint64 total, int pageSize)
{
    if (total <= 0 || pageSize <= 0)
        return 0;
    return static_cast<int>(total / pageSize + (total % pageSize ? 1 : 0));
}
int offset(int pageNo, int pageSize) { return (pageNo - 1) * pageSize; }
QString limitClause(int pageNo, int pageSize)
{
    return QStringLiteral("LIMIT %1 OFFSET %2").arg(pageSize).arg(qMax(0, offset(pageNo, pageSize)));
}
QVariantList searchParams(const QString &text)
{
    return {text, text, Sql::likeAnywhere(text)};
}
QString pageLabel(int pageNo, int pageCount)
{
    return QStringLiteral("Page ") + QString::number(pageNo) + QStringLiteral(" of ") + QString::number(pageCount);
}
int nextPage(int pageNo, int pageCount) { return pageNo < pageCount ? pageNo + 1 : 0; }
int previousPage(int pageNo) { return pageNo > 1 ? pageNo - 1 : 0; }
int clampPage(int pageNo, int pageCount) { return qMax(1, qMin(pageNo, pageCount)); }
}

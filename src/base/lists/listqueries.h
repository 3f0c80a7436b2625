#pragma once
#include "data/sql.h"
#include <QDate>
#include <QString>
#include <QVariantList>

// What distinguishes the three stay lists (dashboard, booking list, pending payments).
struct PagedListSpec {
    QString countSql;          // count of the full list
    QString pageSql;           // one page of the full list; "{page}" stands for LIMIT/OFFSET
    QString searchCountSql;    // count of the search: the search's three "?" markers, twice
    QString searchPageSql;     // one page of the search, "{page}" as above
    QString pageFromEndSql;          // the page statements in the opposite order, for the pages
    QString searchPageFromEndSql;    // nearer the end of the list
    QString statusWord;        // column "Booking Status"
    bool overdueTest = false;  // paint overdue stays and arm the check-out alarm

    static PagedListSpec dashboard();
    static PagedListSpec bookingList();
    static PagedListSpec pending();

    // The count of the list (search false) or of the search with its three values.
    qint64 count(QSqlDatabase db, bool search, const QVariantList &params = {}) const;
    static QVariantList searchCountParams(const QVariantList &searchParams);
    // A page statement with "{page}" replaced by "LIMIT n OFFSET m".
    static QString page(const QString &sql, int pageNo, int pageSize);
    // The rows of page pageNo of a list (or search) of total rows, in list order: the same rows
    // as the page statement gives, read from whichever end of the list is nearer.
    SqlRows fetchPage(QSqlDatabase db, bool search, int pageNo, int pageSize, qint64 total,
                      const QVariantList &params = {}) const;
    // The page read from the start of the list, with the count of the whole list (or search) in
    // the same statement: every row carries it in column TotalRecords. No row: the page lies
    // beyond the end (or the list is empty), and the count must be asked for by itself.
    SqlRows fetchPageWithCount(QSqlDatabase db, bool search, int pageNo, int pageSize,
                               const QVariantList &params = {}) const;
};

// The counters above the lists. Each is a COUNT(*) that one index answers by itself: a status
// range, or a status and check-in range for today's arrivals.
struct StayCount {
    QString sql;
    QVariantList params;
};
namespace StayCounters {
StayCount todayBooking(const QDate &today);   // "Today Booking": reservations arriving today
StayCount allBooking();                       // "Total Booking": open reservations
StayCount checkout();                         // "Total Check Out": status "3"
StayCount checkin();                          // "Total Checkin": stays in the house
StayCount pending();                          // "Corporate Pending": checked out, nothing paid
}

// Page arithmetic shared by every paged list.
namespace Paging {
int pageCount(qint64 total, int pageSize);
int offset(int pageNo, int pageSize);
QString limitClause(int pageNo, int pageSize);      // "LIMIT 10 OFFSET 0"
QVariantList searchParams(const QString &text);     // text, text, %text%
QString pageLabel(int pageNo, int pageCount);       // "Page 1 of 3"
// The page a step forward or back leads to; 0 when there is none that way.
int nextPage(int pageNo, int pageCount);
int previousPage(int pageNo);
// A page number kept within a list of pageCount pages, the first page at least.
int clampPage(int pageNo, int pageCount);
}


#include "lists/stayliststore.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "data/sql.h"

QVector<ListedStay> StayListStore::staysOf(const SqlRows &rows)
{
    QVector<ListedStay> stays;
    stays.reserve(rows.size());
    for (int n = 0; n < rows.size(); ++n) {
        ListedStay s;
        s.bookingNumber = rows.text(n, QStringLiteral("booking_number"));
        s.roomType = rows.text(n, QStringLiteral("roomtype"));
        s.roomNumbers = rows.text(n, QStringLiteral("room_no"));
        s.name = rows.text(n, QStringLiteral("firstname"));
        s.phone = rows.text(n, QStringLiteral("cust_phone"));
        s.checkIn = DateText::parseDb(rows.value(n, QStringLiteral("checkindate")));
        s.checkOut = DateText::parseDb(rows.value(n, QStringLiteral("checkoutdate")));
        s.checkInText = rows.text(n, QStringLiteral("checkindate"));
        s.checkOutText = rows.text(n, QStringLiteral("checkoutdate"));
        s.status = rows.text(n, QStringLiteral("bookingstatus"));
        s.totalPrice = rows.text(n, QStringLiteral("total_price"));
        s.paidAmount = rows.text(n, QStringLiteral("paid_amount"));
        stays << s;
    }
    return stays;
}

StayPage StayListStore::load(QSqlDatabase db, bool searching, const QVariantList &params, int pageNo,
                             int pageSize) const
{
    StayPage page;
    // A page in the first half of the list as last counted (the first page always) is read from
    // the start with the count in the same statement: one round trip instead of two. Pages
    // nearer the end, an empty list, and a statement that failed go the way of count, then page.
    qint64 &known = lastTotal[searching ? 1 : 0];
    const qint64 offset = qMax<qint64>(0, qint64(pageNo - 1) * pageSize);
    if (offset == 0 || (known >= 0 && offset <= known / 2)) {
        const SqlRows rows = spec.fetchPageWithCount(db, searching, pageNo, pageSize, params);
        if (rows.ok && !rows.isEmpty()) {
            page.total = rows.value(0, QStringLiteral("TotalRecords")).toLongLong();
            known = page.total;
            page.counted = true;
            page.pageCount = Paging::pageCount(page.total, pageSize);
            page.stays = staysOf(rows);
            page.outcome = StayPage::Outcome::Loaded;
            return page;
        }
    }
    page.total = spec.count(db, searching, params);
    known = page.total;
    if (page.total < 0) {
        page.total = 0;
        page.error = Sql::lastError().text().trimmed();
        return page;
    }
    page.counted = true;
    page.pageCount = Paging::pageCount(page.total, pageSize);
    const SqlRows rows = spec.fetchPage(db, searching, pageNo, pageSize, page.total, params);
    if (!rows.ok) {
        page.error = rows.error;
        return page;
    }
    page.stays = staysOf(rows);
    page.outcome = StayPage::Outcome::Loaded;
    return page;
}

StayPage StayListStore::list(int pageNo, int pageSize) const
{
    if (!Connection::ReopenConnection2()) {
        StayPage page;
        page.outcome = StayPage::Outcome::NotConnected;
        return page;
    }
    return load(Connection::db2(), false, {}, pageNo, pageSize);
}

StayPage StayListStore::search(const QString &text, int pageNo, int pageSize) const
{
    Connection::ReopenConnection2();
    return load(Connection::db2(), true, Paging::searchParams(text), pageNo, pageSize);
}

CounterValue StayListStore::count(const StayCount &counter)
{
    CounterValue c;
    if (!Connection::OpenConnection2()) {
        c.outcome = CounterValue::Outcome::NotConnected;
        return c;
    }
    c.value = Sql::count(Connection::db2(), counter.sql, counter.params);
    if (c.value < 0) {
        c.value = 0;
        c.error = Sql::lastError().text().trimmed();
        return c;
    }
    c.outcome = CounterValue::Outcome::Counted;
    return c;
}

CounterValues StayListStore::counts(const QVector<StayCount> &counters)
{
    CounterValues c;
    if (!Connection::OpenConnection2()) {
        c.outcome = CounterValue::Outcome::NotConnected;
        return c;
    }
    // One statement for all of a screen's counters: each counter a subquery answered by its own
    // index, their values side by side in one row (one round trip to the server instead of one
    // each).
    QStringList columns;
    QVariantList params;
    for (int i = 0; i < counters.size(); ++i) {
        columns << QStringLiteral("(") + counters[i].sql + QStringLiteral(") AS c") + QString::number(i);
        params += counters[i].params;
    }
    const SqlRows row = Sql::select(Connection::db2(), QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), params);
    if (!row.ok || row.isEmpty()) {
        c.error = row.ok ? QStringLiteral("no row") : Sql::lastError().text().trimmed();
        return c;
    }
    for (int i = 0; i < counters.size(); ++i)
        c.values << row.value(0, QStringLiteral("c") + QString::number(i)).toLongLong();
    c.outcome = CounterValue::Outcome::Counted;
    return c;
}

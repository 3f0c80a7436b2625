#include "masterdata/customerstore.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "data/textlimits.h"

namespace {
const QString kLargestNumber = QStringLiteral(
    "select * from customerinfo Where customernumber In(Select Max(customernumber)From customerinfo) "
    "ORDER BY customerid ASC");
const QString kNewestNumber = QStringLiteral(
    "SELECT customernumber FROM customerinfo WHERE customerid = (SELECT MAX(customerid) FROM customerinfo)");
const QString kByPhone = QStringLiteral("select * from customerinfo where cust_phone = ? ORDER BY customerid ASC");
const QString kByNumber = QStringLiteral("select * from customerinfo where customernumber = ? ORDER BY customerid ASC");
const QString kInsert = QStringLiteral(
    "INSERT INTO customerinfo(customernumber,firstname,lastname,pitype,pid,cust_phone,pass,signupdate) "
    "VALUES (?,?,?,?, ?, ?,MD5(?),?)");
}

namespace {
// The number a guest number ends in ("0041" 41, "C20410" 20410); 0 when it ends in no digit.
qint64 trailingNumber(const QString &number)
{
    int start = int(number.size());
    while (start > 0 && number.at(start - 1).isDigit())
        --start;
    return number.mid(start).left(18).toLongLong();
}
}

QString CustomerStore::numberAfter(const QString &largest)
{
    if (largest.isEmpty())
        return QStringLiteral("0001");
    // Four digits with leading zeros while four suffice; the guest after 9999 is 10000 rather
    // than 0000, which would be taken again and again by every later registration.
    const QString next = QString::number(trailingNumber(largest) + 1);
    return next.size() < 4 ? (QStringLiteral("0000") + next).right(4) : next;
}

QString CustomerStore::properFirstName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QString();
    return t.left(1).toUpper() + t.mid(1).toLower();
}

QString CustomerStore::storedName(const QString &title, const QString &firstName)
{
    return title + QStringLiteral(" ") + firstName;
}

QString CustomerStore::nextNumber(QString *error) const
{
    const SqlRows rows = Sql::select(db, kLargestNumber);
    // As text "9999" sorts after "10000": the newest guest's number (by key) is read too, and
    // the larger of the two counts. Both are single index look-ups.
    const SqlRows newest = rows.ok ? Sql::select(db, kNewestNumber) : rows;
    if (!rows.ok || !newest.ok) {
        if (error)
            *error = rows.ok ? newest.error : rows.error;
        return QString();
    }
    // A number claimed but not (or not yet, on this node of a cluster) stored counts too.
    const SqlRows claimed = Sql::select(db, QStringLiteral(
        "SELECT customernumber FROM customer_number_claim ORDER BY CHAR_LENGTH(customernumber) DESC, "
        "customernumber DESC LIMIT 1"));
    if (!claimed.ok) {
        if (error)
            *error = claimed.error;
        return QString();
    }
    QString largest = rows.isEmpty() ? QString() : rows.text(QStringLiteral("customernumber"));
    for (const QString &other : {newest.isEmpty() ? QString() : newest.text(QStringLiteral("customernumber")),
                                 claimed.isEmpty() ? QString() : claimed.text(QStringLiteral("customernumber"))}) {
        if (trailingNumber(other) > trailingNumber(largest))
            largest = other;
    }
    return numberAfter(largest);
}

bool CustomerStore::phoneInUse(const QString &phone, QString *error) const
{
    const SqlRows rows = Sql::select(db, kByPhone, {phone});
    if (!rows.ok && error)
        *error = rows.error;
    return rows.ok && !rows.isEmpty();
}

QString CustomerStore::insert(const NewGuest &guest, const QDate &signupDate, QString *error) const
{
    QString number;
    QString reason;
    const bool ok = Sql::transaction(db, [&] {
        number = nextNumber(&reason);
        if (number.isEmpty())
            return false;
        // The claim decides when two desks register at the same moment: the later one fails on the
        // claim's key and draws again (the guests table itself can carry no unique key, as a
        // hotel's history may hold a number twice). Claims older than a day are no longer needed:
        // every tenth draw removes them, through the index of their age.
        const QString when = DateText::dbDateTime(Clock::now());
        if (trailingNumber(number) % 10 == 0
            && !Sql::exec(db, QStringLiteral("DELETE FROM customer_number_claim WHERE claimed_at < ?"),
                          {DateText::dbDateTime(Clock::now().addDays(-1))}).ok)
            return false;
        if (!Sql::exec(db, QStringLiteral("INSERT INTO customer_number_claim (customernumber, claimed_at) VALUES (?, ?)"),
                       {number, when}).ok)
            return false;
        const Sql::Result r = Sql::exec(db, kInsert,
            {number, storedName(guest.title, guest.firstName), guest.lastName, guest.idType, guest.idNumber,
             guest.phone, guest.phone, DateText::dbDate(signupDate)});
        return r.ok;
    }, &reason);
    if (!ok) {
        if (error)
            *error = reason;
        return QString();
    }
    return number;
}

QString CustomerStore::textRefusal(const NewGuest &guest) const
{
    const QString table = QStringLiteral("customerinfo");
    const TextLimits::Refusal r = TextLimits::firstTooLong(db, {
        {table, QStringLiteral("firstname"), QStringLiteral("First Name"), storedName(guest.title, guest.firstName)},
        {table, QStringLiteral("lastname"), QStringLiteral("Last Name"), guest.lastName},
        {table, QStringLiteral("cust_phone"), QStringLiteral("Mobile No."), guest.phone},
        {table, QStringLiteral("pitype"), QStringLiteral("Identity Type"), guest.idType},
        {table, QStringLiteral("pid"), QStringLiteral("ID #"), guest.idNumber}});
    return r.any() ? TextLimits::message(r) : QString();
}

SqlRows CustomerStore::byNumber(const QString &number) const
{
    return Sql::select(db, kByNumber, {number});
}

RegisteredGuest CustomerStore::guest(const QString &number) const
{
    const SqlRows rows = byNumber(number);
    RegisteredGuest g;
    g.ok = rows.ok;
    g.error = rows.error;
    g.found = rows.ok && !rows.isEmpty();
    if (g.found) {
        g.id = rows.text(QStringLiteral("customerid"));
        g.name = rows.text(QStringLiteral("firstname"));
        g.phone = rows.text(QStringLiteral("cust_phone"));
    }
    return g;
}

std::optional<CustomerStore> CustomerStore::open()
{
    if (!Connection::OpenConnection2())
        return std::nullopt;
    return CustomerStore(Connection::db2());
}

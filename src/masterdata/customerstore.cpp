/*
 * Handles new guests in customerinfo: numbering, phone lookup, insertion and text-length checks.
 * Customer numbers are four digits; nextNumber reads the rows holding the largest number, and
 * numberAfter adds one to it. insert runs that lookup and the INSERT inside one Sql::transaction,
 * so a failed lookup or insert returns an empty number with the reason in error. textRefusal
 * checks the stored texts against the column sizes before an insert.
 */
#include "masterdata/customerstore.h"
#include "data/formatting.h"
#include "data/textlimits.h"

namespace {
const QString kLargestNumber = QStringLiteral(
    "select * from customerinfo Where customernumber In(Select Max(customernumber)From customerinfo) "
    "ORDER BY customerid ASC");
const QString kByPhone = QStringLiteral("select * from customerinfo where cust_phone = ? ORDER BY customerid ASC");
const QString kByNumber = QStringLiteral("select * from customerinfo where customernumber = ? ORDER BY customerid ASC");
const QString kInsert = QStringLiteral(
    "INSERT INTO customerinfo(customernumber,firstname,lastname,pitype,pid,cust_phone,pass,signupdate) "
    "VALUES (?,?,?,?, ?, ?,MD5(?),?)");
}

QString CustomerStore::numberAfter(const QString &largest)
{
    // With no customer yet, numbering starts at 0001.
    if (largest.isEmpty())
        return QStringLiteral("0001");
    // Only the last four characters count: "0041" gives 42, padded to "0042"; "9999" gives 10000,
    // whose last four are "0000"; a non-numeric tail gives "0001".
    const int next = largest.right(4).toInt() + 1;
    return (QStringLiteral("0000") + QString::number(next)).right(4);
}

QString CustomerStore::properFirstName(const QString &name)
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QString();
    // The first letter is made upper case and the rest lower case, so "  mARY " becomes "Mary".
    return t.left(1).toUpper() + t.mid(1).toLower();
}

QString CustomerStore::storedName(const QString &title, const QString &firstName)
{
    // Title and first name share the firstname column, so the stored text has the form "<title>
    // <first name>".
    return title + QStringLiteral(" ") + firstName;
}

QString CustomerStore::nextNumber(QString *error) const
{
    const SqlRows rows = Sql::select(db, kLargestNumber);
    if (!rows.ok) {
        if (error)
            *error = rows.error;
        return QString();
    }
    // An empty result counts as no customer, which gives "0001".
    return numberAfter(rows.isEmpty() ? QString() : rows.text(QStringLiteral("customernumber")));
}

bool CustomerStore::phoneInUse(const QString &phone, QString *error) const
{
    const SqlRows rows = Sql::select(db, kByPhone, {phone});
    // A failed query answers false and puts the reason in error, so false alone does not mean the
    // phone is free.
    if (!rows.ok && error)
        *error = rows.error;
    return rows.ok && !rows.isEmpty();
}

QString CustomerStore::insert(const NewGuest &guest, const QDate &signupDate, QString *error) const
{
    QString number;
    QString reason;
    // A false return from the body fails the transaction; reason is filled by nextNumber or by the
    // transaction helper.
    const bool ok = Sql::transaction(db, [&] {
        number = nextNumber(&reason);
        if (number.isEmpty())
            return false;
        // The phone goes in twice: once as cust_phone, and once through MD5 as pass.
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
    // Fields are checked in this order, and only the first one that holds a NUL or is too long is
    // reported.
    const TextLimits::Refusal r = TextLimits::firstTooLong(db, {
        {table, QStringLiteral("firstname"), QStringLiteral("First Name"), storedName(guest.title, guest.firstName)},
        {table, QStringLiteral("lastname"), QStringLiteral("Last Name"), guest.lastName},
        {table, QStringLiteral("cust_phone"), QStringLiteral("Mobile No."), guest.phone},
        {table, QStringLiteral("pitype"), QStringLiteral("Identity Type"), guest.idType},
        {table, QStringLiteral("pid"), QStringLiteral("ID #"), guest.idNumber}});
    // An empty string means every field fits.
    return r.any() ? TextLimits::message(r) : QString();
}

SqlRows CustomerStore::byNumber(const QString &number) const
{
    return Sql::select(db, kByNumber, {number});
}

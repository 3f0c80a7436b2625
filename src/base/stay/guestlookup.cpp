#include "stay/guestlookup.h"

namespace {
int pauseMs = 150;
}

namespace {

// Tails of at least this many characters are kept (customer_phone_tail).
constexpr int kShortestTail = 4;
// A number whose tails match fewer rows than this is answered from those rows alone; one that
// matches more is common enough that walking the phone index finds the first guests soon.
constexpr int kFewMatches = 2000;

bool digitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

}

SqlRows GuestLookup::byPhone(QSqlDatabase db, const QString &digits)
{
    const QVariantList contains = {Sql::likeAnywhere(digits)};
    if (digits.size() >= kShortestTail && digitsOnly(digits)) {
        // A number contains the digits when one of its tails begins with them: an index range.
        const QVariantList begins = {digits + QStringLiteral("%")};
        const qint64 matches = Sql::count(db, QStringLiteral(
            "select COUNT(*) from (select 1 from customer_phone_tail where tail like ? LIMIT %1) AS T").arg(kFewMatches),
            begins);
        if (matches >= 0 && matches < kFewMatches) {
            // Each guest found is checked against the digits once more, the way the walk of the
            // phone index checks it.
            return Sql::select(db,
                               QStringLiteral("select C.customerid, C.firstname, C.cust_phone  from "
                                              "(select DISTINCT customerid from customer_phone_tail where tail like ?) AS K "
                                              "JOIN customerinfo AS C ON C.customerid = K.customerid "
                                              "where CAST(C.cust_phone AS BINARY) like ? "
                                              "ORDER BY C.cust_phone ASC, C.customerid ASC LIMIT %1")
                                   .arg(shown + 1),
                               begins + contains);
        }
    }
    // The phone index holds the number and the guest key, so the matches are found there without
    // touching the table, in the index's own order: a short number stops after the first rows it
    // needs. Only the guests listed are then read for their names. Digits compare byte for byte
    // (the box takes digits only, and a digit is the same byte in every character set a hotel's
    // table may use), which halves the cost of reading the whole index.
    return Sql::select(db,
                       QStringLiteral("select C.customerid, C.firstname, C.cust_phone  from "
                                      "(select customerid from customerinfo where CAST(cust_phone AS BINARY) like ? "
                                      "ORDER BY cust_phone ASC, customerid ASC LIMIT %1) AS K "
                                      "JOIN customerinfo AS C ON C.customerid = K.customerid "
                                      "ORDER BY C.cust_phone ASC, C.customerid ASC")
                           .arg(shown + 1),
                       contains);
}

int GuestLookup::typingPause() { return pauseMs; }
void GuestLookup::setTypingPause(int ms) { pauseMs = qMax(0, ms); }

#include "stay/guestlookup.h"

namespace {
int pauseMs = 150;
}

SqlRows GuestLookup::byPhone(QSqlDatabase db, const QString &digits)
{
    // The phone index holds the number and the guest key, so the matches are found there without
    // touching the table, in the index's own order: a short number stops after the first rows it
    // needs; one that matches few guests reads the index once. Only the guests listed are then
    // read for their names. Digits compare byte for byte (the box takes digits only), which
    // halves the cost of reading the whole index.
    return Sql::select(db,
                       QStringLiteral("select C.customerid, C.firstname, C.cust_phone  from "
                                      "(select customerid from customerinfo where cust_phone COLLATE utf8mb4_bin like ? "
                                      "ORDER BY cust_phone ASC, customerid ASC LIMIT %1) AS K "
                                      "JOIN customerinfo AS C ON C.customerid = K.customerid "
                                      "ORDER BY C.cust_phone ASC, C.customerid ASC")
                           .arg(shown + 1),
                       {Sql::likeAnywhere(digits)});
}

int GuestLookup::typingPause() { return pauseMs; }
void GuestLookup::setTypingPause(int ms) { pauseMs = qMax(0, ms); }

#include "stay/bookingnumbers.h"
#include "data/clock.h"
#include "data/formatting.h"
#include "data/sql.h"
#include <algorithm>

namespace BookingNumbers {

namespace {
// Many workstations drawing in the same instant each lose a round at most once per winner.
constexpr int kAttempts = 40;

// The number part of a booking number: its last eight characters as a whole number, or the whole
// number once the series has gone past eight digits (all digits, longer than eight).
qint64 numberPart(const QString &bookingNumber)
{
    bool ok = false;
    const bool beyondEight = bookingNumber.size() > 8 && bookingNumber.size() <= 18
        && std::all_of(bookingNumber.begin(), bookingNumber.end(), [](QChar c) { return c.isDigit(); });
    const qint64 n = (beyondEight ? bookingNumber : bookingNumber.right(8)).toLongLong(&ok);
    return ok ? n : 0;
}
}

QString following(const QString &largest)
{
    if (largest.isEmpty())
        return QStringLiteral("00000001");
    // Eight digits with leading zeros while eight suffice; the booking after 99999999 is
    // 100000000 rather than 00000000, which every later draw would take again.
    const QString next = QString::number(numberPart(largest) + 1);
    return next.size() < 8 ? (QStringLiteral("00000000") + next).right(8) : next;
}

QString next(QSqlDatabase db, QString *error)
{
    QString drawn;
    const bool ok = Sql::transaction(db, [&]() {
        const SqlRows stored = Sql::select(db, QStringLiteral(
            "select * from booked_info Where booking_number In(Select Max(booking_number)From booked_info) "
            "ORDER BY bookedid ASC"));
        if (!stored.ok)
            return false;
        QString largestStored = stored.text(QStringLiteral("booking_number"));
        // As text "99999999" sorts after "100000000": the newest stay's number (by key) is read
        // too, and the larger of the two counts.
        const SqlRows newest = Sql::select(db, QStringLiteral(
            "SELECT booking_number FROM booked_info WHERE bookedid = (SELECT MAX(bookedid) FROM booked_info)"));
        if (!newest.ok)
            return false;
        if (numberPart(newest.text(QStringLiteral("booking_number"))) > numberPart(largestStored))
            largestStored = newest.text(QStringLiteral("booking_number"));
        const SqlRows claimed = Sql::select(db, QStringLiteral(
            "SELECT booking_number AS largest FROM booking_number_claim "
            "ORDER BY CHAR_LENGTH(booking_number) DESC, booking_number DESC LIMIT 1"));
        if (!claimed.ok)
            return false;
        const QString largestClaimed = claimed.text(QStringLiteral("largest"));
        // A cart left behind under a number (a workstation that stopped mid-stay) keeps that
        // number out of the draw, so no new stay inherits its lines.
        const SqlRows carts = Sql::select(db, QStringLiteral(
            "SELECT bookedid AS largest FROM booked_temp ORDER BY CHAR_LENGTH(bookedid) DESC, bookedid DESC LIMIT 1"));
        if (!carts.ok)
            return false;
        const QString largestCart = carts.text(QStringLiteral("largest"));
        QString largest = largestStored;
        for (const QString &n : {largestClaimed, largestCart}) {
            if (numberPart(n) > numberPart(largest))
                largest = n;
        }
        drawn = following(largest);
        // Claims at or below the largest stored number are not needed on this server once the
        // stays are stored, but they are kept for a day: on a cluster, a node that has not yet
        // applied a stay stored on another node would otherwise draw its number again, and only
        // the claim's key makes the two draws collide. Older ones are dropped so the table stays
        // a day's worth of rows.
        if (!largestStored.isEmpty()
            && !Sql::exec(db, QStringLiteral("DELETE FROM booking_number_claim WHERE booking_number <= ? AND claimed_at < ?"),
                          {largestStored, DateText::dbDateTime(Clock::now().addDays(-1))}).ok)
            return false;
        return Sql::exec(db, QStringLiteral("INSERT INTO booking_number_claim (booking_number, claimed_at) VALUES (?, ?)"),
                         {drawn, DateText::dbDateTime(Clock::now())}).ok;
    }, error, kAttempts);
    return ok ? drawn : QString();
}

bool release(QSqlDatabase db, const QString &number)
{
    if (number.isEmpty())
        return true;
    return Sql::exec(db, QStringLiteral("DELETE FROM booking_number_claim WHERE booking_number = ?"), {number}).ok;
}

bool isStored(QSqlDatabase db, const QString &number)
{
    return Sql::count(db, QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?"), {number}) > 0;
}

}

#include "stay/bookingnumbers.h"
#include "data/clock.h"
#include "data/formatting.h"
#include "data/sql.h"

namespace BookingNumbers {

namespace {
// Many workstations drawing in the same instant each lose a round at most once per winner.
constexpr int kAttempts = 40;

// The number part of a booking number: its last eight characters as a whole number.
qint64 numberPart(const QString &bookingNumber)
{
    bool ok = false;
    const qint64 n = bookingNumber.right(8).toLongLong(&ok);
    return ok ? n : 0;
}
}

QString following(const QString &largest)
{
    if (largest.isEmpty())
        return QStringLiteral("00000001");
    const QString padded = QStringLiteral("00000000") + QString::number(numberPart(largest) + 1);
    return padded.right(8);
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
        const QString largestStored = stored.text(QStringLiteral("booking_number"));
        const SqlRows claimed = Sql::select(db, QStringLiteral(
            "SELECT MAX(booking_number) AS largest FROM booking_number_claim"));
        if (!claimed.ok)
            return false;
        const QString largestClaimed = claimed.text(QStringLiteral("largest"));
        // A cart left behind under a number (a workstation that stopped mid-stay) keeps that
        // number out of the draw, so no new stay inherits its lines.
        const SqlRows carts = Sql::select(db, QStringLiteral("SELECT MAX(bookedid) AS largest FROM booked_temp"));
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

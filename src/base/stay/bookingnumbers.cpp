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

QString next(QSqlDatabase db, QString *error, const QString &giveBack)
{
    QString drawn;
    // The four largest numbers are plain reads (what is committed when they run), so the
    // transaction begins with the claim: one read and one write reach the server.
    const bool ok = Sql::transactionFromFirstWrite(db, [&]() {
        // The largest stored number; as text "99999999" sorts after "100000000", so the newest
        // stay's number (by key) too, and the larger of the two counts. A number claimed but not
        // (or not yet, on this node of a cluster) stored counts, and a cart left behind under a
        // number (a workstation that stopped mid-stay) keeps that number out of the draw, so no
        // new stay inherits its lines.
        const SqlRows largest = Sql::select(db, QStringLiteral(
            "SELECT (select booking_number from booked_info Where booking_number In(Select Max(booking_number)From booked_info) "
            "ORDER BY bookedid ASC LIMIT 1) AS stored, "
            "(SELECT booking_number FROM booked_info WHERE bookedid = (SELECT MAX(bookedid) FROM booked_info) LIMIT 1) AS newest, "
            "(SELECT booking_number FROM booking_number_claim ")
            + (giveBack.isEmpty() ? QString() : QStringLiteral(
                "WHERE NOT (booking_number = ? AND NOT EXISTS (SELECT 1 FROM booked_info WHERE booking_number = ?)) "))
            + QStringLiteral(
            "ORDER BY CHAR_LENGTH(booking_number) DESC, booking_number DESC LIMIT 1) AS claimed, "
            "(SELECT bookedid FROM booked_temp ORDER BY CHAR_LENGTH(bookedid) DESC, bookedid DESC LIMIT 1) AS cart"),
            giveBack.isEmpty() ? QVariantList() : QVariantList{giveBack, giveBack});
        if (!largest.ok)
            return false;
        QString largestStored = largest.text(QStringLiteral("stored"));
        const QString newest = largest.text(QStringLiteral("newest"));
        if (numberPart(newest) > numberPart(largestStored))
            largestStored = newest;
        QString top = largestStored;
        for (const QString &n : {largest.text(QStringLiteral("claimed")), largest.text(QStringLiteral("cart"))}) {
            if (numberPart(n) > numberPart(top))
                top = n;
        }
        drawn = following(top);
        // Claims at or below the largest stored number are not needed on this server once the
        // stays are stored, but they are kept for a day: on a cluster, a node that has not yet
        // applied a stay stored on another node would otherwise draw its number again, and only
        // the claim's key makes the two draws collide. Older ones are dropped so the table stays
        // a day's worth of rows.
        QList<Sql::Statement> claim;
        // The claim given back goes with the draw: unless stored, it was not counted above, as if
        // released first.
        if (!giveBack.isEmpty())
            claim << Sql::Statement{QStringLiteral(
                         "DELETE FROM booking_number_claim WHERE booking_number = ? "
                         "AND NOT EXISTS (SELECT 1 FROM booked_info WHERE booking_number = ?)"),
                         {giveBack, giveBack}};
        if (!largestStored.isEmpty())
            claim << Sql::Statement{QStringLiteral(
                         "DELETE FROM booking_number_claim WHERE booking_number <= ? AND claimed_at < ?"),
                         {largestStored, DateText::dbDateTime(Clock::now().addDays(-1))}};
        claim << Sql::Statement{QStringLiteral("INSERT INTO booking_number_claim (booking_number, claimed_at) VALUES (?, ?)"),
                                {drawn, DateText::dbDateTime(Clock::now())}};
        return Sql::batch(db, claim, Sql::Ending::Commit).ok;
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

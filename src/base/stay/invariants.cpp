/*
 * Checks the database against the rules a run must keep and returns every breach as a Violation, a
 * kind plus a sentence. snapshot is taken before a run and records each account's and guest's
 * opening (stored balance minus posted ledger sum) and each value that was already doubled. check,
 * run afterwards against that Baseline, compares room states with the stays and carts that hold
 * them, reports new duplicates, orphaned or incomplete booking rows, balances that differ from
 * opening plus postings, and carts held by expired desks. The Checker gathers the results in one
 * list, and a query that fails becomes a "check failed" entry instead of stopping the other
 * checks. describe turns the list into text.
 */
#include "stay/invariants.h"
#include "stay/holdstore.h"
#include "data/sql.h"
#include "data/status.h"
#include <QMap>
#include <QSet>
#include <QStringList>

namespace Invariants {
namespace {

// One row per account with the sum of its postings, or 0 when it has none. snapshot and balances
// both use this query, so an opening is worked out the same way on both sides.
const QString kAccountRows = QStringLiteral(
    "SELECT B.opbalance_id, B.headcode, B.current_balance, "
    "COALESCE((SELECT SUM(L.amount) FROM ledger_posting L WHERE L.headcode = B.headcode), 0) AS posted "
    "FROM tbl_openingbalance B ORDER BY B.opbalance_id");
// The same per guest, with postings matched by customerid.
const QString kGuests = QStringLiteral(
    "SELECT C.customerid, C.customernumber, C.balance, "
    "COALESCE((SELECT SUM(L.amount) FROM ledger_posting L WHERE L.customerid = C.customerid), 0) AS posted "
    "FROM customerinfo C ORDER BY C.customerid");

// Carries the connection and the violations found so far; every check appends to found, and none
// of them stops the ones after it.
struct Checker {
    QSqlDatabase db;
    QVector<Violation> found;

    void add(const QString &kind, const QString &text) { found.append({kind, text}); }

    // Runs a statement whose every row is one violation, described by describeRow.
    template <typename Describe>
    void eachRow(const QString &kind, const QString &sql, Describe describeRow)
    {
        // A query that fails is recorded under "check failed" with the check's kind, and no rows
        // are described.
        const SqlRows rows = Sql::select(db, sql);
        if (!rows.ok) {
            add(QStringLiteral("check failed"), kind + QStringLiteral(": ") + rows.error);
            return;
        }
        for (int i = 0; i < rows.size(); ++i)
            add(kind, describeRow(rows, i));
    }

    // A cart whose desk's hold has expired is let go by the next desk that looks (its heartbeat,
    // the room board, opening the stay): at the end of a run none may be left holding a room.
    void deadDesks()
    {
        const QString kind = QStringLiteral("room held by an expired desk");
        // Expired is judged by the server's clock against the same HoldStore::expirySeconds() the
        // desks use, so the check and the heartbeat agree on which desks are dead.
        const SqlRows rows = Sql::select(db, QStringLiteral(
            "SELECT T.raid, T.room_no, T.bookedid, H.workstation FROM booked_temp T JOIN stay_hold H "
            "ON H.booking_number = T.bookedid WHERE H.renewed_at < NOW() - INTERVAL ? SECOND "
            "ORDER BY T.bookedid, T.raid"), {HoldStore::expirySeconds()});
        if (!rows.ok) {
            add(QStringLiteral("check failed"), kind + QStringLiteral(": ") + rows.error);
            return;
        }
        for (int i = 0; i < rows.size(); ++i)
            add(kind, QStringLiteral("room %1 (id %2) in the cart of %3, held by %4, whose hold has expired")
                          .arg(rows.text(i, QStringLiteral("room_no")), rows.text(i, QStringLiteral("raid")),
                               rows.text(i, QStringLiteral("bookedid")), rows.text(i, QStringLiteral("workstation"))));
    }

    void rooms()
    {
        // All three reads must succeed; otherwise a single "check failed" entry carries their
        // joined errors and no room is judged.
        const SqlRows rooms = Sql::select(db, QStringLiteral(
            "SELECT roomassignid, roomno, status FROM tbl_roomnofloorassign ORDER BY roomassignid"));
        // Stored lines of reservations and stays in the house: the rooms they hold.
        const SqlRows stored = Sql::select(db, QStringLiteral(
            "SELECT R.raid, R.bookedid AS bookno, I.bookingstatus FROM booked_room R "
            "JOIN booked_info I ON I.booking_number = R.bookedid WHERE I.bookingstatus IN ('0','4')"));
        const SqlRows carts = Sql::select(db, QStringLiteral("SELECT raid, bookedid AS bookno FROM booked_temp"));
        if (!rooms.ok || !stored.ok || !carts.ok) {
            add(QStringLiteral("check failed"), QStringLiteral("rooms: ") + rooms.error + stored.error + carts.error);
            return;
        }
        // Stored lines and cart lines both go into a set per room, so a booking that names a room
        // twice counts once. For example, a room in reservation B1's stored line and in cart B2
        // gives {B1, B2}, which is two holders.
        QHash<QString, QSet<QString>> holders;     // raid -> booking numbers holding it
        QSet<QString> inHouse;                      // raids a stay in the house has a stored line for
        for (int i = 0; i < stored.size(); ++i) {
            const QString raid = stored.text(i, QStringLiteral("raid"));
            holders[raid].insert(stored.text(i, QStringLiteral("bookno")));
            // Only a checked-in stay marks the room as lived in; a reservation only adds a holder.
            if (stored.text(i, QStringLiteral("bookingstatus")) == BookingStatus::CheckedIn)
                inHouse.insert(raid);
        }
        for (int i = 0; i < carts.size(); ++i)
            holders[carts.text(i, QStringLiteral("raid"))].insert(carts.text(i, QStringLiteral("bookno")));

        for (int i = 0; i < rooms.size(); ++i) {
            const QString raid = rooms.text(i, QStringLiteral("roomassignid"));
            const QString roomNo = rooms.text(i, QStringLiteral("roomno"));
            const QString status = rooms.text(i, QStringLiteral("status"));
            const QSet<QString> by = holders.value(raid);
            QStringList names(by.begin(), by.end());
            names.sort();
            // Two or more distinct booking numbers on one room is reported, whatever the room's
            // state is.
            if (by.size() > 1)
                add(QStringLiteral("room held twice"), QStringLiteral("room %1 (id %2) is held by %3")
                        .arg(roomNo, raid, names.join(QStringLiteral(", "))));
            // A stay in the house lives in the room; any other holder (a reservation, a cart of a
            // stay being entered, a room a change has picked) keeps it booked. A room nobody holds
            // is ready, in cleaning or in repair: never booked or occupied.
            QString expected;
            // A stay in the house takes precedence: the room is expected to be Occupied even when
            // a cart or a reservation also names it.
            if (inHouse.contains(raid))
                expected = RoomStatus::Occupied;
            else if (!by.isEmpty())
                expected = RoomStatus::Booked;
            if (!expected.isEmpty() && status != expected)
                add(QStringLiteral("room state"), QStringLiteral("room %1 (id %2) has state \"%3\" but %4 holds it (expected \"%5\")")
                        .arg(roomNo, raid, status, names.join(QStringLiteral(", ")), expected));
            // A room with no holder is accepted in any of three states; for example, a room still
            // marked Booked or Occupied with no holder is reported.
            if (expected.isEmpty() && status != RoomStatus::Ready && status != RoomStatus::Cleaning
                && status != RoomStatus::Repair)
                add(QStringLiteral("room state"), QStringLiteral("room %1 (id %2) has state \"%3\" but no stay or cart holds it")
                        .arg(roomNo, raid, status));
        }
    }

    void duplicates(const Baseline &baseline)
    {
        for (const Unique &u : uniques()) {
            const QString kind = QLatin1String(u.kind);
            const SqlRows rows = Sql::select(db, QLatin1String(u.sql));
            if (!rows.ok) {
                add(QStringLiteral("check failed"), kind + QStringLiteral(": ") + rows.error);
                continue;
            }
            for (int i = 0; i < rows.size(); ++i) {
                const QString v = rows.text(i, QStringLiteral("v"));
                const qint64 n = rows.value(i, QStringLiteral("n")).toLongLong();
                // The key is the kind, a newline and the value. If a booking number already
                // appeared 2 times at the snapshot, 2 now is skipped and 3 now is reported.
                if (baseline.doubles.value(kind + QLatin1Char('\n') + v) >= n)
                    continue;   // as doubled as it already was when the check began
                add(kind, QStringLiteral("\"%1\" appears %2 times").arg(v).arg(n));
            }
        }
    }

    // A labelled query whose rows give a value v and how many times it appears, n. snapshot and
    // duplicates share this list, so their baseline keys match.
    struct Unique { const char *kind; const char *sql; };
    // Each query lists only values that appear more than once; an empty result means the rule
    // holds.
    static QList<Unique> uniques()
    {
        return {
            {"duplicate booking number",
             "SELECT booking_number AS v, COUNT(*) AS n FROM booked_info GROUP BY booking_number HAVING COUNT(*) > 1"},
            {"duplicate invoice number",
             "SELECT invoice AS v, COUNT(*) AS n FROM tbl_guestpayments GROUP BY invoice HAVING COUNT(*) > 1"},
            {"duplicate guest number",
             "SELECT customernumber AS v, COUNT(*) AS n FROM customerinfo GROUP BY customernumber HAVING COUNT(*) > 1"},
            {"room twice in one cart",
             "SELECT CONCAT(bookedid, ' room id ', raid) AS v, COUNT(*) AS n FROM booked_temp "
             "GROUP BY bookedid, raid HAVING COUNT(*) > 1"},
            {"duplicate booking details",
             "SELECT bookedid AS v, COUNT(*) AS n FROM booked_details GROUP BY bookedid HAVING COUNT(*) > 1"},
        };
    }

    void completeness()
    {
        // Describes a row by its booking number and its booking id.
        auto byBooking = [](const SqlRows &r, int i) {
            return QStringLiteral("booking %1 (id %2)").arg(r.text(i, QStringLiteral("booking_number")),
                                                            r.text(i, QStringLiteral("bookedid")));
        };
        // booked_details and tbl_guestpayments point at a booking by its bookedid, while
        // booked_room keeps the booking number in its bookedid column. The joins below follow this
        // difference.
        eachRow(QStringLiteral("booking without details"), QStringLiteral(
            "SELECT I.booking_number, I.bookedid FROM booked_info I WHERE NOT EXISTS "
            "(SELECT 1 FROM booked_details D WHERE D.bookedid = I.bookedid)"), byBooking);
        // booked_room.bookedid holds the booking number, so it is matched against booking_number
        // and not against bookedid.
        eachRow(QStringLiteral("booking without room lines"), QStringLiteral(
            "SELECT I.booking_number, I.bookedid FROM booked_info I WHERE NOT EXISTS "
            "(SELECT 1 FROM booked_room R WHERE R.bookedid = I.booking_number)"), byBooking);
        // Every check-in (walk-in or arrival) writes its payment row with the stay itself.
        eachRow(QStringLiteral("stay without payment"), QStringLiteral(
            "SELECT I.booking_number, I.bookedid FROM booked_info I WHERE I.bookingstatus = '4' AND NOT EXISTS "
            "(SELECT 1 FROM tbl_guestpayments P WHERE P.bookedid = I.bookedid)"), byBooking);
        // The reverse checks find lines, details and payments whose booking row is gone.
        eachRow(QStringLiteral("room line without booking"), QStringLiteral(
            "SELECT R.booktempid, R.bookedid FROM booked_room R WHERE NOT EXISTS "
            "(SELECT 1 FROM booked_info I WHERE I.booking_number = R.bookedid)"), [](const SqlRows &r, int i) {
                return QStringLiteral("line %1 names booking %2").arg(r.text(i, QStringLiteral("booktempid")),
                                                                      r.text(i, QStringLiteral("bookedid")));
            });
        eachRow(QStringLiteral("details without booking"), QStringLiteral(
            "SELECT D.id, D.bookedid FROM booked_details D WHERE NOT EXISTS "
            "(SELECT 1 FROM booked_info I WHERE I.bookedid = D.bookedid)"), [](const SqlRows &r, int i) {
                return QStringLiteral("details %1 name booking id %2").arg(r.text(i, QStringLiteral("id")),
                                                                          r.text(i, QStringLiteral("bookedid")));
            });
        eachRow(QStringLiteral("payment without booking"), QStringLiteral(
            "SELECT P.invoice, P.bookedid FROM tbl_guestpayments P WHERE NOT EXISTS "
            "(SELECT 1 FROM booked_info I WHERE I.bookedid = P.bookedid)"), [](const SqlRows &r, int i) {
                return QStringLiteral("invoice %1 names booking id %2").arg(r.text(i, QStringLiteral("invoice")),
                                                                           r.text(i, QStringLiteral("bookedid")));
            });
    }

    void balances(const Baseline &baseline)
    {
        // A failed read is recorded, and the guests are still checked.
        const SqlRows accounts = Sql::select(db, kAccountRows);
        if (!accounts.ok)
            add(QStringLiteral("check failed"), QStringLiteral("accounts: ") + accounts.error);
        for (int i = 0; i < accounts.size(); ++i) {
            const qint64 id = accounts.value(i, QStringLiteral("opbalance_id")).toLongLong();
            const qint64 balance = accounts.value(i, QStringLiteral("current_balance")).toLongLong();
            const qint64 posted = accounts.value(i, QStringLiteral("posted")).toLongLong();
            // A row missing from the baseline, such as one created during the run, has an opening
            // of 0. For example, an opening of 500 and postings of 200 require a stored balance of
            // 700.
            const qint64 opening = baseline.accountRows.value(id, 0);
            if (balance != opening + posted)
                add(QStringLiteral("account balance"), QStringLiteral("account %1 (row %2) holds %3, but %4 + postings %5 = %6")
                        .arg(accounts.text(i, QStringLiteral("headcode"))).arg(id).arg(balance).arg(opening).arg(posted)
                        .arg(opening + posted));
        }
        const SqlRows guests = Sql::select(db, kGuests);
        if (!guests.ok)
            add(QStringLiteral("check failed"), QStringLiteral("guests: ") + guests.error);
        for (int i = 0; i < guests.size(); ++i) {
            const qint64 id = guests.value(i, QStringLiteral("customerid")).toLongLong();
            const qint64 balance = guests.value(i, QStringLiteral("balance")).toLongLong();
            const qint64 posted = guests.value(i, QStringLiteral("posted")).toLongLong();
            const qint64 opening = baseline.guests.value(id, 0);
            if (balance != opening + posted)
                add(QStringLiteral("guest balance"), QStringLiteral("guest %1 (id %2) holds %3, but %4 + postings %5 = %6")
                        .arg(guests.text(i, QStringLiteral("customernumber"))).arg(id).arg(balance).arg(opening)
                        .arg(posted).arg(opening + posted));
        }
    }
};

}

// Records, per account and per guest, the balance minus its postings. For example, a balance of
// 700 with postings of 200 stores an opening of 500. It also records the count of every value
// already doubled.
Baseline snapshot(QSqlDatabase db, bool *ok)
{
    Baseline b;
    const SqlRows accounts = Sql::select(db, kAccountRows);
    const SqlRows guests = Sql::select(db, kGuests);
    // ok may be null. When it is not null, it reports whether every read succeeded.
    if (ok)
        *ok = accounts.ok && guests.ok;
    // When the balance reads fail, an empty baseline is returned, so every opening later counts as
    // 0.
    if (!accounts.ok || !guests.ok)
        return b;
    for (int i = 0; i < accounts.size(); ++i)
        b.accountRows.insert(accounts.value(i, QStringLiteral("opbalance_id")).toLongLong(),
                             accounts.value(i, QStringLiteral("current_balance")).toLongLong()
                                 - accounts.value(i, QStringLiteral("posted")).toLongLong());
    for (int i = 0; i < guests.size(); ++i)
        b.guests.insert(guests.value(i, QStringLiteral("customerid")).toLongLong(),
                        guests.value(i, QStringLiteral("balance")).toLongLong()
                            - guests.value(i, QStringLiteral("posted")).toLongLong());
    for (const Checker::Unique &u : Checker::uniques()) {
        const SqlRows rows = Sql::select(db, QLatin1String(u.sql));
        if (!rows.ok) {
            if (ok)
                *ok = false;
            // A failed duplicate query throws away what was gathered and returns an empty
            // Baseline.
            return Baseline();
        }
        for (int i = 0; i < rows.size(); ++i)
            b.doubles.insert(QLatin1String(u.kind) + QLatin1Char('\n') + rows.text(i, QStringLiteral("v")),
                             rows.value(i, QStringLiteral("n")).toLongLong());
    }
    return b;
}

QVector<Violation> check(QSqlDatabase db, const Baseline &baseline)
{
    Checker c{db, {}};
    // Without a valid, open connection the result is a single "not connected" violation and no
    // check runs.
    if (!db.isValid() || !db.isOpen()) {
        c.add(QStringLiteral("check failed"), QStringLiteral("not connected"));
        return c.found;
    }
    // The checks run one after another on the same list, so violations come out grouped in this
    // order.
    c.rooms();
    c.duplicates(baseline);
    c.completeness();
    c.balances(baseline);
    // Runs after the others, so the dead carts it lists are those still left once the run has
    // ended.
    c.deadDesks();
    return c.found;
}

QString describe(const QVector<Violation> &violations)
{
    // One line per violation, "kind: text", joined by newlines. An empty list gives an empty
    // string.
    QStringList lines;
    for (const Violation &v : violations)
        lines << v.kind + QStringLiteral(": ") + v.text;
    return lines.join('\n');
}

}

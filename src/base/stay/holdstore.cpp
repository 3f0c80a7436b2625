#include "stay/holdstore.h"
#include "data/clock.h"
#include "data/sql.h"
#include <QUuid>
#include <QtGlobal>
#include <atomic>

namespace {

int expiryFromEnvironment()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VELMORA_HOLD_EXPIRY_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 120;
}

std::atomic<int> expiry{expiryFromEnvironment()};

// The expiry test of a row, by the server's clock; "?" is the expiry in seconds.
const QString kExpired = QStringLiteral("renewed_at < NOW() - INTERVAL ? SECOND");

// The rooms of a cart let go: a held room ("2") of the cart back to ready, unless another cart,
// a reservation or a stay in the house names it (by a room line, or by its number in the stay's
// room list, as older programs keep it). The stay's own stored lines count: a reservation opened
// to be changed keeps its rooms when the desk that had it open dies.
const QString kReleaseCartRooms = QStringLiteral(
    "UPDATE tbl_roomnofloorassign AS A JOIN (SELECT DISTINCT raid FROM booked_temp WHERE bookedid = ?) AS C "
    "ON A.roomassignid = C.raid SET A.status = '1' WHERE A.status = '2' "
    "AND NOT EXISTS (SELECT 1 FROM booked_temp AS T WHERE T.raid = C.raid AND T.bookedid <> ?) "
    "AND NOT EXISTS (SELECT 1 FROM booked_room AS R JOIN booked_info AS I ON I.booking_number = R.bookedid "
    "WHERE R.raid = C.raid AND I.bookingstatus IN ('0','4')) "
    "AND NOT EXISTS (SELECT 1 FROM booked_info AS S WHERE S.bookingstatus IN ('0','4') "
    "AND (S.room_no = A.roomno OR FIND_IN_SET(A.roomno, REPLACE(S.room_no, ' ', '')) > 0))");

Holder holderFrom(const SqlRows &rows)
{
    Holder h;
    h.ok = rows.ok;
    h.error = rows.error;
    if (!rows.ok || rows.isEmpty())
        return h;
    h.held = true;
    h.desk = rows.text(QStringLiteral("desk"));
    h.workstation = rows.text(QStringLiteral("workstation"));
    h.clerk = rows.text(QStringLiteral("clerk"));
    h.since = rows.value(0, QStringLiteral("taken_at")).toDateTime();
    h.expired = rows.text(QStringLiteral("expired")) == QLatin1String("1");
    return h;
}

}

QString HoldDesk::newToken() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

int HoldStore::expirySeconds() { return expiry.load(); }

void HoldStore::setExpirySeconds(int seconds) { expiry.store(seconds > 0 ? seconds : 120); }

int HoldStore::renewIntervalMs() { return qBound(1000, expirySeconds() * 1000 / 4, 30000); }

HoldStore::TakeResult HoldStore::take(const QString &bookNo)
{
    // The usual opening is two statements with no transaction around them (the window waits for
    // each round trip): the row is read, and inserted when there is none. A desk that inserts the
    // same number meanwhile makes this insert a duplicate (on a cluster, a failed certification),
    // and the row is read again. Only a dead desk's hold is taken over in a transaction, together
    // with letting its cart go.
    const QString insert = QStringLiteral(
        "INSERT INTO stay_hold (booking_number, desk, workstation, clerk, taken_at, renewed_at) "
        "VALUES (?, ?, ?, ?, NOW(), NOW())");
    const QVariantList mine = {bookNo, me.token, me.workstation, me.clerk};
    TakeResult r;
    for (int attempt = 0; attempt < 4; ++attempt) {
        r = TakeResult();
        const Holder current = holder(bookNo);
        if (!current.ok) {
            r.error = current.error;
            break;
        }
        if (!current.held) {
            const Sql::Result inserted = Sql::exec(db, insert, mine);
            if (inserted.ok) {
                r.outcome = Taken::Ours;
                return r;
            }
            r.error = inserted.error;
            if (!Sql::isRetryable(Sql::lastError()))
                break;
            continue;
        }
        if (current.desk == me.token) {
            r.outcome = Taken::Ours;
            if (!current.expired)
                return r;
            // This desk's own hold, not renewed in time (the network was away): renewed now, unless
            // a live desk let it go meanwhile (then it is read again).
            const Sql::Result renewed = Sql::exec(db, QStringLiteral(
                "UPDATE stay_hold SET renewed_at = NOW() WHERE booking_number = ? AND desk = ?"), {bookNo, me.token});
            if (!renewed.ok) {
                r.error = renewed.error;
                break;
            }
            if (renewed.rowsAffected > 0)
                return r;
            continue;
        }
        if (!current.expired) {
            r.outcome = Taken::Elsewhere;
            r.holder = current;
            return r;
        }
        // A dead desk's hold: its cart goes, then the stay is this desk's. A desk that took it over
        // first makes the insert a duplicate: the transaction is run again and finds nothing to
        // let go, and the loop reads that desk's row.
        bool gone = false;
        const bool took = Sql::transaction(db, [&] {
            return letGoOfDeadDesk(bookNo, current.desk, &gone) && (!gone || Sql::exec(db, insert, mine).ok);
        }, &r.error);
        if (took && gone) {
            r.outcome = Taken::Ours;
            r.tookOver = true;
            return r;
        }
        if (!took)
            break;
    }
    r.outcome = Taken::Failed;
    if (r.error.isEmpty())
        r.error = QStringLiteral("the hold could not be taken");
    return r;
}

bool HoldStore::takeNew(const QString &bookNo, QString *error, const QString &letGo)
{
    // The number was claimed by this desk a moment ago: a row left under it (a number given back
    // and drawn again) is this desk's from now on.
    QList<Sql::Statement> statements;
    if (!letGo.isEmpty() && letGo != bookNo)
        statements << Sql::Statement{QStringLiteral("DELETE FROM stay_hold WHERE booking_number = ? AND desk = ?"),
                                     {letGo, me.token}};
    statements << Sql::Statement{QStringLiteral(
        "INSERT INTO stay_hold (booking_number, desk, workstation, clerk, taken_at, renewed_at) "
        "VALUES (?, ?, ?, ?, NOW(), NOW()) ON DUPLICATE KEY UPDATE desk = VALUES(desk), "
        "workstation = VALUES(workstation), clerk = VALUES(clerk), taken_at = NOW(), renewed_at = NOW()"),
        {bookNo, me.token, me.workstation, me.clerk}};
    const Sql::BatchResult r = Sql::batch(db, statements);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

int HoldStore::renewAll(QString *error)
{
    Sql::Result r;
    const bool ok = Sql::transaction(db, [&] {
        r = Sql::exec(db, QStringLiteral("UPDATE stay_hold SET renewed_at = NOW() WHERE desk = ?"), {me.token});
        return r.ok;
    }, error);
    return ok ? int(r.rowsAffected) : -1;
}

bool HoldStore::release(const QString &bookNo, QString *error)
{
    const Sql::Result r = Sql::exec(db, QStringLiteral("DELETE FROM stay_hold WHERE booking_number = ? AND desk = ?"),
                                    {bookNo, me.token});
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

bool HoldStore::releaseAll(QString *error)
{
    const Sql::Result r = Sql::exec(db, QStringLiteral("DELETE FROM stay_hold WHERE desk = ?"), {me.token});
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

Holder HoldStore::holder(const QString &bookNo)
{
    return holderFrom(Sql::select(db, QStringLiteral("SELECT desk, workstation, clerk, taken_at, ") + kExpired
                                          + QStringLiteral(" AS expired FROM stay_hold WHERE booking_number = ?"),
                                  {expirySeconds(), bookNo}));
}

bool HoldStore::releaseCart(const QString &bookNo)
{
    return Sql::exec(db, kReleaseCartRooms, {bookNo, bookNo}).ok
        && Sql::exec(db, QStringLiteral("DELETE FROM booked_temp WHERE bookedid = ?"), {bookNo}).ok;
}

bool HoldStore::letGoOfDeadDesk(const QString &bookNo, const QString &deadDesk, bool *gone)
{
    // Only while it is still that desk's expired hold: a desk that came back and renewed, or
    // another desk that took it over first, keeps it and its cart.
    const Sql::Result del = Sql::exec(db, QStringLiteral("DELETE FROM stay_hold WHERE booking_number = ? AND desk = ? AND ")
                                              + kExpired, {bookNo, deadDesk, expirySeconds()});
    if (!del.ok)
        return false;
    *gone = del.rowsAffected > 0;
    return !*gone || releaseCart(bookNo);
}

int HoldStore::releaseEach(const SqlRows &holds, QString *error)
{
    if (!holds.ok) {
        if (error)
            *error = holds.error;
        return -1;
    }
    int released = 0;
    for (int i = 0; i < holds.size(); ++i) {
        const QString bookNo = holds.text(i, QStringLiteral("booking_number"));
        const QString desk = holds.text(i, QStringLiteral("desk"));
        bool gone = false;
        QString why;
        if (!Sql::transaction(db, [&] { return letGoOfDeadDesk(bookNo, desk, &gone); }, &why)) {
            // The next round tries again; the others need not wait for this one.
            if (error)
                *error = why;
            continue;
        }
        released += gone ? 1 : 0;
    }
    return released;
}

int HoldStore::releaseExpired(int limit, QString *error)
{
    return releaseEach(Sql::select(db, QStringLiteral("SELECT booking_number, desk FROM stay_hold WHERE ") + kExpired
                                           + QStringLiteral(" ORDER BY renewed_at LIMIT ?"),
                                   {expirySeconds(), qMax(1, limit)}),
                       error);
}

int HoldStore::releaseExpiredHoldingRoom(const QString &roomAssignId, QString *error)
{
    return releaseEach(Sql::select(db, QStringLiteral(
                           "SELECT DISTINCT H.booking_number, H.desk FROM booked_temp AS T JOIN stay_hold AS H "
                           "ON H.booking_number = T.bookedid WHERE T.raid = ? AND H.") + kExpired + QStringLiteral(" LIMIT 20"),
                           {roomAssignId, expirySeconds()}),
                       error);
}

Holder HoldStore::roomHolder(const QString &roomAssignId)
{
    // A live holder first: the room is shown as that desk's while any live desk has it.
    return holderFrom(Sql::select(db, QStringLiteral(
        "SELECT H.desk, H.workstation, H.clerk, H.taken_at, H.") + kExpired + QStringLiteral(
        " AS expired FROM booked_temp AS T JOIN stay_hold AS H ON H.booking_number = T.bookedid "
        "WHERE T.raid = ? ORDER BY expired ASC, H.taken_at ASC LIMIT 1"), {expirySeconds(), roomAssignId}));
}

QString HoldStore::heldElsewhereSentence(const QString &bookNo, const Holder &h)
{
    const QString clerk = h.clerk.isEmpty() ? QString() : QStringLiteral(" by ") + h.clerk;
    const QString since = h.since.isValid()
        ? QStringLiteral(" since ") + h.since.toString(h.since.date() == Clock::now().date()
                                                           ? QStringLiteral("HH:mm")
                                                           : QStringLiteral("dd/MM/yyyy HH:mm"))
        : QString();
    return QStringLiteral("Booking No. ") + bookNo + QStringLiteral(" is open on workstation ") + h.workstation + clerk
        + since + QStringLiteral(", so it can be looked at here but not changed until it is closed there.");
}

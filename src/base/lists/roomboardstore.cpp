#include "lists/roomboardstore.h"
#include "data/connection.h"
#include "data/status.h"

namespace {
// The board needs five columns of each room; with "*" every column of both tables crossed the
// driver for every one of a thousand rooms.
const QString kColumns = QStringLiteral(
    "SELECT A.roomassignid, A.roomid, A.roomno, B.roomtype, A.status FROM tbl_roomnofloorassign As A "
    "Join roomdetails As B On B.roomid = A.roomid ");
const QString kAll = kColumns + QStringLiteral("ORDER BY A.roomno ASC");
const QString kOfType = kColumns + QStringLiteral("where A.roomid= ? ORDER BY A.roomno ASC");
const QString kByNumber = kColumns + QStringLiteral("where A.roomno = ? ORDER BY A.roomid ASC");
const QString kByNumberOfType = kColumns + QStringLiteral("where A.roomid = ? And A.roomno = ? ORDER BY A.roomno ASC");
const QString kOne = kColumns + QStringLiteral("WHERE A.roomassignid = ? ");

const QString kCurrentStatus = QStringLiteral("SELECT status FROM tbl_roomnofloorassign WHERE roomassignid = ?");

// What holds a room, so that it must not be made ready: a reservation or a stay in the house of
// that one room (room_no holds the room number alone) or of several rooms (their numbers joined
// with ","), a room line of any reservation or stay in the house, or a line in the cart of a
// stay being entered on some workstation.
const QString kHolders = QStringLiteral(
    "EXISTS (SELECT 1 FROM booked_info WHERE room_no IN (?) And (bookingstatus = '0' Or bookingstatus = '4')) "
    "Or EXISTS (SELECT 1 FROM booked_info WHERE (bookingstatus = '0' Or bookingstatus = '4') "
    "And FIND_IN_SET(?, REPLACE(room_no, ' ', '')) > 0) "
    "Or EXISTS (SELECT 1 FROM booked_room As R Join booked_info As I On I.booking_number = R.bookedid "
    "WHERE R.raid = ? And (I.bookingstatus = '0' Or I.bookingstatus = '4')) "
    "Or EXISTS (SELECT 1 FROM booked_temp WHERE raid = ?)");

BoardRoom fromRow(const SqlRows &rows, int i)
{
    BoardRoom r;
    r.roomAssignId = rows.text(i, QStringLiteral("roomassignid"));
    r.roomId = rows.text(i, QStringLiteral("roomid"));
    r.roomNo = rows.text(i, QStringLiteral("roomno"));
    r.roomType = rows.text(i, QStringLiteral("roomtype"));
    r.status = rows.text(i, QStringLiteral("status"));
    return r;
}
}

RoomBoardStore::Rooms RoomBoardStore::rooms(const QString &sql, const QVariantList &params) const
{
    Rooms out;
    const SqlRows rows = Sql::select(db, sql, params);
    out.ok = rows.ok;
    out.error = rows.error;
    out.rooms.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        out.rooms.append(fromRow(rows, i));
    return out;
}

RoomBoardStore::Rooms RoomBoardStore::allRooms() const { return rooms(kAll, {}); }
RoomBoardStore::Rooms RoomBoardStore::roomsOfType(const QString &roomId) const { return rooms(kOfType, {roomId}); }
RoomBoardStore::Rooms RoomBoardStore::byNumber(const QString &roomNo) const { return rooms(kByNumber, {roomNo}); }
RoomBoardStore::Rooms RoomBoardStore::byNumberOfType(const QString &roomId, const QString &roomNo) const
{
    return rooms(kByNumberOfType, {roomId, roomNo});
}
RoomBoardStore::Rooms RoomBoardStore::room(const QString &roomAssignId) const { return rooms(kOne, {roomAssignId}); }

BoardCounters RoomBoardStore::counters() const
{
    // The six figures in one pass over the status index rather than six statements.
    const SqlRows rows = Sql::select(db, QStringLiteral(
        "SELECT COUNT(*) AS total, COALESCE(SUM(status = '4'), 0) AS checkin, COALESCE(SUM(status = '2'), 0) AS booking, "
        "COALESCE(SUM(status = '3'), 0) AS clean, COALESCE(SUM(status = '5'), 0) AS repair, "
        "COALESCE(SUM(status = '1'), 0) AS ready FROM tbl_roomnofloorassign"));
    BoardCounters c;
    if (!rows.ok || rows.isEmpty())
        return c;
    auto n = [&rows](const char *column) { return rows.value(0, QString::fromLatin1(column)).toLongLong(); };
    c.checkIn = n("checkin");
    c.total = n("total");
    c.booking = n("booking");
    c.clean = n("clean");
    c.repair = n("repair");
    c.ready = n("ready");
    return c;
}

bool RoomBoardStore::held(const QString &roomAssignId, const QString &roomNo, bool *ok) const
{
    const SqlRows rows = Sql::select(db, QStringLiteral("SELECT ") + kHolders + QStringLiteral(" AS Held"),
                                     {roomNo, roomNo, roomAssignId, roomAssignId});
    if (ok)
        *ok = rows.ok && !rows.isEmpty();
    return rows.text(QStringLiteral("Held")) != QLatin1String("0");
}

RoomBoardStore::Outcome RoomBoardStore::change(const QString &roomAssignId, const QString &shownStatus, Target target,
                                               QString *error) const
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return Outcome::Failed;
    };
    // Carts of dead desks that name the room go first (their rooms back to ready where nothing
    // else holds them); a failure here leaves the usual check to refuse the room.
    const bool freed = target == Target::Ready && HoldStore(db, {}).releaseExpiredHoldingRoom(roomAssignId) > 0;
    const SqlRows current = Sql::select(db, kCurrentStatus, {roomAssignId});
    if (!current.ok)
        return failed(current.error);
    if (freed && current.text(QStringLiteral("status")) == RoomStatus::Ready)
        return Outcome::Changed;
    if (current.isEmpty() || current.text(QStringLiteral("status")) != shownStatus)
        return Outcome::Moved;

    QString sql;
    QVariantList params;
    switch (target) {
    case Target::Ready: {
        const Rooms rows = room(roomAssignId);
        if (!rows.ok)
            return failed(rows.error);
        if (rows.rooms.isEmpty())
            return Outcome::Moved;
        const QString roomNo = rows.rooms.first().roomNo;
        bool ok = false;
        const bool isHeld = held(roomAssignId, roomNo, &ok);
        if (!ok)
            return failed(Sql::lastError().text());
        if (isHeld)
            return Outcome::Refused;
        // The holders are asked again inside the update itself: a reservation or cart that
        // claims the room between the check and the update still keeps it.
        sql = QStringLiteral("Update tbl_roomnofloorassign Set status ='1' where roomassignid = ? And status = ? "
                             "And Not (") + kHolders + QStringLiteral(")");
        params = {roomAssignId, shownStatus, roomNo, roomNo, roomAssignId, roomAssignId};
        break;
    }
    case Target::Cleaning:
        if (shownStatus != RoomStatus::Ready && shownStatus != RoomStatus::Repair)
            return Outcome::Refused;
        sql = QStringLiteral("Update tbl_roomnofloorassign Set status ='3' where roomassignid  = ? And status = ?");
        params = {roomAssignId, shownStatus};
        break;
    case Target::Repair:
        if (shownStatus != RoomStatus::Ready && shownStatus != RoomStatus::Cleaning)
            return Outcome::Refused;
        sql = QStringLiteral("Update tbl_roomnofloorassign Set status ='5' where roomassignid = ? And status = ?");
        params = {roomAssignId, shownStatus};
        break;
    }
    // The guarded update reads the holders while other desks claim and release rooms: a deadlock
    // between them is tried again rather than shown to the clerk.
    Sql::Result r;
    QString why;
    if (!Sql::transaction(db, [&] {
            r = Sql::exec(db, sql, params);
            return r.ok;
        }, &why))
        return failed(why);
    // The status in the WHERE clause makes the update a compare-and-set: no row means another
    // workstation changed the room (or claimed it) after it was read.
    return r.rowsAffected > 0 ? Outcome::Changed : Outcome::Moved;
}

Holder RoomBoardStore::holderOf(const QString &roomAssignId) const { return HoldStore(db, {}).roomHolder(roomAssignId); }

int RoomBoardStore::releaseDeadDesks(int limit) const { return HoldStore(db, {}).releaseExpired(limit); }

std::optional<RoomBoardStore> RoomBoardStore::forRooms()
{
    if (!Connection::OpenConnection2())
        return std::nullopt;
    return RoomBoardStore(Connection::db2());
}

std::optional<RoomBoardStore> RoomBoardStore::forCounters()
{
    if (!Connection::OpenConnection1())
        return std::nullopt;
    return RoomBoardStore(Connection::db1());
}

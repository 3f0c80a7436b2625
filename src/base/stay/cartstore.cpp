#include "stay/cartstore.h"
#include "data/formatting.h"
#include "lists/listqueries.h"
#include "masterdata/breakfaststore.h"
#include "data/status.h"

namespace {

// A NULL or missing datetime stays NULL: an empty text is no valid DATETIME for the server.
QVariant dbMoment(const QDateTime &m) { return m.isValid() ? QVariant(DateText::dbDateTime(m)) : QVariant(); }

// MAX() of a key column: -1 when there is no row (NULL), -2 when the statement failed.
qint64 largest(QSqlDatabase db, const QString &sql, const QVariantList &params = {})
{
    const SqlRows rows = Sql::select(db, sql, params);
    if (!rows.ok)
        return -2;
    const QString v = rows.text(QStringLiteral("LastBooktempID"));
    if (v.trimmed().isEmpty())
        return -1;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : -1;
}


}

QString CartRow::description() const
{
    return packageName.isEmpty() ? roomType : roomType + QStringLiteral(" - ") + packageName;
}

// ================================================================================================
// Keys
// ================================================================================================

qint64 CartStore::drawKey(const QString &bookNo)
{
    // Every read here is a locking read, which sees the latest committed rows rather than the
    // transaction's snapshot: a line another workstation stored a moment ago (its cart line gone,
    // its stored line in) must not look free to this draw.
    qint64 key = 0;
    const qint64 own = largest(db, QStringLiteral(
        "SELECT MAX(booktempid) AS LastBooktempID FROM booked_temp WHERE bookedid = ? LOCK IN SHARE MODE"), {bookNo});
    if (own == -2)
        return 0;
    if (own >= 0) {
        key = own + 1;
    } else {
        // The first line of a stay continues the numbering of the stored lines, so that the
        // key the database gives the line when it is stored is the same.
        const qint64 stored = largest(db, QStringLiteral(
            "SELECT MAX(booktempid) AS LastBooktempID FROM booked_room LOCK IN SHARE MODE"));
        if (stored == -2)
            return 0;
        key = stored >= 0 ? stored + 1 : 1;
    }
    // Another stay's cart line, or a stored line of another booking, may already hold the key:
    // sharing it would let a deletion by key reach the other line, and would keep the other
    // stay's stored line out of its cart when it is opened.
    const qint64 takenInCart = Sql::count(db, QStringLiteral(
        "SELECT COUNT(*) FROM booked_temp WHERE booktempid = ? LOCK IN SHARE MODE"), {key});
    const qint64 takenStored = Sql::count(db, QStringLiteral(
        "SELECT COUNT(*) FROM booked_room WHERE booktempid = ? LOCK IN SHARE MODE"), {key});
    if (takenInCart < 0 || takenStored < 0)
        return 0;
    const qint64 taken = takenInCart + takenStored;
    if (taken > 0) {
        const qint64 top = largest(db, QStringLiteral(
            "SELECT GREATEST(COALESCE((SELECT MAX(booktempid) FROM booked_temp LOCK IN SHARE MODE), 0), "
            "COALESCE((SELECT MAX(booktempid) FROM booked_room LOCK IN SHARE MODE), 0)) AS LastBooktempID"));
        if (top == -2)
            return 0;
        key = qMax<qint64>(top, 0) + 1;
    }
    return key;
}

// ================================================================================================
// Adding
// ================================================================================================

bool CartStore::hasRoomNo(const QString &bookNo, const QString &roomNo, bool *ok)
{
    const SqlRows rows = Sql::select(db, QStringLiteral(
        "select * from booked_temp where bookedid = ? And room_no = ? ORDER BY booktempid ASC"), {bookNo, roomNo});
    if (ok)
        *ok = rows.ok;
    return rows.ok && !rows.isEmpty();
}

CartStore::AddResult CartStore::addLine(const CartLine &line, Hold hold)
{
    AddResult result;
    auto body = [&]() -> bool {
        result = AddResult();
        bool ok = false;
        if (hasRoomNo(line.bookNo, line.roomNo, &ok)) {
            result.outcome = Added::AlreadyInCart;
            return false;
        }
        if (!ok)
            return false;
        // The claim decides: only a room that is still ready can be taken.
        const Sql::Result claim = Sql::exec(db, QStringLiteral(
            "Update tbl_roomnofloorassign Set status ='2' where roomassignid = ? And status = '1'"), {line.raid});
        if (!claim.ok)
            return false;
        if (claim.rowsAffected < 1) {
            result.outcome = Added::RoomNotReady;
            return false;
        }
        const qint64 key = drawKey(line.bookNo);
        if (key <= 0)
            return false;
        const Sql::Result insert = Sql::exec(db, QStringLiteral(
            "INSERT INTO booked_temp(bookedid,booktempid,raid,checkin,checkout,roomid,idbreak,room_no,nuofpeople,"
            "Child,price_room,price_break,total_price) VALUES (?,?, ?, ?, ?,?,?,?,?,?, ?,?, ?)"),
            {line.bookNo, key, line.raid, dbMoment(line.checkin), dbMoment(line.checkout), line.roomId, line.idBreak,
             line.roomNo, line.adults, line.children, line.priceRoom, line.priceBreak, line.totalPrice});
        if (!insert.ok)
            return false;
        if (hold == Hold::EveryCartRoom && applyRoomStatus(line.bookNo, RoomStatus::Booked, Rooms::All) < 0)
            return false;
        result.key = key;
        result.outcome = Added::Ok;
        return true;
    };
    QString error;
    if (!Sql::transaction(db, body, &error)) {
        if (result.outcome == Added::Ok || result.outcome == Added::Failed) {
            result.outcome = Added::Failed;
            result.key = 0;
            result.error = error;
        }
    }
    return result;
}

// ================================================================================================
// Deleting
// ================================================================================================

namespace {

// The checks both deletions share; fills result and returns the line's room when the line may go.
bool mayRemove(QSqlDatabase db, const QString &bookNo, qint64 key, CartStore::RemoveResult &result)
{
    const SqlRows line = Sql::select(db, QStringLiteral(
        "select * from booked_temp where bookedid = ? And booktempid = ? ORDER BY booktempid ASC FOR UPDATE"),
        {bookNo, key});
    if (!line.ok)
        return false;
    if (line.isEmpty()) {
        result.outcome = CartStore::Removed::NoSuchLine;
        return false;
    }
    const qint64 lines = Sql::count(db, QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE bookedid = ?"), {bookNo});
    if (lines < 0)
        return false;
    if (lines == 0) {
        result.outcome = CartStore::Removed::EmptyCart;
        return false;
    }
    if (lines == 1) {
        result.outcome = CartStore::Removed::LastLine;
        return false;
    }
    // The line's own room is released, whatever room the inputs show at the moment.
    result.raid = line.text(QStringLiteral("raid"));
    return true;
}

CartStore::RemoveResult runRemoval(QSqlDatabase db, const std::function<bool(CartStore::RemoveResult &)> &body)
{
    CartStore::RemoveResult result;
    QString error;
    const bool done = Sql::transaction(db, [&] {
        result = CartStore::RemoveResult();
        if (!body(result))
            return false;
        result.outcome = CartStore::Removed::Ok;
        return true;
    }, &error);
    if (!done && (result.outcome == CartStore::Removed::Ok || result.outcome == CartStore::Removed::Failed)) {
        result.outcome = CartStore::Removed::Failed;
        result.error = error;
    }
    return result;
}

// The room of a deleted line goes back to ready only while it is still held ("2") and no other
// cart or current stay names it: a line copied from a booking that another desk has cancelled or
// checked in meanwhile may name a room that is somebody else's by now.
const QString kReleaseUnlessHeldElsewhere = QStringLiteral(
    "Update tbl_roomnofloorassign Set status ='1' where roomassignid = ? AND status = '2' "
    "AND NOT EXISTS (SELECT 1 FROM booked_temp T WHERE T.raid = ? AND T.bookedid <> ?) "
    "AND NOT EXISTS (SELECT 1 FROM booked_room R JOIN booked_info I ON I.booking_number = R.bookedid "
    "WHERE R.raid = ? AND R.bookedid <> ? AND I.bookingstatus IN ('0','4'))");

}

CartStore::RemoveResult CartStore::removeCheckinLine(const QString &bookNo, qint64 key)
{
    return runRemoval(db, [&](RemoveResult &r) {
        if (!mayRemove(db, bookNo, key, r))
            return false;
        return Sql::exec(db, kReleaseUnlessHeldElsewhere, {r.raid, r.raid, bookNo, r.raid, bookNo}).ok
            && Sql::exec(db, QStringLiteral("DELETE FROM booked_temp WHERE booktempid = ? AND bookedid = ?"),
                         {key, bookNo}).ok;
    });
}

CartStore::RemoveResult CartStore::removeBookingLine(const QString &bookNo, qint64 key)
{
    return runRemoval(db, [&](RemoveResult &r) {
        // Only a booking still waiting for arrival loses a room: one that another desk has checked
        // in or cancelled since this one opened it keeps its stored lines (the line is refused).
        const SqlRows header = Sql::select(db, QStringLiteral(
            "SELECT bookingstatus FROM booked_info WHERE booking_number = ? FOR UPDATE"), {bookNo});
        if (!header.ok)
            return false;
        if (!header.isEmpty() && header.text(QStringLiteral("bookingstatus")) != QLatin1String("0")) {
            r.outcome = Removed::NoSuchLine;
            return false;
        }
        if (!mayRemove(db, bookNo, key, r))
            return false;
        // Keys of stored lines are the database's; only this booking's stored line may go.
        return Sql::exec(db, QStringLiteral("DELETE FROM booked_temp WHERE booktempid = ? AND bookedid = ?"),
                         {key, bookNo}).ok
            && Sql::exec(db, QStringLiteral("DELETE FROM booked_room WHERE booktempid = ? AND bookedid = ?"),
                         {key, bookNo}).ok
            && Sql::exec(db, kReleaseUnlessHeldElsewhere, {r.raid, r.raid, bookNo, r.raid, bookNo}).ok;
    });
}

bool CartStore::clear(const QString &bookNo, QString *error)
{
    const SqlRows lines = this->lines(bookNo);
    if (!lines.ok) {
        if (error)
            *error = lines.error;
        return false;
    }
    if (lines.isEmpty())
        return true;
    const Sql::Result r = Sql::exec(db, QStringLiteral("DELETE FROM booked_temp WHERE bookedid = ?"), {bookNo});
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

// ================================================================================================
// Copying stored lines in
// ================================================================================================

int CartStore::copyStoredLines(const QString &bookNo, QString *error)
{
    int copied = 0;
    const bool done = Sql::transaction(db, [&] {
        copied = 0;
        // A booking cancelled or checked out on another desk since its list was read is not
        // opened into the cart: its lines would name rooms that are somebody else's by now, and
        // would keep them from being released. The header is read with a lock so that a
        // cancellation or check-out running at this moment either comes first (nothing is copied)
        // or sees the copied lines and empties them with the cart.
        const SqlRows header = Sql::select(db, QStringLiteral(
            "SELECT bookingstatus FROM booked_info WHERE booking_number = ? LOCK IN SHARE MODE"), {bookNo});
        if (!header.ok)
            return false;
        if (!header.isEmpty() && header.text(QStringLiteral("bookingstatus")) != QLatin1String("0")
            && header.text(QStringLiteral("bookingstatus")) != QLatin1String("4"))
            return true;
        const SqlRows stored = Sql::select(db, QStringLiteral(
            "SELECT * FROM booked_room WHERE bookedid = ? ORDER BY booktempid ASC"), {bookNo});
        if (!stored.ok)
            return false;
        for (int i = 0; i < stored.size(); ++i) {
            const QString raid = stored.text(i, QStringLiteral("raid"));
            const SqlRows inCart = Sql::select(db, QStringLiteral(
                "SELECT * FROM booked_temp WHERE bookedid = ? AND raid = ?"), {bookNo, raid});
            if (!inCart.ok)
                return false;
            if (!inCart.isEmpty())
                continue;
            const QString key = stored.text(i, QStringLiteral("booktempid"));
            // A key held by another stay's cart line stays with that line (see drawKey).
            const qint64 held = Sql::count(db, QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE booktempid = ?"),
                                           {key.toLongLong()});
            if (held < 0)
                return false;
            if (held > 0)
                continue;
            const Sql::Result insert = Sql::exec(db, QStringLiteral(
                "INSERT INTO booked_temp (booktempid,bookedid, raid, checkin, checkout, roomid, idbreak, room_no, "
                "nuofpeople, Child, price_room, price_break, total_price) "
                "VALUES (?,?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {key.toLongLong(), stored.text(i, QStringLiteral("bookedid")), raid,
                 dbMoment(DateText::parseDb(stored.value(i, QStringLiteral("checkin")))),
                 dbMoment(DateText::parseDb(stored.value(i, QStringLiteral("checkout")))),
                 stored.text(i, QStringLiteral("roomid")), stored.text(i, QStringLiteral("idbreak")),
                 stored.text(i, QStringLiteral("room_no")), stored.text(i, QStringLiteral("nuofpeople")),
                 stored.text(i, QStringLiteral("Child")), stored.text(i, QStringLiteral("price_room")),
                 stored.text(i, QStringLiteral("price_break")), stored.text(i, QStringLiteral("total_price"))});
            if (!insert.ok)
                return false;
            ++copied;
        }
        return true;
    }, error);
    return done ? copied : -1;
}

// ================================================================================================
// Room states
// ================================================================================================

int CartStore::applyRoomStatus(const QString &bookNo, const QString &code, Rooms rooms)
{
    const SqlRows lines = this->lines(bookNo);
    if (!lines.ok)
        return -1;
    int set = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString raid = lines.text(i, QStringLiteral("raid"));
        if (rooms == Rooms::HeldWithoutStoredLine) {
            const SqlRows stored = Sql::select(db, QStringLiteral(
                "select * from booked_room where bookedid = ? and raid = ? ORDER BY booktempid ASC"), {bookNo, raid});
            if (!stored.ok)
                return -1;
            if (!stored.isEmpty())
                continue;
        }
        const SqlRows room = Sql::select(db, rooms == Rooms::All
            ? QStringLiteral("select * from tbl_roomnofloorassign where roomassignid  = ? ORDER BY roomassignid ASC")
            : QStringLiteral("select * from tbl_roomnofloorassign where roomassignid  = ? and status = '2' "
                             "ORDER BY roomassignid ASC"), {raid});
        if (!room.ok)
            return -1;
        if (room.isEmpty())
            continue;
        if (!Sql::exec(db, QStringLiteral("Update tbl_roomnofloorassign Set status =? where roomassignid = ?"),
                       {code, raid}).ok)
            return -1;
        ++set;
    }
    return set;
}

int CartStore::setRoomStatus(const QString &bookNo, const QString &code, Rooms rooms, QString *error)
{
    int set = -1;
    const bool done = Sql::transaction(db, [&] {
        set = applyRoomStatus(bookNo, code, rooms);
        return set >= 0;
    }, error);
    return done ? set : -1;
}

bool CartStore::release(const QString &bookNo, QString *error)
{
    return Sql::transaction(db, [&] {
        return applyRoomStatus(bookNo, RoomStatus::Ready, Rooms::All) >= 0
            && Sql::exec(db, QStringLiteral("DELETE FROM booked_temp WHERE bookedid = ?"), {bookNo}).ok;
    }, error);
}

// ================================================================================================
// Reading
// ================================================================================================

CartPage CartStore::page(const QString &bookNo, const QString &search, int pageNo, int pageSize)
{
    CartPage page;
    if (pageSize < 1)
        pageSize = 6;
    if (pageNo < 1)
        pageNo = 1;
    QString filter;
    QVariantList params{bookNo};
    if (!search.trimmed().isEmpty()) {
        filter = QStringLiteral("AND (B.roomtype LIKE ? OR A.room_no LIKE ?) ");
        const QString like = Sql::likeAnywhere(search);
        params << like << like;
    }
    const QString from = QStringLiteral("FROM booked_temp AS A JOIN roomdetails AS B ON B.roomid = A.roomid "
                                        "WHERE A.bookedid = ? ");
    const qint64 total = Sql::count(db, QStringLiteral("SELECT COUNT(*) AS TotalRecords ") + from + filter, params);
    if (total < 0) {
        page.error = Sql::lastError().text();
        return page;
    }
    page.total = total;
    page.pageCount = total < 1 ? 1 : Paging::pageCount(total, pageSize);
    page.pageNo = qBound(1, pageNo, page.pageCount);
    const SqlRows rows = Sql::select(db, QStringLiteral("SELECT B.roomtype, A.idbreak, A.room_no, A.checkout, "
                                                        "A.total_price, A.booktempid ")
                                             + from + filter + QStringLiteral("ORDER BY A.booktempid DESC ")
                                             + Paging::limitClause(page.pageNo, pageSize),
                                     params);
    if (!rows.ok) {
        page.error = rows.error;
        return page;
    }
    for (int i = 0; i < rows.size(); ++i) {
        CartRow row;
        row.key = rows.text(i, QStringLiteral("booktempid")).toLongLong();
        row.roomType = rows.text(i, QStringLiteral("roomtype"));
        row.roomNo = rows.text(i, QStringLiteral("room_no"));
        row.totalPrice = rows.text(i, QStringLiteral("total_price"));
        row.checkout = DateText::parseDb(rows.value(i, QStringLiteral("checkout")));
        const QString idBreak = rows.text(i, QStringLiteral("idbreak"));
        if (!idBreak.trimmed().isEmpty()) {
            const SqlRows package = BreakfastStore(db).packageName(idBreak);
            if (!package.isEmpty())
                row.packageName = package.text(QStringLiteral("namapaket"));
        }
        page.rows.append(row);
    }
    page.ok = true;
    return page;
}

SqlRows CartStore::lineWithType(qint64 key)
{
    return Sql::select(db, QStringLiteral("SELECT * FROM booked_temp AS A "
                                          "JOIN roomdetails AS B ON B.roomid = A.roomid WHERE A.booktempid = ? "),
                       {key});
}

SqlRows CartStore::breakfast(const QString &idBreak)
{
    return BreakfastStore(db).packageOfLine(idBreak);
}

double CartStore::sum(const QString &bookNo, bool *empty, bool *ok)
{
    const SqlRows rows = Sql::select(db, QStringLiteral(
        "SELECT SUM(total_price) AS tprice From booked_temp where bookedid = ? ORDER BY booktempid ASC "), {bookNo});
    if (ok)
        *ok = rows.ok;
    const bool none = !rows.ok || rows.isEmpty() || rows.value(0, QStringLiteral("tprice")).isNull();
    if (empty)
        *empty = none;
    return none ? 0.0 : rows.value(0, QStringLiteral("tprice")).toDouble();
}

SqlRows CartStore::lines(const QString &bookNo) { return Sql::select(db, linesSql(), {bookNo}); }

qint64 CartStore::lineCount(const QString &bookNo)
{
    return Sql::count(db, QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE bookedid = ?"), {bookNo});
}

bool CartStore::releaseRooms(const QString &bookNo, Rooms rooms, QString *error)
{
    return Sql::transaction(db, [&] {
        return applyRoomStatus(bookNo, RoomStatus::Ready, rooms) >= 0 && clear(bookNo);
    }, error);
}

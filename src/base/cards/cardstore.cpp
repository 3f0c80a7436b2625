/*
 * Builds and runs the key card screen's statements with bound values through the Sql helpers.
 * countRooms and roomPage share the same FROM/WHERE text and the same filter clause, so the count
 * and the page describe the same rows. The filter's two values are appended to params after the
 * booking number, matching the order of the placeholders. Each other function runs one look-up or
 * update and copies the fields it needs into a small result struct.
 */
#include "cards/cardstore.h"
#include "data/formatting.h"
#include "lists/listqueries.h"
#include "masterdata/breakfaststore.h"

namespace CardStore {
namespace {

// Shared by the count and the page; its one placeholder is the booking number, so params must
// start with it.
const QString kFrom = QStringLiteral(
    "FROM booked_room AS A "
    "JOIN roomdetails AS B ON B.roomid = A.roomid "
    "WHERE A.bookedid = ? ");

// The filter of the room list, with its values appended to params.
QString filterClause(const QString &filter, QVariantList &params)
{
    const QString text = filter.trimmed();
    // A blank or whitespace-only filter adds no clause and no values, so every room of the stay is
    // listed.
    if (text.isEmpty())
        return QString();
    const QString like = Sql::likeAnywhere(text);
    // Pushed twice because the clause has two placeholders, room type and room number, both
    // matched against the same pattern.
    params << like << like;
    return QStringLiteral("AND (B.roomtype LIKE ? OR A.room_no LIKE ?) ");
}

}

qint64 countRooms(QSqlDatabase db, const QString &bookingNo, const QString &filter)
{
    QVariantList params{bookingNo};
    const QString where = filterClause(filter, params);
    return Sql::count(db, QStringLiteral("SELECT COUNT(*) AS TotalRecords ") + kFrom + where, params);
}

SqlRows roomPage(QSqlDatabase db, const QString &bookingNo, const QString &filter, int pageNo, int pageSize)
{
    QVariantList params{bookingNo};
    const QString where = filterClause(filter, params);
    // Newest line first by booktempid; the limit clause goes last, after the ORDER BY.
    return Sql::select(db, QStringLiteral(
        "SELECT B.roomtype, A.idbreak, A.room_no, A.nuofpeople, A.Child, A.total_price, A.booktempid ")
        + kFrom + where + QStringLiteral("ORDER BY A.booktempid DESC ") + Paging::limitClause(pageNo, pageSize),
        params);
}

QString packageName(QSqlDatabase db, const QString &idbreak)
{
    return BreakfastStore(db).packageName(idbreak);
}

CardDoor doorOfCard(QSqlDatabase db, const QString &cardCode)
{
    CardDoor d;
    const SqlRows rows = Sql::select(db, QStringLiteral(
        "SELECT * FROM booked_card WHERE id_card = ? ORDER BY id_card ASC"), {cardCode});
    // ok is kept apart from found, so a failed query is not mistaken for an unregistered card.
    d.ok = rows.ok;
    d.found = !rows.isEmpty();
    d.roomNo = rows.text(QStringLiteral("roomno"));
    return d;
}

LockTemplate lockTemplate(QSqlDatabase db, const QString &roomNo)
{
    LockTemplate t;
    const SqlRows rows = Sql::select(db, QStringLiteral(
        "SELECT * FROM card_checkin where roomno = ? ORDER BY roomno ASC"), {roomNo});
    t.ok = rows.ok;
    t.found = !rows.isEmpty();
    t.cardId = rows.text(QStringLiteral("card_id"));
    return t;
}

QDateTime roomCheckout(QSqlDatabase db, const QString &bookingNo, const QString &roomNo)
{
    const SqlRows rows = Sql::select(db, QStringLiteral(
        "SELECT * FROM booked_room WHERE booking_number = ? and room_no = ? ORDER BY bookedid ASC"),
        {bookingNo, roomNo});
    // Without a matching line there is nothing to parse; the invalid QDateTime is the answer for a
    // missing room line.
    if (rows.isEmpty())
        return QDateTime();
    return DateText::parseDb(rows.value(0, QStringLiteral("checkout")));
}

bool storeCardCode(QSqlDatabase db, const QString &roomNo, const QString &cardCode)
{
    // Only the ok flag is returned; callers that need the server's words read the last error
    // themselves.
    return Sql::exec(db, QStringLiteral("UPDATE card_checkin set code_card = ? where roomno = ? "),
                     {cardCode, roomNo}).ok;
}

}

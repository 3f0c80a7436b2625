/*
 * Reads each room type's id and name from roomdetails in id order. For the board, it first opens
 * the look-up connection, then turns the rows into label-and-value choices.
 */
#include "stay/roomtypes.h"
#include "data/connection.h"

SqlRows RoomTypes::all(QSqlDatabase db)
{
    return Sql::select(db, QStringLiteral("SELECT roomid, roomtype FROM roomdetails ORDER BY roomid ASC"));
}

Choices RoomTypes::forBoard(bool *connected)
{
    *connected = Connection::OpenConnection1();
    Choices c;
    if (!*connected)
        return c;
    const SqlRows rows = all(Connection::db1());
    c.ok = rows.ok;
    c.error = rows.error;
    for (int r = 0; r < rows.size(); ++r)
        c.items.append({rows.text(r, QStringLiteral("roomtype")), rows.value(r, QStringLiteral("roomid"))});
    return c;
}

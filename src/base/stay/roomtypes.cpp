#include "stay/roomtypes.h"

SqlRows RoomTypes::all(QSqlDatabase db)
{
    return Sql::select(db, QStringLiteral("SELECT roomid, roomtype FROM roomdetails ORDER BY roomid ASC"));
}

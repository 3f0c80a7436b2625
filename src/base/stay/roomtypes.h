#pragma once
#include "data/sql.h"
#include "stay/staystore.h"
#include <QSqlDatabase>

// The hotel's room types, as the stay screen and the room status board both list them.
namespace RoomTypes {

// roomid, roomtype of every room type, in key order.
SqlRows all(QSqlDatabase db);

// The same as the board lists them, on the look-up connection opened first. connected is false
// when it could not be opened (the connection has told the clerk already).
Choices forBoard(bool *connected);

}

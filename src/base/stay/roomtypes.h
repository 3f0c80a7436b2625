#pragma once
#include "data/sql.h"
#include <QSqlDatabase>

// The hotel's room types, as the stay screen and the room status board both list them.
namespace RoomTypes {

// roomid, roomtype of every room type, in key order.
SqlRows all(QSqlDatabase db);

}

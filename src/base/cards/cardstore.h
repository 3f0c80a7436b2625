#pragma once
#include "data/sql.h"
#include <QSqlDatabase>
#include <QString>

// The statements of the key card screen: the rooms of a stay one page at a time, the package
// names shown beside them, which door a read card opens, each room's lock template and the card
// last issued for it. Every value is bound; nothing here touches a widget.
namespace CardStore {

// Rooms of a stay (booked_room lines carry the booking number in bookedid) whose room type or
// room number contains filter; an empty filter lists every room. -1 when the count fails.
qint64 countRooms(QSqlDatabase db, const QString &bookingNo, const QString &filter);
// One page, newest room line first: roomtype, idbreak, room_no, nuofpeople, Child, total_price,
// booktempid.
SqlRows roomPage(QSqlDatabase db, const QString &bookingNo, const QString &filter, int pageNo, int pageSize);

// The name of a breakfast package; "" when idbreak is blank or names no package.
QString packageName(QSqlDatabase db, const QString &idbreak);

// The door a card code is registered to (booked_card).
struct CardDoor {
    bool ok = false;
    bool found = false;
    QString roomNo;
};
CardDoor doorOfCard(QSqlDatabase db, const QString &cardCode);

// The lock template of a room (card_checkin.card_id).
struct LockTemplate {
    bool ok = false;
    bool found = false;
    QString cardId;
};
LockTemplate lockTemplate(QSqlDatabase db, const QString &roomNo);

// The check-out of one room of a stay; an invalid moment when the stay has no such room line.
QDateTime roomCheckout(QSqlDatabase db, const QString &bookingNo, const QString &roomNo);

// Remembers the card last issued for a room ("" after an erase). False when it could not be
// stored.
bool storeCardCode(QSqlDatabase db, const QString &roomNo, const QString &cardCode);

}

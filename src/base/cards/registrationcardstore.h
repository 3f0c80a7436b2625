#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

// What the registration card screen reads and writes, each on the connection it has always used:
// the look-up connection for what a read card and a chosen room are, the connection for writes
// for the room list, the card codes and the invoice. The statements themselves are CardStore's.
// The screen opens a connection at the moment it always has, so a database out of reach is told
// before the screen's own checks, as before.
namespace RegistrationCardStore {

bool openLookups();
bool lookupsOpen();
bool openWrites();
bool writesOpen();

// The rooms of a stay whose room type or number holds filter (all for ""). -1 (with error, the
// server's words) when the count failed.
struct RoomCount {
    qint64 total = -1;
    QString error;
};
RoomCount countRooms(const QString &bookingNo, const QString &filter);

// One line of the room list.
struct Room {
    QString description;   // room type, and " - " and the breakfast package when it has one
    QString roomNo;
    QString adults;
    QString children;
    double totalPrice = 0;
    QString key;           // booktempid
};
struct RoomPage {
    bool ok = false;
    QString error;
    QVector<Room> rooms;
};
// One page of them, newest line first, with the package names read for each.
RoomPage roomPage(const QString &bookingNo, const QString &filter, int pageNo, int pageSize);

// The door a read card opens.
struct Door {
    bool ok = false;
    bool found = false;
    QString roomNo;
    QString error;
};
Door doorOfCard(const QString &cardCode);

// A room's lock template, read on the look-up connection (choosing a room) or on the connection
// for writes (writing or erasing its card).
struct Lock {
    bool ok = false;
    bool found = false;
    QString cardId;
    QString error;
};
Lock lockForChoice(const QString &roomNo);
Lock lockForWrite(const QString &roomNo);

// The check-out of one room of the stay; invalid when the stay has no such room line.
QDateTime roomCheckout(const QString &bookingNo, const QString &roomNo);

// Remembers the card last issued for a room ("" after an erase). False (with *error) when it could
// not be stored.
bool storeCardCode(const QString &roomNo, const QString &cardCode, QString *error = nullptr);

// Writes the stay's invoice workbook and opens it; nothing when the database can not be reached.
void exportInvoice(const QString &bookingNo, const QString &frontDesk);

}

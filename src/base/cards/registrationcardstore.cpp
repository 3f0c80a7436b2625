/*
 * Wraps CardStore's statements for the registration card screen, choosing which of the window's
 * two connections each call runs on and adding the server's error text when a step fails. The room
 * count and room pages use the write connection, while card doors and check-outs use the look-up
 * connection. Lock templates use either one, depending on the caller. Only exportInvoice opens a
 * connection itself; the other calls run on whatever the screen opened through openLookups or
 * openWrites.
 */
#include "cards/registrationcardstore.h"
#include "cards/cardstore.h"
#include "data/connection.h"
#include "data/sql.h"
#include "documents/invoiceworkbook.h"

namespace RegistrationCardStore {
namespace {
// Called only after a failed call, to carry the server's words into the result's error field.
QString lastError() { return Sql::lastError().text().trimmed(); }

Lock lockOn(QSqlDatabase db, const QString &roomNo)
{
    const CardStore::LockTemplate t = CardStore::lockTemplate(db, roomNo);
    Lock lock;
    lock.ok = t.ok;
    lock.found = t.found;
    lock.cardId = t.cardId;
    // Error text is added only when the query failed; a missing row shows through found alone.
    if (!t.ok)
        lock.error = lastError();
    return lock;
}
}

bool openLookups() { return Connection::OpenConnection1(); }
bool lookupsOpen() { return Connection::isOpen1(); }
bool openWrites() { return Connection::OpenConnection2(); }
bool writesOpen() { return Connection::isOpen2(); }

RoomCount countRooms(const QString &bookingNo, const QString &filter)
{
    RoomCount c;
    c.total = CardStore::countRooms(Connection::db2(), bookingNo, filter);
    // CardStore gives -1 on failure, so any negative total is treated as a failed count.
    if (c.total < 0)
        c.error = lastError();
    return c;
}

RoomPage roomPage(const QString &bookingNo, const QString &filter, int pageNo, int pageSize)
{
    QSqlDatabase db = Connection::db2();
    const SqlRows rows = CardStore::roomPage(db, bookingNo, filter, pageNo, pageSize);
    RoomPage page;
    page.ok = rows.ok;
    page.error = rows.error;
    // On failure the page stays empty with ok false, so no partial list is shown.
    if (!rows.ok)
        return page;
    for (int n = 0; n < rows.size(); ++n) {
        Room room;
        room.description = rows.text(n, QStringLiteral("roomtype"));
        // One extra query per room on the same connection; a blank idbreak or an unknown package
        // returns "", and the description is then left without a suffix.
        const QString package = CardStore::packageName(db, rows.text(n, QStringLiteral("idbreak")));
        if (!package.isEmpty())
            room.description += QStringLiteral(" - ") + package;
        room.roomNo = rows.text(n, QStringLiteral("room_no"));
        room.adults = rows.text(n, QStringLiteral("nuofpeople"));
        room.children = rows.text(n, QStringLiteral("Child"));
        room.totalPrice = rows.text(n, QStringLiteral("total_price")).toDouble();
        room.key = rows.text(n, QStringLiteral("booktempid"));
        page.rooms.append(room);
    }
    return page;
}

Door doorOfCard(const QString &cardCode)
{
    const CardStore::CardDoor d = CardStore::doorOfCard(Connection::db1(), cardCode);
    Door door;
    door.ok = d.ok;
    door.found = d.found;
    door.roomNo = d.roomNo;
    if (!d.ok)
        door.error = lastError();
    return door;
}

Lock lockForChoice(const QString &roomNo) { return lockOn(Connection::db1(), roomNo); }

Lock lockForWrite(const QString &roomNo) { return lockOn(Connection::db2(), roomNo); }

QDateTime roomCheckout(const QString &bookingNo, const QString &roomNo)
{
    return CardStore::roomCheckout(Connection::db1(), bookingNo, roomNo);
}

bool storeCardCode(const QString &roomNo, const QString &cardCode, QString *error)
{
    const bool stored = CardStore::storeCardCode(Connection::db2(), roomNo, cardCode);
    if (!stored && error)
        *error = lastError();
    return stored;
}

void exportInvoice(const QString &bookingNo, const QString &frontDesk)
{
    // Unlike the other calls, this one opens the write connection itself and quietly returns when
    // it can not.
    if (!Connection::OpenConnection2())
        return;
    InvoiceWorkbook::exportAndOpen(Connection::db2(), InvoiceWorkbook::forStay(bookingNo, frontDesk));
}

}

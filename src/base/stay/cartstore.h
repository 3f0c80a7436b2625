#pragma once
#include "data/sql.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The room cart: the working copy (booked_temp) of the room lines of the stay being edited,
// keyed by the booking number, and the room states that follow it. Every statement of the cart
// lives here; the stay screen only reads its controls and calls in.
//
// Several workstations share the cart table. Two rules keep them apart:
//  - a room is claimed only while its status is still "1": the claiming UPDATE carries that
//    condition and its affected row count decides, so of two clerks picking the same ready room
//    at the same moment exactly one gets it;
//  - a line key is handed out once: booktempid is the primary key of booked_temp, the key is
//    drawn and inserted in one transaction, and a draw that lost the race is rolled back and
//    drawn again (Sql::transaction). This also holds on a multi-primary cluster, where the loser
//    fails at commit and is retried the same way.

// A line as the screen composes it. Money fields are whole rupiah digits.
struct CartLine {
    QString bookNo;        // booking number (booked_temp.bookedid)
    QString raid;          // tbl_roomnofloorassign.roomassignid
    QDateTime checkin;     // the moment the line is added
    QDateTime checkout;    // departure of the room
    QString roomId;
    QString idBreak;       // "0" for no breakfast
    QString roomNo;
    QString adults;
    QString children;
    QString priceRoom;
    QString priceBreak;    // "" without breakfast
    QString totalPrice;
};

// One row of the cart grid.
struct CartRow {
    qint64 key = 0;               // booktempid
    QString roomType;
    QString packageName;          // "" when the line has no breakfast or its package is gone
    QString roomNo;
    QString totalPrice;           // digits as stored
    QDateTime checkout;
    // "Deluxe" or "Deluxe - Continental Breakfast"
    QString description() const;
};

struct CartPage {
    bool ok = false;
    QString error;
    qint64 total = 0;             // lines matching the filter
    int pageNo = 1;               // clamped into 1 .. pageCount
    int pageCount = 1;            // at least 1
    QVector<CartRow> rows;        // newest line first
};

class CartStore {
public:
    explicit CartStore(QSqlDatabase db) : db(db) {}

    // ---- line keys -----------------------------------------------------------------------
    // The key the next line of bookNo would get: the booking's own largest key plus one; for
    // the first line of a stay the largest stored key (booked_room) plus one, or 1 when nothing
    // is stored. A key that another line already holds (another stay's cart line or a stored
    // line of another booking) is passed over for the largest key in use anywhere plus one, so
    // no key is ever given to two lines. Call inside the transaction that inserts the line.
    qint64 drawKey(const QString &bookNo);

    // ---- adding --------------------------------------------------------------------------
    enum class Added { Ok, AlreadyInCart, RoomNotReady, Failed };
    // How the other rooms of the cart are held once the line is in.
    enum class Hold {
        EveryCartRoom,   // every room of the cart to "2" (new stays, reservation changes)
        AddedRoomOnly,   // only the added room: the stay's occupied rooms keep "4" (extension)
    };
    struct AddResult {
        Added outcome = Added::Failed;
        qint64 key = 0;
        QString error;
    };
    // In one transaction: refuses a room number already in the booking's cart, claims the room
    // (status "1" to "2"; refused when it is no longer ready), draws the key and inserts the line,
    // then holds the cart's rooms as asked.
    AddResult addLine(const CartLine &line, Hold hold);

    bool hasRoomNo(const QString &bookNo, const QString &roomNo, bool *ok = nullptr);

    // ---- deleting ------------------------------------------------------------------------
    enum class Removed { Ok, NoSuchLine, EmptyCart, LastLine, Failed };
    struct RemoveResult {
        Removed outcome = Removed::Failed;
        QString raid;    // the room released
        QString error;
    };
    // Deletes one cart line of a new stay and releases its room ("1"). The last line of a stay
    // is never deleted. The room released is the one the line itself holds.
    RemoveResult removeCheckinLine(const QString &bookNo, qint64 key);
    // Deletes one line of a stored reservation from the cart and from the stored lines at once,
    // and releases its room. Only the booking's own stored line with that key is deleted, and only
    // while the booking is still a reservation (NoSuchLine otherwise: another desk has checked it
    // in or cancelled it since it was opened here). A room another stay or cart holds by now is
    // never released.
    RemoveResult removeBookingLine(const QString &bookNo, qint64 key);

    // Deletes every cart line of the booking (one statement, no transaction of its own, so a save
    // may call it inside its transaction); false on a database failure.
    bool clear(const QString &bookNo, QString *error = nullptr);

    // ---- copying stored lines in ---------------------------------------------------------
    // Copies each stored line of the booking into the cart with its stored key, unless the
    // booking's cart already holds a line for that room: opening a stay twice copies nothing
    // twice, also when two workstations open it at once. A booking that is neither a reservation
    // nor in the house any more (cancelled or checked out meanwhile) copies nothing. Returns the
    // number of lines copied, -1 on failure (nothing copied then).
    int copyStoredLines(const QString &bookNo, QString *error = nullptr);

    // ---- room states ---------------------------------------------------------------------
    enum class Rooms {
        All,                   // every room of the cart
        Held,                  // rooms of the cart with status "2"
        HeldWithoutStoredLine, // rooms with status "2" whose line is not stored for the booking
    };
    // Sets the status of the cart's rooms, line by line in key order, in a transaction of its
    // own; the number of rooms set, -1 on failure (nothing changed then).
    int setRoomStatus(const QString &bookNo, const QString &code, Rooms rooms, QString *error = nullptr);
    // The same for a save that already runs its own transaction (Sql::transaction does not
    // nest): no transaction here, -1 on failure, and the caller rolls back.
    int applyRoomStatus(const QString &bookNo, const QString &code, Rooms rooms);

    // Leaves a new stay without saving: every room of its cart back to "1" and the cart emptied,
    // in one transaction.
    bool release(const QString &bookNo, QString *error = nullptr);
    // Leaves a stay's workflow: the cart's rooms chosen by `rooms` back to ready ("1") and the cart
    // emptied, in one transaction; a failure leaves both as they were (*error says why).
    bool releaseRooms(const QString &bookNo, Rooms rooms, QString *error = nullptr);

    // ---- reading -------------------------------------------------------------------------
    // One page of the booking's cart (filter on room type or room number when search, trimmed,
    // is not empty).
    CartPage page(const QString &bookNo, const QString &search, int pageNo, int pageSize);
    // The line with its room type (capacity, roomtype and every booked_temp column); empty
    // when there is none.
    SqlRows lineWithType(qint64 key);
    // The breakfast package; empty when it does not exist.
    SqlRows breakfast(const QString &idBreak);
    // Sum of the line totals; *empty is set when the cart has no line.
    double sum(const QString &bookNo, bool *empty, bool *ok = nullptr);
    // Every line of the booking's cart in key order (the order the stay's room lists follow).
    SqlRows lines(const QString &bookNo);
    // The statement of lines(), for callers that hand a line query on.
    static QString linesSql() { return QStringLiteral("select * from booked_temp where bookedid = ? ORDER BY booktempid ASC"); }
    // Number of lines of the booking's cart; -1 on failure.
    qint64 lineCount(const QString &bookNo);

private:
    QSqlDatabase db;
};

#pragma once
#include "data/sql.h"
#include "stay/holdstore.h"
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

// One physical room as the board shows it.
struct BoardRoom {
    QString roomAssignId;   // tbl_roomnofloorassign.roomassignid
    QString roomId;         // the room type's roomid
    QString roomNo;
    QString roomType;
    QString status;         // RoomStatus code
    bool operator==(const BoardRoom &) const = default;
};

// The six figures across the top of the board.
struct BoardCounters {
    qint64 checkIn = -1, total = -1, booking = -1, clean = -1, repair = -1, ready = -1;
};

// The statements of the room status board: the room lists (each one statement for the whole
// list, however many rooms the hotel has), the counters, and the guarded status changes.
class RoomBoardStore {
public:
    explicit RoomBoardStore(QSqlDatabase db) : db(db) {}

    // The board as the screen reads it: the rooms, a room and its changes on connection 2, the
    // counters on connection 1, each connection opened (or re-opened) first. Nothing when the
    // open failed; the connection has then shown its own message.
    static std::optional<RoomBoardStore> forRooms();
    static std::optional<RoomBoardStore> forCounters();

    struct Rooms {
        bool ok = false;
        QString error;
        QVector<BoardRoom> rooms;
    };
    Rooms allRooms() const;
    Rooms roomsOfType(const QString &roomId) const;
    Rooms byNumber(const QString &roomNo) const;
    Rooms byNumberOfType(const QString &roomId, const QString &roomNo) const;
    // The one room of a roomassignid (no room: ok and empty).
    Rooms room(const QString &roomAssignId) const;

    // Each counter is -1 when its count could not be read.
    BoardCounters counters() const;

    enum class Target { Ready, Cleaning, Repair };
    enum class Outcome {
        Changed,    // the room now has the new status
        Refused,    // the change is not allowed for the room as it stands
        Moved,      // the room is no longer in the status the board showed (another workstation)
        Failed      // a statement failed (*error says why)
    };
    // Sets the room to the target status, but only while it is still in shownStatus: a room
    // another workstation has sold, cleaned or repaired meanwhile is left as it is (Moved).
    // Ready is refused while a reservation or a stay in the house holds the room, or a cart of a
    // stay being entered has claimed it; cleaning and repair follow the allowed statuses. A cart
    // whose desk has stopped answering (its hold expired) is let go first, so a room held only by
    // dead desks is made ready.
    Outcome change(const QString &roomAssignId, const QString &shownStatus, Target target,
                   QString *error = nullptr) const;

    // Whether a stay or a cart still holds the room (what keeps it from being made ready).
    // *ok false when the check failed.
    bool held(const QString &roomAssignId, const QString &roomNo, bool *ok) const;

    // The desk whose cart holds the room (held false when no desk's hold names it).
    Holder holderOf(const QString &roomAssignId) const;
    // Lets go of at most limit carts of dead desks (HoldStore::releaseExpired); -1 on failure.
    int releaseDeadDesks(int limit) const;

private:
    Rooms rooms(const QString &sql, const QVariantList &params) const;
    QSqlDatabase db;
};

#pragma once
#include "data/sql.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Holds on stays: which desk has a stay open to change it. A stored stay opened to be changed
// (and the view that leads to the changes), and the booking number of a walk-in or reservation
// being entered (its cart is keyed by it), are held by one desk at a time; another desk that opens
// the same stay is told who has it and may only look.
//
// A hold is a row of stay_hold under the booking number's primary key, so that two desks taking
// the same stay at the same moment collide on the key: on one server the second insert fails as a
// duplicate, on a multi-primary cluster the second commit fails certification; the loser reads
// the row again and finds the first desk's. No server-local lock is used.
//
// A desk renews all its rows in one statement (the heartbeat) by the server's clock. A row not
// renewed for expirySeconds() belongs to a desk that has stopped answering (killed, power cut,
// network gone): another desk that opens the stay takes it over, and that desk's cart is let go
// (its lines deleted, its rooms back to ready unless another stay or cart holds them).

// The desk a hold belongs to: a token of this program run (two programs on one workstation, or a
// program started again after a crash, are different desks), and what the other desks are told.
struct HoldDesk {
    QString token;
    QString workstation;
    QString clerk;
    // A new token for a program run.
    static QString newToken();
};

// Who holds a booking number.
struct Holder {
    bool ok = false;         // false: it could not be read (error says why)
    QString error;
    bool held = false;       // a row exists
    QString desk;
    QString workstation;
    QString clerk;
    QDateTime since;         // taken_at, server time
    bool expired = false;    // not renewed for expirySeconds()
};

class HoldStore {
public:
    HoldStore(QSqlDatabase db, HoldDesk desk) : db(db), me(std::move(desk)) {}

    // How long a hold lasts without renewal, in seconds (two minutes unless set; the environment
    // variable VELMORA_HOLD_EXPIRY_SECONDS sets it for a whole program run, tests shorten it).
    static int expirySeconds();
    static void setExpirySeconds(int seconds);
    // How often a desk renews its holds: a quarter of the expiry, at most every 30 s.
    static int renewIntervalMs();

    enum class Taken {
        Ours,        // this desk holds it now (taken, taken over from a dead desk, or already held)
        Elsewhere,   // another desk holds it and is alive: holder says which
        Failed       // the database failed (error says why)
    };
    struct TakeResult {
        Taken outcome = Taken::Failed;
        Holder holder;           // with Elsewhere: the other desk
        bool tookOver = false;   // a dead desk's hold was taken over (its cart was let go)
        QString error;
    };
    // Takes the hold of a stored stay for this desk: reads the row, then inserts it (two
    // statements, no transaction), or, when it is a dead desk's, takes it over in a transaction
    // that lets that desk's cart go. One statement when the stay is already ours or another live
    // desk's.
    TakeResult take(const QString &bookNo);
    // Holds a booking number this desk has just claimed (BookingNumbers: nobody else can have
    // it), letting go of the previous stay's hold (letGo, when not empty) in the same call: one
    // round trip.
    bool takeNew(const QString &bookNo, QString *error = nullptr, const QString &letGo = QString());
    // Renews every hold of this desk in one statement; the number renewed, -1 on failure.
    int renewAll(QString *error = nullptr);
    // Lets go of one hold of this desk (a stay saved or closed).
    bool release(const QString &bookNo, QString *error = nullptr);
    // Lets go of every hold of this desk (sign-out, program end).
    bool releaseAll(QString *error = nullptr);
    // Who holds the booking number.
    Holder holder(const QString &bookNo);

    // ---- dead desks ----------------------------------------------------------------------------
    // Lets go of at most limit expired holds (oldest first), each in a transaction of its own
    // with its desk's cart: the cart lines deleted and their held rooms ("2") back to ready ("1")
    // unless another cart, a reservation or a stay in the house holds them. A hold renewed or
    // taken over meanwhile is left alone. Carts with no hold row at all (older programs) are not
    // touched. Returns the number let go, -1 when the search failed.
    int releaseExpired(int limit, QString *error = nullptr);
    // The same for the expired holds whose carts name this room (the room board's Ready);
    // the number let go, -1 on failure.
    int releaseExpiredHoldingRoom(const QString &roomAssignId, QString *error = nullptr);

    // Which desk's cart holds a room, for the room board; held false when no held cart names it.
    Holder roomHolder(const QString &roomAssignId);

    const HoldDesk &desk() const { return me; }

    // The sentence a clerk reads when another desk has the stay.
    static QString heldElsewhereSentence(const QString &bookNo, const Holder &h);

private:
    // Inside a transaction: deletes the expired hold of deadDesk (false in *gone when it is no
    // longer that desk's expired hold) and lets its cart go.
    bool letGoOfDeadDesk(const QString &bookNo, const QString &deadDesk, bool *gone);
    bool releaseCart(const QString &bookNo);
    // Lets go of each listed expired hold (booking_number, desk) in a transaction of its own;
    // -1 when the list could not be read.
    int releaseEach(const SqlRows &holds, QString *error);
    QSqlDatabase db;
    HoldDesk me;
};

#pragma once
#include "data/sql.h"
#include "stay/staysaves.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// A cart line as a change leaves it (the room inputs of the stay screen, as plain values).
// Money fields are whole rupiah digits.
struct LineChange {
    QString bookNo;
    qint64 key = 0;          // booktempid of the line
    QString raid;            // the room the line is to name
    QString roomNo;
    QString roomId;
    QString idBreak;
    QString adults;
    QString children;
    QString priceRoom;
    QString priceBreak;
    QString total;
    QDateTime checkin;       // reservation change only
    QDateTime checkout;
};

struct LineOutcome {
    enum class Kind {
        Done,
        NoStoredLine,    // the line was added during this change: nothing to move (said nowhere)
        CartLineGone,    // the cart line vanished meanwhile
        RoomNotReady,    // the room to move to is no longer ready
        AlreadyInStay,   // the room is already one of this stay's rooms
        Failed,
    };
    Kind kind = Kind::Failed;
    QString error;
};

// Changes of a stored stay. Every operation runs in one transaction; a change that fails or is
// refused leaves the stay, its lines, its money and the rooms exactly as they were.
//
// Rooms follow two rules here:
//  - a room a change moves to is claimed like a room added to the cart: only while it is still
//    ready ("1"), so two desks can never give the same room to two stays;
//  - a room a stay leaves is let go (to cleaning or ready) only when no other stay or cart names
//    it, so a stay that leaves never takes a room from under another guest.
class StayChanges {
public:
    explicit StayChanges(QSqlDatabase db) : db(db) {}

    // The stored line of the booking with the key (for the question before a change); empty when
    // there is none. ok is false when it could not be read.
    SqlRows storedLine(const QString &bookNo, qint64 key);

    // ---- reservation ----------------------------------------------------------------------
    // One line of a reservation given another room and values; the new room is held at once.
    LineOutcome changeReservationLine(const LineChange &change);
    // The changed reservation stored from its cart: header, details, stored lines reconciled,
    // the rooms given up released, the cart emptied.
    SaveOutcome saveReservationUpdate(const StayForm &form);
    // Status "2" and the rooms of the reservation released; its cart is emptied.
    SaveOutcome cancelReservation(const QString &bookNo, const QString &userName);

    // ---- in the house ------------------------------------------------------------------------
    // One line of a stay in the house given another room (type, prices and dates stay); the new
    // room is held at once.
    LineOutcome moveStayLine(const LineChange &change);
    // The moves stored: left rooms to cleaning, taken rooms occupied, the cart emptied.
    SaveOutcome saveMove(const QString &bookNo);
    // One line set to the extended departure and the chosen room and values; a room other than
    // the line's own is claimed.
    LineOutcome extendLine(const LineChange &change);
    // The extension stored: header, details, payment row, stored lines reconciled, rooms added
    // during the extension occupied, the cart emptied. form.departure is the new departure.
    SaveOutcome saveExtension(const StayForm &form);
    // The stay closed (status "5"), its final figures, payment row, postings to the accounts and
    // the guest, posted bill, rooms to cleaning; never twice.
    SaveOutcome checkOut(const StayForm &form);

    // ---- stored lines and the cart ----------------------------------------------------------
    enum class Reconcile {
        ReservationChange,   // a re-roomed line rewrites its stored line; same-room lines stay
        Extension,           // a re-roomed line is stored as a new line beside the old one;
                             // same-room lines take the cart's values
    };
    struct Reconciled {
        int inserted = 0;
        int rewritten = 0;
        int unchanged = 0;
    };
    // Brings the booking's stored lines in line with its cart. Lines without a cart line are
    // left alone. Joins the caller's transaction.
    bool reconcileStoredLines(const QString &bookNo, Reconcile mode, Reconciled *counts = nullptr);

private:
    // True when another booking's cart line or another stay that is still current names the room.
    int namedElsewhere(const QString &raid, const QString &bookNo);
    // Sets the room to code when it is in one of the states from and no other stay names it.
    bool letRoomGo(const QString &raid, const QString &bookNo, const QString &code, const QStringList &from);
    // The header of a changed stay from its cart's lists, only while it has status; 1 when
    // rewritten, 0 when the stay is no longer in that status, -1 on failure.
    int rewriteHeader(const StayForm &form, const RoomLists &lists, bool withPaid, const QString &status);
    LineOutcome changeLine(const LineChange &change, const QString &assignments, const QVariantList &values,
                           bool needsStoredLine);

    QSqlDatabase db;
};

#pragma once
#include "data/sql.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What a save needs of the stay screen, as plain values. The screen fills it from its controls;
// a test, a benchmark or the load tool fills it directly. Money fields are whole rupiah digits.
struct StayForm {
    QString bookNo;          // booking number; also the key of the stay's cart lines
    QString customerId;
    QString guestName;
    QDateTime arrival;
    QDateTime departure;
    QString total;
    QString paid;
    QString discount;
    QString paymentType;     // payment mode name
    QString bankName;        // chosen bank ("" for none)
    QString note;            // service remarks
    QString remarks;         // booking remarks
    bool admin = false;      // the signed-in user is an administrator
    QString userName;        // first name of the signed-in user
    QDateTime now;           // the workstation's moment of the save
    // Check-out only:
    QString charge;          // service charge ("" counts as "0")
    QString days;            // nights, as the screen shows them
    QString headCode;        // account that receives the money
    QString seen;            // isSeen: "0" when paid in full, "1" when the payment is pending
};

// The room lists a booking header stores: one value per cart line, in line order, joined by ",".
struct RoomLists {
    QStringList roomTypes, adults, children, roomNos, totals;
    int count() const { return roomNos.size(); }
};

struct SaveOutcome {
    enum class Kind {
        Saved,
        EmptyCart,         // nothing to save; nothing written
        NotReserved,       // the reservation is no longer waiting for arrival (checked in or
                           // cancelled meanwhile, perhaps on another workstation)
        RoomNotHeld,       // a room of the cart is no longer held for this stay
        NotInHouse,        // the stay is no longer in the house (checked out meanwhile)
        TextRefused,       // a text the columns can not keep as typed; nothing written (field, error)
        Failed,            // the database refused; nothing written (error says why)
    };
    Kind kind = Kind::Failed;
    QString bookNo;        // the number stored (a new one when another program took the drawn one)
    QString bookedId;      // booked_info.bookedid of the row this save wrote
    QString invoice;       // invoice of the payment row, when one was written
    QString room;          // the room number a RoomNotHeld refusal is about
    QString field;         // the field a TextRefused refusal is about, as the clerk knows it
    QString error;
    bool saved() const { return kind == Kind::Saved; }
    // After the transaction: a failure keeps its reason, and nothing of a stay that was not
    // stored is handed back. A body that finished but whose commit failed (the server went away
    // at that moment) did not save: only a refusal the body decided on keeps its own kind.
    void settle(bool committed, const QString &transactionError)
    {
        if (!committed && (kind == Kind::Saved || kind == Kind::EmptyCart))
            kind = Kind::Failed;
        if (!committed && kind == Kind::Failed)
            error = transactionError;
        if (!saved()) {
            bookedId.clear();
            invoice.clear();
        }
    }
};

// The three saves that turn a composed stay into a stored one. Each runs all its statements in
// one transaction: the booking header, its details, its room lines, the room states, the payment
// row and the emptying of the cart either all happen or none does, and the cart survives a failed
// save so it can be tried again.
class StaySaves {
public:
    explicit StaySaves(QSqlDatabase db) : db(db) {}

    // A reservation (status "0"): rooms stay held ("2"); no payment row.
    SaveOutcome saveReservation(const StayForm &form);
    // A walk-in (status "4"): details with discount, mode and paid amount, the payment row with a
    // new invoice number, rooms occupied ("4").
    SaveOutcome saveDirectCheckIn(const StayForm &form);
    // The arrival of a reservation: status "0" becomes "4", details and payment row rewritten
    // when the details exist, rooms occupied. The stored room lines stay as they are.
    SaveOutcome saveBookedCheckIn(const StayForm &form);

    // The first text of the form, among those a save stores from what the clerk typed, that its
    // column can not keep as typed (TextLimits); *out then names the field and error holds what the
    // clerk is told. Without it a strict server would refuse the save with a bare database error,
    // and one that is not strict would store the text cut.
    // which: the columns this save writes them to.
    enum class Texts { NewStay, Arrival, CheckOut };
    static bool textsTooLong(QSqlDatabase db, const StayForm &form, Texts which, SaveOutcome *out);

    // "0" for an administrator, "1" for anybody else.
    static QString sourceFlag(bool admin) { return admin ? QStringLiteral("0") : QStringLiteral("1"); }
    // The booking header's lists from the cart, in line order; false when it can not be read.
    bool roomLists(const QString &bookNo, RoomLists *lists);
    // Copies the cart lines of bookNo that have no stored line for their room into booked_room,
    // each with its cart key. Joins the caller's transaction.
    bool Simpan_BookedRoom(const QString &bookNo);
    // booked_info.bookedid of the booking number; "" when there is none or it can not be read.
    QString bookedIdOf(const QString &bookNo);
    // The stay's payment row from the form (created with a new invoice number, or rewritten);
    // the invoice into *invoice.
    bool writePayment(const QString &bookedId, const StayForm &form, QString *invoice);

    // After a save's batch committed: the header key and invoice it kept in the session, into
    // out; Saved (a save is stored once committed, whether or not this read answers).
    SaveOutcome::Kind readBack(SaveOutcome *out);

private:
    SaveOutcome saveNew(const StayForm &form, bool checkIn);
    // Simpan_BookedRoom as statements of a save's batch, for cart lines read before it (their
    // bookedid stored, or bookNo when the cart was renumbered in the same batch).
    static QList<Sql::Statement> bookedRoomStatements(const SqlRows &lines, const QString &bookNo, bool renumbered);

    QSqlDatabase db;
};

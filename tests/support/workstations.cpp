/*
 * Load test of the front office. A number of simulated desks each run on their own thread and
 * connection, and each repeatedly picks a weighted random action: new stays, arrivals, changes,
 * moves, extensions, check-outs, cancellations, room board changes and pending payments, all
 * driven through the program's own stores and save paths. A desk takes a stay through HoldStore
 * before working on it and gives it back afterwards, and keeps a list of closing steps to retry
 * when closing fails. Each desk tallies every action's result, time and retries into per-action
 * Kinds. run() joins the threads and merges these into a Report, which prints per-action and
 * per-phase tables and measures the longest stall between completed actions.
 */
#include "support/workstations.h"
#include "data/connection.h"
#include "data/sql.h"
#include "data/status.h"
#include "lists/pendingstore.h"
#include "lists/roomboardstore.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/holdstore.h"
#include "stay/staychanges.h"
#include "stay/staysaves.h"
#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <map>
#include <random>
#include <thread>

namespace Workstations {
namespace {

// Idle means there was nothing to act on, such as no stay or no room found. Events store these
// results as 0 to 3 in declaration order, and phaseTable and longestStall index by that code.
enum class Result { Done, Refused, Failed, Idle };

// The actions of a desk, in table order, with their weight in the mix.
struct Action {
    const char *name;
    int weight;
};
// The weights add up to 89, so a walk-in is picked with chance 12/89, about 13.5%. The entry order
// must match the case numbers in act().
const Action kActions[] = {
    {"walk-in", 12},           {"reservation", 12},      {"rooms added+deleted", 6}, {"arrival", 8},
    {"reservation change", 6}, {"room line deleted", 3}, {"cancellation", 4},        {"move", 6},
    {"extension", 6},          {"check-out paid", 7},    {"check-out Corporate", 3}, {"board change", 12},
    {"pending settlement", 4},
};
// The number of actions (13). It sizes each desk's kinds array and every loop over actions.
constexpr int kActionCount = int(sizeof(kActions) / sizeof(kActions[0]));

// Stays a desk has open: a stay is worked on at one desk at a time, as at a real front office
// (cancellation from the booking list is the exception and may hit a stay open elsewhere). The
// desks hold their stays as the program does, through HoldStore on their own connection, so that
// desks in other processes (killed and started again) are kept apart the same way.
struct OpenStays {
    // The chance in percent, on each takeStay, of reaching for the same first three stays that
    // every desk uses instead of six random ones.
    int sameStaysPercent = 0;
    // The upper bound of the random pause that midWork makes while a stay is held open.
    int midWorkMs = 0;
};

struct Room {
    QString raid, roomId, roomNo;
    qint64 rate = 0;
};

class Desk {
public:
    // Each desk seeds its own generator, names its connection and its holds after its index, and
    // gets a fresh hold token.
    Desk(int index, const QString &server, quint32 seed, OpenStays &stays)
        : index(index), name(QStringLiteral("load_desk_%1").arg(index)), server(server), rng(seed), stays(stays),
          token(HoldDesk::newToken())
    {
        // kinds is filled in kActions order, so kinds[a] is the tally of the action picked as a.
        for (int i = 0; i < kActionCount; ++i)
            kinds[i].name = QLatin1String(kActions[i].name);
    }

    // Written only by this desk's thread; run() reads it after joining.
    Kind kinds[kActionCount];
    // Booking numbers of new stays whose save succeeded, and of those whose save reported Failed.
    // Refused saves are in neither list.
    QStringList savedNewStays, failedNewStays;
    // How many closing steps still failed at the end of the shift.
    int cleanupsLeft = 0;
    // Counts stays skipped because another desk held them.
    int heldElsewhere = 0;

    // Runs actions until untilMs on the shared run clock has passed or stop is set, then closes
    // what is left open and releases its holds.
    void work(const QElapsedTimer &clock, qint64 untilMs, std::atomic<bool> *stop, int thinkMs)
    {
        std::vector<double> weights;
        for (const Action &action : kActions)
            weights.push_back(action.weight);
        // Draws action indexes with chance proportional to their weights in kActions.
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        QElapsedTimer beat;
        beat.start();
        while (clock.elapsed() < untilMs && !(stop && stop->load())) {
            // The desk's heartbeat, as the program's: its holds renewed, a few dead desks let go.
            if (beat.elapsed() >= HoldStore::renewIntervalMs() && connect()) {
                holds().renewAll();
                holds().releaseExpired(5);
                beat.restart();
            }
            const int a = pick(rng);
            QElapsedTimer t;
            t.start();
            // Each desk runs on its own thread, so the change in this per-thread counter counts
            // only this action's retries.
            const qint64 retriesBefore = Sql::retriesOnThisThread();
            Result r = Result::Failed;
            // The next action after a failure begins by reconnecting, and by closing what the
            // failed one left open (the clerk closes the screen again).
            const bool connected = connect();
            if (!connected)
                failure = QStringLiteral("no connection");
            else if (!closeLeftovers())
                failure = QStringLiteral("closing what the last action left open: ") + Sql::lastError().text().trimmed();
            else
                r = act(a);
            Kind &k = kinds[a];
            // Elapsed nanoseconds divided by 1e6 keep fractions of a millisecond.
            k.ms << t.nsecsElapsed() / 1e6;
            // The start is taken as run time now minus this action's duration, so that event times
            // share one clock across desks.
            k.events.append({qint32(clock.elapsed() - t.elapsed()), qint32(clock.elapsed()),
                             quint8(r == Result::Done ? 0 : r == Result::Refused ? 1 : r == Result::Failed ? 2 : 3)});
            k.retries += Sql::retriesOnThisThread() - retriesBefore;
            (r == Result::Done ? k.done : r == Result::Refused ? k.refused : r == Result::Idle ? k.idle : k.failed)++;
            // Only the first three failure messages per action are kept for each desk.
            if (r == Result::Failed && k.errors.size() < 3)
                k.errors << k.name + QStringLiteral(": ") + (failure.isEmpty() ? Sql::lastError().text().trimmed() : failure);
            // Cleared so that the next action does not report a stale reason.
            failure.clear();
            if (thinkMs > 0)
                QThread::msleep(thinkMs);
            else if (!connected)
                QThread::msleep(100);   // no server: the clerk tries again a moment later
        }
        // End of the shift: everything still open is closed, retrying for a while if need be.
        for (int i = 0; i < 50 && !leftovers.empty(); ++i) {
            if (!connect() || !closeLeftovers())
                QThread::msleep(200);
        }
        cleanupsLeft = int(leftovers.size());
        if (connect())
            holds().releaseAll();
        // The handle is emptied before removeDatabase so that this desk no longer holds a copy of
        // the named connection being removed.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

private:
    int index;
    QString name, server;
    std::mt19937 rng;
    OpenStays &stays;
    QSqlDatabase db;
    QString failure;   // why the last action failed, when the operation said so itself
    // Closing steps that failed, in the order they were added. closeLeftovers runs them from the
    // most recent back.
    std::vector<std::pair<QString, std::function<bool()>>> leftovers;   // stay, how to close it
    QString token;     // this desk's holds

    // Built fresh on each call from the current db, so it uses the connection that the latest
    // connect() returned.
    HoldStore holds() { return HoldStore(db, {token, name, QStringLiteral("Desk%1").arg(index)}); }
    void give(const QString &bookNo) { holds().release(bookNo); }
    // Widens the time during which a stay is held, which gives other desks more chances to meet
    // it.
    void midWork()
    {
        if (stays.midWorkMs > 0)
            QThread::msleep(uniform(0, stays.midWorkMs));
    }

    // Both bounds are inclusive, so uniform(0, 1) gives 0 or 1.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Success needs a handle that is both valid and open.
    bool connect()
    {
        db = Connection::openSeparate(name, server);
        return db.isValid() && db.isOpen();
    }

    // Runs the most recent step first. It stops at the first failure and leaves that step and the
    // older ones for a later try. A stay's hold is given back only after its own step has
    // succeeded.
    bool closeLeftovers()
    {
        while (!leftovers.empty()) {
            if (!leftovers.back().second())
                return false;
            give(leftovers.back().first);
            leftovers.pop_back();
        }
        return true;
    }

    // Closes a stay the way the screen's close button does; kept for a later try when it fails.
    void close(const QString &bookNo, const std::function<bool()> &how)
    {
        if (how()) {
            give(bookNo);
            return;
        }
        // The hold is not given back here; the stay stays with this desk until the step succeeds
        // in closeLeftovers.
        leftovers.emplace_back(bookNo, how);
    }

    // Picks n random rooms with status '1', each with its rate. The seed comes from the desk's
    // generator, masked to 31 bits so that it is never negative.
    QVector<Room> readyRooms(int n)
    {
        const SqlRows rows = Sql::select(db, QStringLiteral(
            "SELECT A.roomassignid, A.roomid, A.roomno, B.rate FROM tbl_roomnofloorassign A JOIN roomdetails B "
            "ON B.roomid = A.roomid WHERE A.status = '1' ORDER BY RAND(?) LIMIT %1").arg(n), {qint64(rng() & 0x7fffffff)});
        QVector<Room> rooms;
        for (int i = 0; i < rows.size(); ++i)
            rooms.append({rows.text(i, "roomassignid"), rows.text(i, "roomid"), rows.text(i, "roomno"),
                          rows.value(i, "rate").toLongLong()});
        return rooms;
    }

    // A stay in the given state that no other desk has open, taken for this desk; "" when none.
    QString takeStay(const QString &status, bool *failed, QString *customer = nullptr)
    {
        // Now and then the same few stays every desk reaches for, so that desks meet on them.
        const bool same = uniform(0, 99) < stays.sameStaysPercent;
        // Same-stay draws always take the three lowest bookedid rows, so desks contend for them;
        // otherwise six random stays are tried.
        const SqlRows rows = Sql::select(db, same
            ? QStringLiteral("SELECT booking_number, cutomerid FROM booked_info WHERE bookingstatus = ? "
                             "ORDER BY bookedid LIMIT 3")
            : QStringLiteral("SELECT booking_number, cutomerid FROM booked_info WHERE bookingstatus = ? "
                             "ORDER BY RAND(?) LIMIT 6"),
            same ? QVariantList{status} : QVariantList{status, qint64(rng() & 0x7fffffff)});
        *failed = !rows.ok;
        for (int i = 0; i < rows.size(); ++i) {
            const QString bookNo = rows.text(i, "booking_number");
            // Candidates are tried in turn, and the first one held for this desk is returned.
            // *failed can already be true then, but callers only look at it when the result is
            // empty.
            const HoldStore::TakeResult taken = holds().take(bookNo);
            if (taken.outcome == HoldStore::Taken::Ours) {
                if (customer)
                    *customer = rows.text(i, "cutomerid");
                return bookNo;
            }
            if (taken.outcome == HoldStore::Taken::Elsewhere)
                ++heldElsewhere;
            else
                *failed = true;
        }
        return QString();
    }

    // A line from now for two nights at the room's rate; for example, a rate of 350000 gives a
    // total price of 700000.
    CartLine lineFor(const QString &bookNo, const Room &room, const QDateTime &now)
    {
        CartLine l;
        l.bookNo = bookNo;
        l.raid = room.raid;
        l.checkin = now;
        l.checkout = now.addDays(2);
        l.roomId = room.roomId;
        l.idBreak = QStringLiteral("0");
        l.roomNo = room.roomNo;
        l.adults = QStringLiteral("2");
        l.children = QStringLiteral("0");
        l.priceRoom = QString::number(room.rate);
        l.totalPrice = QString::number(room.rate * 2);
        return l;
    }

    // Without a customer, a random id from 1 to 7 is used. Corporate pays 0 with seen set to "1";
    // every other mode pays the full total.
    StayForm formFor(const QString &bookNo, const QString &customer, qint64 total, const QString &mode)
    {
        StayForm f;
        f.bookNo = bookNo;
        f.customerId = customer.isEmpty() ? QString::number(uniform(1, 7)) : customer;
        f.guestName = QStringLiteral("Guest of desk %1").arg(index);
        f.now = QDateTime::currentDateTime();
        f.arrival = f.now;
        f.departure = f.now.addDays(2);
        f.total = QString::number(total);
        f.discount = QStringLiteral("0");
        f.paymentType = mode;
        if (mode == QLatin1String("Corporate")) {
            f.paid = QStringLiteral("0");
            f.seen = QStringLiteral("1");
        } else {
            f.paid = QString::number(total);
            f.seen = QStringLiteral("0");
            f.bankName = mode == QLatin1String("Bank Transfer") ? QStringLiteral("Bank Mandiri") : QString();
            f.headCode = mode == QLatin1String("Bank Transfer") ? QStringLiteral("1020202") : QStringLiteral("1020101");
        }
        f.charge = QStringLiteral("0");
        f.days = QStringLiteral("2");
        f.userName = QStringLiteral("Desk%1").arg(index);
        return f;
    }
    // Cash or bank transfer, each with chance one half.
    QString payMode() { return uniform(0, 1) ? QStringLiteral("Cash Payment") : QStringLiteral("Bank Transfer"); }

    static Result of(const SaveOutcome &o)
    {
        // Saved gives Done, the Failed kind gives Failed, and any other kind counts as Refused.
        return o.saved() ? Result::Done : o.kind == SaveOutcome::Kind::Failed ? Result::Failed : Result::Refused;
    }
    static Result of(const LineOutcome &o)
    {
        return o.kind == LineOutcome::Kind::Done ? Result::Done
            : o.kind == LineOutcome::Kind::Failed ? Result::Failed : Result::Refused;
    }

    qint64 cartTotal(const QString &bookNo)
    {
        bool empty = true;
        // The cart sum is truncated to whole units, and the empty flag is not used.
        return qint64(CartStore(db).sum(bookNo, &empty));
    }

    // ---- the actions -----------------------------------------------------------------------

    Result act(int a)
    {
        // Case numbers follow the kActions order. Case 2 chooses at random between a direct
        // check-in and a reservation.
        switch (a) {
        case 0: return newStay(true, false);
        case 1: return newStay(false, false);
        case 2: return newStay(uniform(0, 1), true);
        case 3: return arrival();
        case 4: return reservationChange();
        case 5: return deleteReservationLine();
        case 6: return cancellation();
        case 7: return move();
        case 8: return extension();
        case 9: return checkOut(payMode());
        case 10: return checkOut(QStringLiteral("Corporate"));
        case 11: return boardChange();
        case 12: return settlePending();
        default: return Result::Idle;
        }
    }

    Result newStay(bool checkIn, bool addAndDelete)
    {
        QString error;
        // A stay needs a booking number first; if none can be had, nothing is held and the action
        // fails.
        const QString bookNo = BookingNumbers::next(db, &error);
        if (bookNo.isEmpty()) {
            failure = QStringLiteral("booking number: ") + error;
            return Result::Failed;
        }
        holds().takeNew(bookNo);
        // The handle is captured by value so the closure can run later from leftovers.
        QSqlDatabase c = db;
        // Releases the cart before the booking number. If the cart release fails, the closure
        // returns false, so the stay stays in leftovers.
        auto closeNew = [c, bookNo] {
            if (!CartStore(c).release(bookNo))
                return false;
            BookingNumbers::release(c, bookNo);
            return true;
        };
        const QDateTime now = QDateTime::currentDateTime();
        // Three rooms when a line is to be added and then deleted, so that one is still left after
        // the delete; otherwise one or two.
        const QVector<Room> rooms = readyRooms(addAndDelete ? 3 : uniform(1, 2));
        QVector<qint64> keys;
        bool failed = false;
        for (const Room &room : rooms) {
            const CartStore::AddResult added = CartStore(db).addLine(lineFor(bookNo, room, now), CartStore::Hold::EveryCartRoom);
            if (added.outcome == CartStore::Added::Ok)
                keys << added.key;
            else if (added.outcome == CartStore::Added::Failed) {
                failed = true;
                failure = QStringLiteral("adding a room: ") + added.error;
            }
        }
        // Example: with addAndDelete, one room found gives Idle. Three rooms found but only one
        // added gives Refused. Any Failed add gives Failed.
        if (failed || keys.isEmpty() || (addAndDelete && keys.size() < 2)) {
            close(bookNo, closeNew);
            return failed ? Result::Failed : rooms.size() < (addAndDelete ? 2 : 1) ? Result::Idle : Result::Refused;
        }
        if (addAndDelete) {
            // Removes one of the added lines, chosen at random.
            const CartStore::RemoveResult removed = CartStore(db).removeCheckinLine(bookNo, keys[uniform(0, int(keys.size()) - 1)]);
            if (removed.outcome != CartStore::Removed::Ok) {
                close(bookNo, closeNew);
                return removed.outcome == CartStore::Removed::Failed ? Result::Failed : Result::Refused;
            }
        }
        midWork();
        const StayForm f = formFor(bookNo, QString(), cartTotal(bookNo), payMode());
        const SaveOutcome out = checkIn ? StaySaves(db).saveDirectCheckIn(f) : StaySaves(db).saveReservation(f);
        if (out.saved()) {
            // The number that the save reports wins over the one drawn, when it gives one.
            savedNewStays << (out.bookNo.isEmpty() ? bookNo : out.bookNo);
            // The hold is given back only after a successful save; every other outcome goes
            // through closeNew.
            give(bookNo);
        } else {
            if (out.kind == SaveOutcome::Kind::Failed) {
                failedNewStays << bookNo;
                failure = QStringLiteral("save: ") + out.error;
            }
            close(bookNo, closeNew);
        }
        return of(out);
    }

    // Opens a stored stay (its lines copied into the cart) for this desk; "" when there is none
    // to open. howToClose is what the screen's close does for this workflow.
    QString open(const QString &status, Result *r, QString *customer = nullptr)
    {
        // An empty result means Failed when the lookup or a take failed, and Idle when there was
        // simply no free stay.
        bool failed = false;
        const QString bookNo = takeStay(status, &failed, customer);
        if (bookNo.isEmpty()) {
            *r = failed ? Result::Failed : Result::Idle;
            return QString();
        }
        // A negative count means the copy failed, so the cart is emptied and the stay released.
        if (CartStore(db).copyStoredLines(bookNo) < 0) {
            close(bookNo, emptyCart(bookNo));
            *r = Result::Failed;
            return QString();
        }
        midWork();
        return bookNo;
    }
    std::function<bool()> emptyCart(const QString &bookNo)
    {
        QSqlDatabase c = db;
        return [c, bookNo] { return CartStore(c).clear(bookNo); };
    }
    // Setting the chosen rooms back to Ready and clearing the cart run in one transaction. The
    // step succeeds only when both succeed.
    std::function<bool()> releaseCart(const QString &bookNo, CartStore::Rooms rooms)
    {
        QSqlDatabase c = db;
        return [c, bookNo, rooms] {
            CartStore store(c);
            return Sql::transaction(c, [&] {
                return store.applyRoomStatus(bookNo, RoomStatus::Ready, rooms) >= 0 && store.clear(bookNo);
            });
        };
    }
    // The first cart line of the stay: key and room.
    bool firstLine(const QString &bookNo, qint64 *key, QString *raid, QDateTime *checkout = nullptr)
    {
        // The lowest booktempid counts as the stay's first line.
        const SqlRows rows = Sql::select(db, QStringLiteral(
            "SELECT booktempid, raid, checkout FROM booked_temp WHERE bookedid = ? ORDER BY booktempid LIMIT 1"), {bookNo});
        // A failed query and a stay with no cart line both give false, and callers count that as
        // Refused.
        if (!rows.ok || rows.isEmpty())
            return false;
        *key = rows.value(0, "booktempid").toLongLong();
        *raid = rows.text("raid");
        if (checkout)
            *checkout = rows.value(0, "checkout").toDateTime();
        return true;
    }
    // The changed line checks in tomorrow and out in three days, at two nights' price.
    LineChange changeTo(const QString &bookNo, qint64 key, const Room &room, const QDateTime &now)
    {
        LineChange c;
        c.bookNo = bookNo;
        c.key = key;
        c.raid = room.raid;
        c.roomNo = room.roomNo;
        c.roomId = room.roomId;
        c.idBreak = QStringLiteral("0");
        c.adults = QStringLiteral("2");
        c.children = QStringLiteral("0");
        c.priceRoom = QString::number(room.rate);
        c.total = QString::number(room.rate * 2);
        c.checkin = now.addDays(1);
        c.checkout = now.addDays(3);
        return c;
    }

    Result arrival()
    {
        Result r;
        QString customer;
        const QString bookNo = open(BookingStatus::Reserved, &r, &customer);
        if (bookNo.isEmpty())
            return r;
        // A reserved stay becomes checked in. On failure, only the cart is emptied.
        const SaveOutcome out = StaySaves(db).saveBookedCheckIn(formFor(bookNo, customer, cartTotal(bookNo), payMode()));
        if (out.saved())
            give(bookNo);
        else
            close(bookNo, emptyCart(bookNo));
        return of(out);
    }

    Result reservationChange()
    {
        Result r;
        QString customer;
        const QString bookNo = open(BookingStatus::Reserved, &r, &customer);
        if (bookNo.isEmpty())
            return r;
        qint64 key = 0;
        QString raid;
        const QVector<Room> target = readyRooms(1);
        if (!firstLine(bookNo, &key, &raid) || target.isEmpty()) {
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::HeldWithoutStoredLine));
            // No free room counts as Idle; a stay without a cart line counts as Refused.
            return target.isEmpty() ? Result::Idle : Result::Refused;
        }
        const LineOutcome line = StayChanges(db).changeReservationLine(changeTo(bookNo, key, target[0], QDateTime::currentDateTime()));
        if (line.kind != LineOutcome::Kind::Done) {
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::HeldWithoutStoredLine));
            return of(line);
        }
        StayForm f = formFor(bookNo, customer, cartTotal(bookNo), payMode());
        // A reservation update records nothing as paid.
        f.paid = QStringLiteral("0");
        const SaveOutcome out = StayChanges(db).saveReservationUpdate(f);
        if (out.saved())
            give(bookNo);
        else
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::HeldWithoutStoredLine));
        return of(out);
    }

    Result deleteReservationLine()
    {
        Result r;
        const QString bookNo = open(BookingStatus::Reserved, &r);
        if (bookNo.isEmpty())
            return r;
        qint64 key = 0;
        QString raid;
        Result result = Result::Refused;
        if (firstLine(bookNo, &key, &raid)) {
            const CartStore::RemoveResult removed = CartStore(db).removeBookingLine(bookNo, key);
            result = removed.outcome == CartStore::Removed::Ok ? Result::Done
                : removed.outcome == CartStore::Removed::Failed ? Result::Failed : Result::Refused;
        }
        // The stay is closed even after a successful delete, because no save follows the removal.
        close(bookNo, releaseCart(bookNo, CartStore::Rooms::HeldWithoutStoredLine));
        return result;
    }

    Result cancellation()
    {
        // Takes no hold, so it can act on a stay that another desk has open.
        const SqlRows rows = Sql::select(db, QStringLiteral(
            "SELECT booking_number FROM booked_info WHERE bookingstatus = '0' ORDER BY RAND(?) LIMIT 1"),
            {qint64(rng() & 0x7fffffff)});
        if (!rows.ok)
            return Result::Failed;
        if (rows.isEmpty())
            return Result::Idle;
        return of(StayChanges(db).cancelReservation(rows.text("booking_number"), QStringLiteral("Desk%1").arg(index)));
    }

    Result move()
    {
        Result r;
        const QString bookNo = open(BookingStatus::CheckedIn, &r);
        if (bookNo.isEmpty())
            return r;
        qint64 key = 0;
        QString raid;
        const QVector<Room> target = readyRooms(1);
        if (!firstLine(bookNo, &key, &raid) || target.isEmpty()) {
            // Stays that are checked in release the rooms held in the cart when closed.
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::Held));
            return target.isEmpty() ? Result::Idle : Result::Refused;
        }
        const LineOutcome line = StayChanges(db).moveStayLine(changeTo(bookNo, key, target[0], QDateTime::currentDateTime()));
        if (line.kind != LineOutcome::Kind::Done) {
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::Held));
            return of(line);
        }
        const SaveOutcome out = StayChanges(db).saveMove(bookNo);
        if (out.saved())
            give(bookNo);
        else
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::Held));
        return of(out);
    }

    Result extension()
    {
        Result r;
        QString customer;
        const QString bookNo = open(BookingStatus::CheckedIn, &r, &customer);
        if (bookNo.isEmpty())
            return r;
        qint64 key = 0;
        QString raid;
        QDateTime checkout;
        if (!firstLine(bookNo, &key, &raid, &checkout)) {
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::Held));
            return Result::Refused;
        }
        // One day past the first line's checkout, or one day from now when the checkout is not a
        // valid date.
        const QDateTime later = (checkout.isValid() ? checkout : QDateTime::currentDateTime()).addDays(1);
        Result step = Result::Done;
        // One try in three, because uniform(0, 2) has three outcomes.
        if (uniform(0, 2) == 0) {
            // Into another room, added beside the stay's own.
            const QVector<Room> target = readyRooms(1);
            if (target.isEmpty()) {
                step = Result::Idle;
            } else {
                CartLine l = lineFor(bookNo, target[0], QDateTime::currentDateTime());
                l.checkout = later;
                const CartStore::AddResult added = CartStore(db).addLine(l, CartStore::Hold::AddedRoomOnly);
                step = added.outcome == CartStore::Added::Ok ? Result::Done
                    : added.outcome == CartStore::Added::Failed ? Result::Failed : Result::Refused;
            }
        } else {
            // Reads the stay's own room again by raid, to extend that same room.
            const SqlRows room = Sql::select(db, QStringLiteral(
                "SELECT A.roomassignid, A.roomid, A.roomno, B.rate FROM tbl_roomnofloorassign A JOIN roomdetails B "
                "ON B.roomid = A.roomid WHERE A.roomassignid = ?"), {raid});
            if (!room.ok || room.isEmpty()) {
                step = room.ok ? Result::Refused : Result::Failed;
            } else {
                LineChange c = changeTo(bookNo, key, {raid, room.text("roomid"), room.text("roomno"),
                                                      room.value(0, "rate").toLongLong()}, QDateTime::currentDateTime());
                c.checkout = later;
                // Three times the rate; for example, a rate of 400000 gives 1200000.
                c.total = QString::number(room.value(0, "rate").toLongLong() * 3);
                step = of(StayChanges(db).extendLine(c));
            }
        }
        if (step != Result::Done) {
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::Held));
            return step;
        }
        StayForm f = formFor(bookNo, customer, cartTotal(bookNo), payMode());
        f.departure = later;
        const SaveOutcome out = StayChanges(db).saveExtension(f);
        if (out.saved())
            give(bookNo);
        else
            close(bookNo, releaseCart(bookNo, CartStore::Rooms::Held));
        return of(out);
    }

    Result checkOut(const QString &mode)
    {
        Result r;
        QString customer;
        const QString bookNo = open(BookingStatus::CheckedIn, &r, &customer);
        if (bookNo.isEmpty())
            return r;
        StayForm f = formFor(bookNo, customer, cartTotal(bookNo), mode);
        // The extra charge is 0, 25000, 50000 or 75000.
        f.charge = QString::number(uniform(0, 3) * 25000);
        const SaveOutcome out = StayChanges(db).checkOut(f);
        if (out.saved())
            give(bookNo);
        else
            close(bookNo, emptyCart(bookNo));
        return of(out);
    }

    // A Corporate bill left pending at check-out, paid at the pending-payments screen.
    Result settlePending()
    {
        const SqlRows rows = Sql::select(db, QStringLiteral(
            "SELECT booking_number, total_price FROM booked_info WHERE bookingstatus = '5' AND paid_amount = '0' "
            "ORDER BY RAND(?) LIMIT 1"), {qint64(rng() & 0x7fffffff)});
        if (!rows.ok)
            return Result::Failed;
        if (rows.isEmpty())
            return Result::Idle;
        PendingStore::Settlement p;
        p.bookingNo = rows.text("booking_number");
        const bool cash = uniform(0, 1);
        p.paymentMode = cash ? QStringLiteral("Cash Payment") : QStringLiteral("Bank Transfer");
        p.bankName = cash ? QString() : QStringLiteral("Bank Mandiri");
        p.headCode = cash ? QStringLiteral("1020101") : QStringLiteral("1020202");
        // Settles the full total_price of the stay.
        p.amount = rows.text("total_price");
        p.userName = QStringLiteral("Desk%1").arg(index);
        p.when = QDateTime::currentDateTime();
        const PendingStore::Outcome o = PendingStore::settle(db, p);
        if (o.result == PendingStore::Result::Failed)
            failure = o.error;
        return o.result == PendingStore::Result::Settled ? Result::Done
            : o.result == PendingStore::Result::Failed ? Result::Failed : Result::Refused;
    }

    Result boardChange()
    {
        // Mostly rooms coming back from cleaning or repair, so that the hotel keeps rooms to sell.
        const SqlRows rows = Sql::select(db, QStringLiteral(
            "SELECT roomassignid, status FROM tbl_roomnofloorassign WHERE status IN ('1','3','5') ORDER BY "
            "(status = '1') , RAND(?) LIMIT 1"), {qint64(rng() & 0x7fffffff)});
        if (!rows.ok)
            return Result::Failed;
        if (rows.isEmpty())
            return Result::Idle;
        const QString raid = rows.text("roomassignid");
        const QString shown = rows.text("status");
        RoomBoardStore::Target target = RoomBoardStore::Target::Ready;
        // For a ready room, rolls 0 to 4 send it to Cleaning and 5 to 9 to Repair. For any other
        // room, roll 0 switches between Cleaning and Repair, and the other nine make it Ready.
        const int roll = uniform(0, 9);
        if (shown == RoomStatus::Ready)
            target = roll < 5 ? RoomBoardStore::Target::Cleaning : RoomBoardStore::Target::Repair;
        else if (roll == 0)
            target = shown == RoomStatus::Cleaning ? RoomBoardStore::Target::Repair : RoomBoardStore::Target::Cleaning;
        QString error;
        // The status as read is passed along with the target.
        const RoomBoardStore::Outcome o = RoomBoardStore(db).change(raid, shown, target, &error);
        if (o == RoomBoardStore::Outcome::Failed)
            failure = error;
        return o == RoomBoardStore::Outcome::Changed ? Result::Done
            : o == RoomBoardStore::Outcome::Failed ? Result::Failed : Result::Refused;
    }
};

// Sorts a copy and takes index min(size - 1, size × p). For example, with 10 values, p 0.5 gives
// the sixth smallest and p 0.95 the largest.
double percentile(QList<double> ms, double p)
{
    if (ms.isEmpty())
        return 0;
    std::sort(ms.begin(), ms.end());
    // The min keeps p = 1 in range.
    return ms[std::min<qsizetype>(ms.size() - 1, qsizetype(ms.size() * p))];
}

}

// Inserts count rooms with status '1' inside one Sql::transaction, returning false at the first
// failed insert. Room ids cycle 1 to 4 and numbers start at 501; for example, i = 5 gives room id
// 2, number 506.
bool addRooms(QSqlDatabase db, int count)
{
    return Sql::transaction(db, [&] {
        for (int i = 0; i < count; ++i) {
            if (!Sql::exec(db, QStringLiteral("INSERT INTO tbl_roomnofloorassign (roomid, roomno, status) VALUES (?, ?, '1')"),
                           {1 + i % 4, QString::number(501 + i)}).ok)
                return false;
        }
        return true;
    });
}

Report run(const Options &options)
{
    OpenStays stays;
    stays.sameStaysPercent = options.sameStaysPercent;
    stays.midWorkMs = options.midWorkMs;
    std::vector<std::unique_ptr<Desk>> desks;
    // Desk d uses servers[d % size], so with two servers the desks alternate. With none, each desk
    // gets an empty server name.
    for (int d = 0; d < options.desks; ++d)
        desks.push_back(std::make_unique<Desk>(options.firstDeskIndex + d, options.servers.isEmpty() ? QString() : options.servers[d % options.servers.size()],
                                               options.seed * 7919u + quint32(d), stays));
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> threads;
    for (auto &desk : desks)
        threads.emplace_back([&, d = desk.get()] { d->work(clock, qint64(options.seconds) * 1000, options.stop, options.thinkMs); });
    // The optional beside callback runs on one more thread, with the same clock.
    if (options.beside)
        threads.emplace_back([&] { options.beside(clock); });
    // All tallies are read only after every thread has ended.
    for (std::thread &t : threads)
        t.join();
    Report report;
    report.seconds = clock.elapsed() / 1000.0;
    // Merges the desks' tallies action by action, in kActions order.
    for (int i = 0; i < kActionCount; ++i) {
        Kind all;
        all.name = QLatin1String(kActions[i].name);
        for (auto &desk : desks) {
            const Kind &k = desk->kinds[i];
            all.done += k.done;
            all.refused += k.refused;
            all.failed += k.failed;
            all.idle += k.idle;
            all.retries += k.retries;
            all.ms += k.ms;
            all.errors += k.errors;
            all.events += k.events;
        }
        report.kinds << all;
    }
    for (auto &desk : desks) {
        report.savedNewStays += desk->savedNewStays;
        report.failedNewStays += desk->failedNewStays;
        report.cleanupsLeft += desk->cleanupsLeft;
        report.heldElsewhere += desk->heldElsewhere;
    }
    return report;
}

int Report::done() const
{
    int n = 0;
    for (const Kind &k : kinds)
        n += k.done;
    return n;
}

int Report::failed() const
{
    int n = 0;
    for (const Kind &k : kinds)
        n += k.failed;
    return n;
}

// Counts events by their start time, in half-open phases from fromMs up to but not including toMs,
// across all actions.
QString Report::phaseTable(const QVector<Phase> &phases) const
{
    QString out = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                      .arg(QStringLiteral("phase"), -34).arg(QStringLiteral("done"), 6).arg(QStringLiteral("refused"), 8)
                      .arg(QStringLiteral("idle"), 6).arg(QStringLiteral("failed"), 7).arg(QStringLiteral("p50 ms"), 8)
                      .arg(QStringLiteral("p95 ms"), 8).arg(QStringLiteral("max ms"), 8);
    for (const Phase &p : phases) {
        int n[4] = {0, 0, 0, 0};
        QList<double> ms;
        for (const Kind &k : kinds) {
            for (const Event &e : k.events) {
                if (e.startMs < p.fromMs || e.startMs >= p.toMs)
                    continue;
                // The counts are indexed by result code, so n[3] is idle and n[2] is failed.
                ++n[e.result];
                ms << double(e.endMs - e.startMs);
            }
        }
        const QString name = QStringLiteral("%1 (%2-%3 s)").arg(p.name).arg(p.fromMs / 1000.0, 0, 'f', 1).arg(p.toMs / 1000.0, 0, 'f', 1);
        // Idle (n[3]) is printed before failed (n[2]) to match the header's column order.
        out += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(name, -34).arg(n[0], 6).arg(n[1], 8).arg(n[3], 6).arg(n[2], 7)
                   .arg(percentile(ms, 0.5), 8, 'f', 1).arg(percentile(ms, 0.95), 8, 'f', 1)
                   .arg(ms.isEmpty() ? 0.0 : *std::max_element(ms.begin(), ms.end()), 8, 'f', 1);
    }
    return out;
}

// Takes the end times of completed actions within [fromMs, toMs], adds both bounds, and returns
// the widest gap between neighbours. For example, from 0 to 10000 with completions at 2000 and
// 7000, the gaps are 2000, 5000 and 3000, so the result is 5000 with atMs 2000.
qint64 Report::longestStall(qint64 fromMs, qint64 toMs, qint64 *atMs) const
{
    QList<qint64> ends;
    for (const Kind &k : kinds)
        for (const Event &e : k.events)
            if (e.result == 0 && e.endMs >= fromMs && e.endMs <= toMs)
                ends << e.endMs;
    ends << fromMs << toMs;
    std::sort(ends.begin(), ends.end());
    qint64 longest = 0;
    // Only a strictly wider gap moves atMs, so the earliest of equal gaps is reported.
    for (int i = 1; i < ends.size(); ++i) {
        if (ends[i] - ends[i - 1] > longest) {
            longest = ends[i] - ends[i - 1];
            if (atMs)
                *atMs = ends[i - 1];
        }
    }
    return longest;
}

QString Report::table() const
{
    QString out = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                      .arg(QStringLiteral("action"), -22).arg(QStringLiteral("done"), 6).arg(QStringLiteral("refused"), 8)
                      .arg(QStringLiteral("idle"), 6)
                      .arg(QStringLiteral("failed"), 7).arg(QStringLiteral("retries"), 8).arg(QStringLiteral("p50 ms"), 8)
                      .arg(QStringLiteral("p95 ms"), 8).arg(QStringLiteral("max ms"), 8);
    Kind total;
    total.name = QStringLiteral("all");
    // One formatted row with counts, p50, p95 and the largest timing.
    auto row = [](const Kind &k) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
            .arg(k.name, -22).arg(k.done, 6).arg(k.refused, 8).arg(k.idle, 6).arg(k.failed, 7).arg(k.retries, 8)
            .arg(percentile(k.ms, 0.5), 8, 'f', 1).arg(percentile(k.ms, 0.95), 8, 'f', 1)
            .arg(k.ms.isEmpty() ? 0.0 : *std::max_element(k.ms.begin(), k.ms.end()), 8, 'f', 1);
    };
    for (const Kind &k : kinds) {
        out += row(k);
        total.done += k.done;
        total.refused += k.refused;
        total.failed += k.failed;
        total.idle += k.idle;
        total.retries += k.retries;
        total.ms += k.ms;
        total.errors += k.errors;
    }
    // The total row pools the timings of every action, so its percentiles are over all actions
    // together.
    out += row(total);
    for (const QString &e : total.errors)
        out += QStringLiteral("  failure: ") + e + '\n';
    // Every action records one timing, so the number of timings is the number of actions. For
    // example, 1200 in 60.0 s gives 20.0 per second.
    out += QStringLiteral("%1 actions in %2 s: %3 per second\n")
               .arg(total.ms.size()).arg(seconds, 0, 'f', 1).arg(seconds > 0 ? total.ms.size() / seconds : 0, 0, 'f', 1);
    return out;
}

}

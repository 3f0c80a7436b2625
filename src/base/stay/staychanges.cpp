/*
 * Applies a stay screen's changes to an existing booking: editing, moving or extending one cart
 * line in booked_temp, then saving a reservation change, a room move, an extension, a cancellation
 * or a check-out. Each line change and each save runs in one transaction, and check-out runs as
 * one batch that commits. A save that gets past its empty-cart and status checks clears the
 * booking's cart at its end, after the stored lines in booked_room, the booked_info header and
 * booked_details have been written. Rooms in tbl_roomnofloorassign are claimed with a conditional
 * update and released through letRoomGo, which leaves alone a room another cart or another current
 * stay names. Results come back as LineOutcome or SaveOutcome kinds.
 */
#include "stay/staychanges.h"
#include "data/formatting.h"
#include "data/sql.h"
#include "data/status.h"
#include "stay/cartstore.h"
#include "stay/ledger.h"

namespace {


// An invalid moment is passed as an empty QVariant instead of formatted text, so an unset date is
// not written as a date string.
QVariant moment(const QDateTime &m) { return m.isValid() ? QVariant(DateText::dbDateTime(m)) : QVariant(); }
QVariant momentOf(const SqlRows &rows, int i, const char *column)
{
    // Parses a stored column and formats it again through moment, so a copied date-time keeps the
    // database format. A value parseDb cannot make valid is passed as an empty QVariant.
    return moment(DateText::parseDb(rows.value(i, QString::fromLatin1(column))));
}


}

SqlRows StayChanges::storedLine(const QString &bookNo, qint64 key)
{
    // The booking number is part of the match because a cart key alone can also match another
    // booking's stored line. Empty rows mean the cart line was added and never stored.
    return Sql::select(db, QStringLiteral(
        "select * from booked_room where bookedid = ? And booktempid = ? ORDER BY booktempid ASC"), {bookNo, key});
}

int StayChanges::namedElsewhere(const QString &raid, const QString &bookNo)
{
    // Returns 1 when another booking's cart names the room. Otherwise it returns 1 when another
    // booking's stored line names the room and that booking's header has status '0' or '4'. It
    // returns 0 when neither does and -1 when either count fails. The stored-line join is skipped
    // as soon as a cart is found.
    const qint64 carts = Sql::count(db, QStringLiteral(
        "SELECT COUNT(*) FROM booked_temp WHERE raid = ? AND bookedid <> ?"), {raid, bookNo});
    if (carts < 0)
        return -1;
    if (carts > 0)
        return 1;
    const qint64 stays = Sql::count(db, QStringLiteral(
        "SELECT COUNT(*) FROM booked_room R JOIN booked_info I ON I.booking_number = R.bookedid "
        "WHERE R.raid = ? AND R.bookedid <> ? AND I.bookingstatus IN ('0','4')"), {raid, bookNo});
    if (stays < 0)
        return -1;
    return stays > 0 ? 1 : 0;
}

bool StayChanges::letRoomGo(const QString &raid, const QString &bookNo, const QString &code, const QStringList &from)
{
    // Returns true when the room was updated, and also when it was left alone because it belongs
    // elsewhere or its status is not in from. Returns false only when a query fails.
    const int elsewhere = namedElsewhere(raid, bookNo);
    if (elsewhere < 0)
        return false;
    if (elsewhere > 0)
        return true;   // another guest's room now: not ours to change
    QString states;
    QVariantList values{code, raid};
    // Builds one placeholder per status. For example, {Occupied, Booked} gives "?, ?", bound after
    // code and raid in the same order the statement reads them.
    for (const QString &f : from) {
        states += states.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values << f;
    }
    return Sql::exec(db, QStringLiteral("Update tbl_roomnofloorassign Set status = ? where roomassignid = ? AND status IN (")
                             + states + QStringLiteral(")"), values).ok;
}

// ================================================================================================
// Changing one line of the cart
// ================================================================================================

LineOutcome StayChanges::changeLine(const LineChange &change, const QString &assignments, const QVariantList &values,
                                    bool needsStoredLine)
{
    // Runs one SET list against a cart line: values bind to assignments in order, and the key and
    // booking number are added for the WHERE. When needsStoredLine is set, a line that was never
    // stored is refused with NoStoredLine. All three public callers pass true.
    LineOutcome out;
    QString error;
    const bool ok = Sql::transaction(db, [&]() -> bool {
        // Starts from a fresh outcome each time the body runs, so no kind from a previous run is
        // left behind.
        out = LineOutcome();
        const SqlRows stored = storedLine(change.bookNo, change.key);
        if (!stored.ok)
            return false;
        if (needsStoredLine && stored.isEmpty()) {
            out.kind = LineOutcome::Kind::NoStoredLine;
            return false;
        }
        // FOR UPDATE locks the cart line until the transaction ends. Two desks changing the same
        // line therefore take turns, and the second reads the raid the first wrote.
        const SqlRows line = Sql::select(db, QStringLiteral(
            "select * from booked_temp where bookedid = ? And booktempid = ? ORDER BY booktempid ASC FOR UPDATE"),
            {change.bookNo, change.key});
        if (!line.ok)
            return false;
        if (line.isEmpty()) {
            out.kind = LineOutcome::Kind::CartLineGone;
            return false;
        }
        const QString current = line.text(QStringLiteral("raid"));
        // A claim is made only when the room changes. Edits of dates, people or prices on the same
        // raid go straight to the update below.
        if (change.raid != current) {
            const qint64 inStay = Sql::count(db, QStringLiteral(
                "SELECT COUNT(*) FROM booked_temp WHERE bookedid = ? AND (raid = ? OR room_no = ?)"),
                {change.bookNo, change.raid, change.roomNo});
            // A room already on a line of this stay, matched by raid or by room number, is refused
            // so it is not listed twice.
            if (inStay < 0)
                return false;
            if (inStay > 0) {
                out.kind = LineOutcome::Kind::AlreadyInStay;
                return false;
            }
            // The same claim as adding a room to the cart: only a room still ready is taken.
            const Sql::Result claim = Sql::exec(db, QStringLiteral(
                "Update tbl_roomnofloorassign Set status ='2' where roomassignid = ? And status = '1'"), {change.raid});
            if (!claim.ok)
                return false;
            // No row changed means the room was not in the ready status, so nothing is written and
            // the transaction rolls back.
            if (claim.rowsAffected < 1) {
                out.kind = LineOutcome::Kind::RoomNotReady;
                return false;
            }
            // A room this change took a moment ago and now gives up again (the line is moved a
            // second time before saving) goes back to ready; the stored room stays as it is.
            if (!stored.isEmpty() && current != stored.text(QStringLiteral("raid"))
                && !letRoomGo(current, change.bookNo, RoomStatus::Ready, {RoomStatus::Booked}))
                return false;
        }
        QVariantList all = values;
        // The key and booking number come after the assignment values because the WHERE clause
        // ends the statement.
        all << change.key << change.bookNo;
        if (!Sql::exec(db, QStringLiteral("Update booked_temp set ") + assignments
                               + QStringLiteral(" where booktempid = ? AND bookedid = ?"), all).ok)
            return false;
        out.kind = LineOutcome::Kind::Done;
        return true;
    }, &error);
    // A change whose commit failed (the server went away at that moment) was not made.
    if (!ok && out.kind == LineOutcome::Kind::Done)
        out.kind = LineOutcome::Kind::Failed;
    // Only a Failed kind carries the database text. A refusal such as RoomNotReady or
    // AlreadyInStay also rolls back but keeps its own kind and no error text.
    if (!ok && out.kind == LineOutcome::Kind::Failed)
        out.error = error;
    return out;
}

LineOutcome StayChanges::changeReservationLine(const LineChange &c)
{
    // A reservation line may rewrite every column, check-in included.
    return changeLine(c, QStringLiteral(
        "raid = ?, checkin = ?,checkout = ?, roomid = ?, idbreak = ?, room_no = ?, nuofpeople = ?, Child = ?, "
        "price_room = ?, price_break = ?, total_price = ?"),
        {c.raid, moment(c.checkin), moment(c.checkout), c.roomId, c.idBreak, c.roomNo, c.adults, c.children,
         c.priceRoom, c.priceBreak, c.total}, true);
}

LineOutcome StayChanges::moveStayLine(const LineChange &c)
{
    // A move rewrites only the room and its number; dates, people and prices stay as the cart has
    // them.
    return changeLine(c, QStringLiteral("raid = ?, room_no = ?"), {c.raid, c.roomNo}, true);
}

LineOutcome StayChanges::extendLine(const LineChange &c)
{
    // An extension rewrites every column but check-in, so the stay keeps its start.
    return changeLine(c, QStringLiteral(
        "raid = ?,checkout = ?, roomid = ?, idbreak = ?, room_no = ?, nuofpeople = ?, Child = ?, price_room = ?, "
        "price_break = ?, total_price = ?"),
        {c.raid, moment(c.checkout), c.roomId, c.idBreak, c.roomNo, c.adults, c.children, c.priceRoom, c.priceBreak,
         c.total}, true);
}

// ================================================================================================
// Stored lines against the cart
// ================================================================================================

bool StayChanges::reconcileStoredLines(const QString &bookNo, Reconcile mode, Reconciled *counts)
{
    Reconciled local;
    // counts may be null, in which case the tallies go to a local. They are zeroed first so the
    // caller sees only this run's numbers.
    Reconciled &n = counts ? *counts : local;
    n = Reconciled();
    // The cart lines drive the pass, so a stored line that no cart line names is not touched.
    const SqlRows lines = CartStore(db).lines(bookNo);
    if (!lines.ok)
        return false;
    CartStore cart(db);
    for (int i = 0; i < lines.size(); ++i) {
        const qint64 key = lines.value(i, QStringLiteral("booktempid")).toLongLong();
        const QString raid = lines.text(i, QStringLiteral("raid"));
        auto text = [&](const char *column) { return lines.text(i, QString::fromLatin1(column)); };
        // Ten values, date-times first and formatted through momentOf, in the order both the
        // insert and the updates below expect.
        const QVariantList lineValues{momentOf(lines, i, "checkin"), momentOf(lines, i, "checkout"), text("roomid"),
                                      text("idbreak"), text("room_no"), text("nuofpeople"), text("Child"),
                                      text("price_room"), text("price_break"), text("total_price")};
        auto insertAs = [&](qint64 storedKey) {
            // The key, booking number and raid come before the ten line values, matching the
            // insert's column list.
            QVariantList v{storedKey, bookNo, raid};
            v += lineValues;
            return Sql::exec(db, QStringLiteral(
                "INSERT INTO booked_room (booktempid, bookedid, raid, checkin, checkout, roomid, idbreak, room_no, "
                "nuofpeople, Child, price_room, price_break, total_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                v).ok;
        };
        const SqlRows stored = storedLine(bookNo, key);
        if (!stored.ok)
            return false;
        if (stored.isEmpty()) {
            // Added during the change: stored under its cart key.
            if (!insertAs(key))
                return false;
            ++n.inserted;
            continue;
        }
        const QString storedRaid = stored.text(QStringLiteral("raid"));
        if (mode == Reconcile::ReservationChange) {
            if (storedRaid == raid) {
                ++n.unchanged;
                continue;
            }
            // Moved: the stored line follows it, and the room it leaves is let go while nobody
            // else holds it.
            QVariantList v = lineValues;
            // The raid follows the ten line values and precedes the WHERE keys, matching the
            // statement's order.
            v << raid << bookNo << key;
            if (!Sql::exec(db, QStringLiteral(
                    "Update booked_room set checkin = ?,checkout = ?, roomid = ?, idbreak = ?, room_no = ?, nuofpeople = ?, "
                    "Child = ?, price_room = ?, price_break = ?, total_price = ?, raid = ? where bookedid = ? and booktempid = ?"),
                    v).ok)
                return false;
            // The room left behind is released only from booked; a room another booking names
            // stays as it is.
            if (!letRoomGo(storedRaid, bookNo, RoomStatus::Ready, {RoomStatus::Booked}))
                return false;
            ++n.rewritten;
            continue;
        }
        if (storedRaid != raid) {
            // Extended into another room: the stay keeps its line for the first room and gains a
            // line for the new one, under a key of its own.
            const qint64 fresh = cart.drawKey(bookNo);
            // A key of zero or less from drawKey counts as a failure and aborts the transaction.
            if (fresh <= 0 || !insertAs(fresh))
                return false;
            ++n.inserted;
            continue;
        }
        // Same room in an extension: the stored line takes the cart's values, for example the
        // later check-out and the new total.
        QVariantList v = lineValues;
        v << bookNo << key;
        if (!Sql::exec(db, QStringLiteral(
                "Update booked_room set checkin = ?,checkout = ?, roomid = ?, idbreak = ?, room_no = ?, nuofpeople = ?, "
                "Child = ?, price_room = ?, price_break = ?, total_price = ? where bookedid = ? and booktempid = ?"), v).ok)
            return false;
        ++n.rewritten;
    }
    return true;
}

int StayChanges::rewriteHeader(const StayForm &form, const RoomLists &lists, bool withPaid, const QString &status)
{
    // Each list becomes one comma-joined column; for example, room numbers 101 and 102 give
    // "101,102". total_room takes lists.count() as text.
    QVariantList values{DateText::dbDateTime(form.now), lists.roomTypes.join(','), lists.adults.join(','),
                        lists.children.join(','), QString::number(lists.count()), lists.roomNos.join(','),
                        lists.totals.join(','), form.total};
    // withPaid puts paid_amount between total_price and coments in both the value list and the SET
    // list, keeping the two aligned.
    if (withPaid)
        values << form.paid;
    values << QStringLiteral("Update Booked From ") + form.userName << DateText::dbDateTime(form.arrival)
           << DateText::dbDateTime(form.departure) << form.bookNo << status;
    const Sql::Result r = Sql::exec(db, QStringLiteral(
        "UPDATE booked_info set date_time = ?, roomid = ?, nuofpeople = ?, children = ?, total_room =?, room_no = ?, "
        "roomrate = ?, total_price = ?, ") + (withPaid ? QStringLiteral("paid_amount = ?, ") : QString())
        + QStringLiteral("coments = ?, checkindate = ?, checkoutdate = ? where booking_number = ? AND bookingstatus = ?"),
        values);
    if (!r.ok)
        return -1;
    // -1 on a query error, 0 when no header row with that status was affected, 1 when it was
    // written.
    return r.rowsAffected > 0 ? 1 : 0;
}

// ================================================================================================
// Reservation: save the change, cancel
// ================================================================================================

SaveOutcome StayChanges::saveReservationUpdate(const StayForm &form)
{
    SaveOutcome out;
    out.bookNo = form.bookNo;
    QString error;
    const bool ok = Sql::transaction(db, [&]() -> bool {
        // Failed stays the kind for any early false that does not set its own kind.
        out.kind = SaveOutcome::Kind::Failed;
        RoomLists lists;
        if (!StaySaves(db).roomLists(form.bookNo, &lists))
            return false;
        // An empty cart returns true, so the transaction commits with nothing written, and the
        // kind tells the caller why.
        if (lists.count() == 0) {
            out.kind = SaveOutcome::Kind::EmptyCart;
            return true;
        }
        const QString arrival = DateText::dbDateTime(form.arrival);
        const QString departure = DateText::dbDateTime(form.departure);
        // The paid amount stays what the reservation stored.
        const int header = rewriteHeader(form, lists, false, BookingStatus::Reserved);
        if (header < 0)
            return false;
        if (header == 0) {
            out.kind = SaveOutcome::Kind::NotReserved;
            return false;
        }
        out.bookedId = StaySaves(db).bookedIdOf(form.bookNo);
        // Without a booked id, booked_details cannot be matched, so the whole change rolls back as
        // Failed.
        if (out.bookedId.isEmpty())
            return false;
        if (!Sql::exec(db, QStringLiteral(
                "UPDATE booked_details set extracheckin = ?, extracheckout = ?, booked_from = ? where bookedid = ?"),
                {arrival, departure, StaySaves::sourceFlag(form.admin), out.bookedId}).ok)
            return false;
        // Stored lines are reconciled before the cart is cleared, because reconciliation reads the
        // cart lines.
        if (!reconcileStoredLines(form.bookNo, Reconcile::ReservationChange))
            return false;
        if (!CartStore(db).clear(form.bookNo))
            return false;
        out.kind = SaveOutcome::Kind::Saved;
        return true;
    }, &error);
    out.settle(ok, error);
    return out;
}

SaveOutcome StayChanges::cancelReservation(const QString &bookNo, const QString &userName)
{
    SaveOutcome out;
    out.bookNo = bookNo;
    QString error;
    const bool ok = Sql::transaction(db, [&]() -> bool {
        out.kind = SaveOutcome::Kind::Failed;
        // Only a booking with status '0' is cancelled; it gets '2' and the clerk's name in the
        // comment. Any other status gives NotReserved and rolls back.
        const Sql::Result header = Sql::exec(db, QStringLiteral(
            "UPDATE booked_info set bookingstatus = '2', Coments = ? where booking_number = ? AND bookingstatus = '0'"),
            {QStringLiteral("Canceled From ") + userName, bookNo});
        if (!header.ok)
            return false;
        if (header.rowsAffected < 1) {
            out.kind = SaveOutcome::Kind::NotReserved;
            return false;
        }
        // Every room the reservation held, stored or only in its cart, goes back to ready; a room
        // that is no longer held (occupied or being cleaned for somebody else) is left alone.
        // Read with locks, not from the transaction's snapshot: a line another desk re-roomed a
        // moment ago must be seen (its new room released too), and a line being re-roomed right now
        // waits for the cancellation and then finds its cart line gone, so that no room is left
        // held by a line this cancellation deletes.
        QStringList raids;
        for (const QString &table : {QStringLiteral("booked_room"), QStringLiteral("booked_temp")}) {
            const SqlRows rows = Sql::select(db, QStringLiteral("SELECT raid FROM ") + table
                                                     + QStringLiteral(" WHERE bookedid = ? FOR UPDATE"), {bookNo});
            if (!rows.ok)
                return false;
            for (int i = 0; i < rows.size(); ++i) {
                // A raid found in both tables, or on two lines, is released once.
                if (!raids.contains(rows.text(i, QStringLiteral("raid"))))
                    raids << rows.text(i, QStringLiteral("raid"));
            }
        }
        for (const QString &raid : raids) {
            if (!letRoomGo(raid, bookNo, RoomStatus::Ready, {RoomStatus::Booked}))
                return false;
        }
        // The cart of a cancelled reservation would otherwise keep naming rooms sold to others.
        if (!CartStore(db).clear(bookNo))
            return false;
        out.kind = SaveOutcome::Kind::Saved;
        return true;
    }, &error);
    out.settle(ok, error);
    return out;
}

// ================================================================================================
// In the house: move, extension, check-out
// ================================================================================================

SaveOutcome StayChanges::saveMove(const QString &bookNo)
{
    SaveOutcome out;
    out.bookNo = bookNo;
    QString error;
    // Old rooms are released before the stored lines are repointed. The header check comes after
    // them, so a stay no longer in the house undoes both by rolling back.
    const bool ok = Sql::transaction(db, [&]() -> bool {
        out.kind = SaveOutcome::Kind::Failed;
        const SqlRows lines = CartStore(db).lines(bookNo);
        if (!lines.ok)
            return false;
        if (lines.isEmpty()) {
            out.kind = SaveOutcome::Kind::EmptyCart;
            return true;
        }
        QStringList roomNos;
        for (int i = 0; i < lines.size(); ++i) {
            const qint64 key = lines.value(i, QStringLiteral("booktempid")).toLongLong();
            const QString raid = lines.text(i, QStringLiteral("raid"));
            const QString roomNo = lines.text(i, QStringLiteral("room_no"));
            // Every cart line's number is collected, moved or not, so the header lists all the
            // stay's rooms in cart order.
            roomNos << roomNo;
            // The stay's own stored line with that key (never another booking's line that shares it).
            const SqlRows stored = storedLine(bookNo, key);
            if (!stored.ok)
                return false;
            // A cart line never stored is skipped here, but it still appears in the header's list
            // and becomes occupied below.
            if (stored.isEmpty())
                continue;
            const QString storedRaid = stored.text(QStringLiteral("raid"));
            if (storedRaid == raid)
                continue;
            // The room left behind goes to cleaning from occupied or booked, unless another
            // booking names it.
            if (!letRoomGo(storedRaid, bookNo, RoomStatus::Cleaning, {RoomStatus::Occupied, RoomStatus::Booked}))
                return false;
            if (!Sql::exec(db, QStringLiteral(
                    "Update booked_room Set raid = ?, room_no = ? where booktempid = ? AND bookedid = ?"),
                    {raid, roomNo, key, bookNo}).ok)
                return false;
        }
        const Sql::Result header = Sql::exec(db, QStringLiteral(
            "UPDATE booked_info set room_no = ? where booking_number = ? AND bookingstatus = '4'"),
            {roomNos.join(','), bookNo});
        if (!header.ok)
            return false;
        if (header.rowsAffected < 1) {
            out.kind = SaveOutcome::Kind::NotInHouse;
            return false;
        }
        // The rooms of the cart are the stay's rooms now: occupied.
        for (int i = 0; i < lines.size(); ++i) {
            // Rooms already at '4' also match, so rooms that did not move are written to the same
            // status and no extra branch is needed.
            if (!Sql::exec(db, QStringLiteral(
                    "Update tbl_roomnofloorassign Set status ='4' where roomassignid = ? AND status IN ('2','4')"),
                    {lines.text(i, QStringLiteral("raid"))}).ok)
                return false;
        }
        if (!CartStore(db).clear(bookNo))
            return false;
        out.kind = SaveOutcome::Kind::Saved;
        return true;
    }, &error);
    out.settle(ok, error);
    return out;
}

SaveOutcome StayChanges::saveExtension(const StayForm &form)
{
    SaveOutcome out;
    out.bookNo = form.bookNo;
    QString error;
    // Writes the header with paid_amount, then booked_details, then the payment, then reconciles
    // stored lines and marks the rooms taken for the extension as lived in, before clearing the
    // cart. A header not in the CheckedIn status gives NotInHouse and rolls everything back.
    const bool ok = Sql::transaction(db, [&]() -> bool {
        out.kind = SaveOutcome::Kind::Failed;
        // Cleared on each run, so an invoice from a run that rolled back is not returned.
        out.invoice.clear();
        RoomLists lists;
        if (!StaySaves(db).roomLists(form.bookNo, &lists))
            return false;
        if (lists.count() == 0) {
            out.kind = SaveOutcome::Kind::EmptyCart;
            return true;
        }
        const QString arrival = DateText::dbDateTime(form.arrival);
        const QString departure = DateText::dbDateTime(form.departure);
        const int header = rewriteHeader(form, lists, true, BookingStatus::CheckedIn);
        if (header < 0)
            return false;
        if (header == 0) {
            out.kind = SaveOutcome::Kind::NotInHouse;
            return false;
        }
        out.bookedId = StaySaves(db).bookedIdOf(form.bookNo);
        if (out.bookedId.isEmpty())
            return false;
        // The advance amount takes the new total at an extension.
        if (!Sql::exec(db, QStringLiteral(
                "UPDATE booked_details set extracheckin = ?, extracheckout = ?, advance_amount = ?, booked_from = ? "
                "where bookedid = ?"),
                {arrival, departure, form.total, StaySaves::sourceFlag(form.admin), out.bookedId}).ok)
            return false;
        // writePayment fills out.invoice; a failure there rolls back the header and details
        // written above.
        if (!StaySaves(db).writePayment(out.bookedId, form, &out.invoice))
            return false;
        if (!reconcileStoredLines(form.bookNo, Reconcile::Extension))
            return false;
        // A room taken for the extension is lived in from now on.
        const SqlRows lines = CartStore(db).lines(form.bookNo);
        if (!lines.ok)
            return false;
        for (int i = 0; i < lines.size(); ++i) {
            // Only rooms still at '2', as claimed by changeLine, become '4'; rooms already lived
            // in are not touched.
            if (!Sql::exec(db, QStringLiteral(
                    "Update tbl_roomnofloorassign Set status ='4' where roomassignid = ? AND status = '2'"),
                    {lines.text(i, QStringLiteral("raid"))}).ok)
                return false;
        }
        if (!CartStore(db).clear(form.bookNo))
            return false;
        out.kind = SaveOutcome::Kind::Saved;
        return true;
    }, &error);
    out.settle(ok, error);
    return out;
}

SaveOutcome StayChanges::checkOut(const StayForm &form)
{
    SaveOutcome out;
    out.bookNo = form.bookNo;
    // Text lengths are checked before any database work. Over-long texts return the outcome
    // textsTooLong filled in.
    if (StaySaves::textsTooLong(db, form, StaySaves::Texts::CheckOut, &out))
        return out;
    QString error;
    // The cart is read first (a plain read, before the transaction begins); everything the
    // check-out writes then goes in one batch that also commits.
    const bool ok = Sql::transactionFromFirstWrite(db, [&]() -> bool {
        out.kind = SaveOutcome::Kind::Failed;
        // Invoice and booked id are cleared on each run, so values from a run that did not commit
        // are not returned.
        out.invoice.clear();
        out.bookedId.clear();
        const SqlRows lines = CartStore(db).lines(form.bookNo);
        if (!lines.ok)
            return false;
        if (lines.isEmpty()) {
            out.kind = SaveOutcome::Kind::EmptyCart;
            return true;
        }
        // The invoice session variable is set to NULL first, so no value from earlier use of the
        // connection lingers in it.
        QList<Sql::Statement> writes{{QStringLiteral("SET @velmora_invoice = NULL"), {}}};
        // Only a stay still in the house is checked out: a second desk or a second click finds it
        // closed and posts nothing again.
        writes << Sql::Statement{QStringLiteral(
            "UPDATE booked_info set total_price = ?, paid_amount = ?, coments = ? , bookingstatus ='5' , isSeen = ? "
            "where booking_number = ? AND bookingstatus = '4'"),
            {form.total, form.paid, QStringLiteral("Check Out From ") + form.userName, form.seen, form.bookNo}};
        // Records the index of the ROW_COUNT check that follows the header update. When the batch
        // fails at exactly that statement, no row still had status '4', and the outcome becomes
        // NotInHouse.
        const int inHouseCheck = writes.size();
        writes << Sql::check(QStringLiteral("ROW_COUNT() > 0"));
        // The booked id is held in a session variable so the later statements can use it inside
        // the batch. When it is missing, the check that follows stops the batch.
        writes << Sql::Statement{QStringLiteral(
            "SET @velmora_bookedid = (SELECT bookedid from booked_info where booking_number = ? Order By bookedid ASC LIMIT 1)"),
            {form.bookNo}};
        writes << Sql::check(QStringLiteral("@velmora_bookedid IS NOT NULL"));
        writes << Sql::Statement{QStringLiteral(
            "SET @velmora_details = (SELECT COUNT(*) FROM booked_details WHERE bookedid = @velmora_bookedid)"), {}};
        writes << Sql::Statement{QStringLiteral(
            "UPDATE booked_details set discountamount = ?, payment_method =  ?, advance_amount =  ?, booked_from = ? "
            "where bookedid = @velmora_bookedid"),
            {form.discount, form.paymentType, form.paid, StaySaves::sourceFlag(form.admin)}};
        writes += Ledger::guestPaymentStatements({QString(), form.paymentType, form.paid,
                                                  Ledger::accountText(form.paymentType, form.bankName), form.now},
                                                 QStringLiteral("@velmora_details > 0"));
        // One amount, derived from form.paid, feeds both the account posting and the guest
        // posting.
        const qint64 amount = Ledger::amountOf(form.paid);
        writes += Ledger::accountPostingStatements(form.headCode, amount, QStringLiteral("check-out"), form.now);
        writes << Sql::Statement{QStringLiteral(
            "INSERT INTO tbl_postedbills(bookedid,taskname,scharge,special_discount,checkoutdate,days,amount,charge) "
            "SELECT @velmora_bookedid,?,?, ?, ?, ?,?,? FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM tbl_postedbills WHERE bookedid = @velmora_bookedid)"),
            {form.guestName, form.note, form.discount, DateText::dbDateTime(form.now), form.days, form.total,
             form.charge.isEmpty() ? QStringLiteral("0") : form.charge}};
        // Each room goes to cleaning unless another cart or another current stay names it by now
        // (letRoomGo).
        for (int i = 0; i < lines.size(); ++i) {
            const QString raid = lines.text(i, QStringLiteral("raid"));
            // Applies the rules of letRoomGo and namedElsewhere in a single statement, because the
            // batch holds no step between reading a count and writing. The values bind in order:
            // Cleaning, raid, Occupied, Booked, then raid and the booking number for each NOT
            // EXISTS.
            writes << Sql::Statement{QStringLiteral(
                "Update tbl_roomnofloorassign Set status = ? where roomassignid = ? AND status IN (?, ?) "
                "AND NOT EXISTS (SELECT 1 FROM booked_temp T WHERE T.raid = ? AND T.bookedid <> ?) "
                "AND NOT EXISTS (SELECT 1 FROM booked_room R JOIN booked_info I ON I.booking_number = R.bookedid "
                "WHERE R.raid = ? AND R.bookedid <> ? AND I.bookingstatus IN ('0','4'))"),
                {RoomStatus::Cleaning, raid, RoomStatus::Occupied, RoomStatus::Booked, raid, form.bookNo, raid,
                 form.bookNo}};
        }
        writes += Ledger::guestPostingStatements(form.customerId, amount, QStringLiteral("check-out"), form.now);
        // The cart is deleted last, after the room statements, since those tell this cart apart
        // from others by its booking number.
        writes << Sql::Statement{QStringLiteral("DELETE FROM booked_temp WHERE bookedid = ?"), {form.bookNo}};
        // Ending::Commit makes the batch commit the transaction itself, so nothing remains for the
        // caller to commit.
        const Sql::BatchResult written = Sql::batch(db, writes, Sql::Ending::Commit);
        if (!written.ok) {
            if (written.failedAt == inHouseCheck)
                out.kind = SaveOutcome::Kind::NotInHouse;
            return false;
        }
        // The kind comes from readBack, which runs after the batch has committed.
        out.kind = StaySaves(db).readBack(&out);
        return true;
    }, &error);
    out.settle(ok, error);
    return out;
}

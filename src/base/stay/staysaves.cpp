#include "stay/staysaves.h"
#include "data/formatting.h"
#include "data/sql.h"
#include "data/status.h"
#include "data/textlimits.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/ledger.h"

namespace {

QVariant moment(const QDateTime &m) { return m.isValid() ? QVariant(DateText::dbDateTime(m)) : QVariant(); }

}

bool StaySaves::roomLists(const QString &bookNo, RoomLists *lists)
{
    const SqlRows lines = CartStore(db).lines(bookNo);
    if (!lines.ok)
        return false;
    *lists = RoomLists();
    for (int i = 0; i < lines.size(); ++i) {
        lists->roomTypes << lines.text(i, QStringLiteral("roomid"));
        lists->adults << lines.text(i, QStringLiteral("nuofpeople"));
        lists->children << lines.text(i, QStringLiteral("Child"));
        lists->roomNos << lines.text(i, QStringLiteral("room_no"));
        lists->totals << lines.text(i, QStringLiteral("total_price"));
    }
    return true;
}

QString StaySaves::bookedIdOf(const QString &bookNo)
{
    return Sql::scalar(db, QStringLiteral(
        "SELECT bookedid from booked_info where booking_number = ? Order By bookedid ASC "), {bookNo}).toString();
}

bool StaySaves::writePayment(const QString &bookedId, const StayForm &form, QString *invoice)
{
    const Ledger::PaymentOutcome paid = Ledger::saveGuestPayment(db, {bookedId, form.paymentType, form.paid,
        Ledger::accountText(form.paymentType, form.bankName), form.now});
    if (paid.ok)
        *invoice = paid.invoice;
    return paid.ok;
}

bool StaySaves::Simpan_BookedRoom(const QString &bookNo)
{
    const SqlRows lines = CartStore(db).lines(bookNo);
    if (!lines.ok)
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString raid = lines.text(i, QStringLiteral("raid"));
        const qint64 stored = Sql::count(db, QStringLiteral(
            "SELECT COUNT(*) FROM booked_room WHERE bookedid = ? AND raid = ?"), {bookNo, raid});
        if (stored < 0)
            return false;
        if (stored > 0)
            continue;
        // The line keeps the key it had in the cart: the stay's lines are found by that key when
        // it is opened again, and a key left to the database could equal a key another cart holds.
        auto text = [&](const char *column) { return lines.text(i, QString::fromLatin1(column)); };
        if (!Sql::exec(db, QStringLiteral(
                "INSERT INTO booked_room (booktempid, bookedid, raid, checkin, checkout, roomid, idbreak, room_no, "
                "nuofpeople, Child, price_room, price_break, total_price) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {lines.value(i, QStringLiteral("booktempid")).toLongLong(), text("bookedid"), raid,
                 moment(DateText::parseDb(lines.value(i, QStringLiteral("checkin")))),
                 moment(DateText::parseDb(lines.value(i, QStringLiteral("checkout")))), text("roomid"), text("idbreak"),
                 text("room_no"), text("nuofpeople"), text("Child"), text("price_room"), text("price_break"),
                 text("total_price")}).ok)
            return false;
    }
    return true;
}

QList<Sql::Statement> StaySaves::bookedRoomStatements(const SqlRows &lines, const QString &bookNo, bool renumbered)
{
    QList<Sql::Statement> list;
    for (int i = 0; i < lines.size(); ++i) {
        // The line keeps the key it had in the cart: the stay's lines are found by that key when
        // it is opened again, and a key left to the database could equal a key another cart holds.
        // A room the stay already stores a line for is not stored twice.
        auto text = [&](const char *column) { return lines.text(i, QString::fromLatin1(column)); };
        list << Sql::Statement{QStringLiteral(
            "INSERT INTO booked_room (booktempid, bookedid, raid, checkin, checkout, roomid, idbreak, room_no, "
            "nuofpeople, Child, price_room, price_break, total_price) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM DUAL "
            "WHERE NOT EXISTS (SELECT 1 FROM booked_room WHERE bookedid = ? AND raid = ?)"),
            {lines.value(i, QStringLiteral("booktempid")).toLongLong(), renumbered ? bookNo : text("bookedid"), text("raid"),
             moment(DateText::parseDb(lines.value(i, QStringLiteral("checkin")))),
             moment(DateText::parseDb(lines.value(i, QStringLiteral("checkout")))), text("roomid"), text("idbreak"),
             text("room_no"), text("nuofpeople"), text("Child"), text("price_room"), text("price_break"),
             text("total_price"), bookNo, text("raid")}};
    }
    return list;
}

SaveOutcome::Kind StaySaves::readBack(SaveOutcome *out)
{
    // What the save's batch left in the session: the key of the header it wrote and the invoice of
    // the payment row (nothing is read back from the tables).
    const SqlRows written = Sql::select(db, QStringLiteral(
        "SELECT @velmora_bookedid AS bookedid, @velmora_invoice AS invoice"));
    out->bookedId = written.text(QStringLiteral("bookedid"));
    out->invoice = written.text(QStringLiteral("invoice"));
    return SaveOutcome::Kind::Saved;
}

bool StaySaves::textsTooLong(QSqlDatabase db, const StayForm &form, Texts which, SaveOutcome *out)
{
    const QString remarks = QStringLiteral("Remarks");
    const QString note = QStringLiteral("Service Remarks");
    const QString guest = QStringLiteral("Guest Name");
    QList<TextLimits::Field> fields;
    switch (which) {
    case Texts::NewStay:
        fields = {{QStringLiteral("booked_info"), QStringLiteral("full_guest_name"), guest, form.guestName},
                  {QStringLiteral("booked_details"), QStringLiteral("remarks"), remarks, form.remarks},
                  {QStringLiteral("booked_details"), QStringLiteral("advance_remarks"), note, form.note}};
        break;
    case Texts::Arrival:
        fields = {{QStringLiteral("booked_details"), QStringLiteral("advance_remarks"), note, form.note}};
        break;
    case Texts::CheckOut:
        fields = {{QStringLiteral("tbl_postedbills"), QStringLiteral("taskname"), guest, form.guestName},
                  {QStringLiteral("tbl_postedbills"), QStringLiteral("scharge"), note, form.note}};
        break;
    }
    const TextLimits::Refusal refusal = TextLimits::firstTooLong(db, fields);
    if (!refusal.any())
        return false;
    out->kind = SaveOutcome::Kind::TextRefused;
    out->field = refusal.caption;
    out->error = TextLimits::message(refusal);
    return true;
}

SaveOutcome StaySaves::saveNew(const StayForm &form, bool checkIn)
{
    SaveOutcome out;
    out.bookNo = form.bookNo;
    if (textsTooLong(db, form, Texts::NewStay, &out))
        return out;
    const QString arrival = DateText::dbDateTime(form.arrival);
    const QString departure = DateText::dbDateTime(form.departure);
    QString error;
    // The cart is read first (plain reads, before the transaction begins); everything the save
    // writes then goes in one batch that also commits.
    const bool ok = Sql::transactionFromFirstWrite(db, [&]() -> bool {
        out.kind = SaveOutcome::Kind::Failed;
        out.bookNo = form.bookNo;
        out.invoice.clear();
        out.bookedId.clear();
        out.room.clear();
        // The cart's lines, and whether another program sharing the database stored a booking
        // under the number this stay drew: one read.
        const SqlRows read = Sql::select(db, QStringLiteral(
            "SELECT T.*, S.velmora_stored FROM (SELECT COUNT(*) AS velmora_stored FROM booked_info "
            "WHERE booking_number = ?) AS S LEFT JOIN booked_temp AS T ON T.bookedid = ? ORDER BY T.booktempid ASC"),
            {form.bookNo, form.bookNo});
        if (!read.ok)
            return false;
        SqlRows lines;
        lines.ok = true;
        for (int i = 0; i < read.size(); ++i) {
            if (!read.value(i, QStringLiteral("booktempid")).isNull())
                lines.records << read.records[i];
        }
        if (lines.isEmpty()) {
            out.kind = SaveOutcome::Kind::EmptyCart;
            return true;
        }
        QList<Sql::Statement> writes{{QStringLiteral("SET @velmora_invoice = NULL"), {}}};
        // The stay then takes the next free number, cart lines included.
        const bool renumbered = read.value(0, QStringLiteral("velmora_stored")).toLongLong() > 0;
        if (renumbered) {
            const QString fresh = BookingNumbers::next(db);
            if (fresh.isEmpty())
                return false;
            writes << Sql::Statement{QStringLiteral("UPDATE booked_temp SET bookedid = ? WHERE bookedid = ?"),
                                     {fresh, out.bookNo}};
            out.bookNo = fresh;
        }
        RoomLists lists;
        for (int i = 0; i < lines.size(); ++i) {
            lists.roomTypes << lines.text(i, QStringLiteral("roomid"));
            lists.adults << lines.text(i, QStringLiteral("nuofpeople"));
            lists.children << lines.text(i, QStringLiteral("Child"));
            lists.roomNos << lines.text(i, QStringLiteral("room_no"));
            lists.totals << lines.text(i, QStringLiteral("total_price"));
        }
        // Only a room still held ("2") moves in: a room held for a stay is held by that stay
        // alone, so any other state means the room was given to somebody else meanwhile, and the
        // guest can not be put into it (a line naming a room that no longer exists has no state).
        QHash<int, QString> roomChecks;
        if (checkIn) {
            for (int i = 0; i < lines.size(); ++i) {
                const QString raid = lines.text(i, QStringLiteral("raid"));
                writes << Sql::Statement{QStringLiteral(
                    "Update tbl_roomnofloorassign Set status ='4' where roomassignid = ? AND status = '2'"), {raid}};
                roomChecks.insert(writes.size(), lines.text(i, QStringLiteral("room_no")));
                writes << Sql::check(QStringLiteral(
                    "ROW_COUNT() > 0 OR NOT EXISTS (SELECT 1 FROM tbl_roomnofloorassign WHERE roomassignid = ?)"), {raid});
            }
        }
        const QString comment = (checkIn ? QStringLiteral("Check In From ") : QStringLiteral("Booking From ")) + form.userName;
        writes << Sql::Statement{QStringLiteral(
            "INSERT INTO booked_info(booking_number,date_time,roomid,nuofpeople,children,total_room,room_no,roomrate "
            ",total_price,paid_amount,full_guest_name,coments,checkindate,checkoutdate,cutomerid,bookingstatus,isSeen) "
            "VALUES (?,?,?,?, ?, ?,?,?,?,?,?,?,?,?,?,?,'1')"),
            {out.bookNo, DateText::dbDateTime(form.now), lists.roomTypes.join(','), lists.adults.join(','),
             lists.children.join(','), QString::number(lists.count()), lists.roomNos.join(','),
             lists.totals.join(','), form.total, form.paid, form.guestName, comment, arrival, departure,
             form.customerId, checkIn ? BookingStatus::CheckedIn : BookingStatus::Reserved}};
        // The key the database gave the header, kept in the session for the rows that follow.
        writes << Sql::Statement{QStringLiteral("SET @velmora_bookedid = LAST_INSERT_ID()"), {}};
        writes << Sql::check(QStringLiteral("@velmora_bookedid > 0"));
        writes << Sql::Statement{QStringLiteral(
            "SET @velmora_details = (SELECT COUNT(*) FROM booked_details WHERE bookedid = @velmora_bookedid)"), {}};
        if (checkIn) {
            writes << Sql::Statement{QStringLiteral(
                "INSERT INTO booked_details(bookedid,extracheckin,extracheckout,discountamount,payment_method,advance_amount, "
                "advance_remarks,remarks,booked_from) SELECT @velmora_bookedid,?,?,?, ?, ?,?,?,? FROM DUAL "
                "WHERE @velmora_details = 0"),
                {arrival, departure, form.discount, form.paymentType, form.paid, form.note, form.remarks,
                 sourceFlag(form.admin)}};
            writes += Ledger::guestPaymentStatements({QString(), form.paymentType, form.paid,
                                                      Ledger::accountText(form.paymentType, form.bankName), form.now},
                                                     QStringLiteral("@velmora_details = 0"));
        } else {
            writes << Sql::Statement{QStringLiteral(
                "INSERT INTO booked_details(bookedid,extracheckin,extracheckout,payment_method, "
                "advance_remarks,remarks,booked_from) SELECT @velmora_bookedid,?,?, ?,?,?,? FROM DUAL "
                "WHERE @velmora_details = 0"),
                {arrival, departure, form.paymentType, form.note, form.remarks, sourceFlag(form.admin)}};
        }
        writes += bookedRoomStatements(lines, out.bookNo, renumbered);
        writes << Sql::Statement{QStringLiteral("DELETE FROM booked_temp WHERE bookedid = ?"), {out.bookNo}};
        const Sql::BatchResult written = Sql::batch(db, writes, Sql::Ending::Commit);
        if (!written.ok) {
            if (roomChecks.contains(written.failedAt)) {
                out.kind = SaveOutcome::Kind::RoomNotHeld;
                out.room = roomChecks.value(written.failedAt);
            }
            return false;
        }
        out.kind = readBack(&out);
        return true;
    }, &error);
    out.settle(ok, error);
    if (out.kind != SaveOutcome::Kind::Saved && out.kind != SaveOutcome::Kind::EmptyCart)
        out.bookNo = form.bookNo;
    return out;
}

SaveOutcome StaySaves::saveReservation(const StayForm &form) { return saveNew(form, false); }

SaveOutcome StaySaves::saveDirectCheckIn(const StayForm &form) { return saveNew(form, true); }

SaveOutcome StaySaves::saveBookedCheckIn(const StayForm &form)
{
    SaveOutcome out;
    out.bookNo = form.bookNo;
    if (textsTooLong(db, form, Texts::Arrival, &out))
        return out;
    QString error;
    // One batch, committing: nothing of it needs a read the program could not leave to the server.
    const bool ok = Sql::transactionFromFirstWrite(db, [&]() -> bool {
        out.kind = SaveOutcome::Kind::Failed;
        out.invoice.clear();
        out.bookedId.clear();
        out.room.clear();
        QList<Sql::Statement> writes{{QStringLiteral("SET @velmora_invoice = NULL"), {}}};
        // Only a reservation still waiting for its guest is checked in: a second workstation (or a
        // second click) finds it checked in already and changes nothing.
        writes << Sql::Statement{QStringLiteral(
            "UPDATE booked_info set date_time = ?, total_price = ?, paid_amount = ? , coments = ?, bookingstatus = '4' "
            "where booking_number = ? AND bookingstatus = '0'"),
            {DateText::dbDateTime(form.now), form.total, form.paid, QStringLiteral("Check In From ") + form.userName,
             form.bookNo}};
        const int reservedCheck = writes.size();
        writes << Sql::check(QStringLiteral("ROW_COUNT() > 0"));
        writes << Sql::Statement{QStringLiteral(
            "SET @velmora_bookedid = (SELECT bookedid from booked_info where booking_number = ? Order By bookedid ASC LIMIT 1)"),
            {form.bookNo}};
        writes << Sql::check(QStringLiteral("@velmora_bookedid IS NOT NULL"));
        writes << Sql::Statement{QStringLiteral(
            "SET @velmora_details = (SELECT COUNT(*) FROM booked_details WHERE bookedid = @velmora_bookedid)"), {}};
        writes << Sql::Statement{QStringLiteral(
            "UPDATE booked_details set discountamount = ?, payment_method =  ?, advance_amount =  ?, "
            "advance_remarks = ?, booked_from = ? where bookedid = @velmora_bookedid"),
            {form.discount, form.paymentType, form.paid, form.note, sourceFlag(form.admin)}};
        writes += Ledger::guestPaymentStatements({QString(), form.paymentType, form.paid,
                                                  Ledger::accountText(form.paymentType, form.bankName), form.now},
                                                 QStringLiteral("@velmora_details > 0"));
        // The rooms the reservation stores (its cart is a copy of them in this workflow) move in
        // only while each is still held ("2"); the first line, in line order, whose room exists in
        // any other state refuses the arrival. Read with locks, so the state is the current one.
        writes << Sql::Statement{QStringLiteral(
            "SET @velmora_refused = (SELECT R.room_no FROM booked_room R JOIN tbl_roomnofloorassign A "
            "ON A.roomassignid = R.raid WHERE R.bookedid = ? AND NOT (A.status <=> '2') "
            "ORDER BY R.booktempid ASC LIMIT 1 FOR UPDATE)"), {form.bookNo}};
        const int roomCheck = writes.size();
        writes << Sql::check(QStringLiteral("@velmora_refused IS NULL"));
        writes << Sql::Statement{QStringLiteral(
            "Update tbl_roomnofloorassign Set status ='4' where status = '2' "
            "AND roomassignid IN (SELECT raid FROM booked_room WHERE bookedid = ?)"), {form.bookNo}};
        writes << Sql::Statement{QStringLiteral("DELETE FROM booked_temp WHERE bookedid = ?"), {form.bookNo}};
        const Sql::BatchResult written = Sql::batch(db, writes, Sql::Ending::Commit);
        if (!written.ok) {
            if (written.failedAt == reservedCheck) {
                out.kind = SaveOutcome::Kind::NotReserved;
            } else if (written.failedAt == roomCheck) {
                out.kind = SaveOutcome::Kind::RoomNotHeld;
                out.room = Sql::scalar(db, QStringLiteral("SELECT @velmora_refused")).toString();
            }
            return false;
        }
        out.kind = readBack(&out);
        return true;
    }, &error);
    out.settle(ok, error);
    return out;
}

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

// The key the database gave the booking header this transaction inserted.
QString insertedId(QSqlDatabase db)
{
    return Sql::scalar(db, QStringLiteral("SELECT LAST_INSERT_ID()")).toString();
}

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

bool StaySaves::occupyRooms(const QString &linesSql, const QString &bookNo, QString *refused)
{
    const SqlRows lines = Sql::select(db, linesSql, {bookNo});
    if (!lines.ok)
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString raid = lines.text(i, QStringLiteral("raid"));
        // Only a room still held ("2") moves in: a room held for a stay is held by that stay
        // alone, so any other state means the room was given to somebody else meanwhile, and
        // the guest can not be put into it.
        const Sql::Result r = Sql::exec(db, QStringLiteral(
            "Update tbl_roomnofloorassign Set status ='4' where roomassignid = ? AND status = '2'"), {raid});
        if (!r.ok)
            return false;
        if (r.rowsAffected > 0)
            continue;
        // A line naming a room that no longer exists has no status to set.
        const qint64 exists = Sql::count(db, QStringLiteral(
            "SELECT COUNT(*) FROM tbl_roomnofloorassign WHERE roomassignid = ?"), {raid});
        if (exists < 0)
            return false;
        if (exists == 0)
            continue;
        *refused = lines.text(i, QStringLiteral("room_no"));
        return true;
    }
    return true;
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
    const bool ok = Sql::transaction(db, [&]() -> bool {
        out.kind = SaveOutcome::Kind::Failed;
        out.bookNo = form.bookNo;
        out.invoice.clear();
        out.room.clear();
        RoomLists lists;
        if (!roomLists(form.bookNo, &lists))
            return false;
        if (lists.count() == 0) {
            out.kind = SaveOutcome::Kind::EmptyCart;
            return true;
        }
        // Another program sharing the database may have stored a booking under the number this
        // stay drew: the stay then takes the next free number, cart lines included.
        if (BookingNumbers::isStored(db, out.bookNo)) {
            const QString fresh = BookingNumbers::next(db);
            if (fresh.isEmpty())
                return false;
            if (!Sql::exec(db, QStringLiteral("UPDATE booked_temp SET bookedid = ? WHERE bookedid = ?"),
                           {fresh, out.bookNo}).ok)
                return false;
            out.bookNo = fresh;
        }
        if (checkIn) {
            QString refused;
            if (!occupyRooms(CartStore::linesSql(), out.bookNo, &refused))
                return false;
            if (!refused.isEmpty()) {
                out.kind = SaveOutcome::Kind::RoomNotHeld;
                out.room = refused;
                return false;
            }
        }
        const QString comment = (checkIn ? QStringLiteral("Check In From ") : QStringLiteral("Booking From ")) + form.userName;
        if (!Sql::exec(db, QStringLiteral(
                "INSERT INTO booked_info(booking_number,date_time,roomid,nuofpeople,children,total_room,room_no,roomrate "
                ",total_price,paid_amount,full_guest_name,coments,checkindate,checkoutdate,cutomerid,bookingstatus,isSeen) "
                "VALUES (?,?,?,?, ?, ?,?,?,?,?,?,?,?,?,?,?,'1')"),
                {out.bookNo, DateText::dbDateTime(form.now), lists.roomTypes.join(','), lists.adults.join(','),
                 lists.children.join(','), QString::number(lists.count()), lists.roomNos.join(','),
                 lists.totals.join(','), form.total, form.paid, form.guestName, comment, arrival, departure,
                 form.customerId, checkIn ? BookingStatus::CheckedIn : BookingStatus::Reserved}).ok)
            return false;
        out.bookedId = insertedId(db);
        if (out.bookedId.isEmpty() || out.bookedId == QLatin1String("0"))
            return false;
        const qint64 details = Sql::count(db, QStringLiteral("SELECT COUNT(*) FROM booked_details WHERE bookedid = ?"),
                                          {out.bookedId});
        if (details < 0)
            return false;
        if (details == 0) {
            if (checkIn) {
                if (!Sql::exec(db, QStringLiteral(
                        "INSERT INTO booked_details(bookedid,extracheckin,extracheckout,discountamount,payment_method,advance_amount, "
                        "advance_remarks,remarks,booked_from) VALUES (?,?,?,?, ?, ?,?,?,?)"),
                        {out.bookedId, arrival, departure, form.discount, form.paymentType, form.paid, form.note,
                         form.remarks, sourceFlag(form.admin)}).ok)
                    return false;
                if (!writePayment(out.bookedId, form, &out.invoice))
                    return false;
            } else if (!Sql::exec(db, QStringLiteral(
                           "INSERT INTO booked_details(bookedid,extracheckin,extracheckout,payment_method, "
                           "advance_remarks,remarks,booked_from) VALUES (?,?,?, ?,?,?,?)"),
                           {out.bookedId, arrival, departure, form.paymentType, form.note, form.remarks,
                            sourceFlag(form.admin)}).ok) {
                return false;
            }
        }
        if (!Simpan_BookedRoom(out.bookNo))
            return false;
        if (!CartStore(db).clear(out.bookNo))
            return false;
        out.kind = SaveOutcome::Kind::Saved;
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
    const bool ok = Sql::transaction(db, [&]() -> bool {
        out.kind = SaveOutcome::Kind::Failed;
        out.invoice.clear();
        out.room.clear();
        // Only a reservation still waiting for its guest is checked in: a second workstation (or a
        // second click) finds it checked in already and changes nothing.
        const Sql::Result header = Sql::exec(db, QStringLiteral(
            "UPDATE booked_info set date_time = ?, total_price = ?, paid_amount = ? , coments = ?, bookingstatus = '4' "
            "where booking_number = ? AND bookingstatus = '0'"),
            {DateText::dbDateTime(form.now), form.total, form.paid, QStringLiteral("Check In From ") + form.userName,
             form.bookNo});
        if (!header.ok)
            return false;
        if (header.rowsAffected <= 0) {
            out.kind = SaveOutcome::Kind::NotReserved;
            return false;
        }
        out.bookedId = bookedIdOf(form.bookNo);
        if (out.bookedId.isEmpty())
            return false;
        const qint64 details = Sql::count(db, QStringLiteral("SELECT COUNT(*) FROM booked_details WHERE bookedid = ?"),
                                          {out.bookedId});
        if (details < 0)
            return false;
        if (details > 0) {
            if (!Sql::exec(db, QStringLiteral(
                    "UPDATE booked_details set discountamount = ?, payment_method =  ?, advance_amount =  ?, "
                    "advance_remarks = ?, booked_from = ? where bookedid = ?"),
                    {form.discount, form.paymentType, form.paid, form.note, sourceFlag(form.admin), out.bookedId}).ok)
                return false;
            if (!writePayment(out.bookedId, form, &out.invoice))
                return false;
        }
        QString refused;
        // The rooms the reservation stores; its cart is a copy of them in this workflow.
        if (!occupyRooms(QStringLiteral("SELECT * FROM booked_room WHERE bookedid = ? ORDER BY booktempid ASC"),
                         form.bookNo, &refused))
            return false;
        if (!refused.isEmpty()) {
            out.kind = SaveOutcome::Kind::RoomNotHeld;
            out.room = refused;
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

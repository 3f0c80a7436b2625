/*
 * Gives the stay screen its reads and its stores. Lookups such as stored stays, guests, room and
 * breakfast choices, payment modes and accounts are read on the first connection. Carts, saves and
 * changes are built on the second connection. Each reader copies the read's ok and error into a
 * small result, sets found only when the read succeeded and returned a row, and fills values from
 * the first row. Most lookup readers open the first connection themselves. The cart readers,
 * standardTimes and bankAccount use their connection without opening it, so it has to be open
 * already (openLookups, openWrites).
 */
#include "stay/staystore.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "masterdata/breakfaststore.h"
#include "stay/bookingnumbers.h"
#include "stay/guestlookup.h"
#include "stay/paymentcalc.h"
#include "stay/roomtypes.h"

namespace {

// A choice list from rows: the shown text and the key of each row.
Choices choicesOf(const SqlRows &rows, const QString &textColumn, const QString &keyColumn)
{
    // ok and error come straight from the rows, so a failed read gives an empty list with ok false
    // rather than an empty list that looks valid; keys stay QVariant, keeping the type the row
    // holds.
    Choices c;
    c.ok = rows.ok;
    c.error = rows.error;
    for (int r = 0; r < rows.size(); ++r)
        c.items.append({rows.text(r, textColumn), rows.value(r, keyColumn)});
    return c;
}

// The part a stored stay and a reservation share: the first row of the header, details and guest.
StoredStay stayOf(const SqlRows &rows)
{
    StoredStay s;
    s.ok = rows.ok;
    s.error = rows.error;
    // found needs both a successful read and at least one row; an unknown booking number gives ok
    // true, found false and every field left at its default.
    s.found = rows.ok && !rows.isEmpty();
    if (!s.found)
        return s;
    s.bookedId = rows.text(QStringLiteral("bookedid"));
    s.checkIn = DateText::parseDb(rows.value(0, QStringLiteral("checkindate")));
    s.checkOut = DateText::parseDb(rows.value(0, QStringLiteral("checkoutdate")));
    s.remarks = rows.text(QStringLiteral("remarks"));
    s.customerId = rows.text(QStringLiteral("cutomerid"));
    s.guestName = rows.text(QStringLiteral("firstname"));
    s.guestPhone = rows.text(QStringLiteral("cust_phone"));
    s.total = rows.text(QStringLiteral("total_price")).toDouble();
    s.paid = rows.text(QStringLiteral("paid_amount")).toDouble();
    s.note = rows.text(QStringLiteral("advance_remarks"));
    return s;
}

}

// ================================================================================================
// Connections and stores
// ================================================================================================

bool StayStore::openLookups() { return Connection::OpenConnection1(); }
bool StayStore::openWrites() { return Connection::OpenConnection2(); }
// The cart, the saves and the changes are all built on the second connection, so their work shares
// that one connection.
CartStore StayStore::cart() { return CartStore(Connection::db2()); }
StaySaves StayStore::saves() { return StaySaves(Connection::db2()); }
StayChanges StayStore::changes() { return StayChanges(Connection::db2()); }

QString StayStore::nextBookingNumber(const QString &unsavedClaim, QString *error)
{
    // A number claimed for a stay that was left unsaved may be handed out again.
    return BookingNumbers::next(Connection::db2(), error, unsavedClaim);
}

StandardTimes StayStore::standardTimes()
{
    // The whole setting table is read, but only its first row's times are used; an empty table
    // leaves found false and both times invalid.
    const SqlRows setting = Sql::select(Connection::db2(), QStringLiteral("SELECT * FROM setting "));
    StandardTimes t;
    t.ok = setting.ok;
    t.error = setting.error;
    t.found = setting.ok && !setting.isEmpty();
    auto timeOf = [&](const char *column) {
        // The text must be exactly HH:mm:ss after trimming: "14:00:00" parses, but "14:00" yields
        // an invalid QTime even though found is true.
        return QTime::fromString(setting.text(QString::fromLatin1(column)).trimmed(), QStringLiteral("HH:mm:ss"));
    };
    if (t.found) {
        t.checkIn = timeOf("checkintime");
        t.checkOut = timeOf("checkouttime");
    }
    return t;
}

// ================================================================================================
// Stored stays
// ================================================================================================

StoredStay StayStore::stayInHouse(const QString &bookNo)
{
    Connection::OpenConnection1();
    // Every join is required, so a stay in the house (status "4") without details, guest, payment
    // row or a matching payment method is not found. Ordering by bookedid makes the first row the
    // lowest key when several match.
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT * FROM booked_info As A Join booked_details As B On B.bookedid = A.bookedid Join customerinfo As C On "
        " C.customerid = A.cutomerid Join tbl_guestpayments As D On D.bookedid = A.bookedid Join payment_method As E On "
        " E.payment_method = B.payment_method where A.booking_number = ? And A.bookingstatus ='4' "
        " ORDER BY A.bookedid ASC"), {bookNo});
    StoredStay s = stayOf(rows);
    if (s.found) {
        // These fields come only from the payment joins; the bank name is the payment row's
        // details column.
        s.discount = rows.text(QStringLiteral("discountamount")).toDouble();
        s.paymentType = rows.text(QStringLiteral("paymenttype"));
        s.paymentModeId = rows.text(QStringLiteral("payment_method_id"));
        s.bankName = rows.text(QStringLiteral("details"));
    }
    return s;
}

StoredStay StayStore::reservation(const QString &bookNo)
{
    Connection::OpenConnection1();
    // Without the payment joins, a reservation's discount, payment type, mode and bank keep their
    // defaults.
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT * FROM booked_info As A Join booked_details As B On B.bookedid = A.bookedid Join customerinfo As C On "
        " C.customerid = A.cutomerid where A.booking_number = ? And A.bookingstatus ='0' "
        "ORDER BY A.bookedid ASC"), {bookNo});
    return stayOf(rows);
}

AccountCode StayStore::bankAccount(const QString &parentHead, const QString &bankName)
{
    // Runs on the first connection without opening it; when several heads match, the lowest
    // HeadCode is taken.
    const SqlRows head = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT HeadCode FROM acc_coa where PHeadName = ? And HeadName = ? ORDER BY HeadCode ASC"),
        {parentHead, bankName});
    AccountCode a;
    a.ok = head.ok;
    a.error = head.error;
    a.found = head.ok && !head.isEmpty();
    if (a.found)
        a.code = head.text(QStringLiteral("HeadCode"));
    return a;
}

// ================================================================================================
// Guests
// ================================================================================================

GuestMatches StayStore::guestsByPhone(const QString &digits)
{
    Connection::OpenConnection1();
    const SqlRows rows = GuestLookup::byPhone(Connection::db1(), digits);
    GuestMatches m;
    m.ok = rows.ok;
    m.error = rows.error;
    // Every matching row becomes one guest; customerid is taken as a 64-bit number.
    for (int r = 0; r < rows.size(); ++r)
        m.guests.append({rows.value(r, QStringLiteral("customerid")).toLongLong(),
                         rows.text(r, QStringLiteral("firstname")), rows.text(r, QStringLiteral("cust_phone"))});
    return m;
}

Guest StayStore::guest(const QString &customerId)
{
    Connection::OpenConnection1();
    QSqlDatabase db = Connection::db1();
    Guest g;
    const SqlRows guest = Sql::select(db, QStringLiteral(
        "select * from customerinfo where customerid = ? ORDER BY customerid ASC"), {customerId});
    g.ok = guest.ok;
    g.error = guest.error;
    g.found = guest.ok && !guest.isEmpty();
    // An unknown guest returns before the open-booking read, so openBookingRead stays at its
    // default.
    if (!g.found)
        return g;
    g.customerId = guest.text(QStringLiteral("customerid"));
    g.name = guest.text(QStringLiteral("firstname"));
    g.phone = guest.text(QStringLiteral("cust_phone"));
    const SqlRows open = Sql::select(db, QStringLiteral(
        "select * from booked_info where cutomerid = ? and (bookingstatus ='0' or bookingstatus ='4') "
        "ORDER BY cutomerid ASC"), {customerId});
    g.openBookingRead = open.ok;
    // The guest's own fields stay filled, but error now holds the open-booking read's error.
    if (!open.ok) {
        g.error = open.error;
        return g;
    }
    // Open means any booking still reserved ("0") or in the house ("4"). The status given is that
    // of the first row returned; ordering by cutomerid does not choose among one guest's rows.
    g.hasOpenBooking = !open.isEmpty();
    g.openBookingStatus = open.text(QStringLiteral("bookingstatus"));
    return g;
}

// ================================================================================================
// Room inputs
// ================================================================================================

Choices StayStore::roomTypes()
{
    Connection::OpenConnection1();
    return choicesOf(RoomTypes::all(Connection::db1()), QStringLiteral("roomtype"), QStringLiteral("roomid"));
}

Choices StayStore::readyRooms(const QString &roomId)
{
    Connection::OpenConnection1();
    // Only rooms of the type that are ready ("1") are offered, each shown by its number and keyed
    // by its assign id.
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT roomassignid, roomno FROM tbl_roomnofloorassign where roomid = ? And status = '1' "
        "ORDER BY roomassignid ASC"), {roomId});
    return choicesOf(rows, QStringLiteral("roomno"), QStringLiteral("roomassignid"));
}

RoomTypeTerms StayStore::roomTypeTerms(const QString &roomId)
{
    Connection::OpenConnection1();
    const SqlRows rows = Sql::select(Connection::db1(), QStringLiteral(
        "SELECT capacity, rate As Rate FROM roomdetails where roomid = ? ORDER BY roomid ASC"), {roomId});
    RoomTypeTerms t;
    t.ok = rows.ok;
    t.error = rows.error;
    t.found = rows.ok && !rows.isEmpty();
    if (t.found) {
        t.capacity = rows.text(QStringLiteral("capacity"));
        // Capacity stays as text; the rate is parsed, so a non-numeric rate reads as 0.
        t.rate = rows.text(QStringLiteral("Rate")).toDouble();
    }
    return t;
}

Choices StayStore::breakfastPackages()
{
    Connection::OpenConnection1();
    return choicesOf(BreakfastStore(Connection::db1()).packageList(), QStringLiteral("namapaket"),
                     QStringLiteral("idbreak"));
}

BreakfastPrice StayStore::breakfastPrice(const QString &idBreak)
{
    Connection::OpenConnection1();
    const SqlRows rows = BreakfastStore(Connection::db1()).package(idBreak);
    BreakfastPrice p;
    p.ok = rows.ok;
    p.error = rows.error;
    p.found = rows.ok && !rows.isEmpty();
    // The price is the package's Harga column, parsed as a number.
    if (p.found)
        p.price = rows.text(QStringLiteral("Harga")).toDouble();
    return p;
}

// ================================================================================================
// Payment
// ================================================================================================

Choices StayStore::paymentModes()
{
    Connection::OpenConnection1();
    return choicesOf(PaymentLists::methods(Connection::db1()), QStringLiteral("payment_method"),
                     QStringLiteral("payment_method_id"));
}

Accounts StayStore::accounts(const QString &parentHead)
{
    Connection::OpenConnection1();
    const SqlRows rows = PaymentLists::accounts(Connection::db1(), parentHead);
    Accounts a;
    a.ok = rows.ok;
    a.error = rows.error;
    // Each account pairs its HeadCode with its HeadName, in the order PaymentLists returns them.
    for (int r = 0; r < rows.size(); ++r)
        a.items.append({rows.text(r, QStringLiteral("HeadCode")), rows.text(r, QStringLiteral("HeadName"))});
    return a;
}

// ================================================================================================
// Cart
// ================================================================================================

CartSum StayStore::cartSum(const QString &bookNo)
{
    CartSum s;
    // The cart store reports emptiness and success through the pointers; the error text is fetched
    // from Sql::lastError only when the sum failed.
    s.sum = CartStore(Connection::db2()).sum(bookNo, &s.empty, &s.ok);
    if (!s.ok)
        s.error = Sql::lastError().text();
    return s;
}

CartLineView StayStore::cartLine(qint64 key)
{
    CartStore store(Connection::db2());
    // The line is read together with its room type, which supplies roomtype and capacity.
    const SqlRows line = store.lineWithType(key);
    CartLineView v;
    v.ok = line.ok;
    v.error = line.error;
    v.found = line.ok && !line.isEmpty();
    if (!v.found)
        return v;
    v.roomId = line.text(QStringLiteral("roomid"));
    v.raid = line.text(QStringLiteral("raid"));
    v.idBreak = line.text(QStringLiteral("idbreak"));
    v.roomType = line.text(QStringLiteral("roomtype"));
    v.roomNo = line.text(QStringLiteral("room_no"));
    v.capacity = line.text(QStringLiteral("capacity"));
    v.adults = line.text(QStringLiteral("nuofpeople"));
    v.children = line.text(QStringLiteral("Child"));
    v.priceRoom = line.text(QStringLiteral("price_room"));
    v.priceBreak = line.text(QStringLiteral("price_break"));
    v.totalPrice = line.text(QStringLiteral("total_price"));
    // A package that can not be read shows as none, as a line without breakfast does.
    const SqlRows package = store.breakfast(v.idBreak);
    v.hasPackage = !package.isEmpty();
    if (v.hasPackage) {
        v.packageName = package.text(QStringLiteral("namapaket"));
        v.packageKey = package.value(0, QStringLiteral("idbreak"));
        v.packageId = package.text(QStringLiteral("idbreak"));
        v.packagePrice = package.text(QStringLiteral("Harga"));
    }
    const QString named = v.idBreak.trimmed();
    // A vanished package is reported only when its read succeeded, found nothing, and the line
    // names a package that is neither blank nor "0". For example, idbreak " 7 " whose package row
    // was deleted gives true, while idbreak "0" gives false.
    v.packageGone = package.ok && !v.hasPackage && !named.isEmpty() && named != QLatin1String("0");
    return v;
}

CartLineOfRoom StayStore::cartLineOfRoom(const QString &bookNo, const QString &raid)
{
    // When several cart lines of the booking name the room, the lowest booktempid is used.
    const SqlRows line = Sql::select(Connection::db2(), QStringLiteral(
        "select * from booked_temp where bookedid = ? And raid = ? ORDER BY booktempid ASC"), {bookNo, raid});
    CartLineOfRoom l;
    l.ok = line.ok;
    l.error = line.error;
    l.found = line.ok && !line.isEmpty();
    if (l.found) {
        l.total = line.text(QStringLiteral("total_price")).toDouble();
        l.idBreak = line.text(QStringLiteral("idbreak"));
    }
    return l;
}

StayStore::StoredRoom StayStore::storedRoomOfLine(const QString &bookNo, qint64 key)
{
    // The stored line is found by booking number and cart key; only its room number is kept.
    const SqlRows stored = StayChanges(Connection::db2()).storedLine(bookNo, key);
    StoredRoom r;
    r.ok = stored.ok;
    r.error = stored.error;
    r.found = stored.ok && !stored.isEmpty();
    if (r.found)
        r.roomNo = stored.text(QStringLiteral("room_no"));
    return r;
}

// Both checks classify a save's error text through Sql, telling an unconfirmed commit or a busy
// server apart from a plain failure.
bool SaveErrors::unconfirmed(const QString &error) { return Sql::isUnconfirmedCommit(error); }
bool SaveErrors::busy(const QString &error) { return Sql::isBusy(error); }

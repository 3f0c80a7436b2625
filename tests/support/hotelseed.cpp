/*
 * Turns a Hotel description into INSERT statements on the test database, table by table: versions,
 * optional standard times, users, room types, rooms and breakfasts.
 */
#include "support/hotelseed.h"
#include "support/testdb.h"

namespace HotelSeed {

User administrator(const QString &firstName)
{
    // The same credentials Desk signs in with, marked as administrator by is_admin "1".
    return {QStringLiteral("admin@velmora.test"), QStringLiteral("admin123"), firstName, QStringLiteral("1")};
}

bool seed(TestDatabase &db, const Hotel &hotel)
{
    // Returns false at the first insert that fails; rows already written stay in place.
    for (const QString &v : hotel.versions) {
        if (!db.exec(QStringLiteral("INSERT INTO dekstopupdate(versi) VALUES (?)"), {v}))
            return false;
    }
    if (hotel.standardTimes
        && !db.exec(QStringLiteral("INSERT INTO setting(checkintime,checkouttime) VALUES ('14:00:00','12:00:00')")))
        return false;
    for (const User &u : hotel.users) {
        // The server's MD5() hashes the password at insert time, so User holds the plain text a
        // test types at the login screen.
        if (!db.exec(QStringLiteral("INSERT INTO `user`(email,password,firstname,is_admin) VALUES (?, MD5(?), ?, ?)"),
                     {u.email, u.password, u.firstName, u.isAdmin}))
            return false;
    }
    for (const RoomType &t : hotel.roomTypes) {
        if (!db.exec(QStringLiteral("INSERT INTO roomdetails(roomid,roomtype,capacity,rate) VALUES (?,?,?,?)"),
                     {t.id, t.name, t.capacity, t.rate}))
            return false;
    }
    for (const Room &r : hotel.rooms) {
        if (!db.exec(QStringLiteral("INSERT INTO tbl_roomnofloorassign(roomassignid,roomid,roomno,status) VALUES (?,?,?,?)"),
                     {r.assignId, r.typeId, r.number, r.status}))
            return false;
    }
    for (const Breakfast &b : hotel.breakfasts) {
        if (!db.exec(QStringLiteral("INSERT INTO break_price(idbreak,namapaket,harga) VALUES (?,?,?)"),
                     {b.id, b.name, b.price}))
            return false;
    }
    return true;
}

}

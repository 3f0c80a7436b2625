#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class TestDatabase;

// The small hotel the suites start from, written into a freshly reset test database: the
// program's version row (so the version check lets the window open), the standard check-in and
// check-out times, room types, rooms, breakfast packages and users. Each suite names only what
// it needs to differ; every row goes in with its columns named, so it also loads on a hotel's
// older database, whose columns have no defaults.
namespace HotelSeed {

struct RoomType {
    int id;
    QString name;
    int capacity;
    qint64 rate;
};
struct Room {
    int assignId;
    int typeId;
    QString number;
    QString status = QStringLiteral("1");   // ready
};
struct Breakfast {
    int id;
    QString name;
    QString price;
};
struct User {
    QString email;
    QString password;   // stored as its MD5, as the program checks it
    QString firstName;
    QString isAdmin;
};

struct Hotel {
    QStringList versions = {QStringLiteral("02")};
    bool standardTimes = true;   // check-in 14:00, check-out 12:00
    QList<RoomType> roomTypes;
    QList<Room> rooms;
    QList<Breakfast> breakfasts;
    QList<User> users;
};

// The administrator the screen suites sign in as (see Desk::signInAsAdministrator).
User administrator(const QString &firstName = QStringLiteral("Ayu"));

// Writes the hotel; false (with the failure in the test log) when a row does not go in.
bool seed(TestDatabase &db, const Hotel &hotel);

}

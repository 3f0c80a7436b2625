#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A big hotel's history for benchmarks: rooms, guests with varied mobile numbers and years of
// bookings with their details, room lines and payments, filled by the server itself from its
// sequence tables (seconds for a million bookings).
//
// Realistic shape: most bookings are checked out and paid; a few per cent are cancelled; the
// newest stays are in the house (at most 80 % of the rooms, each in its own room); the newest
// bookings of all are reservations arriving over the next two months (a few dozen today); a few
// hundred checked-out stays are corporate bills still pending (nothing paid).
// Worst shape: every booking carries the one booking status `worstStatus`.
struct BigHotelShape {
    enum Kind { Realistic, Worst };
    int bookings = 1000000;
    int guests = 200000;
    int rooms = 1000;
    Kind kind = Realistic;
    QString worstStatus = QStringLiteral("4");
    QDate today = QDate::currentDate();

    // Sizes of the working sets in the realistic shape.
    int reservations() const;
    int inHouse() const;
    int pending() const;
    // "1000k-200k-1000-realistic": names a database holding exactly this hotel.
    QString tag() const;
};

namespace BigHotel {
// The statements that fill an empty schema (db/schema.sql loaded, no rows) with the hotel.
QStringList fillStatements(const BigHotelShape &shape);
// Runs them on db, one by one; false with *error on the first failure. The schema's triggers are
// dropped first (row by row upkeep would make a bulk fill many times slower): run db/schema.sql
// again afterwards, which makes them anew and works out what they keep from the rows.
bool fill(QSqlDatabase db, const BigHotelShape &shape, QString *error = nullptr);
// Drops every trigger of db's database, before a bulk fill.
bool dropTriggers(QSqlDatabase db, QString *error = nullptr);
}

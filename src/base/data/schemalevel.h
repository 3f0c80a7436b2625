#pragma once
#include <QSqlDatabase>
#include <QString>

// Whether the hotel's database has had the upgrade this program was made for (db/schema.sql,
// installed as the command velmora-upgrade-database). A hotel's own database without it lacks
// the tables, keys and indexes the program relies on, so the clerk is told once at start and at
// sign-in, in place of a failure on the first list.
namespace SchemaLevel {

// The upgrade level this program needs; db/schema.sql records the levels it has applied in the
// table velmora_schema.
constexpr int kRequired = 2;

enum class State {
    Ready,        // the database has the level
    NotUpgraded,  // it has not (or has no record of upgrades at all)
    Unknown,      // the question could not be asked (no connection): nothing is said about it
};

State check(QSqlDatabase db);

// The sentence the clerk reads.
QString message();

}

#pragma once
#include "data/sql.h"
#include <QSqlDatabase>
#include <QString>
#include <optional>

struct BreakfastPackage {
    QString id;      // idbreak
    QString name;    // namapaket
    QString price;   // harga, as stored
};

// A list of packages as the package screen shows it.
struct BreakfastPackages {
    bool ok = false;
    QString error;
    QVector<BreakfastPackage> packages;
};

// The statements of the breakfast packages (break_price): list, search, add, change, delete, and
// every read of a package by another part of the program (the card screen's room list, the cart,
// the invoice), so the table is read in one place.
class BreakfastStore {
public:
    explicit BreakfastStore(QSqlDatabase db) : db(db) {}
    // The package screen's store, on the connection for writes (re-opened first). Empty when the
    // database can not be reached; the connection has told the clerk so already.
    static std::optional<BreakfastStore> open();

    // Every package by idbreak.
    SqlRows all() const;
    // The packages whose name or price contains the text.
    SqlRows search(const QString &text) const;
    // idbreak, namapaket of every package by idbreak (the stay screen's breakfast list).
    SqlRows packageList() const;
    // The package with the key (every column; empty when it does not exist).
    SqlRows package(const QString &idBreak) const;

    // The same two lists, typed.
    BreakfastPackages allPackages() const;
    BreakfastPackages searchPackages(const QString &text) const;

    // The name of a package; "" when idbreak is blank, names no package or can not be read.
    QString packageName(const QString &idBreak) const;
    // The package's row (idbreak, namapaket, harga) as the cart prices a line with it.
    SqlRows cartPackage(const QString &idBreak) const;
    // The same row as the invoice reads it to name a room group.
    SqlRows invoicePackage(const QString &idBreak) const;

    // What the clerk is told when the name can not be stored as typed (too long for its column, or
    // holding a NUL character); "" when it can.
    QString textRefusal(const QString &name, const QString &price) const;
    // The new package's row is made by the database (it assigns idbreak).
    Sql::Result add(const QString &name, const QString &price) const;
    // rowsAffected 0: the package is gone (another workstation deleted it).
    Sql::Result update(const QString &idBreak, const QString &name, const QString &price) const;

    enum class Removal { Deleted, NotFound, Failed };
    // Deletes the package, also while stored room lines or cart lines still name it: each line
    // keeps its package key and the breakfast price it was sold at, so nothing of a stay changes;
    // the lists and documents then show such a line by its room type alone. *error receives the
    // reason when Failed.
    Removal remove(const QString &idBreak, QString *error = nullptr) const;

private:
    QSqlDatabase db;
};

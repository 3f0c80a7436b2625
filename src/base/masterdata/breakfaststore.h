#pragma once
#include "data/sql.h"
#include <QSqlDatabase>
#include <QString>

// The statements of the breakfast packages (break_price): list, search, add, change, delete.
class BreakfastStore {
public:
    explicit BreakfastStore(QSqlDatabase db) : db(db) {}

    // Every package by idbreak.
    SqlRows all() const;
    // The packages whose name or price contains the text.
    SqlRows search(const QString &text) const;
    // idbreak, namapaket of every package by idbreak (the stay screen's breakfast list).
    SqlRows packageList() const;
    // The package with the key (every column; empty when it does not exist).
    SqlRows package(const QString &idBreak) const;
    // The same for a cart line's package (every column; empty when it does not exist).
    SqlRows packageOfLine(const QString &idBreak) const;
    // The package's name alone, for a line of the cart grid (namapaket; empty when it does not exist).
    SqlRows packageName(const QString &idBreak) const;

    // What the clerk is told when the name can not be stored as typed (too long for its column, or
    // holding a NUL character); "" when it can.
    QString textRefusal(const QString &name, const QString &price) const;
    // The new package's row is made by the database (it assigns idbreak).
    Sql::Result add(const QString &name, const QString &price) const;
    // rowsAffected 0: the package is gone (another workstation deleted it).
    Sql::Result update(const QString &idBreak, const QString &name, const QString &price) const;

    enum class Removal { Deleted, NotFound, InUse, Failed };
    // Deletes the package unless a stored room line of a booking or stay, or a line in a cart,
    // still names it: those keep their package readable on every screen and document.
    // *lines receives how many lines name it when InUse; *error the reason when Failed.
    Removal remove(const QString &idBreak, qint64 *lines = nullptr, QString *error = nullptr) const;
    // How many stored room lines and cart lines name the package; -1 when it can not be counted.
    qint64 linesUsing(const QString &idBreak) const;

private:
    QSqlDatabase db;
};

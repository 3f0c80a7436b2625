/*
 * Runs the statements on the break_price table through one database handle: raw SqlRows for the
 * screens, the cart and the invoice, typed package lists for the package screen, a text-length
 * check before writes, and insert, update and delete. A store comes from open(), which first
 * re-opens connection 2, or from a handle given to the constructor. Each read hands its ok and
 * error back to the caller, and remove() looks the key up before deleting so that a missing
 * package is told apart from a failed statement.
 */
#include "masterdata/breakfaststore.h"
#include "data/connection.h"
#include "data/textlimits.h"

std::optional<BreakfastStore> BreakfastStore::open()
{
    if (!Connection::OpenConnection2())
        return std::nullopt;
    return BreakfastStore(Connection::db2());
}

SqlRows BreakfastStore::all() const
{
    return Sql::select(db, QStringLiteral("select * from break_price ORDER BY idbreak ASC "));
}

SqlRows BreakfastStore::search(const QString &text) const
{
    // One pattern is bound to both placeholders, so the name and the price are matched against the
    // same typed text.
    const QString pattern = Sql::likeAnywhere(text);
    return Sql::select(db, QStringLiteral("select * from break_price where namapaket like ? or harga like ? "
                                          "ORDER BY idbreak ASC "),
                       {pattern, pattern});
}

SqlRows BreakfastStore::packageList() const
{
    return Sql::select(db, QStringLiteral("SELECT idbreak , namapaket FROM break_price ORDER BY idbreak ASC"));
}

SqlRows BreakfastStore::package(const QString &idBreak) const
{
    return Sql::select(db, QStringLiteral("SELECT * FROM break_price where idbreak = ? ORDER BY idbreak ASC"),
                       {idBreak});
}

namespace {
BreakfastPackages typed(const SqlRows &rows)
{
    BreakfastPackages list;
    // ok and error are copied over even when the read failed, so the screen gets an empty list
    // marked not ok rather than losing the reason.
    list.ok = rows.ok;
    list.error = rows.error;
    for (int r = 0; r < rows.size(); ++r)
        list.packages.append({rows.text(r, QStringLiteral("idbreak")), rows.text(r, QStringLiteral("namapaket")),
                              rows.text(r, QStringLiteral("harga"))});
    return list;
}
}

BreakfastPackages BreakfastStore::allPackages() const { return typed(all()); }

BreakfastPackages BreakfastStore::searchPackages(const QString &text) const { return typed(search(text)); }

QString BreakfastStore::packageName(const QString &idBreak) const
{
    // A blank key returns "" without reaching the database.
    if (idBreak.trimmed().isEmpty())
        return QString();
    const SqlRows rows = Sql::select(db, QStringLiteral("SELECT namapaket FROM break_price WHERE idbreak = ?"),
                                     {idBreak});
    return rows.text(QStringLiteral("namapaket"));
}

SqlRows BreakfastStore::cartPackage(const QString &idBreak) const
{
    return Sql::select(db, QStringLiteral("SELECT * FROM break_price WHERE idbreak = ? "), {idBreak});
}

SqlRows BreakfastStore::invoicePackage(const QString &idBreak) const
{
    return Sql::select(db, QStringLiteral("SELECT * FROM break_price WHERE idbreak  = ? ORDER BY idbreak ASC"),
                       {idBreak});
}

QString BreakfastStore::textRefusal(const QString &name, const QString &price) const
{
    const QString table = QStringLiteral("break_price");
    // The name and the price are checked against their own columns of break_price, each with the
    // label the clerk sees.
    const TextLimits::Refusal r = TextLimits::firstTooLong(db, {
        {table, QStringLiteral("namapaket"), QStringLiteral("Pack Name"), name},
        {table, QStringLiteral("harga"), QStringLiteral("Price"), price}});
    // A refusal becomes the clerk's message; when neither field is refused, "" tells the caller
    // the write may go ahead.
    return r.any() ? TextLimits::message(r) : QString();
}

Sql::Result BreakfastStore::add(const QString &name, const QString &price) const
{
    return Sql::exec(db, QStringLiteral("INSERT INTO break_price(namapaket,harga) VALUES (?,?)"), {name, price});
}

Sql::Result BreakfastStore::update(const QString &idBreak, const QString &name, const QString &price) const
{
    return Sql::exec(db, QStringLiteral("UPDATE break_price set namapaket =?, harga = ? where idbreak = ?"),
                     {name, price, idBreak});
}

BreakfastStore::Removal BreakfastStore::remove(const QString &idBreak, QString *error) const
{
    // Stores the reason only where the caller gave a place for it, and always yields Failed, so
    // each failing step ends in a single return.
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return Removal::Failed;
    };
    const SqlRows found = Sql::select(db, QStringLiteral("select * from break_price where idbreak = ?"), {idBreak});
    if (!found.ok)
        return failed(found.error);
    // The key was not there to begin with, which is reported as NotFound rather than as a failure.
    if (found.isEmpty())
        return Removal::NotFound;
    const Sql::Result r = Sql::exec(db, QStringLiteral("DELETE FROM break_price WHERE idbreak = ?"), {idBreak});
    if (!r.ok)
        return failed(r.error);
    // Nothing deleted: another workstation deleted it between the look-up and the delete.
    return r.rowsAffected > 0 ? Removal::Deleted : Removal::NotFound;
}

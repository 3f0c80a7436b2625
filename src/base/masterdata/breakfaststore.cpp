#include "masterdata/breakfaststore.h"
#include "data/textlimits.h"

SqlRows BreakfastStore::all() const
{
    return Sql::select(db, QStringLiteral("select * from break_price ORDER BY idbreak ASC "));
}

SqlRows BreakfastStore::search(const QString &text) const
{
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

SqlRows BreakfastStore::packageOfLine(const QString &idBreak) const
{
    return Sql::select(db, QStringLiteral("SELECT * FROM break_price WHERE idbreak = ? "), {idBreak});
}

SqlRows BreakfastStore::packageName(const QString &idBreak) const
{
    return Sql::select(db, QStringLiteral("SELECT namapaket FROM break_price WHERE idbreak = ?"), {idBreak});
}

QString BreakfastStore::textRefusal(const QString &name, const QString &price) const
{
    const QString table = QStringLiteral("break_price");
    const TextLimits::Refusal r = TextLimits::firstTooLong(db, {
        {table, QStringLiteral("namapaket"), QStringLiteral("Pack Name"), name},
        {table, QStringLiteral("harga"), QStringLiteral("Price"), price}});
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

qint64 BreakfastStore::linesUsing(const QString &idBreak) const
{
    const qint64 stored = Sql::count(db, QStringLiteral("SELECT COUNT(*) FROM booked_room WHERE idbreak = ?"), {idBreak});
    const qint64 carts = Sql::count(db, QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE idbreak = ?"), {idBreak});
    return stored < 0 || carts < 0 ? -1 : stored + carts;
}

BreakfastStore::Removal BreakfastStore::remove(const QString &idBreak, qint64 *lines, QString *error) const
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return Removal::Failed;
    };
    const SqlRows found = Sql::select(db, QStringLiteral("select * from break_price where idbreak = ?"), {idBreak});
    if (!found.ok)
        return failed(found.error);
    if (found.isEmpty())
        return Removal::NotFound;
    const qint64 using_ = linesUsing(idBreak);
    if (using_ < 0)
        return failed(Sql::lastError().text());
    if (using_ > 0) {
        if (lines)
            *lines = using_;
        return Removal::InUse;
    }
    // The lines are asked again by the delete itself, so a cart line that takes the package
    // between the count and the delete still keeps it.
    const Sql::Result r = Sql::exec(db, QStringLiteral(
        "DELETE FROM break_price WHERE idbreak = ? "
        "And NOT EXISTS (SELECT 1 FROM booked_room WHERE idbreak = ?) "
        "And NOT EXISTS (SELECT 1 FROM booked_temp WHERE idbreak = ?)"), {idBreak, idBreak, idBreak});
    if (!r.ok)
        return failed(r.error);
    if (r.rowsAffected > 0)
        return Removal::Deleted;
    const qint64 now = linesUsing(idBreak);
    if (now > 0) {
        if (lines)
            *lines = now;
        return Removal::InUse;
    }
    return Removal::NotFound;
}

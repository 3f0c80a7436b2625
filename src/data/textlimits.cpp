#include "data/textlimits.h"
#include "data/sql.h"
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace TextLimits {
namespace {

struct Size {
    qint64 characters = 0;
    qint64 bytes = 0;
};

// Per database (its connection string) and table: the size of each text column, by lower-case name.
using Sizes = QHash<QString, Size>;

QMutex &guard()
{
    static QMutex m;
    return m;
}

QHash<QString, Sizes> &cache()
{
    static QHash<QString, Sizes> c;
    return c;
}

// The sizes of the table's text columns; empty (and not kept, so asked again next time) when they
// could not be read.
Sizes sizesOf(QSqlDatabase db, const QString &table)
{
    const QString key = db.databaseName() + QLatin1Char('\n') + table.toLower();
    {
        QMutexLocker lock(&guard());
        const auto found = cache().constFind(key);
        if (found != cache().constEnd())
            return *found;
    }
    const SqlRows rows = Sql::select(db, QStringLiteral(
        "SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"), {table});
    Sizes sizes;
    if (!rows.ok || rows.isEmpty())
        return sizes;
    for (int r = 0; r < rows.size(); ++r) {
        Size s;
        s.characters = rows.value(r, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toLongLong();
        s.bytes = rows.value(r, QStringLiteral("CHARACTER_OCTET_LENGTH")).toLongLong();
        sizes.insert(rows.text(r, QStringLiteral("COLUMN_NAME")).toLower(), s);
    }
    QMutexLocker lock(&guard());
    cache().insert(key, sizes);
    return sizes;
}

// Characters as the server counts them: a character outside the basic plane is one character,
// though it takes two UTF-16 units here.
qint64 characterCount(const QString &text)
{
    qint64 n = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

}

bool fits(QSqlDatabase db, const QString &table, const QString &column, const QString &text)
{
    const Sizes sizes = sizesOf(db, table);
    const auto found = sizes.constFind(column.toLower());
    if (found == sizes.constEnd())
        return true;   // not known: the strict session is the guard
    if (found->characters > 0 && characterCount(text) > found->characters)
        return false;
    return found->bytes <= 0 || text.toUtf8().size() <= found->bytes;
}

Refusal firstTooLong(QSqlDatabase db, const QList<Field> &fields)
{
    Refusal refusal;
    for (const Field &f : fields) {
        if (f.value.contains(QChar(0))) {
            refusal.caption = f.caption;
            refusal.nul = true;
            break;
        }
        if (fits(db, f.table, f.column, f.value))
            continue;
        refusal.caption = f.caption;
        const Size size = sizesOf(db, f.table).value(f.column.toLower());
        qint64 limit = size.characters;
        if (characterCount(f.value) <= size.characters) {
            // Few enough characters, too many bytes (a TEXT column): the limit told is how many
            // characters of this very text fit, which is what the clerk can act on.
            qint64 bytes = 0;
            limit = 0;
            for (int i = 0; i < f.value.size(); ++i) {
                const bool pair = f.value[i].isHighSurrogate() && i + 1 < f.value.size() && f.value[i + 1].isLowSurrogate();
                const qint64 add = f.value.mid(i, pair ? 2 : 1).toUtf8().size();
                if (bytes + add > size.bytes)
                    break;
                bytes += add;
                ++limit;
                if (pair)
                    ++i;
            }
        }
        refusal.limit = int(qMin<qint64>(limit, INT_MAX));
        break;
    }
    return refusal;
}

QString message(const Refusal &refusal)
{
    if (refusal.nul)
        return refusal.caption + QStringLiteral(" Can't contain a NUL character");
    return refusal.caption + QStringLiteral(" Can't be longer than ") + QString::number(refusal.limit)
        + QStringLiteral(" characters");
}

}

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
    QString charset;
};

// Per database (its connection string): the size of each text column of every table, by
// lower-case table and column name.
using Sizes = QHash<QString, Size>;
using Tables = QHash<QString, Sizes>;

QMutex &guard()
{
    static QMutex m;
    return m;
}

QHash<QString, Tables> &cache()
{
    static QHash<QString, Tables> c;
    return c;
}

// The sizes of the table's text columns. The first question about a database reads the sizes of
// all its tables in one statement (a save checks several tables, and every statement is a round
// trip to the server); they are kept for as long as the program runs. Nothing is kept when they
// could not be read, so they are asked again next time (the fields then fit: see fits()).
Sizes sizesOf(QSqlDatabase db, const QString &table)
{
    const QString key = db.databaseName();
    {
        QMutexLocker lock(&guard());
        const auto found = cache().constFind(key);
        if (found != cache().constEnd())
            return found->value(table.toLower());
    }
    const SqlRows rows = Sql::select(db, QStringLiteral(
        "SELECT TABLE_NAME, COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH, CHARACTER_SET_NAME "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"));
    if (!rows.ok || rows.isEmpty())
        return Sizes();
    Tables tables;
    for (int r = 0; r < rows.size(); ++r) {
        Size s;
        s.characters = rows.value(r, QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toLongLong();
        s.bytes = rows.value(r, QStringLiteral("CHARACTER_OCTET_LENGTH")).toLongLong();
        s.charset = rows.text(r, QStringLiteral("CHARACTER_SET_NAME")).toLower();
        tables[rows.text(r, QStringLiteral("TABLE_NAME")).toLower()].insert(
            rows.text(r, QStringLiteral("COLUMN_NAME")).toLower(), s);
    }
    QMutexLocker lock(&guard());
    cache().insert(key, tables);
    return tables.value(table.toLower());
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

// The characters of windows-1252 in 0x80..0x9F, which the server's "latin1" holds besides
// ISO 8859-1 (it also keeps the five bytes windows-1252 leaves unused as the same code points).
bool latin1Special(char32_t c)
{
    static const char32_t extra[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                     0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178,
                                     0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (char32_t e : extra) {
        if (e == c)
            return true;
    }
    return false;
}

bool holds(const QString &charset, char32_t c)
{
    if (charset == QLatin1String("utf8mb3") || charset == QLatin1String("utf8") || charset == QLatin1String("ucs2"))
        return c <= 0xFFFF;
    if (charset == QLatin1String("latin1"))
        return c < 0x80 || (c >= 0xA0 && c <= 0xFF) || latin1Special(c);
    if (charset == QLatin1String("ascii"))
        return c < 0x80;
    return true;   // utf8mb4, utf16, utf32, or a set not known here: the strict session is the guard
}

// Bytes the text takes in a column of this character set.
qint64 byteCount(const QString &charset, const QString &text)
{
    if (charset == QLatin1String("latin1") || charset == QLatin1String("ascii"))
        return characterCount(text);
    if (charset == QLatin1String("ucs2") || charset == QLatin1String("utf16"))
        return qint64(text.size()) * 2;
    if (charset == QLatin1String("utf32"))
        return characterCount(text) * 4;
    return text.toUtf8().size();
}

}

QString firstUnstorable(const QString &charset, const QString &text)
{
    const QString set = charset.toLower();
    for (int i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(text[i].unicode());
        if (!holds(set, c))
            return text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return QString();
}

bool fits(QSqlDatabase db, const QString &table, const QString &column, const QString &text)
{
    const Sizes sizes = sizesOf(db, table);
    const auto found = sizes.constFind(column.toLower());
    if (found == sizes.constEnd())
        return true;   // not known: the strict session is the guard
    if (found->characters > 0 && characterCount(text) > found->characters)
        return false;
    if (!firstUnstorable(found->charset, text).isEmpty())
        return false;
    return found->bytes <= 0 || byteCount(found->charset, text) <= found->bytes;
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
        refusal.unstorable = firstUnstorable(size.charset, f.value);
        if (!refusal.unstorable.isEmpty())
            break;
        qint64 limit = size.characters;
        if (characterCount(f.value) <= size.characters) {
            // Few enough characters, too many bytes (a TEXT column): the limit told is how many
            // characters of this very text fit, which is what the clerk can act on.
            qint64 bytes = 0;
            limit = 0;
            for (int i = 0; i < f.value.size(); ++i) {
                const bool pair = f.value[i].isHighSurrogate() && i + 1 < f.value.size() && f.value[i + 1].isLowSurrogate();
                const qint64 add = byteCount(size.charset, f.value.mid(i, pair ? 2 : 1));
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
    if (!refusal.unstorable.isEmpty())
        return refusal.caption + QStringLiteral(" Can't contain \"") + refusal.unstorable
            + QStringLiteral("\": the hotel's database can not store this character");
    return refusal.caption + QStringLiteral(" Can't be longer than ") + QString::number(refusal.limit)
        + QStringLiteral(" characters");
}

}

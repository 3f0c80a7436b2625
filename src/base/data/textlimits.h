#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>

// How much text the columns of the database hold, so that a save can refuse a text that does not
// fit (or that could not be read back whole) with a message naming the field, instead of the server refusing the statement (a strict
// server) or cutting the text with only a warning (a server that is not strict). The sizes are
// read from the database itself once per database (every table at once), so a hotel whose tables were made
// wider or narrower is measured as it is.
namespace TextLimits {

// One text a save is about to store: where it goes and the name the clerk knows the field by.
struct Field {
    QString table;
    QString column;
    QString caption;
    QString value;
};

struct Refusal {
    QString caption;   // "" when every field fits
    int limit = 0;     // characters the column holds
    bool nul = false;  // refused for a NUL character, not for its length
    QString unstorable;  // refused for this character, which the column's character set lacks
    bool any() const { return !caption.isEmpty(); }
};

// Whether text fits the column: no more characters than it holds, no more bytes (a TEXT column is
// limited in bytes, and a character may take up to four of them), and only characters its
// character set has (a hotel's older table may be 3-byte utf8, which has no emoji, or latin1,
// which has no Cyrillic; the server would refuse them, or store "?" when not strict). A column whose size
// is not known (not a text column, or the sizes could not be read) takes it: the session's strict
// mode then still refuses rather than cuts.
bool fits(QSqlDatabase db, const QString &table, const QString &column, const QString &text);
// The first field that does not fit, in the order given. A text holding a NUL character does not
// fit anywhere: the server keeps it, but the connection reads the text back only up to it, so the
// next save of what the screen shows would store it cut.
Refusal firstTooLong(QSqlDatabase db, const QList<Field> &fields);
// What the clerk is told: "Service Remarks Can't be longer than 255 characters",
// "Service Remarks Can't contain a NUL character", or "First Name Can't contain "Ж": the
// hotel's database can not store this character".
QString message(const Refusal &refusal);
// The first character of text that a column of this character set (as the server names it:
// "utf8mb3", "latin1" ...) can not hold; empty when it holds them all or the set is not known.
QString firstUnstorable(const QString &charset, const QString &text);

}

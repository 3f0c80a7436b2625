/*
 * Turns database failures and shown messages into log entries on two categories. statementText
 * rebuilds a statement with its bound values written in, leaving "?" inside quoted text alone and
 * masking values whose preceding text looks like a password use. The other functions assemble the
 * entry text and choose info or warning level.
 */
#include "data/faultlog.h"
#include <QRegularExpression>

// QtWarningMsg makes warning the default lowest level, so the qCInfo entries below (retryable
// failures, shown messages) are dropped unless a logging rule enables info for these categories.
Q_LOGGING_CATEGORY(velmoraDatabaseLog, "velmora.database", QtWarningMsg)
Q_LOGGING_CATEGORY(velmoraMessageLog, "velmora.message", QtWarningMsg)

namespace FaultLog {
namespace {

// A statement text longer than this is cut in the log (a long list of values says no more).
constexpr int kMaxStatement = 4000;

// Whether the value of the marker that follows this statement text is a password: it goes into
// a digest function or is compared with or set to a password column.
bool passwordMarker(const QString &before)
{
    // The pattern is anchored at the end, so it matches only when the marker directly follows a
    // digest call's open parenthesis, or a name containing a password word plus a comparison
    // operator. Only the last 64 characters are examined. Example: "WHERE pwd = " matches; "pwd =
    // 'x' AND id = " does not.
    static const QRegularExpression pattern(
        QStringLiteral("(\\b(md5|sha1|sha2|password|old_password|aes_encrypt|des_encrypt)\\s*\\(\\s*"
                       "|\\b\\w*(password|pass|pwd|passwd)\\w*`?\\s*(=|<=>|<>|!=|\\blike\\b)\\s*)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(before.right(64)).hasMatch();
}

QString readable(const QVariant &v)
{
    // Null or invalid values are written as NULL, numbers bare and a bool as 1 or 0. Anything else
    // becomes a quoted string with its quotes doubled, so O'Neil becomes 'O''Neil' and the entry
    // reads like SQL.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    QString t = v.toString();
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    // One entry, one statement: line breaks inside a value are shown, not followed.
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Joins the server's text and the driver's with " / " when they differ, then adds the native code.
// Example: texts A and B with code 7 give "A / B (code 7)". Only when all three are empty is "(no
// error text)" returned.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    const QString driver = e.driverText().trimmed();
    if (!driver.isEmpty() && driver != t)
        t += (t.isEmpty() ? QString() : QStringLiteral(" / ")) + driver;
    if (!e.nativeErrorCode().isEmpty())
        t += QStringLiteral(" (code ") + e.nativeErrorCode() + QLatin1Char(')');
    return t.isEmpty() ? QStringLiteral("(no error text)") : t;
}

}

// Walks the text once, tracking the open quote character, so a "?" inside a quoted string or
// backquoted name (or after a backslash within one) is copied unchanged. Each other "?" takes the
// next parameter in order, and any "?" beyond the parameter count stays as it is. The password
// check looks at the output built so far. Example: "name = ? AND pwd = ?" with ("ana", "x") gives
// "name = 'ana' AND pwd = '***'".
QString statementText(const QString &sql, const QVariantList &params)
{
    QString out;
    int next = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == '\\' && i + 1 < sql.size())
                out += sql[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
            out += c;
        } else if (c == '?' && next < params.size()) {
            out += passwordMarker(out) ? QStringLiteral("'***'") : readable(params[next]);
            ++next;
        } else {
            out += c;
        }
    }
    // Only the statement's own line breaks remain here, since readable already escaped those
    // inside values.
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (out.size() > kMaxStatement)
        out = out.left(kMaxStatement) + QStringLiteral(" ... (cut)");
    return out;
}

void statementFailed(const QString &sql, const QVariantList &params, const QSqlError &error, qint64 elapsedMs,
                     bool retryable)
{
    const QString text = QStringLiteral("statement failed after %1 ms%2\nstatement: %3\nserver said: %4")
                             .arg(QString::number(elapsedMs),
                                  retryable ? QStringLiteral(" (to be tried again)") : QString(),
                                  statementText(sql, params), errorText(error));
    // The suffix and the lower level mark failures the caller will run again; elapsedMs is how
    // long the statement took before failing.
    if (retryable)
        qCInfo(velmoraDatabaseLog).noquote() << text;
    else
        qCWarning(velmoraDatabaseLog).noquote() << text;
}

void commitFailed(const QSqlDatabase &db, const QSqlError &error)
{
    qCWarning(velmoraDatabaseLog).noquote()
        << QStringLiteral("commit failed on %1\nserver said: %2").arg(db.connectionName(), errorText(error));
}

void connectionFailed(const QString &connectionName, const QString &settingsPath, const QString &server,
                      const QString &port, const QString &database, const QString &user, const QString &why)
{
    // An empty server or port is written as (none) and a blank reason as (no error text); no
    // password is passed in to be written.
    qCWarning(velmoraDatabaseLog).noquote()
        << QStringLiteral("connection %1 could not be made\nserver: %2 port: %3 database: %4 account: %5\n"
                          "settings file: %6\nwhy: %7")
               .arg(connectionName, server.isEmpty() ? QStringLiteral("(none)") : server,
                    port.isEmpty() ? QStringLiteral("(none)") : port, database, user, settingsPath,
                    why.trimmed().isEmpty() ? QStringLiteral("(no error text)") : why.trimmed());
}

void messageShown(const char *kind, const QString &title, const QString &text)
{
    qCInfo(velmoraMessageLog).noquote() << QStringLiteral("shown to the clerk (%1, \"%2\"): %3")
                                               .arg(QString::fromLatin1(kind), title, text);
}

}

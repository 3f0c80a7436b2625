#include "data/sql.h"
#include "data/connection.h"
#include "data/faultlog.h"
#include <QHash>
#include <atomic>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

QVariant SqlRows::value(int row, const QString &column) const
{
    if (row < 0 || row >= records.size())
        return QVariant();
    const QSqlRecord &r = records[row];
    const int i = r.indexOf(column);
    if (i >= 0)
        return r.value(i);
    // QSqlRecord already ignores case; this covers drivers that report qualified names.
    for (int c = 0; c < r.count(); ++c) {
        if (r.fieldName(c).compare(column, Qt::CaseInsensitive) == 0
            || r.fieldName(c).section('.', -1).compare(column, Qt::CaseInsensitive) == 0)
            return r.value(c);
    }
    return QVariant();
}

QString SqlRows::text(int row, const QString &column) const
{
    const QVariant v = value(row, column);
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString();
}

namespace Sql {
namespace {

thread_local QSqlError tlsLastError;
thread_local qint64 tlsRetries = 0;
// The connections (by name) that have a transaction of Sql::transaction open on this thread.

// How long one transaction may keep being run again after a deadlock, a lock wait or a lost
// race before the failure is reported: about a second in all for the clerk's click, counted from
// the first attempt (the statements' own time included).
constexpr qint64 kRetryBudgetMs = 900;

// Places each value at its "?" marker as a literal the server can only read as a value:
// text becomes a hexadecimal utf8mb4 literal, numbers their digits, a null value NULL.
// (MariaDB Connector/ODBC mis-reads the length of wide-character parameters that Qt's ODBC
// driver binds, storing trailing NULs; binding here keeps the values exact and still never
// lets a value change the statement.)
QString literal(const QVariant &v)
{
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
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', 6);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    const QByteArray utf8 = v.toString().toUtf8();
    return QStringLiteral("_utf8mb4 X'") + QString::fromLatin1(utf8.toHex().toUpper()) + QStringLiteral("'");
}

}

QString likeAnywhere(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString bindInline(const QString &sql, const QVariantList &params)
{
    QString out;
    out.reserve(sql.size() + 32 * params.size());
    int next = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == '\\' && i + 1 < sql.size()) {
                out += sql[++i];
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
            out += c;
        } else if (c == '?' && next < params.size()) {
            out += literal(params[next++]);
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The error says the connection is gone (rather than the server refusing the statement). Codes
// are looked for in the error's code alone: its text can hold any number (a duplicate key's value).
bool saysConnectionGone(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    for (const char *c : {"2013", "2006", "5014", "08S01"}) {
        if (code.contains(QLatin1String(c)))
            return true;
    }
    const QString t = e.text();
    for (const char *w : {"Lost connection", "gone away", "Broken pipe", "Connection not open", "not connected",
                          "Communication link failure"}) {
        if (t.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The server stopped answering mid-statement (the read time-out ran out) rather than refusing it.
bool lostInTime(const QSqlError &e, qint64 ms)
{
    return ms >= 500 && (saysConnectionGone(e) || e.text().contains(QLatin1String("timeout"), Qt::CaseInsensitive));
}

// The connection was found gone as the statement was sent (the server restarted or dropped it,
// the connection was killed, or an earlier statement gave it up): the driver says so at once, or
// says nothing at all when the connection was given up before.
bool lostAtOnce(const QSqlError &e, qint64 ms)
{
    return ms < 500 && (!e.isValid() || e.text().trimmed().isEmpty() || saysConnectionGone(e));
}

// A statement that only reads: sent again on a new connection it gives what it would have given.
bool onlyReads(const QString &sql)
{
    const QString head = sql.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("SELECT")) || head.startsWith(QLatin1String("SHOW"));
}

// A transaction in progress on a connection of this thread. It is begun by text statements sent
// with the first statement of its body that needs it (SET autocommit = 0, rather than the
// driver's own call, which would cost a round trip of its own) and ended by COMMIT sent with the
// body's last batch or after the body; autocommit stays off in between, so that statements that
// follow a transaction the server cut short never commit on their own (see the marker below).
struct OpenTransaction {
    QString name;
    bool deferReads = false;       // plain reads before the first write run before the begin
    bool marked = false;           // a cluster node: the marker goes in with the begin
    bool begun = false;            // the begin has been sent
    bool ended = false;            // a batch of the body committed it
    bool commitUncertain = false;  // a COMMIT was sent and refused, or got no answer
    int depth = 1;                 // transactions joined into this one (only the outermost commits)
    int answered = 0;              // statements of this attempt the server has answered
};

thread_local QList<OpenTransaction> openTransactions;

OpenTransaction *openOn(const QSqlDatabase &db)
{
    for (OpenTransaction &o : openTransactions) {
        if (o.name == db.connectionName())
            return &o;
    }
    return nullptr;
}

bool runStatement(QSqlDatabase db, QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    const QString text = params.isEmpty() ? sql : bindInline(sql, params);
    // Each statement is sent as it stands, values as literals, in one round trip: the driver sends
    // its prepare and execute together and waits once.
    for (int attempt = 1;; ++attempt) {
        QElapsedTimer t;
        t.start();
        if (q.exec(text)) {
            Connection::noteAnswered(q.driver());
            if (OpenTransaction *o = openOn(db))
                ++o->answered;
            return true;
        }
        tlsLastError = q.lastError();
        const qint64 ms = t.elapsed();
        if (tlsLastError.isValid() && lostInTime(tlsLastError, ms)) {
            Connection::noteServerSilent(q.driver());
            return false;
        }
        const bool lost = lostAtOnce(tlsLastError, ms);
        if (!tlsLastError.isValid() || tlsLastError.text().trimmed().isEmpty())
            tlsLastError = QSqlError(QStringLiteral("Lost connection to the database: the driver had given the connection up"),
                                     QString(), QSqlError::ConnectionError);
        if (!lost || openOn(db))
            return false;   // inside a transaction, the transaction decides (runTransaction)
        // A kept connection is used without asking the server first (Connection), so the first
        // statement after the server dropped it finds out: the connection is made anew, and a
        // statement that only reads, outside a transaction, is sent once more on the new one.
        // A write is never sent twice (it may have been done); its failure is reported.
        const bool again = attempt == 1 && onlyReads(sql);
        if (!Connection::statementLost(q.driver()) || !again)
            return false;
        q = QSqlQuery(db);
        q.setForwardOnly(true);
    }
}

// Every statement of the program runs here; a failure's detail goes to the log.
bool run(QSqlDatabase db, QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    QElapsedTimer t;
    t.start();
    const bool ok = runStatement(db, q, sql, params);
    if (!ok)
        FaultLog::statementFailed(sql, params, tlsLastError, t.elapsed(), isRetryable(tlsLastError));
    return ok;
}

QString describe(const QSqlError &e)
{
    QString t = e.text().trimmed();
    return t.isEmpty() ? QStringLiteral("database error") : t;
}

// The connector's option flag for several statements in one call; the last OPTION of the
// connection string is the one it uses.
constexpr qint64 kMultiStatements = 67108864;

bool isGaleraNode(QSqlDatabase db);

bool severalPerCall(const QSqlDatabase &db)
{
    static const QRegularExpression option(QStringLiteral("(?:^|;)\\s*OPTIONS?\\s*=\\s*(\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    qint64 flags = 0;
    auto it = option.globalMatch(db.databaseName());
    while (it.hasNext())
        flags = it.next().captured(1).toLongLong();
    // Not on a cluster node: there a call of several statements was seen to answer a save as
    // committed whose transaction the cluster had aborted (the load tool on three nodes: 3 to 5 of
    // about 1,000 new stays told stored were missing, in each of three runs; none with one
    // statement per call). Each statement then goes on its own, its error seen before the next.
    return (flags & kMultiStatements) != 0 && !isGaleraNode(db);
}

// The connection failed under a statement (rather than the server refusing it). Not the error's
// type: Qt's ODBC driver reports any failure of a later statement of a call as a connection error.
bool connectionLost(const QSqlError &e) { return saysConnectionGone(e); }

struct Sent {
    bool ok = true;
    int failedAt = -1;
    QSqlError error;
    QVector<qint64> affected;
};

// Sends the statements in one call where the connection allows it (the connector then passes the
// text to the server as it is: none of them may return rows), else one after another; stops at the
// first that fails.
Sent sendAll(QSqlDatabase db, const QList<Statement> &list)
{
    Sent out;
    QElapsedTimer t;
    t.start();
    auto fail = [&](int at, const QSqlError &e) {
        out.ok = false;
        out.failedAt = at;
        // The driver says nothing at all about a connection it has given up.
        out.error = e.isValid() && !e.text().trimmed().isEmpty()
            ? e : QSqlError(QStringLiteral("Lost connection to the database: the driver had given the connection up"),
                            QString(), QSqlError::ConnectionError);
        if (lostInTime(out.error, t.elapsed()))
            Connection::noteServerSilent(db.driver());
        // A check that stops a batch is the work's own refusal (the room was taken meanwhile, the
        // stay moved on), told to the clerk by the caller: no fault for the log.
        if (!list.value(at).sql.startsWith(QLatin1String("SET @velmora_check")))
            FaultLog::statementFailed(list.value(at).sql, list.value(at).params, out.error, t.elapsed(),
                                      isRetryable(out.error));
    };
    if (list.isEmpty())
        return out;
    if (!db.isValid() || !db.isOpen()) {
        fail(0, QSqlError(QStringLiteral("not connected"), QString(), QSqlError::ConnectionError));
        return out;
    }
    if (list.size() == 1 || !severalPerCall(db)) {
        for (int i = 0; i < list.size(); ++i) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            const Statement &st = list[i];
            if (!q.exec(st.params.isEmpty() ? st.sql : bindInline(st.sql, st.params))) {
                fail(i, q.lastError());
                return out;
            }
            out.affected << q.numRowsAffected();
        }
        return out;
    }
    QStringList texts;
    for (const Statement &st : list)
        texts << (st.params.isEmpty() ? st.sql : bindInline(st.sql, st.params));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(texts.join(QStringLiteral(";\n")))) {
        fail(0, q.lastError());
        return out;
    }
    out.affected << q.numRowsAffected();
    for (int i = 1; i < list.size(); ++i) {
        if (!q.nextResult()) {
            fail(i, q.lastError());
            return out;
        }
        out.affected << q.numRowsAffected();
    }
    return out;
}

Sent send(QSqlDatabase db, const QList<Statement> &list)
{
    const Sent sent = sendAll(db, list);
    if (OpenTransaction *o = openOn(db); o && (sent.ok || sent.failedAt > 0))
        ++o->answered;
    return sent;
}

QList<Statement> beginning(bool marked)
{
    QList<Statement> list;
    if (marked)
        list << Statement{QStringLiteral(
            "CREATE TEMPORARY TABLE IF NOT EXISTS velmora_tx_marker (n INT NOT NULL) ENGINE=InnoDB"), {}};
    list << Statement{QStringLiteral("SET autocommit = 0"), {}};
    if (marked)
        list << Statement{QStringLiteral("INSERT INTO velmora_tx_marker VALUES (1)"), {}};
    return list;
}

// Sends the begin of the transaction open on db ahead of a read that belongs inside it; false
// when it failed (the error is the thread's last).
bool beginBeforeRead(QSqlDatabase db)
{
    OpenTransaction *o = openOn(db);
    if (!o || o->begun || o->ended || o->deferReads)
        return true;
    o->begun = true;
    const Sent s = send(db, beginning(o->marked));
    if (!s.ok)
        tlsLastError = s.error;
    return s.ok;
}

}

SqlRows select(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    SqlRows rows;
    if (!db.isValid() || !db.isOpen()) {
        tlsLastError = QSqlError(QStringLiteral("not connected"), QString(), QSqlError::ConnectionError);
        rows.error = QStringLiteral("not connected");
        return rows;
    }
    if (!beginBeforeRead(db)) {
        rows.error = describe(tlsLastError);
        return rows;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(db, q, sql, params)) {
        rows.error = describe(tlsLastError);
        return rows;
    }
    while (q.next())
        rows.records.append(q.record());
    rows.ok = true;
    return rows;
}

Result exec(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    Result r;
    if (!db.isValid() || !db.isOpen()) {
        tlsLastError = QSqlError(QStringLiteral("not connected"), QString(), QSqlError::ConnectionError);
        r.error = QStringLiteral("not connected");
        return r;
    }
    if (const OpenTransaction *o = openOn(db); o && (!o->begun || o->ended)) {
        // The transaction's first write carries its begin (and a write after its commit is refused).
        const BatchResult b = batch(db, {Statement{sql, params}});
        r.ok = b.ok;
        r.error = b.error;
        r.rowsAffected = b.ok ? b.rowsAffected.value(0) : 0;
        return r;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(db, q, sql, params)) {
        r.error = describe(tlsLastError);
        return r;
    }
    r.ok = true;
    r.rowsAffected = q.numRowsAffected();
    return r;
}

QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    SqlRows rows = select(db, sql, params);
    if (!rows.ok || rows.isEmpty() || rows.records[0].count() == 0)
        return QVariant();
    return rows.records[0].value(0);
}

qint64 count(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    SqlRows rows = select(db, sql, params);
    if (!rows.ok)
        return -1;
    if (rows.isEmpty() || rows.records[0].count() == 0)
        return 0;
    return rows.records[0].value(0).toLongLong();
}

QSqlError lastError() { return tlsLastError; }

qint64 retriesOnThisThread() { return tlsRetries; }

bool isBusy(const QString &t)
{
    return t.contains(QLatin1String("Lock wait timeout"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("max_statement_time"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("Deadlock"), Qt::CaseInsensitive);
}

QString plainReason(const QString &t)
{
    if (isBusy(t) || t.contains(QLatin1String("1213")) || t.contains(QLatin1String("1205")))
        return QStringLiteral("another workstation is working on the same stay or rooms right now; please try again "
                              "in a moment.");
    if (t.contains(QLatin1String("not connected")) || t.contains(QLatin1String("Lost connection"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("gone away"), Qt::CaseInsensitive) || t.contains(QLatin1String("Connection not open"))
        || t.contains(QLatin1String("2013")) || t.contains(QLatin1String("2006")) || t.contains(QLatin1String("2002"))
        || t.contains(QLatin1String("WSREP"), Qt::CaseInsensitive))
        return QStringLiteral("the connection to the database was lost; please try again.");
    return QStringLiteral("the database refused it; please try again, and call for help if it happens again.");
}

bool isDuplicateKey(const QSqlError &e)
{
    const QString t = e.text() + ' ' + e.nativeErrorCode();
    return t.contains(QLatin1String("1062")) || t.contains(QLatin1String("Duplicate entry"), Qt::CaseInsensitive);
}

bool isRetryable(const QSqlError &e)
{
    const QString t = e.text() + ' ' + e.nativeErrorCode();
    return isDuplicateKey(e) || t.contains(QLatin1String("1213")) || t.contains(QLatin1String("1205"))
        || t.contains(QLatin1String("Deadlock"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("Lock wait timeout"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("40001"))
        // An INSERT ... SELECT that lost a deadlock while it waited for the table's
        // auto-increment lock reports the deadlock so.
        || t.contains(QLatin1String("1467")) || t.contains(QLatin1String("Failed to read auto-increment value"), Qt::CaseInsensitive)
        // A statement the server stopped at the window's time limit (a long wait for a row).
        || t.contains(QLatin1String("1969")) || t.contains(QLatin1String("max_statement_time"), Qt::CaseInsensitive);
}

namespace {
const char kUnconfirmedCommit[] = "the database did not confirm the commit: ";

// A node of a multi-primary cluster (Galera) may abort a transaction whenever a write committed
// on another node conflicts with it. The abort is meant to reach the client as a deadlock error
// on its next statement, but under load it was seen to get lost (most likely when the next thing
// the driver sends is a command the server does not answer, such as closing a prepared
// statement): the work done so far is rolled back and the statements that follow run in a new
// transaction, which then commits as if it were the whole. On such a server every transaction
// carries a marker row in a temporary table of the session: taken out again just before the commit,
// in the same call as the COMMIT, it proves the transaction is still the one that began; when it is
// gone, a check stops the call before its COMMIT.
std::atomic<bool> markAlways{false};

bool isClusterNode(QSqlDatabase db)
{
    return markAlways || isGaleraNode(db);
}

bool isGaleraNode(QSqlDatabase db)
{
    thread_local QHash<QString, bool> known;
    const QString key = db.connectionName() + QLatin1Char('\n') + db.databaseName();
    auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    QSqlQuery q(db);
    const bool cluster = q.exec(QStringLiteral("SELECT @@wsrep_on")) && q.next() && q.value(0).toInt() == 1;
    if (q.lastError().type() == QSqlError::ConnectionError)
        return false;   // not known yet: asked again on the next transaction
    known.insert(key, cluster);
    return cluster;
}

// The statements that end a transaction: on a cluster node the marker is taken out again, and
// the batch stops before the COMMIT when it was not there (the check's index says so).
QList<Statement> ending(bool marked, int *markerCheck)
{
    QList<Statement> list;
    *markerCheck = -1;
    if (marked) {
        list << Statement{QStringLiteral("DELETE FROM velmora_tx_marker"), {}};
        *markerCheck = list.size();
        list << check(QStringLiteral("ROW_COUNT() = 1"));
    }
    list << Statement{QStringLiteral("COMMIT"), {}} << Statement{QStringLiteral("SET autocommit = 1"), {}};
    return list;
}

QSqlError markerLost()
{
    // Reported like the deadlock it is, so the whole transaction is run again.
    return QSqlError(QStringLiteral("Deadlock: the cluster aborted the transaction"), QStringLiteral("1213"),
                     QSqlError::TransactionError);
}
}

// The server parses a table's triggers when it opens the table anew. A statement interrupted at
// that moment (a cluster node aborting it for a conflicting write from another node, a statement
// time limit, KILL) leaves the table in the server's table cache with its triggers marked
// unparseable, and from then on every statement on that table fails on that server ("Trigger ...
// has an error in its body: ... syntax ... near <wherever the parse was cut>") although the
// triggers are sound, until the table leaves the cache. Seen on the cluster under load, and made
// at will on one server by interrupting statements that open the table.
static bool isTriggerCacheFault(const QSqlError &e)
{
    return e.text().contains(QLatin1String("has an error in its body"), Qt::CaseInsensitive);
}

// Takes the tables that have triggers out of this server's table cache, so that the next
// statement parses their triggers afresh. REPAIR of an InnoDB table does nothing to its data
// (the engine has nothing to repair) but closes the table; LOCAL keeps it to this node.
static void clearTriggerCache(QSqlDatabase db)
{
    // The tables db/schema.sql gives triggers, and any other the account may see triggers on (an
    // account without the TRIGGER right sees none in information_schema).
    QStringList names = {QStringLiteral("`booked_info`"), QStringLiteral("`booked_details`"),
                         QStringLiteral("`customerinfo`"), QStringLiteral("`roomdetails`")};
    QSqlQuery tables(db);
    if (tables.exec(QStringLiteral("SELECT DISTINCT EVENT_OBJECT_TABLE FROM information_schema.TRIGGERS "
                                   "WHERE TRIGGER_SCHEMA = DATABASE()"))) {
        while (tables.next()) {
            const QString name = QLatin1Char('`') + tables.value(0).toString().replace(QLatin1Char('`'), QStringLiteral("``"))
                + QLatin1Char('`');
            if (!names.contains(name))
                names << name;
        }
    }
    tables.finish();
    // On a connection of its own: the statement's report (a result set) would leave the
    // transaction's connection unable to take the next command.
    bool repaired = false;
    {
        QSqlDatabase own = QSqlDatabase::cloneDatabase(db, db.connectionName() + QStringLiteral("_reload"));
        if (own.open()) {
            QSqlQuery repair(own);
            repaired = repair.exec(QStringLiteral("REPAIR LOCAL TABLE ") + names.join(QStringLiteral(", ")));
            while (repaired && repair.next()) {
            }
        }
        own.close();
    }
    QSqlDatabase::removeDatabase(db.connectionName() + QStringLiteral("_reload"));
    if (repaired)
        qWarning("database: the triggers of %s were found unparseable in the server's cache and were reloaded",
                 qPrintable(names.join(QStringLiteral(", "))));
}

void markEveryTransaction(bool on) { markAlways = on; }

bool inTransaction(QSqlDatabase db) { return openOn(db) != nullptr; }

bool isUnconfirmedCommit(const QString &errorText) { return errorText.startsWith(QLatin1String(kUnconfirmedCommit)); }

Statement check(const QString &condition, const QVariantList &params)
{
    // A scalar subquery of two rows is an error the server raises only when it is evaluated: in
    // the branch of IF that the condition does not take.
    return Statement{QStringLiteral("SET @velmora_check = IF((") + condition
                         + QStringLiteral("), 1, (SELECT 1 UNION ALL SELECT 2))"), params};
}

BatchResult batch(QSqlDatabase db, const QList<Statement> &statements, Ending end)
{
    BatchResult r;
    OpenTransaction *o = openOn(db);
    if (o && o->ended) {
        qWarning("database: a write after its transaction was committed was refused");
        tlsLastError = QSqlError(QStringLiteral("the transaction was already committed"), QString(),
                                 QSqlError::TransactionError);
        r.error = describe(tlsLastError);
        return r;
    }
    QList<Statement> all;
    int offset = 0;
    if (o && !o->begun) {
        all = beginning(o->marked);
        offset = all.size();
        o->begun = true;
    }
    all += statements;
    int markerCheck = -1;
    int commitAt = -1;
    if (o && end == Ending::Commit && o->depth == 1) {
        const int base = all.size();
        all += ending(o->marked, &markerCheck);
        if (markerCheck >= 0)
            markerCheck += base;
        commitAt = all.size() - 2;
    }
    const Sent sent = send(db, all);
    for (int i = offset; i < offset + statements.size() && i < sent.affected.size(); ++i)
        r.rowsAffected << sent.affected[i];
    if (sent.ok || (commitAt >= 0 && sent.failedAt > commitAt)) {
        if (!sent.ok) {
            // Committed; only switching autocommit back on failed. Tried once more, so that the
            // connection's next statements do not open a transaction nobody ends.
            QSqlQuery again(db);
            again.exec(QStringLiteral("SET autocommit = 1"));
        }
        if (commitAt >= 0)
            o->ended = true;
        r.ok = true;
        return r;
    }
    tlsLastError = sent.error;
    if (markerCheck >= 0 && sent.failedAt == markerCheck)
        tlsLastError = markerLost();
    else if (commitAt >= 0 && (sent.failedAt == commitAt || connectionLost(sent.error)))
        o->commitUncertain = true;   // the COMMIT was refused, or may have run unanswered
    r.failedAt = sent.failedAt - offset;
    r.error = describe(tlsLastError);
    return r;
}

namespace {

bool runTransaction(QSqlDatabase db, const std::function<bool()> &body, QString *error, int attempts, bool deferReads)
{
    // A transaction started inside another one on the same connection joins it: committing there
    // would commit the outer work half done. The outer one rolls back and retries as a whole.
    if (OpenTransaction *outer = openOn(db)) {
        tlsLastError = QSqlError();
        ++outer->depth;
        const bool ok = body();
        --openOn(db)->depth;
        if (!ok && error)
            *error = tlsLastError.isValid() ? describe(tlsLastError) : QStringLiteral("the change was refused");
        return ok;
    }
    const QString name = db.connectionName();
    openTransactions.append(OpenTransaction{name});
    struct Leave {
        QString name;
        ~Leave()
        {
            for (int i = 0; i < openTransactions.size(); ++i) {
                if (openTransactions[i].name == name) {
                    openTransactions.removeAt(i);
                    break;
                }
            }
        }
    } leave{name};
    QString reason;
    // Every retry is time the clerk waits: a deadlock or a conflict with another desk is run
    // again as a whole as often as the budget allows (a busy hotel can meet several in a row),
    // and past the budget the failure is reported instead. attempts only caps the count.
    QElapsedTimer spent;
    spent.start();
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (!db.isValid() || !db.isOpen()) {
            reason = QStringLiteral("not connected");
            break;
        }
        const bool marked = isClusterNode(db);
        *openOn(db) = OpenTransaction{name, deferReads, marked};
        QElapsedTimer attemptTime;
        attemptTime.start();
        tlsLastError = QSqlError();
        bool committing = false;
        if (body()) {
            const OpenTransaction &o = *openOn(db);
            if (o.ended || !o.begun)
                return true;   // committed by the body's last batch, or nothing was written
            if (batch(db, {}, Ending::Commit).ok)
                return true;
            committing = openOn(db)->commitUncertain;
        } else {
            committing = openOn(db)->commitUncertain;
        }
        const QSqlError failure = tlsLastError;
        if (attempt == 1 && !committing && openOn(db)->answered == 0
            && lostAtOnce(failure, attemptTime.elapsed())) {
            // The kept connection is used without asking the server first, so the first statement
            // after the server dropped it finds out. Nothing of the work reached the server: the
            // connection is made anew and the whole transaction run on it, once.
            if (Connection::statementLost(db.driver()))
                continue;
            reason = describe(failure);
            break;
        }
        if (openOn(db)->begun && !openOn(db)->ended)
            send(db, {Statement{QStringLiteral("ROLLBACK"), {}}, Statement{QStringLiteral("SET autocommit = 1"), {}}});
        reason = failure.isValid() ? describe(failure) : QStringLiteral("the change was refused");
        const bool triggerCache = failure.isValid() && isTriggerCacheFault(failure);
        if (triggerCache)
            clearTriggerCache(db);
        if (!failure.isValid() || !(isRetryable(failure) || triggerCache)) {
            // A refused commit (deadlock, conflict) is retried above; any other failure of the
            // commit itself leaves its outcome unknown, and the caller must not claim either way.
            if (committing)
                reason = QLatin1String(kUnconfirmedCommit) + reason;
            break;
        }
        // A short, growing pause lets the other workstation finish before we draw again; its
        // random part keeps desks that collided once from drawing in step again and again.
        const int pause = std::min(10 * attempt, 60) + int(QRandomGenerator::global()->bounded(std::min(10 * attempt, 60)));
        if (spent.elapsed() + pause > kRetryBudgetMs || attempt == attempts)
            break;
        ++tlsRetries;
        QThread::msleep(pause);
    }
    if (error)
        *error = reason;
    return false;
}

}

bool transaction(QSqlDatabase db, const std::function<bool()> &body, QString *error, int attempts)
{
    return runTransaction(db, body, error, attempts, false);
}

bool transactionFromFirstWrite(QSqlDatabase db, const std::function<bool()> &body, QString *error, int attempts)
{
    return runTransaction(db, body, error, attempts, true);
}

}

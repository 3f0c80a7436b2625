#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// The result of a SELECT: every row fetched, read by column name without regard to case.
class SqlRows {
public:
    bool ok = false;
    QString error;
    QVector<QSqlRecord> records;

    int size() const { return records.size(); }
    bool isEmpty() const { return records.isEmpty(); }
    QVariant value(int row, const QString &column) const;
    // The column as text; "" when the row or column is missing or NULL.
    QString text(int row, const QString &column) const;
    // Shorthands for the first row.
    QString text(const QString &column) const { return text(0, column); }
};

// Every statement of the program goes through here. Values are always bound with "?" markers;
// failures are returned, never thrown.
namespace Sql {

struct Result {
    bool ok = false;
    QString error;
    qint64 rowsAffected = 0;
};

SqlRows select(QSqlDatabase db, const QString &sql, const QVariantList &params = {});
Result exec(QSqlDatabase db, const QString &sql, const QVariantList &params = {});
// First column of the first row; an invalid QVariant when there is none or the query fails.
QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &params = {});
// A COUNT(*) statement's number; -1 when it fails.
qint64 count(QSqlDatabase db, const QString &sql, const QVariantList &params = {});

// The value of a "LIKE ?" marker that finds text anywhere in a column. The clerk's "%" and "_"
// stay wildcards, as the searches have always treated them; a backslash is the server's escape
// character in a pattern, so it is doubled to be searched for as typed (a name ending in one
// would otherwise never be found by its own text).
QString likeAnywhere(const QString &text);

// The statement text with each "?" marker replaced by its value as a safe literal.
QString bindInline(const QString &sql, const QVariantList &params);

// The error of the last statement that failed on this thread (cleared by none).
QSqlError lastError();
// Deadlock, lock wait time-out or a duplicate key: the work can be tried again from the start.
bool isRetryable(const QSqlError &error);
bool isDuplicateKey(const QSqlError &error);
// An error text saying the work waited too long on rows another connection holds (a lock wait
// time-out, a deadlock, or the statement time limit of the window's connections).
bool isBusy(const QString &errorText);
// What a failure means to the clerk, in one plain sentence without the server's or driver's
// words (those go to the program's log): "another workstation is working on the same rows right
// now ...", "the connection to the database was lost ...", or that the database refused it;
// the message around it says what did not happen.
QString plainReason(const QString &errorText);

// One statement of a batch: its text with "?" markers, and the values for them.
struct Statement {
    QString sql;
    QVariantList params;
};

// What a batch did.
struct BatchResult {
    bool ok = false;
    QString error;
    int failedAt = -1;              // the index of the statement that failed
    QVector<qint64> rowsAffected;   // of each statement of the list that ran, in order
};

// How a batch inside Sql::transaction ends: as part of the transaction, or by committing it (the
// marker check of a cluster node and the COMMIT sent with the batch's statements).
enum class Ending { InTransaction, Commit };

// Sends statements that return no rows (INSERT, UPDATE, DELETE, SET) together: in one call to the
// server where the connection allows several statements per call, otherwise one after another.
// They run in order; the first that fails stops the rest. Inside Sql::transaction they are part of
// its transaction; with Ending::Commit the batch also commits it, and the body then writes nothing
// more (a failure of the batch leaves the transaction to be rolled back and run again as usual).
BatchResult batch(QSqlDatabase db, const QList<Statement> &statements, Ending ending = Ending::InTransaction);
// A statement of a batch that fails, and so stops the batch there, unless condition (an SQL
// expression; "?" markers take params) holds when it runs. The caller knows by failedAt which
// condition did not hold.
Statement check(const QString &condition, const QVariantList &params = {});

// Runs body in one transaction. body returns false on failure; the transaction is then rolled
// back, and the whole body run again when the failure was retryable (a deadlock, a cluster's
// conflict, a lock wait, a lost race for a number), as often as fits in about a second in all
// (and at most attempts times), so a busy database is reported rather than freezing the window.
// On final failure *error receives the reason. Called inside another transaction on the same
// connection, body simply runs as part of that one.
bool transaction(QSqlDatabase db, const std::function<bool()> &body, QString *error = nullptr,
                 int attempts = 50);
// Sql::transaction for a body whose reads before its first write are plain reads (no FOR UPDATE or
// LOCK IN SHARE MODE): those run before the transaction begins, and the transaction begins with
// the first write, sent with it. A plain first read of a transaction sees what is committed when it
// runs either way, so this changes nothing but the round trip that beginning alone would cost.
bool transactionFromFirstWrite(QSqlDatabase db, const std::function<bool()> &body, QString *error = nullptr,
                               int attempts = 50);
// Whether a transaction of Sql::transaction is open on this connection on this thread (work that
// an event may start in the middle of a save, such as a timer's, must wait for it to end).
bool inTransaction(QSqlDatabase db);
// Transactions on a cluster node carry a marker that proves, at commit, that no silent abort cut
// them in two (see sql.cpp). Cluster nodes are found by themselves; this turns the marker on for
// every server too (a test can then cut a transaction on a single server).
void markEveryTransaction(bool on);
// An error text of a transaction whose work was done but whose commit got no answer (the server
// or the network went away at that moment): it may have been stored or not.
bool isUnconfirmedCommit(const QString &errorText);

// How many times transactions on this thread have been rolled back and run again so far
// (load figures read it before and after an operation).
qint64 retriesOnThisThread();

}

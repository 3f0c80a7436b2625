#pragma once
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

// The technical side of a failure, for whoever looks into it later: the statement, the server's
// own words, the server and settings file a connection tried. The clerk is never shown any of
// this (they read one plain sentence); it is said on the logging categories below, which the
// program's log file takes (app/messagelog.h). No password is ever written: values bound into a
// password (MD5(?), "password = ?") are masked, and the connection string is never logged.
Q_DECLARE_LOGGING_CATEGORY(velmoraDatabaseLog)   // "velmora.database"
Q_DECLARE_LOGGING_CATEGORY(velmoraMessageLog)    // "velmora.message": what the clerk was shown

namespace FaultLog {

// The statement as it ran, each "?" replaced by its value in readable form, except values that
// are passwords, written as '***'.
QString statementText(const QString &sql, const QVariantList &params);

// A statement the server refused or did not answer. retryable failures (a deadlock, a lost race
// that the transaction runs again) are logged as information, the rest as warnings.
void statementFailed(const QString &sql, const QVariantList &params, const QSqlError &error,
                     qint64 elapsedMs, bool retryable);
// A commit that failed after its statements had run.
void commitFailed(const QSqlDatabase &db, const QSqlError &error);
// A connection that could not be made: the server and port, database and account it tried and
// the settings file they came from, never the password.
void connectionFailed(const QString &connectionName, const QString &settingsPath, const QString &server,
                      const QString &port, const QString &database, const QString &user, const QString &why);
// A message box the clerk was shown (kind as a word: "information", "critical" ...).
void messageShown(const char *kind, const QString &title, const QString &text);

}

#pragma once
#include <QSqlDatabase>
#include <QString>
class QSqlDriver;

// The two database connections every screen uses.
//  connection 1: look-ups and drop-down lists; the single-instance guard runs before each re-open.
//  connection 2: writes, the login, counts and the paged lists.
// Re-opening re-reads My.ini; when the settings are unchanged and the physical connection is
// still there it is reused, otherwise a new one is made. A connection that answered a statement
// in the last half minute is reused without asking the server; one idle for longer is asked
// first; one a statement found gone is made anew. A failure shows
// failureMessage() (title "Informasi") and leaves the connection closed; its detail goes to the log.
namespace Connection {

QString settingsPath();
// The message of a connection that could not be made: "Tidak ada koneksi ke database..!", then
// which server and port it tried and the settings file it read them from (never the password),
// that nothing was read or stored, and what to do.
QString failureMessage();
// "DRIVER={MySQL ODBC 3.51 Driver};SERVER=...;DATABASE=...;UID=...;PWD=...;PORT=...;OPTION=3"
QString connectionString();

// One copy per desk and user (data/instanceguard.h): a second copy is told so and ends.
void EnsureSingleInstance();
// The guard is on in the real program only (main() switches it on); tests run many copies.
void setSingleInstanceGuardEnabled(bool enabled);

bool OpenConnection1();
bool OpenConnection2();

QSqlDatabase db1();
QSqlDatabase db2();
bool isOpen1();
bool isOpen2();

// Opens an extra, independent connection with the same settings (another workstation in tests,
// a benchmark), or with the given connection string. An open one is kept while it answers and made
// anew when the server has dropped it. Returns an invalid database when it can not be opened; no
// message is shown.
QSqlDatabase openSeparate(const QString &connectionName, const QString &connectionString = QString());

// A statement on the window's thread waited out its time: the server is hung or out of reach, and
// the rest of the current action does not wait for it again.
void noteServerSilent(const QSqlDriver *driver);

// Connection 2 as the lists read it: one never opened (or dropped by closeAll) is not opened from
// here (false, nothing shown), but a kept one is re-opened as OpenConnection2 does.
bool ReopenConnection2();

// A statement on one of the window's connections was answered (the connection is known to be
// there: the next re-open need not ask).
void noteAnswered(const QSqlDriver *driver);
// A statement on one of the window's connections found it gone at once (the server restarted,
// the connection was killed): it is made anew now, as a re-open would, with the same message
// when that fails. True when it was made anew (the statement may be sent again); false for any
// other connection.
bool statementLost(const QSqlDriver *driver);

// Drops both connections (tests switch databases between suites).
void closeAll();

}

#include "data/connection.h"
#include "data/dialogs.h"
#include "data/faultlog.h"
#include "data/instanceguard.h"
#include "data/programfolder.h"
#include "data/settings.h"
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cstdlib>

namespace Connection {
namespace {

const char *kName1 = "velmora_connection1";
const char *kName2 = "velmora_connection2";

struct State {
    QString string1;
    QString string2;
    bool guardEnabled = false;
};

State &state()
{
    static State s;
    return s;
}

// Every connection of the program waits a bounded time for the server, so that a server that is
// down, hung (it accepts connections but never answers) or cut off by the network costs the clerk
// about a second and a message, never a frozen window. The window's two connections give up after
// a second; extra connections (other threads, tools) are more patient but still bounded.
// The driver counts these in whole seconds.
// The OPTION given last is the one the driver uses: the settings' flags (3) and several statements
// per call (67108864), so that a save's writes reach the server in one round trip (Sql::batch).
const char *kWindowTimeouts = ";CONN_TIMEOUT=1;READ_TIMEOUT=1;WRITE_TIMEOUT=1;OPTION=67108867";
const char *kWorkerTimeouts = ";CONN_TIMEOUT=5;READ_TIMEOUT=10;WRITE_TIMEOUT=10;OPTION=67108867";
// A live server answers every statement of the window's connections in under the read time-out:
// a statement (or a wait for a row another workstation holds) that runs longer is stopped by the
// server itself with an error, so only a server that is really gone runs into the time-out.
// Whatever the server's own setting, this program's sessions refuse a value that does not fit its
// column instead of storing it cut (a server that is not strict cuts text with only a warning;
// the screens check lengths first and say which field is too long, this is the last guard), and
// keep the backslash as the escape character of a search pattern (Sql::likeAnywhere relies on
// it). Only this program's own sessions are changed; other programs sharing the server keep theirs.
// Each session is set up by one statement: every statement is a round trip to the server.
const char *kSessionMode =
    "sql_mode = CONCAT(REPLACE(@@SESSION.sql_mode, 'NO_BACKSLASH_ESCAPES', ''), ',STRICT_TRANS_TABLES')";
const QString kWindowSession =
    QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1, max_statement_time = 0.9, ") + QLatin1String(kSessionMode);
const QString kWorkerSession = QStringLiteral("SET SESSION innodb_lock_wait_timeout = 5, ") + QLatin1String(kSessionMode);
// A check of a kept connection that took this long met a server that does not answer.
constexpr qint64 kSilentMs = 500;
// A kept connection that answered a statement this recently is taken as it is, without asking the
// server first: across the hotel's network every question costs a round trip, and a connection
// that has just answered is all but certainly still there. Should it have gone meanwhile (the
// server restarted, the connection was killed), the statement that meets it finds out at once
// and the connection is made anew then (see statementLost). One idle for longer is asked first.
constexpr qint64 kTrustedIdleMs = 30000;

// What is known of each of the window's two connections between statements.
struct Kept {
    const QSqlDriver *driver = nullptr;   // identifies the connection a statement ran on
    QElapsedTimer lastAnswer;             // the last statement it answered
    bool lost = true;                     // a statement found it gone: make it anew, ask nothing
};

Kept &kept(const char *name)
{
    static Kept one, two;
    return qstrcmp(name, kName1) == 0 ? one : two;
}

const char *nameOf(const QSqlDriver *driver)
{
    if (!driver)
        return nullptr;
    if (kept(kName1).driver == driver)
        return kName1;
    if (kept(kName2).driver == driver)
        return kName2;
    return nullptr;
}

bool onWindowThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What the current action of the window has learnt about the server. One click runs many
// statements, each asking for its connection: once the server was found gone in this action the
// rest fail at once and silently (the clerk has been told once). Cleared when control returns to
// the event loop, so the next action tries again by itself.
struct ActionState {
    bool serverGone = false;
    bool resetQueued = false;
    QElapsedTimer since;   // an action never lasts 2 s: older news is stale even without an event loop
    QString where;         // the settings it was found gone with (other settings are tried afresh)
    bool gone(const QString &conn) const { return serverGone && conn == where && since.elapsed() < 2000; }
};

ActionState &action()
{
    static ActionState a;
    return a;
}

// passes: messages still to be shown in this action (the one telling the clerk about it).
void markServerGone(int passes)
{
    Dialogs::quietForThisAction(passes);
    ActionState &a = action();
    a.serverGone = true;
    a.where = connectionString();
    a.since.start();
    if (!a.resetQueued && QCoreApplication::instance()) {
        a.resetQueued = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            action().serverGone = false;
            action().resetQueued = false;
        });
    }
}

// True when the kept connection still answers; *silent when it did not answer in time (the
// server is hung or out of reach: connecting again now would only wait as long once more).
bool answers(QSqlDatabase db, bool *silent)
{
    *silent = false;
    if (!db.isValid() || !db.isOpen())
        return false;
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT 1")))
        return true;
    *silent = t.elapsed() >= kSilentMs;
    return false;
}

QString setting(const char *key)
{
    return ReadSettingValue(settingsPath(), QStringLiteral("Konfig"), QString::fromLatin1(key));
}

// The server and settings the connection tried, for whoever looks into it (never the password).
void logConnectionFailure(const char *name, const QString &why)
{
    FaultLog::connectionFailed(QLatin1String(name), settingsPath(), setting("SERVER"), setting("PORT"),
                               setting("DATABASE"), setting("USER"), why);
}

bool openNamed(const char *name, QString &lastString, bool showFailure)
{
    const QString conn = connectionString();
    if (action().gone(conn)) {
        // Already found gone during this action (and the clerk told): fail at once.
        if (QSqlDatabase::contains(QLatin1String(name)))
            QSqlDatabase::database(QLatin1String(name), false).close();
        return false;
    }
    bool silent = false;
    Kept &k = kept(name);
    if (QSqlDatabase::contains(QLatin1String(name))) {
        QSqlDatabase existing = QSqlDatabase::database(QLatin1String(name), false);
        const bool same = conn == lastString && existing.isOpen() && !k.lost;
        if (same && k.lastAnswer.isValid() && k.lastAnswer.elapsed() < kTrustedIdleMs)
            return true;
        if (same && answers(existing, &silent)) {
            k.lastAnswer.start();
            return true;
        }
        existing.close();
    }
    if (!silent) {
        QSqlDatabase db = QSqlDatabase::contains(QLatin1String(name))
            ? QSqlDatabase::database(QLatin1String(name), false)
            : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(name));
        db.setDatabaseName(conn + QLatin1String(kWindowTimeouts));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=1"));
        lastString = conn;
        k.driver = db.driver();
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(kWindowSession)) {
                k.lost = false;
                k.lastAnswer.start();
                return true;
            }
            logConnectionFailure(name, q.lastError().text());
            db.close();
        } else {
            logConnectionFailure(name, db.lastError().text());
        }
    } else {
        logConnectionFailure(name, QStringLiteral("the kept connection did not answer in time"));
    }
    k.lost = true;
    markServerGone(showFailure ? 1 : 0);
    if (showFailure)
        Dialogs::info(failureMessage(), QStringLiteral("Informasi"));
    return false;
}

}

QString settingsPath() { return ProgramFolder::settingsFile(QStringLiteral("My.ini")); }

QString failureMessage()
{
    // The first sentence is the program's own; the rest tells the desk which server it tried
    // and where that came from, so a wrong or stale My.ini is seen at once.
    const QString server = setting("SERVER");
    const QString port = setting("PORT");
    const QString where = QDir::toNativeSeparators(settingsPath());
    if (server.isEmpty())
        return QStringLiteral("Tidak ada koneksi ke database..! The settings file %1 names no database server, so "
                              "nothing could be read or stored; please ask for the server to be entered there, "
                              "then try again.")
            .arg(where);
    return QStringLiteral("Tidak ada koneksi ke database..! The database server %1 named in %2 could not be reached, "
                          "so nothing could be read or stored; please check that the server is running and that "
                          "the settings file names it, then try again.")
        .arg(port.isEmpty() ? server : server + QLatin1Char(':') + port, where);
}

QString connectionString()
{
    const QString path = settingsPath();
    const QString section = QStringLiteral("Konfig");
    const QString database = ReadSettingValue(path, section, QStringLiteral("DATABASE"));
    const QString server = ReadSettingValue(path, section, QStringLiteral("SERVER"));
    const QString port = ReadSettingValue(path, section, QStringLiteral("PORT"));
    const QString user = ReadSettingValue(path, section, QStringLiteral("USER"));
    const QString password = ReadSettingValue(path, section, QStringLiteral("PASSWORD"));
    return QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=") + server + QStringLiteral(";DATABASE=")
        + database + QStringLiteral(";UID=") + user + QStringLiteral(";PWD=") + password
        + QStringLiteral(";PORT=") + port + QStringLiteral(";OPTION=3");
}

void setSingleInstanceGuardEnabled(bool enabled) { state().guardEnabled = enabled; }

void EnsureSingleInstance()
{
    if (!state().guardEnabled)
        return;
    if (InstanceGuard::take() == InstanceGuard::Outcome::AlreadyOpen) {
        // The copy already open has been asked to come forward; this one says why it ends.
        Dialogs::info(InstanceGuard::alreadyOpenMessage());
        std::exit(0);
    }
}

bool OpenConnection1()
{
    EnsureSingleInstance();
    return openNamed(kName1, state().string1, true);
}

bool OpenConnection2() { return openNamed(kName2, state().string2, true); }

QSqlDatabase db1() { return QSqlDatabase::database(QLatin1String(kName1), false); }
QSqlDatabase db2() { return QSqlDatabase::database(QLatin1String(kName2), false); }
bool isOpen1() { return db1().isValid() && db1().isOpen(); }
bool isOpen2() { return db2().isValid() && db2().isOpen(); }

QSqlDatabase openSeparate(const QString &connectionName, const QString &server)
{
    const QString conn = server.isEmpty() ? connectionString() : server;
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    if (db.isOpen()) {
        // Kept while it answers; a connection the server dropped (restarted, killed) is made anew.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT 1")))
            return db;
        db.close();
    }
    db.setDatabaseName(conn + QLatin1String(kWorkerTimeouts));
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5"));
    if (!db.open())
        return QSqlDatabase();
    QSqlQuery q(db);
    if (!q.exec(kWorkerSession)) {
        db.close();
        return QSqlDatabase();
    }
    return db;
}

void noteServerSilent(const QSqlDriver *driver)
{
    if (!onWindowThread())
        return;   // only the window's connections live on the window's thread
    if (const char *name = nameOf(driver)) {
        // The driver gives a connection up once a statement on it has waited out its time: it is
        // made anew at the next re-open, never asked again (a late answer of the server could
        // otherwise be read as the answer to the next question).
        kept(name).lost = true;
        // The screen reports the statement that failed; that one message is the action's.
        markServerGone(1);
    }
}

void noteAnswered(const QSqlDriver *driver)
{
    if (const char *name = nameOf(driver); name && onWindowThread())
        kept(name).lastAnswer.start();
}

bool statementLost(const QSqlDriver *driver)
{
    const char *name = onWindowThread() ? nameOf(driver) : nullptr;
    if (!name)
        return false;
    kept(name).lost = true;
    QString &lastString = name == kName1 ? state().string1 : state().string2;
    return openNamed(name, lastString, true);
}

bool ReopenConnection2()
{
    if (state().string2.isEmpty() || !QSqlDatabase::contains(QLatin1String(kName2)))
        return false;
    return openNamed(kName2, state().string2, true);
}

void closeAll()
{
    for (const char *name : {kName1, kName2}) {
        if (QSqlDatabase::contains(QLatin1String(name))) {
            QSqlDatabase::database(QLatin1String(name), false).close();
        }
    }
    state().string1.clear();
    state().string2.clear();
    kept(kName1).lost = kept(kName2).lost = true;
}

}

/*
 * Opens and keeps two named ODBC connections to the database, built from the Konfig section of the
 * settings file, and stops a second copy of the program from running. A file-local State keeps the
 * connection string each named connection last used, so openNamed reuses a connection only while
 * the settings are unchanged and it still answers a query. OpenConnection1 also takes the
 * single-instance lock, so the guard must be enabled before its first call. openSeparate gives
 * callers an extra connection under their own name, and closeAll closes the two named ones and
 * forgets their strings.
 */
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/programfolder.h"
#include "data/settings.h"
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdlib>

namespace Connection {
namespace {

const char *kName1 = "velmora_connection1";
const char *kName2 = "velmora_connection2";

struct State {
    QString string1;
    QString string2;
    bool guardEnabled = false;
    QLockFile *lock = nullptr;
};

State &state()
{
    static State s;
    return s;
}

bool answers(QSqlDatabase db)
{
    // A connection counts as alive only when a trivial query succeeds; being open alone does not
    // show that the server link still works.
    if (!db.isValid() || !db.isOpen())
        return false;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1"));
}

bool openNamed(const char *name, QString &lastString, bool showFailure)
{
    const QString conn = connectionString();
    if (QSqlDatabase::contains(QLatin1String(name))) {
        QSqlDatabase existing = QSqlDatabase::database(QLatin1String(name), false);
        // Reuse needs both the same string and an answering server; a changed SERVER or DATABASE
        // in the settings file closes the connection and reopens it with the new string.
        if (conn == lastString && answers(existing))
            return true;
        existing.close();
    }
    {
        QSqlDatabase db = QSqlDatabase::contains(QLatin1String(name))
            ? QSqlDatabase::database(QLatin1String(name), false)
            : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(name));
        db.setDatabaseName(conn);
        // The login gives up after five seconds, so an unreachable server cannot hold the window
        // for long.
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5"));
        // The string is recorded even when the open fails; the next call then finds the connection
        // not answering and tries again.
        lastString = conn;
        if (db.open()) {
            // A row another workstation holds is waited for one second at most: the window must
            // not hang behind it. The save then fails as a lock time-out and is retried or
            // reported by its transaction.
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
            return true;
        }
    }
    if (showFailure)
        Dialogs::info(QStringLiteral("Tidak ada koneksi ke database..!"), QStringLiteral("Informasi"));
    return false;
}

}

QString settingsPath() { return ProgramFolder::settingsFile(QStringLiteral("My.ini")); }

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
    State &s = state();
    // Nothing happens until the guard is enabled, and only once per run: the lock stays in State,
    // held until the process ends.
    if (!s.guardEnabled || s.lock)
        return;
    // One lock per installed copy of the program: keyed on the program folder.
    const QByteArray key = QCryptographicHash::hash(ProgramFolder::path().toUtf8(), QCryptographicHash::Md5).toHex();
    auto *lock = new QLockFile(QDir::temp().filePath(QStringLiteral("velmora-") + QString::fromLatin1(key) + ".lock"));
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait: a lock already held means another copy of the same folder's
    // program is running.
    if (!lock->tryLock(0)) {
        // Another copy is running: end silently.
        std::_Exit(0);
    }
    s.lock = lock;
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

QSqlDatabase openSeparate(const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    // A connection that is already open is returned as it is, without checking it against the
    // current settings.
    if (db.isOpen())
        return db;
    db.setDatabaseName(connectionString());
    if (!db.open())
        return QSqlDatabase();
    return db;
}

void closeAll()
{
    for (const char *name : {kName1, kName2}) {
        if (QSqlDatabase::contains(QLatin1String(name))) {
            QSqlDatabase::database(QLatin1String(name), false).close();
        }
    }
    // With the strings forgotten, the next open cannot match a stored string and builds a new
    // connection.
    state().string1.clear();
    state().string2.clear();
}

}

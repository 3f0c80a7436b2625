/*
 * Gives each test suite its own throwaway database on the test server. The constructor names the
 * database after the suite and the process, points a temporary program folder and its My.ini at
 * it, and builds it. Schema and fixture files and raw SQL go through the mariadb command-line
 * client with the admin account. Checking and arranging rows goes through a separate ODBC admin
 * connection, while the program signs in as the desk user written into My.ini. make() drops and
 * recreates the database, so program connections are closed first, and the destructor drops it
 * again.
 */
#include "support/testdb.h"
#include "data/connection.h"
#include "data/programfolder.h"
#include "data/sql.h"
#include "stay/guestlookup.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTextStream>

#ifndef VELMORA_SOURCE_DIR
// Without a path supplied by the build, fixture and schema files are looked up relative to the
// working directory.
#define VELMORA_SOURCE_DIR "."
#endif

namespace {
// An unset variable and one set to an empty string both give the fallback.
QString env(const char *name, const char *fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
}
}

// The admin account and server address, used by the command-line client and by the admin
// connection. Each one can be overridden through the environment.
QString TestDatabase::host() { return env("VELMORA_TEST_DB_HOST", "127.0.0.1"); }
QString TestDatabase::port() { return env("VELMORA_TEST_DB_PORT", "3317"); }
QString TestDatabase::user() { return env("VELMORA_TEST_DB_USER", "velmora_test"); }
QString TestDatabase::password() { return env("VELMORA_TEST_DB_PASSWORD", "velmora-test"); }
QString TestDatabase::deskUser() { return env("VELMORA_TEST_DESK_USER", "velmora_desk"); }
QString TestDatabase::deskPassword() { return env("VELMORA_TEST_DESK_PASSWORD", "velmora-desk"); }
// Only the exact value legacy turns this on; any other value, or none, gives false.
bool TestDatabase::legacy() { return qgetenv("VELMORA_TEST_DATABASE") == "legacy"; }
QString TestDatabase::sourceDir() { return QString::fromLatin1(VELMORA_SOURCE_DIR); }

TestDatabase::TestDatabase(const QString &suiteName)
{
    QString safe = suiteName.toLower();
    // For example, suite Check-In Screen becomes check_in_screen, and with process id 4821 the
    // database is vt_check_in_screen_4821.
    safe.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    // Unique per process, so that two runs of the same suite (two build folders) never meet.
    dbName = QStringLiteral("vt_") + safe + QStringLiteral("_") + QString::number(QCoreApplication::applicationPid());
    // This must come before writeSettings, which writes My.ini into this same temporary folder.
    ProgramFolder::setPath(folder.path());
    // The suite sees only its own settings, never a copy kept by this machine or its user.
    ProgramFolder::setWorkstationFolders({folder.filePath(QStringLiteral("no-workstation-copy"))});
    // The guest search runs as soon as the number changes, so a test reads the list right after
    // typing; the pause while the clerk types has a test of its own.
    GuestLookup::setTypingPause(0);
    writeSettings();
    // The result of this first build is what ok() reports, so a suite should check it before any
    // test runs.
    ready = reset(false);
}

TestDatabase::~TestDatabase()
{
    // Program connections and then the admin session are closed first, so that no open session is
    // left on the database being dropped.
    Connection::closeAll();
    const QString name = QStringLiteral("testdb_admin_") + dbName;
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
    }
    bool ok = false;
    // The result of the drop is not checked; a failure only leaves its text in problem.
    client({QStringLiteral("-e"), QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(dbName)}, {}, &ok);
}

QString TestDatabase::client(const QStringList &args, const QByteArray &input, bool *ok)
{
    QProcess p;
    // --no-defaults keeps local option files from changing the target. The password is joined to
    // -p because, written with a space, the client would prompt for it instead.
    QStringList all = {QStringLiteral("--no-defaults"), QStringLiteral("-h"), host(), QStringLiteral("-P"), port(),
                       QStringLiteral("-u"), user(), QStringLiteral("-p") + password(), QStringLiteral("--protocol=tcp")};
    all += args;
    p.start(QStringLiteral("mariadb"), all);
    // If the client has not started within 10 s, ok is false and problem says the client was not
    // found.
    if (!p.waitForStarted(10000)) {
        *ok = false;
        problem = QStringLiteral("mariadb client not found");
        return {};
    }
    if (!input.isEmpty())
        p.write(input);
    // Closing stdin lets the client finish after the piped input, or at once when there is none.
    p.closeWriteChannel();
    p.waitForFinished(120000);
    *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!*ok)
        problem = QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

bool TestDatabase::runSql(const QString &sql)
{
    bool ok = false;
    // The statements are piped on stdin, with this suite's database as the client's default
    // database.
    client({dbName}, sql.toUtf8(), &ok);
    if (!ok)
        qWarning("SQL failed: %s", qPrintable(problem));
    return ok;
}

bool TestDatabase::runFile(const QString &path)
{
    QFile f(path);
    // An unreadable file fails before the client is run, and problem names the path.
    if (!f.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot read ") + path;
        return false;
    }
    bool ok = false;
    client({dbName}, f.readAll(), &ok);
    if (!ok)
        qWarning("Loading %s failed: %s", qPrintable(path), qPrintable(problem));
    return ok;
}

bool TestDatabase::reset(bool withDemo)
{
    // The base is the older fixture when legacy() is set and an empty database otherwise;
    // db/schema.sql is applied on top either way.
    return make(legacy(), true, withDemo);
}

bool TestDatabase::resetLegacy(bool upgrade)
{
    // With upgrade false, the database is left exactly as the fixture made it.
    return make(true, upgrade, false);
}

bool TestDatabase::resetEmpty()
{
    return make(false, false, false);
}

bool TestDatabase::make(bool asLegacy, bool upgrade, bool withDemo)
{
    // Program connections are closed first, because the database they use is about to be dropped.
    Connection::closeAll();
    bool ok = false;
    // A hotel's older database was made with the 3-byte character set of its day.
    client({QStringLiteral("-e"),
            QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET %2;")
                .arg(dbName, asLegacy ? QStringLiteral("utf8 COLLATE utf8_general_ci")
                                      : QStringLiteral("utf8mb4 COLLATE utf8mb4_unicode_ci"))},
           {}, &ok);
    if (!ok) {
        qWarning("Creating the test database failed: %s", qPrintable(problem));
        return false;
    }
    const QString adminName = QStringLiteral("testdb_admin_") + dbName;
    // An admin session that is still open is closed, so that the next admin() opens afresh on the
    // recreated database.
    if (QSqlDatabase::contains(adminName))
        QSqlDatabase::database(adminName, false).close();
    // The order matters: the fixture first, then the schema upgrade over it, then the demo rows.
    // The first file that fails stops the build.
    if (asLegacy && !runFile(sourceDir() + QStringLiteral("/tests/fixtures/legacy_hotel.sql")))
        return false;
    if (upgrade && !runFile(sourceDir() + QStringLiteral("/db/schema.sql")))
        return false;
    if (withDemo && !runFile(sourceDir() + QStringLiteral("/db/demo.sql")))
        return false;
    return true;
}

QSqlDatabase TestDatabase::admin()
{
    const QString name = QStringLiteral("testdb_admin_") + dbName;
    // There is one named connection per database name. It is reused across calls and only
    // configured and opened again when it is closed.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    if (!db.isOpen()) {
        db.setDatabaseName(QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;PORT=%5;OPTION=3")
                               .arg(host(), dbName, user(), password(), port()));
        if (!db.open())
            qWarning("Admin connection failed: %s", qPrintable(db.lastError().text()));
    }
    return db;
}

bool TestDatabase::exec(const QString &sql, const QVariantList &params)
{
    const Sql::Result r = Sql::exec(admin(), sql, params);
    // The statement is logged with its error, but the caller only gets false.
    if (!r.ok)
        qWarning("Statement failed: %s\n  %s", qPrintable(sql), qPrintable(r.error));
    return r.ok;
}

QString TestDatabase::text(const QString &sql, const QVariantList &params)
{
    const QVariant v = Sql::scalar(admin(), sql, params);
    // SQL NULL and an empty string both come back as an empty QString.
    return v.isNull() ? QString() : v.toString();
}

qint64 TestDatabase::number(const QString &sql, const QVariantList &params)
{
    const QVariant v = Sql::scalar(admin(), sql, params);
    // An invalid result from Sql::scalar is returned as -1.
    return v.isValid() ? v.toLongLong() : -1;
}

void TestDatabase::writeSettings(const QString &server, const QString &portText, const QString &database)
{
    // The file is opened with Truncate, so each call replaces the whole of any earlier My.ini.
    QFile f(QDir(folder.path()).filePath(QStringLiteral("My.ini")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The program is given the desk account and not the admin one, so it runs with front-desk
    // rights only.
    const QString text = QStringLiteral("[Konfig]\r\nSERVER=%1\r\nDATABASE=%2\r\nUSER=%3\r\nPASSWORD=%4\r\nPORT=%5\r\n")
                             .arg(server, database, deskUser(), deskPassword(), portText);
    f.write(text.toUtf8());
}

// Points My.ini at this suite's database on the configured host and port.
void TestDatabase::writeSettings() { writeSettings(host(), port(), dbName); }

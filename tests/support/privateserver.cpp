/*
 * Runs a private database server for one test through scripts/db.sh. The constructor picks a port,
 * wipes the data folder, starts the server and creates the test and desk users on it, recording
 * whether all of that worked. script() runs db.sh under bash with VELMORA_DB_FAST set from durable
 * and keeps stderr as the error on failure. The pid file in the data folder is how pid() and
 * signal() find the process.
 */
#include "support/privateserver.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {
QString freePort()
{
    // Listening on port 0 makes the system choose a free port; the probe closes when it leaves
    // scope, leaving only the number, and an empty string comes back when listening fails.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return QString();
    return QString::number(probe.serverPort());
}
}

PrivateServer::PrivateServer(const QString &name, bool durable) : name(name), durable(durable)
{
    portText = QString::fromLocal8Bit(qgetenv("VELMORA_PRIVATE_DB_PORT"));
    if (portText.isEmpty())
        portText = freePort();
    // Removes what an earlier run under this name left, so the server starts on an empty data
    // folder.
    QDir(TestDatabase::sourceDir() + QStringLiteral("/var/") + name).removeRecursively();
    ready = start()
        && script({QStringLiteral("sql"), name, QStringLiteral("-e"),
                   QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'127.0.0.1' IDENTIFIED BY '%2'; "
                                  "GRANT ALL PRIVILEGES ON *.* TO '%1'@'127.0.0.1' WITH GRANT OPTION; "
                                  "CREATE USER IF NOT EXISTS '%3'@'127.0.0.1' IDENTIFIED BY '%4'; "
                                  "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES ON *.* TO '%3'@'127.0.0.1';")
                       .arg(TestDatabase::user(), TestDatabase::password(), TestDatabase::deskUser(),
                            TestDatabase::deskPassword())});
}

PrivateServer::~PrivateServer()
{
    // A stopped server is resumed first so the stop script can reach it; if the pid file is still
    // there afterwards, the process is killed.
    signal(SIGCONT);
    script({QStringLiteral("stop"), name});
    if (pid() > 0) {
        signal(SIGKILL);
    }
    QDir(TestDatabase::sourceDir() + QStringLiteral("/var/") + name).removeRecursively();
}

void PrivateServer::useHere() const
{
    qputenv("VELMORA_TEST_DB_HOST", "127.0.0.1");
    qputenv("VELMORA_TEST_DB_PORT", portText.toLatin1());
}

bool PrivateServer::script(const QStringList &args, QString *out)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // "0" asks db.sh for a durable server, "1" for the fast throw-away one.
    env.insert(QStringLiteral("VELMORA_DB_FAST"), durable ? QStringLiteral("0") : QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), QStringList{TestDatabase::sourceDir() + QStringLiteral("/scripts/db.sh")} + args);
    // Waits up to 120000 ms, two minutes; a script still running then is killed and reported as
    // unfinished.
    if (!p.waitForFinished(120000)) {
        problem = QStringLiteral("db.sh %1 did not finish").arg(args.join(' '));
        p.kill();
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    // A non-zero exit keeps the script's stderr as the error text.
    if (p.exitCode() != 0) {
        problem = QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

bool PrivateServer::start() { return script({QStringLiteral("start"), name, portText}); }

qint64 PrivateServer::pid() const
{
    QFile f(TestDatabase::sourceDir() + QStringLiteral("/var/") + name + QStringLiteral("/mysqld.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // File text that does not parse as a number gives 0, which signal() treats as no process.
    return f.readAll().trimmed().toLongLong();
}

bool PrivateServer::signal(int sig)
{
    const qint64 p = pid();
    if (p <= 0)
        return false;
    const bool sent = ::kill(pid_t(p), sig) == 0;
    if (sent && sig == SIGKILL) {
        // The pid file stays behind a killed server; it names a process that is gone.
        for (int i = 0; i < 100 && ::kill(pid_t(p), 0) == 0; ++i)
            usleep(20000);
        QFile::remove(TestDatabase::sourceDir() + QStringLiteral("/var/") + name + QStringLiteral("/mysqld.pid"));
    }
    return sent;
}

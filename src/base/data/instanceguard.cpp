#include "data/instanceguard.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <memory>
#include <unistd.h>
#include <sys/stat.h>

namespace InstanceGuard {
namespace {

Q_LOGGING_CATEGORY(guardLog, "velmora.guard", QtWarningMsg)

struct State {
    // Destroyed at the program's end, which removes the lock file.
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    std::function<void()> comeForward;
};

State &state()
{
    static State s;
    return s;
}

// A folder only this user can enter, made when missing; empty when it can not be had (another
// account made it first, or it is a link somewhere else).
QString privateFolder(const QString &path)
{
    QDir().mkpath(path);
    struct stat st;
    if (lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return QString();
    if ((st.st_mode & 0077) != 0 && chmod(QFile::encodeName(path).constData(), 0700) != 0)
        return QString();
    return path;
}

QString socketPath() { return folder() + QStringLiteral("/velmora.sock"); }

void listen(State &s)
{
    if (!QCoreApplication::instance())
        return;
    // The lock is held, so a socket file left here belongs to a copy that is gone.
    QLocalServer::removeServer(socketPath());
    s.server = std::make_unique<QLocalServer>();
    // Let go with the application object (the listener can not outlive it); the lock goes then too.
    qAddPostRoutine(release);
    s.server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!s.server->listen(socketPath())) {
        qCWarning(guardLog, "no second start can bring this window forward: %s", qPrintable(s.server->errorString()));
        s.server.reset();
        return;
    }
    QObject::connect(s.server.get(), &QLocalServer::newConnection, s.server.get(), [] {
        State &st = state();
        while (QLocalSocket *c = st.server->nextPendingConnection()) {
            c->deleteLater();
            qCInfo(guardLog, "a second start asked this window to come forward");
            if (st.comeForward)
                st.comeForward();
        }
    });
}

// Asks the running copy to come forward; bounded: a copy that does not answer at once is left be.
void askToComeForward()
{
    QLocalSocket c;
    c.connectToServer(socketPath());
    if (c.waitForConnected(500)) {
        c.write("forward\n");
        c.waitForBytesWritten(500);
        c.disconnectFromServer();
    }
}

}

QString folder()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    return privateFolder(QDir::tempPath() + QStringLiteral("/velmora-") + QString::number(geteuid()));
}

QString lockPath()
{
    const QString f = folder();
    return f.isEmpty() ? QString() : f + QStringLiteral("/velmora.lock");
}

Outcome take()
{
    State &s = state();
    if (s.lock)
        return Outcome::Taken;
    const QString path = lockPath();
    if (path.isEmpty()) {
        qCWarning(guardLog, "no private folder for the single-instance lock; running without it");
        return Outcome::Unavailable;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age (a desk runs for weeks); a lock whose process is gone is stale at once.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        s.lock = std::move(lock);
        listen(s);
        return Outcome::Taken;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        askToComeForward();
        return Outcome::AlreadyOpen;
    }
    qCWarning(guardLog, "the single-instance lock %s could not be made (error %d); running without it",
              qPrintable(path), int(lock->error()));
    return Outcome::Unavailable;
}

bool held() { return bool(state().lock); }

void release()
{
    State &s = state();
    s.server.reset();
    s.lock.reset();
}

void setComeForward(std::function<void()> handler) { state().comeForward = std::move(handler); }

QString alreadyOpenMessage()
{
    return QStringLiteral("Velmora is already open for this user on this desk, so this second copy was not started; "
                          "please use the Velmora window that is already open.");
}

}

#pragma once
#include <QString>

// A MariaDB server of one test's own (scripts/db.sh, data folder var/<name>), for tests that stop,
// hang or kill the server: never the shared test server the other suites use. Its port is
// VELMORA_PRIVATE_DB_PORT when set, otherwise a free one. The test user of the shared server is
// created on it, so TestDatabase works against it once pointed at it (useHere()).
class PrivateServer {
public:
    // durable: committed work survives a SIGKILL (the kill test); otherwise a fast throw-away server.
    PrivateServer(const QString &name, bool durable);
    ~PrivateServer();   // stops the server and removes its data folder

    bool ok() const { return ready; }
    QString error() const { return problem; }
    QString port() const { return portText; }
    // Points TestDatabase (and everything reading VELMORA_TEST_DB_*) at this server.
    void useHere() const;

    bool start();                 // (again) and wait until it answers
    bool signal(int sig);         // to the server process, by its pid file
    qint64 pid() const;

private:
    bool script(const QStringList &args, QString *out = nullptr);
    QString name, portText, problem;
    bool durable = false;
    bool ready = false;
};

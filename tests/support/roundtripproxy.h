#pragma once
#include <QString>
#include <atomic>
#include <memory>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A TCP relay on loopback between the program and its database server, for tests and benchmarks
// that reason about the network: it holds every answer of the server back for a set delay (as a
// distant server would) and counts the round trips the client waited for. A round trip is an answer
// of the server that follows a turn of the client: several packets the client sends before the
// server answers are one trip, however many they are, and a packet the server never answers (a
// statement's close, a sign-off) costs no wait and counts nothing. Counting the answers rather than
// the requests also puts each trip in the action that waited for it: the client has received the
// answer, so the relay has seen it, before the action ends.
//
// The relay runs in a thread of its own, so the program under test may block on its connection in
// the calling thread. It listens on 127.0.0.1 at a free port and forwards only to a loopback
// address. Delay and counter may be changed and read at any time. Header only, so that any test or
// benchmark that sees tests/support can use it without another library.
class RoundTripProxy {
public:
    RoundTripProxy(const QString &serverHost, quint16 serverPort, int delayMs = 0);
    ~RoundTripProxy();   // stops the thread and closes every relayed connection

    bool start();        // listens; false (with error()) when the address or the socket fails
    void stop();
    bool running() const;
    QString error() const { return problem; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return listenPort; }

    void setDelay(int ms);
    int delay() const;

    qint64 roundTrips() const;     // since the start or the last resetCounts()
    qint64 connections() const;    // client connections accepted, same period
    qint64 bytesFromClient() const;
    void resetCounts();

    // Cuts every relayed connection at once (both sides see it closed); the listener stays open.
    void dropConnections();

    struct State;
private:
    void run();
    std::unique_ptr<State> state;
    QString serverHost;
    quint16 serverPort = 0;
    quint16 listenPort = 0;
    QString problem;
};

// ---- implementation ----



namespace roundtripproxy_detail {

using RelayClock = std::chrono::steady_clock;

struct Chunk {
    RelayClock::time_point due;   // when the client may see it
    std::vector<char> bytes;
    size_t sent = 0;
};

struct Pair {
    int client = -1;
    int server = -1;
    bool clientSpokeSinceAnswer = false;   // the server's greeting is no answer
    std::vector<char> toServer;                  // not delayed: the delay sits on the answer
    size_t toServerSent = 0;
    std::deque<Chunk> toClient;
    bool clientClosed = false;
    bool serverClosed = false;
};

inline void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

inline void nonBlocking(int fd)
{
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace roundtripproxy_detail

struct RoundTripProxy::State {
    using RelayClock = roundtripproxy_detail::RelayClock;
    std::atomic<int> delayMs{0};
    std::atomic<qint64> trips{0};
    std::atomic<qint64> accepted{0};
    std::atomic<qint64> clientBytes{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> dropAll{false};
    int listener = -1;
    int wake[2] = {-1, -1};   // a byte here wakes the relay thread (stop, drop)
    sockaddr_in target{};
    std::thread thread;
};

inline RoundTripProxy::RoundTripProxy(const QString &host, quint16 port, int delay)
    : state(std::make_unique<State>()), serverHost(host), serverPort(port)
{
    state->delayMs = delay;
}

inline RoundTripProxy::~RoundTripProxy()
{
    stop();
}

inline bool RoundTripProxy::start()
{
    using roundtripproxy_detail::nonBlocking;
    if (running())
        return true;
    QString address = serverHost == QLatin1String("localhost") ? QStringLiteral("127.0.0.1")
                                                               : serverHost;
    state->target = {};
    state->target.sin_family = AF_INET;
    state->target.sin_port = htons(serverPort);
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &state->target.sin_addr) != 1
        || (ntohl(state->target.sin_addr.s_addr) >> 24) != 127) {
        problem = QStringLiteral("the relay forwards only to a loopback address, not %1").arg(serverHost);
        return false;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in here{};
    here.sin_family = AF_INET;
    here.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    here.sin_port = 0;
    socklen_t len = sizeof here;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&here), sizeof here) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&here), &len) != 0
        || ::pipe(state->wake) != 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    nonBlocking(fd);
    nonBlocking(state->wake[0]);
    listenPort = ntohs(here.sin_port);
    state->listener = fd;
    state->stopping = false;
    state->thread = std::thread([this] { run(); });
    return true;
}

inline void RoundTripProxy::stop()
{
    using roundtripproxy_detail::closeFd;
    if (!state->thread.joinable())
        return;
    state->stopping = true;
    char b = 's';
    [[maybe_unused]] auto n = ::write(state->wake[1], &b, 1);
    state->thread.join();
    closeFd(state->listener);
    closeFd(state->wake[0]);
    closeFd(state->wake[1]);
}

inline bool RoundTripProxy::running() const { return state->thread.joinable(); }
inline void RoundTripProxy::setDelay(int ms) { state->delayMs = ms < 0 ? 0 : ms; }
inline int RoundTripProxy::delay() const { return state->delayMs; }
inline qint64 RoundTripProxy::roundTrips() const { return state->trips; }
inline qint64 RoundTripProxy::connections() const { return state->accepted; }
inline qint64 RoundTripProxy::bytesFromClient() const { return state->clientBytes; }

inline void RoundTripProxy::resetCounts()
{
    state->trips = 0;
    state->accepted = 0;
    state->clientBytes = 0;
}

inline void RoundTripProxy::dropConnections()
{
    if (!running())
        return;
    state->dropAll = true;
    char b = 'd';
    [[maybe_unused]] auto n = ::write(state->wake[1], &b, 1);
}

inline void RoundTripProxy::run()
{
    using namespace roundtripproxy_detail;
    State &s = *state;
    std::vector<Pair> pairs;
    std::vector<pollfd> fds;
    char buffer[65536];

    while (!s.stopping) {
        if (s.dropAll.exchange(false)) {
            for (Pair &p : pairs) {
                closeFd(p.client);
                closeFd(p.server);
            }
            pairs.clear();
        }

        // The nearest answer that is due decides how long poll may sleep.
        RelayClock::time_point now = RelayClock::now();
        int timeout = -1;
        for (const Pair &p : pairs) {
            if (p.client >= 0 && !p.toClient.empty()) {
                auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                                p.toClient.front().due - now).count();
                int ms = wait <= 0 ? 0 : int(wait) + 1;
                timeout = timeout < 0 ? ms : std::min(timeout, ms);
            }
        }

        fds.clear();
        fds.push_back({s.wake[0], POLLIN, 0});
        fds.push_back({s.listener, POLLIN, 0});
        for (const Pair &p : pairs) {
            short clientEvents = 0, serverEvents = 0;
            if (!p.clientClosed)
                clientEvents |= POLLIN;
            if (!p.toClient.empty() && p.toClient.front().due <= now)
                clientEvents |= POLLOUT;
            if (!p.serverClosed)
                serverEvents |= POLLIN;
            if (p.toServerSent < p.toServer.size())
                serverEvents |= POLLOUT;
            fds.push_back({p.client, clientEvents, 0});
            fds.push_back({p.server, serverEvents, 0});
        }
        int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready < 0)
            continue;
        if (fds[0].revents & POLLIN) {
            while (::read(s.wake[0], buffer, sizeof buffer) > 0) {}
        }
        if (fds[1].revents & POLLIN) {
            for (int i = 0; i < 64; ++i) {   // take what is waiting, then serve the others
                int c = ::accept(s.listener, nullptr, nullptr);
                if (c < 0)
                    break;
                int srv = ::socket(AF_INET, SOCK_STREAM, 0);
                // A blocking connect to a loopback server returns at once (refused or accepted).
                if (srv < 0 || ::connect(srv, reinterpret_cast<sockaddr *>(&s.target), sizeof s.target) != 0) {
                    if (srv >= 0)
                        ::close(srv);
                    ::close(c);
                    continue;
                }
                nonBlocking(c);
                nonBlocking(srv);
                Pair p;
                p.client = c;
                p.server = srv;
                pairs.push_back(std::move(p));
                ++s.accepted;
            }
        }

        now = RelayClock::now();
        size_t known = (fds.size() - 2) / 2;
        for (size_t i = 0; i < known && i < pairs.size(); ++i) {
            Pair &p = pairs[i];
            short cr = fds[2 + 2 * i].revents, sr = fds[3 + 2 * i].revents;

            if (cr & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
                if (n > 0) {
                    p.clientSpokeSinceAnswer = true;
                    s.clientBytes += n;
                    p.toServer.insert(p.toServer.end(), buffer, buffer + n);
                } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    p.clientClosed = true;
                }
            }
            if (sr & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                if (n > 0) {
                    if (p.clientSpokeSinceAnswer) {
                        ++s.trips;
                        p.clientSpokeSinceAnswer = false;
                    }
                    Chunk chunk;
                    chunk.due = now + std::chrono::milliseconds(s.delayMs.load());
                    // Later parts of one answer never overtake earlier ones.
                    if (!p.toClient.empty() && p.toClient.back().due > chunk.due)
                        chunk.due = p.toClient.back().due;
                    chunk.bytes.assign(buffer, buffer + n);
                    p.toClient.push_back(std::move(chunk));
                } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    p.serverClosed = true;
                }
            }
            if ((sr & POLLOUT) && p.toServerSent < p.toServer.size()) {
                ssize_t n = ::send(p.server, p.toServer.data() + p.toServerSent,
                                   p.toServer.size() - p.toServerSent, MSG_NOSIGNAL);
                if (n > 0) {
                    p.toServerSent += size_t(n);
                    if (p.toServerSent == p.toServer.size()) {
                        p.toServer.clear();
                        p.toServerSent = 0;
                    }
                } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                    p.serverClosed = true;
                }
            }
            if (cr & POLLOUT) {
                for (int k = 0; k < 64 && !p.toClient.empty() && p.toClient.front().due <= now; ++k) {
                    Chunk &c = p.toClient.front();
                    ssize_t n = ::send(p.client, c.bytes.data() + c.sent, c.bytes.size() - c.sent,
                                       MSG_NOSIGNAL);
                    if (n < 0) {
                        if (errno != EAGAIN && errno != EWOULDBLOCK)
                            p.clientClosed = true;
                        break;
                    }
                    c.sent += size_t(n);
                    if (c.sent < c.bytes.size())
                        break;
                    p.toClient.pop_front();
                }
            }
        }

        // A side that closed ends the pair once what it sent has been passed on.
        for (auto it = pairs.begin(); it != pairs.end();) {
            bool done = (it->clientClosed && it->toServer.empty())
                     || (it->serverClosed && it->toClient.empty())
                     || (it->clientClosed && it->serverClosed);
            if (done) {
                closeFd(it->client);
                closeFd(it->server);
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Pair &p : pairs) {
        closeFd(p.client);
        closeFd(p.server);
    }
}
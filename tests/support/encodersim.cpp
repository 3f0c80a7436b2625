/*
 * Simulates a serial key-card encoder over a pseudo-terminal pair. The constructor opens both
 * ends, and on any failure it sets problem and returns early; otherwise it hands the controlling
 * end to a QSocketNotifier. Each read appends to the full record and to the pending buffer.
 * takeCommands then cuts complete commands out of pending, emits them and answers from the
 * per-word reply queue, sending each piece at once or later on a timer. FakeDeviceInventory
 * installs itself as the DeviceInventory while it lives and puts the earlier one back when
 * destroyed.
 */
#include "support/encodersim.h"
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

EncoderSimulator::EncoderSimulator()
{
    const int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0) {
        problem = QStringLiteral("posix_openpt: ") + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    // The terminal end can only be opened by name after grantpt and unlockpt have both succeeded.
    if (grantpt(fd) != 0 || unlockpt(fd) != 0) {
        problem = QStringLiteral("grantpt/unlockpt: ") + QString::fromLocal8Bit(strerror(errno));
        ::close(fd);
        return;
    }
    const char *name = ptsname(fd);
    if (!name) {
        problem = QStringLiteral("ptsname failed");
        ::close(fd);
        return;
    }
    path = QString::fromLocal8Bit(name);
    slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0) {
        problem = QStringLiteral("open ") + path + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno));
        ::close(fd);
        return;
    }
    // Raw both ways: no echo, no line editing, no translation of line ends.
    termios t {};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    // Only the controlling end is made non-blocking, so readMaster can drain it until read yields
    // nothing without stalling the event loop.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    master = fd;
    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &EncoderSimulator::readMaster);
}

EncoderSimulator::~EncoderSimulator()
{
    delete notifier;
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
}

QString EncoderSimulator::portName() const
{
    // Any path not under /dev/ is returned unchanged.
    return path.startsWith(QLatin1String("/dev/")) ? path.mid(5) : path;
}

void EncoderSimulator::replyTo(const QString &word, const QStringList &pieces, int gapMs)
{
    script[word].append(Reply{pieces, gapMs});
}

void EncoderSimulator::send(const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // Loops because a write may take only part of the data; EAGAIN on the non-blocking end and
        // EINTR retry at once, while any other error abandons the rest.
        const ssize_t n = ::write(master, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            qWarning("encoder simulator: write failed: %s", strerror(errno));
            return;
        }
        done += n;
    }
}

void EncoderSimulator::readMaster()
{
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        // Zero or a negative result (nothing left on the non-blocking end, or an error) ends the
        // drain.
        if (n <= 0)
            break;
        bytes.append(buffer, n);
        pending.append(buffer, n);
    }
    takeCommands();
}

void EncoderSimulator::takeCommands()
{
    // "READ" alone, or "WRITE:" with its 32 digits; anything else waits for more bytes, and a
    // byte that can start no command is dropped.
    for (;;) {
        QString command;
        if (pending.startsWith("READ")) {
            command = QStringLiteral("READ");
        } else if (pending.startsWith("WRITE:") && pending.size() >= 38) {
            command = QString::fromLatin1(pending.left(38));
        } else if (!pending.isEmpty() && !QByteArray("READ").startsWith(pending.left(4))
                   && !QByteArray("WRITE:").startsWith(pending.left(6))) {
            // Here pending is a prefix of neither command. For example, "XREAD" drops the X and
            // matches READ on the next pass, while a partial "RE" falls through to the wait below.
            pending.remove(0, 1);
            continue;
        } else {
            return;
        }
        // command.size() equals the bytes consumed, because both kinds are Latin-1 text of 4 or 38
        // characters.
        pending.remove(0, command.size());
        complete.append(command);
        emit commandReceived(command);
        const QString word = command.startsWith(QLatin1String("WRITE")) ? QStringLiteral("WRITE") : QStringLiteral("READ");
        // A command with no reply queued for its word is still recorded and signalled, but gets no
        // answer.
        if (!script.value(word).isEmpty())
            answer(script[word].takeFirst());
    }
}

void EncoderSimulator::answer(const Reply &reply)
{
    // Delays accumulate. With gapMs 50 and three pieces, they go out at 0, 50 and 100 ms, the
    // first written synchronously; with gapMs 0 every piece is written at once, in order.
    int delay = 0;
    for (const QString &piece : reply.pieces) {
        const QByteArray data = piece.toLatin1();
        if (delay == 0)
            send(data);
        else
            QTimer::singleShot(delay, this, [this, data] { send(data); });
        delay += reply.gapMs;
    }
}

FakeDeviceInventory::FakeDeviceInventory(const QList<SerialDevice> &devices) : list(devices)
{
    // The inventory that install hands back is kept so the destructor can restore it.
    previous = DeviceInventory::install(this);
}

FakeDeviceInventory::~FakeDeviceInventory() { DeviceInventory::install(previous); }

SerialDevice FakeDeviceInventory::ch340(const QString &portName)
{
    SerialDevice d;
    d.portName = portName;
    d.description = QStringLiteral("USB-SERIAL CH340");
    d.manufacturer = QStringLiteral("wch.cn");
    return d;
}

SerialDevice FakeDeviceInventory::other(const QString &portName, const QString &description)
{
    SerialDevice d;
    d.portName = portName;
    d.description = description;
    d.manufacturer = QStringLiteral("(Standard port types)");
    return d;
}

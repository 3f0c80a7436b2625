#pragma once
#include "cards/deviceinventory.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// A key-card encoder on a pseudo-terminal pair. The program opens the terminal end
// (devicePath(), listed as portName()) with its real serial port code; the simulator holds the
// controlling end, records every byte and command it receives, and answers scripted replies,
// each written whole or in pieces some milliseconds apart.
class EncoderSimulator : public QObject {
    Q_OBJECT
public:
    EncoderSimulator();
    ~EncoderSimulator() override;

    bool ok() const { return master >= 0; }
    QString error() const { return problem; }
    // "/dev/pts/5" and the port name the system shows for it, "pts/5".
    QString devicePath() const { return path; }
    QString portName() const;

    // The next command starting with word ("READ" or "WRITE") is answered with these pieces,
    // written gapMs apart. Replies queue per word, in order.
    void replyTo(const QString &word, const QStringList &pieces, int gapMs = 0);
    // Writes text to the program now, unasked.
    void send(const QByteArray &bytes);

    // Everything received so far, and the complete commands found in it.
    QByteArray received() const { return bytes; }
    QStringList commands() const { return complete; }
    void clear() { bytes.clear(); pending.clear(); complete.clear(); }

signals:
    void commandReceived(const QString &command);

private:
    struct Reply {
        QStringList pieces;
        int gapMs = 0;
    };
    void readMaster();
    void takeCommands();
    void answer(const Reply &reply);

    int master = -1;
    int slave = -1;   // kept open so the pair never hangs up between users
    QString path;
    QString problem;
    QSocketNotifier *notifier = nullptr;
    QByteArray bytes;
    QByteArray pending;
    QStringList complete;
    QMap<QString, QList<Reply>> script;
};

// A fixed device list in place of the system's, installed while it lives.
class FakeDeviceInventory : public DeviceInventory {
public:
    explicit FakeDeviceInventory(const QList<SerialDevice> &devices = {});
    ~FakeDeviceInventory() override;
    QList<SerialDevice> devices() const override { return list; }

    // A CH340 adapter as Windows names it: description "USB-SERIAL CH340".
    static SerialDevice ch340(const QString &portName);
    // Another serial device (no CH340).
    static SerialDevice other(const QString &portName, const QString &description = QStringLiteral("Communications Port"));

    QList<SerialDevice> list;

private:
    DeviceInventory *previous = nullptr;
};

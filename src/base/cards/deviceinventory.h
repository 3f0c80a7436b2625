#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// One serial device as the system lists it.
struct SerialDevice {
    QString portName;      // as the system shows it: "COM4", "ttyUSB0", "pts/3"
    QString description;
    QString manufacturer;
    bool hasUsbIds = false;
    quint16 vendorId = 0;
    quint16 productId = 0;

    // The encoder's USB serial adapter: USB id 1a86:7523, or "CH340" in the description or the
    // manufacturer (letter case ignored).
    bool isCh340() const;
};

// The serial devices attached to this computer. The program asks the system; tests install a
// fixed list whose CH340 sits on a pseudo-terminal.
class DeviceInventory {
public:
    virtual ~DeviceInventory() = default;
    virtual QList<SerialDevice> devices() const = 0;

    // The inventory in use (the system's unless a test installed another).
    static const DeviceInventory &current();
    // Installs an inventory and returns the previous one; nullptr goes back to the system's.
    static DeviceInventory *install(DeviceInventory *inventory);

    // The ports of attached CH340 devices as the system names them, in the inventory's order.
    static QStringList ch340Ports();
    // Whether a CH340 device sits at the stored port.
    static bool ch340At(const QString &storedPort);

    // The port as tbl_reader stores it, and back.
    //
    // A Windows port "COM4" is stored as "4", as every workstation of the hotel has always
    // stored it; "4" is opened as "COM4" again. Unix device names (ttyUSB0, ttyACM0, and "pts/3"
    // for a pseudo-terminal, i.e. the node's path below /dev) never start with "COM" and are
    // stored whole: the serial port code opens a name without a leading "/" below /dev, so the
    // stored text opens the same node again. Only a leading "COM" followed by digits is dropped,
    // so that no other name is ever cut into one that opens a different device.
    static QString storedPort(const QString &portName);
    static QString portName(const QString &storedPort);
};

// The system's own list, from Qt's serial port information.
class SystemDeviceInventory : public DeviceInventory {
public:
    QList<SerialDevice> devices() const override;
};

/*
 * Lists serial devices through a replaceable inventory and converts between system port names and
 * the form tbl_reader stores. current() returns an installed inventory when there is one,
 * otherwise a function-local system inventory. ch340Ports and ch340At both read through current(),
 * so an installed test list changes their answers. storedPort and portName undo each other for COM
 * ports ("COM4" to "4" and back), while other names pass through trimmed.
 */
#include "cards/deviceinventory.h"
#include <QSerialPortInfo>

namespace {
DeviceInventory *&installed()
{
    // Not owned: install only records the pointer, so the caller keeps the inventory alive until
    // it is replaced.
    static DeviceInventory *inventory = nullptr;
    return inventory;
}

bool allDigits(const QString &text)
{
    // Empty is not all digits, so a bare "COM" is kept whole instead of being stored as an empty
    // string.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
}

bool SerialDevice::isCh340() const
{
    // The USB ids count only when the system reported both of them; otherwise the text match below
    // decides.
    if (hasUsbIds && vendorId == 0x1a86 && productId == 0x7523)
        return true;
    return description.contains(QLatin1String("CH340"), Qt::CaseInsensitive)
        || manufacturer.contains(QLatin1String("CH340"), Qt::CaseInsensitive);
}

const DeviceInventory &DeviceInventory::current()
{
    static SystemDeviceInventory system;
    return installed() ? *installed() : system;
}

DeviceInventory *DeviceInventory::install(DeviceInventory *inventory)
{
    DeviceInventory *previous = installed();
    installed() = inventory;
    return previous;
}

QStringList DeviceInventory::ch340Ports()
{
    QStringList ports;
    for (const SerialDevice &d : current().devices()) {
        if (d.isCh340() && !d.portName.isEmpty())
            ports.append(d.portName);
    }
    return ports;
}

bool DeviceInventory::ch340At(const QString &stored)
{
    const QString wanted = storedPort(stored);
    if (wanted.isEmpty())
        return false;
    for (const SerialDevice &d : current().devices()) {
        // Both sides go through storedPort, so a stored "4" matches a device the system names
        // "COM4".
        if (storedPort(d.portName) == wanted && d.isCh340())
            return true;
    }
    return false;
}

QString DeviceInventory::storedPort(const QString &portName)
{
    const QString name = portName.trimmed();
    // Example: "COM12" becomes "12"; "COMx1" and "ttyUSB0" are returned unchanged.
    if (name.startsWith(QLatin1String("COM")) && allDigits(name.mid(3)))
        return name.mid(3);
    return name;
}

QString DeviceInventory::portName(const QString &stored)
{
    const QString port = storedPort(stored);
    // Only an all-digit value gets the prefix back: "12" becomes "COM12", while "pts/3" stays
    // "pts/3".
    return allDigits(port) ? QStringLiteral("COM") + port : port;
}

QList<SerialDevice> SystemDeviceInventory::devices() const
{
    QList<SerialDevice> list;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialDevice d;
        d.portName = info.portName();
        d.description = info.description();
        d.manufacturer = info.manufacturer();
        d.hasUsbIds = info.hasVendorIdentifier() && info.hasProductIdentifier();
        d.vendorId = info.vendorIdentifier();
        d.productId = info.productIdentifier();
        list.append(d);
    }
    return list;
}

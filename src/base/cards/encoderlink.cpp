#include "cards/encoderlink.h"
#include "cards/deviceinventory.h"
#include <QRegularExpression>
#include <QSerialPort>
#include <cmath>
#include <limits>

EncoderLink::EncoderLink(QObject *parent) : QObject(parent), MSComm1(new QSerialPort(this))
{
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    connect(MSComm1, &QSerialPort::readyRead, this, &EncoderLink::readAvailable);
    // The adapter was pulled out (the terminal hung up, reads fail): the port is dead for good,
    // so it is closed, and the next configuration opens the device again once it is back.
    // Left open, a hung-up terminal would also wake the program for ever with failing reads.
    connect(MSComm1, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if ((error == QSerialPort::ResourceError || error == QSerialPort::ReadError) && MSComm1->isOpen())
            MSComm1->close();
    }, Qt::QueuedConnection);   // not from inside the port's own read notification
}

EncoderLink::~EncoderLink() = default;

EncoderLink::Status EncoderLink::configure(const QString &storedPort)
{
    if (!DeviceInventory::ch340At(storedPort))
        return Status::ChangePort;
    // The port in use can not be switched while it is open; an open port still reaches the
    // encoder, so it counts as detected.
    if (MSComm1->isOpen())
        return Status::Detected;
    MSComm1->setPortName(DeviceInventory::portName(storedPort));
    MSComm1->setBaudRate(QSerialPort::Baud9600);
    MSComm1->setParity(QSerialPort::NoParity);
    MSComm1->setDataBits(QSerialPort::Data8);
    MSComm1->setStopBits(QSerialPort::OneStop);
    // Handshaking, DTR and RTS stay as the serial port starts.
    if (MSComm1->open(QIODevice::ReadWrite))
        return Status::Detected;
    MSComm1->clearError();
    return Status::NotDetected;
}

bool EncoderLink::isOpen() const { return MSComm1->isOpen(); }

QString EncoderLink::portName() const { return MSComm1->portName(); }

void EncoderLink::send(const QString &command)
{
    if (!MSComm1->isOpen())
        return;
    MSComm1->write(command.toLatin1());
}

void EncoderLink::readAvailable()
{
    QString text = QString::fromLatin1(MSComm1->readAll());
    // Blanks only: a carriage return or line feed stays part of the reply.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    emit received(text.mid(begin, end - begin));
}

QString EncoderLink::caption(Status status)
{
    switch (status) {
    case Status::Detected:
        return QStringLiteral("Reader Detected");
    case Status::NotDetected:
        return QStringLiteral("Reader Not Detected");
    case Status::ChangePort:
        break;
    }
    return QStringLiteral("Change Port Reader");
}

QColor EncoderLink::colour(Status status)
{
    return status == Status::Detected ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00);
}

namespace CardPayload {
namespace {

// Hexadecimal of a 32-bit whole number; negative numbers as their two's complement.
QString hex32(qint64 value)
{
    return QString::number(quint32(qint32(value)), 16).toUpper();
}

// The leading number of a text: blanks, a sign, digits, a fraction and an exponent.
double leadingNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[ \\t\\r\\n]*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eEdD][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0.0;
    QString digits = m.captured(1);
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

}

QString ConvertStringToHex4Digit(const QString &cardCode)
{
    const double value = leadingNumber(cardCode);
    const double rounded = std::nearbyint(value);   // the default rounding mode: halves to even
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<qint32>::min())
        || rounded > double(std::numeric_limits<qint32>::max()))
        return QString();
    return (QStringLiteral("0000") + hex32(qint64(rounded))).right(4);
}

QDate checkoutDate(const QString &text)
{
    static const QRegularExpression dayFirst(QStringLiteral("^\\s*(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{4})(?!\\d)"));
    static const QRegularExpression yearFirst(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?!\\d)"));
    QRegularExpressionMatch m = dayFirst.match(text);
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    m = yearFirst.match(text);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return QDate();
}

namespace {
const QDate &referenceDay()
{
    static const QDate reference = checkoutDate(QStringLiteral("23-03-2025 12:30"));
    return reference;
}
}

QString checkoutDayCode(const QDate &checkout)
{
    if (!checkout.isValid())
        return QString();
    return hex32(referenceDay().daysTo(checkout) + 55);
}

bool isWellFormed(const QString &payload)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return digits.match(payload).hasMatch();
}

QDate firstWindowDay() { return referenceDay().addDays(0x10 - 55); }
QDate lastWindowDay() { return referenceDay().addDays(0xFF - 55); }

QString compactTemplate(const QString &cardId)
{
    QString t = cardId;
    return t.remove(QLatin1Char(' '));
}

QString build(const QString &compact, const QString &dayCode, const QString &cardHex)
{
    const QString first = compact.left(14) + dayCode + compact.mid(16);
    return first.left(28) + cardHex + first.mid(32);
}

}

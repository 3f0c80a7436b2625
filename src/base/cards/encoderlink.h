#pragma once
#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>

class QSerialPort;

// The serial link to the door key-card encoder: finds the CH340 adapter at the stored port, opens
// it at 9600 baud, 8 data bits, no parity, one stop bit, writes the encoder's text commands and
// reports every receive event as one reply.
class EncoderLink : public QObject {
    Q_OBJECT
public:
    enum class Status { Detected, NotDetected, ChangePort };

    explicit EncoderLink(QObject *parent = nullptr);
    ~EncoderLink() override;

    // Looks for a CH340 device at the stored port and opens the port when it is there.
    //  no CH340 at that port       -> ChangePort, the serial port is left as it is
    //  port opened, or already open -> Detected (an open port keeps its device: the port in use
    //                                  can not be changed while open)
    //  opening failed              -> NotDetected
    Status configure(const QString &storedPort);

    bool isOpen() const;
    // The port name the link opened or last tried ("" before the first attempt).
    QString portName() const;
    // Writes the command whole as bare text, no line end. Failures are not reported: the
    // encoder's reply, or its absence, is the only feedback.
    void send(const QString &command);

    static QString caption(Status status);
    static QColor colour(Status status);

    QSerialPort *serialPort() const { return MSComm1; }

signals:
    // One receive event: all text that was waiting, with blanks trimmed at both ends (line ends
    // are kept). Replies are not joined across events.
    void received(const QString &text);

private:
    void readAvailable();
    QSerialPort *MSComm1;
};

// The 16 bytes written to a key card, as 32 hexadecimal digits.
namespace CardPayload {

// The card code read as a decimal number (reading stops at the first character that can not
// belong to a number; no leading digits reads as 0), rounded half to even to a 32-bit whole
// number, as the last four upper-case hexadecimal digits ("1234" -> "04D2", "70000" -> "1170").
// "" when the number is beyond the 32-bit range.
QString ConvertStringToHex4Digit(const QString &cardCode);

// Reads a check-out text day-month-year first ("23-03-2025 14:00:00", "23-03-2025"); a database
// date "2025-03-23 ..." is read year first. The time of day plays no part. Invalid when unreadable.
QDate checkoutDate(const QString &text);

// Calendar days from 23 March 2025 to the check-out day, plus 55, in upper-case hexadecimal
// without leading zeros (23-03-2025 -> "37"). A negative count is written as its 32-bit two's
// complement, as the encoder's lock system has always received it.
QString checkoutDayCode(const QDate &checkout);

// The room template with every blank removed.
QString compactTemplate(const QString &cardId);

// Characters 1-14 of the template, the day code, characters 17-28 of the template, the card code
// in four hexadecimal digits, then whatever the template has beyond 32 characters. No length is
// checked: the digits are laid out as the lock system reads them.
QString build(const QString &compactTemplate, const QString &dayCode, const QString &cardHex);

// Exactly 32 hexadecimal digits: the only payload the encoder may be sent.
bool isWellFormed(const QString &payload);

// The check-out days whose day code has exactly two digits (12 Feb 2025 to 9 Oct 2025): the lock
// system's date window.
QDate firstWindowDay();
QDate lastWindowDay();

// The payload that erases a card's door access.
inline QString erase() { return QString(32, QLatin1Char('0')); }

}

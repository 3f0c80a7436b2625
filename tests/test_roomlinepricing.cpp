// The room-line arithmetic of the stay screen on its own: nights of a stay, the price of a new
// room line, and what an extension by days or hours makes of a line. No database and no window:
// these are the numbers the clerk sees in L_Hari and T_TotalR.
#include "stay/roomlinepricing.h"
#include <QTest>

namespace {

// Parses text in a fixed format; text not in that form gives an invalid QDateTime rather than a
// failure, so a mistyped row would silently test invalid times.
QDateTime at(const char *text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}

// Each test is a _data table plus a body that fetches its columns by name; the names given to
// addColumn and QFETCH must match, or QFETCH fails the row.
class TestRoomLinePricing : public QObject {
    Q_OBJECT
private slots:
    void nights_data();
    void nights();
    void hoursBetween_data();
    void hoursBetween();
    void lineTotal_data();
    void lineTotal();
    void extension_data();
    void extension();
    void extendedCheckOut_data();
    void extendedCheckOut();
};

// -1 in the table: no nights (the screen refuses the check-out date).
void TestRoomLinePricing::nights_data()
{
    QTest::addColumn<QDateTime>("in");
    QTest::addColumn<QDateTime>("out");
    QTest::addColumn<qint64>("nights");
    // The rows expect seconds to be dropped and the minutes between to be rounded up to whole
    // days: 12 hours, one minute and exactly 24 hours each count as one night, while 24 hours and
    // a minute counts as two.
    QTest::newRow("same day, morning to evening") << at("2026-03-10 08:00:00") << at("2026-03-10 20:00:00") << qint64(1);
    QTest::newRow("same day, one minute") << at("2026-03-10 14:00:00") << at("2026-03-10 14:01:00") << qint64(1);
    QTest::newRow("across midnight, 14:00 to 12:00") << at("2026-03-10 14:00:00") << at("2026-03-11 12:00:00") << qint64(1);
    QTest::newRow("exactly 24 hours") << at("2026-03-10 14:00:00") << at("2026-03-11 14:00:00") << qint64(1);
    QTest::newRow("24 hours and a minute") << at("2026-03-10 14:00:00") << at("2026-03-11 14:01:00") << qint64(2);
    // 14:00:59 and 14:00:01 become 14:00 and 14:00 a day later, exactly 24 hours, so this is one
    // night rather than two.
    QTest::newRow("seconds are dropped before counting")
        << at("2026-03-10 14:00:59") << at("2026-03-11 14:00:01") << qint64(1);
    // 30 January 14:00 to 2 February 12:00 is 70 hours, which rounds up to three nights.
    QTest::newRow("across a month end") << at("2026-01-30 14:00:00") << at("2026-02-02 12:00:00") << qint64(3);
    QTest::newRow("across a year end") << at("2026-12-31 22:00:00") << at("2027-01-01 06:00:00") << qint64(1);
    // Both times drop to 14:00, leaving no minutes between, the same result as equal times.
    QTest::newRow("within the same minute") << at("2026-03-10 14:00:10") << at("2026-03-10 14:00:50") << qint64(-1);
    QTest::newRow("check-out equals check-in") << at("2026-03-10 14:00:00") << at("2026-03-10 14:00:00") << qint64(-1);
    QTest::newRow("check-out before check-in") << at("2026-03-11 12:00:00") << at("2026-03-10 14:00:00") << qint64(-1);
}

void TestRoomLinePricing::nights()
{
    QFETCH(QDateTime, in);
    QFETCH(QDateTime, out);
    QFETCH(qint64, nights);
    const std::optional<qint64> got = RoomLinePricing::nights(in, out);
    // An empty optional is compared as -1, the table's mark for a refused check-out.
    QCOMPARE(got.value_or(-1), nights);
}

void TestRoomLinePricing::hoursBetween_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<qint64>("hours");
    // The rows expect both times to be cut to their hour before subtracting: 10:59 becomes 10:00,
    // so 10:00 to 12:00 is two hours, and 23:30 to 12:00 the next day is 23:00 to 12:00, thirteen
    // hours.
    QTest::newRow("minutes of the first hour do not count") << at("2026-03-10 10:59:00") << at("2026-03-10 12:00:00") << qint64(2);
    QTest::newRow("within one hour") << at("2026-03-10 12:00:00") << at("2026-03-10 12:59:59") << qint64(0);
    QTest::newRow("across midnight") << at("2026-03-10 23:30:00") << at("2026-03-11 12:00:00") << qint64(13);
    // Past the target, the result goes negative rather than being refused: 13:00 to 12:00 gives
    // -1.
    QTest::newRow("already past") << at("2026-03-11 13:10:00") << at("2026-03-11 12:00:00") << qint64(-1);
}

void TestRoomLinePricing::hoursBetween()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(qint64, hours);
    QCOMPARE(RoomLinePricing::hoursBetween(from, to), hours);
}

// The breakfast price is the package's price for the line per night: the number of people in
// the room does not enter the sum.
void TestRoomLinePricing::lineTotal_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("nights");
    QTest::addColumn<double>("breakfast");
    QTest::addColumn<bool>("withBreakfast");
    QTest::addColumn<double>("total");
    QTest::newRow("one night, no breakfast") << 350000.0 << 1.0 << 0.0 << false << 350000.0;
    // Three nights at 350,000, plus breakfast at 50,000 per night, give 3 × (350,000 + 50,000) =
    // 1,200,000.
    QTest::newRow("three nights with breakfast") << 350000.0 << 3.0 << 50000.0 << true << 1200000.0;
    // Breakfast is added only when withBreakfast is true, whatever price is given, so this row is
    // 2 × 350,000 = 700,000.
    QTest::newRow("a price left in the box without a package is not charged")
        << 350000.0 << 2.0 << 50000.0 << false << 700000.0;
    QTest::newRow("a free package") << 350000.0 << 2.0 << 0.0 << true << 700000.0;
    // Zero nights make the whole line zero, with breakfast or without.
    QTest::newRow("no nights counted yet") << 350000.0 << 0.0 << 50000.0 << true << 0.0;
}

void TestRoomLinePricing::lineTotal()
{
    QFETCH(double, rate);
    QFETCH(double, nights);
    QFETCH(double, breakfast);
    QFETCH(bool, withBreakfast);
    QFETCH(double, total);
    QCOMPARE(RoomLinePricing::lineTotal(rate, nights, breakfast, withBreakfast), total);
}

void TestRoomLinePricing::extension_data()
{
    using Unit = RoomLinePricing::ExtendBy;
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("storedWithoutBreakfast");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("qty");
    QTest::addColumn<bool>("withBreakfast");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<double>("total");
    // Every row: the stored line costs 700,000; rate 350,000; breakfast 50,000.
    QTest::newRow("hours add 50,000 each to the line as it stands")
        << true << false << int(Unit::Hours) << 3.0 << true << false << 850000.0;
    QTest::newRow("hours ignore the rate and whether breakfast is chosen")
        << true << true << int(Unit::Hours) << 2.0 << false << false << 800000.0;
    // Days add the rate and breakfast per day to the stored line, so 700,000 + 2 × (350,000 +
    // 50,000) = 1,500,000; for a new room the stored part is 0, giving 800,000.
    QTest::newRow("days with breakfast on a stored line")
        << true << false << int(Unit::Days) << 2.0 << true << false << 1500000.0;
    QTest::newRow("days with breakfast for a room new to the stay")
        << false << false << int(Unit::Days) << 2.0 << true << false << 800000.0;
    // The question is asked only for days without breakfast, except on a stored line that never
    // had breakfast; that line simply adds 2 × 350,000 to reach 1,400,000.
    QTest::newRow("days without breakfast on a line that never had it")
        << true << true << int(Unit::Days) << 2.0 << false << false << 1400000.0;
    // When the question is asked, the rows expect the days alone, without the stored line: 2 ×
    // 350,000 = 700,000 here, and 1 × 350,000 for the new room.
    QTest::newRow("days without breakfast on a line that had it: asked, days alone")
        << true << false << int(Unit::Days) << 2.0 << false << true << 700000.0;
    QTest::newRow("days without breakfast for a new room: asked")
        << false << false << int(Unit::Days) << 1.0 << false << true << 350000.0;
}

void TestRoomLinePricing::extension()
{
    QFETCH(bool, stored);
    QFETCH(bool, storedWithoutBreakfast);
    QFETCH(int, unit);
    QFETCH(double, qty);
    QFETCH(bool, withBreakfast);
    QFETCH(bool, asks);
    QFETCH(double, total);
    RoomLinePricing::Extension e;
    e.stored = stored;
    // A room new to the stay has nothing stored, so its existing price is 0 and a days total is
    // the extension alone.
    e.existing = stored ? 700000.0 : 0.0;
    e.storedWithoutBreakfast = storedWithoutBreakfast;
    // The table keeps the unit as an int, so it is cast back to the enum here.
    e.unit = RoomLinePricing::ExtendBy(unit);
    e.qty = qty;
    e.rate = 350000.0;
    e.breakfast = 50000.0;
    e.withBreakfast = withBreakfast;
    QCOMPARE(RoomLinePricing::needsNoBreakfastQuestion(e), asks);
    QCOMPARE(RoomLinePricing::extensionTotal(e), total);
}

void TestRoomLinePricing::extendedCheckOut_data()
{
    using Unit = RoomLinePricing::ExtendBy;
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("qty");
    QTest::addColumn<QDateTime>("datePicker");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QDateTime>("expected");
    // Days count from the date picker as it stands, hours from the full check-out moment.
    QTest::newRow("two days") << int(Unit::Days) << 2 << at("2026-03-11 09:15:00") << at("2026-03-11 12:00:00")
                              << at("2026-03-13 09:15:00");
    // 2026 is not a leap year, so three days from 27 February is 2 March, and the picker's 12:00
    // is kept.
    QTest::newRow("days across a month end") << int(Unit::Days) << 3 << at("2026-02-27 12:00:00")
                                             << at("2026-02-27 12:00:00") << at("2026-03-02 12:00:00");
    // Hours count from the moment, so 12:00 + 5 hours is 17:00, and the picker's 09:15 is not
    // used.
    QTest::newRow("hours") << int(Unit::Hours) << 5 << at("2026-03-11 09:15:00") << at("2026-03-11 12:00:00")
                           << at("2026-03-11 17:00:00");
    // 22:30 + 3 hours carries into the next date and gives 01:30 on 12 March.
    QTest::newRow("hours across midnight") << int(Unit::Hours) << 3 << at("2026-03-11 09:15:00")
                                           << at("2026-03-11 22:30:00") << at("2026-03-12 01:30:00");
}

void TestRoomLinePricing::extendedCheckOut()
{
    QFETCH(int, unit);
    QFETCH(int, qty);
    QFETCH(QDateTime, datePicker);
    QFETCH(QDateTime, moment);
    QFETCH(QDateTime, expected);
    QCOMPARE(RoomLinePricing::extendedCheckOut(RoomLinePricing::ExtendBy(unit), qty, datePicker, moment), expected);
}

// QTEST_GUILESS_MAIN runs without a widget application, which is enough for functions that use no
// window.
QTEST_GUILESS_MAIN(TestRoomLinePricing)
#include "test_roomlinepricing.moc"

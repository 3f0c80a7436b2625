#include "stay/roomlinepricing.h"

namespace {

// A moment cut down to the minute or hour, the way calendar differences count boundaries.
QDateTime truncated(const QDateTime &m, bool toHour)
{
    const QTime t = m.time();
    return QDateTime(m.date(), QTime(t.hour(), toHour ? 0 : t.minute()));
}

}

std::optional<qint64> RoomLinePricing::nights(const QDateTime &checkIn, const QDateTime &checkOut)
{
    const qint64 minutes = truncated(checkIn, false).secsTo(truncated(checkOut, false)) / 60;
    if (minutes <= 0)
        return std::nullopt;
    return (minutes + 1439) / 1440;
}

qint64 RoomLinePricing::hoursBetween(const QDateTime &from, const QDateTime &to)
{
    return truncated(from, true).secsTo(truncated(to, true)) / 3600;
}

double RoomLinePricing::lineTotal(double rate, double nights, double breakfast, bool withBreakfast)
{
    // The two sums are written as the desk has always added them, so that the rounding of a
    // fractional rate comes out the same.
    return withBreakfast ? rate * nights + nights * breakfast : nights * rate;
}

QDateTime RoomLinePricing::extendedCheckOut(ExtendBy unit, int qty, const QDateTime &checkOutDate,
                                            const QDateTime &checkOutMoment)
{
    return unit == ExtendBy::Hours ? checkOutMoment.addSecs(qint64(qty) * 3600) : checkOutDate.addDays(qty);
}

bool RoomLinePricing::needsNoBreakfastQuestion(const Extension &e)
{
    return e.unit == ExtendBy::Days && !e.withBreakfast && !(e.stored && e.storedWithoutBreakfast);
}

double RoomLinePricing::extensionTotal(const Extension &e)
{
    if (e.unit == ExtendBy::Hours)
        return e.existing + e.qty * HourlyExtension;
    if (e.withBreakfast)
        return e.qty * e.breakfast + e.rate * e.qty + e.existing;
    if (e.stored && e.storedWithoutBreakfast)
        return e.existing + e.rate * e.qty;
    return e.rate * e.qty;
}

#pragma once
#include <QDateTime>
#include <optional>

// The arithmetic of a room line on the stay screen: how many nights a stay counts, what a room
// line costs for those nights, and what an extension adds. Plain numbers in and out, no database
// and no widget, so that every rule can be checked on its own.
//
// Money is whole rupiah as a double, the way the screen reads its money boxes. The breakfast price
// is the package's price for the room line per night: it is charged once a night whatever the
// number of adults and children in the room.
class RoomLinePricing {
public:
    // What an hour of extension costs, whatever the room.
    static constexpr double HourlyExtension = 50000.0;

    // Nights between check-in and check-out. Both moments count to the minute (seconds dropped),
    // and every started 24 hours is a night: 14:00 to 12:00 the next day is one night, a stay of
    // one minute past 24 hours two. Nothing when check-out is not after check-in.
    static std::optional<qint64> nights(const QDateTime &checkIn, const QDateTime &checkOut);

    // Whole hours from one moment to another, both cut down to the hour first (10:59 to 12:00 is
    // two hours, 12:00 to 12:59 none); negative when `to` lies before `from`.
    static qint64 hoursBetween(const QDateTime &from, const QDateTime &to);

    // A new room line: the room rate for every night, plus the breakfast for every night when a
    // package is chosen.
    static double lineTotal(double rate, double nights, double breakfast, bool withBreakfast);

    // ---- extension ----------------------------------------------------------------------------
    enum class ExtendBy { Days, Hours };
    // The check-out after an extension: by days from the check-out date's picker moment, by hours
    // from the full check-out moment (date with its time).
    static QDateTime extendedCheckOut(ExtendBy unit, int qty, const QDateTime &checkOutDate,
                                      const QDateTime &checkOutMoment);

    struct Extension {
        bool stored = false;         // the room already has a line in the cart
        double existing = 0;         // the stored line's total (0 without a line)
        bool storedWithoutBreakfast = false; // the stored line has no breakfast package ("0")
        ExtendBy unit = ExtendBy::Days;
        double qty = 0;
        double rate = 0;
        double breakfast = 0;
        bool withBreakfast = false;  // a package is chosen now
    };
    // The line total after extending. An extension by hours adds the hourly price to the line as
    // it stands; by days it adds the rate (and the breakfast, when a package is chosen) for each
    // day. A room new to the stay extended without breakfast costs the rate for the days alone.
    // Without a package for a stored line that has one, the clerk is asked first; this is then the
    // total of the days alone (see needsNoBreakfastQuestion).
    static double extensionTotal(const Extension &e);
    // True when the extension has no package chosen and the stored line does not already say
    // "no breakfast": the clerk confirms an extension without breakfast.
    static bool needsNoBreakfastQuestion(const Extension &e);
};

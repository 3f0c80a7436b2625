#pragma once
#include <QSqlDatabase>
#include <QString>

// Booking numbers: eight digits, the largest number in use plus one.
//
// A new stay gets its number when the stay screen opens, long before booked_info holds it, and
// the cart lines (booked_temp.bookedid) are keyed by that number from the first added room on.
// Two workstations opening a new stay at the same moment would therefore share one cart if the
// number were only read. So a drawn number is claimed at once in booking_number_claim, whose
// primary key refuses a second claim; the losing draw is rolled back and drawn again. This works
// on a multi-primary cluster too (unique key and retry, no server-local lock).
namespace BookingNumbers {

// The number after largest: its last eight characters plus one, written with eight digits
// ("00000041" gives "00000042"); "00000001" when largest is "".
QString following(const QString &largest);

// Draws the next number and claims it; "" when the database refused (error in *error).
// giveBack: a number claimed for a stay that was left unsaved, released with the draw unless it
// was stored meanwhile (as release() before the draw would, so it may be drawn again at once).
QString next(QSqlDatabase db, QString *error = nullptr, const QString &giveBack = QString());

// Gives back the claim of a number that was never stored, so that the next draw may hand it out
// again (a new stay closed without saving). A stored number is never released.
bool release(QSqlDatabase db, const QString &number);

// True when booked_info already stores number (another program may store bookings too; a save
// that finds its number taken draws a new one).
bool isStored(QSqlDatabase db, const QString &number);

}

#pragma once
#include <QString>

// Codes stored in booked_info.bookingstatus.
namespace BookingStatus {
inline const QString Reserved = QStringLiteral("0");
inline const QString Cancelled = QStringLiteral("2");
inline const QString CheckedOutElsewhere = QStringLiteral("3");   // written by other programs only
inline const QString CheckedIn = QStringLiteral("4");
inline const QString CheckedOut = QStringLiteral("5");
}

// Codes stored in tbl_roomnofloorassign.status.
namespace RoomStatus {
inline const QString Ready = QStringLiteral("1");
inline const QString Booked = QStringLiteral("2");
inline const QString Cleaning = QStringLiteral("3");
inline const QString Occupied = QStringLiteral("4");
inline const QString Repair = QStringLiteral("5");
}

// Twips as the screens were designed, 15 to a pixel.
constexpr int twips(int t) { return t / 15; }

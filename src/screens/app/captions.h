#pragma once
#include <QString>

// The main window's caption names the workflow in progress; screens read it back to decide what
// a button does. This is the one list of those texts.
namespace Caption {
inline const QString Initial = QStringLiteral("Velmora Hotel");
inline const QString Prefix = QStringLiteral("Velmora Hotel Management System Ver. 1.00.01 - ");

inline const QString Dashboard = QStringLiteral("Dashboard");
inline const QString BookingList = QStringLiteral("Booking List");
inline const QString PaymentPending = QStringLiteral("Payment Pending");
inline const QString RoomStatus = QStringLiteral("Room Status");
inline const QString AdditionalPrice = QStringLiteral("Additional Price");
inline const QString CardStatus = QStringLiteral("Card Status");
inline const QString DirectCheckIn = QStringLiteral("Direct Check In");
inline const QString DirectCheckInNewCustomer = QStringLiteral("Direct Check In - New Customer");
inline const QString DirectCheckInRoomStatus = QStringLiteral("Direct Check In - Room Status");
inline const QString BookingRoom = QStringLiteral("Booking Room");
inline const QString BookingRoomNewCustomer = QStringLiteral("Booking Room - New Customer");
inline const QString BookingRoomRoomStatus = QStringLiteral("Booking Room - Room Status");
inline const QString BookedCheckIn = QStringLiteral("Booked Check In");
inline const QString BookedUpdate = QStringLiteral("Booked Update");
inline const QString BookedUpdateEditRoom = QStringLiteral("Booked Update - Edit Room");
inline const QString BookedUpdateRoomStatus = QStringLiteral("Booked Update - Room Status");
inline const QString BookedUpdateEditRoomRoomStatus = QStringLiteral("Booked Update - Edit Room - Room Status");
inline const QString ViewCheckin = QStringLiteral("View Checkin");
inline const QString MoveRooms = QStringLiteral("View Check In - Move Rooms");
inline const QString MoveRoomsRoomStatus = QStringLiteral("View Check In - Move Rooms - Room Status");
inline const QString ExtendRooms = QStringLiteral("View Checkin - Ekstend Rooms");
inline const QString ExtendRoomsRoomStatus = QStringLiteral("View Checkin - Ekstend Rooms - Room Status");
inline const QString CheckOut = QStringLiteral("View Check In - Check Out");
inline const QString RegistrationCard = QStringLiteral("Registration Card Room and Export Invoice");

// Full caption text of a mode.
inline QString of(const QString &modeTitle) { return Prefix + modeTitle; }

// The room status board opened over a workflow: the five modes that keep their own name get
// " - Room Status" appended; every other mode opens it as "Booking Room - Room Status".
QString roomStatusCaptionFor(const QString &currentCaption);
// The mode title of a full caption ("" when the caption carries no mode).
QString modeOf(const QString &caption);
}

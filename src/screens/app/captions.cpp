/*
 * Derives the room-status caption from the current caption and splits the mode title off a full
 * caption.
 */
#include "app/captions.h"

namespace Caption {
QString roomStatusCaptionFor(const QString &current)
{
    for (const QString &mode : {DirectCheckIn, BookedUpdate, MoveRooms, BookedUpdateEditRoom, ExtendRooms}) {
        if (current == of(mode))
            return current + QStringLiteral(" - Room Status");
    }
    // Any other caption, Initial included, falls back to this.
    return of(BookingRoomRoomStatus);
}

QString modeOf(const QString &caption)
{
    return caption.startsWith(Prefix) ? caption.mid(Prefix.size()) : QString();
}
}

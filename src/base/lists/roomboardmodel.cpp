/*
 * Presents the room status board as a flat list model: each room becomes one row whose text is the
 * room number and whose picture is chosen by its status code from one shared set of pictures
 * loaded at start. setRooms takes each refresh of the board and either resets the model or signals
 * only the rows that differ, so the view keeps its layout. The RoomImageList a model points at
 * must outlive that model.
 */
#include "lists/roomboardmodel.h"
#include "data/status.h"
#include <QIcon>

RoomImageList::RoomImageList()
{
    for (const QString &key : {QStringLiteral("RoomReady"), QStringLiteral("RoomBook"), QStringLiteral("RoomX"),
                              QStringLiteral("RoomIn"), QStringLiteral("RoomMT"), QStringLiteral("AllRoom")}) {
        const QIcon icon(QStringLiteral(":/rooms/%1.svg").arg(key));
        const QPixmap p = icon.pixmap(IconSize, IconSize);
        // A picture whose resource cannot be drawn is left out of both hashes, so picture() gives
        // a null pixmap and the board shows that status without a picture.
        if (p.isNull())
            continue;
        pictures.insert(key, p);
        sources.insert(key, icon);
    }
}

QPixmap RoomImageList::picture(const QString &key, int size) const
{
    const auto it = sources.constFind(key);
    // Drawn from the icon at the requested size rather than enlarged from the 64-pixel copy kept
    // in pictures.
    return it == sources.constEnd() ? QPixmap() : it->pixmap(size, size);
}

QString RoomImageList::keyOf(const QString &status)
{
    if (status == RoomStatus::Ready)
        return QStringLiteral("RoomReady");
    if (status == RoomStatus::Booked)
        return QStringLiteral("RoomBook");
    if (status == RoomStatus::Cleaning)
        return QStringLiteral("RoomX");
    if (status == RoomStatus::Occupied)
        return QStringLiteral("RoomIn");
    if (status == RoomStatus::Repair)
        return QStringLiteral("RoomMT");
    return QString();
}

RoomBoardModel::RoomBoardModel(const RoomImageList *images, QObject *parent)
    : QAbstractListModel(parent), images(images)
{
}

void RoomBoardModel::setRooms(QVector<BoardRoom> rooms)
{
    // The board is read again on every refresh, and mostly only a few rooms have changed state:
    // the same rooms in the same order are updated in place, which keeps the view's layout and
    // scroll position instead of laying a thousand rooms out again.
    bool sameRooms = rooms.size() == list.size();
    for (qsizetype i = 0; sameRooms && i < rooms.size(); ++i)
        sameRooms = rooms[i].roomAssignId == list[i].roomAssignId && rooms[i].roomNo == list[i].roomNo;
    // Any change of count, id or order, for example a room added or a filter applied, resets the
    // whole model.
    if (!sameRooms) {
        beginResetModel();
        list = std::move(rooms);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        // The comparison covers all five fields, so a room whose status alone changed is signalled
        // and the others stay untouched.
        if (rooms[i] == list[i])
            continue;
        list[i] = rooms[i];
        const QModelIndex at = index(int(i));
        emit dataChanged(at, at);
    }
}

int RoomBoardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(list.size());
}

QVariant RoomBoardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= list.size())
        return QVariant();
    const BoardRoom &r = list[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return r.roomNo;
    case Qt::DecorationRole: {
        // A room whose status is outside the known codes has no picture of its own.
        const QString key = RoomImageList::keyOf(r.status);
        return key.isEmpty() ? QVariant() : QVariant(images->picture(key));
    }
    case Qt::ToolTipRole:
        return r.roomType.isEmpty() ? r.roomNo : r.roomNo + QStringLiteral(" · ") + r.roomType;
    case TagRole:
        return r.roomAssignId;
    case KeyRole:
        // The key follows the row position, so row 0 is "Item1" and a room's key changes when the
        // list is reordered.
        return QStringLiteral("Item") + QString::number(index.row() + 1);
    case PictureKeyRole:
        return RoomImageList::keyOf(r.status);
    case StatusRole:
        return r.status;
    case RoomTypeRole:
        return r.roomType;
    default:
        return QVariant();
    }
}

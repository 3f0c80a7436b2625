#pragma once
#include "lists/roomboardstore.h"
#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QPixmap>

// The board's pictures, one per room status and one for "all rooms", under their keys.
class RoomImageList {
public:
    static constexpr int IconSize = 64;
    RoomImageList();
    // The picture of a key ("RoomReady", "RoomBook", "RoomX", "RoomIn", "RoomMT", "AllRoom");
    // a null pixmap for an unknown key.
    QPixmap picture(const QString &key) const { return pictures.value(key); }
    // The same picture drawn at another size (the detail panel shows it larger).
    QPixmap picture(const QString &key, int size) const;
    bool contains(const QString &key) const { return pictures.contains(key); }
    // The picture key of a room status; "" for a status outside "1" to "5".
    static QString keyOf(const QString &status);

private:
    QHash<QString, QPixmap> pictures;
    QHash<QString, QIcon> sources;
};

// Every room of the board as one item: the room number as text, the status picture, the
// roomassignid as tag, "Item" + position as key. The pictures are shared, so a hotel of any size
// costs one small record per room and the view lays out only what is on screen.
class RoomBoardModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TagRole = Qt::UserRole + 1,   // roomassignid
        KeyRole,                      // "Item1", "Item2" ...
        PictureKeyRole,               // "RoomReady" ...
        StatusRole,
        RoomTypeRole
    };

    RoomBoardModel(const RoomImageList *images, QObject *parent = nullptr);

    void setRooms(QVector<BoardRoom> rooms);
    void clear() { setRooms({}); }
    const QVector<BoardRoom> &rooms() const { return list; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const RoomImageList *images;
    QVector<BoardRoom> list;
};

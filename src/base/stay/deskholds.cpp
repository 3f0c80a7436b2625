#include "stay/deskholds.h"
#include "data/connection.h"

DeskHolds::DeskHolds(std::function<QString()> workstation, std::function<QString()> clerk, QObject *parent)
    : QObject(parent), workstation(std::move(workstation)), clerk(std::move(clerk)), deskToken(HoldDesk::newToken())
{
    timer = new QTimer(this);
    timer->setInterval(HoldStore::renewIntervalMs());
    connect(timer, &QTimer::timeout, this, &DeskHolds::beat);
    timer->start();
}

HoldStore DeskHolds::store() const
{
    used = true;
    return HoldStore(Connection::db2(), {deskToken, workstation ? workstation() : QString(), clerk ? clerk() : QString()});
}

void DeskHolds::beat()
{
    // The expiry may have been set after the timer started (tests shorten it).
    timer->setInterval(HoldStore::renewIntervalMs());
    if (!Connection::isOpen2())
        return;
    HoldStore holds(Connection::db2(), {deskToken, QString(), QString()});
    if (used)
        holds.renewAll();
    holds.releaseExpired(5);
}

void DeskHolds::releaseAll()
{
    if (used && Connection::isOpen2())
        store().releaseAll();
}

void DeskHolds::releaseDeadDesks(int limit)
{
    if (Connection::isOpen2())
        store().releaseExpired(limit);
}

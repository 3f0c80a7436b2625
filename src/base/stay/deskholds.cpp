#include "stay/deskholds.h"
#include "data/connection.h"
#include "data/sql.h"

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
    // A beat can fire while a save lets the window repaint between its statements: its statements
    // would then run inside the save's transaction (and a conflict of theirs would undo the save's
    // work), so it waits for the next beat.
    if (!Connection::isOpen2() || Sql::inTransaction(Connection::db2()))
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

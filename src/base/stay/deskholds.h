#pragma once
#include "stay/holdstore.h"
#include <QObject>
#include <QTimer>
#include <functional>

// This desk's holds on stays while the program runs: who the desk is (a token of this run, the
// workstation and the signed-in clerk, read when a hold is taken) and the heartbeat that renews
// its holds on the server and lets go of the carts of desks that stopped answering. The main
// window owns one; the stay screen takes and lets go of holds through it. Nothing here shows a
// message: a renewal that fails is tried again at the next beat, and a hold that could not be
// renewed for the whole expiry is simply taken over elsewhere.
class DeskHolds : public QObject {
    Q_OBJECT
public:
    DeskHolds(std::function<QString()> workstation, std::function<QString()> clerk, QObject *parent = nullptr);

    // The holds on the window's writing connection (connection 2) as it stands.
    HoldStore store() const;
    const QString &token() const { return deskToken; }

    // One beat: renew this desk's holds, then let go of a few holds of dead desks (bounded, so a
    // beat stays short). Does nothing while the writing connection is closed.
    void beat();
    // Lets go of every hold of this desk (sign-out, program end); nothing while not connected.
    void releaseAll();

    QTimer *heartbeat() const { return timer; }

private:
    std::function<QString()> workstation;
    std::function<QString()> clerk;
    QString deskToken;
    QTimer *timer = nullptr;
    // Whether this desk has been handed its holds at all: a desk that never held anything has
    // nothing to renew or let go (no statement at start and sign-out).
    mutable bool used = false;
};

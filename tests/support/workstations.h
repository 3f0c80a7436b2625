#pragma once
#include "stay/invariants.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QElapsedTimer>
#include <atomic>
#include <functional>

// Simulated front desks working on one hotel at once: each desk is a thread with its own
// connection doing the program's own widget-free operations in a random but seeded mix, closing
// every stay it opens the way the stay screen does (rooms given back, cart emptied), so that at
// the end of a run the database must keep every invariant.
namespace Workstations {

struct Options {
    int desks = 4;
    int seconds = 10;
    quint32 seed = 1;
    // Connection strings of the servers the desks are spread over (desk i uses entry i % size);
    // empty: the program's own settings (My.ini).
    QStringList servers;
    // Set from outside to end the run early (the server-kill test).
    std::atomic<bool> *stop = nullptr;
    // Pause between two actions of one desk, ms (0: none).
    int thinkMs = 0;
    // How often (percent of the openings of a stored stay) a desk reaches for the same few stays
    // as every other desk (the oldest ones of their kind) instead of random ones, so that desks
    // meet on one stay and the later one is refused by the first one's hold.
    int sameStaysPercent = 0;
    // The first desk's number: the desks are named load_desk_<n> from it on (their workstation
    // in the holds), so that desks run by several processes are told apart.
    int firstDeskIndex = 0;
    // A clerk's work on a stay between opening it (its cart filled, or a stored stay opened) and
    // saving it: each desk pauses up to this long there (ms, 0: none), holding the stay and its
    // rooms, so that a desk killed meanwhile leaves them held.
    int midWorkMs = 0;
    // Run on a thread of its own beside the desks, with the run's clock (a node killed and started
    // again at set moments); the run ends when both the desks and this are done.
    std::function<void(const QElapsedTimer &clock)> beside;
};

// One action: when it began and ended (ms from the start of the run) and how it went.
struct Event {
    qint32 startMs = 0;
    qint32 endMs = 0;
    quint8 result = 0;   // 0 done, 1 refused, 2 failed, 3 idle
};

// What one kind of action did.
struct Kind {
    QString name;
    int done = 0;       // went through
    int refused = 0;    // refused as the program refuses it (room taken meanwhile, stay moved on ...)
    int failed = 0;     // the database failed (lost connection, lock time-outs past every retry)
    int idle = 0;       // nothing to do it on (no ready room, no reservation, no stay in the house)
    qint64 retries = 0; // transactions rolled back and run again
    QList<double> ms;   // latency of each action, whole workflow
    QStringList errors; // the first failures' reasons
    QVector<Event> events;
};

// A stretch of the run, for the figures per phase (ms from the start).
struct Phase {
    QString name;
    qint64 fromMs = 0;
    qint64 toMs = 0;
};

struct Report {
    QVector<Kind> kinds;
    double seconds = 0;
    // Bookings a desk was told were stored, and new stays whose save failed (the server went away
    // mid-save: stored wholly or not at all, which is for the invariant checker to prove).
    QStringList savedNewStays;
    QStringList failedNewStays;
    int cleanupsLeft = 0;    // stays a desk could not close by the end (their carts remain)
    int heldElsewhere = 0;   // stored stays a desk reached for that another desk had open
    QString table() const;   // the figures, one row per kind
    int done() const;
    int failed() const;
    // Actions begun in each phase, done / refused / idle / failed with their latency.
    QString phaseTable(const QVector<Phase> &phases) const;
    // The longest time between two actions that went through, among those ending in
    // [fromMs, toMs]; *atMs receives when that gap began.
    qint64 longestStall(qint64 fromMs, qint64 toMs, qint64 *atMs = nullptr) const;
};

// Adds ready rooms so that the desks have room to work (numbers from 501 on); false on failure.
bool addRooms(QSqlDatabase db, int count);

Report run(const Options &options);

}

#pragma once
#include <QString>
#include <functional>

// One copy of the program per desk and user. The place is a lock file in the user's runtime
// folder ($XDG_RUNTIME_DIR, which belongs to the user's session and is emptied when it ends),
// so another account on the same desk has a place of its own, and the lock of a copy that is
// gone (ended, crashed, killed) never blocks: the next start finds its process dead and takes
// the place over. A copy that holds the place also listens beside the lock, so a second start
// can ask it to bring its window forward before it ends.
namespace InstanceGuard {

// The folder of the lock: $XDG_RUNTIME_DIR when it is an absolute folder; else a folder of this
// user's own in the temporary folder ($TMPDIR or /tmp, "velmora-<uid>", mode 0700).
QString folder();
QString lockPath();

enum class Outcome {
    Taken,          // this copy holds the place (also when it already did)
    AlreadyOpen,    // a running copy holds it; it has been asked to come forward
    Unavailable,    // no lock could be made (no usable folder): run without the guard
};
Outcome take();
bool held();
// Lets the place go (the lock file is removed); also done when the program ends.
void release();

// What the copy that holds the place does when a second start asks it to come forward (the
// main window raises itself); called on the window's thread.
void setComeForward(std::function<void()> handler);

// What a second start tells the clerk before it ends.
QString alreadyOpenMessage();

}

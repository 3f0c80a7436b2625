#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

// Qt's own log lines and the program's technical detail pass through here.
//
// A component that is merely absent on this machine (no sound output, no web browser) makes Qt
// and its back ends complain on every use; the first such complaint is told once, in one plain
// line, and its repeats are dropped. Everything else passes unchanged.
//
// The clerk reads one plain sentence when something fails; what a support person needs to find
// out why (the statement, the server's own error, the server and settings file a connection
// tried) goes to the program's log file instead: every warning, every line of the program's own
// categories ("velmora.*": failed statements, failed connections, the messages the clerk was
// shown), each entry with its time, the workstation and the signed-in clerk. The file lives in
// the user's state folder, $XDG_STATE_HOME/velmora/velmora.log (by default
// ~/.local/state/velmora/velmora.log), and is rotated by size: velmora.log.1 is the one before,
// and so on, a few kept. No password reaches it: a connection string's PWD= is masked in every
// entry, and statements are written with their password values masked where they are made.
namespace MessageLog {

enum class Absent { None, Sound, Browser };

// Which absent component a log line speaks of, if any.
Absent classify(const char *category, const QString &text);

// Where lines go after filtering; by default Qt's standard output (stderr).
using Sink = std::function<void(QtMsgType, const QMessageLogContext &, const QString &)>;

// Installs the filter and the log file for the whole program; a sink replaces the default
// output (tests).
void install(Sink sink = {});
// Removes it again and forgets which components were already reported.
void uninstall();

// The folder of the log file: the one set, else $XDG_STATE_HOME/velmora, else
// ~/.local/state/velmora. Tests point it at a temporary folder.
QString folder();
void setFolder(const QString &folder);   // empty restores the default
QString filePath();
// The file is rotated when an entry would take it past maxBytes; keep older files stay.
void setRotation(qint64 maxBytes, int keep);

// Who is at the desk, written into every entry. The workstation defaults to the host name.
void setWorkstation(const QString &workstation);
void setClerk(const QString &clerk);   // empty once signed out

// The text with any connection string's password masked ("PWD=secret;" becomes "PWD=***;").
QString masked(const QString &text);

}

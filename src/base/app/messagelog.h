#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

// Qt's own log lines pass through here. A component that is merely absent on this machine (no
// sound output, no web browser) makes Qt and its back ends complain on every use; the first such
// complaint is told once, in one plain line, and its repeats are dropped. Everything else passes
// unchanged.
namespace MessageLog {

enum class Absent { None, Sound, Browser };

// Which absent component a log line speaks of, if any.
Absent classify(const char *category, const QString &text);

// Where lines go after filtering; by default Qt's standard output (stderr).
using Sink = std::function<void(QtMsgType, const QMessageLogContext &, const QString &)>;

// Installs the filter for the whole program; a sink replaces the default output (tests).
void install(Sink sink = {});
// Removes it again and forgets which components were already reported.
void uninstall();

}

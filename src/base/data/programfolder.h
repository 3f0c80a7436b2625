#pragma once
#include <QString>
#include <QStringList>

// The folder the program reads its own files from (My.ini, Update.exe, checkout.mp3, Img/).
// It is the executable's folder; tests point it at a temporary folder.
namespace ProgramFolder {
QString path();
void setPath(const QString &folder);
QString file(const QString &relative);   // path() joined with a relative name, '/' separated

// An installed program's folder belongs to the package, not to the desk, so a workstation keeps
// its own settings elsewhere: first the user's folder (~/.config/velmora), then the machine's
// (/etc/velmora). Tests point them at temporary folders.
QStringList workstationFolders();
void setWorkstationFolders(const QStringList &folders);   // empty restores the defaults

// Where a settings file is read: the program folder's copy whenever it exists, as it always has
// been; else the first workstation copy that exists; else the program folder's (read as empty,
// and created empty there where the folder can be written).
QString settingsFile(const QString &name);
}

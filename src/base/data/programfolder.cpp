/*
 * Resolves where the program's own files and settings files are read. setPath and
 * setWorkstationFolders store overrides in function-local statics, and path(), file() and
 * settingsFile() all read them, so overrides take effect on the next call. settingsFile tries the
 * program folder first, then each workstation folder in order.
 */
#include "data/programfolder.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}

QStringList &overrideWorkstationFolders()
{
    static QStringList f;
    return f;
}
}

namespace ProgramFolder {
QString path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath();
}

void setPath(const QString &folder) { overridePath() = folder; }

QString file(const QString &relative)
{
    QString rel = relative;
    rel.replace('\\', '/');
    // Leading slashes are stripped because QDir::filePath returns an absolute name unchanged, so
    // "/Img/a.png" must become "Img/a.png" to stay under path().
    while (rel.startsWith('/'))
        rel.remove(0, 1);
    return QDir(path()).filePath(rel);
}

QStringList workstationFolders()
{
    // A non-empty override replaces both defaults entirely; an empty list falls through to them.
    if (!overrideWorkstationFolders().isEmpty())
        return overrideWorkstationFolders();
    QStringList folders;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // When no user config location is known, only /etc/velmora is searched.
    if (!user.isEmpty())
        folders << QDir(user).filePath(QStringLiteral("velmora"));
    folders << QStringLiteral("/etc/velmora");
    return folders;
}

void setWorkstationFolders(const QStringList &folders) { overrideWorkstationFolders() = folders; }

QString settingsFile(const QString &name)
{
    const QString own = file(name);
    if (QFileInfo(own).isFile())
        return own;
    for (const QString &folder : workstationFolders()) {
        const QString copy = QDir(folder).filePath(name);
        if (QFileInfo(copy).isFile())
            return copy;
    }
    // The path is returned even though no copy exists, so callers read from and create the file in
    // the program folder.
    return own;
}
}

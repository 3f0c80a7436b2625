/*
 * Gives the program's folder, which is the setPath override when it is non-empty and otherwise the
 * executable's folder, and joins relative names onto it.
 */
#include "data/programfolder.h"
#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridePath()
{
    static QString p;
    return p;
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
    // Stripped so that filePath joins the name instead of taking it as absolute.
    while (rel.startsWith('/'))
        rel.remove(0, 1);
    return QDir(path()).filePath(rel);
}
}

#include "data/settings.h"
#include <QFile>

QString ReadSettingValue(const QString &path, const QString &section, const QString &key)
{
    QFile file(path);
    if (!file.exists()) {
        // The first read leaves an empty file behind, as the desk has always found it.
        if (file.open(QIODevice::ReadWrite))
            file.close();
    }
    // A read-only file is made writable again, as the program always did to its settings file.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromLocal8Bit(file.readAll());
    file.close();

    const QString header = "[" + section.toLower() + "]";
    const QString prefix = key.toLower() + "=";
    bool inSection = false;
    int pos = 0;
    const int n = text.size();
    while (pos < n) {
        int end = pos;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QString line = text.mid(pos, end - pos);
        // CR LF counts as one line end; a bare CR or a bare LF each end a line too.
        if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n')
            pos = end + 2;
        else
            pos = end + 1;

        const QString lower = line.toLower();
        if (lower.contains('[')) {
            inSection = (lower == header);
            continue;
        }
        if (!inSection)
            continue;
        if (lower.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return QString();
}

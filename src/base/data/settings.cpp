#include "data/settings.h"
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <sys/stat.h>

namespace {

// Every re-open of a connection reads five settings: the file is read once and kept while it
// stays the same file with the same size, times and mode. A file changed in the last second
// is read again each time, because a change within the file system's time step would leave its
// times as they were (the same rule git uses for its index).
struct Signature {
    qint64 inode = -1, size = -1, mtimeNs = -1, ctimeNs = -1, mode = -1;
    bool operator==(const Signature &o) const
    {
        return inode == o.inode && size == o.size && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs && mode == o.mode;
    }
};

bool signatureOf(const QString &path, Signature *sig)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    sig->inode = qint64(st.st_ino);
    sig->size = qint64(st.st_size);
    sig->mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    sig->ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    sig->mode = qint64(st.st_mode);
    return true;
}

struct Cached {
    Signature sig;
    QString text;
};

QMutex cacheLock;
QHash<QString, Cached> &cache()
{
    static QHash<QString, Cached> c;
    return c;
}

constexpr qint64 kSettledNs = 1000000000LL;

QString readSettingsText(const QString &path, bool *ok)
{
    *ok = false;
    Signature sig;
    if (signatureOf(path, &sig) && (sig.mode & S_IWUSR)) {
        QMutexLocker hold(&cacheLock);
        const auto hit = cache().constFind(path);
        if (hit != cache().constEnd() && hit->sig == sig) {
            *ok = true;
            return hit->text;
        }
    }
    QFile file(path);
    if (!file.exists()) {
        // The first read leaves an empty file behind, as the desk has always found it.
        if (file.open(QIODevice::ReadWrite))
            file.close();
    }
    // A read-only file is made writable again, as the program always did to its settings file.
    if (!(file.permissions() & QFileDevice::WriteOwner))
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    Signature before;
    const bool known = signatureOf(path, &before);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromLocal8Bit(file.readAll());
    file.close();
    *ok = true;
    Signature after;
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
    QMutexLocker hold(&cacheLock);
    if (known && signatureOf(path, &after) && after == before && nowNs - after.mtimeNs > kSettledNs
        && nowNs - after.ctimeNs > kSettledNs)
        cache().insert(path, Cached{after, text});
    else
        cache().remove(path);
    return text;
}

}

QString ReadSettingValue(const QString &path, const QString &section, const QString &key)
{
    bool ok = false;
    const QString text = readSettingsText(path, &ok);
    if (!ok)
        return QString();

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

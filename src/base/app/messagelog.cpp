#include "app/messagelog.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSysInfo>
#include <cstdio>
#include <cstring>

namespace MessageLog {
namespace {

// About a megabyte a file and four older ones: weeks of a desk's failures, never a full disk.
constexpr qint64 kDefaultMaxBytes = 1024 * 1024;
constexpr int kDefaultKeep = 4;

struct State {
    QMutex mutex;
    Sink sink;
    QtMessageHandler previous = nullptr;
    bool installed = false;
    bool soundTold = false;
    bool browserTold = false;
    QString folder;
    qint64 maxBytes = kDefaultMaxBytes;
    int keep = kDefaultKeep;
    QString workstation;
    QString clerk;
    QFile file;
};

State &state()
{
    static State s;
    return s;
}

// A write to the file that itself makes Qt complain must not come back into the handler.
thread_local bool writing = false;

void forward(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    State &s = state();
    if (s.sink)
        s.sink(type, context, text);
    else if (s.previous)
        s.previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "";
}

QString defaultFolder()
{
    // The state folder of the XDG base directories (Qt 6.4 names none): logs belong there, not
    // with the settings (~/.config) nor the caches. A relative XDG_STATE_HOME is invalid and ignored.
    const QString xdg = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
    const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg) ? xdg
                                                                       : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/velmora"));
}

QString folderLocked(const State &s) { return s.folder.isEmpty() ? defaultFolder() : s.folder; }

QString rotatedName(const QString &path, int n) { return path + QLatin1Char('.') + QString::number(n); }

// Opens the file (and its folder, private to the user: the entries name guests and statements).
bool openLocked(State &s)
{
    const QString path = folderLocked(s) + QStringLiteral("/velmora.log");
    if (s.file.isOpen() && s.file.fileName() == path)
        return true;
    s.file.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile::setPermissions(QFileInfo(path).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s.file.setFileName(path);
    if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    s.file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// velmora.log becomes velmora.log.1, .1 becomes .2 ..., the oldest beyond keep goes.
void rotateLocked(State &s)
{
    const QString path = s.file.fileName();
    s.file.close();
    QFile::remove(rotatedName(path, s.keep));
    for (int n = s.keep - 1; n >= 1; --n) {
        if (QFile::exists(rotatedName(path, n)))
            QFile::rename(rotatedName(path, n), rotatedName(path, n + 1));
    }
    if (s.keep > 0)
        QFile::rename(path, rotatedName(path, 1));
    else
        QFile::remove(path);
}

// True when the entry is in the file.
bool writeEntry(QtMsgType type, const char *category, const QString &text)
{
    if (writing)
        return false;
    writing = true;
    State &s = state();
    QMutexLocker lock(&s.mutex);
    bool written = false;
    if (openLocked(s)) {
        const QString who = s.workstation.isEmpty() ? QSysInfo::machineHostName() : s.workstation;
        QString entry = QDateTime::currentDateTime().toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc()).toString(Qt::ISODateWithMs) + QStringLiteral(" workstation=") + who
            + QStringLiteral(" clerk=") + (s.clerk.isEmpty() ? QStringLiteral("(none signed in)") : s.clerk)
            + QLatin1Char(' ') + QString::fromLatin1(category && *category ? category : "default") + QLatin1Char(' ')
            + QString::fromLatin1(levelName(type)) + QLatin1Char('\n');
        for (const QString &line : masked(text).split(QLatin1Char('\n')))
            entry += QStringLiteral("    ") + line + QLatin1Char('\n');
        const QByteArray bytes = entry.toUtf8();
        if (s.file.size() > 0 && s.file.size() + bytes.size() > s.maxBytes) {
            rotateLocked(s);
            openLocked(s);
        }
        written = s.file.isOpen() && s.file.write(bytes) == bytes.size() && s.file.flush();
    }
    writing = false;
    return written;
}

bool ownCategory(const char *category) { return category && std::strncmp(category, "velmora.", 8) == 0; }

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    State &s = state();
    if (ownCategory(context.category)) {
        // The program's own detail: into the file; on the terminal only when the file can not
        // be written (a read-only home), so it is not lost.
        if (!writeEntry(type, context.category, text))
            forward(type, context, masked(text));
        return;
    }
    const Absent absent = (type == QtWarningMsg || type == QtInfoMsg || type == QtCriticalMsg)
        ? classify(context.category, text)
        : Absent::None;
    if (absent == Absent::None) {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            writeEntry(type, context.category, text);
        forward(type, context, text);
        return;
    }
    QString plain;
    {
        QMutexLocker lock(&s.mutex);
        bool &told = absent == Absent::Sound ? s.soundTold : s.browserTold;
        if (told)
            return;
        told = true;
    }
    if (absent == Absent::Sound)
        plain = QStringLiteral("no sound output is available, so the check-out alarm stays silent (%1)").arg(text);
    else
        plain = QStringLiteral("no web browser could be started (%1)").arg(text);
    writeEntry(QtInfoMsg, "velmora", plain);
    // Printed as "velmora: no sound output ..." by Qt's standard format.
    QMessageLogContext plainContext(context.file, context.line, context.function, "velmora");
    forward(QtInfoMsg, plainContext, plain);
}

}

Absent classify(const char *category, const QString &text)
{
    const char *cat = category ? category : "";
    if (std::strncmp(cat, "qt.multimedia", 13) == 0)
        return Absent::Sound;
    if (text.startsWith(QLatin1String("PulseAudioService:")) || text.contains(QLatin1String("pa_context_connect"))
        || text.contains(QLatin1String("GStreamer"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("No audio device"), Qt::CaseInsensitive))
        return Absent::Sound;
    if (text.startsWith(QLatin1String("Unable to detect a web browser"))
        || (text.contains(QLatin1String("QPlatformServices::openUrl")) && text.contains(QLatin1String("http"))))
        return Absent::Browser;
    return Absent::None;
}

void install(Sink sink)
{
    State &s = state();
    s.sink = std::move(sink);
    s.soundTold = false;
    s.browserTold = false;
    if (!s.installed) {
        s.previous = qInstallMessageHandler(handler);
        s.installed = true;
    }
    // The program's own categories are quiet below warnings unless the log is there to take them
    // (a test or tool without it would print every message shown).
    QLoggingCategory::setFilterRules(QStringLiteral("velmora.*.info=true"));
}

void uninstall()
{
    State &s = state();
    if (s.installed)
        qInstallMessageHandler(s.previous);
    QLoggingCategory::setFilterRules(QString());
    s.installed = false;
    s.previous = nullptr;
    s.sink = {};
    s.soundTold = false;
    s.browserTold = false;
    QMutexLocker lock(&s.mutex);
    s.file.close();
}

QString folder()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return folderLocked(s);
}

void setFolder(const QString &folder)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.folder = folder;
    s.file.close();
}

QString filePath() { return folder() + QStringLiteral("/velmora.log"); }

void setRotation(qint64 maxBytes, int keep)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxBytes;
    s.keep = keep >= 0 ? keep : kDefaultKeep;
}

void setWorkstation(const QString &workstation)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.workstation = workstation;
}

void setClerk(const QString &clerk)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.clerk = clerk;
}

QString masked(const QString &text)
{
    // The connection string's password, wherever a driver or a tool repeats it: up to the next
    // ";" or, in braces, up to the closing one.
    static const QRegularExpression pwd(QStringLiteral("(PWD|PASSWORD)=(\\{[^}]*\\}|[^;\\s]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(pwd, QStringLiteral("\\1=***"));
    return out;
}

}

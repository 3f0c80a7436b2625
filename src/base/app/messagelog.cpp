#include "app/messagelog.h"
#include <QMessageLogContext>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>
#include <cstring>

namespace MessageLog {
namespace {

struct State {
    QMutex mutex;
    Sink sink;
    QtMessageHandler previous = nullptr;
    bool installed = false;
    bool soundTold = false;
    bool browserTold = false;
};

State &state()
{
    static State s;
    return s;
}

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

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    State &s = state();
    const Absent absent = (type == QtWarningMsg || type == QtInfoMsg || type == QtCriticalMsg)
        ? classify(context.category, text)
        : Absent::None;
    if (absent == Absent::None) {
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
}

void uninstall()
{
    State &s = state();
    if (s.installed)
        qInstallMessageHandler(s.previous);
    s.installed = false;
    s.previous = nullptr;
    s.sink = {};
    s.soundTold = false;
    s.browserTold = false;
}

}

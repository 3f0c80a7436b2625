/*
 * Sends every message and question down one path: a quiet spell may hold a message back, then
 * inside a Once scope a repeat is dropped or the message is queued until the scope ends, and only
 * then is it logged and passed to the installed handler, or to the fallback when none is set. All
 * state lives in function-local statics shared by every call in the process. Once scopes nest:
 * depth counts live scopes, holding counts those that hold, and the seen and held lists are
 * cleared when the outermost one releases.
 */
#include "data/dialogs.h"
#include "data/faultlog.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace Dialogs {
namespace {

// Without a screen (a benchmark, the load tool) messages go to the standard error stream and
// every question is answered No.
class ConsoleHandler : public Handler {
public:
    bool show(const Shown &m) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(m.title), qPrintable(m.text));
        return false;
    }
};

// Returns a reference so setFallback can replace the pointer; it starts at the console handler,
// which lives for the whole process.
Handler *&fallback()
{
    static ConsoleHandler console;
    static Handler *h = &console;
    return h;
}

Handler *&current()
{
    static Handler *h = nullptr;
    return h;
}

// Messages held back for the rest of the current action (see quietForThisAction).
struct Quiet {
    bool on = false;
    int passes = 0;
    QElapsedTimer since;
};

Quiet &quiet()
{
    static Quiet q;
    return q;
}

// An action never lasts this long; a quiet spell older than this is over even where no event
// loop ran in between (tests, tools).
constexpr qint64 kActionMs = 2000;

// Questions always pass. A spell older than kActionMs ends itself here, and the first passes
// messages of a live spell still get through, each using one up. Example: quietForThisAction(1)
// lets the next exclamation through and holds back the one after it.
bool heldBack(Kind kind)
{
    Quiet &q = quiet();
    if (!q.on || kind == Kind::Question)
        return false;
    if (q.since.elapsed() > kActionMs) {
        q.on = false;
        return false;
    }
    if (q.passes > 0) {
        --q.passes;
        return false;
    }
    return true;
}

// The Once scopes alive (see Once): messages shown in them, and those held for their end.
struct OnceState {
    int depth = 0;
    int holding = 0;
    QList<Shown> seen;
    QList<Shown> held;
};

OnceState &once()
{
    static OnceState o;
    return o;
}

bool sameMessage(const Shown &a, const Shown &b) { return a.kind == b.kind && a.title == b.title && a.text == b.text; }

bool show(const Shown &m)
{
    // The table is indexed by the Kind value, so its order must follow the enum: Information,
    // Exclamation, Critical, Question.
    static const char *const names[] = {"information", "exclamation", "critical", "question"};
    FaultLog::messageShown(names[int(m.kind)], m.title, m.text);
    Handler *h = current() ? current() : fallback();
    return h->show(m);
}

bool dispatch(Kind kind, const QString &text, const QString &title)
{
    // The quiet check runs before the Once bookkeeping, so a held-back message is not recorded as
    // seen and can still appear later in the same scope once the spell ends; every suppressed or
    // queued message returns false.
    if (heldBack(kind))
        return false;
    const Shown m{kind, title, text};
    OnceState &o = once();
    if (o.depth > 0 && kind != Kind::Question) {
        for (const Shown &s : o.seen) {
            if (sameMessage(s, m))
                return false;
        }
        o.seen.append(m);
        if (o.holding > 0) {
            o.held.append(m);
            return false;
        }
    }
    return show(m);
}

// Held messages are shown in order only when no holding scope remains, so an inner holding Once
// that releases while an outer one still holds leaves the queue alone.
void flushHeld()
{
    OnceState &o = once();
    while (o.holding == 0 && !o.held.isEmpty())
        show(o.held.takeFirst());
}

}

void quietForThisAction(int passes)
{
    Quiet &q = quiet();
    // The zero-delay timer fires when control returns to the event loop and ends the spell. It is
    // armed only when a spell starts, and a spell already on keeps its remaining passes while its
    // clock restarts. Without an application object, only the kActionMs age ends a spell.
    if (!q.on && QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { quiet().on = false; });
    }
    if (!q.on)
        q.passes = passes;
    q.on = true;
    q.since.start();
}

Once::Once(bool hold)
{
    OnceState &o = once();
    ++o.depth;
    if (hold)
        ++o.holding;
    holds = hold;
}

Once::~Once() { release(); }

void Once::release()
{
    // The flag makes the destructor a no-op after an explicit release. The hold count drops before
    // flushing, so this scope's held messages can show now.
    if (released)
        return;
    released = true;
    OnceState &o = once();
    if (holds)
        --o.holding;
    flushHeld();
    if (--o.depth == 0) {
        o.seen.clear();
        o.held.clear();
    }
}

void info(const QString &text, const QString &title) { dispatch(Kind::Information, text, title); }
void exclamation(const QString &text, const QString &title) { dispatch(Kind::Exclamation, text, title); }
void critical(const QString &text, const QString &title) { dispatch(Kind::Critical, text, title); }
bool question(const QString &text, const QString &title) { return dispatch(Kind::Question, text, title); }

void setFallback(Handler *handler)
{
    if (handler)
        fallback() = handler;
}

Handler *setHandler(Handler *handler)
{
    Handler *old = current();
    current() = handler;
    return old;
}

Recorder::Recorder() { previous = setHandler(this); }
Recorder::~Recorder() { setHandler(previous); }

// Every message is recorded and onShow runs before the answer is chosen; questions take the queued
// answers in order.
bool Recorder::show(const Shown &message)
{
    shown.append(message);
    if (onShow)
        onShow(message);
    if (message.kind != Kind::Question)
        return false;
    if (answers.isEmpty()) {
        unexpectedQuestions.append(message.text);
        qWarning("Unexpected question: %s", qPrintable(message.text));
        return false;
    }
    return answers.takeFirst();
}

QStringList Recorder::texts() const
{
    QStringList out;
    for (const Shown &s : shown)
        out << s.text;
    return out;
}

}

/*
 * Gives the program one switchable gateway for starting other programs, opening files and web
 * pages, playing the alarm sound and ending itself. instance() returns the installed replacement
 * if there is one. Otherwise it returns a function-local RealExternalPrograms built on QProcess,
 * QDesktopServices and QMediaPlayer. install swaps the pointer and returns the previous one.
 * ExternalProgramsRecorder installs itself when built and restores its predecessor when destroyed,
 * so recorders nest in reverse order of construction. The recorder notes each call in public lists
 * and returns the success flags a test has set.
 */
#include "app/externalprograms.h"
#include <QAudioOutput>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <cstdlib>

namespace {

class RealExternalPrograms : public ExternalPrograms {
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // The started program runs in its own folder; for a bare name, QFileInfo resolves that
        // folder against the current directory.
        return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
    }

    bool openFile(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    bool openWebPage(const QString &url) override
    {
        // The names are tried in order, and the first one that is found and actually starts wins;
        // only when none starts does the desktop's default handler get the address.
        for (const char *name : {"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"}) {
            const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!exe.isEmpty() && QProcess::startDetached(exe, {url}))
                return true;
        }
        return QDesktopServices::openUrl(QUrl(url));
    }

    void playLoop(const QString &path) override
    {
        // The player and its output are made on first use and kept, so each later call reuses them
        // and a new playLoop replaces the sound already looping.
        if (!player) {
            player = new QMediaPlayer;
            output = new QAudioOutput;
            player->setAudioOutput(output);
        }
        player->setSource(QUrl::fromLocalFile(path));
        player->setLoops(QMediaPlayer::Infinite);
        player->play();
    }

    void stopSound() override
    {
        if (!player)
            return;
        player->stop();
        player->setSource(QUrl());
    }

    bool isPlaying() const override
    {
        return player && player->playbackState() == QMediaPlayer::PlayingState;
    }

    void endProgram() override { std::exit(0); }

private:
    QMediaPlayer *player = nullptr;
    QAudioOutput *output = nullptr;
};

ExternalPrograms *&current()
{
    static ExternalPrograms *p = nullptr;
    return p;
}

}

ExternalPrograms &ExternalPrograms::instance()
{
    static RealExternalPrograms real;
    return current() ? *current() : real;
}

ExternalPrograms *ExternalPrograms::install(ExternalPrograms *replacement)
{
    ExternalPrograms *old = current();
    current() = replacement;
    return old;
}

ExternalProgramsRecorder::ExternalProgramsRecorder() { previous = install(this); }
ExternalProgramsRecorder::~ExternalProgramsRecorder() { install(previous); }

bool ExternalProgramsRecorder::startDetached(const QString &program, const QStringList &)
{
    started << program;
    return startSucceeds;
}

bool ExternalProgramsRecorder::openFile(const QString &path)
{
    openedFiles << path;
    return fileOpenSucceeds;
}

bool ExternalProgramsRecorder::openWebPage(const QString &url)
{
    // With no browser, the page is neither recorded nor opened, and the call fails like the real
    // one would.
    if (!browserAvailable)
        return false;
    openedPages << url;
    return true;
}

void ExternalProgramsRecorder::playLoop(const QString &path)
{
    played << path;
    playing = true;
}

void ExternalProgramsRecorder::stopSound()
{
    ++stops;
    playing = false;
}

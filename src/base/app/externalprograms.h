#pragma once
#include <QString>
#include <QStringList>

// Everything the program starts outside itself: the updater, the browser, the spreadsheet
// program, the alarm sound, and the end of the program. Tests install a Recorder.
class ExternalPrograms {
public:
    virtual ~ExternalPrograms() = default;

    // Starts a program detached from this one; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Opens a file with the desktop's default program for it.
    virtual bool openFile(const QString &path) = 0;
    // Opens a web address in Chrome/Chromium where installed, else the default browser.
    virtual bool openWebPage(const QString &url) = 0;
    // Plays a sound file over and over until stopSound().
    virtual void playLoop(const QString &path) = 0;
    virtual void stopSound() = 0;
    virtual bool isPlaying() const = 0;
    // Ends the program at once (after an updater start).
    virtual void endProgram() = 0;

    static ExternalPrograms &instance();
    // nullptr restores the real implementation; returns the previous one.
    static ExternalPrograms *install(ExternalPrograms *replacement);
};

// Test double: remembers what would have been started or played.
class ExternalProgramsRecorder : public ExternalPrograms {
public:
    ExternalProgramsRecorder();
    ~ExternalProgramsRecorder() override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
    bool openFile(const QString &path) override;
    bool openWebPage(const QString &url) override;
    void playLoop(const QString &path) override;
    void stopSound() override;
    bool isPlaying() const override { return playing; }
    void endProgram() override { ended = true; }

    bool startSucceeds = true;
    bool browserAvailable = true;
    bool fileOpenSucceeds = true;   // false: no program can open the file
    QStringList started;      // program paths
    QStringList openedFiles;
    QStringList openedPages;
    QStringList played;       // sound files, one entry per playLoop
    int stops = 0;
    bool playing = false;
    bool ended = false;

private:
    ExternalPrograms *previous = nullptr;
};

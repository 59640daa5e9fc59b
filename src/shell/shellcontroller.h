#pragma once
// The main window's logic: the application state, the scheduler and its jobs,
// the main window load and the orderly shutdown. Windows only show what it holds.

#include "appstate.h"
#include "botlog.h"
#include "paths.h"
#include "scheduler.h"

#include <QObject>
#include <functional>

class QFileSystemWatcher;

namespace velto {

class Clock;
class Prompter;
struct MessageTexts;

struct ShellHooks {
    std::function<void()> statusPass;         // read the latest frame, draw
    std::function<void()> reloadSavedPlayers; // the group file announced new players
    std::function<void()> pauseBot;           // shutdown: pause first
    std::function<void()> stopBrowser;        // shutdown: then stop the browser
    std::function<void()> saveLanguage;       // shutdown: the language choice
    std::function<void()> saveViewSwitches;   // shutdown: the map view switches
    std::function<bool()> browserRunning;     // a browser process id is known
    std::function<void()> clientVersionError; // the engine's settings error, before its dialog
};

class ShellController : public QObject {
    Q_OBJECT
public:
    ShellController(const AppPaths& paths, const Clock& clock, Prompter& prompter,
                    const MessageTexts& texts, QObject* parent = nullptr);

    void setHooks(ShellHooks hooks) { m_hooks = std::move(hooks); }

    AppState& state() { return m_state; }
    const AppState& state() const { return m_state; }
    Scheduler& scheduler() { return m_scheduler; }
    BotLog& botLog() { return m_botLog; }
    const AppPaths& paths() const { return m_paths; }

    // Scheduler stamps, flags and the supported maps to their start values.
    void resetBotGraphicsSettings();
    // The file work of the main window load: stale templates out, logs folder in.
    void prepareDataFolder();
    // "Log started v1.24".
    void writeFirstLogLine();

    // The bot log and the engine's error file are then looked at when they
    // change (and seldom otherwise), not ten times a second; where the system
    // cannot watch them, the jobs keep their plain rates.
    void watchFiles();

    // The 500 ms job: the engine's error file.
    void checkErrorFile();
    // The engine's error file says the game client changed, and has not been
    // acted on yet.
    bool clientVersionErrorPending() const;
    // The 1000 ms job: the group file, then the caption.
    void secondJob();
    QString caption() const;

    // The close request: false when the user keeps the window open.
    bool confirmClose();
    void closeInstance();

Q_SIGNALS:
    void captionChanged(const QString& caption);

private:
    AppPaths m_paths;
    const Clock& m_clock;
    Prompter& m_prompter;
    const MessageTexts& m_texts;
    AppState m_state;
    Scheduler m_scheduler;
    BotLog m_botLog;
    ShellHooks m_hooks;
    QFileSystemWatcher* m_watcher = nullptr;
};

} // namespace velto

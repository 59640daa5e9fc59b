#pragma once
// Play and Pause, and the companion programs: the engine, started by Play and
// ended by Pause; the bot browser, started when the engine asks for it and kept
// docked beside the main window.

#include "restartsupervisor.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <functional>

namespace velto {

class BotLog;
class EngineLinks;
class Platform;
class Prompter;
class WebRequests;
struct AppPaths;
struct AppState;
struct DeploymentSettings;
struct MessageTexts;

struct RunHooks {
    std::function<void(bool paused)> showPlayImage;
    std::function<void()> clearMinimap;
    // The main window's frame as the user sees it on screen, in the window
    // system's pixels.
    std::function<QRect()> mainWindowFrame;
    std::function<bool()> mainWindowMaximised;
    std::function<void()> statisticsTick;           // TimerFiles
    std::function<void(const QString&)> cannotPlay; // why a Play started nothing, and what to do
};

class RunController : public QObject {
    Q_OBJECT
public:
    static constexpr int kPidWaitMs = 20000;
    // How often a browser window not yet found is looked for: often in the first
    // seconds after its browser is known (or its window went), then seldom.
    static constexpr int kWindowLookUpFastMs = 40;
    static constexpr int kFastLookUpSpanMs = 5000;
    static constexpr int kWindowLookUpMs = 500;
    // Moves to one place within a second; a window manager that keeps the
    // window elsewhere is not argued with without end.
    static constexpr int kMostDockMoves = 10;
    static constexpr int kSettleMs = 200;
    // How long a told engine has to act on "PAUSEBOT" before it is ended by force.
    static constexpr int kPauseGraceMs = 500;
    // A lost client link is judged this long after: an engine on its way out
    // closes its link first, and is then said to have ended, not to have lost it.
    static constexpr int kLinkLossCheckMs = 1500;

    RunController(AppState& state, EngineLinks& links, Platform& platform, Prompter& prompter,
                  const MessageTexts& texts, const AppPaths& paths, BotLog& botLog,
                  WebRequests& web, const DeploymentSettings& deployment,
                  QObject* parent = nullptr);
    // An engine still in its grace is ended now.
    ~RunController() override;

    void setHooks(RunHooks hooks) { m_hooks = std::move(hooks); }

    // btn_play Click, between disabling and enabling the button.
    void play();
    void startBot();
    void pauseBot();
    void launchBotBrowser();
    void killBotBrowser();
    qint64 readBrowserPid() const;
    void clearBrowserPid();
    void killProcess(qint64 pid);
    bool launchProxyProgram(const QStringList& arguments);

    QString engineExecutable() const;
    QString browserExecutable() const;
    QString proxyExecutable() const;
    QString pidFile() const;

    qint64 browserProcessId() const { return m_browserPid; }
    // A browser we started is running or starting (its pid file may not be there
    // yet). One that ended is forgot at the next look (Timer3).
    bool browserRunning() const { return m_browserPid > 0 || !m_browsersStarted.isEmpty(); }
    // How many browsers of ours are not yet known to have ended.
    int browsersKept() const { return int(m_browsersStarted.size()); }
    qint64 engineProcessId() const { return m_enginePid; }
    bool waitingForBrowser() const { return m_pidWait.isActive(); }
    void setPidWaitLimit(int ms) { m_pidWaitLimit = ms; }
    // On a desktop that lets no program place another's window, the browser is
    // neither looked for nor moved.
    void setDockingPossible(bool possible) { m_canDock = possible; }
    // From the close on, nothing new is started.
    void beginShutdown() { m_shuttingDown = true; }
    // Engines told to pause and not yet ended (their grace runs on the event loop).
    bool endingEngines() const { return !m_ending.isEmpty(); }
    // For tests on a slow machine: a longer grace.
    void setPauseGrace(int ms) { m_pauseGraceMs = ms; }
    int pidWaitLimit() const { return m_pidWaitLimit; }
    // The launch strings of the last starts, before encoding.
    QString lastEngineLaunch() const { return m_lastEngineLaunch; }
    QString lastBrowserLaunch() const { return m_lastBrowserLaunch; }

    QTimer& timer3() { return m_timer3; }
    QTimer& timer4() { return m_timer4; }
    QTimer& timerFiles() { return m_timerFiles; }
    // Puts the browser window beside the main window (not while maximised). Run
    // when either window moves or changes size.
    void dockBrowser();
    // The main window got a new size; its maximised state changed.
    void mainWindowResized();
    void mainWindowStateSettled();
    // Where the browser's frame stands when docked, and whether it stands there.
    std::optional<QPoint> dockTarget() const;
    bool browserDocked();
    // The docked browser follows the main window to the task bar and back.
    void mainWindowMinimised(bool minimised);
    // Timer4: looks for the browser's window until it is found and watched.
    void lookForBrowserWindow();
    // Timer3: follow the pid file.
    void refreshBrowserPid();
    // While the bot plays: an engine that ended on its own leaves the bot paused,
    // as a Pause would (once a second, and after its link dropped).
    void checkEngine();
    // The bot stops without a Pause: the engine is ended as Pause ends it, and
    // stoppingUnasked, then stoppedUnasked, tell why.
    void stopUnasked(StopCause cause, const QString& why);
    // Children of ours that ended are reaped, and forgot.
    void collectEnded();

Q_SIGNALS:
    void browserStarted(qint64 pid);
    void runStateChanged(bool active);
    // The last engine in its grace has been ended.
    void enginesEnded();
    // The bot is about to stop without a Pause (the session is still open).
    void stoppingUnasked(StopCause cause, const QString& why);
    // The bot stopped playing without a Pause.
    void stoppedUnasked(const QString& why);
    // The engine runs but can no longer be followed.
    void linkLost(const QString& why);
    // The browser we started is gone (it ended, or was ended).
    void browserEnded();

private:
    void pidWaitTick();
    // Ends pid after its grace: at once when it was not told, else when it ended
    // or closed its links, or when the grace is over.
    void endEngineAfterGrace(qint64 pid, bool told);
    void endingTick();
    void browserWindowChanged();
    // A new browser: its window is looked for afresh.
    void forgetBrowserWindow();
    void startWindowLookUp();
    qint64 trustedPid(qint64 fromFile);
    // A program that another user could replace is not started; said, and logged.
    bool refuseUntrusted(const QString& program, const QString& what);

    AppState& m_state;
    EngineLinks& m_links;
    Platform& m_platform;
    Prompter& m_prompter;
    const MessageTexts& m_texts;
    const AppPaths& m_paths;
    BotLog& m_botLog;
    WebRequests& m_web;
    const DeploymentSettings& m_deployment;
    RunHooks m_hooks;
    qint64 m_browserPid = 0;
    // Browsers this tool started and has not ended; only these are ever stopped.
    QList<qint64> m_browsersStarted;
    qint64 m_enginePid = 0;
    bool m_engineGone = false; // reaped: its id may be anyone's now
    QString m_lastEngineLaunch;
    QString m_lastBrowserLaunch;
    QTimer m_timer3;
    QTimer m_timer4;
    QTimer m_timerFiles;
    QTimer m_pidWait;
    QTimer m_dockRetry;
    QTimer m_settling; // after a resize, until the window manager's state is known
    QTimer m_linkLossCheck;
    struct Ending {
        qint64 pid = 0;
        QElapsedTimer since;
    };
    QList<Ending> m_ending;
    QTimer m_endingTimer;
    int m_pauseGraceMs = kPauseGraceMs;
    QElapsedTimer m_pidWaitClock;
    QElapsedTimer m_lookUpSince;
    QElapsedTimer m_dockSince;
    QPoint m_dockTarget;
    int m_dockMoves = 0;
    int m_pidWaitLimit = kPidWaitMs;
    bool m_shuttingDown = false;
    bool m_canDock = true;
};

} // namespace velto

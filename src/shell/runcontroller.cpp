#include "runcontroller.h"

#include "beat.h"

#include "appstate.h"
#include "botlog.h"
#include "deployment.h"
#include "gameclient.h"
#include "l10n/messagetexts.h"
#include "link/enginelinks.h"
#include "link/launch.h"
#include "paths.h"
#include "platform/platform.h"
#include "platform/programtrust.h"
#include "platform/prompter.h"
#include "text/files.h"

#include <QPointer>

namespace velto {

RunController::RunController(AppState& state, EngineLinks& links, Platform& platform,
                             Prompter& prompter, const MessageTexts& texts, const AppPaths& paths,
                             BotLog& botLog, WebRequests& web, const DeploymentSettings& deployment,
                             QObject* parent)
    : QObject(parent), m_state(state), m_links(links), m_platform(platform), m_prompter(prompter),
      m_texts(texts), m_paths(paths), m_botLog(botLog), m_web(web), m_deployment(deployment)
{
    m_timer3.setObjectName(QStringLiteral("Timer3"));
    m_timer3.setInterval(1500);
    connect(&m_timer3, &QTimer::timeout, this, &RunController::refreshBrowserPid);
    // Timer4 only looks for the browser's window; once found, the window's own
    // events and the main window's moves keep it docked.
    m_timer4.setObjectName(QStringLiteral("Timer4"));
    m_timer4.setInterval(kWindowLookUpMs);
    connect(&m_timer4, &QTimer::timeout, this, &RunController::lookForBrowserWindow);
    m_timerFiles.setObjectName(QStringLiteral("TimerFiles"));
    m_timerFiles.setInterval(1000);
    connect(&m_timerFiles, &QTimer::timeout, this, [this] {
        m_timerFiles.setInterval(1000);
        checkEngine();
        if (m_hooks.statisticsTick)
            m_hooks.statisticsTick();
    });
    m_linkLossCheck.setSingleShot(true);
    m_linkLossCheck.setInterval(kLinkLossCheckMs);
    connect(&links, &EngineLinks::clientConnectedChanged, this, [this](bool connected) {
        if (!connected && m_state.runState == u"ACTIVE")
            m_linkLossCheck.start();
    });
    connect(&m_linkLossCheck, &QTimer::timeout, this, [this] {
        checkEngine();
        // Still playing, out of our sight: a new Play links it again.
        if (m_state.runState == u"ACTIVE" && !m_links.clientConnected())
            Q_EMIT linkLost(QStringLiteral("The engine lost its link to the tool; "
                                           "Pause and Play link it again."));
    });
    // A browser takes a second or more to start: a look every 50 ms costs nothing
    // that shows.
    m_pidWait.setInterval(50);
    m_dockRetry.setSingleShot(true);
    connect(&m_dockRetry, &QTimer::timeout, this, &RunController::dockBrowser);
    m_settling.setSingleShot(true);
    m_settling.setInterval(kSettleMs);
    connect(&m_settling, &QTimer::timeout, this, &RunController::dockBrowser);
    connect(&m_pidWait, &QTimer::timeout, this, &RunController::pidWaitTick);
    m_endingTimer.setInterval(10);
    // Until we start them, no peer speaks for the engine or the browser.
    links.setEngineProcess(platform, 0);
    links.setBrowserProcesses(platform, {});
    connect(&m_endingTimer, &QTimer::timeout, this, &RunController::endingTick);
}

RunController::~RunController()
{
    for (const Ending& e : std::as_const(m_ending))
        killProcess(e.pid);
}

QString RunController::engineExecutable() const
{
    return m_paths.engineProgram();
}

QString RunController::browserExecutable() const
{
    return m_paths.browserProgram();
}

QString RunController::proxyExecutable() const
{
    return m_paths.proxyProgram();
}

QString RunController::pidFile() const
{
    return m_paths.data(u"browser_pid.json");
}

void RunController::play()
{
    if (m_state.runState == u"PAUSED") {
        if (m_state.gameClientInfo.isEmpty())
            // Nothing of the start needs it: asked for without holding up Play.
            fetchGameClientInfoLater(m_web, m_deployment.serviceAddress,
                                     [self = QPointer<RunController>(this)](const QString& info) {
                                         if (self && self->m_state.gameClientInfo.isEmpty())
                                             self->m_state.gameClientInfo = info;
                                     });
        startBot();
    } else if (m_state.runState == u"ACTIVE") {
        if (!m_state.statusSeen)
            m_links.sendBrowserCommand(QStringLiteral("DEACTIVATE_WINDOW_TAPE"), QString());
        pauseBot();
    }
}

void RunController::startBot()
{
    if (m_shuttingDown)
        return;
    m_linkLossCheck.stop(); // about the engine before
    // An engine still in its grace from a Pause just before has been told; it
    // ends now, so that two never hold the engine's port at once.
    for (const Ending& e : std::as_const(m_ending))
        killProcess(e.pid);
    if (!m_ending.isEmpty()) {
        m_ending.clear();
        m_endingTimer.stop();
        Q_EMIT enginesEnded();
    }
    m_links.setEngineProcess(m_platform, 0); // none of this Play's yet: no peer is the engine
    const QString ports = m_links.openEngineLinks();
    // Without the client link the engine could never report: Play ends here (the
    // links said why).
    if (ports.isEmpty())
        return;
    m_lastEngineLaunch =
        engineLaunchString(m_platform.currentProcessId(), m_state.userAgent, ports);
    const QString encoded = base64Encode(m_lastEngineLaunch);
    if (m_shuttingDown)
        return;
    if (!(m_browserPid > 0 || m_state.profileApplied)) {
        // Nothing starts without a profile the engine can play by: said, with the way on.
        if (m_hooks.cannotPlay)
            m_hooks.cannotPlay(QStringLiteral(
                "Play needs a profile: open the general settings (right-click the minimap), "
                "select or create a profile and save it, then press Play."));
        return;
    }
    startOnBeat(m_timerFiles);
    if (fileExists(engineExecutable())) {
        if (refuseUntrusted(engineExecutable(), QStringLiteral("engine")))
            return;
        m_enginePid = m_platform.startProgram(engineExecutable(), {encoded}, true);
        m_links.setEngineProcess(m_platform, m_enginePid);
        m_engineGone = false;
        // A start that failed is no play: the run stays paused, and why is said.
        if (m_enginePid <= 0) {
            m_enginePid = 0;
            const QString why =
                QStringLiteral("The engine could not be started: ") +
                (m_platform.lastStartError().isEmpty() ? QStringLiteral("unknown error")
                                                       : m_platform.lastStartError());
            if (m_links.log)
                m_links.log(why);
            m_prompter.errorDialog(QStringLiteral("Engine Error"), why);
            return;
        }
        m_state.runState = QStringLiteral("ACTIVE");
        if (m_hooks.showPlayImage)
            m_hooks.showPlayImage(false);
        m_botLog.appendLineBreak();
        Q_EMIT runStateChanged(true);
    } else {
        m_prompter.errorDialog(QStringLiteral("File Error [1]"), m_texts.corruptedFiles);
    }
}

void RunController::pauseBot()
{
    m_linkLossCheck.stop();
    m_state.runState = QStringLiteral("PAUSED");
    if (m_hooks.showPlayImage)
        m_hooks.showPlayImage(true);
    const bool told =
        m_links.sendEngineCommand(QStringLiteral("PAUSEBOT"), QStringLiteral("false"));
    // The engine gets its moment to act on it; the window does not wait.
    endEngineAfterGrace(m_enginePid, told);
    Q_EMIT runStateChanged(false);
}

void RunController::checkEngine()
{
    collectEnded();
    if (m_state.runState != u"ACTIVE" || m_enginePid <= 0 ||
        (!m_engineGone && m_platform.processRunning(m_enginePid)))
        return;
    stopUnasked(StopCause::EngineEnded, QStringLiteral("The engine ended on its own."));
}

void RunController::stopUnasked(StopCause cause, const QString& why)
{
    if (m_state.runState != u"ACTIVE")
        return;
    Q_EMIT stoppingUnasked(cause, why);
    // The same steps as a Pause, so the next Play plays at once.
    if (!m_state.statusSeen)
        m_links.sendBrowserCommand(QStringLiteral("DEACTIVATE_WINDOW_TAPE"), QString());
    pauseBot();
    Q_EMIT stoppedUnasked(why);
}

void RunController::collectEnded()
{
    const QList<qint64> ended = m_platform.reapEnded();
    for (qint64 pid : ended) {
        if (pid == m_enginePid)
            m_engineGone = true;
        m_browsersStarted.removeAll(pid);
    }
    // The browser we know is gone: forgot, so that the next ask starts one.
    if (m_browserPid > 0 && !m_platform.processRunning(m_browserPid) && !m_pidWait.isActive()) {
        m_browserPid = 0;
        m_platform.unwatchWindow();
        deleteFile(pidFile());
        Q_EMIT browserEnded();
    }
}

void RunController::endEngineAfterGrace(qint64 pid, bool told)
{
    if (pid <= 0)
        return;
    if (m_engineGone) {
        killProcess(pid); // only what it left in its group
        return;
    }
    if (!told) {
        killProcess(pid);
        return;
    }
    Ending e;
    e.pid = pid;
    e.since.start();
    m_ending.append(e);
    m_endingTimer.start();
}

void RunController::endingTick()
{
    for (qsizetype i = m_ending.size() - 1; i >= 0; --i) {
        const Ending& e = m_ending[i];
        // Once the command has left our socket, an engine that ended or closed its
        // links has acted on it.
        const bool acted = m_links.engineBytesPending() == 0 &&
                           (!m_platform.processRunning(e.pid) || !m_links.engineConnected());
        if (acted || e.since.hasExpired(m_pauseGraceMs)) {
            killProcess(e.pid); // its group too, and it is reaped
            m_ending.removeAt(i);
        }
    }
    if (m_ending.isEmpty()) {
        m_endingTimer.stop();
        Q_EMIT enginesEnded();
    }
}

void RunController::launchBotBrowser()
{
    if (m_shuttingDown)
        return;
    // One browser: the one we started still runs (or is starting), so it is kept
    // and linked to again.
    collectEnded();
    if (m_pidWait.isActive())
        return;
    bool alive = m_browserPid > 0 && m_platform.processRunning(m_browserPid);
    for (qint64 pid : std::as_const(m_browsersStarted))
        alive = alive || m_platform.processRunning(pid);
    if (alive) {
        m_links.setBrowserProcesses(m_platform, QList<qint64>{m_browserPid} + m_browsersStarted);
        m_links.connectBrowserLink();
        return;
    }
    clearBrowserPid();
    if (!fileExists(browserExecutable())) {
        m_prompter.message(QStringLiteral("Zarnik browser doesn't exit"), MsgIcon::Critical,
                           QStringLiteral("Error"));
        return;
    }
    if (refuseUntrusted(browserExecutable(), QStringLiteral("bot browser")))
        return;
    m_lastBrowserLaunch = browserLaunchString(m_platform.currentProcessId(), m_state.userAgent,
                                              m_links.ports().local);
    const qint64 started =
        m_platform.startProgram(browserExecutable(), {base64Encode(m_lastBrowserLaunch)}, true);
    if (started > 0)
        m_browsersStarted << started;
    if (started == 0) {
        const QString error = m_platform.lastStartError();
        m_prompter.message(QStringLiteral("The bot browser could not be started") +
                               (error.isEmpty() ? QString() : QStringLiteral(": ") + error),
                           MsgIcon::Warning, QStringLiteral("Browser Error"));
        return;
    }
    // Wait for the pid file without stopping the tool; a browser that never writes
    // it is reported after a while.
    m_pidWaitClock.start();
    m_pidWait.start();
    pidWaitTick();
}

void RunController::pidWaitTick()
{
    if (fileExists(pidFile())) {
        m_pidWait.stop();
        m_browserPid = trustedPid(readBrowserPid());
        forgetBrowserWindow();
        lookForBrowserWindow();
        m_links.setBrowserProcesses(m_platform, QList<qint64>{m_browserPid} + m_browsersStarted);
        m_links.connectBrowserLink();
        Q_EMIT browserStarted(m_browserPid);
        return;
    }
    if (m_pidWaitClock.hasExpired(m_pidWaitLimit)) {
        m_pidWait.stop();
        // A browser that never reports is of no use and must not linger unseen.
        if (!m_browsersStarted.isEmpty())
            killProcess(m_browsersStarted.takeLast());
        m_prompter.message(QStringLiteral("The bot browser did not report its process id within "
                                          "%1 seconds; it was stopped.")
                               .arg(m_pidWaitLimit / 1000.0),
                           MsgIcon::Warning, QStringLiteral("Browser Error"));
    }
}

qint64 RunController::trustedPid(qint64 fromFile)
{
    // The file's number counts only when it names a browser we started, or a
    // process one of them started (a launcher's real browser, which then ends
    // with it); otherwise the newest browser we started is the one we know. A
    // file that names no number names no browser.
    if (fromFile <= 0)
        return 0;
    {
        for (qint64 started : std::as_const(m_browsersStarted)) {
            if (m_platform.descendsFrom(fromFile, started)) {
                m_platform.adoptDescendant(fromFile, started);
                return fromFile;
            }
        }
    }
    return m_browsersStarted.isEmpty() ? 0 : m_browsersStarted.last();
}

void RunController::killBotBrowser()
{
    m_pidWait.stop();
    for (qint64 pid : std::as_const(m_browsersStarted))
        killProcess(pid);
    m_browsersStarted.clear();
    clearBrowserPid();
    m_browserPid = 0;
    m_platform.unwatchWindow();
    if (m_hooks.clearMinimap)
        m_hooks.clearMinimap();
    Q_EMIT browserEnded();
}

qint64 RunController::readBrowserPid() const
{
    if (!fileExists(pidFile()))
        return 0;
    return pidFromText(readTextFile(pidFile(), kMaxSmallFileSize));
}

void RunController::clearBrowserPid()
{
    if (fileExists(pidFile())) {
        m_browserPid = 0;
        deleteFile(pidFile());
    }
}

void RunController::killProcess(qint64 pid)
{
    // The platform ends only processes this tool started, and never id 0 or less.
    m_platform.killProcess(pid);
}

bool RunController::refuseUntrusted(const QString& program, const QString& what)
{
    const std::optional<QString> why = untrustedProgram(program);
    if (!why)
        return false;
    const QString text = QStringLiteral("The %1 is not started: %2.").arg(what, *why);
    if (m_links.log)
        m_links.log(text);
    m_prompter.message(text, MsgIcon::Warning, QStringLiteral("Zarnik"));
    return true;
}

bool RunController::launchProxyProgram(const QStringList& arguments)
{
    if (fileExists(proxyExecutable()) &&
        refuseUntrusted(proxyExecutable(), QStringLiteral("companion proxy")))
        return false;
    if (!fileExists(proxyExecutable()) || !m_platform.startDetached(proxyExecutable(), arguments)) {
        m_prompter.errorDialog(QStringLiteral("File Error"), m_texts.corruptedFiles);
        return false;
    }
    return true;
}

void RunController::refreshBrowserPid()
{
    collectEnded();
    const qint64 pid = readBrowserPid();
    if (pid > 0 && pid != m_browserPid && trustedPid(pid) == pid) {
        m_browserPid = pid;
        forgetBrowserWindow();
    }
}

void RunController::lookForBrowserWindow()
{
    if (m_browserPid <= 0 || !m_canDock) {
        m_timer4.stop(); // looked for again once a browser is known
        return;
    }
    if (m_platform.windowWatched())
        return;
    const QString title = QString::number(m_browserPid) + QStringLiteral("Zarnik");
    if (!m_platform.watchWindow(title, [this] { browserWindowChanged(); })) {
        if (m_timer4.interval() != kWindowLookUpMs && m_lookUpSince.isValid() &&
            m_lookUpSince.hasExpired(kFastLookUpSpanMs))
            m_timer4.setInterval(kWindowLookUpMs);
        return;
    }
    m_timer4.stop();
    dockBrowser();
}

void RunController::browserWindowChanged()
{
    if (!m_platform.windowWatched()) {
        startWindowLookUp(); // the window is gone: look for it again
        return;
    }
    dockBrowser();
}

void RunController::forgetBrowserWindow()
{
    m_platform.unwatchWindow();
    startWindowLookUp();
}

void RunController::startWindowLookUp()
{
    m_lookUpSince.start();
    m_timer4.setInterval(kWindowLookUpFastMs);
    m_timer4.start();
}

void RunController::mainWindowMinimised(bool minimised)
{
    if (m_browserPid <= 0 || !m_canDock)
        return;
    m_platform.minimiseWindow(QString::number(m_browserPid) + QStringLiteral("Zarnik"), minimised);
    if (!minimised)
        dockBrowser();
}

std::optional<QPoint> RunController::dockTarget() const
{
    if (m_browserPid <= 0 || !m_canDock || !m_hooks.mainWindowFrame)
        return std::nullopt;
    // In the window system's pixels, as the browser's window is placed: at any
    // scale of the tool's own windows. The two visible frames touch, whatever
    // borders the window manager draws (a fixed gap fits one desktop only).
    const QRect frame = m_hooks.mainWindowFrame();
    if (!frame.isValid())
        return std::nullopt;
    return QPoint(frame.left() + frame.width(), frame.top());
}

bool RunController::browserDocked()
{
    const std::optional<QPoint> target = dockTarget();
    if (!target)
        return false;
    const std::optional<QRect> now =
        m_platform.findWindow(QString::number(m_browserPid) + QStringLiteral("Zarnik"));
    return now && now->topLeft() == *target;
}

void RunController::mainWindowResized()
{
    // A window manager may give the maximised size first and say it is
    // maximised after: dock once either is known, not in between.
    m_settling.start();
}

void RunController::mainWindowStateSettled()
{
    // Maximised: nothing to do. Back from it: the normal size may come after
    // the state, so the docking waits for it as after any resize.
    if (m_hooks.mainWindowMaximised && m_hooks.mainWindowMaximised()) {
        m_settling.stop();
        return;
    }
    m_settling.start();
}

void RunController::dockBrowser()
{
    if (m_settling.isActive())
        return;
    if (m_hooks.mainWindowMaximised && m_hooks.mainWindowMaximised())
        return;
    const std::optional<QPoint> docking = dockTarget();
    if (!docking)
        return;
    const QPoint target = *docking;
    const QString title = QString::number(m_browserPid) + QStringLiteral("Zarnik");
    const std::optional<QRect> now = m_platform.findWindow(title);
    if (!now || now->topLeft() == target)
        return;
    if (target != m_dockTarget || !m_dockSince.isValid() || m_dockSince.hasExpired(1000)) {
        m_dockTarget = target;
        m_dockSince.start();
        m_dockMoves = 0;
    }
    if (++m_dockMoves > kMostDockMoves) {
        // Once more when the second is over, in case nothing else asks.
        if (!m_dockRetry.isActive())
            m_dockRetry.start(int(std::max<qint64>(1, 1000 - m_dockSince.elapsed())));
        return;
    }
    m_platform.moveWindow(title, target);
}

} // namespace velto

#include "application.h"

#include "platform/x11windows.h"
#include "shell/beat.h"
#include "shell/ui/tooltray.h"
#include "stats/ui/statisticswindow.h"

#include "l10n/translations.h"
#include "l10n/ui/languagechooser.h"
#include "l10n/ui/translationapplier.h"
#include "link/dispatcher.h"
#include "link/frames.h"
#include "minimap/renderer.h"
#include "minimap/transforms.h"
#include "minimap/ui/zoneseditor.h"
#include "platform/clock.h"
#include "platform/folderlock.h"
#include "platform/instancechannel.h"
#include "platform/platform.h"
#include "platform/qthttpclient.h"
#include "platform/terminationsignals.h"
#include "platform/webhooksender.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/forms/general_group.h"
#include "settings/settingsstore.h"
#include "shell/autostart.h"
#include "shell/gameclient.h"
#include "shell/programsettings.h"
#include "shell/runcontroller.h"
#include "shell/scheduler.h"
#include "shell/settingsloader.h"
#include "shell/shellcontroller.h"
#include "shell/ui/buttonlooks.h"
#include "shell/ui/controlinstalldialog.h"
#include "shell/ui/graphics.h"
#include "shell/ui/logwindow.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/picturebox.h"
#include "shell/ui/qtprompter.h"
#include "shell/ui/splashwindow.h"
#include "shell/ui/startwindow.h"
#include "shell/web.h"
#include "stats/samples.h"
#include "stats/statistics.h"
#include "stats/ui/unattendedpage.h"
#include "status/statuspass.h"
#include "status/statusprocessor.h"
#include "testcontrol.h"
#include "text/files.h"
#include "text/text.h"
#include "unattendedrun.h"
#include "windows/moduledialogs.h"
#include "windows/settingswindows.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QThread>
#include <QTranslator>
#include <QUrl>

namespace velto {

namespace {
// Profile saves tell the engine through its command link.
class LinkSink final : public EngineCommandSink {
public:
    explicit LinkSink(EngineLinks& links) : m_links(links) {}
    bool sendEngineCommand(const QString& command, const QString& parameters) override
    {
        return m_links.sendEngineCommand(command, parameters);
    }

private:
    EngineLinks& m_links;
};
} // namespace

Application::Application(Platform& platform, Clock& clock, QString home, QString dataFolder)
    : m_platform(platform), m_clock(clock), m_applicationFolder(std::move(home)),
      m_dataFolder(dataFolder.isEmpty() ? m_applicationFolder + QStringLiteral("/Data")
                                        : std::move(dataFolder)),
      m_prompter(std::make_unique<QtPrompter>())
{}

Application::~Application()
{
    setWriteRefusalReporter(nullptr);
    setGuardedFolder(QString());
}

bool Application::startProgram()
{
    if (!holdFolderLock() || !companionComponentsPresent() || !networkUp() || !loadFolders())
        return false;
    // The chosen language from the first line the start window shows.
    setCurrentTranslation(Translation::load(m_startup.paths.dataFolder,
                                            readChosenLanguage(m_startup.paths.dataFolder)));
    buildRunParts();
    buildProfileParts();
    showStartProgress();
    showSplash();
    return true;
}

// One running copy per data folder; a second start hands its options to it.
bool Application::holdFolderLock()
{
    // Inside the data folder: a neighbouring folder has a lock of its own. A
    // missing data folder is said by the next step.
    if (!QFileInfo(m_dataFolder).isDir())
        return true;
    m_lock = std::make_unique<FolderLock>();
    const FolderLock::Result held = m_lock->lock(m_dataFolder + QStringLiteral("/velto-tool.lock"));
    if (held != FolderLock::Result::Held) {
        if (held == FolderLock::Result::Failed) {
            m_prompter->message(QStringLiteral("Cannot write in the folder ") + m_dataFolder,
                                MsgIcon::Critical, QStringLiteral("Zarnik"));
            return false;
        }
        QStringList words{QStringLiteral("show")};
        if (m_playAtStart)
            words << QStringLiteral("play");
        // The running copy may still be starting (its socket comes with its
        // main window): asked again for a while before the box says no.
        const QString socket = InstanceChannel::socketPathFor(m_dataFolder);
        QElapsedTimer asking;
        asking.start();
        do {
            if (InstanceChannel::handOff(socket, words)) {
                m_handedOff = true;
                return false;
            }
            QThread::msleep(250);
        } while (!asking.hasExpired(kHandOffMs));
        m_prompter->message(QStringLiteral("Warning: Can't create another instance , please copy "
                                           "Zarnik folder and its files to a new folder and run "
                                           "Zarnik from the new path"),
                            MsgIcon::Information, QStringLiteral("Zarnik"));
        return false;
    }
    return true;
}

bool Application::companionComponentsPresent()
{
    const QStringList missing = missingComponents(m_platform);
    if (missing.isEmpty())
        return true;
    const auto isMissing = [&](const char* name) {
        for (const QString& m : missing)
            if (m.endsWith(QLatin1String(name)))
                return true;
        return false;
    };
    const DeploymentSettings deployment = DeploymentSettings::load(m_dataFolder);
    ControlInstallDialog dialog(m_platform, deployment.serviceAddress, isMissing("Flash.ocx"),
                                isMissing("mswinsck.ocx"));
    dialog.exec();
    return false;
}

bool Application::networkUp()
{
    if (!m_platform.networkUp()) {
        m_prompter->message(QStringLiteral("Connection error[1]"), MsgIcon::Critical,
                            QStringLiteral("Server connection"));
        return false;
    }
    return true;
}

// Folders, stale files and ports; what a crashed run left playing ends now.
bool Application::loadFolders()
{
    m_startup = loadProgramSettings(m_applicationFolder, m_platform, *m_prompter, m_clock,
                                    loopbackPortFree, m_dataFolder);
    if (!m_startup.ok)
        return false;
    // Nothing of the data folder is written through a link that leads out of it.
    setGuardedFolder(m_startup.paths.dataFolder);
    // What this run starts is recorded.
    const AppPaths& paths = m_startup.paths;
    m_platform.keepStartedRecord(
        paths.data(u"started_programs.dat"),
        {paths.engineProgram(), paths.proxyProgram(), paths.browserProgram()});
    m_deployment = DeploymentSettings::load(m_startup.paths.dataFolder);
    m_http = std::make_unique<QtHttpClient>(m_deployment.httpTimeoutMs);
    m_web = std::make_unique<WebRequests>(*m_http, m_startup.paths.logsFolder);
    return true;
}

// The parts of the run: shell, links, run controller, dispatcher, status pass.
void Application::buildRunParts()
{
    m_shell = std::make_unique<ShellController>(m_startup.paths, m_clock, *m_prompter, m_texts);
    setWriteRefusalReporter([this](const QString& line) { m_shell->botLog().logToolLine(line); });
    m_links = std::make_unique<EngineLinks>(m_startup.ports, *m_prompter);
    m_run = std::make_unique<RunController>(m_shell->state(), *m_links, m_platform, *m_prompter,
                                            m_texts, m_shell->paths(), m_shell->botLog(), *m_web,
                                            m_deployment);
    DispatcherHooks hooks;
    hooks.initializeBrowser = [this] { m_run->launchBotBrowser(); };
    hooks.terminateBrowserProcess = [this] { m_run->killBotBrowser(); };
    hooks.clientUpdateTitle = [this] { return m_texts.clientUpdateTitle; };
    hooks.clientUpdateText = [this] { return m_texts.clientUpdateText; };
    hooks.log = [this](const QString& line) { m_shell->botLog().logInfo(line); };
    hooks.clientNotSupported = [this] {
        if (m_unattended)
            m_unattended->supervisor().unrecoverable(
                QStringLiteral("the engine says the game client is not supported."));
    };
    m_dispatcher = std::make_unique<CommandDispatcher>(
        m_platform, *m_prompter, m_deployment.clearBrowsingDataCommand, hooks);
    m_statusPass = std::make_unique<StatusPass>(*m_links);
    // Every command the engine sends is acted on, once, in its order; queued, so a
    // box a command shows never holds up the socket's own handler.
    connect(
        m_links.get(), &EngineLinks::commandFrameArrived, this,
        [this](const QString& text) { m_dispatcher->dispatchCommandFrame(text); },
        Qt::QueuedConnection);
}

// The settings of the bot profile, how profiles move to and from files, and the
// parts that read the frames.
void Application::buildProfileParts()
{
    m_store = std::make_unique<SettingsStore>(allForms());
    m_sections = std::make_unique<SectionBodies>();
    m_engineSink = std::make_unique<LinkSink>(*m_links);
    m_profile = std::make_unique<ProfileContext>(ProfileContext{*m_store,
                                                                *m_sections,
                                                                m_startup.paths.dataFolder,
                                                                m_startup.paths.profilesFolder,
                                                                m_prompter.get(),
                                                                m_engineSink.get(),
                                                                &m_shell->state().profileApplied,
                                                                {}});
    m_profile->dropZoneTextsWithoutZone = [this] {
        if (m_zones)
            m_zones->dropTextsWithoutZone();
    };
    buildSettingsWindows();
    m_stats = std::make_unique<SessionStatistics>(m_startup.paths.dataFolder, m_clock);
    m_renderer = std::make_unique<MinimapRenderer>(m_status, m_view.switches, m_clock);
    m_processor = std::make_unique<StatusProcessor>(m_status, m_renderer.get());
}

// The start window and its progress lines.
void Application::showStartProgress()
{
    m_startWindow = std::make_unique<StartWindow>();
    m_startWindow->show();
    m_startWindow->addLine(uiText(u"Loading settings..."));
    m_texts = MessageTexts();
    m_startWindow->appendToLastLine(uiText(u"Done!"));
    m_startWindow->addLine(uiText(u"Generating Forms..."));
    m_main = std::make_unique<MainWindow>();
    m_logWindow = std::make_unique<LogWindow>();
    m_prompter->setOwner(m_main.get());
    m_startWindow->appendToLastLine(uiText(u"Done!"));
    m_startWindow->addLine(uiText(u"Checking bot status..."));
    m_startWindow->appendToLastLine(uiText(u"Done!"));
    m_startWindow->addLine(uiText(u"Checking bot installation..."));
    m_startWindow->appendToLastLine(uiText(u"Done! "));
}

// The splash, which brings up the main window.
void Application::showSplash()
{
    m_splash = std::make_unique<SplashWindow>();
    // exit, not quit: quit asks every window to close first, and settings windows
    // only hide.
    connect(
        m_splash.get(), &SplashWindow::closedByUser, qApp, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    connect(m_splash.get(), &SplashWindow::showMainWindow, this, [this] {
        mainWindowLoad();
        // --tray: hidden in the tray where there is one, else minimised.
        if (!m_startInTray)
            m_main->show();
        else if (m_tray && QSystemTrayIcon::isSystemTrayAvailable())
            m_tray->setMainWindowShown(false);
        else
            m_main->showMinimized();
        m_main->playButton()->setEnabled(true);
    });
    m_splash->show();
    m_startWindow->hide();
    if (TestControl::enabled())
        m_testControl = std::make_unique<TestControl>([this] { return describeState(); });
}

void Application::mainWindowLoad()
{
    resetRunState();
    prepareWindowAndData();
    wireShell();
    wireRun();
    wireMainWindow();
    addGeneralSettingsEntry();
    loadViewAndSettings();
    startScheduler();
}

// Stamps, flags and the run state as a fresh start has them.
void Application::resetRunState()
{
    m_shell->resetBotGraphicsSettings();
    m_shell->state().runState = QStringLiteral("PAUSED");
    m_store->setText(u"frmSetTargetCustomEvents.mode", QStringLiteral("ATTACKING TO"));
}

// Minimap, window place, user agent, data folder, missing files, language, logs.
void Application::prepareWindowAndData()
{
    ShellController& shell = *m_shell;
    initMinimap();
    m_main->move(0, 0);
    shell.prepareDataFolder();
    // What goes wrong around the tool is said in the daily tool log.
    const auto toolLog = [this](const QString& line) { m_shell->botLog().logToolLine(line); };
    m_web->log = toolLog;
    // Waited for (the launch needs it), but short: its time and size are bounded.
    shell.state().userAgent = fetchUserAgent(*m_web, m_deployment.clientHost);
    m_stats->log = toolLog;
    m_links->log = toolLog;
    m_notices.log = toolLog;
    setWriteRefusalReporter(toolLog);
    // Map pictures, translation files and the quest catalogue not here yet are
    // queued; they come once the window is up. Then the chosen language.
    fetchMissingFiles();
    // The file read for the start window is applied, not read again.
    applyLanguage(readChosenLanguage(m_startup.paths.dataFolder), &currentTranslation());
    // The run log starts; the deployment's warnings go to the tool log.
    shell.writeFirstLogLine();
    for (const QString& warning : std::as_const(m_deployment.warnings))
        toolLog(warning);
    leaveTilingUndocked(m_display, m_platform.windowManagerName());
    m_run->setDockingPossible(m_display.canDock);
    if (!m_display.note.isEmpty()) {
        toolLog(m_display.note);
        m_main->showDesktopNote(m_display.note);
    }
    shell.state().gameClientInfo.clear();
}

void Application::wireShell()
{
    ShellHooks hooks;
    hooks.statusPass = [this] { m_statusPass->run(); };
    m_statusPass->statusFrame = [this](const QString& text) {
        m_processor->processStatusFrame(text);
    };
    hooks.pauseBot = [this] { m_run->pauseBot(); };
    hooks.stopBrowser = [this] { m_run->killBotBrowser(); };
    hooks.browserRunning = [this] { return m_run->browserProcessId() > 0; };
    hooks.reloadSavedPlayers = [this] {
        getSavedPlayersList(*m_store, m_startup.paths.data(u"Group"));
    };
    hooks.clientVersionError = [this] {
        if (m_unattended)
            m_unattended->supervisor().unrecoverable(
                QStringLiteral("the engine reports that the game client changed."));
    };
    hooks.saveLanguage = [this] { saveChosenLanguage(m_startup.paths.dataFolder, m_language); };
    hooks.saveViewSwitches = [this] {
        m_view.save(m_startup.paths.data(QString::fromLatin1(kProgramSettingsFile)));
    };
    m_shell->setHooks(hooks);
}

void Application::wireRun()
{
    RunHooks run;
    run.showPlayImage = [this](bool paused) {
        m_main->showPlayImage(paused);
        if (!m_shell->state().statusSeen) {
            m_firstHint = paused ? FirstHint::Paused : FirstHint::None;
            showFirstStartHint();
        }
        updateTray();
    };
    run.clearMinimap = [this] {
        m_main->minimap()->clear();
        m_renderer->forgetLastFrame();
    };
    run.cannotPlay = [this](const QString& why) {
        m_shell->botLog().logToolLine(why);
        m_main->showRestartNote(why, false);
    };
    // The X server's pixels: at a scale of 2 the main window is twice as wide
    // there as Qt's own coordinates say.
    run.mainWindowFrame = [this] {
        // Not Qt's own frame: at a scale it is in other pixels than the browser's.
        return m_platform.windowFrame(m_main->winId()).value_or(QRect());
    };
    run.mainWindowMaximised = [this] { return m_main->isMaximized(); };
    run.statisticsTick = [this] {
        m_stats->tick();
        // The last engine's deaths are not this session's.
        if (m_stats->sessionFresh())
            m_notices.deathsCounted(m_stats->value(QStringLiteral("revive_counter")),
                                    m_store->text(u"frmSettings.TextReviveLimit"));
        updateTray();
    };
    m_run->setHooks(run);
    startOnBeat(m_run->timer3());
    m_run->timer4().start();
}

void Application::wireMainWindow()
{
    MainWindow& w = *m_main;
    ShellController& shell = *m_shell;
    connect(&w, &MainWindow::playClicked, this, [this] { pressPlay(true); });
    connect(&w, &MainWindow::cancelRestartClicked, this,
            [this] { m_unattended->supervisor().cancel(QStringLiteral("the cancel button")); });
    connect(&w, &MainWindow::geometryChanged, m_run.get(), &RunController::dockBrowser);
    connect(&w, &MainWindow::resized, m_run.get(), &RunController::mainWindowResized);
    connect(&w, &MainWindow::maximisedChanged, m_run.get(), &RunController::mainWindowStateSettled);
    m_statusPass->minimised = [this] { return m_main->isMinimized(); };
    connect(&shell, &ShellController::captionChanged, &w, &QWidget::setWindowTitle);
    connect(&shell.botLog(), &BotLog::textChanged, m_logWindow.get(), &LogWindow::showText);
    // Changes the selected profile's file lacks are saved, kept or the close stopped.
    w.setCloseGuard([this] {
        // No restart starts while the user is asked whether to close.
        m_closeAsked = true;
        const bool close = m_shell->confirmClose() && m_profileBox->settleBeforeClose();
        m_closeAsked = false;
        return close;
    });
    connect(&w, &MainWindow::closing, this, &Application::shutDown);
    // A logout, kill or Ctrl+C ends the tool as a confirmed close does: nothing of
    // the bot keeps playing on its own.
    m_signals = std::make_unique<TerminationSignals>();
    connect(m_signals.get(), &TerminationSignals::received, this, &Application::shutDown);
    connect(&w, &MainWindow::languagesClicked, this, [this] {
        if (!m_languageChooser) {
            m_languageChooser = new LanguageChooser(m_main.get());
            connect(m_languageChooser, &LanguageChooser::applied, this,
                    [this](const QString& code) { applyLanguage(code); });
        }
        m_languageChooser->setCurrentCode(m_language);
        m_languageChooser->show();
        m_languageChooser->raise();
        m_languageChooser->activateWindow();
    });
    connect(&w, &MainWindow::logWindowRequested, this, &Application::showLogWindow);
    connect(&w, &MainWindow::toolLogRequested, this, &Application::openToolLog);
    connect(&w, &MainWindow::discordAppRequested, this, &Application::openDiscordApp);
    connect(&w, &MainWindow::discordBrowserRequested, this, &Application::openDiscordBrowser);
    connect(&w, &MainWindow::updateGameInfoClicked, this, &Application::updateGameInfo);
    connect(&w, &MainWindow::settingsSectionClicked, this,
            [this] { m_windows->show(QStringLiteral("frmWarToolSettings")); });
    connect(&w, &MainWindow::statisticsClicked, this, &Application::showStatistics);
    // A session ends when the bot pauses.
    // (A pause while paused, as on the way out, ends nothing.)
    connect(m_run.get(), &RunController::runStateChanged, this, [this](bool playing) {
        if (playing) {
            m_sessionPlaying = true;
            m_unattended->supervisor().playStarted();
            m_unattended->sessionStarted();
            m_stats->startSession();
            m_notices.sessionStarted();
            if (m_statisticsWindow && m_statisticsWindow->isVisible())
                m_statisticsWindow->refresh(); // the last session's figures go at once
        } else if (m_sessionPlaying) {
            m_sessionPlaying = false;
            // What the engine earns in its grace still counts.
            if (m_run->endingEngines())
                m_sessionEnding = true;
            else
                finishSession();
        }
    });
    connect(m_run.get(), &RunController::enginesEnded, this, [this] {
        if (m_sessionEnding)
            finishSession();
    });
    buildTray();
    wireNotices();
    wireUnattended();
    listenForSecondStarts();
}

void Application::pressPlay(bool byUser)
{
    const bool paused = m_shell->state().runState == u"PAUSED";
    // A waiting restart is the bot's play: the button calls it off.
    if (byUser && m_unattended->userPressedPlay(paused))
        return;
    m_main->playButton()->setEnabled(false);
    // What a slow or absent service kept from us is asked for again, on Play
    // only: Pause never waits for the web.
    if (paused && m_web->takeFailures())
        fetchMissingFiles();
    m_run->play();
    m_main->playButton()->setEnabled(true);
}

void Application::wireUnattended()
{
    UnattendedEnv env;
    env.settingsFile = programSettingsFile();
    env.autostartFile = autostartFile(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
    env.program = QCoreApplication::applicationFilePath();
    // The folder is named only when the program would not find it by itself.
    if (m_dataDirGiven)
        env.dataDirOption = QFileInfo(m_startup.paths.dataFolder).absoluteFilePath();
    env.log = [this](const QString& line) { m_shell->botLog().logToolLine(line); };
    env.playing = [this] { return m_shell->state().runState == u"ACTIVE"; };
    env.stopStalled = [this](const QString& why) { m_run->stopUnasked(StopCause::Stalled, why); };
    env.play = [this] {
        if (!m_shutDown)
            pressPlay(false);
    };
    env.holdOff = [this] { return m_closeAsked || m_shutDown; };
    env.showNote = [this](const QString& text, bool cancellable) {
        m_main->showRestartNote(text, cancellable);
    };
    env.countingChanged = [this](bool counting) {
        // While a restart waits, the button is its Pause.
        m_main->showPlayImage(!counting && m_shell->state().runState != u"ACTIVE");
        updateTray();
    };
    env.samples = [this]() -> const SessionSamples& { return m_stats->samples(); };
    m_unattended = std::make_unique<UnattendedRun>(m_clock, m_notices, std::move(env));
    RestartSupervisor& supervisor = m_unattended->supervisor();
    // A status frame is the sign of a live engine; a command frame is not.
    connect(m_links.get(), &EngineLinks::clientTextArrived, &supervisor, [this] {
        if (!isCommandFrame(m_links->lastClientText()))
            m_unattended->supervisor().engineSpoke();
    });
    connect(m_run.get(), &RunController::stoppingUnasked, this,
            [this](StopCause cause, const QString& why) {
                // An engine that wrote its settings error and ended: the file is
                // read later, but no restart follows it.
                if (m_shell->clientVersionErrorPending())
                    m_unattended->supervisor().unrecoverable(
                        QStringLiteral("the engine reports that the game client changed."));
                m_unattended->setEndLabel(m_unattended->supervisor().decide(cause, why));
            });
    connect(m_run.get(), &RunController::stoppedUnasked, this, [this](const QString& why) {
        const QString note = m_unattended->supervisor().decisionNote();
        m_notices.botStopped(note.isEmpty() ? why : why + u' ' + note);
        m_unattended->supervisor().announce();
    });
    connect(m_run.get(), &RunController::linkLost, this,
            [this](const QString& why) { m_notices.botStopped(why); });
    connect(m_run.get(), &RunController::browserEnded, this, &Application::updateTray);
}

void Application::listenForSecondStarts()
{
    m_instance = std::make_unique<InstanceChannel>();
    if (!m_instance->listen(InstanceChannel::socketPathFor(m_startup.paths.dataFolder)))
        m_shell->botLog().logToolLine(
            QStringLiteral("A second start cannot reach this copy: no local socket"));
    // Queued: a Play waits on the web and may show boxes, never inside the socket's own handler.
    connect(m_instance.get(), &InstanceChannel::requested, this, &Application::takeStartWords,
            Qt::QueuedConnection);
}

void Application::takeStartWords(const QStringList& words)
{
    m_shell->botLog().logToolLine(QStringLiteral("A second start asked: ") + words.join(u' '));
    if (words.contains(u"show")) {
        if (m_main->isMinimized())
            m_main->showNormal();
        m_main->show();
        m_main->raise();
        m_main->activateWindow();
        if (m_tray)
            m_tray->setMainWindowShown(true);
    }
    if (words.contains(u"play") && m_shell->state().runState == u"PAUSED") {
        // A restart that waits is played now, as the user's Play.
        m_unattended->supervisor().cancel(QStringLiteral("a second start with --play"));
        pressPlay(true);
    }
}

void Application::wireNotices()
{
    m_notices.switches = readNoticeSwitches(programSettingsFile());
    m_platform.prepareNotices();
    m_notices.send = [this](const QString& title, const QString& text) {
        // The desktop's notification service whenever it is there (an old tray's
        // balloon would be all a user of it sees otherwise); the tray's balloon
        // only without one.
        // Shown in the user's language; the tool log keeps the English.
        const QString shownTitle = uiText(title);
        const QString shownText = uiText(text);
        if (m_platform.notify(shownTitle, shownText))
            return;
        if (m_tray && QSystemTrayIcon::supportsMessages())
            m_tray->icon()->showMessage(
                shownTitle, Qt::mightBeRichText(shownText) ? shownText.toHtmlEscaped() : shownText,
                QSystemTrayIcon::Warning);
    };
    m_prompter->errorShown = [this](const QString& title, const QString& description) {
        m_notices.errorShown(title, description);
    };
}

// The general settings, two clicks away: the minimap's menu, then this entry.
void Application::addGeneralSettingsEntry()
{
    QAction* general = new QAction(QStringLiteral("General settings"), m_main->mainMenu());
    general->setObjectName(QStringLiteral("GeneralSettingsMM"));
    m_main->mainMenu()->insertAction(m_main->mainMenu()->actions().value(0), general);
    connect(general, &QAction::triggered, this,
            [this] { m_windows->show(QStringLiteral("frmSettings")); });
    m_profileBox->getProfileList();
}

// The map view switches, the view menu in the language in use, then the settings
// loader 100 ms later.
void Application::loadViewAndSettings()
{
    m_view.load(m_startup.paths.data(QString::fromLatin1(kProgramSettingsFile)));
    buildViewMenu();
    // The view menu's items are there now; they take the language too.
    applyTranslationTo(m_main.get(), u"mainForm", m_translation);
    m_stats->requestClockReset();
    QTimer::singleShot(100, this, &Application::loadStartupSettings);
}

// The status pass follows the frames: it runs when one arrives, not 100 times a
// second to find nothing new.
void Application::startScheduler()
{
    ShellController& shell = *m_shell;
    // Without frames (paused) there is nothing new to draw: an idle look a second.
    shell.scheduler().setWaitForData(Scheduler::StatusPass, true, 1000);
    shell.watchFiles();
    connect(m_links.get(), &EngineLinks::clientTextArrived, &shell.scheduler(),
            &Scheduler::dataArrived);
    shell.scheduler().reset();
    shell.scheduler().start();
}

// The bot's state at a glance in the desktop's tray, and a menu. Made and shown
// even where no tray is there yet: the icon appears when a tray starts later.
void Application::buildTray()
{
    m_tray = std::make_unique<ToolTray>();
    connect(m_tray.get(), &ToolTray::playPauseRequested, m_main.get(), &MainWindow::playClicked);
    connect(m_tray.get(), &ToolTray::showHideRequested, this, [this] {
        m_main->setVisible(!m_main->isVisible());
        if (m_main->isVisible()) {
            m_main->raise();
            m_main->activateWindow();
        }
        m_tray->setMainWindowShown(m_main->isVisible());
    });
    connect(m_tray.get(), &ToolTray::statisticsRequested, this, &Application::showStatistics);
    // Quit is the main window's own close, with its questions.
    connect(m_tray.get(), &ToolTray::quitRequested, m_main.get(), &QWidget::close);
    updateTray();
    m_tray->icon()->show();
}

void Application::updateTray()
{
    if (!m_tray)
        return;
    const bool paused = m_shell->state().runState == u"PAUSED";
    // Paused while the game is still open in the browser; stopped when nothing runs.
    m_tray->setState(!paused                   ? ToolTray::State::Playing
                     : m_run->browserRunning() ? ToolTray::State::Paused
                                               : ToolTray::State::Stopped);
    // A figure not known yet (no statistics so far) is left out, not shown empty.
    const QString runtime = m_stats->runtime();
    const QString rate = m_stats->rate(QStringLiteral("uridium"));
    m_tray->setFigures(runtime.isEmpty() ? QString() : QStringLiteral("Runtime: ") + runtime,
                       rate.isEmpty() ? QString()
                                      : QStringLiteral("Uridium: ") + rate + QStringLiteral("/h"));
}

void Application::showStatistics()
{
    if (!m_statisticsWindow) {
        m_statisticsWindow = std::make_unique<StatisticsWindow>(
            m_stats->samples(), [this] { return m_stats->runtime(); }, sessionsFile());
        m_statisticsWindow->tell = [this](const QString& text) {
            m_prompter->message(text, MsgIcon::Information, QStringLiteral("Statistics"));
        };
        m_statisticsWindow->noticeSwitches = [this] { return m_notices.switches; };
        m_statisticsWindow->setNoticeSwitch = [this](NoticeKind kind, bool on, bool webhook) {
            if (webhook)
                m_notices.switches.setWebhook(kind, on);
            else
                m_notices.switches.set(kind, on);
            if (!writeNoticeSwitch(programSettingsFile(), kind, on, webhook))
                m_shell->botLog().logToolLine(
                    QStringLiteral("The notification switch cannot be saved: ") +
                    programSettingsFile());
        };
        m_statisticsWindow->addPage(m_unattended->makePage(m_statisticsWindow.get(),
                                                           [this](const QString& text) {
                                                               m_prompter->message(
                                                                   text, MsgIcon::Warning,
                                                                   QStringLiteral("Unattended"));
                                                           }),
                                    QStringLiteral("Unattended"));
    }
    m_statisticsWindow->setLanguage(m_language);
    const bool opening = !m_statisticsWindow->isVisible();
    m_statisticsWindow->show();
    if (opening && m_main->isVisible()) // not to a window hidden in the tray
        setWindowOwner(m_statisticsWindow->winId(), m_main->winId());
    m_statisticsWindow->raise();
    m_statisticsWindow->activateWindow();
}

QString Application::programSettingsFile() const
{
    return m_startup.paths.data(QString::fromLatin1(kProgramSettingsFile));
}

QString Application::sessionsFile() const
{
    return m_startup.paths.logsFolder + QStringLiteral("/sessions.csv");
}

void Application::finishSession()
{
    m_sessionEnding = false;
    m_stats->closeSession();
    endSession();
}

// A session that played ends (Pause, a stop, or the tool's close): its summary
// goes to the history, one whole line, and to the webhook.
void Application::endSession()
{
    SessionSummary summary = summariseSamples(m_stats->samples());
    summary.ended = m_unattended->takeEndLabel();
    m_unattended->sessionStopped();
    if (m_stats->samples().samples().size() < 2)
        return;
    const QString file = sessionsFile();
    QByteArray existing;
    readFileBytes(file, kMaxTextFileSize, existing);
    const QString header = sessionsHeader(summary.keys);
    if (!existing.contains(header.toUtf8()) && !appendWholeLine(file, header))
        return;
    if (!appendWholeLine(file, sessionLine(summary)))
        m_shell->botLog().logToolLine(QStringLiteral("The session history cannot be written: ") +
                                      file);
    else if (m_statisticsWindow && m_statisticsWindow->isVisible())
        m_statisticsWindow->refreshHistory();
    m_unattended->sessionEnded(summary);
}

void Application::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // A session still playing ends with the tool; a paused one was written at its pause.
    m_unattended->supervisor().cancel(QStringLiteral("the close"));
    if (m_sessionPlaying || m_sessionEnding) {
        // A session paused just before keeps how it ended.
        if (m_sessionPlaying)
            m_unattended->setEndLabel(QStringLiteral("close"));
        m_sessionPlaying = false;
        finishSession();
    }
    // A close without a question (a signal) keeps what the working profile lacks.
    m_profileBox->settleWithoutAsking();
    // Zones drawn in an editor left open are kept, as a close of the editor keeps them.
    if (m_zones && m_zones->isVisible())
        m_zones->close();
    m_run->beginShutdown();
    m_shell->closeInstance();
    m_logWindow->close();
    // The paused engine has its grace before the tool ends (a moment at most),
    // and the last notices a few seconds to reach the webhook.
    auto* settle = new QTimer(this);
    settle->setInterval(20);
    QElapsedTimer since;
    since.start();
    connect(settle, &QTimer::timeout, this, [this, settle, since] {
        const bool posting =
            m_unattended->webhook().inFlight() > 0 && !since.hasExpired(kWebhookGraceMs);
        if (m_run->endingEngines() || posting)
            return;
        settle->stop();
        QCoreApplication::exit(0);
    });
    settle->start();
}

void Application::showFirstStartHint()
{
    // Paused before any frame came: Paused; playing: nothing, the frame is coming.
    m_main->minimap()->setHint(m_firstHint == FirstHint::None ? QString()
                               : m_firstHint == FirstHint::Paused
                                   ? m_translation.text(u"HintPaused")
                                   : m_translation.text(u"HintPressPlay"));
}

// Qt's own texts (the standard buttons of a question, a box's edit menu) in
// the language, where the system has them.
void Application::loadQtTexts(const QString& code)
{
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts.get());
    m_qtTexts = std::make_unique<QTranslator>();
    if (code == u"EN")
        return;
    if (m_qtTexts->load(QLocale(code.toLower()), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTexts.get());
}

void Application::applyLanguage(const QString& code, const Translation* loaded)
{
    // Any code of letters, as typed; one without a file shows the designed captions.
    m_language = isLanguageCode(code) ? code : QStringLiteral("EN");
    m_translation = loaded ? *loaded : Translation::load(m_startup.paths.dataFolder, code);
    m_translation.applyMessageTexts(m_texts);
    setCurrentTranslation(m_translation);
    loadQtTexts(m_language);
    applyTranslationTo(m_main.get(), u"mainForm", m_translation);
    // Settings windows not made yet take the language when they are; other
    // windows as they show.
    QSet<QWidget*> done{m_main.get()};
    for (const auto& [form, w] : m_windows->made()) {
        applyTranslationTo(w, form, m_translation);
        done.insert(w);
    }
    applyLanguageToWindowsAsTheyShow();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !done.contains(w) && !qobject_cast<QMenu*>(w) &&
            !w->objectName().isEmpty())
            applyTranslationTo(w, w->objectName(), m_translation);
    if (m_statisticsWindow)
        m_statisticsWindow->setLanguage(m_language);
    if (m_tray)
        m_tray->retranslate();
    if (!m_shell->state().statusSeen)
        showFirstStartHint();
    // Settings are found by the words the windows now show.
    m_windows->dropSearchIndex();
}

void Application::buildSettingsWindows()
{
    const QString programSettings = m_startup.paths.data(QString::fromLatin1(kProgramSettingsFile));
    SettingsEnv env{*m_store, *m_sections, *m_prompter, nullptr, m_startup.paths.dataFolder,
                    {},       {},          {}};
    // False only when no profile is selected; a file that cannot be written is
    // reported and the close or the save goes on with the profile selected.
    env.saveProgramSettings = [this, programSettings] {
        const ProgramSettingsSave saved = saveProgramSettings(
            *m_store, programSettings, m_windows->isVisible(QStringLiteral("frmSettings")));
        if (saved == ProgramSettingsSave::Failed)
            m_prompter->message(QStringLiteral("Settings file error:") +
                                    QStringLiteral("The file cannot be written: ") +
                                    programSettings,
                                MsgIcon::Warning, QStringLiteral("Error ini"));
        return saved != ProgramSettingsSave::NoProfile;
    };
    env.launchProxy = [this](const QStringList& arguments) {
        m_run->launchProxyProgram(arguments);
    };
    env.gameReady = [this] { return !m_status.MAPW.isEmpty() && !m_status.MAPH.isEmpty(); };
    env.requestQuestsInfo = [this] { m_renderer->requestQuestsInfo(); };
    env.translatedTexts = [this] { return textsByControl(m_translation); };
    env.showZonesEditor = [this] {
        const bool opening = !m_zones->isVisible();
        QWidget* opener = QApplication::activeWindow();
        m_zones->open();
        if (opening && opener && opener != m_zones.get())
            setWindowOwner(m_zones->winId(), opener->winId());
        m_renderer->requestZonesCopy();
    };
    m_windows = std::make_unique<SettingsWindows>(std::move(env));
    // The quests window shows the progress the minimap reads from its frames.
    connect(m_windows.get(), &SettingsWindows::windowCreated, this,
            [this](const QString& form, SettingsWindow* window) {
                if (form == u"frmQuests")
                    m_renderer->questTree = static_cast<QuestsWindow*>(window);
                applyTranslationTo(window, form, m_translation);
            });
    registerSettingsWindows(*m_windows);
    ProfileBoxHooks boxHooks = profileBoxHooks(*m_windows);
    boxHooks.log = [this](const QString& line) { m_shell->botLog().logToolLine(line); };
    boxHooks.now = [this] { return m_clock.now(); };
    m_profileBox = std::make_unique<ProfileBox>(*m_profile, *m_prompter, std::move(boxHooks));
    m_windows->env().profiles = m_profileBox.get();
    // The changed mark follows the settings a moment after they settle, not at
    // every keystroke.
    auto* markTimer = new QTimer(this);
    markTimer->setSingleShot(true);
    markTimer->setInterval(250);
    connect(markTimer, &QTimer::timeout, this, [this] { m_profileBox->refreshChangedMark(); });
    connect(m_store.get(), &SettingsStore::changed, markTimer, [markTimer](const QString& field) {
        if (field != QStringView(kProfileChangedField))
            markTimer->start();
    });
}

void Application::initMinimap()
{
    MinimapRenderer& r = *m_renderer;
    if (!m_zones) {
        ZonesEditorEnv zones;
        zones.dataFolder = m_startup.paths.dataFolder;
        zones.map = [this] { return m_status.MAP; };
        zones.mapWidth = [this] { return m_status.MAPW; };
        zones.mapHeight = [this] { return m_status.MAPH; };
        zones.minimapSize = [this] { return m_main->minimap()->size(); };
        m_zones = std::make_unique<ZonesEditor>(std::move(zones));
    }
    r.zonesEditor = m_zones.get();
    MainWindow& w = *m_main;
    r.dataFolder = m_startup.paths.dataFolder;
    r.settings = m_store.get();
    r.mainWindowHeight = [this] { return m_main->height(); };
    r.figures = [this] {
        SessionFigures f;
        f.runtime = m_stats->runtime();
        f.uridiumPerHour = m_stats->rate(QStringLiteral("uridium"));
        f.uridium = m_stats->value(QStringLiteral("uridium"));
        f.reviveCounter = m_stats->value(QStringLiteral("revive_counter"));
        f.refreshCounter = m_stats->value(QStringLiteral("refresh_counter"));
        return f;
    };
    r.pictureReady = [this](const QImage& picture) {
        m_main->minimap()->setImage(picture, m_renderer->changedRegion());
        m_stats->normaliseReviveCounter();
    };
    r.labelsChanged = [this](const MinimapLabels& labels) {
        m_main->slideLabel(QStringLiteral("LabelFPS"))->setText(labels.fps);
        m_main->slideLabel(QStringLiteral("LabelRAM"))->setText(labels.ram);
        m_main->slideLabel(QStringLiteral("LabelPING"))->setText(labels.ping);
        for (int i = 0; i < 6; ++i)
            m_main->slideLabel(QString::fromLatin1(MinimapLabels::boosterLabels[size_t(i)]))
                ->setText(labels.boosters[size_t(i)]);
    };
    r.petChanged = [this](bool shown, QPoint topLeft) {
        m_main->petMarker()->move(topLeft);
        m_main->petMarker()->setVisible(shown);
        m_main->petMarker()->raise();
    };
    r.statusSeenChanged = [this] {
        m_shell->state().statusSeen = true;
        m_main->minimap()->setHint(QString());
    };
    // Until the first frame is drawn, the minimap says what to do.
    if (!m_shell->state().statusSeen)
        showFirstStartHint();
    r.resetGraphics();
    r.initMinimap();
    r.resize(w.minimap()->size(), w.devicePixelRatioF());
    // A new size, or the window back from the task bar, is drawn at once, not at
    // the next idle pass.
    connect(&w, &MainWindow::minimapResized, this, [this](QSize size) {
        m_renderer->resize(size, m_main->devicePixelRatioF());
        m_shell->scheduler().dataArrived();
    });
    connect(&w, &MainWindow::restored, &m_shell->scheduler(), &Scheduler::dataArrived);
    connect(&w, &MainWindow::minimised, this, [this] { m_run->mainWindowMinimised(true); });
    connect(&w, &MainWindow::restored, this, [this] { m_run->mainWindowMinimised(false); });
    connect(&w, &MainWindow::steerRequested, this, &Application::steer);
}

void Application::steer(QPoint pixel)
{
    // Only while the engine can act on it, and only when the user allows it.
    if (!steeringAllowed(*m_store, m_run->browserProcessId(), m_shell->state().profileApplied,
                         m_status.MAPW))
        return;
    if (const std::optional<QString> parameters = m_renderer->steeringParameters(pixel))
        m_links->sendEngineCommand(QStringLiteral("MOVE_HERO"), *parameters);
}

// Queued, never waited for: the window and its timers stay live while they come.
void Application::fetchMissingFiles()
{
    const QString data = m_startup.paths.dataFolder;
    // The texts first: few and small. The language in use was applied before its
    // file came (a first start); it is applied again once the file is here.
    downloadTranslations(data, m_deployment.serviceAddress,
                         [this, data](const QString& url, const QString& path) {
                             m_web->queueDownload(url, path, [this, data, path](bool ok) {
                                 if (ok && !m_shutDown && path == translationFile(data, m_language))
                                     applyLanguage(m_language);
                             });
                             return 0;
                         });
    updateMinimapBackground();
}

void Application::updateMinimapBackground()
{
    const QString folder = m_startup.paths.data(u"Pictures/Maps");
    QDir().mkpath(folder);
    const QString base = m_deployment.serviceAddress;
    m_web->getTextLater(base + QStringLiteral("/gitControl/maps_background/"),
                        [this, folder, base](const QString& page) {
                            const MapPictureFetch fetch = mapPicturesToFetch(page, base, folder);
                            if (!fetch.note.isEmpty() && m_web->log)
                                m_web->log(fetch.note);
                            for (const auto& [address, file] : fetch.downloads)
                                m_web->queueDownload(address, file);
                        });
}

void Application::loadStartupSettings()
{
    const QString file = m_startup.paths.data(QString::fromLatin1(kProgramSettingsFile));
    QString error;
    applyProgramSettings(*m_store, readProgramSettings(file, &error));
    if (!error.isEmpty())
        m_prompter->message(QStringLiteral("Settings file error:") + error, MsgIcon::Warning,
                            QStringLiteral("Error ini"));
    // A name from the settings file never leaves the profiles folder; a missing
    // key ("0") or a profile that is gone selects none.
    m_profileBox->loadStartupProfile(m_store->text(u"frmSettings.ComboProfileList"));
    if (m_testControl)
        m_testControl->announceReady();
    // --play: as a click on Play, now that the profile is loaded.
    if (m_playAtStart && m_shell->state().runState == u"PAUSED")
        pressPlay(true);
}

void Application::buildViewMenu()
{
    // The check marks mirror the switches, which the view options hold.
    for (const ViewMenuItem& item : viewMenuItems()) {
        QMenu* menu = item.game ? m_main->gameMenu() : m_main->guiMenu();
        QAction* a = menu->addAction(QString::fromLatin1(item.caption));
        a->setObjectName(QString::fromLatin1(item.menu));
        a->setCheckable(true);
        a->setChecked(m_view.checked(a->objectName()));
        connect(a, &QAction::triggered, this, [this, a] {
            m_view.toggle(a->objectName());
            a->setChecked(m_view.checked(a->objectName()));
            m_shell->scheduler().dataArrived(); // drawn again at once
        });
    }
    connect(m_main->minimapFpsAction(), &QAction::triggered, this, &Application::askMinimapFps);
}

void Application::askMinimapFps()
{
    const std::optional<QString> answer = m_prompter->input(
        QStringLiteral("MapView FPS 1/60"), QStringLiteral("FPS"), m_view.lastFpsAnswer);
    if (!answer)
        return;
    m_view.lastFpsAnswer = *answer;
    if (const std::optional<int> interval = ViewOptions::intervalForFps(*answer))
        m_shell->scheduler().setMinimapInterval(quint32(*interval));
}

QString Application::describeState() const
{
    const AppState& s = m_shell->state();
    const auto n = [](qint64 v) { return QString::number(v); };
    const QImage& minimap = m_main->minimap()->image();
    // One substitution for all: a "%1" in a caption or a sent text stays as it is.
    return QStringLiteral(
               "runState=%1 profileApplied=%2 statusSeen=%3 clientConnected=%4 "
               "engineConnected=%5 browserConnected=%6 browserPid=%7 enginePid=%8 "
               "caption=%9 minimap=%12 docked=%13 restartIn=%14 browsers=%15 samples=%16 "
               "watched=%17 engineSent=%10 browserSent=%11")
        .arg(s.runState, n(s.profileApplied), n(s.statusSeen), n(m_links->clientConnected()),
             n(m_links->engineConnected()), n(m_links->browserConnected()),
             n(m_run->browserProcessId()), n(m_run->engineProcessId()),
             m_main ? m_main->windowTitle().replace(u' ', u'_') : QString(),
             m_links->lastEngineText(), m_links->lastBrowserText(),
             n(minimap.width()) + u'x' + n(minimap.height()),
             n(m_platform.windowWatched() && m_run->browserDocked()),
             n(m_unattended && m_unattended->supervisor().counting()
                   ? m_unattended->supervisor().secondsLeft()
                   : -1),
             n(m_run->browsersKept()), n(m_stats->samples().samples().size()),
             n(m_platform.windowWatched()));
}

void Application::showLogWindow()
{
    const bool opening = !m_logWindow->isVisible();
    m_logWindow->show();
    // Owned by the main window it was opened from: tiling window managers float it.
    if (opening && m_main->isVisible())
        setWindowOwner(m_logWindow->winId(), m_main->winId());
    m_logWindow->raise();
    m_logWindow->activateWindow();
}

void Application::openToolLog()
{
    m_platform.openUrl(QUrl::fromLocalFile(m_startup.paths.dailyToolLog()));
}

void Application::openDiscordApp()
{
    const QString program = m_platform.findProgram(QStringLiteral("discord"));
    if (program.isEmpty() || !m_platform.startDetached(program, {}))
        m_prompter->message(QStringLiteral("Discord can't be opened"), MsgIcon::Warning,
                            QStringLiteral("Error"));
}

void Application::openDiscordBrowser()
{
    const QUrl link(m_deployment.supportChatLink);
    if (link.isValid() && (link.scheme() == u"https" || link.scheme() == u"http"))
        m_platform.openUrl(link);
}

void Application::updateGameInfo()
{
    if (m_prompter->message(QStringLiteral("Do you want to update latest game client?"),
                            MsgIcon::Information, QString(), MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    m_shell->state().gameClientInfo = fetchGameClientInfo(*m_web, m_deployment.serviceAddress);
    deleteFile(m_startup.paths.data(u"Templates/base.dat"));
    m_prompter->message(QStringLiteral("Updated to version:") +
                            tagValue(m_shell->state().gameClientInfo, u"version"),
                        MsgIcon::Information, QString());
}

} // namespace velto

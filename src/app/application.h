#pragma once
// The composition root: builds the parts, wires them together and runs the
// start-up sequence.

#include "l10n/messagetexts.h"
#include "l10n/translations.h"
#include "link/enginelinks.h"
#include "minimap/viewoptions.h"
#include "platform/displaychoice.h"
#include "profile/profile.h"
#include "shell/deployment.h"
#include "shell/startup.h"
#include "stats/notices.h"
#include "status/sessionstatus.h"

#include <QLockFile>
#include <QObject>
#include <QTimer>
#include <memory>

class QTranslator;

namespace velto {

class Clock;
class CommandDispatcher;
class HttpClient;
class LogWindow;
class MainWindow;
class Platform;
class QtPrompter;
class RunController;
class ShellController;
class SectionBodies;
class MinimapRenderer;
class StatusProcessor;
class SessionStatistics;
class SettingsStore;
class SettingsWindows;
class ProfileBox;
class SplashWindow;
class StartWindow;
class StatusPass;
class TestControl;
class WebRequests;

class Application : public QObject {
    Q_OBJECT
public:
    // How long the close waits for notices still on their way to the webhook.
    static constexpr int kWebhookGraceMs = 3000;
    // How long a second start tries to reach the running copy.
    static constexpr int kHandOffMs = 15000;
    // home: the folder that holds the data folder (the program's own folder for a
    // portable copy); dataFolder: home + "/Data" unless chosen otherwise.
    Application(Platform& platform, Clock& clock, QString home, QString dataFolder = {});
    ~Application() override;

    // The display the tool runs on: whether the browser can be docked, and what to
    // say when not. Before startProgram.
    void setDisplay(const DisplayChoice& display) { m_display = display; }
    // --play and --tray: press Play once the start is done; start hidden in the
    // tray (minimised without one). Handed to a copy that runs already.
    // dataDirGiven: the data folder was named by --data-dir (the autostart entry
    // names it too).
    void setStartOptions(bool play, bool tray, bool dataDirGiven = false)
    {
        m_playAtStart = play;
        m_startInTray = tray;
        m_dataDirGiven = dataDirGiven;
    }
    // Whether the start ended because a running copy took the options (exit 0).
    bool handedOff() const { return m_handedOff; }

    // The start window's load. False when the program must end now.
    bool startProgram();

    MainWindow* mainWindow() const { return m_main.get(); }
    // One line describing the run, for whole-program tests.
    QString describeState() const;

private:
    // The start-up, step by step.
    bool holdFolderLock();
    bool companionComponentsPresent();
    bool networkUp();
    bool loadFolders();
    void buildRunParts();
    void buildProfileParts();
    void showStartProgress();
    void showSplash();
    // The main window's load, step by step.
    void mainWindowLoad();
    void resetRunState();
    void prepareWindowAndData();
    void wireShell();
    void wireRun();
    void wireMainWindow();
    void addGeneralSettingsEntry();
    void loadViewAndSettings();
    void startScheduler();
    void showStatistics();
    void buildTray();
    void updateTray();
    QString sessionsFile() const;
    QString programSettingsFile() const;
    // Notices to the desktop: the tray's messages where there is a tray, else
    // the desktop's notification service.
    void wireNotices();
    // The restart policy, the webhook, the summaries, the autostart entry.
    void wireUnattended();
    // A second start's options, and the copy's own: shown, raised, played.
    void listenForSecondStarts();
    void takeStartWords(const QStringList& words);
    // What a click on Play does; byUser: a Play of the user resets the restarts.
    void pressPlay(bool byUser);
    // The session's last samples once its engine has ended, then its line in the history.
    void finishSession();
    void endSession();
    void updateGameInfo();
    void openDiscordApp();
    void openDiscordBrowser();
    void openToolLog();
    void showLogWindow();
    void loadStartupSettings();
    void updateMinimapBackground();
    // Map pictures, translation files and the quest catalogue the data folder lacks.
    void fetchMissingFiles();
    void buildViewMenu();
    void askMinimapFps();
    void initMinimap();
    void steer(QPoint pixel);
    void buildSettingsWindows();
    // Applies a language to the main window and the settings windows, now and as they open.
    // loaded: the file of the code, when it has just been read.
    void applyLanguage(const QString& code, const Translation* loaded = nullptr);
    void loadQtTexts(const QString& code);
    void showFirstStartHint();
    // The orderly end: pause, browser stopped, log archived, choices saved.
    void shutDown();

    Platform& m_platform;
    Clock& m_clock;
    QString m_applicationFolder; // the folder holding the data folder
    QString m_dataFolder;
    std::unique_ptr<QtPrompter> m_prompter;
    std::unique_ptr<class FolderLock> m_lock;
    std::unique_ptr<class InstanceChannel> m_instance;
    std::unique_ptr<class UnattendedRun> m_unattended;
    bool m_playAtStart = false;
    // What the minimap says until its first frame.
    enum class FirstHint { PressPlay, Paused, None };
    FirstHint m_firstHint = FirstHint::PressPlay;
    bool m_startInTray = false;
    bool m_dataDirGiven = false;
    bool m_closeAsked = false; // the close question waits for the user
    bool m_handedOff = false;
    StartupResult m_startup;
    DeploymentSettings m_deployment;
    MessageTexts m_texts;
    Translation m_translation;
    QString m_language = QStringLiteral("EN");
    class LanguageChooser* m_languageChooser = nullptr;
    std::unique_ptr<class ZonesEditor> m_zones;
    std::unique_ptr<class TerminationSignals> m_signals;
    bool m_shutDown = false;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<WebRequests> m_web;
    std::unique_ptr<ShellController> m_shell;
    std::unique_ptr<EngineLinks> m_links;
    std::unique_ptr<CommandDispatcher> m_dispatcher;
    std::unique_ptr<StatusPass> m_statusPass;
    std::unique_ptr<RunController> m_run;
    std::unique_ptr<StartWindow> m_startWindow;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<LogWindow> m_logWindow;
    std::unique_ptr<TestControl> m_testControl;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<SectionBodies> m_sections;
    std::unique_ptr<EngineCommandSink> m_engineSink;
    std::unique_ptr<ProfileContext> m_profile;
    std::unique_ptr<SettingsWindows> m_windows;
    std::unique_ptr<ProfileBox> m_profileBox;
    std::unique_ptr<SessionStatistics> m_stats;
    std::unique_ptr<class StatisticsWindow> m_statisticsWindow;
    std::unique_ptr<class ToolTray> m_tray;
    bool m_sessionPlaying = false; // played since the last line of the history
    bool m_sessionEnding = false;  // paused; its engine has its grace
    Notices m_notices;
    DisplayChoice m_display;
    ViewOptions m_view;
    SessionStatus m_status;
    std::unique_ptr<MinimapRenderer> m_renderer;
    std::unique_ptr<StatusProcessor> m_processor;
    std::unique_ptr<QTranslator> m_qtTexts;
};

} // namespace velto

#include "shellcontroller.h"

#include "l10n/messagetexts.h"
#include "platform/clock.h"
#include "platform/prompter.h"
#include "text/files.h"

#include <QDir>
#include <QFileSystemWatcher>

namespace velto {

ShellController::ShellController(const AppPaths& paths, const Clock& clock, Prompter& prompter,
                                 const MessageTexts& texts, QObject* parent)
    : QObject(parent), m_paths(paths), m_clock(clock), m_prompter(prompter), m_texts(texts),
      m_scheduler(clock, this), m_botLog(paths, clock, this)
{
    m_scheduler.setJob(Scheduler::StatusPass, [this] {
        if (m_hooks.statusPass)
            m_hooks.statusPass();
    });
    m_scheduler.setJob(Scheduler::LogRefresh, [this] { m_botLog.refresh(); });
    m_scheduler.setJob(Scheduler::ErrorFileCheck, [this] { checkErrorFile(); });
    m_scheduler.setJob(Scheduler::SecondJob, [this] { secondJob(); });
}

void ShellController::resetBotGraphicsSettings()
{
    m_state.supportedMaps = QString::fromLatin1(kSupportedMaps);
    m_scheduler.reset();
    m_scheduler.setMinimapInterval(10);
    m_state.clockReset = true;
}

void ShellController::prepareDataFolder()
{
    deleteFile(m_paths.data(u"Templates/client_selection.dat"));
    if (!folderExists(m_paths.logsFolder))
        QDir().mkpath(m_paths.logsFolder);
    deleteFile(m_paths.data(u"Templates/language_hash.bin"));
    deleteFile(m_paths.data(u"Templates/base.dat"));
}

void ShellController::writeFirstLogLine()
{
    m_botLog.logInfo(QStringLiteral("Log started v") + m_state.programVersion);
}

void ShellController::watchFiles()
{
    delete m_watcher;
    m_watcher = new QFileSystemWatcher(this);
    // Folders tell of files made, deleted or renamed; the bot log itself of what
    // is written to it, and it is watched again whenever it is made anew.
    const QString botLog = m_botLog.botLogPath();
    // Watched afresh each time: a bot log deleted while the engine still holds
    // it open keeps its old watch, which would never see the new file.
    const auto watchBotLog = [this, botLog] {
        if (m_watcher->files().contains(botLog))
            m_watcher->removePath(botLog);
        if (fileExists(botLog))
            m_watcher->addPath(botLog);
    };
    const bool logs = m_watcher->addPath(m_paths.logsFolder);
    const bool data = m_watcher->addPath(m_paths.dataFolder);
    watchBotLog();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this, watchBotLog](const QString& folder) {
                if (folder == m_paths.logsFolder) {
                    // The bot log made, deleted or replaced. The copy each refresh makes
                    // beside it counts too, once: the refresh after it finds the log as
                    // it was and touches nothing.
                    watchBotLog();
                    m_scheduler.dataArrivedFor(Scheduler::LogRefresh);
                }
                if (folder == m_paths.dataFolder)
                    m_scheduler.dataArrivedFor(Scheduler::ErrorFileCheck);
            });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this, watchBotLog] {
        watchBotLog(); // replaced files drop out of the watch
        m_scheduler.dataArrivedFor(Scheduler::LogRefresh);
    });
    // The slow looks catch what a watch may miss (a folder made again later).
    // A change is looked at one interval after it: the engine may make a file
    // and write it a moment later.
    m_scheduler.setWaitForData(Scheduler::LogRefresh, logs, 1000, true);
    m_scheduler.setWaitForData(Scheduler::ErrorFileCheck, data, 2000, true);
}

void ShellController::checkErrorFile()
{
    const QString path = m_paths.data(u"SettingsError.log");
    if (!fileExists(path))
        return;
    const QString content = readTextFile(path);
    // Delete first: the dialog is modal and the job must not see the file again.
    deleteFile(path);
    // Only the exact content counts; "ClientVersion" with a line break does not.
    if (content == u"ClientVersion") {
        if (m_hooks.clientVersionError)
            m_hooks.clientVersionError();
        m_prompter.errorDialog(m_texts.clientUpdateTitle, m_texts.clientUpdateText);
    }
}

bool ShellController::clientVersionErrorPending() const
{
    const QString path = m_paths.data(u"SettingsError.log");
    return fileExists(path) && readTextFile(path, kMaxSmallFileSize) == u"ClientVersion";
}

void ShellController::secondJob()
{
    const QString groupFile = m_paths.data(u"Group/update_list.dat");
    if (fileExists(groupFile)) {
        if (m_hooks.reloadSavedPlayers)
            m_hooks.reloadSavedPlayers();
        deleteFile(groupFile);
    }
    Q_EMIT captionChanged(caption());
}

QString ShellController::caption() const
{
    return QStringLiteral("Velto-Tool | v ") + m_state.programVersion;
}

bool ShellController::confirmClose()
{
    if (!m_hooks.browserRunning || !m_hooks.browserRunning())
        return true;
    return m_prompter.message(QStringLiteral("Do you want to close the bot?"), MsgIcon::Question,
                              QString(), MsgButtons::YesNo) == MsgAnswer::Yes;
}

void ShellController::closeInstance()
{
    if (m_hooks.pauseBot)
        m_hooks.pauseBot();
    if (m_hooks.stopBrowser)
        m_hooks.stopBrowser();
    m_botLog.archiveAtShutdown();
    if (m_hooks.saveLanguage)
        m_hooks.saveLanguage();
    if (m_hooks.saveViewSwitches)
        m_hooks.saveViewSwitches();
}

} // namespace velto

/*
 * Prepares a start: settles the paths, creates missing folders, deletes files left by an earlier
 * run and draws three ports. A missing data folder ends this early, with ok not set and no port
 * drawn. A separate check lists the required components that are not on disk.
 */
#include "startup.h"

#include "link/frames.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/prompter.h"
#include "text/files.h"

#include <QDir>

namespace velto {

StartupResult loadProgramSettings(const QString& applicationFolder, Platform& platform,
                                  Prompter& prompter, const Clock& clock,
                                  const std::function<bool(quint16)>& portFree,
                                  const QString& dataFolder)
{
    StartupResult r;
    r.paths = dataFolder.isEmpty() ? AppPaths::forApplicationFolder(applicationFolder)
                                   : AppPaths::forDataFolder(applicationFolder, dataFolder);
    // A reference into the result, so the fields set below reach the caller.
    AppPaths& p = r.paths;
    if (!folderExists(p.dataFolder)) {
        prompter.message(QStringLiteral("Error: Can't find 'Data' folder"), MsgIcon::Critical,
                         QString());
        return r;
    }
    // Set before the folders are made: a failure there is shown to the user but leaves ok true.
    r.ok = true;
    p.documentsFolder = platform.specialFolder(SpecialFolder::Documents);
    // Taken once from the date at the start; the name in the result does not change at midnight.
    p.dailyToolLogName = dailyToolLogNameFor(clock.now().date());

    // A failed step is shown and ends the clean-up; the ports are drawn in any case,
    // or Play would listen on no port at all.
    QDir dir;
    // mkpath is tried only for a folder that is not there. If the logs folder fails, the profiles
    // folder is not tried and the old files stay.
    if (!folderExists(p.logsFolder) && !dir.mkpath(p.logsFolder)) {
        prompter.message(QStringLiteral("Cannot create the folder ") + p.logsFolder, MsgIcon::None,
                         QString());
    } else if (!folderExists(p.profilesFolder) && !dir.mkpath(p.profilesFolder)) {
        prompter.message(QStringLiteral("Cannot create the folder ") + p.profilesFolder,
                         MsgIcon::None, QString());
    } else {
        for (const char* stale : {"account_statistics.json", "login_cookie.json", "LoginData.json"})
            deleteFile(p.data(QString::fromLatin1(stale)));
        // A pid file from an earlier run names a browser we did not start.
        deleteFile(p.data(u"browser_pid.json"));
    }

    // Each draw is handed the ports already given out, so the list must grow between the calls.
    QList<QString> drawn;
    r.ports.client = drawPort(drawn, portFree);
    drawn << r.ports.client;
    r.ports.server = drawPort(drawn, portFree);
    drawn << r.ports.server;
    r.ports.local = drawPort(drawn, portFree);
    return r;
}

// Returns the missing entries in the platform's order; an empty list means all were found.
QStringList missingComponents(Platform& platform)
{
    QStringList missing;
    const QString root = platform.specialFolder(SpecialFolder::RoamingAppData);
    const QStringList required = platform.requiredComponents();
    for (const QString& component : required) {
        // Joined without a separator, so the root and the entry must form a full path as they are.
        if (!fileExists(root + component))
            missing << component;
    }
    return missing;
}

} // namespace velto

/*
 * Derives the tool's folders and file names by joining strings; nothing here touches the disk or
 * checks that a path exists.
 */
#include "paths.h"

namespace velto {

AppPaths AppPaths::forApplicationFolder(const QString& applicationFolder)
{
    AppPaths p;
    // The documents folder and the daily log name stay empty here, so the caller has to fill them
    // in before using them.
    p.applicationFolder = applicationFolder;
    p.dataFolder = applicationFolder + QStringLiteral("/Data");
    p.logsFolder = p.dataFolder + QStringLiteral("/Logs");
    p.profilesFolder = p.dataFolder + QStringLiteral("/Profiles");
    return p;
}

AppPaths AppPaths::forDataFolder(const QString& home, const QString& dataFolder)
{
    // Starts from home so that the browser program is still looked for there, then replaces the
    // three data paths.
    AppPaths p = forApplicationFolder(home);
    p.dataFolder = dataFolder;
    p.logsFolder = dataFolder + QStringLiteral("/Logs");
    p.profilesFolder = dataFolder + QStringLiteral("/Profiles");
    return p;
}

QString AppPaths::data(QStringView relative) const
{
    return dataFolder + u'/' + relative.toString();
}

QString AppPaths::logs(QStringView relative) const
{
    return logsFolder + u'/' + relative.toString();
}

QString dailyToolLogNameFor(const QDate& day)
{
    // 5 March gives "tool-log 5_3.log"; with no year in it, the name comes round again a year
    // later.
    return QStringLiteral("tool-log %1_%2.log").arg(day.day()).arg(day.month());
}

} // namespace velto

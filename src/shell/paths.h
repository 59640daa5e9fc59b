#pragma once
// Where the tool keeps its files. Names are joined with "/" and kept exactly as
// they are (case included).

#include <QDate>
#include <QString>

namespace velto {

struct AppPaths {
    QString applicationFolder; // the folder of the running program
    QString dataFolder;        // applicationFolder + "/Data"
    QString logsFolder;        // dataFolder + "/Logs"
    QString profilesFolder;    // dataFolder + "/Profiles"
    QString documentsFolder;   // with a trailing "/"
    QString dailyToolLogName;  // "tool-log D_M.log" of the start day

    static AppPaths forApplicationFolder(const QString& applicationFolder);
    // A data folder chosen elsewhere; applicationFolder is then the folder holding it.
    static AppPaths forDataFolder(const QString& home, const QString& dataFolder);
    // A path inside the data folder, e.g. data(u"Templates/base.dat").
    QString data(QStringView relative) const;
    QString logs(QStringView relative) const;
    QString dailyToolLog() const { return logs(dailyToolLogName); }
    // The companion programs: the engine and the proxy in the data folder, the bot
    // browser beside the tool.
    QString engineProgram() const { return data(u"Do5DedizoVera"); }
    QString proxyProgram() const { return data(u"Du5Vizav"); }
    QString browserProgram() const { return applicationFolder + QStringLiteral("/ZarnikBrowser"); }
};

// "tool-log " + day + "_" + month + ".log", both without leading zeros.
QString dailyToolLogNameFor(const QDate& day);

} // namespace velto

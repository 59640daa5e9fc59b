#pragma once
// Settings of this installation that are not the user's: the maker's service
// address, the publisher's client host, the support chat link and the command
// that clears the system's browsing data. They live in "deployment.ini" in the
// data folder; environment variables override them (for tests and demos).

#include <QString>
#include <QStringList>

namespace velto {

struct DeploymentSettings {
    QString serviceAddress; // no trailing slash
    QString clientHost;     // e.g. "http://host", no trailing slash
    QString supportChatLink;
    QString clearBrowsingDataCommand; // empty: do nothing
    int httpTimeoutMs = kDefaultHttpTimeoutMs;
    // Lines for the tool's log: values out of their range, which were replaced.
    QStringList warnings;

    static constexpr int kDefaultHttpTimeoutMs = 2000;
    static constexpr int kMinHttpTimeoutMs = 100;
    static constexpr int kMaxHttpTimeoutMs = 120000;

    static constexpr const char* kFileName = "deployment.ini";
    static DeploymentSettings load(const QString& dataFolder);
};

} // namespace velto

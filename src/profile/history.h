#pragma once
// Earlier versions of the profiles: before a write replaces a profile file (or a
// delete removes it), its bytes are kept in History/<profile file>/<time>.json
// below the profiles folder, so any save or delete can be taken back.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace velto {

inline constexpr auto kHistoryFolder = u"History";

struct HistoryLimits {
    int maxVersions = 100;
    qint64 maxBytes = qint64(20) * 1024 * 1024;
};

struct ProfileVersion {
    QString path;
    QDateTime time;
    qint64 size = 0;
};

class ProfileHistory {
public:
    explicit ProfileHistory(QString profilesFolder, HistoryLimits limits = {});

    QString folderOf(const QString& profile) const;
    // Keeps bytes as the newest version of the profile, unless they are those of
    // the newest version already kept; then drops the oldest versions beyond the
    // bounds. The path of the new version (empty when none was needed) or, on a
    // failure, the reason.
    struct Kept {
        QString path;
        QString error;
    };
    // pruneNow false: the caller prunes once it knows the version stays.
    Kept keep(const QString& profile, const QByteArray& bytes, const QDateTime& now,
              bool pruneNow = true) const;
    // Newest first.
    QList<ProfileVersion> versions(const QString& profile) const;
    // Every profile name that has a history folder.
    QStringList profiles() const;
    // The oldest versions go until the profile's history is within its bounds.
    void prune(const QString& profile) const;

private:
    QString m_folder;
    HistoryLimits m_limits;
};

// One setting or section row that differs between two profile texts.
struct ProfileDifference {
    QString name; // the key, or the section tag for a row
    QString before;
    QString now;
};
// The key lines of the settings blocks (by key) and the rows of each section
// (added or removed) that differ, settings first in the order of either text.
QList<ProfileDifference> profileDifferences(QStringView before, QStringView now);

// Something in the text reads as a settings block: a "[settings]" line and a key
// line below it.
bool hasSettingsBlock(QStringView text);

} // namespace velto

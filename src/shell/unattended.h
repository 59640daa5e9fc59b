#pragma once
// Running without anybody watching: whether and how the bot is played again
// after it stopped without being asked, when a silent engine counts as stalled,
// and where notices go besides the desktop. Kept in the program settings file,
// section "Unattended"; a value out of its range reads as its default.

#include <QString>
#include <QStringList>
#include <optional>

namespace velto {

inline constexpr const char* kUnattendedSection = "Unattended";

// The numbers of the section, with their ranges.
enum class UnattendedNumber { RestartDelay, RestartLimit, RestartWindow, Stalled, SummaryHours };

struct UnattendedSettings {
    bool restartWhenStopped = false;
    int restartDelaySeconds = 30;
    int restartLimit = 5;
    int restartWindowMinutes = 60;
    int stalledSeconds = 120; // 0: never judged stalled
    QString webhookUrl;       // a secret: it never reaches a log
    QString webhookFormat = QStringLiteral("json-content");
    QString webhookTemplate;
    int summaryHours = 0; // 0: no summaries while playing

    int number(UnattendedNumber which) const;
    void setNumber(UnattendedNumber which, int value);
};

// "RestartDelaySeconds" ...
QString unattendedKey(UnattendedNumber which);
// The value when it is a whole number in the key's range, else nothing.
std::optional<int> checkedUnattendedNumber(UnattendedNumber which, const QString& text);
// What a user is told about a refused value: the range it must be in.
QString unattendedRangeText(UnattendedNumber which);

// The section as read; every value out of its range or not a number gets a line
// in warnings (the key and what was found, never the webhook's address).
UnattendedSettings readUnattendedSettings(const QString& file, QStringList* warnings = nullptr);
// One key into the file; every other line stays. The file is kept readable by
// its owner alone once it holds a webhook address. False when it cannot be written.
bool writeUnattendedValue(const QString& file, const QString& key, const QString& value);
// The program settings file readable by its owner alone when it holds a webhook.
bool protectSecretFile(const QString& file);

} // namespace velto

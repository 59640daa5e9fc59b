/*
 * Reads, checks and writes the settings for unwatched running. One table of ranges, reached
 * through rangeOf, serves the key names, the check of a typed or stored number and the text that
 * explains a refusal. Reading starts from the struct's defaults and overwrites only what passes
 * its check, so a bad value costs a warning and never stops the rest from being read. Writing
 * handles one key at a time and narrows the file's permissions around storing a webhook address.
 */
#include "unattended.h"

#include "text/cp1252.h"
#include "text/files.h"
#include "text/ini.h"

#include <QFile>
#include <QFileInfo>

namespace velto {

namespace {
// Both ends are included. When zeroAllowed is set, 0 is accepted although it lies below low.
struct Range {
    const char* key;
    int low;
    int high;
    int initial;
    bool zeroAllowed; // 0 switches the feature off
};

// The initial value here only goes into the warning text; the value really used is the member
// default in UnattendedSettings. The two must be changed together, or the warning names a wrong
// number.
Range rangeOf(UnattendedNumber which)
{
    switch (which) {
    case UnattendedNumber::RestartDelay:
        return {"RestartDelaySeconds", 5, 3600, 30, false};
    case UnattendedNumber::RestartLimit:
        return {"RestartLimit", 1, 100, 5, false};
    case UnattendedNumber::RestartWindow:
        return {"RestartWindowMinutes", 1, 1440, 60, false};
    case UnattendedNumber::Stalled:
        return {"StalledSeconds", 10, 3600, 120, true};
    case UnattendedNumber::SummaryHours:
        return {"SummaryHours", 1, 168, 0, true};
    }
    return {"", 0, 0, 0, false};
}

// The reader walks this list, so a new number must be added here as well as to the switches, or
// its key is never read.
constexpr UnattendedNumber kNumbers[] = {
    UnattendedNumber::RestartDelay, UnattendedNumber::RestartLimit, UnattendedNumber::RestartWindow,
    UnattendedNumber::Stalled, UnattendedNumber::SummaryHours};
} // namespace

int UnattendedSettings::number(UnattendedNumber which) const
{
    switch (which) {
    case UnattendedNumber::RestartDelay:
        return restartDelaySeconds;
    case UnattendedNumber::RestartLimit:
        return restartLimit;
    case UnattendedNumber::RestartWindow:
        return restartWindowMinutes;
    case UnattendedNumber::Stalled:
        return stalledSeconds;
    case UnattendedNumber::SummaryHours:
        return summaryHours;
    }
    return 0;
}

// Stores without checking; the reader passes only values that checkedUnattendedNumber has let
// through.
void UnattendedSettings::setNumber(UnattendedNumber which, int value)
{
    switch (which) {
    case UnattendedNumber::RestartDelay:
        restartDelaySeconds = value;
        break;
    case UnattendedNumber::RestartLimit:
        restartLimit = value;
        break;
    case UnattendedNumber::RestartWindow:
        restartWindowMinutes = value;
        break;
    case UnattendedNumber::Stalled:
        stalledSeconds = value;
        break;
    case UnattendedNumber::SummaryHours:
        summaryHours = value;
        break;
    }
}

QString unattendedKey(UnattendedNumber which)
{
    return QString::fromLatin1(rangeOf(which).key);
}

// Blanks around the number are ignored; empty text, "12.5" or a number too large for an int give
// nothing. For Stalled, "0" and "10" pass and "9" does not; for RestartDelay "0" is refused, as
// zero is not allowed there.
std::optional<int> checkedUnattendedNumber(UnattendedNumber which, const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    const Range r = rangeOf(which);
    if (!ok || !((value >= r.low && value <= r.high) || (r.zeroAllowed && value == 0)))
        return std::nullopt;
    return value;
}

QString unattendedRangeText(UnattendedNumber which)
{
    const Range r = rangeOf(which);
    return r.zeroAllowed
               ? QStringLiteral("0 (off) or a whole number from %1 to %2").arg(r.low).arg(r.high)
               : QStringLiteral("a whole number from %1 to %2").arg(r.low).arg(r.high);
}

UnattendedSettings readUnattendedSettings(const QString& file, QStringList* warnings)
{
    QByteArray bytes;
    readFileBytes(file, kMaxSmallFileSize, bytes);
    const IniDocument doc(cp1252::decode(bytes));
    const QString section = QString::fromLatin1(kUnattendedSection);
    UnattendedSettings s;
    const auto warn = [warnings](const QString& line) {
        if (warnings)
            *warnings << line;
    };
    const QString restart = doc.find(section, u"RestartWhenStopped");
    // Null stands for a key that is absent, which keeps the default silently; a key that is there
    // with a wrong value is worth a warning.
    if (!restart.isNull()) {
        if (restart == u"1" || restart == u"0")
            s.restartWhenStopped = restart == u"1";
        else
            warn(QStringLiteral("Unattended: RestartWhenStopped=%1 is not 1 or 0; 0 is used")
                     .arg(restart));
    }
    for (UnattendedNumber which : kNumbers) {
        const QString key = unattendedKey(which);
        const QString text = doc.find(section, key);
        if (text.isNull())
            continue;
        // StalledSeconds=5 leaves 120 in place and warns "StalledSeconds=5 is not 0 (off) or a
        // whole number from 10 to 3600; 120 is used". The quoted value is cut to 40 characters.
        if (const std::optional<int> v = checkedUnattendedNumber(which, text))
            s.setNumber(which, *v);
        else
            warn(QStringLiteral("Unattended: %1=%2 is not %3; %4 is used")
                     .arg(key, text.left(40), unattendedRangeText(which))
                     .arg(rangeOf(which).initial));
    }
    const QString url = doc.find(section, u"WebhookUrl");
    if (!url.isNull())
        s.webhookUrl = url;
    const QString format = doc.find(section, u"WebhookFormat");
    if (!format.isNull()) {
        if (format == u"json-content" || format == u"json-text" || format == u"plain" ||
            format == u"json-custom")
            s.webhookFormat = format;
        else
            warn(QStringLiteral("Unattended: WebhookFormat=%1 is unknown; json-content is used")
                     .arg(format.left(40)));
    }
    const QString customTemplate = doc.find(section, u"WebhookTemplate");
    // Taken as it stands, whichever format is chosen.
    if (!customTemplate.isNull())
        s.webhookTemplate = customTemplate;
    return s;
}

bool protectSecretFile(const QString& file)
{
    const QFileInfo info(file);
    // A symbolic link is refused because the permissions would be set on the file it points to. A
    // missing file or a folder also gives false.
    if (!info.isFile() || info.isSymLink())
        return false;
    return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool writeUnattendedValue(const QString& file, const QString& key, const QString& value)
{
    // Private before the address is in it: a missing file is made so first.
    if (key == u"WebhookUrl" && !value.isEmpty()) {
        // Only a missing file is created, empty; one that exists keeps its contents.
        if (!QFileInfo::exists(file) && !writeFileBytes(file, QByteArray()))
            return false;
        protectSecretFile(file);
    }
    // Clearing the address, or writing another key, comes straight here and leaves the permissions
    // to the write itself.
    if (!writeIniValue(file, QString::fromLatin1(kUnattendedSection), key, value))
        return false;
    // Set once more, so that they hold even if the write put a new file in place. The result does
    // not count: true means that the value was written.
    if (key == u"WebhookUrl" && !value.isEmpty())
        protectSecretFile(file);
    return true;
}

} // namespace velto

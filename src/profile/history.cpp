/*
 * Keeps dated copies of profiles, one folder per profile, and compares two profile texts. The file
 * name alone carries a version's time and order: keep writes it, versions parses it and sorts
 * newest first, and prune deletes from the end of that list. The object holds just its folder and
 * limits, so each call reads the disk anew. profileDifferences and hasSettingsBlock work on text
 * alone and share one parser for the settings block.
 */
#include "history.h"

#include "sections.h"
#include "text/files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

const QString kStampFormat = u"yyyyMMdd-HHmmss-zzz"_s;
// The length of a stamp in the format above: 8 + 1 + 6 + 1 + 3 characters. parseVersionName cuts
// the name there, so the two must change together.
constexpr qsizetype kStampLength = 19;

// A version's place in time: its stamp, then the suffix two versions of the same
// millisecond get.
struct VersionName {
    QDateTime time;
    int suffix = 0;
};

// Accepts a stamp, or a stamp with "-" and a number above 0, before ".json". A tail of "-2" gives
// suffix 2; "-0" or "-x" is refused, so suffix 0 always means a name without a tail.
bool parseVersionName(const QString& fileName, VersionName& out)
{
    if (!fileName.endsWith(u".json"_s))
        return false;
    const QString base = fileName.chopped(5);
    out.time = QDateTime::fromString(base.left(kStampLength), kStampFormat);
    if (!out.time.isValid())
        return false;
    const QString rest = base.mid(kStampLength);
    if (rest.isEmpty())
        return true;
    bool ok = false;
    out.suffix = rest.startsWith(u'-') ? rest.mid(1).toInt(&ok) : 0;
    return ok && out.suffix > 0;
}

QStringList linesOf(QStringView text)
{
    QStringList lines;
    // A text that ends in a line break yields one empty line at the end; rowsOf drops such lines.
    for (const QStringView line : text.tokenize(u'\n')) {
        const QStringView trimmed = line.endsWith(u'\r') ? line.chopped(1) : line;
        lines << trimmed.toString();
    }
    return lines;
}

// Where the sections begin: the settings block ends there.
qsizetype sectionsStart(QStringView text)
{
    // Takes the earliest tag of any known section, whatever the table's order, or the text's end
    // when there is none.
    qsizetype start = text.size();
    for (const SectionDef& s : sectionTable()) {
        const qsizetype at = text.indexOf(u'<' + s.tag + u'>', 0, Qt::CaseInsensitive);
        if (at >= 0)
            start = std::min(start, at);
    }
    return start;
}

struct KeyLines {
    QStringList order;
    QHash<QString, QString> values;
};

// The key lines of the "[settings]" block; the first of a key counts, as a load
// reads it.
KeyLines settingsBlock(QStringView text)
{
    KeyLines out;
    bool inBlock = false;
    for (const QString& line : linesOf(text.left(sectionsStart(text)))) {
        const QString trimmed = line.trimmed();
        // Any other header closes the block, and a later "[settings]" opens it again.
        if (trimmed.startsWith(u'[')) {
            inBlock = trimmed.compare(u"[settings]"_s, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inBlock || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty() || out.values.contains(key))
            continue;
        out.order << key;
        out.values.insert(key, line.mid(eq + 1).trimmed());
    }
    return out;
}

QStringList rowsOf(const QString& body)
{
    QStringList rows = linesOf(body);
    rows.removeIf([](const QString& row) { return row.trimmed().isEmpty(); });
    return rows;
}

} // namespace

ProfileHistory::ProfileHistory(QString profilesFolder, HistoryLimits limits)
    : m_folder(std::move(profilesFolder) + u'/' + QString::fromUtf16(kHistoryFolder)),
      m_limits(limits)
{}

QString ProfileHistory::folderOf(const QString& profile) const
{
    return m_folder + u'/' + profile;
}

ProfileHistory::Kept ProfileHistory::keep(const QString& profile, const QByteArray& bytes,
                                          const QDateTime& now, bool pruneNow) const
{
    // The name becomes a folder below m_folder, so it has to be a plain file name.
    if (!isPlainFileName(profile))
        return {{}, u"No profile name: "_s + profile};
    if (bytes.size() > m_limits.maxBytes)
        return {{}, u"The profile is larger than its history keeps: "_s + profile};
    const QString folder = folderOf(profile);
    if (!QDir().mkpath(folder) || !folderExists(folder))
        return {{}, u"The profile history cannot be written: "_s + folder};
    const QList<ProfileVersion> kept = versions(profile);
    // Bytes equal to the newest version are not stored again, and the result then has neither path
    // nor error. Only the newest counts: saving A, B and A again keeps three versions.
    if (!kept.isEmpty()) {
        QByteArray newest;
        if (readFileBytes(kept.first().path, m_limits.maxBytes, newest) == ReadResult::Ok &&
            newest == bytes)
            return {};
    }
    // A second version of the same millisecond sorts after every other one.
    const QString stamp = now.toString(kStampFormat);
    // Starts at -1 because the loop below adds 1 before its first try, so a new stamp gets no
    // suffix. If the stamp exists plain and with "-1", the highest is 1 and the new file gets
    // "-2".
    int suffix = -1;
    for (const ProfileVersion& v : kept) {
        VersionName name;
        if (parseVersionName(QFileInfo(v.path).fileName(), name) &&
            name.time.toString(kStampFormat) == stamp)
            suffix = std::max(suffix, name.suffix);
    }
    QString path;
    // Tests the disk as well, since versions leaves out some entries, such as symbolic links, that
    // can still occupy a name.
    do {
        ++suffix;
        path = folder + u'/' + stamp + (suffix ? u'-' + QString::number(suffix) : QString()) +
               u".json"_s;
    } while (QFileInfo::exists(path));
    if (!writeFileBytes(path, bytes))
        return {{}, u"The profile history cannot be written: "_s + path};
    // Comes after the write so that the limits count the new version too.
    if (pruneNow)
        prune(profile);
    return {path, {}};
}

QList<ProfileVersion> ProfileHistory::versions(const QString& profile) const
{
    QList<std::pair<VersionName, ProfileVersion>> found;
    if (!isPlainFileName(profile))
        return {};
    const QFileInfoList files = QDir(folderOf(profile)).entryInfoList(QDir::Files);
    for (const QFileInfo& file : files) {
        VersionName name;
        if (!file.isSymLink() && parseVersionName(file.fileName(), name))
            found.append({name, ProfileVersion{file.filePath(), name.time, file.size()}});
    }
    // Newest first, and the higher suffix first within a millisecond. keep takes the first entry
    // as the newest and prune the last as the oldest.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.time != b.first.time)
            return a.first.time > b.first.time;
        return a.first.suffix > b.first.suffix;
    });
    QList<ProfileVersion> out;
    for (const auto& entry : std::as_const(found))
        out << entry.second;
    return out;
}

QStringList ProfileHistory::profiles() const
{
    QStringList names =
        QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    names.removeIf([](const QString& name) { return !isPlainFileName(name); });
    return names;
}

void ProfileHistory::prune(const QString& profile) const
{
    QList<ProfileVersion> kept = versions(profile);
    qint64 total = 0;
    for (const ProfileVersion& v : std::as_const(kept))
        total += v.size;
    // At least one version stays, whatever its size. With a limit of 100 bytes and sizes 60, 30
    // and 20, newest first, the total of 110 drops to 90 once the oldest is gone.
    while (kept.size() > 1 && (kept.size() > m_limits.maxVersions || total > m_limits.maxBytes)) {
        total -= kept.last().size;
        deleteFile(kept.last().path);
        kept.removeLast();
    }
}

QList<ProfileDifference> profileDifferences(QStringView before, QStringView now)
{
    QList<ProfileDifference> out;
    const KeyLines a = settingsBlock(before);
    const KeyLines b = settingsBlock(now);
    // Keys come in the order of the earlier text, followed by those that only the later one has.
    QStringList keys = a.order;
    for (const QString& key : b.order) {
        if (!a.values.contains(key))
            keys << key;
    }
    for (const QString& key : std::as_const(keys)) {
        const QString was = a.values.value(key);
        const QString is = b.values.value(key);
        // A key with an empty value and an absent key both give an empty string here, so presence
        // is compared separately.
        if (was != is || a.values.contains(key) != b.values.contains(key))
            out.append({key, was, is});
    }
    SectionBodies sa;
    SectionBodies sb;
    sa.readFrom(before);
    sb.readFrom(now);
    for (const SectionDef& s : sectionTable()) {
        QStringList removed = rowsOf(sa.body(s.tag));
        QStringList added = rowsOf(sb.body(s.tag));
        // Rows in both, as often as they are in both, are no difference.
        for (qsizetype i = removed.size() - 1; i >= 0; --i) {
            const qsizetype at = added.indexOf(removed.at(i));
            if (at >= 0) {
                added.removeAt(at);
                removed.removeAt(i);
            }
        }
        for (const QString& row : std::as_const(removed))
            out.append({s.tag, row, QString()});
        for (const QString& row : std::as_const(added))
            out.append({s.tag, QString(), row});
    }
    return out;
}

// A header alone is not enough; the block needs at least one line with a key.
bool hasSettingsBlock(QStringView text)
{
    return !settingsBlock(text).order.isEmpty();
}

} // namespace velto

#include "profilebox.h"

#include "platform/prompter.h"
#include "profile.h"
#include "sections.h"
#include "settings/settingsstore.h"
#include "text/cp1252.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace velto {

using namespace Qt::StringLiterals;

namespace {
const QString kShown = u"frmSettings.ComboProfileList"_s;
const QString kTaskProfiles = u"frmSettings.ComboProfileList2"_s;
const QString kMainMap = u"frmSettings.CboMainMap"_s;

// Room for the ".json" and the temporary file's suffix under the usual limit of
// 255 bytes a file name has.
constexpr int kMaxNameBytes = 200;

bool readable(const QString& path)
{
    QByteArray bytes;
    return readFileBytes(path, kMaxTextFileSize, bytes) == ReadResult::Ok;
}

// A file's bytes as they were, put back when they changed (or taken away when
// there was none).
class FileBackup {
public:
    explicit FileBackup(QString path)
        : m_path(std::move(path)), m_read(readFileBytes(m_path, kMaxTextFileSize, m_bytes))
    {}
    void restore() const
    {
        QByteArray now;
        const ReadResult read = readFileBytes(m_path, kMaxTextFileSize, now);
        if (read == m_read && now == m_bytes)
            return;
        if (m_read == ReadResult::Ok)
            writeFileBytes(m_path, m_bytes);
        else if (m_read == ReadResult::Missing)
            deleteFile(m_path);
    }

private:
    QString m_path;
    QByteArray m_bytes;
    ReadResult m_read;
};

// What a command that failed half-way puts back: the settings, the sections,
// the flag, and the two files a load and a save may have rewritten or deleted.
class Undo {
public:
    explicit Undo(ProfileContext& c)
        : m_context(c), m_store(c.store.snapshot()), m_sections(c.sections),
          m_applied(c.profileApplied ? *c.profileApplied : false),
          m_client(c.dataFolder + u"/Templates/client_selection.dat"_s),
          m_cache(c.dataFolder + u"/Templates/base.dat"_s)
    {}
    void restore()
    {
        m_context.store.restore(m_store);
        m_context.sections = m_sections;
        if (m_context.profileApplied)
            *m_context.profileApplied = m_applied;
        m_client.restore();
        m_cache.restore();
    }

private:
    ProfileContext& m_context;
    SettingsStore::Snapshot m_store;
    SectionBodies m_sections;
    bool m_applied;
    FileBackup m_client;
    FileBackup m_cache;
};
} // namespace

ProfileBox::ProfileBox(ProfileContext& context, Prompter& prompter, ProfileBoxHooks hooks)
    : m_context(context), m_prompter(prompter), m_hooks(std::move(hooks)),
      m_history(context.profilesFolder)
{}

QString ProfileBox::profilePath(const QString& name) const
{
    return m_context.profilesFolder + u'/' + name;
}

QString ProfileBox::shown() const
{
    return m_context.store.text(kShown);
}

void ProfileBox::setShown(const QString& name)
{
    m_context.store.setText(kShown, name);
}

void ProfileBox::setSelected(const QString& name, const QString& profileText)
{
    m_selected = name;
    m_selectedText = profileText;
    setShown(name);
    // Just loaded or written: nothing unsaved (the next change asks again).
    if (m_context.store.has(kProfileChangedField))
        m_context.store.setText(kProfileChangedField, QString());
}

void ProfileBox::say(const QString& text, MessageKind kind) const
{
    if (m_hooks.showMessage)
        m_hooks.showMessage(text, kind);
}

bool ProfileBox::isTemplate(const QString& name) const
{
    // Whatever spelling reaches us: another case, or another path to the same file.
    if (name.compare(QString::fromUtf16(kBlankProfile), Qt::CaseInsensitive) == 0)
        return true;
    const QFileInfo blank(profilePath(QString::fromUtf16(kBlankProfile)));
    const QFileInfo file(profilePath(name));
    return blank.exists() && file.exists() && blank.canonicalFilePath() == file.canonicalFilePath();
}

bool ProfileBox::loadable(const QString& name) const
{
    return isProfileName(name) && fileExists(profilePath(name)) &&
           isFileInFolder(m_context.profilesFolder, name) && readable(profilePath(name));
}

bool ProfileBox::refuseOutside(const QString& name, bool report)
{
    if (report)
        m_prompter.message(u"Saving bot settings:"_s + u"The file is not a profile of "_s +
                               m_context.profilesFolder + u": "_s + name,
                           MsgIcon::Warning, QString());
    return false;
}

bool ProfileBox::isProfileName(const QString& name) const
{
    // The history's folder is never a profile, whatever stands in its place.
    return isPlainFileName(name) && name != u"0" && !name.startsWith(u'.') &&
           name.compare(QString::fromUtf16(kHistoryFolder), Qt::CaseInsensitive) != 0 &&
           QFile::encodeName(name).size() <= kMaxNameBytes && !isTemplate(name);
}

namespace {
// A task row names its profile: a bracket would end the name early.
bool fitsTaskRow(const QString& name)
{
    return !name.contains(u'[') && !name.contains(u']');
}
} // namespace

QString ProfileBox::newProfileName(const std::optional<QString>& answer) const
{
    if (!answer || answer->trimmed().isEmpty())
        return {};
    // A profile the tool makes can be the profile of a task too.
    const QString name = *answer + u".json"_s;
    return isProfileName(name) && fitsTaskRow(name) ? name : QString();
}

QString ProfileBox::currentText() const
{
    // With the rows of open list windows, as every save takes them: the text the
    // profile is measured by is the text a save would write. Measured only: the
    // bodies stay as they were until a save or the window's close stores them.
    const SectionBodies kept = m_context.sections;
    if (m_hooks.keepOpenLists)
        m_hooks.keepOpenLists();
    QString text;
    QString error;
    const bool built = buildProfileText(m_context.store, m_context.sections, text, error);
    m_context.sections = kept;
    return built ? text : QString();
}

void ProfileBox::getProfileList()
{
    SettingsStore& store = m_context.store;
    QStringList names;
    const QStringList files =
        QDir(m_context.profilesFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // Only what can be selected: no template, no name a select would refuse.
        if (isProfileName(file) && isFileInFolder(m_context.profilesFolder, file))
            names << file;
    }
    store.setItems(kShown, names);
    QStringList taskNames = names;
    taskNames.removeIf([](const QString& name) { return !fitsTaskRow(name); });
    store.setItems(kTaskProfiles, taskNames);
    if (!names.contains(store.text(kTaskProfiles)))
        store.setText(kTaskProfiles, QString());
    // The box shows the profile in use, whether or not its file is still listed.
    setShown(m_selected);
}

void ProfileBox::selectProfile(const QString& name)
{
    const QString path = profilePath(name);
    const auto fail = [this](const QString& message) {
        say(message);
        // Still the profile that was in use (or none): a save never reaches a
        // file whose settings were not loaded.
        getProfileList();
    };
    if (!isProfileName(name) || !fileExists(path) ||
        !isFileInFolder(m_context.profilesFolder, name)) {
        fail(u"Profile error"_s);
        return;
    }
    // A file we cannot read would load as empty: the settings stay as they are.
    if (!readable(path)) {
        fail(u"Error loading this profile"_s);
        return;
    }
    // Changes the profile in use has not saved are saved, dropped, or the
    // selection stays.
    if (!settleSelected()) {
        setShown(m_selected);
        return;
    }
    loadProfile(m_context, profilePath(QString::fromUtf16(kBlankProfile)));
    loadProfile(m_context, path);
    const QString loaded = currentText();
    m_workingText = loaded;
    setSelected(name, loaded);
    say(u"Profile: "_s + name + u" loaded!"_s);
}

bool ProfileBox::mayWriteNew(const QString& name, const QString& title)
{
    const QString path = profilePath(name);
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        if (!isFileInFolder(m_context.profilesFolder, name))
            return false;
        if (m_prompter.message(name + u" already exists. Replace it?"_s, MsgIcon::Question, title,
                               MsgButtons::YesNo) != MsgAnswer::Yes)
            return false;
    }
    return true;
}

void ProfileBox::addProfile()
{
    const QString name = newProfileName(m_prompter.input(u"New Profile Name"_s, u"Profile name"_s));
    if (name.isEmpty() || !mayWriteNew(name, u"Profile name"_s)) {
        say(u"Can't create a new profile"_s);
        return;
    }
    const QString path = profilePath(name);
    // Whether the name can be written is known before the template replaces the
    // settings; a write that fails all the same puts them back.
    QString reason;
    if (!canReplaceFile(path, &reason)) {
        m_prompter.message(u"Saving bot settings:"_s + reason, MsgIcon::Warning, QString());
        say(u"Can't create a new profile"_s);
        return;
    }
    if (!settleSelected())
        return;
    Undo undo(m_context);
    loadProfile(m_context, profilePath(QString::fromUtf16(kBlankProfile)));
    QString written;
    if (!writeKept(name, true, &written)) {
        undo.restore();
        say(u"Can't create a new profile"_s);
        refreshChangedMark();
        return;
    }
    m_workingText = written;
    setSelected(name, written);
    if (m_hooks.showCollectSection)
        m_hooks.showCollectSection();
    say(u"Created "_s + name.chopped(5));
}

bool ProfileBox::saveProfile()
{
    return save(true);
}

bool ProfileBox::saveProfileAfterEdit()
{
    // An editor saves after every change; a failure that repeats on each one is
    // shown once, until a save succeeds again.
    const bool ok = save(!m_editSaveFailed);
    m_editSaveFailed = !ok;
    return ok;
}

bool ProfileBox::save(bool report)
{
    // The box may show a name for a moment that is not the profile in use.
    setShown(m_selected);
    const bool written = !m_hooks.writeProgramSettings || m_hooks.writeProgramSettings();
    if (!written || !isProfileName(m_selected)) {
        if (report)
            m_prompter.message(u"Select a profile or create a new one"_s, MsgIcon::Warning,
                               QString());
        refreshChangedMark();
        return false;
    }
    if (m_context.store.text(kMainMap).size() <= 2)
        m_context.store.setText(kMainMap, u"x-1"_s);
    QString text;
    if (!isFileInFolder(m_context.profilesFolder, m_selected)) {
        refreshChangedMark();
        return refuseOutside(m_selected, report);
    }
    const bool ok = writeKept(m_selected, report, &text);
    if (ok) {
        m_selectedText = text;
        if (m_selected == QStringView(kWorkingProfile))
            m_workingText = text;
    }
    refreshChangedMark();
    return ok;
}

void ProfileBox::saveProfileAs()
{
    const QString name =
        newProfileName(m_prompter.input(u"Name this profile"_s, u"Name"_s, QString()));
    if (name.isEmpty() || !mayWriteNew(name, u"Name"_s)) {
        say(u"Error in name!"_s);
        return;
    }
    QString text;
    if (!writeKept(name, true, &text)) {
        say(u"Error in name!"_s);
        return;
    }
    // Save as over the profile in use is a save of it.
    if (name == m_selected)
        m_selectedText = text;
    if (name == QStringView(kWorkingProfile))
        m_workingText = text;
    getProfileList();
    refreshChangedMark();
    say(name + u" has been saved!"_s);
}

void ProfileBox::deleteProfile()
{
    const QString name = shown();
    const auto refuse = [this] {
        say(u"Cannot delete this profile"_s);
        setSelected(QString(), QString());
    };
    if (name.isEmpty() || !isPlainFileName(name) || isTemplate(name)) {
        refuse();
        return;
    }
    // Named: the box may show another profile than the user has in mind.
    if (m_prompter.message(u"Delete profile "_s + name + u" ?"_s, MsgIcon::Information,
                           u"Delete profile"_s, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QFile file(profilePath(name));
    if (file.exists() && isFileInFolder(m_context.profilesFolder, name)) {
        keepVersion(name);
        // A Delete is undone from the history: without a version there, asked again.
        QByteArray now;
        QByteArray newest;
        const QList<ProfileVersion> kept = m_history.versions(name);
        const bool keptWhole =
            readFileBytes(profilePath(name), kMaxTextFileSize, now) == ReadResult::Ok &&
            !kept.isEmpty() &&
            readFileBytes(kept.first().path, kMaxTextFileSize, newest) == ReadResult::Ok &&
            newest == now;
        if (!keptWhole &&
            m_prompter.message(
                u"The profile "_s + name + u" cannot be kept in its history. Delete it anyway?"_s,
                MsgIcon::Warning, u"Delete profile"_s, MsgButtons::YesNo) != MsgAnswer::Yes)
            return;
    }
    if (!file.exists() || !file.remove()) {
        refuse();
        return;
    }
    m_selected.clear();
    getProfileList();
    say(u"Profile deleted!"_s);
    loadProfile(m_context, profilePath(QString::fromUtf16(kBlankProfile)));
    // The reset is no change of the user's: nothing to save at the close.
    m_workingText = currentText();
    setSelected(QString(), QString());
}

bool ProfileBox::saveWorkingProfile()
{
    const QString working = QString::fromUtf16(kWorkingProfile);
    if (!isFileInFolder(m_context.profilesFolder, working))
        return refuseOutside(working, true);
    QString text;
    const bool ok = writeKept(working, true, &text);
    if (ok) {
        m_workingText = text;
        if (m_selected == QStringView(kWorkingProfile))
            m_selectedText = text;
        refreshChangedMark();
    }
    return ok;
}

void ProfileBox::loadStartupProfile(const QString& defaultProfile)
{
    const QString working = QString::fromUtf16(kWorkingProfile);
    if (loadable(defaultProfile)) {
        loadProfile(m_context, profilePath(defaultProfile));
        const QString loaded = currentText();
        m_workingText = loaded;
        setSelected(defaultProfile, loaded);
        return;
    }
    // No profile (a fresh folder names none, or "0"), or one that is gone: the
    // settings the engine last ran with, and nothing selected to save into.
    if (loadable(working))
        loadProfile(m_context, profilePath(working));
    m_workingText = currentText();
    setSelected(QString(), QString());
}

bool ProfileBox::selectedProfileChanged() const
{
    return !m_selected.isEmpty() && currentText() != m_selectedText;
}

bool ProfileBox::workingProfileBehind() const
{
    return currentText() != m_workingText;
}

void ProfileBox::takeOpeningAsLoaded(bool changedBefore)
{
    if (changedBefore || m_selected.isEmpty())
        return;
    const QString now = currentText();
    if (m_workingText == m_selectedText)
        m_workingText = now;
    m_selectedText = now;
    showMark(); // measured only: open windows keep their rows until they close
}

void ProfileBox::showMark()
{
    const QString mark = selectedProfileChanged() ? u"*"_s : QString();
    if (m_context.store.has(kProfileChangedField) &&
        m_context.store.text(kProfileChangedField) != mark)
        m_context.store.setText(kProfileChangedField, mark);
}

void ProfileBox::refreshChangedMark()
{
    if (m_hooks.keepOpenLists)
        m_hooks.keepOpenLists();
    const QString mark = selectedProfileChanged() ? u"*"_s : QString();
    if (m_context.store.has(kProfileChangedField) &&
        m_context.store.text(kProfileChangedField) != mark)
        m_context.store.setText(kProfileChangedField, mark);
}

QList<ProfileChange> ProfileBox::changes()
{
    if (m_selected.isEmpty())
        return {};
    if (m_hooks.keepOpenLists)
        m_hooks.keepOpenLists();
    return profileChanges(m_selectedText, m_context.store, m_context.sections);
}

bool ProfileBox::revertChange(const ProfileChange& change)
{
    if (m_selected.isEmpty())
        return false;
    const bool done =
        velto::revertChange(change, m_selectedText, m_context.store, m_context.sections);
    refreshChangedMark();
    return done;
}

bool ProfileBox::revertAll()
{
    if (m_selected.isEmpty())
        return false;
    if (!loadable(m_selected)) {
        say(u"Error loading this profile"_s);
        return false;
    }
    loadProfile(m_context, profilePath(QString::fromUtf16(kBlankProfile)));
    loadProfile(m_context, profilePath(m_selected));
    const QString loaded = currentText();
    m_workingText = loaded;
    setSelected(m_selected, loaded);
    refreshChangedMark();
    return true;
}

bool ProfileBox::settleSelected()
{
    if (m_hooks.keepOpenLists)
        m_hooks.keepOpenLists();
    if (!selectedProfileChanged())
        return true;
    switch (m_prompter.message(
        u"The profile "_s + m_selected + u" has changes that are not saved. Save them?"_s,
        MsgIcon::Question, u"Profile"_s,
        m_hooks.showChanges ? MsgButtons::SaveDiscardShowCancel : MsgButtons::SaveDiscardCancel)) {
    case MsgAnswer::Yes:
        return saveProfile();
    case MsgAnswer::No:
        return true;
    case MsgAnswer::Show:
        // The changes are looked at first; nothing is decided yet.
        m_hooks.showChanges();
        return false;
    default:
        return false;
    }
}

bool ProfileBox::settleBeforeClose()
{
    if (!m_selected.isEmpty())
        return settleSelected();
    if (m_hooks.keepOpenLists)
        m_hooks.keepOpenLists();
    if (workingProfileBehind())
        saveWorkingProfile();
    return true;
}

void ProfileBox::settleWithoutAsking()
{
    if (!m_selected.isEmpty())
        return;
    if (m_hooks.keepOpenLists)
        m_hooks.keepOpenLists();
    if (workingProfileBehind())
        saveWorkingProfile();
}

void ProfileBox::log(const QString& line) const
{
    if (m_hooks.log)
        m_hooks.log(line);
}

QString ProfileBox::keepVersion(const QString& name, bool prune)
{
    if (isTemplate(name) || !isPlainFileName(name))
        return {};
    QByteArray bytes;
    const QString path = profilePath(name);
    const ReadResult read = readFileBytes(path, kMaxTextFileSize, bytes);
    if (read == ReadResult::Missing)
        return {};
    if (read != ReadResult::Ok) {
        log(u"The profile history keeps no version: "_s + readFailureText(read, path));
        return {};
    }
    const QDateTime now = m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime();
    const ProfileHistory::Kept kept = m_history.keep(name, bytes, now, prune);
    if (!kept.error.isEmpty())
        log(kept.error);
    return kept.path;
}

bool ProfileBox::writeKept(const QString& name, bool report, QString* written)
{
    // Pruned only once the version is known to stay: a save that changes
    // nothing must not cost the oldest version kept.
    const QString kept = keepVersion(name, false);
    const bool ok = writeProfile(m_context, profilePath(name), report, written);
    if (!kept.isEmpty()) {
        QByteArray before;
        QByteArray after;
        if (ok && readFileBytes(kept, kMaxTextFileSize, before) == ReadResult::Ok &&
            readFileBytes(profilePath(name), kMaxTextFileSize, after) == ReadResult::Ok &&
            before == after)
            deleteFile(kept); // a save that changed no byte adds no version
        else
            m_history.prune(name);
    }
    return ok;
}

void ProfileBox::setHistoryLimits(HistoryLimits limits)
{
    m_history = ProfileHistory(m_context.profilesFolder, limits);
}

QList<ProfileVersion> ProfileBox::versions(const QString& name) const
{
    if (!isProfileName(name))
        return {};
    return m_history.versions(name);
}

QStringList ProfileBox::deletedProfiles() const
{
    QStringList names = m_history.profiles();
    names.removeIf([this](const QString& name) {
        return !isProfileName(name) || fileExists(profilePath(name)) ||
               m_history.versions(name).isEmpty();
    });
    return names;
}

QList<ProfileDifference> ProfileBox::versionDifferences(const QString& name,
                                                        const QString& versionPath) const
{
    QByteArray version;
    if (readFileBytes(versionPath, kMaxTextFileSize, version) != ReadResult::Ok)
        return {};
    QByteArray now;
    if (isProfileName(name))
        readFileBytes(profilePath(name), kMaxTextFileSize, now);
    return profileDifferences(cp1252::decode(version), cp1252::decode(now));
}

void ProfileBox::loadWritten(const QString& name)
{
    loadProfile(m_context, profilePath(QString::fromUtf16(kBlankProfile)));
    loadProfile(m_context, profilePath(name));
    const QString loaded = currentText();
    m_workingText = loaded;
    setSelected(name, loaded);
}

bool ProfileBox::restoreVersion(const QString& name, const QString& versionPath)
{
    // Only a version the history holds for that very profile.
    const QList<ProfileVersion> kept = versions(name);
    const bool known = std::any_of(kept.cbegin(), kept.cend(),
                                   [&](const ProfileVersion& v) { return v.path == versionPath; });
    QByteArray bytes;
    if (!known || !isFileInFolder(m_context.profilesFolder, name) ||
        readFileBytes(versionPath, kMaxTextFileSize, bytes) != ReadResult::Ok) {
        say(u"Cannot restore this version"_s, MessageKind::Alert);
        return false;
    }
    if (!settleSelected())
        return false;
    keepVersion(name);
    if (!writeFileBytes(profilePath(name), bytes)) {
        m_prompter.message(u"Saving bot settings:"_s + u"The file cannot be written: "_s +
                               profilePath(name),
                           MsgIcon::Warning, QString());
        return false;
    }
    loadWritten(name);
    getProfileList();
    if (m_context.engine)
        m_context.engine->sendEngineCommand(u"UPDATE_SETTINGS"_s, u"false"_s);
    say(u"Profile: "_s + name + u" restored!"_s);
    return true;
}

bool ProfileBox::exportProfile(const QString& target)
{
    QByteArray bytes;
    if (!loadable(m_selected) ||
        readFileBytes(profilePath(m_selected), kMaxTextFileSize, bytes) != ReadResult::Ok) {
        say(u"Select a profile or create a new one"_s, MessageKind::Alert);
        return false;
    }
    if (target.isEmpty())
        return false;
    // Not over a profile of ours, which would go without a question or a version:
    // Save as makes a copy here.
    const QString targetFolder = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
    const QString profiles = QFileInfo(m_context.profilesFolder).canonicalFilePath();
    if (!profiles.isEmpty() &&
        (targetFolder == profiles || targetFolder.startsWith(profiles + u'/'))) {
        say(u"Export to a folder outside the profiles; Save as makes a copy here"_s,
            MessageKind::Alert);
        return false;
    }
    if (!writeFileBytes(target, bytes)) {
        say(u"The file cannot be written: "_s + target, MessageKind::Alert);
        return false;
    }
    say(m_selected + u" has been exported!"_s);
    return true;
}

bool ProfileBox::importProfile(const QString& source)
{
    if (source.isEmpty())
        return false;
    QByteArray bytes;
    const ReadResult read = readFileBytes(source, kMaxTextFileSize, bytes);
    if (read != ReadResult::Ok) {
        say(readFailureText(read, source), MessageKind::Alert);
        return false;
    }
    if (!hasSettingsBlock(cp1252::decode(bytes))) {
        say(u"No profile: nothing in the file reads as a settings block"_s, MessageKind::Alert);
        return false;
    }
    QString suggested = QFileInfo(source).fileName();
    if (suggested.endsWith(u".json"_s, Qt::CaseInsensitive))
        suggested.chop(5);
    const QString title = u"Import profile"_s;
    const QString name =
        newProfileName(m_prompter.input(u"Name the imported profile"_s, title, suggested));
    if (name.isEmpty() || !mayWriteNew(name, title)) {
        say(u"Error in name!"_s);
        return false;
    }
    // The profile in use is replaced: its unsaved changes are settled first.
    const bool inUse = name == m_selected;
    if (inUse && !settleSelected())
        return false;
    keepVersion(name);
    if (!writeFileBytes(profilePath(name), bytes)) {
        say(u"The file cannot be written: "_s + profilePath(name), MessageKind::Alert);
        return false;
    }
    if (inUse)
        loadWritten(name);
    getProfileList();
    say(name + u" has been imported!"_s);
    return true;
}

} // namespace velto

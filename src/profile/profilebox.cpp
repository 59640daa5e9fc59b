#include "profilebox.h"

#include "platform/prompter.h"
#include "profile.h"
#include "settings/settingsstore.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velto {

using namespace Qt::StringLiterals;

namespace {
const QString kSelected = u"frmSettings.ComboProfileList"_s;
const QString kTaskProfiles = u"frmSettings.ComboProfileList2"_s;
const QString kMainMap = u"frmSettings.CboMainMap"_s;

bool readable(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}
} // namespace

ProfileBox::ProfileBox(ProfileContext& context, Prompter& prompter, ProfileBoxHooks hooks)
    : m_context(context), m_prompter(prompter), m_hooks(std::move(hooks))
{
}

QString ProfileBox::profilePath(const QString& name) const
{
    return m_context.profilesFolder + u'/' + name;
}

QString ProfileBox::selected() const
{
    return m_context.store.text(kSelected);
}

void ProfileBox::setSelected(const QString& name)
{
    m_context.store.setText(kSelected, name);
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

QString ProfileBox::newProfileName(const std::optional<QString>& answer) const
{
    if (!answer || answer->trimmed().isEmpty())
        return {};
    const QString name = *answer + u".json"_s;
    return isPlainFileName(name) && !isTemplate(name) ? name : QString();
}

void ProfileBox::getProfileList()
{
    SettingsStore& store = m_context.store;
    const QString remembered = selected();
    QStringList names;
    const QStringList files =
        QDir(m_context.profilesFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        if (file != QStringView(kBlankProfile))
            names << file;
    }
    store.setItems(kSelected, names);
    store.setItems(kTaskProfiles, names);
    if (!names.contains(store.text(kTaskProfiles)))
        store.setText(kTaskProfiles, QString());
    setSelected(remembered);
}

void ProfileBox::selectProfile(const QString& name)
{
    const QString path = profilePath(name);
    if (!isPlainFileName(name) || !fileExists(path)) {
        say(u"Profile error"_s);
        getProfileList();
        return;
    }
    // A file we cannot read would load as empty: the settings stay as they are.
    if (!readable(path)) {
        say(u"Error loading this profile"_s);
        getProfileList();
        return;
    }
    setSelected(name);
    loadProfile(m_context, profilePath(QString::fromUtf16(kBlankProfile)));
    loadProfile(m_context, path);
    say(u"Profile: "_s + name + u" loaded!"_s);
}

void ProfileBox::addProfile()
{
    const QString name = newProfileName(m_prompter.input(u"New Profile Name"_s, u"Profile name"_s));
    if (name.isEmpty()) {
        say(u"Can't create a new profile"_s);
        return;
    }
    const QString previous = selected();
    setSelected(name);
    loadProfile(m_context, profilePath(QString::fromUtf16(kBlankProfile)));
    if (!writeProfile(m_context, profilePath(name))) {
        setSelected(previous);
        say(u"Can't create a new profile"_s);
        return;
    }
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
    const bool written = !m_hooks.writeProgramSettings || m_hooks.writeProgramSettings();
    if (!written || !isPlainFileName(selected())) {
        if (report)
            m_prompter.message(u"Select a profile or create a new one"_s, MsgIcon::Warning, QString());
        return false;
    }
    if (m_context.store.text(kMainMap).size() <= 2)
        m_context.store.setText(kMainMap, u"x-1"_s);
    return writeProfile(m_context, profilePath(selected()), report);
}

void ProfileBox::saveProfileAs()
{
    const QString name = newProfileName(m_prompter.input(u"Name this profile"_s, u"Name"_s, QString()));
    if (name.isEmpty() || !writeProfile(m_context, profilePath(name))) {
        say(u"Error in name!"_s);
        return;
    }
    getProfileList();
    say(name + u" has been saved!"_s);
}

void ProfileBox::deleteProfile()
{
    const QString name = selected();
    const auto refuse = [this] {
        say(u"Cannot delete this profile"_s);
        setSelected(QString());
    };
    if (name.isEmpty() || !isPlainFileName(name) || isTemplate(name)) {
        refuse();
        return;
    }
    if (m_prompter.message(u"Delete profile ?"_s, MsgIcon::Information, u"Delete profile"_s,
                           MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QFile file(profilePath(name));
    if (!file.exists() || !file.remove()) {
        refuse();
        return;
    }
    getProfileList();
    setSelected(QString());
    say(u"Profile deleted!"_s);
    loadProfile(m_context, profilePath(QString::fromUtf16(kBlankProfile)));
}

bool ProfileBox::saveWorkingProfile()
{
    return writeProfile(m_context, profilePath(QString::fromUtf16(kWorkingProfile)));
}

} // namespace velto

#pragma once
// The profile box at the foot of the general settings window: the list of
// profiles, and New, Save, Save as, Delete and selecting one. Results go to the
// window's message line; questions and names go through the prompter.
//
// The box keeps apart the profile whose settings are in the store (the selected
// one) and the name the combo box may show for a moment: a save only ever goes to
// the profile that was loaded, saved or created last, and a failed command leaves
// the selection, the settings and every file as they were.

#include "history.h"

#include "changes.h"
#include <QDateTime>

#include <QString>
#include <functional>
#include <optional>

namespace velto {

class Prompter;
class SectionBodies;
class SettingsStore;
struct ProfileContext;

enum class MessageKind { Normal, Alert };

struct ProfileBoxHooks {
    // The window's message line.
    std::function<void(const QString& text, MessageKind kind)> showMessage;
    // Writes the program settings; false when the settings window is visible and
    // no profile is selected.
    std::function<bool()> writeProgramSettings;
    // Brings the collect section into view (after New).
    std::function<void()> showCollectSection;
    // Open windows hand the lists they keep until their close to the profile.
    std::function<void()> keepOpenLists;
    // The tool log: what went wrong that stops nothing (the profile history).
    std::function<void(const QString& line)> log;
    // The local time the history's versions are named by; the clock's when empty.
    std::function<QDateTime()> now;
    // Shows the change list: the unsaved-changes question then offers it.
    std::function<void()> showChanges;
};

inline constexpr auto kBlankProfile = u"blank_Profile.json";
inline constexpr auto kWorkingProfile = u"autolock.json";
// The store field that shows "*" while the selected profile has unsaved changes.
inline constexpr auto kProfileChangedField = u"frmSettings.LabelProfileChanged";

class ProfileBox {
public:
    ProfileBox(ProfileContext& context, Prompter& prompter, ProfileBoxHooks hooks);

    // Refills both profile boxes from the profiles folder, the template left out.
    void getProfileList();
    // A click on an entry of the profile box.
    void selectProfile(const QString& name);
    // New, Save (also saveSettings_callBack), Save as, Delete.
    void addProfile();
    bool saveProfile();
    // Save after an editor's change: as Save, but a failure that repeats is
    // shown only the first time, and with no profile selected the change stays
    // in the store (it reaches the working profile at the next close).
    bool saveProfileAfterEdit();
    void saveProfileAs();
    void deleteProfile();
    // callBack_SaveSettings: the whole profile into the working profile.
    bool saveWorkingProfile();

    // The start-up load: the program settings' default profile when it names a
    // profile that is there; otherwise no profile is selected and the working
    // profile is loaded when it exists.
    void loadStartupProfile(const QString& defaultProfile);

    // The profile whose settings are in the store; empty when none is selected.
    QString selectedProfile() const { return m_selected; }
    // The store differs from what the selected profile's file got at its last
    // load or save.
    bool selectedProfileChanged() const;
    // The store differs from what the working profile last got.
    bool workingProfileBehind() const;
    // What the selected profile's file got at its last load or save.
    QString selectedText() const { return m_selectedText; }
    // What differs between that and the settings now (none without a selected
    // profile), unnamed.
    QList<ProfileChange> changes();
    // Sets one change back to the file's value.
    bool revertChange(const ProfileChange& change);
    // Loads the selected profile's file again; false when it cannot be read.
    bool revertAll();
    // Recomputes the changed mark of the box (after any change to the settings).
    void refreshChangedMark();
    // What a window filled in as it opened is no change of the user's: when
    // nothing was changed before, the profile counts as loaded with it.
    void takeOpeningAsLoaded(bool changedBefore);
    // The profile as a save would write it now.
    QString textNow() const { return currentText(); }
    // The tool is closing: asks whether to save a changed selected profile
    // (Save / Discard / Cancel); without a selected profile, changes reach the
    // working profile. False when the close is to stop.
    bool settleBeforeClose();
    // The tool ends without a question (a signal): with no profile selected the
    // working profile takes the changes; a selected profile is left as it is.
    void settleWithoutAsking();

    // The history of the profiles: the versions of one, newest first; the
    // profiles whose file is gone but whose versions are kept.
    QList<ProfileVersion> versions(const QString& name) const;
    QStringList deletedProfiles() const;
    // The settings in which a kept version differs from the profile's file now.
    QList<ProfileDifference> versionDifferences(const QString& name,
                                                const QString& versionPath) const;
    // Writes a kept version back as the profile's file (the file it replaces is
    // kept in turn) and loads it. False when nothing was restored.
    bool restoreVersion(const QString& name, const QString& versionPath);
    void setHistoryLimits(HistoryLimits limits);

    // The selected profile's file, as it is, to a path the user chose; an empty
    // path is a cancel (without a selected profile the box says so first).
    bool exportProfile(const QString& target);
    // A profile file from anywhere, added under a name the user gives.
    bool importProfile(const QString& source);

    QString profilePath(const QString& name) const;
    // A name that can be a profile of the box: a plain file name, not hidden, not
    // "0" (a missing default), no bracket (a task row names it), not the
    // template, short enough for any file system.
    bool isProfileName(const QString& name) const;

private:
    bool save(bool report);
    QString shown() const;
    void setShown(const QString& name);
    // The profile whose settings are in the store, shown in the box.
    void setSelected(const QString& name, const QString& profileText);
    void say(const QString& text, MessageKind kind = MessageKind::Normal) const;
    bool isTemplate(const QString& name) const;
    // A name typed for a new profile, with ".json" added; empty when it is refused.
    QString newProfileName(const std::optional<QString>& answer) const;
    // Asks before a new or saved-as profile replaces an existing file; false when
    // the name cannot be used.
    bool mayWriteNew(const QString& name, const QString& title);
    // Before the settings are replaced: asks whether to save the selected
    // profile's unsaved changes (Save / Discard / Cancel); false on Cancel or a
    // failed save.
    bool settleSelected();
    // The profile text the store would be saved as; empty when it cannot be built.
    QString currentText() const;
    // The name is a profile file of the folder that can be read.
    bool loadable(const QString& name) const;
    // Says that name is no file of the profiles folder; false.
    bool refuseOutside(const QString& name, bool report);
    void showMark();
    // Keeps the profile's file as it is now in its history; the version's path
    // when one was added. A failure is logged and stops nothing.
    QString keepVersion(const QString& name, bool prune = true);
    // writeProfile, the file it replaces kept first.
    bool writeKept(const QString& name, bool report, QString* written);
    // Loads a profile file just written over the store and selects it.
    void loadWritten(const QString& name);
    void log(const QString& line) const;

    ProfileContext& m_context;
    Prompter& m_prompter;
    ProfileBoxHooks m_hooks;
    ProfileHistory m_history;
    bool m_editSaveFailed = false;
    QString m_selected;
    QString m_selectedText; // the selected profile's text at its last load or save
    QString m_workingText;  // the working profile's text at its last load or save
};

} // namespace velto

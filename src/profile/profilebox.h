#pragma once
// The profile box at the foot of the general settings window: the list of
// profiles, and New, Save, Save as, Delete and selecting one. Results go to the
// window's message line; questions and names go through the prompter.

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
};

inline constexpr auto kBlankProfile = u"blank_Profile.json";
inline constexpr auto kWorkingProfile = u"autolock.json";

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
    // shown only the first time.
    bool saveProfileAfterEdit();
    void saveProfileAs();
    void deleteProfile();
    // callBack_SaveSettings: the whole profile into the working profile.
    bool saveWorkingProfile();

    QString profilePath(const QString& name) const;

private:
    bool save(bool report);
    QString selected() const;
    void setSelected(const QString& name);
    void say(const QString& text, MessageKind kind = MessageKind::Normal) const;
    bool isTemplate(const QString& name) const;
    // A name typed for a new profile, with ".json" added; empty when it is refused.
    QString newProfileName(const std::optional<QString>& answer) const;

    ProfileContext& m_context;
    Prompter& m_prompter;
    ProfileBoxHooks m_hooks;
    bool m_editSaveFailed = false;
};

} // namespace velto

#include "generalsettingswindow.h"
#include "profile/profilebox.h"
#include "settingswindows.h"

namespace velto {

using namespace Qt::StringLiterals;

void registerSettingsWindows(SettingsWindows& windows)
{
    windows.add(u"frmSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new GeneralSettingsWindow(w); });
}

ProfileBoxHooks profileBoxHooks(SettingsWindows& windows)
{
    const auto general = [&windows] {
        return static_cast<GeneralSettingsWindow*>(windows.window(u"frmSettings"_s));
    };
    ProfileBoxHooks hooks;
    hooks.showMessage = [general](const QString& text, MessageKind kind) {
        general()->showProfileMessage(text, kind);
    };
    hooks.writeProgramSettings = [&windows] {
        return !windows.env().saveProgramSettings || windows.env().saveProgramSettings();
    };
    hooks.showCollectSection = [general] { general()->showSection(u"fCollection"_s); };
    return hooks;
}

} // namespace velto

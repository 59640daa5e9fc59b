/*
 * Gives the window registry one factory per settings form and builds the callbacks through which
 * the profile box reaches the general settings window. No window is made during registration; a
 * factory receives the registry again when it is called. The callbacks look the general window up
 * by form name at the moment they run, so the forms have to be registered before the first
 * callback is used.
 */
#include "generalsettingswindow.h"
#include "profile/profilebox.h"
#include "settingswindows.h"
#include "gatewindows.h"
#include "npceditorwindow.h"
#include "smalldialogs.h"
#include "wartoolwindow.h"

namespace velto {

using namespace Qt::StringLiterals;

void registerSettingsWindows(SettingsWindows& windows)
{
    windows.add(u"frmSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new GeneralSettingsWindow(w); });
    windows.add(u"frmSettings_Npc"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new NpcEditorWindow(w); });
    windows.add(u"frmWarToolSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new WarToolSettingsWindow(w); });
    for (const GateWindow& gate : gateWindows()) {
        // The factory holds its own copy of the gate, so it does not depend on the loop variable
        // still existing when the window is built.
        windows.add(gate.form, [gate](SettingsWindows& w) -> SettingsWindow* {
            return new GateSettingsWindow(w, gate);
        });
    }
    windows.add(u"frmGGSpinner"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new SpinnerWindow(w); });
    windows.add(u"frm_shootbackSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new ShootbackWindow(w); });
    windows.add(u"frmSetAmmo"_s, [](SettingsWindows& w) -> SettingsWindow* {
        return new PickerWindow(w, PickerWindow::Kind::Ammo);
    });
    windows.add(u"frmSetFormation"_s, [](SettingsWindows& w) -> SettingsWindow* {
        return new PickerWindow(w, PickerWindow::Kind::Formation);
    });
    windows.add(u"frmSetTargetCustomEvents"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new TargetDialog(w); });
}

ProfileBoxHooks profileBoxHooks(SettingsWindows& windows)
{
    const auto general = [&windows] {
        // The cast holds only because the factory registered under this name makes a
        // GeneralSettingsWindow; change the two together.
        return static_cast<GeneralSettingsWindow*>(windows.window(u"frmSettings"_s));
    };
    ProfileBoxHooks hooks;
    hooks.showMessage = [general](const QString& text, MessageKind kind) {
        general()->showProfileMessage(text, kind);
    };
    hooks.writeProgramSettings = [&windows] {
        // With no save callback set this reports success.
        return !windows.env().saveProgramSettings || windows.env().saveProgramSettings();
    };
    hooks.showCollectSection = [general] { general()->showSection(u"fCollection"_s); };
    return hooks;
}

} // namespace velto

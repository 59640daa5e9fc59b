/*
 * Ties form names to the window classes that show them, and connects the profile box to those
 * windows. registerSettingsWindows() hands over one factory per form name, each building its
 * window on the SettingsWindows it is given. profileBoxHooks() returns callbacks that look windows
 * up by the same names, so registration has to come before the first hook that needs a window.
 */
#include "gatewindows.h"
#include "generalsettingswindow.h"
#include "moduledialogs.h"
#include "npceditorwindow.h"
#include "profile/profilebox.h"
#include "profilechangeswindow.h"
#include "settingswindows.h"
#include "smalldialogs.h"
#include "wartoolwindow.h"

namespace velto {

using namespace Qt::StringLiterals;

// The names are the keys that window() and show() are called with elsewhere, as profileBoxHooks()
// does below, so a name changed here must be changed there too.
void registerSettingsWindows(SettingsWindows& windows)
{
    windows.add(u"frmSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new GeneralSettingsWindow(w); });
    windows.add(u"frmProfileChanges"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new ProfileChangesWindow(w); });
    windows.add(u"frmSettings_Npc"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new NpcEditorWindow(w); });
    windows.add(u"frmWarToolSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new WarToolSettingsWindow(w); });
    for (const GateWindow& gate : gateWindows()) {
        // The gate is captured by value, so the factory does not depend on the loop variable,
        // which is gone after each pass.
        windows.add(gate.form, [gate](SettingsWindows& w) -> SettingsWindow* {
            return new GateSettingsWindow(w, gate);
        });
    }
    windows.add(u"frmGGSpinner"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new SpinnerWindow(w); });
    // For forms that need no class of their own. The FormDialog constructor leaves the dialog
    // unfinished, so bindAndSize() must follow it to bind the form and set the size. The form name
    // is copied into the factory because the parameter ends with this call.
    const auto plain = [&windows](const QString& form) {
        windows.add(form, [form](SettingsWindows& w) -> SettingsWindow* {
            auto* dialog = new FormDialog(w, form);
            dialog->bindAndSize();
            return dialog;
        });
    };
    plain(u"frmMiscellaneous"_s);
    plain(u"frmMimesisGateSettings"_s);
    plain(u"frmHitac"_s);
    windows.add(u"frmPalladiumSellSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new PalladiumWindow(w); });
    windows.add(u"frmDispatch"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new DispatchWindow(w); });
    windows.add(u"frmSettings_Behe"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new BehemothWindow(w); });
    windows.add(u"frmSettings_Cubikon"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new CubikonWindow(w); });
    windows.add(u"frmGuardianSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new GuardianWindow(w); });
    windows.add(u"frmGroupCategory"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new GroupCategoryWindow(w); });
    windows.add(u"frmQuests"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new QuestsWindow(w); });
    windows.add(u"frmAssembly"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new AssemblyWindow(w); });
    windows.add(u"frmLabyrinth"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new LabyrinthWindow(w); });
    windows.add(u"frm_shootbackSettings"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new ShootbackWindow(w); });
    // This form and the next share one class; the kind passed in decides which picker is built.
    windows.add(u"frmSetAmmo"_s, [](SettingsWindows& w) -> SettingsWindow* {
        return new PickerWindow(w, PickerWindow::Kind::Ammo);
    });
    windows.add(u"frmSetFormation"_s, [](SettingsWindows& w) -> SettingsWindow* {
        return new PickerWindow(w, PickerWindow::Kind::Formation);
    });
    windows.add(u"frmSetTargetCustomEvents"_s,
                [](SettingsWindows& w) -> SettingsWindow* { return new TargetDialog(w); });
}

// The hooks keep a reference to windows, which must outlive them.
ProfileBoxHooks profileBoxHooks(SettingsWindows& windows)
{
    // Looks the window up at each call, so making the hooks does not itself ask for it. The cast
    // is unchecked and holds only while "frmSettings" is registered with GeneralSettingsWindow.
    // The hooks copy this lambda, as the local one ends with the function.
    const auto general = [&windows] {
        return static_cast<GeneralSettingsWindow*>(windows.window(u"frmSettings"_s));
    };
    ProfileBoxHooks hooks;
    hooks.showMessage = [general](const QString& text, MessageKind kind) {
        general()->showProfileMessage(text, kind);
    };
    hooks.writeProgramSettings = [&windows] {
        // With no save function set this counts as success; otherwise the function's own result is
        // passed on.
        return !windows.env().saveProgramSettings || windows.env().saveProgramSettings();
    };
    hooks.showCollectSection = [general] { general()->showSection(u"fCollection"_s); };
    hooks.keepOpenLists = [&windows] { windows.keepOpenLists(); };
    hooks.showChanges = [&windows] { windows.show(u"frmProfileChanges"_s); };
    return hooks;
}

} // namespace velto

/*
 * Moves the program settings between the store and the struct that is written to the file. The
 * task list stays out of that struct: saving copies it to a second store key, and applying copies
 * it back from there.
 */
#include "settingsloader.h"

#include "settings/settingsstore.h"

namespace velto {

namespace {
constexpr auto kTaskRows = u"values.taskRows";
constexpr auto kTaskList = u"frmSettings.ListMaps_loop";
} // namespace

// Reads the same four keys that applyProgramSettings writes; a setting added to one belongs in the
// other.
ProgramSettingsValues programSettingsFromStore(const SettingsStore& store)
{
    ProgramSettingsValues v;
    v.taskMode = store.isOn(u"frmSettings.CheckTaskMode");
    v.defaultProfile = store.text(u"frmSettings.ComboProfileList");
    v.portalLanguage = store.text(u"frmSettings.ComboLoginPortalLang");
    v.kaiserBackpage = store.isOn(u"frmMiscellaneous.CheckKaiserBrowserbackpage");
    return v;
}

void applyProgramSettings(SettingsStore& store, const ProgramSettingsValues& values)
{
    store.setOn(u"frmSettings.CheckTaskMode", values.taskMode);
    store.setText(u"frmSettings.ComboProfileList", values.defaultProfile);
    store.setText(u"frmSettings.ComboLoginPortalLang", values.portalLanguage);
    store.setOn(u"frmMiscellaneous.CheckKaiserBrowserbackpage", values.kaiserBackpage);
    const QString tasks = store.text(kTaskRows);
    // With no rows kept, the list stays as it is instead of being emptied.
    if (!tasks.isEmpty())
        store.setText(kTaskList, tasks);
}

ProgramSettingsSave saveProgramSettings(SettingsStore& store, const QString& file,
                                        bool settingsWindowVisible)
{
    // Done before the profile check, so the rows are kept even when NoProfile is returned.
    store.setText(kTaskRows, store.text(kTaskList));
    const ProgramSettingsValues values = programSettingsFromStore(store);
    // With the window hidden, an empty profile does not stop the write.
    if (settingsWindowVisible && values.defaultProfile.isEmpty())
        return ProgramSettingsSave::NoProfile;
    return writeProgramSettings(file, values, settingsWindowVisible) ? ProgramSettingsSave::Written
                                                                     : ProgramSettingsSave::Failed;
}

} // namespace velto

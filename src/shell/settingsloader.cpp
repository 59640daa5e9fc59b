#include "settingsloader.h"

#include "settings/settingsstore.h"

namespace velto {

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
}

} // namespace velto

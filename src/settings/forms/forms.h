#pragma once
// The settings forms, in three groups; each adds its tables and change rules.

#include "settings/fields.h"

namespace velto {

// frmSettings, frmSettings_Npc, frmSetAmmo, frmSetFormation, frmSetTargetCustomEvents
void addGeneralForms(FormRegistry& registry);
// the galaxy gate windows, frmGGSpinner, frmWarToolSettings, frm_shootbackSettings
void addGateForms(FormRegistry& registry);
// frmMiscellaneous, frmPalladiumSellSettings, frmDispatch, frmGroupCategory,
// frmGuardianSettings, frmHitac, frmMimesisGateSettings, frmSettings_Behe,
// frmSettings_Cubikon, frmQuests, frmAssembly, frmLabyrinth
void addExtraForms(FormRegistry& registry);

} // namespace velto

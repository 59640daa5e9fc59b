#pragma once
// The settings the program settings file keeps in the store, and the start-up
// load: 100 ms after the main window is up, the program settings are read into
// the store and the default profile is loaded.

#include "programsettings.h"

namespace velto {

class SettingsStore;

ProgramSettingsValues programSettingsFromStore(const SettingsStore& store);
void applyProgramSettings(SettingsStore& store, const ProgramSettingsValues& values);

} // namespace velto

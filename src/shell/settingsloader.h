#pragma once
// The settings the program settings file keeps in the store, and the start-up
// load: 100 ms after the main window is up, the program settings are read into
// the store and the default profile is loaded.

#include "programsettings.h"

namespace velto {

class SettingsStore;

ProgramSettingsValues programSettingsFromStore(const SettingsStore& store);
// Puts the values into their boxes and refills the task list from the task text
// kept in memory.
void applyProgramSettings(SettingsStore& store, const ProgramSettingsValues& values);
enum class ProgramSettingsSave { Written, NoProfile, Failed };
// Keeps the task rows in memory as one text, then writes the file; NoProfile
// (nothing written) when the settings window is visible and no profile is
// selected, Failed when the file could not be written (the old one stays).
ProgramSettingsSave saveProgramSettings(SettingsStore& store, const QString& file,
                                        bool settingsWindowVisible);

} // namespace velto

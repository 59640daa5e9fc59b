#pragma once
// The program settings file "Rorodivar.ini": section "settings" with four keys, and
// the map view section that the view options keep in the same file.

#include <QString>

namespace velto {

struct ProgramSettingsValues {
    bool taskMode = false;       // UseTaskSystem
    QString defaultProfile;      // DefaultBotProfile
    QString portalLanguage;      // LoginPortalLanguage
    bool kaiserBackpage = false; // UseKaiserBrowser_backpage
};

inline constexpr const char* kProgramSettingsFile = "Rorodivar.ini";
inline constexpr const char* kMapViewSection = "ZarnikMapRender";

// Missing keys read "0", so a missing profile name gives "0".
// A file that is there but cannot be read (a folder, a special file, no right)
// reads the same, and error (if given) gets why.
ProgramSettingsValues readProgramSettings(const QString& file, QString* error = nullptr);
// The section "settings" as written, lines joined by CR LF, no final line end.
QString programSettingsText(const ProgramSettingsValues& values);
// Writes the whole file. Refuses (false, nothing written) when the settings window
// is visible and no profile is selected. The other sections of the file on disk
// (the map view and notification switches) are kept, so a crash loses no switch.
bool writeProgramSettings(const QString& file, const ProgramSettingsValues& values,
                          bool settingsWindowVisible);

} // namespace velto

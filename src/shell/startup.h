#pragma once
// The start-up steps before any window: folders, stale files, the three ports.

#include "link/enginelinks.h"
#include "paths.h"

namespace velto {

class Clock;
class Platform;
class Prompter;

struct StartupResult {
    bool ok = false; // false: the program must end
    AppPaths paths;
    Ports ports;
};

// Stale files of the companions that must not survive into a new run.
StartupResult loadProgramSettings(const QString& applicationFolder, Platform& platform,
                                  Prompter& prompter, const Clock& clock,
                                  const std::function<bool(quint16)>& portFree,
                                  const QString& dataFolder = {});

// Paths (under the roaming application data folder) of the companion components
// that are missing.
QStringList missingComponents(Platform& platform);

} // namespace velto

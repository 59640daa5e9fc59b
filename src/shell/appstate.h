#pragma once
// The one application state record that lives for the whole run.

#include <QString>

namespace velto {

inline constexpr const char* kProgramVersion = "1.24";
inline constexpr const char* kSupportedMaps =
    "1-1,1-2,1-3,1-4,1-5,1-6,1-7,1-8,2-1,2-2,2-3,2-4,2-5,2-6,2-7,2-8,3-1,3-2,3-3,3-4,3-5,3-6,"
    "3-7,3-8,4-1,4-2,4-3,4-5,4-4,1-BL,2-BL,3-BL,5-1,5-2,5-3,5-4,ESCORT";

struct AppState {
    QString programVersion = QString::fromLatin1(kProgramVersion);
    QString runState = QStringLiteral("PAUSED"); // "PAUSED" or "ACTIVE"
    QString supportedMaps;
    bool statusSeen = false;
    bool profileApplied = false;
    QString gameClientInfo;
    QString userAgent;
    bool clockReset = true;

    bool active() const { return runState == u"ACTIVE"; }
};

} // namespace velto

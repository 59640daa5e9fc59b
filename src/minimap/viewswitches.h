#pragma once
// What the minimap shows: nine switches remembered in the program settings file,
// four more that have no menu item, and five that last for the run only.

#include <QString>
#include <QStringList>

namespace velto {

struct ViewSwitches {
    // Remembered, "1" on / "0" off (texts, as stored).
    QString background = QStringLiteral("0");
    QString showMap = QStringLiteral("1");
    QString showSpeed = QStringLiteral("0");
    QString cargo = QStringLiteral("0");
    QString upgradedLasers = QStringLiteral("0");
    QString runTime = QStringLiteral("0");
    QString idle = QStringLiteral("0");
    QString diminishingReturns = QStringLiteral("0");
    QString showCollectables = QStringLiteral("0");
    // Written at close, never read back; no menu item.
    QString showUridiumPH = QStringLiteral("0");
    QString deaths = QStringLiteral("0");
    QString refreshCounter = QStringLiteral("0");
    QString refreshTime = QStringLiteral("0");
    // Run only.
    bool npcNames = false;   // "Npc name"
    bool shipType = false;   // "Ship type"
    bool boxNames = false;   // "Box name"
    bool bootyNames = false; // "Booty name"
    bool targetInfo = false; // "Target HP/SHD"

    static bool on(const QString& s) { return s == u"1"; }
    bool operator==(const ViewSwitches&) const = default;
};

} // namespace velto

#pragma once
// Values of the general settings that are more than one control's text: the
// gate list, the resource list, the supported maps and the revive counters.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace velto {

class SettingsStore;

// The maps the tool supports, in the order the map combos list them.
const QStringList& supportedMapNames();

// The gate boxes in list order: box, the piece it adds to the gate list, and the
// word by which a stored list checks it.
struct GateCode {
    QString box;
    QString piece;
    QString word;
};
const QList<GateCode>& gateCodes();
// The pieces of the checked gates in order: "|ABG|DELTA|", "" for none.
QString gateListValue(const SettingsStore& store);
// Checks each gate box whose word occurs in value (letter case counts), unchecks the rest.
void applyGateList(SettingsStore& store, QStringView value);

// The markers of the resource rows, in row order ("<PALLADIUM>" ...).
const QStringList& resourceMarkers();
// The markers of the selected rows, joined with nothing between them.
QString resourceListValue(const SettingsStore& store);
// Selects each row whose marker occurs in value, deselects the others.
void applyResourceList(SettingsStore& store, QStringView value);

// An Up/Down arrow step on a revive counter: numeric text only, never below 0.
std::optional<QString> stepCounter(QStringView text, int delta);

} // namespace velto

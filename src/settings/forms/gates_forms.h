#pragma once
// What the gate windows, the spinner and the war tool window share beyond their
// field tables: the gate table, the distance prompt, the Eternal row labels and
// the mouse-button lock keys.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace velto {

class Prompter;
class SettingsStore;

// How a gate window asks for a new distance.
enum class DistanceRule {
    None, // the window has no distance item
    A,    // default "600", accepts 1 ... 1499
    B,    // no default, accepts 1 ... 1999
    C,    // title "Numbers only", default "600", accepts 0 ... 3000
};

struct GateWindow {
    QString form;    // e.g. "frmGG_Delta_Settings"; its rows are form + ".list_npc_details"
    QString section; // the profile section its list is stored in
    DistanceRule distance = DistanceRule::None;
    bool escapeCloses = true;
};

// The right-click menu of a gate list: which items it has and which of them act.
struct GateMenu {
    bool ammoActs = true;         // QZ: the item is there but does nothing
    QString rsbCaption;           // "RSB", or "RSB-75" in LoW
    bool formation = true;        // not in LoW
    bool distance = true;         // not in LoW
    bool distanceSubmenu = false; // QZ and Eternal: "Distance" -> "<Edit>"
    bool chase = true;            // not in LoW and QZ
    QString chaseCaption;         // "Aggressive chase", or "Chase Agressively" (Eternal)
    QString chaseOn;              // "Enable", or "Activate" (Eternal)
    bool kamikaze = false;        // ABG, and QZ where it does nothing
    bool kamikazeActs = false;    // ABG only
    bool sab = false;             // LoW, doing nothing
};
GateMenu gateMenu(QStringView form);

// The thirteen gate windows, in the order of the gate table.
const QList<GateWindow>& gateWindows();
const GateWindow* gateWindow(QStringView form);

// Asks "New distance" by the rule and returns the accepted answer. A refused
// answer shows the rule's message; a cancelled prompt, and an empty answer under
// rules A and B, just give nothing.
std::optional<QString> askGateDistance(Prompter& prompter, DistanceRule rule);

// The Eternal window's four labels show the last selected row of its NPC list;
// nothing changes while no row is selected.
void showEternalSelection(SettingsStore& store);

// What the lock keys' mouse menus put into their boxes, in menu order
// ("Mouse 4# Button", "Mouse 5# Button", "Mouse middle Button").
const QStringList& lockMouseButtonKeys();

} // namespace velto

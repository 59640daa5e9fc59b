#pragma once
// Which display the tool runs on. The bot browser is docked by moving its
// window beside ours, which only X allows: under a Wayland session the tool runs
// on X when an X server is there too (XWayland), unless the user chose a
// platform; with no X server it runs on Wayland, undocked, and says so.

#include <QString>
#include <functional>

namespace velto {

struct DisplayChoice {
    QString platform;    // to set as QT_QPA_PLATFORM; empty leaves Qt's choice
    bool canDock = true; // the browser's window can be put beside ours
    QString note;        // said once in the log and in the main window
};

// env: reads one environment variable (empty when unset).
DisplayChoice chooseDisplay(const std::function<QString(const char*)>& env);

// Under a window manager that tiles every window the browser cannot stand
// beside the main window: no docking, said once. name: what the window manager
// calls itself (_NET_WM_NAME of its check window), empty when none is known.
void leaveTilingUndocked(DisplayChoice& choice, const QString& name);

} // namespace velto

/*
 * Picks the Qt platform from environment variables and settles whether the browser window can be
 * docked. chooseDisplay makes the first decision; leaveTilingUndocked takes a choice already made
 * and can only withdraw docking, never grant it. Where either one rules docking out, it also sets
 * the note that says why.
 */
#include "displaychoice.h"

#include <QStringList>

namespace velto {

DisplayChoice chooseDisplay(const std::function<QString(const char*)>& env)
{
    DisplayChoice c;
    const QString chosen = env("QT_QPA_PLATFORM");
    const bool wayland = !env("WAYLAND_DISPLAY").isEmpty() ||
                         env("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0;
    const bool x = !env("DISPLAY").isEmpty();
    const QString undocked = QStringLiteral("The bot browser cannot be docked on this desktop "
                                            "(Wayland without X); it keeps a window of its own.");
    if (!chosen.isEmpty()) {
        // The user's choice stands; only a Wayland platform rules the docking out.
        if (chosen.startsWith(u"wayland")) {
            // The prefix also catches values such as "wayland-egl".
            c.canDock = false;
            c.note = undocked;
        }
        return c;
    }
    if (!wayland)
        return c;
    // With both WAYLAND_DISPLAY and DISPLAY set, this gives "xcb" and docking stays possible.
    if (x) {
        c.platform = QStringLiteral("xcb");
        return c;
    }
    c.platform = QStringLiteral("wayland");
    c.canDock = false;
    c.note = undocked;
    return c;
}

void leaveTilingUndocked(DisplayChoice& choice, const QString& name)
{
    static const QStringList tiling{QStringLiteral("i3"),           QStringLiteral("bspwm"),
                                    QStringLiteral("herbstluftwm"), QStringLiteral("xmonad"),
                                    QStringLiteral("LG3D"),         QStringLiteral("dwm"),
                                    QStringLiteral("qtile"),        QStringLiteral("spectrwm")};
    // Docking that is already ruled out keeps its first note. The whole name must match, so " I3 "
    // counts as i3 but "i3-gaps" does not.
    if (!choice.canDock || !tiling.contains(name.trimmed(), Qt::CaseInsensitive))
        return;
    choice.canDock = false;
    choice.note = QStringLiteral("The window manager (%1) tiles every window: the bot browser is "
                                 "left where it places it, not docked beside the main window.")
                      .arg(name.trimmed());
}

} // namespace velto

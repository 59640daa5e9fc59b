/*
 * Decides from environment variables alone which Qt platform to ask for and whether docking is
 * possible, looking first at the user's own choice, then for a Wayland session, then for an X
 * display.
 */
#include "displaychoice.h"

namespace velto {

DisplayChoice chooseDisplay(const std::function<QString(const char*)>& env)
{
    DisplayChoice c;
    const QString chosen = env("QT_QPA_PLATFORM");
    const bool wayland = !env("WAYLAND_DISPLAY").isEmpty() ||
                         env("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0;
    const bool x = !env("DISPLAY").isEmpty();
    const QString undocked = QStringLiteral(
        "The bot browser cannot be docked on this desktop (Wayland without X); it keeps a window of its own.");
    if (!chosen.isEmpty()) {
        // The user's choice stands; only a Wayland platform rules the docking out.
        if (chosen.startsWith(u"wayland")) {
            // The prefix test also covers variants such as "wayland-egl".
            c.canDock = false;
            c.note = undocked;
        }
        return c;
    }
    // Without a sign of Wayland, Qt's choice stands, even if DISPLAY is empty.
    if (!wayland)
        return c;
    if (x) {
        c.platform = QStringLiteral("xcb");
        return c;
    }
    c.platform = QStringLiteral("wayland");
    c.canDock = false;
    c.note = undocked;
    return c;
}

} // namespace velto

#pragma once
// Top-level windows of other programs on an X11 display: find one by its exact
// title and move it. Without X11 every call finds nothing.

#include <QElapsedTimer>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velto {

// Marks a window of ours as owned by another (WM_TRANSIENT_FOR): window
// managers keep it in front of its owner, and tiling ones float it. Nothing
// without X11.
void setWindowOwner(quintptr window, quintptr owner);
// The name the window manager gives itself (_NET_WM_NAME of the window that
// _NET_SUPPORTING_WM_CHECK names); empty without one.
QString windowManagerName();

class X11Windows {
public:
    X11Windows();
    ~X11Windows();

    std::optional<QRect> find(const QString& title);
    // The visible frame of a window of ours on the screen, in the X server's
    // pixels (find and move speak of visible frames too).
    std::optional<QRect> frameOf(quintptr window);
    bool move(const QString& title, const QPoint& topLeft);
    // Asks the window manager to minimise the window, or maps it again.
    bool setMinimised(const QString& title, bool minimised);

    // Asks the X server for the structure events of the window with this title
    // and of its frame: a map, a move or a resize calls changed; its end calls
    // changed too, and the watch is over. False while there is no such window.
    bool watch(const QString& title, std::function<void()> changed);
    void unwatch();
    bool watching() const;

private:
    class Watch;
    quint32 lookUp(const QString& title);
    struct Placing {
        quint32 window = 0;
        QPoint target;     // the visible frame's place last asked for
        QPoint before;     // where it was then
        QPoint correction; // learnt from what the window manager did
    };
    static constexpr int kMostCorrection = 32;
    Placing m_placing;
    std::unique_ptr<Watch> m_watch;
    QHash<QString, quint32> m_cache; // title -> window id
    QHash<QString, QElapsedTimer> m_misses;
};

} // namespace velto

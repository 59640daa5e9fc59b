#pragma once
// Top-level windows of other programs on an X11 display: find one by its exact
// title and move it. Without X11 every call finds nothing.

#include <QElapsedTimer>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace velto {

class X11Windows {
public:
    std::optional<QRect> find(const QString& title);
    bool move(const QString& title, const QPoint& topLeft);

private:
    quint32 lookUp(const QString& title);
    QHash<QString, quint32> m_cache; // title -> window id
    QHash<QString, QElapsedTimer> m_misses;
};

} // namespace velto

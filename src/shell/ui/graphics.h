#pragma once
// The picture store: every button image and picture the windows show, kept as
// SVG in the program's resources and drawn at the size they are needed.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace velto {

// Registers the compiled-in pictures. Safe to call more than once; the store
// calls it itself, so calling it early only makes the start-up order plain.
void initGraphics();

class Graphics {
public:
    static bool has(const QString& name);
    static QIcon icon(const QString& name);
    // The picture stretched to logicalSize and drawn at logicalSize * ratio
    // device pixels, so it stays sharp on high-density screens. A null pixmap
    // for an unknown name or an empty size.
    static QPixmap picture(const QString& name, QSize logicalSize, qreal devicePixelRatio = 1.0);
    // The size the picture was drawn for.
    static QSize naturalSize(const QString& name);
};

} // namespace velto

/*
 * Looks up SVG pictures by name in the program's resources and renders them to the size asked for.
 * Each lookup goes through has(), which registers the resources first, so callers need no set-up
 * call.
 */
#include "graphics.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmapCache>
#include <QtMath>

// Resources of a static library are only linked in when referenced.
static void initIconsResource()
{
    // The macro cannot be used inside a namespace, which is why this function stands outside
    // velto.
    Q_INIT_RESOURCE(icons);
}

namespace velto {

namespace {

QString pathOf(const QString& name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

} // namespace

void initGraphics()
{
    static const bool done = (initIconsResource(), true);
    Q_UNUSED(done);
}

bool Graphics::has(const QString& name)
{
    initGraphics();
    return !name.isEmpty() && QFile::exists(pathOf(name));
}

QIcon Graphics::icon(const QString& name)
{
    if (!has(name))
        return {};
    return QIcon(pathOf(name));
}

QSize Graphics::naturalSize(const QString& name)
{
    if (!has(name))
        return {};
    return QImageReader(pathOf(name)).size();
}

QPixmap Graphics::picture(const QString& name, QSize logicalSize, qreal devicePixelRatio)
{
    if (logicalSize.isEmpty() || !has(name))
        return {};
    if (devicePixelRatio <= 0)
        devicePixelRatio = 1.0;
    // Rounded up to whole pixels: 15 at a ratio of 1.5 is 22.5 and becomes 23.
    const QSize device(qCeil(logicalSize.width() * devicePixelRatio),
                       qCeil(logicalSize.height() * devicePixelRatio));
    const QString key =
        QStringLiteral("velto-pic:%1:%2x%3").arg(name).arg(device.width()).arg(device.height());
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        QImageReader reader(pathOf(name));
        reader.setScaledSize(device);
        const QImage image = reader.read();
        if (image.isNull())
            return {};
        pm = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pm);
    }
    // The key holds only device pixels, so 24 at ratio 2 and 48 at ratio 1 share an entry. The
    // ratio is therefore set on this copy after each lookup.
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

} // namespace velto

/*
 * Converts positions between game units and minimap pixels and builds the text of a steering order
 * from a minimap pixel. The anonymous helpers do the arithmetic, the free functions parse the map
 * size on every call, and MinimapTransform parses it once for many points. Input that cannot be
 * converted travels up as an empty optional, so a caller must test the result before using it.
 */
#include "transforms.h"

#include "settings/settingsstore.h"
#include "status/framereader.h"

#include <QLocale>

namespace velto {

namespace {

// Zero is refused here because the result is used as a divisor.
std::optional<double> scaleOf(QStringView size)
{
    const std::optional<double> v = parseNumber(size);
    if (!v || *v == 0)
        return std::nullopt;
    return v;
}

std::optional<float> toMinimap(double v, const std::optional<double>& mapSize, double pixels)
{
    if (!mapSize)
        return std::nullopt;
    // The cast to float comes last, so the division keeps double precision: 10500 on a map 21000
    // wide and a minimap of 500 pixels gives 250.
    return float(v / *mapSize * pixels);
}

std::optional<float> toMinimap(QStringView v, const std::optional<double>& mapSize, double pixels)
{
    if (v.isEmpty())
        return 0.0f;
    const std::optional<double> number = parseNumber(v);
    if (!number)
        return std::nullopt;
    return toMinimap(*number, mapSize, pixels);
}

// Here the map size is a factor, not a divisor, so a size of 0 passes and yields 0; only the pixel
// count must not be 0. Pixel 100 of 500 on a map of 21000 gives 4200.
std::optional<double> toGame(double p, QStringView mapSize, double pixels)
{
    const std::optional<double> size = parseNumber(mapSize);
    if (!size || pixels == 0)
        return std::nullopt;
    return p / pixels * *size;
}

} // namespace

std::optional<float> gameToMinimapX(QStringView v, QStringView mapw, double width)
{
    return v.isEmpty() ? std::optional<float>(0.0f) : toMinimap(v, scaleOf(mapw), width);
}

std::optional<float> gameToMinimapY(QStringView v, QStringView maph, double height)
{
    return v.isEmpty() ? std::optional<float>(0.0f) : toMinimap(v, scaleOf(maph), height);
}

std::optional<double> minimapToGameX(double p, QStringView mapw, double width)
{
    return toGame(p, mapw, width);
}

std::optional<double> minimapToGameY(double p, QStringView maph, double height)
{
    return toGame(p, maph, height);
}

MinimapTransform::MinimapTransform(QSizeF size, QStringView mapw, QStringView maph)
    : m_w(size.width()), m_h(size.height()), m_mapw(scaleOf(mapw)), m_maph(scaleOf(maph))
{}

std::optional<float> MinimapTransform::x(QStringView v) const
{
    return toMinimap(v, m_mapw, m_w);
}

std::optional<float> MinimapTransform::y(QStringView v) const
{
    return toMinimap(v, m_maph, m_h);
}

std::optional<float> MinimapTransform::x(double v) const
{
    return toMinimap(v, m_mapw, m_w);
}

std::optional<float> MinimapTransform::y(double v) const
{
    return toMinimap(v, m_maph, m_h);
}

QString plainNumber(double v)
{
    if (v == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

bool steeringAllowed(bool shipDirectionViaMinimap, qint64 browserProcessId, bool profileApplied,
                     QStringView mapw)
{
    // The length test turns away an empty size and a single digit such as 0 without parsing it.
    return shipDirectionViaMinimap && (browserProcessId > 0 || profileApplied) && mapw.size() > 1;
}

bool steeringAllowed(const SettingsStore& settings, qint64 browserProcessId, bool profileApplied,
                     QStringView mapw)
{
    return steeringAllowed(settings.isOn(u"frmMiscellaneous.Check_ShipDirectionViaMinimap"),
                           browserProcessId, profileApplied, mapw);
}

std::optional<QString> moveHeroParameters(QPointF pixel, QSizeF minimapSize, QStringView mapw,
                                          QStringView maph)
{
    const std::optional<double> x = minimapToGameX(pixel.x(), mapw, minimapSize.width());
    const std::optional<double> y = minimapToGameY(pixel.y(), maph, minimapSize.height());
    if (!x || !y)
        return std::nullopt;
    // Pixel 250, 150 of a 500 by 300 minimap on a 21000 by 13100 map gives X 10500 and Y 6550.
    return QStringLiteral("<X>") + plainNumber(*x) + QStringLiteral("</X><Y>") + plainNumber(*y) +
           QStringLiteral("</Y>");
}

} // namespace velto

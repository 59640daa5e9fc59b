#pragma once
// Game units to minimap pixels and back. W and H are the minimap's size in
// pixels, MAPW and MAPH the map's size in game units as the frame gives them.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

namespace velto {

class SettingsStore;

// v / MAPW * W in double precision, handed out in single precision. An empty v
// is 0 whatever MAPW says; any other v needs a number and MAPW a number other
// than 0, else there is no result (the frame ends).
std::optional<float> gameToMinimapX(QStringView v, QStringView mapw, double width);
std::optional<float> gameToMinimapY(QStringView v, QStringView maph, double height);
// p / W * MAPW; no result when MAPW is not a number or W is 0.
std::optional<double> minimapToGameX(double p, QStringView mapw, double width);
std::optional<double> minimapToGameY(double p, QStringView maph, double height);

// The two transforms of one frame, with MAPW and MAPH read once.
class MinimapTransform {
public:
    MinimapTransform(QSizeF size, QStringView mapw, QStringView maph);

    std::optional<float> x(QStringView v) const;
    std::optional<float> y(QStringView v) const;
    // Game values already numbers.
    std::optional<float> x(double v) const;
    std::optional<float> y(double v) const;

    std::optional<double> mapWidth() const { return m_mapw; }
    std::optional<double> mapHeight() const { return m_maph; }

private:
    double m_w;
    double m_h;
    std::optional<double> m_mapw; // a number other than 0, or none
    std::optional<double> m_maph;
};

// A number as a plain decimal text: no exponent, no rounding beyond what the
// double holds ("3228.75", "10500").
QString plainNumber(double v);

// Steering by the minimap happens only when the setting is on, the bot browser
// runs or a profile was applied, and MAPW has more than one character.
bool steeringAllowed(bool shipDirectionViaMinimap, qint64 browserProcessId, bool profileApplied,
                     QStringView mapw);
bool steeringAllowed(const SettingsStore& settings, qint64 browserProcessId, bool profileApplied,
                     QStringView mapw);
// The MOVE_HERO parameters for a minimap pixel: "<X>" x "</X><Y>" y "</Y>" in
// game units; none when MAPW or MAPH is not a number.
std::optional<QString> moveHeroParameters(QPointF pixel, QSizeF minimapSize, QStringView mapw,
                                          QStringView maph);

} // namespace velto

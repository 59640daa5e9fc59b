#include "renderer.h"

#include "l10n/translations.h"

#include "minimap/viewoptions.h"

#include "minimap/transforms.h"
#include "platform/clock.h"
#include "settings/settingsstore.h"
#include "text/color.h"
#include "text/files.h"
#include "text/text.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace velto {

namespace {

// A caption of the minimap in the language in use, worked out once for each
// language: the status pass draws them in every frame. Keyed by the literal.
const QString& inLanguage(QStringView english)
{
    static QHash<const QChar*, QString> cache;
    static int generation = -1;
    if (generation != currentTranslationGeneration()) {
        cache.clear();
        generation = currentTranslationGeneration();
    }
    auto it = cache.find(english.data());
    if (it == cache.end())
        it = cache.insert(english.data(), uiText(english));
    return *it;
}

// Colours, &H00BBGGRR.
constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kGrey = 0x00808080;
constexpr quint32 kDarkGrey = 0x00404040;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kMagenta = 0x00FF00FF;
constexpr quint32 kBarrierFill = 0x001C1C1C;
constexpr quint32 kNpc = 0x000000C0;
constexpr quint32 kTargetMarker = 0x000080FF;
constexpr quint32 kPath = 0x00DA8065;
constexpr quint32 kShipCore = 0x0021AEEB;
constexpr quint32 kButtonFace = 0x00F0F0F0;
// Target panel.
constexpr quint32 kTargetName = 0x000000FF;
constexpr quint32 kHpBack = 0x00060525;
constexpr quint32 kHpFill = 0x00101057;
constexpr quint32 kShdBack = 0x00400000;
constexpr quint32 kShdFill = 0x00C00000;
constexpr quint32 kShdFigures = 0x00C0C0C0;

constexpr quint32 kLayerLifetime = 1499; // ms; rebuilt when more have passed

// A point far off any screen stays far off, without overflowing an int.
constexpr double kCoordinateLimit = 4194304.0;

int px(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::lround(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)));
}

// Point sizes at 96 dots per inch, as the tool was designed.
QFont makeFont(const char* family, int points)
{
    QFont f;
    // Neither "Tahoma" nor "MS Reference Sans Serif" is on every system.
    f.setFamilies({QString::fromLatin1(family), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    f.setBold(false);
    return f;
}

struct Fonts {
    QFont tahoma6 = makeFont("Tahoma", 6);
    QFont tahoma7 = makeFont("Tahoma", 7);
    QFont tahoma8 = makeFont("Tahoma", 8);
    QFont tahoma10 = makeFont("Tahoma", 10);
    QFont tahoma11 = makeFont("Tahoma", 11);
    QFont tahoma50 = makeFont("Tahoma", 50);
    QFont reference9 = makeFont("MS Reference Sans Serif", 9);
};

const Fonts& fonts()
{
    static const Fonts f;
    return f;
}

bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Item fields of the lists, each read in one pass per item.
const TagReader& xyFields()
{
    static const TagReader r{"X", "Y"};
    return r;
}
const TagReader& boosterFields()
{
    static const TagReader r{"NAME", "TIME", "AMMOUNT"};
    return r;
}
const TagReader& barrierFields()
{
    static const TagReader r{"X1", "Y1", "X2", "Y2"};
    return r;
}
const TagReader& typeXyFields()
{
    static const TagReader r{"TYPE", "X", "Y"};
    return r;
}
const TagReader& boxFields()
{
    static const TagReader r{"TYPE", "NAME", "X", "Y"};
    return r;
}
const TagReader& bootyFields()
{
    static const TagReader r{"X", "Y", "NAME"};
    return r;
}
const TagReader& shipFields()
{
    static const TagReader r{"TYPE", "ASSET", "X", "Y"};
    return r;
}

struct Point {
    float x = 0;
    float y = 0;
};

std::optional<Point> toPoint(const MinimapTransform& t, QStringView x, QStringView y)
{
    const std::optional<float> a = t.x(x);
    if (!a)
        return std::nullopt;
    const std::optional<float> b = t.y(y);
    if (!b)
        return std::nullopt;
    return Point{*a, *b};
}

// Runs f on every counted item of a list until f returns false (a value that
// ends the frame); false when it did.
template <typename F> bool eachItem(QStringView list, QStringView presence, F&& f)
{
    bool ok = true;
    forEachItem(list, presence, [&](QStringView item) {
        if (ok)
            ok = f(item);
    });
    return ok;
}

// A coordinate value as a number: empty is 0.
std::optional<double> coordinate(QStringView v)
{
    return v.isEmpty() ? std::optional<double>(0.0) : parseNumber(v);
}

// Laid-out texts, so the many captions of a crowded map are not shaped anew in
// every frame. Keyed by font and text.
class TextCache {
public:
    // A one-line text is drawn once into a small picture of its own, in its
    // colour, and then only copied: a crowded map shows hundreds of the same
    // names in every frame.
    struct Entry {
        QImage sprite;
        qreal width = 0;
        qreal ascent = 0;
        qreal height = 0;
        bool oneLine = true;
        int uses = 0;
    };

    // The entry of a text; its picture is made the second time the text is asked
    // for, so texts that change every frame (counters, clocks) cost no picture.
    Entry& get(const QFont& font, const QString& text, quint32 colour, qreal dpr)
    {
        const Key key{&font, text, colour, dpr};
        auto it = m_now.find(key);
        if (it != m_now.end()) {
            Entry& e = *it;
            if (e.oneLine && e.sprite.isNull() && ++e.uses >= 2)
                paint(e, font, text, colour, dpr);
            return e;
        }
        // Two generations: names still in use survive the turn of a full one.
        if (m_now.size() > 2048) {
            m_before = std::move(m_now);
            m_now.clear();
        }
        Key owned = key;
        owned.text = QString(text.constData(), text.size()); // never the caller's buffer
        if (auto old = m_before.find(key); old != m_before.end()) {
            return *m_now.insert(owned, *old);
        }
        Entry e;
        const QFontMetricsF metrics(font);
        e.width = metrics.horizontalAdvance(text);
        e.ascent = metrics.ascent();
        e.height = metrics.height();
        e.oneLine = !text.contains(u'\n') && !text.contains(u'\r') &&
                    !text.contains(QChar::LineSeparator) &&
                    !text.contains(QChar::ParagraphSeparator);
        e.uses = 1;
        return *m_now.insert(owned, e);
    }

private:
    struct Key {
        const QFont* font;
        QString text;
        quint32 colour;
        qreal dpr;
        bool operator==(const Key& o) const
        {
            return font == o.font && colour == o.colour && dpr == o.dpr && text == o.text;
        }
    };
    friend size_t qHash(const Key& k, size_t seed)
    {
        return qHashMulti(seed, k.font, k.text, k.colour, k.dpr);
    }
    static void paint(Entry& e, const QFont& font, const QString& text, quint32 colour, qreal dpr)
    {
        const QSize logical(int(std::ceil(e.width)) + 2, int(std::ceil(e.height)) + 1);
        e.sprite = QImage(logical * dpr, QImage::Format_ARGB32_Premultiplied);
        e.sprite.setDevicePixelRatio(dpr);
        e.sprite.fill(Qt::transparent);
        QPainter p(&e.sprite);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(font);
        p.setPen(QColor(vbRgb(colour)));
        p.drawText(QPointF(0, e.ascent), text);
    }
    QHash<Key, Entry> m_now;
    QHash<Key, Entry> m_before;
};

// A place one drawing operation covered, and a signature of the operation: two
// frames whose operations over a place agree in order left the same pixels there.
struct DrawnPlace {
    QRect rect;
    quint64 op = 0;
};

constexpr quint64 mix(quint64 h)
{
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// The drawing operations of one surface: markers, shapes and text, in logical
// pixels. Lines are one pixel wide and not smoothed.
class Canvas {
public:
    static constexpr qsizetype kLongestText = 200;

    // drawn, when given, collects the places drawn on (logical pixels), each
    // with a signature of what was drawn there, so the next user of the picture
    // can restore just those and tell the places that came out the same.
    Canvas(QImage& image, QSize logical, TextCache* texts = nullptr,
           std::vector<DrawnPlace>* drawn = nullptr)
        : m_p(&image), m_w(logical.width()), m_h(logical.height()), m_texts(texts),
          m_dpr(image.devicePixelRatio()), m_drawn(drawn),
          // At one device pixel per logical pixel, solid runs are written
          // straight into the picture: the markers of a crowded map are many.
          m_direct(image.devicePixelRatio() == 1.0 && image.format() == QImage::Format_RGB32
                       ? &image
                       : nullptr)
    {
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setRenderHint(QPainter::TextAntialiasing, true);
        m_p.setBackgroundMode(Qt::TransparentMode);
        m_p.setBrush(Qt::NoBrush);
        m_p.setPen(pen(kBlack));
    }

    // Texts drawn as they are, never from their pictures (a layer drawn once).
    void setDirectAlways(bool on) { m_directAlways = on; }

    void setFont(const QFont& f)
    {
        if (m_font != &f) {
            m_font = &f;
            m_p.setFont(f);
        }
    }

    void drawDot(float x, float y, quint32 c)
    {
        const int s = m_h >= 600 ? 3 : 2;
        fill(QRect(px(x), px(y), s, s), c);
    }
    void drawNpcMarker(float x, float y, quint32 c)
    {
        outline(px(x), px(y), px(x + 4.0), px(y + 4.0), c);
    }
    void drawMineMarker(float x, float y, quint32 c)
    {
        const int s = m_h >= 800 ? 4 : 3;
        fill(QRect(px(x), px(y), s, s), c);
    }
    void drawShipRing(float x, float y, quint32 c)
    {
        outline(px(x - 2.5), px(y - 2.5), px(x + 5.0), px(y + 5.0), c);
    }
    void drawShipCore(float x, float y, quint32 c, bool filled)
    {
        if (filled)
            circle(x, y, 1, c, true);
        else
            drawNpcMarker(x, y, c);
    }

    // A thick point w pixels wide centred on (x, y).
    void thickPoint(float x, float y, int w, quint32 c)
    {
        fill(QRect(px(x - w / 2.0), px(y - w / 2.0), w, w), c);
    }
    void fill(const QRect& r, quint32 c)
    {
        if (r.isEmpty())
            return;
        // Written straight in, a fill covers exactly its pixels; through the
        // painter at a fractional scale, rounding may reach one pixel further.
        mark(r, m_direct ? 0 : 1, signature(1, r.x(), r.y(), r.width(), r.height(), c));
        if (m_direct) {
            const QRect clipped = r & m_direct->rect();
            const QRgb pixel = 0xFF000000u | vbRgb(c);
            for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(m_direct->scanLine(y));
                std::fill(line + clipped.left(), line + clipped.right() + 1, pixel);
            }
            return;
        }
        m_p.fillRect(r, QColor(vbRgb(c)));
    }
    // Filled area between two corners, in any order.
    void fillCorners(int x1, int y1, int x2, int y2, quint32 c)
    {
        fill(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)), c);
    }
    // Outline through both corners: the pixels a one-pixel pen draws around the
    // rectangle, filled as four runs (far cheaper than stroking).
    void outline(int x1, int y1, int x2, int y2, quint32 c)
    {
        const int l = std::min(x1, x2), t = std::min(y1, y2);
        const int r = std::max(x1, x2), b = std::max(y1, y2);
        fill(QRect(l, t, r - l + 1, 1), c);
        if (b > t)
            fill(QRect(l, b, r - l + 1, 1), c);
        if (b - t > 1) {
            fill(QRect(l, t + 1, 1, b - t - 1), c);
            if (r > l)
                fill(QRect(r, t + 1, 1, b - t - 1), c);
        }
    }
    void circle(float x, float y, int r, quint32 c, bool filled)
    {
        mark(QRect(px(x) - r, px(y) - r, 2 * r + 1, 2 * r + 1), 2,
             signature(2, px(x), px(y), r, filled, c));
        use(c, filled);
        m_p.drawEllipse(QPoint(px(x), px(y)), r, r);
    }
    // Ellipse through a bounding box given by two corners.
    void ellipse(int x1, int y1, int x2, int y2, quint32 c, bool filled)
    {
        mark(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                   QPoint(std::max(x1, x2), std::max(y1, y2))),
             2, signature(3, x1, y1, x2, y2, c, filled));
        use(c, filled);
        m_p.drawEllipse(
            QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)));
    }
    void line(int x1, int y1, int x2, int y2, quint32 c)
    {
        // A long slanted line is noted as short pieces: its bounding box would
        // make the next restore copy most of the picture.
        if (m_drawn) {
            const quint64 op = signature(4, x1, y1, x2, y2, c);
            const qint64 dx = qint64(x2) - x1, dy = qint64(y2) - y1;
            const qint64 pieces =
                std::clamp<qint64>(std::max(std::abs(dx), std::abs(dy)) / 16, 1, 256);
            const auto at = [&](qint64 i) {
                return QPoint(int(x1 + dx * i / pieces), int(y1 + dy * i / pieces));
            };
            for (qint64 i = 0; i < pieces; ++i) {
                const QPoint a = at(i), b = at(i + 1);
                mark(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                           QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
                     2, op);
            }
        }
        use(c, false);
        m_p.drawLine(x1, y1, x2, y2);
    }

    // Word-wrapped text inside the rectangle from (x, y) to the far corner.
    void drawText(int x, int y, const QString& whole, quint32 c)
    {
        const int w = m_w - x;
        const int h = m_h - y;
        if (whole.isEmpty() || w <= 0 || h <= 0)
            return;
        // Every text of the minimap is a name, a figure or a short line. A frame
        // whose text runs on (a broken tag, thousands of stacked accents) must not
        // hold the window up while the glyphs of a large font are drawn.
        qsizetype cut = std::min(whole.size(), kLongestText);
        if (cut < whole.size() && whole.at(cut - 1).isHighSurrogate())
            --cut; // not half a letter
        const QString text = whole.left(cut);
        // The same text in the same font, colour and place, drawn the same way,
        // gives the same pixels.
        const auto op = [&](int way) {
            return signature(5 + way, x, y, c, quintptr(m_font), qHash(text, 0));
        };
        if (c != m_penColour) {
            m_p.setPen(pen(c));
            m_penColour = c;
        }
        if (m_texts && m_font) {
            // A text that fits on one line needs no wrapping: copy its picture.
            // Large captions (the map name) gain the most: their glyphs are drawn
            // as outlines, not from the glyph cache.
            const TextCache::Entry& e = m_texts->get(*m_font, text, c, m_dpr);
            if (e.oneLine && e.width <= w) {
                if (e.sprite.isNull() || m_directAlways) {
                    // Seen once so far: drawn as it is, inside the place noted
                    // (glyphs may reach beyond their line: stacked accents).
                    const QRect place(x, y, int(std::ceil(e.width)) + 2,
                                      int(std::ceil(e.height)) + 1);
                    mark(place, 2, op(0));
                    m_p.setClipRect(place.adjusted(-2, -2, 2, 2));
                    m_p.drawText(QPointF(x, y + e.ascent), text);
                    m_p.setClipping(false);
                    return;
                }
                mark(QRect(QPoint(x, y), e.sprite.deviceIndependentSize().toSize()), 1, op(1));
                m_p.drawImage(QPoint(x, y), e.sprite);
                return;
            }
        }
        // Wrapped text stays inside its box; what it used is noted.
        const QRect box(x, y, w, h);
        QRect used;
        m_p.setClipRect(box);
        m_p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
        mark(used & box, 2, op(2));
        m_p.setClipping(false);
    }
    void drawLabel(float x, float y, const QString& text, quint32 c, const QFont& font)
    {
        setFont(font);
        drawText(px(x - 2.0 * double(text.size())), px(y + 6.0), text, c);
    }

private:
    // By default a generous margin: pens, glyph overhangs and rounding stay
    // inside. Small markers are most of a crowded frame, so exact shapes note
    // less: the next frame restores every pixel noted.
    void mark(const QRect& r, int margin, quint64 op)
    {
        if (m_drawn)
            m_drawn->push_back({r.adjusted(-margin, -margin, margin, margin), op});
    }
    template <typename... Values> static quint64 signature(Values... values)
    {
        quint64 h = 0x9E3779B97F4A7C15ull;
        ((h = mix(h ^ quint64(values))), ...);
        return h;
    }
    static QPen pen(quint32 c)
    {
        QPen p(QColor(vbRgb(c)));
        p.setWidth(1);
        p.setJoinStyle(Qt::MiterJoin);
        return p;
    }
    void use(quint32 c, bool filled)
    {
        if (c != m_penColour) {
            m_p.setPen(pen(c));
            m_penColour = c;
        }
        if (filled != m_filled || (filled && c != m_brushColour)) {
            if (filled)
                m_p.setBrush(QColor(vbRgb(c)));
            else
                m_p.setBrush(Qt::NoBrush);
            m_filled = filled;
            m_brushColour = c;
        }
    }

    QPainter m_p;
    int m_w;
    int m_h;
    TextCache* m_texts;
    qreal m_dpr;
    std::vector<DrawnPlace>* m_drawn;
    QImage* m_direct;
    bool m_directAlways = false;
    const QFont* m_font = nullptr;
    quint32 m_penColour = kBlack;
    quint32 m_brushColour = kBlack;
    bool m_filled = false;
};

void resizeKeeping(QImage& image, QSize pixels, qreal dpr)
{
    QImage next(pixels, QImage::Format_RGB32);
    next.fill(Qt::black);
    if (!image.isNull()) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image);
    }
    next.setDevicePixelRatio(dpr);
    image = next;
}

QString suicideWaveText(const SettingsStore* settings)
{
    return settings ? settings->text(u"frmGG_EternalBL_Settings.txtEternalSuicideWave") : QString();
}

} // namespace

// ---------------------------------------------------------------------------

QString formatNumberPattern(QStringView number)
{
    const std::optional<double> v = parseNumber(number);
    if (!v)
        return number.toString();
    const double rounded = std::round(*v);
    if (rounded == 0)
        return {};
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return rounded < 0 ? u'-' + digits : digits;
}

QString boxCaption(QStringView name)
{
    if (name == u"box_SOLAR_CLASH" || name == u"box_THE_STINGER" ||
        name == u"box_UBERANNIHILATOR_BOX")
        return QStringLiteral("SUN BOX");
    if (textContains(name, u"box_HITAC"))
        return QStringLiteral("HITAC BOX");
    // No copy: the caption is drawn while the frame's text lives (the text cache
    // keeps a copy of its own).
    return QString::fromRawData(name.data(), name.size());
}

const std::array<const char*, 6> MinimapLabels::boosterLabels = {
    "LabelBooster_dmg", "LabelBooster_shd", "LabelBooster_HP",
    "LabelBooster_CD",  "LabelBooster_HON", "LabelBooster_XP"};

// ---------------------------------------------------------------------------
// QUESTSINFO

namespace {

// The largest k for which prefix + k + "_start]" or prefix + k + "_end]" occurs;
// every block past it is empty.
int highestBlock(QStringView text, QStringView prefix)
{
    int highest = 0;
    for (qsizetype at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + 1)) {
        qsizetype i = at + prefix.size();
        const qsizetype first = i;
        qint64 k = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - first < 10)
            k = k * 10 + (text[i++].unicode() - u'0');
        if (i == first || (text[first] == u'0' && i - first > 1) || k > INT_MAX)
            continue;
        const QStringView rest = text.sliced(i);
        if (rest.startsWith(u"_start]") || rest.startsWith(u"_end]"))
            highest = std::max(highest, int(k));
    }
    return highest;
}

QString blockMarker(const char* prefix, int k, const char* suffix)
{
    return QLatin1String(prefix) + QString::number(k) + QLatin1String(suffix);
}

} // namespace

QuestsInfo parseQuestsInfo(QStringView text)
{
    QuestsInfo info;
    const std::optional<qint32> total = parseWhole(bracketValueView(text, u"total_quests"));
    if (!total) {
        info.ok = false;
        return info;
    }
    info.total = *total;
    const int lastQuest = std::min(*total, highestBlock(text, u"[quest_"));
    for (int k = 1; k <= lastQuest; ++k) {
        const QStringView block = textBetweenView(text, blockMarker("[quest_", k, "_start]"),
                                                  blockMarker("[quest_", k, "_end]"));
        const QStringView id = bracketValueView(block, u"quest_id");
        if (id.isEmpty())
            continue;
        info.quests.append({id.toString(), bracketValueView(block, u"quest_start").toString(), {}});
        const std::optional<qint32> count = parseWhole(bracketValueView(block, u"conditions_idx"));
        if (!count) {
            info.ok = false;
            return info;
        }
        const int lastCondition = std::min(*count, highestBlock(block, u"[condition_"));
        for (int j = 1; j <= lastCondition; ++j) {
            const QStringView c = textBetweenView(block, blockMarker("[condition_", j, "_start]"),
                                                  blockMarker("[condition_", j, "_end]"));
            const QStringView goal = bracketValueView(c, u"condition_goal");
            if (goal.size() <= 2)
                continue;
            const qsizetype slash = goal.indexOf(u'/');
            if (slash < 0) {
                info.ok = false;
                return info;
            }
            const QStringView needed = goal.sliced(slash + 1);
            info.quests.last().conditions.append(
                {bracketValueView(c, u"condition_description").toString(), goal.toString(),
                 bracketValueView(c, u"condition_map").toString(), goal.first(slash) == needed});
        }
    }
    return info;
}

QList<QuestNode> questTreeNodes(const QuestsInfo& info)
{
    QList<QuestNode> nodes;
    const auto colourOf = [](const QString& text) {
        return vbRgb(text.contains(u'*') ? 0x0000C000 : kWhite);
    };
    if (info.total <= 0)
        return nodes;
    for (const QuestInfo& q : info.quests) {
        const QString key = q.id + u'L';
        nodes.append({key, QString(), q.caption, colourOf(q.caption)});
        for (const QuestCondition& c : q.conditions) {
            QString text = c.description + QStringLiteral(" Goal: ") + c.goal;
            if (c.map.size() == 3)
                text += QStringLiteral(" on the:") + c.map + QStringLiteral(" map");
            if (c.complete)
                text += QStringLiteral(" *");
            nodes.append(
                {QStringLiteral("sub_") + randomAlphanumeric(10), key, text, colourOf(text)});
        }
    }
    if (info.ok)
        nodes.append({randomAlphanumeric(145), QString(), QString(), vbRgb(kWhite)});
    return nodes;
}

// ---------------------------------------------------------------------------

struct MinimapRenderer::Surfaces {
    std::array<QImage, 2> back; // PictureAntiFlickering, two in turn so the one on
    int current = 0;            // screen is never drawn over
    // Where the last frame drawn into each buffer drew over the layer; unknown
    // (a full copy of the layer) after a resize or a new layer.
    std::array<std::vector<DrawnPlace>, 2> drawn;
    std::array<bool, 2> drawnKnown = {false, false};
    // Kept between frames, so a frame allocates nothing for them.
    std::vector<quint64> signNow, signBefore;
    std::vector<unsigned char> tiles;
    QImage obstacles; // PictureObstacles: the map and its barriers
    QImage layer;     // the obstacles and the static layers over them
    QImage map;       // PictureMap
    bool mapEmpty = true;
    QString mapShows; // the picture file map holds, at mapShowsTime
    QDateTime mapShowsTime;

    // What the static layers over the obstacles were drawn from: the frame's
    // values with the switch and the height they depend on.
    struct StaticInputs {
        static constexpr int kTags = 11;
        static constexpr FrameTag kFrom[kTags] = {
            FrameTag::MAP,         FrameTag::EDGES_LIST, FrameTag::CBS_X,
            FrameTag::CBS_Y,       FrameTag::CBS_D,      FrameTag::CBSTYPE,
            FrameTag::CBS_MODULES, FrameTag::COMP,       FrameTag::BASEPOINTS_LIST,
            FrameTag::MAPW,        FrameTag::MAPH};
        std::array<QString, kTags> values;
        bool showMap = false;
        int mainHeight = 0;
        bool valid = false;

        bool same(const FrameTags& tags, bool withMapCaption, int height) const
        {
            if (!valid || withMapCaption != showMap || height != mainHeight)
                return false;
            for (int i = 0; i < kTags; ++i)
                if (tags[kFrom[i]] != QStringView(values[std::size_t(i)]))
                    return false;
            return true;
        }
        void take(const FrameTags& tags, bool withMapCaption, int height)
        {
            for (int i = 0; i < kTags; ++i)
                values[std::size_t(i)] = tags[kFrom[i]].toString();
            showMap = withMapCaption;
            mainHeight = height;
            valid = true;
        }
    };
    StaticInputs statics;

    // The last map picture read from disk, stretched to the minimap.
    QString picturePath;
    QDateTime pictureTime;
    QSize pictureSize;
    QImage picture;

    TextCache texts;
};

struct MinimapRenderer::FrameKey {
    QString text;
    QSize size;
    qreal dpr = 1;
    ViewSwitches switches;
    SessionFigures figures;
    QString suicideWave;
    int mainHeight = 0;
    std::optional<bool> editorShown; // asked only when the target panel needs it
};

MinimapRenderer::MinimapRenderer(SessionStatus& status, const ViewSwitches& switches,
                                 const Clock& clock)
    : m_status(status), m_switches(switches), m_clock(clock),
      m_surfaces(std::make_unique<Surfaces>())
{
    resize(m_size, m_dpr);
}

MinimapRenderer::~MinimapRenderer() = default;

void MinimapRenderer::resetGraphics()
{
    m_layerRebuildTime = m_clock.tick();
    m_layerValid = false;
    m_questsInfoRequested = false;
    m_zonesCopyPending = false;
    m_last.reset();
}

void MinimapRenderer::initMinimap()
{
    m_labels.boosters.fill(QString());
    m_last.reset();
    publishLabels();
}

void MinimapRenderer::resize(QSize size, qreal devicePixelRatio)
{
    m_size = size.expandedTo(QSize(1, 1));
    m_dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize pixels(std::max(1, int(std::ceil(m_size.width() * m_dpr))),
                       std::max(1, int(std::ceil(m_size.height() * m_dpr))));
    Surfaces& s = *m_surfaces;
    for (QImage& b : s.back) {
        b = QImage(pixels, QImage::Format_RGB32);
        b.setDevicePixelRatio(m_dpr);
    }
    resizeKeeping(s.obstacles, pixels, m_dpr);
    resizeKeeping(s.layer, pixels, m_dpr);
    s.statics.valid = false;
    resizeKeeping(s.map, pixels, m_dpr);
    s.mapShows.clear(); // read again for the new size when next due
    s.drawnKnown = {false, false};
    m_layerValid = false;
}

void MinimapRenderer::forgetLastFrame()
{
    m_last.reset();
}

std::optional<QString> MinimapRenderer::steeringParameters(QPointF pixel) const
{
    return moveHeroParameters(pixel, QSizeF(m_size), m_status.MAPW, m_status.MAPH);
}

bool MinimapRenderer::showPet(QStringView x, QStringView y)
{
    const std::optional<float> px_ = gameToMinimapX(x, m_status.MAPW, m_size.width());
    if (!px_)
        return false;
    const std::optional<float> py_ = gameToMinimapY(y, m_status.MAPH, m_size.height());
    if (!py_)
        return false;
    const QPoint at(px(*px_), px(*py_));
    if (!m_petKnown || !m_petShown || at != m_petAt) {
        m_petKnown = true;
        m_petShown = true;
        m_petAt = at;
        if (petChanged)
            petChanged(true, at);
    }
    return true;
}

void MinimapRenderer::hidePet()
{
    if (!m_petKnown || m_petShown) {
        m_petKnown = true;
        m_petShown = false;
        if (petChanged)
            petChanged(false, m_petAt);
    }
}

void MinimapRenderer::publishLabels()
{
    if (m_labels == m_publishedLabels)
        return;
    m_publishedLabels = m_labels;
    if (labelsChanged)
        labelsChanged(m_labels);
}

void MinimapRenderer::renderMinimap(const QString& text)
{
    const FrameTags tags = readFrame(text);
    renderMinimap(text, tags);
}

MinimapRenderer::FrameKey MinimapRenderer::currentKey(const QString& text) const
{
    FrameKey key;
    key.text = text;
    key.size = m_size;
    key.dpr = m_dpr;
    key.switches = m_switches;
    // Only the figures a switch shows: a runtime ticking by unseen draws nothing.
    if (figures) {
        const SessionFigures all = figures();
        const ViewSwitches& sw = m_switches;
        if (ViewSwitches::on(sw.runTime))
            key.figures.runtime = all.runtime;
        if (ViewSwitches::on(sw.showUridiumPH)) {
            key.figures.uridiumPerHour = all.uridiumPerHour;
            key.figures.uridium = all.uridium;
        }
        if (ViewSwitches::on(sw.deaths))
            key.figures.reviveCounter = all.reviveCounter;
        if (ViewSwitches::on(sw.refreshCounter))
            key.figures.refreshCounter = all.refreshCounter;
    }
    key.suicideWave = suicideWaveText(settings);
    key.mainHeight = mainWindowHeight ? mainWindowHeight() : m_size.height() + 55;
    return key;
}

bool MinimapRenderer::unchanged(const FrameKey& key, const FrameTags& tags, quint32 now)
{
    if (!m_last || m_questsInfoRequested || m_zonesCopyPending || !m_layerValid)
        return false;
    const FrameKey& last = *m_last;
    if (!sameText(key.text, last.text) || key.size != last.size || key.dpr != last.dpr ||
        !(key.switches == last.switches) || !(key.figures == last.figures) ||
        key.suicideWave != last.suicideWave || key.mainHeight != last.mainHeight)
        return false;
    if (last.editorShown && zonesEditor && zonesEditor->editorShown() != *last.editorShown)
        return false;
    if (elapsedTicks(now, m_layerRebuildTime) > kLayerLifetime) {
        // The same frame over the same map picture builds the same layer: a still
        // minimap (the bot paused) is not drawn again every 1.5 s for nothing. Only
        // when the layer was built from this frame's barriers and map, with this
        // Background switch: a barrier or a switch that came between two rebuilds
        // is shown at the next one, paused or not.
        if (!m_layerComplete || m_layerPictureTime != mapPictureTime(m_layerMap) ||
            !layerBuiltFrom(tags, key))
            return false;
        m_layerRebuildTime = now;
    }
    return true;
}

bool MinimapRenderer::layerBuiltFrom(const FrameTags& tags, const FrameKey& key) const
{
    return ViewSwitches::on(key.switches.background) == m_layerBackground &&
           tags[FrameTag::BARRIERS_LIST] == QStringView(m_layerBarriers) &&
           tags[FrameTag::MAP] == QStringView(m_layerMap);
}

void MinimapRenderer::renderMinimap(const QString& text, const FrameTags& tags)
{
    const quint32 now = m_clock.tick();
    auto key = std::make_unique<FrameKey>(currentKey(text));
    if (unchanged(*key, tags, now)) {
        // The same inputs give the same picture; only the rewrite of the stored
        // map name has to happen again, as the pass stored the name afresh.
        if (m_lastNormalisedMap)
            m_status.MAP = normaliseMapName(m_status.MAP);
        return;
    }
    m_lastNormalisedMap = false;
    drawFrame(tags, *key, now);
    publishLabels();
    m_last = std::move(key);
}

namespace {
// The device pixels a logical rectangle covers, every partly covered one included.
QRect deviceRect(const QRect& r, qreal dpr)
{
    return QRect(
        QPoint(int(std::floor(r.left() * dpr)), int(std::floor(r.top() * dpr))),
        QPoint(int(std::ceil((r.right() + 1) * dpr)), int(std::ceil((r.bottom() + 1) * dpr))));
}
} // namespace

std::optional<QRegion> MinimapRenderer::changeSinceShown(std::size_t buffer) const
{
    // The picture shown before this one is the other buffer: both are the layer
    // but where either frame drew. Unknown (a new layer, a resize): everything.
    const Surfaces& s = *m_surfaces;
    const std::size_t other = buffer ^ 1;
    if (!s.drawnKnown[buffer] || !s.drawnKnown[other])
        return std::nullopt;
    // Each tile gets the signature of the operations over it, in order, in
    // both frames; where the two agree the pixels are the same, and nothing
    // needs to be painted or sent to the screen (a marker that stayed, a caption
    // that did not change). Runs of differing tiles along each row are the change.
    constexpr int kTile = 16;
    const int columns = (m_size.width() + kTile - 1) / kTile;
    const int rows = (m_size.height() + kTile - 1) / kTile;
    const std::size_t tiles = std::size_t(columns) * std::size_t(rows);
    Surfaces& work = *m_surfaces;
    std::vector<quint64>& now = work.signNow;
    std::vector<quint64>& before = work.signBefore;
    now.assign(tiles, 0);
    before.assign(tiles, 0);
    const QRect bounds(QPoint(0, 0), m_size);
    const auto sign = [&](const std::vector<DrawnPlace>& places, std::vector<quint64>& signatures) {
        for (const DrawnPlace& place : places) {
            const QRect c = place.rect & bounds;
            if (c.isEmpty())
                continue;
            for (int ty = c.top() / kTile; ty <= c.bottom() / kTile; ++ty) {
                quint64* row = signatures.data() + std::ptrdiff_t(ty) * columns;
                for (int tx = c.left() / kTile; tx <= c.right() / kTile; ++tx)
                    row[tx] = mix(row[tx] ^ place.op) | 1; // never 0, the untouched tile
            }
        }
    };
    sign(s.drawn[buffer], now);
    sign(s.drawn[other], before);
    // Runs of differing tiles along each row; a run under one of the same span
    // in the row above makes that one taller, so the screen gets few rectangles.
    QList<QRect> runs;
    qsizetype rowStart = 0; // the runs of the row above begin here
    for (int ty = 0; ty < rows; ++ty) {
        const qsizetype above = rowStart;
        const qsizetype aboveEnd = runs.size();
        rowStart = runs.size();
        const quint64* a = now.data() + std::ptrdiff_t(ty) * columns;
        const quint64* b = before.data() + std::ptrdiff_t(ty) * columns;
        for (int tx = 0; tx < columns;) {
            if (a[tx] == b[tx]) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < columns && a[tx] != b[tx])
                ++tx;
            const QRect run(start * kTile, ty * kTile, (tx - start) * kTile, kTile);
            bool grown = false;
            for (qsizetype k = above; k < aboveEnd && !grown; ++k) {
                QRect& r = runs[k];
                if (r.left() == run.left() && r.right() == run.right() &&
                    r.bottom() + 1 == run.top()) {
                    r.setBottom(run.bottom());
                    // Kept among this row's runs, for the row below.
                    runs.append(r);
                    runs.remove(k);
                    --rowStart;
                    grown = true;
                }
            }
            if (!grown)
                runs << run;
        }
    }
    QRegion region;
    for (const QRect& r : std::as_const(runs))
        region += r & bounds;
    return region;
}

void MinimapRenderer::restoreLayer(QImage& back, std::size_t buffer)
{
    Surfaces& s = *m_surfaces;
    std::vector<DrawnPlace>& drawn = s.drawn[buffer];
    if (!s.drawnKnown[buffer]) {
        std::memcpy(back.bits(), s.layer.constBits(), std::size_t(back.sizeInBytes()));
    } else {
        // The tiles the buffer's last frame drew on, each once however many
        // places overlap it, copied back in runs along each row of tiles. Tiles
        // are flat: the lines across the map are a pixel high.
        constexpr int kTileW = 16; // device pixels
        constexpr int kTileH = 4;
        const QRect bounds = back.rect();
        const qreal dpr = back.devicePixelRatio();
        const int columns = (bounds.width() + kTileW - 1) / kTileW;
        const int rows = (bounds.height() + kTileH - 1) / kTileH;
        std::vector<unsigned char>& tiles = s.tiles;
        tiles.assign(std::size_t(columns) * std::size_t(rows), 0);
        std::size_t marked = 0;
        for (const DrawnPlace& place : drawn) {
            const QRect d = deviceRect(place.rect, dpr) & bounds;
            if (d.isEmpty())
                continue;
            for (int ty = d.top() / kTileH; ty <= d.bottom() / kTileH; ++ty) {
                unsigned char* row = tiles.data() + std::ptrdiff_t(ty) * columns;
                for (int tx = d.left() / kTileW; tx <= d.right() / kTileW; ++tx) {
                    marked += row[tx] == 0;
                    row[tx] = 1;
                }
            }
        }
        if (marked * 2 > tiles.size()) {
            std::memcpy(back.bits(), s.layer.constBits(), std::size_t(back.sizeInBytes()));
        } else {
            const qsizetype stride = back.bytesPerLine();
            uchar* to = back.bits();
            const uchar* from = s.layer.constBits();
            for (int ty = 0; ty < rows; ++ty) {
                const unsigned char* row = tiles.data() + std::ptrdiff_t(ty) * columns;
                const int y0 = ty * kTileH;
                const int y1 = std::min(y0 + kTileH, bounds.height());
                for (int tx = 0; tx < columns;) {
                    if (!row[tx]) {
                        ++tx;
                        continue;
                    }
                    const int start = tx;
                    while (tx < columns && row[tx])
                        ++tx;
                    const int x0 = start * kTileW;
                    const std::size_t bytes =
                        std::size_t(std::min(tx * kTileW, bounds.width()) - x0) * 4;
                    for (int y = y0; y < y1; ++y)
                        std::memcpy(to + y * stride + x0 * 4, from + y * stride + x0 * 4, bytes);
                }
            }
        }
    }
    drawn.clear();
    s.drawnKnown[buffer] = true;
}

bool MinimapRenderer::rebuildLayer(const FrameTags& tags, const MinimapTransform& t)
{
    Surfaces& s = *m_surfaces;
    s.drawnKnown = {false, false}; // the layer under both buffers changes
    std::memcpy(s.obstacles.bits(), s.map.constBits(), std::size_t(s.map.sizeInBytes()));
    {
        Canvas c(s.obstacles, m_size);
        if (!eachItem(tags[FrameTag::BARRIERS_LIST], u"X1", [&](QStringView item) {
                const auto f = readItem<4>(barrierFields(), item);
                const std::optional<Point> a = toPoint(t, f[0], f[1]);
                const std::optional<Point> b = a ? toPoint(t, f[2], f[3]) : std::nullopt;
                if (!b)
                    return false;
                c.fillCorners(px(a->x), px(a->y), px(b->x), px(b->y), kBarrierFill);
                c.outline(px(a->x), px(a->y), px(b->x), px(b->y), kGrey);
                return true;
            }))
            return false;
    }
    return true;
}

namespace {
// A map picture from the data folder: a regular file, no larger than a picture
// of a map can be, read without blocking.
bool loadPicture(const QString& path, QImage& image)
{
    constexpr qint64 kMaxPictureSize = qint64(32) * 1024 * 1024;
    QByteArray bytes;
    return readFileBytes(path, kMaxPictureSize, bytes) == ReadResult::Ok &&
           image.loadFromData(bytes);
}
} // namespace

QString MinimapRenderer::mapPicturePath(const QString& received) const
{
    const QString name = textContains(received, u"ETERNAL") ? QStringLiteral("EBL") : received;
    if (!isPlainFileName(name))
        return {};
    return QDir(dataFolder)
        .filePath(QStringLiteral("Pictures/Maps/") + name + QStringLiteral(".jpg"));
}

QDateTime MinimapRenderer::mapPictureTime(const QString& received) const
{
    const QString path = mapPicturePath(received);
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

bool MinimapRenderer::loadMapPicture(const QString& received)
{
    Surfaces& s = *m_surfaces;
    QImage stretched;
    if (const QString path = mapPicturePath(received); !path.isEmpty()) {
        const QFileInfo info(path);
        const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
        const QSize pixels = s.map.size();
        if (modified.isValid() && path == s.picturePath && modified == s.pictureTime &&
            pixels == s.pictureSize) {
            // Unchanged on disk since the last read: the same picture.
            stretched = s.picture;
        } else if (QImage file; modified.isValid() && loadPicture(path, file)) {
            stretched = QImage(pixels, QImage::Format_RGB32);
            stretched.fill(Qt::black);
            QPainter p(&stretched);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(QPoint(0, 0), pixels), file);
            p.end();
            s.picturePath = path;
            s.pictureTime = modified;
            s.pictureSize = pixels;
            s.picture = stretched;
        }
    }
    if (stretched.isNull()) {
        const bool changed = !s.mapEmpty;
        if (changed)
            s.map.fill(Qt::black);
        s.mapEmpty = true;
        s.mapShows.clear();
        return changed;
    }
    // The same picture file at the same time, already there: nothing to copy.
    if (!s.mapEmpty && s.mapShows == s.picturePath && s.mapShowsTime == s.pictureTime)
        return false;
    std::memcpy(s.map.bits(), stretched.constBits(), std::size_t(s.map.sizeInBytes()));
    s.mapEmpty = false;
    s.mapShows = s.picturePath;
    s.mapShowsTime = s.pictureTime;
    return true;
}

// One frame's drawing: what the frame says, where it goes, and the few values
// one layer hands to a later one. Each layer is one function; drawFrame calls
// them in the order the picture stacks them. A layer that meets a value it
// cannot read ends the frame (false), which then is not shown.
struct MinimapRenderer::FrameDraw {
    MinimapRenderer& r;
    const FrameTags& tags;
    FrameKey& key;
    const ViewSwitches& sw;
    const MinimapTransform& t;
    Canvas& c;
    const Fonts& font;
    double W;
    double H;
    int hm; // the main window's height, which sizes some markers
    // The layers that stay while the map, its barriers and the switches stay
    // (edges, CBS, company zones, the map caption) are drawn into the cached
    // layer, in a pass of their own; a frame only takes their values.
    bool layerPass = false;

    // Hero and destination, clamped to the map while the hero has a destination.
    struct Value {
        QStringView text;
        std::optional<double> number; // set once clamped
    };
    std::optional<quint32> diplomacy; // of the CBS, for its modules
    quint32 cbsColour = kBlack;       // of the CBS drawn, for modules of other diplomacy
    Value heroX, heroY, destX, destY;
    bool hasDestination = false;
    QString mapName;        // as the captions show it
    int npcCount = 0;       // for the gate maps' status line
    bool dotsDrawn = false; // plutus areas are filled only before any dot
    int heroPx = 0;
    int heroPy = 0;

    std::optional<float> toX(const Value& v) const
    {
        return v.number ? t.x(*v.number) : t.x(v.text);
    }
    std::optional<float> toY(const Value& v) const
    {
        return v.number ? t.y(*v.number) : t.y(v.text);
    }

    bool edges();
    bool cbs();
    bool cbsModules();
    bool basePoints();
    bool heroValues();
    bool mapCaption();
    bool sessionLines();
    bool counterBlock();
    bool botAction();
    bool npcs();
    bool targetPanel();
    bool boxes();
    bool heroCross();
    bool heroPath();
    bool bootyAndPalladium();
    bool plutusGenerators();
    bool ships();
    bool gates();
    bool questProgress();
    bool minesAndRelays();
    bool destinationTargetLocator();
    bool statusLine();
    bool groupMembers();
};

bool MinimapRenderer::drawStaticLayers(const FrameTags& tags, FrameKey& key,
                                       const MinimapTransform& t)
{
    Surfaces& s = *m_surfaces;
    s.drawnKnown = {false, false}; // the layer under both buffers changes
    std::memcpy(s.layer.bits(), s.obstacles.constBits(), std::size_t(s.obstacles.sizeInBytes()));
    Canvas canvas(s.layer, m_size, &s.texts);
    canvas.setDirectAlways(true);
    FrameDraw layer{*this,
                    tags,
                    key,
                    key.switches,
                    t,
                    canvas,
                    fonts(),
                    double(m_size.width()),
                    double(m_size.height()),
                    key.mainHeight};
    layer.layerPass = true;
    using Layer = bool (FrameDraw::*)();
    static constexpr Layer kStatic[] = {&FrameDraw::edges, &FrameDraw::cbs, &FrameDraw::cbsModules,
                                        &FrameDraw::basePoints, &FrameDraw::mapCaption};
    for (const Layer l : kStatic)
        if (!(layer.*l)())
            return false;
    return true;
}

bool MinimapRenderer::drawFrame(const FrameTags& tags, FrameKey& key, quint32 now)
{
    const MinimapTransform t(QSizeF(m_size), tags[FrameTag::MAPW], tags[FrameTag::MAPH]);
    const bool layerDue = elapsedTicks(now, m_layerRebuildTime) > kLayerLifetime;
    readBoosterCaptions(tags);
    if (!refreshLayer(tags, key, t, now, layerDue))
        return false;

    // The layer is the bottom of the picture; copying it covers every pixel the
    // clearing of the back buffer would.
    Surfaces& s = *m_surfaces;
    QImage& back = s.back[std::size_t(s.current)];
    restoreLayer(back, std::size_t(s.current));
    {
        Canvas canvas(back, m_size, &s.texts, &s.drawn[std::size_t(s.current)]);
        FrameDraw frame{*this,
                        tags,
                        key,
                        key.switches,
                        t,
                        canvas,
                        fonts(),
                        double(m_size.width()),
                        double(m_size.height()),
                        key.mainHeight};
        // The picture's legend, from the bottom up.
        using Layer = bool (FrameDraw::*)();
        static constexpr Layer kLayers[] = {
            &FrameDraw::edges,
            &FrameDraw::cbs,
            &FrameDraw::cbsModules,
            &FrameDraw::basePoints,
            &FrameDraw::heroValues,
            &FrameDraw::mapCaption,
            &FrameDraw::sessionLines,
            &FrameDraw::counterBlock,
            &FrameDraw::botAction,
            &FrameDraw::npcs,
            &FrameDraw::targetPanel,
            &FrameDraw::boxes,
            &FrameDraw::heroCross,
            &FrameDraw::heroPath,
            &FrameDraw::bootyAndPalladium,
            &FrameDraw::plutusGenerators,
            &FrameDraw::ships,
            &FrameDraw::gates,
            &FrameDraw::questProgress,
            &FrameDraw::minesAndRelays,
            &FrameDraw::destinationTargetLocator,
            &FrameDraw::statusLine,
            &FrameDraw::groupMembers,
        };
        for (const Layer layer : kLayers) {
            if (!(frame.*layer)())
                return false;
        }
    }
    showPicture();
    return true;
}

// The background picture: the map's, read again when the layer is due, or black.
// True when what it holds changed.
bool MinimapRenderer::loadBackground(const QString& map, const ViewSwitches& sw, bool layerDue)
{
    Surfaces& s = *m_surfaces;
    if (!ViewSwitches::on(sw.background)) {
        if (s.mapEmpty)
            return false;
        s.map.fill(Qt::black);
        s.mapEmpty = true;
        s.mapShows.clear();
        return true;
    }
    return layerDue && loadMapPicture(map);
}

void MinimapRenderer::readBoosterCaptions(const FrameTags& tags)
{
    forEachItem(tags[FrameTag::BOOSTERS], u"NAME", [&](QStringView item) {
        static const char16_t* const kNames[] = {u"DAMAGE",        u"SHIELD",
                                                 u"HITPOINTS",     u"ABILITY_COOLDOWN_TIME",
                                                 u"HONOUR_POINTS", u"EXPERIENCE_POINTS"};
        const auto f = readItem<3>(boosterFields(), item);
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (f[0] == QStringView(kNames[i]))
                m_labels.boosters[i] =
                    f[2].toString() + QStringLiteral("% (") + f[1].toString() + u')';
        }
    });
}

// The layer cache (map picture, barriers and the static layers): looked at again
// when due, built again only when something it is made of changed. A layer built
// again the same would change no pixel: it is kept, and nothing is repainted.
bool MinimapRenderer::refreshLayer(const FrameTags& tags, FrameKey& key, const MinimapTransform& t,
                                   quint32 now, bool layerDue)
{
    const ViewSwitches& sw = key.switches;
    Surfaces& s = *m_surfaces;
    bool obstaclesChanged = false;
    if (layerDue || !m_layerValid) {
        // The map picture and the barriers, kept for their lifetime: looked at
        // again when due, drawn again only when they changed.
        const QString map = tags[FrameTag::MAP].toString();
        const bool pictureChanged = loadBackground(map, sw, layerDue);
        const bool same = m_layerValid && !pictureChanged && layerBuiltFrom(tags, key) &&
                          tags[FrameTag::MAPW] == QStringView(m_layerMapW) &&
                          tags[FrameTag::MAPH] == QStringView(m_layerMapH);
        if (!same) {
            if (!rebuildLayer(tags, t)) {
                m_layerValid = false;
                return false;
            }
            obstaclesChanged = true;
            m_layerMap = map;
            m_layerBarriers = tags[FrameTag::BARRIERS_LIST].toString();
            m_layerBackground = ViewSwitches::on(sw.background);
            m_layerMapW = tags[FrameTag::MAPW].toString();
            m_layerMapH = tags[FrameTag::MAPH].toString();
        }
        m_layerRebuildTime = now;
        m_layerValid = true;
        m_layerPictureTime = mapPictureTime(map);
        // Whether a rebuild now would draw the same: the picture was read for it,
        // or no picture is shown.
        m_layerComplete = layerDue || !ViewSwitches::on(sw.background);
    }
    // The static layers follow their values at once, over the kept obstacles.
    const bool caption = ViewSwitches::on(sw.showMap);
    if (obstaclesChanged || !s.statics.same(tags, caption, key.mainHeight)) {
        s.statics.valid = false;
        if (!drawStaticLayers(tags, key, t))
            return false;
        s.statics.take(tags, caption, key.mainHeight);
    }
    return true;
}

// The finished picture goes out in one piece; the next frame is drawn into the
// other buffer. A zones snapshot asked for takes this picture.
void MinimapRenderer::showPicture()
{
    Surfaces& s = *m_surfaces;
    m_change = changeSinceShown(std::size_t(s.current));
    m_picture = s.back[std::size_t(s.current)];
    s.current ^= 1;
    if (pictureReady)
        pictureReady(m_picture);
    if (m_zonesCopyPending) {
        if (zonesEditor)
            zonesEditor->zonesSnapshot(m_picture);
        m_zonesCopyPending = false;
    }
}

// Edges: magenta dots.
bool MinimapRenderer::FrameDraw::edges()
{
    if (!layerPass)
        return true;
    if (!eachItem(tags[FrameTag::EDGES_LIST], u"X", [&](QStringView item) {
            const auto f = readItem<2>(xyFields(), item);
            const std::optional<Point> p = toPoint(t, f[0], f[1]);
            if (!p)
                return false;
            c.drawDot(p->x, p->y, kMagenta);
            return true;
        }))
        return false;
    return true;
}

// The CBS: its kind and diplomacy give its mark and colour.
bool MinimapRenderer::FrameDraw::cbs()
{
    if (!layerPass)
        return true;
    const std::optional<double> cbsX = parseNumber(tags[FrameTag::CBS_X]);
    const std::optional<double> cbsY = cbsX ? parseNumber(tags[FrameTag::CBS_Y]) : std::nullopt;
    if (!cbsY)
        return false;
    const QStringView cbsD = tags[FrameTag::CBS_D];
    if (cbsD == u"Company")
        diplomacy = 0x00C0FFFF;
    else if (cbsD == u"Clan")
        diplomacy = kGreen;
    else if (cbsD == u"War")
        diplomacy = kRed;
    if (*cbsX > 0 && *cbsY > 0) {
        const std::optional<Point> p = toPoint(t, tags[FrameTag::CBS_X], tags[FrameTag::CBS_Y]);
        if (!p)
            return false;
        const QStringView type = tags[FrameTag::CBSTYPE];
        if (type == u"cbs-construction" || type == u"asteroid") {
            cbsColour = kDarkGrey;
            c.circle(p->x, p->y, 13, kDarkGrey, true);
        } else if (diplomacy) {
            cbsColour = *diplomacy;
            c.circle(p->x, p->y, 2, *diplomacy, true);
        } else {
            cbsColour = kGrey;
            c.circle(p->x, p->y, 2, kGrey, false);
        }
    }
    return true;
}

// CBS modules, in the colour of their CBS.
bool MinimapRenderer::FrameDraw::cbsModules()
{
    if (!layerPass)
        return true;
    const int moduleRadius = hm >= 800 ? 3 : (hm <= 433 ? 1 : 2);
    if (!eachItem(tags[FrameTag::CBS_MODULES], u"<X>", [&](QStringView item) {
            const auto f = readItem<2>(xyFields(), item);
            const std::optional<Point> p = toPoint(t, f[0], f[1]);
            if (!p)
                return false;
            if (diplomacy)
                c.circle(p->x, p->y, moduleRadius, *diplomacy, true);
            else
                c.circle(p->x, p->y, moduleRadius, cbsColour, false);
            return true;
        }))
        return false;
    return true;
}

// Base points: company zones and turrets.
bool MinimapRenderer::FrameDraw::basePoints()
{
    if (!layerPass)
        return true;
    const QStringView comp = tags[FrameTag::COMP];
    quint32 zone = 0x00404000;
    quint32 point = kBlack;
    if (comp == u"EIC") {
        point = 0x00D28A1E;
    } else if (comp == u"VRU") {
        zone = 0x00042D06;
        point = 0x00008000;
    } else if (comp == u"MMO") {
        zone = 0x00000040;
        point = 0x000000C0;
    }
    if (!eachItem(tags[FrameTag::BASEPOINTS_LIST], u"TYPE", [&](QStringView item) {
            const auto f = readItem<3>(typeXyFields(), item);
            if (textContains(f[0], u"company")) {
                const std::optional<double> x = coordinate(f[1]);
                const std::optional<double> y = x ? coordinate(f[2]) : std::nullopt;
                const std::optional<float> x1 = y ? t.x(*x - 1750) : std::nullopt;
                const std::optional<float> y1 = x1 ? t.y(*y - 1750) : std::nullopt;
                const std::optional<float> x2 = y1 ? t.x(*x + 1750) : std::nullopt;
                const std::optional<float> y2 = x2 ? t.y(*y + 1750) : std::nullopt;
                if (!y2)
                    return false;
                c.ellipse(px(*x1), px(*y1), px(*x2), px(*y2), zone, true);
            }
            if (textContains(f[0], u"turret")) {
                const std::optional<Point> p = toPoint(t, f[1], f[2]);
                if (!p)
                    return false;
                c.thickPoint(p->x, p->y, 4, point);
            }
            return true;
        }))
        return false;
    return true;
}

// Hero and destination values, clamped to the map while the hero has a destination.
bool MinimapRenderer::FrameDraw::heroValues()
{
    heroX = {tags[FrameTag::HERO_X], {}};
    heroY = {tags[FrameTag::HERO_Y], {}};
    destX = {tags[FrameTag::HERO_DX], {}};
    destY = {tags[FrameTag::HERO_DY], {}};
    hasDestination = !destX.text.isEmpty() && !destY.text.isEmpty();
    if (hasDestination) {
        const std::optional<double> mapw = parseNumber(tags[FrameTag::MAPW]);
        const std::optional<double> maph = parseNumber(tags[FrameTag::MAPH]);
        if (!mapw || !maph)
            return false;
        const auto clamp = [&](Value& v, double most, double negative) {
            if (v.text.isEmpty())
                return true;
            const std::optional<double> n = parseNumber(v.text);
            if (!n)
                return false;
            v.number = *n > most ? most : (*n < 0 ? negative : *n);
            return true;
        };
        if (!clamp(heroX, *mapw, 0) || !clamp(destX, *mapw, -1) || !clamp(heroY, *maph, 0) ||
            !clamp(destY, *maph, -1))
            return false;
    }
    return true;
}

// The stored map name is rewritten before the caption shows it.
bool MinimapRenderer::FrameDraw::mapCaption()
{
    const QStringView received = tags[FrameTag::MAP];
    mapName = normaliseMapName(received.toString());
    if (!layerPass) {
        r.m_status.MAP = normaliseMapName(r.m_status.MAP);
        r.m_lastNormalisedMap = true;
        return true;
    }
    if (ViewSwitches::on(sw.showMap)) {
        c.setFont(font.tahoma50);
        const double d = received.size() > 4 ? 55 : 50;
        c.drawText(px(W / 2 - d), px(H / 2 - 65), mapName, kGrey);
    }
    return true;
}

// Diminishing rewards, runtime and refresh time.
bool MinimapRenderer::FrameDraw::sessionLines()
{
    c.setFont(font.reference9);
    if (ViewSwitches::on(sw.diminishingReturns))
        c.drawText(
            px(W / 2 - 90), px(H / 2 + 75),
            inLanguage(u"Diminishing rewards: %1").arg(tags[FrameTag::DREWARDS].toString() + u'%'),
            kGrey);
    if (ViewSwitches::on(sw.runTime))
        c.drawText(px(W / 2 - 65), px(H / 2 + 25),
                   inLanguage(u"Runtime: %1").arg(key.figures.runtime), kGrey);
    if (ViewSwitches::on(sw.refreshTime)) {
        const QString reload = tags[FrameTag::RELOAD].toString();
        if (textContains(reload, u"MB"))
            c.drawText(
                px(W / 2 - 90), px(H / 2 + 50),
                inLanguage(u"Refresh: %1").arg(reload + u'/' + tags[FrameTag::RAM].toString()),
                kGrey);
        else
            c.drawText(px(W / 2 - 60), px(H / 2 + 50),
                       inLanguage(u"Refresh: %1").arg(inLanguage(u"%1 mins").arg(reload)), kGrey);
    }
    return true;
}

// The counter block.
bool MinimapRenderer::FrameDraw::counterBlock()
{
    QString counters;
    const auto addLine = [&](const QString& line) { counters += line + QStringLiteral("\n\n"); };
    if (ViewSwitches::on(sw.showUridiumPH))
        addLine(inLanguage(u"Uridium: %1")
                    .arg(key.figures.uridiumPerHour + QStringLiteral("/h (") +
                         formatNumberPattern(key.figures.uridium) + u')'));
    if (ViewSwitches::on(sw.deaths))
        addLine(inLanguage(u"Deaths: %1").arg(key.figures.reviveCounter));
    if (ViewSwitches::on(sw.showSpeed))
        addLine(inLanguage(u"Speed: %1").arg(tags[FrameTag::SPEED].toString()));
    if (ViewSwitches::on(sw.cargo))
        addLine(inLanguage(u"Cargo:") + tags[FrameTag::CARGO].toString() + u'/' +
                tags[FrameTag::MAXCARGO].toString());
    if (ViewSwitches::on(sw.refreshCounter))
        addLine(inLanguage(u"Refresh counter:") + key.figures.refreshCounter);
    if (ViewSwitches::on(sw.upgradedLasers))
        addLine(inLanguage(u"Upgraded Laser:") +
                formatNumberPattern(tags[FrameTag::UPGRADED_LASERS]));
    c.setFont(font.reference9);
    c.drawText(65, px(H / 4) + 5, counters, kGrey);
    return true;
}

// The bot action line.
bool MinimapRenderer::FrameDraw::botAction()
{
    c.setFont(font.tahoma10);
    if (ViewSwitches::on(sw.idle))
        c.drawText(px(W / 2 - 80), px(H - 20),
                   inLanguage(u"Bot Action:") + tags[FrameTag::ACTION].toString(), kGrey);
    return true;
}

// NPCs, with their names when asked for.
bool MinimapRenderer::FrameDraw::npcs()
{
    if (tags[FrameTag::NPC_LIST].size() > 5) {
        if (!eachItem(tags[FrameTag::NPC_LIST], u"TYPE", [&](QStringView item) {
                const auto f = readItem<3>(typeXyFields(), item);
                const std::optional<Point> p = toPoint(t, f[1], f[2]);
                if (!p)
                    return false;
                c.drawNpcMarker(p->x, p->y, kNpc);
                if (sw.npcNames)
                    c.drawLabel(p->x, p->y, f[0].toString(), kNpc, font.tahoma7);
                ++npcCount;
                return true;
            }))
            return false;
    }
    if (!r.m_statusSeen) {
        r.m_statusSeen = true;
        if (r.statusSeenChanged)
            r.statusSeenChanged();
    }
    return true;
}

// The target panel: name, hitpoint and shield bars.
bool MinimapRenderer::FrameDraw::targetPanel()
{
    const QStringView targetName = tags[FrameTag::TARGET_NAME];
    if (sw.targetInfo && !targetName.isEmpty()) {
        if (r.zonesEditor)
            key.editorShown = r.zonesEditor->editorShown();
        if (!key.editorShown.value_or(false)) {
            const int left = px(W - 250 - 10);
            const int top = px(H - 50);
            const QStringView hp = tags[FrameTag::TARGET_HP];
            const QStringView hpMax = tags[FrameTag::TARGET_HPMAX];
            const QStringView shd = tags[FrameTag::TARGET_SHD];
            const QStringView shdMax = tags[FrameTag::TARGET_SHDMAX];
            const QString hpText =
                formatNumberPattern(hp) + QStringLiteral(" / ") + formatNumberPattern(hpMax);
            const QString shdText =
                formatNumberPattern(shd) + QStringLiteral(" / ") + formatNumberPattern(shdMax);
            const auto whole = [](QStringView v) {
                return v == u"0" ? std::optional<qint32>(1) : parseWhole(v);
            };
            const std::optional<qint32> nHp = whole(hp), nHpMax = whole(hpMax);
            const std::optional<qint32> nShd = whole(shd), nShdMax = whole(shdMax);
            if (!nHp || !nHpMax || !nShd || !nShdMax || *nHpMax == 0 || *nShdMax == 0)
                return false;
            const double hpPercent = std::round(double(*nHp) / *nHpMax * 100);
            const double shdPercent = std::round(double(*nShd) / *nShdMax * 100);
            const int hpLength = px(250 * hpPercent / 100);
            const int shdLength = px(250 * shdPercent / 100);
            c.setFont(font.tahoma11);
            c.drawText(left, top - 20, targetName.toString(), kTargetName);
            c.fillCorners(left, top, left + 250, top + 17, kHpBack);
            c.fillCorners(left, top, left + hpLength, top + 17, kHpFill);
            c.drawText(left + 10, top, hpText, kWhite);
            c.fillCorners(left, top + 21, left + 250, top + 38, kShdBack);
            c.fillCorners(left, top + 21, left + shdLength, top + 38, kShdFill);
            c.drawText(left + 10, top + 21, shdText, kShdFigures);
            c.setFont(font.tahoma8);
        }
    }
    return true;
}

// Boxes and remembered boxes.
bool MinimapRenderer::FrameDraw::boxes()
{
    if (ViewSwitches::on(sw.showCollectables)) {
        quint32 colour = kBlack;
        if (!eachItem(tags[FrameTag::BOXES_LIST], u"TYPE", [&](QStringView item) {
                const auto f = readItem<4>(boxFields(), item);
                const std::optional<Point> p = toPoint(t, f[2], f[3]);
                if (!p)
                    return false;
                if (f[0] == u"normal")
                    colour = kYellow;
                else if (f[0] == u"special")
                    colour = kMagenta;
                else if (f[0] == u"craft_resource")
                    colour = 0x00FFFF80;
                c.drawDot(p->x, p->y, colour);
                dotsDrawn = true;
                if (sw.boxNames)
                    c.drawLabel(p->x, p->y, boxCaption(f[1]), kWhite, font.tahoma6);
                return true;
            }))
            return false;
        if (!eachItem(tags[FrameTag::MEMORIZED_BOXES], u"TYPE", [&](QStringView item) {
                const auto f = readItem<3>(typeXyFields(), item);
                const std::optional<Point> p = toPoint(t, f[1], f[2]);
                if (!p)
                    return false;
                c.drawDot(p->x, p->y, 0x00348CED);
                dotsDrawn = true;
                if (sw.boxNames)
                    c.drawLabel(p->x, p->y, f[0].toString(), kWhite, font.tahoma6);
                return true;
            }))
            return false;
    }
    return true;
}

// The hero cross.
bool MinimapRenderer::FrameDraw::heroCross()
{
    const std::optional<float> hx = toX(heroX);
    const std::optional<float> hy = hx ? toY(heroY) : std::nullopt;
    if (!hy)
        return false;
    heroPx = px(*hx);
    heroPy = px(*hy);
    c.line(heroPx, 0, heroPx, px(H), kDarkGrey);
    c.line(0, heroPy, px(W), heroPy, kDarkGrey);
    return true;
}

// The path. When the list's first item is a point the route starts there, otherwise at the corner.
bool MinimapRenderer::FrameDraw::heroPath()
{
    const QStringView path = tags[FrameTag::PATH];
    const qsizetype firstBar = path.indexOf(u'|');
    bool fromFirstPoint = containsText(firstBar < 0 ? path : path.first(firstBar), u"<X>");
    int lastX = 0;
    int lastY = 0;
    if (!eachItem(path, u"<X>", [&](QStringView item) {
            const auto f = readItem<2>(xyFields(), item);
            const std::optional<Point> p = toPoint(t, f[0], f[1]);
            if (!p)
                return false;
            const int x = px(p->x);
            const int y = px(p->y);
            if (fromFirstPoint) {
                lastX = x;
                lastY = y;
                fromFirstPoint = false;
            }
            c.line(lastX, lastY, x, y, kPath);
            lastX = x;
            lastY = y;
            return true;
        }))
        return false;
    return true;
}

// Booty and palladium.
bool MinimapRenderer::FrameDraw::bootyAndPalladium()
{
    if (ViewSwitches::on(sw.showCollectables)) {
        if (!eachItem(tags[FrameTag::BOOTY_LIST], u"TYPE", [&](QStringView item) {
                const auto f = readItem<3>(bootyFields(), item);
                const std::optional<Point> p = toPoint(t, f[0], f[1]);
                if (!p)
                    return false;
                c.drawDot(p->x, p->y, kGreen);
                dotsDrawn = true;
                if (sw.bootyNames)
                    c.drawLabel(p->x, p->y, f[2].toString(), kWhite, font.tahoma6);
                return true;
            }))
            return false;
        if (!eachItem(tags[FrameTag::PALLADIUM_LIST], u"TYPE", [&](QStringView item) {
                const auto f = readItem<2>(xyFields(), item);
                const std::optional<Point> p = toPoint(t, f[0], f[1]);
                if (!p)
                    return false;
                c.drawDot(p->x, p->y, 0x00FDE8D0);
                dotsDrawn = true;
                return true;
            }))
            return false;
    }
    return true;
}

// Plutus generators.
bool MinimapRenderer::FrameDraw::plutusGenerators()
{
    if (!eachItem(tags[FrameTag::PLUTUS_GENERATORS], u"TYPE", [&](QStringView item) {
            const auto f = readItem<3>(typeXyFields(), item);
            const std::optional<double> x = coordinate(f[1]);
            const std::optional<double> y = x ? coordinate(f[2]) : std::nullopt;
            const std::optional<float> x1 = y ? t.x(*x - 325) : std::nullopt;
            const std::optional<float> y1 = x1 ? t.y(*y - 325) : std::nullopt;
            const std::optional<float> x2 = y1 ? t.x(*x + 325) : std::nullopt;
            const std::optional<float> y2 = x2 ? t.y(*y + 325) : std::nullopt;
            if (!y2)
                return false;
            const quint32 colour = f[0] == u"plutus-generator-green" ? 0x00004000 : 0x00000040;
            c.ellipse(px(*x1), px(*y1), px(*x2), px(*y2), colour, !dotsDrawn);
            return true;
        }))
        return false;
    return true;
}

// Ships.
bool MinimapRenderer::FrameDraw::ships()
{
    if (!eachItem(tags[FrameTag::SHIPS_LIST], u"TYPE", [&](QStringView item) {
            const auto f = readItem<4>(shipFields(), item);
            const std::optional<Point> p = toPoint(t, f[2], f[3]);
            if (!p)
                return false;
            if (f[1] == u"Pet") {
                c.drawShipCore(p->x, p->y, 0x00800080, false);
                return true;
            }
            const QStringView type = f[0];
            if (type == u"friend") {
                c.drawShipCore(p->x, p->y, 0x00D28A1E, false);
            } else if (type == u"clan_pna") {
                c.drawShipRing(p->x, p->y, kYellow);
                c.drawShipCore(p->x, p->y, kShipCore, false);
            } else if (type == u"clan_mate") {
                c.drawShipRing(p->x, p->y, kGreen);
                c.drawShipCore(p->x, p->y, kShipCore, false);
            } else if (type == u"enemy" || type == u"clan_war") {
                c.drawShipRing(p->x, p->y, kRed);
                c.drawShipCore(p->x + 1, p->y + 1, kShipCore, true);
            }
            if (sw.shipType)
                c.drawLabel(p->x, p->y, f[1].toString(), kWhite, font.tahoma7);
            return true;
        }))
        return false;
    return true;
}

// Gates.
bool MinimapRenderer::FrameDraw::gates()
{
    const int gateRadius = hm <= 500 ? 6 : 7;
    if (!eachItem(tags[FrameTag::GATES_LIST], u"TYPE", [&](QStringView item) {
            const auto f = readItem<3>(typeXyFields(), item);
            const std::optional<qint32> type = parseWhole(f[0]);
            const std::optional<Point> p = type ? toPoint(t, f[1], f[2]) : std::nullopt;
            if (!p)
                return false;
            if (*type == 1)
                c.circle(p->x, p->y, gateRadius, kWhite, false);
            else if (*type > 1)
                c.circle(p->x, p->y, gateRadius, 0x000A852C, false);
            return true;
        }))
        return false;
    return true;
}

// Quest progress, once per request.
bool MinimapRenderer::FrameDraw::questProgress()
{
    if (r.m_questsInfoRequested) {
        r.m_questsInfoRequested = false;
        const QuestsInfo quests = parseQuestsInfo(tags[FrameTag::QUESTSINFO]);
        if (r.questTree)
            r.questTree->rebuildQuestTree(questTreeNodes(quests));
        if (!quests.ok)
            return false;
    }
    return true;
}

// Mines and relays.
bool MinimapRenderer::FrameDraw::minesAndRelays()
{
    if (!eachItem(tags[FrameTag::MINES], u"<X>", [&](QStringView item) {
            const auto f = readItem<2>(xyFields(), item);
            const std::optional<Point> p = toPoint(t, f[0], f[1]);
            if (!p)
                return false;
            c.drawMineMarker(p->x, p->y, kWhite);
            return true;
        }))
        return false;
    if (!eachItem(tags[FrameTag::RELAYS], u"<X>", [&](QStringView item) {
            const auto f = readItem<2>(xyFields(), item);
            const std::optional<Point> p = toPoint(t, f[0], f[1]);
            if (!p)
                return false;
            c.circle(p->x, p->y, 2, kButtonFace, true);
            return true;
        }))
        return false;
    return true;
}

// Destination, target and locator.
bool MinimapRenderer::FrameDraw::destinationTargetLocator()
{
    if (hasDestination) {
        const std::optional<float> dx = toX(destX);
        const std::optional<float> dy = dx ? toY(destY) : std::nullopt;
        if (!dy)
            return false;
        c.line(heroPx, heroPy, px(*dx), px(*dy), kWhite);
    }
    const std::optional<Point> target =
        toPoint(t, tags[FrameTag::TARGET_X], tags[FrameTag::TARGET_Y]);
    if (!target)
        return false;
    if (target->x >= 0 && target->y >= 0) {
        c.drawNpcMarker(target->x, target->y, kTargetMarker);
        c.line(heroPx, heroPy, px(target->x + 1.0), px(target->y + 2.0), kRed);
    }
    {
        const auto f = readItem<2>(xyFields(), tags[FrameTag::LOCATOR]);
        if (f[0] != u"-1" && f[1] != u"-1") {
            const std::optional<Point> p = toPoint(t, f[0], f[1]);
            if (!p)
                return false;
            c.circle(p->x, p->y, hm >= 800 ? 30 : 20, kGreen, false);
        }
    }
    return true;
}

// Status line, labels and sub-action.
bool MinimapRenderer::FrameDraw::statusLine()
{
    QString status = QStringLiteral("CFG:") + tags[FrameTag::CFG].toString() + u' ';
    if (isGateMap(mapName))
        status += inLanguage(u"NPCs remaining:") + QString::number(npcCount);
    if (tags[FrameTag::EMERGENCYQUEST] == u"1")
        status += QStringLiteral(" Urgent Quest Available ");
    if (mapName == u"EBL")
        status +=
            QStringLiteral(" | Wave:") + tags[FrameTag::WAVE].toString() + u'/' + key.suicideWave;
    r.m_labels.fps = QStringLiteral("FPS:") + tags[FrameTag::FPS].toString();
    r.m_labels.ram = QStringLiteral("RAM:") + tags[FrameTag::RAM].toString();
    r.m_labels.ping = QStringLiteral("MS:") + tags[FrameTag::PING].toString();
    c.setFont(font.tahoma10);
    c.drawText(1, 1, status, kGrey);
    r.m_statusLine = status;
    const QStringView subAction = tags[FrameTag::SUBACTION];
    c.drawText(2, 29, subAction.toString(),
               textContains(subAction, u"Quest goal:") ? kYellow : kGrey);
    c.setFont(font.tahoma8);
    return true;
}

// Group members.
bool MinimapRenderer::FrameDraw::groupMembers()
{
    const std::optional<qint32> members = parseWhole(tags[FrameTag::GROUP_MEMBERS]);
    if (!members)
        return false;
    if (*members >= 1 && *members <= 10)
        c.drawText(px(W) - 110, 31, inLanguage(u"Group members:") + QString::number(*members),
                   0x00E0E0E0);
    return true;
}

} // namespace velto

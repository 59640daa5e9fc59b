/*
 * Turns drags on the minimap picture into game-unit rectangles and keeps them as list text, one
 * avoided and one preferred, stored in one file per map. create picks the map and loads its texts,
 * addDrag appends to them, and save writes them back under the map that create last took. The
 * texts stay plain strings throughout; readZoneItems is the separate step that turns one into
 * numbers.
 */
#include "zones.h"

#include "text/files.h"
#include "text/text.h"
#include "transforms.h"

#include <QDir>
#include <QRegularExpression>
#include <cmath>

namespace velto {

using namespace Qt::StringLiterals;

QString zoneItem(const ZoneRect& z)
{
    return u"<X1>"_s + QString::number(z.x1) + u"</X1><Y1>"_s + QString::number(z.y1) +
           u"</Y1><X2>"_s + QString::number(z.x2) + u"</X2><Y2>"_s + QString::number(z.y2) +
           u"</Y2>"_s;
}

QList<ZoneRect> readZoneItems(QStringView listText)
{
    QList<ZoneRect> out;
    for (QStringView piece : listText.split(u'|')) {
        // addDrag ends every item with "|", so the last piece of such a list is empty and is
        // passed over here.
        if (!piece.contains(u'<'))
            continue;
        qint64 v[4];
        bool ok = true;
        const char16_t* tags[] = {u"X1", u"Y1", u"X2", u"Y2"};
        for (int i = 0; i < 4 && ok; ++i)
            v[i] = tagValueView(piece, tags[i]).trimmed().toLongLong(&ok);
        // The loop stops at the first value that is no whole number and leaves the rest of v
        // unset, so such a piece must not be used.
        if (ok)
            out << ZoneRect{v[0], v[1], v[2], v[3]};
    }
    return out;
}

QString reduceLineBreaks(QStringView text)
{
    static const QRegularExpression runs(u"(\r\n)+"_s);
    return text.toString().replace(runs, u"\r\n"_s);
}

ZoneTexts parseZoneFile(QStringView fileText)
{
    return {tagValue(fileText, u"AVOIDED_ZONES"), tagValue(fileText, u"PREFERED_ZONES")};
}

QString zoneFileText(const ZoneTexts& texts)
{
    return u"<AVOIDED_ZONES>\r\n"_s + reduceLineBreaks(texts.avoided) +
           u"\r\n</AVOIDED_ZONES>\r\n"_s + u"<PREFERED_ZONES>\r\n"_s +
           reduceLineBreaks(texts.preferred) + u"\r\n</PREFERED_ZONES>"_s;
}

QString zoneFilePath(const QString& dataFolder, const QString& map)
{
    if (!isPlainFileName(map))
        return {};
    return dataFolder + u"/Zones/"_s + map + u".ndb"_s;
}

void ZonesEditorState::create(const QString& map, const QString& dataFolder)
{
    if (map.isEmpty())
        return;
    // Taken even when the name is no plain file name: the texts are then empty and save returns
    // false.
    m_map = map;
    const QString file = zoneFilePath(dataFolder, map);
    m_texts = file.isEmpty() ? ZoneTexts() : parseZoneFile(readTextFile(file));
}

void ZonesEditorState::addDrag(bool preferred, QRectF pixels, QSizeF pictureSize, QStringView mapw,
                               QStringView maph)
{
    // On a 300 by 200 picture, a drag from (50, 80) to (-10, 20) becomes x 0 to 50 and y 20 to 80.
    const QRectF area = pixels.normalized().intersected(QRectF(QPointF(0, 0), pictureSize));
    if (area.width() <= 0 || area.height() <= 0)
        return;
    ZoneRect z;
    if (mapw.size() > 1) {
        const auto game = [](std::optional<double> v) {
            return v ? qint64(std::floor(*v)) : qint64(0);
        };
        z.x1 = game(minimapToGameX(area.left(), mapw, pictureSize.width()));
        z.y1 = game(minimapToGameY(area.top(), maph, pictureSize.height()));
        z.x2 = game(minimapToGameX(area.right(), mapw, pictureSize.width()));
        z.y2 = game(minimapToGameY(area.bottom(), maph, pictureSize.height()));
    }
    QString& list = preferred ? m_texts.preferred : m_texts.avoided;
    list += u"\r\n"_s + zoneItem(z) + u'|';
}

// The map stays, so a save after this writes two empty lists to its file.
void ZonesEditorState::reset()
{
    m_texts = {};
}

bool ZonesEditorState::save(const QString& dataFolder) const
{
    const QString file = zoneFilePath(dataFolder, m_map);
    if (file.isEmpty())
        return false;
    QDir().mkpath(dataFolder + u"/Zones"_s);
    // A zone file is a file of the zones folder, never a way out of it.
    if (!isFileInFolder(dataFolder + u"/Zones"_s, m_map + u".ndb"_s))
        return false;
    return writeTextFile(file, zoneFileText(m_texts));
}

} // namespace velto

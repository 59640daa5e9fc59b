#pragma once
// Preferred and avoided zones of a map: the zone file "Zones/<map>.ndb" that the
// engine reads, and the editor's state, kept apart from any window.

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

namespace velto {

// A rectangle in game units, X1 <= X2 and Y1 <= Y2.
struct ZoneRect {
    qint64 x1 = 0;
    qint64 y1 = 0;
    qint64 x2 = 0;
    qint64 y2 = 0;
    bool operator==(const ZoneRect&) const = default;
};

// "<X1>x1</X1><Y1>y1</Y1><X2>x2</X2><Y2>y2</Y2>"
QString zoneItem(const ZoneRect& zone);
// The zones of a list text: its pieces between "|" that hold "<" and four
// numbers; anything else is passed over.
QList<ZoneRect> readZoneItems(QStringView listText);
// Every run of CR LF pairs becomes one, so blank lines never pile up.
QString reduceLineBreaks(QStringView text);

struct ZoneTexts {
    QString avoided;
    QString preferred;
    bool operator==(const ZoneTexts&) const = default;
};
ZoneTexts parseZoneFile(QStringView fileText);
// The file's text, line breaks reduced.
QString zoneFileText(const ZoneTexts& texts);
// "Zones/<map>.ndb" in the data folder; empty for a map that is no plain file name.
QString zoneFilePath(const QString& dataFolder, const QString& map);

// What the zones editor holds for the run: the map its texts belong to and the
// two list texts.
class ZonesEditorState {
public:
    // The editor is (re)created: with a map, that map's file is read (missing or
    // unreadable: no zones); without one, everything stays as it was.
    void create(const QString& map, const QString& dataFolder);
    // A drag over the picture (pixels, any corner order) on a minimap of this size
    // becomes a zone of the kind. Outside the picture it is clipped; a drag with
    // no area adds nothing. Without a map size all four values are 0.
    void addDrag(bool preferred, QRectF pixels, QSizeF pictureSize, QStringView mapw,
                 QStringView maph);
    void reset();
    // Writes the zone file of the editor's map; false when there is none or the
    // write fails.
    bool save(const QString& dataFolder) const;

    QString map() const { return m_map; }
    const ZoneTexts& texts() const { return m_texts; }
    void setTexts(const ZoneTexts& texts) { m_texts = texts; }

private:
    QString m_map;
    ZoneTexts m_texts;
};

} // namespace velto

// Zones: the file format, the editor's state, drags to game units, and the
// editor window over a real temporary data folder.
#include "minimap/ui/zoneseditor.h"
#include "minimap/zones.h"
#include "text/files.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

// Qt Test runs these private slots as tests and feeds a slot the rows of its _data namesake. Each
// test builds its own state, and those that touch files their own temporary folder, so no test
// relies on another having run.
class TstZones : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dragToGameUnits_data();
    void dragToGameUnits();
    void fileRoundTrip();
    void badZoneFiles_data();
    void badZoneFiles();
    void editorWindow();
};

void TstZones::dragToGameUnits_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QRectF>("drag"); // as the pointer went: any corner first
    QTest::addColumn<QString>("mapw");
    QTest::addColumn<QString>("maph");
    QTest::addColumn<QString>("item"); // empty: no zone

    // The map is 21000 by 13100 units, so on a 500x300 picture x is scaled by 42 and y by about
    // 43.67. Corner (10, 20) gives 420 and 873.3, corner (60, 70) gives 2520 and 3056.7. The
    // fraction is cut off, not rounded, hence 3056.
    const QString z = u"<X1>420</X1><Y1>873</Y1><X2>2520</X2><Y2>3056</Y2>"_s;
    QTest::newRow("500x300") << QSizeF(500, 300) << QRectF(QPointF(10, 20), QPointF(60, 70))
                             << "21000"
                             << "13100" << z;
    QTest::newRow("right to left, bottom to top")
        << QSizeF(500, 300) << QRectF(QPointF(60, 70), QPointF(10, 20)) << "21000"
        << "13100" << z;
    // Picture and pointer positions are both doubled, so the zone must come out the same: 20 *
    // 21000 / 1000 is 420 again.
    QTest::newRow("1000x600") << QSizeF(1000, 600) << QRectF(QPointF(20, 40), QPointF(120, 140))
                              << "21000"
                              << "13100" << z;
    // The end (560, 400) lies outside the picture and is pulled back to (500, 300), the far corner
    // of the map. The start stays as it was: 480 * 42 is 20160, and 280 * 13100 / 300 is 12226
    // once cut off.
    QTest::newRow("clipped at the edge")
        << QSizeF(500, 300) << QRectF(QPointF(480, 280), QPointF(560, 400)) << "21000"
        << "13100" << u"<X1>20160</X1><Y1>12226</Y1><X2>21000</X2><Y2>13100</Y2>"_s;
    QTest::newRow("wholly outside")
        << QSizeF(500, 300) << QRectF(QPointF(600, 10), QPointF(700, 50)) << "21000"
        << "13100"
        << "";
    QTest::newRow("no drag") << QSizeF(500, 300) << QRectF(QPointF(30, 30), QPointF(30, 30))
                             << "21000"
                             << "13100"
                             << "";
    // Both a "0" and an empty text count as size zero. The state still stores a zone, with four
    // zeros; refusing such a drag is left to the window, as editorWindow checks.
    QTest::newRow("no map size") << QSizeF(500, 300) << QRectF(QPointF(10, 20), QPointF(60, 70))
                                 << "0"
                                 << "" << u"<X1>0</X1><Y1>0</Y1><X2>0</X2><Y2>0</Y2>"_s;
}

void TstZones::dragToGameUnits()
{
    QFETCH(QSizeF, picture);
    QFETCH(QRectF, drag);
    QFETCH(QString, mapw);
    QFETCH(QString, maph);
    QFETCH(QString, item);
    ZonesEditorState state;
    state.addDrag(false, drag, picture, mapw, maph);
    // A stored item is preceded by a line break and closed by a bar. A refused drag must leave the
    // list quite empty, without even the line break.
    QCOMPARE(state.texts().avoided, item.isEmpty() ? QString() : u"\r\n"_s + item + u'|');
    QVERIFY(state.texts().preferred.isEmpty());
}

void TstZones::fileRoundTrip()
{
    QTemporaryDir dir;
    ZonesEditorState state;
    // No zone file exists yet, so both lists start empty and the first save has to make the Zones
    // folder too.
    state.create(u"1-1"_s, dir.path());
    QVERIFY(state.texts().avoided.isEmpty());
    state.addDrag(false, QRectF(0, 0, 50, 50), QSizeF(500, 300), u"21000", u"13100");
    state.addDrag(false, QRectF(100, 100, 50, 50), QSizeF(500, 300), u"21000", u"13100");
    QVERIFY(state.save(dir.path()));
    const QString file = dir.filePath("Zones/1-1.ndb");
    // Splitting at CR LF checks the exact layout. The empty second entry is the line break that
    // precedes the first item, and the last empty entry shows that the file ends in CR LF.
    QCOMPARE(readTextFile(file).split(u"\r\n"_s),
             QStringList({"<AVOIDED_ZONES>", "", "<X1>0</X1><Y1>0</Y1><X2>2100</X2><Y2>2183</Y2>|",
                          "<X1>4200</X1><Y1>4366</Y1><X2>6300</X2><Y2>6550</Y2>|",
                          "</AVOIDED_ZONES>", "<PREFERED_ZONES>", "", "</PREFERED_ZONES>", ""}));

    // Several loads and saves in a row keep each zone once, with no blank lines piling up.
    for (int i = 0; i < 3; ++i) {
        ZonesEditorState again;
        again.create(u"1-1"_s, dir.path());
        QCOMPARE(readZoneItems(again.texts().avoided).size(), 2);
        // Each pass adds the same rectangle again and the count below expects three, so equal
        // zones are not merged. What must not happen is that loading and saving doubles the two
        // avoided ones.
        again.addDrag(true, QRectF(10, 10, 10, 10), QSizeF(500, 300), u"21000", u"13100");
        QVERIFY(again.save(dir.path()));
    }
    ZonesEditorState last;
    last.create(u"1-1"_s, dir.path());
    QCOMPARE(readZoneItems(last.texts().preferred).size(), 3);
    QVERIFY(!readTextFile(file).contains(u"\r\n\r\n\r\n"));

    // Reset then close: both lists empty. A map that is no plain name writes nothing.
    last.reset();
    QVERIFY(last.save(dir.path()));
    // An empty list comes back as two line breaks and not as an empty string, because the tags
    // stand on lines of their own. The item count is therefore checked separately.
    QCOMPARE(parseZoneFile(readTextFile(file)), (ZoneTexts{u"\r\n\r\n"_s, u"\r\n\r\n"_s}));
    QVERIFY(readZoneItems(parseZoneFile(readTextFile(file)).avoided).isEmpty());
    ZonesEditorState outside;
    outside.create(u"../1-1"_s, dir.path());
    outside.addDrag(true, QRectF(10, 10, 10, 10), QSizeF(500, 300), u"21000", u"13100");
    QVERIFY(!outside.save(dir.path()));
    // With the map name pasted into the path, Zones/../1-1.ndb would land here, one folder above
    // Zones.
    QVERIFY(!QFile::exists(dir.filePath("1-1.ndb")));

    // Creation without a map keeps the editor's map and texts.
    ZonesEditorState kept;
    kept.create(u"1-1"_s, dir.path());
    kept.addDrag(true, QRectF(10, 10, 10, 10), QSizeF(500, 300), u"21000", u"13100");
    kept.create(QString(), dir.path());
    QCOMPARE(kept.map(), u"1-1"_s);
    QCOMPARE(readZoneItems(kept.texts().preferred).size(), 1);
}

void TstZones::badZoneFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("zones");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("truncated") << QByteArray("<AVOIDED_ZONES>\r\n<X1>1</X1><Y1>2</Y1><X2>3</X2><Y")
                               << 0;
    // The length is given because the content starts with a zero byte, at which the plain
    // constructor would stop and yield an empty array.
    QTest::newRow("garbage") << QByteArray("\x00\xff<AVOIDED_ZONES>|<<<|</X1>|zz</AVOIDED_ZONES>",
                                           44)
                             << 0;
    // A bad item costs only itself: the one with a letter in X1 is dropped and its sound neighbour
    // still counts.
    QTest::newRow("letters for numbers")
        << QByteArray("<AVOIDED_ZONES>\r\n<X1>a</X1><Y1>2</Y1><X2>3</X2><Y2>4</Y2>|\r\n"
                      "<X1>1</X1><Y1>2</Y1><X2>3</X2><Y2>4</Y2>|\r\n</AVOIDED_ZONES>")
        << 1;
}

void TstZones::badZoneFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, zones);
    QTemporaryDir dir;
    // No editor has saved in this folder yet, so Zones has to be made by hand before the file can
    // be written.
    QDir().mkpath(dir.filePath("Zones"));
    QVERIFY(writeFileBytes(dir.filePath("Zones/2-2.ndb"), content));
    ZonesEditorState state;
    state.create(u"2-2"_s, dir.path());
    QCOMPARE(readZoneItems(state.texts().avoided).size(), zones);
    QVERIFY(readZoneItems(state.texts().preferred).isEmpty());
}

void TstZones::editorWindow()
{
    QTemporaryDir dir;
    QString map = u"5-1"_s, mapw = u"21000"_s;
    // The window asks for map and sizes through these callbacks. They capture the locals by
    // reference, so assigning to map or mapw further down acts like the game moving on.
    ZonesEditorEnv env{dir.path(), [&] { return map; }, [&] { return mapw; },
                       [] { return u"13100"_s; }, [] { return QSize(500, 300); }};
    ZonesEditor editor(env);
    QVERIFY(!editor.editorShown()); // asking creates it hidden, on an older map
    map = u"1-1"_s;
    editor.open();
    QCOMPARE(editor.state().map(), u"1-1"_s); // the map on screen when it opens
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.picture()->size(), QSize(500, 300));
    QWidget* picture = editor.picture();
    // The left button draws a preferred zone, the right one below an avoided zone. The numbers
    // match the first row of dragToGameUnits, so window and state must scale alike.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(picture, QPoint(60, 70));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(60, 70));
    QCOMPARE(editor.state().texts().preferred,
             u"\r\n<X1>420</X1><Y1>873</Y1><X2>2520</X2><Y2>3056</Y2>|"_s);
    // The stored zone is drawn where it was dragged, not a pixel up and left.
    const QImage drawn = picture->grab().toImage();
    QCOMPARE_NE(drawn.pixel(10, 20), qRgb(0, 0, 0));
    QCOMPARE_NE(drawn.pixel(60, 70), qRgb(0, 0, 0));
    QCOMPARE(drawn.pixel(9, 19), qRgb(0, 0, 0));
    QCOMPARE(drawn.pixel(61, 71), qRgb(0, 0, 0));
    QTest::mousePress(picture, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(picture, QPoint(150, 150));
    QTest::mouseRelease(picture, Qt::RightButton, {}, QPoint(150, 150));
    QCOMPARE(readZoneItems(editor.state().texts().avoided).size(), 1);

    // The bot moves on; the zones still go to the map they were drawn for.
    map = u"1-2"_s;
    editor.close();
    QVERIFY(readTextFile(dir.filePath("Zones/1-1.ndb")).contains(u"<X1>420</X1>"));
    QVERIFY(!QFile::exists(dir.filePath("Zones/1-2.ndb")));
    // The next use reads the file of the map then in play.
    editor.open();
    QCOMPARE(editor.state().map(), u"1-2"_s);
    QVERIFY(editor.state().texts().preferred.isEmpty());

    // Without a map size a drag is refused with the message.
    mapw.clear();
    // The press alone brings up the message, so no release is sent. The text has to vanish by
    // itself within five seconds.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 20));
    QCOMPARE(editor.message()->text(), u"Press play to load the map first"_s);
    QTRY_VERIFY_WITH_TIMEOUT(editor.message()->text().isEmpty(), 5000);
}

QTEST_MAIN(TstZones)
#include "tst_zones.moc"

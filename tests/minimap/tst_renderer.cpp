/*
 * Feeds status frames, which are strings of XML-like tags, through a StatusProcessor into a
 * MinimapRenderer and checks the pixels, captions, callbacks and parsed quests that come out. A
 * fixture holds the status, the view switches, a hand-driven clock, the renderer and the
 * processor, and counts the pictures handed out. A test builds its frame from a base of harmless
 * tags, with its own tags put in front, passes it on and reads single pixels back. Since an
 * unchanged frame is not drawn again, and the layer under the markers is rebuilt only after 1500
 * ticks or a resize, many tests depend on the order of passes, clock steps and switch changes. The
 * longer tests play whole sequences and compare the picture with that of a renderer that starts
 * anew.
 */
#include "minimap/renderer.h"
#include "settings/settingsstore.h"
#include "simulation.h"
#include "status/statusprocessor.h"
#include "support/fakes.h"
#include "text/color.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

// MAPW and MAPH are ten times the minimap's 800 x 500 pixels: game 1000 is pixel 100.
const QString kBase = QStringLiteral(
    "<MAP>1-1</MAP><MAPW>8000</MAPW><MAPH>5000</MAPH><CFG>1</CFG><PET_X>0</PET_X><PET_Y>0</PET_Y>"
    "<CBS_X>0</CBS_X><CBS_Y>0</CBS_Y><HERO_X>0</HERO_X><HERO_Y>0</HERO_Y>"
    "<TARGET_X>-1</TARGET_X><TARGET_Y>-1</TARGET_Y><LOCATOR><X>-1</X><Y>-1</Y></LOCATOR>"
    "<GROUP_MEMBERS>0</GROUP_MEMBERS>");

// The first occurrence of a tag wins, so what comes first overrides the base.
QString frame(const QString& extra = QString(), const QStringList& drop = {})
{
    // Tags are dropped from this copy of the base only, so a tag that extra also gives stays in
    // the frame. To test a missing tag, name it in drop and leave it out of extra.
    QString base = kBase;
    for (const QString& tag : drop)
        base.remove(QRegularExpression(QStringLiteral("<%1>.*</%1>").arg(tag),
                                       QRegularExpression::InvertedGreedinessOption));
    return extra + base;
}

// One entry of an NPC list, closed by its own bar, so entries can simply be strung together. The
// coordinates are game units: npcAt(1000, 2000) lands on pixel 100, 200 of an 800 x 500 picture.
QString npcAt(int x, int y)
{
    return QStringLiteral("<TYPE>Streuner</TYPE><X>%1</X><Y>%2</Y>|").arg(x).arg(y);
}

// The argument has blue in the high byte and red in the low one, the reverse of qRgb: 0x000000C0
// is a red of 192 and 0x00C00000 a blue of 192.
QRgb rgb(quint32 bbggrr)
{
    return vbRgb(bbggrr);
}

// Keeps one list for each rebuild, so a test can check both how often the tree was rebuilt and
// with which nodes.
struct QuestRecorder final : QuestTreeSink {
    QList<QList<QuestNode>> rebuilds;
    void rebuildQuestTree(const QList<QuestNode>& nodes) override { rebuilds << nodes; }
};

// Stands in for the zones editor. A test flips shown between frames to open or close it, and the
// renderer learns of that only by asking editorShown.
struct ZonesRecorder final : ZonesSnapshotSink {
    bool shown = false;
    QList<QImage> snapshots;
    bool editorShown() override { return shown; }
    void zonesSnapshot(const QImage& picture) override { snapshots << picture; }
};

// A minimap of 800 x 500 pixels fed through the status pass.
struct Rig {
    // Members are built in the order they are declared. The renderer is given the status, the
    // switches and the clock, and the processor the renderer, so this order must stay.
    SessionStatus status;
    ViewSwitches switches;
    test::FakeClock clock;
    MinimapRenderer renderer{status, switches, clock};
    StatusProcessor processor{status, &renderer};
    // Counts the calls of pictureReady. A frame that ends early or repeats the last one leaves it
    // as it was, which is how the tests tell a drawn frame from a skipped one.
    int shown = 0;

    explicit Rig(QSize size = QSize(800, 500))
    {
        clock.ticks = 100000;
        renderer.resize(size);
        renderer.resetGraphics();
        renderer.initMinimap();
        // Connected last, so nothing the set-up does is counted and shown starts at 0. The lambda
        // keeps the address of this object, so a Rig must not be moved or copied.
        renderer.pictureReady = [this](const QImage&) { ++shown; };
    }
    void pass(const QString& text) { processor.processStatusFrame(text); }
    // Takes device pixels, which match the logical ones only at scale 1, and they must lie inside
    // the picture. Alpha is forced to opaque so that the result can be compared with qRgb and rgb
    // values.
    QRgb at(int x, int y) const { return renderer.picture().pixel(x, y) | 0xFF000000; }
    // Pixels brighter than the dark grey of the hero cross inside a rectangle.
    int brightPixels(const QRect& r) const
    {
        // bottom() and right() are the last row and column inside the rectangle, hence <= in both
        // loops. The hero cross is 0x404040, a grey of 64, and so stays under the limit of 70.
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                count += qGray(at(x, y)) > 70;
        return count;
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is no test: it fills the table for the slot of the same name, which then runs once for
// each row. The class has no fields, so tests pass nothing to each other through it.
class TstRenderer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void npcMarkerAtItsPoint();
    void heroCross();
    void targetPanelBars_data();
    void targetPanelBars();
    void targetPanelHiddenWhileZonesEditorShown();
    void mapCaptionBySwitch_data();
    void mapCaptionBySwitch();
    void badFrameKeepsPreviousPicture_data();
    void badFrameKeepsPreviousPicture();
    void gateRingByType_data();
    void gateRingByType();
    void pathStart_data();
    void pathStart();
    void ships();
    void sameCaptionInTwoColours();
    void dotSizeFollowsTheMinimapHeight_data();
    void dotSizeFollowsTheMinimapHeight();
    void absentTargetIsAtTheCorner();
    void cbsNeedsBothCoordinates();
    void groupLine_data();
    void groupLine();
    void barriersKeptForOneAndAHalfSeconds();
    void backgroundPicture();
    void unchangedFrameIsNotRedrawn();
    void layerFollowsItsInputsWhilePaused_data();
    void layerFollowsItsInputsWhilePaused();
    void movingItemsLeaveNothingBehind_data();
    void movingItemsLeaveNothingBehind();
    void playedSequenceDrawsAsFromScratch_data();
    void playedSequenceDrawsAsFromScratch();
    void labels();
    void statusSeenAfterTheNpcStep_data();
    void statusSeenAfterTheNpcStep();
    void statusLine_data();
    void statusLine();
    void questTreeOncePerRequest();
    void questsInfo_data();
    void questsInfo();
    void zonesSnapshotOnce();
    void steeringUsesTheMinimapSize();
    void sharpOnHighDensityScreens();
};

void TstRenderer::npcMarkerAtItsPoint()
{
    Rig r;
    r.pass(frame(QStringLiteral("<NPC_LIST>%1</NPC_LIST>").arg(npcAt(1000, 2000))));
    QCOMPARE(r.shown, 1);
    const QRgb red = rgb(0x000000C0);
    // The point is the top left corner of the marker, not its centre: 1000 / 10 and 2000 / 10 give
    // pixel 100, 200, and the square of five pixels ends at 104, 204. Column 105 is the first one
    // outside.
    QCOMPARE(r.at(100, 200), red);
    QCOMPARE(r.at(104, 204), red);
    QCOMPARE(r.at(102, 202), qRgb(0, 0, 0)); // an outline only
    QCOMPARE(r.at(105, 200), qRgb(0, 0, 0));
}

void TstRenderer::heroCross()
{
    Rig r;
    r.pass(frame(QStringLiteral("<HERO_X>3000</HERO_X><HERO_Y>2000</HERO_Y>")));
    const QRgb grey = rgb(0x00404040);
    // The lines run from edge to edge through pixel 300, 200, so their ends are looked up in the
    // first and last row and column. Pixel 301, 100 shows that the vertical line does not spread
    // to the right.
    QCOMPARE(r.at(300, 0), grey);
    QCOMPARE(r.at(300, 499), grey);
    QCOMPARE(r.at(0, 200), grey);
    QCOMPARE(r.at(799, 200), grey);
    QCOMPARE(r.at(301, 100), qRgb(0, 0, 0));
}

void TstRenderer::targetPanelBars_data()
{
    QTest::addColumn<QString>("hp");
    QTest::addColumn<QString>("hpMax");
    QTest::addColumn<QString>("shd");
    QTest::addColumn<QString>("shdMax");
    QTest::addColumn<int>("hpLength");
    QTest::addColumn<int>("shdLength");
    // A full bar is 250 pixels long: 50 of 100 gives 125 and 20 of 100 gives 50.
    QTest::newRow("half and a fifth") << "50"
                                      << "100"
                                      << "20"
                                      << "100" << 125 << 50;
    // A maximum of 0 gives no ratio to compute, and the bar then counts as full, 250 pixels.
    QTest::newRow("zeros are full") << "0"
                                    << "0"
                                    << "0"
                                    << "0" << 250 << 250;
    // The length is not capped at the maximum: 150 of 100 gives 375 pixels. At the other end 1 of
    // 1000 is a quarter of a pixel, which is cut to 0.
    QTest::newRow("more than the maximum") << "150"
                                           << "100"
                                           << "1"
                                           << "1000" << 375 << 0;
}

void TstRenderer::targetPanelBars()
{
    QFETCH(QString, hp);
    QFETCH(QString, hpMax);
    QFETCH(QString, shd);
    QFETCH(QString, shdMax);
    QFETCH(int, hpLength);
    QFETCH(int, shdLength);
    Rig r;
    r.switches.targetInfo = true;
    r.pass(
        frame(QStringLiteral("<TARGET_NAME>Boss Kristallon</TARGET_NAME><TARGET_HP>%1</TARGET_HP>"
                             "<TARGET_HPMAX>%2</TARGET_HPMAX><TARGET_SHD>%3</TARGET_SHD>"
                             "<TARGET_SHDMAX>%4</TARGET_SHDMAX>")
                  .arg(hp, hpMax, shd, shdMax)));
    QCOMPARE(r.shown, 1);
    // The panel's bars start 260 pixels from the right edge, at column 540. A full bar therefore
    // ends before column 790 and leaves ten columns of the picture beside it.
    const int left = 800 - 260;
    const int hpRow = 450 + 16; // bottom row of the bar, below the figures
    const int shdRow = hpRow + 21;
    struct Bar {
        int row, length;
        QRgb fill, back;
    };
    for (const Bar& b : {Bar{hpRow, hpLength, rgb(0x00101057), rgb(0x00060525)},
                         Bar{shdRow, shdLength, rgb(0x00C00000), rgb(0x00400000)}}) {
        // Worked through for the rows: 125 pixels end at column 665, 250 at 790, and 375 would end
        // at 915, so it is cut to the picture's width of 800.
        const int end = qMin(left + b.length, 800); // first pixel past the fill
        // A bar of length 0 has no filled pixel to look at. Its end is then column 540 itself,
        // which must already show the background colour.
        if (b.length > 0) {
            QCOMPARE(r.at(left, b.row), b.fill);
            QCOMPARE(r.at(end - 1, b.row), b.fill);
        }
        // Behind a partly filled bar comes its darker background, behind a full one the black map.
        // A bar that reaches column 800 has no pixel after it to check.
        if (end < 800)
            QCOMPARE(r.at(end, b.row), b.length < 250 ? b.back : qRgb(0, 0, 0));
    }
}

void TstRenderer::targetPanelHiddenWhileZonesEditorShown()
{
    Rig r;
    ZonesRecorder zones;
    zones.shown = true;
    r.renderer.zonesEditor = &zones;
    r.switches.targetInfo = true;
    r.pass(frame(QStringLiteral("<TARGET_NAME>x</TARGET_NAME><TARGET_HP>1</TARGET_HP>"
                                "<TARGET_HPMAX>1</TARGET_HPMAX><TARGET_SHD>1</TARGET_SHD>"
                                "<TARGET_SHDMAX>1</TARGET_SHDMAX>")));
    QCOMPARE(r.shown, 1);
    // This is the first pixel of the hit point bar's bottom row. With 1 of 1 hit points the bar is
    // full, so it would be coloured here if the panel were drawn.
    QCOMPARE(r.at(800 - 260, 466), qRgb(0, 0, 0));
    // The editor closes: the same frame is drawn again, now with the panel.
    zones.shown = false;
    r.pass(frame(QStringLiteral("<TARGET_NAME>x</TARGET_NAME><TARGET_HP>1</TARGET_HP>"
                                "<TARGET_HPMAX>1</TARGET_HPMAX><TARGET_SHD>1</TARGET_SHD>"
                                "<TARGET_SHDMAX>1</TARGET_SHDMAX>")));
    // The text of the two frames is the same, so the second picture comes from the editor's state
    // alone: that state must count when the renderer decides whether anything changed.
    QCOMPARE(r.shown, 2);
    QCOMPARE(r.at(800 - 260, 466), rgb(0x00101057));
}

void TstRenderer::mapCaptionBySwitch_data()
{
    QTest::addColumn<QString>("showMap");
    QTest::addColumn<bool>("caption");
    QTest::newRow("on") << "1" << true;
    QTest::newRow("off") << "0" << false;
    // The switch is a string and not a bool. An empty one must act as off, just like "0".
    QTest::newRow("menu-less empty") << "" << false;
}

void TstRenderer::mapCaptionBySwitch()
{
    QFETCH(QString, showMap);
    QFETCH(bool, caption);
    Rig r;
    r.switches.showMap = showMap;
    r.pass(frame());
    // Only the presence of bright pixels is checked, since the exact glyphs depend on the fonts of
    // the machine. The hero cross is no bright pixel, and it lies in the corner anyway.
    QCOMPARE(r.brightPixels(QRect(340, 180, 240, 80)) > 0, caption);
}

void TstRenderer::badFrameKeepsPreviousPicture_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("drop");
    QTest::addColumn<bool>("targetPanel");
    // The broken frames move the NPC as well, from 1000, 1000 to 3000, 3000. Had such a frame been
    // drawn even in part, the picture would differ from the one before.
    const QString otherNpc = QStringLiteral("<NPC_LIST>%1</NPC_LIST>").arg(npcAt(3000, 3000));
    QTest::newRow("group members not a number")
        << otherNpc + "<GROUP_MEMBERS>many</GROUP_MEMBERS>" << QStringList{} << false;
    QTest::newRow("no group members") << otherNpc << QStringList{"GROUP_MEMBERS"} << false;
    QTest::newRow("no CBS_X") << otherNpc << QStringList{"CBS_X"} << false;
    QTest::newRow("gate type not a number")
        << otherNpc + "<GATES_LIST><TYPE>one</TYPE><X>1</X><Y>1</Y>|</GATES_LIST>" << QStringList{}
        << false;
    // This row alone switches the target panel on, as that is the part of the picture that shows
    // the hit points.
    QTest::newRow("target hit points not a number")
        << otherNpc + "<TARGET_NAME>x</TARGET_NAME><TARGET_HP>lots</TARGET_HP>"
                      "<TARGET_HPMAX>1</TARGET_HPMAX><TARGET_SHD>1</TARGET_SHD><TARGET_SHDMAX>1</"
                      "TARGET_SHDMAX>"
        << QStringList{} << true;
    // The map's width is what game coordinates are scaled by, so a width of 0 leaves no position
    // to draw at.
    QTest::newRow("MAPW 0") << otherNpc + "<MAPW>0</MAPW>" << QStringList{} << false;
    QTest::newRow("hero not a number")
        << otherNpc + "<HERO_X>west</HERO_X>" << QStringList{} << false;
    QTest::newRow("no PET_X") << otherNpc << QStringList{"PET_X"} << false;
}

void TstRenderer::badFrameKeepsPreviousPicture()
{
    QFETCH(QString, extra);
    QFETCH(QStringList, drop);
    QFETCH(bool, targetPanel);
    Rig r;
    r.switches.targetInfo = targetPanel;
    r.pass(frame(QStringLiteral("<NPC_LIST>%1</NPC_LIST>").arg(npcAt(1000, 1000))));
    // A deep copy is needed: the renderer goes on working with its own buffers, and the comparison
    // must be with the pixels as they are now.
    const QImage before = r.renderer.picture().copy();
    r.pass(frame(extra, drop));
    // The count is still 1 after the second pass, so the broken frame did not announce a picture
    // either.
    QCOMPARE(r.shown, 1);
    QVERIFY(r.renderer.picture() == before);
    // The next good frame is drawn.
    r.pass(frame(QStringLiteral("<NPC_LIST>%1</NPC_LIST>").arg(npcAt(2000, 2000))));
    QCOMPARE(r.shown, 2);
    QCOMPARE(r.at(200, 200), rgb(0x000000C0));
}

void TstRenderer::gateRingByType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("mainHeight");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("type 1") << "1" << 555 << true << 7 << qRgb(255, 255, 255);
    QTest::newRow("type above 1") << "51" << 555 << true << 7 << rgb(0x000A852C);
    // The ring's size follows the height of the main window and not that of the minimap, which is
    // 500 pixels in all rows: 555 gives a radius of 7 and 500 gives 6.
    QTest::newRow("small window") << "1" << 500 << true << 6 << qRgb(255, 255, 255);
    // Types of 0 and below draw no ring, yet the frame itself is good and still counts as shown.
    // Compare a type that is no number, which ends the frame.
    QTest::newRow("type 0") << "0" << 555 << false << 7 << qRgb(0, 0, 0);
    QTest::newRow("negative type") << "-3" << 555 << false << 7 << qRgb(0, 0, 0);
}

void TstRenderer::gateRingByType()
{
    QFETCH(QString, type);
    QFETCH(int, mainHeight);
    QFETCH(bool, drawn);
    QFETCH(int, radius);
    QFETCH(QRgb, colour);
    Rig r;
    r.renderer.mainWindowHeight = [mainHeight] { return mainHeight; };
    r.pass(frame(
        QStringLiteral("<GATES_LIST><ID>7</ID><TYPE>%1</TYPE><X>4000</X><Y>2500</Y>|</GATES_LIST>")
            .arg(type)));
    QCOMPARE(r.shown, 1);
    // The gate's point is the centre of the ring: 4000 / 10 and 2500 / 10 give 400, 250, so with a
    // radius of 7 the topmost pixel is in row 243. The pixel above it, checked further down, must
    // be black, which pins the radius exactly.
    const QRgb top = r.at(400, 250 - radius);
    QCOMPARE(top, drawn ? colour : qRgb(0, 0, 0));
    QCOMPARE(r.at(400, 250), qRgb(0, 0, 0)); // a ring, not a disc
    if (drawn)
        QCOMPARE(r.at(400, 250 - radius - 1), qRgb(0, 0, 0));
}

void TstRenderer::pathStart_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("fromCorner");
    QTest::newRow("first item a point")
        << "<X>1000</X><Y>1000</Y>|<X>2000</X><Y>1000</Y>|" << false;
    // The leading bar makes the first item empty. The path then starts at the corner 0, 0 and
    // gains a line from there to the first real point.
    QTest::newRow("empty first item") << "|<X>1000</X><Y>1000</Y>|<X>2000</X><Y>1000</Y>|" << true;
    // An item with only a Y is no point and counts as the corner too. This path also lacks the
    // closing bar, and its last point must still be read, or the line to 200, 100 would be
    // missing.
    QTest::newRow("first item no point")
        << "<Y>5</Y>|<X>1000</X><Y>1000</Y>|<X>2000</X><Y>1000</Y>" << true;
}

void TstRenderer::pathStart()
{
    QFETCH(QString, path);
    QFETCH(bool, fromCorner);
    Rig r;
    r.pass(frame(QStringLiteral("<PATH>%1</PATH>").arg(path)));
    const QRgb blue = rgb(0x00DA8065);
    // Halfway along the line from pixel 100, 100 to 200, 100, which is part of the path in all
    // rows.
    QCOMPARE(r.at(150, 100), blue);
    // Halfway along the diagonal from the corner to 100, 100, so it is blue only if the path
    // starts at the corner.
    QCOMPARE(r.at(50, 50), fromCorner ? blue : qRgb(0, 0, 0));
}

void TstRenderer::ships()
{
    Rig r;
    r.switches.shipType = true;
    r.pass(frame(QStringLiteral(
        "<SHIPS_LIST>"
        "<TYPE>enemy</TYPE><ASSET>Pet</ASSET><NAME>a</NAME><ID>1</ID><X>2000</X><Y>2000</Y>|"
        "<TYPE>enemy</TYPE><ASSET>Goliath</ASSET><NAME>b</NAME><ID>2</ID><X>5000</X><Y>2000</Y>|"
        "</SHIPS_LIST>")));
    // The pet: a purple square outline, nothing else, no caption.
    const QRgb purple = rgb(0x00800080);
    QCOMPARE(r.at(200, 200), purple);
    QCOMPARE(r.at(204, 204), purple);
    QCOMPARE(r.at(202, 202), qRgb(0, 0, 0));
    // The area starts in row 205, right under the marker's last row 204, where a caption would be.
    // The switch for ship types is on, so it is the pet itself that goes without one.
    QCOMPARE(r.brightPixels(QRect(150, 205, 100, 30)), 0);
    // An enemy: a red ring around a filled core, and its type as caption.
    QCOMPARE(r.at(498, 198), rgb(0x000000FF));
    QCOMPARE(r.at(505, 205), rgb(0x000000FF));
    QCOMPARE(r.at(501, 201), rgb(0x0021AEEB));
    QVERIFY(r.brightPixels(QRect(480, 206, 100, 20)) > 0);
}

void TstRenderer::sameCaptionInTwoColours()
{
    // An NPC and a ship of the same name: each caption in its own colour, also
    // once the names are drawn from the laid-out texts kept between frames.
    Rig r;
    r.switches.shipType = true;
    r.switches.npcNames = true;
    const QString both = QStringLiteral("<NPC_LIST>%1</NPC_LIST><SHIPS_LIST>"
                                        "<TYPE>enemy</TYPE><ASSET>Goliath</ASSET><NAME>b</"
                                        "NAME><ID>2</ID><X>5000</X><Y>2000</Y>|"
                                        "</SHIPS_LIST>")
                             .arg(QStringLiteral("<TYPE>Goliath</TYPE><X>1000</X><Y>2000</Y>|"));
    for (int frameNumber = 0; frameNumber < 3; ++frameNumber) {
        // The changing FPS makes each frame a new one. Otherwise the second and third pass would
        // be skipped as repeats and the kept texts would not be used.
        r.pass(frame(both + QStringLiteral("<FPS>%1</FPS>").arg(frameNumber)));
        int reddish = 0, whitish = 0, whiteUnderNpc = 0, redUnderShip = 0;
        // Adds to the two counters it is given, reddish pixels first and whitish ones second. The
        // limits leave room for glyph edges that are blended with the black behind them; a pixel
        // that is neither is not counted.
        const auto count = [&](const QRect& area, int& red, int& white) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb c = r.at(x, y);
                    red += qRed(c) > 100 && qGreen(c) < 60;
                    white += qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) > 150;
                }
        };
        // The areas lie under the NPC at pixel 100, 200 and the ship at 500, 200. Each must hold
        // its own colour and none of the other, so a text kept under its words alone, without its
        // colour, would fail here.
        count(QRect(80, 206, 100, 20), reddish, whiteUnderNpc);
        count(QRect(480, 206, 100, 20), redUnderShip, whitish);
        QVERIFY2(reddish > 0 && whiteUnderNpc == 0, qPrintable(QString::number(frameNumber)));
        QVERIFY2(whitish > 0 && redUnderShip == 0, qPrintable(QString::number(frameNumber)));
    }
}

void TstRenderer::dotSizeFollowsTheMinimapHeight_data()
{
    // Dots grow on a tall minimap: 2 pixels, 3 from 600 pixels high.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dot");
    QTest::newRow("500") << 500 << 2;
    // Growth goes by whole pixels and not gradually: 595 still gives 2.
    QTest::newRow("595") << 595 << 2;
    QTest::newRow("600") << 600 << 3;
    QTest::newRow("900") << 900 << 3;
}

void TstRenderer::dotSizeFollowsTheMinimapHeight()
{
    QFETCH(int, height);
    QFETCH(int, dot);
    Rig r(QSize(800, height));
    r.switches.showCollectables = QStringLiteral("1");
    // A box at game 1000, 1000: pixel 100 across, and 1000 / 5000 of the height.
    r.pass(frame(QStringLiteral(
        "<BOXES_LIST>|<TYPE>normal</TYPE><NAME>x</NAME><X>1000</X><Y>1000</Y>|</BOXES_LIST>")));
    // Cut to a whole pixel as the dot's top row: a height of 595 gives row 119, and 600 gives row
    // 120.
    const int y = int(1000.0 * height / 5000.0);
    const QRgb yellow = rgb(0x0000FFFF);
    // Walks down the diagonal from the dot's top left corner and counts yellow pixels. A dot of 2
    // is yellow at 100 and 101 and stops at 102. Going diagonally, the count is the smaller of
    // width and height, and the limit of 6 ends the walk if the area were all yellow.
    int side = 0;
    while (side < 6 && r.at(100 + side, y + side) == yellow)
        ++side;
    QCOMPARE(side, dot);
}

void TstRenderer::absentTargetIsAtTheCorner()
{
    Rig r;
    r.pass(frame(QStringLiteral("<HERO_X>3000</HERO_X><HERO_Y>2000</HERO_Y>"),
                 {"TARGET_X", "TARGET_Y"}));
    QCOMPARE(r.shown, 1);
    // With both target tags gone from the frame, the target is drawn as if it were at 0, 0: its
    // outline of five pixels has corners at 0, 4 and 4, 0. The frame is not given up, unlike one
    // without PET_X or CBS_X.
    const QRgb orange = rgb(0x000080FF);
    QCOMPARE(r.at(0, 4), orange);
    QCOMPARE(r.at(4, 0), orange);
    // The red line from the hero to the target's corner passes about (150, 101).
    bool red = false;
    // A slanted line may be rounded to a neighbouring row, so five rows around the expected one
    // are searched and one red pixel is enough.
    for (int y = 99; y <= 103; ++y)
        red = red || r.at(150, y) == rgb(0x000000FF);
    QVERIFY(red);
}

void TstRenderer::cbsNeedsBothCoordinates()
{
    Rig r;
    // CBS_Y is 0, which stands for no CBS even though CBS_X is set. The modules do not depend on
    // that and are drawn all the same. The hero is moved to pixel 400, 400 so that its cross stays
    // clear of both pixels checked.
    r.pass(frame(QStringLiteral("<CBS_X>100</CBS_X><CBS_Y>0</CBS_Y><CBS_D>Clan</CBS_D>"
                                "<CBS_MODULES><X>5000</X><Y>3000</Y>|</CBS_MODULES>"
                                "<HERO_X>4000</HERO_X><HERO_Y>4000</HERO_Y>")));
    QCOMPARE(r.shown, 1);
    QCOMPARE(r.at(500, 300), rgb(0x0000FF00)); // the module
    QCOMPARE(r.at(10, 1), qRgb(0, 0, 0));      // no CBS
}

void TstRenderer::groupLine_data()
{
    QTest::addColumn<QString>("members");
    QTest::addColumn<bool>("line");
    QTest::newRow("0") << "0" << false;
    QTest::newRow("1") << "1" << true;
    // The line is shown for 1 to 10 members, both included. Numbers outside that range hide the
    // line only; the rest of the frame is drawn.
    QTest::newRow("10") << "10" << true;
    QTest::newRow("11") << "11" << false;
}

void TstRenderer::groupLine()
{
    QFETCH(QString, members);
    QFETCH(bool, line);
    Rig r;
    r.pass(frame(QStringLiteral("<GROUP_MEMBERS>%1</GROUP_MEMBERS>").arg(members)));
    QCOMPARE(r.shown, 1);
    // The rectangle covers columns 690 to 799, up to the very edge of the picture, and rows 31 to
    // 50.
    QCOMPARE(r.brightPixels(QRect(690, 31, 110, 20)) > 0, line);
}

void TstRenderer::barriersKeptForOneAndAHalfSeconds()
{
    Rig r;
    // The corners are given in reverse, the larger one first. The renderer has to sort them, so
    // that the same area from pixel 100 to 200 is filled and outlined.
    const QString barrier = QStringLiteral(
        "<BARRIERS_LIST><X1>2000</X1><Y1>2000</Y1><X2>1000</X2><Y2>1000</Y2>|</BARRIERS_LIST>");
    r.pass(frame(barrier));
    QCOMPARE(r.at(150, 150), rgb(0x001C1C1C));
    QCOMPARE(r.at(100, 150), rgb(0x00808080)); // the outline
    QCOMPARE(r.at(200, 150), rgb(0x00808080));
    // At 1499 ticks the layer of the first frame is still in use, although the new frame lists no
    // barriers. One tick later, at 1500, it is built again without them. The other CFG makes the
    // frame new, so it is drawn and the kept layer can be seen.
    r.clock.advance(1499);
    r.pass(frame(QStringLiteral("<CFG>2</CFG>")));
    QCOMPARE(r.shown, 2);
    QCOMPARE(r.at(150, 150), rgb(0x001C1C1C));
    r.clock.advance(1);
    r.pass(frame());
    QCOMPARE(r.at(150, 150), qRgb(0, 0, 0));
    // A resize rebuilds at once.
    r.pass(frame(barrier));
    // The layer was built just before, without barriers, so a barrier that arrives now has to wait
    // for the next rebuild.
    QCOMPARE(r.at(150, 150), qRgb(0, 0, 0));
    QVERIFY(r.renderer.layerValid());
    // The size is the one it already has, yet the call still drops the layer. The next pass then
    // builds it at once, without waiting for the clock.
    r.renderer.resize(QSize(800, 500));
    QVERIFY(!r.renderer.layerValid());
    r.pass(frame(barrier));
    QCOMPARE(r.at(150, 150), rgb(0x001C1C1C));
}

void TstRenderer::backgroundPicture()
{
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("Pictures/Maps"));
    // Writes a picture of one colour. A failed QVERIFY returns from this lambda and not from the
    // test, which goes on after it.
    const auto picture = [&](const QString& file, QColor colour) {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(data.filePath(file), "JPG"));
    };
    picture(QStringLiteral("Pictures/Maps/1-1.jpg"), QColor(0, 0, 255));
    picture(QStringLiteral("Pictures/Maps/EBL.jpg"), QColor(0, 255, 0));
    // Lies one folder above the map pictures, where the map name "../1-1" would lead. Red is used
    // for no other file, so a wrong path could not pass for a right one.
    picture(QStringLiteral("Pictures/1-1.jpg"), QColor(255, 0, 0));
    // JPEG does not keep colours exactly, so these checks allow a range for each channel instead
    // of comparing with one value.
    const auto isBlue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; };
    const auto isGreen = [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60; };

    Rig r;
    r.renderer.dataFolder = data.path();
    r.switches.background = QStringLiteral("1");
    const QString barrier = QStringLiteral(
        "<BARRIERS_LIST><X1>1000</X1><Y1>1000</Y1><X2>2000</X2><Y2>2000</Y2>|</BARRIERS_LIST>");
    r.pass(frame(barrier));
    // Read on the first rebuild after the 1.5 s, not before.
    QCOMPARE(r.at(700, 400), qRgb(0, 0, 0));
    r.clock.advance(1500);
    r.pass(frame(barrier));
    QVERIFY(isBlue(r.at(700, 400)));
    QCOMPARE(r.at(150, 150), rgb(0x001C1C1C)); // barriers over it

    r.clock.advance(1500);
    // The frame's ETERNAL BL becomes EBL in the status, and the picture is looked up by that short
    // name: Pictures/Maps/EBL.jpg, the green one.
    r.pass(frame(QStringLiteral("<MAP>ETERNAL BL</MAP>") + barrier));
    QVERIFY(isGreen(r.at(700, 400)));
    QCOMPARE(r.status.MAP, QStringLiteral("EBL"));

    // A name that is no plain file name reads nothing.
    r.clock.advance(1500);
    r.pass(frame(QStringLiteral("<MAP>../1-1</MAP>") + barrier));
    QCOMPARE(r.at(700, 400), qRgb(0, 0, 0));

    // Background off: black under the barriers.
    r.clock.advance(1500);
    r.pass(frame(barrier));
    QVERIFY(isBlue(r.at(700, 400)));
    // The blue picture was on screen just before, so the black that follows comes from the switch
    // and not from a picture that failed to load.
    r.switches.background = QStringLiteral("0");
    r.clock.advance(1500);
    r.pass(frame(barrier));
    QCOMPARE(r.at(700, 400), qRgb(0, 0, 0));
    QCOMPARE(r.at(150, 150), rgb(0x001C1C1C));

    // A still frame is drawn again only when its picture changes on disk.
    r.switches.background = QStringLiteral("1");
    r.clock.advance(1500);
    r.pass(frame(barrier));
    QVERIFY(isBlue(r.at(700, 400)));
    const int shown = r.shown;
    r.clock.advance(1500);
    r.pass(frame(barrier));
    // The layer was due again, but nothing it is made from had changed, so no new picture is
    // announced.
    QCOMPARE(r.shown, shown);
    // The renderer's clock is a fake, but files are stamped with real time. This wait lets the
    // rewritten picture bear a later time than the old one.
    QTest::qWait(20);
    picture(QStringLiteral("Pictures/Maps/1-1.jpg"), QColor(0, 255, 0));
    r.clock.advance(1500);
    r.pass(frame(barrier));
    QCOMPARE(r.shown, shown + 1);
    QVERIFY(isGreen(r.at(700, 400)));
}

void TstRenderer::layerFollowsItsInputsWhilePaused_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a new barrier") << "barrier";
    QTest::newRow("Background switched on") << "background";
    QTest::newRow("the map changed") << "map";
}

void TstRenderer::layerFollowsItsInputsWhilePaused()
{
    // The change comes between two rebuilds, and then the frames stop changing
    // (Pause): the next rebuild period shows it all the same.
    QFETCH(QString, change);
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("Pictures/Maps"));
    for (const auto& [file, colour] :
         {std::pair{"1-1", QColor(0, 0, 255)}, std::pair{"EBL", QColor(0, 255, 0)}}) {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(colour);
        QVERIFY(image.save(
            data.filePath(QStringLiteral("Pictures/Maps/%1.jpg").arg(QLatin1String(file))), "JPG"));
    }
    Rig r;
    r.renderer.dataFolder = data.path();
    // The row about the switch has to start with it off, so that turning it on is the change. The
    // other two start with it on and change the frame instead.
    r.switches.background = change == u"background" ? QStringLiteral("0") : QStringLiteral("1");
    const QString before = frame();
    r.pass(before);
    r.clock.advance(1500);
    r.pass(before); // the layer is built from this frame
    QString after = before;
    if (change == u"barrier")
        after = frame(QStringLiteral("<BARRIERS_LIST><X1>2000</X1><Y1>2000</Y1><X2>1000</X2>"
                                     "<Y2>1000</Y2>|</BARRIERS_LIST>"));
    else if (change == u"map")
        after = frame(QStringLiteral("<MAP>ETERNAL BL</MAP>"));
    else
        r.switches.background = QStringLiteral("1");
    // Only 500 ticks after the rebuild, so the layer is not due and the change cannot show yet.
    // This is the moment at which a change could get lost.
    r.clock.advance(500);
    r.pass(after);
    // Since the last rebuild 1100, 1700 and 2300 ticks have passed in these rounds, so the layer
    // falls due in the second one. The text is the same each time, and a renderer that skipped it
    // for that alone would never show the change.
    for (int i = 0; i < 3; ++i) {
        r.clock.advance(600);
        r.pass(after);
    }
    if (change == u"barrier")
        QCOMPARE(r.at(150, 150), rgb(0x001C1C1C));
    else if (change == u"map")
        QVERIFY(qGreen(r.at(700, 400)) > 200 && qBlue(r.at(700, 400)) < 60);
    else
        QVERIFY(qBlue(r.at(700, 400)) > 200 && qGreen(r.at(700, 400)) < 60);
}

void TstRenderer::unchangedFrameIsNotRedrawn()
{
    Rig r;
    QString runtime = QStringLiteral("00:00:01");
    // The lambda holds the string by reference, so giving runtime a new value is enough for the
    // next pass to see another figure.
    r.renderer.figures = [&runtime] { return SessionFigures{runtime, {}, {}, {}, {}}; };
    const QString text = frame(QStringLiteral("<MAP>ETERNAL BL</MAP>"));
    // Three passes give one picture, yet the map's short name must stand in the status after each
    // of them: the skipped passes must leave it in place too.
    for (int i = 0; i < 3; ++i) {
        r.pass(text);
        QCOMPARE(r.status.MAP, QStringLiteral("EBL"));
    }
    QCOMPARE(r.shown, 1);
    // The layer is due, but the same frame without a picture builds the same
    // layer: nothing to draw.
    r.clock.advance(1500);
    r.pass(text);
    QCOMPARE(r.shown, 1);
    // The switches count as input next to the text: the same frame is drawn again once one of them
    // changes.
    r.switches.npcNames = true;
    r.pass(text);
    QCOMPARE(r.shown, 2);
    // A figure no switch shows (the runtime line is off) changes nothing on the
    // picture: nothing is drawn.
    runtime = QStringLiteral("00:00:02");
    r.pass(text);
    QCOMPARE(r.shown, 2);
    // Turning the line on gives picture 3. From then on the figure is visible, so its next value
    // gives picture 4.
    r.switches.runTime = u"1"_s;
    r.pass(text);
    QCOMPARE(r.shown, 3);
    runtime = QStringLiteral("00:00:03");
    r.pass(text);
    QCOMPARE(r.shown, 4);
    // A resize drops the picture even at the same size, so the unchanged text is drawn once more.
    r.renderer.resize(QSize(800, 500));
    r.pass(text);
    QCOMPARE(r.shown, 5);
    // A frame that ends early stays ended while it is the same.
    const QString bad =
        frame(QStringLiteral("<GROUP_MEMBERS>?</GROUP_MEMBERS><MAP>ETERNAL BL</MAP>"));
    r.pass(bad);
    r.pass(bad);
    QCOMPARE(r.shown, 5);
    QCOMPARE(r.status.MAP, QStringLiteral("EBL"));
}

void TstRenderer::playedSequenceDrawsAsFromScratch_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100%") << 1.0;
    QTest::newRow("200%") << 2.0;
}

void TstRenderer::playedSequenceDrawsAsFromScratch()
{
    // The engine stand-in's frames, 25 a second, with view switches turned on
    // and off, the zones editor shown for a while and a change of map: every
    // picture the cached drawing hands out is the one a renderer that starts
    // afresh draws for that frame (after the frame before it, so its texts come
    // from the text cache too), and the changed region holds every pixel that
    // changed.
    QFETCH(qreal, scale);
    // The switches are held by value, so each step keeps them as they were at that step while the
    // loop goes on changing its own copy.
    struct Step {
        QString text;
        ViewSwitches switches;
        bool zonesShown = false;
    };
    QList<Step> steps;
    sim::Simulation game(5);
    game.populate(40, 8, 25, 12, 5);
    ViewSwitches switches;
    // 70 steps of 0.04 s are 2.8 s. The live renderer's clock moves 40 ticks a step, 2800 in all,
    // so the layer also passes its 1500 ticks along the way.
    for (int step = 0; step < 70; ++step) {
        game.step(0.04);
        QString text = game.frame(false);
        // The map changes at step 30 and back at step 50, so both directions are played. The tag
        // must appear in the text exactly like this: replace does nothing, and reports nothing,
        // when it finds no match.
        if (step >= 30 && step < 50)
            text.replace(u"<MAP>1-1</MAP>"_s, u"<MAP>2-3</MAP>"_s);
        if (step == 8)
            switches.showMap = u"1"_s;
        if (step == 14)
            switches.npcNames = true;
        if (step == 22)
            switches.targetInfo = true;
        if (step == 40)
            switches.showMap = u"0"_s;
        // The zones editor is shown from step 25 to 34, after the target panel was switched on at
        // step 22. The panel therefore disappears and comes back in the middle of the sequence.
        steps.append({text, switches, step >= 25 && step < 35});
    }
    ZonesRecorder zones;
    // Glyphs drawn once in this process come out a shade apart the next time:
    // every text is drawn once before anything is compared.
    {
        Rig warm;
        warm.renderer.resize(QSize(800, 500), scale);
        warm.renderer.zonesEditor = &zones;
        for (const Step& step : std::as_const(steps)) {
            warm.switches = step.switches;
            zones.shown = step.zonesShown;
            // With the last frame forgotten, a step cannot be skipped as a repeat of the one
            // before, and its texts are sure to be drawn.
            warm.renderer.forgetLastFrame();
            warm.pass(step.text);
        }
    }
    Rig live;
    live.renderer.resize(QSize(800, 500), scale);
    live.renderer.zonesEditor = &zones;
    QString before;
    QImage shown;
    for (qsizetype step = 0; step < steps.size(); ++step) {
        const QString& text = steps[step].text;
        live.switches = steps[step].switches;
        zones.shown = steps[step].zonesShown;
        live.clock.advance(40);
        live.pass(text);

        Rig fresh;
        fresh.switches = live.switches;
        // Both clocks must agree, or whatever depends on time could differ between two pictures
        // that are otherwise right.
        fresh.clock.ticks = live.clock.ticks;
        fresh.clock.time = live.clock.time;
        fresh.renderer.resize(QSize(800, 500), scale);
        fresh.renderer.zonesEditor = &zones;
        // The first step has no frame before it. Later ones pass it under the switches of the
        // current step, so that the texts this step needs are already in the cache.
        if (!before.isEmpty())
            fresh.pass(before);
        fresh.renderer.forgetLastFrame();
        fresh.pass(text);
        const QImage now = live.renderer.picture().copy();
        if (now != fresh.renderer.picture()) {
            // Grows to the smallest rectangle that holds all differing pixels, so the message
            // tells where to look.
            QRect where;
            for (int y = 0; y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x)
                    if (now.pixel(x, y) != fresh.renderer.picture().pixel(x, y))
                        where |= QRect(x, y, 1, 1);
            QFAIL(qPrintable(u"step %1: pictures differ within %2,%3 %4x%5"_s.arg(step)
                                 .arg(where.x())
                                 .arg(where.y())
                                 .arg(where.width())
                                 .arg(where.height())));
        }
        // An empty optional means that the renderer does not know what changed, so there is
        // nothing to hold it to. The first step is left out too, as it has no earlier picture.
        if (const std::optional<QRegion>& known = live.renderer.changedRegion();
            known && !shown.isNull()) {
            // The pictures are compared in device pixels, but the region is in logical ones, so
            // the position is divided by the scale: at 200% the pixels 300 and 301 both belong to
            // column 150. The region may be larger than the change but never smaller.
            for (int y = 0; y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x)
                    if (now.pixel(x, y) != shown.pixel(x, y))
                        QVERIFY2(known->contains(QPoint(int(x / scale), int(y / scale))),
                                 qPrintable(u"step %1 at %2,%3"_s.arg(step).arg(x).arg(y)));
        }
        shown = now;
        before = text;
    }
    // Some of the 70 steps may repeat a picture and be skipped, but no more than ten. This makes
    // sure that the comparison covered frames that were really drawn.
    QVERIFY(live.shown >= 60);
}

void TstRenderer::movingItemsLeaveNothingBehind_data()
{
    QTest::addColumn<bool>("names");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("markers") << false << false << 1.0;
    QTest::newRow("markers and names") << true << false << 1.0;
    // Hero, destination and target move: long slanted lines, noted as pieces.
    QTest::newRow("markers and lines") << false << true << 1.0;
    // Drawn through the painter at a fractional scale, where rounding spreads.
    QTest::newRow("everything at 125%") << true << true << 1.25;
    QTest::newRow("everything at 150%") << true << true << 1.5;
}

void TstRenderer::movingItemsLeaveNothingBehind()
{
    // Frames with NPCs and barriers moving about; each buffer only restores what
    // it drew, so the last picture must equal that of a renderer that drew the
    // last frame on a clean buffer (after one frame before it, so its texts too
    // come from the text cache: at a fractional scale a cached text may sit a
    // fraction of a pixel off the one drawn the first time).
    QFETCH(bool, names);
    QFETCH(bool, lines);
    QFETCH(qreal, scale);
    // The frame depends on nothing but the step and the settings of the row, so the warm-up, the
    // moving renderer and the single one all get identical texts. NPC 0 goes from 200, 200 in step
    // 0 to 931, 589 in step 1. Positions reach beyond the map's 8000 x 5000, so NPCs also enter
    // and leave the picture.
    const auto frameAt = [lines](int step) {
        QString npcs;
        for (int i = 0; i < 40; ++i)
            npcs +=
                npcAt(200 + (i * 997 + step * 731) % 20000, 200 + (i * 577 + step * 389) % 12000);
        // Over the steps 0 to 6 the hero goes from 300, 4800 to 6900, 900, the destination from
        // 7900, 200 to 1900, 3800 and the target from 7000, 4500 to 1600, 3900. All of them stay
        // on the map, so each step draws its lines anew in another place.
        QString moving;
        if (lines)
            moving = QStringLiteral("<HERO_X>%1</HERO_X><HERO_Y>%2</HERO_Y><HERO_DX>%3</"
                                    "HERO_DX><HERO_DY>%4</HERO_DY>"
                                    "<TARGET_X>%5</TARGET_X><TARGET_Y>%6</TARGET_Y>")
                         .arg(300 + step * 1100)
                         .arg(4800 - step * 650)
                         .arg(7900 - step * 1000)
                         .arg(200 + step * 600)
                         .arg(7000 - step * 900)
                         .arg(4500 - step * 100);
        return frame(moving + QStringLiteral("<NPC_LIST>%1</NPC_LIST>").arg(npcs));
    };
    // Glyphs drawn once in this process come out a shade apart the next time:
    // every text is drawn once before anything is compared.
    {
        Rig warm;
        warm.switches.npcNames = names;
        warm.renderer.resize(QSize(800, 500), scale);
        for (int step = 0; step < 7; ++step)
            warm.pass(frameAt(step));
    }
    Rig moving;
    moving.switches.npcNames = names;
    moving.renderer.resize(QSize(800, 500), scale);
    QImage shown;
    for (int step = 0; step < 7; ++step) {
        moving.pass(frameAt(step));
        // Every pixel that differs from the picture before lies in the changed
        // region, which is all that the minimap box paints again.
        const QImage now = moving.renderer.picture().copy();
        const std::optional<QRegion> known = moving.renderer.changedRegion();
        if (!shown.isNull() && known) {
            const QRegion& changed = *known;
            for (int y = 0; y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x)
                    if (now.pixel(x, y) != shown.pixel(x, y))
                        QVERIFY2(changed.contains(QPoint(int(x / scale), int(y / scale))),
                                 qPrintable(u"%1,%2"_s.arg(x).arg(y)));
        }
        shown = now;
    }
    QVERIFY(moving.renderer.changedRegion().has_value()); // known after the first frames
    // A new frame that draws the same picture (only a figure beside the map
    // changed) leaves nothing to paint.
    moving.pass(u"<FPS>59</FPS>"_s + frameAt(6));
    // Seven steps and this frame make eight: the picture is announced again even though no pixel
    // of it changed.
    QCOMPARE(moving.shown, 8);
    QVERIFY(moving.renderer.changedRegion().has_value());
    // An empty region and a missing one mean different things: empty says that nothing has to be
    // painted, missing says that the change is not known.
    QVERIFY(moving.renderer.changedRegion()->isEmpty());
    Rig alone;
    alone.switches.npcNames = names;
    alone.renderer.resize(QSize(800, 500), scale);
    alone.pass(frameAt(5));
    alone.pass(frameAt(6)); // into the other buffer, a full copy of the layer
    QCOMPARE(moving.renderer.picture(), alone.renderer.picture());
}

void TstRenderer::labels()
{
    Rig r;
    int changes = 0;
    r.renderer.labelsChanged = [&changes](const MinimapLabels&) { ++changes; };
    const QString boosters = QStringLiteral(
        "<BOOSTERS>|<NAME>DAMAGE</NAME><TIME>09:59:00</TIME><AMMOUNT>10</AMMOUNT>"
        "|<NAME>EXPERIENCE_POINTS</NAME><TIME>02:00:00</TIME><AMMOUNT>25</AMMOUNT>|</BOOSTERS>");
    r.pass(frame(boosters + "<FPS>60</FPS><RAM>812</RAM><PING>42</PING>"));
    // A reference into the renderer and not a copy, so the checks further down see what later
    // passes and initMinimap make of the same captions.
    const MinimapLabels& l = r.renderer.labels();
    // A booster's place goes by its name and not by its position in the list: DAMAGE is 0, SHIELD
    // 1 and EXPERIENCE_POINTS 5. An amount of 10 with the time 09:59:00 becomes "10% (09:59:00)".
    QCOMPARE(l.boosters[0], QStringLiteral("10% (09:59:00)"));
    QCOMPARE(l.boosters[5], QStringLiteral("25% (02:00:00)"));
    QCOMPARE(l.boosters[1], QString());
    QCOMPARE(l.fps, QStringLiteral("FPS:60"));
    QCOMPARE(l.ram, QStringLiteral("RAM:812"));
    QCOMPARE(l.ping, QStringLiteral("MS:42"));
    // One call stands for all captions that a frame changed, here two boosters and three figures.
    QCOMPARE(changes, 1);
    // A booster no longer listed keeps its caption; the captions are set even
    // by a frame that ends early.
    r.pass(frame(
        QStringLiteral("<BOOSTERS><NAME>SHIELD</NAME><TIME>1</TIME><AMMOUNT>5</AMMOUNT></BOOSTERS>"
                       "<GROUP_MEMBERS>x</GROUP_MEMBERS>")));
    QCOMPARE(l.boosters[0], QStringLiteral("10% (09:59:00)"));
    QCOMPARE(l.boosters[1], QStringLiteral("5% (1)"));
    QCOMPARE(changes, 2);
    r.renderer.initMinimap();
    QCOMPARE(l.boosters[0], QString());
}

void TstRenderer::statusSeenAfterTheNpcStep_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("drop");
    QTest::addColumn<bool>("seen");
    QTest::newRow("complete frame") << "" << QStringList{} << true;
    // The CBS comes before the NPCs in the drawing order and the group members after them. A frame
    // without CBS_Y thus ends too soon to set the flag, while one with a bad member count ends
    // after it is set.
    QTest::newRow("ends before the NPCs") << "" << QStringList{"CBS_Y"} << false;
    QTest::newRow("ends after the NPCs")
        << "<GROUP_MEMBERS>x</GROUP_MEMBERS>" << QStringList{} << true;
}

void TstRenderer::statusSeenAfterTheNpcStep()
{
    QFETCH(QString, extra);
    QFETCH(QStringList, drop);
    QFETCH(bool, seen);
    Rig r;
    int calls = 0;
    r.renderer.statusSeenChanged = [&calls] { ++calls; };
    r.pass(frame(extra, drop));
    // The second frame differs in CFG, so it is worked through again. The callback must still have
    // come only once, since the flag was already set.
    r.pass(frame(extra + "<CFG>again</CFG>", drop));
    QCOMPARE(r.renderer.statusSeen(), seen);
    QCOMPARE(calls, seen ? 1 : 0);
}

void TstRenderer::statusLine_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain map") << ""
                               << "CFG:1 ";
    // The list has three items, the last with nothing but an X, and the line counts two of them.
    QTest::newRow("gate map counts NPCs")
        << "<MAP>GG ALPHA</MAP><NPC_LIST>" + npcAt(1, 1) + npcAt(2, 2) + "<X>3</X>|</NPC_LIST>"
        << "CFG:1 NPCs remaining:2";
    QTest::newRow("short NPC list") << "<MAP>GG ALPHA</MAP><NPC_LIST>TYPE|</NPC_LIST>"
                                    << "CFG:1 NPCs remaining:0";
    QTest::newRow("urgent quest") << "<EMERGENCYQUEST>1</EMERGENCYQUEST>"
                                  << "CFG:1  Urgent Quest Available ";
    QTest::newRow("eternal blacklight") << "<MAP>ETERNAL BL</MAP><WAVE>7</WAVE>"
                                        << "CFG:1  | Wave:7/105";
}

void TstRenderer::statusLine()
{
    QFETCH(QString, extra);
    QFETCH(QString, line);
    // Declared before the Rig and so destroyed after it. The renderer's pointer to it stays valid
    // for as long as the renderer lives.
    SettingsStore settings(allForms());
    Rig r;
    r.renderer.settings = &settings;
    r.pass(frame(extra));
    QCOMPARE(r.renderer.statusLine(), line);
}

void TstRenderer::questTreeOncePerRequest()
{
    Rig r;
    QuestRecorder tree;
    r.renderer.questTree = &tree;
    const QString quests =
        QStringLiteral("<QUESTSINFO>[total_quests:1][quest_1_start][quest_start:Hunter][quest_id:"
                       "42][conditions_idx:2]"
                       "[condition_1_start][condition_description:Kill "
                       "Streuner][condition_goal:20/20][condition_map:1-1][condition_1_end]"
                       "[condition_2_start][condition_description:Collect][condition_goal:3/"
                       "10][condition_map:anywhere][condition_2_end]"
                       "[quest_1_end]</QUESTSINFO>");
    r.pass(frame(quests));
    // Quest data in a frame does nothing on its own; a rebuild needs a request first.
    QVERIFY(tree.rebuilds.isEmpty());
    r.renderer.requestQuestsInfo();
    r.pass(frame(quests));
    // The frame is new but the request was used up by the one before, so the tree is not built a
    // second time.
    r.pass(frame(quests + "<CFG>2</CFG>"));
    QCOMPARE(tree.rebuilds.size(), 1);
    const QList<QuestNode>& nodes = tree.rebuilds.first();
    // One quest, its two conditions and a blank node at the end.
    QCOMPARE(nodes.size(), 4);
    QCOMPARE(nodes[0].key, QStringLiteral("42L"));
    QCOMPARE(nodes[0].text, QStringLiteral("Hunter"));
    QCOMPARE(nodes[1].parentKey, QStringLiteral("42L"));
    // The prefix of 4 characters is followed by 10 more, which the test does not look at further.
    QVERIFY(nodes[1].key.startsWith(QStringLiteral("sub_")) && nodes[1].key.size() == 14);
    // A goal of 20/20 is reached, so the text ends in a star and turns green, while 3/10 stays
    // white. The map is named for 1-1 but left out when it says anywhere.
    QCOMPARE(nodes[1].text, QStringLiteral("Kill Streuner Goal: 20/20 on the:1-1 map *"));
    QCOMPARE(nodes[1].colour, vbRgb(0x0000C000));
    QCOMPARE(nodes[2].text, QStringLiteral("Collect Goal: 3/10"));
    QCOMPARE(nodes[2].colour, qRgb(255, 255, 255));
    QCOMPARE(nodes[3].text, QString());
    QCOMPARE(nodes[3].key.size(), 145);
    QVERIFY(!r.renderer.questsInfoRequested());
}

void TstRenderer::questsInfo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("read"); // id: goals
    const QString q1 =
        QStringLiteral("[quest_1_start][quest_id:7][conditions_idx:1]"
                       "[condition_1_start][condition_goal:1/2][condition_1_end][quest_1_end]");
    QTest::newRow("one quest") << "[total_quests:1]" + q1 << true << QStringList{"7:1/2"};
    // The total is only an upper limit. Reading must stop when the blocks run out, and nothing may
    // be reserved or repeated two billion times.
    QTest::newRow("total larger than the blocks")
        << "[total_quests:2000000000]" + q1 << true << QStringList{"7:1/2"};
    QTest::newRow("no total") << q1 << false << QStringList{};
    QTest::newRow("total 0") << "[total_quests:0]" + q1 << true << QStringList{};
    // The condition count "x" would make the parse fail, but a quest with an empty id is passed
    // over before its count matters.
    QTest::newRow("empty id skipped")
        << "[total_quests:1][quest_1_start][quest_id:][conditions_idx:x][quest_1_end]" << true
        << QStringList{};
    // The parse fails, yet the quest read so far stays in the result, without goals. A caller has
    // to look at ok and not at whether the list is empty.
    QTest::newRow("no condition count")
        << "[total_quests:1][quest_1_start][quest_id:7][quest_1_end]" << false << QStringList{"7:"};
    // "12" is too short to be a goal and is just left out. "123" in the next row is long enough
    // but has no slash, and that ends the parse as a failure.
    QTest::newRow("short goal skipped")
        << "[total_quests:1][quest_1_start][quest_id:7][conditions_idx:1]"
           "[condition_1_start][condition_goal:12][condition_1_end][quest_1_end]"
        << true << QStringList{"7:"};
    QTest::newRow("goal without slash")
        << "[total_quests:1][quest_1_start][quest_id:7][conditions_idx:1]"
           "[condition_1_start][condition_goal:123][condition_1_end][quest_1_end]"
        << false << QStringList{"7:"};
}

void TstRenderer::questsInfo()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, read);
    const QuestsInfo info = parseQuestsInfo(text);
    QCOMPARE(info.ok, ok);
    QStringList seen;
    for (const QuestInfo& q : info.quests) {
        QStringList goals;
        for (const QuestCondition& c : q.conditions)
            goals << c.goal;
        // Gives one string for each quest, such as "7:1/2", or "7:" for a quest without goals, so
        // that a whole result compares in one step.
        seen << q.id + u':' + goals.join(u',');
    }
    QCOMPARE(seen, read);
}

void TstRenderer::zonesSnapshotOnce()
{
    Rig r;
    ZonesRecorder zones;
    r.renderer.zonesEditor = &zones;
    r.renderer.requestZonesCopy();
    r.pass(frame(QStringLiteral("<GROUP_MEMBERS>x</GROUP_MEMBERS>"))); // ends early: no copy
    QVERIFY(zones.snapshots.isEmpty());
    r.pass(frame());
    // The other CFG makes this a new frame that is drawn, so a request that was still open would
    // give a second snapshot here.
    r.pass(frame(QStringLiteral("<CFG>2</CFG>")));
    QCOMPARE(zones.snapshots.size(), 1);
    // Two of the three passes were drawn. The request outlived the frame that ended early and was
    // met by the next good one.
    QCOMPARE(r.shown, 2);
    QVERIFY(!r.renderer.zonesCopyPending());
}

void TstRenderer::steeringUsesTheMinimapSize()
{
    Rig r;
    // The map's size comes with a frame, so one has to pass before a point can be turned into game
    // units.
    r.pass(frame());
    // The way back from pixels to game units: 400 * 8000 / 800 is 4000 and 250 * 5000 / 500 is
    // 2500. value_or turns a missing result into a plain failed comparison.
    QCOMPARE(r.renderer.steeringParameters(QPointF(400, 250)).value_or(QString()),
             QStringLiteral("<X>4000</X><Y>2500</Y>"));
}

void TstRenderer::sharpOnHighDensityScreens()
{
    Rig r;
    r.renderer.resize(QSize(800, 500), 2.0);
    r.pass(frame(QStringLiteral("<NPC_LIST>%1</NPC_LIST>").arg(npcAt(1000, 2000))));
    const QImage& p = r.renderer.picture();
    QCOMPARE(p.size(), QSize(1600, 1000));
    QCOMPARE(p.devicePixelRatio(), 2.0);
    // Read in device pixels: game 1000, 2000 is the logical pixel 100, 200, and at a scale of 2
    // that is 200, 400.
    QCOMPARE(p.pixel(200, 400) | 0xFF000000, rgb(0x000000C0));
}

// Creates the application object that drawing text with Qt needs and runs the slots. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TstRenderer)
#include "tst_renderer.moc"

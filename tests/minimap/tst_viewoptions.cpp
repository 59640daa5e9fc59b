/*
 * Checks the map view settings from three sides: the ini file they are stored in, the menu entries
 * that flip them, and the helpers that parse frame rates and map picture listings. The file tests
 * write a small ini into a temporary directory, load it into a ViewOptions, save over the same
 * path and inspect the text or a second instance. The remaining tests touch no files. Each test
 * builds its own objects, so none depends on another having run.
 */
#include "minimap/viewoptions.h"
#include "text/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

class TstViewOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStartDefaults();
    void roundTripKeepsSettings();
    void toggles();
    // QtTest pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the names must stay matched.
    void fps_data();
    void fps();
    void listing();
    void plainNames_data();
    void plainNames();
};

void TstViewOptions::firstStartDefaults()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Rorodivar.ini");
    // The file lacks the map section, which is what makes load fall back to first-start defaults.
    // It also ends without a line break, so save has to add one before appending its section.
    writeTextFile(file, u"[settings]\r\nUseTaskSystem=1");
    ViewOptions v;
    v.load(file);
    for (const ViewMenuItem& item : viewMenuItems())
        QCOMPARE(v.checked(QString::fromLatin1(item.menu)),
                 QByteArray(item.menu) == "showMapName_menu");
    QVERIFY(v.save(file));
    const QString text = readTextFile(file);
    QVERIFY(text.startsWith(
        QStringLiteral("[settings]\r\nUseTaskSystem=1\r\n[ZarnikMapRender]\r\n"
                       "displaySettings_background=0\r\ndisplaySettings_ShowMap=1\r\n"
                       "displaySettings_ShowSpeed=0\r\ndisplaySettings_ShowUridiumPH=0\r\n")));
    QCOMPARE(text.count(QStringLiteral("displaySettings_")), 13);
}

void TstViewOptions::roundTripKeepsSettings()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Rorodivar.ini");
    // Here the section exists with a single key, so the first-start defaults do not apply: the map
    // name is on in the test above but off here.
    writeTextFile(file, u"[settings]\r\nDefaultBotProfile=a.json\r\n[ZarnikMapRender]\r\n"
                        u"displaySettings_upgradedLasers=1\r\n");
    ViewOptions v;
    v.load(file);
    QVERIFY(v.checked(QStringLiteral("upgradedLasersCounterMenu")));
    QVERIFY(!v.checked(QStringLiteral("showMapName_menu"))); // missing key reads "0"
    QCOMPARE(v.switches.deaths, QString());                  // menu-less keys stay empty
    v.toggle(QStringLiteral("showMapBG_menu"));
    v.toggle(QStringLiteral("NpcName_MM"));
    QVERIFY(v.save(file));
    ViewOptions again;
    again.load(file);
    QVERIFY(again.checked(QStringLiteral("showMapBG_menu")));
    QVERIFY(again.checked(QStringLiteral("upgradedLasersCounterMenu")));
    // Toggled on before the save, yet off after reloading, because this switch is not written to
    // the file.
    QVERIFY(!again.checked(QStringLiteral("NpcName_MM"))); // run-only
    QVERIFY(readTextFile(file).contains(QStringLiteral("DefaultBotProfile=a.json")));
    QVERIFY(readTextFile(file).contains(QStringLiteral("displaySettings_Deaths=\r\n")));
}

void TstViewOptions::toggles()
{
    ViewOptions v;
    for (const ViewMenuItem& item : viewMenuItems()) {
        const QString menu = QString::fromLatin1(item.menu);
        const bool before = v.checked(menu);
        QVERIFY(v.toggle(menu));
        QCOMPARE(v.checked(menu), !before);
    }
    // Every menu entry was flipped exactly once, so these values are the opposites of a fresh
    // object's: background went from off to "1", showMap from on to "0".
    QVERIFY(v.switches.targetInfo && v.switches.shipType);
    QCOMPARE(v.switches.background, QStringLiteral("1"));
    QCOMPARE(v.switches.showMap, QStringLiteral("0"));
    QVERIFY(!v.toggle(QStringLiteral("LogWindowMM")));
}

void TstViewOptions::fps_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("interval"); // -1: unchanged
    // The interval is 1000 ms divided by the rate, rounded to nearest: 1000 / 60 = 16.67 gives 17,
    // and 1000 / 150 = 6.67 gives 7. Rates outside 1 to 150 yield no value.
    QTest::newRow("60") << "60" << 17;
    QTest::newRow("1") << "1" << 1000;
    QTest::newRow("150") << "150" << 7;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("151") << "151" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "abc" << -1;
}

void TstViewOptions::fps()
{
    QFETCH(QString, answer);
    QFETCH(int, interval);
    QCOMPARE(ViewOptions::intervalForFps(answer).value_or(-1), interval);
}

void TstViewOptions::listing()
{
    const QString page =
        QStringLiteral("<pre><a href=\"/gitControl/\">Parent Directory</a>\n"
                       "<a href=\"/gitControl/maps_background/1-1.jpg\">1-1.jpg</a> 12k\n"
                       "<a href=\"/gitControl/maps_background/readme.txt\">readme.txt</a>\n"
                       "<a href=\"/gitControl/maps_background/../../evil.jpg\">evil</a>\n"
                       "<a href=\"/gitControl/maps_background/5-2.jpg\">5-2.jpg</a></pre>");
    const QList<MapPictureLink> links = parseMapListing(page);
    // The parent directory and readme.txt links are dropped, leaving three. A failed QCOMPARE
    // returns from the test, so the indexing below never runs on a shorter list.
    QCOMPARE(links.size(), 3);
    QCOMPARE(links[0].link, QStringLiteral("/gitControl/maps_background/1-1.jpg"));
    QCOMPARE(links[0].fileName, QStringLiteral("1-1.jpg"));
    // The parser keeps the ../../evil.jpg entry, so callers must check fileName with
    // isPlainFileName before using it as a local name.
    QVERIFY(!isPlainFileName(links[1].fileName));
    QCOMPARE(links[2].fileName, QStringLiteral("5-2.jpg"));
    QVERIFY(parseMapListing(QStringLiteral("garbage")).isEmpty());
}

void TstViewOptions::plainNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("map") << "1-1.jpg" << true;
    QTest::newRow("spaces") << "ETERNAL BL.jpg" << true;
    QTest::newRow("slash") << "a/b.jpg" << false;
    QTest::newRow("backslash") << "a\\b.jpg" << false;
    // Two consecutive dots are enough for rejection, even without a path separator.
    QTest::newRow("dots") << "..jpg" << false;
    QTest::newRow("empty") << "" << false;
}

void TstViewOptions::plainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFileName(name), plain);
}

QTEST_GUILESS_MAIN(TstViewOptions)
#include "tst_viewoptions.moc"

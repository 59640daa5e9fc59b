/*
 * Checks the helpers that convert between game coordinates and minimap pixels, build hero move
 * parameters, decide whether steering is allowed, and format numbers and box captions. Most checks
 * are table driven: a data function fills rows of inputs and expected results, and the matching
 * test function fetches one row and compares. The marker round trip and the settings check carry
 * their inputs in their own bodies. No state passes from one test to another.
 */
#include "minimap/renderer.h"
#include "minimap/transforms.h"
#include "settings/settingsstore.h"

#include <QTest>

using namespace velto;

// Qt Test finds the private slots through the meta-object and pairs them by name: a slot ending in
// _data runs first, then its partner runs once for each row. Renaming one of a pair breaks the
// link.
class TstTransforms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toMinimap_data();
    void toMinimap();
    void clickOnAMarkerSteersToItsPoint();
    void plainNumbers_data();
    void plainNumbers();
    void moveHero_data();
    void moveHero();
    void steeringConditions_data();
    void steeringConditions();
    void steeringReadsTheSetting();
    void numberPattern_data();
    void numberPattern();
    void boxCaptions_data();
    void boxCaptions();
};

void TstTransforms::toMinimap_data()
{
    // Column names and types must match the QFETCH calls in the test function, and each row must
    // stream exactly these types. That is why the expected values carry an f suffix or a float
    // cast.
    QTest::addColumn<QString>("v");
    QTest::addColumn<QString>("mapSize");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("expected");
    // The scale is value / map size * pixels: 10500 / 21000 * 800 = 400.
    QTest::newRow("middle") << "10500"
                            << "21000" << 800.0 << true << 400.0f;
    QTest::newRow("single precision") << "1"
                                      << "3" << 1.0 << true << float(1.0 / 3.0);
    // Values off the map are not clamped: -2100 / 21000 * 800 = -80.
    QTest::newRow("negative") << "-2100"
                              << "21000" << 800.0 << true << -80.0f;
    // An empty value yields 0 even though the map size is empty too, while a real value with an
    // empty map size yields no result.
    QTest::newRow("empty needs no map size") << ""
                                             << "" << 800.0 << true << 0.0f;
    QTest::newRow("map size 0") << "5"
                                << "0" << 800.0 << false << 0.0f;
    QTest::newRow("map size empty") << "5"
                                    << "" << 800.0 << false << 0.0f;
    QTest::newRow("map size not a number") << "5"
                                           << "wide" << 800.0 << false << 0.0f;
    QTest::newRow("value not a number") << "east"
                                        << "21000" << 800.0 << false << 0.0f;
}

void TstTransforms::toMinimap()
{
    QFETCH(QString, v);
    QFETCH(QString, mapSize);
    QFETCH(double, pixels);
    QFETCH(bool, ok);
    QFETCH(float, expected);
    const std::optional<float> x = gameToMinimapX(v, mapSize, pixels);
    const std::optional<float> y = gameToMinimapY(v, mapSize, pixels);
    QCOMPARE(x.has_value(), ok);
    QCOMPARE(y.has_value(), ok);
    // Rows that expect no result must skip this block, since dereferencing an empty optional is
    // undefined.
    if (ok) {
        QCOMPARE(*x, expected);
        QCOMPARE(*y, expected);
    }
}

void TstTransforms::clickOnAMarkerSteersToItsPoint()
{
    // Width and height scale differently here, so mixing up the axes would show.
    const MinimapTransform t(QSizeF(813, 517), u"21000", u"13500");
    // 20999 lies beyond the map height of 13500, so the Y pass also covers a point past the edge,
    // at about pixel 804 of 517.
    for (double game : {0.0, 1.0, 777.0, 10500.0, 20999.0}) {
        const double back = *minimapToGameX(*t.x(game), u"21000", 813);
        // One pixel spans about 25.8 game units (21000 / 813), so rounding the marker to whole
        // pixels would miss this tolerance: 777 maps to about 30.08, and pixel 30 would come back
        // as about 774.9.
        QVERIFY(qAbs(back - game) < 0.01);
        const double backY = *minimapToGameY(*t.y(game), u"13500", 517);
        QVERIFY(qAbs(backY - game) < 0.01);
    }
    // Without a usable map size or with a pixel extent of 0 there is no scale, so the result is
    // empty.
    QVERIFY(!minimapToGameX(1, u"", 800));
    QVERIFY(!minimapToGameX(1, u"21000", 0));
}

void TstTransforms::plainNumbers_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 10500.0 << "10500";
    QTest::newRow("fraction") << 3228.75 << "3228.75";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // 1e21 is beyond the range of a 64-bit integer, so formatting through one would fail this row.
    QTest::newRow("large, no exponent") << 1e21 << "1000000000000000000000";
    QTest::newRow("small, no exponent") << 0.00001 << "0.00001";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -12.5 << "-12.5";
}

void TstTransforms::plainNumbers()
{
    QFETCH(double, v);
    QFETCH(QString, text);
    QCOMPARE(plainNumber(v), text);
}

void TstTransforms::moveHero_data()
{
    QTest::addColumn<QPointF>("pixel");
    QTest::addColumn<QString>("mapw");
    QTest::addColumn<QString>("maph");
    QTest::addColumn<QString>("parameters");
    QTest::newRow("centre") << QPointF(400, 250) << "21000"
                            << "13500"
                            << "<X>10500</X><Y>6750</Y>";
    // 123 / 800 * 21000 = 3228.75 keeps its fraction, and 1 / 500 * 13500 = 27 is written without
    // a decimal point.
    QTest::newRow("not rounded") << QPointF(123, 1) << "21000"
                                 << "13500"
                                 << "<X>3228.75</X><Y>27</Y>";
    // One unusable dimension voids the whole result, even though X could be computed.
    QTest::newRow("MAPH not a number") << QPointF(1, 1) << "21000"
                                       << "?"
                                       << "";
}

void TstTransforms::moveHero()
{
    QFETCH(QPointF, pixel);
    QFETCH(QString, mapw);
    QFETCH(QString, maph);
    QFETCH(QString, parameters);
    // An absent result is folded into an empty string, so rows expecting failure leave the text
    // empty.
    QCOMPARE(moveHeroParameters(pixel, QSizeF(800, 500), mapw, maph).value_or(QString()),
             parameters);
}

void TstTransforms::steeringConditions_data()
{
    QTest::addColumn<bool>("setting");
    QTest::addColumn<qint64>("browser");
    QTest::addColumn<bool>("profile");
    QTest::addColumn<QString>("mapw");
    QTest::addColumn<bool>("allowed");
    // Steering needs the setting on, a map width text longer than one character, and either a
    // nonzero browser value or an applied profile. The qint64 casts match the column type.
    QTest::newRow("browser runs") << true << qint64(4242) << false << "21000" << true;
    QTest::newRow("profile applied") << true << qint64(0) << true << "21000" << true;
    QTest::newRow("neither") << true << qint64(0) << false << "21000" << false;
    QTest::newRow("setting off") << false << qint64(4242) << true << "21000" << false;
    QTest::newRow("MAPW one character") << true << qint64(4242) << true << "9" << false;
    QTest::newRow("MAPW two characters") << true << qint64(4242) << true << "90" << true;
}

void TstTransforms::steeringConditions()
{
    QFETCH(bool, setting);
    QFETCH(qint64, browser);
    QFETCH(bool, profile);
    QFETCH(QString, mapw);
    QFETCH(bool, allowed);
    QCOMPARE(steeringAllowed(setting, browser, profile, mapw), allowed);
}

void TstTransforms::steeringReadsTheSetting()
{
    SettingsStore store(allForms());
    const QString field = QStringLiteral("frmMiscellaneous.Check_ShipDirectionViaMinimap");
    // Browser 0 with the profile applied meets the other conditions, so only the stored setting
    // can change the outcome between the two calls.
    QVERIFY(steeringAllowed(store, 0, true, u"21000")); // on by default
    store.setOn(field, false);
    QVERIFY(!steeringAllowed(store, 0, true, u"21000"));
}

void TstTransforms::numberPattern_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero shows nothing") << "0"
                                        << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("small") << "999"
                           << "999";
    QTest::newRow("thousands") << "1234567"
                               << "1,234,567";
    QTest::newRow("beyond the pattern") << "1234567890"
                                        << "1,234,567,890";
    QTest::newRow("negative") << "-1234"
                              << "-1,234";
    // A half rounds up here; rounding half to even would give 1,234.
    QTest::newRow("rounded") << "1234.5"
                             << "1,235";
    // The blank for zero is decided after rounding: 0.4 becomes 0 and so shows nothing.
    QTest::newRow("rounds to zero") << "0.4"
                                    << "";
    QTest::newRow("no number") << "n/a"
                               << "n/a";
}

void TstTransforms::numberPattern()
{
    QFETCH(QString, number);
    QFETCH(QString, text);
    QCOMPARE(formatNumberPattern(number), text);
}

void TstTransforms::boxCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("stinger") << "box_THE_STINGER"
                             << "SUN BOX";
    QTest::newRow("solar clash") << "box_SOLAR_CLASH"
                                 << "SUN BOX";
    QTest::newRow("uberannihilator") << "box_UBERANNIHILATOR_BOX"
                                     << "SUN BOX";
    // The sun box names must match in full; a longer name containing one is returned unchanged.
    QTest::newRow("sun box name inside a longer one") << "box_THE_STINGER_2"
                                                      << "box_THE_STINGER_2";
    // HITAC, by contrast, is matched inside a longer name, and the next row shows that case
    // matters.
    QTest::newRow("hitac inside") << "xx_box_HITAC_MINION"
                                  << "HITAC BOX";
    QTest::newRow("hitac lower case") << "box_hitac"
                                      << "box_hitac";
    QTest::newRow("other") << "BONUS_BOX"
                           << "BONUS_BOX";
}

void TstTransforms::boxCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QCOMPARE(boxCaption(name), caption);
}

// Generates a main with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstTransforms)
#include "tst_transforms.moc"

/*
 * Feeds frames to a StatusProcessor and checks its two outputs: the strings left in SessionStatus
 * and the calls made on the minimap. RecordingMinimap turns those calls into short texts, so a
 * test can compare both their order and their arguments with one list. The processor is given the
 * status and the address of the minimap, so both are declared before it and outlive it. The map
 * name tables call normaliseMapName and isGateMap directly, without a frame.
 */
#include "status/statusprocessor.h"

#include <QTest>

using namespace velto;

namespace {

struct RecordingMinimap final : MinimapSink {
    QStringList calls;
    // Scripted result of showPet(). With false the processor must stop there and not render.
    bool petConverts = true;
    bool showPet(QStringView x, QStringView y) override
    {
        // Noted before the answer is given, so a point that does not convert still leaves its line
        // in calls.
        calls << QStringLiteral("pet %1,%2").arg(x, y);
        return petConverts;
    }
    void hidePet() override { calls << QStringLiteral("hide"); }
    void renderMinimap(const QString&, const FrameTags& tags) override
    {
        calls << QStringLiteral("render ") + tags[FrameTag::MAP].toString();
    }
};

} // namespace

class TstStatusProcessor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storesTheNineteenValues();
    void emptyTextStoresEmptyValuesAndDrawsNothing();
    void petMarker_data();
    void petMarker();
    void newTextIsReadAgain();
    void mapNames_data();
    void mapNames();
    void gateMaps_data();
    void gateMaps();
};

void TstStatusProcessor::storesTheNineteenValues()
{
    SessionStatus status;
    RecordingMinimap minimap;
    StatusProcessor processor(status, &minimap);
    QString text;
    // Uses the position of each stored field as its FrameTag, so the first tags must stand in the
    // same order as SessionStatus::fields. Each value is the tag name in lower case, as in
    // <MAP>map</MAP>, which makes a value stored in the wrong field easy to spot.
    for (std::size_t i = 0; i < SessionStatus::fields.size(); ++i) {
        const QString name = QString::fromLatin1(frameTagName(FrameTag(int(i))));
        text += u'<' + name + u'>' + name.toLower() + QStringLiteral("</") + name + u'>';
    }
    processor.processStatusFrame(text);
    QCOMPARE(status.MAP, QStringLiteral("map"));
    QCOMPARE(status.CBS_D, QStringLiteral("cbs_d"));
    QCOMPARE(status.UPGRADED_LASERS, QStringLiteral("upgraded_lasers"));
    // No PET_X: a required number is missing, nothing is drawn.
    QCOMPARE(minimap.calls, QStringList());
}

void TstStatusProcessor::emptyTextStoresEmptyValuesAndDrawsNothing()
{
    SessionStatus status;
    // Filled beforehand so the test can tell fields that were cleared from fields that were never
    // written.
    status.MAP = QStringLiteral("1-1");
    status.SPEED = QStringLiteral("300");
    RecordingMinimap minimap;
    StatusProcessor processor(status, &minimap);
    processor.processStatusFrame(QString());
    for (const SessionStatus::Field f : SessionStatus::fields)
        QVERIFY((status.*f).isEmpty());
    QCOMPARE(minimap.calls, QStringList());
}

void TstStatusProcessor::petMarker_data()
{
    // The frames leave out MAP because petMarker() appends it; that is where the 1-1 in the render
    // lines comes from.
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("both above 0") << "<PET_X>100</PET_X><PET_Y>500</PET_Y>" << true
                                  << QStringList{"pet 100,500", "render 1-1"};
    // 0 does not count as above 0, so the marker is hidden, but the map is still rendered.
    QTest::newRow("x is 0") << "<PET_X>0</PET_X><PET_Y>500</PET_Y>" << true
                            << QStringList{"hide", "render 1-1"};
    QTest::newRow("negative y") << "<PET_X>5</PET_X><PET_Y>-1</PET_Y>" << true
                                << QStringList{"hide", "render 1-1"};
    // A missing coordinate differs from a 0: nothing is called at all, not even hidePet(). A PET_Y
    // that is not a number ends the same way.
    QTest::newRow("no PET_X") << "<PET_Y>500</PET_Y>" << true << QStringList{};
    QTest::newRow("PET_Y not a number")
        << "<PET_X>5</PET_X><PET_Y>five</PET_Y>" << true << QStringList{};
    // showPet() is called and answers false, so its line stays the only one.
    QTest::newRow("point does not convert")
        << "<PET_X>5</PET_X><PET_Y>5</PET_Y>" << false << QStringList{"pet 5,5"};
}

void TstStatusProcessor::petMarker()
{
    QFETCH(QString, frame);
    frame += QStringLiteral("<MAP>1-1</MAP>");
    QFETCH(bool, converts);
    QFETCH(QStringList, calls);
    SessionStatus status;
    RecordingMinimap minimap;
    minimap.petConverts = converts;
    StatusProcessor processor(status, &minimap);
    processor.processStatusFrame(frame);
    QCOMPARE(minimap.calls, calls);
}

void TstStatusProcessor::newTextIsReadAgain()
{
    SessionStatus status;
    RecordingMinimap minimap;
    StatusProcessor processor(status, &minimap);
    const QString first = QStringLiteral("<MAP>1-1</MAP><PET_X>1</PET_X><PET_Y>1</PET_Y>");
    processor.processStatusFrame(first);
    // Handing over the very same string again must still draw; the first three renders in the list
    // below all show 1-1.
    processor.processStatusFrame(first);
    QCOMPARE(status.MAP, QStringLiteral("1-1"));
    // The same content in a new text, then a different one.
    processor.processStatusFrame(QString(first.constData(), first.size()));
    processor.processStatusFrame(QStringLiteral("<MAP>2-2</MAP><PET_X>2</PET_X><PET_Y>1</PET_Y>"));
    QCOMPARE(status.MAP, QStringLiteral("2-2"));
    // Both pet coordinates are above 0 in every frame, so calls holds pet lines as well. The
    // filter leaves one render line for each of the four frames.
    QCOMPARE(minimap.calls.filter(QStringLiteral("render")),
             QStringList({"render 1-1", "render 1-1", "render 1-1", "render 2-2"}));
}

void TstStatusProcessor::mapNames_data()
{
    // GoP may stand anywhere and replaces the whole name, so "GoP 3 (hard)" becomes "GoP". ETERNAL
    // BL has to be the entire name: with a 2 after it the text stays as received. Both comparisons
    // mind upper and lower case.
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("kept");
    QTest::newRow("GoP anywhere") << "GoP 3 (hard)"
                                  << "GoP";
    QTest::newRow("gop in lower case") << "gop 3"
                                       << "gop 3";
    QTest::newRow("Eternal BL") << "ETERNAL BL"
                                << "EBL";
    QTest::newRow("Eternal BL in lower case") << "eternal bl"
                                              << "eternal bl";
    QTest::newRow("Eternal BL with more") << "ETERNAL BL 2"
                                          << "ETERNAL BL 2";
    QTest::newRow("Devolarium") << "DEVOLARIUM ATTACK"
                                << "Dev Attack";
    QTest::newRow("plain") << "1-1"
                           << "1-1";
}

void TstStatusProcessor::mapNames()
{
    QFETCH(QString, received);
    QFETCH(QString, kept);
    QCOMPARE(normaliseMapName(received), kept);
}

void TstStatusProcessor::gateMaps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("gate");
    QTest::newRow("alpha") << "ALPHA" << true;
    QTest::newRow("inside a name") << "GG KAPPA 2" << true;
    QTest::newRow("LoW exact case") << "LoW" << true;
    // Case matters here: LoW is a gate, low is not.
    QTest::newRow("low lower case") << "low" << false;
    QTest::newRow("GoP") << "GoP" << true;
    // EBL is what normaliseMapName makes of ETERNAL BL, so that map does not count as a gate once
    // its name has been normalised.
    QTest::newRow("Eternal BL after normalising") << "EBL" << false;
    QTest::newRow("home map") << "1-1" << false;
    QTest::newRow("empty") << "" << false;
}

void TstStatusProcessor::gateMaps()
{
    QFETCH(QString, name);
    QFETCH(bool, gate);
    QCOMPARE(isGateMap(name), gate);
}

QTEST_GUILESS_MAIN(TstStatusProcessor)
#include "tst_statusprocessor.moc"

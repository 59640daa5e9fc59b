// The engine stand-in's frames carry every tag the tool reads, and the hero does
// what the profile and the user ask.
#include "simulation.h"
#include "text/text.h"

#include <QTest>

using namespace velto;

// Checks the simulated engine through the text frames it produces, reading values back with
// tagValue as text. One test looks for the tags and ship types a full frame must carry, and for
// the quest information that a frame made with false leaves out. The other drives the hero through
// hunting, steering and hunting again by calling step repeatedly, then checks the size of a
// crowded frame. Each test makes its own simulations, so neither depends on the other's state or
// order.
class TstSimulation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTag();
    void huntsListedNpcsAndFollowsSteering();
};

void TstSimulation::everyTag()
{
    sim::Simulation s(7);
    s.step(0.04);
    const QString frame = s.frame(true);
    const char* tags[] = {"MAP",
                          "COMP",
                          "FPS",
                          "RAM",
                          "PING",
                          "WAVE",
                          "CBS_D",
                          "CBS_N",
                          "MAPW",
                          "MAPH",
                          "CARGO",
                          "CFG",
                          "MAXCARGO",
                          "DREWARDS",
                          "HS",
                          "ACTION",
                          "SUBACTION",
                          "SPEED",
                          "UPGRADED_LASERS",
                          "PET_X",
                          "PET_Y",
                          "EMERGENCYQUEST",
                          "BOOSTERS",
                          "BARRIERS_LIST",
                          "EDGES_LIST",
                          "CBS_X",
                          "CBS_Y",
                          "CBSTYPE",
                          "CBS_MODULES",
                          "BASEPOINTS_LIST",
                          "HERO_X",
                          "HERO_Y",
                          "HERO_DX",
                          "HERO_DY",
                          "NPC_LIST",
                          "HP",
                          "SHD",
                          "HPMAX",
                          "SHDMAX",
                          "TARGET_NAME",
                          "TARGET_X",
                          "TARGET_Y",
                          "BOXES_LIST",
                          "MEMORIZED_BOXES",
                          "PATH",
                          "BOOTY_LIST",
                          "PALLADIUM_LIST",
                          "PLUTUS_GENERATORS",
                          "SHIPS_LIST",
                          "GATES_LIST",
                          "QUESTSINFO",
                          "MINES",
                          "RELAYS",
                          "LOCATOR",
                          "GROUP_MEMBERS",
                          "PETHP",
                          "PETMAXHP",
                          "PETNAME",
                          "RELOAD"};
    for (const char* tag : tags) {
        // The brackets are part of the search, so the longer tag HPMAX cannot stand in for a
        // missing HP. The first missing tag ends the test, with its name as the message.
        const QString open = u'<' + QString::fromLatin1(tag) + u'>';
        QVERIFY2(frame.contains(open), tag);
    }
    // Looked up inside the ship list alone, as a word like Pet could turn up elsewhere in the
    // frame.
    for (const char* type : {"friend", "clan_pna", "clan_mate", "enemy", "clan_war", "Pet"})
        QVERIFY2(tagValue(frame, u"SHIPS_LIST").contains(QString::fromLatin1(type)), type);
    QCOMPARE(tagValue(frame, u"MAPW"), QStringLiteral("21000"));
    QVERIFY(tagValue(frame, u"QUESTSINFO").startsWith(QStringLiteral("[total_quests:1]")));
    QVERIFY(!s.frame(false).contains(QStringLiteral("<QUESTSINFO>")));
}

void TstSimulation::huntsListedNpcsAndFollowsSteering()
{
    sim::Simulation s(3);
    s.setHuntList({QStringLiteral("-=[ Saimon ]=-")});
    // Ten steps of 0.1 leave time to pick a target; the test does not say at which step that
    // happens.
    for (int i = 0; i < 10; ++i)
        s.step(0.1);
    QCOMPARE(tagValue(s.frame(false), u"TARGET_NAME"), QStringLiteral("-=[ Saimon ]=-"));
    s.steer({100, 200});
    s.step(0.1);
    // The destination is compared as text, so 100 must be written without decimals.
    QCOMPARE(tagValue(s.frame(false), u"HERO_DX"), QStringLiteral("100"));
    QCOMPARE(tagValue(s.frame(false), u"HERO_DY"), QStringLiteral("200"));
    // Steering drops the target: the name is empty after a single step, though the hunt list is
    // unchanged.
    QCOMPARE(tagValue(s.frame(false), u"TARGET_NAME"), QString());
    // Once there, it goes hunting again.
    for (int i = 0; i < 400; ++i)
        s.step(0.1);
    // The 400 steps add up to 40, which has to cover both the way to the steered point and finding
    // a target again.
    QCOMPARE(tagValue(s.frame(false), u"TARGET_NAME"), QStringLiteral("-=[ Saimon ]=-"));
    sim::Simulation crowded(1);
    crowded.populate(300, 100, 300, 100, 50);
    // The size counts UTF-16 units of the string, not bytes.
    QVERIFY(crowded.frame(false).size() > 50000);
}

// Runs without a GUI application, so no display is needed. The moc file has to be included after
// it because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstSimulation)
#include "tst_simulation.moc"

/*
 * Checks the settings part of a profile in both directions: the text built from a store, and the
 * store filled from a text. Fields are written as "field=value", with "#row" after the field for
 * one row of a list. Most tests put such values into a store, save or load, and compare single
 * fields or pieces of text. The full round trip goes from one rig to another, and its result is
 * kept per registry for the many data rows that read it. Tests first make sure that the store can
 * hold the profile's fields wherever they use the macro for it.
 */
#include "profile/keytable.h"
#include "profile/profile.h"
#include "profile/sections.h"
#include "testregistry.h"
#include "text/files.h"

#include <QHash>
#include <QSet>
#include <QTest>

using namespace velto;
using namespace velto::test;

namespace {

// The profile of a store that holds its initial values and no section.
const char* const kBlankProfile = R"([settings]
ClientName=Official
CollectBonusBoxes=0
CollectAgatusBox=0
CollectGiftBox=0
CollectPumpkinBoxes=0
CollectCargoBoxes=0
CollectDemonBoxes=0
CollectCurcubitorBoxes=0
CollectFlowerBoxes=0
CollectBirthdayBoxes=0
CollectBattlepassBox=0
CollectStyxusBox=0
CollectMimesisBox=0
CollectEggBox=0
CollectInvokeBoxes=0
CollectGoPBoxes=0
CollectHitacBoxes=0
CollectLuminiumBoxes=0
CollectLabyrinthBoxes=0
CollectWhileShooting=0
CollectWhileShootingRadius=0
WaitDead=0
PETUsage=0
PETGear=
CheckPETEverySeconds=35
PETLocatorNpc=
PriorityLocatorNpc=0
PucharsePETFuel=0
PETFuelToPucharse=0
BotTickTime=50
ActivatePETReviveLimit=0
PETLimitDeaths=999999
deactivatePetTraveling=0
repair_pet_hp=0
RepairShipWithPET=0
MaxPirateBox=500
MainMap=x-1
LoginPortal=Standard
enableAssembly=0
useBreaks=0
RestEveryRnd=180
RestXMinutesRnd=30
ReviveMode=Portal
UseJumpCPU=0
ReviveTimesLimit=0
KamikazeDelay=35
kill_npc_task=0
CubikonMode=0
RSBDelay=3100
CubikonMovementType=
CubikonMaxTimeRespawn=120
CubikonNextPointIfProtegit=0
AttackConf=1
RepConf=1
CollectConf=1
Ammo_X1_Key=
Ammo_X2_Key=
Ammo_X3_Key=
Ammo_X4_Key=
Ammo_SAB_Key=
Ammo_RSB_Key=
Ammo_JOB_Key=
Ammo_Infection_Key=
Ammo_EMAA_Key=
Ammo_ABL_Key=
AttackFormationName=Standard
RepairFormationName=Standard
FlyingFormationName=Standard
GGRewardFormationName=Standard
GGCornersFormationName=Standard
CollectResourcesList=
CollectGreenBooty=0
CollectGoldBooty=0
CollectRedBooty=0
CollectBlueBooty=0
CollectObsidianBooty=0
CollectMasqueBooty=0
CollectPrometheusBooty=0
CollectSilverBooty=0
CollectAstralBooty=0
CollectEmpyrianBooty=0
CollectProsperousBooty=0
SellPalladiumHangar=0
SellPalladiumTraveling=0
CloakShipTravelingSellPalladium=0
SellHangar=ship_
CollectHangar=ship_
EnableGroupSystem=0
GroupLeaderName=
groupAcceptInvites=0
GroupLeader=0
keepGroupOpen=0
groupInviteRandomPlayers=0
groupAcceptAllInvites=0
flee_when_low_hp=0
MinHPToKillNpc=30
KillNpcHPLimit=0
repairHPTill=30
CancelFleeingWhenEnemyAway=0
FleeWhenAttacked=0
EscapeIfEnemyCloser=0
HPLimit=30
TaskPriority=NPC
RepairDrones=1
RepairDronesAtDmg=80
RefreshGame=0
RefreshGameEvery=120
REFRESH_RAM_LIMIT=0
RAM_LIMIT=600
SendResourcesFromSkylab=0
ResourceAmmount=3000
ResourceToSend=
InstantSend=0
everyMinutesTrasfer=45
GGEnabled=0
GGName=
SpinNumber=1
GGMultiplier=X2
Spinner_StopWhenUridium=0
Spinner_UridiumLimit=0
SlowSpinMode=0
SpinDelay=100
GGCustomRewardConf=0
GGRewardConf=1
eternalgateSuicideWave=105
eternalStopChaseAggressivelyWave=105
eternalgatePETHPLink=0
eternalgateVeteranMode=0
eternalgateStrokeLightCfg=1
eternalgateCustomHPSettings=0
eternalFleeOnHighPing=0
eternalgateHpLinkAfterAbility=0
eternalCornersISH=0
eternalUseEnergyLeech=0
eternalUseEnergyLeechFromWave=50
eternalUseHPLinkCornersWave=50
eternalCornersISHWave= 50
eternalCornersHPLimit=50
slowDownUBK=0
slowDownUBKNormalRocketKey=0
EternalStopWhenCPUS=0
EternalMaxCPUS=0
berserker_revenger_mode=0
berserker_rvg_mode_wave=50
eternalgateOrcusMode=0
StrokeLightNumberOrcusAbility=50
GGBuyLives=0
LogoutWhenNoGatesLeft=0
BuildGates=0
SpinToGG=ABG

LoW_AllMembersInside=0
LoW_useInfection=0
ListPlayersToInvite=
MimesisMap_CollectBoxesAtTheEnd=0
MimesisMap_FarmAfterGateEnds=0
MimesisMap_FarmMap=x-1
MimesisMap_TravelBeforeStars=1
MimesisMap_TravelBeforeTime=2
LoW_RewardFormationName=
LoW_UseRewardFormation=0
LoW_HeroHPLimitInFalcon=30
Shootback_Ammo=
Shootback_Formation=
Shootback_OriginalRocketKey=-
Shootback_RSB=0
Shootback_FollowTarget=0
Shootback_stopAttacks=0
Shootback_useExtras=0
Shootback_useRockets=0
hadesEndGateConfig=1
QuestMode=0
QuestMode_completeRunningQuests=0
QuestMode_dailyQuests=0
KeepBottingQuestCompletion=0
QuestMode_QuestAmmo=
QuestMode_QuestFormation=
QuestMode_CompleteToDoQuests=0
QuestMode_completeUrgentQuests=0
WarTool_RsbMixer=0
WarTool_LockPETOnHPLink=0
plugin_guardianMode=0
guardianLeaderId=
plugin_Dispatch=0
DispatchPrimeCupons=0
plugin_ammoShips=x-1
plugin_GuardianSentinelGroup=0
plugin_GuardianSentinelLeaderFirst=0
plugin_GuardianGG=0
plugin_ShipsRSB=0
plugin_GuardianCustomEvents=0
plugin_GuardianDistance=100
plugin_GuardianCopyLeaderFormation=0
plugin_GuardianMagicJumps=0
plugin_GuardianCollector=0
plugin_GuardianCollector_Formation=Veteran
plugin_GuardianCollector_Conf=1
plugin_GuardianDeffendMySelf=0
plugin_GuardianDeffendMySelf_npc=0
plugin_GuardianDeffendMySelf_ships=0
WarTool_primaryAmmo=x-4
WarTool_RsbType=RSB-75
wartool_noaim=0
wartool_AutoAttack=0
wartool_attackNpcInList=0
wartool_FollowTarget=0
wartool_AutoTarget=0
wartool_ShowTargetWindow=0
wartool_ShowGroupWindow=0
GGhelper_AttackFormation=
GGHelper=0
GGList=
GGhelper_PetAggresor=0
GGhelper_veteranAtTheEnd=0
warTool_PrioritizeNpcTarget=0
warTool_PriorityTargetList=
warTool_PrioritizePlayerTarget=0
warTool_PriorityTargetPlayerList=
warTool_attack_pna=0
wartool_ATShips=1
wartool_ATNpc=0
GoP_RCB140=0
GoPNormal=0
GoPEasy=0
Behemoth_Map1=1-BL
beheMode_Map1_X=192
beheMode_Map1_Y=57
Behemoth_Map2=2-BL
beheMode_Map2_X=45
beheMode_Map2_Y=37
Behemoth_Map3=3-BL
beheMode_Map3_X=68
beheMode_Map3_Y=47
BehemothKiller_TimeBeforeChangeMap=5
BehemothKiller_TimeAfterKillBehemoth=5
BehemothKiller_CleanMap=0
warTool_Berserker1=0
warTool_slowDownEnemyOnEMP=0
warTool_RsbNpc=0
warTool_DisabledRSB_Behemoth=0
warTool_DisabledRSB_Invoke=0
warTool_attack_clanWar=0
warTool_attack_LeaderTarget=0
warTool_ignoreWithPVPProtection=0
WarTool_AntiEMP=0
WarTool_AntiCloak=0
WarTool_InfectTarget=0
KeyAutoLockPlayers=F1
KeyAutoLockNPC=F2
KeyAutoLockPET=F2
ActivateLabyrinthMode=0
LabyrinthTraveler=0
LabyrinthBPGoal1=0
LabyrinthTravelToGateAtMinute=5
LabyrinthTimeSwitchMaps=25
<EVENTS></EVENTS>

<TIMED_KEYS></TIMED_KEYS>

<NPC_SETTINGS_2></NPC_SETTINGS_2>

<ASSEMBLY_SETTINGS></ASSEMBLY_SETTINGS>

<LOW_SETTINGS_2></LOW_SETTINGS_2>

<DISPATCH></DISPATCH>

<ETERNAL_SETTINGS2></ETERNAL_SETTINGS2>

<GOP_SETTINGS></GOP_SETTINGS>

<QUESTDO_SETTINGS></QUESTDO_SETTINGS>

<ETERNAL_BOOSTERS_SETTINGS></ETERNAL_BOOSTERS_SETTINGS>

<DELTA_SETTINGS></DELTA_SETTINGS>

<ZETA_SETTINGS></ZETA_SETTINGS>

<KAPPA_SETTINGS></KAPPA_SETTINGS>

<ABG_SETTINGS></ABG_SETTINGS>

<HADES_SETTINGS></HADES_SETTINGS>

<LAMBDA_SETTINGS></LAMBDA_SETTINGS>

<KRONOS_SETTINGS></KRONOS_SETTINGS>

<AUTOLOCKNPC_SETTINGS></AUTOLOCKNPC_SETTINGS>

<EPSILON_SETTINGS></EPSILON_SETTINGS>

<QZ_SETTINGS></QZ_SETTINGS>

<TOT_SETTINGS></TOT_SETTINGS>
)";

// The raw string has bare line feeds while a profile's lines end in CR LF. The text passed in must
// not hold CR LF already, or its carriage returns would be doubled.
QString crlf(const char* text)
{
    return QString::fromLatin1(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// A settings block of the given lines, without sections.
QString block(const QStringList& lines)
{
    // Every line gets its ending, the last one included. An empty list still gives the header,
    // followed by one blank line.
    return QStringLiteral("[settings]\r\n") + lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n");
}

// What a save and a load change, by field.
enum class Change { None, Upper, Percent, Initial, NoShortRows };

// Looked up by field entry, not by profile key. A field that is missing here is expected back just
// as it was written, so a new field with a conversion of its own needs a line in this table.
const QHash<QString, Change>& roundTripChanges()
{
    static const QHash<QString, Change> h = {
        {"frmWarToolSettings.txtAL_Players", Change::Upper},
        {"frmWarToolSettings.txtAL_NPC", Change::Upper},
        {"frmWarToolSettings.txtAL_PET", Change::Upper},
        {"frmSettings.ImageHpKillNpc", Change::Percent},
        {"frmSettings.ImageHpUntil", Change::Percent},
        {"frmSettings.ImageHp", Change::Percent},
        {"frmSettings.ListPlayersToInvite", Change::NoShortRows},
        // Written but never loaded.
        {"frmSettings.CheckRewardConf", Change::Initial},
        {"frmSettings.txtGGRewardConf", Change::Initial},
        {"frmGuardianSettings.CheckGuardianLeaderFirst", Change::Initial},
        {"frmGuardianSettings.Check_guardianAutoDeffense_npc", Change::Initial},
        {"frmGuardianSettings.Check_guardianAutoDeffense_ships", Change::Initial},
        {"frmWarToolSettings.CheckPass_Delta", Change::Initial},
        {"frmWarToolSettings.CheckPass_Epsilon", Change::Initial},
        {"frmWarToolSettings.CheckPass_Z", Change::Initial},
        {"frmWarToolSettings.CheckPass_Kappa", Change::Initial},
        // Loaded from a key no profile of ours holds, so it comes back off.
        {"frmWarToolSettings.CheckPass_ABG", Change::Initial},
    };
    return h;
}

// Every field the key table names, away from its initial value where its kind
// allows; one option of each group is picked.
QStringList awayAssignments(const SettingsStore& store)
{
    // Values picked by hand, used before the rule by kind below. They name the one option to
    // select in a group, give the auto-lock keys in lower case so that the change to upper case
    // shows, and put a one-character row into the player list so that its loss shows.
    static const QHash<QString, QString> chosen = {
        {"frmWarToolSettings.autolock_GameClientMaxthon", "1"},
        {"frmWarToolSettings.CheckNoAIMTarget", "1"},
        {"frmWarToolSettings.OptionAT_Npc", "1"},
        {"frmGG_GoP_Settings.optionGOPEasy", "1"},
        {"frmGGSpinner.OptionSpinnerUseBoth", "1"},
        {"frmSettings.txtMaxBotty", "321"},
        {"frmWarToolSettings.txtAL_Players", "f5"},
        {"frmWarToolSettings.txtAL_NPC", "ctrl+f6"},
        {"frmWarToolSettings.txtAL_PET", "f7"},
        {"frmSettings.ListPlayersToInvite", "ann|bob|x"},
        {"values.npcKillerEnabled", "1"},
        {"values.cubikonModeFlag", "1"},
        {"values.cubikonMovementType", "2"},
    };
    QStringList out;
    int n = 0;
    // The lists that travel in sections, plus the quest names, are left out: they are not written
    // as plain key lines. The lambda runs at once, and its result does not change during the loop.
    const QStringList sectionLists = [] {
        QStringList l;
        for (const SectionDef& s : sectionTable())
            l << s.listField;
        return l << kQuestNamesField.toString();
    }();
    for (const QString& entry : profileFieldEntries()) {
        if (sectionLists.contains(entry))
            continue;
        // Counted before the hand-picked values are looked up, so every entry that gets this far
        // has its own number. Text fields thus receive different values, and a field loaded from
        // another field's key is noticed.
        ++n;
        if (chosen.contains(entry)) {
            out << entry + u'=' + chosen[entry];
            continue;
        }
        // The store knows the list, not its rows, so the row suffix is cut off:
        // "frmSettings.list_Resources_collect#3" is looked up as
        // "frmSettings.list_Resources_collect".
        const FieldDef* d = store.def(entry.section(u'#', 0, 0));
        // An entry without a definition is handled like a text field and gets a number.
        switch (d ? d->kind : FieldKind::Text) {
        case FieldKind::Option:
            // One option per group is picked above; lone options go on.
            if (d->group.isEmpty())
                out << entry + QStringLiteral("=1");
            // A grouped option that was not picked gets no assignment. Setting each one in turn
            // would leave only the last of its group on.
            break;
        case FieldKind::Check:
        case FieldKind::CheckList:
            out << entry + QStringLiteral("=1");
            break;
        case FieldKind::Percent:
            // Stays between 10 and 89: entry 85 gives 10 + 5 = 15. No percent sign is added, which
            // is why the round trip expects one more character.
            out << entry + u'=' + QString::number(10 + n % 80);
            break;
        default:
            // Five digits from 10001 on, so no two of these fields share a value.
            out << entry + u'=' + QString::number(10000 + n);
        }
    }
    return out;
}

// Works out what the reader should hold from what the writer held. For example "ctrl+f6" becomes
// "CTRL+F6", "15" becomes "15%", and "ann|bob|x" becomes "ann|bob". Fields that are written but
// not loaded have to show the reader's initial value.
QString expectedAfterRoundTrip(const QString& entry, const QString& written, const QString& initial)
{
    switch (roundTripChanges().value(entry, Change::None)) {
    case Change::None:
        return written;
    case Change::Upper:
        return written.toUpper();
    case Change::Percent:
        return written + u'%';
    case Change::Initial:
        return initial;
    case Change::NoShortRows: {
        QStringList rows = written.split(u'|');
        // Empty rows go as well as those of one character. An empty list splits into one empty
        // row, which is dropped here, so it stays empty.
        rows.removeIf([](const QString& r) { return r.size() <= 1; });
        return rows.join(u'|');
    }
    }
    // Reached only for a value outside the enum; each case above returns.
    return written;
}

} // namespace

class TstProfileKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyFieldExistsInTheStore();
    void tableAndLoadGroups();
    void blankProfile_data();
    void blankProfile();
    void roundTrip_data();
    void roundTrip();
    void roundTripExceptions_data();
    void roundTripExceptions();
    void loadRules_data();
    void loadRules();
    void saveRules_data();
    void saveRules();
    void loadOrder_data();
    void loadOrder();
    void behemothMapBeforeItsCoordinates_data();
    void behemothMapBeforeItsCoordinates();

private:
    // One full save and load of a registry, as three snapshots by field entry: initial is the
    // reader before loading, written is the writer before saving, loaded is the reader afterwards.
    struct RoundTrip {
        QHash<QString, QString> written;
        QHash<QString, QString> initial;
        QHash<QString, QString> loaded;
        QSet<QString> grouped; // options, of which one per group is on
    };
    const RoundTrip& roundTripOf(const QString& registry);
    // By registry name. The reference that roundTripOf returns points into this hash, so it must
    // not be kept across a call that may insert another registry.
    QHash<QString, RoundTrip> m_roundTrips;
};

// A macro and not a function, because QFAIL returns from the function it stands in: the test
// itself has to stop. It can therefore be used only in functions that return nothing. The do-while
// makes it a single statement, and keeps its variable local.
#define REQUIRE_USABLE(store)                                                                      \
    do {                                                                                           \
        const QStringList bad = unusableFields(store);                                             \
        if (!bad.isEmpty())                                                                        \
            QFAIL(qPrintable(QStringLiteral("the store cannot hold %1 profile fields, first: %2")  \
                                 .arg(bad.size())                                                  \
                                 .arg(bad.first())));                                              \
    } while (false)

void TstProfileKeys::everyFieldExistsInTheStore()
{
    SettingsStore store(allForms());
    const QStringList bad = unusableFields(store);
    // All unusable fields are printed before the check, since the failure message itself gives
    // only their number.
    for (const QString& f : bad)
        qWarning("%s", qPrintable(f));
    QVERIFY2(
        bad.isEmpty(),
        qPrintable(QStringLiteral("%1 profile fields unusable (listed above)").arg(bad.size())));
}

// Holds the key table and the two load groups together. A key in a group has to be in the table,
// and a row of the table has to be in the groups as often as its load rule asks for. A new key
// added in one place only fails here.
void TstProfileKeys::tableAndLoadGroups()
{
    QHash<QString, int> loads;
    for (const QString& key : firstLoadGroup() + secondLoadGroup()) {
        QVERIFY2(findKey(key), qPrintable(key));
        // Counts over both groups together, under the exact spelling. A group that spells a key in
        // another case than the table would leave that row with a count of 0.
        ++loads[key];
    }
    QSet<QString> keys;
    for (const KeyRow& r : keyTable()) {
        // Compared in lower case because loading matches keys without regard to case: two rows
        // that differ only in case would answer to the same line.
        QVERIFY2(!keys.contains(r.key.toLower()), qPrintable(r.key));
        keys.insert(r.key.toLower());
        // Rows that are not loaded, or are loaded along with another key, must not appear in a
        // group at all.
        const bool loaded = r.load != Load::NotLoaded && r.load != Load::WithOther;
        // MaxPirateBox is the one key expected twice over the two groups; other loaded keys are
        // expected once.
        const int expected = !loaded ? 0 : r.key == u"MaxPirateBox" ? 2 : 1;
        QVERIFY2(loads.value(r.key) == expected, qPrintable(r.key));
    }
    QCOMPARE(secondLoadGroup().first(), QStringLiteral("ClientName"));
}

// Also supplies the data for behemothMapBeforeItsCoordinates, so the single column "registry" is
// shared by both tests.
void TstProfileKeys::blankProfile_data()
{
    QTest::addColumn<QString>("registry");
    QTest::newRow("stand-in store") << "standin";
    QTest::newRow("the tool's forms") << "forms";
}

// Saves a store that nothing has touched and compares it with the whole expected text: the order
// of the keys, their initial values, the blank lines and the empty sections all count.
void TstProfileKeys::blankProfile()
{
    QFETCH(QString, registry);
    SettingsStore store(registryNamed(registry));
    REQUIRE_USABLE(store);
    SectionBodies sections;
    QString text, error;
    QVERIFY(buildProfileText(store, sections, text, error));
    const QStringList got = text.split(QStringLiteral("\r\n"));
    const QStringList want = crlf(kBlankProfile).split(QStringLiteral("\r\n"));
    // Line by line, so that a failure shows the first line that differs rather than two long
    // texts. The loop ends with the shorter text; the sizes compared afterwards catch lines that
    // are missing or left over at the end.
    for (qsizetype i = 0; i < qMin(got.size(), want.size()); ++i)
        QCOMPARE(got[i], want[i]);
    QCOMPARE(got.size(), want.size());
}

// Does the full round trip once per registry and answers from the cache after that. The data rows
// of roundTrip each look at one key, so without the cache every one of them would save and load a
// whole profile again.
const TstProfileKeys::RoundTrip& TstProfileKeys::roundTripOf(const QString& registry)
{
    auto it = m_roundTrips.find(registry);
    if (it != m_roundTrips.end())
        return *it;
    RoundTrip rt;
    // Two separate rigs: a value that reaches the reader can only have come through the saved
    // text, not from what the writer still holds.
    ProfileRig writer(registryNamed(registry, false));
    ProfileRig reader(registryNamed(registry, false));
    for (const QString& entry : profileFieldEntries()) {
        // Has to be taken before loadText, while the reader is untouched. It serves both as the
        // expected value of fields that are not loaded, and as the proof that the writer's values
        // were moved.
        rt.initial.insert(entry, fieldValue(reader.store, entry));
        const FieldDef* d = reader.store.def(entry);
        if (d && d->kind == FieldKind::Option && !d->group.isEmpty())
            rt.grouped.insert(entry);
    }
    setFieldValues(writer.store, awayAssignments(writer.store));
    // Read back from the store instead of being taken from the assignments, because a field can
    // change without one: selecting an option switches off the others in its group.
    for (const QString& entry : profileFieldEntries())
        rt.written.insert(entry, fieldValue(writer.store, entry));
    reader.loadText(writer.save());
    for (const QString& entry : profileFieldEntries())
        rt.loaded.insert(entry, fieldValue(reader.store, entry));
    // The reference is to the copy inside the hash, not to the local variable, which ends here.
    return *m_roundTrips.insert(registry, rt);
}

void TstProfileKeys::roundTrip_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QStringList>("fields");
    for (const char* registry : {"standin", "forms"}) {
        // One data row per key and registry, so a failure names the key. A key with several fields
        // has them checked together.
        for (const KeyRow& r : keyTable()) {
            // A key without fields has nothing in the store to compare.
            if (r.fields.isEmpty())
                continue;
            QStringList entries;
            for (const QString& f : r.fields) {
                // Such a key stands for a single row of a list field, so the entry needs the row's
                // number. CollectResourcesList is the other way round: one key covers rows 0 to 8
                // of its list, and each of the nine becomes an entry. Other keys name plain
                // fields.
                if (r.row >= 0)
                    entries << f + u'#' + QString::number(r.row);
                else if (r.key == u"CollectResourcesList")
                    for (int i = 0; i < 9; ++i)
                        entries << f + u'#' + QString::number(i);
                else
                    entries << f;
            }
            QTest::addRow("%s %s", registry, qPrintable(r.key)) << registry << entries;
        }
    }
}

void TstProfileKeys::roundTrip()
{
    QFETCH(QString, registry);
    QFETCH(QStringList, fields);
    {
        // A store of its own in an inner block, checked before the round trip is made, so that a
        // field the store cannot hold is reported as such and not as a value lost on the way.
        SettingsStore probe(registryNamed(registry));
        REQUIRE_USABLE(probe);
    }
    const RoundTrip& rt = roundTripOf(registry);
    for (const QString& entry : fields) {
        // A field still at its initial value would pass without being saved or loaded at all, so
        // it has to have moved. Grouped options are let through, since only one per group is on
        // and the others may rightly be as they started.
        QVERIFY2(rt.written[entry] != rt.initial[entry] || rt.grouped.contains(entry),
                 qPrintable(entry + QStringLiteral(" was not moved away from its initial value")));
        QCOMPARE(rt.loaded[entry],
                 expectedAfterRoundTrip(entry, rt.written[entry], rt.initial[entry]));
    }
}

// Values that do not come back as they were set. Some of the results join two rules: a booty limit
// of -5 writes no line, and the missing line is then read as 0. CheckInstantSend at 2 is written
// as 2, but loads as off. A few cases that do come back whole, such as the long player list, stand
// beside them as the counterpart.
void TstProfileKeys::roundTripExceptions_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QStringList>("set");
    // Lists only the fields to look at; others may change without failing the test.
    QTest::addColumn<QStringList>("expected");
    for (const char* registry : {"standin", "forms"}) {
        // Starts a data row with the registry already filled in, so the cases below give only the
        // two lists. A pointer is returned because a lambda's deduced return type would drop the
        // reference, and the row has to be the one the test keeps.
        const auto row = [registry](const char* name) {
            return &(QTest::addRow("%s: %s", registry, name) << QString::fromLatin1(registry));
        };
        *row("empty revive mode comes back as Base")
            << QStringList{"frmSettings.ComboReviveMode="}
            << QStringList{"frmSettings.ComboReviveMode=Base"};
        *row("empty task priority comes back as NPC")
            << QStringList{"frmSettings.ComboTaskPriority="}
            << QStringList{"frmSettings.ComboTaskPriority=NPC"};
        *row("empty war tool ammunition and RSB type")
            << QStringList{"frmWarToolSettings.ComboPrimaryAmmo=",
                           "frmWarToolSettings.ComboRSBType="}
            << QStringList{"frmWarToolSettings.ComboPrimaryAmmo=x-4",
                           "frmWarToolSettings.ComboRSBType=RSB-75"};
        *row("empty percent captions")
            << QStringList{"frmSettings.ImageHp=", "frmSettings.ImageHpKillNpc=",
                           "frmSettings.ImageHpUntil="}
            << QStringList{"frmSettings.ImageHp=30%", "frmSettings.ImageHpKillNpc=50%",
                           "frmSettings.ImageHpUntil=90%"};
        *row("auto-lock keys come back in upper case")
            << QStringList{"frmWarToolSettings.txtAL_Players=f9"}
            << QStringList{"frmWarToolSettings.txtAL_Players=F9"};
        *row("unchecked deaths limit loads as 0")
            << QStringList{"frmSettings.CheckPETReviveLimit=0", "frmSettings.TextPETReviveLimit=7"}
            << QStringList{"frmSettings.CheckPETReviveLimit=0", "frmSettings.TextPETReviveLimit=0"};
        *row("checked deaths limit comes back")
            << QStringList{"frmSettings.CheckPETReviveLimit=1", "frmSettings.TextPETReviveLimit=7"}
            << QStringList{"frmSettings.CheckPETReviveLimit=1", "frmSettings.TextPETReviveLimit=7"};
        *row("unchecked travel to gate comes back checked with 2")
            << QStringList{"frmMimesisGateSettings.checkMimesisMap_TravelToGate=0",
                           "frmMimesisGateSettings.txtMimesisMap_TravelToGate=9"}
            << QStringList{"frmMimesisGateSettings.checkMimesisMap_TravelToGate=1",
                           "frmMimesisGateSettings.txtMimesisMap_TravelToGate=2"};
        *row("farm map without farming comes back as x-1")
            << QStringList{"frmMimesisGateSettings.checkMimesisMap_farmAfterGateEnds=0",
                           "frmMimesisGateSettings.CboMainMap=3-3"}
            << QStringList{"frmMimesisGateSettings.CboMainMap=x-1"};
        *row("short group leader name is written empty and read as 0")
            << QStringList{"frmSettings.cboGroupLeaderName=abcd"}
            << QStringList{"frmSettings.cboGroupLeaderName=0"};
        *row("negative booty limit comes back as 0") << QStringList{"frmSettings.txtMaxBotty=-5"}
                                                     << QStringList{"frmSettings.txtMaxBotty=0"};
        *row("grayed states")
            << QStringList{"frmSettings.CheckLocatorNpcPriority=2",
                           "frmSettings.CheckInstantSend=2", "frmSettings.CheckPETUsage=2",
                           "frmSettings_Cubikon.CheckCubiMode_NextPointProtegitArround=2"}
            << QStringList{"frmSettings.CheckLocatorNpcPriority=0",
                           "frmSettings.CheckInstantSend=0", "frmSettings.CheckPETUsage=0",
                           "frmSettings_Cubikon.CheckCubiMode_NextPointProtegitArround=0"};
        *row("rows of one character are lost")
            << QStringList{"frmSettings.ListPlayersToInvite=a|bc||d|ef"}
            << QStringList{"frmSettings.ListPlayersToInvite=bc|ef"};
        *row("a long player list loads whole")
            << QStringList{"frmSettings.ListPlayersToInvite=" +
                           QStringList(QList<QString>(40, QStringLiteral("player_name"))).join('|')}
            << QStringList{
                   "frmSettings.ListPlayersToInvite=" +
                   QStringList(QList<QString>(40, QStringLiteral("player_name"))).join('|')};
        *row("a cubikon flag other than 1 or 0 writes no line")
            << QStringList{"values.cubikonModeFlag=x", "frmSettings_Cubikon.activateCubikonMode=1"}
            << QStringList{"values.cubikonModeFlag=0", "frmSettings_Cubikon.activateCubikonMode=0"};
        *row("buy lives checked") << QStringList{"frmSettings.CheckBuyLivesGG=1"}
                                  << QStringList{"frmSettings.CheckBuyLivesGG=1"};
    }
}

// Saves from one rig and loads into another, made anew for each row. The cached round trip cannot
// be used here, as each case sets its own values.
void TstProfileKeys::roundTripExceptions()
{
    QFETCH(QString, registry);
    QFETCH(QStringList, set);
    QFETCH(QStringList, expected);
    ProfileRig writer(registryNamed(registry, false));
    REQUIRE_USABLE(writer.store);
    ProfileRig reader(registryNamed(registry, false));
    setFieldValues(writer.store, set);
    reader.loadText(writer.save());
    for (const QString& e : expected) {
        // Splits at the first equals sign, so a value may be empty or hold further equals signs:
        // "frmSettings.ImageHp=30%" gives the field and "30%".
        const qsizetype eq = e.indexOf(u'=');
        QCOMPARE(fieldValue(reader.store, e.left(eq)), e.mid(eq + 1));
    }
}

// Each row loads a block of a few lines into a store prepared with the before values. The keys
// that are not in the block matter too: they are loaded as absent, which can change their fields.
void TstProfileKeys::loadRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("expected");
    // Switched on beforehand, so that a field that is switched off can be told from one that is
    // left alone.
    const QStringList allOn = {"frmSettings.CheckCollectWhileShooting=1",
                               "frmSettings.CheckBuyPETFuel=1", "frmSettings.CheckNoPETTraveling=1",
                               "frmSettings.CheckEscape=1", "frmWarToolSettings.OptionAT_Npc=1"};
    // The block is empty, and a missing flag counts as 0, which clears the first four.
    // OptionAT_Npc keeps its 1, as its key can switch it on but not off.
    QTest::newRow("absent flag keys: off, except under only on")
        << QStringList{} << allOn
        << QStringList{"frmSettings.CheckCollectWhileShooting=0", "frmSettings.CheckBuyPETFuel=0",
                       "frmSettings.CheckNoPETTraveling=0", "frmSettings.CheckEscape=0",
                       "frmWarToolSettings.OptionAT_Npc=1"};
    // CollectWhileShooting and PucharsePETFuel take "01" as the number 1. The other two compare
    // the text, for which "01" is not "1", so their boxes are not switched on.
    QTest::newRow("01 counts as 1 for A and B, not for their text forms")
        << QStringList{"CollectWhileShooting=01", "PucharsePETFuel=01", "deactivatePetTraveling=01",
                       "flee_when_low_hp=01"}
        << QStringList{}
        << QStringList{"frmSettings.CheckCollectWhileShooting=1", "frmSettings.CheckBuyPETFuel=1",
                       "frmSettings.CheckNoPETTraveling=0", "frmSettings.CheckEscape=0"};
    // With all boxes on beforehand, a 2 clears the box for PucharsePETFuel, where whatever is not
    // 1 means off. The other two react to 0 and 1 only, and stay on.
    QTest::newRow("2 leaves B fields, switches A fields off")
        << QStringList{"CollectWhileShooting=2", "PucharsePETFuel=2", "flee_when_low_hp=2"} << allOn
        << QStringList{"frmSettings.CheckCollectWhileShooting=1", "frmSettings.CheckBuyPETFuel=0",
                       "frmSettings.CheckEscape=1"};
    // Loading accepts the grayed state 2, although saving writes that state as 0, as
    // saveRules_data shows.
    QTest::newRow("PET usage takes states, ignores the rest")
        << QStringList{"PETUsage=2"} << QStringList{} << QStringList{"frmSettings.CheckPETUsage=2"};
    // 3 is no state of a check box, so the value from before is kept.
    QTest::newRow("PET usage of 3 changes nothing")
        << QStringList{"PETUsage=3"} << QStringList{"frmSettings.CheckPETUsage=1"}
        << QStringList{"frmSettings.CheckPETUsage=1"};
    // Both spellings mean the same key and the upper line counts, so the result is 77 and not 88.
    // The exact spelling of the second line does not win over the earlier one.
    QTest::newRow("keys match without regard to case, first occurrence wins")
        << QStringList{"botticktime=77", "BotTickTime=88", "AMMO_INFECTION_KEY=q"} << QStringList{}
        << QStringList{"frmMiscellaneous.Txt_botTicktime=77", "values.ammoKeys8=q"};
    // A missing text key is read as "0", which then goes through the field's own rule. The revive
    // mode takes the 0 as it is, and HPLimit shows it as "0%". Others turn it into a fixed value,
    // such as 3100 for the RSB delay or 90% for ImageHpUntil, or into an empty text. The fixed
    // value need not be the initial one: the chase wave becomes 55, while a blank profile holds
    // 105.
    QTest::newRow("absent text keys read 0")
        << QStringList{} << QStringList{}
        << QStringList{"frmSettings.ComboReviveMode=0",
                       "frmSettings.txtMaxBotty=0",
                       "frmWarToolSettings.Txt_targetPrioName=",
                       "frmWarToolSettings.txtPriorityPlayer_UID=",
                       "frmMiscellaneous.txtRSBDelay=3100",
                       "frmSettings.TXT_GAME_RAM_LIMIT=600",
                       "frmGG_EternalBL_Settings.txtStopChaseAggressively=55",
                       "frmMimesisGateSettings.txtMimesisMap_TravelToGate=2",
                       "frmGuardianSettings.txt_guardianDistance=100",
                       "frmSettings.ImageHp=0%",
                       "frmSettings.ImageHpUntil=90%",
                       "frmSettings.TextPETReviveLimit=0"};
    QTest::newRow("RSB delay takes only positive numbers")
        << QStringList{"RSBDelay=-4"} << QStringList{}
        << QStringList{"frmMiscellaneous.txtRSBDelay=3100"};
    QTest::newRow("RSB delay as typed") << QStringList{"RSBDelay=2500"} << QStringList{}
                                        << QStringList{"frmMiscellaneous.txtRSBDelay=2500"};
    QTest::newRow("guardian distance not a number")
        << QStringList{"plugin_GuardianDistance=far"} << QStringList{}
        << QStringList{"frmGuardianSettings.txt_guardianDistance=100"};
    // All percent signs are removed before one is added: "4%5%" becomes "45" and then "45%". The
    // rest is not checked for being a number, so "abc" gives "abc%". A lone sign leaves nothing,
    // and the field falls back to 90%.
    QTest::newRow("percent signs dropped, one added")
        << QStringList{"HPLimit=4%5%", "MinHPToKillNpc=abc", "repairHPTill=%"} << QStringList{}
        << QStringList{"frmSettings.ImageHp=45%", "frmSettings.ImageHpKillNpc=abc%",
                       "frmSettings.ImageHpUntil=90%"};
    // Every "ship_" is removed, not just the first, so "ship_ship_12" gives 12. A value without
    // the prefix is taken as it is.
    QTest::newRow("hangar prefixes removed")
        << QStringList{"SellHangar=ship_ship_12", "CollectHangar=7"} << QStringList{}
        << QStringList{"frmPalladiumSellSettings.ComboShipPirates=12",
                       "frmPalladiumSellSettings.ComboShipCollect=7"};
    // The list decides each gate both ways: ABG was on and goes off because it is not named. "low"
    // does not select the LoW option, as the case has to match.
    QTest::newRow("gate words, exact case")
        << QStringList{"GGName=ETERNAL BL|QZ|low|"} << QStringList{"frmSettings.GG_ABGOption=1"}
        << QStringList{"frmSettings.GG_EternalOption=1", "frmSettings.GG_QZOption=1",
                       "frmSettings.GG_ABGOption=0", "frmSettings.GG_LoWOption=0"};
    // The markers are searched for, not split, so the x between them and the second <AURUS> do no
    // harm, and their order is free. Row 2 was on and has no marker, so it is cleared.
    QTest::newRow("resource markers anywhere, twice, out of order")
        << QStringList{"CollectResourcesList=<AURUS>x<PALLADIUM><AURUS>"}
        << QStringList{"frmSettings.list_Resources_collect#2=1"}
        << QStringList{"frmSettings.list_Resources_collect#0=1",
                       "frmSettings.list_Resources_collect#6=1",
                       "frmSettings.list_Resources_collect#2=0"};
    // "maxthon" differs from the known name in its case only, and still selects the plain client
    // option.
    QTest::newRow("client names exact")
        << QStringList{"ClientName=maxthon"} << QStringList{}
        << QStringList{"frmWarToolSettings.autolock_GameClient=1",
                       "frmWarToolSettings.autolock_GameClientMaxthon=0"};
    QTest::newRow("client name selects its option")
        << QStringList{"ClientName=VertexBrowser"} << QStringList{}
        << QStringList{"frmWarToolSettings.autolock_GameClient=0",
                       "frmWarToolSettings.autolock_GameClientVertex=1"};
    QTest::newRow("locking method") << QStringList{"wartool_noaim=1"} << QStringList{}
                                    << QStringList{"frmWarToolSettings.CheckNoAIMTarget=1",
                                                   "frmWarToolSettings.CheckAIMTarget=0"};
    // Anything other than 1 means the normal method, so "yes" clears the one box and sets its
    // opposite.
    QTest::newRow("locking method back to normal")
        << QStringList{"wartool_noaim=yes"} << QStringList{"frmWarToolSettings.CheckNoAIMTarget=1"}
        << QStringList{"frmWarToolSettings.CheckNoAIMTarget=0",
                       "frmWarToolSettings.CheckAIMTarget=1"};
    // The old rows are removed first. Splitting at the commas gives "ann", "", "b", "carl" and "",
    // of which only those longer than one character are kept.
    QTest::newRow("player list cleared, then split")
        << QStringList{"ListPlayersToInvite=ann,,b,carl,"}
        << QStringList{"frmSettings.ListPlayersToInvite=old"}
        << QStringList{"frmSettings.ListPlayersToInvite=ann|carl"};
    // Each flag arrives in two places, the check box on the form and the value behind it, and both
    // have to agree. The movement type of 3 in the file leaves the 1 that was set before.
    QTest::newRow("NPC killer and cubikon flags follow their boxes")
        << QStringList{"kill_npc_task=1", "CubikonMode=1", "CubikonMovementType=3"}
        << QStringList{"values.cubikonMovementType=1"}
        << QStringList{"values.npcKillerEnabled=1", "frmSettings_Npc.Check_NPCKiller=1",
                       "values.cubikonModeFlag=1", "frmSettings_Cubikon.activateCubikonMode=1",
                       "values.cubikonMovementType=1"};
    // Saving writes this key with a blank after the equals sign, as the blank profile shows, so
    // loading has to drop it again: " 61" becomes "61".
    QTest::newRow("ISH wave read without its blank")
        << QStringList{"eternalCornersISHWave= 61"} << QStringList{}
        << QStringList{"frmGG_EternalBL_Settings.txt_EternalISHCornersWave=61"};
    // GGhelper_ABG is loaded but not written: saving puts the pass boxes into GGList. That is why
    // roundTripChanges expects this box to come back off.
    QTest::newRow("a pass box may be set by a profile made elsewhere")
        << QStringList{"GGhelper_ABG=1"} << QStringList{}
        << QStringList{"frmWarToolSettings.CheckPass_ABG=1"};
}

void TstProfileKeys::loadRules()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, before);
    QFETCH(QStringList, expected);
    ProfileRig rig(registryNamed(QStringLiteral("standin"), false));
    setFieldValues(rig.store, before);
    rig.loadText(block(lines));
    for (const QString& e : expected) {
        const qsizetype eq = e.indexOf(u'=');
        QCOMPARE(fieldValue(rig.store, e.left(eq)), e.mid(eq + 1));
    }
}

// Many of the texts in present begin and end with a line break, so they match a whole line and not
// the tail of a longer key. Texts in absent must not occur anywhere in the profile.
void TstProfileKeys::saveRules_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The line is written at two places. Each text takes in the line before it, so both places are
    // checked and not just that the key occurs.
    QTest::newRow("buy lives twice")
        << QStringList{"frmSettings.CheckBuyLivesGG=1"}
        << QStringList{"GGRewardConf=1\r\nGGBuyLives=1\r\n",
                       "StrokeLightNumberOrcusAbility=50\r\nGGBuyLives=1\r\n"}
        << QStringList{"GGBuyLives=0"};
    // With ABG selected the list begins with a bar; the next row shows that it does not without
    // it. The gates come in a fixed order, not in the order they were set.
    QTest::newRow("gate list with the ABG bar")
        << QStringList{"frmSettings.GG_ABGOption=1", "frmSettings.GG_ZetaOption=1",
                       "frmSettings.GG_DeltaOption=1"}
        << QStringList{"\r\nGGName=|ABG|ZETA|DELTA|\r\n"} << QStringList{};
    QTest::newRow("gate list without ABG")
        << QStringList{"frmSettings.GG_ZetaOption=1", "frmSettings.GG_DeltaOption=1"}
        << QStringList{"\r\nGGName=ZETA|DELTA|\r\n"} << QStringList{};
    // The names stand in one line, in a fixed order and with a comma after the last. No
    // GGhelper_ABG line of its own may appear beside it.
    QTest::newRow("pass list with its final comma")
        << QStringList{"frmWarToolSettings.CheckPass_ABG=1", "frmWarToolSettings.CheckPass_Delta=1",
                       "frmWarToolSettings.CheckPass_Epsilon=1", "frmWarToolSettings.CheckPass_Z=1",
                       "frmWarToolSettings.CheckPass_Kappa=1"}
        << QStringList{"\r\nGGList=ABG,DELTA,EPSILON,ZETA,KAPPA,\r\n"}
        << QStringList{"GGhelper_ABG"};
    // Rows 8, 7 and 0 are set in that order, yet the markers come out as 0, 7, 8: the list is
    // walked by row.
    QTest::newRow("resource markers in row order")
        << QStringList{"frmSettings.list_Resources_collect#8=1",
                       "frmSettings.list_Resources_collect#7=1",
                       "frmSettings.list_Resources_collect#0=1"}
        << QStringList{"\r\nCollectResourcesList=<PALLADIUM><HYBRID ALLOY><BIFENON>\r\n"}
        << QStringList{};
    // The option's line goes between the multiplier and the stop flag. An option that is off gets
    // no line at all, not even one with 0, so the blank profile has neither of the two.
    QTest::newRow("spinner option written only when selected")
        << QStringList{"frmGGSpinner.OptionSpinnerUseExtraEnergy=1"}
        << QStringList{"\r\nGGMultiplier=X2\r\nSpinnerUseEE=1\r\nSpinner_StopWhenUridium=0\r\n"}
        << QStringList{"SpinnerUseBoth"};
    // Switching the selected client off leaves its group with no option on. The line is still
    // written, with nothing after the equals sign.
    QTest::newRow("no client selected")
        << QStringList{"frmWarToolSettings.autolock_GameClient=0"}
        << QStringList{"[settings]\r\nClientName=\r\n"} << QStringList{};
    // The one-character row is already left out when saving, so the text on disk never holds it.
    // Loading drops such rows once more, as the player list row of loadRules_data shows.
    QTest::newRow("players joined with a final comma")
        << QStringList{"frmSettings.ListPlayersToInvite=ann|x|bob"}
        << QStringList{"\r\nListPlayersToInvite=ann,bob,\r\n"} << QStringList{};
    QTest::newRow("negative booty limit: no line") << QStringList{"frmSettings.txtMaxBotty=-1"}
                                                   << QStringList{} << QStringList{"MaxPirateBox"};
    // A zero typed as 000 is written as a single 0, whereas the next row shows other numbers
    // keeping their leading zeros.
    QTest::newRow("booty limit of zero") << QStringList{"frmSettings.txtMaxBotty=000"}
                                         << QStringList{"\r\nMaxPirateBox=0\r\n"} << QStringList{};
    QTest::newRow("booty limit as typed")
        << QStringList{"frmSettings.txtMaxBotty=0042"} << QStringList{"\r\nMaxPirateBox=0042\r\n"}
        << QStringList{};
    // The order of the two matters: the box is set first and the value after it, so that the value
    // ends at 0 while the box was switched on.
    QTest::newRow("NPC killer follows the value, not the box")
        << QStringList{"frmSettings_Npc.Check_NPCKiller=1", "values.npcKillerEnabled=0"}
        << QStringList{"\r\nkill_npc_task=0\r\n"} << QStringList{};
    // The same state 2 on two boxes gives two results: InstantSend keeps it, and PETUsage, which
    // is on only at 1, becomes 0.
    QTest::newRow("grayed state written as 2")
        << QStringList{"frmSettings.CheckInstantSend=2", "frmSettings.CheckPETUsage=2"}
        << QStringList{"\r\nInstantSend=2\r\n", "\r\nPETUsage=0\r\n"} << QStringList{};
}

// Only builds the text and searches it; nothing is loaded and no file is needed. The sections stay
// empty, so what is found comes from the settings lines.
void TstProfileKeys::saveRules()
{
    QFETCH(QStringList, set);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    SettingsStore store(registryNamed(QStringLiteral("standin"), false));
    SectionBodies sections;
    setFieldValues(store, set);
    QString text, error;
    QVERIFY(buildProfileText(store, sections, text, error));
    for (const QString& p : present)
        QVERIFY2(text.contains(p), qPrintable(p));
    for (const QString& a : absent)
        QVERIFY2(!text.contains(a), qPrintable(a));
}

// Cases in which loading one key changes fields of another, so the result depends on which is
// loaded first. Choosing a Behemoth map brings the map's own coordinates, and the stored ones have
// to come after it. Switching leader mode on clears the group invites loaded before it, while
// CheckAcceptRandomInvites is loaded later and keeps its 1. Of two options in one group, the later
// key stays on.
void TstProfileKeys::loadOrder_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    for (const char* registry : {"standin", "forms"}) {
        const auto row = [registry](const char* name) {
            return &(QTest::addRow("%s: %s", registry, name) << QString::fromLatin1(registry));
        };
        *row("stored Behemoth coordinates win over the map's own")
            << QStringList{"Behemoth_Map1=3-BL", "beheMode_Map1_X=7", "beheMode_Map1_Y=8",
                           "Behemoth_Map2=1-BL", "beheMode_Map2_X=9", "beheMode_Map2_Y=10"}
            << QStringList{"frmSettings_Behe.ComboMap1=3-BL", "frmSettings_Behe.map1_x=7",
                           "frmSettings_Behe.map1_y=8",       "frmSettings_Behe.ComboMap2=1-BL",
                           "frmSettings_Behe.map2_x=9",       "frmSettings_Behe.map2_y=10"};
        *row("leader mode clears the invites loaded before it, not those after")
            << QStringList{"groupAcceptInvites=1", "GroupLeader=1", "groupAcceptAllInvites=1"}
            << QStringList{"frmSettings.CheckGroupImLeader=1",
                           "frmSettings.CheckGroupAcceptInvites=0",
                           "frmSettings.CheckAcceptRandomInvites=1"};
        *row("auto-target options: ships off once NPCs are on")
            << QStringList{"wartool_ATShips=0", "wartool_ATNpc=1"}
            << QStringList{"frmWarToolSettings.OptionAT_Ships=0",
                           "frmWarToolSettings.OptionAT_Npc=1"};
        *row("both GoP modes on: the later key wins")
            << QStringList{"GoPNormal=1", "GoPEasy=1"}
            << QStringList{"frmGG_GoP_Settings.optionGOPNormal=0",
                           "frmGG_GoP_Settings.optionGOPEasy=1"};
        *row("client option group")
            << QStringList{"ClientName=KaiserClient"}
            << QStringList{"frmWarToolSettings.autolock_GameClient=0",
                           "frmWarToolSettings.autolock_GameClientKaiser=1"};
        *row("spinner options") << QStringList{"SpinnerUseBoth=1", "SpinnerUseEE=1"}
                                << QStringList{"frmGGSpinner.OptionSpinnerUseBoth=0",
                                               "frmGGSpinner.OptionSpinnerUseExtraEnergy=1"};
        *row("NPC killer box sets its value")
            << QStringList{"kill_npc_task=1"}
            << QStringList{"frmSettings_Npc.Check_NPCKiller=1", "values.npcKillerEnabled=1"};
    }
}

void TstProfileKeys::loadOrder()
{
    QFETCH(QString, registry);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    // A fresh rig for each row: no earlier value can stand in for one that the load should have
    // set.
    ProfileRig rig(registryNamed(registry));
    REQUIRE_USABLE(rig.store);
    rig.loadText(block(lines));
    for (const QString& e : expected) {
        const qsizetype eq = e.indexOf(u'=');
        QCOMPARE(fieldValue(rig.store, e.left(eq)), e.mid(eq + 1));
    }
}

void TstProfileKeys::behemothMapBeforeItsCoordinates_data()
{
    blankProfile_data();
}

// loadOrder looks at the values after loading; this test watches the changes as they happen, and
// so checks the sequence itself.
void TstProfileKeys::behemothMapBeforeItsCoordinates()
{
    QFETCH(QString, registry);
    ProfileRig rig(registryNamed(registry));
    REQUIRE_USABLE(rig.store);
    QStringList order;
    // Connected before loadText, so that no change is missed. Only the first change of each field
    // is noted: a coordinate may change twice, once with its map and once from its own key, and
    // the first place in the order is what counts.
    connect(&rig.store, &SettingsStore::changed, this, [&order](const QString& f) {
        if (f.startsWith(u"frmSettings_Behe.") && !order.contains(f))
            order << f;
    });
    // Each map differs from the one a blank profile holds, so every map field has something to
    // change to. The Y values are 2, 4 and 6, which the loop below works out as twice the number
    // of the map.
    rig.loadText(block({"Behemoth_Map1=2-BL", "beheMode_Map1_X=1", "beheMode_Map1_Y=2",
                        "Behemoth_Map2=3-BL", "beheMode_Map2_X=3", "beheMode_Map2_Y=4",
                        "Behemoth_Map3=1-BL", "beheMode_Map3_X=5", "beheMode_Map3_Y=6"}));
    for (int i = 1; i <= 3; ++i) {
        const qsizetype map = order.indexOf(QStringLiteral("frmSettings_Behe.ComboMap%1").arg(i));
        // A map that never changed has the index -1, which would pass the comparison below, so it
        // is ruled out here.
        QVERIFY(map >= 0);
        // Also fails if the coordinate never changed, because its index is then -1 and no map
        // index is below that.
        QVERIFY(map < order.indexOf(QStringLiteral("frmSettings_Behe.map%1_x").arg(i)));
        // The stored value has to be the last one set: coordinates brought by the map must not be
        // left standing.
        QCOMPARE(rig.store.text(QStringLiteral("frmSettings_Behe.map%1_y").arg(i)),
                 QString::number(2 * i));
    }
}

// Starts the tests with a plain core application, so they run without a display.
QTEST_GUILESS_MAIN(TstProfileKeys)
#include "tst_profilekeys.moc"

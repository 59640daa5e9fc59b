/*
 * Checks the settings forms without a window: tests fill a SettingsStore from allForms(), change
 * fields by name, and read back text, selections and list rows. Setting a field can change others
 * through rules built into the forms, so many tests set one field and inspect another. The NPC
 * editor tests go through a list whose rows are bracketed text such as [Distance:600], with
 * helpers that build, read and rewrite single fields. Event, timed key and task rows are built and
 * parsed back in the same way. Expected strings are compared exactly, so odd spellings and spaces
 * in them are part of the stored format.
 */
#include "settings/forms/general_npccatalogue.h"
#include "settings/forms/general_npceditor.h"
#include "settings/forms/general_percent.h"
#include "settings/forms/general_rows.h"
#include "settings/forms/general_values.h"
#include "settings/settingsstore.h"
#include "text/lists.h"

#include <QTest>

using namespace velto;

// Lets QTest carry the enum and the struct as data columns that QFETCH reads back by type. The
// macro has to stand at global scope, hence the full names despite the using directive above.
Q_DECLARE_METATYPE(velto::HpBar)
Q_DECLARE_METATYPE(velto::EventInput)

namespace {

// Full field name, form first and control second, as the store expects it. The rows of this list
// hold the NPC settings, so most editor tests check their result here and not in the controls.
constexpr auto kNpcList = u"frmSettings_Npc.list_npc_details";

// The example row of a newly added NPC, as the editor builds it.
const QString kSaimonRow = QStringLiteral(
    "[npc:Saimon] [Distance:600] [Ammo:x-1] [Priority:1] [Circles:1] [Formation:Standard] "
    "[targetOutsideGrid:1] [SAB:0] [SabHeroShd:50] [S:0] [ChaseNpc:1] [RSB:0] "
    "[DragToPortal:0] [EnergyLeech:0] [CargoBox:0] [AggresiveConf:0] "
    "[AggresiveFormation:Standard] [ShootTillDeath:1] ");

// Builds a fresh model and stores it whole, so rows and selection from an earlier call are gone.
// The selection matters: the editor functions tested below act on the selected rows.
void setNpcRows(SettingsStore& s, const QStringList& rows, const QList<int>& selected)
{
    ListModel list;
    list.setRows(rows);
    for (int i : selected)
        list.setSelected(i, true);
    s.setList(kNpcList, list);
}

} // namespace

// QTest runs the private slots as tests and pairs a slot with the one named like it plus _data,
// which supplies its rows. Tests that need a store create their own, so they do not depend on the
// order of declaration. A failed QVERIFY or QCOMPARE leaves the current function at once, which is
// why existence checks come before the lines that use the result.
class TestGeneralForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialValues_data();
    void initialValues();
    void captions_data();
    void captions();
    void items_data();
    void items();
    void profileFieldsExist_data();
    void profileFieldsExist();
    void translatedControlsExist();

    void leaderModeClearsInvites();
    void npcKillerSetsValue_data();
    void npcKillerSetsValue();
    void petGearShowsItsOptions_data();
    void petGearShowsItsOptions();
    void storedPercentPlacesImage_data();
    void storedPercentPlacesImage();
    void dragSetsLabel_data();
    void dragSetsLabel();
    void repairUntilNeverBelowLimit();
    void attackOptionsExclusive();

    void npcRowBuilt();
    void npcFieldSet_data();
    void npcFieldSet();
    void attackRuleOfNewNpc_data();
    void attackRuleOfNewNpc();
    void eventRowRoundTrip_data();
    void eventRowRoundTrip();
    void eventRowFallbacks_data();
    void eventRowFallbacks();
    void eventEdits();
    void eventConditionsByWindow();
    void timedKeyRows_data();
    void timedKeyRows();
    void taskRowRoundTrip();

    void editorAddsNpc();
    void editorSetsFieldOnSelectedRows();
    void editorShowsLastSelectedRow();
    void editorControlsWriteRows_data();
    void editorControlsWriteRows();
    void sabBarAndAggressiveConf();

    void gateList_data();
    void gateList();
    void resourceList();
    void reviveCounterSteps_data();
    void reviveCounterSteps();
    void catalogue();
};

// Expected state of a store nobody has touched. All values are given as text, whatever the kind of
// field: an unchecked box reads "0" and an empty list reads as a single line break, "\r\n".
void TestGeneralForms::initialValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // Linked fields have to agree here. For example ImageHp starts at 30 and HpLimitContainer at
    // 1197, which is 30% of the 3990 full width used when a stored percentage is placed.
    const QList<std::pair<const char*, const char*>> rows = {
        // general
        {"frmSettings.ComboTaskPriority", ""},
        {"frmSettings.CboMainMap", "x-1"},
        {"frmSettings.ComboReviveMode", "Portal"},
        {"frmSettings.TextWaitDead", "0"},
        {"frmSettings.TextReviveLimit", "0"},
        {"frmSettings.TextReloadGameMins", "120"},
        {"frmSettings.TXT_GAME_RAM_LIMIT", "600"},
        {"frmSettings.ComboLoginPortal", "Standard"},
        {"frmSettings.ComboLoginPortalLang", "en"},
        {"frmSettings.ImageHpKillNpc", "30"},
        {"frmSettings.ImageHp", "30"},
        {"frmSettings.ImageHpUntil", "30"},
        {"frmSettings.HpLimitContainer", "1197"},
        {"frmSettings.CheckEscape", "0"},
        // ship
        {"frmSettings.txtAttackConf", "1"},
        {"frmSettings.txtCollectConf", "1"},
        {"frmSettings.ComboFormation_Attack", "Standard"},
        {"frmSettings.ComboFormation_GGCorners", "Standard"},
        {"frmSettings.txtResourceAmmount", "3000"},
        {"frmSettings.ComboResourceToSend", ""},
        {"frmSettings.txtMinsTrasferTime", "45"},
        // collect
        {"frmSettings.txtCollectWhileShootingRadius", "0"},
        {"frmSettings.txtMaxBotty", "500"},
        {"frmSettings.CheckCollectWhileShooting", "0"},
        // gates
        {"frmSettings.txtGGRewardConf", "1"},
        {"frmSettings.GG_ABGOption", "0"},
        // PET
        {"frmSettings.ComboPETGear", ""},
        {"frmSettings.TxtCheckPETEvery", "35"},
        {"frmSettings.txtKamiDelay", "35"},
        {"frmSettings.ComboLocatorNpc", ""},
        {"frmSettings.txt_PETFuel", "0"},
        {"frmSettings.TextPETReviveLimit", "20"},
        // group, tasks, events
        {"frmSettings.cboGroupLeaderName", ""},
        {"frmSettings.ListPlayersToInvite", "\r\n"},
        {"frmSettings.txtMinsPertask", "120"},
        {"frmSettings.ComboMap_Task", "PROFILE MAP"},
        {"frmSettings.ListTimedKeys", "\r\n"},
        // NPC list editor
        {"frmSettings_Npc.ComboNpcByMap", "All"},
        {"frmSettings_Npc.Check_NPCKiller", "0"},
        {"values.npcKillerEnabled", "0"},
        {"frmSettings_Npc.txtDistance", "600"},
        {"frmSettings_Npc.labelPrioritySelect", "1"},
        {"frmSettings_Npc.Label_AgressiveConf", "1"},
        {"frmSettings_Npc.NpcSabControl", "45%"},
        {"frmSettings_Npc.txtDefensiveAbilityKey", "-1"},
        {"frmSettings_Npc.list_npc_details", "\r\n"},
        // pickers
        {"frmSetAmmo.cbo_ammoName", "x-1"},
        {"frmSetFormation.cbo_setFormationName", "Standard"},
        {"frmSetTargetCustomEvents.txtSortNpc", ""},
    };
    // The field name doubles as the name of the data row, so a failure report points straight at
    // the field.
    for (const auto& [field, value] : rows)
        QTest::newRow(field) << QString::fromLatin1(field) << QString::fromLatin1(value);
}

void TestGeneralForms::initialValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    const SettingsStore s(allForms());
    // Checked apart from the value, so that a missing field is reported by name and not as a wrong
    // text.
    QVERIFY2(s.has(field), qPrintable(field));
    QCOMPARE(s.text(field), value);
}

// Captions are compared letter by letter, including the trailing space in "Invite nearby players "
// and the spellings as they stand. Tidying a caption in the form needs the same change here.
void TestGeneralForms::captions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    const QList<std::pair<const char*, const char*>> rows = {
        {"frmSettings.btn_repariHP", "Ship"},
        {"frmSettings.btn_keys", "Custom events"},
        {"frmSettings.btn_Miscellaneous", "Performance"},
        {"frmSettings.CheckEscape", "Repair when HP% :"},
        {"frmSettings.CheckMinHpKillNpc", "Min HP% to hunt npc:"},
        {"frmSettings.LabelRepairUntilCaption", "Repair until HP:"},
        {"frmSettings.LabelReviveShip", "Revive At:"},
        {"frmSettings.fShip", "Ship Confi Settings"},
        {"frmSettings.CheckInviteRandomPlayers", "Invite nearby players "},
        {"frmSettings.GG_ABGOption", "A/B/G"},
        {"frmSettings.GG_ToTOption", "Vortex of terror"},
        {"frmSettings.GG_EternalOption", "Eternal BlackLight"},
        {"frmSettings.CheckBuyLivesGG", "Purchase lifes"},
        {"frmSettings.CheckUsePet_ComboHP", "Use Combo Ship Repair Gear"},
        {"frmSettings.LabelPalladiumSellerTitle", "Palladium seller settings"},
        {"frmSettings.cmd_shootbackSettings", "Shootback settings"},
        {"frmSettings.btn_behemoth", "Behemoth Killer"},
        {"frmSettings_Npc.Check_NPCKiller", "Activate Task"},
        {"frmSettings_Npc.checkShoottilldeath", "Shoot till npc is death"},
        {"frmSettings_Npc.option_AF_NpcAttacksFirst", "When NPC attacks me"},
        {"frmSettings_Npc.npc_menu_flag_shotback", "When npc attacks me"},
        {"frmSettings_Npc.NoReallyImportant_PriorityMenu", "Not important"},
        {"frmSettings_Npc.LabelDefensiveAbility", "Defensive ability key:"},
        {"frmSetAmmo.LabelConfirmHint", "Press <Enter> to confirm"},
        {"frmSetTargetCustomEvents.LabelAddManuallyHint",
         "If the npc your looking for is not in the list you can add it manually"},
    };
    for (const auto& [field, caption] : rows)
        QTest::newRow(field) << QString::fromLatin1(field) << QString::fromLatin1(caption);
}

void TestGeneralForms::captions()
{
    QFETCH(QString, field);
    QFETCH(QString, caption);
    const SettingsStore s(allForms());
    // def() gives a pointer that is dereferenced on the next line; this check ends the test first
    // when the field is unknown.
    QVERIFY2(s.def(field), qPrintable(field));
    QCOMPARE(s.def(field)->caption, caption);
}

// Gives the size of an item list and one item at a known position. Most rows pick the last or
// first position, so an item added, dropped or moved inside the list shows up in the count or as a
// shifted entry.
void TestGeneralForms::items_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("item");
    QTest::newRow("boxes") << "frmSettings.list_Box_collect" << 18 << 9 << "Battlepass  Box";
    QTest::newRow("booty") << "frmSettings.list_Booty_collect" << 11 << 10 << "Prosperous Booty";
    QTest::newRow("resources") << "frmSettings.list_Resources_collect" << 9 << 0 << "Palladium ";
    QTest::newRow("main map") << "frmSettings.CboMainMap" << 37 << 36 << "ESCORT";
    // One entry more than the 37 of the main map list, with "PROFILE MAP" at the front. It is also
    // the initial choice, so a task starts out on the map of its profile.
    QTest::newRow("task map") << "frmSettings.ComboMap_Task" << 38 << 0 << "PROFILE MAP";
    QTest::newRow("pet gear") << "frmSettings.ComboPETGear" << 6 << 2 << "Aggresor mode";
    QTest::newRow("locator") << "frmSettings.ComboLocatorNpc" << 53 << 52 << "Saturn Solace";
    QTest::newRow("portal lang") << "frmSettings.ComboLoginPortalLang" << 5 << 3 << "it";
    QTest::newRow("formations") << "frmSettings.ComboFormation_Repair" << 22 << 21 << "Mosquito";
    // Position 8 is an empty item that belongs to the list. Dropping it would move the entries
    // after it up by one and bring the count to 17.
    QTest::newRow("npc by map") << "frmSettings_Npc.ComboNpcByMap" << 18 << 8 << "";
    QTest::newRow("ammo") << "frmSettings_Npc.ComboAmmo" << 23 << 22 << "SAB";
    QTest::newRow("ammo picker") << "frmSetAmmo.cbo_ammoName" << 23 << 0 << "x-1";
    QTest::newRow("targets") << "frmSetTargetCustomEvents.ListNPCs" << 137 << 136
                             << "Piercing Mimesi5";
}

void TestGeneralForms::items()
{
    QFETCH(QString, field);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, item);
    const SettingsStore s(allForms());
    const FieldDef* d = s.def(field);
    QVERIFY2(d, qPrintable(field));
    // The size has to be compared before the item is read: on a mismatch the test returns here and
    // does not index past the end of a shorter list.
    QCOMPARE(d->items.size(), count);
    QCOMPARE(d->items[index], item);
    // The kind is part of the loop condition, so for anything but a check list the loop ends
    // before its first pass. For check lists it makes sure a new store has no row ticked.
    for (int row = 0; d->kind == FieldKind::CheckList && row < count; ++row)
        QVERIFY(!s.rowSelected(field, row));
}

// Names a profile relies on. Renaming or removing one of these fields in the forms has to fail
// here, because fields are looked up by text and the compiler cannot notice a name that no longer
// matches.
void TestGeneralForms::profileFieldsExist_data()
{
    QTest::addColumn<QString>("field");
    const char* const names[] = {
        "CboMainMap", "CheckAcceptRandomInvites", "CheckBuyLivesGG", "CheckBuyPETFuel",
        "CheckCancelFleeingOutOfSight", "CheckCollectWhileShooting", "CheckEnableGG", "CheckEscape",
        "CheckFleeEnemyCloser", "CheckFleeWhenAttacked", "CheckGroupAcceptInvites",
        "CheckGroupEnable", "CheckGroupImLeader", "CheckInstantSend", "CheckInviteRandomPlayers",
        "CheckLocatorNpcPriority", "CheckLogout_NoGates", "CheckMinHpKillNpc",
        "CheckNoPETTraveling", "CheckPETReviveLimit", "CheckPETUsage", "CheckReloadGame",
        "CheckRewardConf", "CheckSendResourcesFromSkylab", "CheckUseJumpCPU", "CheckUsePet_ComboHP",
        "ComboFormation_Attack", "ComboFormation_Flying", "ComboFormation_GGCorners",
        "ComboFormation_GGReward", "ComboFormation_Repair", "ComboLocatorNpc", "ComboLoginPortal",
        "ComboPETGear", "ComboResourceToSend", "ComboReviveMode", "ComboTaskPriority",
        "GG_ABGOption", "GG_DeltaOption", "GG_EpsilonOption", "GG_EternalOption", "GG_GoPOption",
        "GG_HadesOption", "GG_KappaOption", "GG_KronosOption", "GG_LambdaOption", "GG_LoWOption",
        "GG_QZOption", "GG_ToTOption", "GG_ZetaOption", "HPMinKillNpc", "HpLimitContainer",
        "HpUntilContainer", "ImageHp", "ImageHpKillNpc", "ImageHpUntil", "ListPlayersToInvite",
        "TXT_GAME_RAM_LIMIT", "TextPETReviveLimit", "TextReloadGameMins", "TextReviveLimit",
        "TextWaitDead", "TxtCheckPETEvery", "cboGroupLeaderName", "checkKeepGroupOpen",
        "checkReloadGameRAM", "checkRepHP_PET", "list_Booty_collect", "list_Box_collect",
        "list_Resources_collect", "txtAttackConf", "txtCollectConf",
        "txtCollectWhileShootingRadius", "txtGGRewardConf", "txtKamiDelay", "txtMaxBotty",
        "txtMinsTrasferTime", "txtRepairConf", "txtResourceAmmount", "txt_PETFuel",
        // program settings and the profile box
        "CheckTaskMode", "ComboLoginPortalLang", "ComboProfileList", "ComboProfileList2",
        // section lists
        "ListTimedKeys", "ListEvents", "ListMaps_loop"};
    // Makes a data row per name, so one missing field fails alone and the others are still
    // checked.
    for (const char* n : names)
        QTest::newRow(n) << QStringLiteral("frmSettings.") + QLatin1String(n);
    QTest::newRow("npc killer box") << QStringLiteral("frmSettings_Npc.Check_NPCKiller");
    QTest::newRow("npc list") << QStringLiteral("frmSettings_Npc.list_npc_details");
    QTest::newRow("npc killer value") << QStringLiteral("values.npcKillerEnabled");
}

void TestGeneralForms::profileFieldsExist()
{
    QFETCH(QString, field);
    QVERIFY(SettingsStore(allForms()).has(field));
}

// Covers controls by name, many of them labels that hold no setting. Unlike the test above it
// loops inside one function, so it stops at the first missing control and prints that name.
void TestGeneralForms::translatedControlsExist()
{
    const SettingsStore s(allForms());
    const QStringList settings{"CheckFleeEnemyCloser",
                               "CheckFleeWhenAttacked",
                               "CheckCancelFleeingOutOfSight",
                               "LabelReviveShip",
                               "LabelMaxDead",
                               "LabelSecBef",
                               "LabelAttackConf",
                               "LabelRepConf",
                               "LabelFlyingConf",
                               "LabelFormation1",
                               "LabelFormation2",
                               "LabelFormation3",
                               "LabelRewardFormation",
                               "LabelCornersFormation",
                               "CheckSendResourcesFromSkylab",
                               "LabelEvery1",
                               "CheckInstantSend",
                               "LabelLoginPortal",
                               "LabelBootyLimitTitle",
                               "CheckCollectWhileShooting",
                               "CheckPETUsage",
                               "LabelSeconds1",
                               "LabelSeconds2",
                               "CheckLocatorNpcPriority",
                               "LabelCheckPETEveryTitle",
                               "CheckPETReviveLimit",
                               "CheckBuyPETFuel",
                               "CheckUsePet_ComboHP",
                               "checkRepHP_PET",
                               "CheckNoPETTraveling",
                               "LabelGGTitle",
                               "LabelSpecialGatesTitle",
                               "CheckRewardConf",
                               "CheckEnableGG",
                               "CheckBuildGates",
                               "CheckBuyLivesGG",
                               "CheckLogout_NoGates",
                               "LabelActionTitle",
                               "LabelConditionTitle",
                               "CheckGroupEnable",
                               "CheckGroupAcceptInvites",
                               "CheckAcceptRandomInvites",
                               "checkKeepGroupOpen",
                               "LabelCategoryTitle",
                               "CheckGroupImLeader",
                               "CheckInviteRandomPlayers",
                               "LabelProfileTitle",
                               "CheckTaskMode",
                               "CheckReloadGame",
                               "CheckUseJumpCPU",
                               "CheckEscape",
                               "LabelRepairUntilCaption",
                               "btn_general",
                               "btn_repariHP",
                               "btn_npc",
                               "btn_Collector",
                               "btn_grid",
                               "btn_Miscellaneous",
                               "btn_WorkMaps",
                               "btn_pet",
                               "btn_keys",
                               "btn_GroupSystem",
                               "LabelSProfile",
                               "LabelTPrio",
                               "LabelmapTask"};
    const QStringList npc{"shootUntilNpcIsDeath_menu",
                          "checkShoottilldeath",
                          "AmmoMunitionMenu",
                          "LabelAmmo",
                          "Priority_Menu",
                          "LabelPriority",
                          "DisMenu",
                          "LabelDistance",
                          "SABTrue_option",
                          "RSBTrue_option",
                          "CirclesTrue_option",
                          "optionChaseTrue_Menu",
                          "dragNpcTrue_option",
                          "energyleechTrue_option",
                          "Enabled_targetOutsideGrid",
                          "SABFalse_Option",
                          "RSBFalse_option",
                          "CirclesFalseOption",
                          "optionChaseFalse_Menu",
                          "dragNpcFalse_option",
                          "energyleechFalse_option",
                          "disabled_targetOutsideGrid",
                          "shd_condition_menu",
                          "Circles_npc",
                          "checkCircles",
                          "chase_npc_menu",
                          "checkAgressiveMode",
                          "aggresiveConf_menu",
                          "LabelAggresiveConf",
                          "drone_formationsMenu",
                          "LabelFormationsTab",
                          "normal_formationNpcMenu",
                          "labelAttackingFormation",
                          "AggresiveFormationSet",
                          "LabelAggresiveFormation",
                          "drag_npc_portal",
                          "checkDragPortal",
                          "energy_leech_only_menu",
                          "CheckEnergyLeech",
                          "attack_flagsMenu",
                          "LabelAttackTab",
                          "npc_menu_flag_normal",
                          "option_AF_Normal",
                          "npc_menu_flag_ignoreAttackers",
                          "option_AF_IgnoreAttackers",
                          "npc_menu_flag_onlyiftaken",
                          "option_AF_onlyIfTaken",
                          "npc_menu_flag_shotback",
                          "option_AF_NpcAttacksFirst",
                          "targetOutsideGrid_Menu",
                          "checkKilloutsideGrid",
                          "SelectAll_Items",
                          "LabelSortNpcByMap",
                          "Check_NPCKiller",
                          "NoReallyImportant_PriorityMenu",
                          "Important_PriorityMenu",
                          "ReallyImportant_PriorityMenu",
                          "MostImportant_PriorityMenu",
                          "CustomPriorityCheck_Menu",
                          "LabelDefensiveAbility",
                          "CheckSab"};
    for (const QString& c : settings)
        QVERIFY2(s.has(QStringLiteral("frmSettings.") + c), qPrintable(c));
    for (const QString& c : npc)
        QVERIFY2(s.has(QStringLiteral("frmSettings_Npc.") + c), qPrintable(c));
    // Form captions are read through form(), which takes the form name alone, whereas def() needs
    // form and control joined by a dot.
    QCOMPARE(s.form(u"frmSettings")->caption, u"Settings");
    QCOMPARE(s.form(u"frmSettings_Npc")->caption, u"NPC Settings");
    QCOMPARE(s.form(u"frmSetAmmo")->caption, u"Select Ammo");
    QCOMPARE(s.form(u"frmSetFormation")->caption, u"Select formation");
    QCOMPARE(s.form(u"frmSetTargetCustomEvents")->caption, u"Select target");
    // Each bar shows its value in its own label.
    QCOMPARE(s.def(u"frmSettings.ImageHp")->group, u"LabelPercentHp");
    // The group of a bar holds the bare name of its label, without the form prefix used in the
    // field lookups.
    QCOMPARE(s.def(u"frmSettings.ImageHpUntil")->group, u"LabelPercentUntilHp");
    QCOMPARE(s.def(u"frmSettings.ImageHpKillNpc")->group, u"LabelPercentHpNpc");
    QCOMPARE(s.def(u"frmSettings_Npc.NpcSabControl")->group, u"LabelSabValue");
}

// Becoming group leader switches off the two boxes for accepting invites but leaves the box for
// inviting others on. All three are turned on first, otherwise the unchecked initial state would
// pass without the rule doing anything.
void TestGeneralForms::leaderModeClearsInvites()
{
    SettingsStore s(allForms());
    s.setOn(u"frmSettings.CheckGroupAcceptInvites", true);
    s.setOn(u"frmSettings.CheckAcceptRandomInvites", true);
    s.setOn(u"frmSettings.CheckInviteRandomPlayers", true);
    // Goes through setText and not setOn, so the rule must also fire when the box is switched on
    // by its stored text "1".
    s.setText(u"frmSettings.CheckGroupImLeader", QStringLiteral("1")); // as the loader does
    QVERIFY(!s.isOn(u"frmSettings.CheckGroupAcceptInvites"));
    QVERIFY(!s.isOn(u"frmSettings.CheckAcceptRandomInvites"));
    QVERIFY(s.isOn(u"frmSettings.CheckInviteRandomPlayers"));

    // Only checking it clears them; a leader may still be given invites afterwards.
    s.setOn(u"frmSettings.CheckGroupAcceptInvites", true);
    QVERIFY(s.isOn(u"frmSettings.CheckGroupAcceptInvites"));
    // Switching the leader box off must not run the clearing again: the invite box turned on two
    // lines earlier has to stay on.
    s.setOn(u"frmSettings.CheckGroupImLeader", false);
    QVERIFY(s.isOn(u"frmSettings.CheckGroupAcceptInvites"));
}

// Lists the box states set one after another and the value that must be left at the end. State 2
// is the grayed third state and counts as off, just like 0.
void TestGeneralForms::npcKillerSetsValue_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("value");
    QTest::newRow("checked") << QList<int>{1} << "1";
    QTest::newRow("checked then cleared") << QList<int>{1, 0} << "0";
    // Starts from checked on purpose. The value is "0" in a new store, so going to 2 directly
    // would pass even if nothing were written.
    QTest::newRow("grayed") << QList<int>{1, 2} << "0";
}

void TestGeneralForms::npcKillerSetsValue()
{
    QFETCH(QList<int>, states);
    QFETCH(QString, value);
    SettingsStore s(allForms());
    for (int state : states)
        s.setState(u"frmSettings_Npc.Check_NPCKiller", state);
    QCOMPARE(s.text(u"values.npcKillerEnabled"), value);
}

// Expected visibility of the two option frames as "1" or "0" for a chosen gear. At most one frame
// is shown, and a gear without options of its own hides both.
void TestGeneralForms::petGearShowsItsOptions_data()
{
    QTest::addColumn<QString>("gear");
    QTest::addColumn<QString>("kamikaze");
    QTest::addColumn<QString>("locator");
    QTest::newRow("kamikaze") << "Kamikaze"
                              << "1"
                              << "0";
    QTest::newRow("locator") << "Locator"
                             << "0"
                             << "1";
    QTest::newRow("other") << "Passive mode"
                           << "0"
                           << "0";
    // The gear name is matched exactly, so a lower case "kamikaze" is an unknown gear here and
    // shows no frame.
    QTest::newRow("letter case counts") << "kamikaze"
                                        << "0"
                                        << "0";
}

void TestGeneralForms::petGearShowsItsOptions()
{
    QFETCH(QString, gear);
    QFETCH(QString, kamikaze);
    QFETCH(QString, locator);
    SettingsStore s(allForms());
    // Visits both gears that have options before the one under test. Each frame has then been
    // shown once, so a "0" in the end proves it was hidden again and not merely left at its start.
    s.setText(u"frmSettings.ComboPETGear", QStringLiteral("Kamikaze"));
    s.setText(u"frmSettings.ComboPETGear", QStringLiteral("Locator"));
    s.setText(u"frmSettings.ComboPETGear", gear);
    QCOMPARE(s.text(u"frmSettings.FrameKamikazeOptions"), kamikaze);
    QCOMPARE(s.text(u"frmSettings.FramePETLocator"), locator);
}

// Setting a percentage as text also sets the width of the bar, taken as a share of 3990: 90% gives
// 3990 * 0.9 = 3591 and 50 gives 1995. The percent sign is optional, as the "50" row shows.
void TestGeneralForms::storedPercentPlacesImage_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("width");
    QTest::newRow("hp limit") << "frmSettings.ImageHp"
                              << "frmSettings.HpLimitContainer"
                              << "45%"
                              << "1796"; // 1795.5, half to even
    QTest::newRow("repair until") << "frmSettings.ImageHpUntil"
                                  << "frmSettings.HpUntilContainer"
                                  << "90%"
                                  << "3591";
    QTest::newRow("hunt") << "frmSettings.ImageHpKillNpc"
                          << "frmSettings.HPMinKillNpc"
                          << "50"
                          << "1995";
    // Text that is no number is still kept in the bar field, but the width stays at 1197, the
    // value it had in a new store.
    QTest::newRow("not a number") << "frmSettings.ImageHp"
                                  << "frmSettings.HpLimitContainer"
                                  << "abc%"
                                  << "1197";
}

// Checks both halves of one call: the bar keeps the text exactly as given, and the linked
// container receives the computed width.
void TestGeneralForms::storedPercentPlacesImage()
{
    QFETCH(QString, bar);
    QFETCH(QString, container);
    QFETCH(QString, value);
    QFETCH(QString, width);
    SettingsStore s(allForms());
    s.setText(bar, value);
    QCOMPARE(s.text(bar), value);
    QCOMPARE(s.text(container), width);
}

// The opposite direction: a mouse position gives both label and width. The scale is not that of
// stored percentages: dragging to 3990 shows 95%, while a stored 90% gives 3591, nine tenths of
// 3990. Expected numbers therefore cannot be carried over from one table to the other.
void TestGeneralForms::dragSetsLabel_data()
{
    QTest::addColumn<HpBar>("bar");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("width");
    // The position is held between 195 and 3990, so 9000 ends at 3990 and shows 95%. The limit bar
    // therefore cannot be dragged up to 100%.
    QTest::newRow("limit far right") << HpBar::HpLimit << 9000.0 << "95%"
                                     << "3990";
    QTest::newRow("limit left of start") << HpBar::HpLimit << -50.0 << "4%"
                                         << "195";
    QTest::newRow("limit middle") << HpBar::HpLimit << 2000.4 << "48%"
                                  << "2000";
    QTest::newRow("hunt left of start") << HpBar::HuntMinimum << 10.0 << "4%"
                                        << "195";
    // The hunt bar has the same lower end of 195 but runs on to 4900, where it reaches 100%. Its
    // scale differs too: position 2000 shows 42% here and 48% on the limit bar.
    QTest::newRow("hunt reaches 100") << HpBar::HuntMinimum << 9000.0 << "100%"
                                      << "4900";
    QTest::newRow("hunt middle") << HpBar::HuntMinimum << 2000.0 << "42%"
                                 << "2000";
}

void TestGeneralForms::dragSetsLabel()
{
    QFETCH(HpBar, bar);
    QFETCH(double, x);
    QFETCH(QString, label);
    QFETCH(QString, width);
    SettingsStore s(allForms());
    dragHpBar(s, bar, x);
    // Only two bars are told apart: whatever is not the hunt bar is checked against the fields of
    // the HP limit. A RepairUntil row in the data would thus be compared with the wrong fields;
    // that bar has its own test below.
    const bool hunt = bar == HpBar::HuntMinimum;
    QCOMPARE(s.text(hunt ? u"frmSettings.ImageHpKillNpc" : u"frmSettings.ImageHp"), label);
    QCOMPARE(s.text(hunt ? u"frmSettings.HPMinKillNpc" : u"frmSettings.HpLimitContainer"), width);
}

// The two bars depend on each other only when the repair-until bar is dragged. The steps build on
// one another: the limit of 3500 set in the second drag is what the third one runs into.
void TestGeneralForms::repairUntilNeverBelowLimit()
{
    SettingsStore s(allForms());
    dragHpBar(s, HpBar::RepairUntil, 3000);
    dragHpBar(s, HpBar::HpLimit, 3500); // past it: the repair-until bar stays
    QCOMPARE(s.text(u"frmSettings.ImageHpUntil"), u"72%");
    QCOMPARE(s.text(u"frmSettings.HpUntilContainer"), u"3000");

    // Asks for 1000 while the limit stands at 3500. The bar lands at 3510, ten units past the
    // limit, and its label follows the corrected position and not the requested one.
    dragHpBar(s, HpBar::RepairUntil, 1000); // below it: snaps past the limit
    QCOMPARE(s.text(u"frmSettings.ImageHpUntil"), u"84%");
    QCOMPARE(s.text(u"frmSettings.HpUntilContainer"), u"3510");
}

// The attack options work like radio buttons although they are separate fields: turning one on
// clears the one chosen before. The row has a single S field, so it can hold just one of them.
void TestGeneralForms::attackOptionsExclusive()
{
    SettingsStore s(allForms());
    s.setOn(u"frmSettings_Npc.option_AF_Normal", true);
    s.setOn(u"frmSettings_Npc.option_AF_IgnoreAttackers", true);
    QVERIFY(!s.isOn(u"frmSettings_Npc.option_AF_Normal"));
    QVERIFY(s.isOn(u"frmSettings_Npc.option_AF_IgnoreAttackers"));
}

void TestGeneralForms::npcRowBuilt()
{
    // Distance, ammo and several flags are not set here, yet the row shows 600, x-1 and so on.
    // Those come from the defaults of NpcRowValues.
    NpcRowValues v;
    v.name = QStringLiteral("Saimon");
    v.priority = QStringLiteral("1");
    v.circles = v.chase = v.shootTillDeath = QStringLiteral("1");
    v.energyLeech = v.cargoBox = v.aggressiveConf = QStringLiteral("0");
    v.killingFormation = v.aggressiveFormation = QStringLiteral("Standard");
    QCOMPARE(buildNpcRow(v), kSaimonRow);

    // Adds an NPC with nothing but a name, which spells out the defaults. Some fields default to
    // "0" and others, such as Circles and CargoBox, to empty text, and the empty ones still get
    // their brackets.
    ListModel list;
    addNpcToList(list, {QStringLiteral("Lordakia")});
    QCOMPARE(list.row(0), u"[npc:Lordakia] [Distance:600] [Ammo:x-1] [Priority:0] [Circles:] "
                          u"[Formation:0] [targetOutsideGrid:1] [SAB:0] [SabHeroShd:50] [S:0] "
                          u"[ChaseNpc:0] [RSB:0] [DragToPortal:0] [EnergyLeech:] [CargoBox:] "
                          u"[AggresiveConf:] [AggresiveFormation:0] [ShootTillDeath:] ");
    // The third argument names a row to overwrite. The list must then hold the Saimon row alone,
    // so Lordakia in row 0 was replaced and nothing was appended.
    addNpcToList(list, v, 0);
    QCOMPARE(list.rows(), QStringList{kSaimonRow});

    QCOMPARE(readNpcField(kSaimonRow, u"SabHeroShd"), u"50");
    // A field the row does not have reads as empty text, so callers cannot tell it from a field
    // that is present but empty.
    QCOMPARE(readNpcField(kSaimonRow, u"DefensiveAbilityKey"), QString());
}

// withNpcField returns a changed copy of the row. An existing field keeps its place and gets the
// new value, and a missing one is added at the end with the separator put before it.
void TestGeneralForms::npcFieldSet_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("replaced") << "[npc:A] [Ammo:x-1] [RSB:0] "
                              << "Ammo"
                              << "x-4"
                              << ""
                              << "[npc:A] [Ammo:x-4] [RSB:0] ";
    QTest::newRow("missing field appended after the trailing space")
        << "[npc:A] [RSB:0] "
        << "DefensiveAbilityKey"
        << "5"
        << ""
        << "[npc:A] [RSB:0] [DefensiveAbilityKey:5]";
    // Rows built by the editor end in a space and need no separator. These rows end at the
    // bracket, so the caller passes " " to keep the fields apart.
    QTest::newRow("gate rows append after a space") << "[npc:A] [Ammo:x-1]"
                                                    << "AggressiveChase"
                                                    << "1"
                                                    << " "
                                                    << "[npc:A] [Ammo:x-1] [AggressiveChase:1]";
    // The row stays as it was: the aggressive formation keeps its Star, and no field named
    // Formation is added beside it.
    QTest::newRow("a longer tag hides a missing one") << "[npc:A] [AggresiveFormation:Star] "
                                                      << "Formation"
                                                      << "Drill"
                                                      << ""
                                                      << "[npc:A] [AggresiveFormation:Star] ";
}

void TestGeneralForms::npcFieldSet()
{
    QFETCH(QString, row);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(withNpcField(row, tag, value, separator), expected);
}

// Some names get the rule "eveniftaken" when they are added, the rest get empty text. The whole
// name counts: "Boss Curcubitor" has the rule while plain "Curcubitor" does not. Letter case is
// ignored.
void TestGeneralForms::attackRuleOfNewNpc_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rule");
    QTest::newRow("boss curcubitor") << "Boss Curcubitor"
                                     << "eveniftaken";
    QTest::newRow("curcubitor") << "Curcubitor"
                                << "";
    QTest::newRow("meteoroid") << "Ice Meteoroid"
                               << "eveniftaken";
    QTest::newRow("any letter case") << "invoke xvi"
                                     << "eveniftaken";
    // Empty text means no special rule. The row then carries [S:0], as the example row of Saimon
    // shows.
    QTest::newRow("plain") << "Saimon"
                           << "";
}

void TestGeneralForms::attackRuleOfNewNpc()
{
    QFETCH(QString, name);
    QFETCH(QString, rule);
    QCOMPARE(attackRuleForNewNpc(name), rule);
}

// EventInput is filled by position: action, condition, key, number, minutes, deaths, map and NPC
// name. A value in the wrong place still compiles, as all eight are text, so count the braces when
// adding a row.
void TestGeneralForms::eventRowRoundTrip_data()
{
    QTest::addColumn<EventInput>("in");
    QTest::addColumn<QString>("row");
    // Shortens the common case of a key press with an optional number and leaves the last four
    // parts empty.
    auto press = [](const char* condition, const char* key, const char* number = "") {
        return EventInput{"Press", condition, key, number, {}, {}, {}, {}};
    };
    QTest::newRow("plain") << press("Infected", "3")
                           << "[event:Press][key:3][when:Infected][IR:0]*";
    QTest::newRow("hp") << press("HP lower than", "5", "40")
                        << "[event:Press][key:5][when:HP lower than 40%][IR:0]*";
    QTest::newRow("shd") << press("SHD lower than", "F5", "20")
                         << "[event:Press][key:F5][when:SHD lower than 20%][IR:0]*";
    QTest::newRow("target hp") << press("Target HP is lower than", "2", "10")
                               << "[event:Press][key:2][when:Target HP is lower than 10%][IR:0]*";
    // The row text has no space before the 40%, unlike the other percentage rows. Reader and
    // writer have to agree on this form, so the missing space must stay.
    QTest::newRow("target shd") << press("Target SHD is lower than", "2", "40")
                                << "[event:Press][key:2][when:Target SHD is lower than40%][IR:0]*";
    QTest::newRow("member hp")
        << press("When group member HP lower than", "7", "60")
        << "[event:Press][key:7][when:When group member HP lower than 60%][IR:0]*";
    // Some conditions are stored in other words than the user picks. Here the number moves to the
    // end, followed by an extra star inside the bracket, and the reader must turn it all back into
    // the original condition.
    QTest::newRow("enemies") << press("More than x enemys are attacking me", "9", "3")
                             << "[event:Press][key:9][when:Enemys are attacking me:3*][IR:0]*";
    QTest::newRow("attacking to") << EventInput{"Press", "When attacking to", "f5", {}, {}, {}, {},
                                                "Saimon"}
                                  << "[event:Press][key:f5][when attacking to:Saimon]*";
    // The name itself starts and ends with a colon, giving two colons in a row. Reading the name
    // must not split at every colon, or ": Barb :" would not come back whole.
    QTest::newRow("attacking me") << EventInput{"Press", "When npc is attacking me",
                                                "4",     {},
                                                {},      {},
                                                {},      ": Barb :"}
                                  << "[event:Press][key:4][when npc attacking me:: Barb :]*";
    QTest::newRow("ping") << EventInput{"Logout", "Ping > than", {}, "300", "15", {}, {}, {}}
                          << "[event:Logout][when:Ping high][ping limit:300][for:15]*";
    // The count of deaths is worked into the condition as "every 3 deaths" and the minutes go to
    // [for:60]. Reading has to separate the 3 from the words again.
    QTest::newRow("deaths") << EventInput{"Logout", "on deaths", {}, {}, "60", "3", {}, {}}
                            << "[event:Logout][when:every 3 deaths][for:60]*";
    QTest::newRow("diminishing")
        << EventInput{"Logout", "Diminishing returns", {}, "40", "45", {}, {}, {}}
        << "[event:Logout][when:Diminishing returns][rewards limit:40][for:45]*";
    QTest::newRow("draw fire") << EventInput{"Logout", "on draw fire", {}, {}, "25", {}, {}, {}}
                               << "[event:Logout][when:on draw-fire][for:25]*";
    QTest::newRow("shootback")
        << EventInput{"Shootback on attacks", "Everyone", {}, {}, {}, {}, {}, {}}
        << "[event:Shootback on attacks] [to:Everyone]*";
    // Switch map and shootback rows have a space after the first bracket, which the logout and key
    // rows lack.
    QTest::newRow("switch map") << EventInput{"Switch map", "on deaths", {}, {}, {}, "2", "x-7", {}}
                                << "[event:Switch map] [when:every 2 deaths][destination:x-7]*";
}

void TestGeneralForms::eventRowRoundTrip()
{
    QFETCH(EventInput, in);
    QFETCH(QString, row);
    QCOMPARE(buildEventRow(in), row);
    // The full struct is compared, so parts that do not appear in the row must come back empty. An
    // input that sets a part its event does not use cannot pass and does not belong in this table.
    QCOMPARE(readEventRow(row), in);
}

// Inputs that cannot survive a round trip, so only the writing is checked. Missing minutes are
// replaced by a default, 30 for diminishing returns and 20 for draw fire, and reading the row
// would return that number instead of the empty input.
void TestGeneralForms::eventRowFallbacks_data()
{
    QTest::addColumn<EventInput>("in");
    QTest::addColumn<QString>("row");
    QTest::newRow("diminishing without minutes")
        << EventInput{"Logout", "Diminishing returns", {}, "40", {}, {}, {}, {}}
        << "[event:Logout][when:Diminishing returns][rewards limit:40][for:30]*";
    QTest::newRow("draw fire without minutes")
        << EventInput{"Logout", "on draw fire", {}, {}, {}, {}, {}, {}}
        << "[event:Logout][when:on draw-fire][for:20]*";
    // An unknown condition still yields a row with the action alone, and the condition text is
    // lost. An unknown action, by contrast, gives no row at all but empty text.
    QTest::newRow("logout, unknown condition")
        << EventInput{"Logout", "Anything", {}, {}, {}, {}, {}, {}} << "[event:Logout]*";
    QTest::newRow("switch map, unknown condition")
        << EventInput{"Switch map", "", {}, {}, {}, {}, {}, {}} << "[event:Switch map] *";
    QTest::newRow("unknown action")
        << EventInput{"Jump", "on deaths", {}, {}, {}, {}, {}, {}} << "";
}

void TestGeneralForms::eventRowFallbacks()
{
    QFETCH(EventInput, in);
    QFETCH(QString, row);
    QCOMPARE(buildEventRow(in), row);
}

// eventPart reads one part of a row, and withEventPart swaps it, given both the old and the new
// value. The old value decides whether anything happens: asked to replace key 6 in a row with key
// 5, the call returns the row unchanged.
void TestGeneralForms::eventEdits()
{
    const QString hp = QStringLiteral("[event:Press][key:5][when:HP lower than 40%][IR:0]*");
    QCOMPARE(eventPart(hp, EventPart::Key), u"5");
    QCOMPARE(withEventPart(hp, EventPart::Key, u"5", u"F2"),
             u"[event:Press][key:F2][when:HP lower than 40%][IR:0]*");
    // Yields the bare number. The words before it and the percent sign after it belong to the row
    // and stay in place when 40 becomes 55.
    QCOMPARE(eventPart(hp, EventPart::HealingCondition), u"40");
    QCOMPARE(withEventPart(hp, EventPart::HealingCondition, u"40", u"55"),
             u"[event:Press][key:5][when:HP lower than 55%][IR:0]*");
    const QString target = QStringLiteral("[event:Press][key:1][when attacking to:Saimon]*");
    QCOMPARE(eventPart(target, EventPart::Target), u"Saimon");
    QCOMPARE(withEventPart(target, EventPart::Target, u"Saimon", u"Mordon"),
             u"[event:Press][key:1][when attacking to:Mordon]*");
    // Another row's old value is left alone.
    QCOMPARE(withEventPart(hp, EventPart::Key, u"6", u"F2"), hp);
}

// The same action offers different conditions in the two windows, chosen by the second argument,
// which is off by default. The war tool has 18 for a key press and the settings window 16.
void TestGeneralForms::eventConditionsByWindow()
{
    const QStringList settings = eventConditions(u"Press");
    const QStringList warTool = eventConditions(u"Press", true);
    QCOMPARE(settings.size(), 16);
    QCOMPARE(warTool.size(), 18);
    QCOMPARE(settings.last(), u"Activate Energy-Leech");
    // Position 15 is the last entry in the settings list, with another text. The longer list is
    // therefore not the shorter one with two entries added at its end, and a position from one
    // cannot be used in the other.
    QCOMPARE(warTool[15], u"Target SHD is lower than");
    QCOMPARE(warTool.last(), u"More than x enemys are attacking me");
    QCOMPARE(eventConditions(u"Logout"),
             (QStringList{"Diminishing returns", "Ping > than", "on draw fire", "on deaths"}));
    QCOMPARE(eventActions(true), (QStringList{"Press", "Shootback on attacks"}));
    const SettingsStore s(allForms());
    // The combo box on the form has to offer the same actions in the same order as the function,
    // so a change in one without the other fails here.
    QCOMPARE(s.def(u"frmSettings.ComboEventType")->items, eventActions());
}

// An empty expected row stands for a refusal. A row needs a key and a delay that is a number other
// than zero, so "0", "five" and an empty field are all turned down.
void TestGeneralForms::timedKeyRows_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("row");
    QTest::newRow("plain") << "1"
                           << "5"
                           << "Press:1 Every:5 Seconds*";
    QTest::newRow("no key") << ""
                            << "5"
                            << "";
    QTest::newRow("no delay") << "1"
                              << ""
                              << "";
    QTest::newRow("zero delay") << "1"
                                << "0"
                                << "";
    QTest::newRow("not a number") << "1"
                                  << "five"
                                  << "";
}

void TestGeneralForms::timedKeyRows()
{
    QFETCH(QString, key);
    QFETCH(QString, seconds);
    QFETCH(QString, row);
    // The result is an optional. Turning a missing one into empty text allows a single column to
    // describe both success and refusal.
    const std::optional<QString> made = makeTimedKeyRow(key, seconds);
    QCOMPARE(made.value_or(QString()), row);
    // Only a row that was made can be read back. It must then return the same key and delay, both
    // still as text.
    if (made)
        QCOMPARE(readTimedKeyRow(*made), (TimedKey{key, seconds}));
}

// One sample is enough to fix the order of the three parts and their labels; reading the written
// row must give an equal TaskRow.
void TestGeneralForms::taskRowRoundTrip()
{
    const TaskRow t{"farm.json", "120", "PROFILE MAP"};
    QCOMPARE(taskRow(t), u"[Profile:farm.json][Duration:120][Map:PROFILE MAP]");
    QCOMPARE(readTaskRow(taskRow(t)), t);
}

// Walks through every outcome of adding an NPC on one store, so later steps rely on earlier ones.
// The row count is checked after refusals, as a refused name must leave the list alone.
void TestGeneralForms::editorAddsNpc()
{
    SettingsStore s(allForms());
    // "Boss Saimon" is listed so that adding "Saimon" shows that whole names are compared. A
    // search for the text inside the rows would find it and wrongly report it as listed.
    setNpcRows(s, {"[npc:Boss Saimon] [Distance:600] "}, {});
    // The name box of a new store is empty, so this call is refused before any row is made.
    QCOMPARE(addNpcFromEditor(s), NpcAdd::NoName);
    s.setText(u"frmSettings_Npc.ComboAmmo", QStringLiteral("x-1"));
    s.setText(u"frmSettings_Npc.ComboAttackingFormation", QStringLiteral("Standard"));
    s.setText(u"frmSettings_Npc.ComboAgressiveFormation", QStringLiteral("Standard"));
    // With the ammo and both formations chosen, the other values come from the controls as the
    // form starts them. The added row must equal the example row, which ties the initial state of
    // the editor to the row format.
    s.setText(u"frmSettings_Npc.Combo_npc_name", QStringLiteral("Saimon"));
    QCOMPARE(addNpcFromEditor(s), NpcAdd::Added);
    QCOMPARE(s.list(kNpcList).row(1), kSaimonRow);

    // The list already holds "Saimon". Letter case makes no difference, so this counts as a
    // duplicate.
    s.setText(u"frmSettings_Npc.Combo_npc_name", QStringLiteral("SAIMON"));
    QCOMPARE(addNpcFromEditor(s), NpcAdd::AlreadyListed);
    QCOMPARE(s.rowCount(kNpcList), 2);
    // Names the row format cannot hold: "Foo]Bar" would be hunted as "Foo".
    for (const char* bad : {"Foo]Bar", "-=[ Streuner ]=-"}) {
        // Fields are enclosed in square brackets, so a closing bracket in the name would end the
        // field early. Such names are refused and not shortened.
        s.setText(u"frmSettings_Npc.Combo_npc_name", QString::fromLatin1(bad));
        QCOMPARE(addNpcFromEditor(s), NpcAdd::BadName);
    }
    QCOMPARE(s.rowCount(kNpcList), 2);
    // A distance typed and not confirmed must still be a distance.
    s.setText(u"frmSettings_Npc.Combo_npc_name", QStringLiteral("Mordon"));
    // The name was changed to an unlisted, valid one first, so the stray bracket in the distance
    // is the one thing left to refuse.
    s.setText(u"frmSettings_Npc.txtDistance", QStringLiteral("600]"));
    QCOMPARE(addNpcFromEditor(s), NpcAdd::BadDistance);
    s.setText(u"frmSettings_Npc.txtDistance", QStringLiteral("600"));
    QCOMPARE(s.rowCount(kNpcList), 2);

    // Empty combos fall back to the row defaults; the cargo box follows its check box.
    s.setText(u"frmSettings_Npc.ComboAmmo", QString());
    // An empty formation box gives "0" in the row and empty ammo gives "x-1", the same defaults as
    // for an NPC added by name alone.
    s.setText(u"frmSettings_Npc.ComboAttackingFormation", QString());
    s.setOn(u"frmSettings_Npc.CheckCollectCargoNpc", true);
    s.setText(u"frmSettings_Npc.Combo_npc_name", QStringLiteral("Cubikon"));
    QCOMPARE(addNpcFromEditor(s), NpcAdd::Added);
    const QString cubikon = s.list(kNpcList).row(2);
    QCOMPARE(readNpcField(cubikon, u"Ammo"), u"x-1");
    QCOMPARE(readNpcField(cubikon, u"Formation"), u"0");
    QCOMPARE(readNpcField(cubikon, u"CargoBox"), u"1");
    // The editor applies the name rule by itself: nobody chose an attack option, yet the row for
    // Cubikon gets "eveniftaken" where Saimon got "0".
    QCOMPARE(readNpcField(cubikon, u"S"), u"eveniftaken");
}

// One change reaches all selected rows and no others: A and B go from 500 and 700 to 650, while C
// keeps its 9.
void TestGeneralForms::editorSetsFieldOnSelectedRows()
{
    SettingsStore s(allForms());
    setNpcRows(s, {"[npc:A] [Distance:500] ", "[npc:B] [Distance:700] ", "[npc:C] [Distance:9] "},
               {0, 1});
    setNpcFieldOnSelection(s, u"Distance", QStringLiteral("650"));
    QCOMPARE(s.list(kNpcList).rows(),
             (QStringList{"[npc:A] [Distance:650] ", "[npc:B] [Distance:650] ",
                          "[npc:C] [Distance:9] "}));
    // Rewriting the rows must keep the selection. The next call depends on it, and a user could
    // otherwise not change a second setting on the same rows.
    QVERIFY(s.rowSelected(kNpcList, 1));
    // The last argument selects the aggressive formation. The rows have no such field yet, so it
    // is added at the end, right after the trailing space.
    modifyNpcFormation(s, QStringLiteral("Star"), u"AGGRESIVE");
    QCOMPARE(s.list(kNpcList).row(0), u"[npc:A] [Distance:650] [AggresiveFormation:Star]");
}

// With several rows selected the controls show the last selected one, here the second. Showing is
// one way only: the rows themselves must stay as they are.
void TestGeneralForms::editorShowsLastSelectedRow()
{
    SettingsStore s(allForms());
    // Starts from the example row and changes four fields, so each check below expects something
    // the first selected row does not contain. The brackets in the search text keep [S:0] from
    // matching inside [SAB:0].
    QString second = kSaimonRow;
    second.replace(QStringLiteral("[Distance:600]"), QStringLiteral("[Distance:800]"))
        .replace(QStringLiteral("[S:0]"), QStringLiteral("[S:onlyiftaken]"))
        .replace(QStringLiteral("[RSB:0]"), QStringLiteral("[RSB:1]"))
        .replace(QStringLiteral("[SabHeroShd:50]"), QStringLiteral("[SabHeroShd:70]"));
    second += QStringLiteral("[DefensiveAbilityKey:4]");
    // The third row is not selected and lacks most fields. Showing the last row of the list
    // instead of the last selected one would therefore fail.
    setNpcRows(s, {kSaimonRow, second, "[npc:Old]"}, {0, 1});
    // Turned on beforehand, so the check further down shows that the rule read from the row,
    // "onlyiftaken", replaces an option chosen earlier.
    s.setOn(u"frmSettings_Npc.option_AF_Normal", true);
    // Kept for comparison afterwards. Filling the controls must not run the code that writes them
    // back, or the values of the second row would spread to the first.
    const ListModel before = s.list(kNpcList);

    showSelectedNpcRows(s);
    QCOMPARE(s.text(u"frmSettings_Npc.txtDistance"), u"800");
    QCOMPARE(s.text(u"frmSettings_Npc.NpcSabControl"), u"70%");
    QCOMPARE(s.text(u"frmSettings_Npc.txtDefensiveAbilityKey"), u"4");
    QCOMPARE(s.text(u"frmSettings_Npc.ComboAttackingFormation"), u"Standard");
    QVERIFY(s.isOn(u"frmSettings_Npc.checkRSB"));
    QVERIFY(s.isOn(u"frmSettings_Npc.checkCircles"));
    QVERIFY(s.isOn(u"frmSettings_Npc.option_AF_onlyIfTaken"));
    QVERIFY(!s.isOn(u"frmSettings_Npc.option_AF_Normal"));
    QCOMPARE(s.list(kNpcList).rows(), before.rows());

    // A row of an older shape shows no ability key.
    setNpcRows(s, {"[npc:Old]"}, {0});
    // The ability key still shows 4 from the row before. For a row without that field it has to
    // return to -1 and not keep the old number.
    showSelectedNpcRows(s);
    QCOMPARE(s.text(u"frmSettings_Npc.txtDefensiveAbilityKey"), u"-1");
}

// Names a control without its form, the value put into it, the row field it belongs to and the
// text expected there. Except for the two "writes nothing" rows and the ability key, the expected
// value differs from the one in the example row.
void TestGeneralForms::editorControlsWriteRows_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("written");
    QTest::newRow("check on") << "checkDragPortal"
                              << "1"
                              << "DragToPortal"
                              << "1";
    QTest::newRow("check off") << "checkCircles"
                               << "0"
                               << "Circles"
                               << "0";
    QTest::newRow("combo") << "ComboAmmo"
                           << "RSB-75"
                           << "Ammo"
                           << "RSB-75";
    // An empty box must not blank the field, so the Standard already in the row remains. The empty
    // distance below keeps its 600 in the same way.
    QTest::newRow("empty combo writes nothing") << "ComboAttackingFormation"
                                                << ""
                                                << "Formation"
                                                << "Standard";
    // The attack options do not write "1" or "0" but a word of their own into the shared S field.
    QTest::newRow("attack option") << "option_AF_NpcAttacksFirst"
                                   << "1"
                                   << "S"
                                   << "whenAttackedBy";
    QTest::newRow("distance") << "txtDistance"
                              << "450"
                              << "Distance"
                              << "450";
    QTest::newRow("empty distance writes nothing") << "txtDistance"
                                                   << ""
                                                   << "Distance"
                                                   << "600";
    // The example row has no such field, so this also covers adding one: -1 is written out and not
    // treated as nothing to store.
    QTest::newRow("ability key") << "txtDefensiveAbilityKey"
                                 << "-1"
                                 << "DefensiveAbilityKey"
                                 << "-1";
}

void TestGeneralForms::editorControlsWriteRows()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, tag);
    QFETCH(QString, written);
    SettingsStore s(allForms());
    setNpcRows(s, {kSaimonRow}, {0});
    // The value must be in the store before applyNpcControl runs, because that call gets just the
    // name of the control and takes the value from the form.
    s.setText(QStringLiteral("frmSettings_Npc.") + control, value);
    applyNpcControl(s, control);
    QCOMPARE(readNpcField(s.list(kNpcList).row(0), tag), written);
}

// Covers two controls that write to the selected row as they change. The label shows 63% while the
// row stores a plain 63, and a drag far past the end stops at 100%.
void TestGeneralForms::sabBarAndAggressiveConf()
{
    SettingsStore s(allForms());
    setNpcRows(s, {kSaimonRow}, {0});
    dragSabBar(s, 3000);
    QCOMPARE(s.text(u"frmSettings_Npc.NpcSabControl"), u"63%");
    QCOMPARE(readNpcField(s.list(kNpcList).row(0), u"SabHeroShd"), u"63");
    dragSabBar(s, 99999);
    QCOMPARE(s.text(u"frmSettings_Npc.NpcSabControl"), u"100%");

    // The label starts at "1", so three steps give 2, 1 and 2. The row starts with
    // AggresiveConf:0, which shows that the next value follows from the label and not from the
    // row.
    for (const QString& next : QStringList{"2", "1", "2"}) {
        cycleAggressiveConf(s);
        QCOMPARE(s.text(u"frmSettings_Npc.Label_AgressiveConf"), next);
        QCOMPARE(readNpcField(s.list(kNpcList).row(0), u"AggresiveConf"), next);
    }
    // Text that is neither 1 nor 2 is left alone; cycling does not force it back to a valid
    // number.
    s.setText(u"frmSettings_Npc.Label_AgressiveConf", QStringLiteral("x"));
    cycleAggressiveConf(s);
    QCOMPARE(s.text(u"frmSettings_Npc.Label_AgressiveConf"), u"x");
}

// Gates are joined as names that each end in a bar, and ABG alone also begins with one. So ABG
// with DELTA gives "|ABG|DELTA|", but DELTA with HADES gives "DELTA|HADES|".
void TestGeneralForms::gateList_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("value");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("abg") << QStringList{"GG_ABGOption"} << "|ABG|";
    // The boxes are ticked in the reverse of the expected order. The order in the text is fixed,
    // whichever box was ticked first.
    QTest::newRow("abg and delta")
        << QStringList{"GG_DeltaOption", "GG_ABGOption"} << "|ABG|DELTA|";
    QTest::newRow("delta and hades")
        << QStringList{"GG_HadesOption", "GG_DeltaOption"} << "DELTA|HADES|";
    QTest::newRow("eternal and qz")
        << QStringList{"GG_QZOption", "GG_EternalOption"} << "ETERNAL BL|QZ|";
}

void TestGeneralForms::gateList()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, value);
    SettingsStore s(allForms());
    for (const QString& box : checked)
        s.setOn(QStringLiteral("frmSettings.") + box, true);
    QCOMPARE(gateListValue(s), value);

    // Loads the text into a second store where another gate is already on. Kappa is in none of the
    // expected values, so it has to be cleared, and the empty list clears it too.
    SettingsStore loaded(allForms());
    loaded.setOn(u"frmSettings.GG_KappaOption", true);
    applyGateList(loaded, value);
    QCOMPARE(gateListValue(loaded), value);
}

// Applying a list replaces the ticks and does not add to them: row 0 is ticked first and must be
// clear afterwards.
void TestGeneralForms::resourceList()
{
    SettingsStore s(allForms());
    s.setRowSelected(u"frmSettings.list_Resources_collect", 0, true);
    // The name given twice comes back once, and SCRAP now stands before BIFENON. The written text
    // follows the order of the list box and not that of the text read in.
    applyResourceList(s, u"<BIFENON><SCRAP><BIFENON>");
    QVERIFY(!s.rowSelected(u"frmSettings.list_Resources_collect", 0));
    QCOMPARE(resourceListValue(s), u"<SCRAP><BIFENON>");
    // Empty text is a valid list with nothing in it and removes all ticks.
    applyResourceList(s, u"");
    QCOMPARE(resourceListValue(s), QString());
}

// A counter steps up or down but does not go below 0: "0" stays 0 on a step down, and "-4" plus 1
// would be -3, so it becomes 0 as well. Text that is no number gives no result, shown here as
// empty text.
void TestGeneralForms::reviveCounterSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("result");
    QTest::newRow("up") << "5" << 1 << "6";
    QTest::newRow("down") << "5" << -1 << "4";
    QTest::newRow("never below 0") << "0" << -1 << "0";
    QTest::newRow("negative reset") << "-4" << 1 << "0";
    QTest::newRow("not a number") << "abc" << 1 << "";
}

void TestGeneralForms::reviveCounterSteps()
{
    QFETCH(QString, text);
    QFETCH(int, delta);
    QFETCH(QString, result);
    // An absent result turns into empty text, which cannot be mistaken for a counter, as a counter
    // holds at least one digit.
    QCOMPARE(stepCounter(text, delta).value_or(QString()), result);
}

// Pins down names and positions in the NPC lists. "All" and an empty choice return no names, so a
// caller has to treat an empty result as no filter and not as a map without NPCs.
void TestGeneralForms::catalogue()
{
    QVERIFY(npcNamesForChoice(u"All").isEmpty());
    QVERIFY(npcNamesForChoice(u"").isEmpty());
    QCOMPARE(npcNamesForChoice(u"x-8"), (QStringList{"StreuneR", "Boss StreuneR", "Purpose XXI"}));
    // The backslash is part of the name: the doubled one in the source stands for a single one
    // before the apostrophe.
    QCOMPARE(npcNamesForChoice(u"Frozen Labyrinth").last(), u"Skoll\\'s Icy");
    const QStringList special = npcNamesForChoice(u"Special");
    // Both spellings have to stay in the list, with the hyphen and with a space; they are separate
    // entries and not a duplicate to merge.
    QVERIFY(special.contains(u"Referee-Bot") && special.contains(u"Referee Bot"));
    QCOMPARE(npcNamesForChoice(u"Uber")[13], u"Uber Saboteur");

    // Begins with a leftover name, so the count of 5 and the first entry prove that filling
    // replaces the old content instead of adding to it.
    ListModel names;
    names.add(QStringLiteral("stale"));
    fillNpcNames(names, u"Darksilver Pirates");
    QCOMPARE(names.rows().first(), u": Barb :");
    QCOMPARE(names.size(), 5);

    const QStringList targets = targetNpcNames();
    // This name occurs twice on purpose of the expected list. Removing duplicates would shift the
    // entries behind it, and positions matter here, as the check for place 19 shows.
    QCOMPARE(targets.count(u"Ice Meteoroid"), 2);
    QCOMPARE(targets.first(), u"Streuner");
    QCOMPARE(targets.indexOf(u"Boss Streuner"), 19);
}

// Starts the tests with a QCoreApplication only, so they run without a display and nothing tested
// here may create a widget. The include after it brings in the generated code that a Q_OBJECT
// class defined in a source file needs.
QTEST_GUILESS_MAIN(TestGeneralForms)
#include "tst_generalforms.moc"

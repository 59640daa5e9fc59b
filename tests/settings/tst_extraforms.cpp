/*
 * Checks the settings forms' behaviour by driving a store without any window: a test writes fields
 * or calls a form action, then reads back the texts, lists and flags that should have followed.
 * Tests that need a store build their own with makeStore(), so nothing carries over from one to
 * the next; the shared catalogue text is constant. Questions and messages go to a FakePrompter,
 * whose answers must be queued before the action that asks for them. Actions that touch files run
 * inside a temporary folder.
 */
#include "settings/forms/extra_actions.h"
#include "settings/forms/extra_rows.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "text/files.h"
#include "text/text.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace velto;
using velto::test::FakePrompter;

namespace {
// Each line is here for an edge case: a separator with id 0 and level ALL, a line "x" that yields
// no row in the picker, level 13 beside level 3, two lines sharing the name "Hunt Streuner" with
// ids 11 and 99, and a name starting with a small "kill". The picker rows are therefore 0 to 5,
// one fewer than the lines, and the tests below address quests by those row numbers. Adding or
// moving a line shifts them.
const QString kCatalogue = QStringLiteral("[name:Hunt Streuner][id:11][level:3][type:kill]\r\n"
                                          "[name:----- Daily -----][id:0][level:ALL]\r\n"
                                          "x\r\n"
                                          "[name:Kill Lordakia][id:12][level:13]\r\n"
                                          "[name:MCB test][id:20006][level:3]\r\n"
                                          "[name:Hunt Streuner][id:99][level:3][part:2]\r\n"
                                          "[name:kill only lower case][id:14][level:3]\r\n");

// Every call gives a new store holding all forms at their initial values, owned by the calling
// test.
std::unique_ptr<SettingsStore> makeStore()
{
    return std::make_unique<SettingsStore>(allForms());
}

// The rows go in before the selection because the selected numbers are indexes into them. With no
// second argument nothing is selected.
ListModel listOf(const QStringList& rows, const QList<int>& selected = {})
{
    ListModel l;
    l.setRows(rows);
    for (int i : selected)
        l.setSelected(i, true);
    return l;
}

// Adds to the selection only; rows selected earlier are not cleared here, so a test that wants an
// exact selection has to start from a list with none.
void select(SettingsStore& s, const QString& field, const QList<int>& rows)
{
    for (int r : rows)
        s.setRowSelected(field, r, true);
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A new test needs its declaration here,
// and a _data slot must match its test's name exactly or its rows are not used.
class TstExtraForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialValues_data();
    void initialValues();
    void profileFieldsExist();

    void palladiumModesExclude_data();
    void palladiumModesExclude();
    void behemothMapBringsCoords_data();
    void behemothMapBringsCoords();
    void behemothCoordsLoadedLastWin();
    void cubikonMovement_data();
    void cubikonMovement();
    void cubikonOpenAndClose();

    void questPickerFilters();
    void questSearchSelectsLastMatch_data();
    void questSearchSelectsLastMatch();
    void questIdOfClickedRow();
    void addQuest();
    void removeQuestsFromBothLists();
    void questBodyRoundTrip();

    void craftCategories_data();
    void craftCategories();
    void craftAmounts_data();
    void craftAmounts();
    void editCraftAmount();
    void craftRowRoundTrip();

    void retrieversAndMembers();
    void hangarNames();
    void hangarListsFromTheStatisticsFile();
    void groupCategoryCopiesMemberFiles_data();
    void groupCategoryCopiesMemberFiles();
    void npcPresets();
};

// Values are compared as text, so numbers and check boxes appear here as strings, with "0" and "1"
// for a box.
void TstExtraForms::initialValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    const QList<QPair<const char*, const char*>> rows = {
        {"frmMiscellaneous.Txt_botTicktime", "50"},
        {"frmMiscellaneous.txtRSBDelay", "3100"},
        {"frmMiscellaneous.TextEveryXMinutesRnd", "180"},
        {"frmMiscellaneous.TextRestXMinutesRnd", "30"},
        {"frmMiscellaneous.CheckBreaks", "0"},
        {"frmMiscellaneous.Check_ShipDirectionViaMinimap", "1"},
        {"frmPalladiumSellSettings.CheckSellPalladiumHangar", "0"},
        {"frmPalladiumSellSettings.ComboShipPirates", ""},
        {"frmDispatch.CheckEnableDispatchPlugin", "0"},
        {"frmDispatch.txtRetrieversInterval", "15"},
        {"frmGroupCategory.txtcategoryName", "Group_Hades"},
        {"frmGuardianSettings.Combo_npc_munition", "x-1"},
        {"frmGuardianSettings.txt_guardianDistance", "100"},
        {"frmGuardianSettings.cGuardian_CollectorFormation", "Veteran"},
        {"frmGuardianSettings.txtGuardian_CollectorConf", "1"},
        {"frmGuardianSettings.txtGuardianID", ""},
        {"frmMimesisGateSettings.CboMainMap", "x-1"},
        {"frmMimesisGateSettings.txtMimesisMap_TravelToGate", "5"},
        {"frmMimesisGateSettings.checkMimesisMap_TravelToGate", "0"},
        {"frmSettings_Behe.ComboMap1", "1-BL"},
        {"frmSettings_Behe.map1_x", "192"},
        {"frmSettings_Behe.map1_y", "57"},
        {"frmSettings_Behe.map2_x", "45"},
        {"frmSettings_Behe.map2_y", "37"},
        {"frmSettings_Behe.ComboMap3", "3-BL"},
        {"frmSettings_Behe.map3_x", "68"},
        {"frmSettings_Behe.map3_y", "47"},
        {"frmSettings_Behe.txtTimePerMap", "5"},
        {"frmSettings_Behe.TxtTimeAfterKillingBehe", "5"},
        {"frmSettings_Cubikon.txtDelayCubikonRespawn", "120"},
        {"frmSettings_Cubikon.activateCubikonMode", "0"},
        {"frmQuests.cboAmmo", ""},
        {"frmQuests.cbo_QuestFormation", ""},
        {"frmQuests.ComboQuestListLevel", "1"},
        {"frmQuests.questDetailsLabel", ""},
        {"frmQuests.LabelToDoCaption", "To do:"},
        {"frmAssembly.CheckEnableAssembly", "0"},
        {"frmAssembly.cbo_categorys", "ammo"},
        {"frmLabyrinth.txtTravelLabyrinthMapsTime", "25"},
        {"frmLabyrinth.txtTravelToGateAtMinute", "5"},
        {"frmLabyrinth.ActivateMode", "0"},
    };
    // The field name doubles as the row's tag, so a failing run names the field directly.
    for (const auto& [field, value] : rows)
        QTest::newRow(field) << QString::fromLatin1(field) << QString::fromLatin1(value);
}

// Existence is checked before the value, so a misspelt or dropped field fails under its own name.
// This matters most for the rows that expect an empty text, where an empty result alone would say
// little about whether the field is there.
void TstExtraForms::initialValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    const auto s = makeStore();
    QVERIFY2(s->has(field), qPrintable(field));
    QCOMPARE(s->text(field), value);
}

// Guards the names themselves: a field renamed or dropped in a form fails here even if no other
// test reads it. Values are left to initialValues(). The last check covers a form of which only
// the presence is tested, not its fields.
void TstExtraForms::profileFieldsExist()
{
    const QStringList fields = {
        "frmMiscellaneous.Txt_botTicktime", "frmMiscellaneous.CheckBreaks",
        "frmMiscellaneous.TextEveryXMinutesRnd", "frmMiscellaneous.TextRestXMinutesRnd",
        "frmMiscellaneous.txtRSBDelay", "frmAssembly.CheckEnableAssembly",
        "frmSettings_Cubikon.activateCubikonMode", "frmSettings_Cubikon.txtDelayCubikonRespawn",
        "frmSettings_Cubikon.CheckCubiMode_NextPointProtegitArround", "values.cubikonModeFlag",
        "values.cubikonMovementType", "frmPalladiumSellSettings.CheckSellPalladiumHangar",
        "frmPalladiumSellSettings.CheckSellPalladiumTraveling",
        "frmPalladiumSellSettings.CheckuseCloakCPU", "frmPalladiumSellSettings.ComboShipPirates",
        "frmPalladiumSellSettings.ComboShipCollect",
        "frmMimesisGateSettings.checkMimesisMap_CollectBoxesAtEnd",
        "frmMimesisGateSettings.checkMimesisMap_farmAfterGateEnds",
        "frmMimesisGateSettings.CboMainMap", "frmMimesisGateSettings.checkMimesisMap_TravelToGate",
        "frmMimesisGateSettings.txtMimesisMap_TravelToGate", "frmQuests.CheckActivateQuestMode",
        "frmQuests.CheckCompleteRunningQuests", "frmQuests.CheckAcceptDailyQuests",
        "frmQuests.checkQuest_KeepBotting", "frmQuests.cboAmmo", "frmQuests.cbo_QuestFormation",
        "frmQuests.CheckCompleteToDoQuests", "frmQuests.CheckCompleteUrgentQuests",
        "frmGuardianSettings.CheckEnableGuardian", "frmGuardianSettings.txtGuardianID",
        "frmDispatch.CheckEnableDispatchPlugin", "frmDispatch.CheckPrimeCupons",
        "frmGuardianSettings.Combo_npc_munition", "frmGuardianSettings.CheckSentinelGroup",
        "frmGuardianSettings.CheckGuardianLeaderFirst", "frmGuardianSettings.CheckGuardianGG",
        "frmGuardianSettings.CheckRSB", "frmGuardianSettings.CheckGuardianCustomEvents",
        "frmGuardianSettings.txt_guardianDistance", "frmGuardianSettings.Check_copyLeaderFormation",
        "frmGuardianSettings.CheckMagicPortal", "frmGuardianSettings.check_guardianCollector",
        "frmGuardianSettings.cGuardian_CollectorFormation",
        "frmGuardianSettings.txtGuardian_CollectorConf",
        "frmGuardianSettings.Check_guardianAutoDeffense",
        "frmGuardianSettings.Check_guardianAutoDeffense_npc",
        "frmGuardianSettings.Check_guardianAutoDeffense_ships", "frmSettings_Behe.ComboMap1",
        "frmSettings_Behe.map1_x", "frmSettings_Behe.map1_y", "frmSettings_Behe.ComboMap2",
        "frmSettings_Behe.map2_x", "frmSettings_Behe.map2_y", "frmSettings_Behe.ComboMap3",
        "frmSettings_Behe.map3_x", "frmSettings_Behe.map3_y", "frmSettings_Behe.txtTimePerMap",
        "frmSettings_Behe.TxtTimeAfterKillingBehe", "frmSettings_Behe.check_KillNpcBeforeChangeMap",
        "frmLabyrinth.ActivateMode", "frmLabyrinth.CheckRandomTraveler",
        "frmLabyrinth.CheckBattlepass_goal1", "frmLabyrinth.txtTravelToGateAtMinute",
        "frmLabyrinth.txtTravelLabyrinthMapsTime",
        // the lists of their sections, and the program setting shown here
        "frmDispatch.ListRetrievers", "frmQuests.ListToDo", "frmQuests.ListToDo_user",
        "frmAssembly.ListCraftItemList", "frmMiscellaneous.CheckKaiserBrowserbackpage",
        "frmMiscellaneous.Check_ShipDirectionViaMinimap"};
    const SettingsStore s(allForms());
    for (const QString& f : fields)
        QVERIFY2(s.has(f), qPrintable(f));
    QVERIFY(s.form(u"frmHitac"));
}

// Both orders are listed because the exclusion has to work from either box; a rule attached to
// only one of them would pass one row and fail the other.
void TstExtraForms::palladiumModesExclude_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("traveling after hangar") << "CheckSellPalladiumHangar"
                                            << "CheckSellPalladiumTraveling";
    QTest::newRow("hangar after traveling") << "CheckSellPalladiumTraveling"
                                            << "CheckSellPalladiumHangar";
}

// The box ticked last wins. With hangar first and traveling second, writing traveling switches
// hangar off again, so the two are never left on together. Both off is allowed, as the end of the
// test shows: clearing the second box does not bring the first one back.
void TstExtraForms::palladiumModesExclude()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QString form = QStringLiteral("frmPalladiumSellSettings.");
    const auto s = makeStore();
    s->setOn(form + first, true);
    s->setOn(form + second, true);
    QVERIFY(s->isOn(form + second));
    QVERIFY(!s->isOn(form + first));
    // Unchecking touches nothing else.
    s->setOn(form + second, false);
    QVERIFY(!s->isOn(form + first));
}

// The pair belongs to the chosen map name, not to the number of the box: 2-BL gives 68/47 in box
// 1, 3-BL gives 45/37 in box 2, and 1-BL gives 192/57 in box 3. A name outside these three, such
// as 5-3, has no pair and must leave the coordinates as they were.
void TstExtraForms::behemothMapBringsCoords_data()
{
    QTest::addColumn<int>("map");
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("map 1 to 2-BL") << 1 << "2-BL"
                                   << "68"
                                   << "47";
    QTest::newRow("map 2 to 3-BL") << 2 << "3-BL"
                                   << "45"
                                   << "37";
    QTest::newRow("map 3 to 1-BL") << 3 << "1-BL"
                                   << "192"
                                   << "57";
    QTest::newRow("other map keeps them") << 1 << "5-3"
                                          << "1"
                                          << "2";
}

// The coordinates are first set to 1 and 2, values that belong to none of the three maps, so a
// pair found afterwards must come from writing the map box. That write has to come last: for box 1
// and 2-BL, 1/2 turns into 68/47, while for 5-3 the 1/2 stays.
void TstExtraForms::behemothMapBringsCoords()
{
    QFETCH(int, map);
    QFETCH(QString, mapName);
    QFETCH(QString, x);
    QFETCH(QString, y);
    const QString prefix = QStringLiteral("frmSettings_Behe.map") + QString::number(map);
    const auto s = makeStore();
    s->setText(prefix + QStringLiteral("_x"), QStringLiteral("1"));
    s->setText(prefix + QStringLiteral("_y"), QStringLiteral("2"));
    s->setText(QStringLiteral("frmSettings_Behe.ComboMap") + QString::number(map), mapName);
    QCOMPARE(s->text(prefix + QStringLiteral("_x")), x);
    QCOMPARE(s->text(prefix + QStringLiteral("_y")), y);
}

// Writing the map box overwrites its coordinates at once, so the order of writes decides the
// result. Here 1-BL first brings 192/57, then the stored 10/20 replace it. Were the coordinates
// written before the box, the user's own values would be lost on each load.
void TstExtraForms::behemothCoordsLoadedLastWin()
{
    const auto s = makeStore();
    // As the loader goes: map box, then its coordinates.
    s->setText(u"frmSettings_Behe.ComboMap2", QStringLiteral("1-BL"));
    s->setText(u"frmSettings_Behe.map2_x", QStringLiteral("10"));
    s->setText(u"frmSettings_Behe.map2_y", QStringLiteral("20"));
    QCOMPARE(s->text(u"frmSettings_Behe.map2_x"), QStringLiteral("10"));
    QCOMPARE(s->text(u"frmSettings_Behe.map2_y"), QStringLiteral("20"));
    // A click on the box re-applies the map's pair even with the text unchanged.
    adjustCords(*s, 2);
    QCOMPARE(s->text(u"frmSettings_Behe.map2_x"), QStringLiteral("192"));
    QCOMPARE(s->text(u"frmSettings_Behe.map2_y"), QStringLiteral("57"));
}

// Each row gives the stored movement, the image clicked and the movement expected afterwards.
// Clicking the image already chosen changes nothing, and a stored value other than 1 or 2, here 7,
// is not replaced by a click.
void TstExtraForms::cubikonMovement_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("after");
    QTest::newRow("1, image 2") << "1" << 2 << "2";
    QTest::newRow("2, image 1") << "2" << 1 << "1";
    QTest::newRow("1, image 1") << "1" << 1 << "1";
    QTest::newRow("2, image 2") << "2" << 2 << "2";
    QTest::newRow("other value") << "7" << 2 << "7";
}

void TstExtraForms::cubikonMovement()
{
    QFETCH(QString, start);
    QFETCH(int, image);
    QFETCH(QString, after);
    const auto s = makeStore();
    s->setText(u"values.cubikonMovementType", start);
    clickCubikonMovement(*s, image);
    QCOMPARE(s->text(u"values.cubikonMovementType"), after);
    // An image counts as raised when its number equals the stored movement. The optional keeps
    // "not raised" apart from "no known movement": for "7" neither true nor false is returned, so
    // a caller has to handle the empty case too.
    const auto raised = cubikonImageRaised(after, image);
    if (after == u"1" || after == u"2")
        QCOMPARE(raised, std::optional<bool>(after == QString::number(image)));
    else
        QVERIFY(!raised);
}

// Opening the dialog turns a missing or "0" movement into "1", while a valid "2" is kept. The pass
// with "0" starts from the "1" left by the pass before it, so it also shows that the stored "0"
// does not get through.
void TstExtraForms::cubikonOpenAndClose()
{
    const auto s = makeStore();
    for (const QString& stored : {QString(), QStringLiteral("0")}) {
        openCubikonDialog(*s, stored);
        QCOMPARE(s->text(u"values.cubikonMovementType"), QStringLiteral("1"));
    }
    openCubikonDialog(*s, QStringLiteral("2"));
    QCOMPARE(s->text(u"values.cubikonMovementType"), QStringLiteral("2"));

    // The enable box reaches the flag only when the dialog closes.
    s->setOn(u"frmSettings_Cubikon.activateCubikonMode", true);
    QCOMPARE(s->text(u"values.cubikonModeFlag"), QStringLiteral("0"));
    closeCubikonDialog(*s);
    QCOMPARE(s->text(u"values.cubikonModeFlag"), QStringLiteral("1"));
    // Switching off follows the same path: closing copies the box in both directions, so the flag
    // goes back to "0" rather than staying set once it has been on.
    s->setOn(u"frmSettings_Cubikon.activateCubikonMode", false);
    closeCubikonDialog(*s);
    QCOMPARE(s->text(u"values.cubikonModeFlag"), QStringLiteral("0"));
}

// Loading lists every named line in file order, duplicates and separators included, even though
// the level box starts at "1"; the filter takes effect when the level box is written. Level "3"
// must match the whole field: "Kill Lordakia" has level 13 and drops out, as does the separator,
// whose own level is ALL. Writing ALL brings back the full list without loading the file again, so
// filtering must not discard catalogue lines.
void TstExtraForms::questPickerFilters()
{
    const auto s = makeStore();
    loadQuestFile(*s, kCatalogue);
    const QStringList all = {"Hunt Streuner", "----- Daily -----", "Kill Lordakia",
                             "MCB test",      "Hunt Streuner",     "kill only lower case"};
    QCOMPARE(s->list(u"frmQuests.list_acceptableQuests").rows(), all);
    s->setText(u"frmQuests.ComboQuestListLevel", QStringLiteral("3"));
    QCOMPARE(s->list(u"frmQuests.list_acceptableQuests").rows(),
             (QStringList{"Hunt Streuner", "MCB test", "Hunt Streuner", "kill only lower case"}));
    s->setText(u"frmQuests.ComboQuestListLevel", QStringLiteral("ALL"));
    QCOMPARE(s->list(u"frmQuests.list_acceptableQuests").rows(), all);
    // A line without a name field is named by its text up to the first "]".
    QCOMPARE(questName(u"[id:5][level:1]"), QStringLiteral("[id:5"));
}

// "Hunt" matches rows 0 and 4 and ends on 4. "Kill" matches only row 2, because row 5 begins with
// a small k. "Nothing" matches no row, so the earlier selection of row 0 stays.
void TstExtraForms::questSearchSelectsLastMatch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("selected");
    QTest::newRow("exact case, last match") << "Hunt" << 4;
    QTest::newRow("case matters") << "Kill" << 2;
    QTest::newRow("no match keeps selection") << "Nothing" << 0;
}

// Row 0 is selected before searching so that the test sees both effects: a match has to clear the
// old selection, and a miss has to leave it alone. The loop checks every row, so exactly one may
// be selected at the end, even where several names match.
void TstExtraForms::questSearchSelectsLastMatch()
{
    QFETCH(QString, search);
    QFETCH(int, selected);
    const auto s = makeStore();
    loadQuestFile(*s, kCatalogue);
    const QString picker = QStringLiteral("frmQuests.list_acceptableQuests");
    s->setRowSelected(picker, 0, true);
    s->setText(u"frmQuests.txtSortQuest", search);
    for (int i = 0; i < s->rowCount(picker); ++i)
        QCOMPARE(s->rowSelected(picker, i), i == selected);
}

// The id is looked up by the row's name, since the picker holds names only. Row 2 gives 12, but
// row 0 shares its name with the line of id 99, which comes later and wins over id 11. A name that
// is not in the catalogue leaves the label as it was, so 99 is still shown after the last call.
void TstExtraForms::questIdOfClickedRow()
{
    const auto s = makeStore();
    loadQuestFile(*s, kCatalogue);
    showQuestId(*s, 2);
    QCOMPARE(s->text(u"frmQuests.questDetailsLabel"), QStringLiteral("12"));
    showQuestId(*s, 0); // two lines of that name: the last one's id
    QCOMPARE(s->text(u"frmQuests.questDetailsLabel"), QStringLiteral("99"));
    s->setList(u"frmQuests.list_acceptableQuests", listOf({"Not in catalogue"}));
    showQuestId(*s, 0);
    QCOMPARE(s->text(u"frmQuests.questDetailsLabel"), QStringLiteral("99"));
}

// An empty optional means that nothing was added, so a caller can tell this apart from a new text
// body. Otherwise the body holds the full to-do lines, each ended by a line break.
void TstExtraForms::addQuest()
{
    const auto s = makeStore();
    FakePrompter prompter;
    loadQuestFile(*s, kCatalogue);
    const QString picker = QStringLiteral("frmQuests.list_acceptableQuests");
    QVERIFY(!addQuest_TODO(*s, prompter)); // nothing picked

    // One picked name adds every catalogue line of that name, here ids 11 and 99. ListToDo
    // receives the complete lines and ListToDo_user only the names, in the same order, so that row
    // n of one list always stands for row n of the other.
    s->setRowSelected(picker, 0, true);
    const auto body = addQuest_TODO(*s, prompter);
    const QStringList lines = {"[name:Hunt Streuner][id:11][level:3][type:kill]",
                               "[name:Hunt Streuner][id:99][level:3][part:2]"};
    QCOMPARE(s->list(u"frmQuests.ListToDo").rows(), lines);
    QCOMPARE(s->list(u"frmQuests.ListToDo_user").rows(),
             (QStringList{"Hunt Streuner", "Hunt Streuner"}));
    QCOMPARE(body,
             std::optional<QString>(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    QVERIFY(prompter.shown.isEmpty());

    // Row 0 is deselected first so that only the separator is picked. If it stayed selected, the
    // call could add the quest again and the refusal would not be tested.
    s->setRowSelected(picker, 0, false);
    s->setRowSelected(picker, 1, true);
    QVERIFY(!addQuest_TODO(*s, prompter)); // a separator is never added
    QCOMPARE(s->rowCount(u"frmQuests.ListToDo"), 2);

    s->setRowSelected(picker, 1, false);
    s->setRowSelected(picker, 3, true);
    // No message has been shown before this point, so the exact comparison below also proves that
    // just one appears. The message is information only: the quest is added all the same.
    QVERIFY(addQuest_TODO(*s, prompter));
    QCOMPARE(prompter.texts(),
             QStringList{"Make sure you place the MCB-50 ammo in user bar for this quest"});
    QCOMPARE(prompter.shown.first().icon, MsgIcon::Information);
    QCOMPARE(s->list(u"frmQuests.ListToDo_user").rows().last(), QStringLiteral("MCB test"));
}

// The user selects in the list of names, and the same row numbers are removed from both lists. Two
// neighbouring rows are chosen on purpose: taking out row 1 moves c3 up into its place, so
// removing row 2 next without allowing for the shift would hit d4 and leave a1 and c3 instead of
// a1 and d4.
void TstExtraForms::removeQuestsFromBothLists()
{
    const auto s = makeStore();
    s->setList(u"frmQuests.ListToDo", listOf({"[name:a1]", "[name:b2]", "[name:c3]", "[name:d4]"}));
    s->setList(u"frmQuests.ListToDo_user", listOf({"a1", "b2", "c3", "d4"}));
    RemoveTODOQuest(*s); // nothing selected
    QCOMPARE(s->rowCount(u"frmQuests.ListToDo"), 4);
    select(*s, QStringLiteral("frmQuests.ListToDo_user"), {1, 2});
    RemoveTODOQuest(*s);
    QCOMPARE(s->list(u"frmQuests.ListToDo").rows(), (QStringList{"[name:a1]", "[name:d4]"}));
    QCOMPARE(s->list(u"frmQuests.ListToDo_user").rows(), (QStringList{"a1", "d4"}));
    // This form of the body opens with a line break before the first row, unlike the one
    // addQuest_TODO() returned above.
    QCOMPARE(questToDoBody(*s), QStringLiteral("\r\n[name:a1]\r\n[name:d4]\r\n"));
}

// The second row has no name field, so its entry in the name list falls back to the text before
// the first "]", giving "[id:7". The [extra:x] field must come back unchanged, as the rows are
// kept whole and not rebuilt from the known fields.
void TstExtraForms::questBodyRoundTrip()
{
    const QStringList rows = {"[name:Hunt][id:1][level:3][extra:x]", "[id:7][level:2]"};
    const ListModel toDo = listOf(rows);
    // Both stored forms read back alike, names row for row.
    for (const QString& body : {listToText(toDo), questBodyAfterAdd(toDo)}) {
        const auto s = makeStore();
        fillQuestToDo(*s, body);
        QCOMPARE(s->list(u"frmQuests.ListToDo").rows(), rows);
        QCOMPARE(s->list(u"frmQuests.ListToDo_user").rows(), (QStringList{"Hunt", "[id:7"}));
        fillQuestToDo(*s, u""); // an empty body leaves both lists
        QCOMPARE(s->rowCount(u"frmQuests.ListToDo_user"), 2);
    }
}

// Counts and first items pin down the built-in item lists, so a change to one of those lists needs
// its row here changed too. "Ammo" with a capital letter matches no category and gives an empty
// list.
void TstExtraForms::craftCategories_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::newRow("ammo") << "ammo" << 9 << "a-bl-laser-ammo";
    QTest::newRow("typed cbs") << "cbs" << 11 << "module-deflector";
    QTest::newRow("boosters") << "boosters" << 7 << "1hbooster-hp";
    QTest::newRow("case matters") << "Ammo" << 0 << "";
}

// The category starts out as "ammo", so it is moved to "pet" first; otherwise the "ammo" row would
// write the value already there and could pass without the list being refilled. For the empty
// list, row(0) is expected to give an empty text.
void TstExtraForms::craftCategories()
{
    QFETCH(QString, category);
    QFETCH(int, count);
    QFETCH(QString, first);
    const auto s = makeStore();
    s->setText(u"frmAssembly.cbo_categorys", QStringLiteral("pet"));
    s->setText(u"frmAssembly.cbo_categorys", category);
    const ListModel& items = s->list(u"frmAssembly.ListAvaliableItems");
    QCOMPARE(items.size(), count);
    QCOMPARE(items.row(0), first);
}

// An empty row text means that the answer is refused. Only a positive number is taken, and it is
// kept as text, not converted: "05" is stored as [amount:05]. Zero, negative, non-numeric and
// empty answers add nothing.
void TstExtraForms::craftAmounts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("row");
    QTest::newRow("5") << "5"
                       << "[item:mcb-50][amount:5][category:ammo]";
    QTest::newRow("kept as typed") << "05"
                                   << "[item:mcb-50][amount:05][category:ammo]";
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("negative") << "-3"
                              << "";
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

// The initial category's list is already filled in a new store, so row 2 can be selected straight
// away. The return value must agree with the list: true exactly when a row was added. The question
// is asked in every case, including those where the answer is then refused.
void TstExtraForms::craftAmounts()
{
    QFETCH(QString, answer);
    QFETCH(QString, row);
    const auto s = makeStore();
    FakePrompter prompter;
    s->setRowSelected(u"frmAssembly.ListAvaliableItems", 2, true); // mcb-50
    prompter.inputs.enqueue(answer);
    QCOMPARE(addCraftItem(*s, prompter), !row.isEmpty());
    QCOMPARE(prompter.shown.first().text, QStringLiteral("How many items"));
    QCOMPARE(prompter.shown.first().title, QStringLiteral("Assembly"));
    QCOMPARE(s->list(u"frmAssembly.ListCraftItemList").rows(),
             row.isEmpty() ? QStringList() : QStringList{row});
    // A category typed with a bracket cannot be held by the row: nothing asked, nothing added.
    const QString category = s->text(u"frmAssembly.cbo_categorys");
    // A "]" inside the category would end the field early when the row is read back. A valid
    // amount is queued all the same, so the refusal cannot be blamed on the answer, and the
    // unchanged count of prompts shows that the check comes before the question.
    s->setText(u"frmAssembly.cbo_categorys", category + u']');
    prompter.inputs.enqueue(QStringLiteral("5"));
    const qsizetype asked = prompter.shown.size();
    QVERIFY(!addCraftItem(*s, prompter));
    QCOMPARE(prompter.shown.size(), asked);
}

// An edit replaces the old amount, taken from the last selected row, in the selected rows that
// carry exactly that amount; row 1 is not selected and keeps its 7.
void TstExtraForms::editCraftAmount()
{
    const auto s = makeStore();
    FakePrompter prompter;
    const QString list = QStringLiteral("frmAssembly.ListCraftItemList");
    s->setList(list, listOf({"[item:a][amount:5][category:ammo]",
                             "[item:b][amount:7][category:pet]", "[item:c][category:pet]"},
                            {0, 2}));
    prompter.inputs.enqueue(QStringLiteral("12"));
    // The velto:: prefix is needed because the test slot has the same name: inside the class the
    // unqualified name finds the member, which takes no arguments, and the call would not compile.
    velto::editCraftAmount(*s, prompter);
    // The last selected row has no amount, so the old amount is empty: row 0's
    // field does not match, and row 2 gets the field appended.
    QCOMPARE(s->list(list).rows(),
             (QStringList{"[item:a][amount:5][category:ammo]", "[item:b][amount:7][category:pet]",
                          "[item:c][category:pet] [amount:12]"}));

    // The list is set again with the same rows and only row 0 selected, so the old amount is now
    // 5. The refused "abc" must leave that 5 in place, or the next edit would have nothing to
    // match; the "12" then turns [amount:5] into [amount:12] in its original position, not at the
    // end as for the row without an amount.
    s->setList(list, listOf(s->list(list).rows(), {0}));
    prompter.inputs.enqueue(QStringLiteral("abc")); // not numeric: refused
    velto::editCraftAmount(*s, prompter);
    prompter.inputs.enqueue(QStringLiteral("12"));
    velto::editCraftAmount(*s, prompter);
    QCOMPARE(s->list(list).row(0), QStringLiteral("[item:a][amount:12][category:ammo]"));
    QCOMPARE(prompter.shown.last().text, QStringLiteral("Edit"));
    QCOMPARE(prompter.shown.last().title, QStringLiteral("Settings"));

    QCOMPARE(GetAssemblyListToSave(*s), QStringLiteral("\r\n[item:a][amount:12][category:ammo]\r\n"
                                                       "[item:b][amount:7][category:pet]\r\n"
                                                       "[item:c][category:pet] [amount:12]\r\n"));
}

// craftRow() and parseCraftRow() have to agree on the field names and must leave the texts
// untouched. The hyphens in the item and the leading zero of "05" would show up any conversion on
// the way.
void TstExtraForms::craftRowRoundTrip()
{
    const QString row =
        craftRow(QStringLiteral("lf-4-pd"), QStringLiteral("05"), QStringLiteral("weapons"));
    QCOMPARE(row, QStringLiteral("[item:lf-4-pd][amount:05][category:weapons]"));
    const CraftRow back = parseCraftRow(row);
    QCOMPARE(back.item, QStringLiteral("lf-4-pd"));
    QCOMPARE(back.amount, QStringLiteral("05"));
    QCOMPARE(back.category, QStringLiteral("weapons"));
}

// Duplicates are refused without regard to case: "a-01" counts as the "A-01" already listed, and
// the saved body keeps the spelling entered first. That body starts with a line break, which must
// not come back as an empty row when it is read.
void TstExtraForms::retrieversAndMembers()
{
    const auto s = makeStore();
    s->setText(u"frmDispatch.comboRetriever", QStringLiteral("A-01"));
    QVERIFY(addRetriever(*s));
    s->setText(u"frmDispatch.comboRetriever", QStringLiteral("B-03"));
    QVERIFY(addRetriever(*s));
    s->setText(u"frmDispatch.comboRetriever", QStringLiteral("a-01"));
    QVERIFY(!addRetriever(*s));
    const QString body = getDispatchList(*s);
    QCOMPARE(body, QStringLiteral("\r\nA-01\r\nB-03\r\n"));
    ListModel back;
    QVERIFY(textToList(body, back));
    QCOMPARE(back.rows(), (QStringList{"A-01", "B-03"}));

    s->setText(u"frmGroupCategory.cboSavedPlayers", QStringLiteral("Pilot"));
    QVERIFY(addCategoryMember(*s));
    // The refusals differ in kind: "pilot" equals the listed name but for case, "Pil" is only a
    // part of it, and "x" does not occur in it at all. The list must still hold the single name
    // afterwards.
    for (const char* refused : {"pilot", "Pil", "x"}) {
        s->setText(u"frmGroupCategory.cboSavedPlayers", QString::fromLatin1(refused));
        QVERIFY2(!addCategoryMember(*s), refused);
    }
    QCOMPARE(s->list(u"frmGroupCategory.ListPlayersToInvite").rows(), QStringList{"Pilot"});
}

// Only the text inside HANGAR_LIST counts, and blank lines between entries are skipped. Just the
// leading "ship_" is cut from each name, so "ship_citadel_plus" becomes "citadel_plus" with its
// second underscore intact. An empty list and a text without the tag both give no value instead of
// an empty list. The velto:: prefix avoids the test slot of the same name.
void TstExtraForms::hangarNames()
{
    const QString stats = QStringLiteral(
        "<X>1</X><HANGAR_LIST>[ship:ship_goliath][id:123]\r\n\r\n[ship:ship_citadel_plus][id:9]"
        "\r\n</HANGAR_LIST>");
    QCOMPARE(velto::hangarNames(stats), std::optional<QStringList>({"goliath", "citadel_plus"}));
    QVERIFY(!velto::hangarNames(u"<HANGAR_LIST></HANGAR_LIST>"));
    QVERIFY(!velto::hangarNames(u""));
}

// Both presets replace the NPC list. It starts with an old row and the labyrinth preset is applied
// twice, so the nine rows expected below show that repeated calls do not pile up; row 8 is thus
// the last one.
void TstExtraForms::npcPresets()
{
    const auto s = makeStore();
    FakePrompter prompter;
    const QString list = QStringLiteral("frmSettings_Npc.list_npc_details");
    s->setList(list, listOf({"[npc:Old row] "}));
    addLabyrinthNpcs(*s, prompter);
    addLabyrinthNpcs(*s, prompter);
    // Ticked as by a click, so the task flag follows.
    QVERIFY(s->isOn(u"frmSettings_Npc.Check_NPCKiller"));
    QCOMPARE(s->text(u"values.npcKillerEnabled"), QStringLiteral("1"));
    QCOMPARE(s->rowCount(list), 9);
    const QString first = s->list(list).row(0);
    QCOMPARE(bracketValue(first, u"npc"), QStringLiteral("Frozen Boss Kristallin"));
    QCOMPARE(bracketValue(first, u"Distance"), QStringLiteral("500"));
    QCOMPARE(bracketValue(first, u"Priority"), QStringLiteral("1"));
    QCOMPARE(bracketValue(s->list(list).row(8), u"S"), QStringLiteral("eveniftaken"));
    QCOMPARE(prompter.texts().last(), QStringLiteral("Labyrinth nps's added to the npc task list"));

    // The box is cleared first, because the labyrinth preset left it ticked and the check after
    // SetNpcList() would otherwise pass without that call doing anything.
    s->setOn(u"frmSettings_Npc.Check_NPCKiller", false);
    SetNpcList(*s);
    QVERIFY(s->isOn(u"frmSettings_Npc.Check_NPCKiller"));
    QCOMPARE(s->list(list).rows(), behemothNpcRows());
    // The full text fixes the row format: field order, one space between fields and a space after
    // the last one.
    QCOMPARE(s->list(list).row(0),
             QStringLiteral("[npc:Mindfire Behemoth] [Distance:500] [Ammo:A-BL] [Priority:-50] "
                            "[Circles:1] [Formation:Drill] [targetOutsideGrid:1] [SAB:0] "
                            "[SabHeroShd:50] [S:eveniftaken] [ChaseNpc:0] [RSB:1] "
                            "[DragToPortal:0] [EnergyLeech:0] [CargoBox:0] [AggresiveConf:0] "
                            "[AggresiveFormation:Drill] [ShootTillDeath:1] "));
}

// The steps build on each other in one folder: no file, a file with an empty list, then a file
// with two ships. The first two must leave the boxes without items, and the last fills both boxes
// from the same list.
void TstExtraForms::hangarListsFromTheStatisticsFile()
{
    QTemporaryDir dir;
    const auto s = makeStore();
    const QString pirates = QStringLiteral("frmPalladiumSellSettings.ComboShipPirates");
    s->setText(pirates, QStringLiteral("goliath"));
    // No file, then an empty list: the boxes keep what they had.
    refreshHangarLists(*s, dir.path());
    QVERIFY(s->items(pirates).isEmpty());
    QVERIFY(writeTextFile(dir.filePath("account_statistics.json"), u"<HANGAR_LIST></HANGAR_LIST>"));
    refreshHangarLists(*s, dir.path());
    QVERIFY(s->items(pirates).isEmpty());
    QVERIFY(
        writeTextFile(dir.filePath("account_statistics.json"),
                      u"<HANGAR_LIST>[ship:ship_goliath][id:123]\r\n[ship:ship_vengeance][id:7]\r\n"
                      u"</HANGAR_LIST>"));
    refreshHangarLists(*s, dir.path());
    for (const char* combo : {"ComboShipPirates", "ComboShipCollect"})
        QCOMPARE(s->items(QStringLiteral("frmPalladiumSellSettings.") + QLatin1String(combo)),
                 (QStringList{"goliath", "vengeance"}));
    // Filling the items must not disturb the chosen ship, which was set before the list was known.
    // The folder check then shows that the refresh neither removes the file nor leaves another one
    // beside it.
    QCOMPARE(s->text(pirates), QStringLiteral("goliath"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"account_statistics.json"});
}

// The names in "copied" stand in alphabetical order because QDir sorts a folder's entries by name
// by default. A member without a file, such as Ghost, is skipped and does not stop the others. A
// name with a path in it makes no category folder, while a member with a path in it only goes
// uncopied: the folder "Safe" is still created, empty.
void TstExtraForms::groupCategoryCopiesMemberFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>(
        "copied"); // files in the new category folder; empty name: no folder

    QTest::newRow("two members") << "Group_Hades" << QStringList{"Pilot", "Wing"}
                                 << QStringList{"Pilot.dat", "Wing.dat"};
    QTest::newRow("no members") << "Empty" << QStringList{} << QStringList{};
    QTest::newRow("missing file") << "Some" << QStringList{"Pilot", "Ghost"}
                                  << QStringList{"Pilot.dat"};
    QTest::newRow("name leaves the folder")
        << "../outside" << QStringList{"Pilot"} << QStringList{};
    QTest::newRow("member leaves the folder")
        << "Safe" << QStringList{"../../secret"} << QStringList{};
}

// The group folder sits one level inside the temporary folder, so that "../outside" would land at
// a place the test can look at. Member files are expected as the member's name plus ".dat"
// directly in the group folder.
void TstExtraForms::groupCategoryCopiesMemberFiles()
{
    QFETCH(QString, name);
    QFETCH(QStringList, members);
    QFETCH(QStringList, copied);
    QTemporaryDir dir;
    const QString group = dir.filePath("Group");
    QVERIFY(QDir().mkpath(group));
    QVERIFY(writeTextFile(group + QStringLiteral("/Pilot.dat"), u"<NAME>Pilot</NAME>"));
    QVERIFY(writeTextFile(group + QStringLiteral("/Wing.dat"), u"<NAME>Wing</NAME>"));
    QVERIFY(writeTextFile(dir.filePath("secret.dat"), u"secret"));
    const auto s = makeStore();
    s->setText(u"frmGroupCategory.txtcategoryName", name);
    s->setList(u"frmGroupCategory.ListPlayersToInvite", listOf(members));
    acceptGroupCategory(*s, group);
    // A slash in the name decides which result is expected: without one the folder exists and the
    // name is the only entry among the categories, with one there is no folder either under the
    // group or beside it.
    const bool plain = !name.contains(u'/');
    QCOMPARE(QDir(group + u'/' + name).exists(), plain);
    QVERIFY(!QDir(dir.filePath("outside")).exists());
    if (plain) {
        QCOMPARE(QDir(group + u'/' + name).entryList(QDir::Files), copied);
        QCOMPARE(s->items(u"frmSettings.cboCategories"), QStringList{name});
    }
    // The source file must still be there, so members are copied, not moved. The invite list and
    // the name box are emptied in every case, including the refused name, which means the form is
    // reset whatever the outcome.
    QVERIFY(readTextFile(group + QStringLiteral("/Pilot.dat")).startsWith(u"<NAME>Pilot</NAME>"));
    QVERIFY(s->list(u"frmGroupCategory.ListPlayersToInvite").isEmpty());
    QVERIFY(s->text(u"frmGroupCategory.txtcategoryName").isEmpty());
}

// The guiless main creates no GUI application, which is enough because prompts go to the fake. The
// moc output is included by hand since the class with Q_OBJECT is defined in a source file;
// without it the test would not link.
QTEST_GUILESS_MAIN(TstExtraForms)
#include "tst_extraforms.moc"

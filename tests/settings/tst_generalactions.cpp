// The general settings window's actions on the store: group play with real files,
// tasks, timed keys and the event builder with scripted answers.
#include "settings/forms/general_actions.h"
#include "settings/forms/general_group.h"
#include "settings/forms/general_npceditor.h"
#include "settings/forms/wartool_actions.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

namespace {
// Replaces the whole list stored under field, so rows and selection left by an earlier step are
// gone. The indices in selected count from 0 and must point into rows.
void setRows(SettingsStore& s, const QString& field, const QStringList& rows,
             const QList<int>& selected)
{
    // The model is filled before the selection is set, because a selection index needs its row to
    // exist, and it is stored last so the store receives rows and selection together.
    ListModel list;
    list.setRows(rows);
    for (int i : selected)
        list.setSelected(i, true);
    s.setList(field, list);
}
} // namespace

// Qt Test runs every private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without that ending. The paired slot then runs once per row, and
// since it builds its own store and prompter, nothing carries over between rows.
class TstGeneralActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedPlayersAndCategories();
    void categoryNamesStayInTheGroupFolder();
    void inviteRefusedWhenLastIsListed();
    void tasksAndTimedKeys();
    void eventBuilder_data();
    void eventBuilder();
    void eventEdits();
    void targetDialog_data();
    void targetDialog();
    void lockList_data();
    void lockList();
    void npcPrompts_data();
    void npcPrompts();
};

// One pass through a group folder on disk: list it, load a category, delete the category, delete a
// member. The steps share one store and one folder, so each relies on the state left by the one
// before and they cannot be reordered.
void TstGeneralActions::savedPlayersAndCategories()
{
    // The folder and whatever is left in it are removed when dir goes out of scope, also when a
    // failed check returns early.
    QTemporaryDir dir;
    const QString group = dir.path();
    writeTextFile(group + "/Ann.dat", u"<NAME>Ann</NAME>");
    writeTextFile(group + "/X.dat", u"<NAME>X</NAME>"); // one character: not listed
    QDir(group).mkpath("raid");
    writeTextFile(group + "/raid/Bob.dat", u"<NAME>Bob</NAME>");
    SettingsStore s(allForms());
    // One call fills two fields from the folder: player files directly in it become saved members,
    // and subfolders become categories. Bob lies in raid, so he must not show up among the saved
    // members here.
    getSavedPlayersList(s, group);
    QCOMPARE(s.list(u"frmSettings.ListSavedMembers").rows(), QStringList{"Ann"});
    QCOMPARE(s.items(u"frmSettings.cboCategories"), QStringList{"raid"});

    // The category to load or delete is taken from the combo's text, not passed as an argument, so
    // it has to be set before the calls below.
    s.setText(u"frmSettings.cboCategories", "raid");
    loadCategory(s, group);
    QCOMPARE(s.list(u"frmSettings.ListPlayersToInvite").rows(), QStringList{"Bob"});

    test::FakePrompter prompter;
    // One answer is used per deletion, in order. The No must leave the raid folder in place, the
    // Yes must remove the folder, its combo entry and the combo's text.
    prompter.answers << MsgAnswer::No << MsgAnswer::Yes;
    deleteGroupCategory(s, group, prompter);
    QVERIFY(QDir(group + "/raid").exists());
    deleteGroupCategory(s, group, prompter);
    QVERIFY(!QDir(group + "/raid").exists());
    QVERIFY(s.items(u"frmSettings.cboCategories").isEmpty());
    QVERIFY(s.text(u"frmSettings.cboCategories").isEmpty()); // not left behind as text
    // The number of questions is noted first, so that the third deletion, now with an empty
    // category, can be shown to add none.
    const int asked = int(prompter.texts().size());
    deleteGroupCategory(s, group, prompter); // nothing to delete: no question, no error
    QCOMPARE(int(prompter.texts().size()), asked);

    // Deleting works on the selected rows, so Ann at row 0 is selected first. Both her file and
    // her row have to go.
    s.setRowSelected(u"frmSettings.ListSavedMembers", 0, true);
    deleteMemberFromList(s, group);
    QVERIFY(!QFile::exists(group + "/Ann.dat"));
    QVERIFY(s.list(u"frmSettings.ListSavedMembers").isEmpty());
}

// The combo's text can hold a relative path. Joined to the group folder, "../outside" would lead
// to its sibling, so deleting has to refuse and loading has to list nobody.
void TstGeneralActions::categoryNamesStayInTheGroupFolder()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("group");
    QDir(dir.path()).mkpath("outside");
    writeTextFile(dir.filePath("outside/keep.dat"), u"x");
    SettingsStore s(allForms());
    test::FakePrompter prompter;
    // A Yes is ready in case the deletion asks, so the file's survival cannot be explained by a
    // declined question.
    prompter.answers << MsgAnswer::Yes;
    s.setText(u"frmSettings.cboCategories", "../outside");
    deleteGroupCategory(s, dir.filePath("group"), prompter);
    QVERIFY(QFile::exists(dir.filePath("outside/keep.dat")));
    QCOMPARE(prompter.texts().last(), QStringLiteral("Error deleting categories"));
    loadCategory(s, dir.filePath("group"));
    QVERIFY(s.list(u"frmSettings.ListPlayersToInvite").isEmpty());
}

// The check before inviting looks for the name inside the listed rows and ignores letter case:
// "Bob" counts as present in "xBOBx". A hit on the last selected name stops the whole action, so
// Ann is not added either, although no row holds her name.
void TstGeneralActions::inviteRefusedWhenLastIsListed()
{
    SettingsStore s(allForms());
    setRows(s, "frmSettings.ListSavedMembers", {"Ann", "Bob"}, {0, 1});
    setRows(s, "frmSettings.ListPlayersToInvite", {"xBOBx"}, {});
    addSavedPlayersToInvites(s);
    QCOMPARE(s.list(u"frmSettings.ListPlayersToInvite").rows(), QStringList{"xBOBx"});
    // With no hit, the selected names are appended behind the existing rows in their list order,
    // giving Carl, Ann, Bob.
    setRows(s, "frmSettings.ListPlayersToInvite", {"Carl"}, {});
    addSavedPlayersToInvites(s);
    QCOMPARE(s.list(u"frmSettings.ListPlayersToInvite").rows(),
             QStringList({"Carl", "Ann", "Bob"}));
}

// Covers two row builders that return false and leave their list alone when an input is unusable.
// Each list is compared only after the successful call, so the single expected row also proves
// that the refused calls added nothing.
void TstGeneralActions::tasksAndTimedKeys()
{
    SettingsStore s(allForms());
    QVERIFY(!addTask(s));                                    // no profile chosen
    s.setText(u"frmSettings.ComboProfileList2", "a]b.json"); // a row cannot hold it
    QVERIFY(!addTask(s));
    s.setText(u"frmSettings.ComboProfileList2", "farm.json");
    QVERIFY(addTask(s));
    // Only the profile is set by this test. The duration of 120 and the map text come from what
    // the store holds for a freshly built form.
    QCOMPARE(s.list(u"frmSettings.ListMaps_loop").rows(),
             QStringList{"[Profile:farm.json][Duration:120][Map:PROFILE MAP]"});

    test::FakePrompter prompter;
    // Answers are consumed in order, key first and then delay. The first two calls take a pair
    // each, "2" with "0" and "2" with "abc". The third gets an empty key and must stop without
    // asking for a delay, otherwise it would swallow the "3" meant for the fourth call.
    prompter.inputs << QStringLiteral("2") << QStringLiteral("0")   // delay not above 0
                    << QStringLiteral("2") << QStringLiteral("abc") // not a number
                    << QString()                                    // no key
                    << QStringLiteral("3") << QStringLiteral("7");
    QVERIFY(!addTimedKey(s, prompter));
    QVERIFY(!addTimedKey(s, prompter));
    QVERIFY(!addTimedKey(s, prompter));
    QVERIFY(addTimedKey(s, prompter));
    QCOMPARE(s.list(u"frmSettings.ListTimedKeys").rows(), QStringList{"Press:3 Every:7 Seconds*"});
    // Index 1 is the second prompt of the first call, which fixes the order of the questions as
    // well as the wording.
    QCOMPARE(prompter.shown.at(1).text, QStringLiteral("Delay in seconds"));
}

// Each row gives the two combo texts, the group switch and the answers in the order the builder
// asks for them. A list shorter than the number of questions leaves the later ones unanswered.
// Expected rows are compared character by character, including spaces and the closing star.
void TstGeneralActions::eventBuilder_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("groupOn");
    QTest::addColumn<QString>("row");     // empty: nothing added
    QTest::addColumn<QString>("message"); // the last box shown, if any

    // The key is stored in upper case: the answer "f5" ends up as [key:F5].
    QTest::newRow("press plain") << "Press"
                                 << "Attacked" << QStringList{"f5"} << false
                                 << "[event:Press][key:F5][when:Attacked][IR:0]*"
                                 << "";
    // The key is asked first and the limit second, so "5" becomes the key and "40" becomes 40%.
    QTest::newRow("press hp") << "Press"
                              << "HP lower than" << QStringList{"5", "40"} << false
                              << "[event:Press][key:5][when:HP lower than 40%][IR:0]*"
                              << "";
    QTest::newRow("press hp empty") << "Press"
                                    << "HP lower than" << QStringList{"5", ""} << false << ""
                                    << "Invalid HP Limit";
    QTest::newRow("press no key") << "Press"
                                  << "Attacked" << QStringList{""} << false << ""
                                  << "Invalid key";
    // The row format ends a value at the first "]".
    QTest::newRow("press bracket key") << "Press"
                                       << "Attacked" << QStringList{"]"} << false << ""
                                       << "Invalid key";
    // The map name is refused for its bracket without any message box, unlike the bracket key
    // above, which reports "Invalid key".
    QTest::newRow("switch map bracket") << "Switch map"
                                        << "on deaths" << QStringList{"x-7]", "2"} << false << ""
                                        << "";
    // Here the first answer is the duration and the second the count: "60" goes to [for:60] and
    // "3" to "every 3 deaths". The ping condition further down takes them the other way round,
    // limit first and duration second.
    QTest::newRow("logout deaths") << "Logout"
                                   << "on deaths" << QStringList{"60", "3"} << false
                                   << "[event:Logout][when:every 3 deaths][for:60]*"
                                   << "";
    QTest::newRow("logout deaths empty") << "Logout"
                                         << "on deaths" << QStringList{"60", ""} << false << ""
                                         << "";
    // An empty second answer is not an error for this condition; the duration falls back to 30.
    // The deaths condition above has no such default and adds no row.
    QTest::newRow("diminishing default")
        << "Logout"
        << "Diminishing returns" << QStringList{"10", ""} << false
        << "[event:Logout][when:Diminishing returns][rewards limit:10][for:30]*"
        << "";
    // With the group system on, the builder refuses this condition with a message. No answers are
    // scripted, because none should be needed.
    QTest::newRow("diminishing in group") << "Logout"
                                          << "Diminishing returns" << QStringList{} << true << ""
                                          << "Disable group system first";
    // The only question is the duration, and leaving it empty gives 20.
    QTest::newRow("draw fire default") << "Logout"
                                       << "on draw fire" << QStringList{""} << false
                                       << "[event:Logout][when:on draw-fire][for:20]*"
                                       << "";
    // This event asks nothing, so it needs no answers. Its row has a space between the two tags,
    // which the Press and Logout rows do not have.
    QTest::newRow("shootback") << "Shootback on attacks"
                               << "Enemys" << QStringList{} << false
                               << "[event:Shootback on attacks] [to:Enemys]*"
                               << "";
    // The map is asked before the number of deaths, but the row stores them in the opposite order,
    // with the destination last.
    QTest::newRow("switch map") << "Switch map"
                                << "on deaths" << QStringList{"x-7", "2"} << false
                                << "[event:Switch map] [when:every 2 deaths][destination:x-7]*"
                                << "";
    // The war tool's two extra conditions.
    QTest::newRow("target shd") << "Press"
                                << "Target SHD is lower than" << QStringList{"1", "40"} << false
                                << "[event:Press][key:1][when:Target SHD is lower than40%][IR:0]*"
                                << "";
    // The count carries its own star inside the tag, in addition to the one that ends the row, so
    // 3 is written as "3*]" there.
    QTest::newRow("enemy counter")
        << "Press"
        << "More than x enemys are attacking me" << QStringList{"f1", "3"} << false
        << "[event:Press][key:F1][when:Enemys are attacking me:3*][IR:0]*"
        << "";
    QTest::newRow("logout ping") << "Logout"
                                 << "Ping > than" << QStringList{"200", "60"} << false
                                 << "[event:Logout][when:Ping high][ping limit:200][for:60]*"
                                 << "";
    // Answers that are no number, or out of range, add no row.
    QTest::newRow("hp letters") << "Press"
                                << "HP lower than" << QStringList{"5", "abc"} << false << ""
                                << "Invalid HP Limit";
    // The limit is a percentage, so 150 is refused even though it is a valid number.
    QTest::newRow("hp above 100") << "Press"
                                  << "HP lower than" << QStringList{"5", "150"} << false << ""
                                  << "Invalid HP Limit";
    // The shield condition shares the range check but names its own limit in the message.
    QTest::newRow("hp negative") << "Press"
                                 << "SHD lower than" << QStringList{"5", "-4"} << false << ""
                                 << "Invalid SHD Limit";
    // Only the key is answered. The question for the counter finds no scripted answer left, and
    // the builder reports the counter rather than the key.
    QTest::newRow("counter cancelled")
        << "Press"
        << "More than x enemys are attacking me" << QStringList{"f1"} << false << ""
        << "Invalid enemy counter";
    QTest::newRow("ping letters") << "Logout"
                                  << "Ping > than" << QStringList{"fast", "60"} << false << ""
                                  << "";
    QTest::newRow("ping empty minutes") << "Logout"
                                        << "Ping > than" << QStringList{"200", ""} << false << ""
                                        << "";
    // 99999999999 does not fit a 32-bit integer, whose largest value is 2147483647, so it must be
    // refused and not wrapped to some other count.
    QTest::newRow("deaths huge") << "Logout"
                                 << "on deaths" << QStringList{"60", "99999999999"} << false << ""
                                 << "";
    // The default of 30 applies to an empty answer only. Text that is no number is refused.
    QTest::newRow("diminishing minutes letters")
        << "Logout"
        << "Diminishing returns" << QStringList{"10", "soon"} << false << ""
        << "";
    QTest::newRow("switch map letters") << "Switch map"
                                        << "on deaths" << QStringList{"x-7", "two"} << false << ""
                                        << "";
    QTest::newRow("switch map no map") << "Switch map"
                                       << "on deaths" << QStringList{"", "2"} << false << ""
                                       << "";
    // A condition the builder does not know still adds a row. It holds the event tag alone,
    // without a when tag and without asking anything.
    QTest::newRow("unknown condition") << "Logout"
                                       << "Sunday" << QStringList{} << false << "[event:Logout]*"
                                       << "";
}

void TstGeneralActions::eventBuilder()
{
    QFETCH(QString, action);
    QFETCH(QString, condition);
    QFETCH(QStringList, answers);
    QFETCH(bool, groupOn);
    QFETCH(QString, row);
    QFETCH(QString, message);
    SettingsStore s(allForms());
    s.setText(u"frmSettings.ComboEventType", action);
    s.setText(u"frmSettings.ComboCondition1", condition);
    s.setOn(u"frmSettings.CheckGroupEnable", groupOn);
    test::FakePrompter prompter;
    for (const QString& a : answers)
        prompter.inputs << a;
    // The event type and condition are read from the fields of the form named in the last
    // argument, and the new row goes to the same form's ListEvents.
    const EventBuild built = addCustomEvent(s, prompter, u"frmSettings");
    // An empty expected row stands for a refusal, so the result must be Added exactly when a row
    // is expected. The list is then checked as well, since a refusal must not leave a partial row
    // behind.
    QCOMPARE(built.result == EventBuild::Added, !row.isEmpty());
    QCOMPARE(s.list(u"frmSettings.ListEvents").rows(),
             row.isEmpty() ? QStringList() : QStringList{row});
    // The prompter records questions and message boxes in one sequence, so the boxes are picked
    // out by kind before their text is compared.
    const QStringList boxes = [&] {
        QStringList out;
        for (const auto& shown : prompter.shown)
            if (shown.kind == u"message")
                out << shown.text;
        return out;
    }();
    // The first box is compared. With no box at all, value(0) returns an empty string, which
    // matches the cases that expect no message.
    QCOMPARE(boxes.value(0), message);
}

// Covers the two ways on from the plain builder: conditions that need a target from the other
// dialog, and changes to rows that already exist.
void TstGeneralActions::eventEdits()
{
    SettingsStore s(allForms());
    s.setText(u"frmSettings.ComboEventType", "Press");
    s.setText(u"frmSettings.ComboCondition1", "When npc is attacking me");
    test::FakePrompter prompter;
    const EventBuild target = addCustomEvent(s, prompter, u"frmSettings");
    // For this condition the builder only reports that a target is needed and which mode applies.
    // The mode is one of the strings the target dialog test below puts into its mode field.
    QCOMPARE(target.result, EventBuild::NeedsTarget);
    QCOMPARE(target.mode, QStringLiteral("ATTACKING ME"));

    setRows(s, "frmSettings.ListEvents",
            {"[event:Press][key:1][when:HP lower than 40%][IR:0]*",
             "[event:Press][key:1][when:SHD lower than 40%][IR:0]*"},
            {0, 1});
    // Each call takes one answer and applies it to all selected rows: "150" is refused, "55" sets
    // both limits, "[" is refused and "q" sets both keys. Asking once per row would shift the
    // queue and break the calls that follow.
    prompter.inputs << QStringLiteral("150") << QStringLiteral("55") << QStringLiteral("[")
                    << QStringLiteral("q");
    QVERIFY(!editSelectedEvents(s, prompter, EventPart::HealingCondition)); // out of range
    QVERIFY(editSelectedEvents(s, prompter, EventPart::HealingCondition));
    QVERIFY(!editSelectedEvents(s, prompter, EventPart::Key)); // a row cannot hold it
    QCOMPARE(prompter.texts().last(), QStringLiteral("Invalid key"));
    QVERIFY(editSelectedEvents(s, prompter, EventPart::Key));
    // Only the edited part changes. The HP and SHD conditions keep their wording while 40 becomes
    // 55, and the key is again stored in upper case.
    QCOMPARE(s.list(u"frmSettings.ListEvents").rows(),
             QStringList({"[event:Press][key:Q][when:HP lower than 55%][IR:0]*",
                          "[event:Press][key:Q][when:SHD lower than 55%][IR:0]*"}));
}

// The selected column holds positions in the NPC list that a new store comes with: "Saim" has to
// find Saimon at row 4 and "Boss Mor" Boss Mordon at row 22. Changing the order of that list means
// changing these numbers.
void TstGeneralActions::targetDialog_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("search"); // typed into the search box
    QTest::addColumn<int>("selected");   // the row the search selects, -1: none
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("row"); // added to the opener's events; empty: none

    // The key is kept as typed here, so "f5" stays in lower case, whereas the event builder turns
    // it into F5.
    QTest::newRow("attacking to") << "frmSettings"
                                  << "ATTACKING TO"
                                  << "Saim" << 4 << QStringList{"f5"}
                                  << "[event:Press][key:f5][when attacking to:Saimon]*";
    QTest::newRow("attacking me, war tool")
        << "frmWarToolSettings"
        << "ATTACKING ME"
        << "Boss Mor" << 22 << QStringList{"3"}
        << "[event:Press][key:3][when npc attacking me:Boss Mordon]*";
    // "saimon" matches nothing because the search respects letter case. No NPC is chosen, so no
    // row is added even though a key answer is available.
    QTest::newRow("letter case counts") << "frmSettings"
                                        << "ATTACKING TO"
                                        << "saimon" << -1 << QStringList{"1"} << "";
    QTest::newRow("empty key") << "frmSettings"
                               << "ATTACKING TO"
                               << "Saim" << 4 << QStringList{""} << "";
    QTest::newRow("bracket key") << "frmSettings"
                                 << "ATTACKING TO"
                                 << "Saim" << 4 << QStringList{"]"} << "";
    QTest::newRow("cancelled key") << "frmSettings"
                                   << "ATTACKING TO"
                                   << "Saim" << 4 << QStringList{} << "";
}

void TstGeneralActions::targetDialog()
{
    QFETCH(QString, opener);
    QFETCH(QString, mode);
    QFETCH(QString, search);
    QFETCH(int, selected);
    QFETCH(QStringList, answers);
    QFETCH(QString, row);
    SettingsStore s(allForms());
    const QString list = QStringLiteral("frmSetTargetCustomEvents.ListNPCs");
    s.setText(u"frmSetTargetCustomEvents.opener", opener);
    s.setText(u"frmSetTargetCustomEvents.mode", mode);
    // The return value tells whether a row was found. The loop after it checks every row, so an
    // extra selected row would fail as well.
    QCOMPARE(selectFirstMatch(s, list, search), selected >= 0);
    for (int i = 0; i < s.list(list).size(); ++i)
        QCOMPARE(s.list(list).isSelected(i), i == selected);
    // A search that finds nothing, or no text, keeps the selection.
    QVERIFY(!selectFirstMatch(s, list, u"no such npc"));
    QVERIFY(!selectFirstMatch(s, list, u""));
    // For a case without a match, selected is -1 and qMax turns it into 0, so the check reads a
    // real row and expects it to be unselected.
    QCOMPARE(s.list(list).isSelected(qMax(selected, 0)), selected >= 0);

    test::FakePrompter prompter;
    for (const QString& a : answers)
        prompter.inputs << a;
    const QString npc = s.list(list).row(selected);
    // Besides returning the chosen name, the call writes it into the search box. That is why the
    // hand-typed text is only put there afterwards.
    QCOMPARE(targetDialogChoice(s, false), npc);
    QCOMPARE(s.text(u"frmSetTargetCustomEvents.txtSortNpc"), npc);
    // A typed name counts only with the add picture, and only when no row holds it.
    s.setText(u"frmSetTargetCustomEvents.txtSortNpc", QStringLiteral("Hand Typed"));
    // Row 4 is still selected in the matching cases, so this shows that a typed name wins over the
    // selection when the flag is true.
    QCOMPARE(targetDialogChoice(s, true), QStringLiteral("Hand Typed"));
    QCOMPARE(targetDialogChoice(s, false), npc);
    QCOMPARE(addTargetEvent(s, prompter, npc), !row.isEmpty());
    // The opener field decides which form receives the row, so the list is looked up under the
    // opener's name.
    QCOMPARE(s.list(opener + QStringLiteral(".ListEvents")).rows(),
             row.isEmpty() ? QStringList() : QStringList{row});
    // A typed target the row cannot hold is refused with the builder's message.
    prompter.inputs << QStringLiteral("f5");
    QVERIFY(!addTargetEvent(s, prompter, QStringLiteral("Foo]Bar")));
    QCOMPARE(prompter.texts().last(), QStringLiteral("Invalid Target"));
    QCOMPARE(prompter.shown.value(0).text, QStringLiteral("Key:"));
}

// The rows column is the list before the call and expected the list after it. Where nothing may be
// added, the two are equal.
void TstGeneralActions::lockList_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ammo");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("added") << QStringList{} << "Saimon"
                           << "x-2" << QStringList{"[npc:Saimon] [Ammo:x-2]"};
    QTest::newRow("five letters") << QStringList{} << "Sibel"
                                  << "x-1" << QStringList{"[npc:Sibel] [Ammo:x-1]"};
    // Three letters are too few for a name, while the five of Sibel above are enough.
    QTest::newRow("too short") << QStringList{} << "Tim"
                               << "x-2" << QStringList{};
    // The row format ends a value at the first "]".
    QTest::newRow("closing bracket") << QStringList{} << "Foo]Bar"
                                     << "x-2" << QStringList{};
    QTest::newRow("opening bracket") << QStringList{} << "-=[ Streuner"
                                     << "x-2" << QStringList{};
    // A name that is already listed is refused and its row is left as it was: the ammo stays x-2
    // and is not replaced by x-3.
    QTest::newRow("twice") << QStringList{"[npc:Saimon] [Ammo:x-2]"} << "Saimon"
                           << "x-3" << QStringList{"[npc:Saimon] [Ammo:x-2]"};
    QTest::newRow("twice, other case") << QStringList{"[npc:SAIMON] [Ammo:x-2]"} << "saimon"
                                       << "x-3" << QStringList{"[npc:SAIMON] [Ammo:x-2]"};
    // Names are compared as a whole, so Boss Saimon does not block Saimon. The check before group
    // invites differs, as it also matches parts of a row.
    QTest::newRow("name inside another")
        << QStringList{"[npc:Boss Saimon] [Ammo:x-2]"} << "Saimon"
        << "x-1" << QStringList{"[npc:Boss Saimon] [Ammo:x-2]", "[npc:Saimon] [Ammo:x-1]"};
}

void TstGeneralActions::lockList()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, name);
    QFETCH(QString, ammo);
    QFETCH(QStringList, expected);
    SettingsStore s(allForms());
    setRows(s, "frmWarToolSettings.list_npc_details", rows, {});
    s.setText(u"frmWarToolSettings.Combo_npc_name", name);
    s.setText(u"frmWarToolSettings.cboAmmo", ammo);
    // The call must return true exactly when the list has grown, which the test derives from the
    // two row counts.
    QCOMPARE(addLockNpc(s), expected.size() > rows.size());
    QCOMPARE(s.list(u"frmWarToolSettings.list_npc_details").rows(), expected);
}

// The values column is checked against both rows, selected or not. Before each prompt the rows
// hold priority 0 and 3, distance 600 and 550, and SabHeroShd 50 and 40, so seeing these again
// means nothing was written.
void TstGeneralActions::npcPrompts_data()
{
    QTest::addColumn<QString>("prompt"); // "priority", "distance", "sab"
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("values"); // the tag's value in each row afterwards
    QTest::addColumn<QString>("error");

    const QList<int> both{0, 1};
    QTest::newRow("priority") << "priority" << QStringList{"2"} << both << "Priority"
                              << QStringList{"2", "2"} << "";
    // A priority may be any text that a row can hold, not only a number. Only row 1 is selected,
    // so row 0 keeps its 0.
    QTest::newRow("priority as text") << "priority" << QStringList{"boss first"} << QList<int>{1}
                                      << "Priority" << QStringList{"0", "boss first"} << "";
    QTest::newRow("priority empty") << "priority" << QStringList{""} << both << "Priority"
                                    << QStringList{"0", "3"} << "Error in priority";
    QTest::newRow("priority bracket") << "priority" << QStringList{"1]"} << both << "Priority"
                                      << QStringList{"0", "3"} << "Error in priority";
    // Cancelling is silent, whereas confirming an empty answer, as above, reports an error.
    // Neither changes a row.
    QTest::newRow("priority cancelled")
        << "priority" << QStringList{} << both << "Priority" << QStringList{"0", "3"} << "";
    QTest::newRow("distance") << "distance" << QStringList{"480"} << both << "Distance"
                              << QStringList{"480", "480"} << "";
    QTest::newRow("distance letters") << "distance" << QStringList{"far"} << both << "Distance"
                                      << QStringList{"600", "550"} << "Distance Error";
    QTest::newRow("distance negative") << "distance" << QStringList{"-5"} << both << "Distance"
                                       << QStringList{"600", "550"} << "Distance Error";
    QTest::newRow("distance huge") << "distance" << QStringList{"999999999999"} << both
                                   << "Distance" << QStringList{"600", "550"} << "Distance Error";
    QTest::newRow("distance empty") << "distance" << QStringList{""} << both << "Distance"
                                    << QStringList{"600", "550"} << "Distance Error";
    QTest::newRow("distance cancelled")
        << "distance" << QStringList{} << both << "Distance" << QStringList{"600", "550"} << "";
    // The editor's boxes, confirmed: the answer is the box's text.
    QTest::newRow("distance box") << "distance box" << QStringList{"480"} << both << "Distance"
                                  << QStringList{"480", "480"} << "";
    // An empty box is ignored without an error, unlike the empty answer to the distance prompt.
    QTest::newRow("distance box empty") << "distance box" << QStringList{""} << both << "Distance"
                                        << QStringList{"600", "550"} << "";
    QTest::newRow("distance box letters")
        << "distance box" << QStringList{"far"} << both << "Distance" << QStringList{"600", "550"}
        << "Distance Error";
    // Neither row starts with this tag, so the value has to be added to row 1, while reading the
    // missing tag in row 0 gives an empty string.
    QTest::newRow("key box") << "key box" << QStringList{"Q"} << QList<int>{1}
                             << "DefensiveAbilityKey" << QStringList{"", "Q"} << "";
    QTest::newRow("key box bracket") << "key box" << QStringList{"Q]"} << both
                                     << "DefensiveAbilityKey" << QStringList{"", ""} << "";
    QTest::newRow("sab") << "sab" << QStringList{"70"} << both << "SabHeroShd"
                         << QStringList{"70", "70"} << "";
    // Zero is a valid percentage, and 101 in the next case is the first value above the range.
    // Refusals of this prompt carry no error text.
    QTest::newRow("sab zero") << "sab" << QStringList{"0"} << QList<int>{0} << "SabHeroShd"
                              << QStringList{"0", "40"} << "";
    QTest::newRow("sab above 100")
        << "sab" << QStringList{"101"} << both << "SabHeroShd" << QStringList{"50", "40"} << "";
    QTest::newRow("sab letters") << "sab" << QStringList{"half"} << both << "SabHeroShd"
                                 << QStringList{"50", "40"} << "";
}

void TstGeneralActions::npcPrompts()
{
    QFETCH(QString, prompt);
    QFETCH(QStringList, answers);
    QFETCH(QList<int>, selected);
    QFETCH(QString, tag);
    QFETCH(QStringList, values);
    QFETCH(QString, error);
    SettingsStore s(allForms());
    const QString list = QStringLiteral("frmSettings_Npc.list_npc_details");
    // The two rows differ in every value the test reads, including the S tag, so a result taken
    // from the wrong row is noticed.
    setRows(s, list,
            {"[npc:Saimon] [Distance:600] [Ammo:x-1] [Priority:0] [SAB:1] [SabHeroShd:50] [S:0] ",
             "[npc:Mordon] [Distance:550] [Ammo:x-2] [Priority:3] [SAB:0] [SabHeroShd:40] "
             "[S:onlyiftaken] "},
            selected);
    test::FakePrompter prompter;
    for (const QString& a : answers)
        prompter.inputs << a;
    NpcPromptResult result;
    if (prompt == u"priority")
        result = askNpcPriority(s, prompter);
    else if (prompt == u"distance")
        result = askNpcDistance(s, prompter);
    else if (prompt == u"distance box") {
        // The box variants read the store and not the prompter, so the answer is written to the
        // field first.
        s.setText(u"frmSettings_Npc.txtDistance", answers.value(0));
        result = setNpcDistanceFromBox(s);
    } else if (prompt == u"key box") {
        s.setText(u"frmSettings_Npc.txtDefensiveAbilityKey", answers.value(0));
        result = setNpcAbilityKeyFromBox(s);
    } else
        result = askNpcSabCondition(s, prompter);
    QCOMPARE(result.error, error);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(readNpcField(s.list(list).row(i), tag), values[i]);
    if (prompt == u"distance") // the last selected row's distance is offered
        QCOMPARE(prompter.shown.value(0).text, QStringLiteral("New distance"));
    // The menu's marks come from the last selected row.
    const NpcMenuMarks marks = npcMenuMarks(s);
    // With rows 0 and 1 selected the mark comes from row 1, giving "onlyiftaken"; with row 0 alone
    // it is "0". Every case must select at least one row, since last() requires a list that is not
    // empty.
    QCOMPARE(marks.attackRule,
             selected.last() == 1 ? QStringLiteral("onlyiftaken") : QStringLiteral("0"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstGeneralActions)
#include "tst_generalactions.moc"

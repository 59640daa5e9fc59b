// The general settings window's actions on the store: group play with real files,
// tasks, timed keys and the event builder with scripted answers.
#include "settings/forms/general_actions.h"
#include "settings/forms/general_group.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

namespace {
void setRows(SettingsStore& s, const QString& field, const QStringList& rows, const QList<int>& selected)
{
    ListModel list;
    list.setRows(rows);
    for (int i : selected)
        list.setSelected(i, true);
    s.setList(field, list);
}
} // namespace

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
};

void TstGeneralActions::savedPlayersAndCategories()
{
    QTemporaryDir dir;
    const QString group = dir.path();
    writeTextFile(group + "/Ann.dat", u"<NAME>Ann</NAME>");
    writeTextFile(group + "/X.dat", u"<NAME>X</NAME>"); // one character: not listed
    QDir(group).mkpath("raid");
    writeTextFile(group + "/raid/Bob.dat", u"<NAME>Bob</NAME>");
    SettingsStore s(allForms());
    getSavedPlayersList(s, group);
    QCOMPARE(s.list(u"frmSettings.ListSavedMembers").rows(), QStringList{"Ann"});
    QCOMPARE(s.items(u"frmSettings.cboCategories"), QStringList{"raid"});

    s.setText(u"frmSettings.cboCategories", "raid");
    loadCategory(s, group);
    QCOMPARE(s.list(u"frmSettings.ListPlayersToInvite").rows(), QStringList{"Bob"});

    test::FakePrompter prompter;
    prompter.answers << MsgAnswer::No << MsgAnswer::Yes;
    deleteGroupCategory(s, group, prompter);
    QVERIFY(QDir(group + "/raid").exists());
    deleteGroupCategory(s, group, prompter);
    QVERIFY(!QDir(group + "/raid").exists());
    QVERIFY(s.items(u"frmSettings.cboCategories").isEmpty());

    s.setRowSelected(u"frmSettings.ListSavedMembers", 0, true);
    deleteMemberFromList(s, group);
    QVERIFY(!QFile::exists(group + "/Ann.dat"));
    QVERIFY(s.list(u"frmSettings.ListSavedMembers").isEmpty());
}

void TstGeneralActions::categoryNamesStayInTheGroupFolder()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("group");
    QDir(dir.path()).mkpath("outside");
    writeTextFile(dir.filePath("outside/keep.dat"), u"x");
    SettingsStore s(allForms());
    test::FakePrompter prompter;
    prompter.answers << MsgAnswer::Yes;
    s.setText(u"frmSettings.cboCategories", "../outside");
    deleteGroupCategory(s, dir.filePath("group"), prompter);
    QVERIFY(QFile::exists(dir.filePath("outside/keep.dat")));
    QCOMPARE(prompter.texts().last(), QStringLiteral("Error deleting categories"));
    loadCategory(s, dir.filePath("group"));
    QVERIFY(s.list(u"frmSettings.ListPlayersToInvite").isEmpty());
}

void TstGeneralActions::inviteRefusedWhenLastIsListed()
{
    SettingsStore s(allForms());
    setRows(s, "frmSettings.ListSavedMembers", {"Ann", "Bob"}, {0, 1});
    setRows(s, "frmSettings.ListPlayersToInvite", {"xBOBx"}, {});
    addSavedPlayersToInvites(s);
    QCOMPARE(s.list(u"frmSettings.ListPlayersToInvite").rows(), QStringList{"xBOBx"});
    setRows(s, "frmSettings.ListPlayersToInvite", {"Carl"}, {});
    addSavedPlayersToInvites(s);
    QCOMPARE(s.list(u"frmSettings.ListPlayersToInvite").rows(), QStringList({"Carl", "Ann", "Bob"}));
}

void TstGeneralActions::tasksAndTimedKeys()
{
    SettingsStore s(allForms());
    QVERIFY(!addTask(s)); // no profile chosen
    s.setText(u"frmSettings.ComboProfileList2", "farm.json");
    QVERIFY(addTask(s));
    QCOMPARE(s.list(u"frmSettings.ListMaps_loop").rows(),
             QStringList{"[Profile:farm.json][Duration:120][Map:PROFILE MAP]"});

    test::FakePrompter prompter;
    prompter.inputs << QStringLiteral("2") << QStringLiteral("0")      // delay not above 0
                    << QStringLiteral("2") << QStringLiteral("abc")    // not a number
                    << QString()                                       // no key
                    << QStringLiteral("3") << QStringLiteral("7");
    QVERIFY(!addTimedKey(s, prompter));
    QVERIFY(!addTimedKey(s, prompter));
    QVERIFY(!addTimedKey(s, prompter));
    QVERIFY(addTimedKey(s, prompter));
    QCOMPARE(s.list(u"frmSettings.ListTimedKeys").rows(), QStringList{"Press:3 Every:7 Seconds*"});
    QCOMPARE(prompter.shown.at(1).text, QStringLiteral("Delay in seconds"));
}

void TstGeneralActions::eventBuilder_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("groupOn");
    QTest::addColumn<QString>("row");     // empty: nothing added
    QTest::addColumn<QString>("message"); // the last box shown, if any

    QTest::newRow("press plain") << "Press" << "Attacked" << QStringList{"f5"} << false
                                 << "[event:Press][key:F5][when:Attacked][IR:0]*" << "";
    QTest::newRow("press hp") << "Press" << "HP lower than" << QStringList{"5", "40"} << false
                              << "[event:Press][key:5][when:HP lower than 40%][IR:0]*" << "";
    QTest::newRow("press hp empty") << "Press" << "HP lower than" << QStringList{"5", ""} << false
                                    << "" << "Invalid HP Limit";
    QTest::newRow("press no key") << "Press" << "Attacked" << QStringList{""} << false << ""
                                  << "Invalid key";
    QTest::newRow("logout deaths") << "Logout" << "on deaths" << QStringList{"60", "3"} << false
                                   << "[event:Logout][when:every 3 deaths][for:60]*" << "";
    QTest::newRow("logout deaths empty") << "Logout" << "on deaths" << QStringList{"60", ""}
                                         << false << "" << "";
    QTest::newRow("diminishing default") << "Logout" << "Diminishing returns"
                                         << QStringList{"10", ""} << false
                                         << "[event:Logout][when:Diminishing returns][rewards limit:10][for:30]*"
                                         << "";
    QTest::newRow("diminishing in group") << "Logout" << "Diminishing returns" << QStringList{}
                                          << true << "" << "Disable group system first";
    QTest::newRow("draw fire default") << "Logout" << "on draw fire" << QStringList{""} << false
                                       << "[event:Logout][when:on draw-fire][for:20]*" << "";
    QTest::newRow("shootback") << "Shootback on attacks" << "Enemys" << QStringList{} << false
                               << "[event:Shootback on attacks] [to:Enemys]*" << "";
    QTest::newRow("switch map") << "Switch map" << "on deaths" << QStringList{"x-7", "2"} << false
                                << "[event:Switch map] [when:every 2 deaths][destination:x-7]*" << "";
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
    const EventBuild built = addCustomEvent(s, prompter, u"frmSettings");
    QCOMPARE(built.result == EventBuild::Added, !row.isEmpty());
    QCOMPARE(s.list(u"frmSettings.ListEvents").rows(), row.isEmpty() ? QStringList() : QStringList{row});
    const QStringList boxes = [&] {
        QStringList out;
        for (const auto& shown : prompter.shown)
            if (shown.kind == u"message")
                out << shown.text;
        return out;
    }();
    QCOMPARE(boxes.value(0), message);
}

void TstGeneralActions::eventEdits()
{
    SettingsStore s(allForms());
    s.setText(u"frmSettings.ComboEventType", "Press");
    s.setText(u"frmSettings.ComboCondition1", "When npc is attacking me");
    test::FakePrompter prompter;
    const EventBuild target = addCustomEvent(s, prompter, u"frmSettings");
    QCOMPARE(target.result, EventBuild::NeedsTarget);
    QCOMPARE(target.mode, QStringLiteral("ATTACKING ME"));

    setRows(s, "frmSettings.ListEvents",
            {"[event:Press][key:1][when:HP lower than 40%][IR:0]*",
             "[event:Press][key:1][when:SHD lower than 40%][IR:0]*"},
            {0, 1});
    prompter.inputs << QStringLiteral("150") << QStringLiteral("55") << QStringLiteral("q");
    QVERIFY(!editSelectedEvents(s, prompter, EventPart::HealingCondition)); // out of range
    QVERIFY(editSelectedEvents(s, prompter, EventPart::HealingCondition));
    QVERIFY(editSelectedEvents(s, prompter, EventPart::Key));
    QCOMPARE(s.list(u"frmSettings.ListEvents").rows(),
             QStringList({"[event:Press][key:Q][when:HP lower than 55%][IR:0]*",
                          "[event:Press][key:Q][when:SHD lower than 55%][IR:0]*"}));
}

QTEST_GUILESS_MAIN(TstGeneralActions)
#include "tst_generalactions.moc"

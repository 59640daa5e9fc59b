// The module dialogs and the quests, assembly and labyrinth windows over a real
// store, a temporary data folder and a scripted prompter.
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/forms/general_group.h"
#include "settings/settingsstore.h"
#include "shell/ui/buttonlooks.h"
#include "support/fakes.h"
#include "text/files.h"
#include "windows/formbinder.h"
#include "windows/moduledialogs.h"
#include "windows/settingswindows.h"
#include "windows/smalldialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace velto;
using namespace Qt::StringLiterals;

// Drives the module dialogs through their real widgets and checks what reaches the settings store,
// the section bodies, the profile text and the disk. Qt Test calls init() before and cleanup()
// after each test function and each data row, so the objects behind the member pointers are built
// anew every time. A test opens a window by its form name, finds child widgets by object name,
// acts on them with mouse, keys or emitted signals, and reads the outcome through m_store and
// m_sections. Answers for input prompts are queued on m_prompter before the click that asks for
// them.
class TstModuleDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyFieldBound_data();
    void everyFieldBound();
    void sectionsStoredOnClose();
    void questsWindow();
    void labyrinthAndBehemothPresets();
    void cubikonMovementFromTheProfile();
    void cubikonOpeningMarksNothing();
    void guardianFormationFromThePicker();
    void groupCategoryAccept();

private:
    QTemporaryDir* m_dir = nullptr;
    SettingsStore* m_store = nullptr;
    SectionBodies* m_sections = nullptr;
    test::FakePrompter* m_prompter = nullptr;
    ProfileContext* m_context = nullptr;
    SettingsWindows* m_windows = nullptr;
    ProfileBox* m_box = nullptr;
    int m_questRequests = 0;
};

void TstModuleDialogs::init()
{
    // The folder comes first because its path goes into both the profile context and the window
    // environment below.
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkpath("Profiles");
    QDir(m_dir->path()).mkpath("Group");
    QDir(m_dir->path()).mkpath("Templates");
    m_store = new SettingsStore(allForms());
    m_sections = new SectionBodies;
    m_prompter = new test::FakePrompter;
    m_context =
        new ProfileContext{*m_store,   *m_sections, m_dir->path(), m_dir->filePath("Profiles"),
                           m_prompter, nullptr,     nullptr,       {}};
    SettingsEnv env{*m_store, *m_sections, *m_prompter, nullptr, m_dir->path(), {}, {}, {}};
    // Set while env is still a local object, since the next statement moves it into the windows.
    // The lambda captures this, so the counter it raises is the member read by questsWindow().
    env.requestQuestsInfo = [this] { ++m_questRequests; };
    m_windows = new SettingsWindows(std::move(env));
    registerSettingsWindows(*m_windows);
    m_box = new ProfileBox(*m_context, *m_prompter, profileBoxHooks(*m_windows));
    // The box needs hooks from the windows and the windows need a pointer to the box, so the box
    // is built second and its pointer is put into the environment afterwards.
    m_windows->env().profiles = m_box;
    m_questRequests = 0;
}

void TstModuleDialogs::cleanup()
{
    // The windows go first, as their environment was given the box, the store, the sections and
    // the prompter. The folder goes last, when nothing that was handed its path is left; deleting
    // a QTemporaryDir removes it from the disk.
    delete m_windows;
    delete m_box;
    delete m_context;
    delete m_prompter;
    delete m_sections;
    delete m_store;
    delete m_dir;
}

void TstModuleDialogs::everyFieldBound_data()
{
    QTest::addColumn<QString>("form");
    for (const char* form :
         {"frmMiscellaneous", "frmPalladiumSellSettings", "frmDispatch", "frmGroupCategory",
          "frmGuardianSettings", "frmHitac", "frmMimesisGateSettings", "frmSettings_Behe",
          "frmSettings_Cubikon", "frmQuests", "frmAssembly", "frmLabyrinth"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

// The window is fetched with window() and not shown, so its fields have to be bound by the time it
// is created. A form added to the list above is checked here without further code.
void TstModuleDialogs::everyFieldBound()
{
    QFETCH(QString, form);
    SettingsWindow* w = m_windows->window(form);
    QVERIFY(w);
    QCOMPARE(w->binder().unboundFields(), QStringList());
    QCOMPARE(w->binder().unknownWidgets(), QStringList());
    QCOMPARE(w->windowTitle(), m_store->form(form)->caption);
}

void TstModuleDialogs::sectionsStoredOnClose()
{
    // Retrievers: Enter adds, a name listed in any case is refused.
    SettingsWindow* dispatch = m_windows->show(u"frmDispatch"_s);
    auto* names = dispatch->findChild<QComboBox*>(u"comboRetriever"_s);
    for (const char* name : {"B-02", "A-05"}) {
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the next line emits it by hand. Without it, code that listens for the user's choice
        // would not run.
        names->setCurrentIndex(names->findText(QString::fromLatin1(name)));
        Q_EMIT names->activated(names->currentIndex());
        QTest::keyClick(names, Qt::Key_Return);
    }
    // The combo still holds A-05 from the last round of the loop, so this click offers a name that
    // is already listed. The body below has it once.
    QTest::mouseClick(dispatch->findChild<QWidget*>(u"cmd_Add"_s), Qt::LeftButton);
    dispatch->close();
    // The body starts with an empty line, ends each row with CRLF and keeps the order of adding:
    // B-02 stays ahead of A-05.
    QCOMPARE(m_sections->body(u"DISPATCH"), u"\r\nB-02\r\nA-05\r\n"_s);

    // Assembly: an amount asked, the row added, the body on close.
    SettingsWindow* assembly = m_windows->show(u"frmAssembly"_s);
    m_store->setRowSelected(u"frmAssembly.ListAvaliableItems", 2, true);
    // One answer for each of the two clicks: 5 gives the row with amount 5, and abc, not a number,
    // adds no row.
    m_prompter->inputs << u"5"_s << u"abc"_s;
    QTest::mouseClick(assembly->findChild<QWidget*>(u"btn_addItem"_s), Qt::LeftButton);
    QTest::mouseClick(assembly->findChild<QWidget*>(u"btn_addItem"_s), Qt::LeftButton);
    QVERIFY(m_sections->body(u"ASSEMBLY_SETTINGS").isEmpty()); // only at close
    assembly->close();
    QCOMPARE(m_sections->body(u"ASSEMBLY_SETTINGS"),
             u"\r\n[item:mcb-50][amount:5][category:ammo]\r\n"_s);
    // Typing a category fills its items.
    auto* category = assembly->findChild<QComboBox*>(u"cbo_categorys"_s);
    // The text is set without Enter or activated(), so the change of text alone has to refill the
    // list. The window is closed by now, but its object and widgets still exist.
    category->lineEdit()->setText(u"cbs"_s);
    QCOMPARE(m_store->list(u"frmAssembly.ListAvaliableItems").size(), 11);
}

void TstModuleDialogs::questsWindow()
{
    // Written before the quests window opens, because the rows compared below come from this file.
    // The separator with id 0 stays in the list as a row of its own, which puts Kill Lordakia at
    // index 2.
    QVERIFY(writeTextFile(
        m_dir->filePath("Templates/quests_data.ini"),
        u"[name:Hunt Streuner][id:11][level:3]\r\n[name:----- Daily -----][id:0][level:3]\r\n"
        u"[name:Kill Lordakia][id:12][level:4]\r\n"));
    // Shown first so that the last check can tell that closing the quests window leaves the
    // general settings visible.
    m_windows->show(u"frmSettings"_s);
    auto* quests = static_cast<QuestsWindow*>(m_windows->show(u"frmQuests"_s));
    const QString picker = u"frmQuests.list_acceptableQuests"_s;
    QCOMPARE(m_store->list(picker).rows(),
             (QStringList{"Hunt Streuner", "----- Daily -----", "Kill Lordakia"}));
    QCOMPARE(m_store->text(u"frmQuests.questDetailsLabel"), QString());
    auto* list = quests->findChild<QListView*>(u"list_acceptableQuests"_s);
    // Item views take mouse events on their viewport, and visualRect() is in viewport coordinates,
    // so the click has to go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    QCOMPARE(m_store->text(u"frmQuests.questDetailsLabel"), u"12"_s);
    quests->addQuest();
    QCOMPARE(m_store->list(u"frmQuests.ListToDo_user").rows(), QStringList{"Kill Lordakia"});
    // The body is set as soon as the quest is added, without a leading empty line. The close
    // writes it again with one, as the last comparison of the body shows.
    QCOMPARE(m_sections->body(u"QUESTDO_SETTINGS"), u"[name:Kill Lordakia][id:12][level:4]\r\n"_s);

    // The progress tree: a request, then the minimap's nodes.
    QTest::mouseClick(quests->findChild<QWidget*>(u"updateQuestsProgress"_s), Qt::LeftButton);
    QCOMPARE(m_questRequests, 1);
    // The second node names q1 as its parent and becomes its child. The third has no parent and an
    // empty text and still counts, so q1 and end make two top level items.
    quests->rebuildQuestTree(
        {{u"q1"_s, {}, u"Hunt"_s, qRgb(255, 255, 255)},
         {u"c1"_s, u"q1"_s, u"Destroy Streuner Goal: 10/10 *"_s, qRgb(0, 192, 0)},
         {u"end"_s, {}, QString(), qRgb(255, 255, 255)}});
    QCOMPARE(quests->tree()->topLevelItemCount(), 2);
    QCOMPARE(quests->tree()->topLevelItem(0)->child(0)->foreground(0).color(), QColor(0, 192, 0));

    quests->close();
    QVERIFY(!quests->isVisible());
    QCOMPARE(m_sections->body(u"QUESTDO_SETTINGS"),
             u"\r\n[name:Kill Lordakia][id:12][level:4]\r\n"_s);
    QVERIFY(m_windows->isVisible(u"frmSettings"_s));
}

void TstModuleDialogs::labyrinthAndBehemothPresets()
{
    SettingsWindow* labyrinth = m_windows->show(u"frmLabyrinth"_s);
    // Pressed twice, while the check below expects nine rows in all: a repeated press must not
    // double the list. The rows land in a list of frmSettings_Npc, a form this test never opens,
    // so the dialog reaches it through the store.
    QTest::mouseClick(labyrinth->findChild<QWidget*>(u"btn_addNpcsToList"_s), Qt::LeftButton);
    QTest::mouseClick(labyrinth->findChild<QWidget*>(u"btn_addNpcsToList"_s), Qt::LeftButton);
    const ListModel& npcs = m_store->list(u"frmSettings_Npc.list_npc_details");
    QCOMPARE(npcs.size(), 9);
    QVERIFY(npcs.row(0).startsWith(
        u"[npc:Frozen Boss Kristallin] [Distance:500] [Ammo:x-4] [Priority:1]"));
    QVERIFY(m_store->isOn(u"frmSettings_Npc.Check_NPCKiller"));
    // value(0) gives an empty string when no message was recorded, so a missing message fails the
    // comparison instead of reading past the end.
    QCOMPARE(m_prompter->texts().value(0), u"Labyrinth nps's added to the npc task list"_s);
    // The rows reach the profile with the next save.
    QVERIFY(m_sections->body(u"NPC_SETTINGS_2").contains(u"[npc:Frozen Super Meteoroid]"));
    // Escape does not close it; the close box does.
    labyrinth->close();
    QVERIFY(!labyrinth->isVisible());

    SettingsWindow* behemoth = m_windows->show(u"frmSettings_Behe"_s);
    QCOMPARE(m_store->text(u"frmSettings_Behe.map2_x"), u"45"_s);
    auto* map1 = behemoth->findChild<QComboBox*>(u"ComboMap1"_s);
    // The coordinates follow the map chosen: after index 1 is set and activated by hand, map1_x
    // reads 68.
    map1->setCurrentIndex(1);
    Q_EMIT map1->activated(1);
    QCOMPARE(m_store->text(u"frmSettings_Behe.map1_x"), u"68"_s);
    QTest::mouseClick(behemoth->findChild<QWidget*>(u"cm_setNpcList"_s), Qt::LeftButton);
    // The nine labyrinth rows from above are gone and three remain, so this preset replaces the
    // list, not extends it.
    QCOMPARE(m_store->list(u"frmSettings_Npc.list_npc_details").size(), 3);
    QVERIFY(m_sections->body(u"NPC_SETTINGS_2").contains(u"[npc:Mindfire Behemoth]"));
}

void TstModuleDialogs::cubikonMovementFromTheProfile()
{
    QVERIFY(writeTextFile(m_dir->filePath("Profiles/farm.json"),
                          u"[settings]\r\nCubikonMovementType=2\r\n"));
    // The profile is chosen by the combo's text alone and is not loaded through m_box, so the
    // movement type 2 has to be read from the file when the dialog opens.
    m_store->setText(u"frmSettings.ComboProfileList", u"farm.json"_s);
    SettingsWindow* cubikon = m_windows->show(u"frmSettings_Cubikon"_s);
    QCOMPARE(m_store->text(u"values.cubikonMovementType"), u"2"_s);
    auto* one = cubikon->findChild<ImageButton*>(u"cmd_Cloack_1"_s);
    auto* two = cubikon->findChild<ImageButton*>(u"cmd_Cloack_2"_s);
    // A border of 1 marks the chosen type and 0 the other one. The click below moves the mark and
    // writes the value at once, unlike the enable box.
    QCOMPARE(two->border(), 1);
    QCOMPARE(one->border(), 0);
    QTest::mouseClick(one, Qt::LeftButton);
    QCOMPARE(m_store->text(u"values.cubikonMovementType"), u"1"_s);
    QCOMPARE(one->border(), 1);
    // The enable box reaches the profile value only at the close.
    cubikon->findChild<QCheckBox*>(u"activateCubikonMode"_s)->click();
    QCOMPARE(m_store->text(u"values.cubikonModeFlag"), u"0"_s);
    cubikon->close();
    QCOMPARE(m_store->text(u"values.cubikonModeFlag"), u"1"_s);
}

void TstModuleDialogs::cubikonOpeningMarksNothing()
{
    // A profile without a movement type: the dialog shows the first, and the
    // profile still counts as unchanged.
    QVERIFY(writeTextFile(m_dir->filePath("Profiles/farm.json"),
                          u"[settings]\r\nClientName=Official\r\n"));
    // Loaded through the box this time, since the test asks the box whether the selected profile
    // has changed.
    m_box->loadStartupProfile(u"farm.json"_s);
    QVERIFY(!m_box->selectedProfileChanged());
    SettingsWindow* cubikon = m_windows->show(u"frmSettings_Cubikon"_s);
    // Opening puts a 1 into the store although the file has no such key. That filled in value must
    // not count as a change, neither now nor after the close.
    QCOMPARE(m_store->text(u"values.cubikonMovementType"), u"1"_s);
    QVERIFY(!m_box->selectedProfileChanged());
    cubikon->close();
    QVERIFY(!m_box->selectedProfileChanged());
    // A click of the user's is a change.
    m_windows->show(u"frmSettings_Cubikon"_s);
    // The pointer from the first show() is used again, as the close hid the window without
    // destroying it. The second button is clicked because the first is the type already shown.
    QTest::mouseClick(cubikon->findChild<ImageButton*>(u"cmd_Cloack_2"_s), Qt::LeftButton);
    QVERIFY(m_box->selectedProfileChanged());
}

void TstModuleDialogs::guardianFormationFromThePicker()
{
    SettingsWindow* guardian = m_windows->show(u"frmGuardianSettings"_s);
    // The formation sits between the collector switch and its config.
    const auto top = [guardian](const char16_t* name) {
        QWidget* w = guardian->findChild<QWidget*>(QString::fromUtf16(name));
        return w->mapTo(guardian, QPoint(0, 0)).y();
    };
    QVERIFY(top(u"check_guardianCollector") < top(u"cGuardian_CollectorFormation"));
    QVERIFY(top(u"cGuardian_CollectorFormation") < top(u"txtGuardian_CollectorConf"));
    QTest::mouseClick(guardian->findChild<QWidget*>(u"cGuardian_CollectorFormation"_s),
                      Qt::LeftButton);
    auto* picker = static_cast<PickerWindow*>(m_windows->existing(u"frmSetFormation"_s));
    QVERIFY(picker && picker->isVisible());
    // The list opens with the picker; a mouse choice closes it for good, so
    // the hints below stay in sight.
    QAbstractItemView* list = picker->combo()->view();
    // QTRY_VERIFY keeps running the event loop until the condition holds or the time is up, so the
    // list may open a little after the picker.
    QTRY_VERIFY(list->isVisible());
    const QModelIndex turtle = list->model()->index(picker->combo()->findText(u"Turtle"_s), 0);
    // Scrolled into view first; otherwise the rectangle of an entry further down could lie outside
    // the viewport and the click would miss it.
    list->scrollTo(turtle);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(turtle).center());
    QTRY_VERIFY(!list->isVisible());
    // Runs the event loop a little longer, so that a list opening again with a delay would be
    // caught by the next check.
    QTest::qWait(50);
    QVERIFY(!list->isVisible());
    QCOMPARE(picker->combo()->currentText(), u"Turtle"_s);
    picker->confirm();
    QCOMPARE(m_store->text(u"frmGuardianSettings.cGuardian_CollectorFormation"), u"Turtle"_s);
    QString text, error;
    QVERIFY(buildProfileText(*m_store, *m_sections, text, error));
    // The line breaks on both sides pin the key to the start of a line and Turtle to its end, so a
    // longer key or value would not match.
    QVERIFY(text.contains(u"\r\nplugin_GuardianCollector_Formation=Turtle\r\n"));
}

void TstModuleDialogs::groupCategoryAccept()
{
    QVERIFY(writeTextFile(m_dir->filePath("Group/Pilot.dat"), u"<NAME>Pilot</NAME>"));
    // Runs after the player file is written and before the dialog opens, so the combo has its one
    // entry, Pilot.
    getSavedPlayersList(*m_store, m_windows->env().groupFolder()); // the "Group" section does this
    SettingsWindow* category = m_windows->show(u"frmGroupCategory"_s);
    auto* saved = category->findChild<QComboBox*>(u"cboSavedPlayers"_s);
    QCOMPARE(saved->count(), 1);
    saved->setCurrentIndex(0);
    Q_EMIT saved->activated(0);
    // Enter on the chosen player has to come before the button: the button then accepts the
    // category, and Pilot.dat turns up in a folder named after it.
    QTest::keyClick(saved, Qt::Key_Return);
    m_store->setText(u"frmGroupCategory.txtcategoryName", u"Hades"_s);
    QTest::mouseClick(category->findChild<QWidget*>(u"btn_categories"_s), Qt::LeftButton);
    QVERIFY(!category->isVisible());
    QVERIFY(QFile::exists(m_dir->filePath("Group/Hades/Pilot.dat")));
    // The new folder name also has to reach the category combo of the general settings, which is
    // another form.
    QCOMPARE(m_store->items(u"frmSettings.cboCategories"), QStringList{"Hades"});
}

// Supplies main() with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstModuleDialogs)
#include "tst_moduledialogs.moc"

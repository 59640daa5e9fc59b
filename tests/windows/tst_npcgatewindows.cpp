// The NPC list editor and the galaxy gate windows over a real store, a temporary
// profiles folder and a scripted prompter.
#include "l10n/translations.h"
#include "l10n/ui/translationapplier.h"
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/forms/gates_rows.h"
#include "settings/forms/general_rows.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "text/files.h"
#include "windows/formbinder.h"
#include "windows/gatewindows.h"
#include "windows/npceditorwindow.h"
#include "windows/rowtable.h"
#include "windows/settingswindows.h"
#include "windows/smalldialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

// Tests the NPC list editor and the gate windows by setting rows in the store, triggering menu
// actions, keys and pickers, and comparing the rows, the section bodies and the profile file.
// init() builds the objects and loads farm.json as the selected profile before each test and data
// row; cleanup() takes them down again. Rows are bracketed text such as [npc:Saimon]
// [Distance:600], and the store holds them in their own order whatever a table shows. The editor
// saves to the profile with each action on its rows, while the gate windows fill their section
// body at the close. This constant names the editor's list, which most of the editor tests work
// on.
const QString kNpcList = u"frmSettings_Npc.list_npc_details"_s;

// Replaces the whole list of a field, rows and selection together. The rows are put in before the
// selection because the indices refer to them, and the finished list reaches the store in one
// call.
void setRows(SettingsStore& s, const QString& field, const QStringList& rows,
             const QList<int>& selected)
{
    ListModel list;
    list.setRows(rows);
    for (int i : selected)
        list.setSelected(i, true);
    s.setList(field, list);
}

} // namespace

// The pointers are owned by the test and live from init() to cleanup(), which Qt Test also runs
// around each data row. The helpers read through them on each call, so they are valid only between
// those two.
class TstNpcGateWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyFieldBound_data();
    void everyFieldBound();
    void editorAddsDeletesAndSaves();
    void editorClosedUnchangedWritesNothing();
    void editorMenuOnSelectedRows_data();
    void editorMenuOnSelectedRows();
    void editorMenuMarksAndPickers();
    void showingRowsChangesNoRow();
    void rowsInColumnsSortOnlyTheView();
    void everyRowTableActsOnTheRowsItShows_data();
    void everyRowTableActsOnTheRowsItShows();
    void editorKeepsItsSizeAcrossTabs();
    void failedSaveReportedOnce();
    void gateDistanceRules_data();
    void gateDistanceRules();
    void gateMenusAndClose();
    void eternalWindow();

private:
    // Asks the registry each time and keeps no pointer of its own. The cast is unchecked and
    // relies on frmSettings_Npc being registered as an NpcEditorWindow.
    NpcEditorWindow* editor() const
    {
        return static_cast<NpcEditorWindow*>(m_windows->window(u"frmSettings_Npc"_s));
    }
    // Searches the window's children at any depth, so actions inside submenus are found too. The
    // result is null for a name that does not exist, which gateMenusAndClose() uses to check that
    // a menu lacks an entry.
    QAction* action(QWidget* window, const QString& name) const
    {
        return window->findChild<QAction*>(name);
    }
    // Reads the file anew on each call, so a check against it sees what was really written and not
    // what the store holds.
    QString profile() const { return readTextFile(m_dir->filePath("Profiles/farm.json")); }

    QTemporaryDir* m_dir = nullptr;
    SettingsStore* m_store = nullptr;
    SectionBodies* m_sections = nullptr;
    test::FakePrompter* m_prompter = nullptr;
    ProfileContext* m_context = nullptr;
    SettingsWindows* m_windows = nullptr;
    ProfileBox* m_box = nullptr;
};

void TstNpcGateWindows::init()
{
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkpath("Profiles");
    m_store = new SettingsStore(allForms());
    m_sections = new SectionBodies;
    m_prompter = new test::FakePrompter;
    m_context =
        new ProfileContext{*m_store,   *m_sections, m_dir->path(), m_dir->filePath("Profiles"),
                           m_prompter, nullptr,     nullptr,       {}};
    SettingsEnv env{*m_store, *m_sections, *m_prompter, nullptr, m_dir->path(), {}, {}, {}};
    // Reports success without writing anything, so the program's own settings play no part in the
    // saves made here. It is set before env is moved into the windows.
    env.saveProgramSettings = [] { return true; };
    m_windows = new SettingsWindows(std::move(env));
    registerSettingsWindows(*m_windows);
    m_box = new ProfileBox(*m_context, *m_prompter, profileBoxHooks(*m_windows));
    // The box is built from the windows' hooks, so its pointer can enter the environment only now.
    // This has to precede any window that saves through it.
    m_windows->env().profiles = m_box;
    // The file has to exist before the box loads it. It holds just the section line, which
    // showingRowsChangesNoRow() later expects to be still the whole content.
    writeTextFile(m_dir->filePath("Profiles/farm.json"), u"[settings]");
    m_box->loadStartupProfile(u"farm.json"_s);
}

void TstNpcGateWindows::cleanup()
{
    // Windows first, since their environment points to the box, the store, the sections and the
    // prompter; the folder last, as deleting it removes the files.
    delete m_windows;
    delete m_box;
    delete m_context;
    delete m_prompter;
    delete m_sections;
    delete m_store;
    delete m_dir;
}

void TstNpcGateWindows::everyFieldBound_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("frmSettings_Npc") << u"frmSettings_Npc"_s;
    QTest::newRow("frmGGSpinner") << u"frmGGSpinner"_s;
    // The gate forms come from the table the program itself uses, so a gate added there is tested
    // without a change here. newRow() copies the name, so the temporary behind qPrintable() may
    // end with the statement.
    for (const GateWindow& gate : gateWindows())
        QTest::newRow(qPrintable(gate.form)) << gate.form;
}

// window() creates the window without showing it, so the binding may not depend on the first show.
void TstNpcGateWindows::everyFieldBound()
{
    QFETCH(QString, form);
    SettingsWindow* w = m_windows->window(form);
    QVERIFY(w);
    QCOMPARE(w->binder().unboundFields(), QStringList());
    QCOMPARE(w->binder().unknownWidgets(), QStringList());
    QCOMPARE(w->windowTitle(), m_store->form(form)->caption);
}

void TstNpcGateWindows::editorAddsDeletesAndSaves()
{
    m_windows->show(u"frmSettings_Npc"_s);
    auto* byMap = editor()->findChild<QComboBox*>(u"ComboNpcByMap"_s);
    QCOMPARE(byMap->currentText(), u"All"_s);
    // Choosing Boss narrows the name combo, whose first entry becomes Boss Streuner. The signal is
    // emitted by hand because setCurrentIndex() does not emit activated().
    byMap->setCurrentIndex(byMap->findText(u"Boss"_s));
    Q_EMIT byMap->activated(byMap->currentIndex());
    auto* names = editor()->findChild<QComboBox*>(u"Combo_npc_name"_s);
    QCOMPARE(names->itemText(0), u"Boss Streuner"_s);
    names->setCurrentIndex(2);
    Q_EMIT names->activated(2);
    QTest::keyClick(names, Qt::Key_Return);
    auto* status = editor()->findChild<QLabel*>(u"Label_events"_s);
    QCOMPARE(status->text(), u"Npc added"_s);
    QCOMPARE(m_store->list(kNpcList).size(), 1);
    // Kept as the store holds it and then looked for in the file, so the saved row must match the
    // stored one to the character. Index 2 in the narrowed combo was Boss Saimon.
    const QString row = m_store->list(kNpcList).row(0);
    QVERIFY(
        row.startsWith(u"[npc:Boss Saimon] [Distance:600] [Ammo:x-1] [Priority:1] [Circles:1]"_s));
    // The selected profile holds the new body at once.
    QVERIFY(profile().contains(u"<NPC_SETTINGS_2>\r\n"_s + row + u"\r\n</NPC_SETTINGS_2>"_s));

    // The same name again: the status line tells of the refusal and the list stays at one row.
    QTest::keyClick(names, Qt::Key_Return);
    QCOMPARE(status->text(), u"Npc already added"_s);
    QCOMPARE(m_store->list(kNpcList).size(), 1);

    // Selected through the store, while the key goes to the view, so the Delete key has to act on
    // the selection the store holds.
    m_store->setRowSelected(kNpcList, 0, true);
    QTest::keyClick(editor()->findChild<QAbstractItemView*>(u"list_npc_details"_s), Qt::Key_Delete);
    QCOMPARE(status->text(), u"Deleted..!"_s);
    QVERIFY(m_store->list(kNpcList).isEmpty());
    // An emptied list still leaves both tags in the file, with nothing between them.
    QVERIFY(profile().contains(u"<NPC_SETTINGS_2>\r\n</NPC_SETTINGS_2>"_s));

    // Escape closes the editor and brings the general settings back.
    editor()->activateWindow();
    // Waits until the window is active, so the key press does not depend on how fast the platform
    // hands over the focus.
    QVERIFY(QTest::qWaitForWindowActive(editor()));
    QTest::keyClick(editor(), Qt::Key_Escape);
    QVERIFY(!editor()->isVisible());
    QVERIFY(m_windows->isVisible(u"frmSettings"_s));
}

void TstNpcGateWindows::editorClosedUnchangedWritesNothing()
{
    // A change elsewhere, not yet saved: an editor opened and closed with
    // nothing changed in it leaves the file as it is.
    const QByteArray before = readTextFile(m_dir->filePath("Profiles/farm.json")).toUtf8();
    m_store->setText(u"frmSettings.TextWaitDead"_s, u"77"_s);
    m_windows->show(u"frmSettings_Npc"_s);
    editor()->close();
    QCOMPARE(readTextFile(m_dir->filePath("Profiles/farm.json")).toUtf8(), before);
    // A row looked at, its details shown: still nothing the profile holds.
    m_windows->show(u"frmSettings_Npc"_s);
    // A detail field of the editor describes the row in view and is not itself a value of the
    // profile, so changing it must not lead to a save.
    m_store->setText(u"frmSettings_Npc.txtDistance"_s, u"650"_s);
    editor()->close();
    QCOMPARE(readTextFile(m_dir->filePath("Profiles/farm.json")).toUtf8(), before);
    // A setting of the editor changed: its close saves, the pending change with it.
    m_windows->show(u"frmSettings_Npc"_s);
    // Turned to the opposite of its present state, so it is a change whichever way the box starts.
    m_store->setOn(u"frmSettings_Npc.Check_NPCKiller"_s,
                   !m_store->isOn(u"frmSettings_Npc.Check_NPCKiller"_s));
    editor()->close();
    QVERIFY(profile() != QString::fromUtf8(before));
}

// Each row names an action, the stored rows selected when it is triggered, the tag to read
// afterwards and its expected value in both rows. Where one row is selected, the value of the
// other shows that it was left alone.
void TstNpcGateWindows::editorMenuOnSelectedRows_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("values");

    const QList<int> both{0, 1};
    const QList<int> second{1};
    QTest::newRow("rsb on") << "RSBTrue_option" << both << "RSB" << QStringList{"1", "1"};
    // With row 1 alone selected, row 0 keeps the 1 it starts with and row 1 turns to 0.
    QTest::newRow("rsb off, one") << "RSBFalse_option" << second << "RSB" << QStringList{"1", "0"};
    QTest::newRow("circles off") << "CirclesFalseOption" << both << "Circles"
                                 << QStringList{"0", "0"};
    QTest::newRow("chase on") << "optionChaseTrue_Menu" << second << "ChaseNpc"
                              << QStringList{"0", "1"};
    QTest::newRow("conf 2") << "aggresiveConf2_option" << both << "AggresiveConf"
                            << QStringList{"2", "2"};
    QTest::newRow("drag on") << "dragNpcTrue_option" << both << "DragToPortal"
                             << QStringList{"1", "1"};
    QTest::newRow("leech on") << "energyleechTrue_option" << second << "EnergyLeech"
                              << QStringList{"0", "1"};
    // The attack flags share the single tag S and differ by its word, so setting one flag replaces
    // another.
    QTest::newRow("flag shootback") << "npc_menu_flag_shotback" << both << "S"
                                    << QStringList{"whenAttackedBy", "whenAttackedBy"};
    // Row 0 is not selected and still reads 0, while row 1 takes the word of this flag.
    QTest::newRow("flag ignore") << "npc_menu_flag_ignoreAttackers" << second << "S"
                                 << QStringList{"0", "eveniftaken"};
    QTest::newRow("cargo on") << "cargoBoxTrue_option" << both << "CargoBox"
                              << QStringList{"1", "1"};
    QTest::newRow("outside grid off")
        << "disabled_targetOutsideGrid" << both << "targetOutsideGrid" << QStringList{"0", "0"};
    QTest::newRow("till death") << "shootUntilNpcIsDeath_menu" << second << "ShootTillDeath"
                                << QStringList{"0", "1"};
    QTest::newRow("sab on") << "SABTrue_option" << both << "SAB" << QStringList{"1", "1"};
}

void TstNpcGateWindows::editorMenuOnSelectedRows()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, selected);
    QFETCH(QString, tag);
    QFETCH(QStringList, values);
    // The starting values are pinned here so that the data table can state what an untouched row
    // reads, such as 1 for RSB and 0 for ChaseNpc. A change here changes those expectations.
    NpcRowValues a{.name = u"Saimon"_s};
    a.rsb = u"1"_s;
    a.circles = u"1"_s;
    a.chase = u"0"_s;
    a.energyLeech = u"0"_s;
    a.aggressiveConf = u"1"_s;
    a.shootTillDeath = u"0"_s;
    a.cargoBox = u"0"_s;
    NpcRowValues b = a;
    b.name = u"Mordon"_s;
    // Rows and selection are in the store before the window opens, so the editor has to take both
    // over from there.
    setRows(*m_store, kNpcList, {buildNpcRow(a), buildNpcRow(b)}, selected);
    m_windows->show(u"frmSettings_Npc"_s);
    QAction* act = action(editor(), item);
    QVERIFY2(act, qPrintable(item));
    QVERIFY(!act->text().isEmpty());
    // Triggered without opening the menu, so an action has to work from the selection in the store
    // and not from anything prepared when the menu pops up.
    act->trigger();
    for (int i = 0; i < 2; ++i)
        QCOMPARE(readNpcField(m_store->list(kNpcList).row(i), tag), values[i]);
    // The file is read right after the action, with the editor still open: the save does not wait
    // for the close.
    QVERIFY(profile().contains(m_store->list(kNpcList).row(selected.last())));
}

// The window is laid out for its widest tab from the start, so it never
// grows under the pointer when a tab shows for the first time.
void TstNpcGateWindows::editorKeepsItsSizeAcrossTabs()
{
    m_windows->show(u"frmSettings_Npc"_s);
    // The size is measured only once the window is on screen, as it may still change before that.
    QVERIFY(QTest::qWaitForWindowExposed(editor()));
    const QSize first = editor()->size();
    // Visits the other tabs and then returns to the first, so neither growing nor shrinking back
    // goes unnoticed.
    for (int tab : {1, 2, 3, 0}) {
        editor()->showTab(tab);
        // A tab change may leave layout work in the event queue; it has to run before the size is
        // compared, or a late growth would be missed.
        QCoreApplication::processEvents();
        QCOMPARE(editor()->size(), first);
    }
}

void TstNpcGateWindows::editorMenuMarksAndPickers()
{
    // Both rows are selected and differ in SAB and S, so the marks in the menu show which of them
    // it follows.
    setRows(*m_store, kNpcList,
            {u"[npc:Saimon] [Ammo:x-1] [Formation:Standard] [SAB:0] [S:onlyiftaken] "_s,
             u"[npc:Mordon] [Ammo:x-1] [Formation:Standard] [SAB:1] [S:eveniftaken] "_s},
            {0, 1});
    m_windows->show(u"frmSettings_Npc"_s);
    // The menu takes a position on the screen, hence the conversion from window coordinates.
    editor()->openRowMenu(editor()->mapToGlobal(QPoint(10, 10)));
    QVERIFY(editor()->rowMenu()->isVisible());
    // The marks are those of the second row: eveniftaken checks the ignore entry, and SAB:1 checks
    // the entry that turns it on. The first row's onlyiftaken stays unchecked.
    QVERIFY(action(editor(), u"npc_menu_flag_ignoreAttackers"_s)->isChecked());
    QVERIFY(!action(editor(), u"npc_menu_flag_onlyiftaken"_s)->isChecked());
    QVERIFY(action(editor(), u"SABTrue_option"_s)->isChecked());
    // Closed before going on, because an open popup menu takes the mouse and keyboard input.
    editor()->rowMenu()->close();

    // Killing formation through the picker; the aggressive one stays.
    action(editor(), u"normal_formationNpcMenu"_s)->trigger();
    auto* picker = static_cast<PickerWindow*>(m_windows->existing(u"frmSetFormation"_s));
    QVERIFY(picker && picker->isVisible());
    // The picker opens its list with itself. It is hidden before the index is set, so the choice
    // is made in code and confirm() takes it.
    picker->combo()->hidePopup();
    picker->combo()->setCurrentIndex(picker->combo()->findText(u"Turtle"_s));
    picker->confirm();
    QCOMPARE(readNpcField(m_store->list(kNpcList).row(0), u"Formation"), u"Turtle"_s);
    // The row had no such field and must not gain one, since the choice was made for the killing
    // formation.
    QVERIFY(!m_store->list(kNpcList).row(0).contains(u"AggresiveFormation"));

    action(editor(), u"AmmoMunitionMenu"_s)->trigger();
    auto* ammo = static_cast<PickerWindow*>(m_windows->existing(u"frmSetAmmo"_s));
    ammo->combo()->hidePopup();
    ammo->combo()->setCurrentIndex(ammo->combo()->findText(u"x-4"_s));
    ammo->confirm();
    // Row 0 was checked for the formation and row 1 for the ammo; both were selected throughout,
    // so either choice is meant for both.
    QCOMPARE(readNpcField(m_store->list(kNpcList).row(1), u"Ammo"), u"x-4"_s);
    QVERIFY(profile().contains(u"[npc:Mordon] [Ammo:x-4]"_s));
}

void TstNpcGateWindows::showingRowsChangesNoRow()
{
    // One complete row, one without its closing bracket and one cut off inside a field. Selecting
    // them fills the detail fields, and none of that may be written back into the text.
    const QStringList rows{
        u"[npc:Saimon] [Distance:450] [Ammo:x-3] [SAB:1] [SabHeroShd:70] [S:onlyiftaken] "_s,
        u"[npc:broken row without fields"_s, u"[npc:Mordon] [Ammo:"_s};
    setRows(*m_store, kNpcList, rows, {});
    m_windows->show(u"frmSettings_Npc"_s);
    auto* list = editor()->findChild<QAbstractItemView*>(u"list_npc_details"_s);
    for (int i = 0; i < rows.size(); ++i) {
        list->selectionModel()->select(list->model()->index(i, 0),
                                       QItemSelectionModel::ClearAndSelect);
        // Compared after each selection and not once at the end, so a failure points to the row
        // that caused it.
        QCOMPARE(m_store->list(kNpcList).rows(), rows);
    }
    // Back to the complete row, since the last one selected has no values to compare. Its
    // S:onlyiftaken has to show as the matching option switched on.
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(m_store->text(u"frmSettings_Npc.txtDistance"), u"450"_s);
    QCOMPARE(m_store->text(u"frmSettings_Npc.ComboAmmo"), u"x-3"_s);
    QVERIFY(m_store->isOn(u"frmSettings_Npc.option_AF_onlyIfTaken"));
    QCOMPARE(m_store->list(kNpcList).rows(), rows);
    QCOMPARE(profile(), u"[settings]\r\n"_s);
    // A broken row takes a change like any other: the field is appended.
    list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    // This row has no RSB field to replace and ends in an open bracket; the new field goes behind
    // it and the rest stays as it was.
    action(editor(), u"RSBTrue_option"_s)->trigger();
    QVERIFY(m_store->list(kNpcList).row(2).endsWith(u"[RSB:1]"));
}

void TstNpcGateWindows::rowsInColumnsSortOnlyTheView()
{
    // The distances tell a sort by number from one by text: by number they run 450, 600, 1000,
    // while as text 1000 would come first.
    const QStringList rows{u"[npc:Saimon] [Distance:600] [Ammo:x-1] "_s,
                           u"[npc:Lordakia] [Distance:450] [Ammo:x-3] "_s,
                           u"[npc:Mordon] [Distance:1000] [Ammo:x-2] "_s};
    setRows(*m_store, kNpcList, rows, {});
    m_windows->show(u"frmSettings_Npc"_s);
    auto* table = editor()->findChild<RowTable*>(u"list_npc_details"_s);
    QVERIFY(table);
    // The model the table shows, whose row numbers follow the sort. Rows asked of m_store follow
    // the stored order, and the checks below compare the two.
    QAbstractItemModel* shown = table->model();
    QCOMPARE(shown->headerData(0, Qt::Horizontal).toString(), u"NPC"_s);
    QCOMPARE(shown->headerData(1, Qt::Horizontal).toString(), u"Distance"_s);
    QCOMPARE(shown->index(2, 0).data().toString(), u"Mordon"_s);
    QCOMPARE(shown->index(2, 2).data().toString(), u"x-2"_s);

    // Headers come from the language in use.
    applyTranslationTo(editor(), u"frmSettings_Npc",
                       Translation::fromText(u"<Column_Distance>Abstand</Column_Distance>"));
    QCOMPARE(shown->headerData(1, Qt::Horizontal).toString(), u"Abstand"_s);
    QCOMPARE(shown->headerData(2, Qt::Horizontal).toString(), u"Ammo"_s);

    // A click on a header sorts by its numbers, then the other way, then as stored.
    QHeaderView* header = table->horizontalHeader();
    // The section's position is taken from the viewport, so it stays right when the header is
    // scrolled; the few pixels added put the click inside the section.
    const auto clickHeader = [header](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 4, header->height() / 2));
    };
    // Collects a column from top to bottom as shown, that is, in the order of the sort.
    const auto column = [shown](int c) {
        QStringList out;
        for (int r = 0; r < shown->rowCount(); ++r)
            out << shown->index(r, c).data().toString();
        return out;
    };
    clickHeader(1);
    QCOMPARE(column(1), (QStringList{"450", "600", "1000"}));
    clickHeader(1);
    QCOMPARE(column(1), (QStringList{"1000", "600", "450"}));
    QCOMPARE(m_store->list(kNpcList).rows(), rows);

    // What the user selects in the sorted view is the stored row it shows, and
    // the actions work on it.
    table->selectionModel()->select(shown->index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    QVERIFY(m_store->rowSelected(kNpcList, 0));
    QVERIFY(!m_store->rowSelected(kNpcList, 1) && !m_store->rowSelected(kNpcList, 2));
    QCOMPARE(m_store->text(u"frmSettings_Npc.txtDistance"), u"600"_s);
    // Row 0 of the view is now Mordon with 1000, stored row 2. The Delete key must remove that one
    // and not stored row 0, leaving Saimon and Lordakia.
    table->selectionModel()->select(shown->index(0, 0), QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    QVERIFY(m_store->rowSelected(kNpcList, 2));
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(m_store->list(kNpcList).rows(), (QStringList{rows[0], rows[1]}));
    QCOMPARE(column(0), (QStringList{"Saimon", "Lordakia"}));

    // A row the store selects (a search, a load) shows selected where it stands.
    m_store->editList(kNpcList, [](ListModel& list) { list.setSelected(1, true); });
    // value(0) gives an invalid index when nothing is selected, whose text is empty, so the
    // comparison fails without a crash.
    QCOMPARE(table->selectionModel()->selectedRows(0).value(0).data().toString(), u"Lordakia"_s);

    // The third click on this header ends the sort. With two rows left, the falling order and the
    // stored order look the same, so sortedColumn() is needed to tell them apart.
    clickHeader(1);
    QCOMPARE(table->sortedColumn(), -1);
    QCOMPARE(column(0), (QStringList{"Saimon", "Lordakia"}));
    clickHeader(0);
    QCOMPARE(column(0), (QStringList{"Lordakia", "Saimon"}));
    QCOMPARE(m_store->list(kNpcList).rows(), (QStringList{rows[0], rows[1]}));
}

// In each pair the row that sorts first is stored last, so after sorting row 0 of the view is row
// 1 of the store. A table that mixes up the two numberings would act on the wrong row. deleteKey
// says whether the Delete key is tried on that table as well.
void TstNpcGateWindows::everyRowTableActsOnTheRowsItShows_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("firstCell"); // of the last stored row
    QTest::addColumn<bool>("deleteKey");
    QTest::newRow("gate")
        << "frmGG_Kappa_Settings.list_npc_details"
        << QStringList{"[npc:Beta] [Ammo:x-4] [Distance:450] [RSB:0] [Formation:Standard]",
                       "[npc:Alpha] [Ammo:x-2] [Distance:600] [RSB:1] [Formation:Drill]"}
        << "Alpha" << false;
    QTest::newRow("LoW gate") << "frmGG_LoW_Settings.list_npc_details"
                              << QStringList{"[npc:Beta][Ammo:x-2][RSB:0]",
                                             "[npc:Alpha][Ammo:x-3][RSB:1]"}
                              << "Alpha" << false;
    QTest::newRow("lock list") << "frmWarToolSettings.list_npc_details"
                               << QStringList{"[npc:Beta] [Ammo:x-2]", "[npc:Alpha] [Ammo:x-1]"}
                               << "Alpha" << true;
    // The trailing star belongs to the stored row but not to the cell, which shows just the
    // event's name: Press sorts ahead of Shootback.
    QTest::newRow("war tool events") << "frmWarToolSettings.ListEvents"
                                     << QStringList{"[event:Shootback on attacks] [to:Enemys]*",
                                                    "[event:Press][key:5][when:Attacked][IR:0]*"}
                                     << "Press" << true;
    QTest::newRow("events")
        << "frmSettings.ListEvents"
        << QStringList{"[event:Switch map] [when:every 2 deaths][destination:x-7]*",
                       "[event:Logout][when:every 3 deaths][for:60]*"}
        << "Logout" << true;
    QTest::newRow("tasks") << "frmSettings.ListMaps_loop"
                           << QStringList{"[Profile:b.json][Duration:60][Map:1-1]",
                                          "[Profile:a.json][Duration:120][Map:PROFILE MAP]"}
                           << "a.json" << true;
    // These rows have no brackets: the first cell is the key after Press:, and 1 sorts ahead of F.
    QTest::newRow("timed keys") << "frmSettings.ListTimedKeys"
                                << QStringList{"Press:F Every:120 Seconds*",
                                               "Press:1 Every:5 Seconds*"}
                                << "1" << false;
    QTest::newRow("craft") << "frmAssembly.ListCraftItemList"
                           << QStringList{"[item:mcb-50][amount:5][category:ammo]",
                                          "[item:LF-4][amount:1][category:lasers]"}
                           << "LF-4" << true;
}

void TstNpcGateWindows::everyRowTableActsOnTheRowsItShows()
{
    // Sorted by the first column, the last stored row shows first; what the user
    // selects there, and deletes, is that row.
    QFETCH(QString, field);
    QFETCH(QStringList, rows);
    QFETCH(QString, firstCell);
    QFETCH(bool, deleteKey);
    setRows(*m_store, field, rows, {});
    // The field name is form and widget joined by a dot: frmSettings.ListEvents gives the window
    // frmSettings and the table ListEvents.
    const QString form = field.section(u'.', 0, 0);
    QWidget* window = m_windows->show(form);
    QVERIFY(window);
    auto* table = window->findChild<RowTable*>(field.section(u'.', 1));
    QVERIFY(table);
    // Sorted by a direct call, as the clicks on the header are covered by
    // rowsInColumnsSortOnlyTheView().
    table->sortBy(0, Qt::AscendingOrder);
    QCOMPARE(table->model()->index(0, 0).data().toString(), firstCell);
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
    QVERIFY(m_store->rowSelected(field, 1));
    QVERIFY(!m_store->rowSelected(field, 0));
    if (deleteKey) {
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(m_store->list(field).rows(), QStringList{rows[0]});
    }
    // Holds with and without the deletion: the stored row the user did not select keeps its place
    // and its text.
    QCOMPARE(m_store->list(field).rows().first(), rows[0]);
}

void TstNpcGateWindows::failedSaveReportedOnce()
{
    // The selected profile's name is taken by a folder: no write can succeed.
    QVERIFY(QFile::remove(m_dir->filePath("Profiles/farm.json")));
    QVERIFY(QDir(m_dir->path()).mkpath("Profiles/farm.json"));
    setRows(*m_store, kNpcList, {u"[npc:Saimon] [RSB:0] "_s}, {0});
    m_windows->show(u"frmSettings_Npc"_s);
    // Three actions, each followed by a save that fails, must give one message between them;
    // repeated failures stay quiet after the first.
    for (const char* item : {"RSBTrue_option", "RSBFalse_option", "CirclesTrue_option"})
        action(editor(), QString::fromLatin1(item))->trigger();
    QCOMPARE(m_prompter->shown.size(), 1);
    QVERIFY(m_prompter->shown.first().text.startsWith(u"Saving bot settings:"));
    // The rows are kept all the same, and the next good save writes them.
    QVERIFY(m_store->list(kNpcList).row(0).contains(u"[Circles:1]"));
    // Frees the name again, so the save of the next action can create the file.
    QVERIFY(QDir(m_dir->filePath("Profiles/farm.json")).removeRecursively());
    action(editor(), u"RSBTrue_option"_s)->trigger();
    // RSB:1 comes from the last action, while Circles:1 was set when saving failed. Finding both
    // in the file shows that the earlier change was not lost.
    QVERIFY(profile().contains(u"[npc:Saimon] [RSB:1] [Circles:1]"_s));
}

// The letters A, B and C stand for the rule a gate's window applies to a typed distance. Each row
// gives the answer, whether the row takes it over, and the message expected, which is empty when
// none may appear.
void TstNpcGateWindows::gateDistanceRules_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");

    // The A and B cases share this text; the C cases expect the one below.
    const QString ab = u"Distance error\r\n\r\nDistance must be > 0 and < 1500"_s;
    const QString c = u"Error in distance, this setting must be > 0 and < 1200"_s;
    QTest::newRow("A 1499") << "frmGG_Delta_Settings"
                            << "1499" << true << "";
    QTest::newRow("A 1500") << "frmGG_Delta_Settings"
                            << "1500" << false << ab;
    QTest::newRow("A 0") << "frmGG_Delta_Settings"
                         << "0" << false << ab;
    QTest::newRow("A letters") << "frmGG_Delta_Settings"
                               << "far" << false << ab;
    // An empty answer keeps the old distance without a message here, while under C the same answer
    // brings one up.
    QTest::newRow("A empty") << "frmGG_Delta_Settings"
                             << "" << false << "";
    // 1500 is where A and B part: refused for Delta above, taken here.
    QTest::newRow("B 1500") << "frmGG_ABG_Settings"
                            << "1500" << true << "";
    QTest::newRow("B 2000") << "frmGG_ABG_Settings"
                            << "2000" << false << ab;
    // 0 is taken under this rule and refused under A.
    QTest::newRow("C 0") << "frmGG_Epsilon_Settings"
                         << "0" << true << "";
    QTest::newRow("C 3001") << "frmGG_Epsilon_Settings"
                            << "3001" << false << c;
    QTest::newRow("C negative") << "frmGG_Epsilon_Settings"
                                << "-1" << false << c;
    QTest::newRow("C empty") << "frmGG_Epsilon_Settings"
                             << "" << false << c;
}

void TstNpcGateWindows::gateDistanceRules()
{
    QFETCH(QString, form);
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    auto* w = static_cast<GateSettingsWindow*>(m_windows->show(form));
    const QString list = form + u".list_npc_details"_s;
    // Read before the action, as a refused answer has to leave exactly this distance. The rows are
    // the ones the window brings itself; the test sets none.
    const QString before = gateRowField(m_store->list(list).row(1), u"Distance");
    m_store->setRowSelected(list, 1, true);
    // Queued before the trigger, because the prompt is answered while the action runs.
    m_prompter->inputs << answer;
    action(w, u"mnuDistance"_s)->trigger();
    QCOMPARE(gateRowField(m_store->list(list).row(1), u"Distance"), accepted ? answer : before);
    QString shown;
    // The prompter records its boxes with a kind, and only messages count here. The string stays
    // empty when there was none, which matches the empty message in the data.
    for (const auto& box : m_prompter->shown)
        if (box.kind == u"message")
            shown = box.text;
    QCOMPARE(shown, message);
}

void TstNpcGateWindows::gateMenusAndClose()
{
    // ABG: Kamikaze acts; the chase field is appended, then replaced.
    auto* abg = static_cast<GateSettingsWindow*>(m_windows->show(u"frmGG_ABG_Settings"_s));
    const QString abgList = u"frmGG_ABG_Settings.list_npc_details"_s;
    m_store->setRowSelected(abgList, 0, true);
    action(abg, u"mnuKamikazeEnable"_s)->trigger();
    action(abg, u"mnuChaseEnable"_s)->trigger();
    action(abg, u"mnuChaseDisable"_s)->trigger();
    // Switching the chase on and then off leaves one field with the value 0, not two. Fields that
    // were there before keep their place.
    QCOMPARE(m_store->list(abgList).row(0),
             u"[npc:Streuner] [Ammo:x-1] [Distance:450] [RSB:0] [Formation:Standard] [Kamikaze:1] "
             u"[AggressiveChase:0]"_s);
    // Nothing is written until the close, which stores the section.
    QVERIFY(m_sections->body(u"ABG_SETTINGS").isEmpty());
    abg->activateWindow();
    // The window has to be active before Escape is sent, or a window staying open would prove
    // nothing; the QZ part below depends on the same wait.
    QVERIFY(QTest::qWaitForWindowActive(abg));
    QTest::keyClick(abg, Qt::Key_Escape);
    QVERIFY(!abg->isVisible());
    QVERIFY(m_sections->body(u"ABG_SETTINGS").contains(u"[Kamikaze:1] [AggressiveChase:0]\r\n"));

    // QZ: no Escape, the distance behind "<Edit>", Kamikaze and Ammo do nothing.
    auto* qz = static_cast<GateSettingsWindow*>(m_windows->show(u"frmGG_QZ_Settings"_s));
    const QString qzList = u"frmGG_QZ_Settings.list_npc_details"_s;
    // A copy of the rows taken beforehand, to show that the two entries triggered below change
    // nothing.
    const QStringList qzRows = m_store->list(qzList).rows();
    m_store->setRowSelected(qzList, 0, true);
    QVERIFY(!action(qz, u"mnuChaseEnable"_s));
    // In this window the name belongs to a submenu and not to an action, so it is looked up as a
    // QMenu.
    QVERIFY(qz->findChild<QMenu*>(u"mnuDistance"_s));
    action(qz, u"mnuKamikaze"_s)->trigger();
    action(qz, u"mnuAmmo"_s)->trigger();
    QVERIFY(!m_windows->isVisible(u"frmSetAmmo"_s));
    QCOMPARE(m_store->list(qzList).rows(), qzRows);
    qz->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(qz));
    QTest::keyClick(qz, Qt::Key_Escape);
    QVERIFY(qz->isVisible());

    // LoW: "RSB-75", no distance or formation.
    auto* low = m_windows->show(u"frmGG_LoW_Settings"_s);
    QCOMPARE(low->findChild<QMenu*>(u"mnuRSB"_s)->title(), u"RSB-75"_s);
    QVERIFY(!action(low, u"mnuDistance"_s) && !action(low, u"mnuFormation"_s));
    // This selection is still in place when the ammo is delivered below, which is why LoW's row 0
    // changes too.
    m_store->setRowSelected(u"frmGG_LoW_Settings.list_npc_details", 0, true);
    action(low, u"mnuRSBEnable"_s)->trigger();
    QCOMPARE(m_store->list(u"frmGG_LoW_Settings.list_npc_details").row(0),
             u"[npc:Vagrant][Ammo:x-2][RSB:1]"_s);

    // Picker choices reach every visible gate window.
    m_windows->show(u"frmGG_Delta_Settings"_s);
    m_store->setRowSelected(u"frmGG_Delta_Settings.list_npc_details", 2, true);
    // Hands over the ammo directly, without opening the picker. Delta and LoW are both open at
    // this point, and each applies it to its own selected row.
    m_windows->deliverAmmo(u"x-3"_s);
    QCOMPARE(gateRowField(m_store->list(u"frmGG_Delta_Settings.list_npc_details").row(2), u"Ammo"),
             u"x-3"_s);
    QCOMPARE(gateRowField(m_store->list(u"frmGG_LoW_Settings.list_npc_details").row(0), u"Ammo"),
             u"x-3"_s);
}

void TstNpcGateWindows::eternalWindow()
{
    const QString form = u"frmGG_EternalBL_Settings"_s;
    auto* w = static_cast<GateSettingsWindow*>(m_windows->show(form));
    auto* list = w->findChild<QAbstractItemView*>(u"list_npc_details"_s);
    // Selected through the view, as the user would, so the labels beside the list have to follow
    // the row: row 3 is Barracuda at distance 700.
    list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(w->findChild<QLabel*>(u"Label_NpcName"_s)->text(), u"Npc: Barracuda"_s);
    QCOMPARE(w->findChild<QLabel*>(u"LabelNpc_Distance"_s)->text(), u"Distance: 700"_s);
    // A double click on the distance label asks the distance (rule C).
    m_prompter->inputs << u"720"_s;
    QTest::mouseDClick(w->findChild<QLabel*>(u"LabelNpc_Distance"_s), Qt::LeftButton);
    QCOMPARE(w->findChild<QLabel*>(u"LabelNpc_Distance"_s)->text(), u"Distance: 720"_s);
    QCOMPARE(w->findChild<QMenu*>(u"mnuChase"_s)->title(), u"Chase Agressively"_s);

    // The boosters: Priority 1 ... 10 on the selected rows.
    w->showPage(1);
    const QString boosters = form + u".ListEternalBoosters"_s;
    m_store->setRowSelected(boosters, 1, true);
    // The number at the end of the action's name is the priority it sets, so this one gives the
    // selected booster Priority:9.
    action(w, u"mnuBoosterPriority_9"_s)->trigger();
    QCOMPARE(m_store->list(boosters).row(1), u"[Booster:Laser damage] [Priority:9]"_s);

    // One close stores both lists, the NPC rows and the boosters, each in a section of its own.
    w->close();
    QVERIFY(!w->isVisible());
    QVERIFY(m_sections->body(u"ETERNAL_SETTINGS2")
                .contains(u"[npc:Barracuda] [Ammo:x-4] [Distance:720]"));
    // In this section an empty line separates the boosters, hence the two line breaks between the
    // entries.
    QVERIFY(m_sections->body(u"ETERNAL_BOOSTERS_SETTINGS")
                .contains(u"[Booster:Rocket damage] [Priority:4]\r\n\r\n[Booster:Hit"));
    // This test never opened the general settings, so it is the close of the gate window that
    // brings them up.
    QVERIFY(m_windows->isVisible(u"frmSettings"_s));
}

// Supplies main() and the application object. The moc file below has to follow the class, because
// its generated code needs the full declaration.
QTEST_MAIN(TstNpcGateWindows)
#include "tst_npcgatewindows.moc"

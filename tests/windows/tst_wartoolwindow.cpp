// The war tool window, the shootback dialog, the pickers and the target dialog
// over a real store, a temporary profiles folder and a scripted prompter.
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "shell/ui/buttonlooks.h"
#include "support/fakes.h"
#include "text/files.h"
#include "windows/formbinder.h"
#include "windows/settingswindows.h"
#include "windows/smalldialogs.h"
#include "windows/wartoolwindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

// Keeps every command as one string in the order it was sent and reports success, so a test can
// compare all the traffic with a single list.
struct RecordingEngine final : EngineCommandSink {
    QStringList sent;
    bool sendEngineCommand(const QString& command, const QString& parameters) override
    {
        sent << u"[command:"_s + command + u"][parameters:"_s + parameters + u']';
        return true;
    }
};

// A list window that records what the pickers deliver to it.
class ListWindow final : public SettingsWindow {
public:
    // The log belongs to the test object and is shared by all list windows, so one list shows the
    // order of deliveries across windows. It has to outlive them.
    ListWindow(SettingsWindows& w, const QString& form, QStringList& log)
        : SettingsWindow(w, form), m_log(log)
    {}
    // The form name goes in front of the value, since several windows write into the same log:
    // "frmSettings_Npc ammo x-3".
    void modifyAmmo(const QString& ammo) override { m_log << form() + u" ammo "_s + ammo; }
    void modifyFormation(const QString& f) override { m_log << form() + u" formation "_s + f; }

private:
    QStringList& m_log;
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for each data row too,
// so no test sees the store, windows or files of another. The tests act on widgets and then check
// the store, the section bodies or the written profile.
class TstWarToolWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyFieldBound_data();
    void everyFieldBound();
    void fastLockingTurnsOnAutoAttack();
    void lockKeysFromTheMouseMenus();
    void lockPanelAndScrolling();
    void tabLeavesThePlayersBox();
    void closeStoresTheLockListAndWritesTheProfile();
    void eventsThroughTheBuilderAndTheTargetDialog();
    void pickersDeliverInTheirOrder();

private:
    // Gets the window without showing it; tests that need it on screen call show() first. The cast
    // is unchecked and relies on this form being registered with this window class.
    WarToolSettingsWindow* window() const
    {
        return static_cast<WarToolSettingsWindow*>(
            m_windows->window(QStringLiteral("frmWarToolSettings")));
    }
    // Searches by object name and type together, and findChild gives null when either differs.
    // Callers mostly use the result at once, so a renamed widget has to be renamed here too.
    template <typename T> T* child(const char* name) const
    {
        return window()->findChild<T*>(QString::fromLatin1(name));
    }

    // These raw pointers are created in init() and deleted in cleanup(); nothing else in this
    // class frees them.
    QTemporaryDir* m_dir = nullptr;
    SettingsStore* m_store = nullptr;
    SectionBodies* m_sections = nullptr;
    test::FakePrompter* m_prompter = nullptr;
    RecordingEngine* m_engine = nullptr;
    ProfileContext* m_context = nullptr;
    SettingsWindows* m_windows = nullptr;
    ProfileBox* m_box = nullptr;
    QStringList m_delivered;
};

void TstWarToolWindow::init()
{
    m_dir = new QTemporaryDir;
    // A new temporary folder is empty, and the profile written on closing the war tool window goes
    // into this subfolder.
    QDir(m_dir->path()).mkpath("Profiles");
    m_store = new SettingsStore(allForms());
    m_sections = new SectionBodies;
    m_prompter = new test::FakePrompter;
    m_engine = new RecordingEngine;
    m_context =
        new ProfileContext{*m_store,   *m_sections, m_dir->path(), m_dir->filePath("Profiles"),
                           m_prompter, m_engine,    nullptr,       {}};
    SettingsEnv env{*m_store, *m_sections, *m_prompter, nullptr, m_dir->path(), {}, {}, {}};
    // Reports success without writing anything.
    env.saveProgramSettings = [] { return true; };
    // The environment is moved away here, so later changes have to go through m_windows->env().
    m_windows = new SettingsWindows(std::move(env));
    registerSettingsWindows(*m_windows);
    m_box = new ProfileBox(*m_context, *m_prompter, profileBoxHooks(*m_windows));
    // The box needs the windows for its hooks and the windows need the box, so this link can only
    // be set once both exist.
    m_windows->env().profiles = m_box;
    m_delivered.clear();
}

// The windows go before the box they point to, and the context before the engine, prompter,
// sections and store it was given. The folder goes last, and its destructor removes it from the
// disk.
void TstWarToolWindow::cleanup()
{
    delete m_windows;
    delete m_box;
    delete m_context;
    delete m_engine;
    delete m_prompter;
    delete m_sections;
    delete m_store;
    delete m_dir;
}

void TstWarToolWindow::everyFieldBound_data()
{
    QTest::addColumn<QString>("form");
    // Each row is named after its form, so a failure tells which of the five it was.
    for (const char* form : {"frmWarToolSettings", "frm_shootbackSettings", "frmSetAmmo",
                             "frmSetFormation", "frmSetTargetCustomEvents"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

void TstWarToolWindow::everyFieldBound()
{
    QFETCH(QString, form);
    SettingsWindow* w = m_windows->window(form);
    QVERIFY(w);
    QCOMPARE(w->binder().unboundFields(), QStringList());
    QCOMPARE(w->binder().unknownWidgets(), QStringList());
    QCOMPARE(w->windowTitle(), m_store->form(form)->caption);
}

void TstWarToolWindow::fastLockingTurnsOnAutoAttack()
{
    m_windows->show(QStringLiteral("frmWarToolSettings"));
    auto* fast = child<QRadioButton>("CheckNoAIMTarget");
    auto* autoAttack = child<QCheckBox>("CheckWarToolAutoAttack");
    // Has to be off at the start, or the check after the click would prove nothing.
    QVERIFY(!autoAttack->isChecked());
    // click() emits clicked as a real press does; setChecked() would only emit toggled.
    fast->click();
    QVERIFY(autoAttack->isChecked());
    QVERIFY(m_store->isOn(u"frmWarToolSettings.CheckWarToolAutoAttack"));
    QVERIFY(!child<QRadioButton>("CheckAIMTarget")->isChecked());
    // Auto attack can still be turned off by hand afterwards.
    autoAttack->click();
    QVERIFY(!m_store->isOn(u"frmWarToolSettings.CheckWarToolAutoAttack"));
}

void TstWarToolWindow::lockKeysFromTheMouseMenus()
{
    m_windows->show(QStringLiteral("frmWarToolSettings"));
    // Each row takes another menu and another mouse button, so an entry wired to the wrong box is
    // noticed. For example autolock_NpcMenu_M2 must put {M2} into txtAL_NPC and the picture
    // MouseIcon_SB2 on lockNpc_sideMouse.
    const struct {
        const char* action;
        const char* box;
        const char* image;
        const char* key;
        const char* picture;
    } cases[] = {
        {"autolock_NpcMenu_M2", "txtAL_NPC", "lockNpc_sideMouse", "{M2}", "MouseIcon_SB2"},
        {"autolock_shipsMenu_M1", "txtAL_Players", "lockShips_sideMouse", "{M1}", "MouseIcon_SB1"},
        {"autolock_PETMenu_M3", "txtAL_PET", "lockPET_sideMouse", "{M3}", "MouseIcon_MB"},
    };
    for (const auto& c : cases) {
        auto* action = window()->findChild<QAction*>(QString::fromLatin1(c.action));
        // The loop has no data rows to name a failure, so the action's name is printed instead.
        QVERIFY2(action, c.action);
        action->trigger();
        QCOMPARE(child<QLineEdit>(c.box)->text(), QString::fromLatin1(c.key));
        QCOMPARE(child<ImageButton>(c.image)->picture(), QString::fromLatin1(c.picture));
    }
    QCOMPARE(child<QMenu>("autolock_NpcMenu")->actions().value(1)->text(),
             QStringLiteral("Mouse 5# Button"));
    // A key typed by hand is written as typed (the loader reads it in capitals).
    child<QLineEdit>("txtAL_NPC")->selectAll();
    // The old text is selected, so the typing replaces {M2}; otherwise the keys would be added to
    // it.
    QTest::keyClicks(child<QLineEdit>("txtAL_NPC"), QStringLiteral("f4"));
    QCOMPARE(child<ImageButton>("lockNpc_sideMouse")->picture(),
             QStringLiteral("KeyIcon")); // a key, no mouse
    QString text, error;
    QVERIFY(buildProfileText(*m_store, *m_sections, text, error));
    // The line breaks on both sides make this match the whole line, and contains() minds the case,
    // so F4 would fail.
    QVERIFY2(text.contains(u"\r\nKeyAutoLockNPC=f4\r\n"_s),
             qPrintable(text.mid(text.indexOf(u"KeyAutoLockNPC"_s), 40)));
}

void TstWarToolWindow::lockPanelAndScrolling()
{
    m_windows->show(QStringLiteral("frmWarToolSettings"));
    QVERIFY(!window()->lockPanel()->isVisible());
    QTest::mouseClick(child<QWidget>("btn_SetNpcAmmo"), Qt::LeftButton);
    QVERIFY(window()->lockPanel()->isVisible());
    // Whole-number division: the panel has to sit at 56, 121.
    QCOMPARE(window()->lockPanel()->pos(), QPoint(840 / 15, 1815 / 15));

    // Map to names, then Enter adds; Delete removes the selected rows.
    auto* byMap = child<QComboBox>("ComboNpcByMap");
    QCOMPARE(byMap->count(), 18);
    byMap->setCurrentIndex(byMap->findText(QStringLiteral("x-3")));
    // setCurrentIndex() does not emit activated, which Qt sends only for a user's choice, so the
    // test sends it by hand to have the names filled in for the map.
    Q_EMIT byMap->activated(byMap->currentIndex());
    auto* names = child<QComboBox>("Combo_npc_name");
    QCOMPARE(names->count(), 8);
    QCOMPARE(names->itemText(2), QStringLiteral("Saimon"));
    names->setFocus();
    QTest::keyClicks(names->lineEdit(), QStringLiteral("Saimon"));
    // The ammunition is set in the store rather than through its box; the added row takes it from
    // there as [Ammo:x-2].
    m_store->setText(u"frmWarToolSettings.cboAmmo", QStringLiteral("x-2"));
    QTest::keyClick(names->lineEdit(), Qt::Key_Return);
    // Enter has already added the name, so this second way of adding must leave the list at one
    // row.
    QTest::mouseClick(child<QWidget>("npcAddF"), Qt::LeftButton); // the same name again
    const QString lockList = QStringLiteral("frmWarToolSettings.list_npc_details");
    QCOMPARE(m_store->list(lockList).rows(), QStringList{"[npc:Saimon] [Ammo:x-2]"});
    // The selection is made in the store, and the Delete key sent to the view has to act on it.
    m_store->setRowSelected(lockList, 0, true);
    QTest::keyClick(child<QAbstractItemView>("list_npc_details"), Qt::Key_Delete);
    QVERIFY(m_store->list(lockList).isEmpty());
    QTest::mouseClick(child<QWidget>("cmd_closeFNpc"), Qt::LeftButton);
    QVERIFY(!window()->lockPanel()->isVisible());

    // The tall panel scrolls with the bar.
    window()->resize(window()->width(), 300);
    QScrollBar* bar = window()->scrollArea()->verticalScrollBar();
    QCOMPARE(bar->objectName(), QStringLiteral("VScroll1"));
    // The bar gets its range only once the smaller size has been laid out, so this waits for it.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // Scrolled to the end, the content has moved up past the top edge, which gives its first group
    // a negative y.
    QVERIFY(child<QWidget>("controlGroup1")->y() < 0);
}

void TstWarToolWindow::tabLeavesThePlayersBox()
{
    m_windows->show(QStringLiteral("frmWarToolSettings"));
    window()->activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(window()));
    auto* players = child<QPlainTextEdit>("txtPriorityPlayer_UID");
    players->setFocus();
    QTRY_VERIFY(players->hasFocus());
    // A plain text edit normally takes Tab as a character; here it must move the focus and leave
    // neither the widget nor the store with a tab.
    QTest::keyClick(players, Qt::Key_Tab);
    QVERIFY(!players->hasFocus());
    QCOMPARE(m_store->text(u"frmWarToolSettings.txtPriorityPlayer_UID"), QString());
    QVERIFY(!players->toPlainText().contains(u'\t'));
}

void TstWarToolWindow::closeStoresTheLockListAndWritesTheProfile()
{
    m_windows->show(QStringLiteral("frmWarToolSettings"));
    m_store->setText(u"frmWarToolSettings.Combo_npc_name", QStringLiteral("Kristallon"));
    m_store->setText(u"frmWarToolSettings.cboAmmo", QStringLiteral("x-3"));
    QTest::mouseClick(child<QWidget>("npcAddF"), Qt::LeftButton);
    child<QCheckBox>("CheckPass_Kappa")->click();
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!window()->isVisible());
    // Read back from the disk, so this covers the writing on close and not just the values in the
    // store.
    const QString saved = readTextFile(m_dir->filePath("Profiles/autolock.json"));
    QVERIFY(saved.contains(
        u"<AUTOLOCKNPC_SETTINGS>\r\n[npc:Kristallon] [Ammo:x-3]\r\n</AUTOLOCKNPC_SETTINGS>"_s));
    QVERIFY(saved.contains(u"\r\nGGList=KAPPA,"_s));
    // The whole list is compared: opening, adding and ticking must send nothing, and closing
    // exactly one command.
    QCOMPARE(m_engine->sent, QStringList{"[command:UPDATE_SETTINGS][parameters:false]"});
    // The window stays for the run: it shows the same values when opened again.
    m_windows->show(QStringLiteral("frmWarToolSettings"));
    QVERIFY(child<QCheckBox>("CheckPass_Kappa")->isChecked());
}

void TstWarToolWindow::eventsThroughTheBuilderAndTheTargetDialog()
{
    m_windows->show(QStringLiteral("frmWarToolSettings"));
    auto* action = child<QComboBox>("ComboEventType");
    QCOMPARE(action->count(), 2);
    action->setCurrentIndex(0);
    // Sent by hand because setCurrentIndex() does not emit activated, and emits nothing at all
    // when the index is already 0.
    Q_EMIT action->activated(0);
    auto* condition = child<QComboBox>("ComboCondition1");
    QCOMPARE(condition->itemText(condition->count() - 1),
             QStringLiteral("More than x enemys are attacking me"));
    condition->setCurrentIndex(condition->findText(QStringLiteral("HP lower than")));
    Q_EMIT condition->activated(condition->currentIndex());
    // The prompter hands these out in order: first the key, then the number for the condition. The
    // f5 comes out as F5 in the row, and 40 as "lower than 40%".
    m_prompter->inputs << QStringLiteral("f5") << QStringLiteral("40");
    QTest::keyClick(condition, Qt::Key_Return);
    const QString events = QStringLiteral("frmWarToolSettings.ListEvents");
    QCOMPARE(m_store->list(events).rows(),
             QStringList{"[event:Press][key:F5][when:HP lower than 40%][IR:0]*"});
    // The section body has to follow the list at once, with a line break before and after the row.
    QCOMPARE(m_sections->body(u"EVENTS"),
             u"\r\n[event:Press][key:F5][when:HP lower than 40%][IR:0]*\r\n"_s);

    // "When npc is attacking me" goes through the target dialog, back to this list.
    condition->setCurrentIndex(condition->findText(QStringLiteral("When npc is attacking me")));
    Q_EMIT condition->activated(condition->currentIndex());
    QTest::keyClick(condition, Qt::Key_Return);
    auto* dialog =
        static_cast<TargetDialog*>(m_windows->existing(QStringLiteral("frmSetTargetCustomEvents")));
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->isModal());
    // The mode in the store tells the dialog's purpose while it is open; it has to be empty again
    // after the event is added.
    QCOMPARE(m_store->text(u"frmSetTargetCustomEvents.mode"), QStringLiteral("ATTACKING ME"));
    auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("txtSortNpc"));
    QTest::keyClicks(search, QStringLiteral("Kristallo"));
    auto* list = dialog->findChild<QListView*>(QStringLiteral("ListNPCs"));
    // The name is typed without its last letter, so the selected row shows that the search matches
    // on part of a name.
    QCOMPARE(list->selectionModel()->selectedIndexes().value(0).data().toString(),
             QStringLiteral("Kristallon"));
    // One answer is enough, as this condition has no number. Unlike F5 above, the key stays as
    // typed: f6.
    m_prompter->inputs << QStringLiteral("f6");
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    // value(1) gives an empty string when there is no second row, so a missing event fails the
    // comparison instead of stopping the program.
    QCOMPARE(m_store->list(events).rows().value(1),
             QStringLiteral("[event:Press][key:f6][when npc attacking me:Kristallon]*"));
    QVERIFY(m_sections->body(u"EVENTS").contains(u"Kristallon"));
    QCOMPARE(m_store->text(u"frmSetTargetCustomEvents.mode"), QString());

    // A name typed by hand that no row holds is taken from the add picture;
    // Escape closes without adding.
    QTest::keyClick(condition, Qt::Key_Return);
    // The same dialog object is shown again, so the pointer from the first opening still holds,
    // and its search field must have been cleared.
    QVERIFY(dialog->isVisible());
    QVERIFY(search->text().isEmpty());
    QTest::keyClicks(search, QStringLiteral("Zorgon"));
    m_prompter->inputs << QStringLiteral("2");
    QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("cmd_addNpcEvent")),
                      Qt::LeftButton);
    QCOMPARE(m_store->list(events).rows().value(2),
             QStringLiteral("[event:Press][key:2][when npc attacking me:Zorgon]*"));
    QTest::keyClick(condition, Qt::Key_Return);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    // Still the three events from before: the Escape has added none.
    QCOMPARE(m_store->list(events).size(), 3);

    // Delete on the list removes the selected rows and refreshes the body.
    m_store->setRowSelected(events, 0, true);
    // Row 0 is the HP event, so the list goes from three to two and its text has to leave the
    // section body as well.
    QTest::keyClick(child<QAbstractItemView>("ListEvents"), Qt::Key_Delete);
    QCOMPARE(m_store->list(events).size(), 2);
    QVERIFY(!m_sections->body(u"EVENTS").contains(u"HP lower than"));
}

void TstWarToolWindow::pickersDeliverInTheirOrder()
{
    for (const char* form :
         {"frmSettings_Npc", "frmGG_ABG_Settings", "frmGG_GoP_Settings", "frmGG_Z_Settings"}) {
        const QString name = QString::fromLatin1(form);
        // Registered before any of these forms is opened, so that the recording windows are the
        // ones created. The name is captured by value because the function runs after this loop
        // pass has ended.
        m_windows->add(name, [this, name](SettingsWindows& w) -> SettingsWindow* {
            return new ListWindow(w, name, m_delivered);
        });
    }
    for (const char* form : {"frmSettings_Npc", "frmGG_ABG_Settings", "frmGG_GoP_Settings"})
        m_windows->show(QString::fromLatin1(form));
    // Exists but is hidden, so its absence from both delivery lists below shows that only visible
    // windows are served.
    m_windows->window(QStringLiteral("frmGG_Z_Settings")); // there, but not shown

    auto* ammo = static_cast<PickerWindow*>(m_windows->show(QStringLiteral("frmSetAmmo")));
    QVERIFY(ammo->isModal());
    QCOMPARE(ammo->combo()->currentText(), QStringLiteral("x-1"));
    QTRY_VERIFY(ammo->combo()->view()->isVisible()); // the list opens with the focus
    // With the list closed, Enter goes to the box itself; Enter inside the open list is tried with
    // the formations below.
    ammo->combo()->hidePopup();
    ammo->combo()->setCurrentIndex(ammo->combo()->findText(QStringLiteral("x-3")));
    QTest::keyClick(ammo->combo(), Qt::Key_Return);
    QVERIFY(!ammo->isVisible());
    // The order is the picker's own, not the one the windows were opened in, and it differs
    // between the two pickers: the NPC window is last for ammunition but second for formations.
    QCOMPARE(m_delivered, QStringList({"frmGG_ABG_Settings ammo x-3", "frmGG_GoP_Settings ammo x-3",
                                       "frmSettings_Npc ammo x-3"}));

    m_delivered.clear();
    auto* formation =
        static_cast<PickerWindow*>(m_windows->show(QStringLiteral("frmSetFormation")));
    QCOMPARE(formation->combo()->currentText(), QStringLiteral("Standard"));
    QTRY_VERIFY(formation->combo()->view()->isVisible());
    // Enter in the open list takes the highlighted item and confirms at once.
    QAbstractItemView* popup = formation->combo()->view();
    // This only moves the highlight in the list; the box keeps Standard until Enter takes the
    // item.
    popup->setCurrentIndex(
        popup->model()->index(formation->combo()->findText(QStringLiteral("Turtle")), 0));
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!formation->isVisible());
    QCOMPARE(m_delivered,
             QStringList({"frmGG_ABG_Settings formation Turtle", "frmSettings_Npc formation Turtle",
                          "frmGG_GoP_Settings formation Turtle"}));

    // Escape cancels; the next opening starts from the default again.
    m_delivered.clear();
    m_windows->show(QStringLiteral("frmSetAmmo"));
    QTRY_VERIFY(ammo->combo()->view()->isVisible());
    // One Escape in the open list has to close the whole picker, not just the list.
    QTest::keyClick(ammo->combo()->view(), Qt::Key_Escape);
    QVERIFY(!ammo->isVisible());
    QVERIFY(m_delivered.isEmpty());
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstWarToolWindow)
#include "tst_wartoolwindow.moc"

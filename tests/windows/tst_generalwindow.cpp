// The general settings window over a real store, a temporary data folder and a
// scripted prompter: every field bound, the close rules, bars, counters, keys.
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "text/files.h"
#include "windows/formbinder.h"
#include "windows/generalsettingswindow.h"
#include "windows/percentbar.h"
#include "windows/profilechangeswindow.h"
#include "windows/settingswindows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace velto;

namespace {

// A child window that only has to be there.
class ChildWindow final : public SettingsWindow {
public:
    // The name given to the base has to match the one init registers the window under.
    explicit ChildWindow(SettingsWindows& w) : SettingsWindow(w, QStringLiteral("frmSettings_Npc"))
    {}
};

} // namespace

class TstGeneralWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyFieldBound();
    void closeRules();
    void barsCountersAndFrames();
    void timedKeysAndEventsReachTheirSections();
    void messageLine();
    void historyWindowRestores();
    void importAndExportThroughTheDialogs();
    void changeListFromTheMark();

private:
    // The window is asked for by name and need not be on screen. The static_cast is unchecked and
    // relies on frmSettings being registered with the general settings window.
    GeneralSettingsWindow* window() const
    {
        return static_cast<GeneralSettingsWindow*>(
            m_windows->window(QStringLiteral("frmSettings")));
    }

    QTemporaryDir* m_dir = nullptr;
    SettingsStore* m_store = nullptr;
    SectionBodies* m_sections = nullptr;
    test::FakePrompter* m_prompter = nullptr;
    ProfileContext* m_context = nullptr;
    SettingsWindows* m_windows = nullptr;
    ProfileBox* m_box = nullptr;
    // Read by the saveProgramSettings function at each call, so a test can make saving fail
    // midway. init does not reset it and the test object is shared, so a test that clears it sets
    // it again.
    bool m_programSettingsOk = true;
};

void TstGeneralWindow::init()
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
    env.saveProgramSettings = [this] { return m_programSettingsOk; };
    m_windows = new SettingsWindows(std::move(env));
    registerSettingsWindows(*m_windows);
    // Added to the registered windows so that closeRules has a child of the general settings to
    // open.
    m_windows->add(QStringLiteral("frmSettings_Npc"),
                   [](SettingsWindows& w) -> SettingsWindow* { return new ChildWindow(w); });
    // The box needs hooks from the windows and the windows need the box, so its pointer is set
    // last.
    m_box = new ProfileBox(*m_context, *m_prompter, profileBoxHooks(*m_windows));
    m_windows->env().profiles = m_box;
}

void TstGeneralWindow::cleanup()
{
    // The windows go first, as their environment points at the box and the prompter; the data
    // folder goes last.
    delete m_windows;
    delete m_box;
    delete m_context;
    delete m_prompter;
    delete m_sections;
    delete m_store;
    delete m_dir;
}

void TstGeneralWindow::everyFieldBound()
{
    // Both directions are checked: a new field without a widget fails the first line, a misnamed
    // widget the second.
    QCOMPARE(window()->binder().unboundFields(), QStringList());
    QCOMPARE(window()->binder().unknownWidgets(), QStringList());
}

// Walks through the refusals one at a time: an open child, program settings that can't be saved,
// no work map. Each cause is removed before the next is set up, and the final close writes the
// working profile.
void TstGeneralWindow::closeRules()
{
    const QString working = m_dir->filePath("Profiles/autolock.json");
    m_windows->show(QStringLiteral("frmSettings"));
    // An open child refuses the close without a word.
    m_windows->show(QStringLiteral("frmSettings_Npc"));
    window()->close();
    QVERIFY(window()->isVisible());
    QVERIFY(m_prompter->shown.isEmpty());
    // With the child hidden, the next refusal has to come from the failed saving.
    m_windows->hide(QStringLiteral("frmSettings_Npc"));

    m_programSettingsOk = false;
    window()->close();
    QVERIFY(window()->isVisible());
    // The whole list is compared, so this also shows that one message was given and no more.
    QCOMPARE(m_prompter->texts(),
             QStringList{"Invalid profile , create a new profile or load one!"});

    m_programSettingsOk = true;
    m_store->setText(u"frmSettings.CboMainMap", QString());
    window()->close();
    QVERIFY(window()->isVisible());
    QCOMPARE(m_prompter->texts().last(), QStringLiteral("Work map not valid"));
    // A refused close must leave no working profile behind; the file appears with the close that
    // succeeds.
    QVERIFY(!QFile::exists(working));

    m_store->setText(u"frmSettings.CboMainMap", QStringLiteral("1-1"));
    window()->close();
    QVERIFY(!window()->isVisible());
    // The line ends on both sides make this match the whole line, so a value such as 1-10 would
    // not pass for 1-1.
    QVERIFY(readTextFile(working).contains(u"\r\nMainMap=1-1\r\n"));
}

void TstGeneralWindow::barsCountersAndFrames()
{
    GeneralSettingsWindow* w = window();
    auto* bar = w->findChild<PercentBar*>("ImageHp");
    // Emitting the signal does not move the bar itself, so the 95% read from it below has come
    // back through the store.
    Q_EMIT bar->dragged(9000);
    QCOMPARE(m_store->text(u"frmSettings.ImageHp"), QStringLiteral("95%"));
    QCOMPARE(bar->value(), QStringLiteral("95%"));
    // The repair-until bar never stays below the repair-when bar.
    Q_EMIT w->findChild<PercentBar*>("ImageHpUntil")->dragged(100);
    QCOMPARE(m_store->text(u"frmSettings.ImageHpUntil"), QStringLiteral("95%"));

    auto* delay = w->findChild<QLineEdit*>("TextWaitDead");
    // The arrow keys count from the "0" the field starts with: two presses up give 2, and three
    // down stop at 0 and do not reach -1.
    QTest::keyClick(delay, Qt::Key_Up);
    QTest::keyClick(delay, Qt::Key_Up);
    QCOMPARE(m_store->text(u"frmSettings.TextWaitDead"), QStringLiteral("2"));
    QTest::keyClick(delay, Qt::Key_Down);
    QTest::keyClick(delay, Qt::Key_Down);
    QTest::keyClick(delay, Qt::Key_Down);
    QCOMPARE(delay->text(), QStringLiteral("0"));

    // The chosen gear decides which option frames can be used, so changing the text in the store
    // has to update the frames without a click.
    m_store->setText(u"frmSettings.ComboPETGear", QStringLiteral("Kamikaze"));
    QVERIFY(w->findChild<QWidget*>("FrameKamikazeOptions")->isEnabled());
    m_store->setText(u"frmSettings.ComboPETGear", QStringLiteral("Locator"));
    QVERIFY(!w->findChild<QWidget*>("FrameKamikazeOptions")->isEnabled());
    // isHidden tells whether the frame itself was hidden. isVisible would be false here in either
    // case, because the window around it has not been shown.
    QVERIFY(!w->findChild<QWidget*>("FramePETLocator")->isHidden());
}

void TstGeneralWindow::timedKeysAndEventsReachTheirSections()
{
    GeneralSettingsWindow* w = window();
    // The two inputs are used up in order by the questions the click raises: the key first, then
    // the number of seconds.
    m_prompter->inputs << QStringLiteral("1") << QStringLiteral("5");
    auto* add = w->findChild<QLabel*>("cmd_addKey");
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_sections->body(u"TIMED_KEYS"), QStringLiteral("\r\nPress:1 Every:5 Seconds*\r\n"));

    // The event type fills the list of conditions, so it is set before a condition is picked.
    // value(1) gives an empty string if the list is too short, which fails the comparison without
    // going out of range.
    m_store->setText(u"frmSettings.ComboEventType", QStringLiteral("Press"));
    QCOMPARE(m_store->items(u"frmSettings.ComboCondition1").value(1),
             QStringLiteral("HP lower than"));
    m_store->setText(u"frmSettings.ComboCondition1", QStringLiteral("HP lower than"));
    m_prompter->inputs << QStringLiteral("f5") << QStringLiteral("40");
    // Return in the condition box adds the event. The typed f5 is stored as F5, and 40 gets its
    // percent sign.
    QTest::keyClick(w->findChild<QComboBox*>("ComboCondition1"), Qt::Key_Return);
    QCOMPARE(m_sections->body(u"EVENTS"),
             QStringLiteral("\r\n[event:Press][key:F5][when:HP lower than 40%][IR:0]*\r\n"));
}

void TstGeneralWindow::messageLine()
{
    GeneralSettingsWindow* w = window();
    m_windows->show(QStringLiteral("frmSettings"));
    // Visibility and positions are checked below, so the window has to be on screen with its
    // layout done.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget* save = w->findChild<QWidget*>("cmd_SaveProfile");
    // The position is taken within the window and not within the button's parent, so a shift of
    // any layout in between would show.
    const QPoint buttonsAt = save->mapTo(w, QPoint(0, 0));
    w->showProfileMessage(QStringLiteral("Profile deleted!"), MessageKind::Alert);
    auto* line = w->findChild<QLabel*>("LabelProfileEventLog");
    QVERIFY(line->isVisible());
    // The buttons stay under the pointer as the message comes and goes.
    QCoreApplication::processEvents();
    // A layout moves its widgets when events are handled, so they are processed first; comparing
    // at once could miss a shift.
    QCOMPARE(save->mapTo(w, QPoint(0, 0)), buttonsAt);
    QCOMPARE(line->text(), QStringLiteral("Profile deleted!"));
    QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The message goes away by itself. The macro polls and goes on as soon as the line is hidden,
    // giving up after ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!line->isVisible(), 10000);
    QCoreApplication::processEvents();
    QCOMPARE(save->mapTo(w, QPoint(0, 0)), buttonsAt);
    w->showGridWindow(); // no game yet
    QCOMPARE(line->text(), QStringLiteral("Game not ready -> Press play first"));
}

namespace {

// Reads the raw bytes, so line ends count in a comparison. A file that can't be opened gives an
// empty array, which fails against the texts used here.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TstGeneralWindow::historyWindowRestores()
{
    const QString farm = m_dir->filePath("Profiles/farm.json");
    // The text has no line end after its last line, so the byte comparisons below would notice a
    // restore that wrote the profile anew and did not copy it.
    const QByteArray first = "[settings]\r\nMainMap=1-1";
    writeFileBytes(farm, first);
    m_box->selectProfile(QStringLiteral("farm.json"));
    // Each save keeps the file it replaces. Saving 2-2 puts the 1-1 file aside, saving 3-3 puts
    // the 2-2 file aside, and the profile itself then holds 3-3.
    for (const char* map : {"2-2", "3-3"}) {
        m_store->setText(u"frmSettings.CboMainMap", QString::fromLatin1(map));
        QVERIFY(m_box->saveProfile());
    }
    GeneralSettingsWindow* w = window();
    m_windows->show(QStringLiteral("frmSettings"));
    QTest::mouseClick(w->findChild<QWidget*>("cmd_profileHistory"), Qt::LeftButton);
    auto* history = w->findChild<QWidget*>("frmProfileHistory");
    QVERIFY(history && history->isVisible());
    auto* versions = history->findChild<QListWidget*>("ListProfileVersions");
    // Newest first: the 2-2 save, then the file as it was.
    QCOMPARE(versions->count(), 2);
    // The newest version has 2-2 and the present profile 3-3, so the map is the one setting that
    // differs.
    QVERIFY(versions->item(0)->text().endsWith(u"1 setting differs"));
    versions->setCurrentRow(1);
    auto* differences = history->findChild<QListWidget*>("ListVersionDifferences");
    QStringList lines;
    for (int i = 0; i < differences->count(); ++i)
        lines << differences->item(i)->text();
    // A line reads from the version to the present value. The list is searched and not compared
    // whole, since the first file names a single setting and others may be listed too.
    QVERIFY2(lines.contains(u"MainMap: 1-1 → 3-3"), qPrintable(lines.join(u'\n')));
    QTest::mouseClick(history->findChild<QPushButton*>("cmd_restoreVersion"), Qt::LeftButton);
    QCOMPARE(bytesOf(farm), first);
    // Restoring replaces the file and also loads it, so the open settings follow.
    QCOMPARE(m_store->text(u"frmSettings.CboMainMap"), QStringLiteral("1-1"));
    // The 3-3 file it replaced is the newest version now.
    QCOMPARE(versions->count(), 3);
    QVERIFY(
        bytesOf(m_box->versions(QStringLiteral("farm.json")).at(0).path).contains("MainMap=3-3"));

    // A deleted profile is listed and comes back under its name.
    m_prompter->answers << MsgAnswer::Yes;
    // Deleting asks first, and the Yes queued above answers it.
    m_box->deleteProfile();
    QTest::mouseClick(w->findChild<QWidget*>("cmd_profileHistory"), Qt::LeftButton);
    // The list pointer from before is still good because the same window is used again. It now has
    // one row for the deleted profile in place of its three versions.
    QCOMPARE(versions->count(), 1);
    QVERIFY(versions->item(0)->text().startsWith(u"(deleted) farm.json"));
    versions->setCurrentRow(0);
    QTest::mouseClick(history->findChild<QPushButton*>("cmd_restoreVersion"), Qt::LeftButton);
    QCOMPARE(bytesOf(farm), first);
    QCOMPARE(m_box->selectedProfile(), QStringLiteral("farm.json"));
    // Escape closes it.
    history->activateWindow();
    // The key is meant for the active window, so the test waits until this one has the focus.
    QVERIFY(QTest::qWaitForWindowActive(history));
    QTest::keyClick(history, Qt::Key_Escape);
    QVERIFY(!history->isVisible());
}

void TstGeneralWindow::importAndExportThroughTheDialogs()
{
    QTemporaryDir away;
    const QByteArray carried = "[settings]\r\nMainMap=4-4\r\n";
    writeFileBytes(away.filePath("carried.json"), carried);
    QString suggested;
    // These functions take the place of the file dialogs. They hold references to away and
    // suggested, which therefore have to outlive the clicks below.
    m_windows->env().importFileName = [&] { return away.filePath("carried.json"); };
    m_windows->env().exportFileName = [&](const QString& name) {
        suggested = name;
        return away.filePath("out.json");
    };
    GeneralSettingsWindow* w = window();
    m_windows->show(QStringLiteral("frmSettings"));
    // The name is given without an ending; the imported file is stored as carried.json, byte for
    // byte.
    m_prompter->inputs << QStringLiteral("carried");
    QTest::mouseClick(w->findChild<QWidget*>("cmd_importProfile"), Qt::LeftButton);
    QCOMPARE(bytesOf(m_dir->filePath("Profiles/carried.json")), carried);
    // Export works on the selected profile, so the imported one is selected first. Its name is
    // then what the dialog is offered.
    m_box->selectProfile(QStringLiteral("carried.json"));
    QTest::mouseClick(w->findChild<QWidget*>("cmd_exportProfile"), Qt::LeftButton);
    QCOMPARE(suggested, QStringLiteral("carried.json"));
    QCOMPARE(bytesOf(away.filePath("out.json")), carried);
}

void TstGeneralWindow::changeListFromTheMark()
{
    // Unlike the fixture for the defaults, this init writes no template, so the test makes a
    // minimal one.
    writeTextFile(m_dir->filePath("Profiles/blank_Profile.json"), u"[settings]");
    QVERIFY(writeProfile(*m_context, m_dir->filePath("Profiles/farm.json")));
    m_box->selectProfile(QStringLiteral("farm.json"));
    // Saving right after selecting brings file and store into step, so the mark starts out empty.
    // The text kept below is compared at the end.
    QVERIFY(m_box->saveProfile());
    const QString farm = readTextFile(m_dir->filePath("Profiles/farm.json"));
    GeneralSettingsWindow* w = window();
    m_windows->show(QStringLiteral("frmSettings"));
    auto* mark = w->findChild<QToolButton*>("cmd_showChanges");
    QVERIFY(mark->text().isEmpty());
    QVERIFY(!mark->isEnabled());

    m_store->setOn(u"frmSettings.CheckEscape", true);
    // Called directly, so the mark can be checked at once without waiting for it to refresh.
    m_box->refreshChangedMark();
    QCOMPARE(mark->text(), QStringLiteral("*"));
    QVERIFY(mark->isEnabled());
    QTest::mouseClick(mark, Qt::LeftButton);
    // Takes the window the click opened and does not make one, so a click that did nothing fails
    // on the next line.
    auto* changes = static_cast<ProfileChangesWindow*>(m_windows->existing("frmProfileChanges"));
    QVERIFY(changes && changes->isVisible());
    auto* list = changes->findChild<QListWidget*>("ListProfileChanges");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(),
             QStringLiteral("Repair when HP% : \u2014 General settings / General: off \u2192 on"));

    // It follows the settings while it is open.
    m_store->setText(u"frmSettings.TextWaitDead", QStringLiteral("7"));
    // The open list catches up a little after the store changes, hence the polling here and after
    // the second edit. A button in the window updates the list at once, so plain comparisons do
    // there.
    QTRY_COMPARE(list->count(), 2);
    // In the file's order: the delay comes first.
    QVERIFY(list->item(0)->text().endsWith(QStringLiteral("0 \u2192 7")));
    list->setCurrentRow(0);
    // Reverts the selected row alone: the delay goes back to 0 and the check box stays changed.
    QTest::mouseClick(changes->findChild<QPushButton*>("cmd_revertChange"), Qt::LeftButton);
    QCOMPARE(list->count(), 1);
    QCOMPARE(m_store->text(u"frmSettings.TextWaitDead"), QStringLiteral("0"));
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("Repair when HP%")));
    // Changes the delay again so that two rows are left for the revert of everything to undo.
    m_store->setText(u"frmSettings.TextWaitDead", QStringLiteral("9"));
    QTRY_COMPARE(list->count(), 2);
    QTest::mouseClick(changes->findChild<QPushButton*>("cmd_revertAll"), Qt::LeftButton);
    QCOMPARE(list->count(), 0);
    QCOMPARE(m_store->text(u"frmSettings.TextWaitDead"), QStringLiteral("0"));
    QCOMPARE(m_store->state(u"frmSettings.CheckEscape"), 0);
    QVERIFY(mark->text().isEmpty());
    // Changing and reverting took place in the store; the profile file must still be what the save
    // above wrote.
    QCOMPARE(readTextFile(m_dir->filePath("Profiles/farm.json")), farm);
}

QTEST_MAIN(TstGeneralWindow)
#include "tst_generalwindow.moc"

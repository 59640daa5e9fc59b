// Finding a setting from the windows: the search field, the way to the control
// (its window, section or tab, focus and mark), Ctrl+F, and which settings no
// window shows at all.
#include "l10n/translations.h"
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "text/files.h"
#include "windows/generalsettingswindow.h"
#include "windows/npceditorwindow.h"
#include "windows/settingssearch.h"
#include "windows/settingswindows.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

class TstSettingsSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void typedWordsOpenTheControl_data();
    void typedWordsOpenTheControl();
    void keysAndTheLanguageInUse();
    void moreAndNoneSaid();
    void ctrlFFromAnyWindow();
    void settingsNoWindowShows();

private:
    GeneralSettingsWindow* general() const
    {
        return static_cast<GeneralSettingsWindow*>(m_windows->show(u"frmSettings"_s));
    }
    SettingsSearchBox* searchBox() const
    {
        return general()->findChild<SettingsSearchBox*>(u"SettingsSearch"_s);
    }

    QTemporaryDir* m_dir = nullptr;
    SettingsStore* m_store = nullptr;
    SectionBodies* m_sections = nullptr;
    test::FakePrompter* m_prompter = nullptr;
    ProfileContext* m_context = nullptr;
    SettingsWindows* m_windows = nullptr;
    ProfileBox* m_box = nullptr;
    QHash<QString, QStringList> m_translated;
};

void TstSettingsSearch::init()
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
    env.saveProgramSettings = [] { return true; };
    env.translatedTexts = [this] { return m_translated; };
    m_windows = new SettingsWindows(std::move(env));
    registerSettingsWindows(*m_windows);
    m_box = new ProfileBox(*m_context, *m_prompter, profileBoxHooks(*m_windows));
    m_windows->env().profiles = m_box;
    writeTextFile(m_dir->filePath("Profiles/farm.json"), u"[settings]");
    m_box->loadStartupProfile(u"farm.json"_s);
}

void TstSettingsSearch::cleanup()
{
    delete m_windows;
    delete m_box;
    delete m_context;
    delete m_prompter;
    delete m_sections;
    delete m_store;
    delete m_dir;
}

void TstSettingsSearch::typedWordsOpenTheControl_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page"); // the section or tab shown; empty: none to show
    QTest::newRow("general section") << "repair when"
                                     << "frmSettings"
                                     << "CheckEscape"
                                     << "fGeneral";
    QTest::newRow("another section") << "pet fuel"
                                     << "frmSettings"
                                     << "CheckBuyPETFuel"
                                     << "fPET";
    QTest::newRow("a tab of the NPC editor") << "energy leech"
                                             << "frmSettings_Npc"
                                             << "CheckEnergyLeech"
                                             << "frameDetails1";
    QTest::newRow("a scrolled window") << "anti cloak"
                                       << "frmWarToolSettings"
                                       << "CheckAntiCloak"
                                       << "";
    QTest::newRow("a module dialog") << "protect group"
                                     << "frmGuardianSettings"
                                     << "CheckSentinelGroup"
                                     << "";
}

void TstSettingsSearch::typedWordsOpenTheControl()
{
    QFETCH(QString, typed);
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, page);
    general()->showSection(u"fKeys"_s);
    SettingsSearchBox* box = searchBox();
    QVERIFY(QTest::qWaitForWindowExposed(general()));
    box->setFocus();
    QTest::keyClicks(box, typed);
    QVERIFY(box->results()->isVisible());
    QVERIFY(!box->hits().isEmpty());
    QCOMPARE(box->hits().first().control, control);
    QVERIFY(box->results()->item(0)->text().contains(box->hits().first().caption));
    if (window == u"frmSettings_Npc") // the tab it is on, by its caption
        QCOMPARE(box->hits().first().section, u"General"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!box->results()->isVisible());
    SettingsWindow* opened = m_windows->existing(window);
    QVERIFY(opened && opened->isVisible());
    QWidget* target = opened->findChild<QWidget*>(control);
    QCOMPARE(opened->focusWidget(), target);
    QVERIFY(target->isVisibleTo(opened));
    if (!page.isEmpty()) {
        auto* shown = opened->findChild<QWidget*>(page);
        QCOMPARE(qobject_cast<QStackedWidget*>(shown->parentWidget())->currentWidget(), shown);
    }
    // Marked for a moment.
    QWidget* mark = opened->findChild<QWidget*>(u"SettingHighlight"_s);
    QVERIFY(mark && mark->isVisible());
    QVERIFY(mark->geometry().contains(QRect(target->mapTo(opened, QPoint(0, 0)), target->size())));
    if (page == u"fGeneral")
        QTRY_VERIFY_WITH_TIMEOUT(!opened->findChild<QWidget*>(u"SettingHighlight"_s), 5000);
}

void TstSettingsSearch::keysAndTheLanguageInUse()
{
    SettingsSearchBox* box = searchBox();
    box->setFocus();
    QTest::keyClicks(box, u"repair"_s);
    QVERIFY(box->hits().size() > 1);
    // Down picks the second hit; Escape closes the list, a second one clears the field.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->results()->currentRow(), 1);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!box->results()->isVisible());
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(box->text().isEmpty());
    // After a change of language the words of the new one find it, and the
    // designed English ones still do.
    m_translated.insert(u"frmSettings.CheckEscape"_s, {u"Reparieren wenn HP% unter:"_s});
    m_windows->dropSearchIndex();
    for (const QString& typed : {u"reparieren"_s, u"repair when"_s}) {
        box->clear();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->hits().value(0).control, u"CheckEscape"_s);
        QVERIFY(box->results()->item(0)->text().startsWith(u"Reparieren wenn HP% unter:"));
    }
    // Its value is there too.
    QVERIFY(box->results()->item(0)->text().endsWith(u"= off"));
    // A setting the binding table does not name is found by the caption the
    // tool's own table gives it in the language in use, its value in it too.
    setCurrentTranslation(Translation::fromText(
        u"<TakeBreaksForMins>Pausen einlegen (Min.):</TakeBreaksForMins><Off>aus</Off>"));
    m_windows->dropSearchIndex();
    box->clear();
    QTest::keyClicks(box, u"pausen einlegen"_s);
    QCOMPARE(box->hits().value(0).control, u"CheckBreaks"_s);
    QVERIFY(box->results()->item(0)->text().startsWith(u"Pausen einlegen (Min.):"));
    QVERIFY(box->results()->item(0)->text().endsWith(u"= aus"));
    setCurrentTranslation(Translation());
}

void TstSettingsSearch::moreAndNoneSaid()
{
    SettingsSearchBox* box = searchBox();
    box->setFocus();
    // "ammo" is in many windows: the list's last line says how many more.
    QTest::keyClicks(box, u"ammo"_s);
    QListWidget* list = box->results();
    QCOMPARE(box->hits().size(), 12);
    QCOMPARE(list->count(), 13);
    QVERIFY(list->item(12)->text().contains(u" more"_s));
    QCOMPARE(list->item(12)->flags(), Qt::NoItemFlags);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 11); // the arrows stay on the hits
    // Nothing matches: the list says so, and Enter opens nothing.
    box->clear();
    QTest::keyClicks(box, u"qqqzzz"_s);
    QVERIFY(box->hits().isEmpty());
    QVERIFY(list->isVisible());
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), u"No setting matches"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(m_windows->isVisible(u"frmWarToolSettings"_s), false);
}

void TstSettingsSearch::ctrlFFromAnyWindow()
{
    SettingsWindow* warTool = m_windows->show(u"frmWarToolSettings"_s);
    QVERIFY(QTest::qWaitForWindowActive(warTool));
    QVERIFY(!m_windows->isVisible(u"frmSettings"_s));
    QTest::keyClick(warTool, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(m_windows->isVisible(u"frmSettings"_s));
    QTRY_COMPARE(general()->focusWidget(), static_cast<QWidget*>(searchBox()));
}

// Every setting the search can find can be brought into sight in its window
// (its page shown, a panel opened); menu entries open with their menu. Those no
// window shows at all are named here, so a new one cannot slip by unseen.
void TstSettingsSearch::settingsNoWindowShows()
{
    QStringList nowhere;
    for (const FormDef& form : m_store->forms()) {
        if (!m_windows->knows(form.name)) {
            for (const FieldDef& f : form.fields)
                nowhere << form.name + u'.' + f.control;
            continue;
        }
        SettingsWindow* w = m_windows->window(form.name);
        for (const FieldDef& f : form.fields) {
            if (f.kind == FieldKind::Value || f.hidden || (f.caption.isEmpty() && f.tip.isEmpty()))
                continue;
            const QString name = f.control;
            if (w->findChild<QAction*>(name) || w->findChild<QMenu*>(name))
                continue; // a menu or its entry: shown with the menu
            if (!w->reveal(name))
                nowhere << form.name + u'.' + f.control;
        }
        w->hide();
    }
    for (const QString& n : std::as_const(nowhere))
        qInfo("no window shows %s", qPrintable(n));
    // Values the profile keeps that no control shows: the NPC killer's and the
    // Cubikon mode's switches and movement (their dialogs read and write them
    // when they open and close), the ammunition keys, the task rows of the run.
    QStringList kept{u"values.npcKillerEnabled"_s, u"values.cubikonModeFlag"_s,
                     u"values.cubikonMovementType"_s};
    for (int i = 1; i <= 10; ++i)
        kept << u"values.ammoKeys%1"_s.arg(i);
    kept << u"values.taskRows"_s;
    // In sight only while the PET's locator gear is chosen.
    kept << u"frmSettings.CheckLocatorNpcPriority"_s;
    QCOMPARE(nowhere, kept);
}

QTEST_MAIN(TstSettingsSearch)
#include "tst_settingssearch.moc"

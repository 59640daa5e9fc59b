// Defaults and the highlight of changed settings, over a real store, the
// template profile in a temporary data folder and a scripted prompter.
#include "profile/defaults.h"
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "text/files.h"
#include "windows/formbinder.h"
#include "windows/generalsettingswindow.h"
#include "windows/settingswindow.h"
#include "windows/settingswindows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

// Sets a field to some value other than the one it holds.
void moveAway(SettingsStore& store, const QString& field)
{
    // The pointer is used without a check, so the field must be one the store defines. The callers
    // here pass names taken from profileFieldsOf or one written out in full.
    const FieldDef* def = store.def(field);
    switch (def->kind) {
    case FieldKind::Check:
    case FieldKind::Option:
        // State 1 becomes 0 and anything else becomes 1, so a box in the third state, 2, moves as
        // well.
        store.setState(field, store.state(field) == 1 ? 0 : 1);
        break;
    case FieldKind::CheckList:
        // An empty check list has no row to flip and stays as it was; a caller that needs a change
        // has to confirm it with differs().
        if (store.rowCount(field) > 0)
            store.setRowSelected(field, 0, !store.rowSelected(field, 0));
        break;
    case FieldKind::List: {
        ListModel rows = store.list(field);
        // The row goes into a local copy, which reaches the store when the whole list is set
        // again.
        rows.add(u"a row of its own"_s);
        store.setList(field, rows);
        break;
    }
    case FieldKind::Percent:
        store.setText(field, store.text(field) == u"55%" ? u"45%"_s : u"55%"_s);
        break;
    default: {
        // 7 or 8 serves a field without a list of items. Where there are items, the first one
        // unlike the current text wins: items 1-1 and 2-2 with 1-1 held give 2-2.
        QString other = store.text(field) == u"7" ? u"8"_s : u"7"_s;
        for (const QString& item : store.items(field))
            if (item != store.text(field)) {
                other = item;
                break;
            }
        store.setText(field, other);
        break;
    }
    }
}

} // namespace

// QTest runs init and cleanup around each test and each data row, so no test sees the settings,
// files or answers another one left.
class TstDefaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void defaultsForAWindow_data();
    void defaultsForAWindow();
    void defaultsForASectionOfTheGeneralSettings();
    void highlightMarksExactlyTheChangedControls();

private:
    SettingsWindow* show(const QString& form) { return m_windows->show(form); }
    QString blank() const { return m_dir->filePath(u"Profiles/blank_Profile.json"_s); }
    bool differs(const QString& field) const
    {
        // Compares with the template's value, not with the value the field had when the test
        // began. The tests count on the two agreeing right after init, which loads that template.
        return !sameValue(*m_store, m_windows->templateSettings(), field);
    }

    QTemporaryDir* m_dir = nullptr;
    SettingsStore* m_store = nullptr;
    SectionBodies* m_sections = nullptr;
    test::FakePrompter* m_prompter = nullptr;
    ProfileContext* m_context = nullptr;
    SettingsWindows* m_windows = nullptr;
    ProfileBox* m_box = nullptr;
};

void TstDefaults::init()
{
    m_dir = new QTemporaryDir;
    QDir(m_dir->path()).mkpath(u"Profiles"_s);
    m_store = new SettingsStore(allForms());
    m_sections = new SectionBodies;
    // The template as the build writes it: the profile of the initial values.
    QString text;
    QString error;
    QVERIFY(buildProfileText(*m_store, *m_sections, text, error));
    QVERIFY(writeTextFile(blank(), text));
    m_prompter = new test::FakePrompter;
    m_context =
        new ProfileContext{*m_store,   *m_sections, m_dir->path(), m_dir->filePath("Profiles"),
                           m_prompter, nullptr,     nullptr,       {}};
    SettingsEnv env{*m_store, *m_sections, *m_prompter, nullptr, m_dir->path(), {}, {}, {}};
    // Reports success without saving anything. It is set before env is moved into the windows;
    // later changes have to go through m_windows->env().
    env.saveProgramSettings = [] { return true; };
    m_windows = new SettingsWindows(std::move(env));
    registerSettingsWindows(*m_windows);
    // The box takes its hooks from the windows, and the windows need a pointer to the box. So the
    // windows are built first and the pointer is filled in once the box exists.
    m_box = new ProfileBox(*m_context, *m_prompter, profileBoxHooks(*m_windows));
    m_windows->env().profiles = m_box;
    // A new profile: the template over the initial values.
    loadProfile(*m_context, blank());
}

void TstDefaults::cleanup()
{
    // The windows go before the box because their environment still points at it, and the store
    // goes after the objects built on it. The temporary folder is deleted last, and its files with
    // it.
    delete m_windows;
    delete m_box;
    delete m_context;
    delete m_prompter;
    delete m_sections;
    delete m_store;
    delete m_dir;
}

void TstDefaults::defaultsForAWindow_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("asked, and yes") << true;
    QTest::newRow("asked, and no") << false;
}

void TstDefaults::defaultsForAWindow()
{
    QFETCH(bool, yes);
    const QString form = u"frmWarToolSettings"_s;
    const QStringList fields = profileFieldsOf(*m_store, form);
    QVERIFY(fields.size() >= 2);
    m_store->setOn(u"frmWarToolSettings.CheckPlayerPriority", true);
    m_store->setText(u"frmWarToolSettings.txtPriorityPlayer_UID", u"12345"_s);
    // Another window's setting is no part of it.
    m_store->setOn(u"frmSettings.CheckEscape", true);

    SettingsWindow* w = show(form);
    // The answer is queued before the click: mouseClick returns after the button's handler has
    // run, question included.
    m_prompter->answers << (yes ? MsgAnswer::Yes : MsgAnswer::No);
    QTest::mouseClick(w->findChild<QPushButton*>(u"cmd_defaults"_s), Qt::LeftButton);
    QCOMPARE(m_prompter->shown.size(), 1);
    const QStringList lines = m_prompter->shown.first().text.split(u'\n');
    QCOMPARE(lines.first(), u"Set these settings to their defaults?"_s);
    QCOMPARE(lines.size(), 4); // the question, a blank line, one line per change
    // Nothing follows the arrow because the default of this field is empty text.
    QVERIFY(lines[3].endsWith(u": 12345 \u2192 "_s));
    QCOMPARE(m_prompter->shown.first().title, u"Defaults"_s);
    // After Yes the box is off and the text empty; after No both keep what was set above, so one
    // pair of checks serves both data rows.
    QCOMPARE(m_store->isOn(u"frmWarToolSettings.CheckPlayerPriority"), !yes);
    QCOMPARE(m_store->text(u"frmWarToolSettings.txtPriorityPlayer_UID").isEmpty(), yes);
    QVERIFY(m_store->isOn(u"frmSettings.CheckEscape"));
    if (yes) {
        for (const QString& field : fields)
            QVERIFY2(!differs(field), qPrintable(field));
        // Nothing left to set: said, not asked.
        QTest::mouseClick(w->findChild<QPushButton*>(u"cmd_defaults"_s), Qt::LeftButton);
        QCOMPARE(m_prompter->shown.last().text, u"These settings are at their defaults."_s);
    }
}

void TstDefaults::defaultsForASectionOfTheGeneralSettings()
{
    auto* w = static_cast<GeneralSettingsWindow*>(show(u"frmSettings"_s));
    const QStringList ship = profileFieldsOf(*m_store, u"frmSettings"_s, u"fShip"_s);
    const QStringList general = profileFieldsOf(*m_store, u"frmSettings"_s, u"fGeneral"_s);
    QVERIFY(!ship.isEmpty() && !general.isEmpty());
    moveAway(*m_store, ship.first());
    moveAway(*m_store, general.first());
    // Without this, a moveAway that changed nothing would let the later check on the ship section
    // pass for no reason.
    QVERIFY(differs(ship.first()) && differs(general.first()));

    // The button acts on the section in view, so the section is chosen before the click.
    w->showSection(u"fShip"_s);
    m_prompter->answers << MsgAnswer::Yes;
    QTest::mouseClick(w->findChild<QPushButton*>(u"cmd_defaults"_s), Qt::LeftButton);
    QCOMPARE(m_prompter->shown.size(), 1);
    QVERIFY(!differs(ship.first()));
    // The section not in view keeps its change.
    QVERIFY(differs(general.first()));
}

void TstDefaults::highlightMarksExactlyTheChangedControls()
{
    auto* general = static_cast<GeneralSettingsWindow*>(show(u"frmSettings"_s));
    auto* highlight = general->findChild<QCheckBox*>(u"chkHighlightChanged"_s);
    QVERIFY(!highlight->isChecked());
    QVERIFY(general->markedControls().isEmpty());
    highlight->click();
    QVERIFY(m_windows->highlightChanged());
    // Kept in the program settings, apart from the section "settings".
    QVERIFY(readTextFile(m_dir->filePath(u"Rorodivar.ini"_s))
                .contains(u"[View]\r\nHighlightChanged=1"));
    // A second SettingsWindows made from the same environment also reports the highlight as on, so
    // the choice does not live just in the first object.
    QVERIFY(SettingsWindows(m_windows->env()).highlightChanged());

    for (const FormDef& form : m_store->forms()) {
        if (!m_windows->knows(form.name))
            continue;
        SettingsWindow* w = m_windows->window(form.name);
        const QStringList fields = profileFieldsOf(*m_store, form.name);
        const QMultiHash<QString, QWidget*> widgets = w->binder().valueWidgets();
        QString moved;
        for (const QString& field : fields) {
            // The first setting that has a widget and is not an option is the one to move. A form
            // that offers none is passed over below.
            if (widgets.contains(field) && m_store->def(field)->kind != FieldKind::Option) {
                moved = field;
                break;
            }
        }
        if (moved.isEmpty())
            continue;
        QVERIFY2(w->markedControls().isEmpty(), qPrintable(form.name));
        // A rule may move further settings along with this one. Restoring the whole snapshot
        // undoes those too, so the next form starts from the template again.
        const SettingsStore::Snapshot before = m_store->snapshot();
        moveAway(*m_store, moved);
        QVERIFY2(differs(moved), qPrintable(moved));
        // Exactly the controls of the settings that now differ: the one moved, and
        // any a rule moved with it.
        QSet<QWidget*> expected;
        for (auto it = widgets.cbegin(); it != widgets.cend(); ++it)
            if (fields.contains(it.key()) && differs(it.key()))
                expected.insert(it.value());
        // Rules out an empty expected set, which would match a window that marks nothing.
        QVERIFY2(expected.contains(widgets.value(moved)), qPrintable(moved));
        const QList<QWidget*> marked = w->markedControls();
        QCOMPARE(QSet<QWidget*>(marked.cbegin(), marked.cend()), expected);
        m_store->restore(before);
        QVERIFY2(w->markedControls().isEmpty(), qPrintable(form.name));
    }

    highlight->click();
    QVERIFY(!m_windows->highlightChanged());
    moveAway(*m_store, u"frmSettings.CheckEscape"_s);
    QVERIFY(general->markedControls().isEmpty());
}

// QTEST_MAIN sets up the application object that widgets need. The .moc include brings in the
// meta-object code for the Q_OBJECT class, which is needed here because the class is defined in a
// source file.
QTEST_MAIN(TstDefaults)
#include "tst_defaults.moc"

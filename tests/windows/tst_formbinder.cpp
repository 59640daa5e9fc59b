// The binder against a small form with one field of every kind.
#include "l10n/translations.h"
#include "settings/settingsstore.h"
#include "windows/formbinder.h"
#include "windows/percentbar.h"
#include "windows/storelistmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

FormRegistry testForms()
{
    using namespace def;
    FormRegistry r;
    // Two fields are here for the edge cases: Unshown gets no widget in init, and Frame is a plain
    // value that switches a widget on and off. OptA and OptB share the group "g", with OptA
    // selected at the start.
    r.forms << FormDef{
        "frmT",
        "T",
        {check("Chk", "Caption"), option("OptA", "A", "g", true), option("OptB", "B", "g"),
         text("Txt", "x"), combo("Cbo", "b", {"a", "b", "c"}), checkList("Cl", {"r1", "r2"}),
         list("Lst", {"one", "two", "three", "four"}), percent("Bar", "LabelBar", "30%"),
         label("Lbl", "Hello", "a tip"), value("Frame", "0"), text("Unshown", ""),
         combo("Pick", "", {}), words(combo("Wrd", "Base", {"Base", "Portal"}))}};
    // The rule ties two fields together: a change of Chk writes "on" or "off" to Txt. The tests
    // use it to see that a rule's write also reaches the widgets.
    r.rules << [](SettingsStore& s) {
        s.addRule("frmT.Chk", [](SettingsStore& st) {
            st.setText(u"frmT.Txt",
                       st.isOn(u"frmT.Chk") ? QStringLiteral("on") : QStringLiteral("off"));
        });
    };
    return r;
}

// The object name is what ties a widget to its field: "Chk" stands for frmT.Chk. The parent owns
// the widget, so deleting the root deletes it too.
template <typename W> W* make(QWidget* root, const char* name)
{
    auto* w = new W;
    w->setParent(root);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

// Each test and each data row gets a store, a root widget and a binder of its own, so edits made
// in one do not carry over.
class TstFormBinder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void storeShowsInWidgets();
    void userEditsReachStoreAndRunRules();
    void storeWritesDoNotEcho();
    void listEditsKeepSelection();
    void selectionBothWays();
    void warningsNameWhatIsMissing();
    void emptyComboShowsNothing_data();
    void emptyComboShowsNothing();
    void storedZeroIsNoChoice();
    void wordListsShowTheLanguageAndStoreEnglish();

private:
    SettingsStore* m_store = nullptr;
    QWidget* m_root = nullptr;
    FormBinder* m_binder = nullptr;
};

void TstFormBinder::init()
{
    m_store = new SettingsStore(testForms());
    m_root = new QWidget;
    make<QCheckBox>(m_root, "Chk");
    make<QRadioButton>(m_root, "OptA");
    make<QRadioButton>(m_root, "OptB");
    make<QLineEdit>(m_root, "Txt");
    auto* combo = make<QComboBox>(m_root, "Cbo");
    // Cbo can be typed into, while Pick and Wrd offer their list and nothing else. The tests on
    // empty and unlisted values depend on this difference.
    combo->setEditable(true);
    make<QListView>(m_root, "Cl");
    make<QListView>(m_root, "Lst")->setSelectionMode(QAbstractItemView::ExtendedSelection);
    make<PercentBar>(m_root, "Bar");
    make<QLabel>(m_root, "Lbl");
    // No field of the form has this name, so the binder has to report it as unknown.
    make<QLineEdit>(m_root, "Stray");
    make<QComboBox>(m_root, "Pick");
    make<QComboBox>(m_root, "Wrd");
    // The widgets are made before the binder, which looks for them by name under the root. Frame
    // comes after bind() and is tied by hand, because its field sets whether the widget is enabled
    // and not what it shows.
    m_binder = new FormBinder(*m_store, "frmT", m_root);
    m_binder->bind();
    m_binder->bindEnabled(make<QWidget>(m_root, "Frame"), "Frame");
}

void TstFormBinder::cleanup()
{
    // The widgets go before the store whose values they show.
    delete m_root;
    delete m_store;
}

void TstFormBinder::storeShowsInWidgets()
{
    auto* check = m_root->findChild<QCheckBox*>("Chk");
    QCOMPARE(check->text(), QStringLiteral("Caption"));
    // State 2 is the partly checked one in the store, whereas Qt numbers PartiallyChecked 1 and
    // Checked 2. The binder therefore has to translate the number; a plain cast would show a full
    // check mark.
    m_store->setState(u"frmT.Chk", 2);
    QCOMPARE(check->checkState(), Qt::PartiallyChecked);
    m_store->setState(u"frmT.OptB", 1);
    QVERIFY(m_root->findChild<QRadioButton*>("OptB")->isChecked());
    QVERIFY(!m_root->findChild<QRadioButton*>("OptA")->isChecked());
    // "typed" is not among a, b and c; an editable box shows it all the same.
    m_store->setText(u"frmT.Cbo", "typed");
    QCOMPARE(m_root->findChild<QComboBox*>("Cbo")->currentText(), QStringLiteral("typed"));
    m_store->setItems(u"frmT.Cbo", {"x", "y"});
    QCOMPARE(m_root->findChild<QComboBox*>("Cbo")->count(), 2);
    // In a check list a selected row shows as a check mark from the model, not as a selection in
    // the view.
    m_store->setRowSelected(u"frmT.Cl", 1, true);
    auto* cl = m_root->findChild<QListView*>("Cl");
    QCOMPARE(cl->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    m_store->setText(u"frmT.Bar", "95%");
    QCOMPARE(m_root->findChild<PercentBar*>("Bar")->value(), QStringLiteral("95%"));
    auto* label = m_root->findChild<QLabel*>("Lbl");
    QCOMPARE(label->text(), QStringLiteral("Hello"));
    QCOMPARE(label->toolTip(), QStringLiteral("a tip"));
    auto* frame = m_root->findChild<QWidget*>("Frame");
    // The field starts as "0", which leaves the frame disabled; "1" enables it.
    QVERIFY(!frame->isEnabled());
    m_store->setText(u"frmT.Frame", "1");
    QVERIFY(frame->isEnabled());
}

void TstFormBinder::userEditsReachStoreAndRunRules()
{
    m_root->show();
    auto* check = m_root->findChild<QCheckBox*>("Chk");
    check->click();
    QCOMPARE(m_store->state(u"frmT.Chk"), 1);
    QCOMPARE(m_store->text(u"frmT.Txt"), QStringLiteral("on")); // the rule ran
    // The rule wrote to the store alone, so this shows that its result came back to the edit line.
    QCOMPARE(m_root->findChild<QLineEdit*>("Txt")->text(), QStringLiteral("on"));

    auto* edit = m_root->findChild<QLineEdit*>("Txt");
    // Cleared first, since the rule left "on" there and typing would otherwise add to it.
    edit->clear();
    QTest::keyClicks(edit, "abc");
    QCOMPARE(m_store->text(u"frmT.Txt"), QStringLiteral("abc"));

    // Clicking the selected option keeps it selected; the other takes the group.
    auto* a = m_root->findChild<QRadioButton*>("OptA");
    // OptA is already on from the start, so this click must not switch it off.
    a->click();
    QVERIFY(a->isChecked());
    m_root->findChild<QRadioButton*>("OptB")->click();
    QCOMPARE(m_store->state(u"frmT.OptA"), 0);
    QVERIFY(!a->isChecked());

    auto* combo = m_root->findChild<QComboBox*>("Cbo");
    // Qt sends activated when the user picks an item, so emitting it stands in for the pick. Index
    // 2 is "c", and the "z" typed next is added to it, giving "cz".
    Q_EMIT combo->activated(2);
    QCOMPARE(m_store->text(u"frmT.Cbo"), QStringLiteral("c"));
    QTest::keyClicks(combo->lineEdit(), "z");
    QCOMPARE(m_store->text(u"frmT.Cbo"), QStringLiteral("cz"));

    auto* cl = m_root->findChild<QListView*>("Cl");
    // A view passes a click on a row's check box to the model in this way, so no mouse position is
    // needed.
    cl->model()->setData(cl->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    QVERIFY(m_store->rowSelected(u"frmT.Cl", 0));

    // The spy starts here, so the edits above are not counted. The click also makes the rule
    // rewrite Txt, yet edited comes once: it reports what the user changed, by the field name
    // without the form.
    QSignalSpy edited(m_binder, &FormBinder::edited);
    check->click();
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("Chk"));
}

// When the binder updates a widget, the widget's own signals must not write the value back. An
// echo would show up here as an extra entry in the list of changes.
void TstFormBinder::storeWritesDoNotEcho()
{
    QSignalSpy changes(m_store, &SettingsStore::changed);
    m_store->setText(u"frmT.Txt", "from store");
    m_store->setText(u"frmT.Cbo", "a");
    m_store->setState(u"frmT.Chk", 1); // its rule sets Txt once more
    m_store->setRowSelected(u"frmT.Lst", 2, true);
    QStringList fields;
    for (const auto& c : changes)
        fields << c.at(0).toString();
    // Four writes give five entries, the extra one being the rule's. Chk stands before the second
    // Txt, so the change is announced before the rule's write.
    QCOMPARE(fields, QStringList({"frmT.Txt", "frmT.Cbo", "frmT.Chk", "frmT.Txt", "frmT.Lst"}));
}

void TstFormBinder::listEditsKeepSelection()
{
    auto* view = m_root->findChild<QListView*>("Lst");
    auto* model = view->model();
    // A model reset would make the view drop its selection, so list edits have to arrive as row
    // removals and data changes instead.
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    m_store->setRowSelected(u"frmT.Lst", 3, true);
    // Removing "two" at row 1 moves the selected "four" from row 3 to row 2, and the selection has
    // to move with it.
    m_store->editList(u"frmT.Lst", [](ListModel& rows) { rows.remove(1); });
    QCOMPARE(reset.count(), 0);
    QCOMPARE(removed.count(), 1);
    // rowsRemoved carries the parent, the first row and the last row, so argument 1 is the first
    // row removed.
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(view->selectionModel()->isRowSelected(2, {}));
    m_store->editList(u"frmT.Lst", [](ListModel& rows) { rows.setRow(0, "ONE"); });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("ONE"));
    QVERIFY(view->selectionModel()->isRowSelected(2, {}));
}

void TstFormBinder::selectionBothWays()
{
    auto* view = m_root->findChild<QListView*>("Lst");
    // Selecting through the selection model is what a click in the view comes down to; the last
    // two lines go the other way, from store to view.
    view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Select);
    QVERIFY(m_store->rowSelected(u"frmT.Lst", 1));
    view->selectionModel()->select(view->model()->index(1, 0), QItemSelectionModel::Deselect);
    QVERIFY(!m_store->rowSelected(u"frmT.Lst", 1));
    m_store->setRowSelected(u"frmT.Lst", 0, true);
    QVERIFY(view->selectionModel()->isRowSelected(0, {}));
}

void TstFormBinder::emptyComboShowsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("list only") << "Pick";
    QTest::newRow("editable") << "Cbo";
}

void TstFormBinder::emptyComboShowsNothing()
{
    // A profile box after Delete: the value is emptied while the list is refilled.
    QFETCH(QString, name);
    const QString field = u"frmT."_s + name;
    auto* combo = m_root->findChild<QComboBox*>(name);
    // Reads what the user sees: the current item if there is one, else the edit line, or the
    // placeholder for a box without one.
    const auto shown = [combo] {
        return combo->currentIndex() >= 0 ? combo->currentText()
               : combo->isEditable()      ? combo->currentText()
                                          : combo->placeholderText();
    };
    m_store->setItems(field, {"a.json", "b.json"});
    m_store->setText(field, "b.json");
    QCOMPARE(shown(), u"b.json"_s);
    // For a moment the store still holds b.json although the list has lost it. Emptying the text
    // must then clear the box and not leave the old name or fall to a.json.
    m_store->setItems(field, {"a.json"});
    m_store->setText(field, QString());
    QCOMPARE(shown(), QString());
    QCOMPARE(combo->currentIndex(), -1);
    m_store->setItems(field, {"a.json", "c.json"});
    QCOMPARE(shown(), QString());
    QCOMPARE(combo->currentIndex(), -1);
    // QComboBox by itself makes the first item current when items are put into an empty box, so
    // this refill is the case most likely to show a.json without a choice.
    m_store->setItems(field, {});
    m_store->setItems(field, {"a.json"});
    QCOMPARE(shown(), QString());
    QCOMPARE(combo->currentIndex(), -1);
}

void TstFormBinder::storedZeroIsNoChoice()
{
    // An absent key reads as "0": a list without it shows nothing, not a grey "0",
    // and the value stays until the user picks one.
    auto* combo = m_root->findChild<QComboBox*>("Pick");
    m_store->setItems(u"frmT.Pick", {"Standard", "Drill"});
    m_store->setText(u"frmT.Pick", "0");
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->placeholderText(), QString());
    QCOMPARE(m_store->text(u"frmT.Pick"), u"0"_s);
    // An edit line too: an empty line, the value kept.
    auto* typed = m_root->findChild<QComboBox*>("Cbo");
    // The same value in a box with an edit line; the blank line must not be taken for an edit, or
    // the stored "0" would be lost.
    m_store->setText(u"frmT.Cbo", "0");
    QCOMPARE(typed->currentText(), QString());
    QCOMPARE(m_store->text(u"frmT.Cbo"), u"0"_s);
    // Any other value the list lacks still shows, as before.
    m_store->setText(u"frmT.Pick", "Gone");
    QCOMPARE(combo->placeholderText(), u"Gone"_s);
    // A list that holds "0" offers it as a choice.
    m_store->setItems(u"frmT.Pick", {"0", "1"});
    m_store->setText(u"frmT.Pick", "0");
    QCOMPARE(combo->currentText(), u"0"_s);
    QCOMPARE(combo->currentIndex(), 0);
}

void TstFormBinder::wordListsShowTheLanguageAndStoreEnglish()
{
    // The translation is shared by the whole program, so it is set before the items are filled in
    // and put back at the end for the tests that follow.
    setCurrentTranslation(Translation::fromText(u"<Base>Basis</Base><Portal>Tor</Portal>"));
    auto* combo = m_root->findChild<QComboBox*>("Wrd");
    m_store->setItems(u"frmT.Wrd", {"Portal", "Base"});
    QCOMPARE(combo->itemText(0), u"Tor"_s);
    m_store->setText(u"frmT.Wrd", "Base");
    QCOMPARE(combo->currentText(), u"Basis"_s);
    // What the user picks is stored in English.
    combo->setCurrentIndex(0);
    // setCurrentIndex alone does not send activated, so the signal is emitted by hand. Row 0 shows
    // "Tor", and what reaches the store is "Portal".
    Q_EMIT combo->activated(0);
    QCOMPARE(m_store->text(u"frmT.Wrd"), u"Portal"_s);
    setCurrentTranslation(Translation());
}

void TstFormBinder::warningsNameWhatIsMissing()
{
    // The two lists look in opposite directions: widgets without a field, and fields without a
    // widget. Frame is in neither, because bindEnabled counts as binding it.
    QCOMPARE(m_binder->unknownWidgets(), QStringList{"Stray"});
    QCOMPARE(m_binder->unboundFields(), QStringList{"Unshown"});
}

QTEST_MAIN(TstFormBinder)
#include "tst_formbinder.moc"

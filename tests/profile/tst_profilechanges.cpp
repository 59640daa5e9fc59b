// The change list between a selected profile's file and the settings now, on
// real files: each edit gives its entries, each entry reverts, and the names
// follow the language in use.
#include "l10n/translations.h"
#include "profile/changes.h"
#include "profile/profilebox.h"
#include "settings/search.h"
#include "testregistry.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace velto;
using namespace velto::test;
using namespace Qt::StringLiterals;

namespace {

// The field in the store that holds the rows; the profile keeps them as the TIMED_KEYS section,
// and entries are named after that section.
const QString kTimedKeys = u"frmSettings.ListTimedKeys"_s;
// The three texts differ, so an entry shows which row it means. Entries count rows from 0: Press:2
// is row 1.
const QStringList kRows{u"Press:1 Every:5 Seconds*"_s, u"Press:2 Every:9 Seconds*"_s,
                        u"Press:3 Every:7 Seconds*"_s};

// A profile saved on disk and selected again, with the bytes it then had. rig is declared before
// box, so box is destroyed first, while the context and prompter it was given still exist.
struct Box {
    Box() : rig(registryNamed(u"forms"_s))
    {
        box = std::make_unique<ProfileBox>(rig.context, rig.prompter, ProfileBoxHooks{});
        writeTextFile(rig.profile(u"blank_Profile.json"_s), u"[settings]");
        setRows(kRows);
        rig.save(u"farm.json"_s);
        // Emptied after the save, so the rows present after selectProfile came from the file and
        // not from the setup above.
        rig.store.resetToInitial();
        rig.sections.clear();
        box->selectProfile(u"farm.json"_s);
        // As the box saves it, so a save with nothing changed writes the same bytes.
        box->saveProfile();
        fileBytes = readFileBytes(u"farm.json"_s);
    }
    // A file that cannot be opened gives an empty array, the same result as an empty file.
    QByteArray readFileBytes(const QString& name) const
    {
        QFile f(rig.profile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // As the timed keys' window hands its list to the profile.
    void setRows(const QStringList& rows)
    {
        // The list goes into the store first, because storeListBody builds the section's body from
        // the store. Both have to be renewed for the box to see the new rows.
        ListModel list;
        list.setRows(rows);
        rig.store.setList(kTimedKeys, list);
        storeListBody(rig.sections, rig.store, u"TIMED_KEYS", kTimedKeys);
    }

    ProfileRig rig;
    std::unique_ptr<ProfileBox> box;
    QByteArray fileBytes;
};

// Only the side that exists is printed: an added row has no text in the file, and a removed one
// has none now. The number of an added row counts in the present list, that of a removed row in
// the file's.
QString describe(const ProfileChange& c)
{
    switch (c.kind) {
    case ProfileChange::Kind::Setting:
        return c.key + u": "_s + c.fileShown + u" -> "_s + c.nowShown;
    case ProfileChange::Kind::RowAdded:
        return c.key + u" added "_s + QString::number(c.row) + u": "_s + c.nowShown;
    case ProfileChange::Kind::RowRemoved:
        return c.key + u" removed "_s + QString::number(c.row) + u": "_s + c.fileShown;
    case ProfileChange::Kind::RowChanged:
        return c.key + u" changed "_s + QString::number(c.row) + u": "_s + c.fileShown + u" -> "_s +
               c.nowShown;
    }
    return {};
}

// Keeps the order of the entries, so comparing the lists checks the order too.
QStringList describeAll(const QList<ProfileChange>& changes)
{
    QStringList out;
    for (const ProfileChange& c : changes)
        out << describe(c);
    return out;
}

} // namespace

class TstProfileChanges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void editsGiveTheirEntries_data();
    void editsGiveTheirEntries();
    void revertAllLoadsTheFileAgain();
    void namedAsTheSearchNamesThem_data();
    void namedAsTheSearchNamesThem();
};

void TstProfileChanges::editsGiveTheirEntries_data()
{
    QTest::addColumn<QStringList>("edits"); // "field=value", in order
    QTest::addColumn<QStringList>("rows");  // the timed keys afterwards
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("check box") << QStringList{u"frmSettings.CheckEscape=1"_s} << kRows
                               << QStringList{u"flee_when_low_hp: off -> on"_s};
    // One edit, two entries: selecting one option of the group switches the other off.
    QTest::newRow("option group") << QStringList{u"frmWarToolSettings.OptionAT_Npc=1"_s} << kRows
                                  << QStringList{u"wartool_ATShips: on -> off"_s,
                                                 u"wartool_ATNpc: off -> on"_s};
    QTest::newRow("combo") << QStringList{u"frmSettings.ComboReviveMode=Spot"_s} << kRows
                           << QStringList{u"ReviveMode: Portal -> Spot"_s};
    QTest::newRow("text") << QStringList{u"frmSettings.TextWaitDead=7"_s} << kRows
                          << QStringList{u"WaitDead: 0 -> 7"_s};
    QTest::newRow("percent bar") << QStringList{u"frmSettings.ImageHp=45%"_s} << kRows
                                 << QStringList{u"HPLimit: 30% -> 45%"_s};
    QTest::newRow("row added") << QStringList{}
                               << kRows + QStringList{u"Press:4 Every:1 Seconds*"_s}
                               << QStringList{u"TIMED_KEYS added 3: Press:4 Every:1 Seconds*"_s};
    QTest::newRow("row removed") << QStringList{} << QStringList{kRows[0], kRows[2]}
                                 << QStringList{
                                        u"TIMED_KEYS removed 1: Press:2 Every:9 Seconds*"_s};
    // A row replaced in its place is one change, not a removal and an addition.
    QTest::newRow("row changed")
        << QStringList{} << QStringList{kRows[0], u"Press:2 Every:10 Seconds*"_s, kRows[2]}
        << QStringList{
               u"TIMED_KEYS changed 1: Press:2 Every:9 Seconds* -> Press:2 Every:10 Seconds*"_s};
    // Rows 1 and 2 of the file move up to 0 and 1 and give no entry. Comparing position by
    // position would report three changed rows instead.
    QTest::newRow("first row removed, one added at the end")
        << QStringList{} << QStringList{kRows[1], kRows[2], u"Press:5 Every:2 Seconds*"_s}
        << QStringList{u"TIMED_KEYS removed 0: Press:1 Every:5 Seconds*"_s,
                       u"TIMED_KEYS added 2: Press:5 Every:2 Seconds*"_s};
    // The values now are compared with the file, not the edits made, so a field set to 1 and back
    // to 0 gives nothing.
    QTest::newRow("undone") << QStringList{u"frmSettings.CheckEscape=1"_s,
                                           u"frmSettings.TextWaitDead=7"_s,
                                           u"frmSettings.CheckEscape=0"_s,
                                           u"frmSettings.TextWaitDead=0"_s}
                            << kRows << QStringList{};
    // editsGiveTheirEntries looks for this very tag to add a fourth row first; the rows column
    // then takes it away. Renaming it here alone would leave nothing undone.
    QTest::newRow("row added and taken away again") << QStringList{} << kRows << QStringList{};
}

void TstProfileChanges::editsGiveTheirEntries()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    Box b;
    // A profile just selected has to be without entries, or the ones found below could not be put
    // down to the edits.
    QVERIFY(b.box->changes().isEmpty());
    if (QTest::currentDataTag() == QByteArray("row added and taken away again"))
        b.setRows(kRows + QStringList{u"Press:4 Every:1 Seconds*"_s});
    setFieldValues(b.rig.store, edits);
    b.setRows(rows);
    QCOMPARE(describeAll(b.box->changes()), expected);
    QCOMPARE(b.box->selectedProfileChanged(), !expected.isEmpty());

    // Each entry goes back to the file's value: then nothing differs, and the
    // store would write the file as it is.
    for (int left = int(expected.size()); left > 0; --left) {
        // Read again on each pass, since a revert can shift the rows of the entries left. There is
        // one pass per expected entry and each needs a list that is not empty, so reverting one
        // entry must not take another with it.
        const QList<ProfileChange> now = b.box->changes();
        QVERIFY(!now.isEmpty());
        QVERIFY(b.box->revertChange(now.last()));
    }
    QCOMPARE(describeAll(b.box->changes()), QStringList());
    QVERIFY(!b.box->selectedProfileChanged());
    // Compares order as well as content: a row put back has to return to its old place.
    QCOMPARE(b.rig.store.list(kTimedKeys).rows(), kRows);
    QVERIFY(b.box->saveProfile());
    QCOMPARE(b.readFileBytes(u"farm.json"_s), b.fileBytes);
}

void TstProfileChanges::revertAllLoadsTheFileAgain()
{
    Box b;
    setFieldValues(b.rig.store, {u"frmSettings.CheckEscape=1"_s, u"frmSettings.TextWaitDead=7"_s});
    b.setRows({kRows[0]});
    // Two fields and two removed rows: with only row 0 left, rows 1 and 2 are missing.
    QCOMPARE(b.box->changes().size(), 4);
    QVERIFY(b.box->revertAll());
    QVERIFY(b.box->changes().isEmpty());
    QCOMPARE(b.rig.store.text(u"frmSettings.TextWaitDead"), u"0"_s);
    QCOMPARE(b.rig.store.list(kTimedKeys).rows(), kRows);
    QCOMPARE(b.readFileBytes(u"farm.json"_s), b.fileBytes);
}

// Only the caption and the tab change with the language here; the form's name and the off and on
// words stay the same in both lines.
void TstProfileChanges::namedAsTheSearchNamesThem_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("line");
    QTest::newRow("English")
        << u"EN"_s << u"Repair when HP% : \u2014 General settings / General: off \u2192 on"_s;
    QTest::newRow("German")
        << u"DE"_s
        << u"Reparieren bei HP% unter: \u2014 General settings / Allgemein: off \u2192 on"_s;
}

void TstProfileChanges::namedAsTheSearchNamesThem()
{
    QFETCH(QString, language);
    QFETCH(QString, line);
    Box b;
    const QString langFolder = b.rig.context.dataFolder + u"/lang"_s;
    // QFile::copy does not create folders, so the target has to exist before the language file is
    // copied into the rig's data folder.
    QDir().mkpath(langFolder);
    const QString name = language + u"_translation.xml"_s;
    QVERIFY(QFile::copy(QStringLiteral(VELTO_LANG_DIR "/") + name, langFolder + u'/' + name));
    const Translation translation = Translation::load(b.rig.context.dataFolder, language);
    QVERIFY(!translation.isEmpty());
    FormRegistry forms;
    forms.forms = b.rig.store.forms();
    // Built from the forms of the same store the changes come from, with the captions of the
    // loaded language.
    const SettingsIndex index = SettingsIndex::build(forms, textsByControl(translation));

    b.rig.store.setOn(u"frmSettings.CheckEscape", true);
    QList<ProfileChange> changes = b.box->changes();
    nameChanges(changes, index, b.rig.store);
    // Checked before first() is called, which must not be used on an empty list.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changeLine(changes.first()), line);
}

QTEST_MAIN(TstProfileChanges)
#include "tst_profilechanges.moc"

// The profile box with real files in a temporary profiles folder.
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "support/filesizelimit.h"
#include "testregistry.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace velto::test;
using namespace Qt::StringLiterals;

namespace {

QByteArray bytesOf(const QString& path)
{
    // Reads without any text conversion, so line ends and single bytes such as the e9 in
    // kOddProfile can be compared. A file that is missing or unreadable looks the same as an empty
    // one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A profile as another tool or an older version may have left it: no CR LF at
// the end, a Windows-1252 letter, a key the tool does not know.
const QByteArray kOddProfile = "[settings]\r\nMainMap=2-1\r\nNote=caf\xe9\r\nUnknownKey=7";

// A profile box on a ProfileRig, with its hooks tied to plain members: messages and logged collect
// what the box reports, now is its clock, and programSettingsOk is what a write of the program
// settings returns. The hooks capture this, so a Box must not be copied or moved.
struct Box {
    Box() : rig(registryNamed(QStringLiteral("forms")))
    {
        ProfileBoxHooks hooks;
        hooks.showMessage = [this](const QString& text, MessageKind) { messages << text; };
        // Reads the member at each call, so a test can make the write fail after the box has been
        // built.
        hooks.writeProgramSettings = [this] { return programSettingsOk; };
        hooks.log = [this](const QString& line) { logged << line; };
        // A second apart each time, so the versions' order is their names' order.
        hooks.now = [this] { return now = now.addSecs(1); };
        // The box works on the rig's context, so rig is declared before box and is destroyed after
        // it.
        box = std::make_unique<ProfileBox>(rig.context, rig.prompter, hooks);
        // The three files are the working profile, the template and an ordinary profile. All say
        // MainMap=2-1, so a test that must tell them apart first rewrites one or changes the
        // store.
        for (const char* name : {"autolock.json", "blank_Profile.json", "farm.json"})
            writeTextFile(rig.profile(QString::fromLatin1(name)), u"[settings]\r\nMainMap=2-1");
    }
    // This is the combo's text in the store. The box also has its own idea of the profile in use,
    // selectedProfile(), and several tests check that the two agree.
    QString selected() const { return rig.store.text(u"frmSettings.ComboProfileList"); }
    // What the box's binder does with a click on an entry, before the box acts on it.
    void show(const QString& name) { rig.store.setText(u"frmSettings.ComboProfileList", name); }
    void select(const QString& name)
    {
        show(name);
        box->selectProfile(name);
        // Clears the report of the load, so a test that compares messages sees just those of the
        // step under test. What the prompter has recorded stays.
        messages.clear();
    }

    // The bytes of every version of a profile, newest first.
    QList<QByteArray> kept(const QString& name) const
    {
        QList<QByteArray> out;
        for (const ProfileVersion& v : box->versions(name))
            out << bytesOf(v.path);
        return out;
    }

    ProfileRig rig;
    std::unique_ptr<ProfileBox> box;
    QStringList messages;
    QStringList logged;
    // The clock steps before it answers. The first stamp is therefore 10:00:01.005, which gives a
    // version the name 20270105-100001-005.json.
    QDateTime now{QDate(2027, 1, 5), QTime(10, 0, 0, 5)};
    bool programSettingsOk = true;
};

} // namespace

// Each test that needs a box makes its own, in a fresh temporary folder. No files, messages or
// queued answers carry over from one test to the next.
class TstProfileBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listLeavesTheTemplateOut();
    void selectLoadsBlankThenProfile();
    void selectMissingRefreshes();
    void newProfile();
    void badNamesRefused_data();
    void badNamesRefused();
    void saveFixesShortMap();
    void saveWithoutProfileWarns();
    void saveAsReportsOnlyWrittenFiles();
    void templateNeverDeleted_data();
    void templateNeverDeleted();
    void deleteAsks();
    void markAndQuestionAgreeWithAnOpenList();
    void unchangedSaveCostsNoVersion();
    void onlyTheMeantFileChanges_data();
    void onlyTheMeantFileChanges();
    void failedNewPutsSettingsBack();
    void changesAreMarkedAndSettledAtClose();
    void selectingAnotherAsksFirst();
    void everyReplacedFileIsKept_data();
    void everyReplacedFileIsKept();
    void identicalVersionsKeptOnce();
    void historyBounds_data();
    void historyBounds();
    void restoreIsByteExact();
    void deletedProfileRestored();
    void unwritableHistoryStopsNoSave();
    void differencesBetweenTexts();
    void importRefusesWhatIsNoProfile_data();
    void importRefusesWhatIsNoProfile();
    void importAddsAndAsksBeforeReplacing();
    void exportIsByteExact();
};

void TstProfileBox::listLeavesTheTemplateOut()
{
    Box b;
    writeTextFile(b.rig.profile("kept.json"), u"[settings]");
    // Selected first and removed afterwards, so that the profile in use has no file when the list
    // is built.
    b.select(QStringLiteral("kept.json"));
    QFile::remove(b.rig.profile("kept.json"));
    // Hidden files and links out of the folder are no profiles.
    writeTextFile(b.rig.profile(".hidden.json"), u"[settings]");
    writeTextFile(b.rig.dataFile("outside.json"), u"[settings]");
    // This link leads to the data folder, outside the profiles, and must not be listed. The next
    // one stays inside and is listed under its own name, in.json.
    QFile::link(b.rig.dataFile("outside.json"), b.rig.profile("out.json"));
    QFile::link(b.rig.profile("farm.json"), b.rig.profile("in.json"));
    // A user's file with brackets is a profile, but no task can name it.
    writeTextFile(b.rig.profile("farm[2].json"), u"[settings]");
    b.box->getProfileList();
    const QStringList expected{"autolock.json", "farm.json", "farm[2].json", "in.json"};
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList"), expected);
    // The second list offers names for tasks, so it lacks farm[2].json while the first one has it.
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList2"),
             QStringList({"autolock.json", "farm.json", "in.json"}));
    // Still the profile in use, listed or not.
    QCOMPARE(b.selected(), QStringLiteral("kept.json"));
    // Left out of the task list, but still a profile that can be loaded.
    b.box->selectProfile(QStringLiteral("farm[2].json"));
    QCOMPARE(b.selected(), QStringLiteral("farm[2].json"));
}

void TstProfileBox::selectLoadsBlankThenProfile()
{
    Box b;
    // The template gets another map than farm's 2-1. If it were loaded after the profile, or
    // farm's value were not applied, the store would end at 3-3.
    writeTextFile(b.rig.profile("blank_Profile.json"), u"[settings]\r\nMainMap=3-3");
    b.box->selectProfile(QStringLiteral("farm.json"));
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), QStringLiteral("2-1"));
    QCOMPARE(b.selected(), QStringLiteral("farm.json"));
    // One message for the whole selection: loading the template on the way is not reported.
    QCOMPARE(b.messages, QStringList{"Profile: farm.json loaded!"});
}

void TstProfileBox::selectMissingRefreshes()
{
    Box b;
    b.box->getProfileList();
    // The list was built while the file was there, so the box is asked for an entry that has gone
    // stale. It must report that and build the list anew.
    QFile::remove(b.rig.profile("farm.json"));
    b.box->selectProfile(QStringLiteral("farm.json"));
    QCOMPARE(b.messages, QStringList{"Profile error"});
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList"), QStringList{"autolock.json"});
    // This path leads to a profile that exists. It is refused all the same, because a profile is
    // chosen by a plain name and not by a path.
    b.box->selectProfile(QStringLiteral("../Profiles/autolock.json"));
    QCOMPARE(b.messages.last(), QStringLiteral("Profile error"));
}

void TstProfileBox::newProfile()
{
    Box b;
    b.box->getProfileList();
    b.rig.prompter.inputs << QStringLiteral("mine");
    b.box->addProfile();
    QCOMPARE(b.rig.prompter.shown.at(0).text, QStringLiteral("New Profile Name"));
    QCOMPARE(b.rig.prompter.shown.at(0).title, QStringLiteral("Profile name"));
    // The line breaks on both sides match a whole line, so a longer key that ends in MainMap, or a
    // longer value, would not pass.
    QVERIFY(readTextFile(b.rig.profile("mine.json")).contains(u"\r\nMainMap=2-1\r\n"));
    // A new profile becomes the selected one. saveAsReportsOnlyWrittenFiles checks the opposite
    // for a copy.
    QCOMPARE(b.selected(), QStringLiteral("mine.json"));
    QCOMPARE(b.rig.engine.sent, QStringList{"UPDATE_SETTINGS false"});
    QCOMPARE(b.messages, QStringList{"Created mine"});
    // Listed only after the next refresh.
    QVERIFY(!b.rig.store.items(u"frmSettings.ComboProfileList").contains("mine.json"));
}

void TstProfileBox::badNamesRefused_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    // An optional without a value is a closed prompt, which differs from the empty name in the
    // next row. Both must end in the same refusal.
    QTest::newRow("cancelled") << std::optional<QString>();
    QTest::newRow("empty") << std::optional<QString>(QString());
    QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("   "));
    QTest::newRow("slash") << std::optional<QString>(QStringLiteral("../escape"));
    QTest::newRow("backslash") << std::optional<QString>(QStringLiteral("a\\b"));
    QTest::newRow("dots") << std::optional<QString>(QStringLiteral(".."));
    QTest::newRow("template") << std::optional<QString>(QStringLiteral("blank_Profile"));
    // Made, but never listed nor loadable.
    QTest::newRow("leading dot") << std::optional<QString>(QStringLiteral(".hidden"));
    // A name a task row could not hold.
    QTest::newRow("brackets") << std::optional<QString>(QStringLiteral("farm[2]"));
    // Longer than a file name may be.
    QTest::newRow("300 letters") << std::optional<QString>(QString(300, u'n'));
}

void TstProfileBox::badNamesRefused()
{
    QFETCH(std::optional<QString>, answer);
    Box b;
    b.select(QStringLiteral("farm.json"));
    const QString blank = readTextFile(b.rig.profile("blank_Profile.json"));
    // Queued twice, once for the new profile and once for the copy below. Each refuses the name
    // with its own message.
    b.rig.prompter.inputs << answer << answer;
    b.box->addProfile();
    b.box->saveProfileAs();
    QCOMPARE(b.messages, QStringList({"Can't create a new profile", "Error in name!"}));
    QCOMPARE(b.selected(), QStringLiteral("farm.json"));
    QCOMPARE(QDir(b.rig.context.profilesFolder).count(), 5u); // ".", ".." and the three
    // Pasted after the profiles folder, "../escape" would end up here in the data folder.
    QVERIFY(!QFile::exists(b.rig.context.dataFolder + QStringLiteral("/escape.json")));
    QCOMPARE(readTextFile(b.rig.profile("blank_Profile.json")), blank);
    // The engine hears nothing when no profile was made; newProfile expects exactly one command
    // after a success.
    QVERIFY(b.rig.engine.sent.isEmpty());
}

void TstProfileBox::saveFixesShortMap()
{
    Box b;
    b.select(QStringLiteral("farm.json"));
    // A map of a single letter is no full map name. The save completes it, so "x" reaches the file
    // as "x-1".
    b.rig.store.setText(u"frmSettings.CboMainMap", QStringLiteral("x"));
    b.box->saveProfile();
    QVERIFY(readTextFile(b.rig.profile("farm.json")).contains(u"\r\nMainMap=x-1\r\n"));
}

void TstProfileBox::saveWithoutProfileWarns()
{
    Box b;
    // The write of the program settings fails as well, yet the user sees one warning, the one
    // about the missing profile.
    b.programSettingsOk = false;
    const QString before = readTextFile(b.rig.profile("farm.json"));
    b.box->saveProfile();
    QCOMPARE(b.rig.prompter.texts(), QStringList{"Select a profile or create a new one"});
    QCOMPARE(b.rig.prompter.shown.at(0).icon, MsgIcon::Warning);
    QCOMPARE(readTextFile(b.rig.profile("farm.json")), before);
}

void TstProfileBox::saveAsReportsOnlyWrittenFiles()
{
    Box b;
    b.select(QStringLiteral("farm.json"));
    b.rig.prompter.inputs << QStringLiteral("second");
    b.box->saveProfileAs();
    QVERIFY(QFile::exists(b.rig.profile("second.json")));
    QCOMPARE(b.messages, QStringList{"second.json has been saved!"});
    // A copy is listed at once but not selected: later saves still go to farm.json.
    QCOMPARE(b.selected(), QStringLiteral("farm.json"));
    QVERIFY(b.rig.store.items(u"frmSettings.ComboProfileList").contains("second.json"));

    // A folder in the way of the file: the write fails and says so.
    QDir(b.rig.context.profilesFolder).mkdir(QStringLiteral("taken.json"));
    // The name itself is fine, but a folder has it. The message must come from the failed write,
    // as the name rules have nothing against it.
    b.rig.prompter.inputs << QStringLiteral("taken");
    b.box->saveProfileAs();
    QCOMPARE(b.messages.last(), QStringLiteral("Error in name!"));

    // A name that is taken is replaced only when the user says so.
    const QString farm = readTextFile(b.rig.profile("farm.json"));
    // The store now differs from both files, so the map in second.json tells whether it was
    // replaced.
    b.rig.store.setText(u"frmSettings.CboMainMap", QStringLiteral("6-6"));
    b.rig.prompter.inputs << QStringLiteral("second") << QStringLiteral("second");
    // One answer for each of the two attempts: the first leaves the file alone, the second
    // replaces it.
    b.rig.prompter.answers << MsgAnswer::No << MsgAnswer::Yes;
    b.box->saveProfileAs();
    QVERIFY(!readTextFile(b.rig.profile("second.json")).contains(u"MainMap=6-6"));
    b.box->saveProfileAs();
    QVERIFY(readTextFile(b.rig.profile("second.json")).contains(u"MainMap=6-6"));
    QCOMPARE(b.rig.prompter.shown.last().text,
             QStringLiteral("second.json already exists. Replace it?"));
    QCOMPARE(readTextFile(b.rig.profile("farm.json")), farm);
}

void TstProfileBox::templateNeverDeleted_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("exact") << "blank_Profile.json";
    // On a file system that tells case apart no such file exists, and the name is refused
    // nonetheless.
    QTest::newRow("other case") << "BLANK_profile.JSON";
    QTest::newRow("path") << "./blank_Profile.json";
    // The link is a file of its own, but it leads to the template, so the box must look at the
    // target and not just at the name.
    QTest::newRow("link") << "link.json";
    QTest::newRow("empty") << "";
}

void TstProfileBox::templateNeverDeleted()
{
    QFETCH(QString, name);
    Box b;
    QFile::link(b.rig.profile("blank_Profile.json"), b.rig.profile("link.json"));
    b.show(name);
    // This answer must stay unused, as the last check shows. Had the box asked, Yes would have let
    // the deletion go ahead.
    b.rig.prompter.answers << MsgAnswer::Yes;
    b.box->deleteProfile();
    QVERIFY(QFile::exists(b.rig.profile("blank_Profile.json")));
    QCOMPARE(b.messages, QStringList{"Cannot delete this profile"});
    QCOMPARE(b.selected(), QString());
    QVERIFY(b.rig.prompter.shown.isEmpty());
}

void TstProfileBox::deleteAsks()
{
    Box b;
    b.select(QStringLiteral("farm.json"));
    b.rig.prompter.answers << MsgAnswer::No;
    b.box->deleteProfile();
    QVERIFY(QFile::exists(b.rig.profile("farm.json")));
    QCOMPARE(b.rig.prompter.shown.at(0).text, QStringLiteral("Delete profile farm.json ?"));
    QCOMPARE(b.rig.prompter.shown.at(0).title, QStringLiteral("Delete profile"));
    QVERIFY(b.messages.isEmpty());

    // Without this change the last check would prove nothing, since farm and the template hold the
    // same 2-1. From 4-4, only a fresh load of the template leads back to it.
    b.rig.store.setText(u"frmSettings.CboMainMap", QStringLiteral("4-4"));
    b.rig.prompter.answers << MsgAnswer::Yes;
    b.box->deleteProfile();
    QVERIFY(!QFile::exists(b.rig.profile("farm.json")));
    QCOMPARE(b.messages, QStringList{"Profile deleted!"});
    QCOMPARE(b.selected(), QString());
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList"), QStringList{"autolock.json"});
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), QStringLiteral("2-1")); // the blank load
}

namespace {

// Every file of the profiles and templates folders, by name, with its bytes.
QMap<QString, QByteArray> filesOf(const ProfileRig& rig)
{
    QMap<QString, QByteArray> all;
    for (const QString& folder :
         {rig.context.profilesFolder, rig.context.dataFolder + u"/Templates"_s}) {
        // Hidden files count too, so a stray .dot.json would be noticed. Subfolders are not
        // entered, which leaves the History folder out. The map is keyed by the bare name, so the
        // two folders must not hold files of the same name.
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile file(f.filePath());
            file.open(QIODevice::ReadOnly);
            all.insert(f.fileName(), file.readAll());
        }
    }
    return all;
}

} // namespace

void TstProfileBox::markAndQuestionAgreeWithAnOpenList()
{
    // An open list window puts its rows back as a save would: a file whose
    // section is spaced otherwise is no change the user made, before or after
    // another profile is picked.
    Box b;
    ProfileBoxHooks hooks;
    hooks.showMessage = [&b](const QString& text, MessageKind) { b.messages << text; };
    hooks.writeProgramSettings = [] { return true; };
    // Stands in for an open list window: when called, it stores the rows of the list as the
    // section's body. The spacing then differs from the file below, although the rows are the
    // same.
    hooks.keepOpenLists = [&b] {
        storeListBody(b.rig.sections, b.rig.store, u"AUTOLOCKNPC_SETTINGS",
                      u"frmWarToolSettings.list_npc_details");
    };
    int shown = 0;
    hooks.showChanges = [&shown] { ++shown; };
    // Replaces the box that Box made, because this test needs hooks the usual one lacks. It sets
    // no clock and no log.
    b.box = std::make_unique<ProfileBox>(b.rig.context, b.rig.prompter, hooks);
    // The blank lines around the one row are what a save would not write in this way. Comparing
    // plain text would take them for a change.
    const QString spaced =
        u"[settings]\r\nMainMap=2-1\r\n\r\n<AUTOLOCKNPC_SETTINGS>\r\n\r\n[npc:Kristallon]"
        u"\r\n\r\n</AUTOLOCKNPC_SETTINGS>"_s;
    QVERIFY(writeTextFile(b.rig.profile(u"a.json"_s), spaced));
    QVERIFY(writeTextFile(b.rig.profile(u"b.json"_s), spaced));
    b.box->getProfileList();
    b.box->loadStartupProfile(u"a.json"_s);
    b.box->refreshChangedMark();
    QCOMPARE(b.rig.store.text(kProfileChangedField), QString());
    QVERIFY(!b.box->selectedProfileChanged());
    // The open list has stored its rows by now. If that counted as a change, the box would ask
    // before it leaves a.json.
    b.select(u"b.json"_s);
    QCOMPARE(b.rig.prompter.shown.size(), 0); // no question without a mark
    QCOMPARE(b.box->selectedProfile(), u"b.json"_s);
    QVERIFY(!b.box->selectedProfileChanged());
    // A real change: the mark, then the question.
    b.rig.store.setText(u"frmSettings.CboMainMap", u"3-3"_s);
    b.box->refreshChangedMark();
    QCOMPARE(b.rig.store.text(kProfileChangedField), u"*"_s);
    // "Show changes" shows them and decides nothing; then Discard.
    b.rig.prompter.answers << MsgAnswer::Show;
    b.select(u"a.json"_s);
    QCOMPARE(b.rig.prompter.shown.size(), 1);
    // With the showChanges hook set, the question has a Show button. The tests that expect
    // SaveDiscardCancel use a box without that hook.
    QCOMPARE(b.rig.prompter.shown.at(0).buttons, MsgButtons::SaveDiscardShowCancel);
    QCOMPARE(shown, 1);
    // Show ends the pick: the changes were displayed and b.json stays selected, so the user has to
    // pick again.
    QCOMPARE(b.box->selectedProfile(), u"b.json"_s);
    // To this question No means discard, so the change to 3-3 is dropped and a.json is loaded.
    b.rig.prompter.answers << MsgAnswer::No;
    b.select(u"a.json"_s);
    QCOMPARE(b.box->selectedProfile(), u"a.json"_s);
}

void TstProfileBox::unchangedSaveCostsNoVersion()
{
    // A full history: a save that changes nothing keeps every version there is.
    Box b;
    // Three versions at most, with a size bound far above what these small files need, so the
    // count alone decides.
    b.box->setHistoryLimits({3, qint64(1) << 30});
    b.select(u"farm.json"_s);
    // Four saves replace 2-1, 1-1, 2-2 and 3-3 in turn. The first of these falls out, which leaves
    // a history of exactly three.
    for (const char* map : {"1-1", "2-2", "3-3", "4-4"}) {
        b.rig.store.setText(u"frmSettings.CboMainMap", QString::fromLatin1(map));
        QVERIFY(b.box->saveProfile());
    }
    // Compares paths and not contents: a version that was dropped and another that was added would
    // show, even if their bytes were equal.
    const auto paths = [&b] {
        QStringList out;
        for (const ProfileVersion& v : b.box->versions(u"farm.json"_s))
            out << v.path;
        return out;
    };
    const QStringList full = paths();
    QCOMPARE(full.size(), 3);
    // The file already holds 4-4. If its copy went into the history, the oldest of the three
    // versions would be pushed out for nothing.
    QVERIFY(b.box->saveProfile());
    QCOMPARE(paths(), full);
}

void TstProfileBox::onlyTheMeantFileChanges_data()
{
    // What the user does, the profile they then have, and the one file their Save
    // and their editor's change may write.
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("selectedAfter");
    // An empty name means that no file may change at all; Save and the editor's change must then
    // each warn.
    QTest::addColumn<QString>("meant");
    QTest::newRow("entry removed before it is picked") << "pick b, gone"
                                                       << "a.json"
                                                       << "a.json";
    QTest::newRow("entry unreadable") << "pick b, unreadable"
                                      << "a.json"
                                      << "a.json";
    QTest::newRow("name the file system refuses") << "new, too long"
                                                  << "a.json"
                                                  << "a.json";
    QTest::newRow("new over a profile, not replaced") << "new c, no"
                                                      << "a.json"
                                                      << "a.json";
    QTest::newRow("leading dot") << "new .dot"
                                 << "a.json"
                                 << "a.json";
    QTest::newRow("delete then save") << "delete a"
                                      << ""
                                      << "";
    QTest::newRow("no default profile") << "start 0"
                                        << ""
                                        << "";
    QTest::newRow("default profile gone") << "start gone.json"
                                          << ""
                                          << "";
    QTest::newRow("default profile hidden") << "start .a.json"
                                            << ""
                                            << "";
}

void TstProfileBox::onlyTheMeantFileChanges()
{
    QFETCH(QString, step);
    QFETCH(QString, selectedAfter);
    QFETCH(QString, meant);
    Box b;
    QString defaultProfile;
    // The usual box is replaced to learn which profile was selected when the program settings were
    // last written. That name is compared with the meant file at the end.
    b.box = std::make_unique<ProfileBox>(
        b.rig.context, b.rig.prompter,
        ProfileBoxHooks{[&b](const QString& text, MessageKind) { b.messages << text; },
                        [&] {
                            defaultProfile = b.selected();
                            return true;
                        },
                        {}});
    int map = 1;
    // The counter gives each file its own map: a.json 1-1, b.json 2-1, c.json 3-1, autolock.json
    // 4-1 and .a.json 5-1. A wrong load therefore shows in the store.
    for (const char* name : {"a.json", "b.json", "c.json", "autolock.json", ".a.json"})
        writeTextFile(b.rig.profile(QString::fromLatin1(name)),
                      u"[settings]\r\nMainMap=%1-1\r\nPETUsage=1"_s.arg(map++));
    b.box->getProfileList();
    // The word "start" and its blank are six characters, so "start gone.json" passes on
    // "gone.json". Other steps begin with a.json loaded.
    b.box->loadStartupProfile(step.startsWith(u"start ") ? step.mid(6) : u"a.json"_s);
    const QString loadedMap = b.rig.store.text(u"frmSettings.CboMainMap");

    if (step.startsWith(u"pick b")) {
        if (step.endsWith(u"gone"))
            QFile::remove(b.rig.profile("b.json"));
        else
            QFile::setPermissions(b.rig.profile("b.json"), {});
        // Taking the permissions away does not stop a privileged user from reading. The probe
        // finds that out, and the row is skipped instead of failing.
        QFile probe(b.rig.profile("b.json"));
        if (step.endsWith(u"gone") || !probe.open(QIODevice::ReadOnly)) {
            // As with a real click, the combo already shows b.json when the box acts. After the
            // failure it has to be put back to a.json.
            b.show(u"b.json"_s);
            b.box->selectProfile(u"b.json"_s);
            QCOMPARE(b.messages.value(0),
                     step.endsWith(u"gone") ? u"Profile error"_s : u"Error loading this profile"_s);
        } else {
            QSKIP("this user reads every file");
        }
    } else if (step == u"new, too long") {
        b.rig.prompter.inputs << QString(300, u'n');
        b.box->addProfile();
    } else if (step == u"new c, no") {
        b.rig.prompter.inputs << u"c"_s;
        // No refuses to replace c.json, so the new profile is given up and a.json stays selected.
        b.rig.prompter.answers << MsgAnswer::No;
        b.box->addProfile();
    } else if (step == u"new .dot") {
        b.rig.prompter.inputs << u".dot"_s;
        b.box->addProfile();
    } else if (step == u"delete a") {
        b.rig.prompter.answers << MsgAnswer::Yes;
        b.box->deleteProfile();
        QVERIFY(!QFile::exists(b.rig.profile("a.json")));
    }
    QCOMPARE(b.selected(), selectedAfter);
    QCOMPARE(b.box->selectedProfile(), selectedAfter);
    // A new profile that came to nothing must not leave the template's values in the store, where
    // the next save would put them into a.json.
    if (step.startsWith(u"new"))
        QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), loadedMap);

    // Taken after the step and before the saves, so the deletion or removal that belongs to the
    // step is no difference.
    const QMap<QString, QByteArray> before = filesOf(b.rig);
    // Save, then an editor's change.
    b.box->saveProfile();
    b.rig.store.setText(u"frmSettings.CboMainMap", u"9-9"_s);
    b.box->saveProfileAfterEdit();
    const QMap<QString, QByteArray> after = filesOf(b.rig);

    // Names from both sides, so that a file which appeared and one which vanished are looked at
    // too.
    QStringList names = before.keys() + after.keys();
    names.removeDuplicates();
    for (const QString& name : names) {
        if (name == meant || name == u"client_selection.dat")
            continue;
        // value() gives an empty array for a name that is not there, the same as for an empty
        // file. The second comparison tells the two apart.
        QVERIFY2(before.value(name) == after.value(name) &&
                     before.contains(name) == after.contains(name),
                 qPrintable(name));
    }
    // For the row "start 0": the zero stands for no default profile and must not become a file
    // name.
    QVERIFY(!QFile::exists(b.rig.profile("0")));
    if (meant.isEmpty()) {
        // Once for Save, once for the editor's first change.
        QCOMPARE(b.rig.prompter.texts().count(u"Select a profile or create a new one"_s), 2);
    } else {
        QVERIFY(readTextFile(b.rig.profile(meant)).contains(u"\r\nMainMap=9-9\r\n"));
        QCOMPARE(defaultProfile, meant);
    }
}

void TstProfileBox::failedNewPutsSettingsBack()
{
    // The name is fine, but the disk takes only a few bytes: the template's
    // values must not stay under the old name.
    Box b;
    // Three different maps tell the sources apart: 3-3 in the template, 2-1 in farm.json and 5-5
    // unsaved in the store.
    writeTextFile(b.rig.profile("blank_Profile.json"), u"[settings]\r\nMainMap=3-3");
    b.select(u"farm.json"_s);
    b.rig.store.setText(u"frmSettings.CboMainMap", u"5-5"_s);
    const QMap<QString, QByteArray> before = filesOf(b.rig);
    {
        // The limit lives for this block alone, so the comparisons after it read and write without
        // it.
        FileSizeLimit limit(64);
        b.rig.prompter.inputs << u"mine"_s;
        b.box->addProfile();
    }
    QCOMPARE(b.messages, QStringList{"Can't create a new profile"});
    // The name's prompt, the question about farm's unsaved change (kept in the
    // store), then the one report of the failed write.
    QCOMPARE(b.rig.prompter.texts().size(), 3);
    QCOMPARE(b.rig.prompter.shown.at(1).buttons, MsgButtons::SaveDiscardCancel);
    QVERIFY(b.rig.prompter.texts().at(2).startsWith(u"Saving bot settings:"));
    QCOMPARE(b.selected(), u"farm.json"_s);
    // Neither 3-3 nor 2-1: the settings come back as the user had them, with the unsaved change.
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), u"5-5"_s);
    // Also shows that no half-written mine.json is left behind.
    QCOMPARE(filesOf(b.rig), before);
    QVERIFY(b.rig.engine.sent.isEmpty());
}

void TstProfileBox::changesAreMarkedAndSettledAtClose()
{
    Box b;
    b.select(u"farm.json"_s);
    const QString mark = u"frmSettings.LabelProfileChanged"_s;
    QCOMPARE(b.rig.store.text(mark), QString());
    QVERIFY(b.box->settleBeforeClose()); // nothing to ask
    QVERIFY(b.rig.prompter.shown.isEmpty());

    b.rig.store.setText(u"frmSettings.CboMainMap", u"7-7"_s);
    b.box->refreshChangedMark();
    QCOMPARE(b.rig.store.text(mark), u"*"_s);
    const QString saved = readTextFile(b.rig.profile("farm.json"));

    // Cancel makes the first call return false, which holds up the close. No lets the second one
    // go on without writing the file.
    b.rig.prompter.answers << MsgAnswer::Cancel << MsgAnswer::No;
    QVERIFY(!b.box->settleBeforeClose());
    QCOMPARE(b.rig.prompter.shown.at(0).buttons, MsgButtons::SaveDiscardCancel);
    QVERIFY(b.rig.prompter.shown.at(0).text.contains(u"farm.json"));
    QVERIFY(b.box->settleBeforeClose()); // discard
    QCOMPARE(readTextFile(b.rig.profile("farm.json")), saved);

    // Discarding at the close did not reset the store: the change to 7-7 is still there, so a
    // third call asks again and this time saves it.
    b.rig.prompter.answers << MsgAnswer::Yes;
    QVERIFY(b.box->settleBeforeClose());
    QVERIFY(readTextFile(b.rig.profile("farm.json")).contains(u"\r\nMainMap=7-7\r\n"));
    QCOMPARE(b.rig.store.text(mark), QString());

    // Changed back by hand: nothing left to save.
    b.rig.store.setText(u"frmSettings.CboMainMap", u"8-8"_s);
    b.box->refreshChangedMark();
    QCOMPARE(b.rig.store.text(mark), u"*"_s);
    // farm.json holds 7-7 since the save above. The mark has to come from a comparison with the
    // saved profile, not from a note that something was once touched.
    b.rig.store.setText(u"frmSettings.CboMainMap", u"7-7"_s);
    b.box->refreshChangedMark();
    QCOMPARE(b.rig.store.text(mark), QString());

    // With no profile selected the working profile takes the changes at the close.
    b.rig.prompter.answers << MsgAnswer::Yes;
    b.box->deleteProfile();
    // Forgets the questions so far, so that the check below covers the closes alone.
    b.rig.prompter.shown.clear();
    const QString working = readTextFile(b.rig.profile("autolock.json"));
    QVERIFY(b.box->settleBeforeClose()); // the delete's reset is no change
    QCOMPARE(readTextFile(b.rig.profile("autolock.json")), working);
    // The delete left no profile selected. A change made now goes into autolock.json without a
    // question, while farm's change had to be confirmed.
    b.rig.store.setText(u"frmSettings.CboMainMap", u"6-6"_s);
    QVERIFY(b.box->settleBeforeClose());
    QVERIFY(b.rig.prompter.shown.isEmpty());
    QVERIFY(readTextFile(b.rig.profile("autolock.json")).contains(u"\r\nMainMap=6-6\r\n"));
}

void TstProfileBox::selectingAnotherAsksFirst()
{
    Box b;
    b.select(u"farm.json"_s);
    b.rig.store.setText(u"frmSettings.CboMainMap", u"7-7"_s);
    // Cancel: still farm, with its change, and the box says so.
    b.rig.prompter.answers << MsgAnswer::Cancel;
    // The combo changes before the box can ask, as with a real click. On Cancel the box has to set
    // it back to farm.json.
    b.show(u"autolock.json"_s);
    b.box->selectProfile(u"autolock.json"_s);
    QCOMPARE(b.selected(), u"farm.json"_s);
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), u"7-7"_s);
    // Save: farm keeps the change, then autolock is loaded.
    b.rig.prompter.answers << MsgAnswer::Yes;
    b.box->selectProfile(u"autolock.json"_s);
    QVERIFY(readTextFile(b.rig.profile("farm.json")).contains(u"\r\nMainMap=7-7\r\n"));
    QCOMPARE(b.selected(), u"autolock.json"_s);
    // The value from autolock.json itself; the 7-7 just saved to farm.json does not spill over.
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), u"2-1"_s);
    QCOMPARE(b.rig.prompter.shown.size(), 2);
}

void TstProfileBox::everyReplacedFileIsKept_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("profile");
    QTest::newRow("save") << "save"
                          << "farm.json";
    QTest::newRow("editor's save") << "edit"
                                   << "farm.json";
    QTest::newRow("save as onto a profile") << "save as"
                                            << "farm.json";
    QTest::newRow("working profile at a close") << "working"
                                                << "autolock.json";
    QTest::newRow("new over a profile") << "new"
                                        << "farm.json";
    QTest::newRow("delete") << "delete"
                            << "farm.json";
}

void TstProfileBox::everyReplacedFileIsKept()
{
    QFETCH(QString, step);
    QFETCH(QString, profile);
    Box b;
    writeFileBytes(b.rig.profile(profile), kOddProfile);
    // Save as must hit a profile that is not the selected one, so it starts from autolock.json.
    // The other steps start from farm.json, including the one that writes the working profile.
    b.select(step == u"save as" ? u"autolock.json"_s : u"farm.json"_s);
    b.rig.store.setText(u"frmSettings.CboMainMap", u"5-5"_s);
    if (step == u"save")
        QVERIFY(b.box->saveProfile());
    else if (step == u"edit")
        QVERIFY(b.box->saveProfileAfterEdit());
    else if (step == u"working")
        QVERIFY(b.box->saveWorkingProfile());
    else if (step == u"save as" || step == u"new") {
        b.rig.prompter.inputs << u"farm"_s;
        // For both steps Yes allows the existing farm.json to be replaced. A new profile also asks
        // about the unsaved 5-5 in the store, and that is discarded with No.
        b.rig.prompter.answers << MsgAnswer::Yes;
        if (step == u"new")
            b.rig.prompter.answers << MsgAnswer::No;
        step == u"new" ? b.box->addProfile() : b.box->saveProfileAs();
    } else {
        b.rig.prompter.answers << MsgAnswer::Yes;
        b.box->deleteProfile();
    }
    // Holds for the deletion too, since bytesOf gives an empty array for a file that is gone.
    QVERIFY(bytesOf(b.rig.profile(profile)) != kOddProfile);
    QCOMPARE(b.kept(profile), QList<QByteArray>{kOddProfile});
    const QString version = b.box->versions(profile).at(0).path;
    QCOMPARE(QFileInfo(version).path(), b.rig.profile(u"History/"_s + profile));
    // The first stamp of the Box clock, one second past its start. A second version or an earlier
    // look at the clock would give another name.
    QCOMPARE(QFileInfo(version).fileName(), u"20270105-100001-005.json"_s);
    QVERIFY(b.logged.isEmpty());
    // The template and the files nobody replaced have no history.
    QCOMPARE(QDir(b.rig.profile(u"History"_s)).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{profile});
    // Never a profile of the box.
    b.box->getProfileList();
    QVERIFY(!b.rig.store.items(u"frmSettings.ComboProfileList").contains(u"History"_s));
    // The folder lies among the profiles, yet choosing its name ends in the same error as a
    // missing profile.
    b.box->selectProfile(u"History"_s);
    QCOMPARE(b.messages.last(), u"Profile error"_s);
}

void TstProfileBox::identicalVersionsKeptOnce()
{
    Box b;
    writeFileBytes(b.rig.profile("farm.json"), kOddProfile);
    b.select(u"farm.json"_s);
    // No setting was changed, but the tool writes the file in its own form, so the bytes differ
    // from kOddProfile and the old file is kept.
    QVERIFY(b.box->saveProfile());
    const QByteArray saved = bytesOf(b.rig.profile("farm.json"));
    // A save that changes no byte keeps nothing.
    QVERIFY(b.box->saveProfile());
    // This writes autolock.json, so farm's history must not grow from it.
    QVERIFY(b.box->saveWorkingProfile() && b.box->saveWorkingProfile());
    QCOMPARE(b.kept(u"farm.json"_s), QList<QByteArray>{kOddProfile});
    b.rig.store.setText(u"frmSettings.CboMainMap", u"5-5"_s);
    QVERIFY(b.box->saveProfile());
    QCOMPARE(b.kept(u"farm.json"_s), QList<QByteArray>({saved, kOddProfile}));

    // The same bytes as the newest version are not kept again, whoever asks.
    const ProfileHistory history(b.rig.context.profilesFolder);
    QVERIFY(history.keep(u"farm.json"_s, saved, b.now).path.isEmpty());
    // Only the newest version is compared. These bytes equal an older one, with another in
    // between, so they are kept a second time.
    QVERIFY(!history.keep(u"farm.json"_s, kOddProfile, b.now).path.isEmpty());
    QCOMPARE(b.kept(u"farm.json"_s), QList<QByteArray>({kOddProfile, saved, kOddProfile}));
}

void TstProfileBox::historyBounds_data()
{
    QTest::addColumn<int>("maxVersions");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("keeps");    // versions of 10 bytes each, a millisecond apart
    QTest::addColumn<QString>("left"); // their numbers, newest first
    QTest::newRow("within") << 5 << qint64(1000) << 4 << "3210";
    QTest::newRow("count") << 3 << qint64(1000) << 6 << "543";
    // Each version is "version ", one digit and CR LF, 11 bytes. Three take 33 of the 35 allowed
    // and a fourth would make 44, so the newest three remain.
    QTest::newRow("size") << 100 << qint64(35) << 6 << "543";
    // The size bound would allow three versions, but the count of two is tighter and wins.
    QTest::newRow("both") << 2 << qint64(35) << 4 << "32";
    // At 11 bytes each version exceeds the 9 allowed. The newest gets no exception, so nothing is
    // left.
    QTest::newRow("one larger than the bound") << 100 << qint64(9) << 2 << "";
}

void TstProfileBox::historyBounds()
{
    QFETCH(int, maxVersions);
    QFETCH(qint64, maxBytes);
    QFETCH(int, keeps);
    QFETCH(QString, left);
    Box b;
    const ProfileHistory history(b.rig.context.profilesFolder, {maxVersions, maxBytes});
    // All in the same millisecond: the names take a suffix and keep their order.
    for (int i = 0; i < keeps; ++i)
        history.keep(u"farm.json"_s, "version " + QByteArray::number(i) + "\r\n", b.now);
    QString found;
    for (const ProfileVersion& v : history.versions(u"farm.json"_s)) {
        // The suffix must not leak into the time that is read back from the name.
        QCOMPARE(v.time, b.now);
        // The digit follows the eight characters of "version ", so the numbers join up newest
        // first, as in the left column.
        found += QString::fromLatin1(bytesOf(v.path).mid(8, 1));
    }
    QCOMPARE(found, left);
    // Just the row "within" keeps all four. They share one millisecond, and the last of them
    // carries the suffix -3. The stamp is the clock's start, because b.now is read here without
    // calling the hook.
    if (keeps == 4 && left.size() == 4)
        QVERIFY(QFile::exists(b.rig.profile("History/farm.json/20270105-100000-005-3.json")));
}

void TstProfileBox::restoreIsByteExact()
{
    Box b;
    writeFileBytes(b.rig.profile("farm.json"), kOddProfile);
    b.select(u"farm.json"_s);
    b.rig.store.setText(u"frmSettings.CboMainMap", u"5-5"_s);
    QVERIFY(b.box->saveProfile());
    const QByteArray saved = bytesOf(b.rig.profile("farm.json"));
    const ProfileVersion first = b.box->versions(u"farm.json"_s).at(0);
    const QList<ProfileDifference> differences =
        b.box->versionDifferences(u"farm.json"_s, first.path);
    // The saved file holds more than the odd one did, so other differences may appear beside this
    // one. before is the version's value, now that of the current file.
    QVERIFY(std::any_of(differences.cbegin(), differences.cend(), [](const ProfileDifference& d) {
        return d.name == u"MainMap" && d.before == u"2-1" && d.now == u"5-5";
    }));
    // Drops what was sent so far; the restore has to send its own single command.
    b.rig.engine.sent.clear();

    QVERIFY(b.box->restoreVersion(u"farm.json"_s, first.path));
    QCOMPARE(bytesOf(b.rig.profile("farm.json")), kOddProfile);
    // The restore is a save: the file it replaced is kept, and it can be undone.
    QCOMPARE(b.kept(u"farm.json"_s), QList<QByteArray>({saved, kOddProfile}));
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), u"2-1"_s);
    QCOMPARE(b.box->selectedProfile(), u"farm.json"_s);
    // The restored file is not what a save would write, with its unknown key and no CR LF at the
    // end. That alone must not mark the profile as changed.
    QVERIFY(!b.box->selectedProfileChanged());
    QCOMPARE(b.rig.engine.sent, QStringList{"UPDATE_SETTINGS false"});
    QCOMPARE(b.messages.last(), u"Profile: farm.json restored!"_s);

    // Only a version of that profile's own history.
    QVERIFY(!b.box->restoreVersion(u"autolock.json"_s, first.path));
    // An existing, readable profile, but no version from farm's history, so its path is refused.
    QVERIFY(!b.box->restoreVersion(u"farm.json"_s, b.rig.profile("autolock.json")));
    QCOMPARE(bytesOf(b.rig.profile("farm.json")), kOddProfile);
}

void TstProfileBox::deletedProfileRestored()
{
    Box b;
    writeFileBytes(b.rig.profile("farm.json"), kOddProfile);
    b.select(u"farm.json"_s);
    QCOMPARE(b.box->deletedProfiles(), QStringList());
    b.rig.prompter.answers << MsgAnswer::Yes;
    b.box->deleteProfile();
    QVERIFY(!QFile::exists(b.rig.profile("farm.json")));
    // A deleted profile is one that has versions but no file any more. Before the deletion the
    // list was empty.
    QCOMPARE(b.box->deletedProfiles(), QStringList{"farm.json"});
    // Versions come newest first, so the first one holds the bytes the deletion removed.
    const QString last = b.box->versions(u"farm.json"_s).at(0).path;
    QVERIFY(b.box->restoreVersion(u"farm.json"_s, last));
    QCOMPARE(bytesOf(b.rig.profile("farm.json")), kOddProfile);
    // A restored profile is selected and listed at once, with no refresh by the caller.
    QCOMPARE(b.box->selectedProfile(), u"farm.json"_s);
    QVERIFY(b.rig.store.items(u"frmSettings.ComboProfileList").contains(u"farm.json"_s));
    QCOMPARE(b.box->deletedProfiles(), QStringList());
}

void TstProfileBox::unwritableHistoryStopsNoSave()
{
    Box b;
    // A file where the profile's history folder would be.
    QDir(b.rig.context.profilesFolder).mkpath(u"History"_s);
    // The history needs a folder of this name. A file in its place makes each attempt to keep a
    // version fail.
    writeTextFile(b.rig.profile("History/farm.json"), u"in the way");
    b.select(u"farm.json"_s);
    b.rig.store.setText(u"frmSettings.CboMainMap", u"5-5"_s);
    QVERIFY(b.box->saveProfile());
    QVERIFY(readTextFile(b.rig.profile("farm.json")).contains(u"\r\nMainMap=5-5\r\n"));
    // The save goes through and the failure is only logged. The user sees no prompt, since nothing
    // they asked for went wrong.
    QCOMPARE(b.logged, QStringList{u"The profile history cannot be written: "_s +
                                   b.rig.profile("History/farm.json")});
    QVERIFY(b.rig.prompter.shown.isEmpty());
    // A Delete that could not be kept asks once more: No keeps the file.
    b.rig.prompter.answers << MsgAnswer::Yes << MsgAnswer::No;
    // Yes confirms the deletion. The second question follows because no copy could be kept, and No
    // leaves the file in place.
    b.box->deleteProfile();
    QVERIFY(QFile::exists(b.rig.profile("farm.json")));
    QVERIFY(b.rig.prompter.texts().last().contains(u"cannot be kept in its history"_s));
    b.rig.prompter.answers << MsgAnswer::Yes << MsgAnswer::Yes;
    b.box->deleteProfile();
    QVERIFY(!QFile::exists(b.rig.profile("farm.json")));
    // One line from the save and one from each of the two delete attempts, including the one that
    // was called off.
    QCOMPARE(b.logged.size(), 3);
}

void TstProfileBox::differencesBetweenTexts()
{
    const QString before = u"[settings]\r\nA=1\r\nB=2\r\nC=3\r\n<NPC_SETTINGS_2>\r\nx\r\ny\r\n"
                           "</NPC_SETTINGS_2>\r\n"_s;
    const QString now = u"[settings]\r\nA=1\r\nB=5\r\nD=4\r\n<NPC_SETTINGS_2>\r\ny\r\nz\r\n"
                        "</NPC_SETTINGS_2>\r\n"_s;
    // A is equal and left out, B changed, C is gone and D is new. In the section the rows are
    // compared one by one: x was removed, z added, and y stays unmentioned although it moved up.
    const QList<ProfileDifference> d = profileDifferences(before, now);
    QStringList lines;
    for (const ProfileDifference& one : d)
        lines << one.name + u':' + one.before + u'>' + one.now;
    QCOMPARE(lines,
             QStringList({"B:2>5", "C:3>", "D:>4", "NPC_SETTINGS_2:x>", "NPC_SETTINGS_2:>z"}));
    QVERIFY(profileDifferences(before, before).isEmpty());
}

void TstProfileBox::importRefusesWhatIsNoProfile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a folder
    QTest::addColumn<QString>("message");
    const QString noProfile = u"No profile: nothing in the file reads as a settings block"_s;
    // The literal is cut in two because the E would otherwise be read as another hex digit of the
    // escape. The length keeps the zero bytes inside the array.
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0=",
                                          12)
                            << noProfile;
    QTest::newRow("another ini") << QByteArray("[other]\r\nMainMap=1-1\r\n") << noProfile;
    // The right header alone is not enough: without a single key the block holds nothing to
    // import.
    QTest::newRow("header only") << QByteArray("[settings]\r\n<EVENTS>\r\n</EVENTS>") << noProfile;
    QTest::newRow("torn") << QByteArray("[sett") << noProfile;
    // Empty but not null, whereas the folder row below uses a null array. The test tells the two
    // apart with isNull(), so this must not become QByteArray().
    QTest::newRow("empty file") << QByteArray("") << noProfile;
    // An empty message means that the text is not compared, only that exactly one was shown.
    QTest::newRow("folder") << QByteArray() << "";
}

void TstProfileBox::importRefusesWhatIsNoProfile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Box b;
    QTemporaryDir away;
    const QString source = away.filePath(u"carried.json"_s);
    if (bytes.isNull())
        QDir(away.path()).mkdir(u"carried.json"_s);
    else
        writeFileBytes(source, bytes);
    // The listing before and after shows that a refusal leaves no file behind.
    const QStringList before = QDir(b.rig.context.profilesFolder).entryList();
    QVERIFY(!b.box->importProfile(source));
    QCOMPARE(b.messages.size(), 1);
    if (!message.isEmpty())
        QCOMPARE(b.messages.at(0), message);
    QVERIFY(b.rig.prompter.shown.isEmpty()); // no name asked for
    QCOMPARE(QDir(b.rig.context.profilesFolder).entryList(), before);
}

void TstProfileBox::importAddsAndAsksBeforeReplacing()
{
    Box b;
    b.select(u"autolock.json"_s);
    QTemporaryDir away;
    const QString source = away.filePath(u"carried.json"_s);
    writeFileBytes(source, kOddProfile);
    b.rig.prompter.inputs << u"carried"_s;
    QVERIFY(b.box->importProfile(source));
    QCOMPARE(b.rig.prompter.shown.at(0).title, u"Import profile"_s);
    QCOMPARE(bytesOf(b.rig.profile("carried.json")), kOddProfile);
    QVERIFY(b.rig.store.items(u"frmSettings.ComboProfileList").contains(u"carried.json"_s));
    QCOMPARE(b.messages.last(), u"carried.json has been imported!"_s);
    // An import only adds a file; the profile in use stays selected.
    QCOMPARE(b.box->selectedProfile(), u"autolock.json"_s);

    // A name that is taken: asked, and kept as it was on No.
    const QByteArray farm = bytesOf(b.rig.profile("farm.json"));
    // Three attempts: farm refused, farm replaced, and a name with a separator that the box
    // rejects.
    b.rig.prompter.inputs << u"farm"_s << u"farm"_s << u"a/b"_s;
    b.rig.prompter.answers << MsgAnswer::No << MsgAnswer::Yes;
    QVERIFY(!b.box->importProfile(source));
    QCOMPARE(b.rig.prompter.shown.last().text, u"farm.json already exists. Replace it?"_s);
    QCOMPARE(bytesOf(b.rig.profile("farm.json")), farm);
    QVERIFY(b.box->importProfile(source));
    QCOMPARE(bytesOf(b.rig.profile("farm.json")), kOddProfile);
    // The replaced file is kept as a version, so an import over a profile can be undone like a
    // save.
    QCOMPARE(b.kept(u"farm.json"_s), QList<QByteArray>{farm});
    // The box's own name rules.
    QVERIFY(!b.box->importProfile(source));
    QCOMPARE(b.messages.last(), u"Error in name!"_s);
}

void TstProfileBox::exportIsByteExact()
{
    Box b;
    QTemporaryDir away;
    const QString target = away.filePath(u"out.json"_s);
    QVERIFY(!b.box->exportProfile(target)); // nothing selected
    QVERIFY(!QFile::exists(target));
    writeFileBytes(b.rig.profile("farm.json"), kOddProfile);
    b.select(u"farm.json"_s);
    QVERIFY(b.box->exportProfile(target));
    // The export copies the file's bytes. Writing the store anew would lose the odd ending that
    // this profile has.
    QCOMPARE(bytesOf(target), kOddProfile);
    QCOMPARE(b.messages.last(), u"farm.json has been exported!"_s);
    // Never over a profile of ours, which would go without a question.
    const QByteArray working = bytesOf(b.rig.profile("autolock.json"));
    // Refused outright instead of asking, and the bytes below show that nothing was touched.
    QVERIFY(!b.box->exportProfile(b.rig.profile("autolock.json")));
    QCOMPARE(bytesOf(b.rig.profile("autolock.json")), working);
    // And back on another machine, byte for byte.
    Box other;
    // The second Box has its own folder and has not seen farm2, so the name is free and no
    // question comes up.
    other.rig.prompter.inputs << u"farm2"_s;
    QVERIFY(other.box->importProfile(target));
    QCOMPARE(bytesOf(other.rig.profile("farm2.json")), kOddProfile);
}

// Starts a QCoreApplication without a display, so nothing in this file may create a widget.
QTEST_GUILESS_MAIN(TstProfileBox)
#include "tst_profilebox.moc"

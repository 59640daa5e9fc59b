// The profile box with real files in a temporary profiles folder.
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "support/filesizelimit.h"
#include "testregistry.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace velto;
using namespace velto::test;
using namespace Qt::StringLiterals;

namespace {

struct Box {
    Box() : rig(registryNamed(QStringLiteral("forms")))
    {
        ProfileBoxHooks hooks;
        hooks.showMessage = [this](const QString& text, MessageKind) { messages << text; };
        hooks.writeProgramSettings = [this] { return programSettingsOk; };
        box = std::make_unique<ProfileBox>(rig.context, rig.prompter, hooks);
        for (const char* name : {"autolock.json", "blank_Profile.json", "farm.json"})
            writeTextFile(rig.profile(QString::fromLatin1(name)), u"[settings]\r\nMainMap=2-1");
    }
    QString selected() const { return rig.store.text(u"frmSettings.ComboProfileList"); }
    // What the box's binder does with a click on an entry, before the box acts on it.
    void show(const QString& name) { rig.store.setText(u"frmSettings.ComboProfileList", name); }
    void select(const QString& name)
    {
        show(name);
        box->selectProfile(name);
        messages.clear();
    }

    ProfileRig rig;
    std::unique_ptr<ProfileBox> box;
    QStringList messages;
    bool programSettingsOk = true;
};

} // namespace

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
    void onlyTheMeantFileChanges_data();
    void onlyTheMeantFileChanges();
    void failedNewPutsSettingsBack();
    void changesAreMarkedAndSettledAtClose();
    void selectingAnotherAsksFirst();
};

void TstProfileBox::listLeavesTheTemplateOut()
{
    Box b;
    writeTextFile(b.rig.profile("kept.json"), u"[settings]");
    b.select(QStringLiteral("kept.json"));
    QFile::remove(b.rig.profile("kept.json"));
    // Hidden files and links out of the folder are no profiles.
    writeTextFile(b.rig.profile(".hidden.json"), u"[settings]");
    writeTextFile(b.rig.dataFile("outside.json"), u"[settings]");
    QFile::link(b.rig.dataFile("outside.json"), b.rig.profile("out.json"));
    QFile::link(b.rig.profile("farm.json"), b.rig.profile("in.json"));
    // A user's file with brackets is a profile, but no task can name it.
    writeTextFile(b.rig.profile("farm[2].json"), u"[settings]");
    b.box->getProfileList();
    const QStringList expected{"autolock.json", "farm.json", "farm[2].json", "in.json"};
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList"), expected);
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList2"),
             QStringList({"autolock.json", "farm.json", "in.json"}));
    // Still the profile in use, listed or not.
    QCOMPARE(b.selected(), QStringLiteral("kept.json"));
    b.box->selectProfile(QStringLiteral("farm[2].json"));
    QCOMPARE(b.selected(), QStringLiteral("farm[2].json"));
}

void TstProfileBox::selectLoadsBlankThenProfile()
{
    Box b;
    writeTextFile(b.rig.profile("blank_Profile.json"), u"[settings]\r\nMainMap=3-3");
    b.box->selectProfile(QStringLiteral("farm.json"));
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), QStringLiteral("2-1"));
    QCOMPARE(b.selected(), QStringLiteral("farm.json"));
    QCOMPARE(b.messages, QStringList{"Profile: farm.json loaded!"});
}

void TstProfileBox::selectMissingRefreshes()
{
    Box b;
    b.box->getProfileList();
    QFile::remove(b.rig.profile("farm.json"));
    b.box->selectProfile(QStringLiteral("farm.json"));
    QCOMPARE(b.messages, QStringList{"Profile error"});
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList"), QStringList{"autolock.json"});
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
    QVERIFY(readTextFile(b.rig.profile("mine.json")).contains(u"\r\nMainMap=2-1\r\n"));
    QCOMPARE(b.selected(), QStringLiteral("mine.json"));
    QCOMPARE(b.rig.engine.sent, QStringList{"UPDATE_SETTINGS false"});
    QCOMPARE(b.messages, QStringList{"Created mine"});
    // Listed only after the next refresh.
    QVERIFY(!b.rig.store.items(u"frmSettings.ComboProfileList").contains("mine.json"));
}

void TstProfileBox::badNamesRefused_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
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
    b.rig.prompter.inputs << answer << answer;
    b.box->addProfile();
    b.box->saveProfileAs();
    QCOMPARE(b.messages, QStringList({"Can't create a new profile", "Error in name!"}));
    QCOMPARE(b.selected(), QStringLiteral("farm.json"));
    QCOMPARE(QDir(b.rig.context.profilesFolder).count(), 5u); // ".", ".." and the three
    QVERIFY(!QFile::exists(b.rig.context.dataFolder + QStringLiteral("/escape.json")));
    QCOMPARE(readTextFile(b.rig.profile("blank_Profile.json")), blank);
    QVERIFY(b.rig.engine.sent.isEmpty());
}

void TstProfileBox::saveFixesShortMap()
{
    Box b;
    b.select(QStringLiteral("farm.json"));
    b.rig.store.setText(u"frmSettings.CboMainMap", QStringLiteral("x"));
    b.box->saveProfile();
    QVERIFY(readTextFile(b.rig.profile("farm.json")).contains(u"\r\nMainMap=x-1\r\n"));
}

void TstProfileBox::saveWithoutProfileWarns()
{
    Box b;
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
    QCOMPARE(b.selected(), QStringLiteral("farm.json"));
    QVERIFY(b.rig.store.items(u"frmSettings.ComboProfileList").contains("second.json"));

    // A folder in the way of the file: the write fails and says so.
    QDir(b.rig.context.profilesFolder).mkdir(QStringLiteral("taken.json"));
    b.rig.prompter.inputs << QStringLiteral("taken");
    b.box->saveProfileAs();
    QCOMPARE(b.messages.last(), QStringLiteral("Error in name!"));

    // A name that is taken is replaced only when the user says so.
    const QString farm = readTextFile(b.rig.profile("farm.json"));
    b.rig.store.setText(u"frmSettings.CboMainMap", QStringLiteral("6-6"));
    b.rig.prompter.inputs << QStringLiteral("second") << QStringLiteral("second");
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
    QTest::newRow("other case") << "BLANK_profile.JSON";
    QTest::newRow("path") << "./blank_Profile.json";
    QTest::newRow("link") << "link.json";
    QTest::newRow("empty") << "";
}

void TstProfileBox::templateNeverDeleted()
{
    QFETCH(QString, name);
    Box b;
    QFile::link(b.rig.profile("blank_Profile.json"), b.rig.profile("link.json"));
    b.show(name);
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
    QCOMPARE(b.rig.prompter.shown.at(0).text, QStringLiteral("Delete profile ?"));
    QCOMPARE(b.rig.prompter.shown.at(0).title, QStringLiteral("Delete profile"));
    QVERIFY(b.messages.isEmpty());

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
    hooks.keepOpenLists = [&b] {
        storeListBody(b.rig.sections, b.rig.store, u"AUTOLOCKNPC_SETTINGS",
                      u"frmWarToolSettings.list_npc_details");
    };
    b.box = std::make_unique<ProfileBox>(b.rig.context, b.rig.prompter, hooks);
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
    b.select(u"b.json"_s);
    QCOMPARE(b.rig.prompter.shown.size(), 0); // no question without a mark
    QCOMPARE(b.box->selectedProfile(), u"b.json"_s);
    QVERIFY(!b.box->selectedProfileChanged());
    // A real change: the mark, then the question.
    b.rig.store.setText(u"frmSettings.CboMainMap", u"3-3"_s);
    b.box->refreshChangedMark();
    QCOMPARE(b.rig.store.text(kProfileChangedField), u"*"_s);
    b.rig.prompter.answers << MsgAnswer::No;
    b.select(u"a.json"_s);
    QCOMPARE(b.rig.prompter.shown.size(), 1);
}

void TstProfileBox::onlyTheMeantFileChanges_data()
{
    // What the user does, the profile they then have, and the one file their Save
    // and their editor's change may write.
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("selectedAfter");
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
    b.box = std::make_unique<ProfileBox>(
        b.rig.context, b.rig.prompter,
        ProfileBoxHooks{[&b](const QString& text, MessageKind) { b.messages << text; },
                        [&] {
                            defaultProfile = b.selected();
                            return true;
                        },
                        {}});
    int map = 1;
    for (const char* name : {"a.json", "b.json", "c.json", "autolock.json", ".a.json"})
        writeTextFile(b.rig.profile(QString::fromLatin1(name)),
                      u"[settings]\r\nMainMap=%1-1\r\nPETUsage=1"_s.arg(map++));
    b.box->getProfileList();
    b.box->loadStartupProfile(step.startsWith(u"start ") ? step.mid(6) : u"a.json"_s);
    const QString loadedMap = b.rig.store.text(u"frmSettings.CboMainMap");

    if (step.startsWith(u"pick b")) {
        if (step.endsWith(u"gone"))
            QFile::remove(b.rig.profile("b.json"));
        else
            QFile::setPermissions(b.rig.profile("b.json"), {});
        QFile probe(b.rig.profile("b.json"));
        if (step.endsWith(u"gone") || !probe.open(QIODevice::ReadOnly)) {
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
    if (step.startsWith(u"new"))
        QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), loadedMap);

    const QMap<QString, QByteArray> before = filesOf(b.rig);
    // Save, then an editor's change.
    b.box->saveProfile();
    b.rig.store.setText(u"frmSettings.CboMainMap", u"9-9"_s);
    b.box->saveProfileAfterEdit();
    const QMap<QString, QByteArray> after = filesOf(b.rig);

    QStringList names = before.keys() + after.keys();
    names.removeDuplicates();
    for (const QString& name : names) {
        if (name == meant || name == u"client_selection.dat")
            continue;
        QVERIFY2(before.value(name) == after.value(name) &&
                     before.contains(name) == after.contains(name),
                 qPrintable(name));
    }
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
    writeTextFile(b.rig.profile("blank_Profile.json"), u"[settings]\r\nMainMap=3-3");
    b.select(u"farm.json"_s);
    b.rig.store.setText(u"frmSettings.CboMainMap", u"5-5"_s);
    const QMap<QString, QByteArray> before = filesOf(b.rig);
    {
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
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), u"5-5"_s);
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

    b.rig.prompter.answers << MsgAnswer::Cancel << MsgAnswer::No;
    QVERIFY(!b.box->settleBeforeClose());
    QCOMPARE(b.rig.prompter.shown.at(0).buttons, MsgButtons::SaveDiscardCancel);
    QVERIFY(b.rig.prompter.shown.at(0).text.contains(u"farm.json"));
    QVERIFY(b.box->settleBeforeClose()); // discard
    QCOMPARE(readTextFile(b.rig.profile("farm.json")), saved);

    b.rig.prompter.answers << MsgAnswer::Yes;
    QVERIFY(b.box->settleBeforeClose());
    QVERIFY(readTextFile(b.rig.profile("farm.json")).contains(u"\r\nMainMap=7-7\r\n"));
    QCOMPARE(b.rig.store.text(mark), QString());

    // Changed back by hand: nothing left to save.
    b.rig.store.setText(u"frmSettings.CboMainMap", u"8-8"_s);
    b.box->refreshChangedMark();
    QCOMPARE(b.rig.store.text(mark), u"*"_s);
    b.rig.store.setText(u"frmSettings.CboMainMap", u"7-7"_s);
    b.box->refreshChangedMark();
    QCOMPARE(b.rig.store.text(mark), QString());

    // With no profile selected the working profile takes the changes at the close.
    b.rig.prompter.answers << MsgAnswer::Yes;
    b.box->deleteProfile();
    b.rig.prompter.shown.clear();
    const QString working = readTextFile(b.rig.profile("autolock.json"));
    QVERIFY(b.box->settleBeforeClose()); // the delete's reset is no change
    QCOMPARE(readTextFile(b.rig.profile("autolock.json")), working);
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
    b.show(u"autolock.json"_s);
    b.box->selectProfile(u"autolock.json"_s);
    QCOMPARE(b.selected(), u"farm.json"_s);
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), u"7-7"_s);
    // Save: farm keeps the change, then autolock is loaded.
    b.rig.prompter.answers << MsgAnswer::Yes;
    b.box->selectProfile(u"autolock.json"_s);
    QVERIFY(readTextFile(b.rig.profile("farm.json")).contains(u"\r\nMainMap=7-7\r\n"));
    QCOMPARE(b.selected(), u"autolock.json"_s);
    QCOMPARE(b.rig.store.text(u"frmSettings.CboMainMap"), u"2-1"_s);
    QCOMPARE(b.rig.prompter.shown.size(), 2);
}

QTEST_GUILESS_MAIN(TstProfileBox)
#include "tst_profilebox.moc"

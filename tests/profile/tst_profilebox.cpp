// The profile box with real files in a temporary profiles folder.
#include "profile/profilebox.h"
#include "testregistry.h"
#include "text/files.h"

#include <QFile>
#include <QTest>

using namespace velto;
using namespace velto::test;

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
    void select(const QString& name) { rig.store.setText(u"frmSettings.ComboProfileList", name); }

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
};

void TstProfileBox::listLeavesTheTemplateOut()
{
    Box b;
    b.select(QStringLiteral("kept.json"));
    b.box->getProfileList();
    const QStringList expected{"autolock.json", "farm.json"};
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList"), expected);
    QCOMPARE(b.rig.store.items(u"frmSettings.ComboProfileList2"), expected);
    QCOMPARE(b.selected(), QStringLiteral("kept.json"));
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
    QVERIFY(b.rig.prompter.texts().last().startsWith("Saving bot settings:"));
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
    b.select(name);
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

QTEST_GUILESS_MAIN(TstProfileBox)
#include "tst_profilebox.moc"

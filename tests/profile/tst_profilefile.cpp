/*
 * Checks that profiles are written, read back and kept stable, down to damaged and very large
 * files. A ProfileRig built on a named registry holds the field store, the section bodies, and a
 * prompter and an engine that record what reaches them; loadText brings a text into that state and
 * save turns the state into a text again. Most of the checks set fields or bodies, run a load or a
 * save, and compare files, fields and recorded prompts. Small helpers build the input with CRLF
 * line ends, and a seeded random state can be repeated after a failure.
 */
#include "profile/keytable.h"
#include "profile/profile.h"
#include "profile/sections.h"
#include "testregistry.h"
#include "text/files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace velto;
using namespace velto::test;

namespace {

// Ends the last line too. With no lines it still gives the header, followed by an empty line.
QString block(const QStringList& lines)
{
    return QStringLiteral("[settings]\r\n") + lines.join(QStringLiteral("\r\n")) +
           QStringLiteral("\r\n");
}

// A missing or unreadable file gives empty bytes, just as an empty file does, so a test that needs
// the difference also asks QFile::exists.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives a body as it stands between two tags: the first line end closes the line of the opening
// tag, and the last one puts the closing tag on its own line.
QString rows(const QStringList& r)
{
    return QStringLiteral("\r\n") + r.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A store state drawn at random from values that stress the rules: empty texts,
// numbers and non-numbers, markers, separators, grayed boxes.
void randomState(SettingsStore& store, SectionBodies& sections, quint32 seed)
{
    // A seed stands for one fixed series of draws. A draw that is added, removed or moved changes
    // the state from that point on for every seed.
    QRandomGenerator rng(seed);
    const QStringList texts = {"",       "0",     "1",
                               "2",      "-3",    "abc",
                               "x-1",    " pad ", "ship_7",
                               "%",      "45%",   "<AURUS><SCRAP>",
                               "a,b,,c", "f2",    "ETERNAL BL|LoW|",
                               "99999",  "1.5",   "="};
    for (const QString& entry : profileFieldEntries()) {
        // An entry may have a # with more text behind the field's name. The definition is looked
        // up by the part before it, while setFieldValue takes the entire entry. Entries that this
        // registry does not define are skipped.
        const FieldDef* d = store.def(entry.section(u'#', 0, 0));
        if (!d)
            continue;
        switch (d->kind) {
        // bounded leaves out its upper limit, so a check box gets 0, 1 or 2, with 2 for grayed.
        // Options and check lists below get 0 or 1.
        case FieldKind::Check:
            setFieldValue(store, entry, QString::number(rng.bounded(3)));
            break;
        case FieldKind::Option:
        case FieldKind::CheckList:
            setFieldValue(store, entry, QString::number(rng.bounded(2)));
            break;
        case FieldKind::List:
            // Rows are joined by a bar, and a drawn text may bring bars of its own, which adds
            // rows. The braces evaluate from left to right, so the two draws keep a fixed order.
            setFieldValue(store, entry,
                          QStringList{texts[rng.bounded(texts.size())],
                                      texts[rng.bounded(texts.size())], "row"}
                              .join(u'|'));
            break;
        default:
            setFieldValue(store, entry, texts[rng.bounded(texts.size())]);
        }
    }
    // Replaces the text drawn above. A save fails unless this field is a whole number in range, as
    // saveFails shows, and a round trip needs a save that works.
    setFieldValue(store, QStringLiteral("frmSettings.txtMaxBotty"),
                  QStringList{"7", "0", "-2"}[rng.bounded(3)]);
    // About one section in three gets a body. Its last row names its tag, so a body that ends up
    // in another section differs from what belongs there.
    for (const SectionDef& s : sectionTable()) {
        if (rng.bounded(3) == 0)
            sections.setBody(s.tag, rows({"[name:q" + QString::number(rng.bounded(100)) + "]", "x",
                                          "row " + s.tag}));
    }
}

} // namespace

// The first two tests use SectionBodies alone. The others, except zoneTexts, go through a rig and
// so through the whole load or save.
class TstProfileFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sectionsWritten();
    void sectionBodies_data();
    void sectionBodies();
    void sectionsFillLists_data();
    void sectionsFillLists();
    void questNames_data();
    void questNames();

    void save();
    void saveFails_data();
    void saveFails();
    void saveWhileEngineAway();
    void saveCannotWrite();
    void zoneTexts();
    void loadFallsBackToWorkingProfile();
    void loadClientName_data();
    void loadClientName();
    void loadUnreadableFile();

    void stableAfterOneRoundTrip_data();
    void stableAfterOneRoundTrip();
    void sectionTagsInsideAreNotWritten();

    void badInput_data();
    void badInput();
    void binary();
    void truncated();
    void megabytes();
};

void TstProfileFile::sectionsWritten()
{
    SectionBodies s;
    // Three cases follow: a body with rows, a body that is just a line end, and a tag outside the
    // table, whose text must not be written.
    s.setBody(u"EVENTS", rows({"e1", "e2"}));
    s.setBody(u"TOT_SETTINGS", QStringLiteral("\r\n"));
    s.setBody(u"NOT_A_SECTION", QStringLiteral("ignored"));
    const QString text = s.toText();
    QVERIFY(text.startsWith(QStringLiteral("\r\n<EVENTS>\r\ne1\r\ne2\r\n</EVENTS>\r\n\r\n"
                                           "<TIMED_KEYS></TIMED_KEYS>\r\n\r\n<NPC_SETTINGS_2>")));
    QVERIFY(text.endsWith(
        QStringLiteral("</QZ_SETTINGS>\r\n\r\n<TOT_SETTINGS>\r\n</TOT_SETTINGS>\r\n")));
    QVERIFY(!text.contains(u"ignored"));
    // An empty line stands between two neighbouring sections, so 20 of them mean 21 sections.
    // Sections without a body are written too.
    QCOMPARE(text.count(u"\r\n\r\n"), 20);

    SectionBodies back;
    // The written text opens with a line end of its own, so the key line in front of it needs
    // none.
    back.readFrom(QStringLiteral("[settings]\r\nA=1") + text);
    QVERIFY(back == s);
}

void TstProfileFile::sectionBodies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("body");
    QTest::newRow("present") << "k=1\r\n<DISPATCH>\r\nr1\r\n</DISPATCH>\r\n"
                             << "DISPATCH"
                             << "\r\nr1\r\n";
    QTest::newRow("absent") << "k=1\r\n<EVENTS>\r\nr1\r\n</EVENTS>\r\n"
                            << "DISPATCH"
                            << "";
    QTest::newRow("empty") << "<DISPATCH></DISPATCH>"
                           << "DISPATCH"
                           << "";
    QTest::newRow("closing tag alone: from the start of the file")
        << "[settings]\r\nk=1\r\nrow\r\n</DISPATCH>\r\n"
        << "DISPATCH"
        << "[settings]\r\nk=1\r\nrow\r\n";
    // The closing tag is at 0 and the opening one at 12, so nothing lies between them in the right
    // order. The y behind the opening tag is not taken either.
    QTest::newRow("closing tag before the opening one") << "</DISPATCH>x<DISPATCH>y"
                                                        << "DISPATCH"
                                                        << "";
    // The body runs from the first opening tag to the first closing tag, and the inner opening tag
    // stays in it as plain text.
    QTest::newRow("nested: the first closing tag ends it")
        << "<DISPATCH>a<DISPATCH>b</DISPATCH>c</DISPATCH>"
        << "DISPATCH"
        << "a<DISPATCH>b";
    QTest::newRow("tags match exactly") << "<dispatch>a</dispatch>"
                                        << "DISPATCH"
                                        << "";
    QTest::newRow("two of a tag: the first")
        << "<QZ_SETTINGS>1</QZ_SETTINGS><QZ_SETTINGS>2</QZ_SETTINGS>"
        << "QZ_SETTINGS"
        << "1";
}

void TstProfileFile::sectionBodies()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, body);
    SectionBodies s;
    // An old body is in place first, so the absent row shows that readFrom empties a section it
    // does not find.
    s.setBody(tag, QStringLiteral("before"));
    s.readFrom(text);
    QCOMPARE(s.body(tag), body);
}

void TstProfileFile::sectionsFillLists_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expectedRows");
    const QString settings = block({"ClientName=Official"});
    // The one-letter row x does not reach the list, while the rows around it do.
    QTest::newRow("present") << settings + "\r\n<NPC_SETTINGS_2>\r\nnpc one\r\nx\r\nnpc two\r\n"
                                           "</NPC_SETTINGS_2>\r\n"
                             << "npc one|npc two";
    QTest::newRow("absent: the list keeps its rows") << settings << "old a|old b";
    QTest::newRow("empty: the list keeps its rows")
        << settings + "\r\n<NPC_SETTINGS_2></NPC_SETTINGS_2>\r\n"
        << "old a|old b";
    // A lone line end between the tags is a body without rows and clears the list. No characters
    // at all, as in the row above, count as no section and leave the list alone.
    QTest::newRow("an empty list stored clears it")
        << settings + "\r\n<NPC_SETTINGS_2>\r\n</NPC_SETTINGS_2>\r\n"
        << "";
    // With no opening tag the body starts at the first character of the file, so the header and
    // the key line become rows as well.
    QTest::newRow("closing tag alone: the lines before it")
        << settings + "npc three\r\n</NPC_SETTINGS_2>\r\n"
        << "[settings]|ClientName=Official|npc three";
}

void TstProfileFile::sectionsFillLists()
{
    QFETCH(QString, file);
    QFETCH(QString, expectedRows);
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    // Rows from before the load, to tell a list that was left alone from one that was cleared.
    setFieldValue(rig.store, QStringLiteral("frmSettings_Npc.list_npc_details"),
                  QStringLiteral("old a|old b"));
    rig.loadText(file);
    QCOMPARE(fieldValue(rig.store, QStringLiteral("frmSettings_Npc.list_npc_details")),
             expectedRows);
    QVERIFY(rig.prompter.shown.isEmpty());
}

void TstProfileFile::questNames_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("todo");
    QTest::addColumn<QString>("names");
    // The name is found wherever it stands in the row, and the one-letter row x is dropped from
    // both lists.
    QTest::newRow("list text") << rows({"[name:Alpha][id:1]", "x", "[id:2][name:Beta]"})
                               << "[name:Alpha][id:1]|[id:2][name:Beta]"
                               << "Alpha|Beta";
    QTest::newRow("rows each ended, no leading line end") << "[name:A]\r\n[name:B]\r\n"
                                                          << "[name:A]|[name:B]"
                                                          << "A|B";
    // The names are "[id:7", an empty text and "C": three entries for three rows, so one index
    // still fits both lists.
    QTest::newRow("rows without a name stay parallel")
        << rows({"[id:7]", "no brackets", "[name:C]"}) << "[id:7]|no brackets|[name:C]"
        << "[id:7||C";
    QTest::newRow("no body: both lists keep their rows") << ""
                                                         << "old"
                                                         << "old name";
}

void TstProfileFile::questNames()
{
    QFETCH(QString, body);
    QFETCH(QString, todo);
    QFETCH(QString, names);
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    // Both lists are filled beforehand, since an empty body must leave the two of them as they
    // were.
    setFieldValue(rig.store, QStringLiteral("frmQuests.ListToDo"), QStringLiteral("old"));
    setFieldValue(rig.store, QStringLiteral("frmQuests.ListToDo_user"), QStringLiteral("old name"));
    rig.loadText(block({}) + sectionEnvelope(u"QUESTDO_SETTINGS", body));
    QCOMPARE(fieldValue(rig.store, QStringLiteral("frmQuests.ListToDo")), todo);
    QCOMPARE(fieldValue(rig.store, QStringLiteral("frmQuests.ListToDo_user")), names);
}

void TstProfileFile::save()
{
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    // Put there so that its removal by the save can be seen.
    writeFileBytes(rig.dataFile(QStringLiteral("Templates/base.dat")), "cached");
    // Picks a client other than the default, so the key line and client_selection.dat must both
    // follow the field.
    setFieldValue(rig.store, QStringLiteral("frmWarToolSettings.autolock_GameClientVertex"),
                  QStringLiteral("1"));
    rig.sections.setBody(u"EVENTS", rows({"event"}));
    const QString path = rig.profile(QStringLiteral("farm.json"));
    writeFileBytes(path, "old profile");

    QVERIFY(writeProfile(rig.context, path));

    QString expected, error;
    // Builds the text a second time from the same state, so the test need not spell out the
    // profile.
    QVERIFY(buildProfileText(rig.store, rig.sections, expected, error));
    // The file is the built text plus one line end, in Latin-1 with one byte for each character.
    QCOMPARE(fileBytes(path), (expected + QStringLiteral("\r\n")).toLatin1());
    QVERIFY(expected.startsWith(u"[settings]\r\nClientName=VertexBrowser\r\n"));
    QCOMPARE(fileBytes(rig.dataFile(QStringLiteral("Templates/client_selection.dat"))),
             QByteArray("VertexBrowser\r\n"));
    QVERIFY(!QFile::exists(rig.dataFile(QStringLiteral("Templates/base.dat"))));
    QCOMPARE(rig.engine.sent, QStringList{"UPDATE_SETTINGS false"});
    QVERIFY(rig.applied);
    QCOMPARE(rig.zoneDrops, 1);
    QVERIFY(rig.prompter.shown.isEmpty());
}

void TstProfileFile::saveFails_data()
{
    QTest::addColumn<QString>("maxBoxes");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "Saving bot settings:Type mismatch";
    QTest::newRow("not a number") << "many"
                                  << "Saving bot settings:Type mismatch";
    QTest::newRow("a fraction") << "1.5"
                                << "Saving bot settings:Type mismatch";
    // 40000 is above 32767 and -32769 is one below -32768, the limits of a signed 16-bit number. A
    // whole number outside them is an overflow, while other text is a type mismatch.
    QTest::newRow("too large") << "40000"
                               << "Saving bot settings:Overflow";
    QTest::newRow("too small") << "-32769"
                               << "Saving bot settings:Overflow";
}

void TstProfileFile::saveFails()
{
    QFETCH(QString, maxBoxes);
    QFETCH(QString, message);
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    setFieldValue(rig.store, QStringLiteral("frmSettings.txtMaxBotty"), maxBoxes);
    writeFileBytes(rig.dataFile(QStringLiteral("Templates/base.dat")), "cached");
    const QString path = rig.profile(QStringLiteral("farm.json"));
    writeFileBytes(path, "old profile");

    QVERIFY(!writeProfile(rig.context, path));

    QCOMPARE(rig.prompter.shown.size(), 1);
    QCOMPARE(rig.prompter.shown[0].text, message);
    QCOMPARE(rig.prompter.shown[0].icon, MsgIcon::Warning);
    QCOMPARE(rig.prompter.shown[0].title, QString());
    // A failed save must not cost the user the old profile: its bytes are still the ones written
    // above.
    QCOMPARE(fileBytes(path), QByteArray("old profile"));
    QVERIFY(rig.engine.sent.isEmpty());
    // The steps before the failing one have run, the zone step after it has not.
    QVERIFY(rig.applied);
    QVERIFY(!QFile::exists(rig.dataFile(QStringLiteral("Templates/base.dat"))));
    QCOMPARE(rig.zoneDrops, 0);
    // The default client is recorded although the profile was not written, since that step comes
    // before the failing one.
    QCOMPARE(fileBytes(rig.dataFile(QStringLiteral("Templates/client_selection.dat"))),
             QByteArray("Official\r\n"));
}

void TstProfileFile::saveWhileEngineAway()
{
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    // A save does not depend on the engine. The file is written without a prompt, and no message
    // is recorded as sent.
    rig.engine.connected = false;
    QVERIFY(!rig.save().isEmpty());
    QVERIFY(rig.prompter.shown.isEmpty());
    QVERIFY(rig.engine.sent.isEmpty());
}

void TstProfileFile::saveCannotWrite()
{
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    // The folder in this path does not exist. The save reports the failure and does not create the
    // folder.
    QVERIFY(!writeProfile(rig.context, rig.profile(QStringLiteral("no/such/folder.json"))));
    QCOMPARE(rig.prompter.shown.size(), 1);
    QVERIFY(rig.prompter.shown[0].text.startsWith(u"Saving bot settings:"));
    QVERIFY(rig.engine.sent.isEmpty());
}

void TstProfileFile::zoneTexts()
{
    QString none = QStringLiteral("no zone here");
    QString zone = QStringLiteral("<ZONE>1,2</ZONE>");
    // The function changes its argument in place: a text without a ZONE tag becomes empty, and one
    // with the tag stays as it is.
    dropZoneTextWithoutZone(none);
    dropZoneTextWithoutZone(zone);
    QCOMPARE(none, QString());
    QCOMPARE(zone, QStringLiteral("<ZONE>1,2</ZONE>"));
}

void TstProfileFile::loadFallsBackToWorkingProfile()
{
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    writeTextFile(rig.profile(QStringLiteral("autolock.json")),
                  block({"BotTickTime=42"}) + sectionEnvelope(u"EVENTS", rows({"ev"})));
    // missing.json does not exist, so the keys and the sections both come from autolock.json.
    loadProfile(rig.context, rig.profile(QStringLiteral("missing.json")));
    QCOMPARE(rig.store.text(u"frmMiscellaneous.Txt_botTicktime"), QStringLiteral("42"));
    QCOMPARE(rig.sections.body(u"EVENTS"), rows({"ev"}));

    // Without the working profile every key reads as absent and every body is empty.
    QFile::remove(rig.profile(QStringLiteral("autolock.json")));
    // Set to 1 first, so that the 0 after the load shows a reset and not an untouched field.
    setFieldValue(rig.store, QStringLiteral("frmSettings.CheckFleeWhenAttacked"),
                  QStringLiteral("1"));
    loadProfile(rig.context, rig.profile(QStringLiteral("missing.json")));
    QCOMPARE(rig.sections, SectionBodies());
    QCOMPARE(rig.store.text(u"frmMiscellaneous.Txt_botTicktime"), QStringLiteral("0"));
    QCOMPARE(rig.store.state(u"frmSettings.CheckFleeWhenAttacked"), 0);
    // An absent key does not mean 0 for every field: these two options come back as 1, while the
    // check box above goes to 0.
    QCOMPARE(rig.store.state(u"frmWarToolSettings.autolock_GameClient"), 1);
    QCOMPARE(rig.store.state(u"frmWarToolSettings.OptionAT_Ships"), 1);
    QCOMPARE(fieldValue(rig.store, QStringLiteral("frmWarToolSettings.list_npc_details")),
             QString());
    // Neither load found a ClientName, so nothing was applied. loadClientName tests that rule by
    // itself.
    QVERIFY(!rig.applied);
    QVERIFY(rig.prompter.shown.isEmpty());
}

void TstProfileFile::loadClientName_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("selectionFile"); // null: not written
    QTest::newRow("official") << QStringList{"ClientName=Official"} << "Official\r\n";
    // The length of the name decides, not whether it is known: six letters are written to the
    // file, the five of the next row are not.
    QTest::newRow("a name of six letters nobody knows")
        << QStringList{"ClientName=Kaiser"} << "Kaiser\r\n";
    QTest::newRow("five letters") << QStringList{"ClientName=Maxth"} << QString();
    QTest::newRow("absent") << QStringList{} << QString();
}

void TstProfileFile::loadClientName()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, selectionFile);
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    rig.loadText(block(lines));
    const QString selection = rig.dataFile(QStringLiteral("Templates/client_selection.dat"));
    // The file and the apply go together: both happen for a name that is taken, and neither for
    // one that is not.
    QCOMPARE(QFile::exists(selection), !selectionFile.isNull());
    QCOMPARE(rig.applied, !selectionFile.isNull());
    if (!selectionFile.isNull())
        QCOMPARE(fileBytes(selection), selectionFile.toLatin1());
}

void TstProfileFile::loadUnreadableFile()
{
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    const QString path = rig.profile(QStringLiteral("locked.json"));
    writeTextFile(path, block({"BotTickTime=42"}));
    QFile::setPermissions(path, QFileDevice::Permissions());
    // For a user who may read any file the load would succeed and there would be nothing to test.
    QFile probe(path);
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("this user reads files without permission");
    loadProfile(rig.context, path);
    QCOMPARE(rig.prompter.shown.size(), 1);
    QVERIFY(rig.prompter.shown[0].text.startsWith(u"Settings file error:"));
    QCOMPARE(rig.prompter.shown[0].title, QStringLiteral("Error ini"));
    // 0 is the value of an absent key, so nothing of the 42 in the file has reached the store.
    QCOMPARE(rig.store.text(u"frmMiscellaneous.Txt_botTicktime"), QStringLiteral("0"));
}

void TstProfileFile::stableAfterOneRoundTrip_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<int>("seed"); // 0: initial values
    // Two registries with six states each make twelve rows. The row's name shows the seed, so a
    // failing state can be run alone.
    for (const char* registry : {"standin", "forms"}) {
        for (int seed : {0, 1, 2, 3, 4, 5})
            QTest::addRow("%s, state %d", registry, seed) << QString::fromLatin1(registry) << seed;
    }
}

void TstProfileFile::stableAfterOneRoundTrip()
{
    QFETCH(QString, registry);
    QFETCH(int, seed);
    ProfileRig first(registryNamed(registry));
    {
        // Fields that the store cannot hold would lose their values and look like errors of the
        // save or the load, so the test stops here first.
        const QStringList bad = unusableFields(first.store);
        if (!bad.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("the store cannot hold %1 profile fields").arg(bad.size())));
    }
    if (seed)
        randomState(first.store, first.sections, quint32(seed));
    const QString written = first.save();
    QVERIFY(!written.isEmpty());

    // The first load may still bring odd values into their proper form, so the first file is not
    // compared. From the second save on, the bytes must stay the same.
    ProfileRig second(registryNamed(registry));
    second.loadText(written);
    const QString again = second.save();
    // A new rig for each step, so that nothing but the written text passes from one to the next.
    ProfileRig third(registryNamed(registry));
    third.loadText(again);
    third.save();
    QCOMPARE(fileBytes(third.profile(QStringLiteral("out.json"))),
             fileBytes(second.profile(QStringLiteral("out.json"))));
}

void TstProfileFile::sectionTagsInsideAreNotWritten()
{
    // A section is found by its first tag: one inside a value or a body would
    // make the saved profile load as another one.
    ProfileRig first(registryNamed(QStringLiteral("forms")));
    const QString field = QStringLiteral("frmGG_EternalBL_Settings.txt_corners_limit_hp");
    // With the two tags taken out, the 5 and the 0 join to 50, which the second rig must read
    // back.
    first.store.setText(field, QStringLiteral("5<ZETA_SETTINGS>0</EVENTS>"));
    // Taking out the inner opening tag joins the pieces around it into a closing tag of
    // ZETA_SETTINGS, so a single pass is not enough. What remains is the row [a].
    first.sections.setBody(u"EVENTS", QStringLiteral("\r\n[a]</ZETA_SETT<ZETA_SETTINGS>INGS>\r\n"));
    const QString written = first.save();
    // The one tag left of each kind is the one the save itself puts around the section.
    QCOMPARE(written.count(u"<ZETA_SETTINGS>"), 1);
    QCOMPARE(written.count(u"</ZETA_SETTINGS>"), 1);
    QCOMPARE(written.count(u"</EVENTS>"), 1);
    ProfileRig second(registryNamed(QStringLiteral("forms")));
    second.loadText(written);
    QCOMPARE(second.store.text(field), QStringLiteral("50"));
    QCOMPARE(second.sections.body(u"EVENTS"), QStringLiteral("\r\n[a]\r\n"));
    // This section was never filled. A stray tag left in the text would have given it a piece of
    // some other part of the profile.
    QCOMPARE(second.sections.body(u"ZETA_SETTINGS"), QString());
    // And stays as it is from then on.
    const QString again = second.save();
    ProfileRig third(registryNamed(QStringLiteral("forms")));
    third.loadText(again);
    QCOMPARE(third.save(), again);
}

void TstProfileFile::badInput_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    // The three keys differ in case alone and count as the same key. The first value gives its
    // client 1, and the client of the second stays at 0.
    QTest::newRow("repeated key: the first, whatever its case")
        << block({"ClientName=KaiserClient", "CLIENTNAME=Maxthon", "clientname=Official"})
        << QStringList{"frmWarToolSettings.autolock_GameClientKaiser=1",
                       "frmWarToolSettings.autolock_GameClientMaxthon=0"};
    // The search goes on in a later block of the same name, whatever its case, but passes over the
    // block between: the result is 9, not 5.
    QTest::newRow("a key only in a second settings section")
        << block({"WaitDead=3"}) + "[Other]\r\nBotTickTime=5\r\n[SETTINGS]\r\nBotTickTime=9\r\n"
        << QStringList{"frmSettings.TextWaitDead=3", "frmMiscellaneous.Txt_botTicktime=9"};
    QTest::newRow("keys before the settings header are not read")
        << "BotTickTime=5\r\n" + block({"WaitDead=3"})
        << QStringList{"frmMiscellaneous.Txt_botTicktime=0", "frmSettings.TextWaitDead=3"};
    // For the keys, [name:x] starts another block, so the BotTickTime behind it is not found and
    // reads as 0. The same two lines still arrive as rows of EVENTS.
    QTest::newRow("a section row that looks like a header ends the block")
        << block({"WaitDead=3"}) + "<EVENTS>\r\n[name:x]\r\nBotTickTime=5\r\n</EVENTS>\r\n"
        << QStringList{"frmMiscellaneous.Txt_botTicktime=0",
                       "frmWarToolSettings.ListEvents=[name:x]|BotTickTime=5"};
    // Each section is looked for by its own tags over the whole text, so two may overlap and hold
    // a tag of the other as a row. DISPATCH is not closed and so has no body.
    QTest::newRow("unbalanced and nested sections")
        << block({"WaitDead=3"}) +
               "<EVENTS>ab\r\n<TIMED_KEYS>tk\r\n</EVENTS>\r\n</TIMED_KEYS>\r\n<DISPATCH>open"
        << QStringList{"frmWarToolSettings.ListEvents=ab|<TIMED_KEYS>tk",
                       "frmSettings.ListTimedKeys=tk|</EVENTS>", "frmDispatch.ListRetrievers="};
    QTest::newRow("lines ended by LF or CR alone")
        << "[settings]\nWaitDead=3\rBotTickTime=4\n"
        << QStringList{"frmSettings.TextWaitDead=3", "frmMiscellaneous.Txt_botTicktime=4"};
    QTest::newRow("an empty file") << "" << QStringList{"frmSettings.TextWaitDead=0"};
}

void TstProfileFile::badInput()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    rig.loadText(file);
    for (const QString& e : expected) {
        // Splits at the first equals sign, so the value may contain more of them, as in the
        // expected row [name:x]|BotTickTime=5.
        const qsizetype eq = e.indexOf(u'=');
        QCOMPARE(fieldValue(rig.store, e.left(eq)), e.mid(eq + 1));
    }
}

void TstProfileFile::binary()
{
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    // A fixed seed gives the same junk on each run, with zero bytes and stray brackets among it.
    QRandomGenerator rng(7);
    QByteArray junk(256 * 1024, '\0');
    for (char& c : junk)
        c = char(rng.bounded(256));
    // The line end in front gives the header a line of its own, whatever byte the junk ends with.
    const QByteArray file = junk + "\r\n[settings]\r\nBotTickTime=66\r\n" + junk;
    writeFileBytes(rig.profile(QStringLiteral("junk.json")), file);
    loadProfile(rig.context, rig.profile(QStringLiteral("junk.json")));
    QCOMPARE(rig.store.text(u"frmMiscellaneous.Txt_botTicktime"), QStringLiteral("66"));
    // The state that came out of the junk must still be one that can be saved.
    QVERIFY(!rig.save().isEmpty());
}

void TstProfileFile::truncated()
{
    ProfileRig source(registryNamed(QStringLiteral("standin")));
    setFieldValue(source.store, QStringLiteral("frmMiscellaneous.Txt_botTicktime"),
                  QStringLiteral("123"));
    source.sections.setBody(u"EVENTS", rows({"event one", "event two"}));
    const QString full = source.save();
    // The search includes the line end before the key, and the 2 skips it, so keyAt is the
    // position of the key's first letter.
    const qsizetype keyAt = full.indexOf(u"\r\nBotTickTime=") + 2;
    const qsizetype lineEnd = full.indexOf(u"\r\n", keyAt);
    // Each cut gets a new rig, so no value is left over from a longer or shorter text.
    for (qsizetype cut = 0; cut < full.size(); cut += 29) {
        ProfileRig rig(registryNamed(QStringLiteral("standin")));
        rig.loadText(full.left(cut));
        const QString tick = rig.store.text(u"frmMiscellaneous.Txt_botTicktime");
        // The key and its equals sign take 12 characters. A cut up to keyAt + 12 leaves no digit
        // and gives 0, and one from lineEnd on leaves 123 whole. A cut in between leaves 1 or 12
        // and is not compared, but it must not cause a prompt either.
        if (cut >= lineEnd)
            QCOMPARE(tick, QStringLiteral("123"));
        else if (cut <= keyAt + 12)
            QCOMPARE(tick, QStringLiteral("0"));
        QVERIFY(rig.prompter.shown.isEmpty());
    }
}

void TstProfileFile::megabytes()
{
    ProfileRig rig(registryNamed(QStringLiteral("standin")));
    QStringList npcRows;
    for (int i = 0; i < 40000; ++i)
        npcRows << QStringLiteral("[name:npc %1][ammo:x-2][priority:1][distance:500]").arg(i);
    QString shortLines;
    for (int i = 0; i < 300000; ++i)
        shortLines += QStringLiteral("y\r\n");
    const QString file = block({"BotTickTime=31"}) +
                         sectionEnvelope(u"NPC_SETTINGS_2", rows(npcRows)) +
                         sectionEnvelope(u"AUTOLOCKNPC_SETTINGS", rows(npcRows)) +
                         sectionEnvelope(u"EVENTS", shortLines);
    QVERIFY(file.size() > 4'000'000);
    QElapsedTimer clock;
    clock.start();
    rig.loadText(file);
    // The time is printed for the reader of the log; the test sets no limit on it.
    qInfo("a profile of %lld characters loaded in %lld ms", qlonglong(file.size()),
          qlonglong(clock.elapsed()));
    QCOMPARE(rig.store.text(u"frmMiscellaneous.Txt_botTicktime"), QStringLiteral("31"));
    // Only the reporting fill tells of the rows a list cannot hold.
    QCOMPARE(rig.prompter.shown.size(), 1);
    QVERIFY(rig.prompter.shown[0].text.startsWith(u"Error:"));
    // Both lists stop at kMaxRows and leave out the rest of the 40,000 rows, though only one
    // prompt was shown.
    QCOMPARE(rig.store.list(u"frmSettings_Npc.list_npc_details").size(), ListModel::kMaxRows);
    QCOMPARE(rig.store.list(u"frmWarToolSettings.list_npc_details").size(), ListModel::kMaxRows);
    // One-letter rows are not taken into the list, so 300,000 of them leave it empty and never
    // meet the row limit.
    QCOMPARE(rig.store.list(u"frmWarToolSettings.ListEvents").size(), 0);
    // The section keeps its full text even though the list was cut short.
    QCOMPARE(rig.sections.body(u"NPC_SETTINGS_2"), rows(npcRows));
}

QTEST_GUILESS_MAIN(TstProfileFile)
#include "tst_profilefile.moc"

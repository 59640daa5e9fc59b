// Translations: the binding table against the real windows, applying a file,
// the choice file, hostile translation files.
#include "l10n/tooltexts.h"
#include "l10n/translations.h"
#include "l10n/ui/languagechooser.h"
#include "l10n/ui/translationapplier.h"
#include "minimap/viewoptions.h"
#include "platform/qthttpclient.h"
#include "profile/profile.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/search.h"
#include "settings/settingsstore.h"
#include "shell/ui/buttonlooks.h"
#include "shell/ui/captions.h"
#include "shell/ui/mainwindow.h"
#include "shell/web.h"
#include "support/fakes.h"
#include "text/files.h"
#include "windows/settingswindow.h"
#include "windows/settingswindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace velto;
using namespace Qt::StringLiterals;

// Loads translation files into temporary folders, applies them to windows built by the program's
// own classes and compares the captions, tool tips and message texts that come out. Qt Test calls
// init() before and cleanup() after each test, and again for each data row, so a caption changed
// by one row cannot reach the next. The tests reach controls through window() and target(), which
// turn a form name and a control name from the binding table into a live object. Tests of the
// shipped files work on copies taken from VELTO_LANG_DIR.
class TstTranslations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyTargetIsThere();
    void applyOverAWindow();
    void markupShownAsText();
    // Qt Test pairs a slot with the one of the same name plus "_data": that one fills the rows,
    // then the test runs once per row. Renaming one of them without the other breaks the pair.
    void shippedFilesHoldEveryKey_data();
    void shippedFilesHoldEveryKey();
    void englishFileHoldsTheDesignedCaptions();
    void textsPutTogetherInCode_data();
    void textsPutTogetherInCode();
    void settingsFoundByTheirGermanCaption();
    void hostileFiles_data();
    void hostileFiles();
    void choiceFile_data();
    void choiceFile();
    void downloadFromTheService();
    void chooserStartsAtEnglish();

private:
    // The main window is made by init() itself and is not looked up in SettingsWindows, so its
    // form name is answered here; other names go to m_windows.
    QWidget* window(const QString& form)
    {
        if (form == u"mainForm")
            return m_main;
        return m_windows->window(form);
    }
    // Finds the control by object name at any depth below its window. It asks for QObject, not
    // QWidget, so that menus' actions can be found too. The result is null both for an unknown
    // window and for an unknown control.
    QObject* target(const TranslationTarget& t)
    {
        QWidget* w = window(t.form.toString());
        return w ? w->findChild<QObject*>(t.control.toString()) : nullptr;
    }

    // These six are owned by the fixture: init() creates them and cleanup() deletes them, so none
    // may be kept beyond a single test or row.
    QTemporaryDir* m_dir = nullptr;
    SettingsStore* m_store = nullptr;
    SectionBodies* m_sections = nullptr;
    test::FakePrompter* m_prompter = nullptr;
    SettingsWindows* m_windows = nullptr;
    MainWindow* m_main = nullptr;
};

void TstTranslations::init()
{
    m_dir = new QTemporaryDir;
    m_store = new SettingsStore(allForms());
    m_sections = new SectionBodies;
    m_prompter = new test::FakePrompter;
    // The store, the section bodies and the prompter are dereferenced here, so they must have been
    // created before this line.
    SettingsEnv env{*m_store, *m_sections, *m_prompter, nullptr, m_dir->path(), {}, {}, {}};
    m_windows = new SettingsWindows(std::move(env));
    // Registration has to come before the first window() call, since the settings windows are
    // asked for by form name.
    registerSettingsWindows(*m_windows);
    m_main = new MainWindow;
}

void TstTranslations::cleanup()
{
    // Deletion runs in the reverse order of init(): the windows go before the store, sections and
    // prompter they were built with, and the temporary folder goes last because its path was
    // handed to them.
    delete m_main;
    delete m_windows;
    delete m_prompter;
    delete m_sections;
    delete m_store;
    delete m_dir;
}

void TstTranslations::everyTargetIsThere()
{
    for (const TranslationTarget& t : translationTable()) {
        // The view options add these two to the main window's menu at load.
        if (t.control == u"NpcName_MM" || t.control == u"Menu_ShowShipType")
            continue;
        // QVERIFY2 leaves the test at the first failure, so the message gives form and control to
        // tell which table entry has no object.
        QObject* o = target(t);
        QVERIFY2(o, qPrintable(t.form.toString() + u'/' + t.control.toString()));
        // A caption to fall back on, where the control is captioned at all.
        if (!t.toolTip)
            QVERIFY2(!captionOf(o).isEmpty(), qPrintable(t.control.toString()));
    }
}

void TstTranslations::applyOverAWindow()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lang"));
    // The file translates only a few keys on purpose: tabNpc is there but tabGeneral is not, and
    // ClientUpdate is there but its title is not. The checks below need both cases.
    QVERIFY(writeTextFile(dir.filePath("lang/FR_translation.xml"),
                          u"<root><tabNpc>PNJ</tabNpc><toolTipSAB>Munitions SAB</toolTipSAB>"
                          u"<sendTitle>Envoyer</sendTitle><GroupAcceptEveryoneTitle>Tout le monde"
                          u"</GroupAcceptEveryoneTitle><mapViewTabTitle>Carte</mapViewTabTitle>"
                          u"<ClientUpdate>Mise a jour</ClientUpdate></root>"));
    const Translation fr = Translation::load(dir.path(), u"FR");
    QWidget* general = window(u"frmSettings"_s);
    QWidget* npc = window(u"frmSettings_Npc"_s);
    // Each call covers one window and the table entries of the form named with it, so three
    // windows need three calls.
    applyTranslationTo(general, u"frmSettings", fr);
    applyTranslationTo(npc, u"frmSettings_Npc", fr);
    applyTranslationTo(m_main, u"mainForm", fr);
    const auto caption = [](QWidget* w, const char* name) {
        return captionOf(w->findChild<QObject*>(QString::fromLatin1(name)));
    };
    QCOMPARE(caption(general, "btn_npc"), u"PNJ"_s);
    QCOMPARE(caption(general, "btn_general"), u"General"_s); // no key: the designed caption
    QCOMPARE(caption(general, "CheckSendResourcesFromSkylab"), u"Envoyer"_s);
    QCOMPARE(caption(m_main, "cmd_mapView"), u"Carte"_s);
    QCOMPARE(npc->findChild<QWidget*>(u"CheckSab"_s)->toolTip(), u"Munitions SAB"_s);
    // The quirks of every application: a small font, a wide box.
    QCOMPARE(general->findChild<QWidget*>(u"CheckSendResourcesFromSkylab"_s)->font().pointSizeF(),
             7.0);
    // Integer division: 5000 / 15 is 333 pixels.
    QCOMPARE(general->findChild<QWidget*>(u"CheckAcceptRandomInvites"_s)->minimumWidth(),
             5000 / 15);
    MessageTexts texts;
    // Fills in only what the file holds. The text becomes "Mise a jour", while the title keeps the
    // empty default of a fresh MessageTexts.
    fr.applyMessageTexts(texts);
    QCOMPARE(texts.clientUpdateText, u"Mise a jour"_s);
    QCOMPARE(texts.clientUpdateTitle, QString()); // kept as built in

    // Another language without the file: the designed captions come back.
    const Translation none = Translation::load(dir.path(), u"DE");
    // A missing file is no error: load() gives an empty translation, which can be applied like any
    // other.
    QVERIFY(none.isEmpty());
    // The button reads "PNJ" at this point, so applying has to know the designed caption from
    // somewhere other than the control's present text. Without that, changing the language would
    // leave words of the previous one behind.
    applyTranslationTo(general, u"frmSettings", none);
    QCOMPARE(caption(general, "btn_npc"), u"NPC"_s);
    QCOMPARE(caption(general, "CheckSendResourcesFromSkylab"), u"Send"_s);
}

void TstTranslations::markupShownAsText()
{
    // A downloaded file's captions and tool tips are text, never pictures or links.
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lang"));
    // The width of 12000 makes a mistake measurable: if the label laid this out as rich text, the
    // picture would stretch its size hint far beyond the 1000 checked below.
    const QString markup =
        u"<b>x</b><img src=\"/usr/share/pixmaps/debian-logo.png\" width=12000>"_s;
    QVERIFY(writeTextFile(dir.filePath("lang/XX_translation.xml"),
                          u"<root><mapViewTabTitle>"_s + markup +
                              u"</mapViewTabTitle><toolTipSAB>"_s + markup +
                              u"</toolTipSAB></root>"_s));
    const Translation xx = Translation::load(dir.path(), u"XX");
    applyTranslationTo(m_main, u"mainForm", xx);
    QWidget* npc = window(u"frmSettings_Npc"_s);
    applyTranslationTo(npc, u"frmSettings_Npc", xx);
    auto* label = m_main->findChild<QLabel*>(u"cmd_mapView"_s);
    // The label keeps the characters unescaped because its format is set to plain text. Escaping
    // them as well would show "&lt;b&gt;" to the user.
    QCOMPARE(label->text(), markup);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->sizeHint().width() < 1000);
    // A tool tip has no text format to set, and Qt guesses rich text from its content, so here the
    // markup has to be escaped instead.
    const QString tip = npc->findChild<QWidget*>(u"CheckSab"_s)->toolTip();
    QVERIFY(tip.contains(u"&lt;img src=&quot;"_s));
    QVERIFY(!tip.contains(u"<img"_s));
    QTextDocument shown;
    // Rendering the tip as HTML must give back the original characters, which proves that it was
    // escaped exactly once.
    shown.setHtml(tip);
    QCOMPARE(shown.toPlainText(), markup);
}

void TstTranslations::shippedFilesHoldEveryKey_data()
{
    QTest::addColumn<QString>("code");
    for (const QString& code : languageCodes())
        QTest::newRow(qPrintable(code)) << code;
}

void TstTranslations::shippedFilesHoldEveryKey()
{
    QFETCH(QString, code);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lang"));
    const QString name = code + u"_translation.xml"_s;
    // load() looks for lang/<code>_translation.xml below the folder it is given, so the shipped
    // file is copied into that layout.
    QVERIFY(
        QFile::copy(QStringLiteral(VELTO_LANG_DIR) + u'/' + name, dir.filePath(u"lang/"_s + name)));
    const Translation t = Translation::load(dir.path(), code);
    for (const QString& key : translationKeys()) {
        QVERIFY2(t.has(key), qPrintable(key));
        // U+FFFD is what a decoder puts in place of bytes it cannot read, so finding one means
        // that the file's encoding and the reader's do not agree.
        QVERIFY2(!t.value(key).contains(u'\uFFFD'), qPrintable(key)); // read in the right encoding
    }
    // The tool's own texts too, each with the places for values its English has.
    static const QRegularExpression place(u"%[1-9]"_s);
    for (const ToolText& own : toolTexts()) {
        const QString key = own.key.toString();
        QVERIFY2(t.has(key), qPrintable(key));
        QStringList english, translated;
        for (const QRegularExpressionMatch& m : place.globalMatch(own.english.toString()))
            english << m.captured();
        for (const QRegularExpressionMatch& m : place.globalMatch(t.value(key)))
            translated << m.captured();
        // Sorting lets a translation move its places but not drop, add or repeat one. "%1 of %2"
        // against "Limit %2: %1" gives the same list, while "%1" against "%1 %1" does not.
        english.sort();
        translated.sort();
        QVERIFY2(english == translated, qPrintable(code + u": "_s + key));
    }
    // And no key that neither table knows.
    QFile file(dir.filePath(u"lang/"_s + name));
    // has() only answers for a key one already knows, so surplus keys are looked for in the raw
    // text.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList specKeys = translationKeys();
    QSet<QString> known(specKeys.cbegin(), specKeys.cend());
    for (const ToolText& own : toolTexts())
        known.insert(own.key.toString());
    // Three element names are accepted besides those of the two tables; ClientUpdate, for one, is
    // read by applyMessageTexts().
    known << u"ClientUpdate"_s << u"ClientUpdateTitle"_s << u"translation"_s;
    // Matches opening tags without attributes; a closing tag fails on its slash. A tag written
    // inside a caption would be reported as an unknown key too.
    static const QRegularExpression element(u"<([A-Za-z_][\\w.-]*)>"_s);
    for (const QRegularExpressionMatch& m : element.globalMatch(text))
        QVERIFY2(known.contains(m.captured(1)), qPrintable(code + u": "_s + m.captured(1)));
    MessageTexts texts;
    t.applyMessageTexts(texts);
    QVERIFY(!texts.clientUpdateText.isEmpty());
}

void TstTranslations::textsPutTogetherInCode_data()
{
    // A text that code puts together from a pattern of the table and values:
    // the pattern in the language, the same values; the pattern that fixes the
    // most letters wins; places may change their order; a text the table does
    // not know stays as it is.
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("shown");
    // The general pattern would fit as well, with "x.json loaded!" as its value, and would leave
    // the English word in "Profil: x.json loaded!".
    QTest::newRow("more specific first")
        << u"Profile: x.json loaded!"_s << u"Profil: x.json geladen!"_s;
    QTest::newRow("general") << u"Profile: x.json"_s << u"Profil: x.json"_s;
    // The values are numbered by their English places: %1 is 3 and %2 is 5, so "Limit %2: %1"
    // becomes "Limit 5: 3".
    QTest::newRow("places reordered")
        << u"3 deaths of the profile's limit of 5"_s << u"Limit 5: 3"_s;
    // The value itself holds "%1". It must come out as it went in and not be taken for a place to
    // fill.
    QTest::newRow("value with a percent") << u"Profile: 50%1"_s << u"Profil: 50%1"_s;
    QTest::newRow("exact") << u"Statistics"_s << u"Statistik"_s;
    QTest::newRow("unknown") << u"Something else: 4"_s << u"Something else: 4"_s;
    // The value of the outer pattern is itself a known text, so it is translated before it is put
    // in: "Speichern:" is followed by the German sentence, whose own value is the path.
    QTest::newRow("a text within a text")
        << u"Saving bot settings:The file cannot be written: /p/a.json"_s
        << u"Speichern:Datei nicht schreibbar: /p/a.json"_s;
}

void TstTranslations::textsPutTogetherInCode()
{
    QFETCH(QString, english);
    QFETCH(QString, shown);
    // fromText() takes the content directly, so no file or folder is needed. The wording is the
    // test's own and does not depend on the shipped German file.
    const Translation t = Translation::fromText(
        u"<Profile1Loaded>Profil: %1 geladen!</Profile1Loaded><Profile1>Profil: %1</Profile1>"
        "<N1DeathsOfTheProfileSLimitOf2>Limit %2: %1</N1DeathsOfTheProfileSLimitOf2>"
        "<Statistics>Statistik</Statistics><SavingBotSettings>Speichern:%1</SavingBotSettings>"
        "<TheFileCannotBeWritten1>Datei nicht schreibbar: %1</TheFileCannotBeWritten1>");
    QCOMPARE(t.shown(english), shown);
}

// Where a form table gives a control its caption, the English file must hold
// that caption letter for letter, or English users would read other words. A key
// that captions controls of different captions holds one of them.
void TstTranslations::englishFileHoldsTheDesignedCaptions()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lang"));
    QVERIFY(QFile::copy(QStringLiteral(VELTO_LANG_DIR) + u"/EN_translation.xml"_s,
                        dir.filePath(u"lang/EN_translation.xml"_s)));
    const Translation english = Translation::load(dir.path(), u"EN");
    const FormRegistry registry = allForms();
    QHash<QString, QStringList> captionsOfKey; // "form/key" -> the designed captions
    for (const TranslationTarget& target : translationTable()) {
        // The form tables are compared for captions only, so tool tip entries are left out.
        if (target.toolTip)
            continue;
        const QString entry = target.form.toString() + u'/' + target.key.toString();
        // Set as soon as the form has a table, even if that table gives this control no caption.
        // Such a control is then left out instead of being looked up in a live window.
        bool tabled = false;
        for (const FormDef& form : registry.forms) {
            if (form.name != target.form)
                continue;
            tabled = true;
            for (const FieldDef& field : form.fields)
                if (field.control == target.control && !field.caption.isEmpty())
                    captionsOfKey[entry].append(field.caption);
        }
        if (tabled)
            continue;
        // A window without a form table (the main window): the caption it is
        // built with, or the view menu's own table.
        QString designed;
        // The view menu's items are asked first, because some of them are not in the main window
        // that init() builds.
        for (const ViewMenuItem& item : viewMenuItems())
            if (target.control == QLatin1String(item.menu))
                designed = QString::fromLatin1(item.caption);
        if (designed.isEmpty())
            if (QObject* o = this->target(target))
                designed = captionOf(o);
        if (!designed.isEmpty())
            captionsOfKey[entry].append(designed);
    }
    // Guards against passing on nothing: if the tables were empty or the names no longer matched,
    // there would be no difference to find.
    QVERIFY(captionsOfKey.size() > 100);
    QStringList differences;
    for (auto it = captionsOfKey.cbegin(); it != captionsOfKey.cend(); ++it) {
        // Takes what follows the first slash, so "frmSettings/tabNpc" gives "tabNpc".
        const QString key = it.key().section(u'/', 1);
        // This is a whole-string, case-sensitive comparison with each designed caption. A key
        // missing from the file gives an empty value and so counts as a difference.
        if (!it.value().contains(english.value(key)))
            differences << u"%1: \"%2\" for \"%3\""_s.arg(it.key(), english.value(key),
                                                          it.value().join(u"\" or \""_s));
    }
    // A QHash has no fixed order, so sorting keeps the output the same from run to run. All
    // differences are printed before the test fails, so one run shows the whole list.
    differences.sort();
    for (const QString& difference : std::as_const(differences))
        qWarning("%s", qPrintable(difference));
    QVERIFY2(differences.isEmpty(), "the English file differs from the form tables");
}

// A German user finds each setting by the caption the German file gives it.
void TstTranslations::settingsFoundByTheirGermanCaption()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lang"));
    QVERIFY(QFile::copy(QStringLiteral(VELTO_LANG_DIR) + u"/DE_translation.xml"_s,
                        dir.filePath(u"lang/DE_translation.xml"_s)));
    const Translation german = Translation::load(dir.path(), u"DE");
    const FormRegistry registry = allForms();
    // The index is built from the form tables together with the German texts by control, so the
    // search below runs on the words a German user sees.
    const SettingsIndex index = SettingsIndex::build(registry, textsByControl(german));
    int checked = 0;
    for (const TranslationTarget& t : translationTable()) {
        const QString caption = german.value(t.key);
        // Left out are tool tips, captions without a searchable word, and controls for which the
        // store has no definition under "form.control", as these are not settings.
        if (t.toolTip || searchWords(caption).isEmpty() ||
            !m_store->def(t.form.toString() + u'.' + t.control.toString()))
            continue;
        bool found = false;
        // One matching hit anywhere in the list is enough. Several settings may share a caption,
        // so the position is not checked.
        for (const SettingHit& hit : index.find(caption, 0))
            found = found || (hit.form == t.form && hit.control == t.control);
        QVERIFY2(found, qPrintable(t.control.toString() + u" \""_s + caption + u'"'));
        ++checked;
    }
    // Without a lower bound the test would also pass if the conditions above skipped every entry.
    QVERIFY(checked > 100);
}

void TstTranslations::hostileFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("tabNpc"); // empty: no value, the designed caption stays

    // The first of two equal keys counts.
    QTest::newRow("repeated key") << QByteArray("<tabNpc>one</tabNpc><tabNpc>two</tabNpc>")
                                  << u"one"_s;
    QTest::newRow("empty value") << QByteArray("<tabNpc></tabNpc>") << QString();
    // Without a closing tag there is no value; the rest of the file must not become the caption.
    QTest::newRow("never closed") << QByteArray("<tabNpc>open") << QString();
    // What lies between the tags is taken as text, inner tags included, so the caption shows them
    // literally.
    QTest::newRow("nested") << QByteArray("<tabNpc><tabGeneral>x</tabGeneral></tabNpc>")
                            << u"<tabGeneral>x</tabGeneral>"_s;
    static const char binary[] = "\x00\xff\xfe<tabNpc>\x01\x02</tabNpc>\x00";
    // The size is passed because a QByteArray made from the bare pointer would stop at the leading
    // zero byte. The array is 24 bytes long; less the terminator added by the language, 23 remain,
    // the written zero at the end among them.
    QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) // its size, not a guess
                            << u"\x01\x02"_s;
    // The key follows 5,242,880 filler bytes, so a reader that stopped early would miss it.
    QTest::newRow("5 MB") << (QByteArray(5 * 1024 * 1024, 'x') + "<tabNpc>late</tabNpc>")
                          << u"late"_s;
}

void TstTranslations::hostileFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, tabNpc);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lang"));
    // Written as raw bytes, so that the invalid ones reach the file unchanged.
    QVERIFY(writeFileBytes(dir.filePath("lang/ES_translation.xml"), content));
    const Translation t = Translation::load(dir.path(), u"ES");
    // An empty value counts as no value: has() is false for it, just as for a key that is missing.
    QCOMPARE(t.has(u"tabNpc"), !tabNpc.isEmpty());
    QCOMPARE(t.value(u"tabNpc"), tabNpc);
    QWidget* general = window(u"frmSettings"_s);
    applyTranslationTo(general, u"frmSettings", t);
    QCOMPARE(captionOf(general->findChild<QObject*>(u"btn_npc"_s)),
             tabNpc.isEmpty() ? u"NPC"_s : tabNpc);
}

void TstTranslations::choiceFile_data()
{
    QTest::addColumn<QString>("stored"); // the file's whole text; "-": no file
    QTest::addColumn<QString>("chosen");
    QTest::newRow("no file") << "-"
                             << "EN";
    QTest::newRow("spanish") << "<1>ES</1>"
                             << "ES";
    QTest::newRow("empty") << ""
                           << "EN";
    // A code is used as typed, letters only.
    QTest::newRow("lower case") << "<1>de</1>"
                                << "de";
    QTest::newRow("another language") << "<1>it</1>"
                                      << "it";
    // Only letters are accepted because the code becomes part of a file name. Anything else falls
    // back to EN instead of leading out of the language folder.
    QTest::newRow("a path") << "<1>../../etc/passwd</1>"
                            << "EN";
    QTest::newRow("a dot") << "<1>E.N</1>"
                           << "EN";
}

void TstTranslations::choiceFile()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("lang"));
    if (stored != u"-")
        QVERIFY(writeTextFile(languageChoiceFile(dir.path()), stored));
    QCOMPARE(readChosenLanguage(dir.path()), chosen);
    // Saving has to work whether the file is missing, empty or holds a refused code, and it
    // replaces the whole content.
    QVERIFY(saveChosenLanguage(dir.path(), u"DE"));
    // The saved form ends in a line break that the rows above do not have, so the reader must
    // accept both.
    QCOMPARE(readTextFile(languageChoiceFile(dir.path())), u"<1>DE</1>\r\n"_s);
    QCOMPARE(readChosenLanguage(dir.path()), u"DE"_s);
    // A code of letters names a file of the language folder, as typed; nothing else does.
    QCOMPARE(translationFile(dir.path(), u"it"), dir.path() + u"/lang/it_translation.xml"_s);
    // An empty path is the refusal; callers can test for it before they open anything.
    QVERIFY(translationFile(dir.path(), u"../EN").isEmpty());
    QVERIFY(translationFile(dir.path(), u"E N").isEmpty());
    QVERIFY(translationFile(dir.path(), u"").isEmpty());
    QCOMPARE(translationFile(dir.path(), u"TR"), dir.path() + u"/lang/TR_translation.xml"_s);
}

void TstTranslations::downloadFromTheService()
{
    // The service stand-in serves its own root; TR breaks off halfway.
    QTemporaryDir root, data;
    QDir().mkpath(root.filePath("Langs"));
    QDir().mkpath(root.filePath("quests"));
    // Each file holds its own code as the caption, so a download stored under the wrong language
    // would show.
    for (const QString& code : languageCodes())
        QVERIFY(writeTextFile(root.filePath(u"Langs/"_s + code + u"_translation.xml"_s),
                              u"<tabNpc>"_s + code + u"</tabNpc>"_s));
    QVERIFY(writeTextFile(root.filePath("quests/quests_data.ini"), u"[name:Hunt][id:1][level:1]"));
    QProcess service;
    // Port 0 leaves the choice of a free port to the system, so test runs side by side do not
    // collide. The real number is therefore read from the service's output. If a check below fails
    // and leaves early, the QProcess destructor ends the service.
    service.start(QStringLiteral(VELTO_DEMO_DIR) + u"/velto-service"_s,
                  {u"--root"_s, root.path(), u"--port"_s, u"0"_s, u"--client-port"_s, u"0"_s,
                   u"--cut"_s, u"TR_translation.xml"_s});
    QVERIFY(service.waitForReadyRead(10000));
    // The port is what follows the first space of the first line; trimmed() removes the line
    // break.
    const QString port = QString::fromLatin1(service.readLine()).section(u' ', 1).trimmed();
    QVERIFY(!port.isEmpty());

    // A file already here is kept as it is.
    QDir().mkpath(data.filePath("lang"));
    // The service's copy would say "ES", so "mine" still being there proves that the file was not
    // fetched over.
    QVERIFY(writeTextFile(data.filePath("lang/ES_translation.xml"), u"<tabNpc>mine</tabNpc>"));
    QtHttpClient http(5000, 0);
    WebRequests web(http, data.path());
    // The files are read right after this call, so the transfers must be finished when it returns.
    downloadTranslations(
        data.path(), u"http://127.0.0.1:"_s + port,
        [&web](const QString& url, const QString& path) { return web.downloadToFile(url, path); });
    for (const char* code : {"EN", "FR", "DE"})
        QCOMPARE(Translation::load(data.path(), QString::fromLatin1(code)).value(u"tabNpc"),
                 QString::fromLatin1(code));
    QCOMPARE(Translation::load(data.path(), u"ES").value(u"tabNpc"), u"mine"_s);
    // The cut transfer left nothing behind, so the next start fetches it again.
    QVERIFY(!QFile::exists(data.filePath("lang/TR_translation.xml")));
    // EN, FR, DE and the kept ES make four. A partial or temporary file of the broken TR transfer
    // would be a fifth.
    QCOMPARE(QDir(data.filePath("lang")).entryList(QDir::Files).size(), 4);
    // The same call fetches the quest data as well and creates the Templates folder, which this
    // test does not make.
    QVERIFY(readTextFile(data.filePath("Templates/quests_data.ini")).startsWith(u"[name:Hunt]"));
    service.kill();
    service.waitForFinished();
}

void TstTranslations::chooserStartsAtEnglish()
{
    // The chooser has the main window as parent but lives on the stack. It is destroyed at the end
    // of this test, before cleanup() deletes that parent, so it is not deleted twice.
    LanguageChooser chooser(m_main);
    QSignalSpy applied(&chooser, &LanguageChooser::applied);
    chooser.show();
    QCOMPARE(chooser.combo()->currentText(), u"EN"_s);
    chooser.combo()->setEditText(u"DE"_s);
    QTest::mouseClick(chooser.applyButton(), Qt::LeftButton);
    // One click must give exactly one signal, whose first argument is the code.
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied.first().first().toString(), u"DE"_s);
    QVERIFY(!chooser.isVisible());
    // Hidden after Apply, it shows the code again; ended with Escape, it starts anew.
    chooser.show();
    QCOMPARE(chooser.combo()->currentText(), u"DE"_s);
    // Escape reaches a dialog as reject(). Unlike Apply, it drops the code last shown.
    chooser.reject();
    chooser.show();
    QCOMPARE(chooser.combo()->currentText(), u"EN"_s);
    // The list names each language in its own words; a pick applies its code.
    QStringList shown;
    for (int i = 0; i < chooser.combo()->count(); ++i)
        shown << chooser.combo()->itemText(i);
    QCOMPARE(shown, (QStringList{u"EN  English"_s, u"ES  Español"_s, u"TR  Türkçe"_s,
                                 u"FR  Français"_s, u"DE  Deutsch"_s}));
    // Index 3, counted from zero, is "FR  Français"; the signal must carry "FR" alone, not the
    // whole line.
    chooser.combo()->setCurrentIndex(3);
    QTest::mouseClick(chooser.applyButton(), Qt::LeftButton);
    QCOMPARE(applied.last().first().toString(), u"FR"_s);
    chooser.show();
    // A code outside the list is passed on as typed, in lower case too, which agrees with what the
    // choice file accepts.
    chooser.combo()->setEditText(u"it"_s);
    QTest::mouseClick(chooser.applyButton(), Qt::LeftButton);
    QCOMPARE(applied.last().first().toString(), u"it"_s);
}

// Makes the application object and runs the slots. As the Q_OBJECT class stands in a .cpp file,
// the code that moc generates for it has to be included below.
QTEST_MAIN(TstTranslations)
#include "tst_translations.moc"

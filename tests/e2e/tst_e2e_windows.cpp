// The windows as a user meets them: every window opened the way a user opens
// it (a picture of each kept for looking at), list rows, check boxes, pickers
// and menus driven through the real tool, and a save on a full disk.
#include "e2etool.h"
#include "l10n/messagetexts.h"

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtMath>
#include <csignal>

namespace {

// The width and height "size" tells.
QSize sizeOf(Tool& tool, const QByteArray& name)
{
    const QString line = ask(tool, "size " + name).mid(3);
    return QSize(line.section(u'x', 0, 0).toInt(), line.section(u'x', 1, 1).toInt());
}

const QString kArtefacts = QStringLiteral(VELTO_ARTEFACT_DIR);
const QString kPseudo = QStringLiteral("pseudo");

// A made-up language from the English file: every value marked, its vowels
// accented, and longer, as translations often are.
QString pseudoTranslation(const QString& english)
{
    static const QRegularExpression item(u"<(\\w+)>([^<]*)</\\1>"_s);
    QString out;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& m : item.globalMatch(english)) {
        out += english.mid(last, m.capturedStart(2) - last);
        QString text = m.captured(2);
        text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
        text.replace(u"&apos;"_s, u"'"_s).replace(u"&amp;"_s, u"&"_s);
        static const QString plain = u"aeiouAEIOU"_s, accented = u"àéîöüÀÉÎÖÜ"_s;
        for (QChar& c : text)
            if (const qsizetype i = plain.indexOf(c); i >= 0)
                c = accented[i];
        text = u"[!"_s + text + u" ~~!]"_s;
        out += text.toHtmlEscaped();
        last = m.capturedEnd(2);
    }
    return out + english.mid(last);
}

// What is left of a text without its marked parts: each part the made-up file
// gave, whatever the code put together around them.
QString unmarkedPart(const QString& text)
{
    static const QRegularExpression marked(u"\\[!.*?!\\]"_s,
                                           QRegularExpression::DotMatchesEverythingOption);
    QString rest = text;
    rest.replace(marked, u" "_s);
    return rest.simplified();
}

// What counts as data on screen, by rule: numbers, times and sizes, file
// names, and every text the data folder's own files hold (maps, NPC names,
// profiles, quests, the user's entries), the shipped languages' own names, the
// tool's and its browser's own names, examples of entries (an address, JSON),
// and the one text the tool never translates (the corrupted-files text).
class DataTexts {
public:
    explicit DataTexts(const QString& folder)
    {
        QDirIterator it(folder + u"/Data"_s, QDir::Files, QDirIterator::Subdirectories);
        static const QRegularExpression separators(u"[\\r\\n\\t=|;<>\\[\\]{}\"]"_s);
        while (it.hasNext()) {
            const QString file = it.next();
            const QFileInfo info(file);
            m_names << info.fileName() << info.completeBaseName();
            // Text files only: a program or a picture holds any word.
            QFile f(file);
            if (file.contains(u"/lang/"_s) || info.size() > 4'000'000 ||
                !f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            if (bytes.left(4096).contains('\0'))
                continue;
            const QString text = QString::fromUtf8(bytes);
            for (const QString& line : text.split(u'\n'))
                m_values.insert(line.trimmed());
            // A value between its separators ("Name=Value", "<Tag>Value</Tag>").
            for (const QString& value : text.split(separators, Qt::SkipEmptyParts))
                m_values.insert(value.trimmed());
        }
    }
    bool holds(const QString& shown) const
    {
        static const QRegularExpression figures(
            u"^[\\d\\s.,:;%/+\\-\\x{2212}()x×#*\\[\\]|]*(px|ms|s|min|h|KB|MB|GB)?$"_s);
        static const QStringList ownNames{u"English"_s, u"Español"_s, u"Türkçe"_s, u"Français"_s,
                                          u"Deutsch"_s};
        const QString text = shown.trimmed();
        if (text.isEmpty() || figures.match(text).hasMatch() || m_names.contains(text))
            return true;
        if (text.startsWith(u"Velto-"_s) || text == u"Zarnik")
            return true;
        // Examples of an entry: an address, a template of JSON.
        if (text.startsWith(u"http"_s) || text.startsWith(u'{'))
            return true;
        static const QString untranslated =
            MessageTexts().corruptedFiles.replace(u"\r\n"_s, u"\\n"_s);
        if (text == untranslated)
            return true;
        for (const QString& name : ownNames)
            if (text.endsWith(name) && text.size() <= name.size() + 5)
                return true;
        return m_values.contains(text);
    }

private:
    QSet<QString> m_values;
    QStringList m_names;
};

} // namespace

class TstE2eWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { toolEnvironment() = nullptr; }
    void everyWindowOpens_data();
    void everyWindowOpens();
    void eventsAddedAndDeletedByMouse();
    void checkBoxesToggleOrFailLoudly();
    void pickerChoiceReachesTheRow();
    void menuEntryOfOneGateWindow();
    void questSearchBringsTheRowIntoSight();
    void percentBarFollowsThePointer();
    void fullDiskSaveReportedOnceAndFileKept();
    void settingFoundByItsWords();
    void sessionInNumbersHistoryAndNotices();
};

void TstE2eWindows::everyWindowOpens_data()
{
    // The screen's scale: plain, and the two a scaled desktop uses most; then
    // each shipped language, and the made-up one whose every text is marked.
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("language");
    QTest::newRow("1x") << u"1"_s << u"EN"_s;
    QTest::newRow("1.5x") << u"1.5"_s << u"EN"_s;
    QTest::newRow("2x") << u"2"_s << u"EN"_s;
    for (const char* code : {"ES", "TR", "FR", "DE"})
        QTest::newRow(code) << u"1"_s << QString::fromLatin1(code);
    QTest::newRow("pseudo") << u"1"_s << kPseudo;
}

void TstE2eWindows::everyWindowOpens()
{
    QFETCH(QString, scale);
    QFETCH(QString, language);
    toolEnvironment() = [scale](QProcessEnvironment& env) {
        env.insert(u"QT_SCALE_FACTOR"_s, scale);
    };
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    const bool pseudo = language == kPseudo;
    if (pseudo) { // in the place of a shipped file, so the tool takes it; UTF-8 with its mark
        QFile file(dir.filePath(u"Data/lang/DE_translation.xml"_s));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QFile english(dir.filePath(u"Data/lang/EN_translation.xml"_s));
        QVERIFY(english.open(QIODevice::ReadOnly));
        file.write("\xEF\xBB\xBF" +
                   pseudoTranslation(QString::fromUtf8(english.readAll())).toUtf8());
    }
    QVERIFY(writeTextFile(dir.filePath(u"Data/lang/lang_global.setting"_s),
                          u"<1>"_s + (pseudo ? u"DE"_s : language) + u"</1>"_s));
    const DataTexts data(dir.path());
    QStringList unmarked;
    QStringList misfits;
    const QString artefacts = language != u"EN" ? kArtefacts + u'/' + language
                              : scale == u"1"   ? kArtefacts
                                                : kArtefacts + u"/x"_s + scale;
    QDir().mkpath(artefacts);
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    int pictures = 0;
    // Whether all of a window can be seen, and in the made-up language whether
    // every text of it came from the file; told all together at the end.
    const auto readTexts = [&](const QString& window, const QString& where) {
        tool.send("texts " + window.toUtf8());
        QString line = tool.waitLine(QString(), 5000);
        for (; line.startsWith(u"text "); line = tool.waitLine(QString(), 5000))
            if (!data.holds(unmarkedPart(line.section(u'\t', 1))))
                unmarked << where + u": "_s + line.mid(5);
        // The reading ends as it should, or the window was not read at all.
        if (!line.startsWith(u"ok texts"))
            unmarked << where + u": no texts read ("_s + line + u')';
    };
    const auto inspect = [&](const QString& window, const QString& where) {
        tool.send("fits " + window.toUtf8());
        const QString fit = tool.waitLine(QString(), 5000);
        if (fit != u"ok")
            misfits << where + u": "_s + fit;
        if (!pseudo)
            return;
        readTexts(window, where);
    };
    // Opens a window by the steps given, checks it shows and that all of it
    // can be seen, keeps its picture.
    const auto open = [&](const QString& window, const QList<QByteArray>& steps) {
        for (const QByteArray& step : steps) {
            tool.send(step);
            const QString reply = tool.waitLine(QString(), 5000);
            if (!reply.startsWith(u"ok")) {
                qWarning("%s: %s", step.constData(), qPrintable(reply));
                return false;
            }
        }
        if (!shown(tool, window))
            return false;
        inspect(window, window);
        const QString file = artefacts + u'/' + window + u".png"_s;
        QFile::remove(file);
        if (!say(tool, "shot " + window.toUtf8() + ' ' + file.toUtf8()))
            return false;
        ++pictures;
        return true;
    };
    const auto escape = [&](const QString& window) {
        return say(tool, "key " + window.toUtf8() + " Escape");
    };

    QVERIFY(open(u"mainForm"_s, {}));
    QVERIFY(shown(tool, u"EmmulationMM"_s));
    if (pseudo) // the tray's menu, where the desktop has a tray
        readTexts(u"TrayMenu"_s, u"tray"_s);
    QVERIFY(open(u"MainMenu"_s, {"rightclick EmmulationMM"}));
    QVERIFY(open(u"frmSettings"_s, {"menu GeneralSettingsMM"}));
    QVERIFY(say(tool, "choose ComboProfileList autolock.json"));
    if (language == u"EN") {
        // Every visible text of a window, one a line, then its end.
        tool.send("texts frmSettings");
        QStringList lines;
        for (QString line = tool.waitLine(QString());
             !line.isEmpty() && !line.startsWith(u"ok texts"); line = tool.waitLine(QString()))
            lines << line;
        QVERIFY2(lines.contains(u"text frmSettings\tSettings"_s), qPrintable(lines.join(u'|')));
        QVERIFY(lines.contains(u"text LabelTPrio\tTask priority:"_s));
        QVERIFY(lines.contains(u"text chkHighlightChanged\tHighlight changed settings"_s));
        QVERIFY(std::all_of(lines.cbegin(), lines.cend(), [](const QString& l) {
            return l.startsWith(u"text ") && l.count(u'\t') >= 1;
        }));
    }
    const char* sections[] = {"btn_general",     "btn_repariHP",  "btn_WorkMaps",
                              "btn_keys",        "btn_Collector", "btn_Galaxy",
                              "btn_GroupSystem", "btn_pet",       "btn_modules"};
    for (const char* section : sections) {
        QVERIFY(say(tool, QByteArray("click ") + section));
        const QString file = artefacts + u"/frmSettings_"_s + QLatin1String(section) + u".png"_s;
        QVERIFY(say(tool, "shot frmSettings " + file.toUtf8()));
        inspect(u"frmSettings"_s, u"frmSettings "_s + QLatin1String(section));
    }
    // Windows the general settings open and that close with Escape.
    const struct {
        const char* window;
        QList<QByteArray> steps;
    } children[] = {
        {"frmMiscellaneous", {"click btn_Miscellaneous"}},
        {"frmPalladiumSellSettings", {"click btn_Collector", "click cmd_PalladiumSettings"}},
        {"frmGroupCategory", {"click btn_GroupSystem", "click btn_categories"}},
        {"frm_shootbackSettings", {"click btn_keys", "click cmd_shootbackSettings"}},
        {"frmGGSpinner", {"click btn_Galaxy", "click cmd_SpinnerSettings"}},
        {"frmGG_ABG_Settings", {"click cmdSettings_ABG"}},
        {"frmGG_Z_Settings", {"click cmdSettings_ZETA"}},
        {"frmGG_Epsilon_Settings", {"click cmdSettings_EPSILON"}},
        {"frmGG_Delta_Settings", {"click cmdSettings_Delta"}},
        {"frmGG_Lambda_Settings", {"click cmdSettings_LAMBDA"}},
        {"frmGG_Kappa_Settings", {"click cmdSettings_KAPPA"}},
        {"frmGG_Kronos_Settings", {"click cmdSettings_KRONOS"}},
        {"frmGG_HadesSettings", {"click cmdSettings_Hades"}},
        {"frmGG_LoW_Settings", {"click LabelSpecialGatesTitle", "click cmdSettings_LoWGate"}},
        {"frmGG_EternalBL_Settings", {"click cmdSettings_eternal"}},
        {"frmGG_GoP_Settings", {"click cmd_SettingsGoP"}},
        {"frmGG_ToT_Settings", {"click cmd_SettingsToT"}},
        {"frmLabyrinth", {"click btn_modules", "click btn_FrozenLabyrinth"}},
        {"frmAssembly", {"click btn_modules", "click btn_assembly"}},
        {"frmGuardianSettings", {"click btn_modules", "click btn_guardian"}},
        {"frmMimesisGateSettings", {"click btn_modules", "click btn_escortMap"}},
        {"frmDispatch", {"click btn_modules", "click btn_dispatch"}},
        {"frmSettings_Cubikon", {"click btn_modules", "click btn_cubikonModule"}},
    };
    for (const auto& child : children) {
        QVERIFY2(open(QString::fromLatin1(child.window), child.steps), child.window);
        QVERIFY2(escape(QString::fromLatin1(child.window)), child.window);
        QVERIFY2(shown(tool, u"frmSettings"_s), child.window);
    }
    // The event builder's target dialog.
    QVERIFY(say(tool, "click btn_keys"));
    QVERIFY(say(tool, "choose ComboEventType Press"));
    QVERIFY(open(u"frmSetTargetCustomEvents"_s,
                 {"choose ComboCondition1 When attacking to", "click frmSettings/cmd_addEvent"}));
    QVERIFY(escape(u"frmSetTargetCustomEvents"_s));

    // The NPC editor takes the general settings' place; its row menu opens the pickers.
    QVERIFY(open(u"frmSettings_Npc"_s, {"click btn_npc"}));
    QVERIFY(open(u"frmSetAmmo"_s,
                 {"rightclick frmSettings_Npc/list_npc_details 0", "menu AmmoMunitionMenu"}));
    QVERIFY(escape(u"frmSetAmmo"_s));
    QVERIFY(open(u"frmSetFormation"_s, {"rightclick frmSettings_Npc/list_npc_details 0",
                                        "menu normal_formationNpcMenu"}));
    QVERIFY(escape(u"frmSetFormation"_s));
    QVERIFY(escape(u"frmSettings_Npc"_s));

    // The quests window, then the main window's own ways.
    QVERIFY(
        open(u"frmQuests"_s, {"menu GeneralSettingsMM", "click btn_modules", "click btn_quests"}));
    QVERIFY(escape(u"frmQuests"_s));
    QVERIFY(open(u"frmWarToolSettings"_s, {"click cmd_settingsSection"}));
    // Its "General settings" button, and back through Modules, Autolock.
    QVERIFY(say(tool, "click frmWarToolSettings/cmd_generalSettings"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QVERIFY(say(tool, "click btn_modules"));
    QVERIFY(say(tool, "click btn_autolock"));
    QVERIFY(shown(tool, u"frmWarToolSettings"_s));
    QVERIFY(escape(u"frmWarToolSettings"_s));
    QVERIFY(open(u"frmLangL"_s, {"click ButtonLangs"}));
    QVERIFY(escape(u"frmLangL"_s));
    QVERIFY(open(u"frmLog"_s, {"menu LogWindowMM"}));

    // The zones editor needs a map: Play first.
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(
        u"statusSeen"_s, [](const QString& v) { return v == u"1"; }, 20000));
    // The minimap is drawn for the screen's pixels, not scaled up.
    const QSize minimap = sizeOf(tool, "EmmulationMM");
    const QString dpr = ask(tool, "window mainForm id").section(u"dpr="_s, 1);
    QCOMPARE(dpr.toDouble(), scale.toDouble());
    const QSize pixels(qCeil(minimap.width() * scale.toDouble()),
                       qCeil(minimap.height() * scale.toDouble()));
    QVERIFY(tool.waitState(u"minimap"_s, [&](const QString& v) {
        return v == u"%1x%2"_s.arg(pixels.width()).arg(pixels.height());
    }));
    QVERIFY(open(u"mainForm"_s, {}));
    QVERIFY(open(u"frmZones"_s, {"menu GeneralSettingsMM", "click btn_grid"}));
    QVERIFY(escape(u"frmZones"_s));
    QVERIFY(open(u"frmStatistics"_s, {"click cmd_statistics"}));
    // Its other pages too.
    for (int page = 1; page < 4; ++page) {
        QVERIFY(say(tool, "choose TabsStatistics " + QByteArray::number(page)));
        inspect(u"frmStatistics"_s, u"frmStatistics page %1"_s.arg(page));
    }
    QVERIFY(say(tool, "choose TabsStatistics 0"));
    QVERIFY(escape(u"frmStatistics"_s));
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"PAUSED"; }));
    // The error dialog, as a missing engine brings it up.
    QVERIFY(QFile::remove(dir.filePath(u"Data/Do5DedizoVera"_s)));
    QVERIFY(open(u"frmErrorhandler"_s, {"click btn_play"}));
    QVERIFY(say(tool, "click cmdClose"));
    QVERIFY(closeTool(tool));
    qInfo("%d window pictures in %s", pictures, qPrintable(artefacts));
    // Every text on screen came from the language's file, but data.
    unmarked.removeDuplicates();
    misfits.removeDuplicates();
    if (pseudo) // the whole list, where a long failure message is cut
        writeTextFile(artefacts + u"/untranslated.txt"_s, unmarked.join(u'\n'));
    QVERIFY2(misfits.isEmpty() && unmarked.isEmpty(),
             qPrintable(u"%1 misfits:\n"_s.arg(misfits.size()) + misfits.join(u'\n') +
                        u"\n%1 texts no file translates:\n"_s.arg(unmarked.size()) +
                        unmarked.join(u'\n')));
}

void TstE2eWindows::eventsAddedAndDeletedByMouse()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QVERIFY(say(tool, "click btn_keys"));
    // The hint is there to read, and the add button runs the builder.
    QCOMPARE(ask(tool, "query frmSettings/LabelAddEventHint"),
             u"ok visible=1 text=Press ENTER to add event"_s);
    QVERIFY(say(tool, "choose ComboEventType Shootback on attacks"));
    QVERIFY(say(tool, "choose ComboCondition1 Everyone"));
    QVERIFY(say(tool, "click frmSettings/cmd_addEvent"));
    QVERIFY(say(tool, "choose ComboCondition1 Enemys"));
    QVERIFY(say(tool, "key frmSettings/ComboCondition1 Return")); // Enter does the same
    // A click on a row selects it; a right click opens its menu, which deletes it.
    QVERIFY(say(tool, "click ListEvents 1"));
    QVERIFY(ask(tool, "query ListEvents")
                .contains(u"row=1 shown=1 [event:Shootback on attacks] [to:Enemys]"));
    QVERIFY(say(tool, "clickat ListEvents 4 4")); // the first row, by where it is
    QVERIFY(ask(tool, "query ListEvents")
                .contains(u"row=0 shown=1 [event:Shootback on attacks] [to:Everyone]"));
    QVERIFY(say(tool, "rightclick ListEvents 1"));
    QVERIFY(shown(tool, u"editEvent_menu"_s));
    QVERIFY(say(tool, "menu editEvent_delete"));
    QTRY_VERIFY(ask(tool, "query ListEvents")
                    .contains(u"row=0 shown=1 [event:Shootback on attacks] [to:Everyone]"));
    QVERIFY(say(tool, "click ListEvents 0"));
    QVERIFY(refused(tool, "click ListEvents 1")); // no such row
    QVERIFY(say(tool, "key frmSettings Escape")); // closing writes the working profile
    QVERIFY(shown(tool, u"mainForm"_s));
    tool.send("close");
    QVERIFY(tool.process().waitForFinished(10000));
    const QString working = readTextFile(dir.filePath(u"Data/Profiles/autolock.json"_s));
    QVERIFY(working.contains(u"[event:Shootback on attacks] [to:Everyone]"));
    QVERIFY(!working.contains(u"[to:Enemys]"));
}

void TstE2eWindows::checkBoxesToggleOrFailLoudly()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QVERIFY(say(tool, "choose ComboProfileList autolock.json"));
    // A check box across its whole row toggles on a plain click, both ways.
    QString state = queried(tool, "CheckUseJumpCPU");
    QVERIFY(!state.isEmpty() && !state.endsWith(u" checked"));
    QVERIFY(say(tool, "click CheckUseJumpCPU"));
    QVERIFY(ask(tool, "query CheckUseJumpCPU").endsWith(u" checked"));
    QVERIFY(say(tool, "click CheckUseJumpCPU"));
    state = queried(tool, "CheckUseJumpCPU");
    QVERIFY(!state.isEmpty() && !state.endsWith(u" checked"));
    // A collect list row toggles on its text.
    QVERIFY(say(tool, "click btn_Collector"));
    QVERIFY(say(tool, "click list_Box_collect Cargo Box"));
    QVERIFY(say(tool, "click cmd_SaveProfile"));
    QTRY_VERIFY(readTextFile(dir.filePath(u"Data/Profiles/autolock.json"_s))
                    .contains(u"\r\nCollectCargoBoxes=1\r\n"));
    // A box low in the war tool's panel is scrolled into sight and clicked.
    QVERIFY(say(tool, "click cmd_settingsSection"));
    QVERIFY(shown(tool, u"frmWarToolSettings"_s));
    QVERIFY(say(tool, "click Check_lockNpcInListOnly"));
    QVERIFY(ask(tool, "query Check_lockNpcInListOnly").endsWith(u" checked"));
    // Behind a modal window a click changes nothing, and says so.
    QVERIFY(say(tool, "click btn_keys"));
    QVERIFY(say(tool, "choose frmSettings/ComboEventType Press"));
    QVERIFY(say(tool, "choose frmSettings/ComboCondition1 When attacking to"));
    QVERIFY(say(tool, "click frmSettings/cmd_addEvent"));
    QVERIFY(shown(tool, u"frmSetTargetCustomEvents"_s));
    tool.send("click frmWarToolSettings/Check_AutoTarget");
    QCOMPARE(tool.waitLine(QString(), 5000),
             u"error click changed nothing frmWarToolSettings/Check_AutoTarget"_s);
    // Nor can a hidden box be clicked.
    tool.send("click CheckUseJumpCPU");
    QCOMPARE(tool.waitLine(QString(), 5000), u"error hidden CheckUseJumpCPU"_s);
    QVERIFY(say(tool, "key frmSetTargetCustomEvents Escape"));
    tool.send("close");
    QVERIFY(answerBox(tool, "answer discard").contains(u"has changes that are not saved"));
    QVERIFY(tool.process().waitForFinished(10000));
}

void TstE2eWindows::pickerChoiceReachesTheRow()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QVERIFY(say(tool, "choose ComboProfileList autolock.json"));
    QVERIFY(say(tool, "click btn_npc"));
    QVERIFY(shown(tool, u"frmSettings_Npc"_s));
    QVERIFY(say(tool, "rightclick frmSettings_Npc/list_npc_details 1"));
    QVERIFY(say(tool, "menu AmmoMunitionMenu"));
    QVERIFY(shown(tool, u"frmSetAmmo"_s));
    QVERIFY(say(tool, "choose cbo_ammoName x-3"));
    QVERIFY(say(tool, "key cbo_ammoName Return"));
    QTRY_VERIFY(ask(tool, "query frmSetAmmo").startsWith(u"ok visible=0"));
    QTRY_VERIFY(ask(tool, "query frmSettings_Npc/list_npc_details").contains(u"[Ammo:x-3]"));
    QVERIFY(ask(tool, "query frmSettings_Npc/list_npc_details")
                .contains(u"row=1 shown=1 [npc:Lordakia]"));
    // Written to the selected profile at once.
    QTRY_VERIFY(readTextFile(dir.filePath(u"Data/Profiles/autolock.json"_s))
                    .contains(u"[npc:Lordakia] [Distance:600] [Ammo:x-3]"));
    tool.send("close");
    QVERIFY(tool.process().waitForFinished(10000));
}

void TstE2eWindows::menuEntryOfOneGateWindow()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QVERIFY(say(tool, "click btn_Galaxy"));
    QVERIFY(say(tool, "click cmdSettings_Delta"));
    QVERIFY(say(tool, "click cmdSettings_KAPPA"));
    QVERIFY(shown(tool, u"frmGG_Kappa_Settings"_s));
    QVERIFY(say(tool, "click frmGG_Delta_Settings/list_npc_details 0"));
    QVERIFY(say(tool, "rightclick frmGG_Kappa_Settings/list_npc_details 0"));
    QVERIFY(say(tool, "menu frmGG_Kappa_Settings/mnuRSBEnable"));
    QTRY_VERIFY(ask(tool, "query frmGG_Kappa_Settings/list_npc_details").contains(u"[RSB:1]"));
    QVERIFY(ask(tool, "query frmGG_Delta_Settings/list_npc_details").contains(u"[RSB:0]"));
    QVERIFY(refused(tool, "menu frmGG_Nowhere/mnuRSBEnable"));
    QVERIFY(closeTool(tool));
}

void TstE2eWindows::questSearchBringsTheRowIntoSight()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QVERIFY(say(tool, "click btn_modules"));
    QVERIFY(say(tool, "click btn_quests"));
    QVERIFY(shown(tool, u"frmQuests"_s));
    // The last quest of the catalogue: far below the list's first rows.
    QVERIFY(say(tool, "type txtSortQuest Ammo Test"));
    QTRY_VERIFY(ask(tool, "query list_acceptableQuests").contains(u"shown=1 Ammo Test Drive"));
    tool.send("close");
    QVERIFY(tool.process().waitForFinished(10000));
}

void TstE2eWindows::percentBarFollowsThePointer()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    const QSize bar = sizeOf(tool, "ImageHpKillNpc");
    QVERIFY(bar.width() > 100);
    const int trackEnd = bar.width() - 50; // the value is written right of the track
    const QString picture = dir.filePath(u"bar.png"_s);
    const QRgb fill = qRgb(0x2E, 0x8B, 0x57);
    for (const int x : {trackEnd / 2, trackEnd - 2}) {
        QVERIFY(say(tool, "clickat ImageHpKillNpc " + QByteArray::number(x) + ' ' +
                              QByteArray::number(bar.height() / 2)));
        QVERIFY(say(tool, "shot ImageHpKillNpc " + picture.toUtf8()));
        const QImage drawn = QImage(picture).scaled(bar);
        const int y = bar.height() / 2;
        // The fill ends under the pointer.
        QCOMPARE(drawn.pixel(x - 4, y), fill);
        if (x + 4 < trackEnd)
            QVERIFY(drawn.pixel(x + 4, y) != fill);
    }
    // The track is the bar's whole range: its right end, or the value written
    // beside it, is 100%.
    QVERIFY(say(tool, "clickat ImageHpKillNpc " + QByteArray::number(bar.width() - 10) + ' ' +
                          QByteArray::number(bar.height() / 2)));
    QCOMPARE(ask(tool, "query ImageHpKillNpc"), u"ok visible=1 text=100%"_s);
    QVERIFY(closeTool(tool));
}

void TstE2eWindows::fullDiskSaveReportedOnceAndFileKept()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    const QString working = dir.filePath(u"Data/Profiles/autolock.json"_s);
    const QByteArray before = [&] {
        QFile f(working);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QVERIFY(before.size() > 4096);
    // Files may grow to 4 KB: the profile no longer fits, as on a full disk.
    Tool tool(dir.path(), u"http://127.0.0.1:9"_s, u"http://127.0.0.1:9"_s, 4096);
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QVERIFY(say(tool, "choose ComboProfileList autolock.json"));
    QVERIFY(say(tool, "click CheckUseJumpCPU"));
    QVERIFY(say(tool, "click cmd_SaveProfile"));
    QVERIFY(answerBox(tool, "accept")
                .contains(u"Saving bot settings:The file cannot be written: "_s + working));
    QCOMPARE(tool.waitLine(QString(), 1000), QString()); // nothing more comes
    QVERIFY(refused(tool, "accept"));                    // no second box
    QVERIFY(tool.state(u"runState"_s) == u"PAUSED");     // the tool lives on
    QFile f(working);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    tool.send("close");
    QVERIFY(answerBox(tool, "answer discard").contains(u"has changes that are not saved"));
    QVERIFY(tool.process().waitForFinished(10000));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TstE2eWindows::settingFoundByItsWords()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QVERIFY(say(tool, "click btn_keys")); // another section in front
    // A word and Enter: the general settings' repair control.
    QVERIFY(say(tool, "type SettingsSearch repair"));
    QVERIFY(shown(tool, u"SettingsSearchResults"_s));
    QVERIFY(say(tool, "key SettingsSearch Return"));
    QTRY_COMPARE(ask(tool, "focus frmSettings"), u"ok CheckEscape in frmSettings"_s);
    // A caption of the war tool: its window, the control in sight and focused.
    QVERIFY(say(tool, "type SettingsSearch Anti-Cloak"));
    QVERIFY(say(tool, "key SettingsSearch Return"));
    QVERIFY(shown(tool, u"frmWarToolSettings"_s));
    QTRY_COMPARE(ask(tool, "focus frmWarToolSettings"),
                 u"ok CheckAntiCloak in frmWarToolSettings"_s);
    // Ctrl+F there brings the search back.
    QVERIFY(say(tool, "key frmWarToolSettings Ctrl+F"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    QTRY_COMPARE(ask(tool, "focus frmSettings"), u"ok SettingsSearch in frmSettings"_s);
    QVERIFY(closeTool(tool));
}

void TstE2eWindows::sessionInNumbersHistoryAndNotices()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    writeTextFile(dir.filePath(u"Data/engine_scenario.txt"_s), u"earning"_s);
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(
        u"statusSeen"_s, [](const QString& v) { return v == u"1"; }, 20000));
    QVERIFY(say(tool, "click cmd_statistics"));
    QVERIFY(shown(tool, u"frmStatistics"_s));
    // A few statistics ticks, as the window's session time tells, and some uridium.
    QTRY_VERIFY_WITH_TIMEOUT(ask(tool, "query LabelRuntime").section(u':', -1).toInt() >= 3, 20000);
    const auto uridium = [&tool] {
        say(tool, "click TableTotals Uridium");
        return ask(tool, "query TableTotals").section(u" | "_s, 1, 1).remove(u',').toLongLong();
    };
    QTRY_VERIFY_WITH_TIMEOUT(uridium() > 0, 20000);
    QDir().mkpath(kArtefacts);
    QVERIFY(
        say(tool, "shot frmStatistics " + (kArtefacts + u"/frmStatistics_live.png"_s).toUtf8()));
    QVERIFY(say(tool, "click btn_play")); // Pause ends the session
    QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"PAUSED"; }));
    const QString history = dir.filePath(u"Data/Logs/sessions.csv"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(history), 10000);

    // The window's totals are what the engine's own file says it earned.
    const QString engineFile = readTextFile(dir.filePath(u"Data/BOT_STATS.json"_s));
    const struct {
        const char* key;
        const char* caption;
    } values[] = {{"xp", "Experience"},         {"hon", "Honour"},
                  {"uridium", "Uridium"},       {"credits", "Credits"},
                  {"revive_counter", "Deaths"}, {"resource_scrap", "Scrap"}};
    for (const auto& v : values) {
        const QRegularExpression field(u"\\["_s + QLatin1String(v.key) + u":(\\d+)\\]"_s);
        const QString engine = field.match(engineFile).captured(1);
        QVERIFY2(!engine.isEmpty(), v.key);
        // "... Uridium | 1,234 | 5,000": the session's total, then per hour. The
        // window shows the last read within its second.
        const auto shownTotal = [&] {
            say(tool, QByteArray("click TableTotals ") + v.caption);
            return ask(tool, "query TableTotals").section(u" | "_s, 1, 1).remove(u',');
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownTotal(), engine, 5000);
    }

    // The engine ends on its own in the next session: the bot is paused, the
    // session written, and the desktop told (the tool log keeps each notice).
    // Shown again after the Play, the window shows the new session from its start.
    QVERIFY(say(tool, "key frmStatistics Escape"));
    QTRY_VERIFY(ask(tool, "query LabelRuntime").contains(u"visible=0"));
    QVERIFY(say(tool, "click btn_play"));
    // Play asks the service first; the new session starts once it plays.
    QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"ACTIVE"; }));
    QVERIFY(say(tool, "click cmd_statistics"));
    QTRY_VERIFY(ask(tool, "query LabelRuntime").contains(u"visible=1"));
    QTRY_VERIFY_WITH_TIMEOUT(ask(tool, "query LabelRuntime").section(u':', -1).toInt() >= 2, 20000);
    const qint64 engine = tool.state(u"enginePid"_s).toLongLong();
    QVERIFY(engine > 0);
    QVERIFY(::kill(pid_t(engine), SIGKILL) == 0);
    QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"PAUSED"; }));
    const auto notices = [&dir] {
        QString all;
        for (const QFileInfo& f : QDir(dir.filePath(u"Data/Logs"_s)).entryInfoList(QDir::Files))
            all += readTextFile(f.filePath());
        return all.count(u"Notice: The bot stopped: The engine ended on its own"_s);
    };
    QTRY_COMPARE_WITH_TIMEOUT(notices(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(readTextFile(history).split(u"\r\n"_s, Qt::SkipEmptyParts).size(), 3,
                              10000);
    QVERIFY(closeTool(tool));
    // One header, two sessions: the close while paused adds nothing.
    const QStringList lines = readTextFile(history).split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(u"start,end,runtime_s,deaths,"));
    QCOMPARE(lines[1].count(u','), lines[0].count(u','));
    QCOMPARE(notices(), 1);
}

QTEST_GUILESS_MAIN(TstE2eWindows)
#include "tst_e2e_windows.moc"

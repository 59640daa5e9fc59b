/*
 * Reads a language file into a Translation and turns English texts into that language. A chosen
 * code gives a file name, load() decodes the file, and fromText() picks out the keys named by the
 * control table here and by the tool's text table. setCurrentTranslation() then puts the result in
 * force for uiText(), which finds a text by its English wording, either whole or through a pattern
 * with values in it. Where the file lacks one of the tool's own texts, the English one is used.
 */
#include "translations.h"

#include <QRegularExpression>

#include <algorithm>

#include "tooltexts.h"

#include "text/cp1252.h"
#include "text/files.h"
#include "text/text.h"

#include <QDir>
#include <QFile>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// Far more than any translation; a bigger file is read up to here.
constexpr qint64 kMaxTranslationBytes = qint64(16) * 1024 * 1024;

// Each row is form, key in the file, control, and whether the text is a tool tip. A key may serve
// several controls, as formationTitle does for three labels. A control may have two rows, one for
// its caption and one for its tip: LabelPriority takes prioNpcTitle and toolTipPriority.
const TranslationTarget kTable[] = {
    {u"frmSettings", u"EscapeOption", u"CheckFleeEnemyCloser", false},
    {u"frmSettings", u"FleeUnderAttacks", u"CheckFleeWhenAttacked", false},
    {u"frmSettings", u"enemyOutOfSight", u"CheckCancelFleeingOutOfSight", false},
    {u"frmSettings", u"ReviveTitle", u"LabelReviveShip", false},
    {u"frmSettings", u"ReviveLimit", u"LabelMaxDead", false},
    {u"frmSettings", u"DelayTitle", u"LabelSecBef", false},
    {u"frmSettings", u"AttackConfigTitle", u"LabelAttackConf", false},
    {u"frmSettings", u"repairConfigTitle", u"LabelRepConf", false},
    {u"frmSettings", u"flyingConfigTitle", u"LabelFlyingConf", false},
    {u"frmSettings", u"formationTitle", u"LabelFormation1", false},
    {u"frmSettings", u"formationTitle", u"LabelFormation2", false},
    {u"frmSettings", u"formationTitle", u"LabelFormation3", false},
    {u"frmSettings", u"formationRewardTitle", u"LabelRewardFormation", false},
    {u"frmSettings", u"formationCornersTitle", u"LabelCornersFormation", false},
    {u"frmSettings", u"sendTitle", u"CheckSendResourcesFromSkylab", false},
    {u"frmSettings", u"EveryTitle", u"LabelEvery1", false},
    {u"frmSettings", u"InstantSendTitle", u"CheckInstantSend", false},
    {u"frmSettings", u"LoginPortalTitle", u"LabelLoginPortal", false},
    {u"frmSettings", u"BootyLimit", u"LabelBootyLimitTitle", false},
    {u"frmSettings", u"collectWhileShooting", u"CheckCollectWhileShooting", false},
    {u"frmSettings", u"petUsage", u"CheckPETUsage", false},
    {u"frmSettings", u"secondsTitle", u"LabelSeconds1", false},
    {u"frmSettings", u"secondsTitle", u"LabelSeconds2", false},
    {u"frmSettings", u"locatorPriorityNpc", u"CheckLocatorNpcPriority", false},
    {u"frmSettings", u"petCheckDelayTitle", u"LabelCheckPETEveryTitle", false},
    {u"frmSettings", u"petDeathsLimit", u"CheckPETReviveLimit", false},
    {u"frmSettings", u"petFuelTitle", u"CheckBuyPETFuel", false},
    {u"frmSettings", u"petComboHp", u"CheckUsePet_ComboHP", false},
    {u"frmSettings", u"repPetHpTitle", u"checkRepHP_PET", false},
    {u"frmSettings", u"deactivatePetTraveling", u"CheckNoPETTraveling", false},
    {u"frmSettings", u"galaxyGatesTitle", u"LabelGGTitle", false},
    {u"frmSettings", u"specialGatesTitle", u"LabelSpecialGatesTitle", false},
    {u"frmSettings", u"rewardConfTitle", u"CheckRewardConf", false},
    {u"frmSettings", u"GGModeTitle", u"CheckEnableGG", false},
    {u"frmSettings", u"GGSpinnerTitle", u"CheckBuildGates", false},
    {u"frmSettings", u"GGPurchaseLifes", u"CheckBuyLivesGG", false},
    {u"frmSettings", u"GGLogoutTitle", u"CheckLogout_NoGates", false},
    {u"frmSettings", u"actionTitle", u"LabelActionTitle", false},
    {u"frmSettings", u"conditionTitle", u"LabelConditionTitle", false},
    {u"frmSettings", u"groupTitle", u"CheckGroupEnable", false},
    {u"frmSettings", u"groupAcceptInvites", u"CheckGroupAcceptInvites", false},
    {u"frmSettings", u"GroupAcceptEveryoneTitle", u"CheckAcceptRandomInvites", false},
    {u"frmSettings", u"groupInvitationsOpen", u"checkKeepGroupOpen", false},
    {u"frmSettings", u"categoriesGroupTitle", u"LabelCategoryTitle", false},
    {u"frmSettings", u"heroLeaderTitle", u"CheckGroupImLeader", false},
    {u"frmSettings", u"inviteRandomPlayers", u"CheckInviteRandomPlayers", false},
    {u"frmSettings", u"profileTitle", u"LabelProfileTitle", false},
    {u"frmSettings", u"enableTaskTitle", u"CheckTaskMode", false},
    {u"frmSettings", u"reloadGameTitle", u"CheckReloadGame", false},
    {u"frmSettings", u"useJumpCPUTitle", u"CheckUseJumpCPU", false},
    {u"frmSettings", u"repWhenHpTitle", u"CheckEscape", false},
    {u"frmSettings", u"repUntilHpTitle", u"LabelRepairUntilCaption", false},
    {u"frmSettings", u"tabGeneral", u"btn_general", false},
    {u"frmSettings", u"tabShip", u"btn_repariHP", false},
    {u"frmSettings", u"tabNpc", u"btn_npc", false},
    {u"frmSettings", u"tabCollector", u"btn_Collector", false},
    {u"frmSettings", u"tabMapGrid", u"btn_grid", false},
    {u"frmSettings", u"tabMis", u"btn_Miscellaneous", false},
    {u"frmSettings", u"tabTasks", u"btn_WorkMaps", false},
    {u"frmSettings", u"tabPET", u"btn_pet", false},
    {u"frmSettings", u"tabKeys", u"btn_keys", false},
    {u"frmSettings", u"tabGroup", u"btn_GroupSystem", false},
    {u"frmSettings", u"selectedProfileTitle", u"LabelSProfile", false},
    {u"frmSettings", u"taskPrioTitle", u"LabelTPrio", false},
    {u"frmSettings", u"mapTitle", u"LabelmapTask", false},
    {u"frmMiscellaneous", u"botTickTitle", u"LabelTickTitle", false},
    {u"frmMiscellaneous", u"rsbDelayTitle", u"LabelRSBDelayTitle", false},
    {u"frmSettings_Npc", u"ShootTillNpcDies", u"shootUntilNpcIsDeath_menu", false},
    {u"frmSettings_Npc", u"ShootTillNpcDies", u"checkShoottilldeath", false},
    {u"frmSettings_Npc", u"ammoNpcTitle", u"AmmoMunitionMenu", false},
    {u"frmSettings_Npc", u"ammoNpcTitle", u"LabelAmmo", false},
    {u"frmSettings_Npc", u"prioNpcTitle", u"Priority_Menu", false},
    {u"frmSettings_Npc", u"prioNpcTitle", u"LabelPriority", false},
    {u"frmSettings_Npc", u"distanceNpcTitle", u"DisMenu", false},
    {u"frmSettings_Npc", u"distanceNpcTitle", u"LabelDistance", false},
    {u"frmSettings_Npc", u"ActivateCaption", u"SABTrue_option", false},
    {u"frmSettings_Npc", u"ActivateCaption", u"RSBTrue_option", false},
    {u"frmSettings_Npc", u"ActivateCaption", u"CirclesTrue_option", false},
    {u"frmSettings_Npc", u"ActivateCaption", u"optionChaseTrue_Menu", false},
    {u"frmSettings_Npc", u"ActivateCaption", u"dragNpcTrue_option", false},
    {u"frmSettings_Npc", u"ActivateCaption", u"energyleechTrue_option", false},
    {u"frmSettings_Npc", u"ActivateCaption", u"Enabled_targetOutsideGrid", false},
    {u"frmSettings_Npc", u"deactivateCaption", u"SABFalse_Option", false},
    {u"frmSettings_Npc", u"deactivateCaption", u"RSBFalse_option", false},
    {u"frmSettings_Npc", u"deactivateCaption", u"CirclesFalseOption", false},
    {u"frmSettings_Npc", u"deactivateCaption", u"optionChaseFalse_Menu", false},
    {u"frmSettings_Npc", u"deactivateCaption", u"dragNpcFalse_option", false},
    {u"frmSettings_Npc", u"deactivateCaption", u"energyleechFalse_option", false},
    {u"frmSettings_Npc", u"deactivateCaption", u"disabled_targetOutsideGrid", false},
    {u"frmSettings_Npc", u"conditionCaption", u"shd_condition_menu", false},
    {u"frmSettings_Npc", u"circleNpcTitle", u"Circles_npc", false},
    {u"frmSettings_Npc", u"circleNpcTitle", u"checkCircles", false},
    {u"frmSettings_Npc", u"chaseNpcTitle", u"chase_npc_menu", false},
    {u"frmSettings_Npc", u"chaseNpcTitle", u"checkAgressiveMode", false},
    {u"frmSettings_Npc", u"agressiveConf", u"aggresiveConf_menu", false},
    {u"frmSettings_Npc", u"agressiveConf", u"LabelAggresiveConf", false},
    {u"frmSettings_Npc", u"FormationsCaption", u"drone_formationsMenu", false},
    {u"frmSettings_Npc", u"FormationsCaption", u"LabelFormationsTab", false},
    {u"frmSettings_Npc", u"FormationAttack", u"normal_formationNpcMenu", false},
    {u"frmSettings_Npc", u"FormationAttack", u"labelAttackingFormation", false},
    {u"frmSettings_Npc", u"FormationAggresive", u"AggresiveFormationSet", false},
    {u"frmSettings_Npc", u"FormationAggresive", u"LabelAggresiveFormation", false},
    {u"frmSettings_Npc", u"dragNpcPortalTitle", u"drag_npc_portal", false},
    {u"frmSettings_Npc", u"dragNpcPortalTitle", u"checkDragPortal", false},
    {u"frmSettings_Npc", u"energyLeechOnly", u"energy_leech_only_menu", false},
    {u"frmSettings_Npc", u"energyLeechOnly", u"CheckEnergyLeech", false},
    {u"frmSettings_Npc", u"attackFlagsCaption", u"attack_flagsMenu", false},
    {u"frmSettings_Npc", u"attackFlagsCaption", u"LabelAttackTab", false},
    {u"frmSettings_Npc", u"normalNpcModeTitle", u"npc_menu_flag_normal", false},
    {u"frmSettings_Npc", u"normalNpcModeTitle", u"option_AF_Normal", false},
    {u"frmSettings_Npc", u"ignoreAttackerTitle", u"npc_menu_flag_ignoreAttackers", false},
    {u"frmSettings_Npc", u"ignoreAttackerTitle", u"option_AF_IgnoreAttackers", false},
    {u"frmSettings_Npc", u"AttackOnlyIfTakenTitle", u"npc_menu_flag_onlyiftaken", false},
    {u"frmSettings_Npc", u"AttackOnlyIfTakenTitle", u"option_AF_onlyIfTaken", false},
    {u"frmSettings_Npc", u"whenNpcAttacksTitle", u"npc_menu_flag_shotback", false},
    {u"frmSettings_Npc", u"whenNpcAttacksTitle", u"option_AF_NpcAttacksFirst", false},
    {u"frmSettings_Npc", u"targetNoGrid", u"targetOutsideGrid_Menu", false},
    {u"frmSettings_Npc", u"targetNoGrid", u"checkKilloutsideGrid", false},
    {u"frmSettings_Npc", u"selectAllList", u"SelectAll_Items", false},
    {u"frmSettings_Npc", u"mapSortNpc", u"LabelSortNpcByMap", false},
    {u"frmSettings_Npc", u"activateNpcKillerTitle", u"Check_NPCKiller", false},
    {u"frmSettings_Npc", u"priorityLowest", u"NoReallyImportant_PriorityMenu", false},
    {u"frmSettings_Npc", u"priorityNormal", u"Important_PriorityMenu", false},
    {u"frmSettings_Npc", u"priorityHigh", u"ReallyImportant_PriorityMenu", false},
    {u"frmSettings_Npc", u"priorityHighest", u"MostImportant_PriorityMenu", false},
    {u"frmSettings_Npc", u"customPriority", u"CustomPriorityCheck_Menu", false},
    {u"frmSettings_Npc", u"DefensiveAbilityKey", u"LabelDefensiveAbility", false},
    {u"frmSettings_Npc", u"toolTipPriority", u"LabelPriority", true},
    {u"frmSettings_Npc", u"toolTipAgresiveConf", u"LabelAggresiveConf", true},
    {u"frmSettings_Npc", u"toolTipSAB", u"CheckSab", true},
    {u"frmSettings_Npc", u"toolTipKilloutsideGrid", u"checkKilloutsideGrid", true},
    {u"frmSettings_Npc", u"toolTipDontSwitchTarget", u"checkShoottilldeath", true},
    {u"frmSettings_Npc", u"toolTipAgresiveMode", u"checkAgressiveMode", true},
    {u"frmSettings_Npc", u"toolTipDragToPortal", u"checkDragPortal", true},
    {u"mainForm", u"mapViewTabTitle", u"cmd_mapView", false},
    {u"mainForm", u"menulogWindowTitle", u"LogWindowMM", false},
    {u"mainForm", u"menuLogFile", u"logfile_menu", false},
    {u"mainForm", u"menuMapView", u"MapMM", false},
    {u"mainForm", u"menuNpcType", u"NpcName_MM", false},
    {u"mainForm", u"menuShipType", u"Menu_ShowShipType", false},
    {u"mainForm", u"menuSlowMinimap", u"SlowModeMapView_Menu", false},
    // The tool's own keys beyond those above: the main window's tips.
    {u"mainForm", u"tipPlayPause", u"btn_play", true},
    {u"mainForm", u"tipLanguage", u"ButtonLangs", true},
    {u"mainForm", u"tipKeepOnTop", u"cmd_topMost", true},
    {u"mainForm", u"tipGameDetails", u"cmd_gameInfo", true},
    {u"mainForm", u"tipSettingsTab", u"cmd_settingsSection", true},
    {u"mainForm", u"tipStatisticsTab", u"cmd_statistics", true},
    {u"frmQuests", u"activateQuestMode", u"CheckActivateQuestMode", false},
    {u"frmQuests", u"SearchQuest", u"LabelSearchQuest", false},
    {u"frmQuests", u"toDoQuestCaption", u"LabelToDoCaption", false},
    {u"frmQuests", u"completeNormalQuests", u"CheckCompleteToDoQuests", false},
    {u"frmQuests", u"completeDailyQuests", u"CheckAcceptDailyQuests", false},
    {u"frmQuests", u"completeRunningQuests", u"CheckCompleteRunningQuests", false},
    {u"frmQuests", u"formationQuestFinish", u"LabelFormationComplete", false},
    {u"frmQuests", u"NpcAmmoQuests", u"LabelNpcAmmo", false},
    {u"frmQuests", u"keepBottingAfterQuests", u"checkQuest_KeepBotting", false},
    {u"frmWarToolSettings", u"toolAutoLockPlayerTitle", u"labelPlayerTitle", false},
    {u"frmWarToolSettings", u"toolAutoLockNpcTitle", u"LabelNpcTitle", false},
    {u"frmWarToolSettings", u"toolAutoLockPETTitle", u"LabelEnemysPETTitle", false},
    {u"frmWarToolSettings", u"toolAntiClockTitle", u"CheckAntiCloak", false},
    {u"frmWarToolSettings", u"toolInfectTargetTitle", u"Check_WarTool_InfectTarget", false},
};

} // namespace

// Built once from the array; the rows hold views of literals, so copying them copies no text.
const QList<TranslationTarget>& translationTable()
{
    static const QList<TranslationTarget> table(std::begin(kTable), std::end(kTable));
    return table;
}

namespace {
// One text of each target, each once, in table order.
QStringList distinct(QStringView TranslationTarget::*part)
{
    // The member pointer chooses which column is collected. The first appearance fixes the place:
    // formationTitle stands in three rows and comes out once, where the first of them is.
    QStringList out;
    for (const TranslationTarget& t : translationTable()) {
        const QString text = (t.*part).toString();
        if (!out.contains(text))
            out << text;
    }
    return out;
}
} // namespace

QStringList translationKeys()
{
    // fromText() walks this list, so a key shared by several controls is searched for once.
    return distinct(&TranslationTarget::key);
}

QStringList translatedForms()
{
    return distinct(&TranslationTarget::form);
}

// The lookup is by exact case: "DE" gives "Deutsch", while "de" or a code outside this list gives
// an empty string.
QString languageName(QStringView code)
{
    static const QHash<QString, QString> names{{u"EN"_s, u"English"_s},
                                               {u"ES"_s, u"Español"_s},
                                               {u"TR"_s, u"Türkçe"_s},
                                               {u"FR"_s, u"Français"_s},
                                               {u"DE"_s, u"Deutsch"_s}};
    return names.value(code.toString());
}

// The languages that downloadTranslations() fetches. isLanguageCode() does not consult this list,
// so a file for another code, placed in the language folder by hand, can still be loaded.
const QStringList& languageCodes()
{
    static const QStringList codes{u"EN"_s, u"ES"_s, u"TR"_s, u"FR"_s, u"DE"_s};
    return codes;
}

bool isLanguageCode(QStringView code)
{
    // Used as typed, it only forms a file name: letters only keep that name in
    // the language folder.
    if (code.isEmpty() || code.size() > 16)
        return false;
    // The ranges are spelled out to admit ASCII letters alone; QChar's own letter test would also
    // let through letters such as "Ñ". Dots and slashes fail here, so a code cannot name a path.
    for (const QChar c : code) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// "TR" gives "<data folder>/lang/TR_translation.xml". The code's case is kept, which matters where
// file names are case-sensitive. A refused code gives an empty name, which load() takes as no
// translation.
QString translationFile(const QString& dataFolder, QStringView code)
{
    if (!isLanguageCode(code))
        return {};
    return dataFolder + u"/lang/"_s + code.toString() + u"_translation.xml"_s;
}

QString languageChoiceFile(const QString& dataFolder)
{
    return dataFolder + u"/lang/lang_global.setting"_s;
}

// The file holds the code between two marks, as in "<1>DE</1>". Whatever is found there must pass
// isLanguageCode(); an empty or damaged value means EN.
QString readChosenLanguage(const QString& dataFolder)
{
    const QString code = textBetween(
        readTextFile(languageChoiceFile(dataFolder), kMaxSmallFileSize), u"<1>", u"</1>");
    return isLanguageCode(code) ? code : u"EN"_s;
}

// The code is written as given, and readChosenLanguage() checks it when reading it back. The
// result is that of the write.
bool saveChosenLanguage(const QString& dataFolder, QStringView code)
{
    // The folder may not exist yet when a language is first chosen, and the write needs it.
    QDir().mkpath(dataFolder + u"/lang"_s);
    return writeTextFile(languageChoiceFile(dataFolder), u"<1>"_s + code.toString() + u"</1>"_s);
}

// Looks for known keys by text search instead of parsing XML, so the order of the tags does not
// matter and unknown ones are ignored.
Translation Translation::fromText(QStringView text)
{
    Translation t;
    // Returns whether the opening tag is there and sets value just in that case. The search
    // includes both brackets, so looking for "mapTitle" does not stop at a longer name that begins
    // with it.
    const auto item = [text](QStringView key, QString* value) {
        const QString open = u'<' + key.toString() + u'>';
        if (findText(text, open) < 0)
            return false;
        *value = tagValue(text, key);
        return true;
    };
    for (const QString& key : translationKeys()) {
        QString value;
        // An empty entry is dropped as if the file lacked it, so text() can fall back to the
        // English text instead of showing a blank.
        if (item(key, &value) && !value.isEmpty())
            t.m_values.insert(key, value);
    }
    // The tool's own keys go into the same map as the control keys, so text() needs one lookup for
    // both.
    for (const ToolText& own : toolTexts()) {
        QString value;
        if (item(own.key, &value) && !value.isEmpty())
            t.m_values.insert(own.key.toString(), value);
    }
    // These two keep their presence apart from their value, because the entry can be there and
    // empty; applyMessageTexts() looks at both.
    t.m_hasClientUpdate = item(u"ClientUpdate", &t.m_clientUpdate);
    t.m_hasClientUpdateTitle = item(u"ClientUpdateTitle", &t.m_clientUpdateTitle);
    return t;
}

Translation Translation::load(const QString& dataFolder, QStringView code)
{
    const QString file = translationFile(dataFolder, code);
    if (file.isEmpty())
        return {};
    // A file that starts with the UTF-8 mark is UTF-8 (Turkish needs letters the
    // single-byte page lacks); any other is read in the single-byte page.
    QByteArray bytes;
    // A file that cannot be read gives an empty Translation, not an error: the tool's own texts
    // then appear in English.
    if (readFileBytes(file, kMaxTranslationBytes, bytes) != ReadResult::Ok)
        return {};
    // The mark is three bytes long, and they are cut off before decoding.
    if (bytes.startsWith(QByteArrayLiteral("\xEF\xBB\xBF")))
        return fromText(QString::fromUtf8(bytes.mid(3)));
    return fromText(cp1252::decode(bytes));
}

// The file's text comes first, then the tool's English one. For "HintPaused" without an entry that
// is "Paused"; a control key such as "mapTitle" has no English text in that table, so it gives an
// empty string.
QString Translation::text(QStringView key) const
{
    const auto it = m_values.constFind(key.toString());
    return it != m_values.cend() ? *it : toolTextEnglish(key);
}

namespace {

// The texts of the table with places for values ("Profile: %1 loaded!"), as
// patterns that find a text put together in code.
struct Pattern {
    // Matches a whole English text, with one captured group for each place.
    QRegularExpression match;
    // For an English text "%2 of %1" this is 2, 1: the first group holds value 2. shownWithin()
    // needs it to put values where the translation wants them.
    QList<int> places; // the number of each captured place, in order
    QString key;
    // The sort key: "Profile: %1 loaded!" has 19 characters less 2 for its place, so 17, against 9
    // for "Profile: %1".
    qsizetype fixed = 0; // letters that are not places
};

// Built on first use from the English texts alone, so a change of language does not call for a
// rebuild.
const QList<Pattern>& patterns()
{
    static const QList<Pattern> all = [] {
        QList<Pattern> out;
        static const QRegularExpression place(QStringLiteral("%([1-9])"));
        for (const ToolText& t : toolTexts()) {
            if (!t.english.contains(u'%'))
                continue;
            Pattern p;
            QString expression = QStringLiteral("^");
            qsizetype last = 0;
            const QString english = t.english.toString();
            for (const QRegularExpressionMatch& m : place.globalMatch(english)) {
                // The wording between places is escaped, so that full stops, brackets and the like
                // match themselves and do not act as regular expression signs.
                expression +=
                    QRegularExpression::escape(english.mid(last, m.capturedStart() - last));
                // The lazy group takes as little as it can. With "%1 to %2", the text "a to b to
                // c" splits into "a" and "b to c".
                expression += QStringLiteral("(.*?)");
                p.places << m.captured(1).toInt();
                last = m.capturedEnd();
            }
            // A percent sign alone makes no pattern: "SAB at shield %" passes the first test, has
            // no numbered place and is left out here.
            if (p.places.isEmpty())
                continue;
            // Adds the wording after the last place and closes the expression, so the pattern has
            // to cover the text to its end.
            expression += QRegularExpression::escape(english.mid(last)) + u'$';
            // Lets a value run over line breaks, as a message from elsewhere may.
            p.match =
                QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
            p.key = t.key.toString();
            p.fixed = english.size() - 2 * p.places.size();
            out << p;
        }
        // The pattern that fixes the most of a text first: "Profile: %1
        // loaded!" before "Profile: %1".
        std::stable_sort(out.begin(), out.end(),
                         [](const Pattern& a, const Pattern& b) { return a.fixed > b.fixed; });
        return out;
    }();
    return all;
}

} // namespace

QString Translation::shown(QStringView english) const
{
    return shownWithin(english, 0);
}

// Tries the whole text as a table entry first, then the patterns, and otherwise returns the text
// unchanged. A text without a space skips the patterns, which spares names and numbers the search.
// It also means that a composed text has to contain a space to be translated by its pattern.
QString Translation::shownWithin(QStringView english, int depth) const
{
    const QString key = toolTextKeyOf(english);
    if (!key.isEmpty())
        return text(key);
    // A text put together from a pattern and its values: the pattern in this
    // language, with the same values.
    if (!english.contains(u' '))
        return english.toString();
    const QString whole = english.toString();
    // The first match wins, which is why the patterns are sorted: the short "Profile: %1" would
    // also match "Profile: A loaded!" and take "A loaded!" as its value.
    for (const Pattern& p : patterns()) {
        const QRegularExpressionMatch m = p.match.match(whole);
        if (!m.hasMatch())
            continue;
        // If the file lacks this key, text() gives the English pattern, and filling it in again
        // leads back to the English wording.
        const QString pattern = text(p.key);
        QString out;
        // Copies the translated pattern and fills its places in a single pass. Inserted values are
        // not scanned again, so a profile named "%1" appears as it is.
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const QChar c = pattern[i];
            if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
                const int number = pattern[i + 1].digitValue();
                // Looks the place up by its number, not its position, so a translation may reorder
                // values. A number that the English text does not have gives -1, and its percent
                // sign and digit are copied as plain text.
                const qsizetype at = p.places.indexOf(number);
                if (at >= 0) {
                    // A value that is itself a text of the table ("Saving: %1"
                    // around "The file cannot be written: %1") is shown in the
                    // language too; other values (names, numbers) as they are.
                    const QString value = m.captured(int(at) + 1);
                    // Group 0 is the whole match, so the value at position 0 is group 1. Depth 0
                    // and 1 translate their values further and depth 2 inserts them as they are,
                    // so a text is followed through at most two levels of nested values.
                    out += depth < 2 ? shownWithin(value, depth + 1) : value;
                    // Steps over the digit; the loop itself steps over the percent sign.
                    ++i;
                    continue;
                }
            }
            out += c;
        }
        return out;
    }
    // Unknown texts come back as they were, so text that is not in the table can be passed in
    // without harm.
    return whole;
}

namespace {
// Counts the changes of language, so that whoever has kept translated texts can tell that they are
// out of date.
int& generation()
{
    static int g = 0;
    return g;
}

// Created on first use and empty until a translation is set; until then the tool's texts are shown
// in English.
Translation& inUse()
{
    static Translation t;
    return t;
}
} // namespace

// Replaces the content in place, so a reference obtained earlier from currentTranslation() shows
// the new language too. The count rises after the change, and it does so even when the same
// translation is set again.
void setCurrentTranslation(const Translation& translation)
{
    inUse() = translation;
    ++generation();
}

// Keep this number beside any stored translated text and fetch the text anew when the two differ.
// It is 0 until a translation is first set.
int currentTranslationGeneration()
{
    return generation();
}

const Translation& currentTranslation()
{
    return inUse();
}

// Takes the English text as code composes it, values included; callers need not know keys or
// patterns.
QString uiText(QStringView english)
{
    return inUse().shown(english);
}

// Fills in the two update texts and leaves corruptedFiles as it is. The fallback comes from a
// fresh MessageTexts and not from what texts holds, since that may still be the wording of the
// language used before.
void Translation::applyMessageTexts(MessageTexts& texts) const
{
    // A text the file lacks, or holds empty, is the built-in one.
    const MessageTexts builtIn;
    texts.clientUpdateText =
        m_hasClientUpdate && !m_clientUpdate.isEmpty() ? m_clientUpdate : builtIn.clientUpdateText;
    texts.clientUpdateTitle = m_hasClientUpdateTitle && !m_clientUpdateTitle.isEmpty()
                                  ? m_clientUpdateTitle
                                  : builtIn.clientUpdateTitle;
}

// Fetches just the files that are not there yet; an existing one is kept, even if the service has
// a newer one. The number that download returns is not read: on the next call the presence of the
// file decides again.
void downloadTranslations(const QString& dataFolder, const QString& serviceBase,
                          const std::function<int(const QString&, const QString&)>& download)
{
    QDir().mkpath(dataFolder + u"/lang"_s);
    for (const QString& code : languageCodes()) {
        // The listed codes all pass isLanguageCode(), so the name is not empty. The random ending
        // makes each request's address differ from the last, so a cache on the way has no stored
        // answer for it.
        const QString file = translationFile(dataFolder, code);
        if (!fileExists(file))
            download(serviceBase + u"/gitControl/Langs/"_s + code + u"_translation.xml?="_s +
                         randomAlphanumeric(10),
                     file);
    }
    const QString quests = dataFolder + u"/Templates/quests_data.ini"_s;
    if (!fileExists(quests)) {
        // The quest file lies outside the language folder, so its own folder has to be made before
        // the download writes there.
        QDir().mkpath(dataFolder + u"/Templates"_s);
        download(serviceBase + u"/gitControl/quests/quests_data.ini?="_s + randomAlphanumeric(10),
                 quests);
    }
}

// Groups the texts under "form.control". Keys that the translation does not have are skipped, so a
// control without any text has no entry at all.
QHash<QString, QStringList> textsByControl(const Translation& translation)
{
    QHash<QString, QStringList> texts;
    // Two passes over the table put captions before tips, whatever the order of the rows.
    // "frmSettings_Npc.LabelPriority" gets the text of prioNpcTitle and then that of
    // toolTipPriority; if the translation has just the tip, the list holds the tip alone.
    for (const bool tips : {false, true}) {
        for (const TranslationTarget& t : translationTable()) {
            if (t.toolTip != tips || !translation.has(t.key))
                continue;
            texts[t.form.toString() + u'.' + t.control.toString()] << translation.value(t.key);
        }
    }
    return texts;
}

} // namespace velto

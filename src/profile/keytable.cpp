/*
 * Ties the keys of a profile's settings block to fields of the SettingsStore through one table, in
 * which a KeyRow holds a key, its fields, a write rule and a load rule. Saving walks the table in
 * order: writeKeyLines hands each row to writeKeyRow, which adds lines to a BlockWriter until a
 * row fails. Loading goes key by key: findKey gives the row and applyKey puts the file's text into
 * the store by the row's load rule. Rows with a custom rule carry their own function, which may
 * touch several fields or look up another key through LoadEnv. The two load groups list key names
 * in a set order, apart from the order of writing. The table and its index are built once, at
 * first use, and stay unchanged after that.
 */
#include "keytable.h"
#include "sections.h"

#include "settings/forms/general_values.h"
#include "settings/settingsstore.h"
#include "text/ini.h"
#include "text/lists.h"
#include "text/text.h"

#include <QHash>
#include <optional>

namespace velto {

namespace {

// The literals are read as Latin-1, one character per byte, so key and field names in the table
// must stay plain ASCII to come out as typed.
QString str(const char* s)
{
    return QString::fromLatin1(s);
}

// A decimal number as typed: optional sign, digits, optional fraction.
std::optional<double> numberOf(QStringView value)
{
    // Blanks around the number are ignored, but the whole rest must fit the pattern: " 12.5 "
    // gives 12.5 and ".5" gives 0.5, while "1e3", "1,5" and "12 px" give no number.
    const QStringView t = value.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // A sign or a point alone, or an empty text, passes the loop without a digit and must not be
    // taken for the number 0.
    if (!digits)
        return std::nullopt;
    return t.toString().toDouble();
}

// 1 for the number 1, 0 for the number 0 and for what is no number, -1 otherwise.
int flagNumber(QStringView value)
{
    const std::optional<double> n = numberOf(value);
    // Text that is no number counts as 0 here, so under rule B an empty value or "abc" switches a
    // box off, while a real number such as 2 gives -1 and leaves the box as it was. "1.0" equals 1
    // and switches it on.
    if (!n || *n == 0)
        return 0;
    return *n == 1 ? 1 : -1;
}

// A row index of 0 or more means that the field is a check list and the flag is the selection of
// that list row; -1 means that the field is a control of its own. For such a control only state 1
// is on, so a box in state 2 counts as off.
bool isOn(const SettingsStore& s, const KeyRow& r, int field = 0)
{
    const QString& f = r.fields.at(field);
    return r.row >= 0 ? s.rowSelected(f, r.row) : s.state(f) == 1;
}

// Counterpart of isOn with the same choice by r.row, so a flag is stored in the place it is read
// from. The field index must exist in r.fields, since at() does not accept one beyond the end.
void setOn(SettingsStore& s, const KeyRow& r, bool on, int field = 0)
{
    const QString& f = r.fields.at(field);
    if (r.row >= 0)
        s.setRowSelected(f, r.row, on);
    else
        s.setOn(f, on);
}

// The text form of a flag in the file. The strict text rules in applyKey compare with exactly
// these two strings, so a change here would stop saved flags from loading.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Rule B on any field of the row: 1 on, 0 off, anything else leaves it.
void applyB(SettingsStore& s, const KeyRow& r, QStringView value, int field = 0)
{
    const int n = flagNumber(value);
    if (n >= 0)
        setOn(s, r, n == 1, field);
}

// Builds the row for an ordinary on/off box. Writing gives just "1" or "0"; the load rule is
// chosen per key because the keys differ in what an unexpected value does: switch off, or leave
// the box alone.
KeyRow flagKey(const char* key, const char* field, Load load)
{
    return {str(key), {str(field)}, -1, Write::Flag, load};
}

// Unlike flagKey, this writes the state number itself, so a box in state 2 is saved as "2", where
// a flag row would save "0".
KeyRow stateKey(const char* key, const char* field, Load load)
{
    return {str(key), {str(field)}, -1, Write::State, load};
}

// whenEmpty goes into the row's fixed slot, which writeKeyRow uses in place of an empty field. It
// plays no part in loading: an empty value in the file is put into the field as it is.
KeyRow textKey(const char* key, const char* field, const char* whenEmpty = "")
{
    return {str(key), {str(field)}, -1, Write::Text, Load::Text, str(whenEmpty)};
}

// A text key whose loaded value goes through its own rule.
KeyRow textKey(const char* key, const char* field, LoadFn load)
{
    // Only loading is custom here. The empty fixed text and the null write function fill the slots
    // before the load function, since the row is initialised by position.
    return {str(key), {str(field)}, -1, Write::Text, Load::Custom, {}, nullptr, load};
}

// One key per row of a check list. Load rule A sets the row both ways, so a value other than the
// number 1 clears the selection and does not leave an earlier one standing.
KeyRow rowKey(const char* key, const char* field, int row)
{
    return {str(key), {str(field)}, row, Write::Flag, Load::A};
}

// For keys whose line needs more than one field or a special form. The write function is required,
// because writeKeyRow calls it unchecked; the load function is needed only with Load::Custom, and
// the other load rules ignore it.
KeyRow customKey(const char* key, QStringList fields, WriteFn write, Load load,
                 LoadFn loadFn = nullptr)
{
    return {str(key), std::move(fields), -1, Write::Custom, load, {}, write, loadFn};
}

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out.append(str(s));
    return out;
}

// "0" (or nothing) in the file stands for the given default.
template <const char16_t* Default>
void zeroMeansDefault(const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&)
{
    // Only the exact text "0" or an empty value is replaced. With the default 600, "0" becomes
    // "600", while "800", "00" and "abc" go into the field unchanged.
    s.setText(r.fields.first(), v == u"0" || v.isEmpty() ? QString::fromUtf16(Default) : v);
}

constexpr char16_t kRsbDelay[] = u"3100";
// The defaults are named arrays because a pointer template argument, as zeroMeansDefault takes,
// may not point at a string literal.
constexpr char16_t kRamLimit[] = u"600";
constexpr char16_t kStopChaseWave[] = u"55";
constexpr char16_t kTravelBeforeTime[] = u"2";
constexpr char16_t kNothing[] = u"";

// The order must match the fields of the ClientName row: its load function and clientNameOf use
// the same index for the name and for the option field.
const char16_t* const kClientNames[] = {u"Official", u"KaiserClient", u"VertexBrowser", u"Maxthon"};

// Matched by index with the five fields of the GGList row. Each piece brings its own comma, so the
// joined value ends with one.
const char16_t* const kPassPieces[] = {u"ABG,", u"DELTA,", u"EPSILON,", u"ZETA,", u"KAPPA,"};

// The booty limit must be a 16-bit whole number; the engine takes 0 for "no limit"
// and a negative one drops the key.
bool writeMaxPirateBox(const KeyRow& r, SettingsStore& s, BlockWriter& w)
{
    const QString text = s.text(r.fields.first());
    const QStringView t = QStringView(text).trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    // Catches an empty field and a sign alone, which have no digit to check in the loop below.
    if (i == t.size())
        return w.fail(QStringLiteral("Type mismatch"));
    for (qsizetype j = i; j < t.size(); ++j) {
        if (t[j] < u'0' || t[j] > u'9')
            return w.fail(QStringLiteral("Type mismatch"));
    }
    // The text holds only a sign and digits by now, so a failed conversion can only mean a number
    // too long for 64 bits. It gets the same message as one outside the 16-bit range: "32767"
    // passes, "32768" is an overflow.
    bool ok = false;
    const qlonglong n = t.toString().toLongLong(&ok);
    if (!ok || n < -32768 || n > 32767)
        return w.fail(QStringLiteral("Overflow"));
    // A positive limit is written as typed, with its blanks, plus sign or leading zeros. Forms of
    // zero such as "00" or "-0" are written as a plain "0". For a negative number neither branch
    // runs, so no line appears, yet the row still counts as written.
    if (n > 0)
        w.line(r.key, text);
    else if (n == 0)
        w.line(r.key, u"0");
    return true;
}

// The order of the rows is the order of the lines in a written block. The list is a function-local
// static, so references and pointers into it stay valid for the rest of the run. The initialiser
// must not call keyTable, findKey or rowKeysOf, because they would enter it again before it is
// finished; the functions stored in the rows may, since they run later.
const QList<KeyRow>& buildTable()
{
    static const QList<KeyRow> table = [] {
        QList<KeyRow> t;
        // Client
        t << customKey(
            "ClientName",
            names({"frmWarToolSettings.autolock_GameClient",
                   "frmWarToolSettings.autolock_GameClientKaiser",
                   "frmWarToolSettings.autolock_GameClientVertex",
                   "frmWarToolSettings.autolock_GameClientMaxthon"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                // clientNameOf looks this very row up again through findKey. That works because
                // the function runs only when a block is written, after the table is complete.
                w.line(r.key, clientNameOf(s));
                return true;
            },
            Load::Custom,
            +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv& env) {
                // The name must match exactly, including case. On a match that option is switched
                // on and the other three off; an unknown name leaves all four as they were.
                for (int i = 0; i < 4; ++i) {
                    if (v != QStringView(kClientNames[i]))
                        continue;
                    s.setOn(r.fields[i], true);
                    for (int j = 0; j < 4; ++j) {
                        if (j != i)
                            s.setOn(r.fields[j], false);
                    }
                }
                // The callback is optional and gets the value as read, also when it matched none
                // of the known names.
                if (env.clientNameLoaded)
                    env.clientNameLoaded(v);
            });

        // Boxes to collect
        const char* const boxes[] = {
            "CollectBonusBoxes",      "CollectAgatusBox",     "CollectGiftBox",
            "CollectPumpkinBoxes",    "CollectCargoBoxes",    "CollectDemonBoxes",
            "CollectCurcubitorBoxes", "CollectFlowerBoxes",   "CollectBirthdayBoxes",
            "CollectBattlepassBox",   "CollectStyxusBox",     "CollectMimesisBox",
            "CollectEggBox",          "CollectInvokeBoxes",   "CollectGoPBoxes",
            "CollectHitacBoxes",      "CollectLuminiumBoxes", "CollectLabyrinthBoxes"};
        // The index is both the place in the array above and the row in the check list, so a new
        // box needs its key at the matching place and a higher count here. The keys go into the
        // table in row order, which rowKeysOf relies on.
        for (int i = 0; i < 18; ++i)
            t << rowKey(boxes[i], "frmSettings.list_Box_collect", i);

        // Collecting while shooting, death, PET and timing
        t << flagKey("CollectWhileShooting", "frmSettings.CheckCollectWhileShooting", Load::B)
          << textKey("CollectWhileShootingRadius", "frmSettings.txtCollectWhileShootingRadius")
          << textKey("WaitDead", "frmSettings.TextWaitDead")
          << flagKey("PETUsage", "frmSettings.CheckPETUsage", Load::State)
          << textKey("PETGear", "frmSettings.ComboPETGear")
          << textKey("CheckPETEverySeconds", "frmSettings.TxtCheckPETEvery")
          << textKey("PETLocatorNpc", "frmSettings.ComboLocatorNpc")
          << stateKey("PriorityLocatorNpc", "frmSettings.CheckLocatorNpcPriority", Load::A)
          << flagKey("PucharsePETFuel", "frmSettings.CheckBuyPETFuel", Load::A)
          << textKey("PETFuelToPucharse", "frmSettings.txt_PETFuel")
          << textKey("BotTickTime", "frmMiscellaneous.Txt_botTicktime");
        // The row starts as a normal flag with one field, and the limit's text field is added
        // after it. Writing uses only the first field; the second is there for the load function.
        KeyRow reviveLimit =
            flagKey("ActivatePETReviveLimit", "frmSettings.CheckPETReviveLimit", Load::Custom);
        reviveLimit.fields << str("frmSettings.TextPETReviveLimit");
        reviveLimit.loadFn =
            +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv& env) {
                // Only the exact text "1" counts, so "1.0" switches the limit off.
                const bool on = v == u"1";
                s.setOn(r.fields[0], on);
                // The text comes from another key of the same document, so the box and its number
                // are set together. With ActivatePETReviveLimit=1 and PETLimitDeaths=5 the field
                // shows 5; with the flag at 0 it shows 0, which keeps the 999999 written for a
                // limit that is off out of the field.
                s.setText(r.fields[1], on ? env.value(u"PETLimitDeaths") : QStringLiteral("0"));
            };
        t << reviveLimit;
        // The fields stand in the opposite order to those of ActivatePETReviveLimit: here the text
        // is first and the box second. Load::WithOther makes applyKey do nothing for this key, as
        // the other row's load function has already fetched its value.
        t << customKey(
            "PETLimitDeaths",
            names({"frmSettings.TextPETReviveLimit", "frmSettings.CheckPETReviveLimit"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                // With the box off a very high number is written in place of the field's text, so
                // the key has a value in either case.
                w.line(r.key,
                       s.state(r.fields[1]) == 1 ? s.text(r.fields[0]) : QStringLiteral("999999"));
                return true;
            },
            Load::WithOther);
        t << flagKey("deactivatePetTraveling", "frmSettings.CheckNoPETTraveling", Load::AText)
          << flagKey("repair_pet_hp", "frmSettings.checkRepHP_PET", Load::AText)
          << flagKey("RepairShipWithPET", "frmSettings.CheckUsePet_ComboHP", Load::AText);
        // The field is loaded as plain text without a range check. The check comes at writing,
        // where a bad value makes writeKeyLines stop and return false.
        KeyRow maxBox = textKey("MaxPirateBox", "frmSettings.txtMaxBotty");
        maxBox.write = Write::Custom;
        maxBox.writeFn = writeMaxPirateBox;
        t << maxBox;
        t << textKey("MainMap", "frmSettings.CboMainMap")
          << textKey("LoginPortal", "frmSettings.ComboLoginPortal")
          << flagKey("enableAssembly", "frmAssembly.CheckEnableAssembly", Load::A)
          << flagKey("useBreaks", "frmMiscellaneous.CheckBreaks", Load::AText)
          << textKey("RestEveryRnd", "frmMiscellaneous.TextEveryXMinutesRnd")
          << textKey("RestXMinutesRnd", "frmMiscellaneous.TextRestXMinutesRnd")
          << textKey("ReviveMode", "frmSettings.ComboReviveMode", "Base")
          << flagKey("UseJumpCPU", "frmSettings.CheckUseJumpCPU", Load::B)
          << textKey("ReviveTimesLimit", "frmSettings.TextReviveLimit")
          << textKey("KamikazeDelay", "frmSettings.txtKamiDelay");
        // The box takes rule B; the value without a control follows it.
        const LoadFn loadBoxAndValue =
            +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
                // The value goes to both fields by the same rule: "1" switches the box on and
                // stores "1", "0" or text that is no number switches it off and stores "0", and
                // "2" leaves both as they were. Rows that use this function must list the value
                // first and the box second.
                applyB(s, r, v, 1);
                const int n = flagNumber(v);
                if (n >= 0)
                    s.setText(r.fields[0], flag(n == 1));
            };
        t << customKey(
            "kill_npc_task", names({"values.npcKillerEnabled", "frmSettings_Npc.Check_NPCKiller"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                w.line(r.key, flag(s.state(r.fields[0]) == 1));
                return true;
            },
            Load::Custom, loadBoxAndValue);
        t << customKey(
            "CubikonMode",
            names({"values.cubikonModeFlag", "frmSettings_Cubikon.activateCubikonMode"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                const QString v = s.text(r.fields[0]);
                // A value other than "1" or "0", such as one not set yet, adds no line at all, and
                // the row still succeeds.
                if (v == u"1" || v == u"0")
                    w.line(r.key, v);
                return true;
            },
            Load::Custom, loadBoxAndValue);
        t << textKey(
                 "RSBDelay", "frmMiscellaneous.txtRSBDelay",
                 +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
                     // The delay must be a number above zero. "2500" is kept as typed; "0", "-5",
                     // "abc" and an empty value all become "3100".
                     const std::optional<double> n = numberOf(v);
                     s.setText(r.fields[0], n && *n > 0 ? v : QString::fromUtf16(kRsbDelay));
                 })
          << textKey(
                 "CubikonMovementType", "values.cubikonMovementType",
                 +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
                     // Any other value is ignored and the field keeps what it had. The comparison
                     // is by text, so "1.0" is ignored too.
                     if (v == u"1" || v == u"2")
                         s.setText(r.fields[0], v);
                 })
          << textKey("CubikonMaxTimeRespawn", "frmSettings_Cubikon.txtDelayCubikonRespawn")
          << stateKey("CubikonNextPointIfProtegit",
                      "frmSettings_Cubikon.CheckCubiMode_NextPointProtegitArround", Load::B);

        // Configurations, ammunition keys and formations
        t << textKey("AttackConf", "frmSettings.txtAttackConf")
          << textKey("RepConf", "frmSettings.txtRepairConf")
          << textKey("CollectConf", "frmSettings.txtCollectConf")
          << textKey("Ammo_X1_Key", "values.ammoKeys1")
          << textKey("Ammo_X2_Key", "values.ammoKeys2")
          << textKey("Ammo_X3_Key", "values.ammoKeys3")
          << textKey("Ammo_X4_Key", "values.ammoKeys4")
          << textKey("Ammo_SAB_Key", "values.ammoKeys5")
          << textKey("Ammo_RSB_Key", "values.ammoKeys6")
          << textKey("Ammo_JOB_Key", "values.ammoKeys7")
          << textKey("Ammo_Infection_Key", "values.ammoKeys8")
          << textKey("Ammo_EMAA_Key", "values.ammoKeys9")
          << textKey("Ammo_ABL_Key", "values.ammoKeys10")
          << textKey("AttackFormationName", "frmSettings.ComboFormation_Attack")
          << textKey("RepairFormationName", "frmSettings.ComboFormation_Repair")
          << textKey("FlyingFormationName", "frmSettings.ComboFormation_Flying")
          << textKey("GGRewardFormationName", "frmSettings.ComboFormation_GGReward")
          << textKey("GGCornersFormationName", "frmSettings.ComboFormation_GGCorners");

        // Resources and booty
        t << customKey(
            "CollectResourcesList", names({"frmSettings.list_Resources_collect"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                // The text is built from the store by resourceListValue and not from r.fields; the
                // field named in this row is what keyTableFields reports for the key.
                w.line(r.key, resourceListValue(s));
                return true;
            },
            Load::Custom,
            +[](const KeyRow&, SettingsStore& s, const QString& v, const LoadEnv&) {
                applyResourceList(s, v);
            });
        const char* const booty[] = {
            "CollectGreenBooty",      "CollectGoldBooty",      "CollectRedBooty",
            "CollectBlueBooty",       "CollectObsidianBooty",  "CollectMasqueBooty",
            "CollectPrometheusBooty", "CollectSilverBooty",    "CollectAstralBooty",
            "CollectEmpyrianBooty",   "CollectProsperousBooty"};
        // As with the boxes, the index is the row in the check list, so the array must follow the
        // order of the rows and the count must follow the array.
        for (int i = 0; i < 11; ++i)
            t << rowKey(booty[i], "frmSettings.list_Booty_collect", i);

        // Palladium
        const WriteFn shipWrite = +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
            // The file holds the ship name with a "ship_" prefix that the field does not have: the
            // field text "abc" is written as "ship_abc".
            w.line(r.key, QStringLiteral("ship_") + s.text(r.fields[0]));
            return true;
        };
        const LoadFn shipLoad =
            +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
                // Takes the prefix off again, so that a save after a load does not write it twice.
                // A value without the prefix is used as it is.
                s.setText(r.fields[0], replaceAll(v, u"ship_", u""));
            };
        t << flagKey("SellPalladiumHangar", "frmPalladiumSellSettings.CheckSellPalladiumHangar",
                     Load::AText)
          << flagKey("SellPalladiumTraveling",
                     "frmPalladiumSellSettings.CheckSellPalladiumTraveling", Load::AText)
          << flagKey("CloakShipTravelingSellPalladium", "frmPalladiumSellSettings.CheckuseCloakCPU",
                     Load::A)
          << customKey("SellHangar", names({"frmPalladiumSellSettings.ComboShipPirates"}),
                       shipWrite, Load::Custom, shipLoad)
          << customKey("CollectHangar", names({"frmPalladiumSellSettings.ComboShipCollect"}),
                       shipWrite, Load::Custom, shipLoad);

        // Group
        t << flagKey("EnableGroupSystem", "frmSettings.CheckGroupEnable", Load::A)
          << customKey(
                 "GroupLeaderName", names({"frmSettings.cboGroupLeaderName"}),
                 +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                     // A name of fewer than five characters is not written; the key still gets its
                     // line, with an empty value. "Abcd" gives "GroupLeaderName=", "Abcde" is
                     // written in full.
                     const QString v = s.text(r.fields[0]);
                     w.line(r.key, v.size() >= 5 ? v : QString());
                     return true;
                 },
                 Load::Text)
          << flagKey("groupAcceptInvites", "frmSettings.CheckGroupAcceptInvites", Load::A)
          << flagKey("GroupLeader", "frmSettings.CheckGroupImLeader", Load::A)
          << flagKey("keepGroupOpen", "frmSettings.checkKeepGroupOpen", Load::A)
          << flagKey("groupInviteRandomPlayers", "frmSettings.CheckInviteRandomPlayers", Load::B)
          << flagKey("groupAcceptAllInvites", "frmSettings.CheckAcceptRandomInvites", Load::B);

        // Fleeing, hit points and task priority
        t << flagKey("flee_when_low_hp", "frmSettings.CheckEscape", Load::BText)
          << customKey(
                 "MinHPToKillNpc", names({"frmSettings.ImageHpKillNpc"}),
                 +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                     // An empty field is filled in the store itself and not only in the line, so
                     // after a save the field holds 50 as well. This is one reason why the write
                     // functions take a store they can change.
                     if (s.text(r.fields[0]).isEmpty())
                         s.setText(r.fields[0], QStringLiteral("50"));
                     w.line(r.key, s.text(r.fields[0]));
                     return true;
                 },
                 Load::Percent)
          << flagKey("KillNpcHPLimit", "frmSettings.CheckMinHpKillNpc", Load::A);
        // Written like a text row: Write::Percent adds no sign of its own, so the "%" in the file
        // is the one the load function put into the field.
        KeyRow untilHp{str("repairHPTill"),
                       {str("frmSettings.ImageHpUntil")},
                       -1,
                       Write::Percent,
                       Load::Custom};
        untilHp.loadFn = +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
            // The sign is taken off before the number test, since numberOf accepts digits, a sign
            // and a point only, and is put back once at the end. "75" and "75%" both give "75%";
            // "0", "abc" and an empty value give "90%".
            const QString bare = replaceAll(v, u"%", u"");
            const std::optional<double> n = numberOf(bare);
            s.setText(r.fields[0], (n && *n != 0 ? bare : QStringLiteral("90")) + u'%');
        };
        t << untilHp;
        t << flagKey("CancelFleeingWhenEnemyAway", "frmSettings.CheckCancelFleeingOutOfSight",
                     Load::BText)
          << flagKey("FleeWhenAttacked", "frmSettings.CheckFleeWhenAttacked", Load::B)
          << flagKey("EscapeIfEnemyCloser", "frmSettings.CheckFleeEnemyCloser", Load::BText);
        // The fixed text is only the fallback for an empty field here; with Write::Fixed, as in
        // the two drone rows below, it is the value itself.
        t << KeyRow{str("HPLimit"), {str("frmSettings.ImageHp")}, -1, Write::Percent, Load::Percent,
                    str("30%")};
        t << textKey("TaskPriority", "frmSettings.ComboTaskPriority", "NPC");
        // This row and the next have no field: the value is constant and a loaded one is ignored.
        // Code that walks the table must therefore not take the first field of a row without
        // checking that there is one.
        t << KeyRow{str("RepairDrones"), {}, -1, Write::Fixed, Load::NotLoaded, str("1")};
        t << KeyRow{str("RepairDronesAtDmg"), {}, -1, Write::Fixed, Load::NotLoaded, str("80")};

        // Reloading, memory and resource transfer
        t << flagKey("RefreshGame", "frmSettings.CheckReloadGame", Load::B)
          << textKey("RefreshGameEvery", "frmSettings.TextReloadGameMins")
          << flagKey("REFRESH_RAM_LIMIT", "frmSettings.checkReloadGameRAM", Load::A)
          << textKey("RAM_LIMIT", "frmSettings.TXT_GAME_RAM_LIMIT", &zeroMeansDefault<kRamLimit>)
          << flagKey("SendResourcesFromSkylab", "frmSettings.CheckSendResourcesFromSkylab", Load::A)
          << textKey("ResourceAmmount", "frmSettings.txtResourceAmmount")
          << textKey("ResourceToSend", "frmSettings.ComboResourceToSend")
          << stateKey("InstantSend", "frmSettings.CheckInstantSend", Load::A)
          << textKey("everyMinutesTrasfer", "frmSettings.txtMinsTrasferTime");

        // Galaxy gates and the gate spinner
        t << flagKey("GGEnabled", "frmSettings.CheckEnableGG", Load::BText);
        // Both functions pass the whole store to the gate list helpers and do not read r.fields,
        // so changing a field name here does not change what they read or set. The names do count
        // for keyTableFields, which collects them for its callers.
        t << customKey(
            "GGName",
            names({"frmSettings.GG_ABGOption", "frmSettings.GG_ZetaOption",
                   "frmSettings.GG_EpsilonOption", "frmSettings.GG_DeltaOption",
                   "frmSettings.GG_LambdaOption", "frmSettings.GG_KappaOption",
                   "frmSettings.GG_KronosOption", "frmSettings.GG_HadesOption",
                   "frmSettings.GG_LoWOption", "frmSettings.GG_EternalOption",
                   "frmSettings.GG_GoPOption", "frmSettings.GG_ToTOption",
                   "frmSettings.GG_QZOption"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                w.line(r.key, gateListValue(s));
                return true;
            },
            Load::Custom,
            +[](const KeyRow&, SettingsStore& s, const QString& v, const LoadEnv&) {
                applyGateList(s, v);
            });
        const WriteFn onlyWhenSelected = +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
            // An option that is not selected leaves no line, rather than one with "0". Of the two
            // spinner keys only the one whose option is on appears in the block.
            if (s.state(r.fields[0]) == 1)
                w.line(r.key, u"1");
            return true;
        };
        t << textKey("SpinNumber", "frmGGSpinner.ComboBuildGatesSpinNumber")
          << textKey("GGMultiplier", "frmGGSpinner.ComboBuildGatesMultiplier")
          << customKey("SpinnerUseBoth", names({"frmGGSpinner.OptionSpinnerUseBoth"}),
                       onlyWhenSelected, Load::BText)
          << customKey("SpinnerUseEE", names({"frmGGSpinner.OptionSpinnerUseExtraEnergy"}),
                       onlyWhenSelected, Load::BText)
          << flagKey("Spinner_StopWhenUridium", "frmGGSpinner.CheckSpinner_StopWhenUridium",
                     Load::BText)
          << textKey("Spinner_UridiumLimit", "frmGGSpinner.txt_spinner_UridiumLimit")
          << flagKey("SlowSpinMode", "frmGGSpinner.CheckSlowSpinMode", Load::B)
          << textKey("SpinDelay", "frmGGSpinner.txt_SlowSpinModeDelay")
          << flagKey("GGCustomRewardConf", "frmSettings.CheckRewardConf", Load::NotLoaded);
        // The second field belongs to the GGBuyLives row further down and is only read here. With
        // that box on the block holds GGBuyLives=1 twice, here and at its own place; with it off
        // only the later line is there, with 0.
        t << customKey(
            "GGRewardConf", names({"frmSettings.txtGGRewardConf", "frmSettings.CheckBuyLivesGG"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                w.line(r.key, s.text(r.fields[0]));
                // The engine reads the buy-lives flag here as well as further down.
                if (s.state(r.fields[1]) == 1)
                    w.line(u"GGBuyLives", u"1");
                return true;
            },
            Load::NotLoaded);

        // Eternal BlackLight gate and the end of the gate block
        t << textKey("eternalgateSuicideWave", "frmGG_EternalBL_Settings.txtEternalSuicideWave")
          << textKey("eternalStopChaseAggressivelyWave",
                     "frmGG_EternalBL_Settings.txtStopChaseAggressively",
                     &zeroMeansDefault<kStopChaseWave>)
          << flagKey("eternalgatePETHPLink", "frmGG_EternalBL_Settings.CheckUsePETLink_corners",
                     Load::B)
          << flagKey("eternalgateVeteranMode", "frmGG_EternalBL_Settings.CheckVeteranEternalGate",
                     Load::B)
          << textKey("eternalgateStrokeLightCfg",
                     "frmGG_EternalBL_Settings.TxtRewardCfgStrokeLight")
          << flagKey("eternalgateCustomHPSettings",
                     "frmGG_EternalBL_Settings.CheckUseCostumHPSettings", Load::A)
          << flagKey("eternalFleeOnHighPing", "frmGG_EternalBL_Settings.CheckFleeIfHighPing",
                     Load::A)
          << flagKey("eternalgateHpLinkAfterAbility",
                     "frmGG_EternalBL_Settings.CheckHPLinkAfterAbility", Load::A)
          << flagKey("eternalCornersISH", "frmGG_EternalBL_Settings.Check_EternalISHCorners",
                     Load::A)
          << flagKey("eternalUseEnergyLeech", "frmGG_EternalBL_Settings.Check_EternalEneryLeech",
                     Load::A)
          << textKey("eternalUseEnergyLeechFromWave",
                     "frmGG_EternalBL_Settings.txt_EternalEnergyLeechWave")
          << textKey("eternalUseHPLinkCornersWave", "frmGG_EternalBL_Settings.txtHPLinkWave");
        // This row builds its line by hand, so it has to do for itself what BlockWriter::line does
        // for the others: begin with the line break and take section tags out of the value. A
        // field text of 20 gives "eternalCornersISHWave= 20".
        t << customKey(
            "eternalCornersISHWave", names({"frmGG_EternalBL_Settings.txt_EternalISHCornersWave"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                // This one key has always been written with a blank after "=".
                w.raw(QStringLiteral("\r\n") + r.key + QStringLiteral("= ") +
                      withoutSectionTags(s.text(r.fields[0])));
                return true;
            },
            Load::Text);
        t << textKey("eternalCornersHPLimit", "frmGG_EternalBL_Settings.txt_corners_limit_hp")
          << flagKey("slowDownUBK", "frmGG_EternalBL_Settings.CheckSlowDownUBK", Load::A)
          << textKey("slowDownUBKNormalRocketKey", "frmGG_EternalBL_Settings.TxtOriginalRocket")
          << flagKey("EternalStopWhenCPUS", "frmGG_EternalBL_Settings.checkStopEternalCpus",
                     Load::A)
          << textKey("EternalMaxCPUS", "frmGG_EternalBL_Settings.txtMaxEternalCpus")
          << flagKey("berserker_revenger_mode", "frmGG_EternalBL_Settings.CheckBerserker_rvg_mode",
                     Load::AText)
          << textKey("berserker_rvg_mode_wave",
                     "frmGG_EternalBL_Settings.txt_berserker_rvg_mode_wave")
          << flagKey("eternalgateOrcusMode", "frmGG_EternalBL_Settings.CheckEternalOnlyIfOrcus",
                     Load::B)
          << textKey("StrokeLightNumberOrcusAbility",
                     "frmGG_EternalBL_Settings.txtStrokeLightNumber")
          << flagKey("GGBuyLives", "frmSettings.CheckBuyLivesGG", Load::BText)
          << flagKey("LogoutWhenNoGatesLeft", "frmSettings.CheckLogout_NoGates", Load::BText)
          << flagKey("BuildGates", "frmWarToolSettings.CheckBuildGates", Load::B);
        t << customKey(
            "SpinToGG", names({"frmGGSpinner.ComboGGToSpin"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                w.line(r.key, s.text(r.fields[0]));
                // Adds a second line break after the value. As the next row begins with its own
                // break, an empty line follows SpinToGG in the block.
                w.raw(u"\r\n");
                return true;
            },
            Load::Text);
        t << flagKey("LoW_AllMembersInside", "frmGG_LoW_Settings.CheckLoW_allMembersInside",
                     Load::B)
          << flagKey("LoW_useInfection", "frmGG_LoW_Settings.Check_LoWInfection", Load::B);

        // Players to invite, Mimesis gate, LoW reward, shootback, Hades
        t << customKey(
            "ListPlayersToInvite", names({"frmSettings.ListPlayersToInvite"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                w.line(r.key, joinListItems(s.list(r.fields[0]), u","));
                return true;
            },
            Load::Custom,
            +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
                // The names are split into a new list that replaces the field's list as a whole,
                // so players from a profile loaded before do not stay in it. The comma is the
                // separator both here and in the write function.
                ListModel players;
                splitToList(v, u",", players);
                s.setList(r.fields[0], players);
            });
        t << flagKey("MimesisMap_CollectBoxesAtTheEnd",
                     "frmMimesisGateSettings.checkMimesisMap_CollectBoxesAtEnd", Load::A)
          << flagKey("MimesisMap_FarmAfterGateEnds",
                     "frmMimesisGateSettings.checkMimesisMap_farmAfterGateEnds", Load::A)
          << customKey(
                 "MimesisMap_FarmMap",
                 names({"frmMimesisGateSettings.CboMainMap",
                        "frmMimesisGateSettings.checkMimesisMap_farmAfterGateEnds"}),
                 +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                     // The map is saved only while the box in the second field is on; otherwise
                     // "x-1" is written, whatever the combo shows. The load rule takes the value
                     // as it is, so after such a save the field loads as "x-1".
                     w.line(r.key, s.state(r.fields[1]) == 1 ? s.text(r.fields[0])
                                                             : QStringLiteral("x-1"));
                     return true;
                 },
                 Load::Text)
          << KeyRow{str("MimesisMap_TravelBeforeStars"),
                    {str("frmMimesisGateSettings.checkMimesisMap_TravelToGate")},
                    -1,
                    Write::Fixed,
                    Load::A,
                    str("1")}
          << customKey(
                 "MimesisMap_TravelBeforeTime",
                 names({"frmMimesisGateSettings.txtMimesisMap_TravelToGate",
                        "frmMimesisGateSettings.checkMimesisMap_TravelToGate"}),
                 +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                     // The box in the second field decides whether the typed time or a plain "2"
                     // is written. Loading ends at the same default: "0" or an empty value becomes
                     // "2".
                     w.line(r.key,
                            s.state(r.fields[1]) == 1 ? s.text(r.fields[0]) : QStringLiteral("2"));
                     return true;
                 },
                 Load::Custom, &zeroMeansDefault<kTravelBeforeTime>)
          << textKey("LoW_RewardFormationName", "frmGG_LoW_Settings.cbo_CenturyFormation")
          << flagKey("LoW_UseRewardFormation", "frmGG_LoW_Settings.CheckLoWRewardFormation",
                     Load::A)
          << textKey("LoW_HeroHPLimitInFalcon", "frmGG_LoW_Settings.txt_HeroHPLimit_Falcon")
          << textKey("Shootback_Ammo", "frm_shootbackSettings.ComboAmmo")
          << textKey("Shootback_Formation", "frm_shootbackSettings.ComboFormation")
          << textKey("Shootback_OriginalRocketKey", "frm_shootbackSettings.txt_RocketKey")
          << flagKey("Shootback_RSB", "frm_shootbackSettings.CheckRSB", Load::A)
          << flagKey("Shootback_FollowTarget", "frm_shootbackSettings.CheckFollowTarget", Load::A)
          << flagKey("Shootback_stopAttacks", "frm_shootbackSettings.CheckStopWhenEnemyAway",
                     Load::A)
          << flagKey("Shootback_useExtras", "frm_shootbackSettings.CheckUseExtras", Load::A)
          << flagKey("Shootback_useRockets", "frm_shootbackSettings.CheckUseRockets", Load::A)
          << textKey("hadesEndGateConfig", "frmGG_HadesSettings.txtHadesEndGateConfig");

        // Quests
        t << flagKey("QuestMode", "frmQuests.CheckActivateQuestMode", Load::A)
          << flagKey("QuestMode_completeRunningQuests", "frmQuests.CheckCompleteRunningQuests",
                     Load::A)
          << flagKey("QuestMode_dailyQuests", "frmQuests.CheckAcceptDailyQuests", Load::A)
          << flagKey("KeepBottingQuestCompletion", "frmQuests.checkQuest_KeepBotting", Load::A)
          << textKey("QuestMode_QuestAmmo", "frmQuests.cboAmmo")
          << textKey("QuestMode_QuestFormation", "frmQuests.cbo_QuestFormation")
          << flagKey("QuestMode_CompleteToDoQuests", "frmQuests.CheckCompleteToDoQuests", Load::A)
          << flagKey("QuestMode_completeUrgentQuests", "frmQuests.CheckCompleteUrgentQuests",
                     Load::A);

        // War tool, guardian and dispatch
        t << flagKey("WarTool_RsbMixer", "frmWarToolSettings.CheckRsbChanger", Load::A)
          << flagKey("WarTool_LockPETOnHPLink", "frmWarToolSettings.Check_LockOwnerOn_PETHPLINK",
                     Load::B)
          << flagKey("plugin_guardianMode", "frmGuardianSettings.CheckEnableGuardian", Load::B)
          << textKey("guardianLeaderId", "frmGuardianSettings.txtGuardianID")
          << flagKey("plugin_Dispatch", "frmDispatch.CheckEnableDispatchPlugin", Load::B)
          << flagKey("DispatchPrimeCupons", "frmDispatch.CheckPrimeCupons", Load::BText)
          << textKey("plugin_ammoShips", "frmGuardianSettings.Combo_npc_munition")
          << flagKey("plugin_GuardianSentinelGroup", "frmGuardianSettings.CheckSentinelGroup",
                     Load::B)
          << flagKey("plugin_GuardianSentinelLeaderFirst",
                     "frmGuardianSettings.CheckGuardianLeaderFirst", Load::NotLoaded)
          << flagKey("plugin_GuardianGG", "frmGuardianSettings.CheckGuardianGG", Load::B)
          << flagKey("plugin_ShipsRSB", "frmGuardianSettings.CheckRSB", Load::B)
          << flagKey("plugin_GuardianCustomEvents", "frmGuardianSettings.CheckGuardianCustomEvents",
                     Load::B)
          << textKey(
                 "plugin_GuardianDistance", "frmGuardianSettings.txt_guardianDistance",
                 +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
                     const std::optional<double> n = numberOf(v);
                     // Zero and text that is no number give way to 100; any other number is kept
                     // as typed, so "250" stays "250".
                     s.setText(r.fields[0], n && *n != 0 ? v : QStringLiteral("100"));
                 })
          << flagKey("plugin_GuardianCopyLeaderFormation",
                     "frmGuardianSettings.Check_copyLeaderFormation", Load::B)
          << flagKey("plugin_GuardianMagicJumps", "frmGuardianSettings.CheckMagicPortal",
                     Load::BText)
          << flagKey("plugin_GuardianCollector", "frmGuardianSettings.check_guardianCollector",
                     Load::B)
          << textKey("plugin_GuardianCollector_Formation",
                     "frmGuardianSettings.cGuardian_CollectorFormation")
          << textKey("plugin_GuardianCollector_Conf",
                     "frmGuardianSettings.txtGuardian_CollectorConf")
          << flagKey("plugin_GuardianDeffendMySelf",
                     "frmGuardianSettings.Check_guardianAutoDeffense", Load::B)
          << flagKey("plugin_GuardianDeffendMySelf_npc",
                     "frmGuardianSettings.Check_guardianAutoDeffense_npc", Load::NotLoaded)
          << flagKey("plugin_GuardianDeffendMySelf_ships",
                     "frmGuardianSettings.Check_guardianAutoDeffense_ships", Load::NotLoaded)
          << textKey("WarTool_primaryAmmo", "frmWarToolSettings.ComboPrimaryAmmo", "x-4")
          << textKey("WarTool_RsbType", "frmWarToolSettings.ComboRSBType", "RSB-75");
        // Two option fields share this key. Writing looks only at the first, so the key is "1"
        // when CheckNoAIMTarget is on and "0" otherwise; the second is added for the load
        // function, which has to set the pair.
        KeyRow noAim =
            flagKey("wartool_noaim", "frmWarToolSettings.CheckNoAIMTarget", Load::Custom);
        noAim.fields << str("frmWarToolSettings.CheckAIMTarget");
        noAim.loadFn = +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
            // Whatever the value, one of the two options ends up on and the other off: the number
            // 1 picks the first field, while 0, 2 or an empty value pick the second.
            const bool fast = flagNumber(v) == 1;
            s.setOn(r.fields[fast ? 0 : 1], true);
            s.setOn(r.fields[fast ? 1 : 0], false);
        };
        t << noAim;
        t << flagKey("wartool_AutoAttack", "frmWarToolSettings.CheckWarToolAutoAttack", Load::B)
          << flagKey("wartool_attackNpcInList", "frmWarToolSettings.Check_lockNpcInListOnly",
                     Load::B)
          << flagKey("wartool_FollowTarget", "frmWarToolSettings.Check_FollowTarget", Load::B)
          << flagKey("wartool_AutoTarget", "frmWarToolSettings.Check_AutoTarget", Load::B)
          << flagKey("wartool_ShowTargetWindow", "frmWarToolSettings.CheckTargetWindowDetails",
                     Load::A)
          << flagKey("wartool_ShowGroupWindow", "frmWarToolSettings.CheckRadarWindow", Load::A)
          << textKey("GGhelper_AttackFormation", "frmWarToolSettings.cboFormationsGG")
          << flagKey("GGHelper", "frmWarToolSettings.CheckActivateGG", Load::A);
        t << customKey(
            "GGList",
            names({"frmWarToolSettings.CheckPass_ABG", "frmWarToolSettings.CheckPass_Delta",
                   "frmWarToolSettings.CheckPass_Epsilon", "frmWarToolSettings.CheckPass_Z",
                   "frmWarToolSettings.CheckPass_Kappa"}),
            +[](const KeyRow& r, SettingsStore& s, BlockWriter& w) {
                // Joins the pieces of the boxes that are on, in field order: Delta and Kappa give
                // "DELTA,KAPPA,". With no box on the line is still written, with an empty value.
                // The key is not read back by applyKey.
                QString v;
                for (int i = 0; i < 5; ++i) {
                    if (s.state(r.fields[i]) == 1)
                        v += QStringView(kPassPieces[i]);
                }
                w.line(r.key, v);
                return true;
            },
            Load::NotLoaded);
        const LoadFn zeroMeansNothing = &zeroMeansDefault<kNothing>;
        t << flagKey("GGhelper_PetAggresor", "frmWarToolSettings.checkUsePETGG", Load::A)
          << flagKey("GGhelper_veteranAtTheEnd", "frmWarToolSettings.checkUseVeteranGG", Load::A)
          << flagKey("warTool_PrioritizeNpcTarget", "frmWarToolSettings.checkPrioritiseTarget",
                     Load::B)
          << textKey("warTool_PriorityTargetList", "frmWarToolSettings.Txt_targetPrioName",
                     zeroMeansNothing)
          << flagKey("warTool_PrioritizePlayerTarget", "frmWarToolSettings.CheckPlayerPriority",
                     Load::B)
          << textKey("warTool_PriorityTargetPlayerList", "frmWarToolSettings.txtPriorityPlayer_UID",
                     zeroMeansNothing)
          << flagKey("warTool_attack_pna", "frmWarToolSettings.Check_warTool_AttackPNA", Load::A)
          << flagKey("wartool_ATShips", "frmWarToolSettings.OptionAT_Ships", Load::OnlyOn)
          << flagKey("wartool_ATNpc", "frmWarToolSettings.OptionAT_Npc", Load::OnlyOn);

        // GoP gate, Behemoth killer, further war tool keys and labyrinth
        const LoadFn upperCase =
            +[](const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv&) {
                // The key names are raised to upper case on loading only. These rows write the
                // field's text as it stands, so lower case typed later is saved as typed.
                s.setText(r.fields[0], upperCaseInPage(v));
            };
        t << flagKey("GoP_RCB140", "frmGG_GoP_Settings.CheckUseRCB140", Load::A)
          << flagKey("GoPNormal", "frmGG_GoP_Settings.optionGOPNormal", Load::A)
          << flagKey("GoPEasy", "frmGG_GoP_Settings.optionGOPEasy", Load::A)
          << textKey("Behemoth_Map1", "frmSettings_Behe.ComboMap1")
          << textKey("beheMode_Map1_X", "frmSettings_Behe.map1_x")
          << textKey("beheMode_Map1_Y", "frmSettings_Behe.map1_y")
          << textKey("Behemoth_Map2", "frmSettings_Behe.ComboMap2")
          << textKey("beheMode_Map2_X", "frmSettings_Behe.map2_x")
          << textKey("beheMode_Map2_Y", "frmSettings_Behe.map2_y")
          << textKey("Behemoth_Map3", "frmSettings_Behe.ComboMap3")
          << textKey("beheMode_Map3_X", "frmSettings_Behe.map3_x")
          << textKey("beheMode_Map3_Y", "frmSettings_Behe.map3_y")
          << textKey("BehemothKiller_TimeBeforeChangeMap", "frmSettings_Behe.txtTimePerMap")
          << textKey("BehemothKiller_TimeAfterKillBehemoth",
                     "frmSettings_Behe.TxtTimeAfterKillingBehe")
          << flagKey("BehemothKiller_CleanMap", "frmSettings_Behe.check_KillNpcBeforeChangeMap",
                     Load::B)
          << flagKey("warTool_Berserker1", "frmWarToolSettings.CheckBerserker_1", Load::A)
          << flagKey("warTool_slowDownEnemyOnEMP", "frmWarToolSettings.Check_slowDownTargetOnEMP",
                     Load::A)
          << flagKey("warTool_RsbNpc", "frmWarToolSettings.checkRSBNpc", Load::A)
          << flagKey("warTool_DisabledRSB_Behemoth", "frmWarToolSettings.Check_DisableRSB_Behemoth",
                     Load::A)
          << flagKey("warTool_DisabledRSB_Invoke", "frmWarToolSettings.Check_DisableRSB_Invoke",
                     Load::A)
          << flagKey("warTool_attack_clanWar", "frmWarToolSettings.Check_warTool_AttackClanWars",
                     Load::A)
          << flagKey("warTool_attack_LeaderTarget",
                     "frmWarToolSettings.Check_warTool_AttackLeadertarget", Load::A)
          << flagKey("warTool_ignoreWithPVPProtection",
                     "frmWarToolSettings.CheckIgnoreShips_PVPProtection", Load::A)
          << flagKey("WarTool_AntiEMP", "frmWarToolSettings.Check_WarTool_AntiEMP", Load::A)
          << flagKey("WarTool_AntiCloak", "frmWarToolSettings.CheckAntiCloak", Load::A)
          << flagKey("WarTool_InfectTarget", "frmWarToolSettings.Check_WarTool_InfectTarget",
                     Load::A)
          << textKey("KeyAutoLockPlayers", "frmWarToolSettings.txtAL_Players", upperCase)
          << textKey("KeyAutoLockNPC", "frmWarToolSettings.txtAL_NPC", upperCase)
          << textKey("KeyAutoLockPET", "frmWarToolSettings.txtAL_PET", upperCase)
          << flagKey("ActivateLabyrinthMode", "frmLabyrinth.ActivateMode", Load::A)
          << flagKey("LabyrinthTraveler", "frmLabyrinth.CheckRandomTraveler", Load::A)
          << flagKey("LabyrinthBPGoal1", "frmLabyrinth.CheckBattlepass_goal1", Load::A)
          << textKey("LabyrinthTravelToGateAtMinute", "frmLabyrinth.txtTravelToGateAtMinute")
          << textKey("LabyrinthTimeSwitchMaps", "frmLabyrinth.txtTravelLabyrinthMapsTime");

        // Read but never written: a profile made elsewhere may set it.
        t << KeyRow{str("GGhelper_ABG"),
                    {str("frmWarToolSettings.CheckPass_ABG")},
                    -1,
                    Write::Never,
                    Load::A};
        return t;
    }();
    return table;
}

// The keys of a check list's rows, in row order.
QStringList rowKeysOf(QStringView field)
{
    // Follows the table order, which is the row order because the rows of a check list are added
    // in a loop over their index.
    QStringList out;
    for (const KeyRow& r : buildTable()) {
        // The row test has to come first: rows with a fixed value have no fields, and first() on
        // an empty list is not allowed. Only check list rows, which have one field each, get past
        // it.
        if (r.row >= 0 && r.fields.first() == field)
            out << r.key;
    }
    return out;
}

} // namespace

void BlockWriter::line(QStringView key, QStringView value)
{
    // The line break goes before the line and not after it, so a block does not end with one.
    // Whatever is added after the last key must bring its own break.
    m_text += u"\r\n";
    m_text += key;
    m_text += u'=';
    // A line break inside a value (a multi-line box) would split the key line
    // and could pass for a key or section of its own; it is written as a space.
    // A section's tag would pass for the section.
    if (value.contains(u'\r') || value.contains(u'\n') || value.contains(u'<')) {
        // The pair "\r\n" is replaced before the single characters, so that one line break gives
        // one space: "a\r\nb" becomes "a b" and not "a" and "b" with two spaces between. Tags are
        // removed last, from the flattened text.
        QString flat = value.toString();
        flat.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(u'\r', u' ')
            .replace(u'\n', u' ');
        m_text += withoutSectionTags(flat);
        return;
    }
    m_text += value;
}

QString LoadEnv::value(QStringView key) const
{
    // Without a document every key reads as "0", which a load function that asks for a second key
    // then has to handle like a value from the file.
    return document ? document->value(u"settings", key) : QStringLiteral("0");
}

const QList<KeyRow>& keyTable()
{
    return buildTable();
}

// Looks a key up by its exact spelling, case included, which matters because names such as
// WarTool_RsbMixer and wartool_noaim differ in case. An unknown key gives a null pointer, so text
// from a file must be checked before use. A returned pointer stays valid, since the table does not
// change once built.
const KeyRow* findKey(QStringView key)
{
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        const QList<KeyRow>& t = keyTable();
        // Should two rows ever have the same key, insert would keep the later one and the earlier
        // could no longer be found, while writeKeyLines would still write both.
        for (qsizetype i = 0; i < t.size(); ++i)
            h.insert(t[i].key, i);
        return h;
    }();
    const auto it = index.constFind(key.toString());
    return it == index.cend() ? nullptr : &keyTable()[*it];
}

// A fixed list of key names, not of rows: a name has to be spelled exactly as in the table for
// findKey to find it. The order is its own and differs from the table's; the QuestMode keys, for
// example, come here before the plugin and war tool keys but after the GoP and Behemoth ones.
// GGhelper_ABG, which is read but not written, is part of it.
const QStringList& firstLoadGroup()
{
    static const QStringList group = names({
        "GoP_RCB140",
        "GoPNormal",
        "GoPEasy",
        "Behemoth_Map1",
        "beheMode_Map1_X",
        "beheMode_Map1_Y",
        "Behemoth_Map2",
        "beheMode_Map2_X",
        "beheMode_Map2_Y",
        "Behemoth_Map3",
        "beheMode_Map3_X",
        "beheMode_Map3_Y",
        "BehemothKiller_TimeBeforeChangeMap",
        "BehemothKiller_TimeAfterKillBehemoth",
        "BehemothKiller_CleanMap",
        "LoW_AllMembersInside",
        "LoW_useInfection",
        "LoW_UseRewardFormation",
        "LoW_RewardFormationName",
        "LoW_HeroHPLimitInFalcon",
        "hadesEndGateConfig",
        "QuestMode",
        "KeepBottingQuestCompletion",
        "QuestMode_QuestAmmo",
        "QuestMode_QuestFormation",
        "QuestMode_completeRunningQuests",
        "QuestMode_dailyQuests",
        "QuestMode_CompleteToDoQuests",
        "QuestMode_completeUrgentQuests",
        "plugin_guardianMode",
        "guardianLeaderId",
        "plugin_Dispatch",
        "DispatchPrimeCupons",
        "plugin_ammoShips",
        "plugin_ShipsRSB",
        "plugin_GuardianCustomEvents",
        "plugin_GuardianDistance",
        "plugin_GuardianCopyLeaderFormation",
        "plugin_GuardianMagicJumps",
        "plugin_GuardianCollector",
        "plugin_GuardianCollector_Formation",
        "plugin_GuardianCollector_Conf",
        "plugin_GuardianDeffendMySelf",
        "plugin_GuardianSentinelGroup",
        "plugin_GuardianGG",
        "wartool_ATShips",
        "wartool_ATNpc",
        "wartool_noaim",
        "wartool_FollowTarget",
        "wartool_AutoTarget",
        "wartool_AutoAttack",
        "WarTool_LockPETOnHPLink",
        "wartool_attackNpcInList",
        "GGhelper_AttackFormation",
        "GGHelper",
        "GGhelper_ABG",
        "GGhelper_PetAggresor",
        "GGhelper_veteranAtTheEnd",
        "wartool_ShowGroupWindow",
        "wartool_ShowTargetWindow",
        "warTool_Berserker1",
        "warTool_slowDownEnemyOnEMP",
        "warTool_RsbNpc",
        "warTool_DisabledRSB_Behemoth",
        "warTool_DisabledRSB_Invoke",
        "WarTool_RsbType",
        "WarTool_primaryAmmo",
        "warTool_attack_pna",
        "warTool_PrioritizeNpcTarget",
        "warTool_PrioritizePlayerTarget",
        "warTool_PriorityTargetPlayerList",
        "warTool_PriorityTargetList",
        "warTool_attack_clanWar",
        "warTool_attack_LeaderTarget",
        "warTool_ignoreWithPVPProtection",
        "WarTool_RsbMixer",
        "WarTool_AntiEMP",
        "WarTool_InfectTarget",
        "WarTool_AntiCloak",
        "KeyAutoLockPlayers",
        "KeyAutoLockNPC",
        "KeyAutoLockPET",
    });
    return group;
}

// Starts with ClientName and takes the check list keys from the table, so a new box or booty row
// joins the group by itself, while any other new key has to be added to one of the lists by hand.
// PETLimitDeaths is in neither group, because ActivatePETReviveLimit fetches its value.
// MaxPirateBox is named twice, so code that walks the list must not expect unique names.
const QStringList& secondLoadGroup()
{
    static const QStringList group = [] {
        QStringList g;
        g << str("ClientName") << rowKeysOf(u"frmSettings.list_Box_collect");
        g << names({"WaitDead", "ActivatePETReviveLimit"});
        g << rowKeysOf(u"frmSettings.list_Booty_collect");
        g << names({
            "deactivatePetTraveling",
            "repair_pet_hp",
            "RepairShipWithPET",
            "MaxPirateBox",
            "CollectWhileShooting",
            "CollectWhileShootingRadius",
            "MaxPirateBox",
            "MainMap",
            "LoginPortal",
            "useBreaks",
            "ReviveTimesLimit",
            "RestEveryRnd",
            "RestXMinutesRnd",
            "PETUsage",
            "enableAssembly",
            "RSBDelay",
            "PETGear",
            "CheckPETEverySeconds",
            "PETLocatorNpc",
            "PriorityLocatorNpc",
            "PucharsePETFuel",
            "PETFuelToPucharse",
            "BotTickTime",
            "ReviveMode",
            "UseJumpCPU",
            "kill_npc_task",
            "CubikonMode",
            "CubikonMovementType",
            "CubikonMaxTimeRespawn",
            "CubikonNextPointIfProtegit",
            "AttackFormationName",
            "RepairFormationName",
            "FlyingFormationName",
            "GGRewardFormationName",
            "GGCornersFormationName",
            "AttackConf",
            "RepConf",
            "CollectConf",
            "KamikazeDelay",
            "Ammo_X1_Key",
            "Ammo_X2_Key",
            "Ammo_X3_Key",
            "Ammo_X4_Key",
            "Ammo_SAB_Key",
            "Ammo_RSB_Key",
            "Ammo_JOB_Key",
            "Ammo_Infection_Key",
            "Ammo_EMAA_Key",
            "Ammo_ABL_Key",
            "SellPalladiumHangar",
            "SellPalladiumTraveling",
            "SellHangar",
            "CollectHangar",
            "CloakShipTravelingSellPalladium",
            "EnableGroupSystem",
            "GroupLeaderName",
            "groupAcceptInvites",
            "keepGroupOpen",
            "GroupLeader",
            "groupInviteRandomPlayers",
            "groupAcceptAllInvites",
            "CollectResourcesList",
            "FleeWhenAttacked",
            "EscapeIfEnemyCloser",
            "CancelFleeingWhenEnemyAway",
            "HPLimit",
            "repairHPTill",
            "MinHPToKillNpc",
            "KillNpcHPLimit",
            "flee_when_low_hp",
            "TaskPriority",
            "Shootback_Ammo",
            "Shootback_Formation",
            "Shootback_OriginalRocketKey",
            "Shootback_RSB",
            "Shootback_FollowTarget",
            "Shootback_stopAttacks",
            "Shootback_useExtras",
            "Shootback_useRockets",
            "RefreshGame",
            "RefreshGameEvery",
            "REFRESH_RAM_LIMIT",
            "RAM_LIMIT",
            "SendResourcesFromSkylab",
            "ResourceAmmount",
            "ResourceToSend",
            "InstantSend",
            "everyMinutesTrasfer",
            "GGEnabled",
            "GGName",
            "GGBuyLives",
            "LogoutWhenNoGatesLeft",
            "BuildGates",
            "SpinToGG",
            "SpinNumber",
            "GGMultiplier",
            "SpinnerUseBoth",
            "SpinnerUseEE",
            "Spinner_StopWhenUridium",
            "Spinner_UridiumLimit",
            "SlowSpinMode",
            "SpinDelay",
            "eternalgateSuicideWave",
            "eternalStopChaseAggressivelyWave",
            "eternalgatePETHPLink",
            "eternalgateStrokeLightCfg",
            "eternalgateVeteranMode",
            "eternalFleeOnHighPing",
            "eternalgateHpLinkAfterAbility",
            "eternalgateCustomHPSettings",
            "eternalUseEnergyLeech",
            "eternalUseEnergyLeechFromWave",
            "eternalUseHPLinkCornersWave",
            "eternalCornersISH",
            "berserker_revenger_mode",
            "berserker_rvg_mode_wave",
            "eternalCornersISHWave",
            "eternalCornersHPLimit",
            "slowDownUBK",
            "EternalStopWhenCPUS",
            "EternalMaxCPUS",
            "slowDownUBKNormalRocketKey",
            "eternalgateOrcusMode",
            "StrokeLightNumberOrcusAbility",
            "ListPlayersToInvite",
            "MimesisMap_CollectBoxesAtTheEnd",
            "MimesisMap_FarmAfterGateEnds",
            "MimesisMap_FarmMap",
            "MimesisMap_TravelBeforeStars",
            "MimesisMap_TravelBeforeTime",
            "ActivateLabyrinthMode",
            "LabyrinthTraveler",
            "LabyrinthTravelToGateAtMinute",
            "LabyrinthTimeSwitchMaps",
            "LabyrinthBPGoal1",
        });
        return g;
    }();
    return group;
}

// Gives each field name once, in the order of first use. The check is needed because rows share
// fields: CheckBuyLivesGG belongs to GGRewardConf and GGBuyLives, and a check list is named by
// every one of its rows. Rows without fields add nothing.
QStringList keyTableFields()
{
    QStringList out;
    for (const KeyRow& r : keyTable()) {
        for (const QString& f : r.fields) {
            if (!out.contains(f))
                out << f;
        }
    }
    return out;
}

// If more than one option is on, the first in field order wins; with none on the name is empty and
// the key is written without a value. The row is used without a null check, so ClientName must
// stay in the table with at least four fields.
QString clientNameOf(const SettingsStore& store)
{
    const KeyRow* row = findKey(u"ClientName");
    for (int i = 0; i < 4; ++i) {
        if (store.state(row->fields[i]) == 1)
            return QString::fromUtf16(kClientNames[i]);
    }
    return {};
}

// Turns one row into its line or lines. Only a custom row can return false; the other rules cannot
// fail, and Write::Never counts as done although it adds nothing.
bool writeKeyRow(const KeyRow& r, SettingsStore& store, BlockWriter& out)
{
    switch (r.write) {
    case Write::Flag:
        out.line(r.key, flag(isOn(store, r)));
        break;
    case Write::State:
        // Writes the state number as it is, so a third state is saved as "2" and not folded into
        // off as the flag rule does.
        out.line(r.key, QString::number(store.state(r.fields.first())));
        break;
    case Write::Text:
    case Write::Percent: {
        const QString v = store.text(r.fields.first());
        // An empty field is replaced only if the row has a fixed text: an empty ReviveMode is
        // written as "Base", an empty HPLimit as "30%". A row without one writes the key with
        // nothing after the equals sign.
        out.line(r.key, v.isEmpty() && !r.fixed.isEmpty() ? r.fixed : v);
        break;
    }
    case Write::Fixed:
        out.line(r.key, r.fixed);
        break;
    case Write::Custom:
        // The function pointer is called without a check, so every row with Write::Custom must
        // have one. It also decides whether the row failed.
        return r.writeFn(r, store, out);
    case Write::Never:
        break;
    }
    return true;
}

// Stops at the first row that fails. The lines of the rows before it are already in the writer by
// then, so on false the caller has an incomplete block that should not replace a profile. A row
// may also have filled in a default in the store by that time.
bool writeKeyLines(SettingsStore& store, BlockWriter& out)
{
    for (const KeyRow& r : keyTable()) {
        if (!writeKeyRow(r, store, out))
            return false;
    }
    return true;
}

// Puts one value from the file into the store. The rules differ mainly in what they do with
// unexpected text: some switch off, some leave the field alone, and the text rule accepts
// anything. The value is not checked against the field's control here.
void applyKey(const KeyRow& r, SettingsStore& s, const QString& v, const LoadEnv& env)
{
    switch (r.load) {
    case Load::A:
        // Rule A sets the flag either way: the number 1, also as "1.0", is on, and all else, such
        // as "0", "2", "abc" or nothing, is off.
        setOn(s, r, flagNumber(v) == 1);
        break;
    case Load::B:
        applyB(s, r, v);
        break;
    case Load::AText:
        // Like rule A but by exact text, so "1.0" or "1" with a blank beside it is off.
        setOn(s, r, v == u"1");
        break;
    case Load::BText:
        // Like rule B but by exact text: only "1" and "0" change the flag. An empty value, which
        // rule B takes as off, leaves it alone here.
        if (v == u"1" || v == u"0")
            setOn(s, r, v == u"1");
        break;
    case Load::OnlyOn:
        // Can only switch on. The two AT options use it, so a "0" for one of them does not clear
        // what is set; clearing the other option is not done here.
        if (flagNumber(v) == 1)
            setOn(s, r, true);
        break;
    case Load::Text:
        s.setText(r.fields.first(), v);
        break;
    case Load::State: {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        // Takes whole numbers from 0 to 2, the states a box can be given here. "3", "-1", "1.0"
        // and plain text leave the state as it was.
        if (ok && n >= 0 && n <= 2)
            s.setState(r.fields.first(), n);
        break;
    }
    case Load::Percent:
        // Signs already in the value are removed before one is added, so "30" and "30%" both
        // become "30%" and repeated loading and saving does not pile them up.
        s.setText(r.fields.first(), replaceAll(v, u"%", u"") + u'%');
        break;
    case Load::Custom:
        // A custom row without a load function is passed over without a change to the store.
        if (r.loadFn)
            r.loadFn(r, s, v, env);
        break;
    // Neither rule touches the store. WithOther marks a key whose value another row's load
    // function fetches; NotLoaded marks one whose value in the file is not used.
    case Load::WithOther:
    case Load::NotLoaded:
        break;
    }
}

} // namespace velto

#include "testregistry.h"

#include "profile/keytable.h"
#include "profile/sections.h"

#include <QHash>
#include <QSet>

namespace velto::test {

namespace {

// What the profile needs from a field, as opposed to FieldKind, which says what control it is. One
// class may accept several kinds: a Toggle can be a check box or an option button.
enum class Class { Toggle, Text, Percent, List, CheckList, Value };

// An option button with the group it belongs to and its state before any profile is loaded.
// standInField searches these by field name; a toggle that is not listed becomes a check box.
struct OptionDef {
    const char* field;
    const char* group;
    bool selected;
};

const OptionDef kOptions[] = {
    {"frmWarToolSettings.autolock_GameClient", "Browser", true},
    {"frmWarToolSettings.autolock_GameClientKaiser", "Browser", false},
    {"frmWarToolSettings.autolock_GameClientVertex", "Browser", false},
    {"frmWarToolSettings.autolock_GameClientMaxthon", "Browser", false},
    {"frmWarToolSettings.CheckNoAIMTarget", "Locking", false},
    {"frmWarToolSettings.CheckAIMTarget", "Locking", true},
    {"frmWarToolSettings.OptionAT_Ships", "AutoTarget", true},
    {"frmWarToolSettings.OptionAT_Npc", "AutoTarget", false},
    {"frmGG_GoP_Settings.optionGOPNormal", "GoP", false},
    {"frmGG_GoP_Settings.optionGOPEasy", "GoP", false},
    {"frmGGSpinner.OptionSpinnerUseBoth", "Spinner", false},
    {"frmGGSpinner.OptionSpinnerUseExtraEnergy", "Spinner", false},
};

// Switches that only rows with their own rules name.
const char* const kOtherToggles[] = {
    "frmWarToolSettings.autolock_GameClient",
    "frmWarToolSettings.autolock_GameClientKaiser",
    "frmWarToolSettings.autolock_GameClientVertex",
    "frmWarToolSettings.autolock_GameClientMaxthon",
    "frmWarToolSettings.CheckAIMTarget",
    "frmSettings.GG_ABGOption",
    "frmSettings.GG_ZetaOption",
    "frmSettings.GG_EpsilonOption",
    "frmSettings.GG_DeltaOption",
    "frmSettings.GG_LambdaOption",
    "frmSettings.GG_KappaOption",
    "frmSettings.GG_KronosOption",
    "frmSettings.GG_HadesOption",
    "frmSettings.GG_LoWOption",
    "frmSettings.GG_EternalOption",
    "frmSettings.GG_GoPOption",
    "frmSettings.GG_ToTOption",
    "frmSettings.GG_QZOption",
    "frmWarToolSettings.CheckPass_Delta",
    "frmWarToolSettings.CheckPass_Epsilon",
    "frmWarToolSettings.CheckPass_Z",
    "frmWarToolSettings.CheckPass_Kappa",
    "frmSettings_Npc.Check_NPCKiller",
    "frmSettings_Cubikon.activateCubikonMode",
};

const QHash<QString, QString>& initialTexts()
{
    static const QHash<QString, QString> h = {
        {"frmSettings.txtCollectWhileShootingRadius", "0"},
        {"frmSettings.TextWaitDead", "0"},
        {"frmSettings.TxtCheckPETEvery", "35"},
        {"frmSettings.txt_PETFuel", "0"},
        {"frmMiscellaneous.Txt_botTicktime", "50"},
        {"frmSettings.TextPETReviveLimit", "20"},
        {"frmSettings.txtMaxBotty", "500"},
        {"frmSettings.CboMainMap", "x-1"},
        {"frmSettings.ComboLoginPortal", "Standard"},
        {"frmMiscellaneous.TextEveryXMinutesRnd", "180"},
        {"frmMiscellaneous.TextRestXMinutesRnd", "30"},
        {"frmSettings.ComboReviveMode", "Portal"},
        {"frmSettings.TextReviveLimit", "0"},
        {"frmSettings.txtKamiDelay", "35"},
        {"frmMiscellaneous.txtRSBDelay", "3100"},
        {"frmSettings_Cubikon.txtDelayCubikonRespawn", "120"},
        {"frmSettings.txtAttackConf", "1"},
        {"frmSettings.txtRepairConf", "1"},
        {"frmSettings.txtCollectConf", "1"},
        {"frmSettings.ComboFormation_Attack", "Standard"},
        {"frmSettings.ComboFormation_Repair", "Standard"},
        {"frmSettings.ComboFormation_Flying", "Standard"},
        {"frmSettings.ComboFormation_GGReward", "Standard"},
        {"frmSettings.ComboFormation_GGCorners", "Standard"},
        {"frmSettings.ImageHpKillNpc", "30"},
        {"frmSettings.ImageHpUntil", "30"},
        {"frmSettings.ImageHp", "30"},
        {"frmSettings.TextReloadGameMins", "120"},
        {"frmSettings.TXT_GAME_RAM_LIMIT", "600"},
        {"frmSettings.txtResourceAmmount", "3000"},
        {"frmSettings.txtMinsTrasferTime", "45"},
        {"frmGGSpinner.ComboBuildGatesSpinNumber", "1"},
        {"frmGGSpinner.ComboBuildGatesMultiplier", "X2"},
        {"frmGGSpinner.txt_spinner_UridiumLimit", "0"},
        {"frmGGSpinner.txt_SlowSpinModeDelay", "100"},
        {"frmSettings.txtGGRewardConf", "1"},
        {"frmGG_EternalBL_Settings.txtEternalSuicideWave", "105"},
        {"frmGG_EternalBL_Settings.txtStopChaseAggressively", "105"},
        {"frmGG_EternalBL_Settings.TxtRewardCfgStrokeLight", "1"},
        {"frmGG_EternalBL_Settings.txt_EternalEnergyLeechWave", "50"},
        {"frmGG_EternalBL_Settings.txtHPLinkWave", "50"},
        {"frmGG_EternalBL_Settings.txt_EternalISHCornersWave", "50"},
        {"frmGG_EternalBL_Settings.txt_corners_limit_hp", "50"},
        {"frmGG_EternalBL_Settings.TxtOriginalRocket", "0"},
        {"frmGG_EternalBL_Settings.txtMaxEternalCpus", "0"},
        {"frmGG_EternalBL_Settings.txt_berserker_rvg_mode_wave", "50"},
        {"frmGG_EternalBL_Settings.txtStrokeLightNumber", "50"},
        {"frmGGSpinner.ComboGGToSpin", "ABG"},
        {"frmMimesisGateSettings.CboMainMap", "x-1"},
        {"frmMimesisGateSettings.txtMimesisMap_TravelToGate", "5"},
        {"frmGG_LoW_Settings.txt_HeroHPLimit_Falcon", "30"},
        {"frm_shootbackSettings.txt_RocketKey", "-"},
        {"frmGG_HadesSettings.txtHadesEndGateConfig", "1"},
        {"frmGuardianSettings.Combo_npc_munition", "x-1"},
        {"frmGuardianSettings.txt_guardianDistance", "100"},
        {"frmGuardianSettings.cGuardian_CollectorFormation", "Veteran"},
        {"frmGuardianSettings.txtGuardian_CollectorConf", "1"},
        {"frmWarToolSettings.ComboRSBType", "RSB-75"},
        {"frmSettings_Behe.ComboMap1", "1-BL"},
        {"frmSettings_Behe.map1_x", "192"},
        {"frmSettings_Behe.map1_y", "57"},
        {"frmSettings_Behe.ComboMap2", "2-BL"},
        {"frmSettings_Behe.map2_x", "45"},
        {"frmSettings_Behe.map2_y", "37"},
        {"frmSettings_Behe.ComboMap3", "3-BL"},
        {"frmSettings_Behe.map3_x", "68"},
        {"frmSettings_Behe.map3_y", "47"},
        {"frmSettings_Behe.txtTimePerMap", "5"},
        {"frmSettings_Behe.TxtTimeAfterKillingBehe", "5"},
        {"frmWarToolSettings.txtAL_Players", "F1"},
        {"frmWarToolSettings.txtAL_NPC", "F2"},
        {"frmWarToolSettings.txtAL_PET", "F2"},
        {"frmLabyrinth.txtTravelToGateAtMinute", "5"},
        {"frmLabyrinth.txtTravelLabyrinthMapsTime", "25"},
        {"values.npcKillerEnabled", "0"},
        {"values.cubikonModeFlag", "0"},
    };
    return h;
}

// The load rule decides first. When it says nothing about a switch, a row still counts as one if
// it is written as a flag or a state.
bool isToggleRule(const KeyRow& r)
{
    switch (r.load) {
    case Load::A:
    case Load::B:
    case Load::AText:
    case Load::BText:
    case Load::OnlyOn:
    case Load::State:
        return true;
    default:
        return r.write == Write::Flag || r.write == Write::State;
    }
}

QString fieldOf(const QString& entry)
{
    // "frmSettings.list_Box_collect#3" gives "frmSettings.list_Box_collect"; an entry without a
    // row comes back unchanged.
    return entry.section(u'#', 0, 0);
}

// How the profile uses each field, by field name.
const QHash<QString, Class>& fieldClasses()
{
    // Built once, on the first call, and shared from then on. The order of insertion matters,
    // since a later insert replaces an earlier class: the fixed toggles go in first, the key rows
    // may refine them, and the section lists have the last word.
    static const QHash<QString, Class> h = [] {
        QHash<QString, Class> c;
        for (const char* f : kOtherToggles)
            c.insert(QString::fromLatin1(f), Class::Toggle);
        for (const KeyRow& r : keyTable()) {
            for (qsizetype i = 0; i < r.fields.size(); ++i) {
                const QString& f = r.fields[i];
                // The tests go from the most specific to the least. A "values." field stays a
                // Value whatever its row does, and a row number or the resources key makes a
                // check-list before any load or write rule is looked at.
                if (f.startsWith(u"values."))
                    c.insert(f, Class::Value);
                else if (r.row >= 0 || r.key == u"CollectResourcesList")
                    c.insert(f, Class::CheckList);
                else if (r.key == u"ListPlayersToInvite")
                    c.insert(f, Class::List);
                else if (i == 0 && (r.write == Write::Percent || r.load == Load::Percent))
                    c.insert(f, Class::Percent);
                else if (i == 0 && isToggleRule(r))
                    c.insert(f, Class::Toggle);
                else if (!c.contains(f))
                    c.insert(f, Class::Text);
            }
        }
        for (const SectionDef& s : sectionTable())
            c.insert(s.listField, Class::List);
        c.insert(kQuestNamesField.toString(), Class::List);
        return c;
    }();
    return h;
}

int checkListRows(const QString& field)
{
    if (field == u"frmSettings.list_Box_collect")
        return 18;
    if (field == u"frmSettings.list_Booty_collect")
        return 11;
    // This default has to cover the resources list, for which profileFieldEntries names the rows 0
    // to 8. With fewer rows, unusableFields would report the last of them.
    return 9;
}

FieldDef standInField(const QString& control, const QString& field, Class cls)
{
    // A lookup without a match yields an empty string, so the cases below need no check for fields
    // that have no start value.
    const QString initial = initialTexts().value(field);
    switch (cls) {
    case Class::Toggle:
        for (const OptionDef& o : kOptions) {
            if (field == QLatin1String(o.field))
                return def::option(control, {}, QString::fromLatin1(o.group), o.selected);
        }
        return def::check(control, {});
    case Class::Percent:
        // A percent field comes with a second control that shows its value; the name of that one
        // is derived here, not looked up in the tables.
        return def::percent(control, control + QStringLiteral("Label"), initial);
    case Class::List:
        return def::list(control);
    case Class::CheckList: {
        QStringList rows;
        for (int i = 0; i < checkListRows(field); ++i)
            rows << QStringLiteral("row %1").arg(i);
        return def::checkList(control, rows);
    }
    case Class::Value:
        return def::value(control, initial);
    // Text leaves the switch for the return at the end. There is no default case, so a compiler
    // can warn when a new class is added and not handled.
    case Class::Text:
        break;
    }
    return def::text(control, initial);
}

FormRegistry standInRegistry(bool withRules)
{
    FormRegistry r;
    QHash<QString, qsizetype> formIndex;
    const auto& classes = fieldClasses();
    QStringList fields = classes.keys();
    // A QHash hands out its keys in no fixed order. Sorting makes the forms and their fields come
    // out the same in each run.
    fields.sort();
    for (const QString& field : fields) {
        const QString form = field.section(u'.', 0, 0);
        const QString control = field.section(u'.', 1);
        if (!formIndex.contains(form)) {
            // The index is stored and not a pointer, because appending another form may move the
            // list's elements in memory. The size before the append is the index the new form
            // gets.
            formIndex.insert(form, r.forms.size());
            r.forms.append({form, QString(), {}});
        }
        r.forms[formIndex[form]].fields.append(standInField(control, field, classes[field]));
    }
    if (!withRules)
        return r;
    r.rules << [](SettingsStore& s) {
        // A Behemoth map box fills in that map's standard coordinates.
        for (int i = 1; i <= 3; ++i) {
            const QString map = QStringLiteral("frmSettings_Behe.ComboMap%1").arg(i);
            const QString x = QStringLiteral("frmSettings_Behe.map%1_x").arg(i);
            const QString y = QStringLiteral("frmSettings_Behe.map%1_y").arg(i);
            // The names are captured by value, since the rule runs after this loop's strings are
            // gone.
            s.addRule(map, [map, x, y](SettingsStore& st) {
                static const QHash<QString, QPair<QString, QString>> coords = {
                    {"1-BL", {"192", "57"}}, {"2-BL", {"68", "47"}}, {"3-BL", {"45", "37"}}};
                const auto it = coords.constFind(st.text(map));
                // A map without standard coordinates leaves x and y as they are. For "1-BL" they
                // become 192 and 57, over whatever was there. Coordinates set before the map box
                // would thus be lost, which is why the order of loading matters.
                if (it == coords.cend())
                    return;
                st.setText(x, it->first);
                st.setText(y, it->second);
            });
        }
        // Works in one direction: switching the leader on clears both accept switches, while
        // switching it off does not bring them back.
        s.addRule(QStringLiteral("frmSettings.CheckGroupImLeader"), [](SettingsStore& st) {
            if (!st.isOn(u"frmSettings.CheckGroupImLeader"))
                return;
            st.setOn(u"frmSettings.CheckGroupAcceptInvites", false);
            st.setOn(u"frmSettings.CheckAcceptRandomInvites", false);
        });
        // The value field mirrors the switch both ways, as "1" or "0", so setting the switch
        // overwrites a value set before it.
        s.addRule(QStringLiteral("frmSettings_Npc.Check_NPCKiller"), [](SettingsStore& st) {
            st.setText(u"values.npcKillerEnabled", st.isOn(u"frmSettings_Npc.Check_NPCKiller")
                                                       ? QStringLiteral("1")
                                                       : QStringLiteral("0"));
        });
    };
    return r;
}

} // namespace

FormRegistry registryNamed(const QString& name, bool withRules)
{
    if (name == u"standin")
        return standInRegistry(withRules);
    // Any name other than "standin" gets the tool's own forms. They are built with their rules,
    // which are then removed if the caller wants a store where setting one field changes no other.
    FormRegistry r = allForms();
    if (!withRules)
        r.rules.clear();
    return r;
}

QStringList profileFieldEntries()
{
    // Several rows may name the same field. The set drops the repeats while the list keeps the
    // place of the first mention, so the order follows the tables.
    QStringList out;
    QSet<QString> seen;
    const auto add = [&](const QString& entry) {
        if (!seen.contains(entry)) {
            seen.insert(entry);
            out << entry;
        }
    };
    for (const KeyRow& r : keyTable()) {
        for (const QString& f : r.fields) {
            if (r.row >= 0) {
                add(f + u'#' + QString::number(r.row));
            } else if (r.key == u"CollectResourcesList") {
                // The resources key has no row number of its own but stands for nine rows, so it
                // is spread out as "#0" to "#8".
                for (int i = 0; i < 9; ++i)
                    add(f + u'#' + QString::number(i));
            } else {
                add(f);
            }
        }
    }
    for (const SectionDef& s : sectionTable())
        add(s.listField);
    add(kQuestNamesField.toString());
    return out;
}

QStringList unusableFields(const SettingsStore& store)
{
    QStringList out;
    for (const QString& entry : profileFieldEntries()) {
        const QString field = fieldOf(entry);
        // A missing field has no definition to look at, so it is reported and skipped before the
        // kind is read.
        const FieldDef* d = store.def(field);
        if (!d) {
            out << entry + QStringLiteral(" (missing)");
            continue;
        }
        bool fits = false;
        switch (fieldClasses().value(field)) {
        case Class::Toggle:
            fits = d->kind == FieldKind::Check || d->kind == FieldKind::Option;
            break;
        case Class::Text:
            fits = d->kind == FieldKind::Text || d->kind == FieldKind::Combo ||
                   d->kind == FieldKind::Label || d->kind == FieldKind::Value;
            break;
        case Class::Percent:
            fits = d->kind == FieldKind::Percent;
            break;
        case Class::List:
            fits = d->kind == FieldKind::List;
            break;
        case Class::CheckList:
            // The row number counts from 0, so the list must have more rows than the number says:
            // "#8" needs at least nine.
            fits = d->kind == FieldKind::CheckList &&
                   store.rowCount(field) > entry.section(u'#', 1).toInt();
            break;
        case Class::Value:
            fits = d->kind == FieldKind::Value;
            break;
        }
        if (!fits)
            out << entry + QStringLiteral(" (kind or rows do not fit)");
    }
    return out;
}

QString fieldValue(const SettingsStore& store, const QString& entry)
{
    const QString field = fieldOf(entry);
    const FieldDef* d = store.def(field);
    if (!d)
        return QStringLiteral("<missing>");
    switch (d->kind) {
    case FieldKind::Check:
    case FieldKind::Option:
        // The state is given as a number and not as on or off, so a state other than 0 and 1
        // survives the trip through text and setFieldValue.
        return QString::number(store.state(field));
    case FieldKind::CheckList:
        return store.rowSelected(field, entry.section(u'#', 1).toInt()) ? QStringLiteral("1")
                                                                        : QStringLiteral("0");
    case FieldKind::List:
        return store.list(field).rows().join(u'|');
    default:
        return store.text(field);
    }
}

// The inverse of fieldValue. An unknown field is passed over without a sign, so a misspelt entry
// changes nothing. For switches a text that is no number counts as 0, and a check-list row is
// selected by "1" alone.
void setFieldValue(SettingsStore& store, const QString& entry, const QString& value)
{
    const QString field = fieldOf(entry);
    const FieldDef* d = store.def(field);
    if (!d)
        return;
    switch (d->kind) {
    case FieldKind::Check:
    case FieldKind::Option:
        store.setState(field, value.toInt());
        break;
    case FieldKind::CheckList:
        store.setRowSelected(field, entry.section(u'#', 1).toInt(), value == u"1");
        break;
    case FieldKind::List: {
        ListModel rows;
        // Splitting an empty text would give one empty row, so an empty list needs its own branch.
        // A row that itself holds a bar would come back as two.
        rows.setRows(value.isEmpty() ? QStringList() : value.split(u'|'));
        store.setList(field, rows);
        break;
    }
    default:
        store.setText(field, value);
    }
}

void setFieldValues(SettingsStore& store, const QStringList& assignments)
{
    for (const QString& a : assignments) {
        // Cuts at the first equals sign, so the value may contain more of them: "a.b=x=y" sets
        // "a.b" to "x=y". Each entry must have at least one. Later entries win over earlier ones,
        // and change rules see them in this order.
        const qsizetype eq = a.indexOf(u'=');
        setFieldValue(store, a.left(eq), a.mid(eq + 1));
    }
}

} // namespace velto::test

#include "text/files.h"

#include <QDir>

namespace velto::test {

// The context points at the store, the section bodies and the fakes, which are members of this
// same object, and the last hook captures this. A rig must therefore stay where it was built. The
// folders are made here so that a test can write a profile at once.
ProfileRig::ProfileRig(const FormRegistry& registry) : store(registry), context{store, sections}
{
    context.dataFolder = dir.filePath(QStringLiteral("Data"));
    context.profilesFolder = context.dataFolder + QStringLiteral("/Profiles");
    QDir().mkpath(context.profilesFolder);
    QDir().mkpath(context.dataFolder + QStringLiteral("/Templates"));
    context.prompter = &prompter;
    context.engine = &engine;
    context.profileApplied = &applied;
    context.dropZoneTextsWithoutZone = [this] { ++zoneDrops; };
}

void ProfileRig::loadText(const QString& text, const QString& name)
{
    // Written as Latin-1 bytes, so the text should stay within that range: a character outside it
    // does not reach the file as itself.
    writeFileBytes(profile(name), text.toLatin1());
    loadProfile(context, profile(name));
}

QString ProfileRig::save(const QString& name)
{
    writeProfile(context, profile(name));
    // The text comes from the file and not from the store, so a test compares what reached the
    // disk.
    return readTextFile(profile(name));
}

} // namespace velto::test

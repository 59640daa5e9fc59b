/*
 * Defines the galaxy gate windows, the spinner, war tool and shootback windows, and the helpers
 * that serve the gate windows at run time. gateWindowDefs() is the one table of gates: gateForm
 * turns each entry into a registered form, and gateWindows() and gateWindow() hand out the short
 * description that other code looks up by form name. gateMenu decides which right-click items a
 * gate has, and gateForm follows it when it adds their captions. Preset NPC rows are built as text
 * by presetRows, and showEternalSelection reads such a row back through readGateRow.
 */
#include "forms.h"
#include "gates_forms.h"
#include "gates_rows.h"
#include "general_npccatalogue.h"
#include "platform/prompter.h"
#include "settings/settingsstore.h"
#include "text/lists.h"
#include "text/text.h"

#include <initializer_list>

namespace velto {

using namespace Qt::Literals::StringLiterals;

namespace {

// A preset NPC: its name and the fields that differ from the gate's usual values.
struct Npc {
    // In the three fields after the name, null means that the gate's usual value stays; an empty
    // string isn't null and would overwrite that value with nothing. Their order is distance,
    // ammo, RSB, whereas usual() takes ammo before distance. A row that changes the ammo alone
    // therefore names its fields, as Sibelon does in deltaRows.
    const char* name;
    const char* distance = nullptr;
    const char* ammo = nullptr;
    const char* rsb = nullptr;
};

// Turns a short NPC table into the text rows a gate list holds. Rows keep the order of the table
// and repeated names aren't merged: zetaRows lists Devourer twice, first at distance 500 and last
// at the usual 600. The shape goes to buildGateRow and has to suit the gate, because the row is
// stored as one string and not as separate fields.
QStringList presetRows(GateRowShape shape, const GateNpc& usual, std::initializer_list<Npc> npcs)
{
    QStringList rows;
    for (const Npc& n : npcs) {
        // Each NPC starts from a new copy of the usual values, so an override in one row doesn't
        // carry over to the next.
        GateNpc row = usual;
        row.npc = QString::fromLatin1(n.name);
        // The test is for a null pointer, not for an empty or zero text. An RSB override of 0, as
        // Barracuda has in eternalRows, is therefore applied like any other value.
        if (n.distance)
            row.distance = QString::fromLatin1(n.distance);
        if (n.ammo)
            row.ammo = QString::fromLatin1(n.ammo);
        if (n.rsb)
            row.rsb = QString::fromLatin1(n.rsb);
        rows << buildGateRow(row, shape);
    }
    return rows;
}

// Collects the values shared by most rows of a gate. All four parameters are strings, so the
// compiler can't notice two that are swapped; the order is ammo, distance, RSB, formation.
GateNpc usual(const QString& ammo, const QString& distance, const QString& rsb,
              const QString& formation)
{
    // The values are placed by position, so this line depends on the member order of GateNpc. The
    // name stays empty until presetRows fills it, and the last two members stay empty unless the
    // caller sets them, as abgRows does with kamikaze.
    return {{}, ammo, distance, rsb, formation, {}, {}};
}

// This gate alone uses the Abg row shape, which goes with its kamikaze value and with the Enable
// and Disable items that gateMenu gives it.
QStringList abgRows()
{
    GateNpc u = usual(u"x-1"_s, u"450"_s, u"0"_s, u"Standard"_s);
    // Set after the call because usual() has no parameter for it. It must be in place before
    // presetRows runs, which copies u into every row.
    u.kamikaze = u"0"_s;
    return presetRows(GateRowShape::Abg, u,
                      {{"Streuner"},
                       {"Lordakia"},
                       {"Saimon"},
                       {"Mordon"},
                       {"Devolarium"},
                       {"Kristallin"},
                       {"Sibelon"},
                       {"Sibelonit"},
                       {"Kristallon"},
                       {"Protegit"}});
}

// The usual distance is 600, and a second string in a row replaces it. Lordakium keeps 600, Mordon
// gets 500, and Sibelon keeps 600 but fires x-1 in place of x-4. Streuner and StreuneR differ in
// case only and are separate rows.
QStringList deltaRows()
{
    return presetRows(GateRowShape::Standard, usual(u"x-4"_s, u"600"_s, u"0"_s, u"Standard"_s),
                      {{"Streuner", "450"},
                       {"Lordakia", "450"},
                       {"Boss Lordakia", "450"},
                       {"Lordakium"},
                       {"Boss Mordon", "450"},
                       {"Mordon", "500"},
                       {"Boss Saimon", "500"},
                       {"Saimon", "500"},
                       {"Devolarium"},
                       {"Kristallin", "500"},
                       {.name = "Sibelon", .ammo = "x-1"},
                       {"Sibelonit", "550"},
                       {"Kristallon"},
                       {"Protegit"},
                       {"Boss StreuneR"},
                       {"StreuneR", "450"},
                       {"Protegit"},
                       {"Boss Lordakium"},
                       {"demaNeR"}});
}

// No row overrides anything, so all seven get x-2, distance 600, RSB 0 and the Standard formation.
// Changing the usual values here changes the whole preset.
QStringList epsilonRows()
{
    return presetRows(GateRowShape::Standard, usual(u"x-2"_s, u"600"_s, u"0"_s, u"Standard"_s),
                      {{"Vagrant"},
                       {"Marauder"},
                       {"Outcast"},
                       {"Corsair"},
                       {"Hooligan"},
                       {"Ravager"},
                       {"Convict"}});
}

// RSB is 1 for every row of this gate, since no row overrides it. The first four rows come closer,
// at 500, and the others stay at 600.
QStringList zetaRows()
{
    return presetRows(GateRowShape::Standard, usual(u"x-1"_s, u"600"_s, u"1"_s, u"Standard"_s),
                      {{"Infernal", "500"},
                       {"Scorcher", "500"},
                       {"Melter", "500"},
                       {"Devourer", "500"},
                       {"Lordakia"},
                       {"Saimon"},
                       {"Kristallin"},
                       {"StreuneR"},
                       {"Boss Streuner"},
                       {"Boss Lordakia"},
                       {"Boss Saimon"},
                       {"Boss Sibelonit"},
                       {"Boss Kristallin"},
                       {"UberStreuner"},
                       {"UberLordakia"},
                       {"UberSaimon"},
                       {"UberSibelonit"},
                       {"UberKristallin"},
                       {"Devourer"}});
}

// The rows are read left to right and then down, and that is their order in the list. Streuner is
// the only one with its own distance, 450.
QStringList kappaRows()
{
    return presetRows(GateRowShape::Standard, usual(u"x-1"_s, u"600"_s, u"0"_s, u"Standard"_s),
                      {{"Streuner", "450"}, {"Vagrant"},    {"Infernal"},
                       {"Marauder"},        {"Scorcher"},   {"Boss Mordon"},
                       {"Outcast"},         {"Devolarium"}, {"Icy"},
                       {"Boss Sibelonit"},  {"Corsair"},    {"Scorcher"},
                       {"Hooligan"},        {"Kristallin"}, {"Melter"},
                       {"Interceptor"},     {"Barracuda"},  {"Annihilator"},
                       {"Boss Lordakium"},  {"Protegit"},   {"Boss Sibelon"},
                       {"Kucurbium"},       {"UberSaimon"}, {"Convict"},
                       {"Boss Kristallin"}, {"demaNeR"},    {"Boss Kucurbium"},
                       {"Century Falcon"}});
}

// Boss Lordakia occurs twice with the same values, and both rows reach the list, as presetRows
// doesn't drop repeats.
QStringList lambdaRows()
{
    return presetRows(GateRowShape::Standard, usual(u"x-2"_s, u"600"_s, u"0"_s, u"Standard"_s),
                      {{"Boss Streuner"},
                       {"Boss Lordakia"},
                       {"Boss Mordon"},
                       {"Boss Saimon"},
                       {"Boss Devolarium"},
                       {"Boss Sibelonit"},
                       {"Boss Sibelon"},
                       {"Boss Lordakium"},
                       {"Boss Lordakia"},
                       {"Boss Kristallin"},
                       {"Boss Kristallon"}});
}

// All 28 rows share the usual values. The names are the only thing that varies, so they must be
// spelled in full here, prefix included.
QStringList kronosRows()
{
    return presetRows(
        GateRowShape::Standard, usual(u"x-2"_s, u"600"_s, u"0"_s, u"Standard"_s),
        {{"Saturn Phoenix"},   {"Saturn Yamato"},     {"Saturn Defcom"},  {"Saturn Liberator"},
         {"Saturn Nostromo"},  {"Saturn Piranha"},    {"Saturn Bigboy"},  {"Saturn Vengeance"},
         {"Saturn Goliath"},   {"Saturn Leonov"},     {"Saturn Venom"},   {"Saturn Sentinel"},
         {"Saturn Spectrum"},  {"Saturn Diminisher"}, {"Saturn Solace"},  {"Saturn Revenge"},
         {"Saturn Enforcer"},  {"Saturn Lightning"},  {"Saturn Avenger"}, {"Saturn Bastion"},
         {"Saturn Spearhead"}, {"Saturn Citadel"},    {"Saturn Aegis"},   {"Saturn Crimson"},
         {"Saturn Jade"},      {"Saturn Sapphire"},   {"Evil Iris"},      {"Evil Me"}});
}

// Here the usual formation is Moth and RSB is 1. The overrides move the distance both ways from
// 500: Emperor Sibelon goes down to 350 and UberKristallon up to 700, while Kristallon keeps 500.
QStringList hadesRows()
{
    return presetRows(GateRowShape::Standard, usual(u"x-4"_s, u"500"_s, u"1"_s, u"Moth"_s),
                      {{"Sibelon", "550"},
                       {"Boss Sibelon"},
                       {"UberSibelon", "620"},
                       {"Emperor Sibelon", "350"},
                       {"Lordakium Spore"},
                       {"Lordakium", "620"},
                       {"Boss Lordakium", "620"},
                       {"UberLordakium", "620"},
                       {"Emperor Lordakium"},
                       {"Kristallon"},
                       {"Boss Kristallon", "600"},
                       {"UberKristallon", "700"},
                       {"Emperor Kristallon", "400"}});
}

// Distance and formation are left empty on purpose of the LoW shape: gateMenu offers neither item
// for this window, and its distance rule is None, so askGateDistance returns without asking. Ammo
// is what the rows vary, from x-1 for Relay to x-4 for Convict.
QStringList lowRows()
{
    return presetRows(GateRowShape::LoW, usual(u"x-2"_s, {}, u"0"_s, {}),
                      {{"Vagrant"},
                       {.name = "Hooligan", .ammo = "x-3"},
                       {"Outcast"},
                       {.name = "Corsair", .ammo = "x-3"},
                       {"Marauder"},
                       {.name = "Convict", .ammo = "x-4"},
                       {.name = "Ravager", .ammo = "x-4"},
                       {.name = "Century Falcon", .ammo = "x-4"},
                       {.name = "Relay", .ammo = "x-1"}});
}

// Overrides are positional, so a row that sets distance and RSB passes nullptr to step over the
// ammo. Melter with 610, nullptr and 0 becomes x-4, 610, RSB 0, Moth. UberLordakia changes RSB
// alone and names its fields, which keeps its distance at 600.
QStringList eternalRows()
{
    return presetRows(GateRowShape::Standard, usual(u"x-4"_s, u"600"_s, u"1"_s, u"Moth"_s),
                      {{"Abide I", "630"},
                       {"Annihilator", "670"},
                       {"Attend IX", "650"},
                       {"Barracuda", "700", nullptr, "0"},
                       {"Barrage Seeker Rocket", "630", nullptr, "0"},
                       {"Boss Kristallin"},
                       {"Boss Kristallon", "680"},
                       {"Boss Mordon", "500"},
                       {"Boss Saimon", "650"},
                       {"Boss Sibelon", "610"},
                       {"Convict"},
                       {"Ice Meteoroid", "685"},
                       {"Icy", "800"},
                       {"Impulse II", "750"},
                       {"Infernal", "700", nullptr, "0"},
                       {"Interceptor", "700", nullptr, "0"},
                       {"Kucurbium", "700", nullptr, "0"},
                       {"Melter", "610", nullptr, "0"},
                       {"Mordon", "500", nullptr, "0"},
                       {"Protegit", "790", nullptr, "0"},
                       {"Saturn Bastion", "670"},
                       {"Sibelon"},
                       {"Sibelonit"},
                       {"Steadfast III"},
                       {"Strokelight Barrage", "500"},
                       {"Uber Annihilator", "800", nullptr, "0"},
                       {"Uber Saboteur", "700", nullptr, "0"},
                       {"UberKristallin", "650"},
                       {"UberKristallon", "710"},
                       {.name = "UberLordakia", .rsb = "0"},
                       {"UberLordakium", "670"},
                       {"UberProtegit", "870"},
                       {"UberSibelon", "680"},
                       {"UberSibelonit"}});
}

// The usual distance is 750, the largest of the gate presets here. Turret comes down to 450, Lac
// Lion goes up to 760, and rows without a second string stay at 750.
QStringList gopRows()
{
    return presetRows(GateRowShape::Standard, usual(u"x-4"_s, u"750"_s, u"0"_s, u"Moth"_s),
                      {{"Devolarium", "650"},
                       {"Aura Dun Jig", "680"},
                       {"Boss Sibelon"},
                       {"Cote Lo"},
                       {"Lac Lion", "760"},
                       {"Kodkod", "680"},
                       {"Natal Nap"},
                       {"Warhead"},
                       {"Saturn Venom"},
                       {"Saturn Spearhead"},
                       {"Saturn Aegis"},
                       {"Boss Sibelonit"},
                       {"Barracuda"},
                       {"Saboteur"},
                       {"Annihilator"},
                       {"Interceptor"},
                       {"Kristallon", "680"},
                       {"Lordakium", "680"},
                       {"UberLordakium"},
                       {"Scorcher"},
                       {"Infernal"},
                       {"Devourer"},
                       {"Melter"},
                       {"Citadel"},
                       {"Aegis"},
                       {"Venom"},
                       {"Spearhead"},
                       {"Turret", "450"},
                       {"Plutus"}});
}

// Names must match in spelling and case wherever they are compared as text: UFO and Ufonit are
// written differently here, and the table changes neither.
QStringList totRows()
{
    return presetRows(
        GateRowShape::Standard, usual(u"x-1"_s, u"600"_s, u"0"_s, u"Standard"_s),
        {{"Boss Curcubitor"}, {"Boss Devolarium"}, {"Boss Kristallon"}, {"Boss Lordakia"},
         {"Boss Lordakium"},  {"Boss Mordon"},     {"Boss Sibelon"},    {"Boss Sibelonit"},
         {"Cubikon"},         {"Curcubitor"},      {"Devourer"},        {"Frightful Curcubitor"},
         {"Kristallin"},      {"Lordakia"},        {"Melter"},          {"Mordon"},
         {"Saimon"},          {"Sibelon"},         {"Sibelonit"},       {"Streuner"},
         {"UberKristallin"},  {"UberKristallon"},  {"UberLordakia"},    {"UberLordakium"},
         {"UberSaimon"},      {"UberSibelon"},     {"UberSibelonit"},   {"UFO"},
         {"Ufonit"}});
}

QStringList qzRows()
{
    return presetRows(
        GateRowShape::Standard, usual(u"x-4"_s, u"550"_s, u"0"_s, u"Standard"_s),
        {{"Plague Rocket"}, {"Gygerim Overlord"}, {"Viral Kristallon"}, {"Viral Gygerthrall"}});
}

// Gives the starting content of ListEternalBoosters, ten entries of which the fourth and the
// eighth are empty. Code that walks this list has to expect a row without a name or priority.
QStringList boosterRows()
{
    // The priority is text like the other settings, and both values pass through buildBoosterRow
    // so that the row format is kept in one place.
    auto row = [](const QString& name, const QString& priority) {
        return buildBoosterRow({name, priority});
    };
    // The empty rows are part of the preset: they stay and are written as empty lines.
    return {row(u"General damage"_s, u"2"_s), row(u"Laser damage"_s, u"7"_s),
            row(u"Rocket damage"_s, u"4"_s),  QString(),
            row(u"Hit chance"_s, u"4"_s),     row(u"Shield"_s, u"3"_s),
            row(u"Hitpoints"_s, u"3"_s),      QString(),
            row(u"Speed"_s, u"6"_s),          row(u"CoolDown"_s, u"7"_s)};
}

QList<FieldDef> hadesFields()
{
    return {def::text(u"txtHadesEndGateConfig"_s, u"1"_s, u"End gate config:"_s)};
}

// These fields follow the NPC list in the LoW window. The reward formation is split in two: the
// check holds whether it is used and cbo_CenturyFormation holds which one, so unticking the check
// doesn't lose the choice.
QList<FieldDef> lowFields()
{
    return {
        def::label(u"frameGroup"_s, u"Group"_s),
        def::check(u"CheckLoW_allMembersInside"_s, u"Wait all members before start"_s),
        def::check(u"Check_LoWInfection"_s, u"Use Infection mine before start"_s),
        def::check(u"CheckLoWRewardFormation"_s, u"Reward formation:"_s),
        def::combo(u"cbo_CenturyFormation"_s, {}, formationNames()),
        def::withTip(def::text(u"txt_HeroHPLimit_Falcon"_s, u"30"_s, u"HP Limit killing falcon"_s),
                     u"Hero HP Limit shooting Century Falcon"_s),
        def::label(u"LabelPercentFalcon"_s, u"%"_s)};
}

// The shared group name GoPMode ties the two options together. Neither is marked as on here,
// unlike the first browser option in warToolForm, so a reader shouldn't assume that one of them is
// set from the start.
QList<FieldDef> gopFields()
{
    return {def::check(u"CheckUseRCB140"_s, u"Use RCB-140"_s),
            def::option(u"optionGOPNormal"_s, u"GoP (Normal)"_s, u"GoPMode"_s),
            def::option(u"optionGOPEasy"_s, u"GoP (Easy)"_s, u"GoPMode"_s)};
}

// Most options here come as a check with a text box after it: the check switches the behaviour and
// the box holds its wave or limit. They are separate fields, so a wave number stays stored while
// its check is off. The four Npc, Ammo, Formation and Distance labels are rewritten by
// showEternalSelection, which spells their names out, so both places must change together.
QList<FieldDef> eternalFields()
{
    return {
        def::label(u"LabelNpcSettingsTab"_s, u"NPC Settings"_s),
        def::label(u"LabelCustomTab"_s, u"Custom"_s),
        // The selected row, shown on the NPC page.
        def::label(u"Label_NpcName"_s, u"Npc: "_s),
        def::label(u"LabelNpc_Ammo"_s, u"Ammo: "_s),
        def::label(u"LabelNpc_formation"_s, u"Formation: "_s),
        def::label(u"LabelNpc_Distance"_s, u"Distance: "_s),
        // The options page.
        def::text(u"txtEternalSuicideWave"_s, u"105"_s, u"Suicide at wave:"_s),
        def::text(u"txtStopChaseAggressively"_s, u"105"_s,
                  u"Stop chase Aggressive -> From Wave:"_s),
        def::check(u"CheckUsePETLink_corners"_s, u"Use PET HP Link in corners -> From Wave:"_s),
        def::text(u"txtHPLinkWave"_s, u"50"_s),
        def::check(u"CheckHPLinkAfterAbility"_s, u"PET HP link after ability"_s),
        def::withTip(def::check(u"CheckUseCostumHPSettings"_s, u"Corner HP% Limits: *"_s),
                     u"HP limit when your ship is killing npc in corners - Suggested value: "
                     u"60%-75%"_s),
        def::text(u"txt_corners_limit_hp"_s, u"50"_s),
        def::withTip(
            def::check(u"Check_EternalISHCorners"_s, u"Corners with ISH only -> From Wave:"_s),
            u"it will use ISH if there are Uber Kristallon or Protegits in corners"_s),
        def::text(u"txt_EternalISHCornersWave"_s, u"50"_s),
        def::withTip(def::check(u"Check_EternalEneryLeech"_s, u"Use Energy Leech -> From Wave:"_s),
                     u"After selected wave the bot will activate Energy leech"_s),
        def::text(u"txt_EternalEnergyLeechWave"_s, u"50"_s),
        def::check(u"CheckEternalOnlyIfOrcus"_s,
                   u"Kill StrokeLight only if orcus ability is ready -> From Wave:"_s),
        def::text(u"txtStrokeLightNumber"_s, u"50"_s),
        def::label(u"frameStrokeLight"_s, u"+ StrokeLight"_s),
        def::check(u"CheckVeteranEternalGate"_s, u"Veteran formation for StrokeLight"_s),
        def::text(u"TxtRewardCfgStrokeLight"_s, u"1"_s, u"Reward config:"_s),
        def::label(u"frameBerserker"_s, u"+Berserker"_s),
        def::check(u"CheckBerserker_rvg_mode"_s, u"Berserker revenge mode -> From Wave:"_s),
        def::text(u"txt_berserker_rvg_mode_wave"_s, u"50"_s),
        def::check(u"CheckFleeIfHighPing"_s, u"Flee Away in high ping"_s),
        def::check(u"CheckSlowDownUBK"_s, u"Slow down UberKristallon -> Normal Rocket:"_s),
        def::text(u"TxtOriginalRocket"_s, u"0"_s),
        def::check(u"checkStopEternalCpus"_s, u"Stop when cpu's less than:"_s),
        def::text(u"txtMaxEternalCpus"_s, u"0"_s),
        def::list(u"ListEternalBoosters"_s, boosterRows(), u"+Boosters"_s),
    };
}

struct GateWindowDef {
    // The only member that leaves this file, through gateWindows(); the others exist to build the
    // form.
    GateWindow window;
    // May be shared by several gates, in which case gateForm needs the title to tell them apart.
    QString caption;
    // Its first word is used in the search name when the caption is Galaxy gates, so it should
    // open with the gate's own name.
    QString title;
    QStringList rows;
    // Empty for gates that have nothing beyond the NPC list and its menu.
    QList<FieldDef> extra;
};

// The single source for the gate windows: their order here is the order in which they are
// registered and listed by gateWindows().
const QList<GateWindowDef>& gateWindowDefs()
{
    using R = DistanceRule;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and the preset rows are made only once. The DistanceRule in each entry goes with its
    // preset: LoW has rows without a distance and so uses None.
    static const QList<GateWindowDef> gates = {
        {{u"frmGG_ABG_Settings"_s, u"ABG_SETTINGS"_s, R::B, true},
         u"Galaxy gates"_s,
         u"ABG npc settings:"_s,
         abgRows(),
         {}},
        {{u"frmGG_Delta_Settings"_s, u"DELTA_SETTINGS"_s, R::A, true},
         u"Galaxy gates"_s,
         u"Delta gate settings:"_s,
         deltaRows(),
         {}},
        {{u"frmGG_Epsilon_Settings"_s, u"EPSILON_SETTINGS"_s, R::C, true},
         u"Galaxy gates"_s,
         u"Epsilon gate settings:"_s,
         epsilonRows(),
         {}},
        {{u"frmGG_Z_Settings"_s, u"ZETA_SETTINGS"_s, R::C, true},
         u"Zeta settings"_s,
         u"Zeta gate npc settings:"_s,
         zetaRows(),
         {}},
        {{u"frmGG_Kappa_Settings"_s, u"KAPPA_SETTINGS"_s, R::C, true},
         u"Galaxy gates"_s,
         u"Kappa gate npc settings:"_s,
         kappaRows(),
         {}},
        {{u"frmGG_Lambda_Settings"_s, u"LAMBDA_SETTINGS"_s, R::C, false},
         u"Galaxy gates"_s,
         u"Lambda gate settings:"_s,
         lambdaRows(),
         {}},
        {{u"frmGG_Kronos_Settings"_s, u"KRONOS_SETTINGS"_s, R::C, false},
         u"Galaxy gates"_s,
         u"Kronos gate settings:"_s,
         kronosRows(),
         {}},
        {{u"frmGG_HadesSettings"_s, u"HADES_SETTINGS"_s, R::B, true},
         u"Hades"_s,
         u"Hades npc settings:"_s,
         hadesRows(),
         hadesFields()},
        {{u"frmGG_LoW_Settings"_s, u"LOW_SETTINGS_2"_s, R::None, true},
         u"LoW Settings"_s,
         u"NPC"_s,
         lowRows(),
         lowFields()},
        {{u"frmGG_EternalBL_Settings"_s, u"ETERNAL_SETTINGS2"_s, R::C, true},
         u"Eternal Add-On [v2]"_s,
         u"Npc Name"_s,
         eternalRows(),
         eternalFields()},
        {{u"frmGG_GoP_Settings"_s, u"GOP_SETTINGS"_s, R::C, true},
         u"Galaxy gates"_s,
         u"GoP npc settings:"_s,
         gopRows(),
         gopFields()},
        {{u"frmGG_ToT_Settings"_s, u"TOT_SETTINGS"_s, R::C, true},
         u"ToT Settings"_s,
         u"Npc Settings:"_s,
         totRows(),
         {}},
        {{u"frmGG_QZ_Settings"_s, u"QZ_SETTINGS"_s, R::C, false},
         u"QZ Settings"_s,
         u"QZ gate settings:"_s,
         qzRows(),
         {}},
    };
    return gates;
}

// Puts a gate's form together in a fixed order: title, hint, NPC list, the gate's own fields, then
// the menu captions. The menu items are ordinary label fields, which lets them sit in the same
// table as the controls.
FormDef gateForm(const GateWindowDef& gate)
{
    FormDef form{gate.window.form,
                 gate.caption,
                 {def::label(u"LabelTitle"_s, gate.title),
                  def::label(u"LabelHint"_s, u"<Right click to edit npc settings>"_s),
                  def::list(u"list_npc_details"_s, gate.rows)}};
    // The gate's own fields come before the menu items, so the menu captions stay at the end of
    // the table, whatever a gate adds.
    form.fields << gate.extra;
    // Seven gate windows share their caption: the gate tells them apart.
    if (gate.caption == u"Galaxy gates")
        form.searchName = gate.caption + u": "_s + gate.title.section(u' ', 0, 0);
    // The items of the list's right-click menu.
    const GateMenu menu = gateMenu(gate.window.form);
    // These four go into every gate form. Only the RSB caption depends on the gate, reading RSB-75
    // for LoW and RSB elsewhere; ammoActs isn't consulted here, so mnuAmmo exists for QZ too.
    form.fields << def::label(u"mnuAmmo"_s, u"Ammo"_s) << def::label(u"mnuRSB"_s, menu.rsbCaption)
                << def::label(u"mnuRSBEnable"_s, u"Enable"_s)
                << def::label(u"mnuRSBDisable"_s, u"Disable"_s);
    // From here on, a label is added only if gateMenu reports the item, so code must not expect
    // each name in each form. LoW ends up with the four common items and mnuSAB. QZ gets the
    // common ones plus formation, distance, its Edit entry and kamikaze, but no chase items.
    if (menu.formation)
        form.fields << def::label(u"mnuFormation"_s, u"Formation"_s);
    if (menu.distance)
        form.fields << def::label(u"mnuDistance"_s, u"Distance"_s);
    if (menu.distanceSubmenu)
        form.fields << def::label(u"mnuDistanceEdit"_s, u"<Edit>"_s);
    if (menu.chase)
        form.fields << def::label(u"mnuChase"_s, menu.chaseCaption)
                    << def::label(u"mnuChaseEnable"_s, menu.chaseOn)
                    << def::label(u"mnuChaseDisable"_s, u"Disable"_s);
    if (menu.kamikaze)
        form.fields << def::label(u"mnuKamikaze"_s, u"Kamikaze"_s);
    // Kept apart from the test above because QZ has the kamikaze item without the Enable and
    // Disable entries; only ABG has all three.
    if (menu.kamikazeActs)
        form.fields << def::label(u"mnuKamikazeEnable"_s, u"Enable"_s)
                    << def::label(u"mnuKamikazeDisable"_s, u"Disable"_s);
    if (menu.sab)
        form.fields << def::label(u"mnuSAB"_s, u"SAB"_s);
    // The priority item belongs to the booster list, which is found in the Eternal window alone,
    // so this is decided by the form name and not by a GateMenu flag.
    if (gate.window.form == u"frmGG_EternalBL_Settings")
        form.fields << def::label(u"mnuBoosterPriority"_s, u"Priority"_s);
    return form;
}

// The two energy options share the group Energy, and neither is marked as on. The Uridium limit
// and the spin delay each pair a check with a text box, and the box keeps its number while the
// check is off.
FormDef spinnerForm()
{
    return {u"frmGGSpinner"_s,
            u"Settings"_s,
            {def::combo(u"ComboGGToSpin"_s, u"ABG"_s,
                        {u"ABG"_s, u"DELTA"_s, u"EPSILON"_s, u"ZETA"_s, u"LAMBDA"_s, u"KAPPA"_s,
                         u"HADES"_s},
                        u"Gate:"_s),
             def::combo(u"ComboBuildGatesSpinNumber"_s, u"1"_s, {u"1"_s, u"5"_s, u"10"_s, u"100"_s},
                        u"Energy(s):"_s),
             def::combo(u"ComboBuildGatesMultiplier"_s, u"X2"_s,
                        {u"X2"_s, u"X3"_s, u"X4"_s, u"X5"_s}, u"Multipliers"_s),
             def::option(u"OptionSpinnerUseExtraEnergy"_s, u"Use only extra energy"_s, u"Energy"_s),
             def::option(u"OptionSpinnerUseBoth"_s, u"Uridium and extra energy"_s, u"Energy"_s),
             def::check(u"CheckSpinner_StopWhenUridium"_s, u"Uridium limit"_s),
             def::text(u"txt_spinner_UridiumLimit"_s, u"0"_s),
             def::check(u"CheckSlowSpinMode"_s, u"Delay for spin (ms):"_s),
             def::text(u"txt_SlowSpinModeDelay"_s, u"100"_s)}};
}

// A label that carries a list of items, used for the three lock-key menus so that they offer the
// same buttons in the same order. lockMouseButtonKeys() has three entries as well, so a button
// added here calls for a look at that list too.
FieldDef mouseMenu(const QString& control, const QString& caption)
{
    FieldDef menu = def::label(control, caption);
    menu.items = {u"Mouse 4# Button"_s, u"Mouse 5# Button"_s, u"Mouse middle Button"_s};
    return menu;
}

// The largest table here, covering browser choice, lock keys, targeting, ammo mixing, galaxy
// gates, the NPC lock panel and custom events. Each of its three option groups has exactly one
// option marked as on: the official browser, Normal locking and Ships.
FormDef warToolForm()
{
    // Options belong together by having the same group string, so the names are held in variables;
    // a misspelled copy would put an option in a group of its own.
    const QString client = u"Client"_s;
    const QString locking = u"LockingMethod"_s;
    const QString autoTarget = u"AutoTarget"_s;
    const QString mouseKey = u"Mouse Key"_s;
    // Lock keys take three fields each: a text box for the key name, a label for the mouse button,
    // empty at the start, and the menu to pick it from. NPC and PET both start on F2, so the
    // default keys aren't distinct.
    return {
        u"frmWarToolSettings"_s,
        u"Settings"_s,
        {
            def::label(u"frameBrowser"_s, u"Browser"_s),
            def::option(u"autolock_GameClient"_s, u"Official Browser"_s, client, true),
            def::option(u"autolock_GameClientKaiser"_s, u"Kaiser Browser"_s, client),
            def::option(u"autolock_GameClientVertex"_s, u"Vertex Browser"_s, client),
            def::option(u"autolock_GameClientMaxthon"_s, u"Maxthon "_s, client),
            def::label(u"frameLockingMethod"_s, u"Locking Method"_s),
            def::option(u"CheckNoAIMTarget"_s, u"Fast"_s, locking),
            def::option(u"CheckAIMTarget"_s, u"Normal"_s, locking, true),
            // Lock keys: a key name, or a mouse button picked from the menu beside the box.
            def::label(u"labelPlayerTitle"_s, u"Players:"_s),
            def::text(u"txtAL_Players"_s, u"F1"_s),
            def::label(u"lockShips_sideMouse"_s, {}, mouseKey),
            mouseMenu(u"autolock_shipsMenu"_s, u"Ships"_s),
            def::label(u"LabelNpcTitle"_s, u"NPC:"_s),
            def::text(u"txtAL_NPC"_s, u"F2"_s),
            def::label(u"lockNpc_sideMouse"_s, {}, mouseKey),
            mouseMenu(u"autolock_NpcMenu"_s, u"Npc"_s),
            def::label(u"LabelEnemysPETTitle"_s, u"Enemy's PET:"_s),
            def::text(u"txtAL_PET"_s, u"F2"_s),
            def::label(u"lockPET_sideMouse"_s, {}, mouseKey),
            mouseMenu(u"autolock_PETMenu"_s, u"PET"_s),
            def::check(u"Check_AutoTarget"_s, u"Auto Target"_s),
            def::check(u"CheckWarToolAutoAttack"_s, u"Auto Attack"_s),
            def::check(u"Check_FollowTarget"_s, u"Follow target"_s),
            def::check(u"CheckAntiCloak"_s, u"Anti-Cloak"_s),
            def::check(u"CheckRadarWindow"_s, u"Show Radar window"_s),
            def::check(u"CheckTargetWindowDetails"_s, u"Show window with target details"_s),
            def::label(u"frameAutoTarget"_s, u"Auto - Target"_s),
            def::option(u"OptionAT_Ships"_s, u"Ships"_s, autoTarget, true),
            def::option(u"OptionAT_Npc"_s, u"Npc"_s, autoTarget),
            def::check(u"CheckIgnoreShips_PVPProtection"_s, u"Ignore ships with PVP Protection"_s),
            def::check(u"Check_warTool_AttackLeadertarget"_s,
                       u"Attack group leader Target First"_s),
            def::check(u"Check_warTool_AttackClanWars"_s, u"Attack WAR"_s),
            def::check(u"Check_warTool_AttackPNA"_s, u"Attack PNA"_s),
            def::check(u"Check_WarTool_AntiEMP"_s, u"Anti-EMP"_s),
            def::check(u"CheckBerserker_1"_s, u"Stop attacks when berserker Ability"_s),
            def::check(u"Check_LockOwnerOn_PETHPLINK"_s, u"Attack PET when enemy uses HP-Link"_s),
            def::check(u"Check_slowDownTargetOnEMP"_s, u"Slow down target when it uses EMP"_s),
            def::label(u"frameAmmoMixer"_s, u"Ammo Mixer"_s),
            def::check(u"checkPrioritiseTarget"_s, u"NPC Priority"_s),
            def::text(u"Txt_targetPrioName"_s, {}, u"(NPC name)"_s),
            def::check(u"CheckPlayerPriority"_s, u"Players:"_s),
            def::text(u"txtPriorityPlayer_UID"_s, {}, u"(Use coma to separate each UID)"_s),
            def::check(u"CheckRsbChanger"_s, u"Ammo mixer"_s),
            def::combo(u"ComboPrimaryAmmo"_s, {}, ammoNames()),
            def::label(u"LabelRsbPlus"_s, u"+"_s),
            def::combo(u"ComboRSBType"_s, u"RSB-75"_s, {u"RSB-75"_s, u"RCB-140"_s}),
            def::check(u"checkRSBNpc"_s, u"Use in NPC"_s),
            def::check(u"Check_DisableRSB_Behemoth"_s, u"Disable for Behemoth"_s),
            def::check(u"Check_DisableRSB_Invoke"_s, u"Disable for Invoke"_s),
            def::check(u"Check_WarTool_InfectTarget"_s, u"Infect target"_s),
            def::label(u"frameGalaxyGates"_s, u"Galaxy gates:"_s),
            def::check(u"CheckPass_ABG"_s, u"ABG"_s),
            def::check(u"CheckPass_Delta"_s, u"Delta"_s),
            def::check(u"CheckPass_Epsilon"_s, u"Epsilon"_s),
            def::check(u"CheckPass_Z"_s, u"Zeta"_s),
            def::check(u"CheckPass_Kappa"_s, u"Kappa"_s),
            def::check(u"CheckActivateGG"_s, u"Activate task"_s),
            def::combo(u"cboFormationsGG"_s, {}, formationNames(), u"Attack formation:"_s),
            def::check(u"checkUsePETGG"_s, u"Use PET Aggresor"_s),
            def::check(u"checkUseVeteranGG"_s, u"Use Veteran at the end"_s),
            def::check(u"CheckBuildGates"_s, u"Use GG Spinner"_s),
            def::label(u"linkSpinnerSettings"_s, u"Spinner Settings"_s),
            def::check(u"Check_lockNpcInListOnly"_s, u"Attack only npc in list"_s),
            def::label(u"btn_SetNpcAmmo"_s, u"Npc Lock settings"_s),
            // The NPC lock panel; its map and name choices come from the NPC catalogue.
            def::combo(u"ComboNpcByMap"_s, {}, npcMapChoices(), u"Map:"_s),
            def::combo(u"Combo_npc_name"_s, {}, {}, u"Npc's"_s),
            def::combo(u"cboAmmo"_s, {}, ammoNames(), u"Ammo:"_s),
            def::list(u"list_npc_details"_s),
            // Custom events; the conditions follow the chosen action.
            def::words(def::combo(u"ComboEventType"_s, {}, {u"Press"_s, u"Shootback on attacks"_s},
                                  u"Action:"_s)),
            def::words(def::combo(u"ComboCondition1"_s, u"Press ENTER to add event"_s, {},
                                  u"Condition:"_s)),
            def::list(u"ListEvents"_s),
            def::label(u"LabelAddEventHint"_s, u"Press ENTER to add event"_s),
            // Shows the general settings window, so every setting is reachable from here.
            def::label(u"cmd_generalSettings"_s, u"General settings"_s),
        }};
}

// The doubled ampersand in the EMP caption is deliberate: in Qt button text a single one marks a
// shortcut letter, and two show one ampersand. CheckRSB also exists in frmGuardianSettings, which
// is no conflict because keys include the window name.
FormDef shootbackForm()
{
    return {u"frm_shootbackSettings"_s,
            u"Attacks"_s,
            {def::combo(u"ComboAmmo"_s, {}, ammoNames(), u"Ammo:"_s),
             def::combo(u"ComboFormation"_s, {}, formationNames(), u"Formation:"_s),
             def::text(u"txt_RocketKey"_s, u"-"_s, u"Normal Rocket key:"_s),
             def::check(u"CheckRSB"_s, u"Use RSB"_s),
             def::check(u"CheckFollowTarget"_s, u"Follow Target"_s),
             def::check(u"CheckStopWhenEnemyAway"_s, u"Stop attacks when target is away"_s),
             def::check(u"CheckUseExtras"_s, u"EMP && ISH"_s),
             def::check(u"CheckUseRockets"_s, u"Use DCR/R-IC3 Rockets"_s)}};
}

// Runs when the registry's rules are applied to a store, and adds the one rule these windows have.
void installGateRules(SettingsStore& store)
{
    // "Fast" locking only works with auto attack, so choosing it turns that on.
    store.addRule(u"frmWarToolSettings.CheckNoAIMTarget"_s, [](SettingsStore& s) {
        // The dependency runs one way. The rule only ever switches auto attack on, and it doesn't
        // restore the earlier state when another locking method is chosen.
        s.setOn(u"frmWarToolSettings.CheckWarToolAutoAttack", true);
    });
}

} // namespace

// Works out the menu from the form name alone, with LoW, QZ, Eternal and ABG as the special cases.
// Any other name, even an unknown one, gets the common menu of ammo, RSB, formation, distance and
// chase, so a caller that needs to know whether a form is a gate should ask gateWindow().
GateMenu gateMenu(QStringView form)
{
    GateMenu m;
    const bool low = form == u"frmGG_LoW_Settings";
    const bool qz = form == u"frmGG_QZ_Settings";
    const bool eternal = form == u"frmGG_EternalBL_Settings";
    // QZ is the exception: it still has the ammo item, but this flag is off for it.
    m.ammoActs = !qz;
    m.rsbCaption = low ? u"RSB-75"_s : u"RSB"_s;
    m.formation = !low;
    m.distance = !low;
    // QZ and Eternal place the distance editor one level down, under an Edit entry. LoW has no
    // distance item at all, so this flag must stay off for it.
    m.distanceSubmenu = qz || eternal;
    // Both captions below are filled in whether or not this is set, so test this flag before using
    // them.
    m.chase = !low && !qz;
    m.chaseCaption = eternal ? u"Chase Agressively"_s : u"Aggressive chase"_s;
    m.chaseOn = eternal ? u"Activate"_s : u"Enable"_s;
    m.kamikazeActs = form == u"frmGG_ABG_Settings";
    // Depends on kamikazeActs from the line above, so the order matters. The result is on for ABG
    // and QZ, and only ABG has the acting entries.
    m.kamikaze = m.kamikazeActs || qz;
    m.sab = low;
    return m;
}

// Gives other code the gate descriptions without the captions, rows and fields, in the order of
// the defining table.
const QList<GateWindow>& gateWindows()
{
    // The lambda fills the list once, on the first call. Keeping it static is also what lets
    // gateWindow() return pointers into it.
    static const QList<GateWindow> windows = [] {
        QList<GateWindow> out;
        for (const GateWindowDef& gate : gateWindowDefs())
            out << gate.window;
        return out;
    }();
    return windows;
}

// Finds a gate by its exact form name, case included, and returns null for a form that isn't a
// gate, so callers must test the result. The pointer refers to the static list; callers don't own
// it and must not delete it.
const GateWindow* gateWindow(QStringView form)
{
    for (const GateWindow& w : gateWindows()) {
        // The loop variable is a reference, so its address is that of the list element; with a
        // copy the pointer would dangle on return.
        if (w.form == form)
            return &w;
    }
    return nullptr;
}

// Asks for a new NPC distance and returns the text as typed, or nothing if the row should stay as
// it is. The rule sets the hint, the suggested value, the bounds and the wording of the error.
std::optional<QString> askGateDistance(Prompter& prompter, DistanceRule rule)
{
    // Gates without a distance leave before any prompt appears.
    if (rule == DistanceRule::None)
        return std::nullopt;
    const bool ruleC = rule == DistanceRule::C;
    // Rules A and C pass 600 as the suggested value and rule B passes an empty text; the hint is
    // given under rule C only.
    const auto answer = prompter.input(u"New distance"_s, ruleC ? u"Numbers only"_s : QString(),
                                       rule == DistanceRule::B ? QString() : u"600"_s);
    // Cancelling ends quietly under every rule. An empty answer does so under A and B, but under C
    // it goes on to the range check below. The test for a missing answer must come first, because
    // the second part dereferences it.
    if (!answer || (answer->isEmpty() && !ruleC))
        return std::nullopt;
    // The bounds passed on are 1 to 1499 for A, 1 to 1999 for B and 0 to 3000 for C. An answer of
    // 1500 is thus refused under A and accepted under B.
    const int high = rule == DistanceRule::A ? 1499 : rule == DistanceRule::B ? 1999 : 3000;
    if (isWholeNumberIn(*answer, ruleC ? 0 : 1, high))
        return answer;
    if (ruleC) {
        prompter.message(u"Error in distance, this setting must be > 0 and < 1200"_s,
                         MsgIcon::Warning, u"Error"_s);
    } else {
        prompter.message(u"Distance error\r\n\r\nDistance must be > 0 and < 1500"_s, MsgIcon::None,
                         QString());
    }
    // A refused number gives the same empty result as a cancelled prompt. The user has already
    // seen the message, so the caller needs none of its own, and there is no second prompt.
    return std::nullopt;
}

// Copies the selected NPC row of the Eternal window into the four labels of its NPC page. If
// several rows are selected, the last one is shown; if none is, the labels keep what they showed
// before.
void showEternalSelection(SettingsStore& store)
{
    const QString form = u"frmGG_EternalBL_Settings."_s;
    // The explicit QString makes a finished string out of the sum, which matters if Qt's string
    // builder is enabled, since the plus sign then gives a builder object. rows is a reference, so
    // the selection isn't copied.
    const ListModel& rows = store.list(QString(form + u"list_npc_details"_s));
    if (const qsizetype last = rows.lastSelected(); last >= 0) {
        // The row is parsed into its own GateNpc before any label is written, so the writes below
        // no longer depend on the list.
        const GateNpc npc = readGateRow(rows.row(last));
        // The prefixes repeat the starting captions in eternalFields, so a label reads the same
        // before and after a selection; change the wording in both places.
        store.setText(QString(form + u"Label_NpcName"_s), u"Npc: "_s + npc.npc);
        store.setText(QString(form + u"LabelNpc_Ammo"_s), u"Ammo: "_s + npc.ammo);
        store.setText(QString(form + u"LabelNpc_formation"_s), u"Formation: "_s + npc.formation);
        store.setText(QString(form + u"LabelNpc_Distance"_s), u"Distance: "_s + npc.distance);
    }
}

// The returned reference is to a static list, so it stays valid for the whole run and callers can
// keep it.
const QStringList& lockMouseButtonKeys()
{
    static const QStringList keys = {u"{M1}"_s, u"{M2}"_s, u"{M3}"_s};
    return keys;
}

// The gate forms go in first, in table order, followed by the three other windows. Call it once
// per registry, because a second call would append everything again.
void addGateForms(FormRegistry& registry)
{
    for (const GateWindowDef& gate : gateWindowDefs())
        registry.forms << gateForm(gate);
    registry.forms << spinnerForm() << warToolForm() << shootbackForm();
    // Only the function is stored here. No store is touched until it is called with one.
    registry.rules << installGateRules;
}

} // namespace velto

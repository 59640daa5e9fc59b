/*
 * Builds the field tables of twelve settings windows and the rules that keep some of their fields
 * in step. Each table function returns a FormDef with the window name, its caption and its fields
 * in order, and addExtraForms appends them all to the registry. installExtraRules is registered
 * beside them as a function and does its work once it is given a store. Rules address a field as
 * window name, dot, field name, for example frmQuests.txtSortQuest, so renaming a window or field
 * here means changing each rule key that spells it.
 */
#include "extra_actions.h"
#include "extra_rows.h"
#include "forms.h"
#include "settings/settingsstore.h"
#include "text/lists.h"

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// Numbers such as the tick time are held as text, here 50, and the table attaches no range to
// them, so a reader of the setting has to convert and bound the value itself.
FormDef miscellaneous()
{
    return {
        u"frmMiscellaneous"_s,
        u"Miscellaneous"_s,
        {
            def::label(u"LabelTickTitle"_s, u"Bot Tick time (ms):"_s),
            def::text(u"Txt_botTicktime"_s, u"50"_s),
            def::label(u"LabelRSBDelayTitle"_s, u"RSB Delay (ms):"_s),
            def::withTip(def::text(u"txtRSBDelay"_s, u"3100"_s), u"Milliseconds"_s),
            def::withTip(def::check(u"CheckBreaks"_s, u"Take breaks for (mins):"_s), u"Minutes"_s),
            def::text(u"TextEveryXMinutesRnd"_s, u"180"_s, u"Every"_s),
            def::text(u"TextRestXMinutesRnd"_s, u"30"_s),
            def::check(u"CheckKaiserBrowserbackpage"_s,
                       u"Use Kaiser Browser as account backpage"_s),
            def::check(u"Check_ShipDirectionViaMinimap"_s,
                       u"Change ship destination by clicking in bot map"_s, 1),
        }};
}

// The first two checks exclude each other, which the table can't express; installExtraRules does
// that. Both may be off together, since those rules act only when a mode is on.
FormDef palladiumSeller()
{
    return {u"frmPalladiumSellSettings"_s,
            u"Palladium seller"_s,
            {
                def::check(u"CheckSellPalladiumHangar"_s, u"Sell switching hangars"_s),
                def::check(u"CheckSellPalladiumTraveling"_s, u"Sell Traveling between maps"_s),
                def::check(u"CheckuseCloakCPU"_s, u"Use Cloak when traveling between maps"_s),
                def::label(u"LabelCloakCPU"_s, u"(Cloak CPU must be in user bar)"_s),
                def::combo(u"ComboShipPirates"_s, {}, {}, u"Sell hangar (5-2)"_s),
                def::combo(u"ComboShipCollect"_s, {}, {}, u"Collect hangar (5-3)"_s),
                def::label(u"cmd_updateHangarList"_s, {}, u"Update list of ships"_s),
            }};
}

FormDef dispatch()
{
    return {u"frmDispatch"_s,
            u"Retriever Manager"_s,
            {
                def::check(u"CheckEnableDispatchPlugin"_s, u"Use Module"_s),
                def::check(u"CheckPrimeCupons"_s, u"prime cupons"_s),
                def::combo(u"comboRetriever"_s, {}, retrieverNames(), u"Retriever name"_s),
                def::list(u"ListRetrievers"_s),
                def::text(u"txtRetrieversInterval"_s, u"15"_s, u"Check every:"_s),
                def::label(u"LabelRetrieversMins"_s, u"mins"_s),
                def::label(u"cmd_Add"_s, {}),
                def::label(u"cmd_Delete"_s, {}),
            }};
}

// Field names need to be unique only within a window, because keys begin with the window name:
// cmd_Delete also exists in frmDispatch, and the two don't clash.
FormDef groupCategory()
{
    return {u"frmGroupCategory"_s,
            u"Create category"_s,
            {
                def::combo(u"cboSavedPlayers"_s, {}, {}),
                def::withTip(def::list(u"ListPlayersToInvite"_s, {}, u"Members list:"_s),
                             u"Players to invite"_s),
                def::text(u"txtcategoryName"_s, u"Group_Hades"_s, u"Category name"_s),
                def::label(u"cmd_AddMember"_s, {}),
                def::label(u"cmd_Delete"_s, {}),
                def::label(u"btn_categories"_s, u"Accept"_s, u"Save changes in current profile"_s),
                def::label(u"LabelCancel"_s, u"Cancel"_s),
            }};
}

FormDef guardian()
{
    // One text serves two fields, the collector check and the GG Mode check, so an edit here
    // changes both tips.
    const QString ggTip =
        u"Your ship will jump to gate maps when the leader does (LoW , QZ , HADES)"_s;
    return {
        u"frmGuardianSettings"_s,
        u"Settings"_s,
        {
            def::check(u"CheckEnableGuardian"_s, u"Activate module"_s),
            def::text(u"txtGuardianID"_s, {}, u"Leader User ID"_s),
            def::withTip(def::check(u"check_guardianCollector"_s, u"Enable collector"_s), ggTip),
            def::label(u"LabelCollectorFormation"_s, u"Formation:"_s),
            // The formation picker writes its choice into this caption.
            def::label(u"cGuardian_CollectorFormation"_s, u"Veteran"_s),
            def::text(u"txtGuardian_CollectorConf"_s, u"1"_s, u"Config:"_s),
            def::check(u"CheckRSB"_s, u"RSB-75"_s),
            def::check(u"CheckSentinelGroup"_s, u"Protect Group members"_s),
            def::check(u"Check_guardianAutoDeffense"_s, u"Deffend myself"_s),
            def::check(u"Check_guardianAutoDeffense_npc"_s, u"NPC"_s),
            def::check(u"Check_guardianAutoDeffense_ships"_s, u"Ships"_s),
            def::check(u"CheckGuardianLeaderFirst"_s, u"Deffend and Prioritize leader"_s),
            def::combo(u"Combo_npc_munition"_s, u"x-1"_s, ammoNames(), u"Ammo for ships:"_s),
            def::check(u"CheckMagicPortal"_s,
                       u"Use gate when leader disapears close to a portal"_s),
            def::text(u"txt_guardianDistance"_s, u"100"_s, u"Distance:"_s),
            def::withTip(def::check(u"CheckGuardianGG"_s, u"GG Mode"_s), ggTip),
            def::check(u"CheckGuardianCustomEvents"_s, u"Use Costum events"_s),
            def::withTip(
                def::check(u"Check_copyLeaderFormation"_s, u"Use same formation as leader"_s),
                u"formations must be placed in Standar Bar/Premium Bar"_s),
        }};
}

// The empty field list still registers the window, so its name and caption are in the registry
// although it holds no settings.
FormDef hitac()
{
    return {u"frmHitac"_s, u"Hitac Event"_s, {}};
}

FormDef mimesisMap()
{
    // CboMainMap starts at x-1, so that entry has to stay in the list when the choices are edited,
    // or the box would start on a map it doesn't offer.
    return {
        u"frmMimesisGateSettings"_s,
        u"Mimesis Map"_s,
        {
            def::check(u"checkMimesisMap_CollectBoxesAtEnd"_s, u"Collect all boxes at the end"_s),
            def::check(u"checkMimesisMap_farmAfterGateEnds"_s,
                       u"Continue in map when the gate ends"_s),
            def::combo(u"CboMainMap"_s, u"x-1"_s,
                       {u"x-1"_s, u"x-2"_s,  u"x-3"_s,  u"x-4"_s,  u"x-5"_s,    u"x-6"_s, u"x-7"_s,
                        u"x-8"_s, u"1-BL"_s, u"2-BL"_s, u"3-BL"_s, u"ESCORT"_s, u"4-1"_s, u"4-2"_s,
                        u"4-3"_s, u"4-5"_s,  u"5-1"_s,  u"5-2"_s,  u"5-3"_s,    u"5-4"_s}),
            def::check(u"checkMimesisMap_TravelToGate"_s, u"Travel to gate before it starts:"_s),
            def::text(u"txtMimesisMap_TravelToGate"_s, u"5"_s),
            def::label(u"LabelTravelMins"_s, u"(mins)"_s),
        }};
}

// Three map slots share one naming pattern, ComboMapN with mapN_x and mapN_y, where N runs from 1
// to 3. installExtraRules builds its keys from that pattern, so a further slot needs at least its
// three fields here and a higher loop limit there.
FormDef behemoth()
{
    const QStringList maps = {u"1-BL"_s, u"2-BL"_s, u"3-BL"_s};
    return {u"frmSettings_Behe"_s,
            u"Behemoth Killer"_s,
            {
                def::combo(u"ComboMap1"_s, u"1-BL"_s, maps, u"Map 1:"_s),
                def::text(u"map1_x"_s, u"192"_s, u"X:"_s),
                def::text(u"map1_y"_s, u"57"_s, u"Y:"_s),
                def::combo(u"ComboMap2"_s, u"2-BL"_s, maps, u"Map 2:"_s),
                // Maps 2 and 3 start with each other's standard pairs; the map box
                // puts them right once it is changed.
                def::text(u"map2_x"_s, u"45"_s, u"X:"_s),
                def::text(u"map2_y"_s, u"37"_s, u"Y:"_s),
                def::combo(u"ComboMap3"_s, u"3-BL"_s, maps, u"Map 3:"_s),
                def::text(u"map3_x"_s, u"68"_s, u"X:"_s),
                def::text(u"map3_y"_s, u"47"_s, u"Y:"_s),
                def::text(u"txtTimePerMap"_s, u"5"_s, u"Wait before change map (mins)"_s),
                def::text(u"TxtTimeAfterKillingBehe"_s, u"5"_s,
                          u"Wait after killing Behemoth (mins)"_s),
                def::check(u"check_KillNpcBeforeChangeMap"_s, u"Kill NPCs before change map"_s),
                def::check(u"CheckACtivate"_s, u"Activate Mode"_s),
                def::label(u"cm_setNpcList"_s, u"Set NPC list"_s),
            }};
}

FormDef cubikon()
{
    return {u"frmSettings_Cubikon"_s,
            u"Cubikon Killer"_s,
            {
                def::check(u"activateCubikonMode"_s, u"Enable Cubikon Killer"_s),
                def::check(u"CheckCubiMode_NextPointProtegitArround"_s,
                           u"Next point if protegits arround"_s),
                def::text(u"txtDelayCubikonRespawn"_s, u"120"_s, u"Cubikon respawn delay:"_s),
                def::label(u"LabelMovementType"_s, u"Movement type"_s),
                def::label(u"cmd_Cloack_1"_s, {}),
                def::label(u"cmd_Cloack_2"_s, {}),
            }};
}

// The quest lists depend on each other. questCatalogue keeps the raw text, list_acceptableQuests
// shows the names taken from it for the chosen level, and the hidden ListToDo pairs by row number
// with ListToDo_user. Code that adds, removes or moves a row in one to-do list must do the same in
// the other, or a shown name would stand beside another quest's line.
FormDef quests()
{
    // ALL comes first, then 1 to 22 as plain numbers, 23 entries in total. The level rule passes
    // the chosen string on unchanged to questNamesForLevel.
    QStringList levels = {u"ALL"_s};
    for (int i = 1; i <= 22; ++i)
        levels << QString::number(i);
    // The load empties the design caption.
    FieldDef questId = def::label(u"questDetailsLabel"_s, u"quest id"_s);
    // The label's caption ends up in initial, so clearing that member is what leaves the label
    // blank. This needs a named variable, because the other fields are built directly inside the
    // list below.
    questId.initial.clear();
    return {u"frmQuests"_s,
            u"Quests mode"_s,
            {
                def::check(u"CheckActivateQuestMode"_s, u"Activate quest mode"_s),
                def::check(u"CheckCompleteToDoQuests"_s, u"Complete To do quests"_s),
                def::check(u"CheckAcceptDailyQuests"_s, u"Complete Daily quests"_s),
                def::check(u"CheckCompleteRunningQuests"_s, u"Complete running quests"_s),
                def::check(u"CheckCompleteUrgentQuests"_s, u"Complete urgent quests"_s),
                def::check(u"checkQuest_KeepBotting"_s, u"Keep booting on quests completion"_s),
                def::label(u"LabelFormationComplete"_s, u"Completion formation:"_s),
                def::combo(u"cbo_QuestFormation"_s, {}, formationNames()),
                def::label(u"LabelNpcAmmo"_s, u"Ammo:"_s),
                def::combo(u"cboAmmo"_s, {}, ammoNames()),
                def::label(u"LabelToDoCaption"_s, u"To do:"_s),
                // Whole catalogue lines, row for row with the names shown below.
                def::unseen(def::list(u"ListToDo"_s)), // the catalogue lines, kept
                def::list(u"ListToDo_user"_s),
                def::label(u"LabelSearchQuest"_s, u"Search Quest:"_s),
                def::text(u"txtSortQuest"_s),
                def::label(u"LabelQuestLevel"_s, u"Level:"_s),
                def::combo(u"ComboQuestListLevel"_s, u"1"_s, levels),
                def::list(u"list_acceptableQuests"_s),
                def::label(u"cmd_addQuest"_s, {}),
                questId,
                def::label(u"QuestProgress_Menu"_s, u"In Progress"_s),
                def::label(u"updateQuestsProgress"_s, {}),
                // The catalogue text as last read.
                def::value(u"questCatalogue"_s),
            }};
}

// The item list is filled for ammo, the same category the box starts with. The rule on
// cbo_categorys refills the list only when the box changes, so the two starting values must be
// altered together, or the list would show another category's items until then.
FormDef assembly()
{
    return {u"frmAssembly"_s,
            u"Assembly system"_s,
            {
                def::label(u"LabelSProfile"_s, u"Assembly system"_s),
                def::check(u"CheckEnableAssembly"_s, u"Enable assembly"_s),
                def::label(u"Label_CategorysTitle"_s, u"Categorys"_s),
                def::words(def::combo(u"cbo_categorys"_s, u"ammo"_s, craftCategories())),
                def::list(u"ListAvaliableItems"_s, craftItems(u"ammo")),
                def::label(u"btn_addItem"_s, {}),
                def::label(u"Label1"_s, u"Item to craft"_s),
                def::list(u"ListCraftItemList"_s),
                def::label(u"btn_delete"_s, {}),
                def::label(u"editAmmount_Menu"_s, u"Edit Ammount"_s),
            }};
}

FormDef labyrinth()
{
    return {u"frmLabyrinth"_s,
            u"Labyrinth settings"_s,
            {
                def::check(u"ActivateMode"_s, u"Enable Labyrinth mode"_s),
                def::check(u"CheckRandomTraveler"_s, u"Travel to other labyrinth maps every:"_s),
                def::text(u"txtTravelLabyrinthMapsTime"_s, u"25"_s),
                def::label(u"LabelTravelMins"_s, u"mins"_s),
                def::label(u"Label1"_s, u"Wait in gate before map opens at minute:"_s),
                def::text(u"txtTravelToGateAtMinute"_s, u"5"_s),
                def::check(u"CheckBattlepass_goal1"_s,
                           u"Waste Labyrinth keys until battle pass goal is completed"_s),
                def::label(u"btn_addNpcsToList"_s, u"Add NPCs to list"_s),
            }};
}

// Each rule is keyed by the field that triggers it and receives the store as an argument, so none
// of them holds on to the reference passed in here. The keys and numbers they need are captured by
// copy, since they run after this function has returned and its locals are gone.
void installExtraRules(SettingsStore& store)
{
    // The two palladium selling modes exclude each other.
    const QString hangar = u"frmPalladiumSellSettings.CheckSellPalladiumHangar"_s;
    const QString traveling = u"frmPalladiumSellSettings.CheckSellPalladiumTraveling"_s;
    // The rule acts only when its own mode is on. Say hangar is on and traveling gets ticked: the
    // traveling rule clears hangar, and if that change triggers this rule, it finds hangar off and
    // stops. Without the test the two could clear each other in turn, leaving neither mode on.
    store.addRule(hangar, [=](SettingsStore& s) {
        if (s.isOn(hangar))
            s.setOn(traveling, false);
    });
    store.addRule(traveling, [=](SettingsStore& s) {
        if (s.isOn(traveling))
            s.setOn(hangar, false);
    });

    // A Behemoth map box brings its map's coordinates; the loader sets the box
    // before the stored coordinates, so those win.
    for (int map = 1; map <= 3; ++map) {
        // The loop makes the keys ComboMap1, ComboMap2 and ComboMap3. map is captured by value so
        // that each rule keeps its own number; a reference would dangle once the loop has ended.
        store.addRule(u"frmSettings_Behe.ComboMap"_s + QString::number(map),
                      [map](SettingsStore& s) { adjustCords(s, map); });
    }

    // The level box refilters the picker from the catalogue last read.
    store.addRule(u"frmQuests.ComboQuestListLevel"_s, [](SettingsStore& s) {
        const QStringList lines = questCatalogueLines(s.text(u"frmQuests.questCatalogue"));
        // A new model replaces the whole picker list, so names from the level chosen before don't
        // linger.
        ListModel names;
        names.setRows(questNamesForLevel(lines, s.text(u"frmQuests.ComboQuestListLevel")));
        s.setList(u"frmQuests.list_acceptableQuests", names);
    });
    // The picker has a single selection, so of all matching rows the last stays
    // selected; no match leaves the selection alone.
    store.addRule(u"frmQuests.txtSortQuest"_s, [](SettingsStore& s) {
        const QString search = s.text(u"frmQuests.txtSortQuest");
        // Clearing the search box keeps the row that was found before.
        if (search.isEmpty())
            return;
        const QStringView picker = u"frmQuests.list_acceptableQuests";
        const int hit = lastRowContaining(s.list(picker).rows(), search);
        if (hit < 0)
            return;
        // Every row is written, not just the hit, because the earlier selection has to be taken
        // off as well. If rows 2 and 5 of eight match, hit is 5: row 5 becomes selected and rows 0
        // to 4, 6 and 7 become unselected.
        for (int i = 0; i < s.rowCount(picker); ++i)
            s.setRowSelected(picker, i, i == hit);
    });

    store.addRule(u"frmAssembly.cbo_categorys"_s, [](SettingsStore& s) {
        ListModel items;
        items.setRows(craftItems(s.text(u"frmAssembly.cbo_categorys")));
        s.setList(u"frmAssembly.ListAvaliableItems", items);
    });
}

} // namespace

// Meant to run once per registry: a second call would append the windows and the rules again,
// since nothing here looks for earlier entries.
void addExtraForms(FormRegistry& registry)
{
    // A new window takes a table function above and an entry in this chain; without the entry it
    // never reaches the registry.
    registry.forms << miscellaneous() << palladiumSeller() << dispatch() << groupCategory()
                   << guardian() << hitac() << mimesisMap() << behemoth() << cubikon() << quests()
                   << assembly() << labyrinth();
    registry.rules << installExtraRules;
}

} // namespace velto

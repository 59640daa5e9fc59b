#include "forms.h"
#include "general_npccatalogue.h"
#include "general_percent.h"
#include "general_rows.h"
#include "general_values.h"
#include "settings/settingsstore.h"
#include "text/lists.h"

namespace velto {

using namespace def;

namespace {

// Gives a bar container its starting width as text. It goes through barWidthFor, the same
// conversion the bar rules use, so the width at the start and the width after an edit follow one
// formula.
QString initialBarWidth(const char* label)
{
    // A label that yields no width becomes "0" here, because a field needs some starting text. The
    // bar rules treat the same case differently and leave the old width alone.
    return QString::number(barWidthFor(QString::fromLatin1(label)).value_or(0));
}

// These fields are joined into the form without onPage, so they are not tied to one page. Eight of
// them are named again in the section table of settingsForm, each as the partner of a page;
// renaming one of those here means renaming it there.
QList<FieldDef> menuButtons()
{
    return {
        label("btn_general", "General"),
        label("btn_repariHP", "Ship"),
        label("btn_grid", "Zones"),
        label("btn_WorkMaps", "Tasks"),
        label("btn_keys", "Custom events"),
        label("btn_Miscellaneous", "Performance"),
        label("btn_Collector", "Collect"),
        label("btn_npc", "NPC"),
        label("btn_Galaxy", "GG"),
        label("btn_GroupSystem", "Group"),
        label("btn_pet", "PET"),
        // The module buttons of the hidden panel.
        label("btn_FrozenLabyrinth", "Frozen Labyrinth"),
        label("btn_assembly", "Assembly"),
        label("btn_quests", "Quest mode"),
        label("btn_behemoth", "Behemoth Killer"),
        label("btn_guardian", "Guardian"),
        label("btn_autolock", "Autolock"),
        label("btn_escortMap", "Escort Map"),
        label("btn_dispatch", "Dispatch"),
        label("btn_cubikonModule", "Cubikon mode"),
    };
}

QList<FieldDef> generalSection()
{
    return {
        combo("ComboTaskPriority", "", {"COLLECT", "NPC"}),
        label("LabelTPrio", "Task priority:"),
        combo("CboMainMap", "x-1", supportedMapNames()),
        words(combo("ComboReviveMode", "Portal", {"Base", "Portal", "Spot"})),
        label("LabelReviveShip", "Revive At:"),
        text("TextWaitDead", "0"),
        label("LabelSecBef", "Revive Delay:"),
        text("TextReviveLimit", "0"),
        label("LabelMaxDead", "Revive limit:"),
        check("CheckUseJumpCPU", "Use Jump CPU to travel between maps"),
        check("CheckReloadGame", "Reload game every x minutes:"),
        text("TextReloadGameMins", "120"),
        check("checkReloadGameRAM", "Reload when RAM is higher than:"),
        text("TXT_GAME_RAM_LIMIT", "600"),
        words(combo("ComboLoginPortal", "Standard", {"Standard", "Turkey"})),
        label("LabelLoginPortal", "Login portal:"),
        combo("ComboLoginPortalLang", "en", {"en", "de", "tr", "it", "fr"}, "Portal lang:"),
        check("CheckMinHpKillNpc", "Min HP% to hunt npc:"),
        // Each bar: its value is the label's caption; the container's value is the
        // width of the image inside it, in twips.
        percent("ImageHpKillNpc", "LabelPercentHpNpc", "30"),
        value("HPMinKillNpc", initialBarWidth("30")),
        check("CheckEscape", "Repair when HP% :"),
        percent("ImageHp", "LabelPercentHp", "30"),
        value("HpLimitContainer", initialBarWidth("30")),
        percent("ImageHpUntil", "LabelPercentUntilHp", "30"),
        value("HpUntilContainer", initialBarWidth("30")),
        label("LabelRepairUntilCaption", "Repair until HP:"),
        check("CheckFleeEnemyCloser", "Flee on enemy in sight"),
        check("CheckCancelFleeingOutOfSight", "Stop fleeing when out of sight"),
        check("CheckFleeWhenAttacked", "Flee when attacked"),
    };
}

// Fields of the page "fShip". The first label has the same name as the page itself, so a search
// for "fShip" finds both a control and a page key.
QList<FieldDef> shipSection()
{
    // Fetched once and shared by the five formation boxes below, so they offer the same choices in
    // the same order. Each of them starts at "Standard", which has to stay spelled as
    // formationNames() spells it if the start value is to match an item.
    const QStringList formations = formationNames();
    return {
        label("fShip", "Ship Confi Settings"),
        text("txtAttackConf", "1"),
        label("LabelAttackConf", "Attack conf"),
        combo("ComboFormation_Attack", "Standard", formations),
        label("LabelFormation1", "Formation:"),
        text("txtRepairConf", "1"),
        label("LabelRepConf", "Repair conf"),
        combo("ComboFormation_Repair", "Standard", formations),
        label("LabelFormation2", "Formation:"),
        text("txtCollectConf", "1"),
        label("LabelFlyingConf", "Flying conf"),
        combo("ComboFormation_Flying", "Standard", formations),
        label("LabelFormation3", "Formation:"),
        combo("ComboFormation_GGReward", "Standard", formations),
        label("LabelRewardFormation", "Reward formation:"),
        combo("ComboFormation_GGCorners", "Standard", formations),
        label("LabelCornersFormation", "Corners formation:"),
        check("CheckSendResourcesFromSkylab", "Send"),
        text("txtResourceAmmount", "3000"),
        combo("ComboResourceToSend", "", {"PROMERIUM", "SEPROM"}),
        check("CheckInstantSend", "Instant Send"),
        text("txtMinsTrasferTime", "45"),
        label("LabelEvery1", "Every:"),
    };
}

// Fields of the page "fCollection". The list items are literal texts: "Palladium " ends in a space
// and "Battlepass  Box" has two in the middle. Code that compares an item exactly must use the
// same spacing, and changing a text here changes what such a comparison sees.
QList<FieldDef> collectionSection()
{
    return {
        checkList("list_Box_collect",
                  {"Bonus Box", "Agatus Box", "Gift Box", "Pumpkin Box", "Cargo Box", "Demon Box",
                   "Curcubitor Box", "Flower Box", "Birthday Box", "Battlepass  Box",
                   "Styxus/Agatus Box", "Mimesis Box", "Alient egg Box", "Sun Box", "GoP Box",
                   "Hitac Box", "Luminium Box", "Labyrinth Box"}),
        checkList("list_Booty_collect",
                  {"Green Booty", "Gold Booty", "Red Booty", "Blue Booty", "Obsidian Booty",
                   "Masque Booty", "Prometheus Booty", "Silver Booty", "Astral Booty",
                   "Empyrian Booty", "Prosperous Booty"}),
        checkList("list_Resources_collect",
                  {"Palladium ", "Mocosum", "Scrap", "Plasmide", "Prismatium", "Chromin", "Aurus",
                   "Hybrid Alloy", "Bifenon"}),
        check("CheckCollectWhileShooting", "Collect while shooting Radius:"),
        text("txtCollectWhileShootingRadius", "0"),
        text("txtMaxBotty", "500"),
        label("LabelBootyLimitTitle", "Booty collection Limit:"),
        label("LabelPalladiumSellerTitle", "Palladium seller settings"),
    };
}

// Fields of the page "fGG": the fixed controls first, then one check box per gate. The box names
// come from gateCodes() and the captions from a local list, so the two are matched by position
// only.
QList<FieldDef> gateSection()
{
    QList<FieldDef> fields{
        check("CheckEnableGG", "Activate GG mode"),
        check("CheckRewardConf", "Get reward with conf:"),
        text("txtGGRewardConf", "1"),
        check("CheckBuyLivesGG", "Purchase lifes"),
        check("CheckLogout_NoGates", "Log out when no gates left"),
        // The window shows the war tool's spinner switch under this name; the
        // translations set its caption here.
        label("CheckBuildGates", "Use GG Spinner"),
        label("LabelGGTitle", "Normal Gates"),
        label("LabelSpecialGatesTitle", "Special Gates"),
    };
    // Entry i is the caption for gateCodes()[i], so a gate added to, removed from or moved within
    // that table needs the same change here. The list holds 13 captions, index 0 being "A/B/G" and
    // index 12 "Quarantine Zone".
    const QStringList captions{"A/B/G",
                               "Zeta",
                               "Epsilon",
                               "Delta",
                               "Lambda",
                               "Kappa",
                               "Kronos",
                               "Hades",
                               "LoW",
                               "Eternal BlackLight",
                               "GoP",
                               "Vortex of terror",
                               "Quarantine Zone"};
    // The bound is the size of gateCodes(), not of the captions: a gate without a caption would
    // index past the end of the list. The order matters after the loop too, since the statement
    // below it rewraps whichever field is last. The Quarantine Zone must stay the final gate, and
    // new fields belong before the loop.
    for (int i = 0; i < gateCodes().size(); ++i)
        fields << check(gateCodes()[i].box, captions[i]);
    // The window hides the Quarantine Zone's box: its value is kept, never shown.
    fields.last() = unseen(fields.last());
    return fields;
}

QList<FieldDef> petSection()
{
    return {
        check("CheckPETUsage", "Enable PET"),
        words(combo("ComboPETGear", "",
                    {"Auto-looter", "Resource collector", "Aggresor mode", "Passive mode",
                     "Kamikaze", "Locator"})),
        text("TxtCheckPETEvery", "35"),
        label("LabelCheckPETEveryTitle", "Check PET every"),
        label("LabelSeconds1", "seconds"),
        text("txtKamiDelay", "35", "Kamikaze delay"),
        label("LabelSeconds2", "seconds"),
        // "1" enabled / visible; they follow the gear.
        value("FrameKamikazeOptions", "0"),
        value("FramePETLocator", "0"),
        combo("ComboLocatorNpc", "", petLocatorNpcs()),
        check("CheckLocatorNpcPriority", "Make priority"),
        check("CheckBuyPETFuel", "Buy PET Fuel"),
        text("txt_PETFuel", "0"),
        check("CheckPETReviveLimit", "Deaths limit"),
        text("TextPETReviveLimit", "20"),
        check("checkRepHP_PET", "Repair PET hitpoints"),
        check("CheckUsePet_ComboHP", "Use Combo Ship Repair Gear"),
        check("CheckNoPETTraveling", "Deactivate PET while traveling"),
    };
}

// Fields of the page "fGroup". The leader box has a rule that switches off both boxes for
// accepting invitations, so these three names are used outside this table as well. The combos and
// lists start with no items, because their content is not fixed text.
QList<FieldDef> groupSection()
{
    return {
        check("CheckGroupEnable", "Enable group system"),
        check("CheckGroupImLeader", "Leader mode"),
        check("CheckGroupAcceptInvites", "Accept Invites of:"),
        combo("cboGroupLeaderName", "", {}),
        check("CheckAcceptRandomInvites", "Accept invites from everyone"),
        check("CheckInviteRandomPlayers", "Invite nearby players "),
        check("checkKeepGroupOpen", "Keep invitations open"),
        list("ListSavedMembers", {}, "Saved players"),
        list("ListPlayersToInvite", {}, "Players to invite"),
        combo("cboCategories", "", {}),
        label("LabelCategoryTitle", "Categories:"),
    };
}

// Fields of the page "fWorkMap". The map box offers "PROFILE MAP" ahead of the supported maps and
// starts on it. The word is wrapped in a QStringList so that the plus joins two lists, and it must
// equal the starting value for the box to open on a listed item.
QList<FieldDef> taskSection()
{
    return {
        check("CheckTaskMode", "Enable task system"),
        combo("ComboProfileList2", "", {}),
        label("LabelProfileTitle", "Profile:"),
        text("txtMinsPertask", "120", "Minutes:"),
        combo("ComboMap_Task", "PROFILE MAP", QStringList{"PROFILE MAP"} + supportedMapNames()),
        label("LabelmapTask", "Map:"),
        list("ListMaps_loop"),
    };
}

QList<FieldDef> keySection()
{
    return {
        list("ListTimedKeys", {}, "Timed Keys:"),
        words(
            combo("ComboEventType", "", {"Press", "Logout", "Shootback on attacks", "Switch map"})),
        label("LabelActionTitle", "Action:"),
        words(combo("ComboCondition1", "", {})),
        label("LabelConditionTitle", "Condition:"),
        withTip(list("ListEvents", {}, "Custom Events:"), "Press ENTER to add event"),
        label("LabelAddEventHint", "Press ENTER to add event"),
        label("cmd_shootbackSettings", "Shootback settings"),
    };
}

QList<FieldDef> profileBox()
{
    return {
        combo("ComboProfileList", "", {}),
        label("LabelSProfile", "Profile:"),
        label("LabelProfileEventLog", ""),
        // "*" while the selected profile has changes its file lacks.
        withTip(label("LabelProfileChanged", ""),
                "Changed since the profile was last loaded or saved"),
        withTip(label("cmd_profileHistory", "History..."),
                "Earlier saves of the profile, and deleted profiles, to restore"),
        withTip(label("cmd_importProfile", "Import..."), "Adds a profile file from another place"),
        withTip(label("cmd_exportProfile", "Export..."),
                "Writes the profile's file to another place"),
    };
}

FormDef settingsForm()
{
    FormDef form{"frmSettings", "Settings", {}, {}};
    for (const auto& part :
         {menuButtons(), onPage("fGeneral", generalSection()), onPage("fShip", shipSection()),
          onPage("fCollection", collectionSection()), onPage("fGG", gateSection()),
          onPage("fPET", petSection()), onPage("fGroup", groupSection()),
          onPage("fWorkMap", taskSection()), onPage("fKeys", keySection()), profileBox()})
        form.fields += part;
    form.sections = {
        {"fGeneral", "btn_general"},  {"fShip", "btn_repariHP"}, {"fCollection", "btn_Collector"},
        {"fGG", "btn_Galaxy"},        {"fPET", "btn_pet"},       {"fGroup", "btn_GroupSystem"},
        {"fWorkMap", "btn_WorkMaps"}, {"fKeys", "btn_keys"}};
    return form;
}

FormDef npcForm()
{
    const QStringList formations = formationNames();
    FormDef form{"frmSettings_Npc",
                 "NPC Settings",
                 {
                     combo("ComboNpcByMap", "All", npcMapChoices()),
                     label("LabelSortNpcByMap", "Map:"),
                     combo("Combo_npc_name", "", {}, "Npc"),
                     list("list_npc_details"),
                     check("Check_NPCKiller", "Activate Task"),
                     label("LabelGeneralTab", "General"),
                     label("LabelAmmoTab", "Ammo"),
                     label("LabelFormationsTab", "Formations"),
                     label("LabelAttackTab", "Attack"),
                     label("Label_events", ""),
                     // General
                     text("txtDistance", "600"),
                     label("LabelDistance", "Distance:"),
                     label("labelPrioritySelect", "1"),
                     label("LabelPriority", "Priority:", "Click to select"),
                     check("checkCircles", "Circles"),
                     check("checkAgressiveMode", "Agressive Mode"),
                     label("Label_AgressiveConf", "1"),
                     label("LabelAggresiveConf", "Agressive Conf:"),
                     check("checkDragPortal", "Drag to Portal"),
                     check("checkShoottilldeath", "Shoot till npc is death"),
                     check("CheckCollectCargoNpc", "Collect its cargo box"),
                     check("CheckEnergyLeech", "Energy Leech only"),
                     check("checkKilloutsideGrid", "Kill outside grid"),
                     // Ammo
                     combo("ComboAmmo", "", ammoNames()),
                     label("LabelAmmo", "Type:"),
                     check("CheckSab", "SAB when shield:"),
                     percent("NpcSabControl", "LabelSabValue", "45%"),
                     check("checkRSB", "RSB"),
                     text("txtDefensiveAbilityKey", "-1"),
                     label("LabelDefensiveAbility", "Defensive ability key:"),
                     // Formations
                     combo("ComboAttackingFormation", "", formations),
                     label("labelAttackingFormation", "Attacking"),
                     combo("ComboAgressiveFormation", "", formations),
                     label("LabelAggresiveFormation", "Aggresive"),
                     // Attack
                     option("option_AF_Normal", "Normal", "AttackFlags"),
                     option("option_AF_onlyIfTaken", "Attack only if taken", "AttackFlags"),
                     option("option_AF_IgnoreAttackers", "Ignore attackers", "AttackFlags"),
                     option("option_AF_NpcAttacksFirst", "When NPC attacks me", "AttackFlags"),
                     // Right-click menu
                     label("AmmoMunitionMenu", "Ammunition"),
                     label("Priority_Menu", "Set Priority"),
                     label("DisMenu", "Distance"),
                     label("SABTrue_option", "Enable"),
                     label("SABFalse_Option", "Disable"),
                     label("shd_condition_menu", "Condition"),
                     label("RSBTrue_option", "Enable"),
                     label("RSBFalse_option", "Disable"),
                     label("Circles_npc", "Circle npc"),
                     label("CirclesTrue_option", "Enable"),
                     label("CirclesFalseOption", "Disable"),
                     label("chase_npc_menu", "Aggresive mode"),
                     label("optionChaseTrue_Menu", "Enable"),
                     label("optionChaseFalse_Menu", "Disable"),
                     label("aggresiveConf_menu", "Aggresive Conf"),
                     label("drone_formationsMenu", "Formations"),
                     label("normal_formationNpcMenu", "Killing Formation"),
                     label("AggresiveFormationSet", "Aggresive Formation"),
                     label("drag_npc_portal", "Drag to portal"),
                     label("dragNpcTrue_option", "Enable"),
                     label("dragNpcFalse_option", "Disable"),
                     label("energy_leech_only_menu", "Energy leech only"),
                     label("energyleechTrue_option", "Enable"),
                     label("energyleechFalse_option", "Disable"),
                     label("attack_flagsMenu", "Attack flags"),
                     label("npc_menu_flag_normal", "Normal"),
                     label("npc_menu_flag_ignoreAttackers", "Ignore attackers"),
                     label("npc_menu_flag_onlyiftaken", "Attack only if taken"),
                     label("npc_menu_flag_shotback", "When npc attacks me"),
                     label("targetOutsideGrid_Menu", "Target outside grid"),
                     label("Enabled_targetOutsideGrid", "Enabled"),
                     label("disabled_targetOutsideGrid", "Disabled"),
                     label("shootUntilNpcIsDeath_menu", "Shoot till npc is death"),
                     label("SelectAll_Items", "Select all npc"),
                     label("SAB_menu", "SAB"),
                     label("RSB_menu", "RSB-75"),
                     label("aggresiveConf0_option", "0 (Normal)"),
                     label("aggresiveConf1_option", "1"),
                     label("aggresiveConf2_option", "2"),
                     label("cargoBox_menu", "Collect Cargo box"),
                     label("cargoBoxTrue_option", "Enabled"),
                     label("cargoBoxFalse_option", "Disabled"),
                     // Priority menu
                     label("NoReallyImportant_PriorityMenu", "Not important"),
                     label("Important_PriorityMenu", "Important"),
                     label("ReallyImportant_PriorityMenu", "Really important"),
                     label("MostImportant_PriorityMenu", "Most important"),
                     label("CustomPriorityCheck_Menu", "Custom"),
                 },
                 {}};
    // The tab each control sits on, from the first control of each tab on (the
    // menus after them are on none).
    const std::pair<const char*, const char*> tabs[] = {
        {"txtDistance", "frameDetails1"},
        {"ComboAmmo", "frameDetails2"},
        {"ComboAttackingFormation", "frameDetails3"},
        {"option_AF_Normal", "frameDetails4"},
        {"AmmoMunitionMenu", ""}};
    QString page;
    for (FieldDef& f : form.fields) {
        for (const auto& [first, tab] : tabs)
            if (f.control == QLatin1String(first))
                page = QLatin1String(tab);
        f.section = page;
    }
    form.sections = {{"frameDetails1", "LabelGeneralTab"},
                     {"frameDetails2", "LabelAmmoTab"},
                     {"frameDetails3", "LabelFormationsTab"},
                     {"frameDetails4", "LabelAttackTab"}};
    return form;
}

// The key hints both picker windows end with, kept in one place so that their names and wording
// stay the same.
QList<FieldDef> pickerHints()
{
    return {label("LabelConfirmHint", "Press <Enter> to confirm"),
            label("LabelCancelHint", "Press <Escape> to cancel")};
}

// A one-choice window: the ammo box, then the shared hints. The single field is wrapped in a QList
// so that the plus joins two lists.
FormDef ammoPicker()
{
    return {"frmSetAmmo", "Select Ammo",
            QList<FieldDef>{combo("cbo_ammoName", "x-1", ammoNames())} + pickerHints()};
}

// Built like the ammo picker, but filled from formationNames(), the source the settings and NPC
// windows use, so a picked name is also one of their choices.
FormDef formationPicker()
{
    return {"frmSetFormation", "Select formation",
            QList<FieldDef>{combo("cbo_setFormationName", "Standard", formationNames())} +
                pickerHints()};
}

// Besides its visible controls, this window carries two plain values that hold its context: which
// kind of event is being built and which form asked for it. Both have starting values, so whoever
// opens it for another form or the other mode must set them first.
FormDef targetDialog()
{
    return {"frmSetTargetCustomEvents",
            "Select target",
            {
                list("ListNPCs", targetNpcNames()),
                text("txtSortNpc", "", "Search NPC:"),
                label("LabelAddManuallyHint",
                      "If the npc your looking for is not in the list you can add it manually"),
                label("LabelDoubleClickHint", "Double click in the NPC to confirm"),
                // "ATTACKING TO" or "ATTACKING ME", set by the event builder.
                def::value(QStringLiteral("mode"), QStringLiteral("ATTACKING TO")),
                // The form whose events list gets the row ("frmSettings" or
                // "frmWarToolSettings").
                def::value(QStringLiteral("opener"), QStringLiteral("frmSettings")),
            }};
}

void installGeneralRules(SettingsStore& s)
{
    // A leader does not take invitations.
    s.addRule("frmSettings.CheckGroupImLeader", [](SettingsStore& st) {
        if (st.state(u"frmSettings.CheckGroupImLeader") != 1)
            return;
        st.setOn(u"frmSettings.CheckGroupAcceptInvites", false);
        st.setOn(u"frmSettings.CheckAcceptRandomInvites", false);
    });

    // The profile writes the NPC killer flag from this value, not from the box.
    s.addRule("frmSettings_Npc.Check_NPCKiller", [](SettingsStore& st) {
        st.setText(u"values.npcKillerEnabled", st.isOn(u"frmSettings_Npc.Check_NPCKiller")
                                                   ? QStringLiteral("1")
                                                   : QStringLiteral("0"));
    });

    // Picking an action offers its conditions.
    for (const bool warTool : {false, true}) {
        const QString form =
            warTool ? QStringLiteral("frmWarToolSettings.") : QStringLiteral("frmSettings.");
        s.addRule(form + QStringLiteral("ComboEventType"), [form, warTool](SettingsStore& st) {
            st.setItems(form + QStringLiteral("ComboCondition1"),
                        eventConditions(st.text(form + QStringLiteral("ComboEventType")), warTool));
        });
    }

    // A map or category choice offers its NPC names.
    for (const char* form : {"frmSettings_Npc", "frmWarToolSettings"}) {
        const QString prefix = QLatin1String(form) + u'.';
        s.addRule(prefix + QStringLiteral("ComboNpcByMap"), [prefix](SettingsStore& st) {
            st.setItems(prefix + QStringLiteral("Combo_npc_name"),
                        npcNamesForChoice(st.text(prefix + QStringLiteral("ComboNpcByMap"))));
            st.setText(prefix + QStringLiteral("Combo_npc_name"), QString());
        });
    }

    s.addRule("frmSettings.ComboPETGear", [](SettingsStore& st) {
        const QString gear = st.text(u"frmSettings.ComboPETGear");
        st.setText(u"frmSettings.FrameKamikazeOptions",
                   gear == u"Kamikaze" ? QStringLiteral("1") : QStringLiteral("0"));
        st.setText(u"frmSettings.FramePETLocator",
                   gear == u"Locator" ? QStringLiteral("1") : QStringLiteral("0"));
    });

    // A stored percentage places its bar's image; a value that is no number
    // leaves the image where it was.
    const std::pair<const char*, const char*> bars[] = {
        {"frmSettings.ImageHpKillNpc", "frmSettings.HPMinKillNpc"},
        {"frmSettings.ImageHp", "frmSettings.HpLimitContainer"},
        {"frmSettings.ImageHpUntil", "frmSettings.HpUntilContainer"},
    };
    for (const auto& [bar, container] : bars) {
        const QString barField = QLatin1String(bar);
        const QString widthField = QLatin1String(container);
        s.addRule(barField, [barField, widthField](SettingsStore& st) {
            if (const auto width = barWidthFor(st.text(barField)))
                st.setText(widthField, QString::number(*width));
        });
    }
}

} // namespace

// The one entry point; everything above has internal linkage. Each call builds and appends the
// forms again, so calling it twice on one registry would enter each form and the installer twice.
void addGeneralForms(FormRegistry& registry)
{
    registry.forms << settingsForm() << npcForm() << ammoPicker() << formationPicker()
                   << targetDialog();
    // Stores the function itself without calling it. The rules name fields of the forms, so the
    // installer is kept beside them until a store exists.
    registry.rules << installGeneralRules;
}

} // namespace velto

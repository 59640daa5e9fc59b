/*
 * Pins down the built-in contents and the behaviour of the gate, spinner, war tool and shoot-back
 * settings forms, using an in-memory SettingsStore built from allForms() and no window. One group
 * of tests compares default values, captions and preset list rows with literal text, so a change
 * to a form definition must be matched here. A second group turns options on and checks which
 * others the store switches with them. The rest covers the bracketed row text, such as
 * [npc:Saimon] [Ammo:x-2], through its build, read and edit functions, and the distance question
 * through a FakePrompter. Each test that needs a store creates its own, so no setting carries over
 * from one test or data row to the next.
 */
#include "settings/forms/gates_forms.h"
#include "settings/forms/gates_rows.h"
#include "settings/settingsstore.h"
#include "support/fakes.h"
#include "text/lists.h"

#include <QTest>

using namespace velto;
using velto::test::FakePrompter;
using namespace Qt::Literals::StringLiterals;

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot whose name ends in _data only fills the table for the slot of the same name without the
// suffix, which then runs once per table row. Renaming one of a pair without the other cuts the
// test off from its data.
class TestGateForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initialValues_data();
    void initialValues();
    void captions_data();
    void captions();
    void presetRows_data();
    void presetRows();
    void boosterPresetKeepsEmptyRows();
    void profileFieldsExist();
    void everyGateWindowHasItsList();

    void fastLockingChecksAutoAttack();
    void exclusiveOptions_data();
    void exclusiveOptions();

    void gateRowRoundTrip_data();
    void gateRowRoundTrip();
    void boosterAndLockRowsRoundTrip();
    void setGateField_data();
    void setGateField();
    void setGateFieldOnSelectedRows();
    void boosterPriority_data();
    void boosterPriority();
    void lockListRefusesShortAndRepeatedNames();

    void distanceRules_data();
    void distanceRules();
    void eternalLabelsShowLastSelectedRow();
    void mouseMenuItemsGiveButtonKeys();
};

// Values are compared as text whatever the control is, so a check box or option appears as "0" or
// "1" and an unset combo box as an empty string.
void TestGateForms::initialValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // Plain char pointers fit here because newRow() takes its tag as const char*, while the same
    // text is converted to QString for the column. fromLatin1 means that entries have to stay
    // within Latin-1.
    const QList<std::pair<const char*, const char*>> rows = {
        {"frmGG_HadesSettings.txtHadesEndGateConfig", "1"},
        {"frmGG_LoW_Settings.txt_HeroHPLimit_Falcon", "30"},
        {"frmGG_LoW_Settings.cbo_CenturyFormation", ""},
        {"frmGG_LoW_Settings.CheckLoW_allMembersInside", "0"},
        {"frmGG_GoP_Settings.optionGOPNormal", "0"},
        {"frmGG_GoP_Settings.optionGOPEasy", "0"},
        {"frmGG_EternalBL_Settings.txtEternalSuicideWave", "105"},
        {"frmGG_EternalBL_Settings.txtStopChaseAggressively", "105"},
        {"frmGG_EternalBL_Settings.TxtRewardCfgStrokeLight", "1"},
        {"frmGG_EternalBL_Settings.txt_EternalISHCornersWave", "50"},
        {"frmGG_EternalBL_Settings.txt_corners_limit_hp", "50"},
        {"frmGG_EternalBL_Settings.TxtOriginalRocket", "0"},
        {"frmGG_EternalBL_Settings.txtMaxEternalCpus", "0"},
        {"frmGG_EternalBL_Settings.CheckUseCostumHPSettings", "0"},
        {"frmGGSpinner.ComboGGToSpin", "ABG"},
        {"frmGGSpinner.ComboBuildGatesSpinNumber", "1"},
        {"frmGGSpinner.ComboBuildGatesMultiplier", "X2"},
        {"frmGGSpinner.OptionSpinnerUseBoth", "0"},
        {"frmGGSpinner.OptionSpinnerUseExtraEnergy", "0"},
        {"frmGGSpinner.txt_spinner_UridiumLimit", "0"},
        {"frmGGSpinner.txt_SlowSpinModeDelay", "100"},
        {"frmWarToolSettings.autolock_GameClient", "1"},
        {"frmWarToolSettings.autolock_GameClientKaiser", "0"},
        {"frmWarToolSettings.autolock_GameClientMaxthon", "0"},
        {"frmWarToolSettings.CheckAIMTarget", "1"},
        {"frmWarToolSettings.CheckNoAIMTarget", "0"},
        {"frmWarToolSettings.CheckWarToolAutoAttack", "0"},
        {"frmWarToolSettings.OptionAT_Ships", "1"},
        {"frmWarToolSettings.OptionAT_Npc", "0"},
        {"frmWarToolSettings.txtAL_Players", "F1"},
        {"frmWarToolSettings.txtAL_NPC", "F2"},
        {"frmWarToolSettings.txtAL_PET", "F2"},
        {"frmWarToolSettings.ComboRSBType", "RSB-75"},
        {"frmWarToolSettings.ComboPrimaryAmmo", ""},
        {"frmWarToolSettings.Txt_targetPrioName", ""},
        {"frmWarToolSettings.cboFormationsGG", ""},
        {"frmWarToolSettings.ComboCondition1", "Press ENTER to add event"},
        {"frm_shootbackSettings.txt_RocketKey", "-"},
        {"frm_shootbackSettings.ComboAmmo", ""},
        {"frm_shootbackSettings.ComboFormation", ""},
        {"frm_shootbackSettings.CheckUseExtras", "0"},
    };
    // The field name doubles as the row's tag, so a failure names the control at once and a single
    // control can be run alone by giving its tag on the command line.
    for (const auto& [field, value] : rows)
        QTest::newRow(field) << QString::fromLatin1(field) << QString::fromLatin1(value);
}

void TestGateForms::initialValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    SettingsStore store(allForms());
    // Existence is checked first, with the name as message, so a renamed or dropped control is
    // reported as missing and not as a wrong value.
    QVERIFY2(store.has(field), qPrintable(field));
    QCOMPARE(store.text(field), value);
}

// Caption and tip are both compared for each row. A null QString compares equal to an empty one,
// so QString() here states that the control has no such text.
void TestGateForms::captions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    // The space after the name belongs to the expected caption; trimming captions when forms are
    // built would break this row.
    QTest::newRow("client with its trailing space")
        << u"frmWarToolSettings.autolock_GameClientMaxthon"_s << u"Maxthon "_s << QString();
    // The definition holds both ampersands. Qt button text shows a doubled one as a single literal
    // &, whereas a lone one would mark a keyboard shortcut.
    QTest::newRow("doubled ampersand")
        << u"frm_shootbackSettings.CheckUseExtras"_s << u"EMP && ISH"_s << QString();
    QTest::newRow("translated lock label")
        << u"frmWarToolSettings.LabelEnemysPETTitle"_s << u"Enemy's PET:"_s << QString();
    QTest::newRow("mouse image") << u"frmWarToolSettings.lockNpc_sideMouse"_s << QString()
                                 << u"Mouse Key"_s;
    QTest::newRow("falcon limit") << u"frmGG_LoW_Settings.txt_HeroHPLimit_Falcon"_s
                                  << u"HP Limit killing falcon"_s
                                  << u"Hero HP Limit shooting Century Falcon"_s;
    QTest::newRow("corner limits")
        << u"frmGG_EternalBL_Settings.CheckUseCostumHPSettings"_s << u"Corner HP% Limits: *"_s
        << u"HP limit when your ship is killing npc in corners - "
           u"Suggested value: 60%-75%"_s;
    QTest::newRow("gate title") << u"frmGG_Z_Settings.LabelTitle"_s << u"Zeta gate npc settings:"_s
                                << QString();
    QTest::newRow("boosters") << u"frmGG_EternalBL_Settings.ListEternalBoosters"_s << u"+Boosters"_s
                              << QString();
}

void TestGateForms::captions()
{
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    SettingsStore store(allForms());
    const FieldDef* def = store.def(field);
    // A failed QVERIFY2 returns from the test, so the null pointer given for an unknown field is
    // never dereferenced below.
    QVERIFY2(def, qPrintable(field));
    QCOMPARE(def->caption, caption);
    QCOMPARE(def->tip, tip);
}

// Count is the length of the whole list and index the zero-based position of the one row compared.
// Where index is count - 1, as for Epsilon with 7 and 6, the row also shows that the list ends as
// expected. Inserting a preset row therefore means changing the count and perhaps the index.
void TestGateForms::presetRows_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("row");
    // ABG rows carry a closing Kamikaze field that the other presets listed here do not have.
    QTest::newRow("ABG") << u"frmGG_ABG_Settings"_s << 10 << 0
                         << u"[npc:Streuner] [Ammo:x-1] [Distance:450] [RSB:0] "
                            u"[Formation:Standard] [Kamikaze:0]"_s;
    QTest::newRow("Delta ammo") << u"frmGG_Delta_Settings"_s << 19 << 10
                                << u"[npc:Sibelon] [Ammo:x-1] [Distance:600] [RSB:0] "
                                   u"[Formation:Standard]"_s;
    QTest::newRow("Delta second Protegit") << u"frmGG_Delta_Settings"_s << 19 << 16
                                           << u"[npc:Protegit] [Ammo:x-4] [Distance:600] "
                                              u"[RSB:0] [Formation:Standard]"_s;
    QTest::newRow("Epsilon") << u"frmGG_Epsilon_Settings"_s << 7 << 6
                             << u"[npc:Convict] [Ammo:x-2] [Distance:600] [RSB:0] "
                                u"[Formation:Standard]"_s;
    QTest::newRow("Zeta") << u"frmGG_Z_Settings"_s << 19 << 18
                          << u"[npc:Devourer] [Ammo:x-1] [Distance:600] [RSB:1] "
                             u"[Formation:Standard]"_s;
    QTest::newRow("Kappa") << u"frmGG_Kappa_Settings"_s << 28 << 0
                           << u"[npc:Streuner] [Ammo:x-1] [Distance:450] [RSB:0] "
                              u"[Formation:Standard]"_s;
    QTest::newRow("Lambda") << u"frmGG_Lambda_Settings"_s << 11 << 8
                            << u"[npc:Boss Lordakia] [Ammo:x-2] [Distance:600] [RSB:0] "
                               u"[Formation:Standard]"_s;
    QTest::newRow("Kronos") << u"frmGG_Kronos_Settings"_s << 28 << 27
                            << u"[npc:Evil Me] [Ammo:x-2] [Distance:600] [RSB:0] "
                               u"[Formation:Standard]"_s;
    QTest::newRow("Hades") << u"frmGG_HadesSettings"_s << 13 << 3
                           << u"[npc:Emperor Sibelon] [Ammo:x-4] [Distance:350] [RSB:1] "
                              u"[Formation:Moth]"_s;
    // LoW rows are written without spaces between the fields and have neither Distance nor
    // Formation, so code that splits rows at "] [" would not cope with them.
    QTest::newRow("LoW") << u"frmGG_LoW_Settings"_s << 9 << 8 << u"[npc:Relay][Ammo:x-1][RSB:0]"_s;
    QTest::newRow("Eternal distance and RSB")
        << u"frmGG_EternalBL_Settings"_s << 34 << 3
        << u"[npc:Barracuda] [Ammo:x-4] [Distance:700] [RSB:0] [Formation:Moth]"_s;
    QTest::newRow("Eternal RSB only")
        << u"frmGG_EternalBL_Settings"_s << 34 << 29
        << u"[npc:UberLordakia] [Ammo:x-4] [Distance:600] [RSB:0] [Formation:Moth]"_s;
    QTest::newRow("GoP") << u"frmGG_GoP_Settings"_s << 29 << 27
                         << u"[npc:Turret] [Ammo:x-4] [Distance:450] [RSB:0] [Formation:Moth]"_s;
    QTest::newRow("ToT") << u"frmGG_ToT_Settings"_s << 29 << 28
                         << u"[npc:Ufonit] [Ammo:x-1] [Distance:600] [RSB:0] "
                            u"[Formation:Standard]"_s;
    QTest::newRow("QZ") << u"frmGG_QZ_Settings"_s << 4 << 3
                        << u"[npc:Viral Gygerthrall] [Ammo:x-4] [Distance:550] [RSB:0] "
                           u"[Formation:Standard]"_s;
}

void TestGateForms::presetRows()
{
    QFETCH(QString, form);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, row);
    SettingsStore store(allForms());
    // The explicit QString turns the joined name into a real string, whatever type the + yields
    // when QStringBuilder is in use.
    const ListModel& list = store.list(QString(form + u".list_npc_details"_s));
    // Comparing the size first also guards the next line: with a shorter list the test stops here
    // and does not ask for a row past the end.
    QCOMPARE(list.size(), count);
    QCOMPARE(list.row(index), row);
}

// The list is compared as one CRLF text because blank rows matter. Two line breaks in succession,
// after Rocket damage and after Hitpoints, stand for rows without text; dropping them would shift
// the positions of the boosters that follow.
void TestGateForms::boosterPresetKeepsEmptyRows()
{
    SettingsStore store(allForms());
    QCOMPARE(listToText(store.list(u"frmGG_EternalBL_Settings.ListEternalBoosters")),
             u"\r\n[Booster:General damage] [Priority:2]\r\n[Booster:Laser damage] [Priority:7]"
             u"\r\n[Booster:Rocket damage] [Priority:4]\r\n\r\n[Booster:Hit chance] [Priority:4]"
             u"\r\n[Booster:Shield] [Priority:3]\r\n[Booster:Hitpoints] [Priority:3]\r\n"
             u"\r\n[Booster:Speed] [Priority:6]\r\n[Booster:CoolDown] [Priority:7]\r\n"_s);
}

// Guards control names against renaming or removal. The names are spelled out here and not taken
// from the form definitions, since a list derived from those would change along with them and
// notice nothing.
void TestGateForms::profileFieldsExist()
{
    const QList<std::pair<QString, QStringList>> fields = {
        {u"frmWarToolSettings"_s,
         {u"autolock_GameClient"_s,
          u"autolock_GameClientKaiser"_s,
          u"autolock_GameClientVertex"_s,
          u"autolock_GameClientMaxthon"_s,
          u"CheckRsbChanger"_s,
          u"Check_LockOwnerOn_PETHPLINK"_s,
          u"ComboPrimaryAmmo"_s,
          u"ComboRSBType"_s,
          u"CheckNoAIMTarget"_s,
          u"CheckAIMTarget"_s,
          u"CheckWarToolAutoAttack"_s,
          u"Check_lockNpcInListOnly"_s,
          u"Check_FollowTarget"_s,
          u"Check_AutoTarget"_s,
          u"CheckTargetWindowDetails"_s,
          u"CheckRadarWindow"_s,
          u"cboFormationsGG"_s,
          u"CheckActivateGG"_s,
          u"CheckPass_ABG"_s,
          u"CheckPass_Delta"_s,
          u"CheckPass_Epsilon"_s,
          u"CheckPass_Z"_s,
          u"CheckPass_Kappa"_s,
          u"checkUsePETGG"_s,
          u"checkUseVeteranGG"_s,
          u"checkPrioritiseTarget"_s,
          u"Txt_targetPrioName"_s,
          u"CheckPlayerPriority"_s,
          u"txtPriorityPlayer_UID"_s,
          u"Check_warTool_AttackPNA"_s,
          u"OptionAT_Ships"_s,
          u"OptionAT_Npc"_s,
          u"CheckBerserker_1"_s,
          u"Check_slowDownTargetOnEMP"_s,
          u"checkRSBNpc"_s,
          u"Check_DisableRSB_Behemoth"_s,
          u"Check_DisableRSB_Invoke"_s,
          u"Check_warTool_AttackClanWars"_s,
          u"Check_warTool_AttackLeadertarget"_s,
          u"CheckIgnoreShips_PVPProtection"_s,
          u"Check_WarTool_AntiEMP"_s,
          u"CheckAntiCloak"_s,
          u"Check_WarTool_InfectTarget"_s,
          u"txtAL_Players"_s,
          u"txtAL_NPC"_s,
          u"txtAL_PET"_s,
          u"CheckBuildGates"_s,
          u"list_npc_details"_s,
          u"ListEvents"_s}},
        {u"frmGGSpinner"_s,
         {u"ComboBuildGatesSpinNumber"_s, u"ComboBuildGatesMultiplier"_s, u"OptionSpinnerUseBoth"_s,
          u"OptionSpinnerUseExtraEnergy"_s, u"CheckSpinner_StopWhenUridium"_s,
          u"txt_spinner_UridiumLimit"_s, u"CheckSlowSpinMode"_s, u"txt_SlowSpinModeDelay"_s,
          u"ComboGGToSpin"_s}},
        {u"frmGG_EternalBL_Settings"_s,
         {u"txtEternalSuicideWave"_s,      u"txtStopChaseAggressively"_s,
          u"CheckUsePETLink_corners"_s,    u"CheckVeteranEternalGate"_s,
          u"TxtRewardCfgStrokeLight"_s,    u"CheckUseCostumHPSettings"_s,
          u"CheckFleeIfHighPing"_s,        u"CheckHPLinkAfterAbility"_s,
          u"Check_EternalISHCorners"_s,    u"Check_EternalEneryLeech"_s,
          u"txt_EternalEnergyLeechWave"_s, u"txtHPLinkWave"_s,
          u"txt_EternalISHCornersWave"_s,  u"txt_corners_limit_hp"_s,
          u"CheckSlowDownUBK"_s,           u"TxtOriginalRocket"_s,
          u"checkStopEternalCpus"_s,       u"txtMaxEternalCpus"_s,
          u"CheckBerserker_rvg_mode"_s,    u"txt_berserker_rvg_mode_wave"_s,
          u"CheckEternalOnlyIfOrcus"_s,    u"txtStrokeLightNumber"_s,
          u"list_npc_details"_s,           u"ListEternalBoosters"_s}},
        {u"frmGG_LoW_Settings"_s,
         {u"CheckLoW_allMembersInside"_s, u"Check_LoWInfection"_s, u"cbo_CenturyFormation"_s,
          u"CheckLoWRewardFormation"_s, u"txt_HeroHPLimit_Falcon"_s}},
        {u"frm_shootbackSettings"_s,
         {u"ComboAmmo"_s, u"ComboFormation"_s, u"txt_RocketKey"_s, u"CheckRSB"_s,
          u"CheckFollowTarget"_s, u"CheckStopWhenEnemyAway"_s, u"CheckUseExtras"_s,
          u"CheckUseRockets"_s}},
        {u"frmGG_HadesSettings"_s, {u"txtHadesEndGateConfig"_s}},
        {u"frmGG_GoP_Settings"_s, {u"CheckUseRCB140"_s, u"optionGOPNormal"_s, u"optionGOPEasy"_s}},
    };
    SettingsStore store(allForms());
    for (const auto& [form, controls] : fields) {
        for (const QString& control : controls) {
            // Store names have the pattern form.control, for example frmGGSpinner.ComboGGToSpin.
            const QString name = form + u'.' + control;
            QVERIFY2(store.has(name), qPrintable(name));
            // Being present is not enough: a label has a name in the store too, so the kind is
            // checked to make sure that the name still belongs to something other than a caption.
            // The has() check above must come first because def() is dereferenced here.
            QVERIFY2(store.def(name)->kind != FieldKind::Label, qPrintable(name));
        }
    }
}

// Walks the gate table itself, so a window added to gateWindows() is covered without touching this
// test. It must have a form with a caption, a list control named list_npc_details and a section of
// its own.
void TestGateForms::everyGateWindowHasItsList()
{
    SettingsStore store(allForms());
    QStringList sections;
    for (const GateWindow& gate : gateWindows()) {
        const QString list = gate.form + u".list_npc_details"_s;
        // The && keeps def() from being dereferenced when the list does not exist.
        QVERIFY2(store.has(list) && store.def(list)->kind == FieldKind::List, qPrintable(list));
        QVERIFY(!store.form(gate.form)->caption.isEmpty());
        // Sections seen so far are collected, and a window that repeats an earlier one fails with
        // that section as the message.
        QVERIFY2(!sections.contains(gate.section), qPrintable(gate.section));
        sections << gate.section;
    }
    // Two spot checks on properties that differ between windows: the rule applied to a typed
    // distance, and whether Escape closes the window.
    QCOMPARE(gateWindow(u"frmGG_Delta_Settings")->distance, DistanceRule::A);
    QVERIFY(!gateWindow(u"frmGG_QZ_Settings")->escapeCloses);
}

// Fast locking has a side effect beyond its option group: turning it on also turns auto attack on.
// The test reaches it in two ways, by setText() with "1" and by setOn(), because both must trigger
// it.
void TestGateForms::fastLockingChecksAutoAttack()
{
    SettingsStore store(allForms());
    const QString fast = u"frmWarToolSettings.CheckNoAIMTarget"_s;
    const QString normal = u"frmWarToolSettings.CheckAIMTarget"_s;
    const QString autoAttack = u"frmWarToolSettings.CheckWarToolAutoAttack"_s;

    store.setText(fast, u"1"_s); // as the loader sets it
    QVERIFY(store.isOn(autoAttack));
    QVERIFY(!store.isOn(normal));

    // Auto attack is cleared by hand before normal locking is chosen, so the next check shows that
    // normal locking does not switch it on. Going back to normal also makes the later setOn(fast)
    // a real change of choice.
    store.setOn(autoAttack, false);
    store.setOn(normal, true);
    QVERIFY(!store.isOn(autoAttack));
    store.setOn(fast, true);
    QVERIFY(store.isOn(autoAttack));
}

void TestGateForms::exclusiveOptions_data()
{
    // Selecting second clears first; untouched, of another set, keeps its choice.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("untouched");
    // This option starts as "1", which is what lets it serve as the untouched one: the test
    // expects it to be on although it never sets it. The client row needs an option outside its
    // own set and uses OptionAT_Ships, which also starts on.
    const QString client = u"frmWarToolSettings.autolock_GameClient"_s;
    QTest::newRow("client") << u"frmWarToolSettings.autolock_GameClientKaiser"_s
                            << u"frmWarToolSettings.autolock_GameClientMaxthon"_s
                            << u"frmWarToolSettings.OptionAT_Ships"_s;
    QTest::newRow("locking") << u"frmWarToolSettings.CheckAIMTarget"_s
                             << u"frmWarToolSettings.CheckNoAIMTarget"_s << client;
    QTest::newRow("auto target") << u"frmWarToolSettings.OptionAT_Ships"_s
                                 << u"frmWarToolSettings.OptionAT_Npc"_s << client;
    // Both options of this pair start as "0", so only the explicit selection of the first gives
    // the second something to clear.
    QTest::newRow("GoP") << u"frmGG_GoP_Settings.optionGOPNormal"_s
                         << u"frmGG_GoP_Settings.optionGOPEasy"_s << client;
    QTest::newRow("spinner") << u"frmGGSpinner.OptionSpinnerUseExtraEnergy"_s
                             << u"frmGGSpinner.OptionSpinnerUseBoth"_s << client;
}

void TestGateForms::exclusiveOptions()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, untouched);
    SettingsStore store(allForms());
    // Turning the first option on before the second matters: otherwise a pair that starts off
    // would pass the check that the first is off without any exclusion at work.
    store.setOn(first, true);
    store.setOn(second, true);
    QVERIFY(store.isOn(second));
    QVERIFY(!store.isOn(first));
    QVERIFY(store.isOn(untouched));
}

// The shape travels as an int, so the column needs no metatype for GateRowShape; the test casts it
// back. An empty entry in the field list stands for a field that the row text leaves out.
void TestGateForms::gateRowRoundTrip_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("fields"); // npc, ammo, distance, rsb, formation, kamikaze, chase
    QTest::addColumn<QString>("row");
    QTest::newRow("standard") << int(GateRowShape::Standard)
                              << QStringList{u"Streuner"_s, u"x-4"_s, u"450"_s, u"0"_s,
                                             u"Standard"_s, {},       {}}
                              << u"[npc:Streuner] [Ammo:x-4] [Distance:450] [RSB:0] "
                                 u"[Formation:Standard]"_s;
    QTest::newRow("ABG") << int(GateRowShape::Abg)
                         << QStringList{u"Saimon"_s,   u"x-1"_s, u"450"_s, u"0"_s,
                                        u"Standard"_s, u"1"_s,   {}}
                         << u"[npc:Saimon] [Ammo:x-1] [Distance:450] [RSB:0] "
                            u"[Formation:Standard] [Kamikaze:1]"_s;
    // Distance and formation are empty because the LoW shape has no place for them. Reading the
    // row back must give empty strings for them too, or the round trip fails.
    QTest::newRow("LoW") << int(GateRowShape::LoW)
                         << QStringList{u"Vagrant"_s, u"x-2"_s, {}, u"0"_s, {}, {}, {}}
                         << u"[npc:Vagrant][Ammo:x-2][RSB:0]"_s;
    // Chase is not tied to a shape of its own: the same Standard shape gains [AggressiveChase:1]
    // when the field is filled and omits the tag when it is empty, as in the first row.
    QTest::newRow("chase") << int(GateRowShape::Standard)
                           << QStringList{u"Icy"_s,  u"x-4"_s, u"800"_s, u"1"_s,
                                          u"Moth"_s, {},       u"1"_s}
                           << u"[npc:Icy] [Ammo:x-4] [Distance:800] [RSB:1] [Formation:Moth] "
                              u"[AggressiveChase:1]"_s;
}

void TestGateForms::gateRowRoundTrip()
{
    QFETCH(int, shape);
    QFETCH(QStringList, fields);
    QFETCH(QString, row);
    // GateNpc is filled by position, so the order of the seven entries must follow its member
    // order. A data row with fewer entries would index past the end of the list.
    const GateNpc npc{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
    QCOMPARE(buildGateRow(npc, GateRowShape(shape)), row);
    // The reader is called with the text alone, not the shape, so it has to recover the fields
    // from both the spaced and the unspaced form.
    QCOMPARE(readGateRow(row), npc);
}

// Covers the two shorter row formats. The text is compared as well as the round trip, because a
// builder and reader that changed together would still agree with each other while no longer
// matching rows already stored.
void TestGateForms::boosterAndLockRowsRoundTrip()
{
    const Booster booster{u"General damage"_s, u"2"_s};
    QCOMPARE(buildBoosterRow(booster), u"[Booster:General damage] [Priority:2]"_s);
    QCOMPARE(readBoosterRow(buildBoosterRow(booster)), booster);

    const LockNpc lock{u"Saimon"_s, u"x-2"_s};
    QCOMPARE(buildLockRow(lock), u"[npc:Saimon] [Ammo:x-2]"_s);
    QCOMPARE(readLockRow(buildLockRow(lock)), lock);
    // A row without an ammo tag still gives its name, with ammo left empty. The parentheses around
    // LockNpc{...} keep the preprocessor from taking the comma inside the braces as a separator of
    // macro arguments.
    QCOMPARE(readLockRow(u"[npc:Saimon]"), (LockNpc{u"Saimon"_s, {}}));
}

// Editing changes one value in place and leaves the other fields, their order and the spacing as
// they were.
void TestGateForms::setGateField_data()
{
    const QString row = u"[npc:Streuner] [Ammo:x-4] [Distance:450] [RSB:0] [Formation:Standard]"_s;
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("replace") << row << u"Ammo"_s << u"x-3"_s
                             << u"[npc:Streuner] [Ammo:x-3] [Distance:450] [RSB:0] "
                                u"[Formation:Standard]"_s;
    // The base row has no AggressiveChase tag, so the first edit adds it after one space; the next
    // data row starts from that result and must replace the value, not add a second tag.
    QTest::newRow("first chase appends")
        << row << u"AggressiveChase"_s << u"1"_s << row + u" [AggressiveChase:1]"_s;
    QTest::newRow("second chase replaces")
        << row + u" [AggressiveChase:1]"_s << u"AggressiveChase"_s << u"0"_s
        << row + u" [AggressiveChase:0]"_s;
    QTest::newRow("LoW row") << u"[npc:Vagrant][Ammo:x-2][RSB:0]"_s << u"RSB"_s << u"1"_s
                             << u"[npc:Vagrant][Ammo:x-2][RSB:1]"_s;
    // Tags are matched with case, so RSB does not find rsb. The row comes back unchanged, which
    // also shows that a missing RSB is not appended the way a missing AggressiveChase is.
    QTest::newRow("tag in other case is left")
        << u"[npc:Icy] [rsb:0]"_s << u"RSB"_s << u"1"_s << u"[npc:Icy] [rsb:0]"_s;
}

void TestGateForms::setGateField()
{
    QFETCH(QString, row);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // The qualification is needed: inside this class the plain name finds the test slot first and
    // hides the free function.
    QCOMPARE(velto::setGateField(row, tag, value), expected);
}

// Exercises the overload that takes a ListModel and edits only its selected rows, here through the
// store's editList().
void TestGateForms::setGateFieldOnSelectedRows()
{
    SettingsStore store(allForms());
    const QString field = u"frmGG_Delta_Settings.list_npc_details"_s;
    // Kept as a list of its own, so it still holds the old rows after the edit and can be compared
    // with the result.
    const QStringList before = store.list(field).rows();
    store.setRowSelected(field, 0, true); // Distance 450
    store.setRowSelected(field, 5, true); // Distance 500
    // Name lookup inside the lambda also starts in the class, hence velto:: again.
    store.editList(field, [](ListModel& rows) { velto::setGateField(rows, u"Distance", u"700"); });

    const ListModel& after = store.list(field);
    QCOMPARE(readGateRow(after.row(0)).distance, u"700"_s);
    QCOMPARE(readGateRow(after.row(5)).distance, u"700"_s);
    // Row 1 lies between the two selected rows, so an edit applied to the whole range from 0 to 5
    // would show up here.
    QCOMPARE(after.row(1), before[1]);
    QCOMPARE(after.size(), before.size());
}

void TestGateForms::boosterPriority_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("expected");
    QTest::newRow("replace") << u"[Booster:Shield] [Priority:3]"_s << u"10"_s
                             << u"[Booster:Shield] [Priority:10]"_s;
    // An appended priority is preceded by two spaces, while a complete row has one. The exact
    // spacing is part of the expected text.
    QTest::newRow("append after two spaces")
        << u"[Booster:Speed]"_s << u"1"_s << u"[Booster:Speed]  [Priority:1]"_s;
    // An empty row is not skipped: it becomes the two spaces and the tag, with no booster name.
    QTest::newRow("empty row") << QString() << u"5"_s << u"  [Priority:5]"_s;
}

void TestGateForms::boosterPriority()
{
    QFETCH(QString, row);
    QFETCH(QString, priority);
    QFETCH(QString, expected);
    QCOMPARE(setBoosterPriority(row, priority), expected);

    // The list overload is tried with the same row twice and only the second selected. For
    // "[Booster:Speed]" and priority 1 the result must be the bare row followed by
    // "[Booster:Speed]  [Priority:1]", which shows that the selection decides and not the text.
    ListModel list;
    list.setRows({row, row});
    list.setSelected(1, true);
    setBoosterPriority(list, priority);
    QCOMPARE(list.rows(), (QStringList{row, expected}));
}

// addLockNpc() returns false and leaves the list alone when it refuses a name. Three letters are
// too few and six are enough; the exact limit in between is not fixed by this test.
void TestGateForms::lockListRefusesShortAndRepeatedNames()
{
    ListModel list;
    QVERIFY(!addLockNpc(list, u"Tim"_s, u"x-1"_s));
    QVERIFY(addLockNpc(list, u"Saimon"_s, u"x-2"_s));
    // The name alone decides: different ammo does not make it a new entry, and the next line shows
    // that upper and lower case count as equal.
    QVERIFY(!addLockNpc(list, u"Saimon"_s, u"x-4"_s));
    QVERIFY(!addLockNpc(list, u"SAIMON"_s, u"x-4"_s));
    // Whole names are compared, so one that merely contains an existing name is accepted.
    QVERIFY(addLockNpc(list, u"Boss Saimon"_s, u"x-3"_s));
    // The final rows confirm that the refused calls did not overwrite anything: Saimon keeps x-2
    // from the first successful call, and entries stay in the order added.
    QCOMPARE(list.rows(),
             (QStringList{u"[npc:Saimon] [Ammo:x-2]"_s, u"[npc:Boss Saimon] [Ammo:x-3]"_s}));
}

// An empty refusal column means that no second message box may appear. Rules A and B share one
// refusal text, while C has its own.
void TestGateForms::distanceRules_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("refusal");
    const QString ab = u"Distance error\r\n\r\nDistance must be > 0 and < 1500"_s;
    const QString c = u"Error in distance, this setting must be > 0 and < 1200"_s;
    const int A = int(DistanceRule::A), B = int(DistanceRule::B), C = int(DistanceRule::C);
    QTest::newRow("A 0") << A << u"0"_s << false << ab;
    QTest::newRow("B 0") << B << u"0"_s << false << ab;
    QTest::newRow("C 0") << C << u"0"_s << true << QString();
    // The upper ends differ by rule: A takes 1499 and refuses 1500, whereas B and C still take
    // 1500 and refuse 3001.
    QTest::newRow("A 1499") << A << u"1499"_s << true << QString();
    QTest::newRow("A 1500") << A << u"1500"_s << false << ab;
    QTest::newRow("B 1500") << B << u"1500"_s << true << QString();
    QTest::newRow("C 1500") << C << u"1500"_s << true << QString();
    QTest::newRow("B 3001") << B << u"3001"_s << false << ab;
    QTest::newRow("C 3001") << C << u"3001"_s << false << c;
    // Text with a trailing letter is refused as a whole, not read as 12.
    QTest::newRow("C text") << C << u"12a"_s << false << c;
    // No input is handled differently by rule: A gives up silently, as after a cancelled question,
    // while C shows its warning.
    QTest::newRow("A empty") << A << QString() << false << QString();
    QTest::newRow("C empty") << C << QString() << false << c;
}

void TestGateForms::distanceRules()
{
    QFETCH(int, rule);
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, refusal);
    FakePrompter prompter;
    // The answer has to be queued before the call, since askGateDistance() asks the prompter and
    // gets its reply during that call.
    prompter.inputs.enqueue(answer);

    const std::optional<QString> distance = askGateDistance(prompter, DistanceRule(rule));
    // Has to precede the dereference below: if a value was expected but none came back, the test
    // ends here.
    QCOMPARE(distance.has_value(), accepted);
    if (accepted)
        QCOMPARE(*distance, answer);
    QCOMPARE(prompter.shown.first().text, u"New distance"_s);
    QCOMPARE(prompter.shown.first().title,
             rule == int(DistanceRule::C) ? u"Numbers only"_s : QString());
    // The question itself is always the first box recorded, so one entry means no complaint and
    // two mean a refusal. For "C 3001" the list holds the question and then the warning.
    QCOMPARE(prompter.shown.size(), refusal.isEmpty() ? 1 : 2);
    if (!refusal.isEmpty()) {
        QCOMPARE(prompter.shown.last().text, refusal);
        const bool ruleC = rule == int(DistanceRule::C);
        // Only rule C marks its refusal with an icon and a title; A and B show the bare text.
        QCOMPARE(prompter.shown.last().icon, ruleC ? MsgIcon::Warning : MsgIcon::None);
        QCOMPARE(prompter.shown.last().title, ruleC ? u"Error"_s : QString());
    }
}

void TestGateForms::eternalLabelsShowLastSelectedRow()
{
    SettingsStore store(allForms());
    const QString list = u"frmGG_EternalBL_Settings.list_npc_details"_s;
    const QString name = u"frmGG_EternalBL_Settings.Label_NpcName"_s;

    // With nothing selected the label shows just its prefix, including the trailing space.
    showEternalSelection(store);
    QCOMPARE(store.text(name), u"Npc: "_s);

    // Two rows are selected to show which one the labels follow. Row 3 is both the later selected
    // and the lower in the list, and it is the Barracuda preset with x-4, distance 700 and Moth.
    store.setRowSelected(list, 0, true);
    store.setRowSelected(list, 3, true);
    // Called again because the test relies on this function, not on the selection change, to fill
    // the labels.
    showEternalSelection(store);
    QCOMPARE(store.text(name), u"Npc: Barracuda"_s);
    QCOMPARE(store.text(u"frmGG_EternalBL_Settings.LabelNpc_Ammo"), u"Ammo: x-4"_s);
    QCOMPARE(store.text(u"frmGG_EternalBL_Settings.LabelNpc_formation"), u"Formation: Moth"_s);
    QCOMPARE(store.text(u"frmGG_EternalBL_Settings.LabelNpc_Distance"), u"Distance: 700"_s);
}

// A menu item and its key are linked only by position, so the three menus must have as many items
// as lockMouseButtonKeys() has keys, and in the same order.
void TestGateForms::mouseMenuItemsGiveButtonKeys()
{
    SettingsStore store(allForms());
    for (const char* menu : {"autolock_shipsMenu", "autolock_NpcMenu", "autolock_PETMenu"}) {
        const FieldDef* def = store.def(QString(u"frmWarToolSettings."_s + QLatin1String(menu)));
        QVERIFY2(def, menu);
        QCOMPARE(def->items.size(), lockMouseButtonKeys().size());
        // If the item is absent, indexOf() gives -1 and value() returns an empty string for it, so
        // the comparison fails cleanly where operator[] would run out of range.
        QCOMPARE(lockMouseButtonKeys().value(def->items.indexOf(u"Mouse 5# Button"_s)), u"{M2}"_s);
    }
}

// Starts a QCoreApplication without GUI support, so the tests run without a display but cannot
// create widgets. The moc include after it is required because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestGateForms)
#include "tst_gateforms.moc"

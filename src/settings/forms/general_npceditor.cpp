/*
 * Moves values between the controls of the NPC editor and the text rows of its list, both kept in
 * the store. The binding tables pair control names with row tags and serve both directions:
 * showRow reads a row into the controls, applyNpcControl writes a changed control into the rows.
 * Single-field edits end in setNpcFieldOnSelection, which rewrites one field of the selected rows,
 * while addNpcFromEditor appends a whole row. The prompt and box functions check their text first,
 * because a bracket inside a value would break the row.
 */
#include "general_npceditor.h"

#include "general_percent.h"
#include "general_rows.h"
#include "platform/prompter.h"
#include "settings/settingsstore.h"
#include "text/text.h"

namespace velto {

namespace {

constexpr auto kList = u"frmSettings_Npc.list_npc_details";

// Store keys are "form.control" while the tables hold bare control names: "checkRSB" becomes
// "frmSettings_Npc.checkRSB".
QString field(QStringView control)
{
    return QStringLiteral("frmSettings_Npc.").append(control);
}

// Both views point at string literals, which live as long as the program, so nothing here owns
// text.
struct Binding {
    QStringView control;
    QStringView tag;
};

// applyNpcControl compares these names with ==, so their mixed letter case ("CheckSab",
// "checkRSB") counts.
constexpr Binding kChecks[] = {
    {u"checkCircles", u"Circles"},
    {u"checkAgressiveMode", u"ChaseNpc"},
    {u"checkDragPortal", u"DragToPortal"},
    {u"checkShoottilldeath", u"ShootTillDeath"},
    {u"CheckCollectCargoNpc", u"CargoBox"},
    {u"CheckEnergyLeech", u"EnergyLeech"},
    {u"checkKilloutsideGrid", u"targetOutsideGrid"},
    {u"CheckSab", u"SAB"},
    {u"checkRSB", u"RSB"},
};

constexpr Binding kCombos[] = {
    {u"ComboAmmo", u"Ammo"},
    {u"ComboAttackingFormation", u"Formation"},
    {u"ComboAgressiveFormation", u"AggresiveFormation"},
};

// Attack options and the attack rule each stands for.
constexpr Binding kAttackOptions[] = {
    {u"option_AF_Normal", u"0"},
    {u"option_AF_onlyIfTaken", u"onlyiftaken"},
    {u"option_AF_IgnoreAttackers", u"eveniftaken"},
    {u"option_AF_NpcAttacksFirst", u"whenAttackedBy"},
};

// The inverse of the test in showRow, where only "1" turns a box on; a missing field shows as off.
QString onOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void showRow(SettingsStore& store, const QString& row)
{
    // The value runs to the next "]", so a broken "[DefensiveAbilityKey:[Distance:600]" reads as
    // "[Distance:600". Such a value, like a missing one, is shown as "-1".
    QString key = readNpcField(row, u"DefensiveAbilityKey");
    if (key.isEmpty() || key.contains(u'['))
        key = QStringLiteral("-1");
    store.setText(field(u"txtDefensiveAbilityKey"), key);
    store.setText(field(u"txtDistance"), readNpcField(row, u"Distance"));
    store.setText(field(u"labelPrioritySelect"), readNpcField(row, u"Priority"));
    // Boxes are also turned off here, so no mark of the row shown before stays behind.
    for (const Binding& b : kChecks)
        store.setOn(field(b.control), readNpcField(row, b.tag) == u"1");
    for (const Binding& b : kCombos)
        store.setText(field(b.control), readNpcField(row, b.tag));
    // The row keeps the bare number and the control adds the sign: 50 shows as "50%".
    // applyNpcControl takes the sign off again.
    store.setText(field(u"NpcSabControl"), readNpcField(row, u"SabHeroShd") + u'%');
    store.setText(field(u"Label_AgressiveConf"), readNpcField(row, u"AggresiveConf"));
    const QString rule = readNpcField(row, u"S");
    // The S field names a rule instead of a flag: "onlyiftaken" turns on option_AF_onlyIfTaken. A
    // row with none of the four rules turns on nothing.
    for (const Binding& b : kAttackOptions) {
        if (rule == b.tag)
            store.setOn(field(b.control), true);
    }
}

} // namespace

// The value goes in unchecked, so a caller passing typed text has to refuse brackets first. Rows
// are replaced in place, which keeps the indexes valid during the loop. With no row selected
// nothing is rewritten.
void setNpcFieldOnSelection(SettingsStore& store, QStringView tag, const QString& value)
{
    store.editList(kList, [&](ListModel& list) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.isSelected(i))
                list.setRow(i, withNpcField(list.row(i), tag, value));
        }
    });
}

// The first check that fails decides the result. The list is edited only after all of them pass,
// so a refused add leaves it as it was.
NpcAdd addNpcFromEditor(SettingsStore& store)
{
    const QString name = store.text(field(u"Combo_npc_name"));
    if (name.isEmpty())
        return NpcAdd::NoName;
    // A row's value ends at its first "]": the engine would hunt another name.
    if (!fitsRowValue(name))
        return NpcAdd::BadName;
    // An empty box passes: the row builder then gets an empty distance.
    const QString distance = store.text(field(u"txtDistance"));
    if (!distance.isEmpty() && !isWholeNumberIn(distance, 0, 99999))
        return NpcAdd::BadDistance;
    // Letter case is ignored, so "saimon" is refused while a row holds "[npc:Saimon]".
    if (npcListed(store.list(kList), name))
        return NpcAdd::AlreadyListed;
    // Distance, priority, the three combos and the cargo box come from the controls. The other
    // fields start from the values set here, whatever their controls show, and can be changed once
    // the row is selected.
    NpcRowValues v;
    v.name = name;
    v.distance = store.text(field(u"txtDistance"));
    v.ammo = store.text(field(u"ComboAmmo"));
    v.priority = store.text(field(u"labelPrioritySelect"));
    v.circles = QStringLiteral("1");
    v.sab = QStringLiteral("0");
    v.sabShield = QStringLiteral("50");
    // The rule follows from the name; the attack options of the editor are not read.
    v.attackRule = attackRuleForNewNpc(name);
    v.chase = QStringLiteral("1");
    v.rsb = QStringLiteral("0");
    v.dragToPortal = QStringLiteral("0");
    v.energyLeech = QStringLiteral("0");
    v.aggressiveConf = QStringLiteral("0");
    v.aggressiveFormation = store.text(field(u"ComboAgressiveFormation"));
    v.killingFormation = store.text(field(u"ComboAttackingFormation"));
    v.targetOutsideGrid = QStringLiteral("1");
    v.shootTillDeath = QStringLiteral("1");
    v.cargoBox = onOff(store.isOn(field(u"CheckCollectCargoNpc")));
    store.editList(kList, [&](ListModel& list) { addNpcToList(list, v); });
    return NpcAdd::Added;
}

void showSelectedNpcRows(SettingsStore& store)
{
    // A copy of the list, so the rows walked stay the same while showRow writes to the store.
    const ListModel rows = store.list(kList);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.isSelected(i))
            showRow(store, rows.row(i));
    }
}

// Takes the bare control name. The tables are tried first and a match returns at once; a name
// found nowhere changes nothing. For example, "checkRSB" turned on sets "[RSB:1]" in each selected
// row.
void applyNpcControl(SettingsStore& store, QStringView control)
{
    const QString name = field(control);
    for (const Binding& b : kChecks) {
        if (control == b.control) {
            setNpcFieldOnSelection(store, b.tag, onOff(store.isOn(name)));
            return;
        }
    }
    for (const Binding& b : kCombos) {
        if (control == b.control) {
            if (!store.text(name).isEmpty())
                setNpcFieldOnSelection(store, b.tag, store.text(name));
            return;
        }
    }
    for (const Binding& b : kAttackOptions) {
        if (control == b.control) {
            // An option that was turned off writes nothing, so only the chosen one sets the rule,
            // in whatever order the two changes arrive.
            if (store.isOn(name))
                setNpcFieldOnSelection(store, u"S", b.tag.toString());
            return;
        }
    }
    // An empty distance is skipped, but an empty key, priority or configuration is written as it
    // stands.
    if (control == u"txtDistance") {
        if (!store.text(name).isEmpty())
            setNpcFieldOnSelection(store, u"Distance", store.text(name));
    } else if (control == u"txtDefensiveAbilityKey") {
        setNpcFieldOnSelection(store, u"DefensiveAbilityKey", store.text(name));
    } else if (control == u"labelPrioritySelect") {
        setNpcFieldOnSelection(store, u"Priority", store.text(name));
    } else if (control == u"Label_AgressiveConf") {
        setNpcFieldOnSelection(store, u"AggresiveConf", store.text(name));
    } else if (control == u"NpcSabControl") {
        QString shield = store.text(name);
        setNpcFieldOnSelection(store, u"SabHeroShd", shield.remove(u'%'));
    }
}

void cycleAggressiveConf(SettingsStore& store)
{
    // The next value comes from the label, not from the rows, so selected rows that differed all
    // end up with the same one.
    const QString next = nextAggressiveConf(store.text(field(u"Label_AgressiveConf")));
    if (next.isEmpty())
        return;
    store.setText(field(u"Label_AgressiveConf"), next);
    setNpcFieldOnSelection(store, u"AggresiveConf", next);
}

void dragSabBar(SettingsStore& store, double x)
{
    // The width is kept within 195 ... 4900 and the percentage is floor(210 × width / 10000), at
    // most 100. A pointer at 2400 gives 50; the left end gives 4, so a drag cannot reach 0.
    const int percent = barPercent(barWidthAt(x, percentbar::kWideMax), percentbar::kImageHeight);
    store.setText(field(u"NpcSabControl"), percentCaption(percent));
    setNpcFieldOnSelection(store, u"SabHeroShd", QString::number(percent));
}

namespace {} // namespace

namespace {
// The same range is written out in addNpcFromEditor; a change of the limits has to be made in both
// places.
bool validDistance(QStringView value)
{
    return isWholeNumberIn(value.toString(), 0, 99999);
}
} // namespace

NpcPromptResult askNpcPriority(SettingsStore& store, Prompter& prompter)
{
    const auto answer =
        prompter.input(QStringLiteral("Set Priority"), QStringLiteral("Number"), {});
    if (!answer)
        return {};
    const QString value = answer->trimmed();
    // An answer of spaces alone is empty after trimming and is refused. The text need not be a
    // number.
    if (value.isEmpty() || !fitsRowValue(value))
        return {false, QStringLiteral("Error in priority")};
    setNpcFieldOnSelection(store, u"Priority", value);
    return {true, {}};
}

NpcPromptResult askNpcDistance(SettingsStore& store, Prompter& prompter)
{
    const ListModel& rows = store.list(kList);
    // Without a selection no prompt opens. The last selected row only supplies the offered value;
    // the answer goes to all selected rows.
    const qsizetype last = rows.lastSelected();
    if (last < 0)
        return {};
    const auto answer = prompter.input(QStringLiteral("New distance"), {},
                                       readNpcField(rows.row(last), u"Distance"));
    if (!answer)
        return {};
    const QString value = answer->trimmed();
    if (!validDistance(value))
        return {false, QStringLiteral("Distance Error")};
    setNpcFieldOnSelection(store, u"Distance", value);
    return {true, {}};
}

NpcPromptResult setNpcDistanceFromBox(SettingsStore& store)
{
    // Only the trimmed text goes to the rows; the box itself is not rewritten.
    const QString value = store.text(u"frmSettings_Npc.txtDistance").trimmed();
    if (value.isEmpty())
        return {};
    if (!validDistance(value))
        return {false, QStringLiteral("Distance Error")};
    setNpcFieldOnSelection(store, u"Distance", value);
    return {true, {}};
}

NpcPromptResult setNpcAbilityKeyFromBox(SettingsStore& store)
{
    // The key is not trimmed, so spaces in it are kept. A refused key gives no error text, unlike
    // a refused distance.
    const QString key = store.text(u"frmSettings_Npc.txtDefensiveAbilityKey");
    if (!fitsRowValue(key))
        return {};
    setNpcFieldOnSelection(store, u"DefensiveAbilityKey", key);
    return {true, {}};
}

NpcPromptResult askNpcSabCondition(SettingsStore& store, Prompter& prompter)
{
    const auto answer = prompter.input(QStringLiteral("SHD %"), QStringLiteral("1-100"), {});
    // A cancelled prompt and a refused number return the same empty result, so the caller cannot
    // tell them apart.
    if (!answer || !isWholeNumberIn(answer->trimmed(), 0, 100))
        return {};
    setNpcFieldOnSelection(store, u"SabHeroShd", answer->trimmed());
    return {true, {}};
}

NpcMenuMarks npcMenuMarks(const SettingsStore& store)
{
    const ListModel& rows = store.list(kList);
    const qsizetype last = rows.lastSelected();
    // No selection gives two empty texts, which differ from the stored "0".
    if (last < 0)
        return {};
    return {readNpcField(rows.row(last), u"S"), readNpcField(rows.row(last), u"SAB")};
}

void selectAllNpcRows(SettingsStore& store)
{
    store.editList(kList, [](ListModel& list) {
        for (qsizetype i = 0; i < list.size(); ++i)
            list.setSelected(i, true);
    });
}

void modifyNpcAmmo(SettingsStore& store, const QString& ammo)
{
    setNpcFieldOnSelection(store, u"Ammo", ammo);
}

void modifyNpcFormation(SettingsStore& store, const QString& formation, QStringView kind)
{
    // The kind is compared exactly, and any other text changes nothing. "KILLING" goes to the
    // field named plainly Formation.
    if (kind == u"KILLING")
        setNpcFieldOnSelection(store, u"Formation", formation);
    else if (kind == u"AGGRESIVE")
        setNpcFieldOnSelection(store, u"AggresiveFormation", formation);
}

} // namespace velto

/*
 * Holds the tool's own texts as one table and answers lookups on it: the whole list, the English
 * text of a key, and the key that belongs to a column's tag. The translation code walks the list
 * to learn which keys to look for in a file and comes back for the English text when a file lacks
 * one. The list and the hash are built from the table on first use and do not change afterwards.
 */
#include "tooltexts.h"

#include <QHash>

namespace velto {

namespace {

// Each row is key, English text and place of use. The views point at string literals, which last
// as long as the program, so rows can be copied freely. A column's key must equal what
// columnHeaderKey() makes of its tag, letter case included, or its header is not found.
const ToolText kTexts[] = {
    // The minimap before its first frame.
    {u"HintPressPlay", u"Press Play to start the bot", u"mainForm minimap"},
    {u"HintPaused", u"Paused", u"mainForm minimap"},
    // Column headers of the row lists, by the tag of the field they show.
    {u"Column_npc", u"NPC", u"row lists"},
    {u"Column_Distance", u"Distance", u"row lists"},
    {u"Column_Ammo", u"Ammo", u"row lists"},
    {u"Column_Priority", u"Priority", u"row lists"},
    {u"Column_Circles", u"Circles", u"row lists"},
    {u"Column_Formation", u"Formation", u"row lists"},
    {u"Column_targetOutsideGrid", u"Outside grid", u"row lists"},
    {u"Column_SAB", u"SAB", u"row lists"},
    {u"Column_SabHeroShd", u"SAB at shield %", u"row lists"},
    {u"Column_S", u"Attack rule", u"row lists"},
    {u"Column_ChaseNpc", u"Chase", u"row lists"},
    {u"Column_RSB", u"RSB", u"row lists"},
    {u"Column_DragToPortal", u"To portal", u"row lists"},
    {u"Column_EnergyLeech", u"Leech", u"row lists"},
    {u"Column_CargoBox", u"Cargo box", u"row lists"},
    {u"Column_AggresiveConf", u"Aggr. config", u"row lists"},
    {u"Column_AggresiveFormation", u"Aggr. formation", u"row lists"},
    {u"Column_ShootTillDeath", u"Till death", u"row lists"},
    {u"Column_DefensiveAbilityKey", u"Defence key", u"row lists"},
    {u"Column_Kamikaze", u"Kamikaze", u"row lists"},
    {u"Column_AggressiveChase", u"Aggr. chase", u"row lists"},
    {u"Column_event", u"Action", u"row lists"},
    {u"Column_key", u"Key", u"row lists"},
    {u"Column_when", u"Condition", u"row lists"},
    {u"Column_IR", u"IR", u"row lists"},
    {u"Column_when_attacking_to", u"Attacking", u"row lists"},
    {u"Column_when_npc_attacking_me", u"Attacked by", u"row lists"},
    {u"Column_ping_limit", u"Ping limit", u"row lists"},
    {u"Column_rewards_limit", u"Rewards limit", u"row lists"},
    {u"Column_for", u"Minutes", u"row lists"},
    {u"Column_to", u"Shoot back at", u"row lists"},
    {u"Column_destination", u"Destination", u"row lists"},
    {u"Column_Press", u"Key", u"row lists"},
    {u"Column_Every", u"Every (s)", u"row lists"},
    {u"Column_Profile", u"Profile", u"row lists"},
    {u"Column_Duration", u"Minutes", u"row lists"},
    {u"Column_Map", u"Map", u"row lists"},
    {u"Column_Booster", u"Booster", u"row lists"},
    {u"Column_item", u"Item", u"row lists"},
    {u"Column_amount", u"Amount", u"row lists"},
    {u"Column_category", u"Category", u"row lists"},
};

} // namespace

const QList<ToolText>& toolTexts()
{
    // Copies the views, not the characters. The static is built once, so the returned reference
    // stays valid.
    static const QList<ToolText> texts(std::begin(kTexts), std::end(kTexts));
    return texts;
}

QString toolTextEnglish(QStringView key)
{
    // Here keys and texts are copied into strings of their own. If two rows had the same key, the
    // later one would win.
    static const QHash<QString, QString> byKey = [] {
        QHash<QString, QString> out;
        for (const ToolText& t : kTexts)
            out.insert(t.key.toString(), t.english.toString());
        return out;
    }();
    // A key that is not in the table gives a null string, which also counts as empty.
    return byKey.value(key.toString());
}

// Letters and digits stay and anything else becomes an underscore: "ping limit" gives
// "Column_ping_limit". Tags that differ just in such characters, as "ping limit" and "ping_limit"
// do, therefore share one key.
QString columnHeaderKey(QStringView tag)
{
    QString key = QStringLiteral("Column_");
    for (const QChar c : tag)
        key += c.isLetterOrNumber() ? c : u'_';
    return key;
}

} // namespace velto

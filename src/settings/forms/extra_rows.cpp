/*
 * Turns plain text and row lists into the values, rows and section bodies the settings windows
 * use, and reads them back, without touching a store. The quest functions build on one another:
 * questCatalogueLines splits the catalogue, the bracket readers take one field from a line, and
 * the level, name and id lookups work on those lines. craftRow and parseCraftRow share the same
 * field names, so they must change together. Both NPC presets start from presetBase and pass each
 * finished row to buildNpcRow. Between calls nothing is kept except constant tables.
 */
#include "extra_rows.h"

#include "general_rows.h"
#include "text/text.h"

#include <QRegularExpression>

namespace velto {

namespace {
// Separates rows both when the catalogue or a QUESTDO body is read and when the body is written
// after an add, so a change here would also affect bodies that are already saved.
const QString kCrLf = QStringLiteral("\r\n");

// Tests for a substring, not for equality, so a longer row blocks a shorter name inside it. An
// empty name is found in every row and so counts as present once the list has one.
bool anyRowContains(const ListModel& list, QStringView name)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.row(i).contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

const QStringList& retrieverNames()
{
    static const QStringList names = {
        QStringLiteral("A-01"), QStringLiteral("A-02"), QStringLiteral("A-03"),
        QStringLiteral("A-04"), QStringLiteral("A-05"), QStringLiteral("B-01"),
        QStringLiteral("B-02"), QStringLiteral("B-03"), QStringLiteral("B-04"),
        QStringLiteral("B-05"), QStringLiteral("R-01"), QStringLiteral("R-02"),
        QStringLiteral("R-03"), QStringLiteral("R-04"), QStringLiteral("R-05")};
    return names;
}

QString dispatchBody(const ListModel& retrievers)
{
    return listToText(retrievers);
}

bool canAddRetriever(const ListModel& retrievers, QStringView name)
{
    return !anyRowContains(retrievers, name);
}

std::optional<QStringList> hangarNames(QStringView accountStatistics)
{
    const QStringView list = tagValueView(accountStatistics, u"HANGAR_LIST");
    if (list.isEmpty())
        return std::nullopt;
    // CR LF comes first so that the pair is taken as one line end; blank lines are dropped and
    // give no name.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList names;
    // Each remaining line yields one entry, in file order: "[ship:ship_x][id:7]" becomes "x".
    for (const QString& line : list.toString().split(lineEnd, Qt::SkipEmptyParts))
        names << replaceAll(textBetween(line, u"[ship:", u"][id:"), u"ship_", u"");
    return names;
}

// The map name must match exactly, so "1-bl" gives nothing. The numbers are text because they go
// straight into the coordinate boxes.
std::optional<MapCoords> behemothCoords(QStringView map)
{
    if (map == u"1-BL")
        return MapCoords{QStringLiteral("192"), QStringLiteral("57")};
    if (map == u"2-BL")
        return MapCoords{QStringLiteral("68"), QStringLiteral("47")};
    if (map == u"3-BL")
        return MapCoords{QStringLiteral("45"), QStringLiteral("37")};
    return std::nullopt;
}

// The length test keeps out an empty or one-letter name before the rows are searched. With "Alan"
// already listed, "A" is refused for its length and "al" because "Alan" contains it.
bool canAddCategoryMember(const ListModel& members, QStringView name)
{
    return name.size() > 1 && !anyRowContains(members, name);
}

QStringList questCatalogueLines(QStringView catalogue)
{
    return splitParts(catalogue, kCrLf);
}

QString questName(QStringView line)
{
    return bracketValue(line, u"name");
}

QString questId(QStringView line)
{
    return bracketValue(line, u"id");
}

QString questLevel(QStringView line)
{
    return bracketValue(line, u"level");
}

// Levels are compared as text, so "1" picks neither "10" nor "01". A name that occurs on several
// matching lines is listed once for each of them.
QStringList questNamesForLevel(const QStringList& lines, QStringView level)
{
    QStringList names;
    const bool all = level == u"ALL";
    for (const QString& line : lines) {
        if (all || questLevel(line) == level)
            names << questName(line);
    }
    return names;
}

QStringList questLinesNamed(const QStringList& lines, QStringView name)
{
    QStringList out;
    for (const QString& line : lines) {
        if (questName(line) == name)
            out << line;
    }
    return out;
}

// Finding nothing has to be ruled out before last() is called, which needs a non-empty list. A
// returned value means that a line with this name exists, not that the line has an id field.
std::optional<QString> questIdNamed(const QStringList& lines, QStringView name)
{
    const QStringList named = questLinesNamed(lines, name);
    if (named.isEmpty())
        return std::nullopt;
    return questId(named.last());
}

// Five dashes in a row anywhere in the name are enough; the rest of the name does not matter.
bool isQuestSeparator(QStringView name)
{
    return textContains(name, u"-----");
}

// Looks through every line with this name, unlike questIdNamed, which uses only the last one.
bool questNeedsMcbAmmo(const QStringList& lines, QStringView name)
{
    for (const QString& line : questLinesNamed(lines, name)) {
        if (textContains(line, u"[id:20006]"))
            return true;
    }
    return false;
}

int lastRowContaining(const QStringList& rows, QStringView text)
{
    // Walking backwards makes the first hit the last match. The index is signed, so an empty list
    // starts at -1 and skips the loop.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (textContains(rows[i], text))
            return int(i);
    }
    return -1;
}

QString questBodyAfterAdd(const ListModel& toDo)
{
    return joinListItems(toDo, kCrLf);
}

QStringList questNamesFromBody(QStringView body)
{
    QStringList names;
    for (const QString& row : splitParts(body, kCrLf))
        names << questName(row);
    return names;
}

const QStringList& craftCategories()
{
    static const QStringList names = {
        QStringLiteral("ammo"),    QStringLiteral("extras"),   QStringLiteral("weapons"),
        QStringLiteral("engines"), QStringLiteral("hardware"), QStringLiteral("techs"),
        QStringLiteral("pet"),     QStringLiteral("drones"),   QStringLiteral("boosters")};
    return names;
}

QStringList craftItems(QStringView category)
{
    // The tool's fixed catalogue, items in the order the list shows them.
    static const std::pair<QStringView, QStringView> catalogue[] = {
        {u"ammo", u"a-bl-laser-ammo,rsb75-blacklight,mcb-50,sab50-1k,ubr-100,sar-02,ddm-01,"
                  u"emp-01,chromin-rcb140"},
        {u"extras", u"upgrade-resource-isochronate,blacklight-cipher,black-booty-key,"
                    u"immunizer-cpu,booty-key-silver,ggeu,eternal-cpu,blacklight-decoder,"
                    u"seprom-blacklight,cloakcpu-blacklight,apocalypse-booty-key,"
                    u"booty-key-astral,rep-4,sle-04"},
        {u"weapons", u"sll-03,prometheus-laser,sl-02,lf-4-pd,lf-4-md,lf-4-hp,lf-3,"
                     u"u-lf-4-permanent,hydra,caucasus-laser,sl-03,neptune,triskelion,lf-p01,"
                     u"hst-2"},
        {u"engines", u"sg3n-b00,fs-03,sg3n-b02,sg3n-b01,sg3n-p01,sg3n-b03"},
        {u"hardware", u"nano-condenser,nano-case,micro-transitors,high-frequency-cable,"
                      u"prismatic-socket,hybrid-processor,chromin-rinusk,"
                      u"chromin-blacklight-trace"},
        {u"techs", u"tech-chainpulse-uridium,tech-precisiontargeter,"
                   u"tech-precisiontargeter-uridium,tech-battlerepairbot-uridium,"
                   u"tech-backupshield-uridium,tech-energyleech-uridium,tech-energyleech,"
                   u"tech-battlerepairbot,tech-backupshield,tech-chainpulse"},
        {u"pet", u"pet10,agate-g-mm1"},
        {u"drones", u"spartan,drone-pusat-lava,drone-zeus-part,drone-apis-part,drone-apis,"
                    u"drone-iris,drone-zeus,f-03-la"},
        {u"boosters", u"1hbooster-hp,1hbooster-dmg,1hbooster-cd,1hbooster-shd,1hbooster-res,"
                      u"1hbooster-xp,ephon100-blacklight"},
        {u"cbs", u"module-deflector,module-hull,module-damage,module-honor,module-repair,"
                 u"module-xp,module-laserhr,module-lasermr,module-rocketla,module-rocketma,"
                 u"module-laserlr"},
    };
    for (const auto& [name, items] : catalogue) {
        // The names must match in full and in case. A comma separates the items, so no item may
        // contain one: "pet10,agate-g-mm1" gives two rows.
        if (name == category)
            return items.toString().split(u',');
    }
    return {};
}

QString craftRow(const QString& item, const QString& amount, const QString& category)
{
    return bracketField(u"item", item) + bracketField(u"amount", amount) +
           bracketField(u"category", category);
}

CraftRow parseCraftRow(QStringView row)
{
    // The values are placed by position, so their order must follow the members of CraftRow: item,
    // amount, category.
    return {bracketValue(row, u"item"), bracketValue(row, u"amount"),
            bracketValue(row, u"category")};
}

// Blanks around the number are allowed, so " 5 " passes. "0", "-3", "1.5", empty text and a number
// too large for 64 bits all fail.
bool isCraftAmount(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok && n > 0;
}

QString withCraftAmount(const QString& row, const QString& oldAmount, const QString& amount)
{
    if (!textContains(row, u"amount:"))
        return row + u' ' + bracketField(u"amount", amount);
    // The closing bracket belongs to the search text, so old amount "5" leaves "[amount:50]"
    // alone. With old "5" and new "8", "[amount:5]" becomes "[amount:8]"; a row holding some other
    // amount comes back unchanged.
    return replaceAll(row, bracketField(u"amount", oldAmount), bracketField(u"amount", amount));
}

namespace {
// What both presets share; each row sets every field, so no default applies.
NpcRowValues presetBase()
{
    // Name, distance, ammo, priority, attack rule and shootTillDeath are left open here, and a
    // preset must set all six before it builds the row.
    NpcRowValues v;
    v.circles = QStringLiteral("1");
    v.killingFormation = QStringLiteral("Drill");
    v.targetOutsideGrid = QStringLiteral("1");
    v.sab = QStringLiteral("0");
    v.sabShield = QStringLiteral("50");
    v.chase = QStringLiteral("0");
    v.rsb = QStringLiteral("1");
    v.dragToPortal = QStringLiteral("0");
    v.energyLeech = QStringLiteral("0");
    v.cargoBox = QStringLiteral("0");
    v.aggressiveConf = QStringLiteral("0");
    v.aggressiveFormation = QStringLiteral("Drill");
    return v;
}
} // namespace

QStringList behemothNpcRows()
{
    struct Differs {
        const char* npc;
        const char* ammo;
        const char* priority;
        const char* shootTillDeath;
    };
    // Holds only what varies between these rows; distance "500" and the attack rule are the same
    // for all and are set in the loop. Table order is the order of the resulting list.
    static const Differs rows[] = {{"Mindfire Behemoth", "A-BL", "-50", "1"},
                                   {"Impulse II", "x-4", "3", "0"},
                                   {"Attend IX", "x-4", "2", "0"}};
    QStringList out;
    for (const Differs& r : rows) {
        NpcRowValues v = presetBase();
        v.name = QLatin1String(r.npc);
        v.distance = QStringLiteral("500");
        v.ammo = QLatin1String(r.ammo);
        v.priority = QLatin1String(r.priority);
        v.attackRule = QStringLiteral("eveniftaken");
        v.shootTillDeath = QLatin1String(r.shootTillDeath);
        out << buildNpcRow(v);
    }
    return out;
}

QStringList labyrinthNpcRows()
{
    struct Differs {
        const char* npc;
        const char* distance;
        const char* priority;
        const char* attackRule;
        const char* shootTillDeath;
    };
    // Distance and attack rule vary here, so they have columns, while the ammo is "x-4"
    // throughout. The first five rows carry attack rule "0", the last four "eveniftaken".
    static const Differs rows[] = {{"Frozen Boss Kristallin", "500", "1", "0", "1"},
                                   {"Frozen Kristallin", "500", "2", "0", "1"},
                                   {"Frozen Kristallon", "600", "-1", "0", "0"},
                                   {"Frozen Icy", "500", "4", "0", "0"},
                                   {"Frozen Boss Kristallon", "600", "-2", "0", "0"},
                                   {"Frozen Meteoroid", "600", "-10", "eveniftaken", "0"},
                                   {"Synk", "600", "-101", "eveniftaken", "0"},
                                   {"Skoll", "600", "-100", "eveniftaken", "0"},
                                   {"Frozen Super Meteoroid", "600", "-200", "eveniftaken", "0"}};
    QStringList out;
    for (const Differs& r : rows) {
        NpcRowValues v = presetBase();
        v.name = QLatin1String(r.npc);
        v.distance = QLatin1String(r.distance);
        v.ammo = QStringLiteral("x-4");
        v.priority = QLatin1String(r.priority);
        v.attackRule = QLatin1String(r.attackRule);
        v.shootTillDeath = QLatin1String(r.shootTillDeath);
        out << buildNpcRow(v);
    }
    return out;
}

} // namespace velto

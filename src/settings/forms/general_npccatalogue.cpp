/*
 * Supplies the NPC names that the settings lists offer. There are two ways in: a choice text from
 * npcMapChoices is turned into names by npcNamesForChoice, and the add functions append fixed
 * groups to a list the caller owns. The alien, boss and mimesis names are shared by both ways; the
 * other groups are written out separately for each, so a change to one does not reach the other.
 * Names are plain text whose letter case, spaces and punctuation all count.
 */
#include "general_npccatalogue.h"

namespace velto {

namespace {

// Built on the first call and kept until the program ends, so the reference stays valid. Serves
// the "Boss" choice and addBossNpcs. "Boss Streuner" and "Boss StreuneR" are two entries that
// differ only in the case of the last letter.
const QStringList& bossNpcs()
{
    static const QStringList names{"Boss Streuner",   "Boss Lordakia",   "Boss Saimon",
                                   "Boss Mordon",     "Boss Devolarium", "Boss Sibelon",
                                   "Boss Sibelonit",  "Boss Lordakium",  "Boss Kristallon",
                                   "Boss Kristallin", "Boss StreuneR"};
    return names;
}

// The digits inside these words belong to the names and vary from one to the next, as in "Mim3sis"
// and "Mime5is"; evening out the spelling would make them different names.
const QStringList& mimesisNpcs()
{
    static const QStringList names{
        "Hexor M1mesis",     "Raging Mimes1s",   "Cloning Mim3sis",   "Cloned Mim3sis",
        "Terror Mime5is",    "Kamikaze Mime5is", "Reflector Mimesi5", "Raider Mimes1s",
        "Assailant M1mesis", "Medic Mim3sis",    "Hardy Mime5is",     "Obscured M1mes1s",
        "Hounding Mim3si5",  "Mirror M1m3si5",   "Sniper M1mesi5",    "Marker Mim3si5"};
    return names;
}

// Serves the "Normal" choice and addAlienNpcs, so a name added here shows up in both. As with the
// bosses, "Streuner" and "StreuneR" are separate entries.
const QStringList& alienNpcs()
{
    static const QStringList names{"Streuner",
                                   "Recruit Streuner",
                                   "Aider Streuner",
                                   "Lordakia",
                                   "Saimon",
                                   "Mordon",
                                   "Devolarium",
                                   "Sibelon",
                                   "Sibelonit",
                                   "Lordakium",
                                   "Lordakium Spore",
                                   "Cubikon",
                                   "Protegit",
                                   "Plagued Kristallin",
                                   "Kristallin",
                                   "Kristallon",
                                   "Blighted Kristallon",
                                   "Gygerthrall",
                                   "StreuneR"};
    return names;
}

// The names behind a category choice, empty for a text it does not know. The comparison is exact,
// so "boss" finds nothing, and each text must be spelled as in npcMapChoices.
QStringList categoryNames(QStringView choice)
{
    if (choice == u"Normal")
        return alienNpcs() + QStringList{"Saboteur", "Barracuda", "Interceptor", "Annihilator"};
    // The sum is a new list of 19 + 4 = 23 names; the shared alien list stays as it is.
    if (choice == u"Boss")
        return bossNpcs();
    // Separate from addUberNpcs, which has these 15 names and also "UberProtegit" and "Uber
    // Battleray". Some names have a space after "Uber" and some do not.
    if (choice == u"Uber")
        return {"UberStreuner",   "UberLordakia",   "UberSaimon",      "UberMordon",
                "UberDevolarium", "UberSibelon",    "UberSibelonit",   "UberLordakium",
                "UberKristallon", "UberKristallin", "UberStreuneR",    "Uber Interceptor",
                "Uber Barracuda", "Uber Saboteur",  "Uber Annihilator"};
    if (choice == u"Pirates")
        return {"Saboteur", "Barracuda", "Interceptor", "Annihilator", "Battleray"};
    // The colons and the spaces inside them are part of the names; addShipNpcs spells them the
    // same way.
    if (choice == u"Darksilver Pirates")
        return {": Barb :", ": Spookfish :", ": Lanternfish :", ": Pike :", ": The Stinger :"};
    // Holds "Steadfast", which addInvokeNpcs does not; the other seven names are the same in both.
    if (choice == u"BlackLight")
        return {"Abide I",     "Impulse II", "Steadfast",         "Attend IX",
                "Purpose XXI", "Invoke XVI", "Mindfire Behemoth", "Strokelight"};
    if (choice == u"Mimesis")
        return mimesisNpcs();
    // "Referee-Bot" and "Referee Bot", like "Protegit Chaos" and "Chaos Protegit", are separate
    // entries and not to be merged.
    if (choice == u"Special")
        return {"Referee-Bot",
                "<=< Ice Meteoroid >=>",
                "<=< Super Ice Meteoroid >=>",
                "Protegit Chaos",
                "Chaos Protegit",
                "Chaos npc's",
                "Referee Bot",
                "Styxus",
                "Lanatum",
                "Charopos",
                "Curcubitor",
                "Frightful Curcubitor",
                "Boss Curcubitor",
                "Spinel",
                "Spinelus",
                "Agatus",
                "Attitude XIII",
                "Observe X",
                "Capital I",
                "Find VII",
                "Saturn Spearhead",
                "Saturn Aegis",
                "Saturn Citadel",
                "Saturn Goliath",
                "Saturn Spectrum",
                "Saturn Sentinel",
                "Saturn Solace",
                "Saturn Venom",
                "Saturn Diminisher"};
    if (choice == u"Frozen Labyrinth")
        return {"Frozen Super Meteoroid",
                "Frozen Kristallin",
                "Frozen Boss Kristallin",
                "Frozen Kristallon",
                "Frozen Icy",
                "Frozen Boss Kristallon",
                "Frozen Meteoroid",
                "Synk",
                "Skoll",
                "Skoll\\'s Icy"};
    return {};
}

// The names behind a map choice. An empty result tells npcNamesForChoice to try the categories, so
// a map branch must not return an empty list. A name may stand under several maps: "Lordakia" is
// in x-2 to x-5.
QStringList mapNames(QStringView choice)
{
    if (choice == u"x-1")
        return {"Streuner", "Recruit Streuner", "Aider Streuner"};
    if (choice == u"x-2")
        return {"Streuner",       "Lordakia",      "Recruit Streuner",
                "Aider Streuner", "Boss Streuner", "Boss Lordakia"};
    if (choice == u"x-3")
        return {"Lordakia", "Boss Lordakia", "Saimon",     "Boss Saimon",
                "Mordon",   "Boss Mordon",   "Devolarium", "Boss Devolarium"};
    if (choice == u"x-4")
        return {"Lordakia", "Boss Lordakia", "Saimon",  "Boss Saimon",
                "Mordon",   "Boss Mordon",   "Sibelon", "Boss Sibelon"};
    if (choice == u"x-5")
        return {"Lordakia",  "Sibelonit",      "Lordakium Spore",
                "Lordakium", "Boss Lordakium", "Boss Sibelonit"};
    if (choice == u"x-6")
        return {"Cubikon",         "Protegit",   "Plagued Kristallin",
                "Boss Kristallin", "Kristallin", "Kristallon"};
    if (choice == u"x-7")
        return {"Kristallin",  "Kristallon",      "Blighted Kristallon",
                "Gygerthrall", "Boss Kristallon", "Boss Kristallin"};
    if (choice == u"x-8")
        return {"StreuneR", "Boss StreuneR", "Purpose XXI"};
    return {};
}

// Adds after the rows already there and keeps the given order; it never clears, which lets
// targetNpcNames chain the groups.
void append(ListModel& list, const QStringList& names)
{
    for (const QString& n : names)
        list.add(n);
}

} // namespace

// The choices in the order they are offered: eight maps, an empty entry, then nine categories. The
// empty entry matches no branch and so gives no names. A new choice needs an entry here and a
// branch with the same text in mapNames or categoryNames.
const QStringList& npcMapChoices()
{
    static const QStringList choices{"x-1",        "x-2",
                                     "x-3",        "x-4",
                                     "x-5",        "x-6",
                                     "x-7",        "x-8",
                                     "",           "Normal",
                                     "Boss",       "Uber",
                                     "Pirates",    "Darksilver Pirates",
                                     "BlackLight", "Mimesis",
                                     "Special",    "Frozen Labyrinth"};
    return choices;
}

QStringList npcNamesForChoice(QStringView choice)
{
    // Maps are tried first: "x-1" gives its three names at once, while "Boss" finds no map and
    // gets the eleven boss names. An unknown text ends as an empty list.
    QStringList names = mapNames(choice);
    return names.isEmpty() ? categoryNames(choice) : names;
}

void fillNpcNames(ListModel& names, QStringView choice)
{
    // Replaces the rows, unlike the add functions below. The choice is read after this clear, so
    // it must not view text owned by the list itself.
    names.clear();
    append(names, npcNamesForChoice(choice));
}

void addAlienNpcs(ListModel& list)
{
    append(list, alienNpcs());
}

void addBossNpcs(ListModel& list)
{
    append(list, bossNpcs());
}

// None of these 22 names can be reached through a choice in this spelling, so this function is
// where they have to be kept up to date.
void addPirateAndEventNpcs(ListModel& list)
{
    append(list,
           {"UFO",       "UFONIT",      "demaNeR",        "Kucurbium",     "Boss Kucurbium",
            "Vagrant",   "Marauder",    "Outcast",        "Corsair",       "Hooligan",
            "Ravager",   "Convict",     "Century Falcon", "Ice Meteoroid", "Super Ice Meteoroid",
            "Icy",       "Devourer",    "Infernal",       "Melter",        "Scorcher",
            "Hitac 2.0", "Hitac Minion"});
}

void addUberNpcs(ListModel& list)
{
    append(list, {"UberStreuner", "UberLordakia", "UberSaimon", "UberMordon", "UberDevolarium",
                  "UberSibelon", "UberSibelonit", "UberLordakium", "UberKristallon",
                  "UberKristallin", "UberStreuneR", "UberProtegit", "Uber Battleray",
                  "Uber Interceptor", "Uber Barracuda", "Uber Saboteur", "Uber Annihilator"});
}

// Joins the names of the two pirate choices, except that it has "Deadly Battleray" where "Pirates"
// has "Battleray".
void addShipNpcs(ListModel& list)
{
    append(list, {"Saboteur", "Barracuda", "Interceptor", "Annihilator", "Deadly Battleray",
                  ": Barb :", ": Spookfish :", ": Lanternfish :", ": Pike :", ": The Stinger :"});
}

void addInvokeNpcs(ListModel& list)
{
    append(list, {"Abide I", "Impulse II", "Attend IX", "Purpose XXI", "Invoke XVI",
                  "Mindfire Behemoth", "Strokelight"});
}

// Overlaps the "Special" choice without matching it: "Warhead" is only here, for example, and "Ice
// Meteoroid" stands here without the signs that surround it there.
void addSpecialNpcs(ListModel& list)
{
    append(list, {"Aura Dun Jig",    "Cote Lo",          "Lac Lion",        "Kodkod",
                  "Natal Nap",       "Warhead",          "Plutus",          "Protegit Chaos",
                  "Chaos Protegit",  "Referee Bot",      "Santa-1100101",   "Styxus",
                  "Lanatum",         "Charopos",         "Curcubitor",      "Frightful Curcubitor",
                  "Boss Curcubitor", "Ice Meteoroid",    "Spinel",          "Spinelus",
                  "Agatus",          "Attitude XIII",    "Observe X",       "Capital I",
                  "Find VII",        "Saturn Spearhead", "Saturn Aegis",    "Saturn Citadel",
                  "Saturn Goliath",  "Saturn Spectrum",  "Saturn Sentinel", "Saturn Solace",
                  "Saturn Venom",    "Saturn Diminisher"});
}

void addMimesisNpcs(ListModel& list)
{
    append(list, mimesisNpcs());
    // Added to the caller's list and not to the shared names, so the "Mimesis" choice keeps its 16
    // names while this group has 17.
    list.add(QStringLiteral("Piercing Mimesi5"));
}

// Runs all eight add functions on a fresh list, whose order is therefore the order of these calls.
// "Ice Meteoroid" is passed twice, by the event group and by the special group, so whether it
// shows once or twice depends on ListModel::add.
QStringList targetNpcNames()
{
    ListModel list;
    addAlienNpcs(list);
    addBossNpcs(list);
    addPirateAndEventNpcs(list);
    addUberNpcs(list);
    addShipNpcs(list);
    addInvokeNpcs(list);
    addSpecialNpcs(list);
    addMimesisNpcs(list);
    return list.rows();
}

// A list of its own, not derived from the groups above, and spelled differently in places: "Uber
// Kristallon" has a space that "UberKristallon" lacks, and "Mindfire" stands without "Behemoth".
// An exact comparison of names between the lists would miss such pairs.
const QStringList& petLocatorNpcs()
{
    static const QStringList names{"Charopos",
                                   "Styxus",
                                   "Referee-Bot",
                                   "Ice Meteoroid",
                                   "Super Ice Meteoroid",
                                   "Lordakia",
                                   "Saimon",
                                   "Mordon",
                                   "Lordakium",
                                   "Sibelonit",
                                   "Kristallon",
                                   "Kristallin",
                                   "Gygerthrall",
                                   "StreuneR",
                                   "Cubikon",
                                   "Devolarium",
                                   "Sibelon",
                                   "Impulse II",
                                   "Mindfire",
                                   "Invoke XVI",
                                   "Boss Lordakium",
                                   "Boss Saimon",
                                   "Boss Mordon",
                                   "Boss Sibelonit",
                                   "Boss Sibelon",
                                   "Boss Kristallon",
                                   "Boss Kristallin",
                                   "Boss StreuneR",
                                   "Boss Devolarium",
                                   "Battleray",
                                   "Uber Battleray",
                                   "Interceptor",
                                   "Uber Interceptor",
                                   "Barracuda",
                                   "Uber Barracuda",
                                   "Saboteur",
                                   "Uber Saboteur",
                                   "Annihilator",
                                   "Uber Annihilator",
                                   "Uber Kristallon",
                                   "Uber Kristallin",
                                   "Uber Lordakium",
                                   "Uber Devolarium",
                                   "Uber Saimon",
                                   "Uber Mordon",
                                   "Uber Sibelon",
                                   "Protegit Chaos",
                                   "Saturn Goliath",
                                   "Saturn Venom",
                                   "Saturn Diminisher",
                                   "Saturn Sentinel",
                                   "Saturn Spectrum",
                                   "Saturn Solace"};
    return names;
}

} // namespace velto

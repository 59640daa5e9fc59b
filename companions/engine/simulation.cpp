/*
 * Moves a small made-up map forward in time and writes its state out as one tagged text frame. The
 * constructor, setHuntList() and populate() fill the lists, step() changes them and frame() only
 * reads them, so asking for a frame never disturbs the run. Within a step the NPCs and ships drift
 * first, then the goal is chosen, then the hero flies or attacks, and after that comes what
 * depends on the hero's new place: path, boxes and pet. m_dest and m_target carry the goal from
 * step() to frame(), where a negative x or index means there is none.
 */
#include "simulation.h"

#include <QLineF>
#include <QtMath>

namespace velto::sim {

namespace {
// Frames carry whole numbers: 10499.6 goes out as 10500.
QString num(double v)
{
    return QString::number(qRound64(v));
}

// The value goes in as it stands, without escaping, so it may itself be a run of finished tags.
// frame() builds its lists that way.
QString tag(const char* name, const QString& value)
{
    const QString n = QString::fromLatin1(name);
    return u'<' + n + u'>' + value + QStringLiteral("</") + n + u'>';
}

QString xy(QPointF p)
{
    return tag("X", num(p.x())) + tag("Y", num(p.y()));
}

constexpr double kHeroSpeed = 1200; // units per second
} // namespace

// Random values come from m_rng in the order of the calls, so the seed fixes the starting map. One
// more draw near the top would shift what is made after it.
Simulation::Simulation(quint32 seed) : m_rng(seed)
{
    // An empty list selects the built-in names, so m_hunt has entries from here on. populate()
    // relies on that when it takes an index modulo the list's size.
    setHuntList({});
    for (int i = 0; i < 12; ++i)
        m_boxes << makeBox();
    const char* types[] = {"friend", "clan_pna", "clan_mate", "enemy", "clan_war", "other"};
    const char* assets[] = {"Goliath", "Vengeance", "Citadel", "Spearhead", "Aegis", "Pet"};
    for (int i = 0; i < 6; ++i) {
        Ship s{QString::fromLatin1(types[i]),
               QString::fromLatin1(assets[i]),
               QStringLiteral("Pilot%1").arg(i),
               1000 + i,
               randomPoint(),
               {}};
        s.velocity = QPointF(m_rng.bounded(400) - 200, m_rng.bounded(400) - 200);
        m_ships << s;
    }
    m_barriers << QRectF(QPointF(4000, 3000), QPointF(5500, 4200))
               << QRectF(QPointF(15000, 9000), QPointF(16800, 10000));
    for (int i = 0; i < 4; ++i)
        m_palladium << randomPoint();
    for (int i = 0; i < 3; ++i)
        m_mines << randomPoint();
    m_memorized << Box{QStringLiteral("memorized"), {}, randomPoint()};
}

QPointF Simulation::randomPoint(double margin)
{
    // With the default margin of 500, x runs from 500 to just under 20500 and y from 500 to just
    // under 13000. The margin must stay below half the map's height, or there is no range left to
    // draw from.
    return {margin + m_rng.bounded(kMapW - 2 * margin), margin + m_rng.bounded(kMapH - 2 * margin)};
}

Npc Simulation::makeNpc(const QString& name)
{
    Npc n;
    n.name = name;
    n.pos = randomPoint();
    n.dest = randomPoint();
    // Gives 20000 to 219999. The shield is half of this, so hpMax has to be set before shdMax.
    n.hpMax = 20000 + m_rng.bounded(200000);
    n.hp = n.hpMax;
    n.shdMax = n.hpMax / 2;
    n.shd = n.shdMax;
    return n;
}

Box Simulation::makeBox()
{
    static const char* kinds[] = {"normal", "special", "craft_resource"};
    static const char* names[] = {"BONUS_BOX", "GIFT_BOX", "MOCOSUM"};
    // One index serves both arrays, so type and name stay paired; a new kind needs an entry in
    // each and a higher bound here.
    const int k = m_rng.bounded(3);
    return {QString::fromLatin1(kinds[k]), QString::fromLatin1(names[k]), randomPoint()};
}

void Simulation::setHuntList(const QStringList& npcNames)
{
    m_hunt = npcNames;
    if (m_hunt.isEmpty())
        m_hunt = {QStringLiteral("Streuner"), QStringLiteral("Lordakia"), QStringLiteral("Mordon")};
    m_npcs.clear();
    // The names take turns: with three of them, the first gets four NPCs and the others three
    // each.
    for (int i = 0; i < 10; ++i)
        m_npcs << makeNpc(m_hunt[i % m_hunt.size()]);
    // A few that are not hunted.
    m_npcs << makeNpc(QStringLiteral("Kristallin")) << makeNpc(QStringLiteral("Boss Sibelon"));
    // An index kept from before would point into the list that was just replaced.
    m_target = -1;
}

// NPCs, boxes, path and barriers are replaced, while ships are only topped up. The path made here
// lasts until the next step(), which works out its own.
void Simulation::populate(int npcs, int ships, int boxes, int pathPoints, int barriers)
{
    m_npcs.clear();
    for (int i = 0; i < npcs; ++i)
        m_npcs << makeNpc(m_hunt[i % m_hunt.size()]);
    // Asking for 8 ships keeps the constructor's six and adds two with ids 6 and 7; asking for
    // fewer than are there removes none. The added ships have no velocity and stand still.
    while (m_ships.size() < ships) {
        Ship s{QStringLiteral("enemy"), QStringLiteral("Goliath"),
               QStringLiteral("P"),     int(m_ships.size()),
               randomPoint(),           {}};
        m_ships << s;
    }
    m_boxes.clear();
    for (int i = 0; i < boxes; ++i)
        m_boxes << makeBox();
    m_path.clear();
    for (int i = 0; i < pathPoints; ++i)
        m_path << randomPoint();
    m_barriers.clear();
    for (int i = 0; i < barriers; ++i) {
        // The wide margin keeps barriers on the map: a corner lies below (20000, 12500) and the
        // size is at most 899 by 599, so the far corner stays below (20899, 13099).
        const QPointF p = randomPoint(1000);
        m_barriers << QRectF(p, p + QPointF(300 + m_rng.bounded(600), 200 + m_rng.bounded(400)));
    }
    // Lets a frame taken before the next step() report the first NPC as target. With no NPCs the
    // index is out of range, which frame() checks for.
    m_target = 0;
}

void Simulation::steer(QPointF target)
{
    // A point of (-50, 14000) becomes (0, 13500). The lower bound matters beyond the map's edge,
    // because a negative x in m_dest stands for no destination.
    m_dest = QPointF(qBound(0.0, target.x(), kMapW), qBound(0.0, target.y(), kMapH));
    m_steered = true;
    action = QStringLiteral("Moving to the point you chose");
}

// Scans all NPCs for the nearest one whose name is in the hunt list. On equal distances the
// earlier one wins, and -1 comes back when none is hunted.
int Simulation::targetIndex() const
{
    int best = -1;
    double bestDistance = 1e18;
    for (int i = 0; i < m_npcs.size(); ++i) {
        if (!m_hunt.contains(m_npcs[i].name))
            continue;
        const double d = QLineF(m_hero, m_npcs[i].pos).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void Simulation::step(double seconds)
{
    m_clock += seconds;
    // NPCs and ships drift.
    for (Npc& n : m_npcs) {
        const QLineF way(n.pos, n.dest);
        // The near case also keeps the division below away from a zero length. Otherwise a step of
        // 0.1 seconds moves the NPC 15 units.
        if (way.length() < 50)
            n.dest = randomPoint();
        else
            n.pos += (n.dest - n.pos) / way.length() * 150 * seconds;
    }
    for (Ship& s : m_ships) {
        s.pos += s.velocity * seconds;
        if (s.pos.x() < 0 || s.pos.x() > kMapW)
            s.velocity.setX(-s.velocity.x());
        if (s.pos.y() < 0 || s.pos.y() > kMapH)
            s.velocity.setY(-s.velocity.y());
    }

    // Choose where to go: the user's point, else the nearest hunted NPC.
    if (m_steered) {
        // While steered the hero has no target, so it passes NPCs without attacking and flies
        // right up to the point.
        m_target = -1;
        if (QLineF(m_hero, m_dest).length() < 60)
            m_steered = false;
    }
    // Tested afresh instead of in an else, so that the step in which steering ends already picks
    // an NPC.
    if (!m_steered) {
        // Chosen again in each unsteered step, since NPCs move and another may have become the
        // nearest. m_dest is a copy of the position and would go stale otherwise.
        m_target = targetIndex();
        m_dest = m_target >= 0 ? m_npcs[m_target].pos : QPointF(-1, -1);
    }

    if (m_dest.x() >= 0) {
        const QLineF way(m_hero, m_dest);
        // An NPC is attacked from 500 units away, while a chosen point is flown to directly.
        const double reach = m_target >= 0 ? 500 : 0;
        if (way.length() > reach) {
            // Stops the hero at the edge of its reach. From 560 units away, a step of 0.1 seconds
            // would allow 120 units, but only 60 are flown.
            const double stepLength = qMin(way.length() - reach, kHeroSpeed * seconds);
            m_hero += (m_dest - m_hero) / way.length() * stepLength;
            // Without steering, an x of 0 or more can only have come from a target found above, so
            // the index is valid here.
            if (!m_steered)
                action = QStringLiteral("Flying to ") + m_npcs[m_target].name;
        } else if (m_target >= 0) {
            Npc& n = m_npcs[m_target];
            action = QStringLiteral("Attacking ") + n.name;
            const int damage = int(25000 * seconds);
            // Half the damage goes to the shield as long as it lasts, and the hull takes the rest.
            // A step of 0.1 seconds deals 2500: normally 1250 each, but with 400 of shield left it
            // is 400 and 2100.
            const int fromShield = qMin(n.shd, damage / 2);
            n.shd -= fromShield;
            n.hp -= damage - fromShield;
            if (n.hp <= 0) {
                ++kills;
                uridium += 100;
                credits += 8000;
                xp += 3200;
                honour += 16;
                // The successor takes the same slot and name, so the list keeps its length and the
                // hunt does not run out of NPCs.
                n = makeNpc(n.name);
                // The slot now holds a fresh NPC somewhere else, which must not be reported as the
                // one under attack. The next step chooses again.
                m_target = -1;
            }
        }
    }
    m_path.clear();
    // Four points at quarters of the way, without the hero's own: from (0, 0) to (400, 800) they
    // start at (100, 200) and end on the destination.
    if (m_dest.x() >= 0) {
        for (int i = 1; i <= 4; ++i)
            m_path << m_hero + (m_dest - m_hero) * i / 4.0;
    }
    // Boxes within reach are collected.
    for (int i = m_boxes.size() - 1; i >= 0; --i) {
        if (QLineF(m_hero, m_boxes[i].pos).length() < 300) {
            // Running from the end makes this removal possible inside the loop: only boxes already
            // looked at shift down. The replacement lands at the end and is not tested until the
            // next step.
            m_boxes.removeAt(i);
            m_boxes << makeBox();
            ++boxesCollected;
            uridium += 5;
        }
    }
    // The pet closes part of the gap to a spot beside the hero, 30% in a step of 0.1 seconds. The
    // cap of 1 keeps it from overshooting when a step is longer than a third of a second.
    m_pet += (m_hero + QPointF(-150, 120) - m_pet) * qMin(1.0, 3 * seconds);
    m_shd = qMin(m_shdMax, m_shd + int(2000 * seconds));
    subAction = QStringLiteral("Kills: %1, boxes: %2").arg(kills).arg(boxesCollected);
    // Goes up by one each minute and runs from 1 to 40: 150 seconds give 3, and at 2400 seconds it
    // is back to 1.
    m_wave = 1 + int(m_clock / 60) % 40;
}

QString Simulation::frame(bool withQuests) const
{
    QString f;
    // Only an estimate, to spare the string repeated growth; a longer frame still fits.
    f.reserve(8192 + m_npcs.size() * 150 + m_boxes.size() * 110 + m_ships.size() * 160);
    f += tag("MAP", QStringLiteral("1-1")) + tag("COMP", QStringLiteral("MMO")) +
         tag("FPS", QStringLiteral("60")) + tag("RAM", QStringLiteral("812")) +
         tag("PING", QStringLiteral("42")) + tag("WAVE", QString::number(m_wave)) +
         tag("CBS_D", QStringLiteral("Clan")) + tag("CBS_N", QStringLiteral("Station")) +
         tag("MAPW", num(kMapW)) + tag("MAPH", num(kMapH)) + tag("CARGO", QStringLiteral("120")) +
         tag("CFG", QStringLiteral("1")) + tag("MAXCARGO", QStringLiteral("3000")) +
         tag("DREWARDS", QStringLiteral("100")) + tag("HS", QStringLiteral("0")) +
         tag("ACTION", action) + tag("SUBACTION", subAction) + tag("SPEED", QStringLiteral("520")) +
         tag("UPGRADED_LASERS", QStringLiteral("45"));
    f += tag("PET_X", num(m_pet.x())) + tag("PET_Y", num(m_pet.y())) +
         tag("PETHP", QStringLiteral("60000")) + tag("PETMAXHP", QStringLiteral("75000")) +
         tag("PETNAME", QStringLiteral("P.E.T. 15"));
    // Switches every 30 seconds: 0 for the first 30, 1 for the next 30, and so on.
    f += tag("EMERGENCYQUEST", (int(m_clock) / 30) % 2 ? QStringLiteral("1") : QStringLiteral("0"));
    f += tag("BOOSTERS",
             QStringLiteral(
                 "|<NAME>DAMAGE</NAME><TIME>09:59:00</TIME><AMMOUNT>10</AMMOUNT>"
                 "|<NAME>SHIELD</NAME><TIME>03:12:00</TIME><AMMOUNT>25</AMMOUNT>"
                 "|<NAME>HITPOINTS</NAME><TIME>01:00:00</TIME><AMMOUNT>10</AMMOUNT>"
                 "|<NAME>ABILITY_COOLDOWN_TIME</NAME><TIME>00:30:00</TIME><AMMOUNT>5</AMMOUNT>"
                 "|<NAME>HONOUR_POINTS</NAME><TIME>02:00:00</TIME><AMMOUNT>10</AMMOUNT>"
                 "|<NAME>EXPERIENCE_POINTS</NAME><TIME>02:00:00</TIME><AMMOUNT>10</AMMOUNT>|"));
    // Each item in a list ends with a bar, the last one too, and an empty list still gets its tag.
    QString barriers;
    for (const QRectF& b : m_barriers)
        barriers += tag("X1", num(b.left())) + tag("Y1", num(b.top())) + tag("X2", num(b.right())) +
                    tag("Y2", num(b.bottom())) + u'|';
    f += tag("BARRIERS_LIST", barriers);
    f += tag("EDGES_LIST", xy({200, 200}) + u'|' + xy({kMapW - 200, kMapH - 200}) + u'|');
    f += tag("CBS_X", QStringLiteral("15500")) + tag("CBS_Y", QStringLiteral("3500")) +
         tag("CBSTYPE", QStringLiteral("cbs-construction")) +
         tag("CBS_MODULES", xy({15300, 3300}) + u'|' + xy({15700, 3700}) + u'|');
    f += tag("BASEPOINTS_LIST", tag("TYPE", QStringLiteral("company-base")) + xy({1000, 1000}) +
                                    u'|' + tag("TYPE", QStringLiteral("turret")) + xy({1600, 900}) +
                                    u'|' + tag("TYPE", QStringLiteral("turret")) + xy({900, 1600}) +
                                    u'|');
    f += tag("HERO_X", num(m_hero.x())) + tag("HERO_Y", num(m_hero.y()));
    // Without a destination both tags are still written, but empty, so the internal -1 does not
    // show up as a coordinate.
    if (m_dest.x() >= 0)
        f += tag("HERO_DX", num(m_dest.x())) + tag("HERO_DY", num(m_dest.y()));
    else
        f += tag("HERO_DX", QString()) + tag("HERO_DY", QString());
    QString npcs;
    for (const Npc& n : m_npcs)
        npcs += tag("TYPE", n.name) + xy(n.pos) + tag("DESTINATION_X", num(n.dest.x())) +
                tag("DESTINATION_Y", num(n.dest.y())) + u'|';
    f += tag("NPC_LIST", npcs);
    f += tag("HP", QString::number(m_hp)) + tag("SHD", QString::number(m_shd)) +
         tag("HPMAX", QString::number(m_hpMax)) + tag("SHDMAX", QString::number(m_shdMax));
    // Covers both -1 and an index beyond the list. In the other branch the hit point and shield
    // tags are left out altogether.
    if (m_target >= 0 && m_target < m_npcs.size()) {
        const Npc& t = m_npcs[m_target];
        f += tag("TARGET_NAME", t.name) + tag("TARGET_HP", QString::number(t.hp)) +
             tag("TARGET_HPMAX", QString::number(t.hpMax)) +
             tag("TARGET_SHD", QString::number(t.shd)) +
             tag("TARGET_SHDMAX", QString::number(t.shdMax)) + tag("TARGET_X", num(t.pos.x())) +
             tag("TARGET_Y", num(t.pos.y()));
    } else {
        f += tag("TARGET_NAME", QString()) + tag("TARGET_X", QStringLiteral("-1")) +
             tag("TARGET_Y", QStringLiteral("-1"));
    }
    QString boxes;
    for (const Box& b : m_boxes)
        boxes += tag("TYPE", b.type) + tag("NAME", b.name) + xy(b.pos) + u'|';
    f += tag("BOXES_LIST", boxes);
    QString memorized;
    for (const Box& b : m_memorized)
        memorized += tag("TYPE", b.type) + xy(b.pos) + u'|';
    f += tag("MEMORIZED_BOXES", memorized);
    QString path;
    for (const QPointF& p : m_path)
        path += xy(p) + u'|';
    f += tag("PATH", path);
    f += tag("BOOTY_LIST", tag("TYPE", QStringLiteral("booty")) + xy({7000, 9000}) +
                               tag("NAME", QStringLiteral("Green Booty")) + u'|');
    QString palladium;
    for (const QPointF& p : m_palladium)
        palladium += tag("TYPE", QStringLiteral("palladium")) + xy(p) + u'|';
    f += tag("PALLADIUM_LIST", palladium);
    f += tag("PLUTUS_GENERATORS",
             tag("TYPE", QStringLiteral("plutus-generator-green")) + xy({12000, 11000}) + u'|' +
                 tag("TYPE", QStringLiteral("plutus-generator-red")) + xy({13000, 11500}) + u'|');
    QString ships;
    for (const Ship& s : m_ships)
        ships += tag("TYPE", s.type) + tag("ASSET", s.asset) + tag("NAME", s.name) +
                 tag("ID", QString::number(s.id)) + xy(s.pos) + u'|';
    f += tag("SHIPS_LIST", ships);
    f += tag("GATES_LIST", tag("ID", QStringLiteral("1")) + tag("TYPE", QStringLiteral("1")) +
                               xy({18500, 11500}) + u'|' + tag("ID", QStringLiteral("2")) +
                               tag("TYPE", QStringLiteral("51")) + xy({2000, 11500}) + u'|');
    // The count in the quest text stops at its goal: 27 kills still read 20/20.
    if (withQuests)
        f += tag("QUESTSINFO",
                 QStringLiteral("[total_quests:1][quest_1_start][quest_start:Hunter][quest_id:42]"
                                "[conditions_idx:1][condition_1_start][condition_description:Kill "
                                "Streuner][condition_goal:%1/20][condition_map:1-1]"
                                "[condition_1_end][quest_1_end]")
                     .arg(qMin(kills, 20)));
    QString mines;
    for (const QPointF& p : m_mines)
        mines += xy(p) + u'|';
    f += tag("MINES", mines);
    f += tag("RELAYS", xy({9000, 2000}) + u'|');
    f += tag("LOCATOR", xy({-1, -1}));
    f += tag("GROUP_MEMBERS", QStringLiteral("3"));
    f += tag("RELOAD", QStringLiteral("0"));
    return f;
}

} // namespace velto::sim

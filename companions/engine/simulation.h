#pragma once
// A small simulated map for the engine stand-in: a hero that hunts the NPCs of
// the profile's list, collects boxes, follows steering, and everything else a
// status frame can report.

#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace velto::sim {

struct Npc {
    QString name;
    QPointF pos;
    QPointF dest;
    int hp = 0;
    int hpMax = 0;
    int shd = 0;
    int shdMax = 0;
};

struct Box {
    QString type; // "normal", "special", "craft_resource"
    QString name;
    QPointF pos;
};

struct Ship {
    QString type; // friend, clan_pna, clan_mate, enemy, clan_war, other
    QString asset;
    QString name;
    int id = 0;
    QPointF pos;
    QPointF velocity;
};

class Simulation {
public:
    static constexpr double kMapW = 21000;
    static constexpr double kMapH = 13500;

    explicit Simulation(quint32 seed = 1);

    void setHuntList(const QStringList& npcNames);
    QStringList huntList() const { return m_hunt; }
    // Crowded maps for measuring: many of everything.
    void populate(int npcs, int ships, int boxes, int pathPoints, int barriers);

    void steer(QPointF target); // MOVE_HERO
    void step(double seconds);
    QString frame(bool withQuests) const;

    // Statistics the engine keeps.
    qint64 uridium = 0;
    qint64 credits = 0;
    qint64 xp = 0;
    qint64 honour = 0;
    int kills = 0;
    int boxesCollected = 0;
    QString action = QStringLiteral("Starting");
    QString subAction;

private:
    Npc makeNpc(const QString& name);
    Box makeBox();
    QPointF randomPoint(double margin = 500);
    int targetIndex() const;

    QRandomGenerator m_rng;
    QStringList m_hunt;
    QPointF m_hero{10500, 6750};
    QPointF m_dest{-1, -1};
    bool m_steered = false;
    int m_hp = 256000, m_hpMax = 256000, m_shd = 180000, m_shdMax = 180000;
    QList<Npc> m_npcs;
    QList<Box> m_boxes;
    QList<Box> m_memorized;
    QList<Ship> m_ships;
    QList<QPointF> m_path;
    QList<QRectF> m_barriers;
    QList<QPointF> m_palladium;
    QList<QPointF> m_mines;
    QPointF m_pet{10400, 6800};
    int m_target = -1;
    double m_clock = 0;
    int m_wave = 1;
};

} // namespace velto::sim

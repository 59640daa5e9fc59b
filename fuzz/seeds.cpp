// Writes the fuzzers' starting corpora: seeds <frames folder> [<profile folder>
// <statistics folder>]. Simulated status frames, each behind one control byte; a
// profile of the store's initial values with a few list rows; the engine's three
// statistics files as one input.
#include "simulation.h"

#include "profile/profile.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>

namespace {

// Opening with WriteOnly empties a file that is already there, so a second run replaces its seeds.
// A short write counts as failure, like a failed open.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Each folder is optional after the first and is made if absent. The first failed step returns 1
// and leaves the files written before it.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    velto::sim::Simulation sim(7);
    sim.setHuntList({QStringLiteral("-=[ Streuner ]=-"), QStringLiteral("-=[ Lordakia ]=-")});
    sim.populate(6, 4, 5, 4, 3);
    for (int i = 0; i < 8; ++i) {
        sim.step(0.5);
        // The control byte differs in all eight files: 0, 37, 74 and so on to 222, then 7 * 37 =
        // 259, which wraps to 3.
        if (!write(folder + QStringLiteral("/frame%1").arg(i),
                   QByteArray(1, char(i * 37)) + sim.frame(i % 2).toUtf8()))
            return 1;
    }
    if (argc >= 3) {
        const QString profiles = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(profiles);
        velto::SettingsStore store(velto::allForms());
        velto::SectionBodies sections;
        sections.setBody(u"NPC_SETTINGS_2",
                         QStringLiteral("[npc:-=[ Streuner ]=-] [Distance:600] [Ammo:x-2]\r\n"
                                        "[npc:-=[ Lordakia ]=-] [Distance:500] [Ammo:x-1]\r\n"));
        QString text, error;
        // The || stops at a failed build, so no profile file is opened for it.
        if (!velto::buildProfileText(store, sections, text, error) ||
            !write(profiles + QStringLiteral("/profile"), text.toUtf8()))
            return 1;
    }
    if (argc >= 4) {
        const QString stats = QString::fromLocal8Bit(argv[3]);
        QDir().mkpath(stats);
        const QByteArray account = "<GG2>0</GG2><GG3>4</GG3><RP2>0</RP2><RP3>8</RP3><RN>Pilot</RN>";
        const QByteArray bot =
            "[total_xp:1000400]\r\n[xp:400]\r\n[uridium:35]\r\n[credits:1200]\r\n"
            "[resource_aurus:3]\r\n[revive_counter:0]\r\n[refresh_counter:1]\r\n";
        const QByteArray gates =
            "<GG_A>2</GG_A><GG_B>0</GG_B><GG_LOGFILES_COLLECTED>5</GG_LOGFILES_COLLECTED>";
        // The order must match the names array in fuzz_stats.cpp, which splits at zero bytes:
        // account goes to account_statistics.json, bot to BOT_STATS.json, gates to
        // bot_statistics.json. A zero byte inside a part would shift the rest.
        if (!write(stats + QStringLiteral("/statistics"), account + '\0' + bot + '\0' + gates))
            return 1;
    }
    return 0;
}

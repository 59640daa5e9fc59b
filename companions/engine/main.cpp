// Stand-in for the bot engine: it honours the launch string, the three links, the
// command frames, the profile, the bot log and the statistics files, and plays a
// simulated map instead of the game. It also serves as a dry run of a profile.
//
// Scenario: the variable VELTO_ENGINE_SCENARIO, or the file "engine_scenario.txt"
// beside the engine, lists comma-separated extras: "terminateBrowser",
// "gameClientNotSupported", "cleanCache", "settingsError", "quests", "noBrowser",
// "earning" (a steady trickle of earnings every second).
#include "simulation.h"
#include "text/cp1252.h"
#include "text/files.h"
#include "text/text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace velto;

namespace {

// Begins each command frame sent from here; map frames go out without it being added.
const QString kCommandId = QStringLiteral("[bt:-3387673341]");

// For "initializeBrowser" this gives the id followed by
// "[command:initializeBrowser][parameters:]". The parameters are always left empty.
QString commandFrame(const QString& command)
{
    return kCommandId + QStringLiteral("[command:") + command + QStringLiteral("][parameters:]");
}

// Holds two links: m_client connects out to the ClientPort and carries map frames and commands,
// while m_commands listens on the ServerPort for orders. Timers and socket handlers all run on the
// one event loop, so they share m_sim without locks; a handler that blocks would stop the frames
// as well.
class Engine : public QObject {
public:
    // Only reads the settings and wires the timers. They stay stopped until onConnected starts
    // them.
    Engine(QString dataFolder, QString launch)
        : m_data(std::move(dataFolder)), m_launch(std::move(launch))
    {
        const QString scenarioFile = m_data + QStringLiteral("/engine_scenario.txt");
        // The variable and the file add to each other. With the variable unset and "quests" in the
        // file the text is ",quests", and the empty part before the comma is dropped.
        const QString scenario = qEnvironmentVariable("VELTO_ENGINE_SCENARIO") + u',' +
                                 readTextFile(scenarioFile).trimmed();
        for (const QString& s : scenario.split(u',', Qt::SkipEmptyParts))
            m_scenario << s.trimmed();
        const int fps = qEnvironmentVariableIntValue("VELTO_ENGINE_FPS");
        // An unset, unreadable or negative rate falls back to 25 frames a second, an interval of
        // 40 ms. A rate of 60 gives 16 ms by whole-number division, and 500 is cut to 200, which
        // gives 5 ms.
        m_frameTimer.setInterval(1000 / (fps > 0 ? qMin(fps, 200) : 25));
        connect(&m_frameTimer, &QTimer::timeout, this, &Engine::tick);
        m_statsTimer.setInterval(1000);
        connect(&m_statsTimer, &QTimer::timeout, this, &Engine::writeStatistics);
    }

    // Fails only when a port is missing. True does not mean connected: the link comes up later in
    // the event loop, and a failed listen is logged while the engine carries on without commands.
    bool start()
    {
        // A missing or non-numeric value turns into 0, which the check below treats as no port.
        const quint16 clientPort = quint16(bracketValue(m_launch, u"ClientPort").toUInt());
        const quint16 serverPort = quint16(bracketValue(m_launch, u"ServerPort").toUInt());
        if (clientPort == 0 || serverPort == 0) {
            log(QStringLiteral("Engine: the launch string names no ports"));
            return false;
        }
        log(QStringLiteral("Engine started, build ") + bracketValue(m_launch, u"version") +
            QStringLiteral(", user agent ") + bracketValue(m_launch, u"userAgent"));
        connect(&m_commands, &QTcpServer::newConnection, this, &Engine::acceptCommandLink);
        if (!m_commands.listen(QHostAddress::LocalHost, serverPort))
            log(QStringLiteral("Engine: cannot listen for commands"));
        // The handlers are attached before connectClient is called, so no early result is missed.
        connect(&m_client, &QTcpSocket::connected, this, &Engine::onConnected);
        // The engine ends with the tool: once an established link closes, the event loop quits
        // with code 0.
        connect(&m_client, &QTcpSocket::disconnected, qApp, &QCoreApplication::quit);
        // Covers the tool not listening yet. Each failed attempt is followed by another after 500
        // ms, until connectClient gives up.
        connect(&m_client, &QTcpSocket::errorOccurred, this, [this] {
            if (m_client.state() != QAbstractSocket::ConnectedState)
                QTimer::singleShot(500, this, [this] { connectClient(); });
        });
        m_clientPort = clientPort;
        connectClient();
        // Read before the link is up, so the hunt list is in place when the first frame is made.
        loadProfile();
        return true;
    }

private:
    void connectClient()
    {
        // Allows 40 attempts and ends the program with code 1 on the 41st call. When each one is
        // refused at once, that is about 20 seconds. The first call comes from start(), before the
        // event loop runs, where exit() would have no effect; the limit cannot be reached that
        // early.
        if (++m_connectTries > 40) {
            QCoreApplication::exit(1);
            return;
        }
        m_client.connectToHost(QHostAddress::LocalHost, m_clientPort);
    }

    void onConnected()
    {
        log(QStringLiteral("Engine connected to the tool"));
        if (!m_scenario.contains(QStringLiteral("noBrowser")))
            send(commandFrame(QStringLiteral("initializeBrowser")));
        if (m_scenario.contains(QStringLiteral("settingsError")))
            writeFileBytes(m_data + QStringLiteral("/SettingsError.log"), "ClientVersion");
        // Give the command its own delivery before frames follow.
        QTimer::singleShot(400, this, [this] {
            // Started together with the frame timer, so the first step does not include the 400 ms
            // spent waiting.
            m_clock.start();
            m_frameTimer.start();
            m_statsTimer.start();
            scheduleScenario();
        });
    }

    // Sends the chosen extras one by one in the order of the array, whatever their order in the
    // scenario. Those not chosen take up no time: with only "cleanCache" and "terminateBrowser"
    // they go out after 1500 and 3000 ms.
    void scheduleScenario()
    {
        int delay = 1500;
        for (const char* name : {"gameClientNotSupported", "cleanCache", "terminateBrowser"}) {
            if (!m_scenario.contains(QString::fromLatin1(name)))
                continue;
            QString command = QString::fromLatin1(name);
            // The names on the link differ from the scenario names for these two; the third is
            // sent as it is.
            if (command == u"cleanCache")
                command = QStringLiteral("CleanCache");
            if (command == u"terminateBrowser")
                command = QStringLiteral("terminateBrowserProcess");
            // The command is captured by value because the timer fires long after this turn of the
            // loop has ended.
            QTimer::singleShot(delay, this, [this, command] {
                // Set before sending, so the next three ticks send no frame. At 25 frames a second
                // that is about 120 ms.
                m_holdFrames = 3; // keep the command alone on the link for a moment
                send(commandFrame(command));
                log(QStringLiteral("Engine sent ") + command);
            });
            delay += 1500;
        }
    }

    void acceptCommandLink()
    {
        // One signal can stand for several waiting connections, so they are taken until none is
        // left.
        while (QTcpSocket* s = m_commands.nextPendingConnection()) {
            if (!s->peerAddress().isLoopback()) {
                s->abort();
                s->deleteLater();
                continue;
            }
            // The handler passes on whatever has arrived so far, without buffering: a command
            // split over two reads is not joined.
            connect(s, &QTcpSocket::readyRead, this,
                    [this, s] { onCommands(cp1252::decode(s->readAll())); });
            // Without this, closed sockets would pile up as children of the server until the
            // engine ends.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    void onCommands(const QString& text)
    {
        // Several frames may arrive together; act on each.
        const QStringList parts = text.split(QStringLiteral("[command:"), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            // The split removed the marker, so it is put back for bracketValue. In
            // "[bt:1][command:PAUSEBOT][parameters:]" the text before the marker becomes a part of
            // its own, which matches no command below and is ignored.
            const QString frame = QStringLiteral("[command:") + part;
            const QString command = bracketValue(frame, u"command");
            const QString parameters = bracketValue(frame, u"parameters");
            if (command == u"MOVE_HERO") {
                bool okX = false, okY = false;
                const double x = tagValue(parameters, u"X").toDouble(&okX);
                const double y = tagValue(parameters, u"Y").toDouble(&okY);
                // Both coordinates must be numbers. If either is missing or malformed, the hero
                // keeps its present course.
                if (okX && okY) {
                    m_sim.steer({x, y});
                    log(QStringLiteral("Engine: moving the hero to %1, %2").arg(x).arg(y));
                }
            } else if (command == u"PAUSEBOT") {
                // Ends both the steps and the frames, as tick does both. The statistics timer
                // keeps running, and no command handled here starts the frames again.
                m_frameTimer.stop();
                m_sim.action = QStringLiteral("Paused");
                log(QStringLiteral("Engine paused"));
            } else if (command == u"UPDATE_SETTINGS") {
                // Reads the folder again, so a profile saved since the start takes effect without
                // a restart.
                loadProfile();
            }
        }
    }

    // The newest profile in the profiles folder.
    void loadProfile()
    {
        // QDir::Time sorts by modification time with the newest first, so the first acceptable
        // file in the loop is the one wanted.
        const QFileInfoList files =
            QDir(m_data + QStringLiteral("/Profiles")).entryInfoList(QDir::Files, QDir::Time);
        QString name;
        QStringList npcs;
        for (const QFileInfo& f : files) {
            // The template does not count as a profile, even when it was written last.
            if (f.fileName() == u"blank_Profile.json")
                continue;
            name = f.fileName();
            // The section is a list of rows separated by CR LF, each naming its NPC in an
            // "[npc:...]" field.
            const QString body = tagValue(readTextFile(f.filePath()), u"NPC_SETTINGS_2");
            for (const QString& row : body.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                const QString npc = bracketValue(row, u"npc");
                if (textContains(row, u"[npc:") && !npc.isEmpty())
                    npcs << npc;
            }
            // Only the newest file counts. If it names no NPCs, the older ones are not tried.
            break;
        }
        // Also called without any profile, in which case the empty list replaces the previous one.
        m_sim.setHuntList(npcs);
        // Logs the list as the simulation holds it. Both texts go into a single arg call, so a
        // "%2" inside a file name is not mistaken for a placeholder.
        log(QStringLiteral("Engine loaded profile %1: hunting %2")
                .arg(name.isEmpty() ? QStringLiteral("(none)") : name,
                     m_sim.huntList().join(QStringLiteral(", "))));
    }

    // Advances the map by the time that really passed, not by the timer's interval, so late ticks
    // do not slow the simulation down.
    void tick()
    {
        // restart() returns the milliseconds since the last call and begins anew. The 0.04 s used
        // when the clock is not running equals one interval at the default rate.
        const double seconds = m_clock.isValid() ? m_clock.restart() / 1000.0 : 0.04;
        // After a stall of 3 seconds the map moves on by 0.5 s only, which avoids one huge jump.
        m_sim.step(qMin(seconds, 0.5));
        // Checked after the step, so the map goes on moving while frames are held back.
        if (m_holdFrames > 0) {
            --m_holdFrames;
            return;
        }
        send(m_sim.frame(m_scenario.contains(QStringLiteral("quests"))));
    }

    // Rewrites all three statistics files from the simulation's counters, once a second after the
    // link is up.
    void writeStatistics()
    {
        // "earning": a steady trickle on top of the fights, so a short run earns.
        if (m_scenario.contains(QStringLiteral("earning"))) {
            // Added to the simulation's own counters, so the amounts build up from call to call:
            // 60 calls bring 420 uridium and 60 boxes.
            m_sim.uridium += 7;
            m_sim.xp += 120;
            m_sim.honour += 2;
            m_sim.credits += 450;
            ++m_sim.boxesCollected;
        }
        const qint64 ur = m_sim.uridium;
        QString stats;
        // Resources are derived from the boxes collected by whole-number division. Ten boxes give
        // 2 rinusk, 5 aurus, 1 bifenon and no hybrid alloy.
        const qint64 gained = m_sim.boxesCollected;
        // For experience, honour, uridium and credits the total is a fixed starting amount plus
        // the session's gain: 240 xp is reported as a total_xp of 1000240. The ammunition and
        // resource totals are constants and do not follow the gains.
        const QList<QPair<const char*, qint64>> values = {{"total_xp", 1000000 + m_sim.xp},
                                                          {"xp", m_sim.xp},
                                                          {"total_hon", 5000 + m_sim.honour},
                                                          {"hon", m_sim.honour},
                                                          {"total_uridium", 20000 + ur},
                                                          {"uridium", ur},
                                                          {"total_credits", 900000 + m_sim.credits},
                                                          {"credits", m_sim.credits},
                                                          {"total_lcb10", 100000},
                                                          {"total_mcb25", 50000},
                                                          {"total_mcb50", 20000},
                                                          {"total_ucb100", 8000},
                                                          {"total_sab", 5000},
                                                          {"ammo_lcb10", m_sim.kills * 40},
                                                          {"ammo_mcb25", m_sim.kills * 10},
                                                          {"ammo_mcb50", 0},
                                                          {"ammo_ucb100", 0},
                                                          {"ammo_sab", m_sim.kills * 5},
                                                          {"total_rinusk", 40},
                                                          {"resource_rinusk", gained / 5},
                                                          {"total_dscoin", 12},
                                                          {"resource_darksilvercoin", gained / 7},
                                                          {"total_bltrace", 3},
                                                          {"resource_bltrace", 0},
                                                          {"total_aurus", 90},
                                                          {"resource_aurus", gained / 2},
                                                          {"total_eternalf", 0},
                                                          {"resource_eternalf", 0},
                                                          {"total_bifenon", 7},
                                                          {"resource_bifenon", gained / 9},
                                                          {"total_hybrid_alloy", 4},
                                                          {"resource_hybrid_alloy", gained / 11},
                                                          {"total_scrap", 300},
                                                          {"resource_scrap", gained},
                                                          {"total_agate", 1},
                                                          {"resource_agate", 0},
                                                          {"total_mocosum", 12},
                                                          {"resource_mocosum", gained / 3},
                                                          {"total_plasmide", 25},
                                                          {"resource_plasmide", gained / 4},
                                                          {"revive_counter", 0},
                                                          {"refresh_counter", 0}};
        for (const auto& [key, value] : values)
            stats += bracketField(QString::fromLatin1(key), QString::number(value)) +
                     QStringLiteral("\r\n");
        writeTextFile(m_data + QStringLiteral("/BOT_STATS.json"), stats);
        // Both figures come from the kills: 3 kills give a GG3 of 3 and an RP3 of 6.
        writeTextFile(
            m_data + QStringLiteral("/account_statistics.json"),
            QStringLiteral("<GG2>0</GG2><GG3>%1</GG3><RP2>0</RP2><RP3>%2</RP3><RN>Pilot</RN>")
                .arg(m_sim.kills)
                .arg(m_sim.kills * 2));
        writeTextFile(m_data + QStringLiteral("/bot_statistics.json"),
                      QStringLiteral("<GG_A>0</GG_A><GG_B>0</GG_B><GG_G>0</GG_G><GG_E>0</GG_E>"
                                     "<GG_Z>0</GG_Z><GG_K>0</GG_K><GG_L>0</GG_L>"
                                     "<GG_VOUCHERS_COLLECTED>0</GG_VOUCHERS_COLLECTED>"
                                     "<GG_LOGFILES_COLLECTED>%1</GG_LOGFILES_COLLECTED>"
                                     "<GG_XENOMIT_COLLECTED>0</GG_XENOMIT_COLLECTED>"
                                     "<GG_ROCKETS_COLLECTED>0</GG_ROCKETS_COLLECTED>")
                          .arg(m_sim.boxesCollected));
    }

    // Text sent without a connection is dropped and not queued, which matters because the timers
    // may still fire after the link closes. No separator is added, so the receiver has to find the
    // frame limits itself.
    void send(const QString& text)
    {
        if (m_client.state() == QAbstractSocket::ConnectedState)
            m_client.write(cp1252::encode(text));
    }

    void log(const QString& line)
    {
        // Done for every line because the first one can be written before the folder exists;
        // mkpath succeeds when it is already there.
        QDir().mkpath(m_data + QStringLiteral("/Logs"));
        appendTextLine(m_data + QStringLiteral("/Logs/Log.tmp"),
                       QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss")) +
                           QStringLiteral(" [engine] ") + line);
    }

    QString m_data;
    QString m_launch;
    QStringList m_scenario;
    QTcpSocket m_client;
    QTcpServer m_commands;
    quint16 m_clientPort = 0;
    // Counts every attempt since the start and is never reset.
    int m_connectTries = 0;
    QTimer m_frameTimer;
    QTimer m_statsTimer;
    QElapsedTimer m_clock;
    int m_holdFrames = 0;
    // The process id makes the argument differ between engines running side by side. The explicit
    // cast is needed because braces reject the narrowing from 64 bits.
    sim::Simulation m_sim{quint32(QCoreApplication::applicationPid())};
};

} // namespace

// Ends with 2 when no launch string is given, and with 1 when it lacks a port or the tool cannot
// be reached.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    // The launch string arrives as Base64 over Windows-1252 bytes, so it is decoded in those two
    // stages.
    const QString launch = cp1252::decode(QByteArray::fromBase64(QByteArray(argv[1])));
    // Made after the application object, which its timers and sockets depend on, and therefore
    // destroyed before it.
    Engine engine(app.applicationDirPath(), launch);
    // Keep what the engine was started with, for anyone checking the launch.
    writeTextFile(app.applicationDirPath() + QStringLiteral("/engine_launch.txt"), launch);
    if (!engine.start())
        return 1;
    return app.exec();
}

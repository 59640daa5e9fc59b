// Play and Pause end to end: the real tool, engine and browser stand-ins, real
// processes and sockets, driven through the tool's widgets.
#include "e2etool.h"
#include "text/files.h"
#include "text/text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace velto;
using namespace Qt::StringLiterals;

// Starts the real tool as a child process and works its widgets through text commands, then checks
// the answers, the files it writes under Data and the processes it starts. Qt Test runs the slots
// in the order declared here, after initTestCase. Four of them share the folder m_dir, so a
// profile, log or settings file left by one is there for the next; the others build a folder of
// their own and can be reasoned about alone. Inside a test, commands and checks alternate: an
// answer or a polled state must confirm one step before the next relies on it.
class TstE2ePlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void playPauseShutdown();
    void mainWindowDespiteSilentService();
    void generalSettingsAndProfileBox();
    void languageChosenAndKept();
    void terminationSignalEndsInOrder();
    void settingsSurviveRestart_data();
    void settingsSurviveRestart();
    void unsavedChangesAskAtClose();
    void programSettingsFileInTheWay();
    void savesKeptAndOneRestored();

private:
    void copy(const QString& from, const QString& to);
    QTemporaryDir m_dir;
};

// Copies one item from the demo folder to a path relative to m_dir. QFile::copy neither creates
// folders nor overwrites, so the target folder must exist and the target file must not. A failed
// QVERIFY2 returns from this helper only: the caller goes on, but the failure is recorded against
// the running test.
void TstE2ePlay::copy(const QString& from, const QString& to)
{
    QVERIFY2(QFile::copy(QStringLiteral(VELTO_DEMO_DIR) + u'/' + from, m_dir.filePath(to)),
             qPrintable(from));
}

void TstE2ePlay::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // mkpath creates Data along with Profiles, which the copies into Data below depend on.
    QDir(m_dir.path()).mkpath(QStringLiteral("Data/Profiles"));
    copy(QStringLiteral("velto-tool"), QStringLiteral("velto-tool"));
    copy(QStringLiteral("ZarnikBrowser"), QStringLiteral("ZarnikBrowser"));
    copy(QStringLiteral("Data/Do5DedizoVera"), QStringLiteral("Data/Do5DedizoVera"));
    copy(QStringLiteral("Data/Du5Vizav"), QStringLiteral("Data/Du5Vizav"));
    // A working profile: a client is chosen, so loading it lets Play start the engine.
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("Data/Profiles/autolock.json")),
                          u"[settings]\r\nClientName=Official\r\n\r\n<NPC_SETTINGS_2>\r\n"
                          u"[npc:Lordakia] [Distance:600] \r\n</NPC_SETTINGS_2>"));
}

void TstE2ePlay::playPauseShutdown()
{
    Tool tool(m_dir.path());
    // Commands go out only after the tool has printed its ready line; the profile is applied later
    // still, which is why that state is awaited separately before Play.
    QVERIFY(!tool.waitLine(QStringLiteral("ready")).isEmpty());
    // The main window is up and its caption set within a second.
    QVERIFY(tool.waitState(QStringLiteral("caption"),
                           [](const QString& v) { return v == u"Velto-Tool_|_v_1.24"; }));
    QVERIFY(tool.waitState(QStringLiteral("profileApplied"),
                           [](const QString& v) { return v == u"1"; }));

    // Play.
    tool.send("click btn_play");
    const QString launchFile = m_dir.filePath(QStringLiteral("Data/engine_launch.txt"));
    // The launch file can exist before its text has been written, so existence and content are
    // awaited one after the other.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launchFile), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!readTextFile(launchFile).isEmpty(), 5000);
    // Drops the two characters that end the line, so that the endsWith check further down can
    // compare against the last bracket.
    const QString launch = readTextFile(launchFile).chopped(2);
    const QString token = bracketValue(launch, u"version");
    // The token is 18 characters, each a digit or a letter from A to Z. Other tests can use it to
    // tell one engine start from another.
    QCOMPARE(token.size(), 18);
    for (QChar c : token)
        QVERIFY(c.isDigit() || (c >= u'A' && c <= u'Z'));
    QVERIFY(launch.startsWith(QStringLiteral("[version:")));
    QCOMPARE(bracketValue(launch, u"fromPid"), QString::number(tool.process().processId()));
    // The doubled backslashes put the visible characters \r\n into the expected text, not real
    // line breaks: the whole block travels inside one bracket of a single launch line.
    QVERIFY(launch.contains(
        QStringLiteral("[nameSpaces:<settings>Settings</settings>\\r\\n<version>10.0.48294409"
                       "</version>\\r\\n<heroManager>_-x1g</heroManager>\\r\\n<pingManager>_-6A"
                       "</pingManager>\\r\\n<deathManager>_-n25</deathManager>]")));
    QCOMPARE(bracketValue(launch, u"userAgent"), QStringLiteral("GameClient/1.6.9"));
    const QString clientPort = bracketValue(launch, u"ClientPort");
    const QString serverPort = bracketValue(launch, u"ServerPort");
    QCOMPARE(clientPort.size(), 4);
    QCOMPARE(serverPort.size(), 4);
    // Rebuilding the tail from the two ports already read proves their order and that nothing
    // follows them. With ports 4001 and 4002 the line must end in
    // [ClientPort:4001][ServerPort:4002].
    QVERIFY(launch.endsWith(
        QStringLiteral("[ClientPort:%1][ServerPort:%2]").arg(clientPort, serverPort)));
    QCOMPARE(tool.state(QStringLiteral("runState")), QStringLiteral("ACTIVE"));
    const qint64 enginePid = tool.state(QStringLiteral("enginePid")).toLongLong();
    tool.children << enginePid;
    QVERIFY(running(enginePid));

    // The engine connects; its "initializeBrowser" starts the browser, whose pid is read
    // and whose command link connects.
    QVERIFY(tool.waitState(QStringLiteral("clientConnected"),
                           [](const QString& v) { return v == u"1"; }));
    QVERIFY(tool.waitState(QStringLiteral("browserPid"),
                           [](const QString& v) { return v.toLongLong() > 0; }));
    const qint64 browserPid = tool.state(QStringLiteral("browserPid")).toLongLong();
    tool.children << browserPid;
    QVERIFY(running(browserPid));
    // Despite its extension the file holds one tagged line ended by CRLF, for example
    // <PID>512</PID>. It must match the pid the tool reports, and it has to be gone once the tool
    // has shut down.
    QCOMPARE(readTextFile(m_dir.filePath(QStringLiteral("Data/browser_pid.json"))),
             QStringLiteral("<PID>%1</PID>\r\n").arg(browserPid));
    QVERIFY(tool.waitState(QStringLiteral("browserConnected"),
                           [](const QString& v) { return v == u"1"; }));
    const QString record = m_dir.filePath(QStringLiteral("Data/browser_commands.log"));
    const QString browserLaunch = readTextFile(record);
    QVERIFY(browserLaunch.contains(QStringLiteral("launch [pid:%1][userAgent:GameClient/1.6.9]"
                                                  "[startMinimized:false][parameters:gameSwf]"
                                                  "[LocalPort:")
                                       .arg(tool.process().processId())));

    // The engine command link is up once the engine listens.
    QVERIFY(tool.waitState(QStringLiteral("engineConnected"),
                           [](const QString& v) { return v == u"1"; }));

    // Status frames are drawn on the minimap; a left click there steers the hero.
    QVERIFY(
        tool.waitState(QStringLiteral("statusSeen"), [](const QString& v) { return v == u"1"; }));
    QVERIFY(tool.state(QStringLiteral("minimap")) != u"0x0");
    tool.send("clickat mainForm/EmmulationMM 100 80");
    // Only the start of the command is compared, up to the X tag, so the test does not depend on
    // how the click at 100, 80 is scaled to map coordinates.
    QTRY_VERIFY_WITH_TIMEOUT(tool.state(QStringLiteral("engineSent"))
                                 .startsWith(QStringLiteral("[command:MOVE_HERO][parameters:<X>")),
                             5000);
    // The engine logs it; the bot log may have been archived into the day's tool log.
    const auto logs = [this] {
        // The folder is listed and read anew at each call. QTRY_VERIFY repeats the call, so a line
        // is found whether it is still in a .tmp file or has moved to a tool log created in the
        // meantime.
        const QDir folder(m_dir.filePath(QStringLiteral("Data/Logs")));
        QString all;
        for (const QString& f :
             folder.entryList({QStringLiteral("*.tmp"), QStringLiteral("tool-log*")}))
            all += readTextFile(folder.filePath(f));
        return all;
    };
    QTRY_VERIFY_WITH_TIMEOUT(logs().contains(QStringLiteral("Engine: moving the hero to")), 5000);

    // "Settings" opens the war tool window; a lock key from its mouse menu, then
    // Escape: the working profile holds the key and the engine reloads it.
    const auto reply = [&tool](const QByteArray& line) {
        // Sends one command and returns the next line, whatever it says. Each command must have
        // its answer read exactly once here; a line left over would be taken as the answer to the
        // following command and shift all later checks.
        tool.send(line);
        return tool.waitLine(QStringLiteral(""), 5000);
    };
    QVERIFY(reply("click cmd_settingsSection").startsWith(u"ok"));
    QTRY_VERIFY(reply("query frmWarToolSettings").startsWith(u"ok visible=1"));
    QVERIFY(reply("click lockNpc_sideMouse").startsWith(u"ok"));
    QVERIFY(reply("menu autolock_NpcMenu_M2").startsWith(u"ok"));
    QVERIFY(reply("key frmWarToolSettings Escape").startsWith(u"ok"));
    QTRY_VERIFY(reply("query frmWarToolSettings").startsWith(u"ok visible=0"));
    // Read once, without polling: the profile has to be on disk by the time the window reports
    // visible=0. The CRLF on both sides makes the match cover the whole line, so {M2} cannot be
    // part of a longer value.
    QVERIFY(readTextFile(m_dir.filePath(QStringLiteral("Data/Profiles/autolock.json")))
                .contains(u"\r\nKeyAutoLockNPC={M2}\r\n"));
    // engineSent gives the latest command only. It showed MOVE_HERO after the minimap click, shows
    // UPDATE_SETTINGS now and must show PAUSEBOT after Pause, so each check has to come before the
    // next action that sends something.
    QCOMPARE(tool.state(QStringLiteral("engineSent")),
             QStringLiteral("[command:UPDATE_SETTINGS][parameters:false]"));
    QTRY_VERIFY_WITH_TIMEOUT(logs().contains(QStringLiteral("Engine loaded profile autolock.json")),
                             5000);

    // The NPC editor, from the general settings: an NPC from the catalogue is in
    // the selected profile at once, and the engine hunts it.
    QVERIFY(reply("menu GeneralSettingsMM").startsWith(u"ok"));
    QTRY_VERIFY(reply("query frmSettings").startsWith(u"ok visible=1"));
    QVERIFY(reply("choose ComboProfileList autolock.json").startsWith(u"ok"));
    QVERIFY(reply("click btn_npc").startsWith(u"ok"));
    QTRY_VERIFY(reply("query frmSettings_Npc").startsWith(u"ok visible=1"));
    QVERIFY(reply("choose frmSettings_Npc/ComboNpcByMap x-5").startsWith(u"ok"));
    QVERIFY(reply("choose frmSettings_Npc/Combo_npc_name Sibelonit").startsWith(u"ok"));
    QVERIFY(reply("key frmSettings_Npc/Combo_npc_name Return").startsWith(u"ok"));
    QVERIFY(reply("key frmSettings_Npc Escape").startsWith(u"ok"));
    QTRY_VERIFY(reply("query frmSettings_Npc").startsWith(u"ok visible=0"));
    // The steps above choose just the map and the name, so the distance of 600 and the ammo x-1 in
    // the new row are values the tool fills in by itself.
    QVERIFY(readTextFile(m_dir.filePath(QStringLiteral("Data/Profiles/autolock.json")))
                .contains(u"\r\n[npc:Sibelonit] [Distance:600] [Ammo:x-1]"));
    // A pattern is used because other names may stand between "hunting" and Sibelonit; the profile
    // was seeded with Lordakia.
    QTRY_VERIFY_WITH_TIMEOUT(logs().contains(QRegularExpression(
                                 u"Engine loaded profile autolock.json: hunting .*Sibelonit"_s)),
                             5000);

    // Pause: the engine is told and ended; the browser stays.
    tool.send("click btn_play");
    // The same button starts and pauses: its first click led to ACTIVE, this one must lead to
    // PAUSED.
    QVERIFY(tool.waitState(QStringLiteral("runState"),
                           [](const QString& v) { return v == u"PAUSED"; }));
    QCOMPARE(tool.state(QStringLiteral("engineSent")),
             QStringLiteral("[command:PAUSEBOT][parameters:false]"));
    // The state changes before the process is necessarily gone, hence the wait of up to 5 seconds.
    // The browser is checked only after that, so it is shown to outlive the engine.
    QTRY_VERIFY_WITH_TIMEOUT(!running(enginePid), 5000);
    QVERIFY(running(browserPid));

    // Shutdown asks because the browser runs; Yes ends the browser and the tool.
    tool.send("close");
    QVERIFY(!tool.waitLine(QStringLiteral("ok close")).isEmpty());
    QString box;
    // The question may open some time after the tool has answered the close command. Until then
    // "accept" gets another answer and is tried again after 100 ms; once the box is there, the
    // answer carries its text. Refusals that come at once use up the 50 tries in about 5 seconds,
    // while complete silence takes 50 times 2.1, or 105 seconds.
    for (int i = 0; i < 50 && box.isEmpty(); ++i) {
        tool.send("accept");
        const QString answer = tool.waitLine(QStringLiteral(""), 2000);
        if (answer.startsWith(QStringLiteral("ok box")))
            box = answer;
        else
            QTest::qWait(100);
    }
    QVERIFY(box.contains(QStringLiteral("Do you want to close the bot?")));
    QVERIFY(tool.process().waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!running(browserPid), 5000);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("Data/browser_pid.json"))));
}

void TstE2ePlay::mainWindowDespiteSilentService()
{
    // Both web hosts accept connections and never answer.
    QTcpServer service, clientHost;
    // Port 0 lets the system pick a free port, so serverPort() may be asked only after listen()
    // has succeeded. Nothing in the test reads from or writes to the connections, which is what
    // keeps both hosts silent.
    QVERIFY(service.listen(QHostAddress::LocalHost, 0));
    QVERIFY(clientHost.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer clock;
    // Started before the tool is created, so that the process start counts towards the 20 second
    // limit as well.
    clock.start();
    Tool tool(m_dir.path(), QStringLiteral("http://127.0.0.1:%1").arg(service.serverPort()),
              QStringLiteral("http://127.0.0.1:%1").arg(clientHost.serverPort()));
    QVERIFY(!tool.waitLine(QStringLiteral("ready")).isEmpty());
    QVERIFY(tool.waitState(
        QStringLiteral("caption"), [](const QString& v) { return v == u"Velto-Tool_|_v_1.24"; },
        8000));
    // The caption comes a second after the window: the silent service holds the
    // start up for its timeouts only (a bound a loaded machine meets too).
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    // Play was not pressed in this test, so no browser is running and the close is expected to
    // finish without a question to answer.
    tool.send("close");
    QVERIFY(tool.process().waitForFinished(10000));
}

void TstE2ePlay::generalSettingsAndProfileBox()
{
    const QString profiles = m_dir.filePath(QStringLiteral("Data/Profiles"));
    // A second, nearly empty profile that the steps below never select. It is looked for again at
    // the end, to show that deleting farm removed nothing else.
    QVERIFY(writeTextFile(profiles + QStringLiteral("/blank_Profile.json"), u"[settings]"));
    Tool tool(m_dir.path());
    QVERIFY(!tool.waitLine(QStringLiteral("ready")).isEmpty());
    QVERIFY(tool.waitState(
        QStringLiteral("caption"), [](const QString& v) { return v == u"Velto-Tool_|_v_1.24"; },
        8000));
    // Reduces an answer to whether it begins with ok. Where the text matters, as with the profile
    // label below, the command is sent directly and the whole line compared.
    const auto say = [&tool](const QByteArray& line) {
        tool.send(line);
        const QString reply = tool.waitLine(QStringLiteral(""), 5000);
        return reply.startsWith(u"ok");
    };
    // From the minimap's menu to the general settings, then one profile selected.
    QVERIFY(say("menu GeneralSettingsMM"));
    QTRY_VERIFY(say("query frmSettings") && true);
    QVERIFY(say("choose ComboProfileList autolock.json"));
    // A check box and a combo, then Save.
    QVERIFY(say("clickat CheckUseJumpCPU 6 8"));
    QVERIFY(say("choose ComboReviveMode Spot"));
    QVERIFY(say("click cmd_SaveProfile"));
    // Only the first setting is polled for. Both changes belong to one save, so the text read next
    // must already have the revive mode, and the Lordakia row must have come through the rewrite.
    QTRY_VERIFY_WITH_TIMEOUT(
        readTextFile(profiles + QStringLiteral("/autolock.json")).contains(u"\r\nUseJumpCPU=1\r\n"),
        5000);
    const QString saved = readTextFile(profiles + QStringLiteral("/autolock.json"));
    QVERIFY(saved.contains(u"\r\nReviveMode=Spot\r\n"));
    QVERIFY(saved.contains(u"[npc:Lordakia]"));

    // A module dialog through "Modules": its value is in the next save.
    QVERIFY(say("click btn_modules"));
    QVERIFY(say("click btn_guardian"));
    QTRY_VERIFY(say("query frmGuardianSettings") && true);
    QVERIFY(say("clickat CheckEnableGuardian 6 8"));
    QVERIFY(say("key frmGuardianSettings Escape"));
    QVERIFY(say("click cmd_SaveProfile"));
    QTRY_VERIFY_WITH_TIMEOUT(readTextFile(profiles + QStringLiteral("/autolock.json"))
                                 .contains(u"\r\nplugin_guardianMode=1\r\n"),
                             5000);

    // New "farm", Save as "second" (which lists both), select farm, delete it.
    QVERIFY(say("click cmd_addProfile"));
    // Answers the prompt for a name. The extension is added by the tool: farm becomes farm.json.
    QVERIFY(say("input farm"));
    QTRY_VERIFY(QFile::exists(profiles + QStringLiteral("/farm.json")));
    QVERIFY(say("click cmd_SaveProfileAs"));
    QVERIFY(say("input second"));
    QTRY_VERIFY(QFile::exists(profiles + QStringLiteral("/second.json")));
    QVERIFY(say("choose ComboProfileList farm.json"));
    // Delete acts on the selected profile, so the label has to confirm that farm.json is loaded
    // before the button is clicked. After Save as, the selection could otherwise still be
    // second.json.
    tool.send("query LabelProfileEventLog");
    QCOMPARE(tool.waitLine(QStringLiteral("ok")),
             QStringLiteral("ok visible=1 text=Profile: farm.json loaded!"));
    QVERIFY(say("click cmd_DeleteProfile"));
    QVERIFY(say("answer yes"));
    QTRY_VERIFY(!QFile::exists(profiles + QStringLiteral("/farm.json")));
    QVERIFY(QFile::exists(profiles + QStringLiteral("/blank_Profile.json")));
    tool.send("close");
    // The wait is a statement of its own, so the output shown on failure is read after the wait
    // has ended and includes what the tool printed during it.
    const bool finished = tool.process().waitForFinished(10000);
    QVERIFY2(finished, tool.process().readAll().constData());
}

void TstE2ePlay::languageChosenAndKept()
{
    // A fresh folder, the web service stand-in: the five files come from it.
    QTemporaryDir dir;
    // Only the profile folder is made. The language and template files checked below are absent at
    // first, so finding them later shows that they were fetched.
    QDir(dir.path()).mkpath(QStringLiteral("Data/Profiles"));
    for (const char* file : {"velto-tool", "ZarnikBrowser"})
        QVERIFY(QFile::copy(QStringLiteral(VELTO_DEMO_DIR) + u'/' + QLatin1String(file),
                            dir.filePath(QLatin1String(file))));
    QProcess service;
    service.start(QStringLiteral(VELTO_DEMO_DIR) + QStringLiteral("/velto-service"),
                  {QStringLiteral("--root"),
                   QStringLiteral(VELTO_DEMO_DIR) + QStringLiteral("/Service"),
                   QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--client-port"),
                   QStringLiteral("0")});
    QVERIFY(service.waitForReadyRead(10000));
    const QString address = QStringLiteral("http://127.0.0.1:") +
                            QString::fromLatin1(service.readLine()).section(u' ', 1).trimmed();
    // The text of the map button serves as the sign of the language in use: "Map View" in English,
    // "Kartenansicht" in German. This takes the next ok line, so the answers to earlier commands
    // must have been read before the call.
    const auto caption = [](Tool& tool) {
        tool.send("query cmd_mapView");
        return tool.waitLine(QStringLiteral("ok"));
    };
    {
        // The inner block ends the first tool before a second one starts on the same folder.
        // Waiting for the process to finish also makes sure that the language file read after the
        // block is complete.
        Tool tool(dir.path(), address);
        QVERIFY(!tool.waitLine(QStringLiteral("ready")).isEmpty());
        QVERIFY(tool.waitState(
            QStringLiteral("caption"), [](const QString& v) { return v == u"Velto-Tool_|_v_1.24"; },
            8000));
        QVERIFY(QFile::exists(dir.filePath("Data/lang/DE_translation.xml")));
        QVERIFY(QFile::exists(dir.filePath("Data/Templates/quests_data.ini")));
        QCOMPARE(caption(tool), QStringLiteral("ok visible=1 text=Map View"));
        tool.send("click ButtonLangs");
        QVERIFY(!tool.waitLine(QStringLiteral("ok")).isEmpty());
        tool.send("type comboLang DE");
        QVERIFY(!tool.waitLine(QStringLiteral("ok")).isEmpty());
        tool.send("click cmd_apply");
        QVERIFY(!tool.waitLine(QStringLiteral("ok")).isEmpty());
        // Polled, because the ok for the click on apply does not promise that the main window has
        // its new texts already.
        QTRY_COMPARE(caption(tool), QStringLiteral("ok visible=1 text=Kartenansicht"));
        tool.send("close");
        QVERIFY(tool.process().waitForFinished(10000));
    }
    QCOMPARE(readTextFile(dir.filePath("Data/lang/lang_global.setting")),
             QStringLiteral("<1>DE</1>\r\n"));
    // Restarted without the service: the choice and the files are here.
    service.kill();
    service.waitForFinished();
    // No service address is passed this time, and the service process has ended, so the German
    // texts can only come from the files in the folder.
    Tool again(dir.path());
    QVERIFY(!again.waitLine(QStringLiteral("ready")).isEmpty());
    QVERIFY(again.waitState(
        QStringLiteral("caption"), [](const QString& v) { return v == u"Velto-Tool_|_v_1.24"; },
        8000));
    QCOMPARE(caption(again), QStringLiteral("ok visible=1 text=Kartenansicht"));
    // The chooser opens at the language in use.
    again.send("click ButtonLangs");
    QVERIFY(!again.waitLine(QStringLiteral("ok")).isEmpty());
    again.send("query comboLang");
    QCOMPARE(again.waitLine(QStringLiteral("ok")), QStringLiteral("ok visible=1 text=DE"));
    again.send("key comboLang Escape");
    QVERIFY(!again.waitLine(QStringLiteral("ok")).isEmpty());
    again.send("menu GeneralSettingsMM");
    QVERIFY(!again.waitLine(QStringLiteral("ok")).isEmpty());
    // A button of another window is checked too, to show that the language kept applies beyond the
    // main window.
    again.send("query btn_general");
    QCOMPARE(again.waitLine(QStringLiteral("ok")), QStringLiteral("ok visible=1 text=Allgemein"));
    again.send("close");
    QVERIFY(again.process().waitForFinished(10000));
}

void TstE2ePlay::terminationSignalEndsInOrder()
{
    // A logout sends SIGTERM: the tool pauses the bot, stops the browser and ends.
    Tool tool(m_dir.path());
    QVERIFY(!tool.waitLine(QStringLiteral("ready")).isEmpty());
    QVERIFY(tool.waitState(QStringLiteral("profileApplied"),
                           [](const QString& v) { return v == u"1"; }));
    tool.send("click btn_play");
    QVERIFY(tool.waitState(QStringLiteral("browserPid"),
                           [](const QString& v) { return v.toLongLong() > 0; }));
    QVERIFY(tool.waitState(QStringLiteral("engineConnected"),
                           [](const QString& v) { return v == u"1"; }));
    // The pids are read after both waits, when the two processes are known to have been started;
    // read earlier, they might not be set yet.
    const qint64 enginePid = tool.state(QStringLiteral("enginePid")).toLongLong();
    const qint64 browserPid = tool.state(QStringLiteral("browserPid")).toLongLong();
    tool.children << enginePid << browserPid;
    QVERIFY(running(enginePid) && running(browserPid));
    // What the close saves is written by this close, not left from an earlier one.
    const QString language = m_dir.filePath("Data/lang/lang_global.setting");
    const QString view = m_dir.filePath("Data/Rorodivar.ini");
    QFile::remove(language);
    QFile::remove(view);
    // This run's engine names its build (a new token at every start) in the bot log.
    const QString botLog = m_dir.filePath("Data/Logs/Log.tmp");
    // The shared folder may still hold the launch line of an earlier run, so this read has to come
    // after the wait for engineConnected.
    const QString started =
        u"Engine started, build "_s +
        bracketValue(readTextFile(m_dir.filePath("Data/engine_launch.txt")), u"version");
    // The engine's line must be in the bot log before the signal is sent. Otherwise the engine
    // might end before logging it, and the search in the archived logs below would fail for the
    // wrong reason.
    QTRY_VERIFY_WITH_TIMEOUT(readTextFile(botLog).contains(started), 5000);
    ::kill(pid_t(tool.process().processId()), SIGTERM);
    QVERIFY(tool.process().waitForFinished(10000));
    // QProcess reports a process killed by an unhandled signal as CrashExit. NormalExit therefore
    // shows that the tool caught SIGTERM and left through its own shutdown.
    QCOMPARE(tool.process().exitStatus(), QProcess::NormalExit);
    QTRY_VERIFY_WITH_TIMEOUT(!running(enginePid), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!running(browserPid), 5000);
    QVERIFY(QFile::exists(language));
    QVERIFY(QFile::exists(view));
    // The bot log went into the day's tool log.
    QVERIFY(readTextFile(botLog).isEmpty());
    QString toolLogs;
    // All tool logs are joined, since the folder may hold more than one. The build token in the
    // searched text ties the match to this run and not to an earlier test in the same folder.
    for (const QString& f : QDir(m_dir.filePath("Data/Logs")).entryList({u"tool-log*"_s}))
        toolLogs += readTextFile(m_dir.filePath("Data/Logs/" + f));
    QVERIFY(toolLogs.contains(started));
}

// Qt Test calls this first and then runs settingsSurviveRestart once per row, with a new temporary
// folder each time. The flag decides whether the folder starts with a default profile.
void TstE2ePlay::settingsSurviveRestart_data()
{
    QTest::addColumn<bool>("seeded");
    QTest::newRow("as the demo ships") << true;
    QTest::newRow("no default profile") << false;
}

void TstE2ePlay::settingsSurviveRestart()
{
    QFETCH(bool, seeded);
    QTemporaryDir dir;
    QVERIFY(freshFolder(dir, seeded));
    const QString working = dir.filePath(u"Data/Profiles/autolock.json"_s);
    // True only if the file holds both the lock key and the NPC row. The key is matched as a whole
    // line, while the row is matched up to its name, leaving distance and ammo open.
    const auto hasBoth = [&working] {
        const QString text = readTextFile(working);
        return text.contains(u"\r\nKeyAutoLockNPC={M2}\r\n") &&
               text.contains(u"\r\n[npc:Sibelonit] ");
    };
    {
        Tool tool(dir.path());
        QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
        // A war tool setting, kept by the window's close.
        QVERIFY(say(tool, "click cmd_settingsSection"));
        QTRY_VERIFY(ask(tool, "query frmWarToolSettings").startsWith(u"ok visible=1"));
        QVERIFY(say(tool, "click lockNpc_sideMouse"));
        QVERIFY(say(tool, "menu autolock_NpcMenu_M2"));
        QVERIFY(say(tool, "key frmWarToolSettings Escape"));
        // An NPC row, from the general settings.
        QVERIFY(say(tool, "menu GeneralSettingsMM"));
        QTRY_VERIFY(ask(tool, "query frmSettings").startsWith(u"ok visible=1"));
        // With a default profile the list shows it as selected; without one the selection is
        // empty, which is what leads to the box further down.
        QCOMPARE(ask(tool, "query ComboProfileList"),
                 seeded ? u"ok visible=1 text=autolock.json"_s : u"ok visible=1 text="_s);
        QVERIFY(say(tool, "click btn_npc"));
        QTRY_VERIFY(ask(tool, "query frmSettings_Npc").startsWith(u"ok visible=1"));
        QVERIFY(say(tool, "choose frmSettings_Npc/ComboNpcByMap x-5"));
        QVERIFY(say(tool, "choose frmSettings_Npc/Combo_npc_name Sibelonit"));
        QVERIFY(say(tool, "key frmSettings_Npc/Combo_npc_name Return"));
        if (!seeded) // no profile to save into: said once, and kept in the store
            QVERIFY(answerBox(tool, "accept").contains(u"Select a profile or create a new one"));
        QVERIFY(say(tool, "key frmSettings_Npc Escape"));
        // Before the close the two rows differ: with a selected profile both values are already in
        // the file, without one they are not both there. After the close the file must hold both
        // in either case, so the close itself has to write what was still missing.
        QCOMPARE(hasBoth(), seeded);
        tool.send("close");
        QVERIFY(tool.process().waitForFinished(10000));
    }
    QVERIFY(hasBoth());
    QVERIFY(!QFile::exists(dir.filePath(u"Data/Profiles/0"_s)));

    // Restarted: the store holds both (the war tool's close writes them again).
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    // The file is removed while the tool is already running. When it reappears with both values
    // after the window closes, they must have come from the tool's own store and not from the old
    // file.
    QVERIFY(QFile::remove(working));
    QVERIFY(say(tool, "click cmd_settingsSection"));
    QTRY_VERIFY(ask(tool, "query frmWarToolSettings").startsWith(u"ok visible=1"));
    QVERIFY(say(tool, "key frmWarToolSettings Escape"));
    QTRY_VERIFY(hasBoth());
    tool.send("close");
    QVERIFY(tool.process().waitForFinished(10000));
}

void TstE2ePlay::unsavedChangesAskAtClose()
{
    QTemporaryDir dir;
    QVERIFY(freshFolder(dir, true));
    const QString farm = dir.filePath(u"Data/Profiles/farm.json"_s);
    // Both copies are made before the tool starts, so that they are in its profile list. One is
    // edited later, the other is deleted to provoke the load error.
    QVERIFY(QFile::copy(dir.filePath(u"Data/Profiles/autolock.json"_s), farm));
    const QString gone = dir.filePath(u"Data/Profiles/gone.json"_s);
    QVERIFY(QFile::copy(farm, gone));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QTRY_VERIFY(ask(tool, "query frmSettings").startsWith(u"ok visible=1"));
    // Removed between listing and choosing: the box still shows the profile in use.
    QVERIFY(QFile::remove(gone));
    // The command itself is still answered with ok, because the entry exists in the list. The
    // failed load shows only in the label and in the selection going back to autolock.json.
    QVERIFY(say(tool, "choose ComboProfileList gone.json"));
    QCOMPARE(ask(tool, "query LabelProfileEventLog"), u"ok visible=1 text=Profile error"_s);
    QCOMPARE(ask(tool, "query ComboProfileList"), u"ok visible=1 text=autolock.json"_s);
    QVERIFY(say(tool, "choose ComboProfileList farm.json"));
    // An empty text on this button means nothing is unsaved, and a star means something is.
    // Checking the empty state first shows that the click on the box caused the star.
    QCOMPARE(ask(tool, "query cmd_showChanges"), u"ok visible=1 text="_s);
    QVERIFY(say(tool, "clickat CheckUseJumpCPU 6 8"));
    QTRY_COMPARE(ask(tool, "query cmd_showChanges"), u"ok visible=1 text=*"_s);
    // The mark opens the change list: the one setting changed, named as its window shows it.
    QVERIFY(say(tool, "click cmd_showChanges"));
    QTRY_VERIFY(ask(tool, "query frmProfileChanges").startsWith(u"ok visible=1"));
    // The row gives the setting's label, then the window and page where it is found, then the old
    // and new value. It reads off and on here, although the file stores the new value as 1.
    QCOMPARE(ask(tool, "query ListProfileChanges"),
             u"ok visible=1 text=row=0 shown=1 Use Jump CPU to travel between maps \u2014 "
             u"General settings / General: off \u2192 on"_s);
    QVERIFY(say(tool, "key frmProfileChanges Escape"));
    QTRY_VERIFY(ask(tool, "query frmProfileChanges").startsWith(u"ok visible=0"));
    // Taken after the change but before any save. If the tool had written the change too early,
    // this text would already contain it and the comparison after the save would fail.
    const QString before = readTextFile(farm);

    // Cancel keeps the tool open; Save writes the profile and ends it.
    tool.send("close");
    QVERIFY(!tool.waitLine(u"ok close"_s).isEmpty());
    bool cancelled = false;
    // Repeats until the question is open and can be cancelled, then stops at the first ok so that
    // just one box is dismissed.
    for (int i = 0; i < 50 && !cancelled; ++i) {
        tool.send("cancel");
        cancelled = tool.waitLine(QString(), 2000).startsWith(u"ok");
        if (!cancelled)
            QTest::qWait(100);
    }
    QVERIFY(cancelled);
    // The expected result is a timeout: half a second after Cancel the process must still be
    // running.
    QVERIFY(!tool.process().waitForFinished(500));
    tool.send("close");
    QVERIFY(!tool.waitLine(u"ok close"_s).isEmpty());
    QVERIFY(answerBox(tool, "answer save").contains(u"farm.json has changes that are not saved"));
    QVERIFY(tool.process().waitForFinished(10000));
    QVERIFY(readTextFile(farm) != before);
    QVERIFY(readTextFile(farm).contains(u"\r\nUseJumpCPU=1\r\n"));
}

void TstE2ePlay::programSettingsFileInTheWay()
{
    // A folder where the program settings file should be: said at the start and
    // at each write, and neither Save nor the close is refused for it.
    QTemporaryDir dir;
    QVERIFY(freshFolder(dir, false));
    // A folder at the path of the settings file cannot be opened for writing as a file, so each
    // attempt to save the program settings fails in a repeatable way.
    QVERIFY(QDir().mkpath(dir.filePath(u"Data/Rorodivar.ini"_s)));
    const QString working = dir.filePath(u"Data/Profiles/autolock.json"_s);
    Tool tool(dir.path());
    // This box comes up before the ready line is printed, so it has to be answered first; waiting
    // for ready before that would time out.
    QVERIFY(answerBox(tool, "accept").contains(u"Settings file error:"));
    QVERIFY(!tool.waitLine(u"ready"_s).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QTRY_VERIFY(ask(tool, "query frmSettings").startsWith(u"ok visible=1"));
    QVERIFY(say(tool, "choose ComboProfileList autolock.json"));
    QVERIFY(say(tool, "clickat CheckUseJumpCPU 6 8"));
    QVERIFY(say(tool, "click cmd_SaveProfile"));
    // One click on Save writes the profile and the program settings. The box reports the second
    // only, and the check after it shows that the profile was written all the same.
    QVERIFY(
        answerBox(tool, "accept").contains(u"Settings file error:The file cannot be written: "));
    QTRY_VERIFY(readTextFile(working).contains(u"\r\nUseJumpCPU=1\r\n"));
    QVERIFY(say(tool, "key frmSettings Escape"));
    // Closing the window writes the program settings again and so brings the same message. The
    // window counts as hidden only once the box has been answered.
    QVERIFY(answerBox(tool, "accept").contains(u"Settings file error:"));
    QTRY_VERIFY(ask(tool, "query frmSettings").startsWith(u"ok visible=0"));
    tool.send("close");
    QVERIFY(tool.process().waitForFinished(10000));
    // The folder must still be there at the end: the tool may report the obstacle but not replace
    // it.
    QVERIFY(QFileInfo(dir.filePath(u"Data/Rorodivar.ini"_s)).isDir());
}

void TstE2ePlay::savesKeptAndOneRestored()
{
    // Two saves with different values; the first comes back through the
    // history window, byte for byte; the mark's list shows what differs.
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    const QString working = dir.filePath(u"Data/Profiles/autolock.json"_s);
    // Reads the raw bytes, so that a difference in line ends or encoding would show in the
    // comparison. If the file cannot be opened the result is empty, which cannot equal the saved
    // content.
    const auto bytes = [&working] {
        QFile f(working);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 20000).isEmpty());
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(say(tool, "clickat CheckUseJumpCPU 6 8"));
    QVERIFY(say(tool, "click cmd_SaveProfile"));
    QTRY_VERIFY_WITH_TIMEOUT(readTextFile(working).contains(u"\r\nUseJumpCPU=1\r\n"_s), 5000);
    const QByteArray first = bytes();
    QVERIFY(say(tool, "choose ComboReviveMode Spot"));
    // The second click turns the jump setting off again. The first save thus has UseJumpCPU=1, and
    // the second has it off with ReviveMode=Spot, so each wait looks for a line that the state
    // before it lacked.
    QVERIFY(say(tool, "clickat CheckUseJumpCPU 6 8"));
    QVERIFY(say(tool, "click cmd_SaveProfile"));
    QTRY_VERIFY_WITH_TIMEOUT(readTextFile(working).contains(u"\r\nReviveMode=Spot\r\n"_s), 5000);
    // The history: the newest version is the first save.
    QVERIFY(say(tool, "click cmd_profileHistory"));
    QTRY_VERIFY(ask(tool, "query ListProfileVersions").startsWith(u"ok visible=1"_s));
    // Row 0 is the newest entry. The history lists content that has since been replaced, so after
    // two saves the newest entry is the first save and not the current file.
    QVERIFY(say(tool, "click ListProfileVersions 0"));
    QVERIFY(say(tool, "click cmd_restoreVersion"));
    QTRY_VERIFY_WITH_TIMEOUT(readTextFile(working).contains(u"\r\nUseJumpCPU=1\r\n"_s), 5000);
    QCOMPARE(bytes(), first);
    // Two settings changed from the restored file: exactly two lines.
    QVERIFY(say(tool, "choose ComboReviveMode Spot"));
    // The restored file has the jump setting on, so this click turns it off. Together with the
    // revive mode that makes two differences, and the list must have rows 0 and 1.
    QVERIFY(say(tool, "clickat CheckUseJumpCPU 6 8"));
    QTRY_COMPARE(ask(tool, "query cmd_showChanges"), u"ok visible=1 text=*"_s);
    QVERIFY(say(tool, "click cmd_showChanges"));
    QTRY_VERIFY(ask(tool, "query frmProfileChanges").startsWith(u"ok visible=1"_s));
    // Rows 0 and 1 are there, row 2 is not.
    QVERIFY(say(tool, "click ListProfileChanges 1"));
    QVERIFY(!say(tool, "click ListProfileChanges 2"));
    QVERIFY(closeTool(tool));
}

// The test process needs no GUI application of its own, because the widgets live in the tool's
// process. The moc file is included below since the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TstE2ePlay)
#include "tst_e2e_play.moc"

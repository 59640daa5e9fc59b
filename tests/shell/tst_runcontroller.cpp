/*
 * Drives RunController through Play, Pause, engine stops and the browser's start, docking and end,
 * mostly against fakes. A Rig puts a controller in a temporary folder, with a platform that
 * records what is started and killed and real loopback links on free ports. A test prepares state
 * and placeholder programs, calls the controller, then checks the run state, the records and the
 * signals. play() is a toggle: it pauses while the state is ACTIVE. One test uses the real
 * platform and starts this same program again as a small engine, which is why main() has two
 * modes.
 */
#include "l10n/messagetexts.h"
#include "link/enginelinks.h"
#include "link/frames.h"
#include "link/launch.h"
#include "platform/linuxplatform.h"
#include "platform/qthttpclient.h"
#include "shell/appstate.h"
#include "shell/botlog.h"
#include "shell/deployment.h"
#include "shell/paths.h"
#include "shell/runcontroller.h"
#include "shell/web.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {
// Holds all that a RunController is built on. Members are destroyed in reverse order, so the
// controller goes before the links, web and log it was given, those go before the clock, prompter
// and HTTP client they were given, and the folder is removed last. Keep that order when adding a
// member.
struct Rig {
    QTemporaryDir dir;
    AppPaths paths;
    AppState state;
    test::FakePlatform platform;
    test::FakePrompter prompter;
    test::FakeClock clock;
    test::FakeHttpClient http;
    MessageTexts texts;
    DeploymentSettings deployment;
    std::unique_ptr<BotLog> log;
    std::unique_ptr<WebRequests> web;
    std::unique_ptr<EngineLinks> links;
    std::unique_ptr<RunController> run;
    QStringList images;

    Rig()
    {
        paths = AppPaths::forApplicationFolder(dir.path());
        // The folder is made first, because the log and the web requests are both given paths
        // inside it.
        QDir().mkpath(paths.logsFolder);
        log = std::make_unique<BotLog>(paths, clock);
        web = std::make_unique<WebRequests>(http, paths.logsFolder);
        const Ports ports{drawPort({}, loopbackPortFree), drawPort({}, loopbackPortFree),
                          drawPort({}, loopbackPortFree)};
        links = std::make_unique<EngineLinks>(ports, prompter);
        state.userAgent = QStringLiteral("GameClient/1.7.2");
        run = std::make_unique<RunController>(state, *links, platform, prompter, texts, paths, *log,
                                              *web, deployment);
        // The hook gets true when the run is paused, and the button then offers "play". A Play
        // followed by a Pause therefore leaves "pause", "play" in images.
        run->setHooks(
            {.showPlayImage = [this](bool paused) { images << (paused ? "play" : "pause"); }});
    }
    // The content does not matter: the fake platform records a start without running anything, so
    // the file only has to exist.
    void installEngine() { writeTextFile(run->engineExecutable(), u"#"); }
    void installBrowser() { writeTextFile(run->browserExecutable(), u"#"); }
};
} // namespace

// No fixture is shared: each test that needs a controller builds its own, so none depends on what
// another left behind.
class TstRunController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void launchStrings();
    void pidFile_data();
    void pidFile();
    void play_data();
    void play();
    void pauseSendsDeactivateOnlyBeforeFirstFrame();
    void browserStartsAndIsKilledOnlyByUs();
    void browserPidWaitIsBounded();
    void dockingFollowsEvents();
    void launcherChildCountsAsTheBrowser_data();
    void launcherChildCountsAsTheBrowser();
    void missingBrowser();
    void proxy();
    void playWithClientPortTaken();
    void pauseGivesTheEngineItsMoment_data();
    void pauseGivesTheEngineItsMoment();
    void engineEndingUnaskedPauses();
    void lostClientLinkIsTold();
    void oneBrowserAcrossAsks();
    void stopUnaskedTellsBeforeThePause();
    void failedEngineStartStaysPaused();
    void replaceableEngineNotStarted_data();
    void replaceableEngineNotStarted();
};

void TstRunController::replaceableEngineNotStarted_data()
{
    QTest::addColumn<bool>("fileOpen");
    QTest::addColumn<bool>("folderOpen");
    QTest::addColumn<bool>("groupOpen");
    QTest::addColumn<QString>("said");
    // The other rows each open one thing only, so the expected text tells which check spoke. This
    // one has everything closed and must play, which shows that the refusals do not come from the
    // setup.
    QTest::newRow("ours alone") << false << false << false << QString();
    QTest::newRow("every user may write it")
        << true << false << false << u"Do5DedizoVera can be changed by every user"_s;
    QTest::newRow("every user may write its folder")
        << false << true << false << u"Data can be changed by every user"_s;
    QTest::newRow("another group may write it")
        << false << false << true << u"Do5DedizoVera can be changed by the users of its group"_s;
}

void TstRunController::replaceableEngineNotStarted()
{
    QFETCH(bool, fileOpen);
    QFETCH(bool, folderOpen);
    QFETCH(bool, groupOpen);
    QFETCH(QString, said);
    Rig rig;
    rig.installEngine();
    rig.state.profileApplied = true;
    // uid_t(-1) leaves the owner as it is, so only the group changes. An ordinary user may not do
    // that, and the row is then skipped rather than failed.
    if (groupOpen) {
        // The group of nobody, which only the superuser can give a file.
        if (::chown(QFile::encodeName(rig.run->engineExecutable()).constData(), uid_t(-1),
                    gid_t(65534)) != 0)
            QSKIP("giving the file another group needs the superuser");
        QVERIFY(QFile::setPermissions(rig.run->engineExecutable(),
                                      QFile::permissions(rig.run->engineExecutable()) |
                                          QFileDevice::WriteGroup));
    }
    // Sets or clears the one bit and keeps the rest, so the group right given above survives.
    // Clearing matters as well: under a permissive umask the files of the "ours alone" row could
    // otherwise start out writable by every user.
    const auto open = [](const QString& path, bool all) {
        QFile::Permissions p = QFile::permissions(path);
        QVERIFY(QFile::setPermissions(path, all ? p | QFileDevice::WriteOther
                                                : p & ~QFileDevice::WriteOther));
    };
    open(rig.run->engineExecutable(), fileOpen);
    open(rig.paths.dataFolder, folderOpen);
    rig.run->play();
    // Closed again ahead of the checks, because a failing check returns from the function at once
    // and would leave the folder open to everyone.
    open(rig.paths.dataFolder, false);
    if (said.isEmpty()) {
        QCOMPARE(rig.state.runState, QStringLiteral("ACTIVE"));
        return;
    }
    // Whoever may write it could put anything there, to run as this user.
    QCOMPARE(rig.state.runState, QStringLiteral("PAUSED"));
    QVERIFY(rig.platform.started.isEmpty());
    QCOMPARE(rig.prompter.shown.size(), 1);
    QVERIFY2(rig.prompter.shown[0].text.startsWith(u"The engine is not started: "_s) &&
                 rig.prompter.shown[0].text.contains(said),
             qPrintable(rig.prompter.shown[0].text));
}

void TstRunController::failedEngineStartStaysPaused()
{
    // The program is there but does not start (an argument list too long, say).
    Rig rig;
    // The file has to exist, otherwise play() would stop at the missing program and never get as
    // far as the start that fails.
    rig.installEngine();
    rig.state.profileApplied = true;
    rig.platform.startFails = true;
    QSignalSpy runState(rig.run.get(), &RunController::runStateChanged);
    rig.run->play();
    QCOMPARE(rig.state.runState, QStringLiteral("PAUSED"));
    QCOMPARE(rig.run->engineProcessId(), qint64(0));
    // No signal and no change of the button: the controller must not go to ACTIVE and back,
    // because listeners would take that for a real run.
    QVERIFY(runState.isEmpty());
    QVERIFY(rig.images.isEmpty());
    QCOMPARE(rig.prompter.shown.size(), 1);
    QCOMPARE(rig.prompter.shown[0].kind, QStringLiteral("error"));
    QVERIFY(rig.prompter.shown[0].text.startsWith(u"The engine could not be started: "_s));
}

void TstRunController::oneBrowserAcrossAsks()
{
    Rig rig;
    rig.installBrowser();
    // Fixes the id the fake gives to the next program, so the test can write a pid file that
    // matches it.
    rig.platform.nextPid = 900;
    QSignalSpy ended(rig.run.get(), &RunController::browserEnded);
    rig.run->launchBotBrowser();
    rig.run->launchBotBrowser(); // asked again while it starts: still one
    // The test writes the file in the browser's stead. QTRY_VERIFY then keeps events running until
    // the controller has found it and stops waiting.
    writeTextFile(rig.run->pidFile(), u"<PID>900</PID>");
    QTRY_VERIFY(!rig.run->waitingForBrowser());
    // Every later engine asks again: the browser that runs is kept, its pid file too.
    for (int i = 0; i < 5; ++i)
        rig.run->launchBotBrowser();
    // Seven asks by now, two during the start and five after it, and one program started.
    QCOMPARE(rig.platform.started.size(), 1);
    QVERIFY(QFile::exists(rig.run->pidFile()));
    QCOMPARE(rig.run->browserProcessId(), qint64(900));
    // It ended: forgot at the next look, and a new one starts when asked.
    rig.platform.killed << 900;
    rig.run->refreshBrowserPid();
    // The end was simulated by putting 900 on the killed list, which the fake also uses to tell
    // which processes are gone. One look is enough to report it, forget the id and remove the pid
    // file.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(rig.run->browserProcessId(), qint64(0));
    QVERIFY(!QFile::exists(rig.run->pidFile()));
    rig.run->launchBotBrowser();
    QCOMPARE(rig.platform.started.size(), 2);
}

void TstRunController::stopUnaskedTellsBeforeThePause()
{
    Rig rig;
    rig.installEngine();
    rig.state.profileApplied = true;
    // One list takes the entries of three signals, so their order can be compared as a whole. The
    // first handler also notes the run state it finds: "stalled ACTIVE" proves that listeners hear
    // of the stop while the run still counts as active.
    QStringList order;
    connect(rig.run.get(), &RunController::stoppingUnasked, rig.run.get(),
            [&](StopCause cause, const QString&) {
                order << (cause == StopCause::Stalled ? u"stalled"_s : u"ended"_s) + u' ' +
                             rig.state.runState;
            });
    connect(rig.run.get(), &RunController::runStateChanged, rig.run.get(),
            [&](bool active) { order << (active ? u"playing"_s : u"paused"_s); });
    connect(rig.run.get(), &RunController::stoppedUnasked, rig.run.get(),
            [&] { order << u"told"_s; });
    rig.run->play();
    // Read before the stop, to compare with the killed list afterwards.
    const qint64 engine = rig.run->engineProcessId();
    // A stalled engine is ended as a Pause ends it.
    rig.run->stopUnasked(StopCause::Stalled, u"silent"_s);
    QCOMPARE(order, (QStringList{u"playing"_s, u"stalled ACTIVE"_s, u"paused"_s, u"told"_s}));
    QVERIFY(rig.platform.killed.contains(engine));
    // Paused already: nothing more.
    rig.run->stopUnasked(StopCause::EngineEnded, u"again"_s);
    // The run is paused already, so a second stop adds no entry and the list keeps its four.
    QCOMPARE(order.size(), 4);
}

void TstRunController::engineEndingUnaskedPauses()
{
    Rig rig;
    rig.installEngine();
    rig.state.profileApplied = true;
    QSignalSpy told(rig.run.get(), &RunController::stoppedUnasked);
    QSignalSpy runState(rig.run.get(), &RunController::runStateChanged);
    rig.run->play();
    const qint64 engine = rig.run->engineProcessId();
    rig.run->checkEngine(); // still running: nothing
    QCOMPARE(rig.state.runState, QStringLiteral("ACTIVE"));
    QVERIFY(told.isEmpty());
    // Marks the process as gone without the controller having a part in it, as when the engine
    // ends by itself. The controller notices at its next checkEngine().
    rig.platform.killed << engine; // it ended
    rig.run->checkEngine();
    QCOMPARE(rig.state.runState, QStringLiteral("PAUSED"));
    QCOMPARE(rig.images, (QStringList{"pause", "play"}));
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().first().toString().contains(u"engine ended"));
    // One change to active and one back; a listener that counts runs relies on getting both.
    QCOMPARE(runState.size(), 2);
    QCOMPARE(runState.last().first().toBool(), false);
    // Paused now: the next Play plays at once, and nothing more is told.
    rig.run->checkEngine();
    QCOMPARE(told.size(), 1);
    // play() is a toggle, so this starts a run only because the state really went back to PAUSED.
    // Had it stayed ACTIVE, this call would have been a Pause.
    rig.run->play();
    QCOMPARE(rig.state.runState, QStringLiteral("ACTIVE"));
}

void TstRunController::lostClientLinkIsTold()
{
    Rig rig;
    rig.installEngine();
    rig.state.profileApplied = true;
    QSignalSpy told(rig.run.get(), &RunController::linkLost);
    QSignalSpy stopped(rig.run.get(), &RunController::stoppedUnasked);
    rig.run->play();
    QTcpSocket engineSide;
    // The test takes the engine's side of the link with a bare socket. The port is read after
    // play(), which leaves the links listening on it.
    engineSide.connectToHost(QHostAddress::LocalHost, quint16(rig.links->ports().client.toUInt()));
    QVERIFY(engineSide.waitForConnected(5000));
    QTRY_VERIFY_WITH_TIMEOUT(rig.links->clientConnected(), 5000);
    engineSide.disconnectFromHost();
    // The engine still runs but can no longer report: told, and still playing.
    QVERIFY(told.wait(10000));
    // Losing the link is reported by a signal of its own, with the reason as its first argument,
    // and not by stoppedUnasked.
    QVERIFY(told.first().first().toString().contains(u"lost its link"));
    QCOMPARE(rig.state.runState, QStringLiteral("ACTIVE"));
    QVERIFY(stopped.isEmpty()); // not stopped: a stall ends it, if it stays silent
}

void TstRunController::playWithClientPortTaken()
{
    Rig rig;
    rig.installEngine();
    rig.state.profileApplied = true;
    QTcpServer squatter;
    // Holds the client port before Play is pressed, so the links cannot listen on it. It stays
    // held to the end of the test, which is why the second Play can only work on another port.
    QVERIFY(squatter.listen(QHostAddress::LocalHost, quint16(rig.links->ports().client.toUInt())));
    rig.run->play();
    QCOMPARE(rig.prompter.texts().size(), 1);
    QVERIFY(rig.prompter.texts().first().startsWith(u"Error in ListenerTCP method -> "));
    // Without its link the engine could not report, so it is not started; state, button and file
    // timer stay as they were.
    QVERIFY(rig.platform.started.isEmpty());
    QCOMPARE(rig.state.runState, QStringLiteral("PAUSED"));
    QVERIFY(rig.images.isEmpty());
    QVERIFY(!rig.run->timerFiles().isActive());
    // The next Play listens on a port of its own.
    rig.run->play();
    // Still the one message from the first attempt: the second Play got its port without a word.
    QCOMPARE(rig.prompter.texts().size(), 1);
    QCOMPARE(rig.platform.started.size(), 1);
    QVERIFY(rig.links->ports().client != QString::number(squatter.serverPort()));
    QCOMPARE(rig.state.runState, QStringLiteral("ACTIVE"));
}

void TstRunController::pauseGivesTheEngineItsMoment_data()
{
    QTest::addColumn<bool>("endsWhenTold");
    // In the first row the engine leaves on the command; in the second it stays, and the
    // controller has to end it once the grace period is over. Both rows must give the same record
    // and the same end.
    QTest::newRow("engine ends by itself") << true;
    QTest::newRow("engine ignores it") << false;
}

void TstRunController::pauseGivesTheEngineItsMoment()
{
    // A real engine stand-in: this test program, recording what it receives.
    QFETCH(bool, endsWhenTold);
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::forApplicationFolder(dir.path());
    QDir().mkpath(paths.logsFolder);
    AppState state;
    state.profileApplied = true;
    // The real platform, unlike in the other tests: processes are truly started and ended here.
    LinuxPlatform platform;
    test::FakePrompter prompter;
    test::FakeClock clock;
    test::FakeHttpClient http;
    MessageTexts texts;
    DeploymentSettings deployment;
    BotLog log(paths, clock);
    WebRequests web(http, paths.logsFolder);
    Ports ports{drawPort({}, loopbackPortFree), drawPort({}, loopbackPortFree),
                drawPort({}, loopbackPortFree)};
    // The draws know nothing of each other and may give the same number. The links listen on the
    // client port and the helper on the server port, so with equal ports one of the two could not
    // listen.
    while (ports.server == ports.client)
        ports.server = drawPort({}, loopbackPortFree);
    EngineLinks links(ports, prompter);
    state.gameClientInfo = u"x"_qs;
    RunController run(state, links, platform, prompter, texts, paths, log, web, deployment);
    // Long enough for a loaded machine to deliver the command; ending early is
    // the engine's own doing.
    run.setPauseGrace(3000);
    const QString record = dir.filePath(u"received"_qs);
    // The engine is a shell script that hands over to this test program in helper mode. exec keeps
    // the process id, so engineProcessId() names the helper itself and not a shell around it. The
    // launch argument passed to the script is not handed on, which keeps argc at the 5 that main()
    // looks for. The single quotes let the paths contain spaces.
    writeFileBytes(paths.engineProgram(),
                   "#!/bin/sh\nexec '" +
                       QFile::encodeName(QCoreApplication::applicationFilePath()) + "' --engine " +
                       ports.server.toLatin1() + ' ' + (endsWhenTold ? "ends" : "stays") + " '" +
                       QFile::encodeName(record) + "'\n");
    // The script needs the right to run, and only the owner gets any rights, because an engine
    // that others may change is not started.
    QFile::setPermissions(paths.engineProgram(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    run.play();
    QCOMPARE(state.runState, QStringLiteral("ACTIVE"));
    const qint64 engine = run.engineProcessId();
    QVERIFY(engine > 0);
    // The link has to stand before the Pause, otherwise the command would have no way to reach the
    // engine.
    QTRY_VERIFY_WITH_TIMEOUT(links.engineConnected(), 10000);
    run.play(); // Pause: the window does not wait for the engine
    QCOMPARE(state.runState, QStringLiteral("PAUSED"));
    // The state is PAUSED already while the old engine is still leaving, so the two have to be
    // asked for separately.
    QVERIFY(run.endingEngines());
    // Set up before events run again, so that the signal cannot slip by. The wait of 5 s is longer
    // than the grace of 3 s and so covers the engine that ignores the command.
    QSignalSpy ended(&run, &RunController::enginesEnded);
    QVERIFY(ended.wait(5000));
    // It got the command while it still ran, and it is gone now.
    QCOMPARE(readTextFile(record), u"[command:PAUSEBOT][parameters:false]"_qs);
    QVERIFY(!platform.processRunning(engine));
}

void TstRunController::launchStrings()
{
    // The port is given as text, and its leading zero must survive: 0412 may not turn into 412.
    // The \\r\\n between the name spaces stands for a backslash and letters, not for real line
    // breaks.
    const QString engine = engineLaunchString(4242, QStringLiteral("GameClient/1.7.2"),
                                              QStringLiteral("[ClientPort:0412][ServerPort:5555]"));
    QCOMPARE(engine, QStringLiteral(
                         "[version:VT124K7Q9X2M5R8B3N][fromPid:4242][nameSpaces:<settings>Settings"
                         "</settings>\\r\\n<version>10.0.48294409</version>\\r\\n<heroManager>_-x1g"
                         "</heroManager>\\r\\n<pingManager>_-6A</pingManager>\\r\\n<deathManager>"
                         "_-n25</deathManager>][userAgent:GameClient/1.7.2][ClientPort:0412]"
                         "[ServerPort:5555]"));
    QCOMPARE(QString::fromLatin1(kBuildToken).size(), 18);
    // Digits and capitals only, so the token cannot contain a bracket or colon, the characters
    // that mark the fields of the launch string.
    for (QChar c : QString::fromLatin1(kBuildToken))
        QVERIFY(c.isDigit() || (c >= u'A' && c <= u'Z'));
    QCOMPARE(browserLaunchString(7, QStringLiteral("UA"), QStringLiteral("0033")),
             QStringLiteral("[pid:7][userAgent:UA][startMinimized:false][parameters:gameSwf]"
                            "[LocalPort:0033]"));
}

void TstRunController::pidFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("pid");
    QTest::newRow("plain") << "<PID>4712</PID>" << qint64(4712);
    QTest::newRow("empty") << "<PID></PID>" << qint64(0);
    // The number alone is not enough; without the tags the text counts as naming no process.
    QTest::newRow("no tags") << "4712" << qint64(0);
    QTest::newRow("junk") << "<PID>abc</PID>" << qint64(0);
    // This one parses as a number and still has to give 0. To the system's kill() a negative id
    // stands for many processes at once, so it must never pass as a browser's id.
    QTest::newRow("negative") << "<PID>-1</PID>" << qint64(0);
    QTest::newRow("missing file") << QString() << qint64(0);
}

void TstRunController::pidFile()
{
    QFETCH(QString, text);
    QFETCH(qint64, pid);
    Rig rig;
    // Null stands for the "missing file" row and writes nothing, while "empty" writes a file with
    // empty tags.
    if (!text.isNull())
        writeTextFile(rig.run->pidFile(), text);
    QCOMPARE(rig.run->readBrowserPid(), pid);
}

void TstRunController::play_data()
{
    QTest::addColumn<bool>("profileApplied");
    QTest::addColumn<bool>("engineFile");
    QTest::addColumn<QString>("runState");
    QTest::addColumn<int>("started");
    QTest::addColumn<bool>("timerFiles");
    QTest::addColumn<bool>("fileError");
    QTest::newRow("nothing applied") << false << true << "PAUSED" << 0 << false << false;
    QTest::newRow("applied, engine there") << true << true << "ACTIVE" << 1 << true << false;
    // The file timer runs here although no engine started and the state is PAUSED, so the timer
    // alone does not tell that a run is on.
    QTest::newRow("applied, engine missing") << true << false << "PAUSED" << 0 << true << true;
}

void TstRunController::play()
{
    QFETCH(bool, profileApplied);
    QFETCH(bool, engineFile);
    QFETCH(QString, runState);
    QFETCH(int, started);
    QFETCH(bool, timerFiles);
    QFETCH(bool, fileError);
    Rig rig;
    rig.state.profileApplied = profileApplied;
    if (engineFile)
        rig.installEngine();
    QStringList why;
    RunHooks hooks;
    // Setting hooks again replaces those of the Rig, so the image hook has to be supplied here
    // once more for rig.images to fill.
    hooks.showPlayImage = [&rig](bool paused) { rig.images << (paused ? "play" : "pause"); };
    hooks.cannotPlay = [&why](const QString& text) { why << text; };
    rig.run->setHooks(hooks);
    rig.run->play();
    QCOMPARE(rig.state.runState, runState);
    // A Play that starts nothing without a profile says why, and how to go on.
    QCOMPARE(why.size(), profileApplied ? 0 : 1);
    if (!profileApplied)
        QVERIFY(why.first().contains(u"select or create a profile"_s));
    QCOMPARE(rig.platform.started.size(), started);
    QCOMPARE(rig.run->timerFiles().isActive(), timerFiles);
    QVERIFY(rig.links->clientListening()); // the links reopen in every case
    QCOMPARE(!rig.prompter.shown.isEmpty(), fileError);
    if (fileError) {
        QCOMPARE(rig.prompter.shown[0].title, QStringLiteral("File Error [1]"));
        QVERIFY(rig.prompter.shown[0].text.startsWith("Bot files are corrupted\r\n"));
    }
    if (started) {
        QCOMPARE(rig.images, QStringList{"pause"});
        const auto& s = rig.platform.started[0];
        QCOMPARE(s.program, rig.run->engineExecutable());
        // The whole launch string travels as one base64 argument, so its brackets, blanks and
        // quotes need no care on the command line.
        QCOMPARE(s.arguments.size(), 1);
        QCOMPARE(s.arguments[0], base64Encode(rig.run->lastEngineLaunch()));
        QVERIFY(rig.run->lastEngineLaunch().endsWith(
            QStringLiteral("[ClientPort:%1][ServerPort:%2]")
                .arg(rig.links->ports().client, rig.links->ports().server)));
        // Pause: engine told and ended.
        rig.run->play();
        QCOMPARE(rig.state.runState, QStringLiteral("PAUSED"));
        // The id can still be read after the Pause, and it is the only process that was ended.
        QCOMPARE(rig.platform.killed, QList<qint64>{rig.run->engineProcessId()});
        QCOMPARE(rig.images, (QStringList{"pause", "play"}));
    }
}

void TstRunController::pauseSendsDeactivateOnlyBeforeFirstFrame()
{
    Rig rig;
    // The browser's side of its command link.
    QTcpServer browser;
    // The roles are reversed on this link: the browser listens on the local port and the tool
    // connects to it, so the server has to be there before connectBrowserLink().
    QVERIFY(browser.listen(QHostAddress::LocalHost, quint16(rig.links->ports().local.toUInt())));
    rig.links->connectBrowserLink();
    QTRY_VERIFY(rig.links->browserConnected());
    QTRY_VERIFY(browser.hasPendingConnections());
    QTcpSocket* side = browser.nextPendingConnection();
    // Set by hand, so that play() takes its Pause path without any engine having been started.
    rig.state.runState = QStringLiteral("ACTIVE");
    rig.run->play();
    QByteArray got;
    // The command may arrive in several pieces, so each try adds what has come in and compares the
    // sum.
    QTRY_VERIFY((got += side->readAll()) == "[command:DEACTIVATE_WINDOW_TAPE][parameters:]");
    // From here on the engine counts as having reported, and the same Pause must send nothing. The
    // state has to be set to ACTIVE again because the first Pause changed it.
    rig.state.statusSeen = true;
    rig.state.runState = QStringLiteral("ACTIVE");
    rig.run->play();
    // That nothing arrives cannot be waited for as a condition, so this gives a command that was
    // sent wrongly a short time to show up.
    QTest::qWait(100);
    QCOMPARE(side->readAll(), QByteArray());
}

void TstRunController::browserStartsAndIsKilledOnlyByUs()
{
    Rig rig;
    rig.installBrowser();
    rig.platform.nextPid = 900;
    QSignalSpy spy(rig.run.get(), &RunController::browserStarted);
    rig.run->launchBotBrowser();
    QVERIFY(rig.run->waitingForBrowser());
    QCOMPARE(rig.platform.started.size(), 1);
    QCOMPARE(QByteArray::fromBase64(rig.platform.started[0].arguments[0].toLatin1()),
             rig.run->lastBrowserLaunch().toLatin1());
    // The file names another process (the engine, say): only what we started counts.
    writeTextFile(rig.run->pidFile(), u"<PID>777</PID>");
    // The file names 777, which the tool neither started nor knows as a child of 900. The wait
    // still ends, and the id kept is that of the started program.
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(rig.run->browserProcessId(), qint64(900));
    rig.run->refreshBrowserPid();
    QCOMPARE(rig.run->browserProcessId(), qint64(900));
    QVERIFY(!rig.prompter.shown.size());
    QVERIFY(rig.run->browserRunning());
    rig.run->killBotBrowser();
    // Process 777 is left alone although the file named it, and the pid file goes along with the
    // browser.
    QCOMPARE(rig.platform.killed, QList<qint64>{900});
    QVERIFY(!rig.run->browserRunning());
    QVERIFY(!QFile::exists(rig.run->pidFile()));
    QCOMPARE(rig.run->browserProcessId(), qint64(0));
    // Neither call may reach the platform: to the system's kill(), 0 means the caller's own
    // process group and -1 every process it may signal. The count below stays at 1.
    rig.run->killProcess(0);
    rig.run->killProcess(-1);
    QCOMPARE(rig.platform.killed.size(), 1);
}

void TstRunController::launcherChildCountsAsTheBrowser_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("browser"); // the pid the tool then uses
    // Three outcomes are told apart: the launcher or a descendant is taken as named, a valid id
    // outside its family falls back to the launcher, and text without a usable id gives 0.
    QTest::newRow("the launcher") << "<PID>900</PID>" << qint64(900);
    QTest::newRow("its child") << "<PID>950</PID>" << qint64(950);
    QTest::newRow("its grandchild") << "<PID>960</PID>" << qint64(960);
    QTest::newRow("pid 1") << "<PID>1</PID>" << qint64(900);
    QTest::newRow("a stranger") << "<PID>4321</PID>" << qint64(900);
    // A file that names no process names no browser: id 0, whoever was started.
    QTest::newRow("negative") << "<PID>-900</PID>" << qint64(0);
    // Twenty digits do not fit into 64 bits, so the conversion has to fail instead of ending up at
    // some other process.
    QTest::newRow("huge") << "<PID>99999999999999999999</PID>" << qint64(0);
    QTest::newRow("garbage") << "<PID>\x01zz</PID>" << qint64(0);
    QTest::newRow("no tags") << "4712" << qint64(0);
    QTest::newRow("empty tags") << "<PID></PID>" << qint64(0);
}

void TstRunController::launcherChildCountsAsTheBrowser()
{
    QFETCH(QString, file);
    QFETCH(qint64, browser);
    Rig rig;
    rig.installBrowser();
    rig.platform.nextPid = 900;
    // Child first, parent second. 960 leads over 950 to 900 in two steps, so the search has to
    // follow the whole chain; 4321 leads to 1 and never meets 900.
    rig.platform.parents = {{950, 900}, {960, 950}, {4321, 1}};
    rig.run->launchBotBrowser();
    writeTextFile(rig.run->pidFile(), file);
    QTRY_VERIFY(!rig.run->waitingForBrowser());
    rig.run->refreshBrowserPid();
    QCOMPARE(rig.run->browserProcessId(), browser);
    // A descendant is counted as part of the launcher, so it ends with it.
    QCOMPARE(rig.platform.adopted.value(browser),
             browser == 900 || browser == 0 ? qint64(0) : qint64(900));
    // Nothing is adopted when the id is the launcher itself or when none was found.
    QCOMPARE(rig.platform.adopted.size(), browser == 900 || browser == 0 ? 0 : 1);
    // Stopping ends only what the tool started.
    rig.run->killBotBrowser();
    // Only the launcher is killed in every row, also where the browser in use is 950 or the id is
    // 0; the adoption is what ties a descendant to it.
    QCOMPARE(rig.platform.killed, QList<qint64>{900});
}

void TstRunController::dockingFollowsEvents()
{
    Rig rig;
    rig.installBrowser();
    rig.platform.nextPid = 900;
    QRect mainFrame(100, 50, 800, 600);
    bool maximised = false;
    // Both hooks read the local variables by reference, so changing mainFrame or maximised later
    // is all it takes to move or maximise the main window.
    rig.run->setHooks({.mainWindowFrame = [&] { return mainFrame; },
                       .mainWindowMaximised = [&] { return maximised; }});
    // The window is found by its title, which begins with the browser's process id.
    const QString title = QStringLiteral("900Zarnik");
    rig.run->launchBotBrowser();
    writeTextFile(rig.run->pidFile(), u"<PID>900</PID>");
    QTRY_COMPARE(rig.run->browserProcessId(), qint64(900));
    // Its window is not there yet: it is looked for, slowly, until it is.
    QVERIFY(!rig.platform.windowWatched());
    QVERIFY(rig.run->timer4().isActive());
    QCOMPARE(rig.run->timer4().interval(), RunController::kWindowLookUpFastMs);
    rig.platform.windows.insert(title, QRect(0, 0, 400, 400));
    // Called directly instead of waiting for timer4 to fire.
    rig.run->lookForBrowserWindow();
    QVERIFY(rig.platform.windowWatched());
    QVERIFY(!rig.run->timer4().isActive()); // no more looking once it is found
    // The browser's left edge sits at x plus width, 100 + 800 = 900, and its top is level with the
    // main window. QRect::right() would give 899, one pixel too few.
    QCOMPARE(rig.platform.windows.value(title).topLeft(), QPoint(100 + 800, 50));

    // The main window moves: the browser follows.
    mainFrame.moveTopLeft(QPoint(20, 30));
    rig.run->dockBrowser();
    QCOMPARE(rig.platform.windows.value(title).topLeft(), QPoint(20 + 800, 30));
    // The user drags the browser away: its own event brings it back.
    rig.platform.windows[title].moveTopLeft(QPoint(500, 500));
    rig.platform.windowChanged();
    QCOMPARE(rig.platform.windows.value(title).topLeft(), QPoint(20 + 800, 30));
    // Nothing while the main window is maximised.
    maximised = true;
    rig.platform.windows[title].moveTopLeft(QPoint(500, 500));
    rig.platform.windowChanged();
    QCOMPARE(rig.platform.windows.value(title).topLeft(), QPoint(500, 500));
    maximised = false;
    // A window manager that keeps putting it elsewhere is not argued with
    // without end.
    rig.platform.moves.clear();
    // No events run inside the loop, so the 50 disturbances fall practically into one moment. The
    // list of moves was emptied just before and holds only the answers to them.
    for (int i = 0; i < 50; ++i) {
        rig.platform.windows[title].moveTopLeft(QPoint(500, 500));
        rig.platform.windowChanged();
    }
    QVERIFY(rig.platform.moves.size() <= RunController::kMostDockMoves);
    // Guards the other side of the limit: a controller that never answered would pass the check
    // above as well.
    QVERIFY(!rig.platform.moves.isEmpty());
    // It tries once more when the second is over.
    QTRY_COMPARE_WITH_TIMEOUT(rig.platform.windows.value(title).topLeft(), QPoint(20 + 800, 30),
                              3000);
    // It follows the main window again once that moves.
    mainFrame.moveTopLeft(QPoint(40, 30));
    rig.run->dockBrowser();
    QCOMPARE(rig.platform.windows.value(title).topLeft(), QPoint(40 + 800, 30));

    // The window ends: the slow look-up starts again.
    rig.platform.windows.remove(title);
    // Brings the fake to the state of a platform whose window is gone, before the event is sent;
    // the handler then finds no watched window and goes back to looking.
    rig.platform.unwatchWindow();
    rig.platform.windowChanged();
    QVERIFY(rig.run->timer4().isActive());
    const int lookUps = rig.platform.lookUps;
    rig.run->lookForBrowserWindow();
    // One call makes one look-up. The window is not there, so nothing is watched.
    QCOMPARE(rig.platform.lookUps, lookUps + 1);
    QVERIFY(!rig.platform.windowWatched());
    rig.run->killBotBrowser();
}

void TstRunController::browserPidWaitIsBounded()
{
    Rig rig;
    rig.installBrowser();
    // The normal limit is 20 s, checked here and then cut to 400 ms to keep the test short.
    QCOMPARE(rig.run->pidWaitLimit(), 20000);
    rig.run->setPidWaitLimit(400);
    rig.run->launchBotBrowser();
    QVERIFY(rig.run->waitingForBrowser());
    // The tool keeps answering while it waits.
    bool answered = false;
    // Fires only if events run during the wait; a launch that blocked until the pid file came
    // would hold it back.
    QTimer::singleShot(50, [&] { answered = true; });
    QTRY_VERIFY(answered);
    QVERIFY(rig.run->browserRunning()); // a close now asks first
    // Nobody writes a pid file in this test, so the limit is the only thing that can end the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.run->waitingForBrowser(), 5000);
    QCOMPARE(rig.prompter.shown.size(), 1);
    // The silent browser is ended, not left behind.
    QCOMPARE(rig.platform.killed.size(), 1);
    QVERIFY(!rig.run->browserRunning());
    QCOMPARE(rig.prompter.shown[0].title, QStringLiteral("Browser Error"));
    QCOMPARE(rig.run->browserProcessId(), qint64(0));
}

void TstRunController::missingBrowser()
{
    Rig rig;
    // The browser was not installed, so the launch ends with a message and no program is started.
    rig.run->launchBotBrowser();
    QCOMPARE(rig.prompter.texts(), QStringList{"Zarnik browser doesn't exit"});
    QCOMPARE(rig.prompter.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(rig.prompter.shown[0].title, QStringLiteral("Error"));
    QVERIFY(rig.platform.started.isEmpty());
}

void TstRunController::proxy()
{
    Rig rig;
    // The program is not there yet: the call returns false and shows an error. After the file is
    // written, the same call succeeds.
    QVERIFY(!rig.run->launchProxyProgram({QStringLiteral("--command"), QStringLiteral("--opera")}));
    QCOMPARE(rig.prompter.shown[0].title, QStringLiteral("File Error"));
    writeTextFile(rig.run->proxyExecutable(), u"#");
    QVERIFY(rig.run->launchProxyProgram({QStringLiteral("--command"), QStringLiteral("--opera")}));
    // The proxy program gets its arguments one by one and unchanged, unlike engine and browser,
    // whose launch string is packed into one base64 argument.
    QCOMPARE(rig.platform.started.last().arguments,
             (QStringList{QStringLiteral("--command"), QStringLiteral("--opera")}));
}

namespace {
// Helper mode: an engine that listens on its port and writes down every command
// it receives while it runs; it ends on "PAUSEBOT" or keeps running.
int engineHelper(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The arguments follow the script written in pauseGivesTheEngineItsMoment(): port, "ends" or
    // "stays", then the record file. main() has checked their number, so they can be read without
    // a test here.
    const bool ends = qstrcmp(argv[3], "ends") == 0;
    const QString record = QString::fromLocal8Bit(argv[4]);
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, quint16(QByteArray(argv[2]).toUInt())))
        return 1;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, [peer, ends, record] {
            const QByteArray text = peer->readAll();
            QFile f(record);
            // Opened to append, so that a second command or a late piece is kept too and would
            // show up in the test's comparison.
            f.open(QIODevice::WriteOnly | QIODevice::Append);
            f.write(text);
            // Closed before the exit, so the record is complete on disk by the time the test sees
            // the process gone.
            f.close();
            if (ends && text.contains("PAUSEBOT"))
                QCoreApplication::exit(0);
        });
    });
    return app.exec();
}
} // namespace

// Written by hand because the choice of mode has to come before Qt Test reads the arguments; it
// would not know --engine. The helper branch also has to come before the application object, since
// engineHelper() creates its own and a process may have only one.
int main(int argc, char** argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--engine") == 0)
        return engineHelper(argc, argv);
    QCoreApplication app(argc, argv);
    TstRunController test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_runcontroller.moc"

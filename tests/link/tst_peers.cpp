// Only our own children speak for the engine and the browser: who holds the other
// end of a link, told by /proc, with real sockets and real processes.
#include "l10n/messagetexts.h"
#include "link/enginelinks.h"
#include "link/frames.h"
#include "platform/linuxplatform.h"
#include "platform/peers.h"
#include "shell/appstate.h"
#include "shell/botlog.h"
#include "shell/deployment.h"
#include "shell/paths.h"
#include "shell/runcontroller.h"
#include "shell/web.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {
constexpr qint64 kScratchUid = 65534;

QString freePort()
{
    return drawPort({}, loopbackPortFree);
}

QString self()
{
    return QCoreApplication::applicationFilePath();
}

// Why this test's helpers cannot run as the scratch user here; empty when they can.
QString scratchUserMissing()
{
    if (::geteuid() != 0)
        return u"only root can start a process as another user"_s;
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty())
        return u"setpriv is not installed"_s;
    QProcess probe;
    probe.setWorkingDirectory(u"/"_s);
    probe.start(setpriv, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, self(),
                          u"--probe"_s});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return u"the scratch user cannot run this test's program"_s;
    return {};
}

// Starts this test's program in a helper mode, as this user or as the scratch user.
void startHelper(QProcess& process, bool otherUser, const QStringList& arguments)
{
    process.setWorkingDirectory(u"/"_s);
    if (otherUser)
        process.start(
            QStandardPaths::findExecutable(u"setpriv"_s),
            QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, self()} +
                arguments);
    else
        process.start(self(), arguments);
}

void stop(QProcess& process)
{
    process.kill();
    process.waitForFinished(10000);
}

// One line of /proc/net/tcp or tcp6, as the kernel prints it.
QString tcpLine(const char* local, const char* remote, int state, int uid, int inode)
{
    return QString::asprintf("   1: %s %s %02X 00000000:00000000 00:00000000 00000000 %5d        0 "
                             "%d 1 0000000000000000 20 4 30 10 -1\n",
                             local, remote, state, uid, inode);
}
const QString kHeading = u"  sl  local_address rem_address   st tx_queue rx_queue tr tm->when "
                         u"retrnsmt   uid  timeout inode\n"_s;
// Our socket: from 127.0.0.1:40001 to 127.0.0.1:40000 (0x9C41, 0x9C40).
const QString kOurs = tcpLine("0100007F:9C41", "0100007F:9C40", 0x01, 1000, 4000);

// Lays out a /proc of "path -> link" (a symbolic link), "path: text" (a file) and
// "path/" (a folder).
bool layOut(const QString& root, const QStringList& entries)
{
    for (const QString& entry : entries) {
        if (const qsizetype arrow = entry.indexOf(u" -> "); arrow > 0) {
            const QString path = root + u'/' + entry.left(arrow);
            if (!QDir().mkpath(QFileInfo(path).path()) ||
                ::symlink(entry.mid(arrow + 4).toLocal8Bit().constData(),
                          QFile::encodeName(path).constData()) != 0)
                return false;
        } else if (const qsizetype colon = entry.indexOf(u": "); colon > 0) {
            const QString path = root + u'/' + entry.left(colon);
            if (!QDir().mkpath(QFileInfo(path).path()) ||
                !writeFileBytes(path, entry.mid(colon + 2).toLatin1()))
                return false;
        } else if (!QDir().mkpath(root + u'/' + entry)) {
            return false;
        }
    }
    return true;
}
} // namespace

class TstPeers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void otherEndInProc_data();
    void otherEndInProc();
    void clientLinkTakesOnlyTheEngine_data();
    void clientLinkTakesOnlyTheEngine();
    void commandLinkWaitsForTheRealListener_data();
    void commandLinkWaitsForTheRealListener();
    void runControllerNamesItsChildren();
};

void TstPeers::otherEndInProc_data()
{
    QTest::addColumn<QString>("tcp");
    QTest::addColumn<QString>("tcp6");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QList<qint64>>("roots");
    QTest::addColumn<bool>("found");
    QTest::addColumn<qint64>("uid");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("certain");
    QTest::addColumn<bool>("trusted"); // for user 1000

    const QString other = tcpLine("0100007F:9C40", "0100007F:9C41", 0x01, 1000, 5001);
    const QString stranger = tcpLine("0100007F:9C40", "0100007F:9C41", 0x01, 1001, 5001);
    const QString queued = tcpLine("0100007F:9C40", "0100007F:9C41", 0x01, 1000, 0);
    const QStringList engine{u"100/fd/0 -> /dev/null"_s, u"100/fd/3 -> socket:[5001]"_s,
                             u"100/task/100/children: "_s};
    const QList<qint64> root{100};
    QTest::newRow("held by the process")
        << kOurs + other << QString() << engine << root << true << 1000LL << true << true << true;
    QTest::newRow("held by a grandchild, started by a thread")
        << kOurs + other << QString()
        << QStringList{u"100/fd/"_s,
                       u"100/task/100/children: 200"_s,
                       u"200/task/200/children: "_s,
                       u"200/task/201/children: 300"_s,
                       u"300/task/300/children: "_s,
                       u"300/fd/5 -> socket:[5001]"_s}
        << root << true << 1000LL << true << true << true;
    QTest::newRow("held by a descendant, told by the parents' ids")
        << kOurs + other << QString()
        << QStringList{u"100/fd/"_s,
                       u"100/stat: 100 (engine) S 1 100"_s,
                       u"200/stat: 200 (a (b)) S 100 100"_s,
                       u"300/stat: 300 (c) S 200 100"_s,
                       u"300/fd/5 -> socket:[5001]"_s,
                       u"400/stat: 400 (d) S 1 400"_s}
        << root << true << 1000LL << true << true << true;
    QTest::newRow("IPv4-mapped, in tcp6")
        << kOurs
        << kHeading + tcpLine("0000000000000000FFFF00000100007F:9C40",
                              "0000000000000000FFFF00000100007F:9C41", 0x01, 1000, 5001)
        << engine << root << true << 1000LL << true << true << true;
    QTest::newRow("held by another user's process")
        << kOurs + stranger << QString()
        << QStringList{u"100/fd/3 -> socket:[4000]"_s, u"999/fd/3 -> socket:[5001]"_s} << root
        << true << 1001LL << false << true << false;
    QTest::newRow("held by another process of this user")
        << kOurs + other << QString()
        << QStringList{u"100/fd/3 -> socket:[4000]"_s, u"999/fd/3 -> socket:[5001]"_s} << root
        << true << 1000LL << false << true << false;
    QTest::newRow("no process to look into")
        << kOurs + other << QString() << engine << QList<qint64>{} << true << 1000LL << false
        << true << false;
    QTest::newRow("not yet taken: its listener answers")
        << kOurs + queued + tcpLine("0100007F:9C40", "00000000:0000", 0x0A, 1000, 6001) << QString()
        << QStringList{u"100/fd/4 -> socket:[6001]"_s} << root << true << 1000LL << true << true
        << true;
    QTest::newRow("half open: its listener answers")
        << kOurs + tcpLine("0100007F:9C40", "0100007F:9C41", 0x03, 1000, 0) +
               tcpLine("0100007F:9C40", "00000000:0000", 0x0A, 1000, 6001)
        << QString() << QStringList{u"100/fd/4 -> socket:[6001]"_s} << root << true << 1000LL
        << true << true << true;
    QTest::newRow("not yet taken by a stranger listening on every address")
        << kOurs + queued
        << kHeading + tcpLine("00000000000000000000000000000000:9C40",
                              "00000000000000000000000000000000:0000", 0x0A, 1001, 6001)
        << QStringList{u"100/fd/4 -> socket:[4000]"_s, u"999/fd/4 -> socket:[6001]"_s} << root
        << true << 1001LL << false << true << false;
    QTest::newRow("not yet taken, no listener: its owner decides")
        << kOurs + queued << QString() << engine << root << true << 1000LL << false << false
        << true;
    QTest::newRow("closed by its process")
        << kOurs + tcpLine("0100007F:9C40", "0100007F:9C41", 0x04, 1000, 0) << QString() << engine
        << root << true << 1000LL << false << true << false;
    QTest::newRow("files it will not show: its owner decides")
        << kOurs + other << QString() << QStringList{u"100/fd: not a folder"_s} << root << true
        << 1000LL << false << false << true;
    QTest::newRow("files it will not show, another user's socket")
        << kOurs + stranger << QString() << QStringList{u"100/fd: not a folder"_s} << root << true
        << 1001LL << false << false << false;
    QTest::newRow("no line for it")
        << kOurs + tcpLine("0100007F:9C40", "0100007F:9C42", 0x01, 1000, 5001) << QString()
        << engine << root << false << -1LL << false << false << false;
}

void TstPeers::otherEndInProc()
{
    QFETCH(QString, tcp);
    QFETCH(QString, tcp6);
    QFETCH(QStringList, tree);
    QFETCH(QList<qint64>, roots);
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        QSKIP("the tables are written as a little-endian kernel prints them");
    QTemporaryDir proc;
    QVERIFY(QDir().mkpath(proc.filePath(u"net"_s)));
    QVERIFY(writeFileBytes(proc.filePath(u"net/tcp"_s), (kHeading + tcp).toLatin1()));
    if (!tcp6.isEmpty())
        QVERIFY(writeFileBytes(proc.filePath(u"net/tcp6"_s), tcp6.toLatin1()));
    QVERIFY(layOut(proc.path(), tree));

    const TcpEnd local = TcpEnd::ipv4(0x7F000001, 40001);
    const TcpEnd remote = TcpEnd::ipv4(0x7F000001, 40000);
    const PeerVerdict verdict = findPeer(local, remote, roots, proc.path());
    QTEST(verdict.found, "found");
    QTEST(verdict.uid, "uid");
    QTEST(verdict.heldByTree, "held");
    QTEST(verdict.certain, "certain");
    QTEST(verdict.trusted(1000), "trusted");
}

void TstPeers::clientLinkTakesOnlyTheEngine_data()
{
    QTest::addColumn<bool>("otherUser");
    QTest::newRow("a process of this user") << false;
    QTest::newRow("a process of another user") << true;
}

void TstPeers::clientLinkTakesOnlyTheEngine()
{
    QFETCH(bool, otherUser);
    if (otherUser) {
        if (const QString why = scratchUserMissing(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    QTemporaryDir dir;
    LinuxPlatform platform;
    test::FakePrompter prompter;
    const Ports ports{freePort(), freePort(), freePort()};
    EngineLinks links(ports, prompter);
    QStringList logged;
    links.log = [&logged](const QString& line) { logged << line; };
    links.setEngineProcess(platform, 0);
    QVERIFY(!links.openEngineLinks().isEmpty());
    // The engine we start waits for its cue; a stranger connects first.
    const QString go = dir.filePath(u"go"_s);
    const QString frame = u"[bt:-3387673341][command:initializeBrowser][parameters:]"_s;
    const qint64 engine =
        platform.startProgram(self(), {u"--connect"_s, ports.client, go, frame}, true);
    QVERIFY(engine > 0);
    links.setEngineProcess(platform, engine);

    QProcess stranger;
    startHelper(
        stranger, otherUser,
        {u"--connect"_s, ports.client, QString(), u"[bt:-3387673341][command:CleanCache]"_s});
    QVERIFY(stranger.waitForStarted(10000));
    const QString refused = u"refused a connection on the client link from a process that is not "
                            u"the engine (uid %1)"_s.arg(otherUser ? kScratchUid : currentUserId());
    QTRY_COMPARE_WITH_TIMEOUT(logged, QStringList{refused}, 20000);
    // Turned away at once, before a word of it was read; the engine is still awaited.
    // (It may have ended already, while the log was awaited.)
    QVERIFY(stranger.state() == QProcess::NotRunning || stranger.waitForFinished(20000));
    QVERIFY(!links.clientConnected());
    QVERIFY(links.clientListening());
    QCOMPARE(links.arrivalCount(), quint64(0));

    QSignalSpy commands(&links, &EngineLinks::commandFrameArrived);
    QVERIFY(writeFileBytes(go, "go"));
    QTRY_VERIFY_WITH_TIMEOUT(links.clientConnected(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(commands.size(), 1, 20000);
    QCOMPARE(commands.first().first().toString(), frame);
    QVERIFY(!links.clientListening());
    QCOMPARE(logged, QStringList{refused});
    platform.killProcess(engine);
}

void TstPeers::commandLinkWaitsForTheRealListener_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("otherUser");
    for (const QString& link : {u"engine"_s, u"browser"_s}) {
        QTest::addRow("%s, held by this user", qPrintable(link)) << link << false;
        QTest::addRow("%s, held by another user", qPrintable(link)) << link << true;
    }
}

void TstPeers::commandLinkWaitsForTheRealListener()
{
    QFETCH(QString, link);
    QFETCH(bool, otherUser);
    if (otherUser) {
        if (const QString why = scratchUserMissing(); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    const bool engineLink = link == u"engine";
    QTemporaryDir dir;
    LinuxPlatform platform;
    test::FakePrompter prompter;
    // A stranger listens on the port first (one the system gives it, so no other
    // test holds it); the program we start waits for it.
    QProcess squatter;
    startHelper(squatter, otherUser, {u"--listen"_s, u"0"_s});
    QByteArray heard;
    QTRY_VERIFY_WITH_TIMEOUT((heard += squatter.readAllStandardOutput()).endsWith('\n'), 20000);
    QVERIFY(heard.startsWith("listening "));
    const QString port = QString::fromLatin1(heard.mid(10).trimmed());
    const Ports ports{freePort(), engineLink ? port : freePort(), engineLink ? freePort() : port};
    EngineLinks links(ports, prompter);
    QStringList logged;
    links.log = [&logged](const QString& line) { logged << line; };
    const QString record = dir.filePath(u"received"_s);
    const qint64 program = platform.startProgram(self(), {u"--listen"_s, port, record}, true);
    QVERIFY(program > 0);
    if (engineLink) {
        links.setEngineProcess(platform, program);
        QVERIFY(!links.openEngineLinks().isEmpty());
    } else {
        links.setBrowserProcesses(platform, {0, program});
        links.connectBrowserLink();
    }
    const QString dropped = u"dropped the %1 command link: its port is held by a process that is "
                            u"not the %1 (uid %2)"_s.arg(link)
                                .arg(otherUser ? kScratchUid : currentUserId());
    QTRY_VERIFY_WITH_TIMEOUT(!logged.isEmpty(), 20000);
    QCOMPARE(logged.first(), dropped);
    QVERIFY(!links.engineConnected());
    QVERIFY(!links.browserConnected());

    // The stranger lets go: the links, still trying, reach the program we started.
    stop(squatter);
    QTRY_VERIFY_WITH_TIMEOUT(engineLink ? links.engineConnected() : links.browserConnected(),
                             20000);
    if (engineLink)
        QVERIFY(links.sendEngineCommand(u"PAUSEBOT"_s, u"false"_s));
    else
        links.sendBrowserCommand(u"DEACTIVATE_WINDOW_TAPE"_s, QString());
    const QByteArray sent = engineLink ? "[command:PAUSEBOT][parameters:false]"
                                       : "[command:DEACTIVATE_WINDOW_TAPE][parameters:]";
    QTRY_COMPARE_WITH_TIMEOUT(readTextFile(record).toLatin1(), sent, 20000);
    // The stranger got no word, and nothing else was said.
    QCOMPARE(squatter.readAllStandardOutput(), QByteArray());
    for (const QString& line : std::as_const(logged))
        QCOMPARE(line, dropped);
    platform.killProcess(program);
}

void TstPeers::runControllerNamesItsChildren()
{
    // The engine it started; the browser a launcher of ours forked, with the launcher.
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::forApplicationFolder(dir.path());
    QDir().mkpath(paths.logsFolder);
    AppState state;
    state.userAgent = u"GameClient/1.7.2"_s;
    state.gameClientInfo = u"x"_s;
    state.profileApplied = true;
    test::FakePlatform platform;
    platform.nextPid = 900;
    platform.parents = {{950, 900}};
    test::FakePrompter prompter;
    test::FakeClock clock;
    test::FakeHttpClient http;
    MessageTexts texts;
    DeploymentSettings deployment;
    BotLog log(paths, clock);
    WebRequests web(http, paths.logsFolder);
    Ports ports{freePort(), freePort(), freePort()};
    while (ports.local == ports.client)
        ports.local = freePort();
    EngineLinks links(ports, prompter);
    RunController run(state, links, platform, prompter, texts, paths, log, web, deployment);
    QVERIFY(writeTextFile(run.browserExecutable(), u"#"));
    QVERIFY(writeTextFile(run.engineExecutable(), u"#"));

    QTcpServer browser;
    QVERIFY(browser.listen(QHostAddress::LocalHost, quint16(ports.local.toUInt())));
    run.launchBotBrowser();
    QVERIFY(writeTextFile(run.pidFile(), u"<PID>950</PID>"));
    QTRY_VERIFY_WITH_TIMEOUT(links.browserConnected(), 10000);
    QCOMPARE(platform.peerAsks.last().companions, (QList<qint64>{950, 900}));

    run.play();
    QCOMPARE(run.engineProcessId(), qint64(901));
    QTcpSocket engine;
    engine.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
    QVERIFY(engine.waitForConnected(10000));
    QTRY_VERIFY_WITH_TIMEOUT(links.clientConnected(), 10000);
    const test::FakePlatform::PeerAsk ask = platform.peerAsks.last();
    QCOMPARE(ask.companions, QList<qint64>{901});
    // Asked about our end of the link (the other end is the engine's socket).
    QCOMPARE(ask.local, TcpEnd::ipv4(0x7F000001, quint16(ports.client.toUInt())));
    QCOMPARE(ask.remote, TcpEnd::ipv4(0x7F000001, engine.localPort()));
}

namespace {
// Helper modes. Each ends with the test.
void endWithTheTest()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Connects to the port once the cue file is there (at once without one), sends the
// text, and stays until the link closes.
int connectHelper(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const quint16 port = quint16(QByteArray(argv[2]).toUInt());
    const QString go = QString::fromLocal8Bit(argv[3]);
    const QByteArray text = argv[4];
    QTcpSocket socket;
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        socket.write(text);
        socket.flush();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &app, &QCoreApplication::quit);
    // Turned away (refused, reset or closed by the far end): done.
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &app,
                     [&](QAbstractSocket::SocketError e) {
                         if (socket.state() != QAbstractSocket::ConnectedState ||
                             e == QAbstractSocket::RemoteHostClosedError)
                             QCoreApplication::exit(1);
                     });
    QTimer cue;
    cue.setInterval(20);
    QObject::connect(&cue, &QTimer::timeout, [&] {
        if (!go.isEmpty() && !QFile::exists(go))
            return;
        cue.stop();
        socket.connectToHost(QHostAddress::LocalHost, port);
    });
    cue.start();
    return app.exec();
}

// Listens on the port (0: one the system gives) as soon as it is free, says so,
// and writes down what it hears (into the file, or on its output).
int listenHelper(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const quint16 port = quint16(QByteArray(argv[2]).toUInt());
    const QString record = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QTcpServer server;
    QTimer retry;
    retry.setInterval(50);
    const auto tryListen = [&] {
        if (!server.listen(QHostAddress::LocalHost, port))
            return;
        retry.stop();
        if (record.isEmpty()) {
            std::printf("listening %u\n", unsigned(server.serverPort()));
            std::fflush(stdout);
        }
    };
    QObject::connect(&retry, &QTimer::timeout, tryListen);
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &record] {
                const QByteArray bytes = s->readAll();
                if (!record.isEmpty()) {
                    QFile f(record);
                    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
                        f.write(bytes);
                    return;
                }
                std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
                std::fflush(stdout);
            });
        }
    });
    retry.start();
    tryListen();
    return app.exec();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--probe") == 0)
        return 0;
    if (argc == 5 && qstrcmp(argv[1], "--connect") == 0) {
        endWithTheTest();
        return connectHelper(argc, argv);
    }
    if ((argc == 3 || argc == 4) && qstrcmp(argv[1], "--listen") == 0) {
        endWithTheTest();
        return listenHelper(argc, argv);
    }
    QCoreApplication app(argc, argv);
    TstPeers test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_peers.moc"

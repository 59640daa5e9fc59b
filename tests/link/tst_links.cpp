#include "link/dispatcher.h"
#include "link/enginelinks.h"
#include "link/frames.h"
#include "support/fakes.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace velto;

namespace {
// Nothing holds the port once it is returned, so two calls can give the same number. Tests that
// open their own listener on the server port draw again until it differs from the client port,
// which EngineLinks takes for itself.
QString freePort()
{
    return drawPort({}, loopbackPortFree);
}
} // namespace

class TstLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frames_data();
    void frames();
    void engineRoundTrip();
    void secondConnectionRefused();
    void badInputNeverCrashes();
    void sendsDroppedWhenDown();
    void dispatch_data();
    void dispatch();
    void oneClientDialogAtATime();
    void listenFailureReported();
    void engineListeningLateIsReached();
    void browserListeningLateIsReached();
    void commandThenFrameActsOnTheCommand_data();
    void commandThenFrameActsOnTheCommand();
    void strangerOnTheClientLink_data();
    void strangerOnTheClientLink();
};

void TstLinks::strangerOnTheClientLink_data()
{
    // What the platform says of the first peers; the engine comes after them.
    QTest::addColumn<PeerVerdict>("verdict");
    QTest::addColumn<QString>("said"); // empty: the peer is taken
    QTest::newRow("another user's")
        << PeerVerdict{.found = true, .uid = 1001, .certain = true} << u" (uid 1001)"_qs;
    QTest::newRow("this user's, not the engine's")
        << PeerVerdict{.found = true, .uid = currentUserId(), .certain = true}
        << u" (uid %1)"_qs.arg(currentUserId());
    QTest::newRow("no one's known") << PeerVerdict{} << u" (uid unknown)"_qs;
    QTest::newRow("another user's, where /proc cannot tell")
        << PeerVerdict{.found = true, .uid = 1001} << u" (uid 1001)"_qs;
    QTest::newRow("this user's, where /proc cannot tell")
        << PeerVerdict{.found = true, .uid = currentUserId()} << QString();
}

void TstLinks::strangerOnTheClientLink()
{
    QFETCH(PeerVerdict, verdict);
    QFETCH(QString, said);
    test::FakePrompter prompter;
    test::FakePlatform platform;
    Ports ports{freePort(), freePort(), freePort()};
    EngineLinks links(ports, prompter);
    QStringList logged;
    links.log = [&logged](const QString& line) { logged << line; };
    links.setEngineProcess(platform, 77);
    bool engine = false;
    platform.peerAnswer = [&](const QList<qint64>& companions) {
        return engine && companions == QList<qint64>{77}
                   ? PeerVerdict{.found = true, .uid = 0, .heldByTree = true, .certain = true}
                   : verdict;
    };
    QVERIFY(!links.openEngineLinks().isEmpty());
    const auto connectOne = [&](QTcpSocket& peer) {
        peer.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
        return peer.waitForConnected(5000);
    };
    if (said.isEmpty()) {
        QTcpSocket peer;
        QVERIFY(connectOne(peer));
        QTRY_VERIFY(links.clientConnected());
        QVERIFY(logged.isEmpty());
        return;
    }
    // Each is turned away, and the listening goes on; one that tries without end is
    // not said without end.
    for (int i = 0; i < 12; ++i) {
        QTcpSocket stranger;
        QVERIFY(connectOne(stranger));
        stranger.write("[bt:-3387673341][command:CleanCache][parameters:]");
        QTRY_COMPARE(stranger.state(), QAbstractSocket::UnconnectedState);
    }
    QCOMPARE(logged.size(), 10);
    const QString refused =
        u"refused a connection on the client link from a process that is not the engine"_qs + said;
    for (const QString& line : std::as_const(logged))
        QCOMPARE(line, refused);
    QVERIFY(links.clientListening());
    QCOMPARE(links.arrivalCount(), quint64(0));
    engine = true;
    QTcpSocket peer;
    QVERIFY(connectOne(peer));
    QTRY_VERIFY(links.clientConnected());
    QVERIFY(!links.clientListening());
    peer.write("<MAP>1-1</MAP>");
    QTRY_COMPARE(links.lastClientText(), u"<MAP>1-1</MAP>"_qs);
}

void TstLinks::browserListeningLateIsReached()
{
    // A browser that writes its pid file before it listens.
    test::FakePrompter prompter;
    Ports ports{freePort(), freePort(), freePort()};
    EngineLinks links(ports, prompter);
    QStringList logged;
    links.log = [&logged](const QString& line) { logged << line; };
    links.connectBrowserLink();
    // Half a second with no listener on the local port makes the first attempts fail.
    // connectBrowserLink is not called again below, so the connection can only come from the link
    // trying again on its own.
    QTest::qWait(500);
    QVERIFY(!links.browserConnected());
    // A command sent while the link is down is dropped and its whole frame logged. It is not
    // queued: the peer later reads one frame, not two, and the log still holds one line because a
    // send that works adds none.
    links.sendBrowserCommand(u"DEACTIVATE_WINDOW_TAPE"_qs, QString());
    QCOMPARE(logged.size(), 1);
    QVERIFY(logged.first().contains(u"[command:DEACTIVATE_WINDOW_TAPE][parameters:]"));
    QTcpServer browser;
    QVERIFY(browser.listen(QHostAddress::LocalHost, quint16(ports.local.toUInt())));
    QTRY_VERIFY_WITH_TIMEOUT(links.browserConnected(), 5000);
    QTRY_VERIFY(browser.hasPendingConnections());
    QTcpSocket* peer = browser.nextPendingConnection();
    links.sendBrowserCommand(u"DEACTIVATE_WINDOW_TAPE"_qs, QString());
    QTRY_VERIFY(peer->bytesAvailable() > 0 || peer->waitForReadyRead(100));
    QCOMPARE(peer->readAll(), QByteArray("[command:DEACTIVATE_WINDOW_TAPE][parameters:]"));
    QCOMPARE(logged.size(), 1);
}

void TstLinks::commandThenFrameActsOnTheCommand_data()
{
    // How long after the command the next status frame comes.
    QTest::addColumn<int>("gapMs");
    // Both gaps lie below the one second of the status pass, so both texts can arrive between two
    // passes, with only the later one left to read.
    QTest::newRow("0.05 s") << 50;
    QTest::newRow("0.3 s") << 300;
}

void TstLinks::commandThenFrameActsOnTheCommand()
{
    QFETCH(int, gapMs);
    test::FakePrompter prompter;
    Ports ports{freePort(), freePort(), freePort()};
    EngineLinks links(ports, prompter);
    QVERIFY(!links.openEngineLinks().isEmpty());
    QSignalSpy commands(&links, &EngineLinks::commandFrameArrived);
    QTcpSocket engine;
    engine.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
    QVERIFY(engine.waitForConnected(5000));
    QTRY_VERIFY(links.clientConnected());
    const QByteArray command = "[bt:-3387673341][command:initializeBrowser][parameters:]";
    engine.write(command);
    engine.flush();
    // Its own delivery (a busy machine could join the two texts), then the frame.
    QTRY_COMPARE(links.arrivalCount(), quint64(1));
    QTest::qWait(gapMs);
    engine.write("<MAP>1-1</MAP>");
    engine.flush();
    // From here on the last text no longer holds the command; only the recorded signal still shows
    // it, with the full frame as its argument rather than the bare name.
    QTRY_VERIFY(links.lastClientText().startsWith(u"<MAP>"));
    // The status pass, once a second, would see only the frame; the command was
    // handed over when it came, once.
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().first().toString(), QString::fromLatin1(command));
}

void TstLinks::engineListeningLateIsReached()
{
    test::FakePrompter prompter;
    Ports ports{freePort(), freePort(), freePort()};
    // The test listens on the server port itself while the links already hold the client port;
    // with equal numbers the listen call further down would fail.
    while (ports.server == ports.client)
        ports.server = freePort();
    EngineLinks links(ports, prompter);
    QVERIFY(!links.openEngineLinks().isEmpty());
    // The engine starts listening a while after Play.
    QTest::qWait(700);
    QVERIFY(!links.engineConnected());
    QTcpServer engine;
    QVERIFY(engine.listen(QHostAddress::LocalHost, quint16(ports.server.toUInt())));
    QTRY_VERIFY_WITH_TIMEOUT(links.engineConnected(), 5000);
}

void TstLinks::frames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("command");
    QTest::addColumn<QString>("name");
    QTest::newRow("command") << "[bt:-3387673341][command:CleanCache][parameters:]" << true
                             << "CleanCache";
    QTest::newRow("fields in any order")
        << "x[command:initializeBrowser]y[bt:-3387673341]" << true << "initializeBrowser";
    QTest::newRow("without id is status")
        << "[command:CleanCache][parameters:]" << false << "CleanCache";
    QTest::newRow("id case matters")
        << "[BT:-3387673341][command:CleanCache]" << false << "CleanCache";
    QTest::newRow("two joined: first wins")
        << "[bt:-3387673341][command:A][parameters:][bt:-3387673341][command:B][parameters:]"
        << true << "A";
}

void TstLinks::frames()
{
    QFETCH(QString, text);
    QFETCH(bool, command);
    QFETCH(QString, name);
    QCOMPARE(isCommandFrame(text), command);
    QCOMPARE(frameCommand(text), name);
    QCOMPARE(commandFrame(u"PAUSEBOT", u"false"),
             QStringLiteral("[command:PAUSEBOT][parameters:false]"));
    QCOMPARE(commandFrame(u"DEACTIVATE_WINDOW_TAPE", u""),
             QStringLiteral("[command:DEACTIVATE_WINDOW_TAPE][parameters:]"));
}

void TstLinks::engineRoundTrip()
{
    test::FakePrompter prompter;
    Ports ports{freePort(), freePort(), freePort()};
    while (ports.server == ports.client)
        ports.server = freePort();
    // The engine's side: a listener on the server port.
    QTcpServer engineListener;
    QVERIFY(engineListener.listen(QHostAddress::LocalHost, quint16(ports.server.toUInt())));

    EngineLinks links(ports, prompter);
    QCOMPARE(links.openEngineLinks(),
             QStringLiteral("[ClientPort:%1][ServerPort:%2]").arg(ports.client, ports.server));
    QVERIFY(links.clientListening());

    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
    QVERIFY(peer.waitForConnected(3000));
    QTRY_VERIFY(links.clientConnected());
    QVERIFY(!links.clientListening());

    const QByteArray frame = "[bt:-3387673341][command:initializeBrowser][parameters:]";
    peer.write(frame);
    QTRY_COMPARE(links.lastClientText(), QString::fromLatin1(frame));
    QCOMPARE(links.arrivalCount(), quint64(1));

    QTRY_VERIFY(engineListener.hasPendingConnections() || links.engineConnected());
    QTRY_VERIFY(links.engineConnected());
    QTcpSocket* engineSide = engineListener.nextPendingConnection();
    QVERIFY(engineSide);
    QVERIFY(links.sendEngineCommand(QStringLiteral("PAUSEBOT"), QStringLiteral("false")));
    QByteArray received;
    QTRY_VERIFY((received += engineSide->readAll()) == "[command:PAUSEBOT][parameters:false]");

    // After the engine hangs up, the text stays and nothing new is accepted.
    peer.disconnectFromHost();
    QTRY_VERIFY(!links.clientConnected());
    QCOMPARE(links.lastClientText(), QString::fromLatin1(frame));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
    QVERIFY(!late.waitForConnected(1000));
}

void TstLinks::secondConnectionRefused()
{
    test::FakePrompter prompter;
    Ports ports{freePort(), freePort(), freePort()};
    EngineLinks links(ports, prompter);
    QVERIFY(!links.openEngineLinks().isEmpty());
    QTcpSocket first, second;
    first.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
    QVERIFY(first.waitForConnected(3000));
    QTRY_VERIFY(links.clientConnected());
    second.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
    // Taking the first peer ends the listening, so the second is refused outright instead of being
    // accepted and dropped. The first connection must go on working after that.
    QVERIFY(!second.waitForConnected(1000));
    first.write("<MAP>1-1</MAP>");
    QTRY_COMPARE(links.lastClientText(), QStringLiteral("<MAP>1-1</MAP>"));

    // The next Play listens again.
    QVERIFY(!links.openEngineLinks().isEmpty());
    QVERIFY(links.clientListening());
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
    QVERIFY(third.waitForConnected(3000));
    QTRY_VERIFY(links.clientConnected());
}

void TstLinks::badInputNeverCrashes()
{
    test::FakePrompter prompter;
    Ports ports{freePort(), freePort(), freePort()};
    EngineLinks links(ports, prompter);
    links.openEngineLinks();
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, quint16(ports.client.toUInt()));
    QVERIFY(peer.waitForConnected(3000));
    // Since 7 and 256 share no factor, the low byte of i * 7 runs through all 256 values, 16 times
    // over in 4096 steps; for i = 37, 259 wraps to 3. NUL and bytes above 127 are thus included.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char(i * 7);
    peer.write(binary);
    QTRY_VERIFY(links.arrivalCount() >= 1);
    // Megabytes in one go: kept as text, nothing breaks.
    const QByteArray big(3 * 1024 * 1024, 'x');
    peer.write(big);
    QTRY_VERIFY_WITH_TIMEOUT(links.lastClientText().endsWith(u'x'), 10000);
    // The length must be given: a plain string literal holding only a NUL would be written up to
    // its terminator, that is, not at all.
    peer.write(QByteArray(1, '\0'));
    // The last x's may arrive in the same read as the NUL.
    QTRY_VERIFY(links.lastClientText().endsWith(QChar(0)));
}

void TstLinks::sendsDroppedWhenDown()
{
    test::FakePrompter prompter;
    EngineLinks links({freePort(), freePort(), freePort()}, prompter);
    // No link was opened, so the engine send reports false, and neither send raises a dialog.
    QVERIFY(!links.sendEngineCommand(QStringLiteral("UPDATE_SETTINGS"), QStringLiteral("false")));
    links.sendBrowserCommand(QStringLiteral("DEACTIVATE_WINDOW_TAPE"), QString());
    QVERIFY(prompter.shown.isEmpty());
}

void TstLinks::dispatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("effect");
    QTest::newRow("initializeBrowser") << "[bt:-3387673341][command:initializeBrowser][parameters:]"
                                       << "init";
    QTest::newRow("terminateBrowserProcess")
        << "[bt:-3387673341][command:terminateBrowserProcess][parameters:]"
        << "terminate";
    QTest::newRow("gameClientNotSupported")
        << "[bt:-3387673341][command:gameClientNotSupported][parameters:]"
        << "dialog";
    QTest::newRow("CleanCache") << "[bt:-3387673341][command:CleanCache][parameters:]"
                                << "clean";
    QTest::newRow("unknown") << "[bt:-3387673341][command:Nope][parameters:]"
                             << "";
    QTest::newRow("case differs") << "[bt:-3387673341][command:cleancache][parameters:]"
                                  << "";
}

void TstLinks::dispatch()
{
    QFETCH(QString, text);
    QFETCH(QString, effect);
    test::FakePlatform platform;
    test::FakePrompter prompter;
    QStringList effects, logs;
    CommandDispatcher d(platform, prompter,
                        QStringLiteral("/usr/bin/clear-data --all \"my profile\""),
                        {.initializeBrowser = [&] { effects << "init"; },
                         .terminateBrowserProcess = [&] { effects << "terminate"; },
                         .clientUpdateTitle = [] { return QStringLiteral("T"); },
                         .clientUpdateText = [] { return QStringLiteral("D"); },
                         .log = [&](const QString& l) { logs << l; }});
    d.dispatchCommandFrame(text);
    if (!prompter.shown.isEmpty())
        effects << "dialog";
    if (!platform.started.isEmpty()) {
        effects << "clean";
        // A program and its arguments, never a shell line.
        QCOMPARE(platform.started[0].program, QStringLiteral("/usr/bin/clear-data"));
        QCOMPARE(platform.started[0].arguments, (QStringList{"--all", "my profile"}));
    }
    QCOMPARE(effects, effect.isEmpty() ? QStringList() : QStringList{effect});

    // With no command configured, CleanCache only writes a log line.
    CommandDispatcher none(platform, prompter, QString(),
                           {.log = [&](const QString& l) { logs << l; }});
    platform.started.clear();
    none.cleanCache();
    QVERIFY(platform.started.isEmpty());
    QVERIFY(!logs.isEmpty());
}

namespace {
// A dialog that waits for the user while the engine says the same again.
class WaitingPrompter final : public Prompter {
public:
    std::function<void()> whileOpen;
    int dialogs = 0;
    MsgAnswer message(const QString&, MsgIcon, const QString&, MsgButtons) override
    {
        return MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    void errorDialog(const QString&, const QString&) override
    {
        ++dialogs;
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
    }
};
} // namespace

void TstLinks::oneClientDialogAtATime()
{
    test::FakePlatform platform;
    WaitingPrompter prompter;
    int told = 0;
    CommandDispatcher d(platform, prompter, QString(), {.clientNotSupported = [&] { ++told; }});
    const QString frame =
        QStringLiteral("[bt:-3387673341][command:gameClientNotSupported][parameters:]");
    prompter.whileOpen = [&] { d.dispatchCommandFrame(frame); };
    d.dispatchCommandFrame(frame);
    QCOMPARE(prompter.dialogs, 1);
    QCOMPARE(told, 2); // each is still told, for the restart policy
    // Closed: the next one shows again.
    d.dispatchCommandFrame(frame);
    QCOMPARE(prompter.dialogs, 2);
}

void TstLinks::listenFailureReported()
{
    QTcpServer blocker;
    // Port 0 lets the system choose a port, which blocker then keeps occupied, so listening on it
    // must fail. The failure shows as an empty result and exactly one dialog.
    QVERIFY(blocker.listen(QHostAddress::LocalHost, 0));
    test::FakePrompter prompter;
    EngineLinks links({QString::number(blocker.serverPort()), freePort(), freePort()}, prompter);
    QCOMPARE(links.openEngineLinks(), QString());
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.shown[0].text.startsWith("Error in ListenerTCP method -> "));
    QCOMPARE(prompter.shown[0].title, QStringLiteral("Zarnik"));
}

QTEST_GUILESS_MAIN(TstLinks)
#include "tst_links.moc"

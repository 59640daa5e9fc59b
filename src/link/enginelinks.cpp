#include "enginelinks.h"

#include "frames.h"
#include "platform/platform.h"
#include "platform/prompter.h"
#include "text/cp1252.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace velto {

namespace {
// One delivery is one text; a peer that floods us must not grow memory without end.
constexpr qint64 kMaxDelivery = 16 * 1024 * 1024;
// Lines about strangers a link says between two openings.
constexpr int kMostStrangerLines = 10;

TcpEnd tcpEnd(const QHostAddress& address, quint16 port)
{
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    if (v4)
        return TcpEnd::ipv4(ipv4, port);
    TcpEnd end;
    const Q_IPV6ADDR ipv6 = address.toIPv6Address();
    for (int i = 0; i < 16; ++i)
        end.address[i] = ipv6[i];
    end.port = port;
    return end;
}

QString uidText(qint64 uid)
{
    return uid < 0 ? QStringLiteral(" (uid unknown)") : QStringLiteral(" (uid %1)").arg(uid);
}
} // namespace

EngineLinks::EngineLinks(const Ports& ports, Prompter& prompter, QObject* parent)
    : QObject(parent), m_ports(ports), m_prompter(prompter), m_server(new QTcpServer(this)),
      m_engine(new QTcpSocket(this)), m_browser(new QTcpSocket(this))
{
    m_server->setObjectName(QStringLiteral("ClientTCPControl"));
    m_engine->setObjectName(QStringLiteral("ServerTCPControl"));
    m_browser->setObjectName(QStringLiteral("socketBrowserSender"));
    m_server->setMaxPendingConnections(1);
    connect(m_server, &QTcpServer::newConnection, this, &EngineLinks::acceptClient);
    // Here a refused connection fails at once, long before the engine has started
    // listening; keep trying for a while after each Play.
    m_engineRetry.setSingleShot(true);
    m_engineRetry.setInterval(kEngineRetryMs);
    connect(&m_engineRetry, &QTimer::timeout, this, [this] {
        if (m_engine->state() == QAbstractSocket::UnconnectedState)
            m_engine->connectToHost(QHostAddress::LocalHost, quint16(m_ports.server.toUInt()));
    });
    connect(m_engine, &QTcpSocket::errorOccurred, this, [this] {
        if (m_engine->state() != QAbstractSocket::ConnectedState && m_engineAttempt.isValid() &&
            !m_engineAttempt.hasExpired(kEngineAttemptMs))
            m_engineRetry.start();
    });
    connect(m_engine, &QTcpSocket::connected, this, [this] {
        checkCommandLink(m_engine, {m_enginePid}, m_engineAttempt, kEngineAttemptMs, m_engineRetry,
                         m_engineDrops, QStringLiteral("engine"));
    });
    // A browser may write its pid file before it listens: tried as the engine is.
    m_browserRetry.setSingleShot(true);
    m_browserRetry.setInterval(kEngineRetryMs);
    connect(&m_browserRetry, &QTimer::timeout, this, [this] {
        if (m_browser->state() == QAbstractSocket::UnconnectedState)
            m_browser->connectToHost(QHostAddress::LocalHost, quint16(m_ports.local.toUInt()));
    });
    connect(m_browser, &QTcpSocket::errorOccurred, this, [this] {
        if (m_browser->state() != QAbstractSocket::ConnectedState && m_browserAttempt.isValid() &&
            !m_browserAttempt.hasExpired(kBrowserAttemptMs))
            m_browserRetry.start();
    });
    connect(m_browser, &QTcpSocket::connected, this, [this] {
        checkCommandLink(m_browser, m_browserPids, m_browserAttempt, kBrowserAttemptMs,
                         m_browserRetry, m_browserDrops, QStringLiteral("browser"));
    });
}

EngineLinks::~EngineLinks() = default;

QString EngineLinks::openEngineLinks()
{
    closeClient();
    m_server->close();
    if (!m_server->listen(QHostAddress::LocalHost, quint16(m_ports.client.toUInt()))) {
        m_prompter.message(QStringLiteral("Error in ListenerTCP method -> ") +
                               m_server->errorString(),
                           MsgIcon::Warning, QStringLiteral("Zarnik"));
        // Another program holds the port: the next Play listens on a new one.
        if (m_server->serverError() == QAbstractSocket::AddressInUseError)
            m_ports.client = drawPort({m_ports.server, m_ports.local}, loopbackPortFree);
        return {};
    }
    m_clientRefusals = 0;
    m_engineDrops = 0;
    m_engine->abort();
    m_engineRetry.stop();
    m_engineAttempt.start();
    m_engine->connectToHost(QHostAddress::LocalHost, quint16(m_ports.server.toUInt()));
    return QStringLiteral("[ClientPort:") + m_ports.client + QStringLiteral("][ServerPort:") +
           m_ports.server + u']';
}

void EngineLinks::connectBrowserLink()
{
    m_browserDrops = 0;
    m_browser->abort();
    m_browserRetry.stop();
    m_browserAttempt.start();
    m_browser->connectToHost(QHostAddress::LocalHost, quint16(m_ports.local.toUInt()));
}

void EngineLinks::setEngineProcess(Platform& platform, qint64 pid)
{
    m_platform = &platform;
    m_enginePid = pid;
}

void EngineLinks::setBrowserProcesses(Platform& platform, const QList<qint64>& pids)
{
    m_platform = &platform;
    m_browserPids = pids;
}

std::optional<qint64> EngineLinks::stranger(const QTcpSocket& socket,
                                            const QList<qint64>& companions) const
{
    if (!m_platform)
        return std::nullopt;
    const TcpEnd local = tcpEnd(socket.localAddress(), socket.localPort());
    const TcpEnd remote = tcpEnd(socket.peerAddress(), socket.peerPort());
    PeerVerdict verdict = m_platform->peerOf(local, remote, companions);
    // The tables change while they are read: a line missed once is looked for again.
    if (!verdict.found)
        verdict = m_platform->peerOf(local, remote, companions);
    if (verdict.trusted(currentUserId()))
        return std::nullopt;
    return verdict.uid;
}

void EngineLinks::checkCommandLink(QTcpSocket* socket, const QList<qint64>& companions,
                                   const QElapsedTimer& attempt, int attemptMs, QTimer& retry,
                                   int& noted, const QString& what)
{
    // Whoever listened first on the port would get every command: checked before
    // anything is sent.
    const std::optional<qint64> uid = stranger(*socket, companions);
    if (!uid)
        return;
    note(noted, QStringLiteral("dropped the %1 command link: its port is held by a process that "
                               "is not the %1")
                        .arg(what) +
                    uidText(*uid));
    socket->abort();
    // The program we started may listen there once the stranger lets go.
    if (attempt.isValid() && !attempt.hasExpired(attemptMs))
        retry.start();
}

void EngineLinks::note(int& noted, const QString& line)
{
    if (noted >= kMostStrangerLines)
        return;
    ++noted;
    if (log)
        log(line);
}

bool EngineLinks::sendEngineText(const QString& text)
{
    if (m_engine->state() != QAbstractSocket::ConnectedState) {
        // Lost while an engine runs and reports: said. With no engine (paused)
        // there is no one to tell, as always.
        if (clientConnected() && log)
            log(QStringLiteral("Not sent, the engine's command link is down: ") + text);
        return false;
    }
    m_engine->write(cp1252::encode(text));
    // Out of our process now: Pause ends the engine right after telling it.
    m_engine->flush();
    m_lastEngineText = text;
    return true;
}

bool EngineLinks::sendEngineCommand(const QString& command, const QString& parameters)
{
    return sendEngineText(commandFrame(command, parameters));
}

void EngineLinks::sendBrowserText(const QString& text)
{
    if (m_browser->state() != QAbstractSocket::ConnectedState) {
        if (log)
            log(QStringLiteral("Not sent, the bot browser's link is down: ") + text);
        return;
    }
    m_browser->write(cp1252::encode(text));
    m_browser->flush();
    m_lastBrowserText = text;
}

void EngineLinks::sendBrowserCommand(const QString& command, const QString& parameters)
{
    sendBrowserText(commandFrame(command, parameters));
}

bool EngineLinks::clientListening() const
{
    return m_server->isListening();
}

bool EngineLinks::clientConnected() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

bool EngineLinks::engineConnected() const
{
    return m_engine->state() == QAbstractSocket::ConnectedState;
}

qint64 EngineLinks::engineBytesPending() const
{
    return m_engine->bytesToWrite();
}

bool EngineLinks::browserConnected() const
{
    return m_browser->state() == QAbstractSocket::ConnectedState;
}

void EngineLinks::acceptClient()
{
    while (QTcpSocket* peer = m_server->nextPendingConnection()) {
        // Only a program on this machine may speak for the engine, and only one.
        if (m_client || !peer->peerAddress().isLoopback()) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        // Anyone on this machine can read the port and connect before the engine:
        // only the engine we started, or a process it started, is taken. The
        // listening goes on for it.
        if (const std::optional<qint64> uid = stranger(*peer, {m_enginePid})) {
            note(m_clientRefusals, QStringLiteral("refused a connection on the client link from a "
                                                  "process that is not the engine") +
                                       uidText(*uid));
            peer->abort();
            peer->deleteLater();
            continue;
        }
        m_client = peer;
        m_client->setParent(this);
        m_client->setReadBufferSize(kMaxDelivery);
        connect(m_client, &QTcpSocket::readyRead, this, &EngineLinks::readClient);
        connect(m_client, &QTcpSocket::disconnected, this,
                [this] { Q_EMIT clientConnectedChanged(false); });
        // From now on the link holds this one connection and no longer listens.
        m_server->close();
        Q_EMIT clientConnectedChanged(true);
    }
}

void EngineLinks::readClient()
{
    if (!m_client)
        return;
    const QByteArray bytes = m_client->readAll();
    if (bytes.isEmpty())
        return;
    m_lastClientText = cp1252::decode(bytes);
    ++m_arrivals;
    if (isCommandFrame(m_lastClientText)) {
        // One delivery is one frame; a second command joined to it is not acted on.
        if (m_lastClientText.count(u"[command:") > 1 && log)
            log(QStringLiteral("Two commands came as one; only the first is acted on: ") +
                m_lastClientText.left(200));
        Q_EMIT commandFrameArrived(m_lastClientText);
    }
    Q_EMIT clientTextArrived();
}

void EngineLinks::closeClient()
{
    if (m_client) {
        m_client->disconnect(this);
        m_client->abort();
        m_client->deleteLater();
        m_client = nullptr;
    }
}

} // namespace velto

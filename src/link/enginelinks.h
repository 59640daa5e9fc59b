#pragma once
// The three local links: the client link (we listen, the engine connects and sends
// status and command frames), the engine command link and the browser command
// link (we connect and send command frames). Each link is believed only when its
// other end is held by the program we started for it, or a process it started.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace velto {

class Platform;
class Prompter;

struct Ports {
    QString client; // ClientPort
    QString server; // ServerPort
    QString local;  // LocalPort
};

class EngineLinks : public QObject {
    Q_OBJECT
public:
    // How long after Play the engine command link keeps trying to connect.
    static constexpr int kEngineAttemptMs = 30000;
    static constexpr int kEngineRetryMs = 200;
    // The browser link is tried as long, from its pid file on.
    static constexpr int kBrowserAttemptMs = kEngineAttemptMs;

    EngineLinks(const Ports& ports, Prompter& prompter, QObject* parent = nullptr);
    ~EngineLinks() override;

    // Listens on the client port and starts connecting to the engine. Returns the
    // port fields of the engine's launch string, or "" when the set-up failed.
    QString openEngineLinks();
    void connectBrowserLink();

    // The engine this Play started (0: none yet), and the platform that tells who
    // holds the other end of a link. Until first told, the links take any peer on
    // this machine.
    void setEngineProcess(Platform& platform, qint64 pid);
    // The browser we trust and the browsers we started (a launcher among them may
    // have forked it, and ended).
    void setBrowserProcesses(Platform& platform, const QList<qint64>& pids);

    // The tool's log: commands that could not be sent, peers that were not believed.
    std::function<void(const QString&)> log;

    bool sendEngineText(const QString& text);
    bool sendEngineCommand(const QString& command, const QString& parameters);
    void sendBrowserText(const QString& text);
    void sendBrowserCommand(const QString& command, const QString& parameters);

    // The latest text the client link received; never emptied.
    const QString& lastClientText() const { return m_lastClientText; }
    // Counts arrivals, so a command frame is acted on once per arrival.
    quint64 arrivalCount() const { return m_arrivals; }
    // The last texts sent on the two command links.
    const QString& lastEngineText() const { return m_lastEngineText; }
    const QString& lastBrowserText() const { return m_lastBrowserText; }

    bool clientListening() const;
    bool clientConnected() const;
    bool engineConnected() const;
    bool browserConnected() const;
    // Bytes of sent commands that have not yet left for the engine.
    qint64 engineBytesPending() const;
    const Ports& ports() const { return m_ports; }

Q_SIGNALS:
    void clientTextArrived();
    // A command frame arrived (every one, in arrival order).
    void commandFrameArrived(const QString& text);
    void clientConnectedChanged(bool connected);

private:
    void acceptClient();
    void readClient();
    void closeClient();
    // Empty when the other end of socket may speak for the companions; else its
    // owner's uid (-1 when unknown).
    std::optional<qint64> stranger(const QTcpSocket& socket, const QList<qint64>& companions) const;
    // A command link that reached a stranger is dropped, and tried again.
    void checkCommandLink(QTcpSocket* socket, const QList<qint64>& companions,
                          const QElapsedTimer& attempt, int attemptMs, QTimer& retry, int& noted,
                          const QString& what);
    void note(int& noted, const QString& line);

    Ports m_ports;
    Prompter& m_prompter;
    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    QTcpSocket* m_engine = nullptr;
    QTcpSocket* m_browser = nullptr;
    QString m_lastClientText;
    quint64 m_arrivals = 0;
    QString m_lastEngineText;
    QTimer m_engineRetry;
    QElapsedTimer m_engineAttempt;
    QString m_lastBrowserText;
    QTimer m_browserRetry;
    QElapsedTimer m_browserAttempt;
    Platform* m_platform = nullptr;
    qint64 m_enginePid = 0;
    QList<qint64> m_browserPids;
    // Lines said about strangers since each link was last opened: one that tries
    // without end must not fill the log.
    int m_clientRefusals = 0;
    int m_engineDrops = 0;
    int m_browserDrops = 0;
};

} // namespace velto

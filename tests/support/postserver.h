#pragma once
// A small HTTP/1.1 server on the loopback address for tests that post to it: it
// records every request, answers each path from a script, and can speak HTTPS.
// Every answer closes its connection.

#include "platform/httpclient.h"

#include <QHash>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QSslConfiguration>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace velto::test {

class PostServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target; // the path with its query, as sent
        HttpHeaders headers;
        QByteArray body;
        // The first header of that name (any case); empty when none.
        QByteArray header(const QByteArray& name) const;
    };
    struct Answer {
        int status = 204;
        QByteArray location; // sent as a Location header when not empty
        QByteArray body;
    };

    // Listens on 127.0.0.1 at a free port; as HTTPS with tls (its certificate and key).
    explicit PostServer(std::optional<QSslConfiguration> tls = std::nullopt,
                        QObject* parent = nullptr);
    // "http://127.0.0.1:port", or https.
    QString base() const;
    quint16 port() const;
    // Adds an answer for path (without query); each request takes the next, 204 when none is left.
    void script(const QString& path, const Answer& answer);
    // Requests to path are read and recorded but never answered.
    void silence(const QString& path);
    // Every whole request so far, in the order they came.
    const QList<Request>& requests() const { return m_requests; }

private:
    void onConnection();
    void onData(QTcpSocket* socket);

    QTcpServer* m_server;
    bool m_tls = false;
    QHash<QString, QQueue<Answer>> m_scripts;
    QSet<QString> m_silent;
    QList<Request> m_requests;
};

} // namespace velto::test

/*
 * Answers loopback HTTP requests from tables the test fills in beforehand. Each connection gathers
 * its bytes until the blank line that ends a request head, logs that head, then sends one reply
 * and closes, unless its path is in silent. All of it is driven by socket signals, so the thread's
 * event loop must run.
 */
#include "httpserver.h"

#include <QTcpSocket>
#include <QUrl>

namespace velto::test {

LocalHttpServer::LocalHttpServer(QObject* parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
    // Port 0 lets the system choose a free port; base() reads the choice back.
    listen(QHostAddress::LocalHost, 0);
}

QString LocalHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort());
}

void LocalHttpServer::onConnection()
{
    while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
            // A head may arrive in pieces, so they are joined in a property of the socket.
            QByteArray head = s->property("head").toByteArray() + s->readAll();
            s->setProperty("head", head);
            if (!head.contains("\r\n\r\n"))
                return;
            requests << head;
            const QByteArray target = head.split(' ').value(1);
            const QString path = QUrl(QString::fromLatin1(target)).path();
            if (silent.contains(path))
                return;
            QByteArray reply;
            if (bodies.contains(path)) {
                const QByteArray body = bodies.value(path);
                reply = "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                        "\r\n\r\n" + body;
            } else {
                reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            }
            s->write(reply);
            s->disconnectFromHost();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
}

} // namespace velto::test

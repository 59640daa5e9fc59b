/*
 * Each connection carries one request, gathered piece by piece in onData until head and body are
 * complete. The partial bytes and the answered mark live as properties on the socket, so
 * connections don't mix and their state goes away with them. A complete request is recorded first,
 * then either left hanging or answered from the queue of its path. Everything runs from Qt
 * signals, so the thread that owns the server must keep its event loop running.
 */
#include "postserver.h"

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace velto::test {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // Other codes still make a valid status line, such as "418 Answer".
    default:
        return "Answer";
    }
}

} // namespace

QByteArray PostServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

PostServer::PostServer(std::optional<QSslConfiguration> tls, QObject* parent)
    : QObject(parent), m_tls(tls.has_value())
{
    if (tls) {
        auto* server = new QSslServer(this);
        // Set before listening, so that the first handshake already has the certificate and key.
        server->setSslConfiguration(*tls);
        m_server = server;
    } else {
        m_server = new QTcpServer(this);
    }
    // An HTTPS connection is pending only once its handshake is done.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &PostServer::onConnection);
    // Port 0 lets the system pick a free one, which port() then reports.
    m_server->listen(QHostAddress::LocalHost, 0);
}

QString PostServer::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port());
}

quint16 PostServer::port() const
{
    return m_server->serverPort();
}

void PostServer::script(const QString& path, const Answer& answer)
{
    m_scripts[path].enqueue(answer);
}

void PostServer::silence(const QString& path)
{
    m_silent.insert(path);
}

void PostServer::onConnection()
{
    // Takes all waiting connections, since one signal may find several queued.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A request may have come with the end of the handshake.
        onData(socket);
    }
}

void PostServer::onData(QTcpSocket* socket)
{
    // Bytes after the first whole request are read and dropped, so a connection never records a
    // second one.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // A request may arrive in several reads, so each call parses the joined bytes from the start.
    const QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;

    Request request;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> start = lines.takeFirst().trimmed().split(' ');
    request.method = start.value(0);
    request.target = start.value(1);
    for (const QByteArray& line : lines) {
        // Only the first colon separates, so "Host: a:80" gives the value "a:80"; lines without a
        // name are skipped.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // A missing or unreadable length becomes 0, and the request then has no body.
    const qsizetype length = request.header("Content-Length").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": with headEnd 50 and length 10, the request is whole at
    // 64 bytes.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    // Marked before the silent check, so a request left hanging is also recorded just once.
    socket->setProperty("answered", true);
    socket->setProperty("buffer", QByteArray());
    m_requests.append(request);

    // Drops the query, so "/hook?wait=true" finds the script for "/hook".
    const QString path = QUrl(QString::fromLatin1(request.target)).path();
    if (m_silent.contains(path))
        return;
    auto queue = m_scripts.find(path);
    const Answer answer =
        queue != m_scripts.end() && !queue->isEmpty() ? queue->dequeue() : Answer{};
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                       reasonPhrase(answer.status) + "\r\nConnection: close\r\n";
    if (!answer.location.isEmpty())
        reply += "Location: " + answer.location + "\r\n";
    // A 204 reply carries neither length nor body, so a body scripted with it is not sent.
    if (answer.status != 204)
        reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    reply += "\r\n";
    if (answer.status != 204)
        reply += answer.body;
    socket->write(reply);
    // Closes only after the pending reply is written; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromHost();
}

} // namespace velto::test

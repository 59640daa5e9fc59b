#pragma once
// A small HTTP/1.0 server on the loopback address for tests: canned bodies by
// path, the raw requests it saw, and paths that never answer.

#include <QHash>
#include <QSet>
#include <QTcpServer>

namespace velto::test {

class LocalHttpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit LocalHttpServer(QObject* parent = nullptr);
    QString base() const; // "http://127.0.0.1:port"

    QHash<QString, QByteArray> bodies; // by path without query; others get 404
    QSet<QString> silent;              // paths that accept and never answer
    QList<QByteArray> requests;        // raw request heads

private:
    void onConnection();
};

} // namespace velto::test

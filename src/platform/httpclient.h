#pragma once
// Web requests: a GET that returns the body, and a download into a file. Every
// request has a time limit.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace velto {

struct HttpResult {
    bool ok = false;
    QByteArray body;
    QString error; // description of the failure when !ok
    QByteArray contentType; // the answer's Content-Type, charset included
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpResult get(const QUrl& url, const HttpHeaders& headers) = 0;
    // Writes the body to path (whole, atomically); ok only when the file is written.
    virtual HttpResult download(const QUrl& url, const QString& path) = 0;
};

} // namespace velto

#pragma once
// Web requests: a GET that returns the body, and a download into a file. Every
// request has a time limit and every answer a size limit; either can wait for
// its answer or be started and answered later from the event loop.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

namespace velto {

// The most an answer may hold, by its kind: a text, or a file (a picture or any
// other download). A longer answer is cut off and fails.
inline constexpr qint64 kMaxTextAnswerSize = qint64(4) * 1024 * 1024;
inline constexpr qint64 kMaxFileAnswerSize = qint64(8) * 1024 * 1024;

struct HttpResult {
    bool ok = false;
    QByteArray body;
    QString error;          // why it failed when !ok; names the address without its query
    QByteArray contentType; // the answer's Content-Type, charset included
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// A reason phrase is the server's own text: one short line of it at most.
QString httpReasonLine(const QByteArray& bytes);
using HttpDone = std::function<void(const HttpResult&)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // These two wait for the answer: only for short texts the caller needs at once.
    virtual HttpResult get(const QUrl& url, const HttpHeaders& headers) = 0;
    // Writes the body to path (whole, atomically); ok only when the file is written.
    // A failure leaves no file of its own.
    virtual HttpResult download(const QUrl& url, const QString& path) = 0;

    // The same without waiting: done is called once, later, from the event loop
    // (never from inside the call); not at all once the client is gone.
    virtual void getLater(const QUrl& url, const HttpHeaders& headers, HttpDone done) = 0;
    virtual void downloadLater(const QUrl& url, const QString& path, HttpDone done) = 0;
};

} // namespace velto

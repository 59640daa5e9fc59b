#pragma once
// The two ways the tool fetches from the web: a GET that returns text and a
// download into a file, each either waited for or answered later. Failures are
// said in the tool's log and recorded in the logs folder, never shown.

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace velto {

class HttpClient;
struct HttpResult;

class WebRequests {
public:
    WebRequests(HttpClient& http, QString logsFolder);
    // Answers still to come are dropped, their done never called.
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // The body as text; "ERROR" for an empty body; empty text on failure, which
    // also replaces "http_log.log" with one line naming the address. Waits: only
    // for the short texts the caller needs at once.
    QString httpGetText(const QString& url);
    // 0 on success; any other value is a failure, said in the log. Waits.
    int downloadToFile(const QString& url, const QString& path);

    // The same text as httpGetText, handed to done later from the event loop.
    void getTextLater(const QString& url, std::function<void(const QString&)> done);
    // Downloads run a few at a time in the order queued, each file written whole
    // when its answer is complete; done(ok), if given, follows each. A file that is
    // queued or coming already is not queued again.
    void queueDownload(const QString& url, const QString& path,
                       std::function<void(bool)> done = {});
    // Downloads queued or under way.
    int downloadsPending() const { return int(m_waiting.size()) + m_running; }
    static constexpr int kParallelDownloads = 3;

    // The tool's log.
    std::function<void(const QString&)> log;
    // A request failed since the last look: what is missing is fetched again.
    bool takeFailures()
    {
        const bool failed = m_failures > 0;
        m_failures = 0;
        return failed;
    }

private:
    struct Queued {
        QString url;
        QString path;
        std::function<void(bool)> done;
    };
    QString textOf(const QString& url, const HttpResult& r);
    void downloaded(const QString& url, const HttpResult& r);
    void startWaiting();
    HttpClient& m_http;
    QString m_logsFolder;
    int m_failures = 0;
    QList<Queued> m_waiting;
    QSet<QString> m_queuedPaths;
    int m_running = 0;
    // Gone with this object: late answers then find nobody to tell.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// A web answer as text: in the charset its Content-Type declares, Windows-1252
// when it declares none (or one unknown here).
QString decodeWebText(const QByteArray& body, const QByteArray& contentType);

// An address as the logs may name it: without its query (which holds a random
// suffix) and its user part.
QString addressForLog(const QString& url);

} // namespace velto

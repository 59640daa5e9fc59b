#pragma once
// The two ways the tool fetches from the web: a GET that returns text and a
// download into a file. Failures are recorded in the logs folder, never shown.

#include <QString>
#include <functional>

namespace velto {

class HttpClient;

class WebRequests {
public:
    WebRequests(HttpClient& http, QString logsFolder);

    // The body as text; "ERROR" for an empty body; empty text on failure, which
    // also replaces "http_log.log" with one line naming the address.
    QString httpGetText(const QString& url);
    // 0 on success; any other value is a failure, said in the log.
    int downloadToFile(const QString& url, const QString& path);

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
    void recordFailure(const QString& url);
    HttpClient& m_http;
    QString m_logsFolder;
    int m_failures = 0;
};

// A web answer as text: in the charset its Content-Type declares, Windows-1252
// when it declares none (or one unknown here).
QString decodeWebText(const QByteArray& body, const QByteArray& contentType);

} // namespace velto

#pragma once
// The two ways the tool fetches from the web: a GET that returns text and a
// download into a file. Failures are recorded in the logs folder, never shown.

#include <QString>

namespace velto {

class HttpClient;

class WebRequests {
public:
    WebRequests(HttpClient& http, QString logsFolder);

    // The body as text; "ERROR" for an empty body; empty text on failure, which
    // also replaces "http_log.log" with one line naming the address.
    QString httpGetText(const QString& url);
    // 0 on success; any other value is a failure.
    int downloadToFile(const QString& url, const QString& path);

private:
    void recordFailure(const QString& url);
    HttpClient& m_http;
    QString m_logsFolder;
};

} // namespace velto

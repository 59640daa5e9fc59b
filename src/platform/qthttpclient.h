#pragma once

#include "httpclient.h"

#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>

namespace velto {

// Requests wait for their answer (the tool's web calls are synchronous) but never
// longer than the time limit without progress. A host that timed out is skipped
// for a while, so a dead service cannot hold up start-up request after request.
class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(int timeoutMs = 2000, int hostCooldownMs = 30000);
    HttpResult get(const QUrl& url, const HttpHeaders& headers) override;
    HttpResult download(const QUrl& url, const QString& path) override;

private:
    HttpResult run(const QUrl& url, const HttpHeaders& headers);
    int m_timeoutMs;
    int m_cooldownMs;
    QNetworkAccessManager m_manager;
    QHash<QString, QElapsedTimer> m_deadHosts;
};

} // namespace velto

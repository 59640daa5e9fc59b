#pragma once

#include "httpclient.h"

#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <memory>
#include <vector>

namespace velto {

// A request gives up after the time limit without progress; a waiting one also
// after twice the limit in all, one answered later after a minute at most. A host
// that timed out is skipped for a while, so a dead service cannot hold up start-up
// request after request. Redirects are followed only to the same host and scheme;
// certificates are always checked.
class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(int timeoutMs = 2000, int hostCooldownMs = 30000);
    // Requests under way are dropped, their done never called.
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    HttpResult get(const QUrl& url, const HttpHeaders& headers) override;
    HttpResult download(const QUrl& url, const QString& path) override;
    void getLater(const QUrl& url, const HttpHeaders& headers, HttpDone done) override;
    void downloadLater(const QUrl& url, const QString& path, HttpDone done) override;

    // Requests started and not yet answered.
    int inFlight() const { return int(m_jobs.size()); }

private:
    struct Job;
    // Starts a request; nullptr when it cannot start, with the reason in refusal.
    Job* start(const QUrl& url, const HttpHeaders& headers, bool toFile, const QString& path,
               bool waiting, HttpDone done, HttpResult& refusal);
    HttpResult wait(const QUrl& url, const HttpHeaders& headers, bool toFile, const QString& path);
    void later(const QUrl& url, const HttpHeaders& headers, bool toFile, const QString& path,
               HttpDone done);
    void read(Job* job);
    void cutOff(Job* job, const QString& reason);
    void finish(Job* job);
    // Forgets a job without calling its done.
    void drop(Job* job);
    std::unique_ptr<Job> take(Job* job);

    int m_timeoutMs;
    int m_cooldownMs;
    QNetworkAccessManager m_manager;
    QHash<QString, QElapsedTimer> m_deadHosts;
    std::vector<std::unique_ptr<Job>> m_jobs;
};

} // namespace velto

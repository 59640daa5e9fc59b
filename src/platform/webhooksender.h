#pragma once
// Posts notices to a webhook in the background: a few retries for a service that
// is down or busy, no redirect away from the address the user gave, certificates
// always checked. The address often holds a token, so no error text names more
// of it than its host.

#include "httpclient.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace velto {

struct WebhookPost {
    QUrl url;
    QByteArray contentType;
    QByteArray body;
    HttpHeaders headers;
};

struct WebhookOutcome {
    bool sent = false; // the service answered 2xx
    int status = 0;    // the last HTTP status; 0 when none came
    QString error;     // why it was not sent; names the host at most
    int attempts = 0;
};

class WebhookSender : public QObject {
    Q_OBJECT
public:
    explicit WebhookSender(QObject* parent = nullptr);
    // Sends still under way are dropped, their done never called.
    ~WebhookSender() override;

    // Never blocks. done is called once, later, from the event loop (never from
    // inside send), when the post is sent or given up.
    void send(const WebhookPost& post, std::function<void(const WebhookOutcome&)> done);
    // A request that makes no progress for this long fails (default 10000).
    void setTimeoutMs(int ms);
    // The waits before each retry (default 2000, 5000, 10000); at most 3 are used.
    void setRetryDelaysMs(QList<int> ms);
    // Trusted besides the system's certificates.
    void setCaCertificates(const QList<QSslCertificate>& cas);
    // Sends not yet ended, those waiting for a retry included.
    int inFlight() const { return int(m_jobs.size()); }

    static constexpr int kMaxInFlight = 16;

private:
    struct Job;
    void attempt(Job* job);
    void finished(Job* job);
    void end(Job* job, WebhookOutcome outcome);

    QNetworkAccessManager* m_manager;
    int m_timeoutMs = 10000;
    QList<int> m_retryDelaysMs{2000, 5000, 10000};
    QSslConfiguration m_tls;
    std::vector<std::unique_ptr<Job>> m_jobs;
};

} // namespace velto

#include "webhooksender.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace velto {

namespace {

constexpr int kWebhookMaxRetries = 3;
constexpr int kWebhookMaxRedirects = 5;

bool webhookAddressUsable(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool sameWebOrigin(const QUrl& a, const QUrl& b)
{
    const auto port = [](const QUrl& u) {
        return u.port(u.scheme() == QLatin1String("https") ? 443 : 80);
    };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           port(a) == port(b);
}

bool breaksHttpRequest(const QByteArray& bytes)
{
    return bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0');
}

// Qt's error texts often hold the whole address, and the address is a secret:
// the whole of it becomes its host, and every part past the host goes.
QString withoutAddress(QString text, const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        for (const QString& whole : {url.toString(), url.toString(QUrl::FullyEncoded),
                                     url.toDisplayString(), url.toString(QUrl::RemoveUserInfo)})
            text.replace(whole, url.host());
        QStringList parts;
        for (const auto form : {QUrl::FullyEncoded, QUrl::FullyDecoded}) {
            if (url.path(form).size() > 1)
                parts << url.path(form);
            parts << url.query(form) << url.fragment(form) << url.userName(form)
                  << url.password(form);
        }
        parts.removeAll(QString());
        // Longest first, so a part that holds another goes whole.
        std::sort(parts.begin(), parts.end(),
                  [](const QString& x, const QString& y) { return x.size() > y.size(); });
        for (const QString& part : parts)
            text.replace(part, QString());
    }
    return text;
}

} // namespace

struct WebhookSender::Job {
    WebhookPost post;
    std::function<void(const WebhookOutcome&)> done;
    int attempts = 0;
    QNetworkReply* reply = nullptr;
    // What the current attempt met besides its answer.
    QString refused;
    QStringList certificateErrors;
    bool timedOut = false;
    // A server that trickles keeps the transfer time-out from firing.
    QTimer backstop;
};

WebhookSender::WebhookSender(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{}

WebhookSender::~WebhookSender()
{
    for (const auto& job : m_jobs) {
        if (job->reply) {
            QObject::disconnect(job->reply, nullptr, this, nullptr);
            delete job->reply;
        }
    }
}

void WebhookSender::setTimeoutMs(int ms)
{
    m_timeoutMs = std::max(1, ms);
}

void WebhookSender::setRetryDelaysMs(QList<int> ms)
{
    m_retryDelaysMs = ms.mid(0, kWebhookMaxRetries);
    for (int& delay : m_retryDelaysMs)
        delay = std::max(0, delay);
}

void WebhookSender::setCaCertificates(const QList<QSslCertificate>& cas)
{
    if (cas.isEmpty()) {
        m_tls = QSslConfiguration();
        return;
    }
    // Setting any CA list turns off the system's on-demand lookup, so the
    // system's own go in the list as well.
    m_tls = QSslConfiguration::defaultConfiguration();
    m_tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + cas);
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

void WebhookSender::send(const WebhookPost& post, std::function<void(const WebhookOutcome&)> done)
{
    WebhookOutcome refused;
    if (!webhookAddressUsable(post.url))
        refused.error = QStringLiteral("not an http or https address");
    else if (m_jobs.size() >= kMaxInFlight)
        refused.error = QStringLiteral("too many notices waiting");
    if (!refused.error.isEmpty()) {
        if (done)
            QMetaObject::invokeMethod(
                this, [done = std::move(done), refused] { done(refused); }, Qt::QueuedConnection);
        return;
    }
    auto job = std::make_unique<Job>();
    job->post = post;
    job->done = std::move(done);
    job->backstop.setSingleShot(true);
    Job* raw = job.get();
    connect(&raw->backstop, &QTimer::timeout, this, [raw] {
        raw->timedOut = true;
        raw->reply->abort();
    });
    m_jobs.push_back(std::move(job));
    attempt(raw);
}

void WebhookSender::attempt(Job* job)
{
    QNetworkRequest request(job->post.url);
    if (!job->post.contentType.isEmpty() && !breaksHttpRequest(job->post.contentType))
        request.setHeader(QNetworkRequest::ContentTypeHeader, job->post.contentType);
    for (const auto& [name, value] : job->post.headers) {
        if (!name.isEmpty() && !breaksHttpRequest(name) && !breaksHttpRequest(value))
            request.setRawHeader(name, value);
    }
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kWebhookMaxRedirects);
    // Nothing of an answer is kept from one notice to the next.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!m_tls.isNull())
        request.setSslConfiguration(m_tls);

    ++job->attempts;
    job->refused.clear();
    job->certificateErrors.clear();
    job->timedOut = false;
    QNetworkReply* reply = m_manager->post(request, job->post.body);
    job->reply = reply;
    // The answer's body is never used: dropped as it comes, so it cannot pile up.
    connect(reply, &QNetworkReply::readyRead, reply,
            [reply] { reply->skip(reply->bytesAvailable()); });
    connect(reply, &QNetworkReply::redirected, this, [job, reply](const QUrl& target) {
        if (sameWebOrigin(job->post.url, reply->url().resolved(target))) {
            emit reply->redirectAllowed();
            return;
        }
        job->refused = QStringLiteral("redirect to another host refused");
        reply->abort();
    });
    connect(reply, &QNetworkReply::sslErrors, this, [job](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            job->certificateErrors << error.errorString();
    });
    connect(reply, &QNetworkReply::finished, this, [this, job] { finished(job); });
    // The whole post, not only each silence, within the time-out: a server that
    // trickles bytes holds a notice no longer.
    job->backstop.start(m_timeoutMs);
}

void WebhookSender::finished(Job* job)
{
    QNetworkReply* reply = job->reply;
    job->reply = nullptr;
    job->backstop.stop();
    QObject::disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();

    const QList<QUrl> secrets{job->post.url, reply->url()};
    const QString host = job->post.url.host();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    WebhookOutcome outcome;
    outcome.status = status;
    outcome.attempts = job->attempts;
    bool retry = false;
    if (!job->refused.isEmpty()) {
        outcome.error = host + QStringLiteral(": ") + job->refused;
    } else if (!job->certificateErrors.isEmpty()) {
        outcome.error = host + QStringLiteral(": certificate refused: ") +
                        withoutAddress(job->certificateErrors.join(QStringLiteral("; ")), secrets);
    } else if (status >= 200 && status < 300) {
        outcome.sent = true;
    } else if (job->timedOut || (status == 0 && (error == QNetworkReply::OperationCanceledError ||
                                                 error == QNetworkReply::TimeoutError))) {
        outcome.error = host + QStringLiteral(": no answer for %1 ms").arg(m_timeoutMs);
        retry = true;
    } else if (status != 0) {
        const QString reason = withoutAddress(
            httpReasonLine(
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()),
            secrets);
        outcome.error =
            QStringLiteral("%1 answered HTTP %2 %3").arg(host).arg(status).arg(reason).trimmed();
        retry = status == 429 || (status >= 500 && status < 600);
    } else {
        outcome.error = host + QStringLiteral(": ") + withoutAddress(reply->errorString(), secrets);
        // A failed handshake or a broken redirect is no passing trouble.
        retry = error != QNetworkReply::SslHandshakeFailedError &&
                error != QNetworkReply::TooManyRedirectsError &&
                error != QNetworkReply::InsecureRedirectError &&
                error != QNetworkReply::ProtocolUnknownError;
    }

    if (retry && job->attempts <= m_retryDelaysMs.size()) {
        QTimer::singleShot(m_retryDelaysMs.at(job->attempts - 1), this,
                           [this, job] { attempt(job); });
        return;
    }
    end(job, outcome);
}

void WebhookSender::end(Job* job, WebhookOutcome outcome)
{
    const auto it = std::find_if(m_jobs.begin(), m_jobs.end(),
                                 [job](const auto& held) { return held.get() == job; });
    auto done = std::move(job->done);
    m_jobs.erase(it);
    // Called from the event loop, so done may even destroy the sender.
    if (done)
        QMetaObject::invokeMethod(
            this, [done = std::move(done), outcome] { done(outcome); }, Qt::QueuedConnection);
}

} // namespace velto

/*
 * Fetches web addresses synchronously: both public calls go through one routine that starts the
 * request and then waits in a nested event loop until the reply finishes or is aborted. A host
 * whose request times out is remembered with a running timer, and later requests to it fail at
 * once until the cooldown has passed. The caller gets a result value, either ok with the body or
 * an error text.
 */
#include "qthttpclient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include "text/files.h"
#include <QTimer>

namespace velto {

QtHttpClient::QtHttpClient(int timeoutMs, int hostCooldownMs)
    : m_timeoutMs(timeoutMs), m_cooldownMs(hostCooldownMs)
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpResult QtHttpClient::run(const QUrl& url, const HttpHeaders& headers)
{
    if (!url.isValid() || url.host().isEmpty())
        return {false, {}, QStringLiteral("Invalid address")};
    // Host and port form the key; an address without a port gets -1, so example.org and
    // example.org:443 are remembered separately.
    const QString hostKey = url.host() + u':' + QString::number(url.port(-1));
    auto dead = m_deadHosts.find(hostKey);
    if (dead != m_deadHosts.end()) {
        if (!dead->hasExpired(m_cooldownMs))
            return {false, {}, QStringLiteral("Host did not answer recently")};
        m_deadHosts.erase(dead);
    }

    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(m_timeoutMs);

    QNetworkReply* reply = m_manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Backstop in case the transfer timeout never fires (e.g. a trickling server).
    QTimer hardStop;
    hardStop.setSingleShot(true);
    QObject::connect(&hardStop, &QTimer::timeout, reply, &QNetworkReply::abort);
    hardStop.start(m_timeoutMs * 2);
    // An already finished reply would not emit finished again, and the loop would then wait
    // without end.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) {
        // The wait was cut short (the program is ending): that is no answer.
        reply->abort();
        reply->deleteLater();
        return {false, {}, QStringLiteral("The request was cancelled")};
    }

    HttpResult result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without an HTTP status reads as 0 and counts as success when there is no error.
    if (reply->error() == QNetworkReply::NoError && (status == 0 || status < 400)) {
        result.ok = true;
        result.body = reply->readAll();
        result.contentType = reply->rawHeader("Content-Type");
    } else {
        result.error = reply->errorString();
        // An abort by hardStop arrives here as OperationCanceledError, so it marks the host too; a
        // refused connection does not.
        if (reply->error() == QNetworkReply::OperationCanceledError ||
            reply->error() == QNetworkReply::TimeoutError) {
            QElapsedTimer t;
            t.start();
            m_deadHosts.insert(hostKey, t);
        }
    }
    reply->deleteLater();
    return result;
}

HttpResult QtHttpClient::get(const QUrl& url, const HttpHeaders& headers)
{
    return run(url, headers);
}

HttpResult QtHttpClient::download(const QUrl& url, const QString& path)
{
    HttpResult r = run(url, {{"User-Agent", "ZarnikClient"}});
    if (!r.ok)
        return r;
    if (!writeFileBytes(path, r.body))
        return {false, {}, QStringLiteral("Cannot write ") + path};
    return r;
}

} // namespace velto

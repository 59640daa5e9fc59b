/*
 * Fetches http and https addresses into memory or a file, through one network manager and its
 * event loop. start() checks the address, puts a Job in m_jobs and wires the reply's signals to
 * it: read() gathers the body, cutOff() stops an answer that breaks a rule, and finish() builds
 * the HttpResult and runs the callback. wait() holds its caller in a local event loop until that
 * callback comes, while later() returns at once. A host that timed out is noted in m_deadHosts,
 * and start() refuses it until the cooldown has passed. The handlers hold bare Job pointers, so a
 * job leaves m_jobs only through take(), which cuts the reply's connections.
 */
#include "qthttpclient.h"

#include "text/files.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace velto {

namespace {

constexpr int kHttpMaxRedirects = 5;
// An answer nobody waits for may trickle in for longer, but not for ever.
constexpr int kHttpLaterLimitMs = 60000;
// What Qt may hold of an answer before it is read: small, so the bound counts.
constexpr qint64 kHttpReadBufferSize = 256 * 1024;

QString addressWithoutQuery(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// Whole megabytes, rounded down: a limit of 1572864 bytes reads "1 MB".
QString tooLargeText(qint64 limit)
{
    return QStringLiteral("answer larger than %1 MB").arg(limit / (1024 * 1024));
}

// A step from http to https counts as another scheme, so such a redirect is refused too.
bool sameHostAndScheme(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}

// Qt's error texts often hold the whole address: the query goes.
QString withoutQueries(QString text, const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        // The text may hold the address decoded, percent-encoded or without its password, so each
        // spelling is looked for.
        for (const QString& whole :
             {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
            text.replace(whole, addressWithoutQuery(url));
    }
    return text;
}

} // namespace

// The phrase comes from the server. Latin-1 gives one character for each byte, so any bytes
// decode, and at most 80 are kept. Control characters become spaces, so the phrase cannot break
// the message into lines: "Not\r\nFound" becomes "Not", two spaces, "Found".
QString httpReasonLine(const QByteArray& bytes)
{
    QString line = QString::fromLatin1(bytes.left(80));
    for (QChar& c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return line.trimmed();
}

// One request, from start() until finish() or drop(). It is held by unique_ptr, so its address
// stays the same when m_jobs grows, and the handlers can keep a Job pointer.
struct QtHttpClient::Job {
    // Counted up for each job, so a late lookup cannot hit a newer job that was given the same
    // memory.
    quint64 id = 0;
    QUrl url;
    QString hostKey;
    bool toFile = false;
    QString path; // the file to write
    qint64 limit = 0;
    HttpDone done;
    QNetworkReply* reply = nullptr;
    // The whole answer, also for a download: the file is written only by finish(), so a transfer
    // that fails or is cut off leaves it untouched.
    QByteArray body;
    QString refused; // why the answer was cut off
    QStringList certificateErrors;
    bool timedOut = false;
    bool ended = false;
    // A server that trickles keeps the transfer time-out from firing.
    QTimer backstop;
};

// Qt takes a transfer time-out of 0 as none at all, so anything below 1 becomes 1 ms.
QtHttpClient::QtHttpClient(int timeoutMs, int hostCooldownMs)
    : m_timeoutMs(std::max(1, timeoutMs)), m_cooldownMs(hostCooldownMs)
{
    m_manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QtHttpClient::~QtHttpClient()
{
    // Each drop() shortens m_jobs, which ends the loop. The callbacks of requests still under way
    // are not run.
    while (!m_jobs.empty())
        drop(m_jobs.back().get());
}

// Gives the running job, or null with the reason in refusal; done is not called for a refusal, so
// the caller must report it. waiting only chooses the length of the backstop.
QtHttpClient::Job* QtHttpClient::start(const QUrl& url, const HttpHeaders& headers, bool toFile,
                                       const QString& path, bool waiting, HttpDone done,
                                       HttpResult& refusal)
{
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        refusal = {false, {}, QStringLiteral("Invalid address")};
        return nullptr;
    }
    if (toFile && path.isEmpty()) {
        refusal = {false, {}, QStringLiteral("No file to write")};
        return nullptr;
    }
    // An address that names no port gives -1 here, so its key differs from that of the same host
    // with the port written out.
    const QString hostKey = url.host() + u':' + QString::number(url.port(-1));
    auto dead = m_deadHosts.find(hostKey);
    if (dead != m_deadHosts.end()) {
        if (!dead->hasExpired(m_cooldownMs)) {
            refusal = {false, {}, QStringLiteral("Host did not answer recently")};
            return nullptr;
        }
        // The cooldown is over: the host gets a fresh try, and another time-out notes it again.
        m_deadHosts.erase(dead);
    }

    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(m_timeoutMs);
    // Under this policy Qt holds each redirect until redirectAllowed is emitted, which the
    // redirected handler below does.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kHttpMaxRedirects);
    // Nothing of an answer is kept for the next request.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    static quint64 lastId = 0;
    auto owned = std::make_unique<Job>();
    Job* job = owned.get();
    job->id = ++lastId;
    job->url = url;
    job->hostKey = hostKey;
    job->toFile = toFile;
    job->path = path;
    job->limit = toFile ? kMaxFileAnswerSize : kMaxTextAnswerSize;
    job->done = std::move(done);
    m_jobs.push_back(std::move(owned));

    QNetworkReply* reply = m_manager.get(request);
    job->reply = reply;
    reply->setReadBufferSize(kHttpReadBufferSize);
    // The declared length may refuse the answer before any of it is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, job] {
        const QVariant length = job->reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > job->limit)
            cutOff(job, tooLargeText(job->limit));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, job] { read(job); });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, job](const QUrl& target) {
        const QUrl next = job->reply->url().resolved(target);
        // Compared with the address first asked for, not with the last hop, so a chain of
        // redirects cannot drift away from it.
        if (sameHostAndScheme(job->url, next)) {
            Q_EMIT job->reply->redirectAllowed();
            return;
        }
        cutOff(job, QStringLiteral("redirect to another host or scheme refused (%1://%2)")
                        .arg(next.scheme(), next.host()));
    });
    // The errors are only collected. ignoreSslErrors() is not called, so Qt still fails the
    // connection, and finish() can name the cause.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [job](const QList<QSslError>& errors) {
                         for (const QSslError& error : errors)
                             job->certificateErrors << error.errorString();
                     });
    // Queued, so that an abort inside a handler never ends the job under it.
    const quint64 id = job->id;
    QObject::connect(
        reply, &QNetworkReply::finished, &m_manager,
        [this, id] {
            // A queued call can still arrive after take() has removed the job. The id then finds
            // nothing, where a captured pointer would dangle.
            const auto it = std::find_if(m_jobs.begin(), m_jobs.end(),
                                         [id](const auto& held) { return held->id == id; });
            if (it != m_jobs.end())
                finish(it->get());
        },
        Qt::QueuedConnection);
    job->backstop.setSingleShot(true);
    QObject::connect(&job->backstop, &QTimer::timeout, reply, [job] {
        // Both time-outs end the reply as cancelled; this flag lets finish() tell them apart in
        // its message.
        job->timedOut = true;
        if (!job->ended)
            job->reply->abort();
    });
    // With a time-out of 10000 ms a waiting caller gets 20000 ms in all, and a later one 60000.
    // With 40000 ms both get 80000.
    job->backstop.start(waiting ? 2 * m_timeoutMs : std::max(2 * m_timeoutMs, kHttpLaterLimitMs));
    return job;
}

void QtHttpClient::read(Job* job)
{
    QNetworkReply* reply = job->reply;
    while (job->refused.isEmpty() && reply->bytesAvailable() > 0) {
        // Counted before it is taken: never more than the bound is held.
        const qint64 available = reply->bytesAvailable();
        // An answer of exactly the limit passes. With a limit of 100 bytes and 90 held, 10 more
        // are taken but 11 cut the answer off.
        if (available > job->limit - job->body.size()) {
            cutOff(job, tooLargeText(job->limit));
            return;
        }
        job->body += reply->read(available);
    }
}

void QtHttpClient::cutOff(Job* job, const QString& reason)
{
    // The first reason stays.
    if (job->ended || !job->refused.isEmpty())
        return;
    // Noted before the abort, whose signals may come back into this class at once. When finish()
    // makes the last read the reply has already ended, and only the reason is recorded.
    job->refused = reason;
    if (!job->reply->isFinished())
        job->reply->abort();
}

void QtHttpClient::finish(Job* job)
{
    if (job->ended)
        return;
    // What came last is counted too.
    read(job);
    // Set only after the last read: cutOff() ignores an ended job, so an answer that grew too
    // large at the very end would otherwise pass.
    job->ended = true;
    job->backstop.stop();
    QNetworkReply* reply = job->reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    HttpResult result;
    // The order matters. cutOff() aborts the reply, which Qt also reports as cancelled; if the
    // time-out were tested first, an answer that was too large would put its host in m_deadHosts.
    if (!job->refused.isEmpty()) {
        result.error = job->refused;
    } else if (!job->certificateErrors.isEmpty()) {
        result.error = QStringLiteral("certificate refused: ") +
                       job->certificateErrors.join(QStringLiteral("; "));
    } else if (job->timedOut || error == QNetworkReply::OperationCanceledError ||
               error == QNetworkReply::TimeoutError) {
        result.error =
            job->timedOut
                ? QStringLiteral("no whole answer within %1 ms").arg(job->backstop.interval())
                : QStringLiteral("no answer for %1 ms").arg(m_timeoutMs);
        QElapsedTimer since;
        since.start();
        // Only time-outs bar a host. One that answers with an HTTP error or refuses the connection
        // can be asked again at once.
        m_deadHosts.insert(job->hostKey, since);
    } else if (status >= 400) {
        result.error =
            QStringLiteral("HTTP %1 %2")
                .arg(status)
                .arg(httpReasonLine(
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()))
                .trimmed();
    } else if (error != QNetworkReply::NoError) {
        result.error = withoutQueries(reply->errorString(), {job->url, reply->url()});
    } else {
        result.ok = true;
        result.contentType = reply->rawHeader("Content-Type");
        if (!job->toFile) {
            result.body = std::move(job->body);
        } else if (!writeFileBytes(job->path, job->body)) {
            result.ok = false;
            result.error = QStringLiteral("Cannot write ") + job->path;
        }
    }
    // Out of m_jobs before the callback runs, so the callback may start new requests. No member is
    // touched after it.
    const std::unique_ptr<Job> done = take(job);
    if (done->done)
        done->done(result);
}

// The job must be in m_jobs, as the search result is used unchecked. The pointer is moved out
// before the erase, which would otherwise destroy the job.
std::unique_ptr<QtHttpClient::Job> QtHttpClient::take(Job* job)
{
    const auto it = std::find_if(m_jobs.begin(), m_jobs.end(),
                                 [job](const auto& held) { return held.get() == job; });
    std::unique_ptr<Job> owned = std::move(*it);
    m_jobs.erase(it);
    QNetworkReply* reply = owned->reply;
    // The finished handler has m_manager as its receiver and the others the reply itself, so both
    // are disconnected.
    QObject::disconnect(reply, nullptr, &m_manager, nullptr);
    QObject::disconnect(reply, nullptr, reply, nullptr);
    owned->backstop.stop();
    // Deleted from the event loop, because drop() still aborts the reply after this returns.
    reply->deleteLater();
    return owned;
}

// Ends a job without running its callback. The abort comes after take(), so its signals reach no
// handler.
void QtHttpClient::drop(Job* job)
{
    const std::unique_ptr<Job> owned = take(job);
    owned->ended = true;
    owned->reply->abort();
}

HttpResult QtHttpClient::wait(const QUrl& url, const HttpHeaders& headers, bool toFile,
                              const QString& path)
{
    std::optional<HttpResult> answer;
    QEventLoop loop;
    HttpResult refusal;
    Job* job = start(
        url, headers, toFile, path, true,
        [&answer, &loop](const HttpResult& r) {
            answer = r;
            loop.quit();
        },
        refusal);
    if (!job)
        return refusal;
    const quint64 id = job->id;
    // The finished signal is queued, so the callback cannot call quit() before the loop runs,
    // where it would be lost. Clicks and keys are held back meanwhile, but timers and other
    // requests' callbacks still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answer) {
        // The wait was cut short (the program is ending): that is no answer.
        const auto it = std::find_if(m_jobs.begin(), m_jobs.end(),
                                     [id](const auto& held) { return held->id == id; });
        // The callback refers to answer and loop on this stack, so the job must not outlive this
        // call.
        if (it != m_jobs.end())
            drop(it->get());
        return {false, {}, QStringLiteral("The request was cancelled")};
    }
    return *answer;
}

void QtHttpClient::later(const QUrl& url, const HttpHeaders& headers, bool toFile,
                         const QString& path, HttpDone done)
{
    HttpResult refusal;
    // done is copied here, since a refusal still needs it below.
    if (start(url, headers, toFile, path, false, done, refusal))
        return;
    // Still later, from the event loop; never once the client is gone.
    QMetaObject::invokeMethod(
        &m_manager, [done = std::move(done), refusal] { done(refusal); }, Qt::QueuedConnection);
}

HttpResult QtHttpClient::get(const QUrl& url, const HttpHeaders& headers)
{
    return wait(url, headers, false, {});
}

// On success the result's body is empty: the bytes are in the file.
HttpResult QtHttpClient::download(const QUrl& url, const QString& path)
{
    return wait(url, {{"User-Agent", "ZarnikClient"}}, true, path);
}

// Returns before done is called, even for an address refused at once.
void QtHttpClient::getLater(const QUrl& url, const HttpHeaders& headers, HttpDone done)
{
    later(url, headers, false, {}, std::move(done));
}

void QtHttpClient::downloadLater(const QUrl& url, const QString& path, HttpDone done)
{
    later(url, {{"User-Agent", "ZarnikClient"}}, true, path, std::move(done));
}

} // namespace velto

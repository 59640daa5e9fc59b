/*
 * Fetches web texts and downloads files through a shared HTTP client, either while the caller
 * waits or later with a callback. Both text paths end in textOf and both download paths in
 * downloaded, so failures are counted and logged alike. Queued downloads wait in order and run a
 * limited number at a time; each one that ends makes room for the next. Later callbacks hold a
 * weak pointer to m_alive and do nothing once it has expired.
 */
#include "web.h"

#include "platform/httpclient.h"
#include "text/cp1252.h"
#include "text/files.h"

#include <QStringDecoder>
#include <QUrl>

namespace velto {

WebRequests::WebRequests(HttpClient& http, QString logsFolder)
    : m_http(http), m_logsFolder(std::move(logsFolder))
{}

WebRequests::~WebRequests() = default;

namespace {
const HttpHeaders& textHeaders()
{
    static const HttpHeaders headers{{"Content-Type", "application/x-www-form-urlencoded"},
                                     {"User-Agent", "ZarnikClient"}};
    return headers;
}
} // namespace

QString WebRequests::httpGetText(const QString& url)
{
    return textOf(url, m_http.get(QUrl(url), textHeaders()));
}

void WebRequests::getTextLater(const QString& url, std::function<void(const QString&)> done)
{
    // The answer may come after this object is gone, so the callback must test alive before it
    // touches any member; done is then not called.
    m_http.getLater(QUrl(url), textHeaders(),
                    [this, alive = std::weak_ptr<int>(m_alive), url,
                     done = std::move(done)](const HttpResult& r) {
                        if (alive.expired())
                            return;
                        const QString text = textOf(url, r);
                        if (done)
                            done(text);
                    });
}

// Three outcomes: an empty string for a failed request, "ERROR" for a good answer without a body,
// else the decoded text. Callers have to tell these apart themselves.
QString WebRequests::textOf(const QString& url, const HttpResult& r)
{
    if (!r.ok) {
        ++m_failures;
        writeTextFile(m_logsFolder + QStringLiteral("/http_log.log"),
                      QStringLiteral("Error http get ->") + addressForLog(url));
        if (log)
            log(QStringLiteral("Web request failed: ") + addressForLog(url) +
                QStringLiteral(" -> ") + r.error);
        return {};
    }
    if (r.body.isEmpty())
        return QStringLiteral("ERROR");
    return decodeWebText(r.body, r.contentType);
}

int WebRequests::downloadToFile(const QString& url, const QString& path)
{
    // Returns 0 for success and 1 for failure, not a bool.
    const HttpResult r = m_http.download(QUrl(url), path);
    downloaded(url, r);
    return r.ok ? 0 : 1;
}

void WebRequests::downloaded(const QString& url, const HttpResult& r)
{
    if (r.ok)
        return;
    ++m_failures;
    if (log)
        log(QStringLiteral("Download failed (tried again at the next Play): ") +
            addressForLog(url) + QStringLiteral(" -> ") + r.error);
}

void WebRequests::queueDownload(const QString& url, const QString& path,
                                std::function<void(bool)> done)
{
    // A path that is already waiting or running is not queued twice, even for another address; the
    // done of the second call is dropped and never called.
    if (m_queuedPaths.contains(path))
        return;
    m_queuedPaths.insert(path);
    m_waiting.append({url, path, std::move(done)});
    startWaiting();
}

void WebRequests::startWaiting()
{
    while (m_running < kParallelDownloads && !m_waiting.isEmpty()) {
        Queued next = m_waiting.takeFirst();
        // Counted before the request starts, so the limit holds even if the callback were to run
        // at once.
        ++m_running;
        m_http.downloadLater(
            QUrl(next.url), next.path,
            [this, alive = std::weak_ptr<int>(m_alive), next](const HttpResult& r) {
                if (alive.expired())
                    return;
                // The slot and the path are released before done runs, so done may queue the same
                // path again.
                --m_running;
                m_queuedPaths.remove(next.path);
                downloaded(next.url, r);
                if (next.done)
                    next.done(r.ok);
                // done may have destroyed this object, hence the second test before members are
                // used again.
                if (!alive.expired())
                    startWaiting();
            });
    }
}

// A content type of text/html; charset="UTF-8" gives UTF-8 once the quotes are off. If several
// charset parts are present, the last one wins.
QString decodeWebText(const QByteArray& body, const QByteArray& contentType)
{
    QByteArray charset;
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed();
    }
    if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
        charset = charset.mid(1, charset.size() - 2);
    const QByteArray name = charset.toLower();
    if (name.isEmpty() || name == "windows-1252" || name == "cp1252" || name == "x-cp1252")
        return cp1252::decode(body);
    QStringDecoder decoder(charset.constData());
    // A charset name that Qt does not know falls back to Windows-1252, as a missing one does.
    if (!decoder.isValid())
        return cp1252::decode(body);
    return decoder.decode(body);
}

// Scheme, host and path stay; the query, the fragment and any user name or password are cut, since
// they can carry keys that do not belong in a log.
QString addressForLog(const QString& url)
{
    return QUrl(url)
        .adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}

} // namespace velto

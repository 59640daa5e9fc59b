/*
 * Fetches text and files through an HttpClient that must outlive this object, and turns failures
 * into return values, a counter and log entries. Both request methods raise the same counter, so
 * one call of takeFailures covers them together and clears it. Text answers pass through
 * decodeWebText, which picks the charset from the content type.
 */
#include "web.h"

#include "platform/httpclient.h"
#include "text/cp1252.h"
#include "text/files.h"

#include <QStringDecoder>

namespace velto {

WebRequests::WebRequests(HttpClient& http, QString logsFolder)
    : m_http(http), m_logsFolder(std::move(logsFolder))
{
}

QString WebRequests::httpGetText(const QString& url)
{
    const HttpResult r = m_http.get(QUrl(url), {{"Content-Type", "application/x-www-form-urlencoded"},
                                                 {"User-Agent", "ZarnikClient"}});
    if (!r.ok) {
        ++m_failures;
        recordFailure(url);
        return {};
    }
    // An empty body is a successful request and is not counted as a failure; the word keeps it
    // apart from the empty text returned above.
    if (r.body.isEmpty())
        return QStringLiteral("ERROR");
    return decodeWebText(r.body, r.contentType);
}

int WebRequests::downloadToFile(const QString& url, const QString& path)
{
    const HttpResult r = m_http.download(QUrl(url), path);
    if (!r.ok) {
        ++m_failures;
        if (log)
            log(QStringLiteral("Download failed (tried again at the next Play): ") + url +
                QStringLiteral(" -> ") + r.error);
    }
    return r.ok ? 0 : 1;
}

QString decodeWebText(const QByteArray& body, const QByteArray& contentType)
{
    QByteArray charset;
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        // The name is matched in lower case but the value is cut from the original part, after the
        // 8 characters of "charset=". From "text/html; Charset=UTF-8" this takes "UTF-8"; if
        // several parts match, the last one wins.
        if (p.toLower().startsWith("charset="))
            charset = p.mid(8).trimmed();
    }
    // A lone quote mark both starts and ends with a quote, so the size check keeps it from being
    // treated as a pair.
    if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
        charset = charset.mid(1, charset.size() - 2);
    const QByteArray name = charset.toLower();
    if (name.isEmpty() || name == "windows-1252" || name == "cp1252" || name == "x-cp1252")
        return cp1252::decode(body);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        return cp1252::decode(body);
    return decoder.decode(body);
}

void WebRequests::recordFailure(const QString& url)
{
    writeTextFile(m_logsFolder + QStringLiteral("/http_log.log"),
                  QStringLiteral("Error http get ->") + url);
}

} // namespace velto

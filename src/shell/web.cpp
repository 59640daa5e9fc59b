#include "web.h"

#include "platform/httpclient.h"
#include "text/cp1252.h"
#include "text/files.h"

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
        recordFailure(url);
        return {};
    }
    if (r.body.isEmpty())
        return QStringLiteral("ERROR");
    return cp1252::decode(r.body);
}

int WebRequests::downloadToFile(const QString& url, const QString& path)
{
    const HttpResult r = m_http.download(QUrl(url), path);
    return r.ok ? 0 : 1;
}

void WebRequests::recordFailure(const QString& url)
{
    writeTextFile(m_logsFolder + QStringLiteral("/http_log.log"),
                  QStringLiteral("Error http get ->") + url);
}

} // namespace velto

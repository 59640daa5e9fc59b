#include "deployment.h"

#include "text/files.h"
#include "text/ini.h"

namespace velto {

namespace {
QString pick(const IniDocument& doc, const char* key, const char* env, const QString& fallback)
{
    if (qEnvironmentVariableIsSet(env))
        return qEnvironmentVariable(env);
    const QString v = doc.find(u"deployment", QString::fromLatin1(key));
    return v.isNull() ? fallback : v;
}

QString withoutTrailingSlash(QString s)
{
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}
} // namespace

DeploymentSettings DeploymentSettings::load(const QString& dataFolder)
{
    const IniDocument doc(readTextFile(dataFolder + u'/' + QLatin1String(kFileName)));
    DeploymentSettings s;
    s.serviceAddress = withoutTrailingSlash(
        pick(doc, "ServiceAddress", "VELTO_SERVICE_ADDRESS", QStringLiteral("http://127.0.0.1:47800")));
    s.clientHost = withoutTrailingSlash(
        pick(doc, "ClientHost", "VELTO_CLIENT_HOST", QStringLiteral("http://127.0.0.1:47801")));
    s.supportChatLink = pick(doc, "SupportChatLink", "VELTO_SUPPORT_LINK", QString());
    s.clearBrowsingDataCommand =
        pick(doc, "ClearBrowsingDataCommand", "VELTO_CLEAR_BROWSING_DATA", QString());
    bool ok = false;
    const int timeout = pick(doc, "HttpTimeoutMs", "VELTO_HTTP_TIMEOUT_MS", QString()).toInt(&ok);
    if (ok && timeout > 0)
        s.httpTimeoutMs = timeout;
    return s;
}

} // namespace velto

/*
 * Builds the installation's settings by looking up each value in the environment, then in the
 * section "deployment" of the ini file, then in a built-in default. Addresses lose their trailing
 * slashes so that paths starting with "/" can be appended. The timeout is also checked against its
 * range, and a rejected value leaves a line in warnings for the caller to log.
 */
#include "deployment.h"

#include "text/files.h"
#include "text/ini.h"

namespace velto {

namespace {
QString pick(const IniDocument& doc, const char* key, const char* env, const QString& fallback)
{
    // A variable that is set but empty still wins, which lets a test blank out a value from the
    // file.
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
    const IniDocument doc(
        readTextFile(dataFolder + u'/' + QLatin1String(kFileName), kMaxSmallFileSize));
    DeploymentSettings s;
    s.serviceAddress = withoutTrailingSlash(pick(doc, "ServiceAddress", "VELTO_SERVICE_ADDRESS",
                                                 QStringLiteral("http://127.0.0.1:47800")));
    s.clientHost = withoutTrailingSlash(
        pick(doc, "ClientHost", "VELTO_CLIENT_HOST", QStringLiteral("http://127.0.0.1:47801")));
    s.supportChatLink = pick(doc, "SupportChatLink", "VELTO_SUPPORT_LINK", QString());
    s.clearBrowsingDataCommand =
        pick(doc, "ClearBrowsingDataCommand", "VELTO_CLEAR_BROWSING_DATA", QString());
    // A number from a file is believed only within its range.
    const QString raw = pick(doc, "HttpTimeoutMs", "VELTO_HTTP_TIMEOUT_MS", QString()).trimmed();
    bool ok = false;
    // Parsed as 64 bits so that the range is checked before narrowing to int. With limits of 100
    // and 120000, "50" and "2s" both keep the default and add a warning; an empty value keeps it
    // silently.
    const qlonglong timeout = raw.toLongLong(&ok);
    if (ok && timeout >= kMinHttpTimeoutMs && timeout <= kMaxHttpTimeoutMs) {
        s.httpTimeoutMs = int(timeout);
    } else if (!raw.isEmpty()) {
        s.warnings << QStringLiteral(
                          "deployment.ini: HttpTimeoutMs=%1 is not a number from %2 to %3; "
                          "%4 is used")
                          .arg(raw.left(40))
                          .arg(kMinHttpTimeoutMs)
                          .arg(kMaxHttpTimeoutMs)
                          .arg(kDefaultHttpTimeoutMs);
    }
    return s;
}

} // namespace velto

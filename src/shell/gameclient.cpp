/*
 * Fetches the two texts a launch needs over HTTP and cuts the wanted part out of each answer. The
 * user agent comes from a version in the client manifest and falls back to a fixed one; the game
 * info is the body of a tag, fetched either by blocking or through a callback. Both game info
 * functions send the same request, so a change to one belongs in the other too.
 */
#include "gameclient.h"

#include "text/text.h"
#include "web.h"

namespace velto {

bool isVersionText(QStringView text)
{
    if (text.isEmpty() || text.size() > 32)
        return false;
    for (QChar c : text) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                        (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString fetchUserAgent(WebRequests& web, const QString& clientHost)
{
    const QString answer = web.httpGetText(
        clientHost + QStringLiteral("/gameclient/windows.x64/repository/Updates.xml?") +
        randomDigits(5));
    // An empty result means no version was found and takes the fallback without a log line; a
    // malformed one takes it with a line.
    const QString version = textBetween(answer, u"<Version>", u"</Version>");
    // It goes into both launch strings: only in the form of a version, so that
    // no answer can add fields of its own ("1.0][ClientPort:...").
    if (!version.isEmpty() && !isVersionText(version)) {
        if (web.log)
            web.log(QStringLiteral(
                "The client manifest's version is not a version; GameClient/1.6.9 is used"));
        return QStringLiteral("GameClient/1.6.9");
    }
    return QStringLiteral("GameClient/") + (version.isEmpty() ? QStringLiteral("1.6.9") : version);
}

void fetchGameClientInfoLater(WebRequests& web, const QString& serviceAddress,
                              std::function<void(const QString&)> done)
{
    // The callback is moved into the request's handler and called there without a check, so it
    // must not be empty.
    web.getTextLater(
        serviceAddress + QStringLiteral("/Auth/botClient.php?Action=getGameInfo&parm2=") +
            randomAlphanumeric(15),
        [done = std::move(done)](const QString& answer) { done(tagValue(answer, u"clientInfo")); });
}

QString fetchGameClientInfo(WebRequests& web, const QString& serviceAddress)
{
    const QString answer = web.httpGetText(
        serviceAddress + QStringLiteral("/Auth/botClient.php?Action=getGameInfo&parm2=") +
        randomAlphanumeric(15));
    return tagValue(answer, u"clientInfo");
}

} // namespace velto

/*
 * Makes two web requests and cuts one tagged value out of each answer: the client version for the
 * user agent, and the maker's game info.
 */
#include "gameclient.h"

#include "text/text.h"
#include "web.h"

namespace velto {

QString fetchUserAgent(WebRequests& web, const QString& clientHost)
{
    const QString answer = web.httpGetText(clientHost +
                                           QStringLiteral("/gameclient/windows.x64/repository/Updates.xml?") +
                                           randomDigits(5));
    const QString version = textBetween(answer, u"<Version>", u"</Version>");
    // An empty version, as when the answer lacks the tag, takes the fixed number, so the agent
    // never ends at the slash.
    return QStringLiteral("GameClient/") + (version.isEmpty() ? QStringLiteral("1.6.9") : version);
}

QString fetchGameClientInfo(WebRequests& web, const QString& serviceAddress)
{
    const QString answer =
        web.httpGetText(serviceAddress + QStringLiteral("/Auth/botClient.php?Action=getGameInfo&parm2=") +
                        randomAlphanumeric(15));
    return tagValue(answer, u"clientInfo");
}

} // namespace velto

#pragma once
// What the launch needs from the web: the game client's user agent and the
// maker's game info.

#include <QString>
#include <QStringView>
#include <functional>

namespace velto {

class WebRequests;

// 1 to 32 letters, digits, ".", "-" or "_".
bool isVersionText(QStringView text);
// "GameClient/" + the version in the publisher's update manifest, or
// "GameClient/1.6.9" when there is none or it is not a version.
QString fetchUserAgent(WebRequests& web, const QString& clientHost);
// The body of the "clientInfo" tag of the maker's game info answer.
QString fetchGameClientInfo(WebRequests& web, const QString& serviceAddress);
// The same without waiting: done gets the body once it is there.
void fetchGameClientInfoLater(WebRequests& web, const QString& serviceAddress,
                              std::function<void(const QString&)> done);

} // namespace velto

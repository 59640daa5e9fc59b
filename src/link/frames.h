#pragma once
// Command frames on the three local links.

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

namespace velto {

// Marks an inbound text as a command frame (exact, letter case included).
inline constexpr char16_t kCommandFrameId[] = u"[bt:-3387673341]";

// "[command:" + command + "][parameters:" + parameters + "]"
QString commandFrame(QStringView command, QStringView parameters);
bool isCommandFrame(QStringView text);
QString frameCommand(QStringView text);

// A four-digit port text; redrawn while it is 0, taken by an earlier draw, or not
// free on the loopback address. The text keeps its leading zeros.
QString drawPort(const QList<QString>& earlier, const std::function<bool(quint16)>& isFree);
bool loopbackPortFree(quint16 port);

} // namespace velto

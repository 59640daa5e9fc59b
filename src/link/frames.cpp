/*
 * Writes and reads the bracketed text frames of the local links, and draws the port numbers those
 * links use.
 */
#include "frames.h"

#include "text/text.h"

#include <QHostAddress>
#include <QTcpServer>

namespace velto {

QString commandFrame(QStringView command, QStringView parameters)
{
    return QStringLiteral("[command:") + command.toString() + QStringLiteral("][parameters:") +
           parameters.toString() + u']';
}

bool isCommandFrame(QStringView text)
{
    return textContains(text, kCommandFrameId);
}

QString frameCommand(QStringView text)
{
    return bracketValue(text, u"command");
}

QString drawPort(const QList<QString>& earlier, const std::function<bool(quint16)>& isFree)
{
    QString port;
    for (int attempt = 0; attempt < 10000; ++attempt) {
        port = randomDigits(4);
        const auto number = static_cast<quint16>(port.toUInt());
        // Compared as numbers, not texts, so 0080 clashes with an earlier 80, and 0000 is drawn
        // again.
        bool clash = number == 0;
        for (const QString& e : earlier)
            clash = clash || e.toUInt() == number;
        if (!clash && (!isFree || isFree(number)))
            return port;
    }
    return port;
}

bool loopbackPortFree(quint16 port)
{
    // The probe stops listening when it goes out of scope, which leaves the port for the caller to
    // open.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, port);
}

} // namespace velto

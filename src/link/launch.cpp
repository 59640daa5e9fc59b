/*
 * Builds the start-up parameters of the engine and the browser as a run of bracketed fields, and
 * reads a process id back out of a tagged text.
 */
#include "launch.h"

#include "text/text.h"

namespace velto {

QString engineNamespaceBlock()
{
    return QStringLiteral(
        "<settings>Settings</settings>\\r\\n<version>10.0.48294409</version>\\r\\n"
        "<heroManager>_-x1g</heroManager>\\r\\n<pingManager>_-6A</pingManager>\\r\\n"
        "<deathManager>_-n25</deathManager>");
}

QString engineLaunchString(qint64 toolPid, const QString& userAgent, const QString& portFields)
{
    // portFields is joined on as it stands because openEngineLinks already returns it in brackets;
    // browserLaunchString takes a bare port and wraps it.
    return bracketField(u"version", QString::fromLatin1(kBuildToken)) +
           bracketField(u"fromPid", QString::number(toolPid)) +
           bracketField(u"nameSpaces", engineNamespaceBlock()) +
           bracketField(u"userAgent", userAgent) + portFields;
}

QString browserLaunchString(qint64 toolPid, const QString& userAgent, const QString& localPort)
{
    return bracketField(u"pid", QString::number(toolPid)) + bracketField(u"userAgent", userAgent) +
           bracketField(u"startMinimized", u"false") + bracketField(u"parameters", u"gameSwf") +
           bracketField(u"LocalPort", localPort);
}

qint64 pidFromText(QStringView text)
{
    if (!textContains(text, u"<PID>"))
        return 0;
    bool ok = false;
    const qint64 pid = textBetweenView(text, u"<PID>", u"</PID>").trimmed().toLongLong(&ok);
    // Between the tags, 4312 with spaces around it gives 4312, while 12a and -5 give 0, the same
    // as no tag.
    return ok && pid > 0 ? pid : 0;
}

} // namespace velto

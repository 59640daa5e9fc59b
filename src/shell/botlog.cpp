#include "botlog.h"

#include "paths.h"
#include "platform/clock.h"
#include "text/files.h"

#include <QFile>

namespace velto {

BotLog::BotLog(const AppPaths& paths, const Clock& clock, QObject* parent)
    : QObject(parent), m_logsFolder(paths.logsFolder), m_toolLogName(paths.dailyToolLogName),
      m_clock(clock)
{
}

QString BotLog::botLogPath() const
{
    return m_logsFolder + QStringLiteral("/Log.tmp");
}

QString BotLog::snapshotPath() const
{
    return m_logsFolder + QStringLiteral("/LogCopy.tmp");
}

QString BotLog::toolLogPath() const
{
    return m_logsFolder + u'/' + m_toolLogName;
}

void BotLog::logInfo(const QString& text)
{
    const QString stamp = m_clock.now().toString(QStringLiteral("HH:mm:ss:ms"));
    appendTextLine(botLogPath(), stamp + QStringLiteral(" [info] ") + text);
}

void BotLog::refresh()
{
    // The engine writes the bot log while we read: read a copy, never the file.
    if (fileExists(botLogPath())) {
        deleteFile(snapshotPath());
        QFile::copy(botLogPath(), snapshotPath());
    }
    QString text;
    if (fileExists(snapshotPath())) {
        text = readTextFile(snapshotPath());
        deleteFile(snapshotPath());
    }
    if (text.size() >= kArchiveSize) {
        archive(text);
        writeTextFile(botLogPath(), u"");
    }
    setText(text);
}

void BotLog::archive(const QString& text)
{
    appendTextLine(toolLogPath(), text);
    setText(QString());
    deleteFile(botLogPath());
}

void BotLog::archiveAtShutdown()
{
    archive(m_text);
    deleteFile(botLogPath());
}

void BotLog::appendLineBreak()
{
    setText(m_text + QStringLiteral("\r\n"));
}

void BotLog::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}

} // namespace velto

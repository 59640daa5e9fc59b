#include "botlog.h"

#include "paths.h"
#include "platform/clock.h"
#include "text/files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace velto {

BotLog::BotLog(const AppPaths& paths, const Clock& clock, QObject* parent)
    : QObject(parent), m_logsFolder(paths.logsFolder), m_toolLogName(paths.dailyToolLogName),
      m_clock(clock)
{}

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

void BotLog::logToolLine(const QString& text)
{
    const QString stamp = m_clock.now().toString(QStringLiteral("HH:mm:ss:ms"));
    appendTextLine(toolLogPath(), stamp + QStringLiteral(" [info] ") + text);
}

void BotLog::refresh()
{
    // Nothing to do while the bot log is as it was at the last refresh: the copy
    // would give the same text.
    const QFileInfo info(botLogPath());
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (m_seenValid && size == m_seenSize && modified == m_seenModified &&
        !fileExists(snapshotPath()))
        return;
    m_seenValid = true;
    m_seenSize = size;
    m_seenModified = modified;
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
    if (text.size() >= kArchiveSize && archive(text)) {
        writeTextFile(botLogPath(), u"");
        m_seenValid = false;
    }
    setText(text);
}

bool BotLog::archive(const QString& text)
{
    m_seenValid = false;
    // The bot log goes only once it is in the tool log (a full disk keeps it).
    if (!appendTextLine(toolLogPath(), text))
        return false;
    setText(QString());
    deleteFile(botLogPath());
    return true;
}

void BotLog::archiveAtShutdown()
{
    if (archive(m_text))
        deleteFile(botLogPath());
}

void BotLog::appendLineBreak()
{
    m_seenValid = false; // the next refresh puts the file's text back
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

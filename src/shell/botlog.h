#pragma once
// The bot log shared with the engine ("Log.tmp" in the logs folder): the tool's
// own lines, the live copy the log window shows, and the archive into the daily
// tool log once it has grown to 2000 characters.

#include <QDateTime>
#include <QObject>
#include <QString>

namespace velto {

class Clock;
struct AppPaths;

class BotLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kArchiveSize = 2000;

    BotLog(const AppPaths& paths, const Clock& clock, QObject* parent = nullptr);

    // Appends "HH:mm:ss:ms [info] text" to the bot log.
    void logInfo(const QString& text);
    // The same line straight into the daily tool log: what went wrong around the
    // tool (a failed download, a command not sent, a file not read), kept out of
    // the bot log the engine and the window share.
    void logToolLine(const QString& text);
    // The 100 ms job: copy, read, archive when large, show.
    void refresh();
    // Appends text and a line break to the daily tool log, empties the live copy
    // and deletes the bot log; false (nothing deleted) when the append failed.
    bool archive(const QString& text);
    // At shutdown: archive what the window shows, then delete the bot log.
    void archiveAtShutdown();
    // At Play the shown text gets a line break; the next refresh replaces it.
    void appendLineBreak();

    QString text() const { return m_text; }
    QString botLogPath() const;
    QString snapshotPath() const;
    QString toolLogPath() const;

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    void setText(const QString& text);
    QString m_logsFolder;
    QString m_toolLogName;
    const Clock& m_clock;
    QString m_text;
    // The bot log as the last refresh found it.
    bool m_seenValid = false;
    qint64 m_seenSize = -1;
    QDateTime m_seenModified;
};

} // namespace velto

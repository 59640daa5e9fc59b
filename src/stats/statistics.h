#pragma once
// Run statistics: how long the bot has run since the first Play, what the login
// earned according to the engine's statistics files, and the hourly rates.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "stats/samples.h"
#include "text/files.h"

namespace velto {

class Clock;

// "###,###,###": thousands separators, no decimals, zero shows as nothing.
QString formatThousands(double value);
QString formatThousands(const QString& number);
// Whole hours (days included), minutes and seconds: "27:00:01"; "00:00:00" when
// end is before start.
QString runtimeText(const QDateTime& start, const QDateTime& end);
// Minute boundaries between start and end.
qint64 elapsedMinutes(const QDateTime& start, const QDateTime& end);

class SessionStatistics {
public:
    static constexpr const char* kTimeFormat = "dd/MM/yyyy HH:mm:ss";

    SessionStatistics(QString dataFolder, const Clock& clock);

    // The next tick takes the current time as the start (set at main window load).
    void requestClockReset() { m_resetClock = true; }
    // One tick of TimerFiles.
    void tick();
    // Play: a new session of samples, from nothing earned. The engine counts
    // from its own start, so the session's first sample is all zero; what the
    // files held before the engine wrote them again is the last engine's.
    void startSession();
    // The engine has ended: a last look at its files, then no more samples
    // until the next Play.
    void closeSession();
    // The engine of this session has written its figures (until then the values
    // are the last engine's).
    bool sessionFresh() const { return m_sessionOpen && m_sessionFresh; }

    QString startTimeText() const { return m_startText; } // txtStartTime
    QString runtime() const { return m_runtime; }
    qint64 minutes() const { return m_minutes; }

    // A statistics value by its key, as text ("" when never read).
    QString value(const QString& key) const { return m_values.value(key); }
    // The hourly rate of a value, formatted.
    QString rate(const QString& key) const { return m_rates.value(key); }
    // After every minimap frame: a revive counter that is not a number becomes "0".
    void normaliseReviveCounter();

    static const QStringList& numberKeys();
    static const QStringList& rateKeys();
    // What the samples follow: the rate keys and the deaths ("revive_counter").
    static const QStringList& sampledKeys();
    // The session over time, one sample per tick since the last Play.
    const SessionSamples& samples() const { return m_samples; }

    // The tool's log: a statistics file too large to read is said once.
    std::function<void(const QString&)> log;

private:
    void readStatistics();
    void readValues(const QString& account, const QString& bot);
    void readGateCounters();
    void setNumber(const QString& key, const QString& text, bool whole = false);
    // Reads the file if it changed; true when it did. Says once when it is too large.
    bool refresh(WatchedFile& file, bool& reported);

    QString m_data;
    const Clock& m_clock;
    bool m_resetClock = true;
    QString m_startText;
    QString m_nowText;
    QString m_runtime;
    qint64 m_minutes = 0;
    QHash<QString, QString> m_values;
    QHash<QString, QString> m_rates;
    // The engine rewrites these every second; they are read only when they change.
    WatchedFile m_account;
    WatchedFile m_bot;
    WatchedFile m_gates;
    bool m_accountTooLarge = false, m_botTooLarge = false, m_gatesTooLarge = false;
    SessionSamples m_samples;
    bool m_sessionOpen = false;
    bool m_sessionFresh = false; // the engine wrote the files since the Play
    quint64 m_staleBot = 0;
};

} // namespace velto

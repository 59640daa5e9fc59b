#pragma once
// Run statistics: how long the bot has run since the first Play, what the login
// earned according to the engine's statistics files, and the hourly rates.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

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

    QString startTimeText() const { return m_startText; } // txtStartTime
    QString nowText() const { return m_nowText; }         // txtNow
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

private:
    void readStatistics();
    void readGateCounters();
    void setNumber(const QString& key, const QString& text, bool whole = false);

    QString m_data;
    const Clock& m_clock;
    bool m_resetClock = true;
    QString m_startText;
    QString m_nowText;
    QString m_runtime;
    qint64 m_minutes = 0;
    QHash<QString, QString> m_values;
    QHash<QString, QString> m_rates;
};

} // namespace velto

#pragma once
// The session's earnings over time, for charts and a history: one sample per
// statistics tick, thinned as the session grows so that a day of samples stays
// small, with the first and the last sample always kept.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velto {

struct Sample {
    qint64 seconds = 0;   // since the session started
    QList<double> values; // one per key of the series, in its order
};

class SessionSamples {
public:
    // keys: the statistics values followed ("xp", "hon", "uridium" ...).
    // capacity: at most this many samples are kept.
    explicit SessionSamples(QStringList keys, int capacity = 4096);

    // A new session: no samples, started now.
    void reset(const QDateTime& start);
    // One tick: the values as the statistics read them. A tick whose values are
    // not numbers, go backwards, or jump more than a session could earn, is no
    // sample (false); the charts and rates keep to the samples kept. Values that
    // stay below the last kept for kRestartTicks ticks in a row count again
    // from there on (the engine's counters began anew).
    static constexpr int kRestartTicks = 3;
    bool add(qint64 seconds, const QHash<QString, QString>& values);

    const QStringList& keys() const { return m_keys; }
    const QList<Sample>& samples() const { return m_samples; }
    QDateTime start() const { return m_start; }
    // Earned since the first sample, and per hour over the samples' span.
    double total(const QString& key) const;
    std::optional<double> perHour(const QString& key) const;

    // "time,key1,key2 ..." then one line per sample, ISO 8601 times.
    QString csv() const;

    // Bytes the samples take, about.
    qsizetype memoryUse() const;

private:
    void thin();

    QStringList m_keys;
    int m_capacity;
    QDateTime m_start;
    QList<Sample> m_samples;
    qint64 m_stride = 1;     // seconds between kept samples, doubled at each thinning
    QList<double> m_offsets; // per key: what counters that began anew had counted
    int m_backwardsRun = 0;  // ticks in a row that went backwards
};

// One line of the session history "Data/Logs/sessions.csv".
struct SessionSummary {
    QDateTime start;
    QDateTime end;
    qint64 seconds = 0;
    int deaths = 0;
    QStringList keys;     // the values summed up
    QList<double> totals; // per key
    QList<double> rates;  // per key and hour
    // How it ended: "pause", "close", "engine-ended", "stalled", "gave-up" or
    // "restart"; empty in lines of older files.
    QString ended;
};

// The session so far, as its line of the history would sum it up.
SessionSummary summariseSamples(const SessionSamples& samples);
// "Runtime 1:02:03; Experience 1200 (1150/h); ...; deaths 0", for a notice.
QString summaryText(const SessionSummary& summary);
// The captions of the sampled values ("xp" -> "Experience").
QString statisticCaption(const QString& key);

// A chart's time axis in whole minutes: its end and the step between ticks,
// chosen from 1, 2, 5, 10, 15, 30 minutes, 1, 2, 3, 4, 6, 12 hours and whole
// days, so that at most six steps cover the session.
struct MinuteAxis {
    int end = 1;
    int step = 1;
};
MinuteAxis minuteAxis(double minutes);

QString sessionsHeader(const QStringList& keys);
QString sessionLine(const SessionSummary& summary);
// The lines of a history file that make sense, oldest first; the rest is passed over.
QList<SessionSummary> readSessions(const QString& text);

} // namespace velto

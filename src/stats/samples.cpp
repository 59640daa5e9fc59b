/*
 * Collects a session's counters as a bounded series of samples and turns them into totals, hourly
 * rates, a summary and lines of a history file. Each tick goes through add, which parses and
 * checks all values before it stores any, lifts counters that began anew, and thins the series
 * when it outgrows its capacity. Totals and rates rest on the first and last samples, so thinning
 * does not change them. sessionsHeader, sessionLine and readSessions share one column layout and
 * have to change together. reset comes first in a session, as the times written out are counted
 * from its start.
 */
#include "samples.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace velto {

using namespace Qt::StringLiterals;

namespace {
// More than a session could earn at all, or in a second: a misread file.
constexpr double kLargest = 1e15;
constexpr double kMostPerSecond = 1e9;

std::optional<double> numberOf(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(u',');
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > kLargest)
        return std::nullopt;
    return v;
}

// Fixed notation without grouping, so no value brings a comma of its own into a CSV line: 1200
// gives "1200", 12.5 gives "12.50".
QString number(double v)
{
    return QString::number(v, 'f', v == std::floor(v) ? 0 : 2);
}
} // namespace

// The capacity has a floor because thin() keeps both the first and the last sample: with a
// capacity of 1 it could never get back under the limit.
SessionSamples::SessionSamples(QStringList keys, int capacity)
    : m_keys(std::move(keys)), m_capacity(qMax(capacity, 4))
{}

void SessionSamples::reset(const QDateTime& start)
{
    m_start = start;
    m_samples.clear();
    // Left in place, the offsets would add the old session's counts to the new one. add sizes the
    // list again with zeros.
    m_offsets.clear();
    m_backwardsRun = 0;
    m_stride = 1;
}

bool SessionSamples::add(qint64 seconds, const QHash<QString, QString>& values)
{
    Sample s;
    s.seconds = seconds;
    for (const QString& key : std::as_const(m_keys)) {
        // A missing key yields empty text and fails like a misread one. The whole tick is refused,
        // so every stored sample has a value for each key.
        const std::optional<double> v = numberOf(values.value(key));
        if (!v)
            return false;
        s.values << *v;
    }
    if (m_offsets.size() != s.values.size())
        m_offsets = QList<double>(s.values.size(), 0.0);
    // Lifted before comparing, since the stored samples already hold lifted values.
    for (qsizetype i = 0; i < s.values.size(); ++i)
        s.values[i] += m_offsets[i];
    if (!m_samples.isEmpty()) {
        const Sample& last = m_samples.last();
        // At least one second, so two ticks within the same second do not divide by zero.
        const double span = double(qMax<qint64>(1, seconds - last.seconds));
        if (seconds < last.seconds)
            return false;
        bool backwards = false;
        for (qsizetype i = 0; i < s.values.size(); ++i) {
            const double step = s.values[i] - last.values[i];
            // The bound grows with the time passed: after a gap of 10 seconds a step of up to 1e10
            // is still accepted.
            if (step / span > kMostPerSecond)
                return false;
            backwards = backwards || step < 0;
        }
        if (backwards) {
            // One odd reading is dropped; the same several ticks in a row is the
            // engine counting again from nothing (a new login): those values go
            // on from where the session was.
            if (++m_backwardsRun < kRestartTicks)
                return false;
            // Only the counters that fell are moved. With the last value at 5000 and a new reading
            // of 20, the offset becomes 5000 and the value 5020; a later reading of 30 gives 5030.
            for (qsizetype i = 0; i < s.values.size(); ++i) {
                if (s.values[i] < last.values[i]) {
                    const double raw = s.values[i] - m_offsets[i];
                    m_offsets[i] = last.values[i];
                    s.values[i] = raw + m_offsets[i];
                }
            }
        }
        // An accepted tick ends the run, so stray low readings with good ones between them do not
        // add up to a restart.
        m_backwardsRun = 0;
        // Closer than the stride to the last kept sample: it takes that place, so
        // the newest values are always there.
        if (m_samples.size() > 1 && seconds - m_samples[m_samples.size() - 2].seconds < m_stride) {
            // The distance is taken from the sample before the last, because the last one moves
            // with each replacement and would never fall behind. With a stride of 4 and samples at
            // 8 and 9, ticks at 10 and 11 replace the last, and 12 is appended.
            m_samples.last() = s;
            return true;
        }
    }
    m_samples << s;
    if (m_samples.size() > m_capacity)
        thin();
    return true;
}

void SessionSamples::thin()
{
    // Every other sample goes, the first and the last stay.
    QList<Sample> kept;
    kept.reserve(m_samples.size() / 2 + 2);
    for (qsizetype i = 0; i < m_samples.size(); ++i)
        if (i % 2 == 0 || i == m_samples.size() - 1)
            kept << m_samples[i];
    m_samples = std::move(kept);
    // New samples then come in at about the spacing of those kept. Five samples shrink to indexes
    // 0, 2 and 4; six leave 0, 2, 4 and 5.
    m_stride *= 2;
}

// What a counter held at the first sample is not counted as earned: 1000 at first and 2200 at last
// give 1200. An unknown key gives 0.
double SessionSamples::total(const QString& key) const
{
    const qsizetype k = m_keys.indexOf(key);
    if (k < 0 || m_samples.isEmpty())
        return 0;
    return m_samples.last().values[k] - m_samples.first().values[k];
}

// 1200 earned over 3750 seconds makes 1152 an hour. Without two samples at different times there
// is no rate, which is not the same as a rate of 0.
std::optional<double> SessionSamples::perHour(const QString& key) const
{
    if (m_samples.size() < 2 || !m_keys.contains(key))
        return std::nullopt;
    const qint64 span = m_samples.last().seconds - m_samples.first().seconds;
    if (span <= 0)
        return std::nullopt;
    return total(key) * 3600.0 / double(span);
}

QString SessionSamples::csv() const
{
    QString out = u"time,"_s + m_keys.join(u',') + u"\r\n"_s;
    for (const Sample& s : m_samples) {
        out += m_start.addSecs(s.seconds).toString(Qt::ISODate);
        for (const double v : s.values)
            out += u',' + number(v);
        out += u"\r\n"_s;
    }
    return out;
}

// Counts reserved capacity rather than used size; keys and offsets are left out.
qsizetype SessionSamples::memoryUse() const
{
    qsizetype bytes = m_samples.capacity() * qsizetype(sizeof(Sample));
    for (const Sample& s : m_samples)
        bytes += s.values.capacity() * qsizetype(sizeof(double));
    return bytes;
}

SessionSummary summariseSamples(const SessionSamples& samples)
{
    SessionSummary summary;
    summary.start = samples.start();
    // Counted from the session's start, whereas the rates use the span between first and last
    // sample, so the two can differ slightly.
    summary.seconds = samples.samples().isEmpty() ? 0 : samples.samples().last().seconds;
    summary.end = summary.start.addSecs(summary.seconds);
    summary.deaths = int(samples.total(u"revive_counter"_s));
    // Deaths have a field of their own and would otherwise appear twice in a history line.
    for (const QString& key : samples.keys()) {
        if (key == u"revive_counter")
            continue;
        summary.keys << key;
        summary.totals << samples.total(key);
        summary.rates << samples.perHour(key).value_or(0);
    }
    return summary;
}

QString statisticCaption(const QString& key)
{
    static const QHash<QString, QString> captions{
        {u"xp"_s, u"Experience"_s},         {u"hon"_s, u"Honour"_s},
        {u"uridium"_s, u"Uridium"_s},       {u"credits"_s, u"Credits"_s},
        {u"revive_counter"_s, u"Deaths"_s}, {u"GG3"_s, u"GG energy"_s},
        {u"RP3"_s, u"Research points"_s}};
    if (captions.contains(key))
        return captions.value(key);
    // Other keys are made readable: "resource_red_ore" becomes "Red ore".
    QString name = key;
    name.remove(u"resource_"_s).replace(u'_', u' ');
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QString summaryText(const SessionSummary& s)
{
    // 3723 seconds give 1:02:03. Hours are not wrapped into days, so 90000 seconds give 25:00:00.
    QString text = QStringLiteral("Runtime %1:%2:%3")
                       .arg(s.seconds / 3600)
                       .arg(s.seconds / 60 % 60, 2, 10, QChar(u'0'))
                       .arg(s.seconds % 60, 2, 10, QChar(u'0'));
    for (qsizetype i = 0; i < s.keys.size() && i < s.totals.size() && i < s.rates.size(); ++i) {
        // The values that moved, with what they made an hour.
        if (s.totals[i] == 0)
            continue;
        text += QStringLiteral("; %1 %2 (%3/h)")
                    .arg(statisticCaption(s.keys[i]), number(s.totals[i]),
                         number(std::round(s.rates[i])));
    }
    return text + QStringLiteral("; deaths %1").arg(s.deaths);
}

// 45 minutes do not fit six steps of 5 but do fit six of 10, so the step is 10 and the axis ends
// at 50. Ten days take a step of 2880 and end at 14400.
MinuteAxis minuteAxis(double minutes)
{
    constexpr int kMostSteps = 6;
    static const int steps[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 240, 360, 720, 1440};
    const double span = std::isfinite(minutes) && minutes > 0 ? minutes : 0;
    int step = steps[std::size(steps) - 1];
    for (const int s : steps) {
        if (span <= double(s) * kMostSteps) {
            step = s;
            break;
        }
    }
    // Beyond six days: whole days, as many as it takes.
    while (span > double(step) * kMostSteps && step < std::numeric_limits<int>::max() / 2)
        step += 1440;
    // At least one step, so a session of no length still gets an axis with an end above 0.
    const double count = std::max(1.0, std::ceil(span / step));
    // Limited before the cast, since converting a double beyond int's range is undefined.
    return {int(std::min(count * step, double(std::numeric_limits<int>::max()))), step};
}

QString sessionsHeader(const QStringList& keys)
{
    QString h = u"start,end,runtime_s,deaths"_s;
    for (const QString& k : keys)
        h += u',' + k;
    for (const QString& k : keys)
        h += u',' + k + u"_per_hour"_s;
    return h + u",ended"_s;
}

QString sessionLine(const SessionSummary& s)
{
    QString line = s.start.toString(Qt::ISODate) + u',' + s.end.toString(Qt::ISODate) + u',' +
                   QString::number(s.seconds) + u',' + QString::number(s.deaths);
    for (const double v : s.totals)
        line += u',' + number(v);
    // Totals and then rates, in the order of the header's keys; the line carries no names, so a
    // different order would be read back under the wrong key.
    for (const double v : s.rates)
        line += u',' + number(v);
    // How it ended: a word of letters and dashes, never a comma.
    QString ended = s.ended;
    ended.removeIf([](QChar c) { return !(c.isLetter() || c == u'-'); });
    return line + u',' + ended;
}

QList<SessionSummary> readSessions(const QString& text)
{
    QList<SessionSummary> sessions;
    QStringList keys;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        // Also takes off the carriage return that splitting at the line feed leaves behind.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(u',');
        // A header may come again further down, and the lines after it are read with its keys.
        if (f.value(0) == u"start") { // a header: the keys its lines hold
            keys.clear();
            for (qsizetype i = 4; i < f.size() && !f[i].endsWith(u"_per_hour") && f[i] != u"ended";
                 ++i)
                keys << f[i];
            continue;
        }
        SessionSummary s;
        s.start = QDateTime::fromString(f.value(0), Qt::ISODate);
        s.end = QDateTime::fromString(f.value(1), Qt::ISODate);
        bool secondsOk = false, deathsOk = false;
        s.seconds = f.value(2).toLongLong(&secondsOk);
        s.deaths = f.value(3).toInt(&deathsOk);
        // Older lines end with the rates; newer ones say how the session ended.
        const qsizetype numbers = 4 + 2 * keys.size();
        if (!s.start.isValid() || !s.end.isValid() || !secondsOk || !deathsOk || s.seconds < 0 ||
            (f.size() != numbers && f.size() != numbers + 1))
            continue;
        if (f.size() == numbers + 1)
            s.ended = f.last();
        s.keys = keys;
        bool ok = true;
        // The first half of these fields are totals, the second half rates. One that is no finite
        // number discards the whole line.
        for (qsizetype i = 4; i < numbers && ok; ++i) {
            const double v = f[i].toDouble(&ok);
            ok = ok && std::isfinite(v);
            (i < 4 + keys.size() ? s.totals : s.rates) << v;
        }
        if (ok)
            sessions << s;
    }
    return sessions;
}

} // namespace velto

/*
 * Turns the text of three statistics files into values by key, hourly rates, a runtime and the
 * samples of a session. tick() drives it: it reads the account and bot files, works out the times,
 * reads the gate counters and, in an open session, adds a sample. m_values is the state the steps
 * share, holding text by key; where a number is wanted, text that does not parse leaves the
 * earlier value standing. startSession() has to come before samples are taken, and closeSession()
 * takes the last one.
 */
#include "statistics.h"

#include "platform/clock.h"
#include "text/files.h"
#include "text/text.h"

#include <QLocale>
#include <cmath>

namespace velto {

QString formatThousands(double value)
{
    // Rounding comes first, so 0.4 and -0.4 give an empty text just as 0 does. NaN and infinity
    // end here too, before they could be printed as digits.
    const double rounded = std::round(value);
    if (rounded == 0 || !std::isfinite(rounded))
        return {};
    const bool negative = rounded < 0;
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    // Commas go in from the right, and the sign is put on afterwards so that it is not counted as
    // a digit. For 1234567, i is 4 and then 1: "1234,567", then "1,234,567". For 123, i starts at
    // 0 and nothing is inserted.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return negative ? u'-' + digits : digits;
}

QString formatThousands(const QString& number)
{
    bool ok = false;
    const double v = number.trimmed().toDouble(&ok);
    return ok ? formatThousands(v) : QString();
}

QString runtimeText(const QDateTime& start, const QDateTime& end)
{
    if (!start.isValid() || !end.isValid() || end < start)
        return QStringLiteral("00:00:00");
    const qint64 seconds = start.secsTo(end);
    // The hours are not wrapped at 24, and the width of 2 is a minimum: 97201 seconds give
    // "27:00:01", and 360000 give "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

qint64 elapsedMinutes(const QDateTime& start, const QDateTime& end)
{
    if (!start.isValid() || !end.isValid())
        return 0;
    // The seconds are cut from both ends before subtracting. 10:00:59 to 10:01:00 therefore counts
    // as one minute, and 10:00:00 to 10:00:59 as none. An end before the start gives zero or less.
    auto minuteOf = [](const QDateTime& t) {
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())).toSecsSinceEpoch() /
               60;
    };
    return minuteOf(end) - minuteOf(start);
}

namespace {
// Values the tool reads as numbers; a text that is no number keeps the old value.
const char* const kNumbers[] = {"GG2",
                                "GG3",
                                "RP3",
                                "xp",
                                "hon",
                                "total_uridium",
                                "uridium",
                                "credits",
                                "total_lcb10",
                                "total_mcb25",
                                "total_mcb50",
                                "total_ucb100",
                                "total_sab",
                                "ammo_lcb10",
                                "ammo_mcb25",
                                "ammo_mcb50",
                                "ammo_ucb100",
                                "ammo_sab",
                                "total_rinusk",
                                "resource_rinusk",
                                "total_dscoin",
                                "resource_darksilvercoin",
                                "total_bltrace",
                                "resource_bltrace",
                                "total_aurus",
                                "resource_aurus",
                                "total_eternalf",
                                "resource_eternalf",
                                "total_bifenon",
                                "resource_bifenon",
                                "total_hybrid_alloy",
                                "resource_hybrid_alloy",
                                "total_scrap",
                                "resource_scrap",
                                "total_agate",
                                "resource_agate",
                                "total_mocosum",
                                "resource_mocosum",
                                "total_plasmide",
                                "resource_plasmide"};
const char* const kAccountTags[] = {"GG2", "GG3", "RP2", "RP3", "RN"};
// The tags of kAccountTags that are kept as plain text, with no number check.
const char* const kAccountTexts[] = {"RP2", "RN"};
const char* const kBracketTexts[] = {"total_xp", "total_hon", "total_credits", "revive_counter",
                                     "refresh_counter"};
// Every key here is also in kNumbers, so its stored value has passed the number check before a
// rate is worked out. The order matters as well: sampledKeys() takes it over.
const char* const kRates[] = {"resource_rinusk",
                              "resource_bltrace",
                              "resource_aurus",
                              "resource_eternalf",
                              "resource_bifenon",
                              "resource_hybrid_alloy",
                              "resource_scrap",
                              "resource_mocosum",
                              "resource_plasmide",
                              "resource_darksilvercoin",
                              "resource_agate",
                              "uridium",
                              "hon",
                              "xp",
                              "GG3",
                              "RP3",
                              "credits"};
const char* const kGateNumbers[] = {"GG_A", "GG_B", "GG_G", "GG_E", "GG_Z", "GG_K", "GG_L"};
const char* const kGateTexts[] = {"GG_VOUCHERS_COLLECTED", "GG_LOGFILES_COLLECTED",
                                  "GG_XENOMIT_COLLECTED", "GG_ROCKETS_COLLECTED"};

QStringList toList(const char* const* begin, const char* const* end)
{
    QStringList out;
    for (auto it = begin; it != end; ++it)
        out << QString::fromLatin1(*it);
    return out;
}
} // namespace

const QStringList& SessionStatistics::numberKeys()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QStringList keys = toList(std::begin(kNumbers), std::end(kNumbers));
    return keys;
}

const QStringList& SessionStatistics::rateKeys()
{
    static const QStringList keys = toList(std::begin(kRates), std::end(kRates));
    return keys;
}

// The paths are built from m_data, not from the parameter, which has been moved from by then. This
// relies on m_data being declared before the watched files. The clock is held by reference and
// must outlive this object.
SessionStatistics::SessionStatistics(QString dataFolder, const Clock& clock)
    : m_data(std::move(dataFolder)), m_clock(clock),
      m_account(m_data + QStringLiteral("/account_statistics.json"), kMaxStatisticsFileSize),
      m_bot(m_data + QStringLiteral("/BOT_STATS.json"), kMaxStatisticsFileSize),
      m_gates(m_data + QStringLiteral("/bot_statistics.json"), kMaxStatisticsFileSize),
      m_samples(sampledKeys())
{}

bool SessionStatistics::refresh(WatchedFile& file, bool& reported)
{
    const bool changed = file.refresh();
    if (file.tooLarge() && !reported && log)
        log(QStringLiteral("Statistics file too large, not read: ") + file.path());
    // Follows the state of the file as it is now: while it stays too large nothing more is logged,
    // and once it fits again a later overgrowth is logged anew.
    reported = file.tooLarge();
    return changed;
}

// Stores the trimmed text itself, not the parsed number. With whole set, "3.5" is refused and the
// old value stays; an empty text is refused either way.
void SessionStatistics::setNumber(const QString& key, const QString& text, bool whole)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (whole)
        t.toLongLong(&ok);
    else
        t.toDouble(&ok);
    if (ok)
        m_values[key] = t;
}

void SessionStatistics::readStatistics()
{
    const bool accountChanged = refresh(m_account, m_accountTooLarge);
    const bool botChanged = refresh(m_bot, m_botTooLarge);
    const QString& account = m_account.text();
    const QString& bot = m_bot.text();
    if (account.isEmpty() || bot.isEmpty())
        return;
    // The rates follow the clock; the values only the files.
    if (accountChanged || botChanged)
        readValues(account, bot);
    // m_minutes is still the figure of the tick before, because tick() works it out after this
    // call. At 0 the rates keep their last text. A value of 5000 after 30 minutes gives 5000 / 30
    // * 60, shown as "10,000"; a missing value counts as 0 and shows as nothing.
    if (m_minutes > 0) {
        for (const char* key : kRates) {
            const QString k = QString::fromLatin1(key);
            m_rates[k] = formatThousands(m_values.value(k).toDouble() / double(m_minutes) * 60.0);
        }
    }
}

void SessionStatistics::readValues(const QString& account, const QString& bot)
{
    for (const char* tag : kAccountTags) {
        const QString key = QString::fromLatin1(tag);
        const QString v = tagValue(account, key);
        // The string_view makes this compare the characters rather than the addresses of the two
        // literals.
        if (std::find(std::begin(kAccountTexts), std::end(kAccountTexts), std::string_view(tag)) !=
            std::end(kAccountTexts))
            m_values[key] = v;
        else
            setNumber(key, v);
    }
    // Stored without a check, so unlike the numbers these can turn empty again when the bot file
    // changes.
    for (const char* key : kBracketTexts)
        m_values[QString::fromLatin1(key)] = bracketValue(bot, QString::fromLatin1(key));
    for (const char* key : kNumbers) {
        const QString k = QString::fromLatin1(key);
        // These three were set from the account text above; reading them here as well would mix in
        // the bot file.
        if (k == u"GG2" || k == u"GG3" || k == u"RP3")
            continue;
        setNumber(k, bracketValue(bot, k));
    }
}

void SessionStatistics::readGateCounters()
{
    if (!refresh(m_gates, m_gatesTooLarge))
        return;
    const QString& gates = m_gates.text();
    // Gate counters must be whole numbers, hence the true.
    for (const char* tag : kGateNumbers)
        setNumber(QString::fromLatin1(tag), tagValue(gates, QString::fromLatin1(tag)), true);
    for (const char* tag : kGateTexts)
        m_values[QString::fromLatin1(tag)] = tagValue(gates, QString::fromLatin1(tag));
}

void SessionStatistics::tick()
{
    readStatistics();
    const QDateTime now = m_clock.now();
    const QString format = QString::fromLatin1(kTimeFormat);
    if (m_resetClock) {
        m_startText = now.toString(format);
        m_resetClock = false;
    }
    m_nowText = now.toString(format);
    // Both ends go through the same text format, which drops the milliseconds, so the runtime is
    // worked out from whole seconds.
    const QDateTime start = QDateTime::fromString(m_startText, format);
    const QDateTime end = QDateTime::fromString(m_nowText, format);
    m_runtime = runtimeText(start, end);
    m_minutes = elapsedMinutes(start, end);
    readGateCounters();
    if (!m_sessionOpen)
        return;
    // Once true this stays true until the next startSession(), so one new generation of the bot
    // file is enough for the whole session.
    if (!m_sessionFresh)
        m_sessionFresh = m_bot.generation() != m_staleBot; // the file the earnings come from
    if (!m_sessionFresh)
        return;
    // Values not reported yet count as 0 until they are.
    QHash<QString, QString> sampled;
    for (const QString& key : m_samples.keys()) {
        const QString v = m_values.value(key);
        sampled.insert(key, v.isEmpty() ? QStringLiteral("0") : v);
    }
    // The sample's time counts from the start of the session, not from m_startText, which belongs
    // to the overall runtime.
    m_samples.add(m_samples.start().secsTo(now), sampled);
}

void SessionStatistics::closeSession()
{
    if (!m_sessionOpen)
        return;
    // Has to run while m_sessionOpen is still true, or tick() would return before it adds the last
    // sample. A second call finds the session closed and does nothing.
    tick();
    m_sessionOpen = false;
}

void SessionStatistics::startSession()
{
    // What is on disk now is the last engine's; read it, so the next write shows.
    readStatistics();
    // Taken after the read above. Taken before it, a file left by the last engine could pass for a
    // new one at the next tick.
    m_staleBot = m_bot.generation();
    m_sessionOpen = true;
    m_sessionFresh = false;
    m_samples.reset(m_clock.now());
    QHash<QString, QString> zero;
    for (const QString& key : m_samples.keys())
        zero.insert(key, QStringLiteral("0"));
    m_samples.add(0, zero);
}

const QStringList& SessionStatistics::sampledKeys()
{
    // Works on a copy, so the list that rateKeys() returns stays as it is.
    static const QStringList keys = QStringList(rateKeys()) << QStringLiteral("revive_counter");
    return keys;
}

void SessionStatistics::normaliseReviveCounter()
{
    bool ok = false;
    // A missing key reads as an empty text, which is no number either, so it becomes "0" too. A
    // later read of the bot file can overwrite the "0".
    m_values.value(QStringLiteral("revive_counter")).toDouble(&ok);
    if (!ok)
        m_values[QStringLiteral("revive_counter")] = QStringLiteral("0");
}

} // namespace velto

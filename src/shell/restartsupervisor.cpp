/*
 * Decides whether a stopped bot is started again, counts down to the restart and ends an engine
 * that has gone silent. The policy holds the recent restarts and any reason against restarting;
 * the supervisor turns its verdict into hooks, signals and a countdown. A stop goes through decide
 * and then announce, which starts the timer; tick later calls restartNow. The same timer watches
 * for stalls during play, so playStarted has to run when play begins and engineSpoke on each sign
 * of life.
 */
#include "restartsupervisor.h"

#include "beat.h"

#include "platform/clock.h"

#include <algorithm>

namespace velto {

void RestartPolicy::userPlayed()
{
    m_restarts.clear();
    m_blockedWhy.clear();
}

void RestartPolicy::block(const QString& why)
{
    // An empty reason is replaced so that the stored text, which is cleared to lift the block, is
    // not empty while a block is meant.
    m_blockedWhy = why.isEmpty() ? QStringLiteral("a restart cannot help") : why;
}

void RestartPolicy::forgetOld() const
{
    const quint32 window = quint32(m_settings.restartWindowMinutes) * 60000u;
    const quint32 now = m_clock.tick();
    // Entries exactly as old as the window are dropped too: with 30 minutes, one made 1,800,000 ms
    // ago no longer counts.
    m_restarts.erase(std::remove_if(m_restarts.begin(), m_restarts.end(),
                                    [&](quint32 at) { return elapsedTicks(now, at) >= window; }),
                     m_restarts.end());
}

int RestartPolicy::restartsInWindow() const
{
    forgetOld();
    return int(m_restarts.size());
}

// Not a mere query: a Restart verdict is entered in the history at once, so calling this twice for
// one stop uses up two attempts.
RestartDecision RestartPolicy::stopped()
{
    RestartDecision d;
    d.limit = m_settings.restartLimit;
    if (!m_settings.restartWhenStopped)
        return d;
    if (blocked()) {
        d.kind = RestartDecision::Kind::Blocked;
        return d;
    }
    const int done = restartsInWindow();
    // A limit of 0 gives up at the first stop.
    if (done >= m_settings.restartLimit) {
        d.kind = RestartDecision::Kind::GiveUp;
        d.attempt = done;
        return d;
    }
    // Doubled after each restart within the window; a delay chosen longer than
    // the longest stays as chosen.
    const qint64 longest = std::max(kLongestDelaySeconds, m_settings.restartDelaySeconds);
    qint64 delay = m_settings.restartDelaySeconds;
    // With a delay of 10 s and a longest of 60 s, successive restarts wait 10, 20, 40 and then 60
    // s, the 80 being cut. Stopping at the longest also keeps the doubling from overflowing.
    for (int i = 0; i < done && delay < longest; ++i)
        delay *= 2;
    d.kind = RestartDecision::Kind::Restart;
    d.delaySeconds = int(std::min(delay, longest));
    d.attempt = done + 1;
    m_restarts << m_clock.tick();
    return d;
}

RestartSupervisor::RestartSupervisor(const Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_policy(clock)
{
    // Two beats of 500 ms, as startOnBeat needs an interval of whole beats.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &RestartSupervisor::tick);
}

void RestartSupervisor::setSettings(const UnattendedSettings& settings)
{
    m_settings = settings;
    m_policy.setSettings(settings);
    // Switched off while a restart waits: it is called off.
    if (!settings.restartWhenStopped && m_counting)
        cancel(QStringLiteral("restarting was switched off"));
}

void RestartSupervisor::userPlayed()
{
    m_policy.userPlayed();
    if (m_counting)
        cancel(QStringLiteral("the user"));
}

void RestartSupervisor::playStarted()
{
    // Silence is measured from the start of play; an older sign could make the first tick judge
    // the new engine stalled.
    m_lastSign = m_clock.tick();
    if (m_counting) {
        m_counting = false;
        if (m_hooks.countingChanged)
            m_hooks.countingChanged(false);
    }
    if (m_hooks.showStatus)
        m_hooks.showStatus(QString());
    startOnBeat(m_timer);
}

void RestartSupervisor::engineSpoke()
{
    m_lastSign = m_clock.tick();
}

void RestartSupervisor::unrecoverable(const QString& why)
{
    // Blocked before the countdown is called off, so later stops are refused as well. The status
    // is shown after cancel because cancel blanks it.
    m_policy.block(why);
    if (m_counting) {
        cancel(why);
        if (m_hooks.showStatus)
            m_hooks.showStatus(QStringLiteral("No restart: ") + why);
    }
}

QString RestartSupervisor::causeText(StopCause cause) const
{
    return cause == StopCause::Stalled ? QStringLiteral("stalled") : QStringLiteral("engine-ended");
}

// Returns the word for the stop's outcome and keeps the verdict until announce acts on it. Off and
// Blocked give the cause itself, since no restart follows from them.
QString RestartSupervisor::decide(StopCause cause, const QString& why)
{
    m_why = why;
    m_decision = m_policy.stopped();
    m_decided = true;
    switch (m_decision.kind) {
    case RestartDecision::Kind::Restart:
        return QStringLiteral("restart");
    case RestartDecision::Kind::GiveUp:
        return QStringLiteral("gave-up");
    case RestartDecision::Kind::Off:
    case RestartDecision::Kind::Blocked:
        break;
    }
    return causeText(cause);
}

void RestartSupervisor::announce()
{
    if (!m_decided)
        return;
    // Cleared first, so a second announce for the same stop does nothing.
    m_decided = false;
    const RestartDecision d = m_decision;
    switch (d.kind) {
    case RestartDecision::Kind::Off:
        if (m_hooks.log)
            m_hooks.log(QStringLiteral("The bot stopped: ") + m_why);
        return;
    case RestartDecision::Kind::Blocked: {
        const QString text = m_why + QStringLiteral(" No restart: ") + m_policy.blockedWhy();
        if (m_hooks.log)
            m_hooks.log(QStringLiteral("The bot stopped: ") + text);
        if (m_hooks.showStatus)
            m_hooks.showStatus(text);
        Q_EMIT notRestarted(text);
        return;
    }
    case RestartDecision::Kind::GiveUp: {
        const QString text = m_why + QStringLiteral(" Gave up: %1 restarts within %2 minutes.")
                                         .arg(d.limit)
                                         .arg(m_settings.restartWindowMinutes);
        if (m_hooks.log)
            m_hooks.log(QStringLiteral("The bot stopped: ") + text);
        if (m_hooks.showStatus)
            m_hooks.showStatus(text);
        Q_EMIT gaveUp(text);
        return;
    }
    case RestartDecision::Kind::Restart:
        break;
    }
    m_counting = true;
    // The countdown is worked out from this tick rather than by counting timeouts, so late
    // timeouts do not stretch the delay.
    m_countFrom = m_clock.tick();
    if (m_hooks.countingChanged)
        m_hooks.countingChanged(true);
    const QString text = QStringLiteral("Restarting in %1 s, %2 of %3")
                             .arg(d.delaySeconds)
                             .arg(d.attempt)
                             .arg(d.limit);
    if (m_hooks.log)
        m_hooks.log(QStringLiteral("The bot stopped: ") + m_why + u' ' + text);
    showCountdown();
    startOnBeat(m_timer);
    Q_EMIT restarting(m_why + u' ' + text);
}

QString RestartSupervisor::decisionNote() const
{
    // Has text only between decide and announce, because announce clears the flag.
    if (!m_decided || m_decision.kind != RestartDecision::Kind::Blocked)
        return {};
    return QStringLiteral("No restart: ") + m_policy.blockedWhy();
}

int RestartSupervisor::secondsLeft() const
{
    if (!m_counting)
        return 0;
    const qint64 passed = elapsedTicks(m_clock.tick(), m_countFrom);
    const qint64 left = qint64(m_decision.delaySeconds) * 1000 - passed;
    // Rounded up, so 0 means the delay is really over: with 10 s to wait and 9001 ms passed, 999
    // ms are left and 1 is returned.
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

void RestartSupervisor::showCountdown()
{
    if (m_hooks.showStatus)
        m_hooks.showStatus(m_why + u' ' +
                           QStringLiteral("Restarting in %1 s, %2 of %3")
                               .arg(secondsLeft())
                               .arg(m_decision.attempt)
                               .arg(m_decision.limit));
}

void RestartSupervisor::cancel(const QString& by)
{
    if (!m_counting)
        return;
    // The attempt stays in the policy's history; userPlayed is what clears it.
    m_counting = false;
    if (m_hooks.log)
        m_hooks.log(QStringLiteral("The restart was called off by ") + by);
    if (m_hooks.showStatus)
        m_hooks.showStatus(QString());
    if (m_hooks.countingChanged)
        m_hooks.countingChanged(false);
}

void RestartSupervisor::tick()
{
    const bool playing = m_hooks.playing && m_hooks.playing();
    // A countdown comes before the playing check, which would otherwise stop the timer while the
    // bot is down. When time is up but holdOff says yes, the restart stays pending and is asked
    // about again at the next timeout.
    if (m_counting) {
        if (secondsLeft() > 0)
            showCountdown();
        else if (!(m_hooks.holdOff && m_hooks.holdOff()))
            restartNow();
        return;
    }
    if (!playing) {
        m_timer.stop(); // nothing to watch while paused
        return;
    }
    const quint32 stalled = quint32(m_settings.stalledSeconds) * 1000u;
    // A setting of 0 turns the stall watch off. Resetting the last sign gives the stop a full
    // period to take effect before it could be asked for again.
    if (stalled > 0 && elapsedTicks(m_clock.tick(), m_lastSign) >= stalled && m_hooks.stopStalled) {
        m_lastSign = m_clock.tick(); // judged once
        m_hooks.stopStalled(QStringLiteral("The engine sent nothing for %1 s and was ended.")
                                .arg(m_settings.stalledSeconds));
    }
}

void RestartSupervisor::restartNow()
{
    // Cleared before play is called, so a playStarted reached from that hook does not report the
    // end of counting a second time.
    m_counting = false;
    if (m_hooks.countingChanged)
        m_hooks.countingChanged(false);
    if (m_hooks.showStatus)
        m_hooks.showStatus(QString());
    if (m_hooks.log)
        m_hooks.log(QStringLiteral("Restarting the bot (%1 of %2)")
                        .arg(m_decision.attempt)
                        .arg(m_decision.limit));
    if (m_hooks.play)
        m_hooks.play();
    // A Play that started no engine is a stop like any other: tried again
    // within the limit.
    if (!(m_hooks.playing && m_hooks.playing())) {
        // Each failed start uses another attempt and waits longer, until the policy gives up. The
        // next try comes from the timer, so failures do not nest calls.
        decide(StopCause::EngineEnded, QStringLiteral("The restart did not start the engine."));
        announce();
    }
}

} // namespace velto

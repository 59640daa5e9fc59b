#include "scheduler.h"

#include "beat.h"

#include "platform/clock.h"

#include <algorithm>

namespace velto {

Scheduler::Scheduler(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_timer.setObjectName(QStringLiteral("Timer6"));
    m_timer.setInterval(10);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Scheduler::tick);
    reset();
}

void Scheduler::setMinimapInterval(quint32 ms)
{
    // An interval of 0 would be due at every look and keep the timer firing without rest.
    m_intervals[StatusPass] = ms < 1 ? 1 : ms;
    if (m_running)
        arm();
}

void Scheduler::setWaitForData(Job job, bool on, quint32 idleInterval, bool settle)
{
    m_waitForData[job] = on;
    m_settle[job] = settle;
    m_idleIntervals[job] = idleInterval;
    if (m_running)
        arm();
}

void Scheduler::dataArrivedFor(Job job)
{
    if (m_dataPending[job])
        return;
    m_dataPending[job] = true;
    if (m_settle[job])
        m_stamps[job] = m_clock.tick();
    if (!m_running)
        return;
    // Due already (a frame after the least time between passes): run it now, in
    // the turn of the event loop that brought the data, not at a timer's wake.
    if (!m_settle[job] && !m_inJob && due(job, m_clock.tick())) {
        runJob(job);
        arm();
        return;
    }
    arm();
}

void Scheduler::runJob(int job)
{
    m_dataPending[job] = false;
    m_inJob = true;
    if (m_jobs[job])
        m_jobs[job]();
    m_inJob = false;
    m_stamps[job] = m_clock.tick();
}

void Scheduler::reset()
{
    const quint32 now = m_clock.tick();
    for (quint32& stamp : m_stamps)
        stamp = now;
}

quint32 Scheduler::intervalOf(int job) const
{
    // Waiting for data never makes a job run faster than its own rate.
    if (m_waitForData[job] && !m_dataPending[job])
        return std::max(m_idleIntervals[job], m_intervals[job]);
    return m_intervals[job];
}

bool Scheduler::due(int job, quint32 now) const
{
    return elapsedTicks(now, m_stamps[job]) >= intervalOf(job);
}

void Scheduler::tick()
{
    for (int job = 0; job < JobCount; ++job) {
        const quint32 now = m_clock.tick();
        if (!due(job, now))
            continue;
        runJob(job);
    }
    if (m_running)
        arm();
}

quint32 Scheduler::msUntilNextJob() const
{
    const quint32 now = m_clock.tick();
    quint32 next = UINT32_MAX;
    for (int job = 0; job < JobCount; ++job) {
        const quint32 interval = intervalOf(job);
        const quint32 elapsed = elapsedTicks(now, m_stamps[job]);
        // An overdue job gives 0, as the unsigned difference would wrap: interval 500 gives 120
        // after 380 ms and 0 after 510.
        next = std::min(next, elapsed >= interval ? 0u : interval - elapsed);
    }
    return next;
}

void Scheduler::arm()
{
    const quint32 wait = msUntilNextJob();
    // A frame waiting to be drawn keeps its timing; anything else may wait for
    // the system to bundle wake-ups.
    bool dataDue = false;
    for (int job = 0; job < JobCount; ++job)
        dataDue = dataDue || m_dataPending[job] ||
                  (!m_waitForData[job] && m_intervals[job] < quint32(kBeatMs));
    const bool frameDue = !m_waitForData[StatusPass] || m_dataPending[StatusPass];
    m_timer.setTimerType(frameDue ? Qt::PreciseTimer : Qt::CoarseTimer);
    const int ms = int(std::min<quint32>(wait, 60000));
    // Only idle looks ahead: they wait for the beat the other slow timers keep.
    if (!dataDue) {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(msToBeat(ms));
        return;
    }
    m_timer.start(ms);
}

void Scheduler::start()
{
    m_running = true;
    arm();
}

} // namespace velto

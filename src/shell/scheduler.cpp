#include "scheduler.h"

#include "platform/clock.h"

namespace velto {

Scheduler::Scheduler(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_timer.setObjectName(QStringLiteral("Timer6"));
    m_timer.setInterval(10);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Scheduler::tick);
    reset();
}

void Scheduler::reset()
{
    const quint32 now = m_clock.tick();
    for (quint32& stamp : m_stamps)
        stamp = now;
}

void Scheduler::tick()
{
    for (int job = 0; job < JobCount; ++job) {
        const quint32 now = m_clock.tick();
        if (elapsedTicks(now, m_stamps[job]) < m_intervals[job])
            continue;
        if (m_jobs[job])
            m_jobs[job]();
        m_stamps[job] = m_clock.tick();
    }
}

} // namespace velto

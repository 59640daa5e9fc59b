#pragma once
// The 10 ms scheduler: four jobs, each run when its interval has passed since its
// stamp, measured on the wrapping 32-bit tick.

#include <QObject>
#include <QTimer>
#include <functional>

namespace velto {

class Clock;

class Scheduler : public QObject {
    Q_OBJECT
public:
    enum Job { StatusPass, LogRefresh, ErrorFileCheck, SecondJob, JobCount };

    explicit Scheduler(const Clock& clock, QObject* parent = nullptr);

    void setJob(Job job, std::function<void()> fn) { m_jobs[job] = std::move(fn); }
    // Least time between two status passes; 10 unless the user sets a frame rate.
    void setMinimapInterval(quint32 ms) { m_intervals[StatusPass] = ms < 1 ? 1 : ms; }
    quint32 minimapInterval() const { return m_intervals[StatusPass]; }
    quint32 interval(Job job) const { return m_intervals[job]; }

    // Every stamp to now.
    void reset();
    // One tick of Timer6.
    void tick();
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    QTimer& timer() { return m_timer; }

private:
    const Clock& m_clock;
    QTimer m_timer;
    std::function<void()> m_jobs[JobCount];
    quint32 m_intervals[JobCount] = {10, 100, 500, 1000};
    quint32 m_stamps[JobCount] = {};
};

} // namespace velto

#pragma once
// The scheduler: four jobs, each run when its interval has passed since its
// stamp, measured on the wrapping 32-bit tick. Its timer wakes only when a job is
// due: once data drives the status pass (waitForData), that pass is due when a
// frame has arrived (within the minimap interval) and otherwise only at a slow
// idle rate, so a tool with nothing arriving hardly wakes at all.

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
    void setMinimapInterval(quint32 ms);
    quint32 minimapInterval() const { return m_intervals[StatusPass]; }
    quint32 interval(Job job) const { return m_intervals[job]; }

    // The status pass runs for new data (dataArrived) and at idleInterval besides.
    void setWaitForData(bool on, quint32 idleInterval = 250);
    // New data for the status pass (a frame, a changed view): it runs as soon as
    // the minimap interval allows.
    void dataArrived();

    // Every stamp to now.
    void reset();
    // Runs the jobs that are due, then sets the timer for the next one.
    void tick();
    void start();
    void stop()
    {
        m_running = false;
        m_timer.stop();
    }
    QTimer& timer() { return m_timer; }
    // Milliseconds until the next job is due (0: now).
    quint32 msUntilNextJob() const;

private:
    bool due(int job, quint32 now) const;
    quint32 intervalOf(int job) const;
    void arm();

    const Clock& m_clock;
    QTimer m_timer;
    std::function<void()> m_jobs[JobCount];
    quint32 m_intervals[JobCount] = {10, 100, 500, 1000};
    quint32 m_stamps[JobCount] = {};
    bool m_waitForData = false;
    bool m_dataPending = false;
    quint32 m_idleInterval = 250;
    bool m_running = false;
};

} // namespace velto

#pragma once
// The scheduler: four jobs, each run when its interval has passed since its
// stamp, measured on the wrapping 32-bit tick. Its timer wakes only when a job is
// due: a job driven by data (waitForData) is due when something arrived for it
// (a frame for the status pass, a changed file for the file jobs) within its
// interval, and otherwise only at a slow idle rate, so a tool with nothing
// arriving hardly wakes at all.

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

    // The job runs for new data (dataArrived) and at idleInterval besides. With
    // settle, it runs a whole interval after the first news, not at once: a file
    // just made may not be written yet.
    void setWaitForData(Job job, bool on, quint32 idleInterval, bool settle = false);
    bool waitsForData(Job job) const { return m_waitForData[job]; }
    bool dataPending(Job job) const { return m_dataPending[job]; }
    // New data for a job: it runs as soon as its interval allows.
    void dataArrivedFor(Job job);
    // New data for the status pass (a frame, a changed view).
    void dataArrived() { dataArrivedFor(StatusPass); }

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
    void runJob(int job);

    const Clock& m_clock;
    QTimer m_timer;
    std::function<void()> m_jobs[JobCount];
    quint32 m_intervals[JobCount] = {10, 100, 500, 1000};
    quint32 m_stamps[JobCount] = {};
    bool m_waitForData[JobCount] = {};
    bool m_dataPending[JobCount] = {};
    bool m_settle[JobCount] = {};
    quint32 m_idleIntervals[JobCount] = {};
    bool m_running = false;
    bool m_inJob = false; // data that comes while a job runs waits for the timer
};

} // namespace velto

#include "beat.h"

#include <QDeadlineTimer>
#include <QVariant>

namespace velto {

int msToBeat(int wait)
{
    const qint64 now = QDeadlineTimer::current(Qt::PreciseTimer).deadline();
    const qint64 due = now + std::max(0, wait);
    const qint64 beat = (due + kBeatMs - 1) / kBeatMs * kBeatMs;
    return int(beat - now);
}

void startOnBeat(QTimer& timer)
{
    // The first timeout on the beat at least an interval away, then every
    // interval from there; Qt keeps a coarse timer of whole beats on the beat.
    // The interval to go back to is kept on the timer, so starting it again
    // before its first timeout leaves one way back, not one for each start.
    const char* const kInterval = "beatInterval";
    const QVariant kept = timer.property(kInterval);
    const int interval = kept.isValid() ? kept.toInt() : timer.interval();
    timer.setTimerType(Qt::CoarseTimer);
    timer.start(msToBeat(interval));
    if (kept.isValid())
        return;
    timer.setProperty(kInterval, interval);
    QObject::connect(
        &timer, &QTimer::timeout, &timer,
        [&timer, interval, kInterval] {
            timer.setProperty(kInterval, QVariant());
            timer.setInterval(interval);
        },
        Qt::SingleShotConnection);
}

} // namespace velto

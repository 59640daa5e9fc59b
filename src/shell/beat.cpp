#include "beat.h"

#include <QDeadlineTimer>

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
    const int interval = timer.interval();
    timer.setTimerType(Qt::CoarseTimer);
    timer.start(msToBeat(interval));
    QObject::connect(
        &timer, &QTimer::timeout, &timer, [&timer, interval] { timer.setInterval(interval); },
        Qt::SingleShotConnection);
}

} // namespace velto

#pragma once
// The millisecond tick (32 bits, wrapping like the system tick counter) and the
// local date and time.

#include <QDateTime>
#include <QElapsedTimer>

namespace velto {

class Clock {
public:
    virtual ~Clock() = default;
    virtual quint32 tick() const = 0;
    virtual QDateTime now() const = 0;
};

// Milliseconds from stamp to now, correct across the 2^32 wrap.
constexpr quint32 elapsedTicks(quint32 now, quint32 stamp)
{
    return now - stamp;
}

class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    quint32 tick() const override
    {
        // Offset so the wrap is not only a theoretical case after 49 days.
        return static_cast<quint32>(m_timer.elapsed()) + m_base;
    }
    QDateTime now() const override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer m_timer;
    quint32 m_base = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
};

} // namespace velto

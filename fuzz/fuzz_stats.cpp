// The engine's three statistics files: any content, read through a whole
// statistics tick, leaves numbers where numbers are shown and never crashes.
#include "platform/clock.h"
#include "stats/statistics.h"
#include "text/files.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace velto;

namespace {

class FixedClock final : public Clock {
public:
    quint32 tick() const override { return 0; }
    // A minute later at every call, so the second tick has minutes to divide by.
    QDateTime now() const override
    {
        return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)).addSecs(60 * m_calls++);
    }

private:
    mutable int m_calls = 0;
};

QString folder()
{
    static const QString path = [] {
        const QString p =
            QDir::tempPath() + QStringLiteral("/velto-fuzz-stats-") + QString::number(::getpid());
        QDir().mkpath(p);
        return p;
    }();
    return path;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

// The input is the three files one after the other, split at the first two zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> parts = all.split('\0');
    while (parts.size() < 3)
        parts << QByteArray();
    const char* const names[] = {"/account_statistics.json", "/BOT_STATS.json",
                                 "/bot_statistics.json"};
    for (int i = 0; i < 3; ++i)
        check(writeFileBytes(folder() + QLatin1String(names[i]), parts[i]));

    FixedClock clock;
    SessionStatistics stats(folder(), clock);
    stats.tick();
    stats.tick();
    stats.normaliseReviveCounter();
    for (const QString& key : SessionStatistics::numberKeys()) {
        const QString v = stats.value(key);
        bool ok = v.isEmpty();
        if (!ok)
            v.toDouble(&ok);
        check(ok);
        (void)formatThousands(v);
        (void)stats.rate(key);
    }
    bool ok = false;
    stats.value(QStringLiteral("revive_counter")).toDouble(&ok);
    check(ok);
    return 0;
}

// The statistics window's update over a day of samples at one a second: the
// totals and the chart redrawn, as once a second while the window is shown.
// Run with QT_QPA_PLATFORM=offscreen.
#include "stats/samples.h"
#include "stats/statistics.h"
#include "stats/ui/statisticswindow.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace velto;

namespace {

void BM_chartUpdateAfterADay(benchmark::State& state)
{
    SessionSamples samples(SessionStatistics::sampledKeys());
    samples.reset(QDateTime::currentDateTimeUtc());
    QHash<QString, QString> values;
    for (qint64 t = 0; t < 24 * 3600; ++t) {
        for (qsizetype k = 0; k < samples.keys().size(); ++k)
            values.insert(samples.keys()[k], QString::number(t * (k + 1)));
        samples.add(t, values);
    }
    StatisticsWindow window(
        samples, [] { return QStringLiteral("24:00:00"); }, QString());
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.refresh();
        QApplication::processEvents(); // the chart's own repaint
    }
    state.counters["samples"] = double(samples.samples().size());
    state.counters["bytes"] = double(samples.memoryUse());
}
BENCHMARK(BM_chartUpdateAfterADay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

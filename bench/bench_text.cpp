// tagValue must run in time linear in the text: the 2 MB case should take about
// twice as long as the 1 MB one.
#include "text/text.h"

#include <benchmark/benchmark.h>

namespace {

QString textOf(qsizetype bytes)
{
    QString text;
    text.reserve(bytes + 32);
    // Many near-misses ("<MA", "<M") to keep the search honest.
    while (text.size() < bytes)
        text += QStringLiteral("<MA><M>x</MAPX>0123456789abcdefghij<NPC>1</NPC>");
    text.truncate(bytes - 20);
    text += QStringLiteral("<MAP>5-1</MAP>");
    return text;
}

void BM_tagValueNearEnd(benchmark::State& state)
{
    const QString text = textOf(state.range(0));
    for (auto _ : state) {
        QString v = velto::tagValue(text, u"MAP");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_tagValueNearEnd)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);

void BM_tagValueMissing(benchmark::State& state)
{
    const QString text = textOf(state.range(0));
    for (auto _ : state) {
        QString v = velto::tagValue(text, u"NONE");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_tagValueMissing)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

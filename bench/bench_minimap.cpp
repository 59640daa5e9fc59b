// The status pass on a crowded map and on a typical one: (a) reading the frame in
// one pass, (b) the whole pass with drawing at 800 x 500 pixels, (c) the same
// frame read with one tagValue scan per tag, as a yardstick for (a).
#include "minimap/renderer.h"
#include "platform/clock.h"
#include "simulation.h"
#include "status/statusprocessor.h"
#include "text/text.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace velto;

QString crowdedFrame()
{
    // The constant argument, list and counts keep the setup the same from run to run, so timings
    // of different builds can be compared.
    sim::Simulation s(11);
    s.setHuntList({QStringLiteral("-=[ Streuner ]=-"), QStringLiteral("-=[ Lordakia ]=-"),
                   QStringLiteral("-=[ Mordon ]=-"), QStringLiteral("-=[ Saimon ]=-")});
    s.populate(300, 100, 300, 100, 50);
    s.step(0.5);
    return s.frame(true);
}

QString typicalFrame()
{
    sim::Simulation s(12);
    s.setHuntList({QStringLiteral("-=[ Streuner ]=-"), QStringLiteral("-=[ Lordakia ]=-")});
    // Twenty steps of 0.5 s let 10 simulated seconds pass before the frame is taken.
    for (int i = 0; i < 20; ++i)
        s.step(0.5);
    return s.frame(false);
}

// Returns 0 as the crowded frame and any other number as the typical one. The first call builds
// both, whichever is asked for. The strings are function statics, so the returned references stay
// valid for the rest of the run.
const QString& frameOf(int which)
{
    static const QString crowded = crowdedFrame();
    static const QString typical = typicalFrame();
    return which == 0 ? crowded : typical;
}

// Lists and the fields the pass reads of their items.
struct ListSpec {
    FrameTag tag;
    // Passed unchanged to forEachItem by both readers, so they visit the same items. It need not
    // be one of the fields: BOOTY_LIST uses TYPE but reads X, Y and NAME.
    const char16_t* presence;
    // An initializer_list does not own its strings' array. The arrays live as long as kLists
    // because they are written directly in its initializer; a braced list assigned to this field
    // later would dangle.
    std::initializer_list<const char*> fields;
};
// A row's position is also its index into the readers and fieldNames built below. No row has more
// than four fields, the size of the out array in readOnePass; a longer row needs that array
// enlarged too.
const ListSpec kLists[] = {
    {FrameTag::BOOSTERS, u"NAME", {"NAME", "TIME", "AMMOUNT"}},
    {FrameTag::BARRIERS_LIST, u"X1", {"X1", "Y1", "X2", "Y2"}},
    {FrameTag::EDGES_LIST, u"X", {"X", "Y"}},
    {FrameTag::CBS_MODULES, u"<X>", {"X", "Y"}},
    {FrameTag::BASEPOINTS_LIST, u"TYPE", {"TYPE", "X", "Y"}},
    {FrameTag::NPC_LIST, u"TYPE", {"TYPE", "X", "Y"}},
    {FrameTag::BOXES_LIST, u"TYPE", {"TYPE", "NAME", "X", "Y"}},
    {FrameTag::MEMORIZED_BOXES, u"TYPE", {"TYPE", "X", "Y"}},
    {FrameTag::PATH, u"<X>", {"X", "Y"}},
    {FrameTag::BOOTY_LIST, u"TYPE", {"X", "Y", "NAME"}},
    {FrameTag::PALLADIUM_LIST, u"TYPE", {"X", "Y"}},
    {FrameTag::PLUTUS_GENERATORS, u"TYPE", {"TYPE", "X", "Y"}},
    {FrameTag::SHIPS_LIST, u"TYPE", {"TYPE", "ASSET", "X", "Y"}},
    {FrameTag::GATES_LIST, u"TYPE", {"TYPE", "X", "Y"}},
    {FrameTag::MINES, u"<X>", {"X", "Y"}},
    {FrameTag::RELAYS, u"<X>", {"X", "Y"}},
};

// (a) One pass over the frame, one pass over each item.
qsizetype readOnePass(const QString& text)
{
    // Built on the first call and kept, so later iterations measure reading and not the
    // preparation of the readers.
    static const std::vector<TagReader> readers = [] {
        std::vector<TagReader> r;
        for (const ListSpec& l : kLists)
            r.emplace_back(l.fields);
        return r;
    }();
    const FrameTags tags = readFrame(text);
    qsizetype total = 0;
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        forEachItem(tags[kLists[i].tag], kLists[i].presence, [&](QStringView item) {
            QStringView out[4];
            readers[i].read(item, out);
            // The sum gives the caller a result that depends on the reading. Only the first
            // field's length goes in, while readPerTag adds all of them, so the two totals are not
            // meant to be equal.
            total += out[0].size();
        });
    }
    return total;
}

// (c) One tagValue scan of the frame per tag, and per field of each item.
qsizetype readPerTag(const QString& text)
{
    // Names made once, so only the scans are measured.
    static const std::vector<QString> tagNames = [] {
        std::vector<QString> n;
        for (int i = 0; i < kFrameTagCount; ++i)
            n.push_back(QString::fromLatin1(frameTagName(FrameTag(i))));
        return n;
    }();
    // Filled in the order of kLists, since the loop below uses one index for both.
    static const std::vector<QStringList> fieldNames = [] {
        std::vector<QStringList> n;
        for (const ListSpec& l : kLists) {
            QStringList f;
            for (const char* name : l.fields)
                f << QString::fromLatin1(name);
            n.push_back(f);
        }
        return n;
    }();
    // The views own no characters; they stay usable because the caller's text outlives this
    // function.
    std::array<QStringView, kFrameTagCount> values;
    // Calls tagValueView on the whole frame kFrameTagCount times, the repeated work that readFrame
    // is compared with. The tag's numeric value is the index, which the lookup by kLists[i].tag
    // below relies on.
    for (int i = 0; i < kFrameTagCount; ++i)
        values[std::size_t(i)] = tagValueView(text, tagNames[std::size_t(i)]);
    qsizetype total = 0;
    for (std::size_t i = 0; i < std::size(kLists); ++i) {
        forEachItem(values[std::size_t(kLists[i].tag)], kLists[i].presence, [&](QStringView item) {
            for (const QString& f : fieldNames[i])
                total += tagValueView(item, f).size();
        });
    }
    return total;
}

void BM_ReadFrameOnePass(benchmark::State& state)
{
    // Fetched before the loop, so building the frames is never timed.
    const QString& text = frameOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readOnePass(text));
    // A QString character takes two bytes: a frame of 1,000 characters counts as 2,000 bytes per
    // iteration.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
    state.SetLabel(state.range(0) == 0 ? "crowded" : "typical");
}
BENCHMARK(BM_ReadFrameOnePass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadFramePerTag(benchmark::State& state)
{
    const QString& text = frameOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readPerTag(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
    state.SetLabel(state.range(0) == 0 ? "crowded" : "typical");
}
BENCHMARK(BM_ReadFramePerTag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Only the frame's own tags, without the list items.
void BM_ReadTagsOnePass(benchmark::State& state)
{
    const QString& text = frameOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readFrame(text));
    state.SetLabel(state.range(0) == 0 ? "crowded" : "typical");
}
BENCHMARK(BM_ReadTagsOnePass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadTagsPerTag(benchmark::State& state)
{
    const QString& text = frameOf(int(state.range(0)));
    // The names are converted before the loop, leaving only the scans in the measurement.
    std::vector<QString> names;
    for (int i = 0; i < kFrameTagCount; ++i)
        names.push_back(QString::fromLatin1(frameTagName(FrameTag(i))));
    // One iteration looks up every frame tag once, which makes its time comparable with a single
    // readFrame call in BM_ReadTagsOnePass.
    for (auto _ : state) {
        for (const QString& name : names)
            benchmark::DoNotOptimize(tagValueView(text, name));
    }
    state.SetLabel(state.range(0) == 0 ? "crowded" : "typical");
}
BENCHMARK(BM_ReadTagsPerTag)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Gives every pass the same time, so nothing that depends on the clock can change between
// iterations. The date is a default-made QDateTime, which is invalid.
class FixedClock final : public Clock {
public:
    quint32 tick() const override { return 5000; }
    QDateTime now() const override { return {}; }
};

// One status pass at 800 x 500: state.range(1) 0 = switches as at first start,
// 1 = every switch and caption on, 2 = as 0 but the frame unchanged since the
// last pass (the picture is kept).
void BM_WholePass(benchmark::State& state)
{
    const QString& text = frameOf(int(state.range(0)));
    SessionStatus status;
    ViewSwitches switches;
    if (state.range(1) == 1) {
        for (QString* s :
             {&switches.background, &switches.showMap, &switches.showSpeed, &switches.cargo,
              &switches.upgradedLasers, &switches.runTime, &switches.idle,
              &switches.diminishingReturns, &switches.showCollectables, &switches.showUridiumPH,
              &switches.deaths, &switches.refreshCounter, &switches.refreshTime})
            *s = QStringLiteral("1");
        switches.npcNames = switches.shipType = switches.boxNames = switches.bootyNames =
            switches.targetInfo = true;
    }
    FixedClock clock;
    MinimapRenderer renderer(status, switches, clock);
    renderer.resize(QSize(800, 500));
    int shown = 0;
    renderer.pictureReady = [&shown](const QImage&) { ++shown; };
    StatusProcessor processor(status, &renderer);
    // An untimed first pass. In the unchanged case it supplies the frame that the timed passes
    // repeat; without it the first of them would have to draw.
    processor.processStatusFrame(text);
    for (auto _ : state) {
        // The text is the same in every iteration, so the renderer must forget it or these cases
        // would also measure the kept picture. The call is part of the measured time.
        if (state.range(1) != 2)
            renderer.forgetLastFrame();
        processor.processStatusFrame(text);
    }
    // pictureReady also counts the untimed pass, so zero means that no picture came out at all and
    // the timings would be worthless.
    if (shown == 0)
        state.SkipWithError("the frame was never finished");
    // Indexed by state.range(1), so the second number in Args must stay between 0 and 2.
    static const char* const kinds[] = {"default switches", "all switches", "unchanged"};
    state.SetLabel(std::string(state.range(0) == 0 ? "crowded, " : "typical, ") +
                   kinds[state.range(1)]);
}
BENCHMARK(BM_WholePass)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this must come
    // first. It replaces any value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // This call makes both frames ready before the first benchmark starts.
    const QString& crowded = frameOf(0);
    std::printf("crowded frame: %lld characters, typical frame: %lld characters\n",
                static_cast<long long>(crowded.size()), static_cast<long long>(frameOf(1).size()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

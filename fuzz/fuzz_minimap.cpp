// The whole status pass on any text: read, store, draw at a small size with
// every switch on, with the quest tree and the zones snapshot asked for.
#include "minimap/renderer.h"
#include "minimap/transforms.h"
#include "platform/clock.h"
#include "status/statusprocessor.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace velto;

namespace {

// Time moves only when the test adds to ticks, and now() gives an invalid date, so a run does not
// depend on the wall clock.
class StepClock final : public Clock {
public:
    quint32 ticks = 0;
    quint32 tick() const override { return ticks; }
    QDateTime now() const override { return {}; }
};

struct Sinks final : QuestTreeSink, ZonesSnapshotSink {
    bool shown = false;
    void rebuildQuestTree(const QList<QuestNode>&) override {}
    bool editorShown() override { return shown; }
    void zonesSnapshot(const QImage&) override {}
};

// Members are built in the order they stand, so the status, switches and clock come before the
// renderer that is given them, and the renderer before the processor.
struct Pass {
    SessionStatus status;
    ViewSwitches switches;
    StepClock clock;
    Sinks sinks;
    MinimapRenderer renderer{status, switches, clock};
    StatusProcessor processor{status, &renderer};

    Pass()
    {
        for (QString* s :
             {&switches.background, &switches.showMap, &switches.showSpeed, &switches.cargo,
              &switches.upgradedLasers, &switches.runTime, &switches.idle,
              &switches.diminishingReturns, &switches.showCollectables, &switches.showUridiumPH,
              &switches.deaths, &switches.refreshCounter, &switches.refreshTime})
            *s = QStringLiteral("1");
        switches.npcNames = switches.shipType = switches.boxNames = switches.bootyNames =
            switches.targetInfo = true;
        renderer.questTree = &sinks;
        renderer.zonesEditor = &sinks;
        renderer.figures = [] {
            return SessionFigures{QStringLiteral("01:02:03"), QStringLiteral("1,000"),
                                  QStringLiteral("123456"), QStringLiteral("2"),
                                  QStringLiteral("3")};
        };
        renderer.resize(QSize(240, 150));
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, so that the application object outlives this function and is there while the inputs
    // are drawn.
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept across inputs, so the clock and the window size carry over, and a failure may need the
    // inputs that came before it.
    static Pass pass;
    if (size == 0)
        return 0;
    // The first byte steers time, the window and the requests; the rest is the frame.
    const uint8_t control = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // For a control byte of 83 the bits 1, 2 and 16 are set: the clock jumps 1600 ticks, the
    // editor counts as shown, and the window becomes 181 by 121, as 83 shifted right by 5 is 2.
    pass.clock.ticks += (control & 1) ? 1600 : 10;
    pass.sinks.shown = control & 2;
    if (control & 4)
        pass.renderer.requestQuestsInfo();
    if (control & 8)
        pass.renderer.requestZonesCopy();
    // The added 1 keeps both sides at least one pixel; the largest size is 631 by 421.
    if (control & 16)
        pass.renderer.resize(QSize(1 + (control >> 5) * 90, 1 + (control >> 5) * 60));
    pass.processor.processStatusFrame(text);
    pass.processor.processStatusFrame(text); // again, as every pass does until a new frame
    (void)pass.renderer.steeringParameters(QPointF(17, 9));
    return 0;
}

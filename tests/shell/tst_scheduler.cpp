#include "shell/scheduler.h"
#include "support/fakes.h"

#include <QTest>

using namespace velto;

class TstScheduler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void jobsRunByElapsedTicks_data();
    void jobsRunByElapsedTicks();
    void minimapInterval();
    void realTimerTicks();
    void statusPassWaitsForData();
    void fileJobsSettle();
};

void TstScheduler::jobsRunByElapsedTicks_data()
{
    QTest::addColumn<quint32>("start");
    QTest::newRow("plain") << quint32(1000);
    QTest::newRow("across the 2^32 wrap") << quint32(0xFFFFFFFFu - 250);
}

void TstScheduler::jobsRunByElapsedTicks()
{
    QFETCH(quint32, start);
    test::FakeClock clock;
    clock.ticks = start;
    Scheduler s(clock);
    int runs[Scheduler::JobCount] = {};
    for (int j = 0; j < Scheduler::JobCount; ++j)
        s.setJob(Scheduler::Job(j), [&runs, j] { ++runs[j]; });
    s.reset();
    // 1000 ms in 10 ms ticks.
    for (int i = 0; i < 100; ++i) {
        clock.advance(10);
        s.tick();
    }
    QCOMPARE(runs[Scheduler::StatusPass], 100);
    QCOMPARE(runs[Scheduler::LogRefresh], 10);
    QCOMPARE(runs[Scheduler::ErrorFileCheck], 2);
    QCOMPARE(runs[Scheduler::SecondJob], 1);
    // A tick that comes early runs nothing.
    clock.advance(5);
    s.tick();
    QCOMPARE(runs[Scheduler::StatusPass], 100);
}

void TstScheduler::minimapInterval()
{
    test::FakeClock clock;
    Scheduler s(clock);
    int passes = 0;
    s.setJob(Scheduler::StatusPass, [&] { ++passes; });
    s.setMinimapInterval(40); // 25 frames a second
    for (int i = 0; i < 100; ++i) {
        clock.advance(10);
        s.tick();
    }
    QCOMPARE(passes, 25);
    s.setMinimapInterval(0);
    QCOMPARE(s.minimapInterval(), quint32(1));
}

void TstScheduler::realTimerTicks()
{
    SystemClock clock;
    Scheduler s(clock);
    int passes = 0;
    s.setJob(Scheduler::StatusPass, [&] { ++passes; });
    QCOMPARE(s.timer().objectName(), QStringLiteral("Timer6"));
    QCOMPARE(s.timer().interval(), 10);
    s.start();
    QTRY_VERIFY_WITH_TIMEOUT(passes >= 3, 5000);
}

void TstScheduler::statusPassWaitsForData()
{
    test::FakeClock clock;
    Scheduler s(clock);
    int passes = 0, logs = 0;
    s.setJob(Scheduler::StatusPass, [&] { ++passes; });
    s.setJob(Scheduler::LogRefresh, [&] { ++logs; });
    s.setWaitForData(Scheduler::StatusPass, true, 250);
    s.reset();
    // Nothing arrives: the pass runs at the idle rate; the other jobs keep theirs.
    for (int i = 0; i < 100; ++i) {
        clock.advance(10);
        s.tick();
    }
    QCOMPARE(passes, 4);
    QCOMPARE(logs, 10);
    // A frame arrives: the pass is due as soon as the minimap interval allows.
    s.dataArrived();
    QCOMPARE(s.msUntilNextJob(), 10u); // the last pass was just now
    clock.advance(20);
    QCOMPARE(s.msUntilNextJob(), 0u);
    s.tick();
    QCOMPARE(passes, 5);
    s.dataArrived();
    QVERIFY(s.msUntilNextJob() <= 10);
    clock.advance(10);
    s.tick();
    QCOMPARE(passes, 6);
    // With nothing new, the next wake-up is the nearest other job, not 10 ms.
    QVERIFY(s.msUntilNextJob() > 10);
    // A minimap rate slower than the idle one, set later, bounds idle passes too.
    s.setMinimapInterval(1000);
    s.reset();
    passes = 0;
    for (int i = 0; i < 100; ++i) {
        clock.advance(10);
        s.tick();
    }
    QCOMPARE(passes, 1);
}

void TstScheduler::fileJobsSettle()
{
    // A file just made may not be written yet: its job runs one interval after
    // the news, not at once, however long it has been idle.
    test::FakeClock clock;
    Scheduler s(clock);
    int checks = 0;
    s.setJob(Scheduler::ErrorFileCheck, [&] { ++checks; });
    for (Scheduler::Job job : {Scheduler::StatusPass, Scheduler::LogRefresh, Scheduler::SecondJob})
        s.setWaitForData(job, true, 100000);
    s.setWaitForData(Scheduler::ErrorFileCheck, true, 2000, true);
    s.reset();
    clock.advance(1500);
    s.dataArrivedFor(Scheduler::ErrorFileCheck);
    s.dataArrivedFor(Scheduler::ErrorFileCheck); // more news does not put it off
    QCOMPARE(s.msUntilNextJob(), s.interval(Scheduler::ErrorFileCheck));
    clock.advance(499);
    s.tick();
    QCOMPARE(checks, 0);
    clock.advance(1);
    s.tick();
    QCOMPARE(checks, 1);
    // Without news, the slow look.
    clock.advance(1999);
    s.tick();
    QCOMPARE(checks, 1);
    clock.advance(1);
    s.tick();
    QCOMPARE(checks, 2);
}

QTEST_GUILESS_MAIN(TstScheduler)
#include "tst_scheduler.moc"

// Playing the bot again after a stop: the delays and the limit on a scripted
// clock, the countdown and its cancel, the stall watch, and the settings that
// steer them.
#include "shell/restartsupervisor.h"
#include "shell/unattended.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

// Two levels are tested. policy() drives RestartPolicy directly, while the countdown and stall
// tests go through Supervised, whose hooks take the place of a run controller. Both run on a
// FakeClock, so hours pass without waiting; the settings tests use real files in temporary
// folders.
class TstRestart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void policy_data();
    void policy();
    void countdownRestartsAndCancels();
    void noRestartWhereItCannotHelp();
    void failedRestartCountsAsAStop();
    void stallWatch();
    void settingsFromTheFile_data();
    void settingsFromTheFile();
    void webhookAddressKeepsTheFilePrivate();
};

namespace {
// Turns a decision into one string, so that the outcome of a whole script can be compared as a
// list. Only a restart carries numbers: delay 60, attempt 2 and limit 10 become "60 s, 2 of 10".
QString shown(const RestartDecision& d)
{
    switch (d.kind) {
    case RestartDecision::Kind::Off:
        return u"off"_s;
    case RestartDecision::Kind::Blocked:
        return u"blocked"_s;
    case RestartDecision::Kind::GiveUp:
        return u"gave up"_s;
    case RestartDecision::Kind::Restart:
        break;
    }
    return QStringLiteral("%1 s, %2 of %3").arg(d.delaySeconds).arg(d.attempt).arg(d.limit);
}
} // namespace

void TstRestart::policy_data()
{
    // Settings "delay/limit/window minutes", then a script: "stop" (decides),
    // "+N" (N seconds pass), "play" (the user's Play), "block".
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("decisions");
    const QStringList sevenStops(7, u"stop"_s);
    // The seven stops come with no time between them, so all stay inside the window. The delay
    // doubles from 30 to 480; the next step would be 960 and is held at 600.
    QTest::newRow("doubles up to 600 s")
        << u"30/10/60"_s << sevenStops
        << QStringList{u"30 s, 1 of 10"_s,  u"60 s, 2 of 10"_s,  u"120 s, 3 of 10"_s,
                       u"240 s, 4 of 10"_s, u"480 s, 5 of 10"_s, u"600 s, 6 of 10"_s,
                       u"600 s, 7 of 10"_s};
    // The ceiling of 600 s limits the doubling, not the chosen delay: 3600 is neither cut down to
    // 600 nor doubled to 7200.
    QTest::newRow("a long delay stays as chosen")
        << u"3600/5/1440"_s << QStringList{u"stop"_s, u"stop"_s}
        << QStringList{u"3600 s, 1 of 5"_s, u"3600 s, 2 of 5"_s};
    QTest::newRow("gives up at the limit")
        << u"30/3/60"_s << QStringList{u"stop"_s, u"stop"_s, u"stop"_s, u"stop"_s, u"stop"_s}
        << QStringList{u"30 s, 1 of 3"_s, u"60 s, 2 of 3"_s, u"120 s, 3 of 3"_s, u"gave up"_s,
                       u"gave up"_s};
    // The window is 10 minutes, 600 s, and the stops fall at 0, 360, 660 and 660 s. At the third
    // the first is 660 s old and no longer counts, so it is attempt 2 again; at the fourth those
    // of 360 and 660 s both count and the limit of 2 is reached.
    QTest::newRow("the window slides")
        << u"30/2/10"_s
        << QStringList{u"stop"_s, u"+360"_s, u"stop"_s, u"+300"_s, u"stop"_s, u"stop"_s}
        << QStringList{u"30 s, 1 of 2"_s, u"60 s, 2 of 2"_s, u"60 s, 2 of 2"_s, u"gave up"_s};
    // No time passes in this script, so only the Play can have emptied the count and brought the
    // delay back to 30 s.
    QTest::newRow("a Play of the user starts anew")
        << u"30/2/60"_s << QStringList{u"stop"_s, u"stop"_s, u"stop"_s, u"play"_s, u"stop"_s}
        << QStringList{u"30 s, 1 of 2"_s, u"60 s, 2 of 2"_s, u"gave up"_s, u"30 s, 1 of 2"_s};
    // Five steps give three decisions, since block and play add none. The block outlasts the first
    // stop and is lifted by the Play.
    QTest::newRow("blocked until the user plays")
        << u"30/5/60"_s << QStringList{u"block"_s, u"stop"_s, u"stop"_s, u"play"_s, u"stop"_s}
        << QStringList{u"blocked"_s, u"blocked"_s, u"30 s, 1 of 5"_s};
    QTest::newRow("off") << u"off"_s << QStringList{u"stop"_s, u"stop"_s}
                         << QStringList{u"off"_s, u"off"_s};
}

void TstRestart::policy()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, script);
    QFETCH(QStringList, decisions);
    test::FakeClock clock;
    // The counter starts 65,536 ms before it wraps, so a "+360" step, 360,000 ms, carries it past
    // zero. Ages have to come from unsigned differences; comparing the raw tick values would put
    // earlier stops in the future.
    clock.ticks = 0xFFFF0000u; // across the 32-bit wrap
    UnattendedSettings s;
    s.restartWhenStopped = settings != u"off";
    // "off" has no slashes, so splitting it would leave n[1] and n[2] out of range; the numbers
    // then stay at their defaults.
    if (s.restartWhenStopped) {
        const QStringList n = settings.split(u'/');
        s.restartDelaySeconds = n[0].toInt();
        s.restartLimit = n[1].toInt();
        s.restartWindowMinutes = n[2].toInt();
    }
    RestartPolicy policy(clock);
    policy.setSettings(s);
    QStringList got;
    for (const QString& step : std::as_const(script)) {
        // Only "stop" adds to got. Whatever is none of the three words is taken as a span of time:
        // mid(1) drops the plus sign, and "+300" advances the clock by 300,000 ms.
        if (step == u"stop")
            got << shown(policy.stopped());
        else if (step == u"play")
            policy.userPlayed();
        else if (step == u"block")
            policy.block(u"the game client is not supported"_s);
        else
            clock.advance(quint32(step.mid(1).toInt()) * 1000u);
    }
    QCOMPARE(got, decisions);
}

namespace {
// A supervisor whose hooks read and set plain fields, so a test can look at what it was told and
// what it asked for. The clock has to stay declared ahead of the supervisor, which takes it while
// the members are being built in that order.
struct Supervised {
    test::FakeClock clock;
    RestartSupervisor supervisor{clock};
    bool playing = true;
    int plays = 0;
    QStringList stalls, notes, logged;
    bool startsOnPlay = true;

    // Limit and window are left at their defaults, which is where the "of 5" in the expected texts
    // comes from.
    explicit Supervised(int delay = 30, int stalled = 120)
    {
        UnattendedSettings s;
        s.restartWhenStopped = true;
        s.restartDelaySeconds = delay;
        s.stalledSeconds = stalled;
        supervisor.setSettings(s);
        SupervisorHooks h;
        h.playing = [this] { return playing; };
        // Ends the playing but never calls decide() or announce(), so a stall in these tests leads
        // to no countdown.
        h.stopStalled = [this](const QString& why) {
            stalls << why;
            playing = false;
        };
        h.play = [this] {
            ++plays;
            // With startsOnPlay off the hook returns with playing still false and playStarted()
            // not called, which is how a restart that failed looks to the supervisor.
            if (startsOnPlay) {
                playing = true;
                supervisor.playStarted();
            }
        };
        h.showStatus = [this](const QString& text) { notes << text; };
        h.log = [this](const QString& line) { logged << line; };
        supervisor.setHooks(h);
    }
    // The engine ended: the stop as the run controller tells it.
    QString stop()
    {
        // The order follows a real stop: decide() is asked while playing is still true, and
        // announce() comes once it is false. The countdown is checked after announce(), and the
        // word returned, such as "restart" or "engine-ended", comes from decide().
        const QString ended =
            supervisor.decide(StopCause::EngineEnded, u"The engine ended on its own."_s);
        playing = false;
        supervisor.announce();
        return ended;
    }
    void seconds(int n)
    {
        // Goes second by second with a tick for each, as the timer would, instead of one long
        // jump; the countdown text and the exact second of a restart can then be checked.
        for (int i = 0; i < n; ++i) {
            clock.advance(1000);
            supervisor.tick();
        }
    }
};
} // namespace

void TstRestart::countdownRestartsAndCancels()
{
    Supervised s;
    QSignalSpy restarting(&s.supervisor, &RestartSupervisor::restarting);
    s.supervisor.playStarted();
    QCOMPARE(s.stop(), u"restart"_s);
    QVERIFY(s.supervisor.counting());
    QCOMPARE(restarting.size(), 1);
    QCOMPARE(s.notes.last(), u"The engine ended on its own. Restarting in 30 s, 1 of 5"_s);
    s.seconds(10);
    QCOMPARE(s.notes.last(), u"The engine ended on its own. Restarting in 20 s, 1 of 5"_s);
    // 10 and 19 make 29 s, one short of the delay, so nothing has played yet; the single second
    // after it brings the restart.
    s.seconds(19);
    QCOMPARE(s.plays, 0);
    s.seconds(1);
    QCOMPARE(s.plays, 1);
    QVERIFY(!s.supervisor.counting());
    QVERIFY(s.notes.last().isEmpty()); // the line goes once it plays
    // The second stop waits twice as long; a cancel (Pause, the button) ends it.
    QCOMPARE(s.stop(), u"restart"_s);
    // The restart came through the play hook and not from userPlayed(), so the first stop still
    // counts and 30 s becomes 60 s.
    QCOMPARE(s.supervisor.secondsLeft(), 60);
    s.supervisor.cancel(u"the user"_s);
    QVERIFY(!s.supervisor.counting());
    s.seconds(120);
    QCOMPARE(s.plays, 1);
    QVERIFY(s.logged.last().contains(u"called off by the user"_s));
    // Restarting switched off while a restart waits calls it off too.
    s.stop();
    UnattendedSettings off = s.supervisor.settings();
    off.restartWhenStopped = false;
    s.supervisor.setSettings(off);
    QVERIFY(!s.supervisor.counting());
    // With restarting off, decide() gives the plain cause of the stop instead of "restart".
    QCOMPARE(s.stop(), u"engine-ended"_s);
    QVERIFY(!s.supervisor.counting());
}

void TstRestart::noRestartWhereItCannotHelp()
{
    Supervised s;
    QSignalSpy restarting(&s.supervisor, &RestartSupervisor::restarting);
    s.supervisor.playStarted();
    // Told while the engine still plays, so no countdown exists yet; the reason is kept and turns
    // the next decision into "engine-ended".
    s.supervisor.unrecoverable(u"the engine says the game client is not supported."_s);
    QCOMPARE(s.supervisor.decide(StopCause::EngineEnded, u"The engine ended on its own."_s),
             u"engine-ended"_s);
    QVERIFY(s.supervisor.decisionNote().contains(u"not supported"_s));
    s.playing = false;
    s.supervisor.announce();
    QVERIFY(!s.supervisor.counting());
    QVERIFY(restarting.isEmpty());
    QVERIFY(s.notes.last().contains(u"No restart"_s));
    // Said while a restart waits: it is called off.
    s.supervisor.userPlayed();
    // The userPlayed() just before has lifted the block; without it this stop would be refused
    // like the first one.
    QCOMPARE(s.stop(), u"restart"_s);
    s.supervisor.unrecoverable(u"the engine reports that the game client changed."_s);
    QVERIFY(!s.supervisor.counting());
    s.seconds(60);
    QCOMPARE(s.plays, 0);
}

void TstRestart::failedRestartCountsAsAStop()
{
    // A Play that starts no engine (its file gone) is tried again, until the limit.
    Supervised s(5);
    UnattendedSettings few = s.supervisor.settings();
    // With a delay of 5 s and a limit of 2 the course is: stop, 5 s, a Play that fails, 10 s,
    // another that fails, then giving up.
    few.restartLimit = 2;
    s.supervisor.setSettings(few);
    QSignalSpy gaveUp(&s.supervisor, &RestartSupervisor::gaveUp);
    s.startsOnPlay = false;
    s.supervisor.playStarted();
    s.stop();
    s.seconds(5);
    QCOMPARE(s.plays, 1);
    // Nobody called stop() again: the failed Play itself counted as the second stop, so the wait
    // has doubled from 5 to 10 s.
    QCOMPARE(s.supervisor.secondsLeft(), 10);
    s.seconds(10);
    QCOMPARE(s.plays, 2);
    // The second failure would be the third stop within the window, one more than the limit
    // allows.
    QCOMPARE(gaveUp.size(), 1);
    QVERIFY(gaveUp.first().first().toString().contains(u"Gave up: 2 restarts within 60 minutes"_s));
    s.seconds(60);
    QCOMPARE(s.plays, 2);
}

void TstRestart::stallWatch()
{
    Supervised s(30, 120);
    s.supervisor.playStarted();
    s.seconds(119);
    QVERIFY(s.stalls.isEmpty());
    s.supervisor.engineSpoke(); // a frame: alive
    // By now 238 s have passed since the start, far over the 120 allowed. Only the sign of life in
    // between, which starts the measure again, keeps the list empty.
    s.seconds(119);
    QVERIFY(s.stalls.isEmpty());
    s.seconds(1);
    QCOMPARE(s.stalls.size(), 1);
    QVERIFY(s.stalls.first().contains(u"120 s"_s));
    // Paused: nothing is watched and the timer rests.
    s.seconds(300);
    QCOMPARE(s.stalls.size(), 1);
    QVERIFY(!s.supervisor.timer().isActive());
    // 0 watches nothing.
    Supervised never(30, 0);
    never.supervisor.playStarted();
    // More than an hour of silence, which would trip the 120 s used above more than thirty times
    // over.
    never.seconds(4000);
    QVERIFY(never.stalls.isEmpty());
}

void TstRestart::settingsFromTheFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("read"); // delay/limit/window/stalled/summary/restart/format
    QTest::addColumn<int>("warnings");
    // The section header is still written, with nothing under it. Keys that are absent take their
    // defaults without a warning.
    QTest::newRow("none") << QString() << u"30/5/60/120/0/0/json-content"_s << 0;
    // A delay of 5 and a window of 1440 lie just inside what is accepted; the row below has 4 and
    // 1441, just outside.
    QTest::newRow("all good") << u"RestartWhenStopped=1\r\nRestartDelaySeconds=5\r\nRestartLimit="
                                 u"100\r\nRestartWindowMinutes=1440\r\n"
                                 u"StalledSeconds=0\r\nSummaryHours=6\r\nWebhookFormat=plain"_s
                              << u"5/100/1440/0/6/1/plain"_s << 0;
    // A refused value falls back to the default and is not pulled to the nearest limit: 1441 gives
    // 60, not 1440. StalledSeconds=9 is refused although 0 is accepted, since 0 means no watching.
    // Each of the seven lines adds a warning.
    QTest::newRow("out of range or no number")
        << u"RestartWhenStopped=yes\r\nRestartDelaySeconds=4\r\nRestartLimit="
           u"0\r\nRestartWindowMinutes=1441\r\n"
           u"StalledSeconds=9\r\nSummaryHours=-1\r\nWebhookFormat=xml"_s
        << u"30/5/60/120/0/0/json-content"_s << 7;
    // Cutting 30.5 and 5x short would give 30 and 5, the very defaults, so only the warnings show
    // that they were refused. A key with an empty value warns too, unlike a key that is absent.
    QTest::newRow("not whole numbers")
        << u"RestartDelaySeconds=30.5\r\nRestartLimit=5x\r\nStalledSeconds="_s
        << u"30/5/60/120/0/0/json-content"_s << 3;
}

void TstRestart::settingsFromTheFile()
{
    QFETCH(QString, section);
    QFETCH(QString, read);
    QFETCH(int, warnings);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Rorodivar.ini"_s);
    QVERIFY(writeTextFile(file, u"[settings]\r\nUseTaskSystem=0\r\n[Unattended]\r\n"_s + section));
    QStringList said;
    const UnattendedSettings s = readUnattendedSettings(file, &said);
    QCOMPARE(QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                 .arg(s.restartDelaySeconds)
                 .arg(s.restartLimit)
                 .arg(s.restartWindowMinutes)
                 .arg(s.stalledSeconds)
                 .arg(s.summaryHours)
                 .arg(int(s.restartWhenStopped))
                 .arg(s.webhookFormat),
             read);
    QCOMPARE(said.size(), warnings);
}

void TstRestart::webhookAddressKeepsTheFilePrivate()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Rorodivar.ini"_s);
    QVERIFY(writeTextFile(file, u"[settings]\r\nUseTaskSystem=0"_s));
    // The file starts out readable by group and others, so it has to be the writing of the address
    // that takes those rights away.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString url = u"https://hooks.example.com/api/webhooks/123/SECRET"_s;
    QVERIFY(writeUnattendedValue(file, u"WebhookUrl"_s, url));
    const auto othersMay = [&file] {
        return bool(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther));
    };
    QVERIFY(!othersMay());
    // Later whole-file writes keep it so.
    QVERIFY(writeUnattendedValue(file, u"RestartLimit"_s, u"3"_s));
    // Rewrites the file with its own content through the general text writer, which is not told
    // that an address is inside; the narrowed rights have to survive that as well.
    QVERIFY(writeTextFile(file, readTextFile(file)));
    QVERIFY(!othersMay());
    QCOMPARE(readUnattendedSettings(file).webhookUrl, url);
}

QTEST_GUILESS_MAIN(TstRestart)
#include "tst_restart.moc"

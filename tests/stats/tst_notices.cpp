// Notices to the desktop: which are told, which only logged, and the switches
// in the program settings file.
#include "stats/notices.h"
#include "text/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

// QTest runs each private slot as a test of its own, and deathLimit runs once for each row that
// deathLimit_data adds.
class TstNotices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deathLimit_data();
    void deathLimit();
    void switchedOffIsLoggedOnly();
    void webhookHasSwitchesOfItsOwn();
    void oneOfAKindAMinute();
    void switchesInTheFile();
};

namespace {
// Stands in for the desktop and the log. The lambdas set by wire keep this object's address, so it
// must not be copied or moved while the Notices can still call them.
struct Told {
    QStringList sent, logged;
    // Leaves sendWebhook unset. A test that looks at the webhook sets its own, and the others run
    // with it empty.
    void wire(Notices& n)
    {
        n.send = [this](const QString& title, const QString& text) {
            sent << title + u": "_s + text;
        };
        n.log = [this](const QString& line) { logged << line; };
    }
};
} // namespace

void TstNotices::deathLimit_data()
{
    // Ticks of "deaths/limit", and how many notices they give.
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<int>("told");
    QTest::newRow("below") << QStringList{u"0/3"_s, u"2/3"_s} << 0;
    // 2/3 is below the limit, 3/3 gives the notice, and the two ticks of 4/3 add nothing because
    // this limit was already told.
    QTest::newRow("reached, told once") << QStringList{u"2/3"_s, u"3/3"_s, u"4/3"_s, u"4/3"_s} << 1;
    // A limit of zero, below zero, empty or not a number means no limit, so even 50 deaths tell
    // nothing.
    QTest::newRow("no limit") << QStringList{u"50/0"_s, u"50/-1"_s, u"50/"_s, u"50/x"_s} << 0;
    QTest::newRow("deaths not a number") << QStringList{u"x/3"_s, u"/3"_s} << 0;
    // The first 3/3 tells, the fall to 0/3 makes the notice ready again, and the last 3/3 tells a
    // second time.
    QTest::newRow("a new login counts again")
        << QStringList{u"3/3"_s, u"0/3"_s, u"1/3"_s, u"3/3"_s} << 2;
}

void TstNotices::deathLimit()
{
    QFETCH(QStringList, ticks);
    QFETCH(int, told);
    Notices n;
    // With the usual gap between notices of one kind, the second notice of the last row would be
    // held back, as the whole row runs in far less than a minute.
    n.leastGapMs = 0; // the counting alone
    Told t;
    t.wire(n);
    // The second section takes everything after the first slash, so "50/" gives an empty limit and
    // "/3" empty deaths.
    for (const QString& tick : std::as_const(ticks))
        n.deathsCounted(tick.section(u'/', 0, 0), tick.section(u'/', 1));
    QCOMPARE(t.sent.size(), told);
    if (told)
        QCOMPARE(t.sent.first(), u"Death limit reached: 3 deaths of the profile's limit of 3"_s);
    // A new session may tell it again.
    n.sessionStarted();
    // 9 of 3 is over the limit in every row, so exactly one more notice is due. In rows that
    // already told it, that needs sessionStarted to have cleared the memory of it.
    n.deathsCounted(u"9"_s, u"3"_s);
    QCOMPARE(t.sent.size(), told + 1);
}

void TstNotices::switchedOffIsLoggedOnly()
{
    Notices n;
    Told t;
    t.wire(n);
    n.switches.set(NoticeKind::ErrorShown, false);
    n.errorShown(u"File Error [1]"_s, u"Files are corrupted"_s);
    n.botStopped(u"The engine ended on its own; the bot is paused."_s);
    QCOMPARE(t.sent,
             QStringList{u"The bot stopped: The engine ended on its own; the bot is paused."_s});
    // Both notices are logged, the sent one too. The prefix in the log tells the reader why the
    // first did not reach the desktop.
    QCOMPARE(t.logged.size(), 2);
    QCOMPARE(t.logged.first(), u"Notice (off): File Error [1]: Files are corrupted"_s);
}

void TstNotices::webhookHasSwitchesOfItsOwn()
{
    Notices n;
    Told t;
    t.wire(n);
    QStringList posted;
    n.sendWebhook = [&posted](const QString& title, const QString& text) {
        posted << title + u": "_s + text;
    };
    n.switches.set(NoticeKind::Restarting, false);        // not on the desktop
    n.switches.setWebhook(NoticeKind::BotStopped, false); // not to the phone
    // With the two switches above, this goes to the desktop alone, restarting to the webhook
    // alone, summary to the webhook alone and gaveUp to both. That makes two sent and three
    // posted.
    n.botStopped(u"The engine ended on its own."_s);
    n.restarting(u"Restarting in 30 s, 1 of 5"_s);
    n.summary(u"Runtime 01:00:00"_s);
    n.gaveUp(u"5 restarts within 60 minutes"_s);
    QCOMPARE(t.sent, (QStringList{u"The bot stopped: The engine ended on its own."_s,
                                  u"The bot gave up restarting: 5 restarts within 60 minutes"_s}));
    // A summary is for the phone alone.
    QCOMPARE(posted, (QStringList{u"The bot restarts: Restarting in 30 s, 1 of 5"_s,
                                  u"Session summary: Runtime 01:00:00"_s,
                                  u"The bot gave up restarting: 5 restarts within 60 minutes"_s}));
    // One line for each notice, not for each delivery: four calls made five deliveries.
    QCOMPARE(t.logged.size(), 4);
}

void TstNotices::oneOfAKindAMinute()
{
    Notices n;
    Told t;
    t.wire(n);
    QStringList posted;
    n.sendWebhook = [&posted](const QString& title, const QString&) { posted << title; };
    for (int i = 0; i < 1000; ++i)
        n.errorShown(u"ClientUpdateTitle"_s, u"The publisher updated their game client"_s);
    n.botStopped(u"The engine ended on its own."_s); // another kind still goes
    // The first of the 1000 errors and the one stop. The gap is kept for each kind apart, so the
    // flood of errors does not hold back the stop.
    QCOMPARE(t.sent.size(), 2);
    QCOMPARE(posted.size(), 1001);   // the phone misses none; its sender bounds what waits
    QCOMPARE(t.logged.size(), 1001); // every one is in the log
    // Index 1 is the second error, the first to be held back. Its log line must give the reason.
    QVERIFY(t.logged[1].contains(u"one of its kind a minute"_s));
    n.leastGapMs = 0; // once the gap is over, told again
    n.errorShown(u"ClientUpdateTitle"_s, u"again"_s);
    QCOMPARE(t.sent.size(), 3);
}

void TstNotices::switchesInTheFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Rorodivar.ini"_s);
    // Missing file or keys: every notice on.
    NoticeSwitches s = readNoticeSwitches(file);
    for (NoticeKind kind : kNoticeKinds)
        QVERIFY(s.on(kind) && s.webhookOn(kind));
    // The text ends without a line break, so the writer has to add one before its new section or
    // the header would stick to the profile name.
    writeTextFile(file, u"[settings]\r\nUseTaskSystem=1\r\nDefaultBotProfile=a.json"_s);
    QVERIFY(writeNoticeSwitch(file, NoticeKind::DeathLimit, false));
    QVERIFY(writeNoticeSwitch(file, NoticeKind::ErrorShown, false));
    // Off and then on again must change the one key in place. A second NotifyErrorDialog line
    // would break the exact comparison below.
    QVERIFY(writeNoticeSwitch(file, NoticeKind::ErrorShown, true));
    // The last argument picks the webhook switch, so the desktop switch of the same kind must
    // still read as on.
    QVERIFY(writeNoticeSwitch(file, NoticeKind::GaveUp, false, true));
    s = readNoticeSwitches(file);
    QVERIFY(s.on(NoticeKind::BotStopped) && s.on(NoticeKind::ErrorShown) &&
            !s.on(NoticeKind::DeathLimit));
    QVERIFY(s.on(NoticeKind::GaveUp) && !s.webhookOn(NoticeKind::GaveUp) &&
            s.webhookOn(NoticeKind::DeathLimit));
    // The program settings stay first and as they were.
    QCOMPARE(
        readTextFile(file),
        u"[settings]\r\nUseTaskSystem=1\r\nDefaultBotProfile=a.json\r\n"
        u"[Notifications]\r\nNotifyDeathLimit=0\r\nNotifyErrorDialog=1\r\nWebhookGaveUp=0\r\n"_s);
    // A file that cannot be read is not replaced.
    const QString folder = dir.filePath(u"folder.ini"_s);
    // A folder under the file's name cannot be opened as a file whatever rights the user running
    // the test has, which makes the read fail on any machine.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(!writeNoticeSwitch(folder, NoticeKind::BotStopped, false));
}

QTEST_GUILESS_MAIN(TstNotices)
#include "tst_notices.moc"

// The session's samples over a day with a scripted clock, bad ticks, the CSV
// export, and the session history on real files, a full disk included.
#include "stats/samples.h"
#include "support/filesizelimit.h"
#include "text/files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {
// Fixed notation without decimals, because the default of QString::number keeps six significant
// digits and would write 1000000 as 1e+06.
QHash<QString, QString> values(double xp, double uridium)
{
    return {{u"xp"_s, QString::number(xp, 'f', 0)},
            {u"uridium"_s, QString::number(uridium, 'f', 0)}};
}
} // namespace

class TstSamples : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aDayOfTicksStaysSmall();
    void chartTimeInRoundMinutes_data();
    void chartTimeInRoundMinutes();
    void badTicksAreNoSamples_data();
    void badTicksAreNoSamples();
    void countersBeginningAnewGoOn();
    void csvExport();
    void sessionLinesAreWholeOrNone();
    void historyReadAsFarAsItMakesSense_data();
    void historyReadAsFarAsItMakesSense();
};

void TstSamples::aDayOfTicksStaysSmall()
{
    // The second argument is the most samples kept. 86400 ticks go in, so the thinning has to run
    // several times.
    SessionSamples s({u"xp"_s, u"uridium"_s}, 4096);
    s.reset(QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    // One tick a second for 24 hours: 10 xp and 1 uridium a second.
    for (qint64 t = 0; t < 24 * 3600; ++t)
        QVERIFY(s.add(t, values(1000 + 10.0 * double(t), double(t))));
    QVERIFY(s.samples().size() <= 4096);
    // Thinning may not cut too deep: more than half of the room is still in use at the end.
    QVERIFY(s.samples().size() > 2048);
    QVERIFY(s.memoryUse() < 2 * 1024 * 1024);
    QCOMPARE(s.samples().first().seconds, 0);
    // The newest tick must survive the thinning as well as the first one, since total and perHour
    // need both ends: 864990 - 1000 = 863990 xp over 86399 seconds, which is 36000 an hour.
    QCOMPARE(s.samples().last().seconds, 24 * 3600 - 1);
    QCOMPARE(s.total(u"xp"_s), 10.0 * (24 * 3600 - 1));
    QCOMPARE(*s.perHour(u"xp"_s), 36000.0);
    QCOMPARE(*s.perHour(u"uridium"_s), 3600.0);
    // Evenly thinned: no gap much wider than the rest.
    qint64 widest = 0;
    for (qsizetype i = 1; i < s.samples().size(); ++i)
        widest = qMax(widest, s.samples()[i].seconds - s.samples()[i - 1].seconds);
    // With 4096 samples the whole division gives 21, so the widest gap allowed is 2 * (21 + 1) =
    // 44 seconds.
    QVERIFY(widest <= 2 * (24 * 3600 / s.samples().size() + 1));
    // A new session starts empty.
    s.reset(QDateTime::currentDateTimeUtc());
    QVERIFY(s.samples().isEmpty());
    // Without samples there is no rate at all, which differs from a rate of zero. Callers must
    // test the result before they dereference it.
    QVERIFY(!s.perHour(u"xp"_s));
}

void TstSamples::chartTimeInRoundMinutes_data()
{
    QTest::addColumn<double>("minutes");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("step");
    // Even an empty chart gets an axis one minute long, so nothing that divides by its end meets a
    // zero.
    QTest::newRow("nothing yet") << 0.0 << 1 << 1;
    QTest::newRow("seconds") << 0.25 << 1 << 1;
    QTest::newRow("six minutes") << 6.0 << 6 << 1;
    // Steps of 1 would make seven parts, one more than the six allowed, so the step becomes 2 and
    // the end rounds up to 8.
    QTest::newRow("seven") << 7.0 << 8 << 2;
    QTest::newRow("forty") << 40.0 << 40 << 10;
    QTest::newRow("forty-three") << 43.0 << 50 << 10;
    QTest::newRow("ninety") << 90.0 << 90 << 15;
    QTest::newRow("five hours and a bit") << 301.0 << 360 << 60;
    QTest::newRow("two days") << 2880.0 << 2880 << 720;
    // 20160 minutes are 14 days. Steps of three days (4320) round the end up to 15 days, 21600
    // minutes, in five parts.
    QTest::newRow("a fortnight") << 20160.0 << 21600 << 4320;
    // Comparisons with NaN are false, so it can slip past a plain range check. It must give the
    // same axis as no time at all.
    QTest::newRow("not a number") << std::nan("") << 1 << 1;
}

void TstSamples::chartTimeInRoundMinutes()
{
    QFETCH(double, minutes);
    QFETCH(int, end);
    QFETCH(int, step);
    const MinuteAxis axis = minuteAxis(minutes);
    QCOMPARE(axis.end, end);
    QCOMPARE(axis.step, step);
    // Holds for every row: the last mark falls on the end of the axis, and there are at most six
    // parts.
    QVERIFY(axis.end % axis.step == 0 && axis.end / axis.step <= 6);
}

void TstSamples::badTicksAreNoSamples_data()
{
    QTest::addColumn<QString>("xp");
    QTest::newRow("not a number") << "12a";
    QTest::newRow("empty") << "";
    QTest::newRow("backwards") << "999";
    // A well-formed number that rises, so neither the parsing nor the check for falling counters
    // stops it; the size of the jump has to.
    QTest::newRow("absurd jump") << "900000000000000";
    QTest::newRow("infinite") << "inf";
}

void TstSamples::badTicksAreNoSamples()
{
    QFETCH(QString, xp);
    SessionSamples s({u"xp"_s, u"uridium"_s});
    s.reset(QDateTime::currentDateTimeUtc());
    QVERIFY(s.add(0, values(1000, 0)));
    QVERIFY(s.add(3600, values(2000, 10)));
    // uridium is good here, yet the whole tick is refused: one bad value keeps the others out too,
    // so a sample has all its values from the same moment.
    QVERIFY(!s.add(3601, {{u"xp"_s, xp}, {u"uridium"_s, u"11"_s}}));
    QCOMPARE(s.samples().size(), 2);
    QCOMPARE(*s.perHour(u"xp"_s), 1000.0);
    // Good ticks go on as before.
    QVERIFY(s.add(7200, values(3000, 20)));
    // (3000 - 1000) over two hours. The refused tick has left neither a value nor a time behind.
    QCOMPARE(*s.perHour(u"xp"_s), 1000.0);
}

void TstSamples::countersBeginningAnewGoOn()
{
    SessionSamples s({u"xp"_s, u"uridium"_s});
    s.reset(QDateTime::currentDateTimeUtc());
    QVERIFY(s.add(0, values(0, 0)));
    QVERIFY(s.add(10, values(500, 50)));
    // A new login: the engine counts xp from nothing again (uridium goes on).
    QVERIFY(!s.add(11, values(10, 51)));
    QVERIFY(!s.add(12, values(20, 52)));
    QVERIFY(s.add(13, values(30, 53)));
    // The 500 from before are kept and the new counter is added from zero: 500 + 30. uridium never
    // fell, so it stays a plain 53.
    QCOMPARE(s.total(u"xp"_s), 530.0);
    QCOMPARE(s.total(u"uridium"_s), 53.0);
    QVERIFY(s.add(14, values(40, 54)));
    QCOMPARE(s.total(u"xp"_s), 540.0);
    // One odd reading in between is still dropped.
    QVERIFY(!s.add(15, values(1, 55)));
    // 60 is above the last good reading of 40, so the count goes on from there: 540 + 20. The lone
    // 1 must not have begun a new base.
    QVERIFY(s.add(16, values(60, 56)));
    QCOMPARE(s.total(u"xp"_s), 560.0);
}

void TstSamples::csvExport()
{
    SessionSamples s({u"xp"_s, u"uridium"_s});
    s.reset(QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    QVERIFY(s.add(0, values(100, 0)));
    // The engine's thousands comma is accepted on input but must be gone in the export, where it
    // would split the value into two columns.
    QVERIFY(s.add(90, {{u"xp"_s, u"1,250"_s}, {u"uridium"_s, u"7"_s}}));
    QCOMPARE(s.csv(), u"time,xp,uridium\r\n2026-12-01T08:00:00Z,100,0\r\n"
                      "2026-12-01T08:01:30Z,1250,7\r\n"_s);
}

void TstSamples::sessionLinesAreWholeOrNone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"sessions.csv"_s);
    const QStringList keys{u"xp"_s, u"uridium"_s};
    // The last two lists run in the order of keys: 72000 xp in 7200 seconds are 36000 an hour, 20
    // uridium are 10.
    SessionSummary s{QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC),
                     QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC),
                     7200,
                     3,
                     keys,
                     {72000, 20},
                     {36000, 10}};
    QVERIFY(appendWholeLine(file, sessionsHeader(keys)));
    QVERIFY(appendWholeLine(file, sessionLine(s)));
    const QString whole = readTextFile(file);
    QVERIFY(whole.startsWith(u"start,")); // no blank line before the header
    QCOMPARE(readSessions(whole).size(), 1);
    QCOMPARE(readSessions(whole).first().totals, (QList<double>{72000, 20}));
    // A disk that fills half-way through a line: the file stays as it was.
    {
        // The start time alone takes 20 characters, so the line cannot fit in the room left and
        // the write fails part-way. The inner block ends the limit before the later writes.
        test::FileSizeLimit full(QFileInfo(file).size() + 20);
        QVERIFY(!appendWholeLine(file, sessionLine(s)));
    }
    QCOMPARE(readTextFile(file), whole);
    // After someone else's torn line, ours is still whole and read.
    QVERIFY(writeTextFile(file, whole + u"2026-12-01T1"_s));
    QVERIFY(appendWholeLine(file, sessionLine(s)));
    QCOMPARE(readSessions(readTextFile(file)).size(), 2);
}

void TstSamples::historyReadAsFarAsItMakesSense_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sessions");
    const QString header = u"start,end,runtime_s,deaths,xp,xp_per_hour\r\n"_s;
    const QString good = u"2026-12-01T08:00:00Z,2026-12-01T09:00:00Z,3600,0,100,100\r\n"_s;
    QTest::newRow("good") << header + good + good << 2;
    // The header names the columns, so a line before any header cannot be read, however good it
    // is.
    QTest::newRow("no header") << good << 0;
    QTest::newRow("empty") << QString() << 0;
    // Lines that make no sense are skipped one by one; the good line after them still counts.
    QTest::newRow("hand written junk") << header + u"hello\r\n,,,\r\n"_s + good << 1;
    QTest::newRow("bad date") << header + u"yesterday,2026-12-01T09:00:00Z,3600,0,100,100\r\n"_s
                              << 0;
    QTest::newRow("missing column")
        << header + u"2026-12-01T08:00:00Z,2026-12-01T09:00:00Z,3600,0,100\r\n"_s << 0;
    QTest::newRow("negative runtime")
        << header + u"2026-12-01T08:00:00Z,2026-12-01T09:00:00Z,-5,0,1,1\r\n"_s << 0;
    // A header in mid-file applies to the lines after it, so both sessions count although their
    // columns have different names.
    QTest::newRow("a newer header")
        << header + good + u"start,end,runtime_s,deaths,hon,hon_per_hour\r\n"_s + good << 2;
    QTest::newRow("binary") << QString::fromLatin1(QByteArray(300, '\x01')) << 0;
}

void TstSamples::historyReadAsFarAsItMakesSense()
{
    QFETCH(QString, text);
    QFETCH(int, sessions);
    QCOMPARE(readSessions(text).size(), sessions);
}

// No application object is created, so the code under test here must work without one.
QTEST_APPLESS_MAIN(TstSamples)
#include "tst_samples.moc"

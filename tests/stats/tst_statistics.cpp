/*
 * Checks how statistics files written by the engine become runtime, values, hourly rates and
 * session samples. Most tests write small files into a temporary folder, move a fake clock by hand
 * and call tick, which does the reading and counting; the getters then show what that tick left.
 * The order matters: a rate uses the minutes of the tick before, and startSession must come before
 * the ticks that are to count for the session. The two table tests at the top check the time and
 * number formatting alone.
 */
#include "stats/statistics.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velto;

class TstStatistics : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runtime_data();
    void runtime();
    void thousands_data();
    void thousands();
    void tickReadsFilesAndRates();
    void nothingReadWithoutBothFiles();
    void filesReadOnlyWhenChanged();
    void sessionStartsFromNothingAtPlay();
};

void TstStatistics::runtime_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("minutes");
    // Minutes count the changes of the clock's minute, not full 60 seconds: these 40 seconds cross
    // 23:59 to 00:00 and so give 1.
    QTest::newRow("midnight") << QDateTime(QDate(2023, 5, 1), QTime(23, 59, 30))
                              << QDateTime(QDate(2023, 5, 2), QTime(0, 0, 10)) << "00:00:40"
                              << qint64(1);
    QTest::newRow("leap of a day")
        << QDateTime(QDate(2023, 2, 28), QTime(10, 0, 0))
        << QDateTime(QDate(2023, 3, 1), QTime(11, 0, 0)) << "25:00:00" << qint64(1500);
    // Hours run on past 24 instead of turning into days: 3 * 24 + 4 = 76.
    QTest::newRow("three days") << QDateTime(QDate(2023, 1, 1), QTime(0, 0, 0))
                                << QDateTime(QDate(2023, 1, 4), QTime(4, 5, 6)) << "76:05:06"
                                << qint64(76 * 60 + 5);
    QTest::newRow("minute boundary")
        << QDateTime(QDate(2023, 1, 1), QTime(10, 0, 59))
        << QDateTime(QDate(2023, 1, 1), QTime(10, 1, 0)) << "00:00:01" << qint64(1);
    // The two results differ here on purpose: the text stops at zero while the minutes go
    // negative, so a caller that divides by them has to check the sign.
    QTest::newRow("start after now")
        << QDateTime(QDate(2023, 1, 2), QTime(0, 0)) << QDateTime(QDate(2023, 1, 1), QTime(0, 0))
        << "00:00:00" << qint64(-1440);
}

void TstStatistics::runtime()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, text);
    QFETCH(qint64, minutes);
    QCOMPARE(runtimeText(start, end), text);
    QCOMPARE(elapsedMinutes(start, end), minutes);
}

void TstStatistics::thousands_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Zero becomes an empty text, not "0", so a caller cannot tell it from a missing value.
    QTest::newRow("zero is nothing") << 0.0 << "";
    QTest::newRow("small") << 999.0 << "999";
    QTest::newRow("thousands") << 3000.0 << "3,000";
    QTest::newRow("millions") << 123456789.4 << "123,456,789";
    // Rounding comes before grouping: 1499.6 becomes 1500 and then gets its comma.
    QTest::newRow("rounds") << 1499.6 << "1,500";
}

void TstStatistics::thousands()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatThousands(value), text);
}

void TstStatistics::tickReadsFilesAndRates()
{
    QTemporaryDir dir;
    test::FakeClock clock;
    clock.time = QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0));
    SessionStatistics stats(dir.path(), clock);
    // Two notations are read: tags here and in bot_statistics.json, bracketed name and number
    // pairs in BOT_STATS.json.
    writeTextFile(dir.filePath("account_statistics.json"), u"<GG3>7</GG3><RN>Pilot</RN>");
    writeTextFile(dir.filePath("BOT_STATS.json"),
                  u"[uridium:1500]\r\n[revive_counter:2]\r\n[credits:abc]\r\n");
    writeTextFile(dir.filePath("bot_statistics.json"), u"<GG_A>3</GG_A><GG_B>x</GG_B>");
    stats.tick();
    // Day before month. The first tick sets the start time, and the later ticks must not move it,
    // as the same check further down shows.
    QCOMPARE(stats.startTimeText(), QStringLiteral("07/03/2026 10:00:00"));
    QCOMPARE(stats.runtime(), QStringLiteral("00:00:00"));
    QCOMPARE(stats.value("uridium"), QStringLiteral("1500"));
    QCOMPARE(stats.value("RN"), QStringLiteral("Pilot"));
    QCOMPARE(stats.value("credits"), QString()); // not a number: stays as it was
    QCOMPARE(stats.value("GG_A"), QStringLiteral("3"));
    QCOMPARE(stats.value("GG_B"), QString());
    QCOMPARE(stats.rate("uridium"), QString()); // no whole minute yet

    // The fake clock is moved in milliseconds, here by half an hour.
    clock.advance(30 * 60 * 1000);
    stats.tick(); // rates use the minutes of the tick before
    QCOMPARE(stats.minutes(), qint64(30));
    // The tick has just set the minutes to 30, but its rates still used the 0 of the first tick,
    // so there is no rate yet.
    QCOMPARE(stats.rate("uridium"), QString());
    clock.advance(1000);
    stats.tick();
    // Now the 30 minutes count: 1500 / 30 * 60 = 3000 an hour. The extra second shows in the
    // runtime alone.
    QCOMPARE(stats.rate("uridium"), QStringLiteral("3,000"));
    QCOMPARE(stats.runtime(), QStringLiteral("00:30:01"));
    QCOMPARE(stats.startTimeText(), QStringLiteral("07/03/2026 10:00:00"));

    writeTextFile(dir.filePath("BOT_STATS.json"), u"[revive_counter:x]");
    stats.tick();
    // After an unreadable count the revive counter must end as "0", neither as the x from the file
    // nor as the earlier 2.
    stats.normaliseReviveCounter();
    QCOMPARE(stats.value("revive_counter"), QStringLiteral("0"));
}

void TstStatistics::nothingReadWithoutBothFiles()
{
    QTemporaryDir dir;
    test::FakeClock clock;
    SessionStatistics stats(dir.path(), clock);
    // account_statistics.json is missing, so this file is left unread too. bot_statistics.json is
    // not required: the tests below do without it and still get their values.
    writeTextFile(dir.filePath("BOT_STATS.json"), u"[uridium:1500]");
    stats.tick();
    QCOMPARE(stats.value("uridium"), QString());
}

void TstStatistics::filesReadOnlyWhenChanged()
{
    QTemporaryDir dir;
    test::FakeClock clock;
    SessionStatistics stats(dir.path(), clock);
    QStringList logged;
    stats.log = [&logged](const QString& line) { logged << line; };
    writeTextFile(dir.filePath("account_statistics.json"), u"<RN>Pilot</RN>");
    writeTextFile(dir.filePath("BOT_STATS.json"), u"[uridium:1500]");
    stats.tick();
    QCOMPARE(stats.value("uridium"), QStringLiteral("1500"));
    // Rewritten by the engine: read again.
    writeTextFile(dir.filePath("BOT_STATS.json"), u"[uridium:1600]");
    stats.tick();
    QCOMPARE(stats.value("uridium"), QStringLiteral("1600"));

    // Larger than a statistics file can be: not read, said once, values kept.
    QFile big(dir.filePath("BOT_STATS.json"));
    QVERIFY(big.open(QIODevice::WriteOnly | QIODevice::Append));
    // Grows the file to one byte past the limit without writing that much text.
    QVERIFY(big.resize(kMaxStatisticsFileSize + 1));
    big.close();
    for (int i = 0; i < 3; ++i)
        stats.tick();
    QCOMPARE(stats.value("uridium"), QStringLiteral("1600"));
    // Three ticks met the oversized file but gave one line, so a file that stays too large does
    // not flood the log.
    QCOMPARE(logged.size(), 1);
    QVERIFY(logged.first().contains(u"BOT_STATS.json"));
    // Once the file is small again it is read at the next tick; the refusal does not last.
    writeTextFile(dir.filePath("BOT_STATS.json"), u"[uridium:1700]");
    stats.tick();
    QCOMPARE(stats.value("uridium"), QStringLiteral("1700"));
}

void TstStatistics::sessionStartsFromNothingAtPlay()
{
    QTemporaryDir dir;
    test::FakeClock clock;
    SessionStatistics stats(dir.path(), clock);
    // Writes both files each time, since nothing is read unless both are there.
    const auto write = [&dir](int uridium) {
        writeTextFile(dir.filePath("account_statistics.json"), u"<RN>Pilot</RN>");
        writeTextFile(dir.filePath("BOT_STATS.json"),
                      QStringLiteral("[uridium:%1]\r\n[revive_counter:1]").arg(uridium));
    };
    // The last engine's files: the new session must not count them as earned.
    write(900);
    stats.startSession();
    // This reference is used again after the second startSession, so the statistics must reset the
    // same samples object and not replace it.
    const SessionSamples& samples = stats.samples();
    for (int i = 0; i < 3; ++i) {
        clock.advance(1000);
        stats.tick();
    }
    // Three ticks passed, but the files have not changed since before the Play, so their 900 is
    // not taken as a sample.
    QCOMPARE(samples.samples().size(), 1); // the zero at the Play
    QCOMPARE(samples.total("uridium"), 0.0);
    // The new engine counts from nothing.
    write(40);
    clock.advance(1000);
    stats.tick();
    write(100);
    clock.advance(1000);
    stats.tick();
    QCOMPARE(samples.samples().size(), 3);
    // Counted from the zero at the Play, not from the first reading of 40, which would give 60.
    QCOMPARE(samples.total("uridium"), 100.0);
    QCOMPARE(samples.total("revive_counter"), 1.0);
    // Three idle ticks and two with new files, one second each. The time runs from the Play, not
    // from the first new file.
    QCOMPARE(samples.samples().last().seconds, qint64(5));

    // The next Play starts again; the engine after it counts from nothing again.
    stats.startSession();
    write(30);
    clock.advance(1000);
    stats.tick();
    // The zero of the new Play and the reading of 30. That 30 is below the earlier 100, yet it is
    // taken at once because the new session has dropped the old counters.
    QCOMPARE(samples.samples().size(), 2);
    QCOMPARE(samples.total("uridium"), 30.0);
}

QTEST_GUILESS_MAIN(TstStatistics)
#include "tst_statistics.moc"

#include "shell/botlog.h"
#include "shell/paths.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

class TstBotLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void logInfoLine();
    void archiveAtSize_data();
    void archiveAtSize();
    void missingLogEmptiesWindow();
    void shutdownArchivesShortText();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    AppPaths m_paths;
    test::FakeClock m_clock;
};

void TstBotLog::init()
{
    // Replacing the pointer deletes the previous test's folder, so each test starts without log
    // files.
    m_dir = std::make_unique<QTemporaryDir>();
    m_paths = AppPaths::forApplicationFolder(m_dir->path());
    QDir().mkpath(m_paths.logsFolder);
    // A fixed date keeps the tool log's name independent of the day the test runs.
    m_paths.dailyToolLogName = dailyToolLogNameFor(QDate(2026, 3, 7));
}

void TstBotLog::logInfoLine()
{
    // Day comes before month, without leading zeros: 7 March gives "7_3".
    QCOMPARE(m_paths.dailyToolLogName, QStringLiteral("tool-log 7_3.log"));
    m_clock.time = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
    BotLog log(m_paths, m_clock);
    log.logInfo(QStringLiteral("Log started v1.24"));
    // A new bot log starts with an empty line.
    QCOMPARE(readTextFile(log.botLogPath()),
             QStringLiteral("\r\n14:05:09:59 [info] Log started v1.24\r\n"));
}

void TstBotLog::archiveAtSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("archived");
    QTest::newRow("1999 shown only") << 1999 << false;
    QTest::newRow("2000 archived") << 2000 << true;
}

void TstBotLog::archiveAtSize()
{
    QFETCH(int, size);
    QFETCH(bool, archived);
    BotLog log(m_paths, m_clock);
    QStringList shown;
    connect(&log, &BotLog::textChanged, this, [&](const QString& t) { shown << t; });
    const QString text(size, u'x');
    QVERIFY(writeFileBytes(log.botLogPath(), text.toLatin1()));
    log.refresh();
    QCOMPARE(log.text(), text); // the window shows it either way
    QVERIFY(!QFile::exists(log.snapshotPath()));
    if (archived) {
        QCOMPARE(readTextFile(log.toolLogPath()),
                 QStringLiteral("\r\n") + text + QStringLiteral("\r\n"));
        QCOMPARE(readTextFile(log.botLogPath()), QStringLiteral("\r\n"));
    } else {
        QVERIFY(!QFile::exists(log.toolLogPath()));
        QCOMPARE(readTextFile(log.botLogPath()), text);
    }
}

void TstBotLog::missingLogEmptiesWindow()
{
    BotLog log(m_paths, m_clock);
    writeTextFile(log.botLogPath(), u"line");
    log.refresh();
    QCOMPARE(log.text(), QStringLiteral("line\r\n"));
    // Play's line break lasts only until the next refresh, even with no new line.
    log.appendLineBreak();
    QCOMPARE(log.text(), QStringLiteral("line\r\n\r\n"));
    log.refresh();
    QCOMPARE(log.text(), QStringLiteral("line\r\n"));
    // A line the engine adds shows at the next refresh.
    appendTextLine(log.botLogPath(), u"more");
    log.refresh();
    QCOMPARE(log.text(), QStringLiteral("line\r\nmore\r\n"));
    // Once the file is gone, a refresh must clear the text instead of keeping what was last read.
    QFile::remove(log.botLogPath());
    log.refresh();
    QCOMPARE(log.text(), QString());
}

void TstBotLog::shutdownArchivesShortText()
{
    {
        // The inner scope destroys the first BotLog before the second is made, like two runs of
        // the program one after the other.
        BotLog log(m_paths, m_clock);
        writeTextFile(log.botLogPath(), u"run one");
        log.refresh();
        log.archiveAtShutdown();
        QVERIFY(!QFile::exists(log.botLogPath()));
    }
    BotLog second(m_paths, m_clock);
    writeTextFile(second.botLogPath(), u"run two");
    second.refresh();
    // The tool log opens with one line break when it is new; each archive then adds its text and
    // one more break. "run one" and "run two" are therefore parted by a single empty line.
    second.archiveAtShutdown();
    // Two runs on one day share the day's tool log.
    QCOMPARE(readTextFile(second.toolLogPath()),
             QStringLiteral("\r\nrun one\r\n\r\nrun two\r\n\r\n"));
}

QTEST_GUILESS_MAIN(TstBotLog)
#include "tst_botlog.moc"

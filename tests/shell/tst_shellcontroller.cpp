#include "l10n/messagetexts.h"
#include "link/frames.h"
#include "shell/shellcontroller.h"
#include "shell/startup.h"
#include "support/fakes.h"
#include "text/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

class TstShellController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() by its name before every test function and every data row, so it must
    // stay a private slot with this name.
    void init();
    void errorFile_data();
    void errorFile();
    void groupFileAndCaption();
    void filesWatched();
    void closeAsksOnlyWithBrowser_data();
    void closeAsksOnlyWithBrowser();
    void closeInstanceOrder();
    void prepareDataFolder();
    void startupRefusesWithoutDataFolder();
    void startupCleansAndDrawsPorts();
    void portsRedrawn();
    void missingComponents();

private:
    // Assigning a new folder in init() destroys the previous QTemporaryDir, which removes that
    // folder from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Derived from m_dir, so it has to be rebuilt whenever that folder is replaced.
    AppPaths m_paths;
    test::FakeClock m_clock;
    test::FakePrompter m_prompter;
    MessageTexts m_texts;
};

// The clock is not reset here: time advanced in one test carries into the next. The tests move it
// by seconds, which matters to startupCleansAndDrawsPorts(), where a fixed date is expected in the
// log name.
void TstShellController::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_paths = AppPaths::forApplicationFolder(m_dir->path());
    QDir().mkpath(m_paths.logsFolder);
    QDir().mkpath(m_paths.data(u"Templates"));
    QDir().mkpath(m_paths.data(u"Group"));
    // Worked out from the same fake clock the controllers get, so the name and their idea of today
    // agree.
    m_paths.dailyToolLogName = dailyToolLogNameFor(m_clock.now().date());
    m_prompter.shown.clear();
    m_prompter.answers.clear();
}

void TstShellController::errorFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("shown");
    QTest::newRow("exact") << QByteArray("ClientVersion") << true;
    // The whole content has to match: the same word followed by CR LF no longer counts as the
    // known error.
    QTest::newRow("with line break") << QByteArray("ClientVersion\r\n") << false;
    QTest::newRow("other") << QByteArray("Whatever") << false;
}

void TstShellController::errorFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, shown);
    ShellController shell(m_paths, m_clock, m_prompter, m_texts);
    const QString file = m_paths.data(u"SettingsError.log");
    writeFileBytes(file, content);
    shell.checkErrorFile();
    // The file is gone after the check whether or not its content was recognised, so one report
    // cannot be shown twice.
    QVERIFY(!QFile::exists(file));
    // A failing QCOMPARE returns from the test, so shown[0] below is read only once an entry is
    // known to exist.
    QCOMPARE(m_prompter.shown.size(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(m_prompter.shown[0].kind, QStringLiteral("error"));
        QCOMPARE(m_prompter.shown[0].text,
                 QStringLiteral("The publisher updated their game client , wait for a new update"));
    }
}

void TstShellController::filesWatched()
{
    ShellController shell(m_paths, m_clock, m_prompter, m_texts);
    Scheduler& s = shell.scheduler();
    const QString log = shell.botLog().botLogPath();
    // Written before the watch starts, so the first pass has text to pick up although nothing
    // changes afterwards.
    writeTextFile(log, u"first\r\n");
    shell.watchFiles();
    QVERIFY(s.waitsForData(Scheduler::LogRefresh) && s.waitsForData(Scheduler::ErrorFileCheck));
    // Between changes the file jobs wait seconds, not 100 or 500 ms.
    s.reset();
    // 600 ms is past both 100 and 500 ms, so jobs still on those timers would be due by now. The
    // next job is due because of the status pass, which is why the two file jobs are checked
    // separately.
    m_clock.advance(600);
    QVERIFY(s.msUntilNextJob() == 0); // the status pass, at its own rate
    QVERIFY(!s.dataPending(Scheduler::LogRefresh) && !s.dataPending(Scheduler::ErrorFileCheck));
    // Two ticks, 1 ms and then a full second later: a job not yet due at the first gets its turn
    // at the second.
    const auto runJobs = [&] {
        m_clock.advance(1);
        s.tick();
        m_clock.advance(1000);
        s.tick();
    };
    runJobs();
    QVERIFY(shell.botLog().text().contains(u"first"));
    // Written to, replaced, written to again: each change is seen.
    appendTextLine(log, u"second");
    // The notice comes from the system through the Qt event loop, which QTRY_VERIFY keeps running
    // while it waits. The jobs themselves still wait for the fake clock.
    QTRY_VERIFY(s.dataPending(Scheduler::LogRefresh));
    runJobs();
    QVERIFY(shell.botLog().text().contains(u"second"));
    writeTextFile(log, u"third\r\n");
    QTRY_VERIFY(s.dataPending(Scheduler::LogRefresh));
    // Running the jobs uses up the pending mark. Without this the next wait would succeed on the
    // old change and prove nothing about the append.
    runJobs();
    appendTextLine(log, u"fourth");
    QTRY_VERIFY(s.dataPending(Scheduler::LogRefresh));
    runJobs();
    QVERIFY(shell.botLog().text().contains(u"fourth"));
    // Deleted and made again: both are seen.
    QFile::remove(log);
    QTRY_VERIFY(s.dataPending(Scheduler::LogRefresh));
    runJobs();
    QVERIFY(!shell.botLog().text().contains(u"fourth"));
    appendTextLine(log, u"fifth");
    QTRY_VERIFY(s.dataPending(Scheduler::LogRefresh));
    runJobs();
    QVERIFY(shell.botLog().text().contains(u"fifth"));
    // The copy a refresh makes beside the log wakes it once more at most.
    QTest::qWait(100);
    // Uses up the one extra wake-up, if it came. The second wait then gives a further one time to
    // arrive, which would mean that refreshing keeps waking itself.
    runJobs();
    QTest::qWait(100);
    QVERIFY(!s.dataPending(Scheduler::LogRefresh));
    // The engine's error file appears.
    writeTextFile(m_paths.data(u"SettingsError.log"), u"ClientVersion");
    QTRY_VERIFY(s.dataPending(Scheduler::ErrorFileCheck));
}

void TstShellController::groupFileAndCaption()
{
    ShellController shell(m_paths, m_clock, m_prompter, m_texts);
    int reloads = 0;
    shell.setHooks({.reloadSavedPlayers = [&] { ++reloads; }});
    QStringList captions;
    connect(&shell, &ShellController::captionChanged, this,
            [&](const QString& c) { captions << c; });
    shell.secondJob();
    QCOMPARE(reloads, 0);
    writeTextFile(m_paths.data(u"Group/update_list.dat"), u"");
    shell.secondJob();
    QCOMPARE(reloads, 1);
    QVERIFY(!QFile::exists(m_paths.data(u"Group/update_list.dat")));
    QCOMPARE(captions.last(), QStringLiteral("Velto-Tool | v 1.24"));

    // Driven by the scheduler, the caption is set within one second.
    captions.clear();
    shell.resetBotGraphicsSettings();
    for (int i = 0; i < 100 && captions.isEmpty(); ++i) {
        m_clock.advance(10);
        shell.scheduler().tick();
    }
    QCOMPARE(captions.size(), 1);
}

void TstShellController::closeAsksOnlyWithBrowser_data()
{
    QTest::addColumn<bool>("browser");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("asked");
    // No is queued here but must not be used: without a browser the close goes ahead unasked.
    QTest::newRow("no browser") << false << int(MsgAnswer::No) << true << 0;
    QTest::newRow("browser, yes") << true << int(MsgAnswer::Yes) << true << 1;
    QTest::newRow("browser, no") << true << int(MsgAnswer::No) << false << 1;
}

void TstShellController::closeAsksOnlyWithBrowser()
{
    QFETCH(bool, browser);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, asked);
    ShellController shell(m_paths, m_clock, m_prompter, m_texts);
    shell.setHooks({.browserRunning = [&] { return browser; }});
    m_prompter.answers.enqueue(MsgAnswer(answer));
    QCOMPARE(shell.confirmClose(), closes);
    QCOMPARE(m_prompter.shown.size(), asked);
    if (asked) {
        QCOMPARE(m_prompter.shown[0].text, QStringLiteral("Do you want to close the bot?"));
        QCOMPARE(m_prompter.shown[0].icon, MsgIcon::Question);
        QCOMPARE(m_prompter.shown[0].buttons, MsgButtons::YesNo);
    }
}

void TstShellController::closeInstanceOrder()
{
    ShellController shell(m_paths, m_clock, m_prompter, m_texts);
    QStringList order;
    shell.setHooks({.pauseBot = [&] { order << "pause"; },
                    .stopBrowser = [&] { order << "browser"; },
                    .saveLanguage = [&] { order << "language"; },
                    .saveViewSwitches = [&] { order << "view"; }});
    writeTextFile(shell.botLog().botLogPath(), u"short");
    // Reads the file into the bot log before closing, so that there is text to carry over.
    shell.botLog().refresh();
    shell.closeInstance();
    QCOMPARE(order, (QStringList{"pause", "browser", "language", "view"}));
    QVERIFY(!QFile::exists(shell.botLog().botLogPath()));
    // The bot log's text has moved to the tool log by the time its own file is gone.
    QVERIFY(readTextFile(shell.botLog().toolLogPath()).contains(QStringLiteral("short")));
}

void TstShellController::prepareDataFolder()
{
    ShellController shell(m_paths, m_clock, m_prompter, m_texts);
    for (auto name : {u"Templates/client_selection.dat", u"Templates/language_hash.bin",
                      u"Templates/base.dat", u"Templates/quests_data.ini"})
        writeTextFile(m_paths.data(name), u"x");
    QDir(m_paths.logsFolder).removeRecursively();
    shell.prepareDataFolder();
    QVERIFY(QDir(m_paths.logsFolder).exists());
    QCOMPARE(QDir(m_paths.data(u"Templates")).entryList(QDir::Files),
             QStringList{"quests_data.ini"});
    shell.resetBotGraphicsSettings();
    QVERIFY(shell.state().supportedMaps.startsWith(QStringLiteral("1-1,1-2,")));
    // Pins an order that is not numeric: 4-5 comes before 4-4.
    QVERIFY(shell.state().supportedMaps.contains(QStringLiteral("4-3,4-5,4-4,1-BL")));
    QVERIFY(shell.state().supportedMaps.endsWith(QStringLiteral("5-4,ESCORT")));
}

void TstShellController::startupRefusesWithoutDataFolder()
{
    // A separate folder, because init() has already made the data folder inside m_dir.
    QTemporaryDir empty;
    test::FakePlatform platform;
    const StartupResult r = loadProgramSettings(empty.path(), platform, m_prompter, m_clock, {});
    QVERIFY(!r.ok);
    QCOMPARE(m_prompter.texts(), QStringList{"Error: Can't find 'Data' folder"});
    QCOMPARE(m_prompter.shown[0].icon, MsgIcon::Critical);
    QCOMPARE(m_prompter.shown[0].title, QString());
}

void TstShellController::startupCleansAndDrawsPorts()
{
    QDir(m_paths.profilesFolder).removeRecursively();
    for (auto name : {u"account_statistics.json", u"login_cookie.json", u"LoginData.json",
                      u"browser_pid.json", u"Rorodivar.ini"})
        writeTextFile(m_paths.data(name), u"x");
    test::FakePlatform platform;
    // Keeps the fake platform's special folders inside the temporary folder. The closing slash is
    // needed because names are appended to the result directly.
    platform.folderRoot = m_dir->path() + QStringLiteral("/home/");
    const StartupResult r = loadProgramSettings(m_dir->path(), platform, m_prompter, m_clock, {});
    QVERIFY(r.ok);
    QVERIFY(m_prompter.shown.isEmpty());
    QVERIFY(QDir(r.paths.profilesFolder).exists());
    // The four JSON files are cleared at start-up, while the .ini file is kept.
    QCOMPARE(QDir(r.paths.dataFolder).entryList(QDir::Files), QStringList{"Rorodivar.ini"});
    QCOMPARE(r.paths.dailyToolLogName, QStringLiteral("tool-log 7_3.log"));
    QVERIFY(r.paths.documentsFolder.endsWith(u'/'));
    for (const QString& port : {r.ports.client, r.ports.server, r.ports.local}) {
        QCOMPARE(port.size(), 4);
        // toUInt() gives 0 for text that is not a number, so this also proves that the four
        // characters are digits.
        QVERIFY(port.toUInt() > 0);
    }
    QVERIFY(r.ports.client != r.ports.server && r.ports.server != r.ports.local &&
            r.ports.client != r.ports.local);
}

void TstShellController::portsRedrawn()
{
    // Every port below 5000 is "in use": draws keep four digits and avoid them.
    for (int i = 0; i < 50; ++i) {
        const QString port =
            drawPort({QStringLiteral("6000")}, [](quint16 p) { return p >= 5000; });
        QCOMPARE(port.size(), 4);
        QVERIFY(port.toUInt() >= 5000 && port.toUInt() != 6000);
    }
}

void TstShellController::missingComponents()
{
    test::FakePlatform platform;
    platform.folderRoot = m_dir->path() + QStringLiteral("/home/");
    QVERIFY(velto::missingComponents(platform).isEmpty());
    platform.components = {QStringLiteral("Zarnik/Macromed/Flash/Flash.ocx"),
                           QStringLiteral("Zarnik/Macromed/Flash/mswinsck.ocx")};
    const QString root = platform.specialFolder(SpecialFolder::RoamingAppData);
    QDir().mkpath(root + QStringLiteral("Zarnik/Macromed/Flash"));
    writeTextFile(root + QStringLiteral("Zarnik/Macromed/Flash/Flash.ocx"), u"");
    QCOMPARE(velto::missingComponents(platform), QStringList{"Zarnik/Macromed/Flash/mswinsck.ocx"});
}

QTEST_GUILESS_MAIN(TstShellController)
#include "tst_shellcontroller.moc"

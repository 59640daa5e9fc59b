// The tool left alone: a killed engine is played again and the phone is told,
// restarting gives up at its limit, --play plays, the desktop's autostart entry,
// a second start handed to the first, and no browser or zombie piling up.
#include "e2etool.h"
#include "support/postserver.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace velto;
using namespace Qt::StringLiterals;

// Drives the real tool as a separate process and checks how it behaves with nobody at the desk.
// Each test makes its own demo folder, writes settings or an engine scenario there before the tool
// starts if it needs them, and waits for "ready" before sending commands. Results are read from
// outside as well as from the tool's own state: the process table, the posts a local server
// received, the session history, the logs and the desktop entry. Engine and browser process
// numbers go into the tool's children list once known, and each test ends by closing the tool.
class TstE2eUnattended : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedEngineIsPlayedAgainThenGivenUp();
    void noRestartAfterASettingsError();
    void playOptionPlays();
    void autostartEntry();
    void secondStartRaisesTheFirst();
    void playPauseCyclesLeaveOneBrowser();
};

namespace {
// Appends to the settings file that demoFolder made, so it must run after that and before the tool
// starts. The line break put in front keeps a section header on a line of its own even if the file
// ends without one.
void addSettings(const QTemporaryDir& dir, const QString& lines)
{
    const QString file = dir.filePath(u"Data/Rorodivar.ini"_s);
    QVERIFY(writeTextFile(file, readTextFile(file) + u"\r\n"_s + lines));
}

// Playing means two things here, checked in order: the run state is ACTIVE, then the client is
// connected. The time limit goes to each wait separately, so the default of 20 s can add up to 40
// s.
bool waitPlaying(Tool& tool, int ms = 20000)
{
    return tool.waitState(
               u"runState"_s, [](const QString& v) { return v == u"ACTIVE"; }, ms) &&
           tool.waitState(
               u"clientConnected"_s, [](const QString& v) { return v == u"1"; }, ms);
}

// Our processes: those whose program lies in the folder, and which of them are zombies.
QList<qint64> processesOf(const QString& program, bool zombies = false)
{
    // With zombies set, the program is ignored and zombies of the whole system are returned,
    // because a zombie's command line reads empty and cannot be matched. Callers must narrow that
    // list themselves, as zombieChildrenOf does by parent.
    QList<qint64> found;
    const QStringList entries = QDir(u"/proc"_s).entryList(QDir::Dirs);
    for (const QString& e : entries) {
        bool number = false;
        const qint64 pid = e.toLongLong(&number);
        if (!number)
            continue;
        // A process may end between the listing and this read; it is then passed over.
        QFile cmd(u"/proc/%1/cmdline"_s.arg(pid));
        if (!cmd.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmd.readAll();
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        stat.open(QIODevice::ReadOnly);
        const QByteArray s = stat.readAll();
        // The program name stands in brackets and may itself hold spaces or brackets, so the state
        // letter is looked for after the last one: "42 (a) b) Z 7" gives "Z". An empty read gives
        // no letter and counts as no zombie.
        const bool zombie = s.mid(s.lastIndexOf(')') + 2, 1) == "Z";
        // The command line separates its arguments with null bytes. Including that byte in the
        // comparison demands the exact program path, so a longer name that merely begins the same
        // does not match.
        if (zombies ? zombie : (!zombie && line.startsWith(program.toLocal8Bit() + '\0')))
            found << pid;
    }
    return found;
}

QList<qint64> zombieChildrenOf(qint64 parent)
{
    QList<qint64> found;
    for (qint64 pid : processesOf(QString(), true)) {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        stat.open(QIODevice::ReadOnly);
        const QByteArray s = stat.readAll();
        // After the last bracket the fields are state, then parent: "42 (x) Z 7 1" splits into
        // "Z", "7", "1", so f[1] is the parent, 7.
        const QList<QByteArray> f = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (f.size() > 1 && f[1].toLongLong() == parent)
            found << pid;
    }
    return found;
}

// Returns whole request bodies, one entry a request, so callers search within them instead of
// comparing. Filtering the list and taking its size counts requests, not occurrences.
QStringList postedTitles(const test::PostServer& server)
{
    QStringList titles;
    for (const test::PostServer::Request& r : server.requests())
        titles << QString::fromUtf8(r.body);
    return titles;
}
} // namespace

void TstE2eUnattended::killedEngineIsPlayedAgainThenGivenUp()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    test::PostServer phone;
    // The delay of 8 s leaves time to see the countdown and read its label. With a limit of 1 in
    // 60 minutes, the first kill spends the only restart, and the second, still inside that
    // window, must give up.
    addSettings(
        dir,
        u"[Unattended]\r\nRestartWhenStopped=1\r\nRestartDelaySeconds=8\r\nRestartLimit=1\r\n"
        u"RestartWindowMinutes=60\r\nWebhookUrl=%1/hook/SECRET-TOKEN\r\nWebhookFormat=json-content"_s
            .arg(phone.base()));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 20000).isEmpty());
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(waitPlaying(tool));
    // A session long enough to be written to the history: samples of its own.
    const auto sampled = [](const QString& v) { return v.toInt() >= 3; };
    QVERIFY(tool.waitState(u"samples"_s, sampled, 30000));
    const qint64 first = tool.state(u"enginePid"_s).toLongLong();
    QVERIFY(first > 0);
    tool.children << first;
    ::kill(pid_t(first), SIGKILL);
    // Stopped, told, counted down, played again.
    QVERIFY(tool.waitState(u"restartIn"_s, [](const QString& v) { return v.toInt() > 0; }));
    QVERIFY(ask(tool, "query LabelRestart").contains(u"Restarting in"_s));
    // A number above zero is not enough: the killed engine's own number would pass too, so the new
    // one must also differ from it.
    QVERIFY(tool.waitState(u"enginePid"_s, [first](const QString& v) {
        return v.toLongLong() > 0 && v.toLongLong() != first;
    }));
    QVERIFY(waitPlaying(tool));
    QTRY_VERIFY_WITH_TIMEOUT(postedTitles(phone).join(u'|').contains(u"The bot restarts"_s), 15000);
    // Long enough for the engine's figures of this session to be sampled.
    QVERIFY(tool.waitState(u"samples"_s, sampled, 30000));
    QVERIFY(postedTitles(phone).join(u'|').contains(u"The bot stopped"_s));
    // The limit of one restart is spent: the next stop gives up.
    const qint64 second = tool.state(u"enginePid"_s).toLongLong();
    tool.children << second;
    ::kill(pid_t(second), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(postedTitles(phone).join(u'|').contains(u"gave up"_s), 15000);
    // The phone misses no stop, however close they come.
    QCOMPARE(postedTitles(phone).filter(u"The bot stopped"_s).size(), 2);
    QCOMPARE(tool.state(u"runState"_s), u"PAUSED"_s);
    QCOMPARE(tool.state(u"restartIn"_s), u"-1"_s);
    QTest::qWait(6000);
    QCOMPARE(tool.state(u"runState"_s), u"PAUSED"_s);
    // Zombies are left out of this list, so it asks whether an engine still runs, not whether the
    // last one has been reaped.
    QVERIFY(processesOf(dir.filePath(u"Data/Do5DedizoVera"_s)).isEmpty());
    // The history says how each session ended; the log never holds the address's secret.
    const QString sessions = readTextFile(dir.filePath(u"Data/Logs/sessions.csv"_s));
    // The comma before and the line end after pin the reason to the row's last column; the same
    // word elsewhere in a row does not pass.
    QVERIFY2(sessions.contains(u",restart\r\n"_s) && sessions.contains(u",gave-up\r\n"_s),
             qPrintable(sessions));
    QVERIFY(closeTool(tool));
    QString logs;
    for (const QString& f : QDir(dir.filePath(u"Data/Logs"_s)).entryList(QDir::Files))
        logs += readTextFile(dir.filePath(u"Data/Logs/"_s + f));
    // Finding this line first proves that the logs were read and cover the webhook, so the absence
    // checked next means something.
    QVERIFY(logs.contains(u"Webhook to 127.0.0.1: sent"_s));
    QVERIFY(!logs.contains(u"SECRET"_s));
}

void TstE2eUnattended::noRestartAfterASettingsError()
{
    // The engine reports that the game client changed: a restart cannot help.
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    addSettings(dir, u"[Unattended]\r\nRestartWhenStopped=1\r\nRestartDelaySeconds=5\r\n"_s);
    QVERIFY(writeTextFile(dir.filePath(u"Data/engine_scenario.txt"_s), u"settingsError"));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 20000).isEmpty());
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(waitPlaying(tool));
    // Its dialog comes up and is closed.
    QVERIFY(tool.waitState(u"statusSeen"_s, [](const QString& v) { return v == u"1"; }));
    bool closed = false;
    // The status may be seen before the dialog can be clicked, so a refused click is tried again,
    // up to 50 times with 100 ms between. The first accepted click ends the loop.
    for (int i = 0; i < 50 && !closed; ++i) {
        closed = say(tool, "click cmdClose");
        if (!closed)
            QTest::qWait(100);
    }
    QVERIFY(closed);
    const qint64 engine = tool.state(u"enginePid"_s).toLongLong();
    tool.children << engine;
    ::kill(pid_t(engine), SIGKILL);
    QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"PAUSED"; }));
    QVERIFY(ask(tool, "query LabelRestart").contains(u"No restart"_s));
    // Longer than the 5 s restart delay set above, so a restart wrongly scheduled would have come
    // due by now.
    QTest::qWait(7000);
    QCOMPARE(tool.state(u"runState"_s), u"PAUSED"_s);
    QCOMPARE(tool.state(u"restartIn"_s), u"-1"_s);
    QVERIFY(closeTool(tool));
}

void TstE2eUnattended::playOptionPlays()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    // No button is clicked in this test: playing can only come from the option.
    Tool tool(dir.path(), u"http://127.0.0.1:9"_s, u"http://127.0.0.1:9"_s, 0, {u"--play"_s});
    QVERIFY(!tool.waitLine(u"ready"_s, 20000).isEmpty());
    QVERIFY(waitPlaying(tool));
    tool.children << tool.state(u"enginePid"_s).toLongLong();
    QVERIFY(closeTool(tool));
}

void TstE2eUnattended::autostartEntry()
{
    QTemporaryDir dir, config;
    QVERIFY(demoFolder(dir));
    // Moves the desktop's configuration folder to a temporary one, so the test neither reads nor
    // changes the autostart entries of whoever runs it.
    toolEnvironment() = [&config](QProcessEnvironment& env) {
        env.insert(u"XDG_CONFIG_HOME"_s, config.path());
    };
    Tool tool(dir.path());
    // The hook holds a reference to a local folder object. It is cleared before the first check
    // that could return early, or a later tool start would call it after that object is gone.
    toolEnvironment() = nullptr;
    QVERIFY(!tool.waitLine(u"ready"_s, 20000).isEmpty());
    QVERIFY(say(tool, "click cmd_statistics"));
    QVERIFY(say(tool, "choose TabsStatistics Unattended"));
    const QString entry = config.filePath(u"autostart/velto-tool.desktop"_s);
    QVERIFY(say(tool, "click chkStartWithDesktop"));
    QTRY_VERIFY(QFile::exists(entry));
    QVERIFY(say(tool, "click chkAutostartPlay"));
    // The file already exists from the click before, so its content is polled until the rewritten
    // entry appears; only then is the text read for the checks below.
    QTRY_VERIFY(readTextFile(entry).contains(u"--play"_s));
    const QString text = readTextFile(entry);
    QVERIFY2(text.contains(u"Exec="_s + dir.filePath(u"velto-tool"_s)) &&
                 text.contains(u"--tray"_s),
             qPrintable(text));
    const QString validate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    // The validator is optional: where it is not installed, this check is skipped and the test
    // still goes on.
    if (!validate.isEmpty()) {
        QProcess check;
        check.start(validate, {entry});
        QVERIFY(check.waitForFinished(10000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    }
    QVERIFY(say(tool, "click chkStartWithDesktop"));
    QTRY_VERIFY(!QFile::exists(entry));
    QVERIFY(closeTool(tool));
}

void TstE2eUnattended::secondStartRaisesTheFirst()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool first(dir.path());
    QVERIFY(!first.waitLine(u"ready"_s, 20000).isEmpty());
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    second.setProcessEnvironment(env);
    // Started as a plain process on the same folder while the first runs. It must end by itself
    // with code 0; the first gets no click, so its playing must come from this start's option.
    second.start(dir.filePath(u"velto-tool"_s), {u"--play"_s});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The first shows itself and plays.
    QVERIFY(waitPlaying(first));
    first.children << first.state(u"enginePid"_s).toLongLong();
    QVERIFY(closeTool(first));
    // The line may stand in the current log or in a tool-log file, so both are joined before the
    // search.
    const QString logs = readTextFile(dir.filePath(u"Data/Logs/Log.tmp"_s)) + [&dir] {
        QString all;
        for (const QString& f : QDir(dir.filePath(u"Data/Logs"_s)).entryList({u"tool-log*"_s}))
            all += readTextFile(dir.filePath(u"Data/Logs/"_s + f));
        return all;
    }();
    QVERIFY(logs.contains(u"A second start asked: show play"_s));
}

void TstE2eUnattended::playPauseCyclesLeaveOneBrowser()
{
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 20000).isEmpty());
    const QString browser = dir.filePath(u"ZarnikBrowser"_s);
    for (int cycle = 0; cycle < 50; ++cycle) {
        QVERIFY(say(tool, "click btn_play"));
        QVERIFY2(waitPlaying(tool), qPrintable(u"cycle %1"_s.arg(cycle)));
        // The engine asks for the browser at every start.
        QVERIFY(
            tool.waitState(u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }));
        // The same button plays and pauses, so each half of the cycle waits for its state; a click
        // sent too early would turn the wrong way and upset the cycles after it.
        QVERIFY(say(tool, "click btn_play"));
        QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"PAUSED"; }));
    }
    const QList<qint64> browsers = processesOf(browser);
    // Noted before the count is compared, since a failed comparison leaves the test at once.
    tool.children << browsers;
    QCOMPARE(browsers.size(), 1);
    // An ended child stays a zombie until its parent collects it, which may take a moment, so this
    // polls instead of looking once.
    QTRY_VERIFY_WITH_TIMEOUT(zombieChildrenOf(tool.process().processId()).isEmpty(), 10000);
    QCOMPARE(tool.state(u"browsers"_s), u"1"_s);
    QVERIFY(closeTool(tool));
}

QTEST_MAIN(TstE2eUnattended)
#include "tst_e2e_unattended.moc"

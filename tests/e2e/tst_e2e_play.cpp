// Play and Pause end to end: the real tool, engine and browser stand-ins, real
// processes and sockets, driven through the tool's widgets.
#include "text/files.h"
#include "text/text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace velto;

namespace {

bool running(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

class Tool {
public:
    explicit Tool(const QString& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELTO_TEST_CONTROL"), QStringLiteral("1"));
        // Nothing listens there: every web request fails at once.
        env.insert(QStringLiteral("VELTO_SERVICE_ADDRESS"), QStringLiteral("http://127.0.0.1:9"));
        env.insert(QStringLiteral("VELTO_CLIENT_HOST"), QStringLiteral("http://127.0.0.1:9"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(folder);
        m_process.setProgram(folder + QStringLiteral("/velto-tool"));
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
    }
    ~Tool()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    QProcess& process() { return m_process; }

    void send(const QByteArray& line) { m_process.write(line + '\n'); }
    // The next output line that starts with prefix, within the time limit.
    QString waitLine(const QString& prefix, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            m_process.waitForReadyRead(100);
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
                break;
        }
        return {};
    }
    QString state(const QString& key)
    {
        send("state");
        const QString line = waitLine(QStringLiteral("state "));
        const QString marker = u' ' + key + u'=';
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            return {};
        const qsizetype start = at + marker.size();
        // Values run to the next " key=" (sent texts contain no '=' before their end).
        qsizetype end = line.indexOf(QRegularExpression(QStringLiteral(" [A-Za-z]+=")), start);
        return line.mid(start, end < 0 ? -1 : end - start);
    }
    bool waitState(const QString& key, const std::function<bool(const QString&)>& ok, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (ok(state(key)))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private:
    QProcess m_process;
};

} // namespace

class TstE2ePlay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void playPauseShutdown();

private:
    void copy(const QString& from, const QString& to);
    QTemporaryDir m_dir;
};

void TstE2ePlay::copy(const QString& from, const QString& to)
{
    QVERIFY2(QFile::copy(QStringLiteral(VELTO_DEMO_DIR) + u'/' + from, m_dir.filePath(to)),
             qPrintable(from));
}

void TstE2ePlay::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("Data/Profiles"));
    copy(QStringLiteral("velto-tool"), QStringLiteral("velto-tool"));
    copy(QStringLiteral("ZarnikBrowser"), QStringLiteral("ZarnikBrowser"));
    copy(QStringLiteral("Data/Do5DedizoVera"), QStringLiteral("Data/Do5DedizoVera"));
    copy(QStringLiteral("Data/Du5Vizav"), QStringLiteral("Data/Du5Vizav"));
    // A working profile: a client is chosen, so loading it lets Play start the engine.
    QVERIFY(writeTextFile(m_dir.filePath(QStringLiteral("Data/Profiles/autolock.json")),
                          u"[settings]\r\nClientName=Official\r\n\r\n<NPC_SETTINGS_2>\r\n"
                          u"[npc:-=[ Lordakia ]=-] [Distance:600] \r\n</NPC_SETTINGS_2>"));
}

void TstE2ePlay::playPauseShutdown()
{
    Tool tool(m_dir.path());
    QVERIFY(!tool.waitLine(QStringLiteral("ready")).isEmpty());
    // The main window is up and its caption set within a second.
    QVERIFY(tool.waitState(QStringLiteral("caption"),
                           [](const QString& v) { return v == u"Velto-Tool_|_v_1.24"; }));
    QVERIFY(tool.waitState(QStringLiteral("profileApplied"), [](const QString& v) { return v == u"1"; }));

    // Play.
    tool.send("click btn_play");
    const QString launchFile = m_dir.filePath(QStringLiteral("Data/engine_launch.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launchFile), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!readTextFile(launchFile).isEmpty(), 5000);
    const QString launch = readTextFile(launchFile).chopped(2);
    QCOMPARE(bracketValue(launch, u"version").size(), 18);
    QVERIFY(launch.startsWith(QStringLiteral("[version:")));
    QCOMPARE(bracketValue(launch, u"fromPid"), QString::number(tool.process().processId()));
    QVERIFY(launch.contains(
        QStringLiteral("[nameSpaces:<settings>Settings</settings>\\r\\n<version>10.0.48294409"
                       "</version>\\r\\n<heroManager>_-x1g</heroManager>\\r\\n<pingManager>_-6A"
                       "</pingManager>\\r\\n<deathManager>_-n25</deathManager>]")));
    QCOMPARE(bracketValue(launch, u"userAgent"), QStringLiteral("GameClient/1.6.9"));
    const QString clientPort = bracketValue(launch, u"ClientPort");
    const QString serverPort = bracketValue(launch, u"ServerPort");
    QCOMPARE(clientPort.size(), 4);
    QCOMPARE(serverPort.size(), 4);
    QVERIFY(launch.endsWith(QStringLiteral("[ClientPort:%1][ServerPort:%2]").arg(clientPort, serverPort)));
    QCOMPARE(tool.state(QStringLiteral("runState")), QStringLiteral("ACTIVE"));
    const qint64 enginePid = tool.state(QStringLiteral("enginePid")).toLongLong();
    QVERIFY(running(enginePid));

    // The engine connects; its "initializeBrowser" starts the browser, whose pid is read
    // and whose command link connects.
    QVERIFY(tool.waitState(QStringLiteral("clientConnected"), [](const QString& v) { return v == u"1"; }));
    QVERIFY(tool.waitState(QStringLiteral("browserPid"), [](const QString& v) { return v.toLongLong() > 0; }));
    const qint64 browserPid = tool.state(QStringLiteral("browserPid")).toLongLong();
    QVERIFY(running(browserPid));
    QCOMPARE(readTextFile(m_dir.filePath(QStringLiteral("Data/browser_pid.json"))),
             QStringLiteral("<PID>%1</PID>\r\n").arg(browserPid));
    QVERIFY(tool.waitState(QStringLiteral("browserConnected"), [](const QString& v) { return v == u"1"; }));
    const QString record = m_dir.filePath(QStringLiteral("Data/browser_commands.log"));
    QVERIFY(readTextFile(record).contains(QStringLiteral("[LocalPort:")));

    // The engine command link is up once the engine listens.
    QVERIFY(tool.waitState(QStringLiteral("engineConnected"), [](const QString& v) { return v == u"1"; }));

    // Pause: the engine is told and ended; the browser stays.
    tool.send("click btn_play");
    QVERIFY(tool.waitState(QStringLiteral("runState"), [](const QString& v) { return v == u"PAUSED"; }));
    QCOMPARE(tool.state(QStringLiteral("engineSent")), QStringLiteral("[command:PAUSEBOT][parameters:false]"));
    QTRY_VERIFY_WITH_TIMEOUT(!running(enginePid), 5000);
    QVERIFY(running(browserPid));

    // Shutdown asks because the browser runs; Yes ends the browser and the tool.
    tool.send("close");
    QVERIFY(!tool.waitLine(QStringLiteral("ok close")).isEmpty());
    QTest::qWait(300);
    tool.send("accept");
    QVERIFY(tool.waitLine(QStringLiteral("ok box")).contains(QStringLiteral("Do you want to close the bot?")));
    QVERIFY(tool.process().waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!running(browserPid), 5000);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("Data/browser_pid.json"))));
}

QTEST_GUILESS_MAIN(TstE2ePlay)
#include "tst_e2e_play.moc"

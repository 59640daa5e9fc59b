#pragma once
// The whole-program harness: the real tool in a folder of its own, driven
// line by line through its test control on standard input.
#include "text/files.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace velto;
using namespace Qt::StringLiterals;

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

// Changes to the tool's environment for the Tools made while it is set (a
// desktop of the test's own).
inline std::function<void(QProcessEnvironment&)>& toolEnvironment()
{
    static std::function<void(QProcessEnvironment&)> change;
    return change;
}

class Tool {
public:
    // Nothing listens at port 9: every web request fails at once.
    explicit Tool(const QString& folder,
                  const QString& service = QStringLiteral("http://127.0.0.1:9"),
                  const QString& clientHost = QStringLiteral("http://127.0.0.1:9"),
                  qint64 fileSizeLimit = 0, const QStringList& arguments = {})
    {
        // A file size limit stands in for a full disk, for the tool alone.
        if (fileSizeLimit > 0)
            m_process.setChildProcessModifier([fileSizeLimit] {
                const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELTO_TEST_CONTROL"), QStringLiteral("1"));
        env.insert(QStringLiteral("VELTO_SERVICE_ADDRESS"), service);
        env.insert(QStringLiteral("VELTO_CLIENT_HOST"), clientHost);
        if (toolEnvironment())
            toolEnvironment()(env);
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(folder);
        m_process.setProgram(folder + QStringLiteral("/velto-tool"));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
    }
    ~Tool()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
        // A test that stopped half-way leaves no companion behind.
        for (qint64 pid : children)
            if (running(pid))
                ::kill(pid_t(pid), SIGKILL);
    }
    QList<qint64> children;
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
    bool waitState(const QString& key, const std::function<bool(const QString&)>& ok,
                   int ms = 15000)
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

    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

} // namespace

namespace {

// A folder as a first start finds it: the tool, the template and working
// profiles, and (when seeded) the program settings the demo ships.
inline bool freshFolder(const QTemporaryDir& dir, bool seeded)
{
    QDir(dir.path()).mkpath(u"Data/Profiles"_s);
    if (!QFile::copy(QStringLiteral(VELTO_DEMO_DIR) + u"/velto-tool"_s,
                     dir.filePath(u"velto-tool"_s)))
        return false;
    if (!QFile::copy(QStringLiteral(VELTO_DEMO_DIR) + u"/Data/Profiles/blank_Profile.json"_s,
                     dir.filePath(u"Data/Profiles/blank_Profile.json"_s)))
        return false;
    if (!QFile::copy(QStringLiteral(VELTO_DEMO_TEMPLATES) + u"/autolock.json"_s,
                     dir.filePath(u"Data/Profiles/autolock.json"_s)))
        return false;
    if (seeded)
        if (!QFile::copy(QStringLiteral(VELTO_SEED_DIR) + u"/Rorodivar.ini"_s,
                         dir.filePath(u"Data/Rorodivar.ini"_s)))
            return false;
    return true;
}

// The demo folder as built (the tool, the stand-ins, the languages and the
// quests), with the working profile and the program settings a first start finds,
// whatever a run of the demo left there.
inline bool demoFolder(const QTemporaryDir& dir)
{
    const QString from = QStringLiteral(VELTO_DEMO_DIR);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(from).relativeFilePath(file);
        const bool userData =
            !relative.startsWith(u"Data/") || relative.startsWith(u"Data/Logs/") ||
            relative.startsWith(u"Data/Profiles/") || relative.startsWith(u"Data/Zones/") ||
            relative.startsWith(u"Data/Group") || relative == u"Data/started_programs.dat" ||
            relative == u"Data/Rorodivar.ini" || relative == u"Data/lang/lang_global.setting";
        const bool program = relative == u"velto-tool" || relative == u"ZarnikBrowser";
        if (userData && !program)
            continue;
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        if (!QFile::copy(file, dir.filePath(relative))) {
            qWarning("cannot copy %s", qPrintable(relative));
            return false;
        }
    }
    QDir().mkpath(dir.filePath(u"Data/Profiles"_s));
    if (!QFile::copy(from + u"/Data/Profiles/blank_Profile.json"_s,
                     dir.filePath(u"Data/Profiles/blank_Profile.json"_s)))
        return false;
    if (!QFile::copy(QStringLiteral(VELTO_DEMO_TEMPLATES) + u"/autolock.json"_s,
                     dir.filePath(u"Data/Profiles/autolock.json"_s)))
        return false;
    if (!QFile::copy(QStringLiteral(VELTO_SEED_DIR) + u"/Rorodivar.ini"_s,
                     dir.filePath(u"Data/Rorodivar.ini"_s)))
        return false;
    return true;
}

inline bool say(Tool& tool, const QByteArray& line)
{
    tool.send(line);
    return tool.waitLine(QString(), 5000).startsWith(u"ok");
}

inline QString ask(Tool& tool, const QByteArray& line)
{
    tool.send(line);
    return tool.waitLine(QStringLiteral("ok"), 5000);
}

// True when the tool answers the line with an error: a tool that says nothing,
// or has ended, refuses nothing.
inline bool refused(Tool& tool, const QByteArray& line)
{
    tool.send(line);
    return tool.waitLine(QString(), 5000).startsWith(u"error");
}

// What the tool says of a control; the test fails where it says nothing.
inline QString queried(Tool& tool, const QByteArray& name)
{
    const QString answer = ask(tool, "query " + name);
    if (answer.isEmpty())
        qWarning("no answer to query %s", name.constData());
    return answer;
}

// Answers the box that comes up with the reply given; its text.
inline QString answerBox(Tool& tool, const QByteArray& reply)
{
    for (int i = 0; i < 50; ++i) {
        tool.send(reply);
        const QString answer = tool.waitLine(QString(), 2000);
        if (answer.startsWith(u"ok box"))
            return answer;
        QTest::qWait(100);
    }
    return {};
}

// Closes the tool as a user does: a question about unsaved changes is answered
// "discard", whether to close while the bot runs "yes". False when it does not end.
inline bool closeTool(Tool& tool)
{
    tool.send("close");
    for (int i = 0; i < 100; ++i) {
        if (tool.process().waitForFinished(100))
            return true;
        if (i % 10 == 9)
            tool.send(i % 20 == 9 ? "answer discard" : "answer yes");
    }
    return tool.process().state() == QProcess::NotRunning;
}

// True once the window (or control) is on screen.
inline bool shown(Tool& tool, const QString& window)
{
    for (int i = 0; i < 50; ++i) {
        if (ask(tool, "query " + window.toUtf8()).startsWith(u"ok visible=1"))
            return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

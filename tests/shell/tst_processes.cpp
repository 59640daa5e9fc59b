// Companion processes on the real system: a group of their own, ended with the
// tool, a launcher's child counted as its own, and what a crashed run left
// ended at the next start, never another process.
#include "platform/linuxplatform.h"
#include "text/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

// Running, and not a zombie waiting to be reaped.
bool alive(qint64 pid)
{
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    if (::kill(pid_t(pid), 0) != 0 || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = f.readAll();
    const qsizetype paren = stat.lastIndexOf(')');
    return paren > 0 && stat.size() > paren + 2 && stat[paren + 2] != 'Z';
}

// A launcher: starts a child that lives on, notes its pid, and waits.
QString launcher(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"launcher.sh"_s);
    writeFileBytes(path, "#!/bin/sh\nsleep 300 &\necho $! > child.pid\nwait\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A launcher whose child leaves the launcher's group (a session of its own), as
// some real browsers do.
QString escapingLauncher(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"escaping.sh"_s);
    writeFileBytes(path, "#!/bin/sh\nsetsid sleep 300 &\necho $! > child.pid\nwait\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A launcher that ends once it has started its child, which another parent takes.
QString endingLauncher(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"ending.sh"_s);
    writeFileBytes(path, "#!/bin/sh\nsleep 300 &\necho $! > child.pid\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

qint64 waitForChild(const QTemporaryDir& dir)
{
    for (int i = 0; i < 100; ++i) {
        const qint64 pid = readTextFile(dir.filePath(u"child.pid"_s)).trimmed().toLongLong();
        if (pid > 0)
            return pid;
        QTest::qWait(50);
    }
    return 0;
}

// Helper mode: starts the program through the platform (as a companion, or as
// one of the user's programs), says the pid, then waits to be killed.
int helper(const QString& program, bool detached)
{
    LinuxPlatform platform;
    const qint64 pid = detached ? qint64(platform.startDetached(program, {}))
                                : platform.startProgram(program, {}, false);
    std::printf("%lld\n", static_cast<long long>(pid));
    std::fflush(stdout);
    ::pause();
    return 0;
}

// Helper mode: keeps a start record, starts the launcher, adopts its child, says
// both pids, then waits to be killed.
int adoptingHelper(const QString& program, const QString& record, const QString& childFile)
{
    LinuxPlatform platform;
    platform.keepStartedRecord(record, {});
    const qint64 pid = platform.startProgram(program, {}, false);
    qint64 child = 0;
    for (int i = 0; i < 100 && child <= 0; ++i) {
        child = readTextFile(childFile).trimmed().toLongLong();
        if (child <= 0)
            ::usleep(50000);
    }
    // Adopted once it runs its own program, as a browser writing its pid file does.
    for (int i = 0;
         i < 100 && !QFileInfo(u"/proc/%1/exe"_s.arg(child)).symLinkTarget().endsWith(u"sleep");
         ++i)
        ::usleep(20000);
    platform.adoptDescendant(child, pid);
    std::printf("%lld %lld\n", static_cast<long long>(pid), static_cast<long long>(child));
    std::fflush(stdout);
    ::pause();
    return 0;
}

} // namespace

class TstProcesses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stoppingEndsTheGroup();
    void launcherThatEnds();
    void endsWithTheTool();
    void keeperStartsAgain();
    void usersProgramOutlivesTheTool();
    void leftoversOfACrashedRun();
    void adoptedChildThatLeftTheGroup();
    void failedStart();
    void recordBelievedOnlyForCompanions();
    void leftoverAskedToEndFirst_data();
    void leftoverAskedToEndFirst();
};

namespace {
QByteArray startTimeOf(qint64 pid)
{
    QFile f(u"/proc/%1/stat"_s.arg(pid));
    f.open(QIODevice::ReadOnly);
    const QByteArray line = f.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(19);
}

QByteArray recordLine(qint64 pid)
{
    return QByteArray::number(pid) + ' ' + startTimeOf(pid) + ' ' +
           QFile::encodeName(QFileInfo(u"/proc/%1/exe"_s.arg(pid)).symLinkTarget()) + '\n';
}
} // namespace

void TstProcesses::recordBelievedOnlyForCompanions()
{
    // A line true in every detail, but of a program the tool never starts.
    QTemporaryDir dir;
    const QString record = dir.filePath(u"started_programs.dat"_s);
    QProcess stranger;
    stranger.start(u"/bin/sleep"_s, {u"300"_s});
    QVERIFY(stranger.waitForStarted());
    writeFileBytes(record, recordLine(stranger.processId()));
    LinuxPlatform platform;
    platform.keepStartedRecord(
        record, {dir.filePath(u"Data/Do5DedizoVera"_s), dir.filePath(u"ZarnikBrowser"_s)});
    QVERIFY(!stranger.waitForFinished(300));
    QVERIFY(alive(stranger.processId()));
    stranger.kill();
    stranger.waitForFinished();
}

void TstProcesses::leftoverAskedToEndFirst_data()
{
    QTest::addColumn<bool>("ignoresTerm");
    QTest::newRow("ends when asked") << false;
    QTest::newRow("ignores the request") << true;
}

void TstProcesses::leftoverAskedToEndFirst()
{
    QFETCH(bool, ignoresTerm);
    QTemporaryDir dir;
    const QString record = dir.filePath(u"started_programs.dat"_s);
    const QString told = dir.filePath(u"told"_s);
    QProcess leftover;
    leftover.start(QCoreApplication::applicationFilePath(),
                   {u"--helper-term"_s, told, ignoresTerm ? u"ignore"_s : u"end"_s});
    QVERIFY(leftover.waitForReadyRead(10000));
    writeFileBytes(record, recordLine(leftover.processId()));
    LinuxPlatform platform;
    platform.keepStartedRecord(record, {QCoreApplication::applicationFilePath()});
    QVERIFY(leftover.waitForFinished(5000));
    // Told first in both cases; ended by force only when it would not end.
    QCOMPARE(readTextFile(told), u"term"_s);
    QCOMPARE(leftover.exitStatus(), ignoresTerm ? QProcess::CrashExit : QProcess::NormalExit);
}

void TstProcesses::stoppingEndsTheGroup()
{
    QTemporaryDir dir;
    LinuxPlatform platform;
    const qint64 pid = platform.startProgram(launcher(dir), {}, false);
    QVERIFY(pid > 0);
    QCOMPARE(::getpgid(pid_t(pid)), pid_t(pid)); // a group of its own
    const qint64 child = waitForChild(dir);
    QVERIFY(child > 0);
    // The launcher's child counts as one of ours; the test itself does not.
    QVERIFY(platform.descendsFrom(child, pid));
    QVERIFY(platform.descendsFrom(pid, pid));
    QVERIFY(!platform.descendsFrom(QCoreApplication::applicationPid(), pid));
    QVERIFY(platform.killProcess(pid));
    QTRY_VERIFY(!alive(pid));
    QTRY_VERIFY(!alive(child));
    QVERIFY(!platform.killProcess(pid)); // once only
}

void TstProcesses::launcherThatEnds()
{
    QTemporaryDir dir;
    LinuxPlatform platform;
    const qint64 pid = platform.startProgram(endingLauncher(dir), {}, false);
    const qint64 child = waitForChild(dir);
    QVERIFY(child > 0);
    QTRY_VERIFY(!alive(pid));
    // No longer its parent's child, still of its group: still the launcher's.
    QVERIFY(platform.descendsFrom(child, pid));
    QVERIFY(!platform.descendsFrom(QCoreApplication::applicationPid(), pid));
    QVERIFY(!platform.processRunning(pid));
    QVERIFY(platform.descendsFrom(child, pid)); // looking did not give its id away
    QVERIFY(platform.killProcess(pid));
    QTRY_VERIFY(!alive(child));
}

void TstProcesses::endsWithTheTool()
{
    QTemporaryDir dir;
    QProcess tool;
    tool.start(QCoreApplication::applicationFilePath(), {u"--helper"_s, launcher(dir)});
    QVERIFY(tool.waitForReadyRead(5000));
    const qint64 pid = tool.readLine().trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(alive(pid));
    const qint64 child = waitForChild(dir);
    QVERIFY(child > 0);
    // The tool crashes: the kernel ends what it started, and the keeper the
    // rest of its group.
    ::kill(pid_t(tool.processId()), SIGKILL);
    QVERIFY(tool.waitForFinished(5000));
    QTRY_VERIFY_WITH_TIMEOUT(!alive(pid), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!alive(child), 5000);
}

void TstProcesses::keeperStartsAgain()
{
    QTemporaryDir dir;
    qint64 pid = 0, child = 0;
    {
        GroupKeeper keeper;
        QVERIFY(keeper.start());
        const qint64 first = keeper.pid();
        ::kill(pid_t(first), SIGKILL);
        QTRY_VERIFY(!alive(first));
        LinuxPlatform platform;
        platform.useKeeper(keeper);
        pid = platform.startProgram(launcher(dir), {}, false);
        child = waitForChild(dir);
        QVERIFY(pid > 0 && child > 0);
        // The dead keeper was replaced when told of the new group.
        QVERIFY(keeper.pid() > 0 && keeper.pid() != first);
        QVERIFY(alive(keeper.pid()));
        QVERIFY(alive(child));
    }
    // The keeper's end (as at the tool's) ends the group it kept.
    QTRY_VERIFY(!alive(child));
    QTRY_VERIFY(!alive(pid));
}

void TstProcesses::usersProgramOutlivesTheTool()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"user.sh"_s);
    writeFileBytes(path, "#!/bin/sh\necho $$ > child.pid\nexec sleep 300\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess tool;
    tool.start(QCoreApplication::applicationFilePath(), {u"--helper-detached"_s, path});
    QVERIFY(tool.waitForReadyRead(5000));
    QCOMPARE(tool.readLine().trimmed(), QByteArray("1"));
    const qint64 pid = waitForChild(dir);
    QVERIFY(pid > 0);
    ::kill(pid_t(tool.processId()), SIGKILL);
    QVERIFY(tool.waitForFinished(5000));
    QTest::qWait(300);
    QVERIFY(alive(pid));
    ::kill(pid_t(pid), SIGKILL);
}

void TstProcesses::leftoversOfACrashedRun()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(u"started_programs.dat"_s);
    QProcess leftover, stranger;
    leftover.start(u"/bin/sleep"_s, {u"300"_s});
    stranger.start(u"/bin/sleep"_s, {u"300"_s});
    QVERIFY(leftover.waitForStarted() && stranger.waitForStarted());
    const auto startTime = [](qint64 pid) {
        QFile f(u"/proc/%1/stat"_s.arg(pid));
        f.open(QIODevice::ReadOnly);
        const QByteArray line = f.readAll();
        return line.mid(line.lastIndexOf(')') + 2).split(' ').value(19);
    };
    const QByteArray exe =
        QFile::encodeName(QFileInfo(u"/proc/%1/exe"_s.arg(leftover.processId())).symLinkTarget());
    // The stranger's line is off in its start time; a third names a program it is not.
    writeFileBytes(record, QByteArray::number(leftover.processId()) + ' ' +
                               startTime(leftover.processId()) + ' ' + exe + '\n' +
                               QByteArray::number(stranger.processId()) + " 1 " + exe + '\n' +
                               QByteArray::number(stranger.processId()) + ' ' +
                               startTime(stranger.processId()) + " /bin/other\n");
    LinuxPlatform platform;
    platform.keepStartedRecord(record, {QFile::decodeName(exe)});
    QVERIFY(leftover.waitForFinished(5000));
    QVERIFY(alive(stranger.processId()));
    // The record now names what this run started: nothing yet.
    QVERIFY(readTextFile(record).trimmed().isEmpty());
    stranger.kill();
    stranger.waitForFinished();
}

void TstProcesses::adoptedChildThatLeftTheGroup()
{
    QTemporaryDir dir;
    {
        // Stopping the launcher ends the adopted child; one never adopted is left
        // alone, as it may not be ours.
        LinuxPlatform platform;
        const qint64 pid = platform.startProgram(escapingLauncher(dir), {}, false);
        const qint64 child = waitForChild(dir);
        QVERIFY(child > 0);
        QTRY_VERIFY(::getpgid(pid_t(child)) != pid_t(pid)); // once it has left the group
        platform.adoptDescendant(QCoreApplication::applicationPid(), pid); // not its descendant
        platform.adoptDescendant(child, pid);
        QVERIFY(platform.killProcess(pid));
        QTRY_VERIFY(!alive(child));
    }
    // The tool crashes: the kernel ends the launcher, not the child that left its
    // group; the next start ends that child from the record.
    QFile::remove(dir.filePath(u"child.pid"_s));
    const QString record = dir.filePath(u"started_programs.dat"_s);
    QProcess tool;
    tool.start(QCoreApplication::applicationFilePath(),
               {u"--helper-adopt"_s, escapingLauncher(dir), record, dir.filePath(u"child.pid"_s)});
    QVERIFY(tool.waitForReadyRead(10000));
    const QList<QByteArray> pids = tool.readLine().trimmed().split(' ');
    QCOMPARE(pids.size(), 2);
    const qint64 launcherPid = pids[0].toLongLong(), child = pids[1].toLongLong();
    QVERIFY(launcherPid > 0 && child > 0);
    ::kill(pid_t(tool.processId()), SIGKILL);
    QVERIFY(tool.waitForFinished(5000));
    QTRY_VERIFY_WITH_TIMEOUT(!alive(launcherPid), 5000);
    QTest::qWait(200);
    QVERIFY(alive(child));
    LinuxPlatform next;
    next.keepStartedRecord(record, {QFileInfo(u"/proc/%1/exe"_s.arg(child)).symLinkTarget()});
    QTRY_VERIFY_WITH_TIMEOUT(!alive(child), 5000);
}

void TstProcesses::failedStart()
{
    LinuxPlatform platform;
    QCOMPARE(platform.startProgram(u"/no/such/program"_s, {}, false), qint64(0));
}

namespace {
const char* g_toldFile = nullptr;
bool g_endOnTerm = true;

void onTerm(int)
{
    const int fd = ::open(g_toldFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, "term", 4);
        ::close(fd);
    }
    if (g_endOnTerm)
        ::_exit(0);
}

// Helper mode: a leftover companion that notes SIGTERM, and ends on it or not.
int termHelper(const char* toldFile, bool endOnTerm)
{
    g_toldFile = toldFile;
    g_endOnTerm = endOnTerm;
    std::signal(SIGTERM, onTerm);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--helper-term") == 0)
        return termHelper(argv[2], qstrcmp(argv[3], "end") == 0);
    if (argc == 3 && qstrcmp(argv[1], "--helper") == 0)
        return helper(QString::fromLocal8Bit(argv[2]), false);
    if (argc == 5 && qstrcmp(argv[1], "--helper-adopt") == 0)
        return adoptingHelper(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                              QString::fromLocal8Bit(argv[4]));
    if (argc == 3 && qstrcmp(argv[1], "--helper-detached") == 0)
        return helper(QString::fromLocal8Bit(argv[2]), true);
    QCoreApplication app(argc, argv);
    TstProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processes.moc"

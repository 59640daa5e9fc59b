// One copy per data folder: the kernel lock on a file in the folder, and the
// local socket over which a second start hands its options to the running copy.
// Real files, sockets and processes.
#include "platform/folderlock.h"
#include "platform/instancechannel.h"
#include "text/files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velto;
using namespace Qt::StringLiterals;
using Result = FolderLock::Result;

namespace {

// The exit code of util-linux's flock asked for the lock without waiting: 7
// when another process holds it.
int flockFromOutside(const QString& file)
{
    QProcess p;
    p.start(u"flock"_s, {u"-n"_s, u"-E"_s, u"7"_s, file, u"true"_s});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

sockaddr_un addressOf(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::copy(bytes.begin(), bytes.end(), address.sun_path);
    return address;
}

// A socket bound at path, listening when asked (and then never accepting).
int boundSocket(const QString& path, bool listening)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && ::listen(fd, 4) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// handOff blocks, so it runs beside the event loop that serves it.
bool handOffBeside(const QString& path, const QStringList& words, int timeoutMs = 10000)
{
    bool delivered = false;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { delivered = InstanceChannel::handOff(path, words, timeoutMs); }));
    thread->start();
    if (!QTest::qWaitFor([&] { return thread->isFinished(); }, 60000))
        return false;
    thread->wait();
    return delivered;
}

int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The exit code of a forked child, waited for while the event loop runs.
int childExit(pid_t pid)
{
    int status = 0;
    if (!QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30000)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr uid_t kNobody = 65534;

} // namespace

class TstInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondLockIsRefused();
    void neighboursAndCopiesLockFreely();
    void companionsDoNotInheritTheLock();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void socketPath_data();
    void socketPath();
    void requests_data();
    void requests();
    void handOffDelivers();
    void silentClientIsDropped();
    void handOffToNobody_data();
    void handOffToNobody();
    void listenTakesOnlyAStaleSocket();
    void strangersAreRefused();
};

void TstInstance::secondLockIsRefused()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"velto-tool.lock"_s);
    {
        auto first = std::make_unique<FolderLock>();
        QCOMPARE(first->lock(file), Result::Held);
        QCOMPARE(modeOf(file), 0600);
        QByteArray pid;
        QCOMPARE(readFileBytes(file, kMaxSmallFileSize, pid), ReadResult::Ok);
        QCOMPARE(pid, QByteArray::number(qint64(::getpid())) + '\n');

        // A second open file, in this process or another, is refused.
        FolderLock second;
        QCOMPARE(second.lock(file), Result::HeldByOther);
        QCOMPARE(flockFromOutside(file), 7);
        // It did not take the first one's words out of the file.
        QCOMPARE(readFileBytes(file, kMaxSmallFileSize, pid), ReadResult::Ok);
        QCOMPARE(pid, QByteArray::number(qint64(::getpid())) + '\n');

        first.reset();
        QCOMPARE(second.lock(file), Result::Held);
        QCOMPARE(flockFromOutside(file), 7);
    }
    QCOMPARE(flockFromOutside(file), 0);
    QVERIFY(QFile::exists(file));
    QCOMPARE(QFileInfo(file).size(), 0);
}

// The reasons for a lock inside the folder: a neighbour under the same parent,
// and a copy made while the tool ran, each start.
void TstInstance::neighboursAndCopiesLockFreely()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"Data"_s) && QDir(dir.path()).mkpath(u"Other"_s) &&
            QDir(dir.path()).mkpath(u"Copy"_s));
    FolderLock running;
    QCOMPARE(running.lock(dir.filePath(u"Data/velto-tool.lock"_s)), Result::Held);
    FolderLock neighbour;
    QCOMPARE(neighbour.lock(dir.filePath(u"Other/velto-tool.lock"_s)), Result::Held);
    QVERIFY(QFile::copy(dir.filePath(u"Data/velto-tool.lock"_s),
                        dir.filePath(u"Copy/velto-tool.lock"_s)));
    FolderLock copy;
    QCOMPARE(copy.lock(dir.filePath(u"Copy/velto-tool.lock"_s)), Result::Held);
}

// A companion that outlives the tool does not keep the folder locked.
void TstInstance::companionsDoNotInheritTheLock()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"velto-tool.lock"_s);
    QProcess companion;
    {
        FolderLock lock;
        QCOMPARE(lock.lock(file), Result::Held);
        companion.start(u"sleep"_s, {u"300"_s});
        QVERIFY(companion.waitForStarted());
    }
    FolderLock next;
    QCOMPARE(next.lock(file), Result::Held);
    companion.kill();
    companion.waitForFinished();
}

void TstInstance::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a file") << u"link"_s;
    QTest::newRow("link to nothing") << u"dangling"_s;
    QTest::newRow("fifo") << u"fifo"_s;
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("no such folder") << u"missing"_s;
}

void TstInstance::refusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString file = dir.filePath(u"velto-tool.lock"_s);
    const QString target = dir.filePath(u"target"_s);
    if (kind == u"link") {
        QVERIFY(writeFileBytes(target, "x"));
        QVERIFY(QFile::link(target, file));
    } else if (kind == u"dangling") {
        QVERIFY(QFile::link(target, file));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(file));
    } else {
        file = dir.filePath(u"gone/velto-tool.lock"_s);
    }
    FolderLock lock;
    QCOMPARE(lock.lock(file), Result::Failed);
    // Nothing was made or written through the link.
    if (kind == u"link")
        QCOMPARE(QFileInfo(target).size(), 1);
    if (kind == u"dangling")
        QVERIFY(!QFileInfo::exists(target));
}

void TstInstance::socketPath_data()
{
    QTest::addColumn<QString>("runtime"); // what XDG_RUNTIME_DIR is
    QTest::addColumn<bool>("used");
    QTest::newRow("private") << u"private"_s << true;
    QTest::newRow("open to others") << u"open"_s << false;
    QTest::newRow("unset") << u"unset"_s << false;
    QTest::newRow("relative") << u"relative"_s << false;
}

void TstInstance::socketPath()
{
    QFETCH(QString, runtime);
    QFETCH(bool, used);
    QTemporaryDir dir;
    const QString runtimeDir = dir.filePath(u"run"_s);
    QVERIFY(QDir().mkpath(runtimeDir));
    QVERIFY(QDir().mkpath(dir.filePath(u"Data"_s)) && QDir().mkpath(dir.filePath(u"Other"_s)));
    QVERIFY(QFile::link(dir.filePath(u"Data"_s), dir.filePath(u"Linked"_s)));
    QCOMPARE(::chmod(QFile::encodeName(runtimeDir).constData(), runtime == u"open" ? 0777 : 0700),
             0);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    if (runtime == u"unset")
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR",
                runtime == u"relative" ? QByteArray("run") : QFile::encodeName(runtimeDir));

    const QString path = InstanceChannel::socketPathFor(dir.filePath(u"Data"_s));
    // The same folder by any spelling meets at one socket; another folder not.
    const QString sameFolder[] = {dir.filePath(u"Data/"_s), dir.filePath(u"Other/../Data"_s),
                                  dir.filePath(u"Linked"_s)};
    for (const QString& spelling : sameFolder)
        QCOMPARE(InstanceChannel::socketPathFor(spelling), path);
    const QString other = InstanceChannel::socketPathFor(dir.filePath(u"Other"_s));

    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(other != path);
    QCOMPARE(QFileInfo(path).path(), used ? runtimeDir : QDir::tempPath());
    QVERIFY(QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)));
}

void TstInstance::requests_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("words"); // what reaches requested, if anything
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("show") << QByteArray("show\n") << QStringList{u"show"_s} << QByteArray("ok\n");
    QTest::newRow("all three") << QByteArray("show play tray\n")
                               << QStringList{u"show"_s, u"play"_s, u"tray"_s}
                               << QByteArray("ok\n");
    QTest::newRow("unknown and twice") << QByteArray("play rm  -rf show PLAY play\r\n")
                                       << QStringList{u"play"_s, u"show"_s} << QByteArray("ok\n");
    QTest::newRow("nothing known") << QByteArray("quit\n") << QStringList() << QByteArray("ok\n");
    QTest::newRow("long, no line end") << QByteArray(300, 's') << QStringList() << QByteArray();
    QTest::newRow("long line") << QByteArray("show ").repeated(60) + '\n'
                               << QStringList() << QByteArray();
}

void TstInstance::requests()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, words);
    QFETCH(QByteArray, reply);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"channel"_s);
    InstanceChannel channel;
    QVERIFY(channel.listen(path));
    QSignalSpy spy(&channel, &InstanceChannel::requested);

    QLocalSocket client;
    QByteArray got;
    connect(&client, &QLocalSocket::readyRead, this, [&] { got += client.readAll(); });
    client.connectToServer(path);
    QVERIFY(client.waitForConnected(10000));
    client.write(line);
    // Answered or not, the running copy ends the talk.
    QTRY_VERIFY_WITH_TIMEOUT(client.state() == QLocalSocket::UnconnectedState, 20000);
    got += client.readAll();
    QCOMPARE(got, reply);
    QCOMPARE(spy.size(), words.isEmpty() ? 0 : 1);
    if (!words.isEmpty())
        QCOMPARE(spy.at(0).at(0).toStringList(), words);
}

void TstInstance::handOffDelivers()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"channel"_s);
    InstanceChannel channel;
    QVERIFY(channel.listen(path));
    // Only our user may even open the socket.
    QCOMPARE(modeOf(path) & 077, 0);
    QSignalSpy spy(&channel, &InstanceChannel::requested);
    QVERIFY(handOffBeside(path, {u"show"_s, u"--evil"_s, u"play"_s}));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{u"show"_s, u"play"_s}));
    // And the next start again.
    QVERIFY(handOffBeside(path, {u"show"_s}));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toStringList(), QStringList{u"show"_s});
}

void TstInstance::silentClientIsDropped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"channel"_s);
    InstanceChannel channel;
    QVERIFY(channel.listen(path));
    QLocalSocket silent;
    silent.connectToServer(path);
    QVERIFY(silent.waitForConnected(10000));
    QTRY_VERIFY_WITH_TIMEOUT(silent.state() == QLocalSocket::UnconnectedState, 30000);
    QVERIFY(handOffBeside(path, {u"show"_s}));
}

void TstInstance::handOffToNobody_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no socket") << u"missing"_s;
    QTest::newRow("socket left behind") << u"stale"_s;
    QTest::newRow("listener that never answers") << u"silent"_s;
}

void TstInstance::handOffToNobody()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"channel"_s);
    int fd = -1;
    if (kind != u"missing") {
        fd = boundSocket(path, kind == u"silent");
        QVERIFY(fd >= 0);
        if (kind == u"stale") {
            ::close(fd);
            fd = -1;
        }
    }
    // Nobody there: told at once, not after the time allowed. A listener that
    // says nothing: after that time.
    const int allowed = kind == u"silent" ? 300 : 600000;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!InstanceChannel::handOff(path, {u"show"_s}, allowed));
    if (kind != u"silent")
        QVERIFY(timer.elapsed() < allowed / 2);
    if (fd >= 0)
        ::close(fd);
}

void TstInstance::listenTakesOnlyAStaleSocket()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"channel"_s);
    const int stale = boundSocket(path, false);
    QVERIFY(stale >= 0);
    ::close(stale);
    InstanceChannel running;
    QVERIFY(running.listen(path));

    // A second listener leaves the live one in place.
    InstanceChannel second;
    QVERIFY(!second.listen(path));
    QSignalSpy spy(&running, &InstanceChannel::requested);
    QVERIFY(handOffBeside(path, {u"tray"_s}));
    QCOMPARE(spy.size(), 1);

    // What is no socket is not ours to remove.
    const QString file = dir.filePath(u"not-a-socket"_s);
    QVERIFY(writeFileBytes(file, "mine"));
    InstanceChannel third;
    QVERIFY(!third.listen(file));
    QCOMPARE(QFileInfo(file).size(), 4);
}

// Needs root to be another user: a stranger who reaches the socket is not
// heard, and a stranger's socket is not believed.
void TstInstance::strangersAreRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to run a child as another user");
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(u"channel"_s);
    InstanceChannel channel;
    QVERIFY(channel.listen(path));
    // Opened up, so that only the check of the peer stands in the way.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    QSignalSpy spy(&channel, &InstanceChannel::requested);
    const sockaddr_un address = addressOf(path);

    // 0: connected and was not answered; 1: answered; 2: could not connect.
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(2);
        [[maybe_unused]] const ssize_t sent = ::write(fd, "show\n", 5);
        char reply[8];
        ::_exit(::read(fd, reply, sizeof reply) > 0 ? 1 : 0);
    }
    QVERIFY(pid > 0);
    QCOMPARE(childExit(pid), 0);
    QCOMPARE(spy.size(), 0);

    // A stranger's listener that answers "ok" at once; it says when it listens.
    const QString strange = dir.filePath(u"strange"_s);
    const sockaddr_un strangeAddress = addressOf(strange);
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&strangeAddress), sizeof strangeAddress) !=
                0 ||
            ::listen(fd, 4) != 0)
            ::_exit(2);
        [[maybe_unused]] const ssize_t said = ::write(ready[1], "r", 1);
        for (;;) {
            const int peer = ::accept(fd, nullptr, nullptr);
            [[maybe_unused]] const ssize_t sent = ::write(peer, "ok\n", 3);
            ::close(peer);
        }
    }
    QVERIFY(pid > 0);
    const auto endStranger = qScopeGuard([pid] {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    });
    ::close(ready[1]);
    char byte = 0;
    const ssize_t listening = ::read(ready[0], &byte, 1);
    ::close(ready[0]);
    QCOMPARE(listening, ssize_t(1));
    QVERIFY(!InstanceChannel::handOff(strange, {u"show"_s}, 10000));
}

QTEST_GUILESS_MAIN(TstInstance)
#include "tst_instance.moc"

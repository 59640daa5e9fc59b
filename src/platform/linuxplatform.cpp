#include "linuxplatform.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>

#include "text/files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velto {

namespace {
// The fields of /proc/<pid>/stat after the program's name (which may hold
// blanks and parentheses): state, parent, group ... start time at 19. Empty when
// there is no such process.
QList<QByteArray> statFields(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = f.readAll();
    const qsizetype paren = line.lastIndexOf(')');
    if (paren < 0 || paren + 2 >= line.size())
        return {};
    return line.mid(paren + 2).split(' ');
}

// The start time of a process (clock ticks since boot), or empty. With the pid it
// names one process for good: a recycled pid has another start time.
QByteArray startTimeOf(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() > 19 ? fields[19] : QByteArray();
}
bool isZombie(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return !fields.isEmpty() && fields[0] == "Z";
}

// The processes of a group, but its leader.
QList<qint64> groupMembers(qint64 group)
{
    QList<qint64> members;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == group)
            continue;
        const QList<QByteArray> fields = statFields(pid); // state, parent, group ...
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == group)
            members << pid;
    }
    return members;
}

// How long a companion left by a crashed run has to end by itself.
constexpr int kLeftoverGraceMs = 1000;
} // namespace

bool LinuxPlatform::startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
}

qint64 LinuxPlatform::startProgram(const QString& program, const QStringList& arguments,
                                   bool /*minimised*/)
{
    // Everything the child needs is made before the fork: after it, only calls
    // that are safe between fork and exec.
    const QByteArray exe = QFile::encodeName(program);
    const QByteArray folder = QFile::encodeName(QFileInfo(program).absolutePath());
    QList<QByteArray> args{exe};
    for (const QString& a : arguments)
        args << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Started here only if no keeper was given (tests); the tool starts its own early.
    if (!m_keeper) {
        m_ownKeeper = std::make_unique<GroupKeeper>();
        m_keeper = m_ownKeeper.get();
    }
    if (!m_keeper->running())
        m_keeper->start();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        m_startError = QString::fromLocal8Bit(::strerror(errno));
        return 0;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A group of its own, so stopping it ends what it starts too; and the
        // kernel ends it when the tool dies, however the tool dies.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGXFSZ, SIG_DFL); // the tool ignores it; a companion keeps its own
        if (::chdir(folder.constData()) == 0)
            ::execv(exe.constData(), argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t n = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        m_startError = QString::fromLocal8Bit(::strerror(errno));
        ::close(report[0]);
        return 0;
    }
    // The pipe closes on a successful exec; an error number means none happened.
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        m_startError = QString::fromLocal8Bit(::strerror(error));
        return 0;
    }
    m_started.insert(pid, startTimeOf(pid));
    m_keeper->keep(pid);
    writeRecord();
    return pid;
}

bool LinuxPlatform::killProcess(qint64 pid)
{
    // 0 and negative ids would signal whole process groups; an id we did not start
    // may by now belong to anyone.
    if (pid <= 0 || pid == currentProcessId() ||
        (!m_started.contains(pid) && !m_leaderless.contains(pid)))
        return false;
    if (m_leaderless.remove(pid)) {
        // Reaped already: only its members, each by its own id and start time.
        bool killed = false;
        for (auto it = m_adopted.begin(); it != m_adopted.end();) {
            if (it->companion != pid) {
                ++it;
                continue;
            }
            if (startTimeOf(it.key()) == it->startTime)
                killed = ::kill(static_cast<pid_t>(it.key()), SIGKILL) == 0 || killed;
            it = m_adopted.erase(it);
        }
        if (m_keeper)
            m_keeper->forget(pid);
        writeRecord();
        return killed;
    }
    if (m_keeper)
        m_keeper->forget(pid);
    // Its adopted descendants first, while their ancestry can still be told: one
    // that left the group would survive the group's end.
    for (auto it = m_adopted.begin(); it != m_adopted.end();) {
        if (it->companion != pid) {
            ++it;
            continue;
        }
        if (startTimeOf(it.key()) == it->startTime) {
            const pid_t adopted = static_cast<pid_t>(it.key());
            // A group it leads is its own: no other process can hold that id meanwhile.
            if (::getpgid(adopted) == adopted)
                ::kill(-adopted, SIGKILL);
            ::kill(adopted, SIGKILL);
        }
        it = m_adopted.erase(it);
    }
    // Its group: whatever it started goes with it. A group outlives its leader
    // only while members remain, and its id is not given to another meanwhile.
    const bool group = ::kill(-static_cast<pid_t>(pid), SIGKILL) == 0;
    bool killed = group;
    if (startTimeOf(pid) == m_started.value(pid))
        killed = ::kill(static_cast<pid_t>(pid), SIGKILL) == 0 || killed;
    m_started.remove(pid);
    reap(pid);
    writeRecord();
    return killed;
}

void LinuxPlatform::adoptDescendant(qint64 pid, qint64 ancestor)
{
    if (pid <= 1 || pid == ancestor || pid == currentProcessId() ||
        (!m_started.contains(ancestor) && !m_leaderless.contains(ancestor)) ||
        !descendsFrom(pid, ancestor))
        return;
    const QByteArray startTime = startTimeOf(pid);
    if (startTime.isEmpty() ||
        (m_adopted.contains(pid) && m_adopted.value(pid).startTime == startTime))
        return;
    m_adopted.insert(pid, Adopted{ancestor, startTime});
    writeRecord();
}

void LinuxPlatform::reap(qint64 pid)
{
    // Our own children only; a few moments for one just killed, and later looks
    // for one slower to end.
    for (int i = 0; i < 50; ++i) {
        const pid_t done = ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
        if (done != 0)
            return; // reaped, or not our child
        ::usleep(1000);
    }
    m_unreaped.insert(pid);
}

QList<qint64> LinuxPlatform::reapEnded()
{
    QList<qint64> gone;
    bool changed = false;
    for (auto it = m_unreaped.begin(); it != m_unreaped.end();) {
        if (::waitpid(static_cast<pid_t>(*it), nullptr, WNOHANG) != 0)
            it = m_unreaped.erase(it);
        else
            ++it;
    }
    const QList<qint64> started = m_started.keys();
    for (qint64 pid : started) {
        const pid_t done = ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
        if (done == 0 || (done < 0 && errno != ECHILD))
            continue; // still running
        // What it left in its group stays part of it (a launcher's browser).
        m_started.remove(pid);
        changed = true;
        const QList<qint64> members = groupMembers(pid);
        for (qint64 member : members) {
            const QByteArray startTime = startTimeOf(member);
            if (!startTime.isEmpty() && !m_adopted.contains(member))
                m_adopted.insert(member, Adopted{pid, startTime});
        }
        bool adopted = false;
        for (const Adopted& a : std::as_const(m_adopted))
            adopted = adopted || a.companion == pid;
        if (adopted) {
            m_leaderless.insert(pid);
            continue;
        }
        if (m_keeper)
            m_keeper->forget(pid);
        gone << pid;
    }
    // A reaped leader whose last member ended is gone too.
    for (auto it = m_leaderless.begin(); it != m_leaderless.end();) {
        bool alive = false;
        for (auto a = m_adopted.begin(); a != m_adopted.end();) {
            if (a->companion != *it) {
                ++a;
                continue;
            }
            if (startTimeOf(a.key()) == a->startTime && !isZombie(a.key())) {
                alive = true;
                ++a;
            } else {
                a = m_adopted.erase(a);
                changed = true;
            }
        }
        if (alive) {
            ++it;
            continue;
        }
        if (m_keeper)
            m_keeper->forget(*it);
        gone << *it;
        it = m_leaderless.erase(it);
        changed = true;
    }
    if (changed)
        writeRecord();
    return gone;
}

bool LinuxPlatform::descendsFrom(qint64 pid, qint64 ancestor)
{
    // A launcher that forked the browser and ended leaves it to another parent,
    // but in its group: while we have not reaped the launcher, its id (and so
    // its group's) is no one else's.
    if (pid > 1 && ancestor > 1 && m_started.contains(ancestor) &&
        ::getpgid(pid_t(pid)) == pid_t(ancestor))
        return true;
    // A member of a reaped leader's group, counted when the leader was reaped.
    if (m_adopted.contains(pid) && m_adopted.value(pid).companion == ancestor &&
        startTimeOf(pid) == m_adopted.value(pid).startTime)
        return true;
    for (int depth = 0; pid > 1 && depth < 64; ++depth) {
        if (pid == ancestor)
            return true;
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() < 2)
            return false;
        pid = fields[1].toLongLong(); // the parent
    }
    return false;
}

namespace {
QString exeOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}
} // namespace

void LinuxPlatform::writeRecord() const
{
    if (m_record.isEmpty())
        return;
    QByteArray text;
    const auto line = [](qint64 pid, const QByteArray& startTime) {
        return QByteArray::number(pid) + ' ' + startTime + ' ' + QFile::encodeName(exeOf(pid)) +
               '\n';
    };
    for (auto it = m_started.cbegin(); it != m_started.cend(); ++it)
        text += line(it.key(), it.value());
    for (auto it = m_adopted.cbegin(); it != m_adopted.cend(); ++it)
        text += line(it.key(), it->startTime);
    writeFileBytes(m_record, text);
}

void LinuxPlatform::keepStartedRecord(const QString& file, const QStringList& companions)
{
    // Lines "pid start-time program" of a run that ended without stopping them. The
    // file is only ours by its place: a line is believed only when it names one of
    // our companion programs, and the process still matches in id, start time and
    // program.
    QStringList programs;
    for (const QString& c : companions) {
        const QString canonical = QFileInfo(c).canonicalFilePath();
        programs << (canonical.isEmpty() ? c : canonical);
    }
    QByteArray bytes;
    readFileBytes(file, kMaxSmallFileSize, bytes);
    QList<std::pair<qint64, QByteArray>> leftovers;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 3)
            continue;
        const qint64 pid = parts[0].toLongLong();
        const QString exe = QFile::decodeName(line.mid(parts[0].size() + parts[1].size() + 2));
        if (pid <= 1 || pid == currentProcessId() || parts[1].isEmpty() ||
            !programs.contains(exe) || startTimeOf(pid) != parts[1] || exeOf(pid) != exe)
            continue;
        leftovers.append({pid, parts[1]});
    }
    // Asked to end first; what is still there after a grace is ended by force.
    for (const auto& [pid, startTime] : leftovers) {
        ::kill(-static_cast<pid_t>(pid), SIGTERM);
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    const auto remaining = [&leftovers] {
        QList<std::pair<qint64, QByteArray>> still;
        for (const auto& l : leftovers) {
            if (startTimeOf(l.first) == l.second && !isZombie(l.first))
                still.append(l);
        }
        return still;
    };
    for (int waited = 0; waited < kLeftoverGraceMs && !leftovers.isEmpty(); waited += 20) {
        ::usleep(20000);
        leftovers = remaining();
    }
    for (const auto& [pid, startTime] : leftovers) {
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    m_record = file;
    writeRecord();
}

bool LinuxPlatform::processRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    // An ended child of ours is not reaped here: until it is stopped, its id must
    // stay ours (its group is told by it).
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // A child that ended and is not yet reaped is a zombie; it no longer runs.
    return !isZombie(pid);
}

qint64 LinuxPlatform::currentProcessId()
{
    return QCoreApplication::applicationPid();
}

std::optional<QRect> LinuxPlatform::findWindow(const QString& title)
{
    return m_windows.find(title);
}

bool LinuxPlatform::moveWindow(const QString& title, const QPoint& topLeft)
{
    return m_windows.move(title, topLeft);
}

bool LinuxPlatform::watchWindow(const QString& title, std::function<void()> changed)
{
    return m_windows.watch(title, std::move(changed));
}

void LinuxPlatform::unwatchWindow()
{
    m_windows.unwatch();
}

bool LinuxPlatform::windowWatched() const
{
    return m_windows.watching();
}

bool LinuxPlatform::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString LinuxPlatform::specialFolder(SpecialFolder folder)
{
    const auto location = folder == SpecialFolder::Documents ? QStandardPaths::DocumentsLocation
                                                             : QStandardPaths::GenericDataLocation;
    QString path = QStandardPaths::writableLocation(location);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString LinuxPlatform::localeLanguageName()
{
    const QLocale locale = QLocale::system();
    return locale.nativeLanguageName() + QStringLiteral(" (") + locale.nativeTerritoryName() +
           QStringLiteral(")");
}

void LinuxPlatform::watchNotifier()
{
    if (m_notifier)
        return;
    // Unknown until the bus answers: sent meanwhile, as a desktop mostly has one.
    m_notifier = std::make_shared<bool>(true);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    auto* watcher = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange);
    m_notifierWatch.reset(watcher);
    std::weak_ptr<bool> present = m_notifier;
    QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, watcher,
                     [present](const QString&, const QString&, const QString& owner) {
                         if (const auto p = present.lock(); p && !owner.isEmpty())
                             *p = true;
                     });
    // There when it runs, or when the bus starts it on the first notice (a
    // daemon started on demand). A service that leaves while it is not one the
    // bus starts is gone.
    const auto ask = [&bus, watcher, present, service](const char* method) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method));
        return new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), watcher);
    };
    auto running = std::make_shared<std::optional<bool>>();
    auto startable = std::make_shared<std::optional<bool>>();
    const auto decide = [present, running, startable] {
        if (const auto p = present.lock(); p && running->has_value() && startable->has_value())
            *p = **running || **startable;
    };
    QDBusMessage has = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    has << service;
    auto* owner = new QDBusPendingCallWatcher(bus.asyncCall(has, 5000), watcher);
    QObject::connect(owner, &QDBusPendingCallWatcher::finished, watcher,
                     [running, decide](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<bool> reply = *call;
                         *running = !reply.isError() && reply.value();
                         decide();
                         call->deleteLater();
                     });
    auto* names = ask("ListActivatableNames");
    QObject::connect(names, &QDBusPendingCallWatcher::finished, watcher,
                     [startable, decide, service](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<QStringList> reply = *call;
                         *startable = !reply.isError() && reply.value().contains(service);
                         decide();
                         call->deleteLater();
                     });
    QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, watcher,
                     [present, startable](const QString&, const QString&, const QString& now) {
                         if (const auto p = present.lock(); p && now.isEmpty())
                             *p = startable->value_or(false);
                     });
}

bool LinuxPlatform::notify(const QString& title, const QString& text)
{
    watchNotifier();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !*m_notifier)
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app name, replaces id, icon, summary, body, actions, hints, timeout (default)
    // The service reads markup in the body; a notice's text is shown as it is.
    call << QStringLiteral("Velto-tool") << uint(0) << QStringLiteral("net.velto.VeltoTool")
         << title << text.toHtmlEscaped() << QStringList() << QVariantMap() << int(-1);
    // Sent without waiting: a slow desktop never holds the tool.
    return bus.send(call);
}

bool LinuxPlatform::networkUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

QString LinuxPlatform::findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

PeerVerdict LinuxPlatform::peerOf(const TcpEnd& local, const TcpEnd& remote,
                                  const QList<qint64>& companions)
{
    // Only ids that still name what we started or counted, by their start time: an
    // id set free may be anyone's by now. What a companion left when we reaped it
    // (a launcher's browser) counts for it.
    QList<qint64> roots;
    for (qint64 pid : companions) {
        if (pid <= 0)
            continue;
        if (m_started.contains(pid) && startTimeOf(pid) == m_started.value(pid))
            roots << pid;
        for (auto it = m_adopted.cbegin(); it != m_adopted.cend(); ++it) {
            if ((it.key() == pid || it->companion == pid) && startTimeOf(it.key()) == it->startTime)
                roots << it.key();
        }
    }
    return findPeer(local, remote, roots);
}

} // namespace velto

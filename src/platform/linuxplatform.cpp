#include "linuxplatform.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace velto {

namespace {
// The start time of a process (clock ticks since boot), or empty. With the pid it
// names one process for good: a recycled pid has another start time.
QByteArray startTimeOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = f.readAll();
    const qsizetype paren = line.lastIndexOf(')');
    if (paren < 0)
        return {};
    // Fields after the name: state is field 3, start time field 22.
    const QList<QByteArray> fields = line.mid(paren + 2).split(' ');
    return fields.size() > 19 ? fields[19] : QByteArray();
}
} // namespace

qint64 LinuxPlatform::startProgram(const QString& program, const QStringList& arguments,
                                   bool /*minimised*/)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath(), &pid))
        return 0;
    if (pid <= 0)
        return 0;
    m_started.insert(pid, startTimeOf(pid));
    return pid;
}

bool LinuxPlatform::killProcess(qint64 pid)
{
    // 0 and negative ids would signal whole process groups; an id we did not start
    // may by now belong to anyone.
    if (pid <= 0 || pid == currentProcessId() || !m_started.contains(pid))
        return false;
    if (startTimeOf(pid) != m_started.value(pid)) {
        m_started.remove(pid); // ended, and the id may be someone else's now
        return false;
    }
    const bool killed = ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
    m_started.remove(pid);
    return killed;
}

bool LinuxPlatform::processRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // A killed child that was never reaped is a zombie; it no longer runs.
    const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
    QFile f(stat);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray line = f.readAll();
        const qsizetype paren = line.lastIndexOf(')');
        if (paren > 0 && paren + 2 < line.size() && line[paren + 2] == 'Z')
            return false;
    }
    return true;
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
    const auto location = folder == SpecialFolder::Documents
                              ? QStandardPaths::DocumentsLocation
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

bool LinuxPlatform::networkUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

QString LinuxPlatform::findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace velto

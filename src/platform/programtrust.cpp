#include "programtrust.h"

#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {

namespace {
// A group that is the user's own (named as the user, their primary group) may
// write: the desktops that give every user such a group set umask 002.
bool ownGroup(gid_t gid)
{
    const passwd* user = ::getpwuid(::getuid());
    const group* g = ::getgrgid(gid);
    if (!user || !g || user->pw_gid != gid || qstrcmp(user->pw_name, g->gr_name) != 0)
        return false;
    for (char** member = g->gr_mem; member && *member; ++member)
        if (qstrcmp(*member, user->pw_name) != 0)
            return false;
    return true;
}

std::optional<QString> untrustedEntry(const QString& path, bool folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt; // a missing program is told by its caller
    const uid_t me = ::getuid();
    if (st.st_uid != me && st.st_uid != 0)
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(st.st_uid);
    if (st.st_mode & S_IWOTH) {
        // A shared folder such as /tmp keeps others from replacing what is ours.
        if (!(folder && (st.st_mode & S_ISVTX)))
            return QStringLiteral("%1 can be changed by every user").arg(path);
    }
    if ((st.st_mode & S_IWGRP) && !ownGroup(st.st_gid) && !(folder && (st.st_mode & S_ISVTX)))
        return QStringLiteral("%1 can be changed by the users of its group").arg(path);
    return std::nullopt;
}
} // namespace

std::optional<QString> untrustedProgram(const QString& path)
{
    // The file as it is reached, and what it leads to, and each folder that
    // holds it: whoever can write one of them can swap the program.
    QStringList checked{QFileInfo(path).absoluteFilePath()};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != checked.first())
        checked << canonical;
    for (const QString& file : std::as_const(checked)) {
        if (std::optional<QString> why = untrustedEntry(file, false))
            return why;
        QString folder = QFileInfo(file).absolutePath();
        for (int depth = 0; depth < 64; ++depth) {
            if (std::optional<QString> why = untrustedEntry(folder, true))
                return why;
            const QString up = QFileInfo(folder).absolutePath();
            if (up == folder || folder == u"/")
                break;
            folder = up;
        }
    }
    return std::nullopt;
}

unsigned currentUmask()
{
    // Read without changing it; the older way sets it for a moment.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mask;
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace velto

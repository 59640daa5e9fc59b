#include "peers.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace velto {

TcpEnd TcpEnd::ipv4(quint32 address, quint16 port)
{
    TcpEnd end;
    end.address[10] = 0xff;
    end.address[11] = 0xff;
    for (int i = 0; i < 4; ++i)
        end.address[12 + i] = quint8(address >> (24 - 8 * i));
    end.port = port;
    return end;
}

qint64 currentUserId()
{
    return qint64(::geteuid());
}

namespace peer_lookup {
namespace {

constexpr int kEstablished = 0x01;
constexpr int kSynReceived = 0x03;
constexpr int kListen = 0x0A;
// A tree larger than this is not walked further; what it holds beyond is not seen.
constexpr int kMostProcesses = 4096;
// Bounds for the small /proc files read here (a children list, a stat line).
constexpr qint64 kMostSmallFile = 256 * 1024;

struct SocketLine {
    TcpEnd local;
    TcpEnd remote;
    int state = 0;
    qint64 uid = -1;
    quint64 inode = 0;
};

// "0100007F:1F90" (tcp) or 32 hex digits and a port (tcp6). The kernel prints each
// 32-bit word of the address as the number it is in memory, so the word's bytes
// are laid back in this machine's own order.
bool parseEnd(const QByteArray& text, TcpEnd& end)
{
    const qsizetype colon = text.indexOf(':');
    if (colon != 8 && colon != 32)
        return false;
    bool ok = false;
    end.port = text.mid(colon + 1).toUShort(&ok, 16);
    if (!ok)
        return false;
    end.address = {};
    const int words = int(colon / 8);
    // IPv4 takes the last four bytes of the mapped form.
    const int first = words == 1 ? 12 : 0;
    if (words == 1) {
        end.address[10] = 0xff;
        end.address[11] = 0xff;
    }
    for (int i = 0; i < words; ++i) {
        const quint32 word = text.mid(i * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
        std::memcpy(end.address.data() + first + 4 * i, &word, sizeof word);
    }
    return true;
}

// "sl local rem st tx:rx tr:when retrnsmt uid timeout inode ..."
bool parseLine(const QByteArray& line, SocketLine& out)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 10 || !fields[0].endsWith(':'))
        return false;
    bool stateOk = false, uidOk = false, inodeOk = false;
    out.state = fields[3].toInt(&stateOk, 16);
    out.uid = fields[7].toLongLong(&uidOk);
    out.inode = fields[9].toULongLong(&inodeOk);
    return stateOk && uidOk && inodeOk && parseEnd(fields[1], out.local) &&
           parseEnd(fields[2], out.remote);
}

bool isWildcard(const TcpEnd& end)
{
    static const TcpEnd any6;
    static const TcpEnd any4 = TcpEnd::ipv4(0, 0);
    return end.address == any6.address || end.address == any4.address;
}

// The listeners that took a connection to `to`: the one bound to its address, else
// those bound to every address.
QList<SocketLine> listenersOf(const TcpEnd& to, const QList<SocketLine>& listeners)
{
    QList<SocketLine> exact, wildcard;
    for (const SocketLine& l : listeners) {
        if (l.local.port != to.port || l.inode == 0)
            continue;
        if (l.local.address == to.address)
            exact << l;
        else if (isWildcard(l.local))
            wildcard << l;
    }
    return exact.isEmpty() ? wildcard : exact;
}

QByteArray readSmall(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kMostSmallFile);
}

QList<qint64> numbers(const QByteArray& text)
{
    QList<qint64> out;
    for (const QByteArray& part : text.simplified().split(' ')) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        if (ok && n > 0)
            out << n;
    }
    return out;
}

class TreeSearch {
public:
    TreeSearch(const QString& procRoot, const QSet<quint64>& wanted)
        : m_root(QFile::encodeName(procRoot)), m_wanted(wanted)
    {}

    void run(const QList<qint64>& roots)
    {
        QList<qint64> queue;
        QSet<qint64> seen;
        for (qint64 r : roots) {
            if (r > 0 && !seen.contains(r)) {
                seen.insert(r);
                queue << r;
            }
        }
        for (qsizetype i = 0; i < queue.size() && !allFound(); ++i) {
            const qint64 pid = queue[i];
            lookIntoFiles(pid);
            for (qint64 child : childrenOf(pid)) {
                if (seen.size() >= kMostProcesses) {
                    m_complete = false;
                    break;
                }
                if (!seen.contains(child)) {
                    seen.insert(child);
                    queue << child;
                }
            }
        }
    }

    bool allFound() const { return m_found.size() == m_wanted.size(); }
    bool complete() const { return m_complete || allFound(); }
    const QSet<quint64>& found() const { return m_found; }

private:
    QByteArray path(qint64 pid, const char* rest) const
    {
        return m_root + '/' + QByteArray::number(pid) + rest;
    }

    // The sockets open in pid: its fd links "socket:[inode]".
    void lookIntoFiles(qint64 pid)
    {
        DIR* dir = ::opendir(path(pid, "/fd").constData());
        if (!dir) {
            // Gone meanwhile is nothing held; a folder it will not show is unknown.
            if (errno != ENOENT)
                m_complete = false;
            return;
        }
        const int fd = ::dirfd(dir);
        char link[64];
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            const ssize_t n = ::readlinkat(fd, entry->d_name, link, sizeof link - 1);
            if (n <= 9 || std::strncmp(link, "socket:[", 8) != 0 || link[n - 1] != ']')
                continue;
            bool ok = false;
            const quint64 inode = QByteArray(link + 8, int(n) - 9).toULongLong(&ok);
            if (ok && m_wanted.contains(inode)) {
                m_found.insert(inode);
                if (allFound())
                    break;
            }
        }
        ::closedir(dir);
    }

    QList<qint64> childrenOf(qint64 pid)
    {
        // Each thread lists the children it started; a kernel without these lists
        // is answered from the parent field of every process's stat.
        QList<qint64> children;
        bool listed = false;
        if (DIR* tasks = ::opendir(path(pid, "/task").constData())) {
            while (const dirent* entry = ::readdir(tasks)) {
                if (entry->d_name[0] == '.')
                    continue;
                const QByteArray file = path(pid, "/task/") + entry->d_name + "/children";
                if (::access(file.constData(), R_OK) != 0)
                    continue;
                listed = true;
                children << numbers(readSmall(QFile::decodeName(file)));
            }
            ::closedir(tasks);
        }
        if (!listed)
            children = parents().value(pid);
        return children;
    }

    const QHash<qint64, QList<qint64>>& parents()
    {
        if (m_parentsRead)
            return m_children;
        m_parentsRead = true;
        DIR* proc = ::opendir(m_root.constData());
        if (!proc)
            return m_children;
        while (const dirent* entry = ::readdir(proc)) {
            bool number = false;
            const qint64 pid = QByteArray(entry->d_name).toLongLong(&number);
            if (!number || pid <= 0)
                continue;
            const QByteArray stat = readSmall(QFile::decodeName(path(pid, "/stat")));
            // After the name in parentheses: state, then the parent.
            const qsizetype paren = stat.lastIndexOf(')');
            if (paren < 0)
                continue;
            const QList<QByteArray> fields = stat.mid(paren + 2).split(' ');
            if (fields.size() > 1)
                m_children[fields[1].toLongLong()] << pid;
        }
        ::closedir(proc);
        return m_children;
    }

    QByteArray m_root;
    QSet<quint64> m_wanted;
    QSet<quint64> m_found;
    QHash<qint64, QList<qint64>> m_children;
    bool m_parentsRead = false;
    bool m_complete = true;
};

} // namespace
} // namespace peer_lookup

PeerVerdict findPeer(const TcpEnd& local, const TcpEnd& remote, const QList<qint64>& roots,
                     const QString& procRoot)
{
    using namespace peer_lookup;
    PeerVerdict verdict;
    // A socket connected to itself has no other end.
    if (local == remote)
        return verdict;
    std::optional<SocketLine> other;
    QList<SocketLine> listeners;
    for (const char* table : {"/net/tcp", "/net/tcp6"}) {
        QFile f(procRoot + QLatin1StringView(table));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (;;) {
            const QByteArray line = f.readLine(1024);
            if (line.isEmpty())
                break;
            SocketLine s;
            if (!parseLine(line, s))
                continue; // the heading
            if (!other && s.local == remote && s.remote == local)
                other = s;
            else if (s.state == kListen && s.local.port == remote.port)
                listeners << s;
        }
    }
    if (!other)
        return verdict;
    verdict.found = true;
    verdict.uid = other->uid;

    QList<SocketLine> holders;
    if (other->inode != 0) {
        holders << *other;
    } else if (other->state == kEstablished || other->state == kSynReceived) {
        // Not yet taken from its listener's queue: the listener answers for it.
        holders = listenersOf(remote, listeners);
        if (holders.isEmpty())
            return verdict; // not certain: only the owner is known
    } else {
        // Closed by its process: no one holds it, and what it sent is no one's word.
        verdict.certain = true;
        return verdict;
    }
    QSet<quint64> wanted;
    for (const SocketLine& h : std::as_const(holders))
        wanted.insert(h.inode);
    TreeSearch search(procRoot, wanted);
    search.run(roots);
    verdict.heldByTree = search.allFound();
    verdict.certain = search.complete();
    for (const SocketLine& h : std::as_const(holders)) {
        if (!search.found().contains(h.inode)) {
            verdict.uid = h.uid; // the one that is not ours
            break;
        }
    }
    if (verdict.heldByTree)
        verdict.uid = holders.first().uid;
    return verdict;
}

} // namespace velto

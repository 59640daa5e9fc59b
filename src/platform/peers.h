#pragma once
// Who holds the other end of a TCP connection on this machine, told by /proc:
// every user can read the ports in /proc/net/tcp and connect or listen first, so
// a link is believed only when its other end is open in a process of ours.

#include <QList>
#include <QString>
#include <array>

namespace velto {

// One end of a TCP connection: the address in its IPv6 form (IPv4 as ::ffff:a.b.c.d).
struct TcpEnd {
    std::array<quint8, 16> address{};
    quint16 port = 0;

    static TcpEnd ipv4(quint32 address, quint16 port);
    friend bool operator==(const TcpEnd&, const TcpEnd&) = default;
};

struct PeerVerdict {
    // The other end's socket is in /proc/net/tcp or tcp6; uid is its owner.
    bool found = false;
    qint64 uid = -1; // -1: unknown
    // Open in one of the processes asked about or one of their descendants.
    bool heldByTree = false;
    // Whether /proc could tell: false when a process of the tree would not show
    // its files, or the socket was not yet taken by any process and its listener
    // was not found. Where it could not tell, only the owner is known.
    bool certain = false;

    // May it speak for the process asked about? Held by it; or, where /proc
    // could not tell, owned by this user (ownUid), never by anyone else.
    bool trusted(qint64 ownUid) const
    {
        return heldByTree || (found && !certain && uid >= 0 && uid == ownUid);
    }
};

// The other end of our connected socket from local to remote: the socket whose
// local end is remote and whose remote end is local, and whether its inode is
// open in one of roots or their descendants. A connection the other side has not
// yet taken from its listener is judged by that listener. Reads only procRoot
// (normally "/proc"); once a connection, not once a frame.
PeerVerdict findPeer(const TcpEnd& local, const TcpEnd& remote, const QList<qint64>& roots,
                     const QString& procRoot = QStringLiteral("/proc"));

// The user the kernel records for the sockets this process makes.
qint64 currentUserId();

} // namespace velto

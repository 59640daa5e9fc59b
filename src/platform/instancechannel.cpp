#include "instancechannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// A request is one short line; what is longer is no request of ours.
constexpr qsizetype kMaxRequestLine = 256;
// A client that has not said its line by then is dropped.
constexpr int kRequestIdleMs = 2000;
// More at once is no second start, only a flood.
constexpr qsizetype kMostClients = 16;

// The words a request may carry, each once, in their order.
QStringList knownWords(const QStringList& words)
{
    QStringList known;
    for (const QString& word : words) {
        const bool ours = word == u"show" || word == u"play" || word == u"tray";
        if (ours && !known.contains(word))
            known << word;
    }
    return known;
}

// The far end of the socket runs as our user: the kernel says who it is.
bool peerIsUs(qintptr descriptor)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    return descriptor >= 0 &&
           ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
           size == sizeof cred && cred.uid == ::geteuid();
}

bool privateFolder(const QString& path)
{
    struct stat st {};
    return QDir::isAbsolutePath(path) && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// Someone listens on the socket at path. A Unix socket connects or refuses at
// once, so this does not wait.
bool someoneListens(const QByteArray& path)
{
    struct sockaddr_un address {};
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true; // cannot tell: leave the socket alone
    const int connected =
        ::connect(fd, reinterpret_cast<const struct sockaddr*>(&address), sizeof address);
    // A full backlog (EAGAIN) is a listener too.
    const bool listens = connected == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return listens;
}

void dropClient(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel()
{
    // Closing removes the socket file.
    delete m_server;
}

QString InstanceChannel::socketPathFor(const QString& dataFolder)
{
    const QFileInfo info(dataFolder);
    QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(info.absoluteFilePath());
    // The user id too: two users of one shared folder in one shared temp folder.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(canonical.toUtf8());
    hash.addData(QByteArray(1, '\0') + QByteArray::number(qulonglong(::geteuid())));
    const QString name =
        u"velto-tool-"_s + QString::fromLatin1(hash.result().toHex().left(24)) + u".sock"_s;
    // A socket's path has a short limit; a long folder gives way to the next.
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (privateFolder(runtime))
        folders << runtime;
    folders << QDir::tempPath() << u"/tmp"_s;
    for (const QString& folder : folders) {
        const QString path = QDir::cleanPath(folder + u'/' + name);
        if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
            return path;
    }
    return u"/tmp/"_s + name;
}

bool InstanceChannel::listen(const QString& path)
{
    delete m_server;
    m_server = new QLocalServer(this);
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) == 0) {
        // Only a socket of ours that no one answers on is left over; anything
        // else there is not ours to remove.
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid() || someoneListens(encoded) ||
            ::unlink(encoded.constData()) != 0)
            return false;
    }
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return m_server->listen(path);
}

void InstanceChannel::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The socket's mode keeps other users out; the kernel's word on the peer
        // is the check that does not depend on it.
        if (m_server->findChildren<QLocalSocket*>().size() > kMostClients ||
            !peerIsUs(socket->socketDescriptor())) {
            dropClient(socket);
            continue;
        }
        // Buffered just past the limit, so that a longer line shows as one.
        socket->setReadBufferSize(kMaxRequestLine + 1);
        QTimer::singleShot(kRequestIdleMs, socket, [socket] { dropClient(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        readRequest(socket);
    }
}

void InstanceChannel::readRequest(QLocalSocket* socket)
{
    const QByteArray head = socket->peek(kMaxRequestLine + 1);
    const qsizetype end = head.indexOf('\n');
    if (end < 0 || end >= kMaxRequestLine) {
        if (end >= 0 || head.size() > kMaxRequestLine)
            dropClient(socket);
        return;
    }
    // One request a connection: what follows is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    QByteArray line = head.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    const QStringList words = knownWords(QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts));
    socket->write("ok\n");
    socket->disconnectFromServer();
    if (!words.isEmpty())
        Q_EMIT requested(words);
}

bool InstanceChannel::handOff(const QString& path, const QStringList& words, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto left = [&deadline] { return int(std::max<qint64>(0, deadline.remainingTime())); };
    QLocalSocket socket;
    socket.connectToServer(path);
    // Only a copy run by our user is told anything, or believed.
    if (!socket.waitForConnected(left()) || !peerIsUs(socket.socketDescriptor()))
        return false;
    socket.write(knownWords(words).join(u' ').toLatin1() + '\n');
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(left()))
            return false;
    }
    QByteArray reply;
    while (!reply.contains('\n')) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(left()))
            return false;
        reply += socket.read(8);
        if (reply.size() > 8)
            return false;
    }
    return reply == "ok\n";
}

} // namespace velto

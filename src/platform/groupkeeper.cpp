#include "groupkeeper.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velto {

namespace {

// The keeper's whole life, in a forked copy of the tool: only calls that are safe
// after a fork. Messages are group ids, positive to keep, negative to forget; the
// end of the socket means the tool is gone, and the groups still kept end.
[[noreturn]] void keeperMain(int socket)
{
    // Signals for the tool (a terminal's Ctrl+C, a logout) are not for the keeper:
    // it ends when the tool does.
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGTERM, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);
    ::setpgid(0, 0);
    // Nothing of the tool stays open in here: no listening port, no file.
    if (::syscall(SYS_close_range, 3u, unsigned(socket) - 1, 0u) != 0 ||
        ::syscall(SYS_close_range, unsigned(socket) + 1, ~0u, 0u) != 0) {
        for (int fd = 3; fd < 4096; ++fd) {
            if (fd != socket)
                ::close(fd);
        }
    }
    // The tool has an engine and a browser or two; room to spare.
    constexpr int kMost = 64;
    pid_t groups[kMost];
    int count = 0;
    for (;;) {
        std::int64_t message = 0;
        const ssize_t got = ::recv(socket, &message, sizeof message, MSG_WAITALL);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != ssize_t(sizeof message))
            break;
        if (message > 1 && count < kMost) {
            groups[count++] = pid_t(message);
        } else if (message < -1) {
            for (int i = 0; i < count; ++i) {
                if (groups[i] == pid_t(-message)) {
                    groups[i] = groups[--count];
                    break;
                }
            }
        }
    }
    for (int i = 0; i < count; ++i)
        ::kill(-groups[i], SIGKILL);
    ::_exit(0);
}

} // namespace

GroupKeeper::~GroupKeeper()
{
    if (m_socket >= 0)
        ::close(m_socket);
    if (m_pid > 0)
        ::waitpid(pid_t(m_pid), nullptr, 0);
}

bool GroupKeeper::start()
{
    if (m_socket >= 0)
        return true;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        keeperMain(ends[1]);
    }
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return false;
    }
    m_pid = pid;
    m_socket = ends[0];
    // A keeper started again (the first one died) learns what is kept.
    for (qint64 group : std::as_const(m_kept))
        send(group);
    return true;
}

void GroupKeeper::keep(qint64 group)
{
    if (group <= 1)
        return;
    m_kept.insert(group);
    send(group);
}

void GroupKeeper::forget(qint64 group)
{
    if (!m_kept.remove(group))
        return;
    send(-group);
}

void GroupKeeper::send(qint64 message)
{
    if (m_socket < 0)
        return;
    const std::int64_t bytes = message;
    // A keeper that died must not take the tool with it (no SIGPIPE); another
    // one takes its place.
    if (::send(m_socket, &bytes, sizeof bytes, MSG_NOSIGNAL) == ssize_t(sizeof bytes))
        return;
    ::close(m_socket);
    m_socket = -1;
    if (m_pid > 0)
        ::waitpid(pid_t(m_pid), nullptr, 0);
    m_pid = 0;
    start();
}

} // namespace velto

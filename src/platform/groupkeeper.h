#pragma once
// The keeper: a small process of the tool's own that ends the companions' groups
// when the tool dies without stopping them. The kernel ends only the companions
// themselves (their parent-death signal), not what they started. Told of each
// group as it starts and as it is stopped; when the tool is gone, it ends the
// groups still kept, and itself.

#include <QSet>
#include <QtGlobal>

namespace velto {

class GroupKeeper {
public:
    GroupKeeper() = default;
    // The groups still kept end with the keeper, as they would if the tool died.
    ~GroupKeeper();
    GroupKeeper(const GroupKeeper&) = delete;
    GroupKeeper& operator=(const GroupKeeper&) = delete;

    // Starts the keeper; best early, while the tool is small and has one thread
    // (the keeper is a forked copy of it). True when it runs.
    bool start();
    bool running() const { return m_socket >= 0; }
    qint64 pid() const { return m_pid; }
    void keep(qint64 group);
    void forget(qint64 group);

private:
    void send(qint64 message);

    int m_socket = -1;
    qint64 m_pid = 0;
    QSet<qint64> m_kept;
};

} // namespace velto

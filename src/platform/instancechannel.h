#pragma once
// A second start of the tool on the same data folder hands its options ("show",
// "play", "tray") to the copy that runs there, over a local socket only our own
// user can reach.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace velto {

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket's path for a data folder: in $XDG_RUNTIME_DIR when it is set and
    // private to us, else in QDir::tempPath(); named by a hash of the folder's
    // canonical path and our user id.
    static QString socketPathFor(const QString& dataFolder);

    // Listens at path, after removing a socket there that no one answers on.
    // False when another copy listens there, or when something else stands there.
    bool listen(const QString& path);

    // The second start: sends the known words among words and waits, at most
    // timeoutMs, for the running copy to take them. False when nobody did.
    // Blocks; meant for a start that has no window yet.
    static bool handOff(const QString& path, const QStringList& words, int timeoutMs = 2000);

Q_SIGNALS:
    // The known words of one request, each once, in their order.
    void requested(const QStringList& words);

private:
    void accept();
    void readRequest(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};

} // namespace velto

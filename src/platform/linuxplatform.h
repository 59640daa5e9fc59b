#pragma once

#include "groupkeeper.h"
#include "platform.h"
#include "x11windows.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>

namespace velto {

class LinuxPlatform final : public Platform {
public:
    LinuxPlatform() = default;
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;
    // The keeper of the companions' groups, started early by the caller; without
    // one, the platform starts its own at the first companion.
    void useKeeper(GroupKeeper& keeper) { m_keeper = &keeper; }

    bool startDetached(const QString& program, const QStringList& arguments) override;
    qint64 startProgram(const QString& program, const QStringList& arguments,
                        bool minimised) override;
    QString lastStartError() const override { return m_startError; }
    bool killProcess(qint64 pid) override;
    bool processRunning(qint64 pid) override;
    QList<qint64> reapEnded() override;
    qint64 currentProcessId() override;
    std::optional<QRect> findWindow(const QString& title) override;
    bool moveWindow(const QString& title, const QPoint& topLeft) override;
    std::optional<QRect> windowFrame(quintptr window) override { return m_windows.frameOf(window); }
    QString windowManagerName() override { return velto::windowManagerName(); }
    bool minimiseWindow(const QString& title, bool minimised) override
    {
        return m_windows.setMinimised(title, minimised);
    }
    bool watchWindow(const QString& title, std::function<void()> changed) override;
    void unwatchWindow() override;
    bool windowWatched() const override;
    bool openUrl(const QUrl& url) override;
    QString specialFolder(SpecialFolder folder) override;
    QString localeLanguageName() override;
    bool networkUp() override;
    bool notify(const QString& title, const QString& text) override;
    void prepareNotices() override { watchNotifier(); }
    QStringList requiredComponents() override { return {}; }
    QString findProgram(const QString& name) override;
    bool descendsFrom(qint64 pid, qint64 ancestor) override;
    void keepStartedRecord(const QString& file, const QStringList& companions) override;
    void adoptDescendant(qint64 pid, qint64 ancestor) override;
    PeerVerdict peerOf(const TcpEnd& local, const TcpEnd& remote,
                       const QList<qint64>& companions) override;

private:
    void writeRecord() const;
    // Reaps a child of ours that has ended, so no zombie is left.
    void reap(qint64 pid);
    GroupKeeper* m_keeper = nullptr;
    std::unique_ptr<GroupKeeper> m_ownKeeper;
    struct Adopted {
        qint64 companion = 0;
        QByteArray startTime;
    };
    QHash<qint64, QByteArray> m_started; // processes we started, with their start times
    QHash<qint64, Adopted> m_adopted;    // their descendants counted as part of them
    // Ended and reaped, with members of their group still running (a launcher's
    // browser): ended through those members.
    QSet<qint64> m_leaderless;
    QSet<qint64> m_unreaped; // killed, but not yet seen to end
    QString m_record;
    QString m_startError;
    X11Windows m_windows;
    // Whether a notification service is on the session bus: asked once without
    // waiting, then followed as services come and go.
    void watchNotifier();
    std::shared_ptr<bool> m_notifier;
    std::unique_ptr<QObject> m_notifierWatch;
};

} // namespace velto

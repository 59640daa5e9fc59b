#pragma once

#include "platform.h"
#include "x11windows.h"

#include <QHash>

namespace velto {

class LinuxPlatform final : public Platform {
public:
    LinuxPlatform() = default;
    ~LinuxPlatform() override;
    LinuxPlatform(const LinuxPlatform&) = delete;
    LinuxPlatform& operator=(const LinuxPlatform&) = delete;

    bool startDetached(const QString& program, const QStringList& arguments) override;
    qint64 startProgram(const QString& program, const QStringList& arguments,
                        bool minimised) override;
    bool killProcess(qint64 pid) override;
    bool processRunning(qint64 pid) override;
    qint64 currentProcessId() override;
    std::optional<QRect> findWindow(const QString& title) override;
    bool moveWindow(const QString& title, const QPoint& topLeft) override;
    bool watchWindow(const QString& title, std::function<void()> changed) override;
    void unwatchWindow() override;
    bool windowWatched() const override;
    bool openUrl(const QUrl& url) override;
    QString specialFolder(SpecialFolder folder) override;
    QString localeLanguageName() override;
    bool networkUp() override;
    QStringList requiredComponents() override { return {}; }
    QString findProgram(const QString& name) override;
    bool descendsFrom(qint64 pid, qint64 ancestor) override;
    void keepStartedRecord(const QString& file) override;
    void adoptDescendant(qint64 pid, qint64 ancestor) override;

private:
    void writeRecord() const;
    // Reaps a child of ours that has ended, so no zombie is left.
    void reap(qint64 pid);
    // The keeper: a small process of ours that ends the companions' groups when
    // the tool dies without stopping them (the kernel ends only the companions
    // themselves, not what they started). Told of each group as it starts and
    // as it is stopped; false when it could not be started.
    bool startKeeper();
    void tellKeeper(qint64 group);
    int m_keeperSocket = -1;
    qint64 m_keeper = 0;

    struct Adopted {
        qint64 companion = 0;
        QByteArray startTime;
    };
    QHash<qint64, QByteArray> m_started; // processes we started, with their start times
    QHash<qint64, Adopted> m_adopted;    // their descendants counted as part of them
    QString m_record;
    X11Windows m_windows;
};

} // namespace velto

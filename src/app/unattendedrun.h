#pragma once
// The parts that serve a tool left alone, wired together: the restart policy,
// the webhook, the summaries and the start with the desktop. It keeps the one
// copy of the "Unattended" settings and hands them to the page that shows them.

#include "shell/restartsupervisor.h"
#include "shell/unattended.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QWidget;

namespace velto {

class Clock;
class Notices;
class SessionSamples;
class UnattendedPage;
class WebhookSender;

struct UnattendedEnv {
    QString settingsFile;  // the program settings
    QString autostartFile; // the desktop's autostart entry
    QString program;       // this program, for the entry
    QString dataDirOption; // the data folder for "--data-dir", empty for the default one
    std::function<void(const QString&)> log;
    std::function<bool()> playing;
    std::function<void(const QString& why)> stopStalled;
    std::function<void()> play;    // what Play does
    std::function<bool()> holdOff; // a restart that is due waits while it is true
    std::function<void(const QString& text, bool cancellable)> showNote; // the main window's line
    std::function<void(bool counting)> countingChanged;
    std::function<const SessionSamples&()> samples; // the session so far
};

class UnattendedRun : public QObject {
    Q_OBJECT
public:
    UnattendedRun(const Clock& clock, Notices& notices, UnattendedEnv env,
                  QObject* parent = nullptr);
    ~UnattendedRun() override;

    RestartSupervisor& supervisor() { return m_supervisor; }
    const UnattendedSettings& settings() const { return m_settings; }
    WebhookSender& webhook() { return *m_sender; }

    // The user pressed the Play button: true when that called off a waiting
    // restart (and nothing else is to happen).
    bool userPressedPlay(bool paused);
    // How the session that ends now ended; then "pause" again.
    QString takeEndLabel();
    void setEndLabel(const QString& label) { m_endLabel = label; }

    // The session's life, for the summaries.
    void sessionStarted();
    // Every session end: no summary while paused.
    void sessionStopped();
    // A session written to the history: its summary goes out.
    void sessionEnded(const class SessionSummary& summary);

    // Sets one key (from the page); the reason when it is refused.
    std::optional<QString> set(const QString& key, const QString& value);
    // The page for the statistics window.
    UnattendedPage* makePage(QWidget* parent, std::function<void(const QString&)> tell);

private:
    void post(const QString& title, const QString& text,
              std::function<void(const QString&)> outcome);
    void applySettings();
    bool ownEntry(const struct AutostartState& entry) const;

    const Clock& m_clock;
    Notices& m_notices;
    UnattendedEnv m_env;
    UnattendedSettings m_settings;
    RestartSupervisor m_supervisor;
    std::unique_ptr<WebhookSender> m_sender;
    QTimer m_summaryTimer;
    QString m_endLabel = QStringLiteral("pause");
    bool m_sessionOn = false;
    QString m_lastPost; // what the webhook answered last, for the page
};

} // namespace velto

#pragma once
// Plays the bot again after it stopped without being asked: after a delay that
// doubles with each restart, at most so many times within a sliding window, and
// never where a restart cannot help (the game client is not supported, the
// engine reported a settings error). A Play by the user starts the count anew.
// It also judges a silent engine stalled.

#include "unattended.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

namespace velto {

class Clock;

enum class StopCause { EngineEnded, Stalled };

// What follows a stop: nothing (restarting is off, or cannot help), a restart
// after a delay, or giving up.
struct RestartDecision {
    enum class Kind { Off, Blocked, Restart, GiveUp };
    Kind kind = Kind::Off;
    int delaySeconds = 0;
    int attempt = 0; // this restart's number within the window, from 1
    int limit = 0;
};

// The rules alone, on a clock.
class RestartPolicy {
public:
    static constexpr int kLongestDelaySeconds = 600;

    explicit RestartPolicy(const Clock& clock) : m_clock(clock) {}
    void setSettings(const UnattendedSettings& settings) { m_settings = settings; }

    // The user's Play: the count begins anew and a block is lifted.
    void userPlayed();
    // No restart until the user plays again.
    void block(const QString& why);
    bool blocked() const { return !m_blockedWhy.isEmpty(); }
    QString blockedWhy() const { return m_blockedWhy; }
    // The bot stopped: what follows. A restart is counted here.
    RestartDecision stopped();
    // Restarts within the window now.
    int restartsInWindow() const;

private:
    void forgetOld() const;

    const Clock& m_clock;
    UnattendedSettings m_settings;
    mutable QList<quint32> m_restarts; // ticks of the restarts still in the window
    QString m_blockedWhy;
};

struct SupervisorHooks {
    std::function<bool()> playing;                       // the bot plays now
    std::function<void(const QString& why)> stopStalled; // end the stalled engine as Pause does
    std::function<void()> play;                          // what Play does
    std::function<void(const QString& text)> showStatus; // the main window's line; empty hides it
    std::function<void(bool counting)> countingChanged;  // a restart waits, or no longer
    std::function<void(const QString& line)> log;        // the daily tool log
    std::function<bool()> holdOff; // true: a restart that is due waits (a question is open)
};

class RestartSupervisor : public QObject {
    Q_OBJECT
public:
    explicit RestartSupervisor(const Clock& clock, QObject* parent = nullptr);

    void setHooks(SupervisorHooks hooks) { m_hooks = std::move(hooks); }
    void setSettings(const UnattendedSettings& settings);
    const UnattendedSettings& settings() const { return m_settings; }

    // The user pressed Play.
    void userPlayed();
    // The bot began to play (by the user or by a restart).
    void playStarted();
    // Something arrived from the engine: it lives.
    void engineSpoke();
    // The engine told what no restart helps with.
    void unrecoverable(const QString& why);

    // The bot is about to stop without being asked: decides what follows and
    // returns how the session ended ("engine-ended", "stalled", "restart" or
    // "gave-up"). announce() then tells it.
    QString decide(StopCause cause, const QString& why);
    // Shows, logs and signals the decision; starts the countdown.
    void announce();
    // For the notice of the stop: why no restart follows, where a restart
    // cannot help; empty otherwise.
    QString decisionNote() const;

    bool counting() const { return m_counting; }
    int secondsLeft() const;
    // Pause or the cancel button.
    void cancel(const QString& by);

    // Once a second: the countdown and the stall watch. Public for tests on a
    // scripted clock.
    void tick();
    QTimer& timer() { return m_timer; }

Q_SIGNALS:
    // For the notices.
    void restarting(const QString& text);
    void gaveUp(const QString& text);
    void notRestarted(const QString& text);

private:
    void restartNow();
    void showCountdown();
    QString causeText(StopCause cause) const;

    const Clock& m_clock;
    RestartPolicy m_policy;
    UnattendedSettings m_settings;
    SupervisorHooks m_hooks;
    QTimer m_timer;
    quint32 m_lastSign = 0;
    bool m_counting = false;
    quint32 m_countFrom = 0;
    RestartDecision m_decision;
    bool m_decided = false;
    QString m_why;
};

} // namespace velto

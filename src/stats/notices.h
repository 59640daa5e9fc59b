#pragma once
// What the tool tells while nobody watches it: the bot stopped without being
// asked, it is being played again, restarting gave up, an error dialog came up,
// the profile's death limit was reached, and how a session went. Each kind goes
// to the desktop and, where one is set, to a webhook (a phone), each switchable
// on its own. The switches live in the program settings file, section
// "Notifications", "1" on and "0" off, on when missing.

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <functional>

namespace velto {

enum class NoticeKind { BotStopped, ErrorShown, DeathLimit, Restarting, GaveUp, Summary };
inline constexpr std::array<NoticeKind, 6> kNoticeKinds{
    NoticeKind::BotStopped, NoticeKind::ErrorShown, NoticeKind::DeathLimit,
    NoticeKind::Restarting, NoticeKind::GaveUp,     NoticeKind::Summary};

inline constexpr const char* kNoticesSection = "Notifications";

struct NoticeSwitches {
    std::array<bool, kNoticeKinds.size()> desktop{true, true, true, true, true, true};
    std::array<bool, kNoticeKinds.size()> webhook{true, true, true, true, true, true};

    bool on(NoticeKind kind) const { return desktop[size_t(kind)]; }
    void set(NoticeKind kind, bool value) { desktop[size_t(kind)] = value; }
    bool webhookOn(NoticeKind kind) const { return webhook[size_t(kind)]; }
    void setWebhook(NoticeKind kind, bool value) { webhook[size_t(kind)] = value; }
};

// Summaries go to the webhook only.
inline bool noticeReachesDesktop(NoticeKind kind)
{
    return kind != NoticeKind::Summary;
}

// "NotifyBotStopped", "NotifyErrorDialog", "NotifyDeathLimit", "NotifyRestarting",
// "NotifyGaveUp"; the webhook's: "WebhookBotStopped" ... "WebhookSummary".
QString noticeKey(NoticeKind kind);
QString webhookNoticeKey(NoticeKind kind);
// What a switch is about, for the window.
QString noticeCaption(NoticeKind kind);
NoticeSwitches readNoticeSwitches(const QString& file);
// One switch into the file; every other line stays. False when it cannot be written.
bool writeNoticeSwitch(const QString& file, NoticeKind kind, bool on, bool webhook = false);

class Notices {
public:
    // Shows a notice on the desktop.
    std::function<void(const QString& title, const QString& text)> send;
    // Posts a notice to the webhook; unset while none is set.
    std::function<void(const QString& title, const QString& text)> sendWebhook;
    // The tool's log gets every notice, told or switched off.
    std::function<void(const QString& line)> log;
    NoticeSwitches switches;
    // At most one notice of a kind this often reaches the desktop: an engine
    // that says the same in a loop does not flood it.
    int leastGapMs = 60000;

    void botStopped(const QString& why);
    void errorShown(const QString& title, const QString& description);
    void restarting(const QString& text);
    void gaveUp(const QString& text);
    void summary(const QString& text);
    // Once a tick: the deaths the engine counts and the profile's revive limit
    // (anything but a number above 0 is no limit). Told once per session.
    void deathsCounted(const QString& deaths, const QString& limit);
    // A new session: its death limit may be told again.
    void sessionStarted() { m_deathLimitTold = false; }

private:
    void tell(NoticeKind kind, const QString& title, const QString& text);
    bool m_deathLimitTold = false;
    std::array<QElapsedTimer, kNoticeKinds.size()> m_lastTold;
};

} // namespace velto

#pragma once
// What the tool tells the desktop while nobody watches it: the bot stopped
// without being asked, an error dialog came up, the profile's death limit was
// reached. Each kind can be switched off; the switches live in the program
// settings file, section "Notifications", "1" on and "0" off, on when missing.

#include <QString>
#include <functional>

namespace velto {

enum class NoticeKind { BotStopped, ErrorShown, DeathLimit };

inline constexpr const char* kNoticesSection = "Notifications";

struct NoticeSwitches {
    bool botStopped = true;
    bool errorShown = true;
    bool deathLimit = true;

    bool on(NoticeKind kind) const;
    void set(NoticeKind kind, bool on);
};

// "NotifyBotStopped", "NotifyErrorDialog", "NotifyDeathLimit".
QString noticeKey(NoticeKind kind);
NoticeSwitches readNoticeSwitches(const QString& file);
// One switch into the file; every other line stays. False when it cannot be written.
bool writeNoticeSwitch(const QString& file, NoticeKind kind, bool on);

class Notices {
public:
    // Shows a notice on the desktop.
    std::function<void(const QString& title, const QString& text)> send;
    // The tool's log gets every notice, told or switched off.
    std::function<void(const QString& line)> log;
    NoticeSwitches switches;

    void botStopped(const QString& why);
    void errorShown(const QString& title, const QString& description);
    // Once a tick: the deaths the engine counts and the profile's revive limit
    // (anything but a number above 0 is no limit). Told once per session.
    void deathsCounted(const QString& deaths, const QString& limit);
    // A new session: its death limit may be told again.
    void sessionStarted() { m_deathLimitTold = false; }

private:
    void tell(NoticeKind kind, const QString& title, const QString& text);
    bool m_deathLimitTold = false;
};

} // namespace velto

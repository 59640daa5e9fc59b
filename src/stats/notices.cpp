/*
 * Decides which notices reach the desktop and the webhook, and keeps their switches in the
 * settings file. The public methods of Notices give each event its kind and title and end in tell,
 * which applies the switches, limits repeats on the desktop, logs and then calls the callbacks
 * that are set. The state kept between calls is a timer per kind and the flag that a death limit
 * was already told. The switch functions share the key functions, so what one writes the other
 * finds.
 */
#include "notices.h"

#include "text/cp1252.h"
#include "text/files.h"
#include "text/ini.h"

namespace velto {

// These names are stored in users' settings files: after a renaming, a switch that was off would
// no longer be found and would count as on. They do not all follow the enumerator, as ErrorShown
// shows.
QString noticeKey(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::BotStopped:
        return QStringLiteral("NotifyBotStopped");
    case NoticeKind::ErrorShown:
        return QStringLiteral("NotifyErrorDialog");
    case NoticeKind::DeathLimit:
        return QStringLiteral("NotifyDeathLimit");
    case NoticeKind::Restarting:
        return QStringLiteral("NotifyRestarting");
    case NoticeKind::GaveUp:
        return QStringLiteral("NotifyGaveUp");
    case NoticeKind::Summary:
        return QStringLiteral("NotifySummary");
    }
    return {};
}

QString webhookNoticeKey(NoticeKind kind)
{
    QString key = noticeKey(kind);
    // Swaps the six letters of "Notify", so "NotifyGaveUp" becomes "WebhookGaveUp". Every name
    // from noticeKey has to start with that word.
    return key.replace(0, 6, QStringLiteral("Webhook"));
}

QString noticeCaption(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::BotStopped:
        return QStringLiteral("When the bot stops without being asked");
    case NoticeKind::ErrorShown:
        return QStringLiteral("When an error dialog comes up");
    case NoticeKind::DeathLimit:
        return QStringLiteral("When the profile's revive limit is reached");
    case NoticeKind::Restarting:
        return QStringLiteral("When the bot is played again after a stop");
    case NoticeKind::GaveUp:
        return QStringLiteral("When restarting gives up");
    case NoticeKind::Summary:
        return QStringLiteral("How each session went");
    }
    return {};
}

NoticeSwitches readNoticeSwitches(const QString& file)
{
    QByteArray bytes;
    readFileBytes(file, kMaxSmallFileSize, bytes);
    const IniDocument doc(cp1252::decode(bytes));
    NoticeSwitches s;
    const QString section = QString::fromLatin1(kNoticesSection);
    for (NoticeKind kind : kNoticeKinds) {
        // Only a written "0" switches a notice off.
        const QString desktop = doc.find(section, noticeKey(kind));
        s.set(kind, desktop.isNull() || iniNumber(desktop) != 0);
        const QString webhook = doc.find(section, webhookNoticeKey(kind));
        s.setWebhook(kind, webhook.isNull() || iniNumber(webhook) != 0);
    }
    return s;
}

bool writeNoticeSwitch(const QString& file, NoticeKind kind, bool on, bool webhook)
{
    // Writes the same "1" and "0" that readNoticeSwitches tells apart.
    return writeIniValue(file, QString::fromLatin1(kNoticesSection),
                         webhook ? webhookNoticeKey(kind) : noticeKey(kind), on ? u"1" : u"0");
}

void Notices::tell(NoticeKind kind, const QString& title, const QString& text)
{
    // The desktop gets one of a kind a minute; the webhook every one (its sender
    // bounds what waits).
    QElapsedTimer& last = m_lastTold[size_t(kind)];
    const bool desktop = noticeReachesDesktop(kind) && switches.on(kind);
    // A timer never started is not valid, so the first notice of a kind always passes. With a gap
    // of 60000 ms and one told at 0 s, repeats at 20 s and 59 s are held back and one at 60 s is
    // told.
    const bool tooSoon = desktop && last.isValid() && last.elapsed() < leastGapMs;
    const bool on = desktop && !tooSoon;
    const bool phone = sendWebhook && switches.webhookOn(kind);
    // Logged before anything is sent, and also when nothing will be. The three values go in
    // through one arg call, so a "%1" within a title or text stays as written.
    if (log)
        log(QStringLiteral("Notice%1: %2: %3")
                .arg(on || phone ? (tooSoon ? QStringLiteral(
                                                  " (not on the desktop: one of its kind a minute)")
                                            : QString())
                     : tooSoon   ? QStringLiteral(" (one of its kind a minute)")
                                 : QStringLiteral(" (off)"),
                     title, text));
    // Started only for a notice that passed. If held back ones restarted it too, an event
    // repeating every few seconds would be told once and then never again.
    if (on)
        last.start();
    if (on && send)
        send(title, text);
    if (phone)
        sendWebhook(title, text);
}

void Notices::restarting(const QString& text)
{
    tell(NoticeKind::Restarting, QStringLiteral("The bot restarts"), text);
}

void Notices::gaveUp(const QString& text)
{
    tell(NoticeKind::GaveUp, QStringLiteral("The bot gave up restarting"), text);
}

void Notices::summary(const QString& text)
{
    tell(NoticeKind::Summary, QStringLiteral("Session summary"), text);
}

void Notices::botStopped(const QString& why)
{
    tell(NoticeKind::BotStopped, QStringLiteral("The bot stopped"), why);
}

void Notices::errorShown(const QString& title, const QString& description)
{
    tell(NoticeKind::ErrorShown, title.isEmpty() ? QStringLiteral("Error") : title, description);
}

void Notices::deathsCounted(const QString& deaths, const QString& limit)
{
    bool deathsOk = false, limitOk = false;
    const qlonglong d = deaths.trimmed().toLongLong(&deathsOk);
    const qlonglong l = limit.trimmed().toLongLong(&limitOk);
    // An empty or unreadable count leaves the flag alone, so a tick without figures cannot cause a
    // second notice.
    if (!deathsOk || !limitOk || l <= 0)
        return;
    // A new login counts from 0 again: the limit may be reached again.
    if (d < l) {
        m_deathLimitTold = false;
        return;
    }
    if (m_deathLimitTold)
        return;
    // Set whether or not the switches let the notice out. With a limit of 10, a count of 10 tells,
    // 11 stays silent, and a count below 10 makes it ready again.
    m_deathLimitTold = true;
    tell(NoticeKind::DeathLimit, QStringLiteral("Death limit reached"),
         QStringLiteral("%1 deaths of the profile's limit of %2").arg(d).arg(l));
}

} // namespace velto

/*
 * Decides which events become desktop notices and keeps one on/off switch per kind in an ini file.
 * The event methods word their notice and pass it to tell, which logs it and sends it when its
 * switch is on. The death limit also has a flag, so repeated counts above the limit give one
 * notice.
 */
#include "notices.h"

#include "text/cp1252.h"
#include "text/files.h"
#include "text/ini.h"

namespace velto {

bool NoticeSwitches::on(NoticeKind kind) const
{
    switch (kind) {
    case NoticeKind::BotStopped:
        return botStopped;
    case NoticeKind::ErrorShown:
        return errorShown;
    case NoticeKind::DeathLimit:
        return deathLimit;
    }
    // Reached for a value outside the enum, which counts as on.
    return true;
}

void NoticeSwitches::set(NoticeKind kind, bool value)
{
    switch (kind) {
    case NoticeKind::BotStopped:
        botStopped = value;
        break;
    case NoticeKind::ErrorShown:
        errorShown = value;
        break;
    case NoticeKind::DeathLimit:
        deathLimit = value;
        break;
    }
}

QString noticeKey(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::BotStopped:
        return QStringLiteral("NotifyBotStopped");
    case NoticeKind::ErrorShown:
        return QStringLiteral("NotifyErrorDialog");
    case NoticeKind::DeathLimit:
        return QStringLiteral("NotifyDeathLimit");
    }
    return {};
}

NoticeSwitches readNoticeSwitches(const QString& file)
{
    QByteArray bytes;
    readFileBytes(file, kMaxSmallFileSize, bytes);
    const IniDocument doc(cp1252::decode(bytes));
    NoticeSwitches s;
    for (NoticeKind kind : {NoticeKind::BotStopped, NoticeKind::ErrorShown, NoticeKind::DeathLimit}) {
        // A null text means the key is missing, which has to be tested before the text is read as
        // a number.
        const QString v = doc.find(QString::fromLatin1(kNoticesSection), noticeKey(kind));
        // Only a written "0" switches a notice off.
        s.set(kind, v.isNull() || iniNumber(v) != 0);
    }
    return s;
}

bool writeNoticeSwitch(const QString& file, NoticeKind kind, bool on)
{
    // This changes the file alone: a NoticeSwitches already in memory keeps its value until it is
    // set or read again.
    return writeIniValue(file, QString::fromLatin1(kNoticesSection), noticeKey(kind),
                         on ? u"1" : u"0");
}

void Notices::tell(NoticeKind kind, const QString& title, const QString& text)
{
    const bool on = switches.on(kind);
    // All three texts go in through one arg call, so a "%1" inside a title or text is not taken
    // for a placeholder.
    if (log)
        log(QStringLiteral("Notice%1: %2: %3").arg(on ? QString() : QStringLiteral(" (off)"), title, text));
    if (on && send)
        send(title, text);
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
    // Returning before the flag is touched means that an unreadable count does not make the notice
    // due again.
    if (!deathsOk || !limitOk || l <= 0)
        return;
    // A new login counts from 0 again: the limit may be reached again.
    if (d < l) {
        // With a limit of 5, the counts 4, 5, 6 tell once, at 5. After a fall to 0 the next 5
        // tells again.
        m_deathLimitTold = false;
        return;
    }
    if (m_deathLimitTold)
        return;
    // Set whether or not the switch is on, so switching the notice on later does not bring up a
    // limit that was already passed.
    m_deathLimitTold = true;
    tell(NoticeKind::DeathLimit, QStringLiteral("Death limit reached"),
         QStringLiteral("%1 deaths of the profile's limit of %2").arg(d).arg(l));
}

} // namespace velto

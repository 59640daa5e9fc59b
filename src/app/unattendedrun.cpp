/*
 * Ties the restart policy, the webhook sender, the summary timer and the autostart entry to one
 * set of settings. The settings are read from the file once, at construction; after that a change
 * goes through set(), which checks it, writes the file, replaces the copy in memory and calls
 * applySettings() to pass it on. Session calls from outside switch the summary timer on and off,
 * and both notices and the page's test button end in post(). The page keeps no settings of its own
 * here: its hooks read and write this object.
 */
#include "unattendedrun.h"

#include "platform/webhooksender.h"
#include "shell/autostart.h"
#include "shell/webhook.h"
#include "text/cp1252.h"

#include "stats/notices.h"
#include "stats/samples.h"
#include "stats/ui/unattendedpage.h"
#include <QFileInfo>

namespace velto {

// env is moved into m_env, so the body has to use m_env; the parameter is left without a usable
// value. m_supervisor and m_sender exist before the body runs, which the wiring below relies on.
UnattendedRun::UnattendedRun(const Clock& clock, Notices& notices, UnattendedEnv env,
                             QObject* parent)
    : QObject(parent), m_clock(clock), m_notices(notices), m_env(std::move(env)),
      m_supervisor(clock), m_sender(std::make_unique<WebhookSender>())
{
    QStringList warnings;
    m_settings = readUnattendedSettings(m_env.settingsFile, &warnings);
    for (const QString& w : std::as_const(warnings))
        m_env.log(w);
    // With an address set, the settings file holds a secret, so its protection is asked for at
    // start; without one it is left alone.
    if (!m_settings.webhookUrl.isEmpty())
        protectSecretFile(m_env.settingsFile);
    SupervisorHooks hooks;
    hooks.playing = m_env.playing;
    hooks.stopStalled = m_env.stopStalled;
    hooks.play = m_env.play;
    hooks.holdOff = m_env.holdOff;
    hooks.log = m_env.log;
    // The second argument tells the main window whether the line can be cancelled. It is asked of
    // the supervisor at the moment the text is shown, so it follows the countdown and not the
    // wording.
    hooks.showStatus = [this](const QString& text) {
        if (m_env.showNote)
            m_env.showNote(text, m_supervisor.counting());
    };
    hooks.countingChanged = m_env.countingChanged;
    m_supervisor.setHooks(std::move(hooks));
    connect(&m_supervisor, &RestartSupervisor::restarting, this,
            [this](const QString& text) { m_notices.restarting(text); });
    connect(&m_supervisor, &RestartSupervisor::gaveUp, this,
            [this](const QString& text) { m_notices.gaveUp(text); });
    // The periods are whole hours, so the timer type that keeps time to about a second is exact
    // enough and wakes the machine less.
    m_summaryTimer.setTimerType(Qt::VeryCoarseTimer);
    // The timer repeats, and each summary covers the samples of the session so far, not just those
    // since the last one.
    connect(&m_summaryTimer, &QTimer::timeout, this, [this] {
        if (m_env.samples)
            m_notices.summary(summaryText(summariseSamples(m_env.samples())));
    });
    // Comes last because it needs the supervisor and the settings in place. m_sessionOn is still
    // false, so no summary period starts here.
    applySettings();
}

// Defined here, where WebhookSender is a complete type; the header just declares it, and
// unique_ptr could not delete it there.
UnattendedRun::~UnattendedRun() = default;

// Hands m_settings to the supervisor, the notices and the timer; run at construction and after
// each accepted set(). The timer counts milliseconds, so 6 hours become 21600000. Comparing that
// with the current interval lets a change to some other key pass without restarting a period that
// is already running.
void UnattendedRun::applySettings()
{
    m_supervisor.setSettings(m_settings);
    // The hook is given or taken away as a whole. It captures no address or format: post() reads
    // them from m_settings at sending time.
    if (webhookUrlAcceptable(m_settings.webhookUrl))
        m_notices.sendWebhook = [this](const QString& title, const QString& text) {
            post(title, text, {});
        };
    else
        m_notices.sendWebhook = nullptr;
    // Switched on or changed while a session plays: from now on.
    if (m_settings.summaryHours <= 0)
        m_summaryTimer.stop();
    else if (m_sessionOn && m_summaryTimer.interval() != m_settings.summaryHours * 3600 * 1000)
        m_summaryTimer.start(m_settings.summaryHours * 3600 * 1000);
}

// A waiting restart comes first: the press is used up by cancelling it, and the caller must not
// start or pause as well. Otherwise a press while paused tells the supervisor the user has played,
// and a press while playing marks the coming end as "pause", replacing a label set earlier.
bool UnattendedRun::userPressedPlay(bool paused)
{
    if (m_supervisor.counting()) {
        m_supervisor.cancel(QStringLiteral("the user"));
        return true;
    }
    if (paused)
        m_supervisor.userPlayed();
    else
        m_endLabel = QStringLiteral("pause");
    return false;
}

// Reading and resetting are one step, so a label set through setEndLabel() serves one session end.
// A second call without a new label gives "pause".
QString UnattendedRun::takeEndLabel()
{
    return std::exchange(m_endLabel, QStringLiteral("pause"));
}

// m_sessionOn is kept even with summaries off, so that applySettings() can start the timer if they
// are switched on in mid-session.
void UnattendedRun::sessionStarted()
{
    m_sessionOn = true;
    if (m_settings.summaryHours > 0)
        m_summaryTimer.start(m_settings.summaryHours * 3600 * 1000);
}

void UnattendedRun::sessionStopped()
{
    m_sessionOn = false;
    m_summaryTimer.stop();
}

// The timer stops first, so no periodic summary of the same session follows the final one.
void UnattendedRun::sessionEnded(const SessionSummary& summary)
{
    sessionStopped();
    m_notices.summary(summaryText(summary) + QStringLiteral("; ended: ") + summary.ended);
}

// Sends one notice, for the notices' hook and for the test button. outcome may be empty; when
// given, it hears about a refusal here as well as the sender's answer.
void UnattendedRun::post(const QString& title, const QString& text,
                         std::function<void(const QString&)> outcome)
{
    const QString url = m_settings.webhookUrl;
    const QString host = webhookHost(url);
    // The address is checked again because the test button comes here without passing the check in
    // applySettings(). An unknown format name in the settings ends in the same refusal, with
    // nothing sent or logged and m_lastPost unchanged.
    const std::optional<WebhookFormat> format = webhookFormatFromName(m_settings.webhookFormat);
    if (!webhookUrlAcceptable(url) || !format) {
        if (outcome)
            outcome(QStringLiteral("No webhook address is set (http or https)."));
        return;
    }
    // A custom format without its template posts what chat services take.
    const WebhookFormat used =
        *format == WebhookFormat::JsonCustom && m_settings.webhookTemplate.trimmed().isEmpty()
            ? WebhookFormat::JsonContent
            : *format;
    // A template of blanks alone counts as missing, so JsonContent is used for this request; the
    // stored format stays as it was.
    const WebhookPost request =
        buildWebhookPost(url, used, m_settings.webhookTemplate, title, text);
    // The address holds a secret: the log names its host alone.
    m_sender->send(request, [this, host, outcome](const WebhookOutcome& o) {
        // With status 204 the log reads "Webhook to <host>: sent (204)" and the page shows "Last
        // notice: sent (204)".
        const QString said = o.sent ? QStringLiteral("sent (%1)").arg(o.status)
                                    : QStringLiteral("not sent: %1").arg(o.error);
        if (m_env.log)
            m_env.log(QStringLiteral("Webhook to %1: %2").arg(host, said));
        // Shown on the page too: a refused certificate is seen, not only logged.
        m_lastPost = QStringLiteral("Last notice: ") + said;
        if (outcome)
            outcome(o.sent ? QStringLiteral("Sent: the service answered %1.").arg(o.status)
                           : QStringLiteral("Not sent: %1").arg(o.error));
    });
}

// Works on a copy, so each refusal leaves the running settings untouched. An empty optional means
// the value was accepted and written.
std::optional<QString> UnattendedRun::set(const QString& key, const QString& value)
{
    UnattendedSettings next = m_settings;
    // What goes into the file. For numbers and the restart switch it is rebuilt from the parsed
    // value, so the file gets one spelling whatever was typed.
    QString stored = value;
    bool known = false;
    for (UnattendedNumber which : {UnattendedNumber::RestartDelay, UnattendedNumber::RestartLimit,
                                   UnattendedNumber::RestartWindow, UnattendedNumber::Stalled,
                                   UnattendedNumber::SummaryHours}) {
        if (key != unattendedKey(which))
            continue;
        known = true;
        const std::optional<int> n = checkedUnattendedNumber(which, value);
        if (!n)
            return QStringLiteral("%1 must be %2.").arg(key, unattendedRangeText(which));
        next.setNumber(which, *n);
        stored = QString::number(*n);
    }
    if (key == u"RestartWhenStopped") {
        known = true;
        // Exactly "1" means on; any other text, "true" included, is stored as "0".
        next.restartWhenStopped = value == u"1";
        stored = next.restartWhenStopped ? QStringLiteral("1") : QStringLiteral("0");
    } else if (key == u"WebhookUrl") {
        known = true;
        // One line of plain text: it goes into the settings file and a request.
        if (!value.isEmpty() &&
            (!webhookUrlAcceptable(value) || value.contains(u'\n') || value.contains(u'\r')))
            return QStringLiteral("The webhook address must be an http or https address.");
        next.webhookUrl = value;
    } else if (key == u"WebhookFormat") {
        known = true;
        if (!webhookFormatFromName(value))
            return QStringLiteral("Unknown webhook format.");
        next.webhookFormat = value;
    } else if (key == u"WebhookTemplate") {
        known = true;
        if (value.contains(u'\n') || value.contains(u'\r'))
            return QStringLiteral("The template must be one line.");
        // An empty template is accepted, since post() then falls back to JsonContent.
        if (!value.isEmpty() && !value.contains(u"{text}") && !value.contains(u"{title}"))
            return QStringLiteral("The template must hold {title} or {text}.");
        next.webhookTemplate = value;
    }
    if (!known)
        return QStringLiteral("Unknown setting.");
    // The settings file keeps the characters of its code page only.
    if (!cp1252::canEncode(stored))
        return QStringLiteral("%1 may hold only the characters of Western European text.").arg(key);
    // The file is written before memory changes: if that fails, the old settings stay in force and
    // agree with what the page is told.
    if (!writeUnattendedValue(m_env.settingsFile, key, stored))
        return QStringLiteral("Settings file error:The file cannot be written: ") +
               m_env.settingsFile;
    m_settings = next;
    applySettings();
    return std::nullopt;
}

// The entry is this copy's when program and data folder both match. Canonical paths resolve
// symbolic links, so an entry that names the program through a link still counts, while the same
// program with another data folder does not.
bool UnattendedRun::ownEntry(const AutostartState& entry) const
{
    return entry.present &&
           QFileInfo(entry.program).canonicalFilePath() ==
               QFileInfo(m_env.program).canonicalFilePath() &&
           entry.dataDir == m_env.dataDirOption;
}

UnattendedPage* UnattendedRun::makePage(QWidget* parent, std::function<void(const QString&)> tell)
{
    UnattendedPageHooks hooks;
    // Built anew at each call, so the page sees the current settings, autostart entry and last
    // webhook answer. Numbers travel as text, the form set() takes back.
    hooks.values = [this] {
        UnattendedValues v;
        v.restartWhenStopped = m_settings.restartWhenStopped;
        v.restartDelay = QString::number(m_settings.restartDelaySeconds);
        v.restartLimit = QString::number(m_settings.restartLimit);
        v.restartWindow = QString::number(m_settings.restartWindowMinutes);
        v.stalledSeconds = QString::number(m_settings.stalledSeconds);
        v.summaryHours = QString::number(m_settings.summaryHours);
        v.webhookUrl = m_settings.webhookUrl;
        v.webhookFormat = m_settings.webhookFormat;
        v.webhookTemplate = m_settings.webhookTemplate;
        // The entry of this copy: another copy's entry is not this one's box.
        const AutostartState entry = readAutostartEntry(m_env.autostartFile);
        v.startWithDesktop = ownEntry(entry);
        // Another copy's play option must not show through, hence the tie to startWithDesktop.
        v.autostartPlay = v.startWithDesktop && entry.play;
        v.webhookResult = m_lastPost;
        return v;
    };
    hooks.set = [this](const QString& key, const QString& value) { return set(key, value); };
    // Switching off removes the entry if it is this copy's own, and otherwise reports success
    // without touching it. Switching on goes straight to the write.
    hooks.setAutostart = [this](bool on, bool play) -> std::optional<QString> {
        if (!on && !ownEntry(readAutostartEntry(m_env.autostartFile)))
            return std::nullopt; // another copy's entry stays
        if (!on)
            return removeAutostartEntry(m_env.autostartFile)
                       ? std::nullopt
                       : std::optional<QString>(
                             QStringLiteral("The autostart entry cannot be removed: ") +
                             m_env.autostartFile);
        if (!writeAutostartEntry(m_env.autostartFile, m_env.program, m_env.dataDirOption, true,
                                 play))
            return QStringLiteral("The autostart entry cannot be written: ") + m_env.autostartFile;
        if (m_env.log)
            m_env.log(QStringLiteral("Starts with the desktop: ") + m_env.autostartFile);
        return std::nullopt;
    };
    // Runs through post() like a real notice, so it tests the stored address and format, and its
    // result also reaches the log and m_lastPost.
    hooks.testWebhook = [this](std::function<void(const QString&)> done) {
        post(QStringLiteral("Velto-tool"),
             QStringLiteral("A test notice: notices reach this address."), std::move(done));
    };
    hooks.tell = std::move(tell);
    return new UnattendedPage(std::move(hooks), parent);
}

} // namespace velto

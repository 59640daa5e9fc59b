/*
 * Builds a settings form around one loop: a user's change goes through apply() or applyAutostart()
 * to a hook, a refusal goes to the tell hook, and refresh() then reloads the form from the values
 * hook. The constructor only creates and wires the controls; their contents first arrive with
 * refresh(), which showEvent() runs on each show. Text fields rely on QLineEdit's modified flag to
 * tell a user's edit from text put in by code. The test notice stands outside the loop: its answer
 * comes through a callback and goes straight to the result label.
 */
#include "unattendedpage.h"

#include "l10n/translations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

UnattendedPage::UnattendedPage(UnattendedPageHooks hooks, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(u"PageUnattended"_s);
    auto* layout = new QVBoxLayout(this);

    auto* restart = new QGroupBox(u"When the bot stops without being asked"_s, this);
    auto* rf = new QFormLayout(restart);
    m_restart = new QCheckBox(u"Play it again"_s, restart);
    m_restart->setObjectName(u"chkRestartWhenStopped"_s);
    // clicked fires for the user's action and not for setChecked(), so refresh() can set the box
    // without handing the value back. The setting travels as the text 1 or 0.
    connect(m_restart, &QCheckBox::clicked, this,
            [this](bool on) { apply(u"RestartWhenStopped"_s, on ? u"1"_s : u"0"_s); });
    rf->addRow(m_restart);
    m_delay = addNumber(rf, "txtRestartDelay", u"First delay (seconds, doubled each time):"_s,
                        u"RestartDelaySeconds"_s);
    m_limit = addNumber(rf, "txtRestartLimit", u"At most this many restarts"_s, u"RestartLimit"_s);
    m_window = addNumber(rf, "txtRestartWindow", u"within (minutes):"_s, u"RestartWindowMinutes"_s);
    m_stalled = addNumber(rf, "txtStalledSeconds", u"Stalled after silent seconds (0 off):"_s,
                          u"StalledSeconds"_s);
    layout->addWidget(restart);

    auto* hook = new QGroupBox(u"Notices to a phone (webhook)"_s, this);
    auto* hf = new QFormLayout(hook);
    auto* urlRow = new QWidget(hook);
    auto* ul = new QHBoxLayout(urlRow);
    ul->setContentsMargins(0, 0, 0, 0);
    m_url = new QLineEdit(urlRow);
    m_url->setObjectName(u"txtWebhookUrl"_s);
    // The address holds a secret: shown only when asked.
    m_url->setEchoMode(QLineEdit::Password);
    m_url->setPlaceholderText(u"https://..."_s);
    connect(m_url, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field merely loses focus, so an untouched address is
        // not handed on. The flag is cleared before apply(), because the refresh() at its end
        // skips a focused, modified field and a refused address would stay in view.
        if (m_url->isModified()) {
            m_url->setModified(false);
            apply(u"WebhookUrl"_s, m_url->text().trimmed());
        }
    });
    auto* show = new QPushButton(u"Show"_s, urlRow);
    show->setObjectName(u"cmd_showWebhookUrl"_s);
    show->setCheckable(true);
    connect(show, &QPushButton::toggled, this, [this, show](bool on) {
        m_url->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
        show->setText(uiText(on ? u"Hide"_s : u"Show"_s));
    });
    ul->addWidget(m_url, 1);
    ul->addWidget(show);
    hf->addRow(u"Address:"_s, urlRow);
    m_format = new QComboBox(hook);
    m_format->setObjectName(u"cboWebhookFormat"_s);
    // The item texts are the setting's values themselves: the chosen one is handed on as it stands
    // and refresh() selects by the same text, so they are not to be translated.
    m_format->addItems({u"json-content"_s, u"json-text"_s, u"plain"_s, u"json-custom"_s});
    connect(m_format, &QComboBox::activated, this,
            [this] { apply(u"WebhookFormat"_s, m_format->currentText()); });
    hf->addRow(u"Format:"_s, m_format);
    m_template = new QLineEdit(hook);
    m_template->setObjectName(u"txtWebhookTemplate"_s);
    m_template->setPlaceholderText(uR"({"msg": "{title}: {text}"})"_s);
    connect(m_template, &QLineEdit::editingFinished, this, [this] {
        if (m_template->isModified()) {
            m_template->setModified(false);
            // Unlike the address, the template is handed on untrimmed, with any blanks at its
            // ends.
            apply(u"WebhookTemplate"_s, m_template->text());
        }
    });
    hf->addRow(u"Template (json-custom):"_s, m_template);
    m_summary =
        addNumber(hf, "txtSummaryHours", u"Summary every N hours (0 off):"_s, u"SummaryHours"_s);
    auto* testRow = new QWidget(hook);
    auto* tl = new QHBoxLayout(testRow);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* test = new QPushButton(u"Send a test notice"_s, testRow);
    test->setObjectName(u"cmd_testWebhook"_s);
    m_result = new QLabel(testRow);
    m_result->setObjectName(u"LabelWebhookResult"_s);
    // An outcome may hold markup characters; as plain text they are shown, not rendered.
    m_result->setTextFormat(Qt::PlainText);
    m_result->setWordWrap(true);
    connect(test, &QPushButton::clicked, this, [this] {
        if (!m_hooks.testWebhook)
            return;
        // This text doubles as the mark of a pending test: while the label shows it, refresh()
        // does not put the previous result over it.
        m_result->setText(uiText(u"Sending..."));
        // The answer may come after the page is gone; the QPointer is then null and the outcome is
        // dropped.
        QPointer<QLabel> result = m_result;
        m_hooks.testWebhook([result](const QString& outcome) {
            if (result)
                result->setText(uiText(outcome));
        });
    });
    tl->addWidget(test);
    tl->addWidget(m_result, 1);
    hf->addRow(testRow);
    layout->addWidget(hook);

    auto* desktop = new QGroupBox(u"Start"_s, this);
    auto* dl = new QHBoxLayout(desktop);
    m_autostart = new QCheckBox(u"Start with the desktop"_s, desktop);
    m_autostart->setObjectName(u"chkStartWithDesktop"_s);
    m_autostartPlay = new QCheckBox(u"and play"_s, desktop);
    m_autostartPlay->setObjectName(u"chkAutostartPlay"_s);
    // Both boxes share one slot because the hook takes the two states together.
    connect(m_autostart, &QCheckBox::clicked, this, &UnattendedPage::applyAutostart);
    connect(m_autostartPlay, &QCheckBox::clicked, this, &UnattendedPage::applyAutostart);
    dl->addWidget(m_autostart);
    dl->addWidget(m_autostartPlay);
    dl->addStretch();
    layout->addWidget(desktop);
    layout->addStretch();
}

// The field hands its trimmed text to apply() under key. Nothing here checks that it is a number:
// the set hook decides, and after a refusal refresh() replaces the text.
QLineEdit* UnattendedPage::addNumber(QFormLayout* form, const char* objectName,
                                     const QString& caption, const QString& key)
{
    auto* edit = new QLineEdit(form->parentWidget());
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u"0000000"_s) + 16);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, key] {
        if (!edit->isModified())
            return;
        edit->setModified(false);
        apply(key, edit->text().trimmed());
    });
    form->addRow(caption, edit);
    return edit;
}

void UnattendedPage::apply(const QString& key, const QString& value)
{
    // Without a set hook the change counts as accepted, yet refresh() still puts back what the
    // values hook gives.
    const std::optional<QString> refused = m_hooks.set ? m_hooks.set(key, value) : std::nullopt;
    if (refused && m_hooks.tell)
        m_hooks.tell(*refused);
    refresh(); // a refused value gives way to the last good one
}

void UnattendedPage::applyAutostart()
{
    // The boxes already show the new click at this point; after a failure refresh() returns them
    // to the state the values hook reports.
    const std::optional<QString> failed =
        m_hooks.setAutostart
            ? m_hooks.setAutostart(m_autostart->isChecked(), m_autostartPlay->isChecked())
            : std::nullopt;
    if (failed && m_hooks.tell)
        m_hooks.tell(*failed);
    refresh();
}

void UnattendedPage::refresh()
{
    // Without a values hook the form falls back to the defaults: boxes off, text fields empty.
    const UnattendedValues v = m_hooks.values ? m_hooks.values() : UnattendedValues{};
    const QSignalBlocker a(m_restart), b(m_format), c(m_autostart), d(m_autostartPlay);
    m_restart->setChecked(v.restartWhenStopped);
    const auto setText = [](QLineEdit* edit, const QString& text) {
        // Text still being typed is kept: with 30 typed over 10 and the field not yet left, a
        // refresh leaves 30 standing. Any other field is overwritten, and setText() clears its
        // modified flag.
        if (!edit->hasFocus() || !edit->isModified())
            edit->setText(text);
    };
    setText(m_delay, v.restartDelay);
    setText(m_limit, v.restartLimit);
    setText(m_window, v.restartWindow);
    setText(m_stalled, v.stalledSeconds);
    setText(m_summary, v.summaryHours);
    setText(m_url, v.webhookUrl);
    setText(m_template, v.webhookTemplate);
    // The box is not editable, so a format missing from its list leaves the selection as it was.
    m_format->setCurrentText(v.webhookFormat);
    m_autostart->setChecked(v.startWithDesktop);
    m_autostartPlay->setChecked(v.autostartPlay);
    // The second box keeps its tick while disabled, so applyAutostart() still hands that state on.
    m_autostartPlay->setEnabled(v.startWithDesktop);
    if (!v.webhookResult.isEmpty() && m_result->text() != uiText(u"Sending..."))
        m_result->setText(uiText(v.webhookResult));
}

void UnattendedPage::showEvent(QShowEvent* event)
{
    refresh();
    QWidget::showEvent(event);
}

} // namespace velto

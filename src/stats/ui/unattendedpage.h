#pragma once
// The "Unattended" page of the statistics window: restarting after a stop, the
// stall watch, the webhook for a phone, and starting with the desktop. It holds
// no value of its own: it shows what the hooks give and hands every change on;
// a change the hooks refuse is told and the field shows its last good value.

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velto {

struct UnattendedValues {
    bool restartWhenStopped = false;
    QString restartDelay, restartLimit, restartWindow, stalledSeconds, summaryHours;
    QString webhookUrl, webhookFormat, webhookTemplate;
    bool startWithDesktop = false;
    bool autostartPlay = false;
    QString webhookResult; // what the webhook answered last
};

struct UnattendedPageHooks {
    std::function<UnattendedValues()> values;
    // Key of the program settings ("RestartDelaySeconds" ...) and the new text;
    // the reason when it is refused.
    std::function<std::optional<QString>(const QString& key, const QString& value)> set;
    // The autostart entry written (on) or removed; the reason when that failed.
    std::function<std::optional<QString>(bool on, bool play)> setAutostart;
    // Posts a test notice; done gets what came back.
    std::function<void(std::function<void(const QString&)> done)> testWebhook;
    std::function<void(const QString&)> tell;
};

class UnattendedPage : public QWidget {
    Q_OBJECT
public:
    explicit UnattendedPage(UnattendedPageHooks hooks, QWidget* parent = nullptr);
    // Shows the values as they are now.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* addNumber(QFormLayout* form, const char* objectName, const QString& caption,
                         const QString& key);
    void apply(const QString& key, const QString& value);
    void applyAutostart();

    UnattendedPageHooks m_hooks;
    QCheckBox* m_restart = nullptr;
    QLineEdit* m_delay = nullptr;
    QLineEdit* m_limit = nullptr;
    QLineEdit* m_window = nullptr;
    QLineEdit* m_stalled = nullptr;
    QLineEdit* m_summary = nullptr;
    QLineEdit* m_url = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_template = nullptr;
    QLabel* m_result = nullptr;
    QCheckBox* m_autostart = nullptr;
    QCheckBox* m_autostartPlay = nullptr;
};

} // namespace velto

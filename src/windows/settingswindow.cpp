#include "settingswindow.h"

#include "formbinder.h"
#include "settingswindows.h"
#include "settingsstyle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

namespace velto {

SettingsWindow::SettingsWindow(SettingsWindows& windows, const QString& form, QWidget* parent)
    : QWidget(parent, Qt::Window), m_windows(windows), m_form(form)
{
    setObjectName(form);
    applySettingsLook(this);
}

SettingsWindow::~SettingsWindow() = default;

SettingsEnv& SettingsWindow::env() const
{
    return m_windows.env();
}

SettingsStore& SettingsWindow::store() const
{
    return m_windows.env().store;
}

void SettingsWindow::bindForm()
{
    m_binder = new FormBinder(store(), m_form, this);
    m_binder->bind();
}

void SettingsWindow::setEscapeCloses(bool on)
{
    if (on && !m_escape) {
        m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(m_escape, &QShortcut::activated, this, &QWidget::close);
    }
    if (m_escape)
        m_escape->setEnabled(on);
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    // The window stays for the run; a close only hides it.
    event->ignore();
    if (m_windows.closeBlocked(m_form) || !closeAllowed())
        return;
    closing();
    hide();
}

void SettingsWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_windows.bringChildrenToFront(m_form);
}

void SettingsWindow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    m_windows.bringChildrenToFront(m_form);
}

void SettingsWindow::onKey(QWidget* widget, int key, std::function<void()> action)
{
    if (!widget)
        return;
    QList<QWidget*> targets{widget};
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        targets << combo->lineEdit();
    for (QWidget* t : targets) {
        t->installEventFilter(this);
        m_keys[t].append({key, action});
        if (key == Qt::Key_Return)
            m_keys[t].append({Qt::Key_Enter, action});
    }
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto it = m_keys.constFind(watched);
        if (it != m_keys.cend()) {
            for (const auto& [k, action] : *it) {
                if (k == key) {
                    action();
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velto

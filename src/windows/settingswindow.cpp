#include "settingswindow.h"

#include "formbinder.h"
#include "settingswindows.h"
#include "settingsstyle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

namespace velto {

using namespace Qt::StringLiterals;

SettingsWindow::SettingsWindow(SettingsWindows& windows, const QString& form, QWidget* parent)
    : QWidget(parent, Qt::Window), m_windows(windows), m_form(form)
{
    setObjectName(form);
    applySettingsLook(this);
    // Ctrl+F finds a setting from any settings window.
    auto* find = new QShortcut(QKeySequence::Find, this);
    // After the key has been handled: its window must not take the focus back.
    connect(find, &QShortcut::activated, this,
            [this] { QTimer::singleShot(0, &m_windows, [this] { m_windows.showSearch(); }); });
}

bool SettingsWindow::reveal(const QString& control)
{
    QWidget* target = findChild<QWidget*>(control);
    // A widget may show a field under a name of its own (the changed mark).
    if (!target && m_binder)
        target = m_binder->widget(control);
    if (!target)
        return false;
    // Outermost page first: a section may hold a tab of its own.
    QList<QWidget*> pages;
    for (QWidget* w = target; w && w != this; w = w->parentWidget())
        if (qobject_cast<QStackedWidget*>(w->parentWidget()))
            pages.prepend(w);
    for (QWidget* page : std::as_const(pages))
        showPage(page);
    if (!target->isVisibleTo(this))
        showPartOf(target);
    if (!target->isVisibleTo(this))
        return false; // nothing the user could see: no focus, no mark
    for (QWidget* w = target->parentWidget(); w && w != this; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            area->ensureWidgetVisible(target);
    raise();
    activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    // A frame round it for a moment, so the eye finds it.
    auto* mark = new QFrame(this);
    mark->setObjectName(u"SettingHighlight"_s);
    mark->setFrameShape(QFrame::Box);
    mark->setLineWidth(2);
    QPalette pal = mark->palette();
    pal.setColor(QPalette::WindowText, QColor(0xFF, 0xC8, 0x00));
    mark->setPalette(pal);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setGeometry(QRect(target->mapTo(this, QPoint(0, 0)), target->size()).adjusted(-3, -3, 3, 3));
    mark->show();
    mark->raise();
    QTimer::singleShot(1500, mark, &QObject::deleteLater);
    return true;
}

void SettingsWindow::showPage(QWidget* page)
{
    if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
        stack->setCurrentWidget(page);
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

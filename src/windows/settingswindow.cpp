#include "settingswindow.h"

#include "l10n/translations.h"

#include "formbinder.h"
#include "platform/prompter.h"
#include "profile/defaults.h"
#include "settings/search.h"
#include "settings/settingsstore.h"
#include "settingsstyle.h"
#include "settingswindows.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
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
    mark->setGeometry(
        QRect(target->mapTo(this, QPoint(0, 0)), target->size()).adjusted(-3, -3, 3, 3));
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

namespace {
// Set on a control while it is marked as changed.
const char* const kChangedProperty = "changedFromDefault";

// The mark of a changed control: a thin bar just left of it, in the colour of
// the tool's messages, so it reads on the dark colours. Sized in logical
// pixels, it scales with the screen; drawn apart from the control, it changes
// no control's own look.
class ChangedMark final : public QWidget {
public:
    explicit ChangedMark(QWidget* control) : QWidget(control->parentWidget()), m_control(control)
    {
        setObjectName(u"ChangedMark"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        follow();
    }
    QWidget* control() const { return m_control; }
    void follow()
    {
        constexpr int kWidth = 3;
        constexpr int kGap = 2;
        const QRect r = m_control->geometry();
        setGeometry(std::max(0, r.x() - kWidth - kGap), r.y(), kWidth, r.height());
        setVisible(!m_control->isHidden());
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF, 0xC8, 0x00));
    }

private:
    QWidget* m_control;
};
// At most this many lines in the Defaults question.
constexpr int kMaxDefaultLines = 20;
} // namespace

void SettingsWindow::bindForm()
{
    m_binder = new FormBinder(store(), m_form, this);
    m_binder->bind();
    m_profileFields = profileFieldsOf(store(), m_form);
    if (m_profileFields.isEmpty())
        return;
    m_markable = QSet<QString>(m_profileFields.cbegin(), m_profileFields.cend());
    m_valueWidgets = m_binder->valueWidgets();
    if (!findChild<QWidget*>(u"cmd_defaults"_s))
        addDefaultsButton();
    if (auto* defaults = findChild<QAbstractButton*>(u"cmd_defaults"_s))
        connect(defaults, &QAbstractButton::clicked, this, &SettingsWindow::setDefaults);
    connect(&store(), &SettingsStore::changed, this, [this](const QString& field) {
        if (m_windows.highlightChanged())
            refreshMark(field);
    });
    connect(&m_windows, &SettingsWindows::highlightChangedSet, this, &SettingsWindow::refreshMarks);
    if (m_windows.highlightChanged())
        refreshMarks();
}

void SettingsWindow::addDefaultsButton()
{
    auto* button = new QPushButton(u"Defaults"_s, this);
    button->setObjectName(u"cmd_defaults"_s);
    button->setToolTip(u"Sets this window's settings to those of a new profile"_s);
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        const bool down = box->direction() == QBoxLayout::TopToBottom;
        box->addWidget(button, 0, down ? Qt::AlignRight : Qt::AlignBottom);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(button, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()),
                        Qt::AlignRight);
    } else if (auto* form = qobject_cast<QFormLayout*>(layout())) {
        form->addRow(button);
    } else {
        button->adjustSize();
        button->move(4, 4);
    }
}

void SettingsWindow::setDefaults()
{
    const SettingsStore& defaults = m_windows.templateSettings();
    const QStringList fields = profileFieldsOf(store(), m_form, defaultsSection());
    QList<ProfileChange> changes = defaultChanges(store(), defaults, fields);
    const QString title = u"Defaults"_s;
    if (changes.isEmpty()) {
        env().prompter.message(u"These settings are at their defaults."_s, MsgIcon::Information,
                               title);
        return;
    }
    nameChanges(changes, m_windows.searchIndex(), store());
    QStringList lines;
    for (const ProfileChange& c : std::as_const(changes)) {
        if (lines.size() == kMaxDefaultLines) {
            lines << uiText(u"... and %1 more").arg(changes.size() - kMaxDefaultLines);
            break;
        }
        lines << changeLine(c);
    }
    // The question in the user's language, its lines already in it.
    if (env().prompter.message(uiText(u"Set these settings to their defaults?\n\n") +
                                   lines.join(u'\n'),
                               MsgIcon::Question, title, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    setToDefaults(store(), env().sections, defaults, fields);
}

QList<QWidget*> SettingsWindow::markedControls() const
{
    QList<QWidget*> out;
    for (QWidget* w : m_valueWidgets)
        if (w->property(kChangedProperty).toBool())
            out << w;
    return out;
}

void SettingsWindow::refreshMarks()
{
    for (const QString& field : std::as_const(m_profileFields))
        refreshMark(field);
}

void SettingsWindow::refreshMark(const QString& field)
{
    if (!m_markable.contains(field))
        return;
    const bool changed =
        m_windows.highlightChanged() && !sameValue(store(), m_windows.templateSettings(), field);
    for (auto it = m_valueWidgets.constFind(field);
         it != m_valueWidgets.cend() && it.key() == field; ++it) {
        QWidget* w = it.value();
        if (w->property(kChangedProperty).toBool() == changed)
            continue;
        w->setProperty(kChangedProperty, changed);
        if (changed && w->parentWidget()) {
            m_marks.insert(w, new ChangedMark(w));
            w->installEventFilter(this);
        } else if (!changed) {
            delete m_marks.take(w);
        }
    }
}

// The shortcut is made the first time it is switched on and merely enabled or disabled after that.
// Switching off before then does nothing.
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
    // closing runs just when both checks let the window go; closeAllowed is not asked if the
    // manager already blocks it.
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

// A press in a window that is already active brings no activation change, so the children are
// raised from here as well.
void SettingsWindow::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    m_windows.bringChildrenToFront(m_form);
}

// Does nothing for a null widget. In an editable combo the keys go to its inner line edit, so both
// are watched; make the combo editable before calling this. An action for Return is recorded for
// the keypad's Enter too.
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
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (auto* mark = static_cast<ChangedMark*>(m_marks.value(watched).data()))
            mark->follow();
        break;
    default:
        break;
    }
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

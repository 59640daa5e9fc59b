/*
 * Gives labels, picture buttons, combos, trees and menus their look, and makes a label act as a
 * button. Mouse, keyboard and screen reader input all end in PressLabel, which calls the virtual
 * showHeld and then emits pressed, released and clicked; subclasses decide only how held looks.
 * LabelButton keeps its colours in the widget's palette and shares one remembered pair with the
 * rest of the program, so the colours must be remembered before the pressed look overwrites them.
 * ImageButton swaps picture names instead and paints itself. The keyboard focus flag gates both
 * the focus frame and the activating keys.
 */
#include "buttonlooks.h"

#include "graphics.h"
#include "text/color.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTreeWidget>

#include <utility>

namespace velto {

namespace {

// Built on the first call and handed out by reference, so the setter writes the same pair the
// getter copies.
LabelColours& remembered()
{
    static LabelColours pair{QColor(Qt::black), QColor(Qt::black)};
    return pair;
}

void setBoxBorder(QLabel* label)
{
    label->setFrameShape(QFrame::Box);
    label->setFrameShadow(QFrame::Plain);
    label->setLineWidth(1);
}

// Walks the subtree depth first. The brush is stored in each item, so nodes added later do not
// have it until the tree is coloured again.
void paintTreeItem(QTreeWidgetItem* item, const QColor& colour)
{
    for (int c = 0; c < item->columnCount(); ++c)
        item->setBackground(c, colour);
    for (int i = 0; i < item->childCount(); ++i)
        paintTreeItem(item->child(i), colour);
}

} // namespace

LabelColours rememberedButtonColours()
{
    return remembered();
}

void rememberButtonColours(const LabelColours& colours)
{
    remembered() = colours;
}

LabelColours labelColours(const QLabel* label)
{
    return {label->palette().color(QPalette::Window), label->palette().color(QPalette::WindowText)};
}

void setLabelColours(QLabel* label, const LabelColours& colours)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colours.background);
    pal.setColor(QPalette::WindowText, colours.text);
    label->setPalette(pal);
    // Without the fill a label shows its parent through, and the Window colour just set would not
    // be seen.
    label->setAutoFillBackground(true);
}

void setLabelBackground(QLabel* label, const QColor& background)
{
    setLabelColours(label, {background, labelColours(label).text});
}

void pressButtonLook(QLabel* label)
{
    if (!label)
        return;
    // Must come before the background changes: read afterwards, the pair would hold the pressed
    // grey and the release would restore that.
    rememberButtonColours(labelColours(label));
    setLabelBackground(label, vbColor(0x00404040));
    setBoxBorder(label);
}

void releaseButtonLook(QLabel* label)
{
    if (!label)
        return;
    setLabelColours(label, rememberedButtonColours());
    setBoxBorder(label);
}

void setHandCursor(QWidget* widget)
{
    if (widget)
        widget->setCursor(Qt::PointingHandCursor);
}

void setComboDropHeight(QComboBox* combo, int itemCount)
{
    // A count of 0 is allowed and leaves room for two rows; a negative one changes nothing.
    if (!combo || itemCount < 0)
        return;
    // Styles that open the list as a menu over the combo ignore the visible
    // item count; asking for a plain list makes them honour it.
    static const QString plainList = QStringLiteral("QComboBox { combobox-popup: 0; }");
    // The rule is appended to whatever style sheet the combo has, and only once, so repeated calls
    // do not make the sheet grow.
    if (!combo->styleSheet().contains(plainList))
        combo->setStyleSheet(combo->styleSheet() + plainList);
    combo->setMaxVisibleItems(itemCount + 2);
}

void setTreeBackColor(QTreeWidget* tree, const QColor& colour)
{
    if (!tree)
        return;
    QPalette pal = tree->palette();
    pal.setColor(QPalette::Base, colour);
    // Both roles get the colour, or a tree with alternating rows would show stripes.
    pal.setColor(QPalette::AlternateBase, colour);
    tree->setPalette(pal);
    // An item's own brush covers the palette's base colour, so the nodes are painted as well.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        paintTreeItem(tree->topLevelItem(i), colour);
    tree->viewport()->update();
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the title bar, and move() places the frame's corner, so both work in the
    // same coordinates. An 800x600 frame on a free area of 1920x1040 at 0,0 goes to 560,220.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreOnOwner(QWidget* window, const QWidget* owner)
{
    // The owner may be a control deep inside a window; its top-level window is what counts. A
    // hidden one has no useful place, so the screen is used.
    const QWidget* top = owner ? owner->window() : nullptr;
    if (!top || !top->isVisible()) {
        centreOnScreen(window);
        return;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(top->frameGeometry().center());
    window->move(frame.topLeft());
}

// PressLabel

namespace {

// What a screen reader sees of a press label: a button with its name, which
// its press action clicks.
class PressLabelAccessible : public QAccessibleWidget {
public:
    explicit PressLabelAccessible(PressLabel* label) : QAccessibleWidget(label, QAccessible::Button)
    {}

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const PressLabel*>(widget());
        // A name set explicitly on the widget wins over the one derived from caption or tool tip.
        if (t == QAccessible::Name)
            return label->accessibleName().isEmpty() ? label->buttonName()
                                                     : label->accessibleName();
        if (t == QAccessible::Description)
            return label->toolTip();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            static_cast<PressLabel*>(widget())->activate();
    }
};

QAccessibleInterface* pressLabelAccessible(const QString&, QObject* object)
{
    // The cast also matches classes derived from PressLabel. Null tells Qt that this factory does
    // not handle the object, so others get their turn.
    if (auto* label = qobject_cast<PressLabel*>(object))
        return new PressLabelAccessible(label);
    return nullptr;
}

bool activatingKey(const QKeyEvent* event)
{
    const int key = event->key();
    // Auto-repeat is left out so that a held key clicks once. The keypad modifier is masked
    // because the keypad's Enter carries it; Ctrl+Enter, for one, does not count.
    return !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

} // namespace

void installPressLabelAccessibility()
{
    // The static's initialiser runs once, so the factory is registered a single time however many
    // labels are built.
    static const bool installed = [] {
        QAccessible::installFactory(pressLabelAccessible);
        return true;
    }();
    Q_UNUSED(installed)
}

PressLabel::PressLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    installPressLabelAccessibility();
    // Set once this is a press label: a screen reader asked during QLabel's own
    // construction would keep a plain label's description.
    setText(text);
    // Tab reaches it; a click does not take the focus from where the user types.
    setFocusPolicy(Qt::TabFocus);
}

QString PressLabel::buttonName() const
{
    // Markup is stripped first, then white space is collapsed: "<b>Start</b>  bot" reads as "Start
    // bot". A caption of blanks alone counts as empty and gives way to the tool tip.
    const auto plain = [](const QString& t) {
        return Qt::mightBeRichText(t) ? QTextDocumentFragment::fromHtml(t).toPlainText() : t;
    };
    const QString caption = plain(text()).simplified();
    return caption.isEmpty() ? plain(toolTip()).simplified() : caption;
}

void PressLabel::activate()
{
    if (!isEnabled())
        return;
    // A slot may delete the button, for instance by closing its window. The guard turns null then,
    // and nothing of this object is touched afterwards.
    const QPointer<PressLabel> guard(this);
    showHeld(true);
    Q_EMIT pressed(Qt::LeftButton);
    if (!guard)
        return;
    showHeld(false);
    Q_EMIT released(Qt::LeftButton);
    if (guard)
        Q_EMIT clicked();
}

void PressLabel::mousePressEvent(QMouseEvent* event)
{
    m_down = true;
    showHeld(true);
    Q_EMIT pressed(event->button());
    event->accept();
}

void PressLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag is cleared before signals go out, so a slot already finds the press ended. A
    // release with no press before it emits released but not clicked.
    const bool wasDown = std::exchange(m_down, false);
    showHeld(false);
    Q_EMIT released(event->button());
    // Dragging off cancels the click: on an 80x20 label, letting go at 85,10 emits released alone.
    if (wasDown && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    event->accept();
}

void PressLabel::mouseMoveEvent(QMouseEvent* event)
{
    setHandCursor(this);
    Q_EMIT mouseMoved(event->position().toPoint(), event->buttons());
    event->accept();
}

void PressLabel::paintFocusFrame(QPainter& painter) const
{
    if (!hasFocus() || !m_keyboardFocus)
        return;
    painter.save();
    QPen pen(QColor(0xE8, 0x78, 0x78));
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The half pixel inset centres the one pixel line on the outermost pixels; on the bare edge,
    // half of it would fall outside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void PressLabel::keyPressEvent(QKeyEvent* event)
{
    // Only where the keyboard brought the focus: a window that just came to the
    // front does not start the bot on a stray Space.
    if (activatingKey(event) && m_keyboardFocus) {
        activate();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PressLabel::focusInEvent(QFocusEvent* event)
{
    // The frame shows where the keyboard is; a click needs none.
    // The window coming back (or a menu closing) gives back the focus it had:
    // a button the keyboard reached before takes keys again.
    const Qt::FocusReason reason = event->reason();
    // Those two reasons leave the flag as it was. Other reasons set it afresh, so a focus given by
    // a mouse click or by code clears it.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                          reason == Qt::ShortcutFocusReason;
    QLabel::focusInEvent(event);
    update();
}

void PressLabel::focusOutEvent(QFocusEvent* event)
{
    // Counterpart of focusInEvent: the flag must survive a window switch or an open menu, or there
    // would be nothing to give back on return.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboardFocus = false;
    QLabel::focusOutEvent(event);
    update();
}

bool PressLabel::event(QEvent* event)
{
    // Every button tells what it does: its caption where it has no tip of its own.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // With neither caption nor tip the name is empty, and the event goes on to QLabel.
        const QString name = buttonName();
        if (!name.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), name, this);
            return true;
        }
    }
    return QLabel::event(event);
}

// LabelButton

LabelButton::LabelButton(const QString& text, QWidget* parent) : PressLabel(text, parent)
{
    setHandCursor(this);
    // Without tracking, moves arrive only while a button is held, and mouseMoved would not report
    // hovering.
    setMouseTracking(true);
}

void LabelButton::showHeld(bool held)
{
    // Only the looks are switched off; the signals still go out.
    if (!m_pressLooks)
        return;
    if (held)
        pressButtonLook(this);
    else
        releaseButtonLook(this);
}

void LabelButton::paintEvent(QPaintEvent* event)
{
    // The base class paints first so that the focus frame lies on top of the text.
    QLabel::paintEvent(event);
    QPainter painter(this);
    paintFocusFrame(painter);
}

// ImageButton

ImageButton::ImageButton(QWidget* parent) : PressLabel(QString(), parent)
{
    setHandCursor(this);
    setMouseTracking(true);
}

ImageButton::ImageButton(const QString& normal, const QString& pressed, QWidget* parent)
    : ImageButton(parent)
{
    setPictures(normal, pressed);
}

void ImageButton::setPictures(const QString& normal, const QString& pressed)
{
    m_normal = normal;
    m_pressed = pressed;
    setPicture(normal);
    // The size hint follows the normal picture, so the layout has to ask again.
    updateGeometry();
}

void ImageButton::setPicture(const QString& name)
{
    if (m_current == name)
        return;
    m_current = name;
    update();
}

void ImageButton::showHeld(bool held)
{
    // Letting go shows the normal picture, not one set through setPicture before the press. The
    // released and clicked signals come later, so an owner can choose the picture there.
    if (!m_pressed.isEmpty())
        setPicture(held ? m_pressed : m_normal);
}

int ImageButton::border() const
{
    return frameShape() == QFrame::NoFrame ? 0 : 1;
}

void ImageButton::setBorder(int border)
{
    setFrameShape(border == 0 ? QFrame::NoFrame : QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

QSize ImageButton::sizeHint() const
{
    // Measured from the normal picture even while another is shown, so a press does not shift the
    // layout. A 32x32 picture with a border of 1 asks for 34x34.
    const QSize natural = Graphics::naturalSize(m_normal);
    const int f = 2 * frameWidth();
    return natural.isValid() ? natural + QSize(f, f) : QLabel::sizeHint();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // QLabel's own painting is not called here, so the border must be drawn explicitly; the
    // picture then fills the area inside it.
    drawFrame(&painter);
    const QRect area = contentsRect();
    const QPixmap pm = Graphics::picture(m_current, area.size(), devicePixelRatioF());
    if (!pm.isNull())
        painter.drawPixmap(area.topLeft(), pm);
    paintFocusFrame(painter);
}

void applyDarkMenus()
{
    // A menu is a window of its own and takes no colours from its opener.
    QPalette pal = QApplication::palette("QMenu");
    const QColor text(0xE6, 0xE6, 0xE6);
    pal.setColor(QPalette::Window, QColor(0x26, 0x26, 0x26));
    pal.setColor(QPalette::Base, QColor(0x26, 0x26, 0x26));
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Highlight, QColor(0x80, 0x00, 0x00));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    pal.setColor(QPalette::Mid, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    // Has to follow the calls above: setColor without a group writes all groups and would
    // overwrite the disabled grey.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    QApplication::setPalette(pal, "QMenu");
}

} // namespace velto

#pragma once
// How the tool's self-drawn buttons look and behave: label buttons that change
// colour and border while pressed, image buttons that swap pictures, the hand
// cursor, and small helpers for combo and tree controls.

#include <QColor>
#include <QLabel>
#include <QString>

class QComboBox;
class QTreeWidget;

namespace velto {

// A label's background and text colour.
struct LabelColours {
    QColor background;
    QColor text;
    friend bool operator==(const LabelColours&, const LabelColours&) = default;
};

// There is one remembered pair for the whole program: the colours of the label
// button pressed last. Until a label is pressed both colours are black.
LabelColours rememberedButtonColours();
void rememberButtonColours(const LabelColours& colours);

// Label colours are kept in the palette, with the background filled, so the
// looks below can read and restore them.
LabelColours labelColours(const QLabel* label);
void setLabelColours(QLabel* label, const LabelColours& colours);
void setLabelBackground(QLabel* label, const QColor& background);

// Remembers the label's colours, then shows it pressed: opaque dark grey
// (&H00404040) background with a single border.
void pressButtonLook(QLabel* label);
// Gives the label the remembered colours, opaque, with a single border. The
// pair is the last pressed label's, whichever label is released.
void releaseButtonLook(QLabel* label);

void setHandCursor(QWidget* widget);

// Every menu of the tool in its dark colours, those made later included.
void applyDarkMenus();

// Places a top-level window in the middle of the screen it is on.
void centreOnScreen(QWidget* window);
// Places a window in the middle of its owner's window, or of the screen
// when it has no visible owner.
void centreOnOwner(QWidget* window, const QWidget* owner);

// Lets the combo's drop-down list show itemCount + 2 items; the combo keeps
// its place and width.
void setComboDropHeight(QComboBox* combo, int itemCount);

// The tree's background and the background of every node, in every column.
void setTreeBackColor(QTreeWidget* tree, const QColor& colour);

// Screen readers see press labels as buttons; installed before the first window.
void installPressLabelAccessibility();

// A label that acts as a button, by the mouse and by the keyboard: it takes the
// focus by Tab, shows a focus frame, Enter and Space click it, and a screen
// reader sees a button named by its caption, or else its tool tip.
class PressLabel : public QLabel {
    Q_OBJECT
public:
    explicit PressLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The name a screen reader gives it.
    QString buttonName() const;
    // A click from the keyboard or a screen reader: pressed, released, clicked.
    void activate();

Q_SIGNALS:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    void clicked();
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);

protected:
    // The looks while held, for a click that did not come from the mouse.
    virtual void showHeld(bool held) { Q_UNUSED(held) }
    // The focus frame, in the tool's colours, when the keyboard brought the focus.
    void paintFocusFrame(QPainter& painter) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool m_keyboardFocus = false;
    bool m_down = false;
};

// A label button: pressed look on press, released look on release, clicked
// when pressed and released over it, hand cursor.
class LabelButton : public PressLabel {
    Q_OBJECT
public:
    explicit LabelButton(const QString& text = {}, QWidget* parent = nullptr);

    // Some tab-like labels take the looks but do nothing on press; off by
    // default only where the owner says so.
    void setPressLooks(bool on) { m_pressLooks = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showHeld(bool held) override;

private:
    bool m_pressLooks = true;
};

// A picture from the store that swaps to its pressed picture while the left
// button is held. The border (0 none, 1 single) is the owner's to toggle.
class ImageButton : public PressLabel {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);
    ImageButton(const QString& normal, const QString& pressed, QWidget* parent = nullptr);

    // The pictures shown when up and while held; an empty pressed name keeps
    // the normal one on press.
    void setPictures(const QString& normal, const QString& pressed = {});
    // Shows a picture now, as the owner decides (play / pause).
    void setPicture(const QString& name);
    QString picture() const { return m_current; }

    int border() const;
    void setBorder(int border);

    QSize sizeHint() const override;

protected:
    void showHeld(bool held) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_normal;
    QString m_pressed;
    QString m_current;
};

} // namespace velto

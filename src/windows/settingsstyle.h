#pragma once
// The dark look of the settings windows and small builders that make a field's
// widget with its object name and caption from the form's table, so a window is
// a short declaration of its rows.

#include <QList>
#include <QString>
#include <initializer_list>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QRadioButton;
class QWidget;

namespace velto {

class ImageButton;
class LabelButton;
class PercentBar;
class SettingsStore;

// Palette and style of a settings window (near-black background, light text).
void applySettingsLook(QWidget* window);

// The colours the windows share, as &H00BBGGRR values.
inline constexpr unsigned kWindowColour = 0x001C1C1C;
inline constexpr unsigned kMenuColour = 0x00404040;
inline constexpr unsigned kMenuCurrentColour = 0x00000080;
inline constexpr unsigned kMessageNormal = 0x0000FFFF; // yellow
inline constexpr unsigned kMessageAlert = 0x000000FF;  // red

// The widgets side by side in a row of their own, left-aligned when stretch.
QWidget* widgetRow(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true);

// A menu or tab label in the colour of the one shown, or of the others.
void markCurrentTab(QLabel* tab, bool current);

// The picture button shows border held while the left button holds it, up
// otherwise (0 none, 1 single).
void bordersWhileHeld(ImageButton* button, int held = 1, int up = 0);

struct FieldDef;

// Lays out fields in table order, one line each; a field with no caption of its
// own (a box after its check box, a unit after a box) joins the line before it.
// A label named "frame..." titles the lines that follow.
QWidget* fieldLines(QWidget* parent, const SettingsStore& store, const QString& form,
                    const QList<FieldDef>& fields);

class FieldWidgets {
public:
    FieldWidgets(const SettingsStore& store, const QString& form, QWidget* owner)
        : m_store(store), m_form(form), m_owner(owner)
    {}

    QCheckBox* check(const QString& control) const;
    QRadioButton* option(const QString& control) const;
    QLineEdit* text(const QString& control, int width = 70) const;
    QComboBox* combo(const QString& control, bool editable = true) const;
    // multi: several rows may be selected at once.
    // A list; a table with a column per field where its rows have a format.
    QAbstractItemView* list(const QString& control, bool multi = false) const;
    PercentBar* percent(const QString& control, int twipsWidth) const;
    // A label field (the binder fills in its caption).
    QLabel* label(const QString& control) const;
    // An unnamed label showing the caption the field's row gives.
    QLabel* caption(const QString& control) const;
    // A group box titled by a label field.
    QGroupBox* group(const QString& control) const;
    LabelButton* labelButton(const QString& control) const;
    ImageButton* imageButton(const QString& name, const QString& picture,
                             const QString& toolTip = {}) const;

private:
    const SettingsStore& m_store;
    QString m_form;
    QWidget* m_owner;
};

} // namespace velto

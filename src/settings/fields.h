#pragma once
// How a settings form is declared: one table per form, each row a control with
// its kind, caption, initial value and items. The store takes its initial values
// from it, a window builds or binds its widgets from it, and translations find
// captions by the same names.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace velto {

enum class FieldKind {
    Check,     // check box: state 0 unchecked, 1 checked, 2 grayed
    Option,    // option button: 0/1, exclusive within its group
    Text,      // text box
    Combo,     // combo box: its text, with items to pick from
    CheckList, // list with one selection flag per fixed row (items are the rows)
    List,      // list of rows the user edits (a profile section, or a picker)
    Percent,   // percent bar; the value is the caption of its label (e.g. "30%")
    Value,     // a value with no control of its own
    Label,     // caption only (labels, frames, label buttons, menu items)
};

struct FieldDef {
    QString control; // object name of the control
    FieldKind kind = FieldKind::Text;
    QString caption;     // design caption (check boxes, options, labels)
    QString initial;     // Check/Option: "0","1","2"; others: the text
    QStringList items;   // combo items, check-list rows
    QString group;       // Option: its exclusive group; Percent: the label control
    QString tip;         // tool tip
    QString section;     // the page of its window it sits on; empty: always in sight
    bool hidden = false; // kept for the profile, but no window ever shows it
    // Combo items that are words a user reads: shown in the user's language,
    // stored in English.
    bool wordItems = false;
};

struct FormDef {
    QString name;    // e.g. "frmSettings"
    QString caption; // window caption
    QList<FieldDef> fields;
    // The pages of a window with several: page -> the control whose caption names it.
    QList<std::pair<QString, QString>> sections;
    // How a search hit names the window where its caption is shared with others
    // ("Settings", "Galaxy gates"); the caption when empty.
    QString searchName;
};

class SettingsStore;

// Every form of the tool with the change rules that tie its fields together.
struct FormRegistry {
    QList<FormDef> forms;
    QList<std::function<void(SettingsStore&)>> rules; // each installs rules on a store
};

// Short constructors for the tables.
namespace def {
FieldDef check(const QString& control, const QString& caption, int initial = 0);
FieldDef option(const QString& control, const QString& caption, const QString& group,
                bool selected = false);
FieldDef text(const QString& control, const QString& initial = {}, const QString& caption = {});
FieldDef combo(const QString& control, const QString& initial, const QStringList& items,
               const QString& caption = {});
FieldDef checkList(const QString& control, const QStringList& rows, const QString& caption = {});
FieldDef list(const QString& control, const QStringList& rows = {}, const QString& caption = {});
// bar: the bar control; label: its percent label; initial: the label's first caption.
FieldDef percent(const QString& bar, const QString& label, const QString& initial,
                 const QString& caption = {});
FieldDef value(const QString& name, const QString& initial = {});
FieldDef label(const QString& control, const QString& caption, const QString& tip = {});
FieldDef withTip(FieldDef field, const QString& tip);
// A combo whose items are words, not data (maps, names, codes, numbers).
FieldDef words(FieldDef field);
// A field no window ever shows (a setting can not be found there).
FieldDef unseen(FieldDef field);
// The fields of one page of a window.
QList<FieldDef> onPage(const QString& page, QList<FieldDef> fields);
} // namespace def

} // namespace velto

#pragma once
// Every value a bot profile holds, addressed as "form.control". Windows bind to
// it; the profile writer reads it and the loader writes it. Change rules run on
// every change, whoever makes it, so the load order matters as it always has.

#include "fields.h"
#include "text/lists.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

namespace velto {

class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(const FormRegistry& registry, QObject* parent = nullptr);

    // "form.control" names. Naming a field that does not exist is a mistake in
    // the code: it warns (and asserts in debug builds).
    bool has(QStringView field) const;
    const FieldDef* def(QStringView field) const;
    QStringList fieldNames() const { return m_order; }
    const QList<FormDef>& forms() const { return m_forms; }
    const FormDef* form(QStringView name) const;
    // The tables and rules the store was made from (for a store of the same kind).
    FormRegistry registry() const { return {m_forms, m_installers}; }

    // Text of a text, combo, percent, value or label field; for a check box its
    // state, for an option button "1" or "0".
    QString text(QStringView field) const;
    void setText(QStringView field, const QString& value);

    // Check box 0/1/2, option button 0/1. Selecting an option clears the others
    // of its group.
    int state(QStringView field) const;
    void setState(QStringView field, int state);
    bool isOn(QStringView field) const { return state(field) == 1; }
    void setOn(QStringView field, bool on) { setState(field, on ? 1 : 0); }

    // Items a combo box offers (its table's items until something fills it).
    QStringList items(QStringView field) const;
    void setItems(QStringView field, const QStringList& items);

    // Rows of a check list.
    int rowCount(QStringView field) const;
    bool rowSelected(QStringView field, int row) const;
    void setRowSelected(QStringView field, int row, bool selected);

    // Rows of an editable list.
    const ListModel& list(QStringView field) const;
    void setList(QStringView field, const ListModel& rows);
    // Edits a list in place; one change notice afterwards.
    void editList(QStringView field, const std::function<void(ListModel&)>& edit);

    // A rule runs after field changed (an option: only when it becomes selected).
    void addRule(const QString& field, std::function<void(SettingsStore&)> rule);

    // Every field back to its initial value; no rules run.
    void resetToInitial();

    // Every field's value, to put back after a command that failed half-way.
    class Snapshot;
    Snapshot snapshot() const;
    // Puts every field back as it was taken; no rules run, a change notice for
    // each field that differs.
    void restore(const Snapshot& snapshot);

Q_SIGNALS:
    void changed(const QString& field);
    void itemsChanged(const QString& field);

private:
    struct Slot {
        FieldDef def;
        QString form;
        QString text;      // text kinds
        int state = 0;     // check / option
        QList<bool> rows;  // check list
        ListModel list;    // list
        QStringList items; // combo items
    };
    // slot() warns about a name that is no field; find() is for probing.
    Slot* slot(QStringView field);
    const Slot* slot(QStringView field) const;
    const Slot* find(QStringView field) const;
    void notify(const QString& name, bool runRules = true);
    void initialise(Slot& s);

    QList<FormDef> m_forms;
    QList<std::function<void(SettingsStore&)>> m_installers;
    QHash<QString, Slot> m_slots;
    QStringList m_order;
    QHash<QString, QList<std::function<void(SettingsStore&)>>> m_rules;
    int m_depth = 0;
};

class SettingsStore::Snapshot {
    friend class SettingsStore;
    QHash<QString, SettingsStore::Slot> m_slots;
};

// The store of the whole tool: every form's table and rule.
FormRegistry allForms();

} // namespace velto

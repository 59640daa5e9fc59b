/*
 * Keeps the fields in one hash keyed "form.control" and tells listeners and rules when they
 * change. A setter finds its slot, writes it and calls notify(), which emits changed() and may
 * then run the field's rules; those can call setters again, nested inside the first call.
 * resetToInitial() and restore() write the slots directly and only emit signals. Slots are added
 * in the constructor alone, so a Slot pointer stays good while nested setters run. m_order keeps
 * the order of declaration, which the hash does not.
 */
#include "settingsstore.h"

#include <utility>

namespace velto {

namespace {
// Rules that set fields whose rules set fields again: a cycle must end somewhere.
constexpr int kMaxRuleDepth = 32;
} // namespace

SettingsStore::SettingsStore(const FormRegistry& registry, QObject* parent)
    : QObject(parent), m_forms(registry.forms), m_installers(registry.rules)
{
    for (const FormDef& form : m_forms) {
        for (const FieldDef& f : form.fields) {
            const QString name = form.name + u'.' + f.control;
            if (m_slots.contains(name))
                continue; // first declaration wins
            Slot s;
            s.def = f;
            // setState() needs the form to keep an option group within it: equal group names on
            // two forms do not affect each other.
            s.form = form.name;
            initialise(s);
            m_slots.insert(name, s);
            m_order << name;
        }
    }
    // Installers run last, when the slots of all forms exist, because a rule may name fields of
    // any form. The initial values were written without notify(), so they set off no rules.
    for (const auto& install : registry.rules)
        install(*this);
}

void SettingsStore::initialise(Slot& s)
{
    switch (s.def.kind) {
    case FieldKind::Check:
    case FieldKind::Option:
        // An initial text that is empty or no number converts to 0, which is off.
        s.state = s.def.initial.toInt();
        break;
    case FieldKind::CheckList:
        s.rows = QList<bool>(s.def.items.size(), false);
        break;
    case FieldKind::List:
        s.list.setRows(s.def.items);
        break;
    default:
        s.text = s.def.initial;
        break;
    }
    // The slot has its own copy because setItems() may replace it, while def.items keeps the
    // table's list for resetToInitial() to go back to.
    s.items = s.def.items;
}

const FormDef* SettingsStore::form(QStringView name) const
{
    for (const FormDef& f : m_forms) {
        if (f.name == name)
            return &f;
    }
    return nullptr;
}

const SettingsStore::Slot* SettingsStore::find(QStringView field) const
{
    auto it = m_slots.constFind(field.toString());
    return it == m_slots.cend() ? nullptr : &*it;
}

SettingsStore::Slot* SettingsStore::slot(QStringView field)
{
    return const_cast<Slot*>(std::as_const(*this).slot(field));
}

const SettingsStore::Slot* SettingsStore::slot(QStringView field) const
{
    const Slot* s = find(field);
    if (!s) {
        // A misspelt name would otherwise read as empty and write nowhere.
        qWarning("Settings store: no field %s", qUtf8Printable(field.toString()));
        Q_ASSERT_X(false, "SettingsStore", "no such field");
    }
    // Where asserts are compiled out the null reaches the caller, so each use of slot() has to
    // test for it before touching the field.
    return s;
}

bool SettingsStore::has(QStringView field) const
{
    return find(field) != nullptr;
}

const FieldDef* SettingsStore::def(QStringView field) const
{
    const Slot* s = find(field);
    return s ? &s->def : nullptr;
}

QString SettingsStore::text(QStringView field) const
{
    const Slot* s = slot(field);
    if (!s)
        return {};
    switch (s->def.kind) {
    case FieldKind::Check:
    case FieldKind::Option:
        return QString::number(s->state);
    case FieldKind::List:
        return listToText(s->list);
    case FieldKind::CheckList:
        return {};
    default:
        return s->text;
    }
}

void SettingsStore::setText(QStringView field, const QString& value)
{
    Slot* s = slot(field);
    if (!s)
        return;
    switch (s->def.kind) {
    case FieldKind::Check:
    case FieldKind::Option:
        // Text that is no number becomes 0 and switches the field off. Going through setState()
        // keeps the range check and the clearing of an option's group.
        setState(field, value.toInt());
        return;
    case FieldKind::CheckList:
        return;
    case FieldKind::List: {
        ListModel rows;
        textToList(value, rows);
        // Lists are not compared with what is stored, so even the same text brings a notice and
        // runs the rules.
        setList(field, rows);
        return;
    }
    default:
        // An unchanged value ends here without a notice. Rules that set each other's fields come
        // to rest this way once their values agree.
        if (s->text == value)
            return;
        s->text = value;
        notify(field.toString());
    }
}

int SettingsStore::state(QStringView field) const
{
    const Slot* s = slot(field);
    if (!s)
        return 0;
    if (s->def.kind == FieldKind::Check || s->def.kind == FieldKind::Option)
        return s->state;
    // For the other kinds only the exact text "1" counts as on; "2" or "01" reads as 0.
    return s->text == u"1" ? 1 : 0;
}

void SettingsStore::setState(QStringView field, int state)
{
    Slot* s = slot(field);
    if (!s)
        return;
    if (s->def.kind == FieldKind::Option) {
        const int v = state ? 1 : 0;
        if (s->state == v)
            return;
        // Written before the others are cleared, so a listener told that a button went off already
        // finds the new one on.
        s->state = v;
        const QString name = field.toString();
        if (v == 1 && !s->def.group.isEmpty()) {
            // The others of the group go off quietly, as option buttons do.
            for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
                Slot& o = *it;
                // Only buttons that were on get a notice. An option without a group never gets
                // this far and leaves the others alone.
                if (&o != s && o.def.kind == FieldKind::Option && o.form == s->form &&
                    o.def.group == s->def.group && o.state != 0) {
                    o.state = 0;
                    notify(it.key(), false);
                }
            }
        }
        // With A on, selecting B emits changed for A without rules, then changed for B with B's
        // rules. Setting an option to 0 directly runs no rules either.
        notify(name, v == 1);
        return;
    }
    if (s->def.kind == FieldKind::Check) {
        // A state outside 0 to 2 is dropped, not clamped: 3 leaves the box as it was.
        if (state < 0 || state > 2 || s->state == state)
            return;
        s->state = state;
        notify(field.toString());
        return;
    }
    setText(field, QString::number(state));
}

QStringList SettingsStore::items(QStringView field) const
{
    const Slot* s = slot(field);
    return s ? s->items : QStringList();
}

void SettingsStore::setItems(QStringView field, const QStringList& items)
{
    Slot* s = slot(field);
    if (!s || s->items == items)
        return;
    // Only the offered items change: the field's text stays, even if it is no longer among them,
    // and no rules run.
    s->items = items;
    Q_EMIT itemsChanged(field.toString());
}

int SettingsStore::rowCount(QStringView field) const
{
    const Slot* s = slot(field);
    if (!s)
        return 0;
    return s->def.kind == FieldKind::List ? int(s->list.size()) : int(s->rows.size());
}

bool SettingsStore::rowSelected(QStringView field, int row) const
{
    const Slot* s = slot(field);
    if (!s)
        return false;
    if (s->def.kind == FieldKind::List)
        return s->list.isSelected(row);
    return row >= 0 && row < s->rows.size() && s->rows[row];
}

void SettingsStore::setRowSelected(QStringView field, int row, bool selected)
{
    Slot* s = slot(field);
    if (!s)
        return;
    if (s->def.kind == FieldKind::List) {
        if (s->list.isSelected(row) == selected || row < 0 || row >= s->list.size())
            return;
        s->list.setSelected(row, selected);
        // In an editable list the selection is no part of the value, so no rules run. In a check
        // list the marks are the value, and the notice below does run them.
        notify(field.toString(), false);
        return;
    }
    if (row < 0 || row >= s->rows.size() || s->rows[row] == selected)
        return;
    s->rows[row] = selected;
    notify(field.toString());
}

const ListModel& SettingsStore::list(QStringView field) const
{
    // Static because a reference is returned, which must outlive the call when the field is
    // unknown.
    static const ListModel empty;
    const Slot* s = slot(field);
    return s ? s->list : empty;
}

void SettingsStore::setList(QStringView field, const ListModel& rows)
{
    Slot* s = slot(field);
    if (!s || s->def.kind != FieldKind::List)
        return;
    s->list = rows;
    notify(field.toString());
}

void SettingsStore::editList(QStringView field, const std::function<void(ListModel&)>& edit)
{
    Slot* s = slot(field);
    if (!s || s->def.kind != FieldKind::List)
        return;
    // The edit works on the stored list itself, not a copy. The notice and the rules follow even
    // if it changed nothing.
    edit(s->list);
    notify(field.toString());
}

void SettingsStore::addRule(const QString& field, std::function<void(SettingsStore&)> rule)
{
    // Rules of one field run in the order they were added. The name is not checked here, and a
    // rule under a name that no field has never runs.
    m_rules[field].append(std::move(rule));
}

void SettingsStore::resetToInitial()
{
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        initialise(*it);
        // Sent for each field, changed or not, while the loop is still going: a listener that
        // reads another field may still find its old value.
        Q_EMIT changed(it.key());
    }
}

SettingsStore::Snapshot SettingsStore::snapshot() const
{
    Snapshot taken;
    taken.m_slots = m_slots;
    // Fields are written in place through the shared table (slot()), so the copy
    // must not share it.
    taken.m_slots.detach();
    return taken;
}

void SettingsStore::restore(const Snapshot& snapshot)
{
    for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
        const auto was = snapshot.m_slots.constFind(it.key());
        // A field the snapshot does not hold keeps its present value.
        if (was == snapshot.m_slots.cend())
            continue;
        Slot& now = *it;
        // Both comparisons must come before the assignment below, which overwrites the values they
        // look at.
        const bool itemsDiffer = now.items != was->items;
        const bool valueDiffers = now.text != was->text || now.state != was->state ||
                                  now.rows != was->rows ||
                                  now.def.kind == FieldKind::List; // rows or their selection
        now = *was;
        // The items are announced before the value, so a listener can refill its choices before it
        // looks for the restored text among them.
        if (itemsDiffer)
            Q_EMIT itemsChanged(it.key());
        if (valueDiffers || itemsDiffer)
            Q_EMIT changed(it.key());
    }
}

void SettingsStore::notify(const QString& name, bool runRules)
{
    Q_EMIT changed(name);
    // At the limit the change is still announced, but its rules are skipped. Two rules that keep
    // raising each other's field thus end after 32 nested runs, with a notice for the 33rd change.
    if (!runRules || m_depth >= kMaxRuleDepth)
        return;
    // Taken as a copy, so a rule that adds another rule for the same field does not disturb the
    // loop; the new one runs from the next change on.
    const auto rules = m_rules.value(name);
    ++m_depth;
    for (const auto& rule : rules)
        rule(*this);
    --m_depth;
}

} // namespace velto

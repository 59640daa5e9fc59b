/*
 * Compares the fields of one store with those of a second store that holds the template's values,
 * and copies them across on request. templateSettings builds that second store, and
 * profileFieldsOf picks the fields to look at. defaultChanges and setToDefaults both decide with
 * sameValue, so what is listed is what gets set. A list field that belongs to a section is also
 * written to the section bodies, which must stay in step with the store.
 */
#include "defaults.h"

#include "keytable.h"
#include "profile.h"
#include "sections.h"
#include "settings/search.h"
#include "settings/settingsstore.h"
#include "text/cp1252.h"
#include "text/files.h"

#include <QSet>

namespace velto {

namespace {

bool hasValue(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Check:
    case FieldKind::Option:
    case FieldKind::Text:
    case FieldKind::Combo:
    case FieldKind::CheckList:
    case FieldKind::List:
    case FieldKind::Percent:
        return true;
    default:
        return false;
    }
}

// Every field a profile keeps: the key table's and the sections' lists.
const QSet<QString>& profileFields()
{
    // Built on the first call and then kept, so it reflects the tables as they were at that
    // moment.
    static const QSet<QString> fields = [] {
        QSet<QString> out;
        for (const QString& f : keyTableFields())
            out.insert(f);
        for (const SectionDef& s : sectionTable())
            if (!s.listField.isEmpty())
                out.insert(s.listField);
        out.insert(kQuestNamesField.toString());
        return out;
    }();
    return fields;
}

QList<bool> checkRows(const SettingsStore& s, const QString& field)
{
    QList<bool> rows;
    for (int i = 0; i < s.rowCount(field); ++i)
        rows << s.rowSelected(field, i);
    return rows;
}

} // namespace

std::unique_ptr<SettingsStore> templateSettings(const SettingsStore& like,
                                                const QString& templateFile)
{
    // The new store shares the registry of the given one, so both know the same fields. The
    // section bodies read from the template are dropped; only what applyProfileText puts in the
    // store is returned.
    auto store = std::make_unique<SettingsStore>(like.registry());
    QByteArray bytes;
    if (readFileBytes(templateFile, kMaxTextFileSize, bytes) == ReadResult::Ok) {
        SectionBodies sections;
        applyProfileText(*store, sections, cp1252::decode(bytes));
    }
    return store;
}

QStringList profileFieldsOf(const SettingsStore& store, const QString& form, const QString& section)
{
    QStringList out;
    const FormDef* f = store.form(form);
    if (!f)
        return out;
    for (const FieldDef& d : f->fields) {
        const QString field = form + u'.' + d.control;
        if (d.hidden || !hasValue(d.kind) || !profileFields().contains(field))
            continue;
        // Null and empty mean different things here: a null section takes the whole form, an empty
        // one just the fields whose section is empty.
        if (!section.isNull() && d.section != section)
            continue;
        // Table entries that share a control name give the same field, which is listed once.
        if (!out.contains(field))
            out << field;
    }
    return out;
}

bool sameValue(const SettingsStore& a, const SettingsStore& b, const QString& field)
{
    const FieldDef* def = a.def(field);
    // A field that either store does not know counts as equal, so it is neither reported nor set.
    if (!def || !b.has(field))
        return true;
    switch (def->kind) {
    case FieldKind::Check:
    case FieldKind::Option:
        return a.state(field) == b.state(field);
    case FieldKind::CheckList:
        // The number of rows counts too: on, off against on, off, off is a difference.
        return checkRows(a, field) == checkRows(b, field);
    case FieldKind::List:
        return a.list(field) == b.list(field);
    default:
        return a.text(field) == b.text(field);
    }
}

QList<ProfileChange> defaultChanges(const SettingsStore& store, const SettingsStore& defaults,
                                    const QStringList& fields)
{
    QList<ProfileChange> out;
    for (const QString& field : fields) {
        if (sameValue(store, defaults, field))
            continue;
        // Needs names of the form "form.control", as profileFieldsOf makes them; first must not be
        // given the -1 of a missing dot.
        const qsizetype dot = field.indexOf(u'.');
        const QString form = field.first(dot);
        const QString control = field.sliced(dot + 1);
        ProfileChange c;
        c.key = field;
        c.field = field;
        c.fileShown = shownValue(store, form, control);
        c.nowShown = shownValue(defaults, form, control);
        out << c;
    }
    return out;
}

void setToDefaults(SettingsStore& store, SectionBodies& sections, const SettingsStore& defaults,
                   const QStringList& fields)
{
    // Options that go off first: one that goes on then clears its group as it should.
    QStringList later;
    for (const QString& field : fields) {
        const FieldDef* def = store.def(field);
        if (!def || sameValue(store, defaults, field))
            continue;
        switch (def->kind) {
        case FieldKind::Option:
            // If A is on and the template has B on, A goes to 0 in this loop and B to 1 after it,
            // whichever of them comes first in fields.
            if (defaults.state(field) == 1)
                later << field;
            else
                store.setState(field, 0);
            break;
        case FieldKind::Check:
            store.setState(field, defaults.state(field));
            break;
        case FieldKind::CheckList:
            for (int i = 0; i < store.rowCount(field); ++i)
                store.setRowSelected(field, i, defaults.rowSelected(field, i));
            break;
        case FieldKind::List:
            store.setList(field, defaults.list(field));
            // storeListBody is handed the store, so the new list has to be in it before the call.
            for (const SectionDef& s : sectionTable())
                if (s.listField == field)
                    storeListBody(sections, store, s.tag, s.listField);
            break;
        default:
            store.setText(field, defaults.text(field));
            break;
        }
    }
    for (const QString& field : std::as_const(later))
        store.setState(field, 1);
}

} // namespace velto

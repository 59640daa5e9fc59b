#include "fields.h"

namespace velto::def {

FieldDef check(const QString& control, const QString& caption, int initial)
{
    return {control, FieldKind::Check, caption, QString::number(initial), {}, {}, {}};
}

FieldDef option(const QString& control, const QString& caption, const QString& group, bool selected)
{
    return {control, FieldKind::Option,
            caption, selected ? QStringLiteral("1") : QStringLiteral("0"),
            {},      group,
            {}};
}

FieldDef text(const QString& control, const QString& initial, const QString& caption)
{
    return {control, FieldKind::Text, caption, initial, {}, {}, {}};
}

FieldDef combo(const QString& control, const QString& initial, const QStringList& items,
               const QString& caption)
{
    return {control, FieldKind::Combo, caption, initial, items, {}, {}};
}

FieldDef checkList(const QString& control, const QStringList& rows, const QString& caption)
{
    return {control, FieldKind::CheckList, caption, {}, rows, {}, {}};
}

FieldDef list(const QString& control, const QStringList& rows, const QString& caption)
{
    return {control, FieldKind::List, caption, {}, rows, {}, {}};
}

// The label's control name travels in group, which is no option group for this kind.
FieldDef percent(const QString& bar, const QString& label, const QString& initial,
                 const QString& caption)
{
    return {bar, FieldKind::Percent, caption, initial, {}, label, {}};
}

FieldDef value(const QString& name, const QString& initial)
{
    return {name, FieldKind::Value, {}, initial, {}, {}, {}};
}

// The caption is stored twice, as the design caption and as the initial value.
FieldDef label(const QString& control, const QString& caption, const QString& tip)
{
    return {control, FieldKind::Label, caption, caption, {}, {}, tip};
}

FieldDef withTip(FieldDef field, const QString& tip)
{
    field.tip = tip;
    return field;
}

FieldDef words(FieldDef field)
{
    field.wordItems = true;
    return field;
}

FieldDef unseen(FieldDef field)
{
    field.hidden = true;
    return field;
}

// Overwrites a page set earlier, so with nested calls the outermost wins.
QList<FieldDef> onPage(const QString& page, QList<FieldDef> fields)
{
    for (FieldDef& f : fields)
        f.section = page;
    return fields;
}

} // namespace velto::def

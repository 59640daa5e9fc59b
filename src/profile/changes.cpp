/*
 * Compares two profile texts: the file's, and the one buildProfileText makes from the store and
 * the section bodies. Settings are compared key by key through the key table and sections row by
 * row through the longest run of common rows; a difference becomes a ProfileChange. nameChanges
 * then adds the captions that changeLine prints, so it has to run first. revertChange writes one
 * entry back into the store or the section bodies. Row entries carry indexes into the list as it
 * was when compared, so a revert that adds or removes a row can leave the indexes of other entries
 * out of step.
 */
#include "changes.h"

#include "l10n/translations.h"

#include "keytable.h"
#include "profile.h"
#include "sections.h"
#include "settings/search.h"
#include "settings/settingsstore.h"
#include "text/ini.h"
#include "text/lists.h"

#include <QHash>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// A list of this many row pairs or fewer is matched row by row; a longer one
// is taken as replaced, so a huge list costs no more than its length.
constexpr qsizetype kMaxMatchCells = 4'000'000;

// The settings block: everything before the first section. A value never starts
// a line, so a tag at a line's start is a section's.
QStringView blockOfSettings(QStringView text)
{
    // Searching for the line break together with the tag's bracket lets a value contain "<"
    // without ending the block.
    const qsizetype end = text.indexOf(u"\r\n<");
    return end < 0 ? text : text.first(end);
}

// Each key's first value, as the loader finds it.
QHash<QString, QString> keyValues(QStringView text)
{
    // A line "key=" is stored as an empty string that is not null, while a lookup of an absent key
    // gives a null one. shown and profileChanges rely on that difference.
    QHash<QString, QString> out;
    for (QStringView line : blockOfSettings(text).split(u"\r\n")) {
        const qsizetype eq = line.indexOf(u'=');
        // Passes over lines with no "=", lines that begin with it and so have no key, and block
        // headers.
        if (eq <= 0 || line.startsWith(u'['))
            continue;
        const QString key = line.first(eq).trimmed().toString();
        // The first line wins: "a=1" followed by "a=2" leaves 1. The value is not trimmed, so a
        // difference in spaces alone counts as a change.
        if (!out.contains(key))
            out.insert(key, line.sliced(eq + 1).toString());
    }
    return out;
}

// A null value means the key is absent, which is told apart from an empty one. For a state, 1 is
// on, 2 is grey and anything else is off.
QString shown(const KeyRow& row, const QString& value)
{
    // Shown in the user's language; the values themselves stay as stored.
    if (value.isNull())
        return uiText(u"(none)");
    switch (row.write) {
    case Write::Flag:
        return uiText(value == u"1" ? u"on" : u"off");
    case Write::State:
        return uiText(value == u"1" ? u"on" : value == u"2" ? u"grey" : u"off");
    default:
        return value.isEmpty() ? uiText(u"(empty)") : value;
    }
}

// Splits with the same textToList that revertChange uses, so the row numbers found here fit the
// list that is edited there.
QStringList sectionRowsOf(QStringView body)
{
    ListModel rows;
    textToList(body, rows);
    return rows.rows();
}

// Which rows of a and b are the same row, as the longest run of rows in common.
// keptA[i] / keptB[j] are true for rows both lists hold.
void matchRows(const QStringList& a, const QStringList& b, QList<bool>& keptA, QList<bool>& keptB)
{
    // Equal rows at the start and at the end are marked first, so the costly table covers just the
    // middle part. For A B C D against A C D E the start takes A, and the table then finds C D.
    keptA = QList<bool>(a.size(), false);
    keptB = QList<bool>(b.size(), false);
    qsizetype start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start]) {
        keptA[start] = keptB[start] = true;
        ++start;
    }
    qsizetype endA = a.size();
    qsizetype endB = b.size();
    // Stopping at start keeps a row from being matched twice. With X against X X the start takes
    // the only X of a, and the second X of b stays unmatched.
    while (endA > start && endB > start && a[endA - 1] == b[endB - 1]) {
        keptA[--endA] = keptB[--endB] = true;
    }
    const qsizetype n = endA - start;
    const qsizetype m = endB - start;
    // Above the limit the middle rows stay unmarked, and addRowChanges then pairs them by
    // position. 2000 by 2000 rows are still matched; 2001 by 2000 are not.
    if (n == 0 || m == 0 || n * m > kMaxMatchCells)
        return;
    // Longest common rows of the middle part.
    QList<int> len((n + 1) * (m + 1), 0);
    // The table is one flat array with an extra row and column that stay 0, so reading i + 1 or j
    // + 1 at the edge needs no test. A cell holds the length of the longest common run of rows
    // from i and j to the end, which is why the filling goes backwards.
    const auto at = [m](qsizetype i, qsizetype j) { return i * (m + 1) + j; };
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            len[at(i, j)] = a[start + i] == b[start + j]
                                ? len[at(i + 1, j + 1)] + 1
                                : std::max(len[at(i + 1, j)], len[at(i, j + 1)]);
    // Walks the table forwards and marks one longest run. On a tie the row of a is skipped: B C
    // against C B keeps C, so B counts as removed before it and added after it.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n && j < m) {
        if (a[start + i] == b[start + j]) {
            keptA[start + i] = keptB[start + j] = true;
            ++i;
            ++j;
        } else if (len[at(i + 1, j)] >= len[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
}

// Turns the two lists into entries, gap by gap between kept rows. For A B C D in the file and A X
// D now, B to X is a change at row 1 and C is removed at row 2.
void addRowChanges(QList<ProfileChange>& out, const SectionDef& section, const QStringList& file,
                   const QStringList& now)
{
    QList<bool> keptFile;
    QList<bool> keptNow;
    matchRows(file, now, keptFile, keptNow);
    const auto entry = [&](ProfileChange::Kind kind, int row, const QString& was,
                           const QString& is) {
        // A null text stands for a row that is not there; the entry's key is the section's tag.
        ProfileChange c;
        c.kind = kind;
        c.key = section.tag;
        c.field = section.listField;
        c.row = row;
        c.fileText = was;
        c.nowText = is;
        c.fileShown = was.isNull() ? uiText(u"(no row)") : was;
        c.nowShown = is.isNull() ? uiText(u"(no row)") : is;
        out << c;
    };
    // Between two kept rows: the file's rows there became the rows now there; as
    // many as both have are changed, the rest added or removed.
    qsizetype i = 0;
    // Both lists hold the same number of kept rows in the same order, so two kept rows that meet
    // here are the same row. If just one side is at a kept row, the other moves on to its own, so
    // each round makes progress.
    qsizetype j = 0;
    while (i < file.size() || j < now.size()) {
        if (i < file.size() && j < now.size() && keptFile[i] && keptNow[j]) {
            ++i;
            ++j;
            continue;
        }
        QStringList removed;
        while (i < file.size() && !keptFile[i])
            removed << file[i++];
        const qsizetype firstNow = j;
        while (j < now.size() && !keptNow[j])
            ++j;
        const qsizetype added = j - firstNow;
        const qsizetype paired = std::min<qsizetype>(removed.size(), added);
        for (qsizetype k = 0; k < paired; ++k)
            entry(ProfileChange::Kind::RowChanged, int(firstNow + k), removed[k],
                  now[firstNow + k]);
        for (qsizetype k = paired; k < added; ++k)
            entry(ProfileChange::Kind::RowAdded, int(firstNow + k), QString(), now[firstNow + k]);
        // j is now the index of the next kept row, or the list's size at its end. That is why
        // revertChange accepts a row equal to the size.
        for (qsizetype k = paired; k < removed.size(); ++k)
            entry(ProfileChange::Kind::RowRemoved, int(j), removed[k], QString());
    }
}

// Writes the file's value of one key into the store. A null value, from a file without the key,
// turns a flag off and gives a state 0, as toInt does for text that is no number.
void setFromFile(const KeyRow& row, SettingsStore& store, const QString& value,
                 const QString& fileText)
{
    const QString& field = row.fields.first();
    // A row number of 0 or more means the key stands for one row of a check list; otherwise it
    // stands for the field as a whole.
    const auto setFlag = [&](bool on) {
        if (row.row >= 0)
            store.setRowSelected(field, row.row, on);
        else
            store.setOn(field, on);
    };
    switch (row.write) {
    case Write::Flag:
        setFlag(value == u"1");
        return;
    case Write::State:
        store.setState(field, value.toInt());
        return;
    case Write::Text:
    case Write::Percent:
        store.setText(field, value);
        return;
    default:
        break;
    }
    if (row.load == Load::WithOther || row.load == Load::NotLoaded) {
        // Only its writer knows the key: its first field takes the value.
        const FieldDef* def = store.def(field);
        if (def && (def->kind == FieldKind::Check || def->kind == FieldKind::Option))
            setFlag(value == u"1");
        else
            store.setText(field, value);
        return;
    }
    // The remaining kinds go through the loader's own applyKey, with the value read again from the
    // file's settings block. env holds just the address of document, so document must live until
    // applyKey returns.
    const IniDocument document(blockOfSettings(fileText));
    LoadEnv env;
    env.document = &document;
    applyKey(row, store, env.value(row.key), env);
}

} // namespace

QList<ProfileChange> profileChanges(const QString& fileText, SettingsStore& store,
                                    const SectionBodies& sections)
{
    QList<ProfileChange> out;
    QString nowText;
    QString error;
    // The result is also empty when the profile text cannot be built, so an empty list does not
    // prove that nothing differs.
    if (!buildProfileText(store, sections, nowText, error))
        return out;
    const QHash<QString, QString> file = keyValues(fileText);
    const QHash<QString, QString> now = keyValues(nowText);
    for (const KeyRow& row : keyTable()) {
        if (row.write == Write::Never)
            continue;
        const QString was = file.value(row.key);
        const QString is = now.value(row.key);
        // Null and empty strings compare equal in Qt, so the null test is what reports a key that
        // is "key=" on one side and absent on the other.
        if (was.isNull() == is.isNull() && was == is)
            continue;
        ProfileChange c;
        c.key = row.key;
        c.field = row.fields.first();
        c.row = row.row;
        c.fileText = was;
        c.nowText = is;
        c.fileShown = shown(row, was);
        c.nowShown = shown(row, is);
        out << c;
    }
    SectionBodies inFile;
    inFile.readFrom(fileText);
    for (const SectionDef& section : sectionTable()) {
        const QString was = inFile.body(section.tag);
        const QString is = sections.body(section.tag);
        // Bodies that differ as text but split into the same rows give no entries.
        if (was != is)
            addRowChanges(out, section, sectionRowsOf(was), sectionRowsOf(is));
    }
    return out;
}

void nameChanges(QList<ProfileChange>& changes, const SettingsIndex& index,
                 const SettingsStore& store)
{
    for (ProfileChange& c : changes) {
        // Without a dot the index is -1: the form becomes empty and the whole field is taken as
        // the control.
        const qsizetype dot = c.field.indexOf(u'.');
        const QString form = c.field.first(std::max<qsizetype>(dot, 0));
        const QString control = c.field.sliced(dot + 1);
        if (const SettingHit* hit = index.named(form, control)) {
            c.caption = hit->caption;
            c.window = hit->window;
            c.section = hit->section;
        } else {
            const FieldDef* def = store.def(c.field);
            c.caption = def && !def->caption.isEmpty() ? def->caption : c.key;
            const FormDef* f = store.form(form);
            c.window = f ? f->caption : QString();
            c.section.clear();
        }
        // A check list row has the row's own caption.
        if (c.kind == ProfileChange::Kind::Setting && c.row >= 0) {
            if (const FieldDef* def = store.def(c.field); def && c.row < def->items.size())
                c.caption += u": "_s + def->items[c.row];
        }
    }
}

// With caption Volume, window Audio and no section, a change from 3 to 5 reads "Volume — Audio: 3
// → 5".
QString changeLine(const ProfileChange& change)
{
    // In the user's language, as the windows name them.
    QString where = uiText(change.window);
    if (!change.section.isEmpty())
        where += u" / "_s + uiText(change.section);
    QString what = uiText(change.caption);
    switch (change.kind) {
    case ProfileChange::Kind::RowAdded:
        what = uiText(u"%1 (row added)").arg(what);
        break;
    case ProfileChange::Kind::RowRemoved:
        what = uiText(u"%1 (row removed)").arg(what);
        break;
    case ProfileChange::Kind::RowChanged:
        what = uiText(u"%1 (row changed)").arg(what);
        break;
    case ProfileChange::Kind::Setting:
        break;
    }
    return what + u" \u2014 "_s + where + u": "_s + change.fileShown + u" \u2192 "_s +
           change.nowShown;
}

bool revertChange(const ProfileChange& change, const QString& fileText, SettingsStore& store,
                  SectionBodies& sections)
{
    if (change.kind == ProfileChange::Kind::Setting) {
        const KeyRow* row = findKey(change.key);
        if (!row)
            return false;
        setFromFile(*row, store, change.fileText, fileText);
        return true;
    }
    const SectionDef* section = findSection(change.key);
    if (!section)
        return false;
    ListModel rows;
    textToList(sections.body(section->tag), rows);
    // The row must still hold the text it had when compared. If the list has been edited or
    // shifted since, the revert is refused rather than applied to another row.
    const auto holds = [&] {
        return change.row >= 0 && change.row < rows.size() &&
               rows.row(change.row) == change.nowText;
    };
    switch (change.kind) {
    case ProfileChange::Kind::RowAdded:
        if (!holds())
            return false;
        rows.remove(change.row);
        break;
    case ProfileChange::Kind::RowChanged:
        if (!holds())
            return false;
        rows.setRow(change.row, change.fileText);
        break;
    case ProfileChange::Kind::RowRemoved:
        if (change.row < 0 || change.row > rows.size())
            return false;
        rows.insert(change.row, change.fileText);
        break;
    case ProfileChange::Kind::Setting:
        break;
    }
    // Back to the file's rows: back to the file's text as well.
    SectionBodies inFile;
    // Once the rows equal the file's, the file's own body is stored instead of one rebuilt by
    // listToText, so the next comparison finds the two bodies identical.
    inFile.readFrom(fileText);
    const QString fileBody = inFile.body(section->tag);
    sections.setBody(section->tag,
                     rows.rows() == sectionRowsOf(fileBody) ? fileBody : listToText(rows));
    // The store keeps its own copy of the section's rows and has to be set along with the body.
    if (!section->listField.isEmpty() && store.has(section->listField))
        store.setList(section->listField, rows);
    // The quest names are derived from the body, so they are read again after setBody.
    if (section->tag == kQuestSectionTag) {
        ListModel names;
        for (const QString& name : questNames(sections.body(section->tag)))
            names.add(name);
        store.setList(kQuestNamesField, names);
    }
    return true;
}

} // namespace velto

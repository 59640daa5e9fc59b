/*
 * Turns the controls of the form tables into lists of folded words and ranks them against what a
 * user types. SettingsIndex::build() makes the entries once, and find() puts the typed text
 * through the same searchWords(), so case and accents cannot keep the two sides apart. The index
 * holds copies of the texts, so a change of language shows only after another build().
 * shownValue() stands apart: it reads the live store when called, and the index holds no values.
 */
#include "search.h"

#include "l10n/translations.h"

#include "settings/settingsstore.h"

#include <algorithm>

namespace velto {

namespace {

// "CheckUsePet_ComboHP" -> "Check Use Pet Combo HP": a control's name read as words.
QString nameAsText(const QString& control)
{
    QString out;
    for (qsizetype i = 0; i < control.size(); ++i) {
        const QChar c = control[i];
        // A capital begins a word after a small letter, or as the last of a run of capitals before
        // a small letter: "HPBar" gives "HP Bar". After an underscore the capital adds a second
        // space, which does no harm because searchWords() makes no empty words.
        const bool startsWord =
            i > 0 && c.isUpper() &&
            (control[i - 1].isLower() || (i + 1 < control.size() && control[i + 1].isLower()));
        if (startsWord)
            out += u' ';
        out += c == u'_' ? QChar(u' ') : c;
    }
    return out;
}

// find() adds this to four times the word score, so a rank of 0 to 2 only orders entries whose
// words score the same and cannot lift a weaker match over a better one.
int rankOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Check:
    case FieldKind::Option:
    case FieldKind::Text:
    case FieldKind::Combo:
    case FieldKind::Percent:
        return 2;
    case FieldKind::CheckList:
    case FieldKind::List:
        return 1;
    default:
        return 0;
    }
}

// How well one typed word matches a list of words: 3 a word starts with it,
// 1 with a letter missing, 0 not at all.
int wordScore(QStringView typed, const QStringList& words)
{
    int best = 0;
    for (const QString& w : words) {
        if (w.startsWith(typed))
            return 3;
        // A near match is only remembered: a later word may still begin with the typed one and
        // earn the full 3.
        if (best == 0 && wordMatches(typed, w))
            best = 1;
    }
    return best;
}

} // namespace

QStringList searchWords(QStringView text)
{
    // Accents go with the decomposition: "é" is "e" and a mark.
    const QString plain = text.toString().normalized(QString::NormalizationForm_D).toCaseFolded();
    QStringList words;
    QString word;
    for (const QChar c : plain) {
        // A combining mark takes neither branch, so it is dropped without ending the word:
        // "café-bar" gives "cafe" and "bar", not "caf" and a stray piece.
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (c.category() != QChar::Mark_NonSpacing && !word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

bool wordMatches(QStringView typed, QStringView word)
{
    if (typed.isEmpty())
        return false;
    if (word.startsWith(typed))
        return true;
    // One letter of the word left out: the typed word runs on past it.
    if (typed.size() < 3)
        return false;
    // i ends as the length of the common start. It stays below typed.size(), since a word that
    // begins with all of typed has already returned true. For "repir" against "repair" i is 3, and
    // the "ir" left over matches what follows the skipped "a".
    qsizetype i = 0;
    while (i < typed.size() && i < word.size() && typed[i] == word[i])
        ++i;
    if (i < word.size() && word.sliced(i + 1).startsWith(typed.sliced(i)))
        return true;
    // Two neighbouring letters swapped ("reapir" for "repair").
    return i + 1 < typed.size() && i + 1 < word.size() && typed[i] == word[i + 1] &&
           typed[i + 1] == word[i] && word.sliced(i + 2).startsWith(typed.sliced(i + 2));
}

QString shownValue(const SettingsStore& store, const QString& form, const QString& control)
{
    const QString field = form + u'.' + control;
    // def() probes without a warning, so a control the store does not know simply gives an empty
    // text here.
    const FieldDef* def = store.def(field);
    if (!def)
        return {};
    switch (def->kind) {
    case FieldKind::Check:
    case FieldKind::Option:
        return uiText(store.state(field) == 1 ? u"on" : store.state(field) == 2 ? u"grey" : u"off");
    case FieldKind::Combo:
        // An absent key reads as "0": where no item is "0" the box shows nothing,
        // and so does its hit.
        if (store.text(field) == u"0" && !store.items(field).contains(QStringLiteral("0")))
            return {};
        return def->wordItems ? uiText(store.text(field)) : store.text(field);
    case FieldKind::Text:
    case FieldKind::Percent:
        return store.text(field);
    case FieldKind::List:
    case FieldKind::CheckList: {
        const ListModel& rows = store.list(field);
        int selected = 0;
        for (qsizetype i = 0; i < rows.size(); ++i)
            selected += rows.isSelected(i) ? 1 : 0;
        return def->kind == FieldKind::CheckList
                   ? uiText(u"%1 of %2 on").arg(selected).arg(rows.size())
                   : uiText(u"%1 rows").arg(rows.size());
    }
    default:
        return {};
    }
}

SettingsIndex SettingsIndex::build(const FormRegistry& registry, const TranslatedTexts& translated,
                                   const std::function<bool(const QString& form)>& shownForm)
{
    SettingsIndex index;
    // An empty shownForm lets all forms in.
    for (const FormDef& form : registry.forms) {
        if (shownForm && !shownForm(form.name))
            continue;
        // A section's caption is the caption of the control that names it.
        QHash<QString, QString> sectionCaptions;
        for (const auto& [page, namer] : form.sections) {
            QString caption;
            for (const FieldDef& f : form.fields)
                if (f.control == namer)
                    caption = f.caption;
            const QStringList t = translated.value(form.name + u'.' + namer);
            sectionCaptions.insert(page, t.isEmpty() ? caption : t.first());
        }
        for (const FieldDef& f : form.fields) {
            if (f.kind == FieldKind::Value || f.hidden)
                continue;
            const QStringList texts = translated.value(form.name + u'.' + f.control);
            // A control with no caption, tip or translation is left out, even though its name
            // could be split into words.
            if (f.caption.isEmpty() && f.tip.isEmpty() && texts.isEmpty())
                continue;
            Entry e;
            e.hit.form = form.name;
            e.hit.control = f.control;
            // The caption shown falls back from the translated text to the designed caption, then
            // the tip, then the control's name, so a hit has something to show.
            e.hit.caption = texts.isEmpty() ? f.caption : texts.first();
            if (e.hit.caption.isEmpty())
                e.hit.caption = f.tip.isEmpty() ? f.control : f.tip;
            e.hit.window = form.searchName.isEmpty() ? form.caption : form.searchName;
            e.hit.section = sectionCaptions.value(f.section);
            e.kindRank = rankOf(f.kind);
            e.captionWords = searchWords(f.caption);
            for (const QString& t : texts)
                e.captionWords += searchWords(t);
            e.otherWords = searchWords(f.tip) + searchWords(nameAsText(f.control));
            const QString field = form.name + u'.' + f.control;
            // The first entry of a name keeps the key, as the store keeps the first declaration.
            // The size taken before the append is the position the entry is about to get.
            if (!index.m_byField.contains(field))
                index.m_byField.insert(field, index.m_entries.size());
            index.m_entries << e;
        }
    }
    return index;
}

const SettingHit* SettingsIndex::named(QStringView form, QStringView control) const
{
    const auto it = m_byField.constFind(form.toString() + u'.' + control.toString());
    // The pointer leads into m_entries, so it holds only as long as this index is neither assigned
    // to nor destroyed.
    return it == m_byField.cend() ? nullptr : &m_entries[*it].hit;
}

QList<SettingHit> SettingsIndex::find(QStringView typed, int limit) const
{
    const QStringList wanted = searchWords(typed);
    // Text without a letter or digit, such as "--", leaves no words and finds nothing rather than
    // everything.
    if (wanted.isEmpty())
        return {};
    const QString whole = wanted.join(u' ');
    QList<SettingHit> hits;
    for (const Entry& e : m_entries) {
        int score = 0;
        bool all = true;
        for (const QString& w : wanted) {
            const int inCaption = wordScore(w, e.captionWords);
            const int elsewhere = inCaption ? 0 : wordScore(w, e.otherWords);
            if (!inCaption && !elsewhere) {
                all = false;
                break;
            }
            // A caption word counts 12 for a true start and 4 for a near match, against 3 and 1 in
            // a tip or name. Even a misspelt caption word therefore beats an exact one elsewhere.
            score += inCaption ? 4 * inCaption : elsewhere;
        }
        if (!all)
            continue;
        SettingHit hit = e.hit;
        // A caption that begins as typed is what the user most likely means.
        if (e.captionWords.join(u' ').startsWith(whole))
            score += 8;
        // Typing "repair" for a check box captioned "Repair" gives 12 + 8 = 20, then 20 * 4 + 2 =
        // 82. A check box with the word only in its tip gets 3 * 4 + 2 = 14.
        hit.score = score * 4 + e.kindRank;
        hits << hit;
    }
    // Between equal scores the shorter caption goes first, as the typed words make up more of it.
    // The stable sort leaves remaining ties in the order of the form tables.
    std::stable_sort(hits.begin(), hits.end(), [](const SettingHit& a, const SettingHit& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.caption.size() < b.caption.size();
    });
    // Cut only after sorting, so that the hits dropped are the lowest ranked.
    if (limit > 0 && hits.size() > limit)
        hits.resize(limit);
    return hits;
}

} // namespace velto

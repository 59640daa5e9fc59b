#pragma once
// Finding a setting by what its window says: the captions, tool tips and list
// headers of every control in the form tables, in the language in use and as
// designed, and the controls' own names. Built from the tables, not from
// windows: searching creates none.

#include "settings/fields.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace velto {

// Texts the language in use gives a control: "form.control" -> its captions and
// tool tips there.
using TranslatedTexts = QHash<QString, QStringList>;

// The words a text is matched by: lower case, accents dropped, split at anything
// that is no letter or digit.
QStringList searchWords(QStringView text);
// Whether a typed word matches a word of a text: it starts it, or starts it
// with one letter of the text missing ("repir" for "repair") or two
// neighbouring letters swapped ("reapir").
bool wordMatches(QStringView typed, QStringView word);

struct SettingHit {
    QString form;    // "frmSettings"
    QString control; // "CheckEscape"
    QString caption; // as the window shows it in the language in use
    QString window;  // the window's caption
    QString section; // the section or tab it is in; empty: the window's only page
    int score = 0;
};

class SettingsStore;

// What a setting holds now, in a few words: "on", "off", its text, its rows.
QString shownValue(const SettingsStore& store, const QString& form, const QString& control);

class SettingsIndex {
public:
    SettingsIndex() = default;
    // shownForm: whether a window shows the form (forms with no window are left out).
    static SettingsIndex build(const FormRegistry& registry, const TranslatedTexts& translated,
                               const std::function<bool(const QString& form)>& shownForm = {});

    // Every word typed must match a word of one entry's texts, in any order.
    // Best first; at most limit hits (0: all).
    QList<SettingHit> find(QStringView typed, int limit = 12) const;
    qsizetype size() const { return m_entries.size(); }
    // How the search names one control: its caption, window and section; null
    // when the index holds no entry for it.
    const SettingHit* named(QStringView form, QStringView control) const;

private:
    struct Entry {
        SettingHit hit;
        QStringList captionWords; // of the captions, designed and translated
        QStringList otherWords;   // of tips and the control's name
        int kindRank = 0;         // controls before their labels
    };
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_byField; // "form.control" -> entry
};

} // namespace velto

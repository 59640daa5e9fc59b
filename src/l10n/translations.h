#pragma once
// Translations: one file per language, "lang/<code>_translation.xml" in the data
// folder, holding <key>value</key> items. The binding table says which controls
// and menu items of which window each key captions (or gives a tool tip).

#include "messagetexts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace velto {

struct TranslationTarget {
    QStringView form;    // "frmSettings", "mainForm" ...
    QStringView key;     // the item of the translation file
    QStringView control; // object name of the control or menu item
    bool toolTip = false;
};

// Every target, window by window, in table order.
const QList<TranslationTarget>& translationTable();
// The keys of the table, each once, in table order.
QStringList translationKeys();
// The windows the table names, each once, in table order.
QStringList translatedForms();

// "EN", "ES", "TR", "FR", "DE"; "EN" is the default.
const QStringList& languageCodes();
// A shipped language by its own name ("Deutsch" for "DE"); empty for others.
QString languageName(QStringView code);
// A code as a user may type it ("de", "IT"): letters only, at most 16.
bool isLanguageCode(QStringView code);

// The translation file of a code; empty for a code that is none of the five, so
// no typed text ever forms a file name.
QString translationFile(const QString& dataFolder, QStringView code);
QString languageChoiceFile(const QString& dataFolder);

// The chosen code from "lang/lang_global.setting" ("<1>ES</1>"); "EN" when the
// file is missing, empty or names no known language.
QString readChosenLanguage(const QString& dataFolder);
bool saveChosenLanguage(const QString& dataFolder, QStringView code);

// The values of one language. A key that the file does not hold, or holds
// empty, has no value: its controls keep their designed captions.
class Translation {
public:
    Translation() = default;
    // Reads the items of every known key from a file's text (first occurrence).
    static Translation fromText(QStringView text);
    static Translation load(const QString& dataFolder, QStringView code);

    bool has(QStringView key) const { return m_values.contains(key.toString()); }
    QString value(QStringView key) const { return m_values.value(key.toString()); }
    bool isEmpty() const { return m_values.isEmpty(); }
    // A text of the tool's own table: the file's value, else its English.
    QString text(QStringView key) const;
    // A designed English text in this language: by its key in the tool's own
    // table; the text itself where the table does not hold it.
    QString shown(QStringView english) const;

    // The unsupported client dialog's texts, where the file holds them.
    void applyMessageTexts(MessageTexts& texts) const;

private:
    QString shownWithin(QStringView english, int depth) const;
    QHash<QString, QString> m_values;
    QString m_clientUpdate;
    QString m_clientUpdateTitle;
    bool m_hasClientUpdate = false;
    bool m_hasClientUpdateTitle = false;
};

// The language in use, for texts that code puts on screen; English until one
// is applied.
void setCurrentTranslation(const Translation& translation);
const Translation& currentTranslation();
// Counts the translations applied: a window knows whether it has the latest.
int currentTranslationGeneration();
// A designed English text in the language in use.
QString uiText(QStringView english);

// What a language gives each control: "form.control" -> its captions, then its
// tool tips (for finding a setting by its words).
QHash<QString, QStringList> textsByControl(const Translation& translation);

// Fetches the translation files and the quest catalogue that are not here yet
// from the maker's web service. download(url, path) is 0 on success; failures are
// passed over. Files present are never replaced.
void downloadTranslations(const QString& dataFolder, const QString& serviceBase,
                          const std::function<int(const QString&, const QString&)>& download);

} // namespace velto

#pragma once
// The settings block of a profile as one table: every key in file order, the
// store fields it is written from and loaded into, and its write and load rules.
// The writer walks the table in order; the loader walks the two load groups,
// which name rows of the same table.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace velto {

class IniDocument;
class SettingsStore;

enum class Write {
    Flag,    // "1" when on, else "0"
    State,   // a check box's state: "0", "1" or "2"
    Text,    // the field's text, unchanged (or whenEmpty when it is empty)
    Percent, // a percent bar's caption (or whenEmpty when it is empty)
    Fixed,   // always the row's fixed value
    Custom,  // the row's own writer
    Never,   // read, but never written
};

enum class Load {
    A,         // on for 1 (as a number), off for anything else
    B,         // on for 1, off for 0, anything else changes nothing
    AText,     // as A, but only the exact text "1" is on
    BText,     // as B, but only the exact texts "1" and "0" count
    OnlyOn,    // on for 1, anything else changes nothing
    Text,      // the value, unchanged
    State,     // a check box state 0, 1 or 2; anything else changes nothing
    Percent,   // the caption becomes the value without "%" followed by "%"
    Custom,    // the row's own loader
    WithOther, // applied by the loader of another key
    NotLoaded, // the field keeps its value
};

// The settings block as it is built; key lines go after CR LF.
class BlockWriter {
public:
    explicit BlockWriter(QString& text) : m_text(text) {}
    void line(QStringView key, QStringView value);
    void raw(QStringView text) { m_text += text; }
    // Ends the save with a description of the failure.
    bool fail(const QString& why)
    {
        m_error = why;
        return false;
    }
    const QString& error() const { return m_error; }

private:
    QString& m_text;
    QString m_error;
};

// What a load rule can see beyond its own value.
struct LoadEnv {
    const IniDocument* document = nullptr;
    // Runs with the ClientName value after the client option has been set.
    std::function<void(const QString&)> clientNameLoaded;
    // A key of the settings block, read by the loader's rules ("0" when absent).
    QString value(QStringView key) const;
};

struct KeyRow;
using WriteFn = bool (*)(const KeyRow&, SettingsStore&, BlockWriter&);
using LoadFn = void (*)(const KeyRow&, SettingsStore&, const QString& value, const LoadEnv&);

struct KeyRow {
    QString key;
    QStringList fields; // "form.control"; the regular rules use the first
    int row = -1;       // the row of a check list, or -1
    Write write = Write::Text;
    Load load = Load::Text;
    QString fixed; // Fixed: the value; Text and Percent: the value for an empty field
    WriteFn writeFn = nullptr;
    LoadFn loadFn = nullptr;
};

// Every key of the settings block, in file order.
const QList<KeyRow>& keyTable();
const KeyRow* findKey(QStringView key);
// The loader's two groups, in order (MaxPirateBox occurs twice in the second).
const QStringList& firstLoadGroup();
const QStringList& secondLoadGroup();

// Every store field the table names, each once.
QStringList keyTableFields();

// "Official", "KaiserClient", "VertexBrowser" or "Maxthon" for the selected client
// option; empty when none is.
QString clientNameOf(const SettingsStore& store);

// Appends CR LF and a key line for every key in file order. False, with the
// writer's error set, when a value cannot be written.
bool writeKeyLines(SettingsStore& store, BlockWriter& out);
// The key lines of one row.
bool writeKeyRow(const KeyRow& row, SettingsStore& store, BlockWriter& out);
// Applies one key's value by its row's load rule.
void applyKey(const KeyRow& row, SettingsStore& store, const QString& value, const LoadEnv& env);

} // namespace velto

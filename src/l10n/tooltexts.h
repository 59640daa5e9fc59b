#pragma once
// The tool's own texts beyond the captions of the binding table: column headers
// of the row lists, hints and lines that code puts on screen. Each has a key of
// its own in the translation files and its English text here; a file that lacks
// a key leaves the English text.

#include <QList>
#include <QString>
#include <QStringView>
#include <qnamespace.h>

namespace velto {

struct ToolText {
    QStringView key;
    QStringView english;
    QStringView use; // where it shows
};

const QList<ToolText>& toolTexts();

// The English text of a key; empty for a key the table does not hold.
QString toolTextEnglish(QStringView key);
// The key of a designed English text; empty for a text the table does not hold.
QString toolTextKeyOf(QStringView english);

// The key of a row list's column header, by the tag of its field
// ("Column_npc", "Column_ping_limit").
QString columnHeaderKey(QStringView tag);

// How a row table's model takes its headers: headerData(TagRole) gives a
// column's tag; setHeaderData(0, Qt::Horizontal, texts, HeaderTextsRole) gives
// the header text of every key, as a QVariantHash.
constexpr int kHeaderTagRole = Qt::UserRole;
constexpr int kHeaderTextsRole = Qt::UserRole + 2;

} // namespace velto

#pragma once
// Tag and bracket primitives on which every format of the tool rests.
// All searches are exact (letter case included); nothing is escaped.

#include <QString>
#include <QStringView>

namespace velto {

// Index of the first occurrence of part in text, or -1. An empty text never
// contains anything; an empty part is found at 0 in any non-empty text.
qsizetype findText(QStringView text, QStringView part, qsizetype from = 0);

bool textContains(QStringView text, QStringView part);
QString replaceAll(QStringView text, QStringView find, QStringView replacement);

// The part after the first startMarker and before the next endMarker. Without a
// startMarker the search for endMarker runs from the start; without an endMarker
// after it the result is empty.
QStringView textBetweenView(QStringView text, QStringView startMarker, QStringView endMarker);
QString textBetween(QStringView text, QStringView startMarker, QStringView endMarker);

// textBetween of "<tag>" and "</tag>", in time linear in the text.
QStringView tagValueView(QStringView text, QStringView tag);
QString tagValue(QStringView text, QStringView tag);

// textBetween of "[key:" and "]".
QStringView bracketValueView(QStringView text, QStringView key);
QString bracketValue(QStringView text, QStringView key);
QString bracketField(QStringView key, QStringView value);

// Digits only (no sign, no spaces), at most nine of them, within [low, high].
bool isWholeNumberIn(QStringView text, int low, int high);

// Upper case letter by letter, keeping a letter whose upper case the files'
// single-byte page lacks ("µ"): it would be saved as "?".
QString upperCaseInPage(QStringView text);

QString randomDigits(qint16 count);
QString randomAlphanumeric(qint16 count);

} // namespace velto

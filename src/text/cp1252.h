#pragma once
// Windows-1252, the single-byte code page of every file and frame the tool
// exchanges. Characters outside it are written as "?".

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace velto::cp1252 {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);
// True when every character of text has a byte in the code page.
bool canEncode(QStringView text);

} // namespace velto::cp1252

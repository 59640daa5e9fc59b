#pragma once
// The parameter strings the engine and the bot browser are started with, and the
// browser's pid file.

#include <QString>
#include <QStringView>

namespace velto {

// Identifies this build of the tool to the engine: 18 upper-case letters and digits.
inline constexpr char kBuildToken[] = "VT124K7Q9X2M5R8B3N";

// The names of the game client's classes the engine needs, with the literal
// backslash-r-backslash-n between the items.
QString engineNamespaceBlock();

// "[version:..][fromPid:..][nameSpaces:..][userAgent:..]" + the port fields.
QString engineLaunchString(qint64 toolPid, const QString& userAgent, const QString& portFields);
// "[pid:..][userAgent:..][startMinimized:false][parameters:gameSwf][LocalPort:..]"
QString browserLaunchString(qint64 toolPid, const QString& userAgent, const QString& localPort);

// The number between "<PID>" and "</PID>", or 0.
qint64 pidFromText(QStringView text);

} // namespace velto

#pragma once
// Starting with the desktop: an XDG autostart entry that runs this program,
// with its data folder and the start options picked.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace velto {

// $XDG_CONFIG_HOME/autostart/velto-tool.desktop; XDG_CONFIG_HOME empty or
// relative counts as unset and means ~/.config.
QString autostartFile(const QString& xdgConfigHome, const QString& homeFolder);

// The entry's text (UTF-8, LF line ends): starts program with "--data-dir DIR"
// when dataDir is not empty, then "--tray" and "--play" as picked. Both paths
// must be absolute and free of control characters, and the program's free of
// "%"; empty when they are not.
QString autostartEntryText(const QString& program, const QString& dataDir, bool tray, bool play);

// Writes the entry (making its folder), atomically; false when it cannot.
bool writeAutostartEntry(const QString& file, const QString& program, const QString& dataDir,
                         bool tray, bool play);
// True when no entry is left.
bool removeAutostartEntry(const QString& file);

struct AutostartState {
    bool present = false; // an entry of ours that the desktop will start
    bool play = false;
    bool tray = false;
    QString program;
    QString dataDir; // empty when the entry names none
};
// What the entry at file starts. Only an entry of ours (marked as ours, or whose
// program is velto-tool) that is not hidden or switched off is present.
AutostartState readAutostartEntry(const QString& file);

// The program and its arguments of an Exec value as it stands in the file:
// string escapes, then quotes, then "%%" for "%" (other field codes expand to
// nothing). Nothing for an unclosed quote or an empty line.
std::optional<QStringList> parseExecLine(QStringView value);

} // namespace velto

#pragma once
// What differs between a profile's file and the profile the store would write
// now: one entry per setting whose value differs, and one per row added, removed
// or changed in a list section. Each can be set back to the file's value.

#include <QList>
#include <QString>

namespace velto {

class SectionBodies;
class SettingsIndex;
class SettingsStore;

struct ProfileChange {
    enum class Kind { Setting, RowAdded, RowRemoved, RowChanged };
    Kind kind = Kind::Setting;
    QString key;       // the profile key, or the section's tag
    QString field;     // the store field ("form.control"); empty when none
    int row = -1;      // sections: the row in the list now (where a removed row goes back)
    QString fileText;  // as the file has it (a row's text); null when it has none
    QString nowText;   // as a save would write it; null when it would write none
    QString fileShown; // the two values in a few words
    QString nowShown;
    // How the settings search names the setting.
    QString caption;
    QString window;
    QString section;

    bool operator==(const ProfileChange&) const = default;
};

// The differences from fileText (a profile's text) to what the store and the
// section bodies would be saved as: settings in file order, then the sections.
QList<ProfileChange> profileChanges(const QString& fileText, SettingsStore& store,
                                    const SectionBodies& sections);

// Fills in the captions, windows and sections as the search names them; a
// setting the search does not list is named by its window's table.
void nameChanges(QList<ProfileChange>& changes, const SettingsIndex& index,
                 const SettingsStore& store);

// "caption — window / section: file value → now"
QString changeLine(const ProfileChange& change);

// Sets the store (or the section's rows) back to what fileText holds for the
// change. False when the change no longer matches the settings.
bool revertChange(const ProfileChange& change, const QString& fileText, SettingsStore& store,
                  SectionBodies& sections);

} // namespace velto

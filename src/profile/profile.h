#pragma once
// Writing a bot profile from the settings store and loading one back into it.

#include <QString>
#include <QStringView>
#include <functional>

namespace velto {

class Prompter;
class SectionBodies;
class SettingsStore;

// Where profile saves send their reload command.
class EngineCommandSink {
public:
    virtual ~EngineCommandSink() = default;
    virtual bool sendEngineCommand(const QString& command, const QString& parameters) = 0;
};

struct ProfileContext {
    SettingsStore& store;
    SectionBodies& sections;
    QString dataFolder;
    QString profilesFolder;
    Prompter* prompter = nullptr;
    EngineCommandSink* engine = nullptr;
    // Set by the first save and by a load that names a client; never cleared.
    bool* profileApplied = nullptr;
    // Runs dropZoneTextWithoutZone on the zones editor's two zone texts.
    std::function<void()> dropZoneTextsWithoutZone;
};

// A zone text that holds no zone is kept as the empty text.
void dropZoneTextWithoutZone(QString& zoneText);

// "[settings]", every key line and every section. False, with the reason, when a
// value cannot be written.
bool buildProfileText(SettingsStore& store, const SectionBodies& sections, QString& text,
                      QString& error);

// Writes the profile and tells the engine to reload it. A failure is shown as
// "Saving bot settings:" and its reason (unless reportFailure is false); the old
// file then stays as it was.
// written (if given) receives the profile text the file now holds.
bool writeProfile(ProfileContext& context, const QString& path, bool reportFailure = true,
                  QString* written = nullptr);

// Applies a profile's text to the store and the section bodies, and nothing
// else: no file is read or written. clientNameLoaded (if given) runs with the
// client's name; a list that cannot take its rows is told to the prompter.
void applyProfileText(SettingsStore& store, SectionBodies& sections, const QString& text,
                      Prompter* prompter = nullptr,
                      const std::function<void(const QString&)>& clientNameLoaded = {});

// Applies a profile file to the store and the section bodies; a missing file
// falls back to the working profile "autolock.json". Never fails as a whole.
void loadProfile(ProfileContext& context, const QString& path);

} // namespace velto

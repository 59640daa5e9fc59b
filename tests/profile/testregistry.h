#pragma once
// Stores for the profile tests: the tool's own forms, or a stand-in with every
// field the profile names (kinds and initial values as the profile format gives
// them) and the change rules the load order exists for.

#include "settings/settingsstore.h"

#include <QString>
#include <QStringList>

namespace velto::test {

// "standin" or "forms" (the tool's own tables).
FormRegistry registryNamed(const QString& name, bool withRules = true);

// Every field the key table and the section table name, check-list rows as
// "form.control#row", in table order.
QStringList profileFieldEntries();
// Those the store lacks, or holds with a kind the profile cannot use.
QStringList unusableFields(const SettingsStore& store);

// One text per field: check and option states, "1"/"0" per check-list row,
// list rows joined with "|", the text of everything else.
QString fieldValue(const SettingsStore& store, const QString& entry);
void setFieldValue(SettingsStore& store, const QString& entry, const QString& value);
// Applies "field=value" entries in order.
void setFieldValues(SettingsStore& store, const QStringList& assignments);

} // namespace velto::test

#include "profile/profile.h"
#include "profile/sections.h"
#include "support/fakes.h"

#include <QTemporaryDir>

namespace velto::test {

class RecordingEngine final : public EngineCommandSink {
public:
    QStringList sent; // "command parameters"
    bool connected = true;
    bool sendEngineCommand(const QString& command, const QString& parameters) override
    {
        if (!connected)
            return false;
        sent << command + u' ' + parameters;
        return true;
    }
};

// A store, its section bodies and the folders a profile save touches, in a
// temporary application folder.
struct ProfileRig {
    explicit ProfileRig(const FormRegistry& registry);

    QTemporaryDir dir;
    SettingsStore store;
    SectionBodies sections;
    FakePrompter prompter;
    RecordingEngine engine;
    bool applied = false;
    int zoneDrops = 0;
    ProfileContext context;

    QString profile(const QString& name) const { return context.profilesFolder + u'/' + name; }
    QString dataFile(const QString& name) const { return context.dataFolder + u'/' + name; }
    // Writes text as the profile file name and loads it.
    void loadText(const QString& text, const QString& name = QStringLiteral("in.json"));
    // Saves to the profile file name and returns the file's text ("" when none).
    QString save(const QString& name = QStringLiteral("out.json"));
};

} // namespace velto::test

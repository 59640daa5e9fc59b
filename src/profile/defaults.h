#pragma once
// A window's settings against the template's: the settings a new profile starts
// with (the template profile loaded over the initial values of the form tables).
// Defaults sets them back; the highlight marks those that differ.

#include "changes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace velto {

class SectionBodies;
class SettingsStore;

// A store like the given one holding the template's settings. A template file
// that is missing or cannot be read leaves the initial values.
std::unique_ptr<SettingsStore> templateSettings(const SettingsStore& like,
                                                const QString& templateFile);

// The fields of a form that a profile keeps and a window shows, in table order;
// with a section, only those on that page.
QStringList profileFieldsOf(const SettingsStore& store, const QString& form,
                            const QString& section = {});

// Whether a field holds the same value in both stores.
bool sameValue(const SettingsStore& a, const SettingsStore& b, const QString& field);

// What Defaults would do to the fields: each entry goes from the value now
// (fileShown) to the template's (nowShown). Unnamed.
QList<ProfileChange> defaultChanges(const SettingsStore& store, const SettingsStore& defaults,
                                    const QStringList& fields);

// Sets the fields to the template's values; a list a section keeps is handed to
// its section as well.
void setToDefaults(SettingsStore& store, SectionBodies& sections, const SettingsStore& defaults,
                   const QStringList& fields);

} // namespace velto

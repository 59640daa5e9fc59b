#pragma once
// Saved players and their categories, kept as files in the group folder: one
// "<name>.dat" per player holding "<NAME>name</NAME>", one subfolder per category.

#include <QString>

namespace velto {

class SettingsStore;

// Refills the saved players of the group section, the leader choice and the
// category dialog, then the categories.
void getSavedPlayersList(SettingsStore& store, const QString& groupFolder);
void listGroupCategories(SettingsStore& store, const QString& groupFolder);

} // namespace velto

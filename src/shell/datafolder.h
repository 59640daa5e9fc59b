#pragma once
// Where the tool keeps its data. A portable copy (the demo folder, a folder the
// user unpacked) keeps the writable "Data" beside the program, as always. Any
// other copy (an installed one has no "Data" beside it, or cannot write it)
// keeps "velto-tool/Data" in the user's data location, seeded on first start
// from the installed template. "--data-dir" names the data folder outright.

#include <QFileDevice>
#include <QString>

namespace velto {

struct DataFolderChoice {
    QString home;       // the folder that holds the data folder and the browser
    QString dataFolder; // home + "/Data", or the folder asked for
    QString error;      // not empty: the folder cannot be made; nothing else is valid
};

// userDataHome: the user's data location (XDG data home). templateFolder: the
// installed first-start files; empty or missing: none. Nothing is ever written
// into the program's folder unless the data stays beside it.
DataFolderChoice chooseDataFolder(const QString& applicationFolder,
                                  const QString& explicitDataFolder, const QString& userDataHome,
                                  const QString& templateFolder);

// Copies every file of the template that the data folder lacks; what is there
// is never replaced. Failures are passed over. The copies follow the user's
// file creation mask, as files the tool makes do.
void seedDataFolder(const QString& templateFolder, const QString& dataFolder);
// A mode with what the user's file creation mask takes away taken away.
QFileDevice::Permissions masked(QFileDevice::Permissions permissions);

} // namespace velto

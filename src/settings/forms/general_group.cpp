#include "general_group.h"

#include "settings/settingsstore.h"
#include "text/files.h"
#include "text/text.h"

#include <QDir>

#include <algorithm>

namespace velto {

void getSavedPlayersList(SettingsStore& store, const QString& groupFolder)
{
    QStringList names;
    const QStringList files = QDir(groupFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Saved players are files of the group folder, not links out of it.
        if (!isFileInFolder(groupFolder, file))
            continue;
        const QString name =
            tagValue(readTextFile(groupFolder + u'/' + file, kMaxSmallFileSize), u"NAME");
        // A name becomes a profile value and a list row: a line break or a
        // bracket in it would add keys or fields of its own.
        const bool plain = std::none_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.unicode() < 0x20 || c == u'[' || c == u']' || c.unicode() == 0x7F;
        });
        if (name.size() > 1 && name.size() <= 100 && plain)
            names << name;
    }
    ListModel saved;
    saved.setRows(names);
    store.setList(u"frmSettings.ListSavedMembers", saved);
    store.setItems(u"frmSettings.cboGroupLeaderName", names);
    store.setItems(u"frmGroupCategory.cboSavedPlayers", names);
    listGroupCategories(store, groupFolder);
}

void listGroupCategories(SettingsStore& store, const QString& groupFolder)
{
    // Listing anew starts from an empty box: a category just deleted must not
    // stay there as text.
    store.setText(u"frmSettings.cboCategories", QString());
    store.setItems(
        u"frmSettings.cboCategories",
        QDir(groupFolder)
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name));
}

} // namespace velto

// Writes the template profile "blank_Profile.json": the profile of a store that
// holds nothing but its initial values.

#include "profile/keytable.h"
#include "profile/profile.h"
#include "profile/sections.h"
#include "settings/forms/general_rows.h"
#include "settings/settingsstore.h"
#include "text/files.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace velto;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: velto-make-blank-profile <blank profile> [<working profile>]\n");
        return 2;
    }
    SettingsStore store(allForms());
    // A template with holes would reset those settings to nothing.
    QStringList missing;
    for (const QString& field : keyTableFields()) {
        if (!store.has(field))
            missing << field;
    }
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "fields missing from the settings store: %s\n",
                     qPrintable(missing.join(QStringLiteral(", "))));
        return 1;
    }
    SectionBodies sections;
    QString text;
    QString error;
    if (!buildProfileText(store, sections, text, error)) {
        std::fprintf(stderr, "cannot build the profile: %s\n", qPrintable(error));
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!writeTextFile(path, text)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    if (argc == 3) {
        // A working profile for the demo: the blank one with a few NPCs to hunt.
        ListModel npcs;
        for (const char* name : {"Streuner", "Lordakia", "Saimon"}) {
            NpcRowValues row;
            row.name = QString::fromLatin1(name);
            addNpcToList(npcs, row);
        }
        store.setList(u"frmSettings_Npc.list_npc_details", npcs);
        sections.setBody(u"NPC_SETTINGS_2", listToText(npcs));
        if (!buildProfileText(store, sections, text, error)) {
            std::fprintf(stderr, "cannot build the profile: %s\n", qPrintable(error));
            return 1;
        }
        const QString working = QString::fromLocal8Bit(argv[2]);
        if (!writeTextFile(working, text)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(working));
            return 1;
        }
    }
    return 0;
}

#include "settings/forms/general_group.h"
#include "settings/settingsstore.h"
#include "text/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

class TstGroup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savedPlayersAndCategories();
};

void TstGroup::savedPlayersAndCategories()
{
    QTemporaryDir dir;
    writeTextFile(dir.filePath("ann.dat"), u"<NAME>Ann</NAME>");
    writeTextFile(dir.filePath("x.dat"), u"<NAME>X</NAME>"); // too short
    writeTextFile(dir.filePath("update_list.dat"), u"Ann");  // no name: skipped
    // Names that would add profile lines or row fields of their own.
    writeTextFile(dir.filePath("crlf.dat"), u"<NAME>Eve\r\nGroupLeaderName=Eve</NAME>");
    writeTextFile(dir.filePath("bracket.dat"), u"<NAME>Eve][npc:Boss</NAME>");
    QDir(dir.path()).mkdir("Group_Hades");
    writeTextFile(dir.filePath("Group_Hades/Bob.dat"), u"<NAME>Bob</NAME>");
    SettingsStore store(allForms());
    getSavedPlayersList(store, dir.path());
    QCOMPARE(store.list(u"frmSettings.ListSavedMembers").rows(), QStringList{"Ann"});
    QCOMPARE(store.items(u"frmSettings.cboGroupLeaderName"), QStringList{"Ann"});
    QCOMPARE(store.items(u"frmGroupCategory.cboSavedPlayers"), QStringList{"Ann"});
    QCOMPARE(store.items(u"frmSettings.cboCategories"), QStringList{"Group_Hades"});
}

QTEST_GUILESS_MAIN(TstGroup)
#include "tst_group.moc"

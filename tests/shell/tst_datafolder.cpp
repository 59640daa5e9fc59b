// Where the data lives: beside the program, in the user's data location seeded
// from the template, or where --data-dir says; with real temporary folders.
#include "shell/datafolder.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <unistd.h>

using namespace velto;
using namespace Qt::StringLiterals;

// Each test works on a temporary tree of its own, with a program, a home and a template folder,
// that init() builds and cleanup() deletes. Most tests call chooseDataFolder() on that tree and
// check the returned home, dataFolder and error together with what is then on disk. The last one
// calls seedDataFolder() directly on two other temporary folders. No test relies on what another
// one left behind.
class TstDataFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void besideTheProgramWhenThere();
    void userDataLocationSeededOnce();
    void readOnlyBesideGoesToTheUser();
    void explicitFolder();
    void folderThatCannotBeMade();
    void copiesFollowTheMask();

private:
    // Valid only between init() and cleanup(), as m_dir is null before the first test and dangling
    // after each one.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    QTemporaryDir* m_dir = nullptr;
};

void TstDataFolder::init()
{
    m_dir = new QTemporaryDir;
    QDir root(m_dir->path());
    // No Data folder is made in here: a test that wants one beside the program makes it, and its
    // absence is what sends the others to the user's location.
    root.mkpath(u"program"_s);
    root.mkpath(u"home"_s);
    root.mkpath(u"template/Profiles"_s);
    root.mkpath(u"template/lang"_s);
    QVERIFY(writeTextFile(path(u"template/Profiles/blank_Profile.json"_s), u"[settings]"));
    QVERIFY(writeTextFile(path(u"template/lang/EN_translation.xml"_s), u"<tabNpc>NPC</tabNpc>"));
}

void TstDataFolder::cleanup()
{
    // Gives back the write permission that readOnlyBesideGoesToTheUser() takes away, since entries
    // of a folder without it cannot be removed. Where the folder was never made the call fails,
    // and that result is ignored.
    QFile::setPermissions(path(u"program/Data"_s),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    delete m_dir;
}

void TstDataFolder::besideTheProgramWhenThere()
{
    // An empty Data folder is enough to be chosen.
    QDir().mkpath(path(u"program/Data"_s));
    const DataFolderChoice c =
        chooseDataFolder(path(u"program"_s), {}, path(u"home"_s), path(u"template"_s));
    QVERIFY(c.error.isEmpty());
    // The home is the folder that holds the data folder, here program for program/Data.
    QCOMPARE(c.home, path(u"program"_s));
    QCOMPARE(c.dataFolder, path(u"program/Data"_s));
    // Nothing is copied into a portable copy's folder, nor into the user's.
    QVERIFY(!QFile::exists(path(u"program/Data/lang/EN_translation.xml"_s)));
    QVERIFY(QDir(path(u"home"_s)).isEmpty());
}

void TstDataFolder::userDataLocationSeededOnce()
{
    const DataFolderChoice c =
        chooseDataFolder(path(u"program"_s), {}, path(u"home"_s), path(u"template"_s));
    QVERIFY(c.error.isEmpty());
    QCOMPARE(c.dataFolder, path(u"home/velto-tool/Data"_s));
    QCOMPARE(c.home, path(u"home/velto-tool"_s));
    // The template text was passed in without a line end, yet it reads back with one, so the
    // comparison includes CRLF.
    QCOMPARE(readTextFile(c.dataFolder + u"/Profiles/blank_Profile.json"_s), u"[settings]\r\n"_s);
    QVERIFY(QDir(path(u"program"_s)).isEmpty()); // never the program's folder

    // The user's own files stay; what the template gained later comes in.
    QVERIFY(writeTextFile(c.dataFolder + u"/lang/EN_translation.xml"_s, u"<tabNpc>mine</tabNpc>"));
    // This file is new to the template since the first call, while the EN file now differs from
    // it: the second call has to judge file by file, not by whether the folder exists.
    QVERIFY(writeTextFile(path(u"template/lang/DE_translation.xml"_s), u"<tabNpc>NPC</tabNpc>"));
    const DataFolderChoice again =
        chooseDataFolder(path(u"program"_s), {}, path(u"home"_s), path(u"template"_s));
    QCOMPARE(again.dataFolder, c.dataFolder);
    QVERIFY(readTextFile(c.dataFolder + u"/lang/EN_translation.xml"_s).contains(u"mine"));
    QVERIFY(QFile::exists(c.dataFolder + u"/lang/DE_translation.xml"_s));
}

void TstDataFolder::readOnlyBesideGoesToTheUser()
{
    if (::geteuid() == 0)
        QSKIP("the superuser writes in any folder");
    QDir().mkpath(path(u"program/Data"_s));
    // Reading and entering stay allowed, so the folder is still found and only the refused writing
    // can turn the choice away from it.
    QVERIFY(QFile::setPermissions(path(u"program/Data"_s), QFile::ReadOwner | QFile::ExeOwner));
    const DataFolderChoice c =
        chooseDataFolder(path(u"program"_s), {}, path(u"home"_s), path(u"template"_s));
    QCOMPARE(c.dataFolder, path(u"home/velto-tool/Data"_s));
}

void TstDataFolder::explicitFolder()
{
    // A usable folder beside the program, to show that the explicit one wins over it.
    QDir().mkpath(path(u"program/Data"_s));
    const DataFolderChoice c = chooseDataFolder(path(u"program"_s), path(u"elsewhere/mine"_s),
                                                path(u"home"_s), path(u"template"_s));
    QVERIFY(c.error.isEmpty());
    // Neither elsewhere nor mine existed before the call: both are made, and the template is
    // copied in.
    QCOMPARE(c.dataFolder, path(u"elsewhere/mine"_s));
    QCOMPARE(c.home, path(u"elsewhere"_s));
    QVERIFY(QFile::exists(path(u"elsewhere/mine/Profiles/blank_Profile.json"_s)));
}

void TstDataFolder::folderThatCannotBeMade()
{
    // A file stands where a folder would have to be: not even the superuser can make it.
    QVERIFY(writeTextFile(path(u"home/velto-tool"_s), u"not a folder"));
    const DataFolderChoice c =
        chooseDataFolder(path(u"program"_s), {}, path(u"home"_s), path(u"template"_s));
    // The message has to name the folder that could not be made.
    QVERIFY(c.error.contains(path(u"home/velto-tool/Data"_s)));
    const DataFolderChoice d = chooseDataFolder(path(u"program"_s), path(u"home/velto-tool/x"_s),
                                                path(u"home"_s), path(u"template"_s));
    QVERIFY(!d.error.isEmpty());
}

void TstDataFolder::copiesFollowTheMask()
{
    QTemporaryDir from, to;
    QVERIFY(writeTextFile(from.filePath(u"Rorodivar.ini"_s), u"[settings]"));
    // The source is readable by everyone, so a copy that took over its permissions would show it:
    // 0644 under the mask 077 has to become 0600.
    QVERIFY(QFile::setPermissions(from.filePath(u"Rorodivar.ini"_s),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The mask belongs to the whole process, so it is put back before any check, which could
    // return early and leave it set.
    const mode_t before = ::umask(077);
    seedDataFolder(from.path(), to.path());
    ::umask(before);
    const QFile::Permissions p = QFile::permissions(to.filePath(u"Rorodivar.ini"_s));
    QVERIFY(p & QFileDevice::ReadOwner);
    QVERIFY(!(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));
}

QTEST_GUILESS_MAIN(TstDataFolder)
#include "tst_datafolder.moc"

// Whole-file writes survive a kill at any moment: a child process saves a large
// profile and the program settings over and over, as the tool saves them; it is
// killed at random points a few hundred times, and each file is then the old
// one or the new one, whole.
#include "profile/profile.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "shell/programsettings.h"
#include "text/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <csignal>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

// A large NPC list, one of two versions.
QString npcRows(int version)
{
    QString rows;
    for (int i = 0; i < 20000; ++i)
        rows += u"[npc:Streuner "_s + QString::number(i) + u"] [Distance:600] [Ammo:x-"_s +
                QString::number(version) + u"]\r\n"_s;
    return rows;
}

ProgramSettingsValues programValues(int version)
{
    return {version == 1, version == 1 ? u"farm.json"_s : u"second.json"_s, u"EN"_s, version == 2};
}

// Saves the profile and the program settings the way the tool does, version
// 1 or 2, into the folder.
struct Saver {
    SettingsStore store{allForms()};
    SectionBodies sections;
    ProfileContext context;
    QString folder;

    explicit Saver(const QString& f)
        : context{store, sections, f, f, nullptr, nullptr, nullptr, {}}, folder(f)
    {
        QDir().mkpath(folder + u"/Templates"_s);
    }
    void save(int version, const QString& rows)
    {
        sections.setBody(u"NPC_SETTINGS_2", rows);
        writeProfile(context, folder + u"/farm.json"_s);
        writeProgramSettings(folder + u"/Rorodivar.ini"_s, programValues(version), false);
    }
};

int writer(const QString& folder)
{
    Saver saver(folder);
    const QString rows[2] = {npcRows(1), npcRows(2)};
    for (int round = 0;; ++round) {
        saver.save(round % 2 + 1, rows[round % 2]);
        // The parent kills only after this, whatever the machine's speed.
        if (round == 0) {
            std::fputs("saved\n", stdout);
            std::fflush(stdout);
        }
    }
}

} // namespace

class TstKillSafe : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLeavesWholeFiles();
};

void TstKillSafe::killedWriterLeavesWholeFiles()
{
    // Both versions of both files, as the savers write them.
    QTemporaryDir versions;
    QStringList profiles, settings;
    for (int v = 1; v <= 2; ++v) {
        const QString folder = versions.filePath(QString::number(v));
        Saver(folder).save(v, npcRows(v));
        profiles << readTextFile(folder + u"/farm.json"_s);
        settings << readTextFile(folder + u"/Rorodivar.ini"_s);
    }
    QVERIFY(profiles[0] != profiles[1] && settings[0] != settings[1]);
    QVERIFY(profiles[0].size() > 500000);

    QTemporaryDir dir;
    const QString profile = dir.filePath(u"farm.json"_s);
    const QString program = dir.filePath(u"Rorodivar.ini"_s);
    QRandomGenerator random(20261214);
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--writer"_s, dir.path()});
        QVERIFY(child.waitForStarted());
        // Killed at a random point of a later save, once one save is whole.
        QVERIFY(child.waitForReadyRead(60000));
        QTest::qWait(int(random.bounded(0, 20)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        if (QFile::exists(profile)) {
            const QString text = readTextFile(profile);
            QVERIFY2(profiles.contains(text), qPrintable(QString::number(text.size())));
            ++checked;
        }
        if (QFile::exists(program))
            QVERIFY2(settings.contains(readTextFile(program)), qPrintable(readTextFile(program)));
    }
    QCOMPARE(checked, 300);
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0)
        return writer(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TstKillSafe test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killsafe.moc"

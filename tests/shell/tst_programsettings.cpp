/*
 * Checks how the program settings are written to an ini file and read back, byte for byte where
 * the layout matters. The write tests compare the raw file with expected bytes or read it again
 * through readProgramSettings; the read tests start from text put there with writeTextFile. The
 * last test goes one level up, through a SettingsStore and saveProgramSettings, to see which kind
 * of failure is reported. The tests before it share one temporary folder, so each works under file
 * names of its own.
 */
#include "settings/settingsstore.h"
#include "shell/programsettings.h"
#include "shell/settingsloader.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

namespace {
// A file that cannot be opened gives an empty array, just as an empty file does, so a comparison
// with expected text fails in both cases.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstProgramSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writeBytes_data();
    void writeBytes();
    void refusesWithoutProfile();
    void keepsOtherSections();
    void read_data();
    void read();
    void folderInThePlace();

private:
    QTemporaryDir m_dir;
};

void TstProgramSettings::writeBytes_data()
{
    QTest::addColumn<bool>("task");
    QTest::addColumn<bool>("kaiser");
    QTest::addColumn<QByteArray>("bytes");
    // The place of the UseKaiserBrowser_backpage line depends on its value: 1 puts it ahead of
    // LoginPortalLanguage, 0 behind it. The two rows pin both orders, so writing the keys in one
    // fixed order would break one of them.
    QTest::newRow("kaiser on")
        << false << true
        << QByteArray("[settings]\r\nUseTaskSystem=0\r\nUseKaiserBrowser_backpage=1\r\n"
                      "LoginPortalLanguage=en\r\nDefaultBotProfile=farm.json\r\n");
    QTest::newRow("kaiser off, tasks on")
        << true << false
        << QByteArray("[settings]\r\nUseTaskSystem=1\r\nLoginPortalLanguage=en\r\n"
                      "UseKaiserBrowser_backpage=0\r\nDefaultBotProfile=farm.json\r\n");
}

void TstProgramSettings::writeBytes()
{
    QFETCH(bool, task);
    QFETCH(bool, kaiser);
    QFETCH(QByteArray, bytes);
    // The row's tag is part of the name, so each row starts without a file and no key left by the
    // other row can influence the result.
    const QString file = m_dir.filePath(QStringLiteral("w%1.ini").arg(QTest::currentDataTag()));
    ProgramSettingsValues v{task, QStringLiteral("farm.json"), QStringLiteral("en"), kaiser};
    QVERIFY(writeProgramSettings(file, v, true));
    QCOMPARE(bytesOf(file), bytes);
    const ProgramSettingsValues back = readProgramSettings(file);
    QCOMPARE(back.taskMode, task);
    QCOMPARE(back.kaiserBackpage, kaiser);
    QCOMPARE(back.defaultProfile, QStringLiteral("farm.json"));
    QCOMPARE(back.portalLanguage, QStringLiteral("en"));
}

void TstProgramSettings::refusesWithoutProfile()
{
    const QString file = m_dir.filePath("refuse.ini");
    writeTextFile(file, u"[settings]\r\nDefaultBotProfile=keep.json");
    ProgramSettingsValues v;
    // No profile is set in v, and true as the last argument makes that a reason to refuse: nothing
    // is written and keep.json survives.
    QVERIFY(!writeProgramSettings(file, v, true));
    QCOMPARE(readProgramSettings(file).defaultProfile, QStringLiteral("keep.json"));
    // While the settings window is hidden an empty name is written.
    QVERIFY(writeProgramSettings(file, v, false));
    // An empty name does not read back as empty but as "0", the same value a missing key or file
    // gives.
    QCOMPARE(readProgramSettings(file).defaultProfile, QStringLiteral("0"));
}

void TstProgramSettings::keepsOtherSections()
{
    const QString file = m_dir.filePath("map.ini");
    writeTextFile(file, u"[settings]\r\nUseTaskSystem=1\r\n[ZarnikMapRender]\r\nShowNpcNames=1\r\n"
                        u"ShowShipType=0\r\n[Notifications]\r\nNotifyDeathLimit=0\r\n");
    ProgramSettingsValues v{false, QStringLiteral("a.json"), QStringLiteral("en"), false};
    QVERIFY(writeProgramSettings(file, v, true));
    // UseTaskSystem goes from 1 to 0 and three keys join [settings], all ahead of
    // [ZarnikMapRender]; the sections behind it keep their lines and their order.
    QCOMPARE(bytesOf(file), QByteArray("[settings]\r\nUseTaskSystem=0\r\nLoginPortalLanguage=en\r\n"
                                       "UseKaiserBrowser_backpage=0\r\nDefaultBotProfile=a.json\r\n"
                                       "[ZarnikMapRender]\r\nShowNpcNames=1\r\nShowShipType=0\r\n"
                                       "[Notifications]\r\nNotifyDeathLimit=0\r\n"));
}

void TstProgramSettings::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("task");
    QTest::addColumn<QString>("profile");
    QTest::newRow("01 counts as 1") << "[settings]\r\nUseTaskSystem=01" << true << "0";
    QTest::newRow("missing file") << QString() << false << "0";
    // Section and key names match whatever their case, and blanks around a value do not count:
    // "usetasksystem= 1 " still switches tasks on.
    QTest::newRow("keys in any order")
        << "[Settings]\r\nDefaultBotProfile=x.json\r\nusetasksystem= 1 " << true << "x.json";
}

void TstProgramSettings::read()
{
    QFETCH(QString, text);
    QFETCH(bool, task);
    QFETCH(QString, profile);
    const QString file = m_dir.filePath(QStringLiteral("r%1.ini").arg(QTest::currentDataTag()));
    // Only a null text leaves the file out; an empty but non-null one would create an empty file,
    // which is another case.
    if (!text.isNull())
        writeTextFile(file, text);
    const ProgramSettingsValues v = readProgramSettings(file);
    QCOMPARE(v.taskMode, task);
    QCOMPARE(v.defaultProfile, profile);
}

void TstProgramSettings::folderInThePlace()
{
    // A folder where the file should be: read as missing but said, and a save
    // that fails is told apart from one refused for want of a profile.
    QTemporaryDir dir;
    const QString file = dir.filePath("Rorodivar.ini");
    QVERIFY(QDir().mkpath(file));
    QString error;
    QCOMPARE(readProgramSettings(file, &error).defaultProfile, QStringLiteral("0"));
    QVERIFY(error.contains(file));
    SettingsStore store(allForms());
    store.setText(u"frmSettings.ComboProfileList", QStringLiteral("farm.json"));
    QCOMPARE(saveProgramSettings(store, file, true), ProgramSettingsSave::Failed);
    store.setText(u"frmSettings.ComboProfileList", QString());
    // The write could not succeed here either, yet the answer is NoProfile: the missing profile is
    // reported ahead of the blocked path.
    QCOMPARE(saveProgramSettings(store, file, true), ProgramSettingsSave::NoProfile);
    QVERIFY(QFileInfo(file).isDir());
}

QTEST_GUILESS_MAIN(TstProgramSettings)
#include "tst_programsettings.moc"

// Unlucky and hostile files: every whole-file writer on a disk that takes only
// a few bytes more (the write fails, says so, and the old file stays whole), and
// every reader of the data folder facing a pipe, a device, a folder or a link.
#include "l10n/translations.h"
#include "minimap/viewoptions.h"
#include "minimap/zones.h"
#include "platform/linuxplatform.h"
#include "platform/qthttpclient.h"
#include "profile/profile.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "shell/botlog.h"
#include "shell/deployment.h"
#include "shell/paths.h"
#include "shell/programsettings.h"
#include "support/fakes.h"
#include "support/filesizelimit.h"
#include "support/httpserver.h"
#include "text/files.h"
#include "text/ini.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/stat.h>

using namespace velto;
using namespace velto::test;
using namespace Qt::StringLiterals;

using WriteFn = std::function<bool(const QString& folder, int version)>;
// Tables of small functions, one for each file written or read, go through one shared check per
// table. A write function makes version 1, tries version 2 with almost no room, then makes it with
// room, and the bytes are compared after each step. A read function runs on a folder without the
// file and again with something special in its place, and both answers have to agree. Two further
// tests cover a number out of range and writes through links. The programs started for the process
// record stay in g_started until cleanupTestCase() kills them.
Q_DECLARE_METATYPE(WriteFn)
// What a reader made of the file in the data folder, as one text.
using ReadFn = std::function<QString(const QString& dataFolder)>;
// A function type can be a column of a test table, and be fetched by QFETCH, only once it is known
// as a metatype. The declaration has to stand outside any namespace.
Q_DECLARE_METATYPE(ReadFn)

namespace {

// Writes version 1 or 2 of its file into the folder; the file it writes, and
// whether the writer said it succeeded (true for writers that do not say).
struct Writer {
    QString file;
    std::function<bool(const QString& folder, int version)> write;
};

// A failed read is not reported here, so a caller that needs the file to exist has to check that
// separately, as oldFileStaysWhole() does.
QByteArray bytesOf(const QString& path)
{
    QByteArray bytes;
    readFileBytes(path, kMaxTextFileSize, bytes);
    return bytes;
}

// The two versions differ in one setting, the main map, which is enough to change the bytes of the
// file.
bool saveProfile(const QString& folder, int version)
{
    SettingsStore store(allForms());
    SectionBodies sections;
    QDir(folder).mkpath(u"Templates"_s);
    ProfileContext context{store, sections, folder, folder, nullptr, nullptr, nullptr, {}};
    store.setText(u"frmSettings.CboMainMap", version == 1 ? u"1-1"_s : u"2-2"_s);
    return writeProfile(context, folder + u"/farm.json"_s, false);
}

// Process ids from saveRecord(), in the order started. A failed start can leave a value that is no
// process id.
QList<qint64> g_started;

bool saveRecord(const QString& folder, int version)
{
    // One run: version 1 keeps the record and starts a program, each version 2
    // starts one more. They are left running until the test ends: stopping one
    // would take it off the record.
    static std::unique_ptr<LinuxPlatform> platform;
    // The platform is static because the record must grow over several calls. Version 1 has to
    // come first: it creates the object that version 2 uses without a check.
    if (version == 1) {
        platform = std::make_unique<LinuxPlatform>();
        platform->keepStartedRecord(folder + u"/started_programs.dat"_s, {});
    }
    // The program starts even when the record cannot be written, and the function returns true
    // regardless, so the caller cannot learn of a failed write from it.
    g_started << platform->startProgram(u"/bin/sleep"_s, {u"30"_s}, false);
    return true;
}

} // namespace

class TstHostileFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oldFileStaysWhole_data();
    void oldFileStaysWhole();
    void specialFilesReadAsMissing_data();
    void specialFilesReadAsMissing();
    void numbersOutOfRange_data();
    void numbersOutOfRange();
    void noWriteThroughLinks();
    void cleanupTestCase();

private:
    // A member, not a local of the data function, because the download row uses it later, when
    // that function has returned.
    LocalHttpServer m_server;
};

void TstHostileFiles::oldFileStaysWhole_data()
{
    m_server.bodies.insert(u"/v1"_s, QByteArray("version one of a translation file"));
    // Far more than the few bytes allowed in the limited run, and different from the first body.
    m_server.bodies.insert(u"/v2"_s, QByteArray(4096, 'x'));
    QTest::addColumn<QString>("file");
    QTest::addColumn<WriteFn>("write");
    // Taking a WriteFn turns each lambda into the exact type of the column; a lambda streamed in
    // directly would not match it.
    const auto row = [](const char* name, const QString& file, WriteFn w) {
        QTest::newRow(name) << file << w;
    };
    row("profile", u"farm.json"_s, saveProfile);
    row("program settings", u"Rorodivar.ini"_s, [](const QString& folder, int v) {
        ProgramSettingsValues values{v == 2, u"farm.json"_s, u"en"_s, v == 2};
        return writeProgramSettings(folder + u"/Rorodivar.ini"_s, values, false);
    });
    row("map view switches", u"Rorodivar.ini"_s, [](const QString& folder, int v) {
        ViewOptions options;
        // Version 1 saves the options as they are by default; version 2 flips each switch first.
        for (const ViewMenuItem& item : viewMenuItems()) {
            if (v == 2)
                options.toggle(QString::fromLatin1(item.menu));
        }
        return options.save(folder + u"/Rorodivar.ini"_s);
    });
    row("INI value", u"deployment.ini"_s, [](const QString& folder, int v) {
        return writeIniValue(folder + u"/deployment.ini"_s, u"deployment", u"ServiceAddress",
                             v == 1 ? u"http://a"_s : u"http://a-much-longer-address.example"_s);
    });
    row("zones", u"Zones/1-1.ndb"_s, [](const QString& folder, int v) {
        // Version 2 adds a second rectangle to the one that both versions have.
        ZonesEditorState zones;
        zones.create(u"1-1"_s, folder);
        zones.setTexts({u"\r\n<X1>1</X1><Y1>2</Y1><X2>3</X2><Y2>4</Y2>|"_s,
                        v == 1 ? QString() : u"\r\n<X1>5</X1><Y1>6</Y1><X2>7</X2><Y2>8</Y2>|"_s});
        return zones.save(folder);
    });
    row("language choice", u"lang/lang_global.setting"_s, [](const QString& folder, int v) {
        QDir(folder).mkpath(u"lang"_s);
        return saveChosenLanguage(folder, v == 1 ? u"DE" : u"ESPANOL");
    });
    // Captures the test object for its server, whose address is asked for when the row runs.
    row("download", u"lang/EN_translation.xml"_s, [this](const QString& folder, int v) {
        QDir(folder).mkpath(u"lang"_s);
        QtHttpClient http(2000, 0);
        return http
            .download(QUrl(m_server.base() + (v == 1 ? u"/v1"_s : u"/v2"_s)),
                      folder + u"/lang/EN_translation.xml"_s)
            .ok;
    });
    row("process record", u"started_programs.dat"_s, saveRecord);
    // The statistics files are the engine's: the tool writes none of them.
    row("text file", u"Logs/http_log.log"_s, [](const QString& folder, int v) {
        QDir(folder).mkpath(u"Logs"_s);
        return writeTextFile(folder + u"/Logs/http_log.log"_s,
                             v == 1 ? u"Error http get ->a"_s
                                    : u"Error http get ->http://127.0.0.1:9/a/longer/path"_s);
    });
}

void TstHostileFiles::oldFileStaysWhole()
{
    QFETCH(QString, file);
    QFETCH(WriteFn, write);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QVERIFY(write(dir.path(), 1));
    const QByteArray before = bytesOf(path);
    // Without this, a writer that made nothing would compare empty bytes with empty bytes below.
    QVERIFY(QFileInfo(path).isFile());

    // Starts as true, so only a refusal by the writer itself can satisfy the check further down.
    bool written = true;
    {
        // Room for a few bytes: less than any second version needs.
        FileSizeLimit limit(8);
        // The result is only stored here and judged after the block, when the limit has ended and
        // the test's own output has room again.
        written = write(dir.path(), 2);
    }
    QCOMPARE(bytesOf(path), before);
    // The process record is left out because saveRecord() always returns true; for it the
    // unchanged bytes are the whole proof.
    if (!file.startsWith(u"started_programs"))
        QVERIFY(!written);
    // No half-written file is left beside it.
    const QFileInfo info(path);
    // Hidden files are listed too. A leftover is known by the target's name with a dot after it:
    // farm.json.Ab12 would fail the test, farm.json itself does not.
    const QStringList left = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        QVERIFY2(!name.startsWith(info.fileName() + u'.'), qPrintable(name));

    // With room again, the second version is written.
    QVERIFY(write(dir.path(), 2));
    // Proves that the second version really differs, so the equality under the limit was no
    // accident.
    QVERIFY(bytesOf(path) != before);
}

void TstHostileFiles::specialFilesReadAsMissing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ReadFn>("read");
    QTest::addColumn<QString>("special");
    // Each reader boils its result down to one text. Those that have nothing to compare return
    // "done", and for them the test is that they return at all.
    const QList<std::pair<const char*, ReadFn>> readers{
        {"Rorodivar.ini",
         [](const QString& d) {
             return readProgramSettings(d + u"/Rorodivar.ini"_s).defaultProfile;
         }},
        {"deployment.ini",
         [](const QString& d) {
             return QString::number(DeploymentSettings::load(d).httpTimeoutMs);
         }},
        {"lang/EN_translation.xml",
         [](const QString& d) { return QString::number(Translation::load(d, u"EN").isEmpty()); }},
        {"lang/lang_global.setting", [](const QString& d) { return readChosenLanguage(d); }},
        {"started_programs.dat",
         [](const QString& d) {
             LinuxPlatform().keepStartedRecord(d + u"/started_programs.dat"_s, {u"/bin/sleep"_s});
             return u"done"_s;
         }},
        {"Zones/1-1.ndb",
         [](const QString& d) {
             ZonesEditorState zones;
             zones.create(u"1-1"_s, d);
             return zones.texts().avoided + zones.texts().preferred;
         }},
        {"Profiles/farm.json",
         [](const QString& d) {
             SettingsStore store(allForms());
             SectionBodies sections;
             ProfileContext context{store,   sections, d,       d + u"/Profiles"_s,
                                    nullptr, nullptr,  nullptr, {}};
             loadProfile(context, d + u"/Profiles/farm.json"_s);
             // Both the setting and the sections are joined, so a change in either one shows.
             return store.text(u"frmSettings.CboMainMap") + sections.toText();
         }},
        {"browser_pid.json",
         [](const QString& d) {
             return readTextFile(d + u"/browser_pid.json"_s, kMaxSmallFileSize);
         }},
        {"any.ini", [](const QString& d) { return readIniValue(u"s", u"k", d + u"/any.ini"_s); }},
        {"Logs/Log.tmp",
         [](const QString& d) {
             // The bot log, appended to and read: it returns, whatever is there.
             FakeClock clock;
             BotLog log(AppPaths::forDataFolder(d, d), clock);
             log.logInfo(u"a line"_s);
             log.refresh();
             return u"done"_s;
         }},
    };
    // Every reader meets each of the five special things, with rows named like "Rorodivar.ini,
    // pipe".
    for (const auto& [file, read] : readers) {
        for (const char* special :
             {"pipe", "link to /dev/zero", "folder", "dangling link", "unreadable"})
            QTest::addRow("%s, %s", file, special)
                << QString::fromLatin1(file) << read << QString::fromLatin1(special);
    }
}

void TstHostileFiles::specialFilesReadAsMissing()
{
    QFETCH(QString, file);
    QFETCH(ReadFn, read);
    QFETCH(QString, special);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    // The parent folder is made before the first reading, so the two readings differ only in the
    // file itself.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The reader's own answer for a missing file is the yardstick, so no default has to be
    // repeated here.
    const QString missing = read(dir.path());
    QFile::remove(path); // a reader that also writes (the record) made it

    if (special == u"pipe") {
        // Opening a pipe for reading normally waits for a writer, and none ever comes: a careless
        // reader would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (special == u"link to /dev/zero") {
        // This device never reaches an end, so reading until the end would not finish.
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    } else if (special == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (special == u"dangling link") {
        // The target must not come into being: a reader that also writes could create it through
        // the link, which the last check of this test would catch.
        QVERIFY(QFile::link(dir.filePath(u"nowhere"_s), path));
    } else {
        // Real content, so that a reader that got through could give a different answer: for
        // Rorodivar.ini the default profile would be farm.json.
        QVERIFY(writeTextFile(path, u"[settings]\r\nDefaultBotProfile=farm.json"));
        QFile::setPermissions(path, {});
        // Tries the file instead of asking for the user's id, as what counts is whether the
        // permissions hold this process back.
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads every file");
    }
    // Returns at once, as for a missing file, and leaves the thing in place.
    QCOMPARE(read(dir.path()), missing);
    // exists() follows links and is false for a dangling one, so the link itself is asked for
    // first.
    QVERIFY(QFileInfo(path).isSymLink() || QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"nowhere"_s)));
}

void TstHostileFiles::numbersOutOfRange_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("timeout");
    QTest::addColumn<bool>("warned");
    QTest::newRow("in range") << "5000" << 5000 << false;
    // It fits an int and is still refused, so the accepted range ends below the largest int. Each
    // refused value gives 2000, the same as the others, and a warning.
    QTest::newRow("largest int") << "2147483647" << 2000 << true;
    QTest::newRow("beyond any int") << "99999999999999999999" << 2000 << true;
    QTest::newRow("negative") << "-1" << 2000 << true;
    QTest::newRow("zero") << "0" << 2000 << true;
    QTest::newRow("text") << "soon" << 2000 << true;
}

void TstHostileFiles::numbersOutOfRange()
{
    QFETCH(QString, value);
    QFETCH(int, timeout);
    QFETCH(bool, warned);
    QTemporaryDir dir;
    writeTextFile(dir.filePath(u"deployment.ini"_s), u"[deployment]\r\nHttpTimeoutMs="_s + value);
    // A value inherited from the environment must not take part: the file alone is under test.
    qunsetenv("VELTO_HTTP_TIMEOUT_MS");
    const DeploymentSettings s = DeploymentSettings::load(dir.path());
    QCOMPARE(s.httpTimeoutMs, timeout);
    QCOMPARE(!s.warnings.isEmpty(), warned);
    // The warning has to name the key, so the user can find the line to change.
    if (warned)
        QVERIFY(s.warnings.first().contains(u"HttpTimeoutMs"));
}

void TstHostileFiles::noWriteThroughLinks()
{
    // A zone file, a program settings file and a record that are links: out of
    // their folder, to a device, or to nothing yet.
    QTemporaryDir dir;
    const QString outside = dir.filePath(u"outside.txt"_s);
    writeTextFile(outside, u"the user's own file");
    const QByteArray before = bytesOf(outside);
    QDir(dir.path()).mkpath(u"Data/Zones"_s);
    // The link is in place before the editor opens the zone, so both create() and save() meet it.
    QVERIFY(QFile::link(outside, dir.filePath(u"Data/Zones/1-1.ndb"_s)));
    ZonesEditorState zones;
    zones.create(u"1-1"_s, dir.filePath(u"Data"_s));
    zones.setTexts({u"\r\n<X1>1</X1><Y1>2</Y1><X2>3</X2><Y2>4</Y2>|"_s, QString()});
    QVERIFY(!zones.save(dir.filePath(u"Data"_s)));
    QCOMPARE(bytesOf(outside), before);

    // A write into this device would succeed and vanish, so only the returned false shows that it
    // was refused.
    QVERIFY(QFile::link(u"/dev/null"_s, dir.filePath(u"Data/Rorodivar.ini"_s)));
    QVERIFY(!writeTextFile(dir.filePath(u"Data/Rorodivar.ini"_s), u"[settings]"));
    // Also rules out that the device was replaced by a regular file, which a user with enough
    // rights could do by renaming over it.
    QVERIFY(QFileInfo(u"/dev/null"_s).exists() && !QFileInfo(u"/dev/null"_s).isFile());
    // Following this link would create later.txt, which has to stay missing.
    QVERIFY(QFile::link(dir.filePath(u"later.txt"_s), dir.filePath(u"Data/record.dat"_s)));
    QVERIFY(!writeTextFile(dir.filePath(u"Data/record.dat"_s), u"1 2 3"));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"later.txt"_s)));
}

void TstHostileFiles::cleanupTestCase()
{
    // The negative id signals the whole process group that the program leads. The guard matters: 0
    // would signal the test's own group, and -1 would turn into process 1.
    for (qint64 pid : g_started) {
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
    }
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstHostileFiles)
#include "tst_hostilefiles.moc"

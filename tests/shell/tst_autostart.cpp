// The autostart entry: where it goes, that every path in it reaches the program
// exactly (read back by our reader, by desktop-file-validate and by a real
// launcher), and writing, reading and removing it.
#include "shell/autostart.h"
#include "text/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

QStringList expectedArguments(const QString& program, const QString& dataDir, bool tray, bool play)
{
    QStringList arguments{program};
    if (!dataDir.isEmpty())
        arguments << u"--data-dir"_s << dataDir;
    if (tray)
        arguments << u"--tray"_s;
    if (play)
        arguments << u"--play"_s;
    return arguments;
}

// The value of the first line of key in the text.
QString valueOf(const QString& text, const QString& key)
{
    for (const QString& line : text.split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

class TstAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileLocation_data();
    void fileLocation();
    void execRoundTrip_data();
    void execRoundTrip();
    void validates_data() { execRoundTrip_data(); }
    void validates();
    void launcherGetsExactArguments_data() { execRoundTrip_data(); }
    void launcherGetsExactArguments();
    void pathsItCannotCarry_data();
    void pathsItCannotCarry();
    void writeReadRemove();
    void readsOnlyOurs_data();
    void readsOnlyOurs();
};

void TstAutostart::fileLocation_data()
{
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("expected");
    QTest::newRow("set") << u"/srv/cfg"_s << u"/srv/cfg/autostart/velto-tool.desktop"_s;
    QTest::newRow("trailing slash") << u"/srv/cfg/"_s << u"/srv/cfg/autostart/velto-tool.desktop"_s;
    QTest::newRow("unset") << QString() << u"/home/ann/.config/autostart/velto-tool.desktop"_s;
    QTest::newRow("relative") << u"cfg"_s << u"/home/ann/.config/autostart/velto-tool.desktop"_s;
}

void TstAutostart::fileLocation()
{
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expected);
    QCOMPARE(autostartFile(xdgConfigHome, u"/home/ann"_s), expected);
}

void TstAutostart::execRoundTrip_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("play");
    QTest::newRow("plain") << u"/opt/velto/velto-tool"_s
                           << u"/home/ann/.local/share/velto-tool/Data"_s << false << false;
    QTest::newRow("no data folder") << u"/usr/bin/velto-tool"_s << QString() << true << false;
    QTest::newRow("spaces") << u"/home/ann/My Games/velto-tool"_s
                            << u"/home/ann/My Games/Velto  Data"_s << true << true;
    QTest::newRow("quotes") << u"/srv/it's \"here\"/velto-tool"_s << u"/srv/it's \"here\""_s
                            << false << true;
    QTest::newRow("backslashes") << u"/srv/a\\b\\\\c\\/velto-tool"_s << u"/srv/a\\b\\\\c\\"_s
                                 << true << false;
    QTest::newRow("shell") << u"/srv/$HOME `id` $(id) ;|&<>~#*?()[]{}!/velto-tool"_s
                           << u"/srv/$HOME `id` $(id) ;|&<>~#*?()[]{}!"_s << true << true;
    QTest::newRow("field codes") << u"/srv/fields/velto-tool"_s << u"/srv/100% %f %%U %"_s << false
                                 << true;
    QTest::newRow("equals and options")
        << u"/srv/a=b/velto-tool"_s << u"/srv/a=b/--play"_s << false << false;
    QTest::newRow("non-ASCII") << u"/srv/Ünïcødé データ/velto-tool"_s
                               << u"/srv/Ünïcødé データ ñ €"_s << true << false;
    QTest::newRow("ends in a space")
        << u"/srv/end /velto-tool "_s << u"/srv/end "_s << false << false;
}

void TstAutostart::execRoundTrip()
{
    QFETCH(QString, program);
    QFETCH(QString, dataDir);
    QFETCH(bool, tray);
    QFETCH(bool, play);
    const QString text = autostartEntryText(program, dataDir, tray, play);
    QVERIFY(text.startsWith(u"[Desktop Entry]\n"));
    QVERIFY(text.endsWith(u'\n'));
    QVERIFY(!text.contains(u'\r'));
    for (const QString& line : {u"Type=Application"_s, u"Name=Velto-tool"_s, u"Terminal=false"_s,
                                u"X-GNOME-Autostart-enabled=true"_s})
        QVERIFY2(text.split(u'\n').contains(line), qPrintable(line));

    const std::optional<QStringList> arguments = parseExecLine(valueOf(text, u"Exec"_s));
    QVERIFY(arguments);
    QCOMPARE(*arguments, expectedArguments(program, dataDir, tray, play));
}

void TstAutostart::validates()
{
    QFETCH(QString, program);
    QFETCH(QString, dataDir);
    QFETCH(bool, tray);
    QFETCH(bool, play);
    const QString validator = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    QTemporaryDir dir;
    const QString file = dir.filePath(u"autostart/velto-tool.desktop"_s);
    QVERIFY(writeAutostartEntry(file, program, dataDir, tray, play));
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(validator, {file});
    QVERIFY(check.waitForFinished(30000));
    const QByteArray said = check.readAll();
    QVERIFY2(check.exitCode() == 0 && said.isEmpty(), said.constData());
}

// GLib's launcher, which the GNOME, Xfce and Cinnamon sessions start entries
// with, runs the program with exactly our arguments.
void TstAutostart::launcherGetsExactArguments()
{
    QFETCH(QString, program);
    QFETCH(QString, dataDir);
    QFETCH(bool, tray);
    QFETCH(bool, play);
    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    if (gio.isEmpty())
        QSKIP("gio is not installed (package libglib2.0-bin)");
    QTemporaryDir dir;
    program = dir.path() + program;
    QVERIFY(QDir().mkpath(QFileInfo(program).path()));
    const QString out = dir.filePath(u"arguments"_s);
    QVERIFY(writeFileBytes(program, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > \"$ARGS_OUT.tmp\"\n"
                                    "mv \"$ARGS_OUT.tmp\" \"$ARGS_OUT\"\n"));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString file = dir.filePath(u"velto-tool.desktop"_s);
    QVERIFY(writeAutostartEntry(file, program, dataDir, tray, play));

    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ARGS_OUT"_s, out);
    launch.setProcessEnvironment(environment);
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.start(gio, {u"launch"_s, file});
    QVERIFY(launch.waitForFinished(30000));
    QVERIFY2(launch.exitCode() == 0, launch.readAll().constData());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 30000);
    QByteArray bytes;
    QCOMPARE(readFileBytes(out, kMaxSmallFileSize, bytes), ReadResult::Ok);
    QStringList got;
    for (const QByteArray& argument : bytes.chopped(1).split('\0'))
        got << QFile::decodeName(argument);
    QCOMPARE(got, expectedArguments(program, dataDir, tray, play));
}

void TstAutostart::pathsItCannotCarry_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("dataDir");
    QTest::newRow("newline") << u"/usr/bin/velto-tool"_s << u"/srv/a\nExec=/bin/evil"_s;
    QTest::newRow("carriage return") << u"/usr/bin/velto-tool"_s << u"/srv/a\rb"_s;
    QTest::newRow("tab") << u"/usr/bin/velto-tool"_s << u"/srv/a\tb"_s;
    QTest::newRow("relative data") << u"/usr/bin/velto-tool"_s << u"Data"_s;
    QTest::newRow("relative program") << u"velto-tool"_s << QString();
    QTest::newRow("newline in program") << u"/srv/x\n/velto-tool"_s << QString();
    // A launcher would not find it.
    QTest::newRow("percent in program") << u"/srv/100%/velto-tool"_s << QString();
}

void TstAutostart::pathsItCannotCarry()
{
    QFETCH(QString, program);
    QFETCH(QString, dataDir);
    QVERIFY(autostartEntryText(program, dataDir, true, true).isEmpty());
    QTemporaryDir dir;
    const QString file = dir.filePath(u"autostart/velto-tool.desktop"_s);
    QVERIFY(!writeAutostartEntry(file, program, dataDir, true, true));
    QVERIFY(!QFile::exists(file));
}

void TstAutostart::writeReadRemove()
{
    QTemporaryDir dir;
    const QString file = autostartFile(dir.filePath(u"config"_s), dir.path());
    const QString program = dir.filePath(u"My Copy/velto-tool"_s);
    const QString data = dir.filePath(u"My Copy/Data"_s);
    QVERIFY(!readAutostartEntry(file).present);
    QVERIFY(removeAutostartEntry(file)); // nothing there: none left

    QVERIFY(writeAutostartEntry(file, program, data, true, false));
    AutostartState state = readAutostartEntry(file);
    QVERIFY(state.present);
    QVERIFY(state.tray);
    QVERIFY(!state.play);
    QCOMPARE(state.program, program);
    QCOMPARE(state.dataDir, data);

    // Written again with other options, it says the new ones.
    QVERIFY(writeAutostartEntry(file, program, QString(), false, true));
    state = readAutostartEntry(file);
    QVERIFY(state.present && state.play && !state.tray);
    QVERIFY(state.dataDir.isEmpty());
    QVERIFY(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden).size() == 1);

    QVERIFY(removeAutostartEntry(file));
    QVERIFY(!QFile::exists(file));
    QVERIFY(!readAutostartEntry(file).present);

    // Its folder cannot be made: a file stands in the way.
    QVERIFY(writeFileBytes(dir.filePath(u"blocked"_s), "x"));
    QVERIFY(!writeAutostartEntry(autostartFile(dir.filePath(u"blocked"_s), dir.path()), program,
                                 data, false, false));
}

void TstAutostart::readsOnlyOurs_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("play");
    QTest::newRow("marked") << QByteArray("[Desktop Entry]\nExec=/opt/vt/renamed --play\n"
                                          "X-Velto-Tool=1\n")
                            << true << false << true;
    QTest::newRow("named by its program")
        << QByteArray("[Desktop Entry]\r\nExec = /usr/bin/velto-tool --tray\r\n") << true << true
        << false;
    QTest::newRow("someone else's")
        << QByteArray("[Desktop Entry]\nExec=/usr/bin/other --tray --play\n") << false << false
        << false;
    QTest::newRow("in another group")
        << QByteArray("[Desktop Entry]\nExec=/usr/bin/other\n[Desktop Action x]\n"
                      "Exec=/usr/bin/velto-tool --play\nX-Velto-Tool=1\n")
        << false << false << false;
    QTest::newRow("hidden") << QByteArray(
                                   "[Desktop Entry]\nExec=/usr/bin/velto-tool\nHidden=true\n")
                            << false << false << false;
    QTest::newRow("switched off") << QByteArray("[Desktop Entry]\nExec=/usr/bin/velto-tool --play\n"
                                                "X-GNOME-Autostart-enabled=false\n")
                                  << false << false << false;
    QTest::newRow("unclosed quote")
        << QByteArray("[Desktop Entry]\nExec=\"/usr/bin/velto-tool --play\n") << false << false
        << false;
}

void TstAutostart::readsOnlyOurs()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, present);
    QFETCH(bool, tray);
    QFETCH(bool, play);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"velto-tool.desktop"_s);
    QVERIFY(writeFileBytes(file, text));
    const AutostartState state = readAutostartEntry(file);
    QCOMPARE(state.present, present);
    QCOMPARE(state.tray, tray);
    QCOMPARE(state.play, play);
}

QTEST_GUILESS_MAIN(TstAutostart)
#include "tst_autostart.moc"

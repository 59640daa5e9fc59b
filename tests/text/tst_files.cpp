/*
 * Checks the code page conversion and the reading, writing, appending and deleting of files
 * against real files. Qt Test makes one TstFiles object and runs its slots in the order declared,
 * so m_dir and what lies in it last for the whole run, and the slots use different file names. The
 * two link tests make folders of their own. They also set a refusal reporter or a guarded folder,
 * and clear these at the end because later slots call the same write functions.
 */
#include "text/cp1252.h"
#include "text/files.h"
#include "text/ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {
// Gives the raw bytes, so a test sees the exact line ends on disk. A file that cannot be opened
// gives an empty array; the callers compare with non-empty bytes, so that still fails the test.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linksOutOfTheFolderRefused_data();
    void linksOutOfTheFolderRefused();
    void folderLinksOutOfTheDataFolderRefused();
    // Qt Test calls this before each test function and data row; a failure here skips the test
    // body.
    void init() { QVERIFY(m_dir.isValid()); }
    void codec_data();
    void codec();
    void codecRoundTripsEveryByte();
    void readFailures();
    void writeAndRead();
    void writeFailuresKeepOldFile();
    void appendLine();
    void base64_data();
    void base64();
    void existence();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TstFiles::codec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "abc" << QByteArray("abc");
    QTest::newRow("latin") << QStringLiteral("Español") << QByteArray("Espa\xf1ol");
    QTest::newRow("euro and quotes")
        << QStringLiteral("€‘’“”…") << QByteArray("\x80\x91\x92\x93\x94\x85");
    QTest::newRow("outside becomes ?") << QStringLiteral("a\u4e2db") << QByteArray("a?b");
    // U+1F600 takes two QChars, so four code units become three bytes: the output can be shorter
    // than the text.
    QTest::newRow("surrogate pair is one ?") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    QTest::newRow("nul kept") << QString(QChar(0)) << QByteArray(1, '\0');
}

void TstFiles::codec()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1252::encode(text), bytes);
    // A '?' replaces a character that was lost, so those rows cannot be decoded back.
    if (!bytes.contains('?'))
        QCOMPARE(cp1252::decode(bytes), text);
}

void TstFiles::codecRoundTripsEveryByte()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    // Windows-1252 leaves a few bytes unassigned. They too must each become one distinct
    // character, or encoding could not restore the 256 bytes.
    const QString text = cp1252::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1252::encode(text), all);
    QVERIFY(cp1252::canEncode(text));
    QVERIFY(!cp1252::canEncode(QStringLiteral("\u4e2d")));
}

void TstFiles::readFailures()
{
    QCOMPARE(readTextFile(path("missing.txt")), QString());
    QCOMPARE(readTextFile(m_dir.path()), QString());
    QCOMPARE(readTextFile(QString()), QString());
    writeFileBytes(path("empty"), {});
    QCOMPARE(readTextFile(path("empty")), QString());
    // Unreadable file (root may read anything, so only check when it bites).
    writeFileBytes(path("locked"), "x");
    QFile::setPermissions(path("locked"), QFileDevice::WriteOwner);
    QFile probe(path("locked"));
    if (!probe.open(QIODevice::ReadOnly))
        QCOMPARE(readTextFile(path("locked")), QString());
}

void TstFiles::writeAndRead()
{
    QVERIFY(writeTextFile(path("e.txt"), u""));
    // The line end is added even to empty text, and reading returns it instead of stripping it.
    QCOMPARE(bytesOf(path("e.txt")), QByteArray("\r\n"));
    QCOMPARE(readTextFile(path("e.txt")), QStringLiteral("\r\n"));

    const QString text = QStringLiteral("a\r\nb ñ €");
    QVERIFY(writeTextFile(path("t.txt"), text));
    QCOMPARE(readTextFile(path("t.txt")), text + QStringLiteral("\r\n"));

    // Replacing leaves no temporary files behind.
    QDir().mkdir(path("only"));
    QVERIFY(writeTextFile(path("only/t.txt"), u"first"));
    QVERIFY(writeTextFile(path("only/t.txt"), u"second"));
    QCOMPARE(readTextFile(path("only/t.txt")), QStringLiteral("second\r\n"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show up.
    QCOMPARE(QDir(path("only")).entryList(QDir::Files | QDir::Hidden), QStringList{"t.txt"});
}

void TstFiles::writeFailuresKeepOldFile()
{
    QVERIFY(!writeTextFile(path("no/such/folder/x.txt"), u"x"));
    QVERIFY(!writeTextFile(m_dir.path(), u"x"));
    QVERIFY(!writeTextFile(QString(), u"x"));

    // A write that cannot finish leaves the good file whole.
    QVERIFY(writeTextFile(path("keep.txt"), u"good"));
    QDir().mkdir(path("ro"));
    QVERIFY(writeTextFile(path("ro/keep.txt"), u"good"));
    // Without write permission on the folder an ordinary user cannot create or rename files in it.
    // Root may still succeed, so the content is compared only if the write was refused.
    QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool refused = !writeTextFile(path("ro/keep.txt"), u"bad");
    // Given back before the compare, since a failed compare returns at once and the temporary
    // folder must stay removable.
    QFile::setPermissions(path("ro"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (refused)
        QCOMPARE(readTextFile(path("ro/keep.txt")), QStringLiteral("good\r\n"));
}

void TstFiles::appendLine()
{
    appendTextLine(path("log.tmp"), u"x");
    // A new file starts with an empty line before x. The second append adds only y and its line
    // end.
    QCOMPARE(bytesOf(path("log.tmp")), QByteArray("\r\nx\r\n"));
    appendTextLine(path("log.tmp"), u"y");
    QCOMPARE(bytesOf(path("log.tmp")), QByteArray("\r\nx\r\ny\r\n"));
    appendTextLine(path("none/log.tmp"), u"x"); // silently nothing
    QVERIFY(!QFile::exists(path("none/log.tmp")));
    appendTextLine(m_dir.path(), u"x");
}

void TstFiles::base64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("three") << "abc"
                           << "YWJj";
    QTest::newRow("two") << "ab"
                         << "YWI=";
    QTest::newRow("one") << "a"
                         << "YQ==";
    QTest::newRow("empty") << ""
                           << "";
    // ñ is the single byte F1 in the code page, which gives 8Q==; its two UTF-8 bytes would give
    // w7E=.
    QTest::newRow("code page byte") << QStringLiteral("ñ") << "8Q==";
    QTest::newRow("literal backslash r") << "\\r\\n"
                                         << "XHJcbg==";
}

void TstFiles::base64()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(base64Encode(text), expected);
}

void TstFiles::existence()
{
    writeFileBytes(path("f"), "1");
    QVERIFY(fileExists(path("f")));
    QVERIFY(!fileExists(m_dir.path()));
    QVERIFY(!fileExists(path("missing")));
    writeFileBytes(path(".hidden"), "1");
    // A hidden file counts as not existing, although it is on disk.
    QVERIFY(!fileExists(path(".hidden")));
    QVERIFY(folderExists(m_dir.path()));
    QVERIFY(!folderExists(path("f")));
    QVERIFY(!folderExists(QString()));
    QVERIFY(deleteFile(path("f")));
    QVERIFY(!QFile::exists(path("f")));
    // Deleting a file that is already gone counts as success.
    QVERIFY(deleteFile(path("f")));
}

void TstFiles::linksOutOfTheFolderRefused_data()
{
    QTest::addColumn<int>("writer");
    QTest::newRow("whole file") << 0;
    QTest::newRow("text file") << 1;
    QTest::newRow("a line") << 2;
    QTest::newRow("a whole line") << 3;
    QTest::newRow("an INI key") << 4;
}

void TstFiles::linksOutOfTheFolderRefused()
{
    QFETCH(int, writer);
    // Two separate folders: the link to victim leaves data, the link to inside does not.
    QTemporaryDir data, elsewhere;
    const QString victim = elsewhere.filePath(u"victim.txt"_s);
    QVERIFY(writeTextFile(victim, u"mine"));
    const QString inside = data.filePath(u"inside.txt"_s);
    QVERIFY(writeTextFile(inside, u"ours"));
    QVERIFY(QFile::link(victim, data.filePath(u"out.log"_s)));
    QVERIFY(QFile::link(inside, data.filePath(u"in.log"_s)));
    QStringList said;
    setWriteRefusalReporter([&said](const QString& line) { said << line; });
    const auto write = [writer](const QString& path) {
        switch (writer) {
        case 0:
            return writeFileBytes(path, "x");
        case 1:
            return writeTextFile(path, u"x");
        case 2:
            return appendTextLine(path, u"x");
        case 3:
            return appendWholeLine(path, u"x");
        default:
            return writeIniValue(path, u"settings", u"Key", u"x");
        }
    };
    QVERIFY(!write(data.filePath(u"out.log"_s)));
    QCOMPARE(readTextFile(victim), u"mine\r\n"_s);
    QCOMPARE(said.size(), 1);
    QVERIFY(said.first().contains(u"leads out of its folder"_s));
    // A link that stays in the folder is written through.
    QVERIFY(write(data.filePath(u"in.log"_s)));
    // The file began as "ours", which has no x, so an x here proves that the write reached the
    // target of the link.
    QVERIFY(readTextFile(inside).contains(u'x'));
    setWriteRefusalReporter(nullptr);
}

void TstFiles::folderLinksOutOfTheDataFolderRefused()
{
    // "Logs" replaced by a link to a folder of someone else's choosing.
    QTemporaryDir data, elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), data.filePath(u"Logs"_s)));
    QVERIFY(QDir(data.path()).mkdir(u"Profiles"_s));
    QStringList said;
    setWriteRefusalReporter([&said](const QString& line) { said << line; });
    setGuardedFolder(data.path());
    // Neither file is a link itself; their parent folder is, so the check must follow the folders
    // in the path too.
    QVERIFY(!appendWholeLine(data.filePath(u"Logs/sessions.csv"_s), u"x"));
    QVERIFY(!writeTextFile(data.filePath(u"Logs/http_log.log"_s), u"x"));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QCOMPARE(said.size(), 2);
    QVERIFY(said.first().contains(u"leads out of the data folder"_s));
    // Its own folders, and what lies outside it, are written as ever.
    QVERIFY(writeTextFile(data.filePath(u"Profiles/a.json"_s), u"x"));
    // Here the same outside folder is reached by its real path, not through Logs, and the guard
    // lets it pass.
    QVERIFY(writeTextFile(elsewhere.filePath(u"own.txt"_s), u"x"));
    setGuardedFolder(QString());
    setWriteRefusalReporter(nullptr);
}

QTEST_GUILESS_MAIN(TstFiles)
#include "tst_files.moc"

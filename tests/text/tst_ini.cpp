/*
 * Checks the reading and writing of single INI values, and the conversion of a value to a number,
 * on files in one temporary folder. The read table stores a text and looks up one key. The write
 * table starts from a given file, changes one key, compares the whole file byte for byte and then
 * reads the value back. A lookup that finds nothing gives the text 0, so the value alone does not
 * tell a missing key from a stored 0.
 */
#include "text/files.h"
#include "text/ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

class TstIni : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void readMissingFileAndFolder();
    void write_data();
    void write();
    void longValuesWhole();
    void numbers_data();
    void numbers();

private:
    QTemporaryDir m_dir;
};

void TstIni::read_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Shared by the first nine rows. The settings section comes twice in different case, and Dup
    // twice within the first one, so the rows can show which entry is taken.
    const QString f =
        QStringLiteral("[settings]\r\nUseTaskSystem=1\r\n LoginPortalLanguage = en \r\n"
                       "Empty=\r\nDup=first\r\ndup=second\r\n[Other]\r\nKey=o\r\n"
                       "[SETTINGS]\r\nLate=yes\r\n");
    QTest::newRow("plain") << f << "settings"
                           << "UseTaskSystem"
                           << "1";
    QTest::newRow("trimmed") << f << "settings"
                             << "LoginPortalLanguage"
                             << "en";
    QTest::newRow("empty value reads 0") << f << "settings"
                                         << "Empty"
                                         << "0";
    QTest::newRow("missing key reads 0") << f << "settings"
                                         << "Nope"
                                         << "0";
    QTest::newRow("missing section reads 0") << f << "none"
                                             << "Key"
                                             << "0";
    QTest::newRow("case-insensitive") << f << "SETTINGS"
                                      << "usetasksystem"
                                      << "1";
    QTest::newRow("first match wins") << f << "settings"
                                      << "DUP"
                                      << "first";
    QTest::newRow("other section") << f << "other"
                                   << "key"
                                   << "o";
    // Late stands only under the second heading, after [Other], so the search has to go on past
    // the end of the first matching section.
    QTest::newRow("repeated section") << f << "settings"
                                      << "Late"
                                      << "yes";
    // Key=x comes before the first heading and so belongs to no section.
    QTest::newRow("key outside section") << "Key=x\r\n[s]\r\n"
                                         << "s"
                                         << "Key"
                                         << "0";
    QTest::newRow("LF only lines") << "[s]\nk=v\n"
                                   << "s"
                                   << "k"
                                   << "v";
    // Only the first equals sign divides key from value.
    QTest::newRow("value with equals") << "[s]\r\nk=a=b\r\n"
                                       << "s"
                                       << "k"
                                       << "a=b";
    // The control characters form a line with an equals sign of its own; it must not hide the
    // valid line after it.
    QTest::newRow("binary junk") << QStringLiteral("[s]\r\n\x01\x02=\x03\r\nk=v") << "s"
                                 << "k"
                                 << "v";
}

void TstIni::read()
{
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath("r.ini");
    QVERIFY(writeTextFile(path, file));
    QCOMPARE(readIniValue(section, key, path), expected);
}

void TstIni::readMissingFileAndFolder()
{
    QString error;
    // A missing file is an ordinary case and leaves the error empty. A folder also reads as 0 but
    // sets the error, so only the error tells the two apart.
    QCOMPARE(readIniValue(u"s", u"k", m_dir.filePath("none.ini"), &error), QStringLiteral("0"));
    QVERIFY(error.isEmpty());
    QCOMPARE(readIniValue(u"s", u"k", m_dir.path(), &error), QStringLiteral("0"));
    QCOMPARE(error, QStringLiteral("This is not a regular file: ") + m_dir.path());
}

void TstIni::write_data()
{
    QTest::addColumn<QString>("before"); // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QString() << "s"
                              << "k"
                              << "v" << QByteArray("[s]\r\nk=v\r\n");
    // The line is rebuilt from the arguments: "K = old" becomes "k=new", in the caller's spelling
    // and without blanks. The heading stays [s] although S was asked for.
    QTest::newRow("replace keeps rest")
        << "; note\r\n[s]\r\na=1\r\nK = old\r\nb=2\r\n"
        << "S"
        << "k"
        << "new" << QByteArray("; note\r\n[s]\r\na=1\r\nk=new\r\nb=2\r\n");
    // The new key goes after the last non-blank line of its section, so the blank line still
    // stands before [t]. The last line, b=2, had no line end and gains one.
    QTest::newRow("add to section before blank line")
        << "[s]\r\na=1\r\n\r\n[t]\r\nb=2"
        << "s"
        << "c"
        << "3" << QByteArray("[s]\r\na=1\r\nc=3\r\n\r\n[t]\r\nb=2\r\n");
    // The blank line at the end of the file is dropped before the new section is added.
    QTest::newRow("new section at end") << "[s]\r\na=1\r\n\r\n"
                                        << "t"
                                        << "b"
                                        << "2" << QByteArray("[s]\r\na=1\r\n[t]\r\nb=2\r\n");
    // This agrees with reading, where the first entry wins: k=2 stays in the file, yet a read
    // gives 9.
    QTest::newRow("only first duplicate replaced") << "[s]\r\nk=1\r\nk=2"
                                                   << "s"
                                                   << "k"
                                                   << "9" << QByteArray("[s]\r\nk=9\r\nk=2\r\n");
}

void TstIni::write()
{
    QFETCH(QString, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    // The row name is part of the file name, so no row finds a file left by another and "new file"
    // really starts without one.
    const QString path = m_dir.filePath(QStringLiteral("w%1.ini").arg(QTest::currentDataTag()));
    if (!before.isNull()) {
        // Local to this block, so its destructor flushes and closes the file before writeIniValue
        // works on it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before.toLatin1());
    }
    QVERIFY(writeIniValue(path, section, key, value));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), after);
    QCOMPARE(readIniValue(section, key, path), value);
}

void TstIni::longValuesWhole()
{
    // A long player list must come back whole, not cut at 254 characters.
    QString longValue;
    for (int i = 0; i < 100; ++i)
        longValue += QStringLiteral("player%1,").arg(i);
    // Ten entries of 8 characters and ninety of 9 make 890.
    QVERIFY(longValue.size() > 600);
    const QString path = m_dir.filePath("long.ini");
    QVERIFY(writeIniValue(path, u"s", u"ListPlayersToInvite", longValue));
    QCOMPARE(readIniValue(u"s", u"ListPlayersToInvite", path), longValue);
    QVERIFY(!writeIniValue(m_dir.path(), u"s", u"k", u"v"));
}

void TstIni::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("leading zero") << "01" << 1;
    QTest::newRow("blanks") << " 1 " << 1;
    QTest::newRow("zero text") << "0" << 0;
    QTest::newRow("words") << "yes" << 0;
    // Reading stops at the first character that is not part of a number: -5x gives -5, while yes
    // has no digits and gives 0.
    QTest::newRow("negative") << "-5x" << -5;
    // Beyond the range of int the result stops at INT_MAX instead of wrapping around.
    QTest::newRow("huge") << "99999999999999" << INT_MAX;
}

void TstIni::numbers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(iniNumber(text), expected);
}

QTEST_GUILESS_MAIN(TstIni)
#include "tst_ini.moc"

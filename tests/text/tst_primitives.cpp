/*
 * Checks the text functions that cut out a value, search, replace, change case and draw random
 * strings. The tables hold mostly edge cases: empty arguments, missing markers and markers in the
 * wrong order. The cutting functions take a missing start marker as the beginning of the text, and
 * textBetween and tagValue give an empty string when the end marker is missing. The random
 * functions have no fixed result, so their tests look at length, alphabet and spread instead.
 */
#include "text/text.h"

#include <QSet>
#include <QTest>

using namespace velto;

class TstPrimitives : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void upperCaseInPage_data();
    void upperCaseInPage();
    void textBetween_data();
    void textBetween();
    void tagValue_data();
    void tagValue();
    void bracket_data();
    void bracket();
    void contains_data();
    void contains();
    void replace_data();
    void replace();
    void randoms();
    void randomsIndependent();
    void hugeAndOddTexts();
};

void TstPrimitives::textBetween_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "a<b>c"
                           << "<"
                           << ">"
                           << "b";
    // "#" is not found, so the value starts at index 0 and runs to the bar.
    QTest::newRow("no start runs from beginning") << "abc|x"
                                                  << "#"
                                                  << "|"
                                                  << "abc";
    QTest::newRow("no end") << "<x"
                            << "<"
                            << ">"
                            << "";
    QTest::newRow("empty text") << ""
                                << ""
                                << ""
                                << "";
    // An empty start matches at index 0. An empty end, in the next row, gives nothing rather than
    // the rest of the text.
    QTest::newRow("empty start") << "ab|c"
                                 << ""
                                 << "|"
                                 << "ab";
    QTest::newRow("empty end") << "ab|c"
                               << "a"
                               << ""
                               << "";
    QTest::newRow("end right after start") << "<>x"
                                           << "<"
                                           << ">"
                                           << "";
    // The start marker ends the text, so the search for the end begins where no characters are
    // left.
    QTest::newRow("start at the very end") << "ab<"
                                           << "<"
                                           << ">"
                                           << "";
}

void TstPrimitives::textBetween()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, expected);
    // The prefix is needed because inside the class the plain name finds the test slot, not the
    // function under test.
    QCOMPARE(velto::textBetween(text, start, end), expected);
}

void TstPrimitives::tagValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first wins") << "<MAP>1-1</MAP><MAP>2-2</MAP>"
                                << "MAP"
                                << "1-1";
    // Without an opening tag the text before the closing tag is returned, so a non-empty result
    // does not prove that the whole tag was there.
    QTest::newRow("no opening tag") << "abc</MAP>"
                                    << "MAP"
                                    << "abc";
    QTest::newRow("no closing tag") << "<MAP>1-1"
                                    << "MAP"
                                    << "";
    QTest::newRow("empty text") << ""
                                << "MAP"
                                << "";
    // The end is looked for only after the opening tag. The earlier closing tag is not used, so y
    // is never closed and the result is empty.
    QTest::newRow("closing before opening") << "</MAP>x<MAP>y"
                                            << "MAP"
                                            << "";
    QTest::newRow("case matters") << "<map>1-1</map>"
                                  << "MAP"
                                  << "";
    QTest::newRow("empty value") << "<HP></HP>"
                                 << "HP"
                                 << "";
    // The NUL is ordinary content: three code units come back, not just the x before it.
    QTest::newRow("nul inside") << QStringLiteral("<A>x") + QChar(0) + QStringLiteral("y</A>")
                                << "A" << QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    // The angle bracket after the name is part of the marker, so <MAPX> does not count as MAP.
    QTest::newRow("prefix tag is another tag") << "<MAPX>1</MAPX><MAP>2</MAP>"
                                               << "MAP"
                                               << "2";
}

void TstPrimitives::tagValue()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QCOMPARE(velto::tagValue(text, tag), expected);
    // The form that returns a view must find the same characters as the one that returns a string.
    QCOMPARE(velto::tagValueView(text, tag).toString(), expected);
}

void TstPrimitives::bracket_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("parameters") << "[command:PAUSEBOT][parameters:false]"
                                << "parameters"
                                << "false";
    // The value ends at the first closing bracket, so a value that holds one cannot be read back
    // whole: x]y gives x.
    QTest::newRow("value cut at first bracket") << "[a:x]y]"
                                                << "a"
                                                << "x";
    QTest::newRow("missing key runs from start") << "abc]"
                                                 << "a"
                                                 << "abc";
    QTest::newRow("empty value") << "[parameters:]"
                                 << "parameters"
                                 << "";
}

void TstPrimitives::bracket()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(velto::bracketValue(text, key), expected);
    // Packs the expected value with bracketField and reads it back. This works for these rows
    // because no expected value contains a closing bracket.
    QCOMPARE(velto::bracketValue(bracketField(key, expected), key), expected);
}

void TstPrimitives::contains_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("expected");
    // An empty part is found in "x" but not in an empty text, so two empty strings give false,
    // unlike QString::contains.
    QTest::newRow("both empty") << ""
                                << "" << false;
    QTest::newRow("empty part") << "x"
                                << "" << true;
    QTest::newRow("empty text") << ""
                                << "x" << false;
    QTest::newRow("found") << "abc"
                           << "bc" << true;
    QTest::newRow("case") << "abc"
                          << "B" << false;
}

void TstPrimitives::contains()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QFETCH(bool, expected);
    QCOMPARE(textContains(text, part), expected);
}

void TstPrimitives::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("expected");
    // The search goes on behind a match: "aa" at index 0 becomes b, and the single a that is left
    // no longer matches.
    QTest::newRow("no overlap") << "aaa"
                                << "aa"
                                << "b"
                                << "ba";
    QTest::newRow("remove twice") << "ship_ship_x"
                                  << "ship_"
                                  << ""
                                  << "x";
    // An empty search text would match at every position, so it changes nothing.
    QTest::newRow("empty find") << "abc"
                                << ""
                                << "x"
                                << "abc";
    // The inserted "aa" is not searched again; if it were, the replacing would never end.
    QTest::newRow("not rescanned") << "ab"
                                   << "a"
                                   << "aa"
                                   << "aab";
    QTest::newRow("empty text") << ""
                                << "a"
                                << "b"
                                << "";
}

void TstPrimitives::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(QString, expected);
    QCOMPARE(replaceAll(text, find, with), expected);
}

void TstPrimitives::randoms()
{
    // A length of zero or below gives an empty string.
    QCOMPARE(randomDigits(0), QString());
    QCOMPARE(randomAlphanumeric(0), QString());
    QCOMPARE(randomDigits(-3), QString());
    const QString alpha =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QSet<QChar> seenDigits, seenAlpha;
    // 200 rounds draw 800 digits and 2000 characters from the larger alphabet, so a symbol that
    // can come up is almost certain to do so.
    for (int i = 0; i < 200; ++i) {
        const QString d = randomDigits(4);
        QCOMPARE(d.size(), 4);
        for (QChar c : d) {
            QVERIFY(c.isDigit());
            seenDigits.insert(c);
        }
        const QString a = randomAlphanumeric(10);
        QCOMPARE(a.size(), 10);
        for (QChar c : a) {
            QVERIFY(alpha.contains(c));
            seenAlpha.insert(c);
        }
    }
    // Every digit, "0" included, turns up; the alphabet is used across its range.
    QCOMPARE(seenDigits.size(), 10);
    // 62 characters are possible. Asking for more than 55 leaves some room for chance, yet a
    // generator without capitals would reach only 36 and fail.
    QVERIFY(seenAlpha.size() > 55);
}

void TstPrimitives::randomsIndependent()
{
    // Start-up draws three ports back to back; they must not repeat one another.
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        // Eight digits allow 100 million values, so a chance match among the 200 pairs compared
        // has odds of about two in a million.
        const QString a = randomDigits(8), b = randomDigits(8), c = randomDigits(8);
        // Each comparison adds 0 or 1, so the sum counts equal neighbours.
        same += (a == b) + (b == c);
    }
    QCOMPARE(same, 0);
}

void TstPrimitives::hugeAndOddTexts()
{
    QString big(3'000'000, u'x');
    big += QStringLiteral("<MAP>5-1</MAP>");
    QCOMPARE(velto::tagValue(big, u"MAP"), QStringLiteral("5-1"));
    QCOMPARE(velto::tagValue(big, u"NONE"), QString());
    // What is left is the tag text: 5 characters for the opening tag, 3 for the value and 6 for
    // the closing tag.
    QCOMPARE(replaceAll(big, u"x", u"").size(), qsizetype(14));
    // Lone surrogates and control characters are just code units.
    const QString odd = QStringLiteral("<A>") + QChar(0xD800) + QStringLiteral("</A>");
    QCOMPARE(velto::tagValue(odd, u"A"), QString(QChar(0xD800)));
}

// A letter changes only if its capital is one character that the page holds. The capital of µ is a
// Greek letter and ß becomes SS in the full Unicode mapping, so both stay.
void TstPrimitives::upperCaseInPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::newRow("letters and digits") << "f1 ctrl"
                                        << "F1 CTRL";
    // Ÿ is U+0178, outside Latin-1, but Windows-1252 has it as byte 9F, so ÿ does change.
    QTest::newRow("accented, in the page") << QString::fromUtf8("é ÿ") << QString::fromUtf8("É Ÿ");
    // Their upper case is outside the page (or two letters): kept as they are.
    QTest::newRow("micro sign") << QString::fromUtf8("µ") << QString::fromUtf8("µ");
    QTest::newRow("sharp s") << QString::fromUtf8("ß") << QString::fromUtf8("ß");
}

void TstPrimitives::upperCaseInPage()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QCOMPARE(velto::upperCaseInPage(text), upper);
}

QTEST_GUILESS_MAIN(TstPrimitives)
#include "tst_primitives.moc"

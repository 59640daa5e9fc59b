/*
 * Checks the frame reading functions against tagValue, which serves as the reference, and against
 * fixed tables. compareWithTagValue holds readFrame to it tag by tag, fed first by hand-written
 * rows and then by randomText; TagReader gets a random loop of its own. The tables for
 * forEachItem, parseNumber and parseWhole state their expected results outright. Qt Test runs a
 * slot once for each row of the slot with the same name plus _data, and QFETCH must ask for a
 * column by the name and type it was added with.
 */
#include "status/framereader.h"
#include "text/text.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

using namespace velto;

namespace {

// Every tag the frame reader knows must read as tagValue reads it.
void compareWithTagValue(const QString& text)
{
    const FrameTags tags = readFrame(text);
    // Relies on the FrameTag values running from 0 to kFrameTagCount - 1 without gaps, since each
    // index is cast straight to a tag. A tag numbered outside that range would go unchecked.
    for (int i = 0; i < kFrameTagCount; ++i) {
        const auto tag = FrameTag(i);
        const QString name = QString::fromLatin1(frameTagName(tag));
        if (tags[tag] != tagValue(text, name))
            QFAIL(qPrintable(QStringLiteral("tag %1 of \"%2\": \"%3\" instead of \"%4\"")
                                 .arg(name, text, tags[tag].toString(), tagValue(text, name))));
    }
}

// Texts built from pieces that make near-markers and real ones likely.
QString randomText(QRandomGenerator& rng)
{
    // The names overlap on purpose: MAP begins MAPW and MAPH, and X ends PET_X and HERO_X, so
    // matching only part of a name shows up as a difference. Other-case markers such as <map> and
    // </Map> mix with the real ones. The list is static because the tests call this function tens
    // of thousands of times.
    static const QStringList pieces = {"<",
                                       ">",
                                       "/",
                                       "</",
                                       "MAP",
                                       "MAPW",
                                       "MAPH",
                                       "X",
                                       "Y",
                                       "PET_X",
                                       "PET_",
                                       "<MAP>",
                                       "</MAP>",
                                       "<MAPW>",
                                       "</MAPW>",
                                       "<X>",
                                       "</X>",
                                       "<PET_X>",
                                       "</PET_X>",
                                       "<NPC_LIST>",
                                       "</NPC_LIST>",
                                       "<TYPE>",
                                       "</TYPE>",
                                       "|",
                                       "1-1",
                                       "map",
                                       "<map>",
                                       "</Map>",
                                       "<<",
                                       "<//",
                                       "<MAP",
                                       "MAP>",
                                       " ",
                                       "\u00e9",
                                       "\U0001F600",
                                       "_",
                                       "<HERO_X>",
                                       "</HERO_X>",
                                       "<HERO_DX>",
                                       "</HERO_DX>",
                                       "<GROUP_MEMBERS>",
                                       "</GROUP_MEMBERS>",
                                       "<PLUTUS_GENERATORS>",
                                       "</PLUTUS_GENERATORS>",
                                       "<UPGRADED_LASERS>",
                                       "</UPGRADED_LASERS>"};
    QString text;
    // The bound is exclusive, so a text has 0 to 39 pieces and the empty text comes up too.
    const int count = rng.bounded(40);
    for (int i = 0; i < count; ++i) {
        // About one step in six adds a single printable ASCII character, 0x20 to 0x7E, which
        // breaks markers in ways the pieces alone would not. The other steps take a whole piece.
        if (rng.bounded(6) == 0)
            text += QChar(char16_t(rng.bounded(0x20, 0x7F)));
        else
            text += pieces[rng.bounded(int(pieces.size()))];
    }
    return text;
}

} // namespace

class TstFrameReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameAsTagValue_data();
    void sameAsTagValue();
    void sameAsTagValueOnRandomTexts();
    void itemFieldsSameAsTagValue();
    void listItems_data();
    void listItems();
    void numbers_data();
    void numbers();
    void wholeNumbers_data();
    void wholeNumbers();
};

void TstFrameReader::sameAsTagValue_data()
{
    // There is no column for the expected value: compareWithTagValue works it out from tagValue
    // for each tag. A new row needs only a name and a text.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("plain frame") << "<MAP>1-1</MAP><MAPW>21000</MAPW><MAPH>13500</MAPH>";
    QTest::newRow("first of two") << "<MAP>1-1</MAP><MAP>2-2</MAP>";
    QTest::newRow("no opening tag") << "abc</MAP>def";
    QTest::newRow("no closing tag") << "<MAP>1-1";
    // A closing marker looked for from the start of the text is a different one, or none, than
    // when looked for after the opening marker. This row and the next one keep the two searches
    // apart.
    QTest::newRow("closing before opening") << "</MAP>x<MAP>y";
    QTest::newRow("closing before and after") << "a</MAP>b<MAP>c</MAP>d";
    QTest::newRow("opening at the very end") << "x<MAP>";
    QTest::newRow("empty value") << "<MAP></MAP>";
    QTest::newRow("lower case") << "<map>1-1</map>";
    QTest::newRow("value holds other tags")
        << "<NPC_LIST><TYPE>a</TYPE><X>1</X><MAP>in</MAP>|</NPC_LIST><MAP>out</MAP>";
    // Ending at the first closing marker gives a<MAP>b, while pairing nested markers would give
    // a<MAP>b</MAP>c. Whichever tagValue gives, readFrame must give as well.
    QTest::newRow("value holds its own opening tag") << "<MAP>a<MAP>b</MAP>c</MAP>";
    QTest::newRow("prefix names") << "<MAPW>1</MAPW><MAP>2</MAP><MAPH>3</MAPH>";
    // MAPWX starts with MAPW, and PET_XY with PET_X. A reader that stops comparing at the end of
    // the shorter name would take these values for the wrong tag.
    QTest::newRow("longer name") << "<MAPWX>1</MAPWX><PET_XY>2</PET_XY>";
    QTest::newRow("doubled brackets") << "<<MAP>>1</MAP>>";
    // The first <MAP never closes its bracket, so the scan has to pick up again at the second <.
    // The closing marker at the end is cut short as well.
    QTest::newRow("broken marker then real") << "<MAP<MAP>1</MAP";
    QTest::newRow("blank inside marker") << "<MAP >1</MAP ></MAP>";
    QTest::newRow("slash alone") << "</>/MAP></MAP>";
    QTest::newRow("closing only") << "</MAP>";
    QTest::newRow("marker cut at end") << "<MAP>1</MA";
    // The last character of the value takes two UTF-16 units, so positions have to count units,
    // not characters.
    QTest::newRow("non-Latin around") << "\u00e9<MAP>\u00fc\U0001F600</MAP>\u00e9";
    QTest::newRow("overlapping open and close names") << "<X></X><X1></X1></X></X1>";
}

void TstFrameReader::sameAsTagValue()
{
    QFETCH(QString, text);
    compareWithTagValue(text);
}

void TstFrameReader::sameAsTagValueOnRandomTexts()
{
    // A fixed seed gives the same sequence of texts on every run, so a failing text comes up
    // again.
    QRandomGenerator rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        compareWithTagValue(randomText(rng));
        // QFAIL inside compareWithTagValue returns from that helper only. Without this check the
        // loop would go on and could report a failure for text after text.
        if (QTest::currentTestFailed())
            return;
    }
}

void TstFrameReader::itemFieldsSameAsTagValue()
{
    // The place of a name in this list is the index of its value in out, so names must repeat the
    // list in the same order. X begins X1 and ends DESTINATION_X, which tests partial matches here
    // too.
    const TagReader reader{"TYPE", "X", "Y", "X1", "DESTINATION_X"};
    const char* names[] = {"TYPE", "X", "Y", "X1", "DESTINATION_X"};
    QRandomGenerator rng(77);
    for (int i = 0; i < 20000; ++i) {
        // The pieces hold no X1 marker, so one is put between two random texts; otherwise that tag
        // would turn up only by rare chance.
        const QString text = randomText(rng) + QStringLiteral("<X1>") + randomText(rng);
        // Declared inside the loop so that each pass starts with empty views, and no value of an
        // earlier text can pass for one of this text.
        QStringView out[5];
        reader.read(text, out);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(out[k].toString(), tagValue(text, QString::fromLatin1(names[k])));
    }
}

void TstFrameReader::listItems_data()
{
    // Items are the stretches between bars, and presence names the tag an item must hold to be
    // handed on. In the first row the bars at both ends leave empty stretches, which yield no
    // items.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("presence");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("bars around one item") << "|<NAME>DAMAGE</NAME>|"
                                          << "NAME" << QStringList{"<NAME>DAMAGE</NAME>"};
    // The middle item has an X but no TYPE, so it is dropped; the other two keep their order.
    QTest::newRow("items failing the test")
        << "<TYPE>a</TYPE>|<X>1</X>|<TYPE>b</TYPE>"
        << "TYPE" << QStringList{"<TYPE>a</TYPE>", "<TYPE>b</TYPE>"};
    QTest::newRow("empty") << ""
                           << "TYPE" << QStringList{};
    QTest::newRow("only bars") << "|||"
                               << "X" << QStringList{};
    QTest::newRow("presence is case-sensitive") << "<type>a</type>"
                                                << "TYPE" << QStringList{};
}

void TstFrameReader::listItems()
{
    QFETCH(QString, list);
    QFETCH(QString, presence);
    QFETCH(QStringList, items);
    QStringList seen;
    // Each view is copied into a QString at once, so seen does not depend on the view after the
    // callback returns.
    forEachItem(list, presence, [&](QStringView item) { seen << item.toString(); });
    QCOMPARE(seen, items);
}

void TstFrameReader::numbers_data()
{
    // In rows where ok is false the value is only a filler, because numbers() does not look at it
    // then.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "21000" << true << 21000.0;
    QTest::newRow("negative") << "-1" << true << -1.0;
    QTest::newRow("plus") << "+7" << true << 7.0;
    QTest::newRow("fraction") << "12.25" << true << 12.25;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "3." << true << 3.0;
    QTest::newRow("exponent") << "1.5e3" << true << 1500.0;
    QTest::newRow("blanks around") << " 42 " << true << 42.0;
    // More digits than a double can hold are accepted and rounded, not refused.
    QTest::newRow("many digits") << "123456789012345678901234" << true << 1.2345678901234568e23;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("trailing letters") << "12px" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    // The largest double is about 1.8e308, so this text must be refused and not turned into
    // infinity.
    QTest::newRow("beyond double") << "1e999" << false << 0.0;
    QTest::newRow("thousands separator") << "1,000" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    // These are the digits 1 and 2 in another script. A parser that goes by Unicode digit values
    // would read 12; only ASCII digits may count.
    QTest::newRow("Arabic-Indic digits") << "\u0661\u0662" << false << 0.0;
}

void TstFrameReader::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> v = parseNumber(text);
    QCOMPARE(v.has_value(), ok);
    // The optional may be read only when it holds a value, which the comparison above has just
    // confirmed for this case. QCOMPARE allows doubles a tiny relative difference.
    if (ok)
        QCOMPARE(*v, value);
}

void TstFrameReader::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("whole") << "10" << true << 10;
    QTest::newRow("rounded") << "2.6" << true << 3;
    // Rounding halves upwards would give 3 here; a tie has to go to the even neighbour, 2.
    QTest::newRow("half to even") << "2.5" << true << 2;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // One more than a qint32 can hold: the result must be empty, not a wrapped negative number.
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("not a number") << "x" << false << 0;
}

void TstFrameReader::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const std::optional<qint32> v = parseWhole(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, value);
}

// The guiless main sets up a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TstFrameReader)
#include "tst_framereader.moc"

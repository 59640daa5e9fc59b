/*
 * Checks how the rows of a ListModel are turned into text and back, split, joined, removed,
 * measured and filled with fixed values. The two ways of filling a list from text differ:
 * textToList replaces the rows, while splitToList adds to them. Both drop parts shorter than two
 * characters.
 */
#include "text/lists.h"

#include <QTest>

using namespace velto;

namespace {
ListModel listOf(const QStringList& rows)
{
    ListModel l;
    l.setRows(rows);
    return l;
}
} // namespace

class TstLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listText_data();
    void listText();
    void emptyTextLeavesList();
    void removeSelected();
    void splitAndJoin_data();
    void splitAndJoin();
    void scrollWidth();
    void valueLists();
    void overfullListReported();
};

void TstLists::listText_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("readBack");
    QTest::newRow("two rows") << QStringList{"ab", "cd"} << "\r\nab\r\ncd\r\n"
                              << QStringList{"ab", "cd"};
    // An empty list still gives one line end. That text is not empty, so reading it back clears
    // the list, whereas an empty text leaves the list as it was.
    QTest::newRow("empty list") << QStringList{} << "\r\n" << QStringList{};
    // Writing keeps the short rows but reading drops them, so three rows come back as one.
    QTest::newRow("short rows lost") << QStringList{"a", "", "abc"} << "\r\na\r\n\r\nabc\r\n"
                                     << QStringList{"abc"};
}

void TstLists::listText()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, text);
    QFETCH(QStringList, readBack);
    QCOMPARE(listToText(listOf(rows)), text);
    ListModel back = listOf({"old row"});
    QVERIFY(textToList(text, back));
    QCOMPARE(back.rows(), readBack);
}

void TstLists::emptyTextLeavesList()
{
    ListModel l = listOf({"keep", "these"});
    QVERIFY(textToList(u"", l));
    QCOMPARE(l.rows(), (QStringList{"keep", "these"}));
    // A bare LF does not split; only CR LF does.
    QVERIFY(textToList(u"ab\ncd", l));
    QCOMPARE(l.rows(), QStringList{"ab\ncd"});
}

void TstLists::removeSelected()
{
    ListModel l = listOf({"r0", "r1", "r2", "r3"});
    // The selected rows are neighbours: removing row 1 moves r2 into its place, where a loop that
    // simply steps on would miss it.
    l.setSelected(1, true);
    l.setSelected(2, true);
    removeSelectedItems(l);
    QCOMPARE(l.rows(), (QStringList{"r0", "r3"}));
}

void TstLists::splitAndJoin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("comma") << "ann,bob,"
                           << "," << QStringList{"ann", "bob"};
    QTest::newRow("letters either case") << "annXbobxcid"
                                         << "x" << QStringList{"ann", "bob", "cid"};
    QTest::newRow("short parts dropped") << "a,,bb"
                                         << "," << QStringList{"bb"};
    QTest::newRow("empty") << ""
                           << "," << QStringList{};
}

void TstLists::splitAndJoin()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, parts);
    ListModel l = listOf({"existing"});
    splitToList(text, separator, l);
    QCOMPARE(l.rows(), QStringList{"existing"} + parts);
    // The separator follows the last row too: ann and bob give "ann,bob,". An empty list gives an
    // empty text, not a lone comma.
    QCOMPARE(joinListItems(listOf(parts), u","),
             parts.isEmpty() ? QString() : parts.join(',') + ',');
}

void TstLists::scrollWidth()
{
    const ListModel l = listOf({"w40", "w300", "w320"});
    // Takes the place of measuring with a font: "w300" is 300 wide, so the results do not depend
    // on the machine.
    auto width = [](const QString& row) { return row.mid(1).toInt(); };
    QCOMPARE(fitListScrollWidth(l, width), 550);
    QCOMPARE(fitListScrollWidth(listOf({"w40", "w600"}), width), 1110);
    QCOMPARE(fitListScrollWidth(ListModel(), width), 0);
}

void TstLists::valueLists()
{
    ListModel box = listOf({"junk"});
    fillFormationList(box);
    // With the junk row kept there would be 23. The same box is filled again below, where 23
    // instead of 45 shows that the second fill replaces the first.
    QCOMPARE(box.size(), 22);
    QCOMPARE(box.row(0), QStringLiteral("Standard"));
    QCOMPARE(box.row(21), QStringLiteral("Mosquito"));
    fillAmmoList(box);
    QCOMPARE(box.size(), 23);
    QCOMPARE(box.row(4), QStringLiteral("A-BL"));
    QCOMPARE(box.row(22), QStringLiteral("SAB"));
}

void TstLists::overfullListReported()
{
    QString text;
    // Each row has at least four characters, so none is dropped for being short and only the row
    // limit can cut the list.
    for (int i = 0; i < ListModel::kMaxRows + 5; ++i)
        text += QStringLiteral("\r\nrow%1").arg(i);
    QString error;
    ListModel l;
    QVERIFY(!textToList(text, l, &error));
    // The rows that fit are kept even though the call reports failure.
    QCOMPARE(l.size(), ListModel::kMaxRows);
    QVERIFY(error.startsWith("The list cannot hold"));
    ListModel silent;
    QVERIFY(!textToList(text, silent));
    QCOMPARE(silent.size(), ListModel::kMaxRows);
}

QTEST_GUILESS_MAIN(TstLists)
#include "tst_lists.moc"

// Row lists split into columns: the fields of each row format, in their order,
// and whatever else a stored row holds.
#include "settings/rowcolumns.h"

#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

class TstRowColumns : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatsByList_data();
    void formatsByList();
    void rowsSplitIntoTheirFields_data();
    void rowsSplitIntoTheirFields();
    void columnsGrowWithTheRows();
};

void TstRowColumns::formatsByList_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("format");
    QTest::newRow("NPC editor") << "frmSettings_Npc.list_npc_details" << int(RowFormat::Npc);
    QTest::newRow("gate") << "frmGG_Kappa_Settings.list_npc_details" << int(RowFormat::GateNpc);
    QTest::newRow("LoW gate") << "frmGG_LoW_Settings.list_npc_details" << int(RowFormat::LowNpc);
    QTest::newRow("boosters") << "frmGG_EternalBL_Settings.ListEternalBoosters"
                              << int(RowFormat::Booster);
    QTest::newRow("craft") << "frmAssembly.ListCraftItemList" << int(RowFormat::Craft);
    QTest::newRow("lock list") << "frmWarToolSettings.list_npc_details" << int(RowFormat::LockNpc);
    QTest::newRow("events") << "frmSettings.ListEvents" << int(RowFormat::Event);
    QTest::newRow("war tool events") << "frmWarToolSettings.ListEvents" << int(RowFormat::Event);
    QTest::newRow("timed keys") << "frmSettings.ListTimedKeys" << int(RowFormat::TimedKey);
    QTest::newRow("tasks") << "frmSettings.ListMaps_loop" << int(RowFormat::Task);
    QTest::newRow("retrievers") << "frmDispatch.ListRetrievers" << int(RowFormat::None);
    QTest::newRow("no form") << "list_npc_details" << int(RowFormat::None);
}

void TstRowColumns::formatsByList()
{
    QFETCH(QString, field);
    QFETCH(int, format);
    QCOMPARE(int(rowFormatOf(field)), format);
}

void TstRowColumns::rowsSplitIntoTheirFields_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("NPC") << int(RowFormat::Npc)
                         << "[npc:Saimon] [Distance:600] [Ammo:x-1] [Priority:1] [Circles:1] "
                            "[Formation:Standard] [targetOutsideGrid:1] [SAB:0] [SabHeroShd:50] "
                            "[S:0] [ChaseNpc:1] [RSB:0] [DragToPortal:0] [EnergyLeech:0] "
                            "[CargoBox:0] [AggresiveConf:0] [AggresiveFormation:Standard] "
                            "[ShootTillDeath:1] [DefensiveAbilityKey:5]"
                         << QStringList{"npc",
                                        "Distance",
                                        "Ammo",
                                        "Priority",
                                        "Circles",
                                        "Formation",
                                        "targetOutsideGrid",
                                        "SAB",
                                        "SabHeroShd",
                                        "S",
                                        "ChaseNpc",
                                        "RSB",
                                        "DragToPortal",
                                        "EnergyLeech",
                                        "CargoBox",
                                        "AggresiveConf",
                                        "AggresiveFormation",
                                        "ShootTillDeath",
                                        "DefensiveAbilityKey"}
                         << QStringList{"Saimon", "600", "x-1",      "1", "1", "Standard", "1",
                                        "0",      "50",  "0",        "1", "0", "0",        "0",
                                        "0",      "0",   "Standard", "1", "5"};
    // An older row lacks fields; its cells stay empty.
    QTest::newRow("old NPC row") << int(RowFormat::Npc) << "[npc:Boss Mordon] [Ammo:x-3] "
                                 << QStringList{"npc", "Distance", "Ammo"}
                                 << QStringList{"Boss Mordon", "", "x-3"};
    QTest::newRow("gate")
        << int(RowFormat::GateNpc)
        << "[npc:Streuner] [Ammo:x-4] [Distance:450] [RSB:0] [Formation:Standard] "
           "[Kamikaze:0][AggressiveChase:1]"
        << QStringList{"npc", "Ammo", "Distance", "RSB", "Formation", "Kamikaze", "AggressiveChase"}
        << QStringList{"Streuner", "x-4", "450", "0", "Standard", "0", "1"};
    QTest::newRow("LoW, no spaces")
        << int(RowFormat::LowNpc) << "[npc:Vagrant][Ammo:x-2][RSB:0]"
        << QStringList{"npc", "Ammo", "RSB"} << QStringList{"Vagrant", "x-2", "0"};
    QTest::newRow("booster") << int(RowFormat::Booster) << "[Booster:General damage] [Priority:2]"
                             << QStringList{"Booster", "Priority"}
                             << QStringList{"General damage", "2"};
    QTest::newRow("booster separator") << int(RowFormat::Booster) << ""
                                       << QStringList{"Booster", "Priority"} << QStringList{"", ""};
    QTest::newRow("craft") << int(RowFormat::Craft) << "[item:mcb-50][amount:5][category:ammo]"
                           << QStringList{"item", "amount", "category"}
                           << QStringList{"mcb-50", "5", "ammo"};
    QTest::newRow("lock") << int(RowFormat::LockNpc) << "[npc:Saimon] [Ammo:x-2]"
                          << QStringList{"npc", "Ammo"} << QStringList{"Saimon", "x-2"};
    QTest::newRow("event, value with a colon")
        << int(RowFormat::Event) << "[event:Press][key:4][when:Enemys are attacking me:3*][IR:0]*"
        << QStringList{"event", "key", "when", "IR"}
        << QStringList{"Press", "4", "Enemys are attacking me:3*", "0"};
    QTest::newRow("event, target")
        << int(RowFormat::Event) << "[event:Press][key:2][when attacking to:Boss Saimon]*"
        << QStringList{"event", "key", "when", "when attacking to"}
        << QStringList{"Press", "2", "", "Boss Saimon"};
    QTest::newRow("logout") << int(RowFormat::Event)
                            << "[event:Logout][when:Ping high][ping limit:300][for:10]*"
                            << QStringList{"event", "key", "when", "ping limit", "for"}
                            << QStringList{"Logout", "", "Ping high", "300", "10"};
    QTest::newRow("timed key") << int(RowFormat::TimedKey) << "Press:F Every:120 Seconds*"
                               << QStringList{"Press", "Every"} << QStringList{"F", "120"};
    QTest::newRow("task") << int(RowFormat::Task)
                          << "[Profile:farm.json][Duration:120][Map:PROFILE MAP]"
                          << QStringList{"Profile", "Duration", "Map"}
                          << QStringList{"farm.json", "120", "PROFILE MAP"};
    // Text no field holds is passed over; a row that is no row at all has no fields.
    QTest::newRow("broken") << int(RowFormat::Npc) << "[npc:broken row without fields"
                            << QStringList{"npc"} << QStringList{""};
    QTest::newRow("not a timed key") << int(RowFormat::TimedKey) << "Every:5"
                                     << QStringList{"Press", "Every"} << QStringList{"", ""};
}

void TstRowColumns::rowsSplitIntoTheirFields()
{
    QFETCH(int, format);
    QFETCH(QString, row);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, values);
    const auto f = RowFormat(format);
    const QStringList shown = rowColumns(f, {row});
    QCOMPARE(shown.mid(0, columns.size()), columns);
    for (qsizetype i = 0; i < columns.size(); ++i)
        QCOMPARE(rowValue(f, row, columns[i]), values[i]);
}

void TstRowColumns::columnsGrowWithTheRows()
{
    // Fields a format does not name come after its own, in the order first met.
    const QStringList rows{u"[event:Switch map] [when:every 2 deaths][destination:x-7]*"_s,
                           u"[event:Shootback on attacks] [to:Enemys]*"_s,
                           u"[event:Logout][when:every 3 deaths][for:60]*"_s,
                           u"[event:Press][key:5][when:HP lower than 40%][IR:0]*"_s};
    QCOMPARE(rowColumns(RowFormat::Event, rows),
             (QStringList{"event", "key", "when", "destination", "to", "for", "IR"}));
    QCOMPARE(rowColumns(RowFormat::None, rows), QStringList());
}

QTEST_APPLESS_MAIN(TstRowColumns)
#include "tst_rowcolumns.moc"

// The statistics window over scripted samples: the totals table, the chart of
// the values picked, the CSV export to a real file, and the past sessions.
#include "stats/statistics.h"
#include "stats/ui/statisticswindow.h"
#include "text/files.h"

#include <QChart>
#include <QCheckBox>
#include <QLineSeries>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

using namespace velto;
using namespace Qt::StringLiterals;

class TstStatisticsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void totalsChartExportAndHistory();
    void noticeSwitches();
    void everyRowInSightAndEachLineApart();
};

void TstStatisticsWindow::totalsChartExportAndHistory()
{
    QTemporaryDir dir;
    const QStringList keys{
        u"xp"_s, u"hon"_s, u"uridium"_s, u"credits"_s, u"revive_counter"_s, u"resource_scrap"_s};
    SessionSamples samples(keys);
    samples.reset(QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    for (int t = 0; t <= 7200; t += 60) {
        QHash<QString, QString> v;
        v.insert(u"xp"_s, QString::number(1000 + t * 10));
        v.insert(u"hon"_s, QString::number(t));
        v.insert(u"uridium"_s, QString::number(t / 2));
        v.insert(u"credits"_s, QString::number(t * 100));
        v.insert(u"revive_counter"_s, QString::number(t / 3600));
        v.insert(u"resource_scrap"_s, u"5"_s);
        QVERIFY(samples.add(t, v));
    }
    const QString sessions = dir.filePath(u"sessions.csv"_s);
    SessionSummary past{QDateTime(QDate(2026, 11, 30), QTime(20, 0), Qt::UTC),
                        QDateTime(QDate(2026, 11, 30), QTime(21, 30), Qt::UTC),
                        5400,
                        2,
                        {u"xp"_s, u"uridium"_s},
                        {90000, 900},
                        {60000, 600}};
    QVERIFY(appendWholeLine(sessions, sessionsHeader(past.keys)));
    QVERIFY(appendWholeLine(sessions, sessionLine(past)));
    QVERIFY(appendWholeLine(sessions, u"written by hand, not a session"_s));

    StatisticsWindow w(
        samples, [] { return u"02:00:00"_s; }, sessions);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The earnings first, with their totals and rates.
    auto* totals = w.findChild<QTableWidget*>(u"TableTotals"_s);
    QCOMPARE(totals->rowCount(), keys.size());
    QCOMPARE(totals->item(0, 0)->text(), u"Experience"_s);
    QCOMPARE(totals->item(0, 1)->text(), u"72,000"_s);
    QCOMPARE(totals->item(0, 2)->text(), u"36,000"_s);
    QCOMPARE(totals->item(4, 0)->text(), u"Deaths"_s);
    QCOMPARE(totals->item(4, 1)->text(), u"2"_s);
    // In German the numbers are written as German writes them.
    w.setLanguage(u"DE");
    QCOMPARE(totals->item(0, 1)->text(), u"72.000"_s);
    QCOMPARE(totals->item(0, 2)->text(), u"36.000"_s);
    w.setLanguage(u"EN");
    QCOMPARE(totals->item(0, 1)->text(), u"72,000"_s);
    // Five values charted, one point per sample; one less once unpicked.
    const auto shownSeries = [&w] {
        int n = 0;
        for (QAbstractSeries* series : w.chart()->series())
            n += series->isVisible() ? 1 : 0;
        return n;
    };
    QCOMPARE(shownSeries(), 5);
    auto* xp = static_cast<QLineSeries*>(w.chart()->series().first());
    QCOMPARE(xp->count(), samples.samples().size());
    QCOMPARE(xp->at(xp->count() - 1), QPointF(120.0, 100.0)); // the newest, the session's most
    w.findChild<QCheckBox*>(u"chart_credits"_s)->setChecked(false);
    QCOMPARE(shownSeries(), 4);
    // The export writes the samples to the file picked.
    const QString exported = dir.filePath(u"out.csv"_s);
    w.choosePath = [exported] { return exported; };
    QString told;
    w.tell = [&told](const QString& text) { told = text; };
    QVERIFY(w.exportCsv());
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), samples.csv().toUtf8());
    QVERIFY(told.contains(exported));
    w.choosePath = [&dir] { return dir.path(); }; // a folder: cannot be written
    QVERIFY(!w.exportCsv());
    QVERIFY(told.startsWith(u"The file cannot be written"));
    // Past sessions: the lines that make sense.
    auto* history = w.findChild<QTableWidget*>(u"TableSessions"_s);
    QCOMPARE(history->rowCount(), 1);
    QCOMPARE(history->item(0, 1)->text(), u"1:30"_s);
    QCOMPARE(history->item(0, 2)->text(), u"60,000"_s);
    QCOMPARE(history->item(0, 4)->text(), u"2"_s);
}

void TstStatisticsWindow::noticeSwitches()
{
    // The boxes show the switches kept elsewhere and hand each click on.
    SessionSamples samples({u"xp"_s});
    NoticeSwitches kept;
    kept.set(NoticeKind::ErrorShown, false);
    kept.setWebhook(NoticeKind::GaveUp, false);
    QList<QPair<NoticeKind, bool>> changed;
    StatisticsWindow w(samples, {}, QString());
    w.noticeSwitches = [&kept] { return kept; };
    w.setNoticeSwitch = [&](NoticeKind kind, bool on, bool webhook) {
        if (webhook)
            kept.setWebhook(kind, on);
        else
            kept.set(kind, on);
        changed << qMakePair(kind, on);
    };
    w.show();
    auto* stopped = w.findChild<QCheckBox*>(u"chkNotifyBotStopped"_s);
    auto* error = w.findChild<QCheckBox*>(u"chkNotifyErrorDialog"_s);
    auto* deaths = w.findChild<QCheckBox*>(u"chkNotifyDeathLimit"_s);
    QVERIFY(stopped && error && deaths);
    QVERIFY(stopped->isChecked() && !error->isChecked() && deaths->isChecked());
    QVERIFY(changed.isEmpty()); // showing them changes nothing
    deaths->click();
    QCOMPARE(changed, (QList<QPair<NoticeKind, bool>>{{NoticeKind::DeathLimit, false}}));
    QVERIFY(!kept.on(NoticeKind::DeathLimit));
    // The webhook's own switches; a summary has no desktop switch.
    auto* phoneGaveUp = w.findChild<QCheckBox*>(u"chkWebhookGaveUp"_s);
    QVERIFY(phoneGaveUp && !phoneGaveUp->isChecked());
    QVERIFY(!w.findChild<QCheckBox*>(u"chkNotifySummary"_s));
    w.findChild<QCheckBox*>(u"chkWebhookSummary"_s)->click();
    QVERIFY(!kept.webhookOn(NoticeKind::Summary) && kept.on(NoticeKind::Summary));
    // Changed elsewhere while hidden: shown as it is now.
    w.hide();
    kept.set(NoticeKind::DeathLimit, true);
    w.show();
    QVERIFY(deaths->isChecked());
    QCOMPARE(changed.size(), 2);
}

void TstStatisticsWindow::everyRowInSightAndEachLineApart()
{
    // Every sampled value of the tool, growing alike.
    SessionSamples samples(SessionStatistics::sampledKeys());
    samples.reset(QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    for (int t = 0; t <= 2580; t += 60) {
        QHash<QString, QString> v;
        for (const QString& key : samples.keys())
            v.insert(key, QString::number(t * 2));
        QVERIFY(samples.add(t, v));
    }
    StatisticsWindow w(
        samples, [] { return u"00:43:00"_s; }, QString());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* totals = w.findChild<QTableWidget*>(u"TableTotals"_s);
    QCOMPARE(totals->rowCount(), samples.keys().size());
    const QModelIndex last = totals->model()->index(totals->rowCount() - 1, 0);
    QVERIFY(totals->viewport()->rect().contains(totals->visualRect(last)));
    QCOMPARE(totals->verticalScrollBar()->maximum(), 0);

    // Lines that lie on each other still differ in colour or dash, and the legend
    // names each one's value now.
    QSet<QString> looks;
    for (QAbstractSeries* series : w.chart()->series()) {
        auto* line = static_cast<QLineSeries*>(series);
        looks.insert(line->pen().color().name() + QString::number(int(line->pen().style())));
        QVERIFY2(line->name().endsWith(u": 5,160"_s), qPrintable(line->name()));
    }
    QCOMPARE(looks.size(), w.chart()->series().size());
    // Ticks on whole minutes (43 minutes: every 10, up to 50) and every 20 %.
    auto* minutes = static_cast<QValueAxis*>(w.chart()->axes(Qt::Horizontal).first());
    QCOMPARE(minutes->max(), 50.0);
    QCOMPARE(minutes->tickInterval(), 10.0);
    QCOMPARE(minutes->tickAnchor(), 0.0);
    auto* percents = static_cast<QValueAxis*>(w.chart()->axes(Qt::Vertical).first());
    QCOMPARE(percents->tickInterval(), 20.0);
}

QTEST_MAIN(TstStatisticsWindow)
#include "tst_statisticswindow.moc"

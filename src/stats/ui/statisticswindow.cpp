/*
 * Shows the running session as a table and a chart, the past sessions and the notification
 * switches on tabs of one window, and writes the samples out as CSV. The constructor builds the
 * widgets; the figures arrive when the window is shown and then once a second from a timer that
 * hiding stops. m_charted links the check boxes to the chart: a box changes the list and
 * fillChart() shows or hides the lines by it. The notice switches, the choice of a path and the
 * messages go through callbacks, which are tested before they are called.
 */
#include "statisticswindow.h"

#include "l10n/translations.h"

#include "stats/statistics.h"

#include "text/files.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

namespace velto {

using namespace Qt::StringLiterals;

namespace {
// The values a user most likely follows, charted from the start.
const QStringList kChartedFirst{u"xp"_s, u"hon"_s, u"uridium"_s, u"credits"_s, u"revive_counter"_s};

QString shown(const QLocale& locale, double v)
{
    return locale.toString(v, 'f', v == std::floor(v) ? 0 : 1);
}
} // namespace

StatisticsWindow::StatisticsWindow(const SessionSamples& samples, std::function<QString()> runtime,
                                   QString sessionsFile, QWidget* parent)
    : QWidget(parent, Qt::Window), m_samples(samples), m_runtime(std::move(runtime)),
      m_sessionsFile(std::move(sessionsFile))
{
    setObjectName(u"frmStatistics"_s);
    setWindowTitle(u"Statistics"_s);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x1C, 0x1C, 0x1C));
    pal.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
    pal.setColor(QPalette::Base, QColor(0x26, 0x26, 0x26));
    pal.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
    pal.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    pal.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
    setPalette(pal);
    setAutoFillBackground(true);
    auto* tabs = new QTabWidget(this);
    m_tabs = tabs;
    tabs->setObjectName(u"TabsStatistics"_s);

    auto* session = new QWidget(tabs);
    auto* sl = new QVBoxLayout(session);
    m_runtimeLabel = new QLabel(session);
    m_runtimeLabel->setObjectName(u"LabelRuntime"_s);
    sl->addWidget(m_runtimeLabel);
    m_totals = new QTableWidget(0, 3, session);
    m_totals->setObjectName(u"TableTotals"_s);
    m_totals->setAccessibleName(u"Totals"_s);
    // setHeaders() uses m_totals without a test, so the table has to exist by now. It tests the
    // history table and the axes, which are made further down, and is called again once the
    // history table is there.
    setHeaders();
    m_totals->verticalHeader()->hide();
    m_totals->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_totals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row in sight: the table is as tall as its rows, the chart takes the rest.
    m_totals->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // fillTotals() multiplies this row height by the number of rows to get the height of the
    // table, which holds only while the rows are of fixed size.
    m_totals->verticalHeader()->setDefaultSectionSize(m_totals->fontMetrics().height() + 5);
    // With no scroll bars, a row or column outside the table could not be reached; fillTotals()
    // therefore has to size the table to its content.
    m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_totals->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The table beside the chart: all its rows in sight, the chart as tall.
    auto* side = new QHBoxLayout;
    side->addWidget(m_totals, 0, Qt::AlignTop);
    auto* chartSide = new QVBoxLayout;
    side->addLayout(chartSide, 1);
    sl->addLayout(side, 1);
    // The values the chart follows, picked by the user.
    auto* picks = new QWidget(session);
    auto* pl = new QHBoxLayout(picks);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel(u"Chart:"_s, picks));
    // The boxes follow the order of the sampled keys, not that of kChartedFirst, and a key that is
    // not sampled gets no box.
    for (const QString& key : m_samples.keys()) {
        if (!kChartedFirst.contains(key))
            continue;
        auto* box = new QCheckBox(statisticCaption(key), picks); // relabelled as it shows
        box->setObjectName(u"chart_"_s + key);
        // Checked before the signal is connected: the handler calls fillChart(), which needs the
        // axis created further down. That is also why the key is added to m_charted by hand.
        box->setChecked(true);
        m_charted << key;
        // A key switched on again goes to the end of the list. That does no harm, as fillChart()
        // asks only whether the key is in it.
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            if (on)
                m_charted << key;
            else
                m_charted.removeAll(key);
            fillChart();
        });
        pl->addWidget(box);
    }
    pl->addStretch();
    auto* exportButton = new QPushButton(u"Export CSV"_s, picks);
    exportButton->setObjectName(u"cmd_exportCsv"_s);
    connect(exportButton, &QPushButton::clicked, this, &StatisticsWindow::exportCsv);
    pl->addWidget(exportButton);
    chartSide->addWidget(picks);
    m_chart = new QChart;
    m_chart->setTheme(QChart::ChartThemeDark);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_axisX = new QValueAxis;
    m_axisX->setTitleText(uiText(u"Minutes"));
    auto* axisY = new QValueAxis;
    axisY->setTitleText(uiText(u"% of the session's most"));
    m_axisY = axisY;
    axisY->setRange(0, 100);
    // Ticks on round values: every 20 %, and whole minutes (fillChart).
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(0);
    axisY->setTickInterval(20);
    axisY->setLabelFormat(u"%d"_s);
    m_axisX->setTickType(QValueAxis::TicksDynamic);
    m_axisX->setTickAnchor(0);
    m_axisX->setLabelFormat(u"%d"_s);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(axisY, Qt::AlignLeft);
    // Lines that grow alike lie on each other: each has a colour and a dash of
    // its own, and the legend names its current value.
    static const QColor colours[] = {QColor(0x4C, 0xC9, 0x6B), QColor(0x4D, 0xA3, 0xFF),
                                     QColor(0xFF, 0xA8, 0x3E), QColor(0xE0, 0xE0, 0xE0),
                                     QColor(0xFF, 0x5C, 0x5C), QColor(0xC0, 0x7C, 0xFF)};
    static const Qt::PenStyle dashes[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
    int line = 0;
    // All boxes are still checked here, so every value that has a box gets its line. Later a box
    // only hides or shows that line, which keeps its colour and dash.
    for (const QString& key : std::as_const(m_charted)) {
        auto* series = new QLineSeries;
        series->setName(uiText(statisticCaption(key)));
        // The sixth style is solid like the first, so a thicker pen tells them apart. From the
        // seventh line on the styles would repeat.
        QPen pen(colours[line % 6], line % 6 == 5 ? 3.0 : 2.0, dashes[line % 6]);
        pen.setCapStyle(Qt::FlatCap);
        series->setPen(pen);
        ++line;
        m_chart->addSeries(series);
        // A series can be attached to an axis only when both are already in the same chart, hence
        // the order: axes, series, then attaching.
        series->attachAxis(m_axisX);
        series->attachAxis(axisY);
        m_series.insert(key, series);
    }
    // The view takes over the chart, and the chart already owns its axes and series, so none of
    // them is deleted by hand.
    m_chartView = new QChartView(m_chart, session);
    m_chartView->setObjectName(u"ChartSession"_s);
    m_chartView->setAccessibleName(u"Session chart"_s);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(240);
    chartSide->addWidget(m_chartView, 1);
    tabs->addTab(session, u"Session"_s);

    m_history = new QTableWidget(0, 5, tabs);
    m_history->setObjectName(u"TableSessions"_s);
    setHeaders();

    m_history->verticalHeader()->hide();
    m_history->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabs->addTab(m_history, u"Past sessions"_s);

    // What the desktop and the webhook are told while nobody watches the tool.
    auto* notices = new QWidget(tabs);
    notices->setObjectName(u"PageNotifications"_s);
    auto* nl = new QVBoxLayout(notices);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Tell the desktop:"_s, notices), 0, 0);
    grid->addWidget(new QLabel(u"Post to the webhook:"_s, notices), 0, 1);
    int row = 1;
    for (NoticeKind kind : kNoticeKinds) {
        QString key = noticeKey(kind).mid(6); // "BotStopped" ...
        if (noticeReachesDesktop(kind)) {
            auto* box = new QCheckBox(noticeCaption(kind), notices);
            // replace() changes key itself, not a copy. The webhook box below asks noticeKey()
            // again, so its name keeps "ErrorShown" where this one has "ErrorDialog".
            box->setObjectName(u"chkNotify"_s + key.replace(u"ErrorShown"_s, u"ErrorDialog"_s));
            // setNoticeSwitch is looked up when the box is clicked, so it may be set after the
            // window is built. The last argument tells the two columns apart: false for the
            // desktop, true for the webhook.
            connect(box, &QCheckBox::toggled, this, [this, kind](bool on) {
                if (setNoticeSwitch)
                    setNoticeSwitch(kind, on, false);
            });
            m_noticeBoxes.insert(int(kind), box);
            grid->addWidget(box, row, 0);
        } else {
            // A kind that does not reach the desktop gets a plain label and no entry in
            // m_noticeBoxes, so showNoticeSwitches() passes it by.
            grid->addWidget(new QLabel(noticeCaption(kind), notices), row, 0);
        }
        auto* phone = new QCheckBox(u"Yes"_s, notices);
        phone->setObjectName(u"chkWebhook"_s + noticeKey(kind).mid(6));
        connect(phone, &QCheckBox::toggled, this, [this, kind](bool on) {
            if (setNoticeSwitch)
                setNoticeSwitch(kind, on, true);
        });
        m_webhookBoxes.insert(int(kind), phone);
        grid->addWidget(phone, row, 1);
        ++row;
    }
    nl->addLayout(grid);
    nl->addStretch();
    tabs->addTab(notices, u"Notifications"_s);

    auto* l = new QVBoxLayout(this);
    l->addWidget(tabs);
    // Not started here: showEvent() starts it and hideEvent() stops it, so a hidden window does no
    // work.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &StatisticsWindow::refresh);
    // A default that can be replaced from outside. The dialog returns an empty path when the user
    // cancels, which exportCsv() takes as no export.
    choosePath = [this] {
        return QFileDialog::getSaveFileName(this, uiText(u"Export CSV"), u"session.csv"_s,
                                            uiText(u"CSV files (*.csv)"));
    };
    resize(980, 600);
}

// Fills everything at once, so the user does not look at old figures until the first timeout. The
// past sessions are not part of refresh(): a session saved while the window is open appears when
// it is next shown, or when a new language changes the locale.
void StatisticsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
    fillHistory();
    showNoticeSwitches();
    m_timer->start();
}

void StatisticsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape closes it, as it does the tool's other windows.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void StatisticsWindow::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void StatisticsWindow::setHeaders()
{
    // The headers and axes in the language in use; the other captions follow
    // it as the window shows.
    m_totals->setHorizontalHeaderLabels(
        {uiText(u"Value"), uiText(u"This session"), uiText(u"Per hour")});
    if (m_history)
        m_history->setHorizontalHeaderLabels({uiText(u"Start"), uiText(u"Runtime"),
                                              uiText(u"Experience/h"), uiText(u"Uridium/h"),
                                              uiText(u"Deaths")});
    if (m_axisX)
        m_axisX->setTitleText(uiText(u"Minutes"));
    if (m_axisY)
        m_axisY->setTitleText(uiText(u"% of the session's most"));
}

void StatisticsWindow::refresh()
{
    // The tool's runtime counts from the first Play; a session from the last.
    const QList<Sample>& samples = m_samples.samples();
    // The length of the session is the time of its newest sample, not the clock, so it stands
    // still when samples stop coming. With an invalid start, runtimeText() gives "00:00:00".
    const qint64 span = samples.isEmpty() ? 0 : samples.last().seconds;
    const QDateTime start = m_samples.start();
    m_runtimeLabel->setText(
        uiText(u"Runtime: %1    This session: %2")
            .arg(m_runtime ? m_runtime() : QString(), runtimeText(start, start.addSecs(span))));
    fillTotals();
    fillChart();
}

void StatisticsWindow::fillTotals()
{
    // The earnings a user follows first, then the resources.
    QStringList keys;
    // Keys that are not sampled are left out, and the second loop skips those already listed, so a
    // key does not get two rows.
    for (const QString& key : kChartedFirst)
        if (m_samples.keys().contains(key))
            keys << key;
    for (const QString& key : m_samples.keys())
        if (!keys.contains(key))
            keys << key;
    m_totals->setRowCount(int(keys.size()));
    for (int row = 0; row < keys.size(); ++row) {
        const QString& key = keys[row];
        const std::optional<double> rate = m_samples.perHour(key);
        const QStringList cells{uiText(statisticCaption(key)),
                                shown(m_locale, m_samples.total(key)),
                                rate ? shown(m_locale, std::round(*rate)) : u"-"_s};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = m_totals->item(row, c);
            if (!item) {
                // The items are made once and reused by later refreshes, which change only their
                // text. The table owns them. The alignment is set here because it does not change
                // afterwards.
                m_totals->setItem(row, c, item = new QTableWidgetItem);
                if (c > 0)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            item->setText(cells[c]);
        }
    }
    // Header, rows and the frame at top and bottom. With a header of 24, 18 rows of 20 and a frame
    // of 1 this is 24 + 360 + 2 = 386 pixels.
    const int tall = m_totals->horizontalHeader()->sizeHint().height() +
                     int(keys.size()) * m_totals->verticalHeader()->defaultSectionSize() +
                     2 * m_totals->frameWidth();
    // Set only on a change, so that the layout is not worked out anew every second.
    if (m_totals->height() != tall)
        m_totals->setFixedHeight(tall);
    // Wide enough for the longest caption and number, with room to grow.
    const QFontMetrics metrics = m_totals->fontMetrics();
    int wide = 2 * m_totals->frameWidth();
    // A column needs the wider of its header and its longest text plus 12 pixels. The width of
    // four digits is added so that growing numbers do not widen the table at each refresh.
    for (int c = 0; c < m_totals->columnCount(); ++c) {
        int column = m_totals->horizontalHeader()->sectionSizeHint(c);
        for (int row = 0; row < m_totals->rowCount(); ++row)
            if (const QTableWidgetItem* item = m_totals->item(row, c))
                column = std::max(column, metrics.horizontalAdvance(item->text()) + 12);
        wide += column + metrics.horizontalAdvance(u"0000"_s);
    }
    // The table grows but does not shrink, so the chart beside it does not jump when a new session
    // starts again from small numbers.
    if (m_totals->width() < wide)
        m_totals->setFixedWidth(wide);
}

void StatisticsWindow::fillChart()
{
    // Each value as a share of its own highest: values of very different size
    // share one axis; the table has the numbers. A few hundred points a line
    // are all a chart this wide can show.
    constexpr qsizetype kMostPoints = 400;
    const QList<Sample>& samples = m_samples.samples();
    // At least one second, so that the axis has a length above zero even with no samples or just
    // the first one at 0.
    const qint64 last = samples.isEmpty() ? 1 : qMax<qint64>(1, samples.last().seconds);
    const MinuteAxis axis = minuteAxis(double(last) / 60.0);
    m_axisX->setRange(0, axis.end);
    m_axisX->setTickInterval(axis.step);
    // Rounded up, so the loop below yields at most 400 points: 400 samples give a step of 1, and
    // 1000 give 1399 / 400 = 3, which takes 334 points.
    const qsizetype step = qMax<qsizetype>(1, (samples.size() + kMostPoints - 1) / kMostPoints);
    for (auto it = m_series.cbegin(); it != m_series.cend(); ++it) {
        QLineSeries* series = it.value();
        // A hidden line is skipped and keeps its old points; switching its box on calls
        // fillChart() again, which brings it up to date.
        series->setVisible(m_charted.contains(it.key()));
        if (!series->isVisible())
            continue;
        // The values of a sample lie in the order of the sampled keys, so the position of the key
        // is the index into them. It is always found, because the series were made from those same
        // keys.
        const qsizetype k = m_samples.keys().indexOf(it.key());
        series->setName(uiText(statisticCaption(it.key())) + u": "_s +
                        shown(m_locale, m_samples.total(it.key())));
        // The line shows the gain since the first sample as a share of the gain up to the newest.
        // With 0 first, 50 now drawn and 200 newest, the point lies at 25. Without a gain the line
        // stays at 0, which also avoids a division by zero.
        const double first = samples.isEmpty() ? 0 : samples.first().values[k];
        const double most = samples.isEmpty() ? 0 : samples.last().values[k] - first;
        QList<QPointF> points;
        points.reserve(samples.size() / step + 2);
        for (qsizetype i = 0; i < samples.size(); i += step) {
            const Sample& s = samples[i];
            points << QPointF(double(s.seconds) / 60.0,
                              most > 0 ? (s.values[k] - first) * 100.0 / most : 0);
        }
        // The step can jump over the last sample: with 1001 samples it is 3, the loop ends at 999
        // and sample 1000 is added here. Its share is 100 by definition.
        if (!samples.isEmpty() && (samples.size() - 1) % step != 0) // the newest always shows
            points << QPointF(double(samples.last().seconds) / 60.0, most > 0 ? 100.0 : 0);
        // Swaps all points in one go, so the chart is told of one change and not of one for every
        // point.
        series->replace(points);
    }
}

// The page goes behind the tabs already there, and the tab widget becomes its parent and deletes
// it with the window.
void StatisticsWindow::addPage(QWidget* page, const QString& caption)
{
    m_tabs->addTab(page, caption);
}

void StatisticsWindow::showNoticeSwitches()
{
    const NoticeSwitches now = noticeSwitches ? noticeSwitches() : NoticeSwitches{};
    for (auto it = m_noticeBoxes.cbegin(); it != m_noticeBoxes.cend(); ++it) {
        // setChecked() would otherwise emit toggled, and the handler would send the setting just
        // read back through setNoticeSwitch.
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(now.on(NoticeKind(it.key())));
    }
    for (auto it = m_webhookBoxes.cbegin(); it != m_webhookBoxes.cend(); ++it) {
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(now.webhookOn(NoticeKind(it.key())));
    }
}

void StatisticsWindow::setLanguage(QStringView code)
{
    // The user's language for numbers and dates; the files keep their formats.
    static const QHash<QString, QLocale::Language> languages{{u"EN"_s, QLocale::English},
                                                             {u"ES"_s, QLocale::Spanish},
                                                             {u"TR"_s, QLocale::Turkish},
                                                             {u"FR"_s, QLocale::French},
                                                             {u"DE"_s, QLocale::German}};
    // The case of the code does not matter, and a code not in the table falls back to English
    // formats.
    const QLocale locale(languages.value(code.toString().toUpper(), QLocale::English));
    // Done before the locales are compared: two languages can share the English fallback, so the
    // captions may need changing although the number format does not.
    setHeaders();
    // The past sessions hold only numbers and dates, so with the same locale their file need not
    // be read again. refresh() still runs, for the captions of the rows and lines.
    if (locale == m_locale) {
        refresh();
        return;
    }
    m_locale = locale;
    refresh();
    fillHistory();
}

void StatisticsWindow::fillHistory()
{
    QByteArray bytes;
    readFileBytes(m_sessionsFile, kMaxTextFileSize, bytes);
    QList<SessionSummary> sessions = readSessions(QString::fromUtf8(bytes));
    std::reverse(sessions.begin(), sessions.end()); // newest first
    // Cut after the turn, so it is the oldest sessions that drop out.
    if (sessions.size() > 100)
        sessions.resize(100);
    m_history->setRowCount(int(sessions.size()));
    for (int row = 0; row < sessions.size(); ++row) {
        const SessionSummary& s = sessions[row];
        // Keys and rates are two lists matched by position. A session without the key, or with
        // fewer rates than keys, shows "-" instead of reading past the end.
        const auto rate = [this, &s](const QString& key) {
            const qsizetype k = s.keys.indexOf(key);
            return k >= 0 && k < s.rates.size() ? shown(m_locale, std::round(s.rates[k])) : u"-"_s;
        };
        // The start is shown in local time. The runtime is hours and minutes with the seconds cut
        // off: 5430 seconds give "1:30".
        const QStringList cells{m_locale.toString(s.start.toLocalTime(), QLocale::ShortFormat),
                                QStringLiteral("%1:%2")
                                    .arg(s.seconds / 3600)
                                    .arg(s.seconds / 60 % 60, 2, 10, QChar(u'0')),
                                rate(u"xp"_s), rate(u"uridium"_s), QString::number(s.deaths)};
        // setItem() deletes the item that was in the cell, so filling the table again does not
        // pile up old ones.
        for (int c = 0; c < 5; ++c)
            m_history->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
}

bool StatisticsWindow::exportCsv()
{
    const QString path = choosePath ? choosePath() : QString();
    if (path.isEmpty())
        return false;
    // The result is false both for a cancelled choice and for a failed write, but only the write
    // is reported through tell. The samples are those held at this moment, at full detail and not
    // thinned out as in the chart.
    const bool ok = writeFileBytes(path, m_samples.csv().toUtf8());
    if (tell)
        tell(ok ? u"Exported to "_s + path : u"The file cannot be written: "_s + path);
    return ok;
}

} // namespace velto

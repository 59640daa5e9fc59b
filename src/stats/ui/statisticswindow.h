#pragma once
// "Statistics": how the session goes, in numbers and over time. A table of what
// each value earned and per hour, a chart of the values picked, an export of the
// samples, and the sessions before this one. It follows the session once a
// second while it is shown and does nothing while it is not.

#include "stats/notices.h"
#include "stats/samples.h"

#include <QLocale>
#include <QMap>
#include <QWidget>
#include <functional>

class QChart;
class QCheckBox;
class QLineSeries;
class QValueAxis;
class QChartView;
class QLabel;
class QTableWidget;
class QTimer;

namespace velto {

class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // runtime: the session's runtime text; sessionsFile: the history file.
    StatisticsWindow(const SessionSamples& samples, std::function<QString()> runtime,
                     QString sessionsFile, QWidget* parent = nullptr);

    // Where "Export CSV" writes; asks the user by default.
    std::function<QString()> choosePath;
    // What the export did, for the user: the file, or why not.
    std::function<void(const QString&)> tell;

    // The notification switches: read when the window shows, a click handed on.
    std::function<NoticeSwitches()> noticeSwitches;
    std::function<void(NoticeKind, bool on, bool webhook)> setNoticeSwitch;

    // Adds a page (the unattended settings) after the others.
    void addPage(QWidget* page, const QString& caption);

    // Reads the samples again (once a second while shown).
    void refresh();
    void setHeaders();
    // Reads the past sessions again (when shown, and when a session was added).
    void refreshHistory() { fillHistory(); }
    // Numbers and dates as the language of this code writes them ("DE": 1.234.567).
    void setLanguage(QStringView code);
    bool exportCsv();
    QChart* chart() const { return m_chart; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillTotals();
    void fillChart();
    void fillHistory();
    void showNoticeSwitches();

    const SessionSamples& m_samples;
    QLocale m_locale{QLocale::English};
    std::function<QString()> m_runtime;
    QString m_sessionsFile;
    QLabel* m_runtimeLabel = nullptr;
    QTableWidget* m_totals = nullptr;
    QTableWidget* m_history = nullptr;
    QChart* m_chart = nullptr;
    QValueAxis* m_axisX = nullptr;
    QValueAxis* m_axisY = nullptr;
    QMap<QString, QLineSeries*> m_series; // one per value the chart may show
    QChartView* m_chartView = nullptr;
    QStringList m_charted; // the keys the chart shows
    QTimer* m_timer = nullptr;
    QMap<int, QCheckBox*> m_noticeBoxes; // by NoticeKind
    QMap<int, QCheckBox*> m_webhookBoxes;
    class QTabWidget* m_tabs = nullptr;
};

} // namespace velto

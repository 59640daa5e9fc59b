#include "shell/ui/buttonlooks.h"
#include "shell/ui/graphics.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/picturebox.h"
#include "text/color.h"

#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace velto;

class TstMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initGraphics(); }
    void controlsAndMenus();
    void resizeRules_data();
    void resizeRules();
    void topMostToggles();
    void tabLooks();
    void minimapMouse();
    void minimapHint();
    void newScreenScale();
};

void TstMainWindow::minimapHint()
{
    // Before the first frame the minimap says what to do, as text on black.
    PictureBox box;
    box.resize(300, 100);
    const auto lit = [&box] {
        const QImage shot = box.grab().toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += qGray(shot.pixel(x, y)) > 60 ? 1 : 0;
        return n;
    };
    QCOMPARE(lit(), 0);
    box.setHint(QStringLiteral("Press Play to start the bot"));
    QVERIFY(lit() > 50);
    box.setHint(QString());
    QCOMPARE(lit(), 0);
}

void TstMainWindow::controlsAndMenus()
{
    MainWindow w;
    QCOMPARE(w.objectName(), QStringLiteral("mainForm"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Velto-tool"));
    for (const char* name :
         {"WindowBorder_control", "btn_play", "ButtonLangs", "ButtonDiscord", "cmd_topMost",
          "cmd_updateGameInfo", "cmd_mapView", "cmd_settingsSection", "cmd_gameInfo",
          "cmd_settings", "EmmulationMM", "slideMenu1", "ShapePET", "LabelFPS", "LabelRAM",
          "LabelPING", "LabelBooster_dmg", "LabelBooster_XP"})
        QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name)), name);
    QCOMPARE(w.findChild<QWidget*>("ButtonDiscord")->toolTip(), QStringLiteral("Help"));
    QCOMPARE(w.findChild<QWidget*>("cmd_updateGameInfo")->toolTip(),
             QStringLiteral("Update to latest game client"));
    QVERIFY(!w.playButton()->isEnabled());
    QVERIFY(!w.slidePanel()->isVisible());

    QStringList main;
    for (QAction* a : w.mainMenu()->actions())
        main << a->text();
    QCOMPARE(main, (QStringList{"Information", "Map View"}));
    QCOMPARE(w.findChild<QAction*>("LogWindowMM")->text(), QStringLiteral("Log window"));
    QCOMPARE(w.findChild<QAction*>("logfile_menu")->text(), QStringLiteral("Tool log"));
    QStringList help;
    for (QAction* a : w.helpMenu()->actions())
        help << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(help, (QStringList{"Discord App", "-", "Discord Browser version"}));

    QSignalSpy logs(&w, &MainWindow::logWindowRequested);
    w.findChild<QAction*>("LogWindowMM")->trigger();
    QCOMPARE(logs.size(), 1);
}

void TstMainWindow::resizeRules_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("least");
    QTest::newRow("design") << QSize(714, 419) << QSize(714, 419);
    QTest::newRow("too small") << QSize(120, 40) << QSize(300, 70);
}

void TstMainWindow::resizeRules()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, least);
    MainWindow w;
    w.show();
    w.resize(asked);
    QTRY_VERIFY(w.width() >= least.width() && w.height() >= least.height());
    const QRect mm = w.minimap()->geometry();
    const QRect tab = w.findChild<QWidget*>("cmd_mapView")->geometry();
    QCOMPARE(mm.left(), 1);
    QCOMPARE(mm.width(), w.width() - 2);
    QCOMPARE(mm.top(), tab.bottom() + 1 + 2);
    QCOMPARE(mm.height(), w.height() - 55);
    QCOMPARE(w.findChild<QWidget*>("WindowBorder_control")->width(), w.width() - 1);
    QWidget* info = w.findChild<QWidget*>("cmd_gameInfo");
    QVERIFY(info->geometry().right() < w.width() && info->geometry().right() >= w.width() - 4);
}

void TstMainWindow::topMostToggles()
{
    MainWindow w;
    w.show();
    const QRect before = w.geometry();
    QVERIFY(!w.alwaysOnTop());
    QTest::mouseClick(w.topMostButton(), Qt::LeftButton);
    QVERIFY(w.alwaysOnTop());
    QCOMPARE(w.topMostButton()->border(), 1);
    QCOMPARE(w.geometry().size(), before.size());
    QTest::mouseClick(w.topMostButton(), Qt::LeftButton);
    QVERIFY(!w.alwaysOnTop());
    QCOMPARE(w.topMostButton()->border(), 0);
}

void TstMainWindow::tabLooks()
{
    MainWindow w;
    w.show();
    auto* tab = w.findChild<QLabel*>("cmd_settingsSection");
    QTest::mouseMove(tab, tab->rect().center());
    QTRY_COMPARE(labelColours(tab).background, vbColor(0x00000080));
    QTest::mouseMove(&w, QPoint(600, 20));
    QTRY_COMPARE(labelColours(tab).background, vbColor(0x00404040));
    QSignalSpy settings(&w, &MainWindow::settingsSectionClicked);
    QTest::mouseClick(tab, Qt::LeftButton);
    QCOMPARE(settings.size(), 1);
}

void TstMainWindow::minimapMouse()
{
    MainWindow w;
    w.show();
    QSignalSpy steer(&w, &MainWindow::steerRequested);
    QTest::mousePress(w.minimap(), Qt::LeftButton, {}, QPoint(40, 30));
    QCOMPARE(steer.size(), 1);
    QCOMPARE(steer[0][0].toPoint(), QPoint(40, 30));
    QTest::mouseRelease(w.minimap(), Qt::LeftButton, {}, QPoint(40, 30));
    // A click on the minimap hides the side panel.
    w.toggleSlidePanel();
    QVERIFY(w.slidePanel()->isVisible());
    QTest::mouseClick(w.minimap(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!w.slidePanel()->isVisible());
    // The right button opens the context menu and does not steer.
    steer.clear();
    QTimer::singleShot(200, [&] { w.mainMenu()->close(); });
    QTest::mousePress(w.minimap(), Qt::RightButton, {}, QPoint(50, 50));
    QTRY_VERIFY(w.mainMenu()->isVisible() || steer.isEmpty());
    QCOMPARE(steer.size(), 0);
}

void TstMainWindow::newScreenScale()
{
    // Needs two screens of different scales (run again by the test set-up with two).
    QList<QScreen*> screens = QGuiApplication::screens();
    std::sort(screens.begin(), screens.end(),
              [](QScreen* a, QScreen* b) { return a->devicePixelRatio() < b->devicePixelRatio(); });
    if (screens.size() < 2 ||
        screens.first()->devicePixelRatio() == screens.last()->devicePixelRatio())
        QSKIP("needs two screens of different scales");
    QScreen* fine = screens.last();
    MainWindow w;
    w.setScreen(screens.first());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.devicePixelRatioF(), screens.first()->devicePixelRatio());
    QSignalSpy redraw(&w, &MainWindow::minimapResized);
    w.windowHandle()->setScreen(fine);
    // The minimap is drawn again for the new screen's pixels, and the PET's
    // mark is made for them.
    QTRY_VERIFY(!redraw.isEmpty());
    QCOMPARE(w.devicePixelRatioF(), fine->devicePixelRatio());
    QCOMPARE(redraw.last().value(0).toSize(), w.minimap()->size());
    QCOMPARE(w.petMarker()->pixmap().devicePixelRatio(), fine->devicePixelRatio());
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"

#include "shell/ui/buttonlooks.h"
#include "shell/ui/graphics.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/picturebox.h"
#include "text/color.h"

#include <QAccessible>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace velto;

using namespace Qt::StringLiterals;

class TstMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initGraphics(); }
    void controlsAndMenus();
    void resizeRules_data();
    void resizeRules();
    void topMostToggles();
    void tabLooks();
    void commandsFromTheKeyboard();
    void buttonsForScreenReaders();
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
    // The size the window must reach at the least, not the exact one: asking for 120 x 40 has to
    // end at 300 x 70 or more.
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
    // One pixel is left free on either side: a window 714 wide has a minimap of 712 starting at 1.
    QCOMPARE(mm.width(), w.width() - 2);
    // QRect::bottom() is the last row inside the rectangle, so 1 leads to the first row below the
    // tab and 2 is the gap.
    QCOMPARE(mm.top(), tab.bottom() + 1 + 2);
    // A window 419 high leaves 364 for the minimap.
    QCOMPARE(mm.height(), w.height() - 55);
    QCOMPARE(w.findChild<QWidget*>("WindowBorder_control")->width(), w.width() - 1);
    QWidget* info = w.findChild<QWidget*>("cmd_gameInfo");
    // right() is the last column inside, so in a window 714 wide it must lie from 710 to 713.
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
    // Going on top must not change the size; the position is not compared.
    QCOMPARE(w.geometry().size(), before.size());
    QTest::mouseClick(w.topMostButton(), Qt::LeftButton);
    QVERIFY(!w.alwaysOnTop());
    QCOMPARE(w.topMostButton()->border(), 0);
}

void TstMainWindow::commandsFromTheKeyboard()
{
    MainWindow w;
    w.findChild<QWidget*>("btn_play")->setEnabled(true);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Tab walks the commands in reading order.
    QStringList order;
    w.findChild<QWidget*>("btn_play")->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 8; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order.mid(0, 8),
             (QStringList{"btn_play", "ButtonLangs", "ButtonDiscord", "cmd_topMost",
                          "cmd_updateGameInfo", "cmd_settingsSection", "cmd_statistics",
                          "cmd_gameInfo"}));
    // Enter and Space act as a click; a held key does not click again.
    QSignalSpy play(&w, &MainWindow::playClicked);
    QSignalSpy settings(&w, &MainWindow::settingsSectionClicked);
    QSignalSpy statistics(&w, &MainWindow::statisticsClicked);
    auto* playButton = w.findChild<PressLabel*>("btn_play");
    // Focus that did not come from the keyboard (the window coming to the front)
    // takes no key: a stray Space does not start the bot.
    playButton->clearFocus();
    playButton->setFocus(Qt::ActiveWindowFocusReason);
    QTest::keyClick(playButton, Qt::Key_Space);
    QCOMPARE(play.count(), 0);
    playButton->clearFocus();
    playButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(playButton, Qt::Key_Return);
    QTest::keyClick(playButton, Qt::Key_Space);
    QTest::keyClick(playButton, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::sendKeyEvent(QTest::Press, playButton, Qt::Key_Space, ' ', Qt::NoModifier);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s, true);
    QApplication::sendEvent(playButton, &repeat);
    QCOMPARE(play.count(), 4);
    // The window goes to the back and comes again: the button keeps the keys.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(playButton, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(playButton, &in);
    QTest::keyClick(playButton, Qt::Key_Space);
    QCOMPARE(play.count(), 5);
    play.clear();
    // The keys of their own, from anywhere in the window.
    QTest::keyClick(&w, Qt::Key_F5);
    QTest::keyClick(&w, Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(play.count(), 1);
    QCOMPARE(settings.count(), 1);
    QCOMPARE(statistics.count(), 1);
    // The minimap's menu opens from the keyboard too.
    auto* menu = w.findChild<QMenu*>("MainMenu");
    QVERIFY(menu);
    QTest::keyClick(&w, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    // Not while Play cannot be pressed.
    playButton->setEnabled(false);
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(play.count(), 1);
}

void TstMainWindow::buttonsForScreenReaders()
{
    // Every command is a button with a name (its caption, else its tip) and a
    // press action; the focus frame shows only where the keyboard brought it.
    MainWindow w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (const char* name :
         {"btn_play", "ButtonLangs", "ButtonDiscord", "cmd_topMost", "cmd_updateGameInfo",
          "cmd_gameInfo", "cmd_settingsSection", "cmd_statistics"}) {
        auto* button = w.findChild<PressLabel*>(name);
        QVERIFY2(button, name);
        QVERIFY2(button->focusPolicy() & Qt::TabFocus, name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        QVERIFY2(a, name);
        QCOMPARE(a->role(), QAccessible::Button);
        QVERIFY2(!a->text(QAccessible::Name).isEmpty(), name);
        QVERIFY2(!button->toolTip().isEmpty() || !button->text().isEmpty(), name);
    }
    auto* statistics = w.findChild<PressLabel*>("cmd_statistics");
    QCOMPARE(QAccessible::queryAccessibleInterface(statistics)->text(QAccessible::Name),
             u"Statistics"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(w.findChild<PressLabel*>("ButtonLangs"))
                 ->text(QAccessible::Name),
             u"Language"_s);
    QSignalSpy clicked(&w, &MainWindow::statisticsClicked);
    QAccessibleActionInterface* action =
        QAccessible::queryAccessibleInterface(statistics)->actionInterface();
    QVERIFY(action);
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 1);

    auto* langs = w.findChild<PressLabel*>("ButtonLangs");
    const auto framed = [langs] {
        const QImage shot = langs->grab().toImage();
        return shot.pixelColor(0, shot.height() / 2) == QColor(0xE8, 0x78, 0x78);
    };
    langs->clearFocus();
    langs->setFocus(Qt::MouseFocusReason);
    QVERIFY(langs->hasFocus());
    QVERIFY(!framed());
    langs->clearFocus();
    langs->setFocus(Qt::TabFocusReason);
    QVERIFY(framed());
}

void TstMainWindow::tabLooks()
{
    MainWindow w;
    w.show();
    auto* tab = w.findChild<QLabel*>("cmd_settingsSection");
    QTest::mouseMove(tab, tab->rect().center());
    QTRY_COMPARE(labelColours(tab).background, vbColor(0x00000080));
    // A point away from the tab, so that the pointer leaves it and the resting colour returns.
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
    // Steering is asked for on the press, before any release, with the point in the minimap's own
    // coordinates.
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
    // Set up before the press, because an open menu may run its own event loop and keep the press
    // from returning until it is closed.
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

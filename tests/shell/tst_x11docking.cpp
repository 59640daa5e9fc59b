// The browser window's events on a real X server (run under xvfb-run): found by
// its title, watched, moved, followed to its end; and docked beside a real main
// window by the run controller.
#include "l10n/messagetexts.h"
#include "link/enginelinks.h"
#include "link/frames.h"
#include "link/launch.h"
#include "platform/linuxplatform.h"
#include "shell/appstate.h"
#include "shell/botlog.h"
#include "shell/deployment.h"
#include "shell/paths.h"
#include "shell/runcontroller.h"
#include "shell/web.h"
#include "support/fakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace velto;
using namespace Qt::StringLiterals;

class TstX11Docking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void watchedWindowReportsItsChanges();
    void browserDockedBesideTheMainWindow_data();
    void browserDockedBesideTheMainWindow();
};

void TstX11Docking::watchedWindowReportsItsChanges()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server (xvfb-run)");
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(u"Data"_s);
    const QString browser = dir.filePath(u"ZarnikBrowser"_s);
    QVERIFY(QFile::copy(QStringLiteral(VELTO_DEMO_DIR) + u"/ZarnikBrowser"_s, browser));
    QProcess process;
    process.start(browser, {QString::fromLatin1(QByteArray("[LocalPort:0]").toBase64())});
    QVERIFY(process.waitForStarted());
    const QString title = QString::number(process.processId()) + u"Zarnik"_s;

    LinuxPlatform platform;
    QTRY_VERIFY_WITH_TIMEOUT(platform.findWindow(title).has_value(), 20000);
    int changes = 0;
    QVERIFY(platform.watchWindow(title, [&] { ++changes; }));
    QVERIFY(platform.windowWatched());
    // Moved by someone else (here through the platform): the watch hears of it.
    QVERIFY(platform.moveWindow(title, QPoint(321, 123)));
    QTRY_VERIFY_WITH_TIMEOUT(changes > 0, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(platform.findWindow(title)->topLeft(), QPoint(321, 123), 15000);
    // Its end is reported too, and the watch is over.
    const int before = changes;
    process.kill();
    process.waitForFinished();
    QTRY_VERIFY_WITH_TIMEOUT(changes > before, 15000);
    QVERIFY(!platform.windowWatched());
    // Nothing to watch under a title that no window has.
    QVERIFY(!platform.watchWindow(u"0Zarnik"_s, [] {}));
}

namespace {
// The main window's own moves and resizes dock the browser, as the tool's main
// window reports them.
class MainWindowMoves : public QObject {
public:
    explicit MainWindowMoves(RunController& run) : m_run(run) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            m_run.dockBrowser();
        return QObject::eventFilter(watched, event);
    }

private:
    RunController& m_run;
};
} // namespace

void TstX11Docking::browserDockedBesideTheMainWindow_data()
{
    // The browser as started, or the real one forked by a launcher that waits
    // for it or ends at once: the pid file names the real one.
    QTest::addColumn<QByteArray>("launcher");
    QTest::newRow("browser") << QByteArray();
    QTest::newRow("launcher that waits") << QByteArray("wait");
    QTest::newRow("launcher that ends") << QByteArray("exit");
}

void TstX11Docking::browserDockedBesideTheMainWindow()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server (xvfb-run)");
    QFETCH(QByteArray, launcher);
    qputenv("VELTO_BROWSER_LAUNCHER", launcher);
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::forApplicationFolder(dir.path());
    QDir().mkpath(paths.logsFolder);
    QVERIFY(QFile::copy(QStringLiteral(VELTO_DEMO_DIR) + u"/ZarnikBrowser"_s,
                        dir.filePath(u"ZarnikBrowser"_s)));
    AppState state;
    state.userAgent = u"GameClient/1.7.2"_s;
    LinuxPlatform platform;
    test::FakePrompter prompter;
    test::FakeClock clock;
    test::FakeHttpClient http;
    MessageTexts texts;
    DeploymentSettings deployment;
    BotLog log(paths, clock);
    WebRequests web(http, paths.logsFolder);
    EngineLinks links(Ports{drawPort({}, loopbackPortFree), drawPort({}, loopbackPortFree),
                            drawPort({}, loopbackPortFree)},
                      prompter);
    RunController run(state, links, platform, prompter, texts, paths, log, web, deployment);

    QWidget main;
    main.setGeometry(60, 40, 400, 300);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    bool maximised = false;
    run.setHooks({.mainWindowFrame = [&] { return main.frameGeometry(); },
                  .mainWindowMaximised = [&] { return maximised; }});
    MainWindowMoves moves(run);
    main.installEventFilter(&moves);
    const auto beside = [&] {
        return QPoint(main.frameGeometry().left() + main.frameGeometry().width(),
                      main.frameGeometry().top());
    };

    run.launchBotBrowser();
    qunsetenv("VELTO_BROWSER_LAUNCHER");
    QTRY_VERIFY_WITH_TIMEOUT(run.browserProcessId() > 0, 20000);
    const qint64 browser = run.browserProcessId();
    // The launcher's child counts (its parent is not the tool); the link reaches it.
    QFile stat(u"/proc/%1/stat"_s.arg(browser));
    QVERIFY(stat.open(QIODevice::ReadOnly));
    const QByteArray fields = stat.readAll();
    const bool ownChild =
        fields.mid(fields.lastIndexOf(')') + 2).split(' ').value(1).toLongLong() ==
        QCoreApplication::applicationPid();
    QCOMPARE(ownChild, launcher.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(links.browserConnected(), 20000);
    const QString title = QString::number(browser) + u"Zarnik"_s;
    const auto browserAt = [&] { return platform.findWindow(title).value_or(QRect()).topLeft(); };
    QTRY_COMPARE_WITH_TIMEOUT(browserAt(), beside(), 20000);
    // The main window moves: the browser follows.
    main.move(200, 120);
    QTRY_COMPARE_WITH_TIMEOUT(browserAt(), beside(), 15000);
    // The user drags the browser away: its own event brings it back.
    LinuxPlatform user;
    QVERIFY(user.moveWindow(title, QPoint(700, 500)));
    QTRY_COMPARE_WITH_TIMEOUT(browserAt(), beside(), 15000);
    // Nothing while the main window is maximised.
    maximised = true;
    QVERIFY(user.moveWindow(title, QPoint(700, 500)));
    QTRY_COMPARE_WITH_TIMEOUT(browserAt(), QPoint(700, 500), 15000);
    QTest::qWait(300);
    QCOMPARE(browserAt(), QPoint(700, 500));
    // Stopped, whichever way it was started.
    run.killBotBrowser();
    QTRY_VERIFY_WITH_TIMEOUT(!platform.processRunning(browser), 15000);
}

QTEST_MAIN(TstX11Docking)
#include "tst_x11docking.moc"

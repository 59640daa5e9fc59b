// The browser window's events on a real X server (run under xvfb-run): found by
// its title, watched, moved, followed to its end.
#include "platform/linuxplatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

class TstX11Docking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void watchedWindowReportsItsChanges();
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
    QTRY_VERIFY_WITH_TIMEOUT(platform.findWindow(title).has_value(), 10000);
    int changes = 0;
    QVERIFY(platform.watchWindow(title, [&] { ++changes; }));
    QVERIFY(platform.windowWatched());
    // Moved by someone else (here through the platform): the watch hears of it.
    QVERIFY(platform.moveWindow(title, QPoint(321, 123)));
    QTRY_VERIFY_WITH_TIMEOUT(changes > 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(platform.findWindow(title)->topLeft(), QPoint(321, 123), 5000);
    // Its end is reported too, and the watch is over.
    const int before = changes;
    process.kill();
    process.waitForFinished();
    QTRY_VERIFY_WITH_TIMEOUT(changes > before, 5000);
    QVERIFY(!platform.windowWatched());
    // Nothing to watch under a title that no window has.
    QVERIFY(!platform.watchWindow(u"0Zarnik"_s, [] {}));
}

QTEST_MAIN(TstX11Docking)
#include "tst_x11docking.moc"

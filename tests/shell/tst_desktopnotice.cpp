// A notice reaches the desktop's notification service over a real session bus
// of its own, with a stand-in service that records what it is told.
#include "platform/linuxplatform.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace velto;

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList told;
public Q_SLOTS:
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int)
    {
        told << app + u'|' + summary + u'|' + body;
        return uint(told.size());
    }
};

class TstDesktopNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void noticeReachesTheService();

private:
    QProcess m_bus;
};

void TstDesktopNotice::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    // With --nofork the daemon stays this child process, so kill can end it later. Its address
    // goes to standard output, where readLine picks it up.
    m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                         QStringLiteral("--print-address=1")});
    QVERIFY(m_bus.waitForReadyRead(10000));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Before the first use of the session bus, which reads it once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

void TstDesktopNotice::cleanupTestCase()
{
    m_bus.kill();
    m_bus.waitForFinished(3000);
}

void TstDesktopNotice::noticeReachesTheService()
{
    QDBusConnection service = QDBusConnection::connectToBus(
        QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), QStringLiteral("service"));
    QVERIFY(service.isConnected());
    NotificationService recorder;
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                                   QDBusConnection::ExportAllSlots));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    LinuxPlatform platform;
    platform.prepareNotices();
    // Sent once the platform knows whether the service is there: it asks the
    // bus without waiting for the answer.
    const auto sendOnceKnown = [&platform](const QString& title, const QString& text,
                                           bool expected) {
        for (int i = 0; i < 200; ++i) {
            if (platform.notify(title, text) == expected)
                return true;
            QTest::qWait(50);
        }
        return false;
    };
    // The body is markup to the service: a text from outside arrives escaped.
    QVERIFY(sendOnceKnown(QStringLiteral("The bot stopped"),
                          QStringLiteral("The engine ended. <a href=\"x\">x</a><img src=\"/etc\">"),
                          true));
    QTRY_COMPARE_WITH_TIMEOUT(
        recorder.told,
        QStringList{QStringLiteral(
            "Velto-tool|The bot stopped|The engine ended. &lt;a href=&quot;x&quot;&gt;x&lt;/a&gt;"
            "&lt;img src=&quot;/etc&quot;&gt;")},
        10000);
    // Without a service the notice is not sent: the tray's balloon shows it.
    QVERIFY(service.unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    QVERIFY(sendOnceKnown(QStringLiteral("Again"), QStringLiteral("x"), false));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    QVERIFY(sendOnceKnown(QStringLiteral("Back"), QStringLiteral("y"), true));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.told.size(), 2, 10000);
    QCOMPARE(recorder.told.last(), QStringLiteral("Velto-tool|Back|y"));
}

QTEST_GUILESS_MAIN(TstDesktopNotice)
#include "tst_desktopnotice.moc"

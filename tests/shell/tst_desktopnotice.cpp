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
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int)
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
    // The body is markup to the service: a text from outside arrives escaped.
    QVERIFY(platform.notify(QStringLiteral("The bot stopped"),
                            QStringLiteral("The engine ended. <a href=\"x\">x</a><img src=\"/etc\">")));
    QTRY_COMPARE_WITH_TIMEOUT(
        recorder.told,
        QStringList{QStringLiteral("Velto-tool|The bot stopped|The engine ended. &lt;a href=&quot;x&quot;&gt;x&lt;/a&gt;"
                                   "&lt;img src=&quot;/etc&quot;&gt;")},
        10000);
}

QTEST_GUILESS_MAIN(TstDesktopNotice)
#include "tst_desktopnotice.moc"

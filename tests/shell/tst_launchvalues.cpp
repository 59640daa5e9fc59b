// Values from outside that reach the launch strings: only in the form of their
// kind, so that a forged answer cannot add fields of its own.
#include "link/launch.h"
#include "shell/gameclient.h"
#include "shell/web.h"
#include "support/fakes.h"
#include "text/text.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

class TstLaunchValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void forgedManifest_data();
    void forgedManifest();
};

void TstLaunchValues::forgedManifest_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("userAgent");
    QTest::addColumn<bool>("logged");
    QTest::newRow("a version") << QByteArray("<Version>1.7.2</Version>") << u"GameClient/1.7.2"_s
                               << false;
    QTest::newRow("letters, dashes")
        << QByteArray("<Version>2.0-rc_1</Version>") << u"GameClient/2.0-rc_1"_s << false;
    QTest::newRow("none") << QByteArray("<Updates/>") << u"GameClient/1.6.9"_s << false;
    QTest::newRow("fields of its own")
        << QByteArray("<Version>1.0][ClientPort:45555][ServerPort:45556</Version>")
        << u"GameClient/1.6.9"_s << true;
    QTest::newRow("too long") << QByteArray("<Version>" + QByteArray(33, '1') + "</Version>")
                              << u"GameClient/1.6.9"_s << true;
    QTest::newRow("a blank") << QByteArray("<Version>1.0 beta</Version>") << u"GameClient/1.6.9"_s
                             << true;
}

void TstLaunchValues::forgedManifest()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, userAgent);
    QFETCH(bool, logged);
    QTemporaryDir dir;
    test::FakeHttpClient http;
    http.answers.insert(u"http://client.test/gameclient/windows.x64/repository/Updates.xml"_s,
                        manifest);
    WebRequests web(http, dir.path());
    QStringList log;
    web.log = [&log](const QString& line) { log << line; };
    const QString agent = fetchUserAgent(web, u"http://client.test"_s);
    QCOMPARE(agent, userAgent);
    QCOMPARE(!log.filter(u"not a version"_s).isEmpty(), logged);
    // The launch strings keep exactly their fields, with the true ports.
    const QString engine = engineLaunchString(4242, agent, u"[ClientPort:0412][ServerPort:7001]"_s);
    QCOMPARE(engine.count(u"[ClientPort:"_s), 1);
    QCOMPARE(bracketValue(engine, u"ClientPort"), u"0412"_s);
    QCOMPARE(bracketValue(engine, u"userAgent"), agent);
    const QString browser = browserLaunchString(4242, agent, u"0833"_s);
    QCOMPARE(bracketValue(browser, u"LocalPort"), u"0833"_s);
    QCOMPARE(bracketValue(browser, u"startMinimized"), u"false"_s);
    QCOMPARE(browser.count(u'['), 5);
}

QTEST_GUILESS_MAIN(TstLaunchValues)
#include "tst_launchvalues.moc"

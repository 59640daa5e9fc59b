#include "platform/qthttpclient.h"
#include "shell/web.h"
#include "support/httpserver.h"
#include "text/files.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;

class TstWeb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getText_data();
    void getText();
    void download();
    void silentServerTimesOutOnce();
};

void TstWeb::getText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("logged");
    QTest::newRow("body") << "/info" << "<clientInfo><version>1.7</version></clientInfo>" << false;
    QTest::newRow("empty body gives ERROR") << "/empty" << "ERROR" << false;
    QTest::newRow("not found fails") << "/missing" << "" << true;
}

void TstWeb::getText()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(bool, logged);
    test::LocalHttpServer server;
    server.bodies[QStringLiteral("/info")] = "<clientInfo><version>1.7</version></clientInfo>";
    server.bodies[QStringLiteral("/empty")] = "";
    QTemporaryDir logs;
    QtHttpClient http(2000);
    WebRequests web(http, logs.path());
    const QString url = server.base() + path + QStringLiteral("?parm2=abc");
    QCOMPARE(web.httpGetText(url), expected);
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests[0].contains("User-Agent: ZarnikClient\r\n"));
    QVERIFY(server.requests[0].contains("Content-Type: application/x-www-form-urlencoded\r\n"));
    const QString log = readTextFile(logs.filePath("http_log.log"));
    QCOMPARE(log, logged ? QStringLiteral("Error http get ->") + url + QStringLiteral("\r\n") : QString());
}

void TstWeb::download()
{
    test::LocalHttpServer server;
    server.bodies[QStringLiteral("/map.jpg")] = QByteArray("\xff\xd8picture", 9);
    QTemporaryDir dir;
    QtHttpClient http(2000);
    WebRequests web(http, dir.path());
    QCOMPARE(web.downloadToFile(server.base() + "/map.jpg?=x", dir.filePath("map.jpg")), 0);
    QCOMPARE(readTextFile(dir.filePath("map.jpg")).size(), 9);
    QVERIFY(web.downloadToFile(server.base() + "/none.jpg", dir.filePath("none.jpg")) != 0);
    QVERIFY(!QFile::exists(dir.filePath("none.jpg")));
}

void TstWeb::silentServerTimesOutOnce()
{
    test::LocalHttpServer server;
    server.silent << QStringLiteral("/slow");
    QTemporaryDir dir;
    QtHttpClient http(300);
    WebRequests web(http, dir.path());
    QElapsedTimer t;
    t.start();
    QCOMPARE(web.httpGetText(server.base() + "/slow"), QString());
    QVERIFY2(t.elapsed() < 3000, "a request must give up");
    // The host that did not answer is not waited for again right away.
    t.restart();
    QCOMPARE(web.httpGetText(server.base() + "/slow"), QString());
    QVERIFY(t.elapsed() < 200);
    QCOMPARE(server.requests.size(), 1);
}

QTEST_GUILESS_MAIN(TstWeb)
#include "tst_web.moc"

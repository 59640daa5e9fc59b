/*
 * Checks the web request helper end to end: a real QtHttpClient talks to a small HTTP server
 * inside the test, which records the requests it receives. Each request test starts its own server
 * and temporary folder, so request counts and logs begin at zero. The text decoding is checked
 * apart from the network, on raw bytes and a content type.
 */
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
    void decodedByDeclaredCharset_data();
    void decodedByDeclaredCharset();
    void failedDownloadIsSaidAndRemembered();
};

void TstWeb::decodedByDeclaredCharset_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    // Every row must decode to this same text, an e acute and a euro sign, whatever bytes carry
    // it.
    const QByteArray utf8 = QStringLiteral("\u00e9\u20ac").toUtf8();
    QTest::newRow("UTF-8") << utf8 << QByteArray("text/xml; charset=utf-8");
    QTest::newRow("UTF-8, quoted, upper case") << utf8 << QByteArray("text/html; Charset=\"UTF-8\"");
    // E9 80 spells the text in Windows-1252 and is not valid UTF-8, so the rows with no charset or
    // an unknown one show that Windows-1252 is the fallback.
    QTest::newRow("none declared") << QByteArray("\xE9\x80") << QByteArray("text/plain");
    QTest::newRow("no header") << QByteArray("\xE9\x80") << QByteArray();
    QTest::newRow("Windows-1252") << QByteArray("\xE9\x80") << QByteArray("text/plain;charset=windows-1252");
    QTest::newRow("unknown here") << QByteArray("\xE9\x80") << QByteArray("text/plain; charset=x-nothing");
    // FF FE is the little-endian byte order mark, then E9 00 is U+00E9 and AC 20 is U+20AC. The
    // length is given because the zero byte would otherwise end the string.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE\xE9\x00\xAC\x20", 6) << QByteArray("text/plain; charset=utf-16");
}

void TstWeb::decodedByDeclaredCharset()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QCOMPARE(decodeWebText(body, contentType), QStringLiteral("\u00e9\u20ac"));
}

void TstWeb::failedDownloadIsSaidAndRemembered()
{
    test::LocalHttpServer server;
    QTemporaryDir dir;
    QtHttpClient http(2000);
    WebRequests web(http, dir.path());
    QStringList logged;
    web.log = [&logged](const QString& line) { logged << line; };
    QVERIFY(!web.takeFailures());
    QVERIFY(web.downloadToFile(server.base() + "/lang/DE.xml", dir.filePath("DE.xml")) != 0);
    QCOMPARE(logged.size(), 1);
    QVERIFY(logged.first().contains(server.base() + "/lang/DE.xml"));
    QVERIFY(web.takeFailures());
    // Taking the failure mark also clears it, so one failure is reported once.
    QVERIFY(!web.takeFailures());
}

void TstWeb::getText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("logged");
    QTest::newRow("body") << "/info" << "<clientInfo><version>1.7</version></clientInfo>" << false;
    // An answer without a body is not a failed request: it gives the word ERROR and no log line,
    // while a failure gives empty text and is logged.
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
    // One request even when the answer is an error, so nothing was retried.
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
    // Two marker bytes and seven letters make 9, counted as one character per byte read.
    QCOMPARE(readTextFile(dir.filePath("map.jpg")).size(), 9);
    QVERIFY(web.downloadToFile(server.base() + "/none.jpg", dir.filePath("none.jpg")) != 0);
    // A failed download leaves no file behind that could pass for a picture.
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
    QVERIFY2(t.elapsed() < 30000, "a request must give up");
    // The host that did not answer is not asked again right away.
    QCOMPARE(web.httpGetText(server.base() + "/slow"), QString());
    // Still 1 after two calls: the second gave up without reaching the server.
    QCOMPARE(server.requests.size(), 1);
}

QTEST_GUILESS_MAIN(TstWeb)
#include "tst_web.moc"

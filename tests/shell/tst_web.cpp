#include "minimap/viewoptions.h"
#include "platform/qthttpclient.h"
#include "shell/web.h"
#include "support/httpserver.h"
#include "support/postserver.h"
#include "text/files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslError>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <optional>

using namespace velto;

namespace {

constexpr qint64 kMB = 1024 * 1024;
constexpr int kWaitMs = 30000;
// Every address the tests ask for ends in this query; no log may name it.
constexpr const char* kQuery = "?r=q7x3k9";

// HTTP/1.1 answers by path, one a connection: a status, a Location, and a body
// that is made as it is sent (zeros, in chunks, at a pace if asked), so that a
// large answer costs the test no memory. It counts what it sent and how many
// connections were open at once.
class StreamServer : public QTcpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray location;
        qint64 size = 0; // zero bytes of body
        bool declareLength = true;
        int chunk = 64 * 1024;
        int paceMs = 0; // one chunk every so many ms; 0: as fast as it is taken
    };

    StreamServer()
    {
        connect(this, &QTcpServer::newConnection, this, &StreamServer::onConnection);
        listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QHash<QString, Answer> answers; // by path; others get 404
    QStringList asked;              // the paths, in the order asked
    qint64 sent = 0;                // body bytes handed to the sockets
    int open = 0;
    int mostOpen = 0;

private:
    void onConnection()
    {
        while (QTcpSocket* s = nextPendingConnection()) {
            mostOpen = std::max(mostOpen, ++open);
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                --open;
                s->deleteLater();
            });
            connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
        }
    }

    void onData(QTcpSocket* s)
    {
        const QByteArray head = s->property("head").toByteArray() + s->readAll();
        s->setProperty("head", head);
        if (!head.contains("\r\n\r\n") || s->property("left").isValid())
            return;
        const QString path = QUrl(QString::fromLatin1(head.split(' ').value(1))).path();
        asked << path;
        const Answer a = answers.value(path, Answer{404, {}, 0, true, 64 * 1024, 0});
        QByteArray reply =
            "HTTP/1.1 " + QByteArray::number(a.status) + " Answer\r\n" + "Connection: close\r\n";
        if (!a.location.isEmpty())
            reply += "Location: " + a.location + "\r\n";
        if (a.declareLength)
            reply += "Content-Length: " + QByteArray::number(a.size) + "\r\n";
        s->write(reply + "\r\n");
        s->setProperty("left", a.size);
        const auto pump = [this, s, a] {
            qint64 left = s->property("left").toLongLong();
            // A little at a time: the socket never holds much of it.
            while (left > 0 && s->state() == QAbstractSocket::ConnectedState &&
                   s->bytesToWrite() < 4 * a.chunk) {
                const qint64 n = std::min<qint64>(left, a.chunk);
                s->write(QByteArray(n, '\0'));
                left -= n;
                sent += n;
                if (a.paceMs > 0)
                    break;
            }
            s->setProperty("left", left);
            if (left == 0)
                s->disconnectFromHost();
        };
        if (a.paceMs > 0) {
            auto* pace = new QTimer(s);
            connect(pace, &QTimer::timeout, s, pump);
            pace->start(a.paceMs);
        } else {
            connect(s, &QTcpSocket::bytesWritten, s, pump);
        }
        pump();
    }
};

// The test process's resident memory in bytes.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

bool anyNamesQuery(const QStringList& lines)
{
    const QString suffix = QString::fromLatin1(kQuery).mid(3);
    for (const QString& line : lines) {
        if (line.contains(suffix))
            return true;
    }
    return false;
}

} // namespace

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
    void listingTakesItsBound();
    void largeAnswerIsCutOff_data();
    void largeAnswerIsCutOff();
    void slowDownloadsLeaveTheLoopLive();
    void redirects_data();
    void redirects();
    void refusedCertificateSaysWhy();
};

void TstWeb::decodedByDeclaredCharset_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    const QByteArray utf8 = QStringLiteral("\u00e9\u20ac").toUtf8();
    QTest::newRow("UTF-8") << utf8 << QByteArray("text/xml; charset=utf-8");
    QTest::newRow("UTF-8, quoted, upper case")
        << utf8 << QByteArray("text/html; Charset=\"UTF-8\"");
    QTest::newRow("none declared") << QByteArray("\xE9\x80") << QByteArray("text/plain");
    QTest::newRow("no header") << QByteArray("\xE9\x80") << QByteArray();
    QTest::newRow("Windows-1252") << QByteArray("\xE9\x80")
                                  << QByteArray("text/plain;charset=windows-1252");
    QTest::newRow("unknown here") << QByteArray("\xE9\x80")
                                  << QByteArray("text/plain; charset=x-nothing");
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE\xE9\x00\xAC\x20", 6)
                            << QByteArray("text/plain; charset=utf-16");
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
    QVERIFY(web.downloadToFile(server.base() + "/lang/DE.xml" + kQuery, dir.filePath("DE.xml")) !=
            0);
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().contains(server.base() + "/lang/DE.xml -> HTTP 404"),
             qPrintable(logged.first()));
    QVERIFY(!anyNamesQuery(logged));
    QVERIFY(web.takeFailures());
    QVERIFY(!web.takeFailures());
}

void TstWeb::getText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("reason"); // in the tool log; empty: nothing logged
    QTest::newRow("body") << "/info"
                          << "<clientInfo><version>1.7</version></clientInfo>"
                          << "";
    QTest::newRow("empty body gives ERROR") << "/empty"
                                            << "ERROR"
                                            << "";
    QTest::newRow("not found fails") << "/missing"
                                     << ""
                                     << "HTTP 404";
}

void TstWeb::getText()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QFETCH(QString, reason);
    test::LocalHttpServer server;
    server.bodies[QStringLiteral("/info")] = "<clientInfo><version>1.7</version></clientInfo>";
    server.bodies[QStringLiteral("/empty")] = "";
    QTemporaryDir logs;
    QtHttpClient http(2000);
    WebRequests web(http, logs.path());
    QStringList logged;
    web.log = [&logged](const QString& line) { logged << line; };
    const QString url = server.base() + path + QLatin1String(kQuery);
    QCOMPARE(web.httpGetText(url), expected);
    // Answered later, the same.
    std::optional<QString> later;
    web.getTextLater(url, [&later](const QString& text) { later = text; });
    QVERIFY(!later);
    QTRY_VERIFY_WITH_TIMEOUT(later.has_value(), kWaitMs);
    QCOMPARE(*later, expected);
    QCOMPARE(server.requests.size(), 2);
    QVERIFY(server.requests[0].contains("User-Agent: ZarnikClient\r\n"));
    QVERIFY(server.requests[0].contains("Content-Type: application/x-www-form-urlencoded\r\n"));
    const QString log = readTextFile(logs.filePath("http_log.log"));
    QCOMPARE(log, reason.isEmpty() ? QString()
                                   : QStringLiteral("Error http get ->") + server.base() + path +
                                         QStringLiteral("\r\n"));
    QCOMPARE(logged.size(), reason.isEmpty() ? 0 : 2);
    for (const QString& line : std::as_const(logged))
        QVERIFY2(line.contains(server.base() + path + QStringLiteral(" -> ") + reason),
                 qPrintable(line));
    QVERIFY(!anyNamesQuery(logged));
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
    QStringList logged;
    web.log = [&logged](const QString& line) { logged << line; };
    QElapsedTimer t;
    t.start();
    QCOMPARE(web.httpGetText(server.base() + "/slow"), QString());
    QVERIFY2(t.elapsed() < 30000, "a request must give up");
    // The host that did not answer is not asked again right away.
    QCOMPARE(web.httpGetText(server.base() + "/slow"), QString());
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(logged.size(), 2);
    QVERIFY2(logged[0].contains(QLatin1String("no answer")), qPrintable(logged[0]));
    QVERIFY2(logged[1].contains(QLatin1String("did not answer recently")), qPrintable(logged[1]));
}

void TstWeb::listingTakesItsBound()
{
    // A listing of 5,000 pictures: the first 200 come, the rest are said in one line.
    test::LocalHttpServer server;
    QByteArray page = "<pre><a href=\"/gitControl/\">Parent Directory</a>\n";
    for (int i = 0; i < 5000; ++i) {
        const QByteArray file = "map" + QByteArray::number(i) + ".jpg";
        page += "<a href=\"/gitControl/maps_background/" + file + "\">" + file + "</a>  1K\n";
        server.bodies[QStringLiteral("/gitControl/maps_background/") + QString::fromLatin1(file)] =
            "\xff\xd8jpg";
    }
    page += "</pre>";
    server.bodies[QStringLiteral("/gitControl/maps_background/")] = page;
    QTemporaryDir dir;
    QtHttpClient http(5000);
    WebRequests web(http, dir.path());
    std::optional<QString> listing;
    web.getTextLater(server.base() + "/gitControl/maps_background/",
                     [&listing](const QString& text) { listing = text; });
    QTRY_VERIFY_WITH_TIMEOUT(listing.has_value(), kWaitMs);
    const QString folder = dir.filePath("Maps");
    QVERIFY(QDir().mkpath(folder));
    const MapPictureFetch fetch = mapPicturesToFetch(*listing, server.base(), folder);
    QCOMPARE(fetch.downloads.size(), kMaxMapListingEntries);
    QVERIFY2(fetch.note.contains(QLatin1String("4800")), qPrintable(fetch.note));
    for (const auto& [address, file] : fetch.downloads)
        web.queueDownload(address, file);
    QTRY_VERIFY_WITH_TIMEOUT(web.downloadsPending() == 0, kWaitMs);
    QCOMPARE(filesIn(folder).size(), 200);
    QCOMPARE(server.requests.size(), 201);
    QVERIFY(!web.takeFailures());
}

void TstWeb::largeAnswerIsCutOff_data()
{
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<bool>("declareLength");
    QTest::addColumn<QString>("reason");
    QTest::newRow("picture, length said") << true << true << "answer larger than 8 MB";
    QTest::newRow("picture, length not said") << true << false << "answer larger than 8 MB";
    QTest::newRow("text, length said") << false << true << "answer larger than 4 MB";
    QTest::newRow("text, length not said") << false << false << "answer larger than 4 MB";
}

void TstWeb::largeAnswerIsCutOff()
{
    QFETCH(bool, toFile);
    QFETCH(bool, declareLength);
    QFETCH(QString, reason);
    StreamServer server;
    server.answers[QStringLiteral("/big.jpg")] = {200, {}, 100 * kMB, declareLength, 64 * 1024, 0};
    QTemporaryDir dir;
    const QString folder = dir.filePath("Maps");
    QVERIFY(QDir().mkpath(folder));
    QtHttpClient http(5000);
    WebRequests web(http, dir.path());
    QStringList logged;
    web.log = [&logged](const QString& line) { logged << line; };

    const qint64 before = residentBytes();
    qint64 most = before;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&most] { most = std::max(most, residentBytes()); });
    watch.start(10);
    const QString url = server.base() + QStringLiteral("/big.jpg") + QLatin1String(kQuery);
    const QString target = folder + QStringLiteral("/big.jpg");
    std::optional<bool> ok;
    if (toFile)
        web.queueDownload(url, target, [&ok](bool done) { ok = done; });
    else
        web.getTextLater(url, [&ok](const QString& text) { ok = !text.isEmpty(); });
    QTRY_VERIFY_WITH_TIMEOUT(ok.has_value(), kWaitMs);
    watch.stop();
    most = std::max(most, residentBytes());

    QVERIFY(!*ok);
    QVERIFY(web.takeFailures());
    // Cut off, not read to its end, and never held whole.
    QVERIFY2(server.sent < 40 * kMB, qPrintable(QString::number(server.sent)));
    // A sanitizer's own memory is no measure of the tool's.
    if (qEnvironmentVariableIsEmpty("VELTO_SANITIZED"))
        QVERIFY2(most - before < 40 * kMB, qPrintable(QString::number(most - before)));
    // No file, not even part of one.
    QVERIFY2(filesIn(folder).isEmpty(), qPrintable(filesIn(folder).join(u' ')));
    QCOMPARE(logged.size(), 1);
    QVERIFY2(logged.first().contains(server.base() + QStringLiteral("/big.jpg -> ") + reason),
             qPrintable(logged.first()));
    QVERIFY(!anyNamesQuery(logged));
}

void TstWeb::slowDownloadsLeaveTheLoopLive()
{
    // Six pictures, each trickling in over about half a second.
    constexpr qint64 kSize = 192 * 1024;
    StreamServer server;
    QTemporaryDir dir;
    QStringList targets;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("map%1.jpg").arg(i);
        server.answers[u'/' + name] = {200, {}, kSize, i % 2 == 0, 16 * 1024, 40};
        targets << dir.filePath(name);
    }
    QtHttpClient http(5000);
    WebRequests web(http, dir.path());
    QStringList logged;
    web.log = [&logged](const QString& line) { logged << line; };

    // A timer of the test: it keeps its pace while the pictures come, and a file
    // is only ever seen whole.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QStringList seenPart;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        for (const QString& file : std::as_const(targets)) {
            if (QFile::exists(file) && QFileInfo(file).size() != kSize)
                seenPart << file;
        }
    });
    ticker.start(20);
    int done = 0;
    for (int i = 0; i < targets.size(); ++i) {
        web.queueDownload(server.base() + QStringLiteral("/map%1.jpg").arg(i) +
                              QLatin1String(kQuery),
                          targets[i], [&done](bool ok) { done += ok ? 1 : 0; });
        // Queued twice, fetched once.
        web.queueDownload(server.base() + QStringLiteral("/map%1.jpg").arg(i), targets[i]);
    }
    // Nothing waited for its answer.
    QCOMPARE(done, 0);
    QCOMPARE(web.downloadsPending(), 6);
    sinceTick.restart();
    QTRY_VERIFY_WITH_TIMEOUT(web.downloadsPending() == 0, kWaitMs);
    ticker.stop();

    QCOMPARE(done, 6);
    QVERIFY2(logged.isEmpty(), qPrintable(logged.join(u'\n')));
    QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));
    QVERIFY2(seenPart.isEmpty(), qPrintable(seenPart.join(u' ')));
    QCOMPARE(server.asked.size(), 6);
    QVERIFY2(server.mostOpen <= WebRequests::kParallelDownloads,
             qPrintable(QString::number(server.mostOpen)));
    for (const QString& file : std::as_const(targets))
        QCOMPARE(QFileInfo(file).size(), kSize);
    QCOMPARE(filesIn(dir.path()).size(), 6);
}

void TstWeb::redirects_data()
{
    QTest::addColumn<QByteArray>("location"); // %1: this server's port, %2: the other's
    QTest::addColumn<bool>("followed");
    QTest::newRow("same host, a path") << QByteArray("/new") << true;
    QTest::newRow("same host, another port") << QByteArray("http://127.0.0.1:%2/new") << true;
    QTest::newRow("another host") << QByteArray("http://localhost:%2/new") << false;
    QTest::newRow("another scheme") << QByteArray("https://127.0.0.1:%2/new") << false;
}

void TstWeb::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(bool, followed);
    StreamServer server, other;
    location.replace("%1", QByteArray::number(server.serverPort()));
    location.replace("%2", QByteArray::number(other.serverPort()));
    server.answers[QStringLiteral("/old")] = {302, location, 0, true, 64 * 1024, 0};
    server.answers[QStringLiteral("/new")] = {200, {}, 5, true, 64 * 1024, 0};
    other.answers[QStringLiteral("/new")] = {200, {}, 5, true, 64 * 1024, 0};
    QTemporaryDir dir;
    QtHttpClient http(5000, 0);
    WebRequests web(http, dir.path());
    QStringList logged;
    web.log = [&logged](const QString& line) { logged << line; };

    const QString text =
        web.httpGetText(server.base() + QStringLiteral("/old") + QLatin1String(kQuery));
    QCOMPARE(text.size(), followed ? 5 : 0);
    QCOMPARE(server.asked.size() + other.asked.size(), followed ? 2 : 1);
    if (!followed) {
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains(
                     server.base() +
                     QStringLiteral("/old -> redirect to another host or scheme refused")),
                 qPrintable(logged.first()));
        QVERIFY(!anyNamesQuery(logged));
    }
    // The same for a download, which leaves no file when refused.
    const QString target = dir.filePath("new.jpg");
    QCOMPARE(web.downloadToFile(server.base() + QStringLiteral("/old"), target) == 0, followed);
    QCOMPARE(QFile::exists(target), followed);
}

void TstWeb::refusedCertificateSaysWhy()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("this Qt has no TLS backend");
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("the openssl command is not installed: no certificate to test with");
    QTemporaryDir dir;
    QProcess openssl;
    openssl.setWorkingDirectory(dir.path());
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-keyout", "key.pem", "-out", "cert.pem", "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    QVERIFY(openssl.waitForFinished(60000));
    QVERIFY2(openssl.exitCode() == 0, openssl.readAll().constData());
    QFile key(dir.filePath("key.pem"));
    QVERIFY(key.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate::fromPath(dir.filePath("cert.pem")).value(0));
    tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    test::PostServer server(tls);

    QtHttpClient http(5000, 0);
    WebRequests web(http, dir.path());
    QStringList logged;
    web.log = [&logged](const QString& line) { logged << line; };
    QCOMPARE(web.httpGetText(server.base() + QStringLiteral("/info") + QLatin1String(kQuery)),
             QString());
    QCOMPARE(server.requests().size(), 0);
    QCOMPARE(logged.size(), 1);
    // The reason is Qt's own text of what is wrong with the certificate.
    const QString why = QSslError(QSslError::SelfSignedCertificate).errorString();
    QVERIFY2(
        logged.first().contains(server.base() + QStringLiteral("/info -> certificate refused: ")) &&
            logged.first().contains(why),
        qPrintable(logged.first()));
}

QTEST_GUILESS_MAIN(TstWeb)
#include "tst_web.moc"

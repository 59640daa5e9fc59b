/*
 * Checks how webhook notices are built and delivered, and that no secret part of the address
 * reaches a log line or an error text. Half of the tests call the building functions directly and
 * compare names, bodies, headers, escapes and hosts. The rest start a local server, script its
 * answers or keep it silent, hand a post to a sender and spin the event loop until the outcome
 * arrives. The test addresses hold the marker SECRET, and a message handler installed before the
 * first test gathers what Qt logs, which is searched after each data row.
 */
#include "platform/webhooksender.h"
#include "shell/webhook.h"
#include "support/postserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace velto;
using test::PostServer;

namespace {

// Generous: only a broken sender waits this long.
constexpr int kWaitMs = 30000;

// The address as users paste it: a token in the path and a key in the query.
const QString kHookPath = QStringLiteral("/hook/SECRET-TOKEN");
QString hookUrl(const QString& base)
{
    return base + kHookPath + QStringLiteral("?key=SECRET");
}

bool keepsSecret(const QString& text)
{
    return !text.contains(QLatin1String("SECRET")) && !text.contains(QLatin1String("/hook"));
}

// Its body is {"content": "Velto: bot stopped"}, the form the first row of posts_data pins down.
// Tests that care about delivery and not about content use it.
WebhookPost jsonPost(const QString& url)
{
    return buildWebhookPost(url, WebhookFormat::JsonContent, {}, QStringLiteral("Velto"),
                            QStringLiteral("bot stopped"));
}

// Short waits, so a test of retries takes moments.
void quick(WebhookSender& sender)
{
    // Three delays go with the four attempts that answers and networkFailuresAreRetried expect:
    // the first try and one retry after each delay. A longer or shorter list here means new
    // numbers there.
    sender.setRetryDelaysMs({10, 20, 40});
    // Shorter than kWaitMs, so a single stalled attempt ends while the test is still waiting. A
    // test that needs another time-out must set it after calling quick, or this line overwrites
    // it.
    sender.setTimeoutMs(20000);
}

// Every message Qt logs while the tests run, to be searched for the secret.
QStringList g_logged;
// Filled from the return value of qInstallMessageHandler, which comes only once capture is already
// active. Until then it is null, hence the check before the call.
QtMessageHandler g_previousHandler = nullptr;
// Passes each message on after storing it, so the normal test output stays visible.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_logged << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Runs one openssl command inside dir, so the file names in the arguments can be relative. An
// empty result means success; otherwise the text holds the command and what it printed.
QString runOpenssl(const QString& dir, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(dir);
    // openssl writes its diagnostics to standard error. Merged, they are part of readAll and end
    // up in the error text.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // waitForFinished also returns false when the program could not be started or is still running
    // after 60 seconds. The exit code counts only once it has returned true, so the order of the
    // two checks matters.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return QStringLiteral("openssl %1: %2")
            .arg(arguments.join(u' '), QString::fromLocal8Bit(openssl.readAll()));
    return {};
}

// A certificate authority and a server certificate for 127.0.0.1 that it signs;
// an error text when openssl fails.
QString makeCertificates(const QString& dir)
{
    // Shared by both keys. -nodes leaves the private key unencrypted: openssl would otherwise ask
    // for a pass phrase, and the key could not be loaded without one. The key type must match the
    // QSsl::Ec used in certificates.
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    QFile ext(dir + QStringLiteral("/server.ext"));
    if (!ext.open(QIODevice::WriteOnly) ||
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n") < 0)
        return QStringLiteral("cannot write server.ext");
    // Another process reads this file next. Closing it flushes Qt's buffer, without which openssl
    // could find the file empty.
    ext.close();
    // The order is fixed: the last command signs server.csr with ca.pem and ca.key, which the
    // first two commands write. The loop stops at the first failure, so the error names the
    // command that caused it.
    for (const QStringList& arguments :
         {QStringList{"req", "-x509"} + ec +
              QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                          "/CN=Velto test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                          "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
          QStringList{"req"} + ec +
              QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
          QStringList{"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                      "-set_serial", "2", "-days", "2", "-extfile", "server.ext", "-out",
                      "server.pem"}}) {
        const QString error = runOpenssl(dir, arguments);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

} // namespace

// Qt Test runs every private slot as a test, apart from its reserved names and the _data slots. A
// slot ending in _data fills a table, and its partner runs once per row, with cleanup after each.
// The first group needs no network; the second, from answers on, sends real requests to a local
// server.
class TstWebhook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void formatNames_data();
    void formatNames();
    void posts_data();
    void posts();
    void escaping_data();
    void escaping();
    void addresses_data();
    void addresses();

    void answers_data();
    void answers();
    void postsWhatItIsGiven();
    void networkFailuresAreRetried_data();
    void networkFailuresAreRetried();
    void redirects_data();
    void redirects();
    void certificates_data();
    void certificates();
    void refusedAtOnce_data();
    void refusedAtOnce();
};

// Runs once, before the first test, so messages from all the tests pass through capture.
void TstWebhook::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(capture);
}

void TstWebhook::cleanup()
{
    // The list is emptied before the check because QVERIFY2 returns at the first failure. Messages
    // left behind would make the next row fail for something it did not log.
    const QStringList logged = std::exchange(g_logged, {});
    for (const QString& message : logged)
        QVERIFY2(keepsSecret(message), qPrintable(message));
}

// Names must match exactly: another case, a leading space or a mere prefix such as "json" is
// unknown, not corrected.
void TstWebhook::formatNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("known");
    for (const char* name : {"json-content", "json-text", "plain", "json-custom"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    QTest::newRow("other case") << "Plain" << false;
    QTest::newRow("padded") << " plain" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("json") << "json" << false;
}

void TstWebhook::formatNames()
{
    QFETCH(QString, name);
    QFETCH(bool, known);
    const std::optional<WebhookFormat> format = webhookFormatFromName(name);
    QCOMPARE(format.has_value(), known);
    // An unknown name has no format to turn back into text, so only known names are checked for
    // the round trip.
    if (format)
        QCOMPARE(webhookFormatName(*format), name);
}

void TstWebhook::posts_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("customTemplate");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<HttpHeaders>("headers");
    // Derives the content type from the format, so a row states only what differs. Only "plain" is
    // sent as text; the three JSON formats share one type.
    const auto row = [](const char* name, const char* format, const QString& customTemplate,
                        const QString& title, const QString& text, const QByteArray& body,
                        const HttpHeaders& headers = {}) {
        const QByteArray contentType = qstrcmp(format, "plain") == 0
                                           ? QByteArray("text/plain; charset=utf-8")
                                           : QByteArray("application/json");
        QTest::newRow(name) << QString::fromLatin1(format) << customTemplate << title << text
                            << contentType << body << headers;
    };
    row("json-content", "json-content", {}, "Velto", "bot stopped",
        R"({"content": "Velto: bot stopped"})");
    row("json-text", "json-text", {}, "Velto", "bot stopped", R"({"text": "Velto: bot stopped"})");
    row("no title", "json-text", {}, {}, "bot stopped", R"({"text": "bot stopped"})");
    // In the plain format the body is the text alone, as UTF-8 with its line break kept, and the
    // title travels in a header.
    row("plain", "plain", {}, "Velto", "bot \u00e9\nstopped",
        QStringLiteral("bot \u00e9\nstopped").toUtf8(), {{"Title", "Velto"}});
    // CR and LF each become one space, which gives the two spaces in the expected title. A line
    // break left in would end the header and let the rest of the title pass as a header of its
    // own.
    row("plain, title with line breaks", "plain", {}, "Velto\r\nX-Injected: 1", "stopped",
        "stopped", {{"Title", "Velto  X-Injected: 1"}});
    // Push services decode an RFC 2047 word; raw bytes in a header are not safe.
    row("plain, title beyond ASCII", "plain", {}, "Se\u00f1al", "stopped", "stopped",
        {{"Title", "=?UTF-8?B?" + QStringLiteral("Se\u00f1al").toUtf8().toBase64() + "?="}});
    // The values are escaped because the placeholders stand inside JSON quotes. The rest of the
    // template is kept as written, so n stays a number.
    row("json-custom", "json-custom", R"({"msg":"{title} - {text}","n":1})", "Velto", "say \"hi\"",
        R"({"msg":"Velto - say \"hi\"","n":1})");
    // Filled in one pass: a title that holds a placeholder is not filled again.
    row("json-custom, placeholder in title", "json-custom", "{text}|{title}|{other}", "{text}", "t",
        "t|{text}|{other}");
}

void TstWebhook::posts()
{
    QFETCH(QString, format);
    QFETCH(QString, customTemplate);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(HttpHeaders, headers);
    const QString url = QStringLiteral("https://hooks.example.com/hook/abc?key=1");
    // value() throws on an unknown name, so the rows may use only names that webhookFormatFromName
    // accepts.
    const WebhookPost post =
        buildWebhookPost(url, webhookFormatFromName(format).value(), customTemplate, title, text);
    QCOMPARE(post.url, QUrl(url));
    QCOMPARE(post.contentType, contentType);
    QCOMPARE(post.body, body);
    QCOMPARE(post.headers, headers);
}

void TstWebhook::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    const auto row = [](const char* name, const QString& text, const QString& escaped) {
        QTest::newRow(name) << text << escaped;
    };
    row("plain", "bot stopped", "bot stopped");
    row("quotes", R"(say "hi")", R"(say \"hi\")");
    row("backslashes", R"(C:\Data\x)", R"(C:\\Data\\x)");
    row("line breaks", "a\r\nb\tc", R"(a\r\nb\tc)");
    row("other control", "a\x01z\x1f", R"(a\u0001z\u001f)");
    // Characters beyond ASCII stay as they are, including the last one, which takes two UTF-16
    // units in a QString.
    row("beyond ASCII", "\u00e9\u20ac\U0001F680", "\u00e9\u20ac\U0001F680");
    // Unescaped, this text would close the JSON string and add a member of its own.
    row("looks like JSON", R"("},"x":{")", R"(\"},\"x\":{\")");
}

void TstWebhook::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(jsonEscaped(text), escaped);

    // Whatever the title and text hold, every JSON body parses back to them.
    const QString url = QStringLiteral("https://hooks.example.com/x");
    // A body that does not parse gives an empty object. Its missing member cannot equal the
    // expected text, which always holds at least the separator, so a parse error fails the
    // comparison.
    const auto parsed = [](const WebhookPost& post) {
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(post.body, &error).object();
        return error.error == QJsonParseError::NoError ? object : QJsonObject();
    };
    // The same text serves as title and text, so both places are tested for escaping in one go.
    const QString joined = text + QStringLiteral(": ") + text;
    QCOMPARE(parsed(buildWebhookPost(url, WebhookFormat::JsonContent, {}, text, text))
                 .value(QLatin1String("content")),
             joined);
    QCOMPARE(parsed(buildWebhookPost(url, WebhookFormat::JsonText, {}, text, text))
                 .value(QLatin1String("text")),
             joined);
    const QJsonObject custom = parsed(buildWebhookPost(
        url, WebhookFormat::JsonCustom, R"({"msg":"{title} - {text}"})", text, text));
    QCOMPARE(custom.value(QLatin1String("msg")), text + QStringLiteral(" - ") + text);
}

void TstWebhook::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("acceptable");
    QTest::addColumn<QString>("host");
    const auto row = [](const char* name, const QString& url, bool acceptable,
                        const QString& host) { QTest::newRow(name) << url << acceptable << host; };
    row("https", "https://hooks.example.com/api/webhooks/1/TOKEN", true, "hooks.example.com");
    row("http with port", "http://127.0.0.1:8080/hook?key=1", true, "127.0.0.1");
    // The scheme is matched without regard to case, and the host comes back in lower case.
    row("upper-case scheme", "HTTPS://Push.Example.com/topic", true, "push.example.com");
    // The host leaves out user name and password, so it can be shown in an error text without
    // giving them away.
    row("user info", "https://user:pw@push.example.com/t", true, "push.example.com");
    row("spaces around", "  https://push.example.com/t \n", true, "push.example.com");
    // The two functions answer separately: an address that is refused can still have a host to
    // report.
    row("ftp", "ftp://files.example.com/x", false, "files.example.com");
    row("file", "file:///etc/passwd", false, "");
    row("no scheme", "hooks.example.com/hook/TOKEN", false, "");
    row("no host", "https://", false, "");
    row("empty", "", false, "");
}

void TstWebhook::addresses()
{
    QFETCH(QString, url);
    QFETCH(bool, acceptable);
    QFETCH(QString, host);
    QCOMPARE(webhookUrlAcceptable(url), acceptable);
    QCOMPARE(webhookHost(url), host);
}

void TstWebhook::answers_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("sent");
    QTest::newRow("204") << QList<int>{204} << 1 << true;
    QTest::newRow("201") << QList<int>{201} << 1 << true;
    // Five answers are scripted though four requests are expected, so one retry too many would
    // still get a 503 and show up in the count.
    QTest::newRow("503 each time: 3 retries") << QList<int>{503, 503, 503, 503, 503} << 4 << false;
    QTest::newRow("500 then 204") << QList<int>{500, 204} << 2 << true;
    QTest::newRow("429 then 200") << QList<int>{429, 200} << 2 << true;
    // The 204 behind the 400 is a trap: a wrong retry would reach it and turn the outcome into a
    // success.
    QTest::newRow("400: no retry") << QList<int>{400, 204} << 1 << false;
    QTest::newRow("404: no retry") << QList<int>{404, 204} << 1 << false;
    QTest::newRow("300 without a target: no retry") << QList<int>{300, 204} << 1 << false;
}

void TstWebhook::answers()
{
    QFETCH(QList<int>, statuses);
    QFETCH(int, requests);
    QFETCH(bool, sent);
    PostServer server;
    for (const int status : statuses)
        server.script(kHookPath, {status});
    WebhookSender sender;
    quick(sender);
    // A list and not a single value, so that a callback called twice shows as a size of 2.
    QList<WebhookOutcome> outcomes;
    sender.send(jsonPost(hookUrl(server.base())),
                [&outcomes](const WebhookOutcome& outcome) { outcomes << outcome; });
    // Nothing has run the event loop since send, so the notice must still count as in flight.
    // QTRY_VERIFY_WITH_TIMEOUT then runs the loop, and only there can the request proceed.
    QCOMPARE(sender.inFlight(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!outcomes.isEmpty(), kWaitMs);
    QCOMPARE(outcomes.size(), 1);
    const WebhookOutcome outcome = outcomes.first();
    QCOMPARE(outcome.sent, sent);
    QCOMPARE(outcome.attempts, requests);
    // The outcome reports the status of the last attempt. For 500 then 204, requests is 2 and
    // index 1 gives 204. A row therefore needs at least as many statuses as requests.
    QCOMPARE(outcome.status, statuses.at(requests - 1));
    QCOMPARE(server.requests().size(), requests);
    QCOMPARE(outcome.error.isEmpty(), sent);
    if (!sent)
        QVERIFY2(outcome.error.contains(QString::number(outcome.status)),
                 qPrintable(outcome.error));
    QVERIFY2(keepsSecret(outcome.error), qPrintable(outcome.error));
    QCOMPARE(sender.inFlight(), 0);
}

void TstWebhook::postsWhatItIsGiven()
{
    PostServer server;
    WebhookSender sender;
    quick(sender);
    WebhookPost post = buildWebhookPost(hookUrl(server.base()), WebhookFormat::Plain, {},
                                        QStringLiteral("Velto"), QStringLiteral("gave up"));
    // One header has a line break in its value, another in its name. Both are to be left out while
    // Priority is kept and the send still succeeds.
    post.headers += HttpHeaders{
        {"Priority", "high"}, {"X-Bad", "1\r\nX-Injected: 1"}, {"X-Bad\nX-Injected", "1"}};
    std::optional<WebhookOutcome> outcome;
    sender.send(post, [&outcome](const WebhookOutcome& o) { outcome = o; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), kWaitMs);
    QVERIFY(outcome->sent);
    QCOMPARE(server.requests().size(), 1);
    const PostServer::Request request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/hook/SECRET-TOKEN?key=SECRET"));
    QCOMPARE(request.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    QCOMPARE(request.header("Title"), QByteArray("Velto"));
    QCOMPARE(request.header("Priority"), QByteArray("high"));
    QCOMPARE(request.body, QByteArray("gave up"));
    // Empty means that the whole header was dropped, not just cut off at the line break.
    QVERIFY(request.header("X-Bad").isEmpty());
    QVERIFY(request.header("X-Injected").isEmpty());
}

void TstWebhook::networkFailuresAreRetried_data()
{
    QTest::addColumn<bool>("listening");
    QTest::newRow("no answer: time-out") << true;
    QTest::newRow("connection refused") << false;
}

void TstWebhook::networkFailuresAreRetried()
{
    QFETCH(bool, listening);
    PostServer server;
    server.silence(kHookPath);
    QString url = hookUrl(server.base());
    if (!listening) {
        // Port 0 lets the system pick a free port. The QTcpServer closes at the end of this block,
        // so nothing listens there when the sender connects. The port has to be read before that.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        url = hookUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    }
    WebhookSender sender;
    quick(sender);
    // Must follow quick, which sets 20000. Four attempts that each wait 200 ms plus the delays of
    // 10, 20 and 40 ms take under a second.
    sender.setTimeoutMs(200);
    std::optional<WebhookOutcome> outcome;
    sender.send(jsonPost(url), [&outcome](const WebhookOutcome& o) { outcome = o; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), kWaitMs);
    QVERIFY(!outcome->sent);
    // No HTTP answer came, so there is no status to report and it stays 0.
    QCOMPARE(outcome->status, 0);
    QCOMPARE(outcome->attempts, 4);
    // How many reach the silent server in so short a time depends on the machine.
    QVERIFY(server.requests().size() <= 4);
    QVERIFY2(outcome->error.startsWith(QLatin1String("127.0.0.1: ")), qPrintable(outcome->error));
    if (listening)
        QVERIFY2(outcome->error.contains(QLatin1String("no answer")), qPrintable(outcome->error));
    QVERIFY2(keepsSecret(outcome->error), qPrintable(outcome->error));
}

void TstWebhook::redirects_data()
{
    QTest::addColumn<QString>("location"); // %1: this server's port, %2: another server's
    QTest::addColumn<bool>("followed");
    QTest::newRow("same host, relative") << "/moved" << true;
    QTest::newRow("same host, whole address") << "http://127.0.0.1:%1/moved" << true;
    QTest::newRow("another port") << "http://127.0.0.1:%2/moved" << false;
    QTest::newRow("another host name") << "http://localhost:%1/moved" << false;
    QTest::newRow("another scheme") << "https://127.0.0.1:%1/moved" << false;
}

void TstWebhook::redirects()
{
    QFETCH(QString, location);
    QFETCH(bool, followed);
    PostServer server;
    PostServer elsewhere;
    location.replace(QLatin1String("%1"), QString::number(server.port()));
    location.replace(QLatin1String("%2"), QString::number(elsewhere.port()));
    // 307 demands that method and body be kept, which is why the moved request is checked for POST
    // and the same body.
    server.script(kHookPath, {307, location.toLatin1()});
    WebhookSender sender;
    quick(sender);
    const WebhookPost post = jsonPost(hookUrl(server.base()));
    std::optional<WebhookOutcome> outcome;
    sender.send(post, [&outcome](const WebhookOutcome& o) { outcome = o; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), kWaitMs);
    QCOMPARE(outcome->sent, followed);
    // Following a redirect is part of the same attempt, so two requests still count as one. A
    // refused redirect is not retried either.
    QCOMPARE(outcome->attempts, 1);
    QVERIFY(elsewhere.requests().isEmpty());
    if (followed) {
        QCOMPARE(server.requests().size(), 2);
        const PostServer::Request moved = server.requests().at(1);
        QCOMPARE(moved.target, QByteArray("/moved"));
        QCOMPARE(moved.method, QByteArray("POST"));
        QCOMPARE(moved.body, post.body);
    } else {
        QCOMPARE(server.requests().size(), 1);
        QVERIFY2(outcome->error.contains(QLatin1String("redirect to another host refused")),
                 qPrintable(outcome->error));
    }
    QVERIFY2(keepsSecret(outcome->error), qPrintable(outcome->error));
}

void TstWebhook::certificates_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("signed by a CA the sender is given") << true;
    QTest::newRow("signed by a CA it does not know") << false;
}

void TstWebhook::certificates()
{
    QFETCH(bool, trusted);
    if (!QSslSocket::supportsSsl())
        QSKIP("this Qt has no TLS backend");
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("the openssl command is not installed: no certificates to test with");
    // Removed with its keys and certificates when the test returns, so all files must be read
    // before then.
    QTemporaryDir dir;
    const QString made = makeCertificates(dir.path());
    QVERIFY2(made.isEmpty(), qPrintable(made));

    QFile keyFile(dir.filePath(QStringLiteral("server.key")));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // value(0) gives a null certificate when the file holds none, instead of reading past the end
    // of the list. The isNull checks below then stop the test before a server starts without a
    // certificate.
    tls.setLocalCertificate(
        QSslCertificate::fromPath(dir.filePath(QStringLiteral("server.pem"))).value(0));
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    // This is the server's side: it asks the client for no certificate. The sender's own check of
    // the server is unaffected.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    QVERIFY(!tls.localCertificate().isNull());
    QVERIFY(!tls.privateKey().isNull());
    PostServer server(tls);
    QVERIFY(server.base().startsWith(QLatin1String("https://")));

    WebhookSender sender;
    quick(sender);
    if (trusted)
        sender.setCaCertificates(QSslCertificate::fromPath(dir.filePath(QStringLiteral("ca.pem"))));
    std::optional<WebhookOutcome> outcome;
    sender.send(jsonPost(hookUrl(server.base())),
                [&outcome](const WebhookOutcome& o) { outcome = o; });
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), kWaitMs);
    QCOMPARE(outcome->sent, trusted);
    QCOMPARE(outcome->attempts, 1);
    // With an unknown CA the handshake fails before any request is written, so the token in the
    // path never leaves the sender. The refusal is final: one attempt, no retry.
    QCOMPARE(server.requests().size(), trusted ? 1 : 0);
    if (!trusted) {
        // The reason is Qt's own text of what was wrong with the certificate.
        const QString reason =
            QSslError(QSslError::UnableToGetLocalIssuerCertificate).errorString();
        QVERIFY2(outcome->error.contains(QLatin1String("certificate refused")) &&
                     outcome->error.contains(reason),
                 qPrintable(outcome->error));
    }
    QVERIFY2(keepsSecret(outcome->error), qPrintable(outcome->error));
}

void TstWebhook::refusedAtOnce_data()
{
    QTest::addColumn<QString>("url"); // %1: the server's address
    QTest::addColumn<int>("waiting");
    QTest::addColumn<QString>("error");
    QTest::newRow("not http") << "ftp://127.0.0.1/hook/SECRET-TOKEN" << 0
                              << "not an http or https address";
    // The limit itself is the number of sends to queue first, so the row follows a change of
    // kMaxInFlight.
    QTest::newRow("too many waiting") << "%1/hook/SECRET-TOKEN?key=SECRET"
                                      << WebhookSender::kMaxInFlight << "too many notices waiting";
}

void TstWebhook::refusedAtOnce()
{
    QFETCH(QString, url);
    QFETCH(int, waiting);
    QFETCH(QString, error);
    PostServer server;
    // Without answers the queued sends stay in flight, and the 20 second time-out from quick keeps
    // them there while the extra one is refused.
    server.silence(kHookPath);
    WebhookSender sender;
    quick(sender);
    // Destroyed before sender, as it is declared after it. The callbacks hold a reference to it,
    // so they must not be called while the sender is being destroyed.
    int ended = 0;
    for (int i = 0; i < waiting; ++i)
        sender.send(jsonPost(hookUrl(server.base())), [&ended](const WebhookOutcome&) { ++ended; });
    QCOMPARE(sender.inFlight(), waiting);
    std::optional<WebhookOutcome> outcome;
    sender.send(jsonPost(url.replace(QLatin1String("%1"), server.base())),
                [&outcome](const WebhookOutcome& o) { outcome = o; });
    // Never called from inside send.
    QVERIFY(!outcome.has_value());
    QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), kWaitMs);
    QVERIFY(!outcome->sent);
    // The refusal comes before any request is made, so there are no attempts to count.
    QCOMPARE(outcome->attempts, 0);
    QCOMPARE(outcome->error, error);
    // The refused notice takes up no place, and those already waiting are neither dropped nor
    // ended by it.
    QCOMPARE(sender.inFlight(), waiting);
    QCOMPARE(ended, 0);
    // The sender goes with its sends still waiting: their done is dropped.
}

// Provides a QCoreApplication, whose event loop the network tests need, without requiring a
// display.
QTEST_GUILESS_MAIN(TstWebhook)
#include "tst_webhook.moc"

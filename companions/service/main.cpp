// Stand-in for the maker's web service and the game publisher's client host: a
// small HTTP server on the loopback that serves the translation files, the quest
// catalogue, the map picture listing and pictures, the game info and the client
// update manifest, so the demo exercises every download.
//
//   velto-service [--root DIR] [--port N] [--client-port M] [--cut FILE]
//
// DIR holds "Langs/" and "quests/" (default: "Service" beside the program). --cut
// names a file whose transfer is cut off halfway, to try a broken connection.
#include "text/files.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

// Both the listing and the picture requests go by this list, so a name added here is advertised
// and served at once.
const QStringList kMaps = {
    QStringLiteral("1-1"), QStringLiteral("1-2"),  QStringLiteral("1-3"),  QStringLiteral("1-4"),
    QStringLiteral("1-5"), QStringLiteral("1-6"),  QStringLiteral("1-7"),  QStringLiteral("1-8"),
    QStringLiteral("2-1"), QStringLiteral("2-2"),  QStringLiteral("2-3"),  QStringLiteral("2-4"),
    QStringLiteral("2-5"), QStringLiteral("2-6"),  QStringLiteral("2-7"),  QStringLiteral("2-8"),
    QStringLiteral("3-1"), QStringLiteral("3-2"),  QStringLiteral("3-3"),  QStringLiteral("3-4"),
    QStringLiteral("3-5"), QStringLiteral("3-6"),  QStringLiteral("3-7"),  QStringLiteral("3-8"),
    QStringLiteral("4-1"), QStringLiteral("4-2"),  QStringLiteral("4-3"),  QStringLiteral("4-4"),
    QStringLiteral("4-5"), QStringLiteral("5-1"),  QStringLiteral("5-2"),  QStringLiteral("5-3"),
    QStringLiteral("5-4"), QStringLiteral("1-BL"), QStringLiteral("2-BL"), QStringLiteral("3-BL"),
    QStringLiteral("EBL"),
};

// A space picture for a map: a dark gradient, nebulae and stars, the same for a
// map every time.
QByteArray mapPicture(const QString& map)
{
    QImage image(640, 400, QImage::Format_RGB32);
    // Seeded from the name alone. The order of the draws below is therefore part of the picture,
    // and an extra one changes what is painted after it.
    QRandomGenerator random(qHash(map));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 640, 400);
    sky.setColorAt(0, QColor(8, 10, 24));
    sky.setColorAt(1, QColor(16, 6, 26));
    p.fillRect(image.rect(), sky);
    for (int i = 0; i < 3; ++i) {
        const QPointF c(random.bounded(640), random.bounded(400));
        QRadialGradient nebula(c, 90 + random.bounded(120));
        // Partly transparent, so overlapping nebulae mix with each other and with the sky.
        const QColor tint = QColor::fromHsv(random.bounded(360), 160, 90, 110);
        nebula.setColorAt(0, tint);
        nebula.setColorAt(1, Qt::transparent);
        // Filling the whole picture is fine, because beyond its radius the gradient goes on with
        // its last colour, which is transparent.
        p.fillRect(image.rect(), nebula);
    }
    for (int i = 0; i < 260; ++i) {
        const int v = 120 + random.bounded(135);
        p.setPen(QColor(v, v, v));
        p.drawPoint(random.bounded(640), random.bounded(400));
    }
    // A barely visible grid of ten columns by eight rows, drawn last so that it lies over the
    // stars.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int x = 0; x <= 640; x += 64)
        p.drawLine(x, 0, x, 400);
    for (int y = 0; y <= 400; y += 50)
        p.drawLine(0, y, 640, y);
    // Painting has to be finished before the image is read for saving.
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return jpeg;
}

QByteArray listing()
{
    QByteArray page =
        "<html><head><title>Index of /gitControl/maps_background</title></head><body>\n"
        "<h1>Index of /gitControl/maps_background</h1><pre>"
        "<a href=\"/gitControl/\">Parent Directory</a>\n";
    // The date and size columns are fixed text, not measured from the pictures, so listing the
    // maps does not draw any of them.
    for (const QString& map : kMaps) {
        const QByteArray file = map.toLatin1() + ".jpg";
        page += "<a href=\"/gitControl/maps_background/" + file + "\">" + file +
                "</a>  14-Dec-2026 10:00  40K\n";
    }
    page += "</pre></body></html>\n";
    return page;
}

struct Reply {
    int status = 200;
    QByteArray type = "text/plain";
    QByteArray body;
};

// Answers one request per connection, for any number of servers handed to serve(). Everything runs
// in the event loop of one thread, so the hashes need no lock.
class Service : public QObject {
public:
    Service(QString root, QString cut) : m_root(std::move(root)), m_cut(std::move(cut)) {}

    // The server is captured by reference and must outlive its use here; main() keeps both servers
    // until the event loop ends.
    void serve(QTcpServer& server)
    {
        connect(&server, &QTcpServer::newConnection, this, [this, &server] {
            // Takes every connection that is waiting, until the call returns null, as several may
            // have queued up.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    void onData(QTcpSocket* s)
    {
        // A request may arrive in pieces, so the bytes are gathered per socket until the head is
        // complete. This is a reference into the hash and is valid only until the entry is
        // removed.
        QByteArray& pending = m_pending[s];
        pending += s->readAll();
        // Tested before the search for the end of the head, so more than 65536 gathered bytes drop
        // the connection even if the head is complete.
        if (pending.size() > 64 * 1024) {
            s->abort();
            return;
        }
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splits the request line into method, target and version. The parts are copies, which is
        // why the entry behind pending can be removed right after.
        const QList<QByteArray> line = pending.left(pending.indexOf("\r\n")).split(' ');
        m_pending.remove(s);
        // value() gives an empty text where a part is missing, so a malformed line ends in a 405
        // or 404 reply and not in a bad index.
        const QString target = QString::fromLatin1(line.value(1));
        // Drops the query: "/a/b.txt?v=2" is looked up as "/a/b.txt".
        const QString path =
            target.left(target.indexOf(u'?') < 0 ? target.size() : target.indexOf(u'?'));
        const Reply r =
            line.value(0) == "GET" ? answer(path) : Reply{405, "text/plain", "Method Not Allowed"};
        // The length is that of the full body even when the transfer will be cut, which lets the
        // client notice that bytes are missing.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) +
                          (r.status == 200 ? " OK" : " Error") + "\r\nContent-Type: " + r.type +
                          "\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                          "\r\nConnection: close\r\n\r\n";
        s->write(head);
        // Only the last part of the path counts, so the name given with --cut matches in any
        // folder.
        const QString file = path.mid(path.lastIndexOf(u'/') + 1);
        if (!m_cut.isEmpty() && file == m_cut) {
            // Half the body, then the line goes dead.
            s->write(r.body.left(r.body.size() / 2));
            // abort() throws away what is still buffered, so the half body has to be pushed out
            // first.
            s->flush();
            s->abort();
            return;
        }
        s->write(r.body);
        // Unlike abort(), this waits until the written data has gone out before it closes.
        s->disconnectFromHost();
    }

    // Tries the fixed paths first, then the pictures, then the two folders on disk. Whatever
    // matches none of them, or names a file that cannot be opened, ends in the 404 at the bottom.
    Reply answer(const QString& path)
    {
        if (path == u"/Auth/botClient.php")
            return {200, "text/html",
                    "<result><clientInfo><version>2026.12.1</version><build>48294409</build>"
                    "</clientInfo></result>"};
        if (path == u"/gameclient/windows.x64/repository/Updates.xml")
            return {200, "text/xml", "<Updates><Version>1.7.2</Version></Updates>"};
        if (path == u"/gitControl/maps_background/" || path == u"/gitControl/maps_background")
            return {200, "text/html", listing()};
        const QString maps = QStringLiteral("/gitControl/maps_background/");
        if (path.startsWith(maps)) {
            const QString file = path.mid(maps.size());
            const QString map = file.chopped(4);
            // Only names from the list are drawn, so the picture cache cannot grow beyond the
            // number of maps.
            if (file.endsWith(u".jpg") && kMaps.contains(map)) {
                // Drawn at the first request and kept for later ones, which saves painting and
                // encoding it again.
                if (!m_pictures.contains(map))
                    m_pictures.insert(map, mapPicture(map));
                return {200, "image/jpeg", m_pictures.value(map)};
            }
        }
        for (const auto& [prefix, folder] : {std::pair{u"/gitControl/Langs/", u"Langs"},
                                             std::pair{u"/gitControl/quests/", u"quests"}}) {
            // The pairs hold plain pointers to UTF-16 text, hence the conversion.
            const QString start = QString::fromUtf16(prefix);
            if (!path.startsWith(start))
                continue;
            const QString name = path.mid(start.size());
            QFile f(m_root + u'/' + QString::fromUtf16(folder) + u'/' + name);
            // The name is checked before the file is opened, so a refused name never reaches the
            // disk. The file is read anew for each request, and edits show up without a restart.
            if (velto::isPlainFileName(name) && f.open(QIODevice::ReadOnly))
                return {200, "application/octet-stream", f.readAll()};
        }
        return {404, "text/plain", "Not Found"};
    }

    QString m_root;
    QString m_cut;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QHash<QString, QByteArray> m_pictures;
};

} // namespace

int main(int argc, char** argv)
{
    // Pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen while this object is built, so the variable has to be set
    // before it.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({u"root"_s, u"Folder with Langs/ and quests/."_s, u"DIR"_s,
                      app.applicationDirPath() + u"/Service"_s});
    parser.addOption({u"port"_s, u"Port of the web service."_s, u"N"_s, u"47800"_s});
    parser.addOption(
        {u"client-port"_s, u"Port of the client host (0: none)."_s, u"M"_s, u"47801"_s});
    parser.addOption({u"cut"_s, u"A file whose transfer breaks off halfway."_s, u"FILE"_s});
    parser.addHelpOption();
    parser.process(app);

    Service service(parser.value(u"root"_s), parser.value(u"cut"_s));
    // Declared after the service and therefore destroyed before it, so no server is left with a
    // handler that is gone.
    QTcpServer web, client;
    // Listens on the loopback only. Failure here ends the program, as there is nothing to do
    // without the web port.
    if (!web.listen(QHostAddress::LocalHost, quint16(parser.value(u"port"_s).toUInt()))) {
        fprintf(stderr, "velto-service: cannot listen on port %s\n",
                qPrintable(parser.value(u"port"_s)));
        return 1;
    }
    service.serve(web);
    // Here 0 means no client host, while for the web port it means any free one. A client port
    // that cannot be opened does not stop the web service.
    const quint16 clientPort = quint16(parser.value(u"client-port"_s).toUInt());
    if (clientPort != 0 && client.listen(QHostAddress::LocalHost, clientPort))
        service.serve(client);
    // The port actually taken, for a caller that asked for any (port 0).
    printf("listening %u\n", unsigned(web.serverPort()));
    // Output to a pipe is buffered, and exec() does not return for a long time, so without this a
    // caller waiting for the port would not see it.
    fflush(stdout);
    return app.exec();
}

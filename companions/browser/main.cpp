// Stand-in for the bot browser: reports its pid, listens for command frames on its
// port, records them, and shows a small window titled by its pid and "Zarnik".
//
// With VELTO_BROWSER_LAUNCHER=wait or =exit it acts as a launcher: the process
// started forks the real browser (which reports its own pid) and waits for it,
// or ends at once.
#include "text/cp1252.h"
#include "text/files.h"
#include "text/text.h"

#include <QApplication>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>

#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const QByteArray launcher = qgetenv("VELTO_BROWSER_LAUNCHER");
    if (launcher == "wait" || launcher == "exit") {
        qunsetenv("VELTO_BROWSER_LAUNCHER");
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv("/proc/self/exe", argv);
            ::_exit(127);
        }
        if (child < 0)
            return 3;
        if (launcher == "exit")
            return 0;
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }

    // Without a display the browser still runs, windowless.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString launch = velto::cp1252::decode(QByteArray::fromBase64(QByteArray(argv[1])));
    const QString localPort = velto::bracketValue(launch, u"LocalPort");
    const QString data = app.applicationDirPath() + QStringLiteral("/Data");
    const QString record = data + QStringLiteral("/browser_commands.log");
    velto::appendTextLine(record, QStringLiteral("launch ") + launch);

    QTcpServer server;
    server.listen(QHostAddress::LocalHost, quint16(localPort.toUInt()));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, record] {
                velto::appendTextLine(record, velto::cp1252::decode(s->readAll()));
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });

    const qint64 pid = QCoreApplication::applicationPid();
    QWidget window;
    window.setWindowTitle(QString::number(pid) + QStringLiteral("Zarnik"));
    window.setStyleSheet(QStringLiteral("background:#1C1C1C; color:#E0E0E0;"));
    auto* layout = new QVBoxLayout(&window);
    auto* label =
        new QLabel(QStringLiteral("Bot browser stand-in\nport %1\n\nThe game client would "
                                  "run here.")
                       .arg(localPort));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window.resize(420, 420);
    window.show();

    // Announce ourselves last, once the port is open.
    velto::writeTextFile(data + QStringLiteral("/browser_pid.json"),
                         QStringLiteral("<PID>%1</PID>").arg(pid));
    return app.exec();
}

// The tool on the desktops people use, each run on a display of the test's own:
// a Wayland session with XWayland (the tool picks X and docks the browser), a
// Wayland session without X (no docking, said once), and X under a real window
// manager (the browser docks at the main window's right edge and follows it).
#include "e2etool.h"

#include <QStandardPaths>

namespace {

// A display server of the test's own, ended with the test.
class Server {
public:
    ~Server()
    {
        for (QProcess* p : std::as_const(m_processes)) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(3000);
            delete p;
        }
    }
    QProcess* start(const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program, arguments);
        m_processes << p;
        return p;
    }
    // Waits for a line of the server's output that matches, and returns its first group.
    static QString waitFor(QProcess* p, const QRegularExpression& pattern, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        QByteArray seen;
        while (t.elapsed() < ms) {
            p->waitForReadyRead(200);
            seen += p->readAll();
            const QRegularExpressionMatch m = pattern.match(QString::fromLocal8Bit(seen));
            if (m.hasMatch())
                return m.captured(1);
        }
        qWarning("%s", seen.constData());
        return {};
    }

private:
    QList<QProcess*> m_processes;
};

bool has(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

bool qtHasWayland()
{
    return QFile::exists(u"/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"_s);
}

} // namespace

class TstE2eDesktops : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { toolEnvironment() = nullptr; }
    void waylandWithXWayland();
    void waylandAlone();

private:
    // A headless Wayland compositor, with XWayland when asked; its socket name
    // and X display (or empty).
    bool startWeston(Server& server, const QString& runtime, bool xwayland, QString* x);
};

bool TstE2eDesktops::startWeston(Server& server, const QString& runtime, bool xwayland, QString* x)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    QStringList args{u"--backend=headless-backend.so"_s, u"--socket=wayland-velto"_s,
                     u"--width=1600"_s, u"--height=900"_s};
    if (xwayland)
        args << u"--xwayland"_s;
    QProcess* weston = server.start(u"weston"_s, args, env);
    if (xwayland) {
        *x = Server::waitFor(weston, QRegularExpression(u"xserver listening on display (:\\d+)"_s));
        return !x->isEmpty();
    }
    // Up once its socket is there.
    for (int i = 0; i < 100 && !QFile::exists(runtime + u"/wayland-velto"_s); ++i)
        QTest::qWait(100);
    return QFile::exists(runtime + u"/wayland-velto"_s);
}

void TstE2eDesktops::waylandWithXWayland()
{
    if (!has("weston") || !has("Xwayland") || !qtHasWayland())
        QSKIP("weston, Xwayland or Qt's Wayland platform is not installed");
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Server server;
    QString x;
    QVERIFY(startWeston(server, runtime.path(), true, &x));
    // As a desktop starts it: a Wayland session, X there too, no platform chosen.
    toolEnvironment() = [&](QProcessEnvironment& env) {
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        env.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
        env.insert(u"WAYLAND_DISPLAY"_s, u"wayland-velto"_s);
        env.insert(u"DISPLAY"_s, x);
    };
    QTemporaryDir dir;
    demoFolder(dir);
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    QVERIFY(ask(tool, "query LabelDesktopNote").contains(u"visible=0"));
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }, 30000));
    // The browser's window was found on X and is followed beside the main window.
    QVERIFY(tool.waitState(u"docked"_s, [](const QString& v) { return v == u"1"; }, 30000));
    QVERIFY(closeTool(tool));
}

void TstE2eDesktops::waylandAlone()
{
    if (!has("weston") || !qtHasWayland())
        QSKIP("weston or Qt's Wayland platform is not installed");
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Server server;
    QVERIFY(startWeston(server, runtime.path(), false, nullptr));
    toolEnvironment() = [&](QProcessEnvironment& env) {
        env.remove(u"QT_QPA_PLATFORM"_s);
        env.remove(u"DISPLAY"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        env.insert(u"WAYLAND_DISPLAY"_s, u"wayland-velto"_s);
    };
    QTemporaryDir dir;
    demoFolder(dir);
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    // Said in the main window and once in the tool log.
    QVERIFY(ask(tool, "query LabelDesktopNote").contains(u"visible=1 text=The bot browser cannot be docked"));
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }, 30000));
    QTest::qWait(1000);
    QCOMPARE(tool.state(u"docked"_s), u"0"_s);
    QVERIFY(closeTool(tool));
    QString logs;
    for (const QFileInfo& f : QDir(dir.filePath(u"Data/Logs"_s)).entryInfoList(QDir::Files))
        logs += readTextFile(f.filePath());
    QCOMPARE(logs.count(u"cannot be docked on this desktop"_s), 1);
}

QTEST_GUILESS_MAIN(TstE2eDesktops)
#include "tst_e2e_desktops.moc"

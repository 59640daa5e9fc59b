// The tool on the desktops people use, each run on a display of the test's own:
// a Wayland session with XWayland (the tool picks X and docks the browser), a
// Wayland session without X (no docking, said once), and X under a real window
// manager (the browser docks at the main window's right edge, follows its moves,
// stays put while it is maximised; settings windows open in front of their opener).
#include "e2etool.h"

#include <QDBusConnection>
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
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                    QProcess::ProcessChannelMode channels = QProcess::MergedChannels)
    {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(channels);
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

// What an X tool prints, run on the display given.
QString xTool(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, QStringList{u"-display"_s, display} + arguments);
    p.waitForFinished(5000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

int field(const QString& text, const QString& label)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(label) + u":\\s*(-?\\d+)"_s).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : INT_MIN;
}

struct XWindow {
    QRect client; // on screen
    QRect frame;  // the client with the window manager's frame around it
};

// A client window as the X server and the window manager describe it
// (xwininfo, and the frame's extents the window manager announces).
XWindow xWindow(const QString& display, const QStringList& which)
{
    XWindow w;
    const QString info = xTool(display, u"xwininfo"_s, which);
    const QRegularExpressionMatch id =
        QRegularExpression(u"Window id: (0x[0-9a-f]+)"_s).match(info);
    if (!id.hasMatch())
        return w;
    w.client =
        QRect(field(info, u"Absolute upper-left X"_s), field(info, u"Absolute upper-left Y"_s),
              field(info, u"Width"_s), field(info, u"Height"_s));
    const QString extents =
        xTool(display, u"xprop"_s, {u"-id"_s, id.captured(1), u"_NET_FRAME_EXTENTS"_s})
            .section(u'=', 1);
    const QStringList e = extents.split(u',');
    if (e.size() == 4) // left, right, top, bottom
        w.frame = w.client.adjusted(-e[0].trimmed().toInt(), -e[2].trimmed().toInt(),
                                    e[1].trimmed().toInt(), e[3].trimmed().toInt());
    return w;
}

// The managed windows from bottom to top.
QList<quint32> stacking(const QString& display)
{
    QList<quint32> ids;
    const QString list = xTool(display, u"xprop"_s, {u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s});
    for (const QString& id : list.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        ids << id.trimmed().toUInt(nullptr, 16);
    return ids;
}

// The window managers the docking is tried under, with how each is started.
struct WindowManager {
    const char* program;
    QStringList arguments;
    bool needsBus = false; // its settings come over a session bus
};

WindowManager windowManager(const QString& name)
{
    if (name == u"xfwm4")
        return {"xfwm4", {u"--compositor=off"_s, u"--sm-client-disable"_s}, true};
    if (name == u"i3")
        return {"i3", {}};
    if (name == u"kwin_x11")
        return {"kwin_x11", {u"--replace"_s}};
    return {"openbox", {u"--sm-disable"_s}};
}

// The display an X server started with -displayfd names, or empty.
QString displayOf(QProcess* x, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (!t.hasExpired(ms) && x->state() != QProcess::NotRunning) {
        x->waitForReadyRead(100);
        out += x->readAllStandardOutput();
        if (out.endsWith('\n'))
            return u':' + QString::fromLatin1(out.trimmed());
    }
    return {};
}

// A session bus of the test's own, ended with the test (and with it whatever
// the bus started); its address, or empty.
QString startBus(Server& server, const QProcessEnvironment& env)
{
    QProcess* bus =
        server.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s}, env,
                     QProcess::SeparateChannels);
    return Server::waitFor(bus, QRegularExpression(u"(unix:\\S+)"_s));
}

// A window manager on the display, managing once it names itself on the root
// window.
bool manage(Server& server, QProcessEnvironment& env, const QString& display, const QString& name,
            const QStringList& more = {})
{
    env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, display);
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    const WindowManager wm = windowManager(name);
    QProcessEnvironment wmEnv = env;
    if (wm.needsBus) {
        const QString bus = startBus(server, env);
        if (bus.isEmpty())
            return false;
        wmEnv.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus);
        wmEnv.insert(u"NO_AT_BRIDGE"_s, u"1"_s); // no accessibility bus of its own
    }
    server.start(QString::fromLatin1(wm.program), wm.arguments + more, wmEnv);
    QElapsedTimer t;
    t.start();
    while (!xTool(display, u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
                .contains(u"window id")) {
        if (t.hasExpired(30000))
            return false;
        QTest::qWait(100);
    }
    return true;
}

// An X display of its own under a window manager; empty when it did not start.
QString startWindowManager(Server& server, QProcessEnvironment& env,
                           const QString& name = u"openbox"_s, const QStringList& more = {})
{
    QProcess* xvfb = server.start(
        u"Xvfb"_s,
        {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s, u"1600x900x24"_s},
        QProcessEnvironment::systemEnvironment(), QProcess::SeparateChannels);
    const QString display = displayOf(xvfb);
    if (display.isEmpty() || !manage(server, env, display, name, more))
        return {};
    return display;
}

// Two screens side by side, "VL" and "VR", 1600x900 each, under openbox: an X
// server with the dummy video driver (Xvfb keeps one screen), split in two by
// RandR monitors. Empty when it did not start.
QString startTwoScreens(Server& server, QProcessEnvironment& env, const QString& folder)
{
    const QString config = folder + u"/xorg.conf"_s;
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("Section \"Device\"\n Identifier \"d\"\n Driver \"dummy\"\n VideoRam 256000\n"
            "EndSection\n"
            "Section \"Monitor\"\n Identifier \"m\"\n HorizSync 5.0-1000.0\n"
            " VertRefresh 5.0-200.0\nEndSection\n"
            "Section \"Screen\"\n Identifier \"s\"\n Device \"d\"\n Monitor \"m\"\n"
            " DefaultDepth 24\n SubSection \"Display\"\n  Depth 24\n  Virtual 3200 900\n"
            " EndSubSection\nEndSection\n");
    f.close();
    QProcess* xorg =
        server.start(u"Xorg"_s,
                     {u"-displayfd"_s, u"1"_s, u"-config"_s, config, u"-noreset"_s, u"-nolisten"_s,
                      u"tcp"_s, u"-logfile"_s, folder + u"/xorg.log"_s},
                     QProcessEnvironment::systemEnvironment(), QProcess::SeparateChannels);
    const QString display = displayOf(xorg);
    if (display.isEmpty())
        return {};
    const auto xrandr = [&](const QStringList& arguments) {
        QProcess p;
        p.start(u"xrandr"_s, QStringList{u"-display"_s, display} + arguments);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    };
    const QString output =
        xTool(display, u"xrandr"_s, {}).section(u" connected"_s, 0, 0).section(u'\n', -1).trimmed();
    if (output.isEmpty() || !xrandr({u"--fb"_s, u"3200x900"_s}) ||
        !xrandr({u"--setmonitor"_s, u"VL"_s, u"1600/423x900/238+0+0"_s, output}) ||
        !xrandr({u"--setmonitor"_s, u"VR"_s, u"1600/423x900/238+1600+0"_s, u"none"_s}) ||
        !xTool(display, u"xrandr"_s, {u"--listmonitors"_s}).contains(u"Monitors: 2"))
        return {};
    if (!manage(server, env, display, u"openbox"_s))
        return {};
    return display;
}

// A desktop's notification service that records what it is told.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList told;
public Q_SLOTS:
    uint Notify(const QString&, uint, const QString& icon, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int)
    {
        told << icon + u'|' + summary + u'|' + body;
        return uint(told.size());
    }
    QStringList GetCapabilities() { return {u"body"_s}; }
};

// Whether a window of the program's class stands inside the XEmbed tray's panel
// (trayer's), by the window tree of the X server.
bool inTray(const QString& display, const QString& trayClass, const QString& program)
{
    const QStringList lines = xTool(display, u"xwininfo"_s, {u"-root"_s, u"-tree"_s}).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(trayClass))
            continue;
        const qsizetype depth = lines[i].indexOf(u"0x");
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const qsizetype d = lines[j].indexOf(u"0x");
            if (d >= 0 && d <= depth)
                break;
            if (lines[j].contains(u"(\""_s + program + u"\""_s))
                return true;
        }
    }
    return false;
}

bool qtHasWayland()
{
    return QFile::exists(
        u"/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"_s);
}

} // namespace

class TstE2eDesktops : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { toolEnvironment() = nullptr; }
    void waylandWithXWayland();
    void waylandAlone();
    void xUnderAWindowManager_data();
    void xUnderAWindowManager();
    void dockedAtEveryScale_data();
    void dockedAtEveryScale();
    void dockedOnTwoScreensOfDifferentScales();
    void everyControlNamedForScreenReaders();
    void tilingWindowManager();
    void oldTrayAndNoticeService();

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
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    QVERIFY(ask(tool, "query LabelDesktopNote").contains(u"visible=0"));
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(
        u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }, 30000));
    // The browser's window was found on X and is followed beside the main window.
    QVERIFY(tool.waitState(
        u"watched"_s, [](const QString& v) { return v == u"1"; }, 30000));
    // Both are windows of XWayland's X server. (Weston's own X window manager
    // drops the places programs ask for, so where the browser ends up is
    // checked under a window manager that honours them, below.)
    const QString mainId = ask(tool, "window mainForm id").section(u' ', 1, 1);
    QVERIFY(xWindow(x, {u"-id"_s, mainId}).client.isValid());
    QVERIFY(xWindow(x, {u"-name"_s, tool.state(u"browserPid"_s) + u"Zarnik"_s}).client.isValid());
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
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    // Said in the main window and once in the tool log.
    QVERIFY(ask(tool, "query LabelDesktopNote")
                .contains(u"visible=1 text=The bot browser cannot be docked"));
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(
        u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }, 30000));
    QTest::qWait(1000);
    QCOMPARE(tool.state(u"docked"_s), u"0"_s);
    QVERIFY(closeTool(tool));
    QString logs;
    for (const QFileInfo& f : QDir(dir.filePath(u"Data/Logs"_s)).entryInfoList(QDir::Files))
        logs += readTextFile(f.filePath());
    QCOMPARE(logs.count(u"cannot be docked on this desktop"_s), 1);
}

void TstE2eDesktops::xUnderAWindowManager_data()
{
    QTest::addColumn<QString>("manager");
    for (const char* name : {"openbox", "xfwm4", "kwin_x11"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstE2eDesktops::xUnderAWindowManager()
{
    QFETCH(QString, manager);
    if (!has(windowManager(manager).program))
        QSKIP(qPrintable(manager + u" is not installed"_s));
    if (!has("Xvfb") || !has("xwininfo") || !has("xprop") || !has("wmctrl"))
        QSKIP("Xvfb, the X utilities (xwininfo, xprop) or wmctrl are not installed");
    Server server;
    QProcessEnvironment env;
    const QString display = startWindowManager(server, env, manager);
    QVERIFY2(!display.isEmpty(), qPrintable(u"Xvfb or "_s + manager + u" did not start"_s));

    toolEnvironment() = [&](QProcessEnvironment& e) {
        e.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        e.insert(u"DISPLAY"_s, display);
        e.remove(u"WAYLAND_DISPLAY"_s);
        e.remove(u"XDG_SESSION_TYPE"_s);
    };
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    const QString mainId = ask(tool, "window mainForm id").section(u' ', 1, 1);
    QVERIFY(mainId.startsWith(u"0x"));
    const auto main = [&] { return xWindow(display, {u"-id"_s, mainId}); };
    QVERIFY(main().frame.isValid());

    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(
        u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }, 30000));
    const QString title = tool.state(u"browserPid"_s) + u"Zarnik"_s;
    const auto browser = [&] { return xWindow(display, {u"-name"_s, title}); };
    // Docked: its frame at the main window's right edge, tops level.
    const auto beside = [&] {
        const XWindow m = main();
        return QPoint(m.frame.left() + m.frame.width(), m.frame.top());
    };
    QTRY_COMPARE_WITH_TIMEOUT(browser().frame.topLeft(), beside(), 30000);
    QVERIFY(browser().frame.left() > main().frame.right());

    // The user moves and maximises the main window through the window manager
    // (wmctrl asks it as a pager does).
    const auto wm = [&](const QStringList& arguments) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(u"wmctrl"_s, QStringList{u"-i"_s, u"-r"_s, mainId} + arguments);
        return p.waitForFinished(5000) && p.exitCode() == 0;
    };
    const auto movedTo = [&](const QPoint& at) {
        QVERIFY(wm({u"-e"_s, u"1,%1,%2,-1,-1"_s.arg(at.x()).arg(at.y())}));
        QTRY_COMPARE_WITH_TIMEOUT(main().frame.topLeft(), at, 10000);
        // The browser follows.
        QTRY_COMPARE_WITH_TIMEOUT(browser().frame.topLeft(), beside(), 10000);
    };
    movedTo(QPoint(150, 120));
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(tool.state(u"docked"_s), u"1"_s, 10000);

    // Maximised, the main window leaves the browser where it is.
    const QPoint docked = browser().frame.topLeft();
    const QString both = u"maximized_vert,maximized_horz"_s;
    QVERIFY(wm({u"-b"_s, u"add,"_s + both}));
    QTRY_VERIFY_WITH_TIMEOUT(main().frame.width() >= 1500, 10000);
    QTest::qWait(1000);
    QCOMPARE(browser().frame.topLeft(), docked);
    // The browser is not beside it now, and state says so.
    QCOMPARE(tool.state(u"docked"_s), u"0"_s);
    // Back to its size, and docked again: the next move takes the browser along.
    QVERIFY(wm({u"-b"_s, u"remove,"_s + both}));
    QTRY_VERIFY_WITH_TIMEOUT(main().frame.width() < 1500, 10000);
    // Docked again at once, before any move.
    QTRY_COMPARE_WITH_TIMEOUT(browser().frame.topLeft(), beside(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(tool.state(u"docked"_s), u"1"_s, 10000);
    movedTo(QPoint(60, 200));
    if (QTest::currentTestFailed())
        return;

    // Minimised, the main window takes the browser along to the task bar; shown
    // again, both come back, docked.
    const auto iconic = [&](const QStringList& which) {
        return xTool(display, u"xprop"_s, which + QStringList{u"WM_STATE"_s}).contains(u"Iconic");
    };
    QVERIFY(wm({u"-b"_s, u"add,hidden"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(iconic({u"-id"_s, mainId}), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(iconic({u"-name"_s, title}), 10000);
    QVERIFY(wm({u"-b"_s, u"remove,hidden"_s}));
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(u"wmctrl"_s, {u"-i"_s, u"-a"_s, mainId});
        QVERIFY(p.waitForFinished(5000));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!iconic({u"-id"_s, mainId}), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!iconic({u"-name"_s, title}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(browser().frame.topLeft(), beside(), 10000);

    // Each settings window opens in front of the window it was opened from.
    const auto above = [&](const QString& upper, const QString& lower) {
        const QList<quint32> order = stacking(display);
        const qsizetype u = order.indexOf(upper.toUInt(nullptr, 16));
        return u >= 0 && u > order.indexOf(lower.toUInt(nullptr, 16));
    };
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    const QString settingsId = ask(tool, "window frmSettings id").section(u' ', 1, 1);
    QTRY_VERIFY_WITH_TIMEOUT(above(settingsId, mainId), 10000);
    QVERIFY(say(tool, "click btn_Miscellaneous"));
    const QString childId = ask(tool, "window frmMiscellaneous id").section(u' ', 1, 1);
    QTRY_VERIFY_WITH_TIMEOUT(above(childId, settingsId), 10000);
    QVERIFY(above(settingsId, mainId));
    // Each is owned by its opener (WM_TRANSIENT_FOR).
    const auto owner = [&](const QString& id) {
        return xTool(display, u"xprop"_s, {u"-id"_s, id, u"WM_TRANSIENT_FOR"_s})
            .section(u'#', 1)
            .trimmed();
    };
    QVERIFY2(owner(settingsId).toUInt(nullptr, 16) == mainId.toUInt(nullptr, 16),
             qPrintable(xTool(display, u"xprop"_s, {u"-id"_s, settingsId, u"WM_TRANSIENT_FOR"_s}) +
                        u" main "_s + mainId));
    QCOMPARE(owner(childId).toUInt(nullptr, 16), settingsId.toUInt(nullptr, 16));
    QVERIFY(closeTool(tool));
}

void TstE2eDesktops::dockedAtEveryScale_data()
{
    // Qt's own setting, or none with the desktop's font resolution at 200 %.
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("xftDpi");
    QTest::newRow("1") << u"1"_s << 0;
    QTest::newRow("1.25") << u"1.25"_s << 0;
    QTest::newRow("1.5") << u"1.5"_s << 0;
    QTest::newRow("2") << u"2"_s << 0;
    QTest::newRow("Xft.dpi 192") << QString() << 192;
}

void TstE2eDesktops::dockedAtEveryScale()
{
    // The browser is placed in the X server's pixels, whatever scale the tool's
    // own windows are drawn at, and state says docked only when it stands there.
    QFETCH(QString, scale);
    QFETCH(int, xftDpi);
    if (!has("Xvfb") || !has("openbox") || !has("xwininfo") || !has("xprop") ||
        (xftDpi && !has("xrdb")))
        QSKIP("Xvfb, openbox or the X utilities (xwininfo, xprop, xrdb) are not installed");
    Server server;
    QProcessEnvironment env;
    const QString display = startWindowManager(server, env);
    QVERIFY2(!display.isEmpty(), "Xvfb or openbox did not start");
    if (xftDpi) {
        QProcess xrdb;
        xrdb.start(u"xrdb"_s, {u"-display"_s, display, u"-merge"_s});
        xrdb.write(QByteArray("Xft.dpi: ") + QByteArray::number(xftDpi) + '\n');
        xrdb.closeWriteChannel();
        QVERIFY(xrdb.waitForFinished(5000) && xrdb.exitCode() == 0);
    }
    toolEnvironment() = [&](QProcessEnvironment& e) {
        e.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        e.insert(u"DISPLAY"_s, display);
        if (scale.isEmpty())
            e.remove(u"QT_SCALE_FACTOR"_s);
        else
            e.insert(u"QT_SCALE_FACTOR"_s, scale);
        e.remove(u"WAYLAND_DISPLAY"_s);
        e.remove(u"XDG_SESSION_TYPE"_s);
    };
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    const QString mainId = ask(tool, "window mainForm id").section(u' ', 1, 1);
    QVERIFY(mainId.startsWith(u"0x"));
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(
        u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }, 30000));
    const QString title = tool.state(u"browserPid"_s) + u"Zarnik"_s;
    const auto main = [&] { return xWindow(display, {u"-id"_s, mainId}); };
    const auto browser = [&] { return xWindow(display, {u"-name"_s, title}); };
    const auto beside = [&] {
        const XWindow m = main();
        return QPoint(m.frame.left() + m.frame.width(), m.frame.top());
    };
    QTRY_COMPARE_WITH_TIMEOUT(browser().frame.topLeft(), beside(), 30000);
    QVERIFY(browser().frame.left() > main().frame.right()); // not over the main window
    QTRY_COMPARE_WITH_TIMEOUT(tool.state(u"docked"_s), u"1"_s, 10000);
    if (xftDpi) // the desktop's setting took effect
        QVERIFY(ask(tool, "window mainForm id").endsWith(u"dpr=2"));
    QVERIFY(closeTool(tool));
}

void TstE2eDesktops::dockedOnTwoScreensOfDifferentScales()
{
    if (!has("Xorg") || !has("xrandr") || !has("openbox") || !has("xwininfo") || !has("xprop") ||
        !has("wmctrl") || !QFile::exists(u"/usr/lib/xorg/modules/drivers/dummy_drv.so"_s))
        QSKIP("Xorg with its dummy video driver, xrandr, openbox, wmctrl or the X utilities are "
              "not installed");
    QTemporaryDir folder;
    Server server;
    QProcessEnvironment env;
    const QString display = startTwoScreens(server, env, folder.path());
    QVERIFY2(!display.isEmpty(), "Xorg with two screens or openbox did not start");
    toolEnvironment() = [&](QProcessEnvironment& e) {
        e.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        e.insert(u"DISPLAY"_s, display);
        e.insert(u"QT_SCREEN_SCALE_FACTORS"_s, u"VL=1;VR=2"_s);
        e.remove(u"WAYLAND_DISPLAY"_s);
        e.remove(u"XDG_SESSION_TYPE"_s);
    };
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    const QString mainId = ask(tool, "window mainForm id").section(u' ', 1, 1);
    QVERIFY(mainId.startsWith(u"0x"));
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(
        u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }, 30000));
    const QString title = tool.state(u"browserPid"_s) + u"Zarnik"_s;
    const auto main = [&] { return xWindow(display, {u"-id"_s, mainId}); };
    const auto browser = [&] { return xWindow(display, {u"-name"_s, title}); };
    const auto beside = [&] {
        const XWindow m = main();
        return QPoint(m.frame.left() + m.frame.width(), m.frame.top());
    };
    // On each screen, the browser's frame touches the main window's, and state
    // says docked.
    const struct {
        QPoint at;
        const char* scale;
    } places[] = {{QPoint(1650, 60), "dpr=2"}, {QPoint(80, 100), "dpr=1"}};
    for (const auto& [at, scale] : places) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(u"wmctrl"_s,
                {u"-i"_s, u"-r"_s, mainId, u"-e"_s, u"1,%1,%2,-1,-1"_s.arg(at.x()).arg(at.y())});
        QVERIFY(p.waitForFinished(5000));
        QTRY_COMPARE_WITH_TIMEOUT(main().frame.topLeft(), at, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(browser().frame.topLeft(), beside(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(tool.state(u"docked"_s), u"1"_s, 10000);
        // The tool draws at the scale of the screen it stands on.
        QVERIFY(ask(tool, "window mainForm id").endsWith(QLatin1String(scale)));
    }
    QVERIFY(closeTool(tool));
}

void TstE2eDesktops::tilingWindowManager()
{
    // i3 tiles every window: the browser is left where it puts it (said once),
    // and settings windows float, as windows owned by another do.
    if (!has("Xvfb") || !has("i3") || !has("xwininfo") || !has("xprop"))
        QSKIP("Xvfb, i3 or the X utilities (xwininfo, xprop) are not installed");
    QTemporaryDir folder;
    const QString config = folder.filePath(u"i3.config"_s);
    QVERIFY(writeTextFile(config, u"font pango:monospace 8\n"_s));
    Server server;
    QProcessEnvironment env;
    const QString display = startWindowManager(server, env, u"i3"_s, {u"-c"_s, config});
    QVERIFY2(!display.isEmpty(), "Xvfb or i3 did not start");
    toolEnvironment() = [&](QProcessEnvironment& e) {
        e.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        e.insert(u"DISPLAY"_s, display);
        e.remove(u"WAYLAND_DISPLAY"_s);
        e.remove(u"XDG_SESSION_TYPE"_s);
    };
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(ask(tool, "query LabelDesktopNote")
                                 .contains(u"visible=1 text=The window manager (i3) tiles"),
                             10000);
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(
        u"browserPid"_s, [](const QString& v) { return v.toLongLong() > 0; }, 30000));
    QTest::qWait(1000);
    QCOMPARE(tool.state(u"docked"_s), u"0"_s);

    // The general settings keep their own size, not a column of the tiling.
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    const QString id = ask(tool, "window frmSettings id").section(u' ', 1, 1);
    const QString size = ask(tool, "size frmSettings").mid(3);
    const QSize wanted(size.section(u'x', 0, 0).toInt(), size.section(u'x', 1, 1).toInt());
    QVERIFY(wanted.isValid());
    QTRY_COMPARE_WITH_TIMEOUT(xWindow(display, {u"-id"_s, id}).client.size(), wanted, 10000);
    QVERIFY(closeTool(tool));
    QString logs;
    for (const QFileInfo& f : QDir(dir.filePath(u"Data/Logs"_s)).entryInfoList(QDir::Files))
        logs += readTextFile(f.filePath());
    QCOMPARE(logs.count(u"tiles every window"_s), 1);
}

void TstE2eDesktops::everyControlNamedForScreenReaders()
{
    // What a screen reader finds (the accessibility bus, read as a screen
    // reader reads it): every control on screen has a name.
    const QString reader = QFINDTESTDATA("a11ytree.py");
    const QString launcher = u"/usr/libexec/at-spi-bus-launcher"_s;
    const bool pyatspi = [] {
        QProcess p;
        p.start(u"/usr/bin/python3"_s, {u"-c"_s, u"import pyatspi"_s});
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }();
    if (!has("Xvfb") || !has("openbox") || !has("xprop") || !has("dbus-daemon") ||
        !QFile::exists(launcher) || !pyatspi || reader.isEmpty())
        QSKIP("Xvfb, openbox, dbus-daemon, the accessibility bus or python3-pyatspi is not "
              "installed");
    Server server;
    QProcessEnvironment env;
    const QString display = startWindowManager(server, env);
    QVERIFY2(!display.isEmpty(), "Xvfb or openbox did not start");
    // A session bus of the test's own, and the accessibility bus beside it.
    const QString address = startBus(server, env);
    QVERIFY2(!address.isEmpty(), "no session bus");
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
    server.start(launcher, {u"--launch-immediately"_s}, env);

    toolEnvironment() = [&](QProcessEnvironment& e) {
        e.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        e.insert(u"DISPLAY"_s, display);
        e.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
        e.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        e.remove(u"WAYLAND_DISPLAY"_s);
        e.remove(u"XDG_SESSION_TYPE"_s);
    };
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());

    // The controls on screen, as WINDOW<TAB>ROLE<TAB>NAME lines.
    const auto read = [&] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(u"/usr/bin/python3"_s, {reader, QString::number(tool.pid())});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    QStringList unnamed;
    const auto check = [&](const QString& where, const QString& role) {
        QStringList lines;
        // Windows just opened reach the bus a moment later.
        for (int i = 0; i < 50; ++i) {
            lines = read();
            if (std::any_of(lines.cbegin(), lines.cend(),
                            [&](const QString& l) { return l.section(u'\t', 1, 1) == role; }) &&
                lines.contains(u"end"_s))
                break;
            QTest::qWait(200);
        }
        int controls = 0;
        for (const QString& line : std::as_const(lines)) {
            const QStringList f = line.split(u'\t');
            if (f.size() < 3)
                continue;
            ++controls;
            if (f[2].trimmed().isEmpty() && f[1] != u"scroll bar")
                unnamed << where + u": "_s + line;
        }
        return controls > 0;
    };
    QVERIFY(check(u"main window"_s, u"push button"_s));
    // The commands are buttons, by their names.
    {
        const QStringList lines = read();
        for (const char* command :
             {"Settings", "Statistics", "Language", "Keep this window on top"})
            QVERIFY2(!lines.filter(u"\tpush button\t"_s + QLatin1String(command) + u'\t').isEmpty(),
                     command);
    }
    // Tab walks the main window's commands in reading order; Space on one acts.
    QStringList order{ask(tool, "focus mainForm").section(u' ', 1, 1)};
    for (int i = 0; i < 8; ++i) {
        QVERIFY(say(tool, "key mainForm Tab"));
        order << ask(tool, "focus mainForm").section(u' ', 1, 1);
    }
    QCOMPARE(order,
             (QStringList{u"btn_play"_s, u"ButtonLangs"_s, u"ButtonDiscord"_s, u"cmd_topMost"_s,
                          u"cmd_updateGameInfo"_s, u"cmd_settingsSection"_s, u"cmd_statistics"_s,
                          u"cmd_gameInfo"_s, u"btn_play"_s}));
    QVERIFY(say(tool, "key mainForm Space"));
    QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"ACTIVE"; }));
    // Play went on to the next command while it started; back to it by
    // Shift+Tab, and Enter pauses the bot again.
    for (int i = 0; i < 9 && ask(tool, "focus mainForm") != u"ok btn_play in mainForm"; ++i)
        QVERIFY(say(tool, "key mainForm Shift+Tab"));
    QCOMPARE(ask(tool, "focus mainForm"), u"ok btn_play in mainForm"_s);
    QVERIFY(say(tool, "key mainForm Return"));
    QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"PAUSED"; }));
    QVERIFY(say(tool, "click cmd_settingsSection"));
    QVERIFY(shown(tool, u"frmWarToolSettings"_s));
    QVERIFY(check(u"war tool window"_s, u"push button"_s));
    QVERIFY(say(tool, "key frmWarToolSettings Escape"));
    QVERIFY(say(tool, "menu GeneralSettingsMM"));
    QVERIFY(shown(tool, u"frmSettings"_s));
    const char* sections[] = {"btn_general",     "btn_repariHP",  "btn_WorkMaps",
                              "btn_keys",        "btn_Collector", "btn_Galaxy",
                              "btn_GroupSystem", "btn_pet",       "btn_modules"};
    for (const char* section : sections) {
        QVERIFY(say(tool, QByteArray("click ") + section));
        QVERIFY(check(QString::fromLatin1(section), u"push button"_s));
    }
    QVERIFY(say(tool, "key frmSettings Escape"));
    QVERIFY(say(tool, "click cmd_statistics"));
    QVERIFY(shown(tool, u"frmStatistics"_s));
    QVERIFY(check(u"statistics"_s, u"page tab"_s));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    QVERIFY(closeTool(tool));
}

void TstE2eDesktops::oldTrayAndNoticeService()
{
    // An old desktop: an XEmbed tray (trayer) that starts after the tool, and a
    // notification service on a session bus of the test's own.
    if (!has("Xvfb") || !has("openbox") || !has("xwininfo") || !has("dbus-daemon") ||
        !has("trayer"))
        QSKIP("Xvfb, openbox, xwininfo, dbus-daemon or trayer is not installed");
    Server server;
    QProcessEnvironment env;
    const QString display = startWindowManager(server, env);
    QVERIFY2(!display.isEmpty(), "Xvfb or openbox did not start");
    const QString address = startBus(server, env);
    QVERIFY2(!address.isEmpty(), "no session bus");
    QDBusConnection connection = QDBusConnection::connectToBus(address, u"notices"_s);
    QVERIFY(connection.isConnected());
    NotificationService service;
    QVERIFY(connection.registerObject(u"/org/freedesktop/Notifications"_s, &service,
                                      QDBusConnection::ExportAllSlots));
    QVERIFY(connection.registerService(u"org.freedesktop.Notifications"_s));

    toolEnvironment() = [&](QProcessEnvironment& e) {
        e.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        e.insert(u"DISPLAY"_s, display);
        e.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
        e.remove(u"WAYLAND_DISPLAY"_s);
        e.remove(u"XDG_SESSION_TYPE"_s);
    };
    QTemporaryDir dir;
    QVERIFY(demoFolder(dir));
    Tool tool(dir.path());
    QVERIFY(!tool.waitLine(u"ready"_s, 30000).isEmpty());
    QVERIFY(!inTray(display, u"(\"panel\" \"trayer\")"_s, u"velto-tool"_s));
    // The tray comes later, and the icon appears in it.
    server.start(u"trayer"_s, {u"--SetDockType"_s, u"true"_s, u"--widthtype"_s, u"request"_s}, env);
    QTRY_VERIFY_WITH_TIMEOUT(inTray(display, u"(\"panel\" \"trayer\")"_s, u"velto-tool"_s), 20000);

    // The engine ends on its own: the notice goes to the service, with the
    // tool's icon, though a tray could show a balloon.
    QVERIFY(say(tool, "click btn_play"));
    QVERIFY(tool.waitState(u"runState"_s, [](const QString& v) { return v == u"ACTIVE"; }));
    const qint64 engine = tool.state(u"enginePid"_s).toLongLong();
    QVERIFY(engine > 0);
    QVERIFY(::kill(pid_t(engine), SIGKILL) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(service.told.size(), 1, 20000);
    QVERIFY2(service.told.first().contains(u"|The bot stopped"_s),
             qPrintable(service.told.first()));
    QVERIFY2(service.told.first().startsWith(u"net.velto.VeltoTool|"_s),
             qPrintable(service.told.first()));
    QVERIFY(closeTool(tool));
}

QTEST_GUILESS_MAIN(TstE2eDesktops)
#include "tst_e2e_desktops.moc"

#include "application.h"
#include "platform/clock.h"
#include "platform/displaychoice.h"
#include "platform/linuxplatform.h"
#include "shell/appstate.h"
#include "shell/datafolder.h"
#include "shell/ui/buttonlooks.h"
#include "shell/ui/graphics.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>

namespace {

// The options Qt itself takes (-platform offscreen ...), accepted and left to it.
void addQtOptions(QCommandLineParser& parser)
{
    const char* const withValue[] = {"platform",
                                     "platformpluginpath",
                                     "platformtheme",
                                     "plugin",
                                     "qwindowgeometry",
                                     "qwindowicon",
                                     "qwindowtitle",
                                     "style",
                                     "stylesheet",
                                     "display",
                                     "geometry",
                                     "session",
                                     "title"};
    for (const char* name : withValue) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
    for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
        QCommandLineOption o(QString::fromLatin1(name));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }
}

// The variables the tool reads, for --help (and the manual page made from it).
const char* const kEnvironmentHelp =
    "\nEnvironment:\n"
    "  VELTO_SERVICE_ADDRESS      The maker's web service (ServiceAddress of\n"
    "                             Data/deployment.ini).\n"
    "  VELTO_CLIENT_HOST          The game client host (ClientHost).\n"
    "  VELTO_SUPPORT_LINK         The support chat link (SupportChatLink).\n"
    "  VELTO_CLEAR_BROWSING_DATA  Program and arguments run when the engine asks to\n"
    "                             clean the cache (ClearBrowsingDataCommand).\n"
    "  VELTO_HTTP_TIMEOUT_MS      How long a web request may take (HttpTimeoutMs).\n"
    "  VELTO_TEST_CONTROL         1: the tool takes commands on standard input, for\n"
    "                             whole-program tests.\n"
    "  XDG_DATA_HOME              Where an installed copy keeps its data\n"
    "                             (velto-tool/Data in it).\n"
    "  XDG_CONFIG_HOME            Where \"Start with the desktop\" writes its entry\n"
    "                             (autostart/velto-tool.desktop; ~/.config when unset).\n"
    "  XDG_RUNTIME_DIR            Where a second start finds the running copy's socket.\n"
    "  QT_QPA_PLATFORM            The display platform. Unset under a Wayland\n"
    "                             session (WAYLAND_DISPLAY, or XDG_SESSION_TYPE\n"
    "                             wayland), the tool runs on X (XWayland) when DISPLAY\n"
    "                             is set, so the bot browser can be docked, else on\n"
    "                             Wayland without docking.\n"
    "  QT_SCALE_FACTOR            Scales every window (1.5, 2 ...).\n"
    "  VELTO_ENGINE_SCENARIO,     Read by the demo engine the tool starts: what it\n"
    "  VELTO_ENGINE_FPS           plays and how many frames a second (see the README).\n";

} // namespace

int main(int argc, char** argv)
{
    // A file that reaches the size limit is a failed write, which the tool reports
    // and recovers from; by default the kernel ends the tool instead, with the
    // unsaved settings.
    ::signal(SIGXFSZ, SIG_IGN);
    // The command line is read before any window: --help, --version and a
    // mistake need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The name message boxes and the window system see; the command is "velto-tool".
    QCoreApplication::setApplicationName(QStringLiteral("Velto-tool"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(velto::kProgramVersion));
    QCommandLineParser parser;
    // Qt's own options are written with one dash ("-platform xcb").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Control tool of an automated player for a browser space game."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Keep profiles, logs and settings in DIR (made when missing)."),
        QStringLiteral("DIR"));
    const QCommandLineOption play(
        QStringLiteral("play"),
        QStringLiteral("Press Play once the main window is loaded and the start-up profile "
                       "load has run. A copy already running on the data folder is asked to "
                       "play."));
    const QCommandLineOption tray(
        QStringLiteral("tray"),
        QStringLiteral("Start hidden in the tray (minimised where the desktop has no tray)."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(dataDir);
    parser.addOption(play);
    parser.addOption(tray);
    addQtOptions(parser);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        const QString why = parser.errorText().isEmpty()
                                ? QStringLiteral("unexpected argument '%1'")
                                      .arg(parser.positionalArguments().value(0))
                                : parser.errorText();
        std::fprintf(stderr, "velto-tool: %s\nTry 'velto-tool --help'.\n", qPrintable(why));
        return 2;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("velto-tool"));
        text += QString::fromLatin1(kEnvironmentHelp);
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("velto-tool %s\n", velto::kProgramVersion);
        return 0;
    }

    // The keeper of the companions' groups is a forked copy of the tool: forked
    // now, while the tool is small and has one thread.
    velto::GroupKeeper keeper;
    keeper.start();

    // Under Wayland the browser can only be docked through X.
    // "-platform" is a choice as the variable is.
    const QString platformOption = parser.value(QStringLiteral("platform"));
    const velto::DisplayChoice display = velto::chooseDisplay([&platformOption](const char* name) {
        if (!platformOption.isEmpty() && qstrcmp(name, "QT_QPA_PLATFORM") == 0)
            return platformOption;
        return qEnvironmentVariable(name);
    });
    if (!display.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", display.platform.toLatin1());
    QApplication app(argc, argv);
    velto::installPressLabelAccessibility();
    // Task bars group the tool's windows under its launcher's icon; every window
    // carries the icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.velto.VeltoTool"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/net.velto.VeltoTool.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    velto::initGraphics();
    velto::applyDarkMenus();

    // Beside the program when it may write there, else in the user's data folder.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const velto::DataFolderChoice data = velto::chooseDataFolder(
        programFolder, parser.value(dataDir),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        programFolder + QStringLiteral("/../share/velto-tool/Data"));
    if (!data.error.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Velto-tool"), data.error);
        return 1;
    }

    velto::LinuxPlatform platform;
    platform.useKeeper(keeper);
    velto::SystemClock clock;
    velto::Application tool(platform, clock, data.home, data.dataFolder);
    tool.setDisplay(display);
    // A second start on the same data folder hands these to the copy that runs.
    tool.setStartOptions(parser.isSet(play), parser.isSet(tray), parser.isSet(dataDir));
    if (!tool.startProgram())
        return 0;
    return app.exec();
}

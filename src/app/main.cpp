#include "application.h"
#include "platform/clock.h"
#include "platform/linuxplatform.h"
#include "shell/ui/graphics.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velto-tool"));
    QApplication::setQuitOnLastWindowClosed(false);
    velto::initGraphics();

    velto::LinuxPlatform platform;
    velto::SystemClock clock;
    velto::Application tool(platform, clock, QCoreApplication::applicationDirPath());
    if (!tool.startProgram())
        return 0;
    return app.exec();
}

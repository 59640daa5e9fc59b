// Stand-in for the companion proxy: asked with "--command --opera", it saves one
// player into the group folder and announces it.
#include "text/files.h"
#include "text/text.h"

#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args != QStringList{QStringLiteral("--command"), QStringLiteral("--opera")})
        return 2;
    const QString group = app.applicationDirPath() + QStringLiteral("/Group");
    QDir().mkpath(group);
    const QString name = QStringLiteral("Pilot") + velto::randomDigits(4);
    if (!velto::writeTextFile(group + u'/' + name + QStringLiteral(".dat"),
                              QStringLiteral("<NAME>") + name + QStringLiteral("</NAME>")))
        return 1;
    return velto::writeTextFile(group + QStringLiteral("/update_list.dat"), name) ? 0 : 1;
}

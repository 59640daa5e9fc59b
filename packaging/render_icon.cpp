// Renders the tool's icon from its SVG into the PNG sizes of the hicolor theme,
// for the desktops and trays that take no scalable icon.
//
//   render_icon ICON.svg OUTPUT-FOLDER SIZE...
//   writes OUTPUT-FOLDER/<n>x<n>/apps/<name of the svg>.png for each size n
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: render_icon ICON.svg OUTPUT-FOLDER SIZE...\n");
        return 2;
    }
    const QString svg = args.at(1);
    const QString name = QFileInfo(svg).completeBaseName() + QStringLiteral(".png");
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int n = args.at(i).toInt(&ok);
        if (!ok || n <= 0 || n > 1024) {
            std::fprintf(stderr, "render_icon: not a size: %s\n", qPrintable(args.at(i)));
            return 2;
        }
        QImageReader reader(svg);
        reader.setScaledSize(QSize(n, n));
        const QImage image = reader.read();
        const QString folder = args.at(2) + QStringLiteral("/%1x%1/apps").arg(n);
        if (image.isNull() || !QDir().mkpath(folder) || !image.save(folder + u'/' + name, "PNG")) {
            std::fprintf(stderr, "render_icon: cannot write %dx%d: %s\n", n, n,
                         qPrintable(reader.errorString()));
            return 1;
        }
    }
    return 0;
}

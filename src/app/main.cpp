#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velto-tool"));
    window.resize(714, 419);
    window.show();
    return app.exec();
}

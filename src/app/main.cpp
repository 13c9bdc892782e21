#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantplex"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantplex"));
    window.resize(1200, 700);
    window.showMaximized();
    return app.exec();
}

#include <QApplication>
#include <QMainWindow>

#include "controls/ToolkitHooks.h"
#include "project/VantFactory.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantplex"));
    InstallToolkitHooks();
    InstallProjectServices();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantplex"));
    window.resize(1200, 700);
    window.showMaximized();
    return app.exec();
}

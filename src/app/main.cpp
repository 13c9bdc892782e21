#include <QApplication>
#include <QMainWindow>

#include "controls/ToolkitHooks.h"
#include "player/InteractionPlayer.h"
#include "project/VantFactory.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantplex"));
    InstallToolkitHooks();
    InstallProjectServices();
    InstallInteractionPlayer();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantplex"));
    window.resize(1200, 700);
    window.showMaximized();
    return app.exec();
}

#include <QApplication>

#include "app/Applications.h"
#include "controls/ToolkitHooks.h"
#include "player/InteractionPlayer.h"
#include "project/VantFactory.h"
#include "render/ExportBitmapUtil.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantplex"));
    InstallToolkitHooks();
    InstallProjectServices();
    InstallInteractionPlayer();
    InstallSnapshotRoutines();
    return ApplicationStart();
}

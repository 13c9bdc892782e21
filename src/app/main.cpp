#include <QtGlobal>

#include "app/Applications.h"
#include "app/VantApplication.h"
#include "assets/importimage/FormImportImage.h"
#include "controls/ToolkitHooks.h"
#include "player/InteractionPlayer.h"
#include "project/VantFactory.h"
#include "render/ExportBitmapUtil.h"
#include "services/account/AccessController.h"
#include "services/feedback/ErrorFeedback.h"

int main(int argc, char** argv)
{
    // Reading a project converts every archive entry's time to local time, and the C
    // library reads the time-zone file again on each conversion while TZ is unset. Naming
    // the default zone file (the same zone) lets it read the file once. Set here, before any
    // thread exists: changing the environment while another thread reads it is unsafe.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Its notify is the guard around every event: no exception of ours ends the program.
    TVantApplication app(argc, argv);
    TVantApplication::InstallTerminateHandler();
    QApplication::setApplicationName(QStringLiteral("Vantplex"));
    InstallToolkitHooks();
    InstallProjectServices();
    InstallInteractionPlayer();
    InstallSnapshotRoutines();
    InstallAccountControllers();
    InstallImportImageDialog();
    const int code = ApplicationStart();
    FreeAccountControllers();
    FreeErrorFeedBackManager();
    return code;
}

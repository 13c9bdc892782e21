#include "app/Applications.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "app/FormMain.h"
#include "foundation/instances/ProjectPaths.h"
#include "foundation/core/SysUtils.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/instances/ProcessTools.h"
#include "project/ProjectManagerFactory.h"

bool IsPreviewRunMode()
{
    return false;
}

namespace {

void InitRegisterClass()
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
}

} // namespace

bool CheckAndOpenExternalProject(const QString& APath)
{
    if (APath.isEmpty() || !QFileInfo(APath).isFile())
        return false;
    TMultiInstanceManager* instances = GetMultiInstanceManager();
    IProjectService* projects = instances ? instances->ProjectService() : nullptr;
    if (!projects)
        return false;
    instances->CheckService();
    const QString path = CanonicalProjectPath(APath);
    if (!projects->IsProjectOpened(path))
        return false;
    projects->OpenProjectByExternalInstance(path);
    return true;
}

int WinApplicationStart(const QString& APath)
{
    auto owned = std::make_unique<TFrm_Main>();
    TFrm_Main* form = owned.get();
    if (form->InitFailed())
        return 1;
    SetApplicationMainForm(form);
    form->SetCommandLinePath(APath);
    // A path handed over by another instance opens here, without a message for a file
    // that is gone.
    if (TMultiInstanceManager* instances = GetMultiInstanceManager())
        if (TInstanceMessageServer* server = instances->MessageServer())
            server->OnOpenPath = [form](const QString& AOpenPath) { form->OpenProjectFromFile(AOpenPath, false); };
    form->showMaximized();
    const int code = QApplication::exec();
    if (TMultiInstanceManager* instances = GetMultiInstanceManager())
        if (TInstanceMessageServer* server = instances->MessageServer())
            server->OnOpenPath = nullptr;
    SetApplicationMainForm(nullptr);
    owned.reset();
    return code;
}

int ApplicationStart()
{
    InitRegisterClass();
    const QStringList arguments = QCoreApplication::arguments();
    const QString path = arguments.size() > 1 ? arguments.at(1) : QString();
    if (!IsPreviewRunMode() && CheckAndOpenExternalProject(path))
        return 0;
    return WinApplicationStart(path);
}

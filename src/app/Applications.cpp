/*
 * Takes the process from its arguments to its exit code. ApplicationStart settles the run mode
 * before anything else that depends on it, because the command line, the hand-over to another
 * instance and the message handler all apply to the editor only. GetAppRunMode is the one writer
 * of the mode flag and the restore parameters; the other functions just read them. Both modes end
 * in WinApplicationStart, which owns the main window for the length of the event loop.
 */
#include "app/Applications.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <cstdio>
#include <memory>

#include "app/window/FormMain.h"
#include "foundation/instances/ProjectPaths.h"
#include "foundation/core/SysUtils.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/instances/ProcessTools.h"
#include "foundation/core/VantException.h"
#include "foundation/core/VantGlobals.h"
#include "foundation/platform/AppUtils.h"
#include "project/ProjectManagerFactory.h"
#include "render/export/ExportApp.h"

namespace {

// Set as the last step of GetAppRunMode, so it stays false when that function returns early or
// throws.
bool g_isPreviewRunMode = false;

// A local static is built at first use, so it does not depend on the order in which globals are
// initialised. Callers outside get it as const through AppRestoreParams.
TAppRestoreParams& RestoreParams()
{
    static TAppRestoreParams params;
    return params;
}

} // namespace

bool IsPreviewRunMode()
{
    return g_isPreviewRunMode;
}

const TAppRestoreParams& AppRestoreParams()
{
    return RestoreParams();
}

void GetAppRunMode()
{
    TVantExportAppResource resource;
    IExportAppResource* reader = resource.Default();
    if (!reader->GetIsPreview())
        return;
    // Filled in a local first: the shared parameters, the folders and the mode change only once
    // the unpacked project file is found on disk.
    TAppRestoreParams params;
    reader->ResotreSource(params);
    if (params.ProjectPath.isEmpty() || !QFileInfo(params.ProjectPath).isFile())
        return;
    RestoreParams() = params;
    SetTempPath(params.PreviewDir);
    SetIconLibPath(params.IconLibPath);
    IsPreviewAppMode = true;
    if (TMultiInstanceManager* instances = GetMultiInstanceManager())
        instances->SetEnable(false);
    g_isPreviewRunMode = true;
}

void AddPackagedFonts()
{
    // Files come sorted by name, so fonts are added in the same order at each start; subfolders
    // are not searched.
    const QDir fonts(GetAppPath() + QStringLiteral("/../fonts"));
    if (!fonts.exists())
        return;
    for (const QFileInfo& file : fonts.entryInfoList(QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(file.filePath());
}

namespace {

void InitRegisterClass()
{
    TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
}

} // namespace

// False tells the caller to open the path itself: that covers an empty path, a missing file, no
// instance service and a project nobody has open.
bool CheckAndOpenExternalProject(const QString& APath)
{
    if (APath.isEmpty() || !QFileInfo(APath).isFile())
        return false;
    TMultiInstanceManager* instances = GetMultiInstanceManager();
    IProjectService* projects = instances ? instances->ProjectService() : nullptr;
    if (!projects)
        return false;
    instances->CheckService();
    // The canonical form is used for both the question and the request, so that they name the
    // project in the same way.
    const QString path = CanonicalProjectPath(APath);
    if (!projects->IsProjectOpened(path))
        return false;
    projects->OpenProjectByExternalInstance(path);
    return true;
}

int WinApplicationStart(const QString& APath)
{
    // The unique pointer also frees the window on the early return after a failed initialisation.
    auto owned = std::make_unique<TFrm_Main>();
    TFrm_Main* form = owned.get();
    if (form->InitFailed())
        return 1;
    SetApplicationMainForm(form);
    form->SetCommandLinePath(APath);
    // A path handed over by another instance opens here, without a message for a file
    // that is gone; a demo player takes none.
    if (TMultiInstanceManager* instances = IsPreviewRunMode() ? nullptr : GetMultiInstanceManager())
        if (TInstanceMessageServer* server = instances->MessageServer())
            server->OnOpenPath = [form](const QString& AOpenPath) { form->OpenProjectFromFile(AOpenPath, false); };
    form->showMaximized();
    const int code = QApplication::exec();
    // The handler holds a bare pointer to the window, so it is removed, and the main form cleared,
    // before the window is destroyed.
    if (TMultiInstanceManager* instances = GetMultiInstanceManager())
        if (TInstanceMessageServer* server = instances->MessageServer())
            server->OnOpenPath = nullptr;
    SetApplicationMainForm(nullptr);
    // Destroyed here rather than at the closing brace, after everything above has let go of it.
    owned.reset();
    return code;
}

int ApplicationStart()
{
    InitRegisterClass();
    // Demos that were killed or crashed left their unpacked copies: those go now.
    RemoveAbandonedPreviewFolders();
    // A demo that cannot be unpacked ends the start: nothing is shown but the reason.
    try {
        GetAppRunMode();
    } catch (const TVantException& e) {
        std::fprintf(stderr, "The demo cannot be unpacked: %s\n", e.Message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The demo cannot be unpacked: %s\n", e.what());
        return 1;
    }
    AddPackagedFonts();
    if (IsPreviewRunMode())
        return WinApplicationStart(QString());
    // Argument 0 is the program itself and only the first one after it is used. With none, the
    // path is empty, the check below says false and the editor starts without a project.
    const QStringList arguments = QCoreApplication::arguments();
    const QString path = arguments.size() > 1 ? arguments.at(1) : QString();
    if (!IsPreviewRunMode() && CheckAndOpenExternalProject(path))
        return 0;
    return WinApplicationStart(path);
}

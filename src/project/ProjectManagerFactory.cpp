/*
 * Keeps the registered project factory and supplies the prompts around opening a project file. A
 * creator is stored first; the accessor builds the instance from it when first asked and returns
 * that same one until the registration changes. The conversion prompt scans the page entries of
 * the file, asks the user, then writes a copy beside it; a refusal at either question leaves as
 * TVantException. Prompts go to a hook when one is set and otherwise to a built-in window, so a
 * hook must be in place before its prompt runs.
 */
#include "project/ProjectManagerFactory.h"

#include "controls/PromptWindows.h"
#include "controls/dialogs/Alert.h"
#include "foundation/core/SafeSave.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"
#include "foundation/core/XmlValues.h"
#include "project/DocumentFileAccess.h"
#include "project/backups/BackupManager.h"
#include "project/dialogs/FormConvertProjectAlert.h"

#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>

namespace {

struct TFactoryRegistry {
    std::string ClassName;
    std::function<std::unique_ptr<TProjectManagerFactory>()> Creator;
    std::unique_ptr<TProjectManagerFactory> Instance;
};

TFactoryRegistry& Registry()
{
    // Built on the first call, so a registration made during static initialisation finds it ready
    // whatever the order of the source files.
    static TFactoryRegistry registry;
    return registry;
}

int RootInt(const pugi::xml_node& root, const char* name)
{
    return XmlAttrInt(root.attribute(name), 0);
}

// A page that does not parse or has no root counts as needing conversion, so the user is asked
// rather than passed over.
bool PageNeedsConvert(const QByteArray& bytes)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        return true;
    const pugi::xml_node root = doc.document_element();
    if (!root)
        return true;
    TVantPlatform platform = MtMobile;
    EnumValueFromName(XmlAttrText(root.attribute("platform")), platform);
    if (platform == MtMobile || platform == MtPad)
        return true;
    int defaultW = RootInt(root, "defaultW");
    int defaultH = RootInt(root, "defaultH");
    // The default size is turned before the comparison: 800 by 1280 in landscape becomes 1280 by
    // 800 and matches measureW 1280, measureH 800. RootInt reads a missing size as 0.
    if (XmlAttrText(root.attribute("screenOrientation")) == QLatin1String("MoLandscape"))
        std::swap(defaultW, defaultH);
    return defaultW != RootInt(root, "measureW") || defaultH != RootInt(root, "measureH");
}

} // namespace

// ---------------------------------------------------------------------------
// TProjectManagerFactory
// ---------------------------------------------------------------------------

void TProjectManagerFactory::RegisterFactoryCreator(const char* className, TCreator creator)
{
    TFactoryRegistry& registry = Registry();
    // Registering the same class again keeps the living instance; the new creator then serves only
    // after that instance is dropped.
    if (registry.ClassName != className)
        registry.Instance.reset();
    registry.ClassName = className;
    registry.Creator = std::move(creator);
}

void TProjectManagerFactory::UnregisterFactoryClass()
{
    TFactoryRegistry& registry = Registry();
    // Ends the life of the factory, so references obtained earlier from GetProjectManagerFactory
    // must no longer be used.
    registry.Instance.reset();
    registry.Creator = nullptr;
    registry.ClassName.clear();
}

TProjectManagerFactory& GetProjectManagerFactory()
{
    TFactoryRegistry& registry = Registry();
    if (!registry.Instance) {
        if (!registry.Creator)
            throw TVantException(QStringLiteral("Instantiation class is empty"));
        // If the creator throws, Instance stays empty and the next call tries again.
        registry.Instance = registry.Creator();
    }
    return *registry.Instance;
}

// ---------------------------------------------------------------------------
// TProjectDesktopManagerFactory
// ---------------------------------------------------------------------------

std::shared_ptr<IProjectAlert> TProjectDesktopManagerFactory::CreateProjectAlert()
{
    return std::make_shared<TProjectDesktopManagerAlert>();
}

std::shared_ptr<IDocumentStrategy> TProjectDesktopManagerFactory::CreateDocumentStrategy()
{
    return std::make_shared<TVantDocumentDesktopStrategy>();
}

std::shared_ptr<IDocumentProxy>
TProjectDesktopManagerFactory::CreateDocumentProxy(const std::shared_ptr<IDocumentStrategy>& /*strategy*/)
{
    // The strategy goes unused: the document attaches an archive to the proxy while it opens a
    // file.
    return std::make_shared<TVantDocumentDesktopProxy>();
}

std::unique_ptr<TBackupManager> TBackupFactory::CreateBackupManager(TProjectManager* manager)
{
    return std::make_unique<TBackupManager>(manager);
}

// ---------------------------------------------------------------------------
// TProjectDesktopManagerAlert
// ---------------------------------------------------------------------------

TProjectAlertWindows& ProjectAlertWindows()
{
    static TProjectAlertWindows windows;
    return windows;
}

bool TProjectDesktopManagerAlert::IsOpenProjectShowPrompt(const QString& fileName)
{
    // A missing file has size 0 and gets no panel; 204799 bytes stay below the limit, 204800 reach
    // it.
    return QFileInfo(fileName).size() >= PromptFileSize;
}

void TProjectDesktopManagerAlert::ShowOpenPropInfo(const QString& content)
{
    // With neither a hook nor a main window, nothing is shown.
    if (ProjectAlertWindows().ShowInfo)
        ProjectAlertWindows().ShowInfo(content);
    else if (QWidget* form = GetApplicationMainForm())
        TPopInfo::Show(form, content);
}

void TProjectDesktopManagerAlert::HideOpenPropInfo()
{
    // Tested separately from ShowInfo, so the two hooks belong together: with only one set,
    // showing and hiding would address different panels.
    if (ProjectAlertWindows().HideInfo)
        ProjectAlertWindows().HideInfo();
    else
        TPopInfo::Release();
}

void TProjectDesktopManagerAlert::Alert(const QString& content)
{
    if (ProjectAlertWindows().Message)
        ProjectAlertWindows().Message(content);
    else
        TAlert::Ok(content, QStringLiteral("提示"));
}

void TProjectDesktopManagerAlert::ShowProjectConvertAlert(const QString& fileName)
{
    if (!IsProjectNeedConvert(fileName))
        return;
    const TProjectAlertWindows& windows = ProjectAlertWindows();
    int answer;
    if (windows.ConvertDialog) {
        answer = windows.ConvertDialog();
    } else {
        TFormConvertProjectAlert dialog(GetApplicationMainForm());
        answer = dialog.exec();
    }
    // Either accepting result goes on; closing the dialog counts as a refusal.
    if (answer != mrOk && answer != mrYes)
        throw TVantException(QStringLiteral("项目未能打开。你取消了从低版本到当前版本的转换"));

    // A copy of the file beside it, under its name followed by "~".
    bool copied = false;
    QFile source(fileName);
    if (source.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = source.readAll();
        try {
            // After a read error readAll returns only the bytes it got; the test keeps a truncated
            // copy from passing as the backup. A failed save is swallowed, leaving copied false so
            // that the question below decides.
            if (source.error() == QFileDevice::NoError) {
                SaveFileSafely(fileName + QLatin1Char('~'), bytes);
                copied = true;
            }
        } catch (const TVantException&) {
        }
    }
    if (!copied) {
        const QString question = QStringLiteral("文件自动备份失败，是否继续打开项目？");
        int reply;
        if (windows.YesNo) {
            reply = windows.YesNo(question);
        } else {
            TAlert::YesNo(question);
            reply = TAlert::LastModalResult;
        }
        if (reply != mrYes && reply != mrOk)
            throw TVantException(question);
    }
}

bool IsProjectNeedConvert(const QString& fileName)
{
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return true;
        QByteArray bytes = file.readAll();
        TVantDocumentDesktopStrategy archive;
        archive.BeforeSave(bytes, omRead);
        bool needed = false;
        for (const QString& name : archive.GetFileNames()) {
            // The suffix alone selects an entry, whatever its folder, and letter case counts. The
            // first page needing conversion settles the answer.
            if (name.endsWith(QLatin1String(".vbx")) && PageNeedsConvert(archive.GetResource(name))) {
                needed = true;
                break;
            }
        }
        archive.AfterSave();
        return needed;
    } catch (const TVantException&) {
        // An archive that cannot be opened or unpacked counts as needing conversion; exceptions of
        // other types pass to the caller.
        return true;
    }
}

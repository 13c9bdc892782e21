#include "project/ProjectManagerFactory.h"

#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"
#include "foundation/core/XmlValues.h"
#include "project/DocumentFileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <pugixml.hpp>

namespace {

struct TFactoryRegistry {
    std::string ClassName;
    std::function<std::unique_ptr<TProjectManagerFactory>()> Creator;
    std::unique_ptr<TProjectManagerFactory> Instance;
};

TFactoryRegistry& Registry()
{
    static TFactoryRegistry registry;
    return registry;
}

int RootInt(const pugi::xml_node& root, const char* name)
{
    return XmlAttrInt(root.attribute(name), 0);
}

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
    if (registry.ClassName != className)
        registry.Instance.reset();
    registry.ClassName = className;
    registry.Creator = std::move(creator);
}

void TProjectManagerFactory::UnregisterFactoryClass()
{
    TFactoryRegistry& registry = Registry();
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
    return std::make_shared<TVantDocumentDesktopProxy>();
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
    return QFileInfo(fileName).size() >= PromptFileSize;
}

void TProjectDesktopManagerAlert::ShowOpenPropInfo(const QString& content)
{
    if (ProjectAlertWindows().ShowInfo)
        ProjectAlertWindows().ShowInfo(content);
}

void TProjectDesktopManagerAlert::HideOpenPropInfo()
{
    if (ProjectAlertWindows().HideInfo)
        ProjectAlertWindows().HideInfo();
}

void TProjectDesktopManagerAlert::Alert(const QString& content)
{
    if (ProjectAlertWindows().Message)
        ProjectAlertWindows().Message(content);
}

void TProjectDesktopManagerAlert::ShowProjectConvertAlert(const QString& fileName)
{
    if (!IsProjectNeedConvert(fileName))
        return;
    const TProjectAlertWindows& windows = ProjectAlertWindows();
    const int answer = windows.ConvertDialog ? windows.ConvertDialog() : mrYes;
    if (answer != mrOk && answer != mrYes)
        throw TVantException(QStringLiteral("项目未能打开。你取消了从低版本到当前版本的转换"));

    // A copy of the file beside it, under its name followed by "~".
    bool copied = false;
    {
        QFile source(fileName);
        QSaveFile target(fileName + QLatin1Char('~'));
        if (source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = source.readAll();
            copied = source.error() == QFileDevice::NoError && target.write(bytes) == bytes.size() && target.commit();
        }
    }
    if (!copied) {
        const QString question = QStringLiteral("文件自动备份失败，是否继续打开项目？");
        const int reply = windows.YesNo ? windows.YesNo(question) : mrNo;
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
            if (name.endsWith(QLatin1String(".vbx")) && PageNeedsConvert(archive.GetResource(name))) {
                needed = true;
                break;
            }
        }
        archive.AfterSave();
        return needed;
    } catch (const TVantException&) {
        return true;
    }
}

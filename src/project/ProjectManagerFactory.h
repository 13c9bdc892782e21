#pragma once
// The factory that gives the project layer its platform services: the archive access
// and page-stream cache of a project document, and the prompts shown while a project
// is opened. The program registers its desktop factory at start-up; the single
// factory instance is made on first use.

#include "foundation/forms/DialogForm.h"
#include "project/VantPageFactory.h"

#include <QString>
#include <functional>
#include <memory>
#include <typeinfo>

class TBackupManager;
class TProjectManager;

// The prompts shown while a project is opened.
class IProjectAlert {
public:
    virtual ~IProjectAlert() = default;
    // Whether opening the file is slow enough to show the loading panel.
    virtual bool IsOpenProjectShowPrompt(const QString& fileName) = 0;
    virtual void ShowOpenPropInfo(const QString& content) = 0;
    virtual void HideOpenPropInfo() = 0;
    // Asks before an old project is converted; raises TVantException when the user
    // refuses, which ends the opening.
    virtual void ShowProjectConvertAlert(const QString& fileName) = 0;
    virtual void Alert(const QString& content) = 0;
};

class TProjectManagerFactory {
public:
    virtual ~TProjectManagerFactory() = default;
    TProjectManagerFactory(const TProjectManagerFactory&) = delete;
    TProjectManagerFactory& operator=(const TProjectManagerFactory&) = delete;

    virtual std::shared_ptr<IProjectAlert> CreateProjectAlert() = 0;
    virtual std::shared_ptr<IDocumentStrategy> CreateDocumentStrategy() = 0;
    virtual std::shared_ptr<IDocumentProxy> CreateDocumentProxy(const std::shared_ptr<IDocumentStrategy>& strategy) = 0;

    // Remembers the concrete factory class; the instance is made from it on first use.
    // Registering another class drops an instance made from the previous one.
    template <typename T>
    static void RegisterFactoryClass()
    {
        static_assert(std::is_base_of_v<TProjectManagerFactory, T>);
        RegisterFactoryCreator(typeid(T).name(),
                               [] { return std::unique_ptr<TProjectManagerFactory>(std::make_unique<T>()); });
    }
    // Forgets the registered class and the instance.
    static void UnregisterFactoryClass();

protected:
    // Only the instance accessor makes a factory.
    TProjectManagerFactory() = default;

private:
    using TCreator = std::function<std::unique_ptr<TProjectManagerFactory>()>;
    static void RegisterFactoryCreator(const char* className, TCreator creator);
    friend TProjectManagerFactory& GetProjectManagerFactory();
};

// The single factory, made from the registered class on first use; raises
// "Instantiation class is empty" when no class is registered.
TProjectManagerFactory& GetProjectManagerFactory();

class TProjectDesktopManagerFactory : public TProjectManagerFactory {
public:
    std::shared_ptr<IProjectAlert> CreateProjectAlert() override;
    std::shared_ptr<IDocumentStrategy> CreateDocumentStrategy() override;
    std::shared_ptr<IDocumentProxy> CreateDocumentProxy(const std::shared_ptr<IDocumentStrategy>& strategy) override;
};

// Makes the backup manager of a project, or a global one without a project.
class TBackupFactory {
public:
    static std::unique_ptr<TBackupManager> CreateBackupManager(TProjectManager* manager);
};

// The windows the desktop prompts show: a hook that is not set shows the program's own
// window (the info panel over the main window, a message box, the conversion dialog, a
// yes/no box). Tests and other front ends may set their own.
struct TProjectAlertWindows {
    std::function<void(const QString& content)> ShowInfo;
    std::function<void()> HideInfo;
    // A message box with the title "提示".
    std::function<void(const QString& content)> Message;
    // The old-format conversion dialog; returns its modal result.
    std::function<int()> ConvertDialog;
    // A yes/no question; returns its modal result.
    std::function<int(const QString& content)> YesNo;
};
TProjectAlertWindows& ProjectAlertWindows();

class TProjectDesktopManagerAlert : public IProjectAlert {
public:
    // A file of this size or more gets the loading panel.
    static constexpr qint64 PromptFileSize = 204800;

    bool IsOpenProjectShowPrompt(const QString& fileName) override;
    void ShowOpenPropInfo(const QString& content) override;
    void HideOpenPropInfo() override;
    void ShowProjectConvertAlert(const QString& fileName) override;
    void Alert(const QString& content) override;
};

// Whether a project file holds a page that the old-format conversion changes: a phone
// or tablet page, or another page whose default size differs from its page size. A
// file that cannot be read counts as needing conversion.
bool IsProjectNeedConvert(const QString& fileName);

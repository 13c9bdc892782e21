#pragma once
// A stand-in for the project panel: records what the manager asks of its display and
// answers with a settable busy state. LoadProject opens the first page, as the panel does.
#include "project/VantPageItem.h"
#include "project/manager/ProjectDisplay.h"
#include "project/manager/ProjectManager.h"

#include <QStringList>
#include <QWidget>
#include <functional>

namespace vantplex::test {

class TFakeProjectDisplay : public IProjectDisplay {
public:
    TFakeProjectDisplay(TProjectManager* manager, QWidget* parent) : Manager(manager), Parent(parent) {}

    TProjectManager* Manager;
    QWidget* Parent;
    TProjectStatus Status = TProjectStatus::psNormal;
    TVantPage* OpenedPage = nullptr;
    QStringList Calls;           // "LoadProject", "BeforeSave", "AfterSave", "BeforeImportFragment", ...
    QStringList ModifiedUpdates; // titles, in order

    bool CanExecuteAction(TProjectAction) override { return false; }
    TVantPageItem* ExecuteAction(TProjectAction, void*) override { return nullptr; }
    void DisplayThumbInZoomer(TVantPage*) override {}
    void CloseZoomer() override {}
    void OpenPage(TVantPage* page) override
    {
        OpenedPage = page;
        Manager->Event.SendPageChangedMessage(page, PmNone);
    }
    void OpenPage(const QString& pageID) override { OpenPage(Manager->Finder.FindPageByID(pageID)); }
    void EnsurePageVisualArea(TVantPage* page) override { OpenPage(page ? page : OpenedPage); }
    int GetSelectedPageCount() override { return 0; }
    int GetSelectedModuleWithoutChildCount() override { return 0; }
    void UpdatePageModified(TVantPageItem* item) override { ModifiedUpdates << item->GetTitle(); }
    void LoadProject() override
    {
        Calls << "LoadProject";
        if (TVantPage* page = Manager->Finder.GetFirstPage())
            OpenPage(page);
    }
    TVantPage* GetCurrentOpenPage() override { return OpenedPage; }
    void UpdatePageItemIndex() override {}
    QWidget* GetParent() override { return Parent; }
    QWidget* GetControl() override { return nullptr; }
    TProjectStatus GetProjectStatus() override { return Status; }
    void SetProjectStatus(TProjectStatus status) override { Status = status; }
    // Runs in BeforeSave (a test raises its error there).
    std::function<void()> BeforeSaveHook;
    void BeforeSave() override
    {
        Calls << "BeforeSave";
        if (BeforeSaveHook)
            BeforeSaveHook();
    }
    void AfterSave() override { Calls << "AfterSave"; }
    void BeforeImportFragment() override { Calls << "BeforeImportFragment"; }
    // Runs in AfterImportFragment (a test's failure of the panel).
    std::function<void(TVantModule*)> AfterImportHook;
    void AfterImportFragment(TVantModule* module) override
    {
        Calls << (module ? "AfterImportFragment" : "AfterImportFragment(none)");
        if (AfterImportHook)
            AfterImportHook(module);
    }
    void RefreshSelectedPages() override {}
    // What GetSelectedPages answers.
    QList<TVantPageItem*> Selection;
    QList<TVantPageItem*> GetSelectedPages() override { return Selection; }
    void SetSelectedPages(const QList<TVantPageItem*>& pageItems) override { Selection = pageItems; }
    void UpdatePageItemTitle(TVantPageItem*) override {}
    void UpdateLastOpenPage() override {}
    void UpdatePageItem(TVantPageItem*, bool) override {}
};

// Installs the fake as every manager's display for a scope.
class TScopedFakeDisplays {
public:
    TScopedFakeDisplays()
    {
        TProjectManager::SetDisplayFactory([](TProjectManager* manager, QWidget* parent) {
            return std::unique_ptr<IProjectDisplay>(new TFakeProjectDisplay(manager, parent));
        });
    }
    ~TScopedFakeDisplays() { TProjectManager::SetDisplayFactory(nullptr); }
};

inline TFakeProjectDisplay* FakeDisplay(TProjectManager& manager)
{
    return static_cast<TFakeProjectDisplay*>(manager.Display());
}

} // namespace vantplex::test

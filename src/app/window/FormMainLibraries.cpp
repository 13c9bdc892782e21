// The main window's asset libraries: the component, template and image library groups it
// makes at start-up, their last libraries and sort orders from the settings, the platform
// filters of the open project, and the commands that add to them from the page.

#include "app/window/FormMain.h"

#include "assets/VantComAssets.h"
#include "editor/VantPageWorker.h"
#include "foundation/instances/InstanceService.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/settings/AppOption.h"

namespace {

// The widest filter: each group starts with it before a project's platform is known, and the image
// group keeps it for any project.
const TVantPlatforms KAllPlatforms{MtMobile, MtPad, MtDesktop, MtWeb, MtBlank};

// A name that is not found, such as that of a library deleted since the settings were stored,
// leaves the group's current library as it was.
void MakeCurrentByName(TVantAssetLibGroup* AGroup, const QString& AName)
{
    if (TVantAssetLib* lib = AGroup->Find(AName))
        AGroup->SetCurrentLib(lib);
}

} // namespace

// Makes the three groups and takes each through the same steps from one table. InitLibraryPanels()
// builds on the hooks and groups set here, so it has to come later.
void TFrm_Main::InitStep13Libraries()
{
    InitIconLibraries();
    TInterfaceOption& options = GetAppOption().InterfaceOption();
    FComAssetLibGroup = std::make_unique<TVantComAssetLibGroup>();
    FTemplateAssetLibGroup = std::make_unique<TVantTemplateAssetLibGroup>();
    FImageAssetLibGroup = std::make_unique<TVantImageAssetLibGroup>();
    // Names and sort orders are copied out of the settings before any group is touched, so nothing
    // the loop sets off can change what is being restored. Kind is the TLibType number under which
    // the group is registered; FinalizeLibraries() uses the same numbers to take it back.
    const struct {
        TVantAssetLibGroup* Group;
        QString LastName;
        TAssetSortType SortType;
        int Kind;
    } groups[] = {
        {FComAssetLibGroup.get(), options.GetLastCustomComLibName(), options.GetCustomComLibSortType(), 2},
        {FTemplateAssetLibGroup.get(), options.GetLastTemplateLibName(), options.GetTemplateLibSortType(), 3},
        {FImageAssetLibGroup.get(), options.GetLastImageLibName(), options.GetImageLibSortType(), 4},
    };
    IAssetService* assets = GetMultiInstanceManager() ? GetMultiInstanceManager()->AssetService() : nullptr;
    for (const auto& entry : groups) {
        entry.Group->SetPlatforms(KAllPlatforms);
        // The history was read under the empty filter of a new group.
        entry.Group->LoadHistory();
        entry.Group->SetAssetSortType(entry.SortType);
        MakeCurrentByName(entry.Group, entry.LastName);
        // Libraries read again (here or in another instance) take the open project's filter.
        entry.Group->OnReloadGroup = [this](TVantAssetLibGroup*) {
            // Looked up when the reload happens, not when the hook is set: without a worker the
            // group keeps the filter it has.
            if (FPageWorker)
                FilterLibrariesByPlatform(FPageWorker->ProjectParams().VantPlatform);
        };
        // The cast is not checked at run time, so a group added to the table must derive from
        // TVantComAssetLibGroup.
        if (assets)
            assets->RegisterAssetBuilder(static_cast<TLibType>(entry.Kind),
                                         static_cast<TVantComAssetLibGroup*>(entry.Group));
    }
}

// Works in three passes: empty the current libraries, set the filters, read the libraries again.
// For MtPad, components and templates both accept Mobile and Pad. For MtWeb, components accept
// Desktop, Web and Blank, but templates only Web.
void TFrm_Main::FilterLibrariesByPlatform(TVantPlatform APlatform)
{
    // The three groups are made together and reset together, so this one test stands for all of
    // them.
    if (!FComAssetLibGroup)
        return;
    for (TVantAssetLibGroup* group : {static_cast<TVantAssetLibGroup*>(FComAssetLibGroup.get()),
                                      static_cast<TVantAssetLibGroup*>(FTemplateAssetLibGroup.get()),
                                      static_cast<TVantAssetLibGroup*>(FImageAssetLibGroup.get())})
        if (TVantAssetLib* lib = group->CurrentLib())
            lib->Clear();
    const bool device = APlatform == MtMobile || APlatform == MtPad;
    FComAssetLibGroup->SetPlatforms(device ? TVantPlatforms{MtMobile, MtPad}
                                           : TVantPlatforms{MtDesktop, MtWeb, MtBlank});
    FTemplateAssetLibGroup->SetPlatforms(device ? TVantPlatforms{MtMobile, MtPad} : TVantPlatforms{APlatform});
    if (APlatform == MtDesktop || APlatform == MtBlank)
        FTemplateAssetLibGroup->SetApplyLoadSize(false);
    FImageAssetLibGroup->SetPlatforms(KAllPlatforms);
    // The current libraries are read again under the new filters.
    for (TVantAssetLibGroup* group : {static_cast<TVantAssetLibGroup*>(FComAssetLibGroup.get()),
                                      static_cast<TVantAssetLibGroup*>(FTemplateAssetLibGroup.get()),
                                      static_cast<TVantAssetLibGroup*>(FImageAssetLibGroup.get())})
        if (TVantAssetLib* lib = group->CurrentLib()) {
            // Only the current library of each group was emptied and is read again; the group's
            // other libraries are not touched here.
            lib->Load();
            group->ReBuildCurrentLib();
        }
}

// Has to run before FinalizeLibraries(): once the groups are reset, the guards end this method
// early and nothing is stored.
void TFrm_Main::StoreLibraryState()
{
    StoreIconLibraryState();
    if (!FComAssetLibGroup)
        return;
    TInterfaceOption& options = GetAppOption().InterfaceOption();
    // Without a current library the title is empty, and that replaces the name stored before.
    const auto title = [](TVantAssetLibGroup* AGroup) {
        return AGroup->CurrentLib() ? AGroup->CurrentLib()->Title() : QString();
    };
    options.SetLastCustomComLibName(title(FComAssetLibGroup.get()));
    options.SetLastTemplateLibName(title(FTemplateAssetLibGroup.get()));
    options.SetLastImageLibName(title(FImageAssetLibGroup.get()));
    options.SetCustomComLibSortType(FComAssetLibGroup->AssetSortType());
    options.SetTemplateLibSortType(FTemplateAssetLibGroup->AssetSortType());
    options.SetImageLibSortType(FImageAssetLibGroup->AssetSortType());
}

// The asset service was given raw pointers to the groups, so they are unregistered before the
// groups are destroyed. The kinds are those of the table in InitStep13Libraries().
void TFrm_Main::FinalizeLibraries()
{
    if (TMultiInstanceManager* instances = GetMultiInstanceManager())
        if (IAssetService* assets = instances->AssetService())
            for (int kind : {2, 3, 4})
                assets->RegisterAssetBuilder(static_cast<TLibType>(kind), nullptr);
    FComAssetLibGroup.reset();
    FTemplateAssetLibGroup.reset();
    FImageAssetLibGroup.reset();
    FinalizeIconLibraries();
}

// Lets the first add work on a group that has no library yet by making one. The group keeps the
// library; callers still test for null.
TVantAssetLib* TFrm_Main::CurrentOrNewLib(TVantAssetLibGroup* AGroup)
{
    if (!AGroup)
        return nullptr;
    return AGroup->CurrentLib() ? AGroup->CurrentLib() : AGroup->CreateNewLib();
}

void TFrm_Main::ActAddComToLibExecute()
{
    if (!FPageWorker)
        return;
    try {
        if (TVantAssetLib* lib = CurrentOrNewLib(FComAssetLibGroup.get()))
            FPageWorker->AddComToLibrary(lib);
    } catch (...) {
    }
}

void TFrm_Main::ActAddImageToLibExecute()
{
    if (!FPageWorker)
        return;
    if (TVantAssetLib* lib = CurrentOrNewLib(FImageAssetLibGroup.get())) {
        FPageWorker->AddImageToLibrary(lib);
        // Rebuilt before the panel is shown, so that the new picture is taken in by then.
        FImageAssetLibGroup->ReBuildCurrentLib();
        // The library that received the picture shows in the left panel.
        ShowLeftPanel(LtImage);
    }
}

void TFrm_Main::ActAddPageToTemplateLibExecute()
{
    // The template is made from the open page, so this command needs a current page as well as a
    // worker.
    if (!FPageWorker || !FPageWorker->CurrentPage())
        return;
    if (TVantAssetLib* lib = CurrentOrNewLib(FTemplateAssetLibGroup.get())) {
        FPageWorker->AddTemplateToLibrary(lib, FPageWorker->CurrentPage());
        FTemplateAssetLibGroup->ReBuildCurrentLib();
        ShowLeftPanel(LtTemplete);
    }
}

// The main window's icon libraries: the icon group of the catalogue's look, installed
// for the components before any project opens, its last library from the settings, and
// the reload when the look changes.

#include "app/window/FormMain.h"

#include "assets/icons/VantIconAssets.h"
#include "foundation/settings/AppOption.h"

void TFrm_Main::InitIconLibraries()
{
    FIconAssetLibGroup = std::make_unique<TVantIconAssetLibGroup>();
    SetIconAssetLibGroup(FIconAssetLibGroup.get());
    if (TVantAssetLib* lib = FIconAssetLibGroup->Find(GetAppOption().InterfaceOption().GetLastIconLibName()))
        FIconAssetLibGroup->SetCurrentLib(lib);
}

void TFrm_Main::ApplyIconLook(TVantComponentSkinType ALook)
{
    if (!FIconAssetLibGroup)
        return;
    const QString current = FIconAssetLibGroup->CurrentLib() ? FIconAssetLibGroup->CurrentLib()->Title() : QString();
    FIconAssetLibGroup->SetComponentSkin(ALook);
    if (TVantAssetLib* lib = FIconAssetLibGroup->Find(current))
        FIconAssetLibGroup->SetCurrentLib(lib);
    RefreshIconPanels();
}

void TFrm_Main::StoreIconLibraryState()
{
    if (FIconAssetLibGroup && FIconAssetLibGroup->CurrentLib())
        GetAppOption().InterfaceOption().SetLastIconLibName(FIconAssetLibGroup->CurrentLib()->Title());
}

void TFrm_Main::FinalizeIconLibraries()
{
    if (IconAssetLibGroup() == FIconAssetLibGroup.get())
        SetIconAssetLibGroup(nullptr);
    FIconAssetLibGroup.reset();
}

#include "assets/VantIconAsset.h"

namespace {

const TVantIconAssetLibGroup*& InstalledIconGroup()
{
    static const TVantIconAssetLibGroup* group = nullptr;
    return group;
}

} // namespace

void TVantIconAsset::Assign(const TVantIconAsset* ASource)
{
    if (!ASource) {
        Clear();
        return;
    }
    if (ASource == this)
        return;
    ID = ASource->ID;
    Title = ASource->Title;
    LibName = ASource->LibName;
    FThumbnail = ASource->FThumbnail;
    Lib = ASource->Lib;
    SearchKeys = ASource->SearchKeys;
}

void TVantIconAsset::Clear()
{
    ID.clear();
    Title.clear();
    LibName.clear();
    FThumbnail = QImage();
    Lib = nullptr;
}

QImage TVantIconAsset::GetBitmap() const
{
    return IsEmpty() ? QImage() : FThumbnail;
}

void SetIconAssetLibGroup(const TVantIconAssetLibGroup* AGroup)
{
    InstalledIconGroup() = AGroup;
}

const TVantIconAssetLibGroup* IconAssetLibGroup()
{
    return InstalledIconGroup();
}

const TVantIconAsset* FindIconAsset(const QString& AID)
{
    const TVantIconAssetLibGroup* group = InstalledIconGroup();
    return group && !AID.isEmpty() ? group->FindAsset(AID) : nullptr;
}

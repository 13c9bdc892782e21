// The search box's entries over the libraries.

#include "app/libraries/QuickSearchAdapter.h"

#include "assets/VantAssetLib.h"

namespace {

// Answers the search box's count and index queries, either by forwarding them to the component
// source or by walking the libraries of the group kept for the current kind. Nothing is cached, so
// a count and the items fetched after it agree only while the libraries stay unchanged. SetGroup
// and Group both test the kind here before they index the array.
bool IsAssetKind(TLibType AKind)
{
    return AKind == LtIcon || AKind == LtCustomCom || AKind == LtTemplete || AKind == LtImage;
}

// Null for an asset without a search entry, so GetQuickSearchItem can answer null even for an
// index below the count.
TQuickSearchEntry* EntryOf(TVantAsset* AAsset)
{
    TVantAssetSearchEntry* entry = AAsset ? AAsset->SearchEntry() : nullptr;
    return entry ? &entry->QuickSearchEntry() : nullptr;
}

} // namespace

void TQuickSearchAdapter::SetGroup(TLibType AKind, TVantAssetLibGroup* AGroup)
{
    if (IsAssetKind(AKind))
        FGroups[size_t(AKind)] = AGroup;
}

TVantAssetLibGroup* TQuickSearchAdapter::Group(TLibType AKind) const
{
    return IsAssetKind(AKind) ? FGroups[size_t(AKind)] : nullptr;
}

int TQuickSearchAdapter::GetQuickSearchCount()
{
    if (FCurrentLibType == LtCom)
        return FComSource ? FComSource->GetQuickSearchCount() : 0;
    TVantAssetLibGroup* group = Group(FCurrentLibType);
    if (!group)
        return 0;
    if (FCurrentLibType == LtIcon) {
        // Order does not matter for a sum, so the current library is not set apart as it is in
        // GetQuickSearchItem.
        int count = 0;
        for (int i = 0; i < group->LibCount(); ++i)
            count += group->Lib(i)->Count();
        return count;
    }
    return group->CurrentLib() ? group->CurrentLib()->Count() : 0;
}

TQuickSearchEntry* TQuickSearchAdapter::GetQuickSearchItem(int AIndex)
{
    if (AIndex < 0)
        return nullptr;
    if (FCurrentLibType == LtCom)
        return FComSource ? FComSource->GetQuickSearchItem(AIndex) : nullptr;
    TVantAssetLibGroup* group = Group(FCurrentLibType);
    if (!group)
        return nullptr;
    TVantAssetLib* current = group->CurrentLib();
    if (FCurrentLibType != LtIcon)
        return current && AIndex < current->Count() ? EntryOf(current->Asset(AIndex)) : nullptr;
    // The current icon library first, then the others in list order.
    int index = AIndex;
    if (current) {
        if (index < current->Count())
            return EntryOf(current->Asset(index));
        // From here the index counts within the remaining libraries. With sizes 3, 2 and 4 and the
        // second one current, index 6 becomes 4 here, then 1 after the first library, and gives
        // asset 1 of the third.
        index -= current->Count();
    }
    for (int i = 0; i < group->LibCount(); ++i) {
        TVantAssetLib* lib = group->Lib(i);
        // Its entries were already passed above; counting them again would list them twice and
        // shift the later ones.
        if (lib == current)
            continue;
        if (index < lib->Count())
            return EntryOf(lib->Asset(index));
        index -= lib->Count();
    }
    return nullptr;
}

#pragma once
// The source of the main window's search box: the entries of the library shown. The
// component catalogue's kinds for components; every icon of every icon library for icons
// (the current library's first, then the others in list order); the assets of the current
// library of the custom-component, template and image groups.

#include <array>

#include "controls/QuickSearchEntry.h"
#include "foundation/core/VantTypes.h"

class TVantAssetLibGroup;

class TQuickSearchAdapter : public IQuickSearch {
public:
    TQuickSearchAdapter() = default;

    TLibType CurrentLibType() const { return FCurrentLibType; }
    void SetCurrentLibType(TLibType AValue) { FCurrentLibType = AValue; }

    // The catalogue's own source of entries (for LtCom).
    void SetComSource(IQuickSearch* ASource) { FComSource = ASource; }
    // The library group of an asset kind (LtIcon, LtCustomCom, LtTemplete, LtImage); not
    // owned, nullptr forgets it.
    void SetGroup(TLibType AKind, TVantAssetLibGroup* AGroup);
    TVantAssetLibGroup* Group(TLibType AKind) const;

    int GetQuickSearchCount() override;
    TQuickSearchEntry* GetQuickSearchItem(int AIndex) override;

private:
    TLibType FCurrentLibType = LtCom;
    IQuickSearch* FComSource = nullptr;
    std::array<TVantAssetLibGroup*, 6> FGroups{};
};

/*
 * Builds a snapshot of search entries that the count and item getters then read by position; later
 * page or master edits show only after another RefreshSearchList.
 */
#include "project/manager/ProjectSearchAdapter.h"

#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/core/SysUtils.h"
#include "project/VantMasterPage.h"
#include "project/manager/ProjectManager.h"

std::unique_ptr<TQuickSearchEntry> TProjectSearchAdapter::MakeEntry(const QString& AKey, const QString& ADisplayName)
{
    auto entry = std::make_unique<TQuickSearchEntry>();
    entry->Key = AKey;
    entry->DisplayName = ADisplayName;
    entry->AddSearchKey(ADisplayName);
    // The language is read as each entry is made, so a language switch reaches existing entries
    // only at the next refresh.
    if (GetLanguageManager()->IsChinese())
        entry->AddSearchKey(ConvertStringToEnString(ADisplayName));
    entry->BuildSearchKeyByKeyArray();
    return entry;
}

void TProjectSearchAdapter::RefreshSearchList()
{
    // Destroys the old entries, so pointers handed out by GetQuickSearchItem dangle from here on;
    // without a manager the list stays empty.
    QuickSearchList.clear();
    if (!ProjectManager)
        return;
    ProjectManager->Finder.TraverseAllPages([this](TVantPage* APage) {
        QuickSearchList.push_back(MakeEntry(APage->GetID(), APage->GetTreePath(QStringLiteral("/"))));
    });
}

int TProjectSearchAdapter::GetQuickSearchCount()
{
    return int(QuickSearchList.size());
}

TQuickSearchEntry* TProjectSearchAdapter::GetQuickSearchItem(int Index)
{
    // With 3 entries, 0 to 2 pass, while -1 and 3 give nullptr.
    if (Index < 0 || Index >= int(QuickSearchList.size()))
        return nullptr;
    // The list keeps ownership; callers must not delete the entry.
    return QuickSearchList[size_t(Index)].get();
}

void TProjectMasterSearchAdapter::RefreshSearchList()
{
    QuickSearchList.clear();
    TVantMasterModule* masters = ProjectManager ? ProjectManager->GetMasterManager() : nullptr;
    if (!masters)
        return;
    for (TVantMasterPage* master : masters->ToMasterArray())
        QuickSearchList.push_back(MakeEntry(master->GetID(), master->GetTitle()));
}

#pragma once
// The open project's pages and masters as sources of the main window's quick-search boxes:
// a page is found by its path in the tree ("A/B/P"), a master by its title, and with the
// interface in Chinese both also by the pinyin initials of those texts ("SY" finds "首页").

#include "controls/QuickSearchEntry.h"
#include "foundation/core/CommonInterfaced.h"

#include <memory>
#include <vector>

class TProjectManager;

class TProjectSearchAdapter : public TCommonInterfaced, public IQuickSearch {
public:
    explicit TProjectSearchAdapter(TProjectManager* AManager) : ProjectManager(AManager) {}
    TProjectManager* ProjectManager;

    // One entry per page in tree order: key the page's id.
    virtual void RefreshSearchList();
    int GetQuickSearchCount() override;
    TQuickSearchEntry* GetQuickSearchItem(int Index) override;

protected:
    // An entry with the display name as search key, and its pinyin initials in Chinese.
    static std::unique_ptr<TQuickSearchEntry> MakeEntry(const QString& AKey, const QString& ADisplayName);
    std::vector<std::unique_ptr<TQuickSearchEntry>> QuickSearchList;
};

class TProjectMasterSearchAdapter : public TProjectSearchAdapter {
public:
    using TProjectSearchAdapter::TProjectSearchAdapter;
    // One entry per master in list order: key the master's id, shown by its title.
    void RefreshSearchList() override;
};

/*
 * Loads pairs of project and page IDs from the settings once, answers lookups from memory and
 * rewrites the whole settings array after each change. The instance sits in a function-local
 * static that the getter fills on first use and the free function empties, so a reference obtained
 * earlier must not be used after freeing.
 */
#include "project/tree/VantLastOpenPageManager.h"

#include <algorithm>
#include <memory>

#include "foundation/settings/AppOption.h"
#include "foundation/settings/JsonUtils.h"

namespace {

std::unique_ptr<TVantLastOpenPageManager>& LastOpenPageInstance()
{
    static std::unique_ptr<TVantLastOpenPageManager> instance;
    return instance;
}

} // namespace

TVantLastOpenPageManager::TVantLastOpenPageManager()
{
    const TJson& pages = GetAppOption().P().GetLastOpenPages();
    // Anything but an array leaves the list empty, and entries that are not objects are skipped.
    if (!pages.is_array())
        return;
    for (const TJson& entry : pages) {
        if (!entry.is_object())
            continue;
        FLastOpenPage.append({JsonReadText(entry, "id"), JsonReadText(entry, "pageId")});
    }
}

QString TVantLastOpenPageManager::GetLastOpenPage(const QString& AProjectID) const
{
    for (const TProjectLastPageEntity& entry : FLastOpenPage)
        if (entry.ProjectID == AProjectID)
            return entry.PageID;
    return QString();
}

void TVantLastOpenPageManager::SetLastOpenPage(const QString& AProjectID, const QString& APageID)
{
    auto found = std::find_if(FLastOpenPage.begin(), FLastOpenPage.end(),
                              [&](const TProjectLastPageEntity& entry) { return entry.ProjectID == AProjectID; });
    if (found == FLastOpenPage.end()) {
        FLastOpenPage.prepend({AProjectID, APageID});
    } else {
        found->PageID = APageID;
    }
    WriteSettings();
}

void TVantLastOpenPageManager::WriteSettings() const
{
    TJson& pages = GetAppOption().P().GetLastOpenPages();
    // Assigning through the reference replaces the stored array, so entries skipped while loading
    // disappear with the first change.
    pages = TJson::array();
    for (const TProjectLastPageEntity& entry : FLastOpenPage) {
        TJson item = TJson::object();
        item["id"] = JsonText(entry.ProjectID);
        item["pageId"] = JsonText(entry.PageID);
        pages.push_back(std::move(item));
    }
}

TVantLastOpenPageManager& GetLastOpenPageManager()
{
    std::unique_ptr<TVantLastOpenPageManager>& instance = LastOpenPageInstance();
    if (!instance)
        instance = std::make_unique<TVantLastOpenPageManager>();
    return *instance;
}

void FreeLastOpenPageManager()
{
    // Nothing is written here, because SetLastOpenPage has already stored each change.
    LastOpenPageInstance().reset();
}

#pragma once
// The snapshot cache's adapter over the open project: it shows the page a query names in
// the page worker (opening it through the project display, so the editor shows that page
// afterwards), renders it, stores the entry and, for HTML exports, collects what the
// exported page needs of its components (link areas, remarks, external addresses and the
// comment components with their own bitmaps). The main window makes one per page worker.

#include "render/BaseCacheAdapter.h"

class TVantPageWorker;
class TProjectManager;
class TVantComponent;
class TVantGroupBase;

class TVantCacheAdapter : public TBaseCacheAdapter {
public:
    // Neither is owned.
    TVantCacheAdapter(TVantPageWorker* APageWorker, TProjectManager* AProjectManager);

    TVantPage* GetPage(const QString& APageID) override;
    // Never raises: any failure gives nullptr.
    std::unique_ptr<TVantPageCache> SnapPageBitmap(const TVantPageCacheQueryParameter& AQuery) override;
    QImage SnapComBitmap(TVantComCache* AComCache) override;

    TVantPageWorker* PageWorker() const { return FPageWorker; }
    TProjectManager* ProjectManager() const { return FProjectManager; }

private:
    // Makes the page the worker's current page; false when it cannot be shown.
    bool ShowPage(const QString& APageID);
    void CollectComData(TVantPageCache* AEntry, TVantGroupBase* AGroup);
    void CreateComData(TVantPageCache* AEntry, TVantComponent* ACom);

    TVantPageWorker* FPageWorker;
    TProjectManager* FProjectManager;
};

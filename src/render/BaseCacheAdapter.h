#pragma once
// What the snapshot cache asks of whoever can draw pages: find a page, render and store
// a page's snapshot for a query, render one component of a cached page. The main window
// gives the cache manager one adapter per open project.

#include <QImage>
#include <QString>
#include <memory>

class TVantPage;
class TVantPageCache;
class TVantPageCacheQueryParameter;
class TVantComCache;

class TBaseCacheAdapter {
public:
    virtual ~TBaseCacheAdapter() = default;

    // The page with that ID; nullptr when there is none.
    virtual TVantPage* GetPage(const QString& APageID) = 0;
    // A new entry for the query's page, already stored in the cache; nullptr on failure.
    virtual std::unique_ptr<TVantPageCache> SnapPageBitmap(const TVantPageCacheQueryParameter& AQuery) = 0;
    // The bitmap of the entry's component; a null image when it cannot be rendered.
    virtual QImage SnapComBitmap(TVantComCache* AComCache) = 0;
};

/*
 * Serves pictures from two separate caches: a list searched by kind and exact name, which loads
 * from the image folder on a miss, and a map that only AddBitmap fills. A named request runs from
 * GetPicRes to GetResData, which calls Add when no entry matches. Exceptions while loading end in
 * both as nullptr.
 */
#include "foundation/drawing/AppRes.h"

#include "foundation/platform/AppUtils.h"
#include "foundation/core/SysUtils.h"

namespace {

// The interface picture of that name: "Resource/images/" + name.
std::unique_ptr<QImage> LoadInterfacePicture(const QString& name)
{
    return LoadBitmapFromResourcePath(GetResourceImagePath2() + QLatin1Char('/') + name);
}

} // namespace

TResourceManager::~TResourceManager()
{
    Clear();
}

QImage* TResourceManager::GetPicRes(const QString& name)
{
    return GetResourceManager()->GetResData(RtPic, name);
}

QImage* TResourceManager::GetResData(TResType type, const QString& name)
{
    for (const std::unique_ptr<TResource>& entry : FList) {
        if (entry->FResType != type || entry->FResName != name)
            continue;
        if (entry->FData)
            return entry->FData.get();
        // The picture failed to load before: try again in the same entry.
        if (type == RtPic) {
            try {
                entry->FData = LoadInterfacePicture(name);
            } catch (...) {
                entry->FData.reset();
            }
        }
        return entry->FData.get();
    }
    // A load that throws inside Add leaves no entry, so the next request for this name comes here
    // again.
    TResource* added = Add(type, name);
    return added ? added->FData.get() : nullptr;
}

TResource* TResourceManager::Add(TResType type, const QString& name)
{
    if (type != RtPic)
        return nullptr;
    try {
        auto entry = std::make_unique<TResource>(name, type);
        entry->FData = LoadInterfacePicture(name);
        // The list holds pointers, so its growth moves those and not the entries: addresses
        // returned earlier stay valid.
        FList.push_back(std::move(entry));
        return FList.back().get();
    } catch (...) {
        return nullptr;
    }
}

QImage* TResourceManager::AddBitmap(const QString& key, std::unique_ptr<QImage>& bitmap)
{
    // Tested before the move below, because emplace may consume its argument even when the key
    // exists.
    if (!bitmap || FBitmapRes.count(key))
        return nullptr;
    QImage* stored = bitmap.get();
    FBitmapRes.emplace(key, std::move(bitmap));
    FKeyList.append(key);
    return stored;
}

QImage* TResourceManager::GetBmpData(const QString& key) const
{
    const auto found = FBitmapRes.find(key);
    return found == FBitmapRes.end() ? nullptr : found->second.get();
}

void TResourceManager::Clear()
{
    FList.clear();
    for (const QString& key : std::as_const(FKeyList))
        FBitmapRes.erase(key);
    FBitmapRes.clear();
    FKeyList.clear();
    // A picture kept with number 1 is stale once this makes it 2.
    ++FGeneration;
}

TResourceManager* GetResourceManager()
{
    static const std::unique_ptr<TResourceManager> manager = std::make_unique<TResourceManager>();
    return manager.get();
}

#pragma once
// The resource manager: interface pictures loaded once by name, and a second cache of
// pictures under keys the callers choose. The manager owns every picture it hands out:
// callers never free them and copy a picture they want to alter. Clear() invalidates all
// pictures handed out before. UI thread only.

#include <QImage>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

enum TResType { RtPic, RtFont, RtBin };

// One cached resource: the name as asked, its kind and the loaded object (may be empty).
class TResource {
public:
    TResource(const QString& name, TResType type) : FResName(name), FResType(type) {}

    QString FResName;
    TResType FResType;
    std::unique_ptr<QImage> FData;
};

class TResourceManager {
public:
    TResourceManager() = default;
    ~TResourceManager();
    TResourceManager(const TResourceManager&) = delete;
    TResourceManager& operator=(const TResourceManager&) = delete;

    // The interface picture "Resource/images/" + name through the process's manager;
    // nullptr when there is none (a later request tries again).
    static QImage* GetPicRes(const QString& name);

    // The object of the entry of that kind and exactly that name (case-sensitive), loaded
    // when there is none yet or its object is missing.
    QImage* GetResData(TResType type, const QString& name);
    // A new entry for a picture name (RtPic only); nullptr for other kinds or on error.
    TResource* Add(TResType type, const QString& name);

    // Stores the bitmap under the key and takes it over (bitmap is emptied), returning the
    // stored picture. When the key is present (or bitmap is empty) nothing is stored, the
    // caller keeps its bitmap and nullptr is returned.
    QImage* AddBitmap(const QString& key, std::unique_ptr<QImage>& bitmap);
    // The bitmap stored under the key, or nullptr.
    QImage* GetBmpData(const QString& key) const;

    // Frees every picture of both caches.
    void Clear();
    // A number that changes whenever pictures stored under keys are let go (Clear, and the
    // manager's end): a caller that keeps a picture GetBmpData gave it, with this number,
    // may use it again for the same key while the number has not changed (nothing else
    // removes or replaces a stored picture).
    quint64 Generation() const { return FGeneration; }

    // Number of named entries (for diagnostics).
    int ResCount() const { return static_cast<int>(FList.size()); }

private:
    std::vector<std::unique_ptr<TResource>> FList;
    std::map<QString, std::unique_ptr<QImage>> FBitmapRes;
    QStringList FKeyList;
    quint64 FGeneration = 1;
};

// The process's resource manager, created on first use and destroyed at exit.
TResourceManager* GetResourceManager();

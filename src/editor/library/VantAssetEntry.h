#pragma once
// What the page editor hands to a user's asset library: one entry describing an item
// that is to become an asset, and the small library interface the editor adds through.
// The asset libraries implement the interface; the editor never includes them.

#include <QImage>
#include <QString>

#include "foundation/core/VantTypes.h"

struct TVantAssetEntry {
    // Wanted title; empty lets the library choose one.
    QString Name;
    // The XML text of the item (a component sheet, an image component or a page document).
    QString Source;
    // The thumbnail; the caller keeps it.
    QImage Thumb;
    // The platform of the project the item comes from.
    TVantPlatform VantPlatform = MtMobile;
    // The measured size written into the asset (0 when not given).
    quint32 Width = 0;
    quint32 Height = 0;
};

// A library the editor adds to (components, images or page templates).
class IVantAssetLib {
public:
    virtual ~IVantAssetLib() = default;
    // Makes an asset of the entry. Errors reach the caller (EFileNotFound for a missing
    // picture file).
    virtual void Add(const TVantAssetEntry& AEntry) = 0;
};

class TAssetTools {
public:
    TAssetTools() = delete;
    // Whether an item's XML (its root's "platform") may be placed on a page of the target
    // platform: phone and tablet items mix, desktop, web and blank items mix, and an item
    // without a valid platform (or an empty text) fits nowhere.
    static bool ComparePlatform(const QString& AXml, TVantPlatform APlatform);
};

#pragma once
// The icon record of the icon libraries, as the component kinds hold it: an icon's id
// within the application's icon library group, its title, the title of its library, its
// picture and search keys. Data only (it depends on the foundation alone), so that the
// kinds below the asset libraries can store and draw icons; the libraries themselves fill
// the application's icon library group at start-up.

#include <QImage>
#include <QMetaType>
#include <QString>
#include <QStringList>

class TVantAssetLib;

// One asset of an asset library: id, title, picture and search keys, and the library it
// belongs to (not owned; none for a free-standing copy).
class TVantAsset {
public:
    TVantAsset() = default;
    virtual ~TVantAsset() = default;
    TVantAsset(const TVantAsset&) = delete;
    TVantAsset& operator=(const TVantAsset&) = delete;

    QString ID;
    QString Title;
    QStringList SearchKeys;
    TVantAssetLib* Lib = nullptr;

    // The asset's picture (shared, not copied); a null picture for none.
    const QImage& Thumbnail() const { return FThumbnail; }
    void SetThumbnail(const QImage& AValue) { FThumbnail = AValue; }

protected:
    QImage FThumbnail;
};

class TVantIconAsset : public TVantAsset {
public:
    // An empty, free-standing icon asset.
    TVantIconAsset() = default;

    QString LibName;

    // Copies another icon: id, title, library name, picture, library and search keys;
    // nullptr clears.
    void Assign(const TVantIconAsset* ASource);
    // Empties id, title and library name, drops the picture and the library.
    void Clear();
    // The icon's picture; a null picture for an empty asset.
    QImage GetBitmap() const;
    QImage Bitmap() const { return GetBitmap(); }
    bool IsEmpty() const { return ID.isEmpty(); }
};

Q_DECLARE_METATYPE(TVantIconAsset*)

// The application's icon library group: every icon of every icon library by id. The
// icon libraries derive from it and install their group at start-up; until then no icon
// is found.
class TVantIconAssetLibGroup {
public:
    virtual ~TVantIconAssetLibGroup() = default;
    // The icon with that id in the group; nullptr when there is none.
    virtual const TVantIconAsset* FindAsset(const QString& AID) const = 0;
};

// The installed group (not owned; nullptr uninstalls it).
void SetIconAssetLibGroup(const TVantIconAssetLibGroup* AGroup);
const TVantIconAssetLibGroup* IconAssetLibGroup();
// FindAsset of the installed group; nullptr without a group or for an empty id.
const TVantIconAsset* FindIconAsset(const QString& AID);

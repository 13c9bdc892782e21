#pragma once
// What the component model relies on of the project model: the factory that turns a kind
// id into a component, the pages and their documents (page defaults), the masters, and
// the project's picture store. The project model implements these interfaces and
// registers its factory and open project at start-up / when a project opens.

#include <QImage>
#include <QString>
#include <pugixml.hpp>

#include "foundation/core/VantTypes.h"

class TVantComponent;
class TVantGroupBase;

// Creates components by kind id.
class IVantFactory {
public:
    virtual ~IVantFactory() = default;
    // Constructs and initialises the class of the kind id with the parent group, the same
    // id and the z-order (-1 appends). An unknown id is logged as "<id> not found" and
    // raises "<id> not found.".
    virtual TVantComponent* CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) = 0;
    // Whether CreateComponent knows the kind; readers of outside input (pasted sheets)
    // skip the kinds it does not know.
    virtual bool HasKind(const QString& ATypeID) const
    {
        Q_UNUSED(ATypeID);
        return true;
    }
    // The id of a kind CreateComponent makes, when AText (UTF-8) is that id exactly, as the
    // factory keeps it: a component made with it shares that one text. Empty for any other
    // text (the caller makes its own).
    virtual QString KnownKindID(const char* AText) const
    {
        Q_UNUSED(AText);
        return QString();
    }
    // "Group" for "__group__", "Master" for "Master", "UnKown..." otherwise.
    virtual QString GetGroupDisplayName(const QString& ATypeID) const = 0;
    // Whether the component sits inside a popup container (or a composite combo box).
    virtual bool HasPopupParentGroup(const TVantComponent* ACom) const = 0;
    // The containers that stay hidden while editing and open in preview.
    virtual bool IsInvisualInteractiveCom(const QString& ATypeID) const = 0;
};

// The factory set by SetComFactory (the program installs the project model's factory at
// start-up); nullptr until one is set.
IVantFactory* ComFactory();
void SetComFactory(IVantFactory* AFactory);

// The document of a page: its defaults as components read them.
class IVantPageDocument {
public:
    virtual ~IVantPageDocument() = default;
    virtual TVantScreenOrientation GetScreenOrientation() const = 0;
    // The page's default text size; 0 when none is set.
    virtual int GetFontSize() = 0;
    // The page's default font family; empty when none is set.
    virtual QString GetFontFamily() = 0;
    // Sets the default text size and writes it into every text setting of the page that
    // uses the default size.
    virtual void SetFontSize(int AValue) = 0;
};

// A page of the project tree.
class IVantPage {
public:
    virtual ~IVantPage() = default;
    virtual const QString& GetID() const = 0;
    virtual const QString& GetTitle() const = 0;
    // The page's document, loaded on first use.
    virtual IVantPageDocument* GetPageDocument() = 0;
    // Marks the page changed (a change also gives it a new random change code).
    virtual void SetIsModified(bool AValue) = 0;
};

class IVantMasterPageDocument {
public:
    virtual ~IVantMasterPageDocument() = default;
    // The master's single "control" element under "controls" (added when missing).
    virtual pugi::xml_node GetMasterCtrlData() = 0;
};

class IVantMasterPage {
public:
    virtual ~IVantMasterPage() = default;
    virtual const QString& GetID() const = 0;
    // The master's name.
    virtual const QString& GetTitle() const = 0;
    // The master's document, loading the master first when needed.
    virtual IVantMasterPageDocument* GetMasterDocument() = 0;
};

// The container of the master pages.
class IVantMasterModule {
public:
    virtual ~IVantMasterModule() = default;
    virtual IVantMasterPage* GetMasterByID(const QString& AID) const = 0;
    virtual bool IsExistMaster(const QString& AID) const = 0;
    // Creates a master titled "母版" from the text of a "control" element whose
    // "masterID" attribute gives its ID, and returns it; nullptr when the master's files
    // cannot be made. Raises TVantException when the text is no element or the ID is
    // missing, used or not one a project file can name. A null thumbnail stands for none.
    virtual IVantMasterPage* AddMaster(const QString& AControlXml, const QImage& AThumbnail) = 0;
};

// The project's pictures: kept under a key (MD5 of the content in 32 upper-case hex
// digits plus the file's extension) and found back as a loadable file path.
class IVantPictureStore {
public:
    virtual ~IVantPictureStore() = default;
    // Stores the picture of an existing file and returns its key.
    virtual QString AddPicture(const QString& AFilePath) = 0;
    // A loadable path of the stored picture; empty when the store has none.
    virtual QString PicturePath(const QString& AKey) const = 0;
};

// The open project as components see it.
class IVantProjectModel {
public:
    virtual ~IVantProjectModel() = default;
    // nullptr when the project has no document.
    virtual IVantMasterModule* GetMasterManager() const = 0;
    // The page with that ID anywhere in the project's main module; nullptr when none.
    virtual IVantPage* FindPageByID(const QString& AID) const = 0;
    virtual IVantPictureStore* PictureStore() const = 0;
};

// The open project; nullptr when none.
IVantProjectModel* CurrentProjectModel();
void SetCurrentProjectModel(IVantProjectModel* AProject);

#pragma once
// The XML documents of one page (root "vantup") and of one master (root "master"):
// typed access to the root attributes and the page parameters, and bulk edits made
// directly on the XML (scaling, fonts, guide lines, walking the links) without
// creating live components.

#include "components/ComponentServices.h"
#include "foundation/core/VantTypes.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>

class TVantPage;
class TVantMasterPage;

// Called with a component's id and one of its "link" elements.
using TLinkTraversalProc = std::function<void(const QString& comID, pugi::xml_node link)>;

// The page-format version this program writes.
inline const QString CurrentPageVersion = QStringLiteral("3.2");

class TVantBasePageDocument : public IVantPageDocument {
public:
    explicit TVantBasePageDocument(TVantPage* page);
    ~TVantBasePageDocument() override;
    TVantBasePageDocument(const TVantBasePageDocument&) = delete;
    TVantBasePageDocument& operator=(const TVantBasePageDocument&) = delete;

    // Replaces the XML with a new, empty page made from the project parameters.
    void CreateNew(const TVantProjectParams& params);
    // Parses a whole page file; a malformed text, or components beyond the limits
    // (CheckComItemsLimits), raise EFormatError.
    void Load(const QByteArray& stream);
    // The page file's bytes, byte-order mark first.
    QByteArray ExtractStream() const;
    // The XML text of the whole document (no byte-order mark).
    QString WriteToString() const;
    // Keeps the document as its compressed text until it is next used, so that a page once
    // shown stays loaded at a fraction of what its tree takes. A document that did not
    // change since it was last read from that text keeps it as it is; otherwise it is made
    // anew. Nothing changes when the text would not read back to the same document (or at
    // least to one written as the same page file).
    void Compact();
    bool IsCompact() const { return !FXmlDocument; }

    // The tree itself, to read or to change: a handle handed out here, or by XmlDocument or
    // TraversalAllLink, may change anything in it.
    virtual pugi::xml_node GetRootNode() const;
    virtual pugi::xml_node GetControlsData() const;
    virtual pugi::xml_node GetParamData();
    // The "controls" element, for the page's components to be made from. AWithinLimits:
    // the tree was read back from kept bytes whose tree was within the component limits
    // (CheckComItemsLimits), and no handle to it has been handed out since; so it is still
    // within them (this class's own edits add no components and no groups).
    // With ATwinPlace (an element of another document) and ATwinControls: when the document
    // is compact, the kept bytes' text is read instead under ATwinPlace, into a tree of the
    // same elements in that document, whose "controls" element is returned and received by
    // ATwinControls (which receives nothing otherwise), and AWithinLimits tells of that
    // tree. The document stays compact: until ReleaseTwin, or until it is read back or
    // replaced, the getters of the page's own attributes and parameters read them from that
    // tree's root element, which the caller leaves as it is; nothing here keeps the trees
    // the same otherwise.
    pugi::xml_node ControlsForLoad(bool& AWithinLimits, pugi::xml_node ATwinPlace = pugi::xml_node(),
                                   pugi::xml_node* ATwinControls = nullptr) const;
    // Forgets the tree read under ATwinPlace by ControlsForLoad (before it goes).
    void ReleaseTwin() const;
    // The "controls" element, added when missing, for the page's components to be written
    // into anew: the caller empties it first. A compact document whose kept tree has the
    // element (RewritesControlsUnread) is not read back for it: the tree becomes the kept
    // one with that element emptied (no attributes, no children), and the kept bytes stay,
    // for Compact to keep if the tree written comes out the same.
    pugi::xml_node ControlsToRewrite();
    bool RewritesControlsUnread() const;
    virtual QSize GetPageSize() const;
    virtual void SetPageSize(const QSize& value);
    virtual void SetPageVersion(const QString& value);
    virtual QString GetPageVersion() const;
    virtual QSize GetPageRatio() const;
    virtual void SetPageRatio(const QSize& value);
    TVantScreenOrientation GetScreenOrientation() const override;
    virtual void SetScreenOrientation(TVantScreenOrientation value);
    virtual TVantPlatform GetVantPlatform() const;
    virtual void SetVantPlatform(TVantPlatform value);
    virtual TVantProjectSourceFrom GetPageFrom() const;
    virtual void SetPageFrom(TVantProjectSourceFrom value);
    virtual float GetMobilePageScale() const;
    virtual void SetMobilePageScale(float value);
    // Left, top, right, bottom.
    virtual QRectF GetClipArea() const;
    virtual void SetClipArea(const QRectF& value);
    virtual QSize GetDefaultPageSize() const;
    virtual void SetDefaultPageSize(const QSize& value);
    virtual void SetBackgroundColor(TAlphaColor value);
    virtual TAlphaColor GetBackgroundColor();
    void SetFontSize(int value) override;
    int GetFontSize() override;
    virtual void SetRemark(const QString& value);
    virtual QString GetRemark();

    QString GetID() const;
    void SetID(const QString& value);
    QString GetFontFamily() override;
    void SetFontFamily(const QString& value);
    int GetComponentCount() const;
    void SetComponentCount(int value);
    // Nothing when the page has no "guideLines" element.
    std::optional<QList<TGuideLineValue>> GetGuideLineValueList();
    void SetGuideLineValueList(const QList<TGuideLineValue>* value);

    void ProportionScaling(float scale);
    // Left, top, right, bottom of the components' extent, always holding the origin.
    QRectF GetValidRectWithXML() const;
    void AdjustPageSize(const QSizeF& size, bool isForceComsInView);
    void AdjustComsInView(const QSize& pageSize);
    QStringList GetAllRefMasterID() const;
    void TraversalAllLink(const TLinkTraversalProc& proc) const;

    TVantPage* Page() const { return FPage; }
    pugi::xml_document* XmlDocument() const;

protected:
    // The tree, for this class's own reading and editing, which never adds, renames or
    // moves a component or a group's list of children.
    pugi::xml_node Root() const;
    pugi::xml_node Controls() const;
    pugi::xml_node ParamData();
    // Reads the bytes a compact document keeps back into its tree; the bytes stay, for
    // Compact to keep while the tree is unchanged.
    void Expand() const;
    // The root element and the "param" element to read from: the tree's own, or while the
    // document is compact and a reading of its kept text stands in for it (ControlsForLoad),
    // that reading's (its "param" only when it has one: ParamData adds a missing one).
    pugi::xml_node ReadRoot() const;
    pugi::xml_node ReadParam();
    // Drops the compact form.
    void DropKept();

    // What the compact form stands for: the fingerprint of the tree its bytes read back to.
    struct TPrint {
        size_t A = 0;
        size_t B = 0;
        bool operator==(const TPrint&) const = default;
    };

    TVantPage* FPage;
    // The tree; none while compact.
    mutable std::unique_ptr<pugi::xml_document> FXmlDocument;
    QByteArray FKeptBytes;      // the compressed page text, once compacted
    QList<int> FKeptEmptyTexts; // elements holding an empty text in them
    TPrint FKeptPrint;
    // The kept tree with its "controls" element emptied, as text, and the places of its
    // empty texts (ControlsToRewrite); none when the tree has no such element.
    QByteArray FKeptHead;
    QList<int> FKeptHeadEmptyTexts;
    // The tree the kept bytes read back to is within the component limits.
    bool FKeptWithinLimits = false;
    // The tree was read back from such bytes and no handle to it has gone out since.
    mutable bool FUntouchedWithinLimits = false;
    // The root element of a reading of the kept text that stands in for the tree while the
    // document stays compact (ControlsForLoad); none otherwise.
    mutable pugi::xml_node FTwinRoot;
};

class TVantPageDocument : public TVantBasePageDocument {
public:
    explicit TVantPageDocument(TVantPage* page);
    // Records, on every page that this page's links point to, an incoming link.
    void ReadAllLinksToPageComLinkSource(TVantPage* page);
};

// The creator a page uses for its document (nothing is loaded).
std::unique_ptr<TVantBasePageDocument> CreatePageDocument(TVantPage* page);

// One page's use of a master.
struct TMasterPageRef {
    QString PageID;
    int RefCount = 0;
};

class TVantMasterPageDocument : public IVantMasterPageDocument {
public:
    explicit TVantMasterPageDocument(TVantMasterPage* page);
    ~TVantMasterPageDocument() override;
    TVantMasterPageDocument(const TVantMasterPageDocument&) = delete;
    TVantMasterPageDocument& operator=(const TVantMasterPageDocument&) = delete;

    void Load(const QByteArray& stream);
    QByteArray ExtractStream() const;
    QString WriteToString() const;

    QString GetID() const;
    void SetID(const QString& value);
    QString GetPageVersion() const;
    void SetPageVersion(const QString& value);
    pugi::xml_node ControlsData() const;
    // The master's single component element, added when missing.
    pugi::xml_node MasterCtrlData();
    pugi::xml_node GetMasterCtrlData() override { return MasterCtrlData(); }
    // The list of referencing pages, added when missing.
    pugi::xml_node PageRefData();
    void TraversalAllLink(const TLinkTraversalProc& proc) const;

    TVantMasterPage* Page() const { return FPage; }
    pugi::xml_document* XmlDocument() const { return FXmlDocument.get(); }

private:
    void CreateEmpty();

    TVantMasterPage* FPage;
    std::unique_ptr<pugi::xml_document> FXmlDocument;
};

// Walks every "control" element below a "controls" element and reports each direct
// "link" of its "controlProperties/links".
void TraversalControlLinks(const pugi::xml_node& controls, const TLinkTraversalProc& proc);

#pragma once
// The control descriptors of the web-edition import. A descriptor holds one control of a
// web-edition page: it reads the package's control element (its attributes, its
// properties as name-to-text pairs and, for a group, its children) and writes the
// "control" element of our page format of version 2.5, which the page upgrade brings to
// the current format when the project is opened. The writers are pure functions over
// XML: they read the conversion record (ProjectInfo.h) and touch nothing else.
//
// TControlDescriptor carries the shared rules (property names and value forms, colours,
// states, text styles, links, icons); the family bases below add the label, list, icon
// and progress rules; the concrete descriptors, one per web type, and
// GetControlDescriptor are in ControlDescriptorTable.h.

#include <QHash>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "foundation/core/VantException.h"
#include "services/webimport/ProjectInfo.h"

// A control that cannot be converted.
VANT_DECLARE_EXCEPTION(EControlConvertError, TVantException)

// What the descriptors of one page share: the conversion record, the page's id and the
// control id counter, which counts the controls of the page depth-first in reading order
// from 1. The page reader holds one while it reads and writes a page.
class TDescriptorOwner {
public:
    explicit TDescriptorOwner(const TProjectInfo& AProject, const QString& APageID = QString())
        : FProject(AProject), FPageID(APageID)
    {
    }
    const TProjectInfo& Project() const { return FProject; }
    const QString& PageID() const { return FPageID; }
    void SetPageID(const QString& AValue) { FPageID = AValue; }
    // Sets the counter to 0: the next control read gets the id 1.
    void ResetIDs() { FLastID = 0; }
    quint32 NextID() { return ++FLastID; }

private:
    const TProjectInfo& FProject;
    QString FPageID;
    quint32 FLastID = 0;
};

// The families of descriptors: which base writes a descriptor's properties and colours.
enum TDescriptorFamily {
    DfPlain,
    DfLabel,
    DfTextLabel,
    DfAutoForeground,
    DfList,
    DfAutoForegroundList,
    DfIcon,
    DfProgress,
};

class TControlDescriptor {
public:
    explicit TControlDescriptor(TDescriptorOwner* AOwner) : FOwner(AOwner) {}
    virtual ~TControlDescriptor() = default;
    TControlDescriptor(const TControlDescriptor&) = delete;
    TControlDescriptor& operator=(const TControlDescriptor&) = delete;

    // Reads one package control (its children through GetControlDescriptor, a type name
    // outside the table skipping the child with its contents). A missing or non-numeric
    // size raises EFormatError, and so do groups nested deeper or controls more numerous
    // than a page may hold (KMaxGroupNesting, KMaxComponentCount).
    void FromXML(const pugi::xml_node& AControl);
    // Appends the project's "control" element to AParent; a failure raises
    // EControlConvertError naming the page, the kind, the control and its group.
    void ToXML(pugi::xml_node AParent);

    // The property's text; ADefault when it is missing or empty.
    QString GetProperty(const QString& AName, const QString& ADefault = QString()) const;
    // Whether the control has the property (empty or not).
    bool HasProperty(const QString& AName) const;
    void SetProperty(const QString& AName, const QString& AValue);

    // The kind id written into the project.
    QString ControlTypeID() const { return GetControlTypeID(); }
    // The web type name read.
    const QString& WebTypeID() const { return FControlTypeID; }
    virtual TDescriptorFamily Family() const { return DfPlain; }
    quint32 ControlID() const { return FControlID; }
    int ZOrder() const { return FZOrder; }
    void SetZOrder(int AValue) { FZOrder = AValue; }
    int IsInGroup() const { return FISInGroup; }
    void SetIsInGroup(int AValue) { FISInGroup = AValue; }
    const std::vector<std::unique_ptr<TControlDescriptor>>& Children() const { return FChildren; }
    TDescriptorOwner* Owner() const { return FOwner; }

protected:
    virtual void PropertiesToXML(pugi::xml_node AProps);
    virtual void PropertiesFromXML(const pugi::xml_node& AProps);
    virtual void AttributesFromXML(const pugi::xml_node& AControl);
    virtual void AttributesToXML(pugi::xml_node AControl);
    virtual void IconToXML(pugi::xml_node AProps);
    virtual QString GetControlTypeID() const { return FControlTypeID; }

    void LinksToXML(pugi::xml_node AProps);
    void ScrollbarToXML(pugi::xml_node AProps);
    void EnsureText(pugi::xml_node AProps);
    void TextStyleToXML(pugi::xml_node AProps);
    static void RemoveNode(pugi::xml_node AProps, const char* AName);

    const TProjectInfo& Project() const { return FOwner->Project(); }

    quint32 FControlID = 0;
    QString FControlTypeID;
    QString FMeasuredW;
    QString FMeasuredH;
    int FZOrder = 0;
    QString FX;
    QString FY;
    QString FW;
    QString FH;
    int FISInGroup = -1;
    bool FLocked = false;
    bool FSizeLocked = false;
    // Property name to text, in the order first read. A control with more than a few
    // properties also keeps FPropertyIndex, a name's place, so that it reads in linear time.
    std::vector<std::pair<QString, QString>> FControlProperties;
    QHash<QString, qsizetype> FPropertyIndex;
    std::vector<std::unique_ptr<TControlDescriptor>> FChildren;
    TDescriptorOwner* FOwner = nullptr;

private:
    // The place of the property of that name; -1 when there is none.
    qsizetype FindProperty(const QString& AName) const;
    // How many groups hold this control (0 at page level).
    int FDepth = 0;
    void CoverChild(const pugi::xml_node& AChildren);
    void ChildToXML(pugi::xml_node AControl);
};

// Labels: the base rules, colours, then the text.
class TLabelBase : public TControlDescriptor {
public:
    using TControlDescriptor::TControlDescriptor;
    TDescriptorFamily Family() const override { return DfLabel; }

protected:
    void PropertiesToXML(pugi::xml_node AProps) override;
    // The text written when the control has none.
    virtual QString GetDefaultText() const { return QString(); }
    virtual void ColorToXML(pugi::xml_node AProps);
};

class TTextLabelBase : public TLabelBase {
public:
    using TLabelBase::TLabelBase;
    TDescriptorFamily Family() const override { return DfTextLabel; }

protected:
    void ColorToXML(pugi::xml_node AProps) override;
};

// Labels whose text is black or white, whichever reads on their fill.
class TAutoForegroundBase : public TTextLabelBase {
public:
    using TTextLabelBase::TTextLabelBase;
    TDescriptorFamily Family() const override { return DfAutoForeground; }

protected:
    void ColorToXML(pugi::xml_node AProps) override;
};

class TListBase : public TLabelBase {
public:
    using TLabelBase::TLabelBase;
    TDescriptorFamily Family() const override { return DfList; }

protected:
    void PropertiesToXML(pugi::xml_node AProps) override;
    virtual void SelectionToXML(pugi::xml_node AProps);
};

class TAutoForegroundListBase : public TListBase {
public:
    using TListBase::TListBase;
    TDescriptorFamily Family() const override { return DfAutoForegroundList; }

protected:
    void ColorToXML(pugi::xml_node AProps) override;
};

class TIconBase : public TLabelBase {
public:
    using TLabelBase::TLabelBase;
    TDescriptorFamily Family() const override { return DfIcon; }

protected:
    void PropertiesToXML(pugi::xml_node AProps) override;
    void ColorToXML(pugi::xml_node AProps) override;
};

class TProgressBase : public TLabelBase {
public:
    using TLabelBase::TLabelBase;
    TDescriptorFamily Family() const override { return DfProgress; }

protected:
    void PropertiesToXML(pugi::xml_node AProps) override;
    virtual void ProgressToXML(pugi::xml_node AProps);
};

// ---------------------------------------------------------------------------------------
// Shared routines
// ---------------------------------------------------------------------------------------

// The project property a package property is written as; empty for one that is not copied.
QString GetNameWith2(const QString& AName);
// The project value of a package property's value.
QString GetValueWith2(const QString& AName, const QString& AValue);
// Decodes the web edition's escapes: "%XX" and "%uXXXX" give the character of that code
// ("%uXX" when a "%" follows the first two digits), a code 10 gives CR LF and a code 13
// the two characters backslash and "r"; a final "%" is dropped. A bad digit raises
// EFormatError "Invalid hex digit in URL".
QString URLDecode(const QString& AText);
// The id of the first page of the package whose id is ATag, or whose name is ATagName
// when that is not empty; empty when none.
QString GetPageInfoBy(const TProjectInfo& AProject, const QString& ATag, const QString& ATagName);
// The link animation of a web effect name ("fade" -> "AmFade"); "AmNone" for others.
QString GetEff(const QString& AEffect);
// A package colour (decimal 0xRRGGBB) as a project colour (decimal 0xBBGGRR); "16777215"
// for an empty one. A non-numeric colour raises EFormatError.
QString GetColorBGRValue(const QString& AValue);
// "$FF" and the colour's hexadecimal digits (at least six); "$FFFFFFFF" for an empty one.
QString GetColorWithHex(const QString& AValue);
// Black ("0") or white ("16777215") text for a package colour with an opacity: white on a
// dark fill, black on anything lighter or more transparent than 0.75.
QString GetForeground(const QString& AColor, double AAlpha);
// The selection colour of the look the import runs in.
QString GetDefaultSelectColorWithStyle(const TProjectInfo& AProject);
// The three state forms, each written as "state".
void SetStatusNode(pugi::xml_node AProps, const QString& AState);
void SetStateNode(pugi::xml_node AProps, const QString& AState);
void SetEditStateNode(pugi::xml_node AProps, const QString& AState);
// Writes the child element of that name (replacing the text of an existing one).
void SetPropNode(pugi::xml_node AProps, const QString& AName, const QString& AValue);

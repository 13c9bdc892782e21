#pragma once
// The page links of a component: a list of links, each with a clickable area and a target
// page, plus the event, animation and delay settings that all links of the component
// share; the record that names the link and interaction under a pointer; and the "links"
// XML element, the only stored form of links.

#include <QObject>
#include <QPointF>
#include <QString>
#include <pugixml.hpp>

#include "foundation/core/VantTypes.h" // TVantLinkAnimateType
#include "interactions/VantInteractiveTypes.h"
#include "interactions/VantOwnedList.h"

namespace VantLinkEnums {
Q_NAMESPACE

enum TVantLinkType { ltPageLink, ltIncludePage };
Q_ENUM_NS(TVantLinkType)
enum TVantLinkDragType { soPageLink, soIncludePage, soInteraction, soComBrush };
Q_ENUM_NS(TVantLinkDragType)

} // namespace VantLinkEnums

using namespace VantLinkEnums;

// The target that sends the viewer back to the previous page.
inline const QString LinkTargetBack = QStringLiteral("command:back");

// The title of a new link ("链接") as the "title" attribute of a link element holds it.
inline constexpr char LinkDefaultTitleEncoded[] = "%E9%93%BE%E6%8E%A5";

// One page link.
class TVantLink {
public:
    TVantLink() = default;
    // A link whose area is read or copied at once.
    explicit TVantLink(TToBeRead ATag) : Area(ATag) {}
    TVantLink(const TVantLink&) = delete;
    TVantLink& operator=(const TVantLink&) = delete;

    QString Title = QStringLiteral("链接");
    bool Enabled = true; // the editor shows a link bar only for an enabled link
    // Copies of the list's shared settings; they may lag behind the list's values.
    TPageLinkEventType EventType = AtClick;
    TVantLinkAnimateType Animate = AmNone;
    int AnimateDuration = 400; // ms
    TVantLinkArea Area;
    TVantLinkChangeEvent OnLinkChange;
    int AnimateAutoDelay = 0; // ms
    TVantLinkType LinkType = ltPageLink;
    bool IsApplyIncludePage = false; // an include-page link whose container shows the page

    // ID of the target page; "command:back" goes back a page; empty means no target.
    const QString& TargetPageID() const { return FTargetPageID; }
    // Stores the target, then fires OnLinkChange (also for an unchanged value).
    void SetTargetPageID(const QString& AValue);

    // Copies the target (without firing OnLinkChange), the area, Title, Enabled and the
    // four shared settings; LinkType, IsApplyIncludePage and OnLinkChange stay.
    void Assign(const TVantLink& ALink);
    // Empties the target (without firing OnLinkChange) and the area's rectangle.
    void Clear();
    bool ContainsPoint(const QPointF& P) const { return Area.ContainsPoint(P); }
    // A page link needs a target and a non-empty area; an include-page link needs a
    // target and IsApplyIncludePage.
    bool IsValidLink() const;
    // A valid link whose target is not "command:back".
    bool IsValidPageLink() const;

private:
    QString FTargetPageID;
};

using __TVantLink = TVantLink;

// The links of one component with their shared settings. The shared settings are the
// truth; their setters copy the value into every link.
class TVantLinks {
public:
    TVantLinks() = default;
    TVantLinks(const TVantLinks&) = delete;
    TVantLinks& operator=(const TVantLinks&) = delete;

    TVantOwnedList<TVantLink>& Items() { return FItems; }
    const TVantOwnedList<TVantLink>& Items() const { return FItems; }

    TPageLinkEventType EventType() const { return FEventType; }
    TVantLinkAnimateType Animate() const { return FAnimate; }
    int AnimateDuration() const { return FAnimateDuration; }
    int AnimateAutoDelay() const { return FAnimateAutoDelay; }
    void SetEventType(TPageLinkEventType AValue);
    void SetAnimate(TVantLinkAnimateType AValue);
    void SetAnimateDuration(int AValue);
    void SetAnimateAutoDelay(int AValue);

    // Frees all links; the shared settings become AtClick, AmNone, 0 and 0.
    void Clear();
    // Clear, the shared settings of ALinks, then a copy of each of its links.
    void Assign(const TVantLinks& ALinks);
    // The first valid link whose area holds the point; nullptr when none.
    TVantLink* GetLinkByPoint(const QPointF& MousePos) const;
    bool HasAvailableLink() const;

    // Replaces the attributes and children of the element with the links.
    void ExportToXML(pugi::xml_node AXmlNode) const;
    // Replaces the links with those of the element; nothing for a null node. Unreadable
    // values fall back to their defaults.
    void ImportFromXML(const pugi::xml_node& AXmlNode);
    // The links as the text of a "links" element alone (no XML declaration).
    QString ToXmlStr() const;
    // Reads a text made by ToXmlStr. Raises EFormatError for text that is not XML; the
    // links are unchanged then.
    void ImportFromXMLStr(const QString& ASource);

    // For the component element: finds or appends the "links" child of the
    // "controlProperties" element and exports into it.
    void WriteToXml(pugi::xml_node AControlProperties) const;
    // Imports from the "links" child when there is one; false (links unchanged) when none.
    bool ReadFromXml(const pugi::xml_node& AControlProperties);

private:
    // Stores a shared setting and copies it into every link.
    template <typename V>
    void SetShared(V& AField, V TVantLink::*AMember, V AValue);

    TVantOwnedList<TVantLink> FItems;
    TPageLinkEventType FEventType = AtClick;
    TVantLinkAnimateType FAnimate = AmNone;
    int FAnimateDuration = 300;
    int FAnimateAutoDelay = 0;
};

class TInteractiveEntry;
class TInteractiveState;

// The link, the interaction entry and the state under a pointer (references, not owned).
struct TTriggerRecord {
    TVantLink* Link = nullptr;
    TInteractiveEntry* Entry = nullptr;
    TInteractiveState* State = nullptr;
};

void InitTrigger(TTriggerRecord& ATrigger);
void CopyTrigger(TTriggerRecord& ADest, const TTriggerRecord& ASource);

/*
 * Keeps a component's page links: changing and copying them, finding the one under the mouse, and
 * storing them in a "links" XML element. Event type and animation settings belong to the list,
 * whose setters push them down to the links it holds at that moment. They are written once, on the
 * list's element, and not per link. The string and control-properties variants all end in
 * ExportToXML and ImportFromXML.
 */
#include "interactions/VantLinksData.h"

#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "interactions/ElementAttributes.h"

#include <cstring>

void TVantLink::SetTargetPageID(const QString& AValue)
{
    // The field is stored before the handler runs, so the handler already sees the new page. It is
    // called even when the value is the same as before.
    FTargetPageID = AValue;
    if (OnLinkChange)
        OnLinkChange(this);
}

void TVantLink::Assign(const TVantLink& ALink)
{
    if (&ALink == this)
        return;
    // Written directly and not through SetTargetPageID, so copying a link does not fire
    // OnLinkChange.
    FTargetPageID = ALink.FTargetPageID;
    Area.Assign(ALink.Area);
    Title = ALink.Title;
    Enabled = ALink.Enabled;
    EventType = ALink.EventType;
    Animate = ALink.Animate;
    AnimateDuration = ALink.AnimateDuration;
    AnimateAutoDelay = ALink.AnimateAutoDelay;
}

void TVantLink::Clear()
{
    // Also bypasses the setter, so no change is reported. The area keeps its ID, shape and alt
    // text; only its rectangle is emptied.
    FTargetPageID.clear();
    Area.SetCoords(0, 0, 0, 0);
}

bool TVantLink::IsValidLink() const
{
    if (FTargetPageID.isEmpty())
        return false;
    // A page link needs a page and a non-empty area. For any other link type the area does not
    // matter and IsApplyIncludePage decides.
    return LinkType == ltPageLink ? !Area.IsEmptyCoords() : IsApplyIncludePage;
}

bool TVantLink::IsValidPageLink() const
{
    // A link whose target is LinkTargetBack is valid but names no page, so callers that need a
    // real page ID have to ask here.
    return IsValidLink() && FTargetPageID != LinkTargetBack;
}

// Sets a list field and the matching member of every link in one step, keeping the two equal. The
// member is passed as a pointer to member, and all three arguments must have the same type V.
template <typename V>
void TVantLinks::SetShared(V& AField, V TVantLink::*AMember, V AValue)
{
    AField = AValue;
    for (TVantLink* link : FItems)
        link->*AMember = AValue;
}

void TVantLinks::SetEventType(TPageLinkEventType AValue)
{
    SetShared(FEventType, &TVantLink::EventType, AValue);
}

void TVantLinks::SetAnimate(TVantLinkAnimateType AValue)
{
    SetShared(FAnimate, &TVantLink::Animate, AValue);
}

void TVantLinks::SetAnimateDuration(int AValue)
{
    SetShared(FAnimateDuration, &TVantLink::AnimateDuration, AValue);
}

void TVantLinks::SetAnimateAutoDelay(int AValue)
{
    SetShared(FAnimateAutoDelay, &TVantLink::AnimateAutoDelay, AValue);
}

void TVantLinks::Clear()
{
    FItems.Clear();
    FEventType = AtClick;
    FAnimate = AmNone;
    FAnimateDuration = 0;
    FAnimateAutoDelay = 0;
}

void TVantLinks::Assign(const TVantLinks& ALinks)
{
    // Without this test, Clear would empty the source before its links are copied.
    if (&ALinks == this)
        return;
    Clear();
    FEventType = ALinks.FEventType;
    FAnimate = ALinks.FAnimate;
    FAnimateDuration = ALinks.FAnimateDuration;
    FAnimateAutoDelay = ALinks.FAnimateAutoDelay;
    for (const TVantLink* link : ALinks.FItems)
        FItems.Add(new TVantLink(TToBeRead()))->Assign(*link);
}

TVantLink* TVantLinks::GetLinkByPoint(const QPointF& MousePos) const
{
    // Where areas overlap, the earliest link in the list wins. Invalid links are passed over, so
    // they do not hide a valid one behind them.
    for (TVantLink* link : FItems)
        if (link->IsValidLink() && link->ContainsPoint(MousePos))
            return link;
    return nullptr;
}

bool TVantLinks::HasAvailableLink() const
{
    for (const TVantLink* link : FItems)
        if (link->IsValidLink())
            return true;
    return false;
}

void TVantLinks::ExportToXML(pugi::xml_node AXmlNode) const
{
    // The element may hold an earlier export; without clearing it, the links would be appended a
    // second time.
    XmlClearNode(AXmlNode);
    // Enumerations are stored by value name, so renaming a value breaks the reading of existing
    // files.
    XmlAddAttr(AXmlNode, "eventType", EnumValueName(FEventType));
    XmlAddAttr(AXmlNode, "animate", EnumValueName(FAnimate));
    XmlAddAttr(AXmlNode, "animateAutoDelay", FAnimateAutoDelay);
    XmlAddAttr(AXmlNode, "animateDuration", FAnimateDuration);
    for (const TVantLink* link : FItems) {
        pugi::xml_node linkNode = AXmlNode.append_child("link");
        XmlAddAttr(linkNode, "targetPageID", link->TargetPageID());
        XmlAddAttr(linkNode, "linkType", EnumValueName(link->LinkType));
        XmlAddAttr(linkNode, "isApplyIncludePage", link->IsApplyIncludePage);
        XmlAddAttr(linkNode, "title", TextToUrlEncode(link->Title));
        link->Area.ExportXml(linkNode.append_child("area"));
    }
}

void TVantLinks::ImportFromXML(const pugi::xml_node& AXmlNode)
{
    // A null node leaves the list as it was, whereas an element without links empties it.
    if (!AXmlNode)
        return;
    const auto list = FirstAttributes<"eventType", "animate", "animateAutoDelay", "animateDuration">(AXmlNode);
    FEventType = XmlAttrEnum(list[0], AtClick);
    FAnimate = XmlAttrEnum(list[1], AmNone);
    FAnimateAutoDelay = XmlAttrInt(list[2], 0);
    // A missing duration reads as 300, not as the 0 that Clear sets.
    FAnimateDuration = XmlAttrInt(list[3], 300);
    FItems.Clear();
    for (pugi::xml_node linkNode = AXmlNode.first_child(); linkNode; linkNode = linkNode.next_sibling()) {
        // Skips comments and text between the elements. The element name is not tested, so any
        // child element is read as a link.
        if (linkNode.type() != pugi::node_element)
            continue;
        // A link without an area keeps the new area it is made with.
        const pugi::xml_node areaNode = FirstChildren<"area">(linkNode)[0];
        auto* link = areaNode ? new TVantLink(TToBeRead()) : new TVantLink;
        const auto attrs = FirstAttributes<"targetPageID", "linkType", "isApplyIncludePage", "title">(linkNode);
        link->SetTargetPageID(XmlAttrText(attrs[0]));
        link->LinkType = XmlAttrEnum(attrs[1], ltPageLink);
        link->IsApplyIncludePage = XmlAttrBool(attrs[2], false);
        // A link keeps the title it is made with when the file holds that title.
        if (const char* title = attrs[3].value(); std::strcmp(title, LinkDefaultTitleEncoded) != 0)
            link->Title = UrlDecodeUtf8ToText(title);
        // The link's own animation and duration stay at their defaults until it is
        // triggered, when the component brings them up to date.
        link->EventType = FEventType;
        link->AnimateAutoDelay = FAnimateAutoDelay;
        if (areaNode)
            link->Area.ImportXml(areaNode);
        FItems.Add(link);
    }
}

QString TVantLinks::ToXmlStr() const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("links");
    ExportToXML(root);
    return XmlNodeText(root);
}

void TVantLinks::ImportFromXMLStr(const QString& ASource)
{
    pugi::xml_document doc;
    // The parser needs the length in UTF-8 bytes, which can exceed the number of characters: "é"
    // is one character but two bytes.
    const QByteArray text = ASource.toUtf8();
    QString error;
    // Throws before the import begins, so text that cannot be parsed leaves the present links
    // untouched.
    if (!XmlLoadBounded(doc, text.constData(), size_t(text.size()), pugi::encoding_utf8, &error))
        throw EFormatError(QStringLiteral("Links XML cannot be read: ") + error);
    // The root element's name is not checked; its attributes and children are read whatever it is
    // called.
    ImportFromXML(doc.document_element());
}

void TVantLinks::WriteToXml(pugi::xml_node AControlProperties) const
{
    // Reuses an existing child, so repeated saving does not pile up "links" elements, of which
    // ReadFromXml would see only the first.
    pugi::xml_node node = AControlProperties.child("links");
    if (!node)
        node = AControlProperties.append_child("links");
    ExportToXML(node);
}

bool TVantLinks::ReadFromXml(const pugi::xml_node& AControlProperties)
{
    const pugi::xml_node node = AControlProperties.child("links");
    // False tells the caller that nothing was stored; the links and shared settings stay
    // unchanged.
    if (!node)
        return false;
    ImportFromXML(node);
    return true;
}

void InitTrigger(TTriggerRecord& ATrigger)
{
    // Assigning a fresh record resets fields added later as well, without a change here.
    ATrigger = TTriggerRecord();
}

void CopyTrigger(TTriggerRecord& ADest, const TTriggerRecord& ASource)
{
    ADest = ASource;
}

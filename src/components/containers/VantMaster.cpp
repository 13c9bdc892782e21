/*
 * Most of the work here happens when an instance is read from XML. The master is looked up by the
 * stored ID, or registered anew from the stored element when the project has none under it, and
 * its size is written into the element before the group base reads that. KeepStoredElement has to
 * run before XMLToProperty, which uses the kept copy and then drops it. The rest sets the size and
 * edit modes of an instance and paints its hover and selection frames.
 */
#include "components/containers/VantMaster.h"

#include <QPainter>

#include "components/ComponentServices.h"
#include "components/VantPropConsts.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"

namespace {

// Frame pen colours, alpha byte first. The size lock is tested before auto size, so an instance
// with both gets the first one.
constexpr TAlphaColor KLockedColor = 0xFFFF0000;
constexpr TAlphaColor KAutoSizeColor = 0xFF0000FF;
constexpr TAlphaColor KFrameColor = 0xFFFF33CC;

// Registers a master made from the stored instance ASource under the ID it holds; an ID
// the project cannot take gets a new one, written into the element read (AComNode).
// nullptr when the master could not be made.
IVantMasterPage* AddLostMaster(IVantMasterModule* AMasters, pugi::xml_node ASource, pugi::xml_node AComNode,
                               QString& AMasterID)
{
    // Writes the ID into both elements before the master is made: the ID travels inside the XML
    // text handed to AddMaster, and the instance goes on reading AComNode afterwards. A second
    // attempt therefore overwrites the ID in both.
    const auto add = [&]() -> IVantMasterPage* {
        XmlSetAttr(ASource, VantComXml::MasterID, AMasterID);
        XmlSetAttr(AComNode, VantComXml::MasterID, AMasterID);
        return AMasters->AddMaster(XmlNodeText(ASource), QImage());
    };
    // An empty ID skips this attempt and goes straight to a new one.
    if (!AMasterID.isEmpty()) {
        try {
            return add();
        } catch (const TVantException&) {
            // Not an ID the project takes (the master list names its files by it).
        }
    }
    // AMasterID refers to the caller's field, so the new ID reaches the instance too, even when
    // the second attempt fails as well.
    AMasterID = GetGUID();
    try {
        return add();
    } catch (const TVantException& AError) {
        AppendSysLog(QStringLiteral("The master of an instance could not be made: ") + AError.Message());
    }
    return nullptr;
}

} // namespace

// The ID made here lasts until XMLToProperty or SetMasterID puts another in its place.
TVantMaster::TVantMaster(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantCreateChildableGroup(AParentGroup, AComTypeID, AZOrder), FMasterID(GetGUID()),
      FMasterName(QStringLiteral("母版"))
{
    FIsAllowEmpty = true;
}

void TVantMaster::DoInitialize()
{
    TVantCreateChildableGroup::DoInitialize();
    // An empty set; it comes after the base call so that it replaces whatever modes the base left.
    SetSizeModes(TComSizeModes());
}

void TVantMaster::DoCreatedAsNew()
{
    TVantCreateChildableGroup::DoCreatedAsNew();
    SetEditMode(emReadonly);
}

QSizeF TVantMaster::GetMinSize() const
{
    if (FItems.isEmpty())
        return QSizeF(10, 10);
    return TVantCreateChildableGroup::GetMinSize();
}

void TVantMaster::DrawHoverFrame(QPainter& ACanvas)
{
    QPen stroke = SelStroke();
    stroke.setColor(QColor::fromRgba(SizeLocked() ? KLockedColor : IsAutoSize() ? KAutoSizeColor : KFrameColor));
    stroke.setStyle(Qt::DashLine);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(stroke);
    ACanvas.setBrush(Qt::NoBrush);
    // The inset of half a unit puts a pen of width 1 on whole pixels: a side from 0 to 100 is
    // stroked from 0.5 to 99.5.
    ACanvas.drawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5));
    ACanvas.restore();
}

void TVantMaster::DrawSelectedFrame(QPainter& ACanvas)
{
    QPen stroke = SelStroke();
    stroke.setColor(QColor::fromRgba(SizeLocked() ? KLockedColor : IsAutoSize() ? KAutoSizeColor : KFrameColor));
    const QRectF R = LocalRect().adjusted(0.5, 0.5, -0.5, -0.5);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    // Multiplied into the opacity already set, so a painter at 0.5 fills at 0.05. The restore
    // below ends this before the frame is stroked.
    ACanvas.setOpacity(ACanvas.opacity() * 0.1);
    ACanvas.fillRect(R, QColor::fromRgba(KFrameColor));
    ACanvas.restore();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(stroke);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(R);
    ACanvas.restore();
}

void TVantMaster::UpdateInspectorProps()
{
    TVantCreateChildableGroup::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::SizeLocked, false);
    SetInspectorPropVisible(VantProps::ExternalURL, false);
    SetInspectorPropVisible(VantProps::IsCommentCom, false);
    SetInspectorPropVisible(VantProps::RemarkText, false);
}

void TVantMaster::PropertyToXML(pugi::xml_node AComNode)
{
    TVantCreateChildableGroup::PropertyToXML(AComNode);
    XmlSetAttr(AComNode, VantComXml::MasterID, FMasterID);
}

// Drops an earlier copy first, so that a later read cannot take another instance's element for its
// own. An element whose master the project knows is not kept.
void TVantMaster::KeepStoredElement(const pugi::xml_node& AStoredElement)
{
    FStoredCopy.reset();
    IVantProjectModel* project = CurrentProjectModel();
    IVantMasterModule* masters = project ? project->GetMasterManager() : nullptr;
    const QString id = XmlAttrText(AStoredElement.attribute(VantComXml::MasterID));
    if (masters && (id.isEmpty() || !masters->GetMasterByID(id)))
        FStoredCopy.append_copy(AStoredElement);
}

void TVantMaster::XMLToProperty(pugi::xml_node AComNode)
{
    FMasterID = XmlAttrText(AComNode.attribute(VantComXml::MasterID));
    IVantProjectModel* project = CurrentProjectModel();
    IVantMasterModule* masters = project ? project->GetMasterManager() : nullptr;
    IVantMasterPage* master = nullptr;
    if (!masters) {
        AppendSysLog(QStringLiteral("A master instance is read without a project: it stays empty."));
    } else {
        master = FMasterID.isEmpty() ? nullptr : masters->GetMasterByID(FMasterID);
        if (!master) {
            // The stored instance whole when the loader kept it; else the element read.
            pugi::xml_document own;
            // An empty document gives a null node here, which tests false; the element read is
            // then copied into own, which has to live until AddLostMaster is done with it.
            pugi::xml_node source = FStoredCopy.document_element();
            if (!source)
                source = own.append_copy(AComNode);
            master = AddLostMaster(masters, source, AComNode, FMasterID);
        }
    }
    // Cleared after AddLostMaster and not before, because source may be a node of this document.
    FStoredCopy.reset();
    // With no master or no document of it, the title stays as it was and the element keeps its
    // stored size.
    if (IVantMasterPageDocument* document = master ? master->GetMasterDocument() : nullptr) {
        const pugi::xml_node source = document->GetMasterCtrlData();
        FMasterName = master->GetTitle();
        // The instance always has its master's size.
        XmlSetAttr(AComNode, VantComXml::Width, QString::number(XmlAttrInt(source.attribute(VantComXml::Width), 0)));
        XmlSetAttr(AComNode, VantComXml::Height, QString::number(XmlAttrInt(source.attribute(VantComXml::Height), 0)));
    }
    TVantCreateChildableGroup::XMLToProperty(AComNode);
    // The instance's link and entry cover it whole at the size its master gave it.
    const QRectF whole = GetPaddingRect();
    // The rectangle is taken after the group read, when the new size is in force. An instance
    // without a link or an entry is left as it is.
    if (TVantLink* link = Links().Items().First())
        link->Area.SetCoords(whole.left(), whole.top(), whole.right(), whole.bottom());
    if (TInteractiveEntry* entry = InteractiveEntries().Items.First())
        entry->Area.SetCoords(whole.left(), whole.top(), whole.right(), whole.bottom());
}

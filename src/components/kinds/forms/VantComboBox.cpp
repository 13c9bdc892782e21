/*
 * Draws and maintains one component in two shapes, a closed box and a box with its list open, with
 * FDropDown and FBaseHeight as the state that the other steps work from. DoTextChanged builds the
 * order the rest relies on: the box's item and link come first, line i sits at row i + 1, and the
 * box's entry comes last. Measuring turns the base height and the rows into the component's
 * height, and PrepareCache recolours the pictures that were dropped. DrawFace then places the
 * links, and UpdateLinkAreas copies their areas to the entries, so it needs a finished drawing
 * pass. Loading settles the base height before it opens the list.
 */
#include "components/kinds/forms/VantComboBox.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// The drop button's width at the box's right end.
constexpr qreal ComboButtonWidth = 20;
// Frame, separator, triangle and captions of a disabled box.
constexpr TAlphaColor ComboDisabledColor = 0xFFCCCCCC;
constexpr TAlphaColor ComboGroundColor = 0xFFFFFFFF;
// Both element names are part of the stored page: after a renaming, pages saved before would read
// the current status and a derived base height instead.
constexpr const char* ComboStateElement = "state";
constexpr const char* ComboBaseHeightElement = "baseHeight";

void SetLinkArea(TVantLink* ALink, const QRectF& ARect)
{
    ALink->Area.SetCoords(ARect.left(), ARect.top(), ARect.right(), ARect.bottom());
}

} // namespace

void TVantComboBox::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetColor(ComboGroundColor);
    SetSizeModes(TComSizeModes{SmHori, SmVert});
    SetMinSize(QSizeF(30, 16));
    FCanDrawModelSkin = false;
    FFramePicture = GetKindLookPicture(FModel, 0);
    FTrianglePicture = GetKindLookPicture(FModel, 1);
    SetSize(QSizeF(102, GetDefaultInputHeight()));
    // The resize handler is set only below, so the first base height has to be taken by hand.
    FBaseHeight = Height();
    // Resizing the closed box sets the box's height.
    OnResize = [this](TVantControl*) {
        // While the list is open the height includes the rows, so a resize then must not reach the
        // base height.
        if (!FDropDown)
            FBaseHeight = Height();
    };
}

void TVantComboBox::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantComboBox::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // Written straight to the field, so DoTextChanged does not run and the items, links and
    // entries stay as they are.
    FText = QStringLiteral(" ");
}

// The height for a closed box when the element gives none that can be used. Without a model the
// present base height stays; otherwise the project's platform decides, or the model manager's
// where there is no page worker.
float TVantComboBox::ModelBaseHeight() const
{
    if (!FModel)
        return FBaseHeight;
    IVantPageWorker* worker = PageWorker();
    const TVantPlatform platform = worker ? worker->ProjectParams().VantPlatform : ComModelManager()->Platforms();
    return static_cast<float>(FModel->GetMeasureHeightByPlatform(platform));
}

// ---------------------------------------------------------------------------------------
// properties

TAlphaColor TVantComboBox::LineColor() const
{
    return Status() == MsDisabled ? ComboDisabledColor : BorderColor();
}

TAlphaColor TVantComboBox::CaptionColor() const
{
    return Status() == MsDisabled ? ComboDisabledColor : TextColor();
}

// PrepareCache makes only pictures that are null, so a change of the line colour shows only after
// they are emptied here.
void TVantComboBox::DropPictures()
{
    FRectBmp = QImage();
    FTriangleBmp = QImage();
    FSeparatBmp = QImage();
}

void TVantComboBox::SetStatus(TVantComStatus2 AValue)
{
    // LineColor depends on the status, so the pictures in the old colour have to go with it.
    TVantStyleTextComponent::SetStatus(AValue);
    DropPictures();
    Repaint();
}

void TVantComboBox::SetBorderColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetBorderColor(AValue);
    DropPictures();
}

// Closed with four links, only link 0 is enabled; open, all four are. Call it after each change of
// FDropDown or of the order of the links.
void TVantComboBox::EnableLinks()
{
    TVantOwnedList<TVantLink>& links = FLinks.Items();
    for (int i = 0; i < links.Count(); ++i)
        links[i]->Enabled = FDropDown || i == 0;
}

void TVantComboBox::SetIsUnfolded(bool AValue)
{
    // Set before anything else: EnableLinks, the resize handler and the next measuring all read
    // it.
    FDropDown = AValue;
    EnableLinks();
    if (AValue) {
        // The closed part can't be taller than the whole component, so a larger base height is cut
        // to the present height before rows are added to it.
        if (Height() < FBaseHeight)
            FBaseHeight = Height();
        // The open height is computed from the rows, so only the width may be dragged. A locked
        // component keeps its modes, and DoSetSizeLocked sets the fitting ones once it is
        // unlocked.
        if (!SizeLocked())
            SetSizeModes(TComSizeModes{SmHori});
    } else {
        if (!SizeLocked())
            SetSizeModes(TComSizeModes{SmHori, SmVert});
        SetInspectorPropEnabled(VantProps::Height, true);
    }
    // The height itself is not changed here; the next DoMeasureSize adds the rows or takes them
    // away again.
    SetNeedMeasureSize(true);
    DispatchChange(VantProps::Height, true);
    Repaint();
}

void TVantComboBox::DoSetSizeLocked(bool AValue)
{
    TVantStyleTextComponent::DoSetSizeLocked(AValue);
    // Catches up with any opening or closing that happened while the size was locked.
    if (!AValue)
        SetSizeModes(FDropDown ? TComSizeModes{SmHori} : TComSizeModes{SmHori, SmVert});
}

void TVantComboBox::DoSelectedIndexChanged(int AIndex)
{
    TVantStyleTextComponent::DoSelectedIndexChanged(AIndex);
    if (AIndex >= 0) {
        EnableLinks();
        Repaint();
    }
}

void TVantComboBox::DoPreviewLinkItemDown(int AIndex)
{
    // Link 0 is the box's: selecting its item would put a stale copy of a line in the box.
    if (AIndex > 0)
        TVantStyleTextComponent::DoPreviewLinkItemDown(AIndex);
}

void TVantComboBox::UpdateInspectorProps()
{
    // The base's rules do not apply to the combo box.
    SetInspectorPropEnabled(VantProps::IsUnfolded, FTextItemsList.size() > 1);
}

// ---------------------------------------------------------------------------------------
// the text: the box's item and link first, then one per line; the box's entry last

void TVantComboBox::DoTextChanged(const QString& AText)
{
    // Taken before the base class handles the new text, while the height is still that of the
    // closed box.
    if (!FDropDown)
        FBaseHeight = Height();
    TVantStyleTextComponent::DoTextChanged(AText);
    TVantOwnedList<TVantLink>& links = FLinks.Items();
    TVantOwnedList<TInteractiveEntry>& entries = FInteractiveEntries.Items;

    // The link the box takes over: the one of the selected item.
    TVantLink kept{TToBeRead()}; // filled by Assign when it is used
    // Copied before the lines are parsed again, because the selected link may be moved or removed
    // by that.
    const bool hasKept = FSelectedIndex >= 0 && FSelectedIndex < links.Count();
    if (hasKept)
        kept.Assign(*links[FSelectedIndex]);

    // Once the items hold the box's item, link 0 is the box's link and the last entry the
    // box's entry: they step aside while the lines are matched with the rest, so that
    // every line keeps its own link and entry however the line count changes.
    std::unique_ptr<TVantLink> boxLink;
    std::unique_ptr<TInteractiveEntry> boxEntry;
    if (!FTextItemsList.isEmpty()) {
        if (links.Count() > 0)
            boxLink.reset(links.Take(0));
        if (entries.Count() > 0)
            boxEntry.reset(entries.Take(entries.Count() - 1));
    }

    // The selected index counts the box's item: the last row is the line count.
    const int selected = FSelectedIndex;
    ParseTextItems(0, true);
    const int lines = static_cast<int>(FTextItemsList.size());
    FSelectedIndex = std::min(selected, lines);

    // Added after the parsing, so the box's entry stands behind the entries of the lines, where
    // UpdateLinkAreas looks for it.
    TInteractiveEntry* entry = boxEntry ? entries.Add(boxEntry.release()) : ____AddEntry();
    if (!FTextItemsList.isEmpty()) {
        const QString box = FTextItemsList.value(std::clamp(FSelectedIndex, 0, lines - 1));
        // The insertion moves line i to row i + 1; from here on FTextItemsList and the links use
        // the same index.
        FTextItemsList.insert(0, box);
        // Without a link put aside, a new one is made in the list and taken out at once, so that
        // both cases reach the insertion at 0 with a link the list does not hold.
        TVantLink* link = boxLink ? boxLink.release() : links.Take(links.IndexOf(____AddLink(QString())));
        link->OnLinkChange = [this](TVantLink*) { Repaint(); };
        if (hasKept) {
            // The area keeps its own id: two links never share one.
            const QString areaID = link->Area.ID();
            link->Assign(kept);
            link->Area.SetID(areaID);
        }
        // Hands the link back to the list; until then neither the list nor boxLink owns it.
        links.Insert(0, link);
        entry->Title = box;
    }
    // A text without lines still leaves one link. A box link put aside before is not used again in
    // this case and is freed when boxLink goes out of scope.
    if (FTextItemsList.isEmpty() && links.IsEmpty())
        ____AddLink(QString())->Title = QStringLiteral("链接");
    // Insertion has shifted the links, so which of them is link 0 has to be applied anew.
    EnableLinks();
    Repaint();
}

// ---------------------------------------------------------------------------------------
// measuring and drawing

void TVantComboBox::DoMeasureSize()
{
    TVantStyleTextComponent::DoMeasureSize();
    // Rows can't be measured without a canvas, so the height the base class left stays.
    if (!HasCanvas())
        return;
    qreal h = FBaseHeight;
    if (FDropDown) {
        PrepareCanvasFont();
        // With a text height of 16.3 a row takes 17 + 2 = 19; a base height of 24 and three lines
        // then give 24 + 3 * 19 = 81. The loop starts at 1 because item 0 is the box itself.
        const qreal row = std::ceil(KindTextSize(QStringLiteral("^Ljp"), TextFont()).height()) + 2;
        for (int i = 1; i < FTextItemsList.size(); ++i)
            h += row;
    }
    SetHeight(static_cast<float>(h));
}

void TVantComboBox::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    const TAlphaColor color = LineColor();
    if (FTriangleBmp.isNull() && !FTrianglePicture.IsNull())
        FTriangleBmp = ChangeBitmapColor(FTrianglePicture.Bitmap, color);
    if (FRectBmp.isNull() && !FFramePicture.IsNull())
        FRectBmp = ChangeBitmapColor(FFramePicture.Bitmap, color);
    // The common picture may be absent; the separator then stays null, DrawFace leaves it out, and
    // the next call looks for it again.
    if (FSeparatBmp.isNull())
        if (const QImage* line = GetModelCommonAsset(QStringLiteral("VLine_1")))
            FSeparatBmp = ChangeBitmapColor(*line, color);
}

void TVantComboBox::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Without the frame picture nothing more is drawn and no link area is placed.
    if (FRectBmp.isNull())
        return;
    if (FSelectedIndex >= FTextItemsList.size())
        SetSelectedIndex(0);
    const qreal W = Width();
    const qreal H = Height();
    const qreal base = FBaseHeight;
    const QRectF box(0, 0, W, base);

    // White goes under the whole component first; the chosen colour then covers only the caption's
    // part, so the drop button and the list stay white.
    ACanvas.fillRect(LocalRect(), QColor::fromRgba(ComboGroundColor));
    if (W - ComboButtonWidth > 0)
        ACanvas.fillRect(QRectF(0, 0, W - ComboButtonWidth, base), QColor::fromRgba(Color()));
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    ACanvas.setPen(QColor::fromRgba(CaptionColor()));
    DrawKindScale9(ACanvas, FRectBmp, FFramePicture.Scale9, box);
    if (W > ComboButtonWidth && !FSeparatBmp.isNull())
        DrawKindPicture(
            ACanvas, FSeparatBmp,
            QRectF(QPointF(W - ComboButtonWidth, 1), QPointF(W - ComboButtonWidth + FSeparatBmp.width(), base - 1)));
    if (W > ComboButtonWidth * 3 / 4 && !FTriangleBmp.isNull()) {
        const QSizeF size = FTriangleBmp.size();
        // W - 10 is the middle of the 20 wide button. At a width of 102 a triangle 9 wide starts
        // at 102 - 10 - 4.5 = 87.5, which rounds to the even 88, so the picture lies on whole
        // pixels.
        const QPointF topLeft(RoundHalfEven(W - 10 - size.width() / 2), RoundHalfEven(base / 2 - size.height() / 2));
        DrawKindPicture(ACanvas, FTriangleBmp, QRectF(topLeft, size));
    }
    TVantOwnedList<TVantLink>& links = FLinks.Items();
    // Closed, the box's link covers the component; open, it ends at the base height so that it
    // does not lie over the rows.
    if (!links.IsEmpty())
        SetLinkArea(links[0], FDropDown ? box : LocalRect());

    if (!FTextItemsList.isEmpty()) {
        // A negative index means no selection and shows item 0. The right edge, W - 24, keeps 4
        // pixels clear of the button.
        const int selected = std::max(FSelectedIndex, 0);
        DrawKindText(ACanvas, QRectF(QPointF(4, 0), QPointF(W - 24, base)), FTextItemsList[selected], false, 1, HaLeft,
                     VaMiddle);
        if (FDropDown && FTextItemsList.size() >= 2) {
            const qreal h = std::ceil(KindTextSize(QStringLiteral("^p"), TextFont()).height());
            qreal y = base;
            for (int r = 1; r < FTextItemsList.size(); ++r) {
                const QRectF row(QPointF(0, y), QPointF(W, y + h));
                if (r == FSelectedIndex)
                    ACanvas.fillRect(row, QColor::fromRgba(FSelectedColor));
                DrawKindText(ACanvas, QRectF(QPointF(4, y), QPointF(W, y + h)), FTextItemsList[r], false, 1, HaLeft,
                             VaMiddle);
                // There may be fewer links than rows; such a row is drawn but gets no area.
                if (r < links.Count())
                    SetLinkArea(links[r], row);
                // The 2 pixels between rows are the ones DoMeasureSize adds for each row; change
                // both together or the rows no longer fill the list. They belong to no link.
                y += h + 2;
            }
        }
        // Drawn after the rows, so the highlight of a selected row does not cover the list's
        // frame.
        if (FDropDown)
            DrawKindScale9(ACanvas, FRectBmp, FFramePicture.Scale9, QRectF(QPointF(0, base), QPointF(W, H)));
    }
    ACanvas.restore();
}

void TVantComboBox::UpdateLinkAreas(QPainter& ACanvas)
{
    // Entry i belongs to line i, i.e. to row i + 1; the last entry is the box's. Rows of
    // a closed list cannot be reached.
    TVantOwnedList<TVantLink>& links = FLinks.Items();
    TVantOwnedList<TInteractiveEntry>& entries = FInteractiveEntries.Items;
    if (links.IsEmpty() || entries.IsEmpty())
        return;
    // With three lines there are four entries: entries 0 to 2 take the areas of links 1 to 3, and
    // entry 3 takes that of link 0.
    const int rows = entries.Count() - 1;
    for (int i = 0; i < rows; ++i) {
        TVantLinkArea& area = entries[i]->Area;
        if (FDropDown && i + 1 < links.Count())
            area.Coords = links[i + 1]->Area.Coords;
        else
            area.SetCoords(0, 0, 0, 0);
    }
    entries[rows]->Area.Coords = links[0]->Area.Coords;
    for (int i = 0; i < links.Count(); ++i)
        if (links[i]->Enabled)
            DrawItemFlags(ACanvas, i);
}

// ---------------------------------------------------------------------------------------
// the element

void TVantComboBox::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    XmlSetChildText(props, ComboStateElement, EnumValueName(Status()));
    XmlSetChildText(props, VantComXml::IsUnfolded, XmlBoolText(FDropDown));
    // The open height contains the rows, so the base height is stored on its own; closed, both are
    // the same measure.
    WriteKindFloat(props, ComboBaseHeightElement, FDropDown ? FBaseHeight : Height());
}

void TVantComboBox::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    if (!props)
        return;
    SetStatus(ReadKindEnum(props, ComboStateElement, Status()));
    const bool unfolded = ReadKindBool(props, VantComXml::IsUnfolded, false);
    // A stored base height wins. Without one, the height of an open box includes its list and
    // can't serve, so the model's is used; a closed box uses its own height unless that is 0.
    if (props.child(ComboBaseHeightElement))
        FBaseHeight = ReadKindKeptFloat(props, ComboBaseHeightElement, Height());
    else if (unfolded)
        FBaseHeight = ModelBaseHeight();
    else if (Height() != 0)
        FBaseHeight = Height();
    else
        FBaseHeight = ModelBaseHeight();
    // Comes last because opening compares the height with the base height and asks for a measuring
    // that starts from it.
    SetIsUnfolded(unfolded);
}

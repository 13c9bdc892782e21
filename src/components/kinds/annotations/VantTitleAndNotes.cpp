/*
 * Sets up, paints and stores a heading, two braces with a note beside them, a paper note with a
 * strip on top, and a map placeholder. The brace base class does the shared work: it keeps the
 * look's picture untouched and makes a recoloured, possibly turned copy in PrepareCache, which
 * DrawFace then paints. The horizontal and vertical kinds supply just the rectangles, the
 * alignment and the turn, and a change of colour or direction empties the copy so that it is made
 * again. The paper note has no such copy and works out its outline and strip from its current size
 * at each paint.
 */
#include "components/kinds/annotations/VantTitleAndNotes.h"

#include <QPainter>
#include <algorithm>

#include "components/PageWorkerServices.h"
#include "components/VantComModels.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// The depth of the brace band and the note's distance from the brace's edge.
constexpr qreal CurlyBand = 15;
// Three units more than the band, so the note does not touch the brace.
constexpr qreal CurlyNoteGap = 18;
constexpr TAlphaColor CurlyColor = 0xFF444444;
// Both brace kinds write and read this element name, so changing it would lose the direction in
// pages already saved.
const char* const CurlyDirectionElement = "direction";

} // namespace

// =======================================================================================
// TVantTitle

void TVantTitle::DoInitialize()
{
    TVantLabel::DoInitialize();
    // Without a model there is no catalogue size to ask for, so the label's own settings stay.
    if (!FModel)
        return;
    // A heading keeps its own size when the page's default text size changes.
    IVantPageWorker* worker = PageWorker();
    // The platform comes from the open project when there is a page worker, and from the model
    // manager otherwise.
    FTextSize =
        FModel->GetTextSizeByPlatform(worker ? worker->ProjectParams().VantPlatform : ComModelManager()->Platforms());
    SetUseDefaultTextSize(false);
    SetNeedMeasureSize(true);
}

void TVantTitle::SetDefaultText()
{
    // The base runs first because its default text is then overwritten by the heading's own.
    TVantStyleTextComponent::SetDefaultText();
    FText = QStringLiteral("标题");
}

// =======================================================================================
// Braces

void TVantCurly::DoInitialize()
{
    // Loads the brace picture, which the derived kinds measure for their size; they must therefore
    // call this before they set width or height.
    TVantStyleTextComponent::DoInitialize();
    SetMinSize(QSizeF(10, 10));
    FCurlyBmp = GetKindLookPicture(FModel, 0).Bitmap;
    SetTextHAlign(HaCenter);
    // Going through the setter also drops a copy made from an earlier picture.
    SetColor(CurlyColor);
}

void TVantCurly::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantCurly::SetDefaultText()
{
    FText = QStringLiteral("正文内容");
}

void TVantCurly::DoTextChanged(const QString& AText)
{
    // FText is assigned after the base call, so the value set here is the one that stays. An
    // emptied text turns back into the default note instead of leaving the brace bare.
    TVantStyleTextComponent::DoTextChanged(AText);
    if (AText.isEmpty())
        SetDefaultText();
    else
        FText = AText;
    Repaint();
}

void TVantCurly::SetColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetColor(AValue);
    // A null copy means "out of date": PrepareCache makes a new one in the new colour.
    FDrawingBmp = QImage();
}

void TVantCurly::DropBrace()
{
    FDrawingBmp = QImage();
    Repaint();
}

void TVantCurly::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Keeps a copy that is still valid, and gives up when the look has no brace picture, in which
    // case DrawFace paints neither brace nor note.
    if (!FDrawingBmp.isNull() || FCurlyBmp.isNull())
        return;
    // Each copy starts from the untouched picture, so earlier colours and turns do not add up.
    FDrawingBmp = ChangeBitmapColor(FCurlyBmp, Color());
    // The turn is baked into the copy, which is why a new direction has to drop it.
    if (IsTurned())
        RotateBitmap(FDrawingBmp, 180);
}

void TVantCurly::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    if (FDrawingBmp.isNull())
        return;
    DrawKindPicture(ACanvas, FDrawingBmp, BraceRect());
    // The saved state keeps the note's font and pen from leaking into later painting.
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    DrawKindText(ACanvas, NoteRect(), FText, true, 1, NoteHAlign(), NoteVAlign(), LineSpacingValue());
    ACanvas.restore();
}

void TVantHCurly::DoInitialize()
{
    TVantCurly::DoInitialize();
    // Room for the brace plus one input line for the note. A null picture has height 0, which
    // leaves just the input line.
    SetHeight(FCurlyBmp.height() + GetDefaultInputHeight());
    SetWidth(180);
}

void TVantHCurly::SetDirection(TVantHCurlyDir AValue)
{
    // An unchanged direction keeps the finished copy and causes no repaint.
    if (AValue == FDir)
        return;
    FDir = AValue;
    DropBrace();
}

QRectF TVantHCurly::BraceRect() const
{
    // With a height of 60 the band is 45 to 60 at the bottom or 0 to 15 at the top. With a height
    // of 10 it shrinks to 0 to 10 instead of leaving the component.
    const qreal W = Width();
    const qreal H = Height();
    if (FDir == DrBottom)
        return Ltrb(0, std::max<qreal>(H - CurlyBand, 0), W, H);
    return Ltrb(0, 0, W, std::min(LocalRect().bottom(), CurlyBand));
}

QRectF TVantHCurly::NoteRect() const
{
    // With a height of 60 the note gets 0 to 42 above a bottom brace, or 18 to 60 below a top one.
    if (FDir == DrBottom)
        return Ltrb(0, 0, Width(), Height() - CurlyNoteGap);
    return Ltrb(0, CurlyNoteGap, Width(), Height());
}

void TVantHCurly::PropertyToXML(pugi::xml_node ANode)
{
    TVantCurly::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    // The direction is stored by its name, and only when the base has left a properties node to
    // hold it.
    if (props)
        XmlSetChildText(props, CurlyDirectionElement, EnumValueName(FDir));
}

void TVantHCurly::XMLToProperty(pugi::xml_node ANode)
{
    TVantCurly::XMLToProperty(ANode);
    // Without the element, or with a name that is no direction, the brace runs along the top.
    SetDirection(ReadKindEnum(ANode.child("controlProperties"), CurlyDirectionElement, DrTop));
}

void TVantVCurly::DoInitialize()
{
    TVantCurly::DoInitialize();
    // The horizontal kind's sizing with the axes swapped: the picture's width counts here and the
    // length of 180 is the height.
    SetWidth(FCurlyBmp.width() + GetDefaultInputHeight());
    SetHeight(180);
}

void TVantVCurly::SetDirection(TVantVCurlyDir AValue)
{
    if (AValue == FDir)
        return;
    FDir = AValue;
    DropBrace();
}

QRectF TVantVCurly::BraceRect() const
{
    // With a width of 100 the band is 85 to 100 on the right or 0 to 15 on the left, and it is cut
    // to the width of a narrower component.
    const qreal W = Width();
    const qreal H = Height();
    if (FDir == DrRight)
        return Ltrb(std::max<qreal>(W - CurlyBand, 0), 0, W, H);
    return Ltrb(0, 0, std::min<qreal>(W, CurlyBand), H);
}

QRectF TVantVCurly::NoteRect() const
{
    // The note's text is aligned towards the brace: with a width of 100 it ends at 82 for a right
    // brace and starts at 18 for a left one.
    if (FDir == DrRight)
        return Ltrb(0, 0, Width() - CurlyNoteGap, Height());
    return Ltrb(CurlyNoteGap, 0, Width(), Height());
}

void TVantVCurly::PropertyToXML(pugi::xml_node ANode)
{
    TVantCurly::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    if (props)
        XmlSetChildText(props, CurlyDirectionElement, EnumValueName(FDir));
}

void TVantVCurly::XMLToProperty(pugi::xml_node ANode)
{
    TVantCurly::XMLToProperty(ANode);
    // A missing element or a name that is no direction keeps the direction.
    SetDirection(ReadKindEnum(ANode.child("controlProperties"), CurlyDirectionElement, FDir));
}

// =======================================================================================
// TVantStickyNote

void TVantStickyNote::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FBarBmp = GetKindLookPicture(FModel, 1).Bitmap;
    // The width after the base's setup, before the size below is applied, is the reference by
    // which StripRect scales the strip.
    FInitWidth = FMeasuredW;
    SetSize(QSizeF(109, 123));
}

void TVantStickyNote::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantStickyNote::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // Without a model the base's default text remains.
    if (FModel)
        FText = FModel->GetCatalogueName();
}

QPolygonF TVantStickyNote::PaperOutline() const
{
    const QRectF L = LocalRect();
    const qreal W = Width();
    const qreal H = Height();
    // The paper starts at half the strip's height, so the strip lies half above its top edge.
    const QRectF P(QPointF(0, FBarBmp.height() / 2.0), L.bottomRight());
    if (ComModelManager()->ComponentSkinType() == McWireframe)
        return QPolygonF(P);
    // The uneven edges are percentages of the size. For 200 by 100 with a strip 20 high, the top
    // is at 10, the lowered points are at 11, the notch runs from x 180 over 186 to 200, and the
    // bottom left corner is cut from (4, 100) to (0, 90). The min and max calls keep the points
    // inside a very small sheet.
    const qreal lowTop = std::min(P.top() + H / 100, P.bottom());
    return QPolygonF({{P.left(), lowTop},
                      {std::min(P.left() + 5 * W / 100, P.right()), P.top()},
                      {std::max(P.right() - 10 * W / 100, P.left()), P.top()},
                      {std::max(P.right() - 7 * W / 100, P.left()), lowTop},
                      {P.right(), P.top()},
                      {P.right(), P.bottom()},
                      {std::min(P.left() + 2 * W / 100, P.right()), P.bottom()},
                      {P.left(), std::max(P.bottom() - 10 * H / 100, P.top())}});
}

QRectF TVantStickyNote::StripRect() const
{
    const QRectF L = LocalRect();
    // Also guards the division by the reference width below.
    if (FBarBmp.isNull() || FInitWidth <= 0)
        return QRectF();
    // Only the width scales: a strip 40 wide on a note grown from 100 to 200 becomes 80 wide, from
    // 60 to 140, at its own height.
    const qreal sw = FBarBmp.width() * L.width() / FInitWidth;
    const qreal mid = L.right() / 2;
    return QRectF(QPointF(std::max(L.left(), mid - sw / 2), 0),
                  QPointF(std::min(L.right(), mid + sw / 2), std::min<qreal>(FBarBmp.height(), L.bottom())));
}

void TVantStickyNote::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(Qt::NoPen);
    ACanvas.setBrush(QColor::fromRgba(Color()));
    ACanvas.drawPolygon(PaperOutline());
    ACanvas.restore();
    // The strip is painted after the paper because it overlaps the paper's upper edge.
    const QRectF strip = StripRect();
    if (!strip.isNull())
        DrawKindPicture(ACanvas, FBarBmp, strip);
    const qreal b = FBarBmp.height();
    const QRectF L = LocalRect();
    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // The text starts 10 below the strip. At 109 by 123 with a strip 20 high it fills 12 to 97
    // across and 30 to 117 down.
    DrawKindText(ACanvas, Ltrb(12, b + 10, L.right() - 12, L.bottom() - 6), FText, true, 1, FTextHAlign, VaTop,
                 LineSpacingValue());
    ACanvas.restore();
}

// =======================================================================================
// TVantMap

void TVantMap::DoInitialize()
{
    TVantComponent::DoInitialize();
    // Only the starting size is set here; painting is left to the base.
    SetSize(QSizeF(200, 180));
}

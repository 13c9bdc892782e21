/*
 * Paints a text bubble with a pointed tip and a small numbered marker. The bubble loads its body
 * and tip pictures when it is initialised, and a change of colour or direction only marks the tip
 * as out of date. PrepareCache then reserves room on the tip's side and fills the tip's inside
 * with the colour, and DrawFace relies on both results, so it has to run afterwards. The marker
 * keeps no prepared picture and chooses its shape from its current size at each paint.
 */
#include "components/kinds/annotations/VantTooltip.h"

#include <QPainter>
#include <QPolygonF>
#include <initializer_list>
#include <utility>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// A closed outline through the points.
QPainterPath TipOutline(std::initializer_list<QPointF> APoints)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(APoints)));
    // addPolygon leaves the outline open, so the last edge is added here.
    path.closeSubpath();
    return path;
}

// Where the tip picture of a direction is drawn: W, H the component's size, tw, th the
// picture's, o the overlap with the body.
QRectF TipTarget(TAroundDirection ADirection, qreal W, qreal H, qreal tw, qreal th, qreal o)
{
    // Corner tips sit 15 in from the side, middle tips are centred. For W 100, H 40, a 16 by 12
    // picture and an overlap of 1, the left top tip covers (15, 0) to (31, 13) and the right
    // bottom one (69, 27) to (85, 40). The middle tips use a fixed overlap of 1 and ignore o.
    switch (ADirection) {
    case AdLeftTop:
        return Ltrb(15, 0, 15 + tw, th + o);
    case AdTop:
        return Ltrb(W / 2 - tw / 2, 0, W / 2 + tw / 2, th + 1);
    case AdRightTop:
        return Ltrb(W - 15 - tw, 0, W - 15, th + o);
    case AdRight:
        return Ltrb(W - tw - 1, H / 2 - th / 2, W, H / 2 + th / 2);
    case AdRightBottom:
        return Ltrb(W - tw - 15, H - th - o, W - 15, H);
    case AdBottom:
        return Ltrb(W / 2 - tw / 2, H - th - 1, W / 2 + tw / 2, H);
    case AdLeftBottom:
        return Ltrb(15, H - th - o, 15 + tw, H);
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enumeration.
    case AdLeft:
        break;
    }
    return Ltrb(0, H / 2 - th / 2, tw + 1, H / 2 + th / 2);
}

// The eight tip outlines of a look: two given, six mirrored and turned.
std::array<QPainterPath, 8> MakeTipPaths(bool ASketch)
{
    std::array<QPainterPath, 8> paths;
    QPainterPath leftTop, top;
    QSizeF leftTopSize, topSize;
    // The points are in the coordinates of the tip pictures and follow their strokes in whole
    // steps, so they must change together with the pictures.
    if (ASketch) {
        leftTop = TipOutline({{0, 12}, {0, 11},  {3, 11},  {3, 10},  {4, 10},  {4, 9},   {5, 9},   {5, 6},  {6, 6},
                              {6, 5},  {7, 5},   {7, 6},   {8, 6},   {8, 7},   {9, 7},   {9, 8},   {11, 8}, {11, 9},
                              {12, 9}, {12, 10}, {13, 10}, {14, 10}, {14, 11}, {15, 11}, {15, 12}, {16, 12}});
        top = TipOutline({{0, 11},
                          {5, 11},
                          {5, 10},
                          {6, 10},
                          {6, 9},
                          {7, 9},
                          {7, 6},
                          {8, 6},
                          {8, 7},
                          {9, 7},
                          {9, 9},
                          {10, 9},
                          {10, 10},
                          {11, 10},
                          {11, 11},
                          {16, 11},
                          {16, 12},
                          {0, 12}});
        // The box in which the outlines are mirrored and turned. It has to match their extent,
        // here x up to 16 and y up to 12, or the derived tips would be shifted.
        leftTopSize = topSize = QSizeF(16, 12);
    } else {
        leftTop = TipOutline({{4, 10},
                              {4, 8},
                              {3, 8},
                              {3, 4},
                              {5, 4},
                              {5, 5},
                              {7, 5},
                              {7, 6},
                              {8, 6},
                              {8, 7},
                              {10, 7},
                              {10, 8},
                              {11, 8},
                              {11, 9},
                              {13, 9},
                              {13, 10}});
        top = TipOutline({{0, 9},  {3, 9},  {3, 8},  {5, 8},  {5, 7},  {6, 7},  {6, 6},   {7, 6},
                          {7, 5},  {8, 5},  {8, 3},  {9, 3},  {9, 4},  {10, 4}, {10, 6},  {11, 6},
                          {11, 7}, {12, 7}, {12, 8}, {14, 8}, {14, 9}, {17, 9}, {17, 10}, {0, 10}});
        // The top outline fills this box; the corner outline is narrower but is turned within the
        // same box.
        leftTopSize = topSize = QSizeF(17, 10);
    }
    // The array is indexed by direction. The corner outline yields the four corner tips and the
    // top outline the four middle ones, so an edit to either shows up in four places.
    paths[AdLeftTop] = leftTop;
    paths[AdTop] = top;
    paths[AdLeftBottom] = RotatePathData(leftTop, 0, leftTopSize, 2);
    paths[AdRightTop] = RotatePathData(leftTop, 0, leftTopSize, 1);
    paths[AdRightBottom] = RotatePathData(leftTop, 180, leftTopSize, 0);
    paths[AdBottom] = RotatePathData(top, 0, topSize, 2);
    paths[AdRight] = RotatePathData(top, 90, topSize, 0);
    paths[AdLeft] = RotatePathData(top, -90, topSize, 0);
    return paths;
}

} // namespace

// =======================================================================================
// TVantTooltip

TToolTipDirection::TToolTipDirection(QObject* AParent) : TIconEnum(AParent)
{
    // Pictures of the shared cache, loaded once.
    for (const char* name : {"tip_left_top_d", "tip_top_d", "tip_right_top_d", "tip_right_d", "tip_right_bottom_d",
                             "tip_bottom_d", "tip_left_bottom_d", "tip_left_d"})
        FIcons.append(TResourceManager::GetPicRes(QString::fromLatin1(name)));
}

// The direction object is created without a parent, so the tooltip owns it and deletes it in the
// destructor. It exists before DoInitialize, which already uses it.
TVantTooltip::TVantTooltip(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantStyleTextComponent(AParentGroup, AComTypeID, AZOrder), FTipDirection(new TToolTipDirection)
{
}

TVantTooltip::~TVantTooltip()
{
    delete std::exchange(FTipDirection, nullptr);
}

void TVantTooltip::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    FIsNeedRepaintDrawingBmp = true;
    const bool mobile = IsMobilePlatform();
    SetHeight(static_cast<float>(GetDefaultBarHeight()));
    SetWidth(mobile ? 300 : 100);
    SetMinSize(QSizeF(45, 30));
    // Must be known before the outlines, the tip's room and the corner radius are chosen below.
    FSketch = ComModelManager()->ComponentSkinType() == McSketch;
    FBgBmp = GetKindLookPicture(FModel, 0);
    // Look pictures 1 to 8 are the tips in the order of the directions.
    for (int i = 0; i < 8; ++i)
        FTipBmps[static_cast<size_t>(i)] = GetKindLookPicture(FModel, i + 1);
    BuildTipPaths();
    const TKindLookPicture& top = FTipBmps[AdTop];
    // The room is the top tip's height less the border's inset, so the tip reaches into the
    // border: a picture 12 high gives 10 in the sketch look and 11 otherwise. This one value
    // serves all four sides.
    FTipPadding =
        top.IsNull() ? 0 : static_cast<float>(top.Bitmap.deviceIndependentSize().height() - (FSketch ? 2 : 1));
    FCornerRadius = FSketch ? 10 : 4;
    FDrawingTipBmp = QImage();
    // Room at the bottom suits the initial direction; PrepareCache sets it anew for the actual
    // one.
    FCPadding = QMarginsF(0, 0, 0, FTipPadding);
    // Passing the own object changes no value; it marks the tip for rebuilding and repaints.
    SetDirection(FTipDirection);
    SetTextHAlign(HaCenter);
    SetTextVAlign(VaMiddle);
}

void TVantTooltip::BuildTipPaths()
{
    // The same for every tooltip of a look: made once per look and shared.
    static const std::array<QPainterPath, 8> sketch = MakeTipPaths(true);
    // Both sets are built at the first call, whichever look is current, and the member receives a
    // copy of the matching one.
    static const std::array<QPainterPath, 8> wireframe = MakeTipPaths(false);
    FTipPaths = FSketch ? sketch : wireframe;
}

void TVantTooltip::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantTooltip::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // Replaces the text that the base has just set.
    FText = QStringLiteral("工具提示");
}

// ---------------------------------------------------------------------------------------
// properties

void TVantTooltip::SetDirection(TToolTipDirection* AValue)
{
    // Only the value is copied, so the caller keeps its object. When the own object comes back
    // after being edited in place there is nothing to copy, but the tip still has to be rebuilt,
    // so the lines below run in every case.
    if (AValue && AValue != FTipDirection)
        FTipDirection->SetDirection(AValue->Direction());
    FIsNeedRepaintDrawingBmp = true;
    Repaint();
}

void TVantTooltip::SetTipDirection(TAroundDirection AValue)
{
    FTipDirection->SetDirection(AValue);
    // Assigning the own object again serves to mark the tip and repaint.
    SetDirection(FTipDirection);
}

void TVantTooltip::SetColor(TAlphaColor AValue)
{
    TVantStyleTextComponent::SetColor(AValue);
    // The tip's inside holds the colour in its pixels, so a new colour needs a new tip although
    // the direction is the same.
    SetDirection(FTipDirection);
}

void TVantTooltip::DoTextChanged(const QString& AText)
{
    TVantStyleTextComponent::DoTextChanged(AText);
    FText = AText;
}

// ---------------------------------------------------------------------------------------
// drawing

void TVantTooltip::PrepareCache()
{
    TVantStyleTextComponent::PrepareCache();
    // Paints between two changes reuse the finished tip and room.
    if (!FIsNeedRepaintDrawingBmp)
        return;
    // Cleared before the work, so a look without a picture for this direction is not tried again
    // until something changes.
    FIsNeedRepaintDrawingBmp = false;
    FDrawingTipBmp = QImage();
    const TAroundDirection direction = TipDirection();
    // Rounded to whole units so that the body's edge does not fall between them.
    const qreal room = RoundHalfEven<double>(FTipPadding);
    // Only the tip's side gets room; the margins are in the order left, top, right, bottom. With a
    // room of 10 and a bottom tip, a content height of 40 leaves a body 30 high.
    switch (direction) {
    case AdLeftTop:
    case AdTop:
    case AdRightTop:
        FCPadding = QMarginsF(0, room, 0, 0);
        break;
    case AdRight:
        FCPadding = QMarginsF(0, 0, room, 0);
        break;
    case AdRightBottom:
    case AdBottom:
    case AdLeftBottom:
        FCPadding = QMarginsF(0, 0, 0, room);
        break;
    case AdLeft:
        FCPadding = QMarginsF(room, 0, 0, 0);
        break;
    }
    const TKindLookPicture& tip = FTipBmps[direction];
    // The tip stays null here, and DrawFace then paints nothing at all.
    if (tip.IsNull())
        return;
    // The inside meets the strokes and covers the body's border where the tip sits: it is
    // filled without antialiasing, at full strength (the component's opacity applies
    // when the picture is drawn).
    FDrawingTipBmp = tip.Bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Paints into the tooltip's own image, so the look's picture keeps its pixels for the next
    // colour. The painter ends with this method, before DrawFace uses the image.
    QPainter painter(&FDrawingTipBmp);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(FTipPaths[direction], QColor::fromRgba(Color()));
}

void TVantTooltip::DrawFace(QPainter& ACanvas)
{
    // Body, tip and text appear together or not at all.
    if (FDrawingTipBmp.isNull() || FBgBmp.IsNull())
        return;
    const qreal W = Width();
    const qreal H = Height();
    // Uses the room from PrepareCache, so the body ends where the tip begins.
    QRectF body = GetContentRect().marginsRemoved(FCPadding);
    DrawKindScale9(ACanvas, FBgBmp.Bitmap, FBgBmp.Scale9, body, true);

    // The colour is laid over the body picture but leaves its outer 2 or 1 units free, so the
    // border stays visible. The tip's room was reduced by the same amounts in DoInitialize.
    const qreal inset = FSketch ? 2 : 1;
    body.adjust(inset, inset, -inset, -inset);
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(Qt::NoPen);
    ACanvas.setBrush(QColor::fromRgba(Color()));
    ACanvas.drawRoundedRect(body, FCornerRadius, FCornerRadius);
    ACanvas.restore();

    const QSizeF tipSize = FDrawingTipBmp.deviceIndependentSize();
    // Reaches only the corner tips. A picture 10 high at the bottom of a component 40 high starts
    // at 29.8, while the body, with a room of 9, ends at 31.
    const qreal overlap = FSketch ? 1 : 0.2;
    // Painted after the body's fill, because the tip's inside has to cover the border where the
    // two meet.
    DrawKindPicture(ACanvas, FDrawingTipBmp,
                    TipTarget(TipDirection(), W, H, tipSize.width(), tipSize.height(), overlap));

    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // The body is already inset here, so the text keeps 8 units from the bubble's edge in the
    // sketch look and 7 otherwise.
    DrawKindText(ACanvas, body.adjusted(6, 6, -6, -6), FText, true, 1, FTextHAlign, FTextVAlign);
    ACanvas.restore();
}

// ---------------------------------------------------------------------------------------
// the element

void TVantTooltip::PropertyToXML(pugi::xml_node ANode)
{
    TVantStyleTextComponent::PropertyToXML(ANode);
    pugi::xml_node props = ANode.child("controlProperties");
    // Stored by name under the properties node that the base call leaves behind; without that node
    // nothing is written.
    if (props)
        XmlSetChildText(props, VantComXml::Direction, EnumValueName(TipDirection()));
}

void TVantTooltip::XMLToProperty(pugi::xml_node ANode)
{
    TVantStyleTextComponent::XMLToProperty(ANode);
    const pugi::xml_node props = ANode.child("controlProperties");
    // Without a properties node the current direction stays. With one, a direction that cannot be
    // read becomes the left bottom one, even if another was set before.
    if (props)
        SetTipDirection(ReadKindEnum(props, VantComXml::Direction, AdLeftBottom));
}

// =======================================================================================
// TVantCallOut

void TVantCallOut::DoInitialize()
{
    TVantStyleTextComponent::DoInitialize();
    SetSize(QSizeF(28, 28));
    SetMinSize(QSizeF(24, 24));
    FSketch = ComModelManager()->ComponentSkinType() == McSketch;
    // Only the sketch look paints this picture, but its size decides between circle and rectangle
    // in every look.
    FBorderBmp = GetKindLookPicture(FModel, 0);
    // The text of an element read next replaces it.
    if (!PropertiesFollow())
        SetText(QStringLiteral("1"));
}

void TVantCallOut::LoadLookFromModel()
{
    TVantStyleTextComponent::LoadLookFromModel();
    SetDefaultText();
}

void TVantCallOut::SetDefaultText()
{
    TVantStyleTextComponent::SetDefaultText();
    // Writes the field directly, whereas DoInitialize goes through SetText.
    FText = QStringLiteral("1");
}

bool TVantCallOut::IsSmall() const
{
    // Both sides must be strictly smaller than the picture's: against a 40 by 40 picture, 28 by 28
    // is small, while 60 by 30 and 40 by 40 are not.
    const QSizeF picture = FBorderBmp.Bitmap.deviceIndependentSize();
    return picture.width() > Width() && picture.height() > Height();
}

void TVantCallOut::DrawFace(QPainter& ACanvas)
{
    TVantStyleTextComponent::DrawFace(ACanvas);
    // Stops the other looks too, although they do not paint the picture, because the shape is
    // chosen by its size.
    if (FBorderBmp.IsNull())
        return;
    const qreal W = Width();
    const qreal H = Height();
    const QRectF local = LocalRect();
    const bool small = IsSmall();
    QRectF R = local;
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    ACanvas.setPen(Qt::NoPen);
    ACanvas.setBrush(QColor::fromRgba(Color()));
    if (FSketch) {
        // Keeps the fill inside the drawn border: at 60 by 60 it runs from (3, 2) to (57, 56). The
        // picture is painted first and the colour goes on top of it.
        R.adjust(3, 2, -3, -4);
        DrawBitmapWithScale9(ACanvas, FBorderBmp.Bitmap, FBorderBmp.Scale9, AllSides, true, false, true, true, true,
                             local, 1);
        // The circle has its own inset, so at 28 by 28 it fills (2, 2) to (24, 24).
        if (small)
            ACanvas.drawEllipse(QRectF(QPointF(2, 2), QPointF(W - 4, H - 4)));
        else
            ACanvas.drawRoundedRect(R, 12, 12);
    } else if (small) {
        // Round only when width and height are equal; otherwise it is an oval filling the
        // component.
        ACanvas.drawEllipse(local);
    } else {
        ACanvas.drawRoundedRect(local, 12, 12);
    }
    ACanvas.restore();

    ACanvas.save();
    PrepareCanvasFont(&ACanvas);
    // The text starts at nearly the same place in every look: at (9, 6) in the sketch look, where
    // R is already inset, and at (10, 5) in the others.
    const QRectF text = FSketch ? R.adjusted(6, 4, 0, 0) : R.adjusted(10, 5, 0, 0);
    DrawKindText(ACanvas, text, FText, true, 1, HaLeft, VaTop, LineSpacingValue());
    ACanvas.restore();
}

/*
 * Builds, draws and opens the groups that containers derive from. Creation runs through
 * DoCreatedAsNew, which lets a subclass add its first children. Edit and preview notifications
 * steer the rest: a panel switches its clipping, while the invisible container goes through Open
 * and Close. Those two share FIsOpened, which turns a repeated call into nothing, and FOldBound,
 * which Open fills and Close puts back.
 */
#include "components/containers/VantGroupExts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/Platform.h"

namespace {

// Starting colours shared by the panel and the invisible container; both DoInitialize methods copy
// them into the colour fields.
constexpr TAlphaColor KPanelColor = 0xFFFFFFFF;
constexpr TAlphaColor KPanelBorderColor = 0xFF444444;

// A radius of 0 or less gives a plain rectangle, so square and rounded panels share one drawing
// path. The path follows ARect exactly; a caller that strokes it has to inset the rectangle
// itself.
QPainterPath RoundedPath(const QRectF& ARect, float ARadius)
{
    QPainterPath path;
    if (ARadius > 0)
        path.addRoundedRect(ARect, ARadius, ARadius);
    else
        path.addRect(ARect);
    return path;
}

} // namespace

const QString& PanelEditingPrompt()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for a caller that holds it.
    static const QString prompt = QStringLiteral(
        "请把需要添加的组件，从组件库中拖进面板中。\r\n\r\n你可以陆续拖入多个组件。\r\n\r\n鼠标双击或按Esc键退出。");
    return prompt;
}

const QString& PanelIdlePrompt()
{
    static const QString prompt = QStringLiteral("双击这里，进入编辑");
    return prompt;
}

// ABackColor only decides between black and white text; nothing is filled here, so the background
// has to be drawn before the prompt.
void DrawPanelPrompt(QPainter& ACanvas, const QRectF& ARect, const QString& AText, TAlphaColor ABackColor)
{
    QFont font(GetSysDefaultFontFamily());
    font.setPixelSize(12);
    ACanvas.save();
    ACanvas.setFont(font);
    ACanvas.setPen(QColor::fromRgba(IsLightColor(ABackColor) ? 0xFF000000 : 0xFFFFFFFF));
    ACanvas.drawText(ARect, Qt::AlignCenter | Qt::TextWordWrap, AText);
    ACanvas.restore();
}

// =======================================================================================
// TVantCreateChildableGroup

TVantCreateChildableGroup::TVantCreateChildableGroup(TVantGroupBase* AParentGroup, const QString& AComTypeID,
                                                     int AZOrder)
    : TVantGroup(AParentGroup, AComTypeID, AZOrder)
{
    FIsAllowEmpty = true;
}

// The inherited step runs first, so the hook works on a group that is already set up. A subclass
// supplies children by overriding doCreateNewComChildren and leaves this order alone.
void TVantCreateChildableGroup::DoCreatedAsNew()
{
    TVantGroup::DoCreatedAsNew();
    doCreateNewComChildren();
}

// =======================================================================================
// TVantCanEmptyGroup

TVantCanEmptyGroup::TVantCanEmptyGroup(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantCreateChildableGroup(AParentGroup, AComTypeID, AZOrder)
{
    FIsAllowEmpty = true;
}

// =======================================================================================
// TVantPanelGroupBase

TVantPanelGroupBase::TVantPanelGroupBase(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantCreateChildableGroup(AParentGroup, AComTypeID, AZOrder)
{
    FMinSize = QSizeF(4, 4);
    // Brush and pen carry only their styles here; DrawFace writes the current colours into them
    // before it draws.
    FFill = QBrush(Qt::SolidPattern);
    FStroke = QPen(Qt::SolidLine);
    FChildrenCoordinateMode = cmRelative;
    FIsChildrenLayoutAutoSize = false;
}

void TVantPanelGroupBase::DoInitialize()
{
    TVantCreateChildableGroup::DoInitialize();
    // The fields are written directly, so no overridden setter such as the content panel's
    // SetColor runs during set-up.
    FColor = KPanelColor;
    FBorderColor = KPanelBorderColor;
    SetBorderVisible(true);
    SetClipChildren(true);
    SetSize(QSizeF(300, 300));
}

void TVantPanelGroupBase::UpdateInspectorProps()
{
    TVantCreateChildableGroup::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::Radius, false);
}

// Repaints only on a real change. The value is not clamped: 0 or less draws square corners.
void TVantPanelGroupBase::SetRadius(float AValue)
{
    if (FRadius == AValue)
        return;
    FRadius = AValue;
    Repaint();
}

void TVantPanelGroupBase::SetBackgroundVisible(bool AValue)
{
    if (FBackgroundVisible == AValue)
        return;
    FBackgroundVisible = AValue;
    Repaint();
}

void TVantPanelGroupBase::DrawFace(QPainter& ACanvas)
{
    TVantCreateChildableGroup::DrawFace(ACanvas);
    FFill.setColor(QColor::fromRgba(Color()));
    FStroke.setColor(QColor::fromRgba(BorderColor()));
    QRectF R = LocalRect();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    // Only the value 0 counts as no colour. Any other colour is filled with its own alpha.
    if (FBackgroundVisible && Color() != 0)
        ACanvas.fillPath(RoundedPath(R, FRadius), FFill);
    if (BorderVisible() && !IsPreview()) {
        // A pen is centred on its path, so half its width would fall outside the panel. With the
        // default width of 1, a 300 by 300 panel is outlined from 0.5 to 299.5.
        const qreal half = FStroke.widthF() / 2;
        R.adjust(half, half, -half, -half);
        // The dash goes on a copy, so FStroke keeps the solid style that Stroke() hands out.
        QPen dashed = FStroke;
        dashed.setStyle(Qt::DashLine);
        ACanvas.setPen(dashed);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawPath(RoundedPath(R, FRadius));
    }
    ACanvas.restore();
}

void TVantPanelGroupBase::DoEditingChanged(bool AValue)
{
    TVantCreateChildableGroup::DoEditingChanged(AValue);
    if (!AValue) {
        SetClipChildren(true);
        return;
    }
    SetClipChildren(false);
    // Only a direct parent that is itself a panel is opened up; otherwise that parent would still
    // cut off what this one now shows.
    if (auto* parent = qobject_cast<TVantPanelGroupBase*>(ParentGroup()))
        parent->SetClipChildren(false);
    // Children that lay outside the panel are laid out and drawn again: a move there and
    // back, which changes nothing that is stored or recorded.
    for (TVantComponent* child : FItems) {
        // The detour of one unit gives SetPosition a real change to act on: a child at (20, 30)
        // goes to (21, 30) and back.
        const QPointF place = child->Position();
        child->SetPosition(place + QPointF(1, 0));
        child->SetPosition(place);
    }
}

// =======================================================================================
// TVantInvisualInteractiveCom

TVantInvisualInteractiveCom::TVantInvisualInteractiveCom(TVantGroupBase* AParentGroup, const QString& AComTypeID,
                                                         int AZOrder)
    : TVantCreateChildableGroup(AParentGroup, AComTypeID, AZOrder)
{
    FIsChildrenLayoutAutoSize = false;
    FFill = QBrush(Qt::SolidPattern);
    FStroke = QPen(Qt::SolidLine);
}

void TVantInvisualInteractiveCom::DoInitialize()
{
    TVantCreateChildableGroup::DoInitialize();
    FColor = KPanelColor;
    FBorderColor = KPanelBorderColor;
    SetBorderVisible(true);
    SetClipChildren(false);
    SetSizeModes(TComSizeModes());
    SetSize(QSizeF(CardSize, CardSize));
}

// Remembers the card's bounds, moves the container over the editing rectangle and only then marks
// it open. Called from editing and from the start of an interaction.
void TVantInvisualInteractiveCom::Open()
{
    if (FIsOpened)
        return;
    if (!FIsChildrenLayoutAutoSize)
        FOldBound = BoundsRect();
    const QRectF editing = GetEditingRect();
    // The editing rectangle is absolute, while SetBounds needs the coordinates the container lives
    // in: its parent's in relative mode, the root group's otherwise. Both corners are converted,
    // so the size follows from them. Without a frame, or when the frame is this container, the
    // absolute values are used as they are.
    const TVantControl* frame = FChildrenCoordinateMode == cmRelative ? ParentControl() : RootGroup();
    QRectF E = editing;
    if (frame && frame != this)
        E = QRectF(frame->AbsoluteToLocal(editing.topLeft()), frame->AbsoluteToLocal(editing.bottomRight()));
    // Qt must be told before boundingRect changes, and it depends on both the size and FIsOpened;
    // calling this later would leave stale areas on the scene.
    prepareGeometryChange();
    SetBounds(float(E.x()), float(E.y()), float(E.width()), float(E.height()));
    const bool preview = IsPreview();
    for (TVantComponent* child : FItems) {
        // Locked children are shown but take no hits. In preview the visibility is left alone, so
        // a child hidden there stays hidden.
        child->SetHitTest(!child->Locked());
        if (!preview)
            child->SetVisible(true);
    }
    FIsOpened = true;
    Repaint();
}

void TVantInvisualInteractiveCom::Close()
{
    if (!FIsOpened)
        return;
    prepareGeometryChange();
    // Restores what Open stored, so Close relies on Open having run first; the FIsOpened check
    // above ensures that.
    SetBounds(float(FOldBound.x()), float(FOldBound.y()), float(FOldBound.width()), float(FOldBound.height()));
    for (TVantComponent* child : FItems) {
        child->SetHitTest(false);
        child->SetVisible(false);
        // A hidden child must not remain selected, or the selection would point at something the
        // user cannot see.
        child->SetIsSelected(false);
    }
    if (TVantGroupBase* parent = ParentGroup()) {
        for (TVantComponent* sibling : parent->Items()) {
            if (sibling != this && sibling->Locked())
                sibling->SetHitTest(false);
        }
    }
    FIsOpened = false;
    Repaint();
}

void TVantInvisualInteractiveCom::DoEditingChanged(bool AValue)
{
    TVantCreateChildableGroup::DoEditingChanged(AValue);
    if (AValue)
        Open();
    else
        Close();
}

void TVantInvisualInteractiveCom::DoPreviewModeChanged(bool AValue)
{
    TVantCreateChildableGroup::DoPreviewModeChanged(AValue);
    if (AValue) {
        SetClipChildren(true);
    } else {
        // An interaction may have opened the container during preview, so it goes back to the card
        // on leaving; if it is closed already, Close does nothing.
        SetClipChildren(false);
        Close();
    }
}

void TVantInvisualInteractiveCom::DoBeforeStartInteraction()
{
    TVantCreateChildableGroup::DoBeforeStartInteraction();
    // Opened before the commands run, so that the interaction acts on shown, full-size content.
    if (!FIsOpened)
        Open();
}

bool TVantInvisualInteractiveCom::doBeforeSkipPage()
{
    Close();
    return TVantCreateChildableGroup::doBeforeSkipPage();
}

void TVantInvisualInteractiveCom::UpdateInspectorProps()
{
    TVantCreateChildableGroup::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::SizeLocked, false);
    SetInspectorPropVisible(VantProps::ExternalURL, false);
    SetInspectorPropVisible(VantProps::IsCommentCom, false);
    SetInspectorPropVisible(VantProps::IsShow, false);
    SetInspectorPropVisible(VantProps::Alpha100, false);
}

QRectF TVantInvisualInteractiveCom::GetAbsoluteRect() const
{
    const QRectF r = TVantCreateChildableGroup::GetAbsoluteRect();
    // A card of 46 by 46 at (100, 100) gives a rectangle from (50, 100), 146 wide and 86 high.
    return QRectF(r.left() - 50, r.top(), r.width() + 100, r.height() + 40);
}

QRectF TVantInvisualInteractiveCom::boundingRect() const
{
    const QRectF own = TVantCreateChildableGroup::boundingRect();
    if (FIsOpened)
        return own;
    // The caption lies outside the card, so a closed container must report it or Qt would not
    // repaint that band. A card 46 high reaches down to 86, and the caption drawn below ends at
    // 80.
    return own.united(QRectF(-50, 0, Width() + 100, Height() + 40));
}

void TVantInvisualInteractiveCom::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantCreateChildableGroup::doAfterNewComCreated(ANewCom);
    // A closed container never shows its children.
    if (!FIsOpened) {
        for (TVantComponent* child : FItems)
            child->SetVisible(false);
    }
}

void TVantInvisualInteractiveCom::DrawFace(QPainter& ACanvas)
{
    TVantCreateChildableGroup::DrawFace(ACanvas);
    // While edited the container shows its children instead of the card, and without a model there
    // is no thumbnail to ask for.
    if (IsEditing() || IsPreview() || !Model())
        return;
    const float W = Width();
    const float H = Height();
    const QRectF R = LocalRect();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    if (const QImage* thumb = Model()->ThumbBmp.get(); thumb && !thumb->isNull()) {
        QLinearGradient gradient(R.topLeft(), R.bottomLeft());
        gradient.setColorAt(0, QColor::fromRgba(0xFFFFFFFF));
        gradient.setColorAt(1, QColor::fromRgba(0xFFD0D0D0));
        ACanvas.fillPath(RoundedPath(R, 10), QBrush(gradient));
        ACanvas.setPen(QPen(QColor::fromRgba(0xFF000000), 1));
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawPath(RoundedPath(R.adjusted(0.5, 0.5, -0.5, -0.5), 10));
        const QSizeF size = thumb->deviceIndependentSize();
        // The thumbnail is centred by its device-independent size, so a high-density image is not
        // drawn too large: 24 wide on a card of 46 starts at 11.
        ACanvas.drawImage(
            QRectF(QPointF(RoundHalfEven<double>(W - size.width()) / 2, RoundHalfEven<double>(H - size.height()) / 2),
                   size),
            *thumb);
    }
    QFont font(GetSysDefaultFontFamily());
    font.setPixelSize(11);
    ACanvas.setFont(font);
    ACanvas.setPen(QColor::fromRgba(0xFF000000));
    // Running from -50 over W + 100 keeps the text centred under the card while giving a long
    // caption more room than the card's own width.
    ACanvas.drawText(QRectF(-50, H + 4, W + 100, 30), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Caption());
    ACanvas.restore();
}

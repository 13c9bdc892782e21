/*
 * Shows another page inside a panel through one child, the view port, and scrolls by changing that
 * child's position. Entering preview builds a scroll layer and hooks the input hub; leaving it
 * undoes both and clears the drag and wheel state. Drags arrive as the area's own mouse events or
 * through the hub, and FPressFromHub decides which of the two moves the content. Both, like the
 * wheel, end in ScrollViewPortTo, which clamps the position and brings the layer's offsets in line
 * with it.
 */
#include "components/containers/VantScrollArea.h"

#include <QPainter>
#include <algorithm>

#include "components/PageWorkerServices.h"
#include "controls/RootUIManger.h"
#include "controls/ScrollLay.h"
#include "foundation/appstate/AppRuntimeOptions.h"
#include "interactions/VantLinksData.h"

namespace {

const QString KViewPortKind = QStringLiteral("ScrollViewPort");
const QString KViewPortAlias = QStringLiteral("viewPort");
const QString KLinkDraggingFlag = QStringLiteral("isLinkDraging");

// The place of one coordinate of the view port: from (area − view port) to 0, and 0 when
// the view port is the smaller.
qreal ClampAxis(qreal AValue, qreal AArea, qreal AContent)
{
    if (AContent <= AArea)
        return 0;
    // The return above keeps the bounds in order, as std::clamp needs. With an area of 200 and a
    // content of 500 the range is -300 to 0: 50 becomes 0, -120 stays, and -400 becomes -300,
    // where the far edges meet.
    return std::clamp<qreal>(AValue, AArea - AContent, 0);
}

} // namespace

// =======================================================================================
// TVantScrollViewPort

TVantScrollViewPort::TVantScrollViewPort(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
}

void TVantScrollViewPort::DrawFace(QPainter& ACanvas)
{
    TVantPanelGroupBase::DrawFace(ACanvas);
}

void TVantScrollViewPort::DoPreviewModeChanged(bool AValue)
{
    TVantPanelGroupBase::DoPreviewModeChanged(AValue);
    // A release over the included page starts no interaction of the view port itself.
    SetIsStopTriggerInteractionByMouseUp(true);
}

void TVantScrollViewPort::DoSetIsShow(bool AValue)
{
    Q_UNUSED(AValue);
    Repaint();
}

// =======================================================================================
// TVantScrollArea

const QString& TVantScrollArea::DefaultPromptText()
{
    static const QString text = QStringLiteral("拖拽链接点到一个目标页\r\n\r\n把它作为面板的内容");
    return text;
}

TVantScrollArea::TVantScrollArea(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder), FPromptTextWhenEmpty(DefaultPromptText())
{
}

TVantScrollArea::~TVantScrollArea()
{
    // The hub holds callbacks into this object, so they are removed before the layer they use is
    // deleted.
    UnhookHub();
    FreeScrollLay();
}

void TVantScrollArea::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
    SetBackgroundVisible(true);
    SetIsSupportSetAsTarget(false);
}

TVantPlatform TVantScrollArea::Platform() const
{
    IVantPageWorker* worker = PageWorker();
    return worker ? worker->ProjectParams().VantPlatform : MtDesktop;
}

void TVantScrollArea::SetPromptTextWhenEmpty(const QString& AValue)
{
    FPromptTextWhenEmpty = AValue.isEmpty() ? DefaultPromptText() : AValue;
    Repaint();
}

void TVantScrollArea::SetIsTopInMousePos(bool AValue)
{
    Q_UNUSED(AValue);
    // The layer works out the pointer's place itself from the input hub.
}

void TVantScrollArea::InitNewLink(TVantLink* ALink)
{
    // A link drawn from the area itself is left unapplied; the applied include is the view port's
    // own link, made by LinkViewPortToPage.
    ALink->LinkType = ltIncludePage;
    ALink->IsApplyIncludePage = false;
}

void TVantScrollArea::doCreateNewComChildren()
{
    TVantPanelGroupBase::doCreateNewComChildren();
    if (FViewPort)
        return;
    // The force flag is on just for the creation and gets its former value back on both ways out,
    // a throw included.
    const bool forced = IsForceCreateChild();
    SetIsForceCreateChild(true);
    TVantComponent* made = nullptr;
    try {
        made = CreateNewCom(KViewPortKind, QPointF(0, 0), false, KViewPortAlias);
    } catch (...) {
        SetIsForceCreateChild(forced);
        throw;
    }
    SetIsForceCreateChild(forced);
    auto* port = qobject_cast<TVantScrollViewPort*>(made);
    if (!port)
        return;
    FViewPort = port;
    port->SetCaption(KViewPortKind);
    port->SetPosition(QPointF(0, 0));
    port->SetWidth(Width());
    port->SetHeight(Height());
    port->SetColor(0);
}

void TVantScrollArea::doAfterNewComCreated(TVantComponent* ANewCom)
{
    Q_UNUSED(ANewCom);
    // The view port is looked up by alias, not taken from ANewCom, so the call works whichever
    // component was created, and repeating it sets the same values again. The parent test keeps
    // out a view port that belongs to another area.
    auto* port = qobject_cast<TVantScrollViewPort*>(GetComByAlias(KViewPortAlias));
    if (!port || port->ParentGroup() != this)
        return;
    FViewPort = port;
    port->SetHitTest(IsPreview());
    port->SetCanEdited(false);
    port->SetCanMove(false);
    port->SetEditMode(emReadonly);
    port->SetBorderVisible(false);
    port->SetLinkFlagVisible(false);
    if (IsPreview())
        SetupScrollLay();
}

void TVantScrollArea::SetLinktoChildren(TVantLink* ALink)
{
    if (ALink)
        LinkViewPortToPage(ALink->TargetPageID());
}

void TVantScrollArea::LinkViewPortToPage(const QString& APageID)
{
    if (!FViewPort)
        return;
    // First() gives null for an empty list, and a link is then added; an existing one is
    // retargeted, so repeated calls don't pile up links.
    TVantLink* link = FViewPort->Links().Items().First();
    if (!link)
        link = FViewPort->____AddLink(QString());
    link->LinkType = ltIncludePage;
    link->IsApplyIncludePage = true;
    link->SetTargetPageID(APageID);
}

QString TVantScrollArea::LinkedPageID() const
{
    const TVantLink* link = FViewPort ? FViewPort->Links().Items().First() : nullptr;
    return link ? link->TargetPageID() : QString();
}

void TVantScrollArea::FitIncludedContent()
{
    if (!FViewPort || FViewPort->Items().isEmpty())
        return;
    QRectF R = FViewPort->GetAvailableComsRect(FViewPort->Items());
    // For MtBlank the content's top left corner is moved to the origin. With components from x 40
    // to 300 the shift is -40 and the view port becomes 260 wide; on another platform nothing
    // moves, the width is 300 and the margin of 40 stays.
    if (Platform() == MtBlank) {
        const QPointF shift(-R.left(), -R.top());
        for (TVantComponent* child : FViewPort->Items())
            child->SetPosition(child->Position() + shift);
        R.moveTopLeft(QPointF(0, 0));
    }
    FViewPort->SetWidth(float(R.right()));
    FViewPort->SetHeight(float(R.bottom()));
    // A layer that already exists would otherwise keep the range of the old size; one built later
    // reads the size in SetupScrollLay.
    if (FScrollLay)
        FScrollLay->SetMaxValue(FViewPort->Size());
}

void TVantScrollArea::SetupScrollLay()
{
    if (!FViewPort)
        return;
    // Both doAfterNewComCreated and DoPreviewModeChanged can come here, so an existing layer is
    // kept and set up anew.
    if (!FScrollLay)
        FScrollLay = new TScrollLay(this);
    // The layer lies above the content, so it refuses mouse buttons to let presses reach the
    // components under it.
    FScrollLay->setAcceptedMouseButtons(Qt::NoButton);
    FScrollLay->setZValue(1e6);
    FScrollLay->SetViewPort(FViewPort);
    FScrollLay->setPos(0, 0);
    FScrollLay->SetCanHoriScroll(FCanHoriScroll);
    FScrollLay->SetViewportSize(Size());
    FScrollLay->SetMaxValue(FViewPort->Size());
    const TVantPlatform platform = Platform();
    FScrollLay->SetIsMobilePlatform(platform == MtMobile || platform == MtPad);
    // The area moves the content itself (drags and the wheel); the layer is unlocked only
    // while it follows, so that its own drag and wheel scrolling never moves it twice.
    FScrollLay->SetIsLocked(false);
    // Positions and scroll offsets have opposite signs: a view port at y -150 means a layer offset
    // of 150.
    FScrollLay->ScrollTo(-FViewPort->X(), -FViewPort->Y());
    FScrollLay->SetIsLocked(true);
}

void TVantScrollArea::FreeScrollLay()
{
    if (!FScrollLay)
        return;
    delete std::exchange(FScrollLay, nullptr);
}

void TVantScrollArea::HookHub()
{
    if (FHubHooked)
        return;
    FHubHooked = true;
    TRootUIManger* hub = GetRootUIManger();
    hub->HookMouseWheel(this, &TVantScrollArea::HubMouseWheel);
    hub->HookMouseDown(this, &TVantScrollArea::HubMouseDown);
    hub->HookMouseMove(this, &TVantScrollArea::HubMouseMove);
    hub->HookMouseUp(this, &TVantScrollArea::HubMouseUp);
}

void TVantScrollArea::UnhookHub()
{
    if (!FHubHooked)
        return;
    FHubHooked = false;
    TRootUIManger* hub = GetRootUIManger();
    hub->UnHookMouseWheel(this, &TVantScrollArea::HubMouseWheel);
    hub->UnHookMouseDown(this, &TVantScrollArea::HubMouseDown);
    hub->UnHookMouseMove(this, &TVantScrollArea::HubMouseMove);
    hub->UnHookMouseUp(this, &TVantScrollArea::HubMouseUp);
}

void TVantScrollArea::ScrollViewPortTo(const QPointF& APos)
{
    if (!FViewPort)
        return;
    const QPointF P(ClampAxis(APos.x(), Width(), FViewPort->Width()),
                    ClampAxis(APos.y(), Height(), FViewPort->Height()));
    // The layer is told the clamped place, not APos, so that it agrees with what is shown even
    // when the request went too far.
    FViewPort->SetPosition(P);
    if (FScrollLay) {
        FScrollLay->SetIsLocked(false);
        FScrollLay->ScrollTo(-P.x(), -P.y());
        FScrollLay->SetIsLocked(true);
    }
}

void TVantScrollArea::DoPreviewModeChanged(bool AValue)
{
    TVantPanelGroupBase::DoPreviewModeChanged(AValue);
    if (AValue) {
        SetupScrollLay();
        HookHub();
    } else {
        FreeScrollLay();
        UnhookHub();
        // The release or leave event that would normally end a drag or the wheel state may come
        // after preview is over, so both are cleared here.
        FPressed = false;
        FPressFromHub = false;
        FWheelActive = false;
    }
    if (FViewPort)
        FViewPort->SetHitTest(AValue);
}

void TVantScrollArea::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantPanelGroupBase::MouseDown(AButton, AShift, AX, AY);
    if (!IsPreview())
        return;
    FPressPos = QPointF(AX, AY);
    FPressed = true;
    FPressFromHub = false;
}

void TVantScrollArea::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantPanelGroupBase::MouseMove(AShift, AX, AY);
    if (!IsPreview())
        return;
    // Preview may begin with the pointer already inside, without an enter event; the first move
    // then makes the wheel work.
    FWheelActive = true;
    if (!FPressed || FPressFromHub || !AShift.Contains(ssLeft))
        return;
    DragTo(QPointF(AX, AY));
}

void TVantScrollArea::DragTo(const QPointF& ALocal)
{
    if (!FViewPort)
        return;
    // Just the step since the last call counts: from a remembered y of 100 to 90 the content goes
    // up by 10. Without horizontal scrolling x is 0, so a purely sideways move ends below.
    const QPointF offset(FCanHoriScroll ? ALocal.x() - FPressPos.x() : 0, ALocal.y() - FPressPos.y());
    if (offset.isNull())
        return;
    ScrollViewPortTo(FViewPort->Position() + offset);
    // The place advances even when clamping swallowed the step, so on turning back at an edge the
    // content follows at once instead of first making up the overshoot.
    FPressPos = ALocal;
}

void TVantScrollArea::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantPanelGroupBase::MouseUp(AButton, AShift, AX, AY);
    FPressed = false;
    FPressFromHub = false;
}

bool TVantScrollArea::HubToLocal(float AX, float AY, QPointF& ALocal) const
{
    QPointF scenePoint;
    // The layer turns the hub point into scene coordinates, and mapFromScene takes it from there
    // to the area's. On failure ALocal is left as it was, so callers test the result before
    // reading it.
    if (!FScrollLay || !FScrollLay->HubToScene(QPointF(AX, AY), scenePoint))
        return false;
    ALocal = mapFromScene(scenePoint);
    return true;
}

void TVantScrollArea::HubMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX,
                                   float AY)
{
    Q_UNUSED(ASender);
    Q_UNUSED(AShift);
    // The hub hears of a press after the scene delivered it: a press the area had itself
    // is taken over here, so that one drag never moves the content twice.
    QPointF local;
    if (AButton != Qt::LeftButton || !IsPreview() || !isVisible() || !HubToLocal(AX, AY, local) ||
        !LocalRect().contains(local))
        return;
    // A press on a scroll bar drags the bar alone.
    if (FScrollLay && FScrollLay->IsOverBar(mapToScene(local)))
        return;
    FPressPos = local;
    FPressed = true;
    FPressFromHub = true;
}

void TVantScrollArea::HubMouseMove(QObject* ASender, Qt::KeyboardModifiers AShift, float AX, float AY)
{
    Q_UNUSED(ASender);
    Q_UNUSED(AShift);
    QPointF local;
    if (!FPressed || !FPressFromHub || !IsPreview() || !HubToLocal(AX, AY, local))
        return;
    DragTo(local);
}

void TVantScrollArea::HubMouseUp(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX,
                                 float AY)
{
    Q_UNUSED(ASender);
    Q_UNUSED(AShift);
    Q_UNUSED(AX);
    Q_UNUSED(AY);
    // A drag the hub did not take over is ended by MouseUp, and the release of another button is
    // ignored here.
    if (AButton != Qt::LeftButton || !FPressFromHub)
        return;
    FPressed = false;
    FPressFromHub = false;
}

void TVantScrollArea::DoMouseEnter()
{
    TVantPanelGroupBase::DoMouseEnter();
    if (IsPreview())
        FWheelActive = true;
}

void TVantScrollArea::DoMouseLeave()
{
    TVantPanelGroupBase::DoMouseLeave();
    FWheelActive = false;
}

void TVantScrollArea::HubMouseWheel(QObject* ASender, Qt::KeyboardModifiers AShift, int AWheelDelta, bool& AHandled)
{
    Q_UNUSED(ASender);
    Q_UNUSED(AShift);
    Q_UNUSED(AHandled);
    if (!FWheelActive || !IsPreview() || !FViewPort)
        return;
    // The division is between integers: a delta of 120 moves the content down by 30, -120 moves it
    // up by 30, and ScrollViewPortTo stops it at the edges.
    ScrollViewPortTo(FViewPort->Position() + QPointF(0, AWheelDelta / WheelDivisor));
}

void TVantScrollArea::DrawFace(QPainter& ACanvas)
{
    TVantPanelGroupBase::DrawFace(ACanvas);
    if (IsPreview() || TAppRuntimeOptions::GetProperties(KLinkDraggingFlag).toBool())
        return;
    QString text = FPromptTextWhenEmpty;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    DrawPanelPrompt(ACanvas, LocalRect().adjusted(10, 10, -10, -10), text, Color());
}

/*
 * Holds components in one inner content panel and shows the part of it that lies in the view's
 * frame. The panel grows as components are added, moved or sized, and the view in turn stretches
 * it to at least its own size unless it is aligned. Entering preview can build a scroll layer that
 * moves the panel, set up from the panel's present size and position; leaving preview frees the
 * layer and puts the panel back at the origin. The panel reaches the view as its parent group,
 * while the view finds the panel by alias.
 */
#include "components/containers/VantScrollView.h"

#include <QCursor>
#include <QFont>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPanGesture>
#include <cmath>

#include "components/PageWorkerServices.h"
#include "components/VantPropConsts.h"
#include "controls/RootUIManger.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/platform/Platform.h"
#include "foundation/settings/AppOption.h"

namespace {

const QString KContentPanelKind = QStringLiteral("ScrollViewContentPanel");
const QString KContentPanelAlias = QStringLiteral("contentPanel");
constexpr TAlphaColor KBorderColor = 0xFF444444;

// Sets both flags of the input hub that keep the work area and the application's scroll
// layers away from the pointer over a view in preview.
void SetHubPreviewFlags(bool AValue)
{
    TRootUIManger* hub = GetRootUIManger();
    hub->StopMainMouseWheel = AValue;
    hub->PreviewScrollViewHovered = AValue;
}

} // namespace

// =======================================================================================
// TVantScrollViewPanelContent

TVantScrollViewPanelContent::TVantScrollViewPanelContent(TVantGroupBase* AParentGroup, const QString& AComTypeID,
                                                         int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
    FIsIgnoreParentGroupEdit = true;
    SetIsSupportSetAsSource(false);
    SetIsSupportSetAsTarget(false);
    if (AParentGroup)
        SetAssistActionKinds(AParentGroup->AssistActionKinds());
}

void TVantScrollViewPanelContent::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
    SetHitTest(false);
    FMinSize = QSizeF(10, 10);
    // The qualified calls go straight to TVantControl, past any override of these setters in the
    // classes between. The view gives the panel a real size later, in doCreateNewComChildren or
    // FitContentToFrame.
    TVantControl::SetWidth(0);
    TVantControl::SetHeight(0);
    SetBorderVisible(false);
}

TVantScrollView* TVantScrollViewPanelContent::View() const
{
    return qobject_cast<TVantScrollView*>(ParentGroup());
}

void TVantScrollViewPanelContent::SetScrollPos(const QPointF& AValue)
{
    // Records the offset without moving the panel. The rectangle remembered from before the edit
    // keeps its size but takes the panel's present corner.
    FScrollPos = AValue;
    QRectF kept = OldBoundRectBeforeEdit();
    kept.moveTopLeft(Position());
    SetOldBoundRectBeforeEdit(kept);
}

QPointF TVantScrollViewPanelContent::MousePos() const
{
    const QGraphicsScene* scene = this->scene();
    const QList<QGraphicsView*> views = scene ? scene->views() : QList<QGraphicsView*>();
    // Without a scene or a view the result is (0, 0), the same as for a pointer at the panel's
    // corner. With several views the first one counts.
    if (views.isEmpty())
        return QPointF();
    const QGraphicsView* view = views.first();
    return AbsoluteToLocal(view->mapToScene(view->mapFromGlobal(QCursor::pos())));
}

TVantGroup* TVantScrollViewPanelContent::GetOwnerPanel()
{
    if (FOwnerPanel)
        return FOwnerPanel;
    return TVantPanelGroupBase::GetOwnerPanel();
}

QString TVantScrollViewPanelContent::GetDisplayName() const
{
    if (!Alias().isEmpty())
        return Alias();
    return TVantPanelGroupBase::GetDisplayName();
}

void TVantScrollViewPanelContent::DoEditingChanged(bool AValue)
{
    TVantPanelGroupBase::DoEditingChanged(AValue);
    if (OnEditingChange)
        OnEditingChange(this);
    TVantScrollView* view = View();
    if (!view)
        return;
    if (AValue)
        view->SetClipChildren(true);
    // An aligned view keeps its border colour when editing starts, but the end of editing sets
    // KBorderColor whatever the alignment.
    if (AValue && view->Align() != TAlignLayout::None)
        return;
    view->SetBorderColor(AValue ? TVantScrollView::EditingBorderColor : KBorderColor);
}

void TVantScrollViewPanelContent::DoMouseEnter()
{
    TVantPanelGroupBase::DoMouseEnter();
    // Comes after the base call, so that a hover state set there is taken back while the panel
    // ignores its parent's editing.
    if (FIsIgnoreParentGroupEdit)
        SetIsHovered(false);
    Repaint();
}

void TVantScrollViewPanelContent::DrawFace(QPainter& ACanvas)
{
    TVantPanelGroupBase::DrawFace(ACanvas);
    if (IsPreview())
        return;
    TVantScrollView* view = View();
    const QSizeF frame = view ? view->Size() : Size();
    const TAlphaColor back = view ? view->Color() : Color();
    ACanvas.save();
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    if (IsEditing()) {
        // The prompt is laid out in the view's frame, since the panel may be larger than the part
        // on show. Starting at the negated corner keeps it in that frame: with the panel's left
        // edge at -50 it begins at 50.
        if (FItems.isEmpty())
            DrawPanelPrompt(ACanvas, QRectF(QPointF(-BoundsRect().left(), -BoundsRect().top()), frame),
                            PanelEditingPrompt(), back);
        QPen dashed(QColor::fromRgba(KBorderColor), 1);
        dashed.setStyle(Qt::DashLine);
        ACanvas.setPen(dashed);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(LocalRect().adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (FItems.isEmpty()) {
        DrawPanelPrompt(ACanvas, QRectF(QPointF(0, 0), frame), PanelIdlePrompt(), back);
    }
    ACanvas.restore();
}

void TVantScrollViewPanelContent::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantPanelGroupBase::doAfterNewComCreated(ANewCom);
    if (!ANewCom)
        return;
    // The callback runs before AdjustChildRect, so it still sees the panel's size and the
    // component's place from before the fitting.
    if (OnComAdded)
        OnComAdded(this, ANewCom, false);
    AdjustChildRect();
}

void TVantScrollViewPanelContent::DoComPropertiesChanged()
{
    TVantPanelGroupBase::DoComPropertiesChanged();
    AdjustChildRect();
}

void TVantScrollViewPanelContent::DoComMoved()
{
    TVantPanelGroupBase::DoComMoved();
    AdjustChildRect();
}

void TVantScrollViewPanelContent::DoComSized()
{
    TVantPanelGroupBase::DoComSized();
    AdjustChildRect();
}

void TVantScrollViewPanelContent::AdjustChildRect()
{
    if (FItems.isEmpty())
        return;
    float W = Width();
    float H = Height();
    const QRectF R = GetAvailableComsRect(FItems);
    // Growing to the right or down can't take in a component past the left or top edge, so
    // everything is shifted by S. For a component at x -30 in a panel 400 wide at x 0, S is 30:
    // the component goes to 0, the panel becomes 430 wide and moves to -30, and the component
    // keeps its place in the view.
    const QPointF S(R.left() < 0 ? std::abs(R.left()) : 0, R.top() < 0 ? std::abs(R.top()) : 0);
    if (!S.isNull()) {
        for (TVantComponent* child : FItems)
            child->SetPosition(child->Position() + S);
        W += float(S.x());
        H += float(S.y());
        SetPosition(Position() - S);
    }
    // The panel can grow here but not shrink: W starts at the present width, so a right edge of
    // 520 widens a panel of 400, while one of 350 leaves it alone.
    W = std::max(W, float(R.right()));
    H = std::max(H, float(R.bottom()));
    // Nothing grew, so the page worker is spared a refresh; a shift enlarges W or H and therefore
    // goes on.
    if (W == Width() && H == Height())
        return;
    SetSize(QSizeF(W, H));
    if (IVantPageWorker* worker = PageWorker()) {
        // The controller is given scroll offsets, the negated position: a panel at x -30 gives 30.
        worker->RefreshScrollViewController(-X(), -Y());
        worker->UpdateSelection(true);
    }
    SetOldBoundRectBeforeEdit(BoundsRect());
}

QRectF TVantScrollViewPanelContent::GetContentAbsoluteBounds()
{
    if (TVantScrollView* view = View())
        return view->GetAbsoluteRect();
    return GetAbsoluteRect();
}

// =======================================================================================
// TVantScrollView

TVantScrollView::TVantScrollView(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
    : TVantPanelGroupBase(AParentGroup, AComTypeID, AZOrder)
{
    SetPadding(QMarginsF(0, 0, 0, 0));
    SetAutoCapture(true);
    // Neither starts nor receives an interaction.
    SetIsSupportSetAsSource(false);
    SetIsSupportSetAsTarget(false);
    // The grab makes Qt send pan gestures to sceneEvent, and touch events are accepted because the
    // gesture is recognised from them.
    setAcceptTouchEvents(true);
    grabGesture(Qt::PanGesture);
}

TVantScrollView::~TVantScrollView()
{
    FreeScrollLay();
}

void TVantScrollView::DoInitialize()
{
    TVantPanelGroupBase::DoInitialize();
    IVantPageWorker* worker = PageWorker();
    FPlatform = worker ? worker->ProjectParams().VantPlatform : MtDesktop;
    FCanHoriScroll = !IsMobilePlatform();
}

TVantGroup* TVantScrollView::GetContentPanel()
{
    // A view read without its content panel (a damaged or hand-made page) holds its
    // children itself.
    if (!FContentPanel)
        return this;
    return FContentPanel.data();
}

TVantComponent* TVantScrollView::CreateNewContextCom(const QString& ATypeID, const QPointF& APos, const QString& AAlias,
                                                     bool AIsAddUndo)
{
    if (!FContentPanel)
        return nullptr;
    return FContentPanel->CreateNewCom(ATypeID, APos, AIsAddUndo, AAlias);
}

QPointF TVantScrollView::ScrollPos() const
{
    return FContentPanel ? FContentPanel->ScrollPos() : QPointF();
}

void TVantScrollView::SetScrollPos(const QPointF& AValue)
{
    if (FContentPanel)
        FContentPanel->SetScrollPos(AValue);
}

void TVantScrollView::SetOnComAdded(TVantOnComCreated AValue)
{
    // Kept in the view as well, because it may be set before the panel exists;
    // doAfterNewComCreated then hands it on.
    FOnComAdded = std::move(AValue);
    if (FContentPanel)
        FContentPanel->OnComAdded = FOnComAdded;
}

void TVantScrollView::FitContentToFrame()
{
    // The panel is stretched but not cut: one 300 wide becomes 500 in a view of 500 and stays 300
    // in a view of 200. An aligned panel is left to its layout.
    if (!FContentPanel || FContentPanel->Align() != TAlignLayout::None)
        return;
    FContentPanel->SetWidth(std::max(FContentPanel->Width(), Width()));
    FContentPanel->SetHeight(std::max(FContentPanel->Height(), Height()));
}

void TVantScrollView::SetWidth(float AValue)
{
    TVantPanelGroupBase::SetWidth(AValue);
    FitContentToFrame();
}

void TVantScrollView::SetHeight(float AValue)
{
    TVantPanelGroupBase::SetHeight(AValue);
    FitContentToFrame();
}

void TVantScrollView::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    FMouseDownPos = QPointF(AX, AY);
    TVantPanelGroupBase::MouseDown(AButton, AShift, AX, AY);
}

void TVantScrollView::MouseMove(TShiftState AShift, float AX, float AY)
{
    TVantPanelGroupBase::MouseMove(AShift, AX, AY);
    // Set on each move, so that the hub follows the mode the view is in; leaving preview clears
    // both flags without waiting for a move.
    SetHubPreviewFlags(IsPreview());
}

void TVantScrollView::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    TVantPanelGroupBase::MouseUp(AButton, AShift, AX, AY);
}

void TVantScrollView::DoMouseEnter()
{
    TVantPanelGroupBase::DoMouseEnter();
}

void TVantScrollView::DoMouseLeave()
{
    TVantPanelGroupBase::DoMouseLeave();
}

void TVantScrollView::DoEditingChanged(bool AValue)
{
    TVantPanelGroupBase::DoEditingChanged(AValue);
    if (!AValue && FContentPanel)
        FContentPanel->SelNone();
    // The frame of a view being edited is not cut off by the groups around it.
    SetClipChildren(true);
    for (TVantGroupBase* up = ParentGroup(); up; up = up->ParentGroup())
        up->SetClipChildren(false);
}

void TVantScrollView::UpdateInspectorProps()
{
    TVantPanelGroupBase::UpdateInspectorProps();
    SetInspectorPropVisible(VantProps::IsCommentCom, false);
    SetInspectorPropVisible(VantProps::ExternalURL, false);
}

void TVantScrollView::SetIsPreview(bool AValue)
{
    // Compared before the base call, which stores the new value; afterwards no change would be
    // found and no layer built or freed.
    const bool changed = AValue != FIsPreview;
    TVantPanelGroupBase::SetIsPreview(AValue);
    if (!changed)
        return;
    if (AValue) {
        SetHitTest(true);
        if (!FShowScrollBarInEditing || !FContentPanel)
            return;
        FreeScrollLay();
        FScrollLay = new TScrollLay(this);
        FScrollLay->setZValue(1e6);
        FScrollLay->SetTrackColor(FPreviewParam.ScrollTrackColor);
        FScrollLay->SetIndicatorColor(FPreviewParam.ScrollIndicatorColor);
        FScrollLay->SetTrackMode(TMobileScrollTrackMode::StNone);
        FScrollLay->SetIsMobilePlatform(FPlatform == MtMobile || FPlatform == MtPad);
        FScrollLay->SetMaxValue(FContentPanel->Size());
        FScrollLay->SetViewportSize(Size());
        FScrollLay->SetViewPort(FContentPanel);
        // A scrolled panel has a negative position, so the absolute value is its offset: x -80
        // gives 80.
        FScrollLay->SetHPosition(std::abs(FContentPanel->X()));
        FScrollLay->SetVPosition(std::abs(FContentPanel->Y()));
        FScrollLay->SetCanHoriScroll(FCanHoriScroll);
        FScrollLay->setAcceptedMouseButtons(Qt::NoButton);
        IVantPageWorker* worker = PageWorker();
        FScrollLay->SetMobileOS(worker ? worker->ShellOS() : SoAndroid);
        // Left unlocked, because here the layer itself moves the panel, unlike in TVantScrollArea.
        FScrollLay->SetIsLocked(false);
        // Scrolling is reported just for a clip area in preview, with the panel's position negated
        // into offsets. The lambda uses the view, so FreeScrollLay drops it before deleting the
        // layer.
        FScrollLay->OnVerScroll = [this](TScrollLay*) {
            if (IsPreview() && FIsClipArea && OnScrollChange && FContentPanel)
                OnScrollChange(this, -FContentPanel->X(), -FContentPanel->Y());
        };
    } else {
        // The layer goes first, so that it no longer acts on the panel when that returns to the
        // origin.
        FreeScrollLay();
        if (FContentPanel)
            FContentPanel->SetPosition(QPointF(0, 0));
        SetHubPreviewFlags(false);
    }
}

void TVantScrollView::FreeScrollLay()
{
    if (!FScrollLay)
        return;
    // The member is null before the delete, so code reached from the layer's destruction finds no
    // layer in the view.
    TScrollLay* lay = std::exchange(FScrollLay, nullptr);
    lay->OnVerScroll = nullptr;
    delete lay;
}

void TVantScrollView::PropertyToXML(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::PropertyToXML(AComNode);
    // Looked up after the base call, which may have written the node already; with a second node
    // the value would be missed on reading, which takes the first.
    pugi::xml_node props = AComNode.child("controlProperties");
    if (!props)
        props = AComNode.append_child("controlProperties");
    XmlSetChildText(props, VantComXml::CanHoriScroll, XmlBoolText(FCanHoriScroll));
}

void TVantScrollView::XMLToProperty(pugi::xml_node AComNode)
{
    TVantPanelGroupBase::XMLToProperty(AComNode);
    // A view stored without the setting scrolls sideways.
    const pugi::xml_node props = AComNode.child("controlProperties");
    bool value = true;
    // A text that can't be read as a boolean also gives true, so it takes a readable false to turn
    // sideways scrolling off. For a missing parent node pugixml returns an empty child, so props
    // needs no test of its own.
    FCanHoriScroll = !props.child(VantComXml::CanHoriScroll) ||
        !TryXmlTextToBool(XmlChildText(props, VantComXml::CanHoriScroll), value) || value;
    FIsClipArea = XmlAttrBool(AComNode.attribute("isClipArea"), false);
}

void TVantScrollView::doAfterNewComCreated(TVantComponent* ANewCom)
{
    TVantPanelGroupBase::doAfterNewComCreated(ANewCom);
    // The panel is found by alias, whichever component was created, and the parent test keeps out
    // the panel of a nested view.
    auto* panel = qobject_cast<TVantScrollViewPanelContent*>(GetComByAlias(KContentPanelAlias));
    if (!panel || panel->ParentGroup() != this)
        return;
    FContentPanel = panel;
    panel->SetIsIgnoreParentGroupEdit(true);
    panel->OnComAdded = FOnComAdded;
    panel->SetOwnerPanel(this);
    if (FIsClipArea) {
        panel->SetColor(0);
        SetColor(0);
    }
}

void TVantScrollView::doCreateNewComChildren()
{
    TVantPanelGroupBase::doCreateNewComChildren();
    if (FContentPanel)
        return;
    auto* panel = qobject_cast<TVantScrollViewPanelContent*>(
        CreateNewCom(KContentPanelKind, QPointF(0, 0), false, KContentPanelAlias));
    if (!panel)
        return;
    FContentPanel = panel;
    panel->SetOwnerPanel(this);
    panel->SetPosition(QPointF(0, 0));
    panel->SetWidth(Width());
    panel->SetHeight(Height());
    panel->SetColor(0);
}

void TVantScrollView::DoPreviewGestureScroll()
{
    if (!FScrollLay || !FContentPanel)
        return;
    TAppOption& options = GetAppOption();
    FScrollLay->SetTrackAlpha(0.4);
    FScrollLay->SetIndicatorAlpha(0.4);
    FScrollLay->SetMobileOS(options.GetPreviewShellOS());
    // The vertical step is a fixed -120 for each pan event, whatever distance the gesture covered.
    FScrollLay->ScrollBy(FContentPanel->X(), -120);
}

bool TVantScrollView::sceneEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::Gesture) {
        auto* gesture = static_cast<QGestureEvent*>(AEvent);
        if (QGesture* pan = gesture->gesture(Qt::PanGesture)) {
            // The pan is accepted and ends here in the editor too, where it scrolls nothing.
            gesture->accept(pan);
            if (IsPreview())
                DoPreviewGestureScroll();
            return true;
        }
    }
    return TVantPanelGroupBase::sceneEvent(AEvent);
}

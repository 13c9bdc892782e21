/*
 * Runs the drag that links a page component to a page in the project tree or to another component.
 * SetSource or SetSource2 names the source and binds its handles; a press on one calls DragStart,
 * which lays a TPageLinkSniffer over the main window to hold the mouse. Its moves go to Track,
 * which stores the target in the sniffer, and its end goes to Drop or CancelDrag, which read that
 * target before Finish clears it. Hovering over a handle shows indicators at the existing targets
 * instead. The current handle must be set before a link is changed, because UpdateComLink and
 * ChooseTarget work on it.
 */
#include "editor/links/LinkDragManager.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "components/InteractivePanels.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantLinkDragButtonBar.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/interactions/LinkDragButton.h"
#include "editor/links/FormSetLinkPrompt.h"
#include "foundation/appstate/AppRuntimeOptions.h"
#include "foundation/appstate/VantLoggers.h"
#include "foundation/settings/AppOption.h"
#include "interactions/InteractiveEntries.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/tree/VantTreeView.h"

namespace {

// The sniffer draws everything on this child, which never takes the pointer.
class TSnifferPaintLayer : public QWidget {
public:
    explicit TSnifferPaintLayer(TPageLinkSniffer* AParent) : QWidget(AParent), FSniffer(AParent)
    {
        // Mouse events pass through to the sniffer beneath, which holds the drag's handlers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FSniffer->PaintSniffer(painter);
    }

private:
    TPageLinkSniffer* FSniffer;
};

QColor Rgba(QRgb AValue)
{
    // Building a QColor directly from a QRgb drops the alpha. fromRgba keeps it, and the
    // translucent fills need it: 0x33FF461F has alpha 51 of 255, a fifth.
    return QColor::fromRgba(AValue);
}

bool IsContentPanel(TVantComponent* ACom)
{
    return dynamic_cast<IVantContentPanel*>(ACom) != nullptr;
}

bool IsStackPanel(TVantComponent* ACom)
{
    return dynamic_cast<IVantStackPanel*>(ACom) != nullptr;
}

// Whether AInner is ACom or lies inside it.
bool ComContains(TVantComponent* ACom, TVantComponent* AInner)
{
    // Climbs the parent chain from AInner, so the cost grows with nesting depth only. A null
    // AInner gives false.
    for (QGraphicsItem* item = AInner; item; item = item->parentItem())
        if (item == ACom)
            return true;
    return false;
}

} // namespace

// =======================================================================================
// TPageLinkSniffer

TPageLinkSniffer::TPageLinkSniffer(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("LinkSniffer"));
    setCursor(Qt::PointingHandCursor);
    // With tracking on, moves arrive whether or not Qt counts a button as pressed. The press that
    // starts a drag goes to a handle, not to this widget.
    setMouseTracking(true);
    FPaintLayer = new TSnifferPaintLayer(this);
}

void TPageLinkSniffer::SetAnchorPos(const QPointF& AValue)
{
    FLinkAnchorPos = AValue;
    FPaintLayer->update();
}

void TPageLinkSniffer::SetStartPos(const QPointF& AValue)
{
    FLinkStartPos = AValue;
    FPaintLayer->update();
}

void TPageLinkSniffer::SetProjectTreeRect(const QRectF& AValue)
{
    FProjectTreeRect = AValue;
    FPaintLayer->update();
}

TVantComponent* TPageLinkSniffer::ActiveCom() const
{
    return FHasActiveCom ? FActiveCom.data() : nullptr;
}

void TPageLinkSniffer::SetActiveTreeItem(TVantTreeViewItem* AItem, const QRectF& ARect)
{
    // Clearing first means a tree item and a component are never active together. It also empties
    // the sub-targets, so SetSniffTargets has to come after the setter. A null item leaves the
    // sniffer without an active target.
    ClearActiveItem();
    FActiveTreeItem = AItem;
    FActiveEnabled = AItem != nullptr;
    FActiveRect = ARect;
}

void TPageLinkSniffer::SetActiveCom(TVantComponent* ACom, const QRectF& ARect)
{
    ClearActiveItem();
    FActiveCom = ACom;
    FHasActiveCom = ACom != nullptr;
    FActiveEnabled = FHasActiveCom;
    FActiveRect = ARect;
}

void TPageLinkSniffer::ClearActiveItem()
{
    FActiveTreeItem = nullptr;
    FActiveCom = nullptr;
    FHasActiveCom = false;
    FActiveEnabled = false;
    FActiveRect = QRectF();
    FSniffRects.clear();
    FSniffLabels.clear();
    // -1 stands for no tile or row under the pointer. Drop refuses a panel while it has this
    // value.
    StackPanelSniffIndex = -1;
}

void TPageLinkSniffer::SetSniffTargets(const QList<QRectF>& ARects, const QStringList& ALabels, bool AIsRows)
{
    // The rectangles are in the sniffer's own coordinates. ALabels is read only for rows; tiles
    // are numbered instead.
    FSniffRects = ARects;
    FSniffLabels = ALabels;
    FSniffIsRows = AIsRows;
}

void TPageLinkSniffer::mouseMoveEvent(QMouseEvent* AEvent)
{
    QWidget::mouseMoveEvent(AEvent);
    const QPointF pos = AEvent->position();
    SetAnchorPos(pos);
    if (OnAnchorMove)
        OnAnchorMove(this, AEvent->modifiers(), pos.x(), pos.y());
    // OnAnchorMove may have changed the active target, and the methods that set it do not repaint
    // the layer, so the request is made again after the callback.
    FPaintLayer->update();
}

// The release of any mouse button ends the drag. The order matters: the grab goes first, OnStop
// then still finds the active target, and Finish clears it last.
void TPageLinkSniffer::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    // The pointer goes back to the window before anything (a notice may open).
    ReleaseGrab();
    // OnStop can run a dialog or start other work that deletes this sniffer, so Finish is called
    // only if it is still alive.
    QPointer<TPageLinkSniffer> self(this);
    if (OnStop)
        OnStop(this);
    if (self)
        Finish();
}

// The sniffer must be visible by now, since Qt gives the mouse grab to visible widgets only. Each
// StartGrab is matched by one ReleaseGrab, from the release or from Cancel.
void TPageLinkSniffer::StartGrab()
{
    FGrabbing = true;
    grabMouse();
    // The keys are watched for the whole program: none reaches the page or a shortcut
    // while the drag runs.
    qApp->installEventFilter(this);
}

void TPageLinkSniffer::ReleaseGrab()
{
    // Lowering the flag first turns any Cancel that follows, from a hide or a window event, into a
    // no-op.
    FGrabbing = false;
    // Another widget may have taken the grab in the meantime; that one is left alone.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    qApp->removeEventFilter(this);
}

// The grab must already be released. hide() leads to hideEvent and so to Cancel, which returns at
// once because FGrabbing is false; otherwise an ended drag would also be reported as cancelled.
void TPageLinkSniffer::Finish()
{
    ClearActiveItem();
    FPaintLayer->update();
    hide();
    TAppRuntimeOptions::SetProperties(QStringLiteral("isLinkDraging"), false);
}

void TPageLinkSniffer::Cancel()
{
    // Cancel is reached from Escape, from window events and from hideEvent, often more than once
    // for one drag. The flag lets only the first call through.
    if (!FGrabbing)
        return;
    ReleaseGrab();
    QPointer<TPageLinkSniffer> self(this);
    if (OnCancel)
        OnCancel(this);
    if (self)
        Finish();
}

void TPageLinkSniffer::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    // Hidden by any other way (the window closing): the pointer must not stay held.
    Cancel();
}

bool TPageLinkSniffer::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (!FGrabbing)
        return QWidget::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    // Qt asks with this event before it fires a shortcut. Accepting it makes Qt deliver the key as
    // an ordinary KeyPress, which the next case swallows, so Escape still arrives there.
    case QEvent::ShortcutOverride:
        AEvent->accept();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape)
            Cancel();
        return true;
    case QEvent::KeyRelease:
        return true;
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
        // An application filter sees the events of every object, so only those of the sniffer's
        // own window count. They are passed on afterwards, because the window needs them too.
        if (AWatched == window())
            Cancel();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TPageLinkSniffer::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The layer has the same origin and size as the sniffer, so positions stored in sniffer
    // coordinates are painted without conversion.
    FPaintLayer->setGeometry(rect());
}

void TPageLinkSniffer::PaintSniffer(QPainter& ACanvas) const
{
    ACanvas.setRenderHint(QPainter::Antialiasing);
    const bool active = HasActiveItem();
    const QColor colour = Rgba(active ? ActiveColor : IdleColor);
    QPen stroke(colour, StrokeThickness);
    // A pen is centred on its path. Moving a frame inwards by half the stroke keeps the whole line
    // inside the rectangle it marks.
    const qreal half = StrokeThickness / 2;

    if (!FProjectTreeRect.isEmpty()) {
        ACanvas.setPen(stroke);
        ACanvas.setBrush(Qt::NoBrush);
        ACanvas.drawRect(FProjectTreeRect.adjusted(half, half, -half, -half));
    }

    // A cubic curve whose control points stand halfway across, at the start's and at the
    // anchor's height.
    const qreal middleX = (FLinkStartPos.x() + FLinkAnchorPos.x()) / 2;
    QPainterPath path(FLinkStartPos);
    // From (100, 200) to (300, 400) the control points are (200, 200) and (200, 400), so the curve
    // leaves and arrives horizontally.
    path.cubicTo(QPointF(middleX, FLinkStartPos.y()), QPointF(middleX, FLinkAnchorPos.y()), FLinkAnchorPos);
    ACanvas.setPen(stroke);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawPath(path);

    const QRectF anchor(FLinkAnchorPos.x() - 5, FLinkAnchorPos.y() - 5, 10, 10);
    // Without a target the pen and empty brush left from the curve draw a hollow ring; with one
    // the dot is filled.
    if (active) {
        ACanvas.setPen(Qt::NoPen);
        ACanvas.setBrush(colour);
    }
    ACanvas.drawEllipse(anchor);

    if (!active)
        return;
    // Tiles or rows replace the frame around the whole component, hence the return after the loop.
    if (!FSniffRects.isEmpty()) {
        const QPen tileStroke(Rgba(0xCCFF461F), 2);
        QFont font = ACanvas.font();
        if (FSniffIsRows)
            font.setPointSizeF(12);
        ACanvas.setFont(font);
        const qreal textHeight = QFontMetricsF(font).height();
        for (int i = 0; i < FSniffRects.size(); ++i) {
            const bool under = i == StackPanelSniffIndex;
            QRectF rect = FSniffRects.at(i);
            // The tile under the pointer grows by 2 on each side and gets a stronger fill than the
            // others.
            if (under)
                rect.adjust(-2, -2, 2, 2);
            const QRgb fill = !under ? 0x33FF461F : FSniffIsRows ? 0x80FF461F : 0x66FF461F;
            ACanvas.setPen(Qt::NoPen);
            ACanvas.setBrush(Rgba(fill));
            ACanvas.drawRect(rect);
            ACanvas.setPen(tileStroke);
            ACanvas.setBrush(Qt::NoBrush);
            // The stroke is 2 wide, so an inset of 1 keeps it inside the tile.
            ACanvas.drawRect(rect.adjusted(1, 1, -1, -1));
            ACanvas.setPen(Qt::black);
            if (FSniffIsRows) {
                // The text is indented by as much as it has room above and below: a row 20 high
                // with text 16 high gives 2 on the left and right.
                const qreal side = (rect.height() - textHeight) / 2;
                const QRectF box = rect.adjusted(side, 5, -side, -5);
                // value() returns an empty string when there are fewer labels than rows.
                ACanvas.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FSniffLabels.value(i));
            } else {
                // The number shown counts from 1, the index from 0: tile 0 reads "1".
                ACanvas.drawText(rect, Qt::AlignCenter, QString::number(i + 1));
            }
        }
        return;
    }
    ACanvas.setPen(stroke);
    ACanvas.setBrush(Rgba(0x33FF461F));
    ACanvas.drawRect(FActiveRect.adjusted(half, half, -half, -half));
}

// =======================================================================================
// TVantLinkDragManager

TVantLinkDragManager::TVantLinkDragManager(QWidget* AMainForm) : FMainForm(AMainForm)
{
}

// The indicators and the sniffer are children of the main form, which would keep them until it is
// destroyed itself. The manager therefore deletes them here.
TVantLinkDragManager::~TVantLinkDragManager()
{
    qDeleteAll(FIndicatorList);
    delete FLinkSniffer.data();
}

void TVantLinkDragManager::SetPageWorker(TVantPageWorker* AValue)
{
    FPageWorker = AValue;
}

void TVantLinkDragManager::Clear()
{
    // Has to come first: it closes the page thumbnail through FProjectManager, which is set to
    // null below.
    HideLinkTargetIndicator();
    qDeleteAll(FIndicatorList);
    FIndicatorList.clear();
    FSelCom = nullptr;
    FProjectManager = nullptr;
    FPageWorker = nullptr;
    // Only the references are dropped; the bars are not deleted here.
    FLinkDragButtonbarList.clear();
    FCurrentBarHandle = nullptr;
    FCurrentLoneHandle = nullptr;
    FBeforActiveItem = nullptr;
}

void TVantLinkDragManager::SetSource(TVantComponent* ASelCom, const QList<TVantLinkDragButtonBar*>& ALinkDragButtonList,
                                     TProjectManager* AProjectManager, TVantPageWorker* APageworker)
{
    FSelCom = ASelCom;
    FProjectManager = AProjectManager;
    FPageWorker = APageworker;
    FLinkDragButtonbarList.clear();
    for (TVantLinkDragButtonBar* bar : ALinkDragButtonList) {
        FLinkDragButtonbarList.append(bar);
        BindBar(bar);
    }
}

void TVantLinkDragManager::BindBar(TVantLinkDragButtonBar* ABar)
{
    // The handlers stay on the bar and may run after the manager is gone, so they hold a guarded
    // pointer and test it. Binding a bar again replaces its handlers, it does not add to them.
    QPointer<TVantLinkDragManager> self(this);
    TVantLinkDragHandle* handle = ABar->DragBtn();
    handle->OnDragMouseDown = [self](TVantControl* ASender, Qt::MouseButton AButton, TShiftState, float, float) {
        if (self)
            self->DragStart(qobject_cast<TVantLinkDragHandle*>(ASender), AButton);
    };
    handle->OnDragMouseEnter = [self, ABar](TVantControl* ASender) {
        // A sender that is not a link handle casts to null and shows nothing.
        auto* pressed = qobject_cast<TVantLinkDragHandle*>(ASender);
        if (self && pressed)
            self->ShowTargets(pressed->Link(), pressed->Entry(), pressed->IsDragToPageAllowed(), ABar);
    };
    ABar->OnDragMouseLeave = [self](TVantLinkDragButtonBar*) {
        if (self)
            self->HideLinkTargetIndicator();
    };
    ABar->OnRemoveLink = [self](TVantLinkDragButtonBar* ASender) {
        if (self)
            self->RemoveLink(ASender);
    };
    ABar->OnShowLinkedSourcePagePanel = [self](TVantLinkDragButtonBar* ASender) {
        if (self)
            self->GoBack(ASender);
    };
    ABar->OnShowTargetPageThumbPanel = [self](TVantLinkDragButtonBar* ASender, bool AShow) {
        if (self && self->OnShowLinkTaragetPageThumbPanel)
            self->OnShowLinkTaragetPageThumbPanel(ASender, AShow);
    };
    // The bar names no component: the source is the one whose link is missing, if so.
    ABar->OnSkipLink = [self](TVantLinkDragButtonBar* ASender, const QString&, const QString& APageID) {
        if (self && self->OnSkipToPage)
            self->OnSkipToPage(ASender, self->FSelCom ? self->FSelCom->ID() : QString(), APageID);
    };
    ABar->OnCreatePageWithLink = [self](TVantLinkDragButtonBar* ASender, const QString& AComID) {
        if (self && self->OnCreatePageWithLink)
            self->OnCreatePageWithLink(ASender, AComID);
    };
}

void TVantLinkDragManager::SetSource2(TVantComponent* ASelCom, TVantLinkDragButton* ALinkDragBtn,
                                      TProjectManager* AProjectManager, TVantPageWorker* APageworker)
{
    FSelCom = ASelCom;
    FProjectManager = AProjectManager;
    FPageWorker = APageworker;
    FLinkDragBtn = ALinkDragBtn;
    // A null button still sets the source fields above; there is just nothing to bind.
    if (!ALinkDragBtn)
        return;
    QPointer<TVantLinkDragManager> self(this);
    ALinkDragBtn->OnDragMouseDown = [self](TVantLinkDragButton* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers,
                                           const QPointF&) {
        if (self)
            self->DragStart(ASender, AButton);
    };
    ALinkDragBtn->OnDragMouseEnter = [self](TVantLinkDragButton* ASender) {
        // A lone button has no bar of its own, so ShowTargets gets null and hides every bar in the
        // list.
        if (self)
            self->ShowTargets(ASender->Link(), ASender->Entry(), ASender->IsDragToPageAllowed(), nullptr);
    };
    ALinkDragBtn->OnDragMouseLeave = [self](TVantLinkDragButton*) {
        if (self)
            self->HideLinkTargetIndicator();
    };
}

void TVantLinkDragManager::ShowTargets(TVantLink* ALink, TInteractiveEntry* AEntry, bool AIsDragToPageAllowed,
                                       TVantLinkDragButtonBar* AOwnBar)
{
    if (!FPageWorker)
        return;
    TTriggerRecord trigger;
    trigger.Link = ALink;
    trigger.Entry = AEntry;
    // Indicators need one definite source. With nothing or several components selected null is
    // passed on, which removes the old indicators and shows no new ones.
    const QList<TVantComponent*>& selection = FPageWorker->ActiveGroup()->SelItems();
    ShowLinkTargetIndicator(selection.size() == 1 ? selection.first() : nullptr, trigger, AIsDragToPageAllowed);
    for (const QPointer<TVantLinkDragButtonBar>& bar : std::as_const(FLinkDragButtonbarList))
        if (bar && bar != AOwnBar)
            bar->HideAll();
}

void TVantLinkDragManager::RemoveLink(TVantLinkDragButtonBar* ABar)
{
    // UpdateComLink finds the link through the current handle, so the handle is set first. The
    // empty target id marks the change as a removal for OnLinkPropertyChange.
    SetCurrentHandle(ABar->DragBtn());
    UpdateComLink(QString(), QString());
}

void TVantLinkDragManager::GoBack(TVantLinkDragButtonBar* ABar)
{
    SetCurrentHandle(ABar->DragBtn());
    // The question below is modal and runs an event loop, in which the bar may be destroyed; the
    // change is then dropped.
    QPointer<TVantLinkDragButtonBar> bar(ABar);
    TAppOption& options = GetAppOption();
    if (options.GetIsPromptShowLinkedSourcePage()) {
        bool promptAgain = true;
        const int answer =
            TAlert::PromptAgain({BtOk}, QStringLiteral("你将创建一个演示时返回到上一个页面的链接。"), promptAgain);
        // The wish not to be asked again is saved whatever the answer was. From then on the link
        // is set without a question.
        if (!promptAgain)
            options.SetIsPromptShowLinkedSourcePage(false);
        if (answer != mrOk || !bar)
            return;
    }
    // The command takes the place of a page id in the link, with no title.
    UpdateComLink(QStringLiteral("command:back"), QString());
}

void TVantLinkDragManager::SetCurrentHandle(TVantLinkDragHandle* AHandle)
{
    // Exactly one kind of handle is current at a time, so each setter clears the other's field.
    // The Current... methods test the bar handle first and would otherwise return a stale one.
    FCurrentBarHandle = AHandle;
    FCurrentLoneHandle = nullptr;
}

void TVantLinkDragManager::SetCurrentHandle(TVantLinkDragButton* AHandle)
{
    FCurrentBarHandle = nullptr;
    FCurrentLoneHandle = AHandle;
}

bool TVantLinkDragManager::HasCurrentHandle() const
{
    return FCurrentBarHandle || FCurrentLoneHandle;
}

TVantLink* TVantLinkDragManager::CurrentLink() const
{
    return FCurrentBarHandle ? FCurrentBarHandle->Link() : FCurrentLoneHandle ? FCurrentLoneHandle->Link() : nullptr;
}

TInteractiveEntry* TVantLinkDragManager::CurrentEntry() const
{
    return FCurrentBarHandle ? FCurrentBarHandle->Entry() : FCurrentLoneHandle ? FCurrentLoneHandle->Entry() : nullptr;
}

bool TVantLinkDragManager::CurrentIsDragToPageAllowed() const
{
    return FCurrentBarHandle ? FCurrentBarHandle->IsDragToPageAllowed()
        : FCurrentLoneHandle ? FCurrentLoneHandle->IsDragToPageAllowed()
                             : false;
}

QPointF TVantLinkDragManager::CurrentHandleCentre() const
{
    // A bar's handle lives in the page's scene and goes through the view's transform. A lone
    // button is a widget and maps straight to the form.
    if (FCurrentBarHandle)
        return SceneToForm(FCurrentBarHandle->LocalToAbsolute(FCurrentBarHandle->LocalRect().center()));
    if (FCurrentLoneHandle && FMainForm)
        return FCurrentLoneHandle->mapTo(FMainForm, QRectF(FCurrentLoneHandle->rect()).center());
    return QPointF();
}

// Goes from scene to viewport, with scroll and zoom, and then to the main form, whose coordinates
// the sniffer shares. At zoom 2 without scrolling, scene (50, 30) is (100, 60) in the viewport;
// with the viewport at (200, 80) in the form the result is (300, 140).
QPointF TVantLinkDragManager::SceneToForm(const QPointF& AScenePoint) const
{
    if (!FPageWorker || !FPageWorker->ScrollArea() || !FMainForm)
        return AScenePoint;
    TVantPageWorkScrollArea* view = FPageWorker->ScrollArea();
    const QPointF inViewport = view->viewportTransform().map(AScenePoint);
    return view->viewport()->mapTo(FMainForm, inViewport);
}

QRectF TVantLinkDragManager::ComRectToForm(TVantComponent* ACom, const QRectF& ALocalRect) const
{
    const QPointF a = SceneToForm(ACom->LocalToAbsolute(ALocalRect.topLeft()));
    const QPointF b = SceneToForm(ACom->LocalToAbsolute(ALocalRect.bottomRight()));
    // Should the mapping swap the two corners, normalized() still gives a width and height that
    // are not negative.
    return QRectF(a, b).normalized();
}

// A result other than null also proves that FProjectManager and its display exist; LeaveTreeModes
// relies on this. Null also covers a display whose control is not a TVantTreeView.
TVantTreeView* TVantLinkDragManager::ProjectTree() const
{
    if (!FProjectManager || !FProjectManager->Display())
        return nullptr;
    return dynamic_cast<TVantTreeView*>(FProjectManager->Display()->GetControl());
}

TVantLinkDragType TVantLinkDragManager::SourceDragType() const
{
    // Only chooses the help link of the notice in Drop. A source that shows pages gets the content
    // panel help, any other source, or none, the interaction help.
    return dynamic_cast<IIncludePage*>(FSelCom.data()) ? soIncludePage : soInteraction;
}

void TVantLinkDragManager::DragStart(TVantLinkDragHandle* AHandle, Qt::MouseButton AButton)
{
    FBeforActiveItem = nullptr;
    // StartSniffer refuses to run without a current handle, so this comes before it.
    SetCurrentHandle(AHandle);
    HideLinkTargetIndicator();
    // The page's scene lets go of the handle: the sniffer takes the pointer from here on.
    if (AHandle && AButton == Qt::LeftButton && AHandle->scene() && AHandle->scene()->mouseGrabberItem() == AHandle)
        AHandle->ungrabMouse();
    StartSniffer(AButton);
    if (HasCurrentHandle() && OnLinkDragManagerStart)
        OnLinkDragManagerStart(this);
}

void TVantLinkDragManager::DragStart(TVantLinkDragButton* AHandle, Qt::MouseButton AButton)
{
    FBeforActiveItem = nullptr;
    SetCurrentHandle(AHandle);
    HideLinkTargetIndicator();
    StartSniffer(AButton);
    if (HasCurrentHandle() && OnLinkDragManagerStart)
        OnLinkDragManagerStart(this);
}

void TVantLinkDragManager::StartSniffer(Qt::MouseButton AButton)
{
    if (AButton != Qt::LeftButton || !FMainForm || !HasCurrentHandle())
        return;
    // Finish only hides a sniffer, so the one from the last drag may still exist. It is replaced
    // here, leaving at most one.
    delete FLinkSniffer.data();
    auto* sniffer = new TPageLinkSniffer(FMainForm);
    FLinkSniffer = sniffer;
    // Placed at (0, 0) with the size of the form, the sniffer's coordinates equal the form's.
    // Track and ComRectToForm depend on that.
    sniffer->setGeometry(0, 0, FMainForm->width(), FMainForm->height());
    QPointer<TVantLinkDragManager> self(this);
    sniffer->OnAnchorMove = [self](TPageLinkSniffer*, Qt::KeyboardModifiers, qreal AX, qreal AY) {
        if (self)
            self->Track(AX, AY);
    };
    sniffer->OnStop = [self](TPageLinkSniffer*) {
        if (self)
            self->Drop();
    };
    sniffer->OnCancel = [self](TPageLinkSniffer*) {
        if (self)
            self->CancelDrag();
    };
    if (TVantTreeView* tree = ProjectTree()) {
        // Both modes are closed again by LeaveTreeModes, which Drop and CancelDrag each call.
        tree->OpenSlideMode();
        tree->OpenMoveOverMode();
        if (tree->isVisible())
            sniffer->SetProjectTreeRect(QRectF(tree->mapTo(FMainForm, QPoint(0, 0)), QSizeF(tree->size())));
    }
    const QPointF start = CurrentHandleCentre();
    // Start and anchor coincide until the first move, so the curve begins with no length.
    sniffer->SetStartPos(start);
    sniffer->SetAnchorPos(start);
    // Shown and raised before the grab, because a hidden widget cannot take the mouse.
    sniffer->show();
    sniffer->raise();
    sniffer->StartGrab();
    TAppRuntimeOptions::SetProperties(QStringLiteral("isLinkDraging"), true);
}

void TVantLinkDragManager::Track(qreal AX, qreal AY)
{
    TPageLinkSniffer* sniffer = FLinkSniffer;
    if (!sniffer)
        return;
    // Each move decides the target afresh. If nothing is hit below, the drag has no target and a
    // release here counts as failed.
    sniffer->ClearActiveItem();
    const QPointF point(AX, AY);
    IProjectDisplay* display = FProjectManager ? FProjectManager->Display() : nullptr;
    TVantTreeView* tree = ProjectTree();
    const QPointF inTree = tree ? QPointF(tree->mapFrom(FMainForm, point)) : QPointF();
    // The tree is tested before the page and ends the method even when no row is hit, so a
    // component lying beneath it cannot become the target.
    if (tree && tree->isVisible() && QRectF(tree->rect()).contains(inTree)) {
        // Without page targets for this handle, the tree is still not passed through, but no row
        // becomes active.
        if (CurrentIsDragToPageAllowed()) {
            const QPointF inViewport = tree->viewport()->mapFrom(tree, inTree);
            TVantTreeViewItem* item = tree->ItemAt(inViewport);
            if (item) {
                // Every row is marked as moved over, but only one whose data source is a page
                // becomes a target.
                tree->SetMoveOverItem(item);
                if (auto* page = dynamic_cast<TVantPage*>(item->DataSource())) {
                    // ItemRect is relative to the tree's viewport, so it is mapped to the form
                    // before the sniffer can frame it.
                    const QRect row = tree->ItemRect(item);
                    sniffer->SetActiveTreeItem(
                        item, QRectF(tree->viewport()->mapTo(FMainForm, row.topLeft()), QSizeF(row.size())));
                    if (display)
                        display->DisplayThumbInZoomer(page);
                }
            } else if (display) {
                display->CloseZoomer();
            }
        }
        sniffer->update();
        return;
    }
    // Outside the tree: a component of the page, unless the source shows pages (its links
    // only name pages).
    if (dynamic_cast<IIncludePage*>(FSelCom.data())) {
        sniffer->update();
        return;
    }
    if (display)
        display->CloseZoomer();
    TVantComponent* com = nullptr;
    if (FPageWorker && FPageWorker->ScrollArea()) {
        TVantPageWorkScrollArea* view = FPageWorker->ScrollArea();
        const QPointF inViewport = view->viewport()->mapFrom(FMainForm, point);
        // Keeps the hit test to what the view shows; a component scrolled out of sight is not
        // found.
        if (QRectF(view->viewport()->rect()).contains(inViewport)) {
            // The reverse of SceneToForm: the inverted transform turns the viewport point back
            // into a scene point.
            const QPointF scenePoint = view->viewportTransform().inverted().map(inViewport);
            if (auto* root = dynamic_cast<TVantGroup*>(FPageWorker->RootGroup()))
                root->FindTopInteractiveTargetCom(scenePoint, com);
        }
    }
    if (com) {
        // Must come before DetectSubTargets, because SetActiveCom clears the tile and row lists
        // that it fills.
        sniffer->SetActiveCom(com, ComRectToForm(com, com->LocalRect()));
        // Begin and end are sent only when the target changes, not on each move. The panel left
        // behind is told to end unless the new target lies inside it.
        if (com != FBeforActiveItem) {
            if (auto* before = dynamic_cast<IVantStackPanel*>(FBeforActiveItem.data()))
                if (!ComContains(FBeforActiveItem, com))
                    before->EndWhenSnifferLinkTarget();
            FBeforActiveItem = com;
            if (auto* stack = dynamic_cast<IVantStackPanel*>(com))
                stack->BeginWhenSnifferLinkTarget();
        }
        DetectSubTargets(com, point);
    }
    sniffer->update();
}

void TVantLinkDragManager::DetectSubTargets(TVantComponent* ACom, const QPointF& APoint)
{
    // Used without a null test: Track, the caller, has already checked the sniffer.
    TPageLinkSniffer* sniffer = FLinkSniffer;
    sniffer->StackPanelSniffIndex = -1;
    QList<QRectF> rects;
    if (auto* stack = dynamic_cast<IVantStackPanel*>(ACom)) {
        // The tiles come in the panel's own coordinates and are mapped to the form, where APoint
        // is measured.
        for (const QRectF& tile : stack->ChildLaySniffRects())
            rects.append(ComRectToForm(ACom, tile));
        sniffer->SetSniffTargets(rects, {}, false);
        // The first tile that holds the point wins, and the panel previews it during the drag.
        // Between tiles the index stays -1.
        for (int i = 0; i < rects.size(); ++i) {
            if (rects.at(i).contains(APoint)) {
                stack->PreviewWithLinkDrag(i);
                sniffer->StackPanelSniffIndex = i;
                break;
            }
        }
        return;
    }
    if (auto* content = dynamic_cast<IVantContentPanel*>(ACom)) {
        const QStringList aliases = content->ItemAliases();
        // Rows leave 10 free beside them and stop at 200: a component 150 wide gets rows of 140,
        // one 400 wide gets 200.
        const qreal width = std::min<qreal>(ACom->Width() - 10, 200);
        for (int i = 0; i < aliases.size(); ++i) {
            // Rows are 20 high at steps of 30 from y = 10, so row 2 covers 70 to 90. The gap of 10
            // between rows belongs to none.
            const QRectF row(10, 10 + 30 * i, width, 20);
            rects.append(ComRectToForm(ACom, row));
            // The pointer is tested against rows 200 wide.
            const QRectF hit = ComRectToForm(ACom, QRectF(10, 10 + 30 * i, 200, 20));
            // Keeps the first hit but lets the loop go on, because the rectangles of all rows are
            // needed for painting.
            if (sniffer->StackPanelSniffIndex < 0 && hit.contains(APoint))
                sniffer->StackPanelSniffIndex = i;
        }
        sniffer->SetSniffTargets(rects, aliases, true);
    }
}

void TVantLinkDragManager::EndStackPanelSniffing()
{
    if (auto* stack = dynamic_cast<IVantStackPanel*>(FBeforActiveItem.data()))
        stack->EndWhenSnifferLinkTarget();
    FBeforActiveItem = nullptr;
}

// Called from the sniffer's release while its target is still set. Panel sniffing and the tree
// modes end before the notice or any handler runs, so a dialog does not open on a tree still in
// drag mode.
void TVantLinkDragManager::Drop()
{
    TPageLinkSniffer* sniffer = FLinkSniffer;
    if (!sniffer)
        return;
    EndStackPanelSniffing();
    LeaveTreeModes();
    // Held guarded, since the handler run by ChooseTarget may remove the component. The last step
    // then finds null and skips the preview.
    QPointer<TVantComponent> com = sniffer->ActiveCom();
    TVantTreeViewItem* item = sniffer->ActiveTreeItem();
    if (!sniffer->HasActiveItem()) {
        // The setting silences only the notice; OnLinkDragManagerFailed is called either way.
        if (GetAppOption().GetIsDisplayBadLinkFrm()) {
            TFrmSetLinkPrompt prompt(QStringLiteral("没有选中任何目标。"), FMainForm);
            prompt.SetLinkDragType(SourceDragType());
            prompt.exec();
        }
        if (OnLinkDragManagerFailed)
            OnLinkDragManagerFailed(this);
    } else if (com) {
        // A panel is a target only through one of its tiles or rows. A release in the gap between
        // two rows leaves the index at -1, so nothing is chosen, without a notice or a failure
        // call.
        const bool isPanel = IsStackPanel(com) || IsContentPanel(com);
        if (!isPanel || sniffer->StackPanelSniffIndex != -1)
            ChooseTarget(com->ID());
    } else if (item && HasCurrentHandle()) {
        if (auto* page = dynamic_cast<TVantPage*>(item->DataSource()))
            UpdateComLink(page->GetID(), page->GetTitle());
    }
    if (auto* stack = dynamic_cast<IVantStackPanel*>(com.data()))
        stack->StopPreviewWithLinkDrag();
    // Sent after a chosen target as well as after a failed drop, where it follows
    // OnLinkDragManagerFailed.
    if (OnLinkDragManagerEnd)
        OnLinkDragManagerEnd(this);
}

void TVantLinkDragManager::LeaveTreeModes()
{
    if (TVantTreeView* tree = ProjectTree()) {
        tree->CloseSlideMode();
        tree->CloseMoveOverMode();
        tree->SetMoveOverItem(nullptr);
        if (IProjectDisplay* display = FProjectManager->Display())
            display->CloseZoomer();
    }
}

// A drag given up before the release ends as it began: no target, no notice.
void TVantLinkDragManager::CancelDrag()
{
    // The sniffer calls this before Finish, so the active component can still be read to stop its
    // preview.
    QPointer<TVantComponent> com = FLinkSniffer ? FLinkSniffer->ActiveCom() : nullptr;
    EndStackPanelSniffing();
    LeaveTreeModes();
    if (auto* stack = dynamic_cast<IVantStackPanel*>(com.data()))
        stack->StopPreviewWithLinkDrag();
    if (OnLinkDragManagerEnd)
        OnLinkDragManagerEnd(this);
}

void TVantLinkDragManager::ChooseTarget(const QString& AComID)
{
    // A page link bar's handle always carries the entry at its link's index; a missing
    // one is logged and the drop chooses nothing.
    if (!HasCurrentHandle()) {
        TVantLogger::Submit(QStringLiteral("TVantLinkDragManager"), QStringLiteral("Current link drag button miss."));
        return;
    }
    // Nothing is changed in this method. It resolves the entry and the target and leaves applying
    // them to OnInteractiveTargetSelect.
    TInteractiveEntry* entry = CurrentEntry();
    if (!entry) {
        TVantLogger::Submit(QStringLiteral("TVantLinkDragManager"), QStringLiteral("Current interactive entry miss."));
        return;
    }
    auto* root = FPageWorker ? dynamic_cast<TVantGroup*>(FPageWorker->RootGroup()) : nullptr;
    // The id is looked up again from the root group, so a component that is no longer on the page
    // ends the drop quietly.
    TVantComponent* target = root ? root->GetComByID(AComID, true) : nullptr;
    if (!target || !OnInteractiveTargetSelect)
        return;
    // A panel also passes the index under the pointer, counted from 0: a drop on the tile that
    // reads "2" sends 1. Other components pass an empty property name and value.
    if (IsStackPanel(target) || IsContentPanel(target))
        OnInteractiveTargetSelect(this, FSelCom, entry, AComID, QStringLiteral("SelecedIndex"),
                                  FLinkSniffer ? FLinkSniffer->StackPanelSniffIndex : -1);
    else
        OnInteractiveTargetSelect(this, FSelCom, entry, AComID, QString(), QString());
}

void TVantLinkDragManager::UpdateComLink(const QString& ANewTargetID, const QString& ANewTargetTitle)
{
    // Cleared before the checks, so a call that gives up leaves no components from an earlier
    // change.
    FCurrentComList.clear();
    TVantComponent* com = FSelCom;
    TVantLink* link = CurrentLink();
    if (!com || !link)
        return;
    FCurrentComList.append(com);
    // The old content has to go into the undo value before the link is touched, or undoing would
    // bring back the new target.
    auto undo = std::make_unique<TUndoValue>(QStringLiteral("LinkContent"));
    undo->AddValue(com->LinkContent());
    link->SetTargetPageID(ANewTargetID);
    link->Title = ANewTargetTitle;
    // A container that shows a page (a scroll area, a content panel) passes the target on
    // to the child that shows it.
    if (auto* include = dynamic_cast<IIncludePage*>(com))
        include->SetLinktoChildren(link);
    // The undo value is moved to the handler, which owns it from then on. With no handler set the
    // link is still changed and the undo value is discarded.
    if (OnLinkPropertyChange)
        OnLinkPropertyChange(FCurrentComList, FindPropInfo(com, QStringLiteral("LinkContent")), com->LinkContent(),
                             ANewTargetID.isEmpty(), nullptr, std::move(undo), true);
}

// ---- target indicators ----

void TVantLinkDragManager::ShowLinkTargetIndicator(TVantComponent* ASourceCom, const TTriggerRecord& ATrigger,
                                                   bool IsShowPageTarget)
{
    if (!FPageWorker || !FMainForm)
        return;
    // With the setting off, the old indicators are only hidden and none are made.
    if (!GetAppOption().GetIsComInteractiveTargetFlagVisible()) {
        HideLinkTargetIndicator();
        return;
    }
    // Indicators are built anew each time. This stands before the source test, so a call with a
    // null source still removes the old ones.
    qDeleteAll(FIndicatorList);
    FIndicatorList.clear();
    FLinkTargetIndicatorLineMode = imShowNear;
    if (!ASourceCom)
        return;
    TVantTreeView* tree = ProjectTree();
    const QPointF treeTopLeft = tree ? QPointF(tree->mapTo(FMainForm, QPoint(0, 0))) : QPointF();

    if (ATrigger.Link && IsShowPageTarget && tree && FProjectManager) {
        TVantPage* page = TProjectFinder(FProjectManager).FindPageByID(ATrigger.Link->TargetPageID());
        TVantTreeViewItem* item = page ? tree->FindTreeViewItem(page) : nullptr;
        // A page whose row has no parent row gets no indicator.
        if (item && item->ParentItem()) {
            // The nearest visible row that holds the page.
            TVantTreeViewItem* pointed = item;
            // With page C in a collapsed B under an expanded A, the first step moves from C to B
            // and the next test stops there, so the frame goes around B's row.
            while (pointed->ParentItem() && !pointed->ParentItem()->IsExpanded())
                pointed = pointed->ParentItem();
            const TItemInVisualAreaMode mode = tree->IsItemInVisualAreaDetail(item);
            const QRect row = tree->ItemRect(pointed);
            const QRectF rowRect(tree->viewport()->mapTo(FMainForm, row.topLeft()), QSizeF(row.size()));
            QPointF end;
            // A contained row is aimed at by the middle of its left edge: at (10, 240) and 30
            // high, that is (10, 255). Otherwise the line ends at the tree's top left corner for
            // amUpOver and at its bottom left corner for the remaining modes.
            if (mode == amContain)
                end = QPointF(rowRect.left(), rowRect.top() + rowRect.height() / 2);
            else if (mode == amUpOver)
                end = treeTopLeft;
            else
                end = QPointF(treeTopLeft.x(), treeTopLeft.y() + tree->height());
            // HideLinkTargetIndicator closes this thumbnail again when the pointer leaves the
            // handle.
            if (IProjectDisplay* display = FProjectManager->Display())
                display->DisplayThumbInZoomer(page);
            auto* indicator = new TVantLinkTargetIndicator(FMainForm);
            indicator->SetLineMode(FLinkTargetIndicatorLineMode);
            indicator->SetTargetIsPage(true);
            indicator->SetTargetInTreeViewMode(mode);
            indicator->SetLineStartPos(treeTopLeft);
            indicator->SetLineEndPos(end);
            indicator->SetTargetBound(rowRect);
            FIndicatorList.append(indicator);
            indicator->ShowSelf();
        }
    }

    if (ATrigger.Entry) {
        auto* root = dynamic_cast<TVantGroup*>(FPageWorker->RootGroup());
        const TInteractiveEventList& events = ATrigger.Entry->Data.EventItems;
        // The root is tested in the loop condition, so without a root group no event is visited.
        for (int v = 0; root && v < events.Count(); ++v) {
            const TVantOwnedList<TInteractiveBehaviour>& behaviours = events[v]->BehaviourItems;
            if (behaviours.Count() == 0)
                continue;
            // Only the first behaviour of each event is read, but each of its targets gets an
            // indicator of its own.
            const TVantOwnedList<TInteractiveTarget>& targets = behaviours[0]->TargetItems;
            for (int t = 0; t < targets.Count(); ++t) {
                const QString id = targets[t]->TargetID;
                // An empty id is not looked up. A target that is no longer on the page is skipped
                // and the rest still show.
                TVantComponent* target = id.isEmpty() ? nullptr : root->GetComByID(id, true);
                if (!target)
                    continue;
                const qreal middle = std::round(target->Width() / 2);
                auto* indicator = new TVantLinkTargetIndicator(FMainForm);
                indicator->SetInteractiveCmdText(GetCmdText(target, ASourceCom));
                // The line drops from 30 above the target to the middle of its top edge: for a
                // width of 120, from (60, -30) to (60, 0). These are the target's own units, so
                // the line grows with the page's zoom.
                indicator->SetLineStartPos(SceneToForm(target->LocalToAbsolute(QPointF(middle, -30))));
                indicator->SetLineEndPos(SceneToForm(target->LocalToAbsolute(QPointF(middle, 0))));
                indicator->SetTargetBound(ComRectToForm(target, target->LocalRect()));
                indicator->SetTargetIsPage(false);
                FIndicatorList.append(indicator);
                indicator->ShowSelf();
            }
        }
    }
}

void TVantLinkDragManager::HideLinkTargetIndicator()
{
    if (FProjectManager && FProjectManager->Display())
        FProjectManager->Display()->CloseZoomer();
    // The indicators are hidden but stay in the list; the next ShowLinkTargetIndicator, Clear or
    // the destructor deletes them.
    for (TVantLinkTargetIndicator* indicator : std::as_const(FIndicatorList))
        indicator->HideSelf();
}

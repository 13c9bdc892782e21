/*
 * Runs the page preview over the editor's worker. SetPageWorker and SetProjectManager come before
 * Start, which saves the editor's state, switches the worker to preview and applies the panel's
 * settings; ReadyContinue then hooks the input. Links, keys, buttons and the page tree all end in
 * a page load whose callback runs AfterPageShown. Stop waits for the worker, and Finish puts the
 * saved state back. FChangeSerial tells a current load from an outdated one, while FIsRunning and
 * FIsTerminate decide which calls still act. Comments that reach outside the page are moved to a
 * layer of their own and must be returned before the page is replaced.
 */
#include "render/preview/VantPreviewController.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <cmath>

#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "components/containers/VantScrollView.h"
#include "controls/PromptWindows.h"
#include "controls/RootUIManger.h"
#include "editor/VantPageWorkContainer.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/forms/UiHooks.h"
#include "foundation/settings/AppOption.h"
#include "interactions/VantLinksData.h"
#include "player/InteractiveManager.h"
#include "project/VantPageDocument.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "render/ExportBitmapUtil.h"
#include "render/VantCache.h"
#include "render/preview/PageView.h"

namespace {

// Height kept free around a fitted page. FitLength adds it once more for blank projects, so their
// content gets extra room.
constexpr float KFitMargin = 40;
constexpr int KRemarkMeasureWidth = 380;
constexpr int KRemarkMaxHeight = 400;
// Written whenever the side panel ends a slide and read once in the constructor, so the panel
// comes back as it was left.
const QString KPanelVisibleKey = QStringLiteral("PreviewControllerPanelVisible");
const QString KAppSection = QStringLiteral("app");

// Two decimals, cut.
float TruncTo2(float AValue)
{
    // Cutting instead of rounding keeps a fitted page from growing past the space it was fitted
    // to: 0.9359 becomes 0.93, not 0.94.
    return std::trunc(AValue * 100.0f) / 100.0f;
}

// Shared by MeasureSize and paintEvent. Both must use the same font, or the text would wrap
// differently when painted than when it was measured.
QFont RemarkFont()
{
    QFont font;
    font.setPointSize(12);
    return font;
}

} // namespace

// =======================================================================================
// placement

TPreviewPlacement ComputePreviewPlacement(TVantPlatform APlatform, TPreviewZoomMode AMode,
                                          const QSizeF& AControllerSize, float APanelRight, const QSizeF& AWorkerSize,
                                          float AFitLength, float ACurrentScale)
{
    TPreviewPlacement result;
    // The scale used for centring starts as the worker's current one, so a page that gets no new
    // zoom is still centred by the size it really has.
    float scale = ACurrentScale;
    if (AMode == PzNoScale) {
        scale = 1;
        result.Scale = 1;
    } else if (AFitLength != 0) {
        // A controller 800 high and a fit length of 812 give 760 / 812 = 0.9359, cut to 0.93. A
        // fit length of 0 never reaches this division.
        const float fit = TruncTo2(float((AControllerSize.height() - KFitMargin) / AFitLength));
        // A controller too low to show anything leaves the zoom as it is.
        if (fit > 0) {
            scale = fit;
            result.Scale = fit;
        }
    }
    // The page is centred in the width right of the panel. With a controller 1000 wide, the
    // panel's edge at 260, a worker 375 wide and scale 0.93, X is 260 + (740 - 348.75) / 2 =
    // 455.6, cut to 455. Blank projects get no X and keep the worker where it stands.
    if (APlatform != MtBlank) {
        result.HasX = true;
        result.X =
            int(std::trunc(APanelRight + (AControllerSize.width() - APanelRight - scale * AWorkerSize.width()) / 2));
    }
    // Only these three platforms are centred vertically; for the others HasY stays unset and the
    // caller leaves Y alone.
    if (APlatform == MtMobile || APlatform == MtPad || APlatform == MtDesktop) {
        result.HasY = true;
        result.Y = int(std::trunc((AControllerSize.height() - scale * AWorkerSize.height()) / 2));
    }
    return result;
}

// =======================================================================================
// the comment layer

TPreviewCommontLayer::TPreviewCommontLayer()
{
    setObjectName(QStringLiteral("PreviewCommontLayer"));
    SetHitTest(false);
    // The layer lies over the whole page: the scene finds it under every press by its
    // shape, and a press it took would never reach the components below. The lifted
    // components take their own presses.
    setAcceptedMouseButtons(Qt::NoButton);
}

// Gives the layer the content's size, scale and scene position, one z step above the worker, so
// that a lifted component shows at the same place with its coordinates unchanged. The layer joins
// the scene on the first call that finds one; later calls only move and scale it. The position is
// set afresh each time, which lets LayoutCommentLayer subtract the scroll offset without adding it
// up.
void TPreviewCommontLayer::LayoutOver(TVantPageWorker* AWorker)
{
    if (!AWorker || !AWorker->Content())
        return;
    TVantPageWorkerContent* content = AWorker->Content();
    if (!scene() && AWorker->scene())
        AWorker->scene()->addItem(this);
    setZValue(AWorker->zValue() + 1);
    SetSize(content->Size());
    FScaleValue = float(AWorker->ScaleX());
    SetScale(FScaleValue, FScaleValue);
    SetPosition(content->scenePos());
}

// Moves the root group's comment components that reach outside the page onto this layer, and notes
// in parallel lists where each came from. The four lists must stay the same length, since
// ReturnComs reads them by one index.
void TPreviewCommontLayer::LiftComs(TVantPageWorker* AWorker)
{
    TVantRootGroup* root = AWorker ? AWorker->RootGroup() : nullptr;
    if (!root || !AWorker->Content())
        return;
    // Half a unit of slack on each side: on a page 375 wide a comment ending at 375.4 still counts
    // as inside and stays, one ending at 376 is lifted.
    const QRectF page = AWorker->Content()->LocalRect().adjusted(-0.5, -0.5, 0.5, 0.5);
    // The loop walks its own list, because SetParentControl takes components out of the root group
    // on the way.
    const QList<TVantComponent*> items = root->Items();
    for (TVantComponent* com : items) {
        if (!com->IsCommentCom() || page.contains(com->BoundsRect()))
            continue;
        FComList << com;
        FOldParents << com->ParentControl();
        // The index is read after the earlier components have already left. With A, B, C in the
        // group and A and C lifted, A is noted at 0 and C at 1, its place once A is gone.
        FOldIndexes << (com->ParentControl() ? com->ParentControl()->IndexOfControl(com) : -1);
        FOldHitTests << com->HitTest();
        com->SetVisible(true);
        com->SetParentControl(this);
        if (!com->IsSupportSetAsSource())
            com->SetHitTest(false);
    }
}

// Puts every lifted component back under its old parent. The lists are emptied at the end, so a
// second call, such as the destructor's after Finish, finds nothing to do.
void TPreviewCommontLayer::ReturnComs()
{
    // Back in their order, so that each index is valid when it is used.
    for (qsizetype i = FComList.size() - 1; i >= 0; --i) {
        TVantComponent* com = FComList[i];
        TVantControl* parent = FOldParents[i];
        // An entry may have become null while it was lifted; it is passed over and the others
        // still go back.
        if (!com)
            continue;
        if (parent)
            com->SetParentControl(parent, FOldIndexes[i]);
        com->SetHitTest(true);
    }
    FComList.clear();
    FOldParents.clear();
    FOldIndexes.clear();
    FOldHitTests.clear();
}

// =======================================================================================
// the remark bubble

TRemarkLayer::TRemarkLayer(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("RemarkLayer"));
    // The bubble lies near the pointer and must not catch the mouse meant for the page below it.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    hide();
}

// Adds 40 to the text in both directions: 20 for the empty strip left of and above the box, and 10
// of inset on each side inside it. Text of 150 by 30 makes a bubble of 190 by 70. The height stops
// at KRemarkMaxHeight, which leaves at most 360 for the text.
QSize TRemarkLayer::MeasureSize(const QString& AText)
{
    const QFontMetricsF metrics(RemarkFont());
    const QRectF text =
        metrics.boundingRect(QRectF(0, 0, KRemarkMeasureWidth, 1000), Qt::TextWordWrap | Qt::AlignLeft, AText);
    return QSize(int(std::ceil(text.width())) + 40, std::min(int(std::ceil(text.height())) + 40, KRemarkMaxHeight));
}

// Takes the position in the parent's coordinates, as UpdateRemarkAt passes it.
void TRemarkLayer::ShowText(const QString& AText, const QPointF& APos)
{
    FText = AText;
    const QSize size = MeasureSize(AText);
    resize(size);
    QPointF pos = APos;
    if (QWidget* parent = parentWidget()) {
        // A bubble that would pass the parent's right or bottom edge is put on the other side of
        // the pointer. In a parent 800 wide, a bubble 190 wide at 700 would end at 890, so it
        // moves to 510.
        if (pos.x() + size.width() > parent->width())
            pos.rx() -= size.width();
        if (pos.y() + size.height() > parent->height())
            pos.ry() -= size.height();
    }
    // Whole pixels, cut rather than rounded.
    move(int(std::trunc(pos.x())), int(std::trunc(pos.y())));
    show();
    raise();
    // New text may have the same size and place as the old one, and then neither resize nor move
    // would cause a repaint.
    update();
}

void TRemarkLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The box from (20, 20) to the far corner; the text inset 10, as wide as it measured.
    const QRectF box(20, 20, width() - 20, height() - 20);
    // Half a pixel inwards, so that the outline's pen of width 1 covers whole pixels and stays
    // inside the widget.
    const QRectF outline = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setOpacity(FillOpacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(FillColor));
    painter.drawRoundedRect(outline, 3, 3);
    // Only the fill is translucent; the outline and the text are drawn at full opacity.
    painter.setOpacity(1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRoundedRect(outline, 3, 3);
    painter.setFont(RemarkFont());
    painter.drawText(box.adjusted(10, 10, -10, -10), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, FText);
}

// =======================================================================================
// the controller

TVantPreviewController::TVantPreviewController(QWidget* AOwner) : QWidget(AOwner)
{
    setObjectName(QStringLiteral("VantPreviewController"));
    // The page below must receive the presses, so the controller gets no mouse events of its own
    // and follows the pointer through the hooks set in HookInput.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
    FCommontLayer = new TPreviewCommontLayer();
    FRemartLayer = new TRemarkLayer(this);

    // The panel and the toolbar sit over the controller beside it, so that they take their
    // own presses while the controller lets every other press through to the page.
    QWidget* host = AOwner ? AOwner : this;
    FTopToolbar = new TFrm_PreviewTopToolbar(host);
    FLeftPanel = new TFrame_PreviewControllerPanel(host);
    FTopToolbar->OnShowControllerPanel = [this](QObject*) {
        // Placed fully outside first, so that the slide starts at the left edge wherever the panel
        // was before.
        FLeftPanel->move(-FLeftPanel->width(), 0);
        FLeftPanel->SetControllerPanelVisible(true);
    };
    FTopToolbar->OnExitPreview = [this](QObject*) { Stop(); };
    FLeftPanel->OnRunConfigChange = [this](QObject*) { ApplyPanelSettings(); };
    FLeftPanel->OnSkipPage = [this](QObject*, int ACode) { DoSkip(ACode); };
    FLeftPanel->OnPositionChange = [this](QObject*, float AX, float) { PanelPositionChanged(AX); };
    FLeftPanel->OnOpenPageChange = [this](QObject*, TVantPage* APage) {
        // A page picked in the tree is not reached by a link, so no link's animation may be used
        // for it.
        FCurrentSkipLink = nullptr;
        SkipPage(APage);
    };
    const bool panelVisible = GetAppOption().Read(KPanelVisibleKey, true, KAppSection).toBool();
    FLeftPanel->setVisible(panelVisible);
    // The X must agree with the visibility, because OffsetLeft works out the covered width from X
    // alone.
    FLeftPanel->move(panelVisible ? 0 : -FLeftPanel->width(), 0);
    hide();
    FTopToolbar->hide();
    // The controller is not in the owner's layout; eventFilter uses the owner's resize events to
    // keep it and both frames in step.
    if (AOwner)
        AOwner->installEventFilter(this);
    FollowOwner();
}

TVantPreviewController::~TVantPreviewController()
{
    // A preview that is still running when its controller goes gives the worker back
    // first; nobody is told.
    OnEndPreviewAfter = nullptr;
    if (FIsRunning && !FIsTerminate)
        Finish();
    // The hub holds hooks that point to this object, so they must be gone before it is.
    HookInput(false);
    if (FCommontLayer) {
        // The lifted components belong to the page but stand under the layer, so they go back
        // before the layer is deleted.
        FCommontLayer->ReturnComs();
        delete FCommontLayer.data();
    }
    // Both frames are children of the owner where there is one, so they would not go with the
    // controller. The pointers read as null if the owner has deleted them already.
    delete FLeftPanel.data();
    delete FTopToolbar.data();
}

void TVantPreviewController::FollowOwner()
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    setGeometry(owner->rect());
    if (FTopToolbar)
        FTopToolbar->setGeometry(0, TFrm_PreviewTopToolbar::TopMargin, owner->width(),
                                 TFrm_PreviewTopToolbar::BarHeight);
    // X is kept, so that a resize neither shows a hidden panel nor disturbs a slide.
    if (FLeftPanel)
        FLeftPanel->setGeometry(FLeftPanel->x(), 0, FLeftPanel->width(), owner->height());
}

bool TVantPreviewController::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == parentWidget() && AEvent->type() == QEvent::Resize) {
        FollowOwner();
        // A new size changes both the fitted zoom and the centred position, so a running preview
        // is laid out again.
        if (FIsRunning)
            ApplyPanelSettings();
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TVantPreviewController::paintEvent(QPaintEvent*)
{
    // A colour with zero alpha, as ReadyContinue sets it, leaves the page below fully visible.
    if ((FBackgroundColor >> 24) == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(FBackgroundColor));
}

float TVantPreviewController::OffsetLeft() const
{
    // The width the panel covers at the left: with a panel 260 wide it is 260 at X = 0, 160 at X =
    // -100 and 0 at X = -260.
    return FLeftPanel ? float(FLeftPanel->width() + FLeftPanel->x()) : 0;
}

TVantPage* TVantPreviewController::CurrentPage() const
{
    return FPageworker ? FPageworker->CurrentPage() : nullptr;
}

// Notes the zoom, shell and page that Finish puts back. They are read here and not in Start, so
// the worker must already show what the editor is to return to.
void TVantPreviewController::SetPageWorker(TVantPageWorker* AValue)
{
    FPageworker = AValue;
    if (!AValue)
        return;
    FOldZoomIndex = AValue->ZoomIndex();
    FOldShellOS = AValue->ShellOS();
    FOldShellDrawMode = AValue->ShellDrawMode();
    FOldPage = AValue->CurrentPage();
    if (TVantShellFrame* frame = AValue->ShellFrame()) {
        // The frame's earlier handler is kept and called first. The guarded pointer covers a shell
        // change that arrives after the controller is gone.
        FOldOnShellChange = frame->OnShellChange;
        const QPointer<TVantPreviewController> self(this);
        frame->OnShellChange = [self, old = FOldOnShellChange](TVantShellFrame* ASender) {
            if (old)
                old(ASender);
            if (self && self->FIsRunning)
                self->ApplyPanelSettings();
        };
    }
    FLeftPanel->SetPageName(FOldPage ? FOldPage->GetTitle() : QString());
    FLeftPanel->SetVantPlatform(AValue->ProjectParams().VantPlatform);
}

void TVantPreviewController::SetPageworkeContainer(TVantPageWorkContainer* AValue)
{
    FPageworkContainer = AValue;
}

void TVantPreviewController::SetProjectManager(TProjectManager* AValue)
{
    FProjectManager = AValue;
    if (!AValue)
        return;
    FLeftPanel->SetProjectName(AValue->GetName());
    FLeftPanel->SetProjectManager(AValue);
}

// ---- life -----------------------------------------------------------------------------

void TVantPreviewController::Start()
{
    // The guard keeps a second call from saving the preview's own state over the editor's.
    if (!FPageworker || FIsRunning)
        return;
    if (OnStartPreviewvBefore)
        OnStartPreviewvBefore(this);
    TVantPageWorker* worker = FPageworker;
    FIsRunning = true;
    FIsTerminate = false;
    ResetClipAreaScroll();
    FollowOwner();
    show();
    raise();
    FTopToolbar->show();
    FTopToolbar->raise();
    FLeftPanel->raise();
    // Open edits are closed and written to the page before the worker switches to preview, because
    // the page is then loaded again and what was not written would be missing.
    worker->EndEditAllGroup();
    worker->SavePageComsData(true);
    // The pages' modified marks come back as they are: the preview changes no page.
    FOldModified.clear();
    if (FProjectManager && FProjectManager->GetMainModule())
        for (TVantPage* page : FProjectManager->GetMainModule()->GetAllChildPages(false))
            FOldModified.insert(page, page->GetIsModified());
    const TVantPlatform platform = worker->ProjectParams().VantPlatform;
    FOldShowScrollBars = worker->ScrollArea() ? worker->ScrollArea()->IsShowScrollBars() : true;
    FOldWheelLock = GetRootUIManger()->StopMainMouseWheel;
    // On these platforms the worker is centred on both axes, so the scroll bars are hidden and the
    // main wheel handling is stopped. Both earlier values are kept for Finish.
    if (platform == MtMobile || platform == MtPad || platform == MtDesktop) {
        if (worker->ScrollArea())
            worker->ScrollArea()->SetIsShowScrollBars(false);
        GetRootUIManger()->StopMainMouseWheel = true;
    }
    worker->SetIsPreview(true);
    // When the content moves, the lifted comments move with it.
    FOldContentPositionChange = worker->OnScrollChange;
    worker->OnScrollChange = [self = QPointer<TVantPreviewController>(this),
                              old = FOldContentPositionChange](QObject* ASender) {
        if (old)
            old(ASender);
        if (self && self->FIsRunning && !self->FIsTerminate)
            self->LayoutCommentLayer();
    };
    TVantPage* page = worker->CurrentPage();
    // Pages are written back once, above: what the preview shows (pages read with their
    // includes copied in, states changed by interactions) is never written into a page.
    FLastOpenPage = nullptr;
    const QPointer<TVantPreviewController> self(this);
    worker->LoadPageInPreviewState(
        page,
        [self] {
            if (self && !self->FIsTerminate) {
                self->StartLoadInteractions();
                self->HideRemarkFlags();
                self->AttachClipAreaHook();
            }
        },
        false, false);
    FLeftPanel->SelectPage(page);
    if (worker->ScrollArea())
        worker->ScrollArea()->SetIsPreview(true);
    // Back to scale 1 before the settings are applied: if no fit can be worked out, the preview
    // stays at that scale instead of the editor's.
    worker->ZoomNone();
    ApplyPanelSettings();
    // The layer has to be in the scene and in place before components are moved onto it.
    LayoutCommentLayer();
    LiftComments();
}

// Second half of the start, called from outside: only from here on do the pointer and the keys
// reach the preview, and the cover painted by paintEvent is taken away.
void TVantPreviewController::ReadyContinue()
{
    HookInput(true);
    FIsBlockMoveProc = false;
    FBackgroundColor = 0;
    update();
}

// FHooked makes repeated calls harmless: each handler is hooked at most once and unhooked only
// when it was hooked.
void TVantPreviewController::HookInput(bool AOn)
{
    TRootUIManger* hub = GetRootUIManger();
    if (AOn && !FHooked) {
        hub->HookMouseMove(this, &TVantPreviewController::RootMouseMove);
        hub->HookKeyDown(this, &TVantPreviewController::RootKeyDown);
        hub->HookMouseDown(this, &TVantPreviewController::RootMouseDown);
        FHooked = true;
    } else if (!AOn && FHooked) {
        hub->UnHookMouseMove(this, &TVantPreviewController::RootMouseMove);
        hub->UnHookKeyDown(this, &TVantPreviewController::RootKeyDown);
        hub->UnHookMouseDown(this, &TVantPreviewController::RootMouseDown);
        FHooked = false;
    }
}

// Ends the preview in two steps. The input is cut off at once, but the state is put back only when
// the worker reports that it is ready. Until then FIsRunning stays true.
void TVantPreviewController::Stop()
{
    if (!FIsRunning || FIsTerminate)
        return;
    HookInput(false);
    HideRemark();
    // With the worker gone nobody would report back, so Finish runs directly.
    if (!FPageworker) {
        Finish();
        return;
    }
    const QPointer<TVantPreviewController> self(this);
    // Set before BeforeStopPreviewAction, which may report at once.
    FPageworker->OnPreviewStopReadyFinished = [self](QObject*) {
        if (self)
            self->Finish();
    };
    FPageworker->BeforeStopPreviewAction();
}

// Puts everything back that Start and the preview changed. It runs once per preview, as
// FIsTerminate stays set until the next Start.
void TVantPreviewController::Finish()
{
    if (!FIsRunning || FIsTerminate)
        return;
    FIsTerminate = true;
    // Makes every page load or transition still under way outdated, so its callback returns
    // without touching the editor's page.
    ++FChangeSerial;
    DetachClipAreaHook();
    TVantPageWorker* worker = FPageworker;
    TInteractiveManager* player = GetInteractiveManager();
    // Cleared first, so that ending the interactions does not set off what was waiting for their
    // end.
    player->TerminateFinishProc = nullptr;
    player->TerminateAll();
    player->TerminateFinishProc = nullptr;
    // Before the states are restored and the page is reloaded, so that the lifted comments are
    // back in the root group and are included.
    ReturnComments();
    if (FPageView) {
        FPageView->Stop();
        FPageView->hide();
        FPageView->Clear();
    }
    if (worker) {
        worker->OnPreviewStopReadyFinished = nullptr;
        if (worker->RootGroup())
            worker->RestoreComsState(worker->RootGroup());
        // Preview mode goes off before the load, so that the page comes up as the editor's and not
        // as a preview.
        worker->SetIsPreview(false);
        // The editor shows the page it showed before, read from its document.
        TVantPage* page = FOldPage ? FOldPage : worker->CurrentPage();
        if (page)
            worker->LoadPage(page, false, false);
        if (TVantShellFrame* frame = worker->ShellFrame())
            frame->OnShellChange = FOldOnShellChange;
        if (worker->ScrollArea())
            worker->ScrollArea()->SetIsPreview(false);
        worker->SetShellOS(FOldShellOS);
        worker->SetShellDrawMode(FOldShellDrawMode);
        worker->SetZoomIndex(FOldZoomIndex);
        if (worker->RootGroup())
            worker->RootGroup()->SetLinkAreaOpacity(0);
        // After the page, shell and zoom have been set back, so that a mark changed by any of
        // those steps is corrected too.
        for (auto it = FOldModified.cbegin(); it != FOldModified.cend(); ++it)
            if (it.key()->GetIsModified() != it.value())
                it.key()->SetIsModified(it.value());
        if (worker->ScrollArea())
            worker->ScrollArea()->SetIsShowScrollBars(FOldShowScrollBars);
        GetRootUIManger()->StopMainMouseWheel = FOldWheelLock;
        worker->OnScrollChange = FOldContentPositionChange;
        FOldContentPositionChange = nullptr;
        worker->SetClipAreaScrollValue(QPointF());
        const TVantPlatform platform = worker->ProjectParams().VantPlatform;
        const float scale = float(worker->ScaleX());
        const float areaWidth = worker->ScrollArea() ? worker->ScrollArea()->AreaWidth() : float(width());
        if (platform != MtBlank) {
            QPointF pos = worker->pos();
            // Desktop pages start at the left edge, mobile, pad and web pages are centred: an area
            // 1200 wide with a page 400 wide at scale 1 gives X = 400. Blank projects keep their
            // position.
            if (platform == MtDesktop)
                pos.setX(0);
            else
                pos.setX(RoundHalfEven<double>((areaWidth - scale * float(worker->Width())) / 2));
            pos.setY(0);
            worker->SetPosition(pos);
        }
        if (worker->ScrollArea())
            worker->ScrollArea()->ReAlign(0, 0);
    }
    // Cleared before OnEndPreviewAfter is raised, so that its handler finds the preview ended.
    FIsRunning = false;
    FTopToolbar->hide();
    FLeftPanel->hide();
    hide();
    if (OnEndPreviewAfter)
        OnEndPreviewAfter(this);
}

// ---- settings ---------------------------------------------------------------------------

float TVantPreviewController::FitLength() const
{
    TVantPageWorker* worker = FPageworker;
    // The length that has to fit the controller's height. A web page counts down to the bottom of
    // its lowest content; a blank project counts its content plus the margin, so content 360 high
    // gives 400. An empty blank project gives 0, which leaves the zoom unchanged.
    switch (worker->ProjectParams().VantPlatform) {
    case MtWeb:
        return float(worker->GetComsValidBound().bottom());
    case MtBlank: {
        const QRectF bound = worker->GetComsValidBound();
        return bound.isEmpty() ? 0.0f : float(bound.height()) + KFitMargin;
    }
    default:
        return float(worker->ScreenOrientation() == MoLandscape ? worker->Width() : worker->Height());
    }
}

// Brings the worker in line with the panel. It may run at any time and as often as needed: after a
// changed option, a resize, a slide, a shell change or a page load. Zoom and position are touched
// only in preview.
void TVantPreviewController::ApplyPanelSettings()
{
    TVantPageWorker* worker = FPageworker;
    if (!worker || !FLeftPanel)
        return;
    const bool hover = FLeftPanel->IsShowLinkHotAreaWihthHover();
    worker->SetIsDisplayLinkArea(FLeftPanel->IsShowLinkHotArea());
    worker->SetIsDisplayLinkAreaWhenHover(hover);
    if (TVantRootGroup* root = worker->RootGroup()) {
        QList<TVantComponent*> all;
        root->GetAllChildComs(all);
        for (TVantComponent* com : std::as_const(all))
            com->SetIsShowLinkAreaWhenHover(hover);
        if (worker->IsPreview())
            worker->SetIsDisplayCommentComs(FLeftPanel->IsShowCommentComs());
        if (!FLeftPanel->IsShowLinkHotArea())
            root->SetLinkAreaOpacity(0);
    }
    if (worker->ProjectParams().IsMobilePlatform()) {
        // Set only when different, so that a shell change that calls back into this method does
        // not set the same value over and over. It comes before the placement, which then measures
        // the worker with its new shell.
        if (worker->ShellOS() != FLeftPanel->ShellOS())
            worker->SetShellOS(FLeftPanel->ShellOS());
        if (worker->ShellDrawMode() != FLeftPanel->ShellDrawMode())
            worker->SetShellDrawMode(FLeftPanel->ShellDrawMode());
    }
    if (FPageworkContainer)
        FPageworkContainer->SetBackgroundColor(GetAppOption().GetPreviewBackgroundColor());
    if (worker->IsPreview()) {
        // A hidden panel covers nothing, and the page is centred in the full width.
        const float panelRight = FLeftPanel->isVisible() ? OffsetLeft() : 0;
        const TPreviewPlacement place = ComputePreviewPlacement(
            worker->ProjectParams().VantPlatform, FLeftPanel->ZoomMode(), QSizeF(size()), panelRight,
            QSizeF(worker->Width(), worker->Height()), FitLength(), float(worker->ScaleX()));
        if (FLeftPanel->ZoomMode() == PzNoScale)
            worker->ZoomNone();
        else if (place.Scale > 0)
            worker->SetScaleSize(QSizeF(place.Scale, place.Scale));
        if (place.HasX || place.HasY) {
            // The worker stands in the scroll area's own coordinates, which are the view's
            // (the controller covers the view from its corner).
            QPointF pos = worker->pos();
            // The placement is in the controller's coordinates. Were the view to begin 20 right of
            // the controller, an X of 455 would become 435 for the worker.
            const QPointF offset = ViewOffset();
            if (place.HasX)
                pos.setX(place.X - offset.x());
            if (place.HasY)
                pos.setY(place.Y - offset.y());
            worker->SetPosition(pos);
        }
        LayoutCommentLayer();
    }
    if (FCommontLayer)
        FCommontLayer->SetVisible(FLeftPanel->IsShowCommentComs());
}

// Runs when a slide has ended. The page moves into the new free width first, then the panel's
// state is stored: X = 0 counts as visible, anything else as hidden.
void TVantPreviewController::PanelPositionChanged(float AX)
{
    if (FIsRunning)
        ApplyPanelSettings();
    GetAppOption().Write(KPanelVisibleKey, AX == 0, KAppSection);
    if (OnControllerPositionChange)
        OnControllerPositionChange(this, OffsetLeft());
}

// ---- comments -----------------------------------------------------------------------------

void TVantPreviewController::LayoutCommentLayer()
{
    if (!FCommontLayer || !FPageworker)
        return;
    FCommontLayer->LayoutOver(FPageworker);
    // Up (and left) by the clip area's scroll offset, in the page's units.
    const QPointF offset = FPageworker->ClipAreaScrollValue();
    if (!offset.isNull())
        FCommontLayer->SetPosition(FCommontLayer->pos() - offset * FPageworker->ScaleX());
}

void TVantPreviewController::AttachClipAreaHook()
{
    // The clip area's scroll view reports its offset through ClipAreaScrolled.
    DetachClipAreaHook();
    FClipArea = FPageworker && !FIsTerminate ? FPageworker->ClipAreaCom() : nullptr;
    if (auto* view = qobject_cast<TVantScrollView*>(FClipArea.data()))
        view->OnScrollChange = [this](TVantScrollView*, float AH, float AV) { ClipAreaScrolled(AH, AV); };
}

void TVantPreviewController::DetachClipAreaHook()
{
    // The component may have been freed with its page; the cast then gives null and only the
    // pointer is cleared.
    if (auto* view = qobject_cast<TVantScrollView*>(FClipArea.data()))
        view->OnScrollChange = nullptr;
    FClipArea = nullptr;
}

void TVantPreviewController::ResetClipAreaScroll()
{
    if (FPageworker)
        FPageworker->SetClipAreaScrollValue(QPointF());
}

void TVantPreviewController::ClipAreaScrolled(float AH, float AV)
{
    if (!FPageworker || !FIsRunning || FIsTerminate)
        return;
    FPageworker->SetClipAreaScrollValue(QPointF(AH, AV));
    LayoutCommentLayer();
}

void TVantPreviewController::LiftComments()
{
    if (FIsTerminate || !FPageworker || !FCommontLayer)
        return;
    FCommontLayer->LiftComs(FPageworker);
}

void TVantPreviewController::ReturnComments()
{
    if (FCommontLayer)
        FCommontLayer->ReturnComs();
}

// ---- navigation ---------------------------------------------------------------------------

bool TVantPreviewController::PageExists(const QString& APageID) const
{
    return FProjectManager && FProjectManager->Finder.FindPageByID(APageID);
}

void TVantPreviewController::SkipToPage(const QString& APageID, TVantLink* ALink)
{
    Q_UNUSED(APageID);
    SkipPage(ALink);
}

void TVantPreviewController::SkipPage(TVantLink* ALink)
{
    if (!ALink || FIsTerminate)
        return;
    // Noted before the call, because the overload for pages takes the animation from it. An
    // unknown target page arrives there as null and ends in the message.
    FCurrentSkipLink = ALink;
    SkipPage(FProjectManager ? FProjectManager->Finder.FindPageByID(ALink->TargetPageID()) : nullptr);
}

void TVantPreviewController::GoBack()
{
    DoSkip(PsBack);
}

TVantScreenOrientation TVantPreviewController::PageOrientation(TVantPage* APage) const
{
    // A page without a document counts as portrait, so SkipPage can compare two pages without
    // checking them.
    TVantBasePageDocument* document = APage ? APage->GetPageDocument() : nullptr;
    return document ? document->GetScreenOrientation() : MoPortrait;
}

QPointF TVantPreviewController::ViewOffset() const
{
    TVantPageWorkScrollArea* area = FPageworker ? FPageworker->ScrollArea() : nullptr;
    if (!area || !area->viewport())
        return QPointF();
    // Where the view's corner lies in the controller's coordinates; zero as long as the two
    // corners meet.
    return QPointF(mapFromGlobal(area->viewport()->mapToGlobal(QPoint(0, 0))));
}

QRectF TVantPreviewController::ContentRect() const
{
    TVantPageWorker* worker = FPageworker;
    if (!worker || !worker->Content())
        return QRectF();
    TVantPageWorkerContent* content = worker->Content();
    // The scene's coordinates are the view's.
    const QRectF scene = content->sceneTransform().mapRect(content->LocalRect());
    return scene.translated(ViewOffset());
}

// A picture of the bare page at scale 1 for the transition, without shell, border or comments. The
// cache is asked first, and both ways use matching settings so that the two pictures of a
// transition go together.
QImage TVantPreviewController::SnapCurrentPage() const
{
    TVantPage* page = CurrentPage();
    if (!page || !FPageworker)
        return QImage();
    try {
        TVantPageCacheQueryParameter query(page);
        query.Scale = 1;
        query.OnlyContent = true;
        query.Transparent = false;
        query.IncludeBorder = false;
        query.IncludeOverBoundsCom = false;
        query.IncludeOverBoundsCommentCom = false;
        query.IncludeComment = false;
        query.IncludeComData = false;
        if (TVantCacheManager* cache = GetVantCacheManager()) {
            if (cache->CacheAdapter) {
                std::unique_ptr<TVantPageCache> entry = cache->FindPageCache(query, true);
                if (entry && !entry->Bitmap().isNull())
                    return entry->Bitmap();
            }
        }
        // Without a cache the page shown is drawn directly.
        TExportOptions options;
        options.Scale = 1;
        options.IsIncludeDeviceShell = false;
        options.IsIncludeBorderLine = false;
        options.IsIncludeOverBoundsComs = false;
        options.IsIncludeOverBoundsCommentComs = false;
        options.IsIncludeCommentComs = false;
        options.UseType = UsOther;
        return TExportBitmapUtil::SnapBitmapWithImg(FPageworker, options);
    } catch (...) {
        // A failed picture must not stop the page change, so the caller gets a null image instead
        // of the exception.
        return QImage();
    }
}

void TVantPreviewController::SkipPage(TVantPage* APage)
{
    TVantPageWorker* worker = FPageworker;
    if (!worker || !FIsRunning)
        return;
    // Taken and cleared at once, so that a later change without a link does not inherit this one's
    // animation.
    TVantLink* link = FCurrentSkipLink;
    FCurrentSkipLink = nullptr;
    worker->FadeComLinkAreaWhenPreview(0.3f);
    if (!APage) {
        ShowMessageBox(QStringLiteral("目标页面不存在，请检查是否已被删除。"), QStringLiteral("提示"));
        return;
    }
    TVantPage* current = worker->CurrentPage();
    // History as in a browser. After A, B, C the back list is A, B; one step back shows B with C
    // in the forward list; a link to D then makes the back list A, B and empties the forward list.
    // Opening the page already shown loads it again but leaves both lists alone.
    if (APage != current) {
        if (current && (FBackPageList.isEmpty() || FBackPageList.last() != current))
            FBackPageList << current;
        FNextPageList.clear();
    }
    // Holds back the remark bubble until AfterPageShown or TransitionFinished, as the components
    // under the pointer are about to change.
    FIsBlockMoveProc = true;
    HideRemark();
    FTargetPage = APage;
    bool animated = false;
    // A transition needs a link with an animation, a mobile platform and two pages of the same
    // orientation; anything else changes the page at once.
    if (!FIsTerminate && link && worker->ProjectParams().IsMobilePlatform() && link->Animate != AmNone &&
        PageOrientation(current) == PageOrientation(APage)) {
        animated = true;
        if (!FPageView) {
            FPageView = new TPageView(this);
            FPageView->hide();
        }
        FPageView->Stop();
        FPageView->Clear();
        // Place and picture are taken while the old page is still loaded. The view then covers the
        // content, so the loading of the new page is not seen.
        FPageView->setGeometry(ContentRect().toAlignedRect());
        FPageView->SetCurrentPageBmp(SnapCurrentPage());
        FPageView->show();
        FPageView->raise();
    }
    FIsDelayStartLoadInteractive = animated;
    // The old page's comments go home before the load replaces the components they belong with.
    ReturnComments();
    DetachClipAreaHook();
    FLastOpenPage = current;
    // Each change gets its own number. If a second click makes it 6 while load 5 is under way, the
    // callback of load 5 sees the difference and returns.
    const quint64 serial = ++FChangeSerial;
    const QPointer<TVantPreviewController> self(this);
    const TVantLinkAnimateType type = link ? link->Animate : AmNone;
    const int duration = link ? link->AnimateDuration : 0;
    const int delay = link ? link->AnimateAutoDelay : 0;
    worker->LoadPageInPreviewState(
        APage,
        [self, APage, animated, serial, type, duration, delay] {
            if (!self || serial != self->FChangeSerial)
                return;
            self->AfterPageShown(APage, animated);
            if (!animated || !self->FPageView || self->FIsTerminate)
                return;
            // The new page can only be drawn now that it is loaded and AfterPageShown has laid it
            // out.
            self->FPageView->SetNextPageBmp(self->SnapCurrentPage());
            self->FPageView->OnAniFinished = [self, serial](TPageView*) {
                if (self && serial == self->FChangeSerial)
                    self->TransitionFinished();
            };
            self->FPageView->Skip(type, duration, delay);
        },
        true, false);
}

// Shared end of every page change, with or without a transition. The old scroll offset is dropped
// before the layout, since it belongs to the page just left, and the comments are lifted last,
// onto a layer already in place.
void TVantPreviewController::AfterPageShown(TVantPage* APage, bool AAnimated)
{
    ResetClipAreaScroll();
    AttachClipAreaHook();
    ApplyPanelSettings();
    LayoutCommentLayer();
    FLeftPanel->SelectPage(APage);
    HideRemarkFlags();
    if (!FIsTerminate)
        LiftComments();
    // With a transition the interactions and the remark bubble wait for TransitionFinished;
    // started here they would run hidden behind the moving pictures.
    if (!AAnimated || !FPageView) {
        if (!FIsTerminate)
            StartLoadInteractions();
        FIsBlockMoveProc = false;
    }
    // RootKeyDown acts only while the controller has the focus, which the page change may have
    // taken away.
    setFocus();
}

// Runs inside the page view's own callback, so the view is hidden and emptied but not deleted; the
// next SkipPage uses it again.
void TVantPreviewController::TransitionFinished()
{
    if (FPageView) {
        FPageView->hide();
        FPageView->Clear();
    }
    if (!FIsTerminate)
        StartLoadInteractions();
    FIsDelayStartLoadInteractive = false;
    FIsBlockMoveProc = false;
}

void TVantPreviewController::StartLoadInteractions()
{
    if (FPageworker && FPageworker->RootGroup())
        FPageworker->StartOnLoadInteraction(nullptr);
}

// Handles the codes of the panel's buttons, the keys and GoBack. Back and forward move pages
// between the two lists: the target leaves one and the current page joins the other, so a step can
// be undone by its opposite. Home and replay leave both lists as they are.
void TVantPreviewController::DoSkip(int ACode)
{
    TVantPageWorker* worker = FPageworker;
    if (!worker || !FIsRunning || FIsTerminate)
        return;
    TVantPage* current = worker->CurrentPage();
    TVantPage* target = nullptr;
    switch (ACode) {
    case PsHome:
        target = FProjectManager ? FProjectManager->Finder.GetFirstPage() : nullptr;
        break;
    case PsBack:
        if (FBackPageList.isEmpty()) {
            TToast::Show(QStringLiteral("没有上一步了"));
            return;
        }
        target = FBackPageList.takeLast();
        if (current)
            FNextPageList << current;
        break;
    case PsForward:
        if (FNextPageList.isEmpty()) {
            TToast::Show(QStringLiteral("没有下一步了"));
            return;
        }
        target = FNextPageList.takeLast();
        if (current)
            FBackPageList << current;
        break;
    case PsReplay:
        target = FLastOpenPage;
        break;
    default:
        return;
    }
    // No first page, or a replay before any page change, when FLastOpenPage is still null.
    if (!target)
        return;
    // A back step that a link asked for runs inside that component's own handler: the page
    // it is on goes only after the handler.
    ShowHistoryPage(target, true);
}

// Loads a page without a transition and without touching the lists, which DoSkip has already
// brought up to date. As in SkipPage, comments and the clip hook are let go before the load, and
// the serial number drops outdated callbacks.
void TVantPreviewController::ShowHistoryPage(TVantPage* APage, bool ADelayFreeCom)
{
    TVantPageWorker* worker = FPageworker;
    ReturnComments();
    DetachClipAreaHook();
    FLastOpenPage = worker->CurrentPage();
    FIsBlockMoveProc = true;
    HideRemark();
    const quint64 serial = ++FChangeSerial;
    const QPointer<TVantPreviewController> self(this);
    worker->LoadPageInPreviewState(
        APage,
        [self, APage, serial] {
            if (self && serial == self->FChangeSerial)
                self->AfterPageShown(APage, false);
        },
        ADelayFreeCom, false);
}

void TVantPreviewController::RefreshPageworkerWhenPageChange()
{
    ApplyPanelSettings();
    LiftComments();
}

// ---- pointer and keys -------------------------------------------------------------------

void TVantPreviewController::HideRemark()
{
    FRemartLayer->hide();
}

void TVantPreviewController::HideRemarkFlags()
{
    // Repeated after each page load, because the flags belong to the components of the page shown.
    TVantRootGroup* root = FPageworker ? FPageworker->RootGroup() : nullptr;
    if (!root)
        return;
    QList<TVantComponent*> all;
    root->GetAllChildComs(all);
    for (TVantComponent* com : std::as_const(all))
        com->SetRemarkFlagVisible(false);
}

// Shows the remark under the pointer or hides the bubble; every way out that finds no text hides
// it, so none is left standing. The point is in the controller's coordinates.
void TVantPreviewController::UpdateRemarkAt(const QPointF& APoint)
{
    TVantPageWorker* worker = FPageworker;
    if (FIsTerminate || FIsBlockMoveProc || !worker || !FLeftPanel || !FLeftPanel->IsShowRemarkWithHover()) {
        HideRemark();
        return;
    }
    const QRectF content = ContentRect();
    if (!content.contains(APoint) || !worker->Content()) {
        HideRemark();
        return;
    }
    const float scale = float(worker->ScaleX());
    // From the controller to page units: with the content at (400, 20) and scale 0.5, the point
    // (500, 70) becomes (200, 100). A scale of 0 is replaced by 1 to keep the division valid.
    const QPointF local = (APoint - content.topLeft()) / (scale > 0 ? scale : 1.0f);
    TVantComponent* com = worker->GetTopMostCom(float(local.x()), float(local.y()), false, false, false);
    TVantRootGroup* root = worker->RootGroup();
    if (com == root)
        com = nullptr;
    // A component without a remark takes that of the nearest group around it. The root group is
    // left out, and a remark of blanks only counts as none.
    while (com && com->RemarkText().trimmed().isEmpty()) {
        TVantGroupBase* parent = com->ParentGroup();
        com = parent && parent != root ? parent : nullptr;
    }
    const QString text = com ? com->RemarkText().trimmed() : QString();
    if (text.isEmpty()) {
        HideRemark();
        return;
    }
    FRemartLayer->ShowText(text, APoint);
}

void TVantPreviewController::RootMouseMove(QObject*, Qt::KeyboardModifiers, float AX, float AY)
{
    QWidget* form = window();
    // The hub's coordinates are taken as the window's and turned into the controller's own.
    const QPoint point = mapFrom(form, QPoint(int(AX), int(AY)));
    UpdateRemarkAt(point);
}

void TVantPreviewController::RootKeyDown(QObject*, int& AKey, QChar&, Qt::KeyboardModifiers)
{
    // Keys count only while the controller has the focus, so that typing into a field on the page
    // does not change pages.
    if (!hasFocus() || !FLeftPanel)
        return;
    switch (AKey) {
    case Qt::Key_Home:
        FLeftPanel->SkipPage(PsHome);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FLeftPanel->SkipPage(PsReplay);
        break;
    case Qt::Key_Left:
        FLeftPanel->SkipPage(PsBack);
        break;
    case Qt::Key_Right:
        FLeftPanel->SkipPage(PsForward);
        break;
    default:
        return;
    }
    // Marks the key as used for whoever handles it next; keys not listed above return earlier and
    // pass unchanged.
    AKey = 0;
}

// Brings the focus back to the controller after a press on the page, so that the navigation keys
// keep working.
void TVantPreviewController::RootMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, float AX, float AY)
{
    if (GetRootUIManger()->Disabled)
        return;
    QWidget* focus = QApplication::focusWidget();
    // An input field inside the page keeps the focus, otherwise a press would interrupt the
    // typing.
    if (focus && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus)) && FPageworker &&
        FPageworker->ScrollArea() && FPageworker->ScrollArea()->isAncestorOf(focus))
        return;
    const QPoint point{int(AX), int(AY)};
    QWidget* form = window();
    // A press on the side panel or the close button belongs to that control, which may need the
    // focus itself.
    if (FLeftPanel && FLeftPanel->isVisible() && FLeftPanel->rect().contains(FLeftPanel->mapFrom(form, point)))
        return;
    if (FTopToolbar && FTopToolbar->Btn_close->rect().contains(FTopToolbar->Btn_close->mapFrom(form, point)))
        return;
    setFocus();
}

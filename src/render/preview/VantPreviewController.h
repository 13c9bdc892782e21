#pragma once
// The full-window preview over the work area: the page being edited becomes a clickable
// prototype. The controller switches the page worker into preview, keeps the page history
// (back and forward), follows links from page to page (animated by a transition on phone
// and tablet projects), shows remarks under the pointer, keeps the comment components that
// lie outside the page visible on a layer of their own, and carries the side panel and the
// top toolbar. Stopping puts the page worker back exactly as it was.
//
// It is a widget over the work area that takes no press itself: presses reach the page
// under it, and the side panel and the toolbar (laid over it, beside it in the work area)
// take their own. Its keys and the pointer's moves come through the input hub.

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "components/VantControl.h"
#include "foundation/core/VantTypes.h"
#include "player/InteractionPlayer.h"
#include "render/preview/PreviewPanels.h"

class TPageView;
class TProjectManager;
class TVantComponent;
class TVantLink;
class TVantPage;
class TVantPageWorkContainer;
class TVantPageWorker;
class TVantShellFrame;

// The layer in the worker's scene that holds the comment components lying outside the
// page while the preview runs (the page's content clips its own children).
class TPreviewCommontLayer : public TVantControl {
    Q_OBJECT
public:
    TPreviewCommontLayer();

    // Comment components of the root group whose bounds leave the content's rectangle
    // (grown by 0.5) move onto the layer, shown; they take no press unless they can start
    // an interaction.
    void LiftComs(TVantPageWorker* AWorker);
    // Gives every lifted component back to its group, at its place, taking presses again.
    void ReturnComs();
    const QList<QPointer<TVantComponent>>& ComList() const { return FComList; }
    float ScaleValue() const { return FScaleValue; }
    // Over the worker's content: its size, its scene position and the worker's scale.
    void LayoutOver(TVantPageWorker* AWorker);

private:
    QList<QPointer<TVantComponent>> FComList;
    QList<QPointer<TVantControl>> FOldParents;
    QList<int> FOldIndexes;
    QList<bool> FOldHitTests;
    float FScaleValue = 1;
};

// The remark bubble: the text word-wrapped in a pale yellow box beside the pointer.
class TRemarkLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr TAlphaColor FillColor = 0xFFFACF4Eu;
    static constexpr qreal FillOpacity = 0.8;

    explicit TRemarkLayer(QWidget* AOwner = nullptr);
    const QString& Text() const { return FText; }
    // Sizes the bubble for the text (at most 400 high) and places it at APos, moved left
    // or up by its size where it would leave its parent.
    void ShowText(const QString& AText, const QPointF& APos);
    // The bubble's size for a text.
    static QSize MeasureSize(const QString& AText);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    QString FText;
};

// Where the previewed page stands: the zoom and the worker's place in the controller.
struct TPreviewPlacement {
    // 0: the zoom does not change.
    float Scale = 0;
    bool HasX = false;
    bool HasY = false;
    int X = 0;
    int Y = 0;
};

// The zoom and place of the worker for a zoom mode. AWorkerSize is the worker's unzoomed
// size; AFitLength the reference length of the fit (the worker's height, its width on a
// landscape page, on web pages the bottom of the components, on blank pages their height
// plus 40); APanelRight the right edge of the side panel when it shows, else 0; ACurrentScale
// the zoom used when the mode leaves it.
TPreviewPlacement ComputePreviewPlacement(TVantPlatform APlatform, TPreviewZoomMode AMode,
                                          const QSizeF& AControllerSize, float APanelRight, const QSizeF& AWorkerSize,
                                          float AFitLength, float ACurrentScale);

class TVantPreviewController : public QWidget, public IPreviewLinkHost {
    Q_OBJECT
public:
    // Covers AOwner (the work area); the side panel and the toolbar are made over it.
    explicit TVantPreviewController(QWidget* AOwner);
    ~TVantPreviewController() override;

    // ---- binding ----
    // Remembers the worker's zoom step, device frame look and page, chains the frame's
    // change handler, and shows the page's title and the platform in the side panel.
    void SetPageWorker(TVantPageWorker* AValue);
    TVantPageWorker* PageWorker() const { return FPageworker; }
    void SetProjectManager(TProjectManager* AValue);
    TProjectManager* ProjectManager() const { return FProjectManager; }
    void SetPageworkeContainer(TVantPageWorkContainer* AValue);

    // ---- life ----
    // The worker enters preview and shows its page as a prototype.
    void Start();
    // The preview is on screen: the input hooks are set and the fill becomes transparent.
    void ReadyContinue();
    // Asks the components to finish; the preview then ends (Finish) and OnEndPreviewAfter
    // is raised.
    void Stop();
    bool IsRunning() const { return FIsRunning; }
    bool IsTerminate() const { return FIsTerminate; }

    // ---- navigation ----
    void SkipPage(TVantLink* ALink);
    // Shows a page without animation (nullptr: the "missing page" alert).
    void SkipPage(TVantPage* APage);
    void GoBack() override;
    // The history's codes: home, back, forward, replay.
    void DoSkip(int ACode);
    // Applies the side panel's settings, lifts the page's comment components and hides the
    // remark flags.
    void RefreshPageworkerWhenPageChange();
    // The side panel's settings applied to the worker (links, device frame, fill, zoom and
    // place, comment layer).
    void ApplyPanelSettings();

    // ---- IPreviewLinkHost ----
    bool PageExists(const QString& APageID) const override;
    void SkipToPage(const QString& APageID, TVantLink* ALink) override;

    // ---- state ----
    const QList<TVantPage*>& BackPageList() const { return FBackPageList; }
    const QList<TVantPage*>& NextPageList() const { return FNextPageList; }
    TVantPage* CurrentPage() const;
    TVantPage* LastOpenPage() const { return FLastOpenPage; }
    TFrame_PreviewControllerPanel* LeftPanel() const { return FLeftPanel; }
    TFrm_PreviewTopToolbar* TopToolbar() const { return FTopToolbar; }
    TPreviewCommontLayer* CommontLayer() const { return FCommontLayer; }
    TRemarkLayer* RemarkLayer() const { return FRemartLayer; }
    // nullptr until the first animated page change.
    TPageView* PageView() const { return FPageView; }
    TAlphaColor BackgroundColor() const { return FBackgroundColor; }
    // The right edge of the side panel.
    float OffsetLeft() const;
    // The content's rectangle in the controller's coordinates.
    QRectF ContentRect() const;
    // Where the view's corner lies in the controller.
    QPointF ViewOffset() const;
    // The page's clip area scrolled to (AH, AV): the offset is kept in the worker and the
    // lifted comments move up by it, so that they scroll with the clip area.
    void ClipAreaScrolled(float AH, float AV);
    // The clip area the scroll hook is attached to (nullptr while detached).
    TVantComponent* ClipAreaCom() const { return FClipArea; }
    // Shows the remark of the component under a point of the controller (hides the bubble
    // where there is none); what the pointer's moves do.
    void UpdateRemarkAt(const QPointF& APoint);

    // ---- events ----
    std::function<void(TVantPreviewController* Sender)> OnStartPreviewvBefore;
    std::function<void(TVantPreviewController* Sender)> OnEndPreviewAfter;
    // The side panel moved: its right edge.
    std::function<void(TVantPreviewController* Sender, float AX)> OnControllerPositionChange;

    // ---- input hub handlers ----
    void RootMouseMove(QObject* ASender, Qt::KeyboardModifiers AShift, float AX, float AY);
    void RootKeyDown(QObject* ASender, int& AKey, QChar& AKeyChar, Qt::KeyboardModifiers AShift);
    void RootMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Finish();
    void FollowOwner();
    void HookInput(bool AOn);
    // Shows a page of the history (not animated, lists changed by the caller).
    void ShowHistoryPage(TVantPage* APage, bool ADelayFreeCom);
    void AfterPageShown(TVantPage* APage, bool AAnimated);
    void TransitionFinished();
    void StartLoadInteractions();
    void LiftComments();
    void ReturnComments();
    void LayoutCommentLayer();
    // The clip area's scroll hook: attached after a page is loaded, detached before the next
    // page change and at the end.
    void AttachClipAreaHook();
    void DetachClipAreaHook();
    void ResetClipAreaScroll();
    void PanelPositionChanged(float AX);
    void HideRemark();
    // The remark flags of the page shown go: its remarks show in the bubble.
    void HideRemarkFlags();
    // The page shown as a picture for the transition (content only, scale 1).
    QImage SnapCurrentPage() const;
    TVantScreenOrientation PageOrientation(TVantPage* APage) const;
    float FitLength() const;

    QPointer<TVantPageWorker> FPageworker;
    TProjectManager* FProjectManager = nullptr;
    QPointer<TVantPageWorkContainer> FPageworkContainer;
    QPointer<TFrame_PreviewControllerPanel> FLeftPanel;
    QPointer<TFrm_PreviewTopToolbar> FTopToolbar;
    // The scene of the worker deletes the layer when it goes first.
    QPointer<TPreviewCommontLayer> FCommontLayer;
    TRemarkLayer* FRemartLayer = nullptr;
    TPageView* FPageView = nullptr;
    QList<TVantPage*> FBackPageList;
    QList<TVantPage*> FNextPageList;
    TVantPage* FLastOpenPage = nullptr;
    TVantPage* FTargetPage = nullptr;
    TVantLink* FCurrentSkipLink = nullptr;
    bool FIsTerminate = false;
    bool FIsRunning = false;
    bool FIsDelayStartLoadInteractive = false;
    bool FIsBlockMoveProc = true;
    bool FHooked = false;
    TVantPage* FOldPage = nullptr;
    int FOldZoomIndex = 8;
    TShellOS FOldShellOS = SoIOS;
    TShellDrawMode FOldShellDrawMode = SmNormal;
    std::function<void(TVantShellFrame*)> FOldOnShellChange;
    // The worker's scroll handler, chained while the preview runs.
    std::function<void(QObject*)> FOldContentPositionChange;
    QPointer<TVantComponent> FClipArea;
    bool FOldShowScrollBars = true;
    bool FOldWheelLock = false;
    QHash<TVantPage*, bool> FOldModified;
    TAlphaColor FBackgroundColor = 0xFFFFFFFFu;
    // Counts page changes: a transition's end that belongs to an older change does nothing.
    quint64 FChangeSerial = 0;
};

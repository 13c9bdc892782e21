#pragma once
// The scroll view: a frame that shows a window onto a larger content panel, its only
// child ("contentPanel"). What the user drops into the view lands in the content panel,
// which grows to hold its children; in preview an overlay scroll layer scrolls it inside
// the frame. A view read with "isClipArea" is a clip area: transparent, and it reports
// its scroll position on every vertical scroll in preview.

#include <QPointF>
#include <QPointer>
#include <functional>

#include "components/containers/VantGroupExts.h"
#include "controls/ScrollLay.h"

class TScrollLay;
class TVantScrollView;

// The colours and track of the preview scroll layer.
struct TPreviewParam {
    TAlphaColor ScrollTrackColor = 0xFFDDDDDD;
    TAlphaColor ScrollIndicatorColor = 0xFF666666;
    TMobileScrollTrackMode ScrollTrackMode = TMobileScrollTrackMode::StLine;
};

// A clip area's scroll position in preview: the content's offsets (−X, −Y).
using THVScrollChangeEvet = std::function<void(TVantScrollView* Sender, float HVavlue, float VValue)>;

class TVantScrollViewPanelContent : public TVantPanelGroupBase {
    Q_OBJECT

public:
    TVantScrollViewPanelContent(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    void SetOwnerPanel(TVantGroup* AValue) { FOwnerPanel = AValue; }
    // Kept for the page editor's scroll-view controller; setting it also moves the place
    // kept before editing to the panel's position.
    QPointF ScrollPos() const { return FScrollPos; }
    void SetScrollPos(const QPointF& AValue);
    bool IsSupportUsesScrollWhenEdit() const { return true; }
    // The pointer's place in the panel's coordinates.
    virtual QPointF MousePos() const;

    TVantOnComCreated OnComAdded;
    std::function<void(TVantScrollViewPanelContent* Sender)> OnEditingChange;

    // The owner view, else the parent group.
    TVantGroup* GetOwnerPanel() override;
    QString GetDisplayName() const override;
    void DoEditingChanged(bool AValue) override;
    void DoMouseEnter() override;
    void DrawFace(QPainter& ACanvas) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;
    void DoComPropertiesChanged() override;
    // Grows the panel to hold every child; children at negative places shift it left and
    // up while they keep their place on the screen.
    void AdjustChildRect() override;
    void DoComMoved() override;
    void DoComSized() override;
    // The view's frame, not the whole content.
    QRectF GetContentAbsoluteBounds() override;

protected:
    void DoInitialize() override;

private:
    TVantScrollView* View() const;

    QPointer<TVantGroup> FOwnerPanel;
    QPointF FScrollPos;
};

class TVantScrollView : public TVantPanelGroupBase, public ICompositeCom {
    Q_OBJECT
    Q_PROPERTY(bool CanHoriScroll READ CanHoriScroll WRITE SetCanHoriScroll)

public:
    TVantScrollView(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantScrollView() override;

    // The border colour of a view whose content is being edited.
    static constexpr TAlphaColor EditingBorderColor = 0x55C0C0C0;

    bool CanBecomePopup() const override { return true; }
    bool CanBecomeMaster() const override { return false; }

    // The content panel; nullptr for a view read without one.
    TVantScrollViewPanelContent* ContentPanelOf() const { return FContentPanel; }
    // The content panel; the view itself for a view read without one.
    TVantGroup* GetContentPanel() override;
    // A component of that kind made in the content panel; nullptr without one.
    TVantComponent* CreateNewContextCom(const QString& ATypeID, const QPointF& APos, const QString& AAlias,
                                        bool AIsAddUndo);

    bool CanHoriScroll() const { return FCanHoriScroll; }
    void SetCanHoriScroll(bool AValue) { FCanHoriScroll = AValue; }
    bool ShowScrollBarInEditing() const { return FShowScrollBarInEditing; }
    void SetShowScrollBarInEditing(bool AValue) { FShowScrollBarInEditing = AValue; }
    bool IsClipArea() const { return FIsClipArea; }
    QPointF ScrollPos() const;
    void SetScrollPos(const QPointF& AValue);
    TPreviewParam& PreviewParam() { return FPreviewParam; }
    TVantOnComCreated OnComAdded() const { return FOnComAdded; }
    void SetOnComAdded(TVantOnComCreated AValue);
    THVScrollChangeEvet OnScrollChange;
    // The preview scroll layer: only while preview is on and the bar is not switched off.
    TScrollLay* ScrollLay() const { return FScrollLay; }

    // Keeps an unaligned content panel at least as large as the frame.
    void SetWidth(float AValue) override;
    void SetHeight(float AValue) override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void DoEditingChanged(bool AValue) override;
    void UpdateInspectorProps() override;
    void SetIsPreview(bool AValue) override;
    void PropertyToXML(pugi::xml_node AComNode) override;
    void XMLToProperty(pugi::xml_node AComNode) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;
    void doCreateNewComChildren() override;
    // The scroll of a touch gesture in preview.
    virtual void DoPreviewGestureScroll();

protected:
    void DoInitialize() override;
    bool sceneEvent(QEvent* AEvent) override;

private:
    void FitContentToFrame();
    void FreeScrollLay();

    QPointer<TVantScrollViewPanelContent> FContentPanel;
    bool FShowScrollBarInEditing = true;
    bool FCanHoriScroll = false;
    bool FIsClipArea = false;
    TPreviewParam FPreviewParam;
    TVantOnComCreated FOnComAdded;
    TVantPlatform FPlatform = MtDesktop;
    TScrollLay* FScrollLay = nullptr;
    QPointF FMouseDownPos;
};

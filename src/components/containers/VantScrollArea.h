#pragma once
// The scroll area: a window onto another page of the project. Its only child, the view
// port ("viewPort"), holds an include-page link to the shown page. In the editor the area
// shows a prompt; in preview the page source has copied the linked page's components
// into the view port, which is fitted to them and scrolled by dragging or with the
// wheel, always kept within the area.

#include <QPointF>
#include <QPointer>

#include "components/containers/VantGroupExts.h"

class TScrollLay;

// The view port of a scroll area: a plain panel that shows the included page.
class TVantScrollViewPort : public TVantPanelGroupBase {
    Q_OBJECT

public:
    TVantScrollViewPort(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);

    void DrawFace(QPainter& ACanvas) override;
    void DoPreviewModeChanged(bool AValue) override;
    // Stores the value and repaints; the children keep their own.
    void DoSetIsShow(bool AValue) override;
};

class TVantScrollArea : public TVantPanelGroupBase, public IIncludePage, public ICompositeCom {
    Q_OBJECT
    Q_PROPERTY(bool CanHoriScroll READ CanHoriScroll WRITE SetCanHoriScroll)

public:
    TVantScrollArea(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder);
    ~TVantScrollArea() override;

    // The prompt of an area that shows no page yet.
    static const QString& DefaultPromptText();
    // The steps of one wheel notch: the hub's delta over this.
    static constexpr int WheelDivisor = 4;

    bool CanBecomePopup() const override { return false; }
    bool CanBecomeMaster() const override { return false; }

    TVantScrollViewPort* ViewPort() const { return FViewPort; }
    bool CanHoriScroll() const { return FCanHoriScroll; }
    void SetCanHoriScroll(bool AValue) { FCanHoriScroll = AValue; }
    const QString& PromptTextWhenEmpty() const { return FPromptTextWhenEmpty; }
    // An empty text restores the default prompt.
    void SetPromptTextWhenEmpty(const QString& AValue);
    // In preview, with a scroll layer: tells the layer whether the pointer is over it.
    void SetIsTopInMousePos(bool AValue);
    // The preview scroll layer; nullptr outside preview.
    TScrollLay* ScrollLay() const { return FScrollLay; }
    // Whether the pointer is inside the area in preview (the wheel then scrolls it).
    bool IsWheelActive() const { return FWheelActive; }
    // Moves the view port to that place, kept within the area (the layer follows).
    void ScrollViewPortTo(const QPointF& APos);

    // Makes the view port's first link an applied include of that page.
    void LinkViewPortToPage(const QString& APageID);
    // The page the view port's first link names; empty without one.
    QString LinkedPageID() const;

    // ---- IIncludePage ----
    void SetLinktoChildren(TVantLink* ALink) override;
    void FitIncludedContent() override;

    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseMove(TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;
    void InitNewLink(TVantLink* ALink) override;
    void DrawFace(QPainter& ACanvas) override;
    void DoPreviewModeChanged(bool AValue) override;
    void doAfterNewComCreated(TVantComponent* ANewCom) override;
    void doCreateNewComChildren() override;

protected:
    void DoInitialize() override;

private:
    // The input hub's wheel: scrolls while the pointer is inside.
    void HubMouseWheel(QObject* ASender, Qt::KeyboardModifiers AShift, int AWheelDelta, bool& AHandled);
    // The input hub's buttons and moves: a drag that starts anywhere inside the area, also
    // over the included page's components (which take the press themselves), scrolls it.
    void HubMouseDown(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    void HubMouseMove(QObject* ASender, Qt::KeyboardModifiers AShift, float AX, float AY);
    void HubMouseUp(QObject* ASender, Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, float AX, float AY);
    // A hub point in the area's coordinates; false without a scroll layer or a view.
    bool HubToLocal(float AX, float AY, QPointF& ALocal) const;
    // One step of the drag: the view port follows the pointer from the remembered place.
    void DragTo(const QPointF& ALocal);
    void HookHub();
    void UnhookHub();
    void SetupScrollLay();
    void FreeScrollLay();
    TVantPlatform Platform() const;

    QPointer<TVantScrollViewPort> FViewPort;
    bool FCanHoriScroll = false;
    QString FPromptTextWhenEmpty;
    TScrollLay* FScrollLay = nullptr;
    bool FPressed = false;
    // The drag was started through the hub, which then alone moves it: the area's own
    // MouseMove only follows presses that reached the area without the hub.
    bool FPressFromHub = false;
    QPointF FPressPos;
    bool FWheelActive = false;
    bool FHubHooked = false;
};

#pragma once
// The link bar of one link of the selected component. The page worker places one per link
// next to the link's area on the selection frame (Part of the selection's overlays) and
// decides when it shows. The bar is a 13 x 13 drag handle; entering it unfolds a strip of
// buttons beside it: a new page carrying the link, back to the linking page (page links
// only), a jump to the link's target page and the removal of the link. The bar decides
// nothing about links: every button raises an event that the link drag manager handles.

#include <QPointer>
#include <functional>

#include "components/VantControl.h"

class QImage;
class TVantComponent;
class TVantLink;
class TInteractiveEntry;
class TVantPage;
class TVantLinkDragButtonBar;

using TBarSkipToTargetPageEvent =
    std::function<void(TVantLinkDragButtonBar* Sender, const QString& AComID, const QString& TargetPageID)>;
using TBarBoolChangeEvent = std::function<void(TVantLinkDragButtonBar* Sender, bool ABool)>;
using TBarNotifyEvent = std::function<void(TVantLinkDragButtonBar* Sender)>;
using TVantLinkEvent = std::function<void(TVantLinkDragButtonBar* Sender, const QString& ASourceComID)>;

// The painted drag handle of a bar: a round mark for a page link, a square one for an
// include-page link, larger and coloured while the pointer is over it.
class TVantLinkDragHandle : public TVantControl {
    Q_OBJECT
public:
    explicit TVantLinkDragHandle(TVantControl* AParent);

    // Those of its bar.
    TVantLink* Link() const;
    TInteractiveEntry* Entry() const;
    bool IsHovered() const { return FIsHovered; }
    // Whether a drag from this handle may end on a page of the project tree.
    bool IsDragToPageAllowed() const { return FIsDragToPageAllowed; }
    void SetIsDragToPageAllowed(bool AValue) { FIsDragToPageAllowed = AValue; }

    // A press on the handle, in the handle's own coordinates.
    TControlMouseEvent OnDragMouseDown;
    TControlNotifyEvent OnDragMouseEnter;
    TControlNotifyEvent OnDragMouseLeave;

    void Paint(QPainter& ACanvas) override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;

private:
    bool FIsHovered = false;
    bool FIsDragToPageAllowed = true;
};

// One 20 x 20 picture button of a bar's strip, darkened a little while hovered.
class TVantLinkBarButton : public TVantControl {
    Q_OBJECT
public:
    TVantLinkBarButton(TVantControl* AParent, const QString& APictureName);

    const QString& PictureName() const { return FPictureName; }
    // The press and the release both happened on the button.
    TControlNotifyEvent OnClick;

    void Paint(QPainter& ACanvas) override;
    void MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;

private:
    QString FPictureName;
    QImage* FPicture = nullptr;
    bool FIsDown = false;
};

class TVantLinkDragButtonBar : public TVantControl {
    Q_OBJECT
public:
    static constexpr float BarSize = 13;
    static constexpr float GapSize = 8;
    static constexpr float StripThickness = 30;

    // AIsCreateBar false makes a bare handle; the go back button exists only with
    // AIsCreateGoBackButton (a page link).
    TVantLinkDragButtonBar(TVantControl* AParent, bool AIsCreateBar, bool AIsCreateGoBackButton,
                           TVantPage* ACurrentPage);

    // Whether the page worker may show the bar (from the link's place on the component).
    bool IsCanShow() const { return FIsCanShow; }
    void SetIsCanShow(bool AValue) { FIsCanShow = AValue; }
    // The strip unfolds upwards instead of to the right.
    bool IsVertLayout() const { return FIsVertLayout; }
    void SetIsVertLayout(bool AValue) { FIsVertLayout = AValue; }
    bool IsCreateBar() const { return FIsCreateBar; }
    TVantPage* CurrentPage() const { return FCurrentPage; }
    // The link and the interaction entry of index AIndex of ACom, looked up whenever they
    // are used: a component's links are replaced when its links are read again, and the
    // bar then sees the new ones (or none once the index is gone).
    void SetLinkSource(TVantComponent* ACom, int AIndex);
    TVantComponent* LinkSourceCom() const;
    int LinkIndex() const { return FLinkIndex; }
    // Without a component, a link and entry given directly (not owned).
    TVantLink* Link() const;
    void SetLink(TVantLink* AValue);
    TInteractiveEntry* InteractiveEntry() const;
    void SetInteractiveEntry(TInteractiveEntry* AValue);

    TVantLinkDragHandle* DragBtn() const { return FDragBtn; }
    TVantControl* Background() const { return FBackground; }
    TVantLinkBarButton* NewPageBtn() const { return FNewPageBtn; }
    TVantLinkBarButton* GobackBtn() const { return FGobackBtn; }
    TVantLinkBarButton* SkipBtn() const { return FSkipBtn; }
    TVantLinkBarButton* RemoveBtn() const { return FRemoveBtn; }

    // Unfolds the strip (with buttons) and lays it out.
    void Show();
    // Folds the strip: only the handle stays.
    void HideAll();
    // Places the background and the visible buttons for the link's current state.
    void Layout();

    // The bar painted on its own at scale 1, or at the scale that fits ASize.
    QImage MakeScreenshotWithNotScenceScale();
    QImage MakeScreenshotScaleSize(const QSizeF& ASize);

    TBarSkipToTargetPageEvent OnSkipLink;
    TBarBoolChangeEvent OnShowTargetPageThumbPanel;
    TBarNotifyEvent OnRemoveLink;
    TVantLinkEvent OnCreatePageWithLink;
    TBarNotifyEvent OnShowLinkedSourcePagePanel;
    TBarNotifyEvent OnDragMouseLeave;

private:
    TVantLinkBarButton* AddButton(const QString& APictureName);
    void Leave();
    void Skip();
    bool IsPointerOverAPart() const;

    bool FIsCanShow = true;
    bool FIsVertLayout = false;
    bool FIsCreateBar = false;
    TVantPage* FCurrentPage = nullptr;
    QPointer<TVantComponent> FLinkSourceCom;
    int FLinkIndex = -1;
    TVantLink* FLink = nullptr;
    TInteractiveEntry* FInteractiveEntry = nullptr;
    TVantControl* FBackground = nullptr;
    TVantLinkDragHandle* FDragBtn = nullptr;
    TVantLinkBarButton* FNewPageBtn = nullptr;
    TVantLinkBarButton* FGobackBtn = nullptr;
    TVantLinkBarButton* FSkipBtn = nullptr;
    TVantLinkBarButton* FRemoveBtn = nullptr;
};

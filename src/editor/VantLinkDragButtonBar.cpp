/*
 * Shows a drag handle for a link and, on a create bar, unfolds a strip of buttons while the
 * pointer is over it. Entering a part calls Show, which lays the strip out; leaving one calls
 * Leave, which folds it through HideAll unless the pointer has reached another part. Link and
 * InteractiveEntry look up the current object through a component and an index, or return a
 * pointer set directly, and Layout derives from the link which buttons appear. The actions
 * themselves go out through the On... callbacks, some of which may free the bar.
 */
#include "editor/VantLinkDragButtonBar.h"

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "editor/interactions/LinkDragButton.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/AppRes.h"
#include "components/VantComponent.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"

namespace {

constexpr float LinkBarButtonSize = 20;
constexpr float LinkBarPictureSize = 16;
constexpr qreal LinkBarHoverAlpha = 0.05;

// The unfolding strip behind a bar's buttons: a plain white rectangle.
class TLinkBarBackground : public TVantControl {
public:
    using TVantControl::TVantControl;
    void Paint(QPainter& ACanvas) override { ACanvas.fillRect(LocalRect(), QColor::fromRgba(0xFFFFFFFF)); }
};

} // namespace

// =======================================================================================
// handle

TVantLinkDragHandle::TVantLinkDragHandle(TVantControl* AParent) : TVantControl(AParent)
{
    setCursor(Qt::PointingHandCursor);
}

// The handle stores no link of its own but asks the bar on each call, so it follows a changed
// source; under a parent of another type it gives null.
TVantLink* TVantLinkDragHandle::Link() const
{
    const auto* bar = qobject_cast<const TVantLinkDragButtonBar*>(ParentControl());
    return bar ? bar->Link() : nullptr;
}

TInteractiveEntry* TVantLinkDragHandle::Entry() const
{
    const auto* bar = qobject_cast<const TVantLinkDragButtonBar*>(ParentControl());
    return bar ? bar->InteractiveEntry() : nullptr;
}

void TVantLinkDragHandle::Paint(QPainter& ACanvas)
{
    PaintLinkDragMark(ACanvas, LocalRect(), Link(), FIsHovered);
}

void TVantLinkDragHandle::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    // The base class handles the press before the drag callback runs.
    TVantControl::MouseDown(AButton, AShift, AX, AY);
    if (OnDragMouseDown)
        OnDragMouseDown(this, AButton, AShift, AX, AY);
}

void TVantLinkDragHandle::DoMouseEnter()
{
    // Set before the repaint is requested, because Paint passes the flag on to the link mark.
    FIsHovered = true;
    Repaint();
    TVantControl::DoMouseEnter();
    if (OnDragMouseEnter)
        OnDragMouseEnter(this);
}

void TVantLinkDragHandle::DoMouseLeave()
{
    FIsHovered = false;
    Repaint();
    TVantControl::DoMouseLeave();
    if (OnDragMouseLeave)
        OnDragMouseLeave(this);
}

// =======================================================================================
// strip button

TVantLinkBarButton::TVantLinkBarButton(TVantControl* AParent, const QString& APictureName)
    : TVantControl(AParent), FPictureName(APictureName), FPicture(TResourceManager::GetPicRes(APictureName))
{
    SetSize(QSizeF(LinkBarButtonSize, LinkBarButtonSize));
    setCursor(Qt::PointingHandCursor);
}

void TVantLinkBarButton::Paint(QPainter& ACanvas)
{
    if (IsMouseOver()) {
        QColor overlay(Qt::black);
        overlay.setAlphaF(LinkBarHoverAlpha);
        ACanvas.fillRect(LocalRect(), overlay);
    }
    // Without a picture the button still shows its hover tint and still reacts to clicks.
    if (!FPicture || FPicture->isNull())
        return;
    // Centres the picture: (20 - 16) / 2 leaves 2 units on each side.
    const qreal inset = (LinkBarButtonSize - LinkBarPictureSize) / 2;
    ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
    ACanvas.drawImage(QRectF(inset, inset, LinkBarPictureSize, LinkBarPictureSize), *FPicture);
}

void TVantLinkBarButton::MouseDown(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    // A press with another button clears the flag, so a left release after it does not count as a
    // click.
    FIsDown = AButton == Qt::LeftButton;
    TVantControl::MouseDown(AButton, AShift, AX, AY);
}

void TVantLinkBarButton::MouseUp(Qt::MouseButton AButton, TShiftState AShift, float AX, float AY)
{
    // A click needs a left press and a left release inside the button. It is worked out before the
    // base call, since the handlers run there may change or free the button.
    const bool clicked = FIsDown && AButton == Qt::LeftButton && LocalRect().contains(QPointF(AX, AY));
    FIsDown = false;
    // Becomes null if the button is destroyed during the base call; OnClick must not be read from
    // it then.
    QPointer<TVantLinkBarButton> self(this);
    TVantControl::MouseUp(AButton, AShift, AX, AY);
    if (clicked && self && OnClick)
        OnClick(this);
}

void TVantLinkBarButton::DoMouseEnter()
{
    Repaint();
    TVantControl::DoMouseEnter();
}

void TVantLinkBarButton::DoMouseLeave()
{
    Repaint();
    TVantControl::DoMouseLeave();
}

// =======================================================================================
// bar

TVantLinkDragButtonBar::TVantLinkDragButtonBar(TVantControl* AParent, bool AIsCreateBar, bool AIsCreateGoBackButton,
                                               TVantPage* ACurrentPage)
    : TVantControl(AParent), FIsCreateBar(AIsCreateBar), FCurrentPage(ACurrentPage)
{
    SetSize(QSizeF(BarSize, BarSize));
    FBackground = new TLinkBarBackground(this);
    FBackground->SetVisible(false);
    // FDragBtn does not exist yet at this point; the lambda reads the member when the pointer
    // enters, after the constructor has set it.
    FBackground->OnMouseEnter = [this](TVantControl*) { FDragBtn->Repaint(); };

    FDragBtn = new TVantLinkDragHandle(this);
    FDragBtn->SetSize(Size());
    FDragBtn->OnMouseEnter = [this](TVantControl*) { Show(); };
    FDragBtn->OnMouseLeave = [this](TVantControl*) { Leave(); };
    // Other bars consist of the handle and the hidden background; HideAll and Layout return before
    // they touch the strip's buttons.
    if (!AIsCreateBar)
        return;

    FNewPageBtn = AddButton(QStringLiteral("createNewPage"));
    FNewPageBtn->OnClick = [this](TVantControl*) {
        if (OnCreatePageWithLink)
            OnCreatePageWithLink(this, QString());
    };
    // This button is optional, so later code tests FGobackBtn before using it.
    if (AIsCreateGoBackButton) {
        FGobackBtn = AddButton(QStringLiteral("linkedSource"));
        FGobackBtn->OnClick = [this](TVantControl*) {
            if (OnShowLinkedSourcePagePanel)
                OnShowLinkedSourcePagePanel(this);
        };
    }
    FSkipBtn = AddButton(QStringLiteral("skipToLink"));
    // These two assignments replace the handlers AddButton installed, so they must call Show and
    // Leave themselves or the strip would not follow the pointer on this button.
    FSkipBtn->OnMouseEnter = [this](TVantControl*) {
        Show();
        if (OnShowTargetPageThumbPanel)
            OnShowTargetPageThumbPanel(this, true);
    };
    FSkipBtn->OnMouseLeave = [this](TVantControl*) {
        if (OnShowTargetPageThumbPanel)
            OnShowTargetPageThumbPanel(this, false);
        Leave();
    };
    FSkipBtn->OnMouseUp = [this](TVantControl*, Qt::MouseButton AButton, TShiftState, float, float) {
        if (AButton == Qt::LeftButton)
            Skip();
    };
    FRemoveBtn = AddButton(QStringLiteral("removeLink"));
    FRemoveBtn->OnClick = [this](TVantControl*) {
        // The callback may free the bar. If the bar survives, Layout looks the link up again, so
        // the skip and remove buttons vanish once the link is gone.
        QPointer<TVantLinkDragButtonBar> self(this);
        if (OnRemoveLink)
            OnRemoveLink(this);
        if (self)
            Layout();
    };
}

TVantLinkBarButton* TVantLinkDragButtonBar::AddButton(const QString& APictureName)
{
    // Buttons start hidden; Layout decides later which of them appear.
    auto* button = new TVantLinkBarButton(this, APictureName);
    button->SetVisible(false);
    button->OnMouseEnter = [this](TVantControl*) { Show(); };
    button->OnMouseLeave = [this](TVantControl*) { Leave(); };
    return button;
}

// Switches to lookup by index and drops directly set pointers. A negative AIndex therefore yields
// neither a link nor an entry.
void TVantLinkDragButtonBar::SetLinkSource(TVantComponent* ACom, int AIndex)
{
    FLinkSourceCom = ACom;
    FLinkIndex = AIndex;
    FLink = nullptr;
    FInteractiveEntry = nullptr;
    FDragBtn->Repaint();
}

TVantComponent* TVantLinkDragButtonBar::LinkSourceCom() const
{
    return FLinkSourceCom.data();
}

TVantLink* TVantLinkDragButtonBar::Link() const
{
    // A negative index selects the directly set pointer, which the caller must keep valid or
    // replace.
    if (FLinkIndex < 0)
        return FLink;
    if (!FLinkSourceCom)
        return nullptr;
    const TVantOwnedList<TVantLink>& links = FLinkSourceCom->Links().Items();
    // Looked up on each call, so a shortened list gives null instead of a stale pointer: index 2
    // in a list of two links is out of range.
    return FLinkIndex < links.Count() ? links[FLinkIndex] : nullptr;
}

// Resetting the index to -1 makes Link return AValue; otherwise the component lookup would still
// win.
void TVantLinkDragButtonBar::SetLink(TVantLink* AValue)
{
    FLinkSourceCom = nullptr;
    FLinkIndex = -1;
    FLink = AValue;
    FDragBtn->Repaint();
}

// Uses the same index as Link, so the entry and the link at one position belong to the same bar.
TInteractiveEntry* TVantLinkDragButtonBar::InteractiveEntry() const
{
    if (FLinkIndex < 0)
        return FInteractiveEntry;
    if (!FLinkSourceCom)
        return nullptr;
    const TVantOwnedList<TInteractiveEntry>& entries = FLinkSourceCom->InteractiveEntries().Items;
    return FLinkIndex < entries.Count() ? entries[FLinkIndex] : nullptr;
}

// Takes effect only while the index is negative. Since SetLinkSource clears the entry, a direct
// entry has to be set after SetLink when the bar had a component as its source.
void TVantLinkDragButtonBar::SetInteractiveEntry(TInteractiveEntry* AValue)
{
    FInteractiveEntry = AValue;
}

void TVantLinkDragButtonBar::Show()
{
    if (FIsCreateBar) {
        // Must precede Layout, which reads the background's visibility to decide whether the
        // buttons are shown.
        FBackground->SetVisible(true);
        Layout();
    }
    // Assigned anew on each Show, replacing the previous handler; besides folding the strip it
    // reports the leave to the bar's owner.
    FBackground->OnMouseLeave = [this](TVantControl*) {
        Leave();
        if (OnDragMouseLeave)
            OnDragMouseLeave(this);
    };
}

// Hides the buttons one by one as well as the background, because they are children of the bar and
// not of the background.
void TVantLinkDragButtonBar::HideAll()
{
    FBackground->SetVisible(false);
    if (!FIsCreateBar)
        return;
    FSkipBtn->SetVisible(false);
    FRemoveBtn->SetVisible(false);
    FNewPageBtn->SetVisible(false);
    if (FGobackBtn)
        FGobackBtn->SetVisible(false);
}

bool TVantLinkDragButtonBar::IsPointerOverAPart() const
{
    if (FDragBtn->IsMouseOver() || FBackground->IsMouseOver())
        return true;
    // The list may hold null pointers, on bars without a strip or without the go-back button.
    for (const TVantLinkBarButton* button : {FSkipBtn, FRemoveBtn, FNewPageBtn, FGobackBtn})
        if (button && button->IsMouseOver())
            return true;
    return false;
}

// When the pointer goes from the handle to a button, the handle's leave starts the timer, the
// button's enter calls Show, and the check then finds the button hovered and keeps the strip open.
// With the bar as the timer's context, the check is dropped if the bar is destroyed first.
void TVantLinkDragButtonBar::Leave()
{
    // The pointer is handed from one control to the next within one event: whether it
    // went onto another part of this bar is known once that event is done.
    QTimer::singleShot(0, this, [this] {
        if (!IsPointerOverAPart())
            HideAll();
    });
}

void TVantLinkDragButtonBar::Skip()
{
    const TVantLink* link = Link();
    if (!OnSkipLink || !link || !link->IsValidLink())
        return;
    // The jump runs after the release has been handled; a bar freed meanwhile drops it.
    const QString targetPageID = link->TargetPageID();
    // The target's ID is captured by value because the link may be gone when the timer fires, and
    // the callback is tested again because it may have been cleared by then.
    QTimer::singleShot(0, this, [this, targetPageID] {
        if (OnSkipLink)
            OnSkipLink(this, QString(), targetPageID);
    });
}

void TVantLinkDragButtonBar::Layout()
{
    if (!FIsCreateBar)
        return;
    // The background's visibility stands for the unfolded state, so a Layout call on a folded bar
    // leaves the buttons hidden.
    const bool shown = FBackground->Visible();
    const TVantLink* link = Link();
    FNewPageBtn->SetVisible(shown);
    if (FGobackBtn)
        FGobackBtn->SetVisible(shown);
    // Skipping asks for a valid page link, removing just for a valid link, so the remove button
    // can appear without the skip button.
    FSkipBtn->SetVisible(shown && link && link->IsValidPageLink());
    FRemoveBtn->SetVisible(shown && link && link->IsValidLink());

    // The strip's length is 24 plus 30 for each visible button: new page, skip and remove give 24
    // + 90 = 114, new page alone gives 54.
    float length = 24;
    for (const TVantLinkBarButton* button : {FNewPageBtn, FSkipBtn, FRemoveBtn, FGobackBtn})
        if (button && button->Visible())
            length += 30;

    // The order along the strip is new page, go back if present, skip, remove. With skip hidden,
    // remove is placed after skip's predecessor and so closes the gap.
    const TVantControl* beforeSkip = FGobackBtn ? static_cast<TVantControl*>(FGobackBtn) : FNewPageBtn;
    const TVantControl* beforeRemove = FSkipBtn->Visible() ? static_cast<TVantControl*>(FSkipBtn) : beforeSkip;
    if (!FIsVertLayout) {
        FBackground->SetBounds(-6, RoundHalfEven<double>((Height() - StripThickness) / 2), length, StripThickness);
        const float y = RoundHalfEven<double>((StripThickness - LinkBarPictureSize) / 2) - 10;
        // With the handle's right edge at R and buttons 20 wide, the buttons start at R + 10, R +
        // 38, R + 66 and so on. Each position builds on the previous button's, so the order of
        // these calls matters.
        FNewPageBtn->SetPosition(QPointF(FDragBtn->X() + FDragBtn->Width() + 10, y));
        if (FGobackBtn)
            FGobackBtn->SetPosition(QPointF(FNewPageBtn->X() + FNewPageBtn->Width() + 8, y));
        FSkipBtn->SetPosition(QPointF(beforeSkip->X() + beforeSkip->Width() + 8, y));
        FRemoveBtn->SetPosition(QPointF(beforeRemove->X() + beforeRemove->Width() + 8, y));
    } else {
        // The strip grows upward: its top is Height() - length + 6, so its bottom stays at
        // Height() + 6 whatever the length.
        FBackground->SetBounds(-8, Height() - length + 6, StripThickness, length);
        const float x = -3;
        // Buttons stack upward from the handle. The step of 31 leaves a gap of 11 above it, and
        // the steps of 28 leave 8 between buttons 20 high.
        FNewPageBtn->SetPosition(QPointF(x, FDragBtn->Y() - 31));
        if (FGobackBtn)
            FGobackBtn->SetPosition(QPointF(x, FNewPageBtn->Y() - 28));
        FSkipBtn->SetPosition(QPointF(x, beforeSkip->Y() - 28));
        FRemoveBtn->SetPosition(QPointF(x, beforeRemove->Y() - 28));
    }
}

QImage TVantLinkDragButtonBar::MakeScreenshotWithNotScenceScale()
{
    return MakeScreenshotScaleSize(Size());
}

QImage TVantLinkDragButtonBar::MakeScreenshotScaleSize(const QSizeF& ASize)
{
    // Rounds up so that a fractional size is not cut off: 30.2 needs 31 pixels. The minimum of 1
    // keeps a zero size from producing a null image.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(ASize.width()))),
                       std::max(1, static_cast<int>(std::ceil(ASize.height()))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Scales by the requested size, not by the rounded-up pixel count, so a size of 30.2 covers
    // 30.2 of the 31 pixels. The bar's own width and height must not be zero here.
    painter.scale(ASize.width() / Width(), ASize.height() / Height());
    PaintTo(painter);
    return image;
}

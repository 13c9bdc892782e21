/*
 * Paints a flat button by hand, keeps a check state for it, and lines such buttons up in a row as
 * one choice or several. Mouse, hover, hide and window events reach the painting through one
 * colour, FDrawBackgroundColor, which SetOverlayAlpha sets and paintEvent fills. A release runs
 * the click handlers first, then opens the popup or menu, or toggles the check state through
 * SetIsChecked and ApplyCheck, which look for group members among the parent's direct children.
 * TUxButtonGroup owns its buttons, numbers their groups and passes their check changes on through
 * OnChange.
 */
#include "foundation/forms/UXSpeedButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "foundation/core/Rounding.h"
#include "foundation/core/VantException.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "foundation/forms/CalloutRectangle.h"
#include "foundation/forms/DropDownPopup.h"

namespace {

// Width the drop-down arrow takes beside the picture: 7 for the arrow, 8 before it.
constexpr int KArrowSpace = 15;

int Nearest(double AValue)
{
    return RoundHalfEven<int>(AValue);
}

TAlphaColor WithAlpha(TAlphaColor AColor, qreal AAlpha)
{
    // Replaces the alpha byte instead of scaling it: 0.2 gives 51, so 0xFF000000 becomes
    // 0x33000000. The clamp keeps the shifted value within its eight bits.
    const auto alpha = static_cast<TAlphaColor>(std::clamp(Nearest(AAlpha * 255), 0, 255));
    return (AColor & 0x00FFFFFFu) | (alpha << 24);
}

QFont ButtonFont(int APixelSize)
{
    QFont font;
    // Qt does not accept a pixel size of zero or less, so such a size becomes 1.
    font.setPixelSize(std::max(1, APixelSize));
    return font;
}

} // namespace

TUXSpeedButton::TUXSpeedButton(QWidget* AOwner) : QAbstractButton(AOwner)
{
    // Qt's own checking stays off because FIsChecked and the group rules replace it; with both
    // active, a click would flip two separate states.
    setCheckable(false);
    setAutoExclusive(false);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, true);
    resize(24, 24);
}

TUXSpeedButton::~TUXSpeedButton() = default;

void TUXSpeedButton::SetBackgroundColor(TAlphaColor AValue)
{
    FBackgroundColor = AValue;
    update();
}

void TUXSpeedButton::SetCheckedColor(TAlphaColor AValue)
{
    FCheckedColor = AValue;
}

void TUXSpeedButton::SetHoverAlpha(qreal AValue)
{
    FHoverAlpha = std::clamp<qreal>(AValue, 0, 1);
    update();
}

void TUXSpeedButton::SetArrowColor(TAlphaColor AValue)
{
    FArrowColor = AValue;
    update();
}

void TUXSpeedButton::SetTextColor(TAlphaColor AValue)
{
    FTextColor = AValue;
    update();
}

void TUXSpeedButton::SetBitmap(const QImage& AValue)
{
    // The deep copy gives the button pixels of its own, so an image wrapped around a caller's
    // buffer does not tie the button to that buffer's lifetime.
    FBitmap = AValue.copy();
    FBitmap.setDevicePixelRatio(AValue.devicePixelRatio());
    update();
}

void TUXSpeedButton::SetCheckBitmap(const QImage& AValue)
{
    if (AValue.isNull())
        return;
    FCheckBitmap = AValue.copy();
    FCheckBitmap.setDevicePixelRatio(AValue.devicePixelRatio());
    update();
}

void TUXSpeedButton::SetBitmapSize(int AValue)
{
    FBitmapSize = AValue;
    update();
}

void TUXSpeedButton::SetArrowVisible(bool AValue)
{
    FArrowVisible = AValue;
    // This setter and SetTextVisible keep arrow and text exclusive. Hiding one does not bring the
    // other back. sizeHint depends on both, hence the updateGeometry.
    if (AValue)
        FTextVisible = false;
    updateGeometry();
    update();
}

void TUXSpeedButton::SetBorderVisible(bool AValue)
{
    FBorderVisible = AValue;
    update();
}

void TUXSpeedButton::SetCheckedBorderVisible(bool AValue)
{
    FCheckedBorderVisible = AValue;
    update();
}

void TUXSpeedButton::SetText(const QString& AValue)
{
    setText(AValue);
    updateGeometry();
    update();
}

void TUXSpeedButton::SetTextVisible(bool AValue)
{
    FTextVisible = AValue;
    if (AValue)
        FArrowVisible = false;
    updateGeometry();
    update();
}

void TUXSpeedButton::SetTextSize(int AValue)
{
    FTextSize = AValue;
    updateGeometry();
    update();
}

void TUXSpeedButton::SetLayoutVert(bool AValue)
{
    FLayoutVert = AValue;
    update();
}

void TUXSpeedButton::SetLayoutForceLeft(bool AValue)
{
    FLayoutForceLeft = AValue;
    update();
}

// ---- check state ----

void TUXSpeedButton::SetCanChecked(bool AValue)
{
    FCanChecked = AValue;
    // Written directly, not through ApplyCheck, so a grouped button is unchecked too, whatever the
    // group rules say.
    FIsChecked = false;
    ResetOverlay();
    update();
}

bool TUXSpeedButton::ApplyCheck(bool AValue)
{
    // Ungrouped buttons take any value and grouped ones take a check at once. What remains is an
    // uncheck of a grouped button, which needs ForceFalseChecked or a sibling of another group.
    // With groups 0 and 0 under one parent, unchecking is refused; with 0 and 1 it is taken.
    bool take = FGroupIndex == -1 || AValue;
    if (!take && ForceFalseChecked) {
        // The permission is used up only by an uncheck that would otherwise be refused, so it
        // stays set across a check.
        ForceFalseChecked = false;
        take = true;
    }
    if (!take && parentWidget()) {
        // Buttons of two groups side by side: each group toggles.
        for (TUXSpeedButton* sibling : parentWidget()->findChildren<TUXSpeedButton*>(Qt::FindDirectChildrenOnly))
            if (sibling != this && sibling->FGroupIndex != -1 && sibling->FGroupIndex != FGroupIndex) {
                take = true;
                break;
            }
    }
    if (!take)
        return false;
    FIsChecked = AValue;
    ResetOverlay();
    update();
    return true;
}

void TUXSpeedButton::SetIsChecked(bool AValue)
{
    if (!FCanChecked)
        return;
    // The button changes first, then its group. FIsChecked is tested afterwards rather than
    // AValue, because ApplyCheck may have refused an uncheck, and the siblings must still end up
    // unchecked then.
    ApplyCheck(AValue);
    if (FGroupIndex != -1 && FIsChecked && parentWidget())
        for (TUXSpeedButton* sibling : parentWidget()->findChildren<TUXSpeedButton*>(Qt::FindDirectChildrenOnly))
            if (sibling != this && sibling->FGroupIndex == FGroupIndex && sibling->FCanChecked) {
                // The siblings go through ApplyCheck, not SetIsChecked: their OnCheckChanged stays
                // silent, so one click in a group gives one notification, and the call does not
                // recurse.
                sibling->ForceFalseChecked = true;
                sibling->ApplyCheck(false);
            }
    // Called last, when the group has settled, so a handler that reads SelectedIndex of a button
    // group sees the new choice.
    if (OnCheckChanged)
        OnCheckChanged(this);
}

// ---- overlay and mouse ----

void TUXSpeedButton::SetOverlayAlpha(qreal AAlpha)
{
    // A plain 0 has no alpha, which makes paintEvent skip the fill. The overlay replaces the
    // previous one and does not add to it.
    FDrawBackgroundColor = AAlpha <= 0 ? 0 : WithAlpha(FBackgroundColor, AAlpha);
    update();
}

void TUXSpeedButton::ResetOverlay()
{
    // The level at rest: a checked button keeps a faint overlay, an unchecked one has none.
    SetOverlayAlpha(FIsChecked ? 0.1 : 0);
}

void TUXSpeedButton::enterEvent(QEnterEvent* AEvent)
{
    SetOverlayAlpha(FHoverAlpha);
    QAbstractButton::enterEvent(AEvent);
}

void TUXSpeedButton::leaveEvent(QEvent* AEvent)
{
    ResetOverlay();
    QAbstractButton::leaveEvent(AEvent);
}

bool TUXSpeedButton::event(QEvent* AEvent)
{
    // The window's deactivation reaches its children as WindowDeactivate (the activation
    // change goes to the window alone).
    if (AEvent->type() == QEvent::WindowDeactivate) {
        // Remembered for mouseReleaseEvent, which must not put the hover overlay back after a
        // click handler has opened another window or hidden the button.
        FLostPointer = true;
        ResetOverlay();
    }
    return QAbstractButton::event(AEvent);
}

void TUXSpeedButton::hideEvent(QHideEvent* AEvent)
{
    QAbstractButton::hideEvent(AEvent);
    FLostPointer = true;
    ResetOverlay();
}

void TUXSpeedButton::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        SetOverlayAlpha(0.2);
    QAbstractButton::mousePressEvent(AEvent);
}

void TUXSpeedButton::mouseReleaseEvent(QMouseEvent* AEvent)
{
    const bool left = AEvent->button() == Qt::LeftButton;
    const bool over = rect().contains(AEvent->position().toPoint());
    // The click handlers may close the window the button is in.
    const QPointer<TUXSpeedButton> self(this);
    // Must be cleared before the base call: the base class emits the click signals, and a handler
    // that opens a dialog or hides the button sets the flag again through event() or hideEvent().
    FLostPointer = false;
    QAbstractButton::mouseReleaseEvent(AEvent);
    // A click handler may have deleted the button. From here on members may be touched only while
    // self is set.
    if (!self || !left)
        return;
    if (over && !FLostPointer)
        SetOverlayAlpha(0.1);
    else
        ResetOverlay();
    // A checkable button toggles and opens nothing; the others open the popup, or the menu when
    // there is no popup.
    if (!FCanChecked) {
        if (IDropDownPopup* popup = DropDownPopup())
            popup->OpenDropDown();
        else if (FDropDownMenu)
            FDropDownMenu->popup(mapToGlobal(QPoint(0, height())));
    }
    // The toggle comes after the click signals, so their handlers still see the old check state.
    // self is tested again because opening a popup or menu may have ended the button's life.
    if (self && over && FCanChecked)
        SetIsChecked(!FIsChecked);
}

// ---- drop-down and callout ----

IDropDownPopup* TUXSpeedButton::DropDownPopup() const
{
    // The raw pointer cannot tell that its object is gone, but the QPointer beside it turns null.
    // A popup that is no QObject has no such guard, so its owner must keep it alive or set another
    // one here first.
    if (FDropDownPopupIsObject && !FDropDownPopupObject)
        return nullptr;
    return FDropDownPopup;
}

void TUXSpeedButton::SetDropDownPopup(IDropDownPopup* AValue)
{
    FDropDownPopup = AValue;
    // A cast across to an unrelated base: it gives null both for a null popup and for one that
    // does not derive from QObject.
    FDropDownPopupObject = dynamic_cast<QObject*>(AValue);
    FDropDownPopupIsObject = FDropDownPopupObject != nullptr;
    if (FDropDownPopup)
        FDropDownPopup->SetPlacementTarget(this);
}

void TUXSpeedButton::SetCalloutPanel(TCalloutRectangle* AValue)
{
    FCalloutPanel = AValue;
    RefreshPanelCalloutOffset();
}

void TUXSpeedButton::RefreshPanelCalloutOffset()
{
    TCalloutRectangle* panel = FCalloutPanel;
    if (!panel)
        return;
    // Goes through global coordinates because panel and button need not share a parent. With the
    // button's centre at 50 along the panel's edge and a callout 20 wide, the offset is 40, which
    // puts the middle of the arrow at 50.
    const QPointF centre = panel->mapFromGlobal(mapToGlobal(QPointF(width() / 2.0, height() / 2.0)));
    switch (panel->CalloutPosition()) {
    case TCalloutPosition::Top:
    case TCalloutPosition::Bottom:
        panel->SetCalloutOffset(centre.x() - panel->CalloutWidth() / 2);
        break;
    case TCalloutPosition::Left:
    case TCalloutPosition::Right:
        panel->SetCalloutOffset(centre.y() - panel->CalloutWidth() / 2);
        break;
    }
}

void TUXSpeedButton::moveEvent(QMoveEvent* AEvent)
{
    QAbstractButton::moveEvent(AEvent);
    // A move event comes when the button moves within its parent. When the parent or the panel
    // moves instead, RefreshPanelCalloutOffset has to be called from outside.
    RefreshPanelCalloutOffset();
}

void TUXSpeedButton::resizeEvent(QResizeEvent* AEvent)
{
    QAbstractButton::resizeEvent(AEvent);
    RefreshPanelCalloutOffset();
}

// ---- pictures of the button ----

QImage TUXSpeedButton::MakeScreenshotWithNotScenceScale()
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShot(&paintable);
}

QImage TUXSpeedButton::MakeScreenshotScaleSize(const QSizeF& AScale)
{
    TWidgetPaintable paintable(this);
    return MakeControlScreenShotScaled(&paintable, AScale);
}

// ---- size and painting ----

QSize TUXSpeedButton::sizeHint() const
{
    // With a 16 pixel bitmap this gives 24 x 24, and 39 x 24 with the arrow (16 + 8 + 15).
    if (!FTextVisible)
        return QSize(std::max(24, FBitmapSize + 8 + (FArrowVisible ? KArrowSpace : 0)), std::max(24, FBitmapSize + 8));
    const QFontMetrics metrics(ButtonFont(FTextSize));
    const int textWidth = metrics.horizontalAdvance(text());
    if (FLayoutVert)
        return QSize(std::max({24, FBitmapSize + 8, textWidth + 6}), FBitmapSize + metrics.height() + 10);
    return QSize(FBitmapSize + 8 + textWidth + 8, std::max(24, FBitmapSize + 8));
}

void TUXSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!isEnabled())
        p.setOpacity(0.4);
    const qreal w = width();
    const qreal h = height();
    // Moved in by half a pixel so that the one pixel pen covers whole pixels; on the integer edge
    // antialiasing would smear it over two.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    if (qAlpha(FDrawBackgroundColor) > 0)
        p.fillRect(QRectF(rect()), QColor::fromRgba(FDrawBackgroundColor));
    if (FBorderVisible || (FIsChecked && FCheckedBorderVisible)) {
        p.setPen(QPen(QColor::fromRgba(FBorderColor), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
    }

    const QImage& picture = FIsChecked && !FCheckBitmap.isNull() && FCheckBitmap.height() > 0 ? FCheckBitmap : FBitmap;
    const bool hasPicture = !picture.isNull() && picture.height() > 0 && picture.width() > 0;
    // The arrow is placed from the picture's right edge, so without picture and text there is
    // nothing more to draw.
    if (!hasPicture && !FTextVisible)
        return;
    const int size = FBitmapSize;
    // Scales the height to the fixed width: a 32 x 24 picture at size 16 becomes 12 high. The
    // double avoids integer division.
    const int pictureHeight = hasPicture ? Nearest(double(picture.height()) * size / picture.width()) : 0;
    const int arrowWidth = FArrowVisible ? KArrowSpace : 0;
    const QFont font = ButtonFont(FTextSize);
    const QFontMetricsF metrics(font);
    const qreal textHeight = metrics.height();
    p.setFont(font);
    p.setPen(QColor::fromRgba(FTextColor));

    QRectF pictureRect;
    if (FTextVisible && hasPicture && FLayoutVert) {
        // Centres picture, a gap of 2 and text as one block. With height 48, picture 16 and text
        // 14, the picture starts at 8 and the text at 26.
        pictureRect = QRectF(Nearest((w - size - arrowWidth) / 2), Nearest((h - pictureHeight - textHeight - 2) / 2),
                             size, pictureHeight);
        const QRectF textRect(2, Nearest(pictureRect.bottom() + 2), w - 4 - 2, textHeight);
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text());
    } else if (FTextVisible && hasPicture) {
        const qreal textWidth = metrics.horizontalAdvance(text());
        // Centres picture and text together: at width 100, picture 16 and text 40 wide, x is 18,
        // the picture ends at 34 and the text starts at 38.
        const qreal x = FLayoutForceLeft ? 2 : Nearest((w - (size + 8 + textWidth)) / 2);
        pictureRect = QRectF(x, Nearest((h - pictureHeight) / 2), size, pictureHeight);
        const QRectF textRect(pictureRect.right() + 4, 0, w - 4 - (pictureRect.right() + 4), h);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    } else if (FTextVisible) {
        p.drawText(QRectF(rect()),
                   (FLayoutVert ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, text());
    } else {
        // Leaves room for the arrow: at width 39 the picture covers 4 to 20 and the arrow 28 to
        // 35.
        pictureRect =
            QRectF(Nearest((w - size - arrowWidth) / 2), Nearest((h - pictureHeight) / 2), size, pictureHeight);
    }
    if (hasPicture)
        p.drawImage(pictureRect, picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    if (FArrowVisible && hasPicture) {
        const qreal x = pictureRect.right() + 8;
        const qreal y = Nearest((h - 4) / 2);
        QPainterPath arrow;
        arrow.moveTo(x, y);
        arrow.lineTo(x + 7, y);
        arrow.lineTo(x + 3.5, y + 4);
        arrow.closeSubpath();
        p.fillPath(arrow, QColor::fromRgba(FArrowColor));
    }
}

// =======================================================================================
// TUxButtonGroup

TUxButtonGroup::TUxButtonGroup(QWidget* AOwner) : QWidget(AOwner)
{
}

TUxButtonGroup::~TUxButtonGroup()
{
    // The buttons go before the group: no check change reaches a half-destroyed group.
    for (TUXSpeedButton* button : std::as_const(FItems)) {
        // The callback captures the group, so it is cut before the button is deleted.
        button->OnCheckChanged = nullptr;
        delete button;
    }
    FItems.clear();
}

void TUxButtonGroup::SetItemCount(int AValue)
{
    AValue = std::max(0, AValue);
    if (AValue == FItemCount)
        return;
    while (FItems.size() < AValue) {
        auto* button = new TUXSpeedButton(this);
        button->SetCanChecked(true);
        button->OnCheckChanged = [this](QObject*) {
            if (OnChange)
                OnChange(this);
        };
        button->resize(ButtonSize, ButtonSize);
        button->SetBitmapSize(ButtonBitmapSize);
        // The size before the append is the new button's position: in multi-select the third
        // button gets group 2, otherwise each gets group 0.
        button->SetGroupIndex(FIsMultiSelect ? int(FItems.size()) : 0);
        button->show();
        FItems.append(button);
    }
    while (FItems.size() > AValue) {
        TUXSpeedButton* button = FItems.takeLast();
        button->OnCheckChanged = nullptr;
        button->setParent(nullptr);
        delete button;
    }
    FItemCount = AValue;
    LayoutButtons();
}

void TUxButtonGroup::SetIsMultiSelect(bool AValue)
{
    if (FIsMultiSelectSet)
        throw TVantException(QStringLiteral("IsMultiSelect property can change once only."));
    // Set for either value, so writing false also uses up the one change.
    FIsMultiSelectSet = true;
    FIsMultiSelect = AValue;
    for (int i = 0; i < FItems.size(); ++i)
        FItems[i]->SetGroupIndex(FIsMultiSelect ? i : 0);
}

int TUxButtonGroup::SelectedIndex() const
{
    if (FIsMultiSelect)
        return -1;
    for (int i = 0; i < FItems.size(); ++i)
        if (FItems[i]->IsChecked())
            return i;
    // 0 also stands for an empty group or one with nothing checked, so callers cannot tell these
    // from a checked first button.
    return 0;
}

void TUxButtonGroup::SetSelectedIndex(int AValue)
{
    if (FIsMultiSelect || AValue < 0 || AValue >= FItems.size())
        return;
    // Works like a click: the other buttons are unchecked and OnChange fires, even if this button
    // was checked already.
    FItems[AValue]->SetIsChecked(true);
}

void TUxButtonGroup::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayoutButtons();
}

void TUxButtonGroup::LayoutButtons()
{
    // One row from the left, centred vertically.
    int x = 0;
    for (TUXSpeedButton* button : std::as_const(FItems)) {
        // Three buttons of 24 in a row 40 high land at x 0, 24 and 48, y 8. A button taller than
        // the row starts at 0.
        button->move(x, std::max(0, (height() - button->height()) / 2));
        x += button->width();
    }
}

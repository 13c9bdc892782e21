/*
 * Builds a row of controls from the assist configuration and fills, places and shows them for the
 * single selected component. Refresh drives this: it looks up the selection, lets SetActionKinds
 * lay out and load the controls, then positions the bar. User input comes back through callbacks:
 * buttons are passed on to OnAssistActionExecute, while the combo and the colour box change the
 * component themselves. FCanDispatch separates the two directions; it is off while values are
 * loaded, so that loading is not recorded as an edit.
 */
#include "editor/assist/AssistToolbar.h"

#include <QGraphicsProxyWidget>
#include <QMouseEvent>
#include <QPainter>

#include "components/InteractivePanels.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "controls/HintManager.h"
#include "controls/colors/ComboColorBox.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/assist/CustomEditComboBox.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UXSpeedButton.h"

namespace {

const char* const KKindProperty = "Tag";

// Reports a release of any mouse button over the button it watches.
class TReleaseWatcher : public QObject {
public:
    // The button is the parent, so the watcher is destroyed together with it.
    TReleaseWatcher(QWidget* AButton, std::function<void()> AProc) : QObject(AButton), FProc(std::move(AProc))
    {
        AButton->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::MouseButtonRelease) {
            auto* button = static_cast<QWidget*>(AWatched);
            // A release after dragging off the button lies outside its rectangle and is ignored,
            // so the user can still back out of a press.
            if (button->rect().contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint()) && FProc)
                FProc();
        }
        // Never consumes the event, so the button still handles its own release.
        return false;
    }

private:
    std::function<void()> FProc;
};

} // namespace

// The widget has no parent because a graphics proxy can only embed a top-level widget. The
// controls are created once here; later calls only show, hide and move them.
TAssistToolbar::TAssistToolbar(QGraphicsItem* AContent, TVantPageWorker* APageWorker)
    : QWidget(nullptr), FPageWorker(APageWorker)
{
    setAttribute(Qt::WA_TranslucentBackground, false);
    setFocusPolicy(Qt::NoFocus);
    resize(0, KBarHeight);
    // 22 - 2 - 2 = 18 units for each control.
    const int itemHeight = KBarHeight - KPadding - KPadding;
    for (const TVantComAssistItem& item : TVantComAssistConfig::Instance().AssistConfig()) {
        QWidget* control = nullptr;
        switch (item.ItemType) {
        case atCombo: {
            auto* combo = new TCustomEditComboBox(this);
            combo->resize(160, itemHeight);
            combo->SetItemHeight(24);
            // The combo starts out read-only; editing is turned on because its text is used to
            // rename the shown item.
            combo->SetCanEdit(true);
            combo->OnChange = [this](QObject*) { ComboChanged(); };
            combo->OnTextChange = [this](QObject*) { ComboTextChanged(); };
            control = combo;
            break;
        }
        case atBtn: {
            auto* button = new TUXSpeedButton(this);
            button->SetBitmapSize(16);
            button->resize(24, itemHeight);
            if (!item.IconAssets.isEmpty())
                if (QImage* picture = TResourceManager::GetPicRes(item.IconAssets))
                    button->SetBitmap(*picture);
            if (THintManager* hints = GetHintManager())
                hints->SetHint(button, item.Tooltip);
            // Copied so that the lambda holds the kind by value and does not refer to the loop's
            // item.
            const TVantComAssistActionKind kind = item.Kind;
            new TReleaseWatcher(button, [this, kind] { ButtonReleased(kind); });
            control = button;
            break;
        }
        case atColor: {
            auto* box = new TUxComboColorBox(this);
            box->SetIsUseAlpha(false);
            box->SetIsUseGradient(false);
            box->SetShowRecentColors(false);
            box->SetShowFavoriteolors(false);
            box->SetShowArrow(false);
            box->resize(itemHeight, itemHeight);
            if (THintManager* hints = GetHintManager())
                hints->SetHint(box, item.Tooltip);
            box->OnChanged = [this](QObject*) { ColorChanged(); };
            control = box;
            break;
        }
        }
        // The lines from here on use control without a check, so a new item type needs a case of
        // its own that creates one. The kind stored here is what KindOf and ItemOf read back.
        control->setProperty(KKindProperty, int(item.Kind));
        control->setAccessibleName(item.Tooltip);
        control->hide();
        FButtonList << control;
    }
    FProxy = new QGraphicsProxyWidget(AContent);
    // From here on the proxy owns the widget, and its visibility is what IsShown reports.
    FProxy->setWidget(this);
    FProxy->setZValue(1e6);
    FProxy->setVisible(false);
}

TAssistToolbar::~TAssistToolbar()
{
    // The proxy is the content's child; it lets go of the bar when the bar goes first.
    if (FProxy)
        FProxy->setWidget(nullptr);
}

TVantComAssistActionKind TAssistToolbar::KindOf(const QWidget* AItem)
{
    return static_cast<TVantComAssistActionKind>(AItem->property(KKindProperty).toInt());
}

QWidget* TAssistToolbar::ItemOf(TVantComAssistActionKind AKind) const
{
    for (QWidget* item : FButtonList)
        if (KindOf(item) == AKind)
            return item;
    return nullptr;
}

TCustomEditComboBox* TAssistToolbar::ComboBox() const
{
    // The cast relies on the configuration giving asList to an atCombo item; the same holds for
    // asColor and atColor in ColorBox. Without such an item the result is null, which callers
    // check.
    return static_cast<TCustomEditComboBox*>(ItemOf(asList));
}

TUxComboColorBox* TAssistToolbar::ColorBox() const
{
    return static_cast<TUxComboColorBox*>(ItemOf(asColor));
}

TVantComponent* TAssistToolbar::CurrentSelCom() const
{
    // FCurrentSelCom is a guarded pointer, so this gives null once the component has been
    // destroyed.
    return qobject_cast<TVantComponent*>(FCurrentSelCom.data());
}

void TAssistToolbar::SetCurrentSelCom(TVantComponent* AValue)
{
    if (FCurrentSelCom != AValue)
        FCurrentSelCom = AValue;
}

bool TAssistToolbar::IsShown() const
{
    return FProxy && FProxy->isVisible();
}

void TAssistToolbar::Refresh()
{
    FProxy->setZValue(1e6);
    // Stays off until the controls are loaded, so that callbacks raised by loading add no undo
    // steps. When the bar ends up hidden it is left off.
    FCanDispatch = false;
    TVantGroup* group = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    TVantComponent* com = group ? group->GetSelOneItem() : nullptr;
    SetCurrentSelCom(com);
    if (com && !com->AssistActionKinds().IsEmpty()) {
        SetActionKinds(com->AssistActionKinds());
        ChangePosBySelFrame();
        FProxy->setVisible(true);
        FCanDispatch = true;
    } else {
        HideSelf();
    }
}

void TAssistToolbar::HideSelf()
{
    // The drop-down is a window of its own, so hiding the proxy would not be enough to close it.
    if (ComboBox())
        ComboBox()->CloseList();
    FProxy->setVisible(false);
}

void TAssistToolbar::ChangePosBySelFrame()
{
    TVantGroup* group = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    TVantComponent* com = group ? group->GetSelOneItem() : nullptr;
    if (!com || !FProxy->parentItem())
        return;
    // The component's rectangle is in scene coordinates, while the proxy is positioned in those of
    // its parent, the page content.
    const QRectF r = FProxy->parentItem()->mapRectFromScene(com->GetAbsoluteRect());
    // With the bar 22 high, a component at top 50 puts it at 50 - 22 - 4 = 24. At top 20 the
    // result would be -6, so the bar goes 4 units below the component instead.
    QPointF pos(r.left(), r.top() - height() - KGap);
    if (pos.y() < 0)
        pos = QPointF(r.left(), r.bottom() + KGap);
    FProxy->setPos(pos);
}

QStringList TAssistToolbar::ItemNamesOf(TVantComponent* ACom)
{
    QStringList names;
    auto* group = qobject_cast<TVantGroup*>(ACom);
    if (!group)
        return names;
    // Adds one name per item, even an empty one, so that a position in the combo is also the
    // item's index in the panel.
    for (TVantComponent* item : group->Items())
        names << (item->Alias().isEmpty() ? item->Caption() : item->Alias());
    return names;
}

int TAssistToolbar::ItemIndexOf(TVantComponent* ACom)
{
    // The panel kinds are told apart by interface. A null component fails both casts and gives -1,
    // which lets SetActionKinds call this without a selection.
    if (auto* stack = dynamic_cast<IVantStackPanel*>(ACom))
        return stack->ItemIndex();
    if (auto* content = dynamic_cast<IVantContentPanel*>(ACom))
        return content->SelectedIndex();
    return -1;
}

TVantComponent* TAssistToolbar::ColorTargetOf(TVantComponent* ACom)
{
    // May be null when the panel has no shown or selected item, so callers test the result.
    if (auto* stack = dynamic_cast<IVantStackPanel*>(ACom))
        return stack->VisibleItem();
    if (auto* content = dynamic_cast<IVantContentPanel*>(ACom))
        return content->SelectedItem();
    return ACom;
}

void TAssistToolbar::SetActionKinds(TVantComAssistActionKinds AValue)
{
    FActionKinds = AValue;
    TVantComponent* com = CurrentSelCom();
    int x = KPadding;
    int total = 0;
    // Walks the controls in configuration order and packs the shown ones from the left without
    // gaps. A hidden control takes no room.
    for (QWidget* item : std::as_const(FButtonList)) {
        const TVantComAssistActionKind kind = KindOf(item);
        const bool shown = FActionKinds.Contains(kind);
        item->setVisible(shown);
        if (!shown)
            continue;
        item->move(x, KPadding);
        x += item->width();
        total += item->width();
        if (kind == asList) {
            auto* combo = static_cast<TCustomEditComboBox*>(item);
            // The target is stored with the items because ComboTextChanged later renames through
            // it. The items go in before the index, which is checked against their number.
            combo->SetTargetCom(com);
            combo->SetItems(ItemNamesOf(com));
            const int index = ItemIndexOf(com);
            combo->SetItemIndex(index <= combo->Items().size() ? index : -1);
        } else if (kind == asColor) {
            TVantComponent* target = com ? ColorTargetOf(com) : nullptr;
            static_cast<TUxComboColorBox*>(item)->SetColor(target ? target->Color() : 0);
        }
        // Shown controls come first in the child order.
        item->raise();
    }
    // The 4 is the padding of both ends: a 160 wide combo and an 18 wide colour box give 178 + 4 =
    // 182. With nothing shown the width is 0.
    resize(total > 0 ? total + 4 : 0, KBarHeight);
}

void TAssistToolbar::ButtonReleased(TVantComAssistActionKind AKind)
{
    if (OnAssistActionExecute)
        OnAssistActionExecute(this, AKind);
}

void TAssistToolbar::ComboChanged()
{
    TCustomEditComboBox* combo = ComboBox();
    TVantComponent* com = CurrentSelCom();
    if (!combo || combo->ItemIndex() == -1 || !com)
        return;
    // The panel switches first, because ColorTargetOf below must find the newly shown item.
    if (auto* stack = dynamic_cast<IVantStackPanel*>(com))
        stack->SetItemIndex(combo->ItemIndex());
    else if (auto* content = dynamic_cast<IVantContentPanel*>(com))
        content->SetSelectedIndex(combo->ItemIndex());
    // The colour box shows the colour of the item now shown (not an edit).
    TUxComboColorBox* box = ColorBox();
    TVantComponent* target = ColorTargetOf(com);
    if (box && box->isVisible() && target) {
        // The earlier value is restored rather than set to true, so dispatch that was already off
        // stays off.
        const bool dispatch = FCanDispatch;
        FCanDispatch = false;
        box->SetColor(target->Color());
        FCanDispatch = dispatch;
    }
}

void TAssistToolbar::ComboTextChanged()
{
    // Reached when the field loses focus with changed text. The component comes from the combo's
    // own target, the one its names were loaded from, not from a fresh look at the selection.
    if (!FCanDispatch)
        return;
    TCustomEditComboBox* combo = ComboBox();
    TVantComponent* target = combo ? combo->TargetCom() : nullptr;
    if (auto* stack = dynamic_cast<IVantStackPanel*>(target))
        target = stack->VisibleItem();
    else if (auto* content = dynamic_cast<IVantContentPanel*>(target))
        target = content->SelectedItem();
    if (!target)
        return;
    const QString old = target->Alias();
    target->SetAlias(combo->Text());
    // The alias is read back after the setter, so the command records what the component really
    // holds.
    if (FPageWorker)
        FPageWorker->AddComponentToPropertyCmd(target, VantProps::Alias, old, target->Alias());
}

void TAssistToolbar::ColorChanged()
{
    if (!FCanDispatch || !FPageWorker)
        return;
    TVantGroup* group = FPageWorker->ActiveGroup();
    TVantComponent* com = group ? group->GetSelOneItem() : nullptr;
    TUxComboColorBox* box = ColorBox();
    if (!com || !box)
        return;
    TVantComponent* target = ColorTargetOf(com);
    // The shown item's own colour is the one compared and given back by undo.
    if (!target || target->Color() == box->Color())
        return;
    // Read before SetColor, otherwise the command would hold the new colour on both sides.
    const QVariant old = target->GetComponentPropValue(VantProps::Color);
    target->SetColor(box->Color());
    FPageWorker->AddComponentToPropertyCmd(target, VantProps::Color, old,
                                           target->GetComponentPropValue(VantProps::Color));
}

void TAssistToolbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(1);
    // White over everything, then grey one unit further in, leaves a one-unit white border.
    p.fillRect(rect(), QColor::fromRgba(0xFFFFFFFFu));
    p.fillRect(rect().adjusted(1, 1, -1, -1), QColor::fromRgba(0xFFDDDDDDu));
}

/*
 * Shows the properties of the selected components as rows of title and editor, grouped in
 * accordion items or in one plain stack. LoadProperties clears the old rows, has the builder load
 * property objects, builds rows for them and arranges the result. In the other direction
 * UpdateProperties writes the first component's present values into existing editors, while a
 * guard keeps this from going out as an edit. Rows are found by object name, and the builder owns
 * the property objects that rows and state buttons refer to. The panels at the end differ in
 * layout and in the properties they ask for.
 */
#include "editor/proppanels/VantPropertyPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "components/VantComStates.h"
#include "components/VantComponent.h"
#include "components/VantPropConsts.h"
#include "components/VantTextComponent.h"
#include "components/kinds/annotations/VantTitleAndNotes.h"
#include "components/kinds/forms/VantComboBox.h"
#include "controls/ControlEx.h"
#include "controls/HintManager.h"
#include "controls/edits/NumberEdits.h"
#include "controls/small/SmallControls.h"
#include "editor/inspector/VantDesignControls.h"
#include "editor/proppanels/VantPropStatePanel.h"
#include "foundation/core/VantClock.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/settings/AppOption.h"

namespace {

constexpr TAlphaColor KPropPanelFill = 0xFFE5E5E5u;
constexpr int KPropRowGap = 6;

bool IsSizePosRowName(const QString& AName)
{
    return AName == QLatin1String("X") || AName == QLatin1String("Y") || AName == QLatin1String("Width") ||
        AName == QLatin1String("Height");
}

// The category of the first shown row of exactly that name; the first row's otherwise.
QString PropCategoryOf(const QString& APropName)
{
    // BuildRow looks for an accordion item under this ID, while LoadProperties names the items by
    // the objects' CategoryID. The two have to agree, or BuildRow throws.
    const QList<TPropMapEntry>& entries = PropMapEntries();
    for (const TPropMapEntry& entry : entries)
        if (entry.Name == APropName)
            return entry.CategoryID;
    return entries.isEmpty() ? QString() : entries.first().CategoryID;
}

// While alive, the builder's edits go nowhere and the editors' signals are blocked.
class TPropRefreshGuard {
public:
    // Shuts two ways out: blockSignals stops the editor's Qt signals, and emptying
    // OnPropertyValueChange stops edits that reach the builder by plain callbacks. AEditor must
    // not be null.
    TPropRefreshGuard(TPropertyValueBuidler* ABuilder, QWidget* AEditor)
        : FBuilder(ABuilder), FHandler(std::move(ABuilder->OnPropertyValueChange)), FEditor(AEditor)
    {
        FBuilder->OnPropertyValueChange = nullptr;
        // The former state is kept and put back at the end, so an editor that was already blocked
        // stays blocked.
        FWasBlocked = FEditor->blockSignals(true);
    }
    ~TPropRefreshGuard()
    {
        FBuilder->OnPropertyValueChange = std::move(FHandler);
        if (FEditor)
            FEditor->blockSignals(FWasBlocked);
    }
    TPropRefreshGuard(const TPropRefreshGuard&) = delete;
    TPropRefreshGuard& operator=(const TPropRefreshGuard&) = delete;

private:
    TPropertyValueBuidler* FBuilder;
    TVantPropertyChangeEvent FHandler;
    QPointer<QWidget> FEditor;
    bool FWasBlocked = false;
};

} // namespace

// =======================================================================================
// the state button

TStateButton::TStateButton(QWidget* AOwner) : TUXSpeedButton(AOwner)
{
    setObjectName(QStringLiteral("StateButton"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

// Shows whether the component holds a state entry for the property: state_flag if so, otherwise
// state_flag_grey. SourceCom and PropObject have to be set first. A missing picture leaves the old
// bitmap in place.
void TStateButton::RefreshFlag()
{
    if (!SourceCom || !PropObject)
        return;
    FFlagName = SourceCom->States().ExistItem(PropObject->Info.Name) ? QStringLiteral("state_flag")
                                                                     : QStringLiteral("state_flag_grey");
    if (const QImage* picture = TResourceManager::GetPicRes(FFlagName))
        SetBitmap(*picture);
    update();
}

// =======================================================================================
// the base panel

TVantPropPanelBase::TVantPropPanelBase(QWidget* AOwner)
    : TUxAccordion(AOwner), FBuilder(std::make_unique<TPropertyValueBuidler>(this))
{
    SetFillColor(KPropPanelFill);
    FRepaintTimer = new TClockTimer(this);
    FRepaintTimer->setSingleShot(true);
    FRepaintTimer->setInterval(10);
    connect(FRepaintTimer, &TClockTimer::timeout, this, [this] { update(); });
    // Stored per item and component type, and only when the selection has a single type: an item
    // Text for the type Button uses the key Text_Button. LoadProperties reads it back under the
    // same key.
    OnExpandChange = [this](QObject*, bool AIsExpand, TUxAccordionItem* AItem) {
        QString typeID;
        if (AItem && FBuilder->IsSelSameTypeCom(typeID))
            GetAppOption().Write(ExpandStateKey(AItem->ID, typeID), AIsExpand,
                                 QString::fromLatin1(KExpandStateSection));
    };
}

// Members are destroyed before the QWidget base deletes its children, so without this step
// FBuilder would go first.
TVantPropPanelBase::~TVantPropPanelBase()
{
    // The editors go before the builder whose handlers they call.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

QString TVantPropPanelBase::ExpandStateKey(const QString& AItemID, const QString& ATypeID) const
{
    return AItemID + QLatin1Char('_') + ATypeID;
}

// The order matters: the lists of items and rows are emptied, the builder lets go of the
// components, signals are blocked, then the widgets leave, and the property objects go last.
void TVantPropPanelBase::ClearPropInspector()
{
    if (FBuilder->IsPropNotifyPageWorker)
        return;
    ClearItems();
    FIsCleanPropInspector = true;
    FRows.clear();
    // The components may be gone already: an editor losing the focus on its way out (a
    // text being typed) sends nothing, and finds its property object still there.
    FBuilder->SetCurrentComList(nullptr);
    for (QWidget* editor : findChildren<QWidget*>())
        editor->blockSignals(true);
    const QList<QWidget*> children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QWidget* child = *it;
        child->hide();
        // Detached at once, so findChildren no longer meets the old widgets during the next load.
        // deleteLater puts off their destruction, as the call may come from a handler of one of
        // them.
        child->setParent(nullptr);
        child->deleteLater();
    }
    FBuilder->ClearPropObjects();
}

void TVantPropPanelBase::LoadProperties(const QList<TVantComponent*>& AComs)
{
    // Tested here as well as in ClearPropInspector: there the call would just return with the old
    // rows in place, and the new ones would be added to them.
    if (FBuilder->IsPropNotifyPageWorker)
        return;
    ClearPropInspector();
    FBuilder->SetCurrentComList(&AComs);
    // An empty selection leaves the panel bare, with FIsCleanPropInspector still true and
    // OnLoadFinished not called.
    if (AComs.isEmpty())
        return;
    FBuilder->LoadComProps();

    if (FIsUseGroup) {
        // Items follow the order in which the categories first turn up among the objects; a
        // category met again adds nothing.
        QStringList categories;
        for (const auto& object : FBuilder->PropObjects())
            if (!categories.contains(object->CategoryID))
                categories.append(object->CategoryID);
        for (int i = 0; i < categories.size(); ++i) {
            // No relayout per item: the rows that give the items their height are not built yet,
            // and ArrangeRows does it once at the end.
            TUxAccordionItem* item = AddAccordionItem(categories.at(i), false);
            item->Content()->SetPadding(QMargins(20, i == 0 ? 0 : 6, 10, 6));
        }
    }

    for (const auto& object : FBuilder->PropObjects())
        BuildRow(object.get());

    QString typeID;
    const bool sameKind = FBuilder->IsSelSameTypeCom(typeID);
    const QString section = QString::fromLatin1(KExpandStateSection);
    // With a selection of mixed types the items open and stored states are not read. SetIsExpand
    // raises no event, so restoring a state does not write it again.
    for (TUxAccordionItem* item : Items()) {
        bool expanded = true;
        if (sameKind)
            expanded = GetAppOption().Read(ExpandStateKey(item->ID, typeID), true, section).toBool();
        item->SetIsExpand(expanded);
    }
    ArrangeRows();
    FIsCleanPropInspector = false;
    if (OnLoadFinished)
        OnLoadFinished(this);
}

// Without groups the rows are stacked here and the panel takes their total length. Four horizontal
// rows 58 wide, with a margin of 4 to the right, lie at x 0, 62, 124 and 186 and make the panel
// 248 wide.
void TVantPropPanelBase::ArrangeRows()
{
    if (FIsUseGroup) {
        ReCalcLayout();
        return;
    }
    int pos = 0;
    for (const QPointer<TPropLayout>& row : std::as_const(FRows)) {
        // Asks isHidden and not isVisible, because the latter is false for a row as long as the
        // panel itself is not shown.
        if (!row || row->isHidden())
            continue;
        const QMargins margins = CtrlMargins(row);
        if (FLayoutMode == SmVert) {
            pos += margins.top();
            row->setGeometry(margins.left(), pos, std::max(0, width() - margins.left() - margins.right()),
                             row->height());
            pos += row->height() + margins.bottom();
        } else {
            pos += margins.left();
            row->setGeometry(pos, margins.top(), row->width(),
                             std::max(0, height() - margins.top() - margins.bottom()));
            pos += row->width() + margins.right();
        }
    }
    // The width is passed on unchanged, so resizeEvent returns early and does not go over the rows
    // again.
    if (FLayoutMode == SmVert)
        resize(width(), pos);
    else
        resize(pos, height());
}

// Rows of a plain vertical stack follow the panel's width. Their y and height stay, so no new
// stacking is needed.
void TVantPropPanelBase::resizeEvent(QResizeEvent* AEvent)
{
    TUxAccordion::resizeEvent(AEvent);
    if (FIsUseGroup || FLayoutMode != SmVert || AEvent->size().width() == AEvent->oldSize().width())
        return;
    for (const QPointer<TPropLayout>& row : std::as_const(FRows)) {
        if (!row)
            continue;
        const QMargins margins = CtrlMargins(row);
        row->setGeometry(margins.left(), row->y(), std::max(0, width() - margins.left() - margins.right()),
                         row->height());
    }
}

void TVantPropPanelBase::BuildRow(TVantPropObject* AObject)
{
    TVantComponent* first = FBuilder->ComList().isEmpty() ? nullptr : FBuilder->ComList().first();
    if (!first)
        return;
    // A sticky note gets no row for this property, so RowOf returns null for it even when
    // PropObjectOf finds an object.
    if (AObject->Info.Name == QLatin1String("RemarkText") && dynamic_cast<TVantStickyNote*>(first))
        return;
    QWidget* parent = this;
    if (FIsUseGroup) {
        TUxAccordionItem* item = ItemOf(PropCategoryOf(AObject->Info.Name));
        if (!item)
            throw EPropertyBuilderError(QStringLiteral("Prop' AccordionItem can not found. please check code."));
        parent = item->Content();
    }
    auto* row = new TPropLayout(parent);
    row->setObjectName(QStringLiteral("PropRow_") + AObject->Info.Name);
    if (FLayoutMode == SmVert) {
        // A hidden property still gets its row, with height and margin 0, so SetPropVisible can
        // open it later without a rebuild. Both places have to use the same sizes.
        row->resize(row->width(), AObject->Visible ? FPropItemHeight : 0);
        SetCtrlMargins(row, QMargins(0, 0, 0, AObject->Visible ? KPropRowGap : 0));
    } else {
        row->resize(AObject->Visible ? FPropItemWidth : 0, row->height());
        SetCtrlMargins(row, QMargins(0, 0, AObject->Visible ? 4 : 0, 0));
        row->RowLayout()->setContentsMargins(0, 2, 0, 2);
    }
    row->setVisible(AObject->Visible);
    FRows.append(row);
    CreatePropTitle(first, AObject, row);
    FBuilder->Build(row, AObject);
    // An editor of fixed width stays beside its title.
    QWidget* editor = AObject->PropControl;
    // A widget's maximum width is 16777215 until code sets another, so a value below 1000 means
    // the editor was limited. The stretch then takes up the room that is left.
    if (editor && (!(editor->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag) || editor->maximumWidth() < 1000))
        row->RowLayout()->addStretch(1);
}

void TVantPropPanelBase::CreatePropTitle(TVantComponent* ACom, TVantPropObject* AObject, TPropLayout* ARow)
{
    auto* title = new QLabel(ARow);
    title->setObjectName(QStringLiteral("PropTitle"));
    title->setFixedWidth(FPropTitleWidth);
    title->setWordWrap(false);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setText(AObject->Title.isEmpty() ? QStringLiteral("_") + AObject->Info.Name : AObject->Title);
    ARow->RowLayout()->addWidget(title);
    // Shown now, not when the layout's queued call comes: a row is complete once built.
    title->show();
    // 22 is the room a state button takes in TCommonPropertyPanel (2 + 18 + 2), so editors start
    // at the same place with or without one. Position and size rows do without this room.
    if (!HasStateButton(ACom, AObject) && !IsSizePosRowName(AObject->Info.Name))
        ARow->RowLayout()->addSpacing(22);
}

// Decides both the spacing in the base title and the button in TCommonPropertyPanel; with two
// different tests the editors would no longer line up. Composite components, and those whose Links
// do not hold exactly one item, get no button.
bool TVantPropPanelBase::HasStateButton(TVantComponent* ACom, const TVantPropObject* AObject) const
{
    return ACom && AObject->IsSupportState && !dynamic_cast<ICompositeCom*>(ACom) && ACom->Links().Items().Count() == 1;
}

TPropLayout* TVantPropPanelBase::RowOf(const QString& APropName) const
{
    for (const QPointer<TPropLayout>& row : FRows)
        if (row && row->objectName() == QStringLiteral("PropRow_") + APropName)
            return row;
    return nullptr;
}

// The builder keeps ownership, so the pointer must not be held past the next ClearPropInspector.
TVantPropObject* TVantPropPanelBase::PropObjectOf(const QString& APropName) const
{
    for (const auto& object : FBuilder->PropObjects())
        if (object->Info.Name == APropName)
            return object.get();
    return nullptr;
}

QList<TPropLayout*> TVantPropPanelBase::Rows() const
{
    QList<TPropLayout*> rows;
    for (const QPointer<TPropLayout>& row : FRows)
        if (row)
            rows.append(row);
    return rows;
}

TUxAccordionItem* TVantPropPanelBase::ItemOf(const QString& AID) const
{
    for (TUxAccordionItem* item : Items())
        if (item->ID == AID)
            return item;
    return nullptr;
}

void TVantPropPanelBase::SetPropEnable(const QString& APropName, bool AEnabled)
{
    TVantPropObject* object = PropObjectOf(APropName);
    if (!object)
        return;
    object->SetEnabled(AEnabled);
    if (TPropLayout* row = RowOf(APropName)) {
        row->setEnabled(AEnabled);
        // In Qt a child disabled by its own call stays disabled when its parent is enabled, so the
        // direct children are switched one by one as well.
        for (QWidget* child : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setEnabled(AEnabled);
        row->update();
    }
}

// Returns true only if the visibility changed. An unknown property, or one already in the wanted
// state, gives false and no new arrangement.
bool TVantPropPanelBase::SetPropVisible(const QString& APropName, bool AVisible)
{
    TVantPropObject* object = PropObjectOf(APropName);
    if (!object || object->Visible == AVisible)
        return false;
    object->SetVisible(AVisible);
    if (TPropLayout* row = RowOf(APropName)) {
        if (FLayoutMode == SmVert) {
            row->resize(row->width(), AVisible ? FPropItemHeight : 0);
            SetCtrlMargins(row, QMargins(0, 0, 0, AVisible ? KPropRowGap : 0));
        } else {
            row->resize(AVisible ? FPropItemWidth : 0, row->height());
            SetCtrlMargins(row, QMargins(0, 0, AVisible ? 4 : 0, 0));
        }
        row->setVisible(AVisible);
    }
    ArrangeRows();
    StartRepaint();
    return true;
}

void TVantPropPanelBase::StartRepaint()
{
    FRepaintTimer->start();
}

void TVantPropPanelBase::UpdateProperties(const QStringList& APropNames)
{
    // The ranges of position and size depend on each other: one changed refreshes all four.
    QStringList names = APropNames;
    static const QStringList posSize = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                                        QStringLiteral("Height")};
    if (std::any_of(posSize.begin(), posSize.end(), [&](const QString& AName) { return names.contains(AName); }))
        for (const QString& name : posSize)
            if (!names.contains(name))
                names.append(name);
    for (const QString& name : std::as_const(names)) {
        // Names without an object or editor in this panel are passed over, so one list can serve
        // panels that show different properties.
        TVantPropObject* object = PropObjectOf(name);
        if (object && object->PropControl)
            RefreshEditor(object);
    }
}

// Brings the editor and, in most branches, AObject->Value in line with the first selected
// component; the others are not looked at. The colour and SelectedIndex tests have to stay ahead
// of the number branch.
void TVantPropPanelBase::RefreshEditor(TVantPropObject* AObject)
{
    const QList<TVantComponent*>& coms = FBuilder->ComList();
    if (coms.isEmpty())
        return;
    TVantComponent* first = coms.first();
    QWidget* editor = AObject->PropControl;
    const TPropInfo& info = AObject->Info;
    const QVariant value = info.Kind == TkClass ? QVariant() : first->GetComponentPropValue(info.Name);
    // Lives to the end of the method, so the handler and the signals come back on the early
    // returns too.
    TPropRefreshGuard guard(FBuilder.get(), editor);

    if (info.Kind == TkEnumeration) {
        if (auto* box = qobject_cast<TUxCheckBox*>(editor)) {
            box->SetIsChecked(value.toBool());
            AObject->Value = box->IsChecked();
        } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The value is compared as an enum key, while the combo keeps ordinals as item data,
            // so an ordinal is first turned into its key. Without a match the index stays -1,
            // which clears the choice and makes AObject->Value invalid.
            const QString current = value.toString();
            int index = -1;
            for (int i = 0; i < combo->count(); ++i) {
                const int ordinal = combo->itemData(i).toInt();
                const char* key = info.Enum.valueToKey(ordinal);
                if (key && QString::fromLatin1(key) == current) {
                    index = i;
                    break;
                }
            }
            combo->setCurrentIndex(index);
            AObject->Value = index >= 0 ? QVariant(combo->itemData(index).toUInt()) : QVariant();
        }
        return;
    }
    if (info.Kind == TkSet) {
        if (auto* panel = qobject_cast<TSetPropPanel*>(editor)) {
            panel->SetTypeInfo(info.Enum);
            QString text = value.toString();
            // Brackets around the set's text are taken off: [a,b] becomes a,b and [] becomes
            // empty.
            if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
                text = text.mid(1, text.size() - 2);
            panel->SetValue(text);
            AObject->Value = panel->Value();
        }
        return;
    }
    if (info.Kind == TkClass) {
        if (auto* group = qobject_cast<TIconEnumGroup*>(editor)) {
            const QVariant held = first->property(info.Name.toLatin1().constData());
            if (auto* iconEnum = qobject_cast<TIconEnum*>(held.value<QObject*>()))
                group->SetIconEnum(iconEnum);
        } else if (auto* spin = qobject_cast<TUxSpinBox*>(editor)) {
            const QVariant held = first->property(info.Name.toLatin1().constData());
            TRange* range = held.canConvert<TRange*>() ? held.value<TRange*>() : nullptr;
            if (range)
                spin->SetValue(range->FValue);
        }
        return;
    }
    // The colour editor is left as it is, and the return keeps a colour out of the branches below.
    if (info.TypeName == QLatin1String("TAlphaColor"))
        return;
    if (info.Name == QLatin1String("SelectedIndex")) {
        auto* combo = qobject_cast<QComboBox*>(editor);
        auto* text = qobject_cast<TVantTextComponent*>(first);
        if (!combo || !text)
            return;
        QStringList items = text->Items();
        // For a combo box component the first entry of Items is not offered, so the choice lies
        // one below the property: SelectedIndex 3 picks entry 2, and 0 gives -1, no choice.
        // AObject->Value keeps the unshifted number.
        const bool isComboBox = qobject_cast<TVantComboBox*>(first) != nullptr;
        if (isComboBox && !items.isEmpty())
            items.removeFirst();
        combo->clear();
        combo->addItems(items);
        combo->setCurrentIndex(isComboBox ? value.toInt() - 1 : value.toInt());
        AObject->Value = value.toUInt();
        return;
    }
    if (info.Kind == TkString || info.Kind == TkUString || info.Kind == TkLString || info.Kind == TkWString) {
        const QString text = value.toString();
        if (auto* button = qobject_cast<QPushButton*>(editor)) {
            button->setProperty("FullText", text);
            // The button shows the first line, or three dots for an empty text; the whole text is
            // kept in the FullText property.
            button->setText(text.isEmpty() ? QStringLiteral("...") : text.section(QLatin1Char('\n'), 0, 0));
            AObject->Value = text;
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(text);
            AObject->Value = text;
        }
        return;
    }
    if (info.Kind == TkInteger || info.Kind == TkFloat || info.Kind == TkInt64) {
        if (auto* edit = dynamic_cast<TNumberEdit*>(editor)) {
            FBuilder->InitNumberEdit(edit, AObject);
            edit->update();
        } else if (auto* combo = dynamic_cast<TNumberComboEdit*>(editor)) {
            // Cuts the fraction towards zero: 12.7 shows as 12.
            const int shown = int(std::trunc(value.toDouble()));
            combo->SetText(QString::number(shown));
            combo->SetOldValue(shown);
            AObject->Value = uint(shown);
        }
    }
}

// =======================================================================================
// the three panels

TCommonPropertyPanel::TCommonPropertyPanel(QWidget* AOwner) : TVantPropPanelBase(AOwner)
{
    setObjectName(QStringLiteral("PropertyPanel"));
    FIsUseGroup = true;
    SetLayoutMode(SmVert);
    FPropTitleWidth = 106;
    FPropItemWidth = 100;
    // These would otherwise appear twice: X to Height are asked for by TSizePosPropertyPanel, and
    // the link ones by TLinkPropertyPanel. Animate is in neither of those lists.
    Builder()->ExcludePropsList =
        QStringLiteral("X,Y,Width,Height,LinkEvent,Animate,LinkAniAutoDelay,LinkAniDuration").split(QLatin1Char(','));
}

void TCommonPropertyPanel::CreatePropTitle(TVantComponent* ACom, TVantPropObject* AObject, TPropLayout* ARow)
{
    // The base adds the title and, for a row with a state button, leaves out its spacing of 22,
    // which the button and its two gaps then fill.
    TVantPropPanelBase::CreatePropTitle(ACom, AObject, ARow);
    if (!HasStateButton(ACom, AObject))
        return;
    auto* button = new TStateButton(ARow);
    button->PropObject = AObject;
    button->SourceCom = ACom;
    button->setFixedSize(18, FPropItemHeight - 2);
    button->SetBitmapSize(14);
    ARow->RowLayout()->addSpacing(2);
    ARow->RowLayout()->addWidget(button);
    button->show();
    ARow->RowLayout()->addSpacing(2);
    GetHintManager()->SetHint(button, QStringLiteral("设定交互状态"));
    button->RefreshFlag();
    connect(button, &QAbstractButton::clicked, this, [this, button] {
        if (!button->PropObject)
            return;
        TVantPropStatePanel* popup = GetPropStatePanel();
        // Popup reads the components from its own builder, so the present selection is handed over
        // at the click.
        const QList<TVantComponent*> coms = Builder()->ComList();
        popup->Builder()->SetCurrentComList(&coms);
        QWidget* form = popup->MainForm(button);
        const QPoint topLeft = form ? button->mapTo(form, QPoint(0, 0)) : QPoint();
        // Passes the button's lower left corner. Place hangs the panel there or, lacking room,
        // takes off the button's height to put it above.
        popup->Popup(button->PropObject->Info.Name, button, QPointF(topLeft.x(), topLeft.y() + button->height()));
    });
}

TStateButton* TCommonPropertyPanel::StateButtonOf(const QString& APropName) const
{
    TPropLayout* row = RowOf(APropName);
    return row ? row->findChild<TStateButton*>() : nullptr;
}

TSizePosPropertyPanel::TSizePosPropertyPanel(QWidget* AOwner) : TVantPropPanelBase(AOwner)
{
    // One line of short rows: FPropItemWidth sets a row's width here, whereas in the vertical
    // panels rows take the width available.
    setObjectName(QStringLiteral("SizePosPropPanel"));
    FIsUseGroup = false;
    SetLayoutMode(SmHori);
    FPropTitleWidth = 14;
    FPropItemWidth = 58;
    Builder()->IncludeOnlyPropsList = QStringLiteral("X,Y,Width,Height").split(QLatin1Char(','));
}

TLinkPropertyPanel::TLinkPropertyPanel(QWidget* AOwner) : TVantPropPanelBase(AOwner)
{
    // Without groups there are no accordion items, so no expand states are read or stored for this
    // panel.
    setObjectName(QStringLiteral("LinkPropPanel"));
    FIsUseGroup = false;
    SetLayoutMode(SmVert);
    FPropTitleWidth = 106;
    FPropItemWidth = 100;
    Builder()->IncludeOnlyPropsList =
        QStringLiteral("LinkEvent,LinkAniAutoDelay,LinkAniDuration").split(QLatin1Char(','));
}

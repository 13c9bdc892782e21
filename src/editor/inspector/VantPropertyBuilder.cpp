/*
 * Builds the editors of the inspector's rows for the selected components and reports what the user
 * changes. LoadComProps turns the selection into a sorted list of property objects; Build then
 * chooses an editor by kind and type, and Place records the widget in the object. A change handler
 * finds its object again through that widget, stores the new value and calls
 * NotifyPropValueChange, which passes selection, value, state and undo values to
 * OnPropertyValueChange. Icon choices and border modes differ: their editors write into the
 * components before they report. SetCurrentComList has to come before loading and building.
 */
#include "editor/inspector/VantPropertyBuilder.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "components/VantComStates.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "components/VantTextComponent.h"
#include "components/kinds/forms/VantAlert.h"
#include "components/kinds/forms/VantComboBox.h"
#include "components/kinds/shapes/VantArrow.h"
#include "controls/ControlEx.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/dialogs/Alert.h"
#include "controls/edits/NumberEdits.h"
#include "controls/small/SmallControls.h"
#include "editor/inspector/VantColorsManager.h"
#include "editor/inspector/VantDesignControls.h"
#include "foundation/core/CommonInterfaced.h"
#include "foundation/core/EnumTexts.h"
#include "foundation/drawing/AppFonts.h"
#include "foundation/drawing/GraphicsUtils.h"

namespace {

// A list of the inspector whose drop-down view is set up when it first opens: the view is
// made on first use, and most lists of a component are never opened.
class TInspectorComboBox : public TUxComboBox {
public:
    // The view's list scrolls only when it holds more than it shows.
    bool ScrollBarOff = false;

    TInspectorComboBox()
    {
        // The list is as wide as the box or its longest item, and never narrower than this.
        MinListWidth = 140;
    }

protected:
    void showPopup() override
    {
        // ScrollBarOff is read at the first opening; setting it after that has no effect.
        if (!FViewReady) {
            FViewReady = true;
            if (ScrollBarOff)
                view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        TUxComboBox::showPopup();
    }

private:
    bool FViewReady = false;
};

const QString KNoItemsMessage =
    QStringLiteral("Text Component must have a ''Items'' property, and ''Items'' must be TStringList type.");

// The first line of a text, or "..." for an empty one.
QString FirstLineOrDots(const QString& AText)
{
    if (AText.isEmpty())
        return QStringLiteral("...");
    // "ab\ncd" gives "ab". The full text has to be kept elsewhere, as BuildStringEditor does in a
    // property of its button.
    return AText.section(QLatin1Char('\n'), 0, 0);
}

// Only text components show their selection as a row (a list of their items); containers
// with a selected item (content panels, carousels) pick it from the assist toolbar's list.
bool HasNoSelectionRow(TVantComponent* ACom, const QString& AName)
{
    return AName == QLatin1String("SelectedIndex") && !qobject_cast<TVantTextComponent*>(ACom);
}

bool IsHiddenRowName(const QString& AName)
{
    for (const TComPropertyRow& row : ComPropertyRows())
        if (row.Section == TPropSection::Hidden && AName.compare(QLatin1String(row.Name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The component's own published property of the listed property's name (the list may
// have been made from another kind of the selection).
QMetaProperty OwnProp(TVantComponent* ACom, const TPropInfo& AInfo)
{
    if (!ACom)
        return QMetaProperty();
    const TPublishedProp prop = TVantPropertyResolver::Find(ACom, AInfo.Name);
    // The callers read Prop directly from the component, so an entry that points to a member of a
    // property is refused here.
    return prop.IsValid() && prop.Member < 0 ? prop.Prop : QMetaProperty();
}

// The object a class-kind property holds (nullptr when none).
template <class T>
T* HeldObject(TVantComponent* ACom, const TPropInfo& AInfo)
{
    const QMetaProperty prop = OwnProp(ACom, AInfo);
    if (!prop.isValid())
        return nullptr;
    // Callers need to test just the result: no such property, another type and an empty pointer
    // all end as nullptr.
    const QVariant held = prop.read(ACom);
    if (held.canConvert<T*>())
        return held.value<T*>();
    return nullptr;
}

QObject* HeldQObject(TVantComponent* ACom, const TPropInfo& AInfo)
{
    const QMetaProperty prop = OwnProp(ACom, AInfo);
    // The flag test limits the read to pointers to QObject descendants; callers then narrow the
    // result with qobject_cast.
    if (!prop.isValid() || !(prop.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return prop.read(ACom).value<QObject*>();
}

// Whether the property's type is a range (TRange or a descendant).
bool IsRangeType(const TPropInfo& AInfo)
{
    return AInfo.TypeName == QLatin1String("TRange") || AInfo.TypeName == QLatin1String("TRelationPropRange");
}

TRange* HeldRange(TVantComponent* ACom, const TPropInfo& AInfo)
{
    const QMetaProperty prop = OwnProp(ACom, AInfo);
    if (!prop.isValid())
        return nullptr;
    const QVariant held = prop.read(ACom);
    // The stored type is compared exactly, so the descendant needs a branch of its own; C++ then
    // converts it to the base pointer.
    if (held.metaType() == QMetaType::fromType<TRange*>())
        return held.value<TRange*>();
    if (held.metaType() == QMetaType::fromType<TRelationPropRange*>())
        return held.value<TRelationPropRange*>();
    return nullptr;
}

} // namespace

// =======================================================================================
// the row and the set editor

TPropLayout::TPropLayout(QWidget* AOwner) : QWidget(AOwner), FLayout(new QHBoxLayout(this))
{
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
}

TSetPropPanel::TSetPropPanel(QWidget* AOwner) : QWidget(AOwner)
{
}

// May be called again for another type: the old boxes are deleted first. FCheckBoxes and FNames
// are filled side by side, and Value and SetValue rely on equal positions in both.
void TSetPropPanel::SetTypeInfo(const QMetaEnum& AEnum)
{
    FEnum = AEnum;
    qDeleteAll(FCheckBoxes);
    FCheckBoxes.clear();
    FNames.clear();
    int y = 0;
    for (int i = 0; i < AEnum.keyCount(); ++i) {
        const int ordinal = AEnum.value(i);
        const QString name = QString::fromLatin1(AEnum.key(i));
        // The translation is for display alone. FNames keeps the enumeration's own key, which is
        // what Value returns and SetValue expects.
        const QString caption = FindEnumNameTranslation(AEnum, ordinal).value_or(QString());
        auto* box = new TUxCheckBox(caption.isEmpty() ? name : caption, this);
        box->adjustSize();
        box->move(0, y);
        box->show();
        y += box->height() + 4;
        box->OnChange = [this](QObject*) {
            // FSetting is up while SetValue checks the boxes, so filling the panel is not reported
            // as an edit.
            if (!FSetting && OnValueChange)
                OnValueChange(this);
        };
        FCheckBoxes.append(box);
        FNames.append(name);
    }
    setMinimumHeight(ContentHeight());
}

// Counts the gap of 4 after the last box as well, as the layout in SetTypeInfo does: three boxes
// of height 20 give 72.
int TSetPropPanel::ContentHeight() const
{
    int height = 0;
    for (const TUxCheckBox* box : FCheckBoxes)
        height += box->height() + 4;
    return height;
}

QString TSetPropPanel::Value() const
{
    if (!FEnum.isValid())
        throw EPropertyBuilderError(QStringLiteral("SetPropPanel''checkbox list has not built."));
    // The names come out in the order of the enumeration, without brackets; with nothing checked
    // the text is empty.
    QStringList checked;
    for (int i = 0; i < FCheckBoxes.size(); ++i)
        if (FCheckBoxes.at(i)->IsChecked())
            checked.append(FNames.at(i));
    return checked.join(QLatin1Char(','));
}

void TSetPropPanel::SetValue(const QString& AValue)
{
    if (!FEnum.isValid())
        throw EPropertyBuilderError(QStringLiteral("SetPropPanel''checkbox list has not built."));
    // Spaces around the names are dropped. Boxes not named in the text are unchecked, and names
    // without a box are ignored.
    QStringList names = AValue.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& name : names)
        name = name.trimmed();
    FSetting = true;
    for (int i = 0; i < FCheckBoxes.size(); ++i)
        FCheckBoxes.at(i)->SetIsChecked(names.contains(FNames.at(i), Qt::CaseSensitive));
    FSetting = false;
}

// =======================================================================================
// the builder: the list

TPropertyValueBuidler::TPropertyValueBuidler(QWidget* AMaster) : Master(AMaster)
{
    ExcludeDefaultPropsList = DefaultExcludedProps();
}

TPropertyValueBuidler::~TPropertyValueBuidler() = default;

const QStringList& TPropertyValueBuidler::DefaultExcludedProps()
{
    // ExcludeDefaultPropsList starts as this list and is applied before IncludeOnlyPropsList for a
    // single component, so including a name does not bring it back. IconAsset stands here and in
    // CommonPropNames: for several components it is listed once the builder's own list no longer
    // holds it.
    static const QStringList names =
        QStringLiteral("Name,StyleName,Tag,Touch,Position,Items,RotateAngle,RotationCenter,ScaleX,ScaleY,IconAsset,"
                       "PointListContent,CoordinateContent,LinkContent,URL,HiddenEnumList,Visible")
            .split(QLatin1Char(','));
    return names;
}

const QStringList& TPropertyValueBuidler::CommonPropNames()
{
    // The candidates for a selection of several components when IncludeOnlyPropsList is empty;
    // LoadMultiComProps strikes out those that do not fit each type.
    static const QStringList names = {
        QStringLiteral("IsShow"),         QStringLiteral("IsHitTestInPreview"), QStringLiteral("Color"),
        QStringLiteral("BorderColor"),    QStringLiteral("BorderVisible"),      QStringLiteral("TextSize"),
        QStringLiteral("TextColor"),      QStringLiteral("TextFontStyles"),     QStringLiteral("TextAlign"),
        QStringLiteral("TextFontFamily"), QStringLiteral("TextHAlignEnum"),     QStringLiteral("TextVAlignEnum"),
        QStringLiteral("IconAsset"),      QStringLiteral("IsCommentCom")};
    return names;
}

bool TPropertyValueBuidler::IsListed(const QStringList& AList, const QString& AName) const
{
    return AList.contains(AName, Qt::CaseInsensitive);
}

void TPropertyValueBuidler::SetCurrentComList(const QList<TVantComponent*>* AList)
{
    // Copies the pointers, not the components, which must stay alive as long as the editors use
    // them. Property objects loaded earlier are left in place.
    FComList.clear();
    if (AList)
        FComList = *AList;
}

void TPropertyValueBuidler::LoadComProps()
{
    if (FComList.isEmpty())
        throw EPropertyBuilderError(QStringLiteral("Com list count is zero."));
    // New objects are added behind those FPropObjects already holds; nothing is cleared here.
    if (FComList.size() == 1)
        LoadSingleComProps(FComList.first());
    else
        LoadMultiComProps();
    // The stable sort keeps properties with an equal index in the order in which they were added.
    std::stable_sort(FPropObjects.begin(), FPropObjects.end(),
                     [](const std::unique_ptr<TVantPropObject>& A, const std::unique_ptr<TVantPropObject>& B) {
                         return A->SortIndex < B->SortIndex;
                     });
}

void TPropertyValueBuidler::LoadSingleComProps(TVantComponent* ACom)
{
    const bool isLine = dynamic_cast<TVantArrowBase*>(ACom) != nullptr;
    for (const TPropInfo& info : PublishedPropInfos(ACom)) {
        const QString& name = info.Name;
        // The filters build on each other: the default exclusions come first, then the list of
        // wanted names if there is one, then the extra exclusions.
        if (IsListed(ExcludeDefaultPropsList, name))
            continue;
        if (!IncludeOnlyPropsList.isEmpty() && !IsListed(IncludeOnlyPropsList, name))
            continue;
        if (!ExcludePropsList.isEmpty() && IsListed(ExcludePropsList, name))
            continue;
        if (name.startsWith(QLatin1Char('_')))
            continue;
        if (name == QLatin1String("SizeLocked") && isLine)
            continue;
        if (info.Kind == TkUnknown || info.Kind == TkMethod)
            continue;
        // A property the inspector is told not to show has its hidden row.
        if (IsHiddenRowName(name) || HasNoSelectionRow(ACom, name))
            continue;
        // Published properties are tried in order, so one without a map entry cuts off those
        // behind it, while the rows made before it stay.
        try {
            AddPropObjectToList(ACom, name);
        } catch (const EPropertyBuilderError&) {
            // A property without a row ends the list.
            return;
        }
    }
}

void TPropertyValueBuidler::LoadMultiComProps()
{
    QStringList candidates = IncludeOnlyPropsList.isEmpty() ? CommonPropNames() : IncludeOnlyPropsList;
    QStringList seenTypes;
    for (TVantComponent* com : std::as_const(FComList)) {
        // One component stands for its type: the first of each TypeID is checked and the others of
        // that type are skipped.
        if (seenTypes.contains(com->TypeID()))
            continue;
        seenTypes.append(com->TypeID());
        // Runs backwards so that removing an entry does not move those still to be checked.
        for (int i = candidates.size() - 1; i >= 0; --i) {
            const QString& name = candidates.at(i);
            if (!FindPropInfo(com, name).IsValid() || IsListed(ExcludePropsList, name) ||
                IsListed(ExcludeDefaultPropsList, name) || HasNoSelectionRow(com, name))
                candidates.removeAt(i);
        }
    }
    // The property description is taken from the last component, while the editors mostly show
    // values of the first; OwnProp therefore looks the property up by name in each component. A
    // name without a map entry throws through to the caller here, unlike in LoadSingleComProps.
    for (const QString& name : std::as_const(candidates))
        AddPropObjectToList(FComList.last(), name);
}

TVantPropObject* TPropertyValueBuidler::AddPropObjectToList(TVantComponent* ACom, const QString& APropName)
{
    TPropMapEntry entry;
    // Thrown before anything is added, so a failed call leaves the list unchanged.
    if (!GetPropNameEntry(APropName, entry))
        throw EPropertyBuilderError(QStringLiteral("Can not find a prop entry for '") + APropName +
                                    QStringLiteral("'"));
    auto object = std::make_unique<TVantPropObject>(FindPropInfo(ACom, APropName));
    object->SortIndex = entry.Index;
    object->Title = entry.Title;
    object->IsSupportState = entry.IsSupportState;
    object->CategoryID = entry.CategoryID;
    if (object->Info.Kind == TkEnumeration) {
        for (const THiddenEnumEntry& hidden : ACom->HiddenEnumList())
            if (hidden.PropName.startsWith(object->Info.Name, Qt::CaseSensitive))
                object->SetPropHiddenEnumEntry(hidden);
    }
    FPropObjects.push_back(std::move(object));
    // The pointer stays good when the vector grows or is sorted, because the object itself lies on
    // the heap and only its owner moves.
    return FPropObjects.back().get();
}

TVantPropObject* TPropertyValueBuidler::FindPropObject(const QObject* AControl) const
{
    // An editor's handler looks its object up at the time of the change instead of holding a
    // pointer to it. A null or unknown control throws.
    for (const auto& object : FPropObjects)
        if (AControl && object->PropControl == AControl)
            return object.get();
    throw EPropertyBuilderError(QStringLiteral("A propObject can not found by 'FindPropObject' method."));
}

bool TPropertyValueBuidler::IsSelSameTypeCom(QString& ATypeID) const
{
    // The type is filled in when the method returns true; an empty or mixed selection leaves it
    // empty.
    ATypeID.clear();
    if (FComList.isEmpty())
        return false;
    const QString first = FComList.first()->TypeID();
    for (TVantComponent* com : FComList)
        if (com->TypeID() != first)
            return false;
    ATypeID = first;
    return true;
}

// =======================================================================================
// the builder: reporting

void TPropertyValueBuidler::NotifyPropValueChange(TVantPropObject* AObject, std::unique_ptr<TUndoValue> AUndoValue)
{
    if (!OnPropertyValueChange || !AObject)
        return;
    // The state is updated before the event, so a receiver already sees the new value in it.
    // Colours are kept there as signed numbers: opaque white, 4294967295, becomes -1, and Build's
    // colour editor turns it back with toUInt.
    if (TVantComState* state = AObject->State()) {
        if (AObject->Info.TypeName == QLatin1String("TAlphaColor"))
            state->Value = qint32(AObject->Value.toUInt());
        else
            state->Value = AObject->Value;
    }
    // Ownership of the undo values passes to the receiver. The last argument is true here and
    // false in DispatchPropStateChange.
    OnPropertyValueChange(FComList, AObject->Info, AObject->Value, AObject->State(), std::move(AUndoValue), true);
}

void TPropertyValueBuidler::DispatchPropStateChange(TVantPropObject* AObject)
{
    // Sends the current value without copying it into the state and without undo values.
    if (OnPropertyValueChange && AObject)
        OnPropertyValueChange(FComList, AObject->Info, AObject->Value, AObject->State(), nullptr, false);
}

// =======================================================================================
// the builder: editors

void TPropertyValueBuidler::Place(TPropLayout* ARow, TVantPropObject* AObject, QWidget* AEditor)
{
    // The row becomes the owner of the editor. PropControl is what FindPropObject searches by, so
    // an editor must be placed before its handler can run; otherwise the lookup throws.
    AEditor->setParent(ARow);
    ARow->RowLayout()->addWidget(AEditor);
    AEditor->show();
    AObject->PropControl = AEditor;
    // A value typed and committed with Enter gives the keys back to the page.
    if (auto* combo = qobject_cast<QComboBox*>(AEditor); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
    else if (auto* edit = qobject_cast<QLineEdit*>(AEditor))
        edit->installEventFilter(this);
}

bool TPropertyValueBuidler::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        // The Enter key of the number pad carries KeypadModifier, which is masked out; Enter with
        // Shift, Ctrl or Alt does not count. The queued call runs after this key press has been
        // handled, and since it is bound to the builder it is dropped if the builder is gone by
        // then.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && OnReturnToPage)
            // After the editor has committed its value (and the panel refreshed it).
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Tested again because the callback may have been removed while the call was
                    // waiting.
                    if (OnReturnToPage)
                        OnReturnToPage();
                },
                Qt::QueuedConnection);
    }
    // The key is not swallowed: the edit still receives Enter and commits its value.
    return QObject::eventFilter(AWatched, AEvent);
}

// Makes one editor for one row. For simple kinds a value held by the object's state wins over that
// of the first component; class kinds get no value here because their editors read the held
// objects themselves.
void TPropertyValueBuidler::Build(TPropLayout* ARow, TVantPropObject* AObject)
{
    if (!ARow || !AObject || FComList.isEmpty())
        return;
    TVantComponent* first = FComList.first();
    const TPropInfo& info = AObject->Info;
    QVariant value;
    if (AObject->State() && !AObject->State()->Value.isNull() && AObject->State()->Value.isValid() &&
        info.Kind != TkClass)
        value = AObject->State()->Value;
    else if (info.Kind != TkClass)
        value = first->GetComponentPropValue(info.Name);

    switch (info.Kind) {
    case TkEnumeration:
        BuildEnumEditor(ARow, AObject, value);
        return;
    case TkSet: {
        auto* panel = new TSetPropPanel;
        panel->SetTypeInfo(info.Enum);
        // The panel works on bare names, so "[a,b]" is passed on as "a,b".
        QString text = value.toString();
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
            text = text.mid(1, text.size() - 2);
        // Filled before the handler is attached, so showing the value reports nothing.
        panel->SetValue(text);
        Place(ARow, AObject, panel);
        ARow->setMinimumHeight(panel->ContentHeight());
        // Read back from the panel, which leaves out names the enumeration does not have and puts
        // the rest in its order.
        AObject->Value = panel->Value();
        panel->OnValueChange = [this, panel](QObject*) {
            TVantPropObject* object = FindPropObject(panel);
            object->Value = panel->Value();
            NotifyPropValueChange(object, nullptr);
        };
        return;
    }
    case TkClass:
        BuildClassEditor(ARow, AObject);
        return;
    default:
        break;
    }
    // The remaining kinds are told apart by type name. A type that is not listed leaves the row
    // without an editor and PropControl unset.
    const QString& type = info.TypeName;
    if (type == QLatin1String("Single") || type == QLatin1String("Double") || type == QLatin1String("Integer") ||
        type == QLatin1String("Byte"))
        BuildNumberEditor(ARow, AObject, value);
    else if (type == QLatin1String("string"))
        BuildStringEditor(ARow, AObject, value);
    else if (type == QLatin1String("TAlphaColor"))
        BuildColorEditor(ARow, AObject, value);
}

void TPropertyValueBuidler::BuildEnumEditor(TPropLayout* ARow, TVantPropObject* AObject, const QVariant& AValue)
{
    const TPropInfo& info = AObject->Info;
    if (info.TypeName == QLatin1String("Boolean")) {
        auto* box = new TUxCheckBox;
        box->SetIsChecked(AValue.toBool());
        box->adjustSize();
        Place(ARow, AObject, box);
        // The handler is attached after the initial value is stored, so building the row is not
        // taken for an edit.
        AObject->Value = box->IsChecked();
        box->OnChange = [this, box](QObject*) {
            TVantPropObject* object = FindPropObject(box);
            object->Value = box->IsChecked();
            NotifyPropValueChange(object, nullptr);
        };
        return;
    }
    auto* combo = new TInspectorComboBox;
    combo->setObjectName(QStringLiteral("comboboxstyle"));
    const bool hides = AObject->PropHiddenEnumRecord.PropName == info.Name;
    // The first component alone decides whether the button texts of an alert replace the usual
    // translations.
    auto* alert = dynamic_cast<TVantAlert*>(FComList.first());
    const QString current = AValue.toString();
    QString currentText;
    for (int i = 0; i < info.Enum.keyCount(); ++i) {
        const int ordinal = info.Enum.value(i);
        // Left-out values make list positions and ordinals differ, so each entry carries its
        // ordinal as item data and the handlers read that, not the index.
        if (hides && AObject->PropHiddenEnumRecord.Ids.contains(ordinal))
            continue;
        QString text;
        if (alert && info.TypeName == QLatin1String("TVantYesAndNos"))
            text = alert->GetButtonSelectionText(static_cast<TVantYesAndNo>(ordinal));
        else
            text = FindEnumNameTranslation(info.Enum, ordinal).value_or(QString::fromLatin1(info.Enum.key(i)));
        combo->addItem(text, ordinal);
        if (QString::fromLatin1(info.Enum.key(i)) == current && currentText.isEmpty())
            currentText = text;
    }
    // A hidden or unknown current value selects nothing.
    combo->setCurrentIndex(currentText.isEmpty() ? -1 : combo->findText(currentText));
    // Makes room for every entry of this list; the lower bound of 1 covers a list left empty by
    // hidden values.
    if (info.Name == QLatin1String("AniType_Mobile"))
        combo->setMaxVisibleItems(std::max(1, combo->count()));
    // Strictly fewer: with room for 10, nine entries turn the scroll bar off, while ten keep the
    // view's default policy.
    combo->ScrollBarOff = combo->count() < combo->maxVisibleItems();
    Place(ARow, AObject, combo);
    // With nothing selected the value is an invalid QVariant instead of 0, which would be a
    // possible ordinal.
    AObject->Value = combo->currentIndex() >= 0 ? QVariant(combo->currentData().toUInt()) : QVariant();
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int AIndex) {
        if (AIndex < 0)
            return;
        TVantPropObject* object = FindPropObject(combo);
        object->Value = combo->itemData(AIndex).toUInt();
        NotifyPropValueChange(object, nullptr);
    });
}

void TPropertyValueBuidler::BuildClassEditor(TPropLayout* ARow, TVantPropObject* AObject)
{
    const TPropInfo& info = AObject->Info;
    TVantComponent* first = FComList.first();
    // The first component decides the kind of editor. An icon choice is recognised by the object
    // the property holds, the other two kinds by their type name.
    if (auto* iconEnum = qobject_cast<TIconEnum*>(HeldQObject(first, info))) {
        auto* group = new TIconEnumGroup;
        group->ButtonSize = 20;
        group->ButtonBitmapSize = 16;
        Place(ARow, AObject, group);
        group->SetIconEnum(iconEnum);
        ARow->setMinimumHeight(group->height());
        // The value sent is the last component's own choice object (as the property holds it).
        const auto apply = [this, group, info](TUndoValue* AUndo) -> QVariant {
            QVariant last;
            // Writes the shown choice into each component's own object, and components that hold
            // none are skipped. The result stays invalid when no component took the value.
            for (TVantComponent* com : std::as_const(FComList)) {
                auto* held = qobject_cast<TIconEnum*>(HeldQObject(com, info));
                if (!held)
                    continue;
                const QString data = QString::fromLatin1(group->DataPropInfo().name());
                // The old value has to be read before the write below replaces it.
                if (AUndo)
                    AUndo->AddValue(TVantPropertyResolver::Read(held, data));
                TVantPropertyResolver::Write(held, data, group->DataValue());
                last = OwnProp(com, info).read(com);
            }
            return last;
        };
        // Also runs while the row is being built: every selected component with such an object
        // takes over the choice shown, without undo values and without a report.
        AObject->Value = apply(nullptr);
        group->OnChange = [this, group, apply, info](QObject*) {
            TVantPropObject* object = FindPropObject(group);
            auto undo = std::make_unique<TUndoValue>(info.Name);
            object->Value = apply(undo.get());
            // An invalid value means that no component was changed, so there is nothing to report.
            if (object->Value.isValid())
                NotifyPropValueChange(object, std::move(undo));
        };
        return;
    }
    if (info.TypeName == QLatin1String("TRectangleBorderMode")) {
        auto* selector = new TRectangleBorderModeSelector;
        // Without a held mode the selector keeps its starting look, with all four sides on.
        if (TRectangleBorderMode* mode = HeldObject<TRectangleBorderMode>(first, info))
            selector->SetBorder(*mode);
        selector->setCursor(Qt::PointingHandCursor);
        Place(ARow, AObject, selector);
        ARow->RowLayout()->setAlignment(selector, Qt::AlignLeft);
        // Copies the four flags into each component's mode in selection order and returns the last
        // one written, or nullptr when the first component has none.
        const auto apply = [this, selector, info](TUndoValue* AUndo, bool& AComplete) -> TRectangleBorderMode* {
            TRectangleBorderMode* last = nullptr;
            AComplete = true;
            const TRectangleBorderMode border = selector->Border();
            for (TVantComponent* com : std::as_const(FComList)) {
                TRectangleBorderMode* mode = HeldObject<TRectangleBorderMode>(com, info);
                if (!mode) {
                    // Stops at the first component without a mode. Those before it are already
                    // changed, and AComplete tells the caller that the undo values do not cover
                    // the whole selection.
                    AComplete = false;
                    break;
                }
                // The old flags are saved as text before the assignments below overwrite them.
                if (AUndo)
                    AUndo->AddValue(mode->ToString());
                mode->IsLeftVisible = border.IsLeftVisible;
                mode->IsTopVisible = border.IsTopVisible;
                mode->IsRightVisible = border.IsRightVisible;
                mode->IsBottomVisible = border.IsBottomVisible;
                // The flags are set directly in the held object, so the component is told to
                // repaint here.
                com->Repaint();
                last = mode;
            }
            return last;
        };
        bool complete = true;
        // As with the icon choice, building the row already writes the border shown into the
        // selected components.
        AObject->Value = QVariant::fromValue(apply(nullptr, complete));
        selector->OnChange = [this, selector, apply, info](QObject*) {
            TVantPropObject* object = FindPropObject(selector);
            auto undo = std::make_unique<TUndoValue>(info.Name);
            bool complete = true;
            object->Value = QVariant::fromValue(apply(undo.get(), complete));
            // An undo list shorter than the selection could not be matched to the components, so
            // none is sent in that case.
            NotifyPropValueChange(object, complete ? std::move(undo) : nullptr);
        };
        return;
    }
    if (IsRangeType(info))
        BuildRangeEditor(ARow, AObject);
    // Any other class: the row shows only its title.
}

void TPropertyValueBuidler::BuildRangeEditor(TPropLayout* ARow, TVantPropObject* AObject)
{
    const TPropInfo info = AObject->Info;
    TRange* range = HeldRange(FComList.first(), info);
    // The row stays without an editor when the first component holds no range.
    if (!range)
        return;
    auto* spin = new TUxSpinBox;
    // Named after its property: each range's box is found by its own name.
    spin->setObjectName(QStringLiteral("PropSpin_") + info.Name);
    // A step that is no whole number makes the box take decimals: 0.5 rounds to a different
    // number, 1 does not.
    const bool isFloat = std::round(range->FFrequency) != range->FFrequency;
    spin->SetNumberType(isFloat ? TNumberType::Float : TNumberType::Integer);
    spin->setMaximum(range->FMax);
    spin->setMinimum(range->FMin);
    spin->setSingleStep(range->FFrequency);
    // The range gives limits and step in any case; a value held by the state replaces just the
    // number shown.
    float shown = range->FValue;
    if (AObject->State() && AObject->State()->Value.isValid() && !AObject->State()->Value.isNull())
        shown = AObject->State()->Value.toFloat();
    spin->SetValue(shown);
    if (QLineEdit* line = spin->findChild<QLineEdit*>())
        line->setMaxLength(8);
    for (TVantComponent* com : std::as_const(FComList)) {
        TRange* held = HeldRange(com, info);
        // One entry per component in selection order. A component without a range gets 0 as a
        // placeholder, so that the positions still match the selection.
        spin->PrevList().append(held ? held->FValue : 0.0f);
    }
    Place(ARow, AObject, spin);
    // The value sent: a new range like the last component's, with the spin box's value.
    // The value sent is the spin box's number: the range converter of the components
    // takes it into each component's own range (bounds and step stay theirs).
    auto makeValue = [spin]() { return QVariant::fromValue(spin->Value()); };
    AObject->Value = makeValue();
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, spin, info, makeValue](double) {
        // A signal that brings no number other than the last one sent is dropped.
        if (spin->Value() == spin->PreValue())
            return;
        TVantPropObject* object = FindPropObject(spin);
        auto undo = std::make_unique<TUndoValue>(info.Name);
        for (float previous : std::as_const(spin->PrevList()))
            undo->AddValue(previous);
        object->Value = makeValue();
        spin->SetPreValue(spin->Value());
        NotifyPropValueChange(object, std::move(undo));
    });
}

void TPropertyValueBuidler::SendEditText(QWidget* AEdit, const QString& AText)
{
    // Reporting a value can take the focus from the edit, which finishes editing and leads back
    // here. The flag drops such a nested call, so one change is not sent twice.
    if (IsPropNotifyPageWorker)
        return;
    IsPropNotifyPageWorker = true;
    try {
        TVantPropObject* object = FindPropObject(AEdit);
        object->Value = AText;
        NotifyPropValueChange(object, nullptr);
    } catch (...) {
        // Lowered on failure as well; left up, it would silence every later edit. The exception
        // still goes on to the caller.
        IsPropNotifyPageWorker = false;
        throw;
    }
    IsPropNotifyPageWorker = false;
}

void TPropertyValueBuidler::BuildStringEditor(TPropLayout* ARow, TVantPropObject* AObject, const QVariant& AValue)
{
    const TPropInfo& info = AObject->Info;
    TVantComponent* first = FComList.first();
    const QString text = AValue.toString();
    if (info.Name == QLatin1String("TextFontFamily")) {
        auto* selector = new TFontSelector;
        // The FontNames callback, when set, replaces the application's own font list.
        selector->Data = FontNames ? FontNames() : QStringList(GetAppFonts()->FontList());
        selector->SetFontName(text);
        Place(ARow, AObject, selector);
        AObject->Value = text;
        selector->OnChanged = [this, selector](QObject*) {
            // Takes the entry chosen in the list; an empty name means none is selected, and
            // nothing is sent.
            const QString family = selector->SelectedName();
            if (family.isEmpty())
                return;
            TVantPropObject* object = FindPropObject(selector);
            object->Value = family;
            GetAppFonts()->AddRecent(family);
            NotifyPropValueChange(object, nullptr);
        };
        return;
    }
    auto* textCom = qobject_cast<TVantTextComponent*>(first);
    const bool isRemark = info.Name == QLatin1String("RemarkText");
    // Decides between a button that opens a dialog and a plain line edit. The three names tested
    // next get the line edit whatever the component's text is like.
    const bool multiLine = first->IsMultiLineText() || isRemark || (textCom && textCom->IsParseText());
    if (multiLine && info.Name != QLatin1String("ExternalURL") && info.Name != QLatin1String("Caption") &&
        info.Name != QLatin1String("Tooltip")) {
        auto* button = new QPushButton(FirstLineOrDots(text));
        // The caption shows just the first line, so the dialog takes its text from this property.
        button->setProperty("FullText", text);
        Place(ARow, AObject, button);
        AObject->Value = text;
        // Narrower than the test above: a parsed text of a single-line component gets the button
        // as well, but its dialog stays single-line.
        const bool inputMultiLine = first->IsMultiLineText() || isRemark;
        connect(button, &QPushButton::clicked, this, [this, button, isRemark, inputMultiLine] {
            const QString entered =
                TAlert::InputText(inputMultiLine, button->property("FullText").toString(), QString(),
                                  isRemark ? QStringLiteral("请输入备注") : QStringLiteral("请输入"));
            // Any result other than 1 discards what was entered and leaves the property and
            // caption as they were.
            if (TAlert::LastModalResult != 1)
                return;
            button->setProperty("FullText", entered);
            button->setText(FirstLineOrDots(entered));
            TVantPropObject* object = FindPropObject(button);
            object->Value = entered;
            NotifyPropValueChange(object, nullptr);
        });
        return;
    }
    auto* edit = new QLineEdit;
    edit->setMaxLength(256);
    edit->setText(text);
    Place(ARow, AObject, edit);
    AObject->Value = text;
    // Sent on every Enter and every exit, changed or not.
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { SendEditText(edit, edit->text()); });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        // Enter raises editingFinished too, with the focus still in the edit. That case belongs to
        // returnPressed above, so this one sends when the focus has left.
        if (!edit->hasFocus())
            SendEditText(edit, edit->text());
    });
}

void TPropertyValueBuidler::BuildColorEditor(TPropLayout* ARow, TVantPropObject* AObject, const QVariant& AValue)
{
    const TPropInfo info = AObject->Info;
    auto* box = new TUxComboColorBox;
    box->SetIsUseGradient(false);
    // A bare swatch: an arrow would leave it no room in 22.
    box->SetShowArrow(false);
    box->setFixedWidth(22);
    box->SetShowRecentColors(true);
    box->SetShowFavoriteolors(true);
    if (ProjectFavoriteColors)
        box->SetProjectFavoriteColors(ProjectFavoriteColors);
    if (ColorsManager) {
        // The box works on the manager's own lists, not on copies, so the manager has to outlive
        // it.
        box->SetLocalFavoriteColors(ColorsManager->FavoriteColors());
        box->SetLocalRecentColors(ColorsManager->RecentColors());
        box->SetExpandModes(ColorsManager->ExpandModes());
    }
    const TAlphaColor shown = TAlphaColor(AValue.toUInt());
    box->SetColor(shown);
    QList<TColorValue> previous;
    // Collects the colour each component has now, in selection order; the handler turns these into
    // the undo values.
    for (TVantComponent* com : std::as_const(FComList)) {
        TColorValue colour;
        colour.Color = TAlphaColor(com->GetComponentPropValue(info.Name).toUInt());
        previous.append(colour);
    }
    box->SetPrevColors(&previous);
    // PrevColor is the colour last reported; the handler compares against it to tell whether there
    // is anything new.
    box->SetPrevColor(shown);
    Place(ARow, AObject, box);
    ARow->RowLayout()->setAlignment(box, Qt::AlignLeft);
    AObject->Value = shown;
    // Serves both OnChanging and OnChanged. The colour already sent while the user was still
    // choosing is not sent a second time at the end.
    const auto changed = [this, box, info](QObject*) {
        if (box->PrevColor() == box->Color())
            return;
        TVantPropObject* object = FindPropObject(box);
        auto undo = std::make_unique<TUndoValue>(info.Name);
        // Stored signed, in the same form NotifyPropValueChange uses for a state's colour.
        for (const TColorValue& colour : box->PrevColors())
            undo->AddValue(qint32(colour.Color));
        box->SetPrevColor(box->Color());
        object->Value = box->Color();
        NotifyPropValueChange(object, std::move(undo));
    };
    box->OnChanging = changed;
    box->OnChanged = changed;
    box->OnPopupBox = [this, box](QObject*) {
        // Fetched again at each opening, because another colour box may have changed the expanded
        // sections since this one was built.
        if (ColorsManager)
            box->SetExpandModes(ColorsManager->ExpandModes());
        CurrentColorBox = box;
    };
    box->OnCloseBox = [this](QObject*) { CurrentColorBox = nullptr; };
    box->OnExpandModeChange = [this, box](QObject*) {
        if (ColorsManager)
            ColorsManager->SetExpandModes(box->ExpandModes());
    };
    box->OnFocusChange = [this, box](QObject*) {
        if (OnDeactiveShortCut)
            OnDeactiveShortCut(box, box->hasFocus());
    };
}

void TPropertyValueBuidler::BuildNumberEditor(TPropLayout* ARow, TVantPropObject* AObject, const QVariant& AValue)
{
    const TPropInfo& info = AObject->Info;
    TVantComponent* first = FComList.first();
    // Shared by the text size and the icon size. A size in the list selects its entry, while
    // another one is put in as text: for the text size 16 selects an entry and 17 is written into
    // the box. The handler is attached last, so this filling is not reported.
    const auto setUpSizeCombo = [this, AObject](TNumberComboEdit* ACombo, const QVariant& AShown) {
        const QString text = QString::number(AShown.toInt());
        const int index = ACombo->findText(text);
        if (index >= 0)
            ACombo->setCurrentIndex(index);
        else
            ACombo->SetText(text);
        ACombo->SetOldValue(AShown.toInt());
        AObject->Value = AShown.toUInt();
        ACombo->SetOnChange([this, ACombo](QObject*) {
            const int value = ACombo->Value();
            // Drops a notification whose number equals the last one shown or sent.
            if (value == ACombo->OldValue())
                return;
            ACombo->SetOldValue(value);
            TVantPropObject* object = FindPropObject(ACombo);
            object->Value = uint(value);
            NotifyPropValueChange(object, nullptr);
        });
    };
    if (info.Name == QLatin1String("TextSize")) {
        auto* combo = new TNumberComboEdit;
        combo->setObjectName(QStringLiteral("combobox1style"));
        combo->addItems(QStringLiteral("8,9,10,11,12,13,14,16,18,20,24,28,32,40,60,72").split(QLatin1Char(',')));
        // The list has 16 entries, so 17 visible ones show it without scrolling. Sizes between the
        // entries can still be typed, from 8 to 300.
        combo->setMaxVisibleItems(17);
        combo->SetNumberType(TNumberType::Integer);
        combo->SetMinValue(8);
        combo->SetMaxValue(300);
        Place(ARow, AObject, combo);
        setUpSizeCombo(combo, AValue);
        return;
    }
    if (info.Name == QLatin1String("IconSize")) {
        // The component supplies its own list of sizes through this interface; one without it
        // cannot have this row.
        auto* sizes = dynamic_cast<IIconSizeRange*>(first);
        if (!sizes)
            throw EPropertyBuilderError(KNoItemsMessage);
        auto* combo = new TNumberComboEdit;
        combo->setObjectName(QStringLiteral("combobox1style"));
        const QStringList entries = sizes->GetRangeStrings().split(QLatin1Char(','), Qt::SkipEmptyParts);
        combo->addItems(entries);
        combo->SetMinValue(8);
        combo->SetMaxValue(64);
        // Shows the whole list at once; the lower bound of 1 covers an empty list of sizes.
        combo->setMaxVisibleItems(std::max<int>(1, int(entries.size())));
        Place(ARow, AObject, combo);
        setUpSizeCombo(combo, AValue);
        return;
    }
    if (info.Name == QLatin1String("SelectedIndex")) {
        auto* text = qobject_cast<TVantTextComponent*>(first);
        if (!text)
            throw EPropertyBuilderError(KNoItemsMessage);
        auto* combo = new TInspectorComboBox;
        combo->setObjectName(QStringLiteral("comboboxstyle"));
        QStringList items = text->Items();
        // A combo box component's first item is not offered, which shifts list and value by one:
        // value 3 shows entry 2, and choosing entry 2 sends 3. Value 0 becomes -1 and selects
        // nothing.
        const bool isComboBox = qobject_cast<TVantComboBox*>(first) != nullptr;
        if (isComboBox && !items.isEmpty())
            items.removeFirst();
        combo->addItems(items);
        combo->setCurrentIndex(isComboBox ? AValue.toInt() - 1 : AValue.toInt());
        combo->ScrollBarOff = combo->count() < combo->maxVisibleItems();
        Place(ARow, AObject, combo);
        AObject->Value = AValue.toUInt();
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, isComboBox](int AIndex) {
            if (AIndex < 0)
                return;
            TVantPropObject* object = FindPropObject(combo);
            object->Value = uint(isComboBox ? AIndex + 1 : AIndex);
            NotifyPropValueChange(object, nullptr);
        });
        return;
    }
    // Any other number is edited as a whole number in a plain number box.
    auto* edit = new TNumberEdit;
    Place(ARow, AObject, edit);
    InitNumberEdit(edit, AObject);
}

void TPropertyValueBuidler::InitNumberEdit(TNumberEdit* AEdit, TVantPropObject* AObject)
{
    const QString& name = AObject->Info.Name;
    const bool isX = name == QLatin1String("X");
    const bool isY = name == QLatin1String("Y");
    const bool isWidth = name == QLatin1String("Width");
    const bool isHeight = name == QLatin1String("Height");
    int shown = 0;
    if (FComList.size() == 1) {
        TVantComponent* com = FComList.first();
        // Width and height can be edited when the component's size modes allow that direction;
        // arrows are exempt from the test.
        const bool isArrow = dynamic_cast<TVantArrowBase*>(com) != nullptr;
        if (isWidth)
            AEdit->setEnabled(isArrow || com->SizeModes().Contains(SmHori));
        else if (isHeight)
            AEdit->setEnabled(isArrow || com->SizeModes().Contains(SmVert));
        // Cut towards zero, not rounded: 12.9 shows as 12 and -12.9 as -12.
        shown = int(std::trunc(com->GetComponentPropValue(name).toDouble()));
    } else {
        // Several components show the rectangle the parent group reports for them as a whole.
        // Without such a group the rectangle is empty, and place and size show 0.
        auto* group = dynamic_cast<TVantGroup*>(FComList.first()->ParentGroup());
        const QRectF bounds = group ? group->GetAvailableComsRect(FComList) : QRectF();
        if (isX)
            shown = int(std::trunc(bounds.left()));
        else if (isY)
            shown = int(std::trunc(bounds.top()));
        else if (isWidth)
            shown = int(std::trunc(bounds.width()));
        else if (isHeight)
            shown = int(std::trunc(bounds.height()));
        else
            shown = int(std::trunc(FComList.first()->GetComponentPropValue(name).toDouble()));
    }
    // The range is set before the text, so the box already has its limits when the number goes in.
    ApplyNumberRange(AEdit, name);
    // Several components: an emptied box falls back to the lowest value the box takes
    // whatever the page.
    if (FComList.size() > 1)
        AEdit->SetDefaultValue(isX || isY ? -6000 : (isWidth || isHeight ? 1 : AEdit->MinValue()));
    // Place and size change by other roads too (a drag, the page growing with its
    // components): a typed value is checked against the range as it is then.
    if (isX || isY || isWidth || isHeight)
        AEdit->SetOnBeforeCommit([this, AEdit, name] {
            // The selection may be empty by the time the box commits, and ApplyNumberRange needs
            // its first component.
            if (!FComList.isEmpty())
                ApplyNumberRange(AEdit, name);
        });
    AEdit->SetText(QString::number(shown));
    // Set before the handler is attached, so that the number just shown is not reported as a
    // change.
    AEdit->SetOldValue(shown);
    AObject->Value = QString::number(shown);
    AEdit->SetOnChange([this, AEdit](QObject*) {
        const int value = AEdit->Value();
        if (value == AEdit->OldValue())
            return;
        AEdit->SetOldValue(value);
        TVantPropObject* object = FindPropObject(AEdit);
        object->Value = QString::number(value);
        NotifyPropValueChange(object, nullptr);
    });
}

// Sets the fixed limits first and then narrows place and size to the page's area. Needs a
// selection that is not empty.
void TPropertyValueBuidler::ApplyNumberRange(TNumberEdit* AEdit, const QString& AName)
{
    const bool isX = AName == QLatin1String("X");
    const bool isY = AName == QLatin1String("Y");
    const bool isWidth = AName == QLatin1String("Width");
    const bool isHeight = AName == QLatin1String("Height");
    // Set again on every call, because an earlier one may have narrowed the limit to the page as
    // it was then.
    AEdit->SetMaxValue(6000);
    if (isX || isY)
        AEdit->SetMinValue(-6000);
    if (FComList.size() == 1) {
        // A single component brings its own minimum size; several together get a minimum of 1
        // instead.
        const QSizeF minSize = FComList.first()->MinSize();
        if (isWidth)
            AEdit->SetMinValue(int(std::trunc(minSize.width())));
        else if (isHeight)
            AEdit->SetMinValue(int(std::trunc(minSize.height())));
    } else if (isWidth || isHeight) {
        AEdit->SetMinValue(1);
    }
    // Within the page's area, as the page keeps the components: a typed value that would
    // push a component off it becomes the nearest allowed one, and the box tells the range.
    if (!(isX || isY || isWidth || isHeight) || !PositionArea)
        return;
    const QRectF area = PositionArea();
    QRectF bounds;
    if (FComList.size() == 1) {
        TVantComponent* com = FComList.first();
        // Moves the component's place into the coordinates of the area; without the callback the
        // shift is zero.
        const QPointF offset = PositionOffset ? PositionOffset() : QPointF();
        bounds = QRectF(com->X() + offset.x(), com->Y() + offset.y(), com->Width(), com->Height());
    } else if (auto* group = dynamic_cast<TVantGroup*>(FComList.first()->ParentGroup())) {
        bounds = group->GetAvailableComsRect(FComList);
    }
    // A QRectF is valid when both its width and height are above 0, so an empty selection
    // rectangle or page leaves the fixed limits in force.
    if (!area.isValid() || !bounds.isValid())
        return;
    int low = AEdit->MinValue();
    int high = AEdit->MaxValue();
    if (isX) {
        // Rounding the lower limit up and the upper one down keeps whole numbers inside the area.
        // With an area from 10.2 to 1000 and a width of 150.5, X may run from 11 to 849.
        low = int(std::ceil(area.left()));
        high = int(std::floor(area.right() - bounds.width()));
    } else if (isY) {
        low = int(std::ceil(area.top()));
        high = int(std::floor(area.bottom() - bounds.height()));
    } else if (isWidth) {
        // The left edge stays put while the width grows, so the room up to the right edge is the
        // limit: with the area ending at 1000 and the left edge at 200, the width may reach 800.
        // The lower limit stays the minimum set above.
        high = int(std::floor(area.right() - bounds.left()));
    } else {
        high = int(std::floor(area.bottom() - bounds.top()));
    }
    // A component larger than the area keeps the fixed range (the page places it).
    if (low < high) {
        AEdit->SetMinValue(low);
        AEdit->SetMaxValue(high);
    }
}

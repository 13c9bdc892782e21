#pragma once
// TPropertyValueBuidler: makes the inspector's list of properties for the inspected
// components (one TVantPropObject per property, in property-table order), builds one
// editor per property in the row a panel gives it, and reports every edit through
// OnPropertyValueChange with the edited components, the property, the new value and, for
// editors that change the components live (colours, ranges, icon choices, borders), the
// values from before the edit.
//
// A single component lists its published properties that have a shown row of the
// property table, minus the panel's filters; several components list the common names
// that every kind of the selection publishes.

#include <QHBoxLayout>
#include <QMetaEnum>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "editor/inspector/VantPropertyTypes.h"
#include "foundation/core/ColorValue.h"
#include "foundation/core/VantException.h"
#include "foundation/core/VantTypes.h"

class TNumberEdit;
class TUxCheckBox;
class TUxComboColorBox;
class TVantColorsManager;
class TVantComState;
class TVantComponent;

// Failures of the property list and its editors.
VANT_DECLARE_EXCEPTION(EPropertyBuilderError, TVantException)

// An edit: the edited components, the property, its new value, the state entry the row
// edits (or nullptr), the values from before the edit (or nullptr; the receiver owns
// them) and whether the selection is to be refreshed.
using TVantPropertyChangeEvent =
    std::function<void(const QList<TVantComponent*>& ASender, const TPropInfo& APropInfo, const QVariant& AValue,
                       TVantComState* AState, std::unique_ptr<TUndoValue> AUndoValue, bool AIsUpdateSelection)>;

// The row a panel gives a property: the editor is laid into it.
class TPropLayout : public QWidget {
    Q_OBJECT
public:
    explicit TPropLayout(QWidget* AOwner = nullptr);
    QHBoxLayout* RowLayout() const { return FLayout; }

private:
    QHBoxLayout* FLayout;
};

// The editor of a set property: one check box per member of the set's enumeration.
class TSetPropPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSetPropPanel(QWidget* AOwner = nullptr);
    // Rebuilds the check boxes, one under the other, 4 apart.
    void SetTypeInfo(const QMetaEnum& AEnum);
    QMetaEnum EnumTypeInfo() const { return FEnum; }
    // The checked members' names in member order, joined by ","; setting it checks
    // exactly the members named (exact comparison). Both raise "SetPropPanel''checkbox
    // list has not built." before the type is set.
    QString Value() const;
    void SetValue(const QString& AValue);
    const QList<TUxCheckBox*>& CheckBoxes() const { return FCheckBoxes; }
    // The height the check boxes take.
    int ContentHeight() const;
    // Any check box changed.
    TNotifyEvent OnValueChange;

private:
    QMetaEnum FEnum;
    QStringList FNames;
    QList<TUxCheckBox*> FCheckBoxes;
    bool FSetting = false;
};

class TPropertyValueBuidler : public QObject {
    Q_OBJECT
public:
    // AMaster: the panel that owns the builder.
    explicit TPropertyValueBuidler(QWidget* AMaster = nullptr);
    ~TPropertyValueBuidler() override;

    // "Name,StyleName,Tag,Touch,Position,Items,RotateAngle,RotationCenter,ScaleX,ScaleY,
    // IconAsset,PointListContent,CoordinateContent,LinkContent,URL,HiddenEnumList,Visible"
    static const QStringList& DefaultExcludedProps();
    // The names a multi-selection shows, in order (14).
    static const QStringList& CommonPropNames();

    QStringList IncludeOnlyPropsList;
    QStringList ExcludePropsList;
    QStringList ExcludeDefaultPropsList;
    TVantPropertyChangeEvent OnPropertyValueChange;
    // Every focus change of a colour editor (Sender, focused).
    std::function<void(QObject* Sender, bool AFocused)> OnDeactiveShortCut;
    // The colour editor whose drop-down is open.
    QPointer<TUxComboColorBox> CurrentColorBox;
    // Set while a single-line text edit sends its value.
    bool IsPropNotifyPageWorker = false;
    QPointer<QWidget> Master;
    // The user's colours of the colour editors (not owned); nullptr: none.
    TVantColorsManager* ColorsManager = nullptr;
    // The page's favourite colours for the colour editors (not owned); nullptr: none.
    QList<TColorValue>* ProjectFavoriteColors = nullptr;
    // The area the components may take on the page and the offset of the group being
    // edited (page coordinates): X, Y, Width and Height take their ranges from them. Unset:
    // the fixed range.
    std::function<QRectF()> PositionArea;
    std::function<QPointF()> PositionOffset;
    // The font names of the font selector; the application's list when unset.
    std::function<QStringList()> FontNames;
    // Enter committed a typed value: the keys go back to the page (told once the edit's
    // own handling of the key is done).
    std::function<void()> OnReturnToPage;

    // ---- the list ----
    const QList<TVantComponent*>& ComList() const { return FComList; }
    // The components, in order (nullptr: none).
    void SetCurrentComList(const QList<TVantComponent*>* AList);
    // Makes the property objects of ComList, sorted by SortIndex. Raises "Com list count
    // is zero." for no components.
    void LoadComProps();
    // One property object of ACom's property of that name, appended. Raises "Can not
    // find a prop entry for '<name>'" for a name without a shown row.
    TVantPropObject* AddPropObjectToList(TVantComponent* ACom, const QString& APropName);
    // The object whose editor is AControl; raises "A propObject can not found by
    // 'FindPropObject' method." when none has it.
    TVantPropObject* FindPropObject(const QObject* AControl) const;
    // Whether the components are of one kind, and that kind.
    bool IsSelSameTypeCom(QString& ATypeID) const;
    const std::vector<std::unique_ptr<TVantPropObject>>& PropObjects() const { return FPropObjects; }
    void ClearPropObjects() { FPropObjects.clear(); }

    // ---- the editors ----
    // Builds the object's editor in the row and stores its initial value in the object.
    void Build(TPropLayout* ARow, TVantPropObject* AObject);
    // Reports the object's value (copied into its state entry first when it has one).
    void NotifyPropValueChange(TVantPropObject* AObject, std::unique_ptr<TUndoValue> AUndoValue);
    // Reports a state switched on or off (no undo values, no selection refresh).
    void DispatchPropStateChange(TVantPropObject* AObject);
    // The bounds, the value and the sending of a number edit.
    void InitNumberEdit(TNumberEdit* AEdit, TVantPropObject* AObject);
    // The bounds of a number edit of the property AName as the components and the page
    // are now (X, Y, Width and Height within the page's area); taken again before each
    // typed value is checked.
    void ApplyNumberRange(TNumberEdit* AEdit, const QString& AName);

protected:
    // Enter in a typed editor: OnReturnToPage after the editor's own handling.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void LoadSingleComProps(TVantComponent* ACom);
    void LoadMultiComProps();
    bool IsListed(const QStringList& AList, const QString& AName) const;

    void BuildEnumEditor(TPropLayout* ARow, TVantPropObject* AObject, const QVariant& AValue);
    void BuildClassEditor(TPropLayout* ARow, TVantPropObject* AObject);
    void BuildRangeEditor(TPropLayout* ARow, TVantPropObject* AObject);
    void BuildStringEditor(TPropLayout* ARow, TVantPropObject* AObject, const QVariant& AValue);
    void BuildColorEditor(TPropLayout* ARow, TVantPropObject* AObject, const QVariant& AValue);
    void BuildNumberEditor(TPropLayout* ARow, TVantPropObject* AObject, const QVariant& AValue);
    void Place(TPropLayout* ARow, TVantPropObject* AObject, QWidget* AEditor);
    // Sends a single-line text edit's text (not while a send runs).
    void SendEditText(QWidget* AEdit, const QString& AText);

    QList<TVantComponent*> FComList;
    std::vector<std::unique_ptr<TVantPropObject>> FPropObjects;
};

#pragma once
// What components rely on of the page editor (the page worker) of the open page: its
// state, the notifications it takes about property changes, the place it allows for
// components, and the undo history it records changes in. The page editor implements
// IVantPageWorker; components reach the current one through CurrentPageWorker().

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include "components/VantControl.h"
#include "foundation/core/VantTypes.h"

class TVantComponent;
class TVantGroup;
class TVantGroupBase;
class IVantPage;
class IVantPageWorker;

namespace PageWorkerEnums {
Q_NAMESPACE
enum TPageWorkerStatus { WsInitialling, WsNormal, WsLoadingPage, WsClearingPage, WsPreview, WsDestroy };
Q_ENUM_NS(TPageWorkerStatus)
enum TPageContentChangedType {
    CcComCreated,
    CcComDeleted,
    CcComDeletedAll,
    CcComProperyChanged,
    CcContentPropChanged,
    CcUndo
};
Q_ENUM_NS(TPageContentChangedType)
} // namespace PageWorkerEnums
using namespace PageWorkerEnums;

// The command the page editor sends on the command bus (TMessageCenter) when it clears
// its page, with itself as the parameter object.
inline const QString ClearPageWorkerMessage = QStringLiteral("TClearPageWorkerMessage");

namespace UndoRecordEnums {
Q_NAMESPACE
// What an undo record undoes: components added or deleted, property values, z-orders,
// locks and size locks, a group change, or several records as one (compound); and items
// added to or deleted from a container: sub-panels of a stack panel, items of a
// multi-panel container (its Group entry names the container, each entry an item); and
// the interactions of components as a whole (each entry's old and new value the text of
// its "interactiveData" element), as a deletion takes from them the targets it removes.
enum TUndoRecordKind {
    UrAdd,
    UrDelete,
    UrProperty,
    UrOrder,
    UrLock,
    UrLockSize,
    UrGroup,
    UrCompound,
    UrStackPanelAdd,
    UrStackPanelDel,
    UrMultiPanelAdd,
    UrMultiPanelDel,
    UrInteractions
};
Q_ENUM_NS(TUndoRecordKind)
} // namespace UndoRecordEnums
using namespace UndoRecordEnums;

// One component in an undo record. It is named by where it lives, never by pointer: the
// IDs of its enclosing groups below the root group (outermost first, joined by ",") and
// its own ID, so that a record stays valid when the component is deleted and made again.
struct TUndoEntry {
    QString GroupPath;
    QString ComID;
    // The component's "control" element as text, as it was when recorded (added, deleted
    // and grouped components).
    QString XmlText;
    // Property records: the property and its value before and after. Lock records: the
    // property "Locked" or "SizeLocked" with the lock state before and after. Ungroup
    // records: "CanMove" with whether the child could be moved before.
    QString PropName;
    QVariant OldValue;
    QVariant NewValue;
    // Order records: the z-order before and after.
    int OldZOrder = -1;
    int NewZOrder = -1;
};

// One undoable editing step as values, for the page's undo history to turn into a command.
struct TUndoRecord {
    TUndoRecordKind Kind = UrCompound;
    // Group records: what happened to the group, and the group itself (its element as it
    // was before the change); the entries are its children concerned.
    TGroupType GroupType = GtGroup;
    TUndoEntry Group;
    // Lock and size-lock records.
    TLockType LockType = LtLock;
    QList<TUndoEntry> Entries;
    // Compound records: the records in the order they were done (undone last to first).
    QList<TUndoRecord> SubRecords;

    // No entries, no group and no sub-records.
    bool IsEmpty() const;
    // Whether undoing it would change anything: a component added, deleted, locked or
    // grouped, a property or z-order whose values differ, or a sub-record that does.
    bool HoldsChange() const;
};

// The entry of a component: where it lives and, with AWithXml, its element as text.
TUndoEntry UndoEntryOf(TVantComponent* ACom, bool AWithXml);

// One step of the page's undo history for as long as it lives (nothing without a worker).
class TUndoStepScope {
public:
    explicit TUndoStepScope(IVantPageWorker* AWorker);
    ~TUndoStepScope();
    TUndoStepScope(const TUndoStepScope&) = delete;
    TUndoStepScope& operator=(const TUndoStepScope&) = delete;

private:
    IVantPageWorker* FWorker;
};

// The copy helper of the page editor: the clipboard's component sheets. The page editor
// installs its own; the default one does nothing (an adjusted sheet is the sheet itself).
class IVantCopyHelper {
public:
    virtual ~IVantCopyHelper() = default;
    // Puts the component sheet on the clipboard and remembers the rectangle of the copied
    // components.
    virtual void Copy(const QString& ASheet, const QRectF& ARect)
    {
        Q_UNUSED(ASheet);
        Q_UNUSED(ARect);
    }
    // Creates the clipboard's components in the page's active group and returns them in
    // AList.
    virtual void Paste(IVantPageWorker* AWorker, QList<TVantComponent*>* AList, const QPointF& AOffset,
                       bool AIsAutoLocalPoint)
    {
        Q_UNUSED(AWorker);
        Q_UNUSED(AList);
        Q_UNUSED(AOffset);
        Q_UNUSED(AIsAutoLocalPoint);
    }
    // A copy of the sheet with its components moved to the whole-number position and
    // fitted into the page's work space.
    virtual QString DoAdjustComsXMLDataToWorkSpace(const QString& ASheet, IVantPageWorker* AWorker, const QPoint& APos)
    {
        Q_UNUSED(AWorker);
        Q_UNUSED(APos);
        return ASheet;
    }
};

// The installed copy helper; the do-nothing one until the page editor sets its own
// (nullptr restores that one).
IVantCopyHelper* CopyHelper();
void SetCopyHelper(IVantCopyHelper* AHelper);

class IVantPageWorker {
public:
    virtual ~IVantPageWorker() = default;

    // ---- state ----
    virtual bool IsPreview() const = 0;
    virtual TPageWorkerStatus Status() const = 0;
    // Factors between stored page units and screen units (horizontal, vertical).
    virtual QSizeF PageScale() const = 0;
    virtual const TVantProjectParams& ProjectParams() const = 0;
    // The page shown; nullptr when none.
    virtual IVantPage* CurrentPage() const = 0;
    virtual TVantGroupBase* RootGroup() const = 0;
    // The group being edited; the root group when none.
    virtual TVantGroupBase* ActiveGroup() const = 0;
    // Pixels that tab kinds and the group box take off their snap-align inner rectangle.
    virtual int SnapAlignMargin() const = 0;
    // The page's zoom (horizontal and vertical factor).
    virtual QSizeF GetScaleSize() const = 0;
    // Set by a component while it applies a value from the inspector.
    bool IsValueFromInspector = false;

    // ---- notifications ----
    // Whether property changes are told on (DispatchPropertiesChange): not while a page is
    // loaded or cleared, nor before the worker is ready or once it is going.
    bool DispatchesPropertyChanges() const
    {
        const TPageWorkerStatus status = Status();
        return status == WsNormal || status == WsPreview;
    }
    // Tells the inspector and the page that properties of the selection changed.
    virtual void DispatchPropertiesChange(const QStringList& APropNames, bool AForceUpdate = false) = 0;
    // Asks the main window to show the asset library of that kind.
    virtual void DispatchLibraryChange(TLibType ALibType) = 0;
    // Called by components when they show/hide or enable/disable an inspector property.
    TVantComPropertiesVisibleChangeEvent OnComProperitesVisibleChange;
    TVantComPropertiesEnableChangeEvent OnComProperitesEnableChanged;

    // ---- placing components ----
    // The rectangle, in page content coordinates, in which components may be placed.
    virtual QRectF GetComsAvailablePositionArea() const = 0;
    // A position for a component of that size inside the available area A:
    // x := max(x, A.left) then min(x, A.right - w); y := min(y, A.bottom - h) then max(y, A.top).
    QPointF VerifyComPos(float AX, float AY, float AWidth, float AHeight) const;

    // ---- undo history of the current page ----
    // One undoable z-order change, from AOldZOrder to the component's current z-order.
    virtual void AddComponentToOrderCmd(TVantComponent* ACom, int AOldZOrder) = 0;
    // One undoable property change, when the property exists and the values differ.
    virtual void AddComponentToPropertyCmd(TVantComponent* ACom, const QString& APropName, const QVariant& AOldValue,
                                           const QVariant& ANewValue) = 0;
    virtual void AddComponentToAddCmd(TVantComponent* ACom) = 0;
    virtual void AddComponentToLockCmd(TVantComponent* ACom, TLockType ALockType) = 0;
    virtual void AddComponentToLockSizeCmd(TVantComponent* ACom, TLockType ALockType) = 0;
    // Records one editing step of many components (or several steps as one); the undo
    // manager drops a record that holds no change. Does nothing until the undo manager
    // fills it.
    virtual void AddUndoRecord(const TUndoRecord& ARecord) { Q_UNUSED(ARecord); }
    // The records made from BeginUndoStep to its EndUndoStep are one step of the history,
    // done in the order they were made (a deletion and what it took from the interactions
    // of other components). Steps nest: the outermost one records. Use TUndoStepScope.
    virtual void BeginUndoStep() {}
    virtual void EndUndoStep() {}
    // One add record holding every component of the list with its element; nothing for
    // an empty list.
    void AddListComponentToAddCmd(const QList<TVantComponent*>& AComs);

    // ---- groups, selection and overlays (no-ops until the page editor fills them) ----
    // Refreshes the selection frame and the overlays after the active group's selection
    // changed; with AIsTrigerChangeEvent also tells the listeners.
    virtual void UpdateSelection(bool AIsTrigerChangeEvent) { Q_UNUSED(AIsTrigerChangeEvent); }
    virtual void RefreshSelectFrame() {}
    // Redraws the mask around the group being edited (with AIsUpdateOnly only while shown).
    virtual void RefreshEditGroupMaskLayer(bool AIsUpdateOnly) { Q_UNUSED(AIsUpdateOnly); }
    virtual void OffsetSelection(float AX, float AY, bool ADoChange)
    {
        Q_UNUSED(AX);
        Q_UNUSED(AY);
        Q_UNUSED(ADoChange);
    }
    // Shows and places the scroll-view controller at the content's scroll offsets while the
    // active group is a scroll view's content panel, else hides it.
    virtual void RefreshScrollViewController(float AHoriOffset, float AVertOffset)
    {
        Q_UNUSED(AHoriOffset);
        Q_UNUSED(AVertOffset);
    }
    // The look of the device frame.
    virtual TShellOS ShellOS() const { return SoAndroid; }
    // Whether the undo history is undoing or redoing a step right now.
    virtual bool IsRunningUndoCommand() const { return false; }
    // Starts the editing of a group: it becomes the active group (with AUnGroup: the group
    // whose editing the undo record names instead).
    virtual void EditGroup(TVantGroup* AGroup, bool AIsAddUndo, TVantGroup* AUnGroup = nullptr)
    {
        Q_UNUSED(AGroup);
        Q_UNUSED(AIsAddUndo);
        Q_UNUSED(AUnGroup);
    }
    // Ends the editing of a group; its parent becomes the active group.
    virtual void EndEditGroup(TVantGroupBase* AGroup, bool AIsAddUndo)
    {
        Q_UNUSED(AGroup);
        Q_UNUSED(AIsAddUndo);
    }
    // When exactly one group is selected in the active group, moves its children into the
    // active group and frees it; with AIsSelComsAfterUnGroup selects the former children,
    // which AResult (when given) receives.
    virtual void UnGroup(bool AIsAddUndo, bool AIsSelComsAfterUnGroup, QList<TVantComponent*>* AResult = nullptr)
    {
        Q_UNUSED(AIsAddUndo);
        Q_UNUSED(AIsSelComsAfterUnGroup);
        Q_UNUSED(AResult);
    }
    // Closes the in-place text editor with that result code; it forgets its component.
    virtual void HideTextInputer(int ACloseResult) { Q_UNUSED(ACloseResult); }
    // Shows the top layer over the page and hands it a press at a scene point.
    virtual void ShowTopLayer() {}
    virtual void TopLayerMouseDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& AAbsolutePoint)
    {
        Q_UNUSED(AButton);
        Q_UNUSED(AShift);
        Q_UNUSED(AAbsolutePoint);
    }
    // Raises the page editor's content-changed event; ASender nullptr stands for the page
    // editor itself.
    virtual void ContentChanged(TPageContentChangedType AType, QObject* ASender = nullptr)
    {
        Q_UNUSED(AType);
        Q_UNUSED(ASender);
    }
    // ---- the doodle being drawn on (none until the page editor fills them) ----
    // The doodle whose drawing canvas is open; nullptr when none.
    virtual TVantComponent* CurrentEditGraffiti() const { return nullptr; }
    virtual void SetCurrentEditGraffiti(TVantComponent* ACom) { Q_UNUSED(ACom); }
    // Whether the page's undo history takes new steps (off while a doodle is drawn on).
    virtual bool UndoRecordingEnabled() const { return true; }
    virtual void SetUndoRecordingEnabled(bool AValue) { Q_UNUSED(AValue); }
    // The control a drawing canvas lies on, above everything of the page (it scrolls and
    // zooms with the page), and the page content control that components lie on.
    virtual TVantControl* OverlayHostControl() const { return nullptr; }
    virtual TVantControl* PageContentControl() const { return nullptr; }
    // The control that edits the curve of arrows and lines; nullptr when none.
    virtual QObject* ArrowCurveAdjuster() const { return nullptr; }
    // Hides the curve adjuster of arrows and lines.
    virtual void CloseArrowCurveAdjuster() {}
    // Offers a press that no component took to the curve adjuster (AAbsolutePoint in
    // scene coordinates); AMissed is set when the press is not to go on to the top layer.
    virtual void CurveAdjusterNotSelfAreaMouseDown(Qt::MouseButton AButton, TShiftState AShift,
                                                   const QPointF& AAbsolutePoint, bool& AMissed)
    {
        Q_UNUSED(AButton);
        Q_UNUSED(AShift);
        Q_UNUSED(AAbsolutePoint);
        AMissed = false;
    }
    // Shows the curve adjuster's menu for a right press at APoint (the line's local
    // coordinates): the component menu on the line's selection points, else the page menu.
    virtual void ShowCurveAdjusterPopupMenu(QObject* AAdjuster, const QPointF& APoint)
    {
        Q_UNUSED(AAdjuster);
        Q_UNUSED(APoint);
    }

    // ---- selection frame (no selection frame until the page editor fills them) ----
    // Whether the selection frame handles a press with these keys and buttons (the left
    // or right button alone, Alt held, or Shift on a corner grip).
    virtual bool SelFrameHitAvailable(TShiftState AShift) const
    {
        Q_UNUSED(AShift);
        return false;
    }
    // Hands the selection frame a press at a scene point; AIsDispatchedFromCom marks a
    // press a component passed on after selecting itself.
    virtual void SelFrameMouseDown(Qt::MouseButton AButton, TShiftState AShift, const QPointF& AAbsolutePoint,
                                   bool AIsDispatchedFromCom)
    {
        Q_UNUSED(AButton);
        Q_UNUSED(AShift);
        Q_UNUSED(AAbsolutePoint);
        Q_UNUSED(AIsDispatchedFromCom);
    }
    // The clipboard component sheet of the components; empty for none.
    virtual QString PackCopyData(const QList<TVantComponent*>& AComs)
    {
        Q_UNUSED(AComs);
        return QString();
    }

    // ---- what popups ask of the page (defaults until the page editor fills them) ----
    // The topmost component under a point of the root group; the root group when none.
    virtual TVantComponent* GetTopMostCom2(float ARelativelyContentX, float ARelativelyContentY,
                                           bool AIsIgnoreHitTest) const
    {
        Q_UNUSED(ARelativelyContentX);
        Q_UNUSED(ARelativelyContentY);
        Q_UNUSED(AIsIgnoreHitTest);
        return nullptr;
    }
    // The scene rectangle of the page content control; empty when none.
    virtual QRectF ContentAbsoluteRect() const { return QRectF(); }
    // The clip area's scroll offset while previewing (pages converted from older versions).
    virtual QPointF ClipAreaScrollValue() const { return QPointF(); }
    // Whether ACom lies inside the page's clip area.
    virtual bool ComInClipAreaInPreview(TVantComponent* ACom) const
    {
        Q_UNUSED(ACom);
        return false;
    }
};

// The page editor of the open page; nullptr when no page is open. The page editor sets
// itself when it starts and clears itself when it goes.
IVantPageWorker* CurrentPageWorker();
void SetCurrentPageWorker(IVantPageWorker* APageWorker);

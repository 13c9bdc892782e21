/*
 * Connects components to the open page's editor and builds the values its undo history stores. The
 * current worker and copy helper are plain global pointers that nothing here deletes, so whoever
 * sets one must clear it before the object goes. Recording runs from component to entry to record,
 * which is then handed to the worker's AddUndoRecord.
 */
#include "components/PageWorkerServices.h"

#include <algorithm>

#include "components/VantComponent.h"
#include "foundation/core/XmlValues.h"

namespace {
IVantPageWorker* GCurrentPageWorker = nullptr;

IVantCopyHelper* DefaultCopyHelper()
{
    static IVantCopyHelper helper;
    return &helper;
}

IVantCopyHelper* GCopyHelper = nullptr;
} // namespace

IVantPageWorker* CurrentPageWorker()
{
    return GCurrentPageWorker;
}

void SetCurrentPageWorker(IVantPageWorker* APageWorker)
{
    GCurrentPageWorker = APageWorker;
}

IVantCopyHelper* CopyHelper()
{
    return GCopyHelper ? GCopyHelper : DefaultCopyHelper();
}

void SetCopyHelper(IVantCopyHelper* AHelper)
{
    GCopyHelper = AHelper;
}

// The clamping order decides what happens when the component is larger than the area: horizontally
// the right edge wins, vertically the top edge. In an area from 0 to 100 both ways, a 120 by 120
// component lands at x = -20 and y = 0.
QPointF IVantPageWorker::VerifyComPos(float AX, float AY, float AWidth, float AHeight) const
{
    const QRectF area = GetComsAvailablePositionArea();
    qreal x = std::max<qreal>(AX, area.left());
    x = std::min<qreal>(x, area.right() - AWidth);
    qreal y = std::min<qreal>(AY, area.bottom() - AHeight);
    y = std::max<qreal>(y, area.top());
    return QPointF(x, y);
}

void IVantPageWorker::AddListComponentToAddCmd(const QList<TVantComponent*>& AComs)
{
    if (AComs.isEmpty())
        return;
    TUndoRecord record;
    record.Kind = UrAdd;
    for (TVantComponent* com : AComs)
        record.Entries.append(UndoEntryOf(com, true));
    AddUndoRecord(record);
}

// =======================================================================================
// undo records

TUndoStepScope::TUndoStepScope(IVantPageWorker* AWorker) : FWorker(AWorker)
{
    if (FWorker)
        FWorker->BeginUndoStep();
}

TUndoStepScope::~TUndoStepScope()
{
    if (FWorker)
        FWorker->EndUndoStep();
}

bool TUndoRecord::IsEmpty() const
{
    return Entries.isEmpty() && Group.ComID.isEmpty() && SubRecords.isEmpty();
}

bool TUndoRecord::HoldsChange() const
{
    switch (Kind) {
    case UrAdd:
    case UrDelete:
    case UrLock:
    case UrLockSize:
    case UrStackPanelAdd:
    case UrStackPanelDel:
    case UrMultiPanelAdd:
    case UrMultiPanelDel:
        return !Entries.isEmpty();
    // The group's own entry decides here; its child entries are not looked at.
    case UrGroup:
        return !Group.ComID.isEmpty();
    case UrProperty:
    case UrInteractions:
        return std::any_of(Entries.cbegin(), Entries.cend(),
                           [](const TUndoEntry& E) { return E.OldValue != E.NewValue; });
    case UrOrder:
        return std::any_of(Entries.cbegin(), Entries.cend(),
                           [](const TUndoEntry& E) { return E.OldZOrder != E.NewZOrder; });
    case UrCompound:
        // Recursive, so a compound of nothing but unchanged records, or of none, holds no change.
        return std::any_of(SubRecords.cbegin(), SubRecords.cend(),
                           [](const TUndoRecord& R) { return R.HoldsChange(); });
    }
    return false;
}

TUndoEntry UndoEntryOf(TVantComponent* ACom, bool AWithXml)
{
    TUndoEntry entry;
    // A null component gives an entry with an empty ComID.
    if (!ACom)
        return entry;
    entry.GroupPath = ACom->GetGroupPathToRootGroup();
    entry.ComID = ACom->ID();
    if (AWithXml)
        entry.XmlText = XmlNodeText(ACom->GetXmlNode());
    return entry;
}

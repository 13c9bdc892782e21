/*
 * Holds the per-state property values of one component in a vector that owns its entries and is
 * searched from front to back by property name and state type. Edits come in through UpdateItem,
 * which drops, overwrites or adds the stored entry, while Add appends without looking for a
 * duplicate. Pointers handed out stay valid until their entry is deleted, since growth of the
 * vector moves just the owning pointers.
 */
#include "components/VantComStates.h"

#include "components/VantComponent.h"
#include "foundation/core/VantException.h"

namespace {

const QString& NotAComponentMessage()
{
    static const QString text = QStringLiteral("Acom must be a TVantComponent type.");
    return text;
}

} // namespace

QList<TVantComState*> TVantComStateList::Items() const
{
    QList<TVantComState*> result;
    result.reserve(static_cast<qsizetype>(FItems.size()));
    for (const auto& item : FItems)
        result.append(item.get());
    return result;
}

TVantComState* TVantComStateList::Add(std::unique_ptr<TVantComState> AState)
{
    FItems.push_back(std::move(AState));
    return FItems.back().get();
}

TVantComState* TVantComStateList::FindItem(const QString& APropName, const QString& AStateType) const
{
    for (const auto& item : FItems) {
        if (item->PropName() == APropName && item->StateType() == AStateType)
            return item.get();
    }
    return nullptr;
}

bool TVantComStateList::ExistItem(const QString& APropName) const
{
    for (const auto& item : FItems) {
        if (item->PropName() == APropName)
            return true;
    }
    return false;
}

void TVantComStateList::UpdateItem(const TVantComState* ASourceState)
{
    if (!qobject_cast<TVantComponent*>(FSourceCom))
        throw TVantException(NotAComponentMessage());
    if (!ASourceState)
        throw TVantException(QStringLiteral("AState can not be nil."));
    if (!ASourceState->IsChecked) {
        DeleteItem(ASourceState->PropName(), ASourceState->StateType());
        return;
    }
    TVantComState* item = FindItem(ASourceState->PropName(), ASourceState->StateType());
    if (!item)
        item = Add(std::make_unique<TVantComState>(ASourceState->PropName(), ASourceState->StateType()));
    // OldValue is left alone: it belongs to the stored entry and not to the edit.
    item->Value = ASourceState->Value;
    item->IsChecked = ASourceState->IsChecked;
}

void TVantComStateList::DeleteItem(const QString& APropName, const QString& AStateType)
{
    // Runs from the back, so that erasing entry i shifts only entries already looked at. Testing
    // before the decrement ends the loop at 0 although the index is unsigned.
    for (auto i = FItems.size(); i-- > 0;) {
        if (FItems[i]->PropName() == APropName && FItems[i]->StateType() == AStateType)
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TVantComStateList::Load(QObject* ACom)
{
    if (!qobject_cast<TVantComponent*>(ACom))
        throw TVantException(NotAComponentMessage());
}

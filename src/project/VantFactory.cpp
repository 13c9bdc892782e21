#include "project/VantFactory.h"

#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"
#include "project/VantKinds.h"
#include "project/VantPageItem.h"
#include "project/upgrades/ComDataUpdate.h"

#include <algorithm>
#include <array>

namespace {

const TVantFactory::TKindRow KindRows[] = {
#include "project/VantKindTable.inc"
};

// The popup containers, which stay hidden while editing.
constexpr std::array<QLatin1StringView, 5> InvisualInteractiveKinds = {
    QLatin1StringView("PopupPanel"), QLatin1StringView("HoverPanel"), QLatin1StringView("AlertWindow"),
    QLatin1StringView("PopupMenu"), QLatin1StringView("SlidingDrawer")};

} // namespace

std::span<const TVantFactory::TKindRow> TVantFactory::KindTable()
{
    return KindRows;
}

const TVantFactory::TKindRow* TVantFactory::FindKindRow(const QString& ATypeID)
{
    for (const TKindRow& row : KindRows) {
        if (ATypeID == QLatin1String(row.TypeID))
            return &row;
    }
    return nullptr;
}

TVantComponent* TVantFactory::CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder)
{
    const auto it = FCreators.find(ATypeID);
    if (it == FCreators.end()) {
        AppendSysLog(ATypeID + QStringLiteral(" not found"));
        throw TVantException(ATypeID + QStringLiteral(" not found."));
    }
    return it->second(AParentGroup, ATypeID, AZOrder);
}

QString TVantFactory::GetGroupDisplayName(const QString& ATypeID) const
{
    if (ATypeID == QLatin1String("__group__"))
        return QStringLiteral("Group");
    if (ATypeID == QLatin1String("Master"))
        return QStringLiteral("Master");
    return QStringLiteral("UnKown...");
}

bool TVantFactory::IsOfClassOrKind(const TVantComponent* ACom, const char* AClassName, const QString& ATypeID) const
{
    if (ACom->inherits(AClassName))
        return true;
    return !IsRegistered(ATypeID) && ACom->TypeID() == ATypeID;
}

bool TVantFactory::IsMasterInstance(const TVantComponent* ACom) const
{
    return ACom->inherits("TVantMaster");
}

bool TVantFactory::IsPopupContainer(const TVantComponent* ACom) const
{
    if (ACom->inherits("TVantPopupPanelBase"))
        return true;
    const QString& kind = ACom->TypeID();
    return IsInvisualInteractiveCom(kind) && !IsRegistered(kind);
}

bool TVantFactory::IsCompositeComboBox(const TVantComponent* ACom) const
{
    return IsOfClassOrKind(ACom, "TCompositeComboBox", QStringLiteral("CompositeComboBox"));
}

bool TVantFactory::HasPopupParentGroup(const TVantComponent* ACom) const
{
    const TVantGroupBase* parent = ACom ? ACom->ParentGroup() : nullptr;
    if (!parent)
        return false;
    if (IsCompositeComboBox(parent))
        return true;
    for (const TVantGroupBase* g = parent; g; g = g->ParentGroup()) {
        if (IsPopupContainer(g))
            return true;
    }
    return false;
}

bool TVantFactory::IsInvisualInteractiveCom(const QString& ATypeID) const
{
    for (const QLatin1StringView kind : InvisualInteractiveKinds) {
        if (ATypeID == kind)
            return true;
    }
    return false;
}

QString TVantFactory::GetComDescription(const QString& ATypeID) const
{
    Q_UNUSED(ATypeID);
    return QString();
}

bool TVantFactory::IsAtomCom(const TVantComponent* ACom) const
{
    if (!qobject_cast<const TVantGroupBase*>(ACom))
        return true;
    return dynamic_cast<const ICompositeCom*>(ACom) != nullptr;
}

bool TVantFactory::CanTranstlateToPopup(const TVantComponent* ACom) const
{
    if (!ACom || IsMasterInstance(ACom) || HasPopupParentGroup(ACom))
        return false;
    if (const auto* composite = dynamic_cast<const ICompositeCom*>(ACom))
        return composite->CanBecomePopup();
    return true;
}

bool TVantFactory::CanTranstlateToMaster(const TVantComponent* ACom) const
{
    if (!ACom || IsMasterInstance(ACom) || !qobject_cast<const TVantRootGroup*>(ACom->ParentGroup()))
        return false;
    if (const auto* composite = dynamic_cast<const ICompositeCom*>(ACom))
        return composite->CanBecomeMaster();
    return true;
}

void TVantFactory::RegisterKind(const QString& ATypeID, const char* AClassName, TComCreator ACreator)
{
    const TKindRow* row = FindKindRow(ATypeID);
    if (!row)
        throw TVantException(QStringLiteral("The kind \"%1\" is not in the kind table.").arg(ATypeID));
    if (qstrcmp(row->ClassName, AClassName) != 0)
        throw TVantException(QStringLiteral("The kind \"%1\" is made by %2, not by %3.")
                                 .arg(ATypeID, QLatin1String(row->ClassName), QLatin1String(AClassName)));
    const auto registered = FCreators.insert_or_assign(ATypeID, std::move(ACreator)).first;
    // An id in ASCII is its row's text in UTF-8 too (any other goes the general way).
    if (std::all_of(ATypeID.begin(), ATypeID.end(), [](QChar AUnit) { return AUnit.unicode() < 0x80; }))
        FKindIDs.try_emplace(std::string_view(row->TypeID), &registered->first);
}

QString TVantFactory::KnownKindID(const char* AText) const
{
    const auto found = FKindIDs.find(std::string_view(AText));
    return found == FKindIDs.end() ? QString() : *found->second;
}

TVantFactory* GetVantFactory()
{
    static TVantFactory* factory = [] {
        static TVantFactory instance;
        RegisterVantKinds(instance);
        return &instance;
    }();
    return factory;
}

void InstallProjectServices()
{
    SetComFactory(GetVantFactory());
    TVantPage::SetPageFormatConverter(UpdatePageStream);
}

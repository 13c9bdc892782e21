#include "project/VantFactory.h"

#include "components/VantGroup.h"
#include "foundation/core/SysLogger.h"
#include "foundation/core/VantException.h"

namespace {

const QStringList& InvisualInteractiveKinds()
{
    static const QStringList kinds = {QStringLiteral("PopupPanel"), QStringLiteral("HoverPanel"),
                                      QStringLiteral("AlertWindow"), QStringLiteral("PopupMenu"),
                                      QStringLiteral("SlidingDrawer")};
    return kinds;
}

} // namespace

TVantFactory::TVantFactory()
{
    RegisterClass<TVantGroup>(QStringLiteral("__group__"));
}

TVantComponent* TVantFactory::CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder)
{
    const auto it = FKinds.constFind(ATypeID);
    if (it == FKinds.constEnd()) {
        AppendSysLog(ATypeID + QStringLiteral(" not found"));
        throw TVantException(ATypeID + QStringLiteral(" not found."));
    }
    return (*it)(AParentGroup, ATypeID, AZOrder);
}

QString TVantFactory::GetGroupDisplayName(const QString& ATypeID) const
{
    if (ATypeID == QLatin1String("__group__"))
        return QStringLiteral("Group");
    if (ATypeID == QLatin1String("Master"))
        return QStringLiteral("Master");
    return QStringLiteral("UnKown...");
}

bool TVantFactory::HasPopupParentGroup(const TVantComponent* ACom) const
{
    const TVantGroupBase* parent = ACom ? ACom->ParentGroup() : nullptr;
    if (!parent)
        return false;
    if (parent->TypeID() == QLatin1String("CompositeComboBox"))
        return true;
    // The popup containers are the invisible interactive kinds.
    for (const TVantGroupBase* g = parent; g; g = g->ParentGroup()) {
        if (InvisualInteractiveKinds().contains(g->TypeID()))
            return true;
    }
    return false;
}

bool TVantFactory::IsInvisualInteractiveCom(const QString& ATypeID) const
{
    return InvisualInteractiveKinds().contains(ATypeID);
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

void TVantFactory::RegisterKind(const QString& ATypeID, TComCreator ACreator)
{
    FKinds.insert(ATypeID, std::move(ACreator));
}

void TVantFactory::UnregisterKind(const QString& ATypeID)
{
    FKinds.remove(ATypeID);
}

TVantFactory* GetVantFactory()
{
    static TVantFactory factory;
    return &factory;
}

void InstallProjectServices()
{
    SetComFactory(GetVantFactory());
}

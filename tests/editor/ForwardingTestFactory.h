#pragma once
// A test factory that makes a few kinds of its own and asks the program's factory for
// everything else.
#include <QString>

#include "components/ComponentServices.h"
#include "project/VantFactory.h"

namespace vantplex::test {

class TForwardingTestFactory : public IVantFactory {
public:
    TVantComponent* CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
    {
        if (TVantComponent* own = CreateOwnKind(ATypeID, AParentGroup, AZOrder))
            return own;
        return GetVantFactory()->CreateComponent(ATypeID, AParentGroup, AZOrder);
    }
    bool HasKind(const QString& ATypeID) const override
    {
        return HasOwnKind(ATypeID) || GetVantFactory()->HasKind(ATypeID);
    }
    QString GetGroupDisplayName(const QString& ATypeID) const override
    {
        return GetVantFactory()->GetGroupDisplayName(ATypeID);
    }
    bool HasPopupParentGroup(const TVantComponent* ACom) const override
    {
        return GetVantFactory()->HasPopupParentGroup(ACom);
    }
    bool IsInvisualInteractiveCom(const QString& ATypeID) const override
    {
        return GetVantFactory()->IsInvisualInteractiveCom(ATypeID);
    }

protected:
    // The test's own kinds: nullptr for the program's.
    virtual TVantComponent* CreateOwnKind(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) = 0;
    virtual bool HasOwnKind(const QString& ATypeID) const = 0;
};

} // namespace vantplex::test

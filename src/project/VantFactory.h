#pragma once
// The component factory: turns a kind id (the "controlTypeID" of a "control" element or
// the id of a catalogue entry) into a live component of the right class inside a group.
// Kinds are registered by id; the group kinds of the component model are registered when
// the factory is first used, and each kind library registers its own kinds.

#include <QHash>
#include <QString>
#include <functional>

#include "components/VantComponent.h"
#include "components/ComponentServices.h"

class TVantFactory : public IVantFactory {
public:
    // Constructs a component (first construction phase and the kind's own setup).
    using TComCreator =
        std::function<TVantComponent*(TVantGroupBase* AParentGroup, const QString& ATypeID, int AZOrder)>;

    TVantFactory();

    // The component of the kind (ids compared exactly, letter case included). An unknown
    // id is logged as "<id> not found" and raises "<id> not found.".
    TVantComponent* CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override;
    QString GetGroupDisplayName(const QString& ATypeID) const override;
    bool HasPopupParentGroup(const TVantComponent* ACom) const override;
    bool IsInvisualInteractiveCom(const QString& ATypeID) const override;
    // Always empty.
    QString GetComDescription(const QString& ATypeID) const;
    // True for a component that is not a group, and for a composite group.
    bool IsAtomCom(const TVantComponent* ACom) const;

    // ---- the kind table ----
    // Registers (or replaces) the class of a kind id.
    void RegisterKind(const QString& ATypeID, TComCreator ACreator);
    template <class T>
    void RegisterClass(const QString& ATypeID)
    {
        RegisterKind(ATypeID, [](TVantGroupBase* AParentGroup, const QString& AID, int AZOrder) -> TVantComponent* {
            return NewComponent<T>(AParentGroup, AID, AZOrder);
        });
    }
    void UnregisterKind(const QString& ATypeID);
    bool IsKnownKind(const QString& ATypeID) const { return FKinds.contains(ATypeID); }

private:
    QHash<QString, TComCreator> FKinds;
};

// The process's factory, created with the group kinds on first use.
TVantFactory* GetVantFactory();

// Hands the components the services of the project model (the factory); called once at
// start-up.
void InstallProjectServices();

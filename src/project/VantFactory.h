#pragma once
// The component factory: turns a kind id (the "controlTypeID" of a "control" element or
// the id of a catalogue entry) into a live component of the right class inside a group,
// and answers the kind questions of the page editor, the image export and the main
// window.
//
// The kind table (VantKindTable.inc) is the whole vocabulary: the 113 catalogue kinds and
// the 14 kinds used for groups, masters and the inner parts of containers, each with the
// one class constructed for it. A class takes its row with RegisterClass<T>(id), done for
// every kind in RegisterVantKinds (VantKinds.h); a row whose class has not been
// registered answers like an unknown id.

#include <QString>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "components/ComponentServices.h"
#include "components/VantComponent.h"
#include "foundation/core/StringKey.h"

class TVantFactory : public IVantFactory {
public:
    // Constructs a component (first construction phase and the kind's own setup).
    using TComCreator =
        std::function<TVantComponent*(TVantGroupBase* AParentGroup, const QString& ATypeID, int AZOrder)>;

    // One row of the kind table: the kind id and the name of its class.
    struct TKindRow {
        const char* TypeID;
        const char* ClassName;
    };
    // The kind table in its lookup order.
    static std::span<const TKindRow> KindTable();
    // The row of a kind id (compared exactly, letter case included); nullptr for none.
    static const TKindRow* FindKindRow(const QString& ATypeID);

    // An empty factory: no class registered (GetVantFactory's has every kind).
    TVantFactory() = default;
    ~TVantFactory() override = default;
    // FKindIDs points into FCreators: never copied.
    TVantFactory(const TVantFactory&) = delete;
    TVantFactory& operator=(const TVantFactory&) = delete;

    // The component of the kind, constructed with the parent group, the kind id and the
    // z-order; it belongs to its group. An id outside the table, or whose class has not
    // been registered, is logged as "<id> not found" and raises "<id> not found.".
    TVantComponent* CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override;
    // "Group" for "__group__", "Master" for "Master", "UnKown..." otherwise.
    bool HasKind(const QString& ATypeID) const override { return FCreators.contains(ATypeID); }
    // The id of a registered kind, as its row is registered under it.
    QString KnownKindID(const char* AText) const override;
    QString GetGroupDisplayName(const QString& ATypeID) const override;
    // True when the component's parent group is a composite combo box, or when its parent
    // group or any group above it is a popup container.
    bool HasPopupParentGroup(const TVantComponent* ACom) const override;
    // The containers that stay hidden while editing and open in preview: "PopupPanel",
    // "HoverPanel", "AlertWindow", "PopupMenu" and "SlidingDrawer".
    bool IsInvisualInteractiveCom(const QString& ATypeID) const override;
    // Always empty.
    QString GetComDescription(const QString& ATypeID) const;
    // True for a component that is not a group, and for a composite group.
    bool IsAtomCom(const TVantComponent* ACom) const;
    // Whether the component may be turned into a popup panel: never a master instance nor
    // anything inside a popup container; a composite component answers for itself.
    bool CanTranstlateToPopup(const TVantComponent* ACom) const;
    // Whether the component may be turned into a master: never a master instance nor
    // anything that is not directly on the page's root group; a composite component
    // answers for itself.
    bool CanTranstlateToMaster(const TVantComponent* ACom) const;

    // Gives the row of ATypeID its class. Raises TVantException when the id is not in the
    // table or T is not the row's class (by meta-object name: "Webcam" takes only
    // TVantAvatar).
    template <class T>
    void RegisterClass(const QString& ATypeID)
    {
        RegisterKind(ATypeID, T::staticMetaObject.className(),
                     [](TVantGroupBase* AParentGroup, const QString& AID, int AZOrder) -> TVantComponent* {
                         return NewComponent<T>(AParentGroup, AID, AZOrder);
                     });
    }
    // Whether the class of the kind has been registered.
    bool IsRegistered(const QString& ATypeID) const { return FCreators.contains(ATypeID); }

private:
    void RegisterKind(const QString& ATypeID, const char* AClassName, TComCreator ACreator);
    // A master instance: a TVantMaster.
    bool IsMasterInstance(const TVantComponent* ACom) const;
    // A popup container: a TVantPopupPanelBase, or one of the invisible interactive kinds
    // while its class is not registered.
    bool IsPopupContainer(const TVantComponent* ACom) const;
    // A composite combo box: a TCompositeComboBox, or a "CompositeComboBox" while that
    // class is not registered.
    bool IsCompositeComboBox(const TVantComponent* ACom) const;
    // Whether ACom is of class AClassName, or, while the row of ATypeID has no class yet,
    // of that kind.
    bool IsOfClassOrKind(const TVantComponent* ACom, const char* AClassName, const QString& ATypeID) const;

    std::unordered_map<QString, TComCreator, TShortTextHash> FCreators;
    // The ids of FCreators (whose entries stay where they are) by their UTF-8 text: the kind
    // table's own, which lives as long as the program.
    std::unordered_map<std::string_view, const QString*> FKindIDs;
};

// The process's factory, created on first use with every kind of RegisterVantKinds.
TVantFactory* GetVantFactory();

// Hands the components the services of the project model (the factory) and installs
// the page upgrades for pages and masters read from older files; called once at start-up.
void InstallProjectServices();

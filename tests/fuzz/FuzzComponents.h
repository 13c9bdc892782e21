#pragma once
// What the component targets share: the program's factory and catalogue, a plain
// component for every kind no kind library registers yet, and a page of the editor (a
// root group with a page worker) to load components into.

#include "../components/VantComponentFakes.h"
#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "project/VantFactory.h"
#include "project/VantKinds.h"

#include <memory>

// The program's factory, with a plain component (or a plain group for the containers)
// for every kind of the kind table whose class no kind library registers yet.
class TFuzzKindFactory : public TVantFactory {
public:
    TFuzzKindFactory() { RegisterVantKinds(*this); }
    TVantComponent* CreateComponent(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
    {
        if (IsRegistered(ATypeID) || !FindKindRow(ATypeID))
            return TVantFactory::CreateComponent(ATypeID, AParentGroup, AZOrder);
        static const QStringList groups = {"Master", "PopupPanel", "HoverPanel", "AlertWindow", "SlidingDrawer"};
        if (groups.contains(ATypeID))
            return NewComponent<TVantGroup>(AParentGroup, ATypeID, AZOrder);
        return NewComponent<TVantComponent>(AParentGroup, ATypeID, AZOrder);
    }
};

// The fuzz targets' factory, installed as the components' factory by PrepareComponents.
inline TFuzzKindFactory& FuzzFactory()
{
    static TFuzzKindFactory factory;
    return factory;
}

inline void PrepareComponents()
{
    static const bool ready = [] {
        InstallProjectServices();
        ComModelManager()->Init(McSketch);
        ComModelManager()->Load();
        SetComFactory(&FuzzFactory());
        return true;
    }();
    (void)ready;
}

struct TFuzzPage {
    vantplex::test::TFakePageWorker Worker;
    std::unique_ptr<TVantRootGroup> Root;

    TFuzzPage()
    {
        Worker.Params.VantPlatform = MtDesktop;
        Root = std::make_unique<TVantRootGroup>(nullptr, &Worker);
        Root->SetSize({1024, 768});
        Worker.Root = Root.get();
    }
    // What the page editor writes: one "control" per child of the root group.
    void Write(pugi::xml_node controls) const
    {
        for (TVantComponent* com : Root->Items())
            com->PropertyToXML(controls.append_child("control"));
    }
};

#pragma once
// What the component targets share: the program's factory and catalogue, a plain
// component for every catalogue kind no kind library registers yet, and a page of the
// editor (a root group with a page worker) to load components into.

#include "../components/VantComponentFakes.h"
#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "project/VantFactory.h"

#include <memory>

inline void PrepareComponents()
{
    static const bool ready = [] {
        InstallProjectServices();
        ComModelManager()->Init(McSketch);
        ComModelManager()->Load();
        TVantFactory* factory = GetVantFactory();
        for (const auto& model : ComModelManager()->AllModels)
            if (!factory->IsKnownKind(model->TypeID))
                factory->RegisterClass<TVantComponent>(model->TypeID);
        for (const char* group : {"Master", "PopupPanel", "HoverPanel", "AlertWindow", "SlidingDrawer"})
            if (!factory->IsKnownKind(QString::fromLatin1(group)))
                factory->RegisterClass<TVantGroup>(QString::fromLatin1(group));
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

#pragma once
// A page's root group on a real scene with a fake page worker, for tests of what
// components do by name, with states and with their element.
#include <QGraphicsScene>
#include <gtest/gtest.h>

#include "VantComponentFakes.h"

namespace vantplex::test {

class ComSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Root = new TFakeRootGroup(&Worker);
        Worker.Root = Root;
        Scene.addItem(Root);
    }
    void TearDown() override
    {
        Scene.removeItem(Root);
        delete Root;
    }

    QGraphicsScene Scene;
    TFakePageWorker Worker;
    TFakeRootGroup* Root = nullptr;
};

} // namespace vantplex::test

#pragma once
// A page worker on a 1200 x 800 offscreen scroll area, over a desktop project with pages
// made from XML, and a pointer helper that sends hand-built mouse events (buttons,
// modifiers) to points of the page content.
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <pugixml.hpp>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "foundation/drawing/AppRes.h"
#include "project/VantDocument.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"
#include "support/TestEnv.h"

namespace vantplex::test {

// Presses, moves and releases at points of the page content, through the view.
class TPagePointer {
public:
    explicit TPagePointer(TVantPageWorker* AWorker) : FWorker(AWorker) {}

    void Press(const QPointF& AContentPoint, Qt::MouseButton AButton = Qt::LeftButton,
               Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        FButtons |= AButton;
        Send(QEvent::MouseButtonPress, AContentPoint, AButton, AModifiers);
    }
    void Move(const QPointF& AContentPoint, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        Send(QEvent::MouseMove, AContentPoint, Qt::NoButton, AModifiers);
    }
    void Release(const QPointF& AContentPoint, Qt::MouseButton AButton = Qt::LeftButton,
                 Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        FButtons &= ~AButton;
        Send(QEvent::MouseButtonRelease, AContentPoint, AButton, AModifiers);
    }
    void Click(const QPointF& AContentPoint, Qt::MouseButton AButton = Qt::LeftButton,
               Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
    {
        Press(AContentPoint, AButton, AModifiers);
        Release(AContentPoint, AButton, AModifiers);
    }
    // The view's point of a content point.
    QPoint ViewPoint(const QPointF& AContentPoint) const
    {
        const QPointF scene = FWorker->Content()->LocalToAbsolute(AContentPoint);
        return FWorker->ScrollArea()->mapFromScene(scene);
    }

private:
    void Send(QEvent::Type AType, const QPointF& AContentPoint, Qt::MouseButton AButton,
              Qt::KeyboardModifiers AModifiers)
    {
        QWidget* viewport = FWorker->ScrollArea()->viewport();
        const QPointF local = ViewPoint(AContentPoint);
        QMouseEvent event(AType, local, viewport->mapToGlobal(local), AButton, FButtons, AModifiers);
        QApplication::sendEvent(viewport, &event);
    }

    TVantPageWorker* FWorker;
    Qt::MouseButtons FButtons;
};

class PageWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        ASSERT_TRUE(ReloadCatalogueForLook(McWireframe));
        Document = std::make_unique<TVantDocument>();
        Document->ProjectParam.Params.Create(MtDesktop, QSizeF(1024, 768));
        Document->MakeNewIndex();
        SetCurrentProjectModel(Document.get());
        Area = std::make_unique<TVantPageWorkScrollArea>();
        Area->resize(1200, 800);
        Area->show();
        Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
    }
    void TearDown() override
    {
        delete Worker;
        Area.reset();
        SetCurrentProjectModel(nullptr);
        Document.reset();
        ComModelManager()->Clear();
        GetResourceManager()->Clear();
    }

    // A new page of the project whose document is the page file's text.
    TVantPage* AddPage(const QByteArray& APageXml, const QString& ATitle = QString())
    {
        TVantPage* page = Document->AddPage(ATitle, Document->MainModule());
        if (!APageXml.isEmpty())
            page->GetPageDocument()->Load(APageXml);
        return page;
    }
    TVantPage* AddFixturePage(const QString& AName)
    {
        QFile file(FixturePath(AName));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
        return AddPage(file.readAll());
    }
    // An element as text; an empty element reads the same whether it holds an empty text.
    static std::string ElementText(const pugi::xml_node& ANode)
    {
        std::ostringstream out;
        ANode.print(out, "  ", pugi::format_default | pugi::format_no_empty_element_tags);
        return out.str();
    }

    std::unique_ptr<TVantDocument> Document;
    std::unique_ptr<TVantPageWorkScrollArea> Area;
    TVantPageWorker* Worker = nullptr;
};

} // namespace vantplex::test

#pragma once
// A new project of one platform opened by the project manager (with the tests' fake page
// tree), a page worker on an offscreen scroll area that the tree's page openings load,
// pages made from XML in the device frame of their platform, and an empty snapshot
// cache; or a copy of a fixture project opened from its file, with the cache adapter of
// the open project.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>
#include <memory>

#include "components/ComponentServices.h"
#include "components/VantComModels.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/drawing/AppRes.h"
#include "project/FakeProjectDisplay.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantDocument.h"
#include "project/VantFactory.h"
#include "project/VantPageDocument.h"
#include "project/manager/ProjectManager.h"
#include "render/ExportBitmapUtil.h"
#include "render/VantCache.h"
#include "render/VantCacheAdapter.h"
#include "support/TestEnv.h"

namespace vantplex::test {

// The device frame's colours: a desktop page's window chrome and the outline of a phone or
// tablet.
inline constexpr TAlphaColor FrameChrome = 0xFF505050;
inline constexpr TAlphaColor FrameOutline = 0xFF707070;

// "<vantup ...><controls>...</controls></vantup>" for a page of that platform and size.
inline QByteArray RenderPageXml(TVantPlatform APlatform, QSize ASize, const QByteArray& AControls = QByteArray())
{
    const QString header =
        QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="%1" )"
                       R"(defaultW="%2" defaultH="%3" measureW="%2" measureH="%3" from="FmLocal">)")
            .arg(EnumValueName(APlatform))
            .arg(ASize.width())
            .arg(ASize.height());
    return header.toUtf8() + "<controls>" + AControls + "</controls></vantup>";
}

// One "control" element of a kind at a place.
inline QByteArray ControlXml(const char* AID, const char* AKind, QRectF ABounds, int AZOrder,
                             const QByteArray& AInner = QByteArray())
{
    return QStringLiteral(R"(<control controlID="%1" controlTypeID="%2" isShow="True" caption="C" x="%3" y="%4" )"
                          R"(w="%5" h="%6" zOrder="%7">)")
               .arg(QLatin1String(AID), QLatin1String(AKind))
               .arg(ABounds.x())
               .arg(ABounds.y())
               .arg(ABounds.width())
               .arg(ABounds.height())
               .arg(AZOrder)
               .toUtf8() +
        AInner + "</control>";
}

// A button filled with an opaque blue.
inline QByteArray ButtonXml(const char* AID, QRectF ABounds, int AZOrder)
{
    return ControlXml(AID, "Button", ABounds, AZOrder,
                      R"(<controlProperties><basic color="4282557941"/></controlProperties>)");
}

inline QByteArray GroupXml(const char* AID, QRectF ABounds, int AZOrder, const QByteArray& AChildren)
{
    return ControlXml(AID, "__group__", ABounds, AZOrder,
                      "<controlProperties><groupChildrenDescriptors>" + AChildren +
                          "</groupChildrenDescriptors></controlProperties>");
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallProjectServices();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        ASSERT_TRUE(ReloadCatalogueForLook(McWireframe));
        FreeVantCacheManager();
        QDir(TVantCacheManager::Folder()).removeRecursively();
        QDir().mkpath(TVantCacheManager::Folder());
    }
    void TearDown() override
    {
        FreeVantCacheManager();
        Adapter.reset();
        delete Worker;
        Worker = nullptr;
        Area.reset();
        SetCurrentProjectModel(nullptr);
        Manager.reset();
        ComModelManager()->Clear();
        GetResourceManager()->Clear();
    }

    // A new project of the platform; the worker is 1200 x 800 before a page fixes it.
    void OpenProject(TVantPlatform APlatform)
    {
        TVantProjectParams params;
        params.Create(APlatform, QSizeF(1200, 800));
        Manager = std::make_unique<TProjectManager>();
        ASSERT_TRUE(Manager->CreateNew(nullptr, params));
        MakeWorker(params);
    }

    // A copy of the fixture project (a path below tests/fixtures) in AFolder, named AName
    // (the fixture's own name when empty), opened from its file, its first page shown and
    // the cache given the project's adapter, as the main window does.
    void OpenProjectCopy(const QString& AFixture, const QString& AFolder, const QString& AName = QString())
    {
        const QString path = QDir(AFolder).filePath(AName.isEmpty() ? QFileInfo(AFixture).fileName() : AName);
        ASSERT_TRUE(QFile::copy(FixturePath(AFixture), path));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        Manager = std::make_unique<TProjectManager>();
        ASSERT_TRUE(Manager->OpenProject(nullptr, path, false));
        MakeWorker(Manager->Properities.Params());
        UseCacheAdapter();
        Manager->Display()->OpenPage(Manager->Finder.GetFirstPage());
        ASSERT_EQ(Worker->CurrentPage(), Manager->Finder.GetFirstPage());
    }

    // The snapshot cache asks the open project's adapter for pages.
    void UseCacheAdapter()
    {
        Adapter = std::make_unique<TVantCacheAdapter>(Worker, Manager.get());
        GetVantCacheManager()->CacheAdapter = Adapter.get();
    }

    // A new page of the project with that page file, not shown.
    TVantPage* AddPage(const QByteArray& APageXml, const QString& ATitle = QStringLiteral("页面"))
    {
        TVantPage* page = Manager->AddPage(ATitle, Manager->GetMainModule());
        page->GetPageDocument()->Load(APageXml);
        return page;
    }
    // A new page shown in the worker.
    TVantPage* ShowPage(const QByteArray& APageXml, const QString& ATitle = QStringLiteral("页面"))
    {
        TVantPage* page = AddPage(APageXml, ATitle);
        EXPECT_TRUE(Worker->LoadPage(page, false, true));
        return page;
    }
    TVantComponent* Com(const QString& AID) const { return Worker->RootGroup()->GetComByID(AID, true); }

    // The project's model and a worker of 1200 x 800 on an offscreen scroll area, loading
    // the pages the tree opens.
    void MakeWorker(const TVantProjectParams& AParams)
    {
        SetCurrentProjectModel(Manager->Document.get());
        Area = std::make_unique<TVantPageWorkScrollArea>();
        Area->resize(1200, 800);
        Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), AParams);
        // What the main window does when the page tree opens a page.
        Manager->Event.OnPageChanged = [this](TVantPage* APage, TPageChangeMode) {
            Worker->LoadPage(APage, false, true);
        };
    }

    // Per-user folders of the test's own: the options and the page cache a fresh
    // installation has.
    TOwnUserFolders Folders;
    std::unique_ptr<TProjectManager> Manager;
    std::unique_ptr<TVantPageWorkScrollArea> Area;
    TVantPageWorker* Worker = nullptr;
    std::unique_ptr<TVantCacheAdapter> Adapter;
    TScopedFakeDisplays Displays;
};

} // namespace vantplex::test

// Project fragments: exporting chosen pages with the masters they use, merging a fragment
// into the open project, and fragments built to escape the temporary folder.
#include "project/ProjectManagerTestSupport.h"

#include "project/ProjectXml.h"
#include "project/VantMasterPage.h"

#include <QSet>
#include <sstream>

namespace vantplex::test {
namespace {

    // Most tests here follow one path: MakeSource writes a project to disk, it is opened again,
    // the fake display's Selection says what to export, and the fragment is then read back as a
    // project or merged into a second one. The helpers build and read projects through the
    // manager's own classes, so the tests compare page paths and master ids and seldom look into
    // the archives.
    class ProjectFragmentTest : public TManagerTest {
    protected:
        void TearDown() override
        {
            // The base class cleans up first, then the hook goes. One test installs a hook that
            // throws in the middle of an export; clearing it here and not in the test also covers
            // a test that leaves early through an ASSERT.
            TManagerTest::TearDown();
            SetCheckpointHook(nullptr);
        }

        static TVantProjectParams Params(TVantPlatform APlatform, QSize ASize)
        {
            // One size serves both as the project's size and as its default page size, so a test
            // that passes, say, 768 x 1024 gets a project whose two sizes agree.
            TVantProjectParams params;
            params.Create(APlatform, QSizeF(ASize));
            params.SetDefaultPageSize(ASize);
            return params;
        }

        // A master made from a component, with its id.
        static TVantMasterPage* AddMaster(TProjectManager& AManager, const QString& AID)
        {
            // The id put into masterID is the one the master is later known by: after AddMaster
            // with M1 the tests find it under M1. That lets two separate projects own a master
            // with the same id.
            const QString xml = QStringLiteral("<control controlID=\"COM-M\" controlTypeID=\"Master\" masterID=\"%1\" "
                                               "x=\"0\" y=\"0\" w=\"10\" h=\"10\"><controlProperties/></control>")
                                    .arg(AID);
            return AManager.GetMasterManager()->AddMaster(xml, QImage());
        }

        // An instance of the master on the page.
        static void UseMaster(TVantPage* APage, const QString& AID)
        {
            // The instance is written straight into the page's XML. Its controlID takes four
            // characters of the master id, so M1 gives "COM-E100"; using one master twice on the
            // same page would repeat that id. pugixml copies attribute values, so the temporary
            // byte arrays need to live only to the end of their statement.
            pugi::xml_node controls = APage->GetPageDocument()->GetControlsData();
            pugi::xml_node control = controls.append_child("control");
            control.append_attribute("controlID") = ("COM-" + AID.left(4)).toUtf8().constData();
            control.append_attribute("controlTypeID") = "Master";
            control.append_attribute("masterID") = AID.toUtf8().constData();
            // The page took no part in the change to its XML, so it is marked as modified by hand
            // before the project is saved.
            APage->SetIsModified(true);
        }

        // "A" and "B" use master M1, "C" uses none; master M2 is used by no page.
        QString MakeSource(const QString& AName, TVantPlatform APlatform = MtDesktop, QSize ASize = QSize(1200, 800))
        {
            TProjectManager manager;
            // EXPECT and not ASSERT: googletest's ASSERT macros return without a value, which a
            // function returning QString cannot do.
            EXPECT_TRUE(manager.CreateNew(nullptr, Params(APlatform, ASize)));
            TVantMainModule* main = manager.GetMainModule();
            // A new project comes with an item of its own. It is removed so that the tree holds
            // exactly A, 组/B and C, the lists the export tests compare with.
            main->Remove(main->Items().first(), true);
            TVantPage* a = manager.AddPage("A", main);
            TVantModule* module = manager.AddModule("组", main);
            TVantPage* b = manager.AddPage("B", module);
            manager.AddPage("C", main);
            // The two masters cover both sides of the export rule: M1 is shared by two pages and
            // must be written once, M2 has no instance and must stay out.
            AddMaster(manager, M1);
            AddMaster(manager, M2);
            UseMaster(a, M1);
            UseMaster(b, M1);
            // The manager ends with this function, so callers get only the path and work on what
            // was really saved.
            const QString path = PathOf(AName);
            EXPECT_TRUE(manager.SaveAs(path)) << Messages.join('|').toStdString();
            return path;
        }

        static TFakeProjectDisplay* DisplayOf(TProjectManager& AManager)
        {
            // The cast is unchecked. It holds as long as the manager was given the fake display,
            // which the fixture has to see to.
            return static_cast<TFakeProjectDisplay*>(AManager.Display());
        }

        // Every page title of the document's main module in tree order, and its master ids.
        static QStringList Titles(TVantMainModule* AMain)
        {
            QStringList titles;
            // Paths are collected, not bare titles, so a page that lands in the wrong module shows
            // up as well: B reads "组/B" in its source and "合并 分组1/组/B" after a second merge.
            for (TVantPage* page : AMain->GetAllChildPages(false))
                titles << page->GetTreePath("/");
            return titles;
        }
        static QStringList MasterIDs(TVantMasterModule* AMasters)
        {
            QStringList ids;
            for (TVantMasterPage* master : AMasters->ToMasterArray())
                ids << master->GetID();
            return ids;
        }

        // The ids differ within their first four characters, E100 and E200, which is the part
        // UseMaster builds the controlID from.
        const QString M1 = QStringLiteral("E1000000-0000-4000-8000-0000000000E1");
        const QString M2 = QStringLiteral("E2000000-0000-4000-8000-0000000000E2");
    };

    TEST_F(ProjectFragmentTest, TheMainModuleExportsEveryPageAndOnlyTheMastersPagesUseOnce)
    {
        auto source = Open(MakeSource("source.vx"));
        // Selecting the main module stands for its whole tree; no page has to be named.
        DisplayOf(*source)->Selection = {source->GetMainModule()};
        const QString fragment = PathOf("out/part.mx");
        ASSERT_TRUE(source->Fragment.ExportFragment(fragment)) << Messages.join('|').toStdString();
        EXPECT_TRUE(Messages.contains(QStringLiteral("碎片已成功导出。")));

        // The fragment is a project: it opens as one.
        auto opened = Open(fragment);
        EXPECT_EQ(Titles(opened->GetMainModule()), QStringList({"A", "组/B", "C"}));
        // A and B both use M1, yet the list holds it once. Comparing the full list catches a
        // missing, a doubled and an unwanted master alike.
        EXPECT_EQ(MasterIDs(opened->GetMasterManager()), QStringList({M1}));
        // AnOldFragmentsMastersAreUpgradedWithItsPages replaces this same version text in the
        // index. When the format version moves on, both places have to change.
        EXPECT_EQ(opened->Document->PageParam.Version, QStringLiteral("3.2"));
        // The project id is carried over from the source, unlike the page ids checked next.
        EXPECT_EQ(opened->Document->ProjectParam.ID, source->GetID());
        // The pages are copies with ids of their own.
        for (TVantPage* page : opened->GetMainModule()->GetAllChildPages(false))
            EXPECT_EQ(source->Finder.FindPageByID(page->GetID()), nullptr);
    }

    TEST_F(ProjectFragmentTest, ChosenPagesBringTheirMastersAndNothingElse)
    {
        auto source = Open(MakeSource("source.vx"));
        TVantPage* a = source->Finder.FindPageByTitle("A");
        TVantPage* c = source->Finder.FindPageByTitle("C");
        // C has no master instance, so its fragment must come out with an empty master list
        // although the project owns two.
        DisplayOf(*source)->Selection = {c};
        ASSERT_TRUE(source->Fragment.ExportFragment(PathOf("c.mx")));
        auto onlyC = Open(PathOf("c.mx"));
        EXPECT_EQ(Titles(onlyC->GetMainModule()), QStringList({"C"}));
        EXPECT_TRUE(MasterIDs(onlyC->GetMasterManager()).isEmpty());

        // Two pages of one master write it once; the module brings its page along.
        DisplayOf(*source)->Selection = {a, a->GetParentModule()->Items().at(1)};
        // The main module's items are A at 0, the module 组 at 1 and C at 2, so at(1) picks the
        // module. B is not selected itself and comes in through its module.
        ASSERT_TRUE(source->Fragment.ExportFragment(PathOf("ab.mx")));
        auto ab = Open(PathOf("ab.mx"));
        EXPECT_EQ(Titles(ab->GetMainModule()), QStringList({"A", "组/B"}));
        EXPECT_EQ(MasterIDs(ab->GetMasterManager()), QStringList({M1}));
    }

    TEST_F(ProjectFragmentTest, AnEmptySelectionOrAFailedWriteReportsAndLeavesTheOldFile)
    {
        auto source = Open(MakeSource("source.vx"));
        const QString target = PathOf("old.mx");
        // The target already has content, so each failed export below can be checked for leaving
        // it alone.
        WriteBytes(target, "what was there");
        EXPECT_FALSE(source->Fragment.ExportFragment(target));
        EXPECT_TRUE(Messages.contains(QStringLiteral("请先选择导出数据节点，然后再导出片段。")));

        // The selection is filled first, which leaves the empty path as the one reason to refuse.
        DisplayOf(*source)->Selection = {source->GetMainModule()};
        EXPECT_FALSE(source->Fragment.ExportFragment(QString()));
        EXPECT_TRUE(Messages.contains(QStringLiteral("请指定导出片段文件路径。")));

        // The hook throws at one named checkpoint and lets the others pass. At that point the
        // export has yet to put its result under the target's name, so the old file must still be
        // whole.
        SetCheckpointHook([](const TCheckpoint& APoint) {
            if (APoint.Name == QLatin1String("fragment.before-rename"))
                throw std::runtime_error("the disk is full");
        });
        EXPECT_FALSE(source->Fragment.ExportFragment(target));
        EXPECT_TRUE(Messages.contains(QStringLiteral("导出片段出现异常。")));
        EXPECT_EQ(ReadBytes(target), QByteArray("what was there"));
        // The pattern old.mx* with hidden files included also finds a leftover working file whose
        // name starts with the target's.
        EXPECT_EQ(QDir(Dir.path()).entryList({"old.mx*"}, QDir::Files | QDir::Hidden), QStringList({"old.mx"}));
    }

    TEST_F(ProjectFragmentTest, ImportingAddsAMergeModuleTwiceWithUniqueTitles)
    {
        auto fragmentSource = Open(MakeSource("source.vx"));
        DisplayOf(*fragmentSource)->Selection = {fragmentSource->GetMainModule()};
        ASSERT_TRUE(fragmentSource->Fragment.ExportFragment(PathOf("f.mx")));
        // The source is closed before the merge, so the pages and masters have to come from the
        // fragment file.
        fragmentSource.reset();

        auto target = Open(MakeProject("target.vx"));
        ASSERT_TRUE(target->Fragment.ImportFragment(PathOf("f.mx"))) << Messages.join('|').toStdString();
        ASSERT_TRUE(target->Fragment.ImportFragment(PathOf("f.mx")));
        QStringList modules;
        for (TVantPageItem* item : target->GetMainModule()->Items())
            if (item->IsModule())
                modules << item->GetTitle();
        // Both imports would use the same module title; the second gets a number added, giving "合并
        // 分组" and "合并 分组1".
        EXPECT_TRUE(modules.contains(QStringLiteral("合并 分组")));
        EXPECT_TRUE(modules.contains(QStringLiteral("合并 分组1")));
        EXPECT_TRUE(Titles(target->GetMainModule()).contains(QStringLiteral("合并 分组1/组/B")));
        // The second import meets M1 already in the project and must not add it again, while the
        // pages are merged twice.
        EXPECT_EQ(MasterIDs(target->GetMasterManager()), QStringList({M1}));
        EXPECT_EQ(DisplayOf(*target)->Calls.count("AfterImportFragment"), 2);

        // It saves and reads back with the merged pages.
        ASSERT_TRUE(target->Save()) << Messages.join('|').toStdString();
        // The titles are taken before the project is closed, then compared with those read from
        // disk.
        const QStringList titles = Titles(target->GetMainModule());
        target.reset();
        EXPECT_EQ(Titles(Open(PathOf("target.vx"))->GetMainModule()), titles);
    }

    TEST_F(ProjectFragmentTest, PicturesTravelWithTheMergedPagesAndMasters)
    {
        const QString shop = PathOf("shop.vx");
        ASSERT_TRUE(CopyFixture("project/archive/basic.vx", shop));
        {
            auto source = Open(shop);
            // Export takes along the masters that pages use, so this instance makes sure the
            // master, and with it the master's picture, goes into the fragment.
            UseMaster(source->Finder.FindPageByTitle("首页"), "B1000000-0000-4000-8000-0000000000B1");
            DisplayOf(*source)->Selection = {source->GetMainModule()};
            ASSERT_TRUE(source->Fragment.ExportFragment(PathOf("shop.mx"))) << Messages.join('|').toStdString();
        }
        {
            // The target starts as a new project without a file, so the pictures it saves below
            // have to come out of the fragment.
            TProjectManager target;
            ASSERT_TRUE(target.CreateNew(nullptr, DesktopParams()));
            ASSERT_TRUE(target.Fragment.ImportFragment(PathOf("shop.mx"))) << Messages.join('|').toStdString();
            ASSERT_TRUE(target.SaveAs(PathOf("merged.vx"))) << Messages.join('|').toStdString();
        }
        const QByteArray merged = ReadBytes(PathOf("merged.vx"));
        const QString folder = TVantProjectIndex::GetImagePath() + "/";
        // The entries are compared byte for byte under their old keys: a merge must neither rename
        // nor re-encode a picture.
        for (const char* key : {"7B8A70C6721EA1568C92B444599441EE.png", "3E1B0DF80D838F39EBE8FE9838006016.gif"})
            EXPECT_EQ(ReadEntry(merged, folder + key), ReadEntry(ReadBytes(shop), folder + key)) << key;
        // The master "首页" uses came along with its picture.
        EXPECT_EQ(ReadEntry(merged, folder + "EB672C6236B8E88CF1756FAFDD283942.png"),
                  ReadEntry(ReadBytes(shop), folder + "EB672C6236B8E88CF1756FAFDD283942.png"));
        auto reopened = Open(PathOf("merged.vx"));
        TVantPage* home = nullptr;
        reopened->Finder.TraverseAllPages([&](TVantPage* APage) {
            if (APage->GetTreePath("/") == QStringLiteral("合并 分组/首页"))
                home = APage;
        });
        ASSERT_NE(home, nullptr);
        // The master's picture is not among the page's own keys, even though the page now holds an
        // instance of that master.
        EXPECT_EQ(home->ImageKeys(), QStringList({"7B8A70C6721EA1568C92B444599441EE.png"}));
    }

    TEST_F(ProjectFragmentTest, APanelThatFailsToShowTheModuleLeavesNoModuleBehind)
    {
        auto source = Open(MakeSource("source.vx"));
        DisplayOf(*source)->Selection = {source->GetMainModule()};
        ASSERT_TRUE(source->Fragment.ExportFragment(PathOf("f.mx")));
        source.reset();

        // The panel fails after taking the module away itself (as the project tree does), or
        // leaves it where it is.
        for (const bool panelRemoves : {true, false}) {
            SCOPED_TRACE(panelRemoves);
            auto target = Open(MakeProject(panelRemoves ? "t1.vx" : "t2.vx"));
            const QStringList before = Titles(target->GetMainModule());
            // With panelRemoves the module is already out of the tree when the exception reaches
            // the import, which must then not remove it again; without it, the import has to do
            // the removal. The null test is needed because the display can also be called without
            // a module, as after a refused import.
            DisplayOf(*target)->AfterImportHook = [panelRemoves](TVantModule* AModule) {
                if (panelRemoves && AModule && AModule->GetParentModule())
                    AModule->GetParentModule()->Remove(AModule, true);
                throw TVantException(QStringLiteral("导入片段出现异常。"));
            };
            EXPECT_FALSE(target->Fragment.ImportFragment(PathOf("f.mx")));
            EXPECT_EQ(Messages.last(), QStringLiteral("导入片段出现异常。"));
            EXPECT_EQ(Titles(target->GetMainModule()), before);
            // Saving shows that the failed import left the project in a state that can still be
            // written.
            ASSERT_TRUE(target->Save()) << Messages.join('|').toStdString();
        }
    }

    TEST_F(ProjectFragmentTest, PlatformsMergeOnlyBetweenPhoneAndTablet)
    {
        auto tablet = Open(MakeSource("tablet.vx", MtPad, QSize(768, 1024)));
        DisplayOf(*tablet)->Selection = {tablet->GetMainModule()};
        ASSERT_TRUE(tablet->Fragment.ExportFragment(PathOf("tablet.mx")));
        auto desktop = Open(MakeSource("desktop.vx"));
        DisplayOf(*desktop)->Selection = {desktop->GetMainModule()};
        ASSERT_TRUE(desktop->Fragment.ExportFragment(PathOf("desktop.mx")));

        TProjectManager phone;
        ASSERT_TRUE(phone.CreateNew(nullptr, Params(MtMobile, QSize(360, 640))));
        // The tablet's 768 x 1024 differs from the phone's 360 x 640, so the merge stops to ask
        // about the size and needs a yes to go on.
        YesNoAnswer = mrYes;
        EXPECT_TRUE(phone.Fragment.ImportFragment(PathOf("tablet.mx")));
        EXPECT_TRUE(Boxes.contains(QStringLiteral("YesNo:页面大小不同，确定要合并吗？")));

        TProjectManager web;
        // The size equals that of the desktop fragment, 1200 x 800, so the platform is what makes
        // the import fail and no size question comes into it.
        ASSERT_TRUE(web.CreateNew(nullptr, Params(MtWeb, QSize(1200, 800))));
        const int pages = web.GetMainModule()->GetAllChildPageCount();
        EXPECT_FALSE(web.Fragment.ImportFragment(PathOf("desktop.mx")));
        EXPECT_TRUE(Messages.contains(QStringLiteral("不能将'桌面'项目合并到'网页'项目中。")));
        EXPECT_EQ(web.GetMainModule()->GetAllChildPageCount(), pages);
        // The display's cover goes also when nothing was merged.
        EXPECT_EQ(DisplayOf(web)->Calls.last(), QStringLiteral("AfterImportFragment(none)"));
    }

    TEST_F(ProjectFragmentTest, AnotherPageSizeAsksAndNoChangesNothing)
    {
        auto source = Open(MakeSource("phone.vx", MtMobile, QSize(320, 500)));
        DisplayOf(*source)->Selection = {source->GetMainModule()};
        ASSERT_TRUE(source->Fragment.ExportFragment(PathOf("p.mx")));

        TProjectManager phone;
        ASSERT_TRUE(phone.CreateNew(nullptr, Params(MtMobile, QSize(360, 640))));
        const QStringList before = Titles(phone.GetMainModule());
        // After a no, neither pages nor masters may have been added, so the question has to be
        // settled before anything goes into the project.
        YesNoAnswer = mrNo;
        EXPECT_FALSE(phone.Fragment.ImportFragment(PathOf("p.mx")));
        EXPECT_EQ(Titles(phone.GetMainModule()), before);
        EXPECT_TRUE(MasterIDs(phone.GetMasterManager()).isEmpty());

        // The same manager is used again, which also shows that the refused import does not stand
        // in the way of a later one.
        YesNoAnswer = mrYes;
        ASSERT_TRUE(phone.Fragment.ImportFragment(PathOf("p.mx")));
        // A portrait 320 x 500 page becomes the project's 360 x 640.
        TVantPage* a = phone.Finder.FindPageByTitle("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetPageDocument()->GetPageSize(), QSize(360, 640));
        EXPECT_EQ(a->GetPageDocument()->GetDefaultPageSize(), QSize(360, 640));
    }

    TEST_F(ProjectFragmentTest, AMasterTheProjectHasStaysItsOwn)
    {
        auto source = Open(MakeSource("source.vx"));
        DisplayOf(*source)->Selection = {source->GetMainModule()};
        ASSERT_TRUE(source->Fragment.ExportFragment(PathOf("f.mx")));

        TProjectManager target;
        ASSERT_TRUE(target.CreateNew(nullptr, DesktopParams()));
        // The project's own master has the id of the one in the fragment. The new title tells the
        // two apart, and the pointer comparison below shows that the object itself was kept, not
        // replaced by an equal one.
        TVantMasterPage* own = AddMaster(target, M1);
        own->SetTitle("自己的");
        ASSERT_TRUE(target.Fragment.ImportFragment(PathOf("f.mx")));
        ASSERT_EQ(MasterIDs(target.GetMasterManager()), QStringList({M1}));
        EXPECT_EQ(target.GetMasterManager()->GetMasterByID(M1), own);
        EXPECT_EQ(own->GetTitle(), QStringLiteral("自己的"));
    }

    TEST_F(ProjectFragmentTest, AnOldFragmentsMastersAreUpgradedWithItsPages)
    {
        auto source = Open(MakeSource("source.vx"));
        DisplayOf(*source)->Selection = {source->GetMainModule()};
        ASSERT_TRUE(source->Fragment.ExportFragment(PathOf("f.mx")));
        // This converter only leaves a mark on the root elements of pages and masters, so the test
        // can see which streams went through it. The space after each tag name keeps longer names,
        // such as "<masters", from matching.
        TVantPage::SetPageFormatConverter([](const QByteArray& AStream) {
            QByteArray upgraded = AStream;
            upgraded.replace("<vantup ", "<vantup upgraded=\"yes\" ");
            upgraded.replace("<master ", "<master upgraded=\"yes\" ");
            return upgraded;
        });
        // Fragments below the format 3.1 are upgraded, masters and pages alike; from 3.1 on
        // neither is, like a project of that format.
        const struct {
            const char* Version;
            const char* Upgraded;
        } cases[] = {{"3.0", "yes"}, {"3.1", ""}};
        for (const auto& row : cases) {
            SCOPED_TRACE(row.Version);
            // Each round starts from the untouched f.mx and overwrites old.mx, so the version set
            // for one row does not carry over to the next.
            QByteArray bytes = ReadBytes(PathOf("f.mx"));
            QByteArray index = ReadEntry(bytes, "Main.vxk");
            index.replace("<pageParam version=\"3.2\"", QByteArray("<pageParam version=\"") + row.Version + "\"");
            // Checks that the replacement found its text. Otherwise the fragment would still be
            // 3.2, and the 3.1 row, which expects no upgrade, would pass without testing anything.
            ASSERT_TRUE(index.contains(QByteArray("<pageParam version=\"") + row.Version + "\""));
            WriteBytes(PathOf("old.mx"), PatchArchive(bytes, {{"Main.vxk", index}}, {}));

            TProjectManager target;
            ASSERT_TRUE(target.CreateNew(nullptr, DesktopParams()));
            ASSERT_TRUE(target.Fragment.ImportFragment(PathOf("old.mx"))) << Messages.join('|').toStdString();
            TVantMasterPage* master = target.GetMasterManager()->GetMasterByID(M1);
            ASSERT_NE(master, nullptr);
            // pugixml returns an empty text for an attribute that does not exist, so a master
            // without the mark can be compared in the same way as one with it.
            EXPECT_STREQ(master->MasterDocument()->XmlDocument()->document_element().attribute("upgraded").value(),
                         row.Upgraded);
            TVantPage* a = target.Finder.FindPageByTitle("A");
            ASSERT_NE(a, nullptr);
            EXPECT_STREQ(a->GetPageDocument()->GetRootNode().attribute("upgraded").value(), row.Upgraded);
        }
    }

    TEST_F(ProjectFragmentTest, EntriesThatLeadOutOfTheTempFolderAreNeverWritten)
    {
        auto source = Open(MakeSource("source.vx"));
        DisplayOf(*source)->Selection = {source->GetMainModule()};
        ASSERT_TRUE(source->Fragment.ExportFragment(PathOf("f.mx")));
        const QString image = TVantProjectIndex::GetImagePath();
        // An old index (its images are copied out entry by entry), an image key and an entry
        // that climb out, and a page whose id is a path.
        pugi::xml_document document;
        // The pointer and the size come from two separate reads of the entry; both temporaries
        // last until the statement ends, and load_buffer makes its own copy of the data.
        ASSERT_TRUE(document.load_buffer(ReadEntry(ReadBytes(PathOf("f.mx")), "Main.vxk").constData(),
                                         size_t(ReadEntry(ReadBytes(PathOf("f.mx")), "Main.vxk").size())));
        pugi::xml_node project = document.child("project");
        project.child("params").child("projectParam").attribute("version") = "1.5";
        project.child("images").append_child("image").append_attribute("key") = "../../escaped1.png";
        // The id matches the added entry: "RUV/" + "../../escaped3" + ".vbx" is the name under
        // which its page file is packed below.
        pugi::xml_node bad = project.child("modules").append_child("page");
        bad.append_attribute("name") = "bad";
        bad.append_attribute("ID") = "../../escaped3";
        std::ostringstream text;
        document.save(text);
        const QByteArray index = QByteArray::fromStdString(text.str());
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
        const QByteArray hostile = PatchArchive(ReadBytes(PathOf("f.mx")),
                                                {{"Main.vxk", index},
                                                 {image + "/../../escaped1.png", png},
                                                 {image + "/../escaped2.png", png},
                                                 {"RUV/../../escaped3.vbx", "<vantup/>"}},
                                                {});
        WriteBytes(PathOf("hostile.mx"), hostile);
        // Makes sure the name went into the archive as written. Had the packing tidied it up, the
        // checks below would pass without any climbing path having been tried.
        ASSERT_TRUE(RawEntries(hostile).contains(image + "/../../escaped1.png"));

        TProjectManager target;
        ASSERT_TRUE(target.CreateNew(nullptr, DesktopParams()));
        // The result is left open on purpose of the checks: the import may refuse or merge a part,
        // and what counts is where files end up.
        target.Fragment.ImportFragment(PathOf("hostile.mx"));
        // Two levels above the temp folder are searched as well. Unpacked directly in it,
        // "RUV/../../escaped3.vbx" enters RUV, leaves it again and ends one level up; a start one
        // folder deeper or higher is covered by the other two places.
        const QDir temp(GetTempPath());
        QDir up = temp;
        up.cdUp();
        QDir upUp = up;
        upUp.cdUp();
        for (const char* name : {"escaped1.png", "escaped2.png", "escaped3.vbx", "escaped3"}) {
            // QFileInfo::exists is also true for a folder, so a directory named after the page id
            // would be found too, hence the name without an extension.
            EXPECT_FALSE(QFileInfo::exists(up.filePath(name))) << name;
            EXPECT_FALSE(QFileInfo::exists(upUp.filePath(name))) << name;
            EXPECT_FALSE(QFileInfo::exists(temp.filePath(name))) << name;
        }
        // What could be merged is the fragment's own pages, with ids of their own.
        for (TVantPage* page : target.GetMainModule()->GetAllChildPages(false))
            EXPECT_TRUE(ProjectXml::IsValidItemID(page->GetID())) << page->GetID().toStdString();
    }

} // namespace
} // namespace vantplex::test

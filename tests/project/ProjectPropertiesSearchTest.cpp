// Page properties applied to the open page or to all pages, and the quick-search lists of
// the project's pages and masters.
#include "project/ProjectManagerTestSupport.h"

#include "controls/combo/QuickSearchEngine.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "project/VantMasterPage.h"

namespace vantplex::test {
namespace {

    // Changes page properties through SetPagePropertites and reads the outcome from the pages, the
    // project's defaults and the backup folder; then fills the quick-search lists and queries
    // them. MakeOpen saves a project and opens it again, so a test starts with nothing modified.
    // Defaults gives a set of values that changes nothing until a test alters one field, and a
    // TApplyRec flag decides whether that field goes beyond the open page. The search test works
    // on a project in memory and calls RefreshSearchList before it queries a list, again after the
    // language has changed.
    class ProjectPropertiesTest : public TManagerTest {
    protected:
        // Three pages, the first open; white background, font 12 "Arial".
        std::unique_ptr<TProjectManager> MakeOpen(TVantPlatform APlatform, QSize ASize)
        {
            TVantProjectParams params;
            params.Create(APlatform, QSizeF(ASize));
            params.SetDefaultPageSize(ASize);
            params.BackgroundColor = 0xFFFFFFFF;
            params.DefaultFontSize = 12;
            params.DefaultFontFamily = QStringLiteral("Arial");
            {
                // In a block of its own, so that this manager is destroyed and lets go of p.vx
                // before Open needs it.
                TProjectManager manager;
                EXPECT_TRUE(manager.CreateNew(nullptr, params));
                manager.AddPage("二", manager.GetMainModule());
                manager.AddPage("三", manager.GetMainModule());
                EXPECT_TRUE(manager.SaveAs(PathOf("p.vx")));
            }
            auto opened = Open(PathOf("p.vx"));
            // The backup list is read on a worker thread. Waiting here keeps that loading from
            // overlapping the backups which the tests trigger and count.
            WaitLoaded(opened->BackupManager.get());
            return opened;
        }

        // Read from the manager and not repeated as constants, so the values equal the project's
        // defaults whatever MakeOpen was given. SetPagePropertites compares against those.
        static TPageProperties Defaults(TProjectManager& AManager)
        {
            const TVantProjectParams params = AManager.Properities.Params();
            TPageProperties values;
            values.BackgroundColor = params.BackgroundColor;
            values.PageSize = params.DefaultPageSize();
            values.Font.setPixelSize(params.DefaultFontSize);
            values.Font.setFamily(params.DefaultFontFamily);
            return values;
        }

        // One colour for each page in tree order. The page that is open comes first, so a list of
        // one new colour and two old ones means that only that page changed.
        static QList<TAlphaColor> Backgrounds(TProjectManager& AManager)
        {
            QList<TAlphaColor> colors;
            for (TVantPage* page : AManager.GetMainModule()->GetAllChildPages(false))
                colors << page->GetPageDocument()->GetBackgroundColor();
            return colors;
        }
    };

    TEST_F(ProjectPropertiesTest, ValuesEqualToTheDefaultsDoNothing)
    {
        auto manager = MakeOpen(MtDesktop, QSize(1200, 800));
        const TPageProperties values = Defaults(*manager);
        // Even with all four flags on, values equal to the defaults are no change: the call
        // returns false, makes no backup and leaves the project unmodified. A null pointer ends
        // the same way.
        TApplyRec all{true, true, true, true};
        EXPECT_FALSE(manager->Properities.SetPagePropertites(&values, true, all, false));
        EXPECT_FALSE(manager->Properities.SetPagePropertites(nullptr, true, all, false));
        EXPECT_TRUE(BackupFiles().isEmpty());
        EXPECT_FALSE(manager->CanSave());
    }

    TEST_F(ProjectPropertiesTest, ABackgroundForAllPagesReachesThemOnlyWithItsFlag)
    {
        auto manager = MakeOpen(MtDesktop, QSize(1200, 800));
        TPageProperties values = Defaults(*manager);
        values.BackgroundColor = 0xFF112233;
        // The flag off: only the open page takes it, after one adjustment backup.
        ASSERT_TRUE(manager->Properities.SetPagePropertites(&values, true, TApplyRec{}, false));
        EXPECT_EQ(Backgrounds(*manager), (QList<TAlphaColor>{0xFF112233, 0xFFFFFFFF, 0xFFFFFFFF}));
        // Without the flag the project's default stays white, so a page added later would not take
        // the new colour from it.
        EXPECT_EQ(manager->Properities.Params().BackgroundColor, 0xFFFFFFFFu);
        ASSERT_EQ(BackupFiles().size(), 1);
        EXPECT_TRUE(BackupProperty(GetBackupPath() + "/" + BackupFiles().first()).contains("bmAdjustment"));

        // The flag on: every page and the project's default.
        TApplyRec background;
        background.ApplyBackground = true;
        values.BackgroundColor = 0xFF445566;
        ASSERT_TRUE(manager->Properities.SetPagePropertites(&values, true, background, false));
        EXPECT_EQ(Backgrounds(*manager), (QList<TAlphaColor>{0xFF445566, 0xFF445566, 0xFF445566}));
        EXPECT_EQ(manager->Properities.Params().BackgroundColor, 0xFF445566u);
        EXPECT_TRUE(manager->CanSave());
        // Each call that changes something makes one backup of its own, so the second call brings
        // the count to two.
        EXPECT_EQ(BackupFiles().size(), 2);
    }

    TEST_F(ProjectPropertiesTest, AWebProjectsSizeReachesEveryPagesDefaultSize)
    {
        auto manager = MakeOpen(MtWeb, QSize(1200, 800));
        TPageProperties values = Defaults(*manager);
        values.PageSize = QSize(1400, 900);
        TApplyRec size;
        // Only the size flag is set. In a web project it has to reach three places: the current
        // size of each page, the default size each page keeps, and the project's default.
        size.ApplyPageSize = true;
        ASSERT_TRUE(manager->Properities.SetPagePropertites(&values, true, size, false));
        for (TVantPage* page : manager->GetMainModule()->GetAllChildPages(false)) {
            EXPECT_EQ(page->GetPageDocument()->GetPageSize(), QSize(1400, 900));
            EXPECT_EQ(page->GetPageDocument()->GetDefaultPageSize(), QSize(1400, 900));
        }
        EXPECT_EQ(manager->Properities.Params().DefaultPageSize(), QSize(1400, 900));
    }

    class ProjectSearchTest : public TManagerTest {};

    TEST_F(ProjectSearchTest, PagesByPathAndInitialsMastersByTitle)
    {
        // Set before the lists are built, because whether initials work as search keys depends on
        // the language.
        GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
        TProjectManager manager;
        ASSERT_TRUE(manager.CreateNew(nullptr, DesktopParams()));
        TVantModule* a = manager.AddModule("A", manager.GetMainModule());
        TVantModule* b = manager.AddModule("B", a);
        TVantPage* p = manager.AddPage("P", b);
        manager.GetMasterManager()->AddMaster(
            "<control controlTypeID=\"Master\" masterID=\"E1000000-0000-4000-8000-0000000000E1\"/>", QImage());
        // The new master is the only one, so first() is the one just added. Its title is what the
        // search below has to find.
        manager.GetMasterManager()->ToMasterArray().first()->SetTitle("导航栏");

        manager.SearchAdapter.RefreshSearchList();
        // The two entries are 首页 and P. The modules A and B get none of their own and appear only
        // in the path A/B/P, which leaves out the project itself.
        ASSERT_EQ(manager.SearchAdapter.GetQuickSearchCount(), 2);
        EXPECT_EQ(manager.SearchAdapter.GetQuickSearchItem(1)->DisplayName, QStringLiteral("A/B/P"));
        EXPECT_EQ(manager.SearchAdapter.GetQuickSearchItem(1)->Key, p->GetID());
        // An index equal to the count gives null.
        EXPECT_EQ(manager.SearchAdapter.GetQuickSearchItem(2), nullptr);

        TQuickSearchEngine engine;
        // S and Y are the pinyin initials of 首页, shou ye. In the same way DHL below finds 导航栏, dao
        // hang lan.
        engine.Search(&manager.SearchAdapter, "SY", smRegular);
        ASSERT_FALSE(engine.Results().empty());
        EXPECT_EQ(engine.Results().front().DisplayName, QStringLiteral("首页"));

        manager.MasterSearchAdapter.RefreshSearchList();
        ASSERT_EQ(manager.MasterSearchAdapter.GetQuickSearchCount(), 1);
        engine.Search(&manager.MasterSearchAdapter, "DHL", smRegular);
        ASSERT_EQ(engine.Results().size(), 1u);
        EXPECT_EQ(engine.Results().front().Key, QStringLiteral("E1000000-0000-4000-8000-0000000000E1"));
        // The beginning of the title is enough for a match, and it finds the same single master as
        // the initials did.
        engine.Search(&manager.MasterSearchAdapter, "导航", smRegular);
        EXPECT_EQ(engine.Results().size(), 1u);

        // In English the initials are not keys.
        GetLanguageManager()->SetCurrentLanaguage(EN_US);
        // Refreshed after the change of language, so that the query runs on a list built for
        // English.
        manager.SearchAdapter.RefreshSearchList();
        engine.Search(&manager.SearchAdapter, "SY", smRegular);
        EXPECT_TRUE(engine.Results().empty());
        // The language manager is shared by the whole process, so the setting would otherwise
        // carry over into later tests.
        GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
    }

} // namespace
} // namespace vantplex::test

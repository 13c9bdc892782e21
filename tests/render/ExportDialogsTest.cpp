// The image and HTML export dialogs driven headless over a fresh settings file: what they
// show for the stored choices and the project, the rules between their boxes, the
// overwrite question, and what OK writes back.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "controls/dialogs/Alert.h"
#include "foundation/settings/AppOption.h"
#include "render/RenderFixture.h"
#include "render/dialogs/ExportAppDlg.h"
#include "render/dialogs/ExportHtmlDlg.h"
#include "render/dialogs/ExportSettingDlg.h"
#include "render/export/Export2HtmlTool.h"
#include "support/EventWait.h"
#include "support/ModalDriver.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Fixture that replaces what would stop a headless run: the documents folder, the folder and
    // picture pickers and the alerts all answer from members here. A test sets PickedFolder,
    // PickedPicture or AlertAnswer before the step that opens the picker or the alert, then reads
    // PickerTitles and Alerts to see what was asked. The settings file is removed before and after
    // each test, so stored choices do not pass from one test to the next.
    class ExportDialogsTest : public RenderTest {
    protected:
        void SetUp() override
        {
            // The base fixture comes up first and goes down last. A failed ASSERT in here makes
            // gtest skip the test body but still run TearDown(), so TearDown() has to cope with
            // hooks that were not set yet.
            RenderTest::SetUp();
            ASSERT_TRUE(Temp.isValid());
            FreshOptions();
            Documents = Temp.filePath(QStringLiteral("Documents"));
            ASSERT_TRUE(QDir().mkpath(Documents));
            ExportDocumentsFolderHook() = [this] { return Documents; };
            // The start folder is ignored and only the title is recorded. PickedFolder is read
            // when the picker is asked, not when the hook is set, so a test can change the answer
            // between two clicks.
            ExportFolderPickerHook() = [this](QWidget*, const QString& ATitle, const QString&) {
                PickerTitles << ATitle;
                return PickedFolder;
            };
            ExportPicturePickerHook() = [this](QWidget*, const QString&) { return PickedPicture; };
            // Each alert is recorded and answered at once with the AlertAnswer of that moment, so
            // a question never waits for a user.
            Responder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest& ARequest) {
                Alerts << ARequest.Text;
                return TAlertAnswer{AlertAnswer, {}, {}};
            });
        }
        void TearDown() override
        {
            // The responder and the hooks capture this fixture, so they have to go before it is
            // destroyed; a later call would otherwise reach a dead object.
            Responder.reset();
            ExportDocumentsFolderHook() = nullptr;
            ExportFolderPickerHook() = nullptr;
            ExportPicturePickerHook() = nullptr;
            FreshOptions();
            RenderTest::TearDown();
        }

        // A settings file of nothing but defaults.
        static void FreshOptions()
        {
            // The name is asked of the settings object, so it is taken before that object is
            // freed. The file is removed last, so the next GetAppOption() starts without one.
            const QString file = GetAppOption().GetOptionFileName();
            FreeAppOption();
            QFile::remove(file);
        }
        // The settings as read back from the file.
        static TAppOption& Reread()
        {
            // Freeing first makes GetAppOption() load from disk, so a check on the result proves
            // that a value reached the file and not just memory. References taken from
            // GetAppOption() or its P() before this call must not be used after it.
            FreeAppOption();
            return GetAppOption();
        }

        // A desktop project (no file) with its page open.
        void OpenDesktop()
        {
            // The project has to be open before a page can be shown in it. The page is 800 by 600
            // with one button, which gives the dialogs something to preview and count.
            OpenProject(MtDesktop);
            ShowPage(RenderPageXml(MtDesktop, QSize(800, 600), ButtonXml("b1", QRectF(10, 10, 100, 40), 0)));
        }

        // The folder and all that the test wrote into it are deleted with the fixture.
        QTemporaryDir Temp;
        QString Documents;
        // Left empty, it plays a picker that the user cancelled.
        QString PickedFolder;
        QString PickedPicture;
        // One entry per opening of the folder picker, so its length also tells how often the
        // picker was asked.
        QStringList PickerTitles;
        QStringList Alerts;
        // The overwrite tests switch this between mrNo and mrYes; the others keep mrOk.
        int AlertAnswer = mrOk;
        std::unique_ptr<TScopedAlertResponder> Responder;
    };

    // -----------------------------------------------------------------------------------
    // the image export dialog

    TEST_F(ExportDialogsTest, ImageDialogEmptiesADeletedStoredFolderAndKeepsOkDisabled)
    {
        OpenDesktop();
        // This path is never created, which makes it look like a folder deleted since it was
        // stored.
        const QString gone = Temp.filePath(QStringLiteral("gone"));
        const QString kept = Temp.filePath(QStringLiteral("kept"));
        ASSERT_TRUE(QDir().mkpath(kept));
        struct TCase {
            QString Stored;
            QString Shown;
        };
        // A missing folder gives an empty field, an existing one is shown as it is, and nothing
        // stored gives Documents. A stored file path gives its folder: kept/shot.png shows kept,
        // though no such picture exists.
        for (const TCase& c : {TCase{gone, QString()}, TCase{kept, kept}, TCase{QString(), Documents},
                               TCase{kept + QStringLiteral("/shot.png"), kept}}) {
            SCOPED_TRACE(c.Stored.toStdString());
            // The choice is stored before the dialog is built, and every case gets a new dialog,
            // so what it shows comes from the settings alone.
            GetAppOption().P().SetExportPictureFilePath(c.Stored);
            TExportSettingDlg dialog;
            dialog.SetPageWorker(Worker);
            dialog.SetProjectManager(Manager.get());
            EXPECT_EQ(dialog.FolderEdit()->text(), c.Shown);
            EXPECT_EQ(dialog.ButtonOK()->isEnabled(), !c.Shown.isEmpty());
            EXPECT_TRUE(dialog.FolderEdit()->isReadOnly());
            // Enter while OK is disabled does nothing.
            dialog.done(mrOk);
            // 0 is the result a QDialog starts with, so reading 0 after done(mrOk) means the call
            // was turned away and the dialog stays open.
            EXPECT_EQ(dialog.result(), c.Shown.isEmpty() ? 0 : int(mrOk));
        }
        // The way out of the empty field: picking an existing folder fills it and enables OK.
        PickedFolder = kept;
        GetAppOption().P().SetExportPictureFilePath(gone);
        TExportSettingDlg dialog;
        dialog.SetPageWorker(Worker);
        dialog.FolderButton()->click();
        EXPECT_EQ(PickerTitles, QStringList{QStringLiteral("保存")});
        EXPECT_EQ(dialog.FolderEdit()->text(), kept);
        EXPECT_TRUE(dialog.ButtonOK()->isEnabled());
    }

    TEST_F(ExportDialogsTest, ImageDialogJpgTakesTheTransparencyAndShowsTheQuality)
    {
        OpenDesktop();
        struct TCase {
            bool Store;
            int Quality;
            int Shown;
        };
        // With nothing stored the quality is 80. A stored value is kept between 50 and 100: 70
        // stays 70, 7 is raised to 50 and 300 is lowered to 100.
        for (const TCase& c : {TCase{false, 0, 80}, TCase{true, 70, 70}, TCase{true, 7, 50}, TCase{true, 300, 100}}) {
            SCOPED_TRACE(c.Quality);
            // Without this the quality stored by one case would still be there in the next.
            FreshOptions();
            GetAppOption().P().SetIsExportPictureTransparent(true);
            // The device frame has to be off, because it disables the transparency box as well and
            // would hide the effect of JPG.
            GetAppOption().P().SetIsExportPictureDisplayEquipment(false);
            if (c.Store)
                GetAppOption().P().SetExportPictureQuality(c.Quality);
            TExportSettingDlg dialog;
            dialog.SetPageWorker(Worker);
            EXPECT_TRUE(dialog.TransparentBox()->isChecked());
            EXPECT_TRUE(dialog.TransparentBox()->isEnabled());
            EXPECT_TRUE(dialog.QualityBox()->isHidden());
            // The toggle is handled during setChecked(), so the boxes can be checked on the next
            // lines without running events.
            dialog.JpgButton()->setChecked(true);
            EXPECT_FALSE(dialog.TransparentBox()->isChecked());
            EXPECT_FALSE(dialog.TransparentBox()->isEnabled());
            EXPECT_FALSE(dialog.QualityBox()->isHidden());
            EXPECT_EQ(dialog.QualityBox()->value(), c.Shown);
            const TExportPictureSetting jpg = dialog.Setting();
            EXPECT_EQ(jpg.FileExtension, QStringLiteral(".jpg"));
            // The box and the setting must agree, so a stored 7 is exported as 50 and not as the
            // raw number.
            EXPECT_EQ(jpg.Quality, c.Shown);
            EXPECT_FALSE(jpg.Transprant);
            // Back to PNG: the stored transparency comes back.
            dialog.PngButton()->setChecked(true);
            EXPECT_TRUE(dialog.TransparentBox()->isEnabled());
            EXPECT_TRUE(dialog.TransparentBox()->isChecked());
            // PNG reports no quality of its own: -1 is the value Qt's image writers take as their
            // default.
            EXPECT_EQ(dialog.Setting().Quality, -1);
        }
        // The device frame takes it too.
        TExportSettingDlg dialog;
        dialog.SetPageWorker(Worker);
        // The settings are still those of the last loop pass, with transparency stored as on and
        // the frame as off, so it is this tick that clears the transparency box.
        dialog.FacadeBox()->setChecked(true);
        EXPECT_FALSE(dialog.TransparentBox()->isEnabled());
        EXPECT_FALSE(dialog.TransparentBox()->isChecked());
        EXPECT_TRUE(dialog.Setting().ShowFacade);
    }

    TEST_F(ExportDialogsTest, ImageDialogPhoneBorderFollowsTheFrame)
    {
        OpenProject(MtMobile);
        ShowPage(RenderPageXml(MtMobile, QSize(360, 640)));
        // Both choices are stored as on although they exclude each other. The frame wins: the
        // border box stays visible but is off and disabled until the frame is unticked, and then
        // the stored tick comes back.
        GetAppOption().P().SetIsExportPictureAddBorder(true);
        GetAppOption().P().SetIsExportPictureDisplayEquipment(true);
        TExportSettingDlg dialog;
        dialog.SetPageWorker(Worker);
        EXPECT_FALSE(dialog.BorderBox()->isHidden());
        EXPECT_FALSE(dialog.BorderBox()->isEnabled());
        EXPECT_FALSE(dialog.BorderBox()->isChecked());
        dialog.FacadeBox()->setChecked(false);
        EXPECT_TRUE(dialog.BorderBox()->isEnabled());
        EXPECT_TRUE(dialog.BorderBox()->isChecked());
        EXPECT_TRUE(dialog.Setting().AddBorder);
        // A page worker is enough for the preview to have a picture; no project manager was set
        // here.
        EXPECT_FALSE(dialog.Preview()->Image().isNull());
    }

    TEST_F(ExportDialogsTest, ImageDialogScopeCountsSelectedOrAllPages)
    {
        OpenDesktop();
        // The tree is one parent with one child and one page beside them, so that selected,
        // selected with children and whole project give three different counts.
        TVantPage* parent = Manager->AddPage(QStringLiteral("父页面"), Manager->GetMainModule());
        Manager->AddPage(QStringLiteral("子页面"), parent);
        Manager->AddPage(QStringLiteral("另一页"), Manager->GetMainModule());
        const int all = Manager->GetMainModule()->GetAllChildPageCount();
        // Three pages are added above, so four or more also needs a page from OpenDesktop().
        ASSERT_GE(all, 4);
        // Only the parent is selected, not its child, so the child can enter the count only
        // through the child page box.
        FakeDisplay(*Manager)->Selection = {parent};

        GetAppOption().P().SetIsExportPictrueIncludeChildPage(true);
        TExportSettingDlg dialog;
        dialog.SetPageWorker(Worker);
        dialog.SetProjectManager(Manager.get());
        EXPECT_EQ(dialog.Scope(), esSelected);
        EXPECT_FALSE(dialog.ChildPageBox()->isHidden());
        // The parent and its child make 2; with the box unticked the parent alone makes 1, and the
        // title follows.
        EXPECT_EQ(dialog.PageCount(), 2);
        dialog.ChildPageBox()->setChecked(false);
        EXPECT_EQ(dialog.PageCount(), 1);
        EXPECT_EQ(dialog.Title(), QStringLiteral("导出图片 - 共导出1个页面"));

        dialog.AllProjectButton()->setChecked(true);
        EXPECT_TRUE(dialog.ChildPageBox()->isHidden());
        EXPECT_EQ(dialog.PageCount(), all);
        EXPECT_EQ(dialog.Title(), QStringLiteral("导出图片 - 共导出%1个页面").arg(all));
        // The child page box was unticked above and is now hidden, yet the setting says true: for
        // the whole project the children are included whatever the box holds.
        EXPECT_TRUE(dialog.Setting().IncludeChildPage);
        EXPECT_EQ(dialog.Setting().TotalPages, all);
        // OK hands the job the whole tree.
        dialog.done(mrOk);
        EXPECT_EQ(dialog.result(), int(mrOk));
        // The selection was the parent page until OK; now it is the main module, the root under
        // which all pages hang.
        EXPECT_EQ(FakeDisplay(*Manager)->Selection, QList<TVantPageItem*>{Manager->GetMainModule()});

        // Without chosen pages the scope stays on the whole project.
        FakeDisplay(*Manager)->Selection.clear();
        // The stored choice asks for selected pages, but nothing is selected, so the dialog opens
        // on the whole project instead.
        GetAppOption().P().SetIsExportPictureAllProject(false);
        TExportSettingDlg empty;
        empty.SetPageWorker(Worker);
        empty.SetProjectManager(Manager.get());
        EXPECT_EQ(empty.Scope(), esProject);
        // Choosing the other button by hand does not get round the rule either: the scope is still
        // the project.
        empty.SelectedButton()->setChecked(true);
        EXPECT_EQ(empty.Scope(), esProject);
    }

    TEST_F(ExportDialogsTest, ImageDialogRowsFollowThePlatform)
    {
        struct TCase {
            TVantPlatform Platform;
            bool Facade, Border, Scale;
        };
        // The frame exists for phone and desktop, the border for the phone only, and the scale for
        // all but the blank platform.
        const QList<TCase> cases{{MtMobile, true, true, true},
                                 {MtDesktop, true, false, true},
                                 {MtWeb, false, false, true},
                                 {MtBlank, false, false, false}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(EnumValueName(c.Platform).toStdString());
            OpenProject(c.Platform);
            // 9 is not a factor the dialog uses: it only ticks the scale box, and the export scale
            // is then 2. On the blank platform the box is ticked too but hidden, and the scale
            // stays 1.
            GetAppOption().P().SetExportPictureZoomeScale(9);
            GetAppOption().P().SetIncludeOutComs(true);
            TExportSettingDlg dialog;
            dialog.SetPageWorker(Worker);
            EXPECT_EQ(!dialog.FacadeBox()->isHidden(), c.Facade);
            EXPECT_EQ(!dialog.BorderBox()->isHidden(), c.Border);
            EXPECT_EQ(!dialog.ScaleBox()->isHidden(), c.Scale);
            EXPECT_TRUE(dialog.ScaleBox()->isChecked());
            const TExportPictureSetting setting = dialog.Setting();
            EXPECT_EQ(setting.Scale, c.Scale ? 2.0f : 1.0f);
            // The box and the setting differ on purpose in this check. On the web platform the box
            // is unticked although true is stored, yet the setting still includes these
            // components; on the blank platform both are off.
            const bool webOrBlank = c.Platform == MtWeb || c.Platform == MtBlank;
            EXPECT_EQ(dialog.OutComsBox()->isChecked(), !webOrBlank);
            EXPECT_EQ(setting.IncludOutComs, c.Platform != MtBlank);
            EXPECT_EQ(setting.IncludeOutCommentComs, c.Platform != MtBlank);
            // The open project is taken down by hand so that the next pass can open another. The
            // worker goes first and its pointer is cleared, the current project is unset before
            // its manager is destroyed, and the manager goes last.
            delete Worker;
            Worker = nullptr;
            Area.reset();
            SetCurrentProjectModel(nullptr);
            Manager.reset();
        }
    }

    TEST_F(ExportDialogsTest, ImageDialogOkWritesEveryControlToItsKey)
    {
        OpenDesktop();
        const QString folder = Temp.filePath(QStringLiteral("images"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The folder field is read-only, so the picker is the way to fill it.
        PickedFolder = folder;
        TExportSettingDlg dialog;
        dialog.SetPageWorker(Worker);
        dialog.SetProjectManager(Manager.get());
        dialog.FolderButton()->click();
        dialog.AllProjectButton()->setChecked(true);
        dialog.ScaleBox()->setChecked(true);
        // JPG comes before the quality, because the quality box is hidden while PNG is chosen.
        dialog.JpgButton()->setChecked(true);
        dialog.QualityBox()->setValue(60);
        dialog.SortBox()->setChecked(true);
        dialog.OverrideBox()->setChecked(false);
        dialog.OpenFolderBox()->setChecked(true);
        dialog.CommentBox()->setChecked(false);
        // Writes the controls to the settings without closing the dialog, so OK and its checks are
        // not involved here.
        dialog.SaveToHistory();

        // The reference stays good until the settings are next freed, so all checks below use this
        // one read.
        TProjectOption& option = Reread().P();
        EXPECT_EQ(option.GetExportPictureFilePath(), folder);
        EXPECT_TRUE(option.GetIsExportPictureAllProject());
        // The ticked scale box is stored as the number 2, not as true.
        EXPECT_EQ(option.GetExportPictureZoomeScale(), 2);
        EXPECT_EQ(option.GetExportPictureExtension(), QStringLiteral(".jpg"));
        EXPECT_EQ(option.GetExportPictureQuality(), 60);
        EXPECT_TRUE(option.GetIsExportPicturePageNumber());
        EXPECT_FALSE(option.GetIsExportPictureOverrideSave());
        EXPECT_TRUE(option.GetIsExportPictureAfterOpenFloder());
        EXPECT_FALSE(option.GetIncludeCommentComs());
        // JPG keeps the transparency box off, and that state is what is stored.
        EXPECT_FALSE(option.GetIsExportPictureTransparent());
        // The raw key is checked beside the accessor, because a renamed key would still pass
        // through a matching getter and setter while older settings files lost their value.
        const TJson& exportObject = option.Data()["export"];
        EXPECT_EQ(JsonReadText(exportObject, "exportPictureType"), QStringLiteral(".jpg"));
    }

    // -----------------------------------------------------------------------------------
    // the HTML demo dialog

    TEST_F(ExportDialogsTest, HtmlDialogFallsBackToDocumentsAndRowsFollowThePlatform)
    {
        OpenDesktop();
        // Unlike the image dialog, which empties its field for a missing folder, this one falls
        // back to Documents and so opens with OK enabled.
        GetAppOption().P().SetExportHtmlFilePath(Temp.filePath(QStringLiteral("gone")));
        TFrm_ExportHtmlDlg dialog;
        dialog.SetPageWork(Worker);
        dialog.SetVantPlatform(MtDesktop);
        dialog.SetPageTotalCount(7);
        EXPECT_EQ(dialog.FolderEdit()->text(), Documents);
        EXPECT_TRUE(dialog.ButtonOK()->isEnabled());
        EXPECT_EQ(dialog.PageCountLabel()->text(), QStringLiteral("共导出7个页面"));
        EXPECT_TRUE(dialog.CommentBox()->isChecked());
        EXPECT_EQ(dialog.InfoEdit()->text(), QStringLiteral("加载中，请稍候..."));
        EXPECT_FALSE(dialog.Preview()->Image().isNull());

        // The viewer program is not part of this build: its box never shows.
        struct TCase {
            TVantPlatform Platform;
            bool Desktop, Scale;
        };
        // One dialog is switched through all platforms, so rows must be able to come back as well
        // as go: the transparency and border boxes are hidden for the phone and the pad, shown for
        // the desktop and hidden again for the web.
        for (const TCase& c : {TCase{MtMobile, false, false}, TCase{MtPad, false, false}, TCase{MtDesktop, true, true},
                               TCase{MtWeb, false, true}, TCase{MtBlank, false, false}}) {
            SCOPED_TRACE(EnumValueName(c.Platform).toStdString());
            dialog.SetVantPlatform(c.Platform);
            EXPECT_EQ(!dialog.TransparentBox()->isHidden(), c.Desktop);
            EXPECT_EQ(!dialog.ShowBorderBox()->isHidden(), c.Desktop);
            EXPECT_EQ(!dialog.TwoButton()->isHidden(), c.Scale);
            EXPECT_TRUE(dialog.RuningExeBox()->isHidden());
            EXPECT_FALSE(dialog.GetExportHtmlSettingData().IsAddRuningExe);
        }
    }

    TEST_F(ExportDialogsTest, HtmlDialogWindowFrameTakesTheTransparency)
    {
        OpenDesktop();
        // Both are stored as on, though a window frame rules out a transparent background; the
        // frame wins.
        GetAppOption().P().SetIsExportHtmlShowBorder(true);
        GetAppOption().P().SetIsExportHtmlBackgroundTransparent(true);
        TFrm_ExportHtmlDlg dialog;
        dialog.SetPageWork(Worker);
        dialog.SetVantPlatform(MtDesktop);
        // From the moment it opens.
        EXPECT_FALSE(dialog.TransparentBox()->isEnabled());
        EXPECT_FALSE(dialog.TransparentBox()->isChecked());
        dialog.ShowBorderBox()->setChecked(false);
        // Here only the enabled state is checked, and the test then sets the tick itself. Whether
        // the stored tick comes back on its own is left open.
        EXPECT_TRUE(dialog.TransparentBox()->isEnabled());
        dialog.TransparentBox()->setChecked(true);
        EXPECT_TRUE(dialog.GetExportHtmlSettingData().Transparent);
        // The box was ticked just above, so this shows that the frame removes a live tick and not
        // only a stored one.
        dialog.ShowBorderBox()->setChecked(true);
        EXPECT_FALSE(dialog.TransparentBox()->isEnabled());
        EXPECT_FALSE(dialog.TransparentBox()->isChecked());
        const TExportHtmlSetting setting = dialog.GetExportHtmlSettingData();
        EXPECT_TRUE(setting.ShowBorder);
        EXPECT_FALSE(setting.Transparent);
        // A phone project never has either.
        dialog.SetVantPlatform(MtMobile);
        // The border box is still ticked from the desktop steps, so the false comes from the
        // platform and not from the box.
        EXPECT_FALSE(dialog.GetExportHtmlSettingData().ShowBorder);
        EXPECT_FALSE(dialog.GetExportHtmlSettingData().IncludeOutComs);
    }

    TEST_F(ExportDialogsTest, HtmlDialogAsksBeforeAnExistingArchiveIsReplaced)
    {
        OpenDesktop();
        const QString old = Temp.filePath(QStringLiteral("old"));
        const QString full = Temp.filePath(QStringLiteral("full"));
        ASSERT_TRUE(QDir().mkpath(old));
        ASSERT_TRUE(QDir().mkpath(full));
        // Only the name matters, which is the file name given to the dialog plus .zip; the content
        // is never read as an archive here.
        WriteFileBytes(full + QStringLiteral("/Demo.zip"), "zip");
        // The dialog starts on the folder without an archive, so any question must come from
        // picking the other one.
        GetAppOption().P().SetExportHtmlFilePath(old);
        GetAppOption().P().SetIsExportHtmlZipFile(true);
        TFrm_ExportHtmlDlg dialog;
        dialog.SetVantPlatform(MtDesktop);
        dialog.SetFileName(QStringLiteral("Demo"));
        PickedFolder = full;

        // With No the picked folder is dropped and the field keeps the old one, after exactly one
        // question.
        AlertAnswer = mrNo;
        dialog.FolderButton()->click();
        EXPECT_EQ(Alerts, QStringList{QStringLiteral("文件\"Demo.zip\"已存在，是否覆盖?")});
        EXPECT_EQ(dialog.FolderEdit()->text(), old);

        // With Yes the folder is taken and the answer is remembered in OverwriteAnswered().
        AlertAnswer = mrYes;
        dialog.FolderButton()->click();
        EXPECT_EQ(dialog.FolderEdit()->text(), full);
        EXPECT_TRUE(dialog.OverwriteAnswered());
        // Two questions have been recorded by now. Clearing them makes the next check speak of OK
        // alone, which must not ask again about an archive already agreed to.
        Alerts.clear();
        dialog.done(mrOk);
        EXPECT_TRUE(Alerts.isEmpty());
        EXPECT_EQ(dialog.result(), int(mrOk));
        EXPECT_EQ(Reread().P().GetExportHtmlFilePath(), full);
    }

    TEST_F(ExportDialogsTest, HtmlDialogOkAsksWhenTheStoredFolderHoldsTheArchive)
    {
        OpenDesktop();
        const QString full = Temp.filePath(QStringLiteral("full"));
        ASSERT_TRUE(QDir().mkpath(full));
        WriteFileBytes(full + QStringLiteral("/Demo.zip"), "zip");
        // The folder with the archive is already stored, so the picker never runs and the question
        // has to come from OK.
        GetAppOption().P().SetExportHtmlFilePath(full);
        GetAppOption().P().SetIsExportHtmlZipFile(true);
        TFrm_ExportHtmlDlg dialog;
        dialog.SetFileName(QStringLiteral("Demo"));
        AlertAnswer = mrNo;
        dialog.done(mrOk);
        // No leaves the dialog open with its result still 0.
        EXPECT_EQ(Alerts.size(), 1);
        EXPECT_EQ(dialog.result(), 0);
        AlertAnswer = mrYes;
        dialog.done(mrOk);
        // A refusal is not remembered: the second OK asks again, which makes two alerts, and Yes
        // then closes the dialog.
        EXPECT_EQ(Alerts.size(), 2);
        EXPECT_EQ(dialog.result(), int(mrOk));
        // Without ZIP packing nothing is asked.
        Alerts.clear();
        TFrm_ExportHtmlDlg plain;
        plain.SetFileName(QStringLiteral("Demo"));
        // The archive is still in the stored folder, so the unticked box is what keeps the dialog
        // silent.
        plain.ZipBox()->setChecked(false);
        plain.done(mrOk);
        EXPECT_TRUE(Alerts.isEmpty());
        EXPECT_EQ(plain.result(), int(mrOk));
    }

    TEST_F(ExportDialogsTest, HtmlDialogTakesThePreviewSettingsOfNowWhenAsked)
    {
        OpenDesktop();
        // This reference may be kept for the whole test because nothing here frees the settings.
        TAppOption& app = GetAppOption();
        // The values are chosen to differ from what the export uses by itself, such as PzFit
        // against PzNoScale and hidden links against shown ones, so the two sources can be told
        // apart.
        app.SetPreviewZoomMode(PzFit);
        app.SetIsPreviewDisplayLinkArea(false);
        app.SetIsPreviewDisplayRemark(false);
        app.SetPreviewShellOS(SoAndroid);
        app.SetPreviewBackgroundColor(0xFF112233u);
        app.SetIsPreviewShowLeftPanel(false);
        TFrm_ExportHtmlDlg dialog;
        dialog.SetPageWork(Worker);
        dialog.SetVantPlatform(MtDesktop);
        dialog.SetProjectManager(Manager.get());
        dialog.InfoEdit()->setText(QStringLiteral("稍等"));
        // The left panel box starts from the preview setting even while the box that applies the
        // preview settings is unticked.
        EXPECT_FALSE(dialog.ShowLeftPanelBox()->isChecked());

        // Without that box the export has its own values for zoom and links. The left panel and
        // the loading text come from the dialog's controls.
        TPlayConfig plain = dialog.GetExportHtmlSettingData().RunCfg;
        EXPECT_EQ(plain.ZoomMode, PzNoScale);
        EXPECT_TRUE(plain.ShowLinks);
        EXPECT_FALSE(plain.ShowLeftPanel);
        EXPECT_EQ(plain.LoadInfo, QStringLiteral("稍等"));

        dialog.ApplyPlayFromRunBox()->setChecked(true);
        TPlayConfig now = dialog.GetExportHtmlSettingData().RunCfg;
        EXPECT_EQ(now.ZoomMode, PzFit);
        EXPECT_FALSE(now.ShowLinks);
        EXPECT_FALSE(now.ShowRemarkWhenHovered);
        EXPECT_EQ(now.ShellOS, SoAndroid);
        EXPECT_EQ(now.BackgroundColor, 0xFF112233u);
        // The loading text belongs to the dialog, so applying the preview settings does not
        // replace it.
        EXPECT_EQ(now.LoadInfo, QStringLiteral("稍等"));
        // The settings are read anew on each call, so a change made while the dialog is open
        // counts: PzFit gives way at once. PzMiddle is not passed on as it is but becomes
        // PzNoScale.
        app.SetPreviewZoomMode(PzMiddle);
        EXPECT_EQ(dialog.GetExportHtmlSettingData().RunCfg.ZoomMode, PzNoScale);
    }

    TEST_F(ExportDialogsTest, HtmlDialogKeepsLogoAndTipsPerProject)
    {
        // A project copied from a file is needed, since the logo and tips are not stored for a
        // project without one.
        OpenProjectCopy(QStringLiteral("render/export/desktop.vx"), Temp.path());
        const QString logo = Temp.filePath(QStringLiteral("logo.png"));
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(logo));
        const QString huge = Temp.filePath(QStringLiteral("huge.png"));
        // Its width of 4097 pixels is what sets it apart from the small logo. Its pixels are left
        // unset, as the picture is meant to be refused.
        ASSERT_TRUE(QImage(4097, 8, QImage::Format_ARGB32).save(huge));
        const QString text = Temp.filePath(QStringLiteral("text.png"));
        // A .png name with text inside: the content decides, not the suffix.
        WriteFileBytes(text, "not a picture");
        const QString id = Manager->GetID();
        {
            TFrm_ExportHtmlDlg dialog;
            dialog.SetVantPlatform(MtDesktop);
            dialog.SetProjectManager(Manager.get());
            // Both bad files give the same alert and leave the logo empty, so the list below holds
            // the same text twice.
            for (const QString& bad : {huge, text}) {
                PickedPicture = bad;
                dialog.ChooseLogo();
                EXPECT_TRUE(dialog.LogoPath().isEmpty());
            }
            EXPECT_EQ(Alerts, QStringList(2, QStringLiteral("你选择的文件可能在其它地方已经被打开。")));
            PickedPicture = logo;
            // The good picture goes through the button, the bad ones through ChooseLogo()
            // directly; both ways ask the picture picker hook.
            dialog.LogoButton()->click();
            EXPECT_EQ(dialog.LogoPath(), logo);
            dialog.InfoEdit()->setText(QStringLiteral("欢迎"));
            dialog.done(mrOk);
            ASSERT_EQ(dialog.result(), int(mrOk));
        }
        // The entry is looked up by the project's id in the file just written. It must exist
        // before the two reads below, which dereference it.
        const std::optional<TJson> stored = Reread().P().ExportHTMLProjectInfo(id);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(JsonReadText(*stored, "logoPath"), logo);
        EXPECT_EQ(JsonReadText(*stored, "Tips"), QStringLiteral("欢迎"));
        {
            TFrm_ExportHtmlDlg dialog;
            // Setting the project manager is enough to load the stored logo and tips; no platform
            // or page worker is set here.
            dialog.SetProjectManager(Manager.get());
            EXPECT_EQ(dialog.LogoPath(), logo);
            EXPECT_EQ(dialog.InfoEdit()->text(), QStringLiteral("欢迎"));
            dialog.ApplyPlayFromRunBox()->setChecked(true);
            // The logo also has to reach the run configuration, not only the dialog's own field.
            EXPECT_EQ(dialog.GetExportHtmlSettingData().RunCfg.FLogoPath, logo);
        }
        // A logo whose file is gone is forgotten when the dialog opens.
        ASSERT_TRUE(QFile::remove(logo));
        {
            TFrm_ExportHtmlDlg dialog;
            dialog.SetProjectManager(Manager.get());
            // Logo and tips are handled apart: the missing picture empties the path, while the
            // text is kept.
            EXPECT_TRUE(dialog.LogoPath().isEmpty());
            EXPECT_EQ(dialog.InfoEdit()->text(), QStringLiteral("欢迎"));
        }
        // The dialog above was closed without OK, so the entry was dropped by opening it and not
        // by saving.
        EXPECT_TRUE(GetAppOption().P().GetProjectLog(id).isEmpty());
    }

    TEST_F(ExportDialogsTest, HtmlDialogStoresNothingPerProjectWithoutAFile)
    {
        OpenDesktop();
        TFrm_ExportHtmlDlg dialog;
        dialog.SetProjectManager(Manager.get());
        // The text is changed so that there is something that could be stored; after OK the
        // settings still hold no entry for this project.
        dialog.InfoEdit()->setText(QStringLiteral("x"));
        dialog.done(mrOk);
        EXPECT_FALSE(Reread().P().ExportHTMLProjectInfo(Manager->GetID()).has_value());
    }

    // -----------------------------------------------------------------------------------
    // the demo application dialog

    TEST_F(ExportDialogsTest, DemoDialogNeedsACheckedShownPackage)
    {
        const QString gone = Temp.filePath(QStringLiteral("gone"));
        GetAppOption().P().SetExportAppFileDir(gone);
        TFrmExportApp dialog;
        // A deleted stored folder is kept.
        EXPECT_EQ(dialog.FolderEdit()->text(), gone);
        EXPECT_TRUE(dialog.OpenFolderBox()->isChecked());
        // The arguments stand for Windows, Mac and Linux in that order, so only the Linux box is
        // shown.
        dialog.SetAvailablePackages(false, false, true);
        EXPECT_TRUE(dialog.WindowsBox()->isHidden());
        EXPECT_TRUE(dialog.MacBox()->isHidden());
        EXPECT_FALSE(dialog.LinuxBox()->isHidden());
        // The Windows box keeps its tick while hidden. That matters below: once Linux is unticked
        // OK goes off, because a hidden tick does not count.
        EXPECT_TRUE(dialog.WindowsBox()->isChecked());
        EXPECT_TRUE(dialog.ButtonOK()->isEnabled());
        dialog.LinuxBox()->setChecked(false);
        EXPECT_FALSE(dialog.ButtonOK()->isEnabled());
        dialog.done(mrOk);
        EXPECT_EQ(dialog.result(), 0);
        dialog.SetAvailablePackages(false, false, false);
        EXPECT_FALSE(dialog.ButtonOK()->isEnabled());
        // Windows is shown again with the tick it kept, so OK comes back without a click.
        dialog.SetAvailablePackages(true, false, false);
        EXPECT_TRUE(dialog.ButtonOK()->isEnabled());

        // The picker: a folder replaces the field, a cancel keeps it.
        const QString chosen = Temp.filePath(QStringLiteral("chosen"));
        // The folder is not created on disk, and the field takes it all the same.
        PickedFolder = chosen;
        dialog.FolderButton()->click();
        EXPECT_EQ(dialog.FolderEdit()->text(), chosen);
        // This picker is opened without a title, unlike the image dialog's. The check comes before
        // the second click, which would add another entry.
        EXPECT_EQ(PickerTitles, QStringList{QString()});
        PickedFolder.clear();
        dialog.FolderButton()->click();
        EXPECT_EQ(dialog.FolderEdit()->text(), chosen);
    }

    TEST_F(ExportDialogsTest, DemoDialogWritesItsShownControlsBack)
    {
        // Stored as on before the dialog opens, to see whether a hidden box overwrites it.
        GetAppOption().P().SetIsExportMacApp(true);
        const QString folder = Temp.filePath(QStringLiteral("apps"));
        PickedFolder = folder;
        TFrmExportApp dialog;
        EXPECT_EQ(dialog.FolderEdit()->text(), Documents);
        // The Mac package is missing, so its box is hidden and its stored key must survive the
        // save.
        dialog.SetAvailablePackages(true, false, true);
        dialog.FolderButton()->click();
        dialog.OpenFolderBox()->setChecked(false);
        dialog.WindowsBox()->setChecked(false);
        // Unticking the hidden box makes the two outcomes differ: the returned options say false,
        // while the stored key stays true.
        dialog.MacBox()->setChecked(false);
        // This call also writes the settings. No OK follows, yet the values are read back from the
        // file below.
        const TExportAppOptions options = dialog.GetExportAppOptions();
        EXPECT_EQ(options.FilePath, folder);
        EXPECT_FALSE(options.IsAfterOpenFloder);
        EXPECT_FALSE(options.IsExportWin);
        EXPECT_FALSE(options.IsExportMac);
        EXPECT_TRUE(options.IsExportLinux);

        TProjectOption& option = Reread().P();
        EXPECT_EQ(option.GetExportAppFileDir(), folder);
        EXPECT_FALSE(option.GetIsExportAppAfterOpenFloder());
        EXPECT_FALSE(option.GetIsExportWinApp());
        // The hidden box's key is left alone.
        EXPECT_TRUE(option.GetIsExportMacApp());
        EXPECT_TRUE(option.GetIsExportLinuxApp());
        // The raw keys are checked as well, since a key renamed in both getter and setter would go
        // unnoticed by the accessors.
        EXPECT_EQ(JsonReadText(option.Data()["exportApp"], "filePath"), folder);
        EXPECT_TRUE(JsonFind(option.Data()["exportApp"], "isExportLinuxApp") != nullptr);
    }

    // The folder picker of the three dialogs, Qt's folder dialog, answers the folder whose
    // path is typed key by key into its name box and Enter pressed: a full path (with its
    // last slash or without) or one below the folder it shows, from the folder above the
    // one typed, from further up or from the folder itself; not a folder on the way.
    TEST_F(ExportDialogsTest, TheFolderPickerAnswersTheFolderTyped)
    {
        const QString above = Temp.filePath(QStringLiteral("a/b"));
        const QString target = above + QStringLiteral("/target");
        ASSERT_TRUE(QDir().mkpath(target));
        const struct {
            QString Start;
            QString Typed;
        } cases[] = {
            {above, target},
            {above, target + QLatin1Char('/')},
            {Temp.path(), QStringLiteral("a/b/target")},
            {Temp.path(), target},
            {target, target},
        };
        for (const auto& item : cases) {
            SCOPED_TRACE((item.Start + QStringLiteral(" + ") + item.Typed).toStdString());
            // Set up before the picker opens, because PickExportFolder() does not return until its
            // dialog is closed; the typing has to happen from inside that wait.
            TOnModal typing([&item](QWidget* AModal) {
                TypeInto(AModal, item.Typed);
                PressKey(AModal, Qt::Key_Return);
            });
            // All cases expect the same path without a last slash, also the one typed with it. The
            // strings are converted so that gtest prints them readably on a mismatch.
            EXPECT_EQ(PickExportFolder(nullptr, QString(), item.Start).toStdString(), target.toStdString());
            // Guards against a pass in which no dialog came up and the typing never ran.
            EXPECT_TRUE(typing.Done());
        }
    }

    // A folder clicked in the picker's list and chosen, or entered by a double click and
    // chosen, is the folder answered, beside a sibling.
    TEST_F(ExportDialogsTest, TheFolderPickerAnswersTheFolderClickedOrEntered)
    {
        const QString above = Temp.filePath(QStringLiteral("c/d"));
        const QString target = above + QStringLiteral("/target");
        ASSERT_TRUE(QDir().mkpath(target));
        // The sibling makes sure the answer depends on the item chosen and not on it being the
        // only one.
        ASSERT_TRUE(QDir().mkpath(above + QStringLiteral("/other")));
        for (const bool entered : {false, true}) {
            SCOPED_TRACE(entered ? "double click" : "click");
            TOnModal choosing([entered](QWidget* AModal) {
                // The view of the folder shown (list or details, as the user left it; the
                // places beside it are a view too), once the folder is read.
                QAbstractItemView* list = nullptr;
                QModelIndex item;
                // Qt's file dialog reads a folder in the background, so its rows appear only after
                // events have run. Looking once would often find an empty view.
                ASSERT_TRUE(RunEventsUntil([&] {
                    for (QAbstractItemView* view : AModal->findChildren<QAbstractItemView*>()) {
                        // The search starts at the first row below the view's root, takes one hit
                        // and needs the whole name to match.
                        const QModelIndexList found =
                            view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                                 QStringLiteral("target"), 1, Qt::MatchExactly);
                        // The hidden one of the list and detail views can hold the same folder, so
                        // a match counts only in a view that is visible.
                        if (view->isVisible() && !found.isEmpty()) {
                            list = view;
                            item = found.first();
                            return true;
                        }
                    }
                    return false;
                }));
                // The rectangle is in viewport coordinates, so the mouse events below go to the
                // viewport and not to the view itself.
                const QPoint at = list->visualRect(item).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                if (entered) {
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                    auto* dialog = qobject_cast<QFileDialog*>(AModal);
                    ASSERT_NE(dialog, nullptr);
                    // Proves that the double click went into the folder. Without it the selection
                    // left by the first click could give the same answer.
                    EXPECT_EQ(dialog->directory().dirName(), QStringLiteral("target")) << "entered";
                }
                auto* buttons = AModal->findChild<QDialogButtonBox*>();
                ASSERT_NE(buttons, nullptr);
                // The button serves both cases: after a click it answers the selected folder,
                // after a double click the folder now shown.
                buttons->button(QDialogButtonBox::Open)->click();
            });
            EXPECT_EQ(PickExportFolder(nullptr, QString(), above).toStdString(), target.toStdString());
            EXPECT_TRUE(choosing.Done());
        }
    }

    // -----------------------------------------------------------------------------------
    // as the user sees them

    // The folder the pictures show (the tests' own folders change from run to run).
    const QString KGalleryFolder = QStringLiteral("/home/user/Documents");

    TEST_F(ExportDialogsTest, TheDialogsAsTheUserSeesThem)
    {
        OpenProject(MtMobile);
        ShowPage(RenderPageXml(MtMobile, QSize(360, 640), ButtonXml("b1", QRectF(40, 120, 200, 60), 0)));
        // Turns the device frame on, so that the picture of the image dialog shows its preview
        // with it.
        GetAppOption().P().SetIsExportPictureDisplayEquipment(true);
        {
            TExportSettingDlg dialog;
            dialog.SetPageWorker(Worker);
            dialog.SetProjectManager(Manager.get());
            // Set after the project, so that the temporary path is replaced last. A read-only
            // field still takes text from code.
            dialog.FolderEdit()->setText(KGalleryFolder);
            const QImage picture = GrabWindow(&dialog);
            EXPECT_FALSE(dialog.Preview()->Image().isNull());
            // An empty answer passes; any other text is printed with the failure.
            EXPECT_EQ(SaveGalleryPicture(picture, QStringLiteral("export-image-dialog")), QString());
        }
        {
            TFrm_ExportHtmlDlg dialog;
            dialog.SetPageWork(Worker);
            dialog.SetVantPlatform(MtMobile);
            dialog.SetPageTotalCount(1);
            dialog.FolderEdit()->setText(KGalleryFolder);
            const QImage picture = GrabWindow(&dialog);
            EXPECT_FALSE(dialog.Preview()->Image().isNull());
            EXPECT_EQ(SaveGalleryPicture(picture, QStringLiteral("export-html-dialog")), QString());
        }
        {
            TFrmExportApp dialog;
            // All three packages are offered so that every platform box is in the picture.
            dialog.SetAvailablePackages(true, true, true);
            dialog.FolderEdit()->setText(KGalleryFolder);
            EXPECT_EQ(SaveGalleryPicture(GrabWindow(&dialog), QStringLiteral("export-app-dialog")), QString());
        }
    }

} // namespace
} // namespace vantplex::test

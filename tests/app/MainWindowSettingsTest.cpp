// The options dialog against a real main window: each control stores its option at once
// and the open page follows; the grid size and backup interval rules; the link-flag
// change without a project; restoring the defaults; the categories by language; and the
// window's options button, Ctrl+F1 and F1.
#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include "MainWindowFixture.h"
#include "controls/HintManager.h"
#include "app/dialogs/FormAppSetting.h"
#include "app/dialogs/FormShortCuts.h"
#include "components/VantGroup.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/edits/NumberEdits.h"
#include "foundation/forms/UXSpeedButton.h"
#include "editor/VantPageWorkContainer.h"
#include "foundation/appstate/VantLanguageManager.h"
#include "foundation/platform/AppUtils.h"
#include "project/backups/BackupManager.h"
#include "render/VantCache.h"

namespace vantplex::test {
namespace {

    // Drives a settings dialog over the fixture's real main window and compares a change in
    // several places: the control itself, the shared option object, the options file on disk, and
    // the live page worker, page container or backup manager. SetUp gives the options the tests
    // lean on known values before the window starts, and TearDown puts back the language and
    // service address that a test may have changed. Tests usually call Start, then OpenSettings,
    // then work the dialog's public controls. Start has to come first, because OpenSettings takes
    // the worker, project manager and container from Form. Two tests go through the window's own
    // commands instead and answer the modal dialog from inside its event loop.
    class MainWindowSettingsTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            MainWindowTest::SetUp();
            TAppOption& options = GetAppOption();
            // Later checks depend on these values: the backup box must open with "10", the size
            // list with "200", and the first grid size chosen, 50, must differ from the stored 10
            // to count as a change.
            options.SetGridSize(10);
            options.SetIsShowGrid(false);
            options.SetSnapLineColor(0xFF41C7D6u);
            options.SetAutoBackupInternal(10);
            options.SetIsCleanProjectMoreThanSettingSize(true);
            options.SetCleanHistoryProjectDirectorySize(200);
            options.SetPageWorkerShellFrameFillColor(0u);
            // The tests read this option back by the same section and key. True here is why the
            // link-flag box and the status line's button start ticked.
            options.Write(QStringLiteral("comLinkFlagVisible"), true, QStringLiteral("app"));
            options.SetWebServiceURL(QString());
            options.Save();
        }
        void TearDown() override
        {
            // The category test ends in English while other tests compare Chinese texts. TearDown
            // runs even after a failed ASSERT, so the language goes back on that path too.
            GetLanguageManager()->SetCurrentLanaguage(ZH_CN);
            // A service address left behind would add a third category to the next dialog. Saving
            // puts the cleared address in the file as well as in memory.
            GetAppOption().SetWebServiceURL(QString());
            GetAppOption().Save();
            MainWindowTest::TearDown();
        }

        // The dialog as the window's command hands it over.
        std::unique_ptr<TFrmAppSetting> OpenSettings()
        {
            // The dialog is built on Form and is handed pointers that belong to it, so it must be
            // destroyed before Form is. A local in a test body meets this, since it goes before
            // TearDown; a test that resets Form itself has to end the dialog's scope first.
            auto dialog = std::make_unique<TFrmAppSetting>(Form.get());
            dialog->SetPageWorker(Form->PageWorker());
            dialog->SetProjectManager(Form->ProjectManager());
            dialog->SetPageWorkerContainer(Form->PageWorkContainer());
            // The page is chosen after the three setters, so the worker is already in place when
            // its options are shown.
            dialog->SwitchAppSetting(StPage);
            return dialog;
        }

        // Commits a text the way a user does. QLineEdit::setText does not emit editingFinished, so
        // the Return key is what makes the dialog take the value. The combo box must be editable,
        // as lineEdit() is null otherwise.
        static void ChooseGridSize(TFrmAppSetting& ADialog, const QString& AText)
        {
            QLineEdit* edit = ADialog.Cmb_Page_GridSize->lineEdit();
            edit->setText(AText);
            QTest::keyClick(edit, Qt::Key_Return);
        }

        // Lets a test tell an option that was written to disk from one that changed in memory
        // alone.
        static QString OptionsFile() { return GetAppOption().GetOptionFileName(); }

        // A key on the active window, as the user presses it.
        void Press(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier)
        {
            Form->activateWindow();
            // Activation is asynchronous, so the key waits for it; shortcuts depend on the active
            // window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
            QTest::keyClick(Form.get(), Qt::Key(AKey), AModifiers);
        }
    };

    TEST_F(MainWindowSettingsTest, GridSizeIsStoredOnceAppliedToTheWorkerAndBadTextsFallBackToTheStoredSize)
    {
        Start(MakeProject(QStringLiteral("grid")));
        std::unique_ptr<TFrmAppSetting> dialog = OpenSettings();
        ChooseGridSize(*dialog, QStringLiteral("50"));
        EXPECT_EQ(GetAppOption().GetGridSize(), 50);
        EXPECT_EQ(Form->PageWorker()->SnapGridSize(), 50);
        // Both spellings are accepted because indented JSON has a space after the colon and
        // compact JSON has none.
        EXPECT_TRUE(ReadFileBytes(OptionsFile()).contains("\"gridSize\": 50") ||
                    ReadFileBytes(OptionsFile()).contains("\"gridSize\":50"));

        // The same size again writes nothing: the file removed stays away.
        ASSERT_TRUE(QFile::remove(OptionsFile()));
        ChooseGridSize(*dialog, QStringLiteral("50"));
        EXPECT_FALSE(QFile::exists(OptionsFile()));

        // One text is not a number and the others lie outside the accepted sizes. Each must put 50
        // back in the box, and the file removed above must stay missing, which shows that a
        // rejected text causes no save either.
        for (const char* text : {"abc", "0", "101", "-4"}) {
            ChooseGridSize(*dialog, QLatin1String(text));
            EXPECT_EQ(dialog->Cmb_Page_GridSize->currentText(), QStringLiteral("50")) << text;
            EXPECT_EQ(GetAppOption().GetGridSize(), 50) << text;
            EXPECT_FALSE(QFile::exists(OptionsFile())) << text;
        }
        // A valid new size brings the file back. This shows that it was missing because nothing
        // had changed, not because saving had stopped working.
        ChooseGridSize(*dialog, QStringLiteral("80"));
        EXPECT_EQ(Form->PageWorker()->SnapGridSize(), 80);
        EXPECT_TRUE(QFile::exists(OptionsFile()));
    }

    TEST_F(MainWindowSettingsTest, ASnapColourWithTheOldAlphaIsDrawnOpaqueAndANewShellColourEmptiesTheSnapshots)
    {
        Start(MakeProject(QStringLiteral("colours")));
        std::unique_ptr<TFrmAppSetting> dialog = OpenSettings();
        TVantPageWorker* worker = Form->PageWorker();
        // The option keeps the colour exactly as chosen, and the worker alone replaces the old
        // alpha 0x30 when drawing: 0x30112233 is drawn as 0xFF112233, while 0x80112233 keeps its
        // half transparency.
        const struct {
            TAlphaColor Chosen;
            TAlphaColor Drawn;
        } cases[] = {{0x30112233u, 0xFF112233u}, {0x80112233u, 0x80112233u}, {0xFF445566u, 0xFF445566u}};
        for (const auto& c : cases) {
            dialog->Ccb_Page_SnapLineColor->SetSolidColor(c.Chosen);
            EXPECT_EQ(GetAppOption().GetSnapLineColor(), c.Chosen);
            EXPECT_EQ(worker->SnapAlignLineColor(), c.Drawn) << std::hex << c.Chosen;
        }

        TVantPageCacheQueryParameter query(worker->CurrentPage());
        // With true the lookup renders a snapshot if there is none; with false it reports just
        // what is already kept. The pair proves that a snapshot exists before the colour changes,
        // so the later miss can be put down to the change.
        ASSERT_TRUE(GetVantCacheManager()->FindPageCache(query, true));
        ASSERT_TRUE(GetVantCacheManager()->FindPageCache(query, false)) << "the snapshot is kept";
        dialog->Chk_WorkShellFrameDefault->setChecked(false);
        EXPECT_TRUE(dialog->Cmb_WorkShellFrameFillColor->isEnabled());
        // Makes sure a snapshot is present right before the new colour, whatever unticking the box
        // did to the cache.
        ASSERT_TRUE(GetVantCacheManager()->FindPageCache(query, true));
        dialog->Cmb_WorkShellFrameFillColor->SetSolidColor(0xFF203040u);
        EXPECT_EQ(GetAppOption().GetPageWorkerShellFrameFillColor(), 0xFF203040u);
        EXPECT_EQ(worker->ShellFrameFillColor(), 0xFF203040u);
        // The empty index and the failed lookup have to be checked before the call with true
        // below, which fills the cache again.
        EXPECT_TRUE(GetVantCacheManager()->Index().empty());
        EXPECT_FALSE(GetVantCacheManager()->FindPageCache(query, false)) << "the old snapshot is not found";
        EXPECT_TRUE(GetVantCacheManager()->FindPageCache(query, true)) << "the next one is rendered again";
        // Going back to the default locks the stroke colour box together with the fill colour box.
        dialog->Chk_WorkShellFrameDefault->setChecked(true);
        EXPECT_FALSE(dialog->Cmb_WorkShellFrameFillColor->isEnabled());
        EXPECT_FALSE(dialog->Cmb_WorkShellFrameStrokeColor->isEnabled());
    }

    TEST_F(MainWindowSettingsTest, BackupIntervalReachesTheProjectsBackupManagerAndValuesOutsideItsRangeAreTold)
    {
        Start(MakeProject(QStringLiteral("backups")));
        // The manager is taken from the open project, so the test can see the interval arrive
        // there and not just in the options.
        TBackupManager* backups = Form->ProjectManager()->BackupManager.get();
        ASSERT_NE(backups, nullptr);
        std::unique_ptr<TFrmAppSetting> dialog = OpenSettings();
        dialog->SwitchAppSetting(StSystem);
        TNumberEdit* edit = dialog->NumberEdit_BackupInternal;
        EXPECT_EQ(edit->text(), QStringLiteral("10"));
        // Outside the range: the nearest bound, and the range told under the box.
        struct TCase {
            const char* Typed;
            int Kept;
        };
        for (const TCase& c : {TCase{"0", 5}, TCase{"61", 60}, TCase{"3", 5}}) {
            // Hides the hint of the previous round; otherwise IsShowing could be true without this
            // value having raised anything.
            GetHintManager()->HideHint();
            edit->setText(QLatin1String(c.Typed));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(edit->text(), QString::number(c.Kept)) << c.Typed;
            EXPECT_EQ(GetAppOption().GetAutoBackupInternal(), c.Kept) << c.Typed;
            ASSERT_TRUE(GetHintManager()->IsShowing()) << c.Typed;
            EXPECT_EQ(GetHintManager()->Label()->Text(), QStringLiteral("取值范围：5 ~ 60")) << c.Typed;
        }
        // An emptied box puts the stored interval back.
        edit->setText(QString());
        // The last case above, 3, was raised to 5, so 5 is the stored interval that comes back,
        // not the 10 from SetUp.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QStringLiteral("5"));
        EXPECT_EQ(GetAppOption().GetAutoBackupInternal(), 5);
        edit->setText(QStringLiteral("30"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(GetAppOption().GetAutoBackupInternal(), 30);
        // The option counts minutes and the manager milliseconds, so 30 becomes 1800000.
        EXPECT_EQ(backups->GetBackupInterval(), 30 * 60000);
        // A value below the range goes to the nearest bound even when a valid one is stored: 2
        // gives 5, not the previous 30.
        edit->setText(QStringLiteral("2"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QStringLiteral("5"));

        // The size list follows its check box and stores the size chosen.
        EXPECT_TRUE(dialog->Cmb_SystemBackupDirectorySize->isEnabled());
        EXPECT_EQ(dialog->Cmb_SystemBackupDirectorySize->currentText(), QStringLiteral("200"));
        dialog->Cmb_SystemBackupDirectorySize->setCurrentText(QStringLiteral("300"));
        EXPECT_EQ(GetAppOption().GetCleanHistoryProjectDirectorySize(), 300);
        // SetUp left this box ticked, so one click unticks it and must disable the size list.
        dialog->Chk_SystemBackupAlertClean->click();
        EXPECT_FALSE(GetAppOption().GetIsCleanProjectMoreThanSettingSize());
        EXPECT_FALSE(dialog->Cmb_SystemBackupDirectorySize->isEnabled());

        // The backup folder opens as a local folder.
        QList<QUrl> opened;
        // The hook is shared by all dialogs and is taken by reference, so assigning to it replaces
        // the real folder opening. The saved copy must go back before the test ends, because the
        // lambda refers to the local list.
        auto& hook = TFrmAppSetting::OpenFolderHook();
        const auto saved = hook;
        hook = [&](const QUrl& AUrl) { opened << AUrl; };
        dialog->Btn_SystemOpenBackupFile->click();
        hook = saved;
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.first().isLocalFile());
        // Comparing QDir objects instead of strings keeps a trailing slash or another separator
        // style from failing the check.
        EXPECT_EQ(QDir(opened.first().toLocalFile()), QDir(GetBackupPath()));
    }

    TEST_F(MainWindowSettingsTest, TheLinkFlagOptionIsRaisedWithoutAProjectAndAppliedToTheOpenPage)
    {
        Start();
        {
            std::unique_ptr<TFrmAppSetting> dialog = OpenSettings();
            // Without a page worker the dialog has to announce the change itself. With a project
            // open, further down, the same click must leave this signal silent, or listeners would
            // hear of one change twice.
            QSignalSpy raised(dialog.get(), &TFrmAppSetting::OnComLinkFlagVisibleChanged);
            EXPECT_TRUE(dialog->Chk_ShowLinks->isChecked());
            dialog->Chk_ShowLinks->click();
            EXPECT_EQ(raised.size(), 1);
            // The default handed to Read is the opposite of the expected value, here and in the
            // check after the second click, so a key that was never written fails the test.
            EXPECT_FALSE(
                GetAppOption().Read(QStringLiteral("comLinkFlagVisible"), true, QStringLiteral("app")).toBool());
            dialog->Chk_ShowLinks->click();
            EXPECT_EQ(raised.size(), 2);
            EXPECT_TRUE(
                GetAppOption().Read(QStringLiteral("comLinkFlagVisible"), false, QStringLiteral("app")).toBool());
        }
        // The window without a project is replaced by one with a project. The block above has
        // already destroyed the dialog that pointed into it.
        Form.reset();
        Start(MakeProject(QStringLiteral("flags")));
        // Components of the page, one of them inside a container: their flags are what the
        // page draws.
        TVantGroup* root = Form->PageWorker()->RootGroup();
        TVantComponent* image = root->CreateNewCom(QStringLiteral("Image"), QPointF(200, 200), false);
        auto* stack =
            qobject_cast<TVantGroup*>(root->CreateNewCom(QStringLiteral("StackPanel"), QPointF(400, 200), false));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(stack, nullptr);
        // Nested one level down, so the test fails if the change reaches just the root group's
        // direct children.
        TVantComponent* inner = stack->CreateNewCom(QStringLiteral("Image"), QPointF(10, 10), false);
        ASSERT_NE(inner, nullptr);
        for (TVantComponent* com : {image, inner})
            ASSERT_TRUE(com->LinkFlagVisible());
        std::unique_ptr<TFrmAppSetting> dialog = OpenSettings();
        QSignalSpy raised(dialog.get(), &TFrmAppSetting::OnComLinkFlagVisibleChanged);
        dialog->Chk_ShowLinks->click();
        EXPECT_FALSE(Form->PageWorker()->IsShowComLinkFlag());
        EXPECT_EQ(raised.size(), 0) << "the worker reports it itself";
        // One option governs three flags: link, remark and interactive. The cast gives the braced
        // list a single element type.
        for (TVantComponent* com : {image, static_cast<TVantComponent*>(stack), inner}) {
            EXPECT_FALSE(com->LinkFlagVisible()) << com->TypeID().toStdString();
            EXPECT_FALSE(com->RemarkFlagVisible()) << com->TypeID().toStdString();
            EXPECT_FALSE(com->InteractiveFlagVisible()) << com->TypeID().toStdString();
        }
        // Ticking the box again must bring the flags back, sampled on the nested component and on
        // a top-level one.
        dialog->Chk_ShowLinks->click();
        EXPECT_TRUE(inner->LinkFlagVisible());
        EXPECT_TRUE(image->RemarkFlagVisible());
    }

    TEST_F(MainWindowSettingsTest, TheOptionsCommandWithoutAProjectTicksTheStatusLinesLinkFlagButton)
    {
        Start();
        TUXSpeedButton* button = Form->ComLinksFlagButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsChecked());
        // The command shows the dialog modally: the link-flag box is unticked in it, then it
        // is closed.
        int clicks = 0;
        // The trigger below does not return until the dialog closes, so the answer has to come
        // from a timer that runs inside the modal event loop.
        QTimer answer;
        answer.setInterval(0);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // With an interval of 0 the timer can fire before the dialog is up; such a round does
            // nothing and the next one tries again.
            auto* dialog = qobject_cast<TFrmAppSetting*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the click, so that a further timeout cannot toggle the box a second
            // time.
            answer.stop();
            dialog->Chk_ShowLinks->click();
            ++clicks;
            dialog->reject();
        });
        answer.start();
        // Updated before the trigger, because a disabled QAction ignores trigger().
        Form->ActionListUpdate();
        Form->Action(QStringLiteral("Act_Display_Setting"))->trigger();
        // Covers the case where no dialog appeared and the timer is still running; the click count
        // then fails the test.
        answer.stop();
        ASSERT_EQ(clicks, 1);
        // The dialog was rejected, yet the change stands: closing it does not undo what a control
        // has already stored.
        EXPECT_FALSE(button->IsChecked());
        EXPECT_FALSE(GetAppOption().Read(QStringLiteral("comLinkFlagVisible"), true, QStringLiteral("app")).toBool());
    }

    TEST_F(MainWindowSettingsTest, PageOptionsReachTheOpenPageAndAreStoredAsTheyChange)
    {
        Start(MakeProject(QStringLiteral("page")));
        std::unique_ptr<TFrmAppSetting> dialog = OpenSettings();
        TVantPageWorker* worker = Form->PageWorker();
        dialog->Chk_Page_ShowGrid->click();
        EXPECT_TRUE(worker->IsShowGrid());
        // Read straight after the click, with the dialog still open, so the value cannot come from
        // a save on closing.
        EXPECT_TRUE(QJsonDocument::fromJson(ReadFileBytes(OptionsFile()))
                        .object()
                        .value("pageworker")
                        .toObject()
                        .value("isShowGrid")
                        .toBool());
        // SetUp does not fix this option, so the test flips whatever state it finds and compares
        // with the box instead of a constant.
        dialog->Chk_Page_SnapToGrid->setChecked(!dialog->Chk_Page_SnapToGrid->isChecked());
        EXPECT_EQ(worker->IsSnapToGrid(), dialog->Chk_Page_SnapToGrid->isChecked());
        EXPECT_EQ(GetAppOption().GetIsSnapToGrid(), worker->IsSnapToGrid());
        // The pairing is easy to misread: the Opacity button selects FsInvisible and the
        // Transparent button selects FsVisible, in the worker and in the option alike.
        dialog->Rb_Page_Opacity->click();
        EXPECT_EQ(worker->FreezeState(), FsInvisible);
        EXPECT_EQ(GetAppOption().GetGroupFreezeBgTransparency(), FsInvisible);
        dialog->Rb_Page_Transparent->click();
        EXPECT_EQ(worker->FreezeState(), FsVisible);
        dialog->GuideLineColorBox1->SetSolidColor(0xFFAA3300u);
        EXPECT_EQ(Form->PageWorkContainer()->GuideLineColor(), 0xFFAA3300u);
        EXPECT_EQ(GetAppOption().GetGuideLineColor(), 0xFFAA3300u);
        // The page's background colour is the page's, not an option.
        const QByteArray before = ReadFileBytes(OptionsFile());
        // The colour must reach the worker while the options file stays the same byte for byte.
        dialog->Ccb_Page_BackgroundColor->SetSolidColor(0xFFFFEEDDu);
        EXPECT_EQ(worker->BackgroundColor(), 0xFFFFEEDDu);
        EXPECT_EQ(ReadFileBytes(OptionsFile()), before);
        dialog->Chk_Page_IsShowShellFrame->click();
        EXPECT_FALSE(worker->IsShowShellFrame());
        dialog->Chk_Page_IsShowShellFrame->click();
        EXPECT_TRUE(worker->IsShowShellFrame());
        // SetUp does not reset these three options, so they are put back here for the tests that
        // follow; TearDown's Save writes them out.
        GetAppOption().SetGuideLineColor(0xFF41C7D6u);
        GetAppOption().SetGroupFreezeBgTransparency(FsLightVisible);
        GetAppOption().SetIsSnapToGrid(false);
    }

    TEST_F(MainWindowSettingsTest, RestoringTheDefaultsAskedNoChangesNothingAndYesKeepsTheServiceAndProxy)
    {
        // Set and saved before the window starts, so that they count as existing user settings
        // when the defaults are restored.
        GetAppOption().SetWebServiceURL(QStringLiteral("http://127.0.0.1:9/"));
        GetAppOption().Proxy().SetProxyAddress(QStringLiteral("127.0.0.1"));
        GetAppOption().Proxy().SetProxyProt(3128);
        GetAppOption().Save();
        // The window frees the settings store when it closes: it is asked anew each time.
        Start(MakeProject(QStringLiteral("defaults")));
        std::unique_ptr<TFrmAppSetting> dialog = OpenSettings();
        ChooseGridSize(*dialog, QStringLiteral("50"));
        dialog->Chk_Page_ShowGrid->click();
        ASSERT_TRUE(Form->PageWorker()->IsShowGrid());
        // Together with the grid changes above, this moves values away from their defaults in the
        // worker, the options and the backup manager, so the reset has something to undo in each.
        dialog->NumberEdit_BackupInternal->setText(QStringLiteral("30"));
        QTest::keyClick(dialog->NumberEdit_BackupInternal, Qt::Key_Return);
        TBackupManager* backups = Form->ProjectManager()->BackupManager.get();
        ASSERT_NE(backups, nullptr);
        ASSERT_EQ(backups->GetBackupInterval(), 30 * 60000);
        const QByteArray stored = ReadFileBytes(OptionsFile());

        // The fixture's log supplies the answer to the question and records the request, so no
        // message box waits for a user.
        Log.Answer = mrNo;
        dialog->RestoreDefaults();
        ASSERT_EQ(Log.Requests.size(), 1);
        EXPECT_EQ(Log.Requests.first().Text, QStringLiteral("确定要恢复默认设置吗？"));
        EXPECT_EQ(Log.Requests.first().Title, QStringLiteral("提示"));
        // After No, the file must match the bytes taken just before the question; the option and
        // the box are checked as well.
        EXPECT_EQ(ReadFileBytes(OptionsFile()), stored);
        EXPECT_EQ(GetAppOption().GetGridSize(), 50);
        EXPECT_TRUE(dialog->Chk_Page_ShowGrid->isChecked());

        Log.Answer = mrYes;
        // Yes has to reach the options, the dialog's own controls, the open page and the running
        // backup manager. A reset of the options alone would leave the other three on the old
        // values.
        dialog->RestoreDefaults();
        EXPECT_EQ(GetAppOption().GetGridSize(), 10);
        EXPECT_FALSE(GetAppOption().GetIsShowGrid());
        EXPECT_EQ(dialog->Cmb_Page_GridSize->currentText(), QStringLiteral("10"));
        EXPECT_FALSE(dialog->Chk_Page_ShowGrid->isChecked());
        EXPECT_FALSE(Form->PageWorker()->IsShowGrid());
        EXPECT_EQ(Form->PageWorker()->SnapGridSize(), 10);
        EXPECT_EQ(dialog->NumberEdit_BackupInternal->text(), QStringLiteral("10"));
        EXPECT_EQ(backups->GetBackupInterval(), 10 * 60000) << "the open project's backups follow the default";
        EXPECT_EQ(GetAppOption().GetWebServiceURL(), QStringLiteral("http://127.0.0.1:9/"));
        EXPECT_EQ(GetAppOption().Proxy().GetProxyAddress(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(GetAppOption().Proxy().GetProxyProt(), 3128);
        // The file is parsed as well, to show that the kept address and the restored grid size
        // were both saved.
        const QJsonObject file = QJsonDocument::fromJson(ReadFileBytes(OptionsFile())).object();
        EXPECT_EQ(file.value("app").toObject().value("webServiceURL").toString(),
                  QStringLiteral("http://127.0.0.1:9/"));
        EXPECT_EQ(file.value("pageworker").toObject().value("gridSize").toInt(), 10);
        // TearDown clears the service address but not the proxy, so the proxy is emptied here.
        GetAppOption().Proxy().SetProxyAddress(QString());
        GetAppOption().Proxy().SetProxyProt(0);
    }

    TEST_F(MainWindowSettingsTest, TheCategoriesFollowTheLanguageAndTheService)
    {
        Start();
        // The two leading spaces belong to the entry texts, and the comparison is exact.
        const QStringList twoEntries{QStringLiteral("  页面"), QStringLiteral("  系统")};
        EXPECT_EQ(OpenSettings()->CategoryTexts(), twoEntries) << "no cloud sync without a service";
        GetAppOption().SetWebServiceURL(QStringLiteral("http://127.0.0.1:9/"));
        // A new dialog is opened after the address is set, and its list has the third entry that
        // the earlier one lacked.
        std::unique_ptr<TFrmAppSetting> chinese = OpenSettings();
        EXPECT_EQ(chinese->CategoryTexts(), twoEntries + QStringList{QStringLiteral("  云同步")});
        // Row 2 is the third entry, so choosing it in the list must switch both the current
        // setting and the visible page.
        chinese->Lst_SettingType->setCurrentRow(2);
        EXPECT_EQ(chinese->CurrentSetting(), StSync);
        EXPECT_EQ(chinese->Pages->currentWidget(), chinese->Pnl_Sync);
        chinese->Chk_Prompt_with_Close->click();
        EXPECT_EQ(GetAppOption().GetIsPromptSyncWithClose(), chinese->Chk_Prompt_with_Close->isChecked());
        // The second click returns the option to the state it had before the test.
        chinese->Chk_Prompt_with_Close->click();

        GetLanguageManager()->SetCurrentLanaguage(EN_US);
        std::unique_ptr<TFrmAppSetting> english = OpenSettings();
        // The service address is still set, so the language alone accounts for the missing third
        // entry.
        EXPECT_EQ(english->CategoryTexts(), twoEntries);
        // Asking for a page that has no entry leaves the dialog on the page options instead of
        // showing an unlisted page.
        english->SwitchAppSetting(StSync);
        EXPECT_EQ(english->CurrentSetting(), StPage) << "no page without its entry";
    }

    TEST_F(MainWindowSettingsTest, TheOptionsButtonCtrlF1AndF1ReachTheirWindowsAndPanel)
    {
        Start(MakeProject(QStringLiteral("reach")));
        TUXSpeedButton* button = Form->SettingButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        {
            // Set up before the click, because the click blocks while the dialog is open. The
            // handler inspects the dialog and closes it with Escape, and Done() afterwards proves
            // that the handler really ran.
            TOnModal check([this](QWidget* AModal) {
                auto* dialog = qobject_cast<TFrmAppSetting*>(AModal);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->Title(), QStringLiteral("选项"));
                EXPECT_EQ(dialog->ContentSize(), QSize(900, 620));
                EXPECT_EQ(dialog->CurrentSetting(), StPage);
                // The window's command must hand over the same three objects that OpenSettings
                // passes by hand; this is what lets the other tests stand for the real command.
                EXPECT_EQ(dialog->PageWorker(), Form->PageWorker());
                EXPECT_EQ(dialog->ProjectManager(), Form->ProjectManager());
                EXPECT_EQ(dialog->PageWorkerContainer(), Form->PageWorkContainer());
                PressKey(AModal, Qt::Key_Escape);
            });
            button->click();
            EXPECT_TRUE(check.Done());
        }
        {
            TOnModal check([](QWidget* AModal) {
                auto* dialog = qobject_cast<TFrm_ShortCuts*>(AModal);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->Title(), QStringLiteral("Vantplex 快捷键"));
                EXPECT_EQ(dialog->ContentSize().width(), 640);
                // The height follows the screen by whole-number arithmetic: on a screen 1080 high
                // it is 810.
                EXPECT_EQ(dialog->ContentSize().height(), AModal->screen()->geometry().height() * 3 / 4);
                EXPECT_EQ(dialog->StringGrid1->rowCount(), 71);
                PressKey(AModal, Qt::Key_Escape);
            });
            Press(Qt::Key_F1, Qt::ControlModifier);
            EXPECT_TRUE(check.Done());
        }
        // Starts from panel 0, hidden, so F1 has to do two things to pass: show the right panel
        // and switch it to panel 1.
        Form->ShowRightPanel(0);
        Form->SetRightPanelHidden(true);
        Press(Qt::Key_F1);
        EXPECT_TRUE(Form->IsRightPanelShown());
        EXPECT_EQ(Form->CurrentFuncPanelType(), 1);
        EXPECT_TRUE(Form->HelpButton()->IsChecked());
    }

} // namespace
} // namespace vantplex::test

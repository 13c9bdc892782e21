// The options dialog (its page and system categories, over a main window with a project)
// and the shortcut list, rendered offscreen on one sheet and compared with its reference
// (tests/fixtures/gallery/settings-dialogs.png); a deliberate change updates it:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_app --gtest_filter='SettingsGallery.*'
#include <QTableWidget>

#include "MainWindowFixture.h"
#include "app/dialogs/FormAppSetting.h"
#include "app/dialogs/FormShortCuts.h"
#include "support/GallerySheet.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    class SettingsGallery : public MainWindowTest {};

    TEST_F(SettingsGallery, OptionsCategoriesAndTheShortcutList)
    {
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        struct TRestoreFlash {
            int Time;
            ~TRestoreFlash() { QApplication::setCursorFlashTime(Time); }
        } restoreFlash{flashTime};
        TAppOption& options = GetAppOption();
        options.SetGridSize(10);
        options.SetIsShowGrid(false);
        options.SetAutoBackupInternal(10);
        options.SetCleanHistoryProjectDirectorySize(200);
        options.Save();
        Start(MakeProject(QStringLiteral("gallery")));

        QList<std::pair<QString, QImage>> looks;
        {
            TFrmAppSetting dialog(Form.get());
            dialog.SetPageWorker(Form->PageWorker());
            dialog.SetProjectManager(Form->ProjectManager());
            dialog.SetPageWorkerContainer(Form->PageWorkContainer());
            dialog.SwitchAppSetting(StPage);
            looks << std::pair{QStringLiteral("options: page"), GrabWindow(&dialog)};
            dialog.SwitchAppSetting(StSystem);
            looks << std::pair{QStringLiteral("options: system"), GrabWindow(&dialog)};
        }
        {
            TFrm_ShortCuts list(Form.get());
            list.StringGrid1->selectRow(2);
            looks << std::pair{QStringLiteral("shortcuts"), GrabWindow(&list)};
        }
        const QString difference = SaveLooksSheet(looks, QStringLiteral("settings-dialogs"), 3);
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test

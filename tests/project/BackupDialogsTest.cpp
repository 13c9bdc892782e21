// The backup dialogs: the size prompt at start-up, the history dialog's thumbnails (the
// ones in view, at their size, while their version is shown), its typed confirmation and
// restores, and the clean dialog's choice and deletion.
#include "project/ProjectManagerTestSupport.h"

#include "controls/ControlEx.h"
#include "foundation/settings/AppOption.h"
#include "project/backups/BackupEntry.h"
#include "project/backups/BackupUtils.h"
#include "project/dialogs/FormBackupDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QTest>

namespace vantplex::test {
namespace {

    // The backup manager's clock stands still at this moment, so that ages, file names and the
    // dates shown can be compared exactly.
    const QDateTime KNow(QDate(2026, 3, 31), QTime(12, 0, 0));

    // Polls with qWait, which runs the event loop, so timers and queued signals that the condition
    // depends on are delivered. The condition is asked once more after the loop, so one that comes
    // true during the last wait still counts. It is called many times and must therefore have no
    // side effects.
    template <typename F>
    bool WaitFor(F AReady, int AMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!AReady() && timer.elapsed() < AMs)
            QTest::qWait(5);
        return AReady();
    }

    class BackupDialogsTest : public TManagerTest {
    protected:
        void SetUp() override
        {
            TManagerTest::SetUp();
            // Application-wide options: the limit of 200 is the one the prompt's text names, and a
            // test that switches the check off must not leave it off for the next.
            GetAppOption().SetIsCleanProjectMoreThanSettingSize(true);
            GetAppOption().SetCleanHistoryProjectDirectorySize(200);
            TBackupManager::SetNowFunction([] { return KNow; });
        }
        void TearDown() override
        {
            // Both hooks are static and would outlive the test. They hold lambdas that refer to
            // the test's fixture or to locals, so they are cleared before the fixture goes.
            TBackupUtils::OnSizeChecked = nullptr;
            TFrmProjectHistory::OnAskRestoreFileName = nullptr;
            GetAppOption().SetIsCleanProjectMoreThanSettingSize(true);
            TManagerTest::TearDown();
        }

        // A sparse file of that size, an hour old, in the backup folder.
        static void PlantSized(const QString& AName, qint64 ASize)
        {
            // The file gets its length from resize alone, with no content written, which keeps
            // hundreds of megabytes cheap. Its time is set from the real clock, not from KNow.
            ForceCreateDirectory(GetBackupPath());
            QFile file(GetBackupPath() + "/" + AName);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(ASize));
            ASSERT_TRUE(
                file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }

        // Runs the size check; the size it measured and whether it asked.
        qint64 Check(bool& AAsked)
        {
            // -2 means that the hook has not been called. It has to differ from -1, which is
            // reported when no check starts.
            qint64 measured = -2;
            TBackupUtils::OnSizeChecked = [&](qint64 ASize) { measured = ASize; };
            AAsked = false;
            // In place before the check starts, since a prompt left open would block. Any modal
            // window is closed, but only a TFrmCheckAlert counts as asking.
            TOnModal onModal([&](QWidget* AModal) {
                auto* alert = qobject_cast<TFrmCheckAlert*>(AModal);
                AAsked = alert != nullptr;
                if (alert) {
                    EXPECT_EQ(alert->Lab_Content->text(), QStringLiteral("备份文件大小已超200M，是否立即清理？"));
                }
                AModal->close();
            });
            TBackupUtils::CheckBackupDiskSizeAndClean();
            EXPECT_TRUE(WaitFor([&] { return measured != -2; }));
            // The size can be reported before the prompt appears. The extra turns of the event
            // loop give a prompt time to come, so that "not asked" means something.
            QTest::qWait(50);
            return measured;
        }

        // A backup of a project of that name whose time is ADaysOld days before KNow.
        static QString PlantBackupOf(const QString& AID, const QString& AName, int ADaysOld, const QByteArray& ABytes)
        {
            // One time goes into both the property text and the file name, so the two agree.
            // ADaysOld of 1 gives 2026-03-30 12:00:00.
            const QDateTime time = KNow.addDays(-ADaysOld);
            TBackupEntry entry(nullptr, QString());
            entry.ProjectID = AID;
            entry.ProjectName = AName;
            entry.BackupTime = time;
            entry.ProjectPath = "/nowhere/" + AName + ".vx";
            const QString path = GetBackupPath() + "/" + TBackupEntry::MakeFileName(AID, AName, time);
            ForceCreateDirectory(GetBackupPath());
            // The project's own archive becomes the backup: its entries stay as they are, apart
            // from Vant.property, which is put in with the data of this entry.
            WriteBytes(path, PatchArchive(ABytes, {{"Vant.property", entry.PropertyText()}}));
            return path;
        }
    };

    TEST_F(BackupDialogsTest, TheSizePromptComesAtTheLimitAndNotAByteBelow)
    {
        // Two files of 104857600 bytes make 209715200, which is 200 * 1024 * 1024: exactly the
        // limit, and that already asks.
        PlantSized("{A}-a-20260101000000.vxbak", 104857600);
        PlantSized("{B}-b-20260101000000.vxbak", 104857600);
        bool asked = false;
        EXPECT_EQ(Check(asked), 209715200);
        EXPECT_TRUE(asked);

        // One byte less in the second file gives 209715199 in all, and the prompt must stay away.
        QFile(GetBackupPath() + "/{B}-b-20260101000000.vxbak").resize(104857599);
        EXPECT_EQ(Check(asked), 209715199);
        EXPECT_FALSE(asked);
    }

    TEST_F(BackupDialogsTest, NotAskingAgainSwitchesTheCheckOff)
    {
        // This file alone reaches the limit, so only the switched-off option can keep the prompt
        // from coming.
        PlantSized("{A}-a-20260101000000.vxbak", 209715200);
        {
            TFrmCheckAlert alert;
            EXPECT_FALSE(alert.Chk_NoAlert->IsChecked());
            alert.Chk_NoAlert->SetIsChecked(true);
            // Asked while the alert is still open: the tick has to reach the option at once, not
            // on closing.
            EXPECT_FALSE(GetAppOption().GetIsCleanProjectMoreThanSettingSize());
        }
        bool asked = true;
        EXPECT_EQ(Check(asked), -1); // no check started
        EXPECT_FALSE(asked);
        // A new alert takes its tick from the stored option, so the choice is not tied to the
        // first window.
        TFrmCheckAlert again;
        EXPECT_TRUE(again.Chk_NoAlert->IsChecked());
    }

    TEST_F(BackupDialogsTest, TheRestoreButtonShowsItsWholeCaption)
    {
        TFrmProjectHistory dialog;
        // Shown first, so that the layout has given the button its real width before it is
        // compared with the size hint.
        dialog.show();
        QPushButton* restore = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("恢复项目"))
                restore = button;
        ASSERT_NE(restore, nullptr);
        EXPECT_GE(restore->width(), restore->sizeHint().width());
    }

    // The history decodes the thumbnails of the version it shows as they come into view, at
    // the size it shows them, and lets the version go when it no longer shows it.
    TEST_F(BackupDialogsTest, TheHistoryDecodesTheThumbnailsInViewAtTheirSizeWhileItShowsTheirVersion)
    {
        auto manager = Open(MakeProject("album.vx", 80));
        const QList<TVantPage*> pages = manager->GetMainModule()->GetAllChildPages(false);
        for (int i = 0; i < pages.size(); ++i) {
            QImage thumb(400, 300, QImage::Format_RGB32);
            // Neighbouring pages differ by 4 degrees of hue, so a thumbnail's colour tells which
            // page it came from: page 1 has hue 4, page 89 has 356, and page 90 starts again at 0.
            thumb.fill(QColor::fromHsv(i * 4 % 360, 200, 200));
            pages[i]->SetThumb(thumb);
        }
        ASSERT_TRUE(manager->Save());
        WaitLoaded(manager->BackupManager.get());
        ASSERT_NE(manager->BackupManager->ForceBackup(bmNormal), nullptr);

        TFrmProjectHistory dialog;
        dialog.SetHistoryManager(manager->BackupManager.get());
        dialog.show();
        // The dialog picks its entry some time after it is shown, so each test waits for it before
        // looking at the lists.
        ASSERT_TRUE(WaitFor([&] { return dialog.CurrentHistoryEntry() != nullptr; }));
        TBackupEntry* entry = dialog.CurrentHistoryEntry();
        QListWidget* thumbs = dialog.Lst_HistoryThumb;
        ASSERT_EQ(thumbs->count(), pages.size());
        // Counts the decoded thumbnails: an item whose thumbnail has not been decoded has a null
        // icon.
        const auto shown = [thumbs] {
            int count = 0;
            for (int i = 0; i < thumbs->count(); ++i)
                count += thumbs->item(i)->icon().isNull() ? 0 : 1;
            return count;
        };
        const int inView = shown();
        EXPECT_GT(inView, 0);
        EXPECT_LT(inView, pages.size() / 2) << "only the thumbnails in view are decoded";
        // 400 x 300 fits 120 x 90 exactly at a factor of 0.3. A single available size shows that
        // the full picture is not kept beside it.
        EXPECT_EQ(thumbs->item(0)->icon().availableSizes(), QList<QSize>{QSize(120, 90)}) << "at the size shown";
        EXPECT_TRUE(thumbs->item(pages.size() - 1)->icon().isNull());

        // Scrolled to the end, the last pages' thumbnails are decoded, in their colours.
        thumbs->verticalScrollBar()->setValue(thumbs->verticalScrollBar()->maximum());
        // No event loop runs between the scroll and this read, so the decoding has to happen while
        // the scroll bar's value changes.
        const QIcon last = thumbs->item(pages.size() - 1)->icon();
        ASSERT_FALSE(last.isNull());
        // The middle of the 120 x 90 picture, away from its edges. Only the hue is compared, so
        // small shifts in saturation or brightness do not matter.
        const QColor colour = last.pixmap(QSize(120, 90)).toImage().pixelColor(60, 45);
        EXPECT_EQ(colour.hsvHue(), QColor::fromHsv((pages.size() - 1) * 4 % 360, 200, 200).hsvHue());
        // Jumping to the end passes over the middle pages, which must stay undecoded.
        EXPECT_LT(shown(), pages.size());

        // Closed, the dialog lets the version go.
        dialog.reject();
        // The manager still holds the entry after the dialog closes, so it can be asked here. What
        // must be gone is its loaded content: the names and the thumbnails.
        EXPECT_TRUE(entry->NameList.isEmpty());
        EXPECT_TRUE(entry->Thumb(0, QSize(120, 90)).isNull());
    }

    // A backup written while the history is open prunes the backups whose files are gone:
    // the version shown among them is let go without the dialog touching its entry, and
    // restoring it tells the user that it is gone and shows the list as it is now.
    TEST_F(BackupDialogsTest, AVersionPrunedWhileTheHistoryShowsItIsNeitherRestoredNorTouched)
    {
        auto manager = Open(MakeProject("album.vx", 40));
        WaitLoaded(manager->BackupManager.get());
        TBackupEntry* shownEntry = manager->BackupManager->ForceBackup(bmNormal);
        ASSERT_NE(shownEntry, nullptr);
        QStringList told;
        // The fixture's responder is dropped first so that the local one answers. It records every
        // request, which lets the test see which questions were asked.
        Responder.reset();
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            told << ARequest.Text;
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            // This text would pass the typed confirmation, so nothing but the missing version can
            // stop the restore.
            answer.TypedText = QStringLiteral("ok");
            return answer;
        });
        TFrmProjectHistory dialog;
        dialog.SetHistoryManager(manager->BackupManager.get());
        dialog.show();
        ASSERT_TRUE(WaitFor([&] { return dialog.CurrentHistoryEntry() == shownEntry; }));

        // The last use of what shownEntry points to. The next backup prunes that entry, and from
        // then on the pointer may only be compared, not followed.
        ASSERT_TRUE(QFile::remove(shownEntry->BackupFilename));
        // A minute on: the new backup does not take the name of the one removed.
        TBackupManager::SetNowFunction([] { return KNow.addSecs(60); });
        TBackupEntry* newer = manager->BackupManager->ForceBackup(bmNormal);
        ASSERT_NE(newer, nullptr);
        const QList<TBackupEntry*> listed = manager->BackupManager->BackupList();
        ASSERT_FALSE(listed.contains(shownEntry)) << "the shown one pruned";

        // Scrolled, and asked to restore: the version is gone.
        QScrollBar* scroll = dialog.Lst_HistoryThumb->verticalScrollBar();
        // Scrolling normally decodes thumbnails of the version shown, so this would reach the
        // pruned entry if the dialog still held on to it.
        scroll->setValue(scroll->maximum());
        dialog.done(mrOk);
        // A refused restore leaves the dialog open with its result still 0, so the user can choose
        // another version.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
        // Exactly one message: the check for the missing version comes before the typed
        // confirmation, which is never asked for.
        EXPECT_EQ(told, QStringList{QStringLiteral("该备份版本已不存在。")});
        EXPECT_EQ(dialog.Lst_HistoryRecord->count(), listed.size());
        EXPECT_EQ(dialog.CurrentHistoryEntry(), newer) << "the newest shown";

        dialog.reject();
        // The version that took the place of the pruned one is let go on closing like any other.
        EXPECT_TRUE(newer->NameList.isEmpty());
    }

    TEST_F(BackupDialogsTest, OnlyTypedOkRestoresIntoTheOpenProject)
    {
        auto manager = Open(MakeProject("shop.vx"));
        WaitLoaded(manager->BackupManager.get());
        ASSERT_NE(manager->BackupManager->ForceBackup(bmNormal), nullptr);
        // Letter case does not matter, but the letters must stand together: "OK" and "Ok" restore,
        // "o k" does not.
        for (const QString& typed : {QStringLiteral("OK"), QStringLiteral("Ok"), QStringLiteral("o k")}) {
            Responder.reset();
            TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
                TAlertAnswer answer;
                answer.ModalResult = mrOk;
                // Only the requests that ask for input get the typed text; any other request is
                // simply answered with OK.
                if (ARequest.Operation == TAlertOperation::InputConfirm ||
                    ARequest.Operation == TAlertOperation::InputText)
                    answer.TypedText = typed;
                return answer;
            });
            TFrmProjectHistory dialog;
            dialog.SetHistoryManager(manager->BackupManager.get());
            dialog.show();
            ASSERT_TRUE(WaitFor([&] { return dialog.CurrentHistoryEntry() != nullptr; }));
            EXPECT_TRUE(dialog.Layout4->isHidden()); // no choice of projects
            dialog.done(mrOk);
            // For "o k" the dialog stays open with result 0; for the other two it closes with
            // mrOk.
            EXPECT_EQ(dialog.isVisible(), typed == QLatin1String("o k")) << typed.toStdString();
            EXPECT_EQ(dialog.result(), typed == QLatin1String("o k") ? 0 : int(mrOk)) << typed.toStdString();
        }
    }

    TEST_F(BackupDialogsTest, AGlobalRestoreWritesTheChosenPathWithItsExtensionAndOpensIt)
    {
        const QByteArray bytes = ReadBytes(MakeProject("shop.vx"));
        PlantBackupOf("C0000000-0000-4000-8000-0000000000C0", "shop", 1, bytes);
        // Stands in for the question about the target file. The path is given without an extension
        // on purpose: the restore has to make "restored/x.vx" of "restored/x".
        TFrmProjectHistory::OnAskRestoreFileName = [this](const QString&) { return PathOf("restored/x"); };
        QString opened;
        Responder.reset();
        TScopedAlertResponder responder([](const TAlertRequest&) {
            TAlertAnswer answer;
            answer.ModalResult = mrOk;
            answer.TypedText = QStringLiteral("ok");
            return answer;
        });
        // ShowProjectHistory does not return until its dialog is closed, so the dialog has to be
        // worked from this handler, set up beforehand. A failed ASSERT inside leaves only the
        // lambda, not the test.
        TOnModal onModal([&](QWidget* AModal) {
            auto* dialog = qobject_cast<TFrmProjectHistory*>(AModal);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(WaitFor([&] { return dialog->CurrentHistoryEntry() != nullptr; }));
            EXPECT_EQ(dialog->Cmb_SwitchProject->currentText(), QStringLiteral("shop"));
            // For a backup one day old the row reads 2026/03/30 12:00:00.
            EXPECT_EQ(dialog->Lst_HistoryRecord->item(0)->text(), KNow.addDays(-1).toString("yyyy/MM/dd HH:mm:ss"));
            dialog->done(mrOk);
        });
        TBackupUtils::ShowProjectHistory(nullptr, [&](const QString& APath) { opened = APath; });
        // The callback receives the completed path, not the one that was chosen.
        EXPECT_EQ(opened, PathOf("restored/x.vx"));
        // The restored project is the backup file byte for byte, including the Vant.property entry
        // planted in it.
        EXPECT_EQ(ReadBytes(PathOf("restored/x.vx")), ReadBytes(GetBackupPath() + "/" + BackupFiles().first()));
    }

    TEST_F(BackupDialogsTest, TheHistoryOfEveryProjectShowsTheProjectAskedForFirst)
    {
        const QByteArray bytes = ReadBytes(MakeProject("shop.vx"));
        // "shop" has the newest backup: it comes first in the list of projects.
        PlantBackupOf("A0000000-0000-4000-8000-0000000000A0", "blog", 3, bytes);
        PlantBackupOf("C0000000-0000-4000-8000-0000000000C0", "shop", 1, bytes);
        // The project asked for is found by the path recorded in its backups,
        // "/nowhere/<name>.vx". A path that no backup has, or an empty one, falls back to the
        // project with the newest backup, here "shop".
        struct TCase {
            QString Asked;
            QString Shown;
        };
        for (const TCase& c : {TCase{"/nowhere/blog.vx", "blog"}, TCase{"/nowhere/shop.vx", "shop"},
                               TCase{"/nowhere/other.vx", "shop"}, TCase{QString(), "shop"}}) {
            SCOPED_TRACE(c.Asked.toStdString());
            TOnModal onModal([&](QWidget* AModal) {
                auto* dialog = qobject_cast<TFrmProjectHistory*>(AModal);
                ASSERT_NE(dialog, nullptr);
                ASSERT_TRUE(WaitFor([&] { return dialog->CurrentHistoryEntry() != nullptr; }));
                // The drop-down and the entry shown are checked separately, as they could disagree
                // if only one of them followed the request.
                EXPECT_EQ(dialog->Cmb_SwitchProject->currentText(), c.Shown);
                EXPECT_EQ(dialog->CurrentHistoryEntry()->ProjectName, c.Shown);
                dialog->done(mrCancel);
            });
            // Needs no callback for opening, since the handler cancels and nothing is restored.
            TBackupUtils::ShowProjectHistory(nullptr, nullptr, c.Asked);
        }
    }

    TEST_F(BackupDialogsTest, ADamagedVersionSaysSo)
    {
        auto manager = Open(MakeProject("shop.vx"));
        WaitLoaded(manager->BackupManager.get());
        // The two backups are stamped 11:59:00 and 12:00:00, so they get different file names and
        // a fixed order: the newer in row 0, the older in row 1.
        TBackupManager::SetNowFunction([] { return KNow.addSecs(-60); });
        TBackupEntry* older = manager->BackupManager->ForceBackup(bmNormal);
        TBackupManager::SetNowFunction([] { return KNow; });
        ASSERT_NE(manager->BackupManager->ForceBackup(bmNormal), nullptr);
        ASSERT_NE(older, nullptr);
        TFrmProjectHistory dialog;
        dialog.SetHistoryManager(manager->BackupManager.get());
        dialog.show();
        ASSERT_TRUE(WaitFor([&] { return dialog.CurrentHistoryEntry() != nullptr; }));
        ASSERT_EQ(dialog.Lst_HistoryRecord->count(), 2);
        // Spoilt only now, with the list filled and the newer version on show, so that the damage
        // is met when the row is chosen and not while loading.
        WriteBytes(older->BackupFilename, "not an archive");
        dialog.Lst_HistoryRecord->setCurrentRow(1);
        EXPECT_TRUE(Boxes.contains(QStringLiteral("Ok:备份文件已损坏"))) << Boxes.join('|').toStdString();
        // No version is current after the failure. Keeping the former one would let a restore take
        // a version other than the row selected.
        EXPECT_EQ(dialog.CurrentHistoryEntry(), nullptr);
    }

    TEST_F(BackupDialogsTest, TheCleanDialogTicksMonthOldProjectsAndDeletesWhatIsTicked)
    {
        const QByteArray bytes = ReadBytes(MakeProject("shop.vx"));
        // The newest backup of each project decides: at 29 days "a" is not ticked, at 30 days "b"
        // just is, and at 40 days "c" is. The two files of "b" make one row, hence three rows for
        // four files.
        const QString a1 = PlantBackupOf("A0000000-0000-4000-8000-0000000000A0", "a", 29, bytes);
        const QString b1 = PlantBackupOf("B0000000-0000-4000-8000-0000000000B0", "b", 30, bytes);
        const QString b2 = PlantBackupOf("B0000000-0000-4000-8000-0000000000B0", "b", 31, bytes);
        const QString c1 = PlantBackupOf("C0000000-0000-4000-8000-0000000000C0", "c", 40, bytes);
        TFrmCleanBackup dialog;
        dialog.show();
        ASSERT_TRUE(WaitFor([&] { return dialog.Lst_Projects->count() == 3; }));
        QMap<QString, bool> ticked;
        // The first line of a row's text is the project's name, which serves as the key here.
        for (int i = 0; i < dialog.Lst_Projects->count(); ++i)
            ticked[dialog.Lst_Projects->item(i)->text().section('\n', 0, 0)] =
                dialog.Lst_Projects->item(i)->checkState() == Qt::Checked;
        EXPECT_EQ(ticked, (QMap<QString, bool>{{"a", false}, {"b", true}, {"c", true}}));
        // 29 days before 31 March 2026 is 2026-03-02.
        EXPECT_TRUE(
            dialog.Lst_Projects->item(0)->text().contains("最后备份时间：" + KNow.addDays(-29).toString("yyyy-MM-dd")));

        // Has to be set before done, which asks the question.
        YesNoAnswer = mrYes;
        dialog.done(mrOk);
        EXPECT_TRUE(Boxes.contains(QStringLiteral("YesNo:确定要删除吗？")));
        // While it cleans, the ticks stay as they were: a click on a ticked row changes nothing.
        ASSERT_TRUE(dialog.IsCleaning());
        QListWidgetItem* c = nullptr;
        for (int i = 0; i < dialog.Lst_Projects->count(); ++i)
            if (dialog.Lst_Projects->item(i)->text().startsWith("c\n"))
                c = dialog.Lst_Projects->item(i);
        ASSERT_NE(c, nullptr);
        // Clicks the middle of a ticked row as a user would; on an idle list such a click could
        // take the tick away.
        QTest::mouseClick(dialog.Lst_Projects->viewport(), Qt::LeftButton, {},
                          dialog.Lst_Projects->visualItemRect(c).center());
        EXPECT_EQ(c->checkState(), Qt::Checked);
        EXPECT_FALSE(dialog.Chk_SelectAll->isEnabled());
        // The controls come back once the cleaning has ended, and only then are the files looked
        // at.
        ASSERT_TRUE(WaitFor([&] { return !dialog.IsCleaning(); }));
        EXPECT_TRUE(dialog.Lst_Projects->isEnabled());
        EXPECT_TRUE(dialog.Chk_SelectAll->isEnabled());
        EXPECT_TRUE(QFileInfo::exists(a1));
        // Both files of "b" go, the one of 30 days as well as the older one: a tick stands for the
        // whole project, not for single backups.
        EXPECT_FALSE(QFileInfo::exists(b1));
        EXPECT_FALSE(QFileInfo::exists(b2));
        EXPECT_FALSE(QFileInfo::exists(c1));
        ASSERT_EQ(dialog.Lst_Projects->count(), 1);
        EXPECT_TRUE(dialog.Lst_Projects->item(0)->text().startsWith("a\n"));
        EXPECT_TRUE(dialog.isVisible()); // OK cleans, it does not close
    }

    // Records the texts the style draws as item texts (a combo box's caption among them).
    class TTextRecordingStyle : public QProxyStyle {
    public:
        // Notes the text and then passes the call on unchanged, so the recording does not alter
        // what is drawn.
        void drawItemText(QPainter* APainter, const QRect& ARect, int AFlags, const QPalette& APalette, bool AEnabled,
                          const QString& AText, QPalette::ColorRole ARole) const override
        {
            Drawn.append(AText);
            QProxyStyle::drawItemText(APainter, ARect, AFlags, APalette, AEnabled, AText, ARole);
        }
        // Mutable because drawItemText is const in QStyle.
        mutable QStringList Drawn;
    };

    TEST_F(BackupDialogsTest, TheProjectDropDownShowsALongNameElidedAtACharacter)
    {
        const QByteArray bytes = ReadBytes(MakeProject("shop.vx"));
        // Characters of two UTF-16 units each: a cut between the two would leave half of one.
        QString name;
        // Each round adds four UTF-16 units, two for the characters and two for the emoji, so the
        // name has 160 units.
        for (int i = 0; i < 40; ++i)
            name += QStringLiteral("订单") + QString::fromUcs4(U"\U0001F600");
        PlantBackupOf("C0000000-0000-4000-8000-0000000000C0", name, 1, bytes);
        // The style and the manager are declared before the dialog and so outlive it: setStyle
        // does not take ownership, and the dialog gets only a plain pointer to the manager.
        TTextRecordingStyle style;
        std::unique_ptr<TBackupManager> global = TBackupFactory::CreateBackupManager(nullptr);
        TFrmProjectHistory dialog;
        dialog.Cmb_SwitchProject->setStyle(&style);
        dialog.SetHistoryManager(global.get());
        dialog.show();
        WaitLoaded(global.get());
        ASSERT_TRUE(WaitFor([&] { return dialog.CurrentHistoryEntry() != nullptr; }));
        QComboBox* combo = dialog.Cmb_SwitchProject;
        const QString whole = combo->currentText();
        ASSERT_TRUE(whole.startsWith(QStringLiteral("订单"))) << whole.toStdString();
        // Without this the name would fit and nothing would have to be elided, so the checks below
        // would prove nothing.
        ASSERT_GT(combo->fontMetrics().horizontalAdvance(whole), combo->width());
        // The name asks no room of the dialog.
        EXPECT_LE(combo->mapTo(&dialog, QPoint(combo->width(), 0)).x(), dialog.width());

        // Showing the dialog may already have drawn texts. After clearing, the list holds what
        // this one rendering draws, which must be the caption alone.
        style.Drawn.clear();
        QImage picture(combo->size(), QImage::Format_ARGB32_Premultiplied);
        combo->render(&picture);
        ASSERT_EQ(style.Drawn.size(), 1) << style.Drawn.join('|').toStdString();
        const QString shown = style.Drawn.first();
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // Takes off the ellipsis, which is one UTF-16 unit, and leaves the part of the name that
        // was kept.
        const QString kept = shown.chopped(1);
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_TRUE(whole.startsWith(kept)) << shown.toStdString();
        // Ending on a high surrogate would mean that the cut went through an emoji.
        EXPECT_FALSE(kept.back().isHighSurrogate()) << shown.toStdString();
        // Asks the style for the part of the box meant for text. Fitting the whole widget would
        // not be enough, as the arrow and the frame take some of its width.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        EXPECT_LE(combo->fontMetrics().horizontalAdvance(shown), field.width()) << shown.toStdString();
    }

    TEST_F(BackupDialogsTest, TheThumbnailsShowWithoutAHorizontalScrollAtTheFirstSize)
    {
        auto manager = Open(MakeProject("shop.vx", 8));
        // A page name longer than the column is wide.
        manager->GetMainModule()->GetAllChildPages(false).at(3)->SetTitle(QString(60, QChar(0x9875)));
        WaitLoaded(manager->BackupManager.get());
        ASSERT_NE(manager->BackupManager->ForceBackup(bmNormal), nullptr);
        TFrmProjectHistory dialog;
        dialog.SetHistoryManager(manager->BackupManager.get());
        dialog.show();
        ASSERT_TRUE(WaitFor([&] { return dialog.CurrentHistoryEntry() != nullptr; }));
        // The list lays its items out on its next turn of the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QListWidget* thumbs = dialog.Lst_HistoryThumb;
        ASSERT_EQ(thumbs->count(), 10);
        EXPECT_FALSE(thumbs->horizontalScrollBar()->isVisible());
        // Checked as well as the visibility, because a hidden scroll bar could still have a range
        // to scroll over.
        EXPECT_EQ(thumbs->horizontalScrollBar()->maximum(), 0);
        const int room = thumbs->viewport()->width();
        for (int i = 0; i < thumbs->count(); ++i) {
            const QRect shown = thumbs->visualItemRect(thumbs->item(i));
            EXPECT_GE(shown.left(), 0) << i;
            // QRect::right() is left + width - 1, so the last column inside the viewport is room -
            // 1.
            EXPECT_LE(shown.right(), room - 1) << i;
        }
        // Each thumbnail is shown whole.
        const QSize icon = thumbs->item(0)->icon().actualSize(thumbs->iconSize());
        ASSERT_FALSE(icon.isEmpty());
        EXPECT_GE(thumbs->visualItemRect(thumbs->item(0)).width(), icon.width());
    }

    TEST_F(BackupDialogsTest, TheOpenProjectIsNotOfferedWhenAManagerIsGiven)
    {
        auto manager = Open(MakeProject("shop.vx"));
        WaitLoaded(manager->BackupManager.get());
        // The open project does have a backup, so its absence from the list comes from being left
        // out and not from having nothing to clean.
        ASSERT_NE(manager->BackupManager->ForceBackup(bmNormal), nullptr);
        // The same content under another project ID, so this one counts as a different project and
        // is offered.
        PlantBackupOf("A0000000-0000-4000-8000-0000000000A0", "a", 1, ReadBytes(PathOf("shop.vx")));
        TFrmCleanBackup dialog;
        // Set before the dialog is shown, so that it is known when the list is filled.
        dialog.ProjectManager = manager.get();
        dialog.show();
        ASSERT_TRUE(WaitFor([&] { return dialog.Lst_Projects->count() > 0; }));
        // The wait above ends with the first row. This pause gives a second one time to arrive, so
        // that the count of 1 is not merely early.
        QTest::qWait(20);
        ASSERT_EQ(dialog.Lst_Projects->count(), 1);
        EXPECT_TRUE(dialog.Lst_Projects->item(0)->text().startsWith("a\n"));
    }

} // namespace
} // namespace vantplex::test

// The cloud dialogs: the sync dialog's looks and steps, the save prompt, the publish
// result and the cloud project list with its rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

#include "controls/ClipboardText.h"
#include "controls/ControlEx.h"
#include "controls/PromptWindows.h"
#include "controls/Uxlabel.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/settings/AppOption.h"
#include "services/cloud/CloudDialogs.h"
#include "services/cloud/CloudList.h"
#include "support/ModalDriver.h"

using vantplex::test::TScopedAlertResponder;

namespace {

// The buttons of the sync dialog's row that are not hidden, left to right by text.
QStringList ShownSyncButtons(TFrmSyncAlarmInfo& ADialog)
{
    // The order comes from this fixed list and not from the positions on screen. isHidden is asked
    // because isVisible would be false for every button while the dialog itself has not been
    // shown.
    QStringList texts;
    for (QPushButton* button : {ADialog.Btn_Download, ADialog.Btn_Upload, ADialog.Btn_Cancel})
        if (!button->isHidden())
            texts << button->text();
    return texts;
}

// The look is read from a dynamic property. A widget without it gives an empty string, which fails
// the comparison with a style name.
QString StyleOf(const QWidget* AWidget)
{
    return AWidget->property("StyleLookup").toString();
}

// The toasts shown on a dialog, by text.
QStringList ToastsOn(TFrm_Dialog& ADialog)
{
    // The search is recursive below the dialog's back rectangle. It finds toasts that still exist,
    // so a test that counts them needs a clock that stands still.
    QStringList texts;
    for (TToast* toast : ADialog.RectBack()->findChildren<TToast*>())
        texts << toast->Label()->text();
    return texts;
}

// ---------------------------------------------------------------- sync dialog

TEST(SyncDialog, EachStateAndTypeHasItsButtonsHeightAndTitle)
{
    struct TCase {
        TSyncState State;
        TSyncType Type;
        QStringList Buttons;
        int Height;
        QString Title;
        // A pointer to member lets the table name the highlighted button before any dialog exists.
        // It is applied to each case's own dialog as dialog.*c.Red.
        QPushButton* TFrmSyncAlarmInfo::*Red;
    };
    const QString download = QStringLiteral("下载"), upload = QStringLiteral("上传"), cancel = QStringLiteral("取消");
    // Height and title follow the type before the state: publishing gives 300 and its own title
    // for both push and pull. Otherwise a conflict gives 400 and a plain push or pull 450. The
    // closing type looks like the normal one for a conflict.
    const TCase cases[] = {
        {SyPull, StNormal, {download, cancel}, 450, QStringLiteral("下载"), &TFrmSyncAlarmInfo::Btn_Download},
        {SyPush, StNormal, {upload, cancel}, 450, QStringLiteral("上传"), &TFrmSyncAlarmInfo::Btn_Upload},
        {SyConflict,
         StNormal,
         {download, upload, cancel},
         400,
         QStringLiteral("云同步"),
         &TFrmSyncAlarmInfo::Btn_Download},
        {SyPush, StRelease, {upload, cancel}, 300, QStringLiteral("发布"), &TFrmSyncAlarmInfo::Btn_Upload},
        {SyPull, StRelease, {download, cancel}, 300, QStringLiteral("发布"), &TFrmSyncAlarmInfo::Btn_Download},
        {SyConflict,
         StClosing,
         {download, upload, cancel},
         400,
         QStringLiteral("云同步"),
         &TFrmSyncAlarmInfo::Btn_Download},
    };
    for (const TCase& c : cases) {
        // Packs both enum values into one number, the state in the tens and the type in the units,
        // so a failure names its case.
        SCOPED_TRACE(int(c.State) * 10 + int(c.Type));
        TFrmSyncAlarmInfo dialog;
        dialog.SetSyncType(c.Type);
        dialog.SetSyncState(c.State);
        EXPECT_EQ(ShownSyncButtons(dialog), c.Buttons);
        EXPECT_EQ(dialog.FormHeight(), c.Height);
        EXPECT_EQ(dialog.ContentSize().width(), 650);
        EXPECT_EQ(dialog.Title(), c.Title);
        EXPECT_EQ(StyleOf(dialog.*c.Red), QStringLiteral("buttonRedstyle"));
        EXPECT_EQ(StyleOf(dialog.Btn_Cancel), QStringLiteral("buttonstyle"));
        // Publishing hides the detail link and the state pictures; a conflict shows its own.
        EXPECT_EQ(dialog.Layout2->isHidden(), c.Type == StRelease || c.State == SyConflict);
        EXPECT_EQ(dialog.Lay_StateIcon->isHidden(), c.Type == StRelease || c.State == SyConflict);
        EXPECT_EQ(dialog.Lay_Icon->isHidden(), c.State != SyConflict);
        EXPECT_TRUE(dialog.Lay_Progress->isHidden());
        // The row is centred and holds exactly its buttons.
        int width = 0;
        // Sums the widths of the shown buttons. The row adds 10 pixels between neighbours, so
        // three buttons need 20 more, two need 10 and a single one none.
        for (QPushButton* button : {dialog.Btn_Download, dialog.Btn_Upload, dialog.Btn_Cancel})
            width += button->isHidden() ? 0 : button->width();
        EXPECT_EQ(dialog.Lay_BtnCenter->width(), width + 10 * (int(c.Buttons.size()) - 1));
        // Centring without a division: the space left of the row, counted twice, plus the row
        // itself must give exactly the full width.
        EXPECT_EQ(dialog.Lay_BtnCenter->x() * 2 + dialog.Lay_BtnCenter->width(), dialog.RectBack()->width());
    }
}

TEST(SyncDialog, CheckingTheDetailsAddsAHundredAndShowsBothSides)
{
    TFrmSyncAlarmInfo dialog;
    // No type is set here, and the height of 450 checked next is the one a normal download has.
    dialog.SetSyncState(SyPull);
    ASSERT_EQ(dialog.FormHeight(), 450);
    EXPECT_EQ(dialog.Lab_CheckDetail->text(), QStringLiteral("查看详情"));
    // Calls the click handler directly, so the dialog need not be shown. The height goes from 450
    // to 550.
    dialog.Lab_CheckDetailClick();
    EXPECT_EQ(dialog.FormHeight(), 550);
    EXPECT_FALSE(dialog.Lay_Detail->isHidden());
    // Both detail parts appear while the link that opened them goes away, so the details cannot be
    // asked for a second time.
    EXPECT_FALSE(dialog.Rectangle1->isHidden());
    EXPECT_TRUE(dialog.Layout2->isHidden());
    // The details lie above the buttons.
    EXPECT_LE(dialog.Lay_Detail->geometry().bottom(), dialog.Lay_BtnCenter->y());
}

TEST(SyncDialog, MessagesAndSideTexts)
{
    const QDateTime local(QDate(2024, 3, 5), QTime(9, 7, 0));
    const QDateTime cloud(QDate(2024, 2, 1), QTime(18, 30, 0));
    // Only the date part is pinned to a literal. The full texts below are built from the
    // function's own result, so they check where each time goes and not how its hours are written.
    EXPECT_TRUE(TFrmSyncAlarmInfo::FormatSyncTime(local).startsWith(QStringLiteral("2024-03-05 ")));
    const QString localTime = TFrmSyncAlarmInfo::FormatSyncTime(local);
    const QString cloudTime = TFrmSyncAlarmInfo::FormatSyncTime(cloud);
    {
        TFrmSyncAlarmInfo dialog;
        dialog.SetSyncState(SyPull);
        // The 3 must turn up in the cloud text and the 5 in the local text. Different numbers and
        // times make a mix-up of the sides visible.
        dialog.InitMsg(3, 5, local, cloud);
        EXPECT_EQ(dialog.Txt_SyncMsg->text(),
                  QStringLiteral("检查到云端有新数据，即将覆盖你本地的数据，点击“下载”继续。"));
        EXPECT_EQ(dialog.Txt_CloudInfo->text(),
                  QStringLiteral("云端数据\n\n最后修改时间：%1\n页面数量：3").arg(cloudTime));
        EXPECT_EQ(dialog.Txt_LocalInfo->text(),
                  QStringLiteral("本地数据\n\n最后修改时间：%1\n页面数量：5").arg(localTime));
    }
    {
        TFrmSyncAlarmInfo dialog;
        dialog.SetSyncState(SyPush);
        // No pages and a null time stand for a cloud side without data, which is reported as "无"
        // in place of a time and a count.
        dialog.InitMsg(0, 2, local, QDateTime());
        EXPECT_EQ(dialog.Txt_SyncMsg->text(), QStringLiteral("即将使用你本地的数据覆盖云上的数据，点击“上传”继续。"));
        EXPECT_EQ(dialog.Txt_CloudInfo->text(), QStringLiteral("云端数据\n\n\n无"));
    }
    {
        TFrmSyncAlarmInfo dialog;
        dialog.SetSyncState(SyConflict);
        dialog.InitMsg(3, 5, local, cloud);
        // The conflict message already carries both times, cloud first, so the side text stays
        // empty.
        EXPECT_EQ(dialog.Txt_SyncMsg->text(),
                  QStringLiteral("检查到当前项目数据与云端数据有冲突。\n\n云端数据最后更新时间：%1\n"
                                 "当前项目最后保存时间：%2\n\n请你选择需要同步方式。")
                      .arg(cloudTime, localTime));
        EXPECT_EQ(dialog.Txt_CloudInfo->text(), QString());
    }
}

// Walks one upload from start to end: the click starts it, the busy dialog refuses to close,
// IsComplete turns the same button into the closing one, and a second click ends the dialog.
TEST(SyncDialog, WhileUploadingItCannotBeClosedThenCompletesWithOk)
{
    TFrmSyncAlarmInfo dialog;
    dialog.SetSyncType(StNormal);
    dialog.SetSyncState(SyPush);
    dialog.InitMsg(1, 2, QDateTime::currentDateTime(), QDateTime::currentDateTime());
    int uploads = 0, downloads = 0;
    // The callbacks only count. Nothing completes by itself, so the dialog stays busy until the
    // test calls IsComplete.
    dialog.OnUploadProc = [&] { ++uploads; };
    dialog.OnDownloadProc = [&] { ++downloads; };
    dialog.show();
    QTest::mouseClick(dialog.Btn_Upload, Qt::LeftButton);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(downloads, 0);
    EXPECT_EQ(dialog.Title(), QStringLiteral("正在上传..."));
    // The dialog remembers which button started the work.
    EXPECT_EQ(dialog.ClickBtn(), dialog.Btn_Upload);
    EXPECT_FALSE(dialog.Lay_Progress->isHidden());
    EXPECT_FALSE(dialog.Btn_Upload->isEnabled());
    EXPECT_FALSE(dialog.Btn_Cancel->isEnabled());
    EXPECT_FALSE(dialog.FormCanClose());

    // Both ways out are tried, the Escape key and close(), because each of them must be refused
    // while the upload runs.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());

    // The bar holds whole numbers, so 64.4 becomes 64.
    dialog.ChangeProgressValue(64.4);
    EXPECT_EQ(dialog.Pb_UploadOrDownload->value(), 64);
    dialog.IsComplete();
    EXPECT_EQ(dialog.Title(), QStringLiteral("完成"));
    EXPECT_EQ(dialog.Txt_SyncMsg->text(), QStringLiteral("上传完成"));
    // The upload button stays as the only one and now reads "完成"; it is enabled again after having
    // been locked during the work.
    EXPECT_EQ(ShownSyncButtons(dialog), QStringList{QStringLiteral("完成")});
    EXPECT_TRUE(dialog.Btn_Upload->isEnabled());
    EXPECT_EQ(StyleOf(dialog.Btn_Upload), QStringLiteral("buttonRedstyle"));
    // With one button left there are no gaps, so the row is exactly as wide as that button.
    EXPECT_EQ(dialog.Lay_BtnCenter->width(), dialog.Btn_Upload->width());
    // InitMsg gave 1 cloud page and 2 local ones. After the upload the cloud side shows the local
    // count, 2.
    EXPECT_TRUE(dialog.Txt_CloudInfo->text().endsWith(QStringLiteral("页面数量：2")));
    // The "完成" button closes with OK and uploads nothing more.
    QTest::mouseClick(dialog.Btn_Upload, Qt::LeftButton);
    // The button that started the upload must not call OnUploadProc again, so the count stays at
    // 1.
    EXPECT_EQ(uploads, 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrOk);
}

TEST(SyncDialog, ACompletedDownloadSwitchesTheOpeningPromptOn)
{
    // Switched off first, so that the value found on at the end can only come from the completed
    // download.
    GetAppOption().SetIsPromptySyncWithOpenProject(false);
    TFrmSyncAlarmInfo dialog;
    dialog.SetSyncState(SyPull);
    dialog.InitMsg(4, 1, QDateTime::currentDateTime(), QDateTime::currentDateTime());
    dialog.show();
    QTest::mouseClick(dialog.Btn_Download, Qt::LeftButton);
    EXPECT_EQ(dialog.Title(), QStringLiteral("正在更新..."));
    dialog.IsComplete();
    EXPECT_EQ(dialog.Txt_SyncMsg->text(), QStringLiteral("下载完成"));
    EXPECT_EQ(ShownSyncButtons(dialog), QStringList{QStringLiteral("完成")});
    // The mirror of the upload: the local side, 1 page before, now shows the cloud's 4.
    EXPECT_TRUE(dialog.Txt_LocalInfo->text().endsWith(QStringLiteral("页面数量：4")));
    EXPECT_TRUE(GetAppOption().GetIsPromptySyncWithOpenProject());
    QTest::mouseClick(dialog.Btn_Download, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), mrOk);
}

TEST(SyncDialog, PublishingShowsItsOwnBusyAndDoneTexts)
{
    // Neither messages nor an upload callback are set, so the click also has to work with an empty
    // OnUploadProc.
    TFrmSyncAlarmInfo dialog;
    dialog.SetSyncType(StRelease);
    dialog.SetSyncState(SyPush);
    dialog.show();
    QTest::mouseClick(dialog.Btn_Upload, Qt::LeftButton);
    // The direction is an upload, yet the busy and done texts are those of publishing, so the type
    // decides over the state here as well.
    EXPECT_EQ(dialog.Title(), QStringLiteral("正在发布，请稍候..."));
    dialog.IsComplete();
    EXPECT_EQ(dialog.Txt_SyncMsg->text(), QStringLiteral("发布完成"));
}

TEST(SyncDialog, AFaultLeavesOnlyCancelAndCanBeClosed)
{
    TFrmSyncAlarmInfo dialog;
    dialog.SetSyncState(SyConflict);
    dialog.show();
    QTest::mouseClick(dialog.Btn_Download, Qt::LeftButton);
    // The dialog must really be locked at this point, or closing it at the end would not show that
    // the fault released the lock.
    ASSERT_FALSE(dialog.FormCanClose());
    dialog.IsFault(QStringLiteral("x"));
    // Whichever button started the work, a fault leaves no way to repeat it in this dialog: only
    // cancel remains, and it is enabled again.
    EXPECT_EQ(ShownSyncButtons(dialog), QStringList{QStringLiteral("取消")});
    EXPECT_TRUE(dialog.Btn_Cancel->isEnabled());
    EXPECT_FALSE(dialog.Btn_Download->isEnabled());
    EXPECT_EQ(dialog.Title(), QStringLiteral("错误"));
    EXPECT_EQ(dialog.Txt_SyncMsg->text(), QStringLiteral("x"));
    EXPECT_TRUE(dialog.Lay_Icon->isHidden());
    EXPECT_TRUE(dialog.Lay_Detail->isHidden());
    // Right-aligned at the cancel button's width.
    EXPECT_EQ(dialog.Lay_BtnCenter->width(), dialog.Btn_Cancel->width());
    // The same sum as for a centred row, but now larger than the full width, which means that the
    // row lies right of the centre.
    EXPECT_GT(dialog.Lay_BtnCenter->x() * 2 + dialog.Lay_BtnCenter->width(), dialog.RectBack()->width());
    // Escape, refused while the work ran, closes the dialog again and gives the cancel result.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrCancel);
}

// ---------------------------------------------------------------- save prompt

TEST(SavePrompt, TextsSizeCheckBoxAndKeys)
{
    TFrmSavePromptWithSync dialog;
    EXPECT_EQ(dialog.ContentSize(), QSize(550, 240));
    EXPECT_EQ(dialog.Title(), QStringLiteral("提示"));
    EXPECT_EQ(dialog.Txt_Msg->text(), QStringLiteral("同步前须保存当前修改，是否要继续同步操作？"));
    EXPECT_EQ(dialog.Chk_Cfg->text(), QStringLiteral("下次自动保存，不再提示"));
    EXPECT_EQ(dialog.Btn_Cancel->text(), QStringLiteral("否"));
    EXPECT_EQ(dialog.Btn_Yes->text(), QStringLiteral("是"));
    EXPECT_EQ(StyleOf(dialog.Btn_Yes), QStringLiteral("buttonRedstyle"));

    // The check box and the option are opposites: ticking "do not ask again" switches the prompt
    // off, and clearing it switches the prompt on. The option starts as true so that the first
    // change can be seen. It is written at once, before the dialog is answered.
    GetAppOption().SetIsPromptSyncWithUpload(true);
    dialog.Chk_Cfg->SetIsChecked(true);
    EXPECT_FALSE(GetAppOption().GetIsPromptSyncWithUpload());
    dialog.Chk_Cfg->SetIsChecked(false);
    EXPECT_TRUE(GetAppOption().GetIsPromptSyncWithUpload());

    dialog.show();
    // Return answers yes. The same dialog is then shown a second time, so the result has to be
    // replaced by the new answer, and Escape gives mrCancel although the button is labelled "否".
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), mrYes);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), mrCancel);
}

TEST(SavePrompt, ShowReturnsAndKeepsTheAnswer)
{
    // Show does not return before the dialog is answered, so the helper that clicks must be in
    // place beforehand. The cast relies on this prompt being the modal window that opens.
    vantplex::test::TOnModal answer([](QWidget* AModal) {
        QTest::mouseClick(static_cast<TFrmSavePromptWithSync*>(AModal)->Btn_Yes, Qt::LeftButton);
    });
    EXPECT_EQ(TFrmSavePromptWithSync::Show(), mrYes);
    // The answer is also kept in a static member, where it can be read after the dialog is gone.
    EXPECT_EQ(TFrmSavePromptWithSync::LastResult, mrYes);
}

// ---------------------------------------------------------------- publish result

class ReleaseAlert : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Toasts stay until the clock moves.
        TVantClock::UseFakeClock();
        // Replaces the opener for web addresses, so no browser starts. Each address is recorded
        // and reported as opened.
        SetExternalLinkOpener([this](const QUrl& AUrl) {
            Opened << AUrl.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captures this fixture, so it has to be taken out before the fixture is
        // destroyed. The real clock is put back for the tests that follow.
        SetExternalLinkOpener({});
        TVantClock::UseRealClock();
    }
    // The addresses handed to the opener, in order.
    QStringList Opened;
};

TEST_F(ReleaseAlert, CopyButtonsPutKeyOrAddressOnTheClipboard)
{
    TFrm_ReleaseAlert dialog;
    EXPECT_EQ(dialog.ContentSize(), QSize(517, 309));
    EXPECT_EQ(dialog.Title(), QStringLiteral("提示"));
    EXPECT_EQ(dialog.Txt_Msg->text(), QStringLiteral("发布完成"));
    // Key and address are different texts, so a button that copies the wrong one is noticed.
    dialog.SetKey(QStringLiteral("K7Q2"));
    dialog.SetURL(QStringLiteral("https://view.example.com/p/K7Q2"));
    dialog.show();
    QTest::mouseClick(dialog.Btn_CopyKey, Qt::LeftButton);
    EXPECT_EQ(GetClipboardText(), QStringLiteral("K7Q2"));
    EXPECT_EQ(ToastsOn(dialog), QStringList{QStringLiteral("复制成功")});
    QTest::mouseClick(dialog.Btn_CopyURL, Qt::LeftButton);
    EXPECT_EQ(GetClipboardText(), QStringLiteral("https://view.example.com/p/K7Q2"));
    // The clock stands still, so the first toast is still there when the second one appears.
    EXPECT_EQ(ToastsOn(dialog).size(), 2);
    EXPECT_TRUE(Opened.isEmpty());
}

// The scheme decides: http and https are opened, also for a numeric host with a port. Script, file
// and mail addresses, an address without a scheme and an empty one are refused.
TEST_F(ReleaseAlert, ViewOpensOnlyWebAddresses)
{
    struct TCase {
        QString URL;
        bool Opens;
    };
    const TCase cases[] = {{QStringLiteral("https://view.example.com/p/1"), true},
                           {QStringLiteral("http://127.0.0.1:8080/p/1"), true},
                           {QStringLiteral("javascript:alert(1)"), false},
                           {QStringLiteral("file:///etc/passwd"), false},
                           {QStringLiteral("mailto:a@example.com"), false},
                           {QStringLiteral("view.example.com/p/1"), false},
                           {QString(), false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.URL.toStdString());
        // The list belongs to the fixture and would otherwise carry an address over from the case
        // before. The dialog is new in each pass, so its toasts start empty too.
        Opened.clear();
        TFrm_ReleaseAlert dialog;
        dialog.SetURL(c.URL);
        dialog.show();
        QTest::mouseClick(dialog.Btn_View, Qt::LeftButton);
        if (c.Opens) {
            // The address must reach the opener unchanged, and the dialog then closes with OK.
            EXPECT_EQ(Opened, QStringList{c.URL});
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), mrOk);
        } else {
            // A refused address leaves the dialog open and tells the user, so the key and the
            // address can still be copied.
            EXPECT_TRUE(Opened.isEmpty());
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(ToastsOn(dialog), QStringList{QStringLiteral("地址无效")});
        }
    }
}

// ---------------------------------------------------------------- cloud list

TCloudProjectInfo CloudProject(const QString& AID, const QString& AName, TVantPlatform APlatform,
                               bool APublished = false, const QString& AKey = QString())
{
    // UnknownPlatform is left as it is by default; a test that needs it sets it on the result.
    TCloudProjectInfo info;
    info.ID = AID;
    info.Name = AName;
    info.Platform = APlatform;
    info.PublishedState = APublished;
    info.key = AKey;
    info.LastDate = QStringLiteral("2024-01-01 08:00:00");
    return info;
}

// Shared steps for the list tests: a shown dialog with three rows, p1 to p3, and a click at a
// given point of a row. Several tests rely on this order of the rows.
class CloudList : public ::testing::Test {
protected:
    void Fill(TFrm_CloudList& ADialog)
    {
        // Shown before it is filled because showing is what triggers OnCreateComplete, the request
        // for the list. The rows are then put in by hand.
        ADialog.show();
        ADialog.FillList(
            {CloudProject(QStringLiteral("p1"), QStringLiteral("Phone"), MtMobile, true, QStringLiteral("K1")),
             CloudProject(QStringLiteral("p2"), QStringLiteral("Web"), MtWeb),
             CloudProject(QStringLiteral("p3"), QStringLiteral("Pad"), MtPad)});
    }
    static void ClickAt(QWidget* AWidget, const QPoint& APoint)
    {
        QTest::mousePress(AWidget, Qt::LeftButton, Qt::NoModifier, APoint);
        QTest::mouseRelease(AWidget, Qt::LeftButton, Qt::NoModifier, APoint);
    }
};

TEST_F(CloudList, RowsShowKeyNamePlatformAndDate)
{
    TFrm_CloudList dialog;
    EXPECT_EQ(dialog.ContentSize(), QSize(700, 500));
    EXPECT_EQ(dialog.Title(), QStringLiteral("查看我的云项目"));
    Fill(dialog);
    // The fixed columns take 80 + 80 + 140 + 80 = 380 pixels. The name column gets the list's
    // width less 400, which leaves 20 pixels over.
    EXPECT_EQ(dialog.Hd_Key->width(), 80);
    EXPECT_EQ(dialog.Hd_Date->width(), 140);
    EXPECT_EQ(dialog.Hd_Name->width(), dialog.LstBx_Project->width() - 400);
    ASSERT_EQ(dialog.Items().size(), 3);
    const TSyncProjectListItem* first = dialog.Items()[0];
    EXPECT_EQ(first->TagString(), QStringLiteral("p1"));
    EXPECT_EQ(first->SyncProject().key, QStringLiteral("K1"));
    EXPECT_EQ(first->PlatformText(), QStringLiteral("手机"));
    EXPECT_EQ(dialog.Items()[1]->PlatformText(), QStringLiteral("网页"));
    EXPECT_EQ(dialog.Items()[2]->PlatformText(), QStringLiteral("平板"));
    // A row carries the same widths as the header, so its cells line up with the titles.
    EXPECT_EQ(first->ItemWidth(), (TItemWidth{80, float(dialog.Hd_Name->width()), 80, 140, 80}));
    // Filling selects nothing, so there is no project yet that the two buttons could act on.
    EXPECT_FALSE(dialog.Btn_OK->isEnabled());
    EXPECT_FALSE(dialog.Btn_Remove->isEnabled());
    EXPECT_TRUE(dialog.Rect_Msg->isHidden());

    // A click on a row selects it and enables download and delete.
    ClickAt(dialog.Items()[1], QPoint(40, 15));
    EXPECT_EQ(dialog.Selected(), dialog.Items()[1]);
    EXPECT_TRUE(dialog.Btn_OK->isEnabled());
    EXPECT_TRUE(dialog.Btn_Remove->isEnabled());
    QStringList downloads;
    // ID and name are joined into one text, so a single comparison checks both arguments and the
    // number of calls.
    dialog.OnStartDownload = [&](const QString& AID, const QString& AName) { downloads << AID + u':' + AName; };
    QTest::mouseClick(dialog.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(downloads, QStringList{QStringLiteral("p2:Web")});
}

TEST_F(CloudList, TypingDeleteInAnyCaseRemovesAndTheLastRemovalShowsTheEmptyText)
{
    TFrm_CloudList dialog;
    Fill(dialog);
    QStringList asked;
    QStringList removed;
    // Here the name comes before the ID, the reverse of OnStartDownload. The buttons must already
    // be off when the removal starts, and the row goes only when the success callback is called
    // with its ID.
    dialog.OnRemoveFromCloud = [&](const QString& AName, const QString& AID,
                                   const TFrm_CloudList::TRemoveSuccessProc& ASuccess, const TCloudProc&) {
        removed << AID + u':' + AName;
        EXPECT_FALSE(dialog.Btn_OK->isEnabled());
        ASuccess(AID);
    };
    QString typed;
    // The responder stands in for the prompt and reads typed by reference, so each new value
    // assigned below is the next answer. It also checks that every prompt asks for the same word.
    TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
        asked << ARequest.LabelText;
        EXPECT_EQ(ARequest.ResultText, QStringLiteral("Delete"));
        EXPECT_EQ(ARequest.Title, QStringLiteral("提示"));
        TAlertAnswer answer;
        answer.ModalResult = mrOk;
        answer.TypedText = typed;
        return answer;
    });
    // Typing anything but the word keeps OK disabled: nothing is removed.
    dialog.SelectItem(dialog.Items()[1]);
    // Near misses: one letter short, one letter too many, and nothing at all.
    for (const QString& text : {QStringLiteral("Delet"), QStringLiteral("Deletes"), QString()}) {
        typed = text;
        dialog.Btn_RemoveClick();
    }
    EXPECT_TRUE(removed.isEmpty());
    // Fatal if it fails, because the next line reads the first element. Each refused try has still
    // asked once.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("请输入“Delete”继续：")));

    typed = QStringLiteral("DELETE");
    dialog.Btn_RemoveClick();
    // Removing p2 at index 1 moves p3 from index 2 to index 1, and that row becomes the selected
    // one.
    EXPECT_EQ(removed, QStringList{QStringLiteral("p2:Web")});
    ASSERT_EQ(dialog.Items().size(), 2);
    // The item now at the removed place is selected.
    EXPECT_EQ(dialog.Selected(), dialog.Items()[1]);
    EXPECT_EQ(dialog.Selected()->TagString(), QStringLiteral("p3"));
    EXPECT_TRUE(dialog.Btn_OK->isEnabled());

    typed = QStringLiteral("delete");
    dialog.Btn_RemoveClick();
    // p3 was the last row, so nothing moves up into its place and the selection falls back to the
    // row before it, p1. That lets the next removal run without selecting again.
    EXPECT_EQ(dialog.Selected()->TagString(), QStringLiteral("p1"));
    dialog.Btn_RemoveClick();
    EXPECT_TRUE(dialog.Items().isEmpty());
    EXPECT_FALSE(dialog.Rect_Msg->isHidden());
    EXPECT_TRUE(dialog.LstBx_Project->isHidden());
    EXPECT_EQ(dialog.Lbl_Msg->text(), QStringLiteral("你还没有云项目。"));
    // An empty list is a valid answer and not a failure, so its text offers no new request.
    EXPECT_FALSE(dialog.IsMessageClickable());
    EXPECT_FALSE(dialog.Btn_OK->isEnabled());
    EXPECT_FALSE(dialog.Btn_Remove->isEnabled());
}

TEST_F(CloudList, AFailedRemovalEnablesTheButtonsAgain)
{
    TFrm_CloudList dialog;
    Fill(dialog);
    // Reports the failure straight away and never calls success, so the rows must stay and the
    // buttons, switched off for the removal, must come back.
    dialog.OnRemoveFromCloud = [](const QString&, const QString&, const TFrm_CloudList::TRemoveSuccessProc&,
                                  const TCloudProc& AFault) { AFault(); };
    TScopedAlertResponder responder([](const TAlertRequest&) {
        TAlertAnswer answer;
        answer.ModalResult = mrOk;
        answer.TypedText = QStringLiteral("Delete");
        return answer;
    });
    dialog.SelectItem(dialog.Items()[0]);
    dialog.Btn_RemoveClick();
    EXPECT_EQ(dialog.Items().size(), 3);
    EXPECT_TRUE(dialog.Btn_OK->isEnabled());
    EXPECT_TRUE(dialog.Btn_Remove->isEnabled());
}

TEST_F(CloudList, OnlyPhoneAndPadPadlocksPublish)
{
    TFrm_CloudList dialog;
    Fill(dialog);
    TCloudProjectInfo unknown = CloudProject(QStringLiteral("p4"), QStringLiteral("Odd"), MtMobile);
    // The platform still says MtMobile, which could be published. The unknown name takes
    // precedence: it is shown as the platform text and the row may not publish.
    unknown.UnknownPlatform = QStringLiteral("MtWatch");
    TCloudProjectList list;
    // The projects are copied out of the rows before FillList replaces those rows.
    for (TSyncProjectListItem* item : dialog.Items())
        list << item->SyncProject();
    list << unknown << CloudProject(QStringLiteral("p5"), QStringLiteral("Desk"), MtDesktop);
    dialog.FillList(list);
    ASSERT_EQ(dialog.Items().size(), 5);
    EXPECT_EQ(dialog.Items()[3]->PlatformText(), QStringLiteral("MtWatch"));

    QStringList asked;
    // APublished is the state before the click. A published project is answered with an empty key
    // and false, an unpublished one with a new key and true, so each allowed click turns the state
    // round.
    dialog.OnRelease = [&](const QString& AID, bool APublished, const TFrm_CloudList::TReleaseAnswerProc& AAnswer) {
        asked << AID + (APublished ? QStringLiteral(":on") : QStringLiteral(":off"));
        AAnswer(APublished ? QString() : QStringLiteral("NEWKEY"), !APublished);
    };
    // In row order: phone, web, pad, the unknown platform, desktop.
    const bool publishes[] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        TSyncProjectListItem* item = dialog.Items()[i];
        SCOPED_TRACE(item->TagString().toStdString());
        // An empty release rectangle means that the row has no area that reacts to a click on the
        // padlock.
        EXPECT_EQ(item->ReleaseRect().isEmpty(), !publishes[i]);
        // The padlock's body is drawn in its colour.
        QImage picture(item->size(), QImage::Format_ARGB32_Premultiplied);
        // The white ground gives every pixel a known colour where the row paints nothing itself.
        picture.fill(Qt::white);
        item->render(&picture);
        const QRectF lock = item->LockRect();
        // Samples the middle of the padlock, 3 pixels above its lower edge, where the body is
        // filled. The dark grey marks a padlock that can be used, the lighter one a disabled one.
        const QColor body = picture.pixelColor(int(lock.center().x()), int(lock.bottom() - 3));
        EXPECT_EQ(body, publishes[i] ? QColor(0x44, 0x44, 0x44) : QColor(0x99, 0x99, 0x99));
        // Every row is clicked, including those that cannot publish, so the list of calls below
        // also shows which clicks had no effect.
        ClickAt(item, lock.center().toPoint() + QPoint(0, 3));
    }
    EXPECT_EQ(asked, (QStringList{QStringLiteral("p1:on"), QStringLiteral("p3:off")}));
    // The answer is stored in the row's own project: p1 loses its key and p3 receives one.
    EXPECT_FALSE(dialog.Items()[0]->SyncProject().PublishedState);
    EXPECT_EQ(dialog.Items()[0]->SyncProject().key, QString());
    EXPECT_TRUE(dialog.Items()[2]->SyncProject().PublishedState);
    EXPECT_EQ(dialog.Items()[2]->SyncProject().key, QStringLiteral("NEWKEY"));
}

TEST_F(CloudList, ADoubleClickIsASecondReleaseBetween150And500Ms)
{
    struct TCase {
        // Release times in milliseconds. They are handed to ReleaseAt, so the test does not have
        // to wait.
        QList<qint64> Releases;
        int Downloads;
    };
    // Both limits count as a double click: 150 and 500 do, 149 and 501 do not. With 1000, 1600,
    // 1800 the gap of 600 restarts at 1600, and 200 later the download begins. With 1000, 1100,
    // 1300 the release at 1100 is dropped, and 1300 is measured from 1000, giving 300. The case
    // starting at 0 shows that a time of zero is an accepted click and not taken for "none yet".
    const TCase cases[] = {
        {{1000, 1150}, 1},
        {{1000, 1500}, 1},
        {{1000, 1149}, 0},
        {{1000, 1501}, 0},
        // A release past 500 ms becomes the new accepted click.
        {{1000, 1600, 1800}, 1},
        // Releases within 150 ms are ignored and leave the accepted click where it was.
        {{1000, 1100, 1300}, 1},
        // After a double click the next release starts over.
        {{1000, 1200, 1400}, 1},
        {{0, 200}, 1},
    };
    for (const TCase& c : cases) {
        // A new dialog for each case, so no accepted click is left over from the one before.
        TFrm_CloudList dialog;
        Fill(dialog);
        int downloads = 0;
        dialog.OnStartDownload = [&](const QString& AID, const QString&) {
            EXPECT_EQ(AID, QStringLiteral("p2"));
            ++downloads;
        };
        for (qint64 at : c.Releases)
            dialog.Items()[1]->ReleaseAt(QPointF(40, 15), at);
        EXPECT_EQ(downloads, c.Downloads) << c.Releases.size() << " releases, last at " << c.Releases.last();
    }
}

TEST_F(CloudList, AFailedListOffersToAskAgain)
{
    TFrm_CloudList dialog;
    int requests = 0;
    bool fail = true;
    // Set before show, which makes the first request. The callback reads fail by reference, so the
    // same function fails first and succeeds later.
    dialog.OnCreateComplete = [&](const TCloudListSuccessProc& ASuccess, const TCloudProc& AFault) {
        ++requests;
        if (fail)
            AFault();
        else
            ASuccess({CloudProject(QStringLiteral("p1"), QStringLiteral("Phone"), MtMobile)});
    };
    dialog.show();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(dialog.Lbl_Msg->text(), QStringLiteral("获取云项目列表失败，点击重新获取。"));
    EXPECT_TRUE(dialog.IsMessageClickable());
    EXPECT_TRUE(dialog.LstBx_Project->isHidden());
    fail = false;
    // The failure text works as a link: a click runs OnCreateComplete again, and its success fills
    // the list and hides the message.
    QTest::mouseClick(dialog.Lbl_Msg, Qt::LeftButton);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(dialog.Items().size(), 1);
    EXPECT_TRUE(dialog.Rect_Msg->isHidden());
    // The empty-list text is no link.
    dialog.FillList({});
    // The same label is clicked as before, but it now shows the text for an empty list, so the
    // count of requests stays at 2.
    QTest::mouseClick(dialog.Lbl_Msg, Qt::LeftButton);
    EXPECT_EQ(requests, 2);
}

TEST_F(CloudList, ARunningDownloadLocksTheDialog)
{
    TFrm_CloudList dialog;
    Fill(dialog);
    dialog.SetProgressBarVisible(true);
    EXPECT_FALSE(dialog.Layout3->isHidden());
    // The label rounds halves to the even number, so 42.5 gives 42% and 43.5 gives 44%. The bar
    // drops the fraction and stands at 43 for the same 43.5.
    dialog.Progress(42.5);
    EXPECT_EQ(dialog.Lbl_Progress->text(), QStringLiteral("42%"));
    dialog.Progress(43.5);
    EXPECT_EQ(dialog.Lbl_Progress->text(), QStringLiteral("44%"));
    EXPECT_EQ(dialog.ProgressBar->value(), 43);
    // While running, neither the cancel button nor Escape may end the dialog, and the rows cannot
    // be changed under the download.
    dialog.SetIsRuning(true);
    EXPECT_FALSE(dialog.Btn_Cancel->isEnabled());
    EXPECT_FALSE(dialog.LstBx_Project->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // Ending the run must undo the whole lock, so the same key that was refused above now closes
    // the dialog.
    dialog.SetIsRuning(false);
    EXPECT_TRUE(dialog.Btn_Cancel->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace

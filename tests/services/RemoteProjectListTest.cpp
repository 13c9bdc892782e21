// The web-edition project list against the reference web service: the dialog's states,
// the double click on the fake clock, the refusal of the open project's file, the run
// with its progress and its answer, and the manager's replies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "controls/Uxlabel.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/instances/MultiInstanceManager.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "services/UserManager.h"
#include "services/account/AccessController.h"
#include "services/account/AccountForms.h"
#include "services/webimport/ConvertUtil.h"
#include "services/webimport/FormRemoteProjectList.h"
#include "services/webimport/RemoteProjectManager.h"
#include "support/EventWait.h"
#include "support/ModalDriver.h"
#include "support/RefService.h"

namespace {

using vantplex::test::RunEventsUntil;
using vantplex::test::TRefService;
using vantplex::test::TScopedAlertResponder;

// Drives the project list dialog and its manager through real requests to a local TRefService,
// while a responder answers the message boxes and records them. A test usually signs in, gives the
// dialog a manager, waits for the list, selects a row and starts a load, then checks boxes,
// request counts and files. Answers arrive through the event loop, so the order is act, wait with
// RunEventsUntil, then check. The user manager, the options and the clock are shared by the whole
// process, so the fixture resets them around its tests. The last test needs none of this and
// parses reply texts directly.
const QString WebEmail = QStringLiteral("web@example.com");
const QString WebPassword = QStringLiteral("secret1");

class RemoteProjectList : public ::testing::Test {
protected:
    // The user manager and its Vantplex.dat are cleared here as well as in TearDown, so a test
    // starts signed out even if something earlier left them behind.
    void SetUp() override
    {
        FreeUserManager();
        QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
        // Boxes are recorded as operation, title and text joined by colons, for instance
        // "Show:提示:没有权限". The entry is added before the answer goes back, so a test that waits for
        // Boxes to fill may still be ahead of what the dialog does with the answer.
        Responder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest& ARequest) {
            Boxes << AlertOperationName(ARequest.Operation) + QLatin1Char(':') + ARequest.Title + QLatin1Char(':') +
                    ARequest.Text;
            TAlertAnswer answer;
            // Only a yes/no question takes the test's own answer; other boxes get mrOk.
            answer.ModalResult = ARequest.Operation == TAlertOperation::YesNo ? YesNoAnswer : mrOk;
            if (OnBox)
                OnBox();
            return answer;
        });
    }
    void TearDown() override
    {
        // The responder goes first because its lambda holds this fixture. The fake clock is then
        // taken back, since it would otherwise stay in force for later tests.
        Responder.reset();
        TVantClock::UseRealClock();
        FreeUserManager();
        QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
        GetAppOption().SetWebServiceURL(QString());
    }
    // The account with its web projects, signed in.
    void SignIn(TRefService& AService, const QJsonArray& AProjects)
    {
        ASSERT_TRUE(AService.IsRunning()) << AService.Error().toStdString();
        AService.SeedAccount({{QStringLiteral("email"), WebEmail},
                              {QStringLiteral("password"), WebPassword},
                              {QStringLiteral("webProjects"), AProjects}});
        // The address must be set before the login request, or the request would not go to this
        // service.
        GetAppOption().SetWebServiceURL(AService.BaseURL());
        TUserInfo record;
        record.SetEmail(WebEmail);
        record.SetPassword(WebPassword);
        bool done = false;
        // Both callbacks end the wait, so a refused login fails at once on the CurrentUser check
        // below instead of running into the timeout.
        GetUserManager()->LoginRequest(
            nullptr, &record, [&](const QString&, TLoginHttpCode) { done = true; }, [&](TUserInfo*) { done = true; });
        ASSERT_TRUE(RunEventsUntil([&] { return done; }));
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
    }
    // Row 0 has a package that converts; row 1 has one that ends in the error box. Tests pick
    // between the two outcomes by this order.
    static QJsonArray DemoProjects()
    {
        return QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("web-1001")},
                                      {QStringLiteral("name"), QStringLiteral("演示")},
                                      {QStringLiteral("package"), QStringLiteral("demo")}},
                          QJsonObject{{QStringLiteral("id"), QStringLiteral("web-1002")},
                                      {QStringLiteral("name"), QStringLiteral("Broken")},
                                      {QStringLiteral("package"), QStringLiteral("nozip")}}};
    }
    static int RequestsOf(TRefService& AService, const QString& APath)
    {
        int count = 0;
        // The comparison adds 1 or 0, so only requests with exactly this path are counted.
        for (const QJsonValue& request : AService.Requests())
            count += request.toObject().value(QStringLiteral("path")).toString() == APath;
        return count;
    }
    // The dialog shown with its list loaded.
    static bool ShowLoaded(TFrm_RemoteProjectList& ADialog)
    {
        ADialog.show();
        // Rows or a visible message area end the wait, so true also covers an empty or failed
        // list. Tests that need rows must be sure of them separately.
        return RunEventsUntil([&] { return !ADialog.Items().isEmpty() || ADialog.Rct_Msg->isVisible(); });
    }

    QTemporaryDir Dir;
    QStringList Boxes;
    int YesNoAnswer = mrYes;
    std::function<void()> OnBox;
    std::unique_ptr<TScopedAlertResponder> Responder;
};

TEST_F(RemoteProjectList, AnEmptyListAndAFailedListSayWhatHappened)
{
    TRefService service;
    SignIn(service, QJsonArray());
    TRemoteProjectManager manager;
    {
        // This dialog is gone before the fault is set up, so the faulted answer goes to the second
        // dialog and not to this one.
        TFrm_RemoteProjectList dialog;
        dialog.SetRemoteProjectManager(&manager);
        ASSERT_TRUE(ShowLoaded(dialog));
        EXPECT_EQ(dialog.Title(), QStringLiteral("下载在线版本项目"));
        EXPECT_EQ(dialog.Lbl_Msg->text(), QStringLiteral("你没有在线版本的项目。"));
        EXPECT_FALSE(dialog.IsMessageClickable());
        EXPECT_FALSE(dialog.Lyt_Lst->isVisible());
        EXPECT_FALSE(dialog.Btn_Load->isEnabled());
        EXPECT_FALSE(dialog.Btn_CheckInfo->isEnabled());
        EXPECT_FALSE(dialog.lyt1->isVisible());
        dialog.SetProgress(7, 100);
        EXPECT_EQ(dialog.Lbl_Value->text(), QStringLiteral("7%"));
        EXPECT_EQ(dialog.Pb_Value->value(), 7);
    }
    // A refusal shows the service's message; a click asks again.
    service.Fault(QStringLiteral("/project/myProjects"), QStringLiteral("code"), 1,
                  {{QStringLiteral("code"), 1}, {QStringLiteral("message"), QStringLiteral("X")}});
    TFrm_RemoteProjectList dialog;
    dialog.SetRemoteProjectManager(&manager);
    ASSERT_TRUE(ShowLoaded(dialog));
    EXPECT_EQ(dialog.Lbl_Msg->text(), QStringLiteral("X点击刷新"));
    EXPECT_TRUE(dialog.IsMessageClickable());
    // The count is taken before the click, so the wait below can be met only by a new request, not
    // by the one made when the dialog was shown.
    const int before = RequestsOf(service, QStringLiteral("/project/myProjects"));
    QTest::mouseClick(dialog.Lbl_Msg, Qt::LeftButton);
    EXPECT_FALSE(dialog.IsMessageClickable()) << "the click handler is gone until the next failure";
    ASSERT_TRUE(RunEventsUntil([&] { return RequestsOf(service, QStringLiteral("/project/myProjects")) > before; }));
    // The request being recorded does not mean that its answer has been handled, hence a second
    // wait for the text. The fault was used up by the first answer, so this one brings the empty
    // list.
    ASSERT_TRUE(RunEventsUntil([&] { return dialog.Lbl_Msg->text() == QStringLiteral("你没有在线版本的项目。"); }));
    // Not reachable and not JSON: the network message.
    service.Fault(QStringLiteral("/project/myProjects"), QStringLiteral("nonjson"), 1);
    // The load is called directly because the notice of an empty list takes no click.
    // IsMessageClickable is false until the failure arrives, which makes it a usable end for the
    // wait.
    dialog.DoLoadMyWebProjects();
    ASSERT_TRUE(RunEventsUntil([&] { return dialog.IsMessageClickable(); }));
    EXPECT_EQ(dialog.Lbl_Msg->text(), QStringLiteral("网络连接异常！点击刷新"));
}

// The token expired: the sign-in dialog instead of a message, and once signed in again a
// click on the list's notice loads it.
TEST_F(RemoteProjectList, AnExpiredSignInBringsTheSignInDialogAndTheListLoadsAfterIt)
{
    TRefService service;
    SignIn(service, DemoProjects());
    InstallAccountControllers();
    // Tokens expire only after SignIn, so the dialog's first list request is made with a token the
    // service no longer accepts.
    service.ExpireTokens();
    int shown = 0;
    // The sign-in form is modal, so it is filled in from a timer that keeps firing while the form
    // is up. It looks every 10 ms for a visible form of the right type.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* form = qobject_cast<TFormLoginRegister1*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible())
            return;
        // Stopped before the click, so the timer cannot fill in and submit the form a second time
        // while the login is under way.
        answer.stop();
        ++shown;
        form->Cmb_UserName->setEditText(WebEmail);
        form->Edt_Password->setText(WebPassword);
        form->Btn_Login->click();
    });
    answer.start();
    TRemoteProjectManager manager;
    TFrm_RemoteProjectList dialog;
    dialog.SetRemoteProjectManager(&manager);
    ASSERT_TRUE(ShowLoaded(dialog));
    // Waiting for the form alone is too early: the click on the notice must come after the new
    // sign-in has finished.
    ASSERT_TRUE(RunEventsUntil([&] { return shown == 1 && !GetUserManager()->IsSigningInAgain(); }));
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
    EXPECT_TRUE(dialog.IsMessageClickable());
    QTest::mouseClick(dialog.Lbl_Msg, Qt::LeftButton);
    EXPECT_TRUE(RunEventsUntil([&] { return dialog.Items().size() == 2; }));
    FreeAccountControllers();
}

TEST_F(RemoteProjectList, ReleasesThreeHundredMillisecondsApartLoadAHundredApartOnlySelect)
{
    TRefService service;
    SignIn(service, DemoProjects());
    TRemoteProjectManager manager;
    TFrm_RemoteProjectList dialog;
    dialog.SetRemoteProjectManager(&manager);
    QStringList asked;
    dialog.OnAskSaveFileName = [&](const QString& AName) {
        asked << AName;
        return QString(); // cancelled
    };
    ASSERT_TRUE(ShowLoaded(dialog));
    ASSERT_EQ(dialog.Items().size(), 2);
    EXPECT_EQ(dialog.Items()[0]->Project().Name, QStringLiteral("演示"));
    EXPECT_EQ(dialog.Items()[1]->Project().ID, QStringLiteral("web-1002"));
    // From here the time between clicks is what the test says, whatever the speed of the machine.
    TVantClock::UseFakeClock(10000);
    TRemoteProjectListItem* first = dialog.Items()[0];
    const struct {
        qint64 Gap;
        int Loads;
    } cases[] = {{300, 1}, {100, 0}, {150, 0}, {499, 1}};
    // Traced from 10000: the first case clicks at 11000 and 11300 and asks for a file name once;
    // the second clicks at 12300 and 12400 and only selects. The 1000 ms step also separates the
    // cases: if a click paired with the last one of the case before, the count would be too high.
    for (const auto& c : cases) {
        asked.clear();
        TVantClock::Advance(1000); // a fresh start
        QTest::mouseClick(first, Qt::LeftButton);
        EXPECT_EQ(dialog.Selected(), first);
        EXPECT_TRUE(dialog.Btn_Load->isEnabled());
        EXPECT_TRUE(dialog.Btn_CheckInfo->isEnabled());
        TVantClock::Advance(c.Gap);
        QTest::mouseClick(first, Qt::LeftButton);
        EXPECT_EQ(asked.size(), c.Loads) << c.Gap;
    }
    // The list is cleared for each case, so this is the name offered in the last one, with the 499
    // ms gap. The empty file name returned above ends the load before a run starts.
    EXPECT_EQ(asked.value(0), QStringLiteral("演示"));
    EXPECT_FALSE(dialog.RunState());
}

TEST_F(RemoteProjectList, TheOpenProjectsFileIsRefusedAndNothingIsDownloaded)
{
    TRefService service;
    SignIn(service, DemoProjects());
    TRemoteProjectManager manager;
    TFrm_RemoteProjectList dialog;
    dialog.SetRemoteProjectManager(&manager);
    const QString open = Dir.filePath(QStringLiteral("open.vx"));
    // The temporary QFile creates an empty file and closes it at the end of the statement, so the
    // path exists but is not held open here.
    QFile(open).open(QIODevice::WriteOnly);
    dialog.SetCurrentOpenFilename(open);
    // The same file, named another way.
    dialog.OnAskSaveFileName = [&](const QString&) { return Dir.path() + QStringLiteral("/./open.vx"); };
    ASSERT_TRUE(ShowLoaded(dialog));
    dialog.SelectItem(dialog.Items()[0]);
    dialog.DoLoad();
    // Checked without waiting: the refusal happens inside DoLoad. Events are pumped afterwards, so
    // that a request left in the queue would have its chance to show up in the count.
    EXPECT_EQ(Boxes,
              QStringList{QStringLiteral("Ok:提示:项目\"open\"已经打开正在编辑，请先关闭此项目或选择其它位置保存。")});
    EXPECT_FALSE(dialog.RunState());
    EXPECT_TRUE(dialog.Btn_Load->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(RequestsOf(service, QStringLiteral("/project/packageVX")), 0);

    // A file another instance of the program has open is refused the same way.
    Boxes.clear();
    const QString other = Dir.filePath(QStringLiteral("other.vx"));
    QFile(other).open(QIODevice::WriteOnly);
    IProjectService* projects = GetMultiInstanceManager()->ProjectService();
    projects->SetOpenProject(other);
    // The dialog's own open file is cleared, so only the entry in the project service can cause
    // this refusal.
    dialog.SetCurrentOpenFilename(QString());
    dialog.OnAskSaveFileName = [&](const QString&) { return other; };
    dialog.DoLoad();
    // The entry is removed before the checks, since the project service is shared with other
    // tests.
    projects->SetCloseProject(other);
    EXPECT_EQ(Boxes,
              QStringList{QStringLiteral("Ok:提示:项目\"other\"已经打开正在编辑，请先关闭此项目或选择其它位置保存。")});
    EXPECT_FALSE(dialog.RunState());
    QCoreApplication::processEvents();
    EXPECT_EQ(RequestsOf(service, QStringLiteral("/project/packageVX")), 0);
}

TEST_F(RemoteProjectList, YesOpensTheConvertedFileAndNoKeepsTheDialogReady)
{
    TRefService service;
    SignIn(service, DemoProjects());
    const QString target = Dir.filePath(QStringLiteral("demo.vx"));
    // The casts give the braces a single element type. Each round has its own manager and dialog
    // but the same service, so the package requests add up: 1 after Yes, 2 after No.
    for (const int answer : {int(mrYes), int(mrNo)}) {
        YesNoAnswer = answer;
        Boxes.clear();
        // The file of the first round has to go, or the existence check of the second would pass
        // without a conversion.
        QFile::remove(target);
        TRemoteProjectManager manager;
        QStringList opened;
        manager.OnComplete = [&](const QString& AFile) { opened << AFile; };
        bool stillShown = false;
        // ShowRemoteProjectList passes its dialog to this hook, and the test does the user's part
        // there. An ASSERT in the lambda leaves only the lambda, and the checks after the call
        // still run.
        manager.OnRunDialog = [&](TFrm_RemoteProjectList& ADialog) {
            ADialog.OnAskSaveFileName = [&](const QString&) { return target; };
            ASSERT_TRUE(ShowLoaded(ADialog));
            ADialog.SelectItem(ADialog.Items()[0]);
            QTest::mouseClick(ADialog.Btn_Load, Qt::LeftButton);
            // No events have run since the click, so these checks show that the dialog locks
            // itself at once and not with the first answer.
            EXPECT_TRUE(ADialog.RunState());
            EXPECT_TRUE(ADialog.lyt1->isVisible());
            EXPECT_FALSE(ADialog.Btn_Cancel->isEnabled());
            EXPECT_FALSE(ADialog.Lst_Project->isEnabled());
            ASSERT_TRUE(RunEventsUntil([&] { return !Boxes.isEmpty(); }, 60000));
            // The box is recorded before its answer takes effect, so the dialog gets a little time
            // to close. After Yes the wait ends early; after No it runs out, which is expected, so
            // its result is not checked.
            RunEventsUntil([&] { return !ADialog.isVisible(); }, 200);
            stillShown = ADialog.isVisible();
            EXPECT_FALSE(ADialog.RunState());
            EXPECT_EQ(ADialog.Lbl_Value->text(), QStringLiteral("0%"));
            EXPECT_TRUE(ADialog.Btn_Load->isEnabled());
            EXPECT_TRUE(ADialog.Btn_Cancel->isEnabled());
            EXPECT_TRUE(ADialog.Lst_Project->isEnabled());
        };
        manager.ShowRemoteProjectList(QString());
        EXPECT_EQ(
            Boxes,
            QStringList{QStringLiteral("YesNo:提示:项目") + target + QStringLiteral("已下载完成，是否要立即打开?")});
        EXPECT_TRUE(QFile::exists(target));
        if (answer == mrYes) {
            EXPECT_FALSE(stillShown);
            EXPECT_EQ(opened, QStringList{target});
        } else {
            EXPECT_TRUE(stillShown);
            EXPECT_TRUE(opened.isEmpty());
        }
        EXPECT_EQ(RequestsOf(service, QStringLiteral("/project/packageVX")), answer == mrYes ? 1 : 2);
    }
}

TEST_F(RemoteProjectList, EscapeIsRefusedWhileARunWaitsForAPictureAndFailuresComeBackEnabled)
{
    TRefService service;
    SignIn(service, DemoProjects());
    // The delayed picture holds the run for 1500 ms, long enough to try to close the dialog in the
    // middle of it.
    service.Fault(QStringLiteral("/img/photo.png"), QStringLiteral("delay"), 1, {{QStringLiteral("ms"), 1500}});
    TRemoteProjectManager manager;
    TFrm_RemoteProjectList dialog;
    dialog.SetRemoteProjectManager(&manager);
    const QString target = Dir.filePath(QStringLiteral("slow.vx"));
    dialog.OnAskSaveFileName = [&](const QString&) { return target; };
    // No keeps the dialog open after the first run, and the two failing runs below use the same
    // dialog.
    YesNoAnswer = mrNo;
    ASSERT_TRUE(ShowLoaded(dialog));
    dialog.SelectItem(dialog.Items()[0]);
    dialog.DoLoad();
    // The picture is being fetched: the package is in, its first page is not written yet.
    ASSERT_TRUE(RunEventsUntil([&] { return RequestsOf(service, QStringLiteral("/img/photo.png")) == 1; }));
    EXPECT_TRUE(dialog.RunState());
    EXPECT_TRUE(Boxes.isEmpty());
    // Escape, reject() and close() are tried one by one, because a window can be closed by each of
    // these ways and all must be refused during a run.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_TRUE(RunEventsUntil([&] { return !Boxes.isEmpty(); }, 60000));
    EXPECT_TRUE(Boxes[0].startsWith(QStringLiteral("YesNo:"))) << Boxes[0].toStdString();
    EXPECT_FALSE(dialog.RunState());

    // A broken package: the error box, and the dialog ready again.
    Boxes.clear();
    dialog.SelectItem(dialog.Items()[1]);
    dialog.DoLoad();
    ASSERT_TRUE(RunEventsUntil([&] { return !Boxes.isEmpty(); }, 60000));
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Ok:错误:网络链接异常")});
    EXPECT_FALSE(dialog.RunState());
    EXPECT_EQ(dialog.Lbl_Value->text(), QStringLiteral("0%"));
    EXPECT_TRUE(dialog.Btn_Load->isEnabled());
    // A refused package address: its message in a box titled "提示".
    Boxes.clear();
    service.Fault(QStringLiteral("/project/packageVX"), QStringLiteral("code"), 1,
                  {{QStringLiteral("code"), 7}, {QStringLiteral("message"), QStringLiteral("没有权限")}});
    // The second row is still selected. The refusal now comes at the package address, a step
    // before the broken package itself, so the service's own message is shown instead of the
    // network error.
    dialog.DoLoad();
    ASSERT_TRUE(RunEventsUntil([&] { return !Boxes.isEmpty(); }));
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Show:提示:没有权限")});
    EXPECT_FALSE(dialog.RunState());
    EXPECT_TRUE(dialog.Lst_Project->isEnabled());
    // With no run under way the dialog closes again, so the refusal above belongs to the run and
    // not to the dialog for good.
    dialog.done(mrCancel);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RemoteProjectList, ADialogDestroyedMidRunStopsItsRunAndLeavesNoFile)
{
    TRefService service;
    SignIn(service,
           QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("web-1003")},
                                  {QStringLiteral("name"), QStringLiteral("Last")},
                                  {QStringLiteral("package"), QStringLiteral("lastpicture")}}});
    // The run is held on the picture of its last page.
    service.Fault(QStringLiteral("/img/slow.png"), QStringLiteral("delay"), 1, {{QStringLiteral("ms"), 4000}});
    TRemoteProjectManager manager;
    const QString target = Dir.filePath(QStringLiteral("last.vx"));
    // Created with new so that the test can choose the moment of its destruction; the manager is
    // declared earlier and outlives it.
    auto* dialog = new TFrm_RemoteProjectList;
    dialog->SetRemoteProjectManager(&manager);
    dialog->OnAskSaveFileName = [&](const QString&) { return target; };
    ASSERT_TRUE(ShowLoaded(*dialog));
    dialog->SelectItem(dialog->Items()[0]);
    dialog->DoLoad();
    ASSERT_TRUE(RunEventsUntil([&] { return RequestsOf(service, QStringLiteral("/img/slow.png")) == 1; }));
    // The converter is a child of the dialog, and the QPointer turns null when it is deleted. That
    // shows the run ended with the dialog rather than living on by itself.
    QPointer<TConvertUtil> convert(dialog->findChild<TConvertUtil*>());
    ASSERT_TRUE(convert);
    EXPECT_TRUE(dialog->RunState());
    delete dialog;
    EXPECT_TRUE(convert.isNull());
    // Whatever the run had queued is dropped: no box, no file.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(target));
    // The whole folder is listed, as a partly written file under another name would slip past the
    // check on the target alone.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList());
}

TEST(RemoteProjectReplies, ListsAddressesAndTheWebPage)
{
    TRemoteProjectList list;
    QString message;
    QString url;
    // The bare 3 is not an object and is skipped, which leaves two projects; the numeric id 7 is
    // read as the text "7".
    EXPECT_TRUE(TRemoteProjectManager::ReadProjectList(
        QStringLiteral(R"({"code":0,"projects":[{"id":"a","name":"A"},{"id":7,"name":"B"},3]})"), list, message));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].ID, QStringLiteral("7"));
    EXPECT_FALSE(TRemoteProjectManager::ReadProjectList(QStringLiteral(R"({"code":1,"message":"X"})"), list, message));
    EXPECT_EQ(message, QStringLiteral("X"));
    // A refusal without a message still says what happened.
    EXPECT_FALSE(TRemoteProjectManager::ReadProjectList(QStringLiteral(R"({"code":7,"message":""})"), list, message));
    EXPECT_EQ(message, QStringLiteral("操作未能完成（错误代码：7）"));
    // A missing message is treated like an empty one: both give the text with the code in it.
    EXPECT_FALSE(TRemoteProjectManager::ReadPackageAddress(QStringLiteral(R"({"code":7})"), url, message));
    EXPECT_EQ(message, QStringLiteral("操作未能完成（错误代码：7）"));
    // Text that is not JSON and JSON that is not an object, such as [1], both count as a network
    // error.
    EXPECT_FALSE(TRemoteProjectManager::ReadProjectList(QStringLiteral("<html/>"), list, message));
    EXPECT_EQ(message, KRemoteNetworkError);
    EXPECT_FALSE(TRemoteProjectManager::ReadProjectList(QStringLiteral("[1]"), list, message));
    EXPECT_EQ(message, KRemoteNetworkError);
    EXPECT_TRUE(TRemoteProjectManager::ReadPackageAddress(QStringLiteral(R"({"code":0,"URL":"http://h/p.zip"})"), url,
                                                          message));
    EXPECT_EQ(url, QStringLiteral("http://h/p.zip"));

    GetAppOption().SetWebSiteURL(QStringLiteral("https://site.example"));
    // The id is percent-encoded: the space becomes %20 and the ampersand %26, which would
    // otherwise begin a new query field and cut the id to "web 1".
    EXPECT_EQ(TRemoteProjectManager::OnLineAddress(QStringLiteral("web 1&2")),
              QStringLiteral("https://site.example/redirect/project?projectId=web%201%262"));
    // Without a site address there is no page to open, and the result is empty instead of a bare
    // path. This also clears the setting for later tests.
    GetAppOption().SetWebSiteURL(QString());
    EXPECT_TRUE(TRemoteProjectManager::OnLineAddress(QStringLiteral("x")).isEmpty());
}

} // namespace

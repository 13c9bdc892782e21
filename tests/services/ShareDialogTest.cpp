// The share dialog on a fixture page against the reference service: the picture that goes
// up, the addresses it opens, one upload per dialog, the failures and the temporary file.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include "foundation/bus/MessageCenter.h"
#include "foundation/core/SysUtils.h"
#include "foundation/http/HttpServices.h"
#include "foundation/settings/AppOption.h"
#include "render/RenderFixture.h"
#include "services/UserManager.h"
#include "services/share/FormShare.h"
#include "support/EventWait.h"
#include "support/ModalDriver.h"
#include "support/RefService.h"

namespace vantplex::test {
namespace {

    // The answer OK to a message box.
    TAlertAnswer ShareOkAnswer()
    {
        TAlertAnswer answer;
        answer.ModalResult = mrOk;
        return answer;
    }

    // Each test gets a fixture of its own, so the service's log and Opened start empty. The page
    // worker the dialogs are built on is the inherited Worker, and Press and OpenDialog run the
    // event loop because both picture and upload finish later than the call that starts them.
    class ShareDialogTest : public RenderTest {
    protected:
        void SetUp() override
        {
            RenderTest::SetUp();
            // A fatal failure in SetUp makes the framework skip the test body, so no test runs
            // without a service to talk to.
            ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
            GetAppOption().SetWebServiceURL(Service.BaseURL());
            // Addresses are collected in place of being handed to a browser. Returning true tells
            // the caller that the opening worked.
            SetExternalLinkOpener([this](const QUrl& AUrl) {
                Opened << AUrl.toString();
                return true;
            });
            OpenProject(MtMobile);
            UseCacheAdapter();
            // The second button spans 300 to 420 across and 600 to 680 down, so it sticks out of
            // the 360 by 640 page by 60 and 40. That makes a snapshot with the parts outside the
            // page differ from one cut at its edge.
            ShowPage(RenderPageXml(MtMobile, {360, 640},
                                   ButtonXml("ShareButton", {20, 20, 120, 40}, 0) +
                                       ButtonXml("Outside", {300, 600, 120, 80}, 1)));
        }
        void TearDown() override
        {
            // The opener captured this fixture, so it has to go before the fixture is destroyed.
            SetExternalLinkOpener({});
            GetAppOption().SetWebServiceURL(QString());
            RenderTest::TearDown();
        }

        // The dialog for the shown page, its picture made.
        std::unique_ptr<TShareForm> OpenDialog()
        {
            auto form = std::make_unique<TShareForm>(nullptr, Worker);
            form->show();
            // A file name that is no longer empty is the sign that the picture was written. A
            // timeout marks the test as failed but still hands back the form.
            EXPECT_TRUE(RunEventsUntil([&] { return !form->UploadImageFile().isEmpty(); }, 15000, false));
            return form;
        }
        // Presses a network's button and waits until the upload (if any) has ended.
        void Press(TShareForm& AForm, TCouldType AType)
        {
            // The click starts the upload before it returns, so IsUploading() is already true when
            // the wait begins. When no upload is needed it is false at the first check and the
            // wait ends at once.
            AForm.ButtonOf(AType)->click();
            EXPECT_TRUE(RunEventsUntil([&] { return !AForm.IsUploading(); }, 15000, false));
        }

        TRefService Service;
        QStringList Opened;
    };

    TEST_F(ShareDialogTest, TheUploadCarriesTheTrimmedTextAndTheSnapshotAndOneAnswerServesEveryNetwork)
    {
        std::unique_ptr<TShareForm> form = OpenDialog();
        EXPECT_EQ(form->Title(), QStringLiteral("分享"));
        EXPECT_TRUE(form->Lay_Zh->isVisible());
        EXPECT_FALSE(form->Lay_En->isVisible());
        // The path comes from a static method, so it can also be asked for after the form is gone,
        // as the closing test does.
        const QString path = TShareForm::UploadImagePath();
        EXPECT_EQ(form->UploadImageFile(), path);
        EXPECT_TRUE(path.endsWith(QStringLiteral("/D91AA310-6A5F-4C8F-84F0-8355F6CF8F95.png")));
        // Read before anything is sent and while the dialog lives. These bytes are the measure for
        // both the picture comparison and the hash of the upload.
        const QByteArray sent = ReadFileBytes(path);

        // The file is the page's snapshot by the dialog's query: with the components and
        // comments outside the page.
        TVantPageCacheQueryParameter query(Worker->CurrentPage());
        query.IncludeOverBoundsCom = true;
        query.IncludeComment = true;
        query.IncludeOverBoundsCommentCom = true;
        const std::unique_ptr<TVantPageCache> entry = GetVantCacheManager()->FindPageCache(query, true);
        ASSERT_TRUE(entry);
        const QImage snapshot = entry->GetSnapBitmap();
        QImage uploaded;
        ASSERT_TRUE(uploaded.loadFromData(sent, "PNG"));
        // QImage's comparison takes differing pixel formats as unequal, and a PNG may load in
        // another format than the snapshot has. Both are therefore brought to ARGB32 first.
        EXPECT_EQ(uploaded.convertToFormat(QImage::Format_ARGB32), snapshot.convertToFormat(QImage::Format_ARGB32));

        // Two spaces stand on either side, and the field text in the request must arrive without
        // them.
        form->edt_content->setText(QStringLiteral("  看看这个页面  "));
        Press(*form, ctSina);
        QJsonArray log = Service.Requests();
        ASSERT_EQ(log.size(), 1);
        const QJsonObject request = log[0].toObject();
        EXPECT_EQ(request.value(QStringLiteral("path")).toString(), QStringLiteral("/share/image"));
        EXPECT_EQ(request.value(QStringLiteral("fields")).toObject().value(QStringLiteral("text")).toString(),
                  QStringLiteral("看看这个页面"));
        const QJsonObject file =
            request.value(QStringLiteral("files")).toObject().value(QStringLiteral("file")).toObject();
        // Equal hashes show that the file went up byte for byte, without being encoded a second
        // time.
        EXPECT_EQ(file.value(QStringLiteral("sha256")).toString(),
                  QString::fromLatin1(QCryptographicHash::hash(sent, QCryptographicHash::Sha256).toHex()));
        ASSERT_EQ(Opened.size(), 1);
        EXPECT_TRUE(Opened[0].startsWith(Service.BaseURL() + QStringLiteral("/share/to/weibo/")))
            << Opened[0].toStdString();

        // Another network: its stored address, no second upload.
        Press(*form, ctQZone);
        // The count is still 1: the first answer held the addresses of the other networks too, and
        // the form kept them.
        EXPECT_EQ(Service.Requests().size(), 1);
        ASSERT_EQ(Opened.size(), 2);
        EXPECT_TRUE(Opened[1].startsWith(Service.BaseURL() + QStringLiteral("/share/to/qzone/")));
        for (QPushButton* button : form->NetworkButtons())
            EXPECT_TRUE(button->isEnabled());

        form.reset();
        EXPECT_FALSE(QFileInfo::exists(path)) << "the picture lives as long as the dialog";
    }

    TEST_F(ShareDialogTest, ThePromptGivesWayToTextTypedOrPasted)
    {
        std::unique_ptr<TShareForm> form = OpenDialog();
        // Checked first, as otherwise a prompt that was hidden all along would pass the check
        // after the insertion.
        EXPECT_TRUE(form->Lbl_Prompt->isVisible());
        // Pasted with the mouse: no key is released in the field.
        form->edt_content->insert(QStringLiteral("看看"));
        EXPECT_FALSE(form->Lbl_Prompt->isVisible()) << "the prompt stands over the text";
    }

    TEST_F(ShareDialogTest, FailedUploadsTellWhyAndLeaveEveryButtonEnabled)
    {
        // Mode and Extra go to the service's fault as they are; Shown is the text of the one box
        // expected.
        struct TCase {
            const char* Mode;
            QJsonObject Extra;
            QString Shown;
        };
        // The three rows fail at different depths. The first answers code 0 but gives no image
        // address, so the dialog uses its own words; the second has a code other than 0 and its
        // message is shown; the third brings no answer at all.
        const TCase cases[] = {
            {"reply",
             {{QStringLiteral("reply"),
               QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("imageURL"), QString()}}}},
             QStringLiteral("分享失败")},
            {"code",
             {{QStringLiteral("code"), 3}, {QStringLiteral("message"), QStringLiteral("图片太大")}},
             QStringLiteral("图片太大")},
            {"drop", {}, QStringLiteral("网络连接异常！")},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Mode);
            Service.Reset();
            // Every upload fails until the faults are cleared (a dropped connection is tried
            // again by the network layer).
            Service.Fault(QStringLiteral("/share/image"), QLatin1String(c.Mode), 0, c.Extra);
            std::unique_ptr<TShareForm> form = OpenDialog();
            QStringList boxes;
            {
                // The responder lives for the failing press alone. The later press should raise no
                // box.
                TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
                    boxes << ARequest.Title + u'|' + ARequest.Text;
                    return ShareOkAnswer();
                });
                Press(*form, ctSina);
            }
            EXPECT_EQ(boxes, QStringList{QStringLiteral("提示|") + c.Shown});
            EXPECT_TRUE(Opened.isEmpty());
            for (QPushButton* button : form->NetworkButtons())
                EXPECT_TRUE(button->isEnabled());
            // Nothing was stored: the next press uploads again.
            Service.ClearFaults();
            // Counted after the failed press, since a dropped connection can leave more than one
            // request in the log. The check is then on the difference of one.
            const qsizetype before = Service.Requests().size();
            Press(*form, ctTwitter);
            EXPECT_EQ(Service.Requests().size(), before + 1);
            ASSERT_EQ(Opened.size(), 1);
            EXPECT_TRUE(Opened[0].contains(QStringLiteral("/share/to/twitter/")));
            // The next row expects an empty list before its own successful press.
            Opened.clear();
        }
    }

    // Counts the sign-in dialogs asked for (none is shown here).
    class TSignInRequests : public IMessageObservable {
    public:
        // The message center is given a bare pointer, so the destructor has to take it back before
        // the object goes.
        TSignInRequests() { GetMessageCenter()->RegObservable(this); }
        ~TSignInRequests() override { GetMessageCenter()->UnRegObservable(this); }
        // One message is named here, so DoCommand can count without looking at the command it
        // gets.
        QStringList DoGetMessageFilter() override { return {msgAccessShowUserLogin}; }
        void DoCommand(TCommand*) override { ++Count; }
        int Count = 0;
    };

    TEST_F(ShareDialogTest, AnExpiredSignInBringsTheSignInDialogAndThePressCanBeMadeAgain)
    {
        // The fault is spent by one request, which is why the second press below succeeds without
        // ClearFaults().
        Service.Fault(
            QStringLiteral("/share/image"), QStringLiteral("code"), 1,
            {{QStringLiteral("code"), 1004}, {QStringLiteral("message"), QStringLiteral("登录已过期，请重新登录")}});
        TSignInRequests signIn;
        std::unique_ptr<TShareForm> form = OpenDialog();
        QStringList boxes;
        {
            TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
                boxes << ARequest.Text;
                return ShareOkAnswer();
            });
            Press(*form, ctSina);
            // Press returns when the upload has ended, and the request for the sign-in dialog may
            // come after that, so events run on until it is counted.
            EXPECT_TRUE(RunEventsUntil([&] { return signIn.Count == 1; }));
        }
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_TRUE(Opened.isEmpty());
        for (QPushButton* button : form->NetworkButtons())
            EXPECT_TRUE(button->isEnabled());
        Press(*form, ctSina);
        ASSERT_EQ(Opened.size(), 1);
        EXPECT_TRUE(Opened[0].contains(QStringLiteral("/share/to/")));
    }

    TEST_F(ShareDialogTest, ClosingDuringAnUploadTellsNothingAndRemovesThePicture)
    {
        Service.Fault(QStringLiteral("/share/image"), QStringLiteral("delay"), 1, {{QStringLiteral("ms"), 1500}});
        std::unique_ptr<TShareForm> form = OpenDialog();
        // It stays in place to the end of the test, so a box raised by the late reply would be
        // caught as well.
        TScopedAlertResponder responder([](const TAlertRequest& ARequest) {
            ADD_FAILURE() << "a box after the dialog closed: " << ARequest.Text.toStdString();
            return ShareOkAnswer();
        });
        // Clicked directly, because Press would wait until the upload is over and the dialog has
        // to close in the middle of it.
        form->ButtonOf(ctQZone)->click();
        EXPECT_TRUE(form->IsUploading());
        for (QPushButton* button : form->NetworkButtons())
            EXPECT_FALSE(button->isEnabled());
        // Escape closes the dialog; then it is freed, as the main window does.
        PressKey(form.get(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        form.reset();
        EXPECT_FALSE(QFileInfo::exists(TShareForm::UploadImagePath()));
        // The delayed reply arrives to nobody.
        EXPECT_TRUE(RunEventsUntil([&] { return NetworkServiceGroup()->Requests().isEmpty(); }, 5000, false));
        QElapsedTimer settle;
        settle.start();
        // The wait itself is the point, so its result is not looked at. The clock starts after the
        // click, and 1800 ms is longer than the 1500 ms delay, so a late reply has had its time to
        // do harm.
        RunEventsUntil([&] { return settle.elapsed() > 1800; }, 3000, false);
        EXPECT_TRUE(Opened.isEmpty());
    }

    TEST_F(ShareDialogTest, WithoutAPictureAPressSendsNothing)
    {
        // No page worker: no picture is made.
        TShareForm form(nullptr, nullptr);
        // Gives work the form may have queued for the event loop a chance to run before the
        // picture is found missing.
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.UploadImageFile().isEmpty());
        QStringList boxes;
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            boxes << ARequest.Title + u'|' + ARequest.Text;
            return ShareOkAnswer();
        });
        // With nothing to upload the box is raised and answered inside the click, so no waiting is
        // needed before the checks.
        form.ButtonOf(ctSina)->click();
        EXPECT_EQ(boxes, QStringList{QStringLiteral("提示|没有找到分享图片")});
        EXPECT_TRUE(Service.Requests().isEmpty());
    }

    TEST(ShareBean, ReadsTheFiveAddressesOrNothing)
    {
        // Each value is a different letter, so two addresses swapped in the parser would show.
        // Note that weibo is read into SinaWeibo.
        const TShareBean bean = TShareBean::ParseWebSource(QStringLiteral(
            R"({"code":0,"imageURL":"i","urls":{"twitter":"t","facebook":"f","googlePlus":"g","weibo":"w","qzone":"q"}})"));
        EXPECT_EQ(
            (QStringList{bean.ImageURL, bean.Twitter, bean.Facebook, bean.GooglePlus, bean.SinaWeibo, bean.QZone}),
            (QStringList{"i", "t", "f", "g", "w", "q"}));
        // The first row has an image address and one network but lacks the other four, and still
        // gives an empty bean: an answer is taken whole or not at all. The last two are a JSON
        // array and no JSON.
        for (const char* text : {R"({"code":0,"imageURL":"i","urls":{"twitter":"t"}})", R"({"code":0,"imageURL":"i"})",
                                 R"([1])", "<html>"}) {
            SCOPED_TRACE(text);
            const TShareBean empty = TShareBean::ParseWebSource(QString::fromLatin1(text));
            EXPECT_TRUE(empty.ImageURL.isEmpty() && empty.Twitter.isEmpty() && empty.QZone.isEmpty());
        }
    }

} // namespace
} // namespace vantplex::test

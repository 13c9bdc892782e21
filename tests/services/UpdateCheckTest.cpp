// The update check against the reference service: the request, when an offer shows the
// update dialog, what the dialog shows and does, and the failures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/http/HttpServices.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "services/update/UpdateForm.h"
#include "services/update/UpdateManager.h"
#include "support/EventWait.h"
#include "support/ModalDriver.h"
#include "support/RefService.h"

namespace {

using vantplex::test::RunEventsUntil;
using vantplex::test::TRefService;
using vantplex::test::TScopedAlertResponder;

// The answer OK to a message box.
TAlertAnswer UpdateOkAnswer()
{
    TAlertAnswer answer;
    answer.ModalResult = mrOk;
    return answer;
}

// Every request of the process has ended (its handlers have run).
bool NoRequestRuns()
{
    // A request stays in this list while its handler runs, and an update dialog is opened from
    // such a handler. The list is therefore empty only after that dialog has closed too.
    return NetworkServiceGroup()->Requests().isEmpty();
}

// What the update dialog showed, and closes it the way the test says.
struct TShownUpdate {
    bool Shown = false;
    QString Title;
    QSize Size;
    QString Message;
    QStringList Lines;
    // Starts as true, the opposite of what the dialog test expects, so that an unread tick box
    // can't pass for an unticked one.
    bool Ticked = true;
};

// Runs AAction once on the first update dialog shown (inside its modal loop).
class TUpdateDialogWatch {
public:
    // The dialog runs its own event loop inside the check, so the test's next line isn't reached
    // while it is open. A timer still fires in that loop and can act from within. The handler
    // keeps this object's address, so the watch must stay where it was built until it is
    // destroyed.
    explicit TUpdateDialogWatch(std::function<void(TUpdateForm*)> AAction) : FTimer(new QTimer())
    {
        FTimer->setInterval(10);
        QObject::connect(FTimer, &QTimer::timeout, FTimer, [this, action = std::move(AAction)] {
            // Before a dialog opens there is no modal widget, and another modal window fails the
            // cast. Both give null, and the timer tries again 10 ms later.
            auto* form = qobject_cast<TUpdateForm*>(QApplication::activeModalWidget());
            if (!form || !form->isVisible())
                return;
            // Stopped before the action runs, because an action may itself run events. A timer
            // still ticking would then find the same dialog and start the action a second time.
            FTimer->stop();
            Shown.Shown = true;
            Shown.Title = form->Title();
            Shown.Size = form->ContentSize();
            Shown.Message = form->Lab_Message->text();
            Shown.Lines = form->Mem_Log->toPlainText().split(QLatin1Char('\n'));
            // Read before the action, which may change the tick or close the form.
            Shown.Ticked = form->Chk_NotAlert->isChecked();
            action(form);
        });
        FTimer->start();
    }
    // Where no dialog appeared the timer is still running. Deleting it also ends the connection
    // whose handler uses this object.
    ~TUpdateDialogWatch() { delete FTimer; }
    TShownUpdate Shown;

private:
    QTimer* FTimer;
};

// The log text has a space on each side and the time carries hours, so the dialog's trimmed text
// and bare date can be told from the raw values. An empty AVersion empties both version fields.
QJsonObject Offer(const QString& AVersion)
{
    return {{QStringLiteral("version"), AVersion},
            {QStringLiteral("message"), QStringLiteral("有新版本")},
            {QStringLiteral("newerVersions"),
             QJsonArray{QJsonObject{{QStringLiteral("version"), AVersion},
                                    {QStringLiteral("addTime"), QStringLiteral("2024-05-01 10:00:00")},
                                    {QStringLiteral("updateLog"), QStringLiteral(" fix ")}}}}};
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        GetAppOption().SetWebServiceURL(Service.BaseURL());
        GetAppOption().SetIsAutoUpdate(true);
        GetAppOption().SetNotAlertUpdateVersion(QString());
        // Records the address instead of opening it, and reports success. It refers to this
        // fixture, so TearDown has to take it out before the fixture goes.
        SetExternalLinkOpener([this](const QUrl& AUrl) {
            Opened << AUrl.toString();
            return true;
        });
    }
    // The options, the link opener and the clock outlive a single test, so what is left here would
    // reach the next one.
    void TearDown() override
    {
        SetExternalLinkOpener({});
        GetAppOption().SetWebServiceURL(QString());
        GetAppOption().SetNotAlertUpdateVersion(QString());
        TVantClock::UseRealClock();
    }

    // Runs a check and waits until its reply was handled.
    void Check(TUpdateManager& AManager, bool ALaunch)
    {
        AManager.CheckUpdate(ALaunch);
        // Returns after a dialog opened by the reply has closed again. A test that expects a
        // dialog must therefore set up its watch before the check.
        EXPECT_TRUE(RunEventsUntil(NoRequestRuns));
    }

    TRefService Service;
    QStringList Opened;
};

TEST_F(UpdateCheck, TheLaunchCheckWaitsOnTheClockSendsTheQueryAndIsSkippedWithoutAutoUpdate)
{
    TVantClock::UseFakeClock(0);
    TUpdateManager manager;
    manager.CheckUpdateForDelay(800);
    // One millisecond short of the delay of 800: the check still waits and nothing has been sent.
    TVantClock::Advance(799);
    EXPECT_TRUE(manager.IsDelayedCheckWaiting());
    EXPECT_EQ(Service.Requests().size(), 0);
    // 799 + 1 reaches 800 and ends the wait. The fake clock moves only the delay, so the reply
    // still needs real events to be run.
    TVantClock::Advance(1);
    EXPECT_FALSE(manager.IsDelayedCheckWaiting());
    ASSERT_TRUE(RunEventsUntil(NoRequestRuns));
    QJsonArray log = Service.Requests();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("path")).toString(),
              QStringLiteral("/software/checkNewerVersionForVantupV2"));
    // Compared as one raw string, which fixes the order and the encoding of the parameters as well
    // as their values.
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("rawQuery")).toString(),
              QStringLiteral("name=Vantplex&version=2.1.2.2&platform=windows&mac=MAC_ADDRESS"));

    GetAppOption().SetIsAutoUpdate(false);
    manager.CheckUpdateForDelay(800);
    TVantClock::Advance(800);
    RunEventsUntil(NoRequestRuns);
    // The service's log goes on counting, so 1 is still the request from the first half of the
    // test.
    EXPECT_EQ(Service.Requests().size(), 1) << "a launch check without auto update sends nothing";
    Check(manager, false);
    EXPECT_EQ(Service.Requests().size(), 2) << "a check on request always asks";
}

TEST_F(UpdateCheck, AnOfferOpensTheDialogByTheKindOfCheckAndTheVersionNotToBeToldAbout)
{
    struct TCase {
        const char* Offered;
        bool Launch;
        const char* NotAlert;
        bool Shows;
    };
    const TCase cases[] = {
        {"2.1.2.2", false, "", false},       // the running version
        {"", false, "", false},              // no version: no offer
        {"2.2.0.0", false, "", true},        // newer
        {"2.0.0.0", false, "", true},        // older: the service may roll back
        {"2.2.0.0", true, "", true},         // a launch check
        {"2.2.0.0", true, "2.2.0.0", false}, // a launch check of the version not to be told about
        {"2.2.0.0", false, "2.2.0.0", true}, // asked for: shown anyway
        {"2.3.0.0", true, "2.2.0.0", true},  // another version than the one not to be told about
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Offered) + (c.Launch ? " launch" : " request") + " notAlert=" + c.NotAlert);
        Service.SetUpdateOffer(Offer(QString::fromLatin1(c.Offered)));
        GetAppOption().SetNotAlertUpdateVersion(QString::fromLatin1(c.NotAlert));
        // A new manager for each case, so that no offer or state is carried over from the case
        // before.
        TUpdateManager manager;
        // Escape ends the modal loop; without it the check would not return. In the cases without
        // a dialog the action never runs.
        TUpdateDialogWatch watch([](TUpdateForm* AForm) { vantplex::test::PressKey(AForm, Qt::Key_Escape); });
        Check(manager, c.Launch);
        EXPECT_EQ(watch.Shown.Shown, c.Shows);
        if (c.Shows) {
            // Closing without the tick forgets the version not to be told about.
            EXPECT_EQ(GetAppOption().GetNotAlertUpdateVersion(), QString());
            EXPECT_TRUE(manager.UpdateEntity()->VersionList.empty()) << "the entity is emptied after the dialog";
        }
    }
}

TEST_F(UpdateCheck, AnOfferArrivingWhileTheDialogIsOpenOpensNoSecondOne)
{
    Service.SetUpdateOffer(Offer(QStringLiteral("2.2.0.0")));
    TUpdateManager manager;
    // Declared before the watch, as is the manager, because the action uses both by reference.
    int dialogs = 0;
    TUpdateDialogWatch watch([&](TUpdateForm* AForm) {
        // The launch check answers while the dialog of a check on request is open.
        manager.CheckUpdate(true);
        // Only the request whose handler opened this dialog still runs once the second
        // one's handler is done.
        EXPECT_TRUE(RunEventsUntil([] { return NetworkServiceGroup()->Requests().size() == 1; }));
        // The top-level widgets include hidden ones, so only visible update forms count. They are
        // counted before Escape, while the first dialog is still open.
        for (QWidget* widget : QApplication::topLevelWidgets())
            dialogs += qobject_cast<TUpdateForm*>(widget) != nullptr && widget->isVisible();
        vantplex::test::PressKey(AForm, Qt::Key_Escape);
    });
    Check(manager, false);
    EXPECT_TRUE(watch.Shown.Shown);
    EXPECT_EQ(dialogs, 1);
    // Shows that the second check did ask the service, so the single dialog isn't due to a missing
    // request.
    EXPECT_EQ(Service.Requests().size(), 2);
}

TEST_F(UpdateCheck, TheDialogShowsTheChangeLogAndItsButtonsOpenTheDownloadPageOnly)
{
    QJsonObject offer = Offer(QStringLiteral("2.2.0.0"));
    offer.insert(QStringLiteral("pageURL"), Service.BaseURL() + QStringLiteral("/download/page"));
    Service.SetUpdateOffer(offer);
    // An installer an older run remembered is forgotten.
    GetAppOption().SetDownloadSaveUpdateVersion(QStringLiteral("2.2.0.0"));
    GetAppOption().SetDownloadSaveUpdateExePath(QStringLiteral("/tmp/none.exe"));
    // Files left by an earlier run would otherwise fail the check for an empty folder below.
    QDir(GetUpdatePath()).removeRecursively();

    for (const char* button : {"Btn_Update", "Btn_WebDownload"}) {
        SCOPED_TRACE(button);
        // The fixture's list lasts through both passes, and each button has to open the page
        // exactly once by itself.
        Opened.clear();
        TUpdateManager manager;
        TUpdateDialogWatch watch([button](TUpdateForm* AForm) {
            AForm->Chk_NotAlert->setChecked(true);
            // The button is looked up by its object name, so renaming it in the form breaks this
            // line.
            AForm->findChild<QPushButton*>(QLatin1String(button))->click();
        });
        Check(manager, false);
        ASSERT_TRUE(watch.Shown.Shown);
        EXPECT_EQ(watch.Shown.Title, QStringLiteral("更新"));
        EXPECT_EQ(watch.Shown.Size, QSize(660, 500));
        EXPECT_EQ(watch.Shown.Message, QStringLiteral("有新版本"));
        // The box starts unticked in the second pass too, although the offered version is by then
        // the stored one.
        EXPECT_FALSE(watch.Shown.Ticked);
        // One version gives five lines: heading, date, trimmed log and two empty ones.
        EXPECT_EQ(watch.Shown.Lines,
                  (QStringList{QStringLiteral("Vantplex 2.2.0.0 更新"), QStringLiteral("日期：2024-05-01"),
                               QStringLiteral("fix"), QString(), QString()}));
        EXPECT_EQ(Opened, QStringList{Service.BaseURL() + QStringLiteral("/download/page")});
        // Closed with the tick: the version is not told about at launch again.
        EXPECT_EQ(GetAppOption().GetNotAlertUpdateVersion(), QStringLiteral("2.2.0.0"));
        EXPECT_TRUE(GetAppOption().GetDownloadSaveUpdateVersion().isEmpty());
        EXPECT_TRUE(GetAppOption().GetDownloadSaveUpdateExePath().isEmpty());
        EXPECT_TRUE(QDir(GetUpdatePath()).isEmpty()) << "nothing is written under the update folder";
    }
}

TEST_F(UpdateCheck, FailuresAreSilentAtLaunchAndShownOnRequest)
{
    struct TCase {
        const char* Mode; // a fault of the service, or "stopped"
        QJsonObject Extra;
        QString Shown;
    };
    const TCase cases[] = {
        {"stopped", {}, QStringLiteral("网络连接异常！")},
        {"nonjson", {}, QStringLiteral("网络连接异常！")},
        {"500", {}, QStringLiteral("网络连接异常！")},
        {"code",
         {{QStringLiteral("code"), 7}, {QStringLiteral("message"), QStringLiteral("维护中")}},
         QStringLiteral("维护中")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        std::unique_ptr<TRefService> stopped;
        // A service is started just to get an address of its own, and is destroyed once that
        // address has been stored.
        if (QLatin1String(c.Mode) == QLatin1String("stopped")) {
            // An address where nothing listens any more.
            stopped = std::make_unique<TRefService>();
            GetAppOption().SetWebServiceURL(stopped->BaseURL());
            stopped.reset();
        } else {
            GetAppOption().SetWebServiceURL(Service.BaseURL());
            Service.Fault(QStringLiteral("/software/checkNewerVersionForVantupV2"), QLatin1String(c.Mode), 0, c.Extra);
        }
        QStringList boxes;
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            // Title and text are joined into one string, so a single comparison checks both as
            // well as the number of boxes.
            boxes << ARequest.Title + u'|' + ARequest.Text;
            return UpdateOkAnswer();
        });
        TUpdateManager manager;
        Check(manager, true);
        EXPECT_TRUE(boxes.isEmpty()) << "a launch check shows nothing";
        // The fault is still set, so the same failure is met twice and only the kind of check
        // differs.
        Check(manager, false);
        // With the fault "code" the service's own message is shown; the other three cases share
        // one general text.
        EXPECT_EQ(boxes, QStringList{QStringLiteral("提示|") + c.Shown});
        // Keeps this fault from reaching the next case.
        Service.ClearFaults();
    }
}

TEST(UpdateEntity, ReadsDatesFromTheFirstTenCharactersAndTrimsTheLog)
{
    struct TCase {
        const char* AddTime;
        QDate Date;
        const char* DateLine;
    };
    const TCase cases[] = {
        {"2024-05-01 10:00:00", QDate(2024, 5, 1), "日期：2024-05-01"},
        {"2024-05-01", QDate(2024, 5, 1), "日期：2024-05-01"},
        {"2024-13-01 10:00:00", QDate(), "日期："},
        {"yesterday", QDate(), "日期："},
        {"", QDate(), "日期："},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.AddTime);
        TUpdateEntity entity;
        // In the raw string \r\n stays as JSON escapes, which become line breaks only when the
        // entity parses the text. The case's time replaces %1.
        entity.ParseWebSource(QStringLiteral(R"({"code":0,"message":"m","value":{"version":"3.0","downloadURL":"d",)"
                                             R"("pageURL":"p","newerVersions":[{"version":"3.0","addTime":"%1",)"
                                             R"("updateLog":"\r\n a\r\nb \r\n"},{"version":"2.9"}]}})")
                                  .arg(QLatin1String(c.AddTime)));
        EXPECT_EQ(entity.Version, QStringLiteral("3.0"));
        EXPECT_EQ(entity.DownloadURL, QStringLiteral("d"));
        EXPECT_EQ(entity.DownloadWebURL, QStringLiteral("p"));
        ASSERT_EQ(entity.VersionList.size(), 2u);
        // Month 13, a word and an empty text all give a null date instead of a failure.
        EXPECT_EQ(entity.VersionList[0]->UpdateTime, c.Date);
        // The outer spaces and line breaks go, while the break between a and b stays.
        EXPECT_EQ(entity.VersionList[0]->UpdateRecord, QStringLiteral("a\r\nb"));
        const QStringList lines = TUpdateForm::ChangeLogLines(entity);
        // Two versions of five lines each make 10, so the second heading is at index 5. That
        // version has neither time nor log and still takes its five lines.
        ASSERT_EQ(lines.size(), 10);
        EXPECT_EQ(lines[1], QString::fromUtf8(c.DateLine));
        EXPECT_EQ(lines[5], QStringLiteral("Vantplex 2.9 更新"));
    }
    TUpdateEntity entity;
    // Text that isn't JSON throws, unlike an unreadable date, which is accepted.
    EXPECT_ANY_THROW(entity.ParseWebSource(QStringLiteral("<html>")));
}

} // namespace

// The main window's commands of the web service: the launch update check, "检查更新" and
// "分享...", present only with a service address.
#include <QJsonArray>
#include <QTimer>

#include "MainWindowFixture.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/SysUtils.h"
#include "services/share/FormShare.h"
#include "services/update/UpdateForm.h"
#include "services/update/UpdateManager.h"
#include "support/RefService.h"

namespace vantplex::test {
namespace {

    // Closes every modal window of class AClass that shows, counting them; AProbe runs on
    // each before it is closed and may answer false to keep it open a little longer.
    class TModalCloser {
    public:
        TModalCloser(const char* AClass, std::function<bool(QWidget*)> AProbe = {}) : FTimer(new QTimer())
        {
            FTimer->setInterval(10);
            QObject::connect(FTimer, &QTimer::timeout, FTimer, [this, AClass, probe = std::move(AProbe)] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || !modal->isVisible() || !modal->inherits(AClass))
                    return;
                if (probe && !probe(modal))
                    return;
                ++Count;
                PressKey(modal, Qt::Key_Escape);
            });
            FTimer->start();
        }
        ~TModalCloser() { delete FTimer; }
        int Count = 0;

    private:
        QTimer* FTimer;
    };

    class MainWindowServicesTest : public MainWindowTest {
    protected:
        void TearDown() override
        {
            MainWindowTest::TearDown();
            SetExternalLinkOpener({});
            GetAppOption().SetWebServiceURL(QString());
            TVantClock::UseRealClock();
        }
        TRefService Service;
    };

    TEST_F(MainWindowServicesTest, WithoutAServiceAddressNeitherCommandIsOffered)
    {
        GetAppOption().SetWebServiceURL(QString());
        TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
        ASSERT_TRUE(form->PageWorker() && form->PageWorker()->CurrentPage());
        EXPECT_FALSE(form->Action(QStringLiteral("Act_CheckForUpdate"))->isEnabled());
        EXPECT_FALSE(form->Action(QStringLiteral("Act_Share"))->isEnabled());
        EXPECT_FALSE(form->UpdateManager()->IsDelayedCheckWaiting()) << "no launch check";
    }

    TEST_F(MainWindowServicesTest, TheLaunchCheckTheUpdateCommandAndSharingTheOpenPage)
    {
        ASSERT_TRUE(Service.IsRunning()) << Service.Error().toStdString();
        const QString project = MakeProject(QStringLiteral("p"));
        GetAppOption().SetWebServiceURL(Service.BaseURL());
        GetAppOption().SetIsAutoUpdate(true);
        GetAppOption().SetNotAlertUpdateVersion(QString());
        Service.SetUpdateOffer({{QStringLiteral("version"), QStringLiteral("2.2.0.0")}});
        QStringList opened;
        SetExternalLinkOpener([&](const QUrl& AUrl) {
            opened << AUrl.toString();
            return true;
        });
        TVantClock::UseFakeClock(0);
        TFrm_Main* form = Start(project);
        ASSERT_TRUE(form->PageWorker() && form->PageWorker()->CurrentPage());

        // The launch check waits 800 ms on the clock, then the offer opens the dialog.
        EXPECT_TRUE(form->UpdateManager()->IsDelayedCheckWaiting());
        EXPECT_EQ(Service.Requests().size(), 0);
        {
            TModalCloser closer("TUpdateForm");
            TVantClock::Advance(800);
            EXPECT_TRUE(QTest::qWaitFor([&] { return closer.Count == 1; }, 15000));
        }
        // "检查更新" asks again.
        ASSERT_TRUE(form->Action(QStringLiteral("Act_CheckForUpdate"))->isEnabled());
        {
            TModalCloser closer("TUpdateForm");
            form->Action(QStringLiteral("Act_CheckForUpdate"))->trigger();
            EXPECT_TRUE(QTest::qWaitFor([&] { return closer.Count == 1; }, 15000));
        }
        EXPECT_EQ(Service.Requests().size(), 2);

        // "分享..." opens the share dialog of the open page, its picture made.
        form->ActionListUpdate();
        ASSERT_TRUE(form->Action(QStringLiteral("Act_Share"))->isEnabled());
        bool pictured = false;
        {
            TModalCloser closer("TShareForm", [&](QWidget* AModal) {
                pictured = !static_cast<TShareForm*>(AModal)->UploadImageFile().isEmpty();
                return pictured;
            });
            form->Action(QStringLiteral("Act_Share"))->trigger();
            EXPECT_EQ(closer.Count, 1);
        }
        EXPECT_TRUE(pictured);
        EXPECT_FALSE(QFileInfo::exists(TShareForm::UploadImagePath()));
        EXPECT_TRUE(opened.isEmpty());
    }

} // namespace
} // namespace vantplex::test

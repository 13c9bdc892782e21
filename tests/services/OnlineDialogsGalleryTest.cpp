// The update dialog with a change log, the error feedback dialog with a description and the
// share dialog with a fixture page's picture, rendered offscreen on one sheet and compared
// with its reference (tests/fixtures/gallery/online-dialogs.png); a deliberate change
// updates it: VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_services --gtest_filter='OnlineDialogsGallery.*'
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QThread>

#include "foundation/settings/AppOption.h"
#include "render/RenderFixture.h"
#include "services/feedback/ErrorFeedback.h"
#include "services/share/FormShare.h"
#include "services/update/UpdateForm.h"
#include "services/update/UpdateManager.h"
#include "support/GallerySheet.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Puts three dialogs into a known state, grabs each as an image and hands the named images to
    // SaveLooksSheet, which answers with an empty text when the sheet agrees with its reference.
    // The fixture opens a mobile project and shows a page with one button first, because the share
    // dialog is built on that Worker. Every dialog lives in its own block, so it is gone before
    // the next one is built, and the images are collected in the order they are passed on.
    class OnlineDialogsGallery : public RenderTest {
    protected:
        void SetUp() override
        {
            RenderTest::SetUp();
            OpenProject(MtMobile);
            UseCacheAdapter();
            ShowPage(RenderPageXml(MtMobile, {360, 640}, ButtonXml("ShareButton", {20, 20, 120, 40}, 0)));
        }
    };

    TEST_F(OnlineDialogsGallery, UpdateFeedbackAndShareDialogs)
    {
        // Carets that blink would be caught on or off by chance: they stay on.
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        // The destructor puts the old flash time back on every way out of the test, including the
        // early return of the ASSERT below.
        struct TRestoreFlash {
            int Time;
            ~TRestoreFlash() { QApplication::setCursorFlashTime(Time); }
        } restoreFlash{flashTime};
        QList<std::pair<QString, QImage>> looks;
        {
            TUpdateManager manager;
            // The reply is parsed straight from this text, before the form is built on the
            // manager, so the look depends on no service.
            manager.UpdateEntity()->ParseWebSource(QStringLiteral(
                R"({"code":0,"message":"发现新版本 2.2.0.0","value":{"version":"2.2.0.0","downloadURL":"",)"
                R"("pageURL":"https://example.com/download","newerVersions":[)"
                R"({"version":"2.2.0.0","addTime":"2024-05-01 10:00:00","updateLog":"修复了导出图片时的错误"},)"
                R"({"version":"2.1.3.0","addTime":"2024-03-12 09:00:00","updateLog":"新增组件对齐"}]}})"));
            TUpdateForm form(nullptr, &manager);
            looks << std::pair{QStringLiteral("update"), GrabWindow(&form)};
        }
        {
            TFrm_ErrorFeedback form;
            form.SetErrorStr(QStringLiteral("Access violation at address 0040A1B2"), QStringLiteral("frame 1"));
            form.Mem_ErrorScript->setPlainText(QStringLiteral("我在复制一个按钮"));
            looks << std::pair{QStringLiteral("error feedback"), GrabWindow(&form)};
        }
        {
            TShareForm form(nullptr, Worker);
            form.show();
            QElapsedTimer timer;
            timer.start();
            // The picture file turns up only while events run, so the loop pumps them for at most
            // 15 seconds; the short sleep keeps it from spinning. Grabbing earlier would catch the
            // dialog before its picture is ready.
            while (form.UploadImageFile().isEmpty() && timer.elapsed() < 15000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                QThread::msleep(2);
            }
            ASSERT_FALSE(form.UploadImageFile().isEmpty());
            form.edt_content->setText(QStringLiteral("看看这个页面"));
            looks << std::pair{QStringLiteral("share"), GrabWindow(&form)};
        }

        const QString difference = SaveLooksSheet(looks, QStringLiteral("online-dialogs"), 3);
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test

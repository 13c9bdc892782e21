#pragma once
// The fixture of the main window's headless tests: a window shown with a command-line
// project, projects made through a window of their own, the pointer and keys as a user
// moves and types them, and every alert answered and logged.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/window/FormMain.h"
#include "app/FrameStartup.h"
#include "app/dialogs/ShellDialogRunner.h"
#include "app/MainManager.h"
#include "components/VantComponent.h"
#include "components/VantGroup.h"
#include "controls/AcrossAction.h"
#include "controls/Uxlabel.h"
#include "controls/dialogs/Alert.h"
#include "editor/VantPageWorkScrollArea.h"
#include "editor/VantPageWorker.h"
#include "editor/VantPageWorkerContent.h"
#include "foundation/forms/UXSpeedButton.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/settings/AppOption.h"
#include "interactions/VantLinksData.h"
#include "project/DocumentFileAccess.h"
#include "project/ProjectManagerFactory.h"
#include "project/VantFactory.h"
#include "project/VantPageItem.h"
#include "project/manager/ProjectManager.h"
#include "project/recent/HistoryProjectManager.h"
#include "render/preview/PreviewPanels.h"
#include "render/preview/VantPreviewController.h"
#include "services/UserManager.h"
#include "support/EventWait.h"
#include "support/ModalDriver.h"
#include "support/RefService.h"
#include "support/TestEnv.h"

namespace vantplex::test {

inline QByteArray ArchiveEntry(const QString& AFile, const QString& AName)
{
    QByteArray bytes = ReadFileBytes(AFile);
    TVantDocumentDesktopStrategy zip;
    zip.BeforeSave(bytes, omRead);
    QByteArray result = zip.IsExist(AName) ? zip.GetResource(AName) : QByteArray();
    zip.AfterSave();
    return result;
}

// Every alert the window shows, answered with one result.
struct TAlertLog {
    QList<TAlertRequest> Requests;
    int Answer = mrOk;
    // Runs while the alert is up (what a user or another instance does meanwhile).
    std::function<void(const TAlertRequest&)> OnRequest;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallProjectServices();
        // The pointer far from the window: a part shown under it would draw its hover look,
        // and where an earlier test left it would decide what the test sees.
        QCursor::setPos(QPoint(5000, 5000));
        // The icon libraries the build packs for the program.
        SetIconLibPath(QStringLiteral(VANTPLEX_BINARY_DIR) + QStringLiteral("/bin/libs"));
        TProjectManagerFactory::RegisterFactoryClass<TProjectDesktopManagerFactory>();
        ASSERT_TRUE(Dir.isValid());
        GetAppOption().SetOpenProjectFilename(QString());
        GetAppOption().SetIsPromptProjectExceptionSave(false);
        GetAppOption().SetCreateNewComCopies(1);
        GetAppOption().SetLastChoosedPlatform(int(MtDesktop));
        GetAppOption().Save();
        // The shell's dialogs answer OK at once: a new project takes the new-project
        // dialog's choices as it opens, the look chooser keeps the look.
        ShellDialogExecHook() = [](QDialog* ADialog) {
            ADialog->done(mrOk);
            return ADialog->result();
        };
        Responder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest& ARequest) {
            Log.Requests.append(ARequest);
            if (Log.OnRequest)
                Log.OnRequest(ARequest);
            TAlertAnswer answer;
            answer.ModalResult = Log.Answer;
            return answer;
        });
    }
    void TearDown() override
    {
        Form.reset();
        Responder.reset();
        SetIconLibPath(QString());
        ShellDialogExecHook() = nullptr;
        // A test that signed in leaves nobody signed in, and no profile, behind it.
        if (FSignedIn) {
            FreeUserManager();
            QFile::remove(GetVantplexPath() + QStringLiteral("/Vantplex.dat"));
            FSignedIn = false;
        }
    }

    // With a web service the window asks for a signed-in user when it shows: the account is
    // made at the service, the service becomes the program's and the user signs in.
    void SignInFirst(TRefService& AService, const QString& AEmail = QStringLiteral("user@example.com"))
    {
        ASSERT_TRUE(AService.IsRunning()) << AService.Error().toStdString();
        AService.SeedUser(AEmail, QStringLiteral("secret1"));
        GetAppOption().SetWebServiceURL(AService.BaseURL());
        TUserInfo record;
        record.SetEmail(AEmail);
        record.SetPassword(QStringLiteral("secret1"));
        bool done = false;
        FSignedIn = true;
        GetUserManager()->LoginRequest(
            nullptr, &record, [&](const QString&, TLoginHttpCode) { done = true; }, [&](TUserInfo*) { done = true; });
        ASSERT_TRUE(RunEventsUntil([&] { return done; }));
        ASSERT_NE(GetUserManager()->CurrentUser(), nullptr);
    }

    // A window of 1500 x 950 shown with APath as its command-line project.
    TFrm_Main* Start(const QString& APath = QString())
    {
        // One main window per program: the last one goes before the next is made.
        Form.reset();
        Form = std::make_unique<TFrm_Main>();
        EXPECT_FALSE(Form->InitFailed()) << Form->InitError().toStdString();
        // The preview starts at once: its pause is tested on the fake clock.
        Form->PreviewPauseMs = 0;
        Form->SetCommandLinePath(APath);
        Form->show();
        // The offscreen screen is small: the window leaves the maximised state for a
        // desktop-sized one.
        Form->showNormal();
        Form->resize(1500, 950);
        EXPECT_TRUE(QTest::qWaitFor([this] { return Form->FormShowDone(); }, 20000));
        Form->showNormal();
        Form->resize(1500, 950);
        EXPECT_TRUE(QTest::qWaitFor([this] { return Form->size() == QSize(1500, 950); }, 20000));
        return Form.get();
    }

    // A saved project (page "首页") made through a window of its own, with pages of known
    // sizes: a desktop page 1200 x 800 (larger than the view, which scrolls), a 9:16 phone
    // page 360 x 640. The new-project dialog gives a desktop project no size (its page takes
    // the default 800 x 600) and a phone page a size from the work area; the project is made
    // here with its sizes given, as a template would make it.
    QString MakeProject(const QString& AName, TVantPlatform APlatform = MtDesktop)
    {
        const QString path = Dir.filePath(AName + QStringLiteral(".vx"));
        GetAppOption().SetLastChoosedPlatform(int(APlatform));
        {
            TVantProjectParams params;
            QSize size(1200, 800);
            if (APlatform == MtMobile) {
                params.PageScale = 16.0f / 9.0f;
                size = QSize(360, 640);
            } else if (APlatform == MtPad) {
                params.PageScale = 4.0f / 3.0f;
                size = QSize(768, 1024);
            } else if (APlatform == MtWeb) {
                size = QSize(1100, 800);
            }
            params.Create(APlatform, QSizeF(size));
            params.SetDefaultPageSize(size);
            params.BackgroundColor = 0xFFFFFFFFu;
            TFrm_Main maker;
            maker.DoCreateNewProject(params, false);
            maker.OnAskSaveFileName = [&](const QString&) { return path; };
            EXPECT_TRUE(maker.SaveProjectAs());
            EXPECT_TRUE(maker.CloseProjectQuery(false));
        }
        GetAppOption().SetLastChoosedPlatform(int(MtDesktop));
        GetAppOption().SetOpenProjectFilename(QString());
        return path;
    }

    // F5 starts the full-window preview, which is ready once the window has its
    // full-screen size.
    void PreviewByF5()
    {
        Form->setFocus();
        Type(Qt::Key_F5);
        ASSERT_TRUE(Form->PageWorker()->IsPreview());
        WaitForFullScreenSize();
        QCoreApplication::processEvents();
    }
    // A press and a release of the left button at a scene point, through the window as a
    // person makes them; the point must be one of the page view's.
    void ClickAtScene(const QPointF& APoint)
    {
        QWidget* viewport = Form->ScrollArea()->viewport();
        const QPoint at = viewport->mapTo(Form.get(), Form->ScrollArea()->mapFromScene(APoint));
        ASSERT_TRUE(Form->rect().contains(at));
        ASSERT_EQ(Form->childAt(at), viewport) << "the point lies under another part of the window";
        QWindow* window = Form->windowHandle();
        ASSERT_TRUE(window);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    }
    // The same at a point of the page.
    void ClickAt(const QPointF& APagePoint)
    {
        ClickAtScene(Form->PageWorker()->RootGroup()->LocalToAbsolute(APagePoint));
    }
    // A link of the component, over all of it, to the page.
    static void AddPageLink(TVantComponent* ACom, const TVantPage* APage)
    {
        auto* link = new TVantLink();
        link->Area.SetCoords(0, 0, ACom->Width(), ACom->Height());
        link->SetTargetPageID(APage->GetID());
        ACom->Links().Items().Add(link);
    }
    // Whether the page worker shows the page (now or within a moment).
    bool OnPage(const TVantPage* APage)
    {
        return RunEventsUntil([&] { return Form->PageWorker()->CurrentPage() == APage; }, 3000);
    }
    // The preview's close button, pressed and released; the editor is back once it ends.
    void ClosePreviewByButton()
    {
        TVantPreviewController* controller = Form->PreviewController();
        ASSERT_TRUE(controller);
        QTest::mousePress(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        QTest::mouseRelease(controller->TopToolbar()->Btn_close, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->PageWorker()->IsPreview(); }, 5000));
    }

    // A preview goes full screen: waits until the window has its full-screen size (the
    // platform answers the change a moment later), so that points mapped now stay valid.
    void WaitForFullScreenSize()
    {
        QScreen* screen = Form->screen();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !Form->IsFullScreen() || (screen && Form->geometry() == screen->geometry()); }, 5000));
        QApplication::processEvents();
    }
    // Moves the pointer over a point of the page content.
    void PointAt(const QPointF& AContentPoint)
    {
        TVantPageWorker* worker = Form->PageWorker();
        QWidget* viewport = Form->ScrollArea()->viewport();
        const QPoint local = Form->ScrollArea()->mapFromScene(worker->Content()->LocalToAbsolute(AContentPoint));
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(viewport->mapToGlobal(local)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }

    // A key typed into the control that has the focus (the window when none has).
    void Type(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString())
    {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != Form.get())
            target = Form.get();
        QTest::keyClick(target, Qt::Key(AKey), AModifiers);
        Q_UNUSED(AText);
    }

    // Three buttons in a row at the page's top left, made on the page being edited.
    void AddThreeButtons()
    {
        Form->PageWorker()->RootGroup()->CreateComItemsByXMLStr(
            QStringLiteral(R"(<controls>)"
                           R"(<control controlID="B1" controlTypeID="Button" x="10" y="10" w="60" h="30" zOrder="0"/>)"
                           R"(<control controlID="B2" controlTypeID="Button" x="80" y="10" w="60" h="30" zOrder="1"/>)"
                           R"(<control controlID="B3" controlTypeID="Button" x="150" y="10" w="60" h="30" zOrder="2"/>)"
                           R"(</controls>)"),
            nullptr, QPointF(0, 0), zmAuto, false);
    }

    QList<TVantComponent*> PageComponents() const
    {
        QList<TVantComponent*> list;
        Form->PageWorker()->RootGroup()->GetAllChildComs(list);
        return list;
    }

    QList<TAlertRequest> AlertsWithText(const QString& AText) const
    {
        QList<TAlertRequest> list;
        for (const TAlertRequest& request : Log.Requests)
            if (request.Text == AText)
                list.append(request);
        return list;
    }

    // Per-user folders of the test's own (options, libraries, recent projects, caches), as
    // on a first run; made before and dropped after everything else of the fixture.
    TOwnUserFolders Folders;
    QTemporaryDir Dir;
    TAlertLog Log;
    std::unique_ptr<TScopedAlertResponder> Responder;
    std::unique_ptr<TFrm_Main> Form;
    bool FSignedIn = false;
};

} // namespace vantplex::test

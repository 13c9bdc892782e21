// The phone preview's presenter, panel and address chooser over a real project: the copy
// and the demo it prepares, the server on 127.0.0.1 that a browser plays the demo from, the
// ports it takes and gives back, and what the panel shows.
#include "RenderFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <future>

#include "foundation/instances/InstanceService.h"
#include "foundation/platform/AppUtils.h"
#include "foundation/presenter/MVPUtils.h"
#include "foundation/settings/AppOption.h"
#include "foundation/forms/UXSpeedButton.h"
#include "render/export/ExportHtml.h"
#include "render/webpreview/LocalWebServerPresenter.h"
#include "render/webpreview/LocalWebServerView.h"
#include "render/webpreview/UxQRCode.h"
#include "render/webpreview/WebPreviewSetting.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // The path of the demo's template, given by the build. The fixture uses only the folder it
    // lies in, as the export's data folder.
    const QString KLanTemplate = QStringLiteral(VANTPLEX_HTML_TEMPLATE);

    // A port nobody listens on now.
    int LanFreePort()
    {
        QTcpServer probe;
        // Port 0 lets the system choose a free one. The probe closes when the function returns,
        // which leaves the number free for the server under test.
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        return int(probe.serverPort());
    }

    // The instance coordinator's port list, kept in this process: the first port of its
    // list that is not taken.
    class TLanWebService : public IWebService {
    public:
        TLanWebService() : Table{LanFreePort(), LanFreePort()} {}
        // Only suggests a port and does not mark it; the caller has to report it through
        // SetUsePort, or the next call gives the same one again. With ports A and B and A in use
        // the answer is B, and with both in use it is 0.
        int GetAvailablePort() override
        {
            for (int port : Table)
                if (!Used.contains(port))
                    return port;
            return 0;
        }
        void SetUsePort(int APort) override { Used << APort; }
        // Used holds what is taken now, while Released keeps every port given back, in order, so
        // that a test can still see a return after the port has been taken again.
        void ReleaseProt(int APort) override
        {
            Used.removeOne(APort);
            Released << APort;
        }
        QList<int> Table, Used, Released;
    };

    // Sends one GET and reads the answer on a thread of its own while this thread's event
    // loop lets the server accept.
    QByteArray LanGet(const QString& AUrl, const QByteArray& AExtra = {})
    {
        const QUrl url(AUrl);
        // The server lives on the calling thread, so a blocking client there would wait for an
        // answer that the same thread could never send. The closure takes its values by copy and
        // creates the socket inside, because a socket belongs to the thread it was made on.
        auto future = std::async(std::launch::async, [url, AExtra] {
            QTcpSocket socket;
            socket.connectToHost(url.host(), quint16(url.port()));
            if (!socket.waitForConnected(5000))
                return QByteArray("<refused>");
            // AExtra must be empty or whole header lines that each end in a line break; the last
            // line break written here then ends the header block.
            socket.write("GET " + url.path(QUrl::FullyEncoded).toUtf8() + " HTTP/1.1\r\n" + AExtra + "\r\n");
            QByteArray all;
            // Reads until the server closes the connection or stays silent for five seconds. The
            // closing may arrive together with the last bytes, so what is left in the buffer is
            // added after the loop.
            while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
                all += socket.readAll();
            return all + socket.readAll();
        });
        // Asks the future without waiting, so that the event loop keeps turning between the
        // questions and the server can work. Calling get() right away would block this thread and
        // with it the server.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
        return future.get();
    }

    QByteArray LanBody(const QByteArray& AAnswer)
    {
        // The body starts after the first blank line, so the answer must have its header block.
        return AAnswer.mid(AAnswer.indexOf("\r\n\r\n") + 4);
    }

    // Fixture that runs the real presenter and its server on the loopback address, with a port
    // list of its own. The hooks and the kept address are global, so TearDown sets each of them
    // back for the tests that follow.
    class LocalWebPreviewTest : public RenderTest {
    protected:
        void SetUp() override
        {
            RenderTest::SetUp();
            ASSERT_TRUE(Temp.isValid());
            ExportHtmlDataFolderHook() = [] { return QFileInfo(KLanTemplate).path(); };
            ExportHtmlOpenFolderHook() = [](const QUrl&) {};
            LocalWebAddressProvider() = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
            // An address kept from an earlier choice is preferred on start as long as it is
            // listed, so it is cleared to make each test begin with the first of the list.
            GetAppOption().SetWebLocalServerCustomIP(QString());
            // The panel places itself relative to this window, and the test of its position
            // calculates with 1200 by 800.
            Window.resize(1200, 800);
            OpenProjectCopy(QStringLiteral("render/export/Demo.vx"), Temp.path());
        }
        void TearDown() override
        {
            // Done before the base class's TearDown, because the folder is found through the
            // project's ID and the manager has to be there for it. The check covers a test in
            // which no project was opened.
            if (Manager)
                QDir(TLocalWebServerManager::ProjectFolder(Manager->GetID())).removeRecursively();
            LocalWebAddressProvider() = OfferedLocalIPv4Addresses;
            LocalWebChooseIPHook() = nullptr;
            GetAppOption().SetWebLocalServerCustomIP(QString());
            ExportHtmlDataFolderHook() = [] { return GetResourceDataPath(); };
            ExportHtmlOpenFolderHook() = nullptr;
            RenderTest::TearDown();
        }

        // A presenter as the main window starts it: view, show, project, active.
        std::unique_ptr<TLocalWebServerPresenter> Start(bool AWithDemo = true)
        {
            // The order counts. SetProjectManager prepares the copy and, when there is a page
            // worker, the demo, so the worker has to be set before it. SetActive starts the server
            // on what was prepared. With AWithDemo false no worker is given, for tests that need
            // only the project copy.
            auto presenter = std::make_unique<TLocalWebServerPresenter>(nullptr, &Ports);
            if (AWithDemo)
                presenter->SetPageWorker(Worker);
            presenter->CreateView(&Window, nullptr);
            presenter->Show();
            presenter->SetProjectManager(Manager.get());
            presenter->SetActive(true);
            return presenter;
        }

        static TFrameLocalWebServer* Panel(TLocalWebServerPresenter& APresenter)
        {
            // Gives null when the presenter's view is not this panel class, so a test can assert
            // on it before using the panel.
            return dynamic_cast<TFrameLocalWebServer*>(APresenter.GetAssignViewObject());
        }

        QTemporaryDir Temp;
        QWidget Window;
        // Presenters keep a pointer to this and give their ports back when destroyed, so they must
        // not outlive the fixture. In the tests they are locals and go first.
        TLanWebService Ports;
    };

    TEST_F(LocalWebPreviewTest, TheSavedProjectAndItsDemoAreServedAndPlayInABrowser)
    {
        auto presenter = Start();
        ASSERT_TRUE(presenter->Active()) << presenter->Server()->ActiveErrLog().toStdString();
        const int port = Ports.Table[0];
        EXPECT_EQ(presenter->WebPort(), port);
        EXPECT_EQ(presenter->RunURL(), QStringLiteral("http://127.0.0.1:%1/mobilepreview").arg(port));
        TFrameLocalWebServer* panel = Panel(*presenter);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->QRArea()->isHidden());
        EXPECT_TRUE(panel->ErrorArea()->isHidden());
        EXPECT_EQ(panel->InfoLabel()->text(), QStringLiteral("请确保手机和电脑连接到同一局域网"));
        // One address: in the QR code and as text beside it, selectable and copied by its
        // button; a browser given it is sent on to the demo, the viewer app gets the copy.
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        EXPECT_EQ(panel->QRCode()->Text(), address);
        EXPECT_EQ(panel->AddressLabel()->text(), address);
        EXPECT_TRUE(panel->AddressLabel()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // Emptied first, so that a text from earlier cannot pass for the one the button copies.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(panel->CopyButton(), Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
        // A request without the Referer header stands for a browser and is redirected to the
        // demo's start page. The same address with "Referer: Vantplex" is answered with the
        // project file in the loop below.
        const QByteArray bare = LanGet(address, {});
        EXPECT_TRUE(bare.startsWith("HTTP/1.1 302 Found\r\n")) << bare.left(200).data();
        EXPECT_TRUE(bare.contains(QStringLiteral("Location: http://127.0.0.1:%1/index.html\r\n").arg(port).toUtf8()));

        // The viewer app downloads the project file's bytes, from the code's address as from
        // "mobilepreview".
        for (const QString& url : {panel->QRCode()->Text(), presenter->RunURL()}) {
            const QByteArray copy = LanGet(url, "Referer: Vantplex\r\n");
            EXPECT_TRUE(copy.startsWith("HTTP/1.1 200 OK\r\n")) << url.toStdString();
            // Compares inside EXPECT_TRUE, so a mismatch prints the address and not the bytes of
            // two whole project files.
            EXPECT_TRUE(LanBody(copy) == ReadFileBytes(Manager->FileName)) << url.toStdString();
        }
        EXPECT_EQ(presenter->PreviewFilename(), TLocalWebServerManager::CopyFileName(Manager->GetID()));

        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        // Everything checked so far needs no browser and has already run; only the rest of the
        // test depends on one and is skipped without it.
        if (chromium.isEmpty())
            GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh installs it)";
        const QString out = Temp.filePath(QStringLiteral("browser"));
        QProcess driver;
        driver.setProcessChannelMode(QProcess::MergedChannels);
        driver.start(QStringLiteral("python3"),
                     {QStringLiteral(VANTPLEX_PLAYER_WEB_DIR "/lan_preview.py"), QStringLiteral("--chromium"), chromium,
                      QStringLiteral("--url"), panel->QRCode()->Text(), QStringLiteral("--out"), out});
        // Wait by turning this thread's event loop (the presenter's work runs on it).
        ASSERT_TRUE(QTest::qWaitFor([&] { return driver.state() == QProcess::NotRunning; }, 180000));
        const QString output = QString::fromUtf8(driver.readAll());
        EXPECT_EQ(driver.exitCode(), 0) << output.toStdString();
        // The script leaves what the browser found in results.json. Its address shows that the
        // redirect was followed, and its page ID that the demo began with the project's first
        // page.
        const QJsonObject facts = QJsonDocument::fromJson(ReadFileBytes(out + QStringLiteral("/results.json")))
                                      .object()[QStringLiteral("facts")]
                                      .toObject();
        EXPECT_EQ(facts[QStringLiteral("location")].toString(),
                  QStringLiteral("http://127.0.0.1:%1/index.html").arg(port));
        EXPECT_EQ(facts[QStringLiteral("page")].toString(), Manager->Finder.GetFirstPage()->GetID());
        const QImage shot(out + QStringLiteral("/lan.png"));
        ASSERT_FALSE(shot.isNull());
        SaveGalleryPicture(shot, QStringLiteral("lan-preview-browser"));
    }

    TEST_F(LocalWebPreviewTest, UnsavedChangesAreSavedFirstAndARefreshServesTheNewState)
    {
        // Adds a page without saving, so the file on disk is behind the project. The presenter has
        // to save before it copies, which is seen from CanSave() turning false.
        ASSERT_NE(Manager->AddPage(QStringLiteral("Added"), Manager->GetMainModule()), nullptr);
        ASSERT_TRUE(Manager->CanSave());
        auto presenter = Start(false);
        ASSERT_TRUE(presenter->Active());
        EXPECT_FALSE(Manager->CanSave());
        const QByteArray first = ReadFileBytes(Manager->FileName);
        EXPECT_TRUE(LanBody(LanGet(presenter->RunURL(), "Referer: Vantplex\r\n")) == first);

        // Saved again: the panel offers a refresh; the refresh serves the new file.
        ASSERT_NE(Manager->AddPage(QStringLiteral("Later"), Manager->GetMainModule()), nullptr);
        ASSERT_TRUE(Manager->Save());
        // Only offers the refresh: the button appears, but the server goes on serving the earlier
        // copy until it is clicked. That is why the request after this still gets the first bytes.
        presenter->RefreshWebServer();
        TFrameLocalWebServer* panel = Panel(*presenter);
        EXPECT_FALSE(panel->Button()->isHidden());
        EXPECT_EQ(panel->Button()->text(), QStringLiteral("刷新"));
        EXPECT_EQ(panel->Button()->property("StyleLookup").toString(), QStringLiteral("buttonGreenStyle"));
        EXPECT_TRUE(panel->InfoLabel()->isHidden());
        EXPECT_TRUE(LanBody(LanGet(presenter->RunURL(), "Referer: Vantplex\r\n")) == first);
        QTest::mouseClick(panel->Button(), Qt::LeftButton);
        const QByteArray second = ReadFileBytes(Manager->FileName);
        // Makes sure that the two saved states differ; otherwise the comparison after the click
        // would hold even for the old copy.
        EXPECT_NE(second, first);
        EXPECT_TRUE(LanBody(LanGet(presenter->RunURL(), "Referer: Vantplex\r\n")) == second);
        EXPECT_TRUE(panel->Button()->isHidden());
    }

    TEST_F(LocalWebPreviewTest, APanelClosedWhileItsDemoIsWrittenGoesOnlyWhenTheDemoIsDone)
    {
        // The demo's export lets events in: the panel's close picture, its refresh button
        // and the collector's tick may all come before it ends.
        auto* presenter = new TLocalWebServerPresenter(nullptr, &Ports);
        const QPointer<TLocalWebServerPresenter> alive(presenter);
        presenter->SetPageWorker(Worker);
        presenter->CreateView(&Window, nullptr);
        presenter->Show();
        int closes = 0;
        bool aliveAfterTick = false;
        presenter->OnCloseProc = [&] {
            ++closes;
            alive->Release();
        };
        std::function<void()>& hook = TExportBase::ProcessMessagesHook();
        const std::function<void()> before = hook;
        hook = [&] {
            // The export calls the hook many times, but the sequence of closing, collecting and
            // refreshing should run once. The count of closes is raised by GoClose() through
            // OnCloseProc, so later calls end here.
            if (closes > 0 || !alive)
                return;
            alive->GoClose();
            ASSERT_NE(GetPurgatory(), nullptr);
            // Plays the collector's tick while the export is still on the call stack. Freeing the
            // released presenter now would destroy the object whose method is running, so it has
            // to survive this call.
            GetPurgatory()->Clear();
            aliveAfterTick = !alive.isNull();
            if (alive)
                alive->GoRefresh();
        };
        // The demo is written inside this call, so the hook runs during it and all its effects are
        // there when it returns. The hook is then put back at once, because it refers to locals of
        // this test.
        presenter->SetProjectManager(Manager.get());
        hook = before;
        EXPECT_EQ(closes, 1);
        EXPECT_TRUE(aliveAfterTick);
        ASSERT_FALSE(alive.isNull());
        EXPECT_FALSE(presenter->PreviewFilename().isEmpty()) << presenter->ErrorMessage().toStdString();
        // The closing must not cut the export short: the demo's start page is there although the
        // panel was closed while it was written.
        EXPECT_TRUE(
            QFileInfo::exists(TLocalWebServerManager::DemoFolder(Manager->GetID()) + QStringLiteral("/index.html")));
        // With the export over nothing holds the presenter any more, and the same call that had to
        // spare it before now frees it.
        GetPurgatory()->Clear();
        EXPECT_TRUE(alive.isNull());
        if (alive)
            delete alive.data();
    }

    TEST_F(LocalWebPreviewTest, TwoPresentersTakeTwoPortsAndGiveThemBack)
    {
        auto one = Start(false);
        auto two = Start(false);
        ASSERT_TRUE(one->Active());
        ASSERT_TRUE(two->Active());
        EXPECT_EQ(one->WebPort(), Ports.Table[0]);
        EXPECT_EQ(two->WebPort(), Ports.Table[1]);
        EXPECT_EQ(Ports.Used, (QList<int>{Ports.Table[0], Ports.Table[1]}));
        one.reset();
        EXPECT_EQ(Ports.Released, QList<int>{Ports.Table[0]});
        // The service's list shows only that the number was given back. Listening on the port
        // proves that the presenter's socket is closed too, and closing the probe leaves the port
        // for the third presenter.
        QTcpServer again;
        EXPECT_TRUE(again.listen(QHostAddress::LocalHost, quint16(Ports.Table[0]))) << "the port was not freed";
        again.close();
        // The next presenter takes the freed port.
        auto three = Start(false);
        EXPECT_EQ(three->WebPort(), Ports.Table[0]);
        EXPECT_TRUE(three->Active());
    }

    TEST_F(LocalWebPreviewTest, APortHeldByAnotherProgramGivesWayToTheNextOfTheList)
    {
        QTcpServer other;
        // The service does not know of this listener and still offers the first port. The
        // presenter finds it cannot listen there and goes on to the second.
        ASSERT_TRUE(other.listen(QHostAddress::LocalHost, quint16(Ports.Table[0])));
        auto presenter = Start(false);
        ASSERT_TRUE(presenter->Active()) << presenter->ErrorMessage().toStdString();
        EXPECT_EQ(presenter->WebPort(), Ports.Table[1]);
        EXPECT_TRUE(presenter->RunURL().contains(QStringLiteral(":%1").arg(Ports.Table[1])));
        // Both stay taken while it runs, and both are given back after.
        EXPECT_EQ(Ports.Used, (QList<int>{Ports.Table[0], Ports.Table[1]}));
        presenter.reset();
        EXPECT_TRUE(Ports.Used.isEmpty());

        // Every port of the list held: the panel says so, and nothing stays taken.
        QTcpServer another;
        ASSERT_TRUE(another.listen(QHostAddress::LocalHost, quint16(Ports.Table[1])));
        // The first port is still held from above, so both attempts fail and the service has
        // nothing left but 0. The ports marked on the way must be given back all the same.
        presenter = Start(false);
        EXPECT_FALSE(presenter->Active());
        presenter.reset();
        EXPECT_TRUE(Ports.Used.isEmpty());
    }

    TEST_F(LocalWebPreviewTest, ThePanelShowsItsThreeStatesAtTheBottomRight)
    {
        TLocalWebServerPresenter presenter(nullptr, &Ports);
        presenter.CreateView(&Window, nullptr);
        TFrameLocalWebServer* panel = Panel(presenter);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->size(), QSize(220, 280));
        // The window is 1200 by 800, so the panel's corner is at (720, 440). With its 220 by 280
        // pixels it ends 260 before the right edge and 80 above the bottom.
        EXPECT_EQ(panel->TargetPos(), QPoint(1200 - 480, 800 - 360));
        presenter.Show();
        // Shown before it has a project, the panel is in its waiting state, with neither a button
        // nor the settings picture.
        EXPECT_EQ(panel->InfoLabel()->text(), QStringLiteral("正在准备数据，请稍候..."));
        EXPECT_TRUE(panel->Button()->isHidden());
        EXPECT_TRUE(panel->SettingsButton()->isHidden());

        // Two addresses: the settings picture is offered.
        LocalWebAddressProvider() = [] { return QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("10.0.0.5")}; };
        presenter.SetProjectManager(Manager.get());
        presenter.SetActive(true);
        ASSERT_TRUE(presenter.Active());
        EXPECT_FALSE(panel->SettingsButton()->isHidden());
        EXPECT_FALSE(panel->QRArea()->isHidden());
        QImage success(panel->size(), QImage::Format_ARGB32);
        // A new QImage has undefined content and the panel is painted over it, so it is filled
        // first.
        success.fill(0xFF2B2B2B);
        panel->render(&success);

        // No address: the error area with its text.
        presenter.SetActive(false);
        LocalWebAddressProvider() = [] { return QStringList(); };
        presenter.SetActive(true);
        EXPECT_FALSE(presenter.Active());
        EXPECT_EQ(presenter.ErrorMessage(), QStringLiteral("服务未能启动。"));
        EXPECT_FALSE(panel->ErrorArea()->isHidden());
        EXPECT_TRUE(panel->QRArea()->isHidden());
        EXPECT_TRUE(panel->InfoLabel()->isHidden());
        EXPECT_EQ(panel->ErrorLabel()->text(), QStringLiteral("服务未能启动。"));
        EXPECT_TRUE(panel->SettingsButton()->isHidden());
        QImage failure(panel->size(), QImage::Format_ARGB32);
        failure.fill(0xFF2B2B2B);
        panel->render(&failure);

        // Two panels of 220 side by side with margins and a gap of 10 make 470 by 300, so the
        // second begins at 10 + 220 + 10 = 240.
        QImage sheet(2 * 220 + 30, 280 + 20, QImage::Format_ARGB32);
        sheet.fill(0xFF2B2B2B);
        {
            // The painter lives in a block of its own and ends there, so the drawing is finished
            // before the sheet is saved.
            QPainter painter(&sheet);
            painter.drawImage(10, 10, success);
            painter.drawImage(240, 10, failure);
        }
        SaveGalleryPicture(sheet, QStringLiteral("lan-preview-panel"));

        // The close picture runs the closing closure.
        int closed = 0;
        presenter.OnCloseProc = [&] { ++closed; };
        QTest::mouseClick(panel->CloseButton(), Qt::LeftButton);
        EXPECT_EQ(closed, 1);
    }

    TEST_F(LocalWebPreviewTest, ANeverSavedProjectIsNotServed)
    {
        // Calls the base class's steps directly to replace the opened fixture project with a new
        // one that has no file. The hooks set by this fixture stay in place meanwhile.
        RenderTest::TearDown();
        RenderTest::SetUp();
        OpenProject(MtMobile);
        ASSERT_TRUE(Manager->CanSaveAs());
        auto presenter = Start(false);
        EXPECT_FALSE(presenter->Active());
        EXPECT_TRUE(presenter->PreviewFilename().isEmpty());
        EXPECT_EQ(presenter->ErrorMessage(), QStringLiteral("项目文件创建失败！\r\n项目还没有保存到文件。"));
        EXPECT_FALSE(Panel(*presenter)->ErrorArea()->isHidden());
    }

    TEST_F(LocalWebPreviewTest, AnotherAddressFromTheChooserRestartsTheServerOnIt)
    {
        LocalWebAddressProvider() = [] { return QStringList{QStringLiteral("10.0.0.5"), QStringLiteral("127.0.0.1")}; };
        auto presenter = Start(false);
        // The first address cannot be bound on this machine.
        EXPECT_FALSE(presenter->Active());
        QStringList offered;
        LocalWebChooseIPHook() = [&](QWidget*, const QStringList& AList, const QString& ACurrent) {
            offered = AList;
            offered << ACurrent;
            return QStringLiteral("127.0.0.1");
        };
        presenter->GoShowIPListView();
        EXPECT_EQ(offered,
                  (QStringList{QStringLiteral("10.0.0.5"), QStringLiteral("127.0.0.1"), QStringLiteral("10.0.0.5")}));
        ASSERT_TRUE(presenter->Active());
        EXPECT_EQ(presenter->RunURL(), QStringLiteral("http://127.0.0.1:%1/mobilepreview").arg(presenter->WebPort()));
        EXPECT_EQ(GetAppOption().GetWebLocalServerCustomIP(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(Panel(*presenter)->QRCode()->Text(), presenter->AddressURL());
        EXPECT_EQ(presenter->AddressURL(), QStringLiteral("http://127.0.0.1:%1/").arg(presenter->WebPort()));
        EXPECT_TRUE(LanGet(presenter->AddressURL(), "Referer: Vantplex\r\n").startsWith("HTTP/1.1 200 OK"));

        // The kept address is taken first on the next start while it is listed.
        presenter.reset();
        presenter = Start(false);
        EXPECT_TRUE(presenter->Active());
        // The address is second in the list, so taking the first would have failed as it did at
        // the start of the test. It is used because the choice was kept in the options.
        EXPECT_EQ(presenter->Server()->IP(), QStringLiteral("127.0.0.1"));
    }

    TEST_F(LocalWebPreviewTest, TheChooserHeadsItsListAndAllowsOKOnlyWithASelection)
    {
        TFrm_WebPreviewSetting one;
        one.SetIPList({QStringLiteral("192.168.1.7")});
        EXPECT_EQ(one.windowTitle(), QStringLiteral("设置"));
        EXPECT_EQ(one.Heading()->text(), QStringLiteral("IP地址"));
        // IP() falls back to the first address when nothing is selected, but the fallback does not
        // count as a choice and OK stays disabled.
        EXPECT_EQ(one.IP(), QStringLiteral("192.168.1.7")); // none selected: the first
        EXPECT_FALSE(one.ButtonOK()->isEnabled());

        TFrm_WebPreviewSetting two;
        two.SetIPList({QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.7")});
        EXPECT_EQ(two.Heading()->text(), QStringLiteral("你的电脑有多个IP地址，请选择一个合适的："));
        // An address that is not in the list selects nothing, so the dialog behaves as if none had
        // been set.
        two.SetIP(QStringLiteral("172.16.0.1"));
        EXPECT_FALSE(two.ButtonOK()->isEnabled());
        EXPECT_EQ(two.IP(), QStringLiteral("10.0.0.5"));
        // Enter does nothing while OK is disabled.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&two, &enter);
        // A result of 0 means that the dialog was not accepted. The same key event ends it with
        // mrOk further down, once a listed address is selected.
        EXPECT_EQ(two.result(), 0);
        two.SetIP(QStringLiteral("192.168.1.7"));
        EXPECT_TRUE(two.ButtonOK()->isEnabled());
        EXPECT_EQ(two.IP(), QStringLiteral("192.168.1.7"));
        EXPECT_EQ(two.Selected()->text(), QStringLiteral("192.168.1.7"));
        QApplication::sendEvent(&two, &enter);
        EXPECT_EQ(two.result(), int(mrOk));
    }

    // The longest address a panel shows (a 15-character IPv4 address and a 5-digit port):
    // whole as text, and exactly it in the QR code as a phone's reader reads it.
    TEST(LocalWebPanelTest, TheLongestAddressShowsWholeAndIsTheCodesText)
    {
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        // The program is required here, not optional: without it the test fails instead of being
        // skipped, as reading the code back is its main check.
        ASSERT_FALSE(zbar.isEmpty()) << "zbarimg (zbar-tools) is installed by scripts/install-deps.sh";
        TFrameLocalWebServer panel;
        const QString longest = QStringLiteral("http://255.255.255.255:65535/");
        ASSERT_EQ(TFrameLocalWebServer::LongestAddress, longest);
        panel.ShowAddress(longest);
        QLabel* label = panel.AddressLabel();
        EXPECT_EQ(label->text(), longest);
        // Compares the text's width in the label's own font with the room inside the label, so
        // nothing is cut off. The pixel size checked next keeps the text from being made to fit by
        // shrinking it below 8 pixels.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(longest), label->contentsRect().width());
        EXPECT_GE(label->font().pixelSize(), 8);
        EXPECT_EQ(panel.QRCode()->Text(), longest);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        // Saves the code as the widget paints it, so the reader sees the drawn picture and not the
        // stored text. grab() works without showing the panel.
        ASSERT_TRUE(panel.QRCode()->grab().toImage().save(file));
        QProcess read;
        read.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        ASSERT_TRUE(read.waitForFinished(30000));
        // With "--raw" the reader prints the bare content without the code's type in front; only
        // the line end has to be trimmed.
        EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).trimmed(), longest);
    }

} // namespace
} // namespace vantplex::test

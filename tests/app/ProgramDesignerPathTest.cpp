// A designer's road through the real program on a desktop of its own: a web prototype of a
// small admin tool (a sign-in page linking to a dashboard, a master header with links on
// both pages, a confirmation popup that a button opens and the popup's own "取消" and "确定"
// close) saved under an 80-character Chinese name. The program opens it, the popup is cut
// and the cut undone, the preview follows the links and opens and closes the popup, the
// project is saved, edited again and backed up on the program's clock, the program is
// killed, and the next start restores the backup with the latest edit.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "app/MainManager.h"
#include "components/VantPropConsts.h"
#include "components/containers/VantPopupPanel.h"
#include "editor/interactions/InteractivePanel.h"
#include "harness/ProgramSteps.h"
#include "interactions/InteractiveEntries.h"
#include "project/VantMasterPage.h"
#include "project/manager/ProjectDisplay.h"

namespace vantplex::test {
namespace {

    QString ButtonXml(const QString& ACaption, int AX, int AY, int AWidth = 100)
    {
        return QStringLiteral(R"(<control controlID="B" controlTypeID="Button" isShow="True" caption="%1" )"
                              R"(x="%2" y="%3" w="%4" h="32" zOrder="0"/>)")
            .arg(ACaption)
            .arg(AX)
            .arg(AY)
            .arg(AWidth);
    }

    class ProgramDesignerPathTest : public MainWindowTest {
    protected:
        TVantComponent* Com(const QString& AID) const { return Form->PageWorker()->RootGroup()->GetComByID(AID, true); }
        // Makes the components of the element texts in the group being edited (with new ids),
        // in order.
        QList<TVantComponent*> Place(const QStringList& AControls)
        {
            TVantGroup* group = Form->PageWorker()->ActiveGroup();
            QList<TVantComponent*> made;
            group->CreateComItemsByXMLStr(QStringLiteral("<controls>") + AControls.join(QString()) +
                                              QStringLiteral("</controls>"),
                                          &made, QPointF(0, 0), zmAuto, true);
            EXPECT_EQ(made.size(), AControls.size());
            // Each shows its name.
            for (TVantComponent* com : std::as_const(made))
                com->SetComponentPropValue(VantProps::Text, com->Caption());
            group->SelNone();
            return made;
        }
        // The component's click opens (0), closes (1) or toggles (2) the popup, chosen in
        // the interaction panel with the component selected and the state set in the
        // command's editor.
        void ClickSetsThePopup(const QString& ASource, const QString& APopup, int AState)
        {
            TVantComponent* source = Com(ASource);
            ASSERT_NE(source, nullptr);
            auto* parent = qobject_cast<TVantGroup*>(source->ParentGroup());
            ASSERT_NE(parent, nullptr);
            parent->SelOneItem(source);
            QCoreApplication::processEvents();
            TFrame_InteractivePanel* panel = Form->InteractivePanel();
            ASSERT_TRUE(panel->OnInteractiveTargetSelect);
            TInteractiveEntry* entry = source->InteractiveEntries().Items.First();
            panel->OnInteractiveTargetSelect(panel, source, entry, APopup, QString(), QString());
            TInteractiveTarget* target = entry->FindTarget(EventClick, APopup);
            ASSERT_NE(target, nullptr) << ASource.toStdString();
            TInteractiveCommand* command = target->CommandItems.FindByName(QStringLiteral("Popup State Change"));
            ASSERT_NE(command, nullptr);
            command->SetValue(QStringLiteral("Value"), QVariant::fromValue<qint16>(qint16(AState)));
            parent->SelNone();
        }

        // The prototype, made through the window as a designer makes it, saved as APath.
        void MakePrototype(const QString& APath)
        {
            TFrm_Main* form = Start(MakeProject(QStringLiteral("admin"), MtWeb));
            TProjectManager* project = form->ProjectManager();
            IProjectDisplay* display = form->ProjectDisplay();
            TVantPage* signIn = display->GetCurrentOpenPage();
            ASSERT_NE(signIn, nullptr);
            signIn->SetTitle(QStringLiteral("登录"));
            TVantPage* dashboard = project->AddPage(QStringLiteral("仪表盘"), project->GetMainModule());
            ASSERT_NE(dashboard, nullptr);
            display->LoadProject();
            display->OpenPage(signIn);
            QCoreApplication::processEvents();

            // The header: two links made a master, on both pages.
            const QList<TVantComponent*> header =
                Place({ButtonXml(QStringLiteral("仪表盘"), 800, 10), ButtonXml(QStringLiteral("退出登录"), 920, 10)});
            ASSERT_EQ(header.size(), 2);
            header[0]->Links().Items()[0]->SetTargetPageID(dashboard->GetID());
            header[1]->Links().Items()[0]->SetTargetPageID(signIn->GetID());
            TVantGroup* root = form->PageWorker()->RootGroup();
            root->SelNone();
            root->AddComToSelItems(header[0]);
            root->AddComToSelItems(header[1]);
            root->SelCurrentItems();
            form->Action(QStringLiteral("Act_Master"))->trigger();
            const QList<TVantMasterPage*> masters = project->GetMasterManager()->ToMasterArray();
            ASSERT_EQ(masters.size(), 1);
            masters.first()->SetTitle(QStringLiteral("页头"));
            // The sign-in button leads to the dashboard.
            const QList<TVantComponent*> signInButton = Place({ButtonXml(QStringLiteral("登录"), 500, 400)});
            ASSERT_EQ(signInButton.size(), 1);
            signInButton[0]->Links().Items()[0]->SetTargetPageID(dashboard->GetID());
            SignInID = signInButton[0]->ID();

            display->OpenPage(dashboard);
            QCoreApplication::processEvents();
            ASSERT_NE(form->AddMasterAt(masters.first()->GetID(), QPointF(0, 0)), nullptr);
            const QList<TVantComponent*> deleteButton = Place({ButtonXml(QStringLiteral("删除用户"), 100, 200)});
            ASSERT_EQ(deleteButton.size(), 1);
            DeleteID = deleteButton[0]->ID();
            // The confirmation: a popup holding a question and its two buttons, edited open
            // over the page; clicks outside its content do nothing to it.
            auto* popup = qobject_cast<TVantPopupPanelBase*>(
                form->MainManager()->CreateComponentAt(QStringLiteral("PopupPanel"), QPointF(700, 300), true));
            ASSERT_NE(popup, nullptr);
            popup->SetCloseByClickMode(cmNone);
            PopupID = popup->ID();
            form->PageWorker()->EditGroup(popup, true);
            // The content in the middle of the page, below the header.
            const int x = 400;
            const int y = 250;
            popup->Content()->SetBounds(float(x), float(y), 300, 140);
            const QList<TVantComponent*> inside =
                Place({QStringLiteral(R"(<control controlID="Q" controlTypeID="Label" isShow="True" )"
                                      R"(caption="确定删除该用户吗？" x="%1" y="%2" w="200" h="30" zOrder="0"/>)")
                           .arg(x + 20)
                           .arg(y + 20),
                       ButtonXml(QStringLiteral("取消"), x + 60, y + 90, 80),
                       ButtonXml(QStringLiteral("确定"), x + 160, y + 90, 80)});
            ASSERT_EQ(inside.size(), 3);
            CancelID = inside[1]->ID();
            ConfirmID = inside[2]->ID();
            ClickSetsThePopup(CancelID, PopupID, 1);
            ClickSetsThePopup(ConfirmID, PopupID, 1);
            form->PageWorker()->EndEditAllGroup();
            ClickSetsThePopup(DeleteID, PopupID, 0);

            form->OnAskSaveFileName = [&](const QString&) { return APath; };
            ASSERT_TRUE(form->SaveProjectAs());
            ASSERT_TRUE(form->CloseProjectQuery(false));
            Form.reset();
            GetAppOption().SetOpenProjectFilename(QString());
        }

        // The ids the components the road clicks were given.
        QString PopupID;
        QString SignInID;
        QString DeleteID;
        QString CancelID;
        QString ConfirmID;
    };

    // The program on the session's desktop with its project, on a fake clock, and what the
    // designer does in its main window.
    class TDesigner {
    public:
        TDesigner(const TXvfbSession& ASession, const QString& AProject, const QString& AWindowName)
            : Session(ASession), App(ASession, AppProbeBinary(), {AProject}, FakeClock(ASession)), Name(AWindowName)
        {
        }
        static QProcessEnvironment FakeClock(const TXvfbSession& ASession)
        {
            QProcessEnvironment environment = ASession.Environment();
            environment.insert("VANTPLEX_PROBE_FAKE_CLOCK", "1");
            return environment;
        }
        bool WaitForWindow()
        {
            Window = App.WaitForWindowNamed(Name);
            return Window != 0;
        }
        // A click on what the probe finds ("com <id>", "caption <name>", "button <name>"), then
        // half a second on the program's clock: a page jump runs a moment after the click,
        // popups open and close animated.
        void Click(const QString& AWhere)
        {
            QString at;
            ASSERT_TRUE(WaitUntil([&] { return (at = App.Ask("where " + AWhere)) != "none"; })) << AWhere.toStdString();
            Xdo(Session, Window, ClickAtScreenPoint(at));
            App.WaitUntilIdle();
            EXPECT_EQ(App.Ask("advance 500"), "advanced 500");
        }
        void Keys(const QStringList& AKeys)
        {
            Xdo(Session, Window, QStringList{"key"} + AKeys);
            App.WaitUntilIdle();
        }
        // A letter key over the page.
        void KeyOverThePage(const QString& AKey)
        {
            Xdo(Session, Window, OverThePage(Window) + QStringList{"key", AKey});
            App.WaitUntilIdle();
        }
        // F5, and the pause before the preview on the program's clock.
        void Preview()
        {
            Keys({"F5"});
            EXPECT_EQ(App.Ask("advance 1500"), "advanced 1500");
            App.WaitUntilIdle();
        }
        // The page shown; whether a component is drawn ("yes", "no", "none": not on the page).
        std::string Page() { return App.Ask("page").toStdString(); }
        std::string Shown(const QString& AID) { return App.Ask("shown " + AID).toStdString(); }

        const TXvfbSession& Session;
        TAppProcess App;
        QString Name;
        TXWindow Window = 0;
    };

    TEST_F(ProgramDesignerPathTest, APrototypeIsEditedPreviewedSavedKilledAndRestored)
    {
        TXvfbSession session;
        ASSERT_TRUE(session.IsReady()) << session.Failure().toStdString();
        session.ChooseLookBeforehand();
        const QString name = QStringLiteral("后台管理原型用户权限").repeated(8);
        const QString path = session.Home() + "/" + name + ".vx";
        ASSERT_EQ(QFileInfo(path).fileName().toUtf8().size(), 243);
        ASSERT_NO_FATAL_FAILURE(MakePrototype(path));
        const QString p = QFileInfo(path).canonicalFilePath();
        const QString backupFolder = session.VantplexData() + "/backup";
        const QString signOut = QStringLiteral("caption 退出登录");
        const QString toDashboard = QStringLiteral("caption 仪表盘");
        const std::string signIn = "登录";
        const std::string dashboard = "仪表盘";

        int edited = 0;
        {
            TDesigner d(session, p, name);
            ASSERT_TRUE(d.WaitForWindow()) << d.App.Output().toStdString();
            ASSERT_TRUE(WaitUntil([&] { return d.Page() == dashboard; }));
            const int components = d.App.Ask("count").toInt();

            // The popup cut and the cut undone: its opener keeps the interaction.
            d.Click("com " + PopupID);
            d.Keys({"ctrl+x"});
            EXPECT_EQ(d.Shown(CancelID), "none") << "cut with its content";
            d.Keys({"ctrl+z"});
            EXPECT_EQ(d.App.Ask("count").toInt(), components);

            // The preview: the header leads to the sign-in page, whose button leads back.
            d.Preview();
            EXPECT_EQ(d.App.Ask("preview"), "yes");
            EXPECT_EQ(d.Shown(CancelID), "no") << "a closed popup shows nothing";
            d.Click(signOut);
            EXPECT_EQ(d.Page(), signIn) << "the header's link on a page with a popup that clicks outside leave alone";
            d.Click("com " + SignInID);
            EXPECT_EQ(d.Page(), dashboard);
            // The popup opened by its button and closed by each of its own.
            for (const QString& closer : {CancelID, ConfirmID}) {
                SCOPED_TRACE(closer.toStdString());
                d.Click("com " + DeleteID);
                EXPECT_EQ(d.Shown(closer), "yes") << "opened by its button";
                d.Click("com " + closer);
                EXPECT_EQ(d.Shown(closer), "no") << "closed by its own button";
            }
            // Open, a click outside its content reaches the header's link beneath.
            d.Click("com " + DeleteID);
            EXPECT_EQ(d.Shown(CancelID), "yes");
            d.Click(signOut);
            EXPECT_EQ(d.Page(), signIn);
            d.Click(toDashboard);
            EXPECT_EQ(d.Page(), dashboard);
            // The preview's close button gives the editor back.
            d.Click("button Btn_close");
            EXPECT_TRUE(WaitUntil([&] { return d.App.Ask("preview") == "no"; }));

            // Saved, then one more edit that only the timed backup keeps.
            ASSERT_EQ(d.Page(), dashboard);
            d.KeyOverThePage("b");
            d.Keys({"ctrl+s"});
            EXPECT_TRUE(WaitUntil([&] { return d.App.Ask("count").toInt() == components + 1; }));
            d.KeyOverThePage("b");
            edited = components + 2;
            EXPECT_TRUE(WaitUntil([&] { return d.App.Ask("count").toInt() == edited; }));
            EXPECT_EQ(d.App.Ask("advance 600000"), "advanced 600000");
            EXPECT_EQ(QDir(backupFolder).entryList({"*.vxbak"}, QDir::Files).size(), 1)
                << d.App.Ask("status").toStdString();
            d.App.Kill();
        }

        // The next start: the notice leads to the history, whose newest backup comes back.
        TDesigner next(session, p, name);
        ASSERT_NO_FATAL_FAILURE(RestoreNewestBackupFromTheNotice(session, next.App));
        ASSERT_TRUE(next.WaitForWindow()) << next.App.Output().toStdString();
        EXPECT_TRUE(WaitUntil([&] { return next.Page() == dashboard && next.App.Ask("count").toInt() == edited; }))
            << next.App.Output().toStdString();
        // The restored prototype's popup still opens and closes.
        next.Preview();
        next.Click("com " + DeleteID);
        EXPECT_EQ(next.Shown(CancelID), "yes");
        next.Click("com " + CancelID);
        EXPECT_EQ(next.Shown(CancelID), "no");
        EXPECT_FALSE(next.App.Crashed());
        next.App.Kill();
    }

} // namespace
} // namespace vantplex::test

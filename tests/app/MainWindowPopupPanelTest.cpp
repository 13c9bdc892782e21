// A confirmation popup made and used as a designer does in the real main window: its own
// buttons get their interactions through the interaction panel while the popup is edited
// open over the page, and keep them through saving, cutting, undoing and copying; in the
// full-window preview one button opens the popup and its own buttons close it in every
// close mode, while the page's links beside a popup that no click closes keep working, and
// links under or inside other layers that catch no mouse too.
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/containers/VantPopupPanel.h"
#include "controls/ControlEx.h"
#include "editor/interactions/CmdFrames.h"
#include "editor/interactions/InteractivePanel.h"
#include "editor/interactions/InteractiveTargetSelectors.h"
#include "editor/proppanels/PropPanelContainer.h"
#include "editor/proppanels/VantPropertyPanel.h"
#include "foundation/forms/UXSpeedButton.h"
#include "interactions/InteractiveEntries.h"
#include "player/InteractionPlayer.h"
#include "player/InteractiveManager.h"
#include "project/manager/ProjectDisplay.h"
#include "render/preview/VantPreviewController.h"

namespace vantplex::test {
namespace {

    const QString KPopupStateCmd = QStringLiteral("Popup State Change");

    class MainWindowPopupPanelTest : public MainWindowTest {
    protected:
        void SetUp() override
        {
            MainWindowTest::SetUp();
            // The program's own player runs the interactions, as the program installs it.
            InstallInteractionPlayer();
        }

        // The first component of the open page with that caption.
        TVantComponent* Captioned(const QString& ACaption) const
        {
            for (TVantComponent* com : PageComponents())
                if (com->Caption() == ACaption)
                    return com;
            return nullptr;
        }
        QList<TVantPopupPanelBase*> Panels() const
        {
            QList<TVantPopupPanelBase*> list;
            for (TVantComponent* com : PageComponents())
                if (auto* panel = qobject_cast<TVantPopupPanelBase*>(com))
                    list.append(panel);
            return list;
        }
        TVantPopupPanelBase* Panel() const { return Panels().value(0); }
        // The panel's own buttons, of any copy of the panel.
        static TVantComponent* ButtonOf(TVantPopupPanelBase* APanel, const QString& ACaption)
        {
            QList<TVantComponent*> list;
            APanel->GetAllChildComs(list);
            for (TVantComponent* com : list)
                if (com->Caption() == ACaption)
                    return com;
            return nullptr;
        }
        // The value of the "Popup State Change" of the button's click on that panel; -1 for
        // none.
        static int ClickValue(TVantComponent* AButton, const QString& APanelID)
        {
            TInteractiveEntry* entry = AButton ? AButton->InteractiveEntries().Items.First() : nullptr;
            TInteractiveTarget* target = entry ? entry->FindTarget(QStringLiteral("atClick"), APanelID) : nullptr;
            if (!target || target->CommandItems.Count() != 1 || target->CommandItems.First()->CmdName != KPopupStateCmd)
                return -1;
            return target->CommandItems.First()->GetValue(QStringLiteral("Value")).toInt();
        }

        // Through the interaction panel as a user does it: with the button selected, "+"
        // opens the list of the page's components, a double click on the panel there and
        // the dialog's first choices ("点击时", "弹出 / 关闭") add the command, whose state
        // (0 弹出, 1 关闭, 2 切换) is then picked on its radio buttons.
        void GiveClick(TVantComponent* AButton, TVantPopupPanelBase* APanel, int AValue)
        {
            auto* group = qobject_cast<TVantGroup*>(AButton->ParentGroup());
            ASSERT_TRUE(group);
            ASSERT_EQ(Form->PageWorker()->ActiveGroup(), group);
            group->SelOneItem(AButton);
            TFrame_InteractivePanel* panel = Form->InteractivePanel();
            ASSERT_TRUE(RunEventsUntil([&] { return panel->CurrentCom() == AButton; }, 3000));
            panel->Btn_Add_Target()->click();
            TComponentTreeView* tree = nullptr;
            ASSERT_TRUE(RunEventsUntil(
                [&] {
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (top->isVisible() && top->objectName() == QLatin1String("InteractiveComSelector"))
                            tree = top->findChild<TComponentTreeView*>();
                    return tree != nullptr;
                },
                3000));
            QTreeWidgetItem* item = tree->ItemOfCom(APanel);
            ASSERT_TRUE(item);
            emit tree->itemDoubleClicked(item, 0);
            // The list goes once the choice is made (later, as the event loop deletes it).
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            ASSERT_EQ(ClickValue(AButton, APanel->ID()), 2) << "the command's own default";
            // The window is active again once the list has gone, as the window system does it.
            Form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
            auto* frame = dynamic_cast<TFrame_CmdPopup*>(panel->ParamPanel());
            ASSERT_TRUE(frame);
            TUxRadioButton* radios[] = {frame->Rad_Popup(), frame->Rad_Close(), frame->Rad_Toggle()};
            radios[AValue]->click();
            ASSERT_EQ(ClickValue(AButton, APanel->ID()), AValue);
        }

        // A new project of two pages, open on the first.
        void OpenFirstOfTwoPages(const QString& AName, TVantPlatform APlatform)
        {
            Path = MakeProject(AName, APlatform);
            Start(Path);
            IProjectDisplay* display = Form->ProjectDisplay();
            First = display->GetCurrentOpenPage();
            Second = dynamic_cast<TVantPage*>(display->ExecuteAction(paNewPage, nullptr));
            ASSERT_TRUE(First && Second);
            QCoreApplication::processEvents();
            display->OpenPage(First);
            QCoreApplication::processEvents();
        }
        // A web page holding a popup panel in its middle with 确定 and 取消 in its content
        // (取消 closes it, 确定 toggles it), the button 打开 that opens it, and a master
        // header whose 设置 leads to a second page. The popup is left, the page saved.
        void MakeDialogPage()
        {
            OpenFirstOfTwoPages(QStringLiteral("dialog"), MtWeb);
            TMainManager* manager = Form->MainManager();
            TVantPageWorker* worker = Form->PageWorker();

            // Everything right of the preview's side panel, inside the test screen.
            TVantComponent* link = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(600, 10), true);
            ASSERT_TRUE(link);
            link->SetCaption(QStringLiteral("设置"));
            AddPageLink(link, Second);
            worker->RootGroup()->SelOneItem(link);
            Form->Action(QStringLiteral("Act_Master"))->trigger();

            // The popup's card lies over the header's link: closed, it must not take its clicks.
            auto* panel = qobject_cast<TVantPopupPanelBase*>(
                manager->CreateComponentAt(QStringLiteral("PopupPanel"), QPointF(610, 2), true));
            ASSERT_TRUE(panel);
            TVantComponent* opener = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(400, 80), true);
            ASSERT_TRUE(opener);
            opener->SetCaption(QStringLiteral("打开"));
            worker->RootGroup()->SelOneItem(panel);
            Form->Action(QStringLiteral("Act_EditGroup"))->trigger();
            auto* content = qobject_cast<TVantGroup*>(panel->Content());
            ASSERT_TRUE(content);
            ASSERT_EQ(worker->ActiveGroup(), content);
            // In the content's frame in the middle of the page (x 450 to 650, y 250 to 550).
            for (const auto& [caption, x] : {std::pair{QStringLiteral("确定"), 460}, {QStringLiteral("取消"), 560}}) {
                TVantComponent* button = manager->CreateComponentAt(QStringLiteral("Button"), QPointF(x, 500), true);
                ASSERT_TRUE(button);
                ASSERT_EQ(button->ParentGroup(), content);
                button->SetCaption(caption);
            }
            GiveClick(Captioned(QStringLiteral("取消")), panel, 1);
            GiveClick(Captioned(QStringLiteral("确定")), panel, 2);
            worker->EndEditAllGroup();
            ASSERT_EQ(worker->ActiveGroup(), worker->RootGroup());
            GiveClick(opener, panel, 0);
            PanelID = panel->ID();
            Form->Action(QStringLiteral("Act_ProjectSave"))->trigger();
            ASSERT_FALSE(worker->CurrentPage()->GetIsModified());
        }
        // Opens the project again on its first page.
        void Reopen()
        {
            const QString firstID = First->GetID();
            Start(Path);
            for (TVantPage* page : Form->ProjectManager()->GetMainModule()->GetAllChildPages(false))
                if (page->GetID() == firstID)
                    Form->ProjectDisplay()->OpenPage(page);
            QCoreApplication::processEvents();
            First = Form->PageWorker()->CurrentPage();
            ASSERT_EQ(First->GetID(), firstID);
        }
        // The close mode chosen in the inspector's list, with the popup selected by a click.
        void ChooseCloseMode(TPopupPanelCloseByClickMode AMode)
        {
            TVantPopupPanelBase* panel = Panel();
            ClickAtScene(panel->LocalToAbsolute(panel->LocalRect().center()));
            ASSERT_EQ(Form->PageWorker()->RootGroup()->SelItems(), QList<TVantComponent*>{panel});
            QCoreApplication::processEvents();
            TVantPropObject* object =
                Form->PropPanelContainer()->PropertyPanel()->PropObjectOf(QStringLiteral("CloseByClickMode"));
            ASSERT_TRUE(object);
            auto* box = qobject_cast<QComboBox*>(object->PropControl.data());
            ASSERT_TRUE(box);
            ASSERT_EQ(box->itemText(int(AMode)), GetEnumNameTranslationString(AMode));
            QTest::mouseClick(box, Qt::LeftButton);
            QAbstractItemView* list = box->view();
            ASSERT_TRUE(RunEventsUntil([&] { return list->isVisible(); }, 3000));
            QTest::keyClick(list, Qt::Key_Home);
            for (int i = 0; i < int(AMode); ++i)
                QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            ASSERT_TRUE(RunEventsUntil([&] { return !list->isVisible(); }, 3000));
            ASSERT_EQ(panel->CloseByClickMode(), AMode);
            Form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        }

        void ClickOn(const QString& ACaption)
        {
            TVantComponent* com = Captioned(ACaption);
            ASSERT_TRUE(com) << ACaption.toStdString();
            ClickAtScene(com->LocalToAbsolute(com->LocalRect().center()));
        }
        // Whether the preview's popup shows its content, once what the click started is over.
        bool IsOpen()
        {
            RunEventsUntil([] { return !GetInteractiveManager()->IsBusy(); }, 3000);
            TVantPopupPanelBase* panel = Panel();
            return panel && panel->Content() && panel->Content()->isVisible() && panel->Content()->Opacity() > 0.5;
        }
        QString Path;
        QString PanelID;
        TVantPage* First = nullptr;
        TVantPage* Second = nullptr;
    };

    TEST_F(MainWindowPopupPanelTest, InteractionsOfThePopupsOwnButtonsAreSavedAndSurviveCutUndoAndCopy)
    {
        MakeDialogPage();
        const auto kept = [&](TVantPopupPanelBase* APanel, const char* AWhen) {
            ASSERT_TRUE(APanel) << AWhen;
            EXPECT_EQ(ClickValue(ButtonOf(APanel, QStringLiteral("取消")), APanel->ID()), 1) << AWhen;
            EXPECT_EQ(ClickValue(ButtonOf(APanel, QStringLiteral("确定")), APanel->ID()), 2) << AWhen;
        };
        Reopen();
        kept(Panel(), "read back");
        ASSERT_EQ(Panel()->ID(), PanelID);

        // Cut and undone, the popup comes back with its buttons' interactions.
        TVantPageWorker* worker = Form->PageWorker();
        worker->RootGroup()->SelOneItem(Panel());
        Form->Action(QStringLiteral("Act_CutCom"))->trigger();
        ASSERT_TRUE(Panels().isEmpty());
        Form->Action(QStringLiteral("Act_Undo"))->trigger();
        ASSERT_EQ(Panels().size(), 1);
        kept(Panel(), "cut and undone");

        // A copy's buttons act on the copy; deleted and undone, the copy keeps them too.
        worker->RootGroup()->SelOneItem(Panel());
        Form->Action(QStringLiteral("Act_CopyCom"))->trigger();
        Form->Action(QStringLiteral("Act_PasteCom"))->trigger();
        ASSERT_EQ(Panels().size(), 2);
        TVantPopupPanelBase* copy = Panels().last()->ID() == PanelID ? Panels().first() : Panels().last();
        ASSERT_NE(copy->ID(), PanelID);
        const QString copyID = copy->ID();
        kept(copy, "pasted");
        kept(Panel()->ID() == PanelID ? Panel() : Panels().last(), "copied");
        worker->RootGroup()->SelOneItem(copy);
        Form->Action(QStringLiteral("Act_DeleteCom"))->trigger();
        ASSERT_EQ(Panels().size(), 1);
        Form->Action(QStringLiteral("Act_Undo"))->trigger();
        ASSERT_EQ(Panels().size(), 2);
        for (TVantPopupPanelBase* panel : Panels())
            kept(panel, "deleted and undone");

        // All of it is written with the page.
        Form->Action(QStringLiteral("Act_ProjectSave"))->trigger();
        Reopen();
        ASSERT_EQ(Panels().size(), 2);
        for (TVantPopupPanelBase* panel : Panels()) {
            EXPECT_TRUE(panel->ID() == PanelID || panel->ID() == copyID);
            kept(panel, "saved again");
        }
    }

    TEST_F(MainWindowPopupPanelTest, ThePopupsOwnButtonsCloseItInPreviewInEveryCloseMode)
    {
        MakeDialogPage();
        for (const TPopupPanelCloseByClickMode mode : {cmNone, cmClickOutSizeArea, cmClickAllArea}) {
            ChooseCloseMode(mode);
            PreviewByF5();
            // The preview's own popup, read from the page as the inspector left it.
            ASSERT_EQ(Panel()->CloseByClickMode(), mode);
            EXPECT_FALSE(IsOpen()) << int(mode);
            for (const QString& closer : {QStringLiteral("取消"), QStringLiteral("确定")}) {
                ClickOn(QStringLiteral("打开"));
                ASSERT_TRUE(IsOpen()) << int(mode);
                ClickOn(closer);
                EXPECT_FALSE(IsOpen()) << int(mode) << " " << closer.toStdString();
                EXPECT_FALSE(Panel()->IsHooked()) << int(mode) << " " << closer.toStdString();
            }
            ClosePreviewByButton();
        }
    }

    TEST_F(MainWindowPopupPanelTest, TheHeadersLinkWorksOnAPageWithAPopupNoClickCloses)
    {
        MakeDialogPage();
        // Chosen in the inspector, then previewed at once.
        ChooseCloseMode(cmNone);
        PreviewByF5();
        ClickOn(QStringLiteral("设置"));
        EXPECT_TRUE(OnPage(Second));
        Form->PreviewController()->GoBack();
        ASSERT_TRUE(OnPage(First));

        // Open, the popup lets clicks beside its content reach the page: a click on the
        // empty page leaves it open, the header's link is followed.
        ClickOn(QStringLiteral("打开"));
        ASSERT_TRUE(IsOpen());
        ClickAt(QPointF(400, 300));
        EXPECT_TRUE(IsOpen());
        ClickOn(QStringLiteral("设置"));
        EXPECT_TRUE(OnPage(Second));
        ClosePreviewByButton();
    }

    // A button that leads to the second page, with a layer over it or around it. In preview
    // what catches no mouse (a closed container's card, a locked panel, a container without
    // interactions inside a group) lets the click reach the button, which follows its link.
    TEST_F(MainWindowPopupPanelTest, AClickOnALinkUnderOrInsideALayerFollowsItInPreview)
    {
        struct TCase {
            const char* Layer;
            TVantPlatform Platform;
            // Makes the button (a component of the page at AAt, or inside the layer) and
            // the layer.
            std::function<TVantComponent*(const QPointF& AAt)> Make;
        };
        const auto page = [this] { return Form->PageWorker()->RootGroup(); };
        const auto create = [this](const QString& AKind, const QPointF& AAt) {
            return Form->MainManager()->CreateComponentAt(AKind, AAt, true);
        };
        const auto linked = [this](TVantComponent* AButton) {
            if (AButton)
                AddPageLink(AButton, Second);
            return AButton;
        };
        const auto act = [this](const char* AAction, const QList<TVantComponent*>& ASelection) {
            TVantGroup* root = Form->PageWorker()->RootGroup();
            root->SelNone();
            for (TVantComponent* com : ASelection)
                root->AddComToSelItems(com);
            root->SelCurrentItems();
            Form->Action(QLatin1String(AAction))->trigger();
        };
        // The card of a closed container lying over the button.
        const auto card = [&](const QString& AKind) {
            return [&, AKind](const QPointF& AAt) {
                TVantComponent* button = linked(create(QStringLiteral("Button"), AAt));
                return create(AKind, AAt + QPointF(10, -10)) ? button : nullptr;
            };
        };
        const TCase cases[] = {
            {"the card of a closed popup panel", MtWeb, card(QStringLiteral("PopupPanel"))},
            {"the card of a closed hover panel", MtWeb, card(QStringLiteral("HoverPanel"))},
            {"the card of a closed alert window", MtMobile, card(QStringLiteral("AlertWindow"))},
            {"the card of a closed sliding drawer", MtMobile, card(QStringLiteral("SlidingDrawer"))},
            {"the card of a closed popup menu", MtMobile, card(QStringLiteral("PopupMenu"))},
            {"a locked panel over it", MtWeb,
             [&](const QPointF& AAt) {
                 TVantComponent* button = linked(create(QStringLiteral("Button"), AAt));
                 TVantComponent* panel = create(QStringLiteral("Panel"), AAt - QPointF(20, 20));
                 act("Act_LockCom", {panel});
                 EXPECT_TRUE(panel->Locked());
                 return button;
             }},
            {"a panel without interactions inside a group", MtWeb,
             [&](const QPointF& AAt) {
                 auto* panel = qobject_cast<TVantGroup*>(create(QStringLiteral("Panel"), AAt - QPointF(20, 20)));
                 TVantComponent* other = create(QStringLiteral("Button"), AAt + QPointF(0, 300));
                 TVantComponent* button =
                     panel ? linked(panel->CreateNewCom(QStringLiteral("Button"), QPointF(20, 20), false)) : nullptr;
                 act("Act_Group", {panel, other});
                 return button;
             }},
            {"a stack panel", MtWeb,
             [&](const QPointF& AAt) {
                 auto* stack = qobject_cast<TVantGroup*>(create(QStringLiteral("StackPanel"), AAt - QPointF(10, 10)));
                 TVantComponent* button =
                     stack ? linked(stack->CreateNewCom(QStringLiteral("Button"), QPointF(10, 10), false)) : nullptr;
                 return button;
             }},
            {"a master", MtWeb,
             [&](const QPointF& AAt) {
                 TVantComponent* button = linked(create(QStringLiteral("Button"), AAt));
                 act("Act_Master", {button});
                 auto* master = qobject_cast<TVantGroup*>(page()->Items().value(0));
                 EXPECT_TRUE(master && master->TypeID() == QLatin1String("Master"));
                 return master ? master->Items().value(0) : nullptr;
             }},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Layer);
            OpenFirstOfTwoPages(QStringLiteral("layer"), c.Platform);
            // Right of the preview's side panel, inside the test screen and the page.
            const QPointF at = c.Platform == MtWeb ? QPointF(400, 200) : QPointF(200, 200);
            TVantComponent* button = c.Make(at);
            ASSERT_TRUE(button);
            const QPointF middle = page()->AbsoluteToLocal(button->LocalToAbsolute(button->LocalRect().center()));
            page()->SelNone();

            PreviewByF5();
            ClickAt(middle);
            EXPECT_TRUE(OnPage(Second));
            ClosePreviewByButton();
            // The next case makes its project through a window of its own.
            Form.reset();
        }
    }

} // namespace
} // namespace vantplex::test

// The work area's two context menus and the commands on the selection: a right click over
// the selection opens the component menu, elsewhere the page menu, each brought up to date
// for what is selected, locked or on the clipboard; grouping, entering groups and the image
// commands follow the selection.
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "components/containers/VantMaster.h"
#include "components/kinds/pictures/VantImage.h"
#include "components/kinds/text/VantTextArea.h"
#include "editor/undo/UndoManager.h"
#include "foundation/forms/UXSpeedButton.h"
#include "support/EventWait.h"

namespace vantplex::test {
namespace {

    class MainWindowPopupsTest : public MainWindowTest {
    protected:
        // A page with the components of the element text, none selected.
        TFrm_Main* StartWith(const QString& AControls)
        {
            TFrm_Main* form = Start(MakeProject(QStringLiteral("p")));
            TVantPageWorker* worker = form->PageWorker();
            worker->RootGroup()->CreateComItemsByXMLStr(QStringLiteral("<controls>") + AControls +
                                                            QStringLiteral("</controls>"),
                                                        nullptr, QPointF(0, 0), zmForceEqual, false);
            worker->RootGroup()->SelNone();
            // The fixture's page holds nothing else.
            EXPECT_EQ(worker->RootGroup()->GetComCount(), AControls.count(QStringLiteral("<control ")));
            form->ScrollArea()->setFocus();
            return form;
        }
        TVantComponent* Com(const QString& AID) const { return Form->PageWorker()->RootGroup()->GetComByID(AID, true); }
        // The menu for a point of the page as a right click opens it, without the press (which
        // picks the one component under the pointer).
        QMenu* OpenMenuAt(const QPointF& APagePoint)
        {
            QWidget* viewport = Form->ScrollArea()->viewport();
            const QPoint local =
                Form->ScrollArea()->mapFromScene(Form->PageWorker()->RootGroup()->LocalToAbsolute(APagePoint));
            Form->PopupMenuAt(local, viewport->mapToGlobal(local));
            for (QMenu* menu : {Form->ComPopupMenu(), Form->PagePopupMenu()})
                if (menu->isVisible())
                    return menu;
            return nullptr;
        }
        // A right click at a point of the page (the coordinates of its components); the menu
        // that opens (nullptr: none).
        QMenu* RightClick(const QPointF& APagePoint)
        {
            TVantPageWorker* worker = Form->PageWorker();
            QWidget* viewport = Form->ScrollArea()->viewport();
            const QPoint local = Form->ScrollArea()->mapFromScene(worker->RootGroup()->LocalToAbsolute(APagePoint));
            QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, local);
            QMenu* shown = nullptr;
            RunEventsUntil(
                [&] {
                    for (QMenu* menu : {Form->ComPopupMenu(), Form->PagePopupMenu()})
                        if (menu->isVisible())
                            shown = menu;
                    return shown != nullptr;
                },
                3000);
            return shown;
        }
        // The undo steps applied on the open page.
        int Steps() const { return Form->PageWorker()->UndoManager()->CurrentPage()->Header(); }
        bool Shown(QMenu* AMenu, const char* AName) const
        {
            QAction* item = Form->PopupMenuItem(AMenu, QLatin1String(AName));
            return item && item->isVisible();
        }
        bool Enabled(QMenu* AMenu, const char* AName) const
        {
            QAction* item = Form->PopupMenuItem(AMenu, QLatin1String(AName));
            return item && item->isVisible() && item->isEnabled();
        }
        static QString Buttons()
        {
            return QStringLiteral(
                R"(<control controlID="B1" controlTypeID="Button" isShow="True" caption="B1" x="100" y="100" )"
                R"(w="80" h="30" zOrder="0"/><control controlID="B2" controlTypeID="Button" isShow="True" )"
                R"(caption="B2" x="300" y="100" w="80" h="30" zOrder="1"/>)");
        }
    };

    TEST_F(MainWindowPopupsTest, TheComponentMenuOffersAutoFillAndRemarkOnlyForOneTextArea)
    {
        TFrm_Main* form = StartWith(
            Buttons() +
            QStringLiteral(R"(<control controlID="T" controlTypeID="TextArea" isShow="True" text="abc" x="100" )"
                           R"(y="200" w="240" h="90" zOrder="2"/>)"));
        auto* area = qobject_cast<TVantTextArea*>(Com(QStringLiteral("T")));
        ASSERT_TRUE(area);
        area->SetText(QStringLiteral("abc"));

        // The right press selects the text area under the pointer; its menu has the auto
        // fill with "随机填充" and "清除", never "选项"; "备注" is offered.
        QMenu* menu = RightClick(QPointF(150, 240));
        ASSERT_EQ(menu, form->ComPopupMenu());
        EXPECT_EQ(form->PageWorker()->ActiveGroup()->SelItems(), QList<TVantComponent*>{area});
        EXPECT_TRUE(Shown(menu, "MenuItem_AutoFill"));
        EXPECT_TRUE(Shown(menu, "Mu_Sp_AddtoLib"));
        EXPECT_TRUE(Shown(menu, "MenuItem_AutoFillAgain"));
        EXPECT_TRUE(Shown(menu, "MenuItem_AutoFIllClear"));
        EXPECT_FALSE(Shown(menu, "MenuItem_AutoFillDialog"));
        EXPECT_TRUE(Shown(menu, "Act_Remark"));
        // "清除" empties the text as one undo step, and the page is changed.
        menu->close();
        auto* page = dynamic_cast<TVantPageItem*>(form->PageWorker()->CurrentPage());
        page->SetIsModified(false);
        form->PopupMenuItem(menu, QStringLiteral("MenuItem_AutoFIllClear"))->trigger();
        EXPECT_TRUE(area->Text().isEmpty());
        EXPECT_TRUE(page->GetIsModified());
        form->Action(QStringLiteral("Act_Undo"))->trigger();
        EXPECT_EQ(area->Text(), QStringLiteral("abc"));
        // "随机填充" writes demo text.
        form->PopupMenuItem(menu, QStringLiteral("MenuItem_AutoFillAgain"))->trigger();
        EXPECT_FALSE(area->Text().isEmpty());
        EXPECT_NE(area->Text(), QStringLiteral("abc"));

        // A button alone: no auto fill, but its remark.
        menu = RightClick(QPointF(120, 110));
        ASSERT_EQ(menu, form->ComPopupMenu());
        EXPECT_FALSE(Shown(menu, "MenuItem_AutoFill"));
        EXPECT_FALSE(Shown(menu, "Mu_Sp_AddtoLib"));
        EXPECT_TRUE(Shown(menu, "Act_Remark"));
        menu->close();

        // Two components (the text area among them), right-clicked on one of them: neither
        // the auto fill nor the remark.
        TVantGroup* root = form->PageWorker()->RootGroup();
        root->SelNone();
        root->AddComToSelItems(area);
        root->AddComToSelItems(Com(QStringLiteral("B1")));
        root->SelCurrentItems();
        menu = OpenMenuAt(QPointF(150, 240));
        ASSERT_EQ(menu, form->ComPopupMenu());
        EXPECT_EQ(root->SelItems().size(), 2);
        EXPECT_FALSE(Shown(menu, "MenuItem_AutoFill"));
        EXPECT_FALSE(Shown(menu, "Act_Remark"));
        EXPECT_TRUE(Enabled(menu, "Act_Group"));
        EXPECT_EQ(form->Action(QStringLiteral("Act_Group"))->text(), QStringLiteral("合并为组"));
        menu->close();

        // A right click beside the components opens the page menu.
        menu = RightClick(QPointF(500, 300));
        EXPECT_EQ(menu, form->PagePopupMenu());
        if (menu)
            menu->close();
    }

    TEST_F(MainWindowPopupsTest, TheComponentMenuShowsTheKeysOfItsCommands)
    {
        TFrm_Main* form = StartWith(Buttons());
        QMenu* menu = RightClick(QPointF(120, 110));
        ASSERT_EQ(menu, form->ComPopupMenu());
        // The menu taking the keyboard does not take the editor's keys away: they stay
        // written beside their commands, and work again once the menu is gone.
        for (const char* name : {"Act_CopyCom", "Act_CutCom", "Act_DeleteCom", "Act_LockCom"})
            EXPECT_FALSE(form->Action(QLatin1String(name))->shortcut().isEmpty()) << name;
        menu->close();
        EXPECT_TRUE(RunEventsUntil([&] { return !form->Action(QStringLiteral("Act_CopyCom"))->shortcut().isEmpty(); }));
    }

    TEST_F(MainWindowPopupsTest, AControlTakingTheKeyboardWhileTheComponentMenuIsOpenTakesTheKeys)
    {
        TFrm_Main* form = StartWith(Buttons());
        QMenu* menu = RightClick(QPointF(120, 110));
        ASSERT_EQ(menu, form->ComPopupMenu());
        ASSERT_FALSE(form->Action(QStringLiteral("Act_DeleteCom"))->shortcut().isEmpty());
        // The logo button outside the page takes the keyboard while the menu is still open:
        // once the menu is gone, Delete and the like must not reach the selection.
        QWidget* logo = form->LogoButton();
        ASSERT_NE(logo, nullptr);
        logo->setFocusPolicy(Qt::StrongFocus);
        logo->setFocus(Qt::OtherFocusReason);
        menu->close();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), logo);
        for (const char* name : {"Act_CopyCom", "Act_CutCom", "Act_DeleteCom", "Act_LockCom"})
            EXPECT_TRUE(form->Action(QLatin1String(name))->shortcut().isEmpty()) << name;
        // Back on the page, they work again.
        form->ScrollArea()->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(
            RunEventsUntil([&] { return !form->Action(QStringLiteral("Act_DeleteCom"))->shortcut().isEmpty(); }));
    }

    TEST_F(MainWindowPopupsTest, TheMouseReachesTheMenusOfASelectionOfSeveralComponents)
    {
        TFrm_Main* form = StartWith(Buttons());
        TVantGroup* root = form->PageWorker()->RootGroup();
        TVantComponent* b1 = Com(QStringLiteral("B1"));
        TVantComponent* b2 = Com(QStringLiteral("B2"));
        QWidget* viewport = form->ScrollArea()->viewport();
        const auto at = [&](const QPointF& APagePoint) {
            return form->ScrollArea()->mapFromScene(root->LocalToAbsolute(APagePoint));
        };
        const auto shownMenu = [&] {
            QMenu* shown = nullptr;
            RunEventsUntil(
                [&] {
                    for (QMenu* menu : {form->ComPopupMenu(), form->PagePopupMenu()})
                        if (menu->isVisible())
                            shown = menu;
                    return shown != nullptr;
                },
                3000);
            return shown;
        };

        // A left click picks B1; a right click with Ctrl over B2 adds it and opens the
        // component menu for both: "合并为组", no remark.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(120, 110)));
        ASSERT_EQ(root->SelItems(), QList<TVantComponent*>{b1});
        QTest::mouseClick(viewport, Qt::RightButton, Qt::ControlModifier, at(QPointF(320, 110)));
        QMenu* menu = shownMenu();
        ASSERT_EQ(menu, form->ComPopupMenu());
        EXPECT_EQ(root->SelItems().size(), 2);
        EXPECT_TRUE(Enabled(menu, "Act_Group"));
        EXPECT_EQ(form->Action(QStringLiteral("Act_Group"))->text(), QStringLiteral("合并为组"));
        EXPECT_FALSE(Shown(menu, "Act_Remark"));
        EXPECT_FALSE(Shown(menu, "MenuItem_AutoFill"));
        menu->close();
        ASSERT_EQ(root->SelItems().size(), 2);

        // A right click on the empty page keeps both selected; the page menu's "合并为组"
        // makes one group of them.
        menu = (QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at(QPointF(500, 300))), shownMenu());
        ASSERT_EQ(menu, form->PagePopupMenu());
        EXPECT_EQ(root->SelItems().size(), 2);
        ASSERT_TRUE(Enabled(menu, "Act_Group"));
        menu->close();
        form->PopupMenuItem(menu, QStringLiteral("Act_Group"))->trigger();
        ASSERT_EQ(int(root->Items().size()), 1);
        auto* made = qobject_cast<TVantGroup*>(root->Items().first());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->Items().size(), 2);
        EXPECT_TRUE(made->Items().contains(b1) && made->Items().contains(b2));
    }

    TEST_F(MainWindowPopupsTest, SetAsMasterIsDisabledInsideAnEditedGroupAndAMasterInstanceHasNoGroupCommands)
    {
        TFrm_Main* form = StartWith(Buttons());
        TVantPageWorker* worker = form->PageWorker();
        TVantGroup* root = worker->RootGroup();
        TAcrossAction* master = form->Action(QStringLiteral("Act_Master"));

        // On the page's top level two buttons may become a master.
        root->SelAll();
        QMenu* menu = OpenMenuAt(QPointF(120, 110));
        ASSERT_EQ(menu, form->ComPopupMenu());
        ASSERT_EQ(root->SelItems().size(), 2);
        EXPECT_TRUE(Enabled(menu, "Act_Master"));
        EXPECT_FALSE(Shown(menu, "Act_UnMaster"));
        EXPECT_TRUE(Shown(menu, "Mu_Sp_Master"));
        menu->close();

        // Grouped and entered, a button inside the group may not.
        root->SelAll();
        form->Action(QStringLiteral("Act_Group"))->trigger();
        ASSERT_EQ(int(root->Items().size()), 1);
        auto* group = qobject_cast<TVantGroup*>(root->Items().first());
        ASSERT_TRUE(group);
        form->Action(QStringLiteral("Act_EditGroup"))->trigger();
        ASSERT_EQ(worker->ActiveGroup(), group);
        group->SelOneItem(group->Items().first());
        menu = RightClick(QPointF(120, 110));
        ASSERT_EQ(menu, form->ComPopupMenu());
        EXPECT_TRUE(Shown(menu, "Act_Master"));
        EXPECT_FALSE(Enabled(menu, "Act_Master"));
        EXPECT_EQ(form->Action(QStringLiteral("Act_EditGroup"))->text(), QStringLiteral("取消编辑"));
        menu->close();
        form->Action(QStringLiteral("Act_EditGroup"))->trigger();
        ASSERT_EQ(worker->ActiveGroup(), root);

        // A master instance: "从母版脱离" instead, and no group commands at all.
        root->SelOneItem(group);
        form->Action(QStringLiteral("Act_Group"))->trigger(); // ungroups
        root->SelOneItem(Com(QStringLiteral("B1")));
        master->trigger();
        ASSERT_EQ(root->SelItems().size(), 1);
        ASSERT_TRUE(qobject_cast<TVantMaster*>(root->SelItems().first()));
        menu = RightClick(QPointF(120, 110));
        ASSERT_EQ(menu, form->ComPopupMenu());
        EXPECT_TRUE(Shown(menu, "Act_UnMaster"));
        EXPECT_FALSE(Shown(menu, "Act_Master"));
        EXPECT_FALSE(Shown(menu, "Act_Group"));
        EXPECT_FALSE(Shown(menu, "Act_EditGroup"));
        menu->close();
        // Its shortcut does nothing either.
        const int count = int(root->Items().size());
        Type(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(int(root->Items().size()), count);
        EXPECT_TRUE(qobject_cast<TVantMaster*>(root->SelItems().value(0)));
    }

    TEST_F(MainWindowPopupsTest, GroupAndUngroupFlipAndEachIsOneUndoStep)
    {
        TFrm_Main* form = StartWith(Buttons());
        TVantPageWorker* worker = form->PageWorker();
        TVantGroup* root = worker->RootGroup();
        TAcrossAction* group = form->Action(QStringLiteral("Act_Group"));
        TAcrossAction* editGroup = form->Action(QStringLiteral("Act_EditGroup"));

        // One button alone: nothing to group or ungroup.
        root->SelOneItem(Com(QStringLiteral("B1")));
        EXPECT_FALSE(group->isVisible());
        EXPECT_FALSE(editGroup->isVisible());

        // Two buttons: "合并为组"; Ctrl+G makes one group of both, selected, as one step.
        root->SelAll();
        EXPECT_TRUE(group->isVisible() && group->isEnabled());
        EXPECT_EQ(group->text(), QStringLiteral("合并为组"));
        const int steps = Steps();
        Type(Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(int(root->Items().size()), 1);
        auto* made = qobject_cast<TVantGroup*>(root->Items().first());
        ASSERT_TRUE(made);
        EXPECT_EQ(int(made->Items().size()), 2);
        EXPECT_EQ(root->SelItems(), QList<TVantComponent*>{made});
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(group->text(), QStringLiteral("解散组"));
        EXPECT_EQ(editGroup->text(), QStringLiteral("编辑组"));
        EXPECT_TRUE(editGroup->isVisible());

        // Ctrl+G on the group ungroups it, as one step, both buttons selected.
        Type(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(int(root->Items().size()), 2);
        EXPECT_EQ(root->SelItems().size(), 2);
        EXPECT_EQ(Steps(), steps + 2);
        EXPECT_EQ(group->text(), QStringLiteral("合并为组"));
        EXPECT_FALSE(editGroup->isVisible());
        // One undo gives the group back, another the two loose buttons; redo groups again.
        Type(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(int(root->Items().size()), 1);
        EXPECT_EQ(int(qobject_cast<TVantGroup*>(root->Items().first())->Items().size()), 2);
        Type(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(int(root->Items().size()), 2);
        EXPECT_EQ(Steps(), steps);
        EXPECT_TRUE(Com(QStringLiteral("B1")) && Com(QStringLiteral("B2")));
        Type(Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(int(root->Items().size()), 1);
        made = qobject_cast<TVantGroup*>(root->Items().first());
        ASSERT_TRUE(made);

        // Ctrl+Shift+G enters the selected group ("取消编辑" then), again leaves it.
        root->SelOneItem(made);
        EXPECT_EQ(editGroup->text(), QStringLiteral("编辑组"));
        Type(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(worker->ActiveGroup(), made);
        EXPECT_EQ(editGroup->text(), QStringLiteral("取消编辑"));
        EXPECT_TRUE(editGroup->isVisible() && editGroup->isEnabled());
        Type(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(worker->ActiveGroup(), root);
    }

    TEST_F(MainWindowPopupsTest, ThePageMenuUnlocksTheLockedComponentUnderItAndOffersPasteOnlyWithSomethingToPaste)
    {
        TFrm_Main* form = StartWith(Buttons());
        TVantPageWorker* worker = form->PageWorker();
        TVantGroup* root = worker->RootGroup();
        TVantComponent* b1 = Com(QStringLiteral("B1"));
        QApplication::clipboard()->clear();

        // Ctrl+K locks the selection.
        root->SelOneItem(b1);
        Type(Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(b1->Locked());
        root->SelNone();

        // Over the locked button the page menu opens with "解锁"; no paste with an empty
        // clipboard.
        QMenu* menu = RightClick(QPointF(120, 110));
        ASSERT_EQ(menu, form->PagePopupMenu());
        EXPECT_EQ(form->LockComInCurrentPos(), b1);
        EXPECT_TRUE(Enabled(menu, "Act_UnLockCom"));
        EXPECT_TRUE(Shown(menu, "MenuItem_sp_unlock"));
        EXPECT_FALSE(Shown(menu, "Act_PasteComFromMousePoint"));
        EXPECT_FALSE(form->Action(QStringLiteral("Act_PasteCom"))->isVisible());
        auto* page = dynamic_cast<TVantPageItem*>(worker->CurrentPage());
        page->SetIsModified(false);
        menu->close();
        form->PopupMenuItem(menu, QStringLiteral("Act_UnLockCom"))->trigger();
        EXPECT_FALSE(b1->Locked());
        EXPECT_TRUE(page->GetIsModified());

        // Beside the components: no unlock. With a button copied, both pastes show, and the
        // page menu's paste lands where the menu opened.
        root->SelOneItem(Com(QStringLiteral("B2")));
        Type(Qt::Key_C, Qt::ControlModifier);
        root->SelNone();
        menu = RightClick(QPointF(450, 250));
        ASSERT_EQ(menu, form->PagePopupMenu());
        EXPECT_FALSE(Shown(menu, "Act_UnLockCom"));
        EXPECT_FALSE(Shown(menu, "MenuItem_sp_unlock"));
        EXPECT_TRUE(Enabled(menu, "Act_PasteComFromMousePoint"));
        EXPECT_TRUE(form->Action(QStringLiteral("Act_PasteCom"))->isVisible());
        menu->close();
        form->PopupMenuItem(menu, QStringLiteral("Act_PasteComFromMousePoint"))->trigger();
        ASSERT_EQ(int(root->Items().size()), 3);
        EXPECT_NEAR(root->Items().last()->Position().x(), 450, 1.0);
        EXPECT_NEAR(root->Items().last()->Position().y(), 250, 1.0);
    }

    TEST_F(MainWindowPopupsTest, AnImageWithoutPictureCannotBeKeptCroppedOrSliced)
    {
        TFrm_Main* form = StartWith(QStringLiteral(
            R"(<control controlID="I" controlTypeID="Image" isShow="True" x="100" y="100" w="120" h="90" )"
            R"(zOrder="0"/>)"));
        auto* image = qobject_cast<TVantImage*>(Com(QStringLiteral("I")));
        ASSERT_TRUE(image);
        ASSERT_FALSE(image->HasPicture());

        QMenu* menu = RightClick(QPointF(150, 150));
        ASSERT_EQ(menu, form->ComPopupMenu());
        EXPECT_TRUE(Shown(menu, "Act_AddImageToLib"));
        EXPECT_FALSE(Enabled(menu, "Act_AddImageToLib"));
        EXPECT_FALSE(Shown(menu, "Act_CropImage"));
        EXPECT_FALSE(Shown(menu, "Act_BreakImage"));
        EXPECT_TRUE(Enabled(menu, "Act_ImageComInsertPicture"));
        EXPECT_TRUE(Shown(menu, "Mu_Sp_ImageComFit"));
        EXPECT_FALSE(Shown(menu, "Act_AddComToLib"));
        menu->close();

        // With a picture of 200 x 100 it can; "原尺寸" gives it the picture's size, "高度"
        // keeps the height and takes the picture's proportion, each one undo step.
        QImage picture(200, 100, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        image->SetNewBitmap(picture);
        ASSERT_TRUE(image->HasPicture());
        menu = RightClick(QPointF(150, 150));
        ASSERT_EQ(menu, form->ComPopupMenu());
        EXPECT_TRUE(Enabled(menu, "Act_AddImageToLib"));
        EXPECT_TRUE(Enabled(menu, "Act_CropImage"));
        EXPECT_TRUE(Enabled(menu, "Act_BreakImage"));
        EXPECT_TRUE(Enabled(menu, "Act_ImageComFitToActualSize"));
        menu->close();
        const int steps = Steps();
        form->Action(QStringLiteral("Act_ImageComFitToActualSize"))->trigger();
        EXPECT_EQ(image->Size(), QSizeF(200, 100));
        form->Action(QStringLiteral("Act_Undo"))->trigger();
        EXPECT_EQ(image->Size(), QSizeF(120, 90));
        EXPECT_EQ(Steps(), steps);
        form->Action(QStringLiteral("Act_ImageComFitToHeight"))->trigger();
        EXPECT_NEAR(image->Width(), 180, 0.5);
        EXPECT_NEAR(image->Height(), 90, 0.5);
    }

    TEST_F(MainWindowPopupsTest, SelectedComponentsBecomeAPopupPanelAndLockTheirSize)
    {
        TFrm_Main* form = StartWith(Buttons());
        TVantGroup* root = form->PageWorker()->RootGroup();
        root->SelAll();
        QMenu* menu = OpenMenuAt(QPointF(120, 110));
        ASSERT_EQ(menu, form->ComPopupMenu());
        ASSERT_EQ(root->SelItems().size(), 2);
        EXPECT_TRUE(Enabled(menu, "Act_TranslatetoPopupPanel"));
        EXPECT_TRUE(Enabled(menu, "Act_LockComSizeSwitch"));
        menu->close();
        form->Action(QStringLiteral("Act_LockComSizeSwitch"))->trigger();
        EXPECT_TRUE(Com(QStringLiteral("B1"))->SizeLocked());
        EXPECT_TRUE(Com(QStringLiteral("B2"))->SizeLocked());
        form->Action(QStringLiteral("Act_TranslatetoPopupPanel"))->trigger();
        ASSERT_EQ(int(root->Items().size()), 1);
        TVantComponent* panel = root->Items().first();
        EXPECT_EQ(panel->TypeID(), QStringLiteral("PopupPanel"));
        // A popup panel may not move into another one.
        EXPECT_EQ(root->SelItems(), QList<TVantComponent*>{panel});
        EXPECT_FALSE(form->Action(QStringLiteral("Act_TranslatetoPopupPanel"))->isVisible());
    }

} // namespace
} // namespace vantplex::test

// The main window's library panels: my libraries' lists filled from their groups, their
// columns, the panels' menus and library choices, archives exported and imported, assets
// renamed and deleted from the list's menu, and the search box's results put on the page.
#include <QMenu>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "app/libraries/QuickSearchAdapter.h"
#include "app/libraries/VantLibraryMenus.h"
#include "assets/VantComAssets.h"
#include "controls/combo/QuickComboEdit.h"
#include "controls/combo/QuickSearchEngine.h"
#include "controls/dragdrop/UXListBox.h"
#include "controls/listitems/ListItemStyles.h"
#include "foundation/forms/UXSpeedButton.h"
#include "app/libraries/IconZoomer.h"
#include "app/libraries/VantIconTagPanel.h"
#include "assets/icons/VantIconAssets.h"
#include "components/VantPropConsts.h"
#include "foundation/platform/AppUtils.h"
#include "support/IconLibraryFiles.h"

namespace vantplex::test {
namespace {

    // Fixture for the library panels. It starts without user libraries and answers text prompts
    // with a chosen text, so a test can create and name libraries without a dialog.
    class MainWindowLibraryPanelsTest : public MainWindowTest {
    protected:
        // The base set-up runs first, then the user's library folder is removed and the prompt
        // responder replaced. The order matters, since the base class has its own responder to be
        // taken over.
        void SetUp() override
        {
            MainWindowTest::SetUp();
            // Libraries left by an earlier test would change the counts and titles expected below.
            // Removing a folder that does not exist also counts as success in Qt.
            QDir(GetUserLibPath()).removeRecursively();
            // The prompts answer with Typed when it is set.
            Responder.reset();
            // The old responder is released before this one is built. With a plain assignment the
            // new one would be constructed first and the old one destroyed after it, so the old
            // one's clean-up could undo the new registration.
            Responder = std::make_unique<TScopedAlertResponder>([this](const TAlertRequest& ARequest) {
                Log.Requests.append(ARequest);
                TAlertAnswer answer;
                answer.ModalResult = Log.Answer;
                // Only text prompts get the typed text. For the other requests, and while the text
                // is empty, the answer keeps its default and carries just the result code.
                if (ARequest.Operation == TAlertOperation::InputText && !Typed.isEmpty())
                    answer.TypedText = Typed;
                return answer;
            });
        }

        // A page holding one button "B" selected, its sheet added to a new custom-component
        // library (the prompt answered "Mine") as ACount assets.
        TFrm_Main* StartWithCustomComs(int ACount)
        {
            TFrm_Main* form = Start(MakeProject(QStringLiteral("libs")));
            TVantPageWorker* worker = form->PageWorker();
            worker->RootGroup()->CreateComItemsByXMLStr(
                QStringLiteral(R"(<controls><control controlID="B" controlTypeID="Button" isShow="True" )"
                               R"(caption="OK" x="300" y="200" w="80" h="30" zOrder="0"/></controls>)"),
                nullptr, QPointF(0, 0), zmForceEqual, false);
            Typed = QStringLiteral("Mine");
            // The button is selected anew and the actions are refreshed before each trigger,
            // because Qt ignores a trigger on a disabled action.
            for (int i = 0; i < ACount; ++i) {
                worker->ActiveGroup()->SelOneItem(worker->RootGroup()->GetComByID(QStringLiteral("B"), false));
                form->ActionListUpdate();
                form->Action(QStringLiteral("Act_AddComToLib"))->trigger();
            }
            // The text is cleared so that a later prompt is not answered "Mine" by accident.
            Typed.clear();
            form->ShowLeftPanel(LtCustomCom);
            return form;
        }

        // Gives the item texts from top to bottom. It reads the fixture's window, so a project
        // must have been started before.
        QStringList ListTexts(TLibType AKind) const
        {
            QStringList texts;
            TUXListBox* list = Form->LibList(AKind);
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
            return texts;
        }

        // Stays in force until it is changed, so it answers all text prompts in between. Tests set
        // it just before the action that asks.
        QString Typed;
    };

    // Checks that a list mirrors its group's current library in texts, order, pictures and
    // platform filter, and that its columns follow from its width.
    TEST_F(MainWindowLibraryPanelsTest, ListsFollowTheirGroupsAndWidths)
    {
        TFrm_Main* form = StartWithCustomComs(2);
        // An item's text is the asset's title followed by its platform in brackets. The title
        // alone, without the brackets, is what renaming and searching use.
        EXPECT_EQ(ListTexts(LtCustomCom), QStringList({"自定义组件(001) [Desktop]", "自定义组件(002) [Desktop]"}));
        TUXListBox* list = form->LibList(LtCustomCom);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->data(LrStyleLookup).toString(), ListItemStyles::LargeImage);
        // A row carries a pointer to its asset, and row 1 must lead to the library's asset 1; a
        // list in another order would act on the wrong asset.
        EXPECT_EQ(ListItemData<TVantAsset>(list->item(1)), form->ComAssetLibGroup()->CurrentLib()->Asset(1));
        EXPECT_FALSE(list->item(0)->data(Qt::DecorationRole).value<QImage>().isNull());
        EXPECT_TRUE(list->AllowDrag());
        EXPECT_EQ(form->LibChoiceButton(LtCustomCom)->Text(), QStringLiteral("Mine"));
        // No image library: the list is empty and its choice button disabled.
        EXPECT_EQ(form->LibList(LtImage)->count(), 0);
        EXPECT_FALSE(form->LibChoiceButton(LtImage)->isEnabled());

        // A phone project's filter leaves the desktop components out of the list.
        form->FilterLibrariesByPlatform(MtMobile);
        EXPECT_EQ(form->LibList(LtCustomCom)->count(), 0);
        // The filter only hides: switching back to desktop shows both components again, so nothing
        // was removed from the library.
        form->FilterLibrariesByPlatform(MtDesktop);
        EXPECT_EQ(form->LibList(LtCustomCom)->count(), 2);

        // Columns by width, and the lists keep them as they are resized.
        const struct {
            // A row gives a kind, a list width and the number of columns expected. The widths
            // include edges: 239 still gives LtTemplete one column, while 240 gives LtCustomCom
            // two. Even an icon list only 79 wide keeps one column.
            TLibType Kind;
            int Width;
            int Columns;
        } cases[] = {{LtIcon, 400, 6},  {LtIcon, 79, 1},    {LtCustomCom, 500, 3}, {LtTemplete, 239, 1},
                     {LtImage, 250, 3}, {LtMaster, 120, 2}, {LtCustomCom, 240, 2}};
        for (const auto& entry : cases)
            EXPECT_EQ(TFrm_Main::LibListColumnCount(entry.Kind, entry.Width), entry.Columns)
                << int(entry.Kind) << " " << entry.Width;
        // The real list must agree with the rule tested above at whatever width the layout gave
        // it.
        EXPECT_EQ(ListColumns(list), TFrm_Main::LibListColumnCount(LtCustomCom, list->width()));
    }

    // Opens the menus by clicking their buttons, reads their contents and triggers items, then
    // checks the effect on the groups and lists. The popup hook stands in for showing a menu on
    // screen.
    TEST_F(MainWindowLibraryPanelsTest, PanelMenusOpenUnderTheirButtonsAndChooseLibraries)
    {
        TFrm_Main* form = StartWithCustomComs(1);
        TVantLibraryMenuHelper* helper = form->LibMenuHelper();
        QList<QPoint> shownAt;
        // The hook only notes the position, so no menu waits for the user. The positions gather in
        // one list, and the last one belongs to the latest click.
        helper->OnPopup = [&shownAt](QMenu*, const QPoint& AAt) { shownAt << AAt; };
        // Images without libraries: the short menu.
        form->ShowLeftPanel(LtImage);
        QTest::mouseClick(form->LibMenuButton(LtImage), Qt::LeftButton);
        QStringList texts;
        // Separators are written as "-" so that one comparison covers the items, their order and
        // their grouping.
        for (QAction* action : helper->ControlMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        EXPECT_EQ(
            texts,
            QStringList({"创建一个新收藏库", "导入已有的收藏库", "批量导入图片...", "-", "按名字排序", "按时间排序"}));
        ASSERT_EQ(shownAt.size(), 1);
        // A menu opens at the button's lower left corner: a button 24 high gives the local point
        // (0, 24), which is then turned into screen coordinates.
        const QWidget* menuButton = form->LibMenuButton(LtImage);
        EXPECT_EQ(shownAt.last(), menuButton->mapToGlobal(QPoint(0, menuButton->height())));

        // The custom components' one library: one marked item; choosing it keeps it current.
        form->ShowLeftPanel(LtCustomCom);
        QTest::mouseClick(form->LibChoiceButton(LtCustomCom), Qt::LeftButton);
        ASSERT_EQ(helper->SelectLibMenu()->actions().size(), 1);
        EXPECT_TRUE(TVantLibraryMenuHelper::IsMarked(helper->SelectLibMenu()->actions().at(0)));
        const QWidget* choice = form->LibChoiceButton(LtCustomCom);
        EXPECT_EQ(shownAt.last(), choice->mapToGlobal(QPoint(0, choice->height())));

        // A second library made from the menu becomes current; the choice menu goes back.
        Typed = QStringLiteral("Second");
        QTest::mouseClick(form->LibMenuButton(LtCustomCom), Qt::LeftButton);
        // The first item creates a library. Its prompt takes the name set above, so no dialog has
        // to be filled in.
        helper->ControlMenu()->actions().at(0)->trigger();
        EXPECT_EQ(form->ComAssetLibGroup()->CurrentLib()->Title(), QStringLiteral("Second"));
        // The new library is current at once and holds no assets, so the list has to become empty
        // although "Mine" still has one.
        EXPECT_EQ(form->LibList(LtCustomCom)->count(), 0);
        QTest::mouseClick(form->LibChoiceButton(LtCustomCom), Qt::LeftButton);
        const QList<QAction*> libs = helper->SelectLibMenu()->actions();
        ASSERT_EQ(libs.size(), 2);
        // The library is found by its text, so the test does not depend on the order of the two
        // entries.
        for (QAction* action : libs)
            if (action->text() == QStringLiteral("Mine"))
                action->trigger();
        EXPECT_EQ(form->ComAssetLibGroup()->CurrentLib()->Title(), QStringLiteral("Mine"));
        EXPECT_EQ(form->LibList(LtCustomCom)->count(), 1);

        // Sorting by name from the menu sets the group's order.
        QTest::mouseClick(form->LibMenuButton(LtCustomCom), Qt::LeftButton);
        // The item is looked up by its text as well, because its place in the menu depends on
        // which other items are shown.
        for (QAction* action : helper->ControlMenu()->actions())
            if (action->text() == QStringLiteral("按名字排序"))
                action->trigger();
        EXPECT_EQ(form->ComAssetLibGroup()->AssetSortType(), stName);
    }

    // Writes a library to an archive, reads it back as a new library, then offers the same archive
    // to the wrong kind. Hooks supply the file names in place of file dialogs.
    TEST_F(MainWindowLibraryPanelsTest, ArchivesExportAndImportByKind)
    {
        TFrm_Main* form = StartWithCustomComs(1);
        TVantComAssetLibGroup* coms = form->ComAssetLibGroup();
        int asked = 0;
        QString target = Dir.filePath(QStringLiteral("my.lib.v2.vkb"));
        // The target is captured by reference, so changing the variable later changes the answer
        // of this same hook. The title passed in must be that of the library being exported.
        form->OnAskLibExportFileName = [&](const QString& ATitle) {
            ++asked;
            EXPECT_EQ(ATitle, QStringLiteral("Mine"));
            return target;
        };
        // The history library is never written.
        form->ExportAssetLib(coms, coms->HistoryLib());
        EXPECT_EQ(asked, 0);
        form->LibControlMenuClick(LtCustomCom, MtExportLib);
        EXPECT_EQ(asked, 1);
        ASSERT_TRUE(QFileInfo(target).isFile());
        EXPECT_EQ(AlertsWithText(QStringLiteral("导出成功")).size(), 1);
        // A folder that does not exist cannot take the archive: the user hears of it.
        target = Dir.filePath(QStringLiteral("missing/folder/x.vkb"));
        form->LibControlMenuClick(LtCustomCom, MtExportLib);
        EXPECT_EQ(AlertsWithText(QStringLiteral("导出失败")).size(), 1);

        // The archive into the custom components: a library named up to the first ".".
        const QString archive = Dir.filePath(QStringLiteral("my.lib.v2.vkb"));
        form->OnAskLibImportFileName = [&] { return archive; };
        form->LibControlMenuClick(LtCustomCom, MtImportLib);
        ASSERT_NE(coms->CurrentLib(), nullptr);
        // The title comes from the file name and not from the exported library, which was called
        // "Mine". From "my.lib.v2.vkb" only "my" remains.
        EXPECT_EQ(coms->CurrentLib()->Title(), QStringLiteral("my"));
        // The one asset of the exported library has to arrive in the new one.
        EXPECT_EQ(form->LibList(LtCustomCom)->count(), 1);

        // The same archive into the images: refused, and the image library stays.
        Typed = QStringLiteral("Pictures");
        // An image library is made first, so that there is a current one the refused import could
        // wrongly replace.
        form->LibControlMenuClick(LtImage, MtCreateLib);
        Typed.clear();
        TVantAssetLib* pictures = form->ImageAssetLibGroup()->CurrentLib();
        ASSERT_NE(pictures, nullptr);
        // The import hook still returns the archive of components, which is the wrong kind for
        // images.
        form->LibControlMenuClick(LtImage, MtImportLib);
        EXPECT_EQ(AlertsWithText(QStringLiteral("导入收藏库类型错误")).size(), 1);
        EXPECT_EQ(form->ImageAssetLibGroup()->CurrentLib(), pictures);
        // The count shows that the refused import left no empty library behind.
        EXPECT_EQ(form->ImageAssetLibGroup()->LibCount(), 1);
    }

    // Goes through the list's menu actions with one and with two selected items. Renaming needs a
    // single item and a free title; deleting takes several items but asks first.
    TEST_F(MainWindowLibraryPanelsTest, AssetsAreRenamedAndDeletedFromTheListMenu)
    {
        TFrm_Main* form = StartWithCustomComs(3);
        TUXListBox* list = form->LibList(LtCustomCom);
        ASSERT_EQ(list->count(), 3);
        list->setCurrentRow(0);
        // Qt emits this signal just before a menu opens. Emitting it by hand updates the actions
        // for the current selection without showing the menu.
        emit form->CustomLibPopup()->aboutToShow();
        EXPECT_TRUE(form->Action(QStringLiteral("Act_Library_Rename"))->isEnabled());
        EXPECT_EQ(form->GetSelectedAsset(), form->ComAssetLibGroup()->CurrentLib()->Asset(0));

        // A title another asset has is refused.
        Typed = QStringLiteral("自定义组件(002)");
        form->Action(QStringLiteral("Act_Library_Rename"))->trigger();
        EXPECT_EQ(AlertsWithText(QStringLiteral("\"自定义组件(002)\"已经存在")).size(), 1);
        Typed = QStringLiteral("Renamed");
        // The row is chosen again before the second try, so that the rename surely applies to an
        // item even if the refused one changed the selection.
        list->setCurrentRow(0);
        form->Action(QStringLiteral("Act_Library_Rename"))->trigger();
        // The platform suffix is added again to the new title. The row is left open, as a new
        // title may sort elsewhere.
        EXPECT_TRUE(ListTexts(LtCustomCom).contains(QStringLiteral("Renamed [Desktop]")));
        Typed.clear();

        // Two selected: no rename, delete asks and removes both.
        list = form->LibList(LtCustomCom);
        // The current row from the rename is still selected, so the selection is cleared to get
        // exactly rows 0 and 2.
        list->clearSelection();
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        emit form->CustomLibPopup()->aboutToShow();
        EXPECT_FALSE(form->Action(QStringLiteral("Act_Library_Rename"))->isEnabled());
        EXPECT_TRUE(form->Action(QStringLiteral("Act_Library_Delete"))->isEnabled());
        // The middle text is read now and not written out, because the rename may have changed
        // which asset is in that row.
        const QString kept = list->item(1)->text();
        // Answering no must leave all three assets; the same action is then repeated with yes.
        Log.Answer = mrNo;
        form->Action(QStringLiteral("Act_Library_Delete"))->trigger();
        EXPECT_EQ(AlertsWithText(QStringLiteral("确定要删除吗？")).size(), 1);
        EXPECT_EQ(form->LibList(LtCustomCom)->count(), 3);
        Log.Answer = mrYes;
        // The list is fetched and its rows are selected again, so the second try does not rely on
        // a selection having outlived the first.
        list = form->LibList(LtCustomCom);
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        form->Action(QStringLiteral("Act_Library_Delete"))->trigger();
        EXPECT_EQ(ListTexts(LtCustomCom), QStringList({kept}));
        // The library itself must have lost the two assets too, not only the list that shows it.
        EXPECT_EQ(form->ComAssetLibGroup()->CurrentLib()->Count(), 1);
    }

    // Hands the search box's callback a title and a library name, as a chosen result would, and
    // expects one new selected component that a single undo removes.
    TEST_F(MainWindowLibraryPanelsTest, SearchResultOfMyComponentsIsOneUndoStep)
    {
        TFrm_Main* form = StartWithCustomComs(1);
        TVantPageWorker* worker = form->PageWorker();
        // The page already holds the button "B", so the results are compared with this count and
        // not with zero.
        const int before = PageComponents().size();
        // The box searches the current library of the kind shown.
        EXPECT_EQ(form->SearchBox()->QuickSearch(), form->QuickSearchAdapter());
        EXPECT_EQ(form->QuickSearchAdapter()->CurrentLibType(), LtCustomCom);
        EXPECT_EQ(form->QuickSearchAdapter()->GetQuickSearchCount(), 1);
        EXPECT_EQ(form->SearchBox()->PromptText(), QStringLiteral("搜索收藏"));
        form->SearchBox()->OnQuickSelected(QStringLiteral("自定义组件(001)"), QStringLiteral("Mine"));
        ASSERT_EQ(PageComponents().size(), before + 1);
        const QList<TVantComponent*> selected = worker->ActiveGroup()->SelItems();
        ASSERT_EQ(selected.size(), 1);
        // The component taken from the library lands at (12, 12), not at the (300, 200) of the
        // button it was made from.
        EXPECT_EQ(selected.first()->X(), 12);
        EXPECT_EQ(selected.first()->Y(), 12);
        // The undo action has to be refreshed before it is triggered, since a disabled action
        // would do nothing.
        form->ActionListUpdate();
        form->Action(QStringLiteral("Act_Undo"))->trigger();
        EXPECT_EQ(PageComponents().size(), before);
        // A title no asset has puts nothing on the page.
        form->SearchBox()->OnQuickSelected(QStringLiteral("none"), QStringLiteral("Mine"));
        EXPECT_EQ(PageComponents().size(), before);
    }

    // The window over an icon library of its own: "Alert.png" (提示, words 警告 and 提示),
    // "Home.png" and "Star.png" (导航).
    class MainWindowIconPanelTest : public MainWindowTest {
    protected:
        // Points the icon path at a temporary folder and writes a small library there. The path is
        // set before the library is written, because the target folder is asked for only
        // afterwards. A fatal failure here makes googletest skip the test body.
        void SetUp() override
        {
            MainWindowTest::SetUp();
            ASSERT_TRUE(IconDir.isValid());
            SetIconLibPath(IconDir.path());
            ASSERT_TRUE(WriteIconLibrary(
                GetSystemLibIconPath(), QStringLiteral("Basic.vki"),
                {IconLibraryItem(QStringLiteral("Alert.png"), QStringLiteral("提示"), QStringLiteral("警告,提示")),
                 IconLibraryItem(QStringLiteral("Home.png"), QStringLiteral("导航"), QStringLiteral("首页")),
                 IconLibraryItem(QStringLiteral("Star.png"), QStringLiteral("导航"), QStringLiteral("星"))}));
        }
        // The window is torn down while the icon folder is still set. Only then is the path reset,
        // so that the setting does not reach later tests; the folder itself goes with the fixture.
        void TearDown() override
        {
            MainWindowTest::TearDown();
            SetIconLibPath(QString());
        }

        // A page with a button "B" selected, the icons shown.
        TFrm_Main* StartWithButton()
        {
            TFrm_Main* form = Start(MakeProject(QStringLiteral("icons")));
            TVantPageWorker* worker = form->PageWorker();
            worker->RootGroup()->CreateComItemsByXMLStr(
                QStringLiteral(R"(<controls><control controlID="B" controlTypeID="Button" isShow="True" )"
                               R"(caption="OK" x="300" y="200" w="80" h="30" zOrder="0"/></controls>)"),
                nullptr, QPointF(0, 0), zmForceEqual, false);
            // A click on an icon acts on the selected component, so the button has to be selected
            // before the icons are used.
            worker->ActiveGroup()->SelOneItem(worker->RootGroup()->GetComByID(QStringLiteral("B"), false));
            QTest::mouseClick(form->LibButton(LtIcon), Qt::LeftButton);
            EXPECT_EQ(form->CurrentLibType(), LtIcon);
            return form;
        }

        // The centre of the icon's item, in the list's viewport.
        QPoint IconItemCentre(const QString& AID) const
        {
            TUXListBox* list = Form->LibList(LtIcon);
            for (int i = 0; i < list->count(); ++i)
                if (const auto* icon = ListItemData<TVantIconAsset>(list->item(i)); icon && icon->ID == AID)
                    return list->visualItemRect(list->item(i)).center();
            // A missing icon gives a point outside the viewport, so a press there hits no item and
            // the checks that follow fail.
            return QPoint(-1, -1);
        }

        // Looks the button up by its ID on each call and keeps no pointer, so the answer also
        // holds after an undo or redo that rebuilt the component.
        QString ButtonIcon() const
        {
            return Form->PageWorker()
                ->RootGroup()
                ->GetComByID(QStringLiteral("B"), false)
                ->GetComponentPropValue(VantProps::IconAsset)
                .toString();
        }

        // The folder is deleted when the fixture is destroyed, which is after TearDown has run.
        QTemporaryDir IconDir;
    };

    // Narrows the icons by a tag, then tells a drag from a click by how far the mouse moved
    // between press and release. Only the click may change the button, and it must be undoable and
    // redoable.
    TEST_F(MainWindowIconPanelTest, TagsFillTheListAndAClickGivesTheIconInOneUndoStep)
    {
        TFrm_Main* form = StartWithButton();
        TVantIconTagPanel* tags = form->IconTagPanel();
        ASSERT_NE(tags, nullptr);
        ASSERT_EQ(tags->Tags().size(), 4);
        // The first tag is the one checked at the start, and with it the list shows all three
        // icons.
        EXPECT_TRUE(tags->Tags().at(0)->IsChecked());
        TUXListBox* list = form->LibList(LtIcon);
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->data(LrStyleLookup).toString(), ListItemStyles::Icon);
        // The tag "导航": its two icons.
        TVantIconTag* navigation = nullptr;
        // The tag is found by its text, as its position among the four is not what is tested.
        for (TVantIconTag* tag : tags->Tags())
            if (tag->Text() == QStringLiteral("导航"))
                navigation = tag;
        ASSERT_NE(navigation, nullptr);
        QTest::mouseClick(navigation, Qt::LeftButton);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(ListItemData<TVantIconAsset>(list->item(0))->ID, QStringLiteral("Home.png"));

        // A press and a release 5 pixels away: a drag, not a click.
        const QString none = ButtonIcon();
        // Makes sure the button does not already have this icon; otherwise the click below could
        // succeed without doing anything.
        EXPECT_NE(none, QStringLiteral("Home.png"));
        const QPoint home = IconItemCentre(QStringLiteral("Home.png"));
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, home);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, home + QPoint(5, 0));
        EXPECT_EQ(ButtonIcon(), none);
        // Within 4 pixels: the button takes the icon, one undo step gives the old one back.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, home);
        // The limit of 4 holds for each axis by itself. This release is about 5.7 pixels away in a
        // straight line, farther than the 5 refused above, yet it counts as a click.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, home + QPoint(4, -4));
        EXPECT_EQ(ButtonIcon(), QStringLiteral("Home.png"));
        EXPECT_TRUE(form->PageWorker()->CurrentPage()->GetIsModified());
        form->ActionListUpdate();
        form->Action(QStringLiteral("Act_Undo"))->trigger();
        EXPECT_EQ(ButtonIcon(), none);
        form->ActionListUpdate();
        form->Action(QStringLiteral("Act_Redo"))->trigger();
        EXPECT_EQ(ButtonIcon(), QStringLiteral("Home.png"));
    }

    // Sends enter, move and leave to the list's viewport and checks that the preview appears,
    // takes the words of the icon under the mouse, and disappears again.
    TEST_F(MainWindowIconPanelTest, ThePreviewFollowsTheMouseOverTheIcons)
    {
        TFrm_Main* form = StartWithButton();
        TUXListBox* list = form->LibList(LtIcon);
        TIconZoomer* zoomer = form->IconZoomer();
        ASSERT_NE(zoomer, nullptr);
        EXPECT_FALSE(zoomer->isVisible());
        // Entering is simulated with an event built by hand, so the test does not depend on where
        // the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), list->viewport()->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(list->viewport(), &enter);
        ASSERT_TRUE(zoomer->isVisible());
        // The preview stands at the list's top right corner, in the window's coordinates, so it
        // does not cover the icons.
        EXPECT_EQ(zoomer->pos(), list->mapTo(form, QPoint(list->width(), 0)));
        QTest::mouseMove(list->viewport(), IconItemCentre(QStringLiteral("Alert.png")));
        EXPECT_EQ(zoomer->SourceName(), QStringLiteral("警告,提示"));
        EXPECT_EQ(zoomer->size(), QSize(144, 174));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list->viewport(), &leave);
        EXPECT_FALSE(zoomer->isVisible());
    }

    // Runs a search by one of an icon's words and passes the best result to the search box's
    // callback. With two copies asked for, two icon components must appear, and the list must
    // point to the icon found.
    TEST_F(MainWindowIconPanelTest, AnIconFoundBySearchMakesTheCopiesAsked)
    {
        // The number of copies is an application option and is set before the project starts.
        GetAppOption().SetCreateNewComCopies(2);
        TFrm_Main* form = StartWithButton();
        EXPECT_EQ(form->SearchBox()->PromptText(), QStringLiteral("搜索图标"));
        EXPECT_EQ(form->SearchBox()->SearchMode(), smCharacter);
        EXPECT_EQ(form->QuickSearchAdapter()->GetQuickSearchCount(), 3);
        // The words of an icon find it.
        TQuickSearchEngine engine;
        // The engine searches the same adapter the box uses, so the keys passed on below are real
        // results and not made up by the test.
        engine.Search(form->QuickSearchAdapter(), QStringLiteral("警告"), smCharacter);
        ASSERT_FALSE(engine.Results().empty());
        // The result's key is the icon's file name without ".png", while the component's property
        // further down holds the full name.
        EXPECT_EQ(engine.Results().front().Key, QStringLiteral("Alert"));
        const int before = PageComponents().size();
        form->SearchBox()->OnQuickSelected(engine.Results().front().Key, engine.Results().front().Key1);
        const QList<TVantComponent*> all = PageComponents();
        ASSERT_EQ(all.size(), before + 2);
        int icons = 0;
        for (TVantComponent* com : all)
            if (com->TypeID() == QStringLiteral("Icon")) {
                // Counting by type shows that the two new components are icons and that the
                // selected button was not given the icon instead.
                ++icons;
                EXPECT_EQ(com->GetComponentPropValue(VantProps::IconAsset).toString(), QStringLiteral("Alert.png"));
            }
        EXPECT_EQ(icons, 2);
        // The list marks the icon found.
        TUXListBox* list = form->LibList(LtIcon);
        // The item is checked for null first, because the list may have no current item and the
        // next line reads from it.
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(ListItemData<TVantIconAsset>(list->currentItem())->ID, QStringLiteral("Alert.png"));
    }

} // namespace
} // namespace vantplex::test

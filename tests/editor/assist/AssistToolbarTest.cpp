// The assist toolbar on a real page worker: which controls it shows and where, its place
// above or below the component, the actions its buttons run, renaming and recolouring
// the items of stack and content panels as undo steps, and the scroll-view controller
// the worker shows over an edited scroll view.
#include <QApplication>
#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "components/InteractivePanels.h"
#include "components/containers/VantImageSlider.h"
#include "components/containers/VantStackPanel.h"
#include "controls/colors/ComboColorBox.h"
#include "controls/dialogs/Alert.h"
#include "support/ModalDriver.h"
#include "editor/assist/AssistToolbar.h"
#include "editor/assist/CustomEditComboBox.h"
#include "editor/assist/ScrollViewController.h"
#include "editor/containers/ContainersFixture.h"
#include "editor/undo/UndoManager.h"
#include "editor/VantPageWorkerContent.h"
#include "foundation/core/VantClock.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // A component offering play and delete, noting the actions it is asked to run.
    class TAssistPlayDeleteCom : public TVantComponent {
    public:
        // The kinds set here decide which buttons the bar shows for the component.
        TAssistPlayDeleteCom(TVantGroupBase* AParentGroup, const QString& ATypeID, int AZOrder)
            : TVantComponent(AParentGroup, ATypeID, AZOrder)
        {
            SetAssistActionKinds(TVantComAssistActionKinds{asPlay, asDelete});
        }
        // Nothing is really deleted: the call is noted, and the listener, if there is one, hears
        // that the page changed for asDelete but not for asPlay. The component thus survives and
        // its notes can be read after both actions.
        void ExecuteAssistActionKind(TVantComAssistActionKind AKind) override
        {
            Ran << AKind;
            if (OnAfterAssistActionKind) {
                bool changed = AKind == asDelete;
                OnAfterAssistActionKind(changed);
            }
        }
        QList<TVantComAssistActionKind> Ran;
    };

    // A content panel: its children are the items, one of them selected.
    class TAssistContentPanel : public TVantGroup, public IVantContentPanel {
    public:
        TAssistContentPanel(TVantGroupBase* AParentGroup, const QString& ATypeID, int AZOrder)
            : TVantGroup(AParentGroup, ATypeID, AZOrder)
        {
            // These two kinds give the bar its drop-down of items and its colour box, without a
            // single button.
            SetAssistActionKinds(TVantComAssistActionKinds{asList, asColor});
        }
        int SelectedIndex() const override { return Index; }
        // An index outside the children is ignored and the previous selection stays.
        void SetSelectedIndex(int AValue) override
        {
            if (AValue >= 0 && AValue < Items().size())
                Index = AValue;
        }
        // The range is checked here as well, because Index starts at 1 even while the panel has
        // fewer than two children; the result is null then.
        TVantComponent* SelectedItem() const override
        {
            return Index >= 0 && Index < Items().size() ? Items().at(Index) : nullptr;
        }
        // Starting at the second item lets a test tell the selected item from a drop-down that
        // merely shows its first entry.
        int Index = 1;
    };

    class TAssistTestFactory : public TContainersTestFactory {
    protected:
        // The two kinds of these tests are tried first and anything else goes to the base factory.
        // HasOwnKind has to accept the same names, so a new kind needs an entry in both.
        TVantComponent* CreateOwnKind(const QString& ATypeID, TVantGroupBase* AParentGroup, int AZOrder) override
        {
            if (ATypeID == QLatin1String("AssistPlayDelete"))
                return NewComponent<TAssistPlayDeleteCom>(AParentGroup, ATypeID, AZOrder);
            if (ATypeID == QLatin1String("AssistContentPanel"))
                return NewComponent<TAssistContentPanel>(AParentGroup, ATypeID, AZOrder);
            return TContainersTestFactory::CreateOwnKind(ATypeID, AParentGroup, AZOrder);
        }
        bool HasOwnKind(const QString& ATypeID) const override
        {
            return ATypeID == QLatin1String("AssistPlayDelete") || ATypeID == QLatin1String("AssistContentPanel") ||
                TContainersTestFactory::HasOwnKind(ATypeID);
        }
    };

    class AssistToolbarTest : public ContainersTest {
    protected:
        void SetUp() override
        {
            // The base set-up comes first because the lines below rely on the Worker it provides.
            // The factory has to be in place before a test calls Load with the kinds it adds.
            ContainersTest::SetUp();
            SetComFactory(&AssistFactory);
            // Every change counts as one whatever its type, so Changes tells how often the page
            // was marked, not why.
            Worker->OnContentChanged = [this](QObject*, TPageContentChangedType) { ++Changes; };
        }
        TAssistToolbar* Bar() const { return Worker->AssistToolbar(); }
        // Replaces the selection with AComs. UpdateSelection comes last because it makes the bar
        // follow the selection; changing the selected items alone is not enough to rely on.
        void Select(const QList<TVantComponent*>& AComs)
        {
            Root()->SelNone();
            for (TVantComponent* com : AComs)
                Root()->AddComToSelItems(com);
            Root()->SelCurrentItems();
            Worker->UpdateSelection(true);
        }
        // Before the undo manager has a current page there is nothing to count, and the result is
        // 0. Tests compare with an earlier reading rather than with a fixed number, since setting
        // up a page may record steps.
        int Steps() const
        {
            return Worker->UndoManager()->CurrentPage() ? int(Worker->UndoManager()->CurrentPage()->Count()) : 0;
        }
        // The component's rectangle on the page content.
        QRectF OnContent(TVantComponent* ACom) const
        {
            // The bar's proxy is a child of the content, so its position can be compared with a
            // component's only after the scene rectangle is mapped there.
            return Worker->Content()->mapRectFromScene(ACom->GetAbsoluteRect());
        }
        // Sends a full press and release at a point inside the 24 x 18 button. The events go
        // straight to the widget, so this also reaches a button that is hidden.
        static void ReleaseOn(QWidget* AButton, Qt::MouseButton AMouse = Qt::LeftButton)
        {
            const QPointF at(4, 4);
            QMouseEvent press(QEvent::MouseButtonPress, at, AButton->mapToGlobal(at), AMouse, AMouse, Qt::NoModifier);
            QApplication::sendEvent(AButton, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, AButton->mapToGlobal(at), AMouse, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(AButton, &release);
        }
        // Builds the page text of one label, to be nested in a container. The arguments are filled
        // in by number, not by their place in the text: %1 the ID, %2 x, %3 the alias and %4 the
        // z-order, which stands before %3. An empty alias is allowed and makes the drop-down fall
        // back to the ID.
        static QByteArray Item(const char* AID, const char* AAlias, int AX, int AZOrder)
        {
            return QStringLiteral(R"(<control controlID="%1" controlTypeID="Label" isShow="True" caption="%1" )"
                                  R"(x="%2" y="0" w="40" h="40" zOrder="%4"><controlProperties><basic alias="%3"/>)"
                                  R"(</controlProperties></control>)")
                .arg(QLatin1String(AID))
                .arg(AX)
                .arg(QLatin1String(AAlias))
                .arg(AZOrder)
                .toUtf8();
        }

        TAssistTestFactory AssistFactory;
        int Changes = 0;
    };

    TEST_F(AssistToolbarTest, PlayAndDeleteMakeA52WideBarAboveTheComponentOrBelowItAtTheTop)
    {
        Load(ContainerControl("AssistPlayDelete", "P", 100, 100, 80, 30, 0) +
             ContainerControl("AssistPlayDelete", "T", 300, 10, 80, 30, 1) +
             ContainerControl("Button", "B", 500, 200, 80, 30, 2));
        ASSERT_NE(Bar(), nullptr);
        EXPECT_FALSE(Bar()->IsShown());
        TVantComponent* p = Com("P");
        Select({p});
        ASSERT_TRUE(Bar()->IsShown());
        // Two buttons of 24 plus a margin of 2 on either side make 52; the height is 18 plus the
        // same margins. The first button starts at 2 and the second at 2 + 24 = 26.
        EXPECT_EQ(Bar()->size(), QSize(52, 22));
        EXPECT_EQ(Bar()->ItemOf(asPlay)->pos(), QPoint(2, 2));
        EXPECT_EQ(Bar()->ItemOf(asDelete)->pos(), QPoint(26, 2));
        EXPECT_EQ(Bar()->ItemOf(asPlay)->size(), QSize(24, 18));
        EXPECT_FALSE(Bar()->ItemOf(asList)->isVisible());
        EXPECT_FALSE(Bar()->ItemOf(asImg)->isVisible());
        const QRectF r = OnContent(p);
        // The 26 are the bar's height of 22 and a gap of 4. With its top at 100, this component
        // leaves enough room above.
        EXPECT_EQ(Bar()->Proxy()->pos(), QPointF(r.left(), r.top() - 26));
        EXPECT_EQ(Bar()->Proxy()->parentItem(), Worker->Content());

        // A top under 26: the bar goes 4 below.
        TVantComponent* t = Com("T");
        Select({t});
        const QRectF rt = OnContent(t);
        EXPECT_EQ(Bar()->Proxy()->pos(), QPointF(rt.left(), rt.bottom() + 4));

        // Two selected, or one without actions: no bar.
        Select({p, t});
        EXPECT_FALSE(Bar()->IsShown());
        Select({Com("B")});
        EXPECT_FALSE(Bar()->IsShown());
        Select({p});
        EXPECT_TRUE(Bar()->IsShown());
        // Emptying the selection has to take the bar away as well, once the worker has been told.
        Root()->SelNone();
        Worker->UpdateSelection(true);
        EXPECT_FALSE(Bar()->IsShown());
    }

    TEST_F(AssistToolbarTest, AReleasedButtonRunsItsActionOnTheComponentAndTellsTheWorker)
    {
        Load(ContainerControl("AssistPlayDelete", "P", 100, 100, 80, 30, 0));
        auto* p = static_cast<TAssistPlayDeleteCom*>(Com("P"));
        Select({p});
        // Loading and selecting may have marked the page already, so counting starts afresh here.
        Changes = 0;
        QList<TVantComAssistActionKind> told;
        Worker->OnAssistActionExecute = [&told](QObject*, TVantComAssistActionKind AKind) { told << AKind; };
        // Playing leaves the page as it was: the component and the worker's listener both see the
        // action, but no change is counted.
        ReleaseOn(Bar()->ItemOf(asPlay));
        EXPECT_EQ(p->Ran, QList<TVantComAssistActionKind>{asPlay});
        EXPECT_EQ(told, QList<TVantComAssistActionKind>{asPlay});
        EXPECT_EQ(Changes, 0);
        // Any mouse button's release counts; a change marks the page.
        ReleaseOn(Bar()->ItemOf(asDelete), Qt::RightButton);
        EXPECT_EQ(p->Ran, (QList<TVantComAssistActionKind>{asPlay, asDelete}));
        EXPECT_EQ(Changes, 1);
        EXPECT_TRUE(Bar()->IsShown());
        // The component's own listener is back in place.
        EXPECT_FALSE(bool(p->OnAfterAssistActionKind));
    }

    TEST_F(AssistToolbarTest, RenamingAContentPanelsItemIsOneStepFillingAndTheSameColourNone)
    {
        // The third item has no alias, so its ID stands in the drop-down instead.
        Load(ContainerControl("AssistContentPanel", "CP", 100, 100, 200, 60, 0,
                              Item("I0", "first", 0, 0) + Item("I1", "second", 50, 1) + Item("I2", "", 100, 2)));
        auto* panel = static_cast<TAssistContentPanel*>(Com("CP"));
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->Items().size(), 3);
        // Taken before the selection, so that the check below can show that filling the drop-down
        // and the colour box records no step.
        const int before = Steps();
        Select({panel});
        ASSERT_TRUE(Bar()->IsShown());
        EXPECT_EQ(Steps(), before);
        EXPECT_EQ(Bar()->size(), QSize(160 + 18 + 4, 22));
        TCustomEditComboBox* combo = Bar()->ComboBox();
        EXPECT_EQ(combo->Items(), (QStringList{"first", "second", "I2"}));
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(combo->Text(), QStringLiteral("second"));
        EXPECT_EQ(combo->TargetCom(), panel);

        combo->Field()->setText(QStringLiteral("renamed"));
        // The field losing the focus is what ends the edit, and the whole new name becomes a
        // single step.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(combo->Field(), &out);
        EXPECT_EQ(panel->Items().at(1)->Alias(), QStringLiteral("renamed"));
        EXPECT_EQ(Steps(), before + 1);
        Worker->UndoManager()->Undo();
        EXPECT_EQ(panel->Items().at(1)->Alias(), QStringLiteral("second"));
        // The drop-down shows the name the undo gave back, and recorded nothing for it.
        EXPECT_EQ(combo->Text(), QStringLiteral("second"));
        Worker->UndoManager()->Redo();
        EXPECT_EQ(panel->Items().at(1)->Alias(), QStringLiteral("renamed"));
        EXPECT_EQ(combo->Text(), QStringLiteral("renamed"));
        // Undoing and redoing move through the recorded steps without adding any, so the count is
        // still one above the start.
        EXPECT_EQ(Steps(), before + 1);

        // Picking an item selects it in the panel.
        Select({panel});
        combo->OpenList();
        ASSERT_NE(combo->ListPopup(), nullptr);
        // Changing the current row stands for the user's pick from the open list.
        combo->ListPopup()->ListBox()->setCurrentRow(2);
        EXPECT_EQ(panel->Index, 2);

        // The colour already shown: nothing recorded.
        Select({panel});
        const int steps = Steps();
        // The item picked above is the selected one now, so the colour box has to show the third
        // item's colour.
        TVantComponent* shown = panel->SelectedItem();
        EXPECT_EQ(Bar()->ColorBox()->Color(), shown->Color());
        // Setting the colour the box already shows must not leave an empty step for the user to
        // undo.
        Bar()->ColorBox()->SetSolidColor(shown->Color());
        EXPECT_EQ(Steps(), steps);
    }

    TEST_F(AssistToolbarTest, TheColourOfAStackPanelGoesToTheShownItemAndUndoGivesItsOwnBack)
    {
        Load();
        auto* stack = Make<TVantStackPanel>("StackPanel", QPointF(100, 100));
        ASSERT_NE(stack, nullptr);
        // The panel may come with sub-panels of its own, so it is filled up to at least two
        // instead of being given a fixed number.
        while (stack->ItemCount() < 2)
            stack->AppendItem();
        stack->SetItemIndex(1);
        TVantComponent* shown = stack->VisibleItem();
        ASSERT_NE(shown, nullptr);
        // A colour of its own for the sub-panel shows whether the bar reads the visible item or
        // the stack panel around it.
        shown->SetColor(0xFF336699u);
        const TAlphaColor panelColour = stack->Color();
        Select({stack});
        ASSERT_TRUE(Bar()->IsShown());
        // List, add, colour, delete, forward, backward.
        EXPECT_EQ(Bar()->size(), QSize(160 + 24 + 18 + 24 + 24 + 24 + 4, 22));
        EXPECT_EQ(Bar()->ColorBox()->Color(), 0xFF336699u);
        EXPECT_EQ(Bar()->ComboBox()->ItemIndex(), 1);
        const int steps = Steps();
        Bar()->ColorBox()->SetSolidColor(0xFFCC0000u);
        // The pick reaches the sub-panel itself and counts as one step.
        EXPECT_EQ(shown->Color(), 0xFFCC0000u);
        EXPECT_EQ(Steps(), steps + 1);
        Worker->UndoManager()->Undo();
        EXPECT_EQ(shown->Color(), 0xFF336699u);
        // The undo changes the existing sub-panel instead of building another, so the pointer
        // taken earlier is still the visible item.
        EXPECT_EQ(stack->VisibleItem(), shown);
        EXPECT_EQ(Bar()->ColorBox()->Color(), 0xFF336699u);
        Q_UNUSED(panelColour);
    }

    TEST_F(AssistToolbarTest, TheStackPanelsActionsRunFromTheBar)
    {
        Load();
        auto* stack = Make<TVantStackPanel>("StackPanel", QPointF(100, 100));
        ASSERT_NE(stack, nullptr);
        Select({stack});
        ASSERT_TRUE(Bar()->IsShown());
        // The number a new panel starts with is read rather than assumed; the checks below count
        // from it.
        const int count = stack->ItemCount();
        ReleaseOn(Bar()->ItemOf(asAdd));
        EXPECT_EQ(stack->ItemCount(), count + 1);
        EXPECT_GE(Changes, 1);
        // Adding enters the new sub-panel; back on the page the bar lists it.
        EXPECT_NE(Worker->ActiveGroup(), Root());
        // The stack panel sits on the page itself, so the editing of the new sub-panel has to end
        // before the panel is selected again.
        Worker->EndEditAllGroup();
        Select({stack});
        EXPECT_EQ(Bar()->ComboBox()->Items().size(), count + 1);
        EXPECT_EQ(Bar()->ComboBox()->ItemIndex(), stack->ItemIndex());
        ReleaseOn(Bar()->ItemOf(asBack));
        // Wherever the action leaves the visible item, the drop-down has to name the same index.
        EXPECT_EQ(Bar()->ComboBox()->ItemIndex(), stack->ItemIndex());
        {
            // The question before deleting is answered OK.
            TScopedAlertResponder responder([](const TAlertRequest&) {
                TAlertAnswer answer;
                answer.ModalResult = mrOk;
                return answer;
            });
            ReleaseOn(Bar()->ItemOf(asDelete));
        }
        EXPECT_EQ(stack->ItemCount(), count);
        // Picking a sub-panel by name shows it.
        stack->AppendItem();
        Select({stack});
        TCustomEditComboBox* combo = Bar()->ComboBox();
        combo->OpenList();
        ASSERT_NE(combo->ListPopup(), nullptr);
        combo->ListPopup()->ListBox()->setCurrentRow(0);
        EXPECT_EQ(stack->ItemIndex(), 0);
    }

    TEST_F(AssistToolbarTest, PreviewAndDraggingHideTheBar)
    {
        Load(ContainerControl("AssistPlayDelete", "P", 100, 100, 80, 30, 0));
        Select({Com("P")});
        ASSERT_TRUE(Bar()->IsShown());
        Worker->HideSelFrame();
        EXPECT_FALSE(Bar()->IsShown());
        // The component is still selected, so outside a preview the refresh would have a reason to
        // show the bar again.
        Worker->SetIsPreview(true);
        Worker->RefreshAssistToolbar();
        EXPECT_FALSE(Bar()->IsShown());
    }

    TEST_F(AssistToolbarTest, EditingAScrollViewsContentShowsTheControllerWhichGrowsItAndMarksThePage)
    {
        Load();
        auto* view = Make<TVantScrollView>("ScrollView", QPointF(100, 100));
        ASSERT_NE(view, nullptr);
        auto* content = view->ContentPanelOf();
        ASSERT_NE(content, nullptr);
        TScrollViewController* controller = Worker->ScrollViewController();
        ASSERT_NE(controller, nullptr);
        EXPECT_FALSE(controller->Visible());
        Worker->EditGroup(view, false);
        // Editing the view may already lead into its content panel. When it does not, the content
        // is entered in a second step, so both ways end in the same group.
        if (Worker->ActiveGroup() != content)
            Worker->EditGroup(content, false);
        ASSERT_EQ(Worker->ActiveGroup(), content);
        EXPECT_TRUE(controller->Visible());
        // The controller counts 2 more than the content in each direction, while its own box is 2
        // smaller than the view. A content of 300 x 400 would thus be reported as 302 x 402.
        EXPECT_EQ(controller->ContentSize(), QSizeF(content->Width() + 2, content->Height() + 2));
        const QRectF box = controller->BoundRect();
        EXPECT_NEAR(box.width(), view->GetAbsoluteRect().width() - 2, 0.01);
        EXPECT_NEAR(box.height(), view->GetAbsoluteRect().height() - 2, 0.01);
        EXPECT_EQ(controller->InfoText(),
                  QStringLiteral("w : %1  h : %2").arg(int(content->Width()) + 2).arg(int(content->Height()) + 2));

        const float width = content->Width();
        const float height = content->Height();
        Changes = 0;
        // How often a held button repeats depends on the time it is down. The fake clock fixes
        // that time at 10, which makes the number of growth steps predictable.
        TVantClock::UseFakeClock(0);
        controller->ExpandBottomButton()->MouseDown(Qt::LeftButton, TShiftState{ssLeft, ssCtrl}, 2, 2);
        TVantClock::Advance(10);
        controller->ExpandBottomButton()->MouseUp(Qt::LeftButton, TShiftState{}, 2, 2);
        // The clock is shared, so the real one returns before anything else runs.
        TVantClock::UseRealClock();
        EXPECT_EQ(content->Width(), width);
        EXPECT_GE(Changes, 2);
        // Two steps of 10 with Ctrl; the width stays.
        EXPECT_EQ(content->Height(), height + 20);
        // The size shown grows along with the content: 20 from the two steps plus the usual 2.
        EXPECT_EQ(controller->ContentSize(), QSizeF(width + 2, height + 22));

        // Scrolling moves the content inside the view.
        controller->SetVScrollValue(12);
        // Scrolling down by 12 moves the content up by 12, so its position is the negative of the
        // scroll value.
        EXPECT_EQ(content->Y(), -12);
        EXPECT_EQ(content->ScrollPos(), QPointF(0, 12));

        Worker->EndEditAllGroup();
        EXPECT_FALSE(controller->Visible());
    }

    TEST_F(AssistToolbarTest, GalleryEveryControlOfTheBar)
    {
        Load();
        TVantComAssistActionKinds all;
        // The kinds come from the configuration itself, so a kind added there widens the bar and
        // makes the width check below fail until it is adapted.
        for (const TVantComAssistItem& item : TVantComAssistConfig::Instance().AssistConfig())
            all.Include(item.Kind);
        // The kinds are given to the bar directly, since no component on the page offers all of
        // them.
        Bar()->SetActionKinds(all);
        // Combo, colour box and twelve buttons.
        EXPECT_EQ(Bar()->width(), 160 + 18 + 12 * 24 + 4);
        const QImage picture = Bar()->grab().toImage();
        EXPECT_EQ(picture.size(), QSize(Bar()->width(), 22));
        // Every button draws its picture: a dark pixel in each.
        for (QWidget* item : Bar()->ButtonList()) {
            // The drop-down and the colour box carry no icon, so a dark pixel would prove nothing
            // about them.
            if (TAssistToolbar::KindOf(item) == asList || TAssistToolbar::KindOf(item) == asColor)
                continue;
            const QImage face = item->grab().toImage();
            // Lightness runs from 0 to 255. The search stops at the first pixel below 120, and a
            // button whose picture failed to load would show none.
            bool dark = false;
            for (int y = 0; y < face.height() && !dark; ++y)
                for (int x = 0; x < face.width() && !dark; ++x)
                    dark = QColor(face.pixel(x, y)).lightness() < 120;
            EXPECT_TRUE(dark) << int(TAssistToolbar::KindOf(item));
        }
        // The enlargement is for the eye; the checks above ran on the picture at its real size.
        SaveGalleryPicture(picture.scaled(picture.size() * 3), QStringLiteral("assist_toolbar"));
    }

    TEST_F(AssistToolbarTest, TheWorkerTellsOfAnActionOnceThePageIsMarked)
    {
        Load(ContainerControl("AssistPlayDelete", "P", 100, 100, 80, 30, 0));
        Select({Com("P")});
        Changes = 0;
        // Starting at -1 separates a listener that was not called from one called before the page
        // was marked, which would leave 0. The expected 1 means that the change came first.
        int changesWhenTold = -1;
        Worker->OnAssistActionExecute = [this, &changesWhenTold](QObject*, TVantComAssistActionKind) {
            changesWhenTold = Changes;
        };
        ReleaseOn(Bar()->ItemOf(asDelete));
        EXPECT_EQ(changesWhenTold, 1);
    }

    TEST_F(AssistToolbarTest, ClearingThePageTakesTheBarAndItsListAway)
    {
        Load(ContainerControl("AssistContentPanel", "CP", 100, 100, 200, 60, 0,
                              Item("I0", "first", 0, 0) + Item("I1", "second", 50, 1)));
        Select({Com("CP")});
        ASSERT_TRUE(Bar()->IsShown());
        TCustomEditComboBox* combo = Bar()->ComboBox();
        // The list is a popup of its own, so it is opened here to show that clearing the page
        // closes it along with the bar.
        combo->OpenList();
        ASSERT_TRUE(combo->IsListOpen());
        Worker->Clear(false, false);
        EXPECT_FALSE(Bar()->IsShown());
        EXPECT_FALSE(combo->IsListOpen());
        // The next page starts without a bar over a component it does not have.
        Load(ContainerControl("AssistPlayDelete", "P", 100, 100, 80, 30, 0));
        EXPECT_FALSE(Bar()->IsShown());
        // The hidden button still receives the events. Nothing may run, because the new component
        // has not been selected and the old one is gone.
        ReleaseOn(Bar()->ItemOf(asDelete));
        EXPECT_EQ(static_cast<TAssistPlayDeleteCom*>(Com("P"))->Ran, QList<TVantComAssistActionKind>{});
    }

    TEST_F(AssistToolbarTest, TheSlidersPicturesComeThroughTheBarAsOneStep)
    {
        Load();
        auto* slider = Make<TVantImageSlider>("ImageSlider", QPointF(100, 100));
        ASSERT_NE(slider, nullptr);
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            QImage image(30, 20, QImage::Format_ARGB32);
            image.fill(qRgb(60 * i, 90, 200));
            files << dir.filePath(QStringLiteral("p%1.png").arg(i));
            ASSERT_TRUE(image.save(files.last()));
        }
        // The chooser stands in for the dialog and returns the three files. It is set for the
        // class, not for this slider, so it is reset right after the click to keep it out of other
        // tests.
        TVantImageSlider::SetPictureChooser([files](TVantImageSlider*, int) { return files; });
        Select({slider});
        ASSERT_TRUE(Bar()->IsShown());
        for (TVantComAssistActionKind kind : {asList, asMultiImage, asDelete})
            EXPECT_TRUE(Bar()->ItemOf(kind)->isVisible()) << int(kind);
        EXPECT_EQ(Bar()->ItemOf(asMultiImage)->property("Hint").toString(), QStringLiteral("插入图片"));
        const int steps = Steps();
        Changes = 0;
        ReleaseOn(Bar()->ItemOf(asMultiImage));
        TVantImageSlider::SetPictureChooser({});
        // The slider ends with three items, not four: the single one it starts with does not stay
        // beside the pictures.
        EXPECT_EQ(slider->Items().size(), 3);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_GE(Changes, 1);
        ASSERT_TRUE(Bar()->IsShown());
        EXPECT_EQ(Bar()->ComboBox()->Items().size(), 3);
        Worker->UndoManager()->Undo();
        // One undo takes back all three pictures and restores the single item from before.
        EXPECT_EQ(slider->Items().size(), 1);
    }

} // namespace
} // namespace vantplex::test

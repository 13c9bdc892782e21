// The content panel on a real page worker: its scroll-area items added and deleted with
// undo, the page prompt that follows the linked page, the switch it builds in preview,
// and its element.
#include "components/containers/VantContentPanel.h"
#include "components/containers/VantScrollArea.h"
#include "editor/containers/ContainersFixture.h"
#include "interactions/InteractiveEntries.h"
#include "interactions/VantLinksData.h"

namespace vantplex::test {
namespace {

    class ContentPanelTest : public ContainersTest {
    protected:
        // Returns null when the panel could not be made, so each test has to check the result.
        // Items are added through the panel's own add action until there are ACount of them. The
        // width of 200 is the distance the animation tests expect.
        TVantContentPanel* NewPanel(int ACount = 1)
        {
            auto* panel = Make<TVantContentPanel>("ContentPanel");
            if (!panel)
                return nullptr;
            panel->SetSize(QSizeF(200, 100));
            while (panel->Items().size() < ACount)
                panel->ExecuteAssistActionKind(asAdd);
            return panel;
        }
        int Steps() const { return Worker->UndoManager()->CurrentPage()->Count(); }
    };

    // Per command of the panel's first entry: the target item's alias, the command and the
    // parameters asked for.
    QStringList PanelSwitch(TVantGroup* APanel, const QStringList& AParams)
    {
        // The list stays empty when the panel has no entry or no switch has been built, which is
        // how a test sees that a switch was dropped.
        QStringList out;
        TInteractiveEntry* entry = APanel->InteractiveEntries().Items.First();
        TInteractiveEvent* event = entry ? entry->Data.GetEvent(EventFire) : nullptr;
        if (!event)
            return out;
        for (TInteractiveBehaviour* behaviour : event->BehaviourItems)
            for (TInteractiveTarget* target : behaviour->TargetItems) {
                // The alias stays empty if the target is not one of the panel's items, so a wrong
                // target shows up in the comparison as a line starting with a colon.
                QString alias;
                for (TVantComponent* item : APanel->Items())
                    if (item->ID() == target->TargetID)
                        alias = item->Alias();
                for (TInteractiveCommand* cmd : target->CommandItems) {
                    QString line = alias + QLatin1Char(':') + cmd->CmdName;
                    for (const QString& param : AParams) {
                        const QVariant value = cmd->GetValue(param);
                        if (value.isValid())
                            line += QLatin1Char(' ') + param + QLatin1Char('=') + value.toString();
                    }
                    // A switch needs its commands checked and its targets run in sequence.
                    // Anything else is marked in the line, so it differs from the expected text
                    // without a check in each test.
                    if (!cmd->IsChecked || target->ExecMode != emSequence)
                        line += QStringLiteral(" (unchecked or parallel)");
                    out << line;
                }
            }
        return out;
    }

    TEST_F(ContentPanelTest, ANewContentPanelHoldsOneScrollAreaAndOffersOnlyTheSwitch)
    {
        Load();
        TVantContentPanel* panel = NewPanel();
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->Items().size(), 1);
        auto* area = qobject_cast<TVantScrollArea*>(panel->Items().first());
        ASSERT_TRUE(area);
        EXPECT_EQ(panel->SelectedIndex(), 0);
        EXPECT_EQ(panel->SelectedItem(), area);
        EXPECT_EQ(area->Alias(), QStringLiteral("Panel 1"));
        EXPECT_EQ(area->Caption(), QStringLiteral("Panel 1"));
        // The item can neither be edited in place nor moved nor chosen as a target; selecting and
        // switching go through the panel.
        EXPECT_EQ(area->EditMode(), emReadonly);
        EXPECT_FALSE(area->IsSupportSetAsTarget());
        EXPECT_FALSE(area->CanMove());
        EXPECT_EQ(panel->Color(), 0xFFFFFFFFu);
        EXPECT_EQ(panel->EditMode(), emReadonly);
        EXPECT_TRUE(panel->IsSupportSetAsTarget());
        EXPECT_EQ(panel->AssistActionKinds(),
                  (TVantComAssistActionKinds{asList, asAdd, asColor, asDelete, asFront, asBack}));
        ASSERT_EQ(panel->InteractiveCmdsSupported().Count(), 1);
        EXPECT_EQ(panel->InteractiveCmdsSupported().First()->CmdName, QStringLiteral("Switch Stack Panel"));
        TEventRecoList events;
        panel->GetInteractiveEventsSupported(events);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.first().EventType, QStringLiteral("atClick"));
        EXPECT_EQ(events.first().EventCaption, QStringLiteral("点击时"));
        // The colour goes to the shown item; the panel keeps its own.
        panel->SetColor(0xFF112233);
        EXPECT_EQ(panel->Color(), 0xFFFFFFFFu);
        EXPECT_EQ(area->Color(), 0xFF112233u);
        // Its link is an include not yet applied.
        TVantLink* link = panel->____AddLink(QString());
        EXPECT_EQ(link->LinkType, ltIncludePage);
        EXPECT_FALSE(link->IsApplyIncludePage);
    }

    TEST_F(ContentPanelTest, ThePromptAndAliasShowTheLinkedPagesTitleAndTheDefaultOnceItIsGone)
    {
        TVantPage* home = AddPage(ContainersPage(QByteArray()), QStringLiteral("Home"));
        Load();
        TVantContentPanel* panel = NewPanel();
        ASSERT_TRUE(panel);
        auto* area = qobject_cast<TVantScrollArea*>(panel->SelectedItem());
        ASSERT_TRUE(area);
        TVantLink link;
        link.SetTargetPageID(home->GetID());
        // The link given to the panel is handed down to the view port of the selected item, where
        // it counts as applied. The panel stays the selection, not the item that was changed.
        panel->SetLinktoChildren(&link);
        EXPECT_EQ(area->LinkedPageID(), home->GetID());
        EXPECT_TRUE(area->ViewPort()->Links().Items().First()->IsApplyIncludePage);
        EXPECT_EQ(area->PromptTextWhenEmpty(), QStringLiteral("Home"));
        EXPECT_EQ(area->Alias(), QStringLiteral("Home"));
        EXPECT_EQ(Root()->SelItems(), QList<TVantComponent*>{panel});

        // Selecting the item again in the editor takes its page for the panel's own link.
        panel->SetSelectedIndex(0);
        ASSERT_TRUE(panel->Links().Items().First());
        EXPECT_EQ(panel->Links().Items().First()->TargetPageID(), home->GetID());

        // A page no longer in the project.
        TVantLink gone;
        gone.SetTargetPageID(QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
        panel->SetLinktoChildren(&gone);
        EXPECT_EQ(area->PromptTextWhenEmpty(), TVantScrollArea::DefaultPromptText());
        // The alias falls back to the numbered name as well. Keeping "Home" would name a page the
        // item no longer links to.
        EXPECT_EQ(area->Alias(), QStringLiteral("Panel 1"));
    }

    TEST_F(ContentPanelTest, DeletingItsOnlyItemDeletesThePanelAndOneUndoBringsItBack)
    {
        Load();
        TVantContentPanel* panel = NewPanel();
        ASSERT_TRUE(panel);
        // The ID is copied first because the panel is gone after the delete. Undo is checked by
        // looking the ID up again, not through the old pointer.
        const QString id = panel->ID();
        const int steps = Steps();
        panel->ExecuteAssistActionKind(asDelete);
        EXPECT_FALSE(Com(id));
        EXPECT_EQ(Steps(), steps + 1);
        Worker->UndoManager()->Undo();
        auto* back = qobject_cast<TVantContentPanel*>(Com(id));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Items().size(), 1);
    }

    TEST_F(ContentPanelTest, WithSeveralItemsOnlyTheSelectedOneGoesAndUndoRestoresIt)
    {
        Load();
        TVantContentPanel* panel = NewPanel(3);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->ItemAliases(),
                  (QStringList{QStringLiteral("Panel 1"), QStringLiteral("Panel 2"), QStringLiteral("Panel 3")}));
        // An added item becomes the selected one, so after three the index is 2.
        EXPECT_EQ(panel->SelectedIndex(), 2);
        panel->SetSelectedIndex(1);
        const int steps = Steps();
        bool changed = false;
        panel->OnAfterAssistActionKind = [&changed](bool& AChanged) { changed = AChanged; };
        panel->ExecuteAssistActionKind(asDelete);
        // The callback refers to a local variable and is taken off once the action it watches has
        // run.
        panel->OnAfterAssistActionKind = nullptr;
        EXPECT_TRUE(changed);
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(panel->ItemAliases(), (QStringList{QStringLiteral("Panel 1"), QStringLiteral("Panel 3")}));
        // The index stays 1 and now means "Panel 3", which moved up into the gap. The remaining
        // items keep their names and are not numbered anew.
        EXPECT_EQ(panel->SelectedIndex(), 1);
        EXPECT_EQ(panel->SelectedItem(), panel->Items().at(1));
        // The last one deleted: the selection moves to the new last.
        panel->ExecuteAssistActionKind(asDelete);
        EXPECT_EQ(panel->SelectedIndex(), 0);
        EXPECT_EQ(panel->ItemAliases(), QStringList{QStringLiteral("Panel 1")});
        Worker->UndoManager()->Undo();
        Worker->UndoManager()->Undo();
        EXPECT_EQ(panel->Items().size(), 3);
        // Whatever index the two undos restore, it and the selected item have to agree, or the
        // panel would show one item and act on another.
        EXPECT_EQ(panel->SelectedItem(), panel->Items().at(panel->SelectedIndex()));
    }

    TEST_F(ContentPanelTest, SelectingItemThreeOfFiveInPreviewAnimatesItemTwoOutAndThreeIn)
    {
        Load();
        TVantContentPanel* panel = NewPanel(5);
        ASSERT_TRUE(panel);
        panel->SetAniType(spaPush);
        Worker->SetIsPreview(true);
        const QStringList params{QStringLiteral("FromX"), QStringLiteral("ToX")};
        // The panel is 200 wide: index 3, "Panel 4", comes in from x = 200 to 0 while index 2,
        // "Panel 3", goes out from 0 to -200. The item going out is the one before the new index,
        // although index 4 was selected until now.
        const QStringList expected{QStringLiteral("Panel 4:Move FromX=200 ToX=0"),
                                   QStringLiteral("Panel 3:Move FromX=0 ToX=-200")};
        panel->SetSelectedIndex(3);
        EXPECT_EQ(PanelSwitch(panel, params), expected);
        EXPECT_FALSE(panel->IsSwitchAllowed());
        // Until the switch has finished, another selection builds nothing new.
        panel->SetSelectedIndex(4);
        EXPECT_EQ(PanelSwitch(panel, params), expected);
        // Called by hand in place of the end of the animation. It allows switching again and sets
        // what is shown by the latest selection, so the one made during the switch was kept even
        // though it built nothing.
        panel->doAfterInteractionFinish(false);
        EXPECT_TRUE(panel->IsSwitchAllowed());
        EXPECT_TRUE(panel->SelectedItem()->IsShow());
        EXPECT_FALSE(panel->Items().at(3)->IsShow());
        // Item 0 comes in after the last one; item 3 after item 2, whatever was shown.
        panel->SetSelectedIndex(0);
        EXPECT_EQ(PanelSwitch(panel, params),
                  (QStringList{QStringLiteral("Panel 1:Move FromX=200 ToX=0"),
                               QStringLiteral("Panel 5:Move FromX=0 ToX=-200")}));
        panel->doAfterInteractionFinish(false);
        panel->SetSelectedIndex(3);
        EXPECT_EQ(PanelSwitch(panel, params), expected);

        panel->doAfterInteractionFinish(false);
        panel->SetAniType(spaNone);
        panel->SetSelectedIndex(1);
        // Without animation the switch only changes visibility, at once. The value 0 goes to the
        // item coming in, "Panel 2", and 1 to the one before it, "Panel 1".
        EXPECT_EQ(PanelSwitch(panel, {QStringLiteral("Value"), QStringLiteral("AniInterpolation")}),
                  (QStringList{QStringLiteral("Panel 2:Change Visibility Value=0 AniInterpolation=0"),
                               QStringLiteral("Panel 1:Change Visibility Value=1 AniInterpolation=0")}));
        // Leaving preview drops the switch.
        Worker->SetIsPreview(false);
        EXPECT_TRUE(PanelSwitch(panel, {}).isEmpty());
    }

    TEST_F(ContentPanelTest, TheElementStoresTheSelectionAndAnimationAndReadsAnUnknownAnimationAsNone)
    {
        // The panel is given one complete scroll area with its view port, so the selected index 0
        // refers to a real item in each case.
        const QByteArray item = ContainerControl(
            "ScrollArea", "A1", 0, 0, 200, 100, 0,
            ContainerControl("ScrollViewPort", "V1", 0, 0, 200, 100, 0, QByteArray(), R"(alias="viewPort")"));
        // The cases are nothing stored, all three settings stored, and an animation name the panel
        // does not know. A missing or unknown animation must read as none.
        const struct {
            const char* Children;
            int Index;
            TStackPanelAniType Ani;
        } cases[] = {
            {"", 0, spaNone},
            {"<selectedIndex>0</selectedIndex><aniType>spaFade</aniType><playInterval>1500</playInterval>", 0, spaFade},
            {"<aniType>spaZoom</aniType>", 0, spaNone},
        };
        for (const auto& c : cases) {
            QByteArray panel = ContainerControl("ContentPanel", "CP", 10, 10, 200, 100, 0, item);
            panel.replace("<controlProperties>", QByteArray("<controlProperties>") + c.Children);
            Load(panel);
            auto* read = qobject_cast<TVantContentPanel*>(Com(QStringLiteral("CP")));
            ASSERT_TRUE(read) << c.Children;
            EXPECT_EQ(read->SelectedIndex(), c.Index) << c.Children;
            EXPECT_EQ(read->AniType(), c.Ani) << c.Children;
            EXPECT_TRUE(read->SelectedItem()) << c.Children;
            const pugi::xml_node props = read->GetXmlNode().child("controlProperties");
            // The name written is that of the value held after reading, so the unknown "spaZoom"
            // goes back as none and is not kept. The selected index is written even when the
            // element had none.
            EXPECT_STREQ(props.child("aniType").text().get(), EnumValueName(c.Ani).toUtf8().constData());
            EXPECT_STREQ(props.child("selectedIndex").text().get(), "0");
        }
    }

} // namespace
} // namespace vantplex::test

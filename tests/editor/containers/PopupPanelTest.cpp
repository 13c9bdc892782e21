// The popup panels on a real page worker: the parts a new panel makes, the effects it
// builds as commands and what running them does on the fake clock, closing by click,
// the stored attributes, the drawer's refusal off phone and pad, and moving components
// into a new panel with one undo step.
#include "editor/containers/PopupFixture.h"
#include "editor/undo/UndoManager.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"

namespace vantplex::test {
namespace {

    // Checks the popup panels in two ways, on a page the fixture loads empty. Setting the command
    // value makes a panel build its interaction, and the tests read that back through Commands or
    // CommandsOf without playing it. Other tests switch the worker to preview, start the
    // interaction with Fire and step the fake clock with Run, then look at position, visibility
    // and hook. The value drives both ways: 0 shows, 1 hides and 2 toggles. A command list is only
    // good until the next value is set, so each test reads it again after a change.
    class PopupPanelTest : public PopupTestBase {};

    // The content is 200 x 300 and centred on the page, not on the point the panel was made at:
    // (320 - 200) / 2 = 60 and (568 - 300) / 2 = 134. Make passes (40, 40), which must not shift
    // it.
    TEST_F(PopupPanelTest, ANewPanelOnAPhonePageCoversThePageAndCentresItsContent)
    {
        Load();
        auto* panel = Make<TVantPopupPanel>("PopupPanel");
        ASSERT_TRUE(panel);
        // The parts are asserted before use, because the checks below go straight through both
        // pointers.
        ASSERT_TRUE(panel->Background());
        ASSERT_TRUE(panel->Content());
        EXPECT_EQ(panel->Background()->Size(), QSizeF(320, 568));
        EXPECT_EQ(panel->Content()->TypeID(), QStringLiteral("PopupPanelContent"));
        EXPECT_EQ(panel->Content()->BoundsRect(), QRectF(60, 134, 200, 300));
        EXPECT_EQ(panel->GetContentPanel(), panel->Content());
        EXPECT_EQ(panel->Color(), 0x70000000u);
        EXPECT_EQ(panel->AniType_Mobile(), aniFade);
        EXPECT_EQ(panel->CloseByClickMode(), cmClickOutSizeArea);
        // The modes are compared as a set, so both keys must be there and no other.
        EXPECT_EQ(panel->CloseByKeyModes(), (TPopupPanelCloseByKeyModes{kmEsc, kmEnter}));
        EXPECT_EQ(panel->AniDuration()->FValue, 200);
        EXPECT_EQ(panel->DelayBeforePopup()->FValue, 0);
        EXPECT_FALSE(panel->IsShowBackground());
        // The panel offers only its own command.
        ASSERT_EQ(panel->InteractiveCmdsSupported().Count(), 1);
        // The value 2 is the toggle, so a command added with its defaults shows a closed panel and
        // hides an open one.
        EXPECT_EQ(panel->InteractiveCmdsSupported().First()->CmdName, QStringLiteral("Popup State Change"));
        EXPECT_EQ(panel->InteractiveCmdsSupported().First()->GetValue(QStringLiteral("Value")).toInt(), 2);
    }

    // The alert's bounds follow from rounding: 320 * 2 / 3 gives 213 wide, 213 * 0.65 gives 138
    // high, and centring gives x = 53.5, rounded to 54, and y = 215. The drawer is 320 * 4 / 5 =
    // 256 wide.
    TEST_F(PopupPanelTest, EachKindMakesItsContentWithItsDefaults)
    {
        Load();
        // One row per kind: the type of the content it makes, where that lies, whether the
        // background is shown and how a click closes it.
        struct TCase {
            const char* Kind;
            const char* Content;
            QRectF Bounds;
            bool Background;
            TPopupPanelCloseByClickMode Close;
        };
        // The alert is 2/3 of the page width and 0.65 of that high; the menu's list at the
        // right edge; the drawer 4/5 of the page wide and the page high.
        const QList<TCase> cases = {
            {"HoverPanel", "PopupPanelContent", QRectF(60, 134, 200, 300), false, cmClickOutSizeArea},
            {"AlertWindow", "Alert", QRectF(54, 215, 213, 138), true, cmClickOutSizeArea},
            {"SlidingDrawer", "Panel", QRectF(0, 0, 256, 568), true, cmClickOutSizeArea},
        };
        // The panels pile up on one page, so the checks also hold with other panels already there.
        // The kind is printed with each failure because the lines are shared.
        for (const TCase& c : cases) {
            auto* panel = Make<TVantPopupPanelBase>(c.Kind);
            ASSERT_TRUE(panel) << c.Kind;
            ASSERT_TRUE(panel->Content()) << c.Kind;
            EXPECT_EQ(panel->Content()->TypeID(), QLatin1String(c.Content)) << c.Kind;
            EXPECT_EQ(panel->Content()->BoundsRect(), c.Bounds) << c.Kind;
            EXPECT_EQ(panel->IsShowBackground(), c.Background) << c.Kind;
            EXPECT_EQ(panel->CloseByClickMode(), c.Close) << c.Kind;
        }
        // The menu stands outside the table because only its right edge is fixed here: x plus
        // width must reach the page width of 320, whatever width the list takes.
        auto* menu = Make<TVantPopupPanelBase>("PopupMenu");
        ASSERT_TRUE(menu && menu->Content());
        EXPECT_EQ(menu->Content()->TypeID(), QStringLiteral("List"));
        EXPECT_EQ(menu->Content()->X() + menu->Content()->Width(), 320);
        EXPECT_EQ(menu->Content()->Y(), 0);
        EXPECT_EQ(menu->AniType_Mobile(), aniNone);
        EXPECT_EQ(menu->CloseByClickMode(), cmClickAllArea);
        EXPECT_FALSE(menu->IsShowBackground());
        // The hover panel is fired by "Hover".
        auto* hover = Make<TVantPopupPanelBase>("HoverPanel");
        // The hover panel is recognised by an interface beside its panel class, so the test casts
        // across to it with dynamic_cast.
        ASSERT_TRUE(dynamic_cast<IVantHoverPanel*>(hover));
        EXPECT_EQ(hover->InteractiveCmdsSupported().First()->CmdName, QStringLiteral("Hover"));
    }

    // The refusal comes as an exception in the middle of creating the component, so the test also
    // checks that the root group holds as many items as before.
    TEST_F(PopupPanelTest, ADrawerOnADesktopPageIsRefusedAndLeavesNothing)
    {
        Load(QByteArray(), false);
        const int before = Root()->Items().size();
        try {
            Root()->CreateNewCom(QStringLiteral("SlidingDrawer"), QPointF(40, 40), false);
            // Reached only if nothing was thrown. FAIL leaves the test at once, so the checks
            // below run only after the expected error.
            FAIL() << "no error";
        } catch (const TVantException& AError) {
            EXPECT_EQ(AError.Message(), QStringLiteral("Can not a create slidingDrawer in this platform."));
        }
        // A drawer added to the group before the refusal and left there would make this count one
        // too high.
        EXPECT_EQ(Root()->Items().size(), before);
        // Off phone and pad the menu is a "Menu".
        auto* menu = Make<TVantPopupPanelBase>("PopupMenu");
        ASSERT_TRUE(menu && menu->Content());
        EXPECT_EQ(menu->Content()->TypeID(), QStringLiteral("Menu"));
    }

    // Setting the value is enough to build the commands and to turn the toggle state over. Nothing
    // is played here, so the sequence depends only on the values set before.
    TEST_F(PopupPanelTest, ToggleShowsHidesAndShowsWithTheBackgroundInParallel)
    {
        Load();
        auto* panel = Make<TVantPopupPanel>("PopupPanel");
        ASSERT_TRUE(panel);
        // Value 2 three times: show, hide, show. Values 0 and 1 always show and hide.
        const QList<std::pair<int, int>> steps = {{2, 0}, {2, 1}, {2, 0}, {1, 1}, {1, 1}, {0, 0}, {0, 0}};
        // The second number is the value expected in the visibility command, where 0 means visible
        // and 1 hidden. For example the second step sets 2 while the panel counts as shown, so
        // both parts must get 1.
        for (const auto& [value, shown] : steps) {
            // Each call replaces the commands, so the pointers below are fetched anew in every
            // round.
            panel->SetCurrentCmdParamValue(value);
            const QList<TInteractiveCommand*> background = CommandsOf(panel, QStringLiteral("background"));
            ASSERT_EQ(background.size(), 1);
            EXPECT_EQ(background[0]->CmdName, QStringLiteral("Change Visibility"));
            EXPECT_EQ(background[0]->GetValue(QStringLiteral("Value")).toInt(), shown);
            EXPECT_TRUE(background[0]->GetValue(QStringLiteral("ForceFromInitValue")).toBool());
            const QList<TInteractiveCommand*> content = CommandsOf(panel, QStringLiteral("content"));
            // With the default fade the content has a single command. The fade is carried by the
            // visibility change itself and needs no separate step to prepare it.
            ASSERT_EQ(content.size(), 1);
            EXPECT_EQ(content[0]->GetValue(QStringLiteral("Value")).toInt(), shown);
            // The fade is animated when showing, the hide is immediate.
            EXPECT_EQ(content[0]->GetValue(QStringLiteral("AniInterpolation")).toInt(), shown == 0 ? aiLinear : aiNone);
        }
        TInteractiveEntry* entry = panel->InteractiveEntries().Items.First();
        TInteractiveEvent* event = entry->Data.GetEvent(EventFire);
        ASSERT_TRUE(event);
        // The background is the first target. Running it in parallel lets the content start
        // without waiting for the background's own fade to end.
        EXPECT_EQ(event->FirstBehaviour()->TargetItems[0]->ExecMode, emParallel);
    }

    // The effects that change place or size take three steps on the content: put it in its
    // starting state, make it visible, then animate it. The order matters, since content made
    // visible first would be seen at its final place before the effect begins.
    TEST_F(PopupPanelTest, EffectsBuildTheirCommandsOnTheContent)
    {
        Load();
        auto* panel = Make<TVantPopupPanel>("PopupPanel");
        ASSERT_TRUE(panel);
        // A height of 200 with y = 184 keeps the content centred, as (568 - 200) / 2 = 184.
        panel->Content()->SetHeight(200);
        panel->Content()->SetY(184);
        // An effect and the whole command list it must give when showing, with the background's
        // command first.
        struct TCase {
            TPopupPanelAniType_Mobile Ani;
            QStringList Commands;
        };
        const QString vis = QStringLiteral("content:Change Visibility");
        const QString move = QStringLiteral("content:Move");
        const QString scale = QStringLiteral("content:Scale");
        const QString resize = QStringLiteral("content:Resize");
        const QString back = QStringLiteral("background:Change Visibility");
        const QList<TCase> cases = {
            {aniNone, {back, vis}},
            {aniFade, {back, vis}},
            {aniZoomIn, {back, scale, vis, scale}},
            {aniMoveUp, {back, move, vis, move}},
            {aniMoveLeft, {back, move, vis, move}},
            {aniExpandDown, {back, resize, vis, resize}},
        };
        // The value 0 is set again after each change of effect, so every row is read as a show and
        // does not depend on the toggle state the row before left.
        for (const TCase& c : cases) {
            panel->SetAniType_Mobile(c.Ani);
            panel->SetCurrentCmdParamValue(0);
            EXPECT_EQ(Commands(panel), c.Commands) << int(c.Ani);
        }
        // Moving up: first to the page's bottom, then by minus the content's height.
        panel->SetAniType_Mobile(aniMoveUp);
        panel->SetCurrentCmdParamValue(0);
        // Only the content's commands are taken, so index 0 is the step to the start, 1 the
        // visibility and 2 the animated move.
        const QList<TInteractiveCommand*> cmds = CommandsOf(panel, QStringLiteral("content"));
        ASSERT_EQ(cmds.size(), 3);
        // The first move is absolute and uses ToX and ToY, the last is relative and uses ByX and
        // ByY. Together they end at 568 - 200 = 368, with the content resting on the page's bottom
        // edge and not at the 184 set above.
        EXPECT_EQ(cmds[0]->GetValue(QStringLiteral("MoveMode")).toInt(), 1);
        EXPECT_EQ(cmds[0]->GetValue(QStringLiteral("ToX")).toDouble(), 60);
        EXPECT_EQ(cmds[0]->GetValue(QStringLiteral("ToY")).toDouble(), 568);
        EXPECT_EQ(cmds[2]->GetValue(QStringLiteral("MoveMode")).toInt(), 0);
        EXPECT_EQ(cmds[2]->GetValue(QStringLiteral("ByX")).toDouble(), 0);
        EXPECT_EQ(cmds[2]->GetValue(QStringLiteral("ByY")).toDouble(), -200);
        EXPECT_EQ(cmds[2]->GetValue(QStringLiteral("AniDuration")).toInt(), 200);
        // Hiding is one immediate step whatever the effect.
        panel->SetCurrentCmdParamValue(1);
        // The effect is still aniMoveUp, yet hiding gives just the two visibility commands, with
        // no move back.
        EXPECT_EQ(Commands(panel), QStringList({back, vis}));
    }

    // The content is 200 high and the effect lasts 200 ms, so at an even pace it rises about one
    // pixel per millisecond from y = 568.
    TEST_F(PopupPanelTest, MovingUpRunsFromThePageBottomToItsPlace)
    {
        Load();
        auto* panel = Make<TVantPopupPanel>("PopupPanel");
        ASSERT_TRUE(panel);
        panel->Content()->SetHeight(200);
        panel->SetAniType_Mobile(aniMoveUp);
        Worker->SetIsPreview(true);
        TVantComponent* content = panel->Content();
        Fire(panel, 0);
        // A few milliseconds are enough to get past the step to the start and the visibility
        // change, while the move has hardly begun.
        Run(12);
        EXPECT_TRUE(Shown(content));
        // The range of 546 to 570 leaves room for the first animation steps, but excludes both the
        // resting place of 368 and the content's original place.
        EXPECT_NEAR(content->Y(), 568 - 10, 12);
        // 12 + 250 = 262 ms is past the 200 ms of the move, so the exact end position can be
        // compared.
        Run(250);
        EXPECT_EQ(content->Y(), 368);
        // An open panel stays hooked so that it can see the clicks that may close it.
        EXPECT_TRUE(panel->IsHooked());
    }

    // The content is 256 wide on a page of 320. It starts with its left edge at 320, just off the
    // page, and ends at 320 - 256 = 64, with its right edge on the page's.
    TEST_F(PopupPanelTest, TheDrawerSlidesInFromTheRightAfterItsDelayWhileTheBackgroundShowsAtOnce)
    {
        Load();
        auto* drawer = Make<TVantSlidingDrawer>("SlidingDrawer");
        ASSERT_TRUE(drawer);
        drawer->SetDrawerSlideDirection(sdRight);
        drawer->DelayBeforePopup()->FValue = 500;
        // The direction and the delay are set before the value, since the commands built here have
        // to carry both.
        drawer->SetCurrentCmdParamValue(0);
        const QList<TInteractiveCommand*> cmds = CommandsOf(drawer, QStringLiteral("content"));
        ASSERT_EQ(cmds.size(), 3);
        EXPECT_EQ(cmds[0]->GetValue(QStringLiteral("ToX")).toDouble(), 320);
        // The animated move names its starting x itself, the same 320 that the first command moves
        // to.
        EXPECT_EQ(cmds[2]->GetValue(QStringLiteral("FromX")).toDouble(), 320);
        EXPECT_EQ(cmds[2]->GetValue(QStringLiteral("ByX")).toDouble(), -256);
        EXPECT_EQ(cmds[2]->GetValue(QStringLiteral("AniDuration")).toInt(), 200);
        // The delay sits on the animated move, so the content is already off the page and visible
        // while it waits.
        EXPECT_EQ(cmds[2]->GetValue(QStringLiteral("Delay")).toInt(), 500);

        Worker->SetIsPreview(true);
        TVantComponent* content = drawer->Content();
        TVantComponent* background = drawer->Background();
        // From here the clock reads 60, 560 and 760 ms at the three checks. The slide runs from
        // 500 to 700 ms, so they fall in the wait, within the slide and after its end.
        Fire(drawer, 0);
        // The background fades in from the start; the content waits off the page.
        Run(60);
        EXPECT_TRUE(background->Visible());
        // Only some opacity is asked for, because the fade is still on its way at 60 ms.
        EXPECT_GT(background->Opacity(), 0);
        EXPECT_EQ(content->X(), 320);
        Run(500);
        EXPECT_LT(content->X(), 320);
        Run(200);
        EXPECT_EQ(content->X(), 64);
    }

    // Each mode is tried with one click on the content and one beside it, six rounds on the same
    // panel without leaving preview.
    TEST_F(PopupPanelTest, ClicksCloseTheOpenPanelAsItsModeSays)
    {
        // The two flags say whether a click on the content and a click beside it must close the
        // panel in that mode.
        struct TCase {
            TPopupPanelCloseByClickMode Mode;
            bool ClosedByInside;
            bool ClosedByOutside;
        };
        const QList<TCase> cases = {
            {cmClickOutSizeArea, false, true},
            {cmClickAllArea, true, true},
            {cmNone, false, false},
        };
        Load();
        auto* panel = Make<TVantPopupPanel>("PopupPanel");
        ASSERT_TRUE(panel);
        // Without an effect the content stays at its place, so the click points are worked out
        // from its resting bounds.
        panel->SetAniType_Mobile(aniNone);
        Worker->SetIsPreview(true);
        for (const TCase& c : cases) {
            panel->SetCloseByClickMode(c.Mode);
            for (const bool inside : {true, false}) {
                Fire(panel, 0);
                Run(300);
                // The panel must be open and hooked before the click, or a round expecting it
                // closed would pass without the click doing anything.
                ASSERT_TRUE(Shown(panel->Content())) << int(c.Mode);
                ASSERT_TRUE(panel->IsHooked());
                // ClickWhileOpen takes a scene point, so the content's own rectangle is mapped to
                // the scene first.
                const QRectF content = panel->Content()->mapRectToScene(panel->Content()->LocalRect());
                // The outside point lies 20 to the left of and above the content's corner.
                const QPointF point = inside ? content.center() : content.topLeft() - QPointF(20, 20);
                panel->ClickWhileOpen(point);
                Run(300);
                const bool closed = inside ? c.ClosedByInside : c.ClosedByOutside;
                EXPECT_EQ(!Shown(panel->Content()), closed) << int(c.Mode) << " inside " << inside;
                // The hook must go when the panel closes and stay while it is open.
                EXPECT_EQ(panel->IsHooked(), !closed);
                // A panel the click left open is hidden by command, so the next round starts from
                // a closed one.
                if (!closed) {
                    Fire(panel, 1);
                    Run(300);
                }
            }
        }
    }

    // If the hook closed the panel and the button's toggle then ran, the toggle would open it
    // again. The press must therefore have one owner.
    TEST_F(PopupPanelTest, AClickOnTheComponentThatTogglesThePanelIsLeftToIt)
    {
        Load();
        auto* panel = Make<TVantPopupPanel>("PopupPanel");
        ASSERT_TRUE(panel);
        panel->SetAniType_Mobile(aniNone);
        // At y = 500 the button lies below the content, which ends at 134 + 300 = 434. With the
        // default mode a click there counts as outside and would close the panel if the button had
        // no command for it.
        TVantComponent* button = Root()->CreateNewCom(QStringLiteral("Button"), QPointF(10, 500), false);
        ASSERT_TRUE(button);
        TInteractiveEntry* entry = button->InteractiveEntries().Items.First();
        ASSERT_TRUE(entry);
        // This ties the button's click to the panel's command, which is how the panel can tell
        // that the press belongs to a component driving it.
        TInteractiveRecord record = button->AddInteractiveCmd(entry, QStringLiteral("atClick"), panel,
                                                              QStringLiteral("Popup State Change"), true);
        ASSERT_TRUE(record.Command);
        Worker->SetIsPreview(true);
        Fire(panel, 0);
        Run(300);
        ASSERT_TRUE(panel->IsHooked());
        // The hook leaves the press to the button, whose own toggle closes the panel once.
        panel->ClickWhileOpen(button->mapRectToScene(button->LocalRect()).center());
        Run(300);
        // Only the hook is called here and no press reaches the button, so the panel has to be
        // still open.
        EXPECT_TRUE(Shown(panel->Content()));
        // The toggle state must be untouched too, so that the button's own toggle would hide the
        // panel.
        EXPECT_TRUE(panel->IsToggled());
    }

    // The file stores enumerations by name, the key modes as a list in brackets and flags as True
    // or False.
    TEST_F(PopupPanelTest, AttributesAreWrittenAndMissingOrUnknownOnesReadTheirDefaults)
    {
        Load();
        auto* panel = Make<TVantPopupPanel>("PopupPanel");
        ASSERT_TRUE(panel);
        panel->SetCloseByKeyModes(TPopupPanelCloseByKeyModes{kmEnter});
        panel->AniDuration()->FValue = 300;
        const pugi::xml_node props = panel->GetXmlNode().child("controlProperties");
        EXPECT_STREQ(props.attribute("aniType_Mobile").value(), "aniFade");
        EXPECT_STREQ(props.attribute("closeByClickMode").value(), "cmClickOutSizeArea");
        EXPECT_STREQ(props.attribute("closeByKeyModes").value(), "[kmEnter]");
        EXPECT_STREQ(props.attribute("aniDuration").value(), "300");
        EXPECT_STREQ(props.attribute("isShowBackground").value(), "False");

        // The node is copied into a document of its own, so taking attributes away does not touch
        // the one the panel returned.
        pugi::xml_document doc;
        pugi::xml_node control = doc.append_copy(panel->GetXmlNode());
        pugi::xml_node stored = control.child("controlProperties");
        stored.remove_attribute("aniDuration");
        stored.remove_attribute("closeByKeyModes");
        stored.attribute("closeByClickMode").set_value("cmSomewhere");
        stored.attribute("aniType_Mobile").set_value("aniSideways");
        panel->SetXmlNode(control);
        // The panel held 300 and only kmEnter before the read. Getting 200 and both keys shows
        // that a missing attribute resets to the default and does not keep the old value.
        EXPECT_EQ(panel->AniDuration()->FValue, 200);
        EXPECT_EQ(panel->CloseByKeyModes(), (TPopupPanelCloseByKeyModes{kmEsc, kmEnter}));
        // Names that match no enumeration value read as the default and raise no error.
        EXPECT_EQ(panel->CloseByClickMode(), cmClickOutSizeArea);
        EXPECT_EQ(panel->AniType_Mobile(), aniFade);
    }

    // A negative time becomes 0 and a large one 1000000. The number 5e9 does not fit a 32-bit
    // integer, so the limit has to be applied before the value is narrowed to one.
    TEST_F(PopupPanelTest, DelayAndDurationFromTheFileStayInsideTheirRanges)
    {
        Load();
        auto* panel = Make<TVantPopupPanel>("PopupPanel");
        ASSERT_TRUE(panel);
        // The times are kept as text because that is how they stand in the file, exponents
        // included.
        struct TCase {
            const char* Delay;
            const char* Duration;
            int ExpectedDelay;
            int ExpectedDuration;
        };
        const QList<TCase> cases = {
            {"500", "300", 500, 300},
            {"-500", "-1", 0, 0},
            {"5e9", "1e30", 1000000, 1000000},
        };
        for (const TCase& c : cases) {
            pugi::xml_document doc;
            // The copy holds the times of the row before, and both are overwritten below.
            pugi::xml_node control = doc.append_copy(panel->GetXmlNode());
            pugi::xml_node stored = control.child("controlProperties");
            stored.attribute("delayBeforePopup").set_value(c.Delay);
            stored.attribute("aniDuration").set_value(c.Duration);
            // Naming the fade fixes the content to a single command, which is the one read below.
            stored.attribute("aniType_Mobile").set_value("aniFade");
            panel->SetXmlNode(control);
            EXPECT_EQ(panel->DelayBeforePopup()->FValue, c.ExpectedDelay) << c.Delay;
            EXPECT_EQ(panel->AniDuration()->FValue, c.ExpectedDuration) << c.Duration;
            // The fade that shows the content carries them as they are.
            panel->SetCurrentCmdParamValue(0);
            const QList<TInteractiveCommand*> cmds = CommandsOf(panel, QStringLiteral("content"));
            ASSERT_EQ(cmds.size(), 1);
            EXPECT_EQ(cmds[0]->GetValue(QStringLiteral("Delay")).toInt(), c.ExpectedDelay) << c.Delay;
            EXPECT_EQ(cmds[0]->GetValue(QStringLiteral("AniDuration")).toInt(), c.ExpectedDuration) << c.Duration;
        }
    }

    // The buttons change their parent, so their local positions may change while their places on
    // the page must not. The comparison is made in absolute coordinates for that reason.
    TEST_F(PopupPanelTest, SelectedButtonsMoveIntoANewPanelAtTheirPlacesAndComeBackOnUndo)
    {
        Load();
        TVantComponent* a = Root()->CreateNewCom(QStringLiteral("Button"), QPointF(20, 30), false);
        TVantComponent* b = Root()->CreateNewCom(QStringLiteral("Button"), QPointF(150, 90), false);
        ASSERT_TRUE(a && b);
        // The places are taken before the move, while both buttons are still in the root group.
        const QPointF aScene = a->LocalToAbsolute(QPointF(0, 0));
        const QPointF bScene = b->LocalToAbsolute(QPointF(0, 0));
        const int before = Root()->Items().size();
        // The selection is emptied first, so exactly these two buttons go into the panel.
        Root()->SelNone();
        Root()->AddComToSelItems(a);
        Root()->AddComToSelItems(b);
        Root()->SelCurrentItems();
        auto* panel = qobject_cast<TVantPopupPanel*>(Worker->TransSelComsToPopupPanel());
        ASSERT_TRUE(panel);
        auto* content = qobject_cast<TVantGroup*>(panel->Content());
        ASSERT_TRUE(content);
        ASSERT_EQ(content->Items().size(), 2);
        // The panel is opened for editing while the places are compared and closed again before
        // the undo.
        Worker->EditGroup(panel, false);
        // Index 0 is the first button and 1 the second, so this also checks that their order is
        // kept.
        EXPECT_EQ(content->Items().at(0)->LocalToAbsolute(QPointF(0, 0)), aScene);
        EXPECT_EQ(content->Items().at(1)->LocalToAbsolute(QPointF(0, 0)), bScene);
        Worker->EndEditGroup(panel, false);
        // The ID is copied because the undo takes the panel away and its pointer must not be used
        // after that.
        const QString panelID = panel->ID();
        // A single undo has to take back both the new panel and the move of the two buttons.
        Worker->UndoManager()->Undo();
        EXPECT_EQ(Root()->Items().size(), before);
        EXPECT_FALSE(Root()->GetComByID(panelID, true));
    }

} // namespace
} // namespace vantplex::test

// The page worker in preview: the flattened page with its includes resolved, loading a
// page while in preview, the orderly stop, the fading of link areas and the display
// switches.
#include <QSet>
#include <functional>

#include "PageWorkerFixture.h"
#include "components/VantComStates.h"
#include "components/VantGroup.h"
#include "components/VantRootGroup.h"
#include "components/kinds/text/VantButton.h"
#include "controls/RootUIManger.h"
#include "editor/ComXmlHelper.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/VantException.h"
#include "interactions/InteractiveEntries.h"
#include "player/InteractionPlayer.h"

namespace {

// A button that will not let its page go.
class TClingingButton : public TVantButton {
    Q_OBJECT
public:
    using TVantButton::TVantButton;
    // Returning false is the refusal itself. APageThatRefusesToBeLeftStays puts one such button on
    // the current page and expects the load of the next page to be given up.
    bool doBeforeSkipPage() override { return false; }
};

// Puts a component into a group's list the way grouping does.
class TPreviewInsertion : public TVantGroup {
public:
    // Adds ACom to a group of a page that is already loaded, so a test can place a component class
    // of its own there without going through the page's XML.
    static void Insert(TVantGroup* AGroup, TVantComponent* ACom)
    {
        // Naming InsertItem through the derived class passes the access check for a protected
        // member, while the pointer's type still fits a plain TVantGroup. AGroup therefore need
        // not be a TPreviewInsertion. The spelled out signature also fixes which overload is
        // meant.
        void (TVantGroup::*insert)(TVantComponent*, int) = &TPreviewInsertion::InsertItem;
        (AGroup->*insert)(ACom, -1);
    }
};

} // namespace

namespace vantplex::test {
namespace {

    // AZOrder also sets the position: y is AZOrder * 40, so buttons 0, 1 and 2 sit at y 0, 40 and
    // 80 and, being 30 high, do not overlap. AInner goes in as raw XML and must be well formed.
    QByteArray ButtonXml(const QString& AID, int AZOrder, const QByteArray& AInner = QByteArray())
    {
        // AInner is appended after the placeholders are filled, so a percent sign in it is left
        // alone. An ID is less free: one containing "%2" would be changed by the next arg call.
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="B" x="10" )"
                              R"(y="%2" w="80" h="30" zOrder="%3">)")
                   .arg(AID)
                   .arg(AZOrder * 40)
                   .arg(AZOrder)
                   .toUtf8() +
            AInner + "</control>";
    }

    // A group that includes the page (AApply: the include is applied).
    QByteArray IncludeXml(const QString& AID, const QString& APageID, int AZOrder, bool AApply = true)
    {
        // The group is written without children; flattening has to supply them from the target
        // page. With y at AZOrder * 200 and a height of 200, groups numbered 0, 1, 2 stack without
        // overlapping.
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="__group__" isShow="True" x="0" y="%2" )"
                              R"(w="300" h="200" zOrder="%3"><controlProperties><links><link targetPageID="%4" )"
                              R"(linkType="ltIncludePage" isApplyIncludePage="%5"/></links></controlProperties>)"
                              R"(</control>)")
            .arg(AID)
            .arg(AZOrder * 200)
            .arg(AZOrder)
            .arg(APageID, AApply ? QStringLiteral("True") : QStringLiteral("False"))
            .toUtf8();
    }

    // Wraps the controls in a complete page text. An empty AControls gives a valid page without
    // components, which the tests of the stop rely on.
    QByteArray DesktopPage(const QByteArray& AControls)
    {
        return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" defaultW="800" )"
               R"(defaultH="600" measureW="800" measureH="600" from="FmLocal"><controls>)" +
            AControls + "</controls></vantup>";
    }

    // Every "control" element below ANode, depth first.
    std::vector<pugi::xml_node> Controls(const pugi::xml_node& ANode)
    {
        // A parent comes before its children, and siblings keep document order, so tests may
        // address results by index. ANode itself is not in the list, even if it is a control.
        std::vector<pugi::xml_node> list;
        // A std::function, because the lambda has to call itself by name through the reference
        // capture.
        const std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& AParent) {
            for (pugi::xml_node child : AParent.children()) {
                if (std::strcmp(child.name(), "control") == 0)
                    list.push_back(child);
                // Descends into every element, not just controls: nested components lie below
                // controlProperties and groupChildrenDescriptors, and would be missed otherwise.
                walk(child);
            }
        };
        walk(ANode);
        return list;
    }

    // A missing attribute or a null node gives an empty string, not an error. Two missing
    // attributes therefore compare equal, so a comparison between nodes needs a size check on the
    // list before it.
    QString Attr(const pugi::xml_node& ANode, const char* AName)
    {
        return QString::fromUtf8(ANode.attribute(AName).value());
    }

    // A button with one interaction entry: per event, the targets of each behaviour (a
    // "Move" command with "AniDuration" 200 on each target).
    struct TEventSpec {
        // Written as the eventType attribute, and the same text is later passed to TargetOf to
        // find the event again.
        QString Type;
        bool Checked;
        // The outer list has one element per behaviour, the inner one the target IDs of that
        // behaviour: {{"T", "U"}, {"T"}} is two behaviours, the first with two targets. The order
        // is kept, so the indexes match those of TargetOf.
        QList<QStringList> Behaviours;
    };
    // Builds the nesting from the inside out: commands in targets, targets in behaviours,
    // behaviours in events, and all events in a single entry. Behaviours and targets are written
    // as checked; only the event's own check varies, through TEventSpec.
    QByteArray InteractiveButtonXml(const QString& AID, int AZOrder, const QList<TEventSpec>& AEvents)
    {
        QByteArray events;
        for (const TEventSpec& e : AEvents) {
            events += QStringLiteral(R"(<event eventType="%1" isChecked="%2">)")
                          .arg(e.Type, e.Checked ? QStringLiteral("True") : QStringLiteral("False"))
                          .toUtf8();
            for (const QStringList& targets : e.Behaviours) {
                events += R"(<behaviour title="" isChecked="True" isWait="False" execMode="emSequence">)";
                for (const QString& target : targets)
                    events += QStringLiteral(R"(<target targetID="%1" isChecked="True" isWait="False" )"
                                             R"(execMode="emSequence"><command name="Move" isWait="False" )"
                                             R"(isChecked="True" descrition=""><param name="AniDuration" )"
                                             R"(value="200" varType="3" description=""/></command></target>)")
                                  .arg(target)
                                  .toUtf8();
                events += "</behaviour>";
            }
            events += "</event>";
        }
        // The whole block is passed as the button's inner XML, so the button has the same position
        // and size rules as a plain one.
        return ButtonXml(AID, AZOrder,
                         R"(<controlProperties><interactiveData><entry title="i"><events title="">)" + events +
                             "</events></entry></interactiveData></controlProperties>");
    }

    // A group around the children's XML.
    QByteArray GroupXml(const QString& AID, int AZOrder, const QByteArray& AChildren)
    {
        // Children are nested as raw XML, so GroupXml can be passed to itself for groups within
        // groups. They are appended after the arg calls, which keeps percent signs in them
        // untouched. Their zOrder starts again from 0 in the calls below, as numbering is per
        // list.
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="__group__" isShow="True" x="0" y="%2" )"
                              R"(w="300" h="200" zOrder="%3"><controlProperties><groupChildrenDescriptors>)")
                   .arg(AID)
                   .arg(AZOrder * 200)
                   .arg(AZOrder)
                   .toUtf8() +
            AChildren + "</groupChildrenDescriptors></controlProperties></control>";
    }

    // The target of behaviour ABehaviour, position ATarget, of the component's event.
    TInteractiveTarget* TargetOf(TVantComponent* ACom, const QString& AEvent, int ABehaviour = 0, int ATarget = 0)
    {
        // Looks in the first entry only, which is enough because InteractiveButtonXml writes
        // exactly one. A null component gives a null target instead of a crash, so a failed lookup
        // by ID shows up in the caller's expectation.
        TInteractiveEntry* entry = ACom ? ACom->InteractiveEntries().Items.First() : nullptr;
        TInteractiveEvent* event = entry ? entry->Data.GetEvent(AEvent) : nullptr;
        // An unknown event or a behaviour index past the end gives null. The indexes count from 0
        // and are expected not to be negative.
        if (!event || ABehaviour >= event->BehaviourItems.Count())
            return nullptr;
        TInteractiveBehaviour* behaviour = event->BehaviourItems[ABehaviour];
        return ATarget < behaviour->TargetItems.Count() ? behaviour->TargetItems[ATarget] : nullptr;
    }

    // Adds to the page worker fixture what preview needs: an interaction player and a clock that
    // moves only when a test advances it.
    class PreviewTest : public PageWorkerTest {
    protected:
        void SetUp() override
        {
            PageWorkerTest::SetUp();
            InstallInteractionPlayer();
            // Time starts at 0 and stands still until TVantClock::Advance is called, which makes
            // the steps of the fade test repeatable.
            TVantClock::UseFakeClock(0);
        }
        void TearDown() override
        {
            // The base fixture is taken down while the fake clock is still in place; the real
            // clock comes back last, so that tests run afterwards do not inherit a frozen time.
            PageWorkerTest::TearDown();
            TVantClock::UseRealClock();
        }
        // The lookup also reaches components inside inner groups, such as B5 in G2 in G1. It
        // searches the loaded page, so a page must be loaded first.
        TVantComponent* Com(const QString& AID) const { return Worker->RootGroup()->GetComByID(AID, true); }
        // A page whose file is the text with the page's own ID put in for "SELF".
        TVantPage* PageWith(const QByteArray& AControls)
        {
            // The page is added empty because its ID exists only afterwards, and the text needs
            // that ID. Every "SELF" in the controls is replaced, so no control ID or caption may
            // contain those letters by chance.
            TVantPage* page = AddPage(QByteArray());
            QByteArray controls = AControls;
            controls.replace("SELF", page->GetID().toUtf8());
            page->GetPageDocument()->Load(DesktopPage(controls));
            return page;
        }
    };

    // Two components in the file become four in the flattened page: the include is followed once,
    // and the include inside the copy is not followed again.
    TEST_F(PreviewTest, ASelfIncludingPageShowsItsComponentsOnceMoreWithNewIDs)
    {
        TVantPage* page = PageWith(ButtonXml(QStringLiteral("B1"), 0) + IncludeXml(QStringLiteral("G1"), "SELF", 1));
        const std::unique_ptr<pugi::xml_document> flat = TComXmlHelper::GetRealPageXmlSource(page);
        const pugi::xml_node root = flat->document_element();
        EXPECT_STREQ(root.name(), "vantup");
        EXPECT_STREQ(root.attribute("platform").value(), "MtDesktop");
        const std::vector<pugi::xml_node> all = Controls(root);
        // B1, G1, and inside G1 the copies of B1 and G1, whose include is left unresolved.
        ASSERT_EQ(all.size(), 4u);
        EXPECT_EQ(Attr(all[0], "controlID"), "B1");
        EXPECT_EQ(Attr(all[1], "controlID"), "G1");
        // The content of an included page is placed where a group's ordinary children are, in
        // groupChildrenDescriptors.
        const pugi::xml_node inner = all[1].child("controlProperties").child("groupChildrenDescriptors");
        const std::vector<pugi::xml_node> copies = Controls(inner);
        ASSERT_EQ(copies.size(), 2u);
        // Starts with the original IDs and grows with each copy, so the loop checks that the new
        // IDs differ from the originals and also from each other.
        QSet<QString> ids{"B1", "G1"};
        for (const pugi::xml_node& copy : copies) {
            EXPECT_FALSE(ids.contains(Attr(copy, "controlID")));
            EXPECT_EQ(Attr(copy, "controlID").size(), 36);
            ids.insert(Attr(copy, "controlID"));
        }
        EXPECT_EQ(Attr(copies[0], "controlTypeID"), "Button");
        // For a pugixml node, empty() means a null handle, not an element without children. What
        // is expected here is that the inner group has no groupChildrenDescriptors element at all.
        // The chained child() calls are fine on null nodes.
        EXPECT_TRUE(copies[1].child("controlProperties").child("groupChildrenDescriptors").empty());
        // Numbered per list.
        EXPECT_EQ(Attr(copies[0], "zOrder"), "0");
        // The copies count 0 and 1 within their own list, although B1 and G1 already use 0 and 1
        // in the outer one.
        EXPECT_EQ(Attr(copies[1], "zOrder"), "1");
        // The page's own document is left as it was.
        EXPECT_EQ(Controls(page->GetPageDocument()->GetControlsData()).size(), 2u);
    }

    TEST_F(PreviewTest, IncludesAcrossPagesPopupsMastersAndTargetsOfTheIncludedPage)
    {
        // B holds a button that an interaction of another of its buttons targets, a popup
        // panel and a master instance; A includes B twice and once without applying it.
        TVantPage* b = PageWith(
            ButtonXml(QStringLiteral("BB"), 0) +
            ButtonXml(QStringLiteral("BS"), 1,
                      R"(<controlProperties><interactiveData><entry><event type="atClick"><behaviour>)"
                      R"(<target targetID="BB"/></behaviour></event></entry></interactiveData></controlProperties>)") +
            R"(<control controlID="BP" controlTypeID="PopupPanel" isShow="False" x="0" y="0" w="50" h="50" )"
            R"(zOrder="2"/>)"
            R"(<control controlID="BM" controlTypeID="Master" masterID="M1" isShow="True" x="0" y="0" w="50" )"
            R"(h="50" zOrder="3"/>)");
        // G1 and G2 apply the include, G3 carries the same link with isApplyIncludePage "False".
        // Whatever B holds must therefore turn up twice, not three times.
        TVantPage* a =
            PageWith(IncludeXml(QStringLiteral("G1"), b->GetID(), 0) + IncludeXml(QStringLiteral("G2"), b->GetID(), 1) +
                     IncludeXml(QStringLiteral("G3"), b->GetID(), 2, false));
        const std::unique_ptr<pugi::xml_document> flat = TComXmlHelper::GetRealPageXmlSource(a);
        const pugi::xml_node controls = flat->document_element().child("controls");
        // The three groups, then the two popup panels at the top level.
        QStringList top;
        // Collects type and zOrder in document order. The popup panels leave their groups and
        // continue the numbering of the top level list: groups 0 to 2, panels 3 and 4, one for
        // each applied include.
        for (pugi::xml_node child : controls.children("control"))
            top << Attr(child, "controlTypeID") + ":" + Attr(child, "zOrder");
        EXPECT_EQ(top, QStringList({"__group__:0", "__group__:1", "__group__:2", "PopupPanel:3", "PopupPanel:4"}));
        QStringList ids;
        for (const char* group : {"G1", "G2"}) {
            pugi::xml_node found;
            for (pugi::xml_node child : controls.children("control")) {
                if (Attr(child, "controlID") == QLatin1String(group))
                    found = child;
            }
            const std::vector<pugi::xml_node> inner =
                Controls(found.child("controlProperties").child("groupChildrenDescriptors"));
            // Page B has four controls, but BP has moved to the top level, which leaves BB, BS and
            // BM in this order. The indexes below rely on it, hence the ASSERT.
            ASSERT_EQ(inner.size(), 3u) << group;
            // The master instance shows as a group.
            EXPECT_EQ(Attr(inner[2], "controlTypeID"), "__group__");
            // The interaction's target follows the new ID of its button.
            const QString target = Attr(inner[1]
                                            .child("controlProperties")
                                            .child("interactiveData")
                                            .child("entry")
                                            .child("event")
                                            .child("behaviour")
                                            .child("target"),
                                        "targetID");
            // The file says "BB". After the copy that ID no longer exists, so an unchanged target
            // would point at nothing, and a target taken from the other copy would move the wrong
            // button.
            EXPECT_EQ(target, Attr(inner[0], "controlID")) << group;
            for (const pugi::xml_node& node : inner)
                ids << Attr(node, "controlID");
        }
        // Two separate sets of new IDs.
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // Had the copies kept their IDs, "BB" would be among them.
        EXPECT_FALSE(ids.contains("BB"));
        // The include not applied shows nothing.
        for (pugi::xml_node child : controls.children("control")) {
            if (Attr(child, "controlID") == QLatin1String("G3")) {
                EXPECT_TRUE(Controls(child).empty());
            }
        }
    }

    TEST_F(PreviewTest, PagesIncludingEachOtherStopWhereAPageIsBeingCopied)
    {
        // Both pages are added before either is loaded, since each text needs the other page's ID.
        TVantPage* a = AddPage(QByteArray());
        TVantPage* b = AddPage(QByteArray());
        a->GetPageDocument()->Load(DesktopPage(ButtonXml("AB", 0) + IncludeXml("AG", b->GetID(), 1)));
        b->GetPageDocument()->Load(DesktopPage(ButtonXml("BB", 0) + IncludeXml("BG", a->GetID(), 1)));
        // The start page does not count as being copied until an include brings it in. AG copies
        // B, BG in it copies A, and only AG' meets B while B is still being copied, so that one
        // stays empty.
        const std::unique_ptr<pugi::xml_document> flat = TComXmlHelper::GetRealPageXmlSource(a);
        // A: AB, AG { BB, BG { AB', AG' {} } }.
        EXPECT_EQ(Controls(flat->document_element()).size(), 6u);
    }

    TEST_F(PreviewTest, IDsOfAnyDepthAreRenewedAndABadTextGivesNothing)
    {
        // X1 and X2 stand both as controlID values and in the list of attribute "a", to show that
        // references in other attributes follow the renewal too.
        const QString rebuilt = TComXmlHelper::RebuildXmlComID(
            QStringLiteral(R"(<controls><control controlID="X1" a="X1,X2"><controlProperties>)"
                           R"(<groupChildrenDescriptors><control controlID="X2"/></groupChildrenDescriptors>)"
                           R"(</controlProperties></control></controls>)"));
        // The quotes are part of the search text, so these two lines check only whole attribute
        // values. The list "X1,X2" would not be found by them; the comparison of "a" with the new
        // IDs covers it.
        EXPECT_FALSE(rebuilt.contains("\"X1\""));
        EXPECT_FALSE(rebuilt.contains("\"X2\""));
        const std::unique_ptr<pugi::xml_document> parsed = TComXmlHelper::RebuildXmlComIDResult(rebuilt);
        ASSERT_TRUE(parsed);
        const std::vector<pugi::xml_node> all = Controls(parsed->document_element());
        ASSERT_EQ(all.size(), 2u);
        // Compares attributes within one document, so it holds for whatever new IDs were made: the
        // first part of the list must be the outer control's ID, the second the nested one's.
        EXPECT_EQ(Attr(all[0], "a"), Attr(all[0], "controlID") + "," + Attr(all[1], "controlID"));
        // Text that cannot be parsed gives an empty string here and a null document from
        // RebuildXmlComIDResult. Neither throws, so callers have to test the result.
        EXPECT_TRUE(TComXmlHelper::RebuildXmlComID(QStringLiteral("<controls><control")).isEmpty());
        EXPECT_EQ(TComXmlHelper::RebuildXmlComIDResult(QStringLiteral("<a")), nullptr);
        EXPECT_EQ(StrToLinkType(QStringLiteral("ltIncludePage")), ltIncludePage);
        // An unknown name falls back to ltPageLink instead of being reported.
        EXPECT_EQ(StrToLinkType(QStringLiteral("other")), ltPageLink);
    }

    TEST_F(PreviewTest, InPreviewThePageIsLoadedFlattenedAndItsDocumentKept)
    {
        TVantPage* page = PageWith(ButtonXml(QStringLiteral("B1"), 0) + IncludeXml(QStringLiteral("G1"), "SELF", 1));
        ASSERT_TRUE(Worker->LoadPage(AddPage(DesktopPage("")), false, false));
        // Loading for preview is allowed only once the worker is in preview; before that it
        // throws, even though a page is already loaded.
        EXPECT_THROW(Worker->LoadPageInPreviewState(page, {}, false, false), TVantException);
        Worker->SetIsPreview(true);
        bool after = false;
        Worker->LoadPageInPreviewState(
            page, [&after] { after = true; }, false, false);
        // The callback has run by the time the load returns, so no event loop is needed here.
        EXPECT_TRUE(after);
        EXPECT_EQ(Worker->CurrentPage(), page);
        // B1, G1 and the copies of both inside G1. The count includes nested components; the
        // root's own list would give two.
        EXPECT_EQ(Worker->RootGroup()->GetComCount(), 4);
        EXPECT_TRUE(Worker->RootGroup()->Items().first()->IsPreview());
        // The flattened form was made for the preview alone. Writing it back would add another
        // level of copies at each load and store them in the page.
        EXPECT_EQ(Controls(page->GetPageDocument()->GetControlsData()).size(), 2u);
    }

    TEST_F(PreviewTest, APageThatRefusesToBeLeftStays)
    {
        TVantPage* first = PageWith(ButtonXml(QStringLiteral("B1"), 0));
        TVantPage* second = PageWith(ButtonXml(QStringLiteral("B2"), 0));
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(first, {}, false, false);
        // Inserted after the load, because the refusing class exists only in this test and the
        // page's XML names just a type ID.
        TPreviewInsertion::Insert(Worker->RootGroup(),
                                  NewComponent<TClingingButton>(Worker->RootGroup(), QStringLiteral("Button"), -1));
        bool after = false;
        Worker->LoadPageInPreviewState(
            second, [&after] { after = true; }, false, false);
        EXPECT_EQ(Worker->CurrentPage(), first);
        // The callback belongs to a completed page change, so it must not run when the change is
        // refused.
        EXPECT_FALSE(after);
    }

    TEST_F(PreviewTest, StoppingAnEmptyPageIsReadyAtOnceAndAFullOneWhenAllHaveAnswered)
    {
        // Counts across both stops, so the final value of 2 also shows that the second stop
        // reports once and not once per button.
        int ready = 0;
        Worker->OnPreviewStopReadyFinished = [&ready](QObject*) { ++ready; };
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(PageWith(""), {}, false, false);
        Worker->BeforeStopPreviewAction();
        EXPECT_EQ(ready, 1);
        // The worker is still in preview after the first stop as far as loading goes: this load
        // does not throw.
        Worker->LoadPageInPreviewState(PageWith(ButtonXml("B1", 0) + ButtonXml("B2", 1)), {}, false, false);
        Worker->BeforeStopPreviewAction();
        EXPECT_EQ(ready, 2);
    }

    TEST_F(PreviewTest, LinkAreasFadeFromPointThreeInTwoStepSizesToZero)
    {
        // Link areas must be switched off first, as the fade does nothing while they are shown;
        // the end of this test checks that.
        Worker->SetIsDisplayLinkArea(false);
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(PageWith(ButtonXml("B1", 0)), {}, false, false);
        Worker->FadeComLinkAreaWhenPreview(0.3f);
        // The first value is read before the clock moves, so it is the opacity the fade starts
        // from.
        QList<float> seen{Worker->RootGroup()->LinkAreaOpacity()};
        while (Worker->IsFading()) {
            // One advance of 16 ms gives one step of the fade. The loop ends by IsFading turning
            // false, so a fade that never finished would hang the test.
            TVantClock::Advance(16);
            seen << Worker->RootGroup()->LinkAreaOpacity();
        }
        ASSERT_GE(seen.size(), 3);
        EXPECT_FLOAT_EQ(seen[0], 0.3f);
        EXPECT_NEAR(seen[1], 0.28f, 1e-5);
        for (int i = 1; i < seen.size(); ++i) {
            const float step = seen[i - 1] - seen[i];
            if (seen[i] == 0)
                break;
            // Above 0.2 the step is 0.02, from 0.2 down it is 0.03: 0.3, 0.28, 0.26, 0.24, 0.22,
            // 0.2, then 0.17 and so on to 0.02. The 1e-6 absorbs float error from the repeated
            // subtraction, which could leave a value just over 0.2. The last step, 0.02 to 0, is
            // cut short, hence the break at 0 above.
            EXPECT_NEAR(step, seen[i - 1] > 0.2f + 1e-6f ? 0.02f : 0.03f, 1e-5) << i;
        }
        EXPECT_EQ(seen.last(), 0.0f);
        // Shown link areas are not faded.
        Worker->SetIsDisplayLinkArea(true);
        // Switching the areas on brings the opacity back from 0 to 0.3 at once, without a fade.
        EXPECT_FLOAT_EQ(Worker->RootGroup()->LinkAreaOpacity(), 0.3f);
        Worker->FadeComLinkAreaWhenPreview(0.3f);
        EXPECT_FALSE(Worker->IsFading());
    }

    TEST_F(PreviewTest, CommentsHideAndLeavingPreviewShowsThemAgain)
    {
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(PageWith(ButtonXml("B1", 0) + ButtonXml("B2", 1)), {}, false, false);
        // Index 1 is B2; B1 at index 0 stays an ordinary component for comparison.
        TVantComponent* note = Worker->RootGroup()->Items().at(1);
        note->SetIsCommentCom(true);
        Worker->SetIsDisplayCommentComs(false);
        EXPECT_EQ(note->Opacity(), 0.0f);
        EXPECT_EQ(Worker->RootGroup()->Items().at(0)->Opacity(), 1.0f);
        Worker->SetIsPreview(false);
        // The comment switch is still off at this point. Leaving preview alone has to bring the
        // opacity back, or comments would stay invisible while editing.
        EXPECT_EQ(note->Opacity(), 1.0f);
        EXPECT_FALSE(Worker->RootGroup()->Items().at(0)->IsPreview());
    }

    TEST_F(PreviewTest, ACompletedStopIsTracedAndTheInputHooksTakeHandlersAgain)
    {
        // Set by hand so that the last expectation can only hold if the stop clears it.
        GetRootUIManger()->Disabled = true;
        QStringList lines;
        SetTraceOutput([&lines](const QString& ALine) { lines << ALine; });
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(PageWith(""), {}, false, false);
        Worker->BeforeStopPreviewAction();
        // The handler holds a reference to the local list, so it is removed before the test can
        // end. Later trace lines would otherwise write to a destroyed object.
        SetTraceOutput({});
        // QStringList::contains compares whole entries, so the traced line must match this text
        // exactly, punctuation included.
        EXPECT_TRUE(lines.contains(QStringLiteral("回调停止预览的方法成功！！"))) << lines.join('\n').toStdString();
        EXPECT_FALSE(GetRootUIManger()->Disabled);
    }

    TEST_F(PreviewTest, AChainOfIncludesStopsSixteenPagesDeep)
    {
        // Twenty pages, each with a button and an include of the next.
        QList<TVantPage*> pages;
        // All pages are created first, as each include names the ID of the page after it.
        for (int i = 0; i < 20; ++i)
            pages << AddPage(QByteArray());
        for (int i = 0; i < 20; ++i) {
            QByteArray controls = ButtonXml(QStringLiteral("B%1").arg(i), 0);
            // The last page has no include, so the chain would end by itself at 20 buttons if
            // there were no limit.
            if (i + 1 < 20)
                controls += IncludeXml(QStringLiteral("G%1").arg(i), pages[i + 1]->GetID(), 1);
            pages[i]->GetPageDocument()->Load(DesktopPage(controls));
        }
        const std::unique_ptr<pugi::xml_document> flat = TComXmlHelper::GetRealPageXmlSource(pages[0]);
        int buttons = 0;
        // The comparison counts as 0 or 1. Copies get new IDs, so the type is what identifies a
        // button.
        for (const pugi::xml_node& control : Controls(flat->document_element()))
            buttons += Attr(control, "controlTypeID") == QLatin1String("Button");
        // The page's own and those of the 16 pages below it.
        EXPECT_EQ(buttons, 1 + TComXmlHelper::KMaxIncludeDepth);
    }

    TEST_F(PreviewTest, InliningStopsBeforeThePageWouldPassTheComponentLimit)
    {
        // A page of 1000 buttons, included 100 times: the hundredth include would take the
        // page past 100,000 components and is left out.
        QByteArray buttons;
        // These buttons carry only ID and type, which keeps a text that is copied 99 times short.
        for (int i = 0; i < 1000; ++i)
            buttons += QStringLiteral(R"(<control controlID="K%1" controlTypeID="Button"/>)").arg(i).toUtf8();
        TVantPage* many = PageWith(buttons);
        QByteArray includes;
        for (int i = 0; i < 100; ++i)
            includes += IncludeXml(QStringLiteral("G%1").arg(i), many->GetID(), i);
        const std::unique_ptr<pugi::xml_document> flat = TComXmlHelper::GetRealPageXmlSource(PageWith(includes));
        const std::vector<pugi::xml_node> all = Controls(flat->document_element());
        ASSERT_LE(int(all.size()), KMaxComponentCount);
        // 100 groups and 99 filled includes make 99,100 components. One more include would give
        // 100,100, over the limit, and it is dropped as a whole instead of being copied in part.
        EXPECT_EQ(int(all.size()), 100 + 99 * 1000);
        // The last include is the one left empty.
        const pugi::xml_node last = flat->document_element().child("controls").last_child();
        // Holds both when the descriptors element is missing and when it is there without
        // children, as first_child() of a null node is null too.
        EXPECT_FALSE(last.child("controlProperties").child("groupChildrenDescriptors").first_child());
    }

    TEST_F(PreviewTest, OnLoadInteractionsStartForTheGroupAndEveryGroupBelowIt)
    {
        // One target ID, used as the single behaviour of each event. The buttons differ only in
        // event type, check and depth, which are the things that decide whether they start.
        const QStringList target{QStringLiteral("T")};
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(
            PageWith(ButtonXml("T", 0) + InteractiveButtonXml("B1", 1, {{"atLoad", true, {target}}}) +
                     InteractiveButtonXml("B2", 2, {{"atLoad", false, {target}}}) +
                     InteractiveButtonXml("B3", 3, {{"atClick", true, {target}}}) +
                     GroupXml("G1", 4,
                              InteractiveButtonXml("B4", 0, {{"atLoad", true, {target}}}) +
                                  GroupXml("G2", 1, InteractiveButtonXml("B5", 0, {{"atLoad", true, {target}}})))),
            {}, false, false);
        // A started interaction has its targets bound to the source.
        const auto started = [this](const char* AID, const char* AEvent = "atLoad") {
            // A missing target fails here by itself. Without that, the EXPECT_FALSE lines would
            // pass for a button or event that was not found.
            TInteractiveTarget* t = TargetOf(Com(AID), AEvent);
            EXPECT_TRUE(t) << AID;
            return t && t->SourceCom() == Com(AID);
        };
        // Only the group's own components, through its inner groups.
        Worker->StartOnLoadInteraction(qobject_cast<TVantGroup*>(Com("G1")));
        EXPECT_TRUE(started("B4"));
        EXPECT_TRUE(started("B5"));
        // Also shows that loading the page did not start its load interactions; they wait for the
        // call without a group.
        EXPECT_FALSE(started("B1"));
        // Without a group: the page's; an unchecked load event and other events start nothing.
        Worker->StartOnLoadInteraction(nullptr);
        EXPECT_TRUE(started("B1"));
        EXPECT_FALSE(started("B2"));
        EXPECT_FALSE(started("B3", "atClick"));
    }

    TEST_F(PreviewTest, ACommandParameterChangesOnEveryFirstBehaviourTargetingTheComponent)
    {
        const QString t = QStringLiteral("T"), other = QStringLiteral("U");
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(
            PageWith(
                ButtonXml("T", 0) + ButtonXml("U", 1) +
                InteractiveButtonXml("B1", 2, {{"atClick", true, {{t, other}, {t}}}, {"atDoubleClick", false, {{t}}}}) +
                GroupXml("G1", 3, InteractiveButtonXml("B2", 0, {{"atLoad", true, {{other, t}}}}))),
            {}, false, false);
        // All parameters are 200 in the file, so a 500 marks a changed one and a 200 one that was
        // passed over.
        Worker->UpdateComInteractiveCmdParam(Com("T"), QStringLiteral("Move"), QStringLiteral("AniDuration"), 500);
        const auto duration = [](TInteractiveTarget* ATarget) {
            // -1 for a missing target matches neither 200 nor 500, so a wrong index cannot pass as
            // an unchanged value.
            return ATarget ? ATarget->CommandItems.GetCmdParamValue("Move", "AniDuration").toInt() : -1;
        };
        struct TCase {
            const char* Com;
            const char* Event;
            int Behaviour, Target, Expected;
        };
        // The first behaviour of atClick targets T and then U: only position 0 changes. In B2 the
        // order is reversed, so position 1 changes, which shows that the target's ID decides and
        // not its position.
        for (const TCase& c : {TCase{"B1", "atClick", 0, 0, 500}, TCase{"B1", "atClick", 0, 1, 200},
                               // Only the first behaviour of an event.
                               TCase{"B1", "atClick", 1, 0, 200},
                               // Unchecked events too: every event of every entry.
                               TCase{"B1", "atDoubleClick", 0, 0, 500},
                               // Inside a group.
                               TCase{"B2", "atLoad", 0, 0, 200}, TCase{"B2", "atLoad", 0, 1, 500}})
            EXPECT_EQ(duration(TargetOf(Com(c.Com), c.Event, c.Behaviour, c.Target)), c.Expected)
                << c.Com << " " << c.Event << " " << c.Behaviour << "/" << c.Target;
        // Nothing for no component.
        Worker->UpdateComInteractiveCmdParam(nullptr, QStringLiteral("Move"), QStringLiteral("AniDuration"), 1);
        EXPECT_EQ(duration(TargetOf(Com("B1"), "atClick")), 500);
    }

    TEST_F(PreviewTest, StatesAreRestoredThroughTheGroupsOfTheGroupGiven)
    {
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(
            PageWith(ButtonXml("B1", 0) +
                     GroupXml("G1", 1, ButtonXml("B2", 0) + GroupXml("G2", 1, ButtonXml("B3", 0)))),
            {}, false, false);
        const QStringList ids{"B1", "B2", "B3"};
        // Puts components into the mouse-over state by hand, with X going from the 10 of ButtonXml
        // to 77. An ASSERT in a lambda leaves only the lambda, so the test itself goes on after a
        // failure here.
        const auto hover = [this](const QStringList& AIds) {
            for (const QString& id : AIds) {
                TVantComponent* com = Com(id);
                TVantComState edit(QStringLiteral("X"), StateMouseOver);
                edit.Value = 77;
                edit.IsChecked = true;
                com->States().UpdateItem(&edit);
                // The old values must be saved before the state is applied; they are what
                // RestoreComsState goes back to. Saved afterwards, X would already be 77.
                com->SaveStateOldValues();
                com->ApplyState(StateMouseOver);
                ASSERT_EQ(com->X(), 77) << id.toStdString();
            }
        };
        hover(ids);
        // Reaches B2 directly and B3 through G2, but not B1, which lies outside G1.
        Worker->RestoreComsState(qobject_cast<TVantGroup*>(Com("G1")));
        EXPECT_EQ(Com("B1")->X(), 77);
        EXPECT_TRUE(Com("B1")->IsInState());
        EXPECT_EQ(Com("B2")->X(), 10);
        EXPECT_EQ(Com("B3")->X(), 10);
        EXPECT_FALSE(Com("B3")->IsInState());
        // B1 is still hovered.
        hover({"B2", "B3"});
        Worker->RestoreComsState(Worker->RootGroup());
        for (const QString& id : ids)
            EXPECT_EQ(Com(id)->X(), 10) << id.toStdString();
    }

    TEST_F(PreviewTest, OnlyComponentsOfTheClipAreaAreInIt)
    {
        // The test gives this text to a group as its alias, and that alone turns the group into
        // the clip area. It has to be kept character for character.
        const QString clip =
            QStringLiteral("__________________________ClidArea_______________________0000000000000000000000");
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(
            PageWith(ButtonXml("B1", 0) + GroupXml("G0", 1, ButtonXml("B0", 0)) +
                     GroupXml("C1", 2, ButtonXml("B2", 0) + GroupXml("G2", 1, ButtonXml("B3", 0)))),
            {}, false, false);
        // No clip area yet.
        EXPECT_FALSE(Worker->ComInClipAreaInPreview(Com("B2")));
        // GroupXml writes no alias, so it is set on the loaded component. The next call sees it
        // without a reload.
        Com("C1")->SetAlias(clip);
        EXPECT_TRUE(Worker->ComInClipAreaInPreview(Com("B2")));
        EXPECT_TRUE(Worker->ComInClipAreaInPreview(Com("B3")));
        // The area itself does not count as being in it, only what lies below it, at whatever
        // depth: B2 directly and B3 through G2.
        EXPECT_FALSE(Worker->ComInClipAreaInPreview(Com("C1")));
        EXPECT_FALSE(Worker->ComInClipAreaInPreview(Com("B1")));
        // B0 is in a group too, but not one with the alias, so merely being grouped is not enough.
        EXPECT_FALSE(Worker->ComInClipAreaInPreview(Com("B0")));
        EXPECT_FALSE(Worker->ComInClipAreaInPreview(nullptr));
    }

} // namespace
} // namespace vantplex::test

#include "PreviewTest.moc"

// The scroll area on a real page worker: its view port, its prompt, the included page in
// preview, and scrolling by drag and wheel kept within the area.
#include <QFile>
#include <QSet>
#include <functional>

#include "components/containers/VantScrollArea.h"
#include "controls/RootUIManger.h"
#include "controls/ScrollLay.h"
#include "editor/ComXmlHelper.h"
#include "editor/containers/ContainersFixture.h"
#include "foundation/appstate/AppRuntimeOptions.h"
#include "interactions/VantLinksData.h"

namespace vantplex::test {
namespace {

    // A view port ("viewPort") holding AInside; with AIncludes its link is an applied
    // include of that page.
    QByteArray ViewPortXml(const char* AID, const QByteArray& AInside, const QString& AIncludes = QString())
    {
        // The zero colour makes the view port transparent, as a new one is.
        QByteArray props = R"(<basic color="0" alias="viewPort"/>)";
        if (!AIncludes.isEmpty())
            props += R"(<links><link targetPageID=")" + AIncludes.toUtf8() +
                R"(" linkType="ltIncludePage" isApplyIncludePage="True"/></links>)";
        if (!AInside.isEmpty())
            props += "<groupChildrenDescriptors>" + AInside + "</groupChildrenDescriptors>";
        // The stored 200 x 100 is only a starting size. Loading fits the view port to its content,
        // for example to 90 x 40 for a button of 80 x 30 at (10, 10).
        return QByteArray(R"(<control controlID=")") + AID +
            R"(" controlTypeID="ScrollViewPort" isShow="True" caption="ScrollViewPort" x="0" y="0" w="200" )"
            R"(h="100" zOrder="0"><controlProperties>)" +
            props + "</controlProperties></control>";
    }

    // A scroll area "SA" at (20, 20), 200 x 100, whose view port holds AInside.
    QByteArray AreaXml(const QByteArray& AInside, const QString& AIncludes = QString(), const char* AID = "SA")
    {
        // The view port's ID comes from the area's, "SA" giving "SA-VP", so two areas on one page
        // do not clash. The temporary byte array lives until the whole call has ended, so the
        // pointer into it stays valid.
        return ContainerControl("ScrollArea", AID, 20, 20, 200, 100, 0,
                                ViewPortXml((QByteArray(AID) + "-VP").constData(), AInside, AIncludes));
    }

    // Loads pages built from AreaXml and moves the content as a user would. Drag calls the area's
    // mouse methods directly, while Wheel goes through the shared root manager, so an area reacts
    // to it only while it is registered there. The scroll layer exists only in preview, so tests
    // that scroll switch to it first.
    class ScrollAreaTest : public ContainersTest {
    protected:
        void TearDown() override
        {
            // The flag belongs to the whole application. It is cleared here so that a test that
            // stops halfway does not leave it set for the next one.
            TAppRuntimeOptions::SetProperties(QStringLiteral("isLinkDraging"), false);
            ContainersTest::TearDown();
        }
        // The area is looked up by ID on each call, so a test that reloads the page gets the
        // present one and not an old pointer.
        TVantScrollArea* ScrollArea() const { return qobject_cast<TVantScrollArea*>(Com(QStringLiteral("SA"))); }
        static void Wheel(int ADelta)
        {
            bool handled = false;
            // The manager decides who gets the turn. The handled flag is only needed for the call
            // and is not passed back.
            GetRootUIManger()->RegMouseWheel(Qt::NoModifier, ADelta, handled);
        }
        // A drag from one point of the area to the next, with the left button down.
        static void Drag(TVantScrollArea* AArea, const QPointF& AFrom, const QPointF& ATo)
        {
            // The move carries ssLeft because the area scrolls only while the button is held. The
            // release has an empty state, as the button is up by then.
            AArea->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, float(AFrom.x()), float(AFrom.y()));
            AArea->MouseMove(TShiftState{ssLeft}, float(ATo.x()), float(ATo.y()));
            AArea->MouseUp(Qt::LeftButton, TShiftState(), float(ATo.x()), float(ATo.y()));
        }
    };

    // The view port is a fixed part of the area: it fills it, and cannot be moved, edited or hit
    // with the mouse while the page is being edited.
    TEST_F(ScrollAreaTest, ANewAreaHasOneTransparentViewPortOfItsSizeAndItsDefaultPrompt)
    {
        Load();
        auto* area = Make<TVantScrollArea>("ScrollArea");
        ASSERT_TRUE(area);
        ASSERT_EQ(area->Items().size(), 1);
        TVantScrollViewPort* port = area->ViewPort();
        ASSERT_TRUE(port);
        EXPECT_EQ(area->Items().first(), port);
        EXPECT_EQ(port->Alias(), QStringLiteral("viewPort"));
        EXPECT_EQ(port->TypeID(), QStringLiteral("ScrollViewPort"));
        EXPECT_EQ(port->Color(), 0u);
        EXPECT_EQ(port->BoundsRect(), QRectF(QPointF(0, 0), area->Size()));
        EXPECT_FALSE(port->HitTest());
        EXPECT_FALSE(port->CanMove());
        EXPECT_EQ(port->EditMode(), emReadonly);
        EXPECT_FALSE(area->IsSupportSetAsTarget());
        EXPECT_FALSE(area->CanHoriScroll());

        EXPECT_EQ(area->PromptTextWhenEmpty(), TVantScrollArea::DefaultPromptText());
        area->SetPromptTextWhenEmpty(QStringLiteral("Home"));
        EXPECT_EQ(area->PromptTextWhenEmpty(), QStringLiteral("Home"));
        // An empty text brings the default prompt back and does not leave the area without one.
        area->SetPromptTextWhenEmpty(QString());
        EXPECT_EQ(area->PromptTextWhenEmpty(), TVantScrollArea::DefaultPromptText());

        // A link dragged from the area is an include not yet applied.
        TVantLink* link = area->____AddLink(QString());
        // The link stays unapplied here. Applying it is the work of SetLinktoChildren, which puts
        // the include on the view port.
        EXPECT_EQ(link->LinkType, ltIncludePage);
        EXPECT_FALSE(link->IsApplyIncludePage);
    }

    TEST_F(ScrollAreaTest, NoPromptIsDrawnWhileALinkIsDragged)
    {
        Load();
        auto* area = Make<TVantScrollArea>("ScrollArea");
        ASSERT_TRUE(area);
        // The area is made white so that a dark pixel can only come from the prompt.
        area->SetColor(0xFFFFFFFF);
        // A margin of 20 on each side keeps the area's border out of the pixels searched.
        const QRect inside(20, 20, int(area->Width()) - 40, int(area->Height()) - 40);
        // This first check shows that the prompt can be found at all, without which the two checks
        // for its absence would mean nothing.
        EXPECT_TRUE(HasDarkPixel(Render(area), inside));
        TAppRuntimeOptions::SetProperties(QStringLiteral("isLinkDraging"), true);
        EXPECT_FALSE(HasDarkPixel(Render(area), inside));
        // The flag is cleared before preview, so the last check rests on preview alone.
        TAppRuntimeOptions::SetProperties(QStringLiteral("isLinkDraging"), false);
        Worker->SetIsPreview(true);
        EXPECT_FALSE(HasDarkPixel(Render(area), inside));
    }

    // The view port already holds a button when the page is linked. Once the include is applied
    // its content comes from the other page, so the button must not be saved with it.
    TEST_F(ScrollAreaTest, LinkingAPageAppliesTheViewPortsIncludeAndItsChildrenAreNotWritten)
    {
        TVantPage* other = AddPage(ContainersPage(ContainerControl("Button", "B", 10, 10, 80, 30, 0)));
        Load(AreaXml(ContainerControl("Button", "B2", 10, 10, 80, 30, 0)));
        TVantScrollArea* area = ScrollArea();
        ASSERT_TRUE(area);
        ASSERT_EQ(area->ViewPort()->Items().size(), 1);
        // The link passed in only names the page. The type and the applied flag checked below are
        // set by the area.
        TVantLink link;
        link.SetTargetPageID(other->GetID());
        area->SetLinktoChildren(&link);
        TVantLink* applied = area->ViewPort()->Links().Items().First();
        ASSERT_TRUE(applied);
        EXPECT_EQ(applied->LinkType, ltIncludePage);
        EXPECT_TRUE(applied->IsApplyIncludePage);
        EXPECT_EQ(applied->TargetPageID(), other->GetID());
        EXPECT_EQ(area->LinkedPageID(), other->GetID());
        const pugi::xml_node props = area->ViewPort()->GetXmlNode().child("controlProperties");
        EXPECT_TRUE(props.child("links"));
        // A missing node in pugixml gives a null first child, so this holds whether the element is
        // absent or just empty.
        EXPECT_FALSE(props.child("groupChildrenDescriptors").first_child());
    }

    // The content reaches to 10 + 80 = 90 and 10 + 30 = 40, less than the area's 200 x 100 both
    // ways, so there is no distance to scroll.
    TEST_F(ScrollAreaTest, ContentSmallerThanTheAreaStaysAtTheOrigin)
    {
        Load(AreaXml(ContainerControl("Button", "B", 10, 10, 80, 30, 0)));
        TVantScrollArea* area = ScrollArea();
        ASSERT_TRUE(area);
        EXPECT_EQ(area->ViewPort()->Size(), QSizeF(90, 40));
        Worker->SetIsPreview(true);
        ASSERT_TRUE(area->ScrollLay());
        // The view port takes the mouse only in preview, and the end of the test checks that this
        // is turned back.
        EXPECT_TRUE(area->ViewPort()->HitTest());
        Drag(area, QPointF(50, 50), QPointF(10, 5));
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, 0));
        // The pointer has to enter the area first, or the wheel would be ignored for that reason
        // and not for the content's size.
        area->DoMouseEnter();
        Wheel(-120);
        Wheel(120);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, 0));
        Worker->SetIsPreview(false);
        // Leaving preview also drops the scroll layer.
        EXPECT_FALSE(area->ScrollLay());
        EXPECT_FALSE(area->ViewPort()->HitTest());
    }

    // The content reaches to 310 x 330 in an area of 200 x 100, so it can scroll by 110 sideways
    // and 230 down.
    TEST_F(ScrollAreaTest, DragsScrollVerticallyUnlessSidewaysIsAllowedAndStayWithinTheArea)
    {
        Load(AreaXml(ContainerControl("Button", "B", 10, 300, 300, 30, 0)));
        TVantScrollArea* area = ScrollArea();
        ASSERT_TRUE(area);
        ASSERT_EQ(area->ViewPort()->Size(), QSizeF(310, 330));
        Worker->SetIsPreview(true);
        TScrollLay* lay = area->ScrollLay();
        ASSERT_TRUE(lay);
        EXPECT_EQ(lay->MaxValue(), QSizeF(310, 330));
        EXPECT_EQ(lay->ViewportSize(), QSizeF(200, 100));

        // The pointer moves by (-30, -40). Only the -40 counts, since scrolling sideways is off by
        // default.
        Drag(area, QPointF(60, 60), QPointF(30, 20));
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, -40));
        // The layer's position has the opposite sign to the view port's: content moved up by 40 is
        // a scroll position of 40.
        EXPECT_EQ(lay->VPosition(), 40);
        EXPECT_EQ(lay->HPosition(), 0);
        area->SetCanHoriScroll(true);
        // This drag of (-30, -10) adds to the one before, giving x = -30 and y = -40 - 10 = -50.
        Drag(area, QPointF(60, 60), QPointF(30, 50));
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(-30, -50));
        // Far past either end: the content's edge stops at the area's.
        Drag(area, QPointF(0, 0), QPointF(-1000, -1000));
        // The limits are 200 - 310 = -110 and 100 - 330 = -230.
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(-110, -230));
        Drag(area, QPointF(0, 0), QPointF(1000, 1000));
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, 0));
        // A move without the button pressed scrolls nothing.
        area->MouseMove(TShiftState(), 10, 10);
        // With ssLeft this move of 60 upwards would scroll, so only the missing button keeps the
        // content still.
        area->MouseMove(TShiftState(), 10, -50);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, 0));
    }

    // One notch is a delta of 120, and a negative one moves the content up. Exactly 30 also shows
    // that the notch is handled once, as a second handling would give 60.
    TEST_F(ScrollAreaTest, OneWheelNotchMovesThirtyOnceWhileThePointerIsInside)
    {
        Load(AreaXml(ContainerControl("Button", "B", 10, 300, 80, 30, 0)));
        TVantScrollArea* area = ScrollArea();
        ASSERT_TRUE(area);
        Worker->SetIsPreview(true);
        ASSERT_TRUE(area->ScrollLay());
        // Outside the area the wheel leaves it alone.
        Wheel(-120);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, 0));
        // Entering makes the area the one the wheel acts on, and leaving ends that.
        area->DoMouseEnter();
        EXPECT_TRUE(area->IsWheelActive());
        Wheel(-120);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, -30));
        EXPECT_EQ(area->ScrollLay()->VPosition(), 30);
        // One notch down and one up cancel out, so the content is back at -30.
        Wheel(-120);
        Wheel(120);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, -30));
        // Twenty notches would be 600, but the content stops at 100 - 330 = -230.
        for (int i = 0; i < 20; ++i)
            Wheel(-120);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, -230));
        // The content is at its lower end, where a notch up could move it, so its staying still
        // comes from the pointer having left.
        area->DoMouseLeave();
        Wheel(120);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, -230));
        // Leaving preview unhooks the wheel.
        Worker->SetIsPreview(false);
        // Entering must no longer make the area active, though the content is still away from the
        // origin and could move.
        area->DoMouseEnter();
        Wheel(120);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, -230));
    }

    // The two buttons together start at (40, 60) and end at (150, 220). The blank platform takes
    // that start off both, so the second goes from (100, 200) to (60, 140) and the view port
    // shrinks to 110 x 160.
    TEST_F(ScrollAreaTest, OnTheBlankPlatformIncludedContentMovesToTheOrigin)
    {
        const QByteArray inside =
            ContainerControl("Button", "B1", 40, 60, 80, 30, 0) + ContainerControl("Button", "B2", 100, 200, 50, 20, 1);
        // Other platforms keep the page's places: the view port reaches to the content's edges.
        Load(AreaXml(inside));
        ASSERT_TRUE(ScrollArea());
        EXPECT_EQ(ScrollArea()->ViewPort()->Size(), QSizeF(150, 220));
        EXPECT_EQ(Com(QStringLiteral("B1"))->Position(), QPointF(40, 60));
        Worker->Clear(false, false);

        TVantProjectParams blank;
        blank.Create(MtBlank, QSizeF(1024, 768));
        // The worker gets its platform when it is built, so changing it takes a new one.
        delete Worker;
        Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), blank);
        Load(AreaXml(inside));
        ASSERT_TRUE(ScrollArea());
        EXPECT_EQ(Com(QStringLiteral("B1"))->Position(), QPointF(0, 0));
        EXPECT_EQ(Com(QStringLiteral("B2"))->Position(), QPointF(60, 140));
        EXPECT_EQ(ScrollArea()->ViewPort()->Size(), QSizeF(110, 160));
    }

    // The included buttons reach to 10 + 80 = 90 and 250 + 30 = 280, which becomes the view port's
    // size and the scroll range.
    TEST_F(ScrollAreaTest, APreviewShowsTheIncludedPageInTheViewPortAndRepeatsNoID)
    {
        TVantPage* included = AddPage(ContainersPage(ContainerControl("Button", "IB1", 10, 10, 80, 30, 0) +
                                                     ContainerControl("Button", "IB2", 10, 250, 80, 30, 1)));
        Load(AreaXml(QByteArray(), included->GetID()));
        ASSERT_TRUE(ScrollArea());
        // While editing, the view port has only its link. The included page is brought in by the
        // load in preview.
        EXPECT_TRUE(ScrollArea()->ViewPort()->Items().isEmpty());
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(Page, {}, false, false);
        // The area is fetched again after the page was reloaded.
        TVantScrollArea* area = ScrollArea();
        ASSERT_TRUE(area);
        ASSERT_EQ(area->ViewPort()->Items().size(), 2);
        EXPECT_EQ(area->ViewPort()->Size(), QSizeF(90, 280));
        for (TVantComponent* com : area->ViewPort()->Items()) {
            // The copies get new IDs, so they cannot be confused with the components of the page
            // they come from.
            EXPECT_NE(com->ID(), QStringLiteral("IB1"));
            EXPECT_NE(com->ID(), QStringLiteral("IB2"));
        }
        ASSERT_TRUE(area->ScrollLay());
        EXPECT_EQ(area->ScrollLay()->MaxValue(), QSizeF(90, 280));
        area->DoMouseEnter();
        // A delta of -240 is two notches, 2 * 30 = 60, well within the 180 the content can scroll.
        Wheel(-240);
        EXPECT_EQ(area->ViewPort()->Position(), QPointF(0, -60));
    }

    TEST_F(ScrollAreaTest, APageShowingItselfInTwoAreasRepeatsNoID)
    {
        // The page is added empty first, because its own ID has to be known before it can be
        // written into its links.
        TVantPage* page = AddPage(QByteArray());
        const QString id = page->GetID();
        const QByteArray second = AreaXml(QByteArray(), id, "SA2");
        page->GetPageDocument()->Load(
            ContainersPage(ContainerControl("Button", "OWN", 300, 10, 80, 30, 1) + AreaXml(QByteArray(), id) + second));
        // This gives the page with its includes copied in. Copying has to stop at the page itself,
        // or it would not end.
        std::unique_ptr<pugi::xml_document> flat = TComXmlHelper::GetRealPageXmlSource(page);
        ASSERT_TRUE(flat);
        QStringList ids;
        int buttons = 0;
        // A std::function held by reference lets the lambda call itself, so controls nested at any
        // depth are collected.
        std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& ANode) {
            for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling()) {
                if (QLatin1String(child.name()) == QLatin1String("control")) {
                    ids << QString::fromUtf8(child.attribute("controlID").value());
                    if (QLatin1String(child.attribute("controlTypeID").value()) == QLatin1String("Button"))
                        ++buttons;
                }
                walk(child);
            }
        };
        walk(flat->document_element());
        // The page itself, then one copy of it in each area (each stopping where the page
        // would be copied into itself again).
        EXPECT_EQ(buttons, 3);
        // A set drops repeated values, so the sizes are equal only if no ID occurs twice.
        EXPECT_EQ(ids.size(), int(QSet<QString>(ids.begin(), ids.end()).size()));
    }

    // ---- stored pages ----

    TEST_F(ScrollAreaTest, TheFixturePagesLoadWriteBackIdenticalAndPreviewTheIncludedPage)
    {
        // The included page goes in first, so that its ID can be put into the text of the page
        // that links to it.
        TVantPage* included = AddFixturePage(QStringLiteral("components/containers/included-page.vbx"));
        QFile file(FixturePath(QStringLiteral("components/containers/content-panels.vbx")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The fixture names the included page by a mark that becomes the page's ID here.
        const QByteArray text = file.readAll().replace("INCLUDED-PAGE", included->GetID().toUtf8());
        // The expected document is parsed from the same text the page gets, with the ID already
        // filled in, so any difference comes from loading and saving.
        pugi::xml_document expected;
        ASSERT_TRUE(expected.load_buffer(text.constData(), size_t(text.size())));
        Page = AddPage(text, QStringLiteral("Content panels"));
        ASSERT_TRUE(Worker->LoadPage(Page, false, false));
        ASSERT_TRUE(Worker->SavePageComsData(false));
        EXPECT_EQ(ElementText(Page->GetPageDocument()->GetControlsData()),
                  ElementText(expected.document_element().child("controls")));
        // The applied view ports hold no children in the page.
        int applied = 0;
        // The expected text stands for the saved page too, as the two were just found equal.
        for (const pugi::xpath_node& port :
             expected.document_element().select_nodes("//control[@controlTypeID='ScrollViewPort']")) {
            const pugi::xml_node props = port.node().child("controlProperties");
            // View ports without an applied link may hold children of their own and are passed
            // over.
            if (!props.child("links").child("link").attribute("isApplyIncludePage").as_bool())
                continue;
            ++applied;
            EXPECT_FALSE(props.child("groupChildrenDescriptors"));
        }
        // The count makes sure the loop really met applied view ports and did not pass for lack of
        // them.
        EXPECT_EQ(applied, 2);

        // In preview the included page's components fill the applied view ports.
        Worker->SetIsPreview(true);
        Worker->LoadPageInPreviewState(Page, {}, false, false);
        QList<TVantComponent*> all;
        // The areas may sit inside other containers, so components of all levels are gathered.
        Root()->GetAllChildComs(all);
        QStringList shown;
        for (TVantComponent* com : all)
            if (auto* area = qobject_cast<TVantScrollArea*>(com)) {
                QStringList captions;
                for (TVantComponent* inside : area->ViewPort()->Items())
                    captions << inside->Caption();
                shown << captions.join(QLatin1Char('+'));
            }
        // Sorting makes the comparison independent of the order in which the areas are found. A
        // view port with nothing in it gives an empty text, which comes first.
        shown.sort();
        EXPECT_EQ(shown,
                  (QStringList{QString(), QStringLiteral("Sign in+Forgot your password?"),
                               QStringLiteral("Sign in+Forgot your password?")}));
    }

} // namespace
} // namespace vantplex::test

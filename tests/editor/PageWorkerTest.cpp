// The page worker: construction, loading a page onto its scene, writing it back, failed
// loads, pages that go away, masters counted on saving, and the value records of undoable
// steps.
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <functional>

#include "PageWorkerFixture.h"
#include "components/VantGroup.h"
#include "components/VantTextComponent.h"
#include "components/kinds/shapes/VantArrow.h"
#include "components/kinds/text/VantButton.h"
#include "components/kinds/text/VantLabel.h"
#include "components/kinds/text/VantTextInput.h"
#include "editor/SnapshotHooks.h"
#include "editor/shell/VantShellFrame.h"
#include "foundation/core/VantException.h"
#include "foundation/core/XmlValues.h"
#include "project/VantKinds.h"
#include "project/VantMasterPage.h"

// The test classes have internal linkage, so that the program's own master class can
// share the name (which the factory checks) without a clash.
namespace {

// A master instance for the tests: it writes its master's ID back as it read it; with
// ThrowOnWrite it fails to write itself.
class TVantMaster : public TVantGroup {
    Q_OBJECT
public:
    // Passes type ID, parent group and z-order on unchanged, so an instance starts as a plain
    // group. TestMasterID stays empty until a test fills it, and until then PropertyToXML falls
    // back on the masterID of the component's own element.
    TVantMaster(TVantGroupBase* AParentGroup, const QString& AComTypeID, int AZOrder)
        : TVantGroup(AParentGroup, AComTypeID, AZOrder)
    {
    }
    // Reads the master's ID, lets the group write its properties, then puts the ID on the element.
    // On saving this is the only place where these tests put masterID into the written page, so
    // the master's count of uses depends on it.
    void PropertyToXML(pugi::xml_node AComNode) override
    {
        // Thrown before anything goes into AComNode, so this component leaves its element as it
        // was handed in. The worker is expected to catch the exception, report ErrSavePage and
        // return false; a test that sets the flag does not catch anything itself.
        if (ThrowOnWrite)
            throw TVantException(QStringLiteral("cannot write"));
        // An ID set by the test wins over the one in the element. An instance loaded from a page
        // leaves TestMasterID empty and keeps the masterID it was read with; an instance made by
        // the factory in a test has no such attribute to fall back on.
        const QString masterID =
            TestMasterID.isEmpty() ? XmlAttrText(XmlElement().attribute("masterID")) : TestMasterID;
        // The group writes first and masterID is set after it, so the value chosen above is the
        // one that stands in the element, whatever the base class put there.
        TVantGroup::PropertyToXML(AComNode);
        XmlSetAttr(AComNode, "masterID", masterID);
    }
    // Static because the instances are made by the factory while a page loads, before a test can
    // reach them. The flag holds for the whole process, so a test that turns it on has to turn it
    // off straight after the call under test, or later saves fail too.
    static inline bool ThrowOnWrite = false;
    // The master of an instance made without an element.
    QString TestMasterID;
};

// A shape for the tests (the program makes none yet): a button by another name. With
// AskPage it asks its page's default text size while it writes itself, and with SetPage
// sets it one larger; KeptWhileWritten: whether the page's document was compact then.
class TVantShape : public TVantButton {
    Q_OBJECT
public:
    using TVantButton::TVantButton;
    // Runs while the worker is writing the page, which is what makes it useful: the page's
    // document is asked, and if wanted changed, in the middle of a save. What was found is left in
    // Asked and KeptWhileWritten for the test to read afterwards; the element itself is then
    // written as for a button.
    void PropertyToXML(pugi::xml_node AComNode) override
    {
        // With AskPage off the pointer is null, no page is looked up, and the shape writes itself
        // exactly like a button. Tests that register the shape just to have a second kind rely on
        // that.
        if (IVantPageWorker* worker = AskPage ? PageWorker() : nullptr) {
            if (IVantPage* page = worker->CurrentPage()) {
                // The document comes through the page's interface, so it is cast to the class that
                // has the font size and the compact state. The result is used unchecked: a shape
                // may be written with AskPage on only when the page shown has a document of this
                // class.
                auto* document = dynamic_cast<TVantBasePageDocument*>(page->GetPageDocument());
                // Asking is not always free of effects: on a page whose XML has no param element,
                // reading the font defaults adds that element and so brings the page's tree back.
                // With a param element the page can stay compact.
                Asked = document->GetFontSize();
                // Asked keeps the value from before the change. A page with a font size of 15
                // leaves 15 in Asked and gets 16 in its document.
                if (SetPage)
                    document->SetFontSize(Asked + 1);
                // Taken after the question and the possible change, so it tells whether either of
                // them made the page read its tree back. Taken earlier it would merely repeat the
                // state the save began with.
                KeptWhileWritten = document->IsCompact();
            }
        }
        TVantButton::PropertyToXML(AComNode);
    }
    // The switches and the findings are static for the same reason as in the master above: the
    // loader makes the shapes, and the test has no object to set them on. AskPage has to be put
    // back when the test ends, since other tests register this class as well.
    static inline bool AskPage = false;
    static inline bool SetPage = false;
    // A test sets this to -1 before a save. If it is still -1 afterwards no shape was written with
    // AskPage on, which keeps an answer from an earlier save from passing as a new one.
    static inline int Asked = -1;
    static inline bool KeptWhileWritten = false;
};

// Puts a component into a group the way grouping does (the page loader itself places
// master instances on the page only).
class TGroupInsertion : public TVantGroup {
public:
    // Bypasses the loader and the selection and puts ACom straight into AGroup's list. The
    // component should have been created with AGroup as its parent, as the one caller does, so
    // that parent and list agree.
    static void Insert(TVantGroup* AGroup, TVantComponent* ACom)
    {
        // Naming InsertItem through the derived class is what C++ asks for when a protected
        // member's address is taken, while the pointer's type still lets it be applied to any
        // TVantGroup. The written-out type also picks the overload that takes a component and an
        // index.
        void (TVantGroup::*insert)(TVantComponent*, int) = &TGroupInsertion::InsertItem;
        (AGroup->*insert)(ACom, -1);
    }
};

} // namespace

namespace vantplex::test {
namespace {

    // Serves twice: as the controlID of the master element handed to AddMaster and as the masterID
    // that MasterElement writes into each instance. The two have to be equal for an instance on a
    // page to be counted as a use of that master.
    const char* const KMasterID = "A9000000-0000-4000-8000-000000000001";

    // The page has no param element, no mobileScreenScale and no controlCount. Tests that need one
    // of them insert it by replacing text such as </controls> or from="FmLocal", so those
    // spellings must stay as they are: a QByteArray replace that finds nothing changes nothing and
    // reports nothing.
    QByteArray PageWithControls(const QByteArray& AControls)
    {
        return R"(<?xml version="1.0" encoding="utf-8"?><vantup version="3.2" platform="MtDesktop" defaultW="1024" )"
               R"(defaultH="768" measureW="1024" measureH="768" from="FmLocal"><controls>)" +
            AControls + "</controls></vantup>";
    }

    // A button 80 x 30 at y 10, so one at x 10 ends at 90, where the next may begin. Callers swap
    // the type or cut out the z-order by the exact texts "Button" and zOrder="0" with its leading
    // blank; changing quotes or spacing here would quietly disarm those tests.
    QByteArray ButtonElement(const char* AID, int AX, int AZOrder)
    {
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="Button" isShow="True" caption="B" x="%2" )"
                              R"(y="10" w="80" h="30" zOrder="%3"/>)")
            .arg(QLatin1String(AID))
            .arg(AX)
            .arg(AZOrder)
            .toUtf8();
    }

    // Ends in a single "/>", which callers replace with a body of child elements to get an
    // instance or a master that holds something. A second "/>" in this text would be replaced too
    // and break the XML.
    QByteArray MasterElement(const char* AID, int AZOrder)
    {
        // Both IDs go into one arg call, which fills %1 and %2 in a single pass, so a percent sign
        // in the first could not be taken for a marker of the second.
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="Master" masterID="%2" isShow="True" )"
                              R"(caption="M" x="10" y="100" w="80" h="30" zOrder="%3"/>)")
            .arg(QLatin1String(AID), QLatin1String(KMasterID))
            .arg(AZOrder)
            .toUtf8();
    }

    // AChildren is the plain text of control elements, put where the loader looks for a group's
    // children. Calls can be nested to build groups in groups; the z-orders of the children count
    // from 0 again within each group.
    QByteArray GroupElement(const char* AID, int AZOrder, const QByteArray& AChildren)
    {
        // The children are appended after the markers are filled, not passed as an argument, so
        // nothing inside them is read as a marker and they are not converted to QString and back.
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="__group__" isShow="True" caption="G" x="300" )"
                              R"(y="300" w="200" h="200" zOrder="%2"><controlProperties><groupChildrenDescriptors>)")
                   .arg(QLatin1String(AID))
                   .arg(AZOrder)
                   .toUtf8() +
            AChildren + "</groupChildrenDescriptors></controlProperties></control>";
    }

    // ---- construction ----

    TEST(PageWorkerCreateTest, OnlyAScrollAreaMayOwnTheWorker)
    {
        // An ordinary widget as owner. The constructor has to notice this itself and throw;
        // reaching FAIL means it accepted the widget, and the worker on the stack is then
        // destroyed as the test returns.
        QWidget notAnArea;
        TVantProjectParams params;
        try {
            TVantPageWorker worker(&notAnArea, QSizeF(1200, 800), params);
            FAIL() << "created without a scroll area";
        } catch (const TVantException& error) {
            EXPECT_EQ(error.Message(), "TVantPageWorker must be created in a TScrollArea container.");
        }
        // C++ does not run the destructor of an object whose constructor threw. Had the worker
        // announced itself as the current one before checking its owner, nothing would have taken
        // that back and a pointer to a dead object would stay here.
        EXPECT_EQ(CurrentPageWorker(), nullptr);
    }

    // Checks the wiring that the constructor sets up: the worker is the first child of the area's
    // control, the root group hangs on the worker's content, is the active group, and lies on the
    // area's scene. The worker starts hidden and in normal state.
    TEST_F(PageWorkerTest, IsTheCurrentPageWorkerUntilItGoes)
    {
        EXPECT_EQ(CurrentPageWorker(), Worker);
        EXPECT_EQ(Worker->Status(), WsNormal);
        EXPECT_FALSE(Worker->Visible());
        EXPECT_EQ(Worker->ParentControl(), Area->AreaControl());
        EXPECT_EQ(Area->AreaControl()->Controls().first(), Worker);
        EXPECT_EQ(Worker->ActiveGroup(), Worker->RootGroup());
        EXPECT_EQ(Worker->RootGroup()->ParentControl(), Worker->Content());
        EXPECT_EQ(Worker->RootGroup()->RootPageWorker(), Worker);
        EXPECT_EQ(Worker->RootGroup()->scene(), Area->Scene());
        // The pointer is cleared along with the object because TearDown deletes Worker again;
        // deleting a null pointer does nothing, deleting the old one twice would be undefined
        // behaviour.
        delete Worker;
        Worker = nullptr;
        EXPECT_EQ(CurrentPageWorker(), nullptr);
    }

    // The destructor saves the page being shown, although the load was called without saving. The
    // last argument of LoadPage concerns the page left at that moment, not what happens to the new
    // page later on.
    TEST_F(PageWorkerTest, AWorkerThatGoesSavesThePageShown)
    {
        TVantPage* page = AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000A9", 10, 0)));
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        Worker->RootGroup()->Items().first()->SetX(250);
        delete Worker;
        Worker = nullptr;
        // The page belongs to the project document, not to the worker, so it can still be read
        // here. Both the count and the moved position must have been written: 10 became 250.
        const pugi::xml_node controls = page->GetPageDocument()->GetControlsData();
        EXPECT_STREQ(controls.attribute("controlCount").value(), "1");
        EXPECT_STREQ(controls.first_child().attribute("x").value(), "250");
    }

    // ---- loading and saving ----

    TEST_F(PageWorkerTest, FixturePageLoadsAndWritesBackTheSameControls)
    {
        // The same file read by pugixml alone, without the project's own classes, so that the
        // comparison at the end has a side which the loader and the writer have not touched.
        pugi::xml_document expected;
        ASSERT_TRUE(expected.load_file(FixturePath("editor/page.vbx").toUtf8().constData()));
        TVantPage* page = AddFixturePage(QStringLiteral("editor/page.vbx"));
        QStringList events;
        // Called before any component exists: the root group still has 0 items at this point. The
        // event texts carry the item count so that the list checked below proves when each hook
        // runs, not just that it runs.
        Worker->OnBeforePageLoad = [&](QObject* ASender, TVantPage* APage) {
            EXPECT_EQ(ASender, Worker);
            events << "before " + APage->GetID() + " " + QString::number(Worker->RootGroup()->Items().size());
        };
        // Called when the components are on the canvas but the status is still WsLoadingPage. A
        // listener that reacts to changes can thus tell those made by the load from those made by
        // the user.
        Worker->OnAfterPageLoad = [&](QObject*, TVantPage* APage) {
            events << "after " + APage->GetID() + " " + QString::number(Worker->RootGroup()->Items().size()) + " " +
                    QVariant::fromValue(Worker->Status()).toString();
        };

        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        EXPECT_EQ(events,
                  QStringList({"before " + page->GetID() + " 0", "after " + page->GetID() + " 5 WsLoadingPage"}));
        EXPECT_EQ(Worker->Status(), WsNormal);
        EXPECT_EQ(Worker->CurrentPage(), page);
        EXPECT_EQ(static_cast<IVantPage*>(page), CurrentPageWorker()->CurrentPage());
        // Counts the components inside groups as well: 5 lie directly on the page, 8 in all, so 3
        // are inside groups. The controlCount written on saving follows the same rule.
        EXPECT_EQ(Worker->RootGroup()->GetComCount(), 8);
        // A desktop page without a size of its own takes its default size, in the window
        // chrome.
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(1024, 768));
        // The worker is larger than its content by the window chrome: 1024 + 8 + 8 = 1040 wide and
        // 768 + 30 + 8 = 806 high.
        EXPECT_EQ(Worker->Size(), QSizeF(1040, 806));
        EXPECT_EQ(Worker->PageScale(), QSizeF(1, 1));
        // The four kinds live on the scene.
        QStringList kinds;
        for (TVantComponent* com : Worker->RootGroup()->Items())
            kinds << com->metaObject()->className();
        EXPECT_EQ(kinds, QStringList({"TVantButton", "TVantGroup", "TVantLabel", "TVantTextInput", "TVantALink"}));

        ASSERT_TRUE(Worker->SavePageComsData(false));
        const pugi::xml_node written = page->GetPageDocument()->GetControlsData();
        // Compared as printed text, so the order of elements and attributes counts as well as
        // their values. ElementText prints start and end tags even for empty elements, which keeps
        // the two ways of writing nothing from showing up as a difference.
        EXPECT_EQ(ElementText(written), ElementText(expected.child("vantup").child("controls")));
        EXPECT_STREQ(written.attribute("controlCount").value(), "8");
    }

    // AddPage skips Load for empty text, so the page has the document it was created with. Saving
    // still writes the controls element with a count, so a page without components reads as 0 and
    // not as a page without a count.
    TEST_F(PageWorkerTest, EmptyPageWritesACountOfZeroAndUsesNoMaster)
    {
        TVantPage* page = AddPage(QByteArray());
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        ASSERT_TRUE(Worker->SavePageComsData(false));
        const pugi::xml_node controls = page->GetPageDocument()->GetControlsData();
        EXPECT_EQ(ElementText(controls), "<controls controlCount=\"0\"></controls>\n");
    }

    // Having no page to save is a success, not an error: the call returns true, and so a caller
    // may save without first asking whether a page is shown. Clear with its saving argument set
    // must cope with that as well.
    TEST_F(PageWorkerTest, SavingWithoutAPageChangesNothing)
    {
        EXPECT_TRUE(Worker->SavePageComsData(false));
        EXPECT_EQ(Worker->CurrentPage(), nullptr);
        Worker->Clear(false, true);
        EXPECT_EQ(Worker->Status(), WsNormal);
    }

    // The last argument of LoadPage decides what becomes of edits on the page being left. Without
    // it the components are dropped and the document keeps x = 10; with it the document gets x =
    // 200.
    TEST_F(PageWorkerTest, LoadingAnotherPageSavesTheFirstOnlyWhenAsked)
    {
        TVantPage* first = AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000A1", 10, 0)));
        TVantPage* second = AddPage(QByteArray());
        ASSERT_TRUE(Worker->LoadPage(first, false, false));
        Worker->RootGroup()->Items().first()->SetX(200);
        ASSERT_TRUE(Worker->LoadPage(second, false, false));
        EXPECT_EQ(Worker->RootGroup()->Items().size(), 0);
        EXPECT_STREQ(first->GetPageDocument()->GetControlsData().first_child().attribute("x").value(), "10");

        ASSERT_TRUE(Worker->LoadPage(first, false, false));
        Worker->RootGroup()->Items().first()->SetX(200);
        ASSERT_TRUE(Worker->LoadPage(second, false, true));
        // The page left keeps its saved document compactly, as the same bytes; the page
        // shown, kept when it was left before, is shown without reading its tree back.
        EXPECT_TRUE(first->GetPageDocument()->IsCompact());
        EXPECT_TRUE(second->GetPageDocument()->IsCompact());
        // Taken while the page is still compact. Saving to a stream does not read the tree back,
        // but GetControlsData two steps further on does, and the second SaveToStream then has to
        // give the same bytes from the tree. Swapping these steps would leave the compact form
        // untested.
        const QByteArray kept = first->SaveToStream();
        EXPECT_TRUE(first->GetPageDocument()->IsCompact());
        EXPECT_STREQ(first->GetPageDocument()->GetControlsData().first_child().attribute("x").value(), "200");
        EXPECT_FALSE(first->GetPageDocument()->IsCompact());
        EXPECT_EQ(first->SaveToStream(), kept);

        // Reload drops what was not saved.
        ASSERT_TRUE(Worker->LoadPage(first, false, false));
        // This edit exists just on the canvas. Reload makes the components anew from the document,
        // where x is still the 200 saved earlier, so 300 is gone.
        Worker->RootGroup()->Items().first()->SetX(300);
        ASSERT_TRUE(Worker->Reload());
        EXPECT_EQ(Worker->RootGroup()->Items().first()->X(), 200);
    }

    // Goes through three kinds of leaving in turn: with nothing changed, with a component moved,
    // and with the document changed directly. The stored bytes may change in the last two and must
    // not in the first, even when saving was asked for.
    TEST_F(PageWorkerTest, AKeptPageShownAgainSavesTheSameBytesUntilItChanges)
    {
        TVantPage* page = AddFixturePage(QStringLiteral("editor/page.vbx"));
        TVantPage* other = AddPage(QByteArray());
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        ASSERT_TRUE(Worker->LoadPage(other, false, true));
        ASSERT_TRUE(page->GetPageDocument()->IsCompact());
        const QByteArray kept = page->SaveToStream();
        // Shown and left again, saved or not: the same bytes.
        for (const bool save : {false, true, true}) {
            // The first round leaves without saving, the next two with it. The second saving round
            // starts from what the first one stored, so a save that alters its own output each
            // time would be caught.
            ASSERT_TRUE(Worker->LoadPage(page, false, save));
            ASSERT_TRUE(Worker->LoadPage(other, false, save));
            ASSERT_TRUE(page->GetPageDocument()->IsCompact());
            EXPECT_EQ(page->SaveToStream(), kept);
        }
        // Changed and saved on leaving: the change is kept, in a new compact form.
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        TVantComponent* moved = Worker->RootGroup()->Items().first();
        const QString movedID = moved->ID();
        moved->SetX(moved->X() + 7);
        // Read back from the component instead of computed, because positions are floats and the
        // setter may have its own say. What is compared later is what the component really held
        // when it was saved.
        const float x = moved->X();
        ASSERT_TRUE(Worker->LoadPage(other, false, true));
        ASSERT_TRUE(page->GetPageDocument()->IsCompact());
        const QByteArray changed = page->SaveToStream();
        EXPECT_NE(changed, kept);
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        const QList<TVantComponent*>& shown = Worker->RootGroup()->Items();
        // Looked up by ID, so the check does not depend on the place the component has in the list
        // after the page is loaded again.
        const auto again =
            std::find_if(shown.begin(), shown.end(), [&](TVantComponent* c) { return c->ID() == movedID; });
        ASSERT_NE(again, shown.end());
        EXPECT_EQ((*again)->X(), x);
        ASSERT_TRUE(Worker->LoadPage(other, false, true));
        EXPECT_EQ(page->SaveToStream(), changed);
        // A change made on the page's document itself, with no component shown.
        XmlSetAttr(page->GetPageDocument()->GetRootNode(), "measureW", QStringLiteral("1000"));
        // The page is left without saving, yet the new measureW has to survive: it was set in the
        // page's own document, and the saving argument is about what the components hold.
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        ASSERT_TRUE(Worker->LoadPage(other, false, false));
        ASSERT_TRUE(page->GetPageDocument()->IsCompact());
        const QByteArray resized = page->SaveToStream();
        EXPECT_TRUE(resized.contains("measureW=\"1000\""));
        // A separate document parses the stored bytes, which shows that the value can be read back
        // from them and not just that the text contains it.
        TVantPageDocument reread(page);
        reread.Load(resized);
        EXPECT_EQ(reread.GetPageSize().width(), 1000);
    }

    // The components of a page read back from its kept text take their elements from a
    // second reading of that text: each holds its page element as the load left it (a
    // group without its children's elements), with z-orders written where missing and
    // empty texts as the page has them, however often and in whichever way the page is
    // shown; the page's own tree stays whole, and what the element store holds does not
    // grow from one showing to the next.
    TEST_F(PageWorkerTest, AKeptPageShownAgainGivesEachComponentItsPageElement)
    {
        // A button without its z-order attribute. It goes into the innermost group, so the load
        // has to fill in a missing value two levels down and not just on the page itself.
        QByteArray unordered = ButtonElement("B1000000-0000-4000-8000-0000000000C5", 40, 0);
        unordered.replace(" zOrder=\"0\"", "");
        // Seven components: a button, a group with a button and an inner group with one more
        // button, and two further buttons, the last under another type name. The IDs end in C1 to
        // C7, and the checks below count on exactly seven.
        QByteArray xml = PageWithControls(
            ButtonElement("B1000000-0000-4000-8000-0000000000C1", 10, 0) +
            GroupElement("B1000000-0000-4000-8000-0000000000C2", 1,
                         ButtonElement("B1000000-0000-4000-8000-0000000000C3", 0, 0) +
                             GroupElement("B1000000-0000-4000-8000-0000000000C4", 1, unordered)) +
            ButtonElement("B1000000-0000-4000-8000-0000000000C6", 90, 2) +
            ButtonElement("B1000000-0000-4000-8000-0000000000C7", 130, 3).replace("\"Button\"", "\"Canvas\""));
        // Groups write a "basic" element when their own has none.
        xml.replace("<controlProperties><groupChildrenDescriptors>",
                    "<controlProperties><basic/><groupChildrenDescriptors>");
        // Old pages' "Canvas" is read as "Shape".
        TVantFactory factory;
        // The kinds are registered in a factory of the test's own, so that adding the test's shape
        // does not alter the one the rest of the program's tests use.
        RegisterVantKinds(factory);
        factory.RegisterClass<TVantShape>(QStringLiteral("Shape"));
        SetComFactory(&factory);
        // Sets the program's factory again when the test ends, also when an ASSERT returns early.
        // It is declared after the local factory and so is destroyed before it, which means the
        // global pointer does not outlast the object it points to.
        struct TFactoryBack {
            ~TFactoryBack() { SetComFactory(GetVantFactory()); }
        } factoryBack;
        TVantPage* page = AddPage(xml);
        TVantPage* other = AddPage(QByteArray());
        // An empty text, which the kept text cannot carry.
        page->GetPageDocument()->GetControlsData().first_child().append_child("note").append_child(pugi::node_pcdata);
        // Kept as it was read: the first showing reads its components from the kept text,
        // with the z-order missing and the old kind.
        page->GetPageDocument()->Compact();
        ASSERT_TRUE(page->GetPageDocument()->IsCompact());

        // Live bytes of the XML trees (the element store's included).
        static qint64 live = 0;
        // pugixml takes plain function pointers, and a lambda converts to one only without
        // captures; that is why the byte counter is static. The present functions are fetched
        // first so they can be put back.
        const auto allocate = pugi::get_memory_allocation_function();
        const auto deallocate = pugi::get_memory_deallocation_function();
        pugi::set_memory_management_functions(
            [](size_t ASize) -> void* {
                // Counted by the size malloc really gave, not by ASize: on release nothing but the
                // pointer is known, so both sides must use the same measure or the sum would
                // drift. Blocks made before the swap are subtracted when freed too, so only
                // differences of the counter mean anything.
                void* block = std::malloc(ASize);
                live += qint64(malloc_usable_size(block));
                return block;
            },
            [](void* ABlock) {
                // Asked before the block is freed; afterwards the pointer may not be used for
                // that.
                live -= qint64(malloc_usable_size(ABlock));
                std::free(ABlock);
            });
        // Restores the functions even when an assertion ends the test early. Trees made in between
        // outlive this object, since the fixture clears up after the test body, and can still be
        // released by pugixml's default functions, because the counting ones use malloc and free
        // as well.
        struct TRestore {
            pugi::allocation_function Allocate;
            pugi::deallocation_function Deallocate;
            ~TRestore() { pugi::set_memory_management_functions(Allocate, Deallocate); }
        } restore{allocate, deallocate};

        // Every component's element against its page element, an empty text told apart
        // from none.
        const auto text = [](const pugi::xml_node& AElement) {
            // Unlike ElementText this leaves pugixml's short form for elements without children:
            // nothing inside prints as note with a closing slash, an empty text child prints as
            // separate start and end tags. The difference is just what is being checked.
            std::ostringstream out;
            AElement.print(out, "", pugi::format_raw);
            return out.str();
        };
        // Compares each component with a copy of its element in the page's tree. Asking for the
        // controls reads the tree back, so after this call the page is no longer compact until it
        // is left; that is why it is not called in the later rounds, which are to start from the
        // kept text.
        const auto checkElements = [&]() {
            QHash<QString, std::string> expected;
            const pugi::xml_node controls = page->GetPageDocument()->GetControlsData();
            // The path finds control elements at any depth, so children of nested groups are
            // compared as well as those directly on the page.
            for (const pugi::xpath_node& found : controls.select_nodes(".//control")) {
                // A document for each copy lets the children's list be cut out without touching
                // the page. For a control without controlProperties the lookup gives a null node,
                // on which pugixml's remove_child does nothing.
                pugi::xml_document alone;
                pugi::xml_node element = alone.append_copy(found.node());
                element.child("controlProperties").remove_child("groupChildrenDescriptors");
                expected.insert(QString::fromUtf8(element.attribute("controlID").value()), text(element));
            }
            EXPECT_EQ(expected.size(), 7);
            QList<TVantComponent*> all;
            Worker->RootGroup()->GetAllChildComs(all);
            EXPECT_EQ(all.size(), 7);
            for (TVantComponent* com : all) {
                SCOPED_TRACE(com->ID().toStdString());
                // A component whose ID is not on the page gets an empty string from the hash and
                // so fails here, instead of being passed over.
                EXPECT_EQ(text(com->XmlElement()), expected.value(com->ID()));
            }
            // The element store holds the components' elements and nothing else.
            const pugi::xml_node store = Worker->RootGroup()->XmlElement().root();
            // One more than the components because the root group's own element lies in the same
            // store: 7 + 1 = 8. An element left behind by an earlier showing, or added twice,
            // would raise the number.
            EXPECT_EQ(std::distance(store.begin(), store.end()), all.size() + 1);
            for (const pugi::xml_node& element : store.children())
                EXPECT_STREQ(element.name(), "control");
        };
        // Looks through the items directly on the page, not inside groups, which is enough for the
        // IDs asked for here.
        const auto loaded = [&](const char* AID) {
            for (TVantComponent* com : Worker->RootGroup()->Items())
                if (com->ID() == QLatin1String(AID))
                    return com;
            // The cast gives this return the same type as the one in the loop; a bare nullptr
            // would make the lambda's return type ambiguous and not compile.
            return static_cast<TVantComponent*>(nullptr);
        };

        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        checkElements();
        TVantComponent* shape = loaded("B1000000-0000-4000-8000-0000000000C7");
        ASSERT_NE(shape, nullptr);
        // The component's element carries the new type name, not the "Canvas" it was read with, so
        // a later save writes the kind under which it was created.
        EXPECT_STREQ(shape->XmlElement().attribute("controlTypeID").value(), "Shape");
        ASSERT_TRUE(Worker->LoadPage(other, false, false));
        ASSERT_TRUE(page->GetPageDocument()->IsCompact());
        const QByteArray kept = page->SaveToStream();
        ASSERT_TRUE(kept.contains("<note></note>"));
        qint64 afterTenth = 0;
        // The first ten rounds may still fill buffers and caches. The 50 after them may add less
        // than 16 KB together, about 327 bytes a round, so a whole set of elements left behind
        // each time would soon show.
        for (int cycle = 1; cycle <= 60; ++cycle) {
            SCOPED_TRACE(cycle);
            ASSERT_TRUE(page->GetPageDocument()->IsCompact());
            ASSERT_TRUE(Worker->LoadPage(page, false, false));
            if (cycle <= 2) {
                checkElements();
                ASSERT_NE(loaded("B1000000-0000-4000-8000-0000000000C2"), nullptr);
                // Shown again while shown (the tree is not read back then).
                ASSERT_TRUE(Worker->Reload());
                checkElements();
            }
            ASSERT_TRUE(Worker->LoadPage(other, false, false));
            // Measured with the other page shown and this one compact, the same state in which the
            // final reading is taken after the loop. Reading it while the page is shown would
            // count its components' elements as growth.
            if (cycle == 10)
                afterTenth = live;
        }
        EXPECT_LT(live - afterTenth, 16 * 1024);
        EXPECT_EQ(page->SaveToStream(), kept);
        // The empty text reached the component's element.
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        const TVantComponent* first = loaded("B1000000-0000-4000-8000-0000000000C1");
        ASSERT_NE(first, nullptr);
        // The node itself is checked, not its text: pugixml's value for a text child that is empty
        // and for no child at all is the same empty string.
        EXPECT_EQ(first->XmlElement().child("note").first_child().type(), pugi::node_pcdata);
        // Saved on leaving, kept anew, shown again.
        ASSERT_TRUE(Worker->LoadPage(other, false, true));
        ASSERT_TRUE(page->GetPageDocument()->IsCompact());
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        checkElements();
    }

    // A page kept compactly is loaded from one reading of its text, and keeps its own tree
    // compact unless the load has something to write into it: whatever the page holds, the
    // components (text components with the page's font defaults among them), the page and
    // its master come out as they do from a page whose tree is read, the page's own tree
    // gets what the load writes there, and later edits through the page's own accessors
    // and a save land as they do there.
    TEST_F(PageWorkerTest, AKeptPageLoadsFromOneReadingAsFromItsTree)
    {
        // Each case is shown twice, once as a page with its tree and once as a compacted page with
        // the same XML, and the first serves as the measure for the second. No expected texts are
        // written out, so a change to the loader has to keep both ways alike.
        TVantFactory factory;
        RegisterVantKinds(factory);
        factory.RegisterClass<TVantMaster>(QStringLiteral("Master"));
        factory.RegisterClass<TVantShape>(QStringLiteral("Shape"));
        SetComFactory(&factory);
        struct TFactoryBack {
            ~TFactoryBack() { SetComFactory(GetVantFactory()); }
        } factoryBack;
        // A master whose component lacks its z-order and is of the old kind: the load writes
        // both into the master.
        QByteArray masterXml = MasterElement(KMasterID, 0);
        // The button put in ends in "/>" too, but replace does not search the text it has just
        // inserted, so the one closing of the master element is all that is changed.
        masterXml.replace("/>",
                          QByteArray("><controlProperties><groupChildrenDescriptors>") +
                              ButtonElement("A1000000-0000-4000-8000-0000000000E1", 5, 0)
                                  .replace(" zOrder=\"0\"", "")
                                  .replace("\"Button\"", "\"Canvas\"") +
                              "</groupChildrenDescriptors></controlProperties></control>");
        TVantMasterPage* master = Document->MasterModule()->AddMaster(QString::fromUtf8(masterXml), QImage());
        ASSERT_TRUE(master);
        // The master as it was before any load. Loading a page that uses it writes into it, so
        // each of the two showings below has to begin from these bytes for their effects to be
        // comparable.
        const QByteArray masterBytes = master->MasterDocument()->ExtractStream();

        // A page the load writes nothing into of its own (a scale the first load writes).
        const auto page = [](const QByteArray& AParam, const QByteArray& AControls) {
            // AParam goes behind the controls and the scale onto the root element. With sizes,
            // scale and param element present the load finds nothing to add to the page, which
            // makes each case differ from the rest in a known way.
            QByteArray xml = PageWithControls(AControls);
            return xml.replace("</controls>", "</controls>" + AParam)
                .replace(" from=\"FmLocal\"", " from=\"FmLocal\" mobileScreenScale=\"1\"");
        };
        // Takes the element by value, so the caller's bytes stay as they are. A text that does not
        // occur leaves the element unchanged without notice.
        const auto without = [](QByteArray AElement, const QByteArray& AText) { return AElement.replace(AText, ""); };
        // The label names no text settings and so depends on the page's defaults, while the text
        // input sets size 30 and its own font and turns the default size off. Together they show
        // whether the page's defaults reach the right components.
        const QByteArray texts = ButtonElement("B1000000-0000-4000-8000-0000000000E1", 10, 0) +
            QByteArray(R"(<control controlID="B1000000-0000-4000-8000-0000000000E2" controlTypeID="Label" )"
                       R"(x="10" y="60" w="80" h="30" zOrder="1"/>)") +
            QByteArray(R"(<control controlID="B1000000-0000-4000-8000-0000000000E3" controlTypeID="TextInput" )"
                       R"(x="10" y="110" w="80" h="30" zOrder="2"><controlProperties><textSet textSize="30" )"
                       R"(textFontFamily="Sans" useDefaultTextSize="False"/></controlProperties></control>)");
        const QByteArray fonts = "<param><fontSize>19</fontSize><fontFamily>Serif</fontFamily>"
                                 "<backgroundColor>4294901760</backgroundColor><remark>r</remark></param>";
        // Kinds renamed, z-orders missing, written otherwise or beyond the list, inside
        // groups too, and a master instance holding elements of its own.
        const QByteArray written = ButtonElement("B1000000-0000-4000-8000-0000000000F1", 10, 0) +
            GroupElement("B1000000-0000-4000-8000-0000000000F2", 1,
                         without(ButtonElement("B1000000-0000-4000-8000-0000000000F3", 0, 0), " zOrder=\"0\"") +
                             GroupElement("B1000000-0000-4000-8000-0000000000F4", 7,
                                          ButtonElement("B1000000-0000-4000-8000-0000000000F5", 0, 0)
                                              .replace("\"Button\"", "\"Canvas\"")
                                              .replace("zOrder=\"0\"", "zOrder=\"00\""))) +
            MasterElement("B1000000-0000-4000-8000-0000000000F6", 2)
                .replace("/>",
                         QByteArray("><controlProperties><groupChildrenDescriptors>") +
                             without(ButtonElement("B1000000-0000-4000-8000-0000000000F7", 0, 0), " zOrder=\"0\"") +
                             "</groupChildrenDescriptors></controlProperties></control>") +
            ButtonElement("B1000000-0000-4000-8000-0000000000F8", 90, 3).replace("\"Button\"", "\"Canvas\"");
        // StaysKept tells whether the page is still compact after it was shown from its kept text.
        // It is false where the load, or reading the defaults, has something to write into the
        // page's tree.
        struct TCase {
            const char* Name;
            QByteArray Xml;
            bool StaysKept;
        };
        const TCase cases[] = {
            {"font defaults", page(fonts, texts), true},
            {"other font defaults", page("<param><fontSize>9</fontSize><fontFamily>Mono</fontFamily></param>", texts),
             true},
            {"no font defaults", page("<param/>", texts), true},
            // Reading the font defaults adds the element.
            {"no parameters", page("", texts), false},
            {"elements written", page(fonts, written), false},
            // The page's size or scale is written.
            {"no size", page(fonts, texts).replace(" measureW=\"1024\" measureH=\"768\"", ""), false},
            {"no scale", page(fonts, texts).replace(" mobileScreenScale=\"1\"", ""), false},
        };
        // What the components shown hold.
        const auto shown = [&]() {
            // For each ID the element's text, and for text components the size and font in effect,
            // which may come from the page and then do not appear in the element. A QMap keeps the
            // IDs sorted, so two maps print alike when a comparison fails.
            QMap<QString, QString> held;
            QList<TVantComponent*> all;
            Worker->RootGroup()->GetAllChildComs(all);
            for (TVantComponent* com : std::as_const(all)) {
                QString text = QString::fromStdString(ElementText(com->XmlElement()));
                if (const auto* textCom = dynamic_cast<const TVantTextComponent*>(com))
                    text += QStringLiteral("|%1|%2").arg(textCom->TextSize()).arg(textCom->TextFontFamily());
                held.insert(com->ID(), text);
            }
            return held;
        };
        TVantPage* other = AddPage(QByteArray());
        for (const TCase& test : cases) {
            SCOPED_TRACE(test.Name);
            // Shown first from its tree, then from its kept text: the same components, the
            // same page and master.
            master->MasterDocument()->Load(masterBytes);
            // This page has not been compacted, so its first showing has to use the tree that Load
            // made. It is the reference, and it is shown first.
            TVantPage* whole = AddPage(test.Xml);
            ASSERT_FALSE(whole->GetPageDocument()->IsCompact());
            ASSERT_TRUE(Worker->LoadPage(whole, false, false));
            const QMap<QString, QString> fromTree = shown();
            // Guards the comparison that follows: two empty maps would be equal as well. The
            // smaller set of controls has three components.
            EXPECT_GE(fromTree.size(), 3);
            const QByteArray masterFromTree = master->MasterDocument()->ExtractStream();
            ASSERT_TRUE(Worker->LoadPage(other, false, false));

            // The first showing may have written the z-order and the new kind into the master.
            // Without this step the second one would find them there already, and the test could
            // not tell whether a load from kept text writes them.
            master->MasterDocument()->Load(masterBytes);
            TVantPage* kept = AddPage(test.Xml);
            kept->GetPageDocument()->Compact();
            ASSERT_TRUE(kept->GetPageDocument()->IsCompact());
            ASSERT_TRUE(Worker->LoadPage(kept, false, false));
            // Asked before anything else touches the page's document, since many accessors would
            // read the tree back and change the answer.
            EXPECT_EQ(kept->GetPageDocument()->IsCompact(), test.StaysKept);
            EXPECT_EQ(shown(), fromTree);
            EXPECT_EQ(master->MasterDocument()->ExtractStream(), masterFromTree);
            ASSERT_TRUE(Worker->LoadPage(other, false, false));
            EXPECT_TRUE(kept->GetPageDocument()->IsCompact());
            // Both pages have been left and are compact now. Equal bytes mean that whatever the
            // load wrote into the page's own tree came out the same both ways.
            EXPECT_EQ(kept->SaveToStream(), whole->SaveToStream());

            // Shown again (the one from its tree read back first) and edited on the canvas
            // (the kept one is written without being read back), then through the page's
            // own accessors too, and saved on leaving.
            // Components written without links of their own get new area IDs each time.
            const auto savedText = [](TVantPage* APage) {
                // Takes out attributes of the form ID="{...}", whose values differ from one
                // writing to the next. The blank at the start of the pattern keeps controlID and
                // masterID from matching.
                return QString::fromUtf8(APage->SaveToStream())
                    .replace(QRegularExpression(QStringLiteral(R"( ID="\{[^}]*\}")")), QString())
                    .toStdString();
            };
            // First a change on the canvas alone, then the same with changes through the document.
            // Both pages carry the result of the first round into the second.
            for (const bool accessors : {false, true}) {
                SCOPED_TRACE(accessors);
                const auto edit = [&](TVantPage* APage) {
                    // Both pages are compact at this point. Asking for the root node reads this
                    // one's tree back, so that it is loaded and saved from the tree while the
                    // other one goes through its kept text.
                    if (APage == whole)
                        APage->GetPageDocument()->GetRootNode();
                    const bool wasKept = APage->GetPageDocument()->IsCompact();
                    ASSERT_TRUE(Worker->LoadPage(APage, false, false));
                    // Holds for the kept page in all cases, also those that did not stay compact
                    // the first time: what that load had to write is in the stored text by now, so
                    // this one has nothing left to add.
                    EXPECT_EQ(APage->GetPageDocument()->IsCompact(), wasKept && APage == kept);
                    TVantBasePageDocument* document = APage->GetPageDocument();
                    // Reading the page's own values leaves it as it is.
                    document->GetBackgroundColor();
                    document->GetScreenOrientation();
                    document->GetFontFamily();
                    EXPECT_EQ(document->IsCompact(), wasKept && APage == kept);
                    if (accessors) {
                        // Each new value is built from the present one, so a setter working on
                        // stale data would show: a font size of 19 becomes 21 and a size of 1024 x
                        // 768 becomes 1034 x 788.
                        document->SetFontSize(document->GetFontSize() + 2);
                        document->SetRemark(document->GetRemark() + QStringLiteral("+"));
                        document->SetPageSize(document->GetPageSize() + QSize(10, 20));
                        const QList<TGuideLineValue> lines{{true, false, 40}};
                        document->SetGuideLineValueList(&lines);
                    }
                    // A different position in each round, so the check after it cannot be met by
                    // what the round before had stored.
                    Worker->RootGroup()->Items().first()->SetX(accessors ? 333 : 222);
                    ASSERT_TRUE(Worker->LoadPage(other, false, true));
                };
                // The two pages get the same edits one after the other. The compacted form of both
                // is compared afterwards, with the changing IDs taken out.
                edit(whole);
                edit(kept);
                ASSERT_TRUE(kept->GetPageDocument()->IsCompact());
                EXPECT_EQ(savedText(kept), savedText(whole));
                EXPECT_TRUE(kept->SaveToStream().contains(accessors ? "x=\"333\"" : "x=\"222\""));
            }
            ASSERT_TRUE(Worker->LoadPage(kept, false, false));
            EXPECT_EQ(shown().size(), fromTree.size());
            ASSERT_TRUE(Worker->LoadPage(other, false, false));
        }
    }

    // A kept page's components are written into the tree it is to have, which the page then
    // takes without being read back; a page read back while they are written (a component
    // asking a value the page's element lacks adds the element) gets them copied instead.
    // Either way the page comes out as a page whose tree was read.
    TEST_F(PageWorkerTest, AKeptPageSavedOnLeavingComesOutAsAPageWhoseTreeWasRead)
    {
        // Again each case runs on two pages with the same XML, one with its tree and one
        // compacted. Here the interest lies in the save: the test's shape asks, or changes, the
        // page while the worker is writing it.
        TVantFactory factory;
        RegisterVantKinds(factory);
        factory.RegisterClass<TVantShape>(QStringLiteral("Shape"));
        SetComFactory(&factory);
        // Stays on for the whole test, so the shape asks on each save, also the one at the end.
        // The struct below turns it off together with the factory, since the flag would otherwise
        // act on tests that run later.
        TVantShape::AskPage = true;
        struct TFactoryBack {
            ~TFactoryBack()
            {
                TVantShape::AskPage = false;
                SetComFactory(GetVantFactory());
            }
        } factoryBack;
        // The plain button comes first and is the one that is moved; the shape behind it is
        // written after it, so the page is asked when part of the components has already been
        // written.
        const QByteArray controls = ButtonElement("B1000000-0000-4000-8000-0000000000D1", 10, 0) +
            ButtonElement("B1000000-0000-4000-8000-0000000000D2", 90, 1).replace("\"Button\"", "\"Shape\"");
        // Pages the load writes nothing into of their own.
        QByteArray bare =
            PageWithControls(controls).replace("from=\"FmLocal\"", "from=\"FmLocal\" mobileScreenScale=\"1\"");
        // The only difference between the two texts is the param element with a font size of 15.
        // The checks below use that text to tell whether a page can be asked without being read
        // back.
        QByteArray withParam = bare;
        withParam.replace("</controls>", "</controls><param><fontSize>15</fontSize></param>");
        struct TCase {
            const char* Name;
            QByteArray Xml;
            bool SetPage;
        };
        const TCase cases[] = {
            {"asked", withParam, false},
            {"set", withParam, true},
            // Showing the page reads it back already (the text defaults add the element).
            {"no parameters", bare, false},
        };
        TVantPage* other = AddPage(QByteArray());
        const auto savedText = [](TVantPage* APage) {
            return QString::fromUtf8(APage->SaveToStream())
                .replace(QRegularExpression(QStringLiteral(R"( ID="\{[^}]*\}")")), QString())
                .toStdString();
        };
        for (const TCase& test : cases) {
            SCOPED_TRACE(test.Name);
            TVantPage* whole = AddPage(test.Xml);
            TVantPage* kept = AddPage(test.Xml);
            kept->GetPageDocument()->Compact();
            // The page with its tree goes first and the compacted one second, through the very
            // same steps. Only the compact state is expected to differ between them.
            for (TVantPage* page : {whole, kept}) {
                ASSERT_TRUE(Worker->LoadPage(page, false, false));
                // True for one combination: the compacted page that has a param element. Showing
                // the page without one adds the element for the text defaults, and the tree is
                // back before the save begins.
                ASSERT_EQ(page->GetPageDocument()->IsCompact(), page == kept && test.Xml == withParam);
                Worker->RootGroup()->Items().first()->SetX(55);
                TVantShape::Asked = -1;
                // On for this one save. Left on, the save at the end of the case would raise the
                // font size once more, and the bytes compared there could not be equal.
                TVantShape::SetPage = test.SetPage;
                ASSERT_TRUE(Worker->SavePageComsData(false));
                TVantShape::SetPage = false;
                // The size before the shape's own change: 15 from the param element, also in the
                // case that sets 16, and 0 for the page that came without one.
                EXPECT_EQ(TVantShape::Asked, test.Xml == withParam ? 15 : 0);
                // The save keeps the page compact as long as the shape merely asks. Setting the
                // size while the page is being written brings its tree back, so the flag is false
                // in that case, as it is for the page that had its tree from the start.
                EXPECT_EQ(TVantShape::KeptWhileWritten, page == kept && test.Xml == withParam && !test.SetPage);
                ASSERT_TRUE(Worker->LoadPage(other, false, false));
                ASSERT_TRUE(page->GetPageDocument()->IsCompact());
            }
            EXPECT_EQ(savedText(kept), savedText(whole));
            EXPECT_TRUE(kept->SaveToStream().contains("x=\"55\""));
            // Holds for the page that came without a param element too, because asking it for its
            // defaults has added one.
            EXPECT_EQ(kept->SaveToStream().contains("<param"), true);
            // Saved again unchanged: the kept bytes stand.
            const QByteArray before = kept->SaveToStream();
            // Shown and left with saving but without an edit. The shape still asks the page while
            // it is written, and that alone must not alter what is stored.
            ASSERT_TRUE(Worker->LoadPage(kept, false, false));
            ASSERT_TRUE(kept->GetPageDocument()->IsCompact());
            ASSERT_TRUE(Worker->LoadPage(other, false, true));
            EXPECT_TRUE(kept->GetPageDocument()->IsCompact());
            EXPECT_EQ(savedText(kept),
                      QString::fromUtf8(before)
                          .replace(QRegularExpression(QStringLiteral(R"( ID="\{[^}]*\}")")), QString())
                          .toStdString());
        }
    }

    // A kept page is loaded without walking it for the limits again only while nothing
    // could have changed it since: changed after its check, in any way, it is checked.
    TEST_F(PageWorkerTest, AKeptPageChangedAfterItsCheckIsCheckedAgainWhenShown)
    {
        // Two items directly on the page, a button and a group with one button. The test checks
        // for two before each change, which shows that the page was loadable until then.
        const QByteArray xml =
            PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000B1", 10, 0) +
                             GroupElement("B1000000-0000-4000-8000-0000000000B2", 1,
                                          ButtonElement("B1000000-0000-4000-8000-0000000000B3", 0, 0)));
        // Lists of children nested one deeper than allowed.
        const auto nestTooDeep = [](pugi::xml_node AControls) {
            // Appends lists within lists under the given element. The loop's "<=" makes
            // KMaxGroupNesting + 1 of them, the smallest number beyond the limit, and no control
            // elements are needed in between.
            pugi::xml_node lists = AControls;
            for (int i = 0; i <= KMaxGroupNesting; ++i)
                lists = lists.append_child("groupChildrenDescriptors");
        };
        // Each entry reaches the controls by another way: directly, from the root node, from the
        // XML document, and from the param element's parent. All of them hand out nodes that can
        // be changed without calling a setter, so having given one out must be enough to make the
        // next load check again.
        const std::function<void(TVantBasePageDocument*)> changes[] = {
            [&](TVantBasePageDocument* ADocument) { nestTooDeep(ADocument->GetControlsData()); },
            [&](TVantBasePageDocument* ADocument) { nestTooDeep(ADocument->GetRootNode().child("controls")); },
            [&](TVantBasePageDocument* ADocument) {
                nestTooDeep(ADocument->XmlDocument()->document_element().child("controls"));
            },
            [&](TVantBasePageDocument* ADocument) {
                nestTooDeep(ADocument->GetParamData().parent().child("controls"));
            },
            // Changed, then kept anew.
            [&](TVantBasePageDocument* ADocument) {
                // Being compact does not prove that a page was checked: here the text that is kept
                // already contains the lists nested too deep, and the load has to find them in it.
                nestTooDeep(ADocument->GetControlsData());
                ADocument->Compact();
                ASSERT_TRUE(ADocument->IsCompact());
            },
        };
        TVantPage* other = AddPage(QByteArray());
        QStringList errors;
        Worker->OnError = [&](QObject*, const QString& AMessage) { errors << AMessage; };
        for (int i = 0; i < int(std::size(changes)); ++i) {
            SCOPED_TRACE(i);
            TVantPage* page = AddPage(xml);
            // Shown, left and kept: it loads as it is.
            ASSERT_TRUE(Worker->LoadPage(page, false, false));
            ASSERT_TRUE(Worker->LoadPage(other, false, true));
            ASSERT_TRUE(page->GetPageDocument()->IsCompact());
            ASSERT_TRUE(Worker->LoadPage(page, false, false));
            EXPECT_EQ(Worker->RootGroup()->Items().size(), 2);
            ASSERT_TRUE(Worker->LoadPage(other, false, true));
            ASSERT_TRUE(page->GetPageDocument()->IsCompact());

            // Made while the other page is shown, so the change goes to the document alone and no
            // component on the canvas is involved.
            changes[i](page->GetPageDocument());
            errors.clear();
            // The refused load reports one error and leaves the canvas empty with no current page,
            // although the page left before it was in order.
            EXPECT_FALSE(Worker->LoadPage(page, false, false));
            EXPECT_EQ(errors, QStringList({"ErrLoadPage"}));
            EXPECT_TRUE(Worker->RootGroup()->Items().isEmpty());
            EXPECT_EQ(Worker->CurrentPage(), nullptr);
        }
    }

    // The controls are written as a whole or not at all. When one component throws, the page keeps
    // the element it had, and the components stay so that the save can be tried again.
    TEST_F(PageWorkerTest, AComponentThatFailsToWriteLeavesTheOldElement)
    {
        TVantFactory factory;
        RegisterVantKinds(factory);
        factory.RegisterClass<TVantMaster>(QStringLiteral("Master"));
        SetComFactory(&factory);
        Document->MasterModule()->AddMaster(QString::fromUtf8(MasterElement(KMasterID, 0)), QImage());
        // The button has z-order 0 and the master 1, so the button comes before the master that
        // throws. The unchanged page below then shows that the part written before the failure was
        // not kept either.
        TVantPage* page = AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000A1", 10, 0) +
                                                   MasterElement("B1000000-0000-4000-8000-0000000000A2", 1)));
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        const std::string before = ElementText(page->GetPageDocument()->GetControlsData());
        QStringList errors;
        Worker->OnError = [&](QObject* ASender, const QString& AMessage) {
            EXPECT_EQ(ASender, Worker);
            errors << AMessage;
        };
        // Gives the next successful save something to change; without it the element could look
        // the same after a save that did nothing.
        Worker->RootGroup()->Items().first()->SetX(500);
        TVantMaster::ThrowOnWrite = true;
        EXPECT_FALSE(Worker->SavePageComsData(false));
        TVantMaster::ThrowOnWrite = false;
        EXPECT_EQ(errors, QStringList({"ErrSavePage"}));
        EXPECT_EQ(ElementText(page->GetPageDocument()->GetControlsData()), before);

        // The same save with the same components, now that nothing throws. It shows that the
        // failure left the worker able to go on, and the text differs because x is now 500.
        EXPECT_TRUE(Worker->SavePageComsData(false));
        EXPECT_NE(ElementText(page->GetPageDocument()->GetControlsData()), before);
        // Lets the components go without saving while the factory they came from still exists.
        // Only then is the program's factory set again.
        Worker->Clear(false, false);
        SetComFactory(GetVantFactory());
    }

    TEST_F(PageWorkerTest, APageThatCannotBeSavedKeepsItsComponentsWhenAnotherIsLoaded)
    {
        TVantFactory factory;
        RegisterVantKinds(factory);
        factory.RegisterClass<TVantMaster>(QStringLiteral("Master"));
        SetComFactory(&factory);
        Document->MasterModule()->AddMaster(QString::fromUtf8(MasterElement(KMasterID, 0)), QImage());
        TVantPage* first = AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000A1", 10, 0) +
                                                    MasterElement("B1000000-0000-4000-8000-0000000000A2", 1)));
        TVantPage* second = AddPage(QByteArray());
        ASSERT_TRUE(Worker->LoadPage(first, false, false));
        const std::string before = ElementText(first->GetPageDocument()->GetControlsData());
        QStringList errors;
        Worker->OnError = [&](QObject*, const QString& AMessage) { errors << AMessage; };
        Worker->RootGroup()->Items().first()->SetX(500);

        TVantMaster::ThrowOnWrite = true;
        // The page on the canvas is saved before the new one is loaded, and this save fails. The
        // load is then given up, because going on would destroy the only copy of the edit.
        EXPECT_FALSE(Worker->LoadPage(second, false, true));
        TVantMaster::ThrowOnWrite = false;
        // Two messages in this order: the save that failed, and then the load that could not take
        // place because of it.
        EXPECT_EQ(errors, QStringList({"ErrSavePage", "ErrLoadPage"}));
        // The edit is still on the canvas and the page still shown, nothing half written.
        EXPECT_EQ(Worker->CurrentPage(), first);
        ASSERT_EQ(Worker->RootGroup()->Items().size(), 2);
        EXPECT_EQ(Worker->RootGroup()->Items().first()->X(), 500);
        EXPECT_EQ(Worker->Status(), WsNormal);
        EXPECT_EQ(ElementText(first->GetPageDocument()->GetControlsData()), before);

        // With the cause gone the same call succeeds, and the edit made before the failure reaches
        // the page: x is 500, not the 10 it was loaded with.
        ASSERT_TRUE(Worker->LoadPage(second, false, true));
        EXPECT_STREQ(first->GetPageDocument()->GetControlsData().first_child().attribute("x").value(), "500");
        Worker->Clear(false, false);
        SetComFactory(GetVantFactory());
    }

    // The components on the canvas do not depend on the element they were read from. Here it is
    // removed after the load, and saving makes a new one with the count and the button in it.
    TEST_F(PageWorkerTest, APageFileWithoutControlsGetsTheElementWhenSaved)
    {
        TVantPage* page = AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000A1", 10, 0)));
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        // The node is a handle into the document's tree, not a copy, so removing the child changes
        // the page itself. The assertion after it makes sure that the element really is gone
        // before the save.
        pugi::xml_node root = page->GetPageDocument()->GetRootNode();
        root.remove_child("controls");
        ASSERT_FALSE(page->GetPageDocument()->GetControlsData());

        EXPECT_TRUE(Worker->SavePageComsData(false));
        const pugi::xml_node controls = page->GetPageDocument()->GetControlsData();
        ASSERT_TRUE(controls);
        EXPECT_STREQ(controls.attribute("controlCount").value(), "1");
        EXPECT_STREQ(controls.first_child().attribute("controlID").value(), "B1000000-0000-4000-8000-0000000000A1");
        Worker->Clear(false, false);
    }

    // One page that uses a master several times gives one entry in the master's list, with the
    // number of uses in it. Instances inside nested groups are counted along with those on the
    // page.
    TEST_F(PageWorkerTest, MasterUsedThreeTimesIsReportedWithCountThree)
    {
        TVantFactory factory;
        RegisterVantKinds(factory);
        factory.RegisterClass<TVantMaster>(QStringLiteral("Master"));
        SetComFactory(&factory);
        TVantMasterPage* master =
            Document->MasterModule()->AddMaster(QString::fromUtf8(MasterElement(KMasterID, 0)), QImage());
        ASSERT_TRUE(master);
        // A group holding a button and another group, which holds a button in turn. With the two
        // masters before it, it makes three items on the page and six components in all.
        const QByteArray nested =
            GroupElement("D1000000-0000-4000-8000-0000000000B1", 2,
                         ButtonElement("B1000000-0000-4000-8000-0000000000B2", 0, 0) +
                             GroupElement("D1000000-0000-4000-8000-0000000000B3", 1,
                                          ButtonElement("B1000000-0000-4000-8000-0000000000B4", 0, 0)));
        TVantPage* page = AddPage(PageWithControls(MasterElement("B1000000-0000-4000-8000-0000000000B6", 0) +
                                                   MasterElement("B1000000-0000-4000-8000-0000000000B7", 1) + nested));
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        ASSERT_EQ(Worker->RootGroup()->Items().size(), 3);
        // The third instance lies in the group inside the group.
        auto* inner = qobject_cast<TVantGroup*>(
            Worker->RootGroup()->GetComByID(QStringLiteral("D1000000-0000-4000-8000-0000000000B3"), true));
        ASSERT_TRUE(inner);
        // Made directly through the factory with the inner group as its parent, since this
        // instance is not part of the page's XML. Creating it does not place it in the group;
        // Insert does that.
        auto* nestedMaster = qobject_cast<TVantMaster*>(factory.CreateComponent(QStringLiteral("Master"), inner, -1));
        ASSERT_TRUE(nestedMaster);
        // An instance made this way has no masterID in an element to read from, so the ID to be
        // written has to be given here. Without it the count below would stay at two.
        nestedMaster->TestMasterID = QString::fromLatin1(KMasterID);
        TGroupInsertion::Insert(inner, nestedMaster);
        ASSERT_TRUE(Worker->SavePageComsData(false));
        // Six components from the page and the one inserted, groups counted as components
        // themselves: 3 masters, 2 buttons and 2 groups.
        EXPECT_STREQ(page->GetPageDocument()->GetControlsData().attribute("controlCount").value(), "7");

        const QList<TMasterPageRef> refs = master->GetRefPageList();
        ASSERT_EQ(refs.size(), 1);
        EXPECT_EQ(refs.first().PageID, page->GetID());
        EXPECT_EQ(refs.first().RefCount, 3);

        // A page that no longer uses it leaves the master's list.
        Worker->RootGroup()->SelAll();
        // Selecting takes the items on the page, and deleting the outer group takes its contents
        // along, the third instance included. No use is left, so the next save has to drop this
        // page from the master's list.
        Worker->RootGroup()->DeleteSelComs(false);
        ASSERT_TRUE(Worker->RootGroup()->Items().isEmpty());
        ASSERT_TRUE(Worker->SavePageComsData(false));
        EXPECT_TRUE(master->GetRefPageList().isEmpty());
        SetComFactory(GetVantFactory());
    }

    // ---- failures and pages that go ----

    class TPreviewPageWorker : public TVantPageWorker {
    public:
        using TVantPageWorker::TVantPageWorker;
        // Sets the flag alone, without whatever else entering a preview may involve. That is
        // enough for the checks made here, which depend on the state and not on how it was
        // reached.
        void EnterPreview() { FIsPreview = true; }
    };

    TEST_F(PageWorkerTest, LoadingInPreviewIsRefused)
    {
        // The fixture's worker goes before the new one is made, and the new one takes its place in
        // Worker so that TearDown deletes it. CurrentPageWorker then refers to a single live
        // worker.
        delete Worker;
        auto* worker = new TPreviewPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        Worker = worker;
        worker->EnterPreview();
        try {
            // Refused by an exception, not by returning false as a load that fails does: calling
            // this in preview is a mistake of the caller, and OnError is not the way to learn of
            // it.
            worker->LoadPage(AddPage(QByteArray()), false, false);
            FAIL() << "loaded in preview";
        } catch (const TVantException& error) {
            EXPECT_EQ(error.Message(), "Can not use this method in preview state.");
        }
        EXPECT_EQ(worker->CurrentPage(), nullptr);
    }

    TEST_F(PageWorkerTest, BrokenPageFailsAndLeavesNothingForTheNextPage)
    {
        // A good button comes before the control of an unknown kind, so a component already exists
        // when the load fails. The checks below show that it is removed again and does not turn up
        // on the next page.
        const QByteArray broken = PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000C1", 10, 0) +
                                                   R"(<control controlID="X" controlTypeID="NoSuchKind" zOrder="1"/>)");
        TVantPage* page = AddPage(broken);
        TVantPage* next = AddPage(QByteArray());
        const std::string stored = ElementText(page->GetPageDocument()->GetControlsData());
        QStringList errors;
        Worker->OnError = [&](QObject* ASender, const QString& AMessage) {
            EXPECT_EQ(ASender, Worker);
            errors << AMessage;
        };
        // Made visible first, so that finding the worker hidden after the failure says something;
        // it starts out hidden.
        Worker->SetVisible(true);

        EXPECT_FALSE(Worker->LoadPage(page, false, true));
        EXPECT_EQ(errors, QStringList({"ErrLoadPage"}));
        EXPECT_FALSE(Worker->Visible());
        EXPECT_EQ(Worker->CurrentPage(), nullptr);
        EXPECT_EQ(Worker->Status(), WsNormal);
        EXPECT_TRUE(Worker->RootGroup()->Items().isEmpty());

        // Loaded with saving asked for while no page is current. Nothing may be written anywhere,
        // least of all into the broken page, whose stored text is compared at the end.
        ASSERT_TRUE(Worker->LoadPage(next, false, true));
        EXPECT_TRUE(Worker->RootGroup()->Items().isEmpty());
        // An attribute that does not exist reads as an empty string in pugixml. So showing a page
        // has not written a count into it; the 0 appears when Clear saves the page.
        EXPECT_STREQ(next->GetPageDocument()->GetControlsData().attribute("controlCount").value(), "");
        Worker->Clear(false, true);
        EXPECT_STREQ(next->GetPageDocument()->GetControlsData().attribute("controlCount").value(), "0");
        // The broken page was never written.
        EXPECT_EQ(ElementText(page->GetPageDocument()->GetControlsData()), stored);
    }

    // The page left before a load that fails was saved only when asked.
    TEST_F(PageWorkerTest, APageLeftForABrokenPageIsSavedOnlyWhenAsked)
    {
        // Here the unknown kind is the only control. The interest is in the page left, whose fate
        // is settled before the broken one is read.
        const QByteArray broken = PageWithControls(R"(<control controlID="X" controlTypeID="NoSuchKind" zOrder="0"/>)");
        for (const bool save : {false, true}) {
            // Both rounds add their pages to the same project, so the titles carry the round's
            // value to stay different.
            TVantPage* left = AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000C2", 10, 0)),
                                      QStringLiteral("left %1").arg(save));
            TVantPage* page = AddPage(broken, QStringLiteral("broken %1").arg(save));
            ASSERT_TRUE(Worker->LoadPage(left, false, false));
            Worker->RootGroup()->Items().first()->SetX(70);
            // A broken new page ends with nothing shown, whether or not the old one was saved.
            // This differs from a save that fails, after which the old page stays on the canvas:
            // there an edit would be lost, here the caller has decided about it.
            EXPECT_FALSE(Worker->LoadPage(page, false, save));
            EXPECT_EQ(Worker->CurrentPage(), nullptr);
            EXPECT_TRUE(Worker->RootGroup()->Items().isEmpty());
            EXPECT_STREQ(left->GetPageDocument()->GetControlsData().first_child().attribute("x").value(),
                         save ? "70" : "10");
        }
    }

    TEST_F(PageWorkerTest, DeletingTheShownPageEmptiesCurrentPage)
    {
        TVantPage* page = AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000D1", 10, 0)));
        ASSERT_TRUE(Worker->LoadPage(page, false, false));
        // Makes the worker remember the page shown as OldLoadPage. The worker now refers to the
        // page in two places, and its shell frame in a third, and removing the page has to clear
        // all of them.
        Worker->SavePageState();
        EXPECT_EQ(Worker->OldLoadPage(), page);
        Document->MainModule()->Remove(page, true);
        EXPECT_EQ(Worker->CurrentPage(), nullptr);
        EXPECT_EQ(Worker->OldLoadPage(), nullptr);
        EXPECT_EQ(Worker->ShellFrame()->CurrentPage(), nullptr);
        // Nothing to save to any more, and nothing of it joins the next page.
        EXPECT_TRUE(Worker->RootGroup()->Items().isEmpty());
        // With the page gone this is a save without a page, which counts as success. The load that
        // follows asks for saving as well and must not try to reach the removed page.
        EXPECT_TRUE(Worker->SavePageComsData(false));
        TVantPage* next = AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000D2", 10, 0)));
        ASSERT_TRUE(Worker->LoadPage(next, false, true));
        ASSERT_EQ(Worker->RootGroup()->Items().size(), 1);
        EXPECT_EQ(Worker->RootGroup()->Items().first()->ID(), "B1000000-0000-4000-8000-0000000000D2");
    }

    // ---- sizes ----

    TEST_F(PageWorkerTest, ContentSizeRulesAndEvents)
    {
        // All three listeners write into one list, so the comparison checks their order as well as
        // their number: changing, then changed with the old and the new size, then the content
        // change.
        QStringList events;
        Worker->OnContentSizeChanging = [&](QObject*) { events << "changing"; };
        Worker->OnContentSizeChanged = [&](QObject*, float AOldW, float AOldH, float ANewW, float ANewH) {
            events << QStringLiteral("changed %1x%2 -> %3x%4").arg(AOldW).arg(AOldH).arg(ANewW).arg(ANewH);
        };
        Worker->OnContentChanged = [&](QObject*, TPageContentChangedType AType) {
            events << QVariant::fromValue(AType).toString();
        };
        Worker->SetContentSize(QSizeF(800, 600), false);
        EXPECT_EQ(events, QStringList({"changing", "changed 0x0 -> 800x600", "CcContentPropChanged"}));
        // The window's chrome of a desktop page: 8 at the sides and below, 30 above.
        EXPECT_EQ(Worker->Size(), QSizeF(816, 638));
        EXPECT_EQ(Worker->RootGroup()->Size(), QSizeF(800, 600));
        EXPECT_EQ(Worker->Content()->Position(), QPointF(8, 30));
        // The worker also records the outer size, chrome included, in its project parameters: 816
        // x 638 for a content of 800 x 600.
        EXPECT_EQ(Worker->ProjectParams().PageShellSize, QSizeF(816, 638));

        try {
            // One side zero is an error, both sides zero are a request for the frame's size. The
            // exception has to come before anything is altered, as the unchanged 800 x 600 after
            // it shows.
            Worker->SetContentSize(QSizeF(0, 300), false);
            FAIL() << "one zero side accepted";
        } catch (const TVantException& error) {
            EXPECT_EQ(error.Message(), "Invalid page size.");
        }
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(800, 600));
        // The content refuses sizes set around the worker.
        EXPECT_THROW(Worker->Content()->SetWidth(10), TVantException);
        EXPECT_EQ(Worker->GetContentSize(), QSizeF(800, 600));
        // A zero size takes the frame's.
        Worker->SetContentSize(QSizeF(0, 0), false);
        EXPECT_EQ(Worker->GetContentSize(), Worker->ShellFrame()->ContentSize());
    }

    // In preview the changed event with its sizes is left out, while the changing event before it
    // and the general content event after it still come.
    TEST_F(PageWorkerTest, InPreviewTheSizeIsAnnouncedAsChangingOnly)
    {
        delete Worker;
        auto* worker = new TPreviewPageWorker(Area.get(), QSizeF(1200, 800), Document->ProjectParam.Params);
        Worker = worker;
        worker->EnterPreview();
        QStringList events;
        Worker->OnContentSizeChanging = [&](QObject*) { events << "changing"; };
        Worker->OnContentSizeChanged = [&](QObject*, float, float, float, float) { events << "changed"; };
        Worker->OnContentChanged = [&](QObject*, TPageContentChangedType) { events << "content"; };
        Worker->SetContentSize(QSizeF(800, 600), false);
        EXPECT_EQ(events, QStringList({"changing", "content"}));
        // In preview the worker takes the frame's size.
        EXPECT_EQ(Worker->Size(), Worker->ShellFrame()->ShellSize());
    }

    TEST_F(PageWorkerTest, ViewAreaOfAPhoneProjectIsAtLeast700High)
    {
        TVantProjectParams phone;
        phone.Create(MtMobile, QSizeF(375, 667));
        delete Worker;
        // 350 is below the lowest height of 700, so both sides grow by the same factor: 700 / 350
        // = 2 gives 1400 x 700. The proportion of the view area is kept.
        Worker = new TVantPageWorker(Area.get(), QSizeF(700, 350), phone);
        EXPECT_EQ(Worker->ViewAreaSize(), QSizeF(1400, 700));
        // A size with a zero side is ignored and the former one stays. Raising it to the lowest
        // height would have given a width of 0.
        Worker->SetViewAreaSize(QSizeF(0, 500));
        EXPECT_EQ(Worker->ViewAreaSize(), QSizeF(1400, 700));
        // 900 is above the lowest height, so this size is taken as it is, also where its width is
        // smaller than before.
        Worker->SetViewAreaSize(QSizeF(500, 900));
        EXPECT_EQ(Worker->ViewAreaSize(), QSizeF(500, 900));
    }

    // The size a page is shown at, by platform, for page files with and without their own
    // size (the worker adds the frame's room around it); what the page file lacks it takes
    // from the project and from the size shown.
    TEST_F(PageWorkerTest, LoadingSizeFollowsThePlatformAndCompletesThePageFile)
    {
        // One row gives the project's platform and default size and the root attributes of the
        // page file, then what is expected: the size shown, and what the page file holds once the
        // load has filled in the values it lacked.
        struct TCase {
            const char* Name;
            TVantPlatform Platform;
            QSize ProjectDefault;
            const char* RootAttributes;
            QSizeF Content;
            QSize PageSize;    // the page file's afterwards
            QSize DefaultSize; // the page file's afterwards
            float MobileScale; // the page file's afterwards
        };
        // Values of the page file win: the scale of 1.5 stays, while the other rows get the
        // project's 2. Without its own size a phone page takes the project's 375 x 667, whereas a
        // desktop page is shown at 800 x 600 even though the project has that same default.
        const TCase cases[] = {
            {"sized desktop page",
             MtDesktop,
             {},
             R"(measureW="800" measureH="600" mobileScreenScale="1.5")",
             {800, 600},
             {800, 600},
             {0, 0},
             1.5f},
            {"sized phone page",
             MtMobile,
             {375, 667},
             R"(measureW="667" measureH="375")",
             {667, 375},
             {667, 375},
             {375, 667},
             2},
            // Without sizes of its own a page takes the frame's default page size.
            {"desktop page without a size", MtDesktop, {375, 667}, "", {800, 600}, {800, 600}, {375, 667}, 2},
            {"phone page takes the project's size", MtMobile, {375, 667}, "", {375, 667}, {375, 667}, {375, 667}, 2},
            {"phone project without a size", MtMobile, {}, "", {670, 670}, {670, 670}, {0, 0}, 2},
            {"web page", MtWeb, {}, "", {1024, 6000}, {1024, 6000}, {0, 0}, 2},
        };
        int index = 0;
        for (const TCase& c : cases) {
            TVantProjectParams params;
            params.Create(c.Platform, QSizeF(1024, 768));
            // An entry of {} is Qt's unset size, -1 by -1, so such a project has no default page
            // size to hand on. The page file's default then reads 0 by 0 after the load.
            params.SetDefaultPageSize(c.ProjectDefault);
            params.PageScale = 2;
            // Made anew for each row because the platform and the project's values are given to
            // the constructor. The old worker is deleted first; its page is still in the project
            // and may be saved by the destructor.
            delete Worker;
            Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), params);
            TVantPage* page =
                AddPage(QByteArray(R"(<vantup version="3.2" platform=")") + EnumValueName(c.Platform).toUtf8() + "\" " +
                            c.RootAttributes + "><controls/></vantup>",
                        QStringLiteral("size %1").arg(index++));
            ASSERT_TRUE(Worker->LoadPage(page, false, false)) << c.Name;
            EXPECT_EQ(Worker->GetContentSize(), c.Content) << c.Name;
            // Right and Bottom stand for the whole room added in their direction, not for one
            // edge: a desktop page 800 wide gives a worker 816 wide, so Right is 16 there, twice
            // the 8 at one side.
            const TShellPadding pad = Worker->ShellFramePadding();
            EXPECT_NEAR(Worker->Width(), c.Content.width() + pad.Right, 1e-3) << c.Name;
            EXPECT_NEAR(Worker->Height(), c.Content.height() + pad.Bottom, 1e-3) << c.Name;
            EXPECT_EQ(Worker->RootGroup()->Size(), c.Content) << c.Name;
            // The scale of 2 from the project goes into the page file as its mobile scale; the
            // page on the canvas is still shown at 1.
            EXPECT_EQ(Worker->PageScale(), QSizeF(1, 1)) << c.Name;
            const TVantBasePageDocument* document = page->GetPageDocument();
            EXPECT_EQ(document->GetPageSize(), c.PageSize) << c.Name;
            EXPECT_EQ(document->GetDefaultPageSize(), c.DefaultSize) << c.Name;
            EXPECT_EQ(document->GetMobilePageScale(), c.MobileScale) << c.Name;
        }
    }

    TEST_F(PageWorkerTest, AvailableAreaCoversTheScrollArea)
    {
        ASSERT_TRUE(Worker->LoadPage(AddPage(PageWithControls("")), false, false));
        Worker->SetPosition(QPointF(50, 20));
        // Worker and area origins in content coordinates (the page at 8, 30 in its window
        // chrome): (-8, -30) and (-58, -50); the worker is higher than the area.
        EXPECT_EQ(Worker->GetComsAvailablePositionArea(), QRectF(-58, -50, 1200, 806));
        // The area reaches from -58 to -58 + 1200 = 1142. A component 100 wide may therefore begin
        // at 1042 at most, and a y of -100 is raised to the upper edge at -50.
        EXPECT_EQ(Worker->VerifyComPos(2000, -100, 100, 50), QPointF(1042, -50));
    }

    // Zoomed out, the area is centred on the content on phone, tablet and web projects only.
    TEST_F(PageWorkerTest, AvailableAreaZoomedOutIsCentredOnPhoneTabletAndWebPages)
    {
        int index = 0;
        for (const TVantPlatform platform : {MtDesktop, MtBlank, MtWeb, MtMobile, MtPad}) {
            TVantProjectParams params;
            params.Create(platform, QSizeF(1024, 768));
            delete Worker;
            Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), params);
            const QByteArray page = R"(<vantup version="3.2" measureW="400" measureH="600"><controls/></vantup>)";
            ASSERT_TRUE(Worker->LoadPage(AddPage(page, QStringLiteral("zoom %1").arg(index++)), false, false));
            Worker->SetVisible(true);
            // Index 5 is a zoom of 50 %, which the assertion after it makes sure of. At full size
            // the rule for centring would not come into play.
            Worker->SetZoomIndex(5);
            ASSERT_EQ(Worker->ScaleX(), 0.5f);
            const QRectF area = Worker->GetComsAvailablePositionArea();
            // Both origins are expressed in the content's coordinates, so zoom and scroll position
            // are already in them. Where the area is not centred it begins at the smaller of the
            // two, on each axis by itself.
            const QPointF workerOrigin = Worker->Content()->mapFromItem(Worker, QPointF(0, 0));
            const QPointF areaOrigin = Worker->Content()->mapFromItem(Area->AreaControl(), QPointF(0, 0));
            EXPECT_EQ(area.size(), Area->ContentSize()) << platform;
            EXPECT_EQ(area.top(), std::min(workerOrigin.y(), areaOrigin.y())) << platform;
            const bool centred = platform == MtWeb || platform == MtMobile || platform == MtPad;
            // Centred means as much room to the left of the 400 wide page as to the right: for an
            // area 1200 wide, (400 - 1200) / 2 = -400. The upper edge follows the same rule on all
            // platforms.
            EXPECT_EQ(area.left(), centred ? (400 - area.width()) / 2 : std::min(workerOrigin.x(), areaOrigin.x()))
                << platform;
            // Makes sure that the two rules give different numbers in this setup. Were they equal,
            // the check above would pass whichever rule the worker used.
            EXPECT_NE((400 - area.width()) / 2, std::min(workerOrigin.x(), areaOrigin.x())) << platform;
        }
    }

    // The grips keep their screen size at every zoom, and the worker's hit rectangle
    // reaches the grips just outside the page.
    TEST_F(PageWorkerTest, GripsAndTheHitRectangleFollowTheZoom)
    {
        ASSERT_TRUE(Worker->LoadPage(AddPage(PageWithControls("")), false, false));
        Worker->SetVisible(true);
        for (const int zoomIndex : {8, 11, 5}) { // 100 %, 200 %, 50 %
            Worker->SetZoomIndex(zoomIndex);
            const float zoom = Worker->ScaleX();
            // Half a grip is 3 units at 100 %, 1.5 at 200 % and 6 at 50 %; multiplied by the zoom
            // that is 3 on the screen each time.
            EXPECT_FLOAT_EQ(Worker->GetGripSize2(), 3 / zoom) << zoomIndex;
            // The reach beyond the page, worked through: (3 + 4) / 1 = 7 at 100 %, (1.5 + 4) / 2 =
            // 2.75 at 200 %, and (6 + 4) / 0.5 = 20 at 50 %.
            const qreal d = (3 / zoom + 4) / zoom;
            const QRectF scene = Worker->sceneTransform().mapRect(Worker->LocalRect());
            EXPECT_EQ(Worker->GetAbsoluteRect(), scene.adjusted(-d, -d, d, d)) << zoomIndex;
        }
    }

    // ---- undo records ----

    TEST_F(PageWorkerTest, UndoableStepsBecomeValueRecords)
    {
        // A group with two buttons on the page. The steps are recorded for a button inside the
        // group, so that the record has to say where the component lies and not just which one it
        // is.
        ASSERT_TRUE(Worker->LoadPage(
            AddPage(PageWithControls(GroupElement("D1000000-0000-4000-8000-0000000000E1", 0,
                                                  ButtonElement("B1000000-0000-4000-8000-0000000000E2", 0, 0) +
                                                      ButtonElement("B1000000-0000-4000-8000-0000000000E3", 90, 1)))),
            false, false));
        QList<TUndoRecord> records;
        // The records are copied into the list and read after all steps are done. They hold IDs,
        // values and XML text, so they can be checked without the components they came from.
        Worker->OnUndoRecord = [&](const TUndoRecord& ARecord) { records << ARecord; };
        auto* group = qobject_cast<TVantGroup*>(Worker->RootGroup()->Items().first());
        ASSERT_TRUE(group);
        TVantComponent* button = group->Items().first();

        Worker->AddComponentToPropertyCmd(button, "X", 0, 0);          // no change
        Worker->AddComponentToPropertyCmd(button, "NoSuchProp", 0, 5); // no property
        Worker->AddComponentToPropertyCmd(button, "X", 0, 12);
        Worker->AddComponentToOrderCmd(button, 1);
        Worker->AddComponentToAddCmd(button);
        Worker->AddComponentToLockCmd(button, LtLock);
        Worker->AddComponentToLockSizeCmd(button, LtUnLock);
        // Seven calls, five records: a change to the same value and a property that the component
        // does not have leave no trace. The indexes below rely on these two being dropped.
        ASSERT_EQ(records.size(), 5);
        EXPECT_EQ(records[0].Kind, UrProperty);
        EXPECT_EQ(records[0].Entries.first().GroupPath, "D1000000-0000-4000-8000-0000000000E1");
        EXPECT_EQ(records[0].Entries.first().ComID, "B1000000-0000-4000-8000-0000000000E2");
        EXPECT_EQ(records[0].Entries.first().NewValue, 12);
        EXPECT_EQ(records[1].Kind, UrOrder);
        // The call was given 1 as the former z-order. The new one is taken from the component
        // itself, which is the first in its group and so has 0.
        EXPECT_EQ(records[1].Entries.first().OldZOrder, 1);
        EXPECT_EQ(records[1].Entries.first().NewZOrder, 0);
        EXPECT_EQ(records[2].Kind, UrAdd);
        EXPECT_TRUE(records[2].Entries.first().XmlText.contains("B1000000-0000-4000-8000-0000000000E2"));
        EXPECT_EQ(records[3].Kind, UrLock);
        EXPECT_EQ(records[3].Entries.first().NewValue, true);
        EXPECT_EQ(records[4].Kind, UrLockSize);
        EXPECT_EQ(records[4].Entries.first().PropName, "SizeLocked");
        // Locking and unlocking are recorded as a change of a flag: the lock above has true as its
        // new value, and unlocking the size has true as its old one.
        EXPECT_EQ(records[4].Entries.first().OldValue, true);
    }

    TEST_F(PageWorkerTest, PropertyChangesReachTheListenersOnlyInNormalState)
    {
        QStringList seen;
        Worker->OnComPropertiesChange = [&](const QList<TVantComponent*>&, const QStringList& ANames) {
            seen << ANames.join(',');
        };
        Worker->OnContentChanged = [&](QObject* ASender, TPageContentChangedType AType) {
            EXPECT_EQ(ASender, Worker);
            seen << QVariant::fromValue(AType).toString();
        };
        Worker->OnComProperitesEnableChanged = [&](QObject*, const QString& AName, bool AEnable) {
            seen << AName + (AEnable ? " on" : " off");
        };
        // Sent three times: plainly, with the change coming from the inspector, and from the
        // inspector with the second argument set. The middle one reaches nobody, which spares the
        // inspector an echo of its own change; the argument overrides that.
        Worker->DispatchPropertiesChange({"X", "Y"});
        Worker->IsValueFromInspector = true;
        Worker->DispatchPropertiesChange({"Width"});
        Worker->DispatchPropertiesChange({"Height"}, true);
        EXPECT_EQ(seen, QStringList({"X,Y", "CcComProperyChanged", "Height", "CcComProperyChanged"}));

        // From the inspector, one selected component: width and height are enabled where it
        // can be sized, and only for the auto-size and size-lock flags.
        seen.clear();
        // Set back before the load and the selection, which announce changes of their own. The
        // list is emptied again after them so that it holds just what the three calls below cause.
        Worker->IsValueFromInspector = false;
        ASSERT_TRUE(Worker->LoadPage(
            AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000H1", 10, 0))), false, false));
        TVantComponent* button = Worker->RootGroup()->Items().first();
        Worker->RootGroup()->SelOneItem(button);
        // Horizontal sizing alone is allowed, so the width is announced as enabled and the height
        // as disabled. With both modes the same the test could not tell the two names apart.
        button->SetSizeModes(TComSizeModes{SmHori});
        seen.clear();
        Worker->IsValueFromInspector = true;
        Worker->DispatchPropertiesChange({"Caption"});
        Worker->DispatchPropertiesChange({"SizeLocked"});
        // One of the flags among the names is enough, whatever else is in the list. Caption gives
        // nothing, SizeLocked one pair and this call another, which makes the four entries
        // expected.
        Worker->DispatchPropertiesChange({"X", "IsAutoSize"});
        EXPECT_EQ(seen, QStringList({"Width on", "Height off", "Width on", "Height off"}));

        // Nothing while a page loads (loading itself changes the content).
        seen.clear();
        Worker->IsValueFromInspector = false;
        // The listener is taken off because the load reports content changes itself, and these
        // would fill the list. What remains to be seen is whether the call made during the load
        // gets through to the properties listener.
        Worker->OnContentChanged = nullptr;
        Worker->OnAfterPageLoad = [&](QObject*, TVantPage*) {
            EXPECT_EQ(Worker->Status(), WsLoadingPage);
            // Even with the second argument set nothing is announced, so the loading state weighs
            // more than the override that works against the inspector flag.
            Worker->DispatchPropertiesChange({"X"}, true);
        };
        ASSERT_TRUE(Worker->Reload());
        EXPECT_EQ(seen, QStringList());
    }

    TEST_F(PageWorkerTest, TheClipAreaEditorsFlagIsAnnouncedOnPhoneAndTabletProjectsOnly)
    {
        for (const TVantPlatform platform : {MtDesktop, MtWeb, MtMobile, MtPad}) {
            TVantProjectParams params;
            params.Create(platform, QSizeF(1024, 768));
            delete Worker;
            Worker = new TVantPageWorker(Area.get(), QSizeF(1200, 800), params);
            QList<QObject*> senders;
            Worker->OnChangeClipManagerVisible = [&](QObject* ASender) { senders << ASender; };
            EXPECT_FALSE(Worker->ScrollClipWorkerVisible());
            Worker->SetScrollClipWorkerVisible(true);
            // Set to the same value once more on purpose: the announcement comes with each call
            // and not just with a change, so two calls give two senders. The flag itself is kept
            // on all platforms, announced or not.
            Worker->SetScrollClipWorkerVisible(true);
            EXPECT_TRUE(Worker->ScrollClipWorkerVisible());
            const bool announced = platform == MtMobile || platform == MtPad;
            EXPECT_EQ(senders, announced ? QList<QObject*>({Worker, Worker}) : QList<QObject*>()) << platform;
        }
    }

    // ---- pictures of components ----

    TEST_F(PageWorkerTest, SnapBitmapPaintsTheComponentAloneUntilTheRenderersComeIn)
    {
        ASSERT_TRUE(Worker->LoadPage(
            AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000G1", 100, 0))), false, false));
        Worker->SetVisible(true);
        TVantComponent* button = Worker->RootGroup()->Items().first();
        // The button is 80 x 30, and a scale of 2 gives 160 x 60 pixels.
        const QImage picture = SnapBitmap(button, 2);
        ASSERT_EQ(picture.size(), QSize(160, 60));
        int painted = 0;
        // Adds up the pixels that are not fully transparent. Counting them, instead of comparing
        // colours, keeps the test independent of how the button is drawn.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                painted += qAlpha(picture.pixel(x, y)) > 0;
        // 160 * 2 = 320 pixels, the upper and the lower edge of the outline at one pixel each.
        EXPECT_GT(painted, 160 * 2); // at least the button's outline
        EXPECT_TRUE(SnapBitmap(nullptr, 1).isNull());

        int calls = 0;
        // Once set, the function replaces the built-in painting: the picture is its 1 x 1 image
        // and not the button's size. It refers to a local counter, so it has to be removed before
        // the test ends.
        SetSnapBitmapProc([&](TVantComponent*, float) {
            ++calls;
            return QImage(1, 1, QImage::Format_ARGB32);
        });
        EXPECT_EQ(SnapBitmap(button, 1).size(), QSize(1, 1));
        // An empty function brings the built-in painting back, as the 80 x 30 picture below shows.
        // It is removed before the remaining checks, so that it does not stay behind if one of
        // them is changed to end the test.
        SetSnapBitmapProc({});
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(SnapBitmap(button, 1).size(), QSize(80, 30));
    }

    // ---- the pointer helper ----

    TEST_F(PageWorkerTest, PointerEventsReachTheComponentUnderAContentPoint)
    {
        ASSERT_TRUE(Worker->LoadPage(
            AddPage(PageWithControls(ButtonElement("B1000000-0000-4000-8000-0000000000F1", 100, 0))), false, false));
        Worker->SetVisible(true);
        // Moves the page so that view and content coordinates differ. Content point (110, 15) is
        // then at 40 + 8 + 110 = 158 and 30 + 30 + 15 = 75 in the view, with the chrome's 8 and 30
        // included.
        Worker->SetPosition(QPointF(40, 30));
        TVantComponent* button = Worker->RootGroup()->Items().first();
        QStringList presses;
        // The handler gets positions relative to the button, whose corner is at (100, 10): the
        // click at (110, 15) arrives as 10,5 and the one at (120, 20) as 20,10.
        button->OnMouseDown = [&](TVantControl*, Qt::MouseButton AButton, TShiftState AShift, float AX, float AY) {
            presses << QStringLiteral("%1 %2 %3,%4")
                           .arg(AButton == Qt::RightButton ? "right" : "left")
                           .arg(AShift.Contains(ssShift) ? "shift" : "-")
                           .arg(AX)
                           .arg(AY);
        };
        TPagePointer pointer(Worker);
        // The page lies at (8, 30) in its window chrome.
        EXPECT_EQ(pointer.ViewPoint(QPointF(110, 15)), QPoint(158, 75));
        pointer.Click(QPointF(110, 15));
        // The click selected the button: the selection frame lies over it until it is let go.
        Worker->RootGroup()->SelNone();
        // Another button, a modifier and another point than before, so the second entry shows that
        // all three are passed on. Just presses are recorded, which makes one entry for each
        // click.
        pointer.Click(QPointF(120, 20), Qt::RightButton, Qt::ShiftModifier);
        EXPECT_EQ(presses, QStringList({"left - 10,5", "right shift 20,10"}));
    }

    // A thin line is as high as it is thick, yet a press a few pixels beside it selects
    // it: thickness 1 within 7 pixels, thickness 5 within 3; one pixel further misses.
    TEST_F(PageWorkerTest, APressBesideAThinLineSelectsIt)
    {
        TVantFactory factory;
        RegisterVantKinds(factory);
        SetComFactory(&factory);
        struct TFactoryBack {
            ~TFactoryBack() { SetComFactory(GetVantFactory()); }
        } factoryBack;
        // The marker %3 stands in the text twice, and arg fills both: the element's height is
        // always its thickness. The line runs level along the upper edge of its box, from (0, 0)
        // to (200, 0).
        const auto line = [](const char* AID, int AY, int AThickness) {
            return QStringLiteral(R"(<control controlID="%1" controlTypeID="Line" isShow="True" caption="Line" )"
                                  R"(x="100" y="%2" w="200" h="%3" zOrder="0"><controlProperties>)"
                                  R"(<controlPoint>(100,0)</controlPoint><startPoint>(0,0)</startPoint>)"
                                  R"(<endPoint>(200,0)</endPoint><thickness>%3</thickness><showStartArrow>0)"
                                  R"(</showStartArrow><showEndArrow>0</showEndArrow><isCurved>True</isCurved>)"
                                  R"(</controlProperties></control>)")
                .arg(QLatin1String(AID))
                .arg(AY)
                .arg(AThickness)
                .toUtf8();
        };
        const QString thin = QStringLiteral("C1000000-0000-4000-8000-000000000001");
        const QString thick = QStringLiteral("C1000000-0000-4000-8000-000000000005");
        // The lines lie 200 apart, far more than the few pixels tried beside each, so a click
        // meant to miss one cannot select the other.
        ASSERT_TRUE(Worker->LoadPage(
            AddPage(PageWithControls(line(qPrintable(thin), 100, 1) + line(qPrintable(thick), 300, 5))), false, false));
        Worker->SetVisible(true);
        Worker->SetPosition(QPointF(0, 0));
        TVantGroup* root = Worker->RootGroup();
        struct TCase {
            QString Line;
            qreal Beside; // from the line's middle, up (negative) or down
            bool Selects;
        };
        // For each line the last distance that still selects it and the first that does not, above
        // and below. Testing both sides shows that the reach is the same in both directions.
        const TCase cases[] = {{thin, -7, true},  {thin, 7, true},  {thin, -8, false},  {thin, 8, false},
                               {thick, -3, true}, {thick, 3, true}, {thick, -4, false}, {thick, 4, false}};
        TPagePointer pointer(Worker);
        for (const TCase& c : cases) {
            auto* com = dynamic_cast<TVantArrowBase*>(root->GetComByID(c.Line, true));
            ASSERT_NE(com, nullptr);
            // Clears what the case before selected. Otherwise a miss could still find the line
            // selected, and the selection frame lying over it could take the click.
            root->SelNone();
            // The midpoint of the two ends in the line's own coordinates, taken to the scene and
            // from there into the content's, which is what the pointer helper expects. The
            // distance is added at the end, in content units.
            const QPointF middle = com->LocalToAbsolute((com->StartPoint() + com->EndPoint()) / 2);
            pointer.Click(Worker->Content()->AbsoluteToLocal(middle) + QPointF(0, c.Beside));
            // Selected means this line and nothing else, so a click that picked up a second
            // component would count as a failure.
            const bool selected = root->SelItems().size() == 1 && root->SelItems().first() == com;
            EXPECT_EQ(selected, c.Selects)
                << (c.Line == thin ? "thickness 1, " : "thickness 5, ") << c.Beside << " beside";
        }
    }

} // namespace
} // namespace vantplex::test

#include "PageWorkerTest.moc"

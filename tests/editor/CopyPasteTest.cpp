// Copying components to the system clipboard and pasting them back: the sheet header, the
// paste offsets, placement, the question for components larger than the space, library
// sheets, and sheets as outside input.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "SelectFrameFixture.h"
#include "components/ComSheetText.h"
#include "controls/ClipboardText.h"
#include "editor/ComSheetPacker.h"
#include "editor/CopyHelper.h"
#include "foundation/settings/AppOption.h"
#include "support/ModalDriver.h"

namespace vantplex::test {
namespace {

    // Puts two settings shared by the whole program into a known state around each test: the
    // same-place paste option and the clipboard. The worker, its loaded page, the selection
    // helpers and Records come from SelectFrameTest.
    class CopyPasteTest : public SelectFrameTest {
    protected:
        void SetUp() override
        {
            SelectFrameTest::SetUp();
            GetAppOption().SetIsPasteComAtSamePlace(false);
            QGuiApplication::clipboard()->clear();
        }
        void TearDown() override
        {
            // The option and the paste counter are reached through global accessors and outlive a
            // test. Left alone, the option switched on in one test, or pastes already counted,
            // would shift the positions the next test expects.
            GetAppOption().SetIsPasteComAtSamePlace(false);
            GetCopyHelper()->ResetCounter();
            SelectFrameTest::TearDown();
        }
        // Copies the components and answers their copies' positions after each paste.
        QList<QPointF> Positions(const QList<TVantComponent*>& AComs) const
        {
            // Keeps the order of the given list, so a test compares order and positions in one
            // check. A paste that gave nothing becomes an empty list, which fails the comparison
            // without any indexing.
            QList<QPointF> result;
            for (TVantComponent* com : AComs)
                result << com->Position();
            return result;
        }
        // With true, the point does not decide the place: copies land at (106, 106) in the tests
        // below although (0, 0) is passed. Tests that place at a point call
        // PasteFromClipboard(false, point) themselves.
        QList<TVantComponent*> Paste() { return Worker->PasteFromClipboard(true, QPointF(0, 0)); }
        // Builds a sheet by hand. AControls goes in unescaped and unchecked, so a test can pass
        // broken markup on purpose. The closing tag is KComSheetRootName whatever ARoot is, the
        // same shape as a packed library sheet, which opens with ComponentLib.
        static QString Sheet(const QByteArray& AControls, const QString& ARoot = KComSheetRootName)
        {
            return "<" + ARoot + R"( version="3.2" platform="MtDesktop" pageID="P" projectID="J">)" + "\r\n" +
                QString::fromUtf8(AControls) + "</" + KComSheetRootName + ">";
        }
    };

    TEST_F(CopyPasteTest, FourPastesOnTheSourcePageLandSixTwelveEighteenAndTwentyFourAway)
    {
        LoadThreeButtonsAndALine();
        Select({Com(KIdA), Com(KIdB)});
        ASSERT_TRUE(Worker->CopySelectionToClipboard());
        // The box around both sources: A starts at x = 100 and B at x = 300 ends at 380, which
        // gives a width of 280.
        EXPECT_EQ(GetCopyHelper()->Paste_SourceSelComsRect(), QRectF(100, 100, 280, 30));
        // Drops what loading and selecting may have recorded, so that after paste number i the
        // list holds exactly i records.
        Records.clear();
        for (int i = 1; i <= 4; ++i) {
            const QList<TVantComponent*> pasted = Paste();
            ASSERT_EQ(pasted.size(), 2) << i;
            // The offset is counted from the sources, not from the copies pasted before: the
            // fourth paste adds 6 * 4 = 24 and gives (124, 124) and (324, 124).
            EXPECT_EQ(Positions(pasted),
                      (QList<QPointF>{QPointF(100 + 6 * i, 100 + 6 * i), QPointF(300 + 6 * i, 100 + 6 * i)}))
                << i;
            // The sources are still on the page, so a copy that kept its ID would be a duplicate.
            EXPECT_NE(pasted[0]->ID(), KIdA);
            EXPECT_NE(pasted[1]->ID(), KIdB);
            // The copies are the selection, recorded as one addition.
            EXPECT_EQ(Worker->ActiveGroup()->SelItems(), pasted);
            ASSERT_EQ(Records.size(), i);
            EXPECT_EQ(Records.last().Kind, UrAdd);
            EXPECT_EQ(Records.last().Entries.size(), 2);
        }
        // Three buttons and a line were loaded, and four pastes added two components each.
        EXPECT_EQ(Worker->RootGroup()->Items().size(), 4 + 8);
    }

    TEST_F(CopyPasteTest, CopyOnOnePagePasteTwiceOnAnotherThenBackGivesZeroSixSix)
    {
        LoadThreeButtonsAndALine();
        TVantPage* first = Worker->CurrentPage();
        Select({Com(KIdA)});
        ASSERT_TRUE(Worker->CopySelectionToClipboard());
        // Loads a page without controls, so the first paste there has no source beneath it and
        // needs no offset.
        ASSERT_TRUE(Worker->LoadPage(AddPage(PageWithControls(QByteArray())), false, false));
        EXPECT_EQ(Positions(Paste()), QList<QPointF>{QPointF(100, 100)});
        EXPECT_EQ(Positions(Paste()), QList<QPointF>{QPointF(106, 106)});
        ASSERT_TRUE(Worker->LoadPage(first, false, false));
        // The offset starts again after the page changes. Going on from the other page would give
        // 112 here, and counting all pastes since the copy would give 118.
        EXPECT_EQ(Positions(Paste()), QList<QPointF>{QPointF(106, 106)});
    }

    TEST_F(CopyPasteTest, PastingAtTheSamePlaceKeepsThePositionsAndStillMovesIntoView)
    {
        LoadThreeButtonsAndALine();
        GetAppOption().SetIsPasteComAtSamePlace(true);
        Select({Com(KIdB)});
        ASSERT_TRUE(Worker->CopySelectionToClipboard());
        EXPECT_EQ(Positions(Paste()), QList<QPointF>{QPointF(300, 100)});
        EXPECT_EQ(Positions(Paste()), QList<QPointF>{QPointF(300, 100)});
        // A component outside the view comes to the view's top-left corner.
        SetClipboardText(Sheet(Element(KIdA, "Button", 3000, 2000, 80, 30, 0)));
        // The option is still on, so the change from (3000, 2000) to (0, 0) comes from the move
        // into view alone.
        EXPECT_EQ(Positions(Paste()), QList<QPointF>{QPointF(0, 0)});
    }

    TEST_F(CopyPasteTest, PastingAtAPointPlacesTheBoxThere)
    {
        LoadThreeButtonsAndALine();
        Select({Com(KIdA), Com(KIdC)});
        ASSERT_TRUE(Worker->CopySelectionToClipboard());
        // The point is rounded to whole units, 500.4 to 500 and 40.6 to 41. It takes the top-left
        // corner of the box around the copies, and distances inside the box stay: C lies 200 right
        // of A and 100 below it, so it lands at (700, 141).
        const QList<TVantComponent*> pasted = Worker->PasteFromClipboard(false, QPointF(500.4, 40.6));
        EXPECT_EQ(Positions(pasted), (QList<QPointF>{QPointF(500, 41), QPointF(700, 141)}));
    }

    TEST_F(CopyPasteTest, TheSheetHeaderIsExactAndItsValuesAreEscaped)
    {
        LoadThreeButtonsAndALine();
        // No components means an empty string, not a header around nothing, so a caller can test
        // the result for emptiness.
        EXPECT_EQ(GetComSheetPacker()->PackCopyData(Worker, {}), QString());
        EXPECT_EQ(GetComSheetPacker()->PackLibraryData(Worker, {}), QString());
        // A fixed project ID lets the header be compared as whole text. The page ID is read from
        // the page instead.
        Document->ProjectParam.ID = QStringLiteral("6C1D0F6B-32E1-4C47-9E0B-7A6E2E9F3A11");
        const QString pageID = Worker->CurrentPage()->GetID();
        const QString sheet = GetComSheetPacker()->PackCopyData(Worker, {Com(KIdA)});
        // The comparison runs up to the first control, so it also fixes the order of the
        // attributes and the line break after the header.
        EXPECT_TRUE(sheet.startsWith("<vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801 version=\"3.2\" "
                                     "platform=\"MtDesktop\" pageID=\"" +
                                     pageID + "\" projectID=\"6C1D0F6B-32E1-4C47-9E0B-7A6E2E9F3A11\">\r\n<control "))
            << sheet.toStdString();
        EXPECT_TRUE(sheet.endsWith("</vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801>"));
        // A library sheet opens as ComponentLib but closes with the name of the ordinary sheet. A
        // strict XML parser refuses such a pair of tags, which is why reading goes through
        // NormalizedComSheet.
        const QString library = GetComSheetPacker()->PackLibraryData(Worker, {Com(KIdA)});
        EXPECT_TRUE(library.startsWith("<ComponentLib version=\"3.2\""));
        EXPECT_TRUE(library.endsWith("</vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801>"));
        // An ID from a file that holds XML characters cannot break the sheet.
        Document->ProjectParam.ID = QStringLiteral("a\"b&c<d");
        const QString hostile = GetComSheetPacker()->PackCopyData(Worker, {Com(KIdA)});
        EXPECT_TRUE(hostile.contains("projectID=\"a&quot;b&amp;c&lt;d\">")) << hostile.toStdString();
        pugi::xml_document doc;
        // Parsing the sheet back proves that the escaping loses nothing: the attribute value
        // equals the raw ID again.
        ASSERT_TRUE(LoadComSheet(doc, hostile));
        EXPECT_STREQ(doc.document_element().attribute("projectID").value(), "a\"b&c<d");
    }

    TEST_F(CopyPasteTest, ALibrarySheetOnTheClipboardIsAcceptedAndPasted)
    {
        LoadThreeButtonsAndALine();
        const QString library = GetComSheetPacker()->PackLibraryData(Worker, {Com(KIdA), Com(KIdC)});
        SetClipboardText(library);
        // The text comes back exactly as it was set, mismatched closing tag included. Mending the
        // tag is left to the reading step.
        EXPECT_EQ(GetCopyHelper()->GetClipboartValidXML(), library);
        const QList<TVantComponent*> pasted = Paste();
        ASSERT_EQ(pasted.size(), 2);
        EXPECT_EQ(pasted[0]->TypeID(), QStringLiteral("Button"));
        // The reader makes the last closing tag the root's own; other texts stay as they are.
        EXPECT_TRUE(NormalizedComSheet(library).endsWith("</ComponentLib>"));
        EXPECT_EQ(NormalizedComSheet(QStringLiteral("<a><b/></a>")), QByteArray("<a><b/></a>"));
        // The root name is taken from the first element after the XML declaration, so </c> becomes
        // </a>. The line break after the closing tag is kept.
        EXPECT_EQ(NormalizedComSheet(QStringLiteral("<?xml version=\"1.0\"?><a x=\"1\"><b/></c>\r\n")),
                  QByteArray("<?xml version=\"1.0\"?><a x=\"1\"><b/></a>\r\n"));
        EXPECT_EQ(NormalizedComSheet(QStringLiteral("no xml")), QByteArray("no xml"));
    }

    TEST_F(CopyPasteTest, ASheetWiderThanTheSpaceAsksAndNoPastesNothingWhileYesFitsEachComponent)
    {
        LoadThreeButtonsAndALine();
        // 5000 wide on a 1200-wide area; the small one keeps its place beside it.
        SetClipboardText(
            Sheet(Element(KIdA, "Button", 10, 10, 5000, 30, 0) + Element(KIdB, "Button", 20, 50, 80, 30, 1)));
        // The responder captures both variables by reference, so changing answer further down
        // changes the reply to the next question without a new responder.
        QStringList asked;
        int answer = mrNo;
        TScopedAlertResponder responder([&](const TAlertRequest& ARequest) {
            asked << ARequest.Text;
            EXPECT_EQ(ARequest.Operation, TAlertOperation::YesNo);
            return TAlertAnswer{answer, {}, {}};
        });
        const int before = Worker->RootGroup()->Items().size();
        EXPECT_TRUE(Paste().isEmpty());
        EXPECT_EQ(Worker->RootGroup()->Items().size(), before);
        // Must stop the test on failure, because asked[0] is read next.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0],
                  QStringLiteral("即将放入的组件尺寸和工作区尺寸有差异。\r\n\r\n"
                                 "系统将自动为你调整，但可能会对效果造成影响，是否仍然继续？"));
        answer = mrYes;
        // The clipboard is not set again: answering No left the sheet there, and pasting it a
        // second time asks a second time.
        const QList<TVantComponent*> pasted = Paste();
        EXPECT_EQ(asked.size(), 2);
        ASSERT_EQ(pasted.size(), 2);
        // The box goes to the view's corner, then each component to its own valid place
        // (the view's corner lies at (-8, -30) of a page in its window chrome).
        EXPECT_EQ(Positions(pasted), (QList<QPointF>{QPointF(1200 - 8 - 5000, -30), QPointF(2, 10)}));
    }

    TEST_F(CopyPasteTest, ThePrivateFormatComesFirstAndPlainTextWithoutTheMarkerPastesNothing)
    {
        LoadThreeButtonsAndALine();
        Select({Com(KIdA)});
        ASSERT_TRUE(Worker->CopySelectionToClipboard());
        // The clipboard owns this object and may drop it when its contents change, so the checks
        // on it come before the next setMimeData.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->hasFormat(KComSheetMimeType));
        EXPECT_EQ(QString::fromUtf8(data->data(KComSheetMimeType)), data->text());
        EXPECT_TRUE(data->text().contains(KComSheetRootName));

        // Both formats: the private one is read.
        auto* both = new QMimeData();
        both->setData(KComSheetMimeType, Sheet(Element(KIdA, "Button", 10, 10, 80, 30, 0)).toUtf8());
        both->setText(Sheet(Element(KIdA, "Button", 10, 10, 80, 30, 0) + Element(KIdB, "Button", 10, 60, 80, 30, 1)));
        // Ownership of both passes to the clipboard, so it is not deleted here. Its private format
        // holds one component and its text two, so the size of the paste tells which one was read.
        QGuiApplication::clipboard()->setMimeData(both);
        EXPECT_EQ(Paste().size(), 1);

        // Well-formed XML for a control, but without the sheet's root name, which is what marks a
        // text as a sheet.
        SetClipboardText(QStringLiteral("<control controlTypeID=\"Button\" x=\"1\" y=\"1\" w=\"9\" h=\"9\"/>"));
        EXPECT_EQ(GetCopyHelper()->GetClipboartValidXML(), QString());
        EXPECT_TRUE(Paste().isEmpty());
        // A paste selects its copies, so after an empty one the component pasted before must not
        // remain selected.
        EXPECT_TRUE(Worker->ActiveGroup()->SelItems().isEmpty());
    }

    TEST_F(CopyPasteTest, SheetsAreOutsideInput)
    {
        LoadThreeButtonsAndALine();
        const int before = Worker->RootGroup()->Items().size();
        // Unknown kinds are skipped, the rest pastes.
        SetClipboardText(
            Sheet(Element(KIdA, "NoSuchKind", 10, 10, 80, 30, 0) + Element(KIdB, "Button", 10, 60, 80, 30, 1)));
        EXPECT_EQ(Paste().size(), 1);
        // An entity that names a file is never read.
        SetClipboardText(QStringLiteral("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>") +
                         Sheet(R"(<control controlTypeID="Button" caption="&e;" x="1" y="1" w="80" h="30"/>)"));
        // No size is checked: the sheet may be refused or pasted without the entity, and the loop
        // accepts an empty list.
        const QList<TVantComponent*> entity = Paste();
        for (TVantComponent* com : entity)
            EXPECT_FALSE(com->GetXmlNode().attribute("caption").value() == std::string("root"));
        // Malformed text, positions that are no integers, a sheet beyond 64 MiB: nothing.
        const QList<QString> refused = {
            Sheet("<control controlTypeID=\"Button\" x=\"1\" y=\"1\" w=\"80\" h=\"30\">"),
            Sheet(Element(KIdA, "Button", 10, 10, 80, 30, 0).replace("x=\"10\"", "x=\"1e3\"")),
            Sheet(QByteArray(KMaxComSheetBytes, ' ') + Element(KIdA, "Button", 10, 10, 80, 30, 0)),
        };
        // Counted after the pastes above, since those were allowed to add components. From here on
        // the number must not change.
        const int afterAccepted = Worker->RootGroup()->Items().size();
        // The first text leaves its control unclosed. The second writes x as 1e3, a number but not
        // in integer form. The third is padded with KMaxComSheetBytes spaces, so the header and
        // the control push it over the limit.
        for (const QString& text : refused) {
            SetClipboardText(text);
            EXPECT_TRUE(Paste().isEmpty());
        }
        EXPECT_EQ(Worker->RootGroup()->Items().size(), afterAccepted);
        EXPECT_GT(afterAccepted, before);
        // Groups nested beyond the program's limit: nothing pastes, nothing escapes.
        QByteArray open, close;
        // Running up to and including KMaxGroupNesting makes one level more than the constant.
        // Both strings grow by one level per pass, so the markup stays well formed and depth is
        // the reason for refusal.
        for (int i = 0; i <= KMaxGroupNesting; ++i) {
            open += R"(<control controlTypeID="__group__" x="1" y="1" w="90" h="90"><controlProperties>)"
                    "<groupChildrenDescriptors>";
            close += "</groupChildrenDescriptors></controlProperties></control>";
        }
        SetClipboardText(Sheet(open + Element(KIdA, "Button", 10, 10, 80, 30, 0) + close));
        QList<TVantComponent*> nested;
        EXPECT_NO_THROW(nested = Paste());
        EXPECT_TRUE(nested.isEmpty());
        EXPECT_EQ(Worker->RootGroup()->Items().size(), afterAccepted);
        // Positions far outside are brought into the available area.
        SetClipboardText(Sheet(Element(KIdA, "Button", 2147483600, -2147483600, 80, 30, 0)));
        // The numbers lie at the edge of a 32-bit int: 2147483600 + 80 is 33 more than the largest
        // value, so adding the width in int would overflow. The target point lies far beyond that
        // range too.
        const QList<TVantComponent*> far = Worker->PasteFromClipboard(false, QPointF(1e12, -1e12));
        ASSERT_EQ(far.size(), 1);
        EXPECT_TRUE(Worker->GetComsAvailablePositionArea().contains(far[0]->Position()));
    }

    // Checks plain functions on text and project parameters, so it needs no page worker and no
    // fixture.
    TEST(CopyHelperValuesTest, SheetPageSizesAndPlatformNames)
    {
        TVantProjectParams params;
        params.SetDefaultPageSize(QSize(1024, 768));
        // Puts the given attributes into an otherwise empty root element. An empty string gives a
        // sheet without any measure.
        const auto sheet = [](const char* AAttrs) {
            return QStringLiteral("<vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801 %1></"
                                  "vantupplex_coms_sheet_EF393D76-9776-46DC-8480-5D1348813801>")
                .arg(QLatin1String(AAttrs));
        };
        const struct {
            QString Text;
            int Expected;
        } cases[] = {
            {sheet(R"(measureW="1024" measureH="768")"), 0},
            {sheet(R"(measureW="1025" measureH="768")"), 1},
            {sheet(R"(measureW="100" measureH="769")"), 1},
            {sheet(R"(measureW="100" measureH="100")"), -1},
            {sheet(""), -1},
            {QString(), -1},
            {QStringLiteral("<broken"), -1},
        };
        // One larger side is enough for 1, even if the other is smaller, as with 100 by 769
        // against 1024 by 768. The value -1 covers a smaller sheet as well as missing sizes, empty
        // text and broken XML, so a caller cannot tell these apart.
        for (const auto& c : cases)
            EXPECT_EQ(CompareSheetPageSize(c.Text, params), c.Expected) << c.Text.toStdString();
        params.SetDefaultPageSize(QSize(0, 0));
        // Equal sizes of zero do not count as a match: without a real page size the answer is -1,
        // not 0.
        EXPECT_EQ(CompareSheetPageSize(sheet(R"(measureW="0" measureH="0")"), params), -1);

        EXPECT_EQ(StrToVantPlatform(QStringLiteral("MtMobile")), MtMobile);
        EXPECT_EQ(StrToVantPlatform(QStringLiteral("MtPad")), MtPad);
        EXPECT_EQ(StrToVantPlatform(QStringLiteral("MtDesktop")), MtDesktop);
        EXPECT_EQ(StrToVantPlatform(QStringLiteral("MtWeb")), MtWeb);
        EXPECT_EQ(StrToVantPlatform(QStringLiteral("MtBlank")), MtBlank);
        // Names are matched with their exact case. A name that does not match, and an empty one,
        // fall back to MtMobile.
        EXPECT_EQ(StrToVantPlatform(QStringLiteral("mtweb")), MtMobile);
        EXPECT_EQ(StrToVantPlatform(QString()), MtMobile);
    }

} // namespace
} // namespace vantplex::test

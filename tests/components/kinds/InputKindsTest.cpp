// The combo box (items, links and entries through text changes, opening and closing, row
// presses in preview on a fake clock, stored heights), the search box, the numeric
// stepper, the date picker, the alert box (text grammar, buttons and their links), the
// icon button and the icon label (sizes, outlines, stand-by icons, stored elements), and
// a golden element per kind written back identical.
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/forms/VantAlert.h"
#include "components/kinds/forms/VantComboBox.h"
#include "components/kinds/pictures/VantIconKinds.h"
#include "components/kinds/forms/VantInputBoxes.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Fixture for the input kinds. Tests run on a fake clock, press components through the three mouse
// calls and then judge them by state, link areas or rendered pixels. Link areas are read after a
// Render, since drawing is what lays them out; a test that changes text or size draws again before
// it looks at an area.
class InputKindsTest : public KindsTestBase {
protected:
    void SetUp() override
    {
        KindsTestBase::SetUp();
        // The fake clock starts at 1000, and Press moves it on, so the time between two presses
        // does not depend on how fast the test runs.
        TVantClock::UseFakeClock(1000);
    }
    void TearDown() override
    {
        // The clock is switched through static calls and so outlives the fixture: without this
        // line later tests in the same process would still run on fake time. The order mirrors
        // SetUp.
        TVantClock::UseRealClock();
        KindsTestBase::TearDown();
    }
    // Sets the page-wide flag of the worker and then the flag of each component now on the page. A
    // component made afterwards is not reached, so call this after the last Make.
    void SetPreview(bool AValue)
    {
        Worker.Preview = AValue;
        for (TVantComponent* com : Root->Items())
            com->SetIsPreview(AValue);
    }
    // A whole left click at one point: move, down and up, in the component's own coordinates. The
    // clock then goes on by 1000, so a following press is a separate one and not a second press at
    // the same instant.
    static void Press(TVantComponent* ACom, const QPointF& AAt)
    {
        ACom->MouseMove({}, AAt.x(), AAt.y());
        // The left button is in the shift state while it goes down and is gone from it when it
        // comes up.
        ACom->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, AAt.x(), AAt.y());
        ACom->MouseUp(Qt::LeftButton, {}, AAt.x(), AAt.y());
        TVantClock::Advance(1000);
    }
    // The index is not checked, so the caller must know the order of the links: in the combo box 0
    // is the box and the rows follow, in the alert 0 is the left button and 1 the right.
    static QRectF Area(TVantComponent* ACom, int AIndex) { return ACom->Links().Items()[AIndex]->Area.Coords; }
    // Gathers the flags in link order, so that one comparison checks both their number and their
    // values.
    static QList<bool> Enabled(TVantComponent* ACom)
    {
        QList<bool> enabled;
        for (TVantLink* link : ACom->Links().Items())
            enabled << link->Enabled;
        return enabled;
    }
    // The darkest grey of the pixels in ARect (the whole image without one).
    static int Darkest(const QImage& AImage, QRect ARect = QRect())
    {
        // A default QRect has neither width nor height and counts as null, which is how the
        // missing argument is recognised.
        if (ARect.isNull())
            ARect = AImage.rect();
        // Starting from white means that an area with nothing drawn gives exactly 255; tests
        // compare with 255 to show that a place stayed empty.
        int gray = 255;
        // QRect's right and bottom are the last pixels inside it, hence the <= in both loops:
        // QRect(3, 3, 12, 17) covers x 3 to 14 and y 3 to 19.
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            for (int x = ARect.left(); x <= ARect.right(); ++x)
                gray = std::min(gray, qGray(AImage.pixel(x, y)));
        return gray;
    }
    // Whether every pixel of ARect that is not white is a shade of AColor over white.
    static bool OnlyShadesOf(const QImage& AImage, const QRect& ARect, QRgb AColor)
    {
        for (int y = ARect.top(); y <= ARect.bottom(); ++y)
            for (int x = ARect.left(); x <= ARect.right(); ++x) {
                // Only the grey value is compared, with 3 levels left for rounding. For 0xFFCCCCCC
                // the grey is 204, so a pixel passes from 201 upwards, and one darker pixel is
                // enough to fail the whole rectangle.
                const QRgb p = AImage.pixel(x, y);
                if (qGray(p) < qGray(AColor) - 3)
                    return false;
            }
        return true;
    }
    // The distance from one list row to the next, as the tests expect it: a font 13.4 high gives
    // 14 + 2 = 16. The row's own area is 2 less, here 14, which leaves two pixels between rows.
    static qreal RowHeight(TVantTextComponent* ACom) { return std::ceil(QFontMetricsF(ACom->TextFont()).height()) + 2; }
    // The element with the named children of "controlProperties" changed (an empty text
    // removes the child).
    static void ReadChanged(TVantComponent* ACom, const QList<std::pair<const char*, const char*>>& AChildren)
    {
        // The element is edited as a copy in a local document. pugixml nodes are only handles into
        // their document, so doc has to live until SetXmlNode has read the element.
        pugi::xml_document doc;
        pugi::xml_node element = doc.append_copy(ACom->GetXmlNode());
        pugi::xml_node props = element.child("controlProperties");
        for (const auto& [name, text] : AChildren) {
            // Because an empty text removes the child, this helper shows how reading treats a
            // missing child; it cannot write one that is present but empty.
            if (qstrlen(text) == 0)
                props.remove_child(name);
            else
                XmlSetChildText(props, name, QString::fromUtf8(text));
        }
        ACom->SetXmlNode(element);
    }
};

// ---------------------------------------------------------------------------------------
// combo box

TEST_F(InputKindsTest, ComboBoxHoldsTheBoxItemFirstAndOpensBelowIt)
{
    auto* combo = Make<TVantComboBox>("ComboBox");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->Size(), QSizeF(102, 24));
    EXPECT_EQ(combo->BaseHeight(), 24);
    // One line of text makes two items, because the box has an item of its own in front.
    EXPECT_EQ(combo->Items().size(), 2);
    // The log is emptied first, so the entry looked for next must come from UpdateInspectorProps.
    Worker.Log.clear();
    combo->UpdateInspectorProps();
    EXPECT_TRUE(Worker.Log.contains("enabled IsUnfolded 1"));

    // Item 0 belongs to the box and repeats a line's text, so the rows count from 1. Three lines
    // give four items, and a link and an entry for each of them.
    combo->SetText(QStringLiteral("A\nB\nC"));
    combo->SetSelectedIndex(0);
    EXPECT_EQ(combo->Items(), QStringList({"A", "A", "B", "C"}));
    EXPECT_EQ(combo->Links().Items().Count(), 4);
    EXPECT_EQ(combo->InteractiveEntries().Items.Count(), 4);
    // While the list is closed only the box can be followed; the rows' links are switched on when
    // it opens and off again when it closes.
    EXPECT_EQ(Enabled(combo), QList<bool>({true, false, false, false}));
    const qreal row = RowHeight(combo);
    combo->SetIsUnfolded(true);
    // The open height is the box plus a row for each line: with rows of 16 that is 24 + 48 = 72.
    // BaseHeight keeps the box's 24, which closing needs to get back.
    EXPECT_EQ(combo->Height(), 24 + 3 * row);
    EXPECT_EQ(combo->BaseHeight(), 24);
    EXPECT_EQ(Enabled(combo), QList<bool>({true, true, true, true}));
    Render(combo);
    EXPECT_EQ(Area(combo, 0), QRectF(0, 0, 102, 24));
    // With rows of 16 the areas start at 24, 40 and 56 and are 14 high, so the two pixels between
    // rows belong to no row.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Area(combo, r), QRectF(0, 24 + (r - 1) * row, 102, row - 2)) << r;

    // Index 2: the box shows B and row B takes the selected colour.
    combo->SetSelectedColor(0xFF3366CC);
    // Index 2 is the second row, since index 0 is the box.
    combo->SetSelectedIndex(2);
    EXPECT_EQ(combo->Items()[combo->SelectedIndex()], "B");
    const QImage open = Render(combo);
    // Both probes stand at x 90, near the right end of the 102 wide box and clear of the
    // one-letter captions. With rows of 16 this one is at y 47, the middle of row B; the next is
    // at y 31, the middle of row A, and must not show the colour.
    EXPECT_EQ(open.pixel(90, static_cast<int>(24 + row + (row - 2) / 2)), 0xFF3366CCu);
    EXPECT_NE(open.pixel(90, static_cast<int>(24 + (row - 2) / 2)), 0xFF3366CCu);

    // Closing gives back the box's height; resizing the closed box sets it.
    combo->SetIsUnfolded(false);
    EXPECT_EQ(combo->Height(), 24);
    EXPECT_EQ(Enabled(combo), QList<bool>({true, false, false, false}));
    Render(combo);
    EXPECT_EQ(Area(combo, 0), QRectF(0, 0, 102, 24));
    // A height set while the list is closed becomes the new BaseHeight, so opening again adds the
    // rows to 30 instead of 24.
    combo->SetHeight(30);
    EXPECT_EQ(combo->BaseHeight(), 30);
    combo->SetIsUnfolded(true);
    EXPECT_EQ(combo->Height(), 30 + 3 * row);
}

TEST_F(InputKindsTest, ComboBoxRowPressedInPreviewSelectsIt)
{
    auto* combo = Make<TVantComboBox>("ComboBox");
    combo->SetText(QStringLiteral("A\nB\nC"));
    combo->SetIsUnfolded(true);
    // Drawn before the presses, because a press is matched against the areas that the drawing
    // stored.
    Render(combo);
    SetPreview(true);
    const qreal row = RowHeight(combo);
    // Three pixels into the third row: with rows of 16 that is y 59 in a row from 56 to 70. The
    // third row is item 3, as item 0 is the box.
    Press(combo, QPointF(50, 24 + 2 * row + 3));
    EXPECT_EQ(combo->SelectedIndex(), 3);
    EXPECT_EQ(combo->Items()[3], "C");
    Press(combo, QPointF(50, 24 + 3));
    EXPECT_EQ(combo->SelectedIndex(), 1);
    SetPreview(false);

    // Closed, showing C: a press on the box follows the box's link and the box still
    // shows C (its item 0 is a copy of the line selected when the text was set).
    combo->SetSelectedIndex(3);
    combo->SetIsUnfolded(false);
    combo->Links().Items()[0]->SetTargetPageID(QStringLiteral("page-box"));
    QStringList jumps;
    // The handler only notes the target page of a followed link, so the test can count the jumps
    // and their order.
    combo->OnTriggerLinkEvent = [&jumps](TVantComponent*, TVantLink* ALink) { jumps << ALink->TargetPageID(); };
    Render(combo);
    SetPreview(true);
    Press(combo, QPointF(50, 12));
    EXPECT_EQ(jumps, QStringList({"page-box"}));
    // The box is item 0, but pressing it must not select item 0: the index stays on the chosen
    // row.
    EXPECT_EQ(combo->SelectedIndex(), 3);
    EXPECT_EQ(combo->Items()[combo->SelectedIndex()], "C");
    SetPreview(false);
}

TEST_F(InputKindsTest, ComboBoxLinesKeepTheirLinksAndTheBoxItsOwnThroughTextChanges)
{
    auto* combo = Make<TVantComboBox>("ComboBox");
    // References to the component's own lists, not copies, so the checks after each SetText see
    // the lists as they are then.
    TVantOwnedList<TVantLink>& links = combo->Links().Items();
    TVantOwnedList<TInteractiveEntry>& entries = combo->InteractiveEntries().Items;
    links[0]->SetTargetPageID(QStringLiteral("page-box"));
    // The box's entry is the last one although its link is the first. Code that pairs links with
    // entries by index has to allow for this shift.
    TInteractiveEntry* boxEntry = entries[entries.Count() - 1];
    // The event marks the box's entry. Later checks use it to show that the entry kept its data
    // and that no row's entry picked it up.
    combo->AddInteractiveCmd(boxEntry, EventClick, combo, "Move", true);

    combo->SetText(QStringLiteral("A\nB\nC"));
    links[1]->SetTargetPageID(QStringLiteral("page-a"));
    EXPECT_EQ(links[0]->TargetPageID(), "page-box");
    // Compares pointers: the box's entry must be the same object after the rows in front of it
    // have changed, not a new one with the same contents.
    EXPECT_EQ(entries[entries.Count() - 1], boxEntry);
    // B goes from the middle. A keeps the page it was given, C still has none, and the box keeps
    // its own, so links follow their line and are not dealt out again by position.
    combo->SetText(QStringLiteral("A\nC"));

    EXPECT_EQ(combo->Items(), QStringList({"A", "A", "C"}));
    ASSERT_EQ(links.Count(), 3);
    ASSERT_EQ(entries.Count(), 3);
    EXPECT_EQ(links[0]->TargetPageID(), "page-box");
    EXPECT_EQ(links[1]->TargetPageID(), "page-a");
    EXPECT_EQ(links[1]->Title, "A");
    EXPECT_EQ(links[2]->TargetPageID(), "");
    // The box and row A carry the same title, so the areas' IDs are what tells them apart.
    EXPECT_NE(links[0]->Area.ID(), links[1]->Area.ID());
    EXPECT_EQ(entries[2], boxEntry);
    EXPECT_EQ(boxEntry->Title, "A");
    EXPECT_FALSE(boxEntry->Data.EventItems.IsEmpty());
    EXPECT_TRUE(entries[0]->Data.EventItems.IsEmpty());
    EXPECT_TRUE(entries[1]->Data.EventItems.IsEmpty());

    // The last row stays selected through an edit; a row that goes falls to the last one.
    combo->SetSelectedIndex(2);
    // Index 2 was the last row of A, C and still exists among A, C, D, so the selection stays on
    // C.
    combo->SetText(QStringLiteral("A\nC\nD"));
    EXPECT_EQ(combo->SelectedIndex(), 2);
    combo->SetSelectedIndex(3);
    // D is replaced by E in the same place: index 3 is still a valid row and is kept, although its
    // text is new.
    combo->SetText(QStringLiteral("A\nC\nE"));
    EXPECT_EQ(combo->SelectedIndex(), 3);
    // Only row 1 is left, so the old index 3 is beyond the end and falls to 1. It does not fall to
    // 0, which would be the box.
    combo->SetText(QStringLiteral("A"));
    EXPECT_EQ(combo->SelectedIndex(), 1);
}

TEST_F(InputKindsTest, ComboBoxDisabledDrawsPaleAndReadsTheBoxHeight)
{
    auto* combo = Make<TVantComboBox>("ComboBox");
    combo->SetText(QStringLiteral("Wide entry"));
    combo->SetStatus(MsDisabled);
    const QImage disabled = Render(combo);
    EXPECT_TRUE(OnlyShadesOf(disabled, disabled.rect(), 0xFFCCCCCC));
    // The check before would also pass on a blank white image; this one makes sure that something
    // pale was drawn.
    EXPECT_LT(Darkest(disabled), 0xE0);
    combo->SetStatus(MsEnabled);
    EXPECT_LT(Darkest(Render(combo)), 0x80);

    // An open list without a stored box height takes the catalogue's.
    for (TVantPlatform platform : {MtDesktop, MtMobile}) {
        UsePlatform(platform);
        auto* other = Make<TVantComboBox>("ComboBox");
        other->SetText(QStringLiteral("A\nB"));
        // Removing baseHeight leaves only the open height in the element, which is no use as the
        // box's height. The value then depends on the platform, 24 on the desktop and 36 on
        // mobile.
        ReadChanged(other, {{"unfolded", "True"}, {"baseHeight", ""}});
        EXPECT_TRUE(other->IsUnfolded());
        EXPECT_EQ(other->BaseHeight(), platform == MtMobile ? 36 : 24) << EnumValueName(platform).toStdString();
        // A stored one wins; an unknown state keeps the status.
        ReadChanged(other, {{"baseHeight", "40"}, {"state", "MsDisabled"}});
        EXPECT_EQ(other->BaseHeight(), 40);
        EXPECT_EQ(other->Status(), MsDisabled);
        // A name that is not a known state is passed over, so the status read just before stays.
        ReadChanged(other, {{"state", "Sideways"}});
        EXPECT_EQ(other->Status(), MsDisabled);
    }
}

// ---------------------------------------------------------------------------------------
// search box, stepper, date picker

TEST_F(InputKindsTest, SearchBoxIsACapsuleThatPalesWhenDisabled)
{
    auto* search = Make<TVantSearchBox>("Search");
    ASSERT_TRUE(search);
    EXPECT_EQ(search->Size(), QSizeF(96, 24));
    // The radius is half the shorter side: 24 high gives 12, and at 40 by 100 the width decides
    // and gives 20.
    EXPECT_EQ(search->CornerRadius(), 12);
    search->SetSize(QSizeF(40, 100));
    EXPECT_EQ(search->CornerRadius(), 20);
    search->SetSize(QSizeF(96, 24));

    search->SetText(QStringLiteral("WWW"));
    search->SetColor(0xFFFFE8C8);
    search->SetStatus(CsDisabled);
    const QImage disabled = Render(search);
    EXPECT_EQ(disabled.pixel(80, 12), 0xFFFFE8C8u); // the fill stays
    // The cream fill passes this check too: its grey is 234, above the limit of 201, so only text,
    // outline and magnifier are really put to the test.
    EXPECT_TRUE(OnlyShadesOf(disabled, disabled.rect(), 0xFFCCCCCC));
    EXPECT_LT(Darkest(disabled, QRect(8, 4, 16, 16)), 0xE0); // the magnifier
    search->SetStatus(CsEnabled);
    const QImage enabled = Render(search);
    EXPECT_LT(Darkest(enabled, QRect(8, 4, 16, 16)), 0x90);
    // This rectangle begins at x 26, right of the magnifier's, so it measures the text alone.
    EXPECT_LT(Darkest(enabled, QRect(26, 2, 40, 20)), 0x80);

    // Auto size: 30 wide without text, never below the height it was made with.
    search->SetIsAutoSize(true);
    search->SetText(QString());
    EXPECT_EQ(search->Size(), QSizeF(30, 24));
    search->SetText(QStringLiteral("Longer"));
    // The text is rounded up to whole pixels before the fixed 30 is added: 41.2 gives 42 + 30 =
    // 72. An empty text leaves just the 30.
    EXPECT_EQ(search->Width(), std::ceil(CalSingleLineTextWidth("Longer", search->TextFont())) + 30);
    EXPECT_EQ(search->Height(), 24);
    // The stored state; a name that is none keeps the status.
    ReadChanged(search, {{"state", "CsInFocus"}});
    EXPECT_EQ(search->Status(), CsInFocus);
    ReadChanged(search, {{"state", "Nowhere"}});
    EXPECT_EQ(search->Status(), CsInFocus);
    EXPECT_EQ(search->GetComponentPropValue("Status").toString(), "CsInFocus");
}

TEST_F(InputKindsTest, StepperDrawsOnlyGroundAndFrameWhenNarrowAndRecoloursFrameAndSplitter)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* stepper = Make<TVantNumericStepper>("NumericStepper");
        ASSERT_TRUE(stepper);
        EXPECT_EQ(stepper->Text(), "3");
        stepper->SetColor(0xFFFF0000);
        stepper->SetWidth(18);
        const QImage narrow = Render(stepper);
        // The value looked for is pure white. The colour set above is red with a grey of 87, so a
        // trace of it, of the text or of the arrows inside the frame would fail.
        EXPECT_EQ(Darkest(narrow, QRect(3, 3, 12, 17)), 255) << EnumValueName(look).toStdString();
        stepper->SetWidth(75);
        const QImage wide = Render(stepper);
        EXPECT_LT(Darkest(wide, QRect(57, 3, 15, 17)), 0xA0); // the arrows

        stepper->SetBorderColor(0xFF0000FF);
        stepper->SetColor(0xFFFFFFFF);
        const QImage blue = Render(stepper);
        // The limits take solid blue and strokes slightly blended with white. An even blend, about
        // (127, 127, 255), is already refused because red and green must stay below 120.
        const auto bluish = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 120 && qGreen(p) < 120; };
        // One blue pixel in the strip is enough, so the line may lie in whichever of the strip's
        // three columns the look puts it.
        const auto hasBlue = [&](const QRect& ARect) {
            for (int y = ARect.top(); y <= ARect.bottom(); ++y)
                for (int x = ARect.left(); x <= ARect.right(); ++x)
                    if (bluish(blue.pixel(x, y)))
                        return true;
            return false;
        };
        EXPECT_TRUE(hasBlue(QRect(0, 8, 3, 8)));  // the frame
        EXPECT_TRUE(hasBlue(QRect(55, 8, 3, 8))); // the splitter
        ClearPage();
    }
}

TEST_F(InputKindsTest, DatePickerCalendarSquareIsAtMost64AndCentredAtTheRight)
{
    auto* picker = Make<TVantDateTimePicker>("DateTimePicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->Size(), QSizeF(96, 24));
    EXPECT_EQ(picker->Text(), "03 / 10 / 2014");
    // The square is as high as the picker and ends at its right edge: 96 - 24 = 72.
    EXPECT_EQ(picker->CalendarRect(), QRectF(72, 0, 24, 24));
    picker->SetSize(QSizeF(200, 100));
    // At 100 high the side stops at 64: the left is 200 - 64 = 136 and the top (100 - 64) / 2 =
    // 18.
    EXPECT_EQ(picker->CalendarRect(), QRectF(136, 18, 64, 64));
    const QImage image = Render(picker);
    // This rectangle lies 4 pixels inside the square on each side. The next one is in the same
    // columns but ends above y 18, and has to stay white.
    EXPECT_LT(Darkest(image, QRect(140, 22, 56, 56)), 0x80);
    EXPECT_EQ(Darkest(image, QRect(140, 2, 56, 12)), 255);
}

// ---------------------------------------------------------------------------------------
// alert

TEST_F(InputKindsTest, AlertButtonsComeFromTheLastLine)
{
    auto* alert = Make<TVantAlert>("Alert");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Size(), QSizeF(200, 130));
    EXPECT_EQ(alert->LeftBtnText(), QStringLiteral("否"));
    EXPECT_EQ(alert->RightBtnText(), QStringLiteral("是"));
    // Each message line is followed by a carriage return and line feed, the last one too; compare
    // with the full text, not a trimmed one.
    EXPECT_EQ(alert->Message(), QStringLiteral("确定要退出?\r\n"));
    Render(alert);
    // The buttons are 30 high, 5 from the edges and 10 apart: in 200 by 130 they are 90 wide at x
    // 5 and 105, with their top at 130 - 5 - 30 = 95.
    EXPECT_EQ(Area(alert, 0), QRectF(5, 95, 90, 30));
    EXPECT_EQ(Area(alert, 1), QRectF(105, 95, 90, 30));
    EXPECT_EQ(alert->InteractiveEntries().Items[1]->Area.Coords, QRectF(105, 95, 90, 30));

    // The first line is the title. A last line with a comma gives the buttons even directly below
    // the title; without a comma it is a button only from the third line on, otherwise it is
    // message. An empty side of the comma becomes a blank, so that button still exists, and parts
    // after the second are dropped.
    const struct {
        const char* Text;
        const char* Left;
        const char* Right;
        const char* Message;
    } cases[] = {
        {"T\nM", "", "", "M\r\n"},
        {"T\nM\nOK", "OK", "", "M\r\n"},
        {"T\n,是", " ", "是", ""},
        {"T\na,b,c", "a", "b", ""},
        {"T\nM1\nM2\nno,", "no", " ", "M1\r\nM2\r\n"},
    };
    for (const auto& c : cases) {
        alert->SetText(QString::fromUtf8(c.Text));
        Render(alert);
        EXPECT_EQ(alert->LeftBtnText(), QString::fromUtf8(c.Left)) << c.Text;
        EXPECT_EQ(alert->RightBtnText(), QString::fromUtf8(c.Right)) << c.Text;
        EXPECT_EQ(alert->Message(), QString::fromUtf8(c.Message)) << c.Text;
        EXPECT_EQ(alert->Links().Items()[0]->Title, QString::fromUtf8(c.Left)) << c.Text;
        // A left caption alone makes a single button over the whole width, 200 - 10 = 190. With
        // neither caption there is no button, so both have to be checked.
        const bool one = qstrlen(c.Right) == 0 && qstrlen(c.Left) > 0;
        EXPECT_EQ(Area(alert, 0),
                  qstrlen(c.Left) == 0 ? QRectF()
                      : one            ? QRectF(5, 95, 190, 30)
                                       : QRectF(5, 95, 90, 30))
            << c.Text;
        EXPECT_EQ(Area(alert, 1), qstrlen(c.Right) == 0 ? QRectF() : QRectF(105, 95, 90, 30)) << c.Text;
    }

    // Too low for buttons: none, and empty areas.
    alert->SetText(QStringLiteral("T\nyes,no"));
    // The last case of the table left both areas filled, so empty ones here also show that old
    // coordinates do not linger where no button is drawn.
    alert->SetHeight(40);
    Render(alert);
    EXPECT_EQ(Area(alert, 0), QRectF());
    EXPECT_EQ(Area(alert, 1), QRectF());
}

TEST_F(InputKindsTest, AlertShowsTheChosenButtonInFullColour)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* alert = Make<TVantAlert>("Alert");
        // The strips are the lowest six pixel rows of the two buttons, y 119 to 124, well below
        // the middle of the button.
        const QRect left(5, 119, 90, 6), right(105, 119, 90, 6);
        alert->SetBtnSelection(MBYes);
        const QImage yes = Render(alert);
        // The two limits lie apart, 0x90 for the chosen button and 0xB0 for the other, so a medium
        // grey passes neither. MBYes belongs to the right button and MBNo to the left.
        EXPECT_LT(Darkest(yes, right), 0x90) << EnumValueName(look).toStdString();
        EXPECT_GT(Darkest(yes, left), 0xB0) << EnumValueName(look).toStdString();
        alert->SetBtnSelection(MBNone);
        const QImage none = Render(alert);
        EXPECT_GT(Darkest(none, right), 0xB0);
        EXPECT_GT(Darkest(none, left), 0xB0);
        // For the two real choices the text is the caption of the button; without a choice it is a
        // fixed placeholder.
        EXPECT_EQ(alert->GetButtonSelectionText(MBNone), QStringLiteral("- 未选择 -"));
        EXPECT_EQ(alert->GetButtonSelectionText(MBYes), QStringLiteral("是"));
        EXPECT_EQ(alert->GetButtonSelectionText(MBNo), QStringLiteral("否"));
        ClearPage();
    }
}

TEST_F(InputKindsTest, AlertReadsItsSelectionAndKeepsTheStoredVerticalAlignment)
{
    auto* alert = Make<TVantAlert>("Alert");
    // The alignment is set before the element is taken, so it must survive being written and read
    // again while only the selection changes.
    alert->SetTextVAlign(VaBottom);
    ReadChanged(alert, {{"selection", "MBNo"}});
    EXPECT_EQ(alert->BtnSelection(), MBNo);
    EXPECT_EQ(alert->TextVAlign(), VaBottom);
    // An unknown selection keeps the old one and does not stop the rest of the element from being
    // read: the alignment still changes.
    ReadChanged(alert, {{"selection", "Maybe"}, {"textVAlign", "VaMiddle"}});
    EXPECT_EQ(alert->BtnSelection(), MBNo);
    EXPECT_EQ(alert->TextVAlign(), VaMiddle);
}

// ---------------------------------------------------------------------------------------
// icon button and icon label

TEST_F(InputKindsTest, IconButtonIsASquareOfItsIconSizeWithItsOutline)
{
    auto* button = Make<TVantIconButton>("IconButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Size(), QSizeF(24, 24));
    EXPECT_EQ(button->IconSize()->FValue, 24);
    EXPECT_EQ(button->GetRangeStrings(), "16,24,32,48,64");
    TRange size(48, 8, 64, 4);
    button->SetIconSize(&size);
    // The button has no size of its own: the value of the range is the edge of the square.
    EXPECT_EQ(button->Size(), QSizeF(48, 48));

    // Without an icon the stand-by chevron shows in the icon colour.
    button->SetIconColor(0xFF2060A0);
    Render(button);
    const QImage standBy = button->DrawingIcon();
    ASSERT_FALSE(standBy.isNull());
    int inked = 0;
    for (int y = 0; y < standBy.height(); ++y)
        for (int x = 0; x < standBy.width(); ++x)
            if (qAlpha(standBy.pixel(x, y)) > 0) {
                // The mask drops the alpha, so half-transparent edge pixels must carry the icon
                // colour as well. The count keeps an empty picture from passing unseen.
                ++inked;
                EXPECT_EQ(standBy.pixel(x, y) & 0xFFFFFF, 0x2060A0u);
            }
    EXPECT_GT(inked, 20);
    button->SetComponentPropValue("IconAsset", "HomeMobile.png");
    Render(button);
    EXPECT_NE(button->DrawingIcon(), standBy);
    button->SetRotationAngle(TdNinety);
    // Setting the icon turns the rotation back to zero, even when it is the same icon again.
    button->SetComponentPropValue("IconAsset", "HomeMobile.png");
    EXPECT_EQ(button->RotationAngle(), TdZero);
    // An icon the library does not hold gives the stand-by picture again.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(button->GetXmlNode());
    element.child("controlProperties").child("icon").child("ID").text().set("Gone.png");
    button->SetXmlNode(element);
    Render(button);
    EXPECT_EQ(button->DrawingIcon(), standBy);

    Worker.Log.clear();
    button->DoExecuteReturn();
    EXPECT_TRUE(Worker.Log.contains("library 1"));

    UseLook(McWireframe);
    auto* wire = Make<TVantIconButton>("IconButton");
    wire->SetRectangleBorderMode(ISRoundRectangle);
    // In both pairs the radius is an eighth of the edge and the stroke doubles with it: 64 gives 2
    // and 8, 32 gives 1 and 4.
    for (const auto& [width, stroke, radius] : {std::tuple{64, 2.0, 8.0}, std::tuple{32, 1.0, 4.0}}) {
        TRange edge(width, 8, 64, 4);
        wire->SetIconSize(&edge);
        EXPECT_EQ(wire->WireframeBorderPen().widthF(), stroke) << width;
        EXPECT_EQ(wire->WireframeBorderRadius(), radius) << width;
    }
    // The 64-wide outline: two dark pixels on the left edge, clear in the corner.
    TRange edge(64, 8, 64, 4);
    wire->SetIconSize(&edge);
    const QImage outline = Render(wire);
    EXPECT_LT(qGray(outline.pixel(0, 32)), 0x90);
    EXPECT_LT(qGray(outline.pixel(1, 32)), 0x90);
    EXPECT_GT(qGray(outline.pixel(3, 32)), 0xE0);
    // With a radius of 8 the arc crosses the diagonal about 2.3 pixels in from the corner, so
    // pixel (1, 1) lies outside the outline.
    EXPECT_GT(qGray(outline.pixel(1, 1)), 0xE0);
}

TEST_F(InputKindsTest, IconButtonWritesItsIconElementOnlyForAChosenIconTheLabelAlways)
{
    auto* button = Make<TVantIconButton>("IconButton");
    auto* label = Make<TVantIconLabel>("IconLabel");
    const auto iconOf = [](TVantComponent* ACom) {
        return ACom->GetXmlNode().child("controlProperties").child("icon");
    };
    // A missing pugixml child is a node that counts as false, so this says that the element itself
    // is not there. The label does write it, with an empty ID.
    EXPECT_FALSE(iconOf(button));
    const pugi::xml_node empty = iconOf(label);
    ASSERT_TRUE(empty);
    ASSERT_TRUE(empty.child("ID"));
    EXPECT_STREQ(empty.child("ID").text().get(), "");

    button->SetComponentPropValue("IconAsset", "HomeMobile.png");
    EXPECT_STREQ(iconOf(button).child("ID").text().get(), "HomeMobile.png");
    // The icon taken away: its element goes, and an element without one reads as no icon.
    button->SetIconAsset(nullptr);
    EXPECT_FALSE(iconOf(button));
    pugi::xml_document doc;
    const pugi::xml_node without = doc.append_copy(button->GetXmlNode());
    auto* other = Make<TVantIconButton>("IconButton");
    other->SetComponentPropValue("IconAsset", "HomeMobile.png");
    // The other button already has an icon, so reading must clear it and not just leave it alone.
    // Afterwards IconAsset still points to an object, one whose ID is empty.
    other->SetXmlNode(without);
    EXPECT_TRUE(other->IconAsset()->ID.isEmpty());
}

TEST_F(InputKindsTest, IconButtonWithoutStoredSizeKeepsTheRestAtItsDefaults)
{
    auto* button = Make<TVantIconButton>("IconButton");
    const TAlphaColor iconColor = button->IconColor();
    // Without a size the style and the colour in the same element are passed over as well.
    // 4278190335 is the decimal form of 0xFF0000FF, opaque blue.
    ReadChanged(button, {{"size", ""}, {"buttonStyle", "ISRectangle"}, {"iconColor", "4278190335"}});
    EXPECT_EQ(button->RectangleBorderMode(), ISCircle);
    EXPECT_EQ(button->IconColor(), iconColor);
    ReadChanged(button, {{"size", "32"}, {"buttonStyle", "ISRectangle"}, {"iconColor", "4278190335"}});
    EXPECT_EQ(button->RectangleBorderMode(), ISRectangle);
    EXPECT_EQ(button->IconColor(), 0xFF0000FFu);
    EXPECT_EQ(button->IconSize()->FValue, 32);
    // Unknown names are settled child by child: Hexagon leaves the rectangle, while the rotation
    // next to it is taken.
    ReadChanged(button, {{"buttonStyle", "Hexagon"}, {"rotationAngle", "TdNinety"}});
    EXPECT_EQ(button->RectangleBorderMode(), ISRectangle);
    EXPECT_EQ(button->RotationAngle(), TdNinety);
}

TEST_F(InputKindsTest, IconLabelTakesTheSizeOfIconAndCaption)
{
    auto* label = Make<TVantIconLabel>("IconLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->IconSize()->FValue, 60);
    EXPECT_EQ(label->GetRangeStrings(), "16,24,32,48,64");
    label->SetText(QStringLiteral("Inbox"));
    TRange size(24, 8, 64, 4);
    label->SetIconSize(&size);
    const QSizeF text = KindTextSize("Inbox", label->TextFont());
    const qreal w = std::ceil(text.width());
    const qreal h = std::ceil(text.height());
    // Caption below: the wider part sets the width and the heights add up, with 4 to spare each
    // way. A caption of 31 by 14 gives 35 by 42.
    EXPECT_EQ(label->Size(), QSizeF(std::max<qreal>(24, w) + 4, h + 24 + 4));
    label->SetTextDirection(MiTextRight);
    // Caption at the side: the widths add up and the higher part sets the height. The same caption
    // gives 59 by 24, and the 4 is added to the caption's height only.
    EXPECT_EQ(label->Size(), QSizeF(24 + w + 4, std::max<qreal>(24, h + 4)));
    EXPECT_EQ(label->IconRect(), QRectF(0, (label->Height() - 24) / 2, 24, 24));
    label->SetTextDirection(MiTextLeft);
    EXPECT_EQ(label->IconRect(), QRectF(label->Width() - 24, (label->Height() - 24) / 2, 24, 24));

    // With the border, the frame fills the icon square and the icon its middle.
    label->SetTextDirection(MiTextBottom);
    TRange forty(40, 8, 64, 4);
    label->SetIconSize(&forty);
    label->SetBorderVisible(true);
    label->SetComponentPropValue("IconAsset", "HomeMobile.png");
    const QRectF icon = label->IconRect();
    EXPECT_EQ(icon.size(), QSizeF(40, 40));
    // The frame takes 4 pixels on each side, so an icon square of 40 leaves 32 for the picture.
    EXPECT_EQ(label->IconDrawRect(), icon.adjusted(4, 4, -4, -4));
    const QImage image = Render(label);
    const QRect frame = icon.toRect();
    EXPECT_LT(Darkest(image, QRect(frame.left(), frame.top(), frame.width(), 3)), 0xC0);          // the dashed frame
    EXPECT_LT(Darkest(image, QRect(frame.center().x() - 2, frame.center().y() + 4, 4, 4)), 0x80); // the icon
}

// ---------------------------------------------------------------------------------------
// golden elements

TEST_F(InputKindsTest, GoldenElementsLoadAndWriteBackIdentical)
{
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file(FixturePath("components/kinds/input-controls.xml").toUtf8().constData()));
    const pugi::xml_node controls = page.child("controls");
    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
    const QStringList kinds = {"ComboBox", "Search",     "NumericStepper", "DateTimePicker",
                               "Alert",    "IconButton", "IconLabel"};
    // Stops the test before the loop uses list and kinds with the same index. The names stand in
    // the order of the controls in the fixture.
    ASSERT_EQ(list.size(), kinds.size());
    int i = 0;
    for (pugi::xml_node control : controls.children("control")) {
        EXPECT_EQ(list[i]->TypeID(), kinds[i]);
        // Both sides go through the same text writer, so a difference is one of content and not of
        // how the fixture is laid out.
        EXPECT_EQ(XmlNodeText(list[i]->GetXmlNode()).toStdString(), XmlNodeText(control).toStdString())
            << kinds[i].toStdString();
        // The names are joined and compared with an empty text so that a failure prints which
        // properties are not tied.
        EXPECT_EQ(UntiedComProperties(*list[i]->metaObject()).join('\n').toStdString(), "") << kinds[i].toStdString();
        ++i;
    }
    auto* combo = qobject_cast<TVantComboBox*>(list[0]);
    ASSERT_TRUE(combo);
    EXPECT_TRUE(combo->IsUnfolded());
    EXPECT_EQ(combo->SelectedIndex(), 2);
    EXPECT_EQ(combo->Links().Items()[0]->TargetPageID(), "page-box");
    EXPECT_EQ(qobject_cast<TVantSearchBox*>(list[1])->Status(), CsDisabled);
    EXPECT_EQ(qobject_cast<TVantAlert*>(list[4])->BtnSelection(), MBYes);
    auto* button = qobject_cast<TVantIconButton*>(list[5]);
    EXPECT_EQ(button->RectangleBorderMode(), ISRoundRectangle);
    EXPECT_EQ(button->IconAsset()->ID, "HomeMobile.png");
    EXPECT_EQ(qobject_cast<TVantIconLabel*>(list[6])->TextDirection(), MiTextRight);
}

} // namespace

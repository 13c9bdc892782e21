// The list, the bread crumbs, the tool tip and the call-out on real pages: rows and their
// colours, items with their links and entries, crumb sizes, tip rooms and colours in both
// looks, the call-out's circle and rounded rectangle, and a golden element per kind (with
// the check box, the radio button and the text area) written back identical.
#include <QFontMetricsF>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "KindsFixture.h"
#include "components/VantComModels.h"
#include "components/VantPropConsts.h"
#include "components/kinds/forms/VantCheckBox.h"
#include "components/kinds/lists/VantItemBars.h"
#include "components/kinds/lists/VantList.h"
#include "components/kinds/text/VantTextArea.h"
#include "components/kinds/annotations/VantTooltip.h"
#include "foundation/core/SysUtils.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Checks list, bread crumbs, tool tip and call-out by setting properties, rendering to an image
// and comparing sampled pixels, areas and sizes with worked-out values. Tests that cover both
// looks choose the look first, then make the component, and clear the page before the next round.
// Where a test needs areas, tip rooms or tip pictures, it renders (or paints) first and reads them
// afterwards. Reading tests copy a component's XML into a document of their own, edit it there and
// feed it back through SetXmlNode. The two static helpers reduce links and entries, or painted
// rows, to one value to compare.
class ItemKindsTest : public KindsTestBase {
protected:
    // Joins the titles of the links and of the interactive entries into one list with "|" between
    // them, so a single comparison checks the contents, the order and the count of both. Two items
    // "a" and "b" give a, b, |, a, b.
    static QStringList Titles(TVantComponent* ACom)
    {
        QStringList titles;
        for (TVantLink* link : ACom->Links().Items())
            titles << link->Title;
        titles << "|";
        for (TInteractiveEntry* entry : ACom->InteractiveEntries().Items)
            titles << entry->Title;
        return titles;
    }
    // Whether anything but white is painted in the rows y0..y1 of the image.
    static bool InkInRows(const QImage& AImage, int AY0, int AY1)
    {
        // Both bounds are inclusive and are clamped to the image, so a caller may pass a last row
        // beyond the height of a cut-out. A range wholly outside the image runs no round and
        // counts as blank. The tolerance of 24 keeps nearly white pixels from counting as ink.
        for (int y = std::max(AY0, 0); y <= std::min(AY1, AImage.height() - 1); ++y)
            for (int x = 0; x < AImage.width(); ++x)
                if (!Near(AImage.pixel(x, y), 0xFFFFFFFF, 24))
                    return true;
        return false;
    }
};

// ---------------------------------------------------------------------------------------
// list

TEST_F(ItemKindsTest, ListRowsTakeSelectedInterlaceAndOwnColours)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* list = Make<TVantList>("List");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->Size(), QSizeF(168, 252));
        EXPECT_EQ(list->TextPadding(), 10);
        EXPECT_TRUE(list->IsInterlace());
        EXPECT_EQ(list->InterlaceColor(), 0xFFEEEEEEu);
        EXPECT_EQ(list->ItemHeight()->FValue, 25);
        EXPECT_EQ(list->Items(), QStringList({"项目一", "项目二", "项目三", "项目四"}));
        list->SetBorderVisible(false);
        // Four rows of 25 fill the height of 100 exactly, and with the border hidden the first row
        // starts at y = 0. The samples at y = 12, 37, 62 and 87 are therefore the middles of rows
        // 0 to 3.
        list->SetHeight(100);
        list->SetColor(0xFFFFF4D6);
        list->SetSelectedColor(0xFF41C7DB);
        list->SetInterlaceColor(0xFFD0D0F0);
        // Row 2 would otherwise carry the plain colour, since the interlace colour falls on rows 1
        // and 3. Its sample thus shows that the selection colour replaces the row's own colour.
        list->SetSelectedIndex(2);
        const QImage image = Render(list);
        const int x = image.width() - 4; // right of every caption
        EXPECT_TRUE(Near(image.pixel(x, 12), 0xFFFFF4D6)) << std::hex << image.pixel(x, 12);
        EXPECT_TRUE(Near(image.pixel(x, 37), 0xFFD0D0F0)) << std::hex << image.pixel(x, 37);
        EXPECT_TRUE(Near(image.pixel(x, 62), 0xFF41C7DB)) << std::hex << image.pixel(x, 62);
        EXPECT_TRUE(Near(image.pixel(x, 87), 0xFFD0D0F0)) << std::hex << image.pixel(x, 87);
        // Without interlacing row 1 keeps the colour.
        list->SetIsInterlace(false);
        EXPECT_TRUE(Near(Render(list).pixel(x, 37), 0xFFFFF4D6));
        ClearPage();
    }
}

TEST_F(ItemKindsTest, ListDrawsItsRowLinesBetweenRowsOnly)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* list = Make<TVantList>("List");
        list->SetBorderVisible(false);
        list->SetHeight(100);
        list->SetIsInterlace(false);
        list->SetSelectedColor(0xFFFFFFFF);
        // Four items of one blank each keep the four rows but leave no glyphs to paint. Together
        // with the white fill and white selection this makes a picture without ink.
        list->SetText(QStringLiteral(" \n \n \n "));
        list->SetColor(0xFFFFFFFF);
        // This is the baseline: as the list is blank before the row lines are switched on, ink
        // found afterwards can come only from those lines.
        EXPECT_FALSE(InkInRows(Render(list), 0, 99));
        list->SetShowHLine(true);
        const QImage image = Render(list);
        // Lines at 25, 50 and 75 over the whole width; none at the bottom edge.
        for (int y : {25, 50, 75})
            EXPECT_TRUE(InkInRows(image.copy(0, y - 2, 168, 4), 0, 3)) << y;
        // The middles of the four rows must stay blank, and so must row 98, just above the bottom
        // edge. A line drawn after the last row as well would show up there.
        for (int y : {12, 37, 62, 87, 98})
            EXPECT_FALSE(InkInRows(image.copy(0, y, 168, 1), 0, 0)) << y;
        EXPECT_TRUE(InkInRows(image.copy(160, 23, 8, 4), 0, 3)) << "the line reaches the right end";
        ClearPage();
    }
}

TEST_F(ItemKindsTest, ListItemsOwnTheirLinksAndEntriesAlsoBelowTheBox)
{
    auto* list = Make<TVantList>("List");
    list->SetText(QStringLiteral("a\nb\nc\nd\ne\nf"));
    EXPECT_EQ(Titles(list), QStringList({"a", "b", "c", "d", "e", "f", "|", "a", "b", "c", "d", "e", "f"}));
    // Windows line ends are cut as one break, and the break after the last item does not open an
    // empty fourth one. A stray carriage return would also show in the titles compared below.
    list->SetText(QStringLiteral("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(list->Items(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Titles(list), QStringList({"a", "b", "c", "|", "a", "b", "c"}));

    // Six items in a box of four rows: every item gets its row as its area, the rows
    // below the box too; no text is drawn there.
    list->SetText(QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
    list->SetBorderVisible(false);
    list->SetHeight(100);
    // The picture is twice as high as the list, so anything painted below the box at y = 100 lands
    // on the image instead of being lost at its edge. A new QImage has undefined pixels, so it is
    // filled with white before it is searched for ink.
    QImage tall(168, 200, QImage::Format_ARGB32);
    tall.fill(Qt::white);
    QPainter p(&tall);
    list->PaintTo(p);
    p.end();
    EXPECT_FALSE(InkInRows(tall, 101, 199));
    for (int i = 0; i < 6; ++i) {
        // Row i starts at 25 * i whether or not it is visible: item 5 covers y = 125 to 150,
        // although the box ends at 100. Links and entries must agree on the area.
        EXPECT_EQ(list->Links().Items()[i]->Area.Coords, QRectF(0, 25 * i, 168, 25)) << i;
        EXPECT_EQ(list->InteractiveEntries().Items[i]->Area.Coords, QRectF(0, 25 * i, 168, 25)) << i;
    }
    // With the border the rows start inside the frame.
    list->SetBorderVisible(true);
    // The change of border moves the rows, so the list is drawn again before its areas are read.
    Render(list);
    const QRectF content = list->GetContentRect();
    EXPECT_EQ(list->Links().Items()[1]->Area.Coords, QRectF(content.left(), content.top() + 25, content.width(), 25));
}

TEST_F(ItemKindsTest, ListReadsItsChildrenAndAMissingRowHeightAsTen)
{
    auto* list = Make<TVantList>("List");
    // The range is copied and only its value is changed, so its other members go back to the list
    // as they were.
    TRange height = *list->ItemHeight();
    height.FValue = 40;
    list->SetItemHeight(&height);
    list->SetShowHLine(true);
    list->SetIsInterlace(false);
    list->SetInterlaceColor(0xFF102030);
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(list->GetXmlNode());
    pugi::xml_node props = element.child("controlProperties");
    QStringList names;
    // Collects the names of everything stored after textPadding. The comparison is exact: a
    // property written in another order, left out, or added behind ShowHLine fails it. isInterlace
    // is expected although it is off.
    for (pugi::xml_node child = props.child("textPadding").next_sibling(); child; child = child.next_sibling())
        names << QString::fromUtf8(child.name());
    EXPECT_EQ(names, QStringList({"itemHeight", "isInterlace", "interlaceColor", "ShowHLine"}));

    auto* copy = Make<TVantList>("List");
    int changes = 0;
    // Counts the notifications while the XML is read. Only more than zero is asked for, so the
    // number of notifications per read stays free.
    copy->OnChange = [&changes](TVantComponent*) { ++changes; };
    copy->SetXmlNode(element);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(copy->ItemHeight()->FValue, 40);
    EXPECT_TRUE(copy->ShowHLine());
    EXPECT_FALSE(copy->IsInterlace());
    EXPECT_EQ(copy->InterlaceColor(), 0xFF102030u);

    // The same component is read again while it still holds 40 and a shown line. The values 10 and
    // false must therefore come from the missing elements being reset, not from the earlier read
    // being kept.
    for (const char* name : {"itemHeight", "isInterlace", "ShowHLine"})
        props.remove_child(name);
    copy->SetXmlNode(element);
    EXPECT_EQ(copy->ItemHeight()->FValue, 10); // below the minimum, as stored pages read it
    EXPECT_FALSE(copy->IsInterlace());
    EXPECT_FALSE(copy->ShowHLine());
    // Ten-pixel rows are drawn as rows of ten.
    copy->SetBorderVisible(false);
    // Five rows of ten in a height of 40: row 3 covers y = 30 to 40 and is the last one inside the
    // box.
    copy->SetHeight(40);
    copy->SetText(QStringLiteral("a\nb\nc\nd\ne"));
    Render(copy);
    EXPECT_EQ(copy->Links().Items()[3]->Area.Coords, QRectF(0, 30, 168, 10));

    // Numbers a row height cannot be read as a missing one; the list still draws.
    for (const char* text : {"nan", "inf", "-inf", "1e300"}) {
        // itemHeight was removed above, so each round appends one and removes it again at its end.
        // Without the removal a second itemHeight would stand beside the first, and the later
        // texts might not be the ones read.
        props.append_child("itemHeight").text().set(text);
        copy->SetXmlNode(element);
        EXPECT_EQ(copy->ItemHeight()->FValue, 10) << text;
        Render(copy);
        // The expected area is counted from the content rectangle, so it holds whatever border the
        // read leaves on the copy.
        const QRectF content = copy->GetContentRect();
        EXPECT_EQ(copy->Links().Items()[1]->Area.Coords,
                  QRectF(content.left(), content.top() + 10, content.width(), 10))
            << text;
        props.remove_child("itemHeight");
    }
}

// ---------------------------------------------------------------------------------------
// bread crumbs

TEST_F(ItemKindsTest, BreadCrumbsCutAtCommasThenAtFullWidthCommas)
{
    // The third case fixes the precedence: once a plain comma is present, a full-width comma stays
    // part of its caption. The fourth shows that blanks around a comma are kept and not trimmed.
    struct TCase {
        QString Text;
        QStringList Items;
    } const cases[] = {
        {QStringLiteral("A,B,C"), {"A", "B", "C"}},
        {QStringLiteral("A，B，C"), {"A", "B", "C"}},
        {QStringLiteral("A，B,C"), {QStringLiteral("A，B"), "C"}},
        {QStringLiteral(" A , B"), {" A ", " B"}},
    };
    auto* crumbs = Make<TVantBreadCrumbs>("BreadCrumbs");
    ASSERT_TRUE(crumbs);
    EXPECT_EQ(crumbs->Items(), QStringList({"首页", "软件", "下载", "万朴"}));
    EXPECT_EQ(crumbs->TextColor(), 0xFF256BA9u); // the link blue
    for (const TCase& c : cases) {
        crumbs->SetText(c.Text);
        EXPECT_EQ(crumbs->Items(), c.Items) << c.Text.toStdString();
        // The links and entries must be rebuilt with each new text, because the same component
        // goes from four items to three and then to two.
        EXPECT_EQ(crumbs->Links().Items().Count(), c.Items.size()) << c.Text.toStdString();
        EXPECT_EQ(crumbs->InteractiveEntries().Items.Count(), c.Items.size()) << c.Text.toStdString();
    }
}

TEST_F(ItemKindsTest, BreadCrumbsSizeToTheirItemsAutoSizedOrNot)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        // Both settings are held to the same expected size, so the crumbs may not keep an older
        // size when auto-sizing is off.
        for (bool autoSize : {false, true}) {
            auto* crumbs = Make<TVantBreadCrumbs>("BreadCrumbs");
            crumbs->SetIsAutoSize(autoSize);
            crumbs->SetText(QStringLiteral("Home,Products,Sketch pads"));
            TRange gap = *crumbs->GAP();
            gap.FValue = 20;
            crumbs->SetGAP(&gap);
            const QFont font = crumbs->TextFont();
            qreal width = 0;
            // Each caption is rounded up by itself before the sum. Widths of 30.2 and 40.2 count
            // as 31 + 41 = 72, while rounding the sum would give 71.
            for (const QString& item : crumbs->Items())
                width += std::ceil(CalSingleLineTextWidth(item, font));
            const qreal th = std::ceil(QFontMetricsF(font).height());
            const QImage* separator = GetModelCommonAsset("separator");
            ASSERT_TRUE(separator);
            // Three items have two gaps between them, so a gap of 20 adds 40 to the text widths.
            // No gap is added before the first item or after the last.
            EXPECT_EQ(crumbs->Width(), width + 2 * 20) << autoSize;
            EXPECT_EQ(crumbs->Height(), std::max<qreal>(th, separator->height())) << autoSize;
            // Each crumb's area is its text; the last one is drawn black, the others blue.
            const QImage image = Render(crumbs);
            const QRectF last = crumbs->Links().Items()[2]->Area.Coords;
            // The last crumb starts after the other two captions and both gaps, which is the text
            // width without its own caption plus 40.
            EXPECT_EQ(last.left(), width - std::ceil(CalSingleLineTextWidth("Sketch pads", font)) + 40);
            int blue = 0, black = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    const bool inLast = x >= last.left();
                    // A pixel counts as blue when its blue exceeds its red by more than 60. The
                    // link blue 256BA9 has 169 against 37, a distance of 132, which leaves room
                    // for softened glyph edges. Grey and black pixels have nearly equal channels
                    // and never count.
                    blue += !inLast && qBlue(c) > qRed(c) + 60;
                    black += inLast && qGray(c) < 90;
                    EXPECT_FALSE(inLast && qBlue(c) > qRed(c) + 60) << x << "," << y;
                }
            EXPECT_GT(blue, 10);
            EXPECT_GT(black, 10);
            ClearPage();
        }
    }
}

// The gap of the bread crumbs and of the link bar: stored as "gap", read within its range
// (12 to 40 by 4), and back to 12 for a text that is no finite number; the size follows.
template <class TKind>
void ExpectGapReadsWithItsRange(TKind* ACom, int AGaps)
{
    // AGaps is the number of gaps in the component as passed in. It must be given with its default
    // gap, since 12 is expected in the XML before anything is changed.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(ACom->GetXmlNode());
    pugi::xml_node props = element.child("controlProperties");
    EXPECT_STREQ(props.child("gap").text().get(), "12");
    // The width at a gap of 12 is the reference for all later checks. Going to 28 adds 16 per gap,
    // so three gaps make the component 48 wider.
    const qreal width = ACom->Width();
    props.child("gap").text().set("28");
    ACom->SetXmlNode(element);
    EXPECT_EQ(ACom->GAP()->FValue, 28);
    EXPECT_EQ(ACom->GAP()->FMin, 12);
    EXPECT_EQ(ACom->GAP()->FMax, 40);
    EXPECT_EQ(ACom->GAP()->FFrequency, 4);
    EXPECT_EQ(ACom->Width(), width + AGaps * 16);
    // The first bad text is read while the gap is 28, so a result of 12 shows a fallback and not a
    // kept value. The limits are checked too, because a bad value must not disturb the range, and
    // the width has to shrink back with the gap.
    for (const char* text : {"wide", "nan", "inf", "1e300"}) {
        props.child("gap").text().set(text);
        ACom->SetXmlNode(element);
        EXPECT_EQ(ACom->GAP()->FValue, 12) << text;
        EXPECT_EQ(ACom->GAP()->FMin, 12) << text;
        EXPECT_EQ(ACom->GAP()->FMax, 40) << text;
        EXPECT_EQ(ACom->Width(), width) << text;
    }
    // Published as "GAP"; reached by name whatever the case.
    ACom->SetComponentPropValue("gap", 16);
    EXPECT_EQ(ACom->GetComponentPropValue("GAP").toFloat(), 16);
}

TEST_F(ItemKindsTest, TheGapOfTheBreadCrumbsAndTheLinkBarReadsWithItsRange)
{
    {
        // A failure inside the shared helper reports the helper's own line, so the trace names the
        // kind being checked. Each block ends its trace before the next kind starts.
        SCOPED_TRACE("bread crumbs");
        // The default text has four items, which makes three gaps.
        ExpectGapReadsWithItsRange(Make<TVantBreadCrumbs>("BreadCrumbs"), 3);
    }
    {
        SCOPED_TRACE("link bar");
        ExpectGapReadsWithItsRange(Make<TVantLinkBar>("LinkBar"), 3);
    }
}

// ---------------------------------------------------------------------------------------
// tool tip

TEST_F(ItemKindsTest, ToolTipKeepsRoomForItsTipOnTheTipsSide)
{
    // Room is the strip the tip needs outside the body, and it differs by look. The component's
    // size includes it: of the height of 36, the body gets 26 in the sketch look and 27 in the
    // wireframe look while the tip points down.
    struct TCase {
        TVantComponentSkinType Look;
        qreal Room;
    } const cases[] = {{McSketch, 10}, {McWireframe, 9}};
    for (const TCase& c : cases) {
        UseLook(c.Look);
        auto* tip = Make<TVantTooltip>("ToolTip");
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->Size(), QSizeF(100, 36));
        EXPECT_EQ(tip->MinSize(), QSizeF(45, 30));
        EXPECT_EQ(tip->TipDirection(), AdLeftBottom);
        EXPECT_EQ(tip->Text(), QStringLiteral("工具提示"));
        EXPECT_EQ(tip->TextHAlign(), HaCenter);
        EXPECT_EQ(tip->TextVAlign(), VaMiddle);
        QImage image = Render(tip);
        // QMarginsF takes left, top, right, bottom, so a tip at the bottom left reserves room at
        // the bottom only.
        EXPECT_EQ(tip->TipRoom(), QMarginsF(0, 0, 0, c.Room));
        // The tip hangs below the body at the left; below the body elsewhere is nothing.
        const int room = static_cast<int>(c.Room);
        // The cut-out starts two rows below the body's edge to keep the body's own outline out of
        // it. With a room of 10 it covers y = 28 to 35 and x = 15 to 31. The last row passed is
        // larger than the cut-out and is clamped by InkInRows.
        EXPECT_TRUE(InkInRows(image.copy(15, 36 - room + 2, 17, room - 2), 0, room));
        EXPECT_FALSE(InkInRows(image.copy(40, 36 - room + 2, 55, room - 2), 0, room));

        tip->SetTipDirection(AdTop);
        image = Render(tip);
        EXPECT_EQ(tip->TipRoom(), QMarginsF(0, c.Room, 0, 0));
        // The tip stands on the body's top edge, centred; beside it is free room.
        EXPECT_TRUE(InkInRows(image.copy(42, 0, 16, room - 2), 0, room));
        // The tip was found in x = 42 to 57, around the middle of the width of 100. The strips at
        // x = 62 to 96 and 3 to 37 must be blank, so neither the body nor a tip at a corner may
        // reach up there.
        EXPECT_FALSE(InkInRows(image.copy(62, 0, 35, room - 2), 0, room));
        EXPECT_FALSE(InkInRows(image.copy(3, 0, 35, room - 2), 0, room));
        // Left and right rooms are the sides.
        tip->SetTipDirection(AdRight);
        Render(tip);
        EXPECT_EQ(tip->TipRoom(), QMarginsF(0, 0, c.Room, 0));
        tip->SetTipDirection(AdLeft);
        Render(tip);
        EXPECT_EQ(tip->TipRoom(), QMarginsF(c.Room, 0, 0, 0));
        ClearPage();
    }
}

TEST_F(ItemKindsTest, ToolTipFillsTheInsideOfEveryTipInItsColour)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* tip = Make<TVantTooltip>("ToolTip");
        tip->SetColor(0xFFE03020);
        // The loop goes over the directions by number, so it relies on the enumerators from
        // AdLeftTop to AdLeft following one another without a gap. A direction placed outside that
        // span would not be checked.
        for (int d = AdLeftTop; d <= AdLeft; ++d) {
            const auto direction = static_cast<TAroundDirection>(d);
            tip->SetTipDirection(direction);
            // The tip picture is fetched after a render in the new direction, so that picture and
            // outline belong together.
            Render(tip);
            const QImage& drawn = tip->DrawingTip();
            ASSERT_FALSE(drawn.isNull()) << d;
            const QPainterPath& outline = tip->TipPath(direction);
            int inside = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (outline.contains(QPointF(x + 0.5, y + 0.5))) {
                        ++inside;
                        // Pixels are tested at their centres, hence the 0.5 above. The comparison
                        // is exact, without Near, so an unfilled or half-transparent pixel inside
                        // the outline fails.
                        EXPECT_EQ(drawn.pixel(x, y), 0xFFE03020u)
                            << EnumValueName(look).toStdString() << " " << d << " at " << x << "," << y;
                    }
            // An empty or misplaced outline would contain no pixel and let the loops pass without
            // checking anything; this count rules that out.
            EXPECT_GT(inside, 12) << d;
        }
        // The six derived outlines are the two given ones mirrored and turned: each lies
        // in its picture.
        for (int d = AdLeftTop; d <= AdLeft; ++d) {
            const QRectF bounds = tip->TipPath(static_cast<TAroundDirection>(d)).boundingRect();
            // The size comes from a fresh render in direction d, as the first loop left the tip in
            // its last direction.
            const QSize picture = [&] {
                tip->SetTipDirection(static_cast<TAroundDirection>(d));
                Render(tip);
                return tip->DrawingTip().size();
            }();
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(picture)).contains(bounds)) << d;
        }
        ClearPage();
    }
}

TEST_F(ItemKindsTest, ToolTipDirectionAndTextRead)
{
    auto* tip = Make<TVantTooltip>("ToolTip");
    tip->SetTipDirection(AdRightTop);
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(tip->GetXmlNode());
    pugi::xml_node props = element.child("controlProperties");
    EXPECT_STREQ(props.child("tipCornerDirection").text().get(), "AdRightTop");
    auto* copy = Make<TVantTooltip>("ToolTip");
    copy->SetXmlNode(element);
    EXPECT_EQ(copy->TipDirection(), AdRightTop);
    // The copy still points to the right top from the previous read, so AdLeftBottom shows that an
    // unknown name resets the direction to the default.
    props.child("tipCornerDirection").text().set("Nonsense");
    copy->SetXmlNode(element);
    EXPECT_EQ(copy->TipDirection(), AdLeftBottom);
    // By name, as the inspector and interactions reach it.
    copy->SetComponentPropValue("Direction", "AdBottom");
    EXPECT_EQ(copy->TipDirection(), AdBottom);
    EXPECT_EQ(copy->GetComponentPropValue("Direction").toString(), "AdBottom");

    // An emptied tool tip stays empty, both from its default text and from a text set before. The
    // call-out differs here: it goes back to "1".
    tip->SetText(QString());
    EXPECT_EQ(tip->Text(), "");
    tip->SetText(QStringLiteral("Saved"));
    tip->SetText(QString());
    EXPECT_EQ(tip->Text(), "");
}

// ---------------------------------------------------------------------------------------
// call-out

TEST_F(ItemKindsTest, CallOutIsACircleWhileSmallAndARoundedBoxWhenItGrows)
{
    const QRgb fill = 0xFFFFCC00; // the catalogue's "00CCFF" in its byte order
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* callOut = Make<TVantCallOut>("CallOut");
        ASSERT_TRUE(callOut);
        EXPECT_EQ(callOut->Size(), QSizeF(28, 28));
        EXPECT_EQ(callOut->MinSize(), QSizeF(24, 24));
        EXPECT_EQ(callOut->Color(), fill);
        EXPECT_EQ(callOut->Text(), "1");
        EXPECT_TRUE(callOut->IsCommentCom());
        EXPECT_TRUE(callOut->IsSmall());
        callOut->SetText(QString());
        QImage image = Render(callOut);
        EXPECT_TRUE(Near(image.pixel(20, 12), fill));
        EXPECT_FALSE(Near(image.pixel(1, 1), fill));
        if (look == McSketch) {
            // The circle fills (2, 2) - (24, 24): not the bottom-right band.
            EXPECT_TRUE(Near(image.pixel(13, 3), fill));
            EXPECT_FALSE(Near(image.pixel(13, 26), fill));
        }
        // The same component is enlarged, so the shape has to follow the size and not be fixed
        // when the call-out is made. The sizes 28 and 40 lie on either side of the switch; the
        // exact limit is not pinned here.
        callOut->SetSize(QSizeF(40, 40));
        EXPECT_FALSE(callOut->IsSmall());
        image = Render(callOut);
        // A rounded rectangle with radius 12 reaches (5, 8); a circle would not.
        EXPECT_TRUE(Near(image.pixel(5, 8), fill)) << EnumValueName(look).toStdString();
        // The corner stays free: even for a box filling the whole picture, (1, 1) is about 15.6
        // away from the corner's centre at (12, 12), beyond the radius of 12.
        EXPECT_FALSE(Near(image.pixel(1, 1), fill));
        ClearPage();
    }
    // Clearing the text brings the number back.
    auto* callOut = Make<TVantCallOut>("CallOut");
    callOut->SetText(QStringLiteral("7"));
    callOut->SetText(QString());
    EXPECT_EQ(callOut->Text(), "1");
}

// ---------------------------------------------------------------------------------------
// golden elements

TEST_F(ItemKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    const QList<TVantComponent*> list =
        LoadGoldenControls(QStringLiteral("components/kinds/item-controls.xml"),
                           {"List", "BreadCrumbs", "ToolTip", "CallOut", "CheckBox", "RadioButton", "TextArea"});
    // The checks below index the list by position, in the order of the names passed above, so a
    // wrong count has to end the test here.
    ASSERT_EQ(list.size(), 7);
    auto* listKind = qobject_cast<TVantList*>(list[0]);
    ASSERT_TRUE(listKind);
    // The values checked from here on differ from the defaults where the tests above show them,
    // such as a row height of 30 against 25 and a gap of 16 against 12. An element that was not
    // read would therefore be noticed.
    EXPECT_EQ(listKind->ItemHeight()->FValue, 30);
    EXPECT_EQ(listKind->SelectedIndex(), 1);
    EXPECT_TRUE(listKind->ShowHLine());
    EXPECT_EQ(qobject_cast<TVantBreadCrumbs*>(list[1])->GAP()->FValue, 16);
    EXPECT_EQ(qobject_cast<TVantTooltip*>(list[2])->TipDirection(), AdTop);
    EXPECT_EQ(qobject_cast<TVantCheckBox*>(list[4])->CheckBoxStatus(), MfSelectedAndDisabled);
    auto* radio = qobject_cast<TVantRadioButton*>(list[5]);
    EXPECT_EQ(radio->CheckBoxStatus(), MfEnabled);
    EXPECT_EQ(radio->RadioDirection(), rdRadioRight);
    // The text area keeps Windows line ends, the empty line and the final break, and the asterisks
    // stay ordinary characters of the text.
    EXPECT_EQ(qobject_cast<TVantTextArea*>(list[6])->Text(), QStringLiteral("第一段\r\n\r\n*第二段*\r\n"));
}

TEST_F(ItemKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    // These are the same seven names as in the golden test; a kind added to one list is not
    // covered by the other until it is named there too.
    ExpectKindsTiedToRows({"List", "BreadCrumbs", "ToolTip", "CallOut", "CheckBox", "RadioButton", "TextArea"});
}

} // namespace

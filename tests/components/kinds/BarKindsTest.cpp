// The stand-alone scroll bars (thumb length and place, minimum size, stored progress) and
// the progress bar (bar and stripe styles, inspector rows, colours of the two looks,
// stored properties).
#include <QImage>
#include <cmath>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/bars/VantBars.h"
#include "foundation/core/XmlValues.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Fixture for the bar tests. BarAt puts a bar on the base fixture's page with a chosen progress,
// and Saved takes a snapshot of its XML that a test can edit and feed back through SetXmlNode.
class BarKindsTest : public KindsTestBase {
protected:
    template <class T>
    T* BarAt(const char* AKind, float AProgress)
    {
        // The bar's own range is copied and only its value replaced, so the maximum and the
        // frequency stay as the kind set them. A range built from scratch would alter those too on
        // a bar that takes over the whole range.
        auto* bar = Make<T>(AKind);
        TRange progress = *bar->Progress();
        progress.FValue = AProgress;
        bar->SetProgress(&progress);
        return bar;
    }
    // The element the component writes, as a document of its own.
    static pugi::xml_node Saved(TVantComponent* ACom, pugi::xml_document& ADoc)
    {
        // append_copy clones the whole subtree, so editing the result leaves the component's own
        // XML alone. The returned node belongs to ADoc and is valid only while that document
        // lives.
        return ADoc.append_copy(ACom->GetXmlNode());
    }
};

bool IsWhite(QRgb APixel)
{
    // An exact match with alpha 255: a slightly tinted, anti-aliased or transparent pixel does not
    // count as white.
    return APixel == qRgb(255, 255, 255);
}

} // namespace

TEST_F(BarKindsTest, ScrollBarThumbSitsAtItsProgressWithinTheContent)
{
    auto* h = BarAt<TVantHorizontalScrollBar>("HorizontalScrollBar", 50);
    EXPECT_EQ(h->Size(), QSizeF(200, 14));
    EXPECT_EQ(h->SizeModes(), TComSizeModes{SmHori});
    // With the 14 pixels of the arrow added, the thumb covers about 63.4 to 134.6 across the
    // image. The probes further down follow from that: 40 lies before it, 14 + 49 + 35 = 98 near
    // its middle, and 14 + 49 + 71 + 6 = 140 just past its end.
    EXPECT_NEAR(h->ThumbLength(), 71.19, 0.005);
    EXPECT_NEAR(h->ThumbOffset(), 49.41, 0.005);
    // The content starts after the left arrow: the thumb's left cap at 14 + 49.41, the
    // content left of it white, the thumb's middle drawn.
    const QRectF content = h->GetContentRect();
    EXPECT_EQ(content.left(), 14);
    const QImage image = Render(h);
    const int mid = static_cast<int>(content.center().y());
    EXPECT_TRUE(IsWhite(image.pixel(40, mid)));
    EXPECT_FALSE(IsWhite(image.pixel(14 + 49 + 35, mid)));
    EXPECT_TRUE(IsWhite(image.pixel(14 + 49 + 71 + 6, mid)));
    TRange progress = *h->Progress();
    progress.FValue = 0;
    h->SetProgress(&progress);
    // The offset is measured from the start of the track, not from the bar's edge, so progress 0
    // gives exactly 0 and not 14.
    EXPECT_EQ(h->ThumbOffset(), 0);

    auto* v = BarAt<TVantVerticalScrollbar>("VerticalScrollbar", 50);
    EXPECT_EQ(v->Size(), QSizeF(14, 200));
    EXPECT_EQ(v->SizeModes(), TComSizeModes{SmVert});
    EXPECT_NEAR(v->ThumbOffset(), 49.41, 0.005);
    const QImage vImage = Render(v);
    // The same geometry turned upright: x = 7 is the middle of the 14 wide bar, and y = 40 and y =
    // 98 lie before and inside the thumb.
    EXPECT_TRUE(IsWhite(vImage.pixel(7, 40)));
    EXPECT_FALSE(IsWhite(vImage.pixel(7, 14 + 49 + 35)));
}

TEST_F(BarKindsTest, ScrollBarsKeepTheirMinimumSizeAndTakeTheRangeTheirWay)
{
    auto* h = Make<TVantHorizontalScrollBar>("HorizontalScrollBar");
    EXPECT_EQ(h->MinSize(), QSizeF(44, 14));
    // A size under the minimum is refused, not raised to it: 40 leaves the width at 200, while 44,
    // the minimum itself, is accepted.
    h->SetWidth(40);
    EXPECT_EQ(h->Width(), 200);
    h->SetWidth(44);
    EXPECT_EQ(h->Width(), 44);
    auto* v = Make<TVantVerticalScrollbar>("VerticalScrollbar");
    EXPECT_EQ(v->MinSize(), QSizeF(14, 45));
    // The upright bar's minimum length is 45, one more than the flat bar's, so 44 is already
    // refused here.
    v->SetHeight(44);
    EXPECT_EQ(v->Height(), 200);

    // The horizontal bar copies the whole range, the vertical one only its value.
    TRange other(20, 10, 50, 5);
    h->SetProgress(&other);
    v->SetProgress(&other);
    EXPECT_EQ(h->Progress()->FMax, 50);
    EXPECT_EQ(v->Progress()->FValue, 20);
    // 100 and 10 are the vertical bar's own maximum and frequency, where the range passed in
    // carried 50 and 5.
    EXPECT_EQ(v->Progress()->FMax, 100);
    EXPECT_EQ(v->Progress()->FFrequency, 10);
}

TEST_F(BarKindsTest, ScrollBarProgressIsStoredAndReadBack)
{
    // 62.5 has an exact float value, so the stored text can be compared literally, without
    // rounding.
    auto* h = BarAt<TVantHorizontalScrollBar>("HorizontalScrollBar", 62.5);
    pugi::xml_document doc;
    pugi::xml_node element = Saved(h, doc);
    pugi::xml_node props = element.child("controlProperties");
    EXPECT_EQ(XmlChildText(props, "progress"), "62.5");
    struct Case {
        const char* text;
        float value;
    };
    // An empty element keeps the value; no number reads 0; "," is a decimal point.
    const Case cases[] = {{"12,5", 12.5f}, {"", 12.5f}, {"many", 0}, {"80", 80}};
    // The cases build on each other because they load into the same bar: the empty text expects
    // 12.5 only because "12,5" was read just before it. Reordering them changes the expected
    // values.
    for (const Case& c : cases) {
        XmlSetChildText(props, "progress", QString::fromLatin1(c.text));
        h->SetXmlNode(element);
        EXPECT_FLOAT_EQ(h->Progress()->FValue, c.value) << c.text;
    }
}

TEST_F(BarKindsTest, ProgressBarFillsUpToItsProgress)
{
    auto* bar = BarAt<TVantProgressBar>("ProgressBar", 0);
    EXPECT_EQ(bar->Size(), QSizeF(100, 20));
    EXPECT_EQ(bar->IndicatorColor(), 0xFF999999u);
    EXPECT_EQ(bar->TrackColor(), 0xFFFFFFFFu);
    EXPECT_EQ(bar->BarStyle(), MfBar);
    // Red makes a fill easy to tell from the white track and the grey frame, so even a sliver
    // drawn at progress 0 would show at a probed pixel.
    bar->SetIndicatorColor(0xFFFF0000);
    const QImage empty = Render(bar);
    // At 0 only the track and the frame: the inside is the track's white.
    for (int x = 5; x < 95; x += 10)
        EXPECT_TRUE(IsWhite(empty.pixel(x, 10))) << x;
    EXPECT_FALSE(IsWhite(empty.pixel(50, 0)));

    TRange progress = *bar->Progress();
    progress.FValue = 40;
    bar->SetProgress(&progress);
    const QImage filled = Render(bar);
    // The bar is 100 wide, so progress 40 ends the fill near x = 40. The probes at 38 and 42 pin
    // that edge while leaving two pixels on either side for the frame and anti-aliasing.
    EXPECT_EQ(filled.pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_EQ(filled.pixel(38, 10), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(filled.pixel(42, 10)));
    bar->SetTrackColor(0xFF00FF00);
    EXPECT_EQ(Render(bar).pixel(60, 10), qRgb(0, 255, 0));
}

TEST_F(BarKindsTest, ProgressBarStripesIgnoreTheProgressAndHideItsRows)
{
    auto* bar = BarAt<TVantProgressBar>("ProgressBar", 0);
    bar->SetWidth(200);
    // The log is emptied first so that the rows found below were hidden by the style change and
    // not by an earlier call.
    Worker.Log.clear();
    bar->SetBarStyle(MfStripe);
    EXPECT_TRUE(Worker.Log.contains("visible Progress 0"));
    EXPECT_TRUE(Worker.Log.contains("visible IndicatorColor 0"));
    const QImage atZero = Render(bar);
    for (float value : {30.0f, 100.0f}) {
        TRange progress = *bar->Progress();
        progress.FValue = value;
        bar->SetProgress(&progress);
        // QImage compares pixel by pixel, so the picture must be identical to the one at 0, not
        // merely similar.
        EXPECT_EQ(Render(bar), atZero) << value;
    }
    // The stripe repeats with the tile's width across the bar.
    const int tile = 16;
    int inked = 0;
    // Four pixels at either end are left out to keep the frame from breaking the pattern. With a
    // width of 200, x runs from 4 to 179 and its partner from 20 to 195.
    for (int x = 4; x + tile < 196; ++x) {
        ASSERT_EQ(atZero.pixel(x, 10), atZero.pixel(x + tile, 10)) << x;
        inked += !IsWhite(atZero.pixel(x, 10));
    }
    // An entirely white bar would also repeat every 16 pixels, so some ink is required as well.
    EXPECT_GT(inked, 0);
    // Setting the same style again tells the inspector nothing.
    Worker.Log.clear();
    bar->SetBarStyle(MfStripe);
    EXPECT_TRUE(Worker.Log.isEmpty());
    bar->SetBarStyle(MfBar);
    EXPECT_TRUE(Worker.Log.contains("visible Progress 1"));
    EXPECT_TRUE(Worker.Log.contains("visible IndicatorColor 1"));
}

TEST_F(BarKindsTest, NarrowProgressBarShowsOneStretchedStripe)
{
    auto* bar = Make<TVantProgressBar>("ProgressBar");
    bar->SetBarStyle(MfStripe);
    // Less than twice the tile wide: one stripe over the whole bar, not repeated.
    bar->SetWidth(31);
    const QImage narrow = Render(bar);
    bool repeats = true;
    // At width 31 this compares x = 2 to 12 with x = 18 to 28. The flag stays true only if all
    // eleven pairs match, so a single differing pair proves that the stripe is not tiled.
    for (int x = 2; x + 16 < 29; ++x)
        repeats = repeats && narrow.pixel(x, 10) == narrow.pixel(x + 16, 10);
    EXPECT_FALSE(repeats);
    // The stripe is stretched to the bar's height.
    bar->SetHeight(40);
    bar->SetWidth(100);
    const QImage tall = Render(bar);
    int inkedRows = 0;
    // Each row from 2 to 37 adds one if any pixel in it is inked, which makes 36 when the stripe
    // reaches the full height. A stripe left at its original height would leave blank rows and a
    // lower count.
    for (int y = 2; y < 38; ++y)
        inkedRows += [&tall, y] {
            for (int x = 2; x < 98; ++x)
                if (!IsWhite(tall.pixel(x, y)))
                    return 1;
            return 0;
        }();
    EXPECT_EQ(inkedRows, 36);
}

TEST_F(BarKindsTest, ProgressBarKeepsTheIndicatorColourOfTheLookItWasMadeIn)
{
    UseLook(McWireframe);
    auto* bar = Make<TVantProgressBar>("ProgressBar");
    EXPECT_EQ(bar->IndicatorColor(), 0xFF41C7DBu);
    pugi::xml_document doc;
    const pugi::xml_node element = Saved(bar, doc);
    // The saved element lives in its own document, so it outlasts the page being cleared. The
    // first bar must not be used after this.
    ClearPage();
    UseLook(McSketch);
    auto* again = Make<TVantProgressBar>("ProgressBar");
    EXPECT_EQ(again->IndicatorColor(), 0xFF999999u);
    // The sketch default of the new bar is in place before loading, so this shows that a stored
    // colour wins over the current look.
    again->SetXmlNode(element);
    EXPECT_EQ(again->IndicatorColor(), 0xFF41C7DBu);
}

TEST_F(BarKindsTest, ProgressBarStoresItsPropertiesByName)
{
    auto* bar = BarAt<TVantProgressBar>("ProgressBar", 45);
    bar->SetBarStyle(MfStripe);
    bar->SetTrackColor(0xFF102030);
    bar->SetIndicatorColor(0x80FF0000);
    pugi::xml_document doc;
    pugi::xml_node element = Saved(bar, doc);
    pugi::xml_node props = element.child("controlProperties");
    EXPECT_EQ(XmlChildText(props, "progress"), "45");
    EXPECT_EQ(XmlChildText(props, "barStyle"), "MfStripe");
    // Colours are written as unsigned decimal ARGB: 0xFF102030 is 4278190080 + 1056816 =
    // 4279246896. The alpha is part of the number, as the half transparent indicator shows.
    EXPECT_EQ(XmlChildText(props, "trackColor"), "4279246896");
    EXPECT_EQ(XmlChildText(props, "indicatorColor"), "2164195328");

    auto* other = Make<TVantProgressBar>("ProgressBar");
    other->SetXmlNode(element);
    EXPECT_EQ(other->Progress()->FValue, 45);
    EXPECT_EQ(other->BarStyle(), MfStripe);
    EXPECT_EQ(other->TrackColor(), 0xFF102030u);
    EXPECT_EQ(other->IndicatorColor(), 0x80FF0000u);

    // Without the colours: a white track and no indicator; an unknown style name keeps
    // the style; no progress reads 0.
    props.remove_child("trackColor");
    props.remove_child("indicatorColor");
    props.remove_child("progress");
    XmlSetChildText(props, "barStyle", QStringLiteral("MfSpiral"));
    // The second load goes into the bar that already holds the first one's values, which separates
    // what is reset (colours, progress) from what is kept (the style).
    other->SetXmlNode(element);
    EXPECT_EQ(other->TrackColor(), 0xFFFFFFFFu);
    EXPECT_EQ(other->IndicatorColor(), 0u);
    EXPECT_EQ(other->BarStyle(), MfStripe);
    EXPECT_EQ(other->Progress()->FValue, 0);
}

TEST_F(BarKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    ExpectKindsTiedToRows({"HorizontalScrollBar", "VerticalScrollbar", "ProgressBar"});
}

TEST_F(BarKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    const QList<TVantComponent*> list = LoadGoldenControls(QStringLiteral("components/kinds/bar-controls.xml"),
                                                           {"HorizontalScrollBar", "VerticalScrollbar", "ProgressBar"});
    // The entries are indexed in the order of the kind names passed above, so an empty list has to
    // end the test here.
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(qobject_cast<TVantHorizontalScrollBar*>(list[0])->Progress()->FValue, 35);
    EXPECT_EQ(qobject_cast<TVantVerticalScrollbar*>(list[1])->Size(), QSizeF(14, 160));
    auto* bar = qobject_cast<TVantProgressBar*>(list[2]);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->BarStyle(), MfStripe);
    EXPECT_EQ(bar->IndicatorColor(), 0xFFD0433Au);
}

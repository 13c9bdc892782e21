// The slider (knob place, colours of the two looks, stored progress), the volume slider,
// the splitters' grips and the rules' recolouring.
#include <QImage>
#include <cmath>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/bars/VantSliders.h"
#include "foundation/core/XmlValues.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

class SliderKindsTest : public KindsTestBase {
protected:
    TVantSlider* SliderAt(float AProgress)
    {
        auto* slider = Make<TVantSlider>("Slider");
        TRange progress = *slider->Progress();
        progress.FValue = AProgress;
        slider->SetProgress(&progress);
        return slider;
    }
    // The pixels of the image that are not white.
    static int InkCount(const QImage& AImage, const QRect& AArea)
    {
        int count = 0;
        for (int y = AArea.top(); y <= AArea.bottom(); ++y)
            for (int x = AArea.left(); x <= AArea.right(); ++x)
                if (AImage.pixel(x, y) != qRgb(255, 255, 255))
                    ++count;
        return count;
    }
};

} // namespace

TEST_F(SliderKindsTest, SliderKnobSitsAtItsProgressWithinTheTrack)
{
    struct Case {
        float progress;
        QRectF knob;
        bool left, right;
    };
    const Case cases[] = {{0, QRectF(0, 0, 26, 26), false, true},
                          {100, QRectF(214, 0, 26, 26), true, false},
                          {30, QRectF(59, 0, 26, 26), true, true}};
    for (const Case& c : cases) {
        TVantSlider* slider = SliderAt(c.progress);
        EXPECT_EQ(slider->Size(), QSizeF(240, 26));
        EXPECT_EQ(slider->KnobRect(), c.knob) << c.progress;
        EXPECT_EQ(slider->DrawsLeftLine(), c.left) << c.progress;
        EXPECT_EQ(slider->DrawsRightLine(), c.right) << c.progress;
    }
    EXPECT_EQ(SliderAt(30)->KnobRect().center().x(), 72);
}

TEST_F(SliderKindsTest, SliderDrawsItsKnobInItsColour)
{
    TVantSlider* slider = SliderAt(0);
    slider->SetColor(0xFFFF0000);
    const QImage image = Render(slider);
    const QRgb centre = image.pixel(13, 13);
    EXPECT_GT(qRed(centre), 200);
    EXPECT_LT(qGreen(centre), 80);
    // The track right of the knob is drawn; the left part is not.
    EXPECT_GT(InkCount(image, QRect(100, 0, 100, 26)), 0);
}

TEST_F(SliderKindsTest, SliderColourFollowsTheLookItIsOpenedIn)
{
    TVantSlider* sketch = SliderAt(40);
    EXPECT_EQ(sketch->Color(), 0xFF444444u);
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(sketch->GetXmlNode());
    EXPECT_EQ(XmlChildText(element.child("controlProperties"), "progress"), "40");
    ClearPage();

    UseLook(McWireframe);
    TVantSlider* wire = Make<TVantSlider>("Slider");
    EXPECT_EQ(wire->Color(), 0xFF41C7DBu);
    pugi::xml_document wireDoc;
    pugi::xml_node wireElement = wireDoc.append_copy(wire->GetXmlNode());
    wire->SetXmlNode(element);
    EXPECT_EQ(wire->Color(), 0xFF33B5E5u);
    EXPECT_EQ(wire->Progress()->FValue, 40);
    ClearPage();

    UseLook(McSketch);
    TVantSlider* back = Make<TVantSlider>("Slider");
    back->SetXmlNode(wireElement);
    EXPECT_EQ(back->Color(), 0xFF41C7DBu);
    // An empty progress keeps the value; a comma reads as the decimal point.
    pugi::xml_node props = wireElement.child("controlProperties");
    XmlSetChildText(props, "progress", QStringLiteral("12,5"));
    back->SetXmlNode(wireElement);
    EXPECT_FLOAT_EQ(back->Progress()->FValue, 12.5f);
    XmlSetChildText(props, "progress", QString());
    back->SetXmlNode(wireElement);
    EXPECT_FLOAT_EQ(back->Progress()->FValue, 12.5f);
}

TEST_F(SliderKindsTest, SplitterShowsAGripOnlyWhenItFits)
{
    auto* h = Make<TVantHSplitter>("HSplitter");
    EXPECT_EQ(h->Size(), QSizeF(180, 10));
    EXPECT_EQ(h->SizeModes(), TComSizeModes{SmHori});
    EXPECT_EQ(h->GetThumbDrawingArea(), QRectF(QPointF(82, 3), QPointF(98, 7)));
    h->SetWidth(10);
    EXPECT_TRUE(h->GetThumbDrawingArea().isNull());
    auto* v = Make<TVantVSplitter>("VSplitter");
    EXPECT_EQ(v->Size(), QSizeF(10, 180));
    EXPECT_EQ(v->SizeModes(), TComSizeModes{SmVert});
    EXPECT_EQ(v->GetThumbDrawingArea(), QRectF(QPointF(3, 82), QPointF(7, 98)));
}

TEST_F(SliderKindsTest, RulesTakeTheirSizeAndRecolourAtTheNextPaint)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* h = Make<TVantHRule>("HRule");
        auto* v = Make<TVantVRule>("VRule");
        EXPECT_EQ(h->Size(), QSizeF(120, 12));
        EXPECT_EQ(v->Size(), QSizeF(12, 120));
        for (TVantComponent* rule : {static_cast<TVantComponent*>(h), static_cast<TVantComponent*>(v)}) {
            const bool vertical = rule == v;
            // The darkest pixel across the middle of the line.
            const auto inkAtMiddle = [rule, vertical] {
                const QImage image = Render(rule);
                QRgb darkest = qRgb(255, 255, 255);
                const int across = vertical ? image.width() : image.height();
                for (int i = 0; i < across; ++i) {
                    const QRgb pixel =
                        vertical ? image.pixel(i, image.height() / 2) : image.pixel(image.width() / 2, i);
                    if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) < qRed(darkest) + qGreen(darkest) + qBlue(darkest))
                        darkest = pixel;
                }
                return darkest;
            };
            rule->SetColor(0xFF0000FF);
            QRgb ink = inkAtMiddle();
            EXPECT_GT(qBlue(ink), qRed(ink) + 60);
            rule->SetColor(0xFFFF0000);
            ink = inkAtMiddle();
            EXPECT_GT(qRed(ink), qBlue(ink) + 60);
        }
        // The vertical rule is one even line from top to bottom.
        const QImage image = Render(v);
        const int lineX = [&image] {
            int darkest = 0;
            for (int x = 1; x < image.width(); ++x)
                if (qGreen(image.pixel(x, 60)) < qGreen(image.pixel(darkest, 60)))
                    darkest = x;
            return darkest;
        }();
        for (int y = 1; y < 119; ++y)
            ASSERT_LT(qGreen(image.pixel(lineX, y)), 160) << y;
        ClearPage();
    }
}

TEST_F(SliderKindsTest, VolumeSliderTakesItsPictureSize)
{
    auto* sketch = Make("VolumeSlider");
    EXPECT_EQ(sketch->Size(), QSizeF(68, 14));
    sketch->SetWidth(200);
    EXPECT_GT(Render(sketch).pixel(198, 7) != qRgb(255, 255, 255), 0);
    ClearPage();
    UseLook(McWireframe);
    EXPECT_EQ(Make("VolumeSlider")->Size(), QSizeF(70, 18));
}

TEST_F(SliderKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    ExpectKindsTiedToRows({"Slider", "VolumeSlider", "HSplitter", "VSplitter", "HRule", "VRule"});
}

TEST_F(SliderKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    const QList<TVantComponent*> list =
        LoadGoldenControls(QStringLiteral("components/kinds/slider-controls.xml"),
                           {"Slider", "VolumeSlider", "HSplitter", "VSplitter", "HRule", "VRule"});
    ASSERT_FALSE(list.isEmpty());
    auto* slider = qobject_cast<TVantSlider*>(list[0]);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->Progress()->FValue, 65);
    EXPECT_EQ(slider->Color(), 0xFFD0433Au);
    EXPECT_EQ(list[4]->Color(), 0xFF2F6FD0u);
    EXPECT_EQ(list[5]->Size(), QSizeF(12, 200));
}

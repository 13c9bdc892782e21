// The slider (knob place, colours of the two looks, stored progress), the volume slider,
// the splitters' grips and the rules' recolouring.
#include <QImage>
#include <cmath>
#include <cstdio>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/VantSliders.h"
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
            rule->SetColor(0xFF0000FF);
            QImage image = Render(rule);
            const QPoint mid(static_cast<int>(rule->Width() / 2), static_cast<int>(rule->Height() / 2));
            EXPECT_GT(qBlue(image.pixel(mid)), 200);
            EXPECT_LT(qRed(image.pixel(mid)), 80);
            rule->SetColor(0xFFFF0000);
            image = Render(rule);
            EXPECT_GT(qRed(image.pixel(mid)), 200);
            EXPECT_LT(qBlue(image.pixel(mid)), 80);
        }
        // The vertical rule is one even line from top to bottom.
        const QImage image = Render(v);
        for (int y = 1; y < 119; ++y)
            ASSERT_LT(qGreen(image.pixel(6, y)), 128) << y;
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
    for (const char* kind : {"Slider", "VolumeSlider", "HSplitter", "VSplitter", "HRule", "VRule"}) {
        TVantComponent* com = Make(kind);
        ASSERT_TRUE(com) << kind;
        EXPECT_EQ(com->TypeID(), kind);
        EXPECT_EQ(UntiedComProperties(*com->metaObject()).join('\n').toStdString(), "") << kind;
    }
}

TEST_F(SliderKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file(FixturePath("components/kinds/slider-controls.xml").toUtf8().constData()));
    const pugi::xml_node controls = page.child("controls");
    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
    const QStringList kinds = {"Slider", "VolumeSlider", "HSplitter", "VSplitter", "HRule", "VRule"};
    ASSERT_EQ(list.size(), kinds.size());
    int i = 0;
    for (pugi::xml_node control : controls.children("control")) {
        EXPECT_EQ(list[i]->TypeID(), kinds[i]);
        EXPECT_EQ(XmlNodeText(list[i]->GetXmlNode()).toStdString(), XmlNodeText(control).toStdString())
            << kinds[i].toStdString();
        ++i;
    }
    auto* slider = qobject_cast<TVantSlider*>(list[0]);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->Progress()->FValue, 65);
    EXPECT_EQ(slider->Color(), 0xFFD0433Au);
    EXPECT_EQ(list[4]->Color(), 0xFF2F6FD0u);
    EXPECT_EQ(list[5]->Size(), QSizeF(12, 200));
}

TEST_F(SliderKindsTest, DumpForFixture)
{
    int y = 20;
    for (const char* kind : {"Slider", "VolumeSlider", "HSplitter", "VSplitter", "HRule", "VRule"}) {
        TVantComponent* c = Make(kind);
        c->SetY(y);
        y += 40;
        if (auto* s = qobject_cast<TVantSlider*>(c)) {
            TRange r = *s->Progress();
            r.FValue = 65;
            s->SetProgress(&r);
            s->SetColor(0xFFD0433A);
        }
        if (QLatin1String(kind) == QLatin1String("HRule"))
            c->SetColor(0xFF2F6FD0);
        if (QLatin1String(kind) == QLatin1String("VRule"))
            c->SetHeight(200);
        printf("%s\n", XmlNodeText(c->GetXmlNode()).toUtf8().constData());
    }
}

// The group box (edges around its caption, default caption, snap-align margin), the
// colour picker's swatch, the modal screen's size by platform, the video player's screen,
// and the kinds drawn by their picture alone (sizes, annotation flag, stretched pictures).
#include <QImage>
#include <cmath>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/annotations/VantPlaceholders.h"
#include "foundation/core/XmlValues.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

class PlaceholderKindsTest : public KindsTestBase {
protected:
    // The component painted alone over a background of AFill.
    static QImage RenderOn(TVantComponent* ACom, QRgb AFill)
    {
        QImage image(static_cast<int>(std::ceil(ACom->Width())), static_cast<int>(std::ceil(ACom->Height())),
                     QImage::Format_ARGB32);
        image.fill(AFill);
        QPainter p(&image);
        ACom->PaintTo(p);
        p.end();
        return image;
    }
    // Whether a pixel of the area is darker than light grey (than AGrey).
    static bool HasDarkInk(const QImage& AImage, const QRect& AArea, int AGrey = 170)
    {
        for (int y = AArea.top(); y <= AArea.bottom(); ++y)
            for (int x = AArea.left(); x <= AArea.right(); ++x)
                if (qGray(AImage.pixel(x, y)) < AGrey)
                    return true;
        return false;
    }
    // Whether a pixel of the area differs from AColor.
    static bool HasOtherThan(const QImage& AImage, const QRect& AArea, QRgb AColor)
    {
        for (int y = AArea.top(); y <= AArea.bottom(); ++y)
            for (int x = AArea.left(); x <= AArea.right(); ++x)
                if (AImage.pixel(x, y) != AColor)
                    return true;
        return false;
    }
};

const char* const AllKinds[] = {"GroupBox", "ColorPicker",   "ModalScreen", "Calendar", "VideoPlayer", "QRCode",
                                "Webcam",   "Media_Control", "PieChart",    "RedX",     "ScratchOut",  "HelpButton"};

} // namespace

TEST_F(PlaceholderKindsTest, EveryKindTakesItsSizeAtCreationAndIsTiedToItsPropertyRows)
{
    struct Case {
        const char* kind;
        QSizeF sketch, wireframe;
    };
    const Case cases[] = {{"GroupBox", {200, 170}, {200, 170}},    {"ColorPicker", {24, 24}, {24, 24}},
                          {"ModalScreen", {320, 240}, {320, 240}}, {"Calendar", {180, 150}, {180, 150}},
                          {"VideoPlayer", {295, 195}, {295, 197}}, {"QRCode", {120, 120}, {120, 120}},
                          {"Webcam", {200, 180}, {200, 180}},      {"Media_Control", {108, 34}, {108, 34}},
                          {"PieChart", {180, 180}, {180, 180}},    {"RedX", {120, 120}, {120, 120}},
                          {"ScratchOut", {265, 132}, {265, 132}},  {"HelpButton", {14, 15}, {14, 15}}};
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        for (const Case& c : cases) {
            TVantComponent* com = Make(c.kind);
            ASSERT_TRUE(com) << c.kind;
            EXPECT_EQ(com->TypeID(), c.kind);
            EXPECT_EQ(com->Size(), look == McSketch ? c.sketch : c.wireframe) << c.kind << " look " << look;
            EXPECT_EQ(UntiedComProperties(*com->metaObject()).join('\n').toStdString(), "") << c.kind;
            // Every picture the kind shows is there in both looks.
            const QImage image = Render(com);
            EXPECT_TRUE(HasDarkInk(image, image.rect()) || QLatin1String(c.kind) == QLatin1String("ModalScreen"))
                << c.kind << " look " << look;
        }
        ClearPage();
    }
    TVantComponent* help = Make("HelpButton");
    EXPECT_EQ(help->SizeModes(), TComSizeModes());
    EXPECT_EQ(help->GetMinSize(), QSizeF(14, 15));
    EXPECT_EQ(Make("RedX")->SizeModes(), (TComSizeModes{SmHori, SmVert}));
    EXPECT_EQ(Make("ColorPicker")->SizeModes(), (TComSizeModes{SmHori, SmVert}));
}

TEST_F(PlaceholderKindsTest, RedXAndScratchOutAreAnnotationsFromTheirCreation)
{
    for (const char* kind : AllKinds) {
        TVantComponent* com = Make(kind);
        const bool comment =
            QLatin1String(kind) == QLatin1String("RedX") || QLatin1String(kind) == QLatin1String("ScratchOut");
        EXPECT_EQ(com->IsCommentCom(), comment) << kind;
        EXPECT_EQ(XmlAttrText(com->GetXmlNode().child("controlProperties").child("basic").attribute("isCommentCom")),
                  comment ? "True" : "False")
            << kind;
    }
}

TEST_F(PlaceholderKindsTest, ModalScreenCoversAPhonePageAndIsASmallSheetOnADesktopPage)
{
    TVantComponent* desktop = Make("ModalScreen");
    EXPECT_EQ(desktop->Size(), QSizeF(320, 240));
    EXPECT_EQ(desktop->Color(), 0x66000000u);
    // Translucent: a white page shows through as grey, a red one as dark red.
    const QRgb onWhite = Render(desktop).pixel(160, 120);
    EXPECT_NEAR(qGray(onWhite), 153, 2);
    const QRgb onRed = RenderOn(desktop, qRgb(255, 0, 0)).pixel(160, 120);
    EXPECT_NEAR(qRed(onRed), 153, 2);
    EXPECT_EQ(qGreen(onRed), 0);

    for (TVantPlatform platform : {MtMobile, MtPad}) {
        UsePlatform(platform);
        Root->SetSize({375, 667});
        EXPECT_EQ(Make("ModalScreen")->Size(), QSizeF(375, 667)) << platform;
    }
    UsePlatform(MtWeb);
    EXPECT_EQ(Make("ModalScreen")->Size(), QSizeF(320, 240));
}

TEST_F(PlaceholderKindsTest, ColourPickerFillsItsSwatchWithTheCornerCut)
{
    struct Case {
        TVantComponentSkinType look;
        QList<QPoint> inside, outside;
    };
    // Pixels by their top-left corner: the swatch of the sketch look runs from (3, 3) to
    // (21, 21), cut from (21, 17) to (17, 21); the wireframe one from (2, 2) to (22, 22),
    // cut from (22, 16) to (16, 22).
    const Case cases[] = {
        {McSketch,
         {{3, 3}, {20, 3}, {20, 16}, {16, 20}, {3, 20}, {12, 12}, {19, 17}},
         {{2, 2}, {21, 10}, {10, 21}, {20, 20}, {19, 19}}},
        {McWireframe,
         {{2, 2}, {21, 2}, {21, 15}, {15, 21}, {2, 21}, {12, 12}, {18, 18}},
         {{1, 1}, {22, 10}, {10, 22}, {21, 21}, {20, 20}}},
    };
    for (const Case& c : cases) {
        UseLook(c.look);
        auto* picker = Make<TVantColorPicker>("ColorPicker");
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->Color(), 0xFFE4782Bu);
        const QImage image = Render(picker);
        for (const QPoint& p : c.inside)
            EXPECT_EQ(image.pixel(p), 0xFFE4782Bu) << "look " << c.look << " at " << p.x() << "," << p.y();
        for (const QPoint& p : c.outside)
            EXPECT_NE(image.pixel(p), 0xFFE4782Bu) << "look " << c.look << " at " << p.x() << "," << p.y();
        // A new colour shows at the next paint; a larger picker keeps its frame's corners.
        picker->SetColor(0xFF2F6FD0);
        picker->SetSize(QSizeF(60, 40));
        const QImage grown = Render(picker);
        EXPECT_EQ(grown.pixel(30, 20), 0xFF2F6FD0u);
        EXPECT_TRUE(HasDarkInk(grown, QRect(50, 30, 10, 10))) << "drop mark, look " << c.look;
        ClearPage();
    }
}

TEST_F(PlaceholderKindsTest, GroupBoxKeepsTheTopEdgeFreeAroundItsCaption)
{
    auto* box = Make<TVantGroupBox>("GroupBox");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Text(), "GroupBox");
    EXPECT_EQ(box->Color(), 0xFFFFFFFFu);
    EXPECT_TRUE(box->IsSnapAlignInnerRect());

    // The layout for a caption 40 wide and a line 16 high.
    TVantGroupBox::TFrameLayout layout = box->FrameLayout(40, 16);
    EXPECT_EQ(layout.Half, 8);
    EXPECT_EQ(layout.TopLeft.left(), 0);
    EXPECT_EQ(layout.TopLeft.right(), 15);
    EXPECT_EQ(layout.TopRight.left(), 61);
    EXPECT_EQ(layout.TopRight.right(), 200);
    EXPECT_EQ(layout.Caption, QRectF(QPointF(18, 0), QPointF(58, 16)));
    // A caption wider than the box runs to the right edge; the right piece goes.
    layout = box->FrameLayout(190, 16);
    EXPECT_TRUE(layout.TopRight.isEmpty());
    EXPECT_EQ(layout.Caption.right(), 200);
    // Just too wide for a right piece, not yet for the right edge.
    layout = box->FrameLayout(179, 16);
    EXPECT_TRUE(layout.TopRight.isEmpty());
    EXPECT_EQ(layout.Caption.right(), 197);
    // A box lower than a line of text: the caption keeps within it.
    box->SetHeight(10);
    EXPECT_EQ(box->FrameLayout(40, 16.4).Caption.bottom(), 10);
    box->SetHeight(170);

    // Drawn: a short caption (one space) leaves the top edge free from x 15 to tw + 21.
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        ClearPage();
        box = Make<TVantGroupBox>("GroupBox");
        box->SetText(QStringLiteral(" "));
        const TVantGroupBox::TFrameLayout drawn = box->CurrentFrameLayout();
        const int tw = static_cast<int>(drawn.TopRight.left()) - 21;
        EXPECT_GE(tw, 1);
        const QImage image = Render(box);
        const int top = static_cast<int>(drawn.Half);
        EXPECT_TRUE(HasDarkInk(image, QRect(5, top, 8, 4))) << "look " << look;
        EXPECT_FALSE(HasDarkInk(image, QRect(16, top, tw + 4, 4))) << "look " << look;
        EXPECT_TRUE(HasDarkInk(image, QRect(tw + 23, top, 20, 4))) << "look " << look;
        EXPECT_TRUE(HasDarkInk(image, QRect(180, top, 14, 4))) << "look " << look;
        // The sides and the bottom are drawn; above the top edge the page shows.
        EXPECT_TRUE(HasDarkInk(image, QRect(0, 80, 4, 10)));
        EXPECT_TRUE(HasDarkInk(image, QRect(196, 80, 4, 10)));
        EXPECT_TRUE(HasDarkInk(image, QRect(90, 166, 10, 4)));
        EXPECT_FALSE(HasDarkInk(image, QRect(60, 0, 100, std::max(top - 1, 1))));
    }
}

TEST_F(PlaceholderKindsTest, GroupBoxCaptionFallsBackToTheCatalogueName)
{
    auto* box = Make<TVantGroupBox>("GroupBox");
    box->SetText(QStringLiteral("Shipping"));
    EXPECT_EQ(box->Text(), "Shipping");
    box->SetText(QString());
    EXPECT_EQ(box->Text(), "GroupBox");
    Language = QStringLiteral("中文简体");
    EXPECT_EQ(Make<TVantGroupBox>("GroupBox")->Text(), QStringLiteral("分组框"));
}

TEST_F(PlaceholderKindsTest, GroupBoxSnapsItsChildrenInsideThePageWorkersMargin)
{
    TVantComponent* box = Make("GroupBox");
    const QRectF plain = box->SnapAlignInnerRect();
    Worker.SnapMargin = 10;
    EXPECT_EQ(box->SnapAlignInnerRect(), plain.adjusted(10, 10, -10, -10));
}

TEST_F(PlaceholderKindsTest, VideoPlayerShowsAWhiteScreenInsideItsFrame)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* player = Make<TVantVideoPlayer>("VideoPlayer");
        ASSERT_TRUE(player);
        const QRectF screen = player->ScreenRect();
        EXPECT_EQ(screen,
                  look == McSketch ? QRectF(QPointF(2, 3), QPointF(293, 162))
                                   : QRectF(QPointF(2, 2), QPointF(293, 166)));
        // Stretched to twice its width, the screen stays white over a red page and the
        // bar's track runs on through the stretched middle.
        player->SetSize(QSizeF(590, 300));
        const QImage image = RenderOn(player, qRgb(255, 0, 0));
        for (const QPoint& p : {QPoint(20, 20), QPoint(295, 150), QPoint(570, 260)})
            EXPECT_EQ(image.pixel(p), 0xFFFFFFFFu) << "look " << look << " at " << p.x() << "," << p.y();
        const int barMiddle = look == McSketch ? 300 - 17 : 300 - 16;
        EXPECT_TRUE(HasDarkInk(image, QRect(280, barMiddle - 2, 30, 5), 200)) << "look " << look;
        EXPECT_TRUE(HasOtherThan(image, QRect(0, 140, 3, 20), qRgb(255, 0, 0))) << "frame, look " << look;
        ClearPage();
    }
}

TEST_F(PlaceholderKindsTest, PicturesStretchOverTheComponent)
{
    // The red X: red at its centre at any size, clear at the middle of its edges.
    auto* x = Make("RedX");
    for (const QSizeF& size : {QSizeF(120, 120), QSizeF(240, 60)}) {
        x->SetSize(size);
        const QImage image = Render(x);
        const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
        EXPECT_GT(qRed(centre), qGreen(centre) + 80) << size.width();
        EXPECT_EQ(image.pixel(image.width() / 2, 1), 0xFFFFFFFFu) << size.width();
    }
    // The calendar fills its whole size.
    TVantComponent* calendar = Make("Calendar");
    calendar->SetSize(QSizeF(360, 300));
    const QImage image = Render(calendar);
    EXPECT_TRUE(HasDarkInk(image, QRect(0, 0, 40, 40)));
    EXPECT_TRUE(HasDarkInk(image, QRect(320, 260, 40, 40)));
}

TEST_F(PlaceholderKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file(FixturePath("components/kinds/placeholder-controls.xml").toUtf8().constData()));
    const pugi::xml_node controls = page.child("controls");
    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
    ASSERT_EQ(list.size(), static_cast<qsizetype>(std::size(AllKinds)));
    int i = 0;
    for (pugi::xml_node control : controls.children("control")) {
        EXPECT_EQ(list[i]->TypeID(), AllKinds[i]);
        EXPECT_EQ(XmlNodeText(list[i]->GetXmlNode()).toStdString(), XmlNodeText(control).toStdString()) << AllKinds[i];
        ++i;
    }
    auto* box = qobject_cast<TVantGroupBox*>(list[0]);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Text(), "Shipping address");
    EXPECT_EQ(box->Size(), QSizeF(260, 140));
    EXPECT_EQ(list[1]->Color(), 0xFF2F6FD0u);
    EXPECT_EQ(list[2]->Color(), 0x80102030u);
    EXPECT_EQ(list[4]->Size(), QSizeF(400, 260));
    EXPECT_TRUE(list[9]->IsCommentCom());
}

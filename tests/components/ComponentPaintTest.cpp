// Painting of the component base rendered into pictures: selection looks, the hidden
// look, the model skin, scroll bars, link and interaction flags, preview link areas, the
// remark flag and the hint.
#include <QPainter>
#include <gtest/gtest.h>

#include "VantGroupFakes.h"
#include "components/VantComModels.h"
#include "foundation/core/Rounding.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/forms/UiHooks.h"

using namespace vantplex::test;

namespace {

// A kind without a catalogue entry whose protected look switches the tests set.
class TPaintKind : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
    // The setters write the fields directly and trigger nothing; a change shows in the next Render
    // call, which paints on demand.
    void SetFillSelectedBackground(bool AValue) { FIsFillSelectedBackground = AValue; }
    void SetModel(TVantComModel* AModel, const QMarginsF& APadding)
    {
        // The component holds a plain pointer to a model that lives on the test's stack, so the
        // tests set it back to nullptr before that model goes out of scope.
        FModel = AModel;
        FCanvasPadding = APadding;
    }
    void SetActualBorderVisible(bool AValue) { FIsActualBorderVisible = AValue; }
};

// A catalogue entry with a look picture: 30 x 30, a red 10-pixel border around a blue
// centre, cut in nine at 10 and 20 (or not cut).
class TSkinModel : public TVantComModel {
public:
    explicit TSkinModel(bool ASliced)
    {
        AssetBmp = std::make_unique<QImage>(30, 30, QImage::Format_ARGB32);
        AssetBmp->fill(Qt::red);
        // The painter is a temporary that ends with this statement, so nothing is still painting
        // on the picture when it is first used as a skin.
        QPainter(AssetBmp.get()).fillRect(10, 10, 10, 10, Qt::blue);
        // Leaving the nine rectangles at their defaults is what makes a model count as not cut.
        if (!ASliced)
            return;
        // Takes the four edges, not a width and height as QRectF's own four-number constructor
        // does: r(20, 10, 30, 20) is a 10 x 10 square.
        auto r = [](double l, double t, double rr, double b) { return QRectF(QPointF(l, t), QPointF(rr, b)); };
        L = r(0, 10, 10, 20);
        R = r(20, 10, 30, 20);
        T = r(10, 0, 20, 10);
        B = r(10, 20, 20, 30);
        LT = r(0, 0, 10, 10);
        LB = r(0, 20, 10, 30);
        RT = r(20, 0, 30, 10);
        RB = r(20, 20, 30, 30);
    }
};

// Paints in the control's own coordinates, so its place on the page does not matter: a component
// at (10, 10) still starts at pixel (0, 0). Pixels nobody draws on stay 0xFFFFFFFF, which the
// white checks rely on.
QImage Render(TVantControl* AControl, int AW, int AH)
{
    QImage img(AW, AH, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    AControl->PaintTo(p);
    return img;
}

// The picture drawn at its own size at APos over white, as the component draws it.
QImage Expected(const QString& APicture, QPointF APos, int AW, int AH)
{
    QImage img(AW, AH, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Painting over the same white ground in the same format as Render lets the tests compare
    // cut-outs for exact equality, half-transparent pixels included.
    p.drawImage(APos, *TResourceManager::GetPicRes(APicture));
    return img;
}

// QRect's right and bottom are the last pixels inside it, hence the inclusive loops. An empty
// rectangle counts as white, and the rectangle must lie within the picture.
bool IsWhite(const QImage& AImage, const QRect& ARect)
{
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            if (AImage.pixel(x, y) != 0xFFFFFFFFu)
                return false;
    return true;
}

// The opaque result of laying AColor over white, channel by channel. Cyan 0x41C7D6 at 0.1 gives
// red 255 * 0.9 + 65 * 0.1 = 236, green 249 and blue 251.
QRgb Blend(QRgb AColor, qreal AOpacity)
{
    auto mix = [AOpacity](int c) { return RoundHalfEven(255 * (1 - AOpacity) + c * AOpacity); };
    return qRgb(mix(qRed(AColor)), mix(qGreen(AColor)), mix(qBlue(AColor)));
}

// Allows 2 steps per channel for rounding while blending; alpha is not compared.
void ExpectColorNear(QRgb AActual, QRgb AExpected, const std::string& AWhat)
{
    EXPECT_NEAR(qRed(AActual), qRed(AExpected), 2) << AWhat;
    EXPECT_NEAR(qGreen(AActual), qGreen(AExpected), 2) << AWhat;
    EXPECT_NEAR(qBlue(AActual), qBlue(AExpected), 2) << AWhat;
}

// Shared setup for the paint tests: the base class supplies the page, the worker and the factory,
// and this class adds the test kind and a freshly read catalogue.
class ComponentPaintTest : public GroupTestBase {
protected:
    void SetUp() override
    {
        GroupTestBase::SetUp();
        // Must precede the first MakeKind, which creates the component by this name.
        Factory.RegisterClass<TPaintKind>("PaintKind");
        // The wireframe look, its pictures read anew: the scroll bars' pictures and gap
        // follow the look.
        ASSERT_TRUE(ReloadCatalogueForLook(McWireframe));
    }
    void TearDown() override
    {
        // Empties the catalogue that SetUp loaded, so its entries do not carry over into the next
        // test.
        ComModelManager()->Clear();
        GroupTestBase::TearDown();
    }
    TPaintKind* MakeKind(QRectF ABounds = QRectF(10, 10, 80, 40))
    {
        // The cast is unchecked and holds only because SetUp registered TPaintKind under this
        // name.
        auto* com = static_cast<TPaintKind*>(Root->CreateNewCom("PaintKind", ABounds.topLeft(), false));
        com->SetSize(ABounds.size());
        return com;
    }
};

TEST_F(ComponentPaintTest, SelectionLooks)
{
    // White stands for "nothing drawn", as Render starts from a white picture.
    constexpr QRgb cyan = 0xFF41C7D6, red = 0xFFFF0000, blue = 0xFF0000FF, none = 0xFFFFFFFF;
    struct TCase {
        const char* Name;
        std::function<void(TPaintKind*)> Setup;
        QRgb Frame;
        bool Filled;
    };
    // Each row gives the setters to call and the frame colour and fill they must lead to. The rows
    // combining several switches pin down which one wins.
    const TCase cases[] = {
        {"selected", [](TPaintKind* c) { c->SetIsSelected(true); }, cyan, true},
        {"selected, cannot move",
         [](TPaintKind* c) {
             c->SetIsSelected(true);
             // A selected component that cannot move keeps its frame but loses the fill.
             c->SetCanMove(false);
         },
         cyan, false},
        {"size locked",
         [](TPaintKind* c) {
             c->SetIsSelected(true);
             c->SetSizeLocked(true);
         },
         red, true},
        {"auto size",
         [](TPaintKind* c) {
             c->SetIsSelected(true);
             c->SetIsAutoSize(true);
         },
         blue, true},
        {"locked and auto size",
         [](TPaintKind* c) {
             c->SetIsSelected(true);
             c->SetIsAutoSize(true);
             // With both switches on, the red of the size lock wins over the blue of auto size.
             c->SetSizeLocked(true);
         },
         red, true},
        {"making a snapshot",
         [](TPaintKind* c) {
             c->SetIsSelected(true);
             c->SetIsMakingSnapShot(true);
         },
         none, false},
        {"hovered", [](TPaintKind* c) { c->SetIsHovered(true); }, cyan, false},
        {"selected without selected background",
         [](TPaintKind* c) {
             c->SetIsSelected(true);
             // Turning this off removes the frame as well as the fill; the next row shows that
             // hovering brings back the frame alone.
             c->SetFillSelectedBackground(false);
         },
         none, false},
        {"selected without selected background, hovered",
         [](TPaintKind* c) {
             c->SetIsSelected(true);
             c->SetFillSelectedBackground(false);
             c->SetIsHovered(true);
         },
         cyan, false},
        {"inside a rubber band", [](TPaintKind* c) { c->SetIsInMultiSelectScope(true); }, cyan, false},
        {"selected in preview",
         [this](TPaintKind* c) {
             c->SetIsSelected(true);
             Worker.Preview = true;
         },
         none, false},
    };
    for (const TCase& c : cases) {
        // The preview row switches this on for the shared worker, so it is reset before each
        // component is made.
        Worker.Preview = false;
        TPaintKind* com = MakeKind();
        c.Setup(com);
        const QImage img = Render(com, 80, 40);
        // The middle of each side, on the outermost pixel: 79 and 39 are the last column and row
        // of an 80 x 40 picture.
        for (QPoint edge : {QPoint(0, 20), QPoint(79, 20), QPoint(40, 0), QPoint(40, 39)})
            ExpectColorNear(img.pixel(edge), c.Frame, std::string(c.Name) + " frame");
        // The fill is always the cyan tint, even where the frame is red or blue.
        ExpectColorNear(img.pixel(40, 20), c.Filled ? Blend(cyan, 0.1) : none, std::string(c.Name) + " fill");
        delete com;
    }
}

TEST_F(ComponentPaintTest, HiddenLookInTheEditorOnly)
{
    TPaintKind* com = MakeKind();
    com->SetIsShow(false);
    QImage img = Render(com, 80, 40);
    // Yellow at 48/255 over white leaves red and green at 255 and lowers blue to 207.
    ExpectColorNear(img.pixel(40, 20), Blend(0xFFFFFF00, 0x30 / 255.0), "hidden fill");
    // The dashed frame: some pixels of the top edge darker than the fill, some not.
    int dark = 0;
    // The yellow fill keeps red at 255, so a red below 230 can only come from the frame. A solid
    // line would darken about all 80 pixels and a missing one none; the bounds rule out both.
    for (int x = 0; x < 80; ++x)
        dark += qRed(img.pixel(x, 0)) < 230;
    EXPECT_GT(dark, 10);
    EXPECT_LT(dark, 70);

    Worker.Preview = true;
    EXPECT_TRUE(IsWhite(Render(com, 80, 40), QRect(0, 0, 80, 40)));
}

TEST_F(ComponentPaintTest, ModelSkinSlicedAndWhole)
{
    TSkinModel sliced(true), whole(false);
    TPaintKind* com = MakeKind(QRectF(0, 0, 100, 60));
    // In a 100 x 60 component this padding leaves the rectangle from (2, 3) to (96, 55) for the
    // skin.
    com->SetModel(&sliced, QMarginsF(2, 3, 4, 5));
    QImage img = Render(com, 100, 60);
    // Corners and borders inside the padding, the centre left undrawn.
    EXPECT_EQ(img.pixel(1, 1), 0xFFFFFFFFu);
    // The first pixel inside the padding, where the top-left corner piece begins.
    EXPECT_EQ(img.pixel(2, 3), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(95, 54), 0xFFFF0000u); // bottom-right corner ends at 100-4, 60-5
    EXPECT_EQ(img.pixel(96, 55), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(50, 5), 0xFFFF0000u);  // top border stretched
    EXPECT_EQ(img.pixel(5, 30), 0xFFFF0000u);  // left border stretched
    EXPECT_EQ(img.pixel(50, 30), 0xFFFFFFFFu); // centre not drawn

    // The model is still set here, so the blank picture is due to this switch alone.
    com->SetActualBorderVisible(false);
    EXPECT_TRUE(IsWhite(Render(com, 100, 60), QRect(0, 0, 100, 60)));

    // Without a division the whole picture is stretched into the padded rectangle.
    com->SetModel(&whole, QMarginsF(2, 3, 4, 5));
    img = Render(com, 100, 60);
    EXPECT_EQ(img.pixel(1, 2), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(3, 4), 0xFFFF0000u);
    // The 30 x 30 picture is stretched to 94 x 52, which puts its blue middle third at about x 33
    // to 65 and y 20 to 38; this point lies well inside.
    EXPECT_EQ(img.pixel(49, 28), 0xFF0000FFu);
    com->SetModel(nullptr, QMarginsF());
    delete com;
}

TEST_F(ComponentPaintTest, ScrollBarsDrawnWhenLongEnough)
{
    TPaintKind* com = MakeKind(QRectF(0, 0, 60, 100));
    com->SetShowVerticalScrollBar(true);
    // The default bar hugs the right edge.
    QImage img = Render(com, 60, 100);
    const QRectF bar = com->GetVerticalProgressBarRect();
    // QRectF's right is the true edge, left plus width, not the last pixel as with QRect.
    EXPECT_EQ(bar.right(), 60 - 1); // wireframe: one pixel from the edge
    EXPECT_FALSE(IsWhite(img, bar.toAlignedRect().adjusted(0, 0, -1, -1)));
    EXPECT_TRUE(IsWhite(img, QRect(0, 0, 40, 100)));

    // The limit lies between these two: a bar 30 high is not drawn at all, one 31 high is.
    for (int height : {30, 31}) {
        com->SetVerticalScrollBarRect(QRectF(20, 10, 14, height));
        img = Render(com, 60, 100);
        EXPECT_EQ(IsWhite(img, QRect(0, 0, 60, 100)), height == 30) << height;
    }

    // The thumb moves with the scroll value.
    com->SetVerticalScrollBarRect(QRectF(20, 0, 14, 100));
    // Only the first number differs, and it moves the thumb from one end of the bar to the other.
    TRange top(0, 0, 100, 10), bottom(100, 0, 100, 10);
    com->SetVScrollProgress(&top);
    const QImage atTop = Render(com, 60, 100);
    com->SetVScrollProgress(&bottom);
    const QImage atBottom = Render(com, 60, 100);
    // Column 27 runs down the middle of the bar, which spans x 20 to 34. Rows 20 and 78 lie near
    // opposite ends, so the thumb's move must change both.
    EXPECT_NE(atTop.pixel(27, 20), atBottom.pixel(27, 20));
    EXPECT_NE(atTop.pixel(27, 78), atBottom.pixel(27, 78));

    // A disabled component draws its bars in light grey.
    com->SetStatus(MsDisabled);
    img = Render(com, 60, 100);
    bool ink = false;
    for (int y = 0; y < 100; ++y)
        for (int x = 20; x < 34; ++x) {
            const QRgb px = img.pixel(x, y);
            ink = ink || px != 0xFFFFFFFFu;
            // No pixel may be darker than light grey, give or take one step, and equal red and
            // blue rule out a tint.
            ASSERT_GE(qRed(px), 0xCC - 1);
            ASSERT_EQ(qRed(px), qBlue(px));
        }
    // Without this, a bar that was not drawn at all would pass the checks in the loop.
    EXPECT_TRUE(ink);
    // The same when the first bar a component draws is already the disabled one.
    TPaintKind* disabledFirst = MakeKind(QRectF(0, 0, 60, 100));
    disabledFirst->SetShowVerticalScrollBar(true);
    disabledFirst->SetVerticalScrollBarRect(QRectF(20, 0, 14, 100));
    // Uses the same range as the first component had last, since the two pictures are compared
    // whole.
    disabledFirst->SetVScrollProgress(&bottom);
    disabledFirst->SetStatus(MsDisabled);
    EXPECT_EQ(Render(disabledFirst, 60, 100), img);
    delete disabledFirst;

    // The horizontal bar, when shown, along the bottom.
    com->SetStatus(MsEnabled);
    // The vertical bar's rectangle covers the full height from x 20 to 34 and would spoil the
    // white check below.
    com->SetShowVerticalScrollBar(false);
    com->SetShowHorizontalScrollBar(true);
    img = Render(com, 60, 100);
    EXPECT_FALSE(IsWhite(img, QRect(10, 90, 40, 8)));
    EXPECT_TRUE(IsWhite(img, QRect(0, 0, 60, 80)));
    delete com;
}

TEST_F(ComponentPaintTest, LinkAndEntryFlags)
{
    TPaintKind* com = MakeKind(QRectF(0, 0, 80, 40));
    // A 16 x 16 square in the bottom-right corner: 80 - 16 = 64 and 40 - 16 = 24.
    const QRect flagRect(64, 24, 16, 16);
    // No target: no flag.
    EXPECT_TRUE(IsWhite(Render(com, 80, 40), QRect(0, 0, 80, 40)));

    // A new component already has one link and one entry; a "back" target gets a different picture
    // from a page target.
    com->Links().Items()[0]->SetTargetPageID(LinkTargetBack);
    QImage img = Render(com, 80, 40);
    EXPECT_EQ(img.copy(flagRect), Expected("linkedSource", {64, 24}, 80, 40).copy(flagRect));
    EXPECT_EQ(TVantComponent::GetLinkFlagRect(com->Links().Items()[0]), QRectF(flagRect));

    com->Links().Items()[0]->SetTargetPageID("page2");
    img = Render(com, 80, 40);
    EXPECT_EQ(img.copy(flagRect), Expected("linkFlag", {64, 24}, 80, 40).copy(flagRect));

    // The target stays set; only the flag is switched off.
    com->SetLinkFlagVisible(false);
    EXPECT_TRUE(IsWhite(Render(com, 80, 40), QRect(0, 0, 80, 40)));

    // An entry with an event shows its flag at (2, 2).
    com->AddInteractiveCmd(com->InteractiveEntries().Items[0], EventClick, com, "Move", true);
    img = Render(com, 80, 40);
    const QRect entryRect(2, 2, 12, 12);
    EXPECT_EQ(img.copy(entryRect), Expected("entryFlag", {2, 2}, 80, 40).copy(entryRect));
    com->SetInteractiveFlagVisible(false);
    EXPECT_TRUE(IsWhite(Render(com, 80, 40), QRect(0, 0, 80, 40)));

    // No flags in preview.
    com->SetInteractiveFlagVisible(true);
    // Both flags are allowed again, so that preview is the only reason left for the blank picture.
    com->SetLinkFlagVisible(true);
    Worker.Preview = true;
    EXPECT_TRUE(IsWhite(Render(com, 80, 40), QRect(0, 0, 80, 40)));
    delete com;
}

TEST_F(ComponentPaintTest, AreasFollowThePaddingAtEveryPaint)
{
    TSkinModel whole(false);
    TPaintKind* com = MakeKind(QRectF(0, 0, 80, 40));
    com->SetModel(&whole, QMarginsF(2, 3, 4, 5));
    // Resizing after the padding is set makes the old areas stale; the next paint must give 100 -
    // 4 = 96 and 50 - 5 = 45.
    com->SetSize({100, 50});
    // The picture is not needed: painting is what places the default areas.
    Render(com, 100, 50);
    EXPECT_EQ(com->Links().Items()[0]->Area.Coords, QRectF(QPointF(2, 3), QPointF(96, 45)));
    EXPECT_EQ(com->InteractiveEntries().Items[0]->Area.Coords, QRectF(QPointF(2, 3), QPointF(96, 45)));
    com->SetModel(nullptr, QMarginsF());

    // A kind with several items copies a link's area onto its entry.
    com->____AddLink("p", nullptr)->Area.SetCoords(0, 0, 10, 10);
    com->AddDefaultEntry();
    // Changed after the entry was made, so the path shape can reach the entry only through the
    // sync call.
    com->Links().Items()[1]->Area.Shape = StPath;
    com->SyncEntryAreaFromLink(1);
    EXPECT_EQ(com->InteractiveEntries().Items[1]->Area.Coords, QRectF(0, 0, 10, 10));
    EXPECT_EQ(com->InteractiveEntries().Items[1]->Area.Shape, StPath);
    delete com;
}

TEST_F(ComponentPaintTest, PreviewLinkAreas)
{
    Worker.Preview = true;
    TPaintKind* com = MakeKind(QRectF(0, 0, 80, 40));
    // This first paint gives the link and the entry their areas, which the later paints and the
    // pointer move depend on.
    Render(com, 80, 40);
    // Invisible by default.
    com->Links().Items()[0]->SetTargetPageID("page2");
    EXPECT_TRUE(IsWhite(Render(com, 80, 40), QRect(0, 0, 80, 40)));

    com->SetLinkAreaOpacity(0.5f);
    // Half of 0xFF461F over white: red 255, green 162 and blue 143.
    ExpectColorNear(Render(com, 80, 40).pixel(40, 20), Blend(0xFFFF461F, 0.5), "page link");
    // Hovered, with showing on hover: 0.3.
    com->SetIsShowLinkAreaWhenHover(true);
    // The point lies inside the link's area, so link 0 becomes the hovered one.
    com->MouseMove({}, 10, 10);
    EXPECT_EQ(com->HoveredLinkAreaIndex(), 0);
    // While hovered, the 0.3 replaces the 0.5 set above rather than adding to it.
    ExpectColorNear(Render(com, 80, 40).pixel(40, 20), Blend(0xFFFF461F, 0.3), "hovered page link");
    com->SetIsShowLinkAreaWhenHover(false);

    // A link without target over an entry: the interaction colour.
    com->Links().Items()[0]->SetTargetPageID("");
    ExpectColorNear(Render(com, 80, 40).pixel(40, 20), Blend(0xFF0000FF, 0.5), "interaction");
    // Hidden: nothing.
    com->SetIsShow(false);
    EXPECT_TRUE(IsWhite(Render(com, 80, 40), QRect(0, 0, 80, 40)));
    delete com;
}

TEST_F(ComponentPaintTest, RemarkFlagDockedLeftAboveTheChildren)
{
    auto* g = static_cast<TVantGroup*>(Make(Root, "__group__", "g", {0, 0}));
    g->SetSize({100, 60});
    TVantComponent* a = Make(g, "Button", "a", {0, 0});
    g->SetRemarkText("note");
    TVantControl* flag = g->RemarkFlag();
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->Visible());
    EXPECT_FALSE(flag->HitTest());
    EXPECT_EQ(flag->Align(), TAlignLayout::Left);
    // Docked left, the flag is 16 wide and takes the group's full height of 60.
    EXPECT_EQ(flag->BoundsRect(), QRectF(0, 0, 16, 60));
    // The last control in the list is the topmost one.
    EXPECT_EQ(g->Controls().last(), flag);

    // Children made or moved later stay below the flag, in their z-order.
    TVantComponent* b = Make(g, "Button", "b", {0, 0});
    EXPECT_EQ(g->Controls(), QList<TVantControl*>({a, b, flag}));
    // Brings the child to the top of its siblings only; the flag keeps the last place, and Items
    // leaves it out.
    a->BringToFront();
    EXPECT_EQ(g->Controls(), QList<TVantControl*>({b, a, flag}));
    EXPECT_EQ(g->Items(), QList<TVantComponent*>({b, a}));

    // The pointer passes through the flag.
    TVantControl* hit = TVantControl::ControlAt(&Scene, {4, 10});
    EXPECT_NE(hit, nullptr);
    EXPECT_NE(hit, flag);

    // The flag's picture sits in the top-left corner.
    TVantComponent* c = Make(Root, "Button", "c", {200, 0});
    c->SetRemarkText("x");
    const QImage img = Render(c, 60, 60);
    const QRect flagRect(0, 0, 16, 16);
    EXPECT_EQ(img.copy(flagRect), Expected("remarkFlag", {0, 0}, 60, 60).copy(flagRect));

    // An empty remark hides the flag but does not remove it, so RemarkFlag can still be called on.
    c->SetRemarkText("");
    EXPECT_FALSE(c->RemarkFlag()->Visible());
    c->SetRemarkText("again");
    // The text is present again, so it is the switch that hides the flag this time.
    c->SetRemarkFlagVisible(false);
    EXPECT_FALSE(c->RemarkFlag()->Visible());
}

TEST_F(ComponentPaintTest, HintIsCancelled)
{
    QList<QObject*> cancelled;
    SetCancelHintProc([&cancelled](QObject* AControl) { cancelled << AControl; });
    TVantComponent* com = Make(Root, "Button", "b");
    // Drops whatever was reported while the component was being made.
    cancelled.clear();
    com->SetHintVisible(true);
    com->SetRemarkText("note");
    // One report for each of the two calls, both naming the component itself.
    EXPECT_EQ(cancelled, QList<QObject*>({com, com}));
    // The callback refers to the local list, so it must be taken out before the test returns.
    SetCancelHintProc({});
}

} // namespace

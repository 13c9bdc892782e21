// The device frames (orientation, screen, turned picture, phone screen bars), the mobile
// bars and keyboard (docking on phone pages, readable foreground, action bar links), the
// switches (state, element forms, preview toggle and events), the mock screens, the
// charts and the page indicator, and their elements.
#include <QImage>
#include <algorithm>
#include <cmath>

#include "KindsFixture.h"
#include "components/InteractionServices.h"
#include "components/VantPropConsts.h"
#include "components/kinds/annotations/VantCharts.h"
#include "components/kinds/mobile/VantDeviceFrames.h"
#include "components/kinds/mobile/VantMobileBars.h"
#include "components/kinds/mobile/VantMobileKinds.h"
#include "foundation/core/VantClock.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/AppRes.h"
#include "foundation/drawing/GraphicsUtils.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

// Adds to the shared fixture a fake clock, a record of started interactions, and helpers for phone
// pages, presses, painting over a chosen background and loading from element text. The clock and
// the start procedure are not members of the fixture and would outlive it, so TearDown puts both
// back.
class MobileKindsTest : public KindsTestBase {
protected:
    void SetUp() override
    {
        KindsTestBase::SetUp();
        TVantClock::UseFakeClock(1000);
        // The procedure receives the behaviour but not its event, so the source's entries are
        // searched for the event whose first behaviour is this very object. A behaviour further
        // down an event's list matches nothing and adds nothing to Started.
        SetInteractionStartProc([this](TVantComponent* ASource, TInteractiveBehaviour* ABehaviour, TVantComponent*) {
            for (TInteractiveEntry* entry : ASource->InteractiveEntries().Items)
                for (TInteractiveEvent* event : entry->Data.EventItems)
                    if (event->FirstBehaviour() == ABehaviour)
                        Started << event->EventType;
        });
    }
    void TearDown() override
    {
        // The lambda set in SetUp holds this fixture's address, so it must be replaced before the
        // fixture is destroyed.
        SetInteractionStartProc({});
        TVantClock::UseRealClock();
        KindsTestBase::TearDown();
    }
    // A phone or pad page of that size.
    void UsePhonePage(QSizeF ASize, TVantPlatform APlatform = MtMobile)
    {
        // Root and the worker's area get the same size, so a kind finds the same page whichever of
        // the two it docks to. Call this before Make, since the tests read sizes and places
        // straight after a component is made.
        UsePlatform(APlatform);
        Root->SetSize(ASize);
        Worker.Area = QRectF(QPointF(0, 0), ASize);
    }
    // Switches the worker and the components now on the page. A component made later is not
    // reached by the loop, so fill the page first.
    void SetPreview(bool AValue)
    {
        Worker.Preview = AValue;
        for (TVantComponent* com : Root->Items())
            com->SetIsPreview(AValue);
    }
    // One whole left click at 5, 5: the button is in the shift state on the way down and gone on
    // the way up. The clock then moves on by 1000, so two presses in a row do not fall on the same
    // moment.
    static void Press(TVantComponent* ACom)
    {
        ACom->MouseMove({}, 5, 5);
        ACom->MouseDown(Qt::LeftButton, TShiftState{ssLeft}, 5, 5);
        ACom->MouseUp(Qt::LeftButton, {}, 5, 5);
        TVantClock::Advance(1000);
    }
    // The component painted alone over a background of AFill.
    static QImage RenderOn(TVantComponent* ACom, QRgb AFill)
    {
        // Rounded up so that a fractional last row or column still fits: a height of 42.7 gives 43
        // rows.
        QImage image(static_cast<int>(std::ceil(ACom->Width())), static_cast<int>(std::ceil(ACom->Height())),
                     QImage::Format_ARGB32);
        // Whatever the component leaves unpainted keeps this colour, which is how callers
        // recognise transparent or missing parts.
        image.fill(AFill);
        QPainter p(&image);
        ACom->PaintTo(p);
        p.end();
        return image;
    }
    // How many pixels of the area are near AColor.
    static int CountNear(const QImage& AImage, const QRect& AArea, QRgb AColor, int ATolerance = 40)
    {
        int n = 0;
        // Clipping lets callers pass an area that reaches past the picture; one wholly outside
        // becomes empty and counts 0.
        const QRect area = AArea.intersected(AImage.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += Near(AImage.pixel(x, y), AColor, ATolerance) ? 1 : 0;
        return n;
    }
    // The element of a component read from the text of its "control" element.
    TVantComponent* LoadControl(const QString& AKind, const QString& AProps, QSizeF ASize = QSizeF(300, 400))
    {
        // AProps goes in as it is, so it must be well-formed XML or empty. Empty text gives a
        // control with no controlProperties element at all, which some kinds read differently from
        // an empty element. It is filled in last, so a percent sign inside it is not taken for a
        // place marker.
        const QString text = QStringLiteral("<controls><control controlID=\"5C1B5D0A-4F5E-4C38-9C1E-6A2B3C4D5E6F\" "
                                            "controlTypeID=\"%1\" isShow=\"True\" x=\"10\" y=\"10\" w=\"%2\" h=\"%3\" "
                                            "zOrder=\"0\">%4</control></controls>")
                                 .arg(AKind)
                                 .arg(ASize.width())
                                 .arg(ASize.height())
                                 .arg(AProps);
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.toUtf8().constData()));
        QList<TVantComponent*> list;
        Root->CreateComItemsByXMLNode(doc.child("controls"), &list, {0, 0}, zmForceEqual, false);
        // Null when nothing was made from the element, so callers should check before using the
        // result.
        return list.isEmpty() ? nullptr : list.first();
    }

    // Event types in the order in which their behaviours started. It is not emptied between
    // presses; a test that counts on it clears it first.
    QStringList Started;
};

// The kinds' own names, letter for letter, as Make and the element reader expect them. The order
// matters too: the golden elements test picks components by position, for example 2 for the iPhone
// and 9 for the keyboard, so a kind put in the middle shifts those indexes.
const QStringList MobileKinds = {"IPad",           "TabletPC",       "IPhone",
                                 "Phone",          "StatusBar(IOS)", "StatusBar(Android)",
                                 "NavigationBar",  "Top ActionBar",  "Contexual ActionBar",
                                 "Keyboard",       "Switch",         "SwitchIOS",
                                 "Avatar(Mobile)", "QuickContact",   "TimePicker",
                                 "TimePicker2",    "ColumnChart",    "BarChart",
                                 "PageControl"};

} // namespace

// ---------------------------------------------------------------------------------------
// every kind

TEST_F(MobileKindsTest, EveryKindIsMadeInBothLooksShowsItsPicturesAndIsTiedToItsRows)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        // The loop below paints the components this call leaves on the page, so the picture check
        // depends on it having filled the page.
        ExpectKindsTiedToRows(MobileKinds);
        for (TVantComponent* com : Root->Items()) {
            // Something is drawn: every picture the kind shows is in the resources.
            const QImage image = RenderOn(com, 0xFFFF00FF);
            // Counts the pixels that are no longer the magenta background. A kind that paints
            // nothing gives 0 and fails.
            EXPECT_GT(image.width() * image.height() - CountNear(image, image.rect(), 0xFFFF00FF, 2), 0)
                << com->TypeID().toStdString() << " look " << look;
        }
        ClearPage();
    }
}

TEST_F(MobileKindsTest, NewKindsTakeTheirSizesOnADesktopPage)
{
    struct Case {
        const char* kind;
        QSizeF size;
    };
    // These sizes hold for a desktop page. On phone and pad pages the bars take the page's width
    // instead of 340.
    const Case cases[] = {{"IPad", {537, 702}},          {"TabletPC", {537, 702}},
                          {"IPhone", {400, 702}},        {"Phone", {400, 702}},
                          {"StatusBar(IOS)", {340, 20}}, {"NavigationBar", {340, 48}},
                          {"Top ActionBar", {340, 36}},  {"Contexual ActionBar", {340, 36}},
                          {"Keyboard", {340, 240}},      {"Switch", {78, 24}},
                          {"SwitchIOS", {47, 28}},       {"Avatar(Mobile)", {48, 48}},
                          {"QuickContact", {340, 525}},  {"TimePicker", {340, 321}},
                          {"TimePicker2", {340, 441}},   {"ColumnChart", {190, 176}},
                          {"BarChart", {190, 176}},      {"PageControl", {80, 12}}};
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.kind)->Size(), c.size) << c.kind;
}

// ---------------------------------------------------------------------------------------
// device frames

TEST_F(MobileKindsTest, AFrameTurnsOnItsSideAndBackSwappingItsSizeAndScreen)
{
    auto* pad = Make<TVantIPad>("IPad");
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->Size(), QSizeF(537, 702));
    EXPECT_EQ(pad->FrameDirection(), SmVert);
    EXPECT_EQ(pad->GetContentRect(), Ltrb(34, 53, 506, 635));
    EXPECT_TRUE(pad->IsSnapAlignInnerRect());

    pad->SetFrameDirection(SmHori);
    // The frame still has its catalogue size here, so turning it swaps the sides; the resized
    // frame further down is not swapped.
    EXPECT_EQ(pad->Size(), QSizeF(702, 537));
    EXPECT_EQ(pad->FramePicture().size(), QSize(702, 537));
    // The borders turn with the picture, a quarter to the left. Upright they are 34 left, 53 top,
    // 31 right and 67 bottom (537 - 506 and 702 - 635). Turned, the top border becomes the left
    // one, the right one the top, the bottom one the right and the left one the bottom: 53, 31,
    // 702 - 67 = 635, 537 - 34 = 503.
    EXPECT_EQ(pad->GetContentRect(), Ltrb(53, 31, 635, 503));

    pad->SetFrameDirection(SmVert);
    EXPECT_EQ(pad->Size(), QSizeF(537, 702));
    EXPECT_EQ(pad->GetContentRect(), Ltrb(34, 53, 506, 635));

    // A resized frame keeps its size; its screen follows the borders of the new picture.
    pad->SetSize(QSizeF(600, 800));
    pad->SetFrameDirection(SmHori);
    EXPECT_EQ(pad->Size(), QSizeF(600, 800));
    EXPECT_EQ(pad->GetContentRect(), Ltrb(53, 31, 600 - 67, 800 - 34));
}

TEST_F(MobileKindsTest, TheTurnedPictureIsMadeOnceAndSharedByLaterFramesOfTheKind)
{
    // The test needs a resource store that holds no turned iPhone picture yet; otherwise it could
    // not tell that the first frame below made it.
    EXPECT_EQ(GetResourceManager()->GetBmpData(QStringLiteral("iphone_h")), nullptr);
    auto* first = Make<TVantIPhone>("IPhone");
    first->SetFrameDirection(SmHori);
    const QImage* cached = GetResourceManager()->GetBmpData(QStringLiteral("iphone_h"));
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->size(), QSize(702, 400));
    auto* second = Make<TVantIPhone>("IPhone");
    second->SetFrameDirection(SmHori);
    // Copies of a QImage have the same cache key as long as neither is changed, so equal keys show
    // shared picture data and not merely equal pixels.
    EXPECT_EQ(second->FramePicture().cacheKey(), cached->cacheKey());
    EXPECT_EQ(first->FramePicture().cacheKey(), cached->cacheKey());
    // Another kind has a turned picture of its own.
    Make<TVantAndroidPhone>("Phone")->SetFrameDirection(SmHori);
    EXPECT_NE(GetResourceManager()->GetBmpData(QStringLiteral("phone_h")), nullptr);
}

TEST_F(MobileKindsTest, FrameDirectionIsReadByNameAndALoadedFrameKeepsItsStoredSize)
{
    struct Case {
        const char* props;
        TDirection direction;
    };
    // Names are matched without regard to letter case. An unknown name such as Portrait gives
    // SmHori, while an empty or missing direction gives SmVert, so the two fallbacks must not be
    // merged.
    const Case cases[] = {
        {"<controlProperties><direction>SmHori</direction></controlProperties>", SmHori},
        {"<controlProperties><direction>smvert</direction></controlProperties>", SmVert},
        {"<controlProperties><direction>Portrait</direction></controlProperties>", SmHori},
        {"<controlProperties><direction></direction></controlProperties>", SmVert},
        {"<controlProperties/>", SmVert},
        {"", SmVert},
    };
    for (const char* kind : {"IPad", "Phone"})
        for (const Case& c : cases) {
            auto* frame = qobject_cast<TVantDeviceFrameBase*>(LoadControl(kind, c.props, QSizeF(537, 702)));
            ASSERT_TRUE(frame) << kind << " " << c.props;
            EXPECT_EQ(frame->FrameDirection(), c.direction) << kind << " " << c.props;
            // The stored size stays even where it is the catalogue size of the other side.
            EXPECT_EQ(frame->Size(), QSizeF(537, 702)) << kind << " " << c.props;
            // The picture follows the direction although the size does not: read as SmHori, the
            // frame has a wide picture inside a 537 x 702 rectangle.
            EXPECT_EQ(frame->FramePicture().width() > frame->FramePicture().height(), c.direction == SmHori);
            ClearPage();
        }
}

TEST_F(MobileKindsTest, AutoSizeGivesBackThePictureSizeOfTheCurrentOrientation)
{
    auto* pad = Make<TVantAndroidPad>("TabletPC");
    pad->SetSize(QSizeF(300, 300));
    // Auto size drops the 300 x 300 set by hand and takes the size of the picture. While it is on,
    // SizeModes is empty, which leaves no direction to resize in.
    pad->SetIsAutoSize(true);
    EXPECT_EQ(pad->Size(), QSizeF(537, 702));
    EXPECT_TRUE(pad->SizeModes().IsEmpty());
    // Switched off again so that the next 300 x 300 is a size set by hand, and switching auto size
    // back on has something to correct, this time to the turned picture's 702 x 537.
    pad->SetIsAutoSize(false);
    pad->SetFrameDirection(SmHori);
    pad->SetSize(QSizeF(300, 300));
    pad->SetIsAutoSize(true);
    EXPECT_EQ(pad->Size(), QSizeF(702, 537));
    pad->SetIsAutoSize(false);
    // SmHori and SmVert stand here for the directions in which the frame may be resized, not for
    // the side it lies on.
    EXPECT_TRUE(pad->SizeModes().Contains(SmHori) && pad->SizeModes().Contains(SmVert));
}

TEST_F(MobileKindsTest, APhoneDrawsItsStatusBarAndTheBarLinesOfItsScreenState)
{
    UseLook(McWireframe);
    auto* phone = Make<TVantAndroidPhone>("Phone");
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->StatusBarHeight(), 20);
    EXPECT_EQ(phone->TopBarHeight(), 40);
    EXPECT_EQ(phone->BottomBarHeight(), 40);
    const QRect screen = phone->GetContentRect().toRect();
    EXPECT_EQ(screen, QRect(30, 60, 342, 547));
    // All the probes below sit in the screen's middle column: (30 + 371) / 2 gives x = 200.
    const int x = screen.center().x();
    // The lines are judged by darkness and not by an exact colour, so a blended edge still counts
    // as long as its grey is below 140.
    const auto dark = [&](const QImage& AImage, int AY) { return qGray(AImage.pixel(x, AY)) < 140; };

    phone->SetPhoneType(PtTopAndBottom);
    QImage image = Render(phone);
    // The black status bar: its middle is clear of the picture's ends.
    for (int y = screen.top(); y < screen.top() + 20; ++y)
        EXPECT_EQ(image.pixel(x, y), 0xFF000000u) << y;
    // The screen starts at 60, so the status bar fills rows 60 to 79 and row 80 is the first white
    // one.
    EXPECT_EQ(image.pixel(x, screen.top() + 20), 0xFFFFFFFFu);
    // The top line ends at the screen top + 20 + 40; the bottom one starts 40 above the
    // screen's bottom.
    EXPECT_TRUE(dark(image, screen.top() + 59));
    // With the screen top at 60 the line shows in row 119, while rows 117 and 120 are clear, so it
    // is at most two rows thick.
    EXPECT_FALSE(dark(image, screen.top() + 60));
    EXPECT_FALSE(dark(image, screen.top() + 57));
    // QRect::bottom() is one less than top plus height, so the edge is worked out from the height:
    // 60 + 547 = 607. The lower line is then looked for in row 567.
    const int bottom = screen.top() + screen.height();
    EXPECT_TRUE(dark(image, bottom - 40));
    EXPECT_FALSE(dark(image, bottom - 41));
    EXPECT_FALSE(dark(image, bottom - 38));

    phone->SetPhoneType(PtTopOnly);
    image = Render(phone);
    // The upper line stays in this state and only the lower one goes.
    EXPECT_TRUE(dark(image, screen.top() + 59));
    EXPECT_FALSE(dark(image, bottom - 40));

    phone->SetPhoneType(PtAllBlack);
    image = Render(phone);
    // The all black state fills the screen with a dark grey, not with the pure black of the status
    // bar.
    EXPECT_EQ(image.pixel(x, screen.top() + 100), 0xFF3F3F3Fu);

    // Transparent: the screen and the dark fill are left out; the status bar stays black.
    phone->SetTransparent(true);
    // Painted over red, so a screen that is left out shows as red at row 160, while row 70 still
    // falls inside the status bar.
    image = RenderOn(phone, 0xFFFF0000);
    EXPECT_EQ(image.pixel(x, screen.top() + 100), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(x, screen.top() + 10), 0xFF000000u);

    // Full screen: no status bar, and snapping starts at the screen's top.
    EXPECT_EQ(phone->GetSnapAlignInnerRect().top(), screen.top() + 20);
    // Transparency and the dark fill are undone first; a white pixel at row 70 can then only mean
    // that the status bar is gone.
    phone->SetTransparent(false);
    phone->SetPhoneType(PtAllWhite);
    phone->SetIsFullScreen(true);
    image = Render(phone);
    EXPECT_EQ(image.pixel(x, screen.top() + 10), 0xFFFFFFFFu);
    EXPECT_EQ(phone->GetSnapAlignInnerRect().top(), screen.top());
}

TEST_F(MobileKindsTest, BothPhonesFindTheirStatusBarAndLinePicturesInEitherLook)
{
    // The catalogue names the status bar pictures in other letter case than the files.
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        for (const char* kind : {"IPhone", "Phone"}) {
            auto* phone = qobject_cast<TVantPhoneBase*>(Make(kind));
            ASSERT_TRUE(phone) << kind;
            const QRectF screen = phone->GetContentRect();
            // Snapping starts below the status bar picture.
            EXPECT_EQ(phone->GetSnapAlignInnerRect().top(), screen.top() + 20) << kind << " look " << look;
            // The picture's ends are drawn over the black bar in a light ink (away from the
            // iPhone's time in the middle).
            const QImage image = Render(phone);
            // Strips of 90 at both ends of the status bar. Their counts are added, so the ink may
            // lie at one end only and still pass.
            const QRect ends[] = {QRectF(screen.left(), screen.top(), 90, 20).toRect(),
                                  QRectF(screen.right() - 90, screen.top(), 90, 20).toRect()};
            EXPECT_GT(CountNear(image, ends[0], 0xFFFFFFFF, 100) + CountNear(image, ends[1], 0xFFFFFFFF, 100), 10)
                << kind << " look " << look;
            // The top bar line darkens the white screen below the status bar.
            phone->SetPhoneType(PtTopOnly);
            const QImage lined = Render(phone);
            const QRect below = QRectF(screen.left(), screen.top() + 20, screen.width(), 40).toRect();
            // The same area of the same phone is compared before and after the change. Fewer white
            // pixels show that a line was added, whatever its colour or exact row in this look.
            EXPECT_LT(CountNear(lined, below, 0xFFFFFFFF, 2), CountNear(image, below, 0xFFFFFFFF, 2))
                << kind << " look " << look;
        }
        ClearPage();
    }
}

TEST_F(MobileKindsTest, AnIPhoneShowsTheTimeInItsStatusBar)
{
    auto* phone = Make<TVantIPhone>("IPhone");
    const QRect screen = phone->GetContentRect().toRect();
    const QImage image = Render(phone);
    // A strip 50 wide around the middle of the status bar, where the time is expected.
    const QRect middle(screen.center().x() - 25, screen.top(), 50, 20);
    EXPECT_GT(CountNear(image, middle, 0xFFFFFFFF, 60), 10);
    auto* android = Make<TVantAndroidPhone>("Phone");
    const QRect androidScreen = android->GetContentRect().toRect();
    const QImage plain = Render(android);
    // The other phone must have no light pixel there at all, which shows that the ink counted
    // above is the iPhone's own time and not part of a common status bar.
    EXPECT_EQ(CountNear(plain, QRect(androidScreen.center().x() - 25, androidScreen.top(), 50, 20), 0xFFFFFFFF, 60), 0);
}

TEST_F(MobileKindsTest, PhoneFramesWriteTheirStateAndReadItBack)
{
    auto* phone = Make<TVantIPhone>("IPhone");
    // SmHori and PtTopAndBottom are not what a missing direction or an unknown state reads as, so
    // the copy can get them only from the written element.
    phone->SetFrameDirection(SmHori);
    phone->SetPhoneType(PtTopAndBottom);
    phone->SetTransparent(true);
    phone->SetIsFullScreen(true);
    const pugi::xml_node props = phone->GetXmlNode().child("controlProperties");
    EXPECT_STREQ(props.child("direction").text().get(), "SmHori");
    EXPECT_STREQ(props.child("phoneType").text().get(), "PtTopAndBottom");
    EXPECT_STREQ(props.child("isTransparent").text().get(), "True");
    EXPECT_STREQ(props.child("fullScreen").text().get(), "True");
    // The size is passed separately because it is an attribute of the control and not one of its
    // properties. Here it is 702 x 400, the size of the turned iPhone.
    auto* copy = qobject_cast<TVantIPhone*>(LoadControl("IPhone", XmlNodeText(props), phone->Size()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->FrameDirection(), SmHori);
    EXPECT_EQ(copy->PhoneType(), PtTopAndBottom);
    EXPECT_TRUE(copy->Transparent());
    EXPECT_TRUE(copy->IsFullScreen());
    EXPECT_EQ(copy->Size(), QSizeF(702, 400));
    // Unknown screen states read as all white.
    auto* other = qobject_cast<TVantPhoneBase*>(
        LoadControl("Phone", "<controlProperties><phoneType>Black</phoneType></controlProperties>"));
    EXPECT_EQ(other->PhoneType(), PtAllWhite);
}

// ---------------------------------------------------------------------------------------
// bars and keyboard

TEST_F(MobileKindsTest, OnPhonePagesBarsSpanThePageAndBottomBarsDockAtItsFoot)
{
    UsePhonePage(QSizeF(360, 640));
    auto* keyboard = Make<TVantKeyboard>("Keyboard");
    EXPECT_FLOAT_EQ(keyboard->Width(), 360);
    // The height follows the proportions of the 988 x 694 picture: 694 * 360 / 988 is about 252.9,
    // so the keyboard starts near y = 387.1 and ends at the page's foot.
    EXPECT_NEAR(keyboard->Height(), 694.0 * 360 / 988, 1e-3);
    EXPECT_NEAR(keyboard->Y() + keyboard->Height(), 640, 1e-3);
    EXPECT_EQ(keyboard->X(), 0);
    for (const char* kind : {"StatusBar(IOS)", "StatusBar(Android)", "Top ActionBar", "Contexual ActionBar"}) {
        TVantComponent* bar = Make(kind);
        EXPECT_EQ(bar->Position(), QPointF(0, 0)) << kind;
        EXPECT_EQ(bar->Width(), 360) << kind;
    }
    // On a phone page this bar is 62 high, against 36 on a desktop page.
    EXPECT_EQ(Make("Top ActionBar")->Height(), 62);
    ClearPage();

    // The navigation bar's picture would make it 42.7 high at 320: its minimum keeps 48.
    UsePhonePage(QSizeF(320, 568));
    auto* navigation = Make<TVantNavigationBar>("NavigationBar");
    EXPECT_NEAR(navigation->CalRatioHeightBySpecifiedWidth(320), 48.0 * 320 / 360, 1e-3);
    EXPECT_EQ(navigation->Size(), QSizeF(320, 48));
    // Docking uses the height after the minimum is applied: 568 - 48 = 520. Placed by the 42.7 of
    // the picture, the bar would run past the page's foot.
    EXPECT_EQ(navigation->Y(), 568 - 48);

    // Pads too; desktop pages keep 340.
    ClearPage();
    UsePhonePage(QSizeF(768, 1024), MtPad);
    EXPECT_EQ(Make("StatusBar(IOS)")->Width(), 768);
}

TEST_F(MobileKindsTest, AKeyboardTurnsToItsCatalogueSizesAndALoadedOneKeepsItsSize)
{
    auto* keyboard = Make<TVantKeyboard>("Keyboard");
    EXPECT_EQ(keyboard->Size(), QSizeF(340, 240));
    EXPECT_EQ(keyboard->Picture().size(), QSize(988, 694));
    keyboard->SetKeyboardDirection(SmHori);
    // Turning takes the catalogue size of the new side, which is not the size of its picture (780
    // x 260).
    EXPECT_EQ(keyboard->Size(), QSizeF(522, 178));
    EXPECT_EQ(keyboard->Picture().size(), QSize(780, 260));
    EXPECT_STREQ(keyboard->GetXmlNode().child("controlProperties").child("direction").text().get(), "SmHori");
    keyboard->SetKeyboardDirection(SmVert);
    // Turned back, the keyboard is 342 wide and not the 340 it was made with, because that first
    // width belongs to the page rule and this one to the catalogue.
    EXPECT_EQ(keyboard->Size(), QSizeF(342, 240));

    auto* loaded = qobject_cast<TVantKeyboard*>(LoadControl(
        "Keyboard", "<controlProperties><direction>SmHori</direction></controlProperties>", QSizeF(400, 150)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->KeyboardDirection(), SmHori);
    // Reading the direction must not set the catalogue size as turning does, or a stored 400 x 150
    // would be lost on loading.
    EXPECT_EQ(loaded->Size(), QSizeF(400, 150));
    EXPECT_EQ(loaded->Picture().size(), QSize(780, 260));
    loaded->SetIsAutoSize(true);
    // For a keyboard, auto size means the catalogue size of its side, unlike the device frames,
    // which take the size of their picture.
    EXPECT_EQ(loaded->Size(), QSizeF(522, 178));
    EXPECT_TRUE(loaded->SizeModes().IsEmpty());
    auto* odd = qobject_cast<TVantKeyboard*>(
        LoadControl("Keyboard", "<controlProperties><direction>Wide</direction></controlProperties>"));
    // An unknown name reads as SmHori, as it does for the device frames.
    EXPECT_EQ(odd->KeyboardDirection(), SmHori);
}

TEST_F(MobileKindsTest, StatusBarsWriteTheirForegroundAndPickAReadableOne)
{
    auto* bar = Make<TVantForegroundBar>("StatusBar(IOS)");
    ASSERT_TRUE(bar);
    const pugi::xml_node props = bar->GetXmlNode().child("controlProperties");
    // Colours are written as unsigned decimal numbers: 0xFFFFFFFF becomes 4294967295.
    EXPECT_STREQ(props.child("ForegroundColor").text().get(), "4294967295");
    EXPECT_STREQ(props.child("IsAutoTextColor").text().get(), "True");
    EXPECT_EQ(bar->Color(), 0xFF000000u);
    EXPECT_EQ(bar->MinSize(), QSizeF(260, 16));

    struct Case {
        TAlphaColor color;
        bool automatic;
        TAlphaColor foreground;
        QRgb expected;
    };
    // With automatic colour on, the given foreground is ignored: black and the dark blue 202080
    // get white ink, the latter although black was asked for, and white gets black ink. With it
    // off, the red is used as given.
    const Case cases[] = {{0xFF000000, true, 0xFFFFFFFF, 0xFFFFFFFF},
                          {0xFFFFFFFF, true, 0xFFFFFFFF, 0xFF000000},
                          {0xFF202080, true, 0xFF000000, 0xFFFFFFFF},
                          {0xFFFFFFFF, false, 0xFFFF0000, 0xFFFF0000}};
    for (const Case& c : cases) {
        bar->SetColor(c.color);
        bar->SetIsAutoTextColor(c.automatic);
        bar->SetForegroundColor(c.foreground);
        const QImage image = Render(bar);
        // The picture's left end and the time in the middle both take the foreground.
        EXPECT_GT(CountNear(image, QRect(0, 0, 90, 20), c.expected, 60), 10) << std::hex << c.color;
        EXPECT_GT(CountNear(image, QRect(140, 0, 60, 20), c.expected, 60), 10) << std::hex << c.color;
        // This point lies between the left strip (0 to 89) and the time (140 to 199), so it shows
        // the bar's own colour.
        EXPECT_EQ(image.pixel(120, 1), c.color) << std::hex << c.color;
    }
    // A reloaded bar takes the written pair.
    bar->SetIsAutoTextColor(false);
    bar->SetForegroundColor(0xFF112233);
    auto* copy = qobject_cast<TVantForegroundBar*>(
        LoadControl("StatusBar(IOS)", XmlNodeText(bar->GetXmlNode().child("controlProperties")), bar->Size()));
    EXPECT_FALSE(copy->IsAutoTextColor());
    EXPECT_EQ(copy->ForegroundColor(), 0xFF112233u);
    // An empty controlProperties element leaves the pair at its defaults, automatic on and white.
    // The navigation bar shares this type and so the same reading.
    auto* plain = qobject_cast<TVantForegroundBar*>(LoadControl("NavigationBar", "<controlProperties/>"));
    EXPECT_TRUE(plain->IsAutoTextColor());
    EXPECT_EQ(plain->ForegroundColor(), 0xFFFFFFFFu);
}

TEST_F(MobileKindsTest, ATallerStatusBarKeepsItsPictureCentredAndALowerOneSqueezesIt)
{
    auto* bar = Make<TVantForegroundBar>("StatusBar(Android)");
    // On white the automatic foreground is black, which is the colour counted below.
    bar->SetColor(0xFFFFFFFF);
    bar->SetHeight(40);
    QImage image = Render(bar);
    // The picture keeps its height of 20, so it starts at (40 - 20) / 2 = 10 and fills rows 10 to
    // 29. The 10 rows above and below it must stay free of ink.
    EXPECT_EQ(CountNear(image, QRect(260, 0, 80, 10), 0xFF000000, 80), 0);
    EXPECT_GT(CountNear(image, QRect(260, 10, 80, 20), 0xFF000000, 80), 10);
    EXPECT_EQ(CountNear(image, QRect(260, 30, 80, 10), 0xFF000000, 80), 0);
}

TEST_F(MobileKindsTest, TheActionBarsIconsAreTheAreasOfTheirOwnLinks)
{
    auto* bar = Make<TVantTopActionBar>("Top ActionBar");
    // Index 0 is the back link and index 1 the menu link. The checks below rely on this order.
    ASSERT_EQ(bar->Links().Items().Count(), 2);
    EXPECT_EQ(bar->Links().Items()[0]->Title, QStringLiteral("返回"));
    EXPECT_EQ(bar->Links().Items()[1]->Title, QStringLiteral("菜单"));
    EXPECT_EQ(bar->InteractiveEntries().Items.Count(), 2);
    EXPECT_EQ(bar->Color(), 0xFFDDDDDDu);
    // Called for the painting itself and not for its picture: the links' areas are read only after
    // the bar has been painted in its new state.
    Render(bar);
    // A link whose icon is hidden stays in the list with empty coordinates, which are turned into
    // an empty rectangle here so that both indexes remain usable.
    const auto area = [bar](int AIndex) {
        const TVantLinkArea& a = bar->Links().Items()[AIndex]->Area;
        return a.IsEmptyCoords() ? QRectF() : a.Coords;
    };
    // Icons are 24 square and centred in the 36 high bar, (36 - 24) / 2 = 6. The back icon starts
    // 10 from the left and the menu icon ends 15 before the right edge: 340 - 15 = 325.
    EXPECT_EQ(area(0), Ltrb(10, 6, 34, 30));
    EXPECT_EQ(area(1), Ltrb(301, 6, 325, 30));
    bar->SetShowMenu(false);
    Render(bar);
    EXPECT_TRUE(area(1).isEmpty());
    // Hiding one icon does not move the other.
    EXPECT_EQ(area(0), Ltrb(10, 6, 34, 30));
    bar->SetShowMenu(true);
    bar->SetShowBack(false);
    Render(bar);
    EXPECT_TRUE(area(0).isEmpty());
    EXPECT_EQ(area(1), Ltrb(301, 6, 325, 30));

    // Icons take the icon colour.
    bar->SetShowBack(true);
    bar->SetIconColor(0xFFFF0000);
    EXPECT_GT(CountNear(Render(bar), QRect(10, 6, 24, 24), 0xFFFF0000, 60), 10);

    // Links read with empty titles are named again: the first back, the others menu.
    const QString props = QStringLiteral(
        "<controlProperties><links><link targetPageID=\"\" title=\"\"/><link targetPageID=\"\" title=\"\"/></links>"
        "<showMenu>False</showMenu><iconColor>4278190335</iconColor></controlProperties>");
    // 4278190335 is the decimal form of 0xFF0000FF. The text has no showBack, and the checks below
    // expect that to read as shown.
    auto* loaded = qobject_cast<TVantTopActionBar*>(LoadControl("Top ActionBar", props, QSizeF(340, 48)));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Links().Items().Count(), 2);
    EXPECT_EQ(loaded->Links().Items()[0]->Title, QStringLiteral("返回"));
    EXPECT_EQ(loaded->Links().Items()[1]->Title, QStringLiteral("菜单"));
    EXPECT_FALSE(loaded->ShowMenu());
    EXPECT_TRUE(loaded->ShowBack());
    EXPECT_EQ(loaded->IconColor(), 0xFF0000FFu);
}

TEST_F(MobileKindsTest, TheContextualBarShowsItsCountBetweenTheIcons)
{
    auto* bar = Make<TVantContextBar>("Contexual ActionBar");
    EXPECT_EQ(bar->Text(), QStringLiteral("已选中1个"));
    // At this height the 32 high areas probed below sit 8 from the top: (48 - 32) / 2.
    bar->SetHeight(48);
    const QImage image = Render(bar);
    // The check mark on the left and the three icons on the right.
    EXPECT_GT(CountNear(image, QRect(8, 8, 32, 32), 0xFF000000, 120), 5);
    EXPECT_GT(CountNear(image, QRect(340 - 40, 8, 32, 32), 0xFF000000, 120), 5);
    // The icons on the right step by 40, so 300 and 220 are the outer two of the three. The wide
    // tolerance of 120 accepts strokes blended with the background.
    EXPECT_GT(CountNear(image, QRect(340 - 120, 8, 32, 32), 0xFF000000, 120), 5);
}

// ---------------------------------------------------------------------------------------
// switches, avatar and mock screens

TEST_F(MobileKindsTest, SwitchesWriteTheirStateInTheirOwnFormsAndReadMissingOnesApart)
{
    auto* android = Make<TVantSwitch>("Switch");
    auto* ios = Make<TVantIosSwitch>("SwitchIOS");
    EXPECT_TRUE(android->IsOpen());
    EXPECT_TRUE(ios->IsOpen());
    EXPECT_STREQ(android->GetXmlNode().child("controlProperties").child("isOpen").text().get(), "True");
    // The two kinds store the same state differently: Switch writes isOpen as True or False,
    // SwitchIOS writes switchStatus as -1 or 0. A reader for one does not fit the other.
    EXPECT_STREQ(ios->GetXmlNode().child("controlProperties").child("switchStatus").text().get(), "-1");
    ios->SetIsOpen(false);
    EXPECT_STREQ(ios->GetXmlNode().child("controlProperties").child("switchStatus").text().get(), "0");
    EXPECT_TRUE(android->SizeModes().IsEmpty());

    struct Case {
        const char* kind;
        const char* props;
        bool open;
    };
    // A missing value is read differently by kind: an empty controlProperties closes a Switch but
    // leaves a SwitchIOS open. With no controlProperties at all a Switch keeps the open state it
    // was made with. Words that are no truth value read as open in both.
    const Case cases[] = {
        {"Switch", "<controlProperties/>", false},
        {"Switch", "<controlProperties><isOpen>False</isOpen></controlProperties>", false},
        {"Switch", "<controlProperties><isOpen>1</isOpen></controlProperties>", true},
        {"Switch", "<controlProperties><isOpen>maybe</isOpen></controlProperties>", true},
        {"Switch", "", true},
        {"SwitchIOS", "<controlProperties/>", true},
        {"SwitchIOS", "<controlProperties><switchStatus>0</switchStatus></controlProperties>", false},
        {"SwitchIOS", "<controlProperties><switchStatus>-1</switchStatus></controlProperties>", true},
        {"SwitchIOS", "<controlProperties><switchStatus>False</switchStatus></controlProperties>", false},
        {"SwitchIOS", "<controlProperties><switchStatus>odd</switchStatus></controlProperties>", true},
    };
    for (const Case& c : cases) {
        auto* loaded = qobject_cast<TVantSwitchBase*>(LoadControl(c.kind, c.props, QSizeF(78, 24)));
        ASSERT_TRUE(loaded) << c.kind;
        EXPECT_EQ(loaded->IsOpen(), c.open) << c.kind << " " << c.props;
    }
}

TEST_F(MobileKindsTest, ASwitchPressedInPreviewTogglesAndFiresTheEventOfItsNewState)
{
    for (const char* kind : {"Switch", "SwitchIOS"}) {
        auto* sw = Make<TVantSwitchBase>(kind);
        TEventRecoList events;
        sw->GetInteractiveEventsSupported(events);
        // Asserted and not merely expected, since the two entries are read by index right after.
        ASSERT_EQ(events.size(), 2);
        EXPECT_EQ(events[0].EventType, "atSwitchOn");
        EXPECT_EQ(events[0].EventCaption, QStringLiteral("开"));
        EXPECT_EQ(events[1].EventType, "atSwitchOff");
        EXPECT_EQ(events[1].EventCaption, QStringLiteral("关"));
        TEventRecoList target;
        // Asked as the target of an interaction, a switch offers the click but not its own on and
        // off events; those can only start something.
        sw->GetEventsSupportedAsTarget(target);
        QStringList types;
        for (const TEventReco& event : target)
            types << event.EventType;
        EXPECT_TRUE(types.contains("atClick")) << kind;
        EXPECT_FALSE(types.contains("atSwitchOn")) << kind;

        // Both events get a behaviour on the switch itself, because Started is filled from
        // behaviours: an event without one would leave no trace.
        TInteractiveEntry* entry = sw->InteractiveEntries().Items[0];
        for (const QString& event : {EventSwitchOn, EventSwitchOff})
            sw->AddInteractiveCmd(entry, event, sw, "Move", true);
        // Taken while the switch is still open, for the comparison with the closed picture after
        // the presses.
        const QImage on = Render(sw);
        Started.clear();
        SetPreview(true);
        Press(sw);
        EXPECT_FALSE(sw->IsOpen());
        Press(sw);
        EXPECT_TRUE(sw->IsOpen());
        // The event is named after the state reached and not the one left. The switch starts open,
        // so the first press gives atSwitchOff and the second atSwitchOn.
        EXPECT_EQ(Started, QStringList({"atSwitchOff", "atSwitchOn"})) << kind;
        SetPreview(false);
        // Each state shows its own picture.
        sw->SetIsOpen(false);
        // The state is set directly here, because the two presses have brought the switch back to
        // open.
        EXPECT_NE(Render(sw), on) << kind;
        // In the editor a press only selects.
        Press(sw);
        EXPECT_FALSE(sw->IsOpen());
        ClearPage();
    }
}

TEST_F(MobileKindsTest, TheAvatarFramesItsPictureAndMarksItsCorner)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* avatar = Make<TVantAvatarMobile>("Avatar(Mobile)");
        EXPECT_EQ(avatar->Size(), QSizeF(48, 48));
        const QImage image = RenderOn(avatar, 0xFFFF00FF);
        // The mark near the bottom right corner has the frame's dark grey in the sketch look and a
        // highlight colour in the wireframe look.
        const QRgb corner = look == McSketch ? 0xFF444444 : 0xFF41C7DB;
        EXPECT_TRUE(Near(image.pixel(46, 46), corner, 30)) << std::hex << image.pixel(46, 46);
        EXPECT_TRUE(Near(image.pixel(24, 1), 0xFF444444, 30));
        // The picture inside is recoloured dark grey.
        EXPECT_GT(CountNear(image, QRect(10, 8, 28, 30), 0xFF444444, 30), 50);
        ClearPage();
    }
}

TEST_F(MobileKindsTest, MockScreensFillThePhonePageWidthKeepingTheirProportions)
{
    UsePhonePage(QSizeF(360, 640));
    // The height is scaled with the width and cut to a whole number, not rounded: 321 * 360 / 340
    // is 339.88 and gives 339.
    EXPECT_EQ(Make("TimePicker")->Size(), QSizeF(360, 339));
    EXPECT_EQ(Make("TimePicker2")->Size(), QSizeF(360, std::trunc(360.0 / 340 * 441)));
    // This one fills the page's height too. By its proportions alone, 525 * 360 / 340, it would be
    // only about 556 high.
    EXPECT_EQ(Make("QuickContact")->Size(), QSizeF(360, 640));
    ClearPage();
    UseLook(McWireframe);
    // The wireframe look scales from a size of its own, 351 x 332: 332 * 360 / 351 is about 340.5
    // and gives 340.
    EXPECT_EQ(Make("TimePicker")->Size(), QSizeF(360, std::trunc(360.0 / 351 * 332)));
}

// ---------------------------------------------------------------------------------------
// charts and page indicator

TEST_F(MobileKindsTest, ChartShapesFollowTheirFixedProportions)
{
    auto* column = Make<TVantColumnChart>("ColumnChart");
    const std::array<QRectF, 4> columns = column->ChartShapes();
    // All four columns are 27 wide and stand on the same base at 175: 88 + 87, 66 + 109, 22 + 153
    // and 44 + 131.
    const QRectF expected[] = {{27, 88, 27, 87}, {60, 66, 27, 109}, {108, 22, 27, 153}, {141, 44, 27, 131}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(columns[i], expected[i]) << i;
    const QImage image = Render(column);
    // The first two probes fall inside the first and second columns, which differ in grey; the
    // last two fall on the axis at the left and on the base line.
    EXPECT_TRUE(Near(image.pixel(40, 120), 0xFFDDDDDD, 4));
    EXPECT_TRUE(Near(image.pixel(73, 120), 0xFF999999, 4));
    EXPECT_TRUE(Near(image.pixel(1, 100), 0xFF444444, 4));
    EXPECT_TRUE(Near(image.pixel(100, 175), 0xFF444444, 4));

    // The wireframe look moves the shapes half a pixel.
    UseLook(McWireframe);
    auto* wire = Make<TVantColumnChart>("ColumnChart");
    EXPECT_EQ(wire->ChartShapes()[0], QRectF(27.5, 88.5, 27, 87));

    // A bar chart's bars lengthen with its width; their height follows its height.
    auto* bar = Make<TVantBarChart>("BarChart");
    EXPECT_EQ(bar->Size(), QSizeF(190, 176));
    // Seven parts share the height less 2: 174 / 7 is 24.86, rounded to 25. The second bar then
    // starts at 2 * 25 + 6 + 0.5 = 56.5 and is 0.625 * 190 + 0.5 = 119.25 long. The half pixels
    // belong to the wireframe look, which is still on.
    const qreal c = std::round((176 - 2) / 7.0);
    EXPECT_EQ(bar->ChartShapes()[1], QRectF(1, 2 * c + 6 + 0.5, 0.625 * 190 + 0.5, c));
    bar->SetWidth(380);
    // Doubling the width gives 0.875 * 380 + 0.5 = 333 for the third bar, while its thickness
    // stays at 25 because the height did not change.
    EXPECT_EQ(bar->ChartShapes()[2].width(), 0.875 * 380 + 0.5);
    EXPECT_EQ(bar->ChartShapes()[2].height(), c);
}

TEST_F(MobileKindsTest, ThePageIndicatorSpacesFiveDotsAndHighlightsTheFourth)
{
    for (TVantComponentSkinType look : {McSketch, McWireframe}) {
        UseLook(look);
        auto* dots = Make<TVantPageControl>("PageControl");
        EXPECT_EQ(dots->Size(), QSizeF(80, 12));
        EXPECT_TRUE(dots->SizeModes().IsEmpty());
        const std::array<QRectF, 5> rects = dots->Dots();
        // Five dots of 11 and four gaps of 6 make 79, and half a pixel at both ends fills the 80.
        // Each dot therefore starts 17 after the one before.
        const qreal lefts[] = {0.5, 17.5, 34.5, 51.5, 68.5};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rects[i], QRectF(lefts[i], 0.5, 11, 11)) << i;
        const QImage image = Render(dots);
        const QRgb highlight = look == McSketch ? 0xFF666666 : 0xFF41C7DB;
        // x = 57 is the middle of the fourth dot, 40 the middle of the third, and 14 lies in the
        // gap between the first (ending at 11.5) and the second (starting at 17.5).
        EXPECT_TRUE(Near(image.pixel(57, 6), highlight, 3)) << std::hex << image.pixel(57, 6);
        EXPECT_TRUE(Near(image.pixel(40, 6), 0xFFCCCCCC, 3));
        EXPECT_TRUE(Near(image.pixel(14, 6), 0xFFFFFFFF, 3));
        ClearPage();
    }
    // Narrower than five dots: the dots overlap (a negative gap).
    UseLook(McSketch);
    auto* narrow = Make<TVantPageControl>("PageControl");
    narrow->SetSize(QSizeF(40, 12));
    EXPECT_LT(narrow->Dots()[1].left(), narrow->Dots()[0].right());
}

// ---------------------------------------------------------------------------------------
// elements

TEST_F(MobileKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    const QList<TVantComponent*> list =
        LoadGoldenControls(QStringLiteral("components/kinds/mobile-controls.xml"), MobileKinds);
    // Stops here if a control is missing, since the fixed positions below would then point at
    // other kinds or past the end.
    ASSERT_EQ(list.size(), MobileKinds.size());
    // The positions are those of MobileKinds, and the casts are not checked: a changed order there
    // or in the fixture would yield null pointers here. The values read are ones a newly made
    // component does not have, such as a closed switch or a hidden menu.
    EXPECT_EQ(qobject_cast<TVantIPad*>(list[0])->FrameDirection(), SmHori);
    EXPECT_EQ(qobject_cast<TVantIPhone*>(list[2])->PhoneType(), PtTopAndBottom);
    EXPECT_FALSE(qobject_cast<TVantForegroundBar*>(list[5])->IsAutoTextColor());
    EXPECT_FALSE(qobject_cast<TVantTopActionBar*>(list[7])->ShowMenu());
    EXPECT_EQ(qobject_cast<TVantKeyboard*>(list[9])->KeyboardDirection(), SmHori);
    EXPECT_FALSE(qobject_cast<TVantSwitch*>(list[10])->IsOpen());
    EXPECT_FALSE(qobject_cast<TVantIosSwitch*>(list[11])->IsOpen());
}

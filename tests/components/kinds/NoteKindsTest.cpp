// The title (auto size), the two curly braces (size, brace and note places, recolouring
// and turning, stored direction), the sticky note (colour, default text, strip and notch)
// and the map.
#include <QImage>
#include <cmath>

#include "KindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/kinds/annotations/VantTitleAndNotes.h"
#include "foundation/core/XmlValues.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

class NoteKindsTest : public KindsTestBase {};

// The colour of the most saturated pixel of the image's area.
QRgb MostColourful(const QImage& AImage, const QRect& AArea)
{
    // White is only returned for an empty area. The spread starts at -1, so the first pixel read
    // replaces it even when it is grey with a spread of 0.
    QRgb best = qRgb(255, 255, 255);
    int bestSpread = -1;
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
        for (int x = AArea.left(); x <= AArea.right(); ++x) {
            const QRgb p = AImage.pixel(x, y);
            // The spread is the largest channel minus the smallest: 255 for pure blue, 0 for
            // black, white and grey. Ink blended with white at a smoothed edge scores lower than
            // full ink, so the purest ink wins.
            const int spread = std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
            if (spread > bestSpread) {
                bestSpread = spread;
                best = p;
            }
        }
    return best;
}

} // namespace

TEST_F(NoteKindsTest, TitleTakesTheRoundedUpSizeOfItsLine)
{
    Language = QStringLiteral("English");
    auto* title = Make<TVantTitle>("BigTitle");
    ASSERT_TRUE(title);
    // The title's default text is Chinese even though Language is English, unlike the sticky
    // note's, which follows the language.
    EXPECT_EQ(title->Text(), "标题");
    EXPECT_TRUE(title->IsAutoSize());
    EXPECT_EQ(title->SizeModes(), TComSizeModes());
    EXPECT_EQ(title->TextSize(), 40);
    title->SetText(QStringLiteral("Quarterly report"));
    // The expected size is measured with the title's own text and font rather than written as
    // fixed pixels, so the check holds whichever font is installed.
    const QSizeF text = KindTextSize(title->Text(), title->TextFont());
    EXPECT_EQ(title->Size(), QSizeF(std::ceil(text.width()), std::ceil(text.height())));
    EXPECT_GT(title->Width(), 200);

    title->SetIsAutoSize(false);
    // Without auto size the width becomes free, but the height still can't be dragged: the
    // horizontal mode is the only one.
    EXPECT_EQ(title->SizeModes(), TComSizeModes{SmHori});
    title->SetWidth(500);
    EXPECT_EQ(title->Width(), 500);
    // Locked, it keeps no size mode.
    title->SetIsAutoSize(true);
    // The lock is set while auto size is still on, so the empty size modes that follow come from
    // the lock and not from auto size.
    title->SetSizeLocked(true);
    title->SetIsAutoSize(false);
    EXPECT_EQ(title->SizeModes(), TComSizeModes());
}

TEST_F(NoteKindsTest, BracesTakeTheirSizeFromTheirPictureAndThePlatform)
{
    auto* h = Make<TVantHCurly>("HCurly");
    auto* v = Make<TVantVCurly>("VCurly");
    ASSERT_TRUE(h && v);
    // The 39 is made up of a 15 high brace, a gap of 3 and a 21 high note.
    EXPECT_EQ(h->Size(), QSizeF(180, 39));
    EXPECT_EQ(v->Size(), QSizeF(39, 180));
    EXPECT_EQ(h->Text(), "正文内容");
    EXPECT_EQ(h->Color(), 0xFF444444u);
    EXPECT_TRUE(h->IsCommentCom());
    EXPECT_TRUE(v->IsCommentCom());
    EXPECT_EQ(h->MinSize(), QSizeF(10, 10));
    // The platform is switched before the next two braces are made, and only those new ones are
    // measured.
    UsePlatform(MtMobile);
    EXPECT_EQ(Make("HCurly")->Size(), QSizeF(180, 65));
    EXPECT_EQ(Make("VCurly")->Size(), QSizeF(65, 180));
    // An emptied note shows the default text again.
    h->SetText(QStringLiteral("Totals"));
    EXPECT_EQ(h->Text(), "Totals");
    h->SetText(QString());
    EXPECT_EQ(h->Text(), "正文内容");
}

TEST_F(NoteKindsTest, BracePlacesFollowTheDirectionAndTheHeight)
{
    auto* h = Make<TVantHCurly>("HCurly");
    EXPECT_EQ(h->BraceRect(), QRectF(0, 0, 180, 15));
    EXPECT_EQ(h->NoteRect(), QRectF(0, 18, 180, 21));
    h->SetDirection(DrBottom);
    // At the bottom edge the brace starts at 39 - 15 = 24, and the note moves up to 0 with its
    // height of 21 unchanged.
    EXPECT_EQ(h->BraceRect(), QRectF(0, 24, 180, 15));
    EXPECT_EQ(h->NoteRect(), QRectF(0, 0, 180, 21));
    // Lower than the brace band: the brace is only as high as the component, from its top.
    h->SetHeight(10);
    // Counting 15 back from the bottom edge would start the brace at 10 - 15 = -5, so both its top
    // and its height have to be limited here.
    EXPECT_EQ(h->BraceRect(), QRectF(0, 0, 180, 10));
    h->SetDirection(DrTop);
    EXPECT_EQ(h->BraceRect(), QRectF(0, 0, 180, 10));

    auto* v = Make<TVantVCurly>("VCurly");
    // The vertical brace uses the same 15, 3 and 21, counted along x instead of y.
    EXPECT_EQ(v->BraceRect(), QRectF(0, 0, 15, 180));
    EXPECT_EQ(v->NoteRect(), QRectF(18, 0, 21, 180));
    v->SetDirection(DrRight);
    EXPECT_EQ(v->BraceRect(), QRectF(24, 0, 15, 180));
    EXPECT_EQ(v->NoteRect(), QRectF(0, 0, 21, 180));
}

TEST_F(NoteKindsTest, BraceRecoloursAndTurnsAtTheNextPaint)
{
    auto* h = Make<TVantHCurly>("HCurly");
    // A single space keeps the note free of visible ink. An empty text would bring the default
    // text back.
    h->SetText(QStringLiteral(" "));
    h->SetColor(0xFF0000FF);
    const QImage blue = Render(h);
    const QRgb ink = MostColourful(blue, QRect(0, 0, 180, 15));
    // The margin of 100 leaves room for ink paled by smoothing while still telling blue from red.
    EXPECT_GT(qBlue(ink), qRed(ink) + 100);
    // The same component is painted again in a new colour, so a brace picture kept from the first
    // paint would fail the check below.
    h->SetColor(0xFFFF0000);
    const QImage red = Render(h);
    const QRgb redInk = MostColourful(red, QRect(0, 0, 180, 15));
    EXPECT_GT(qRed(redInk), qBlue(redInk) + 100);
    // Turned, the brace's point (its middle, towards the note) faces up: the bottom band
    // of the top-edge brace mirrored.
    const auto column = [](const QImage& AImage, int AX, int ATop) {
        QList<QRgb> pixels;
        for (int y = ATop; y < ATop + 15; ++y)
            pixels << AImage.pixel(AX, y);
        return pixels;
    };
    h->SetDirection(DrBottom);
    const QImage turned = Render(h);
    QList<QRgb> up = column(red, 90, 0);
    // A half turn of the 180 by 15 brace sends row y to 14 - y, hence the reversal, and column 90
    // to 179 - 90 = 89, hence the different column read from the turned picture.
    std::reverse(up.begin(), up.end());
    // Compared as ink or paper: the turned picture is smoothed a little differently.
    const auto inked = [](QList<QRgb> APixels) {
        QList<bool> marks;
        // Green separates the two best: it is 0 in the red ink and 255 in white paper, while the
        // red channel is 255 in both.
        for (QRgb pixel : APixels)
            marks << (qGreen(pixel) < 128);
        return marks;
    };
    EXPECT_EQ(inked(column(turned, 89, 24)), inked(up));
    // Two columns of bare paper would also compare equal, so at least one inked pixel is required.
    EXPECT_TRUE(inked(up).contains(true));
}

TEST_F(NoteKindsTest, BracesStoreTheirDirectionByName)
{
    auto* h = Make<TVantHCurly>("HCurly");
    h->SetDirection(DrBottom);
    pugi::xml_document doc;
    // The element is a deep copy owned by doc, so changing its direction further down leaves the
    // first brace alone.
    pugi::xml_node element = doc.append_copy(h->GetXmlNode());
    pugi::xml_node props = element.child("controlProperties");
    EXPECT_EQ(XmlChildText(props, "direction"), "DrBottom");
    auto* other = Make<TVantHCurly>("HCurly");
    other->SetXmlNode(element);
    EXPECT_EQ(other->Direction(), DrBottom);
    // An unknown name turns the horizontal brace to the top.
    XmlSetChildText(props, "direction", QStringLiteral("DrMiddle"));
    other->SetXmlNode(element);
    // The brace held DrBottom from the previous load, so DrTop shows that the unknown name really
    // resets it.
    EXPECT_EQ(other->Direction(), DrTop);

    auto* v = Make<TVantVCurly>("VCurly");
    v->SetDirection(DrRight);
    pugi::xml_document vDoc;
    pugi::xml_node vElement = vDoc.append_copy(v->GetXmlNode());
    EXPECT_EQ(XmlChildText(vElement.child("controlProperties"), "direction"), "DrRight");
    auto* vOther = Make<TVantVCurly>("VCurly");
    vOther->SetXmlNode(vElement);
    EXPECT_EQ(vOther->Direction(), DrRight);
    // The vertical brace keeps its direction on an unknown name.
    XmlSetChildText(vElement.child("controlProperties"), "direction", QStringLiteral("DrMiddle"));
    vOther->SetXmlNode(vElement);
    // DrRight was loaded just before and is not the default side, so finding it again means it was
    // kept and not replaced by a fallback.
    EXPECT_EQ(vOther->Direction(), DrRight);
}

TEST_F(NoteKindsTest, StickyNoteIsAYellowSheetWithItsNameAsText)
{
    Language = QStringLiteral("English");
    auto* note = Make<TVantStickyNote>("StickyNote");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Size(), QSizeF(109, 123));
    EXPECT_EQ(note->Text(), "StickyNote");
    EXPECT_EQ(note->Color(), 0xFFF1C232u);
    EXPECT_TRUE(note->IsCommentCom());
    const QImage image = Render(note);
    // This point lies below the 16 high strip and left of the notch, so it shows bare paper in the
    // note's colour.
    EXPECT_EQ(image.pixel(50, 100), qRgb(0xF1, 0xC2, 0x32));
    Language = QStringLiteral("中文简体");
    // The default text depends on the language in force when the note is made, so a new note is
    // needed after the switch.
    EXPECT_EQ(Make<TVantStickyNote>("StickyNote")->Text(), "便签条");
}

TEST_F(NoteKindsTest, StickyNoteStripGrowsWithTheWidthAndTheNotchStaysInProportion)
{
    auto* note = Make<TVantStickyNote>("StickyNote");
    const QRectF narrow = note->StripRect();
    EXPECT_NEAR(narrow.width(), 50, 0.01);
    EXPECT_NEAR(narrow.center().x(), 54.5, 0.01);
    EXPECT_EQ(narrow.top(), 0);
    EXPECT_EQ(narrow.height(), 16);
    note->SetWidth(218);
    // Twice the width gives twice the strip, 50 to 100, and its centre stays at half the width,
    // 218 / 2 = 109.
    EXPECT_NEAR(note->StripRect().width(), 100, 0.01);
    EXPECT_NEAR(note->StripRect().center().x(), 109, 0.01);

    // The notch: the top edge leaves the top at 10 % from the right and comes back at 7 %.
    for (qreal W : {109.0, 218.0}) {
        note->SetWidth(W);
        const QPolygonF paper = note->PaperOutline();
        // The size is asserted first because the points are then read by index.
        ASSERT_EQ(paper.size(), 8);
        // For a width of 109 the notch starts at x = 109 - 10.9 = 98.1 and its next point is at
        // 109 - 7.63 = 101.37.
        EXPECT_NEAR(W - paper[2].x(), 0.10 * W, 1e-9);
        EXPECT_NEAR(W - paper[3].x(), 0.07 * W, 1e-9);
        // The paper's top edge is at 8, half the strip's height of 16, so the strip overlaps it
        // evenly.
        EXPECT_EQ(paper[2].y(), 8);
        EXPECT_GT(paper[3].y(), 8);
    }
    // The wireframe paper is the plain rectangle under half the strip.
    ClearPage();
    UseLook(McWireframe);
    auto* wire = Make<TVantStickyNote>("StickyNote");
    EXPECT_EQ(wire->PaperOutline().boundingRect(), QRectF(0, 8, 109, 115));
    // Five points are the four corners with the first repeated to close the outline. The height
    // above is 123 - 8 = 115.
    EXPECT_EQ(wire->PaperOutline().size(), 5);
}

TEST_F(NoteKindsTest, MapDrawsItsPictureWhole)
{
    TVantComponent* map = Make("Map");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Size(), QSizeF(200, 180));
    EXPECT_FALSE(map->IsCommentCom());
    // Drawn whole, the picture's middle (its pin) lands in the component's middle at
    // any size.
    const QImage atSize = Render(map);
    map->SetSize(QSizeF(400, 360));
    const QImage doubled = Render(map);
    // Both coordinates are doubled along with the size, so the two points show the same spot of
    // the picture.
    EXPECT_EQ(atSize.pixel(104, 60), doubled.pixel(208, 120));
    // Two blank renders would pass the comparison above, so a point nearer the corner must show
    // something other than white.
    EXPECT_NE(atSize.pixel(30, 30), qRgb(255, 255, 255));
}

TEST_F(NoteKindsTest, EveryKindIsTiedToItsPropertyRows)
{
    ExpectKindsTiedToRows({"BigTitle", "HCurly", "VCurly", "StickyNote", "Map"});
}

TEST_F(NoteKindsTest, GoldenElementsLoadThroughTheRootGroupAndWriteBackIdentical)
{
    // The order of the names matters, because the checks below pick the components by position and
    // cast them to their classes.
    const QList<TVantComponent*> list = LoadGoldenControls(QStringLiteral("components/kinds/note-controls.xml"),
                                                           {"BigTitle", "HCurly", "VCurly", "StickyNote", "Map"});
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(qobject_cast<TVantTitle*>(list[0])->Text(), "Release notes");
    EXPECT_EQ(qobject_cast<TVantHCurly*>(list[1])->Direction(), DrBottom);
    EXPECT_EQ(qobject_cast<TVantVCurly*>(list[2])->Direction(), DrRight);
    // This colour and the two directions above differ from what a new component starts with, so
    // they can only have come from the loaded elements.
    EXPECT_EQ(list[3]->Color(), 0xFFB6E3F2u);
}

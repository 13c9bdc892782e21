// The picture kinds on real pages: the image's fit modes, clips, turns, safe picture
// reading, import and undo; the cover flow's front cover and scroll bar; the icon's size,
// turn, placeholder and cross; the artistic filters; a golden element per kind.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <malloc.h>

#include "PictureKindsFixture.h"
#include "components/VantPropConsts.h"
#include "components/VantPropertyAccess.h"
#include "components/containers/VantContentPanel.h"
#include "components/kinds/pictures/VantCoverFlow.h"
#include "components/kinds/pictures/VantIcon.h"
#include "components/kinds/pictures/VantImage.h"
#include "foundation/core/XmlValues.h"
#include "foundation/drawing/DecodedPictures.h"
#include "foundation/drawing/ImageBudget.h"
#include "foundation/drawing/ImageFilters.h"
#include "support/CameraPhoto.h"
#include "support/TestEnv.h"

using namespace vantplex::test;

namespace {

class PictureKindsTest : public PictureKindsTestBase {
protected:
    // An image of that size at (0, 0) showing the picture (saved in the temp folder).
    TVantImage* ImageWith(const QImage& APicture, QSizeF ASize = {100, 100}, const QString& AName = "pic.png")
    {
        auto* image = Make<TVantImage>("Image");
        image->SetPosition({0, 0});
        image->SetSize(ASize);
        if (!APicture.isNull())
            image->SetURL(TempPicture(APicture, AName));
        return image;
    }
    // The drawing picture as built for the next paint.
    static QImage Drawn(TVantImage* AImage)
    {
        AImage->PrepareCache();
        return AImage->DrawingBitmap().convertToFormat(QImage::Format_ARGB32);
    }
    static bool Near(QRgb A, QRgb B, int ATolerance = 4)
    {
        return std::abs(qRed(A) - qRed(B)) <= ATolerance && std::abs(qGreen(A) - qGreen(B)) <= ATolerance &&
            std::abs(qBlue(A) - qBlue(B)) <= ATolerance && std::abs(qAlpha(A) - qAlpha(B)) <= ATolerance;
    }
    static std::string ElementOf(TVantComponent* ACom) { return XmlNodeText(ACom->GetXmlNode()).toStdString(); }
    // The allocator's bytes in use (large blocks mapped on their own included).
    static qint64 HeapInUse()
    {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    }
    static pugi::xml_node Props(TVantComponent* ACom) { return ACom->GetXmlNode().child("controlProperties"); }
};

TEST_F(PictureKindsTest, FactoryMakesThePictureKindsTiedToTheirRows)
{
    for (const char* kind : {"Image", "CoverFlow", "Icon"}) {
        TVantComponent* com = Make(kind);
        ASSERT_TRUE(com) << kind;
        EXPECT_EQ(com->TypeID(), kind);
        EXPECT_EQ(UntiedComProperties(*com->metaObject()).join('\n').toStdString(), "") << kind;
    }
    auto* image = Make<TVantImage>("Image");
    EXPECT_EQ(image->Size(), QSizeF(150, 150));
    EXPECT_FALSE(image->BorderVisible());
    EXPECT_EQ(image->FitMode(), fmStretch);
    auto* cover = Make<TVantCoverFlow>("CoverFlow");
    EXPECT_EQ(cover->Size(), QSizeF(482, 197));
    // The first element holds the real brush sizes.
    EXPECT_STREQ(Props(cover).child("filter").child("filterPencilValue").text().get(), "2");
    EXPECT_STREQ(Props(cover).child("filter").child("filterSketchValue").text().get(), "5");
}

TEST_F(PictureKindsTest, FitModesMapThePictureIntoTheArea)
{
    TVantImage* image = ImageWith(GradientPicture(200, 100));
    ASSERT_TRUE(image->HasPicture());

    image->SetFitMode(fmFit);
    QImage drawn = Drawn(image);
    ASSERT_EQ(drawn.size(), QSize(100, 100));
    for (int y : {0, 24, 75, 99})
        EXPECT_EQ(qAlpha(drawn.pixel(50, y)), 0) << "row " << y;
    for (int y : {25, 50, 74})
        EXPECT_EQ(qAlpha(drawn.pixel(50, y)), 255) << "row " << y;

    // Fill and centre show the middle 100 x 100 of the picture at 1:1.
    for (TImageFitMode mode : {fmFill, fmCenter}) {
        image->SetFitMode(mode);
        drawn = Drawn(image);
        EXPECT_TRUE(Near(drawn.pixel(0, 10), qRgb(50, 10, 128))) << EnumValueName(mode).toStdString();
        EXPECT_TRUE(Near(drawn.pixel(99, 90), qRgb(149, 90, 128))) << EnumValueName(mode).toStdString();
    }
    image->SetFitMode(fmStretch);
    drawn = Drawn(image);
    EXPECT_TRUE(Near(drawn.pixel(50, 50), qRgb(100, 50, 128), 6));
    image->SetFitMode(fmTile);
    drawn = Drawn(image);
    EXPECT_TRUE(Near(drawn.pixel(10, 10), qRgb(10, 10, 128)));
    EXPECT_TRUE(Near(drawn.pixel(99, 99), qRgb(99, 99, 128)));

    // A 30 x 30 picture tiles four times each way, the last ones cut.
    QImage small(30, 30, QImage::Format_ARGB32);
    small.fill(qRgb(0, 160, 0));
    small.setPixel(2, 2, qRgb(255, 0, 0));
    TVantImage* tiled = ImageWith(small, {100, 100}, "tile.png");
    tiled->SetFitMode(fmTile);
    drawn = Drawn(tiled);
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 4; ++tx)
            EXPECT_EQ(drawn.pixel(tx * 30 + 2, ty * 30 + 2), qRgb(255, 0, 0)) << tx << "," << ty;
    EXPECT_EQ(drawn.pixel(99, 99), qRgb(0, 160, 0));
}

// An image no screen shows (40,000 pixels a side, 6.4 GB as one picture): its fitted,
// clipped and filtered pictures stay within the picture budget and are drawn scaled over
// the whole image; tiling a small picture over it takes one brush, not a drawing per tile.
TEST_F(PictureKindsTest, AnImageBeyondThePictureBudgetIsDrawnFromASmallerPicture)
{
    QImage small(30, 30, QImage::Format_ARGB32);
    small.fill(qRgb(0, 160, 0));
    for (TImageFitMode mode : {fmTile, fmStretch, fmCenter}) {
        SCOPED_TRACE(EnumValueName(mode).toStdString());
        TVantImage* image = ImageWith(small, {40000, 40000}, "big.png");
        image->SetFitMode(mode);
        TShapeTypeEnum shape;
        shape.SetShapeType(SbEllipse);
        image->SetShapeTypeEnum(&shape);
        image->SetFilterType(MfMono);
        QElapsedTimer timer;
        timer.start();
        const QImage drawn = Drawn(image);
        EXPECT_LT(timer.elapsed(), 20000);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_LE(qint64(drawn.width()) * drawn.height(), MaxImagePixels);
        EXPECT_EQ(drawn.width(), drawn.height());
        // The ellipse's outline in the image's own units, for its border.
        EXPECT_NEAR(image->ClipMaskPath().boundingRect().width(), 40000, 1);
        // Inside the ellipse the (grey) picture; beyond it, at the corner, nothing. The
        // centred picture takes 30 units in the middle only.
        const QPointF inside = mode == fmCenter ? QPointF(20000, 20000) : QPointF(10000, 20000);
        for (const auto& [at, shown] : {std::pair{inside, true}, std::pair{QPointF(500, 500), false}}) {
            const QRgb pixel = RenderAround(image, at, 20).pixel(10, 10);
            EXPECT_EQ(qRed(pixel) < 200, shown) << at.x() << ": " << std::hex << pixel;
        }
    }
}

TEST_F(PictureKindsTest, ClipShapesMaskAndFlipInTheirOrder)
{
    TVantImage* image = ImageWith(GradientPicture(100, 100));
    image->UpdateInspectorProps();
    // A plain rectangle masks nothing and mirrors the picture before fitting.
    image->SetFlipHorizontal(true);
    QImage drawn = Drawn(image);
    EXPECT_TRUE(image->IsPlainRectangleClip());
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 255);
    EXPECT_TRUE(Near(drawn.pixel(0, 50), qRgb(99, 50, 128)));
    EXPECT_TRUE(image->ClipMaskPath().isEmpty());

    // An ellipse with radius 0 masks the corners.
    TShapeTypeEnum shape;
    shape.SetShapeType(SbEllipse);
    image->SetShapeTypeEnum(&shape);
    drawn = Drawn(image);
    EXPECT_FALSE(image->IsPlainRectangleClip());
    EXPECT_EQ(qAlpha(drawn.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(50, 50)), 255);
    EXPECT_TRUE(Near(drawn.pixel(2, 50), qRgb(97, 50, 128))) << "mirrored after the fit";

    // A rectangle with radius 12 cuts its corners only.
    shape.SetShapeType(SbRectangle);
    image->SetShapeTypeEnum(&shape);
    TRange radius(12, 0, 50, 4);
    image->SetRadius(&radius);
    drawn = Drawn(image);
    EXPECT_FALSE(image->ClipMaskPath().isEmpty());
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(50, 0)), 255);
    EXPECT_EQ(qAlpha(drawn.pixel(0, 50)), 255);

    // A fractional size: the shaped picture keeps the fitted picture's size, no clear edge.
    image->SetSize(QSizeF(100.6, 100.6));
    drawn = Drawn(image);
    EXPECT_EQ(image->DrawingBitmap().size(), QSize(100, 100));
    EXPECT_EQ(qAlpha(image->DrawingBitmap().pixel(99, 50)), 255);
}

TEST_F(PictureKindsTest, TheShapeChoiceHoldsTheShapeReadAndWhatTheInspectorEdits)
{
    // A shape read before the inspector's choice exists: the choice starts with it.
    auto* source = Make<TVantImage>("Image");
    pugi::xml_document stored;
    pugi::xml_node element = stored.append_copy(source->GetXmlNode());
    XmlSetChildText(element.child("controlProperties"), "clipShapeType", EnumValueName(SbStar));
    auto* image = Make<TVantImage>("Image");
    image->SetXmlNode(element);
    EXPECT_EQ(image->ShapeType(), SbStar);
    TShapeTypeEnum* choice = image->ShapeTypeEnum();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->ShapeType(), SbStar);
    EXPECT_EQ(choice->parent(), image);
    EXPECT_EQ(image->ShapeTypeEnum(), choice);

    // The inspector edits the choice in place: the image has that shape, also before the
    // choice is assigned back, and writes it.
    choice->SetShapeType(SbDiamond);
    EXPECT_EQ(image->ShapeType(), SbDiamond);
    image->SetShapeTypeEnum(choice);
    EXPECT_EQ(image->ShapeType(), SbDiamond);
    EXPECT_STREQ(Props(image).child("clipShapeType").text().get(), "SbDiamond");

    // Reading another element keeps the choice in step.
    image->SetXmlNode(element);
    EXPECT_EQ(choice->ShapeType(), SbStar);
    EXPECT_EQ(image->ShapeType(), SbStar);
}

TEST_F(PictureKindsTest, QuarterTurnsTurnTheFrameAboutItsCentre)
{
    TVantImage* image = ImageWith(GradientPicture(200, 100), {200, 100});
    image->SetPosition({0, 0});
    image->UpdateInspectorProps();
    Recorder.Area = QRectF(-1000, -1000, 3000, 3000);
    image->SetRotationAngle(TdNinety);
    EXPECT_EQ(image->Size(), QSizeF(100, 200));
    EXPECT_EQ(image->Position(), QPointF(50, -50));
    // The fit is made for the turned area, so a stretched picture fills the component.
    QImage drawn = Drawn(image);
    EXPECT_EQ(drawn.size(), QSize(100, 200));
    EXPECT_EQ(qAlpha(drawn.pixel(2, 2)), 255);

    // Kept on the page by the page worker.
    image->SetRotationAngle(TdZero);
    Recorder.Area = QRectF(0, 0, 800, 600);
    image->SetPosition({0, 0});
    image->SetRotationAngle(TdNinety);
    EXPECT_EQ(image->Position(), QPointF(50, 0));

    // A half turn keeps the frame.
    image->SetRotationAngle(TdTwoHundredSeventy);
    const QRectF frame(image->Position(), image->Size());
    image->SetRotationAngle(TdNinety);
    EXPECT_EQ(QRectF(image->Position(), image->Size()), frame);

    // A stored turn is read as it stands: the stored size is already turned.
    auto* copy = Make<TVantImage>("Image");
    copy->SetXmlNode(image->GetXmlNode());
    EXPECT_EQ(copy->RotationAngle(), TdNinety);
    EXPECT_EQ(copy->Size(), QSizeF(100, 200));
}

TEST_F(PictureKindsTest, AssistActionsFollowThePicture)
{
    auto* image = Make<TVantImage>("Image");
    EXPECT_EQ(image->AssistActionKinds(), TVantComAssistActionKinds{asImg});
    image->SetURL(TempPicture(GradientPicture(20, 20), "assist.png"));
    EXPECT_TRUE(image->AssistActionKinds().Contains(asRotation));
    EXPECT_TRUE(image->AssistActionKinds().Contains(asCrop));
    bool handled = false;
    image->OnAfterAssistActionKind = [&handled](bool& AHandled) { handled = AHandled; };
    image->ExecuteAssistActionKind(asRotation);
    EXPECT_TRUE(handled);
    EXPECT_EQ(image->RotationAngle(), TdNinety);
    image->ExecuteAssistActionKind(asHFlip);
    EXPECT_TRUE(image->FlipHorizontal());
    image->ExecuteAssistActionKind(asDelete);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(image->HasPicture());
    EXPECT_EQ(image->URL(), "");
    EXPECT_EQ(image->AssistActionKinds(), TVantComAssistActionKinds{asImg});
    // Each action that changed a property is one undoable change.
    ASSERT_EQ(Recorder.Records.size(), 3);
    EXPECT_EQ(Recorder.Records[0].Entries[0].PropName, VantProps::RotationAngle);
}

TEST_F(PictureKindsTest, ResizeFitsLargePicturesIntoThePage)
{
    Platform(MtBlank);
    TVantImage* image = ImageWith(GradientPicture(4000, 1000), {100, 100}, "wide.png");
    image->ResizeToPicture();
    EXPECT_EQ(image->Size(), QSizeF(2900, 725));
    Platform(MtDesktop);
    Root->SetSize({800, 600});
    image->ResizeToPicture();
    EXPECT_EQ(image->Size(), QSizeF(700, 175));
    TVantImage* small = ImageWith(GradientPicture(40, 30), {100, 100}, "small.png");
    small->ResizeToPicture();
    EXPECT_EQ(small->Size(), QSizeF(40, 30));
}

TEST_F(PictureKindsTest, OnlyPicturesOfTheTempFolderOrTheProjectAreRead)
{
    const QImage picture = GradientPicture(20, 10);
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("outside.png");
    ASSERT_TRUE(picture.save(outside, "PNG"));
    const QString besideTemp = GetVantplexPath() + "/beside.png";
    ASSERT_TRUE(picture.save(besideTemp, "PNG"));
    const QString link = GetTempPath() + "/link.png";
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(outside, link));

    for (const QString& url :
         {outside, GetTempPath() + "/../beside.png", link, QStringLiteral("http://127.0.0.1/a.png"),
          QStringLiteral("0123456789ABCDEF0123456789ABCDEF.png")}) {
        auto* image = Make<TVantImage>("Image");
        image->SetURL(url);
        EXPECT_FALSE(image->HasPicture()) << url.toStdString();
        EXPECT_EQ(image->URL(), "") << url.toStdString();
    }

    auto* image = Make<TVantImage>("Image");
    image->SetURL(TempPicture(picture, "inside.png"));
    EXPECT_EQ(image->SourceBitmap().size(), QSize(20, 10));

    // A key of the open project's pictures; the text stays the key.
    TTestPictureStore store;
    const QString key = QStringLiteral("0123456789ABCDEF0123456789ABCDEF.png");
    store.Paths.insert(key, TempPicture(GradientPicture(12, 8), key));
    SetCurrentProjectModel(&store);
    auto* stored = Make<TVantImage>("Image");
    stored->SetURL(key);
    EXPECT_EQ(stored->SourceBitmap().size(), QSize(12, 8));
    EXPECT_EQ(stored->URL(), key);
    // A key that leads out of the temp folder is refused as well.
    store.Paths.insert("A.png", outside);
    auto* refused = Make<TVantImage>("Image");
    refused->SetURL("A.png");
    EXPECT_FALSE(refused->HasPicture());

    // A file that cannot be decoded keeps the picture and empties the text.
    const QString broken = GetTempPath() + "/broken.png";
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    image->SetURL(broken);
    EXPECT_TRUE(image->HasPicture());
    EXPECT_EQ(image->URL(), "");
}

TEST_F(PictureKindsTest, LoadImageIsUndoneAsOneRecordOfPictureAndSize)
{
    TVantImage* image = ImageWith(GradientPicture(200, 100), {150, 150}, "before.png");
    const QString before = image->URL();
    QTemporaryDir chosen;
    const QString file = chosen.filePath("chosen.png");
    ASSERT_TRUE(GradientPicture(40, 30).save(file, "PNG"));
    NextImport(file, true);
    image->LoadImage();
    EXPECT_EQ(image->SourceBitmap().size(), QSize(40, 30));
    EXPECT_EQ(image->Size(), QSizeF(40, 30));
    EXPECT_TRUE(IsFileInTempFolder(image->URL()));
    ASSERT_EQ(Recorder.Records.size(), 1);
    const TUndoRecord& record = Recorder.Records[0];
    EXPECT_EQ(record.Kind, UrCompound);
    ASSERT_EQ(record.SubRecords.size(), 3);
    EXPECT_EQ(record.SubRecords[0].Entries[0].PropName, VantProps::URL);
    EXPECT_EQ(record.SubRecords[0].Entries[0].OldValue.toString(), before);
    EXPECT_EQ(record.SubRecords[0].Entries[0].NewValue.toString(), image->URL());

    TUndoRecordingWorker::Undo(image, record);
    EXPECT_EQ(image->URL(), before);
    EXPECT_EQ(image->SourceBitmap().size(), QSize(200, 100));
    EXPECT_EQ(image->Size(), QSizeF(150, 150));

    // ActualSize records both sides as one record.
    Recorder.Records.clear();
    image->ActualSize();
    EXPECT_EQ(image->Size(), QSizeF(200, 100));
    ASSERT_EQ(Recorder.Records.size(), 1);
    TUndoRecordingWorker::Undo(image, Recorder.Records[0]);
    EXPECT_EQ(image->Size(), QSizeF(150, 150));
    // FitToWidth keeps the width; undo brings back the height.
    Recorder.Records.clear();
    image->FitToWidth();
    EXPECT_EQ(image->Size(), QSizeF(150, 75));
    ASSERT_EQ(Recorder.Records.size(), 1);
    TUndoRecordingWorker::Undo(image, Recorder.Records[0]);
    EXPECT_EQ(image->Height(), 150);
}

TEST_F(PictureKindsTest, CoverFlowPlacesItsPictureOnTheFrontCover)
{
    auto* cover = Make<TVantCoverFlow>("CoverFlow");
    cover->SetPosition({0, 0});
    cover->SetSize({496, 202});
    EXPECT_EQ(cover->FrontCoverRect(), QRectF(QPointF(142.5, 26), QPointF(326.5, 170.5)));
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(qRgb(220, 0, 0));
    const QString path = TempPicture(red, "cover.png");
    cover->SetURL(path);
    ASSERT_TRUE(cover->HasPicture());
    QImage painted = Render(cover);
    EXPECT_EQ(painted.pixel(234, 98), qRgb(220, 0, 0));
    EXPECT_NE(painted.pixel(100, 98), qRgb(220, 0, 0));

    // The scroll bar takes 16 pixels off the strip and sits under its middle two thirds.
    cover->SetShowHorizontalScrollBar(true);
    EXPECT_EQ(cover->StripRect().height(), 202 - 16);
    painted = Render(cover);
    EXPECT_EQ(cover->GetHorizontalProgressBarRect(), QRectF(QPointF(496.0 / 6, 202 - 14), QPointF(5 * 496.0 / 6, 202)));

    // The element: the filter, then the picture's text, last.
    QStringList names;
    for (pugi::xml_node child : Props(cover).children())
        names << QString::fromUtf8(child.name());
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names.mid(names.size() - 2), QStringList({"filter", "URL"}));
    EXPECT_EQ(XmlChildText(Props(cover), "URL"), path);

    // A text naming no readable picture keeps the picture and its text.
    cover->SetURL(GetTempPath() + "/gone.png");
    EXPECT_TRUE(cover->HasPicture());
    EXPECT_EQ(cover->URL(), path);
}

TEST_F(PictureKindsTest, KindsShowingOnePictureShareOneDecodeAtTheSizeTheyDrawIt)
{
    TDecodedPictures& store = TDecodedPictures::Shared();
    store.Clear();
    // 800 x 400: red on the left half, blue on the right.
    QImage picture(800, 400, QImage::Format_RGB32);
    picture.fill(qRgb(220, 0, 0));
    QPainter(&picture).fillRect(400, 0, 400, 400, QColor(0, 0, 220));
    const QString path = TempPicture(picture, "shared-800.png");
    const qint64 decodes = store.DecodeCount();

    QList<TVantImage*> images;
    for (int i = 0; i < 6; ++i) {
        images << ImageWith(QImage(), {100, 50});
        images.last()->SetURL(path);
    }
    for (TVantImage* image : std::as_const(images)) {
        EXPECT_EQ(image->PictureSize(), QSize(800, 400));
        const QImage drawn = Drawn(image);
        ASSERT_EQ(drawn.size(), QSize(100, 50));
        EXPECT_TRUE(Near(drawn.pixel(10, 25), qRgb(220, 0, 0), 8));
        EXPECT_TRUE(Near(drawn.pixel(90, 25), qRgb(0, 0, 220), 8));
    }
    EXPECT_EQ(store.DecodeCount() - decodes, 1) << "one decode for all";
    EXPECT_EQ(store.MadeCount(), 1) << "one drawing for all";
    EXPECT_LE(store.HeldBytes(), 2 * qint64(100) * 50 * 4)
        << "the picture at an eighth, the size they draw it at, and their drawing";

    // One made larger decodes it once more, larger; the others draw from that one.
    images[0]->SetSize({300, 150});
    EXPECT_EQ(Drawn(images[0]).size(), QSize(300, 150));
    EXPECT_EQ(store.DecodeCount() - decodes, 2);
    images[1]->SetFlipHorizontal(true);
    EXPECT_TRUE(Near(Drawn(images[1]).pixel(10, 25), qRgb(0, 0, 220), 8));
    EXPECT_EQ(store.DecodeCount() - decodes, 2);
    // The picture once, at the larger size, and the three drawings made from it.
    const qint64 drawings = qint64(300) * 150 * 4 + 2 * qint64(100) * 50 * 4;
    EXPECT_EQ(store.HeldCount(), 1);
    EXPECT_EQ(store.MadeCount(), 3);
    EXPECT_LE(store.HeldBytes(), qint64(400) * 200 * 4 + drawings);
    // Crop and slice work from every pixel of the picture.
    EXPECT_EQ(images[2]->SourceBitmap().size(), QSize(800, 400));
    EXPECT_EQ(images[2]->ShownPicture().size(), QSize(800, 400));
    EXPECT_EQ(store.DecodeCount() - decodes, 4) << "decoded whole for each, and not held";
    EXPECT_LE(store.HeldBytes(), qint64(400) * 200 * 4 + drawings);

    // The cover flow takes the pixels its front cover covers on the device it is drawn on:
    // painted four times larger, the whole picture.
    auto* cover = Make<TVantCoverFlow>("CoverFlow");
    cover->SetURL(path);
    cover->PrepareCache();
    EXPECT_EQ(cover->CoverBitmap().size(), QSize(400, 200));
    Render(cover, 4);
    EXPECT_EQ(cover->CoverBitmap().size(), QSize(800, 400));
    EXPECT_EQ(store.DecodeCount() - decodes, 5);
}

// An image draws its picture at the pixels it takes on the device it is painted on: zoomed,
// exported at a scale, on a screen of a larger pixel ratio, it has the detail the photo has
// at that size, where one pixel a unit would be blocky; at 100 % it draws as before.
TEST_F(PictureKindsTest, AnImageHasThePhotosDetailAtTheScaleItIsDrawnAt)
{
    const QImage photo = CameraLikePhoto();
    const QString path = GetTempPath() + QStringLiteral("/camera.jpg");
    ASSERT_TRUE(photo.save(path, "JPEG", 92));
    TVantImage* image = ImageWith(QImage(), {96, 96});
    image->SetURL(path);
    ASSERT_TRUE(image->HasPicture());

    const struct {
        const char* Name;
        qreal Scale;
        qreal PixelRatio;
    } cases[] = {{"zoom 400 %", 4, 1}, {"export at 2x", 2, 1}, {"screen of pixel ratio 2 at 150 %", 1.5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const int side = int(std::round(96 * c.Scale * c.PixelRatio));
        QImage drawn(side, side, QImage::Format_ARGB32);
        drawn.setDevicePixelRatio(c.PixelRatio);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.scale(c.Scale, c.Scale);
            image->PaintTo(painter);
        }
        drawn.setDevicePixelRatio(1);
        const QImage expected = PhotoScaledTo(photo, side);
        const double difference = MeanPictureDifference(drawn, expected);
        EXPECT_LT(difference, 8) << "the photo's detail";
        // One pixel a unit, enlarged: what the image drew before.
        EXPECT_LT(difference * 2, MeanPictureDifference(PhotoEnlargedFrom(photo, 96, side), expected))
            << "more than one pixel a unit shows";
    }

    // At 100 % the drawing is the picture of one pixel a unit, as before.
    EXPECT_EQ(image->DrawingBitmap().size(), QSize(96, 96));

    // Clipped to an ellipse and turned a quarter, at 400 %: the shape is cut at the device's
    // pixels too.
    TShapeTypeEnum shape;
    shape.SetShapeType(SbEllipse);
    image->SetShapeTypeEnum(&shape);
    image->SetRotationAngle(TdNinety);
    image->PrepareCache();
    EXPECT_EQ(image->DrawingBitmap(4).size(), QSize(384, 384));
    const QImage zoomed = Render(image, 4);
    EXPECT_EQ(zoomed.pixel(6, 6), qRgb(255, 255, 255)) << "outside the ellipse";
    EXPECT_NE(zoomed.pixel(192, 192), qRgb(255, 255, 255));
}

// Cover flows and image backgrounds keep their picture's file and size, never its pixels:
// painted with distinct pictures whose sizes sum well past the store's budget, what is held
// stays within it, and each is still drawn whole at its next paint.
TEST_F(PictureKindsTest, CoverFlowsAndImageBackgroundsHoldNoPictureBeyondTheStoresBudget)
{
    TDecodedPictures& store = TDecodedPictures::Shared();
    store.Clear();
    const qint64 one = qint64(1000) * 1000 * 4;
    struct TBudget {
        TDecodedPictures& Store;
        qint64 Was;
        ~TBudget() { Store.SetBudgetBytes(Was); }
    } budget{store, store.BudgetBytes()};
    store.SetBudgetBytes(2 * one);

    QList<TVantComponent*> kinds;
    QList<QRgb> colours;
    for (int i = 0; i < 8; ++i) {
        QImage picture(1000, 1000, QImage::Format_RGB32);
        colours << QColor::fromHsv(i * 45, 220, 230).rgb();
        picture.fill(colours.last());
        const QString path = TempPicture(picture, QStringLiteral("held-%1.png").arg(i));
        if (i % 2) {
            auto* cover = Make<TVantCoverFlow>("CoverFlow");
            cover->SetURL(path);
            ASSERT_TRUE(cover->HasPicture());
            kinds << cover;
        } else {
            auto* background = Make<TVantImageBackground>("ImageBackground");
            ASSERT_NE(background, nullptr);
            background->SetSize({100, 100});
            background->SetURL(path);
            kinds << background;
        }
    }
    // Each painted 16 times larger: each takes its whole picture.
    const auto paint = [](TVantComponent* ACom) {
        QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        painter.scale(16, 16);
        ACom->PaintTo(painter);
    };
    const qint64 before = HeapInUse();
    for (TVantComponent* com : std::as_const(kinds)) {
        paint(com);
        EXPECT_LE(store.HeldBytes(), store.BudgetBytes());
    }
    const qint64 grown = HeapInUse() - before;
    EXPECT_LE(store.HeldBytes(), store.BudgetBytes());
    EXPECT_LT(grown, store.BudgetBytes() + one / 2) << "held beside the store: " << (grown >> 20) << " MB";

    // Drawn again, each shows its own picture whole.
    for (int i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        paint(kinds[i]);
        const QImage shown = i % 2 ? qobject_cast<TVantCoverFlow*>(kinds[i])->CoverBitmap()
                                   : qobject_cast<TVantImageBackground*>(kinds[i])->Picture();
        ASSERT_EQ(shown.size(), QSize(1000, 1000));
        EXPECT_EQ(shown.pixel(500, 500), colours[i]);
    }
}

TEST_F(PictureKindsTest, CoverFlowShowsOnlyTheChosenFiltersBrush)
{
    auto* cover = Make<TVantCoverFlow>("CoverFlow");
    cover->SetURL(TempPicture(GradientPicture(30, 20), "filtered.png"));
    cover->UpdateInspectorProps();
    Recorder.Log.clear();
    cover->SetFilterType(MfMono);
    EXPECT_TRUE(Recorder.Log.contains("visible FilterPencilValue 0"));
    EXPECT_TRUE(Recorder.Log.contains("visible FilterSketchValue 0"));
    cover->SetFilterType(MfPencil);
    EXPECT_TRUE(Recorder.Log.contains("visible FilterPencilValue 1"));
    cover->PrepareCache();
    EXPECT_EQ(cover->FilterBitmap().size(), QSize(30, 20));
}

TEST_F(PictureKindsTest, IconSizesTurnsAndPlaceholder)
{
    Platform(MtMobile);
    auto* icon = Make<TVantIcon>("Icon");
    EXPECT_EQ(icon->Size(), QSizeF(32, 32));
    EXPECT_TRUE(icon->CanDrawModelSkin());
    Platform(MtDesktop);
    EXPECT_EQ(Make<TVantIcon>("Icon")->Size(), QSizeF(24, 24));

    TRange size(48, 8, 64, 4);
    icon->SetIconSize(&size);
    EXPECT_EQ(icon->Size(), QSizeF(48, 48));

    // Reading a stored size keeps the component's own size.
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_copy(icon->GetXmlNode());
    element.child("controlProperties").child("Size").text().set("64");
    icon->SetXmlNode(element);
    EXPECT_EQ(icon->IconSize()->FValue, 64);
    EXPECT_EQ(icon->Size(), QSizeF(48, 48));

    // A new icon turns back to none; once shown, the placeholder never returns.
    icon->SetRotationAngle(TdOneHundredEighty);
    icon->SetComponentPropValue("IconAsset", "HomeMobile.png");
    EXPECT_EQ(icon->RotationAngle(), TdZero);
    Render(icon);
    EXPECT_FALSE(icon->CanDrawModelSkin());
    icon->SetIconAsset(nullptr);
    Render(icon);
    EXPECT_FALSE(icon->CanDrawModelSkin());

    // A saved icon without its size comes back with its defaults.
    auto* other = Make<TVantIcon>("Icon");
    other->SetComponentPropValue("IconAsset", "HomeMobile.png");
    other->SetRotationAngle(TdNinety);
    other->SetFlipVertical(true);
    element = doc.append_copy(other->GetXmlNode());
    element.child("controlProperties").remove_child("Size");
    auto* loaded = Make<TVantIcon>("Icon");
    loaded->SetXmlNode(element);
    EXPECT_FALSE(loaded->HasIcon());
    EXPECT_EQ(loaded->RotationAngle(), TdZero);
    EXPECT_FALSE(loaded->FlipVertical());
}

TEST_F(PictureKindsTest, IconDrawsInItsColourTurnedOrACrossForAnEmptyPicture)
{
    auto* icon = Make<TVantIcon>("Icon");
    TRange size(48, 8, 64, 4);
    icon->SetIconSize(&size);
    icon->SetComponentPropValue("IconAsset", "HomeMobile.png");
    icon->SetColor(0xFF2060C0);
    icon->SetRotationAngle(TdNinety);
    Render(icon);
    const QImage drawn = icon->DrawingBitmap().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), QSize(48, 48));
    // The house's roof points right after a quarter turn: its apex pixel sits at the
    // right, the left middle is the house's base.
    EXPECT_EQ(qRgb(qRed(drawn.pixel(40, 24)), qGreen(drawn.pixel(40, 24)), qBlue(drawn.pixel(40, 24))),
              qRgb(0x20, 0x60, 0xC0));
    EXPECT_EQ(qAlpha(drawn.pixel(7, 4)), 0);

    auto empty = std::make_unique<TVantIconAsset>();
    empty->ID = QStringLiteral("Empty.png");
    empty->SetThumbnail(QImage());
    Icons.Icons.push_back(std::move(empty));
    icon->SetComponentPropValue("IconAsset", "Empty.png");
    const QImage cross = Render(icon);
    EXPECT_EQ(cross.pixel(4, 4), qRgb(0, 0, 0));
    EXPECT_EQ(cross.pixel(24, 24), qRgb(0, 0, 0));
    int blackNearTopRight = 0;
    for (int x = 40; x < 46; ++x)
        for (int y = 2; y < 8; ++y)
            blackNearTopRight += cross.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(blackNearTopRight, 0);
    EXPECT_NE(cross.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_NE(cross.pixel(24, 10), qRgb(0, 0, 0));

    Recorder.Log.clear();
    icon->DoDoubleClickBySel();
    EXPECT_TRUE(Recorder.Log.contains(QStringLiteral("library %1").arg(LtIcon)));
}

TEST_F(PictureKindsTest, FiltersKeepAlphaAndFollowTheBrush)
{
    QImage picture = LandscapePicture(120, 80);
    picture.setPixel(3, 3, qRgba(200, 40, 40, 100));
    const QImage mono = MonochromeFilter(picture);
    ASSERT_EQ(mono.size(), picture.size());
    for (int y = 0; y < mono.height(); y += 7)
        for (int x = 0; x < mono.width(); x += 7) {
            const QRgb px = mono.pixel(x, y);
            EXPECT_TRUE(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px)) << x << "," << y;
        }
    EXPECT_EQ(qAlpha(mono.pixel(3, 3)), 100);
    EXPECT_EQ(qRed(mono.pixel(3, 3)), (299 * 200 + 587 * 40 + 114 * 40 + 500) / 1000);

    for (const auto& filter : {std::function<QImage(float)>([&](float b) { return PaperSketchFilter(picture, b); }),
                               std::function<QImage(float)>([&](float b) { return PencilStrokeFilter(picture, b); })}) {
        const QImage small = filter(2);
        EXPECT_EQ(small, filter(2)) << "the same every time";
        EXPECT_NE(small, filter(8)) << "a new brush size changes the picture";
        EXPECT_EQ(qAlpha(small.convertToFormat(QImage::Format_ARGB32).pixel(3, 3)), 100);
    }
    // A flat picture has no pencil lines: it turns white.
    QImage flat(20, 20, QImage::Format_ARGB32);
    flat.fill(qRgb(90, 90, 90));
    EXPECT_EQ(PencilStrokeFilter(flat, 5).pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(ApplyImageFilter(flat, MfNone, 1, 1), flat);

    // The image keeps the filter's output apart from the fit: a new fit does not filter
    // again.
    TVantImage* image = Make<TVantImage>("Image");
    image->SetURL(TempPicture(picture, "filter.png"));
    image->SetFilterType(MfSketch);
    const QImage filtered = image->FilteredBitmap();
    const qint64 key = image->FilteredBitmap().cacheKey();
    image->SetFitMode(fmFit);
    image->PrepareCache();
    EXPECT_EQ(image->FilteredBitmap().cacheKey(), key);
    TRange brush(9, 0.6f, 10, 1);
    image->SetFilterSketchValue(&brush);
    EXPECT_NE(image->FilteredBitmap(), filtered);
}

TEST_F(PictureKindsTest, GoldenElementsLoadAndWriteBackIdentical)
{
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file(FixturePath("components/kinds/pictures.xml").toUtf8().constData()));
    const pugi::xml_node controls = page.child("controls");
    QList<TVantComponent*> list;
    Root->CreateComItemsByXMLNode(controls, &list, {0, 0}, zmForceEqual, false);
    ASSERT_EQ(list.size(), 3);
    auto* image = qobject_cast<TVantImage*>(list[0]);
    auto* cover = qobject_cast<TVantCoverFlow*>(list[1]);
    auto* icon = qobject_cast<TVantIcon*>(list[2]);
    ASSERT_TRUE(image && cover && icon);
    EXPECT_EQ(image->ShapeType(), SbEllipse);
    EXPECT_EQ(image->FitMode(), fmFit);
    EXPECT_EQ(image->FilterType(), MfPencil);
    EXPECT_EQ(cover->FilterType(), MfSketch);
    EXPECT_EQ(cover->FilterSketchValue()->FValue, 7.5f);
    EXPECT_EQ(icon->IconAsset()->ID, "HomeMobile.png");
    EXPECT_EQ(icon->RotationAngle(), TdNinety);
    int i = 0;
    for (pugi::xml_node control : controls.children("control")) {
        ASSERT_LT(i, list.size());
        EXPECT_EQ(ElementOf(list[i]), XmlNodeText(control).toStdString()) << control.attribute("controlTypeID").value();
        ++i;
    }
}

} // namespace

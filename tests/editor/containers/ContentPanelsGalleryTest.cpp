// Draws the scroll area, the content panel and the image carousel into one sheet,
// build/gallery/content-panels.png: in both looks (the columns) a scroll area with its
// prompt, a content panel linked to a page (its title as the prompt), an empty carousel
// and a filled one, in the editor and in preview (the rows). Compared with its reference
// (tests/fixtures/gallery/content-panels.png); a deliberate change updates it:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_editor --gtest_filter='ContentPanelsGallery.*'
#include <QLinearGradient>
#include <QPainterPath>
#include <QTemporaryDir>

#include "components/containers/VantContentPanel.h"
#include "components/containers/VantImageCarousel.h"
#include "components/containers/VantScrollArea.h"
#include "editor/containers/ContainersFixture.h"
#include "interactions/VantLinksData.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // The test runs the same steps once for each look: BuildPage lays out the components on the
    // loaded page, with Landscape writing the pictures it needs into Dir, and Shot paints the
    // page's root into an image for the sheet.
    class ContentPanelsGallery : public ContainersTest {
    protected:
        // A landscape: sky over hills, with a sun.
        QString Landscape(int AIndex, QColor ASky, QColor AHill)
        {
            // The file name depends only on AIndex. BuildPage runs once for each look with the
            // same three indices and colours, so the second pass writes the same pictures over the
            // first.
            QImage image(320, 160, QImage::Format_ARGB32);
            QPainter p(&image);
            QLinearGradient sky(0, 0, 0, 160);
            sky.setColorAt(0, ASky.lighter(130));
            sky.setColorAt(1, ASky);
            p.fillRect(image.rect(), sky);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 240, 200));
            p.drawEllipse(QPointF(250, 45), 18, 18);
            p.setBrush(AHill);
            QPainterPath hills;
            // The outline starts in the bottom left corner, rolls to the right edge at y = 100 and
            // drops to the bottom right corner. Filling closes it along the lower edge.
            hills.moveTo(0, 160);
            hills.cubicTo(60, 80, 140, 150, 200, 110);
            hills.cubicTo(250, 80, 290, 110, 320, 100);
            hills.lineTo(320, 160);
            p.drawPath(hills);
            // Painting ends before the image is saved, so the file holds the finished drawing.
            p.end();
            const QString path = Dir.filePath(QStringLiteral("gallery-land%1.png").arg(AIndex));
            image.save(path);
            return path;
        }
        QImage Shot(QSize ASize)
        {
            QImage picture(ASize, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, so it is filled before the page is painted over
            // it.
            picture.fill(Qt::white);
            QPainter painter(&picture);
            Root()->PaintTo(painter);
            return picture;
        }
        // The four components stand side by side with gaps of 20: x runs from 20 to 220, 240 to
        // 440, 460 to 700 and 720 to 980. They end at y = 170, so everything fits the 1000 x 190
        // cell.
        void BuildPage(TVantPage* ALinked)
        {
            auto* area = Make<TVantScrollArea>("ScrollArea", QPointF(20, 20));
            area->SetSize(QSizeF(200, 150));
            area->SetColor(0xFFF4F6F8);
            auto* panel = Make<TVantContentPanel>("ContentPanel", QPointF(240, 20));
            panel->SetSize(QSizeF(200, 150));
            TVantLink link;
            link.SetTargetPageID(ALinked->GetID());
            panel->SetLinktoChildren(&link);
            auto* empty = Make<TVantImageCarousel>("ImageCarousel", QPointF(460, 20));
            empty->SetSize(QSizeF(240, 150));
            empty->SetCaption(QStringLiteral("Image Carousel"));
            auto* filled = Make<TVantImageCarousel>("ImageCarousel", QPointF(720, 20));
            filled->SetSize(QSizeF(260, 150));
            QStringList files{Landscape(0, QColor(0x5B, 0x9B, 0xD5), QColor(0x3E, 0x8E, 0x41)),
                              Landscape(1, QColor(0xE0, 0x8A, 0x5A), QColor(0x6D, 0x4C, 0x41)),
                              Landscape(2, QColor(0x4A, 0x3F, 0x8C), QColor(0x26, 0x32, 0x38))};
            filled->AppendImages(files);
            // Adding pictures can leave a later one selected, so the first is chosen here. With
            // automatic play off, the picture cannot move on between the shots.
            filled->SetSelectedIndex(0);
            filled->SetIsAutoPlay(false);
        }
        QTemporaryDir Dir;
    };

    TEST_F(ContentPanelsGallery, DrawsScrollAreasContentPanelsAndCarousels)
    {
        const int cellW = 1000;
        const int cellH = 190;
        const int labelH = 22;
        // Four rows of 190 + 22 and a margin of 10 make the sheet 1020 x 858. The last row starts
        // at 5 + 3 * 212 = 641 and ends at 853, which leaves 5 below it.
        QImage sheet(QSize(cellW + 20, (cellH + labelH) * 4 + 10), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter painter(&sheet);
        QFont font;
        font.setPixelSize(13);
        painter.setFont(font);
        const QStringList looks{QStringLiteral("sketch"), QStringLiteral("wireframe")};
        int row = 0;
        // Made once before the loop, because both passes link their content panel to this page's
        // ID.
        TVantPage* linked = AddPage(ContainersPage(QByteArray()), QStringLiteral("Sign in"));
        for (int look = 0; look < 2; ++look) {
            // The catalogue is switched before the page is loaded and filled, so the components
            // are made under the look being drawn.
            ASSERT_TRUE(ReloadCatalogueForLook(look == 0 ? McSketch : McWireframe));
            Load();
            BuildPage(linked);
            Root()->SelNone();
            QList<QImage> shots;
            // The editor shot has to be taken before preview is switched on. The order in this
            // list decides the captions below: 0 is the editor, 1 the preview.
            shots << Shot(QSize(cellW, cellH));
            Worker->SetIsPreview(true);
            // The filled carousel shows its next arrow hovered.
            for (TVantComponent* com : Root()->Items())
                if (auto* carousel = qobject_cast<TVantImageCarousel*>(com);
                    carousel && !carousel->Items().isEmpty() && carousel->IndicatorLayer()) {
                    // This shot is dropped. It only makes sure that the indicator layer has been
                    // painted once before the pointer moves over it.
                    Shot(QSize(cellW, cellH));
                    // The point is in the carousel's own coordinates: for 260 x 150 it is (250,
                    // 75), 10 from the right edge at half height.
                    carousel->IndicatorMouseMove(QPointF(carousel->Width() - 10, carousel->Height() / 2), false);
                }
            shots << Shot(QSize(cellW, cellH));
            Worker->SetIsPreview(false);
            Worker->Clear(false, false);
            // The row counter runs on across both looks, so sketch takes rows 0 and 1 and
            // wireframe rows 2 and 3.
            for (int i = 0; i < 2; ++i, ++row) {
                const int y = 5 + row * (cellH + labelH);
                painter.setPen(Qt::black);
                painter.drawText(QRect(10, y, cellW, labelH), Qt::AlignLeft | Qt::AlignVCenter,
                                 looks[look] +
                                     (i == 0 ? QStringLiteral(", editor: scroll area, content panel linked "
                                                              "to \"Sign in\", carousels empty and filled")
                                             : QStringLiteral(", preview")));
                painter.drawImage(QPoint(10, y + labelH), shots[i]);
            }
        }
        painter.end();
        // The result is a text that is empty when the sheet matches its reference; otherwise it
        // becomes the failure message.
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("content-panels"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test

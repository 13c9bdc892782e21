// Draws the stack panel, the image slider's indicators and the multi-image dialog into
// one sheet, build/gallery/stack-slider.png: in both looks (the columns) a stack panel
// and four sliders (round marks at the bottom, squares at the top, numbers on the left
// and on the right) in the editor and in preview (the rows), and under them the dialog
// with three tiles, one unchecked. Compared with its reference
// (tests/fixtures/gallery/stack-slider.png); a deliberate change updates it:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_editor --gtest_filter='StackSliderGallery.*'
#include <QLinearGradient>
#include <QTemporaryDir>

#include "components/containers/FormMultiImgSelect.h"
#include "components/containers/VantImageSlider.h"
#include "components/containers/VantStackPanel.h"
#include "editor/containers/ContainersFixture.h"
#include "support/EventWait.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Builds one page with a stack panel and four image sliders and paints it twice per look,
    // first in the editor state and then in preview. These four shots and a grab of the dialog are
    // laid out on one sheet, which goes to the reference comparison. The pictures shown in the
    // sliders and the dialog are files in a temporary directory owned by the fixture, so they last
    // as long as the test. For each look the catalogue is reloaded before the page is loaded and
    // built, and the page is cleared again before the next look.
    class StackSliderGallery : public ContainersTest {
    protected:
        // A landscape of two colours: sky over hills.
        QString Landscape(int AIndex, QColor ASky, QColor AHill)
        {
            QImage image(320, 160, QImage::Format_ARGB32);
            QPainter p(&image);
            // The gradient spans the full height of 160, from a lighter sky at the top (130 means
            // 30 % brighter) to the plain colour at the bottom.
            QLinearGradient sky(0, 0, 0, 160);
            sky.setColorAt(0, ASky.lighter(130));
            sky.setColorAt(1, ASky);
            p.fillRect(image.rect(), sky);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 240, 200));
            p.drawEllipse(QPointF(250, 45), 18, 18);
            p.setBrush(AHill);
            // The outline starts in the bottom left corner, passes (200, 110) and meets the right
            // edge at (320, 100); the fill closes it along the bottom.
            QPainterPath hills;
            hills.moveTo(0, 160);
            hills.cubicTo(60, 80, 140, 150, 200, 110);
            hills.cubicTo(250, 80, 290, 110, 320, 100);
            hills.lineTo(320, 160);
            p.drawPath(hills);
            p.end();
            // The index names the file, so every slider that asks for the landscapes writes the
            // same three files again with the same contents.
            const QString path = Dir.filePath(QStringLiteral("land%1.png").arg(AIndex));
            image.save(path);
            return path;
        }
        QStringList Landscapes()
        {
            return {Landscape(0, QColor(0x5B, 0x9B, 0xD5), QColor(0x3E, 0x8E, 0x41)),
                    Landscape(1, QColor(0xE0, 0x8A, 0x5A), QColor(0x6D, 0x4C, 0x41)),
                    Landscape(2, QColor(0x4A, 0x3F, 0x8C), QColor(0x26, 0x32, 0x38))};
        }
        QImage Shot(QSize ASize)
        {
            QImage picture(ASize, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it is filled before the page is painted over
            // it.
            picture.fill(Qt::white);
            QPainter painter(&picture);
            Root()->PaintTo(painter);
            return picture;
        }
        void BuildPage()
        {
            auto* stack = Make<TVantStackPanel>("StackPanel", QPointF(20, 20));
            stack->SetSize(QSizeF(200, 150));
            stack->AppendItem();
            stack->AppendItem();
            // The button goes into the item that is visible, so the item is selected first. If no
            // scroll view is visible, the panel stays without a button and only the picture shows
            // it.
            stack->SetItemIndex(1);
            if (auto* view = qobject_cast<TVantScrollView*>(stack->VisibleItem()))
                view->CreateNewContextCom(QStringLiteral("Button"), QPointF(30, 50), QString(), false);
            // Each slider is 240 by 80, so the positions leave gaps of 20 across and 10 down and
            // the block ends at 740 by 190, inside the 760 by 210 cell.
            const struct {
                TImageSliderIndicatorType Type;
                TImageSliderIndicatorDirection Direction;
                QPointF Pos;
            } sliders[] = {{SiCircle, sidBottom, {240, 20}},
                           {SiRectangle, sidTop, {500, 20}},
                           {SiNumber, sidLeft, {240, 110}},
                           {SiNumber, sidRight, {500, 110}}};
            for (const auto& s : sliders) {
                auto* slider = Make<TVantImageSlider>("ImageSlider", s.Pos);
                slider->SetSize(QSizeF(240, 80));
                QStringList files = Landscapes();
                slider->AppendImage(files);
                slider->SetIndicatorType(s.Type);
                slider->SetIndicatorDirection(s.Direction);
                // Automatic play could change the picture between two shots and make the sheet
                // depend on timing.
                slider->SetIsAutoPlay(false);
            }
        }
        QTemporaryDir Dir;
    };

    TEST_F(StackSliderGallery, DrawsStackPanelsSliderIndicatorsAndTheDialog)
    {
        const int cellW = 760;
        const int cellH = 210;
        const int labelH = 22;
        TForm_MultiImgSelected dialog;
        dialog.SetImgList(Landscapes());
        dialog.Tiles()[1]->SetIsChecked(false);
        // Four pictures already held plus the three offered here, as the caption under the dialog
        // says.
        dialog.SetCount(3 + 4);
        // Shown, the tiles' pictures come decoded at the tiles' size.
        dialog.show();
        // The tiles get their pictures while events run. Grabbing earlier could catch empty tiles,
        // so a timeout ends the test.
        ASSERT_TRUE(RunEventsUntil([&] { return dialog.PendingPictures() == 0; }));
        const QImage dialogShot = GrabWindow(&dialog);

        // The width is 2 * 760 plus three gaps of 10, which makes 1550. The height is 2 * 232 for
        // the two rows, 22 for the dialog's caption, the dialog itself and 20 of margin.
        QImage sheet(QSize(cellW * 2 + 30, (cellH + labelH) * 2 + labelH + dialogShot.height() + 20),
                     QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter painter(&sheet);
        QFont font;
        font.setPixelSize(13);
        painter.setFont(font);
        const QStringList columns{QStringLiteral("sketch"), QStringLiteral("wireframe")};
        for (int column = 0; column < 2; ++column) {
            // A failed reload ends the test here, before any sheet is saved.
            ASSERT_TRUE(ReloadCatalogueForLook(column == 0 ? McSketch : McWireframe));
            Load();
            BuildPage();
            QList<QImage> shots;
            shots << Shot(QSize(cellW, cellH));
            // The same components are painted again, so the two rows of a column differ only by
            // the preview state and the hovered arrow.
            Worker->SetIsPreview(true);
            // The first slider shows its next arrow hovered.
            for (TVantComponent* com : Root()->Items())
                if (auto* slider = qobject_cast<TVantImageSlider*>(com); slider && slider->Indicator()) {
                    // The point lies 10 inside the right edge (240 - 10 = 230) and at half the
                    // height of 80. The break leaves the other sliders unhovered.
                    slider->Indicator()->MouseMove(TShiftState{}, slider->Width() - 10, 40);
                    break;
                }
            shots << Shot(QSize(cellW, cellH));
            Worker->SetIsPreview(false);
            Worker->Clear(false, false);
            for (int row = 0; row < 2; ++row) {
                // The columns start at x = 10 and 780, the rows at y = 5 and 237; each shot is
                // drawn 22 lower, under its label.
                const int x = 10 + column * (cellW + 10);
                const int y = 5 + row * (cellH + labelH);
                painter.setPen(Qt::black);
                painter.drawText(QRect(x, y, cellW, labelH), Qt::AlignLeft | Qt::AlignVCenter,
                                 columns[column] +
                                     (row == 0 ? QStringLiteral(", editor") : QStringLiteral(", preview")));
                painter.drawImage(QPoint(x, y + labelH), shots[row]);
            }
        }
        // 5 + 2 * 232 = 469 for the caption, so the dialog starts at 491 and leaves 15 free below
        // it.
        const int y = 5 + 2 * (cellH + labelH);
        painter.drawText(QRect(10, y, cellW, labelH), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("multi-image dialog: 4 pictures held, 3 chosen, the second unchecked"));
        painter.drawImage(QPoint(10, y + labelH), dialogShot);
        painter.end();
        // An empty string means that the sheet matches its reference; other text becomes the
        // failure message.
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("stack-slider"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test

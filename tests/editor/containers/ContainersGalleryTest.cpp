// Draws the containers into one sheet, build/gallery/containers.png, in both looks (the
// columns): the page in the editor, the page while the empty panel and the scroll view's
// content are edited, and the page in preview (the rows). Compared with its reference
// (tests/fixtures/gallery/containers.png); a deliberate change updates it:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_editor --gtest_filter='ContainersGallery.*'
#include <QFont>

#include "editor/containers/ContainersFixture.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Builds one page of containers as XML text, paints it in two looks and three states, and
    // compares the resulting sheet with its reference. Button and Container write the elements
    // that GalleryControls nests into a page, and Shot paints the page as it stands. The test
    // takes its shots in the order of the rows: plain, edited, preview. Every edit is ended before
    // the next state begins, and preview is left before the page is cleared, so that one shot does
    // not show the state of another.
    QByteArray Button(const char* AID, const char* AText, int AX, int AY, int AW, int AZOrder)
    {
        return QStringLiteral(R"(<control controlID="%1" controlTypeID="Button" isShow="True" x="%2" y="%3" w="%4" )"
                              R"(h="34" zOrder="%5"><controlProperties><basic borderVisible="True"/><textSet>)"
                              R"(<text>%6</text></textSet></controlProperties></control>)")
            .arg(QLatin1String(AID))
            .arg(AX)
            .arg(AY)
            .arg(AW)
            .arg(AZOrder)
            .arg(QLatin1String(AText))
            .toUtf8();
    }

    // A container element: its kind, place, size, colour and border, and what it holds.
    QByteArray Container(const char* AKind, const char* AID, const char* ACaption, int AX, int AY, int AW, int AH,
                         int AZOrder, const char* ABasic, const QByteArray& AInside, const char* AExtra = "",
                         const char* AAfter = "")
    {
        // Three texts fill %1 to %3 in one go, the numbers then take the lowest marker left, %4 to
        // %8, and the last two texts fill %9 and %10. AInside is joined on after that, so a
        // percent sign in nested content is never taken for a marker.
        return QStringLiteral(
                   R"(<control controlID="%1" controlTypeID="%2" isShow="True" caption="%3" x="%4" y="%5" )"
                   R"(w="%6" h="%7" zOrder="%8" %9><controlProperties><basic %10/><groupChildrenDescriptors>)")
                   .arg(QLatin1String(AID), QLatin1String(AKind), QLatin1String(ACaption))
                   .arg(AX)
                   .arg(AY)
                   .arg(AW)
                   .arg(AH)
                   .arg(AZOrder)
                   .arg(QLatin1String(AExtra), QLatin1String(ABasic))
                   .toUtf8() +
            AInside + "</groupChildrenDescriptors>" + AAfter + "</controlProperties></control>";
    }

    QByteArray GalleryControls()
    {
        const char* border = R"(borderVisible="True" color="4294375935")";
        // Some children are too large on purpose. "Cut off" ends at 220 by 154 in a panel of 180
        // by 150, and "Below" ends at 164 in a view 150 high, so both show the clipping. The
        // "PopupPanel" kind is made by the fixture's factory as its test container.
        return Container("Panel", "P1", "Panel", 20, 40, 180, 150, 0, border,
                         Button("P1B", "Inside", 20, 20, 100, 0) + Button("P1C", "Cut off", 120, 120, 100, 1)) +
            Container("Panel", "P2", "Empty", 220, 40, 170, 150, 1, R"(borderVisible="True")", QByteArray()) +
            Container("ScrollView", "V1", "Scroll", 410, 40, 170, 150, 2, R"(borderVisible="True")",
                      Container("ScrollViewContentPanel", "V1C", "contentPanel", 0, 0, 170, 400, 0,
                                R"(alias="contentPanel" color="0")",
                                Button("V1B", "First", 20, 20, 110, 0) + Button("V1D", "Below", 20, 130, 110, 1)),
                      "", "<canHoriScroll>True</canHoriScroll>") +
            Container("Master", "M1", "Master", 600, 40, 120, 34, 3, "", Button("M1B", "Shared", 0, 0, 120, 0),
                      R"(masterID="C9000000-0000-4000-8000-000000000001")") +
            Container("PopupPanel", "C1", "Popup panel", 640, 120, 46, 46, 4, "",
                      Button("C1B", "Hidden", 10, 10, 80, 0));
    }

    class ContainersGallery : public ContainersTest {
    protected:
        QImage Shot()
        {
            // Large enough for the whole page: the controls end at x = 720 and y = 190.
            QImage picture(QSize(740, 230), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            Root()->PaintTo(painter);
            return picture;
        }
    };

    TEST_F(ContainersGallery, DrawsTheContainersInBothLooksEditedAndInPreview)
    {
        const QStringList rows = {QStringLiteral("editor"), QStringLiteral("edited"), QStringLiteral("preview")};
        const QStringList columns = {QStringLiteral("sketch"), QStringLiteral("wireframe")};
        const int cellW = 740;
        const int cellH = 230;
        const int labelH = 22;
        // The width is two cells and three margins of 10, 1510 in all; the height is three
        // labelled rows of 252 and 5 above and below, 766.
        QImage sheet(QSize(cellW * 2 + 30, (cellH + labelH) * 3 + 10), QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter painter(&sheet);
        QFont font;
        font.setPixelSize(13);
        painter.setFont(font);
        for (int column = 0; column < 2; ++column) {
            ASSERT_TRUE(ReloadCatalogueForLook(column == 0 ? McSketch : McWireframe));
            Load(GalleryControls());
            ASSERT_TRUE(qobject_cast<TVantMaster*>(Com("M1")));
            // The empty panel hovered shows its prompt.
            Com("P2")->SetIsHovered(true);
            QList<QImage> shots;
            shots << Shot();
            // Switched off again, or the prompt would also appear in the shots that follow.
            Com("P2")->SetIsHovered(false);
            Worker->EditGroup(qobject_cast<TVantGroup*>(Com("V1")), false);
            shots << Shot();
            // The scroll view's edit ends before the panel's begins, so the two edited states need
            // separate shots, which are put together below.
            Worker->EndEditAllGroup();
            Worker->EditGroup(qobject_cast<TVantGroup*>(Com("P2")), false);
            QImage edited = shots.last();
            {
                // The empty panel while edited, over the same page.
                QPainter over(&edited);
                // The strip from x = 200 to 400 holds just the empty panel, which spans 220 to
                // 390: the first panel ends at 200 and the scroll view starts at 410. Pasting it
                // therefore leaves the edited scroll view in place.
                const QImage panelShot = Shot();
                over.drawImage(QRect(200, 0, 200, cellH), panelShot, QRect(200, 0, 200, cellH));
            }
            // Put back only after the inner block has ended its painter, and in place of the
            // earlier shot, so the list still has one picture for each row.
            shots.last() = edited;
            Worker->EndEditAllGroup();
            Worker->SetIsPreview(true);
            shots << Shot();
            Worker->SetIsPreview(false);
            Worker->Clear(false, false);
            for (int row = 0; row < 3; ++row) {
                // The columns start at x = 10 and 760, the rows at y = 5, 257 and 509, with the
                // picture 22 below its label.
                const int x = 10 + column * (cellW + 10);
                const int y = 5 + row * (cellH + labelH);
                painter.setPen(Qt::black);
                painter.drawText(QRect(x, y, cellW, labelH), Qt::AlignLeft | Qt::AlignVCenter,
                                 columns[column] + QStringLiteral(", ") + rows[row]);
                painter.drawImage(QPoint(x, y + labelH), shots[row]);
            }
        }
        // The painter has to let go of the sheet before the picture is saved and compared.
        painter.end();
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("containers"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test

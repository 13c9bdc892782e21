// Draws the composite components and the popup panels into one sheet,
// build/gallery/popup-panels.png: in both looks, a phone page with a combo box, check boxes
// and radio buttons and the popup kinds closed (their cards), then each popup kind open with
// its content. Compared with its reference (tests/fixtures/gallery/popup-panels.png); a
// deliberate change updates it:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_editor --gtest_filter='PopupPanelsGallery.*'
#include "components/kinds/lists/VantList.h"
#include "editor/containers/PopupFixture.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // Paints the page through Shot, which gives a fresh white picture of the root group, and lays
    // the pictures out on one sheet. Each look is a row: the first column has every popup closed,
    // and each further column opens one panel, takes its picture and hides it again. Preview is
    // entered only after the closed picture is taken.
    class PopupPanelsGallery : public PopupTestBase {
    protected:
        QImage Shot()
        {
            QImage picture(QSize(320, 568), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            Root()->PaintTo(painter);
            return picture;
        }
    };

    TEST_F(PopupPanelsGallery, DrawsCompositesAndPopupKindsClosedAndOpen)
    {
        const QStringList kinds{QStringLiteral("PopupPanel"), QStringLiteral("HoverPanel"),
                                QStringLiteral("AlertWindow"), QStringLiteral("PopupMenu"),
                                QStringLiteral("SlidingDrawer")};
        const int cellW = 320;
        const int cellH = 568;
        const int labelH = 22;
        const int columns = 1 + int(kinds.size());
        // Five kinds give six columns, so the sheet is 330 * 6 + 10 = 1990 wide and 590 * 2 + 20 =
        // 1200 high.
        QImage sheet(QSize((cellW + 10) * columns + 10, (cellH + labelH) * 2 + 20),
                     QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter painter(&sheet);
        QFont font;
        font.setPixelSize(13);
        painter.setFont(font);
        const QStringList looks{QStringLiteral("sketch"), QStringLiteral("wireframe")};
        for (int look = 0; look < 2; ++look) {
            // The look is loaded before the page, so the components made below are created from
            // its catalogue.
            ASSERT_TRUE(ReloadCatalogueForLook(look == 0 ? McSketch : McWireframe));
            Load();
            auto* combo = Make<TCompositeComboBox>("CompositeComboBox", QPointF(20, 20));
            ASSERT_TRUE(combo);
            combo->SetWidth(280);
            Make<TCompositeCheckBox>("CompositeCheckBox", QPointF(20, 100));
            auto* unchecked = Make<TCompositeCheckBox>("CompositeCheckBox", QPointF(160, 100));
            unchecked->SetIsChecked(false);
            Make<TCompositeRadioButton>("CompositeRadioButton", QPointF(20, 140));
            auto* radio = Make<TCompositeRadioButton>("CompositeRadioButton", QPointF(160, 140));
            radio->SetIsChecked(false);
            QList<TVantPopupPanelBase*> panels;
            for (int i = 0; i < kinds.size(); ++i) {
                // Four panels fit in a row. The fifth, i = 4, wraps to (20, 320).
                auto* panel = qobject_cast<TVantPopupPanelBase*>(
                    Root()->CreateNewCom(kinds[i], QPointF(20 + (i % 4) * 70, 220 + (i / 4) * 100), false));
                ASSERT_TRUE(panel) << kinds[i].toStdString();
                panel->SetCaption(kinds[i]);
                // The background is turned on for all kinds, since some have it off by default.
                panel->SetIsShowBackground(true);
                // The content groups are transparent until something is put in them.
                if (qobject_cast<TVantPopupPanelContent*>(panel->Content()))
                    panel->Content()->SetColor(0xFFFFFFFF);
                panels << panel;
            }
            Root()->SelNone();
            // The rows start at 5 and 600. The second ends at 600 + 22 + 568 = 1190, inside the
            // sheet.
            const int y = 5 + look * (cellH + labelH + 5);
            painter.setPen(Qt::black);
            painter.drawText(QRect(10, y, cellW, labelH), Qt::AlignLeft | Qt::AlignVCenter,
                             looks[look] + QStringLiteral(": composites, popups closed"));
            painter.drawImage(QPoint(10, y + labelH), Shot());
            Worker->SetIsPreview(true);
            for (int i = 0; i < panels.size(); ++i) {
                // No effect is played, so the picture shows the content at rest and does not
                // depend on an animation's timing.
                panels[i]->SetAniType_Mobile(aniNone);
                Fire(panels[i], 0);
                Run(300);
                const int x = 10 + (i + 1) * (cellW + 10);
                painter.drawText(QRect(x, y, cellW, labelH), Qt::AlignLeft | Qt::AlignVCenter,
                                 kinds[i] + QStringLiteral(" open"));
                painter.drawImage(QPoint(x, y + labelH), Shot());
                // Hiding the panel keeps it out of the next column's picture.
                Fire(panels[i], 1);
                Run(300);
            }
            Worker->SetIsPreview(false);
            Worker->Clear(false, false);
        }
        // The painter has to let go of the sheet before the image is saved and compared.
        painter.end();
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("popup-panels"));
        // An empty text means the sheet matches its reference.
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test

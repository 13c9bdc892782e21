// Draws the colour controls into one sheet, build/gallery/toolkit-colours.png, for a
// reviewer to look at: swatches in their forms and three drop-downs (the inspector's with
// recent colours and both favourite sections, a gradient with the colour area, a plain
// picker). Compared with its committed reference (tests/fixtures/gallery/toolkit-colours.png);
// a deliberate change updates it with VANTPLEX_UPDATE_REFERENCES=1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>

#include "controls/ControlEx.h"
#include "controls/colors/ComboColorBox.h"
#include "support/PictureCompare.h"

#include "ColorTestHelpers.h"

namespace {

// Widget that is nothing but a drawing surface: the test fills its lists with positions and texts
// or images, and they are painted in one go when the sheet is grabbed. The colour boxes are its
// child widgets, so they paint themselves on top.
class TColourSheet : public QWidget {
public:
    // The rightmost drop-down starts at x 640 and is 282 wide, so it ends at 922, inside the 940
    // pixels. A wider panel needs a wider sheet.
    TColourSheet() { resize(940, 650); }
    QList<std::pair<QPoint, QString>> Captions;
    QList<std::pair<QPoint, QImage>> DropDowns;
    // Pictures drawn three times their size.
    QList<std::pair<QPoint, QImage>> Enlarged;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF7, 0xF8, 0xFA));
        QFont font;
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(QColor(0x6B, 0x6F, 0x76));
        // Here the point is the left end of the text's baseline, while for the pictures below it
        // is the top left corner. A caption at y 86 therefore sits just above a picture at y 96.
        for (const auto& [at, text] : Captions)
            p.drawText(at, text);
        for (const auto& [at, picture] : DropDowns) {
            // A soft shadow under each drop-down, as a window would have.
            for (int k = 1; k <= 3; ++k)
                p.fillRect(QRect(at + QPoint(k, k), picture.size()), QColor(0, 0, 0, 14));
            // Painted after the shadow rectangles, so that only their strips to the right and
            // below stay visible. The three overlap next to the picture and thin out to one layer
            // at 3 pixels, which makes the edge soft.
            p.drawImage(at, picture);
        }
        // No smoothing hint is set on the painter, so the scaling repeats pixels in 3 by 3 blocks
        // and single pixels can be judged.
        for (const auto& [at, picture] : Enlarged)
            p.drawImage(QRect(at, picture.size() * 3), picture);
    }
};

// The drop-down as it shows, grabbed from its open window.
QImage GrabDropDown(TUxComboColorBox* ABox, const std::function<void()>& AWhileOpen = {})
{
    ABox->PopupBox();
    // EXPECT rather than ASSERT, because the function returns a picture and ASSERT needs a void
    // function. The callback runs after this wait, so hover events reach a panel that is already
    // on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(ABox->Popup()->PopupForm()));
    if (AWhileOpen)
        AWhileOpen();
    // Runs what the opening and the callback have queued, so that the grab shows their result. The
    // picture is a copy and stays valid after the box closes.
    QCoreApplication::processEvents();
    const QImage picture = ABox->Panel()->grab().toImage();
    ABox->Close();
    return picture;
}

} // namespace

TEST(ColourGallery, WritesToolkitColoursPicture)
{
    TColourSheet sheet;
    sheet.Captions << std::pair{QPoint(20, 24),
                                QStringLiteral("TUxComboColorBox: solid, translucent, gradient, "
                                               "light, no colour; TUxColorBox plain")};
    // The third entry is a placeholder: that box gets its gradient after the loop. The last one is
    // also zero and stays so, as the swatch without a colour.
    const TAlphaColor colours[] = {0xFF2F80EDu, 0x802F80EDu, 0, 0xFFFFFFFFu, 0x00000000u};
    QList<TUxComboColorBox*> boxes;
    int x = 20;
    for (TAlphaColor colour : colours) {
        auto* box = new TUxComboColorBox(&sheet);
        box->move(x, 34);
        box->SetColor(colour);
        boxes << box;
        // The boxes land at x 20, 92, 164, 236 and 308, and x leaves the loop at 380, where the
        // plain swatch goes.
        x += 72;
    }
    boxes[2]->SetGradient(TFillGradient{0xFFFFB000u, 0xFFE5366Fu, 0, 1, 0});
    auto* plainSwatch = new TUxColorBox(&sheet);
    plainSwatch->setGeometry(x, 34, 40, 22);
    plainSwatch->SetColor(0xFF27AE60u);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    // The inspector's drop-down: recent colours, both favourite sections open, a hovered
    // favourite showing its remove flag.
    QList<TColorValue> recent, project, local;
    for (TAlphaColor c :
         {0xFFE5366Fu, 0xFF2F80EDu, 0xFF27AE60u, 0xFFFFB000u, 0xFF333333u, 0xFF9B51E0u, 0xFFCCCCCCu, 0xFF56CCF2u})
        recent << colortest::Solid(c);
    // Two of these fourteen are translucent (alpha 0x80 and 0x40), so the list also shows how such
    // cells are drawn.
    for (TAlphaColor c : {0xFF2F80EDu, 0xFF1A4F96u, 0xFFEAF2FDu, 0x802F80EDu, 0xFF27AE60u, 0xFFF2994Au, 0xFFEB5757u,
                          0xFF4F4F4Fu, 0xFFBDBDBDu, 0xFFFFFFFFu, 0xFF000000u, 0xFF9B51E0u, 0xFF56CCF2u, 0x40EB5757u})
        project << colortest::Solid(c);
    for (TAlphaColor c : {0xFF333333u, 0xFF41C7DBu, 0xFFFFF2CCu})
        local << colortest::Solid(c);
    auto* inspector = new TUxComboColorBox(&sheet);
    inspector->move(20, 70);
    inspector->SetLocalRecentColors(&recent);
    inspector->SetProjectFavoriteColors(&project);
    inspector->SetLocalFavoriteColors(&local);
    inspector->SetIsUseGradient(false);
    inspector->SetShowRecentColors(true);
    inspector->SetShowFavoriteolors(true);
    inspector->SetExpandModes({emFavorite, emGlobalFavorite});
    inspector->SetColor(0xFF2F80EDu);
    sheet.Captions << std::pair{QPoint(20, 86), QStringLiteral("the inspector's drop-down")};
    // The callback hovers the fifth project favourite and then a cell of the colour grid. No leave
    // event is sent between them, so the favourite keeps its hovered look in the picture.
    sheet.DropDowns << std::pair{QPoint(20, 96), GrabDropDown(inspector, [&] {
                                     colortest::Enter(inspector->ProjectFavColorSelector()->Items()[4]);
                                     colortest::Enter(
                                         dynamic_cast<QWidget*>(inspector->ColorGrid()->childAt(150, 111)));
                                 })};

    // A gradient with the colour area open.
    auto* gradient = new TUxComboColorBox(&sheet);
    gradient->move(330, 70);
    gradient->SetExpandModes({emAdvance});
    gradient->SetGradient(TFillGradient{0xFFFFB000u, 0xFFE5366Fu, 0, 1, 45});
    sheet.Captions << std::pair{QPoint(330, 86), QStringLiteral("linear gradient and colour area")};
    sheet.DropDowns << std::pair{QPoint(330, 96), GrabDropDown(gradient)};

    // A plain picker.
    auto* plain = new TUxComboColorBox(&sheet);
    plain->move(640, 70);
    plain->SetIsUseGradient(false);
    plain->SetColor(0xFF33CC99u);
    sheet.Captions << std::pair{QPoint(640, 86), QStringLiteral("plain picker")};
    sheet.DropDowns << std::pair{QPoint(640, 96), GrabDropDown(plain)};
    // The pictures of the drop-down, three times their size.
    sheet.Captions << std::pair{QPoint(20, 586),
                                QStringLiteral("copy, angle, colour area, no colour, expanded, "
                                               "collapsed, add, remove (x3)")};
    x = 20;
    for (const char* name : {"color_box_copy", "color_box_angle", "color_box_advColor", "color_box_nullColor",
                             "color_box_up", "color_box_down", "color_box_plus", "color_box_delete"}) {
        const QImage picture = ColorBoxPicture(QLatin1String(name));
        // Stops at a picture name that yields nothing and prints the name, instead of leaving a
        // blank place on the sheet.
        ASSERT_FALSE(picture.isNull()) << name;
        sheet.Enlarged << std::pair{QPoint(x, 596), picture};
        // At three times their size, pictures up to 20 pixels wide fit this step without touching.
        x += 60;
    }
    // Index 0 is the inspector and 2 the plain picker, in the order they were added. The sizes are
    // those the layout test expects, and as image sizes they count device pixels, so they hold at
    // a pixel ratio of 1.
    ASSERT_EQ(sheet.DropDowns[0].second.size(), QSize(282, 398));
    ASSERT_EQ(sheet.DropDowns[2].second.size(), QSize(282, 238));
    // These boxes served only to open their drop-downs. Hidden, they cannot show up at y 70
    // between the swatches and the captions.
    for (TUxComboColorBox* box : {inspector, gradient, plain})
        box->hide();

    const QImage picture = vantplex::test::GrabWindow(&sheet);
    const QString difference = vantplex::test::SaveGalleryPicture(picture, QStringLiteral("toolkit-colours"));
    // An empty text means the sheet matches its reference; otherwise the text becomes the failure
    // message.
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

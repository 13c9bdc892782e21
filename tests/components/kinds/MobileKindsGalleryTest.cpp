// Draws the mobile kinds into one sheet, build/gallery/kinds-mobile.png, in both looks:
// device frames upright and turned, the phone's screen states, the bars on black and on
// white, keyboards, switches, the avatar, the mock screens, the charts and the page
// indicator. Compared with its reference (tests/fixtures/gallery/kinds-mobile.png); a
// deliberate change updates it:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='MobileKindsGallery.*'
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

#include "KindsFixture.h"
#include "components/kinds/mobile/VantDeviceFrames.h"
#include "components/kinds/mobile/VantMobileBars.h"
#include "components/kinds/mobile/VantMobileKinds.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

class MobileKindsGallery : public KindsTestBase {};

// One picture of the sheet: the component is made from Kind, changed by Setup before it is
// painted, rendered at Zoom and captioned with Label. Setup is called without a check, so a cell
// that changes nothing still needs a callable, here none.
struct TMobileCell {
    QString Label;
    const char* Kind;
    qreal Zoom;
    std::function<void(TVantComponent*)> Setup;
};

TEST_F(MobileKindsGallery, DrawsTheMobileKindsInBothLooks)
{
    // Builds a Setup that turns a frame and, when the frame is also a phone, sets its screen
    // state. The first cast is used unchecked, so this suits only kinds derived from
    // TVantDeviceFrameBase; pads skip the second step and may leave AType at its default.
    const auto frame = [](TDirection ADirection, TPhoneType AType = PtAllWhite) {
        return [ADirection, AType](TVantComponent* c) {
            qobject_cast<TVantDeviceFrameBase*>(c)->SetFrameDirection(ADirection);
            if (auto* phone = qobject_cast<TVantPhoneBase*>(c))
                phone->SetPhoneType(AType);
        };
    };
    const auto colour = [](TAlphaColor AColor) { return [AColor](TVantComponent* c) { c->SetColor(AColor); }; };
    const auto none = [](TVantComponent*) {};
    // At this zoom a 702 high frame comes to about 211 pixels, which lets seven frames share one
    // row.
    const qreal f = 0.3;
    const QList<QList<TMobileCell>> rows = {
        {{"iPad", "IPad", f, frame(SmVert)},
         {"iPad turned", "IPad", f, frame(SmHori)},
         {"tablet turned", "TabletPC", f, frame(SmHori)},
         {"iPhone top+bottom", "IPhone", f, frame(SmVert, PtTopAndBottom)},
         {"phone top only", "Phone", f, frame(SmVert, PtTopOnly)},
         {"phone all black", "Phone", f, frame(SmVert, PtAllBlack)},
         {"iPhone turned", "IPhone", f, frame(SmHori, PtTopOnly)}},
        {{"iOS bar on black", "StatusBar(IOS)", 1, colour(0xFF000000)},
         {"iOS bar on white", "StatusBar(IOS)", 1, colour(0xFFFFFFFF)},
         {"Android bar on black", "StatusBar(Android)", 1, colour(0xFF000000)},
         {"Android bar on white", "StatusBar(Android)", 1, colour(0xFFFFFFFF)}},
        {{"navigation bar", "NavigationBar", 1, none},
         {"navigation bar on white", "NavigationBar", 1, colour(0xFFFFFFFF)},
         {"top action bar", "Top ActionBar", 1, none},
         {"contextual bar", "Contexual ActionBar", 1, [](TVantComponent* c) { c->SetHeight(48); }}},
        {{"keyboard", "Keyboard", 1, none},
         {"keyboard wide", "Keyboard", 0.66,
          [](TVantComponent* c) { qobject_cast<TVantKeyboard*>(c)->SetKeyboardDirection(SmHori); }},
         {"quick contact", "QuickContact", 0.45, none},
         {"time picker", "TimePicker", 0.45, none},
         {"clock", "TimePicker2", 0.45, none}},
        {{"switch on", "Switch", 1, none},
         {"switch off", "Switch", 1, [](TVantComponent* c) { qobject_cast<TVantSwitch*>(c)->SetIsOpen(false); }},
         {"iOS on", "SwitchIOS", 1, none},
         {"iOS off", "SwitchIOS", 1, [](TVantComponent* c) { qobject_cast<TVantIosSwitch*>(c)->SetIsOpen(false); }},
         {"avatar", "Avatar(Mobile)", 1, none},
         {"column chart", "ColumnChart", 0.6, none},
         {"bar chart", "BarChart", 0.6, none},
         {"page indicator", "PageControl", 1, none}},
    };
    const int gap = 12, captionH = 22, titleH = 34, pageW = 1480;
    // Each look's block: a title, then the rows, each as high as its tallest picture.
    QList<QList<QImage>> pictures[2];
    // Grown row by row in the first pass, because the sheet's height must be known before painting
    // on it starts.
    int blockH[2] = {titleH, titleH};
    const TVantComponentSkinType looks[] = {McSketch, McWireframe};
    for (int b = 0; b < 2; ++b) {
        UseLook(looks[b]);
        for (const QList<TMobileCell>& row : rows) {
            QList<QImage> images;
            int rowH = 0, rowW = gap;
            for (const TMobileCell& cell : row) {
                TVantComponent* com = Make(cell.Kind);
                // An unknown kind fails the test but leaves a null picture in its place, so
                // pictures[b][r] keeps the same indexes as rows[r] for the drawing loop.
                if (!com) {
                    ADD_FAILURE() << "no component of kind " << cell.Kind;
                    images.append(QImage());
                    continue;
                }
                cell.Setup(com);
                images.append(Render(com, cell.Zoom));
                rowH = std::max(rowH, images.last().height());
                // A cell is at least 110 wide to give its caption room: a 48 wide avatar takes 110
                // + 12 = 122. The drawing loop uses the same minimum, and the two must agree for
                // the width check to mean anything.
                rowW += std::max(images.last().width(), 110) + gap;
                ClearPage();
            }
            // A wider row would be cut off at the sheet's right edge. The check does not stop the
            // test, so the sheet is still drawn and can be looked at.
            EXPECT_LE(rowW, pageW);
            blockH[b] += rowH + captionH + gap;
            pictures[b].append(images);
        }
    }
    QImage sheet(pageW, blockH[0] + blockH[1], QImage::Format_ARGB32);
    sheet.fill(0xFFEEEEEE);
    QPainter p(&sheet);
    QFont font = p.font();
    // Pixel sizes, unlike point sizes, do not depend on the image's resolution setting.
    font.setPixelSize(12);
    int top = 0;
    for (int b = 0; b < 2; ++b) {
        QFont bold = font;
        bold.setBold(true);
        bold.setPixelSize(13);
        p.setFont(bold);
        p.setPen(0xFF333333);
        p.drawText(QRect(12, top, pageW - 24, titleH), Qt::AlignLeft | Qt::AlignVCenter,
                   b == 0 ? "sketch" : "wireframe");
        p.setFont(font);
        int y = top + titleH;
        for (int r = 0; r < rows.size(); ++r) {
            // The first pass did not keep the row height, so it is worked out again from the
            // stored pictures.
            int x = gap, rowH = 0;
            for (const QImage& image : pictures[b][r])
                rowH = std::max(rowH, image.height());
            for (int i = 0; i < rows[r].size(); ++i) {
                const QImage& image = pictures[b][r][i];
                const int cellW = std::max(image.width(), 110);
                // Centred in its cell and standing on the row's common bottom line: a 47 wide
                // picture in a 110 wide cell moves right by 31.5.
                p.drawImage(QPointF(x + (cellW - image.width()) / 2.0, y + rowH - image.height()), image);
                p.setPen(0xFF555555);
                // The caption reaches half a gap beyond its cell on both sides, so neighbouring
                // captions meet without overlapping.
                p.drawText(QRect(x - gap / 2, y + rowH + 2, cellW + gap, captionH - 4), Qt::AlignCenter,
                           rows[r][i].Label);
                x += cellW + gap;
            }
            y += rowH + captionH + gap;
        }
        // y has grown by the same sums as blockH, so the next title starts exactly where this
        // block ends.
        top += blockH[b];
    }
    p.end();
    // The result is a message, and a text other than the empty one fails the test and is printed
    // with it.
    EXPECT_EQ(SaveGalleryPicture(sheet, QStringLiteral("kinds-mobile")), "");
}

} // namespace

// Draws the first kinds into one sheet, build/gallery/kinds.png, for a reviewer to look
// at: each kind in both looks on phone and desktop pages, the button in its three states,
// with and without an icon, dark and light, with Chinese and English texts. The sheet is
// compared with its committed reference (tests/fixtures/gallery/kinds.png); a deliberate
// change updates it in the same commit:
// VANTPLEX_UPDATE_REFERENCES=1 build/tests/test_components --gtest_filter='KindsGallery.*'
#include <QDir>
#include <functional>

#include "KindsFixture.h"
#include "components/kinds/VantButton.h"
#include "components/kinds/VantTextInput.h"
#include "support/PictureCompare.h"

using namespace vantplex::test;

namespace {

class KindsGallery : public KindsTestBase {};

bool HasInk(const QImage& AImage)
{
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (AImage.pixel(x, y) != 0xFFFFFFFFu)
                return true;
    return false;
}

TEST_F(KindsGallery, DrawsEachKindInBothLooksOnPhoneAndDesktopPages)
{
    struct TCell {
        QString Label;
        const char* Kind;
        bool Chinese;
        std::function<void(TVantComponent*)> Setup;
    };
    const auto button = [](TVantComponent* c) { return qobject_cast<TVantButton*>(c); };
    // Buttons with an icon take the size of their content.
    const auto withIcon = [button](TVantComponent* c) {
        button(c)->SetComponentPropValue("IconAsset", "HomeMobile.png");
        button(c)->SetIsAutoSize(true);
    };
    const QList<TCell> cells = {
        {"button", "Button", true, [](TVantComponent*) {}},
        {"selected", "Button", true, [button](TVantComponent* c) { button(c)->SetButtonStatus(BsSelected); }},
        {"focused", "Button", true, [button](TVantComponent* c) { button(c)->SetButtonStatus(BsFocused); }},
        {"with icon", "Button", false,
         [button, withIcon](TVantComponent* c) {
             withIcon(c);
             button(c)->SetText(QStringLiteral("Home"));
         }},
        {"dark, icon", "Button", false,
         [button, withIcon](TVantComponent* c) {
             withIcon(c);
             button(c)->SetColor(0xFF2F4F8F);
             button(c)->SetIconColor(0xFFFFFFFF);
             button(c)->SetBorderColor(0xFF1F3566);
             button(c)->SetText(QStringLiteral("Sign in"));
         }},
        {"light", "Button", false,
         [button](TVantComponent* c) {
             button(c)->SetColor(0xFFF2F2F2);
             button(c)->SetText(QStringLiteral("Cancel"));
         }},
        {"text input", "TextInput", true, [](TVantComponent*) {}},
        {"text input", "TextInput", false,
         [](TVantComponent* c) { qobject_cast<TVantTextComponent*>(c)->SetText(QStringLiteral("Your name")); }},
        {"label", "Label", true, [](TVantComponent*) {}},
        {"label", "Label", false, [](TVantComponent*) {}},
        {"link", "Link", true, [](TVantComponent*) {}},
        {"link", "Link", false, [](TVantComponent*) {}},
    };
    struct TBlock {
        TVantComponentSkinType Look;
        TVantPlatform Platform;
        QString Title;
    } const blocks[] = {{McSketch, MtMobile, "sketch, phone page"},
                        {McSketch, MtDesktop, "sketch, desktop page"},
                        {McWireframe, MtMobile, "wireframe, phone page"},
                        {McWireframe, MtDesktop, "wireframe, desktop page"}};

    const int cols = 6, cellW = 240, cellH = 124, titleH = 34;
    const qreal zoom = 1.5;
    const int rowsPerBlock = (cells.size() + cols - 1) / cols;
    const int blockH = titleH + rowsPerBlock * cellH;
    QImage sheet(cols * cellW, 4 * blockH, QImage::Format_ARGB32);
    sheet.fill(0xFFEEEEEE);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    // Renders by block, for comparing the looks.
    QList<QList<QImage>> renders;
    for (int b = 0; b < 4; ++b) {
        const TBlock& block = blocks[b];
        UseLook(block.Look);
        UsePlatform(block.Platform);
        const int top = b * blockH;
        p.setPen(0xFF333333);
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QRect(12, top, sheet.width() - 24, titleH), Qt::AlignLeft | Qt::AlignVCenter, block.Title);
        p.setFont(font);
        renders.append(QList<QImage>());
        for (int i = 0; i < cells.size(); ++i) {
            const TCell& cell = cells[i];
            Language = cell.Chinese ? QStringLiteral("中文简体") : QStringLiteral("English");
            TVantComponent* com = Make(cell.Kind);
            ASSERT_TRUE(com) << cell.Kind;
            cell.Setup(com);
            const QImage image = Render(com, zoom);
            EXPECT_TRUE(HasInk(image)) << block.Title.toStdString() << ": " << cell.Label.toStdString();
            renders.last().append(image);

            const QRect area((i % cols) * cellW, top + titleH + (i / cols) * cellH, cellW, cellH);
            const QRect page = area.adjusted(6, 0, -6, -28);
            p.fillRect(page, Qt::white);
            p.drawImage(QPointF(page.center().x() - image.width() / 2, page.center().y() - image.height() / 2), image);
            p.setPen(0xFF555555);
            p.drawText(QRect(area.left(), area.bottom() - 26, cellW, 22), Qt::AlignCenter,
                       cell.Label + (cell.Chinese ? QStringLiteral(" (中文)") : QString()));
            ClearPage();
        }
    }
    p.end();
    // Each kind's two looks differ on both pages (in some of its cells: under the Chinese
    // interface both looks write with the system font).
    for (const char* kind : {"Button", "TextInput", "Label", "Link"}) {
        for (int platform = 0; platform < 2; ++platform) {
            int differing = 0;
            for (int i = 0; i < cells.size(); ++i)
                differing += QLatin1String(cells[i].Kind) == QLatin1String(kind) &&
                    renders[platform][i] != renders[2 + platform][i];
            EXPECT_GT(differing, 0) << kind << " platform " << platform;
        }
    }

    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    QDir().mkpath(dir);
    ASSERT_TRUE(sheet.save(dir + "/kinds.png"));
    const QString difference = CheckAgainstReference(sheet, QStringLiteral("gallery/kinds"));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace

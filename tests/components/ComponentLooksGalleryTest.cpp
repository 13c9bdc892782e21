// Draws what the component base paints over the kinds' faces into one sheet,
// build/gallery/component-looks.png, for a reviewer to look at: selection and hover
// frames, the hidden look, the link, back-link, interaction and remark flags, scroll
// bars in both looks (enabled and disabled), and the link areas of preview.
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include "VantGroupFakes.h"
#include "components/VantComModels.h"
#include "foundation/drawing/AppRes.h"

using namespace vantplex::test;

namespace {

// A plain face: a light panel with its caption, so that the looks show over something.
class TGalleryKind : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
    // Saving and restoring the painter keeps this pen, brush, font and render hint from affecting
    // whatever is painted over the face with the same canvas.
    void DrawFace(QPainter& ACanvas) override
    {
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        ACanvas.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
        ACanvas.setBrush(QColor(0xFA, 0xFA, 0xFA));
        // The inset leaves a free margin along the edge, where frames can be told apart from the
        // face. A width of 120 leaves 113 for the panel.
        ACanvas.drawRoundedRect(LocalRect().adjusted(3.5, 3.5, -3.5, -3.5), 4, 4);
        QFont font = ACanvas.font();
        font.setPixelSize(11);
        ACanvas.setFont(font);
        ACanvas.setPen(QColor(0x55, 0x55, 0x55));
        ACanvas.drawText(LocalRect(), Qt::AlignCenter, Caption());
        ACanvas.restore();
    }
};

class ComponentLooksGallery : public GroupTestBase {
protected:
    void SetUp() override
    {
        GroupTestBase::SetUp();
        Factory.RegisterClass<TGalleryKind>("GalleryKind");
    }
};

TEST_F(ComponentLooksGallery, RendersTheLooksIntoOneSheet)
{
    // The defaults let most cells give just a label and a setup. The fields are filled in order,
    // so a cell that sets Look must also state Preview, as the sketch one does.
    struct TCell {
        QString Label;
        std::function<void(TVantComponent*)> Setup;
        bool Preview = false;
        TVantComponentSkinType Look = McWireframe;
    };
    auto link = [](TVantComponent* c, const QString& ATarget) { c->Links().Items()[0]->SetTargetPageID(ATarget); };
    // The component is made its own target, so a cell needs no second component to show an
    // interaction.
    auto entry = [](TVantComponent* c) {
        c->AddInteractiveCmd(c->InteractiveEntries().Items[0], EventClick, c, "Move", true);
    };
    // The position in this list decides the place in the sheet and the number in the caption, so
    // inserting a cell shifts the ones after it.
    const QList<TCell> cells = {
        {"plain", [](TVantComponent*) {}},
        {"hovered", [](TVantComponent* c) { c->SetIsHovered(true); }},
        {"selected", [](TVantComponent* c) { c->SetIsSelected(true); }},
        {"selected, fixed place",
         [](TVantComponent* c) {
             c->SetIsSelected(true);
             c->SetCanMove(false);
         }},
        {"size locked",
         [](TVantComponent* c) {
             c->SetIsSelected(true);
             c->SetSizeLocked(true);
         }},
        {"auto size",
         [](TVantComponent* c) {
             c->SetIsSelected(true);
             c->SetIsAutoSize(true);
         }},
        {"hidden (editor)", [](TVantComponent* c) { c->SetIsShow(false); }},
        {"page link", [link](TVantComponent* c) { link(c, "page2"); }},
        {"back link", [link](TVantComponent* c) { link(c, LinkTargetBack); }},
        {"interaction", [entry](TVantComponent* c) { entry(c); }},
        {"link, interaction, remark",
         [link, entry](TVantComponent* c) {
             link(c, "page2");
             entry(c);
             c->SetRemarkText("note");
         }},
        {"remark", [](TVantComponent* c) { c->SetRemarkText("note"); }},
        {"scroll bars (wireframe)",
         [](TVantComponent* c) {
             c->SetShowVerticalScrollBar(true);
             c->SetShowHorizontalScrollBar(true);
         }},
        {"scroll bars (sketch)",
         [](TVantComponent* c) {
             c->SetShowVerticalScrollBar(true);
             c->SetShowHorizontalScrollBar(true);
         },
         false, McSketch},
        {"disabled scroll bars",
         [](TVantComponent* c) {
             c->SetShowVerticalScrollBar(true);
             c->SetShowHorizontalScrollBar(true);
             c->SetStatus(MsDisabled);
         }},
        {"preview: page link",
         [link](TVantComponent* c) {
             link(c, "page2");
             c->SetLinkAreaOpacity(0.3f);
         },
         true},
        {"preview: interaction",
         [entry](TVantComponent* c) {
             entry(c);
             c->SetLinkAreaOpacity(0.3f);
         },
         true},
        {"preview: hidden", [](TVantComponent* c) { c->SetIsShow(false); }, true},
    };

    const int cols = 6, zoom = 2, comW = 120, comH = 64;
    // The component and its margins are scaled by the zoom, while the 24 for the label is in sheet
    // pixels. This gives cells of 300 by 192.
    const int cellW = (comW + 30) * zoom, cellH = (comH + 20) * zoom + 24;
    // Rounds up so that a part-filled last row still gets its space: 18 cells give (18 + 5) / 6 =
    // 3 rows.
    const int rows = (cells.size() + cols - 1) / cols;
    QImage sheet(cols * cellW, rows * cellH, QImage::Format_ARGB32);
    sheet.fill(0xFFEDEDED);
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    for (int i = 0; i < cells.size(); ++i) {
        const TCell& cell = cells[i];
        // The look is shared state and not part of the component, so it is set again for each cell
        // before its component is made. Otherwise the cell after the sketch one would be drawn as
        // a sketch too.
        ComModelManager()->Init(cell.Look);
        GetResourceManager()->Clear();
        // The cell before may have left preview on. Components are created and set up with it off,
        // and it is switched on just for painting.
        Worker.Preview = false;
        auto* com = static_cast<TGalleryKind*>(Root->CreateNewCom("GalleryKind", {0, 0}, false));
        com->SetSize({comW, comH});
        com->SetCaption(QStringLiteral("Button %1").arg(i + 1));
        cell.Setup(com);
        Worker.Preview = cell.Preview;

        // Fills the sheet row by row: index 7 is column 1 of row 1, so its corner is at (300,
        // 192).
        const QRect area((i % cols) * cellW, (i / cols) * cellH, cellW, cellH);
        p.fillRect(area.adjusted(6, 6, -6, -30), Qt::white);
        p.save();
        // Moving comes before scaling, so the offset is in sheet pixels. With 30 on the left and
        // 240 for the component, 30 remain on the right.
        p.translate(area.left() + 15 * zoom, area.top() + 10 * zoom);
        p.scale(zoom, zoom);
        com->PaintTo(p);
        // The label has to be drawn without the zoom and the offset, because its rectangle is
        // given in sheet pixels.
        p.restore();
        p.setPen(0xFF444444);
        p.drawText(QRect(area.left(), area.bottom() - 28, cellW, 22), Qt::AlignCenter, cell.Label);
        // Removed before the next round switches the look, so no component lives on under a look
        // it was not made for.
        delete com;
    }
    // The painter must let go of the image before it is saved.
    p.end();
    // The worker setting and both managers are put back, since the managers outlive this test and
    // would pass the last look on.
    Worker.Preview = false;
    ComModelManager()->Clear();
    GetResourceManager()->Clear();
    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    QDir().mkpath(dir);
    // Writing the file is the one thing checked here. How the looks come out is left to the eye.
    ASSERT_TRUE(sheet.save(dir + "/component-looks.png"));
}

} // namespace

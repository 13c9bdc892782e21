// Draws what interactions do over time into one sheet, build/gallery/interaction-frames.png,
// for a reviewer to look at: one row per command (move, fade, turn, scale, resize, an
// eased move), one column per moment of a 200 ms animation on the fake clock, with the
// component's starting place outlined.
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include "PlayerFixture.h"

using namespace vantplex::test;

namespace {

// A plain face: a rounded panel with its caption.
class TFrameKind : public TVantComponent {
public:
    using TVantComponent::TVantComponent;
    void DrawFace(QPainter& ACanvas) override
    {
        // The painter is shared with whatever is drawn next, so the hint, pen, brush and font set
        // here are undone at the end.
        ACanvas.save();
        ACanvas.setRenderHint(QPainter::Antialiasing, true);
        ACanvas.setPen(QPen(QColor(0x41, 0xC7, 0xD6), 1.5));
        ACanvas.setBrush(QColor(0xE8, 0xF8, 0xFA));
        // A pen 1.5 wide reaches 0.75 beyond the outline on each side; the inset of 1 keeps the
        // whole stroke inside the component.
        ACanvas.drawRoundedRect(LocalRect().adjusted(1, 1, -1, -1), 6, 6);
        QFont font = ACanvas.font();
        font.setPixelSize(13);
        ACanvas.setFont(font);
        ACanvas.setPen(QColor(0x33, 0x33, 0x33));
        ACanvas.drawText(LocalRect(), Qt::AlignCenter, Caption());
        ACanvas.restore();
    }
};

class InteractionFramesGallery : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        Factory.RegisterClass<TFrameKind>("FrameKind");
        // Root is as large as one cell of the sheet, so painting it fills a cell without scaling.
        Root->SetSize({200, 120});
    }
};

TEST_F(InteractionFramesGallery, RendersFramesOfEachCommand)
{
    struct TRow {
        QString Label;
        QString Command;
        QString Caption;
        TParams Params;
    };
    const QList<TRow> rows = {
        {"Move by 60", "Move", "Move", {{"ByX", 60}}},
        {"Fade out", "Change Visibility", "Fade", {{"Value", 1}}},
        {"Rotate 90° clockwise", "Rotate", "Rotate", {{"ToAngle", 90}}},
        {"Scale 1.5 about the centre", "Scale", "Scale", {{"ToScaleX", 1.5}, {"ToScaleY", 1.5}}},
        {"Resize +40 × 20, centre", "Resize", "Resize", {{"ToWidth", 40}, {"ToHeight", 20}}},
        {"Move, bounce out",
         "Move",
         "Move",
         {{"ByX", 60}, {"AniInterpolation", aiBounce}, {"AniInterpolationTypeOut", true}}},
    };
    // The moments rise because one animation is stepped through all columns, and the last equals
    // the duration so that the final state is drawn too.
    const QList<int> moments = {0, 50, 100, 150, 200};
    const int labelW = 190, cellW = 200, cellH = 120, headerH = 28;
    // Five columns and six rows give 190 + 5 * 200 = 1190 by 28 + 6 * 120 = 748 pixels.
    QImage sheet(labelW + moments.size() * cellW, headerH + rows.size() * cellH, QImage::Format_ARGB32);
    sheet.fill(0xFFF4F4F4);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont font = p.font();
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(0x66, 0x66, 0x66));
    for (int c = 0; c < moments.size(); ++c)
        p.drawText(QRect(labelW + c * cellW, 0, cellW, headerH), Qt::AlignCenter,
                   QStringLiteral("%1 ms").arg(moments[c]));

    // In a cell of 200 by 120 this leaves room to move: shifted by 60 the box spans 100 to 180,
    // and scaled by 1.5 about its centre it spans 20 to 140.
    const QRectF start(40, 40, 80, 40);
    for (int r = 0; r < rows.size(); ++r) {
        const TRow& row = rows[r];
        auto* com = static_cast<TFrameKind*>(Root->CreateNewCom("FrameKind", start.topLeft(), false));
        com->SetPosition(start.topLeft());
        com->SetSize(start.size());
        com->SetCaption(row.Caption);
        com->GetXmlNode();
        TParams params = row.Params;
        // Gives each row the same 200 ms, so the rows themselves list only what sets them apart.
        params.prepend({"AniDuration", 200});
        // The component is both the trigger and the target of its command, so firing it animates
        // itself.
        AddCommand(com, com, row.Command, params);
        EnterPreview();
        FireAndStart(com);

        const int top = headerH + r * cellH;
        p.setPen(QColor(0x33, 0x33, 0x33));
        p.drawText(QRect(12, top, labelW - 12, cellH), Qt::AlignVCenter | Qt::AlignLeft, row.Label);
        for (int c = 0; c < moments.size(); ++c) {
            // The clock moves first and the cell is painted straight after, since Root shows only
            // the current moment.
            At(moments[c]);
            const QRect cell(labelW + c * cellW, top, cellW, cellH);
            p.fillRect(cell.adjusted(4, 4, -4, -4), Qt::white);
            p.save();
            // The clip is set before the translation because the cell is given in sheet
            // coordinates. It keeps a component that moves or grows from painting over the
            // neighbouring cells.
            p.setClipRect(cell.adjusted(4, 4, -4, -4));
            p.translate(cell.topLeft());
            p.setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            // The inset of half a pixel keeps the line, 1 wide, within the starting rectangle. It
            // is drawn before the component, which therefore lies on top of it.
            p.drawRect(start.adjusted(0.5, 0.5, -0.5, -0.5));
            Root->PaintTo(p);
            p.restore();
        }
        // The last moment is the full duration, so the player must have nothing left to run.
        EXPECT_EQ(Manager()->State(), wsNone) << row.Label.toStdString();
        LeavePreview();
        EXPECT_EQ(QRectF(com->Position(), com->Size()), start) << "leaving preview restores it";
        // Removed only after preview has ended and its restored place was checked, so that the
        // next row starts with an empty Root.
        delete com;
    }
    // Painting is finished before the image is saved.
    p.end();

    const QString dir = QStringLiteral(VANTPLEX_BINARY_DIR "/gallery");
    // Saving an image does not create missing folders, so the folder is made first; one that
    // already exists does no harm.
    QDir().mkpath(dir);
    ASSERT_TRUE(sheet.save(dir + "/interaction-frames.png"));
}

} // namespace

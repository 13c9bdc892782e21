// A sheet of the interaction editor for a reviewer: the panel showing a component's
// interactions, the event and command dialog, the target tree and the command tiles.
#include <QFrame>
#include <QPainter>

#include "editor/InteractivePanelFixture.h"
#include "support/PictureCompare.h"

namespace vantplex::test {
namespace {

    // The three pictures are taken first, each from its own widget, and the sheet's size is then
    // worked out from them. Only after that is anything painted: the panel on top, the dialog and
    // the tree side by side below it, and the command tiles as the last row.
    TEST_F(InteractivePanelTest, GallerySheet)
    {
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Move"));
        Add(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Rotate"));
        Add(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("Change Visibility"));
        Add(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("Scale"), EventDoubleClick);
        Panel->resize(760, 180);
        Panel->show();
        Show(QStringLiteral("A"));
        // The click event's target B holds Move and Rotate in that order, so row 1 selects Rotate
        // and the panel is pictured away from its first command.
        Panel->ClickCommandRow(1);
        const QImage panel = Panel->grab().toImage();

        TFrm_InteractionSet form;
        form.SetCom(Com(QStringLiteral("A")), Com(QStringLiteral("S")));
        const QImage dialog = GrabWindow(&form);

        Panel->Act_AddTarget()->trigger();
        QFrame* popup = Panel->TargetComSelector()->PopupWidget();
        const QImage tree = popup->grab().toImage();
        popup->close();

        const QStringList tiles = {QStringLiteral("Popup"),    QStringLiteral("StackPanelSwitch"),
                                   QStringLiteral("Hover"),    QStringLiteral("Visible"),
                                   QStringLiteral("Move"),     QStringLiteral("Rotate"),
                                   QStringLiteral("Scale"),    QStringLiteral("Resize"),
                                   QStringLiteral("Terminate")};
        const int margin = 16;
        // The wider of the two rows decides, with a margin on both sides. A dialog 490 wide beside
        // a tree 300 wide needs 490 + 300 + 16 = 806, which beats a panel of 760, so the sheet
        // would be 838 wide.
        const int width = std::max(panel.width(), dialog.width() + tree.width() + margin) + 2 * margin;
        // The 48 is the height kept for the tile row. The four margins lie above the panel, below
        // it, above the tiles and below them.
        const int height = panel.height() + std::max(dialog.height(), tree.height()) + 48 + 4 * margin;
        QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0xE9, 0xE9, 0xE9));
        QPainter painter(&sheet);
        painter.drawImage(margin, margin, panel);
        const int row = margin * 2 + panel.height();
        painter.drawImage(margin, row, dialog);
        painter.drawImage(margin * 2 + dialog.width(), row, tree);
        const int tileRow = row + std::max(dialog.height(), tree.height()) + margin;
        for (int i = 0; i < tiles.size(); ++i)
            painter.drawImage(margin + i * 44, tileRow, TFrm_InteractionSet::GetBmp(tiles[i]));
        // This picture takes the slot after the last tile: nine tiles at a step of 44 put it at 16
        // + 396 = 412.
        painter.drawImage(margin + int(tiles.size()) * 44, tileRow + 10,
                          InteractionPicture(QStringLiteral("tree_circle")));
        painter.end();
        const QString difference = SaveGalleryPicture(sheet, QStringLiteral("interaction-panel"));
        EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    }

} // namespace
} // namespace vantplex::test
